#pragma once

// Typing into a table editor's grid as a person does: a click on the cell,
// the text key by key, Enter.

#include "grid/cells/columns/ExColumnGrid.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "grid/cells/editors/GridEditors.h"

#include <gtest/gtest.h>

namespace testsupport {

inline QPoint CellMiddle(TExStringGrid* grid, int col, int row)
{
    const TRect cell = grid->CellRect(col, row);
    return QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
}

inline void ClickAndType(TExStringGrid* grid, int col, int row, const QString& text)
{
    Click(grid->viewport(), CellMiddle(grid, col, row));
    TypeText(*grid, text);
}

inline void TypeInCell(TExStringGrid* grid, int col, int row, const QString& text)
{
    ClickAndType(grid, col, row, text);
    TypeKey(*grid, Qt::Key_Return);
}

// A click on the cell and the text key by key into the editor it opens; the
// editor stays open, as when the user goes on with a click elsewhere (the
// window's OK).
inline void TypeKeepingEditorOpen(TExStringGrid* grid, int col, int row, const QString& text)
{
    ClickAndType(grid, col, row, text);
    ASSERT_TRUE(grid->EditMode()) << "typing opens the editor of cell " << col << "," << row;
}

// A list cell's next item taken as a person does: a click on the cell, F2 to
// open its list, Down; the list stays open.
inline void TakeNextItemKeepingListOpen(TExStringGrid* grid, int col, int row)
{
    Click(grid->viewport(), CellMiddle(grid, col, row));
    TypeKey(*grid, Qt::Key_F2);
    TGridCombo* list = grid->EditCombo();
    ASSERT_TRUE(list && list->isVisible() && list->hasFocus()) << "F2 opens the list of cell " << col << "," << row;
    const QString before = list->Text();
    TypeKey(*list, Qt::Key_Down);
    ASSERT_NE(list->Text(), before) << "Down takes the next item";
}

// Picks an item of a list cell as a person does: a click on the cell, F2 to
// open its list, arrow keys down from the first item to the wanted one (in a
// list that takes free text, the item typed over the text), Enter. Fails the
// test when F2 opens no list or the list lacks the item.
inline void PickInCellByKeys(TExStringGrid* grid, int col, int row, const QString& item)
{
    Click(grid->viewport(), CellMiddle(grid, col, row));
    TypeKey(*grid, Qt::Key_F2);
    TGridCombo* list = grid->EditCombo();
    ASSERT_TRUE(list && list->isVisible() && list->hasFocus()) << "F2 opens the list of cell " << col << "," << row;
    const int index = list->Items().IndexOf(item);
    ASSERT_GE(index, 0) << item.toStdString();
    if (list->lineEdit()) {
        TypeKey(*list, Qt::Key_A, Qt::ControlModifier);
        TypeText(*list, item);
    } else {
        TypeKey(*list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            TypeKey(*list, Qt::Key_Down);
    }
    ASSERT_EQ(list->Text(), item);
    TypeKey(*list, Qt::Key_Return);
}

} // namespace testsupport
