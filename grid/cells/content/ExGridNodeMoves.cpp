// The user's node rows (made with AddNode, not by a grouping) through the acts
// that move rows or put rows in. A row put into a node's block widens the
// node's span and takes the block's depth; a row taken out narrows it, so a
// block still holds exactly its rows. A row put in joins the nodes of the row
// it goes before, as the Insert key puts a row into the node of the row it is
// pressed on (a node row heads its own block, so a row put before it joins
// only the nodes around it). A moved row takes the place in the nodes of the
// row it passed: moving up, the row now after it; moving down, the row now
// before it, whose open block it enters when that is a node row. A node row
// moves with its block, and a contracted node moves or is passed as a whole,
// the rows it hides with it.

#include "grid/engine/ExGridPrivate.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

bool TExStringGrid::nodesFollowRows()
{
    return p->numNodes > 0 && p->groupColumn == -1 && !p->isGrouping && !p->nodeSpansByCaller;
}

int TExStringGrid::placeDepth(int ARow, bool FromAbove)
{
    const int row = FromAbove ? ARow - 1 : ARow;
    if (row < FixedRows() || row >= dataRowEnd() || !HasCellProperties(0, row))
        return 0;
    const int level = CellProperties(0, row)->NodeLevel();
    const TCellGraphic* g = nodeGraphic(row);
    const bool ownBlock = FromAbove && g && !g->CellBoolean && g->CellIndex > 0;
    return std::max(0, g && !ownBlock ? level - 1 : level);
}

// A node of span 0 reaches to the next node row by place, not by depth: no
// row joins or leaves it.
std::vector<int> TExStringGrid::nodesHoldingPlace(int ARow, int Depth)
{
    std::vector<int> nodes;
    for (int r = ARow - 1; r >= FixedRows() && Depth > 0; --r)
        if (const TCellGraphic* g = nodeGraphic(r); g && g->CellIndex > 0 && GetNodeLevel(r) == Depth) {
            nodes.push_back(r);
            --Depth;
        }
    return nodes;
}

void TExStringGrid::setRowDepth(int ARow, int Level)
{
    if (Level > 0 || HasCellProperties(0, ARow))
        CellProperties(0, ARow)->SetNodeLevel(std::max(0, Level));
}

int TExStringGrid::widenNodesAt(int ARow, int Count, bool FromAbove)
{
    if (!nodesFollowRows() || Count <= 0)
        return 0;
    const int depth = p->placeDepthGiven >= 0 ? p->placeDepthGiven
                      : FromAbove             ? placeDepth(ARow, true)
                                              : placeDepth(ARow + Count);
    for (const int node : nodesHoldingPlace(ARow, depth))
        UpdateNodeSpan(node, Count);
    for (int r = ARow; r < ARow + Count && r < RowCount(); ++r)
        setRowDepth(r, depth);
    return depth;
}

void TExStringGrid::narrowNodesOver(int ARow, int Count)
{
    for (const int node : nodesHoldingPlace(ARow, placeDepth(ARow))) {
        const int inside = std::min(shownBlockEnd(node), ARow + Count) - ARow;
        UpdateNodeSpan(node, -std::min(inside, GetNodeSpan(node) - 1));
    }
}

// A node among the rows whose block reaches past them keeps the rows that
// move: those left behind leave it.
std::vector<int> TExStringGrid::depthsInMovedRows(int ARow, int Count)
{
    const int end = ARow + Count;
    std::vector<int> depths;
    std::vector<std::pair<int, int>> open; // a node row and the row after its block, innermost last
    for (int r = ARow; r < end; ++r) {
        while (!open.empty() && open.back().second <= r)
            open.pop_back();
        if (const TCellGraphic* g = nodeGraphic(r); g && g->CellIndex > 0)
            open.emplace_back(r, shownBlockEnd(r));
        depths.push_back(static_cast<int>(open.size()));
    }
    for (const auto& [node, blockEnd] : open) {
        if (blockEnd <= end)
            continue;
        UpdateNodeSpan(node, -std::min(blockEnd - end, GetNodeSpan(node) - 1));
        for (int r = end; r < blockEnd; ++r)
            setNodeLevel(r, -1);
    }
    return depths;
}

int TExStringGrid::rowUnitEnd(int ARow)
{
    const TCellGraphic* g = nodeGraphic(ARow);
    return g && !g->CellBoolean && g->CellIndex > 0 ? shownBlockEnd(ARow) : ARow + 1;
}

// The handler of row moves hears of rows moved once they stand in their
// places: each shown row that moved as a move of one row, in an order that
// played on a list of the shown rows gives the grid's new order. The steps
// on the way (contracted nodes opened, rows taken out and put in) are no
// moves of the user's rows and go untold.
void TExStringGrid::tellRowsMoved(int FromIndex, int At, int Count)
{
    if (At == FromIndex)
        return;
    for (int i = 0; i < Count; ++i) {
        const int from = At > FromIndex ? FromIndex : FromIndex + i;
        const int to = At > FromIndex ? At + Count - 1 : At + i;
        if (OnRowMoved)
            OnRowMoved(this, from, to);
        if (p->syncGrid->MoveRow())
            moveInSyncGrid(false, from, to);
    }
}

TRowMovesHeld TExStringGrid::holdRowMoves() { return {OnRowMoved, p->rowMovesHeld}; }

// Moving down, the row (with its block) passes as many rows as MoveRow names,
// each contracted node passed with the rows it hides; moving up, it goes
// before the row at ToIndex.
bool TExStringGrid::moveNodeUnit(int FromIndex, int ToIndex)
{
    const int count = rowUnitEnd(FromIndex) - FromIndex;
    bool contracted = false;
    for (int r = std::min(FromIndex, ToIndex); r <= std::max(FromIndex, ToIndex) && !contracted; ++r)
        contracted = GetNodeState(r);
    // a node row of one row moves as a unit too: its depth is one more than
    // that of the rows beside it
    if (count == 1 && !contracted && !nodeGraphic(FromIndex))
        return false;
    const int to = ToIndex < FromIndex ? ToIndex : std::min(ToIndex + count, dataRowEnd());
    const int at = to < FromIndex ? to : to - count;
    if (to != FromIndex + count) {
        {
            const TRowMovesHeld held = holdRowMoves();
            moveNodeRows(FromIndex, to, count);
        }
        tellRowsMoved(FromIndex, at, count);
    }
    p->movedRowAt = at;
    return true;
}

// The contracted nodes among the rows open for the move, so that their
// hidden rows go along, and contract again at their new place. A place
// past the rows names the row they go before; one among them or right after
// them, the rows they pass, which are no hidden ones.
int TExStringGrid::moveNodeRows(int FromIndex, int ToIndex, int Count)
{
    TFooterCalcHeld footerHeld(*this);
    std::vector<int> rows(static_cast<size_t>(Count));
    std::iota(rows.begin(), rows.end(), FromIndex);
    const int before = RowCount();
    const std::vector<const TCellGraphic*> opened = openContracted(rows);
    const int shown = RowCount() - before;
    if (ToIndex > FromIndex + Count)
        ToIndex += shown;
    Count += shown;
    TCarriedRows carried = takeHiddenOfUnit(FromIndex, Count);
    const std::vector<int> depths = depthsInMovedRows(FromIndex, Count);
    narrowNodesOver(FromIndex, Count);
    int at = 0;
    {
        TScopedFlag spans(p->nodeSpansByCaller, true);
        at = moveStoredRows(FromIndex, ToIndex, Count);
    }
    const int depth = widenNodesAt(at, Count, at > FromIndex);
    for (int i = 0; i < Count; ++i)
        setRowDepth(at + i, depth + depths[static_cast<size_t>(i)]);
    putHiddenOfUnit(at, depth, carried);
    contractAgain(opened);
    // the rows above them were neither opened nor moved
    return at;
}

// The rows hidden inside a node's block (by hand, by a filter, under a node
// whose own row is hidden) are rows of the block: they leave the nodes around
// the old place with it, without a place of their own meanwhile.
TExStringGrid::TCarriedRows TExStringGrid::takeHiddenOfUnit(int ARow, int Count)
{
    TCarriedRows carried;
    if (p->gridItems.empty() || !nodeGraphic(ARow))
        return carried;
    const int first = DisplayToRealRow(ARow);
    std::vector<int> after;
    hiddenBlockAfter(ARow, ARow + Count - 1, after);
    const int end = after.empty() ? DisplayToRealRow(ARow + Count - 1) + 1 : after.back() + 1;
    if (end - first == Count)
        return carried;
    carried.depth = placeDepth(ARow);
    std::vector<std::unique_ptr<TGridItem>> kept;
    kept.reserve(p->gridItems.size());
    for (size_t i = 0; i < p->gridItems.size(); ++i) {
        std::unique_ptr<TGridItem>& item = p->gridItems[i];
        if (item->Idx() > first && item->Idx() < end) {
            carried.offsets.push_back(item->Idx() - first);
            carried.positions.push_back(i);
            carried.records.push_back(std::move(item));
        } else {
            kept.push_back(std::move(item));
        }
    }
    const int taken = static_cast<int>(carried.records.size());
    for (const auto& item : kept)
        if (item->Idx() >= end)
            item->SetIdx(item->Idx() - taken);
    p->gridItems = std::move(kept);
    for (const int node : nodesHoldingPlace(ARow, carried.depth))
        UpdateNodeSpan(node, -std::min(taken, GetNodeSpan(node) - 1));
    return carried;
}

// The carried rows take their places among the unit's rows again, now at
// display row ARow, and the depth of its new place; the nodes there count
// them.
void TExStringGrid::putHiddenOfUnit(int ARow, int Depth, TCarriedRows& Carried)
{
    if (Carried.records.empty())
        return;
    const int first = DisplayToRealRow(ARow);
    const int count = static_cast<int>(Carried.records.size());
    for (const auto& item : p->gridItems)
        if (item->Idx() > first)
            item->SetIdx(item->Idx() + count);
    std::vector<int> reals;
    for (size_t i = 0; i < Carried.records.size(); ++i) {
        reals.push_back(first + Carried.offsets[i]);
        Carried.records[i]->SetIdx(reals.back());
        const size_t at = std::min(Carried.positions[i], p->gridItems.size());
        p->gridItems.insert(p->gridItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(Carried.records[i]));
    }
    if (const int delta = Depth - Carried.depth; delta != 0)
        for (const int real : reals)
            if (TCellProperties* props = rowMarkProperties(real, delta > 0))
                props->SetNodeLevel(std::max(0, props->NodeLevel() + delta));
    for (const int node : nodesHoldingPlace(ARow, Depth))
        UpdateNodeSpan(node, count);
}

// The later unit goes before the earlier one, which then goes where the
// later one ended; each takes the other's place in the nodes, whatever rows
// stand beside the places. A row inside a node's own block trades no place
// with it.
void TExStringGrid::swapNodeUnits(int ARow1, int ARow2)
{
    const int first = std::min(ARow1, ARow2);
    const int second = std::max(ARow1, ARow2);
    const int firstEnd = rowUnitEnd(first);
    const int secondEnd = rowUnitEnd(second);
    if (second < firstEnd)
        return;
    const int firstDepth = placeDepth(first);
    const int secondDepth = placeDepth(second);
    const int from = first + (secondEnd - second);
    {
        const TRowMovesHeld held = holdRowMoves();
        {
            const TScopedValue<int> depth(p->placeDepthGiven, firstDepth);
            moveNodeRows(second, first, secondEnd - second);
        }
        // next to each other, the earlier unit stays where the later one put it
        const TScopedValue<int> depth(p->placeDepthGiven, secondDepth);
        moveNodeRows(from, second != firstEnd ? secondEnd : from, firstEnd - first);
    }
    tellRowsSwapped(first, firstEnd, second, secondEnd);
}

// The later unit is heard of as moved before the earlier one, which is then
// heard of as moved to where the later one ended.
void TExStringGrid::tellRowsSwapped(int First, int FirstEnd, int Second, int SecondEnd)
{
    tellRowsMoved(Second, First, SecondEnd - Second);
    tellRowsMoved(First + (SecondEnd - Second), SecondEnd - (FirstEnd - First), FirstEnd - First);
}
