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

using TFieldRule = std::function<TFieldFault(const QStringList& cells)>;
// Which rows a table checks: those whose Enable box (column 1) is ticked, or
// every row of a table without one.
enum class TFieldRows { Enabled, All };
// Runs `rule` on the rows 1 .. used of the grid that `rows` names; the first
// row with a fault (its fault in `fault`), 0 when none.
int First_Row_Fault(TExColumnGrid* grid, int used, const TFieldRule& rule, TFieldFault& fault,
                    TFieldRows rows = TFieldRows::Enabled);
