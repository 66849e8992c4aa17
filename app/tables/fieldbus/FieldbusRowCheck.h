#pragma once

// What the Modbus, CAN and KNX editors share in checking their rows: the
// answer of a row rule and the walk over a grid's rows that stops at the
// first fault. The rules are free functions on the cells of a row (by real
// column, column 0 first), so that a window only collects cells and shows
// what they answer.

#include <QString>
#include <QStringList>

#include <functional>

class TExColumnGrid;

// The first fault of a row: the text index, 0 when the row passes, and what
// the message joins after that text (a limit, a position).
struct TFieldFault {
    int text = 0;
    QString tail{};

    explicit operator bool() const { return text != 0; }
    friend bool operator==(const TFieldFault&, const TFieldFault&) = default;
};

// Whether a cell read as a typed number (-1 when it is none) lies outside low..high.
bool Field_Outside(const QStringList& cells, int column, int low, int high);

// The Enable rules of the tables: the cell, trimmed, is "Y" exactly, or in
// either case.
bool Enabled_Exactly(const QString& enableCell);
bool Enabled_Any_Case(const QString& enableCell);

using TFieldRule = std::function<TFieldFault(const QStringList& cells)>;
using TFieldEnabled = std::function<bool(const QString& enableCell)>;
// Runs `rule` on rows 1 .. used of the grid whose Enable cell passes
// `enabled`; the first row with a fault (its fault in `fault`), 0 when none.
int First_Row_Fault(TExColumnGrid* grid, int used, const TFieldEnabled& enabled, const TFieldRule& rule,
                    TFieldFault& fault);
