#pragma once

// What the grid service tests of several folders share: a grid whose cells
// name themselves, the texts of a row, a column or the whole grid read back,
// keys typed on a cell and a range of rows removed in each of the ways a
// user removes it.

#include "grid/engine/ExGrid.h"
#include "tests/support/KeyPresses.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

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

// How rowsText reads a grid: which rows, and a cell's text.
struct RowReader {
    int (*rows)(TExStringGrid&);
    QString (*cell)(TExStringGrid&, int col, int row);
};
// The rows shown, as the user sees them.
inline constexpr RowReader readShown{[](TExStringGrid& g) { return g.RowCount(); },
                                     [](TExStringGrid& g, int c, int r) { return g.Cells(c, r); }};
// Every row, hidden ones too, in their real order, read without showing a row.
inline constexpr RowReader readEvery{[](TExStringGrid& g) { return g.AllRowCount(); },
                                     [](TExStringGrid& g, int c, int r) { return g.AllCells(c, r); }};

// The rows the reader gives, as "[a|b|c] [d|e|f]": a whole grid in one
// comparison.
inline QString rowsText(TExStringGrid& grid, const RowReader& read)
{
    QStringList rows;
    for (int r = 0; r < read.rows(grid); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColCount(); ++c)
            cells << read.cell(grid, c, r);
        rows << u'[' + cells.join(u'|') + u']';
    }
    return rows.join(u' ');
}

// The texts of the column from the top row down.
inline QStringList columnTexts(TExStringGrid& grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts << grid.Cells(col, r);
    return texts;
}

// The grid shown in a window of its own, active and focused, with the
// cursor on (col, row): where typed keys go.
inline void focusCell(TExStringGrid& grid, int col, int row)
{
    grid.setGeometry(0, 0, 500, 300);
    grid.show();
    QApplication::setActiveWindow(grid.window());
    grid.setFocus(Qt::OtherFocusReason);
    grid.SetRow(row);
    grid.SetCol(col);
    QApplication::processEvents();
}

// A key typed with the cursor on (col, row), and the events it leads to served.
inline void keyOnCell(TExStringGrid& grid, int col, int row, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    focusCell(grid, col, row);
    testsupport::TypeKey(grid, key, modifiers);
    QApplication::processEvents();
}

// The ways a range of rows goes: RemoveRows, RemoveSelectedRows over it
// selected, and RemoveUnSelectedRows, which keeps it and removes the rest.
enum class RangeRemoval { RemoveRows, SelectedRange, UnSelectedRange };
inline constexpr RangeRemoval rangeRemovals[] = {RangeRemoval::RemoveRows, RangeRemoval::SelectedRange,
                                                 RangeRemoval::UnSelectedRange};

inline const char* removalName(RangeRemoval how)
{
    switch (how) {
    case RangeRemoval::RemoveRows: return "RemoveRows";
    case RangeRemoval::SelectedRange: return "RemoveSelectedRows";
    case RangeRemoval::UnSelectedRange: return "RemoveUnSelectedRows";
    }
    return "";
}

// Display rows top to bottom removed, or kept alone, as `how` says.
inline void removeRange(TExStringGrid& grid, int top, int bottom, RangeRemoval how)
{
    if (how == RangeRemoval::RemoveRows) {
        grid.RemoveRows(top, bottom - top + 1);
        return;
    }
    grid.SetSelection(TGridRect{1, top, grid.ColCount() - 1, bottom});
    if (how == RangeRemoval::SelectedRange)
        grid.RemoveSelectedRows();
    else
        grid.RemoveUnSelectedRows();
}

} // namespace servicestest
