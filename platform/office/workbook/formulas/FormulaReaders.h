#pragma once

// The formulas of a workbook as readers of cells: every formula of a cell,
// of a conditional format or a data validation, and every defined name,
// with the rectangles of the worksheets it reads (through names, tables,
// OFFSET and INDIRECT resolved). An export that changes what stands in
// cells asks them whether a formula would then read other values.

#include "platform/office/workbook/formulas/FormulaShift.h"

#include <QtCore/QString>

#include <deque>
#include <utility>
#include <vector>

namespace platform::office {

struct Workbook;
struct SheetTable;

// The places (from 0) in Table of its columns from the one named First to
// the one named Last, as its columns stand in Order (for each place, the
// place in the table's part of the column it holds; empty: as the part has
// them): all of its columns for empty names, (-1, -1) when a name is none
// of them. A name reads its column wherever the column goes; it is the
// column's name or the text of its heading (where the two differ, as
// LibreOffice finds columns by their headings), and one that is the name
// of one column and the heading of another is none for sure (-1, -1).
std::pair<int, int> TableColumnSpan(const SheetTable& Table, const std::vector<int>& Order, const QString& First,
                                    const QString& Last);

// A rectangle of a worksheet a formula reads.
struct SheetCellsRead {
    // the worksheet's index; -1 for any (INDIRECT)
    int Sheet = -1;
    int FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
    // names the same rows from whichever row holds the formula
    bool RowsFixed = false;
    ReferenceRead Read = ReferenceRead::ByPosition;
    // the call that reads it (0: none; see FormulaReference)
    int Call = 0;
    // its call pairs its cells with those of its other ranges row by row
    bool Paired = false;
    // a table's columns read by their names (Bestand[Menge], Bestand): the
    // table's index among its sheet's, the names of the first and the last
    // column (empty for all of them); -1 for cells named by address
    int Table = -1;
    QString FirstColumn, LastColumn;
    // the place of a hyperlink that could not be worked out before the
    // export (INDIRECT, ROW() or a lookup among its parts): the whole of
    // its sheet, read by position
    bool PlaceUnknown = false;
};

// A formula of the workbook, a hyperlink to a place of it (Link: Text is
// where it goes, "#Preise!B2", "f4.xlsx#Preise!B2"), the addresses a
// chart shows (Chart: its series' addresses, joined by ","; ChartText: the
// one cell of a series' name or a title), or a sheet's print area or print
// titles (Print: read as a defined name's cells are).
struct FormulaPlace {
    enum Kind { Cell, Rule, Name, Link, Chart, ChartText, Print };
    Kind Of = Cell;
    // its worksheet (a name's: the sheet it belongs to, -1 for the
    // workbook's); the cell it stands at, or the first cell of the rule's
    // range (0 for a name)
    int Sheet = -1;
    int Row = 0, Col = 0;
    QString Text;
    // "a formula at B6", "the conditional format on A2:B4", the name, "a
    // hyperlink at A1"
    QString What;
    // a rule's: the range it applies to, and whether it is the list a list
    // validation offers (read as a whole)
    QString Range;
    bool ListSource = false;
};

// The texts of the workbook's defined names (its sheet Sheet's first) as a
// formula at (Row, Col) of that sheet reads them: a name's relative
// references lie as far from the using cell as they lie from A1 (Rel =
// Liste!B2, used at A3, reads Liste!B4). Shifted keeps the moved texts.
DefinedNameText DefinedNamesAt(const Workbook& Book, int Sheet, int Row, int Col, std::deque<QString>& Shifted);

// Every formula of the workbook: the cells' of each sheet in order, then
// its rules', then the defined names, then the hyperlinks of each sheet,
// then the charts' addresses, then the print areas and print titles.
std::vector<FormulaPlace> WorkbookFormulas(const Workbook& Book);

// The formula as a message names it: the sheet "Rechnung" holds a formula
// at A1, =Preise!B2*100; the defined name SchraubenPreis, =Preise!$B$2; the
// sheet "Rechnung" holds a hyperlink at A1 to #Preise!B2; the chart
// "Diagramm 1" on the sheet "Bericht" shows Preise!$B$2:$B$4; the print
// area of the sheet "Daten", =Daten!$A$2:$D$3.
QString FormulaPlaceText(const Workbook& Book, const FormulaPlace& Place);
// What it does to the cells, as a message goes on: "reads" (a name),
// "that reads" (a formula), "which points at" (a hyperlink), "covering"
// (a print area or print titles); for a read
// of a hyperlink's place that could not be worked out, that it may go
// there.
QString FormulaPlaceReads(const FormulaPlace& Place);
QString FormulaPlaceReads(const FormulaPlace& Place, const SheetCellsRead& Read);

// The rectangles Text reads when it stands at (Sheet, Row, Col): a
// reference without a sheet is its sheet's; a table is found by name (or as
// the table holding the cell) and read in its rows and columns, its own
// record's row as that row; references to a workbook or sheet the book does
// not hold are left out. A defined name's references outside any call name
// cells, read as a whole. The place a hyperlink goes to names its cells as
// a name does, from whichever row: a hyperlink's, that of a HYPERLINK call
// as far as it is worked out (HyperlinkPlaces.h: "#Preise!B"&2, a cell
// holding "#Preise!B2", LibreOffice's "#Preise.B2"), and a defined name's
// that is such a text in quotes alone. A place that could not be worked
// out reads the whole of its sheet by position (PlaceUnknown). A chart's
// series read their cells as one call reads ranges it pairs row by row,
// each as a whole (its points in another order are the same points); a
// series' name or a title reads its cell by position. A chart's addresses
// name their sheets, and a defined name there ("Bericht!Werte",
// "[0]!Werte") is read as its text.
std::vector<SheetCellsRead> CellsReadBy(const Workbook& Book, const FormulaPlace& Place);
std::vector<SheetCellsRead> CellsReadBy(const Workbook& Book, const FormulaPlace& Place, const QString& Text, int Row);

} // namespace platform::office
