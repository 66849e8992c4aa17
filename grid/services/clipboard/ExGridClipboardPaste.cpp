// Pasting from the system clipboard: the grid's own cell stream when
// formatted pasting is on, else one cell's rich text, else tab- and
// line-separated text. The smart clipboard then repeats one value over the
// selection, continues a series of dates, times, decimal numbers or whole
// numbers, or repeats the pasted block, row or column.
//
// Rows and columns grow only for a field that is written, so that the line
// break ending copied text adds no empty row.

#include "grid/services/clipboard/ExGridCellBlock.h"
#include "grid/services/clipboard/ExGridCopiedRows.h"

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilText.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridStreamRecords.h"
#include "platform/core/text/CodePages.h"
#include "platform/core/text/Format.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

TCellBlockHeader ReadCellBlockHeader(const QByteArray& Bytes)
{
    gridstream::RecordSource stream(Bytes);
    TCellBlockHeader header;
    for (const gridstream::Property& prop : gridstream::ReadRecord(stream)) {
        if (prop.name == QLatin1String("ColCount"))
            header.cols = int(std::clamp<qint64>(gridstream::AsInt(prop.value), 0, gridfiles::MaxLoadCols + 1));
        else if (prop.name == QLatin1String("RowCount"))
            header.rows = int(std::clamp<qint64>(gridstream::AsInt(prop.value), 0, gridfiles::MaxLoadRows + 1));
        else if (prop.name == QLatin1String("ID"))
            header.id = gridstream::AsInt(prop.value);
    }
    return header;
}

void GrowColumnsForCellBlock(TExStringGrid& Grid, int ACol, const QByteArray& Bytes, const TCellBlockHeader& Header)
{
    const bool sound = ACol + Header.cols <= gridfiles::MaxLoadCols && qint64(Header.cols) * Header.rows * 8 <= Bytes.size();
    if (sound && ACol + Header.cols > Grid.ColCount() && Grid.Navigation()->AllowClipboardColGrow())
        Grid.SetColCount(ACol + Header.cols);
}

void CheckCellBlock(TExStringGrid& Grid, const QByteArray& Bytes, const TCellBlockHeader& Header)
{
    // every cell has a record of at least eight bytes: a header that asks
    // for more cells than the block holds is refused before the grid grows
    if (qint64(Header.cols) * Header.rows * 8 > Bytes.size())
        throw EReadError(QStringLiteral("Invalid stream format"));
    QBuffer stream;
    stream.setData(Bytes);
    stream.open(QIODevice::ReadOnly);
    Grid.loadBinStream(TPoint{0, 0}, stream, false, nullptr, true);
}

std::vector<TCellBlockValue> CellBlockValues(TExStringGrid& Grid, const QByteArray& Bytes,
                                             const TCellBlockHeader& Header)
{
    std::vector<TCellBlockValue> values;
    QBuffer stream;
    stream.setData(Bytes);
    stream.open(QIODevice::ReadOnly);
    Grid.loadBinStream(TPoint{0, 0}, stream, false, nullptr, true, false, &values);
    std::erase_if(values, [&](const TCellBlockValue& v) {
        return v.col < 0 || v.row < 0 || v.col >= Header.cols || v.row >= Header.rows;
    });
    return values;
}

void LoadCellBlock(TExStringGrid& Grid, int ACol, int ARow, const QByteArray& Bytes, const TCellBlockHeader& Header,
                   const TRect* Clip)
{
    struct Cell {
        int col;
        int row;
        QString before;
    };
    const int bottom = std::min({ARow + Header.rows, Grid.RowCount(), Clip ? Clip->Bottom + 1 : Grid.RowCount()});
    const int right = std::min({ACol + Header.cols, Grid.ColCount(), Clip ? Clip->Right + 1 : Grid.ColCount()});
    // the block writes the cells its head names and no others: records
    // placed past them are read and dropped
    const TRect within{std::max(ACol, Clip ? Clip->Left : ACol), std::max(ARow, Clip ? Clip->Top : ARow), right - 1,
                       bottom - 1};
    // the block's cells bring their own properties: a range they land on
    // is split first, so that no cell of it is left pointing at a base
    for (int r = within.Top; r < bottom; ++r)
        for (int c = within.Left; c < right; ++c)
            if (Grid.IsMergedCell(Grid.RealColIndex(c), r)) {
                const TPoint base = Grid.BaseCell(Grid.RealColIndex(c), r);
                Grid.SplitCells(base.X, base.Y);
            }
    std::vector<Cell> cells;
    TExGridUndoRedo* undo = Grid.UndoRedo();
    if (undo)
        for (int r = within.Top; r < bottom; ++r)
            for (int c = within.Left; c < right; ++c)
                cells.push_back({Grid.RealColIndex(c), r, Grid.undoCellText(Grid.RealColIndex(c), r)});
    QBuffer stream;
    stream.setData(Bytes);
    stream.open(QIODevice::ReadOnly);
    Grid.EndEditBeforeReshape();
    // the properties of the cells the block writes (loadBinStream keeps
    // them for Undo) and their texts are one step
    const bool recorded = undo && !cells.empty();
    if (recorded)
        undo->StartSequence();
    auto stop = qScopeGuard([&] {
        if (recorded)
            undo->StopSequence();
    });
    Grid.loadBinStream(TPoint{ACol, ARow}, stream, false, &within, false, true);
    if (!recorded)
        return;
    // a cell the block covers by a range of its own keeps its own text
    // under it, which Undo gives back there
    for (const Cell& cell : cells) {
        if (Grid.IsMergedNonBaseCell(cell.col, cell.row))
            undo->RegisterOwnTextChange(cell.col, cell.row, cell.before, Grid.GridCells(cell.col, cell.row));
        else
            undo->RegisterChange(cell.col, cell.row, cell.before, Grid.undoCellText(cell.col, cell.row));
    }
}

// Every pasted value lands in its own cell, as the user lined the values up
// with the columns and rows: a value for a covered cell of a merged range
// would otherwise overwrite the value the range shows. When it differs from
// that one, the range is split so that each value shows in its own place; a
// value the range shows already is kept under it, in the covered cell.
void TExStringGrid::PasteCellValue(int ACol, int ARow, const QString& Value)
{
    const int rc = RealColIndex(ACol);
    if (IsMergedNonBaseCell(rc, ARow)) {
        if (Cells(rc, ARow) == Value) {
            if (TExGridUndoRedo* undo = UndoRedo())
                undo->RegisterOwnTextChange(rc, ARow, GridCells(rc, ARow), Value);
            SetGridCells(rc, ARow, Value);
            return;
        }
        const TPoint base = BaseCell(rc, ARow);
        SplitCells(base.X, base.Y);
    }
    // a box that keeps its state in its graphic takes the pasted state
    // there, its text staying; any other cell takes the text written
    const bool box = HasCheckBox(rc, ARow);
    const bool stateInText = !box || HasDataCheckBox(rc, ARow);
    const QString before = undoCellText(rc, ARow);
    if (!stateInText)
        controlChangesForUser(rc, ARow);
    if (box)
        SetCheckStateNotify(rc, ARow, Value == CheckTrue());
    else
        SetCells(rc, ARow, Value);
    if (TExGridUndoRedo* undo = UndoRedo(); undo && stateInText)
        undo->RegisterChange(rc, ARow, before, undoCellText(rc, ARow));
    if (rc != ACol)
        RepaintCell(ACol, ARow);
}

void TExStringGrid::MarkPastedRowsModified(const TPoint& Source, const TRect& Rect, TClipOperation Operation)
{
    Q_UNUSED(Source);
    Q_UNUSED(Operation);
    if (!ShowModified()->Enabled())
        return;
    for (int r = Rect.Top; r <= Rect.Bottom; ++r)
        SetRowModified(r, true);
}

bool TExStringGrid::pasteField(int ACol, int ARow, const QString& Field)
{
    bool allow = true;
    const bool wide = Field.startsWith(QLatin1String("|\\"));
    QString value = Field;
    if (wide) {
        value = DecodeWideCellText(Field);
        if (OnClipboardBeforePasteWideCell)
            OnClipboardBeforePasteWideCell(this, ACol, ARow, value, allow);
        value = EncodeWideCellText(value);
    } else if (OnClipboardBeforePasteCell) {
        OnClipboardBeforePasteCell(this, ACol, ARow, value, allow);
    }
    if (!allow)
        return false;
    PasteCellValue(ACol, ARow, value);
    if (wide && OnClipboardAfterPasteWideCell)
        OnClipboardAfterPasteWideCell(this, ACol, ARow, DecodeWideCellText(value));
    else if (!wide && OnClipboardAfterPasteCell)
        OnClipboardAfterPasteCell(this, ACol, ARow, value);
    return true;
}

namespace {

// The cells a pasted text writes from (ACol, ARow): a last field left
// empty at the end of the text writes nothing.
TRect PastedTextCells(int ACol, int ARow, const QString& Text)
{
    const QList<QStringList> lines = SplitClipboardText(Text);
    TRect cells{ACol, ARow, ACol - 1, ARow - 1};
    for (int li = 0; li < lines.size(); ++li) {
        const bool moreLines = li + 1 < lines.size();
        const int written = int(lines[li].size()) - (!moreLines && lines[li].last().isEmpty() ? 1 : 0);
        if (written <= 0)
            continue;
        cells.Right = std::max(cells.Right, ACol + written - 1);
        cells.Bottom = ARow + li;
    }
    return cells;
}

} // namespace

int TExStringGrid::PasteTextAt(int ACol, int ARow, const QString& Text, int& Rows, int& Cols)
{
    Rows = 0;
    Cols = 0;
    const TNavigation& nav = *Navigation();
    if (ACol < 0 || ARow < 0 || !clipboardSwitchOn())
        return 0;
    // the text is checked whole before a cell changes: rows opened for its
    // lines take it in place of the rows it would write over
    if (pasteLosesLineOnTitleRows(ACol, ARow, Text))
        return 0;
    const TRect cells = PastedTextCells(ACol, ARow, Text);
    if (!pasteOpensRows())
        refusePasteOverGroupingRows(cells);
    refusePastePastShownColumns(cells);
    if (cells.Right >= cells.Left) {
        const int lines = cells.Bottom - ARow + 1;
        const int rows = pasteOpensRows() ? RowCount() + lines
                         : nav.AllowClipboardRowGrow()           ? std::max(RowCount(), cells.Bottom + 1 + FixedFooters())
                                                                 : RowCount();
        gridfiles::CheckLoadSize(nav.AllowClipboardColGrow() ? std::max(ColCount(), cells.Right + 1) : ColCount(), rows);
    }
    TExGridUndoRedo* undo = UndoRedo();
    if (undo)
        undo->StartSequence();
    int count = 0;
    int maxCol = ACol, maxRow = ARow;
    int row = ARow;
    const QList<QStringList> lines = SplitClipboardText(Text);
    const auto rowLimit = [this] { return RowCount() - FixedFooters(); };
    // with paInsert every line of the text opens a row, an empty one too, so
    // that no line writes over a row the user had (the line break ending
    // the text adds none); the rows open as one block at the first
    const bool emptyEnd = lines.size() > 1 && lines.last().size() == 1 && lines.last()[0].isEmpty();
    const int opened = int(lines.size()) - (emptyEnd ? 1 : 0);
    if (pasteOpensRows())
        openPastedRows(row, opened);
    for (int li = 0; li < lines.size(); ++li) {
        const QStringList& fields = lines[li];
        const bool moreLines = li + 1 < lines.size();
        ++Rows;
        ImportNotification(p->pasteAll ? isImportNewRow : isImportSelRow, row);
        Cols = int(fields.size());
        int c = ACol;
        for (int fi = 0; fi < fields.size(); ++fi) {
            ++count;
            const bool last = fi + 1 == fields.size();
            const QString& field = fields[fi];
            if (!last || !field.isEmpty() || moreLines) {
                if (c >= ColCount() && nav.AllowClipboardColGrow()) {
                    gridfiles::CheckLoadSize(c + 1, RowCount());
                    SetColCount(c + 1);
                }
                if (row >= rowLimit() && nav.AllowClipboardRowGrow()) {
                    gridfiles::CheckLoadSize(ColCount(), row + 2 + FixedFooters());
                    growPastedRows(row + 1 - rowLimit());
                }
                if (c < ColCount() && row < rowLimit()
                    && ClipboardMayWrite(RealColIndex(c), row) && pasteField(c, row, field)) {
                    maxCol = std::max(maxCol, c);
                    maxRow = std::max(maxRow, row);
                }
            }
            ++c;
        }
        if (moreLines)
            ++row;
    }
    if (undo)
        undo->StopSequence();
    p->lastPaste = TRect{ACol, ARow, maxCol, maxRow};
    MarkPastedRowsModified(p->clipTopLeft, p->lastPaste, p->clipLastOp);
    FireCellsChanged(TRect{RealColIndex(ACol), ARow, RealColIndex(maxCol), maxRow});
    return count;
}

bool TExStringGrid::pasteLosesLineOnTitleRows(int ACol, int ARow, const QString& Text)
{
    const int titles = titleRows();
    if (ARow >= titles || ARow < 0 || ACol < 0)
        return false;
    const QList<QStringList> lines = SplitClipboardText(Text);
    // a copy laid from the first title row brings its own title line, which
    // the title row keeps its text over, whatever it says; a line after it
    // that meets a title row is a record there would be lost
    for (int li = ARow == 0 ? 1 : 0; li < lines.size() && ARow + li < titles; ++li) {
        const QStringList& fields = lines[li];
        for (int fi = 0; fi < fields.size(); ++fi) {
            const int c = ACol + fi;
            // an empty field takes nothing from the title; one the title
            // shows already lands as itself
            const bool kept = fields[fi].isEmpty()
                              || (c < ColCount() && fields[fi] == Cells(RealColIndex(c), ARow + li));
            if (!kept)
                return true;
        }
    }
    return false;
}

bool TExStringGrid::clipboardLosesLineOnTitleRows(int ACol, int ARow)
{
    // the grid's own copy lays no line on a title row
    return ARow < titleRows() && platform::ClipboardHasText() && !ClipboardCopiedRows()
           && pasteLosesLineOnTitleRows(ACol, ARow, platform::ClipboardText());
}

void TExStringGrid::refusePasteOverGroupingRows(const TRect& Cells)
{
    if (p->groupColumn == -1)
        return;
    for (int r = std::max(Cells.Top, FixedRows()); r <= Cells.Bottom && r < RowCount(); ++r) {
        if (!isGroupingRow(r))
            continue;
        // a header takes one pasted value into its text, as typed there; a
        // block of lines reaching it would write records' values into it
        const int text = headerTextCol(r);
        if (Cells.Left != Cells.Right || Cells.Top != Cells.Bottom || text < 0 || RealColIndex(Cells.Left) != text)
            throw EExGridError(QStringLiteral("Cells cannot be pasted over the header or summary row of a group"));
    }
}

bool TExStringGrid::reachesPastShownColumns(int ACol, int Cols) const
{
    return (p->groupColumn != -1 || NumHiddenColumns() > 0) && ACol + Cols > ColCount();
}

void TExStringGrid::refusePastePastShownColumns(const TRect& Cells) const
{
    if (Cells.Right >= Cells.Left && reachesPastShownColumns(Cells.Left, Cells.Right - Cells.Left + 1))
        throw EExGridError(QStringLiteral("Cells cannot be pasted past the last column while a column is hidden or grouped"));
}


int TExStringGrid::PasteClipboardAt(int ACol, int ARow, int& Rows, int& Cols)
{
    Rows = 0;
    Cols = 0;
    const TNavigation& nav = *Navigation();
    if (clipboardLosesLineOnTitleRows(ACol, ARow))
        return 0;
    // The grid's own copy lays its records only, from the first record row
    // at or below ARow: its title and footer lines are no records and land
    // nowhere, whatever title and footer rows the grid has (more or fewer
    // than the copy), and the grid's own keep their texts and places.
    const std::optional<TCopiedRows> copied = ClipboardCopiedRows();
    const int landing = copied ? std::max(ARow, titleRows()) : ARow;
    // so are its label fields: its values land from the first value column
    // at or right of ACol
    if (copied && copied->labels + copied->rightLabels > 0)
        ACol = std::max(ACol, FixedCols());
    if (QueryFormattedClipboard() && platform::ClipboardHasFormat(GridCellsClipboardFormat)) {
        const QByteArray bytes = platform::ClipboardBytes(GridCellsClipboardFormat);
        const TCellBlockHeader header = ReadCellBlockHeader(bytes);
        const bool known = copied && copied->lines == header.rows;
        const int skipped = known ? copied->titles : 0;
        const int blockRows = known ? copied->records() : header.rows;
        // the copy's label columns land nowhere: its values from ACol on
        const int labels = known ? copied->labels : 0;
        TCellBlockHeader values = header;
        values.cols = known ? copied->values(header.cols) : header.cols;
        const int top = known ? landing : ARow;
        if (!pasteOpensRows())
            refusePasteOverGroupingRows(TRect{ACol, top, ACol + values.cols - 1, top + blockRows - 1});
        refusePastePastShownColumns(TRect{ACol, top, ACol + values.cols - 1, top + blockRows - 1});
        BeforePasteCells();
        gridfiles::CheckLoadSize(ACol + values.cols, top + blockRows);
        CheckCellBlock(*this, bytes, header);
        TExGridUndoRedo* undo = UndoRedo();
        const int from = undo ? undo->Level() : 0;
        bool opened = false;
        bool grown = false;
        if (nav.AllowClipboardRowGrow() || nav.AllowClipboardColGrow() || pasteOpensRows()) {
            GrowColumnsForCellBlock(*this, ACol, bytes, values);
            // the inserted rows are the room the block needs: growing the
            // grid as well would leave empty rows after the last one
            opened = pasteOpensRows() && blockRows > 0;
            const int records = RowCount() - FixedFooters();
            grown = !opened && top + blockRows > records && nav.AllowClipboardRowGrow();
            if (grown)
                growPastedRows(top + blockRows - records);
            if (opened)
                openPastedRows(top, blockRows);
        }
        // the footer rows keep their texts: the block's rows past the
        // records are dropped, as those past the grid are
        const TRect records{labels > 0 ? ACol : 0, top, labels > 0 ? ACol + values.cols - 1 : ColCount() - 1,
                            std::min(top + blockRows, RowCount() - FixedFooters()) - 1};
        LoadCellBlock(*this, ACol - labels, top - skipped, bytes, header, &records);
        // the rows opened or grown and the cells written into them are one
        // step, which Undo takes back whole
        if ((opened || grown) && undo)
            undo->JoinSteps(from);
        Rows = blockRows;
        Cols = values.cols;
        p->lastPaste = TRect{ACol, top, ACol + Cols - 1, top + Rows - 1};
        const TPoint source = header.id == StreamID() ? p->clipTopLeft : TPoint{-1, -1};
        MarkPastedRowsModified(source, p->lastPaste, p->clipLastOp);
        AfterPasteCells();
        return Cols * Rows;
    }
    if (nav.AllowRTFClipboard() && platform::ClipboardHasFormat(platform::CF_RichText)) {
        QByteArray bytes = platform::ClipboardBytes(platform::CF_RichText);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        refusePasteOverGroupingRows(TRect{ACol, ARow, ACol, ARow});
        if (ACol >= 0 && ARow >= 0 && ACol < ColCount() && ARow < RowCount() && ClipboardMayWrite(RealColIndex(ACol), ARow))
            PasteCellValue(ACol, ARow, StringFromAnsi(bytes));
        Rows = 1;
        Cols = 1;
        p->lastPaste = TRect{ACol, ARow, ACol, ARow};
        return 0;
    }
    if (platform::ClipboardHasText())
        return PasteTextAt(ACol, landing, ClipboardRecordText(), Rows, Cols);
    return 0;
}

// The whole-grid copy carries the rows of contracted nodes: a whole-grid
// paste shows them first, so that it writes each record back over its own
// row instead of over the rows shown after the node.
void TExStringGrid::PasteFromClipboard()
{
    // refused before a node opens, so that a refused paste changes nothing
    if (clipboardLosesLineOnTitleRows(SaveStartCol(), SaveStartRow()))
        return;
    {
        TUpdateBatch batch(*this);
        int last = RowCount() - 1;
        expandNodesDown(SaveStartRow(), last);
    }
    ImportNotification(isImportStart, -1);
    p->pasteAll = true;
    int rows = 0, cols = 0;
    try {
        PasteClipboardAt(SaveStartCol(), SaveStartRow(), rows, cols);
    } catch (...) {
        p->pasteAll = false;
        throw;
    }
    p->pasteAll = false;
    ImportNotification(isImportDone, -1);
    AfterBulkCellChange();
}

bool TExStringGrid::pasteOpensRows() const
{
    return Navigation()->ClipboardPasteAction() == paInsert && !p->pasteRowsOpen;
}

// Rows a paste puts in are part of its step: Undo takes them out again.
void TExStringGrid::openPastedRows(int Row, int Count)
{
    InsertRows(Row, Count, true);
    registerPastedRows(Row, Count);
}

void TExStringGrid::registerPastedRows(int Row, int Count)
{
    TExGridUndoRedo* undo = UndoRedo();
    if (!undo)
        return;
    std::vector<int> rows;
    for (int r = Row; r < Row + Count && r < RowCount(); ++r)
        rows.push_back(r);
    const int after = Row + Count;
    undo->RegisterRows(rows, after < UndoRowEnd() ? after : -1, true);
}

// The rows are put in as InsertRows puts them, so that they join the last
// group and the rows hidden after the last shown one stay after them.
void TExStringGrid::growRecordRows(int Count)
{
    if (Count > 0)
        InsertRows(RowCount() - FixedFooters(), Count);
}

void TExStringGrid::growPastedRows(int Count)
{
    const int at = RowCount() - FixedFooters();
    growRecordRows(Count);
    if (Count > 0)
        registerPastedRows(at, Count);
}

void TExStringGrid::SetSelectionAsText(const QString& Value)
{
    const TGridRect s = Selection();
    // a text whose first line would land on a title row, or a selection
    // parked outside the cells, has no record to begin in, as for a paste
    if (s.Top < titleRows() || currentCellParked())
        return;
    // a text the grid cannot grow to hold is refused before a cell changes
    const TRect cells = PastedTextCells(s.Left, s.Top, Value);
    refusePasteOverGroupingRows(cells);
    refusePastePastShownColumns(cells);
    if (cells.Right >= cells.Left)
        gridfiles::CheckLoadSize(std::max(ColCount(), cells.Right + 1),
                                 std::max(RowCount(), cells.Bottom + 2 + FixedFooters()));
    int row = s.Top;
    // a text given for a footer row goes into a record before the footer
    if (row >= RowCount() - FixedFooters() && !SplitClipboardText(Value).isEmpty()) {
        gridfiles::CheckLoadSize(ColCount(), RowCount() + 1);
        row = RowCount() - FixedFooters();
        growRecordRows(1);
    }
    int lastCol = s.Left;
    const QList<QStringList> lines = SplitClipboardText(Value);
    for (int li = 0; li < lines.size(); ++li) {
        const bool moreLines = li + 1 < lines.size();
        const QStringList& fields = lines[li];
        for (int fi = 0; fi < fields.size(); ++fi) {
            const QString& field = fields[fi];
            const int c = s.Left + fi;
            if (fi + 1 == fields.size() && field.isEmpty() && !moreLines)
                continue;
            if (c >= ColCount()) {
                gridfiles::CheckLoadSize(c + 1, RowCount());
                SetColCount(c + 1);
            }
            // the call stands for the user's paste: it writes where a paste may
            if (ClipboardMayWrite(RealColIndex(c), row))
                SetGridCells(RealColIndex(c), row, field);
            lastCol = std::max(lastCol, c);
        }
        if (moreLines) {
            ++row;
            if (row >= RowCount() - FixedFooters()) {
                gridfiles::CheckLoadSize(ColCount(), RowCount() + 1);
                growRecordRows(1);
            }
        }
    }
    FireCellsChanged(TRect{RealColIndex(s.Left), s.Top, RealColIndex(lastCol), row});
}

// ---- the smart clipboard ------------------------------------------------------------------

void TExStringGrid::pasteIntoCell(int ACol, int ARow, const QString& Value, bool TopLeft)
{
    if (!ClipboardMayWrite(RealColIndex(ACol), ARow))
        return;
    bool allow = true;
    QString value = Value;
    if (!TopLeft && OnClipboardBeforePasteCell)
        OnClipboardBeforePasteCell(this, ACol, ARow, value, allow);
    if (allow)
        PasteCellValue(ACol, ARow, value);
    MarkPastedRowsModified(p->clipTopLeft, TRect{ACol, ARow, ACol, ARow}, p->clipLastOp);
    if (!TopLeft && OnClipboardAfterPasteCell)
        OnClipboardAfterPasteCell(this, ACol, ARow, value);
}

namespace {

bool IsDateOrTime(const QString& Text, const TFormatSettings& F)
{
    return LooksLikeDate(Text) || Text.contains(F.TimeSeparator);
}

// A pasted text of a date or time series: its moment, and what of it the
// text shows (a date, a time of day, its seconds).
struct SeriesMoment {
    TDateTime value = 0;
    bool date = false;
    bool time = false;
    bool seconds = false;
};

bool seriesShowsSeconds(const QString& TimeText, const TFormatSettings& F) { return TimeText.count(F.TimeSeparator) >= 2; }

// A date, optionally followed by a time after a blank, as the date reader
// takes it; a text that reads as a time of day is that time ("9.05.00" in
// fi_FI), never a date.
std::optional<SeriesMoment> seriesDate(const QString& Text, const TFormatSettings& F)
{
    SeriesMoment m;
    if (!ParseLocaleDateNotTime(Text, m.value))
        return std::nullopt;
    const QString trimmed = Trim(Text);
    const qsizetype second = trimmed.indexOf(F.DateSeparator, trimmed.indexOf(F.DateSeparator) + 1);
    const QString rest = Trim(trimmed.mid(second + 1));
    const qsizetype blank = rest.indexOf(u' ');
    m.date = true;
    m.time = blank >= 0;
    m.seconds = m.time && seriesShowsSeconds(rest.mid(blank), F);
    return m;
}

// Whether the minutes and seconds after the time separators have two digits
// each, as every clock writes them: where the locale's time separator is its
// thousands separator too (da_DK, id_ID), "1.000" is the number, not a time.
// A designator after them may hold the separator too (dz_BT).
bool seriesClockFields(const QString& Text, const TFormatSettings& F)
{
    const QStringList fields = platform::LatinDigits(Text).split(F.TimeSeparator);
    for (qsizetype i = 1; i < fields.size() && !fields[i].isEmpty() && fields[i][0].isDigit(); ++i) {
        const QString& f = fields[i];
        if (f.size() < 2 || !f[1].isDigit() || (f.size() > 2 && f[2].isDigit()))
            return false;
    }
    return true;
}

std::optional<SeriesMoment> seriesTime(const QString& Text, const TFormatSettings& F)
{
    SeriesMoment m;
    if (!seriesClockFields(Text, F) || !ParseLocaleTime(Text, m.value))
        return std::nullopt;
    m.time = true;
    m.seconds = seriesShowsSeconds(Text, F);
    return m;
}

// Both texts as dates when both read as dates, else both as times: where the
// locale's date and time separators are the same (fi_FI "13.00.00"), a text
// that is no date is taken as the time it is.
std::optional<std::pair<SeriesMoment, SeriesMoment>> seriesMoments(const QString& X1, const QString& X2, const TFormatSettings& F)
{
    const auto d1 = seriesDate(X1, F);
    const auto d2 = seriesDate(X2, F);
    if (d1 && d2)
        return std::pair{*d1, *d2};
    const auto t1 = seriesTime(X1, F);
    const auto t2 = seriesTime(X2, F);
    if (t1 && t2)
        return std::pair{*t1, *t2};
    return std::nullopt;
}

bool seriesHasMilliseconds(TDateTime Value)
{
    const double ms = (Value - std::floor(Value)) * 86400000.0;
    return std::llround(ms) % 1000 != 0;
}

// The one writer's format for the series: the locale's date with four-digit
// years, its time of day on the locale's clock (12-hour with its designator
// where the locale writes so), with seconds where the pasted texts show them
// and their fraction where the values have one.
QString seriesFormat(const SeriesMoment& A, const SeriesMoment& B)
{
    const bool fraction = seriesHasMilliseconds(A.value) || seriesHasMilliseconds(B.value);
    QString time = A.seconds || B.seconds || fraction ? LocaleLongTimeFormat() : LocaleShortTimeFormat();
    if (fraction)
        time = platform::WithMilliseconds(time);
    if (!A.date)
        return time;
    const QString date = platform::FullYearShortDateFormat();
    return A.time || B.time ? date + u' ' + time : date;
}

// A whole number of a series as a person writes it, in any script's digits,
// with the locale's groups, any minus sign, "(12)" or "- 12".
bool WholeNumber(const QString& Text, qint64& Value)
{
    return platform::TryStrToShownWhole(Text, FormatSettings(), Value);
}

// How the whole numbers of a series were written: their digits' script,
// their group sign, their minus sign; the numbers that follow them are
// written the same way.
struct WrittenWhole {
    char32_t zero = U'0';
    QChar group;
    QChar minus = u'-';
    bool parentheses = false;

    void learn(const QString& Text, const TFormatSettings& F)
    {
        const QString t = Text.trimmed();
        parentheses = parentheses || (t.startsWith(u'(') && t.endsWith(u')'));
        for (const char32_t c : t.toUcs4()) {
            if (QChar::category(c) == QChar::Number_DecimalDigit && zero == U'0')
                zero = c - char32_t(QChar::digitValue(c));
            else if (c <= 0xFFFF && platform::IsMinusSign(QChar(char16_t(c))) && minus == u'-')
                minus = QChar(char16_t(c));
            else if (c <= 0xFFFF && group.isNull() && platform::IsThousandSeparator(QChar(char16_t(c)), F))
                group = QChar(char16_t(c));
        }
    }

    QString write(qint64 Value) const
    {
        QString digits = QString::number(Value < 0 ? -(Value + 1) + quint64(1) : quint64(Value));
        if (!group.isNull())
            for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
                digits.insert(at, group);
        QString out;
        for (const QChar c : digits) {
            const char32_t code = c >= u'0' && c <= u'9' ? zero + char32_t(c.unicode() - u'0') : c.unicode();
            out += QString::fromUcs4(&code, 1);
        }
        if (Value >= 0)
            return out;
        return parentheses ? u'(' + out + u')' : minus + out;
    }
};

// A decimal number of a series, as the one reader of numbers reads it, but
// never one whose decimal point would be the locale's own thousands
// separator grouping nothing: "1,5" under en_US shows no 1.5 (its "," groups
// thousands there), whereas "1.5" with de_DE's "," or fr_FR's "1.500" shows
// the point other programs write.
bool SeriesDecimal(const QString& Text, const TFormatSettings& F, double& Value)
{
    const std::optional<platform::LocaleNumber> n = platform::ReadShownNumber(Text, F);
    if (!n || !TryStrToFloat(n->plain, Value))
        return false;
    if (!n->decimal || std::ranges::any_of(Text, [&F](QChar c) { return platform::IsDecimalSeparator(c, F); }))
        return true;
    const QChar thousands = F.ThousandSeparator;
    return !((thousands == u'.' || thousands == u',') && Text.contains(thousands));
}

// The digits a number was written with after its decimal sign.
int typedDecimals(const QString& Text, const TFormatSettings& F)
{
    const std::optional<platform::LocaleNumber> n = platform::ReadShownNumber(Text, F);
    if (!n || n->exponent)
        return 0;
    const qsizetype point = n->plain.indexOf(u'.');
    return point < 0 ? 0 : int(n->plain.size() - point - 1);
}

// The grid's float format, its precision raised to the decimals the user
// typed: a series of 0.125, 0.250 goes on as 0.375, never rounded to 0.38,
// and its first values stay as typed.
QString seriesFloatFormat(const QString& Format, int Decimals)
{
    static const QRegularExpression precision(QStringLiteral("%-?\\d*\\.(\\d+)[fFnN]"));
    const QRegularExpressionMatch m = precision.match(Format);
    if (!m.hasMatch() || m.captured(1).toInt() >= Decimals)
        return Format;
    QString raised = Format;
    return raised.replace(m.capturedStart(1), m.capturedLength(1), QString::number(std::min(Decimals, 15)));
}

} // namespace

void TExStringGrid::fillSeries(const TGridRect& S)
{
    const bool column = S.Left == S.Right;
    const QString x1 = Cells(RealColIndex(S.Left), S.Top);
    const QString x2 = column ? Cells(RealColIndex(S.Left), S.Top + 1) : Cells(RealColIndex(S.Left + 1), S.Top);
    const TFormatSettings f = FormatSettings();
    // one step: the text of the current value, then the next value; empty
    // when the series ends
    std::function<std::optional<QString>()> next;
    std::optional<std::pair<SeriesMoment, SeriesMoment>> moments;
    // a series of numbers keeps the two pasted cells' texts
    bool keepsPasted = false;
    if (IsDateOrTime(x1, f) && IsDateOrTime(x2, f))
        moments = seriesMoments(x1, x2, f);
    qint64 i1 = 0, i2 = 0;
    double v1 = 0, v2 = 0;
    if (moments) {
        const auto& [m1, m2] = *moments;
        int y1, mo1, d1, y2, mo2, d2;
        platform::DecodeDate(m1.value, y1, mo1, d1);
        platform::DecodeDate(m2.value, y2, mo2, d2);
        const double step = m2.value - m1.value;
        // calendar steps keep the time of day; a series whose times differ
        // moves by the whole step
        const bool sameTime = m1.value - std::floor(m1.value) == m2.value - std::floor(m2.value);
        const int dy = sameTime ? y2 - y1 : 0, dm = sameTime ? mo2 - mo1 : 0, dd = sameTime ? d2 - d1 : 0;
        const QString format = seriesFormat(m1, m2);
        auto current = std::make_shared<std::optional<TDateTime>>(m1.value);
        next = [=]() -> std::optional<QString> {
            if (!*current)
                return std::nullopt;
            const QString text = FormatDateTimeText(format, **current);
            *current = StepDate(dy, dm, dd, **current, step);
            return text;
        };
    } else if (WholeNumber(x1, i1) && WholeNumber(x2, i2)) {
        // a series that would pass the largest (or smallest) whole number
        // ends before it
        qint64 step = 0;
        const bool stepFits = !__builtin_sub_overflow(i2, i1, &step);
        auto current = std::make_shared<std::optional<qint64>>(i1);
        auto first = std::make_shared<bool>(true);
        // the numbers go on in the writing of the pasted ones
        WrittenWhole written;
        written.learn(x1, f);
        written.learn(x2, f);
        keepsPasted = true;
        next = [=]() -> std::optional<QString> {
            if (!*current)
                return std::nullopt;
            const QString text = written.write(**current);
            qint64 following = 0;
            if (std::exchange(*first, false))
                *current = i2;
            else if (stepFits && !__builtin_add_overflow(**current, step, &following))
                *current = following;
            else
                current->reset();
            return text;
        };
    } else if (SeriesDecimal(x1, f, v1) && SeriesDecimal(x2, f, v2)) {
        // numbers as the one reader of numbers reads them (the grid's own
        // "0,10" where the locale's decimal sign is U+066B, "1.000" grouped),
        // continued in the grid's float format, with the decimals typed
        const QString format = seriesFloatFormat(FloatFormat(), std::max(typedDecimals(x1, f), typedDecimals(x2, f)));
        keepsPasted = true;
        auto steps = std::make_shared<int>(0);
        next = [=]() -> std::optional<QString> {
            return Format(format, {v1 + (*steps)++ * (v2 - v1)});
        };
    }
    if (!next) {
        // repeat the block the paste wrote, as long as it was
        const int period = column ? p->lastPaste.Bottom - S.Top + 1 : p->lastPaste.Right - S.Left + 1;
        if (period < 1)
            return;
        if (column) {
            for (int r = S.Top + period; r <= S.Bottom; ++r)
                pasteIntoCell(S.Left, r, Cells(RealColIndex(S.Left), r - period), false);
        } else {
            for (int c = S.Left + period; c <= S.Right; ++c)
                pasteIntoCell(c, S.Top, Cells(RealColIndex(c - period), S.Top), false);
        }
        return;
    }
    // the series goes on after the two pasted cells
    int step = 0;
    for (int c = S.Left; c <= S.Right; ++c)
        for (int r = S.Top; r <= S.Bottom; ++r) {
            const std::optional<QString> text = next();
            if (!text)
                return;
            const int at = step++;
            const bool pasted = keepsPasted && at < 2;
            pasteIntoCell(c, r, pasted ? (at == 0 ? x1 : x2) : *text, c == S.Left && r == S.Top);
        }
}

void TExStringGrid::smartPaste(const TGridRect& Selected, int Count, int PastedRows, int PastedCols)
{
    // the footer rows keep their texts: the fills stop at the last record
    TGridRect S = Selected;
    S.Bottom = std::min(S.Bottom, RowCount() - FixedFooters() - 1);
    if (S.Bottom < S.Top)
        return;
    const int area = (S.Bottom - S.Top + 1) * (S.Right - S.Left + 1);
    if (Count == area + 1)
        return;
    BeforePasteCells();
    if (Count == 1 && area > 1) {
        // The selection is in shown columns and rows; the box's state is read
        // at its real column and row, as every state reader takes them.
        const int rc = RealColIndex(S.Left);
        QString v = Cells(rc, S.Top);
        if (HasCheckBox(rc, S.Top)) {
            bool state = false;
            GetCheckBoxState(rc, DisplayToRealRow(S.Top), state);
            v = state ? CheckTrue() : CheckFalse();
        }
        for (int c = S.Left; c <= S.Right; ++c)
            for (int r = S.Top; r <= S.Bottom; ++r)
                pasteIntoCell(c, r, v, c == S.Left && r == S.Top);
    }
    AfterPasteCells();
    if (Count > 1 && (S.Left == S.Right || S.Top == S.Bottom) && area > 1) {
        fillSeries(S);
    } else if (Count > 1 && S.Left != S.Right && S.Top != S.Bottom) {
        int rows = 0, cols = 0;
        if (PastedRows == 1)
            for (int r = S.Top + 1; r <= S.Bottom; ++r)
                PasteClipboardAt(S.Left, r, rows, cols);
        if (PastedCols == 1)
            for (int c = S.Left + 1; c <= S.Right; ++c)
                PasteClipboardAt(c, S.Top, rows, cols);
        SetSelection(Selected);
    }
    FireCellsChanged(TRect{RealColIndex(S.Left), S.Top, RealColIndex(S.Right), S.Bottom});
}

// ---- a block repeated over the selection ------------------------------------------------

namespace {

// The cells of a pasted line that a paste writes: its last field, left
// empty at the very end of the text, writes nothing.
int WrittenFields(const QStringList& Line, bool LastOfText)
{
    return int(Line.size()) - (LastOfText && Line.last().isEmpty() ? 1 : 0);
}

} // namespace

namespace {

// A block shorter than a one-column or one-row selection may begin a
// series, which goes on from its first two values: the block is written
// once and the series fills the rest.
bool BeginsSeries(const TGridRect& S, int Rows, int Cols)
{
    return (S.Left == S.Right && Rows >= 2 && Rows < S.Bottom - S.Top + 1) ||
           (S.Top == S.Bottom && Cols >= 2 && Cols < S.Right - S.Left + 1);
}

} // namespace

void TExStringGrid::repeatTextOverSelection(const TGridRect& Selected, const QList<QStringList>& Block,
                                            bool LastLineEnds)
{
    const int rows = int(Block.size());
    // the block is as wide as its widest line: an empty cell ending a copied
    // row is written nowhere, yet keeps its place in every repetition
    int cols = 1;
    for (const QStringList& line : Block)
        cols = std::max(cols, int(line.size()));
    const bool series = BeginsSeries(Selected, rows, cols);
    TGridRect S = Selected;
    if (series) {
        S.Right = std::min(S.Right, S.Left + cols - 1);
        S.Bottom = std::min(S.Bottom, S.Top + rows - 1);
    }
    TExGridUndoRedo* undo = UndoRedo();
    if (undo)
        undo->StartSequence();
    {
        TUpdateBatch batch(*this);
        for (int r = S.Top; r <= S.Bottom; ++r) {
            const int li = (r - S.Top) % rows;
            const QStringList& line = Block[li];
            const int written = WrittenFields(line, li + 1 == rows && !LastLineEnds);
            ImportNotification(isImportSelRow, r);
            for (int c = S.Left; c <= S.Right; ++c) {
                const int fi = (c - S.Left) % cols;
                if (fi < written && ClipboardMayWrite(RealColIndex(c), r))
                    pasteField(c, r, line[fi]);
            }
        }
    }
    if (undo)
        undo->StopSequence();
    p->lastPaste = TRect{S.Left, S.Top, std::min(S.Right, S.Left + cols - 1), std::min(S.Bottom, S.Top + rows - 1)};
    MarkPastedRowsModified(p->clipTopLeft, TRect{S.Left, S.Top, S.Right, S.Bottom}, p->clipLastOp);
    if (series)
        fillSeries(Selected);
}

void TExStringGrid::repeatCellsOverSelection(const TGridRect& S, const QByteArray& Bytes)
{
    const TCellBlockHeader header = ReadCellBlockHeader(Bytes);
    const TRect clip{S.Left, S.Top, S.Right, S.Bottom};
    refusePasteOverGroupingRows(clip);
    BeforePasteCells();
    CheckCellBlock(*this, Bytes, header);
    // the grid's own copy repeats its records alone, without its title and
    // footer lines
    const std::optional<TCopiedRows> copied = ClipboardCopiedRows();
    const bool known = copied && copied->lines == header.rows;
    const int skipped = known ? copied->titles : 0;
    const int rows = known ? copied->records() : header.rows;
    // the copy's label columns land nowhere
    const int labels = known ? copied->labels : 0;
    const int cols = known ? copied->values(header.cols) : header.cols;
    if (rows < 1 || cols < 1) {
        AfterPasteCells();
        return;
    }
    const bool series = BeginsSeries(S, rows, cols);
    // the block laid once per place is one step of the history
    TExGridUndoRedo* undo = UndoRedo();
    const int from = undo ? undo->Level() : 0;
    for (int r = S.Top; r <= S.Bottom && !(series && r > S.Top); r += rows)
        for (int c = S.Left; c <= S.Right && !(series && c > S.Left); c += cols) {
            const TRect piece{c, r, std::min(clip.Right, c + cols - 1), std::min(clip.Bottom, r + rows - 1)};
            LoadCellBlock(*this, c - labels, r - skipped, Bytes, header, &piece);
        }
    if (undo && undo->Level() > from)
        undo->JoinSteps(from);
    p->lastPaste = TRect{S.Left, S.Top, std::min(S.Right, S.Left + cols - 1),
                         std::min(S.Bottom, S.Top + rows - 1)};
    const TPoint source = header.id == StreamID() ? p->clipTopLeft : TPoint{-1, -1};
    MarkPastedRowsModified(source, clip, p->clipLastOp);
    AfterPasteCells();
    if (series)
        fillSeries(S);
}

bool TExStringGrid::repeatBlockOverSelection(const TGridRect& Selected)
{
    const TNavigation& nav = *Navigation();
    // the footer rows keep their texts
    TGridRect S = Selected;
    S.Bottom = std::min(S.Bottom, RowCount() - FixedFooters() - 1);
    if (S.Bottom < S.Top)
        return false;
    // a paste that opens rows for its lines fills no selection; a selection
    // of several cells is filled as it is, also where the footer rows leave
    // it one cell, and so are rows opened for a selection: a block larger
    // than what is left is cut to it
    const bool oneCell = Selected.Left == Selected.Right && Selected.Top == Selected.Bottom;
    if (pasteOpensRows() || (oneCell && !p->pasteRowsOpen))
        return false;
    if (QueryFormattedClipboard() && platform::ClipboardHasFormat(GridCellsClipboardFormat)) {
        const QByteArray bytes = platform::ClipboardBytes(GridCellsClipboardFormat);
        const TCellBlockHeader header = ReadCellBlockHeader(bytes);
        // one cell repeats as its value, as a text of one value does; a
        // first cell the paste may not write holds no pasted value to
        // repeat: the block itself is laid on the cells that take it
        const bool valueLands = ClipboardMayWrite(RealColIndex(S.Left), S.Top);
        if (header.cols < 1 || header.rows < 1 || (header.cols * header.rows == 1 && valueLands))
            return false;
        repeatCellsOverSelection(S, bytes);
        return true;
    }
    if ((nav.AllowRTFClipboard() && platform::ClipboardHasFormat(platform::CF_RichText)) || !platform::ClipboardHasText())
        return false;
    if (!clipboardSwitchOn())
        return false;
    QList<QStringList> block = SplitClipboardText(ClipboardRecordText());
    // a line break ending the text ends its last line and adds none
    const bool lastLineEnds = block.size() > 1 && block.last().size() == 1 && block.last()[0].isEmpty();
    if (lastLineEnds)
        block.removeLast();
    // one empty field (an empty cell copied) writes nothing, in the
    // selection's first cell as in the rest: the paste is done, no fill
    // follows that would spread the first cell's own text
    if (block.size() == 1 && WrittenFields(block[0], !lastLineEnds) < 1)
        return true;
    refusePasteOverGroupingRows(TRect{S.Left, S.Top, S.Right, S.Bottom});
    repeatTextOverSelection(S, block, lastLineEnds);
    return true;
}

bool TExStringGrid::openRowsForSelection(const TGridRect& S)
{
    if (!pasteOpensRows() || (S.Left == S.Right && S.Top == S.Bottom) || S.Top < FixedRows())
        return false;
    // the footer rows stay last: rows open for the records the selection holds
    const int bottom = std::min(S.Bottom, RowCount() - FixedFooters() - 1);
    if (bottom < S.Top)
        return false;
    const int count = bottom - S.Top + 1;
    // what the fill would refuse is refused before a row opens
    gridfiles::CheckLoadSize(ColCount(), RowCount() + count);
    if (QueryFormattedClipboard() && platform::ClipboardHasFormat(GridCellsClipboardFormat)) {
        const QByteArray bytes = platform::ClipboardBytes(GridCellsClipboardFormat);
        CheckCellBlock(*this, bytes, ReadCellBlockHeader(bytes));
    }
    openPastedRows(S.Top, count);
    const TGridRect selection = Selection();
    SetSelection(TGridRect{selection.Left, S.Top, selection.Right, bottom});
    return true;
}

void TExStringGrid::PasteSelectionFromClipboard()
{
    // a paste whose first line would land on a title row (one standing
    // alone while every record is hidden), or with the selection parked
    // outside the cells, has no record to begin in: it is refused whole
    // rather than landing in part
    if (Selection().Top < titleRows() || currentCellParked())
        return;
    ImportNotification(isImportStart, -1);
    p->pasteAll = false;
    ExpandSelectionToMergedCells();
    TGridRect s = Selection();
    int rows = 0, cols = 0;
    const int col = Options().testFlag(goRowSelect) ? FixedCols() : s.Left;
    const bool smart = Navigation()->AllowSmartClipboard();
    // the fills after a paste are one step of the history with the paste
    TExGridUndoRedo* undo = UndoRedo();
    const int from = undo ? undo->Level() : 0;
    const auto rowsClosed = qScopeGuard([this] { p->pasteRowsOpen = false; });
    if (smart && openRowsForSelection(TGridRect{col, s.Top, s.Right, s.Bottom})) {
        p->pasteRowsOpen = true;
        s = Selection();
    }
    if (!smart || !repeatBlockOverSelection(TGridRect{col, s.Top, s.Right, s.Bottom})) {
        const int n = PasteClipboardAt(col, s.Top, rows, cols);
        // a paste that opened rows for its own lines fills no selection
        if (smart && !pasteOpensRows())
            smartPaste(s, n, rows, cols);
    }
    if (undo && smart)
        undo->JoinSteps(from);
    ImportNotification(isImportDone, -1);
    AfterBulkCellChange();
}
