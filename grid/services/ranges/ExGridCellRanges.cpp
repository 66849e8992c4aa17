// Work on rectangles of cells that keeps the grid's shape: the normal-cell and
// selection clearings, trimming, colouring, merging runs of equal texts and
// splitting them, joining two columns, and finding a cell by its text.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/cellstore/CellPaintHeld.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>

// ---- clearing ----------------------------------------------------------------------------

// The last real column before the fixed right-hand columns. Hidden columns
// keep their real places, so it lies just left of the first fixed right
// column's real index; columns hidden right of that are not normal cells.
static int lastNormalRealColumn(const TExStringGrid& Grid)
{
    if (Grid.FixedRightCols() <= 0)
        return Grid.TotalColCount() - 1;
    return Grid.DisplayToRealCol(Grid.ColCount() - Grid.FixedRightCols()) - 1;
}

// Real columns, hidden ones included, as the row clearing takes them.
// The normal rows are the records: title and footer rows named keep their
// texts.
void TExStringGrid::ClearNormalRows(int RowIndex, int RCount)
{
    const int first = std::max(RowIndex, titleRows());
    RCount -= first - RowIndex;
    RowIndex = first;
    if (ColCount() > 0 && cutAtFooter(RowIndex, RCount))
        clearCells(FixedCols(), RowIndex, lastNormalRealColumn(*this), RowIndex + RCount - 1, false);
}

void TExStringGrid::ClearNormalCols(int ColIndex, int CCount)
{
    int first = -1;
    int last = -1;
    normalRange(first, last);
    if (ColCount() > 0 && CCount > 0 && last >= first)
        ClearRect(ColIndex, first, ColIndex + CCount - 1, last);
}

// Without a fixed column the node glyphs stand in normal cells, so the nodes
// go first rather than leave spans over emptied rows.
void TExStringGrid::ClearNormalCells()
{
    if (HasNodeRows() && FixedCols() == 0)
        RemoveAllNodes();
    int first = -1;
    int last = -1;
    normalRange(first, last);
    if (last >= first)
        clearCells(FixedCols(), first, lastNormalRealColumn(*this), last, false);
}

// A grouping's header and summary rows keep their texts: a header's text is
// its group's value, which a clear must not take from the group's records,
// and a summary row's are its group's aggregates. The clear stands for the
// user's: title and footer rows and the cells the edit check refuses keep
// their texts and looks, and the cells emptied are one step of the history.
void TExStringGrid::ClearSelection()
{
    const TMouseActions& actions = *p->mouseActions;
    std::vector<int> cols;
    std::vector<int> rows;
    if (actions.DisjunctRowSelect()) {
        // whole rows, hidden columns included
        for (int c = 0; c < TotalColCount(); ++c)
            cols.push_back(c);
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (rowIsSelected(r))
                rows.push_back(r);
    } else if (actions.DisjunctColSelect()) {
        // the selection is what the user sees: its columns are shown ones,
        // and the hidden columns between them keep their cells
        for (int c = FixedCols(); c < ColCount(); ++c)
            if (ColSelect(c))
                cols.push_back(DisplayToRealCol(c));
        for (int r = 0; r < RowCount(); ++r)
            rows.push_back(r);
    } else {
        const TGridRect s = Selection();
        for (int c = std::min(s.Left, s.Right); c <= std::max(s.Left, s.Right); ++c)
            cols.push_back(DisplayToRealCol(c));
        for (int r = std::min(s.Top, s.Bottom); r <= std::max(s.Top, s.Bottom); ++r)
            rows.push_back(r);
    }
    std::erase_if(rows, [this](int r) { return r < 0 || r >= RowCount() || isGroupingRow(r); });
    std::erase_if(cols, [this](int c) { return c < 0 || c >= TotalColCount(); });
    clearForUser(cols, rows);
}

void TExStringGrid::clearForUser(const std::vector<int>& RealCols, const std::vector<int>& Rows)
{
    std::vector<TPoint> cells;
    for (int r : Rows)
        for (int c : RealCols)
            if (recordPassesEditCheck(c, r))
                cells.push_back(TPoint{c, r});
    emptyCellsForUser(cells);
}

namespace {

// Properties that only name the cell for the history hold nothing a user
// sees: freeing them changes nothing and is no step of the history.
bool holdsNothing(TExStringGrid& Grid, const TCellProperties& Props)
{
    const TCellProperties fresh(&Grid, Props.OwnerCol(), Props.OwnerRow());
    return !Props.GraphicObject() && !Props.CellObject() && !Props.Control() && !Props.CalcObject() &&
           Props.MergeId() == 0 && Props.IsBaseCell() == fresh.IsBaseCell() &&
           Props.CellSpanX() == fresh.CellSpanX() && Props.CellSpanY() == fresh.CellSpanY() &&
           Props.BrushStyle() == fresh.BrushStyle() && Props.BrushColor() == fresh.BrushColor() &&
           Props.BrushColorTo() == fresh.BrushColorTo() && Props.GradientDirection() == fresh.GradientDirection() &&
           Props.FontSize() == fresh.FontSize() && Props.FontColor() == fresh.FontColor() &&
           Props.FontStyle() == fresh.FontStyle() && Props.FontName() == fresh.FontName() &&
           Props.BorderWidth() == fresh.BorderWidth() && Props.BorderColor() == fresh.BorderColor() &&
           Props.Alignment() == fresh.Alignment() && Props.VAlignment() == fresh.VAlignment() &&
           Props.WordWrap() == fresh.WordWrap() && Props.CalcType() == fresh.CalcType() &&
           Props.NodeLevel() == fresh.NodeLevel() && Props.Editor() == fresh.Editor() &&
           Props.ReadOnly() == fresh.ReadOnly();
}

} // namespace

void TExStringGrid::emptyCellsForUser(const std::vector<TPoint>& Cells)
{
    // a contracted node stays: freed, it would leave its rows hidden with
    // nothing to show them again
    const auto resets = [this](const TPoint& cell) {
        return !p->clearTextOnly && HasCellProperties(cell.X, cell.Y) && !(cell.X == 0 && GetNodeState(cell.Y)) &&
               !holdsNothing(*this, *CellProperties(cell.X, cell.Y));
    };
    std::vector<TPoint> cells;
    for (const TPoint& cell : Cells)
        if (!GridCells(cell.X, cell.Y).isEmpty() || resets(cell))
            cells.push_back(cell);
    if (cells.empty())
        return;
    // an open edit ends first, into its cell: Esc afterwards must not bring
    // a cleared text back, nor Enter write over the emptied cells
    EndEditBeforeReshape();
    TExGridUndoRedo* undo = UndoRedo();
    TUpdateBatch batch(*this);
    if (undo)
        undo->StartSequence();
    TRect changed{cells.front().X, cells.front().Y, cells.front().X, cells.front().Y};
    for (const TPoint& cell : cells) {
        if (resets(cell))
            writePropertiesForUser(cell.X, cell.Y, TPropertiesWrite::Free);
        if (!GridCells(cell.X, cell.Y).isEmpty()) {
            if (undo)
                undo->RegisterChange(cell.X, cell.Y, undoCellText(cell.X, cell.Y), QString());
            SetGridCells(cell.X, cell.Y, QString());
        }
        changed = TRect{std::min(changed.Left, cell.X), std::min(changed.Top, cell.Y),
                        std::max(changed.Right, cell.X), std::max(changed.Bottom, cell.Y)};
    }
    if (undo)
        undo->StopSequence();
    if (!p->blockCellChange)
        FireCellsChanged(changed);
}

// ---- trimming and colouring -----------------------------------------------------------------

// Only a text that changes is written back, so that trimming clean cells
// raises no change events and marks no row modified.
void TExStringGrid::TrimRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    for (int r = ARow1; r <= ARow2; ++r)
        for (int i = ACol1; i <= ACol2; ++i) {
            const int a = SaveHiddenCells() ? DisplayToRealCol(i) : i;
            const QString text = Cells(a, r);
            const QString trimmed = Trim(text);
            if (trimmed != text)
                SetCells(a, r, trimmed);
        }
}

void TExStringGrid::TrimColumn(int ACol) { TrimRect(ACol, 0, ACol, RowCount() - 1); }

void TExStringGrid::TrimRow(int ARow) { TrimRect(0, ARow, ColCount() - 1, ARow); }

void TExStringGrid::TrimAll() { TrimRect(0, 0, ColCount() - 1, RowCount() - 1); }

void TExStringGrid::ColorRect(int ACol1, int ARow1, int ACol2, int ARow2, TColor AColor)
{
    for (int r = ARow1; r <= ARow2; ++r)
        for (int c = ACol1; c <= ACol2; ++c)
            SetColors(c, r, AColor);
}

// ---- merging and splitting ----------------------------------------------------------------

namespace {

// Walks First..Last; Continues(i) tells whether position i extends the run
// that ended at i - 1, and Merge(start, length) gets every run of two or more.
template <typename Continues, typename Merge>
void mergeRuns(int First, int Last, Continues continues, Merge merge)
{
    int start = First;
    for (int i = First + 1; i <= Last; ++i) {
        if (continues(i))
            continue;
        if (i - start > 1)
            merge(start, i - start);
        start = i;
    }
    if (Last - start + 1 > 1)
        merge(start, Last - start + 1);
}

} // namespace

void TExStringGrid::MergeColumnCells(int ColIndex, bool MainMerge)
{
    mergeRuns(
        FixedRows(), RowCount() - FixedFooters() - 1,
        [&](int r) {
            return Cells(ColIndex, r) == Cells(ColIndex, r - 1) && (MainMerge || RowSpanIdentical(r - 1, r));
        },
        [&](int start, int length) { MergeCells(ColIndex, start, 1, length); });
}

void TExStringGrid::MergeRowCells(int RowIndex, bool MainMerge)
{
    mergeRuns(
        FixedCols(), ColCount() - FixedRightCols() - 1,
        [&](int c) {
            return Cells(c, RowIndex) == Cells(c - 1, RowIndex) && (MainMerge || ColSpanIdentical(c - 1, c));
        },
        [&](int start, int length) { MergeCells(start, RowIndex, length, 1); });
}

void TExStringGrid::SplitColumnCells(int ColIndex)
{
    int r = 0;
    while (r < RowCount() - FixedFooters() - 1) {
        if (!IsYMergedCell(ColIndex, r)) {
            ++r;
            continue;
        }
        const int span = CellSpan(ColIndex, r).Y;
        SplitCells(ColIndex, r);
        r += span + 1;
    }
}

// A change of MergedColumns merges anew: the first listed column's runs stand
// alone, the others follow the ranges before them. Hidden columns are split
// and merged as well. A listed column the grid does not have is passed over.
void TExStringGrid::HandleMergedColumnsChange()
{
    for (int c = 0; c < TotalColCount(); ++c)
        SplitColumnCells(c);
    const TIntList& merged = *MergedColumns();
    bool main = true;
    for (int i = 0; i < merged.Count(); ++i) {
        const int c = merged.GetInteger(i);
        if (c < 0 || c >= TotalColCount())
            continue;
        MergeColumnCells(c, main);
        main = false;
    }
    Invalidate();
}

void TExStringGrid::SplitRowCells(int RowIndex)
{
    int c = 0;
    while (c < ColCount() - FixedRightCols() - 1) {
        if (!IsMergedCell(c, RowIndex)) {
            ++c;
            continue;
        }
        const int span = CellSpan(c, RowIndex).X;
        SplitCells(c, RowIndex);
        c += span + 1;
    }
}

// The ranges' cells in hidden rows are split in one pass at the end.
void TExStringGrid::SplitAllCells()
{
    SplitCellsTogether([this] {
        for (int r = 0; r < RowCount(); ++r)
            for (int c = 0; c < ColCount(); ++c)
                if (IsMergedCell(c, r))
                    SplitCells(c, r);
    });
}

// Every record's own texts join, hidden rows' too: a covered cell of a merged
// range keeps its own text, and the range's base joins its own once. The
// header and summary rows of a grouping are no records: their texts (a
// group's value, its aggregates) stay as they are; nor are the title rows,
// also while every record is hidden and they stand as fewer fixed rows, or
// the footer rows.
void TExStringGrid::MergeCols(int ColIndex1, int ColIndex2, const QString& Separator)
{
    const auto outlineRow = [this](int Real) {
        if (p->groupColumn == -1)
            return false;
        const TCellGraphic* graphic = realRowGraphic(Real);
        return graphic && (graphic->CellType == ctNode || graphic->CellType == ctSummary);
    };
    // an open edit ends before the texts join
    TStructureChange change(*this);
    // the joined texts are written by code: an edit of either column can no
    // longer be undone without losing them
    if (TExGridUndoRedo* undo = UndoRedo())
        undo->DropStepsOnColumns({ColIndex1, ColIndex2});
    {
        // a cell in every row: the view repaints once
        const TCellPaintHeld held(*this);
        // the footer rows are shown always: the last real rows
        const int recordEnd = TotalRowCount() - (RowCount() - dataRowEnd());
        for (int r = titleRows(); r < recordEnd; ++r)
            if (!outlineRow(r))
                SetAllGridCells(ColIndex1, r,
                                Trim(textWithoutTags(AllGridCells(ColIndex1, r)) + Separator +
                                     textWithoutTags(AllGridCells(ColIndex2, r))));
    }
    RemoveCols(ColIndex2, 1);
}

// ---- finding ------------------------------------------------------------------------------

bool TExStringGrid::IsCell(const QString& SubStr, int& ACol, int& ARow)
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (Cells(c, r) == SubStr) {
                ACol = c;
                ARow = r;
                return true;
            }
    return false;
}
