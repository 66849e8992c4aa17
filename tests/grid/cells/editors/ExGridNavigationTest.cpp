// Where the current cell goes while editing: editing following the cells,
// the advance on Enter, the Tab walk; driven by keys and clicks on a shown
// offscreen grid.

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/grid/InplaceEdit.h"
#include "tests/grid/cells/GridInWindow.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Five columns and five rows, one of each fixed; editing on; a line edit
// after the grid in the window.
class ExGridNavigation : public GridInWindow {
protected:
    QLineEdit* next = nullptr;
    // Read by the OnCanEditCell handler each time it is asked, so a test can change it after
    // SetUp. Cells already asked about keep their state until the next question.
    QList<int> readOnlyCols;
    bool nothingEditable = false;
    // Log of handler calls; tests clear it before the step whose events they compare.
    QStringList events;

    void SetUp() override
    {
        MakeGrid(500, 400);
        grid->SetWordWrap(false);
        // Row comes before column in this handler, the reverse of FocusCell. It only ever takes
        // editing away and otherwise leaves CanEdit as given.
        grid->OnCanEditCell = [this](TObject*, int, int ACol, bool& CanEdit) {
            if (nothingEditable || readOnlyCols.contains(ACol))
                CanEdit = false;
        };
        // Qt's default tab order follows creation, so making this after the grid makes it the
        // control that follows the grid.
        next = new QLineEdit(window.get());
        next->setGeometry(0, 220, 100, 20);
        ShowWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Pending events are run after each key, so the checks see the state once focus changes
        // and posted work have settled.
        KeyToEditorOrGrid(key, mods);
        QApplication::processEvents();
    }
    // Places the current cell by code, brings the editing state up to date for it and gives the
    // grid the focus, so the next key starts from there.
    void At(int col, int row)
    {
        grid->FocusCell(col, row);
        grid->UpdateEditMode();
        grid->setFocus();
    }
    TGridCoord Current() const { return {grid->Col(), grid->Row()}; }
    // Clicks three pixels inside the top left corner. The viewport gets the event, as it is the
    // part of a Qt scroll area that takes the mouse.
    void Click(int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + 3, r.Top + 3));
    }
};

TEST_F(ExGridNavigation, ReadOnlyCellsTakeEditingAwayAndEditableOnesGiveItBack)
{
    readOnlyCols = {2};
    At(1, 1);
    ASSERT_TRUE(grid->Options().testFlag(goEditing));
    // The handler's answer shows up in the options: goEditing goes off on column 2 and comes back
    // on column 3, so F2 opens nothing in between.
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_FALSE(grid->Options().testFlag(goEditing)) << "onto the read-only cell";
    Key(Qt::Key_F2);
    EXPECT_FALSE(EditorShown());
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_TRUE(grid->Options().testFlag(goEditing)) << "back onto an editable cell";
    Key(Qt::Key_F2);
    EXPECT_TRUE(EditorShown());
}

// Code moving the current cell (a check pointing at a faulty cell, a form
// going to its first cell) gives the cell it lands on the editing state of
// that cell, as a move by the user does: a read-only cell left behind never
// keeps an editable one from opening on the next typed key, nor an editable
// one left behind lets a read-only one take it.
TEST_F(ExGridNavigation, CodeMovingTheCurrentCellGivesItsOwnEditingState)
{
    readOnlyCols = {2};
    // Both ways of moving by code are tried in both directions between read-only column 2 and
    // editable column 3.
    const struct {
        const char* name;
        int fromCol, toCol;
        std::function<void(TExStringGrid&, int)> move;
        bool edits;
    } cases[] = {
        {"FocusCell off a read-only cell", 2, 3, [](TExStringGrid& g, int c) { g.FocusCell(c, 1); }, true},
        {"SelectCells off a read-only cell", 2, 3, [](TExStringGrid& g, int c) { g.SelectCells(c, 1, c, 1); }, true},
        {"FocusCell onto a read-only cell", 3, 2, [](TExStringGrid& g, int c) { g.FocusCell(c, 1); }, false},
        {"SelectCells onto a read-only cell", 3, 2, [](TExStringGrid& g, int c) { g.SelectCells(c, 1, c, 1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, because a round that edits leaves "x" in column 3.
        grid->SetCells(2, 1, "ro");
        grid->SetCells(3, 1, "rw");
        // The user walks onto the cell the move starts from.
        Click(c.fromCol, 1);
        QApplication::processEvents();
        ASSERT_EQ(grid->Col(), c.fromCol);
        c.move(*grid, c.toCol);
        grid->setFocus();
        ASSERT_EQ(grid->Col(), c.toCol);
        // Sent to the grid itself, as no editor is open yet: on an editable cell the typed
        // character opens one and replaces "rw", on a read-only cell "ro" stays.
        QTest::keyClick(grid, Qt::Key_X);
        QApplication::processEvents();
        EXPECT_EQ(EditorShown(), c.edits);
        if (EditorShown())
            Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(c.toCol, 1), c.edits ? "x" : "ro");
    }
}

TEST_F(ExGridNavigation, ARefusalByOnCellChangingKeepsTheCell)
{
    bool allow = false;
    // The handler receives rows before columns; the log turns them round to column,row.
    grid->OnCellChanging = [&](TObject*, int oldRow, int oldCol, int newRow, int newCol, bool& Allow) {
        events << QString("%1,%2 -> %3,%4").arg(oldCol).arg(oldRow).arg(newCol).arg(newRow);
        Allow = allow;
    };
    At(2, 2);
    // Drops whatever placing the cell has logged, so the list holds just the two moves by the
    // user.
    events.clear();
    Key(Qt::Key_Down);
    Click(3, 3);
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    EXPECT_EQ(events, (QStringList{"2,2 -> 2,3", "2,2 -> 3,3"}));
    // The handler captured this variable by reference, so the same handler now lets the move
    // through.
    allow = true;
    Key(Qt::Key_Down);
    EXPECT_EQ(Current(), (TGridCoord{2, 3}));
}

TEST_F(ExGridNavigation, AMergedCellIsSelectedAtItsBase)
{
    // The merged area starts at 2,2 and covers columns and rows 2 to 3, so 3,3 lies inside it.
    grid->MergeCells(2, 2, 2, 2);
    At(1, 1);
    Click(3, 3);
    EXPECT_EQ(Current(), (TGridCoord{2, 2})) << "a click on the merged area";
    // Right from 1,3 would reach 2,3, which the merge covers, so the row changes as well and the
    // base 2,2 becomes current.
    At(1, 3);
    Key(Qt::Key_Right);
    EXPECT_EQ(Current(), (TGridCoord{2, 2})) << "a key onto the merged area";
}

// Enter commits the edit and advances with AdvanceOnEnter.
TEST_F(ExGridNavigation, EnterAdvancesAfterAnEdit)
{
    // From the last column the advance goes to column 1 of the next row: 4,2 gives 1,3. From 4,4
    // it loops to 1,1, or with insert appends row 5. If the row is refused, it stays in the last
    // row and goes to 1,4.
    const struct {
        const char* name;
        bool advance;
        bool insert;
        bool canAdd;
        TGridCoord from;
        TGridCoord to;
        int rowCount;
        QStringList events;
    } cases[] = {
        {"off", false, false, true, {2, 2}, {2, 2}, 5, {}},
        {"next column", true, false, true, {2, 2}, {3, 2}, 5, {}},
        {"next row", true, false, true, {4, 2}, {1, 3}, 5, {}},
        {"loop to the first data row", true, false, true, {4, 4}, {1, 1}, 5, {}},
        {"insert", true, true, true, {4, 4}, {1, 5}, 6, {"can add", "added 5"}},
        {"insert refused", true, true, false, {4, 4}, {1, 4}, 5, {"can add"}},
    };
    for (const auto& c : cases) {
        // The round that inserts leaves six rows behind, so the count is put back first.
        grid->SetRowCount(5);
        events.clear();
        TNavigation& nav = *grid->Navigation();
        nav.SetAdvanceOnEnter(c.advance);
        nav.SetAdvanceInsert(c.insert);
        // Set again in each round because it refers to that round's case. It is asked before a row
        // is added, which is why "can add" stands first in the log.
        grid->OnCanAddRow = [&](TObject*, bool& CanAdd) {
            events << "can add";
            CanAdd = c.canAdd;
        };
        grid->OnAutoAddRow = [&](TObject*, int ARow) { events << QString("added %1").arg(ARow); };
        At(c.from.X, c.from.Y);
        Key(Qt::Key_F2);
        ASSERT_TRUE(EditorShown()) << c.name;
        Key(Qt::Key_End);
        QTest::keyClicks(Editor()->Body(), "x");
        Key(Qt::Key_Return);
        // Checked at the start cell: the text is committed there before the current cell moves on.
        EXPECT_EQ(grid->Cells(c.from.X, c.from.Y), "x") << c.name;
        EXPECT_EQ(Current(), c.to) << c.name;
        EXPECT_EQ(grid->RowCount(), c.rowCount) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(EditorShown(), c.advance) << c.name << ": the editor opens again on the new cell";
        if (EditorShown())
            Key(Qt::Key_Escape);
        // Start cells recur between rounds and End puts the "x" behind existing text, so a
        // leftover would give "xx".
        grid->SetCells(c.from.X, c.from.Y, "");
    }
}

TEST_F(ExGridNavigation, EnterSkipsReadOnlyCellsAndOnAutoAdvanceCanRedirect)
{
    readOnlyCols = {3};
    grid->Navigation()->SetAdvanceOnEnter(true);
    At(2, 1);
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    // Skipping is in force without being set here, so the advance from 2,1 passes column 3.
    EXPECT_EQ(Current(), (TGridCoord{4, 1})) << "the read-only column is passed over";
    Key(Qt::Key_Escape);

    grid->Navigation()->SetAdvanceSkipReadOnlyCells(false);
    At(2, 1);
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), (TGridCoord{3, 1})) << "without skipping the read-only cell becomes current";

    // NewRow and NewCol are references to the planned target. From 1,2 the usual next cell would
    // be 2,2; the handler sends the advance to column 1, row 4 instead.
    grid->OnAutoAdvance = [](TObject*, int, int, int& NewRow, int& NewCol, bool&) {
        NewRow = 4;
        NewCol = 1;
    };
    At(1, 2);
    Key(Qt::Key_F2);
    EXPECT_TRUE(EditorShown());
    Key(Qt::Key_Return);
    EXPECT_EQ(Current(), (TGridCoord{1, 4}));
}

// Without an editable cell the advance makes one round at most and ends on
// the cell it started from.
TEST_F(ExGridNavigation, EnterOverAGridWithoutEditableCellsEndsOnTheStartCell)
{
    const struct {
        const char* name;
        bool loop;
        TGridCoord from;
    } cases[] = {
        {"loop", true, {2, 2}},
        {"read-only last cell without loop", false, {4, 4}},
    };
    for (const auto& c : cases) {
        grid->Navigation()->SetAdvanceOnEnter(true);
        grid->Navigation()->SetAdvanceOnEnterLoop(c.loop);
        // The start cell is placed while editing is still allowed, and only then is every cell
        // made read-only.
        nothingEditable = false;
        At(c.from.X, c.from.Y);
        nothingEditable = true;
        // Called directly, since no editor can be opened to receive Enter. The key code tells the
        // grid which key ended the edit.
        grid->DoneInplaceEdit(VK_RETURN, TShiftState());
        EXPECT_EQ(Current(), c.from) << c.name;
    }
}

TEST_F(ExGridNavigation, TabWalksTheEditableCellsRowByRow)
{
    // goTabs makes Tab move between cells instead of leaving the grid.
    grid->SetOptions(grid->Options() | goTabs);
    readOnlyCols = {2};
    At(1, 1);
    // Column 2 is read-only, so each row has the stops 1, 3 and 4, and after 4,1 the walk goes on
    // at 1,2.
    const TGridCoord forward[] = {{3, 1}, {4, 1}, {1, 2}, {3, 2}};
    for (const TGridCoord& cell : forward) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Current(), cell);
        EXPECT_TRUE(EditorShown()) << "the editor opens on each stop";
    }
    // Two steps back from 3,2 go over 1,2 to 4,1, crossing into the row above.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Current(), (TGridCoord{4, 1}));
}

TEST_F(ExGridNavigation, ShiftTabOnTheFirstStopGoesToTheLastStopOfTheLastRow)
{
    grid->SetOptions(grid->Options() | goTabs);
    readOnlyCols = {4};
    At(1, 1);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    // Going back from the first stop wraps to row 4, where column 4 is read-only, so the last stop
    // is column 3.
    EXPECT_EQ(Current(), (TGridCoord{3, 4}));
}

TEST_F(ExGridNavigation, TabAtTheEndGoesOnToTheNextControlWithTabToNextAtEnd)
{
    grid->SetOptions(grid->Options() | goTabs);
    grid->Navigation()->SetTabToNextAtEnd(true);
    At(4, 4);
    // The argument false walks forward. The result false means the walk left the grid, and the
    // focus goes to the next control; true means it found a cell.
    EXPECT_FALSE(grid->MoveByTab(false));
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());

    grid->Navigation()->SetTabToNextAtEnd(false);
    // Also brings the focus back to the grid, which the first half of the test gave away.
    At(4, 4);
    EXPECT_TRUE(grid->MoveByTab(false));
    QApplication::processEvents();
    EXPECT_EQ(Current(), (TGridCoord{1, 1})) << "without it the walk starts again";
    EXPECT_FALSE(next->hasFocus());
}

TEST_F(ExGridNavigation, TabAtTheEndAppendsARowWithAdvanceInsert)
{
    grid->SetOptions(grid->Options() | goTabs);
    grid->Navigation()->SetAdvanceInsert(true);
    // Starts at a value that is no row, so a handler that was never called would show. The new row
    // gets index 5 and the count becomes 6.
    int added = -1;
    grid->OnAutoAddRow = [&](TObject*, int ARow) { added = ARow; };
    At(4, 4);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(added, 5);
    EXPECT_EQ(Current(), (TGridCoord{1, 5}));
}

// Editing on while no cell can be edited: the walk visits the grid once and
// ends on the cell it started from.
TEST_F(ExGridNavigation, TabOverAGridWithoutEditableCellsEndsOnTheStartCell)
{
    grid->SetOptions(grid->Options() | goTabs);
    At(2, 2);
    // Set after the cell is placed, so the grid still has editing on when Tab starts looking for a
    // stop.
    nothingEditable = true;
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
}

TEST_F(ExGridNavigation, EscapeInTheEditorPutsTheCellBack)
{
    grid->SetCells(2, 2, "old");
    QStringList keys;
    // Logs characters as codes, with Escape as 27. The check counts that code alone, so other keys
    // in the log do not matter. The parameter Key hides the fixture's method inside this handler.
    grid->OnKeyPress = [&](TObject*, QChar& Key) { keys << QString::number(Key.unicode()); };
    At(2, 2);
    Key(Qt::Key_F2);
    QTest::keyClicks(Editor()->Body(), "new");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(2, 2), "old");
    EXPECT_EQ(keys.count("27"), 1) << "OnKeyPress once with Escape";
}

}  // namespace

namespace {

// On the last data row above fixed footer rows the keys that would move down
// find no row to go to: the edit goes on, and the next key is typed after
// the text, never over it.
TEST_F(ExGridNavigation, KeysDownOnTheLastRowAboveTheFooterKeepTheEdit)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
    };
    // One footer makes row 4 fixed, so row 3 is the last row the current cell can reach.
    grid->SetFixedFooters(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCells(1, 3, "");
        At(1, 3);
        // The first character finds no editor and goes to the grid, which opens one; the later
        // ones go to the editor's body.
        const auto type = [this](char ch) {
            QTest::keyClick(EditorShown() ? Editor()->Body() : static_cast<QWidget*>(grid), ch);
            QApplication::processEvents();
        };
        type('t');
        type('5');
        type('A');
        ASSERT_TRUE(EditorShown());
        Key(c.key, c.mods);
        EXPECT_EQ(Current(), (TGridCoord{1, 3}));
        // "B" has to follow "t5A". Had the key closed the edit or selected its text, "B" would
        // replace it and the cell would end as "B".
        type('B');
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(1, 3), "t5AB");
        // Leaves no editor open, so the first character of the next round goes to the grid again.
        grid->HideInplaceEdit();
    }
}

}  // namespace
