#pragma once

// Formula texts of a sheet moved to another cell, as a shared formula is
// filled from the cell that holds its text into the cells that use it.

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform::office {

// Formula as the cell Rows down and Cols right of its own would hold it: the
// relative parts of A1 references move ($ parts stay), in cells, ranges,
// whole columns and rows, with or without a sheet; texts in quotes, names,
// function names, error values and bracketed parts stay as they are. False
// when the text cannot be read safely (an unclosed quote or bracket, a quoted
// name that is no sheet, a table's columns no spreadsheet reads) or a moved
// reference would leave the sheet.
bool ShiftFormula(const QString& Formula, int Rows, int Cols, QString& Out);

// The new name of the column a structured reference names by Column, of
// the table named Table (empty: the table that holds the formula); none
// to keep the reference as it is.
using TableColumnRenamer = std::function<std::optional<QString>(const QString& Table, const QString& Column)>;

// Formula with each column its structured references name (Bestand[Menge],
// [@Menge], Bestand[[#Totals],[Menge]:[Preis]]) renamed as Rename gives;
// everything else stays as it is. A new name is written as a table's
// columns are named: "'" before "[", "]", "#" and "'", and in brackets of
// its own where it holds other characters than letters, digits and "_"
// (Bestand[[Menge neu]]). False when the text cannot be read safely (a
// table's columns with an unescaped "[" in a name among them) or a new
// name is empty.
bool RenameColumnReferences(const QString& Formula, const TableColumnRenamer& Rename, QString& Out);

// Whether Formula asks for the place of the cell that holds it (ROW() or
// COLUMN() without a reference, CELL() of one argument): the same text
// computes another result in another cell.
bool FormulaReadsItsPlace(const QString& Formula);

// Whether Formula reads the same cells when it stands Rows down and Cols
// right of its own cell (TRUE(), NA(), $A$1*2): moved so, its text stays as
// it is, and it goes with its cell as a value does. One that reads its own
// place computes another result there, and does not.
bool FormulaStaysMoved(const QString& Formula, int Rows, int Cols);

// How a formula reads the cells of a reference.
enum class ReferenceRead {
    // each cell for where it stands: another value in one of its cells is
    // another result (A1*2, INDEX(B2:B4,1), MATCH, OFFSET's base, a range
    // beside an array constant)
    ByPosition,
    // as a whole, in any order: an argument of an aggregate such as SUM,
    // COUNT, AVERAGE, MIN, MAX, SUMIF or SUMPRODUCT (its ranges taken row
    // by row together)
    Whole,
    // a table searched by the key in its first column, the match exact
    // (VLOOKUP(...,FALSE)): in any order while no key stands in it twice
    ByKey,
};

// A rectangle of cells a formula reads, as its text names it at the cell
// that holds it (whole columns span every row, whole rows every column).
struct FormulaReference {
    // The sheet named before it; empty for the formula's own sheet. A span
    // of sheets (Liste:Bericht!B2:B4) names its first sheet here and its
    // last in SheetLast: the rectangle on every sheet between the two, by
    // the workbook's order.
    QString Sheet;
    QString SheetLast;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
    // Every row of it is given with "$" (or it spans whole columns): it
    // names the same rows from whichever row holds the formula.
    bool RowsFixed = false;
    ReferenceRead Read = ReferenceRead::ByPosition;
    // The call of an aggregate that reads it as a whole, counted from 1 in
    // the formula (0 for none): its ranges pair their cells row by row.
    int Call = 0;
    // The call pairs the cells of its ranges row by row (SUMPRODUCT, SUMIF,
    // COUNTIFS, ...): a range of the call that stays where it is while this
    // one's rows move pairs other cells.
    bool Paired = false;
    // A table's columns (Bestand[Menge], [@Preis]): the table's name, empty
    // for the table that holds the formula; the rows and columns are the
    // table's, found by the reader of the workbook.
    bool Table = false;
    QString TableName;
    // the parts of the table it names; none for its records
    bool TableHeaders = false, TableTotals = false, TableData = true;
    // the record of the formula's own row ("@", "#This Row")
    bool TableThisRow = false;
    // the names of the first and the last of the table's columns it reads
    // ([Menge], [[Menge]:[Preis]]); empty for all of them
    QString TableFirstColumn, TableLastColumn;
    // Any cell of any sheet (INDIRECT): the sheet and rows are unknown.
    bool AnySheet = false;
    // Any cell of its sheet (OFFSET's base, a table's cells included: the
    // cells read lie anywhere from it): the whole of the sheet, read by
    // address.
    bool WholeSheet = false;
};

// The references of a formula in their order, tables, the widened base of
// OFFSET and the unknown cells of INDIRECT included. False when the formula
// may read cells its text does not name (a defined name, a table, another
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
