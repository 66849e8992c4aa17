#pragma once

// The charts of a workbook as readers of cells: each series of a chart
// shows the cells its addresses name (values, categories, bubble sizes,
// labels taken from cells), point by point in their order, and a series'
// name or a title shows one cell. An export that moves records under a
// chart's addresses asks them, as it asks the workbook's formulas.

#include "platform/office/package/ZipPackage.h"

namespace platform::office {

struct Workbook;

// The charts drawn on the sheet whose part is Part (a worksheet or a chart
// sheet), Where naming the sheet ("the sheet \"Bericht\"", "the chart
// sheet \"Diagramm1\""), added to Book.Charts. A drawing or chart part
// that cannot be read is left out, as the sheet shows nothing of it.
void ReadSheetCharts(const ZipReader& Zip, const QString& Path, const QString& Part, const QString& Where, Workbook& Book);

// The other readers of cells by address a worksheet holds, added to
// Book.Charts as charts are, for they show or set cells as charts do: a
// sparkline draws its range as a chart's series does; a form control lists
// its range and sets its linked cell; a scenario sets each of its input
// cells. An address without a sheet is on the worksheet itself.
void ReadSheetCellReaders(const ZipReader& Zip, const QString& Path, const QString& Part, const QString& SheetName, Workbook& Book);

// A chart keeps a copy of the points it shows (its caches); where the
// export wrote (or dropped the stored result of) a cell a chart shows, the
// chart part goes into Parts without its caches, so that no program shows
// the old values: spreadsheet programs build them again from the cells.
void DropStaleChartCaches(const ZipReader& Zip, const QString& Path, const Workbook& Book, ZipParts& Parts);

} // namespace platform::office
