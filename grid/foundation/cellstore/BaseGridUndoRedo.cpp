// The recorder of cell text changes: recording, undo and redo, sequences
// undone in one step, and the link to its grid. Each change names its cell by
// an identity the cell keeps when rows and columns move, are sorted, inserted
// or removed, so that Undo writes into the cell that changed; when that cell
// has left the shown cells (removed, or in a hidden row), the history is
// dropped instead of written into another cell.

#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/cellstore/BaseGridPrivate.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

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

void TBaseGrid::InsertRowsForUndo(int Row, int Count)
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

void TBaseGrid::UndoRowsWritten() {}

QString TBaseGrid::UndoText(const QString& Stored) const { return Stored; }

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
    // a covered cell's text is its range's base cell's
    if (grid_ && grid_->HasCellProperties(ACol, ARow)) {
        const TPoint base = grid_->BaseCell(ACol, ARow);
        item.Col = base.X;
        item.Row = base.Y;
    }
    if (grid_)
        item.Tag = grid_->UndoCellTag(item.Col, item.Row);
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

// Where each identified cell of the grid's store is now.
std::unordered_map<int, TPoint> tagPlaces(TBaseGrid& grid)
{
    std::unordered_map<int, TPoint> tagged;
    for (int c = 0; c < grid.TotalColCount(); ++c)
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.HasCellProperties(c, r))
                if (const int tag = grid.CellProperties(c, r)->UndoTag())
                    tagged.emplace(tag, TPoint{c, r});
    return tagged;
}

// The row holding any of the cells, -1 when none is in the store.
int rowOf(const std::vector<int>& tags, const std::unordered_map<int, TPoint>& places)
{
    for (const int tag : tags)
        if (const auto found = places.find(tag); found != places.end())
            return found->second.Y;
    return -1;
}

bool anyPresent(const std::vector<int>& tags, const std::unordered_set<int>& present)
{
    return std::ranges::any_of(tags, [&](int tag) { return present.count(tag) > 0; });
}

} // namespace

bool TExGridUndoRedo::canReplay(int from, int to, bool undo) const
{
    std::unordered_set<int> present;
    for (const auto& [tag, place] : tagPlaces(*grid_))
        present.insert(tag);
    for (int k = 0; k < to - from; ++k) {
        const TUndoRedoItem& item = items_.Items(undo ? to - 1 - k : from + k);
        if (const TUndoRowBlock* block = item.RowBlock.get()) {
            if (block->Inserted != undo) {
                if (!block->Anchor.empty() && !anyPresent(block->Anchor, present))
                    return false;
                if (!std::ranges::all_of(block->ColumnTags, [&](int tag) { return present.count(tag) > 0; }))
                    return false;
                for (const TUndoRowBlock::Row& row : block->Rows)
                    present.insert(row.Tags.begin(), row.Tags.end());
            } else {
                for (const TUndoRowBlock::Row& row : block->Rows) {
                    if (!anyPresent(row.Tags, present))
                        return false;
                    for (const int tag : row.Tags)
                        present.erase(tag);
                }
            }
            continue;
        }
        if (item.Col >= 0 && item.Row >= 0 && item.Tag != 0 && !present.count(item.Tag))
            return false;
    }
    return true;
}

bool TExGridUndoRedo::replay(int from, int to, bool undo)
{
    if (!canReplay(from, to, undo)) {
        dropHistory();
        return false;
    }
    std::vector<TUndoRowBlock*> blocks;
    for (int i = from; i < to; ++i)
        if (items_.Items(i).RowBlock)
            blocks.push_back(items_.Items(i).RowBlock.get());
    carryLaterTexts(blocks, undo);
    std::unordered_map<int, TPoint> places = tagPlaces(*grid_);
    for (int k = 0; k < to - from; ++k) {
        const TUndoRedoItem& item = items_.Items(undo ? to - 1 - k : from + k);
        if (item.RowBlock) {
            applyRows(*item.RowBlock, undo, blocks);
            places = tagPlaces(*grid_);
        } else if (item.Col >= 0 && item.Row >= 0) {
            apply(item, undo, item.Tag ? places.at(item.Tag) : TPoint{item.Col, item.Row});
        }
    }
    return true;
}

// The rows coming in and the rows going out pair up in order, as the move
// laid them out. A text of a row going out that differs from the one the
// step left there (the row's texts kept when the step was recorded or last
// played) was written since, by code, past the history: it goes with the
// row into the paired row's column of the same identity.
void TExGridUndoRedo::carryLaterTexts(const std::vector<TUndoRowBlock*>& Blocks, bool undo)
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
    const std::unordered_map<int, TPoint> places = tagPlaces(*grid_);
    for (size_t i = 0; i < going.size(); ++i) {
        const TUndoRowBlock::Row& out = *going[i].row;
        const int row = rowOf(out.Tags, places);
        TUndoRowBlock::Row& in = *coming[i].row;
        const std::vector<int>& inColumns = coming[i].block->ColumnTags;
        const std::vector<int>& outColumns = going[i].block->ColumnTags;
        for (size_t j = 0; row >= 0 && j < outColumns.size() && j < size_t(out.Texts.size()); ++j) {
            const auto place = places.find(outColumns[j]);
            const auto target = std::ranges::find(inColumns, outColumns[j]);
            if (place == places.end() || target == inColumns.end())
                continue;
            const QString now = grid_->UndoText(grid_->GridCells(place->second.X, row));
            const auto k = qsizetype(target - inColumns.begin());
            if (now != out.Texts[qsizetype(j)] && k < in.Texts.size())
                in.Texts[k] = now;
        }
    }
}

void TExGridUndoRedo::apply(const TUndoRedoItem& item, bool undo, TPoint Place)
{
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
    const int displayCol = grid_->DisplColIndex(col);
    if (displayCol >= grid_->FixedCols() && displayCol < grid_->ColCount())
        grid_->SetCol(displayCol);
    if (row >= grid_->FixedRows() && row < grid_->RowCount())
        grid_->SetRow(row);
}

void TExGridUndoRedo::applyRows(TUndoRowBlock& block, bool undo, const std::vector<TUndoRowBlock*>& Skip)
{
    if (block.Inserted != undo)
        bringRowsIn(block);
    else
        takeRowsOut(block, Skip);
}

// The rows go back before their anchor row with their texts and identities,
// each text into the column it was taken from.
void TExGridUndoRedo::bringRowsIn(TUndoRowBlock& block)
{
    const std::unordered_map<int, TPoint> places = tagPlaces(*grid_);
    const int anchor = rowOf(block.Anchor, places);
    const int at = anchor >= 0 ? anchor : grid_->UndoRowEnd();
    std::vector<int> cols;
    for (const int tag : block.ColumnTags)
        cols.push_back(places.at(tag).X);
    grid_->InsertRowsForUndo(at, int(block.Rows.size()));
    for (size_t i = 0; i < block.Rows.size(); ++i) {
        const TUndoRowBlock::Row& row = block.Rows[i];
        const int r = at + int(i);
        for (size_t j = 0; j < cols.size() && j < row.Tags.size(); ++j) {
            grid_->SetGridCells(cols[j], r, row.Texts.value(qsizetype(j)));
            grid_->CellProperties(cols[j], r)->SetUndoTag(row.Tags[j]);
        }
    }
    grid_->UndoRowsWritten();
    grid_->Invalidate();
}

// The rows' texts and identities are kept for their way back, with the row
// that follows them now (no row of the step's blocks) as their anchor.
void TExGridUndoRedo::takeRowsOut(TUndoRowBlock& block, const std::vector<TUndoRowBlock*>& Skip)
{
    const std::unordered_map<int, TPoint> places = tagPlaces(*grid_);
    std::vector<int> rows;
    for (const TUndoRowBlock::Row& row : block.Rows)
        rows.push_back(rowOf(row.Tags, places));
    std::unordered_set<int> skipped;
    for (const TUndoRowBlock* other : Skip)
        for (const TUndoRowBlock::Row& row : other->Rows)
            if (const int r = rowOf(row.Tags, places); r >= 0)
                skipped.insert(r);
    block.Anchor.clear();
    int follower = *std::ranges::max_element(rows) + 1;
    while (follower < grid_->UndoRowEnd() && skipped.count(follower))
        ++follower;
    if (follower < grid_->UndoRowEnd())
        for (int c = 0; c < grid_->TotalColCount(); ++c)
            block.Anchor.push_back(grid_->UndoCellTag(c, follower));
    block.ColumnTags.clear();
    for (int c = 0; c < grid_->TotalColCount(); ++c)
        block.ColumnTags.push_back(grid_->UndoCellTag(c, 0));
    for (size_t i = 0; i < block.Rows.size(); ++i) {
        TUndoRowBlock::Row& row = block.Rows[i];
        row.Tags.clear();
        row.Texts.clear();
        for (int c = 0; c < grid_->TotalColCount(); ++c) {
            row.Tags.push_back(grid_->UndoCellTag(c, rows[i]));
            row.Texts << grid_->UndoText(grid_->GridCells(c, rows[i]));
        }
    }
    std::ranges::sort(rows);
    grid_->RemoveRowsForUndo(rows);
    grid_->Invalidate();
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
        for (int c = 0; c < grid_->TotalColCount(); ++c) {
            row.Tags.push_back(grid_->UndoCellTag(c, r));
            if (!Inserted)
                row.Texts << grid_->UndoText(grid_->GridCells(c, r));
        }
    }
    if (Before >= 0)
        for (int c = 0; c < grid_->TotalColCount(); ++c)
            block->Anchor.push_back(grid_->UndoCellTag(c, Before));
    for (int c = 0; c < grid_->TotalColCount(); ++c)
        block->ColumnTags.push_back(grid_->UndoCellTag(c, 0));
    items_.Add().RowBlock = std::move(block);
    level_ = items_.Count();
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
    const bool cell = !top.SequenceStart && !top.RowBlock;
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
    // the cells of rows the step put in need no changes of their own: the
    // rows go and come back whole
    std::unordered_set<int> putIn;
    for (int i = From; i < items_.Count(); ++i)
        if (const TUndoRowBlock* block = items_.Items(i).RowBlock.get(); block && block->Inserted)
            for (const TUndoRowBlock::Row& row : block->Rows)
                putIn.insert(row.Tags.begin(), row.Tags.end());
    // the rows put in keep the texts the step left in them: a text that
    // differs at Undo was written since
    if (!putIn.empty() && grid_) {
        const std::unordered_map<int, TPoint> places = tagPlaces(*grid_);
        for (int i = From; i < items_.Count(); ++i)
            if (TUndoRowBlock* block = items_.Items(i).RowBlock.get(); block && block->Inserted)
                for (TUndoRowBlock::Row& row : block->Rows) {
                    row.Texts.clear();
                    for (const int tag : row.Tags) {
                        const auto place = places.find(tag);
                        row.Texts << (place == places.end()
                                          ? QString()
                                          : grid_->UndoText(grid_->GridCells(place->second.X, place->second.Y)));
                    }
                }
    }
    std::vector<TUndoRedoItem> changes;
    for (int i = From; i < items_.Count(); ++i) {
        const TUndoRedoItem& item = items_.Items(i);
        if (!item.SequenceStart && !item.SequenceStop && !(item.Tag && putIn.count(item.Tag)))
            changes.push_back(item);
    }
    items_.Truncate(From);
    items_.Add().SequenceStart = true;
    for (const TUndoRedoItem& change : changes)
        items_.Add() = change;
    items_.Add().SequenceStop = true;
    level_ = items_.Count();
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
