// The cores of row insertion and deletion that hiding, showing and the row
// keys share, and the hiding of the selection. Inserting rows raises the records
// of hidden rows and the disjunct row flags behind them; removing rows lowers
// them, so each keeps pointing at the place it belongs.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/ExGridViewSettings.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

// Whole rows move through the store and repaint once each, not cell by cell:
// hiding and showing move every row below the place.
void TExStringGrid::copyStoredRow(int FromRow, int ToRow, bool WithHeight)
{
    CopyRowCells(FromRow, ToRow, 0, TotalColCount() - 1);
    RowCellsWritten(ToRow, ToRow);
    if (WithHeight)
        SetRowHeights(ToRow, RowHeights(FromRow));
}

// The same for a row written over or emptied next: its texts move instead.
void TExStringGrid::moveStoredRow(int FromRow, int ToRow)
{
    MoveRowCells(FromRow, ToRow, 0, TotalColCount() - 1);
    RowCellsWritten(ToRow, ToRow);
    SetRowHeights(ToRow, RowHeights(FromRow));
}

void TExStringGrid::emptyStoredRow(int ARow) { emptyStoredRows(ARow, ARow); }

void TExStringGrid::emptyStoredRows(int FromRow, int ToRow)
{
    EmptyRowCells(FromRow, ToRow, 0, TotalColCount() - 1);
    RowCellsWritten(FromRow, ToRow);
}

bool TExStringGrid::SelectionHidden() const { return p->selectionHidden; }

void TExStringGrid::HideSelection()
{
    if (!p->selectionHidden)
        p->savedSelection = Selection();
    TGridRect outside;
    outside.Left = outside.Right = ColCount();
    outside.Top = outside.Bottom = RowCount();
    SetSelection(outside);
    p->selectionHidden = true;
}

void TExStringGrid::UnHideSelection()
{
    p->selectionHidden = false;
    const TGridRect saved = p->savedSelection;
    if (saved.Top < RowCount() && saved.Left < ColCount() && saved.Top >= 0 && saved.Left >= 0) {
        SetSelection(saved);
        return;
    }
    TGridRect cell;
    cell.Left = cell.Right = (p->fixedColAlways && FixedCols() == ColCount()) ? 0 : FixedCols();
    cell.Top = cell.Bottom = (p->fixedRowAlways && FixedRows() == RowCount()) ? 0 : FixedRows();
    SetSelection(cell);
}

// Records of hidden rows and the disjunct row flags at or after the inserted
// row move down with it, as removal moves them up.
void TExStringGrid::InsertRows(int RowIndex, int RCount, bool UpdateCellControls)
{
    // the new rows stand between the rows that were neighbours, below a
    // title row standing alone
    const int at = std::min(belowTitleRows(RowIndex), dataRowEnd());
    TStructureChange change(*this, {at, at + RCount - 1});
    if (RCount <= 0 || RowIndex < 0)
        return;
    RowIndex = at;
    // a row put in beside the row standing in for the hidden ones makes
    // that row one of the data
    p->standInRow = false;
    const int realIndex = RealRowIndex(RowIndex);
    for (auto& item : p->gridItems)
        if (item->Idx() >= realIndex)
            item->SetIdx(item->Idx() + RCount);
    insertRowSelectFlags(RowIndex, RCount);
    InsertRowRange(RowIndex, RCount, UpdateCellControls);
    // rows put in before a record whose header (sub-header) the user removed
    // stand among its records: they keep the same value
    for (int level = 0; level < 2 && p->groupColumn != -1 && !p->isGrouping; ++level)
        if (const std::optional<QString> kept =
                RowIndex + RCount < RowCount() ? keptGroupValue(RowIndex + RCount, level) : std::nullopt)
            for (int r = RowIndex; r < RowIndex + RCount; ++r)
                keepGroupValue(level, r, *kept);
    widenGroupsAt(RowIndex, RCount);
    widenNodesAt(RowIndex, RCount);
}

// The hidden rows right before Row keep their order; the last of them, as
// many as the rows put in had after them, come after those rows again, each
// row's own behind it, the nearest to Row going with the last row.
void TExStringGrid::InsertRowsForUndo(int Row, int Count, const std::vector<int>& HiddenAfter)
{
    const int before = Row > 0 ? UndoHiddenRowsBetween(Row - 1, Row) : 0;
    const int firstHidden = DisplayToRealRow(Row) - before;
    InsertRows(Row, Count);
    std::vector<int> taken(HiddenAfter.begin(), HiddenAfter.end());
    taken.resize(static_cast<size_t>(std::max(Count, 0)));
    int left = before;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        *it = std::clamp(*it, 0, left);
        left -= *it;
    }
    if (left == before)
        return;
    std::vector<TGridItem*> moving;
    for (int real = firstHidden + left; real < firstHidden + before; ++real)
        if (const int record = recordIndexOf(real); record >= 0)
            moving.push_back(p->gridItems[static_cast<size_t>(record)].get());
    if (int(moving.size()) != before - left)
        return;
    int real = firstHidden + left;
    size_t next = 0;
    for (const int n : taken) {
        ++real; // the row put in
        for (int k = 0; k < n; ++k)
            moving[next++]->SetIdx(real++);
    }
}

int TExStringGrid::UndoHiddenRowsBetween(int Row, int Next) const
{
    if (p->gridItems.empty() || Next <= Row)
        return 0;
    return hiddenRows().CountIn(DisplayToRealRow(Row) + 1, DisplayToRealRow(Next) - 1);
}

void TExStringGrid::RemoveRowsForUndo(const std::vector<int>& Rows)
{
    removeEachFromBottom(Rows);
}

int TExStringGrid::UndoRowEnd() const
{
    return dataRowEnd();
}

// The rows came back empty and got their texts after: the footer sums them.
void TExStringGrid::UndoRowsWritten() { CalcFooter(-1); }

// The footer rows are no rows to remove, hide or fill: a range reaching
// them ends at the last record, and one starting on them names none.
bool TExStringGrid::cutAtFooter(int& RowIndex, int& RCount) const
{
    const int first = belowTitleRows(RowIndex);
    RCount -= first - RowIndex;
    RowIndex = first;
    const int end = dataRowEnd();
    if (RowIndex < 0 || RowIndex >= end || RCount <= 0)
        return false;
    RCount = std::min(RCount, end - RowIndex);
    return true;
}

// Every footer row stays shown: the floating one and the fixed rows of texts
// above it.
bool TExStringGrid::cutRealAtFooter(int FromRow, int& ToRow) const
{
    if (dataRowEnd() < RowCount())
        ToRow = std::min(ToRow, DisplayToRealRow(dataRowEnd()) - 1);
    return FromRow <= ToRow;
}

std::vector<int> TExStringGrid::realRowsOf(int RowIndex, int RCount) const
{
    std::vector<int> reals;
    for (int i = 0; i < RCount; ++i)
        reals.push_back(DisplayToRealRow(RowIndex + i));
    return reals;
}

std::vector<int> TExStringGrid::realRowsOf(const std::vector<int>& Rows) const
{
    std::vector<int> reals;
    reals.reserve(Rows.size());
    for (int r : Rows)
        reals.push_back(DisplayToRealRow(r));
    return reals;
}

namespace {

std::vector<int> rowRange(int RowIndex, int RCount)
{
    std::vector<int> rows;
    for (int i = 0; i < RCount; ++i)
        rows.push_back(RowIndex + i);
    return rows;
}

// How many of the ascending removed rows lie before a real row.
int removedBefore(const std::vector<int>& RemovedReals, int Real)
{
    return static_cast<int>(std::lower_bound(RemovedReals.begin(), RemovedReals.end(), Real) - RemovedReals.begin());
}

bool isRemoved(const std::vector<int>& RemovedReals, int Real)
{
    return std::binary_search(RemovedReals.begin(), RemovedReals.end(), Real);
}

}  // namespace

// A hidden row between removed rows stays hidden; it moves up by the removed
// rows before it only.
void TExStringGrid::lowerRecordsAfterRemoval(const std::vector<int>& RemovedReals)
{
    for (auto& item : p->gridItems)
        item->SetIdx(item->Idx() - removedBefore(RemovedReals, item->Idx()));
}

void TExStringGrid::lowerControlsAfterRemoval(const std::vector<int>& RemovedReals)
{
    TControlList& controls = *p->controlList;
    for (int i = controls.Count() - 1; i >= 0; --i) {
        TControlItem* control = controls.Control(i);
        if (isRemoved(RemovedReals, control->Y)) {
            if (control->Control)
                control->Control->hide();
            controls.RemoveControl(i);
        } else {
            control->Y -= removedBefore(RemovedReals, control->Y);
        }
    }
}

// The list of selected rows names flag indexes too, so it moves with them.
void TExStringGrid::insertRowSelectFlags(int RowIndex, int RCount)
{
    const TMouseActions& actions = *p->mouseActions;
    if (!actions.DisjunctRowSelect())
        return;
    const int at = actions.RowSelectPersistent() ? RealRowIndex(RowIndex) : RowIndex;
    TIntList& flags = *p->rowSelect;
    if (at < flags.Count())
        flags.Insert(at, RCount, 0);
    for (int& row : p->selectedRows)
        if (row >= at)
            row += RCount;
}

void TExStringGrid::insertRowSelectFlagsAt(const std::vector<int>& Places, const std::vector<int>& Reals)
{
    const TMouseActions& actions = *p->mouseActions;
    if (!actions.DisjunctRowSelect())
        return;
    const std::vector<int>& at = actions.RowSelectPersistent() ? Reals : Places;
    p->rowSelect->InsertAt(at, 0);
    // each place where it stood before any row opened
    std::vector<int> before;
    before.reserve(at.size());
    for (size_t i = 0; i < at.size(); ++i)
        before.push_back(at[i] - static_cast<int>(i));
    for (int& row : p->selectedRows)
        row += static_cast<int>(std::ranges::upper_bound(before, row) - before.begin());
}

void TExStringGrid::deleteRowSelectFlags(int RowIndex, int RCount, const std::vector<int>& RemovedReals)
{
    deleteRowSelectFlags(rowRange(RowIndex, RCount), RemovedReals);
}

void TExStringGrid::deleteRowSelectFlags(const std::vector<int>& Rows, const std::vector<int>& RemovedReals)
{
    const TMouseActions& actions = *p->mouseActions;
    if (!actions.DisjunctRowSelect())
        return;
    const std::vector<int>& gone = actions.RowSelectPersistent() ? RemovedReals : Rows;
    p->rowSelect->DeleteIndexes(gone);
    std::vector<int>& rows = p->selectedRows;
    std::erase_if(rows, [&gone](int row) { return isRemoved(gone, row); });
    for (int& row : rows)
        row -= removedBefore(gone, row);
}

// Rows asked for at or past the footer row open above it: the footer row
// stays the last.
void TExStringGrid::InsertRowRange(int RowIndex, int RCount, bool UpdateCellControls)
{
    if (RCount <= 0 || RowIndex < 0)
        return;
    RowIndex = std::min(RowIndex, footerRowStart());
    const int lastCol = ColCount() - 1;
    const int lastColWidth = ColWidths(lastCol);
    if (p->selectionHidden || Col() >= ColCount() || Row() >= RowCount())
        UnHideSelection();
    const int realIndex = RealRowIndex(RowIndex);
    std::optional<TUpdateBatch> batch(std::in_place, *this);
    setRowCountInPlace(RowCount() + RCount);
    // the row count carried the footer row to the new last row
    const int last = floatingFooterLastRow() ? RowCount() - 2 : RowCount() - 1;
    for (int t = last; t >= RowIndex + RCount; --t)
        copyStoredRow(t - RCount, t, true);
    for (int r = RowIndex; r < RowIndex + RCount && r < RowCount(); ++r) {
        SetRowHeights(r, DefaultRowHeight());
        emptyStoredRow(r);
    }
    for (TIntList* flags : {p->modifiedRows.get(), p->disabledRows.get()}) {
        if ((flags != p->modifiedRows.get() || p->showModified->Enabled()) && RowIndex < flags->Count())
            flags->Insert(RowIndex, RCount, 0);
    }
    SetColWidths(lastCol, lastColWidth);
    if (UpdateCellControls)
        for (int i = 0; i < p->controlList->Count(); ++i) {
            TControlItem* control = p->controlList->Control(i);
            if (control->Y >= realIndex)
                control->Y += RCount;
        }
    batch.reset();
    if (!p->destroying)
        FireCellsChanged(TRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

// One pass from the last row up moves each row below an opened place once;
// the modified and disabled flags open at each place in turn, as each row's
// own insertion would open them.
void TExStringGrid::openRowsAt(const std::vector<int>& Places)
{
    if (Places.empty())
        return;
    const int lastCol = ColCount() - 1;
    const int lastColWidth = ColWidths(lastCol);
    if (p->selectionHidden || Col() >= ColCount() || Row() >= RowCount())
        UnHideSelection();
    const int opened = static_cast<int>(Places.size());
    {
        TUpdateBatch batch(*this);
        setRowCountInPlace(RowCount() + opened);
        // the row count carried the footer row to the new last row
        const int last = floatingFooterLastRow() ? RowCount() - 2 : RowCount() - 1;
        int source = last - opened;
        int place = opened - 1;
        for (int t = last; t >= Places.front(); --t) {
            if (place >= 0 && Places[static_cast<size_t>(place)] == t) {
                SetRowHeights(t, DefaultRowHeight());
                emptyStoredRow(t);
                --place;
            } else {
                // every source row is a target or an opened place later on
                moveStoredRow(source--, t);
            }
        }
        for (TIntList* flags : {p->modifiedRows.get(), p->disabledRows.get()})
            if (flags != p->modifiedRows.get() || p->showModified->Enabled())
                flags->InsertAt(Places, 0);
        SetColWidths(lastCol, lastColWidth);
    }
    if (!p->destroying)
        FireCellsChanged(TRect{0, Places.front(), ColCount() - 1, Places.back() + 1});
}

// Rows opened together at the ascending Places (each counting the rows opened
// before it) end as InsertRows of one row at each place in turn: a hidden
// row's record, a cell control and a row mark at or after the row a place
// pushes down move down with it, once for each such place.
void TExStringGrid::insertRowsAt(const std::vector<int>& Places)
{
    std::vector<int> pushed;
    pushed.reserve(Places.size());
    for (size_t i = 0; i < Places.size(); ++i)
        pushed.push_back(DisplayToRealRow(Places[i] - static_cast<int>(i)));
    const auto pushes = [&pushed](int Real) {
        return static_cast<int>(std::ranges::upper_bound(pushed, Real) - pushed.begin());
    };
    for (auto& item : p->gridItems)
        if (const int before = pushes(item->Idx()); before > 0)
            item->SetIdx(item->Idx() + before);
    for (int i = 0; i < p->controlList->Count(); ++i) {
        TControlItem* control = p->controlList->Control(i);
        control->Y += pushes(control->Y);
    }
    // a row's real index when its place opened: the pushed row's, below the
    // rows opened above it
    std::vector<int> reals;
    reals.reserve(Places.size());
    for (size_t i = 0; i < Places.size(); ++i)
        reals.push_back(pushed[i] + static_cast<int>(i));
    insertRowSelectFlagsAt(Places, reals);
    openRowsAt(Places);
}

void TExStringGrid::DeleteRowRange(int RowIndex, int RCount, bool DeleteControls)
{
    if (RowIndex >= RowCount() || RowIndex < 0 || RCount <= 0)
        return;
    RCount = std::min(RCount, RowCount() - RowIndex);
    deleteRowList(rowRange(RowIndex, RCount), DeleteControls);
}

// Each step follows the ascending rows as a whole, so that the grid ends as
// it would after removing them range by range from the bottom up (the rows
// above a removed range keep their indexes), at the cost of one pass.
void TExStringGrid::noticeRemovedRows(const std::vector<int>& Rows, TRemovalNotices Notices)
{
    TFooterCalcHeld footerHeld(*this);
    const auto notice = [this](int First, int Last) { FireCellsChanged(TRect{0, First, ColCount() - 1, Last + 1}); };
    switch (Notices) {
    case TRemovalNotices::Ranges: {
        std::vector<std::pair<int, int>> runs;
        forEachRun(Rows, [&runs](int First, int Last) { runs.emplace_back(First, Last); });
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            notice(it->first, it->second);
        break;
    }
    case TRemovalNotices::RowsFromBottom:
        for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
            notice(*it, *it);
        break;
    case TRemovalNotices::RowsFromTop:
        for (size_t i = 0; i < Rows.size(); ++i)
            notice(Rows[i] - static_cast<int>(i), Rows[i] - static_cast<int>(i));
        break;
    }
}

void TExStringGrid::deleteRowList(const std::vector<int>& Rows, bool DeleteControls, TRemovalNotices Notices)
{
    if (DeleteControls)
        for (int i = p->controlList->Count() - 1; i >= 0; --i) {
            TControlItem* control = p->controlList->Control(i);
            if (isRemoved(Rows, control->Y)) {
                if (control->Control)
                    control->Control->hide();
                p->controlList->RemoveControl(i);
            }
        }
    const bool onRecord = isRecordRow(Row());
    const int footers = p->fixedFooters;
    p->fixedFooters = 0;
    const bool footerShown = p->floatingFooter->Visible();
    if (footerShown)
        p->floatingFooter->SetVisible(false);
    // removed rows take their flags along; hidden ones keep them by real index
    const std::vector<int> reals = DeleteControls ? realRowsOf(Rows) : std::vector<int>();
    deleteRowSelectFlags(Rows, reals);

    const int lastCol = ColCount() - 1;
    const int lastColWidth = ColWidths(lastCol);
    std::optional<TUpdateBatch> batch(std::in_place, *this);
    const int topRow = TopRow();
    const int row = Row();
    const bool rowSelect = Options().testFlag(goRowSelect);
    if (rowSelect && FixedRows() < RowCount() - 1)
        SetOptions(Options() & ~TGridOptions(goRowSelect));

    std::vector<int> heights;
    for (int r = 0; r < RowCount(); ++r)
        if (!isRemoved(Rows, r))
            heights.push_back(RowHeights(r));
    if (DeleteControls && !p->gridItems.empty())
        lowerRecordsAfterRemoval(reals);
    const bool allGone = heights.empty();
    removeStoredRows(Rows);
    if (row < RowCount()) {
        SetRow(row);
        SetTopRow(std::min(topRow, RowCount() - 1));
    }
    // a grid without title and footer rows keeps one empty row when every
    // row goes
    for (int r = 0; r < RowCount() && r < static_cast<int>(heights.size()); ++r)
        SetRowHeights(r, heights[static_cast<size_t>(r)]);
    SetColWidths(lastCol < ColCount() ? lastCol : ColCount() - 1, lastColWidth);
    batch.reset();

    noticeRemovedRows(Rows, Notices);
    if (rowSelect && FixedRows() < RowCount())
        SetOptions(Options() | goRowSelect);
    if (footerShown)
        p->floatingFooter->SetVisible(true);
    p->fixedFooters = footers;
    noteStandInRow(allGone);
    // the footer rows are back: the current cell stays on a record, or
    // where the user put it
    if (onRecord || row >= RowCount())
        placeCurrentOnRecord(row);
    p->selectionHidden = false;
    // the cells-changed notice came while the footer was put aside
    if (footerShown)
        CalcFooter(-1);
}

// Rows leave the store one by one only for those who hear of each move (an
// own handler, a grid moving along): range by range from the bottom, each
// range from its first row; otherwise in one pass, which costs the rows below
// once instead of once per row. The heights the moves would carry along are
// set again by the caller.
void TExStringGrid::removeStoredRows(const std::vector<int>& Rows)
{
    if (OnRowMoved || p->syncGrid->MoveRow()) {
        for (size_t end = Rows.size(); end > 0;) {
            size_t start = end - 1;
            while (start > 0 && Rows[start - 1] + 1 == Rows[start])
                --start;
            for (size_t i = start; i < end; ++i)
                DeleteRow(Rows[start]);
            end = start;
        }
        return;
    }
    if (EnhRowColMove())
        p->press.colMoved = true;
    TStructureChange change(*this);
    DeleteRowList(Rows);
}

void TExStringGrid::RemoveRowsCore(int RowIndex, int RCount)
{
    if (removeKeepingGroups(RowIndex, RCount) ||
        removeAfterExpanding(RowIndex, RCount, &TExStringGrid::RemoveRowsCore))
        return;
    if (!cutAtFooter(RowIndex, RCount))
        return;
    freeGoingRows(rowRange(RowIndex, RCount));
    DeleteRowRange(RowIndex, RCount, true);
    recountNodes();
}

// A step of the history on a cell of a row that goes can no longer be
// undone: it is not offered. The grouped column stands outside the grid
// while grouped; the row's cell there goes with the row, and stays with it
// while a step (a drag's, a removal's) keeps the row to bring back. An edit
// still open ends first: its cell's step and properties go with its row, not
// after it.
void TExStringGrid::freeGoingRows(const std::vector<int>& Rows)
{
    EndEditBeforeReshape();
    lowerLevelsUnderGoingNodes(Rows);
    if (TExGridUndoRedo* undo = UndoRedo(); undo && undo->Items().Count() > 0) {
        std::vector<int> tags;
        for (const int r : Rows)
            for (int c = 0; c < TotalColCount(); ++c)
                if (const int tag = HeldUndoTag(c, r))
                    tags.push_back(tag);
        undo->DropStepsOnRowsGone(tags, p->groupedCellNames);
    }
    forEachRun(Rows, [this](int First, int Last) { FreeCellPropertiesInRect(0, First, TotalColCount() - 1, Last); });
}

// A grouped grid keeps a header with its rows and a contracted node opens
// before it goes: such rows go one by one, as the caller's own removal does.
// Records of a grouped grid go as those of any grid.
bool TExStringGrid::rowsGoTogether(const std::vector<int>& Rows)
{
    if (p->groupColumn != -1 && !p->isGrouping &&
        std::ranges::any_of(Rows, [this](int r) { return isGroupingRow(r); }))
        return false;
    if (p->numNodes > 0)
        for (int r : Rows)
            if (const TCellGraphic* g = nodeGraphic(r); g && g->CellBoolean)
                return false;
    return true;
}

void TExStringGrid::forEachRun(const std::vector<int>& Rows, const std::function<void(int, int)>& Run)
{
    for (size_t start = 0; start < Rows.size();) {
        size_t end = start + 1;
        while (end < Rows.size() && Rows[end - 1] + 1 == Rows[end])
            ++end;
        Run(Rows[start], Rows[end - 1]);
        start = end;
    }
}

// A group the records leave empty goes with its header and summary row.
bool TExStringGrid::removeRowsTogether(std::vector<int> Rows, TRemovalNotices Notices)
{
    const int end = footerRowStart();
    std::erase_if(Rows, [end](int r) { return r < 0 || r >= end; });
    if (!rowsGoTogether(Rows))
        return false;
    if (p->groupColumn != -1 && !p->isGrouping)
        addEmptiedGroups(Rows);
    deleteRowsTogether(Rows, Notices);
    return true;
}

void TExStringGrid::deleteRowsTogether(const std::vector<int>& Rows, TRemovalNotices Notices)
{
    if (Rows.empty())
        return;
    freeGoingRows(Rows);
    deleteRowList(Rows, true, Notices);
    recountNodes();
}

// Header, sub-header and summary rows are no records: a removal naming them
// takes the records named and leaves them while their group holds a record
// (a hidden one too), and a group left without records goes with its header
// and summary row (addEmptiedGroups), so that no record ever stands under
// another group's header. One named that holds nothing goes.
// Nothing when a contracted node of the user's own would go (it opens first).
std::optional<std::vector<int>> TExStringGrid::groupedRowsGoing(const std::vector<int>& Rows)
{
    std::vector<int> going;
    for (const int r : Rows) {
        if (isGroupingRow(r) && (IsNode(r) ? headsRows(r) : groupRowHoldsRows(r)))
            continue;
        if (const TCellGraphic* g = nodeGraphic(r); g && g->CellBoolean)
            return std::nullopt;
        going.push_back(r);
    }
    std::ranges::sort(going);
    addEmptiedGroups(going);
    return going;
}

// A header or sub-header whose every row goes (its emptied sub-groups among
// them) would head nothing: it goes too, a header with its summary row, and
// so does the summary row of a header named to go with all its rows. A
// group holding hidden rows keeps them and stays. From the bottom up, so that
// a sub-group emptied counts as going when its group is tried; each block is
// walked once per level.
void TExStringGrid::addEmptiedGroups(std::vector<int>& Going)
{
    const int end = dataRowEnd();
    std::vector<char> goes(static_cast<size_t>(std::max(end, 0)), 0);
    for (const int r : Going)
        if (r >= 0 && r < end)
            goes[static_cast<size_t>(r)] = 1;
    const auto gone = [&goes](int r) { return goes[static_cast<size_t>(r)] != 0; };
    bool added = false;
    for (int r = end - 1; r >= FixedRows(); --r) {
        if (!IsNode(r) || !isGroupingRow(r) || nodeGraphic(r)->CellBoolean)
            continue;
        const bool header = GetNodeLevel(r) == 1;
        if (gone(r) && !header)
            continue;
        const int blockEnd = groupBlockEnd(r);
        const bool summary = header && blockEnd < end && IsSummary(blockEnd);
        if (gone(r) && (!summary || gone(blockEnd)))
            continue;
        bool all = blockEnd > r + 1;
        int shownRecords = 0;
        for (int d = r + 1; d < blockEnd && all; ++d) {
            all = gone(d);
            shownRecords += IsNode(d) || IsSummary(d) ? 0 : 1;
        }
        // the hidden rows in its span are its records too, unless they were
        // hidden before the grouping and stand aside in no group
        const bool hiddenInSpan = groupRealEnd(r, blockEnd) - DisplayToRealRow(r) != blockEnd - r;
        if (!all || (hiddenInSpan && groupMembers(r) > shownRecords))
            continue;
        goes[static_cast<size_t>(r)] = 1;
        added = true;
        if (summary)
            goes[static_cast<size_t>(blockEnd)] = 1;
    }
    if (!added)
        return;
    Going.clear();
    for (int r = 0; r < end; ++r)
        if (gone(r))
            Going.push_back(r);
}

// The keys name the real row; the store holds the shown rows, so hidden rows
// above it must not shift which row is removed or where one is inserted. With
// node rows a row inside a node goes or comes as a child row, keeping the
// spans of its nodes, and a row outside every node as a normal row. A grouped
// grid's rows go as RemoveRows takes them: a record goes, a header or
// summary row stays, and a group left without records goes with its header,
// so that a group holds exactly its records.
void TExStringGrid::DeleteRowFromKey(int ARow)
{
    const int shown = DisplRowIndex(ARow);
    TMarksFollowRecords marks(*this);
    if (p->groupColumn != -1 && !p->isGrouping) {
        RemoveRows(shown, 1);
    } else if (HasNodeRows()) {
        if (GetParentRow(shown) == -1)
            RemoveNormalRow(shown);
        else
            RemoveChildRow(ARow);
    } else if (RowCount() - FixedRows() - p->fixedFooters == 1 && !p->fixedRowAlways) {
        ClearRows(shown, 1);
    } else {
        RemoveRowsCore(shown, 1);
    }
    if (OnAutoDeleteRow)
        OnAutoDeleteRow(this, ARow);
}

// A group header or sub-header holds no record to move down into the block:
// the new row goes before it, as InsertRows puts it, into the group above,
// which opens when contracted, so that the new row shows where it was put.
void TExStringGrid::InsertRowFromKey(int ARow)
{
    TMarksFollowRecords marks(*this);
    if (!HasNodeRows()) {
        InsertRows(DisplRowIndex(ARow), 1, true);
    } else if (GetParentRow(DisplRowIndex(ARow)) == -1 || isGroupingRow(DisplRowIndex(ARow))) {
        if (isGroupingRow(DisplRowIndex(ARow)))
            for (int r = DisplRowIndex(ARow) - 1; r >= FixedRows() && !IsSummary(r); --r)
                if (const TCellGraphic* node = nodeGraphic(r)) {
                    if (node->CellBoolean)
                        ExpandNode(DisplayToRealRow(r));
                    break;
                }
        InsertNormalRow(ARow);
    } else {
        InsertChildRow(ARow);
    }
}
