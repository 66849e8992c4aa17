#pragma once

#include "grid/foundation/cellstore/BaseGrid.h"

#include <QtWidgets/QWidget>

// Holds the painting of the grid's cells for the guard's lifetime: cells
// written in bulk repaint once when it ends, as the whole view, not cell by
// cell as each text and each cell's properties arrive. A view whose painting
// is held already (an update batch, a window held) is left to its holder.
class TCellPaintHeld {
public:
    explicit TCellPaintHeld(TBaseGrid& grid) : view_(grid.viewport()), was_(view_->updatesEnabled())
    {
        if (was_)
            view_->setUpdatesEnabled(false);
    }
    ~TCellPaintHeld()
    {
        if (was_)
            view_->setUpdatesEnabled(true);
    }
    TCellPaintHeld(const TCellPaintHeld&) = delete;
    TCellPaintHeld& operator=(const TCellPaintHeld&) = delete;

private:
    QWidget* view_;
    bool was_;
};
