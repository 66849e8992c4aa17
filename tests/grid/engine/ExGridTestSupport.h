#pragma once

// What the grid engine's tests share: readable texts in failure messages and a
// grid with a column of check boxes.

#include "grid/engine/ExGrid.h"
#include "tests/support/QtPrinters.h"

// A grid whose cells at column 2 are check boxes, every other cell plain, to
// tell plain cells from graphic ones.
class CheckBoxColumnGrid : public TExStringGrid {
public:
    TCellType GetCellType(int ACol, int ARow) override
    {
        return ACol == 2 ? ctCheckBox : TExStringGrid::GetCellType(ACol, ARow);
    }
};
