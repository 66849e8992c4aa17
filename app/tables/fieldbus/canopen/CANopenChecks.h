#pragma once

// What the row rules of the CANopen tables share: the answer of a row check
// and the reading of number cells. The rules are free functions on the cells
// of a row (by real column, column 0 first), so that a window only collects
// cells and shows what they answer.

#include <QStringList>

// The first fault of a row: the text index, 0 when the row passes; an
// address fault joins the highest allowed address after its text.
struct TRowFault {
    int text = 0;
    int bound = -1; // -1: nothing joined

    explicit operator bool() const { return text != 0; }
    friend bool operator==(const TRowFault&, const TRowFault&) = default;
};

// Whether a cell read as a typed number (-1 when it is none) lies outside low..high.
bool Cell_Outside(const QStringList& cells, int column, int low, int high);
// The first of `count` address cells from `firstColumn` outside 0..last:
// its fault is text firstText + k for the k-th cell (from 0), with `last`.
TRowFault Address_Fault(const QStringList& cells, int firstColumn, int count, int firstText, int last);
// The N Byte of an SDO row when it is 1, 2 or 4; 0 otherwise.
int SDO_Byte_Count(const QStringList& cells, int column);
