// The shape of the grid: inserting, removing and swapping rows and columns,
// and removing rows by selection, check state or repeated text. Every row
// move runs over all real columns, so hidden columns travel with their rows.
// What belongs to a row or a column follows it: hidden-row records and cell
// controls by real row, the disjunct row flags, the modified and enabled row
// marks, hidden columns with their saved widths, the cells kept in hidden
// rows' records, and the sorted column. Removal walks from the bottom up so
// that the rows still to be visited keep their indexes.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/cellstore/CellPaintHeld.h"
#include "grid/services/shape/ExGridFootersAside.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/ExGridViewSettings.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/core/text/SysUtils.h"

#include <QtCore/QSet>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

// The width of the last shown column, given back after the count changed.
class TLastColumnWidth {
public:
    explicit TLastColumnWidth(TExStringGrid& grid) : grid_(grid), width_(grid.ColWidths(grid.ColCount() - 1)) {}
    void Restore() { grid_.SetColWidths(grid_.ColCount() - 1, width_); }

private:
    TExStringGrid& grid_;
    int width_;
};

// The contracted headers (display rows before End) whose records a removal
// by selection takes, so that only their groups open: those a selected range
// FirstReal..LastReal covers (their header with a row of the range after
// it) for the selected rows, the others for the unselected ones.
std::vector<int> contractedWhoseRecordsGo(TExStringGrid& grid, int End, int FirstReal, int LastReal, bool Selected)
{
    std::vector<int> rows;
    for (int r = grid.FixedRows(); r < End; ++r)
        if (grid.IsNode(r) && grid.GetNodeState(r)) {
            const int real = grid.DisplayToRealRow(r);
            if ((FirstReal >= 0 && real >= FirstReal && real < LastReal) == Selected)
                rows.push_back(r);
        }
    return rows;
}

}  // namespace

// ---- rows -----------------------------------------------------------------------------------

// The new row is the last data row: above the rows a footer owns, when there
// are any.
void TExStringGrid::AddRow()
{
    TStructureChange change(*this);
    const int at = dataRowEnd();
    InsertRows(at, 1, true);
    ClearRows(at, 1);
}

// The count is clipped at the last data row. The controls of the removed rows are
// dropped with them, those below move up; the current row stays where it was,
// or goes to the last row before the fixed footers when it went.
void TExStringGrid::RemoveRows(int RowIndex, int RCount)
{
    if (removeKeepingGroups(RowIndex, RCount) ||
        removeAfterExpanding(RowIndex, RCount, &TExStringGrid::RemoveRows))
        return;
    // the rows above and below the removed ones come to stand together
    TStructureChange change(*this, {RowIndex});
    if (!cutAtFooter(RowIndex, RCount))
        return;
    std::vector<int> rows;
    for (int i = 0; i < RCount; ++i)
        rows.push_back(RowIndex + i);
    // a group left without records goes with its header and summary row, as
    // the bulk removals take it
    if (p->groupColumn != -1 && !p->isGrouping) {
        const size_t named = rows.size();
        addEmptiedGroups(rows);
        if (rows.size() != named) {
            deleteRowsTogether(rows, TRemovalNotices::Ranges);
            return;
        }
    }
    removeShownRows(rows);
}

// Each step follows the ascending rows as a whole, so that the grid ends as
// it would after removing them range by range from the bottom up (the rows
// above a removed range keep their indexes), at the cost of one pass.
void TExStringGrid::removeShownRows(const std::vector<int>& Rows, TRemovalNotices Notices)
{
    TStructureChange change(*this);
    const std::vector<int> reals = realRowsOf(Rows);
    lowerControlsAfterRemoval(reals);
    freeGoingRows(Rows);
    TLastColumnWidth lastWidth(*this);
    const bool entered = p->entered;
    p->entered = false;
    QueryCanSelectCell(Col(), Row());
    const int removed = static_cast<int>(Rows.size());
    const int topRow = TopRow();
    const int row = Row();
    {
        TUpdateBatch batch(*this);
        TFootersAside footers(*p->floatingFooter, p->fixedFooters);
        lowerRecordsAfterRemoval(reals);
        if (p->showModified->Enabled())
            p->modifiedRows->DeleteIndexes(Rows);
        if (p->useEnabledRows)
            p->disabledRows->DeleteIndexes(Rows);
        deleteRowSelectFlags(Rows, reals);
        const int oldCount = RowCount();
        int kept = Rows.front();
        size_t next = 0;
        for (int i = Rows.front(); i < oldCount; ++i) {
            if (next < Rows.size() && Rows[next] == i)
                ++next;
            else
                copyStoredRow(i, kept++, true);
        }
        for (int i = kept; i < oldCount; ++i)
            emptyStoredRow(i);
        setRowCountInPlace(oldCount - removed);
        if (Row() >= RowCount() && FixedRows() < RowCount())
            SetRow(RowCount() - 1);
        p->maxRowCount -= removed;
        lastWidth.Restore();
    }
    // the footer rows are back: the current cell stays on its row while
    // that still holds a record
    if (isRecordRow(row)) {
        if (!p->mouseActions->DisjunctRowSelect())
            SetRow(row);
        SetTopRow(std::min(topRow, RowCount() - 1));
    } else {
        placeCurrentOnRecord(row);
    }
    p->selectionHidden = false;
    p->entered = entered;
    recountNodes();
    noticeRemovedRows(Rows, Notices);
    keepViewFilled();
    if (p->controlList->Count() > 0)
        CellControlsUpdate(false);
    repaintSearchPanel();
}

// With a contracted node among the rows, its rows are shown first and then
// the rows named go, found by their real rows; true when it was so. The rows
// go together where they may, else range by range from the bottom.
bool TExStringGrid::removeAfterExpanding(int RowIndex, int RCount, void (TExStringGrid::*Remove)(int, int))
{
    if (!cutAtFooter(RowIndex, RCount))
        return false;
    const std::vector<int> reals = realRowsOf(RowIndex, RCount);
    if (!expandNodesIn(RowIndex, RCount))
        return false;
    TUpdateBatch batch(*this);
    std::vector<int> rows;
    for (const int real : reals)
        rows.push_back(RealToDisplayRow(real));
    // the header rows named stay, the records named go: one pass, not one
    // per header
    if (p->groupColumn != -1 && !p->isGrouping)
        if (const std::optional<std::vector<int>> going = groupedRowsGoing(rows)) {
            deleteRowsTogether(*going, TRemovalNotices::Ranges);
            return true;
        }
    if (Remove == &TExStringGrid::RemoveRowsCore ? removeRowsTogether(rows, TRemovalNotices::Ranges)
                                                 : rowsGoTogether(rows) && (removeShownRows(rows), true))
        return true;
    const std::vector<std::pair<int, int>> runs = shownRunsOf(reals);
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        (this->*Remove)(it->first, it->second);
    return true;
}

// Header, sub-header and summary rows of a grouped grid are no records: a
// range naming one of them removes the records among its rows and keeps
// them, and a group left without records goes with its header and summary
// row, all in one pass (groupedRowsGoing). A contracted group the range
// covers (its header named with a row after it) holds records of the range:
// it opens, its records go with the others, and it contracts again when its
// header stays; a contracted header named last covers none of its rows.
// True when the range held such a row; a range holding a contracted node of
// the user's own is left to removeAfterExpanding, which opens it first.
bool TExStringGrid::removeKeepingGroups(int RowIndex, int RCount)
{
    if (p->groupColumn == -1 || p->isGrouping || !cutAtFooter(RowIndex, RCount))
        return false;
    std::vector<int> named(static_cast<size_t>(RCount));
    std::iota(named.begin(), named.end(), RowIndex);
    if (std::ranges::none_of(named, [this](int r) { return isGroupingRow(r); }) || !groupedRowsGoing(named))
        return false;
    const std::vector<int> covering(named.begin(), named.end() - 1);
    // marks stay on their records while the covered groups open and close
    std::optional<TMarksFollowRecords> marks;
    if (std::ranges::any_of(covering, [this](int r) { return GetNodeState(r); }))
        marks.emplace(*this);
    TUpdateBatch batch(*this);
    const int firstReal = DisplayToRealRow(named.front());
    const int lastReal = DisplayToRealRow(named.back());
    const std::vector<const TCellGraphic*> opened = openContracted(covering);
    if (!opened.empty()) {
        const int first = RealToDisplayRow(firstReal);
        named.resize(static_cast<size_t>(RealToDisplayRow(lastReal) - first + 1));
        std::iota(named.begin(), named.end(), first);
    }
    if (const std::optional<std::vector<int>> going = groupedRowsGoing(named))
        deleteRowsTogether(*going, TRemovalNotices::Ranges);
    contractAgain(opened);
    return true;
}

// A header goes with its group's summary row when no row (a hidden one) is
// left between them; a sub-header alone, since the summary row under it
// closes its group, not its sub-group.
void TExStringGrid::removeEmptyGroupRow(int ARow)
{
    // the rows above and below the header come to stand together
    TStructureChange change(*this, {ARow});
    const bool header = IsNode(ARow) && GetNodeLevel(ARow) == 1;
    std::vector<int> rows{ARow};
    if (header && ARow + 1 < RowCount() && IsSummary(ARow + 1) && !groupRowHoldsRows(ARow + 1))
        rows.push_back(ARow + 1);
    deleteRowsTogether(rows, TRemovalNotices::Ranges);
}

// Shows the last rows once rows went near the end, so no blank space is left
// under them.
void TExStringGrid::keepViewFilled()
{
    const int visible = VisibleRowCount();
    const int top = RowCount() + FixedRows() - visible - 2;
    if (TopRow() >= top && RowCount() - visible - 1 > 0)
        SetTopRow(top);
}

void TExStringGrid::removeRowsTextOnly(int RowIndex, int RCount, const std::vector<int>& RemovedReals)
{
    TLastColumnWidth lastWidth(*this);
    const int row = Row();
    const bool onRecord = isRecordRow(row);
    const int topRow = TopRow();
    {
        TUpdateBatch batch(*this);
        const int oldCount = RowCount();
        // the footer row stays in the last row: the row count hands it over
        // whole
        const int end = floatingFooterLastRow() && RowIndex + RCount < oldCount ? oldCount - 1 : oldCount;
        for (int i = RowIndex; i + RCount < end; ++i)
            copyStoredRow(i + RCount, i, false);
        // the rows left past the end must not hold the moved objects twice
        for (int i = std::max(RowIndex, end - RCount); i < end; ++i)
            emptyStoredRow(i);
        deleteRowSelectFlags(RowIndex, RCount, RemovedReals);
        setRowCountInPlace(oldCount - RCount);
        p->maxRowCount -= RCount;
        lastWidth.Restore();
        if (row < RowCount() && (!onRecord || isRecordRow(row))) {
            SetRow(row);
            SetTopRow(std::min(topRow, RowCount() - 1));
        } else if (FixedRows() < RowCount()) {
            placeCurrentOnRecord(row < RowCount() ? row : FixedRows());
            SetTopRow(FixedRows());
        }
    }
    FireCellsChanged(TRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

// The removed rows' cell properties are freed here: the light move only
// writes over their slots, and nothing else holds them. A grouped grid's
// rows go as RemoveRows takes them: its header and summary rows are no texts
// to move over records.
void TExStringGrid::RemoveRowsEx(int RowIndex, int RCount)
{
    if (p->groupColumn != -1 && !p->isGrouping) {
        RemoveRows(RowIndex, RCount);
        return;
    }
    TStructureChange change(*this);
    if (!cutAtFooter(RowIndex, RCount))
        return;
    const std::vector<int> reals = realRowsOf(RowIndex, RCount);
    std::vector<int> going(static_cast<size_t>(RCount));
    std::iota(going.begin(), going.end(), RowIndex);
    freeGoingRows(going);
    removeRowsTextOnly(RowIndex, RCount, reals);
    lowerRecordsAfterRemoval(reals);
    recountNodes();
}

std::vector<int> TExStringGrid::rowsBySelection(bool Selected)
{
    std::vector<int> rows;
    for (int r = dataRowEnd() - 1; r >= titleRows(); --r)
        if (rowIsSelected(r) == Selected)
            rows.push_back(r);
    return rows;
}

void TExStringGrid::removeRowsBySelection(bool Selected)
{
    if (p->groupColumn != -1 && !p->isGrouping) {
        removeGroupedBySelection(Selected);
        return;
    }
    std::vector<int> rows = rowsBySelection(Selected);
    std::ranges::reverse(rows);
    removeEachCoreFromBottom(rows);
}

// Header and summary rows are no records to keep or drop. A selected range
// names its rows as RemoveRows does: a contracted header with a selected row
// after it covers its group's records; marked rows name themselves only, so
// a marked contracted header covers none. The unselected records are exactly
// those the removal of the selected ones would keep, the records contracted
// groups hide among them; rows the user hid take no part.
void TExStringGrid::removeGroupedBySelection(bool Selected)
{
    const int end = footerRowStart();
    std::unordered_set<int> marked;
    int firstReal = -1;
    int lastReal = -1;
    if (p->mouseActions->DisjunctRowSelect()) {
        for (int r = titleRows(); r < end; ++r)
            if (rowIsSelected(r))
                marked.insert(DisplayToRealRow(r));
    } else if (const TGridRect sel = Selection(); std::min(sel.Top, sel.Bottom) < end) {
        firstReal = DisplayToRealRow(std::max(std::min(sel.Top, sel.Bottom), titleRows()));
        lastReal = DisplayToRealRow(std::min(std::max(sel.Top, sel.Bottom), end - 1));
    }
    const auto selected = [&](int real) {
        return marked.contains(real) || (real >= firstReal && real <= lastReal && firstReal >= 0);
    };
    // the marks are set again once the view's update has ended too
    TMarksFollowRecords marks(*this);
    TUpdateBatch batch(*this);
    const std::vector<const TCellGraphic*> opened =
        openContracted(contractedWhoseRecordsGo(*this, end, firstReal, lastReal, Selected));
    std::vector<int> rows;
    for (int r = titleRows(); r < dataRowEnd(); ++r)
        if (!isGroupingRow(r) && selected(DisplayToRealRow(r)) == Selected)
            rows.push_back(r);
    if (!rows.empty()) {
        addEmptiedGroups(rows);
        deleteRowsTogether(rows, TRemovalNotices::RowsFromBottom);
    }
    contractAgain(opened);
}

void TExStringGrid::removeEachCoreFromBottom(const std::vector<int>& Rows)
{
    if (removeRowsTogether(Rows, TRemovalNotices::RowsFromBottom))
        return;
    if (p->groupColumn != -1 && !p->isGrouping && !Rows.empty() && Rows.back() < footerRowStart())
        if (const std::optional<std::vector<int>> going = groupedRowsGoing(Rows)) {
            deleteRowsTogether(*going, TRemovalNotices::RowsFromBottom);
            return;
        }
    if (removeOpeningNodes(Rows))
        return;
    for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
        RemoveRowsCore(*it, 1);
}

// Each contracted node among the rows would open as its own row went, its
// rows staying shown below the rows still to go: they open together first,
// and the rows named go by their real rows in one pass. The current row ends
// where the walk from the bottom leaves it: in place, unless the rows ran out
// under it on the way.
bool TExStringGrid::removeOpeningNodes(const std::vector<int>& Rows)
{
    if (p->groupColumn != -1 || p->numNodes <= 0)
        return false;
    const int end = footerRowStart();
    std::vector<int> reals;
    std::vector<int> contracted;
    std::vector<int> tags;
    for (const int r : Rows) {
        if (r < 0 || r >= end)
            continue;
        reals.push_back(DisplayToRealRow(r));
        const TCellGraphic* g = nodeGraphic(r);
        tags.push_back(g && g->CellBoolean ? g->CellRowsTag : 0);
        if (g && g->CellBoolean)
            contracted.push_back(reals.back());
    }
    if (contracted.empty())
        return false;
    // the footer is summed once, when the rows are gone, not also when the
    // nodes have opened
    TFooterCalcHeld footerHeld(*this);
    std::unordered_map<int, int> tagged;
    for (const auto& item : p->gridItems)
        if (item->NodeTag() != 0)
            ++tagged[item->NodeTag()];
    // the selection's two corners, each pulled up as the rows run out
    const TGridRect sel = Selection();
    TGridRect corners{Col() == sel.Left ? sel.Right : sel.Left, Row() == sel.Top ? sel.Bottom : sel.Top, Col(), Row()};
    int count = RowCount();
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        count += *tag != 0 ? tagged[*tag] : 0;
        if (--count > FixedRows()) {
            corners.Top = std::min(corners.Top, count - 1);
            corners.Bottom = std::min(corners.Bottom, count - 1);
        }
    }
    TUpdateBatch batch(*this);
    expandNodesTogether(contracted);
    std::vector<int> rows;
    rows.reserve(reals.size());
    for (const int real : reals)
        rows.push_back(RealToDisplayRow(real));
    if (!removeRowsTogether(rows, TRemovalNotices::RowsFromBottom))
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            RemoveRowsCore(*it, 1);
    if (corners.Bottom != Row() && corners.Bottom >= FixedRows() && corners.Bottom < RowCount())
        SetSelection(corners);
    return true;
}

// Contracted nodes among the rows open together first, and the rows then
// go by their real rows in one pass, as each row's removal from the bottom
// up would leave the grid.
void TExStringGrid::removeEachFromBottom(const std::vector<int>& Rows)
{
    if (Rows.empty())
        return;
    if (rowsGoTogether(Rows)) {
        removeShownRows(Rows, TRemovalNotices::RowsFromBottom);
        return;
    }
    if (p->groupColumn == -1) {
        const std::vector<int> reals = realRowsOf(Rows);
        std::vector<int> contracted;
        for (size_t i = 0; i < Rows.size(); ++i)
            if (const TCellGraphic* g = nodeGraphic(Rows[i]); g && g->CellBoolean)
                contracted.push_back(reals[i]);
        {
            // the rows shown push the rows below down: their marks go along
            TMarksFollowRecords marks(*this);
            expandNodesTogether(contracted);
        }
        std::vector<int> rows;
        rows.reserve(reals.size());
        for (const int real : reals)
            rows.push_back(RealToDisplayRow(real));
        if (rowsGoTogether(rows)) {
            removeShownRows(rows, TRemovalNotices::RowsFromBottom);
            return;
        }
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            RemoveRows(*it, 1);
        return;
    }
    for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
        RemoveRows(*it, 1);
}

void TExStringGrid::RemoveSelectedRows()
{
    TUpdateBatch batch(*this);
    removeRowsBySelection(true);
    if (p->mouseActions->DisjunctRowSelect())
        ClearRowSelect();
}

void TExStringGrid::RemoveUnSelectedRows()
{
    TUpdateBatch batch(*this);
    removeRowsBySelection(false);
    if (p->mouseActions->RowSelectPersistent())
        SelectRows(titleRows(), RowCount() - titleRows());
    else
        ClearRowSelect();
}

// Only rows with a check box in the column count; a row without one is
// neither checked nor unchecked. In a grouped grid the header and summary
// rows are no records: their boxes are not looked at, and a group left
// without rows goes with its header and summary row. The rows a contracted
// node hides are looked at as shown ones: the nodes open for the removal
// and those still standing contract again.
void TExStringGrid::RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked)
{
    // the marks are set again once the view's update has ended too
    TMarksFollowRecords marks(*this);
    TUpdateBatch batch(*this);
    const std::vector<const TCellGraphic*> opened = openContracted();
    removeShownCheckedRows(CheckBoxColumn, RemoveChecked);
    contractAgain(opened);
}

void TExStringGrid::removeShownCheckedRows(int CheckBoxColumn, bool RemoveChecked)
{
    const bool grouped = p->groupColumn != -1 && !p->isGrouping;
    std::vector<int> rows;
    for (int r = titleRows(); r < dataRowEnd(); ++r) {
        bool state = false;
        if (!(grouped && isGroupingRow(r)) && shownCheckBoxState(CheckBoxColumn, r, state) && state == RemoveChecked)
            rows.push_back(r);
    }
    if (grouped && !rows.empty()) {
        addEmptiedGroups(rows);
        deleteRowsTogether(rows, TRemovalNotices::RowsFromBottom);
        return;
    }
    removeEachFromBottom(rows);
}

// Texts are compared exactly with DoCase, else in upper case; highlighting
// is a view, so the cells' own texts are compared. A row goes when a row
// above it holds its text; the footer row is no data row and stays. In a
// grouped grid the header and summary rows are no records: they are neither
// compared nor removed, and a group left without rows goes with its header
// and summary row. The rows a contracted node hides are compared and taken
// as shown ones: the nodes open for the removal and those still standing
// contract again. Rows hidden otherwise (by hand, by a filter) stay out.
void TExStringGrid::RemoveDuplicates(int ACol, bool DoCase)
{
    // the marks are set again once the view's update has ended too
    TMarksFollowRecords marks(*this);
    TUpdateBatch batch(*this);
    const std::vector<const TCellGraphic*> opened = openContracted();
    removeShownDuplicates(RealColIndex(ACol), DoCase);
    contractAgain(opened);
}

void TExStringGrid::removeShownDuplicates(int col, bool DoCase)
{
    const bool grouped = p->groupColumn != -1 && !p->isGrouping;
    // the sub-grouped column shows its records' cells empty: each record's
    // value there is that of its sub-header (or the one it kept when its
    // sub-header went); a record whose header went before the sub-grouping
    // stands in no sub-group and shows its own value, as the footer counts it
    const bool subGrouped = grouped && p->subGroupKey != -1 && col == p->subGroupColumn;
    std::optional<QString> subValue;
    TSubGroupRuns runs;
    QSet<QString> seen;
    std::vector<int> repeated;
    for (int r = titleRows(); r < dataRowEnd(); ++r) {
        if (grouped && isGroupingRow(r)) {
            if (subGrouped) {
                subValue = subGroupValueOf(r, r, false);
                runs.leaves(std::nullopt, subValue.has_value());
            }
            continue;
        }
        if (subGrouped && runs.leaves(keptGroupValue(r, 0), false))
            subValue.reset();
        QString own = textWithoutTags(Cells(col, r));
        if (subGrouped) {
            if (const std::optional<QString> kept = keptGroupValue(r, 1))
                own = *kept;
            else if (subValue)
                own = textWithoutTags(*subValue);
        }
        // one text in either Unicode form of an accented letter; without
        // case the user's locale pairs the letters, as the filter does
        const QString text = platform::ComposedText(DoCase ? own : AnsiUpperCase(own));
        if (seen.contains(text))
            repeated.push_back(r);
        else
            seen.insert(text);
    }
    if (repeated.empty())
        return;
    if (grouped) {
        addEmptiedGroups(repeated);
        deleteRowsTogether(repeated, TRemovalNotices::RowsFromTop);
        return;
    }
    if (removeRowsTogether(repeated, TRemovalNotices::RowsFromTop))
        return;
    removeEachCoreFromBottom(repeated);
}

// The spare line is a copy kept aside: no object is freed, each one ends in
// exactly one cell. A header or summary row of a grouped grid stays. Among
// the user's nodes each row takes the other's place in them (the depths stay
// with the places), and a node row trades places with its block. The
// handler of row moves (and a synchronised grid) hears of a swap as two
// moves it can follow: the later row moved before the earlier one, then the
// earlier one moved to where the later one was.
void TExStringGrid::SwapRows(int ARow1, int ARow2)
{
    TStructureChange change(*this, {ARow1, ARow2});
    if (ARow1 == ARow2 || ARow1 < 0 || ARow2 < 0 || ARow1 >= RowCount() || ARow2 >= RowCount() ||
        movesGroupingRows(ARow1, 1) || movesGroupingRows(ARow2, 1) || !rowsShareRole(ARow1, ARow2))
        return;
    const bool nodes = std::min(ARow1, ARow2) >= FixedRows() && std::max(ARow1, ARow2) < dataRowEnd() &&
                       nodesFollowRows();
    if (nodes && (nodeGraphic(ARow1) || nodeGraphic(ARow2))) {
        swapNodeUnits(ARow1, ARow2);
        return;
    }
    const auto depth = [this](int r) { return HasCellProperties(0, r) ? CellProperties(0, r)->NodeLevel() : 0; };
    const int depth1 = depth(ARow1);
    const int depth2 = depth(ARow2);
    TUpdateBatch batch(*this);
    std::vector<std::pair<QString, TObject*>> spare;
    for (int c = 0; c < TotalColCount(); ++c)
        spare.emplace_back(GridCells(c, ARow1), GridObjects(c, ARow1));
    copyStoredRow(ARow2, ARow1, false);
    for (int c = 0; c < TotalColCount(); ++c) {
        SetGridCells(c, ARow2, spare[static_cast<size_t>(c)].first);
        SetGridObjects(c, ARow2, spare[static_cast<size_t>(c)].second);
    }
    const int height1 = RowHeights(ARow1);
    SetRowHeights(ARow1, RowHeights(ARow2));
    SetRowHeights(ARow2, height1);
    if (nodes) {
        setRowDepth(ARow1, depth1);
        setRowDepth(ARow2, depth2);
    }
    if (p->controlList->Count() > 0) {
        const int real1 = RealRowIndex(ARow1);
        const int real2 = RealRowIndex(ARow2);
        for (int i = 0; i < p->controlList->Count(); ++i) {
            TControlItem* control = p->controlList->Control(i);
            if (control->Y == real1)
                control->Y = real2;
            else if (control->Y == real2)
                control->Y = real1;
        }
        CellControlsUpdate(false);
    }
    const int first = std::min(ARow1, ARow2);
    const int second = std::max(ARow1, ARow2);
    tellRowsSwapped(first, first + 1, second, second + 1);
}

// ---- columns --------------------------------------------------------------------------------

void TExStringGrid::copyStoredCol(int FromCol, int ToCol)
{
    const TCellPaintHeld held(*this);
    for (int r = 0; r < RowCount(); ++r) {
        SetGridCells(ToCol, r, GridCells(FromCol, r));
        SetGridObjects(ToCol, r, GridObjects(FromCol, r));
    }
}

void TExStringGrid::AddColumn() { InsertCols(ColCount(), 1); }

// The new columns are shown, at the default width, and empty; the columns
// after them keep their hidden state, saved width and the cells their hidden
// rows hold.
void TExStringGrid::InsertCols(int ColIndex, int CCount)
{
    TStructureChange change(*this);
    if (ColIndex < 0 || CCount <= 0)
        return;
    TRowMarksKept marks(*this);
    const int oldTotal = TotalColCount();
    ColIndex = std::min(ColIndex, oldTotal);
    p->loadedSheet.ColumnsInserted(ColIndex, CCount, ColIndex < oldTotal);
    dropColumnOrder();
    std::vector<int> widths;
    for (int d = 0; d < ColCount(); ++d)
        widths.push_back(ColWidths(d));
    const int display = RealToDisplayCol(ColIndex);
    widths.insert(widths.begin() + std::min(display, static_cast<int>(widths.size())), static_cast<size_t>(CCount),
                  DefaultColWidth());
    p->hiddenCols.Insert(ColIndex, CCount);
    SetColCount(ColCount() + CCount);
    for (int i = oldTotal + CCount - 1; i >= ColIndex + CCount; --i)
        copyStoredCol(i - CCount, i);
    for (int c = ColIndex; c < ColIndex + CCount; ++c)
        ResetColumnCells(c);
    for (int d = 0; d < ColCount(); ++d)
        SetColWidths(d, widths[static_cast<size_t>(d)]);
    for (auto& item : p->gridItems) {
        TStringList* items = item->Items();
        for (int i = 0; i < CCount && ColIndex <= items->Count(); ++i)
            items->Insert(ColIndex, QString());
    }
    for (int i = 0; i < p->controlList->Count(); ++i)
        if (TControlItem* control = p->controlList->Control(i); control->X >= ColIndex)
            control->X += CCount;
    const auto inserted = [&](int c) { return c >= ColIndex ? c + CCount : c; };
    p->filter->FollowColumns(inserted);
    followSubGroupColumn(inserted);
    followColumnMarks(inserted);
}

// Row marks, the values kept for records whose header went and the records
// of a loaded sheet name their rows by a cell (the first): a named cell in a column that goes hands its
// name to the cell of its row that stays, shown or hidden. The staying cell
// names the row by its own identity: the going one may still stand for its
// cell in the undo history, which must then find no cell.
void TExStringGrid::passNamesOff(int First, int Count)
{
    const int stays = First > 0 ? 0 : First + Count;
    std::unordered_set<int> held;
    if (p->marksHeld)
        held.insert(p->markTags.begin(), p->markTags.end());
    for (const auto& values : p->keptGroupValues)
        for (const auto& [tag, value] : values)
            held.insert(tag);
    for (const auto& [name, tag] : p->groupedCellNames)
        held.insert(name);
    for (const auto& [tag, sheetRow] : p->loadedSheet.RecordRows)
        held.insert(tag);
    if (held.empty() || stays >= TotalColCount())
        return;
    std::unordered_map<int, int> renamed;
    const auto pass = [&](const auto& tagAt, const auto& staying) {
        for (int c = First; c < First + Count; ++c)
            if (const int going = tagAt(c); going != 0 && held.contains(going))
                if (TCellProperties* props = staying())
                    renamed[going] = GiveUndoTag(*props);
    };
    for (int r = 0; r < RowCount(); ++r)
        pass([&](int col) { return HeldUndoTag(col, r); }, [&] { return CellProperties(stays, r); });
    for (auto& item : p->gridItems) {
        TStringList* items = item->Items();
        if (stays >= items->Count())
            continue;
        const auto tagAt = [items](int col) {
            const auto* props = col < items->Count() ? dynamic_cast<const TCellProperties*>(items->Objects(col)) : nullptr;
            return props ? props->UndoTag() : 0;
        };
        // a hidden row's cell without properties gets them here
        const auto staying = [&]() -> TCellProperties* {
            if (auto* props = dynamic_cast<TCellProperties*>(items->Objects(stays)))
                return props;
            if (items->Objects(stays))
                return nullptr;
            auto* props = new TCellProperties(this, stays, item->Idx());
            items->SetObjects(stays, props);
            return props;
        };
        pass(tagAt, staying);
    }
    const auto rename = [&renamed](int tag) {
        const auto to = renamed.find(tag);
        return to != renamed.end() ? to->second : tag;
    };
    for (int& tag : p->markTags)
        tag = rename(tag);
    for (auto& [name, tag] : p->groupedCellNames)
        name = rename(name);
    std::unordered_map<int, int> records;
    for (const auto& [tag, sheetRow] : p->loadedSheet.RecordRows)
        records.emplace(rename(tag), sheetRow);
    p->loadedSheet.RecordRows = std::move(records);
    for (auto& values : p->keptGroupValues) {
        std::map<int, QString> named;
        for (const auto& [tag, value] : values)
            named.emplace(rename(tag), value);
        values = std::move(named);
    }
}

// The count is clipped at the last real column. A removed hidden column
// leaves the hidden count, a removed shown one the shown count.
void TExStringGrid::RemoveCols(int ColIndex, int CCount)
{
    TStructureChange change(*this);
    const int total = TotalColCount();
    if (ColIndex < 0 || ColIndex >= total || CCount <= 0)
        return;
    CCount = std::min(CCount, total - ColIndex);
    p->loadedSheet.ColumnsRemoved(ColIndex, CCount);
    {
        TRowMarksKept marks(*this, true);
        dropColumnOrder();
        if (TExGridUndoRedo* undo = UndoRedo())
            undo->ColumnsGoing(ColIndex, CCount);
        passNamesOff(ColIndex, CCount);
        FreeCellPropertiesInRect(ColIndex, 0, ColIndex + CCount - 1, RowCount() - 1);
        std::vector<int> widths;
        for (int d = 0; d < ColCount(); ++d)
            widths.push_back(ColWidths(d));
        int shownRemoved = 0;
        for (int c = ColIndex + CCount - 1; c >= ColIndex; --c) {
            if (IsHiddenColumn(c))
                continue;
            const int d = RealToDisplayCol(c);
            if (d < static_cast<int>(widths.size()))
                widths.erase(widths.begin() + d);
            ++shownRemoved;
        }
        for (int i = ColIndex; i < total; ++i) {
            if (i + CCount < total)
                copyStoredCol(i + CCount, i);
            else
                ResetColumnCells(i);
        }
        p->hiddenCols.Remove(ColIndex, CCount);
        SetColCount(ColCount() - shownRemoved);
        for (int d = 0; d < ColCount() && d < static_cast<int>(widths.size()); ++d)
            SetColWidths(d, widths[static_cast<size_t>(d)]);
        for (auto& item : p->gridItems) {
            for (int i = 0; i < CCount && ColIndex < item->Items()->Count(); ++i) {
                delete item->TakeObject(ColIndex);
                item->Items()->Delete(ColIndex);
            }
        }
        TControlList& controls = *p->controlList;
        for (int i = controls.Count() - 1; i >= 0; --i) {
            TControlItem* control = controls.Control(i);
            if (control->X >= ColIndex + CCount) {
                control->X -= CCount;
            } else if (control->X >= ColIndex) {
                if (control->Control)
                    control->Control->hide();
                controls.RemoveControl(i);
            }
        }
        const auto removed = [&](int c) {
            if (c < ColIndex)
                return c;
            return c < ColIndex + CCount ? -1 : c - CCount;
        };
        p->filter->FollowColumns(removed);
        followSubGroupColumn(removed);
        followColumnMarks(removed);
    }
    // the edits of the cells that went can no longer be undone; the others
    // can. While grouped the grouped column stands outside the grid and comes
    // back with its edits: the history is looked at when it is back.
    if (TExGridUndoRedo* undo = UndoRedo(); undo && p->groupColumn == -1 && !p->isGrouping)
        undo->DropUnplayableSteps();
    FireCellsChanged(TRect{ColIndex, 0, ColIndex + CCount, RowCount() - 1});
}

// Each removed column takes its mark along (RemoveCols).
void TExStringGrid::removeColsBySelection(bool Selected)
{
    const TGridRect sel = Selection();
    const int left = std::min(sel.Left, sel.Right);
    const int right = std::max(sel.Left, sel.Right);
    const bool disjunct = p->mouseActions->DisjunctColSelect();
    for (int c = ColCount() - 1; c >= FixedCols(); --c) {
        const bool selected = disjunct ? colFlagSet(c) : c >= left && c <= right;
        if (selected != Selected)
            continue;
        RemoveCols(RealColIndex(c), 1);
    }
}

void TExStringGrid::RemoveSelectedCols() { removeColsBySelection(true); }

void TExStringGrid::RemoveUnSelectedCols()
{
    removeColsBySelection(false);
    ClearColSelect();
}

void TExStringGrid::SwapColumns(int ACol1, int ACol2)
{
    TStructureChange change(*this);
    const int total = TotalColCount();
    if (ACol1 == ACol2 || ACol1 < 0 || ACol2 < 0 || ACol1 >= total || ACol2 >= total)
        return;
    p->loadedSheet.ColumnsSwapped(ACol1, ACol2);
    TUpdateBatch batch(*this);
    TRowMarksKept marks(*this);
    std::vector<std::pair<QString, TObject*>> spare;
    for (int r = 0; r < RowCount(); ++r)
        spare.emplace_back(GridCells(ACol1, r), GridObjects(ACol1, r));
    copyStoredCol(ACol2, ACol1);
    for (int r = 0; r < RowCount(); ++r) {
        SetGridCells(ACol2, r, spare[static_cast<size_t>(r)].first);
        SetGridObjects(ACol2, r, spare[static_cast<size_t>(r)].second);
    }
    for (auto& item : p->gridItems) {
        TStringList* items = item->Items();
        if (std::max(ACol1, ACol2) < items->Count())
            items->Exchange(ACol1, ACol2);
    }
    swapColumnOrder(ACol1, ACol2);
    // the hidden marks go with their columns, and each width with its column
    const int width1 = AllColWidths(ACol1);
    const int width2 = AllColWidths(ACol2);
    p->hiddenCols.Exchange(ACol1, ACol2);
    SetAllColWidths(ACol1, width2);
    SetAllColWidths(ACol2, width1);
    TSortSettings& sort = *p->sortSettings;
    if (sort.Column() == ACol1)
        sort.SetColumn(ACol2);
    else if (sort.Column() == ACol2)
        sort.SetColumn(ACol1);
    const auto swapped = [&](int c) { return c == ACol1 ? ACol2 : c == ACol2 ? ACol1 : c; };
    p->filter->FollowColumns(swapped);
    followSubGroupColumn(swapped);
    followColumnMarks(swapped);
    if (p->controlList->Count() == 0)
        return;
    for (int i = 0; i < p->controlList->Count(); ++i) {
        TControlItem* control = p->controlList->Control(i);
        if (control->X == ACol1)
            control->X = ACol2;
        else if (control->X == ACol2)
            control->X = ACol1;
    }
    CellControlsUpdate(false);
}
