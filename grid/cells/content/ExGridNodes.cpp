// Node rows: a row with a node graphic in column 0 heads a block of rows (its
// span, the node row included); contracting hides the rest of the block in
// the hidden-row store, expanding shows it again. Every row of a block carries
// a nesting level in its column-0 cell properties. A span that reaches past
// the last row ends there: nothing outside the grid gets a level, a property
// or a hidden-row record. Contracting marks the records of the rows it hides
// with a tag of its own, kept by the node's graphic, and expanding shows the
// records of that tag and no others: a row hidden apart from the node (by
// the user, by a filter) stays hidden inside the block and beyond it.

#include "grid/engine/ExGridPrivate.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

namespace {

// Takes goRowSelect out of the options for the guard's lifetime.
class TRowSelectOff {
public:
    explicit TRowSelectOff(TExStringGrid& grid) : grid_(grid), had_(grid.Options().testFlag(goRowSelect))
    {
        if (had_)
            grid_.SetOptions(grid_.Options() & ~TGridOptions(goRowSelect));
    }
    ~TRowSelectOff()
    {
        if (had_)
            grid_.SetOptions(grid_.Options() | goRowSelect);
    }
    TRowSelectOff(const TRowSelectOff&) = delete;
    TRowSelectOff& operator=(const TRowSelectOff&) = delete;
    bool Had() const { return had_; }

private:
    TExStringGrid& grid_;
    bool had_;
};

// A tag for the rows of one contraction, unique among the live ones.
int newRowsTag()
{
    static int last = 0;
    last = last == std::numeric_limits<int>::max() ? 1 : last + 1;
    return last;
}

// The node mark column-0 properties carry, if any.
TCellGraphic* nodeGraphicOf(const TCellProperties* Props)
{
    auto* graphic = Props ? dynamic_cast<TCellGraphic*>(Props->GraphicObject()) : nullptr;
    return graphic && graphic->CellType == ctNode ? graphic : nullptr;
}

bool carriesNode(const TCellProperties* Props) { return nodeGraphicOf(Props) != nullptr; }

// The node mark a hidden row's record keeps, if it is a node row.
TCellGraphic* recordNodeGraphic(const TGridItem& Item)
{
    const TStringList* items = Item.Items();
    return items->Count() > 0 ? nodeGraphicOf(dynamic_cast<const TCellProperties*>(items->Objects(0))) : nullptr;
}

// Whether a row of the given level, a node row or not, lies past the block
// of a node of level Own.
bool endsNodeBlock(int Level, bool IsNode, int Own) { return Level < Own || (IsNode && Level <= Own); }

// Lowers by one the levels of the hidden rows (ascending real rows) between
// the real rows After and Before, in real order up to the first one past the
// block of a node of level Own. Only those rows are taken from the list, so
// that a grid of many nodes and many hidden rows loses its nodes at the cost
// of its rows. MarkOf gives a real row's column-0 properties, if it has any.
void lowerHiddenNodeLevels(const std::vector<int>& Hidden, int After, int Before, int Own,
                           const std::function<TCellProperties*(int)>& MarkOf)
{
    if (Own <= 0)
        return;
    std::vector<int> rows(std::upper_bound(Hidden.begin(), Hidden.end(), After),
                          std::lower_bound(Hidden.begin(), Hidden.end(), Before));
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int real : rows) {
        TCellProperties* props = MarkOf(real);
        if (!props || endsNodeBlock(props->NodeLevel(), carriesNode(props), Own))
            return;
        props->SetNodeLevel(props->NodeLevel() - 1);
    }
}

}  // namespace

// ---- the node record -------------------------------------------------------------------------

TCellGraphic* TExStringGrid::nodeGraphic(int ARow)
{
    if (ARow < 0)
        return nullptr;
    auto* g = dynamic_cast<TCellGraphic*>(GraphicObjects(0, ARow));
    return g && g->CellType == ctNode ? g : nullptr;
}

void TExStringGrid::setNodeLevel(int ARow, int Delta)
{
    if (Delta < 0 && !HasCellProperties(0, ARow))
        return;
    TCellProperties* props = CellProperties(0, ARow);
    props->SetNodeLevel(std::max(0, props->NodeLevel() + Delta));
}

// A node's span counts the rows it took when made; rows hidden since leave
// fewer shown, so the rows after its block are known by their levels: a row
// of the block lies at least as deep as the node, a node inside it deeper.
// The rows hidden inside the block (by the user, by a filter) keep their
// properties in their records and lose the level with the shown ones, so
// that none comes back nested in a node that went.
void TExStringGrid::lowerNodeLevels(int ARow, int Span)
{
    const auto level = [this](int r) { return HasCellProperties(0, r) ? CellProperties(0, r)->NodeLevel() : 0; };
    const int own = level(ARow);
    int end = std::min(ARow + Span, RowCount());
    for (int r = ARow; r < end; ++r) {
        if (r > ARow && endsNodeBlock(level(r), nodeGraphic(r) != nullptr, own)) {
            end = r;
            break;
        }
        setNodeLevel(r, -1);
    }
    lowerHiddenNodeLevels(hiddenRows().Rows(), DisplayToRealRow(ARow),
                          end < RowCount() ? DisplayToRealRow(end) : TotalRowCount(), own,
                          [this](int Real) { return rowMarkProperties(Real, false); });
}

// A node row that goes leaves the rows of its block in no node: they lose
// the level it gave them, as removing the node does, so that a node made over
// them later finds its block by their levels. Outer nodes first, so that an
// inner node going too lowers its rows from its own lowered level. A grouped
// grid's headers keep their levels with the grouping.
void TExStringGrid::lowerLevelsUnderGoingNodes(const std::vector<int>& Rows)
{
    narrowGroupsOf(Rows);
    keepValuesOfGoingHeaders(Rows);
    if (p->numNodes <= 0 || p->groupColumn != -1)
        return;
    narrowNodesOf(Rows);
    for (const int r : Rows)
        if (const TCellGraphic* g = nodeGraphic(r))
            lowerNodeLevels(r, nodeBlockEnd(r, g->CellIndex) - r);
}

// The open nodes whose blocks hold rows that go narrow by them, so that each
// block still ends where it ended: no row after it comes into it, to be
// hidden when the node contracts. RemoveChildRow narrows them itself.
void TExStringGrid::narrowNodesOf(const std::vector<int>& Rows)
{
    if (Rows.empty() || p->nodeSpansByCaller)
        return;
    // the open nodes around the row, each with the rows it loses: one pass
    // finds every block's end as shownBlockEnd would
    struct TOpenNode {
        int row;
        int level;
        bool byDepth;
        int end;
        int narrowed;
    };
    std::vector<TOpenNode> open;
    const auto narrow = [this](const TOpenNode& node) {
        if (node.narrowed > 0)
            UpdateNodeSpan(node.row, -std::min(node.narrowed, GetNodeSpan(node.row) - 1));
    };
    size_t next = 0;
    for (int r = FixedRows(); r <= Rows.back() && r < RowCount(); ++r) {
        const TCellGraphic* g = nodeGraphic(r);
        std::erase_if(open, [&](const TOpenNode& node) {
            const bool ends = r >= node.end || endsShownBlock(r, node.row, node.level, node.byDepth);
            if (ends)
                narrow(node);
            return ends;
        });
        const bool goes = next < Rows.size() && Rows[next] == r;
        if (goes) {
            ++next;
            for (TOpenNode& node : open)
                ++node.narrowed;
        }
        // a node row that goes keeps its span: its whole block loses the
        // level it gave, rows going with it or not
        if (g && g->CellIndex > 1 && !g->CellBoolean && !goes)
            open.push_back({r, CellProperties(0, r)->NodeLevel(), !isGroupingRow(r),
                            std::min(nodeBlockEnd(r, g->CellIndex), RowCount()), 0});
    }
    for (const TOpenNode& node : open)
        narrow(node);
}

bool TExStringGrid::HasNodeRows() { return p->numNodes > 0; }

// The count of node rows, shown or hidden, taken anew where rows carrying
// nodes may have gone whole (removed, dragged away): a count left above the
// nodes there are keeps column 0 from taking the cursor for good.
void TExStringGrid::recountNodes()
{
    if (p->numNodes <= 0)
        return;
    const auto isNode = [](const TObject* Object) { return carriesNode(dynamic_cast<const TCellProperties*>(Object)); };
    int count = 0;
    for (int r = 0; r < RowCount(); ++r)
        count += nodeGraphic(r) ? 1 : 0;
    for (const auto& item : p->gridItems)
        count += item->Items()->Count() > 0 && isNode(item->Items()->Objects(0)) ? 1 : 0;
    p->numNodes = count;
}

// ---- the row marks through column acts -------------------------------------------------------

// The column-0 properties of a real row, shown or hidden (a hidden row's are
// kept by its record).
TCellProperties* TExStringGrid::rowMarkProperties(int RealRow, bool Create)
{
    const int record = recordIndexOf(RealRow);
    if (record < 0) {
        const int d = RealToDisplayRow(RealRow);
        return Create || HasCellProperties(0, d) ? CellProperties(0, d) : nullptr;
    }
    TStringList* items = hiddenRowSlots(record, 0);
    auto* props = dynamic_cast<TCellProperties*>(items->Objects(0));
    if (!props && Create) {
        props = new TCellProperties(this, 0, RealRow);
        items->SetObjects(0, props);
    }
    return props;
}

// The grouping's own taking out and putting back of a column carries the
// marks itself. A grouped grid may hold summary rows without a node left
// (their headers removed).
std::vector<TExStringGrid::TRowMark> TExStringGrid::takeRowMarks()
{
    std::vector<TRowMark> marks;
    if ((p->numNodes <= 0 && p->groupColumn == -1) || p->isGrouping)
        return marks;
    for (int real = 0; real < TotalRowCount(); ++real) {
        TCellProperties* props = rowMarkProperties(real, false);
        if (!props)
            continue;
        auto* graphic = dynamic_cast<TCellGraphic*>(props->GraphicObject());
        const bool marked = graphic && (graphic->CellType == ctNode || graphic->CellType == ctSummary);
        if (!marked && props->NodeLevel() == 0)
            continue;
        marks.push_back({real, props->NodeLevel(), marked ? graphic : nullptr});
        props->SetNodeLevel(0);
        if (marked)
            props->SetGraphicObject(nullptr);
    }
    return marks;
}

// A header or summary row's first cell shows its mark: a graphic another
// column brought there gives way to it.
void TExStringGrid::putRowMarks(const std::vector<TRowMark>& Marks, bool ColumnsWent)
{
    for (const TRowMark& mark : Marks) {
        TCellProperties* props = rowMarkProperties(mark.Row, true);
        props->SetNodeLevel(mark.Level);
        if (!mark.Graphic)
            continue;
        delete props->GraphicObject();
        props->SetGraphicObject(mark.Graphic);
        if (ColumnsWent)
            keepGroupValueShown(mark.Row, mark.Graphic);
    }
    // a footer calculated while the marks were out counted the header rows
    if (!Marks.empty())
        CalcFooter(-1);
}

// A group's header shows its value: when the column holding it went, the
// value stands in column 1 again, where the grouping put it. Other column
// acts move the header's cells along: what they show (an aggregate a group
// calculation wrote over the text) stays.
void TExStringGrid::keepGroupValueShown(int RealRow, const TCellGraphic* Node)
{
    const auto noted = p->groupValues.find(Node);
    if (noted == p->groupValues.end())
        return;
    // a sub-header without a column to the right of the sub-grouped one
    // shows no text: its value, kept by its node, goes into no other cell
    const bool subHeader = p->subGroupKey != -1 && Node->CellVar == QVariant(p->subGroupKey);
    if (subHeader && p->subGroupTextColumn == -1)
        return;
    for (int c = 0; c < TotalColCount(); ++c)
        if (AllGridCells(c, RealRow) == noted->second)
            return;
    // into the column its level's texts stand in (the first level's follows
    // the removal there), so that a text typed over it is the group's value
    const int col = subHeader ? p->subGroupTextColumn : p->groupTextColumn;
    SetAllGridCells(col >= 0 && col < TotalColCount() ? col : std::min(1, TotalColCount() - 1), RealRow, noted->second);
}

int TExStringGrid::RowNodeIndent(int ARow)
{
    if (p->numNodes <= 0 || ARow < 0 || !HasCellProperties(0, ARow))
        return 0;
    return CellProperties(0, ARow)->NodeLevel() * p->cellNode->NodeIndent();
}

void TExStringGrid::AddNode(int ARow, int Span)
{
    const int d = RealToDisplayRow(ARow);
    const int end = std::min(d + Span, RowCount());
    // A node of the user's holds the rows hidden between its block's shown
    // rows: shown again, each is one of its rows, no end of the block, and
    // the span counts it. A group's rows are the grouping's matter.
    std::vector<int> inside;
    if (end - 1 > d && !p->gridItems.empty() && !p->isGrouping && p->groupColumn == -1) {
        const std::vector<int>& hidden = hiddenRows().Rows();
        inside.assign(std::ranges::upper_bound(hidden, DisplayToRealRow(d)),
                      std::ranges::lower_bound(hidden, DisplayToRealRow(end - 1)));
        hiddenBlockAfter(end - 1, end - 1, inside);
    }
    TCellGraphic* g = CreateCellGraphic(0, d);
    g->CellType = ctNode;
    g->CellIndex = Span + int(inside.size());
    g->CellBoolean = false;
    g->CellErrFrom = 0;
    g->CellAngle = d;
    g->CellVar = -1;
    g->CellHAlign = haBeforeText;
    g->CellVAlign = vaCenter;
    for (int r = d; r < end; ++r)
        setNodeLevel(r, 1);
    for (const int real : inside) {
        TCellProperties* props = rowMarkProperties(real, true);
        props->SetNodeLevel(props->NodeLevel() + 1);
    }
    if (p->numNodes == 0)
        RepaintCol(0);
    ++p->numNodes;
    // the node column is no place for the cursor
    if (Col() == 0 && ColCount() > 1)
        SetCol(1);
}

// A node row as the last shown row of a new block brings the rows its own
// block hides (contracted, or hidden by hand inside it): they follow it
// directly and lie in the new block too.
void TExStringGrid::hiddenBlockAfter(int Node, int Last, std::vector<int>& Inside)
{
    if (!nodeGraphic(Node))
        return;
    const int own = CellProperties(0, Node)->NodeLevel();
    const std::vector<int>& hidden = hiddenRows().Rows();
    int next = DisplayToRealRow(Last) + 1;
    for (auto it = std::ranges::lower_bound(hidden, next); it != hidden.end() && *it <= next; ++it) {
        if (*it < next)
            continue;
        const TCellProperties* props = rowMarkProperties(next, false);
        if (!props || endsNodeBlock(props->NodeLevel(), carriesNode(props), own))
            return;
        Inside.push_back(next++);
    }
}

void TExStringGrid::RemoveNode(int ARow)
{
    const int d = RealToDisplayRow(ARow);
    if (IsHiddenRow(ARow) || !nodeGraphic(d))
        return;
    ExpandNodeCore(ARow);
    lowerNodeLevels(d, nodeGraphic(d)->CellIndex);
    RemoveCellGraphic(0, d);
    p->numNodes = std::max(0, p->numNodes - 1);
}

// Expanding without the ExpandOne rule, which would contract the nodes of
// the rows already passed; every node's rows come back together first, in
// one pass over the rows instead of one per node.
void TExStringGrid::RemoveAllNodes()
{
    TFooterCalcHeld footerHeld(*this);
    ExpandAll();
    for (int r = 0; r < RowCount(); ++r) {
        if (!nodeGraphic(r))
            continue;
        ExpandNodeCore(DisplayToRealRow(r));
        lowerNodeLevels(r, nodeGraphic(r)->CellIndex);
        RemoveCellGraphic(0, r);
    }
    recountNodes();
    Invalidate();
}

bool TExStringGrid::IsNode(int ARow) { return ARow >= 0 && GetCellType(0, ARow) == ctNode; }

bool TExStringGrid::IsSummary(int ARow) { return ARow >= 0 && GetCellType(0, ARow) == ctSummary; }

void TExStringGrid::MarkSummaryRow(int ARow) { CreateCellGraphic(0, RealToDisplayRow(ARow))->CellType = ctSummary; }

bool TExStringGrid::GetNodeState(int ARow)
{
    const TCellGraphic* g = nodeGraphic(ARow);
    return g && g->CellBoolean;
}

void TExStringGrid::SetNodeState(int ARow, bool Value)
{
    const TCellGraphic* g = nodeGraphic(ARow);
    if (!g || g->CellBoolean == Value)
        return;
    if (Value)
        ContractNode(DisplayToRealRow(ARow));
    else
        ExpandNode(DisplayToRealRow(ARow));
}

int TExStringGrid::GetNodeLevel(int ARow)
{
    return nodeGraphic(ARow) ? CellProperties(0, ARow)->NodeLevel() : -1;
}

int TExStringGrid::GetNodeSpan(int ARow)
{
    const TCellGraphic* g = nodeGraphic(ARow);
    return g ? g->CellIndex : -1;
}

void TExStringGrid::SetNodeSpan(int ARow, int Span)
{
    if (TCellGraphic* g = nodeGraphic(ARow))
        g->CellIndex = Span;
}

void TExStringGrid::UpdateNodeSpan(int ARow, int Delta)
{
    if (TCellGraphic* g = nodeGraphic(ARow))
        g->CellIndex += Delta;
}

int TExStringGrid::GetSubNodeCount(int ARow)
{
    const TCellGraphic* g = nodeGraphic(ARow);
    return g ? g->CellErrFrom : 0;
}

void TExStringGrid::UpdateSubNodeCount(int ARow, int Delta)
{
    if (TCellGraphic* g = nodeGraphic(ARow))
        g->CellErrFrom += Delta;
}

int TExStringGrid::GetNodeSpanType(int ARow)
{
    if (IsNode(ARow))
        return 0;
    if (ARow >= RowCount() - 1 - p->fixedFooters)
        return 1;
    const int level = HasCellProperties(0, ARow) ? CellProperties(0, ARow)->NodeLevel() : 0;
    const int next = ARow + 1;
    return HasCellProperties(0, next) && CellProperties(0, next)->NodeLevel() >= level ? 2 : 1;
}

// ---- contracting and expanding ---------------------------------------------------------------

// The display row after the block of a node at display row ARow: its span, or
// with a span of 0 or less the next node row; the end of the grid at most.
int TExStringGrid::nodeBlockEnd(int ARow, int Span)
{
    if (Span > 0)
        return ARow + Span;
    for (int r = ARow + 1; r < RowCount(); ++r)
        if (nodeGraphic(r))
            return r;
    return RowCount();
}

void TExStringGrid::ContractNode(int ARow)
{
    TMarksFollowRecords marks(*this);
    TFooterCalcHeld footerHeld(*this);
    HideInplaceEdit();
    // rows vanish under the selection: its changes are not refused meanwhile
    TScopedFlag force(p->forceSel, true);
    if (IsHiddenRow(ARow))
        return;
    contractNodeAt(RealToDisplayRow(ARow));
    CalcFooter(-1);
}

// An inner contracted node loses its flag and its rows join the outer
// node's: the outer block hides its rows with the rest, and expanding the
// outer node shows them all again.
// The span counts the rows shown when the node was made: a row hidden inside
// the block since (by a filter, by hand, by a contracted inner node) leaves it
// reaching past its end, where the next node of the same level (or a summary
// row) begins. A node of the user's also ends at a row less deep than its
// rows (as lowerNodeLevels finds its block); a group's records may have lost
// their depth with the grouped column's cells, and its block ends by the
// grouping's own rows.
int TExStringGrid::shownBlockEnd(int ARow)
{
    const int end = nodeBlockEnd(ARow, nodeGraphic(ARow)->CellIndex);
    const int level = CellProperties(0, ARow)->NodeLevel();
    const bool byDepth = !isGroupingRow(ARow);
    // no block reaches into the footer rows
    const int last = dataRowEnd();
    for (int r = ARow + 1; r < std::min(end, last); ++r)
        if (endsShownBlock(r, ARow, level, byDepth))
            return r;
    // an inner node's hidden rows count in the span of a block that reaches
    // the last record
    return std::min(end, last);
}

bool TExStringGrid::endsShownBlock(int ARow, int Node, int Level, bool ByDepth)
{
    const int depth = HasCellProperties(0, ARow) ? CellProperties(0, ARow)->NodeLevel() : 0;
    return IsSummary(ARow) || (ByDepth && depth < Level) || (nodeGraphic(ARow) && depth <= Level) ||
           standsAfterGroups(ARow, Node);
}

void TExStringGrid::contractNodeAt(int d)
{
    TCellGraphic* g = nodeGraphic(d);
    if (!g || g->CellBoolean)
        return;
    g->CellBoolean = true;
    g->CellRowsTag = newRowsTag();
    // Two ends, both display rows moving up as rows go: the block's end as
    // its rows show it now (inner blocks contracted), and its span's end,
    // which counts each inner node's rows as shown.
    int shownEnd = shownBlockEnd(d);
    int spanEnd = nodeBlockEnd(d, g->CellIndex);
    int r = d + 1;
    while (r < std::min({shownEnd, spanEnd, RowCount()})) {
        TCellGraphic* inner = nodeGraphic(r);
        if (!inner || !inner->CellBoolean) {
            ++r;
            continue;
        }
        inner->CellBoolean = false;
        for (const auto& item : p->gridItems)
            if (inner->CellRowsTag != 0 && item->NodeTag() == inner->CellRowsTag)
                item->SetNodeTag(g->CellRowsTag);
        inner->CellRowsTag = 0;
        setEmbeddedControlVisible(1, r + 1, false);
        hideNodeRows(d + 1, r, g->CellRowsTag);
        shownEnd -= r - d;
        spanEnd -= (r - (d + 1)) + inner->CellIndex;
        r = d + 1;
    }
    hideNodeRows(d + 1, r - 1, g->CellRowsTag);
}

// Hides the shown display rows FromRow to ToRow as rows of the contraction
// Tag. Rows hidden before inside their real range stay as they were.
void TExStringGrid::hideNodeRows(int FromRow, int ToRow, int Tag)
{
    if (ToRow < FromRow)
        return;
    std::vector<int> displayed;
    for (int r = FromRow; r <= ToRow; ++r)
        displayed.push_back(r);
    const std::vector<int> reals = HiddenDisplayToRealRows(displayed, hiddenRowIndexes());
    HideRows(reals.front(), reals.back());
    std::vector<std::pair<int, int>> tags;
    for (int real : reals)
        tags.emplace_back(real, Tag);
    tagHiddenRows(std::move(tags));
}

// The expanded nodes at the ascending display rows Nodes contract as
// ContractNode on each from the bottom up would: a node inside the block of
// one before it is passed over, since the outer contraction takes its rows
// and leaves it expanded. Each node is flagged under a new tag and the shown
// rows of all blocks go in one pass, cut at the footer row as HideRows cuts
// them; only where a block holds a contracted node, whose rows and tag join
// the outer node's, do the nodes contract one at a time.
void TExStringGrid::contractTogether(const std::vector<int>& Nodes)
{
    if (Nodes.empty())
        return;
    std::vector<std::pair<int, int>> blocks;
    int passed = FixedRows();
    for (int d : Nodes) {
        const TCellGraphic* g = d >= passed && d < RowCount() ? nodeGraphic(d) : nullptr;
        if (!g || g->CellBoolean)
            continue;
        passed = std::min(shownBlockEnd(d), RowCount());
        blocks.emplace_back(d, passed);
    }
    TMarksFollowRecords marks(*this);
    TFooterCalcHeld footerHeld(*this);
    HideInplaceEdit();
    TScopedFlag force(p->forceSel, true);
    if (std::ranges::any_of(blocks, [this](const auto& block) { return holdsContractedNode(block.first, block.second); })) {
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            contractNodeAt(it->first);
        CalcFooter(-1);
        return;
    }
    const int footer = footerRowStart();
    std::vector<int> displayed;
    std::vector<int> tags;
    for (const auto& [node, end] : blocks)
        markContracted(node, std::min(end, footer), displayed, tags);
    if (!displayed.empty()) {
        const std::vector<int> reals = HiddenDisplayToRealRows(displayed, hiddenRowIndexes());
        TStructureChange change(*this);
        for (const auto& [node, end] : blocks)
            if (node + 1 < std::min(end, footer))
                setEmbeddedControlVisible(1, node + 1, false);
        hideShownRows(reals, TRemovalNotices::Ranges);
        tagContractedRows(reals, tags);
    }
    CalcFooter(-1);
}

bool TExStringGrid::holdsContractedNode(int ARow, int End)
{
    for (int r = ARow + 1; r < End; ++r)
        if (const TCellGraphic* inner = nodeGraphic(r); inner && inner->CellBoolean)
            return true;
    return false;
}

// Gives the records of the listed real rows (those that were hidden) their
// contraction's tag.
void TExStringGrid::tagHiddenRows(std::vector<std::pair<int, int>> RealTags)
{
    std::ranges::sort(RealTags);
    for (const auto& item : p->gridItems) {
        const auto it = std::ranges::lower_bound(RealTags, std::make_pair(item->Idx(), std::numeric_limits<int>::min()));
        if (it != RealTags.end() && it->first == item->Idx())
            item->SetNodeTag(it->second);
    }
}

void TExStringGrid::expandedNodeRows(std::vector<int>& Rows)
{
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (const TCellGraphic* g = nodeGraphic(r); g && !g->CellBoolean)
            Rows.push_back(DisplayToRealRow(r));
}

void TExStringGrid::ExpandNode(int ARow)
{
    TMarksFollowRecords marks(*this);
    if (p->cellNode->ExpandOne()) {
        std::vector<int> others;
        expandedNodeRows(others);
        for (int real : others)
            if (!IsHiddenRow(real))
                ContractNode(real);
    }
    ExpandNodeCore(ARow);
}

void TExStringGrid::ExpandNodeCore(int ARow) { expandNodesTogether({ARow}); }

// The rows of every node named come back together, at their real places,
// in one pass over the rows (each run of neighbouring rows shows the control
// of its first row, as showing the run alone would).
void TExStringGrid::expandNodesTogether(const std::vector<int>& Reals, bool HiddenToo)
{
    TFooterCalcHeld footerHeld(*this);
    std::vector<int> tags;
    bool opened = false;
    for (int real : Reals) {
        const bool hidden = IsHiddenRow(real);
        if (hidden && !HiddenToo)
            continue;
        TCellGraphic* g = hidden ? recordNodeGraphic(*p->gridItems[static_cast<size_t>(recordIndexOf(real))])
                                 : nodeGraphic(RealToDisplayRow(real));
        if (!g || !g->CellBoolean)
            continue;
        g->CellBoolean = false;
        opened = true;
        if (const int tag = std::exchange(g->CellRowsTag, 0); tag != 0)
            tags.push_back(tag);
    }
    if (!opened)
        return;
    std::ranges::sort(tags);
    const auto tagged = [&tags](const TGridItem& item) { return std::ranges::binary_search(tags, item.NodeTag()); };
    const int topRow = TopRow();
    const int row = Row();
    {
        TScopedSetting<TMouseActions> disjunctOff(p->mouseActions.get(), &TMouseActions::DisjunctRowSelectDirect,
                                                  &TMouseActions::SetDisjunctRowSelectDirect, false);
        TRowSelectOff rowSelectOff(*this);
        std::optional<TUpdateBatch> batch;
        if (p->controlList->Count() == 0)
            batch.emplace(*this);
        if (!tags.empty())
            showTaggedRows(tagged);
        batch.reset();
        if (rowSelectOff.Had()) {
            SetRow(std::min(row, RowCount() - 1));
            SetTopRow(topRow);
        }
    }
    CalcFooter(-1);
}

// Rows hidden under a contracted node would stay hidden for good once its
// row went: the node is expanded first, its rows shown in place.
bool TExStringGrid::expandNodesIn(int RowIndex, int RCount)
{
    if (p->numNodes <= 0 || RowIndex < 0)
        return false;
    std::vector<int> contracted;
    for (int r = RowIndex; r < std::min(RowIndex + RCount, RowCount()); ++r)
        if (const TCellGraphic* g = nodeGraphic(r); g && g->CellBoolean)
            contracted.push_back(DisplayToRealRow(r));
    // together, so that many nodes open in one pass over the rows; the rows
    // shown push the rows below down, and their marks go along
    TMarksFollowRecords marks(*this);
    expandNodesTogether(contracted);
    return !contracted.empty();
}

// Each pass opens the contracted nodes of the range together; the next pass
// opens those the last one showed, as opening each on the way down would.
bool TExStringGrid::expandNodesDown(int First, int& Last)
{
    bool opened = false;
    for (;;) {
        const int before = RowCount();
        if (!expandNodesIn(First, Last - First + 1))
            return opened;
        Last += RowCount() - before;
        opened = true;
    }
}

// The display rows, top to bottom, of the real rows a removal named before
// expanding made their indexes move.
std::vector<std::pair<int, int>> TExStringGrid::shownRunsOf(const std::vector<int>& Reals)
{
    std::vector<std::pair<int, int>> runs;
    for (const int real : Reals) {
        const int d = RealToDisplayRow(real);
        if (!runs.empty() && runs.back().first + runs.back().second == d)
            ++runs.back().second;
        else
            runs.emplace_back(d, 1);
    }
    return runs;
}

// A row hidden while grouped takes the grouping off and on again when it is
// shown: such rows go run by run, as each node's own expansion shows them.
void TExStringGrid::showTaggedRows(const std::function<bool(const TGridItem&)>& Tagged)
{
    std::vector<std::pair<int, int>> rows;
    bool aside = false;
    for (const auto& item : p->gridItems)
        if (Tagged(*item)) {
            rows.emplace_back(item->NodeTag(), item->Idx());
            aside = aside || item->HasAsideCell();
        }
    std::ranges::sort(rows);
    if (aside && p->groupColumn != -1) {
        // their node is open: they are in no contraction any more, which
        // would keep them hidden
        for (const auto& item : p->gridItems)
            if (Tagged(*item))
                item->SetNodeTag(0);
        for (size_t i = 0; i < rows.size();) {
            size_t j = i + 1;
            while (j < rows.size() && rows[j].first == rows[i].first && rows[j].second == rows[j - 1].second + 1)
                ++j;
            UnHideRows(rows[i].second, rows[j - 1].second);
            i = j;
        }
        return;
    }
    std::vector<int> runStarts;
    for (size_t i = 0; i < rows.size(); ++i)
        if (i == 0 || rows[i].first != rows[i - 1].first || rows[i].second != rows[i - 1].second + 1)
            runStarts.push_back(rows[i].second);
    std::ranges::sort(runStarts);
    showRows(Tagged, runStarts);
}

TExStringGrid::TNodesOpened TExStringGrid::OpenContractedNodes()
{
    TFooterCalcHeld footerHeld(*this);
    TNodesOpened opened;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (const TCellGraphic* g = nodeGraphic(r); g && g->CellBoolean) {
            opened.Nodes.push_back(DisplayToRealRow(r));
            opened.Tags.push_back(g->CellRowsTag);
        }
    std::vector<int> tags = opened.Tags;
    std::ranges::sort(tags);
    for (const auto& item : p->gridItems)
        if (item->NodeTag() != 0 && std::ranges::binary_search(tags, item->NodeTag()))
            opened.Rows.push_back({item->Idx(), item->NodeTag(), item->Level()});
    std::ranges::sort(opened.Rows, {}, &TNodesOpened::TRow::Real);
    TScopedFlag spare(p->keepSpareRecords, true);
    expandNodesTogether(opened.Nodes);
    return opened;
}

// The rows go as one pass over the grid (as one filter level would, without
// opening one), and take back their tags and levels.
void TExStringGrid::CloseOpenedNodes(const TNodesOpened& Opened)
{
    TFooterCalcHeld footerHeld(*this);
    if (!Opened.Rows.empty()) {
        TIntList displayed(-1, -1);
        for (const TNodesOpened::TRow& row : Opened.Rows)
            displayed.Add(RealToDisplayRow(row.Real));
        const int level = p->filterLevel;
        const size_t before = p->gridItems.size();
        HideRowList(displayed);
        p->filterLevel = level;
        for (size_t i = before; i < p->gridItems.size(); ++i) {
            TGridItem& item = *p->gridItems[i];
            const auto row = std::ranges::lower_bound(Opened.Rows, item.Idx(), {}, &TNodesOpened::TRow::Real);
            if (row == Opened.Rows.end() || row->Real != item.Idx())
                continue;
            item.SetNodeTag(row->Tag);
            item.SetLevel(row->Level);
        }
    }
    p->spareRecords.clear();
    for (size_t i = 0; i < Opened.Nodes.size(); ++i)
        if (TCellGraphic* g = nodeGraphic(RealToDisplayRow(Opened.Nodes[i]))) {
            g->CellBoolean = true;
            g->CellRowsTag = Opened.Tags[i];
        }
    CalcFooter(-1);
}

// Every node opens, also one whose own row the user hid (by hand or by a
// filter): its block's rows show, and its row comes back expanded.
void TExStringGrid::ExpandAll()
{
    TMarksFollowRecords marks(*this);
    TFooterCalcHeld footerHeld(*this);
    {
        TUpdateBatch batch(*this);
        // a node shown by the expansion of another may be contracted itself
        for (;;) {
            std::vector<int> contracted;
            for (int r = FixedRows(); r < RowCount(); ++r)
                if (TCellGraphic* g = nodeGraphic(r); g && g->CellBoolean)
                    contracted.push_back(DisplayToRealRow(r));
            for (const auto& item : p->gridItems)
                if (const TCellGraphic* g = recordNodeGraphic(*item); g && g->CellBoolean && item->NodeTag() == 0)
                    contracted.push_back(item->Idx());
            if (contracted.empty())
                break;
            expandNodesTogether(contracted, true);
        }
    }
    CalcFooter(-1);
}

// The blocks are hidden as one filter level. With other rows hidden already
// (a filter, hidden rows) the rows are hidden by their real indexes instead,
// so that expanding puts every row back at its place.
void TExStringGrid::ContractAll()
{
    TMarksFollowRecords marks(*this);
    TFooterCalcHeld footerHeld(*this);
    {
        TUpdateBatch batch(*this);
        ExpandAll();
        std::vector<int> displayed;
        std::vector<int> tags;
        // a node's block is its span here, without the reach of ContractNode
        // past a span of 0
        for (int r = FixedRows(); r < RowCount();) {
            const TCellGraphic* g = nodeGraphic(r);
            const int end = !g ? r + 1 : std::min(g->CellIndex > 0 ? shownBlockEnd(r) : r + 1, RowCount());
            if (g)
                markContracted(r, end, displayed, tags);
            r = end;
        }
        const std::vector<int> reals = HiddenDisplayToRealRows(displayed, hiddenRowIndexes());
        if (!displayed.empty() && NumHiddenRows() == 0) {
            TIntList rows(-1, -1);
            for (int b : displayed)
                rows.Add(b);
            HideRowList(rows);
        } else {
            hideEachFromTop(reals);
        }
        tagContractedRows(reals, tags);
    }
    CellControlsUpdate(false);
    CalcFooter(-1);
}

// Flags the node at display row ARow contracted under a new tag and adds the
// rows below it up to End, with that tag, to Displayed and Tags.
void TExStringGrid::markContracted(int ARow, int End, std::vector<int>& Displayed, std::vector<int>& Tags)
{
    TCellGraphic* g = nodeGraphic(ARow);
    g->CellBoolean = true;
    g->CellRowsTag = newRowsTag();
    for (int b = ARow + 1; b < End; ++b) {
        Displayed.push_back(b);
        Tags.push_back(g->CellRowsTag);
    }
}

void TExStringGrid::tagContractedRows(const std::vector<int>& Reals, const std::vector<int>& Tags)
{
    std::vector<std::pair<int, int>> realTags;
    realTags.reserve(Reals.size());
    for (size_t i = 0; i < Reals.size(); ++i)
        realTags.emplace_back(Reals[i], Tags[i]);
    tagHiddenRows(std::move(realTags));
}

// The contracted nodes among the shown rows (or those of Within, display
// rows) open together; their node graphics name them for contractAgain
// wherever rows went meanwhile.
std::vector<const TCellGraphic*> TExStringGrid::openContracted(const std::optional<std::vector<int>>& Within)
{
    std::vector<int> reals;
    std::vector<const TCellGraphic*> opened;
    const auto open = [&](int r) {
        if (const TCellGraphic* g = nodeGraphic(r); g && g->CellBoolean) {
            reals.push_back(DisplayToRealRow(r));
            opened.push_back(g);
        }
    };
    if (Within) {
        for (int r : *Within)
            if (r >= FixedRows() && r < RowCount())
                open(r);
    } else {
        for (int r = FixedRows(); r < RowCount(); ++r)
            open(r);
    }
    expandNodesTogether(reals);
    return opened;
}

// The nodes opened by openContracted that still stand contract again
// together.
void TExStringGrid::contractAgain(const std::vector<const TCellGraphic*>& Opened)
{
    if (Opened.empty())
        return;
    const std::unordered_set<const TCellGraphic*> nodes(Opened.begin(), Opened.end());
    std::vector<int> rows;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (const TCellGraphic* g = nodeGraphic(r); g && nodes.contains(g))
            rows.push_back(r);
    if (rows.empty())
        CalcFooter(-1);
    contractTogether(rows);
}

// ---- the tree --------------------------------------------------------------------------------

int TExStringGrid::GetParentRow(int ARow)
{
    if (p->numNodes <= 0)
        return -1;
    const bool node = nodeGraphic(ARow) != nullptr;
    const int limit = node ? GetNodeLevel(ARow) : 65535;
    int hidden = 0;
    for (int r = ARow; r >= FixedRows(); --r) {
        const TCellGraphic* g = nodeGraphic(r);
        if (!g || GetNodeLevel(r) >= limit)
            continue;
        if (g->CellBoolean)
            hidden += g->CellIndex - 1;
        if (ARow < r + g->CellIndex - hidden)
            return r;
    }
    return node ? ARow : -1;
}

// The parent and each outer node grow by the row and are expanded, so that
// the row is inserted into shown blocks.
void TExStringGrid::InsertChildRow(int ARow, int InsertAt)
{
    const int parent = GetParentRow(RealToDisplayRow(ARow));
    const int parentReal = parent >= 0 ? DisplayToRealRow(parent) : -1;
    int level = 0;
    if (parent >= 0) {
        UpdateNodeSpan(parent, 1);
        UpdateSubNodeCount(parent, 1);
        ExpandNode(parentReal);
        level = GetNodeLevel(RealToDisplayRow(parentReal));
        int current = RealToDisplayRow(parentReal);
        int currentLevel = level;
        while (currentLevel > 1) {
            const int outer = GetParentRow(current);
            if (outer < FixedRows() || outer == current || GetNodeLevel(outer) >= currentLevel)
                break;
            UpdateNodeSpan(outer, 1);
            UpdateSubNodeCount(outer, 1);
            const int outerReal = DisplayToRealRow(outer);
            ExpandNode(outerReal);
            current = RealToDisplayRow(outerReal);
            currentLevel = GetNodeLevel(current);
        }
    }
    const int d = RealToDisplayRow(ARow);
    int inserted = d + InsertAt;
    TScopedFlag spans(p->nodeSpansByCaller, true);
    if (nodeGraphic(d) && InsertAt == 0) {
        // the node row keeps only its node: its texts and other cells move
        // into the new first row of the block
        inserted = d + 1;
        InsertRows(inserted, 1);
        for (int c = 0; c < TotalColCount(); ++c) {
            SetGridCells(c, inserted, GridCells(c, d));
            SetGridCells(c, d, QString());
            if (c == 0)
                continue;
            SetGridObjects(c, inserted, GridObjects(c, d));
            SetGridObjects(c, d, nullptr);
        }
    } else {
        InsertRows(inserted, 1);
    }
    if (parent >= 0)
        CellProperties(0, inserted)->SetNodeLevel(level);
}

void TExStringGrid::RemoveChildRow(int ARow)
{
    int parent = GetParentRow(RealToDisplayRow(ARow));
    if (parent >= 0) {
        const int level = GetNodeLevel(parent);
        if (GetNodeSpan(parent) > 1) {
            UpdateNodeSpan(parent, -1);
            UpdateSubNodeCount(parent, -1);
        }
        for (;;) {
            const int parentReal = DisplayToRealRow(parent);
            ExpandNode(parentReal);
            parent = RealToDisplayRow(parentReal);
            if (GetNodeLevel(parent) <= 1)
                break;
            const int outer = GetParentRow(parent);
            if (outer < 0 || outer == parent || GetNodeLevel(outer) >= level)
                break;
            parent = outer;
            if (GetNodeSpan(parent) > 1) {
                UpdateNodeSpan(parent, -1);
                UpdateSubNodeCount(parent, -1);
            }
        }
    }
    const int d = RealToDisplayRow(ARow);
    {
        TScopedFlag spans(p->nodeSpansByCaller, true);
        RemoveRowsCore(d, 1);
    }
    // controls below the removed row move up with their rows
    for (int i = 0; i < p->controlList->Count(); ++i)
        if (TControlItem* control = p->controlList->Control(i); control->Y > ARow)
            --control->Y;
    --p->maxRowCount;
}

// The nodes above the row that reach over it, the nearest last: a node that
// no longer reaches over a row reaches over none below it.
std::optional<std::vector<int>> TExStringGrid::firstLevelParents(const std::vector<int>& Rows)
{
    std::vector<int> parents;
    std::vector<int> open;
    size_t next = 0;
    for (int r = FixedRows(); r < RowCount() && next < Rows.size(); ++r) {
        if (r == Rows[next]) {
            while (!open.empty() && open.back() + GetNodeSpan(open.back()) <= r)
                open.pop_back();
            if (!open.empty() && GetNodeLevel(open.back()) != 1)
                return std::nullopt;
            parents.push_back(open.empty() ? -1 : open.back());
            ++next;
            continue;
        }
        if (const TCellGraphic* g = nodeGraphic(r)) {
            if (g->CellBoolean)
                return std::nullopt;
            open.push_back(r);
        }
    }
    return parents;
}

// Each row shrinks its parent as its own removal would; the rows then go in
// one pass instead of one pass each. Cell controls, and nodes that open one
// at a time, keep the removal row by row.
void TExStringGrid::removeChildRowsTogether(const std::vector<int>& Rows)
{
    if (Rows.empty())
        return;
    const std::optional<std::vector<int>> parents =
        p->controlList->Count() > 0 || p->cellNode->ExpandOne() ? std::nullopt : firstLevelParents(Rows);
    if (!parents) {
        for (size_t i = 0; i < Rows.size(); ++i)
            RemoveChildRow(DisplayToRealRow(Rows[i] - static_cast<int>(i)));
        return;
    }
    for (const int parent : *parents)
        if (parent >= 0 && GetNodeSpan(parent) > 1) {
            UpdateNodeSpan(parent, -1);
            UpdateSubNodeCount(parent, -1);
        }
    TScopedFlag spans(p->nodeSpansByCaller, true);
    freeGoingRows(Rows);
    deleteRowList(Rows, true, TRemovalNotices::RowsFromTop);
    recountNodes();
    p->maxRowCount -= static_cast<int>(Rows.size());
}

void TExStringGrid::InsertNormalRow(int ARow) { InsertRows(RealToDisplayRow(ARow), 1); }

void TExStringGrid::RemoveNormalRow(int ARow)
{
    RemoveRows(ARow, 1);
    --p->maxRowCount;
}

// ---- the node glyph --------------------------------------------------------------------------

bool TExStringGrid::IsOnNodeGlyph(int ARow, int X)
{
    if (!p->mouseActions->PreciseNodeClick())
        return true;
    const int level = HasCellProperties(0, ARow) ? CellProperties(0, ARow)->NodeLevel() : 0;
    const int indent = p->cellNode->NodeIndent();
    const TBitmap* glyph = p->cellNode->ExpandGlyph();
    const bool noGlyph = !glyph || glyph->Empty();
    int right = 4;
    int margin = 4;
    switch (p->cellNode->NodeType()) {
    case cn3D:
        right = 6;
        margin = 0;
        break;
    case cnGlyph:
        right = noGlyph ? 0 : glyph->Width() / 2;
        margin = noGlyph ? 0 : 2;
        break;
    case cnLeaf:
        right = 8;
        margin = 2;
        break;
    default:
        break;
    }
    if (layoutDirection() != Qt::RightToLeft)
        return margin + (level - 1) * indent < X && X < right + level * indent;
    const bool allRowsShown = VisibleRowCount() >= RowCount() - FixedRows();
    const int bar = allRowsShown ? 0 : verticalScrollBar()->sizeHint().width();
    return width() - level * indent - right - 2 <= X + bar && X + bar < width() - (level - 1) * indent;
}
