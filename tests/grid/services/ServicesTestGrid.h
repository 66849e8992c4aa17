#pragma once

// What the grid service tests of several folders share: a grid whose cells
// name themselves, and the texts of a row or a column read back.

#include "grid/engine/ExGrid.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace servicestest {

// Every cell of a grid of cols x rows holds "col:row".
inline void fillCellNames(TExStringGrid& grid, int cols, int rows)
{
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
}

// The texts of the row from the left column on.
inline std::vector<QString> rowTexts(TExStringGrid& grid, int row)
{
    std::vector<QString> texts;
    for (int c = 0; c < grid.ColCount(); ++c)
        texts.push_back(grid.Cells(c, row));
    return texts;
}

// The texts of the column from the top row down.
inline QStringList columnTexts(TExStringGrid& grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts << grid.Cells(col, r);
    return texts;
}

} // namespace servicestest
