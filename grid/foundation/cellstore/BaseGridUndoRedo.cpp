// The recorder of cell text changes: recording, undo and redo, sequences
// undone in one step, and the link to its grid. Each change names its cell by
// an identity the cell keeps when rows and columns move, are sorted, inserted
// or removed, so that Undo writes into the cell that changed; when that cell
// has left the shown cells (removed, or in a hidden row), the history is
// dropped instead of written into another cell.

#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/cellstore/BaseGridPrivate.h"

#include <unordered_map>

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
    item.Value = NewValue;
    item.OrigValue = OldValue;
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

bool TExGridUndoRedo::findCells(int from, int to)
{
    places_.assign(size_t(items_.Count()), TPoint{-1, -1});
    std::unordered_map<int, TPoint> tagged;
    bool scanned = false;
    for (int i = from; i < to; ++i) {
        const TUndoRedoItem& item = items_.Items(i);
        if (item.Col < 0 || item.Row < 0)
            continue;
        if (item.Tag == 0) {
            places_[size_t(i)] = {item.Col, item.Row};
            continue;
        }
        if (!scanned) {
            scanned = true;
            for (int c = 0; c < grid_->TotalColCount(); ++c)
                for (int r = 0; r < grid_->RowCount(); ++r)
                    if (grid_->HasCellProperties(c, r))
                        if (const int tag = grid_->CellProperties(c, r)->UndoTag())
                            tagged.emplace(tag, TPoint{c, r});
        }
        const auto found = tagged.find(item.Tag);
        if (found == tagged.end()) {
            dropHistory();
            return false;
        }
        places_[size_t(i)] = found->second;
    }
    return true;
}

void TExGridUndoRedo::apply(int index, bool undo)
{
    const TUndoRedoItem& item = items_.Items(index);
    if (item.Col < 0 || item.Row < 0)
        return;
    const QString text = undo ? item.OrigValue : item.Value;
    const TPoint place = places_.at(size_t(index));
    const int col = place.X;
    const int row = place.Y;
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

void TExGridUndoRedo::Undo()
{
    if (!grid_ || level_ <= 0 || items_.Count() < level_)
        return;
    const TUndoRedoItem& top = items_.Items(level_ - 1);
    if (top.SequenceStop) {
        // Walk back to the start marker; a start marker dropped by the MaxLevel
        // limit ends the walk at the first item.
        int start = level_ - 2;
        while (start >= 0 && !items_.Items(start).SequenceStart)
            --start;
        if (!findCells(start + 1, level_ - 1))
            return;
        for (int index = level_ - 2; index > start; --index)
            apply(index, true);
        level_ = std::max(start, 0);
        grid_->Invalidate();
        return;
    }
    if (!findCells(level_ - 1, level_))
        return;
    apply(level_ - 1, true);
    if (!top.SequenceStart)
        grid_->RepaintCell(grid_->Col(), grid_->Row());
    --level_;
}

void TExGridUndoRedo::Redo()
{
    if (!grid_ || level_ >= items_.Count())
        return;
    const TUndoRedoItem& next = items_.Items(level_);
    if (next.SequenceStart) {
        // A sequence that was never stopped runs to the end of the list.
        int stop = level_ + 1;
        while (stop < items_.Count() && !items_.Items(stop).SequenceStop)
            ++stop;
        if (!findCells(level_ + 1, stop))
            return;
        for (int index = level_ + 1; index < stop; ++index)
            apply(index, false);
        level_ = stop < items_.Count() ? stop + 1 : items_.Count();
        grid_->Invalidate();
        return;
    }
    if (!findCells(level_, level_ + 1))
        return;
    apply(level_, false);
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
    std::vector<TUndoRedoItem> changes;
    for (int i = From; i < items_.Count(); ++i)
        if (!items_.Items(i).SequenceStart && !items_.Items(i).SequenceStop)
            changes.push_back(items_.Items(i));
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
