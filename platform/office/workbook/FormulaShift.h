#pragma once

// Formula texts of a sheet moved to another cell, as a shared formula is
// filled from the cell that holds its text into the cells that use it.

#include <QtCore/QString>

namespace platform::office {

// Formula as the cell Rows down and Cols right of its own would hold it: the
// relative parts of A1 references move ($ parts stay), in cells, ranges,
// whole columns and rows, with or without a sheet; texts in quotes, names,
// function names, error values and bracketed parts stay as they are. False
// when the text cannot be read safely (an unclosed quote or bracket, a quoted
// name that is no sheet) or a moved reference would leave the sheet.
bool ShiftFormula(const QString& Formula, int Rows, int Cols, QString& Out);

} // namespace platform::office
