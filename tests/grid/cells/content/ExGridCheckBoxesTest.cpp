// Data check boxes: the state is the cell text, read against the cell's
// check-true text, written by setting and toggling.

#include "tests/grid/cells/columns/ColumnGridFixture.h"
#include "tests/grid/cells/StringGridFixture.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/text/StringList.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>

namespace {

// Column 2 holds data check boxes.
std::unique_ptr<CountingColumnGrid> checkGrid()
{
    auto grid = MakeColumnGrid(4);
    // The editor kind of the column is what gives its data cells a box. The tests built on this
    // grid attach no graphic to them.
    grid->Columns()->Items(2)->SetEditor(edDataCheckBox);
    return grid;
}

TEST(DataCheckBoxes, StateIsTheExactCheckTrueTextAndToggleWritesTheOtherText)
{
    struct Case {
        const char* text;
        bool checked;
        const char* afterToggle;
    };
    // The comparison is exact: "y", " Y" and "abc" all read as unchecked, so a toggle turns them
    // into "Y". Only "Y" itself toggles to "N", and an empty cell counts as unchecked too.
    const Case cases[] = {{"", false, "Y"}, {"Y", true, "N"}, {"N", false, "Y"},
                          {"y", false, "Y"}, {" Y", false, "Y"}, {"abc", false, "Y"}};
    for (const Case& c : cases) {
        auto grid = checkGrid();
        grid->SetCells(2, 1, QString::fromUtf8(c.text));
        // Starting from the opposite of the expected state exposes a call that returns true
        // without writing its result.
        bool state = !c.checked;
        EXPECT_TRUE(grid->GetCheckBoxState(2, 1, state));
        EXPECT_EQ(state, c.checked) << c.text;
        EXPECT_EQ(grid->IsChecked(2, 1), c.checked) << c.text;
        EXPECT_TRUE(grid->ToggleCheckBox(2, 1));
        EXPECT_EQ(grid->Cells(2, 1), QString::fromUtf8(c.afterToggle)) << c.text;
    }
    auto grid = checkGrid();
    EXPECT_TRUE(grid->SetCheckBoxState(2, 3, true));
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("Y"));
    bool state = true;
    EXPECT_FALSE(grid->GetCheckBoxState(1, 1, state)) << "a plain cell holds no check box";
    EXPECT_FALSE(grid->IsChecked(1, 1));
    EXPECT_FALSE(grid->SetCheckBoxState(1, 1, true));
    EXPECT_TRUE(grid->Cells(1, 1).isEmpty());
    EXPECT_TRUE(grid->HasCheckBox(2, 1));
    EXPECT_TRUE(grid->HasDataCheckBox(2, 1));
    // A row above the data has no box although its column does, and an index outside the grid is
    // answered with false instead of an error.
    EXPECT_FALSE(grid->HasCheckBox(2, 0));
    EXPECT_FALSE(grid->HasCheckBox(-1, 1));
}

TEST(DataCheckBoxes, CheckTextsComeFromTheEventInAStringGridAndFromTheColumnInDataCells)
{
    TExStringGrid plain;
    plain.SetColCount(3);
    plain.SetRowCount(3);
    plain.Loaded();
    plain.CreateCellGraphic(1, 1)->SetCheckBox(false, true, true, haBeforeText, vaTop);
    // The handler replaces the text that means checked. "Y" therefore stops counting and "1" takes
    // its place.
    plain.OnGetCheckTrue = [](TObject*, int, int, QString& v) { v = QStringLiteral("1"); };
    plain.SetCells(1, 1, QStringLiteral("Y"));
    EXPECT_FALSE(plain.IsChecked(1, 1));
    plain.SetCells(1, 1, QStringLiteral("1"));
    EXPECT_TRUE(plain.IsChecked(1, 1));

    auto grid = checkGrid();
    // With a footer, row 4 is no longer a data row, which gives the loop below one cell under the
    // data as well as one above it.
    grid->SetFixedFooters(1);
    grid->Columns()->Items(2)->SetCheckTrue(QStringLiteral("on"));
    // Column and handler now disagree on purpose. In the data row 1 the column's "on" wins, while
    // rows 0 and 4 take the handler's "1".
    grid->OnGetCheckTrue = [](TObject*, int, int, QString& v) { v = QStringLiteral("1"); };
    const std::pair<int, const char*> rows[] = {{1, "on"}, {0, "1"}, {4, "1"}};
    for (auto [row, expected] : rows) {
        QString value;
        grid->QueryCheckTrue(2, row, value);
        EXPECT_EQ(value, QString::fromUtf8(expected)) << row;
    }
    QString other;
    grid->QueryCheckTrue(0, 1, other);
    EXPECT_EQ(other, QStringLiteral("1")) << "a fixed column keeps the grid's answer";
}

TEST(DataCheckBoxes, UserTogglesInAReadOnlyColumnNeedCheckAlwaysActive)
{
    auto grid = checkGrid();
    grid->Columns()->Items(2)->SetReadOnly(true);
    // The user's path respects the read-only column: it reports false and leaves the cell empty.
    EXPECT_FALSE(grid->ToggleCellCheck(2, 1, true));
    EXPECT_TRUE(grid->Cells(2, 1).isEmpty());
    grid->ControlLook()->SetCheckAlwaysActive(true);
    EXPECT_TRUE(grid->ToggleCellCheck(2, 1, true));
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("Y"));
    grid->ControlLook()->SetCheckAlwaysActive(false);
    // The box was left at "Y" by the user toggle above, so this toggle writes "N" although the
    // column is read-only and the option is off again.
    EXPECT_TRUE(grid->ToggleCheckBox(2, 1)) << "a toggle from code asks nobody";
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("N"));
}

TEST(DataCheckBoxes, ToggleRegistersUndoWithTheTextTheCellReallyHeld)
{
    auto grid = checkGrid();
    TExGridUndoRedo undo;
    grid->SetUndoRedo(&undo);
    // The lower-case text reads as unchecked but is not one of the two check texts, which makes it
    // possible to tell the real old text from a derived "N".
    grid->SetCells(2, 2, QStringLiteral("y"));
    grid->ToggleCheckBox(2, 1);
    grid->ToggleCheckBox(2, 2);
    // The steps are stored in the order of the toggles: first the empty cell going to "Y", then
    // "y" going to "Y". An undo can thus restore the exact text instead of just the unchecked
    // state.
    ASSERT_EQ(undo.Items().Count(), 2);
    EXPECT_EQ(undo.Items().Items(0).OrigValue, QString());
    EXPECT_EQ(undo.Items().Items(0).Value, QStringLiteral("Y"));
    EXPECT_EQ(undo.Items().Items(1).OrigValue, QStringLiteral("y"));
    EXPECT_EQ(undo.Items().Items(1).Value, QStringLiteral("Y"));
    // The undo object is declared after the grid and so is destroyed before it. Detaching it here
    // keeps the grid from holding a pointer to a dead object.
    grid->SetUndoRedo(nullptr);
}

TEST(DataCheckBoxes, ChangeEventsFireOnlyForRealChanges)
{
    auto grid = checkGrid();
    QStringList events;
    // The state is written as 1 or 0, so "2,1,1" reads as column 2, row 1, now checked.
    grid->OnCheckBoxChange = [&](TObject*, int c, int r, bool s) { events << QStringLiteral("%1,%2,%3").arg(c).arg(r).arg(s); };
    EXPECT_TRUE(grid->SetCheckStateNotify(2, 1, true));
    // Setting the same state again still returns true, since the cell has a box, but adds no
    // event. The same holds for the next call: an empty cell already reads as unchecked, so
    // writing "N" changes the text and not the state.
    EXPECT_TRUE(grid->SetCheckStateNotify(2, 1, true));
    EXPECT_TRUE(grid->SetCheckStateNotify(2, 2, false));
    EXPECT_FALSE(grid->SetCheckStateNotify(1, 1, true));
    EXPECT_EQ(events, QStringList{"2,1,1"});
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("N"));
    // The left side runs first and does the setting. The whole condition is true only if that
    // worked and a second event arrived, so with the single event from above it stays false.
    EXPECT_FALSE(grid->SetCheckBoxState(2, 1, false) && events.size() > 1) << "setting fires nothing";
}

TEST(DataCheckBoxes, PreciseHitsTakeOnlyTheDrawnBox)
{
    auto grid = checkGrid();
    grid->SetDefaultColWidth(64);
    grid->SetDefaultRowHeight(24);
    const TRect cell = grid->CellRect(2, 1);
    EXPECT_TRUE(grid->IsInCheckBox(2, 1, cell.Left + 40, cell.Top + 20)) << "the whole cell counts by default";
    grid->MouseActions()->SetPreciseCheckBoxCheck(true);
    // The box begins 2 pixels inside the cell and is 15 wide and high, so it covers the offsets 2
    // to 16 both ways. Offsets 1 and 17 are the first misses on either side.
    const std::pair<TPoint, bool> points[] = {{{2, 2}, true}, {{16, 16}, true}, {{17, 2}, false}, {{2, 17}, false},
                                              {{1, 2}, false}};
    for (auto [offset, hit] : points)
        EXPECT_EQ(grid->IsInCheckBox(2, 1, cell.Left + offset.X, cell.Top + offset.Y), hit)
            << offset.X << "," << offset.Y;
    EXPECT_FALSE(grid->IsInCheckBox(1, 1, cell.Left + 2, cell.Top + 2)) << "no check box there";
}

// A click on the box and Space on its cell reach the box through the grid's
// own mouse and key paths, as a person toggles it.
TEST(DataCheckBoxes, AClickAndSpaceToggleThroughTheGridsInputPaths)
{
    for (const bool bySpace : {false, true}) {
        SCOPED_TRACE(bySpace ? "Space" : "click");
        QWidget window;
        window.resize(400, 300);
        // The window is the grid's parent and deletes it, so the raw pointer needs no cleanup at
        // the end of a round.
        auto* grid = new CountingColumnGrid(&window);
        grid->setGeometry(0, 0, 400, 300);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        // Editing has to be on for the click: the test of a click after a check box click shows
        // that without goEditing the box keeps its state.
        grid->SetOptions(grid->Options() | goEditing);
        grid->Loaded();
        grid->Columns()->Items(2)->SetEditor(edDataCheckBox);
        QStringList events;
        grid->OnCheckBoxChange = [&](TObject*, int c, int r, bool s) { events << QStringLiteral("change %1,%2,%3").arg(c).arg(r).arg(s); };
        grid->OnCheckBoxClick = [&](TObject*, int c, int r, bool s) { events << QStringLiteral("click %1,%2,%3").arg(c).arg(r).arg(s); };
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (bySpace) {
            // Space acts on the current cell and goes to the widget with the focus, so both are
            // set before the key is sent.
            grid->MoveToCell(2, 2);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Space);
        } else {
            const TRect R = grid->CellRect(2, 2);
            // Mouse events go to the viewport, while the key above goes to the grid itself. The
            // centre of the cell is good enough as a target, because precise hits are off and the
            // whole cell counts as the box.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        }
        // The order is part of the check: the change is reported before the click, and both carry
        // the new state.
        EXPECT_EQ(events, (QStringList{"change 2,2,1", "click 2,2,1"}));
        EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("Y"));
    }
}

// ---- other check kinds --------------------------------------------------------------

TEST(CheckBoxes, ThreeStateBoxesCycleAndNodeRowsWithAutoCheckGroupNeverTurnGrayed)
{
    auto grid = MakeStringGrid(3, 6);
    // Passing a TCheckBoxState instead of two Booleans picks the overload that makes a three-state
    // box.
    grid->AddCheckBox(1, 1, cbUnchecked);
    // The node starts at row 3 and spans two rows, so the box in row 3 sits on a node row and the
    // one in row 1 does not.
    grid->AddNode(3, 2);
    grid->AddCheckBox(1, 3, cbUnchecked);
    grid->Grouping()->SetAutoCheckGroup(true);
    // From unchecked, the box in row 1 goes through grayed and checked back to unchecked. The box
    // on the node row skips grayed and alternates between two states. On a node, gray is left to
    // stand for rows that differ.
    const std::pair<int, std::vector<TCheckBoxState>> cycles[] = {
        {1, {cbGrayed, cbChecked, cbUnchecked}}, {3, {cbChecked, cbUnchecked, cbChecked}}};
    for (const auto& [row, states] : cycles)
        for (TCheckBoxState expected : states) {
            EXPECT_TRUE(grid->ToggleCheckBox(1, row));
            TCheckBoxState state = cbGrayed;
            ASSERT_TRUE(grid->GetCheckBoxState(1, row, state));
            EXPECT_EQ(state, expected) << "row " << row;
            // The type of the variable selects the Boolean reader. It starts at the wrong value so
            // that a missing write shows, and a grayed box has to read as false.
            bool checked = !(expected == cbChecked);
            EXPECT_TRUE(grid->GetCheckBoxState(1, row, checked)) << "the Boolean reader finds three-state boxes";
            EXPECT_EQ(checked, expected == cbChecked);
        }
    EXPECT_FALSE(grid->SetCheckBoxState(1, 2, cbChecked)) << "no three-state box there";
}

TEST(CheckBoxes, AddingRaisesInvalidCellBeyondTheGridAndKeepsDataTexts)
{
    auto grid = MakeStringGrid(3, 4);
    grid->HideColumn(2);
    // Three columns and four rows end at column 2 and row 3, so column 3 here and row 4 in the
    // next call are the first indexes outside.
    EXPECT_THROW(grid->AddCheckBox(3, 1, true, true), Exception);
    EXPECT_THROW(grid->AddRadioButton(1, 4, true), Exception);
    EXPECT_NO_THROW(grid->AddCheckBox(2, 3, true, false)) << "a hidden column counts";
    grid->SetCells(1, 1, QStringLiteral("N"));
    grid->SetCells(1, 2, QStringLiteral("abc"));
    // "N" is already one of the two check texts, so it stays although the box is added as checked.
    // "abc" in the next row is neither, so it is replaced by the text of the requested state, "Y".
    grid->AddCheckBox(1, 1, true, true);
    grid->AddCheckBox(1, 2, true, true);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("N"));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Y"));
}

// Rows 1 to 4: plain unchecked, plain checked, text without a box, data "N".
TEST(CheckBoxes, CheckAllChangesOnlyBoxesAndFiresOncePerChangedBox)
{
    auto grid = MakeStringGrid(3, 5);
    grid->AddCheckBox(1, 1, false, false);
    grid->AddCheckBox(1, 2, true, false);
    grid->SetCells(1, 3, QStringLiteral("abc"));
    grid->AddCheckBox(1, 4, false, true);
    QStringList events;
    grid->OnCheckBoxChange = [&](TObject*, int c, int r, bool s) { events << QStringLiteral("%1,%2,%3").arg(c).arg(r).arg(s); };
    // Row 2 is already checked and row 3 has no box, so neither reports a change. The data box in
    // row 4 goes from "N" to "Y" and does.
    grid->CheckAll(1);
    EXPECT_EQ(events, (QStringList{"1,1,1", "1,4,1"}));
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("abc"));
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("Y"));
    events.clear();
    // Now all three boxes are checked, row 2 included, so clearing them gives three events in row
    // order.
    grid->UnCheckAll(1);
    EXPECT_EQ(events, (QStringList{"1,1,0", "1,2,0", "1,4,0"}));
}

// Node at row 1 spanning rows 1 to 4, row 5 outside; plain boxes under it.
TEST(CheckBoxes, AutoCheckGroupChecksTheBlockByRealRowAndGraysTheNodeOnADifference)
{
    auto grid = MakeStringGrid(3, 6);
    grid->AddNode(1, 4);
    grid->AddCheckBoxColumn(1, false, false);
    grid->Grouping()->SetAutoCheckGroup(true);
    // The string has one character for each of the rows 1 to 5, with x for checked. A grayed box
    // shows as a dot, since the Boolean reading treats it as unchecked.
    auto states = [&] {
        QString s;
        for (int r = 1; r <= 5; ++r)
            s += grid->IsChecked(1, r) ? QLatin1Char('x') : QLatin1Char('.');
        return s;
    };
    grid->ToggleCheckBox(1, 1);
    EXPECT_EQ(states(), QStringLiteral("xxxx."));
    grid->ContractNode(1);
    // The contracted node keeps its own row and hides rows 2 to 4, so row 5 is now displayed at
    // position 2.
    ASSERT_EQ(grid->NumHiddenRows(), 3);
    grid->ToggleCheckBox(1, 1);
    EXPECT_EQ(states(), QStringLiteral("....."));
    // The rows are still hidden when the states are read. The second character is x for the hidden
    // row 2, where a lookup by displayed row would find row 5 and give a dot.
    grid->ToggleCheckBox(1, 1);
    EXPECT_EQ(states(), QStringLiteral("xxxx.")) << "rows hidden in the contracted block follow by real row";
    grid->ExpandNode(1);
    // The whole block was checked, so clearing one row makes its rows differ and grays the node.
    // Toggling the same row back further down makes them agree again, and the node returns to
    // checked.
    grid->ToggleCheckBox(1, 3);
    TCheckBoxState node = cbChecked;
    grid->GetCheckBoxState(1, 1, node);
    EXPECT_EQ(node, cbGrayed);
    grid->ToggleCheckBox(1, 3);
    grid->GetCheckBoxState(1, 1, node);
    EXPECT_EQ(node, cbChecked);
    // Row 5 becomes checked here, but it lies below the block of rows 1 to 4, so the node stays as
    // it was.
    grid->ToggleCheckBox(1, 5);
    grid->GetCheckBoxState(1, 1, node);
    EXPECT_EQ(node, cbChecked) << "a row outside every block changes no node";
}

TEST(CheckBoxes, RowCheckBoxesStandForTheRowSelection)
{
    auto grid = MakeStringGrid(3, 6);
    grid->MouseActions()->SetHotmailRowSelect(true);
    EXPECT_EQ(grid->GetCellType(0, 2), ctRowCheckBox);
    // Two of the five data rows are selected. The box in the corner cell therefore reads as
    // unchecked, with CellAngle 1 to tell "some" from "none".
    grid->SetRowSelect(1, true);
    grid->SetRowSelect(2, true);
    const TCellGraphic* all = grid->GetCellGraphic(0, 0);
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->CellBoolean);
    EXPECT_EQ(all->CellAngle, 1) << "the partial mark";
    for (int r = 3; r <= 5; ++r)
        grid->SetRowSelect(r, true);
    // The corner graphic is asked for again after the selection has changed. With rows 1 to 5 all
    // selected it reads as checked and the partial mark is back to 0.
    all = grid->GetCellGraphic(0, 0);
    EXPECT_TRUE(all->CellBoolean);
    EXPECT_EQ(all->CellAngle, 0);
    // A data check box would overwrite this text when toggled. A row check box keeps its state in
    // the row selection, so the text has to survive both toggles.
    grid->SetCells(0, 4, QStringLiteral("row"));
    EXPECT_TRUE(grid->ToggleCheckBox(0, 4));
    EXPECT_FALSE(grid->RowSelect(4));
    EXPECT_FALSE(grid->IsChecked(0, 4));
    EXPECT_EQ(grid->Cells(0, 4), QStringLiteral("row")) << "the toggle leaves column 0's text alone";
    EXPECT_TRUE(grid->ToggleCheckBox(0, 4));
    EXPECT_TRUE(grid->IsChecked(0, 4));
    EXPECT_EQ(grid->Cells(0, 4), QStringLiteral("row"));
}

TEST(CheckBoxes, PreciseClicksHitTheCentredBoxOnly)
{
    auto grid = MakeStringGrid(3, 3);
    grid->SetVAlignment(vtaCenter);
    grid->SetRowHeights(1, 25);
    grid->AddCheckBox(1, 1, false, false);
    grid->MouseActions()->SetPreciseCheckBoxCheck(true);
    const TRect cell = grid->CellRect(1, 1);
    // The row is 25 high and the box 15, which leaves 10 pixels, 5 of them above the box. The box
    // thus covers the offsets 5 to 19 down and 2 to 16 across, and the points test its corners and
    // the pixels just outside.
    const int top = cell.Top + (25 - 15) / 2;
    const std::pair<TPoint, bool> points[] = {{{cell.Left + 2, top}, true},
                                              {{cell.Left + 16, top + 14}, true},
                                              {{cell.Left + 17, top}, false},
                                              {{cell.Left + 2, top - 1}, false}};
    for (auto [point, hit] : points)
        EXPECT_EQ(grid->IsInCheckBox(1, 1, point.X, point.Y), hit) << point.X - cell.Left << "," << point.Y - cell.Top;
}

TEST(CheckBoxes, AHiddenRowIsReadAndSetByItsRealRow)
{
    auto grid = MakeStringGrid(3, 6);
    grid->AddCheckBox(1, 3, true, false);
    grid->AddCheckBox(1, 4, false, true);
    // With rows 2 to 4 hidden the grid shows just rows 0, 1 and 5. The numbers 3 and 4 are no
    // longer displayed positions, so the calls below can reach these boxes only by their real
    // rows.
    grid->HideRows(2, 4);
    bool state = false;
    EXPECT_TRUE(grid->GetCheckBoxState(1, 3, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid->SetCheckBoxState(1, 3, false));
    EXPECT_TRUE(grid->SetCheckBoxState(1, 4, true));
    grid->UnHideRows(2, 4);
    // Once the rows are shown again, the states written while they were hidden are found in place:
    // the plain box cleared, the data box holding "Y".
    EXPECT_FALSE(grid->IsChecked(1, 3));
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("Y"));
}

// Every toggle is a step of the history: a data box by its text, the state
// a plain or three-state box keeps beside its text by itself. Undo gives
// each back, the plain boxes' texts untouched.
TEST(CheckBoxes, EveryBoxToggleIsAStepOfTheHistory)
{
    auto grid = MakeStringGrid(3, 4);
    TExGridUndoRedo undo;
    grid->SetUndoRedo(&undo);
    grid->AddCheckBox(1, 1, false, false);
    grid->AddCheckBox(1, 2, cbUnchecked);
    // Added as an unchecked data box to an empty cell, this one writes "N" into the cell, which is
    // the old text its undo step has to hold.
    grid->AddCheckBox(1, 3, false, true);
    for (int r = 1; r <= 3; ++r)
        grid->ToggleCheckBox(1, r);
    // There is one step for each toggle, whatever the kind of box, so the step at index 2 belongs
    // to the data box in row 3.
    ASSERT_EQ(undo.Items().Count(), 3);
    EXPECT_EQ(undo.Items().Items(2).Row, 3);
    EXPECT_EQ(undo.Items().Items(2).OrigValue, QStringLiteral("N"));
    EXPECT_EQ(undo.Items().Items(2).Value, QStringLiteral("Y"));
    // Undo takes back the latest step first, one per call, so three calls return all three boxes
    // to where they started.
    for (int i = 0; i < 3; ++i)
        undo.Undo();
    EXPECT_FALSE(grid->IsChecked(1, 1));
    // The toggle had turned this box grayed. The variable starts at checked, so the unchecked
    // result must come from the reader and not from its initial value.
    TCheckBoxState state = cbChecked;
    EXPECT_TRUE(grid->GetCheckBoxState(1, 2, state));
    EXPECT_EQ(state, cbUnchecked);
    EXPECT_EQ(grid->Cells(1, 3), QStringLiteral("N"));
    EXPECT_TRUE(grid->Cells(1, 1).isEmpty());
    // The history is declared after the grid and goes first, so the grid has to let go of it
    // before the scope ends.
    grid->SetUndoRedo(nullptr);
}

// ---- radio groups and buttons -------------------------------------------------------

TEST(RadioGroups, SpaceStepsToTheNextOptionFromTheIndexOrTheText)
{
    TStringList options;
    for (const char* o : {"one", "two", "three"})
        options.Add(QString::fromLatin1(o));
    struct Case {
        int index;
        const char* text;
        int nextIndex;
        const char* nextText;
        int lastSelected;
    };
    // A valid index simply advances and wraps, so 2 of three options goes to 0. With -1 the text
    // gives the position: "two" is 1, so the step lands on 2 and the index is stored. With -2 the
    // unknown "x" starts over at "one", and the index stays -2 while CellVar records the choice.
    const Case cases[] = {
        {2, "three", 0, "one", 0}, {-1, "two", 2, "three", 2}, {-2, "x", -2, "one", 0}, {0, "", 1, "two", 1}};
    for (const Case& c : cases) {
        auto grid = MakeStringGrid(3, 3);
        // The grids get the address of the option list. It is declared outside the loop and so
        // outlives each of them.
        grid->AddRadio(1, 1, 0, c.index, &options);
        // The text is written after the group has been added, so it is what the step finds in the
        // cell.
        grid->SetCells(1, 1, QString::fromLatin1(c.text));
        grid->SelectNextRadioOption(1, 1, false);
        const TCellGraphic* g = grid->GetCellGraphic(1, 1);
        EXPECT_EQ(g->CellIndex, c.nextIndex) << c.index;
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.nextText)) << c.index;
        EXPECT_EQ(g->CellVar.toInt(), c.lastSelected) << c.index;
        // No case leads to 99, so the comparison fails if the call reports success without storing
        // an index. In the -2 case it has to give back -2.
        int index = 99;
        EXPECT_TRUE(grid->GetRadioIdx(1, 1, index));
        EXPECT_EQ(index, c.nextIndex);
    }
}

TEST(RadioGroups, AGroupWithoutOptionsIgnoresSpace)
{
    auto grid = MakeStringGrid(3, 3);
    // These are two ways to have no options: a group created without a list, and one added with a
    // null list. Both start at index 0, and a step must not move it or touch the text.
    grid->CreateRadio(1, 1, 0, 0);
    grid->AddRadio(1, 2, 0, 0, nullptr);
    for (int r : {1, 2}) {
        grid->SetCells(1, r, QStringLiteral("kept"));
        grid->SelectNextRadioOption(1, r, false);
        EXPECT_EQ(grid->Cells(1, r), QStringLiteral("kept"));
        EXPECT_EQ(grid->GetCellGraphic(1, r)->CellIndex, 0);
    }
    // On a cell without a group the call returns false and leaves the caller's variable alone.
    int index = 7;
    EXPECT_FALSE(grid->GetRadioIdx(2, 2, index));
    EXPECT_EQ(index, 7);
    // Setting the index to -1 removes the choice, and the text "kept" goes with it.
    EXPECT_TRUE(grid->SetRadioIdx(1, 1, -1));
    EXPECT_TRUE(grid->Cells(1, 1).isEmpty());
}

// Buttons in rows 0 (fixed) to 3 of column 1, rows 0 and 2 selected.
TEST(RadioButtons, AClickSelectsOneButtonOfTheColumnFixedRowsIncluded)
{
    auto grid = MakeStringGrid(3, 4);
    // Two buttons are selected at the start on purpose. The first click then shows whether the
    // other buttons are touched at all.
    for (int r = 0; r < 4; ++r)
        grid->AddRadioButton(1, r, r == 0 || r == 2);
    EXPECT_TRUE(grid->CheckRadioButtonCell(1, 2, false));
    EXPECT_TRUE(grid->IsRadioButtonChecked(1, 0)) << "a click on the selected button changes nothing";
    // Row 3 was not selected, so this click does clear the others, the one in the fixed row 0 as
    // well as the one in row 2.
    EXPECT_TRUE(grid->CheckRadioButtonCell(1, 3, false));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(grid->IsRadioButtonChecked(1, r), r == 3) << r;
    EXPECT_FALSE(grid->CheckRadioButtonCell(2, 1, false)) << "no radio button there";
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(1), 3);
    // An index of -1 deselects the column's buttons, and it is also what the getter reports when
    // none is selected.
    grid->SetRadioButtonColumnIndex(1, -1);
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(1), -1);
    grid->SetRadioButtonColumnIndex(1, 2);
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(1), 2);
    EXPECT_FALSE(grid->IsChecked(1, 2)) << "radio buttons are no check boxes";
}

}  // namespace

TEST(CheckBoxes, AClickAfterACheckBoxClickMovesTheCurrentCell)
{
    for (const bool editing : {false, true}) {
        // The targets differ from the clicked box at column 1, row 2 in both coordinates or in the
        // row alone, above and below it. Each runs in a new window, so no state carries over from
        // one to the next.
        for (const QPoint target : {QPoint(2, 3), QPoint(1, 3), QPoint(3, 1), QPoint(1, 1)}) {
            SCOPED_TRACE(testing::Message() << editing << " " << target.x() << "," << target.y());
            QWidget window;
            window.resize(400, 300);
            auto* grid = new TExStringGrid(&window);
            grid->setGeometry(0, 0, 400, 300);
            grid->SetColCount(4);
            grid->SetRowCount(5);
            if (editing)
                grid->SetOptions(grid->Options() | goEditing);
            grid->Loaded();
            grid->AddCheckBox(1, 2, false, false);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const auto centre = [&](int c, int r) {
                const TRect R = grid->CellRect(c, r);
                return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
            };
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(1, 2));
            // The first click toggles the box only when editing is on. The second click must move
            // the current cell in either case.
            EXPECT_EQ(grid->IsChecked(1, 2), editing);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(target.x(), target.y()));
            EXPECT_EQ(grid->Row(), target.y());
            EXPECT_EQ(grid->Col(), target.x());
        }
    }
}

namespace {

// The radio buttons of column 1, rows 1 to 6, in a shown grid; row 2 holds the
// selection and column 2 the texts a filter keeps ("keep") or hides ("drop").
struct RadioColumnInWindow {
    // The window has to be declared before the grid, because members are initialised in this order
    // and the grid takes the window as its parent. The window also deletes the grid.
    QWidget window;
    TExStringGrid* grid = new TExStringGrid(&window);

    RadioColumnInWindow()
    {
        window.resize(400, 300);
        grid->setGeometry(0, 0, 400, 300);
        grid->SetColCount(4);
        grid->SetRowCount(7);
        grid->SetOptions(grid->Options() | goEditing);
        grid->Loaded();
        for (int r = 1; r < 7; ++r) {
            grid->AddRadioButton(1, r, r == 2);
            grid->SetCells(2, r, r == 2 ? "drop" : "keep");
        }
        window.show();
        // A fatal assertion returns from the function it stands in, which a constructor does not
        // allow, so this check is non-fatal.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void Click(int displayRow)
    {
        // The row is a displayed position. Callers that think in real rows convert it with
        // RealToDisplayRow first.
        const TRect R = grid->CellRect(1, displayRow);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    }
    void Space(int displayRow)
    {
        // The key acts on the current cell, so the cell is made current and the grid focused
        // before it is sent.
        grid->MoveToCell(1, displayRow);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
    }
    // The rows whose button is selected, all rows shown.
    QList<int> Selected()
    {
        QList<int> rows;
        // The loop index equals the real row only while nothing is hidden, so callers bring the
        // hidden rows back before they ask.
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->IsRadioButtonChecked(1, r))
                rows << r;
        return rows;
    }
};

}  // namespace

// The buttons of a column are one group over all its rows: a button selected
// by a click or Space while the selected one lies in a hidden row (hidden by
// the user, a filter or a contracted node) is the column's only selection once
// the rows come back, also after a save and a load of the whole grid.
TEST(RadioButtons, OneSelectionPerColumnHoldsOverHiddenRows)
{
    const struct Hiding {
        const char* name;
        std::function<void(TExStringGrid&)> hide;
        std::function<void(TExStringGrid&)> show;
    } hidings[] = {
        {"hidden row", [](TExStringGrid& g) { g.HideRow(2); }, [](TExStringGrid& g) { g.UnHideRowsAll(); }},
        {"filter",
         [](TExStringGrid& g) {
             // Row 2 is the one data row whose text in column 2 is "drop", so this filter hides
             // exactly the row with the selected button.
             TFilterData* data = g.Filter()->Add();
             data->SetColumn(2);
             data->SetCondition("keep");
             g.SetFilterActive(true);
         },
         [](TExStringGrid& g) { g.SetFilterActive(false); }},
        {"contracted node",
         [](TExStringGrid& g) {
             // The node in row 1 spans rows 1 to 3, so contracting it hides row 2 together with
             // row 3.
             g.AddNode(1, 3);
             g.ContractNode(1);
         },
         [](TExStringGrid& g) { g.ExpandAll(); }},
    };
    const struct Act {
        const char* name;
        std::function<void(RadioColumnInWindow&, int)> select;
    } acts[] = {
        {"click", [](RadioColumnInWindow& t, int row) { t.Click(row); }},
        {"Space", [](RadioColumnInWindow& t, int row) { t.Space(row); }},
        {"click on the selected button", [](RadioColumnInWindow& t, int row) {
             // The second click lands on the button that the first one has just selected. It must
             // neither clear it nor bring back the old selection.
             t.Click(row);
             t.Click(row);
         }},
    };
    for (const Hiding& h : hidings) {
        for (const Act& a : acts) {
            SCOPED_TRACE(testing::Message() << h.name << ", " << a.name);
            RadioColumnInWindow t;
            h.hide(*t.grid);
            // The case means something only if the selected button really is hidden, so this is
            // checked before anything is clicked.
            ASSERT_TRUE(t.grid->IsHiddenRow(2));
            QStringList clicks;
            t.grid->OnRadioButtonClick = [&](TObject*, int c, int r) { clicks << QStringLiteral("%1,%2").arg(c).arg(r); };
            // Real row 5 is displayed at 4 when just row 2 is hidden, and at 3 when the contracted
            // node hides rows 2 and 3.
            const int shown = t.grid->RealToDisplayRow(5);
            a.select(t, shown);
            EXPECT_TRUE(t.grid->IsRadioButtonChecked(1, shown));
            EXPECT_FALSE(clicks.isEmpty());
            // The column index is a displayed row too, so it is compared with the converted
            // position and not with 5.
            EXPECT_EQ(t.grid->GetRadioButtonColumnIndex(1), shown);

            // A save writes the shown rows: saved while rows are hidden and
            // again when they are back, each file loads with one selection.
            QTemporaryDir dir;
            t.grid->SaveToBinFile(dir.filePath("hidden.bin"));
            h.show(*t.grid);
            // Selected() gives real rows only when nothing is hidden. A row left hidden would
            // shift its numbers and make the next comparison misleading.
            ASSERT_EQ(t.grid->NumHiddenRows(), 0);
            EXPECT_EQ(t.Selected(), QList<int>{5});
            t.grid->SaveToBinFile(dir.filePath("shown.bin"));
            // The file saved with hidden rows has closed the gap, so its selection loads at the
            // displayed position, 4 or 3. The file saved afterwards has all rows, and the
            // selection is back at 5.
            for (const auto& [file, row] : {std::pair{"hidden.bin", shown}, std::pair{"shown.bin", 5}}) {
                TExStringGrid loaded;
                loaded.LoadFromBinFile(dir.filePath(file));
                QList<int> selected;
                for (int r = 0; r < loaded.RowCount(); ++r)
                    if (loaded.IsRadioButtonChecked(1, r))
                        selected << r;
                EXPECT_EQ(selected, QList<int>{row}) << file;
            }
        }
    }
}

// Choosing a column's button from code clears the hidden rows' buttons too;
// the index asked back is that of a shown row.
TEST(RadioButtons, TheColumnIndexSetFromCodeClearsHiddenRowsToo)
{
    auto grid = MakeStringGrid(3, 6);
    for (int r = 1; r < 6; ++r)
        grid->AddRadioButton(1, r, r == 2);
    grid->HideRow(2);
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(1), -1) << "the selection lies in a hidden row";
    // The index is a displayed row. With row 2 hidden, position 3 is real row 4, which is why the
    // loop below expects row 4 once all rows are back.
    grid->SetRadioButtonColumnIndex(1, 3);
    grid->UnHideRowsAll();
    for (int r = 1; r < 6; ++r)
        EXPECT_EQ(grid->IsRadioButtonChecked(1, r), r == 4) << r;
    grid->HideRow(4);
    // The selected button now lies in the hidden row 4. Passing -1 has to clear it there too, or
    // it would reappear when the rows return.
    grid->SetRadioButtonColumnIndex(1, -1);
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(1), -1) << "no selection, hidden rows included";
}

// A block pasted with the grid's own cell format carries the buttons' states:
// a selected button pasted into the column is its one selection, also over a
// selection in a hidden row; an unselected one changes nothing else.
TEST(RadioButtons, APastedSelectedButtonIsTheColumnsOneSelection)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "old selection hidden" : "old selection shown");
        RadioColumnInWindow t;
        // Copy and paste run through the grid's own key handling, so the shortcuts are switched on
        // first, and then the cell format that carries the button along with the text.
        t.grid->Navigation()->SetAllowClipboardShortCuts(true);
        t.grid->Navigation()->SetAllowFmtClipboard(true);
        t.grid->SetOptions(t.grid->Options() | goRangeSelect);
        t.grid->setFocus();
        // The rectangle is left, top, right, bottom, so this is the single cell in column 1, row
        // 2. It is copied before the row is hidden.
        t.grid->SetSelection(TGridRect{1, 2, 1, 2});
        QTest::keyClick(t.grid, Qt::Key_C, Qt::ControlModifier);
        if (hidden)
            t.grid->HideRow(2);
        // The target is real row 5 in both rounds. It is displayed at 5 while all rows are shown
        // and at 4 once row 2 is hidden.
        t.grid->SetSelection(TGridRect{1, t.grid->RealToDisplayRow(5), 1, t.grid->RealToDisplayRow(5)});
        QTest::keyClick(t.grid, Qt::Key_V, Qt::ControlModifier);
        t.grid->UnHideRowsAll();
        EXPECT_EQ(t.Selected(), QList<int>{5});

        // Row 6 holds an unselected button. Pasting it over the equally unselected one in row 3
        // must leave row 5 as the column's selection.
        t.grid->SetSelection(TGridRect{1, 6, 1, 6});
        QTest::keyClick(t.grid, Qt::Key_C, Qt::ControlModifier);
        t.grid->SetSelection(TGridRect{1, 3, 1, 3});
        QTest::keyClick(t.grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(t.Selected(), QList<int>{5}) << "an unselected button pasted leaves the selection";
    }
}
