#pragma once

// The grid's drop source for one drag: it keeps the floating picture of the
// dragged cells at the cursor (or, without ShowCells, the header button of a
// dragged column), records the last copy or move effect shown, and frees
// the picture when the drag ends.

#include "grid/cells/dragdrop/esgdd.h"

#include <vector>

class TExStringGrid;

class TGridDropSource : public TESGDropSource {
public:
    explicit TGridDropSource(TExStringGrid* AGrid);

    TExStringGrid* Grid() const { return grid_; }
    // DROPEFFECT_COPY or DROPEFFECT_MOVE, the last one reported; 0 before.
    int LastEffect() const { return lastEffect_; }

    void DragEnded() override;
    void CurrentEffect(int Effect) override;
    void QueryDrag() override;

private:
    TExStringGrid* grid_;
    int lastEffect_ = DROPEFFECT_NONE;
};

// Whole rows moved within a grid: the rows they landed in (Landed) take the
// texts of the hidden columns, and of the fixed columns left of where they
// landed, from the rows they came from, which neither the dragged text nor
// the cell stream carries, and their ranges over the hidden columns at a
// range's edges: a move keeps each row whole.
void CarryCellsLeftBehind(TExStringGrid& Grid, const std::vector<int>& From, const TGridRect& Landed);
