#pragma once

// Formula texts of a sheet moved to another cell, as a shared formula is
// filled from the cell that holds its text into the cells that use it.

#include <QtCore/QString>

#include <functional>
#include <vector>

namespace platform::office {

// Formula as the cell Rows down and Cols right of its own would hold it: the
// relative parts of A1 references move ($ parts stay), in cells, ranges,
// whole columns and rows, with or without a sheet; texts in quotes, names,
// function names, error values and bracketed parts stay as they are. False
// when the text cannot be read safely (an unclosed quote or bracket, a quoted
// name that is no sheet) or a moved reference would leave the sheet.
bool ShiftFormula(const QString& Formula, int Rows, int Cols, QString& Out);

// A rectangle of cells a formula reads, as its text names it at the cell
// that holds it (whole columns span every row, whole rows every column).
struct FormulaReference {
    // The sheet named before it; empty for the formula's own sheet.
    QString Sheet;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
    // Every row of it is given with "$" (or it spans whole columns): it
    // names the same rows from whichever row holds the formula.
    bool RowsFixed = false;
};

// The references of a formula in their order. False when the formula may
// read cells its text does not name (a defined name, a table, another
// workbook, INDIRECT or OFFSET) or cannot be read.
bool FormulaReferences(const QString& Formula, std::vector<FormulaReference>& Out);

// The text a defined name stands for (without "="), or none when the
// workbook defines no such name.
using DefinedNameText = std::function<const QString*(QStringView Name)>;

// As above, each defined name taken as the references of its text (names
// within names too, a few deep): only a table, another workbook, INDIRECT,
// OFFSET or an unknown name make the formula read unnamed cells.
bool FormulaReferences(const QString& Formula, std::vector<FormulaReference>& Out, const DefinedNameText& Names);

} // namespace platform::office
