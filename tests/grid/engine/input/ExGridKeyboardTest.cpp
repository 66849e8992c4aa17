// Keys pressed on a shown grid that has the focus, as a person types them.

#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Records what the keyboard hands to the operations later parts fill in;
// column 2 holds check boxes where a test asks for them.
class KeyGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;

    // Both overrides below append here and skip the base method, so a test reads the request as
    // text while the grid's rows and current cell stay untouched by it.
    QStringList log;
    // Gates the check box overrides below. It is off by default, so column 2 acts as a plain text
    // column in the other tests.
    bool checkColumn = false;

    // Answers true without moving, so any change of column after a Tab key would have to come from
    // somewhere else. The flag is logged as 0 or 1.
    bool MoveByTab(bool Backward) override
    {
        log << QStringLiteral("MoveByTab(%1)").arg(Backward);
        return true;
    }
    void MoveRows(int FromIndex, int ToIndex, int Count) override
    {
        log << QStringLiteral("MoveRows(%1,%2,%3)").arg(FromIndex).arg(ToIndex).arg(Count);
    }
    // Keeps the same condition as HasCheckBox, so a cell with a check box also counts as one that
    // holds something clickable.
    bool HasClickableGraphic(int ACol, int) override { return checkColumn && ACol == 2; }

protected:
    bool HasCheckBox(int ACol, int) override { return checkColumn && ACol == 2; }
    // The cell text is the state: "Y" is checked, and anything else, an empty cell included, reads
    // as unchecked.
    bool GetCheckBoxState(int ACol, int ARow, bool& State) override
    {
        State = Cells(ACol, ARow) == QStringLiteral("Y");
        return true;
    }
    // Writes the opposite text back, so the next GetCheckBoxState sees the toggle. "Y" becomes
    // "N"; "N" or an empty cell becomes "Y".
    bool ToggleCellCheck(int ACol, int ARow, bool) override
    {
        SetCells(ACol, ARow, Cells(ACol, ARow) == QStringLiteral("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
        return true;
    }
};

// Shows a grid of 6 columns and 10 rows in an active window and gives it the focus. With column 0
// and row 0 as headers, the normal cells are columns 1 to 5 and rows 1 to 9, the bounds the
// expected values are built on.
class ExGridKeyboard : public testing::Test {
protected:
    // Table-driven tests call this again for each case. Assigning the new window destroys the old
    // one together with its grid, so cells, options and handlers start afresh, while keyDowns and
    // clearKeys keep their values.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        grid = new KeyGrid(window.get());
        grid->setGeometry(0, 0, 600, 400);
        grid->SetColCount(6);
        grid->SetRowCount(10);
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(24);
        // Records each key before clearing it, so keyDowns shows that the handler ran even when
        // the key is cancelled.
        grid->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
            if (key != VK_SHIFT && key != VK_CONTROL)  // the test library presses modifiers as keys
                keyDowns << key;
            // The key is passed by reference; setting it to 0 tells the grid that the handler has
            // dealt with it.
            if (clearKeys)
                key = 0;
        };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Keyboard focus needs an active window, so activation comes before setFocus, and the
        // events this causes are handled before a test sends its first key.
        QApplication::setActiveWindow(window.get());
        grid->setFocus();
        QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(grid, key, mods); }
    // Places the current cell without a key and then drops the recorded keys, so keyDowns
    // afterwards holds just what the test itself presses.
    void At(int col, int row)
    {
        grid->MoveToCell(col, row);
        keyDowns.clear();
    }

    // Owns the grid through the Qt parent link, which is why the grid pointer below is never
    // deleted by hand.
    std::unique_ptr<QWidget> window;
    KeyGrid* grid = nullptr;
    QList<Word> keyDowns;
    bool clearKeys = false;
};

// 8 columns, the last fixed at the right, editing on, column 1 read-only, and
// fewer columns in view than the grid has.
class ExGridHomeEnd : public ExGridKeyboard {
protected:
    // The base must run first because it creates the grid that is narrowed here. Eight columns of
    // 64 pixels need 512, so 300 pixels force sideways scrolling, and the fixed right column
    // leaves 1 to 6 as normal columns.
    void SetUp() override
    {
        ExGridKeyboard::SetUp();
        grid->setGeometry(0, 0, 300, 400);
        grid->SetColCount(8);
        grid->SetFixedRightCols(1);
        grid->SetOptions(grid->Options() | goEditing);
        // This event passes the row before the column, the reverse of most cell calls in these
        // tests. The row list is read at the time of the call, so a test can change it after the
        // set-up.
        grid->OnCanEditCell = [this](TObject*, int ARow, int ACol, bool& CanEdit) {
            if (ACol == 1 || noTabStopRows.contains(ARow))
                CanEdit = false;
        };
        QApplication::processEvents();
    }
    // Rows in which no cell may be edited; empty unless a test fills it.
    QList<int> noTabStopRows;
};

TEST_F(ExGridHomeEnd, EndHomeAndShiftEndByColumn)
{
    At(2, 3);
    Key(Qt::Key_End);
    EXPECT_EQ(grid->Col(), 2) << "End asks for the last column; the cell selection refuses a fixed one";
    // Although the current column stays at 2, the view scrolls as far as it goes, so that the last
    // column is in sight.
    EXPECT_EQ(grid->LeftCol(), grid->ColCount() - grid->VisibleColCount());
    EXPECT_EQ(keyDowns, QList<Word>{VK_END});

    At(2, 3);
    Key(Qt::Key_End, Qt::ShiftModifier);
    // The rectangle is left, top, right, bottom. The selection grows from the starting column 2 to
    // column 6, since column 7 is the fixed one.
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 6, 3})) << "Shift+End stops at the last normal column";
    EXPECT_EQ(grid->Col(), 6);
    EXPECT_EQ(grid->Row(), 3);

    At(5, 3);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->Col(), 2) << "the first editable column";
    // Home also scrolls back, so the first normal column is next to the fixed one again, even
    // though the cell it picks is column 2.
    EXPECT_EQ(grid->LeftCol(), grid->LeadingFixedCols());
}

TEST_F(ExGridHomeEnd, FirstLastCellAndRowSelect)
{
    // In this mode Home changes the row as well as the column, so from (5,4) it lands on the first
    // normal cell and does not look for an editable one.
    grid->Navigation()->SetHomeEndKey(heFirstLastCell);
    At(5, 4);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->Col(), grid->FixedCols());
    EXPECT_EQ(grid->Row(), grid->FixedRows());
    EXPECT_EQ(keyDowns, QList<Word>{VK_HOME}) << "OnKeyDown once with Home";

    grid->Navigation()->SetHomeEndKey(heFirstLastColumn);
    // With whole rows selected, sideways movement has no meaning, so Home and End go to the first
    // and last row although the mode is back to columns.
    grid->SetOptions(grid->Options() | goRowSelect);
    At(3, 4);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->Row(), grid->FixedRows());
    Key(Qt::Key_End);
    EXPECT_EQ(grid->Row(), grid->RowCount() - 1);
}

// Home on a row without any Tab stop moves nothing sideways instead of
// raising an index error from a key.
TEST_F(ExGridHomeEnd, HomeOnARowWithoutTabStopKeepsTheColumn)
{
    // Collects message boxes instead of showing them, so the last check can prove that no key
    // ended in an error.
    platform::ModalSeams seams;
    At(4, 3);
    // Made read-only after the move, so that editing stays on while the rows
    // have no editable cell.
    noTabStopRows = {1, 3};
    // Row 3 is in the list and offers no cell to stop at, so both column and row must stay.
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 3);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), grid->FixedRows()) << "Ctrl+Home still goes to the first row";
    EXPECT_EQ(grid->Col(), 1) << "on a read-only row editing goes off, and every normal column is a Tab stop";
    EXPECT_TRUE(seams.Messages().isEmpty());
}

TEST_F(ExGridKeyboard, InsertPutsANewRowBeforeOrAfter)
{
    // Each case starts on row 3 of 10. Inserting after gives row 4, inserting before gives row 3,
    // and a refusal keeps row 3 with no report.
    const struct {
        const char* name;
        TInsertPosition position;
        bool refuse;
        int wantRow, wantInserted, wantRowCount;
    } cases[] = {
        {"after", pInsertAfter, false, 4, 4, 11},
        {"before", pInsertBefore, false, 3, 3, 11},
        {"refused", pInsertAfter, true, 3, -1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid for each case keeps a row inserted by one case out of the row count of the
        // next.
        TearDown();
        SetUp();
        grid->Navigation()->SetAllowInsertRow(true);
        grid->Navigation()->SetInsertPosition(c.position);
        // Each row carries its own number, so the blank new row can be told apart from the rows it
        // pushed down.
        for (int r = 1; r < 10; ++r)
            grid->SetCells(1, r, QString::number(r));
        // Stays at -1 when OnAutoInsertRow does not fire, which is what the refused case expects.
        int inserted = -1;
        grid->OnAutoInsertRow = [&](TObject*, int ARow) { inserted = ARow; };
        grid->OnCanInsertRow = [&](TObject*, int, bool& CanInsert) { CanInsert = !c.refuse; };
        At(1, 3);
        Key(Qt::Key_Insert);
        EXPECT_EQ(grid->Row(), c.wantRow);
        EXPECT_EQ(inserted, c.wantInserted);
        EXPECT_EQ(grid->RowCount(), c.wantRowCount);
        if (!c.refuse) {
            EXPECT_EQ(grid->Cells(1, c.wantRow), QString()) << "the current row is the new one";
        }
    }
}

// The Insert and Delete keys under a filter act on the record they are on:
// the row the Insert key adds shows and is current although the filter
// would hide it, and the rows the filter hid come back when it goes off.
// Column 1 holds the real row numbers; the filter hides row 5 and blank rows.
TEST_F(ExGridKeyboard, TheRowKeysUnderAFilterActOnTheirRecordAndShowTheNewRow)
{
    const struct {
        const char* name;
        Qt::Key key;
        const char* filtered;
        const char* unfiltered;
    } cases[] = {
        {"Delete key on 4", Qt::Key_Delete, "1 2 3 6 7 8 9", "1 2 3 5 6 7 8 9"},
        {"Insert key on 6", Qt::Key_Insert, "1 2 3 4 _ 6 7 8 9", "1 2 3 4 5 _ 6 7 8 9"},
    };
    // Reads the rows as they are currently shown, with "_" for a blank one, so order, gaps and the
    // new row can be compared in a single string.
    const auto shown = [this] {
        QStringList texts;
        for (int r = 1; r < grid->RowCount(); ++r)
            texts << (grid->Cells(1, r).isEmpty() ? QStringLiteral("_") : grid->Cells(1, r));
        return texts.join(' ');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        grid->Navigation()->SetAllowInsertRow(true);
        grid->Navigation()->SetAllowDeleteRow(true);
        grid->Navigation()->SetInsertPosition(pInsertBefore);
        for (int r = 1; r < 10; ++r)
            grid->SetCells(1, r, QString::number(r));
        // Turns blank rows away too, so the inserted row is visible only if the grid exempts it
        // from the filter.
        grid->OnCustomFilter = [this](TObject*, int ARow, bool& AcceptRow) {
            const QString text = grid->Cells(1, ARow);
            AcceptRow = !text.isEmpty() && text != QStringLiteral("5");
        };
        // Switched on after the cells are filled and the handler is set, because the filter
        // decides by the cell text.
        grid->SetFilterActive(true);
        // Shown row numbers differ from the real ones once 5 is hidden: 4 is still at row 4, but 6
        // has moved up to row 5.
        const int at = c.key == Qt::Key_Delete ? 4 : 5;
        At(1, at);
        Key(c.key);
        EXPECT_EQ(shown(), c.filtered);
        if (c.key == Qt::Key_Insert) {
            EXPECT_EQ(grid->Row(), at) << "the new row is current";
        }
        grid->SetFilterActive(false);
        // Real row 5 is back in its place. After the Insert key the blank row sits directly before
        // 6, and so after 5, not at the real row 5 that the shown number would suggest.
        EXPECT_EQ(shown(), c.unfiltered);
        EXPECT_EQ(grid->NumHiddenRows(), 0);
    }
}

TEST_F(ExGridKeyboard, DownSkipsDisabledRows)
{
    QList<QPair<int, int>> changes;
    grid->OnRowChanged = [&](TObject*, int OldRow, int NewRow) { changes << qMakePair(OldRow, NewRow); };
    // Row 3 is the direct neighbour of the start row, so a plain step down would land on it.
    grid->SetRowEnabled(3, false);
    At(1, 2);
    // The move made by At may be reported as well; dropping it leaves just what the key causes.
    changes.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4);
    // The report runs from 2 straight to 4; stepping through the disabled row would have given two
    // pairs, 2 to 3 and 3 to 4.
    EXPECT_EQ(changes, (QList<QPair<int, int>>{{2, 4}})) << "one report for one move";

    // Disables rows 5 to 9, so that no row below the current one can take the cursor.
    for (int r = 5; r < grid->RowCount(); ++r)
        grid->SetRowEnabled(r, false);
    changes.clear();
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4) << "every row below is disabled";
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ExGridKeyboard, ArrowsWrapAtTheEdges)
{
    // Loop stays in its row or column, while snake also goes on to the neighbour: right from (5,4)
    // gives (1,5), down from (3,9) gives (4,1), and up from (3,1) gives (2,9).
    const struct {
        const char* name;
        TCursorAdvance advance;
        int col, row;
        Qt::Key key;
        int wantCol, wantRow;
    } cases[] = {
        {"loop right", caLoop, 5, 4, Qt::Key_Right, 1, 4},
        {"snake right", caSnake, 5, 4, Qt::Key_Right, 1, 5},
        {"loop down", caLoop, 3, 9, Qt::Key_Down, 3, 1},
        {"snake down", caSnake, 3, 9, Qt::Key_Down, 4, 1},
        {"loop left", caLoop, 1, 4, Qt::Key_Left, 5, 4},
        {"snake up", caSnake, 3, 1, Qt::Key_Up, 2, 9},
        {"default stays", caDefault, 5, 4, Qt::Key_Right, 5, 4},
    };
    // One grid serves all the cases, since each sets its own mode and start cell and the arrows
    // change no cell text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Navigation()->SetCursorAdvance(c.advance);
        At(c.col, c.row);
        Key(c.key);
        EXPECT_EQ(grid->Col(), c.wantCol);
        EXPECT_EQ(grid->Row(), c.wantRow);
    }
}

TEST_F(ExGridKeyboard, CtrlASelectsEveryNormalCell)
{
    const struct {
        const char* name;
        TGridOptions options;
        bool selects;
    } cases[] = {
        {"range select", TGridOptions(goRangeSelect), true},
        {"neither", TGridOptions(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        grid->SetFixedRightCols(1);
        grid->SetFixedFooters(1);
        // Range selection is taken out before the case adds its own options, so the second case
        // runs without it whatever the grid's defaults are.
        grid->SetOptions((grid->Options() & ~TGridOptions(goRangeSelect)) | c.options);
        At(2, 3);
        Key(Qt::Key_A, Qt::ControlModifier);
        // The last column and the last row are fixed here, so the normal area ends at the count
        // minus 2: column 4 of 6 and row 8 of 10.
        const TGridRect all{grid->LeadingFixedCols(), grid->FixedRows(), grid->ColCount() - 2, grid->RowCount() - 2};
        if (c.selects) {
            EXPECT_EQ(grid->Selection(), all);
            // The current cell goes along to the bottom right corner of the selection.
            EXPECT_EQ(grid->Col(), all.Right);
            EXPECT_EQ(grid->Row(), all.Bottom);
        } else {
            EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
        }
    }
}

TEST_F(ExGridKeyboard, ScrollOnlyDownAtTheEndChangesNothing)
{
    grid->Navigation()->SetMoveScrollOnly(true);
    At(2, 9);
    // Remembered before the key, because in this mode Down acts on the top row and not on the
    // current one.
    const int top = grid->TopRow();
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(grid->TopRow(), top);
    EXPECT_TRUE(keyDowns.isEmpty()) << "scrolling keys fire no OnKeyDown";
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1) << "sideways keys still move";
}

TEST_F(ExGridKeyboard, EnterOnACellThatCannotBeEditedIsConsumedButStillTyped)
{
    QString typed;
    // The typed character is a separate event from OnKeyDown, so both are recorded to show that
    // the one does not swallow the other.
    grid->OnKeyPress = [&](TObject*, QChar& key) { typed += key; };
    At(2, 3);
    Key(Qt::Key_Return);
    EXPECT_EQ(keyDowns, QList<Word>{VK_RETURN});
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(typed, QStringLiteral("\r"));
}

TEST_F(ExGridKeyboard, AnOnKeyDownClearingTheKeyStopsTheLaterSteps)
{
    // Deleting and inserting are both allowed, so nothing but the cleared key can keep the row
    // count at 10.
    grid->Navigation()->SetAllowDeleteRow(true);
    grid->Navigation()->SetAllowInsertRow(true);
    clearKeys = true;
    At(2, 3);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Delete, Qt::Key_Insert})
        Key(key);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(keyDowns, (QList<Word>{VK_DOWN, VK_DELETE, VK_INSERT}));
}

TEST_F(ExGridKeyboard, DeleteRemovesTheCurrentRowUnlessRefused)
{
    grid->Navigation()->SetAllowDeleteRow(true);
    for (int r = 1; r < 10; ++r)
        grid->SetCells(1, r, QString::number(r));
    // The handler captures this by reference, so changing it later turns the refusal off without a
    // new handler.
    bool refuse = true;
    QList<int> asked;
    grid->OnCanDeleteRow = [&](TObject*, int ARow, bool& CanDelete) {
        asked << ARow;
        CanDelete = !refuse;
    };
    At(1, 3);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("3"));

    refuse = false;
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(grid->RowCount(), 9) << "Shift+Delete without clipboard shortcuts deletes the row";
    // The rows below move up, so row 3 now shows the text of the old row 4.
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("4"));
    // The handler is asked once for each press, the refused one included, and both times for row
    // 3.
    EXPECT_EQ(asked, (QList<int>{3, 3}));
}

TEST_F(ExGridKeyboard, DeleteRemovesTheShownCurrentRowBelowAHiddenOne)
{
    grid->Navigation()->SetAllowDeleteRow(true);
    for (int r = 1; r < 10; ++r)
        grid->SetCells(1, r, QString::number(r));
    // With real row 2 hidden, the rows shown are 1, 3, 4 and so on, which puts real row 4 at shown
    // row 3.
    grid->HideRow(2);
    At(1, 3);  // shows real row 4
    ASSERT_EQ(grid->Cells(1, 3), QStringLiteral("4"));

    Key(Qt::Key_Delete);
    // Hidden rows must be back before the texts are read. The list then lacks 4; deleting by the
    // shown number would have removed 3.
    grid->UnHideRowsAll();
    QStringList texts;
    for (int r = 1; r < grid->RowCount(); ++r)
        texts << grid->Cells(1, r);
    EXPECT_EQ(texts.join(','), QStringLiteral("1,2,3,5,6,7,8,9"));
}

TEST_F(ExGridKeyboard, SpaceTogglesACheckBoxOnlyWhenItMayBeClicked)
{
    const struct {
        const char* name;
        bool editing;
        bool alwaysActive;
        QString want;
    } cases[] = {
        {"no editing", false, false, QStringLiteral("N")},
        {"editing", true, false, QStringLiteral("Y")},
        {"always active", false, true, QStringLiteral("Y")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set after SetUp, because the flag belongs to the grid that was just created.
        grid->checkColumn = true;
        grid->SetCells(2, 3, QStringLiteral("N"));
        if (c.editing)
            grid->SetOptions(grid->Options() | goEditing);
        grid->ControlLook()->SetCheckAlwaysActive(c.alwaysActive);
        QStringList clicks;
        grid->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) {
            clicks << QStringLiteral("%1,%2,%3").arg(ACol).arg(ARow).arg(State);
        };
        At(2, 3);
        Key(Qt::Key_Space);
        EXPECT_EQ(grid->Cells(2, 3), c.want);
        // A toggle must also report its click once, with the new state as 1. Where the box may not
        // be clicked, the handler stays silent.
        EXPECT_EQ(clicks, c.want == QStringLiteral("Y") ? QStringList{QStringLiteral("2,3,1")} : QStringList{});
    }
}

TEST_F(ExGridKeyboard, TabWithGoTabsMakesOneTabStep)
{
    grid->SetOptions(grid->Options() | goTabs);
    At(2, 3);
    Key(Qt::Key_Tab);
    // Going back arrives as a key of its own, Backtab, with Shift held, and has to end in the same
    // MoveByTab with the flag set.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->log, (QStringList{QStringLiteral("MoveByTab(0)"), QStringLiteral("MoveByTab(1)")}));
    EXPECT_EQ(grid->Col(), 2) << "the base Tab walk never runs";
}

TEST_F(ExGridKeyboard, CtrlDownMovesTheSelectedRows)
{
    grid->Navigation()->SetCursorMoveRows(true);
    // Selects rows 2 to 4. Moving them down one row is logged with target 6, which is the start 2
    // plus the 3 rows plus 1.
    grid->SelectRows(2, 3);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid->log, QStringList{QStringLiteral("MoveRows(2,6,3)")});
    // The logged MoveRows moves nothing, so the shift of the selection to rows 3 to 5 is the work
    // of the key handling itself.
    EXPECT_EQ(grid->Selection().Top, 3);
    EXPECT_EQ(grid->Selection().Bottom, 5);

    grid->log.clear();
    // Rows 7 to 9 already end at the last of the 10 rows, so there is no row to change places
    // with.
    grid->SelectRows(7, 3);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(grid->log.isEmpty()) << "the last row cannot move down";
}

// A handler fault during a key ends the key with an error box, and what the
// key changed for the moment is back.
TEST_F(ExGridKeyboard, AFaultInOnCanEditCellIsReportedAndUndoesTheKeysChanges)
{
    platform::ModalSeams seams;
    // The answer is prepared before the key, because the error box opens while the key is still
    // being handled.
    seams.AnswerMessage(mrOk);
    grid->MouseActions()->SetEditOnDblClickOnly(true);
    At(2, 3);
    // Installed after the move to the cell, so the exception arises from the Return key and not
    // from placing the cursor.
    grid->OnCanEditCell = [](TObject*, int, int, bool&) { throw Exception(QStringLiteral("cannot tell")); };
    Key(Qt::Key_Return);
    EXPECT_EQ(seams.Messages(), QStringList{QStringLiteral("cannot tell")});
    // The test switches on neither this flag nor goEditing, so finding one set would mean that the
    // fault had skipped the step that puts it back.
    EXPECT_FALSE(grid->MouseActions()->RangeSelectAndEdit());
    EXPECT_FALSE(grid->Options().testFlag(goEditing));
}

}  // namespace
