// Columns and rows moved by the program, and the record of the columns' first
// order through which positions and first indexes are translated and the
// first order is restored. Embedded controls follow their moved column or row;
// MoveRows does nothing for a count below 1, a range outside the grid or a
// place that leaves the rows where they stand.

#include "grid/engine/ExGridPrivate.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Where an embedded control's column (row), or any other line, goes when the
// line From moves to To and the lines between close up.
int FollowMovedLine(int line, int From, int To)
{
    if (line == From)
        return To;
    if (To < From && line >= To && line < From)
        return line + 1;
    if (To > From && line > From && line <= To)
        return line - 1;
    return line;
}

} // namespace

// Hidden columns have their positions too: the moves that follow are by real
// columns.
void TExStringGrid::SetColumnOrder()
{
    TIntList& order = *p->columnOrder;
    order.Clear();
    for (int c = 0; c < TotalColCount(); ++c)
        order.Add(c);
}

// Like a move, a swap records the first order before its first change.
void TExStringGrid::swapColumnOrder(int ACol1, int ACol2)
{
    TIntList& order = *p->columnOrder;
    if (order.Count() == 0)
        SetColumnOrder();
    if (std::max(ACol1, ACol2) >= order.Count() || std::min(ACol1, ACol2) < 0)
        return;
    const int first = order.GetInteger(ACol1);
    order.SetInteger(ACol1, order.GetInteger(ACol2));
    order.SetInteger(ACol2, first);
}

void TExStringGrid::dropColumnOrder()
{
    if (p->groupColumn == -1)
        p->columnOrder->Clear();
}

void TExStringGrid::followColumnOrder(int FromIndex, int ToIndex)
{
    TIntList& order = *p->columnOrder;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= order.Count() || ToIndex >= order.Count())
        return;
    const int entry = order.GetInteger(FromIndex);
    order.Delete(FromIndex);
    order.Insert(ToIndex, entry);
}

void TExStringGrid::followEmbeddedControls(bool Columns, int FromIndex, int ToIndex)
{
    TControlList& controls = *p->controlList;
    for (int i = 0; i < controls.Count(); ++i) {
        TControlItem* item = controls.Control(i);
        int& line = Columns ? item->X : item->Y;
        line = FollowMovedLine(line, FromIndex, ToIndex);
    }
    if (controls.Count() > 0)
        CellControlsUpdate(false);
}

void TExStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    TStructureChange change(*this);
    if (p->columnOrder->Count() == 0)
        SetColumnOrder();
    TBaseGrid::MoveColumn(FromIndex, ToIndex);
    followEmbeddedControls(true, FromIndex, ToIndex);
}

// A header or summary row of a grouped grid moves with its group or not at
// all, as a drag carrying one is refused. A record leaves its group and joins
// the group of its new place, as a dropped record does: the spans follow, and
// a contracted group it joins opens, so that it shows. A place before the
// first header or after a group's summary row lies in no group: such a move
// is refused. The user's nodes follow the same rule, a node row taking its
// block along.
void TExStringGrid::MoveRow(int FromIndex, int ToIndex)
{
    TStructureChange change(*this, {FromIndex, ToIndex});
    p->movedRowAt = FromIndex;
    if (movesGroupingRows(FromIndex, 1) || !rowsShareRole(FromIndex, ToIndex))
        return;
    const bool nodes = FromIndex != ToIndex && std::min(FromIndex, ToIndex) >= FixedRows() &&
                       std::max(FromIndex, ToIndex) < dataRowEnd() && nodesFollowRows();
    if (nodes && moveNodeUnit(FromIndex, ToIndex))
        return;
    if (nodes)
        narrowNodesOver(FromIndex, 1);
    const bool grouped = p->groupColumn != -1 && !p->isGrouping && FromIndex != ToIndex;
    TGroupHeads left;
    if (grouped) {
        // the row standing above the moved one once it stands at ToIndex
        const int above = ToIndex > FromIndex ? ToIndex : ToIndex - 1;
        if (above < FixedRows() || above >= RowCount() || IsSummary(above))
            return;
        if (const TCellGraphic* node = nodeGraphic(above); node && node->CellBoolean) {
            const int before = RowCount();
            ExpandNode(DisplayToRealRow(above));
            if (above < FromIndex)
                FromIndex += RowCount() - before;
            if (above < ToIndex)
                ToIndex += RowCount() - before;
        }
        left = groupHeadsAbove(FromIndex);
        narrowGroupsOf({FromIndex});
    }
    hiddenRowsKeepNeighbours(FromIndex, ToIndex);
    TBaseGrid::MoveRow(FromIndex, ToIndex);
    p->movedRowAt = ToIndex;
    if (nodes)
        widenNodesAt(ToIndex, 1, ToIndex > FromIndex);
    if (grouped) {
        widenGroupsAt(ToIndex, 1);
        for (int* head : {&left.Header, &left.Sub})
            if (*head != -1)
                *head = FollowMovedLine(*head, FromIndex, ToIndex);
        p->movedRowAt = removeGroupsLeftEmpty(left, ToIndex);
    }
    followEmbeddedControls(false, FromIndex, ToIndex);
}

// The moved row leaves its real place and takes the one a row put in at
// ToIndex would take (before the row shown there, after the hidden rows
// before it), as MoveRows puts it: the hidden rows it passes move by one the
// other way, so that each stays between the rows it stood between.
void TExStringGrid::hiddenRowsKeepNeighbours(int FromIndex, int ToIndex)
{
    if (p->gridItems.empty() || FromIndex == ToIndex)
        return;
    const int from = DisplayToRealRow(FromIndex);
    const bool up = ToIndex < FromIndex;
    const int to = up                          ? DisplayToRealRow(ToIndex)
                   : ToIndex + 1 < RowCount() ? DisplayToRealRow(ToIndex + 1)
                                              : TotalRowCount();
    for (auto& item : p->gridItems) {
        const int real = item->Idx();
        if (up && real >= to && real < from)
            item->SetIdx(real + 1);
        else if (!up && real > from && real < to)
            item->SetIdx(real - 1);
    }
}

// Each moved row takes its cell objects (check boxes, colours, merges) and
// its height with its texts; records move only among the records, below
// the title rows and above the footer rows. The handler of row moves (and a synchronised grid) hears of
// the rows moved, each shown row once, when they stand in their new places
// and the footer sums them, not of the rows taken out and put in on the way.
void TExStringGrid::MoveRows(int FromIndex, int ToIndex, int Count) { moveRowsAt(FromIndex, ToIndex, Count); }

int TExStringGrid::moveRowsAt(int FromIndex, int ToIndex, int Count)
{
    int at = FromIndex;
    {
        // the footer sums the rows once they stand in their new places
        TFooterCalcHeld footerHeld(*this);
        TStructureChange change(*this);
        // records only move, among the records
        const int first = titleRows();
        const int end = dataRowEnd();
        if (FromIndex == ToIndex || Count <= 0)
            return FromIndex;
        if (FromIndex < first || FromIndex + Count > end || ToIndex < first || ToIndex > end ||
            movesGroupingRows(FromIndex, Count))
            return FromIndex;
        // rows a place leaves where they stand (the last ones moved further
        // down) stay in the nodes they stand in: nothing moves (taken out
        // first, every data row gone would leave the title rows as data)
        if (std::min(ToIndex > FromIndex + Count ? ToIndex - Count : ToIndex, end - Count) == FromIndex)
            return FromIndex;
        const TRowMovesHeld held = holdRowMoves();
        at = nodesFollowRows() ? moveNodeRows(FromIndex, ToIndex, Count) : moveStoredRows(FromIndex, ToIndex, Count);
    }
    tellRowsMoved(FromIndex, at, Count);
    return at;
}

// A row move of the history lands at the depth the rows had at the place it
// takes them back to, not at the depth the row beside that place gives: a
// row that ended a node's block goes back into the block.
void TExStringGrid::MoveRowsForUndo(int First, int Count, int Before, int Depth)
{
    // a place right after the rows leaves them where they stand (MoveRows
    // would read it as the place of their first row)
    if (Before >= First && Before <= First + Count)
        return;
    const TScopedValue<int> depth(p->placeDepthGiven, nodesFollowRows() ? Depth : -1);
    MoveRows(First, Before, Count);
}

int TExStringGrid::UndoPlaceDepth(int First) { return nodesFollowRows() ? placeDepth(First) : 0; }

// A contracted node ending the rows hides the rest of its block after them.
int TExStringGrid::UndoUnitRows(int First, int Count)
{
    if (p->gridItems.empty() || Count <= 0)
        return Count;
    const int last = First + Count - 1;
    const int rows = DisplayToRealRow(last) - DisplayToRealRow(First) + 1;
    return GetNodeState(last) ? rows + contractedRowsAfter(last) : rows;
}

// The hidden real rows right after the contracted node at display row Node
// that are its own: up to the last one its contraction hides. Rows hidden
// by hand past them belong to no node and stay where they stand when the
// node moves.
int TExStringGrid::contractedRowsAfter(int Node)
{
    const TCellGraphic* node = nodeGraphic(Node);
    const int nodeReal = DisplayToRealRow(Node);
    if (!node || node->CellRowsTag == 0)
        return 0;
    const int next = Node + 1 < RowCount() ? DisplayToRealRow(Node + 1) : TotalRowCount();
    int end = nodeReal + 1;
    for (const auto& item : p->gridItems)
        if (item->NodeTag() == node->CellRowsTag && item->Idx() > nodeReal && item->Idx() < next)
            end = std::max(end, item->Idx() + 1);
    return end - nodeReal - 1;
}

int TExStringGrid::UndoShownRows(int First, int Rows)
{
    if (p->gridItems.empty() || Rows <= 0)
        return Rows;
    const int lastReal = DisplayToRealRow(First) + Rows - 1;
    int count = 0;
    while (First + count < dataRowEnd() && DisplayToRealRow(First + count) <= lastReal)
        ++count;
    return count;
}

// A hidden row is named by its cells kept outside the store, or by its first
// cell, given an identity where none has one.
std::vector<TUndoUnitRow> TExStringGrid::UndoUnitTags(int First, int Rows)
{
    if (p->gridItems.empty() || First < 0 || First >= RowCount())
        return TBaseGrid::UndoUnitTags(First, Rows);
    std::vector<TUndoUnitRow> rows;
    const int firstReal = DisplayToRealRow(First);
    for (int real = firstReal; real < firstReal + Rows && real < TotalRowCount(); ++real) {
        const int record = recordIndexOf(real);
        if (record < 0) {
            rows.push_back({UndoRowTags(RealToDisplayRow(real)), false});
            continue;
        }
        const TGridItem& item = *p->gridItems[static_cast<size_t>(record)];
        TUndoUnitRow& row = rows.emplace_back();
        row.HiddenByHand = item.NodeTag() == 0;
        for (int c = 0; c < item.Items()->Count(); ++c) {
            const auto* props = dynamic_cast<const TCellProperties*>(item.Items()->Objects(c));
            row.Tags.push_back(props ? props->UndoTag() : 0);
        }
        if (std::ranges::none_of(row.Tags, [](int tag) { return tag != 0; }))
            row.Tags.assign(1, GiveUndoTag(*rowMarkProperties(real, true)));
    }
    return rows;
}

bool TExStringGrid::UndoRowMovesAlone(int Row) { return !IsNode(Row) && UndoUnitRows(Row, 1) == 1; }

int TExStringGrid::UndoHiddenBeside(int First, int Count, bool Down)
{
    if (p->gridItems.empty() || Count <= 0)
        return 0;
    const int firstReal = DisplayToRealRow(First);
    if (Down) {
        const int endReal = firstReal + UndoUnitRows(First, Count);
        const int next = First + Count < dataRowEnd() ? DisplayToRealRow(First + Count)
                                                      : DisplayToRealRow(dataRowEnd());
        return std::max(next - endReal, 0);
    }
    // the rows a contracted node above hides are its own; above the first
    // shown record, every hidden record from the first record on (the title
    // rows, never hidden, stand at the same real rows)
    const int above = First > titleRows() ? DisplayToRealRow(First - 1) + UndoUnitRows(First - 1, 1) : titleRows();
    return std::max(firstReal - above, 0);
}

// The hidden rows change their real places with the rows; the display
// rows, which the store holds, stay as they are.
void TExStringGrid::PassHiddenRowsForUndo(int First, int Count, int Passed, bool Down)
{
    if (Passed <= 0 || UndoHiddenBeside(First, Count, Down) < Passed)
        return;
    const int firstReal = DisplayToRealRow(First);
    const int endReal = firstReal + UndoUnitRows(First, Count);
    const int low = Down ? endReal : firstReal - Passed;
    const int high = Down ? endReal + Passed : firstReal;
    const int unit = endReal - firstReal;
    TStructureChange change(*this);
    for (auto& item : p->gridItems) {
        const int real = item->Idx();
        if (real >= firstReal && real < endReal)
            item->SetIdx(real + (Down ? Passed : -Passed));
        else if (real >= low && real < high)
            item->SetIdx(real + (Down ? -unit : unit));
    }
}

// The one row move that records itself: the rows' place is taken before
// they go, and the step is kept only when they went.
int TExStringGrid::moveRowsRecorded(int First, int Count, int Before)
{
    TExGridUndoRedo* undo = UndoRedo();
    const TUndoRowMove place = undo ? undo->RowMovePlace(First, Count) : TUndoRowMove{};
    const int at = moveRowsAt(First, Before, Count);
    if (undo && at != First)
        undo->RegisterRowMove(place);
    return at;
}

int TExStringGrid::moveStoredRows(int FromIndex, int ToIndex, int Count)
{
    const int end = RowCount() - FixedFooters();
    // the node rows among them are out of the store on the way: as many
    // stand in the grid after as before
    const int nodes = p->numNodes;
    struct StoredRow {
        std::vector<QString> texts;
        std::vector<TObject*> objects;
        int height = 0;
    };
    std::vector<StoredRow> rows;
    for (int r = FromIndex; r < FromIndex + Count; ++r) {
        StoredRow row;
        for (int c = 0; c < TotalColCount(); ++c) {
            row.texts.push_back(GridCells(c, r));
            row.objects.push_back(GridObjects(c, r));
        }
        row.height = RowHeights(r);
        rows.push_back(std::move(row));
        emptyStoredRow(r);
    }
    if (ToIndex > FromIndex + Count)
        ToIndex -= Count;
    // Moving the last rows past the end puts them back where they were.
    ToIndex = std::min(ToIndex, end - Count);
    RemoveRowsCore(FromIndex, Count);
    InsertRows(ToIndex, Count);
    for (int i = 0; i < Count; ++i) {
        const StoredRow& row = rows[size_t(i)];
        for (int c = 0; c < int(row.texts.size()) && c < TotalColCount(); ++c) {
            SetGridCells(c, ToIndex + i, row.texts[size_t(c)]);
            // the place opened holds the level the group it lies in gave it:
            // the row brings its own properties, which take that level
            TObject* own = row.objects[size_t(c)];
            if (TObject* given = GridObjects(c, ToIndex + i); given && given != own) {
                if (!own)
                    continue;
                const auto* level = dynamic_cast<const TCellProperties*>(given);
                if (auto* props = dynamic_cast<TCellProperties*>(own); props && level)
                    props->SetNodeLevel(level->NodeLevel());
                delete given;
            }
            SetGridObjects(c, ToIndex + i, own);
        }
        SetRowHeights(ToIndex + i, row.height);
    }
    p->numNodes = nodes;
    FireCellsChanged(TRect{0, ToIndex, TotalColCount() - 1, ToIndex + Count - 1});
    return ToIndex;
}

// Ranges are followed once the columns stand in their first order: one
// the moves on the way pass through whole is no cut range.
void TExStringGrid::ResetColumnOrder()
{
    TStructureChange change(*this);
    UnHideColumnsAll();
    TIntList& order = *p->columnOrder;
    if (order.Count() == 0) {
        SetColumnOrder();
        return;
    }
    // A recorded order is a permutation, which needs fewer passes than there
    // are columns; the limit keeps a damaged record from looping.
    for (int pass = 0; pass <= ColCount(); ++pass) {
        bool moved = false;
        for (int i = 0; i < ColCount() && i < order.Count(); ++i) {
            const int entry = order.GetInteger(i);
            if (entry >= 0 && entry < i) {
                MoveColumn(i, entry);
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}

int TExStringGrid::ColumnPosition(int ACol)
{
    const TIntList& order = *p->columnOrder;
    if (order.Count() == 0)
        return ACol;
    int position = ACol;
    const int columns = std::min(order.Count(), ColCount() + NumHiddenColumns());
    for (int i = 0; i < columns; ++i)
        if (order.GetInteger(i) == ACol) {
            position = i;
            break;
        }
    if (p->groupColumn != -1 && ACol >= p->groupColumn)
        --position;
    return position;
}

int TExStringGrid::ColumnAtPosition(int ACol)
{
    TIntList& order = *p->columnOrder;
    if (order.Count() == 0) {
        SetColumnOrder();
        if (order.Count() == 0)
            return ACol;
    }
    if (ACol < 0 || ACol >= order.Count())
        return ACol;
    const int entry = order.GetInteger(ACol);
    return p->groupColumn != -1 && entry >= p->groupColumn ? entry + 1 : entry;
}

int TExStringGrid::ColumnByHeader(const QString& AValue)
{
    for (int c = 0; c < TotalColCount(); ++c)
        if (AllCells(c, 0) == AValue)
            return c;
    return -1;
}
