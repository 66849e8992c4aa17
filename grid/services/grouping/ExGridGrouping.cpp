// Grouping: a column's runs of equal values become node rows with the value
// as their header (and optionally a summary row after each group); a second
// level adds headers inside the groups. The aggregates of each group are
// written into its header or summary row.
//
// -1 alone means "not grouped": a grid without fixed columns can be grouped by
// column 0, which takes the node column with it, so the nodes are carried
// across that column's removal and back when it returns.

#include "grid/engine/ExGridPrivate.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// No cell is expected to hold it, so the first data row always opens a group.
const QString Sentinel = QStringLiteral(u"\u00FF\u00FE");

// Restores ExpandOne also when an exception passes.
class TExpandOneOff {
public:
    explicit TExpandOneOff(TCellNode& node) : node_(node), old_(node.ExpandOne()) { node_.SetExpandOne(false); }
    ~TExpandOneOff() { node_.SetExpandOne(old_); }
    TExpandOneOff(const TExpandOneOff&) = delete;
    TExpandOneOff& operator=(const TExpandOneOff&) = delete;

private:
    TCellNode& node_;
    bool old_;
};

// The records count their sub-header's value in the footer of the
// sub-grouped column. Within an update batch the footer's recount waits for
// the batch's end (EndUpdate runs it): code writing every sub-header pays
// one recount over the rows, not one per sub-header. Every column is
// recounted then, as the batch may move the sub-grouped one.
void subValueChanged(TExStringGrid& grid, TExGridFooterState& footer, int column)
{
    if (!grid.LockUpdate() || footer.held > 0) {
        grid.CalcFooter(column);
        return;
    }
    footer.pendingAll = true;
}

// The first cell's properties and graphic a hidden row's record keeps.
const TCellProperties* recordProperties(const TGridItem& Item)
{
    return Item.Items()->Count() == 0 ? nullptr : dynamic_cast<const TCellProperties*>(Item.Items()->Objects(0));
}

const TCellGraphic* recordGraphic(const TGridItem& Item)
{
    const TCellProperties* props = recordProperties(Item);
    return props ? dynamic_cast<const TCellGraphic*>(props->GraphicObject()) : nullptr;
}

// A hidden row that is a header (a node outside every other block: the
// user's own nodes lie inside the groups) or a summary row the grouping made.
bool isGroupRowRecord(const TGridItem& Item)
{
    const TCellGraphic* graphic = recordGraphic(Item);
    if (!graphic)
        return false;
    return graphic->CellType == ctSummary || (graphic->CellType == ctNode && recordProperties(Item)->NodeLevel() == 1);
}

// A hidden row that is a sub-header of the second level known by Key.
bool isSubHeaderRecord(const TGridItem& Item, int Key)
{
    const TCellGraphic* graphic = recordGraphic(Item);
    return graphic && graphic->CellType == ctNode && graphic->CellVar == QVariant(Key);
}

// A record hidden before the second level was made still holds its own
// sub-kind, which the sub-group of the place it is shown at need not be.
bool holdsOwnSubValue(const TGridItem& Item, int Column)
{
    const TCellGraphic* graphic = recordGraphic(Item);
    const bool groupingRow = graphic && (graphic->CellType == ctNode || graphic->CellType == ctSummary);
    return !groupingRow && Column >= 0 && Column < Item.Items()->Count() && !Item.Items()->Strings(Column).isEmpty();
}

// A record hidden before the grouping (or its second level) was made holds
// its own value, which its place among the groups need not give it back: it
// lies in no group, joins no contraction, and comes back into the group of
// its own value by grouping again (a row whose header went while it was
// hidden stands where it is, with that header's value: restoreRowFromItem).
bool holdsOwnGroupValue(const TGridItem& Item, int Second)
{
    return (Item.HasAsideCell() && !Item.KeepsGoneHeaderValue()) ||
           (Second != -1 && holdsOwnSubValue(Item, Second));
}

// The cell object of a header's node or a summary row's mark, which the
// grouping keeps in column 0.
bool holdsGroupNode(const TObject* Object)
{
    const auto* props = dynamic_cast<const TCellProperties*>(Object);
    const auto* graphic = props ? dynamic_cast<const TCellGraphic*>(props->GraphicObject()) : nullptr;
    return graphic && (graphic->CellType == ctNode || graphic->CellType == ctSummary);
}

} // namespace

// ---- the group column ------------------------------------------------------------------------

int TExStringGrid::GroupColumn() const { return p->groupColumn; }

void TExStringGrid::SetGroupColumn(int Value)
{
    if (Value == -1)
        UnGroup();
    else if (Value > 0)
        Group(Value);
}

bool TExStringGrid::IsGrouping() const { return p->isGrouping; }

// ---- looks of header and summary rows ------------------------------------------------------

void TExStringGrid::paintGroupRow(int ARow, bool Summary)
{
    const TGrouping& g = *p->grouping;
    const TColor color = Summary ? g.SummaryColor() : g.HeaderColor();
    const TColor colorTo = Summary ? g.SummaryColorTo() : g.HeaderColorTo();
    const TColor text = Summary ? g.SummaryTextColor() : g.HeaderTextColor();
    if (color != clNone)
        SetRowColor(ARow, color);
    if (colorTo != clNone)
        SetRowColorTo(ARow, colorTo);
    if (text != clNone)
        SetRowFontColor(ARow, text);
}

void TExStringGrid::unpaintGroupRow(int ARow, bool Summary)
{
    const TGrouping& g = *p->grouping;
    if ((Summary ? g.SummaryColor() : g.HeaderColor()) != clNone)
        SetRowColor(ARow, clNone);
    if ((Summary ? g.SummaryColorTo() : g.HeaderColorTo()) != clNone)
        SetRowColorTo(ARow, clNone);
    if ((Summary ? g.SummaryTextColor() : g.HeaderTextColor()) != clNone)
        SetRowFontColor(ARow, clNone);
}

void TExStringGrid::insertSummaryRow(int ARow)
{
    InsertRows(ARow, 1, true);
    MarkSummaryRow(DisplayToRealRow(ARow));
    if (!p->grouping->MergeSummary())
        paintGroupRow(ARow, true);
}

// The text cell of a header (summary) row spans the rest of the row.
void TExStringGrid::mergeGroupRows()
{
    const TGrouping& g = *p->grouping;
    for (int b = FixedRows(); b < RowCount(); ++b) {
        const bool header = g.MergeHeader() && IsNode(b);
        const bool summary = g.MergeSummary() && g.Summary() && IsSummary(b);
        if (!header && !summary)
            continue;
        // the rest of the row is every real column after the first: a hidden
        // one among them stays inside, and the last shown one is reached
        MergeCells(1, b, TotalColCount() - 1, 1);
        const TColor color = header ? g.HeaderColor() : g.SummaryColor();
        const TColor colorTo = header ? g.HeaderColorTo() : g.SummaryColorTo();
        const TColor text = header ? g.HeaderTextColor() : g.SummaryTextColor();
        if (color != clNone)
            SetColors(1, b, color);
        if (colorTo != clNone)
            SetColorsTo(1, b, colorTo);
        if (text != clNone)
            SetFontColors(1, b, text);
    }
}

// The hidden rows below move up with the shown ones, as they moved down when
// the rows were inserted, so that each comes back at its own place. The rows'
// cells go in every real column, hidden ones included, and their properties
// (the merged header's, the colours) are freed whatever ClearTextOnly and
// SaveHiddenCells say: the store keeps the deleted rows past the row count,
// where a grid grown again would find them. The ascending rows go together,
// as one by one from the top: the rows below move once, not once per row.
void TExStringGrid::deleteGroupRows(const std::vector<int>& Rows)
{
    if (Rows.empty())
        return;
    for (const int r : Rows) {
        FreeCellPropertiesInRect(0, r, TotalColCount() - 1, r);
        ClearRows(r, 1);
    }
    deleteRowList(Rows, true, TRemovalNotices::RowsFromTop);
}

// ---- grouping ------------------------------------------------------------------------------

void TExStringGrid::Group(int Colindex)
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    if (Colindex < FixedCols())
        return;
    if (p->groupColumn != -1)
        UnGroup();
    // node rows of the grid's own would be sorted out of their blocks, and
    // ungrouping could not tell them from the headers it takes away: such a
    // grid is no flat grid to group
    if (p->numNodes > 0)
        return;
    // with every data row hidden the grid has lost its fixed rows for a
    // while: the header rows it keeps are no data to group
    const int fixed = titleRows();
    if (RowCount() - FixedFooters() <= fixed)
        return;
    // Destroyed after the batch closes: the search bar lays itself out anew.
    struct SearchBarRelayout {
        TExStringGrid& grid;
        ~SearchBarRelayout() { grid.relayoutSearchPanel(); }
    } searchBar{*this};
    TUpdateBatch batch(*this);
    TScopedFlag grouping(p->isGrouping, true);
    const TGrouping& g = *p->grouping;
    p->groupColumn = Colindex;
    p->groupWidth = ColWidths(RealToDisplayCol(Colindex));
    // every fixed row keeps its cell of the grouped column, a units row
    // below the titles as much as the titles
    p->groupCaptions.clear();
    for (int r = 0; r < FixedRows(); ++r)
        p->groupCaptions << GridCells(Colindex, r);
    p->groupFooters.clear();
    p->groupFooterCalcs.clear();
    for (int r = dataRowEnd(); r < RowCount(); ++r) {
        p->groupFooters << GridCells(Colindex, r);
        p->groupFooterCalcs.push_back(HasCellProperties(Colindex, r) ? CellProperties(Colindex, r)->CalcType() : acNONE);
    }
    const int h = Colindex == 1 ? 2 : 1;
    // the grouped column's removal below moves it where the texts go
    p->groupTextColumn = h;
    p->groupDirection = p->sortSettings->Direction();
    if (p->sortSettings->AutoSortForGrouping()) {
        p->sortSettings->SetColumn(Colindex);
        QSort();
    }

    p->groupValues.clear();
    p->groupCalcs.clear();
    for (auto& kept : p->keptGroupValues)
        kept.clear();
    // the values records took out of the groups of an earlier grouping are
    // no values of this one's groups
    p->groupsLeftByDrag.clear();
    openGroups(Colindex, h);

    // hidden rows are in no group: their cells of the column wait in their
    // records and come back with the column
    for (auto& item : p->gridItems)
        item->SetAsideCell(Colindex);
    p->groupColumnMarked = IsFlagSet(*p->colSelect, Colindex);
    noteGroupedCellNames(Colindex);
    removeGroupedColumn(Colindex);
    if (g.MergeHeader() || (g.MergeSummary() && g.Summary()))
        mergeGroupRows();
    if (p->cellNode->ExpandOne()) {
        for (int b = FixedRows(); b < RowCount(); ++b) {
            if (IsNode(b)) {
                ExpandNode(DisplayToRealRow(b));
                break;
            }
        }
    }
    if (Col() >= ColCount() || Row() >= RowCount())
        MoveToCell(FixedCols(), FixedRows());
    SetRow(FixedRows());
    // the footer counts the records, now among header and summary rows
    CalcFooter(-1);
}

// The header rows, and with Summary the summary rows, open in one pass over
// the grid, not one insertion each: a header before the first record of each
// run of one value, a summary row after its last; hidden rows, cell controls
// and row marks move down as each insertion would move them, and the footer
// row (fixed or floating) stays the last. Each header's node spans it and its records; the
// summary row lies just after the span. With no group opened (the first
// value is the sentinel) the first row spans the rest.
void TExStringGrid::openGroups(int Colindex, int TextColumn)
{
    const TGrouping& g = *p->grouping;
    const int end = dataRowEnd();
    std::vector<int> places;
    std::vector<size_t> headers; // the places that are headers
    std::vector<QString> values;
    QString before = Sentinel;
    for (int d = FixedRows(); d < end; ++d) {
        // highlighting is a view: records group by their own texts
        const QString value = GridCells(Colindex, d);
        const QString own = textWithoutTags(value);
        if (own != before) {
            if (g.Summary() && !headers.empty())
                places.push_back(d + static_cast<int>(places.size()));
            headers.push_back(places.size());
            places.push_back(d + static_cast<int>(places.size()));
            values.push_back(value);
        }
        before = own;
    }
    if (g.Summary() && !headers.empty())
        places.push_back(end + static_cast<int>(places.size()));
    insertRowsAt(places);
    const int walkEnd = end + static_cast<int>(places.size());
    if (headers.empty()) {
        if (walkEnd > FixedRows())
            AddNode(DisplayToRealRow(FixedRows()), walkEnd - FixedRows());
        return;
    }
    for (size_t k = 0; k < headers.size(); ++k) {
        const int header = places[headers[k]];
        // the row after the group's records: its summary row, or the next
        // header, or the end
        const int after = (k + 1 < headers.size() ? places[headers[k + 1]] : walkEnd) - (g.Summary() ? 1 : 0);
        SetCells(TextColumn, header, values[k]);
        if (!g.MergeHeader())
            paintGroupRow(header, false);
        AddNode(DisplayToRealRow(header), after - header);
        // highlighting is a view: the group's value is the cells' own text
        p->groupValues[nodeGraphic(header)] = textWithoutTags(values[k]);
        if (g.Summary()) {
            MarkSummaryRow(DisplayToRealRow(after));
            if (!g.MergeSummary())
                paintGroupRow(after, true);
        }
    }
}

// Column 0 carries the node graphics: the header rows' nodes stay in column 0
// while the grouped column goes, and the next column's cells keep their own
// objects (the grouped cells' own objects go with the column).
void TExStringGrid::removeGroupedColumn(int Colindex)
{
    if (Colindex != 0) {
        RemoveCols(Colindex, 1);
        return;
    }
    std::vector<TObject*> nodeColumn(static_cast<size_t>(RowCount()));
    for (int r = 0; r < RowCount(); ++r) {
        nodeColumn[static_cast<size_t>(r)] = GridObjects(0, r);
        SetGridObjects(0, r, nullptr);
    }
    RemoveCols(0, 1);
    for (int r = 0; r < RowCount(); ++r) {
        TObject* object = nodeColumn[static_cast<size_t>(r)];
        if (!object)
            continue;
        if (!holdsGroupNode(object)) {
            delete object;
            continue;
        }
        if (HasCellProperties(0, r))
            FreeCellProperties(0, r);
        SetGridObjects(0, r, object);
    }
}

void TExStringGrid::restoreGroupedColumn(int Colindex)
{
    {
        TScopedFlag grouping(p->isGrouping, true);
        InsertCols(Colindex, 1);
    }
    if (Colindex != 0)
        return;
    for (int r = 0; r < RowCount(); ++r) {
        if (!holdsGroupNode(GridObjects(1, r)))
            continue;
        SetGridObjects(0, r, GridObjects(1, r));
        SetGridObjects(1, r, nullptr);
    }
}

// The rows the grouping made: the headers of both levels and the summary
// rows (the user's own nodes inside a group are none).
bool TExStringGrid::isGroupingRow(int ARow)
{
    if (p->groupColumn == -1 || ARow < FixedRows() || ARow >= RowCount())
        return false;
    // one look at the row's graphic: a record row has none
    const auto* graphic = dynamic_cast<const TCellGraphic*>(GraphicObjects(0, ARow));
    if (!graphic)
        return false;
    if (graphic->CellType != ctNode)
        return IsSummary(ARow);
    return CellProperties(0, ARow)->NodeLevel() == 1 ||
           (p->subGroupKey != -1 && graphic->CellVar == QVariant(p->subGroupKey));
}

// The span a header's node took when made counts neither the rows inserted
// into its group since (typed, pasted, dropped) nor those gone: the group
// reaches to its summary row or the next header of its level or above.
int TExStringGrid::groupBlockEnd(int Header)
{
    const int level = GetNodeLevel(Header);
    const int end = dataRowEnd();
    for (int r = Header + 1; r < end; ++r)
        if (IsSummary(r) || (nodeGraphic(r) && GetNodeLevel(r) <= level) || standsAfterGroups(r, Header))
            return r;
    return std::max(end, Header + 1);
}

int TExStringGrid::groupMembers(int Header)
{
    const int end = groupBlockEnd(Header);
    const int last = end < RowCount() ? DisplayToRealRow(end) : TotalRowCount();
    const auto inNoGroup = [this](int Real) {
        const int record = recordIndexOf(Real);
        return record >= 0 && hiddenHoldsOwnValue(*p->gridItems[size_t(record)]);
    };
    int members = 0;
    for (int real = DisplayToRealRow(Header) + 1; real < last; ++real) {
        const TCellGraphic* graphic = realRowGraphic(real);
        if (graphic && (graphic->CellType == ctNode || graphic->CellType == ctSummary))
            continue;
        // a hidden record at the group's end may be one whose header went,
        // and one hidden before the grouping lies in no group
        if (!IsHiddenRow(real) || (!hiddenStandsAfterGroups(real, Header) && !inNoGroup(real)))
            ++members;
    }
    return members;
}

bool TExStringGrid::movesGroupingRows(int FromRow, int Count)
{
    if (p->groupColumn == -1 || p->isGrouping)
        return false;
    for (int r = FromRow; r < FromRow + Count; ++r)
        if (isGroupingRow(r))
            return true;
    return false;
}

// The summary row of a group that still has rows (a contracted header hides
// them).
bool TExStringGrid::groupRowHoldsRows(int ARow)
{
    if (!isGroupingRow(ARow) || IsNode(ARow))
        return false;
    return !(ARow > FixedRows() && IsNode(ARow - 1) && !headsRows(ARow - 1));
}

// A group whose records are hidden (by HideRow) still holds them: they lie
// between the header and the group's end among the real rows.
bool TExStringGrid::headsRows(int Header)
{
    const TCellGraphic* node = nodeGraphic(Header);
    if (node->CellBoolean)
        return node->CellIndex > 1;
    const int end = groupBlockEnd(Header);
    return end > Header + 1 || groupRealEnd(Header, end) > DisplayToRealRow(Header) + 1;
}

// The hidden rows between a group's last shown row and the next shown row
// are the group's as far as its span reaches: those after it (records whose
// header went, hidden by the user) are in no group.
int TExStringGrid::groupRealEnd(int Header, int BlockEnd)
{
    const int realHeader = DisplayToRealRow(Header);
    const int next = BlockEnd < RowCount() ? DisplayToRealRow(BlockEnd) : TotalRowCount();
    const int lastShown = BlockEnd > Header + 1 ? DisplayToRealRow(BlockEnd - 1) + 1 : realHeader + 1;
    return std::max(lastShown, std::min(next, realHeader + std::max(nodeGraphic(Header)->CellIndex, 1)));
}

// A row put into a group by any act (InsertRows by code, a drop, a paste
// with insert) widens its group's span and its sub-group's, as the Insert
// key does, so that contracting the group hides it and a sort inside the
// groups keeps it there; a row taken out narrows them. A row standing after
// the groups (its header removed) is in none of them, though a sub-group
// left standing there takes it.
void TExStringGrid::widenGroupsAt(int ARow, int Count)
{
    if (p->groupColumn == -1 || p->isGrouping || p->nodeSpansByCaller || Count <= 0)
        return;
    const TGroupHeads heads = groupHeadsAbove(ARow);
    int level = 0;
    for (const int head : {heads.Header, heads.Sub}) {
        if (head == -1 || standsAfterGroups(ARow, head))
            continue;
        UpdateNodeSpan(head, Count);
        level = GetNodeLevel(head);
    }
    if (level == 0)
        return;
    for (int r = ARow; r < ARow + Count; ++r)
        CellProperties(0, r)->SetNodeLevel(level);
}

TExStringGrid::TGroupHeads TExStringGrid::groupHeadsAbove(int ARow)
{
    TGroupHeads heads;
    for (int r = ARow - 1; r >= FixedRows(); --r) {
        if (IsSummary(r))
            return heads;
        if (!nodeGraphic(r))
            continue;
        if (GetNodeLevel(r) == 1) {
            heads.Header = r;
            return heads;
        }
        if (heads.Sub == -1 && isGroupingRow(r))
            heads.Sub = r;
    }
    return heads;
}

int TExStringGrid::groupLandingRow(int ARow)
{
    if (p->groupColumn == -1 || ARow < FixedRows() || ARow >= dataRowEnd() || !isGroupingRow(ARow))
        return ARow;
    if (IsSummary(ARow)) {
        // the group it closes is the one of the nearest header above
        for (int r = ARow - 1; r >= FixedRows() && !IsSummary(r); --r)
            if (nodeGraphic(r) && GetNodeLevel(r) == 1) {
                if (GetNodeState(r))
                    ExpandNode(DisplayToRealRow(r));
                break;
            }
        return ARow;
    }
    const int level = GetNodeLevel(ARow);
    int r = ARow;
    do {
        if (GetNodeState(r))
            ExpandNode(DisplayToRealRow(r));
        ++r;
    } while (r < dataRowEnd() && nodeGraphic(r) && isGroupingRow(r) && GetNodeLevel(r) > level);
    return r;
}

int TExStringGrid::removeGroupsLeftEmpty(const TGroupHeads& Left, int At)
{
    // the sub-group first: it stands below its header
    for (const int head : {Left.Sub, Left.Header}) {
        if (head < FixedRows() || head >= RowCount() || !IsNode(head) || !isGroupingRow(head) || headsRows(head))
            continue;
        const int before = RowCount();
        removeEmptyGroupRow(head);
        if (head < At)
            At -= before - RowCount();
    }
    return At;
}

// Rows: the ascending shown rows about to go. One walk from the first one's
// header down to the last row.
void TExStringGrid::narrowGroupsOf(const std::vector<int>& Rows)
{
    if (Rows.empty() || p->groupColumn == -1 || p->isGrouping || p->nodeSpansByCaller)
        return;
    auto [header, sub] = groupHeadsAbove(Rows.front());
    std::map<int, int> narrowed;
    size_t next = 0;
    for (int r = Rows.front(); r <= Rows.back() && r < RowCount(); ++r) {
        const bool goes = next < Rows.size() && Rows[next] == r;
        if (goes)
            ++next;
        if (IsSummary(r)) {
            header = sub = -1;
            continue;
        }
        const bool grouping = nodeGraphic(r) && isGroupingRow(r);
        if (grouping && GetNodeLevel(r) == 1) {
            header = r;
            sub = -1;
            continue;
        }
        if (goes && header != -1 && !standsAfterGroups(r, header))
            ++narrowed[header];
        if (goes && !grouping && sub != -1 && !standsAfterGroups(r, sub))
            ++narrowed[sub];
        if (grouping)
            sub = r;
    }
    for (const auto& [row, count] : narrowed)
        UpdateNodeSpan(row, -std::min(count, GetNodeSpan(row) - 1));
}

// ---- ungrouping ----------------------------------------------------------------------------

void TExStringGrid::UnGroup()
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    if (p->groupColumn == -1)
        return;
    if (p->subGroupKey != -1)
        SubUnGroup(p->subGroupColumn);
    const TGrouping& g = *p->grouping;
    TExpandOneOff expandOneOff(*p->cellNode);
    {
        // the rows the nodes bring back are not grouped again on the way
        TScopedFlag grouping(p->isGrouping, true);
        // a header or summary row hidden while grouped is shown first: a
        // header gives its rows their value, and both go with the grouping
        showHiddenRecords(isGroupRowRecord);
        ExpandAll();
    }
    {
        TUpdateBatch batch(*this);
        // columns removed while grouped may leave the grouped column's place
        // past the last column: it comes back after the last one
        const int column = std::min(p->groupColumn, TotalColCount());
        restoreGroupedColumn(column);
        if (std::exchange(p->groupColumnMarked, false))
            setColFlag(RealToDisplayCol(column), true);
        const int h = column == 1 ? 2 : 1;
        // a row hidden while grouped takes the value of the group it was
        // hidden from: the value it kept from a header that went, else the
        // group of the rows above its place (the shown row at its place is
        // another record, whose kept value is not its own)
        for (auto& item : p->gridItems)
            if (!item->PutBackCell(column) && column < item->Items()->Count())
                item->Items()->SetStrings(column, keptHiddenGroupValue(item->Idx(), 0).value_or(groupValueBefore(
                                                      std::min(RealToDisplayRow(item->Idx()), footerRowStart()), h)));
        const std::vector<std::pair<int, int>> names = giveGroupedCellNamesBack(column);
        SetColWidths(RealToDisplayCol(column), p->groupWidth);
        for (int r = 0; r < FixedRows() && r < int(p->groupCaptions.size()); ++r)
            SetCells(column, r, p->groupCaptions[r]);
        for (int i = 0, r = dataRowEnd(); r < RowCount() && i < int(p->groupFooters.size()); ++i, ++r) {
            SetCells(column, r, p->groupFooters[i]);
            if (p->groupFooterCalcs[size_t(i)] != acNONE)
                CellProperties(column, r)->SetCalcType(p->groupFooterCalcs[size_t(i)]);
        }
        // the rows a drag's step keeps for Undo and Redo take their group's
        // value too, and no longer stand before a header that goes
        if (TExGridUndoRedo* undo = UndoRedo()) {
            // a row a drag took out of a group it left empty takes that
            // group's value, wherever the group's header went
            undo->ColumnBack(
                column, 0, [this, h](int ARow) { return keptGroupValue(ARow, 0).value_or(groupValueAbove(ARow, h)); },
                [this](const std::vector<int>& Tags) { return groupLeftByDrag(Tags, 0); }, names);
            undo->AnchorsOffRows([this](int ARow) { return isGroupingRow(ARow); });
        }
        TScopedFlag grouping(p->isGrouping, true);
        // the headers are the nodes of the first level, noted before any
        // goes; the user's own nodes lie inside the groups and stay with
        // their rows
        const int end = RowCount() - FixedFooters();
        std::vector<const TCellGraphic*> headers;
        for (int r = FixedRows(); r < end; ++r)
            if (GetNodeLevel(r) == 1)
                headers.push_back(nodeGraphic(r));
        std::ranges::sort(headers);
        // the header and summary rows the walk passes go together after it
        std::vector<bool> going(static_cast<size_t>(RowCount()), false);
        const auto dropSummary = [this, &g, &going](int Summary) {
            if (g.MergeSummary())
                SplitCells(1, Summary);
            else
                unpaintGroupRow(Summary, true);
            going[static_cast<size_t>(Summary)] = true;
        };
        QString value;
        for (int r = FixedRows(); r < end; ++r) {
            if (going[static_cast<size_t>(r)])
                continue;
            // the summary row of a group whose header the user removed
            if (IsSummary(r)) {
                dropSummary(r);
                continue;
            }
            if (!nodeGraphic(r) || !std::ranges::binary_search(headers, nodeGraphic(r))) {
                // records whose header the user removed, and rows put in
                // after them, take its value
                value = keptGroupValue(r, 0).value_or(value);
                SetCells(column, r, value);
                continue;
            }
            const int summary = groupBlockEnd(r);
            if (summary < RowCount() && IsSummary(summary))
                dropSummary(summary);
            value = groupValue(r, h);
            RemoveNode(DisplayToRealRow(r));
            FreeCellProperties(0, r);
            if (g.MergeHeader())
                SplitCells(1, r);
            else
                unpaintGroupRow(r, false);
            going[static_cast<size_t>(r)] = true;
        }
        std::vector<int> rows;
        for (int r = FixedRows(); r < RowCount(); ++r)
            if (going[static_cast<size_t>(r)])
                rows.push_back(r);
        deleteGroupRows(rows);
        p->groupColumn = -1;
        p->groupValues.clear();
        p->keptGroupValues[0].clear();
    }
    // a step on a header row that went (its text typed over) can no longer
    // be undone: it is not offered
    if (TExGridUndoRedo* undo = UndoRedo(); undo && !p->regrouping)
        undo->DropUnplayableSteps();
    CalcFooter(-1);
    Invalidate();
}

void TExStringGrid::noteGroupedCellNames(int Colindex)
{
    p->groupedCellNames.clear();
    if (!UndoRedo())
        return;
    const int stays = Colindex > 0 ? 0 : 1;
    if (stays >= TotalColCount())
        return;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (const int tag = HeldUndoTag(Colindex, r))
            p->groupedCellNames.emplace_back(UndoCellTag(stays, r), tag);
}

// A row hidden while grouped keeps the cell naming it among its hidden
// cells: its cell of the column coming back takes the identity there. The
// names are answered for the rows a step of the history keeps out.
std::vector<std::pair<int, int>> TExStringGrid::giveGroupedCellNamesBack(int Column)
{
    std::vector<std::pair<int, int>> names = std::exchange(p->groupedCellNames, {});
    if (names.empty())
        return names;
    const std::vector<TPoint> places = UndoTagPlaces();
    std::unordered_map<int, int> hidden;
    for (const auto& [name, tag] : names)
        if (name > 0 && size_t(name) < places.size() && places[size_t(name)].Y >= 0)
            CellProperties(Column, places[size_t(name)].Y)->SetUndoTag(tag);
        else if (name > 0)
            hidden.emplace(name, tag);
    if (hidden.empty())
        return names;
    for (auto& item : p->gridItems) {
        TStringList* items = item->Items();
        if (Column >= items->Count())
            continue;
        for (int c = 0; c < items->Count(); ++c) {
            const auto* props = dynamic_cast<const TCellProperties*>(items->Objects(c));
            const auto named = props ? hidden.find(props->UndoTag()) : hidden.end();
            if (named == hidden.end())
                continue;
            auto* own = dynamic_cast<TCellProperties*>(items->Objects(Column));
            if (!own && !items->Objects(Column)) {
                own = new TCellProperties(this, Column, item->Idx());
                items->SetObjects(Column, own);
            }
            if (own)
                own->SetUndoTag(named->second);
            break;
        }
    }
    return names;
}

// A header's text written by code, replaced or typed over while grouped is
// its group's value from then on: UnGroup gives it to the group's records.
// The aggregates a group calculation writes into a header are no value.
// A sub-header's value is what its records count in the footer of the
// sub-grouped column: that footer follows a new one.
void TExStringGrid::CellTextWritten(int ACol, int ARow, const QString& Value)
{
    if (p->groupColumn == -1 || p->isGrouping || p->groupCalcRunning || ARow < FixedRows() || ARow >= RowCount())
        return;
    if (ACol != headerTextCol(ARow))
        return;
    const TCellGraphic* node = nodeGraphic(ARow);
    QString& value = p->groupValues[node];
    const QString before = std::exchange(value, textWithoutTags(Value));
    if (value != before && p->subGroupKey != -1 && node->CellVar == QVariant(p->subGroupKey))
        subValueChanged(*this, p->footer, p->subGroupColumn);
}

void TExStringGrid::hiddenHeaderWritten(const TGridItem& Item, const TOutsideCell& Cell, const QString& Value)
{
    const TCellGraphic* node = recordGraphic(Item);
    if (p->groupColumn == -1 || !node || node->CellType != ctNode)
        return;
    const bool sub = p->subGroupKey != -1 && node->CellVar == QVariant(p->subGroupKey);
    int col = -1;
    if (sub)
        col = p->subGroupTextColumn;
    else if (recordProperties(Item)->NodeLevel() == 1)
        col = p->groupTextColumn;
    // a merged header's text stands in its range's base cell
    const int last =
        Cell.props && Cell.props->IsBaseCell() ? Cell.col + std::max(Cell.props->CellSpanX(), 0) : Cell.col;
    if (col < Cell.col || col > last)
        return;
    QString& value = p->groupValues[node];
    const QString before = std::exchange(value, textWithoutTags(Value));
    // its records count a sub-header's value in the sub-grouped column
    if (sub && value != before)
        subValueChanged(*this, p->footer, p->subGroupColumn);
}

int TExStringGrid::headerTextCol(int ARow)
{
    const TCellGraphic* node = nodeGraphic(ARow);
    if (!node)
        return -1;
    // a sub-header holds its text right of the sub-grouped column, a header
    // in the first column after the grouped one went; both follow their
    // columns through column acts
    int col = -1;
    if (p->subGroupKey != -1 && node->CellVar == QVariant(p->subGroupKey))
        col = p->subGroupTextColumn;
    else if (GetNodeLevel(ARow) == 1)
        col = p->groupTextColumn;
    // a merged header's text stands in its range's base cell, which a
    // column moved within the range leaves where it is
    if (col >= 0 && col < TotalColCount() && IsMergedCell(col, ARow))
        col = BaseCell(col, ARow).X;
    const bool filled = col >= 0 && col < TotalColCount() && !GridCells(col, ARow).isEmpty();
    // a column swapped through a merged header's range re-forms the range
    // around the cells left in it: the text went with the range's base; a
    // column moved out of the range took the level's column along, where a
    // group calculation may have written since
    const auto noted = p->groupValues.find(node);
    if (noted == p->groupValues.end() || noted->second.isEmpty() ||
        (filled && textWithoutTags(GridCells(col, ARow)) == noted->second))
        return col;
    for (int c = 0; c < TotalColCount(); ++c)
        if (textWithoutTags(GridCells(c, ARow)) == noted->second)
            return c;
    return col;
}

// The rows come back together, each as its own UnHideRows would show it
// (with the control of its first cell): one pass over the grid, not one each.
void TExStringGrid::showHiddenRecords(const std::function<bool(const TGridItem&)>& Which)
{
    std::vector<int> reals;
    for (const auto& item : p->gridItems)
        if (Which(*item))
            reals.push_back(item->Idx());
    if (reals.empty())
        return;
    std::ranges::sort(reals);
    TFooterCalcHeld footerHeld(*this);
    showRows(Which, reals);
}

QString TExStringGrid::groupValue(int ARow, int HeaderCol)
{
    const auto noted = p->groupValues.find(nodeGraphic(ARow));
    return noted != p->groupValues.end() ? noted->second : GridCells(HeaderCol, ARow);
}

// Headers are the nodes of the first level; the user's own nodes inside a
// group lie deeper. A record whose header the user removed keeps its value,
// and so do the rows after it up to the next header.
QString TExStringGrid::groupValueAbove(int ARow, int HeaderCol)
{
    if (ARow < RowCount())
        if (const std::optional<QString> kept = keptGroupValue(ARow, 0))
            return *kept;
    return groupValueBefore(ARow, HeaderCol);
}

QString TExStringGrid::groupValueBefore(int ARow, int HeaderCol)
{
    for (int r = std::min(ARow, RowCount()) - 1; r >= FixedRows(); --r) {
        if (IsNode(r) && GetNodeLevel(r) == 1)
            return groupValue(r, HeaderCol);
        if (const std::optional<QString> kept = keptGroupValue(r, 0))
            return *kept;
    }
    return {};
}

// A record taken out by a step of the history goes back with the values the
// grouping took from it: its group's (the value a header that went left it,
// else the value of the header above), and where its cell of the sub-grouped
// column was emptied, its sub-group's.
std::vector<std::optional<QString>> TExStringGrid::UndoOutlineValues(int ARow)
{
    if (p->groupColumn == -1 || ARow < FixedRows() || ARow >= RowCount() || isGroupingRow(ARow))
        return {};
    std::vector<std::optional<QString>> values(2);
    values[0] = keptGroupValue(ARow, 0);
    for (int r = ARow - 1; !values[0] && r >= FixedRows(); --r) {
        if (IsNode(r) && GetNodeLevel(r) == 1)
            values[0] = groupValue(r, std::max(headerTextCol(r), 0));
        else
            values[0] = keptGroupValue(r, 0);
    }
    const int sub = p->subGroupColumn;
    if (p->subGroupKey != -1 && sub >= 0 && sub < TotalColCount()) {
        values[1] = keptGroupValue(ARow, 1);
        if (!values[1] && GridCells(sub, ARow).isEmpty())
            values[1] = subGroupValueAbove(ARow, p->subGroupKey);
    }
    return values;
}

// A header the user removes leaves its records standing on after the rows
// above: they keep the header's value, which UnGroup gives them back instead
// of the value of the header above. Records that kept a value already keep
// theirs.
void TExStringGrid::keepValuesOfGoingHeaders(const std::vector<int>& Rows)
{
    if (p->groupColumn == -1 || p->isGrouping)
        return;
    // records that go with their header keep nothing
    std::vector<int> going = Rows;
    std::ranges::sort(going);
    // every going header's records are found before any keeps a value: a
    // record keeping its header's value would otherwise stand outside its
    // sub-header's group, which then went without giving it its value
    struct TGoingHeader {
        int header;
        int level;
        QString value;
        int end;
        std::vector<TGridItem*> hidden;
    };
    std::vector<TGoingHeader> headers;
    for (const int header : Rows) {
        if (header < FixedRows() || header >= RowCount() || !IsNode(header) || !isGroupingRow(header))
            continue;
        const int end = groupBlockEnd(header);
        TGoingHeader& entry = headers.emplace_back(TGoingHeader{header, GetNodeLevel(header) == 1 ? 0 : 1,
                                                   groupValue(header, std::max(headerTextCol(header), 0)), end, {}});
        // the hidden records under it keep the value as the shown ones do
        // (a hidden record after them may stand after the groups already;
        // one hidden before the grouping lies in no group and keeps its own)
        const int firstReal = DisplayToRealRow(header) + 1;
        const int lastReal = end < RowCount() ? DisplayToRealRow(end) : TotalRowCount();
        for (auto& item : p->gridItems)
            if (item->Idx() >= firstReal && item->Idx() < lastReal && !hiddenStandsAfterGroups(item->Idx(), header) &&
                !hiddenHoldsOwnValue(*item))
                entry.hidden.push_back(item.get());
    }
    for (const auto& [header, level, value, end, hidden] : headers) {
        for (int r = header + 1; r < end; ++r)
            if (!std::ranges::binary_search(going, r) && !isGroupingRow(r) && !keptGroupValue(r, level))
                keepGroupValue(level, r, value);
        for (TGridItem* item : hidden) {
            if (level == 0)
                item->SetAsideText(value);
            else
                p->keptGroupValues[1][GiveUndoTag(*rowMarkProperties(item->Idx(), true))] = value;
        }
    }
}

// The records of a header the user removed stand after the group above, not
// in it: contracting that group leaves them shown. A sub-header among such
// records heads those of the same value up to records whose sub-header went;
// it stands after the group above as the first record it heads does.
bool TExStringGrid::standsAfterGroups(int ARow, int Header)
{
    if (p->keptGroupValues[0].empty() && p->keptGroupValues[1].empty())
        return false;
    // a sub-header whose header went stands for the records under it
    const bool subHeader = GetNodeLevel(Header) <= 1 && ARow + 1 < RowCount() && nodeGraphic(ARow) &&
                           GetNodeLevel(ARow) > 1 && isGroupingRow(ARow);
    const int row = subHeader ? ARow + 1 : ARow;
    return keptValuesStandAfter(Header, keptGroupValue(row, 0), [&] { return keptGroupValue(row, 1); });
}

bool TExStringGrid::hiddenStandsAfterGroups(int ARow, int Header)
{
    return keptValuesStandAfter(Header, keptHiddenGroupValue(ARow, 0), [&] { return keptHiddenGroupValue(ARow, 1); });
}

bool TExStringGrid::keptValuesStandAfter(int Header, const std::optional<QString>& Outside,
                                         const std::function<std::optional<QString>()>& OwnSub)
{
    if (GetNodeLevel(Header) <= 1)
        return Outside.has_value();
    // the sub-group's own records start right after its header, a hidden
    // one too
    const int first = DisplayToRealRow(Header) + 1;
    const std::optional<QString> own = IsHiddenRow(first)       ? keptHiddenGroupValue(first, 0)
                                       : Header + 1 < RowCount() ? keptGroupValue(Header + 1, 0)
                                                                 : std::nullopt;
    return Outside != own || OwnSub().has_value();
}

// The row's first cell names it, as it names the row in the undo history; a
// column that goes hands the name to a cell that stays (RemoveCols).
void TExStringGrid::keepGroupValue(int Level, int ARow, const QString& Value)
{
    p->keptGroupValues[Level][UndoCellTag(0, ARow)] = Value;
}

std::optional<QString> TExStringGrid::keptGroupValue(int ARow, int Level)
{
    const std::map<int, QString>& values = p->keptGroupValues[Level];
    if (values.empty())
        return std::nullopt;
    for (int c = 0; c < TotalColCount(); ++c)
        if (const int tag = HeldUndoTag(c, ARow))
            if (const auto kept = values.find(tag); kept != values.end())
                return kept->second;
    return std::nullopt;
}

std::optional<QString> TExStringGrid::keptHiddenGroupValue(int ARow, int Level)
{
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return std::nullopt;
    const TGridItem& item = *p->gridItems[size_t(record)];
    const std::map<int, QString>& values = p->keptGroupValues[Level];
    const TStringList* items = item.Items();
    for (int c = 0; !values.empty() && c < items->Count(); ++c)
        if (const auto* props = dynamic_cast<const TCellProperties*>(items->Objects(c)))
            if (const auto kept = values.find(props->UndoTag()); kept != values.end())
                return kept->second;
    if (Level == 0 && item.KeepsGoneHeaderValue())
        return item.AsideText();
    return std::nullopt;
}

// A record whose header went before the second level was made stands in no
// sub-group: the sub-kind its cell holds is its own, and its place is where
// it stands.
bool TExStringGrid::hiddenHoldsOwnValue(const TGridItem& Item)
{
    return holdsOwnGroupValue(Item, keptHiddenGroupValue(Item.Idx(), 0) ? -1 : p->subGroupColumn);
}

// A hidden row comes back into its group by grouping again: the sums the
// groups showed and the groups the user contracted are made again too.
bool TExStringGrid::showRegrouped(const std::function<bool(const TGridItem&)>& Shown, const std::function<void()>& Show)
{
    const int column = p->groupColumn;
    const auto holdsAside = [this, &Shown](const auto& item) { return hiddenHoldsOwnValue(*item) && Shown(*item); };
    if (column == -1 || p->isGrouping || std::ranges::none_of(p->gridItems, holdsAside))
        return false;
    regroupAround(Show, false);
    return true;
}

// The outline is made again around Between: the same levels, the sums the
// groups showed and the groups the user contracted. With NewContracted, a
// group that did not stand before is contracted when every group was.
void TExStringGrid::regroupAround(const std::function<void()>& Between, bool NewContracted)
{
    // where UnGroup puts the grouped column back (after the last one when
    // columns removed while grouped left its place past the end); the
    // outline made again keeps that place, so that columns put in later
    // find the grouped one where they would have without it
    const int place = p->groupColumn;
    const int column = std::min(place, TotalColCount());
    const int second = p->subGroupColumn;
    const std::vector<std::pair<int, int>> calcs = p->groupCalcs;
    bool everyContracted = true;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (IsNode(r) && isGroupingRow(r) && GetNodeLevel(r) == 1 && !GetNodeState(r))
            everyContracted = false;
    const std::vector<QStringList> contracted = openContractedGroups();
    const int textColumn = p->groupTextColumn;
    const int subTextColumn = p->subGroupTextColumn;
    // a column act that put the headers' texts over their sums (a column
    // removed before the texts') left the texts showing: so they stay
    const bool textsOverSums = headerTextsShownIn(textColumn);
    // the same grouping made again: the values records a drag took out of
    // its groups stay theirs
    auto leftByDrag = p->groupsLeftByDrag;
    {
        TScopedFlag regrouping(p->regrouping, true);
        UnGroup();
    }
    Between();
    // a step on rows Between showed again (a drop's rows hidden since) is
    // still offered
    if (TExGridUndoRedo* undo = UndoRedo())
        undo->DropUnplayableSteps();
    {
        // the groups come back in the order they stood, and the user's sort
        // column and direction stay theirs
        TSortSettings& sort = *p->sortSettings;
        const auto restore = qScopeGuard([&sort, sortColumn = sort.Column(), direction = sort.Direction()] {
            sort.SetColumn(sortColumn);
            sort.SetDirection(direction);
        });
        sort.SetDirection(p->groupDirection);
        Group(column);
    }
    p->groupsLeftByDrag = std::move(leftByDrag);
    if (p->groupColumn == column)
        p->groupColumn = place;
    keepHeaderTextColumn(false, textColumn);
    if (second != -1) {
        SubGroup(second);
        keepHeaderTextColumn(true, subTextColumn);
    }
    for (const auto& [calcColumn, method] : calcs)
        if (calcColumn >= 0 && calcColumn < TotalColCount() && !(textsOverSums && calcColumn == p->groupTextColumn))
            GroupCalc(calcColumn, method);
    contractGroups(contracted);
    if (!NewContracted || !everyContracted || contracted.empty())
        return;
    for (int r = RowCount() - 1; r >= FixedRows(); --r)
        if (IsNode(r) && isGroupingRow(r) && GetNodeLevel(r) == 1 && !GetNodeState(r))
            ContractNode(DisplayToRealRow(r));
}

bool TExStringGrid::headerTextsShownIn(int Column)
{
    if (Column < 0 || Column >= TotalColCount())
        return false;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (IsNode(r) && GetNodeLevel(r) == 1 && isGroupingRow(r))
            if (const QString value = groupValue(r, Column); !value.isEmpty())
                return textWithoutTags(GridCells(Column, r)) == value;
    return false;
}

// The headers' texts (of each level) stand in the column they stood in
// before the outline was made again (a column moved since took them along),
// not where a new grouping puts them: the column the group sums go to stays
// theirs, and a sub-grouped column moved to the last place leaves its
// sub-headers their texts. A merged header is merged from that column over
// the rest of its row, so that a sum written beside it keeps a cell of its
// own; a merged sub-header's text covers its row anyway.
void TExStringGrid::keepHeaderTextColumn(bool Sub, int Column)
{
    int& made = Sub ? p->subGroupTextColumn : p->groupTextColumn;
    // a new grouping of a grid left with few columns may put the texts past
    // the last one: the headers then hold their values by their nodes only
    const bool shown = made >= 0 && made < TotalColCount();
    const bool merged = shown && p->grouping->MergeHeader();
    if ((Sub && p->subGroupKey == -1) || made == Column || (merged && Sub) || Column >= TotalColCount() ||
        (Column < 0 && !Sub))
        return;
    // the texts move: no header is given another value
    TScopedFlag grouping(p->isGrouping, true);
    for (int r = FixedRows(); r < RowCount(); ++r) {
        if (!IsNode(r) || !isGroupingRow(r) || (GetNodeLevel(r) == 1) == Sub)
            continue;
        // a header without a text column keeps its value by its node
        const QString text = shown ? GridCells(made, r) : groupValue(r, 0);
        if (merged)
            splitRow(r);
        if (shown)
            SetCells(made, r, QString());
        if (Column >= 0)
            SetCells(Column, r, text);
        if (merged && Column >= 0 && Column + 1 < TotalColCount())
            MergeCells(Column, r, TotalColCount() - Column, 1);
    }
    made = Column;
}

// An edit of the grouped column (or of the sub-grouped one) is played into
// the records' own cells: the outline goes for the step, and is made again
// by the values played, so that the record stands in the group of its value.
// A step that names a header's or summary row's cell (a cut over a header
// and the records below it) plays in place: those rows would go with the
// outline, and the header's text played back is its group's value again.
// Whatever the step played, the calculated footer sums the records as they
// stand after it, once.
void TExStringGrid::PlayUndoStep(const std::vector<int>& Tags, const std::function<void()>& Play)
{
    TFooterCalcHeld footerHeld(*this);
    CalcFooter(-1);
    if (p->groupColumn == -1 || p->isGrouping || Tags.empty() || !namesOutlineCell(Tags) ||
        namesGroupingRowCell(Tags)) {
        Play();
        return;
    }
    regroupAround(Play, true);
}

// A drag that left a group without records took its header along: its Undo
// makes the outline again around the rows it puts back, each record given
// the values of the groups it left, so that it stands under their headers
// again, the groups' sums and contractions made again too.
void TExStringGrid::PlayRowsStep(const std::vector<int>& RowTags, bool Undo, const std::function<void()>& Play)
{
    std::vector<std::pair<int, std::pair<QString, QString>>> back;
    if (Undo && p->groupColumn != -1 && !p->isGrouping && !p->groupsLeftByDrag.empty())
        for (const int tag : RowTags)
            if (const auto left = p->groupsLeftByDrag.find(tag); left != p->groupsLeftByDrag.end())
                back.emplace_back(*left);
    if (back.empty()) {
        Play();
        return;
    }
    const int column = std::min(p->groupColumn, TotalColCount());
    // the sub-grouped column's place once the grouped one is back
    const int sub = p->subGroupKey == -1 ? -1 : p->subGroupColumn + (p->subGroupColumn >= column ? 1 : 0);
    regroupAround(
        [&] {
            Play();
            const std::vector<TPoint> places = UndoTagPlaces();
            for (const auto& [tag, values] : back) {
                const int row = tag > 0 && size_t(tag) < places.size() ? places[size_t(tag)].Y : -1;
                if (row < FixedRows())
                    continue;
                SetGridCells(column, row, values.first);
                if (sub >= 0 && sub < TotalColCount() && !values.second.isEmpty())
                    SetGridCells(sub, row, values.second);
            }
        },
        true);
}

// The value (Level 0 the group's, 1 the sub-group's) of the record a drag
// took out of a group it left empty, named by a cell of Tags.
std::optional<QString> TExStringGrid::groupLeftByDrag(const std::vector<int>& Tags, int Level)
{
    for (const int tag : Tags)
        if (const auto left = p->groupsLeftByDrag.find(tag); tag != 0 && left != p->groupsLeftByDrag.end())
            if (Level == 0 || !left->second.second.isEmpty())
                return Level == 0 ? left->second.first : left->second.second;
    return std::nullopt;
}

// Notes the values of the records Rows (a drag is about to take them out)
// when a group is left without records; true then.
bool TExStringGrid::noteGroupsLeftByDrag(const std::vector<int>& Rows)
{
    std::vector<int> going = Rows;
    addEmptiedGroups(going);
    if (going.size() == Rows.size())
        return false;
    if (!UndoRedo())
        return true;
    for (const int r : Rows) {
        if (isGroupingRow(r))
            continue;
        // a cell the row is named by in the history, as the drag's step
        // names it
        int tag = 0;
        for (int c = 0; c < TotalColCount() && tag == 0; ++c)
            tag = HeldUndoTag(c, r);
        if (tag == 0)
            tag = UndoCellTag(0, r);
        const int sub = p->subGroupKey != -1 ? groupHeadsAbove(r).Sub : -1;
        const std::optional<QString> subValue = sub >= 0 ? subGroupValueOf(sub, sub, false) : std::nullopt;
        p->groupsLeftByDrag[tag] = {groupValueAbove(r, p->groupTextColumn), subValue.value_or(QString())};
    }
    return true;
}

bool TExStringGrid::namesGroupingRowCell(const std::vector<int>& Tags)
{
    const std::vector<TPoint> places = UndoTagPlaces();
    return std::ranges::any_of(Tags, [&](int tag) {
        return tag > 0 && static_cast<size_t>(tag) < places.size() && isGroupingRow(places[static_cast<size_t>(tag)].Y);
    });
}

bool TExStringGrid::namesOutlineCell(const std::vector<int>& Tags)
{
    const std::unordered_set<int> named(Tags.begin(), Tags.end());
    if (std::ranges::any_of(p->groupedCellNames, [&](const auto& name) { return named.contains(name.second); }))
        return true;
    const int sub = p->subGroupKey != -1 ? p->subGroupColumn : -1;
    if (sub < 0 || sub >= TotalColCount())
        return false;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (const int tag = HeldUndoTag(sub, r); tag && named.contains(tag))
            return true;
    for (const TOutsideCell& cell : OutsideCells())
        if (cell.col == sub && named.contains(cell.props->UndoTag()))
            return true;
    return false;
}

// Showing every hidden row shows the rows the user hid (or a filter), never
// the rows of a contracted group: a group stays contracted. A row the user
// hid inside a contracted group joins its contraction, so that expanding the
// group shows it with the rest. Rows hidden before the grouping was made lie
// in no group, whatever contracted group their place is in: they come back
// into the groups of their own values by grouping again (showRegrouped),
// which contracts the groups again too.
void TExStringGrid::unHideRowsGrouped()
{
    std::vector<std::pair<int, TGridItem*>> byIdx;
    byIdx.reserve(p->gridItems.size());
    for (const auto& item : p->gridItems)
        if (!hiddenHoldsOwnValue(*item))
            byIdx.emplace_back(item->Idx(), item.get());
    std::ranges::sort(byIdx, {}, [](const auto& entry) { return entry.first; });
    forEachContractedGroup([&byIdx](int From, int To, int Tag) {
        auto it = std::ranges::upper_bound(byIdx, From, {}, [](const auto& entry) { return entry.first; });
        for (; it != byIdx.end() && it->first < To; ++it)
            if (it->second->NodeTag() == 0)
                it->second->SetNodeTag(Tag);
    });
    const auto byUser = [](const TGridItem& item) { return item.NodeTag() == 0; };
    const auto show = [this, &byUser] {
        std::vector<int> rows;
        for (const auto& item : p->gridItems)
            if (byUser(*item))
                rows.push_back(item->Idx());
        std::ranges::sort(rows);
        // each run of neighbouring rows shows the control of its first row
        std::vector<int> runStarts;
        for (size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i] != rows[i - 1] + 1)
                runStarts.push_back(rows[i]);
        if (!runStarts.empty())
            showRows(byUser, runStarts);
    };
    if (!showRegrouped(byUser, show))
        show();
}

void TExStringGrid::forEachContractedGroup(const std::function<void(int From, int To, int Tag)>& Each)
{
    for (int d = FixedRows(); d < RowCount(); ++d) {
        const TCellGraphic* node = nodeGraphic(d);
        if (!node || !node->CellBoolean || node->CellRowsTag == 0 || !isGroupingRow(d))
            continue;
        Each(DisplayToRealRow(d), groupRealEnd(d, d + 1), node->CellRowsTag);
    }
}

// Showing a hidden row while grouped shows a row the user hid, never a row
// of a contracted group: the group stays contracted, and a row the user hid
// inside it joins its contraction, so that expanding the group shows it with
// the rest (as showing every hidden row does). A row hidden before the
// grouping was made lies in no group (unHideRowsGrouped).
bool TExStringGrid::staysInContractedGroup(int ARow)
{
    if (p->groupColumn == -1 || p->isGrouping)
        return false;
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return false;
    TGridItem& item = *p->gridItems[size_t(record)];
    if (item.NodeTag() != 0)
        return true;
    if (hiddenHoldsOwnValue(item))
        return false;
    forEachContractedGroup([&item, ARow](int From, int To, int Tag) {
        if (ARow > From && ARow < To)
            item.SetNodeTag(Tag);
    });
    return item.NodeTag() != 0;
}

// The groups open together, in one pass over the rows for those the walk
// finds contracted (and one more for contracted second-level groups they
// showed), as opening each on the way down would. Opening one at a time
// stays where that differs: with ExpandOne each opening contracts the groups
// opened before it, and rows hidden while grouped that take the grouping off
// and on again are shown contraction by contraction.
std::vector<QStringList> TExStringGrid::openContractedGroups()
{
    const bool oneByOne = p->cellNode->ExpandOne() || std::ranges::any_of(p->gridItems, [](const auto& item) {
                              return item->NodeTag() != 0 && item->HasAsideCell();
                          });
    std::optional<TMarksFollowRecords> marks;
    if (!oneByOne)
        marks.emplace(*this);
    std::vector<QStringList> groups;
    for (;;) {
        std::vector<int> contracted;
        // the rows a group shows come next in the walk, with its contracted
        // second-level groups
        forEachGroupHeader([&](int r, const QStringList& Path) {
            if (!GetNodeState(r))
                return;
            groups.push_back(Path);
            if (oneByOne)
                ExpandNode(DisplayToRealRow(r));
            else
                contracted.push_back(DisplayToRealRow(r));
        });
        if (contracted.empty())
            return groups;
        expandNodesTogether(contracted);
    }
}

// A merged header's text stands in its range's base cell, which a column
// moved or swapped within the range leaves where it is, while the level's
// text column followed the moved column. Before the next column act the
// level's column names the base again: an act that splits the range (a
// column put inside it) would else part the column from the texts, and a
// text typed over a header would no longer be its group's value.
void TExStringGrid::settleHeaderTextColumns()
{
    if (p->groupColumn == -1 || p->isGrouping)
        return;
    bool first = false;
    bool sub = p->subGroupTextColumn == -1;
    for (int r = FixedRows(); r < RowCount() && !(first && sub); ++r) {
        if (!IsNode(r) || !isGroupingRow(r))
            continue;
        const bool level1 = GetNodeLevel(r) == 1;
        if (level1 ? first : sub)
            continue;
        (level1 ? first : sub) = true;
        int& col = level1 ? p->groupTextColumn : p->subGroupTextColumn;
        if (col >= 0 && col < TotalColCount() && IsMergedCell(col, r))
            col = BaseCell(col, r).X;
    }
}

void TExStringGrid::followHeaderTexts()
{
    if (p->groupColumn == -1 || p->isGrouping || !p->grouping->MergeHeader())
        return;
    for (int r = FixedRows(); r < RowCount(); ++r) {
        if (!IsNode(r) || !isGroupingRow(r))
            continue;
        for (int c = 0; c < TotalColCount(); ++c) {
            const QString text = GridCells(c, r);
            if (!IsMergedNonBaseCell(c, r) || text.isEmpty())
                continue;
            const TPoint base = BaseCell(c, r);
            if (!GridCells(base.X, r).isEmpty())
                continue;
            SetGridCells(base.X, r, text);
            SetGridCells(c, r, QString());
        }
    }
    remergeHiddenHeaderTexts();
}

// A column move that puts another column inside a header's range splits it;
// when the header's text then stands alone in a hidden column, nothing shows
// it: the header is merged again over the rest of its row, as grouping
// merged it, its text in the range's first cell.
void TExStringGrid::remergeHiddenHeaderTexts()
{
    const int last = TotalColCount() - 1;
    // every header of a level keeps its text in one column
    const int firstText = p->groupTextColumn;
    const int subText = p->subGroupTextColumn;
    for (int r = FixedRows(); r < RowCount(); ++r) {
        if (!IsNode(r) || !isGroupingRow(r))
            continue;
        const bool first = GetNodeLevel(r) == 1;
        const int col = first ? firstText : subText;
        if (col < 0 || col > last || !IsHiddenColumn(col) || IsMergedCell(col, r))
            continue;
        // a sub-header's range lies right of the sub-grouped column, unless
        // no shown column is left there
        int start = first ? 1 : std::max(p->subGroupColumn + 1, 1);
        bool shown = false;
        for (int c = start; c <= last && !shown; ++c)
            shown = !IsHiddenColumn(c);
        if (!shown)
            start = 1;
        if (start > last)
            continue;
        const QString text = GridCells(col, r);
        SetGridCells(col, r, QString());
        for (int c = start; c <= last; ++c)
            if (IsMergedCell(c, r))
                SplitCells(c, r);
        SetGridCells(start, r, text);
        MergeCells(start, r, last - start + 1, 1);
        (first ? p->groupTextColumn : p->subGroupTextColumn) = start;
    }
}

// A hidden column shows no header text: the headers of the level whose
// texts stand there, hidden ones too, show them in the first shown column
// right of it (left of it when none is) that their rows leave empty (the
// group sums keep theirs), as a removal of that column puts them there; a
// text typed there is the group's new value. A merged header is merged
// again from its first shown column (followHeaderTexts).
void TExStringGrid::showHeaderTextsOfHiddenColumns()
{
    if (p->groupColumn == -1 || p->isGrouping || p->grouping->MergeHeader())
        return;
    for (const bool first : {true, false}) {
        int& column = first ? p->groupTextColumn : p->subGroupTextColumn;
        if (column < 0 || column >= TotalColCount() || !IsHiddenColumn(column))
            continue;
        std::vector<int> headers;
        for (int real = FixedRows(); real < TotalRowCount(); ++real) {
            const TCellGraphic* node = realRowGraphic(real);
            if (!node || node->CellType != ctNode)
                continue;
            const bool sub = p->subGroupKey != -1 && node->CellVar == QVariant(p->subGroupKey);
            const bool header = IsHiddenRow(real) ? p->groupValues.contains(node) : isGroupingRow(RealToDisplayRow(real));
            if (sub != first && header)
                headers.push_back(real);
        }
        const int to = shownColumnBeside(column, headers);
        if (to < 0)
            continue;
        for (const int real : headers) {
            SetAllGridCells(to, real, AllGridCells(column, real));
            SetAllGridCells(column, real, QString());
        }
        column = to;
    }
}

// The first shown normal column right of ACol whose cells in the Rows (real
// rows) are empty, else the nearest such left of it; -1 when none is.
int TExStringGrid::shownColumnBeside(int ACol, const std::vector<int>& Rows)
{
    const auto fits = [&](int c) {
        return !IsHiddenColumn(c) && std::ranges::all_of(Rows, [&](int r) { return AllGridCells(c, r).isEmpty(); });
    };
    for (int c = ACol + 1; c < TotalColCount(); ++c)
        if (fits(c))
            return c;
    for (int c = ACol - 1; c >= FixedCols(); --c)
        if (fits(c))
            return c;
    return -1;
}

// The header rows of a grid of merged cells contract one at a time from the
// bottom up, since their ranges are followed after each node.
void TExStringGrid::contractGroups(const std::vector<QStringList>& Groups)
{
    if (Groups.empty())
        return;
    const std::set<QStringList> named(Groups.begin(), Groups.end());
    std::vector<int> rows;
    forEachGroupHeader([&](int r, const QStringList& Path) {
        if (named.contains(Path))
            rows.push_back(r);
    });
    if (MergeCount() == 0) {
        contractTogether(rows);
        return;
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        ContractNode(DisplayToRealRow(*it));
}

// Visits the shown group headers from the top, each with its path: its
// value, a second level's after its group's value.
void TExStringGrid::forEachGroupHeader(const std::function<void(int, const QStringList&)>& Visit)
{
    QString group;
    for (int r = FixedRows(); r < RowCount(); ++r) {
        if (!IsNode(r) || !isGroupingRow(r))
            continue;
        const bool first = GetNodeLevel(r) == 1;
        const QString value = groupValue(r, 1);
        if (first)
            group = value;
        Visit(r, first ? QStringList{value} : QStringList{group, value});
    }
}

// ---- the second level ------------------------------------------------------------------------

void TExStringGrid::SubGroup(int Colindex)
{
    // the marks stay on the records the user marked, never on a header;
    // held on the records, no row opened has to carry them, so that the
    // sub-headers open in one pass (subHeadersTogether)
    TMarksFollowRecords marks(*this);
    TFooterCalcHeld footerHeld(*this);
    // the second level lives inside the groups of a grouped grid only
    if (FixedCols() > Colindex || p->groupColumn == -1)
        return;
    // as Group undoes an existing grouping, an existing second level goes
    // first: its emptied cells would be taken for the records' values
    if (p->subGroupKey != -1)
        SubUnGroup(p->subGroupColumn);
    TUpdateBatch batch(*this);
    const TGrouping& g = *p->grouping;
    p->subGroupColumn = Colindex;
    // the last column sub-grouped leaves no column to its right: the sub-
    // headers show no text, their values are kept by their nodes
    const bool textColumn = Colindex + 1 < TotalColCount();
    p->subGroupTextColumn = textColumn ? Colindex + 1 : -1;
    p->subGroupKey = Colindex;
    p->subGroupWidth = ColWidths(RealToDisplayCol(Colindex));
    if (FixedRows() > 0)
        p->subGroupCaption = Cells(Colindex, 0);
    const int column = Colindex;
    const int h = Colindex + 1;
    const auto special = [this](int ARow) { return IsNode(ARow) || IsSummary(ARow); };
    // each sub-header's value is noted by its node: the columns may move
    // apart while sub-grouped, the value its rows get back may not
    QString headerValue;
    const auto closeSubGroup = [&](int Header, int End) {
        AddNode(DisplayToRealRow(Header), End - Header);
        nodeGraphic(Header)->CellVar = column;
        p->groupValues[nodeGraphic(Header)] = headerValue;
        if (g.MergeHeader() && textColumn) {
            MergeCells(h, Header, TotalColCount() - h, 1);
            if (g.HeaderColor() != clNone)
                SetColors(h, Header, g.HeaderColor());
            if (g.HeaderColorTo() != clNone)
                SetColorsTo(h, Header, g.HeaderColorTo());
            if (g.HeaderTextColor() != clNone)
                SetFontColors(h, Header, g.HeaderTextColor());
        } else {
            paintGroupRow(Header, false);
        }
    };

    // the sub-header rows open in one pass where nothing else moves along
    // (see subHeadersTogether); the walk below then finds them open
    const std::vector<int> opened = subHeadersTogether(column);
    auto nextOpened = opened.begin();
    int header = -1;
    QString previous = Sentinel;
    int r = FixedRows() + 1;
    while (r < RowCount() - FixedFooters()) {
        // records whose header the user removed stand outside every group:
        // no sub-group takes them, their cells keep their texts
        if (keptGroupValue(r, 0)) {
            if (header >= 0 && !special(header))
                closeSubGroup(header, r);
            header = -1;
            previous = Sentinel;
            ++r;
            continue;
        }
        const bool open = nextOpened != opened.end() && *nextOpened == r;
        if (open || (opened.empty() && textWithoutTags(Cells(column, r)) != previous) || special(r)) {
            if (header >= 0 && !special(header))
                closeSubGroup(header, r);
            if (special(r)) {
                header = r;
            } else {
                const QString value = Cells(column, open ? r + 1 : r);
                if (open)
                    ++nextOpened;
                else
                    InsertChildRow(DisplayToRealRow(r));
                if (textColumn)
                    SetCells(h, r, value);
                headerValue = textWithoutTags(value);
                header = r;
            }
            ++r;
        }
        if (isRecordRow(r) && !special(r - 1)) {
            previous = textWithoutTags(Cells(column, r));
            SetCells(column, r, QString());
            ++r;
        } else {
            previous = Sentinel;
        }
    }
    if (header >= 0 && !IsSummary(header)) {
        if (!IsNode(header))
            closeSubGroup(header, r);
        if (isRecordRow(r) && !special(r - 1))
            SetCells(column, r, QString());
        if (g.Summary()) {
            insertSummaryRow(r);
            if (g.MergeSummary())
                mergeGroupRows();
        }
    }
    SetRow(FixedRows());
}

// Where the walk of SubGroup would insert a child row before each first row
// of a sub-group, the rows open here together, each taking the level of its
// group's header, which grows by them, as the insertion one by one would.
// Only in a grid whose nodes are all open headers of the first level, with
// no cell controls, row flags or the one-open-node rule: none of these moves
// along with the rows opened here (hidden rows move down as each insertion
// would move them). Answers the opened rows, none when the walk must insert
// them itself.
std::vector<int> TExStringGrid::subHeadersTogether(int Column)
{
    if (p->controlList->Count() > 0 || rowFlagsMoveWithRows() || p->cellNode->ExpandOne() ||
        !p->keptGroupValues[0].empty())
        return {};
    const int end = RowCount() - FixedFooters();
    std::vector<int> starts;
    std::vector<int> parents;
    int node = -1;
    QString previous = Sentinel;
    for (int r = FixedRows(); r < end; ++r) {
        if (const TCellGraphic* g = nodeGraphic(r)) {
            if (g->CellBoolean || GetNodeLevel(r) != 1)
                return {};
            node = r;
        }
        if (r == FixedRows() || IsNode(r) || IsSummary(r)) {
            previous = Sentinel;
            continue;
        }
        const QString value = textWithoutTags(Cells(Column, r));
        if (value != previous) {
            // the group a row lies in is the nearest header above it whose
            // block reaches it; a row outside every block has none
            if (node >= 0 && r >= node + GetNodeSpan(node))
                return {};
            starts.push_back(r);
            parents.push_back(node);
        }
        previous = value;
    }
    std::vector<int> places;
    for (size_t i = 0; i < starts.size(); ++i)
        places.push_back(starts[i] + static_cast<int>(i));
    for (size_t i = 0; i < starts.size(); ++i)
        if (parents[i] >= 0) {
            UpdateNodeSpan(parents[i], 1);
            UpdateSubNodeCount(parents[i], 1);
        }
    insertRowsAt(places);
    for (size_t i = 0; i < places.size(); ++i)
        if (parents[i] >= 0)
            CellProperties(0, places[i])->SetNodeLevel(1);
    return places;
}

// The value of the sub-group a row at ARow lies in: the value of the nearest
// sub-header whose node names Key above it, none past the group's own header.
QString TExStringGrid::subGroupValueAbove(int ARow, int Key)
{
    for (int r = std::min(ARow, RowCount()) - 1; r >= FixedRows(); --r)
        if (const TCellGraphic* node = nodeGraphic(r))
            return node->CellVar == QVariant(Key) ? groupValue(r, Key + 1) : QString();
    return {};
}

// The value of the sub-group the hidden row at real row ARow lies in: the
// nearest sub-header above its place whose node names Key, unless the row
// stands after the groups apart from that sub-group's records (a record
// whose header went before the sub-grouping, or a row put in among such
// records): it lies in no sub-group, and its cell is its own.
std::optional<QString> TExStringGrid::hiddenSubGroupValue(int ARow, int Key)
{
    for (int r = std::min(RealToDisplayRow(ARow), footerRowStart()) - 1; r >= FixedRows(); --r) {
        const TCellGraphic* node = nodeGraphic(r);
        if (!node)
            continue;
        if (node->CellVar != QVariant(Key) || hiddenStandsAfterGroups(ARow, r))
            return std::nullopt;
        return groupValue(r, Key + 1);
    }
    return std::nullopt;
}

// A sub-header names the value its records' emptied cells stand for; a
// header or summary row ends the sub-group.
std::optional<QString> TExStringGrid::subGroupValueOf(int ARow, int Shown, bool HiddenRow)
{
    const TCellGraphic* node = HiddenRow ? realRowGraphic(ARow) : nodeGraphic(Shown);
    if (!node || node->CellType != ctNode || node->CellVar != QVariant(p->subGroupKey))
        return std::nullopt;
    const auto noted = p->groupValues.find(node);
    if (noted != p->groupValues.end())
        return noted->second;
    return HiddenRow ? AllCells(p->subGroupKey + 1, ARow) : GridCells(p->subGroupKey + 1, Shown);
}

void TExStringGrid::followSubGroupColumn(const std::function<int(int)>& Map)
{
    if (p->subGroupColumn != -1)
        p->subGroupColumn = Map(p->subGroupColumn);
    // A merged header's or sub-header's text stays in its range when its
    // column goes: it then stands in the first column after the removed
    // ones that is left (keepGroupValueShown puts it there).
    const auto followTexts = [&](int& column) {
        if (column == -1)
            return;
        const int old = column;
        column = Map(old);
        for (int c = old + 1; column == -1 && p->grouping->MergeHeader() && c <= TotalColCount() + old; ++c)
            if (const int mapped = Map(c); mapped < TotalColCount())
                column = mapped;
    };
    followTexts(p->subGroupTextColumn);
    followTexts(p->groupTextColumn);
    for (auto& calc : p->groupCalcs)
        if (calc.first != -1)
            calc.first = Map(calc.first);
    // the headers' values show again where the grouping put them, and a
    // text typed there is the new value; they take the place of what a
    // group calculation wrote into the headers there, which a regrouping
    // then writes no more
    if (p->groupTextColumn == -1 && TotalColCount() > 0) {
        p->groupTextColumn = std::min(1, TotalColCount() - 1);
        for (auto& calc : p->groupCalcs)
            if (calc.first == p->groupTextColumn && !p->grouping->Summary())
                calc.first = -1;
    }
}

// The second level made by SubGroup is known by its column wherever that
// column went since; another column's headers are those naming it. A
// column that is no column, or the sub-grouped column's place before it
// moved, has no sub-headers: the first level's headers and the second
// level's stay.
void TExStringGrid::SubUnGroup(int Colindex)
{
    const bool ours = p->subGroupKey != -1 && Colindex == p->subGroupColumn;
    if (!ours && (Colindex < 0 || Colindex >= ColCount() || Colindex == p->subGroupKey))
        return;
    TMarksFollowRecords marks(*this);
    TFooterCalcHeld footerHeld(*this);
    removeSubGroup(ours ? p->subGroupKey : Colindex, Colindex);
    if (ours) {
        p->subGroupColumn = -1;
        p->subGroupKey = -1;
    }
    Invalidate();
}

void TExStringGrid::removeSubGroup(int Key, int Colindex)
{
    {
        // a sub-header hidden while sub-grouped gives its rows their value
        // and goes like the others
        TScopedFlag grouping(p->isGrouping, true);
        showHiddenRecords([Key](const TGridItem& Item) { return isSubHeaderRecord(Item, Key); });
    }
    ExpandAll();
    const TGrouping& g = *p->grouping;
    // rows hidden while sub-grouped lie outside the walk: each takes the
    // value of the sub-header above its place, noted before the headers go,
    // or the value it kept from a sub-header that went
    std::vector<std::pair<TGridItem*, std::optional<QString>>> hiddenValues;
    for (const auto& item : p->gridItems) {
        const std::optional<QString> kept = keptHiddenGroupValue(item->Idx(), 1);
        hiddenValues.emplace_back(item.get(), kept ? kept : hiddenSubGroupValue(item->Idx(), Key));
    }
    if (TExGridUndoRedo* undo = UndoRedo(); undo && Colindex >= 0 && Colindex < TotalColCount()) {
        // the rows a drag's step keeps take their sub-group's value too
        undo->ColumnBack(
            Colindex, 1, [this, Key](int ARow) { return subGroupValueAbove(ARow, Key); },
            [this](const std::vector<int>& Tags) { return groupLeftByDrag(Tags, 1); });
        undo->AnchorsOffRows([this, Key](int ARow) {
            const TCellGraphic* node = nodeGraphic(ARow);
            return node && node->CellVar == QVariant(Key);
        });
    }
    TUpdateBatch batch(*this);
    for (const auto& [item, noted] : hiddenValues)
        if (noted && Colindex >= 0 && Colindex < item->Items()->Count() && item->Items()->Strings(Colindex).isEmpty())
            item->Items()->SetStrings(Colindex, *noted);
    // only the rows under a sub-header of Key were emptied by it: rows of a
    // group without such headers, or another column, keep their texts
    // the sub-header rows go together after the walk
    std::vector<int> headers;
    std::optional<QString> value;
    // a run of records whose header went before the sub-grouping has no
    // sub-header, and no value from above
    TSubGroupRuns runs;
    int r = FixedRows();
    while (r <= RowCount() - FixedFooters() - 1) {
        const TCellGraphic* node = nodeGraphic(r);
        const bool subHeader = node && node->CellVar == QVariant(Key);
        if (runs.leaves(node ? std::nullopt : keptGroupValue(r, 0), subHeader))
            value.reset();
        if (subHeader) {
            value = groupValue(r, Key + 1);
            p->groupValues.erase(node);
            RemoveNode(DisplayToRealRow(r));
            if (g.MergeHeader())
                splitRow(r);
            else
                unpaintGroupRow(r, false);
            headers.push_back(r++);
            continue;
        }
        if ((node && GetNodeLevel(r) == 1) || IsSummary(r))
            value.reset();
        else if (const std::optional<QString> kept = keptGroupValue(r, 1); !node && (kept || value) && Colindex >= 0)
            SetCells(Colindex, r, kept ? *kept : *value);
        ++r;
    }
    removeChildRowsTogether(headers);
    p->keptGroupValues[1].clear();
}

// A merged header's text cell may have moved with its column: every range
// of the row is split.
void TExStringGrid::splitRow(int ARow)
{
    for (int c = 0; c < TotalColCount(); ++c)
        if (IsMergedCell(c, ARow) && IsBaseCell(c, ARow))
            SplitCells(c, ARow);
}

// ---- aggregates per group -----------------------------------------------------------------

double TExStringGrid::QueryGroupCalc(int ACol, int FromRow, int ToRow)
{
    double result = 0;
    if (OnGroupCalc)
        OnGroupCalc(this, ACol, FromRow, ToRow, result);
    return result;
}

// A merged header (summary) range that covers the column ends before it, so
// that the aggregate lands in its own cell, not in the range's base, which
// holds the group's value.
void TExStringGrid::keepOwnCell(int ACol, int ARow)
{
    if (!IsMergedNonBaseCell(ACol, ARow))
        return;
    const TGridRect range = FullCell(ACol, ARow);
    if (range.Top != range.Bottom)
        return;
    SplitCells(range.Left, ARow);
    if (ACol - range.Left >= 2)
        MergeCells(range.Left, ARow, ACol - range.Left, 1);
}

void TExStringGrid::GroupCalc(int Colindex, int method)
{
    if (p->groupColumn != -1 && !p->isGrouping) {
        // a later aggregate of the same column writes over the earlier one
        std::erase_if(p->groupCalcs, [Colindex](const auto& calc) { return calc.first == Colindex; });
        p->groupCalcs.emplace_back(Colindex, method);
    }
    TScopedFlag calculating(p->groupCalcRunning, true);
    const bool summary = p->grouping->Summary();
    int r = FixedRows();
    while (r < RowCount()) {
        // The groups are the headers' of the first level; the walk passes
        // over each whole. A sub-header it meets stands where its header
        // went: its records are in no group, and its row, whose text is the
        // value of its records, takes no aggregate (nor does the row after
        // it, another sub-header or a record).
        if (!IsNode(r) || GetNodeState(r) || (p->groupColumn != -1 && GetNodeLevel(r) != 1)) {
            ++r;
            continue;
        }
        // the group's rows shown now, which a row hidden since leaves fewer;
        // the nodes of an ungrouped grid keep to their spans
        const int end = p->groupColumn != -1 ? groupBlockEnd(r) : GetNodeSpan(r) > 0 ? shownBlockEnd(r) : r + 1;
        const int target = summary ? end : r;
        int from = r + 1;
        int to = end - 1;
        keepOwnCell(Colindex, target);
        // a contracted sub-group's rows are still the group's records: the
        // group is read by real rows, those rows counted
        const std::vector<int> contracted = contractedSubGroupRows(r, end);
        if (!contracted.empty() && method != 6) {
            from = DisplayToRealRow(r) + 1;
            to = end < RowCount() ? DisplayToRealRow(end) - 1 : RowCount() + NumHiddenRows() - 1;
            p->calcCountsHiddenRow = [&contracted](int Real) { return std::ranges::binary_search(contracted, Real); };
        }
        const auto readAsShown = qScopeGuard([this] { p->calcCountsHiddenRow = nullptr; });
        switch (method) {
        case 1: SetFloats(Colindex, target, ColumnSum(Colindex, from, to)); break;
        case 2: SetFloats(Colindex, target, ColumnAvg(Colindex, from, to)); break;
        case 3: SetFloats(Colindex, target, ColumnMin(Colindex, from, to)); break;
        case 4: SetFloats(Colindex, target, ColumnMax(Colindex, from, to)); break;
        // the group's records: no sub-header is one
        case 5: SetInts(Colindex, target, from <= to ? countedRowCount(from, to) : 0); break;
        case 6: SetFloats(Colindex, target, QueryGroupCalc(Colindex, from, to)); break;
        case 7: SetFloats(Colindex, target, ColumnDistinct(Colindex, from, to)); break;
        case 8: SetFloats(Colindex, target, ColumnStdDev(Colindex, from, to)); break;
        default: break;
        }
        r = end;
    }
}

std::vector<int> TExStringGrid::contractedSubGroupRows(int ARow, int End)
{
    std::vector<int> rows;
    if (p->groupColumn == -1)
        return rows;
    for (int d = ARow + 1; d < End; ++d) {
        const TCellGraphic* node = nodeGraphic(d);
        if (!node || !node->CellBoolean)
            continue;
        const int real = DisplayToRealRow(d);
        for (int h = real + 1; h < real + node->CellIndex; ++h)
            rows.push_back(h);
    }
    return rows;
}

namespace {

void groupCalcWithFooter(TExStringGrid& grid, int Colindex, int method, TColumnCalcType calc)
{
    grid.GroupCalc(Colindex, method);
    if (grid.FloatingFooter()->Visible())
        grid.FloatingFooter()->SetColumnCalc(Colindex, calc);
}

} // namespace

void TExStringGrid::GroupSum(int Colindex) { groupCalcWithFooter(*this, Colindex, 1, acSUM); }
void TExStringGrid::GroupAvg(int Colindex) { groupCalcWithFooter(*this, Colindex, 2, acAVG); }
void TExStringGrid::GroupMin(int Colindex) { groupCalcWithFooter(*this, Colindex, 3, acMIN); }
void TExStringGrid::GroupMax(int Colindex) { groupCalcWithFooter(*this, Colindex, 4, acMAX); }
void TExStringGrid::GroupCount(int Colindex) { groupCalcWithFooter(*this, Colindex, 5, acCOUNT); }
void TExStringGrid::GroupCustomCalc(int Colindex) { GroupCalc(Colindex, 6); }
void TExStringGrid::GroupDistinct(int Colindex) { GroupCalc(Colindex, 7); }
void TExStringGrid::GroupStdDev(int Colindex) { GroupCalc(Colindex, 8); }
