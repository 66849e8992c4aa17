// The grid's combo editor opened by the editing flow, driven by keys and
// clicks on a shown offscreen grid.

#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/text/StringList.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test here gets a fresh grid, shown in a window with combo changes logged to events. Open
// tells the grid which editor and items to use and presses F2. From there keys go either straight
// to the combo through Key, or to the window through the testsupport helpers, where they land on
// whatever holds the focus. The tests then compare the cell, the combo, the grid's position and
// the log, so a report too many fails as surely as a missing one.
class GridComboEditing : public GridInWindow {
protected:
    // Holds one entry per reported combo change, as "combo column,row index text", with index -1
    // when no item is chosen. Tests that run several cases clear it between them, and one adds its
    // own "done" entries to see the order.
    QStringList events;

    void SetUp() override
    {
        MakeGrid(400, 300);
        // The text goes in last because chained arg calls fill the lowest marker left: an item
        // containing "%1" is then not filled by a later value. An empty text leaves a trailing
        // blank, as in "combo 1,1 -1 ".
        grid->OnComboChange = [this](TObject*, int c, int r, int i, const QString& s) {
            events << QString("combo %1,%2 %3 %4").arg(c).arg(r).arg(i).arg(s);
        };
        ShowWindow();
    }

    // The grid has one combo editor that can be reached before a cell is opened, so tests may fill
    // or size it beforehand.
    TGridCombo* Combo() { return grid->EditCombo(); }
    // Makes the cell current and opens it with F2. It does not check that the editor came up, so
    // callers assert that themselves. The handler it installs replaces the one before and ignores
    // the cell asked about, so a neighbour opened later gets the same kind and items.
    void Open(int col, int row, TEditorType kind, const QStringList& items = {"Alpha", "Beta", "Gamma"})
    {
        // Kind and items are captured by copy because the grid calls the handler again after Open
        // has returned.
        grid->OnGetEditorType = [=, this](TObject*, int, int, TEditorType& e) {
            e = kind;
            // The list is replaced each time the grid asks, so items added during an earlier edit
            // do not survive a reopening.
            Combo()->Items().Assign(items);
        };
        grid->SetCol(col);
        grid->SetRow(row);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // Sends the key to the combo itself, wherever the focus is. Tests about where a key ends up
    // use testsupport::TypeKey on the window instead.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Combo(), key, mods); }
};

// A text of no item opens the list on none, and nothing is reported: the
// opening is no choice.
TEST_F(GridComboEditing, AListComboOpensOnTheCellsItemTheHintOrNone)
{
    // "Beta" is item 1 and is found by its text. "Delta" is no item, so it opens on -1, unless the
    // hint 2 puts the list on "Gamma"; even then the cell keeps "Delta" after Esc.
    const struct {
        QString cell;
        int hint;
        int selected;
        QStringList reported;
    } cases[] = {
        {"Beta", -1, 1, {}},
        {"Delta", -1, -1, {}},
        {"Delta", 2, 2, {}},
    };
    for (const auto& c : cases) {
        events.clear();
        grid->SetCells(1, 1, c.cell);
        // The hint has to be set before the opening, which is when it is used. Setting it on every
        // pass also replaces the one from the case before.
        grid->SetComboSelection(c.hint);
        Open(1, 1, edComboList);
        ASSERT_TRUE(Combo()->isVisible()) << c.cell.toStdString();
        EXPECT_EQ(grid->EditControl(), edComboList);
        EXPECT_EQ(Combo()->ItemIndex(), c.selected) << c.cell.toStdString() << c.hint;
        EXPECT_EQ(events, c.reported) << c.cell.toStdString() << c.hint;
        Key(Qt::Key_Escape);
        EXPECT_FALSE(Combo()->isVisible());
        EXPECT_EQ(grid->Cells(1, 1), c.cell) << "Esc keeps the cell";
    }
}

TEST_F(GridComboEditing, AnEditableComboShowsTheTextWithNothingSelected)
{
    grid->SetCells(2, 1, "Delta");
    // Unlike a list combo, an editable one can show a text that is no item: the text stays "Delta"
    // while the index is -1.
    Open(2, 1, edComboEdit);
    ASSERT_TRUE(Combo()->isVisible());
    EXPECT_EQ(Combo()->Text(), "Delta");
    EXPECT_EQ(Combo()->ItemIndex(), -1);
    EXPECT_TRUE(events.isEmpty());
}

// The key that opens a combo is not lost: it is the first character typed
// into an editable combo and picks by its letter in a list combo.
TEST_F(GridComboEditing, TheKeyThatOpensTheComboIsTypedIntoIt)
{
    // Both kinds end on "Write" by different routes: the editable combo needs all five letters,
    // the list combo finds the item from the W alone.
    const struct {
        TEditorType kind;
        QString text;
    } cases[] = {{edComboEdit, "Write"}, {edComboList, "Write"}};
    for (const auto& c : cases) {
        grid->SetCells(2, 1, "");
        grid->OnGetEditorType = [this, &c](TObject*, int, int, TEditorType& e) {
            e = c.kind;
            Combo()->Items().Assign(QStringList{"Read", "Write"});
        };
        grid->SetCol(2);
        grid->SetRow(1);
        grid->setFocus();
        // The key goes to the grid with no editor open, so it has to open the combo and also reach
        // it.
        QTest::keyClick(grid, 'W');
        QApplication::processEvents();
        ASSERT_TRUE(Combo()->isVisible()) << c.kind;
        // The remaining letters are for the editable combo only. They go to the focus widget,
        // which also shows that the editor took the focus when it opened.
        if (c.kind == edComboEdit)
            QTest::keyClicks(QApplication::focusWidget(), "rite");
        EXPECT_EQ(Combo()->Text(), c.text) << c.kind;
        Key(Qt::Key_Return);
        EXPECT_EQ(grid->Cells(2, 1), c.text) << c.kind;
    }
}

// A character typed on a selected editable-combo cell opens the combo with
// its edit text selected: it and every character after it replace the text.
TEST_F(GridComboEditing, TypingOnAFilledEditableComboCellReplacesItsText)
{
    // With "public" in the cell, "pub-lic" must not come out as an append to the old text. With
    // look-up on, "q" over "Lantern" is completed to "Quarry"; in "Qx" the Q is completed too, but
    // the x replaces the selected rest and no item begins with "Qx".
    const struct {
        QString cell;
        bool lookup;
        QString typed;
        QString expected;
    } cases[] = {
        {"public", false, "pub-lic", "pub-lic"},
        {"public", false, "private", "private"},
        {"Quarry", false, "Lantern2", "Lantern2"},  // the cell holds an item
        {"", false, "x", "x"},
        {"Lantern", true, "q", "Quarry"},  // the replacing character is completed
        {"Quarry", true, "Qx", "Qx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        grid->SetLookup(c.lookup);
        grid->SetCells(2, 1, c.cell);
        grid->OnGetEditorType = [this](TObject*, int, int, TEditorType& e) {
            e = edComboEdit;
            Combo()->Items().Assign(QStringList{"Quarry", "Lantern"});
        };
        grid->SetCol(2);
        grid->SetRow(1);
        grid->setFocus();
        // Typed at the window, so the first character meets the grid and the following ones must
        // find the editor it opened.
        testsupport::TypeText(*window, c.typed);
        ASSERT_TRUE(Combo()->isVisible());
        testsupport::TypeKey(*window, Qt::Key_Return);
        EXPECT_FALSE(Combo()->isVisible());
        EXPECT_EQ(grid->Cells(2, 1), c.expected);
    }
}

// Where Enter moves on, one Enter in the dropped list of a combo picks the
// highlighted item, commits it and moves on; the keys after it go to the
// next cell, never into the list left behind.
TEST_F(GridComboEditing, OneEnterInTheDroppedListCommitsAndMovesOn)
{
    // Down from "Alpha" gives "Beta". At either end of the list the highlight stays, so "Gamma"
    // and "Alpha" are committed again. "typed" matches no item, so the list starts on none and
    // Down goes to the first, "Alpha".
    const struct {
        TEditorType kind;
        QString cell;
        Qt::Key move;
        QString expected;
    } cases[] = {
        {edComboList, "Alpha", Qt::Key_Down, "Beta"},
        {edComboList, "Gamma", Qt::Key_Down, "Gamma"},  // the last item
        {edComboList, "Alpha", Qt::Key_Up, "Alpha"},    // the first item, the one held
        {edComboEdit, "typed", Qt::Key_Down, "Alpha"},  // a text no item holds
    };
    // Without this setting Enter is not expected to change the column, and the checks for column 2
    // would not hold.
    grid->Navigation()->SetAdvanceOnEnter(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ' ' << c.cell.toStdString());
        grid->SetCells(1, 1, c.cell);
        // A known text in the next cell shows whether a late key or commit has written there.
        grid->SetCells(2, 1, "right");
        Open(1, 1, c.kind);
        ASSERT_TRUE(Combo()->isVisible());
        // Alt+Down drops the list without changing the item, so the arrow that follows is the only
        // move made in it.
        testsupport::TypeKey(*window, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Combo()->view()->isVisible());
        testsupport::TypeKey(*window, c.move);
        testsupport::TypeKey(*window, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(Combo()->view()->isVisible());
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
        EXPECT_EQ(grid->Col(), 2) << "one Enter commits and moves on";
        // "G" would pick "Gamma" in the list left behind if it still took keys. It should start an
        // edit in column 2 instead, which Esc then drops, leaving "right" as it was.
        testsupport::TypeText(*window, "G");
        EXPECT_EQ(grid->Col(), 2) << "the next key edits the next cell";
        testsupport::TypeKey(*window, Qt::Key_Escape);
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), c.expected) << "nothing more reaches the cell left";
        EXPECT_EQ(grid->Cells(2, 1), "right");
    }
}

TEST_F(GridComboEditing, TheDroppedHeightCountsTheListItemsAndTheBox)
{
    // The count and the item height are set before the opening. Three items of 16 and the box of
    // 20 would come to only 68, so the expected 164 is not the height of the filled rows.
    grid->ControlLook()->SetDropDownCount(8);
    grid->SetRowHeights(1, 21);  // the editor box is the cell without its grid line
    Combo()->SetItemHeight(16);
    Open(1, 1, edComboList);
    EXPECT_EQ(Combo()->height(), 20);
    EXPECT_EQ(Combo()->DropHeight(), 164);
}

TEST_F(GridComboEditing, ListKeysChangeTheItemCommitAndLeave)
{
    grid->SetCells(1, 1, "Alpha");
    // Goes into the same log as the combo changes, so the last entry shows that the cell was
    // finished after the item was chosen.
    grid->OnEditCellDone = [this](TObject*, int c, int r) { events << QString("done %1,%2").arg(c).arg(r); };
    Open(1, 1, edComboList);
    Key(Qt::Key_Down);
    EXPECT_EQ(Combo()->Text(), "Beta");
    // The whole log is compared: the opening added nothing and one Down added one entry, with
    // index 1.
    EXPECT_EQ(events, QStringList{"combo 1,1 1 Beta"});
    EXPECT_EQ(grid->Cells(1, 1), "Alpha") << "not written before the commit";
    Key(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(grid->Cells(1, 1), "Beta");
    EXPECT_EQ(events.last(), "done 1,1");

    // The second round starts from the committed "Beta", so Down gives "Gamma". Right is not a
    // list move: it commits the item and goes to column 2 in one key.
    Open(1, 1, edComboList);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(grid->Cells(1, 1), "Gamma");
    EXPECT_EQ(grid->Col(), 2) << "Right leaves the cell";
}

// The offscreen platform shows no popup window to click into, so the pick is
// made in the dropped list the way the list itself takes it. That Enter in a
// list shown as the user sees it also commits is held by the real keys of
// OneEnterInTheDroppedListCommitsAndMovesOn.
TEST_F(GridComboEditing, APickFromTheDroppedListReportsOneChange)
{
    grid->SetCells(1, 1, "Alpha");
    Open(1, 1, edComboList);
    Combo()->showPopup();
    QAbstractItemView* list = Combo()->view();
    // Sets only the highlight, here on the third item. The pick itself comes with the Return sent
    // to the list.
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    // One entry with index 2: neither dropping the list nor moving the highlight from item 0
    // counts as a change of its own.
    EXPECT_EQ(events, QStringList{"combo 1,1 2 Gamma"});
    EXPECT_EQ(Combo()->Text(), "Gamma");
}

TEST_F(GridComboEditing, ARefusedEnterKeepsTheEditorOnTheCorrectedText)
{
    grid->SetCells(2, 1, "old");
    // With advance on Enter switched on, staying in the cell can only come from the refusal.
    grid->Navigation()->SetAdvanceOnEnter(true);
    // Refuses every value and hands back a replacement through the reference, so "bad" can neither
    // be stored nor stay in the editor.
    grid->OnCellValidate = [](TObject*, int, int, QString& v, bool& valid) {
        valid = false;
        v = "fixed";
    };
    Open(2, 1, edComboEdit);
    // Selecting everything makes "bad" replace "old" instead of being added to it.
    Combo()->lineEdit()->selectAll();
    QTest::keyClicks(Combo()->lineEdit(), "bad");
    Key(Qt::Key_Return);
    ASSERT_TRUE(Combo()->isVisible());
    EXPECT_EQ(Combo()->Text(), "fixed");
    // The corrected text is selected as a whole, so the user's next character replaces it.
    EXPECT_EQ(Combo()->lineEdit()->selectedText(), "fixed");
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1) << "no advance after a refusal";
}

TEST_F(GridComboEditing, TypingStopsAtTheLimitButALongerStoredTextOpensWhole)
{
    grid->SetMaxComboLength(5);
    grid->SetCells(2, 1, "1234");
    Open(2, 1, edComboEdit);
    // Puts the caret behind "1234" with nothing selected, so the digits are added. With a limit of
    // 5 only the "5" fits, and "6" and "7" are dropped.
    Combo()->lineEdit()->end(false);
    QTest::keyClicks(Combo()->lineEdit(), "567");
    EXPECT_EQ(Combo()->Text(), "12345");
    Key(Qt::Key_Escape);

    // Twenty characters against a limit of 5: the limit holds for typing only. Cutting the text on
    // opening would lose data in a cell that was merely looked at.
    grid->SetCells(2, 1, "a longer stored text");
    Open(2, 1, edComboEdit);
    EXPECT_EQ(Combo()->Text(), "a longer stored text");
}

TEST_F(GridComboEditing, TheWheelWithoutItemsReportsNoItem)
{
    grid->SetCells(1, 1, "x");
    // The explicit empty list overrides the three default items of Open.
    Open(1, 1, edComboList, {});
    QStringList objects;
    grid->OnComboObjectChange = [&](TObject*, int, int, int i, const QString& s, TObject* o) {
        objects << QString("%1 '%2' %3").arg(i).arg(s).arg(o ? "object" : "none");
    };
    // A vertical angle of -120 is one notch of an ordinary wheel, turned towards the user.
    QWheelEvent wheel(QPointF(5, 5), Combo()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Combo(), &wheel);
    // The notch is reported even with nothing to choose: index -1, an empty text and, in the
    // second handler, a null object.
    EXPECT_EQ(events, QStringList{"combo 1,1 -1 "});
    EXPECT_EQ(objects, QStringList{"-1 '' none"});
}

}  // namespace

namespace {

// Down on the last data row with AppendOnArrowDown: the grid asks before it
// appends, the new row starts empty and is reported as the new last data row.
TEST_F(GridComboEditing, DownOnTheLastRowAppendsAnEmptyRowWhenAllowed)
{
    grid->Navigation()->SetAppendOnArrowDown(true);
    QStringList added;
    grid->OnAutoAddRow = [&](TObject*, int r) { added << QString::number(r); };
    // Rows count from 0, so five rows end at row 4. Refused, the count stays 5 and nothing is
    // reported; allowed, it becomes 6 and the new row is reported as 5.
    const struct {
        bool canAdd;
        int rows;
        QStringList reported;
    } cases[] = {{false, 5, {}}, {true, 6, {"5"}}};
    for (const auto& c : cases) {
        // Set anew on every pass, so the answer always belongs to the current case.
        grid->OnCanAddRow = [&](TObject*, bool& can) { can = c.canAdd; };
        grid->SetRowCount(5);
        grid->SetCells(1, 5, "stale");  // a text beyond the rows must not come back
        // The count is set again after the write to row 5, so the grid has five rows when Down
        // arrives, whatever that write did.
        grid->SetRowCount(5);
        grid->SetCol(1);
        grid->SetRow(4);
        grid->setFocus();
        // Cleared just before the key, so only rows added by Down are compared.
        added.clear();
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->RowCount(), c.rows) << c.canAdd;
        EXPECT_EQ(added, c.reported) << c.canAdd;
        if (c.canAdd) {
            EXPECT_EQ(grid->Cells(1, 5), "");
            EXPECT_EQ(grid->Row(), 5);
        }
    }
}

}  // namespace

namespace {

// Typing into an editable combo with the grid's look-up on.
TEST_F(GridComboEditing, LookupCompletesFromTheItemsThenFromLookupItems)
{
    // The key types a small b. Found among the items, it becomes "Beta" in the item's own letters
    // with index 1. Case sensitive, "b" does not begin "Beta" and stays alone. Found only in the
    // look-up items, the typed letter is kept, giving "beta", and the index is -1 because the
    // combo's own list has no such item.
    const struct {
        bool caseSensitive;
        QStringList items;
        QStringList lookupItems;
        QString text;
        QString selected;
        int index;
    } cases[] = {
        {false, {"Alpha", "Beta"}, {}, "Beta", "eta", 1},
        {true, {"Alpha", "Beta"}, {}, "b", "", -1},
        {false, {"Alpha"}, {"Beta"}, "beta", "eta", -1},
    };
    grid->SetLookup(true);
    for (const auto& c : cases) {
        grid->SetLookupCaseSensitive(c.caseSensitive);
        // The look-up items belong to the grid and outlast an edit, so those of the case before
        // must go first.
        grid->LookupItems()->Clear();
        for (const QString& s : c.lookupItems)
            grid->LookupItems()->Add(s);
        grid->SetCells(2, 1, "");
        Open(2, 1, edComboEdit, c.items);
        QTest::keyClick(Combo(), Qt::Key_B);
        EXPECT_EQ(Combo()->Text(), c.text) << c.caseSensitive;
        // Only the completed part is selected, so that going on typing replaces it.
        EXPECT_EQ(Combo()->lineEdit()->selectedText(), c.selected) << c.caseSensitive;
        EXPECT_EQ(Combo()->ItemIndex(), c.index) << c.caseSensitive;
        Key(Qt::Key_Escape);
    }
}

TEST_F(GridComboEditing, BackspaceRemovesTheCompletionWithoutCompletingAgain)
{
    grid->SetLookup(true);
    Open(2, 1, edComboEdit, {"Alpha", "Beta"});
    QTest::keyClick(Combo(), Qt::Key_B);
    ASSERT_EQ(Combo()->Text(), "Beta");
    // Backspace removes the selected "eta" and leaves the "B" taken from the item. Completing "B"
    // again at once would bring back "Beta", and the user could never get rid of the completion.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Combo()->Text(), "B");
    EXPECT_FALSE(Combo()->lineEdit()->hasSelectedText());
}

TEST_F(GridComboEditing, LookupHistoryAddsANewTextOnceAndAnEmptyOneNever)
{
    grid->SetLookupHistory(true);
    // Sets only the kind. Open is not used here because its handler would assign the list again
    // and wipe out the added history.
    grid->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboEdit; };
    Combo()->Items().Assign({"Alpha"});
    // The cases build on each other: "Delta" is added in the first pass and must still be there,
    // once, in the other two.
    const struct {
        QString cell;
        QStringList items;
    } cases[] = {
        {"Delta", {"Alpha", "Delta"}},
        {"delta", {"Alpha", "Delta"}},  // already listed, letter case ignored
        {"", {"Alpha", "Delta"}},
    };
    for (const auto& c : cases) {
        grid->SetCells(2, 1, c.cell);
        grid->SetCol(2);
        grid->SetRow(1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(Combo()->isVisible());
        grid->setFocus();  // the editor loses the focus
        EXPECT_FALSE(Combo()->isVisible());
        EXPECT_EQ(Combo()->Items().ToStringList(), c.items) << c.cell.toStdString();
    }
}

// Column 1 hidden: display column 1 is real column 2.
TEST_F(GridComboEditing, TheWheelReportsTheRealColumnTypingTheDisplayColumn)
{
    QStringList edits, objects;
    // Three handlers watch the same edit because they do not agree on the column: this one gets
    // the real column from the wheel and the display column from typing.
    grid->OnEditChange = [&](TObject*, int c, int r, const QString& v) {
        edits << QString("edit %1,%2 %3").arg(c).arg(r).arg(v);
    };
    grid->OnComboObjectChange = [&](TObject*, int c, int, int i, const QString& s, TObject*) {
        objects << QString("object %1 %2 %3").arg(c).arg(i).arg(s);
    };
    grid->HideColumn(1);
    // Cells are addressed by real column while Open takes the display column, so this text in
    // column 2 is what Open(1, 1) shows.
    grid->SetCells(2, 1, "Gamma");
    Open(1, 1, edComboList);
    ASSERT_EQ(Combo()->ItemIndex(), 2);
    // One notch towards the user, with the list already on its last item. The index cannot grow,
    // yet each handler still gets one report.
    QWheelEvent toUser(QPointF(5, 5), Combo()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Combo(), &toUser);
    EXPECT_EQ(Combo()->ItemIndex(), 2) << "the last item stays";
    EXPECT_EQ(edits, QStringList{"edit 2,1 Gamma"});
    EXPECT_EQ(events, QStringList{"combo 2,1 2 Gamma"});
    EXPECT_EQ(objects, QStringList{"object 2 2 Gamma"});
    Key(Qt::Key_Escape);

    // Both logs are emptied so that the second half sees only what typing the x reports.
    edits.clear();
    events.clear();
    grid->SetCells(2, 1, "");
    Open(1, 1, edComboEdit);
    QTest::keyClick(Combo(), Qt::Key_X);
    EXPECT_EQ(edits, QStringList{"edit 1,1 x"}) << "typing reports the display column";
    // "x" is no item, so the index is -1 and the text is what was typed.
    EXPECT_EQ(events, QStringList{"combo 2,1 -1 x"}) << "one combo change, with the real column";
}

// An editable combo with its list closed leaves by Up and Down after the
// commit; with its list open the keys work in the list.
TEST_F(GridComboEditing, EditableComboKeysClosedAndOpen)
{
    grid->SetCells(2, 2, "Alpha");
    Open(2, 2, edComboEdit);
    Combo()->lineEdit()->selectAll();
    QTest::keyClicks(Combo(), "typed");
    // With the list closed, Down does not step through the items, which would replace "typed" by
    // one of them; it commits and goes from row 2 to row 3.
    Key(Qt::Key_Down);
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(grid->Cells(2, 2), "typed");
    EXPECT_EQ(grid->Row(), 3);

    // The first part left "typed" in the cell, so the text is set afresh. Up then goes from row 2
    // to row 1.
    grid->SetCells(2, 2, "Alpha");
    Open(2, 2, edComboEdit);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);

    grid->SetCells(2, 2, "Alpha");
    Open(2, 2, edComboEdit);
    Combo()->lineEdit()->setCursorPosition(0);
    // End belongs to the text: the caret goes from 0 to 5, the length of "Alpha", and the editor
    // stays open.
    Key(Qt::Key_End);
    EXPECT_EQ(Combo()->lineEdit()->cursorPosition(), 5);
    EXPECT_TRUE(Combo()->isVisible());
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Combo()->view()->isVisible()) << "Alt+Down opens the list";
    // Sent to the list itself. The grid staying on row 2 shows that the open list used the key.
    QTest::keyClick(Combo()->view(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2) << "Down moves in the open list";
    Key(Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(grid->Col(), 3) << "Right leaves the open combo sideways";
}

TEST_F(GridComboEditing, WithoutComboGetUpDownTheGridMovesAndNothingIsWrittenThere)
{
    grid->Navigation()->SetComboGetUpDown(false);
    // Runs with permanent editing off and on, since in the second case moving to another cell can
    // open an editor there.
    for (bool alwaysEdit : {false, true}) {
        grid->Navigation()->SetAlwaysEdit(alwaysEdit);
        grid->SetCells(1, 1, "Alpha");
        grid->SetCells(1, 2, "below");
        Open(1, 1, edComboList);
        // In a list combo Down would otherwise choose "Beta". Here it must only move the grid, so
        // neither the cell left nor the one entered may change.
        Key(Qt::Key_Down);
        EXPECT_EQ(grid->Row(), 2) << alwaysEdit;
        EXPECT_EQ(grid->Cells(1, 1), "Alpha") << alwaysEdit;
        EXPECT_EQ(grid->Cells(1, 2), "below") << alwaysEdit;
        EXPECT_EQ(grid->Navigation()->AlwaysEdit(), alwaysEdit) << "restored after the grid took the focus";
        // Checked only without permanent editing, because with it the combo may rightly be open on
        // the new cell.
        if (!alwaysEdit) {
            EXPECT_FALSE(Combo()->isVisible());
        }
        // Ends an edit that may still be open, so the next pass starts without one.
        grid->HideInplaceEdit();
    }
}

TEST_F(GridComboEditing, WithDirectComboCloseAPickEndsTheEditReportedOnce)
{
    grid->MouseActions()->SetDirectComboClose(true);
    QStringList closed;
    // This event passes the row before the column, the other way round from the combo events; the
    // string puts the column first again.
    grid->OnComboCloseUp = [&](TObject*, int r, int c) { closed << QString("%1,%2").arg(c).arg(r); };
    grid->SetCells(1, 1, "Alpha");
    Open(1, 1, edComboList);
    Combo()->showPopup();
    QAbstractItemView* list = Combo()->view();
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    // The pick commits without a further key, and both the change and the closing are reported
    // exactly once.
    EXPECT_EQ(events, QStringList{"combo 1,1 1 Beta"});
    EXPECT_EQ(closed, QStringList{"1,1"});
    EXPECT_FALSE(Combo()->isVisible());
    EXPECT_EQ(grid->Cells(1, 1), "Beta");
    EXPECT_TRUE(grid->MouseActions()->DirectComboClose());
}

TEST_F(GridComboEditing, CursorWalkLeavesSidewaysAtTheEndsOfTheText)
{
    grid->Navigation()->SetCursorWalkEditor(true);
    grid->Navigation()->SetCursorWalkAlwaysEdit(false);
    // For the three characters "abc": Right with the caret at 2 already leaves for column 3, Left
    // at 0 leaves for column 1, and Left at 2 only moves the caret.
    const struct {
        Qt::Key key;
        int caret;
        int col;
    } cases[] = {{Qt::Key_Right, 2, 3}, {Qt::Key_Left, 0, 1}, {Qt::Key_Left, 2, 2}};
    for (const auto& c : cases) {
        grid->SetCells(2, 1, "abc");
        Open(2, 1, edComboEdit);
        Combo()->lineEdit()->setCursorPosition(c.caret);
        Key(c.key);
        EXPECT_EQ(grid->Col(), c.col) << c.caret;
        // The editor is still open exactly when the grid stayed in column 2.
        EXPECT_EQ(Combo()->isVisible(), c.col == 2) << c.caret;
        if (Combo()->isVisible())
            Key(Qt::Key_Escape);
        EXPECT_EQ(grid->Cells(2, 1), "abc");
    }
}

// The walk is one forced advance step: out of the last column it goes on in
// the next row, whatever direction Enter advances in.
TEST_F(GridComboEditing, CursorWalkOutOfTheLastColumnGoesOnInTheNextRow)
{
    grid->Navigation()->SetCursorWalkEditor(true);
    grid->Navigation()->SetCursorWalkAlwaysEdit(false);
    // Enter would go down within the column. The walk must reach column 1 of row 2 all the same,
    // and the setting must read as before afterwards.
    grid->Navigation()->SetAdvanceDirection(adTopBottom);
    grid->SetCells(4, 1, "abc");
    Open(4, 1, edComboEdit);
    Combo()->lineEdit()->setCursorPosition(3);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Navigation()->AdvanceDirection(), adTopBottom);
    EXPECT_EQ(grid->Cells(4, 1), "abc");
}

TEST_F(GridComboEditing, AutoComboDropSizeWidensTheListToItsLongestItem)
{
    grid->Navigation()->SetAutoComboDropSize(true);
    const QString longText(60, QChar(u'W'));
    Open(1, 1, edComboList, {"a", longText});
    // Measured with the grid's own font at run time, so the expected width holds whatever font the
    // platform supplies. The list adds 8 pixels to it.
    const int longest = QFontMetrics(grid->Font().ToQFont()).horizontalAdvance(longText);
    EXPECT_EQ(Combo()->view()->minimumWidth(), longest + 8);
}

// The application's list operations on the grid's combo editor.
TEST_F(GridComboEditing, TheComboListOperations)
{
    TObject tagged;
    grid->ClearComboString();
    grid->AddComboString("Alpha");
    grid->AddComboStringObject("Beta", &tagged);
    grid->AddComboString("Gamma");
    EXPECT_EQ(grid->GetComboCount(), 3);
    EXPECT_FALSE(grid->RemoveComboString("Delta"));
    // Removal ignores letter case, so "gamma" takes out "Gamma" and leaves "Alpha" at 0 and "Beta"
    // at 1.
    EXPECT_TRUE(grid->RemoveComboString("gamma"));
    EXPECT_EQ(grid->GetComboCount(), 2);

    grid->SetCells(1, 1, "beta");
    grid->SetCells(1, 2, "Delta");
    // The search ignores letter case as well: "beta" is found at 1, and a text of no item gives
    // -1.
    EXPECT_EQ(grid->GetComboIndex(1, 1), 1);
    EXPECT_EQ(grid->GetComboIndex(1, 2), -1);
    grid->SetComboIndex(1, 2, 0);
    EXPECT_EQ(grid->Cells(1, 2), "Alpha");
    // With two items left, index 2 is the first one out of range. The call throws before it
    // writes, so the cell keeps "Alpha".
    EXPECT_THROW(grid->SetComboIndex(1, 2, 2), std::out_of_range);
    EXPECT_EQ(grid->Cells(1, 2), "Alpha");

    // The first call sets the hint to item 1. The failing one returns false and leaves that hint
    // in place.
    EXPECT_TRUE(grid->SetComboSelectionString("Beta"));
    EXPECT_FALSE(grid->SetComboSelectionString("Delta"));
    // A text of no item is needed here, because a matching cell text would decide the item instead
    // of the hint.
    grid->SetCells(1, 3, "Delta");
    TObject* reported = nullptr;
    grid->OnComboObjectChange = [&](TObject*, int, int, int, const QString&, TObject* o) { reported = o; };
    // Sets the kind without touching the items, so the list built above, with its object, is the
    // one that opens.
    grid->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboList; };
    grid->SetCol(1);
    grid->SetRow(3);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(Combo()->ItemIndex(), 1) << "the hint kept from the successful call";
    // The editor already stands on "Beta", so it goes up to "Alpha" and back to make "Beta" a
    // reported change. The variable keeps the last report, which must carry the object added with
    // that item.
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    EXPECT_EQ(reported, &tagged);
    grid->SetComboSelection(-1);
}

TEST_F(GridComboEditing, GetComboIndexAsksForTheCellsListFirst)
{
    // Rebuilds the list for the column asked about: "one" for column 1, "two" for any other. The
    // same text is therefore missing in column 1 and item 0 in column 2, though no editor was
    // opened.
    grid->OnGetEditorProp = [this](TObject*, int c, int, TObject*) {
        grid->ClearComboString();
        grid->AddComboString(c == 1 ? "one" : "two");
    };
    grid->SetCells(1, 1, "two");
    grid->SetCells(2, 1, "two");
    EXPECT_EQ(grid->GetComboIndex(1, 1), -1);
    EXPECT_EQ(grid->GetComboIndex(2, 1), 0);
}

}  // namespace

namespace {

// A column's positive EditLength limits typing into its editable combo.
TEST(ColumnGridCombo, AnEditableComboColumnTakesAtMostItsEditLength)
{
    // Built by hand because this test needs a column grid. The window is the grid's parent and
    // deletes it when the test ends.
    QWidget window;
    window.resize(400, 300);
    auto* grid = new TExColumnGrid(&window);
    grid->setGeometry(0, 0, 300, 200);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->Loaded();
    grid->SetOptions(grid->Options() | goEditing);
    // The grid's own limit of 5 is deliberately lower than the column's 15, so the result shows
    // which of them counts.
    grid->SetMaxComboLength(5);
    TGridColumnItem* column = grid->Columns()->Items(1);
    column->SetEditor(edComboEdit);
    column->SetEditLength(15);
    column->ComboItems()->Add("Alpha");
    window.show();
    QApplication::setActiveWindow(&window);
    // The window has to be active and exposed before the grid can hold the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid->SetCol(1);
    grid->SetRow(1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->EditCombo()->isVisible());
    // Sixteen letters against a limit of 15: everything up to "o" fits and the "p" is dropped.
    QTest::keyClicks(grid->EditCombo(), "abcdefghijklmnop");
    EXPECT_EQ(grid->EditCombo()->Text(), "abcdefghijklmno");
    QTest::keyClick(grid->EditCombo(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), "abcdefghijklmno");
}

}  // namespace

namespace {

// A list combo whose items are filled each time its editor is prepared:
// F2 pressed again in the open editor is no choice, and the cell keeps its
// item whatever key ends the edit.
TEST_F(GridComboEditing, FTwoAgainInAListFilledOnPreparingKeepsTheCell)
{
    // The opening F2 is pressed by the loop, so each list of keys begins with the second one. Down
    // ending on "Gamma" shows that the refilled list still stood on "Beta", item 1, when the key
    // came.
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
        QString expected;
    } cases[] = {
        {"F2, F2, Enter", {Qt::Key_F2, Qt::Key_Return}, "Beta"},
        {"F2, F2, Down, Enter", {Qt::Key_F2, Qt::Key_Down, Qt::Key_Return}, "Gamma"},
        {"F2, F2, F2, Esc", {Qt::Key_F2, Qt::Key_F2, Qt::Key_Escape}, "Beta"},
    };
    grid->OnGetEditorType = [](TObject*, int, int, TEditorType& e) { e = edComboList; };
    // Empties and refills the list even under an open editor. If losing the item during that
    // counted as a choice, the next Enter would write it to the cell.
    grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
        Combo()->Items().Clear();
        for (const char* item : {"Alpha", "Beta", "Gamma"})
            Combo()->Items().Add(item);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCells(1, 1, "Beta");
        grid->SetCol(1);
        grid->SetRow(1);
        grid->setFocus();
        testsupport::TypeKey(*window, Qt::Key_F2);
        ASSERT_TRUE(Combo()->isVisible());
        for (Qt::Key k : c.keys)
            testsupport::TypeKey(*window, k);
        QApplication::processEvents();
        EXPECT_FALSE(grid->EditMode());
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
    }
    grid->OnGetEditorProp = nullptr;
}

// Typing an item's text in a list cell picks that item, blanks included;
// the item that is the text wins over a longer one it begins.
TEST_F(GridComboEditing, TypingAnItemsTextWithBlanksPicksThatItem)
{
    // Several items begin others: "Float" begins "Float * 10", which begins "Float * 100". That
    // makes it matter which match wins.
    const QStringList items = {"None", "Float", "Float * 10", "Float * 100", "Float / 1000", "Int * 10",
                               "Int * 100", "Auth NoPriv", "Auth Priv"};
    // "Float * 10" also begins "Float * 100", but the exact item is taken. "float * 1" is no whole
    // item, so the first one it begins is picked, letter case ignored. "xyz" begins none and
    // leaves "None".
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {"Float * 10", "Float * 10"}, {"Float / 1000", "Float / 1000"}, {"Int * 100", "Int * 100"},
        {"Auth Priv", "Auth Priv"},   {"float * 1", "Float * 10"},      {"xyz", "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        grid->SetCells(1, 1, "None");
        grid->SetCells(2, 1, "");
        Open(1, 1, edComboList, items);
        testsupport::TypeText(*window, c.typed);
        EXPECT_FALSE(Combo()->view()->isVisible()) << "a blank does not open the list";
        testsupport::TypeKey(*window, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->Cells(1, 1), c.expected);
        // typed without F2: the first character opens the editor
        grid->SetCells(1, 1, "None");
        // The handler from Open is still installed, so the same text is tried with the same items
        // but without F2.
        grid->SetCol(1);
        grid->setFocus();
        testsupport::TypeText(*window, c.typed);
        testsupport::TypeKey(*window, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->Cells(1, 1), c.expected) << "typed on the cell";
    }
}

// Code writes the cell a combo is open on, its list closed or dropped: the
// editor shows the write (an open list highlights its item), and every way
// out keeps it, Esc too.
TEST_F(GridComboEditing, ACodeWriteIntoTheEditedCellIsWhatEveryWayOutKeeps)
{
    const QStringList conversions = {"None", "Float / 10", "Float / 1000", "Int * 10", "Int * 100"};
    // Each list is run closed and dropped, and with each of the three keys, twelve edits in all.
    // The written text is always an item, so an open list has a row to highlight.
    const struct {
        const char* name;
        TEditorType kind;
        QStringList items;
        QString cell;
        QString written;
    } lists[] = {
        {"a conversion list", edComboList, conversions, "Float / 1000", "Int * 10"},
        {"an editable combo", edComboEdit, {"Alpha", "Beta", "Gamma"}, "Alpha", "Gamma"},
    };
    const struct {
        const char* name;
        Qt::Key key;
    } ways[] = {{"Esc", Qt::Key_Escape}, {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}};
    for (const auto& list : lists) {
        for (const bool dropped : {false, true}) {
            for (const auto& way : ways) {
                SCOPED_TRACE(testing::Message() << list.name << (dropped ? ", list open, " : ", list closed, ")
                                                << way.name);
                grid->SetCells(1, 1, list.cell);
                Open(1, 1, list.kind, list.items);
                ASSERT_TRUE(Combo()->isVisible());
                if (dropped) {
                    testsupport::TypeKey(*window, Qt::Key_Down, Qt::AltModifier);
                    ASSERT_TRUE(Combo()->view()->isVisible());
                }
                // The write comes while the editor still shows the old text. An editor that kept
                // it would put it back over the new value on Enter or Tab.
                grid->SetCells(1, 1, list.written);
                EXPECT_EQ(Combo()->Text(), list.written) << "the editor shows the write";
                if (dropped) {
                    EXPECT_EQ(Combo()->view()->currentIndex().row(), list.items.indexOf(list.written));
                }
                // A single key has to end the whole edit, even when the list is open.
                testsupport::TypeKey(*window, way.key);
                QApplication::processEvents();
                EXPECT_FALSE(grid->EditMode());
                EXPECT_EQ(grid->Cells(1, 1), list.written);
            }
        }
    }
}

// Code writes the cell between the press and the release of a left click on
// an item of the open list: the release picks the item under the pointer,
// not the one the write highlighted.
TEST_F(GridComboEditing, ACodeWriteBetweenPressAndReleaseLeavesTheItemUnderThePointer)
{
    const QStringList items = {"None", "Float / 10", "Float / 1000", "Int * 10", "Int * 100"};
    for (const TEditorType kind : {edComboList, edComboEdit}) {
        SCOPED_TRACE(kind == edComboList ? "a list" : "an editable combo");
        grid->SetCells(1, 1, "None");
        Open(1, 1, kind, items);
        testsupport::TypeKey(*window, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = Combo()->view();
        ASSERT_TRUE(list->isVisible());
        QWidget* rows = list->viewport();
        // The middle of row 1, "Float / 10", which is neither the cell's item nor the one written
        // during the click.
        const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
        QWindow* handle = rows->window()->windowHandle();
        // The events are handed to the popup's own window, so the point is converted from the
        // list's viewport to that window and to the screen.
        const QPointF local = rows->mapTo(rows->window(), at);
        const QPointF global = rows->mapToGlobal(at);
        // Moves the shared clock on by 10000 and keeps the new value, so this press lies too far
        // from the previous pass to count as a double click.
        const int time = testsupport::PersonClockMs() += 10000;
        testsupport::MovePointer(rows, at);
        qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, time);
        QApplication::processEvents();
        // Moves the highlight to the last item while the button is down. A release that picked the
        // highlighted row would give "Int * 100".
        grid->SetCells(1, 1, "Int * 100");
        // The same point 50 later, now with no button held, which completes the click.
        qt_handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, time + 50);
        QApplication::processEvents();
        EXPECT_FALSE(list->isVisible()) << "the release picked";
        EXPECT_EQ(Combo()->Text(), "Float / 10");
        // The pick has only changed the editor's text so far as checked; Enter ends the edit, and
        // the cell must then hold the item clicked, not the one written in between.
        testsupport::TypeKey(*window, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->Cells(1, 1), "Float / 10");
    }
}

}  // namespace
