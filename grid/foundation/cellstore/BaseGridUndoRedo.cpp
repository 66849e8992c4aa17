// The recorder of cell text changes: recording, undo and redo, sequences
// undone in one step, and the link to its grid. Each change names its cell by
// an identity the cell keeps when rows and columns move, are sorted, inserted
// or removed, so that Undo writes into the cell that changed, also where a
// hidden row (hidden by the user, a filter or a contracted node) keeps it;
// when that cell has left the grid (removed), the steps naming it are
// dropped instead of written into another cell.

#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/cellstore/BaseGridPrivate.h"
#include "grid/foundation/cellstore/CellPaintHeld.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <ranges>
#include <unordered_set>
#include <utility>

TUndoRedoItem& TUndoRedoCollection::Add()
{
    items_.emplace_back();
    return items_.back();
}

void TUndoRedoCollection::Delete(int index)
{
    items_.erase(items_.begin() + index);
}

void TUndoRedoCollection::Truncate(int index)
{
    if (index < Count())
        items_.resize(static_cast<size_t>(index));
}

void TBaseGrid::InsertRowsForUndo(int Row, int Count, const std::vector<int>& /*HiddenAfter*/)
{
    const int end = RowCount();
    SetRowCount(end + Count);
    for (int i = 0; i < Count; ++i)
        MoveRow(end + i, Row + i);
}

void TBaseGrid::RemoveRowsForUndo(const std::vector<int>& Rows)
{
    for (auto it = Rows.rbegin(); it != Rows.rend(); ++it)
        DeleteRow(*it);
}

int TBaseGrid::UndoRowEnd() const
{
    return RowCount();
}

int TBaseGrid::UndoHiddenRowsBetween(int /*Row*/, int /*Next*/) const { return 0; }

void TBaseGrid::UndoRowsWritten() {}

QString TBaseGrid::UndoText(const QString& Stored) const { return Stored; }

std::vector<std::optional<QString>> TBaseGrid::UndoOutlineValues(int /*Row*/) { return {}; }

// A plain store keeps no nodes: the rows go one by one, in their order.
void TBaseGrid::MoveRowsForUndo(int First, int Count, int Before, int /*Depth*/)
{
    if (Before >= First && Before <= First + Count)
        return;
    for (int i = 0; i < Count; ++i) {
        if (Before > First)
            TBaseGrid::MoveRow(First, Before - 1);
        else
            TBaseGrid::MoveRow(First + i, Before + i);
    }
}

int TBaseGrid::UndoPlaceDepth(int /*First*/) { return 0; }

int TBaseGrid::UndoUnitRows(int /*First*/, int Count) { return Count; }

int TBaseGrid::UndoShownRows(int /*First*/, int Rows) { return Rows; }

std::vector<TUndoUnitRow> TBaseGrid::UndoUnitTags(int First, int Rows)
{
    std::vector<TUndoUnitRow> rows;
    for (int r = std::max(First, 0); r < First + Rows && r < RowCount(); ++r)
        rows.push_back({UndoRowTags(r), false});
    return rows;
}

// Naming every cell would give each its properties: a drag of thousands of
// rows would create and free them by the thousand; the first cell named
// where none is finds the row again.
std::vector<int> TBaseGrid::UndoRowTags(int ARow)
{
    const int cols = TotalColCount();
    std::vector<int> tags;
    tags.reserve(static_cast<size_t>(std::max(cols, 0)));
    for (int c = 0; c < cols; ++c) {
        const auto* props = dynamic_cast<const TCellProperties*>(GridObjects(c, ARow));
        tags.push_back(props ? props->UndoTag() : 0);
    }
    if (!tags.empty() && std::ranges::none_of(tags, [](int tag) { return tag != 0; }))
        tags.front() = UndoCellTag(0, ARow);
    return tags;
}
int TBaseGrid::UndoHiddenBeside(int /*First*/, int /*Count*/, bool /*Down*/) { return 0; }
void TBaseGrid::PassHiddenRowsForUndo(int /*First*/, int /*Count*/, int /*Passed*/, bool /*Down*/) {}

bool TBaseGrid::UndoRowMovesAlone(int /*Row*/) { return true; }

void TBaseGrid::PlayUndoStep(const std::vector<int>&, const std::function<void()>& Play) { Play(); }

void TBaseGrid::PlayRowsStep(const std::vector<int>&, bool, const std::function<void()>& Play) { Play(); }

QString TBaseGrid::OutsideCellText(const TOutsideCell&) const { return {}; }

void TBaseGrid::WriteOutsideCell(const TOutsideCell&, const QString&) {}

TCellProperties* TBaseGrid::SwapOutsideCellProperties(const TOutsideCell&, TCellProperties* Props) { return Props; }

int TBaseGrid::OutsideCellRow(const TOutsideCell& Cell) const { return Cell.row; }

void TBaseGrid::OutsideCellsWritten() {}

QVariant TBaseGrid::UndoControlState(const TCellProperties&) const { return {}; }

void TBaseGrid::SetUndoControlState(TCellProperties&, const QVariant&) {}

TExGridUndoRedo::TExGridUndoRedo() = default;

TExGridUndoRedo::~TExGridUndoRedo()
{
    if (grid_)
        grid_->forgetUndoRedo(this);
}

// A new change ends the redo history: the undone changes are dropped so that a
// later Redo cannot replay them over the new one.
void TExGridUndoRedo::discardUndone()
{
    items_.Truncate(level_);
}

void TExGridUndoRedo::RegisterChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue)
{
    addChange(ACol, ARow, OldValue, NewValue, false);
}

void TExGridUndoRedo::RegisterOwnTextChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue)
{
    addChange(ACol, ARow, OldValue, NewValue, true);
}

void TExGridUndoRedo::RegisterHiddenChange(int ACol, int ARealRow, int Tag, const QString& OldValue,
                                           const QString& NewValue)
{
    addItem(ACol, ARealRow, OldValue, NewValue).Tag = Tag;
    level_ = items_.Count();
}

TUndoRedoItem& TExGridUndoRedo::addItem(int ACol, int ARow, const QString& OldValue, const QString& NewValue)
{
    discardUndone();
    if (maxLevel_ > 0 && items_.Count() >= maxLevel_)
        items_.Delete(0);
    TUndoRedoItem& item = items_.Add();
    item.Col = ACol;
    item.Row = ARow;
    // every caller's texts are kept as the user's: Undo and Redo write no
    // view of them back, whenever they run
    item.Value = grid_ ? grid_->UndoText(NewValue) : NewValue;
    item.OrigValue = grid_ ? grid_->UndoText(OldValue) : OldValue;
    return item;
}

void TExGridUndoRedo::addChange(int ACol, int ARow, const QString& OldValue, const QString& NewValue, bool OwnText)
{
    TUndoRedoItem& item = addItem(ACol, ARow, OldValue, NewValue);
    // a covered cell's text is its range's base cell's
    if (!OwnText && grid_ && grid_->HasCellProperties(ACol, ARow)) {
        const TPoint base = grid_->BaseCell(ACol, ARow);
        item.Col = base.X;
        item.Row = base.Y;
    }
    if (grid_)
        item.Tag = grid_->UndoCellTag(item.Col, item.Row);
    level_ = items_.Count();
}

TUndoCellProperties::~TUndoCellProperties() { delete Kept; }

TUndoRedoItem& TExGridUndoRedo::keepProperties(int ACol, int ARow)
{
    discardUndone();
    if (maxLevel_ > 0 && items_.Count() >= maxLevel_)
        items_.Delete(0);
    const int tag = grid_->UndoCellTag(ACol, ARow);
    auto kept = std::make_shared<TUndoCellProperties>();
    kept->Kept = grid_->SwapCellProperties(ACol, ARow, nullptr);
    grid_->CellProperties(ACol, ARow)->SetUndoTag(tag);
    TUndoRedoItem& item = items_.Add();
    item.Col = ACol;
    item.Row = ARow;
    item.Tag = tag;
    item.Properties = std::move(kept);
    level_ = items_.Count();
    return item;
}

void TExGridUndoRedo::RegisterPropertiesReset(int ACol, int ARow)
{
    if (grid_)
        keepProperties(ACol, ARow);
}

void TExGridUndoRedo::RegisterPropertiesChange(int ACol, int ARow, bool GraphicStays)
{
    if (!grid_)
        return;
    TUndoCellProperties& kept = *keepProperties(ACol, ARow).Properties;
    TCellProperties& was = *kept.Kept;
    TCellProperties& now = *grid_->CellProperties(ACol, ARow);
    now.Assign(was);
    now.SetMergeId(was.MergeId());
    now.SetCalcType(was.CalcType());
    now.SetCalcObject(was.CalcObject());
    kept.GraphicStays = GraphicStays;
    if (GraphicStays) {
        now.SetGraphicObject(was.GraphicObject());
        was.SetGraphicObject(nullptr);
    }
}

void TExGridUndoRedo::RegisterControlState(int ACol, int ARow)
{
    if (!grid_)
        return;
    TUndoRedoItem& item = addItem(ACol, ARow, QString(), QString());
    item.Tag = grid_->UndoCellTag(ACol, ARow);
    item.Control = std::make_shared<QVariant>(grid_->UndoControlState(*grid_->CellProperties(ACol, ARow)));
    level_ = items_.Count();
}

void TExGridUndoRedo::RegisterWholeStore(std::shared_ptr<TUndoWholeStore> Kept)
{
    if (!grid_ || !Kept)
        return;
    TUndoRedoItem& item = addItem(-1, -1, QString(), QString());
    item.Whole = std::move(Kept);
    level_ = items_.Count();
}

void TExGridUndoRedo::appendMarker(bool start)
{
    discardUndone();
    TUndoRedoItem& item = items_.Add();
    item.SequenceStart = start;
    item.SequenceStop = !start;
    level_ = items_.Count();
}

void TExGridUndoRedo::StartSequence()
{
    appendMarker(true);
}

void TExGridUndoRedo::StopSequence()
{
    appendMarker(false);
}

void TExGridUndoRedo::dropHistory()
{
    items_.Clear();
    level_ = 0;
}

namespace {

using TTagPlaces = std::vector<TPoint>;

TPoint placeOf(const TTagPlaces& places, int tag)
{
    return tag > 0 && static_cast<size_t>(tag) < places.size() ? places[static_cast<size_t>(tag)] : TPoint{-1, -1};
}

// The row holding any of the cells, -1 when none is in the store.
int rowOf(const std::vector<int>& tags, const TTagPlaces& places)
{
    for (const int tag : tags)
        if (const TPoint place = placeOf(places, tag); place.X >= 0)
            return place.Y;
    return -1;
}

bool sharesTag(const std::vector<int>& tags, const std::vector<int>& others)
{
    return std::ranges::any_of(tags, [&](int tag) { return tag != 0 && std::ranges::count(others, tag) > 0; });
}

std::vector<int> rowTags(TBaseGrid& grid, int r)
{
    return grid.UndoRowTags(r);
}

// A step that takes rows out and puts as many in moves them (a drag): the
// rows it put in come back together, as the drag laid them down; the rows
// of any other block each go back before their own row.
bool MovesRows(const std::vector<const TUndoRowBlock*>& Blocks)
{
    return std::ranges::any_of(Blocks, [](const TUndoRowBlock* block) { return block->Inserted; }) &&
           std::ranges::any_of(Blocks, [](const TUndoRowBlock* block) { return !block->Inserted; });
}

// The identities among the shown cells while a step is played in thought:
// those of the places, with the rows the step puts in or takes out.
class TPresentTags {
public:
    explicit TPresentTags(const TTagPlaces& places) : present_(places.size())
    {
        for (size_t tag = 0; tag < places.size(); ++tag)
            present_[tag] = places[tag].X >= 0;
    }
    bool Has(int tag) const
    {
        return tag > 0 && static_cast<size_t>(tag) < present_.size() && present_[static_cast<size_t>(tag)];
    }
    bool Any(const std::vector<int>& tags) const
    {
        return std::ranges::any_of(tags, [this](int tag) { return Has(tag); });
    }
    void Set(const std::vector<int>& tags, bool value)
    {
        for (const int tag : tags) {
            if (tag <= 0)
                continue;
            if (static_cast<size_t>(tag) >= present_.size())
                present_.resize(static_cast<size_t>(tag) + 1);
            present_[static_cast<size_t>(tag)] = value;
        }
    }

private:
    std::vector<char> present_;
};

} // namespace

std::unordered_map<int, TBaseGrid::TOutsideCell> TExGridUndoRedo::outsideOf(int from, int to,
                                                                          const TTagPlaces& Places) const
{
    std::unordered_map<int, TBaseGrid::TOutsideCell> outside;
    // A plain loop: clang 14 cannot take libstdc++'s iota_view as a range.
    bool wanted = false;
    for (int i = from; i < to && !wanted; ++i) {
        const TUndoRedoItem& item = items_.Items(i);
        wanted = !item.RowBlock && item.Col >= 0 && item.Row >= 0 && item.Tag != 0 && placeOf(Places, item.Tag).X < 0;
    }
    if (!wanted)
        return outside;
    for (const TBaseGrid::TOutsideCell& cell : grid_->OutsideCells())
        if (const int tag = cell.props->UndoTag(); tag > 0)
            outside.emplace(tag, cell);
    return outside;
}

bool TExGridUndoRedo::canReplay(int from, int to, bool undo, const TTagPlaces& Places,
                                const std::unordered_map<int, TBaseGrid::TOutsideCell>& Outside) const
{
    TPresentTags present(Places);
    std::vector<const TUndoRowBlock*> blocks;
    for (int i = from; i < to; ++i)
        if (const TUndoRowBlock* block = items_.Items(i).RowBlock.get())
            blocks.push_back(block);
    const bool moves = MovesRows(blocks);
    for (int k = 0; k < to - from; ++k) {
        const TUndoRedoItem& item = items_.Items(undo ? to - 1 - k : from + k);
        if (const TUndoRowMove* move = item.RowMove.get()) {
            // a step that moves nothing plays while its rows are shown
            // (a contracted node's own rows hidden under it), wherever the
            // row it stood before went
            if (!present.Any(move->First))
                return false;
            if (move->MovesNothing) {
                if (!rowMoveStandsAt(*move, rowOf(move->First, Places)) &&
                    !std::ranges::all_of(move->UnitRows, [&](const TUndoUnitRow& row) { return present.Any(row.Tags); }))
                    return false;
                continue;
            }
            if (!move->RowAnchors.empty()) {
                if (!canGatherRowMove(*move, Places) ||
                    !std::ranges::all_of(move->ColumnTags, [&](int tag) { return present.Has(tag); }) ||
                    !std::ranges::all_of(move->RowAnchors, [&](const std::vector<int>& anchor) {
                        return anchor.empty() || present.Any(anchor);
                    }))
                    return false;
                continue;
            }
            if ((!move->Anchor.empty() && !present.Any(move->Anchor)) ||
                !std::ranges::all_of(move->ColumnTags, [&](int tag) { return present.Has(tag); }))
                return false;
            // the rows the first one carries are the step's own (a
            // contracted node's rows shown since among them)
            const int first = rowOf(move->First, Places);
            const bool together = rowMoveStandsAt(*move, first);
            // rows parted since are gathered back; rows that passed hidden
            // rows and stand apart from the row they stood before go back
            // before it as any rows do
            if (!together && !canGatherRowMove(*move, Places))
                return false;
            continue;
        }
        if (const TUndoRowBlock* block = item.RowBlock.get()) {
            if (block->Inserted != undo) {
                const bool together = moves && block->Inserted;
                const auto anchored = [&](const std::vector<int>& anchor) {
                    return anchor.empty() || present.Any(anchor);
                };
                if (!anchored(block->Anchor) ||
                    (!together && !std::ranges::all_of(block->Rows, [&](const TUndoRowBlock::Row& row) {
                        return anchored(block->AnchorOf(row));
                    })))
                    return false;
                if (!std::ranges::all_of(block->ColumnTags, [&](int tag) { return present.Has(tag); }))
                    return false;
                for (const TUndoRowBlock::Row& row : block->Rows)
                    present.Set(row.Tags, true);
            } else {
                for (const TUndoRowBlock::Row& row : block->Rows) {
                    if (!present.Any(row.Tags))
                        return false;
                    present.Set(row.Tags, false);
                }
            }
            continue;
        }
        // a cell is played where it is shown, or in the hidden row keeping it
        if (item.Col >= 0 && item.Row >= 0 && item.Tag != 0 && !present.Has(item.Tag) && !Outside.contains(item.Tag))
            return false;
    }
    return true;
}

bool TExGridUndoRedo::replay(int from, int to, bool undo)
{
    std::vector<int> tags;
    std::vector<int> rowTags;
    for (int i = from; i < to; ++i) {
        const TUndoRedoItem& item = items_.Items(i);
        if (!item.RowBlock && item.Tag != 0)
            tags.push_back(item.Tag);
        if (item.RowBlock && item.RowBlock->Inserted != undo)
            for (const TUndoRowBlock::Row& row : item.RowBlock->Rows)
                rowTags.insert(rowTags.end(), row.Tags.begin(), row.Tags.end());
    }
    bool played = false;
    const bool was = std::exchange(playing_, true);
    const auto restore = qScopeGuard([this, was] { playing_ = was; });
    grid_->PlayUndoStep(tags, [&] {
        grid_->PlayRowsStep(rowTags, undo, [&] { played = to <= items_.Count() && replayCells(from, to, undo); });
    });
    return played;
}

// The places are taken once, and again only where rows moved before a
// change that needs them: a step of many rows walks the cells once or twice,
// not once per row block and check.
bool TExGridUndoRedo::replayCells(int from, int to, bool undo)
{
    TTagPlaces places = grid_->UndoTagPlaces();
    std::unordered_map<int, TBaseGrid::TOutsideCell> outside = outsideOf(from, to, places);
    // a step that no longer plays is refused whole; the history stays, so
    // that the steps around it are never lost with it
    if (!canReplay(from, to, undo, places, outside))
        return false;
    std::vector<TUndoRowBlock*> blocks;
    for (int i = from; i < to; ++i)
        if (items_.Items(i).RowBlock)
            blocks.push_back(items_.Items(i).RowBlock.get());
    carryLaterTexts(blocks, undo, places);
    bool moved = false;
    TCurrentCellAfter current;
    // the step's cells repaint once when it ends, not one by one
    const TCellPaintHeld held(*grid_);
    for (int k = 0; k < to - from; ++k) {
        const TUndoRedoItem& item = items_.Items(undo ? to - 1 - k : from + k);
        if (item.Whole) {
            moveCurrentCell(std::exchange(current, {}));
            item.Whole->SwapWithGrid();
            moved = true;
            continue;
        }
        if (!item.RowBlock && !item.RowMove && (item.Col < 0 || item.Row < 0))
            continue;
        if (std::exchange(moved, false))
            places = grid_->UndoTagPlaces();
        if (item.RowMove) {
            moveCurrentCell(std::exchange(current, {}));
            applyRowMove(*item.RowMove, places);
            moved = true;
        } else if (item.RowBlock) {
            moveCurrentCell(std::exchange(current, {}));
            applyRows(*item.RowBlock, undo, blocks, places);
            moved = true;
        } else {
            const TPoint place = item.Tag ? placeOf(places, item.Tag) : TPoint{item.Col, item.Row};
            const auto kept = place.X < 0 ? outside.find(item.Tag) : outside.end();
            apply(item, undo, place, kept != outside.end() ? &kept->second : nullptr);
            if (kept == outside.end())
                followCell(current, place);
        }
    }
    moveCurrentCell(current);
    if (!outside.empty())
        grid_->OutsideCellsWritten();
    return true;
}

// The rows coming in and the rows going out pair up in order, as the move
// laid them out. A text of a row going out that differs from the one the
// step left there (the row's texts kept when the step was recorded or last
// played) was written since, by code, past the history: it goes with the
// row into the paired row's column of the same identity.
void TExGridUndoRedo::carryLaterTexts(const std::vector<TUndoRowBlock*>& Blocks, bool undo, const TTagPlaces& Places)
{
    struct Paired {
        TUndoRowBlock* block;
        TUndoRowBlock::Row* row;
    };
    std::vector<Paired> coming;
    std::vector<Paired> going;
    for (TUndoRowBlock* block : Blocks)
        for (TUndoRowBlock::Row& row : block->Rows)
            (block->Inserted != undo ? coming : going).push_back({block, &row});
    if (coming.empty() || coming.size() != going.size())
        return;
    for (size_t i = 0; i < going.size(); ++i) {
        const TUndoRowBlock::Row& out = *going[i].row;
        const int row = rowOf(out.Tags, Places);
        TUndoRowBlock::Row& in = *coming[i].row;
        const std::vector<int>& inColumns = coming[i].block->ColumnTags;
        const std::vector<int>& outColumns = going[i].block->ColumnTags;
        for (size_t j = 0; row >= 0 && j < outColumns.size() && j < size_t(out.Texts.size()); ++j) {
            const TPoint place = placeOf(Places, outColumns[j]);
            const auto target = std::ranges::find(inColumns, outColumns[j]);
            if (place.X < 0 || target == inColumns.end())
                continue;
            const QString now = grid_->UndoText(grid_->GridCells(place.X, row));
            const auto k = qsizetype(target - inColumns.begin());
            if (now != out.Texts[qsizetype(j)] && k < in.Texts.size())
                in.Texts[k] = now;
        }
    }
}

namespace {

// The graphic a step left in the cell stays there when the properties
// change places.
void keepGraphic(const TUndoCellProperties& Kept, TCellProperties* Coming, TCellProperties* Going)
{
    if (!Kept.GraphicStays || !Coming || !Going)
        return;
    Coming->SetGraphicObject(Going->GraphicObject());
    Going->SetGraphicObject(nullptr);
}

} // namespace

void TExGridUndoRedo::apply(const TUndoRedoItem& item, bool undo, TPoint Place, TBaseGrid::TOutsideCell* Outside)
{
    if (item.Control) {
        TCellProperties* props = Outside ? Outside->props : grid_->CellProperties(Place.X, Place.Y);
        QVariant state = grid_->UndoControlState(*props);
        grid_->SetUndoControlState(*props, *item.Control);
        *item.Control = std::move(state);
        if (!Outside)
            grid_->RepaintCell(grid_->DisplColIndex(Place.X), Place.Y);
        return;
    }
    if (Outside && item.Properties) {
        // the properties change places with the history's, as in a shown
        // cell; the cell's later changes in the step find them there
        TCellProperties* coming = item.Properties->Kept;
        TCellProperties* going = grid_->SwapOutsideCellProperties(*Outside, coming);
        keepGraphic(*item.Properties, coming, going);
        item.Properties->Kept = going;
        if (coming)
            Outside->props = coming;
        return;
    }
    if (Outside) {
        const QString text = undo ? item.OrigValue : item.Value;
        const auto& event = undo ? OnUndo : OnRedo;
        if (event)
            event(this, grid_, Outside->col, grid_->OutsideCellRow(*Outside), grid_->OutsideCellText(*Outside), text);
        grid_->WriteOutsideCell(*Outside, text);
        return;
    }
    if (item.Properties) {
        // the history's properties and the cell's change places, so that
        // the next play of the step swaps them back
        TUndoCellProperties& kept = *item.Properties;
        TCellProperties* coming = kept.Kept;
        kept.Kept = grid_->SwapCellProperties(Place.X, Place.Y, coming);
        keepGraphic(kept, coming, kept.Kept);
        grid_->RepaintCell(grid_->DisplColIndex(Place.X), Place.Y);
        return;
    }
    const QString text = undo ? item.OrigValue : item.Value;
    const int col = Place.X;
    const int row = Place.Y;
    const auto& event = undo ? OnUndo : OnRedo;
    if (event)
        event(this, grid_, col, row, grid_->Cells(col, row), text);
    // a cell merged into a range since keeps its own text under the range
    if (grid_->IsMergedNonBaseCell(col, row)) {
        grid_->SetGridCells(col, row, text);
        grid_->RepaintCell(col, row);
    } else {
        grid_->SetCells(col, row, text);
    }
}

// Each played cell becomes the current one in turn: of a run of cells only
// the last column and the last row in the grid's normal cells stay, so the
// current cell moves there once, not once per cell (a step of a cut of
// 100,000 rows scrolled the grid to each of them).
void TExGridUndoRedo::followCell(TCurrentCellAfter& Current, TPoint Place) const
{
    const int displayCol = grid_->DisplColIndex(Place.X);
    if (displayCol >= grid_->FixedCols() && displayCol < grid_->ColCount())
        Current.Col = displayCol;
    if (Place.Y >= grid_->FixedRows() && Place.Y < grid_->RowCount())
        Current.Row = Place.Y;
}

void TExGridUndoRedo::moveCurrentCell(const TCurrentCellAfter& Current)
{
    if (Current.Col >= 0)
        grid_->SetCol(Current.Col);
    if (Current.Row >= 0)
        grid_->SetRow(Current.Row);
}

void TExGridUndoRedo::applyRows(TUndoRowBlock& block, bool undo, const std::vector<TUndoRowBlock*>& Skip,
                                const TTagPlaces& Places)
{
    if (block.Inserted != undo)
        bringRowsIn(block, Skip, Places);
    else
        takeRowsOut(block, Skip, Places);
}

// The rows go back before their anchor row with their texts and identities,
// each text into the column it was taken from, and before the hidden rows
// that stood after them. Rows of the step's other blocks standing right
// before the anchor (rows a drop put there, about to go) came after those
// hidden rows: the rows go back before them too. Rows with anchors of their
// own go back before those, the lowest place first, so that the places above
// stay where they were found.
void TExGridUndoRedo::bringRowsIn(TUndoRowBlock& block, const std::vector<TUndoRowBlock*>& Skip,
                                  const TTagPlaces& Places)
{
    const std::vector<const TUndoRowBlock*> blocks(Skip.begin(), Skip.end());
    const bool together = block.Inserted && MovesRows(blocks);
    const int end = grid_->UndoRowEnd();
    const auto placeOfAnchor = [&](const std::vector<int>& anchor) {
        const int at = anchor.empty() ? -1 : rowOf(anchor, Places);
        return at >= 0 ? at : end;
    };
    // the block's rows by the place they go back before, lowest place first
    std::map<int, std::vector<size_t>, std::greater<>> runs;
    for (size_t i = 0; i < block.Rows.size(); ++i)
        runs[placeOfAnchor(together ? block.Anchor : block.AnchorOf(block.Rows[i]))].push_back(i);
    std::vector<int> cols;
    for (const int tag : block.ColumnTags)
        cols.push_back(placeOf(Places, tag).X);
    for (const auto& [anchor, run] : runs)
        bringRunIn(block, run, anchor, cols, Skip, Places);
    for (TUndoRowBlock::Row& row : block.Rows) {
        row.OutlineValues.clear();
        row.Anchor.reset();
        row.Marks.clear();
    }
    grid_->UndoRowsWritten();
    grid_->Invalidate();
}

void TExGridUndoRedo::bringRunIn(TUndoRowBlock& block, const std::vector<size_t>& Run, int Anchor,
                                 const std::vector<int>& Cols, const std::vector<TUndoRowBlock*>& Skip,
                                 const TTagPlaces& Places)
{
    int at = Anchor;
    std::vector<int> hiddenAfter;
    for (const size_t i : Run)
        hiddenAfter.push_back(block.Rows[i].HiddenAfter);
    if (std::ranges::any_of(hiddenAfter, [](int n) { return n > 0; })) {
        std::unordered_set<int> others;
        for (const TUndoRowBlock* other : Skip)
            for (const TUndoRowBlock::Row& row : other->Rows)
                if (const int r = rowOf(row.Tags, Places); r >= 0)
                    others.insert(r);
        while (at > 0 && others.count(at - 1) && grid_->UndoHiddenRowsBetween(at - 1, at) == 0)
            --at;
    }
    grid_->InsertRowsForUndo(at, int(Run.size()), hiddenAfter);
    {
        const TCellPaintHeld held(*grid_);
        for (size_t k = 0; k < Run.size(); ++k) {
            TUndoRowBlock::Row& row = block.Rows[Run[k]];
            const int r = at + int(k);
            for (size_t j = 0; j < Cols.size() && j < row.Tags.size(); ++j) {
                grid_->StoreCell(Cols[j], r, row.Texts.value(qsizetype(j)), grid_->GridObjects(Cols[j], r));
                if (j < row.Marks.size() && row.Marks[j])
                    grid_->CellProperties(Cols[j], r)->AssignMarks(*row.Marks[j]);
                if (row.Tags[j] != 0)
                    grid_->CellProperties(Cols[j], r)->SetUndoTag(row.Tags[j]);
            }
        }
    }
    grid_->RowCellsWritten(at, at + int(Run.size()) - 1);
}

// What a row going out takes along, by the grid's columns: its texts, its
// values outside them and copies of its cells' marks (the cells themselves
// are freed with the row).
void TExGridUndoRedo::keepRowCells(TUndoRowBlock::Row& Row, int R) const
{
    const int cols = grid_->TotalColCount();
    Row.Texts.clear();
    Row.Texts.reserve(cols);
    Row.Marks.assign(static_cast<size_t>(std::max(cols, 0)), nullptr);
    for (int c = 0; c < cols; ++c) {
        Row.Texts << grid_->UndoText(grid_->GridCells(c, R));
        if (const auto* props = dynamic_cast<const TCellProperties*>(grid_->GridObjects(c, R))) {
            auto marks = std::make_shared<TCellProperties>(nullptr, c, R);
            marks->AssignMarks(*props);
            Row.Marks[static_cast<size_t>(c)] = std::move(marks);
        }
    }
    Row.OutlineValues = grid_->UndoOutlineValues(R);
}

// The rows' texts and identities are kept for their way back, with the row
// that follows them now (no row of the step's blocks) as their anchor; a
// row that code moved away from the others keeps the row following it as
// an anchor of its own.
void TExGridUndoRedo::takeRowsOut(TUndoRowBlock& block, const std::vector<TUndoRowBlock*>& Skip,
                                  const TTagPlaces& Places)
{
    std::vector<int> rows;
    for (const TUndoRowBlock::Row& row : block.Rows)
        rows.push_back(rowOf(row.Tags, Places));
    const int end = std::max(grid_->UndoRowEnd(), 0);
    // the first row at or after each row that is no row of the step's
    // blocks, found once: the block's own rows are among those, and a
    // search from each of them would pass all that follow it
    std::vector<int> nextFree(static_cast<size_t>(end) + 1, end);
    for (const TUndoRowBlock* other : Skip)
        for (const TUndoRowBlock::Row& row : other->Rows)
            if (const int r = rowOf(row.Tags, Places); r >= 0 && r < end)
                nextFree[static_cast<size_t>(r)] = -1;
    for (int r = end - 1; r >= 0; --r)
        nextFree[static_cast<size_t>(r)] = nextFree[static_cast<size_t>(r)] < 0 ? nextFree[static_cast<size_t>(r) + 1] : r;
    const auto followerOf = [&](int r) { return r + 1 < end ? nextFree[static_cast<size_t>(r) + 1] : end; };
    const int follower = followerOf(*std::ranges::max_element(rows));
    block.Anchor.clear();
    if (follower < end)
        block.Anchor = rowTags(*grid_, follower);
    noteOwnAnchors(block, rows, followerOf, follower);
    const int cols = grid_->TotalColCount();
    block.ColumnTags.clear();
    for (int c = 0; c < cols; ++c)
        block.ColumnTags.push_back(grid_->UndoCellTag(c, 0));
    for (size_t i = 0; i < block.Rows.size(); ++i) {
        TUndoRowBlock::Row& row = block.Rows[i];
        row.Tags = rowTags(*grid_, rows[i]);
        keepRowCells(row, rows[i]);
    }
    std::ranges::sort(rows);
    grid_->RemoveRowsForUndo(rows);
    grid_->Invalidate();
}

// Each row's hidden rows after it, up to the next row of the block or the
// row it goes back before; a row whose follower is not the block's
// (Follower) notes it as its own anchor.
void TExGridUndoRedo::noteOwnAnchors(TUndoRowBlock& block, const std::vector<int>& Rows,
                                     const std::function<int(int)>& FollowerOf, int Follower) const
{
    std::vector<int> sorted = Rows;
    std::ranges::sort(sorted);
    for (size_t i = 0; i < Rows.size() && i < block.Rows.size(); ++i) {
        TUndoRowBlock::Row& row = block.Rows[i];
        const int own = FollowerOf(Rows[i]);
        const auto next = std::ranges::upper_bound(sorted, Rows[i]);
        const int stop = next != sorted.end() && *next < own ? *next : own;
        row.HiddenAfter = grid_->UndoHiddenRowsBetween(Rows[i], stop);
        row.Anchor.reset();
        if (own != Follower)
            row.Anchor = own < grid_->UndoRowEnd() ? rowTags(*grid_, own) : std::vector<int>{};
    }
}

void TExGridUndoRedo::noteHiddenAfter(TUndoRowBlock& block, const std::vector<int>& Rows, int Anchor) const
{
    for (size_t i = 0; i < Rows.size() && i < block.Rows.size(); ++i)
        block.Rows[i].HiddenAfter = grid_->UndoHiddenRowsBetween(Rows[i], i + 1 < Rows.size() ? Rows[i + 1] : Anchor);
}

void TExGridUndoRedo::RegisterRows(const std::vector<int>& Rows, int Before, bool Inserted)
{
    if (!grid_ || Rows.empty())
        return;
    discardUndone();
    if (maxLevel_ > 0 && items_.Count() >= maxLevel_)
        items_.Delete(0);
    auto block = std::make_shared<TUndoRowBlock>();
    block->Inserted = Inserted;
    // rows about to go keep their texts for their way back
    for (const int r : Rows) {
        TUndoRowBlock::Row& row = block->Rows.emplace_back();
        row.Tags = rowTags(*grid_, r);
        if (!Inserted)
            keepRowCells(row, r);
    }
    if (Before >= 0)
        block->Anchor = rowTags(*grid_, Before);
    noteHiddenAfter(*block, Rows, Before >= 0 ? Before : grid_->UndoRowEnd());
    for (int c = 0; c < grid_->TotalColCount(); ++c)
        block->ColumnTags.push_back(grid_->UndoCellTag(c, 0));
    items_.Add().RowBlock = std::move(block);
    level_ = items_.Count();
}

TUndoRowMove TExGridUndoRedo::RowMovePlace(int First, int Count) const
{
    TUndoRowMove place;
    if (!grid_ || Count <= 0)
        return place;
    place.First = rowTags(*grid_, First);
    place.Last = rowTags(*grid_, First + Count - 1);
    place.Rows = grid_->UndoUnitRows(First, Count);
    if (First + Count < grid_->UndoRowEnd())
        place.Anchor = rowTags(*grid_, First + Count);
    place.Depth = grid_->UndoPlaceDepth(First);
    for (int c = 0; c < grid_->TotalColCount(); ++c)
        place.ColumnTags.push_back(grid_->UndoCellTag(c, 0));
    place.UnitRows = grid_->UndoUnitTags(First, place.Rows);
    place.HiddenAfter = grid_->UndoHiddenBeside(First, Count, true);
    return place;
}

void TExGridUndoRedo::RegisterRowMove(const TUndoRowMove& Place)
{
    if (!grid_ || Place.Rows <= 0 || Place.First.empty())
        return;
    discardUndone();
    if (maxLevel_ > 0 && items_.Count() >= maxLevel_)
        items_.Delete(0);
    items_.Add().RowMove = std::make_shared<TUndoRowMove>(Place);
    level_ = items_.Count();
}

void TExGridUndoRedo::applyRowMove(TUndoRowMove& Move, const TTagPlaces& Places)
{
    const int first = rowOf(Move.First, Places);
    const int before = Move.Anchor.empty() ? grid_->UndoRowEnd() : rowOf(Move.Anchor, Places);
    if (first < 0 || Move.MovesNothing)
        return;
    if (!Move.RowAnchors.empty()) {
        partRowMove(Move, Places);
        return;
    }
    if (before < 0)
        return;
    const int shown = grid_->UndoShownRows(first, Move.Rows);
    // a step whose rows passed hidden rows swaps them back where the rows
    // still stand together right beside the row they stood before
    // as many as it passes: those shown since stay where they stand, and
    // the other way passes back only the rows this way passed. Played the
    // other way while parted, the rows go back before the hidden rows they
    // passed down, or after those they passed up.
    if (Move.Passed > 0 && before == first + shown && rowMoveStandsAt(Move, first)) {
        Move.PassedDown = !Move.PassedDown;
        Move.Passed = std::min(Move.Passed, grid_->UndoHiddenBeside(first, shown, Move.PassedDown));
        if (Move.Passed > 0)
            grid_->PassHiddenRowsForUndo(first, shown, Move.Passed, Move.PassedDown);
        Move.HiddenAfter = Move.PassedDown ? Move.Passed : 0;
        return;
    }
    // rows together in another order (moved among themselves since) go
    // back in their own order, each alone, where they can
    if (!rowMoveStandsAt(Move, first) || (!rowMoveInOrderAt(Move, first) && canGatherRowMove(Move, Places))) {
        gatherRowMove(Move, Places);
        return;
    }
    TUndoRowMove left = RowMovePlace(first, shown);
    if (before == first + shown) {
        passBesideAnchor(Move, first, shown);
        Move = std::move(left);
        return;
    }
    grid_->MoveRowsForUndo(first, shown, before, Move.Depth);
    const int at = before < first ? before : before - shown;
    if (const int passed = std::min(Move.HiddenAfter, grid_->UndoHiddenBeside(at, shown, false));
        passed > 0 && sharesTag(grid_->UndoRowTags(at), Move.First))
        grid_->PassHiddenRowsForUndo(at, shown, passed, false);
    Move = std::move(left);
}

// Rows whose place is right before the row they stand before already (only
// hidden rows between, which the row move would not pass) stand before as
// many of the hidden rows right before that row as stood right after them:
// they pass those between them and the row beyond that many, or take back
// from above as many as are missing between.
void TExGridUndoRedo::passBesideAnchor(const TUndoRowMove& Move, int First, int Shown)
{
    const int between = grid_->UndoHiddenBeside(First, Shown, true);
    if (between > Move.HiddenAfter) {
        grid_->PassHiddenRowsForUndo(First, Shown, between - Move.HiddenAfter, true);
        return;
    }
    if (const int passed = std::min(Move.HiddenAfter - between, grid_->UndoHiddenBeside(First, Shown, false));
        passed > 0)
        grid_->PassHiddenRowsForUndo(First, Shown, passed, false);
}

// A row named by none of the grid's cells there is not the step's, nor is
// one hidden by the user or a filter since (a step takes no rows out of
// sight along); the rows' identities are many, so they are looked up in a
// map, not row by row.
bool TExGridUndoRedo::rowMoveStandsAt(const TUndoRowMove& Move, int First) const
{
    if (First < 0 || Move.UnitRows.empty())
        return false;
    const std::vector<TUndoUnitRow> now = grid_->UndoUnitTags(First, Move.Rows);
    if (now.size() != Move.UnitRows.size())
        return false;
    std::unordered_map<int, bool> here;
    for (const TUndoUnitRow& row : now)
        for (const int tag : row.Tags)
            if (tag != 0)
                here.emplace(tag, row.HiddenByHand);
    return std::ranges::all_of(Move.UnitRows, [&here](const TUndoUnitRow& row) {
        return std::ranges::any_of(row.Tags, [&](int tag) {
            const auto found = here.find(tag);
            return tag != 0 && found != here.end() && (row.HiddenByHand || !found->second);
        });
    });
}

bool TExGridUndoRedo::rowMoveInOrderAt(const TUndoRowMove& Move, int First) const
{
    const std::vector<TUndoUnitRow> now = grid_->UndoUnitTags(First, Move.Rows);
    if (now.size() != Move.UnitRows.size())
        return false;
    for (size_t i = 0; i < now.size(); ++i)
        if (!sharesTag(now[i].Tags, Move.UnitRows[i].Tags))
            return false;
    return true;
}

bool TExGridUndoRedo::canGatherRowMove(const TUndoRowMove& Move, const TTagPlaces& Places) const
{
    if (Move.UnitRows.empty() || int(Move.UnitRows.size()) != Move.Rows)
        return false;
    std::vector<int> rows;
    for (const TUndoUnitRow& unit : Move.UnitRows) {
        const int row = rowOf(unit.Tags, Places);
        if (row < 0 || !grid_->UndoRowMovesAlone(row))
            return false;
        rows.push_back(row);
    }
    std::ranges::sort(rows);
    return std::ranges::adjacent_find(rows) == rows.end();
}

// The rows go back one by one before the one row they stood before, in
// the step's order, as rows that stood parted go back each before its own;
// together again, they take back the hidden rows that stood right after the
// last of them, as a move of them together does.
void TExGridUndoRedo::gatherRowMove(TUndoRowMove& Move, const TTagPlaces& Places)
{
    TUndoRowMove gathered = Move;
    gathered.RowAnchors.assign(Move.UnitRows.size(), Move.Anchor);
    gathered.RowHiddenAfter.assign(Move.UnitRows.size(), 0);
    gathered.RowHiddenAfter.back() = Move.HiddenAfter;
    partRowMove(gathered, Places);
    Move = std::move(gathered);
}

TUndoRowMove TExGridUndoRedo::partedPlace(const TUndoRowMove& Move, const std::vector<int>& Rows) const
{
    TUndoRowMove left = Move;
    const int end = grid_->UndoRowEnd();
    std::vector<int> sorted = Rows;
    std::ranges::sort(sorted);
    // each row's own: the first row after it that is none of the step's
    left.RowAnchors.clear();
    left.RowHiddenAfter.clear();
    for (const int r : Rows) {
        int next = r + 1;
        for (auto at = std::ranges::upper_bound(sorted, r); at != sorted.end() && *at == next; ++at)
            ++next;
        left.RowAnchors.push_back(next < end ? rowTags(*grid_, next) : std::vector<int>{});
        left.RowHiddenAfter.push_back(grid_->UndoHiddenBeside(r, 1, true));
    }
    left.Anchor = left.RowAnchors.front();
    left.Depth = grid_->UndoPlaceDepth(Rows.front());
    left.HiddenAfter = 0;
    left.ColumnTags.clear();
    for (int c = 0; c < grid_->TotalColCount(); ++c)
        left.ColumnTags.push_back(grid_->UndoCellTag(c, 0));
    return left;
}

TUndoRowMove TExGridUndoRedo::PartedRowsPlace(const std::vector<int>& Rows) const
{
    if (!grid_ || Rows.empty())
        return {};
    TUndoRowMove place = RowMovePlace(Rows.front(), 1);
    place.UnitRows.clear();
    for (const int r : Rows)
        for (TUndoUnitRow& unit : grid_->UndoUnitTags(r, 1))
            place.UnitRows.push_back(std::move(unit));
    place.Rows = int(place.UnitRows.size());
    return partedPlace(place, Rows);
}

// Each row goes right before its own row, past the hidden rows above that
// one, in the step's order; the places of those still to go and of their
// rows are followed by counting. The rows put back before one row then take
// back the hidden rows that followed each of them.
void TExGridUndoRedo::partRowMove(TUndoRowMove& Move, const TTagPlaces& Places)
{
    const int end = grid_->UndoRowEnd();
    std::vector<int> rows;
    std::vector<int> anchors;
    for (size_t i = 0; i < Move.UnitRows.size(); ++i) {
        rows.push_back(rowOf(Move.UnitRows[i].Tags, Places));
        anchors.push_back(Move.RowAnchors[i].empty() ? end : rowOf(Move.RowAnchors[i], Places));
    }
    // the place they leave: together in the step's order, a block's;
    // otherwise each row's own
    const int top = *std::ranges::min_element(rows);
    TUndoRowMove left = rowMoveStandsAt(Move, top) && rowMoveInOrderAt(Move, top)
                            ? RowMovePlace(top, grid_->UndoShownRows(top, Move.Rows))
                            : partedPlace(Move, rows);
    // rows that stand together in the step's order, no hidden row between
    // them, and go back before the same row go as one run: one move of the
    // grid's rows for each run, not for each row
    for (size_t i = 0; i < rows.size();) {
        const int r = rows[i];
        const int before = anchors[i];
        size_t next = i + 1;
        while (next < rows.size() && rows[next] == rows[next - 1] + 1 && anchors[next] == before &&
               grid_->UndoHiddenBeside(rows[next - 1], 1, true) == 0)
            ++next;
        const int count = int(next - i);
        if (before < r || before > r + count) {
            grid_->MoveRowsForUndo(r, count, before, Move.Depth);
            const int at = r < before ? before - count : before;
            const auto follow = [&](int& row) {
                if (row >= r && row < r + count)
                    row += at - r;
                else if (r < before && row >= r + count && row < before)
                    row -= count;
                else if (r > before && row >= before && row < r)
                    row += count;
            };
            for (int& row : rows)
                follow(row);
            for (size_t j = next; j < anchors.size(); ++j)
                if (anchors[j] != end)
                    follow(anchors[j]);
        }
        // right before their row, past the hidden rows above it
        if (const int between = grid_->UndoHiddenBeside(rows[i], count, true); between > 0)
            grid_->PassHiddenRowsForUndo(rows[i], count, between, true);
        i = next;
    }
    for (size_t i = 0; i < rows.size();) {
        size_t j = i + 1;
        while (j < rows.size() && Move.RowAnchors[j] == Move.RowAnchors[i])
            ++j;
        const std::vector<int> counts(Move.RowHiddenAfter.begin() + long(std::min(i, Move.RowHiddenAfter.size())),
                                      Move.RowHiddenAfter.begin() + long(std::min(j, Move.RowHiddenAfter.size())));
        spreadHiddenAfter(rows[i], int(j - i), counts);
        i = j;
    }
    Move = std::move(left);
}

void TExGridUndoRedo::spreadHiddenAfter(int First, int Count, const std::vector<int>& Counts)
{
    const int clump = grid_->UndoHiddenBeside(First, Count, false);
    std::vector<int> taken(size_t(Count), 0);
    int left = clump;
    for (int k = Count; k-- > 0;) {
        taken[size_t(k)] = std::clamp(size_t(k) < Counts.size() ? Counts[size_t(k)] : 0, 0, left);
        left -= taken[size_t(k)];
    }
    int below = clump - left;
    if (below <= 0)
        return;
    grid_->PassHiddenRowsForUndo(First, Count, below, false);
    for (int k = Count; k-- > 0;) {
        below -= taken[size_t(k)];
        if (below > 0)
            grid_->PassHiddenRowsForUndo(First + k, 1, below, true);
    }
}

void TExGridUndoRedo::Undo()
{
    // an edit still open is the latest change: it ends first, as one step
    if (grid_)
        grid_->EndEditBeforeReshape();
    if (!grid_ || level_ <= 0 || items_.Count() < level_)
        return;
    const TUndoRedoItem& top = items_.Items(level_ - 1);
    if (top.SequenceStop) {
        // Walk back to the start marker; a start marker dropped by the MaxLevel
        // limit ends the walk at the first item.
        int start = level_ - 2;
        while (start >= 0 && !items_.Items(start).SequenceStart)
            --start;
        if (!replay(start + 1, level_ - 1, true))
            return;
        level_ = std::max(start, 0);
        grid_->Invalidate();
        return;
    }
    const bool cell = !top.SequenceStart && !top.RowBlock && !top.RowMove && !top.Whole;
    if (!replay(level_ - 1, level_, true))
        return;
    if (cell)
        grid_->RepaintCell(grid_->Col(), grid_->Row());
    --level_;
}

void TExGridUndoRedo::Redo()
{
    // an edit still open is the latest change: it ends first, as one step
    if (grid_)
        grid_->EndEditBeforeReshape();
    if (!grid_ || level_ >= items_.Count())
        return;
    const TUndoRedoItem& next = items_.Items(level_);
    if (next.SequenceStart) {
        // A sequence that was never stopped runs to the end of the list.
        int stop = level_ + 1;
        while (stop < items_.Count() && !items_.Items(stop).SequenceStop)
            ++stop;
        if (!replay(level_ + 1, stop, false))
            return;
        level_ = stop < items_.Count() ? stop + 1 : items_.Count();
        grid_->Invalidate();
        return;
    }
    if (!replay(level_, level_ + 1, false))
        return;
    ++level_;
}

void TExGridUndoRedo::Reset()
{
    items_.Clear();
    level_ = 0;
}

void TExGridUndoRedo::JoinSteps(int From)
{
    if (From < 0 || From >= items_.Count() || level_ != items_.Count())
        return;
    // the rows put in keep the texts the step left in them: a text that
    // differs at Undo was written since
    TTagPlaces places;
    std::unordered_set<int> putInRows;
    for (int i = From; i < items_.Count(); ++i) {
        TUndoRowBlock* block = items_.Items(i).RowBlock.get();
        if (!block || !block->Inserted || !grid_)
            continue;
        if (places.empty())
            places = grid_->UndoTagPlaces();
        for (TUndoRowBlock::Row& row : block->Rows) {
            // each cell by its row and its column's identity: not every cell has one
            const int r = rowOf(row.Tags, places);
            if (r >= 0)
                putInRows.insert(r);
            row.Texts.clear();
            for (size_t j = 0; j < row.Tags.size(); ++j) {
                const int c = j < block->ColumnTags.size() ? placeOf(places, block->ColumnTags[j]).X : -1;
                row.Texts << (r < 0 || c < 0 ? QString() : grid_->UndoText(grid_->GridCells(c, r)));
            }
        }
    }
    // the cells of rows the step put in need no changes of their own: the
    // rows go and come back whole
    const auto inRowPutIn = [&](int tag) {
        const TPoint place = placeOf(places, tag);
        return place.X >= 0 && putInRows.count(place.Y) > 0;
    };
    std::vector<TUndoRedoItem> changes;
    for (int i = From; i < items_.Count(); ++i) {
        const TUndoRedoItem& item = items_.Items(i);
        if (!item.SequenceStart && !item.SequenceStop && !inRowPutIn(item.Tag))
            changes.push_back(item);
    }
    items_.Truncate(From);
    items_.Add().SequenceStart = true;
    for (const TUndoRedoItem& change : changes)
        items_.Add() = change;
    items_.Add().SequenceStop = true;
    level_ = items_.Count();
}

void TExGridUndoRedo::ColumnBack(int Column, int Level, const std::function<QString(int)>& ValueAt,
                                 const std::function<std::optional<QString>(const std::vector<int>&)>& Kept,
                                 const std::vector<std::pair<int, int>>& Names)
{
    if (!grid_ || std::ranges::none_of(items_.all(), [](const TUndoRedoItem& item) { return bool(item.RowBlock); }))
        return;
    const std::unordered_map<int, int> named(Names.begin(), Names.end());
    const auto outsideTag = [&named](const std::vector<int>& Tags) {
        for (const int tag : Tags)
            if (const auto found = named.find(tag); tag != 0 && found != named.end())
                return found->second;
        return 0;
    };
    const TTagPlaces places = grid_->UndoTagPlaces();
    const int tag = grid_->UndoCellTag(Column, 0);
    for (const TUndoRedoItem& item : items_.all()) {
        TUndoRowBlock* block = item.RowBlock.get();
        if (!block)
            continue;
        const auto known = std::ranges::find(block->ColumnTags, tag);
        const bool held = known != block->ColumnTags.end();
        const auto k = held ? qsizetype(known - block->ColumnTags.begin()) : qsizetype(block->ColumnTags.size());
        if (!held)
            block->ColumnTags.push_back(tag);
        const int anchor = block->Anchor.empty() ? grid_->UndoRowEnd() : rowOf(block->Anchor, places);
        for (TUndoRowBlock::Row& row : block->Rows) {
            // a row taken out shares its identities with the row a drag put
            // in for it: its own value is the one it was taken out with
            const auto level = size_t(Level);
            const std::optional<QString> own =
                level < row.OutlineValues.size() ? std::exchange(row.OutlineValues[level], std::nullopt) : std::nullopt;
            const int here = rowOf(row.Tags, places);
            const int goesBefore =
                row.Anchor ? (row.Anchor->empty() ? grid_->UndoRowEnd() : rowOf(*row.Anchor, places)) : anchor;
            const int at = here >= 0 ? here : goesBefore;
            const std::optional<QString> kept = !own && Kept && here < 0 ? Kept(row.Tags) : std::nullopt;
            const QString value = own ? *own : kept ? *kept : at >= 0 ? ValueAt(at) : QString();
            while (row.Texts.size() < k)
                row.Texts << QString();
            if (held) {
                if (row.Texts.size() == k)
                    row.Texts << value;
                else if (row.Texts[k].isEmpty())
                    row.Texts[k] = value;
                continue;
            }
            row.Tags.push_back(here >= 0 ? grid_->UndoCellTag(Column, here) : outsideTag(row.Tags));
            row.Texts << value;
        }
    }
}

void TExGridUndoRedo::AnchorsOffRows(const std::function<bool(int)>& Going)
{
    if (!grid_)
        return;
    const TTagPlaces places = grid_->UndoTagPlaces();
    const int end = grid_->UndoRowEnd();
    // the blocks of one step: a sequence, or an item alone
    std::vector<TUndoRowBlock*> step;
    const auto settle = [&] {
        std::unordered_set<int> own;
        for (const TUndoRowBlock* block : step)
            for (const TUndoRowBlock::Row& row : block->Rows)
                if (const int r = rowOf(row.Tags, places); r >= 0)
                    own.insert(r);
        // an anchor about to go passes to the next row that stays; the
        // hidden rows among those passed stood after the rows going back
        // before it: put back, the rows stand before them again
        const auto settleAnchor = [&](std::vector<int>& anchorTags, TUndoRowBlock::Row* last) {
            const int anchor = rowOf(anchorTags, places);
            if (anchor < 0 || !Going(anchor))
                return;
            int r = anchor;
            while (r < end && (Going(r) || own.count(r)))
                ++r;
            if (last)
                last->HiddenAfter += grid_->UndoHiddenRowsBetween(anchor, r);
            anchorTags.clear();
            if (r < end)
                anchorTags = rowTags(*grid_, r);
        };
        for (TUndoRowBlock* block : step) {
            TUndoRowBlock::Row* last = nullptr;
            for (TUndoRowBlock::Row& row : block->Rows)
                if (row.Anchor)
                    settleAnchor(*row.Anchor, &row);
                else
                    last = &row;
            settleAnchor(block->Anchor, last);
        }
        step.clear();
    };
    bool inSequence = false;
    for (const TUndoRedoItem& item : items_.all()) {
        if (item.SequenceStart)
            inSequence = true;
        if (item.RowBlock)
            step.push_back(item.RowBlock.get());
        if (item.SequenceStop)
            inSequence = false;
        if (!inSequence)
            settle();
    }
    settle();
}

void TExGridUndoRedo::ColumnsGoing(int First, int Count)
{
    if (!grid_ || Count <= 0 || std::ranges::none_of(items_.all(), [](const TUndoRedoItem& item) {
            return item.RowBlock || item.RowMove;
        }))
        return;
    const int stays = First > 0 ? 0 : First + Count;
    if (stays >= grid_->TotalColCount())
        return;
    const TTagPlaces places = grid_->UndoTagPlaces();
    const auto staying = [&](int tag) {
        const TPoint place = placeOf(places, tag);
        return place.X >= 0 && (place.X < First || place.X >= First + Count);
    };
    // the slot of the going cell takes the new name: a row in the grid has
    // its slots laid out again when the history takes it out
    const auto rename = [&](std::vector<int>& tags) {
        if (std::ranges::any_of(tags, staying))
            return;
        for (int& tag : tags)
            if (const TPoint place = placeOf(places, tag); place.X >= 0) {
                tag = grid_->UndoCellTag(stays, place.Y);
                return;
            }
    };
    for (const TUndoRedoItem& item : items_.all()) {
        if (TUndoRowBlock* block = item.RowBlock.get()) {
            for (TUndoRowBlock::Row& row : block->Rows) {
                rename(row.Tags);
                if (row.Anchor)
                    rename(*row.Anchor);
            }
            rename(block->Anchor);
        }
        if (TUndoRowMove* move = item.RowMove.get()) {
            rename(move->First);
            rename(move->Last);
            rename(move->Anchor);
            for (TUndoUnitRow& unit : move->UnitRows)
                rename(unit.Tags);
        }
    }
}

void TExGridUndoRedo::DropUnplayableSteps()
{
    if (!grid_ || items_.Count() == 0 || playing_)
        return;
    const TTagPlaces places = grid_->UndoTagPlaces();
    if (level_ < items_.Count()) {
        int stop = level_ + 1;
        if (items_.Items(level_).SequenceStart)
            while (stop < items_.Count() && !items_.Items(stop).SequenceStop)
                ++stop;
        const int end = std::min(stop, items_.Count());
        if (!canReplay(level_, end, false, places, outsideOf(level_, end, places)))
            items_.Truncate(level_);
    }
    // each step Undo would take that names cells gone goes alone: the steps
    // before it name other cells, which Undo still finds
    while (level_ > 0 && level_ <= items_.Count()) {
        int start = level_ - 1;
        if (items_.Items(level_ - 1).SequenceStop)
            while (start > 0 && !items_.Items(start).SequenceStart)
                --start;
        if (canReplay(start, level_, true, places, outsideOf(start, level_, places)))
            return;
        std::vector<TUndoRedoItem>& all = items_.all();
        all.erase(all.begin() + start, all.begin() + level_);
        level_ = start;
    }
}

namespace {

// Drops each step (a sequence whole) one of whose items Names holds of; a
// step still to be redone goes with every one after it. Answers the items
// dropped. The steps behind a step that replaced the store whole, and those
// after one still to be redone, name the cells of the store it keeps, not
// the grid's: they stay.
std::vector<TUndoRedoItem> dropSteps(std::vector<TUndoRedoItem>& all, int& level,
                                     const std::function<bool(const TUndoRedoItem&)>& Names)
{
    std::vector<TUndoRedoItem> dropped;
    int i = 0;
    for (int k = 0; k < std::min(level, int(all.size())); ++k)
        if (all[size_t(k)].Whole)
            i = k + 1;
    const auto ownStore = [&all, &level](int index) {
        for (int k = level; k <= index && k < int(all.size()); ++k)
            if (all[size_t(k)].Whole)
                return false;
        return true;
    };
    while (i < int(all.size()) && ownStore(i)) {
        int end = i + 1;
        if (all[size_t(i)].SequenceStart)
            while (end < int(all.size()) && !all[size_t(end - 1)].SequenceStop)
                ++end;
        bool names = false;
        for (int k = i; k < end && !names; ++k)
            names = Names(all[size_t(k)]);
        if (!names) {
            i = end;
            continue;
        }
        if (i >= level)
            end = int(all.size());
        std::move(all.begin() + i, all.begin() + end, std::back_inserter(dropped));
        all.erase(all.begin() + i, all.begin() + end);
        level -= std::max(std::min(end, level) - i, 0);
    }
    return dropped;
}

// Whether the block's rows stand out of the grid: taken out by a step done,
// or put in by a step undone.
bool rowsOut(const TUndoRowBlock& block, int index, int level)
{
    return block.Inserted != (index < level);
}

} // namespace

void TExGridUndoRedo::DropStepsOnColumns(const std::vector<int>& Columns)
{
    if (!grid_ || items_.Count() == 0)
        return;
    const TTagPlaces places = grid_->UndoTagPlaces();
    // the cells of hidden rows are the columns' cells too: an Undo after the
    // rows are shown again would find them
    std::unordered_set<int> outside;
    for (const TBaseGrid::TOutsideCell& cell : grid_->OutsideCells())
        if (cell.props->UndoTag() != 0 && std::ranges::count(Columns, cell.col) > 0)
            outside.insert(cell.props->UndoTag());
    // Each step naming such a cell goes; the steps on other cells stay, each
    // undoing its own cell.
    dropSteps(items_.all(), level_, [&](const TUndoRedoItem& item) {
        if (item.RowBlock || item.Tag == 0)
            return false;
        const TPoint place = placeOf(places, item.Tag);
        return (place.X >= 0 && std::ranges::count(Columns, place.X) > 0) || outside.contains(item.Tag);
    });
}

void TExGridUndoRedo::DropStepsOnRowsGone(const std::vector<int>& Tags,
                                          const std::vector<std::pair<int, int>>& Companions)
{
    if (!grid_ || items_.Count() == 0 || playing_ || Tags.empty())
        return;
    std::unordered_set<int> gone(Tags.begin(), Tags.end());
    gone.erase(0);
    // a row a step keeps out of the grid comes back with that step: its
    // cells are not gone while the step stays
    std::vector<TUndoRedoItem>& all = items_.all();
    std::unordered_set<const TUndoRowBlock*> out;
    for (int i = 0; i < int(all.size()); ++i)
        if (const TUndoRowBlock* block = all[size_t(i)].RowBlock.get(); block && rowsOut(*block, i, level_))
            out.insert(block);
    for (const TUndoRowBlock* block : out)
        for (const TUndoRowBlock::Row& row : block->Rows)
            for (const int tag : row.Tags)
                gone.erase(tag);
    std::vector<int> companions;
    for (const auto& [name, tag] : Companions)
        if (gone.contains(name))
            companions.push_back(tag);
    gone.insert(companions.begin(), companions.end());
    gone.erase(0);
    const auto goneTag = [&gone](int tag) { return gone.contains(tag); };
    while (!gone.empty()) {
        const std::vector<TUndoRedoItem> dropped = dropSteps(all, level_, [&](const TUndoRedoItem& item) {
            if (item.Tag != 0 && gone.contains(item.Tag))
                return true;
            if (const TUndoRowMove* move = item.RowMove.get())
                return std::ranges::any_of(move->First, goneTag) || std::ranges::any_of(move->Last, goneTag) ||
                       std::ranges::any_of(move->Anchor, goneTag) ||
                       std::ranges::any_of(move->UnitRows, [&](const TUndoUnitRow& unit) {
                           return std::ranges::any_of(unit.Tags, goneTag);
                       });
            // rows in the grid that went, or rows out whose place to come
            // back before went
            const TUndoRowBlock* block = item.RowBlock.get();
            if (!block)
                return false;
            if (!out.contains(block))
                return std::ranges::any_of(block->Rows, [&](const TUndoRowBlock::Row& row) {
                    return std::ranges::any_of(row.Tags, goneTag);
                });
            return std::ranges::any_of(block->Rows, [&](const TUndoRowBlock::Row& row) {
                return std::ranges::any_of(block->AnchorOf(row), goneTag);
            });
        });
        // the rows a dropped step kept out can no longer come back: the
        // steps before it on them go too
        gone.clear();
        for (const TUndoRedoItem& item : dropped)
            if (const TUndoRowBlock* block = item.RowBlock.get(); block && out.contains(block))
                for (const TUndoRowBlock::Row& row : block->Rows)
                    gone.insert(row.Tags.begin(), row.Tags.end());
        gone.erase(0);
    }
}

bool TExGridUndoRedo::CanUndo() const
{
    return level_ > 0;
}

bool TExGridUndoRedo::CanRedo() const
{
    return level_ < items_.Count();
}

const TUndoRedoCollection& TExGridUndoRedo::Items() const
{
    return items_;
}

TBaseGrid* TExGridUndoRedo::Grid() const
{
    return grid_;
}

void TExGridUndoRedo::SetGrid(TBaseGrid* value)
{
    grid_ = value;
}

void TExGridUndoRedo::forgetGrid(TBaseGrid* grid)
{
    if (grid_ == grid)
        grid_ = nullptr;
}

int TExGridUndoRedo::Level() const
{
    return level_;
}

int TExGridUndoRedo::MaxLevel() const
{
    return maxLevel_;
}

void TExGridUndoRedo::SetMaxLevel(int value)
{
    maxLevel_ = value;
}
