// Hidden columns and rows of the grid and the mappings between real and display
// indexes. Hidden columns keep their cells where they are; hidden rows leave the
// cell store into records (TGridItem) and come back from them. Rows are copied
// over every real column directly, since stored cells beyond the counts stay
// addressable, so nothing needs widening first. AllCells, AllGridCells and
// AllObjects read hidden rows from their records. Each HideRowList hides its
// rows at a new filter level, and UnHideRowList shows the rows of the last
// level again, so stacked filters come off in turn; rows hidden by hand
// (HideRow and its kin) belong to no level and stay hidden until they are
// shown by hand. Every record keeps its row's real index, whichever operation
// hid it, so levels, HideRows and the mappings agree. Hiding and showing place the controls in cells again. The
// footer row (the fixed-last-row footer's) is never hidden: a range reaching
// it ends above it, and every hide and show ends with the footer calculated.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/ExGridViewSettings.h"
#include "platform/grid/InplaceEdit.h"

#include <algorithm>
#include <optional>

namespace {

// Switches the marking of modified rows off while restored texts come back.
class TModifiedMarkingOff {
public:
    explicit TModifiedMarkingOff(TShowModified* showModified)
        : showModified_(showModified), enabled_(showModified->Enabled())
    {
        showModified_->SetEnabled(false);
    }
    ~TModifiedMarkingOff() { showModified_->SetEnabled(enabled_); }
    TModifiedMarkingOff(const TModifiedMarkingOff&) = delete;
    TModifiedMarkingOff& operator=(const TModifiedMarkingOff&) = delete;

private:
    TShowModified* showModified_;
    bool enabled_;
};

// A contracted node (at display row Header) and the hidden real rows after
// its own up to the next shown row (From and To, not included), which its
// block holds as far as it reaches; Tag is the mark its contraction hides
// its rows by.
struct TContractedBlock {
    int Header;
    int From;
    int To;
    int Tag;
};

std::vector<TContractedBlock> contractedBlocks(TExStringGrid& Grid)
{
    std::vector<TContractedBlock> blocks;
    for (int d = Grid.FixedRows(); d < Grid.RowCount(); ++d) {
        const auto* node = dynamic_cast<const TCellGraphic*>(Grid.GraphicObjects(0, d));
        if (!node || node->CellType != ctNode || !node->CellBoolean || node->CellRowsTag == 0)
            continue;
        const int to = d + 1 < Grid.RowCount() ? Grid.DisplayToRealRow(d + 1) : Grid.TotalRowCount();
        blocks.push_back({d, Grid.DisplayToRealRow(d), to, node->CellRowsTag});
    }
    return blocks;
}

// Whether a hidden row lies in the block of a node of the user's at Level:
// the rows of a block are at least as deep as its node, and a node as high
// begins the next block.
bool recordWithinNode(const TGridItem& Item, int Level)
{
    const TStringList* items = Item.Items();
    const auto* props = items->Count() > 0 ? dynamic_cast<const TCellProperties*>(items->Objects(0)) : nullptr;
    if (!props || props->NodeLevel() < Level)
        return false;
    const auto* graphic = dynamic_cast<const TCellGraphic*>(TBaseGrid::GraphicObjectOf(props));
    return !(graphic && graphic->CellType == ctNode && props->NodeLevel() <= Level);
}

// The records Shown inside a contracted block (those InBlock takes, from the
// node's own row down) join its contraction, and those in a contraction
// already stay in it: they leave their filter level, so that only opening
// their node shows them.
void keepRowsOfContractions(const std::vector<std::unique_ptr<TGridItem>>& Items,
                            const std::function<bool(const TGridItem&)>& Shown,
                            const std::vector<TContractedBlock>& Blocks,
                            const std::function<bool(const TGridItem&, int Header)>& InBlock)
{
    std::vector<std::pair<int, TGridItem*>> byIdx;
    for (const auto& item : Items) {
        if (!Shown(*item))
            continue;
        if (item->NodeTag() != 0)
            item->SetLevel(0);
        else
            byIdx.emplace_back(item->Idx(), item.get());
    }
    if (byIdx.empty())
        return;
    std::ranges::sort(byIdx, {}, [](const auto& entry) { return entry.first; });
    for (const TContractedBlock& block : Blocks) {
        auto it = std::ranges::upper_bound(byIdx, block.From, {}, [](const auto& entry) { return entry.first; });
        for (; it != byIdx.end() && it->first < block.To && InBlock(*it->second, block.Header); ++it) {
            it->second->SetNodeTag(block.Tag);
            it->second->SetLevel(0);
        }
    }
}

} // namespace

// ---- mappings -------------------------------------------------------------------------

int TExStringGrid::DisplayToRealCol(int ACol) const { return p->hiddenCols.DisplayToReal(ACol); }

int TExStringGrid::RealToDisplayCol(int ACol) const { return p->hiddenCols.RealToDisplay(ACol); }

int TExStringGrid::RealColIndex(int ACol) const { return DisplayToRealCol(ACol); }

int TExStringGrid::DisplColIndex(int ACol) const { return RealToDisplayCol(ACol); }

int TExStringGrid::RealCol() const { return DisplayToRealCol(Col()); }

bool TExStringGrid::IsHiddenColumn(int ColIndex) const { return p->hiddenCols.IsHidden(ColIndex); }

int TExStringGrid::NumHiddenColumns() const { return p->hiddenCols.Count(); }

int TExStringGrid::TotalColCount() const { return ColCount() + NumHiddenColumns(); }

// A hidden column keeps its saved width; a shown one is its display column.
int TExStringGrid::AllColWidths(int ACol) const
{
    if (IsHiddenColumn(ACol))
        return p->hiddenCols.Width(ACol);
    const int shown = RealToDisplayCol(ACol);
    return shown >= 0 && shown < ColCount() ? ColWidths(shown) : p->hiddenCols.Width(ACol);
}

void TExStringGrid::SetAllColWidths(int ACol, int Value)
{
    p->hiddenCols.SetWidth(ACol, Value);
    if (IsHiddenColumn(ACol))
        return;
    const int shown = RealToDisplayCol(ACol);
    if (shown >= 0 && shown < ColCount())
        SetColWidths(shown, Value);
}

const THiddenRowIndex& TExStringGrid::hiddenRows() const
{
    p->hiddenRowIndex.Follow(p->gridItems);
    return p->hiddenRowIndex;
}

std::vector<int> TExStringGrid::hiddenRowIndexes() const { return hiddenRows().Rows(); }

int TExStringGrid::DisplayToRealRow(int ARow) const
{
    if (p->gridItems.empty())
        return ARow;
    return hiddenRows().DisplayToReal(ARow);
}

int TExStringGrid::RealToDisplayRow(int ARow) const
{
    if (p->gridItems.empty())
        return ARow;
    return hiddenRows().RealToDisplay(ARow);
}

int TExStringGrid::RealRowIndex(int ARow) const { return DisplayToRealRow(ARow); }

int TExStringGrid::DisplRowIndex(int ARow) const { return RealToDisplayRow(ARow); }

int TExStringGrid::RealRow() const { return DisplayToRealRow(Row()); }

int TExStringGrid::recordIndexOf(int RowIndex) const
{
    if (p->gridItems.empty())
        return -1;
    int record = hiddenRows().RecordOf(RowIndex);
    // records that traded places without a change of their rows
    if (record >= 0 && (!p->gridItems[static_cast<size_t>(record)] || p->gridItems[static_cast<size_t>(record)]->Idx() != RowIndex)) {
        p->hiddenRowIndex.Invalidate();
        record = hiddenRows().RecordOf(RowIndex);
    }
    return record;
}

bool TExStringGrid::IsHiddenRow(int RowIndex) const { return recordIndexOf(RowIndex) >= 0; }

// The list holds the hidden rows in ascending order as they were when it was
// made, and is searched as such.
bool TExStringGrid::IsHiddenRow(int RowIndex, std::unique_ptr<TIntList>& ListHidden) const
{
    if (!ListHidden) {
        ListHidden = std::make_unique<TIntList>(-1, -1);
        for (int row : hiddenRows().Rows())
            ListHidden->Add(row);
    }
    int low = 0;
    int high = ListHidden->Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (ListHidden->GetInteger(middle) < RowIndex)
            low = middle + 1;
        else
            high = middle;
    }
    return low < ListHidden->Count() && ListHidden->GetInteger(low) == RowIndex;
}

int TExStringGrid::NumHiddenRows() const { return static_cast<int>(p->gridItems.size()); }

int TExStringGrid::TotalRowCount() const { return RowCount() + NumHiddenRows(); }

int TExStringGrid::FilterLevel() const { return p->filterLevel; }

void TExStringGrid::SetFilterLevel(int Value) { p->filterLevel = Value; }

TGridItem* TExStringGrid::HiddenRowItem(int Index) const
{
    if (Index < 0 || Index >= NumHiddenRows())
        return nullptr;
    return p->gridItems[static_cast<size_t>(Index)].get();
}

bool TExStringGrid::IsIgnoredColumn(int ACol) const { return p->ignoreColumns->HasValue(ACol); }

// ---- cells of hidden rows ---------------------------------------------------------------

std::vector<TBaseGrid::TOutsideCell> TExStringGrid::OutsideCells() const
{
    std::vector<TOutsideCell> kept;
    for (size_t row = 0; row < p->gridItems.size(); ++row) {
        const TStringList* cells = p->gridItems[row]->Items();
        for (int c = 0; c < cells->Count(); ++c)
            if (auto* props = dynamic_cast<TCellProperties*>(cells->Objects(c)))
                kept.push_back({c, int(row), props});
    }
    return kept;
}

QString TExStringGrid::OutsideCellText(const TOutsideCell& Cell) const { return hiddenRowText(Cell.row, Cell.col); }

int TExStringGrid::OutsideCellRow(const TOutsideCell& Cell) const
{
    return p->gridItems[static_cast<size_t>(Cell.row)]->Idx();
}

void TExStringGrid::WriteOutsideCell(const TOutsideCell& Cell, const QString& Text)
{
    SetAllCells(Cell.col, OutsideCellRow(Cell), Text);
}

TCellProperties* TExStringGrid::SwapOutsideCellProperties(const TOutsideCell& Cell, TCellProperties* Props)
{
    TStringList* items = hiddenRowSlots(Cell.row, Cell.col);
    if (!items)
        return Props;
    auto* old = dynamic_cast<TCellProperties*>(items->Objects(Cell.col));
    items->SetObjects(Cell.col, Props);
    return old;
}

void TExStringGrid::OutsideCellsWritten() { CalcFooter(-1); }

// The text a hidden row's record keeps for a column; empty for a column the
// record does not reach (added after the row was hidden) or a negative one.
QString TExStringGrid::hiddenRowText(int record, int ACol) const
{
    const TStringList* items = p->gridItems[static_cast<size_t>(record)]->Items();
    return ACol >= 0 && ACol < items->Count() ? items->Strings(ACol) : QString();
}

int TExStringGrid::realRowMergeId(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return 0;
    const int record = recordIndexOf(ARow);
    if (record < 0) {
        const int shown = RealToDisplayRow(ARow);
        return HasCellProperties(ACol, shown) ? CellProperties(ACol, shown)->MergeId() : 0;
    }
    const TStringList* items = p->gridItems[static_cast<size_t>(record)]->Items();
    if (ACol >= items->Count())
        return 0;
    const auto* props = dynamic_cast<const TCellProperties*>(items->Objects(ACol));
    return props ? props->MergeId() : 0;
}

// The kind of a real row's first cell; a hidden row's from its own record.
TCellType TExStringGrid::realRowCellType(int ARow)
{
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return GetCellType(0, RealToDisplayRow(ARow));
    const TCellGraphic* graphic = realRowGraphic(ARow);
    return graphic ? graphic->CellType : ctEmpty;
}

const TCellGraphic* TExStringGrid::realRowGraphic(int ARow)
{
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return dynamic_cast<const TCellGraphic*>(GraphicObjects(0, RealToDisplayRow(ARow)));
    const TStringList* items = p->gridItems[static_cast<size_t>(record)]->Items();
    if (items->Count() == 0)
        return nullptr;
    const auto* props = dynamic_cast<const TCellProperties*>(items->Objects(0));
    return dynamic_cast<const TCellGraphic*>(TBaseGrid::GraphicObjectOf(props));
}

// A range that comes back whole when its rows are shown has its base at its
// top left cell: every other of its cells is covered.
bool TExStringGrid::hiddenCellCovered(int ACol, int ARow)
{
    const int id = realRowMergeId(ACol, ARow);
    if (id == 0)
        return false;
    if (realRowMergeId(ACol - 1, ARow) == id)
        return true;
    for (int r = ARow - 1; r >= 0; --r)
        if (realRowMergeId(ACol, r) == id)
            return true;
    return false;
}

QString TExStringGrid::AllCells(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return QString();
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return Cells(ACol, RealToDisplayRow(ARow));
    QString text = hiddenRowText(record, ACol);
    // a hidden row shows no group count: the count belongs to the shown
    // header at a display row, and ARow is a real row here
    queryCellText(ACol, ARow, text);
    return text;
}

// The cells of a hidden row's record, grown to hold column ACol; none for a
// negative column.
TStringList* TExStringGrid::hiddenRowSlots(int record, int ACol)
{
    if (ACol < 0)
        return nullptr;
    TStringList* items = p->gridItems[static_cast<size_t>(record)]->Items();
    while (items->Count() <= ACol)
        items->Add(QString());
    return items;
}

// A hidden header's text is its group's value, as a shown header's is: a
// sub-header hidden in a contracted group gives its records the value written.
void TExStringGrid::SetAllCells(int ACol, int ARow, const QString& Value)
{
    const int record = recordIndexOf(ARow);
    if (record < 0) {
        SetCells(ACol, RealToDisplayRow(ARow), Value);
        return;
    }
    TStringList* items = hiddenRowSlots(record, ACol);
    if (!items)
        return;
    items->SetStrings(ACol, Value);
    const TOutsideCell cell{ACol, record, dynamic_cast<TCellProperties*>(items->Objects(ACol))};
    hiddenHeaderWritten(*p->gridItems[static_cast<size_t>(record)], cell, Value);
}

int TExStringGrid::hiddenCellUndoTag(int ACol, int ARealRow)
{
    const int record = recordIndexOf(ARealRow);
    TStringList* items = record >= 0 ? hiddenRowSlots(record, ACol) : nullptr;
    if (!items)
        return 0;
    auto* props = dynamic_cast<TCellProperties*>(items->Objects(ACol));
    if (!props) {
        props = new TCellProperties(this, ACol, ARealRow);
        props->SetCellObject(items->Objects(ACol));
        items->SetObjects(ACol, props);
    }
    return GiveUndoTag(*props);
}

QString TExStringGrid::AllGridCells(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return QString();
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return GridCells(ACol, RealToDisplayRow(ARow));
    return hiddenRowText(record, ACol);
}

// The stored text only, as SetGridCells writes it: no header takes it as its
// value (the grouping moves header texts between columns with it).
void TExStringGrid::SetAllGridCells(int ACol, int ARow, const QString& Value)
{
    const int record = recordIndexOf(ARow);
    if (record < 0)
        SetGridCells(ACol, RealToDisplayRow(ARow), Value);
    else if (TStringList* items = hiddenRowSlots(record, ACol))
        items->SetStrings(ACol, Value);
}

TObject* TExStringGrid::AllObjects(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return nullptr;
    const int record = recordIndexOf(ARow);
    if (record < 0)
        return Objects(ACol, RealToDisplayRow(ARow));
    const TStringList* items = p->gridItems[static_cast<size_t>(record)]->Items();
    if (ACol < 0 || ACol >= items->Count())
        return nullptr;
    TObject* kept = items->Objects(ACol);
    const auto* props = dynamic_cast<const TCellProperties*>(kept);
    return props ? props->CellObject() : kept;
}

void TExStringGrid::SetAllObjects(int ACol, int ARow, TObject* Value)
{
    const int record = recordIndexOf(ARow);
    if (record < 0) {
        SetObjects(ACol, RealToDisplayRow(ARow), Value);
        return;
    }
    TStringList* items = hiddenRowSlots(record, ACol);
    if (!items)
        return;
    auto* props = dynamic_cast<TCellProperties*>(items->Objects(ACol));
    if (!props) {
        props = new TCellProperties(this, ACol, ARow);
        delete items->Objects(ACol);
        items->SetObjects(ACol, props);
    }
    props->SetCellObject(Value);
}

// ---- row records ---------------------------------------------------------------------

namespace {

constexpr int SpareRecordColumns = 2;

} // namespace

// A record holding a row's cells and height; the row keeps them too, so the
// caller empties it (or writes over it) before the store could free an object
// the record now owns.
std::unique_ptr<TGridItem> TExStringGrid::recordOfRow(int ARow)
{
    const int columns = TotalColCount();
    std::vector<std::unique_ptr<TGridItem>>& spare = p->spareRecords;
    if (!spare.empty() && spare.back()->Items()->Count() == columns) {
        std::unique_ptr<TGridItem> item = std::move(spare.back());
        spare.pop_back();
        TStringList* items = item->Items();
        for (int c = 0; c < columns; ++c) {
            items->SetStrings(c, TakeCellText(c, ARow));
            items->SetObjects(c, GridObjects(c, ARow));
        }
        item->SetHeight(RowHeights(ARow));
        item->SetLevel(0);
        item->SetNodeTag(0);
        return item;
    }
    // Room for a column or two inserted later: a column inserted into a grid
    // of many hidden rows would otherwise move each row's record to new
    // memory, ten times the insert on the same grid with every row shown.
    auto item = std::make_unique<TGridItem>();
    item->Items()->SetCapacity(columns + SpareRecordColumns);
    for (int c = 0; c < columns; ++c)
        item->Items()->AddObject(TakeCellText(c, ARow), GridObjects(c, ARow));
    item->SetHeight(RowHeights(ARow));
    return item;
}

std::unique_ptr<TGridItem> TExStringGrid::takeRowIntoItem(int ARow)
{
    std::unique_ptr<TGridItem> item = recordOfRow(ARow);
    // the record owns the objects now; the store must not free them again
    emptyStoredRow(ARow);
    return item;
}

void TExStringGrid::restoreRowFromItem(TGridItem& Item, int ARow)
{
    TStringList* items = Item.Items();
    for (int c = 0; c < items->Count(); ++c)
        StoreCell(c, ARow, Item.TakeText(c), Item.TakeObject(c));
    RowCellsWritten(ARow, ARow);
    SetRowHeights(ARow, Item.Height());
    // shown again while grouped, a row whose header went while it was
    // hidden stands after the groups, as the header's other records do
    if (p->groupColumn != -1 && !p->isGrouping && Item.KeepsGoneHeaderValue() && !keptGroupValue(ARow, 0))
        keepGroupValue(0, ARow, Item.AsideText());
}

void TExStringGrid::setEmbeddedControlVisible(int ACol, int ARow, bool Visible)
{
    if (!HasCellProperties(ACol, ARow))
        return;
    QWidget* control = CellProperties(ACol, ARow)->Control();
    if (!control)
        return;
    if (Visible) {
        const TRect r = CellRect(ACol, ARow);
        control->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top - 1);
    }
    control->setVisible(Visible);
}

// ---- columns ---------------------------------------------------------------------------

void TExStringGrid::HideColumn(int ColIndex) { HideColumns(ColIndex, ColIndex); }

void TExStringGrid::HideColumns(int FromCol, int ToCol)
{
    EndEditBeforeReshape();
    for (int c = FromCol; c <= ToCol; ++c) {
        if (c < 0 || IsHiddenColumn(c) || c >= TotalColCount() || ColCount() < 2)
            continue;
        const int d = RealToDisplayCol(c);
        const int width = ColWidths(d);
        for (int i = d; i <= ColCount() - 2; ++i)
            SetColWidths(i, ColWidths(i + 1));
        p->hiddenCols.Hide(c, width);
        if (Col() == ColCount() - 1)
            SetCol(Col() - 1);
        SetColCount(ColCount() - 1);
    }
    showHeaderTextsOfHiddenColumns();
    Invalidate();
    // controls in cells right of a hidden column move left with their cells
    if (p->controlList->Count() > 0)
        CellControlsUpdate(false);
}

void TExStringGrid::UnHideColumn(int ColIndex) { UnHideColumns(ColIndex, ColIndex); }

void TExStringGrid::UnHideColumns(int FromCol, int ToCol)
{
    EndEditBeforeReshape();
    for (int c = FromCol; c <= ToCol; ++c) {
        if (!IsHiddenColumn(c))
            continue;
        const int width = p->hiddenCols.Show(c);
        SetColCount(ColCount() + 1);
        const int e = RealToDisplayCol(c + 1);
        for (int i = ColCount() - 1; i >= e && i > 0; --i)
            SetColWidths(i, ColWidths(i - 1));
        SetColWidths(RealToDisplayCol(c), width);
    }
    Invalidate();
    if (p->controlList->Count() > 0)
        CellControlsUpdate(false);
}

void TExStringGrid::UnHideColumnsAll() { UnHideColumns(0, TotalColCount()); }

// ---- rows ------------------------------------------------------------------------------

void TExStringGrid::HideRow(int RowIndex) { HideRows(RowIndex, RowIndex); }

// The rows of the range still shown leave the store into records in one pass
// and go in one removal.
void TExStringGrid::HideRows(int FromRow, int ToRow)
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    if (!cutRealAtFooter(FromRow, ToRow))
        return;
    const THiddenRowIndex& hidden = hiddenRows();
    const int display = FromRow - hidden.CountBelow(FromRow);
    if (display >= RowCount())
        return;
    const std::vector<int> before = hidden.Rows();
    auto nextHidden = std::lower_bound(before.begin(), before.end(), FromRow);
    std::vector<int> reals;
    for (int r = FromRow; r <= ToRow && display + static_cast<int>(reals.size()) < RowCount(); ++r) {
        while (nextHidden != before.end() && *nextHidden < r)
            ++nextHidden;
        if (nextHidden == before.end() || *nextHidden != r)
            reals.push_back(r);
    }
    if (reals.empty())
        return;
    setEmbeddedControlVisible(1, display, false);
    hideShownRows(reals, TRemovalNotices::Ranges);
}

// Each record takes its place in the collection before the first record of
// a later row, as if each were inserted on its own; the rows then go in one
// removal, as removing them range by range from the bottom would.
void TExStringGrid::hideShownRows(const std::vector<int>& Reals, TRemovalNotices Notices)
{
    keepFixedRowsWhileHiding();
    std::vector<int> displayed;
    displayed.reserve(Reals.size());
    for (int real : Reals)
        displayed.push_back(RealToDisplayRow(real));
    std::vector<std::unique_ptr<TGridItem>> fresh;
    fresh.reserve(Reals.size());
    for (size_t i = 0; i < Reals.size(); ++i) {
        std::unique_ptr<TGridItem> item = takeRowIntoItem(displayed[i]);
        item->SetIdx(Reals[i]);
        fresh.push_back(std::move(item));
    }
    std::vector<std::unique_ptr<TGridItem>> merged;
    merged.reserve(p->gridItems.size() + fresh.size());
    auto next = fresh.begin();
    for (auto& item : p->gridItems) {
        for (; next != fresh.end() && (*next)->Idx() < item->Idx(); ++next)
            merged.push_back(std::move(*next));
        merged.push_back(std::move(item));
    }
    for (; next != fresh.end(); ++next)
        merged.push_back(std::move(*next));
    p->gridItems = std::move(merged);
    deleteRowList(displayed, false, Notices);
    CellControlsUpdate(false);
}

void TExStringGrid::HideRowsEx(int FromRow, int ToRow)
{
    TStructureChange change(*this);
    if (IsHiddenRow(FromRow) || !cutRealAtFooter(FromRow, ToRow))
        return;
    const int display = RealToDisplayRow(FromRow);
    if (display >= RowCount())
        return;
    keepFixedRowsWhileHiding();
    std::unique_ptr<TIntList> hidden;
    int k = 0;
    for (int r = FromRow; r <= ToRow && display + k < RowCount(); ++r) {
        if (IsHiddenRow(r, hidden))
            continue;
        std::unique_ptr<TGridItem> item = takeRowIntoItem(display + k);
        item->SetIdx(r);
        p->gridItems.push_back(std::move(item));
        ++k;
    }
    if (k == 0)
        return;
    // the rows below move up with their texts and objects; heights stay put,
    // and the records keep their indexes
    removeRowsTextOnly(display, k, {});
    CellControlsUpdate(false);
}

// Each record keeps its row's real index, taken before the first row goes,
// so that the mappings, AllCells and the restore agree with the records of
// other levels and of HideRows. One walk down the rows makes the record of
// each listed row and moves every other row up over the gaps, as whole rows
// of the store (no repaint per cell: the update batch repaints once); only
// the rows left over at the end are emptied. The stored-cell bounds and an
// editor open on a moved cell follow as if each cell had been written. The
// footer row stays where it is and is never hidden: the row count hands it
// over to the new last row whole, and calculates it again.
void TExStringGrid::HideRowList(const TIntList& RowList)
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    TUpdateBatch batch(*this);
    const int shown = RowCount();
    const bool footer = footerRowStart() < shown;
    const int count = footerRowStart();
    std::vector<int> displayed;
    displayed.reserve(static_cast<size_t>(RowList.Count()));
    for (int i = 0; i < RowList.Count() && RowList.GetInteger(i) < count; ++i)
        displayed.push_back(RowList.GetInteger(i));
    const int listed = static_cast<int>(displayed.size());
    const std::vector<int> reals = HiddenDisplayToRealRows(displayed, hiddenRowIndexes());
    // levels count from 1: level 0 is that of the rows hidden by hand, which
    // a level taken off leaves hidden
    const int level = ++p->filterLevel;
    p->gridItems.reserve(p->gridItems.size() + static_cast<size_t>(listed));
    const int columns = TotalColCount();
    // the last cell written with an object, by row and by column
    TPoint lastObjectRow{-1, -1};
    TPoint lastObjectCol{-1, -1};
    int next = 0;
    int kept = 0;
    for (int r = 0; r < count; ++r) {
        if (next < listed && displayed[static_cast<size_t>(next)] == r) {
            std::unique_ptr<TGridItem> item = recordOfRow(r);
            item->SetIdx(reals[static_cast<size_t>(next)]);
            item->SetLevel(level);
            p->gridItems.push_back(std::move(item));
            ++next;
            continue;
        }
        if (kept != r) {
            MoveRowCells(r, kept, 0, columns - 1);
            SetRowHeights(kept, RowHeights(r));
            for (int c = 0; c < columns; ++c) {
                if (!GridObjects(c, kept))
                    continue;
                lastObjectRow = {c, kept};
                if (c >= lastObjectCol.X)
                    lastObjectCol = {c, kept};
            }
        }
        ++kept;
    }
    for (const TPoint& cell : {lastObjectRow, lastObjectCol})
        if (cell.X >= 0)
            SetGridObjects(cell.X, cell.Y, GridObjects(cell.X, cell.Y));
    emptyStoredRows(kept, count - 1);
    const int firstMoved = listed > 0 ? displayed.front() : count;
    if (InplaceEditor() && InplaceEditor()->isVisible() && Row() >= firstMoved && Row() < count)
        UpdateEditor();
    const bool onRecord = isRecordRow(Row());
    setRowCountInPlace(footer ? kept + 1 : kept);
    if (onRecord)
        placeCurrentOnRecord(Row());
    CellControlsUpdate(false);
    CalcFooter(-1);
}

// A row is selected by its disjunct flag (at its real index when the selection
// is persistent) or by lying within the selection rectangle.
bool TExStringGrid::rowIsSelected(int ARow) const
{
    const TMouseActions& actions = *p->mouseActions;
    if (actions.DisjunctRowSelect())
        return IsFlagSet(*p->rowSelect, actions.RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow);
    const TGridRect sel = Selection();
    return ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
}

// Both decide from the selection as it is before the first row goes, since
// hiding a row moves the current row and with it a range selection.
void TExStringGrid::HideSelectedRows() { hideRowsBySelection(true); }

void TExStringGrid::HideUnSelectedRows() { hideRowsBySelection(false); }

void TExStringGrid::hideRowsBySelection(bool Selected)
{
    std::vector<int> reals;
    for (int r = titleRows(); r < dataRowEnd(); ++r)
        if (rowIsSelected(r) == Selected)
            reals.push_back(DisplayToRealRow(r));
    // with no row to hide nothing changes: an open edit stays open
    if (reals.empty())
        return;
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    TUpdateBatch batch(*this);
    for (auto it = reals.rbegin(); it != reals.rend(); ++it)
        setEmbeddedControlVisible(1, RealToDisplayRow(*it), false);
    hideShownRows(reals, TRemovalNotices::RowsFromBottom);
}

// As HideRows on each of the ascending shown real rows from the top down
// would, in one pass: the footer row stays.
void TExStringGrid::hideEachFromTop(std::vector<int> Reals)
{
    std::erase_if(Reals, [this](int real) {
        int last = real;
        return !cutRealAtFooter(real, last);
    });
    if (Reals.empty())
        return;
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    for (int real : Reals)
        setEmbeddedControlVisible(1, RealToDisplayRow(real), false);
    hideShownRows(Reals, TRemovalNotices::RowsFromTop);
}

// A hidden row comes back at the place its real index maps to, above the
// footer row at most; its record has left the collection already.
int TExStringGrid::restoreHiddenRow(TGridItem& Item)
{
    const int display = std::min(RealToDisplayRow(Item.Idx()), footerRowStart());
    InsertRowRange(display, 1, false);
    restoreRowFromItem(Item, display);
    return display;
}

// The records of the range are found before a regrouping moves their
// indexes, and shown where they went.
bool TExStringGrid::showRangeRegrouped(int FromRow, int ToRow)
{
    std::vector<const TGridItem*> shown;
    // a contracted group's rows stay hidden with it (staysInContractedGroup)
    for (const auto& item : p->gridItems)
        if (item->Idx() >= FromRow && item->Idx() <= ToRow && (p->groupColumn == -1 || item->NodeTag() == 0))
            shown.push_back(item.get());
    if (shown.empty())
        return false;
    return showRegrouped([&shown](const TGridItem& item) { return std::ranges::find(shown, &item) != shown.end(); },
                         [this, &shown] {
                             const auto [first, last] = std::ranges::minmax(
                                 shown, {}, [](const TGridItem* item) { return item->Idx(); });
                             UnHideRows(first->Idx(), last->Idx());
                         });
}

// Rows shown by name inside a contracted node of the user's join its
// contraction, as those UnHideRowsAll shows do; they and the rows the
// contraction hides show when the node opens.
void TExStringGrid::joinContractedNodes(int FromRow, int ToRow)
{
    if (p->groupColumn != -1 || p->numNodes <= 0 || p->gridItems.empty())
        return;
    const auto inBlock = [this](const TGridItem& Item, int Header) {
        return recordWithinNode(Item, GetNodeLevel(Header));
    };
    keepRowsOfContractions(
        p->gridItems, [FromRow, ToRow](const TGridItem& Item) { return Item.Idx() >= FromRow && Item.Idx() <= ToRow; },
        contractedBlocks(*this), inBlock);
}

bool TExStringGrid::staysInContractedNode(const TGridItem& Item) const
{
    return p->groupColumn == -1 && Item.NodeTag() != 0;
}

void TExStringGrid::UnHideRow(int RowIndex)
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    joinContractedNodes(RowIndex, RowIndex);
    if (const int record = recordIndexOf(RowIndex);
        record >= 0 && staysInContractedNode(*p->gridItems[static_cast<size_t>(record)]))
        return;
    if (staysInContractedGroup(RowIndex) || showRangeRegrouped(RowIndex, RowIndex))
        return;
    TModifiedMarkingOff marking(p->showModified.get());
    const int record = recordIndexOf(RowIndex);
    if (record >= 0) {
        std::unique_ptr<TGridItem> item = std::move(p->gridItems[static_cast<size_t>(record)]);
        p->gridItems.erase(p->gridItems.begin() + record);
        const int rowsBefore = RowCount();
        restoreHiddenRow(*item);
        dropStandInRow(rowsBefore);
        restoreFixedRowsAfterShowing();
    }
    for (int i = 0; i < p->controlList->Count(); ++i) {
        TControlItem* control = p->controlList->Control(i);
        if (control->Y == RowIndex && control->Control)
            control->Control->setVisible(true);
    }
    CellControlsUpdate(false);
    CalcFooter(-1);
}

void TExStringGrid::UnHideRows(int FromRow, int ToRow)
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    TModifiedMarkingOff marking(p->showModified.get());
    if (!IsHiddenRow(FromRow))
        return;
    joinContractedNodes(FromRow, ToRow);
    std::vector<int> staying;
    for (int r = FromRow; r <= ToRow; ++r)
        if (staysInContractedGroup(r))
            staying.push_back(r);
    if (showRangeRegrouped(FromRow, ToRow))
        return;
    showRows(
        [this, FromRow, ToRow, &staying](const TGridItem& item) {
            return item.Idx() >= FromRow && item.Idx() <= ToRow && !std::ranges::binary_search(staying, item.Idx()) &&
                   !staysInContractedNode(item);
        },
        {FromRow});
}

void TExStringGrid::showRows(const std::function<bool(const TGridItem&)>& Shown, const std::vector<int>& ControlRows)
{
    TStructureChange change(*this);
    TModifiedMarkingOff marking(p->showModified.get());
    const int rowsBefore = RowCount();
    showRecords(Shown, ControlRows);
    dropStandInRow(rowsBefore);
    restoreFixedRowsAfterShowing();
    CellControlsUpdate(false);
    CalcFooter(-1);
}

// The records Shown come back in ascending real order, each at the place its
// real index maps to once the rows before it are back (above the footer row
// at most). Those places only grow, so the rows open in one pass; only two
// records of one row, each opening above the one before, go one by one. The
// control in column 1 of each of the ascending ControlRows is shown again. Answers whether any row
// came back.
bool TExStringGrid::showRecords(const std::function<bool(const TGridItem&)>& Shown,
                                const std::vector<int>& ControlRows)
{
    // each record shown by its real index, then its place in the collection:
    // records of one index keep their collection order
    std::vector<std::pair<int, size_t>> shown;
    for (size_t i = 0; i < p->gridItems.size(); ++i)
        if (Shown(*p->gridItems[i]))
            shown.emplace_back(p->gridItems[i]->Idx(), i);
    if (shown.empty())
        return false;
    std::ranges::sort(shown);
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (const auto& entry : shown)
        rows.push_back(entry.first);
    if (std::ranges::adjacent_find(rows) != rows.end())
        return showRecordsOneByOne(rows, ControlRows);
    const THiddenRowIndex& hidden = hiddenRows();
    const int footer = footerRowStart();
    std::vector<int> places;
    places.reserve(rows.size());
    for (int real : rows) {
        const int j = static_cast<int>(places.size());
        // the rows of the set before this one are shown by then
        const int place = std::min(hidden.RealToDisplay(real) + j, footer + j);
        if (!places.empty() && place <= places.back())
            return showRecordsOneByOne(rows, ControlRows);
        places.push_back(place);
    }
    std::vector<std::unique_ptr<TGridItem>> records;
    records.reserve(shown.size());
    for (const auto& entry : shown)
        records.push_back(std::move(p->gridItems[entry.second]));
    std::erase(p->gridItems, nullptr);
    openRowsAt(places);
    for (size_t j = 0; j < records.size(); ++j) {
        restoreRowFromItem(*records[j], places[j]);
        if (std::ranges::binary_search(ControlRows, records[j]->Idx()))
            setEmbeddedControlVisible(1, places[j], true);
    }
    if (p->keepSpareRecords)
        for (auto& record : records)
            if (!record->HasAsideCell())
                p->spareRecords.push_back(std::move(record));
    return true;
}

bool TExStringGrid::showRecordsOneByOne(const std::vector<int>& Rows, const std::vector<int>& ControlRows)
{
    for (int real : Rows) {
        const int record = recordIndexOf(real);
        std::unique_ptr<TGridItem> item = std::move(p->gridItems[static_cast<size_t>(record)]);
        p->gridItems.erase(p->gridItems.begin() + record);
        const int display = restoreHiddenRow(*item);
        if (std::ranges::binary_search(ControlRows, real))
            setEmbeddedControlVisible(1, display, true);
    }
    return true;
}

void TExStringGrid::keepFixedRowsWhileHiding()
{
    if (p->gridItems.empty())
        p->hidingFixedRows = FixedRows();
}

int TExStringGrid::titleRows() const
{
    // a filter level keeps the fixed rows it found also once every row it
    // hid was shown by hand
    const int filtered = p->filterLevel > 0 ? p->filterFixedRows : 0;
    if (p->gridItems.empty())
        return std::max({FixedRows(), p->cutFixedRows, filtered});
    return std::max({FixedRows(), p->cutFixedRows, p->hidingFixedRows, filtered});
}

bool TExStringGrid::isRecordRow(int ARow) const { return ARow >= titleRows() && ARow < dataRowEnd(); }

int TExStringGrid::belowTitleRows(int ARow) const
{
    return ARow >= 0 && ARow >= FixedRows() ? std::max(ARow, titleRows()) : ARow;
}

void TExStringGrid::placeCurrentOnRecord(int ARow)
{
    const int first = titleRows();
    const int end = dataRowEnd();
    if (first >= end) {
        HideSelection();
        return;
    }
    const int row = std::clamp(ARow, first, end - 1);
    if (row != Row())
        SetRow(row);
}

void TExStringGrid::keepCurrentAfterResize(bool WasParked)
{
    if (p->destroying)
        return;
    if (WasParked && titleRows() >= dataRowEnd()) {
        TGridRect outside;
        outside.Left = outside.Right = ColCount();
        outside.Top = outside.Bottom = RowCount();
        SetSelection(outside);
    } else if (WasParked || (Row() < titleRows() && titleRows() < dataRowEnd())) {
        placeCurrentOnRecord(Row());
    }
}

bool TExStringGrid::currentCellParked() const { return Row() >= RowCount() || Col() >= ColCount(); }

void TExStringGrid::settleCurrentCell()
{
    const int row = Row();
    if (p->destroying || row < 0 || isRecordRow(row))
        return;
    keepCurrentAfterResize(row >= RowCount());
    if (Row() < RowCount() && !isRecordRow(Row()))
        placeCurrentOnRecord(Row());
}

bool TExStringGrid::rowsShareRole(int ARow1, int ARow2) const
{
    const bool inside = ARow1 >= 0 && ARow2 >= 0 && ARow1 < RowCount() && ARow2 < RowCount();
    return !inside || (isRecordRow(ARow1) && isRecordRow(ARow2));
}

void TExStringGrid::restoreFixedRowsAfterShowing()
{
    const int fixed = p->hidingFixedRows;
    if (fixed > FixedRows() && fixed < RowCount())
        SetFixedRows(fixed);
    if (p->gridItems.empty())
        p->hidingFixedRows = -1;
}

void TExStringGrid::noteStandInRow(bool AllGone)
{
    if (AllGone && !p->gridItems.empty() && RowCount() == 1 && titleRows() == 0 && dataRowEnd() == 1)
        p->standInRow = true;
}

// While it is flagged no row is put in (InsertRows ends the flag), so the
// row count stays one until rows show (RowsBefore: the count before they
// showed): every row shown comes back above it,
// by its lower real index, and it is the last row then. A text or a cell
// object written into it meanwhile made it a record, which stays.
void TExStringGrid::dropStandInRow(int RowsBefore)
{
    if (!p->standInRow || RowCount() == RowsBefore)
        return;
    p->standInRow = false;
    // rows came by other ways since (a load): the flag is left over
    if (RowsBefore != 1)
        return;
    const int last = RowCount() - 1;
    if (last >= dataRowEnd())
        return;
    for (int c = 0; c < TotalColCount(); ++c)
        if (!GridCells(c, last).isEmpty() || GridObjects(c, last))
            return;
    DeleteRowRange(last, 1, false);
}

// The rows come back together; a grouped grid shows each run of neighbouring
// rows on its own, since a run may take the grouping off and on again.
void TExStringGrid::UnHideRowsAll()
{
    TFooterCalcHeld footerHeld(*this);
    // an open edit ends first, also when no row is hidden
    TStructureChange change(*this);
    if (p->groupColumn != -1) {
        unHideRowsGrouped();
        return;
    }
    // rows hidden inside a contracted node of the user's stay under it, with
    // its own rows, until it opens
    const auto inBlock = [this](const TGridItem& Item, int Header) {
        return recordWithinNode(Item, GetNodeLevel(Header));
    };
    keepRowsOfContractions(p->gridItems, [](const TGridItem&) { return true; }, contractedBlocks(*this), inBlock);
    const auto byUser = [](const TGridItem& Item) { return Item.NodeTag() == 0; };
    // each run of neighbouring rows showed the control of its first row
    std::vector<int> runStarts;
    int previous = -2;
    for (const auto& item : p->gridItems) {
        if (!byUser(*item))
            continue;
        if (item->Idx() != previous + 1)
            runStarts.push_back(item->Idx());
        previous = item->Idx();
    }
    std::ranges::sort(runStarts);
    if (!runStarts.empty())
        showRows(byUser, runStarts);
}

// The rows of the last level go back at their real places: the shown rows and
// the level's records are merged by real index, and one backward pass fills
// each target row once. Every shown row only moves down, so a source row is
// read before anything is written over it. The footer row stays the last.
void TExStringGrid::UnHideRowList()
{
    TFooterCalcHeld footerHeld(*this);
    TStructureChange change(*this);
    if (p->filterLevel <= 0)
        return;
    const int level = p->filterLevel;
    if (showRegrouped([level](const TGridItem& item) { return item.Level() == level; }, [this] { UnHideRowList(); }))
        return;
    // rows the level hid inside a node contracted since stay under it; a
    // group reaches up to the records that stand after the groups
    const auto inBlock = [this](const TGridItem& Item, int Header) {
        if (isGroupingRow(Header))
            return !hiddenStandsAfterGroups(Item.Idx(), Header);
        return recordWithinNode(Item, GetNodeLevel(Header));
    };
    keepRowsOfContractions(
        p->gridItems, [level](const TGridItem& Item) { return Item.Level() == level; }, contractedBlocks(*this),
        inBlock);
    std::vector<TGridItem*> restored;
    for (const auto& item : p->gridItems)
        if (item->Level() == level)
            restored.push_back(item.get());
    std::stable_sort(restored.begin(), restored.end(),
                     [](const TGridItem* a, const TGridItem* b) { return a->Idx() < b->Idx(); });
    // a current cell parked outside the grid (no row was left shown) comes
    // back in one move: its column lies outside too
    if (Row() >= RowCount() && FixedRows() < RowCount() && FixedCols() < ColCount())
        FocusCell(FixedCols(), FixedRows());
    const int oldCount = RowCount();
    const int kept = footerRowStart();
    // the real index of every shown row, taken while the level is still hidden
    std::vector<int> shownReals;
    std::vector<int> hidden = hiddenRowIndexes();
    std::sort(hidden.begin(), hidden.end());
    for (int real = 0, next = 0; static_cast<int>(shownReals.size()) < kept; ++real) {
        while (next < static_cast<int>(hidden.size()) && hidden[static_cast<size_t>(next)] < real)
            ++next;
        if (next >= static_cast<int>(hidden.size()) || hidden[static_cast<size_t>(next)] != real)
            shownReals.push_back(real);
    }

    {
        TUpdateBatch batch(*this);
        // the row count hands the footer's cells over to the new last row
        setRowCountInPlace(oldCount + static_cast<int>(restored.size()));
        if (kept < oldCount)
            SetRowHeights(RowCount() - 1, RowHeights(oldCount - 1));
        int source = kept - 1;
        int record = static_cast<int>(restored.size()) - 1;
        for (int target = kept + static_cast<int>(restored.size()) - 1; target >= 0; --target) {
            const bool fromRecord =
                record >= 0 && (source < 0 || restored[static_cast<size_t>(record)]->Idx() > shownReals[static_cast<size_t>(source)]);
            if (fromRecord) {
                restoreRowFromItem(*restored[static_cast<size_t>(record)], target);
                --record;
            } else {
                if (target != source)
                    copyStoredRow(source, target, true);
                --source;
            }
        }
        std::erase_if(p->gridItems, [level](const auto& item) { return item->Level() == level; });
    }
    dropStandInRow(oldCount);
    CellControlsUpdate(false);
    CalcFooter(-1);
}
