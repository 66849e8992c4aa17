// TExStringGrid: workbooks through the Excel automation server: the sheet
// list, loading the used range of a sheet and writing the save range.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/office/OfficeSession.h"
#include "platform/core/text/StringList.h"
#include "platform/office/OleValueText.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/records/SheetValues.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <functional>
#include <map>

using namespace platform::office;
using grid_office::ServerSession;
using grid_office::SheetOrigin;
using grid_office::WaitCursor;

namespace {

const QString excelId = QStringLiteral("excel.application");
const QString excelNotFound = QStringLiteral("Excel OLE server not found");

[[noreturn]] void incorrectFile() { throw Exception(QStringLiteral("Incorrect XLS file")); }

int rowNumber(const QString& Text)
{
    bool ok = false;
    const int v = Text.toInt(&ok);
    return ok ? v : -1;
}

// The used range as the server writes it: $A$1:$D$10, $C$5 or $1:$5.
struct UsedBounds {
    int startRow = -1, endRow = -1, startCol = -1, endCol = -1;
    bool single = false;
};

UsedBounds parseUsedRange(const QString& A)
{
    UsedBounds b;
    const qsizetype colon = A.indexOf(u':');
    if (colon >= 0) {
        QString s = A.left(colon);
        QString e = A.mid(colon + 1);
        if (s.startsWith(u'$'))
            s.remove(0, 1);
        if (e.startsWith(u'$'))
            e.remove(0, 1);
        const qsizetype es = e.indexOf(u'$');
        if (!s.contains(u'$')) {
            b.startRow = rowNumber(s);
            b.endRow = rowNumber(es >= 0 ? e.mid(es + 1) : e);
            b.startCol = 1;
            b.endCol = 256;
            return b;
        }
        const qsizetype ss = s.indexOf(u'$');
        b.startRow = rowNumber(s.mid(ss + 1));
        b.endRow = rowNumber(es >= 0 ? e.mid(es + 1) : e);
        b.startCol = ExcelColumnIndex(s.left(ss));
        b.endCol = es >= 0 ? ExcelColumnIndex(e.left(es)) : -1;
        return b;
    }
    b.single = true;
    if (!A.contains(u'$')) {
        b.startRow = b.endRow = b.startCol = b.endCol = 1;
        return b;
    }
    const QString rest = A.mid(1);
    const qsizetype d = rest.indexOf(u'$');
    b.startRow = b.endRow = d >= 0 ? rowNumber(rest.mid(d + 1)) : -1;
    b.startCol = b.endCol = ExcelColumnIndex(d >= 0 ? rest.left(d) : rest);
    return b;
}

// The sheet named SheetName (the last of that name), else the active one.
// Sheet names compare as the workbook compares them: without regard to case.
OleVariant findSheet(const OleVariant& Book, const QString& SheetName, bool& Found)
{
    Found = false;
    if (SheetName.isEmpty()) {
        Found = true;
        return Book.Get(QStringLiteral("ActiveSheet"));
    }
    OleVariant sheet;
    const int count = Book.Get(QStringLiteral("Sheets")).Get(QStringLiteral("Count")).ToInt();
    for (int i = 1; i <= count; ++i) {
        const OleVariant candidate = Book.Get(QStringLiteral("Sheets"), {i});
        if (candidate.Get(QStringLiteral("Name")).ToText().compare(SheetName, Qt::CaseInsensitive) == 0) {
            sheet = candidate;
            Found = true;
        }
    }
    return sheet;
}

QString rangeAddress(int StartCol, int StartRow, int EndCol, int EndRow)
{
    return ExcelColumnName(StartCol) + QString::number(StartRow) + u':' + ExcelColumnName(EndCol) +
           QString::number(EndRow);
}

void storeElement(TExStringGrid& Grid, int ACol, int ARow, const OleVariant& X)
{
    if (X.Type() == OleType::Error || X.Type() == OleType::Object)
        return;
    // a workbook holds the shown columns only: its columns land on them
    Grid.SetCellLoadText(Grid.DisplayToRealCol(ACol), ARow, X.IsEmpty() ? QString() : X.ToText());
}

// Element (r, c), 1-based, of a range value; a lone value is element (1, 1).
const OleVariant& element(const OleVariant& V, int R, int C)
{
    if (V.Type() == OleType::Array)
        return V.Array().At(V.Array().LowRow + R - 1, V.Array().LowCol + C - 1);
    if (R != 1 || C != 1)
        incorrectFile();
    return V;
}

// Whether a range value holds rows x cols elements, as element() reads them.
bool holdsElements(const OleVariant& V, qint64 Rows, qint64 Cols)
{
    if (V.Type() == OleType::Array)
        return V.Array().Rows >= Rows && V.Array().Cols >= Cols;
    return Rows <= 1 && Cols <= 1;
}

// The duration columns (DurationColumn) of a range value (Rows by Cols,
// from sheet column FirstCol), by sheet column.
std::map<int, QChar> durationColumns(const OleVariant& Values, int Rows, int Cols, int FirstCol)
{
    std::map<int, QChar> units;
    for (int c = 1; c <= Cols; ++c) {
        DurationColumn column;
        for (int r = 1; r <= Rows; ++r)
            column.Add(element(Values, r, c));
        if (const QChar unit = column.Unit(); !unit.isNull())
            units[FirstCol + c - 1] = unit;
    }
    return units;
}

// A grid text as written to a sheet other than the one it was loaded from:
// in a column loaded with durations, a text that reads as a duration of
// the column's unit is that duration, so that it keeps its kind and format
// ("90:30" of a [mm]:ss column is ninety minutes, not hours).
OleVariant writtenElement(const SheetOrigin& Origin, int RealCol, const QString& Text)
{
    const QChar unit = Origin.DurationUnitOf(RealCol);
    if (double days = 0; !unit.isNull() && TextToDuration(Text, unit, days))
        return OleVariant::Duration(days, unit);
    return Text;
}

// Grid rows FromRow on, Rows of them, hold the records of sheet rows
// SheetRow on: each is known by its row's identity from now on, wherever
// the user takes it.
void recordsAt(TExStringGrid& Grid, SheetOrigin& Origin, int FromRow, int Rows, int SheetRow)
{
    for (int r = 0; r < Rows && FromRow + r < Grid.RowCount(); ++r)
        if (const int tag = Grid.UndoCellTag(0, FromRow + r); tag > 0)
            Origin.RecordRows[tag] = SheetRow + r;
}

// Per grid row from FirstRow on, Rows of them: the sheet row its record was
// loaded from, 0 for a record the sheet did not hold.
std::vector<int> loadedRecordRows(const TExStringGrid& Grid, const SheetOrigin& Origin, int FirstRow, int Rows)
{
    std::vector<int> rows(size_t(std::max(Rows, 0)), 0);
    const std::vector<TPoint> places = Grid.UndoTagPlaces();
    for (const auto& [tag, sheetRow] : Origin.RecordRows) {
        const TPoint place = tag > 0 && size_t(tag) < places.size() ? places[size_t(tag)] : TPoint{-1, -1};
        if (place.X >= 0 && place.Y >= FirstRow && place.Y < FirstRow + Rows)
            rows[size_t(place.Y - FirstRow)] = sheetRow;
    }
    return rows;
}

// The records of an export back, named for the server by the sheet rows
// they were loaded from (one row of Rows elements).
OleVariant recordRowsArgument(const std::vector<int>& Rows)
{
    OleArray named(1, int(Rows.size()), 0);
    for (size_t r = 0; r < Rows.size(); ++r)
        named.At(0, int(r)) = Rows[r];
    return OleVariant(std::move(named));
}

// Prepare: the grid's whole-load preparation, run once the sheet's cells are
// read and found sound, so that a sheet the load refuses leaves the grid,
// its hidden and filtered records and its undo history as they were.
// Returns where the cells read start on the sheet.
SheetOrigin readSheetCells(TExStringGrid& Grid, const OleVariant& Sheet, const std::function<void()>& Prepare)
{
    const QString address = Sheet.Get(QStringLiteral("UsedRange")).Get(QStringLiteral("Address")).ToText();
    const UsedBounds b = parseUsedRange(address);
    const bool used = b.startRow != -1 && b.endRow != -1 && b.startCol != -1 && b.endCol != -1;
    const int colOffset = Grid.SaveStartCol();
    const int rowOffset = Grid.SaveStartRow();
    qint64 cols = 0, rows = 0;
    if (used) {
        cols = qint64(b.endCol) - b.startCol + 1;
        rows = qint64(b.endRow) - b.startRow + 1;
        if (cols < 1 || rows < 1)
            incorrectFile();
        if (cols * rows > gridfiles::MaxLoadCells)
            throw Exception(QStringLiteral("Incorrect XLS file: the used range %1 of sheet \"%2\" holds %3 cells, more than the %4 a grid loads")
                                .arg(address, Sheet.Get(QStringLiteral("Name")).ToText())
                                .arg(cols * rows)
                                .arg(gridfiles::MaxLoadCells));
        gridfiles::CheckLoadSize(int(cols) + colOffset, int(rows) + rowOffset + gridfiles::WholeLoadFooters(Grid));
    }
    OleVariant values;
    try {
        if (b.single) {
            values = Sheet.Get(QStringLiteral("Rows")).Get(QStringLiteral("Cells"), {b.startRow, b.startCol});
            if (values.IsObject())
                values = values.Get(QStringLiteral("Value"));
        } else {
            values = Sheet.Get(QStringLiteral("Range"), {rangeAddress(b.startCol, b.startRow, b.endCol, b.endRow)})
                         .Get(QStringLiteral("Value"));
            if (!holdsElements(values, rows, cols))
                incorrectFile();
        }
    } catch (const EExGridError&) {
        throw;
    } catch (const Exception&) {
        incorrectFile();
    }
    Prepare();
    // the fixed rows as the preparation leaves them: lowered for a while
    // when every record was hidden, they are back
    const int fc = Grid.FixedCols();
    const int fr = Grid.FixedRows();
    // the records go before the fixed footer rows, which keep their texts
    gridfiles::HeldFooterRows footer(Grid, gridfiles::WholeLoadFooters(Grid));
    SheetOrigin origin;
    origin.Row = std::max(1, b.startRow);
    origin.Col = std::max(1, b.startCol);
    if (b.startRow > 0 && b.endRow >= b.startRow && b.startCol > 0 && b.endCol >= b.startCol) {
        origin.Rows = b.endRow - b.startRow + 1;
        origin.Cols = b.endCol - b.startCol + 1;
    }
    if (used) {
        gridfiles::SetLoadedColCount(Grid, int(cols) + colOffset);
        Grid.SetRowCount(int(rows));
    } else if (colOffset > 0) {
        Grid.SetColCount(Grid.ColCount() + colOffset);
    }
    if (rowOffset > 0)
        Grid.SetRowCount(Grid.RowCount() + rowOffset);
    Grid.SetRowCount(Grid.RowCount() + footer.Count());
    if (fc < Grid.ColCount())
        Grid.SetFixedCols(fc);
    if (fr < Grid.RowCount())
        Grid.SetFixedRows(fr);
    origin.GridRow = rowOffset;
    origin.GridCol = colOffset;
    // a workbook holds the shown columns only: its columns land on them
    origin.ColumnSource.assign(size_t(std::max(0, Grid.AllColCount())), 0);
    for (int k = 0; k < origin.Cols && colOffset + k < Grid.ColCount(); ++k)
        if (const int real = Grid.DisplayToRealCol(colOffset + k); real >= 0 && real < int(origin.ColumnSource.size()))
            origin.ColumnSource[size_t(real)] = origin.Col + k;

    origin.DurationColumns = durationColumns(values, b.single ? 1 : origin.Rows, b.single ? 1 : origin.Cols, origin.Col);

    if (b.single) {
        storeElement(Grid, colOffset, rowOffset, values);
        footer.Restore();
        recordsAt(Grid, origin, rowOffset, 1, origin.Row);
        return origin;
    }
    // The grid may keep more columns than the sheet uses (a hidden column
    // the sheet leaves out keeps its place): only the used range is read.
    const int usedRows = std::min(b.endRow - b.startRow + 1, Grid.RowCount() - rowOffset - footer.Count());
    const int usedCols = std::min(b.endCol - b.startCol + 1, Grid.ColCount() - colOffset);
    for (int r = 1; r <= usedRows; ++r)
        for (int c = 1; c <= usedCols; ++c)
            storeElement(Grid, colOffset + c - 1, rowOffset + r - 1, element(values, r, c));
    footer.Restore();
    recordsAt(Grid, origin, rowOffset, usedRows, origin.Row);
    return origin;
}

// The grid cell (real column, row) that holds the loaded sheet's cell at
// (Row, Col) by the records' and columns' sources: (-1, -1) for none.
class GridPlaces {
public:
    GridPlaces(const TExStringGrid& Grid, const SheetOrigin& Origin)
    {
        const std::vector<TPoint> places = Grid.UndoTagPlaces();
        for (const auto& [tag, sheetRow] : Origin.RecordRows)
            if (tag > 0 && size_t(tag) < places.size() && places[size_t(tag)].X >= 0)
                rows_[sheetRow] = places[size_t(tag)].Y;
        for (size_t c = 0; c < Origin.ColumnSource.size(); ++c)
            if (Origin.ColumnSource[c] > 0)
                cols_[Origin.ColumnSource[c]] = int(c);
    }
    TPoint Of(int Row, int Col) const
    {
        const auto row = rows_.find(Row);
        const auto col = cols_.find(Col);
        return row == rows_.end() || col == cols_.end() ? TPoint{-1, -1} : TPoint{col->second, row->second};
    }

private:
    std::map<int, int> rows_, cols_;
};

// What the grid shows of each formula cell of the loaded sheet, by the
// cell's sheet row and column: the stored result it was given.
std::map<std::pair<int, int>, QString> shownResults(TExStringGrid& Grid, const SheetOrigin& Origin, const OleVariant& Sheet)
{
    std::map<std::pair<int, int>, QString> shown;
    const UsedBounds b = parseUsedRange(Sheet.Get(QStringLiteral("UsedRange")).Get(QStringLiteral("Address")).ToText());
    if (b.startRow < 1 || b.endRow < b.startRow || b.startCol < 1 || b.endCol < b.startCol)
        return shown;
    const OleVariant formulas =
        Sheet.Get(QStringLiteral("Range"), {rangeAddress(b.startCol, b.startRow, b.endCol, b.endRow)}).Get(QStringLiteral("Formula"));
    const GridPlaces places(Grid, Origin);
    for (int r = 1; r <= b.endRow - b.startRow + 1; ++r)
        for (int c = 1; c <= b.endCol - b.startCol + 1; ++c) {
            const OleVariant& f = formulas.Type() == OleType::Array || (r == 1 && c == 1) ? element(formulas, r, c) : OleVariant();
            if (f.Type() != OleType::Text || !f.ToText().startsWith(u'='))
                continue;
            const int row = b.startRow + r - 1, col = b.startCol + c - 1;
            if (const TPoint at = places.Of(row, col); at.X >= 0) {
                QString text;
                Grid.GetCellOwnSaveText(at.X, at.Y, text);
                shown[{row, col}] = text;
            }
        }
    return shown;
}

// The loaded sheet as the grid knows it now (read or just written): what
// its cells hold, the stored results the grid shows, and the file's stamp
// taken before the reading or after the writing.
void sheetKnown(TExStringGrid& Grid, SheetOrigin& Origin, const platform::FileStamp& Stamp, const OleVariant& Sheet)
{
    Origin.Fingerprint = Sheet.Get(QStringLiteral("Fingerprint")).ToText();
    Origin.Results = shownResults(Grid, Origin, Sheet);
    Origin.Stamp = Stamp;
}

// Another program computed the loaded sheet's formulas again (or dropped
// their results) and changed no value nor formula: the grid shows the
// results it now stores where it showed the results it loaded, as a load
// would, so that the export back leaves those formulas where they stand.
// A cell the user typed over keeps the user's text.
void takeStoredResults(TExStringGrid& Grid, SheetOrigin& Origin, const OleVariant& Sheet)
{
    const GridPlaces places(Grid, Origin);
    bool changed = false;
    for (const auto& [at, loaded] : Origin.Results) {
        const TPoint place = places.Of(at.first, at.second);
        QString text;
        if (place.X < 0 || (Grid.GetCellOwnSaveText(place.X, place.Y, text), text != loaded))
            continue;
        const OleVariant now = Sheet.Get(QStringLiteral("Range"), {rangeAddress(at.second, at.first, at.second, at.first)})
                                   .Get(QStringLiteral("Value"));
        if (now.Type() == OleType::Error || now.Type() == OleType::Object || now.Type() == OleType::Array)
            continue;
        const QString result = now.IsEmpty() ? QString() : now.ToText();
        if (result == text)
            continue;
        Grid.SetCellLoadText(place.X, place.Y, result);
        changed = true;
    }
    if (changed) {
        Grid.FireCellsChanged(TRect{0, 0, Grid.ColCount(), Grid.RowCount()});
        Grid.AfterBulkCellChange();
    }
}

// Back into the loaded sheet of a file another program wrote since the
// load: the grid's cells would be written over that program's changes (a
// value set, a record inserted above others), so an export back into a
// sheet whose values or formulas changed is refused before anything is
// written. A file of the stamp the grid knows is not asked; changes
// outside the loaded sheet's values and formulas (another sheet, styles,
// the stored results an office program computed again) leave the export
// exact, and the export's own reading of the file guards it up to the
// writing.
void refuseChangedSheet(TExStringGrid& Grid, SheetOrigin& Origin, const QString& FileName, const OleVariant& Sheet)
{
    if (platform::StampOf(FileName) == Origin.Stamp)
        return;
    if (Sheet.Get(QStringLiteral("Fingerprint")).ToText() == Origin.Fingerprint) {
        takeStoredResults(Grid, Origin, Sheet);
        return;
    }
    throw EExGridError(QStringLiteral("The workbook %1 cannot be written: the sheet \"%2\" changed since it was loaded (another "
                                      "program wrote it); load it again, or save to a new file instead")
                           .arg(QDir::toNativeSeparators(FileName), Sheet.Get(QStringLiteral("Name")).ToText()));
}

// Back into the loaded sheet after another program renamed or removed it,
// or removed its file: the sheet is gone, which is a change since the load
// like any other, and a new sheet or workbook of that name would take the
// records where the user's formulas no longer look (or read a sheet that
// is not the one they were written for). Refused before anything is made.
void refuseVanishedSheet(const SheetOrigin& Origin, const QString& FileName, const QString& SheetName, bool FileExists, bool Found)
{
    if (Origin.File.isEmpty() || Origin.File != grid_office::WorkbookFileKey(FileName) ||
        Origin.Sheet.compare(SheetName, Qt::CaseInsensitive) != 0 || (FileExists && Found))
        return;
    throw EExGridError(QStringLiteral("The workbook %1 cannot be written: the sheet \"%2\" changed since it was loaded (another "
                                      "program %3); load it again, or save to a new file instead")
                           .arg(QDir::toNativeSeparators(FileName), Origin.Sheet,
                                FileExists ? QStringLiteral("renamed or removed it") : QStringLiteral("removed the file")));
}

void readXLSFile(TExStringGrid& Grid, const QString& FileName, const QString& SheetName,
                 const std::function<void()>& Prepare, SheetOrigin& Origin)
{
    WaitCursor wait;
    ServerSession excel(excelId, false, excelNotFound);
    // The end steps run on every path once the server is up.
    struct EndSteps {
        TExStringGrid& grid;
        ServerSession& session;
        ~EndSteps()
        {
            session.Quit();
            grid.FireCellsChanged(TRect{0, 0, grid.ColCount(), grid.RowCount()});
            grid.AfterBulkCellChange();
        }
    } end{Grid, excel};
    // taken before the reading: any write after it gives another stamp
    const platform::FileStamp stamp = platform::StampOf(FileName);
    const OleVariant book = excel.Server().Get(QStringLiteral("WorkBooks")).Call(QStringLiteral("Open"), {FileName});
    bool found = false;
    const OleVariant sheet = findSheet(book, SheetName, found);
    if (!found)
        throw EExGridError(QStringLiteral("Excel worksheet ") + SheetName + QStringLiteral(" not found"));
    SheetOrigin origin = readSheetCells(Grid, sheet, Prepare);
    origin.Sheet = SheetName;
    // the active sheet is named by the server, as far as it names its sheets
    if (origin.Sheet.isEmpty()) {
        try {
            origin.Sheet = sheet.Get(QStringLiteral("Name")).ToText();
        } catch (const Exception&) {
        }
    }
    if (!origin.Sheet.isEmpty()) {
        origin.File = grid_office::WorkbookFileKey(FileName);
        sheetKnown(Grid, origin, stamp, sheet);
    }
    Origin = origin;
    book.Call(QStringLiteral("Close"), {}, {{QStringLiteral("SaveChanges"), false}});
}

[[noreturn]] void workbookFailure(const QString& FileName, const Exception& E)
{
    throw EExGridError(QStringLiteral("The workbook %1 cannot be written: %2").arg(QDir::toNativeSeparators(FileName), E.Message()));
}

// The hidden rows and columns of the save range, named as the sheet's rows
// and columns they stand at when the range is written from sheet row D and
// column Col; empty when none is hidden.
QString hiddenPlaces(TExStringGrid& Grid, int StartRow, int StartCol, int D, int Col)
{
    constexpr int shown = 10;
    const auto listed = [](const QStringList& Names) {
        return Names.size() <= shown ? Names.join(QStringLiteral(", ")) : Names.mid(0, shown).join(QStringLiteral(", ")) + QStringLiteral(", …");
    };
    // the real row and column after the last shown one before the range, so
    // that hidden ones at its start count too
    const int firstRow = StartRow > 0 ? Grid.DisplayToRealRow(StartRow - 1) + 1 : 0;
    const int firstCol = StartCol > 0 ? Grid.DisplayToRealCol(StartCol - 1) + 1 : 0;
    QStringList rows;
    for (int r = firstRow; r < Grid.AllRowCount(); ++r)
        if (Grid.IsHiddenRow(r))
            rows << QString::number(D + r - firstRow);
    QStringList cols;
    for (int c = firstCol; c < Grid.AllColCount(); ++c)
        if (Grid.IsHiddenColumn(c))
            cols << ExcelColumnName(c - firstCol + Col);
    QStringList places;
    if (!rows.isEmpty())
        places << (rows.size() == 1 ? QStringLiteral("row ") : QStringLiteral("rows ")) + listed(rows);
    if (!cols.isEmpty())
        places << (cols.size() == 1 ? QStringLiteral("column ") : QStringLiteral("columns ")) + listed(cols);
    return places.join(QStringLiteral(" and "));
}

// An export into a sheet that holds the user's cells writes every record at
// its own row and column: the shown rows and columns alone would move the
// cells beside the hidden ones, so the export is refused before anything is
// written.
void refuseHiddenPlaces(TExStringGrid& Grid, const QString& FileName, const OleVariant& Sheet, int StartRow, int StartCol, int D,
                        int Col)
{
    const QString hidden = hiddenPlaces(Grid, StartRow, StartCol, D, Col);
    if (hidden.isEmpty())
        return;
    throw EExGridError(QStringLiteral("The workbook %1 cannot be written: the grid hides what stands at %2 of sheet \"%3\": writing "
                                      "the shown cells alone would move the sheet's cells; show the hidden rows and columns first")
                           .arg(QDir::toNativeSeparators(FileName), hidden, Sheet.Get(QStringLiteral("Name")).ToText()));
}

// Back into the sheet it was loaded from after a column was inserted,
// moved, swapped or removed: for each sheet column from Col on (Cols of
// them), the sheet column whose cells it takes (0 for none: a column the
// user inserted, or one right of the grid's last, which is emptied).
std::vector<int> columnSources(TExStringGrid& Grid, const SheetOrigin& Origin, int StartCol, int FirstCol, int Col, int Cols)
{
    std::vector<int> from(static_cast<size_t>(std::max(Cols, 0)), 0);
    for (int c = 0; c < Cols; ++c) {
        const int f = StartCol + Col + c - FirstCol;
        from[size_t(c)] = f < Grid.ColCount() ? Origin.SourceOf(Grid.DisplayToRealCol(f)) : 0;
    }
    return from;
}

// Back into the sheet it was loaded from after the user inserted, moved,
// swapped or removed a column, the sheet columns whose cells change (From:
// the column each of Cols columns from Col takes its cells from) take
// another column's: a formula there that reads cells by where it stands
// would compute from other cells once it moved, and a formula anywhere in
// the workbook
// (the same sheet, another sheet, a defined name, a conditional format or a
// data validation) that reads such a column by address would read another
// column's values. Columns that keep their own cells are left alone, and so
// are a table's columns read by their names while the names follow their
// columns. The first such cell (in rows Row to Row + Rows - 1), else the
// first such formula, refuses the export.
void refuseMovedColumns(const QString& FileName, const OleVariant& Sheet, const std::vector<int>& From, int Col, int Row, int Rows)
{
    const int cols = int(From.size());
    if (Rows <= 0 || cols <= 0)
        return;
    const QString movedColumns = QStringLiteral("the grid's columns no longer stand where the sheet's stood (a column was inserted, "
                                                "moved or removed); save to a new file instead");
    const auto changed = [&](int C) { return From[size_t(C)] != Col + C; };
    const OleVariant range = Sheet.Get(QStringLiteral("Range"), {rangeAddress(Col, Row, Col + cols - 1, Row + Rows - 1)});
    const OleVariant values = range.Get(QStringLiteral("Value"));
    const OleVariant formulas = range.Get(QStringLiteral("Formula"));
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            if (!changed(c - 1))
                continue;
            const OleVariant& v = element(values, r, c);
            const OleVariant& f = element(formulas, r, c);
            // a formula that reads the same cells from any column (TRUE(),
            // as an office program keeps a Boolean) goes with its column
            const bool formula = f.Type() == OleType::Text && f.ToText().startsWith(u'=') &&
                                 !(v.Type() == OleType::Text && v.ToText() == f.ToText()) && !FormulaStaysMoved(f.ToText(), 0, 1);
            if (!formula)
                continue;
            throw EExGridError(QStringLiteral("The workbook %1 cannot be written: the sheet \"%2\" holds a formula at %3, and %4")
                                   .arg(QDir::toNativeSeparators(FileName), Sheet.Get(QStringLiteral("Name")).ToText(),
                                        ExcelColumnName(Col + c - 1) + QString::number(Row + r - 1), movedColumns));
        }
    // each run of changed columns asks for the first formula that reads it
    OleArray moved(1, cols, 0);
    for (int c = 0; c < cols; ++c)
        moved.At(0, c) = From[size_t(c)];
    for (int c = 0; c < cols;) {
        if (!changed(c)) {
            ++c;
            continue;
        }
        int end = c;
        while (end + 1 < cols && changed(end + 1))
            ++end;
        const OleVariant run = Sheet.Get(QStringLiteral("Range"), {rangeAddress(Col + c, Row, Col + end, Row + Rows - 1)});
        if (const QString reader = run.Get(QStringLiteral("Reader"), {OleVariant(moved), OleVariant(Col)}).ToText(); !reader.isEmpty())
            throw EExGridError(QStringLiteral("The workbook %1 cannot be written: %2, and %3")
                                   .arg(QDir::toNativeSeparators(FileName), reader, movedColumns));
        c = end + 1;
    }
}

// Back into the sheet it was loaded from after a column was inserted,
// moved, swapped or removed, the sheet's cells (Rows by From's columns from
// column Col, row Row) follow their columns as the grid's did: each sheet
// column takes the cells, their values, styles and number formats, of the
// one its grid column was loaded from, and a column the user inserted
// starts empty and plain. The values written then are the ones it holds.
void moveSheetColumns(const OleVariant& Sheet, const std::vector<int>& From, int Col, int Row, int Rows)
{
    const int cols = int(From.size());
    if (Rows <= 0 || cols <= 0)
        return;
    OleArray from(1, cols, 0);
    for (int c = 0; c < cols; ++c)
        from.At(0, c) = From[size_t(c)];
    Sheet.Get(QStringLiteral("Range"), {rangeAddress(Col, Row, Col + cols - 1, Row + Rows - 1)})
        .Call(QStringLiteral("TakeColumns"), {OleVariant(std::move(from))});
}

// After an export back into the loaded sheet, its columns stand as the
// grid's (shown from StartCol, written from sheet column FirstCol): each
// grid column's cells are those of the sheet column it was written to, and
// a later export takes no column's cells again.
void columnsWritten(TExStringGrid& Grid, SheetOrigin& Origin, int StartCol, int FirstCol)
{
    Origin.ColumnSource.resize(std::max(Origin.ColumnSource.size(), size_t(std::max(0, Grid.AllColCount()))), 0);
    std::map<int, QChar> durations = Origin.DurationColumns;
    for (int f = StartCol; f < Grid.ColCount(); ++f)
        if (const int real = Grid.DisplayToRealCol(f); real >= 0) {
            const int written = FirstCol + f - StartCol;
            durations.erase(written);
            if (const QChar unit = Origin.DurationUnitOf(real); !unit.isNull())
                durations[written] = unit;
        }
    Origin.DurationColumns = std::move(durations);
    for (int f = StartCol; f < Grid.ColCount(); ++f)
        if (const int real = Grid.DisplayToRealCol(f); real >= 0 && real < int(Origin.ColumnSource.size()))
            Origin.ColumnSource[size_t(real)] = FirstCol + f - StartCol;
    Origin.FirstMovedCol = -1;
    Origin.Cols = std::max(Origin.Cols, FirstCol + Grid.ColCount() - StartCol - Origin.Col);
}

// After an export back into the loaded sheet, the sheet's records reach
// down to the last row written (from sheet row Row): a record added and
// written is one of the sheet's rows, so a later export that has one record
// fewer empties the row the last one leaves, as it does for a loaded one.
// Each record written stands in its sheet row now (from sheet row Row,
// grid rows StartRow to EndRow): the records of rows the export left
// unwritten (before StartRow) keep theirs.
void rowsWritten(TExStringGrid& Grid, SheetOrigin& Origin, int Row, int Rows, int StartRow, int EndRow)
{
    Origin.Rows = std::max(Origin.Rows, Row + Rows - Origin.Row);
    const std::vector<TPoint> places = Grid.UndoTagPlaces();
    std::erase_if(Origin.RecordRows, [&](const auto& Record) {
        const int tag = Record.first;
        const TPoint place = tag > 0 && size_t(tag) < places.size() ? places[size_t(tag)] : TPoint{-1, -1};
        return place.X < 0 || place.Y >= StartRow;
    });
    recordsAt(Grid, Origin, StartRow, EndRow - StartRow, Row);
}

// Back into the sheet it was loaded from, the columns of the loaded range
// (Rows by Cols from column Col, row Row) right of the Written columns,
// columns the user removed, are emptied: the sheet's old last column, its
// formulas too, would otherwise stay beside the column's new place. (The
// rows the user removed are written as empty rows of the range, so that
// the records that moved up are matched to their rows.)
void clearUncovered(const OleVariant& Sheet, int Col, int Row, int WrittenCols, int Rows, int Cols)
{
    if (WrittenCols < Cols && Rows > 0)
        Sheet.Get(QStringLiteral("Range"), {rangeAddress(Col + WrittenCols, Row, Col + Cols - 1, Row + Rows - 1)})
            .Call(QStringLiteral("ClearContents"));
}

// After an export back into the sheet it loaded, the sheet may hold
// formulas whose stored results the export dropped (their cells changed, or
// they moved): the grid's cells there show no result either, as a load of
// the saved sheet shows them, so that the next export leaves those formulas
// as they stand instead of writing the old result over them.
void showDroppedResults(TExStringGrid& Grid, const OleVariant& Sheet, int StartRow, int StartCol, int Col, int Row)
{
    const int rows = Grid.SaveEndRow() + 1 - StartRow, cols = Grid.ColCount() - StartCol;
    if (rows <= 0 || cols <= 0)
        return;
    const OleVariant values =
        Sheet.Get(QStringLiteral("Range"), {rangeAddress(Col, Row, Col + cols - 1, Row + rows - 1)}).Get(QStringLiteral("Value"));
    bool changed = false;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const int col = Grid.DisplayToRealCol(StartCol + c - 1), row = StartRow + r - 1;
            QString text;
            Grid.GetCellOwnSaveText(col, row, text);
            if (!element(values, r, c).IsEmpty() || text.isEmpty())
                continue;
            Grid.SetCellLoadText(col, row, QString());
            changed = true;
        }
    if (changed) {
        Grid.FireCellsChanged(TRect{0, 0, Grid.ColCount(), Grid.RowCount()});
        Grid.AfterBulkCellChange();
    }
}

// A workbook the export opened or added, closed unsaved when the export
// fails before its save: a refused export (a sheet name the workbook
// refuses, after the sheet was added; a sheet that changed since the load)
// leaves a running server holding the workbooks it held, not a copy of the
// user's file with an empty sheet added that a later export would write
// into or save.
class UnsavedBookClosed {
public:
    void Own(const OleVariant& Book) { book_ = Book; }
    void Keep() { book_ = OleVariant(); }
    ~UnsavedBookClosed()
    {
        if (!book_.IsObject())
            return;
        try {
            book_.Call(QStringLiteral("Close"), {}, {{QStringLiteral("SaveChanges"), false}});
        } catch (const Exception&) {
        }
    }

private:
    OleVariant book_;
};

// The export back into the sheet a load read writes where the load read;
// any other export writes from column A.
void writeXLSFile(TExStringGrid& Grid, const QString& FileName, const QString& SheetName, bool CreateNewSheet,
                  SheetOrigin& Origin)
{
    const gridfiles::NodesOpenForSave nodesOpen(Grid);
    WaitCursor wait;
    ServerSession excel(excelId, true, excelNotFound);
    const OleVariant& server = excel.Server();
    OleVariant book;
    UnsavedBookClosed ownBook;
    OleVariant sheet;
    int d = 1;
    int firstCol = 1;
    int loadedRows = 0;
    int loadedCols = 0;
    bool saveInPlace = false;
    // back into the sheet the grid was loaded from
    bool loadedSheet = false;
    // back there after a column act: the sheet column each written column
    // from movedFrom on takes its cells from
    std::vector<int> columnFrom;
    int movedFrom = 0;
    // the loaded rows whose cells follow their columns: the fixed ones the
    // export leaves unwritten (the fixed cells not saved) too, for their
    // headings moved with their columns in the grid
    int movedRow = 1, movedRows = 0;
    // the first grid row and shown column written
    int startRow = Grid.SaveStartRow();
    int startCol = Grid.SaveStartCol();
    if (!SheetName.isEmpty()) {
        const OleVariant books = server.Get(QStringLiteral("WorkBooks"));
        if (!QFileInfo::exists(FileName))
            refuseVanishedSheet(Origin, FileName, SheetName, false, false);
        try {
            if (QFileInfo::exists(FileName)) {
                book = books.Call(QStringLiteral("Open"), {FileName});
                saveInPlace = true;
            } else {
                book = books.Call(QStringLiteral("Add"));
            }
        } catch (const Exception& e) {
            // An existing file the server cannot read is never replaced.
            if (QFileInfo::exists(FileName))
                workbookFailure(FileName, e);
            try {
                book = books.Call(QStringLiteral("Add"));
            } catch (const Exception& again) {
                workbookFailure(FileName, again);
            }
        }
        ownBook.Own(book);
        bool found = false;
        sheet = findSheet(book, SheetName, found);
        if (saveInPlace)
            refuseVanishedSheet(Origin, FileName, SheetName, true, found);
        if (found && saveInPlace && !Origin.File.isEmpty() && Origin.File == grid_office::WorkbookFileKey(FileName) &&
            Origin.Sheet.compare(sheet.Get(QStringLiteral("Name")).ToText(), Qt::CaseInsensitive) == 0) {
            loadedSheet = true;
            refuseChangedSheet(Grid, Origin, FileName, sheet);
            // each record goes to the row it was read from: the grid rows and
            // columns before the sheet's first (fixed ones the load left
            // free) were never the sheet's, and fixed ones that hold the
            // sheet's headings are written only when the fixed cells are
            startRow = std::max(startRow, Origin.GridRow);
            startCol = std::max(startCol, Origin.GridCol);
            d = Origin.Row + startRow - Origin.GridRow;
            firstCol = Origin.Col + startCol - Origin.GridCol;
            loadedRows = Origin.Rows;
            loadedCols = Origin.Cols;
            // the loaded range from the first cell written on
            loadedRows -= d - Origin.Row;
            loadedCols -= firstCol - Origin.Col;
            if (Origin.FirstMovedCol >= 0) {
                const int moved = std::max(0, Origin.FirstMovedCol - startCol);
                movedFrom = firstCol + moved;
                columnFrom = columnSources(Grid, Origin, startCol, firstCol, movedFrom,
                                           std::max(loadedCols, Grid.ColCount() - startCol) - moved);
                movedRow = Origin.Row;
                movedRows = loadedRows + d - Origin.Row;
                refuseMovedColumns(FileName, sheet, columnFrom, movedFrom, movedRow, movedRows);
            }
        }
        if (found && saveInPlace)
            refuseHiddenPlaces(Grid, FileName, sheet, startRow, startCol, d, firstCol);
        if (!found) {
            // A name the workbook refuses (one of its chart sheets has it)
            // ends the export with the file named; nothing is saved.
            try {
                sheet = book.Get(QStringLiteral("WorkSheets")).Call(QStringLiteral("Add"));
                sheet.Put(QStringLiteral("Name"), SheetName);
            } catch (const Exception& e) {
                workbookFailure(FileName, e);
            }
        }
    } else if (CreateNewSheet || server.Get(QStringLiteral("WorkBooks")).Get(QStringLiteral("Count")).ToInt() == 0) {
        book = server.Get(QStringLiteral("WorkBooks")).Call(QStringLiteral("Add"));
        ownBook.Own(book);
        sheet = book.Get(QStringLiteral("Sheets"), {1});
    } else {
        book = server.Get(QStringLiteral("ActiveWorkBook"));
        sheet = book.Get(QStringLiteral("ActiveSheet"));
        d = server.Get(QStringLiteral("ActiveCell")).Get(QStringLiteral("Row")).ToInt();
        refuseHiddenPlaces(Grid, FileName, sheet, startRow, startCol, d, firstCol);
    }

    // the rows of the save range: the fixed footer rows it leaves out, as
    // every other save does, are no records of the sheet
    const int endRow = Grid.SaveEndRow() + 1;
    const int m = std::max(endRow - startRow, 0);
    const int n = Grid.ColCount() - startCol;
    // back into the loaded sheet, the loaded rows the grid no longer fills
    // are written empty
    const int writtenRows = n > 0 ? std::max(m, loadedRows) : m;
    OleArray values(writtenRows, n, 0);
    Grid.ExportNotification(esExportStart, startRow);
    for (int e = startRow; e < endRow; ++e) {
        Grid.ExportNotification(esExportNextRow, e);
        for (int f = startCol; f < Grid.ColCount(); ++f) {
            QString text;
            // a covered cell of a merged range keeps its own text in the
            // sheet, never the range's
            const int real = Grid.DisplayToRealCol(f);
            Grid.GetCellOwnSaveText(real, e, text);
            text = RemoveCarriageReturns(text);
            values.At(e - startRow, f - startCol) = loadedSheet ? OleVariant(text) : writtenElement(Origin, real, text);
        }
    }
    Grid.ExportNotification(esExportDone, -1);
    try {
        if (!columnFrom.empty())
            moveSheetColumns(sheet, columnFrom, movedFrom, movedRow, movedRows);
        // back into the loaded sheet, each row names the record it carries
        if (writtenRows > 0 && n > 0)
            sheet.Get(QStringLiteral("Range"), {rangeAddress(firstCol, d, firstCol + n - 1, d + writtenRows - 1)})
                .Put(QStringLiteral("Value"), OleVariant(std::move(values)),
                     loadedSheet ? OleArgs{recordRowsArgument(loadedRecordRows(Grid, Origin, startRow, writtenRows))} : OleArgs{});
        clearUncovered(sheet, firstCol, d, std::max(n, 0), std::max(writtenRows, loadedRows), loadedCols);
    } catch (const Exception& e) {
        workbookFailure(FileName, e);
    }
    // a workbook written stays open in a running server, saved or not
    ownBook.Keep();
    try {
        if (saveInPlace)
            book.Call(QStringLiteral("Save"));
        else
            book.Call(QStringLiteral("SaveAs"), {FileName});
        if (loadedSheet && writtenRows > 0 && n > 0)
            showDroppedResults(Grid, sheet, startRow, startCol, firstCol, d);
        if (loadedSheet) {
            columnsWritten(Grid, Origin, startCol, firstCol);
            rowsWritten(Grid, Origin, d, writtenRows, startRow, endRow);
            sheetKnown(Grid, Origin, platform::StampOf(FileName), sheet);
        }
    } catch (const Exception& e) {
        workbookFailure(FileName, e);
    }
}

} // namespace

QString grid_office::WorkbookFileKey(const QString& FileName)
{
    const QFileInfo info(FileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::unique_ptr<TStringList> TExStringGrid::GetXLSSheets(const QString& FileName)
{
    WaitCursor wait;
    ServerSession excel(excelId, false, excelNotFound);
    const OleVariant book = excel.Server().Get(QStringLiteral("WorkBooks")).Call(QStringLiteral("Open"), {FileName});
    auto list = std::make_unique<TStringList>();
    const OleVariant sheets = book.Get(QStringLiteral("WorkSheets"));
    const int count = sheets.Get(QStringLiteral("Count")).ToInt();
    for (int i = 1; i <= count; ++i)
        list->Add(sheets.Call(QStringLiteral("item"), {i}).Get(QStringLiteral("Name")).ToText());
    book.Put(QStringLiteral("Saved"), true);
    return list;
}

void TExStringGrid::LoadFromXLS(const QString& FileName)
{
    readXLSFile(*this, FileName, QString(), [this] { prepareWholeLoad(); }, p->loadedSheet);
}

void TExStringGrid::LoadFromXLSSheet(const QString& FileName, const QString& SheetName)
{
    readXLSFile(*this, FileName, SheetName, [this] { prepareWholeLoad(); }, p->loadedSheet);
}

void TExStringGrid::SaveToXLS(const QString& FileName, bool CreateNewSheet)
{
    writeXLSFile(*this, FileName, QString(), CreateNewSheet, p->loadedSheet);
}

void TExStringGrid::SaveToXLSSheet(const QString& FileName, const QString& SheetName)
{
    writeXLSFile(*this, FileName, SheetName, true, p->loadedSheet);
}
