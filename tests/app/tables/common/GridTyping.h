#pragma once

// Typing into a table editor's grid as a person does: a click on the cell,
// the text key by key, Enter.

#include "grid/cells/columns/ExColumnGrid.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

namespace testsupport {

inline QPoint CellMiddle(TExStringGrid* grid, int col, int row)
{
    const TRect cell = grid->CellRect(col, row);
    return QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
}

inline void TypeInCell(TExStringGrid* grid, int col, int row, const QString& text)
{
    Click(grid->viewport(), CellMiddle(grid, col, row));
    TypeText(*grid, text);
    TypeKey(*grid, Qt::Key_Return);
}

} // namespace testsupport
