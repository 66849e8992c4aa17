// The grid drop-down: opening, completion, the lookup of the open grid,
// choosing and closing, grid mode and looks.

#include "grid/engine/ExGridDataSettings.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/dropdown/grid/GridDropDownFixture.h"

#include <vector>

using namespace dropdowntest;

namespace {

// Works the whole drop-down with keys, clicks and the wheel, and compares the edit's text, its
// selected tail, ItemIndex and the grid's current row. Keys go to the widget with the focus: the
// edit while the list is closed, the grid while it is open. In the GridDropDown tests the rows
// come from items, and ItemIndex names the item even after a sort; in the GridMode tests the
// caller fills the cells and ItemIndex counts data rows. The typed search depends on time, so
// tests move now forward to make a pause.
class GridDropDown : public GridDropDownFixture {
protected:
    void setCities()
    {
        // Four names hold "be": three begin with it and Lübeck has it in the middle, which tells a
        // search for contained text from one for beginnings. Seven hold a "b", all but Amsterdam
        // and Oslo.
        setItems({"Amsterdam", "Berlin", "Bern", "Lisbon", "Hamburg", "Brussels", "Belgrade", "Oslo", "Lübeck"});
    }
};

TEST_F(GridDropDown, PopupShowsWholeRowsAndScalesColumns)
{
    setItems({"Alpha", "Beta", "Bravo"});
    dd->Columns()->GetItem(1)->Width = 40;
    addColumn(80, "Third");
    dd->DropDownAutoWidth = false;
    dd->SetDropDownWidth(201);
    open();
    ASSERT_TRUE(dd->DroppedDown());
    EXPECT_EQ(dd->DropDownForm()->height(), 185) << "25 + 2 + 7 x 22 + 4";
    // The widths add up to 200, one less than the pop-up's 201, and come out of the scaling
    // unchanged.
    EXPECT_EQ(grid().ColWidths(0), 80);
    EXPECT_EQ(grid().ColWidths(1), 40);
    EXPECT_EQ(grid().ColWidths(2), 80);
}

TEST_F(GridDropDown, RowHeightBelowOneCountsAsOne)
{
    setItems({"Alpha"});
    dd->DropDownRowHeight = 0;
    open();
    EXPECT_TRUE(dd->DroppedDown());
    EXPECT_EQ(dd->DropDownForm()->height(), 204);
}

TEST_F(GridDropDown, OpeningMakesTheItemsRowCurrentAlsoAfterASort)
{
    setItems({"Delta", "Alpha", "Charlie", "Bravo"});
    dd->Sorting = gsSingleColumn;
    // Item 2 is Charlie, in row 3 below the heading.
    dd->SetItemIndex(2);
    open();
    EXPECT_EQ(grid().Row(), 3);
    // A header click sorts; the chosen item stays chosen at its new place.
    clickCell(0, 0);
    ASSERT_EQ(column(0), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(grid().Row(), 3);
    // The index still means the place in the items, where Charlie is number 2, although the rows
    // now stand in another order.
    EXPECT_EQ(dd->ItemIndex(), 2);
    dd->HideDropDown(false);
    dd->SetItemIndex(0);
    open();
    EXPECT_EQ(column(0), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"})) << "sorted again at the opening";
    // Delta is item 0 but the last row of the sorted grid. Taking the row as the index plus one
    // would have landed on Alpha.
    EXPECT_EQ(grid().Cells(0, grid().Row()), QStringLiteral("Delta"));
}

TEST_F(GridDropDown, SortingShowsGlyphAndIndex)
{
    setItems({"Alpha"});
    // The glyph shows with either kind of sorting, the index just with sorting by several columns.
    const struct {
        TGridSorting sorting;
        bool show, index;
    } cases[] = {{gsNone, false, false}, {gsSingleColumn, true, false}, {gsMultiColumn, true, true}};
    for (const auto& c : cases) {
        dd->Sorting = c.sorting;
        open();
        EXPECT_EQ(grid().SortSettings()->Show(), c.show) << c.sorting;
        EXPECT_EQ(grid().SortSettings()->IndexShow(), c.index) << c.sorting;
        dd->HideDropDown(true);
    }
}

TEST_F(GridDropDown, TypingCompletesFromTheLookupColumn)
{
    setItems({"Alpha", "Beta", "Bravo"});
    // Press and release are sent apart because each does its own part. The press completes the
    // text behind the letter as typed, "b" and "eta", and the release puts in the item's own
    // spelling, "Beta".
    press(Qt::Key_B);
    EXPECT_EQ(dd->Text(), QStringLiteral("beta"));
    EXPECT_EQ(dd->selectedText(), QStringLiteral("eta"));
    EXPECT_EQ(dd->ItemIndex(), 1);
    release(Qt::Key_B);
    EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(dd->selectedText(), QStringLiteral("eta"));
    // The letter replaces the selected "eta", so the entry is "Br" and the completion moves on to
    // Bravo with "avo" selected.
    press(Qt::Key_R);
    EXPECT_EQ(dd->Text(), QStringLiteral("Bravo"));
    EXPECT_EQ(dd->selectedText(), QStringLiteral("avo"));
    EXPECT_EQ(dd->ItemIndex(), 2);
    release(Qt::Key_R);
    // Nothing matches: only the completed tail goes.
    type(Qt::Key_X);
    EXPECT_EQ(dd->Text(), QStringLiteral("Brx"));
}

TEST_F(GridDropDown, EnterTakesTheEntryAndReturnIsTabMovesOn)
{
    setItems({"Alpha", "Beta", "Bravo"});
    // Set from code in the wrong case and with no key pressed, so it is Enter that finds the item
    // and takes over its spelling.
    dd->SetText(QStringLiteral("beta"));
    type(Qt::Key_Return);
    EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(dd->ItemIndex(), 1);
    dd->SetReturnIsTab(true);
    dd->SetText(QStringLiteral("alpha"));
    type(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dd->ItemIndex(), 0);
    // With ReturnIsTab, Enter does both: it takes the item and then passes the focus to the edit
    // that follows in the tab order.
    EXPECT_TRUE(next->hasFocus());
}

TEST_F(GridDropDown, NegativeLookupColumnSwitchesCompletionAndLookupKeysOff)
{
    setItems({"Alpha", "Beta", "Bravo"});
    // There is no column to search, so a typed letter stays as it is and Enter takes the text
    // without looking for an item.
    dd->LookupColumn = -1;
    type(Qt::Key_B);
    EXPECT_EQ(dd->Text(), QStringLiteral("b"));
    EXPECT_EQ(dd->ItemIndex(), -1);
    dd->SetText(QStringLiteral("beta"));
    type(Qt::Key_Return);
    EXPECT_EQ(dd->Text(), QStringLiteral("beta"));
    EXPECT_EQ(dd->ItemIndex(), -1);
}

TEST_F(GridDropDown, NavigationKeysInTheEdit)
{
    // Thirteen items, indexes 0 to 12, so that a page of 10 fits once and the next one runs into
    // the end.
    setItems({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12", "A13"});
    dd->SetStyle(dsDropDownList);
    const struct {
        Qt::Key key;
        // Down from no item takes the first. A page from 1 leads to 11, from 5 it stops at 12
        // instead of 15, and going up from 4 it stops at 0.
        int from, expected;
    } cases[] = {
        {Qt::Key_Down, -1, 0},   {Qt::Key_Down, 12, 12},    {Qt::Key_Up, 3, 2},   {Qt::Key_PageDown, 1, 11},
        {Qt::Key_PageDown, 5, 12}, {Qt::Key_PageUp, 12, 2}, {Qt::Key_PageUp, 4, 0}, {Qt::Key_End, 0, 12},
        {Qt::Key_Home, 7, 0},
    };
    for (const auto& c : cases) {
        dd->SetItemIndex(c.from);
        type(c.key);
        EXPECT_EQ(dd->ItemIndex(), c.expected) << c.key << " from " << c.from;
        // Item n reads "A" and n + 1, so index 11 shows A12.
        EXPECT_EQ(dd->Text(), c.expected >= 0 ? QStringLiteral("A%1").arg(c.expected + 1) : QString());
    }
}

TEST_F(GridDropDown, NarrowDownKeepsTheRowsThatContainTheTypedText)
{
    setCities();
    dd->LookupMethod = lmNarrowDown;
    open();
    ASSERT_TRUE(grid().hasFocus());
    type(Qt::Key_B);
    type(Qt::Key_E);
    // Each key narrows the rows further. After "b" and "e" the four names that hold "be" anywhere
    // are left, in the order of the items.
    EXPECT_EQ(column(0), (QStringList{"Berlin", "Bern", "Belgrade", "Lübeck"}));
    EXPECT_EQ(dd->Text(), QStringLiteral("Berlin"));
    // The first row left, Berlin, completes the text, and the selected tail begins after the two
    // letters typed.
    EXPECT_EQ(dd->selectedText(), QStringLiteral("rlin"));
    EXPECT_EQ(grid().Row(), 1);
    platform::SaveScreenshot(*dd->DropDownForm(), QStringLiteral("grid_dropdown_narrowed"));
    type(Qt::Key_Backspace);
    // Backspace takes back one level: the seven rows that hold "b" return, and just the "b" counts
    // as typed, so the tail grows to "erlin".
    EXPECT_EQ(column(0), (QStringList{"Berlin", "Bern", "Lisbon", "Hamburg", "Brussels", "Belgrade", "Lübeck"}));
    EXPECT_EQ(dd->Text(), QStringLiteral("Berlin"));
    EXPECT_EQ(dd->selectedText(), QStringLiteral("erlin"));
    type(Qt::Key_Escape);
    ASSERT_FALSE(dd->DroppedDown());
    ASSERT_TRUE(dd->hasFocus());
    // The heading and the seven rows for "b". Escape has closed the pop-up but has not brought the
    // other rows back.
    EXPECT_EQ(grid().RowCount(), 8) << "the levels stay while the edit keeps the focus";
    type(Qt::Key_Tab);
    ASSERT_TRUE(next->hasFocus());
    // Kept from before the focus comes back, to show that restoring the rows does not put another
    // item into the edit.
    const QString text = dd->Text();
    type(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(dd->hasFocus());
    // The heading and all nine items.
    EXPECT_EQ(grid().RowCount(), 10) << "the focus back in the edit removes every level";
    EXPECT_EQ(dd->Text(), text) << "rows coming back choose nothing";
    // Typed in the closed drop-down, so that the next opening has an entry it could wrongly narrow
    // by.
    type(Qt::Key_B);
    open();
    EXPECT_EQ(grid().RowCount(), 10) << "an opening shows every item";
}

// A blank the condition does not hold, typed and taken back, keeps the rows
// of the text typed: every Backspace shows exactly the rows that hold what is
// left.
TEST_F(GridDropDown, NarrowDownWithABlankTakenBackKeepsTheRowsOfTheText)
{
    setCities();
    dd->LookupMethod = lmNarrowDown;
    open();
    typeText("be ");
    // No name holds "be" with a blank after it, yet the rows for "be" stay instead of the list
    // becoming empty.
    EXPECT_EQ(column(0), (QStringList{"Berlin", "Bern", "Belgrade", "Lübeck"}));
    type(Qt::Key_Backspace);
    // The first Backspace removes just the blank, so the rows do not change. The second removes
    // the "e" and brings back the rows for "b".
    EXPECT_EQ(column(0), (QStringList{"Berlin", "Bern", "Belgrade", "Lübeck"}));
    type(Qt::Key_Backspace);
    EXPECT_EQ(column(0), (QStringList{"Berlin", "Bern", "Lisbon", "Hamburg", "Brussels", "Belgrade", "Lübeck"}));
    type(Qt::Key_Return);
    EXPECT_EQ(dd->Text(), QStringLiteral("Berlin"));
}

// Items that differ only in letter case are told apart: the text opens on
// the item of its own letters.
TEST_F(GridDropDown, ItemsDifferingOnlyInCaseAreToldApart)
{
    setItems({"ab", "AB", "Cd"});
    QString full;
    int row = -1;
    // Without regard to case "ab" would match first, as item 0. The item spelled exactly like the
    // text wins, so the result is 1.
    ASSERT_TRUE(dd->FindLookupMatch(QStringLiteral("AB"), full, row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(full, QStringLiteral("AB"));
    ASSERT_TRUE(dd->FindLookupMatch(QStringLiteral("ab"), full, row));
    EXPECT_EQ(row, 0);
    // "AB" begins with this very letter and "ab" does not, but case decides between whole texts
    // alone. For a beginning the first item is taken.
    ASSERT_TRUE(dd->FindLookupMatch(QStringLiteral("A"), full, row));
    EXPECT_EQ(row, 0) << "a beginning finds the first item it begins";
}

// Backspace in the open list's typed search takes back the last character:
// the search goes on from the shorter entry, the edit shows the item it finds,
// and Enter takes that item.
TEST_F(GridDropDown, BackspaceInTheOpenListsSearchGoesOnFromTheShorterEntry)
{
    // The entry is what remains plus what follows: "apr" less one and "p" gives "app", Apple; less
    // two and "p" gives "ap", also Apple; "ban" less three and "a" gives "a", Apple and no longer
    // Banana; "apr" less one and "r" is "apr" again, Apricot.
    const struct {
        const char* before;
        int backspaces;
        const char* after;
        const char* taken;
    } cases[] = {
        {"apr", 1, "p", "Apple"},  {"apr", 2, "p", "Apple"}, {"apr", 1, "", "Apple"},
        {"ban", 3, "a", "Apple"}, {"apr", 1, "r", "Apricot"},
    };
    for (const auto& c : cases) {
        setItems({"Apple", "Apricot", "Banana"});
        dd->SetStyle(dsDropDownList);
        dd->LookupMethod = lmLookup;
        // No item is chosen at the start of a round, so the choice of the round before cannot pass
        // for a result.
        dd->SetItemIndex(-1);
        open();
        typeText(c.before);
        for (int i = 0; i < c.backspaces; ++i)
            type(Qt::Key_Backspace);
        typeText(c.after);
        // Read before Enter, so that what the edit showed can be compared with what Enter took.
        const QString shown = dd->Text();
        type(Qt::Key_Return);
        EXPECT_EQ(dd->Text(), QString::fromLatin1(c.taken)) << c.before << " " << c.backspaces << " " << c.after;
        EXPECT_EQ(shown, dd->Text()) << "the edit showed one item and Enter took another";
    }
}

TEST_F(GridDropDown, ReopeningANarrowedGridShowsEveryItemOnce)
{
    setCities();
    dd->LookupMethod = lmNarrowDown;
    open();
    typeText("be");
    // The heading and the four rows that hold "be".
    ASSERT_EQ(grid().RowCount(), 5);
    dd->HideDropDown(false);
    open();
    // The hidden rows return and the others are not added a second time.
    EXPECT_EQ(column(0),
              (QStringList{"Amsterdam", "Berlin", "Bern", "Lisbon", "Hamburg", "Brussels", "Belgrade", "Oslo", "Lübeck"}));
    // The search starts from nothing after the reopening: "o" alone finds Lisbon and Oslo, where
    // "beo" would find no row.
    type(Qt::Key_O);
    EXPECT_EQ(column(0), (QStringList{"Lisbon", "Oslo"}));
}

// A key that makes the typed text begin no row is refused within the
// keyboard interval: a number typed quickly past the items never jumps to
// another one. After a pause it starts a new search.
TEST_F(GridDropDown, LookupInAListStartsAgainWithAnUnmatchedCharacterOnlyAfterAPause)
{
    setItems({"Abacus", "Abbey", "Xenon", "Xylophone", "Echo"});
    dd->SetStyle(dsDropDownList);
    open();
    typeText("ab");
    EXPECT_EQ(grid().Row(), 1);
    typeText("b");
    // The entry is "abb", which Abacus no longer begins with.
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(dd->Text(), QStringLiteral("Abbey"));
    // Xenon begins with x, but within the interval the x counts as part of "abbx" and does not
    // start a word of its own.
    typeText("xq");
    EXPECT_EQ(grid().Row(), 2) << "abbx begins no row: the keys are refused";
    EXPECT_EQ(dd->Text(), QStringLiteral("Abbey"));
    // Moves the test's clock past the keyboard interval without waiting.
    now += 1000;
    typeText("x");
    EXPECT_EQ(grid().Row(), 3) << "after a pause x starts a new search";
    EXPECT_EQ(dd->ItemIndex(), 2);
    EXPECT_EQ(dd->Text(), QStringLiteral("Xenon"));
    // Follows the x at once and extends it to "xy", which passes over Xenon to Xylophone in row 4,
    // item 3.
    typeText("y");
    EXPECT_EQ(grid().Row(), 4) << "the entry is xy now";
    EXPECT_EQ(dd->ItemIndex(), 3);
}

// The editable drop-down follows the same typed search: a key that extends
// nothing moves nowhere, nor do the keys after it within the interval; after
// a pause it starts a new search.
TEST_F(GridDropDown, EditableLookupRefusesKeysPastTheItemsUntilAPause)
{
    setItems({"Abacus", "Abbey", "Xenon", "Xylophone", "Echo"});
    open();
    // "ab" stops on Abacus. The q fits no row and is refused, and the x after it is refused as
    // well, although Xenon begins with it.
    typeText("abqx");
    EXPECT_EQ(grid().Row(), 1) << "abqx begins no row";
    EXPECT_EQ(dd->Text(), QStringLiteral("Abacus"));
    now += 1000;
    typeText("x");
    EXPECT_EQ(grid().Row(), 3) << "after a pause x starts a new search";
    EXPECT_EQ(dd->Text(), QStringLiteral("Xenon"));
}

TEST_F(GridDropDown, LookupLandsOnTheItemsRowOfASortedGridAndNoneNeverMoves)
{
    setItems({"Delta", "Alpha", "Charlie", "Bravo"});
    dd->Sorting = gsSingleColumn;
    open();
    clickCell(0, 0);
    ASSERT_EQ(column(0), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    // Delta is item 0 and stands in row 4 after the sort, so the search has to go from the item to
    // the row it has now.
    typeText("d");
    EXPECT_EQ(grid().Cells(0, grid().Row()), QStringLiteral("Delta"));
    EXPECT_EQ(dd->ItemIndex(), 0);
    type(Qt::Key_Return);
    ASSERT_EQ(dd->ItemIndex(), 0);
    dd->LookupMethod = lmNone;
    open();
    const int row = grid().Row();
    // Charlie and Bravo begin with these letters, so with a lookup method either key would have
    // moved the row.
    typeText("cb");
    EXPECT_EQ(grid().Row(), row);
    EXPECT_EQ(dd->ItemIndex(), 0);
}

// Enter in the open grid takes only a row the user moved or typed to; on the
// row the list opened on it closes with the text as typed.
TEST_F(GridDropDown, EnterTakesOnlyARowTheUserMovedTo)
{
    const struct {
        const char* name;
        // Pressed in the open grid before Enter. "Down and back Up" ends on the row it began on
        // and still takes it, because moving there counts as the user's choice.
        std::vector<Qt::Key> keys;
        int item;
        const char* text;
    } cases[] = {
        {"untouched", {}, -1, "Ap"},
        {"Up on the first row", {Qt::Key_Up}, -1, "Ap"},
        {"Down", {Qt::Key_Down}, 1, "Beta"},
        {"Down and back Up", {Qt::Key_Down, Qt::Key_Up}, 0, "Alpha"},
        {"typed to", {Qt::Key_B}, 1, "Beta"},
    };
    setItems({"Alpha", "Beta", "Bravo"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without an item and with a text that is merely the beginning of Alpha,
        // so an item taken by Enter shows in both checks.
        dd->SetItemIndex(-1);
        dd->SetText(QStringLiteral("Ap"));
        open();
        ASSERT_TRUE(dd->DroppedDown());
        for (Qt::Key key : c.keys)
            type(key);
        type(Qt::Key_Return);
        EXPECT_FALSE(dd->DroppedDown());
        EXPECT_EQ(dd->ItemIndex(), c.item);
        EXPECT_EQ(dd->Text(), QString::fromLatin1(c.text));
    }
}

TEST_F(GridDropDown, RowClickClosesWithItsItemAndOneSelect)
{
    setItems({"Alpha", "Beta", "Bravo"});
    open();
    // The click is on the code column, but the text comes from the lookup column of the same row.
    clickCell(1, 2);
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(dd->ItemIndex(), 1);
    EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(selects, 1);
}

TEST_F(GridDropDown, EditableGridStaysOpenAndEnterEndsTheCellEdit)
{
    setItems({"Alpha", "Beta", "Bravo"});
    dd->GridEditable = true;
    // With whole rows selected no single cell would be current, and the test needs one to edit.
    dd->RowSelect = false;
    open();
    clickCell(1, 2);
    EXPECT_TRUE(dd->DroppedDown());
    // The click still reports a selection, although it no longer closes the pop-up.
    EXPECT_EQ(selects, 1);
    typeText("7");
    ASSERT_TRUE(grid().EditMode());
    type(Qt::Key_Return);
    EXPECT_FALSE(grid().EditMode());
    EXPECT_TRUE(dd->DroppedDown()) << "an edit off the lookup column keeps the pop-up";
    EXPECT_EQ(grid().Cells(1, 2), QStringLiteral("7"));
    // Moves to the lookup column in the same row, where ending the edit also finishes the choice.
    grid().SetCol(0);
    typeText("Q");
    ASSERT_TRUE(grid().EditMode());
    type(Qt::Key_Return);
    EXPECT_FALSE(dd->DroppedDown()) << "an edit on the lookup column closes accepting";
    // The text is the cell as just edited, not the "Beta" it held at the opening.
    EXPECT_EQ(dd->Text(), QStringLiteral("Q"));
}

TEST_F(GridDropDown, EscapeRestoresTheOpeningsItemAndText)
{
    setItems({"Alpha", "Beta", "Bravo"});
    dd->SetItemIndex(0);
    open();
    type(Qt::Key_Down);
    type(Qt::Key_Down);
    // Each Down changes the item and the text at once while the list is open, so Escape has
    // something to undo.
    EXPECT_EQ(dd->ItemIndex(), 2);
    EXPECT_EQ(dd->Text(), QStringLiteral("Bravo"));
    type(Qt::Key_Escape);
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(dd->ItemIndex(), 0);
    EXPECT_EQ(dd->Text(), QStringLiteral("Alpha"));
}

// A key that moves no row confirms nothing: the row the opening made
// current is no choice of the user's, and the closing keeps the item.
TEST_F(GridDropDown, AKeyThatMovesNoRowConfirmsNothingAndTheClosingKeepsTheItem)
{
    setItems({"Alpha", "Beta", "Bravo"});
    dd->SetItemIndex(2);
    open();
    // The last row, so there is no row below for the Down key to move to.
    ASSERT_EQ(grid().Row(), 3);
    type(Qt::Key_Right);
    EXPECT_FALSE(grid().ConfirmSelection());
    type(Qt::Key_Down);
    EXPECT_FALSE(grid().ConfirmSelection()) << "Down on the last row moves nothing";
    // Closing by a click elsewhere gives the row no meaning of its own: item and text stay as they
    // were at the opening.
    clickOutsideGrid();
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(dd->ItemIndex(), 2);
    EXPECT_EQ(dd->Text(), QStringLiteral("Bravo"));
}

// Turning the wheel scrolls without choosing. The outside click that follows has nothing to
// accept, so neither the item nor the select count changes.
TEST_F(GridDropDown, WheelThenOutsideClickKeepsTheItem)
{
    setItems({"Alpha", "Beta", "Bravo"});
    dd->SetItemIndex(0);
    open();
    wheelDown();
    EXPECT_EQ(dd->ItemIndex(), 0);
    clickOutsideGrid();
    EXPECT_FALSE(dd->DroppedDown());
    EXPECT_EQ(dd->ItemIndex(), 0);
    EXPECT_EQ(dd->Text(), QStringLiteral("Alpha"));
    EXPECT_EQ(selects, 0);
}

// A drop-down with UseItems off, whose rows are written straight into the grid: a heading and
// three data rows. The grid can be filled before the first opening.
class GridMode : public GridDropDownFixture {
protected:
    void SetUp() override
    {
        GridDropDownFixture::SetUp();
        // Switched off first, then the size is set and last the cells, so that every cell written
        // lies inside the grid.
        dd->SetUseItems(false);
        auto& g = grid();
        g.SetColCount(2);
        g.SetRowCount(4);
        const char* rows[][2] = {{"Name", "Code"}, {"Alpha", "1"}, {"Beta", "2"}, {"Bravo", "3"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                g.SetCells(c, r, QString::fromLatin1(rows[r][c]));
    }
};

TEST_F(GridMode, ClickTakesTheRowAndItsLookupText)
{
    open();
    clickCell(1, 3);
    EXPECT_FALSE(dd->DroppedDown());
    // Row 3 less the heading gives 2; the data rows are counted from 0 here as well.
    EXPECT_EQ(dd->ItemIndex(), 2);
    EXPECT_EQ(dd->Text(), QStringLiteral("Bravo"));
    // The drop-down counts data rows alone, 3 where the grid itself has 4.
    EXPECT_EQ(dd->RowCount(), 3);
}

TEST_F(GridMode, ItemIndexTakesDataRowsOnly)
{
    // The order matters, as each case starts from the one before. 3 is past the last data row,
    // index 2, and is ignored, so the 1 set before it stays. -1 is accepted and clears the text.
    const struct {
        int value, expected;
        const char* text;
    } cases[] = {{1, 1, "Beta"}, {3, 1, "Beta"}, {2, 2, "Bravo"}, {-1, -1, ""}, {0, 0, "Alpha"}};
    for (const auto& c : cases) {
        dd->SetItemIndex(c.value);
        EXPECT_EQ(dd->ItemIndex(), c.expected) << c.value;
        EXPECT_EQ(dd->Text(), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(GridMode, EditKeysSearchTheLookupCells)
{
    // The same completion as with items, but the candidates are the cells of the lookup column.
    press(Qt::Key_B);
    EXPECT_EQ(dd->Text(), QStringLiteral("beta"));
    EXPECT_EQ(dd->ItemIndex(), 1);
    release(Qt::Key_B);
    EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
    dd->SetText(QStringLiteral("bravo"));
    type(Qt::Key_Return);
    EXPECT_EQ(dd->Text(), QStringLiteral("Bravo"));
    EXPECT_EQ(dd->ItemIndex(), 2);
    QString full;
    int row = 0;
    EXPECT_TRUE(dd->FindLookupMatch(QStringLiteral("AL"), full, row));
    EXPECT_EQ(full, QStringLiteral("Alpha"));
    // A grid row here, with the heading as row 0; for a drop-down with items the same call gives
    // the item's index.
    EXPECT_EQ(row, 1);
    // An empty text matches nothing, although every text begins with it. The row is set to -1, so
    // a caller does not keep the 1 of the last match.
    EXPECT_FALSE(dd->FindLookupMatch(QString(), full, row));
    EXPECT_EQ(row, -1);
}

TEST_F(GridMode, OpeningFindsTheTextsRow)
{
    // Setting the text chooses no row by itself on this path; the opening looks it up and makes
    // row 2, Beta, the current one.
    dd->SetText(QStringLiteral("Beta"));
    open();
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
}

TEST_F(GridDropDown, ComponentStylesSetTheGridColours)
{
    // The colours expected for each style. They are read from the drop-down, so no opening is
    // needed.
    const struct {
        TExStyle style;
        TColor header, headerTo, font, selectionText, line, fixedLine;
        TColor selection;  // clNone: not checked
    } cases[] = {
        {tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, 0x723708, 0, 0xFFD2AF, 0xFFD2AF, clNone},
        {tsWindowsXP, clBtnFace, clBtnFace, 0, clHighlightText, 0xC0C0C0, 0, clHighlight},
        {tsOffice2003Silver, 0xBDA4A5, 0x957475, 0, 0, 0x947C7C, 0x947C7C, clNone},
        {tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0, 0, 0xFCF2DA, 0xFCF2DA, clNone},
        {tsTerminal, clBtnFace, clBtnFace, 0, clHighlightText, 0x808080, 0x808080, clHighlight},
    };
    for (const auto& c : cases) {
        dd->SetComponentStyle(c.style);
        EXPECT_EQ(dd->HeaderColor, c.header) << c.style;
        EXPECT_EQ(dd->HeaderColorTo, c.headerTo) << c.style;
        EXPECT_EQ(dd->HeaderFont()->Color(), c.font) << c.style;
        EXPECT_EQ(dd->SelectionTextColor, c.selectionText) << c.style;
        EXPECT_EQ(dd->LineColor, c.line) << c.style;
        EXPECT_EQ(dd->FixedLineColor, c.fixedLine) << c.style;
        // Where the selection colour is checked, both ends of its gradient are expected to be the
        // same, a plain colour.
        if (c.selection != clNone) {
            EXPECT_EQ(dd->SelectionColor(), c.selection) << c.style;
            EXPECT_EQ(dd->SelectionColorTo(), c.selection) << c.style;
        }
    }
    // These two styles leave the colours alone. Values that appear in no style above are set
    // first, so that any overwriting would show.
    for (const TExStyle untouched : {tsCustom, tsOffice2010Blue}) {
        dd->HeaderColor = 0x123456;
        dd->LineColor = 0x654321;
        dd->SetComponentStyle(untouched);
        EXPECT_EQ(dd->HeaderColor, 0x123456u) << untouched;
        EXPECT_EQ(dd->LineColor, 0x654321u) << untouched;
    }
    EXPECT_EQ(dd->Version(), QStringLiteral("6.0.1.1"));
}

}  // namespace
