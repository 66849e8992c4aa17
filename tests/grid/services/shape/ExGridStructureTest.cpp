// Inserting, removing and swapping rows and columns on small grids.

#include "tests/grid/services/shape/ShapeTestGrid.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "platform/core/text/StringList.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

// Checks that a structural change carries along what belongs to a row or column: texts, sizes,
// hidden state, marks, cell properties and controls. A typical test fills a grid with texts that
// name their starting cell, makes one change, and compares which starting rows or cells are left
// and where. Hidden rows and columns make display and real positions differ, and the accessors do
// not agree on which they take: Cells wants a display row but a real column, ColWidths a display
// column, and AllCells and AllColWidths real positions. The first test works on the table of
// hidden columns alone, without a grid.
TEST(HiddenColumns, InsertAndRemoveMoveHiddenStateAndSavedWidths)
{
    THiddenColumns columns;
    columns.Hide(2, 40);
    columns.Hide(5, 50);
    // Two columns open at 1, so hidden columns 2 and 5 become 4 and 7 and take their saved widths
    // with them.
    columns.Insert(1, 2);
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_FALSE(columns.IsHidden(1));
    EXPECT_FALSE(columns.IsHidden(2));
    EXPECT_TRUE(columns.IsHidden(4));
    EXPECT_EQ(columns.Width(4), 40);
    EXPECT_TRUE(columns.IsHidden(7));
    EXPECT_EQ(columns.Width(7), 50);
    // The shown columns are now 0, 1, 2, 3, 5, 6, 8 and so on: display 3 is still real 3, while
    // display 4 skips the hidden 4.
    EXPECT_EQ(columns.DisplayToReal(3), 3);
    EXPECT_EQ(columns.DisplayToReal(4), 5);
    columns.Insert(20, 1);
    EXPECT_EQ(columns.Count(), 2) << "past the table nothing moves";

    // Columns 3 and 4 go. The hidden 4 is among them, and the hidden 7 moves up to 5.
    columns.Remove(3, 2);
    EXPECT_EQ(columns.Count(), 1) << "the removed hidden column leaves the count";
    EXPECT_TRUE(columns.IsHidden(5));
    EXPECT_EQ(columns.Width(5), 50);
    // The count runs far past the last hidden column; only column 5 is there to drop, after which
    // display and real positions agree again.
    columns.Remove(5, 99);
    EXPECT_EQ(columns.Count(), 0);
    EXPECT_EQ(columns.DisplayToReal(6), 6);
    columns.Remove(-1, 2);
    columns.Insert(-1, 2);
    EXPECT_EQ(columns.Count(), 0);
}

TEST(ExGridStructure, RemovingRowsMovesTheRowsBelowUpWithTheirHeightsMarksAndRecords)
{
    TExStringGrid grid;
    fill(grid, 3, 11);
    grid.HideRow(8);  // ten rows shown
    grid.ShowModified()->SetEnabled(true);
    grid.MouseActions()->SetDisjunctRowSelect(true);
    // Rows 2 and 4 will be removed together with their marks, while row 5 must bring its marks to
    // row 2. Of the disabled rows, 3 goes and 6 ends up at 3.
    for (int r : {2, 4, 5}) {
        grid.SetRowModified(r, true);
        grid.SetRowSelect(r, true);
    }
    grid.SetRowEnabled(3, false);
    grid.SetRowEnabled(6, false);
    grid.CellProperties(1, 3)->SetBrushColor(clRed);

    grid.RemoveRows(2, 3);
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 5, 6, 7, 9, 10}));
    // This is the height of starting row 5, which now stands at row 2.
    EXPECT_EQ(grid.RowHeights(2), 25);
    const std::tuple<int, bool, bool, bool> marks[] = {
        {1, false, false, true}, {2, true, true, true}, {3, false, false, false}, {4, false, false, true}};
    for (auto [row, modified, selected, enabled] : marks) {
        EXPECT_EQ(grid.RowModified(row), modified) << row;
        EXPECT_EQ(grid.RowSelect(row), selected) << row;
        EXPECT_EQ(grid.RowEnabled(row), enabled) << row;
    }
    EXPECT_EQ(grid.HiddenRowItem(0)->Idx(), 5) << "real 8 less the three rows above it";
    EXPECT_FALSE(grid.HasCellProperties(1, 3));
    grid.UnHideRowsAll();
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 5, 6, 7, 8, 9, 10}));
}

TEST(ExGridStructure, AHiddenRowBetweenRemovedRowsStaysHidden)
{
    TExStringGrid grid;
    fill(grid, 2, 10);
    grid.HideRow(3);
    grid.HideRow(8);
    grid.RemoveRows(2, 2);  // real rows 2 and 4
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 5, 6, 7, 9}));
    // Each hidden row moves up by the removed rows above it: real 3 has only row 2 above it and
    // becomes 2, real 8 has both and becomes 6.
    EXPECT_EQ(grid.HiddenRowItem(0)->Idx(), 2);
    EXPECT_EQ(grid.HiddenRowItem(1)->Idx(), 6);
    grid.UnHideRowsAll();
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 3, 5, 6, 7, 8, 9}));
}

TEST(ExGridStructure, RemovingRowsClipsTheCountAndIgnoresRowsPastTheEnd)
{
    // Eight rows are numbered 0 to 7. A count of 99 from row 7 takes just that row, index 8 lies
    // one past the end, and a negative index must remove nothing rather than be clipped to row 0.
    const struct {
        int index;
        int count;
        std::vector<int> left;
    } cases[] = {
        {7, 99, {0, 1, 2, 3, 4, 5, 6}},
        {8, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {8, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {-1, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, 1, {0, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        TExStringGrid grid;
        fill(grid, 2, 8);
        grid.RemoveRows(c.index, c.count);
        EXPECT_EQ(shownRows(grid), c.left) << c.index << "," << c.count;
    }
}

TEST(ExGridStructure, RemovedRowsTakeTheirControlsAlongAndTheControlsBelowMoveUp)
{
    TExStringGrid grid;
    fill(grid, 3, 10);
    QWidget inside;
    QWidget below;
    grid.SetCellControls(1, 3, &inside);
    grid.SetCellControls(2, 7, &below);
    // Rows 2 to 4 go, and the control at row 3 with them; the one at row 7 moves up three rows to
    // 4.
    grid.RemoveRows(2, 3);
    ASSERT_EQ(grid.ControlList()->Count(), 1);
    EXPECT_EQ(grid.ControlList()->Control(0)->Control, &below);
    EXPECT_EQ(grid.ControlList()->Control(0)->Y, 4);
    // The grid is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // asks whether the control would appear if the grid did.
    EXPECT_FALSE(inside.isVisibleTo(&grid));
    EXPECT_EQ(grid.CellControls(2, 4), &below);
    // The widget is a local declared after the grid and is destroyed before it, so its cell is
    // emptied first and the grid keeps no record of a destroyed widget.
    grid.SetCellControls(2, 4, nullptr);
}

TEST(ExGridStructure, ACurrentRowRemovedAtTheEndGoesToTheLastRowBeforeTheFooter)
{
    TExStringGrid grid;
    fill(grid, 3, 10);
    grid.SetFixedFooters(1);
    grid.SetRow(8);
    // Rows 7 and 8 go, including the current one. Eight rows are left with the footer at 7, so the
    // last row that can be current is 6.
    grid.RemoveRows(7, 2);
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.Cells(0, 7), cellText(0, 9)) << "the footer row moved up";

    grid.SetRow(3);
    grid.RemoveRows(5, 1);
    EXPECT_EQ(grid.Row(), 3) << "a row above the removed ones stays current";
}

TEST(ExGridStructure, InsertingRowsOpensEmptyRowsAtTheDefaultHeight)
{
    TExStringGrid grid;
    fill(grid, 3, 10);
    // A hidden column is not reached by walking the shown cells, so it shows whether the insertion
    // moves whole rows.
    grid.HideColumn(1);
    QWidget control;
    grid.SetCellControls(2, 6, &control);
    // Rows 3 and 4 open up. Starting row 3 moves to 5 with its height of 23, and the control moves
    // from row 6 to 8.
    grid.InsertRows(3, 2, true);
    EXPECT_EQ(grid.RowCount(), 12);
    for (int r : {3, 4}) {
        EXPECT_EQ(grid.RowHeights(r), grid.DefaultRowHeight()) << r;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.Cells(c, r), "") << c << "," << r;
    }
    EXPECT_EQ(grid.Cells(0, 5), cellText(0, 3));
    EXPECT_EQ(grid.Cells(1, 5), cellText(1, 3)) << "the hidden column moved with its row";
    EXPECT_EQ(grid.RowHeights(5), 23);
    EXPECT_EQ(grid.CellControls(2, 8), &control);
    EXPECT_EQ(grid.ControlList()->Control(0)->Y, 8);
    grid.SetCellControls(2, 8, nullptr);
}

TEST(ExGridStructure, InsertingRowsMovesTheDisjunctSelectionDown)
{
    // Both settings of RowSelectPersistent must give the same result, since the selection has to
    // follow its row either way.
    for (bool persistent : {false, true}) {
        TExStringGrid grid;
        fill(grid, 3, 10);
        grid.MouseActions()->SetDisjunctRowSelect(true);
        grid.MouseActions()->SetRowSelectPersistent(persistent);
        grid.SetRowSelect(4, true);
        grid.InsertRows(2, 2);
        EXPECT_FALSE(grid.RowSelect(4)) << persistent;
        EXPECT_TRUE(grid.RowSelect(6)) << persistent;
        EXPECT_EQ(grid.SelectedRows(), std::vector<int>{6}) << persistent;
        // Taking out two rows above the selected one undoes the shift, from 6 back to 4.
        grid.RemoveRows(1, 2);
        EXPECT_TRUE(grid.RowSelect(4)) << persistent;
        EXPECT_EQ(grid.SelectedRows(), std::vector<int>{4}) << persistent;
    }
}

// Rows opened above marked rows leave the marks on the rows they belong to,
// and come in unmarked themselves.
TEST(ExGridStructure, InsertingRowsMovesTheModifiedAndDisabledMarksDown)
{
    TExStringGrid grid;
    fill(grid, 3, 10);
    grid.ShowModified()->SetEnabled(true);
    grid.SetRowModified(2, true);
    grid.SetRowModified(5, true);
    grid.SetRowEnabled(3, false);
    grid.SetRowEnabled(9, false);
    // Rows 3 to 5 are new. Modified row 2 lies above them and stays, modified row 5 goes to 8, and
    // disabled rows 3 and 9 go to 6 and 12. The new rows 3 and 5 must not inherit the marks that
    // stood at those positions.
    grid.InsertRows(3, 3);
    EXPECT_EQ(grid.RowCount(), 13);
    const std::tuple<int, bool, bool> marks[] = {{2, true, true},   {3, false, true}, {4, false, true},
                                                 {5, false, true},  {6, false, false}, {8, true, true},
                                                 {11, false, true}, {12, false, false}};
    for (auto [row, modified, enabled] : marks) {
        EXPECT_EQ(grid.RowModified(row), modified) << row;
        EXPECT_EQ(grid.RowEnabled(row), enabled) << row;
    }
}

TEST(ExGridStructure, AddRowOpensTheRowAboveTheFixedFooterRow)
{
    TExStringGrid grid;
    fill(grid, 3, 6);
    // With this style the last of the six rows, row 5, serves as the footer, so the added row has
    // to take index 5 and not 6.
    grid.FloatingFooter()->SetFooterStyle(fsFixedLastRow);
    grid.FloatingFooter()->SetVisible(true);
    grid.AddRow();
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.Cells(0, 4), cellText(0, 4));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.Cells(c, 5), "") << c;

    TExStringGrid plain;
    fill(plain, 3, 6);
    plain.AddRow();
    EXPECT_EQ(plain.RowCount(), 7);
    EXPECT_EQ(plain.Cells(0, 5), cellText(0, 5));
    EXPECT_EQ(plain.Cells(0, 6), "");
    // A new column goes behind the last one, at index 3.
    plain.AddColumn();
    EXPECT_EQ(plain.ColCount(), 4);
    EXPECT_EQ(plain.Cells(3, 2), "");
}

// Fixed footer rows stay the last rows; a preview footer owns no row.
TEST(ExGridStructure, AddRowOpensTheRowAboveFixedFooterRowsOnly)
{
    TExStringGrid footers;
    fill(footers, 3, 6);
    footers.SetFixedFooters(2);
    // Rows 4 and 5 are the footers. The new row opens at 4 and pushes them to 5 and 6.
    footers.AddRow();
    EXPECT_EQ(footers.RowCount(), 7);
    EXPECT_EQ(footers.Cells(0, 3), cellText(0, 3));
    EXPECT_EQ(footers.Cells(0, 4), "");
    EXPECT_EQ(footers.Cells(0, 5), cellText(0, 4));
    EXPECT_EQ(footers.Cells(0, 6), cellText(0, 5));

    TExStringGrid preview;
    fill(preview, 3, 6);
    preview.FloatingFooter()->SetFooterStyle(fsColumnPreview);
    preview.FloatingFooter()->SetVisible(true);
    preview.AddRow();
    EXPECT_EQ(preview.RowCount(), 7);
    EXPECT_EQ(preview.Cells(0, 5), cellText(0, 5));
    EXPECT_EQ(preview.Cells(0, 6), "");
}

TEST(ExGridStructure, RemovingRowsExMovesTextsAndLeavesHeights)
{
    TExStringGrid grid;
    fill(grid, 2, 8);
    grid.HideRow(6);
    grid.RemoveRowsEx(2, 2);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 4, 5, 7}));
    // Row 2 now has the texts of starting row 4 but still its own height of 22; RemoveRows would
    // have moved the heights as well.
    EXPECT_EQ(grid.RowHeights(2), 22);
    // Hidden rows are renumbered here too: real 6 less the two rows removed above it.
    EXPECT_EQ(grid.HiddenRowItem(0)->Idx(), 4);
}

TEST(ExGridStructure, CheckedRowsGoFromTheBottomUpAndFixedRowsStay)
{
    TExStringGrid grid;
    fill(grid, 3, 7);
    // Row 0 is checked as well, but it is a fixed row and must survive. Rows 2, 5 and 6 are the
    // ones to go.
    for (int r = 0; r < 7; ++r)
        grid.AddCheckBox(1, r, r == 0 || r == 2 || r == 5 || r == 6, false);
    std::vector<int> removedFrom;
    // Records the top row of every reported change. The expected 6, 5, 2 shows that each row goes
    // on its own, even the adjacent 5 and 6, and from the bottom up, so a removal never shifts a
    // row that is still to be looked at.
    grid.OnCellsChanged = [&removedFrom](TObject*, const TRect& R) { removedFrom.push_back(R.Top); };
    grid.RemoveCheckedRows(1, true);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(removedFrom, (std::vector<int>{6, 5, 2}));

    TExStringGrid unchecked;
    fill(unchecked, 3, 5);
    // Only rows 1 and 2 get a box. Row 1 is unchecked and goes, while rows 3 and 4 must not count
    // as unchecked for want of a box.
    for (int r : {1, 2})
        unchecked.AddCheckBox(1, r, r == 2, false);
    unchecked.RemoveCheckedRows(1, false);
    EXPECT_EQ(shownRows(unchecked), (std::vector<int>{0, 2, 3, 4})) << "rows without a check box stay";
}

TEST(ExGridStructure, DuplicatesGoWithOrWithoutCase)
{
    const struct {
        bool doCase;
        QStringList left;
    } cases[] = {{false, {"head", "a", "b"}}, {true, {"head", "a", "A", "b"}}};
    for (const auto& c : cases) {
        TExStringGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(5);
        // The first of equal texts stays, and the copies need not be neighbours: the last "a" goes
        // although "b" stands between. "A" goes only when case is ignored.
        const QStringList texts{"head", "a", "A", "b", "a"};
        for (int r = 0; r < 5; ++r)
            grid.SetCells(0, r, texts[r]);
        grid.RemoveDuplicates(0, c.doCase);
        EXPECT_EQ(shownTexts(grid), c.left) << c.doCase;
    }
}

// An accented letter typed as one character or as the letter and its
// combining accent is one text: the later form goes as a duplicate, with or
// without the case, and the row that stays keeps its own form.
TEST(ExGridStructure, DuplicatesInEitherFormOfAnAccentedLetter)
{
    // Four characters here, while the combining form has five, an e followed by the accent U+0301.
    // Comparing them character by character would find two different texts.
    const QString composed = QString::fromUtf8("caf\u00E9");
    const QString combining = QString::fromUtf8("cafe\u0301");
    const QString upper = QString::fromUtf8("CAF\u00C9");
    const QString upperCombining = QString::fromUtf8("CAFE\u0301");
    // The plain "cafe" stays wherever it occurs, since a missing accent makes another text. In the
    // first case all four accented texts are one, in the second the capitals form a pair of their
    // own, and the third swaps the forms to show that the earlier one is kept, whichever it is.
    const struct {
        bool doCase;
        QStringList texts;
        QStringList left;
    } cases[] = {
        {false, {"head", combining, "cafe", composed, upper, upperCombining}, {"head", combining, "cafe"}},
        {true, {"head", combining, "cafe", composed, upper, upperCombining}, {"head", combining, "cafe", upper}},
        {true, {"head", composed, upperCombining, combining, upper}, {"head", composed, upperCombining}},
    };
    for (const auto& c : cases) {
        TExStringGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(int(c.texts.size()));
        for (int r = 0; r < c.texts.size(); ++r)
            grid.SetCells(0, r, c.texts[r]);
        grid.RemoveDuplicates(0, c.doCase);
        EXPECT_EQ(shownTexts(grid), c.left) << c.doCase << " " << c.texts.join(',').toStdString();
    }
}

TEST(ExGridStructure, SelectedAndUnselectedRowsGo)
{
    TExStringGrid range;
    fill(range, 3, 8);
    // Columns 1 to 2 and rows 2 to 4. A row counts as selected when the range touches it, so the
    // rows go whole although column 0 lies outside the range.
    range.SetSelection(TGridRect{1, 2, 2, 4});
    range.RemoveSelectedRows();
    EXPECT_EQ(shownRows(range), (std::vector<int>{0, 1, 5, 6, 7}));

    TExStringGrid disjunct;
    fill(disjunct, 3, 8);
    disjunct.MouseActions()->SetDisjunctRowSelect(true);
    for (int r : {2, 5, 6})
        disjunct.SetRowSelect(r, true);
    // Rows 1, 3, 4 and 7 go; row 0 is not selected either but stays as a fixed row. The selection
    // must be empty afterwards, or old marks would add to those set next.
    disjunct.RemoveUnSelectedRows();
    EXPECT_EQ(shownRows(disjunct), (std::vector<int>{0, 2, 5, 6}));
    EXPECT_EQ(disjunct.RowSelectCount(), 0);
    // These are positions in the shortened grid: rows 1 and 3 now hold starting rows 2 and 6,
    // which leaves 0 and 5.
    for (int r : {1, 3})
        disjunct.SetRowSelect(r, true);
    disjunct.RemoveSelectedRows();
    EXPECT_EQ(shownRows(disjunct), (std::vector<int>{0, 5}));
}

TEST(ExGridStructure, RemovingColumnsClipsAtTheLastRealColumn)
{
    TExStringGrid grid;
    fill(grid, 5, 3);
    grid.CellProperties(3, 1)->SetBrushColor(clRed);
    // Only columns 1 to 4 exist to be removed. Reading the missing column 1 afterwards must give
    // an empty text.
    grid.RemoveCols(1, 99);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.Cells(0, 1), cellText(0, 1));
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_FALSE(grid.HasCellProperties(3, 1));
}

TEST(ExGridStructure, RemovingColumnsOverAHiddenOneKeepsTheHiddenCount)
{
    TExStringGrid grid;
    fill(grid, 5, 3);
    grid.SetColWidths(4, 77);
    grid.HideColumn(3);
    // RemoveCols counts real columns, unlike RemoveRows, which counts shown rows. Real 2 and the
    // hidden 3 go, so column 4 lands at 2 with its width of 77.
    grid.RemoveCols(2, 2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.NumHiddenColumns(), 0);
    EXPECT_EQ(grid.Cells(2, 1), cellText(4, 1));
    EXPECT_EQ(grid.ColWidths(2), 77);

    TExStringGrid after;
    fill(after, 5, 3);
    after.SetColWidths(3, 55);
    after.HideColumn(3);
    after.HideRow(1);
    after.RemoveCols(1, 1);
    EXPECT_TRUE(after.IsHiddenColumn(2)) << "the hidden column moved with its cells";
    EXPECT_FALSE(after.IsHiddenColumn(3));
    EXPECT_EQ(after.NumHiddenColumns(), 1);
    // ColCount counts shown columns only: five, less the removed one and the hidden one.
    EXPECT_EQ(after.ColCount(), 3);
    EXPECT_EQ(after.AllColWidths(2), 55);
    EXPECT_EQ(after.AllCells(2, 1), cellText(3, 1)) << "hidden rows lose the column too";
    after.UnHideColumn(2);
    EXPECT_EQ(after.Cells(2, 1), cellText(3, 2)) << "display row 1 is real row 2";
    EXPECT_EQ(after.ColWidths(2), 55);
}

TEST(ExGridStructure, InsertingColumnsMovesHiddenColumnsWidthsAndRecords)
{
    TExStringGrid grid;
    fill(grid, 4, 4);
    grid.SetColWidths(2, 44);
    grid.SetColWidths(3, 33);
    grid.HideColumn(2);
    grid.HideRow(2);
    // Hidden column 2 becomes real 4. The grid then has six real columns, five of them shown.
    grid.InsertCols(1, 2);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.NumHiddenColumns(), 1);
    EXPECT_TRUE(grid.IsHiddenColumn(4));
    EXPECT_EQ(grid.AllColWidths(4), 44);
    EXPECT_EQ(grid.ColWidths(1), grid.DefaultColWidth());
    // Display 4 is real 5, the former column 3, because the hidden real 4 is skipped.
    EXPECT_EQ(grid.ColWidths(4), 33);
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Cells(3, 1), cellText(1, 1));
    // Here 4 is the real column, so this reads the hidden one.
    EXPECT_EQ(grid.Cells(4, 1), cellText(2, 1));
    EXPECT_EQ(grid.AllCells(5, 2), cellText(3, 2));
    EXPECT_EQ(grid.AllCells(1, 2), "");
    grid.UnHideRowsAll();
    EXPECT_EQ(grid.Cells(3, 2), cellText(1, 2));
}

TEST(ExGridStructure, SwappingRowsCarriesHiddenColumnsAndFreesNothing)
{
    // Run under the sanitizer build, a freed or doubly owned object shows.
    auto grid = std::make_unique<TExStringGrid>();
    fill(*grid, 4, 6);
    grid->HideColumn(3);
    grid->CellProperties(3, 1)->SetBrushColor(clRed);
    grid->CellProperties(3, 4)->SetBrushColor(clBlue);
    grid->SetRowHeights(1, 40);
    // Column 3 is hidden, yet its texts and cell properties must change places with the rest of
    // the row.
    grid->SwapRows(1, 4);
    EXPECT_EQ(grid->Cells(3, 1), cellText(3, 4));
    EXPECT_EQ(grid->Cells(3, 4), cellText(3, 1));
    EXPECT_EQ(grid->CellProperties(3, 4)->BrushColor(), clRed);
    EXPECT_EQ(grid->CellProperties(3, 1)->BrushColor(), clBlue);
    EXPECT_EQ(grid->RowHeights(4), 40);
    EXPECT_EQ(grid->RowHeights(1), 24);
    // Both property records have changed cells by now, and destroying the grid must free each of
    // them once.
    grid.reset();
}

TEST(ExGridStructure, SwappingColumnsMovesTheSortedColumnAndTheWidths)
{
    TExStringGrid grid;
    fill(grid, 4, 3);
    grid.SetColWidths(1, 11);
    grid.SetColWidths(3, 33);
    // The sort setting names a column by number, so it has to follow that column to 3, or it would
    // point at other data after the swap.
    grid.SortSettings()->SetColumn(1);
    grid.SwapColumns(1, 3);
    EXPECT_EQ(grid.SortSettings()->Column(), 3);
    EXPECT_EQ(grid.Cells(1, 2), cellText(3, 2));
    EXPECT_EQ(grid.Cells(3, 2), cellText(1, 2));
    EXPECT_EQ(grid.ColWidths(1), 33);
    EXPECT_EQ(grid.ColWidths(3), 11);
    grid.SwapColumns(3, 1);
    EXPECT_EQ(grid.SortSettings()->Column(), 1);
}

TEST(ExGridStructure, SelectedOrUnselectedColumnsGo)
{
    TExStringGrid range;
    fill(range, 6, 3);
    // Columns 2 to 3 in row 1. Columns 1, 4 and 5 go, and column 0 stays although it is not
    // selected.
    range.SetSelection(TGridRect{2, 1, 3, 1});
    range.RemoveUnSelectedCols();
    EXPECT_EQ(range.ColCount(), 3);
    EXPECT_EQ(range.Cells(1, 1), cellText(2, 1));
    EXPECT_EQ(range.Cells(2, 1), cellText(3, 1));

    TExStringGrid disjunct;
    fill(disjunct, 6, 3);
    disjunct.MouseActions()->SetDisjunctColSelect(true);
    disjunct.SetColSelect(2, true);
    disjunct.SetColSelect(4, true);
    // Columns 2 and 4 go, leaving starting columns 0, 1, 3 and 5, and no column stays selected.
    disjunct.RemoveSelectedCols();
    EXPECT_EQ(disjunct.ColCount(), 4);
    EXPECT_EQ(disjunct.Cells(2, 1), cellText(3, 1));
    EXPECT_EQ(disjunct.Cells(3, 1), cellText(5, 1));
    EXPECT_EQ(disjunct.ColSelectCount(), 0);
}

TEST(ExGridStructure, TheColumnGridKeepsItsDefinitionsInStep)
{
    TExColumnGrid grid;
    grid.SetColCount(4);
    // The headers mark the definitions, so their order shows whether each one moved with its
    // column.
    for (int c = 0; c < 4; ++c)
        grid.Columns()->Items(c)->SetHeader(QStringLiteral("h%1").arg(c));
    grid.InsertCols(1, 2);
    ASSERT_EQ(grid.Columns()->Count(), 6);
    const QStringList inserted{"h0", "", "", "h1", "h2", "h3"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid.Columns()->Items(c)->Header(), inserted[c]) << c;
    // Takes h0 and one of the two blank definitions; the other blank one becomes the first.
    grid.RemoveCols(0, 2);
    ASSERT_EQ(grid.Columns()->Count(), 4);
    const QStringList removed{"", "h1", "h2", "h3"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.Columns()->Items(c)->Header(), removed[c]) << c;
    grid.HideColumn(3);
    // The count is clipped to real columns 2 and 3. The hidden 3 must leave the hidden count too,
    // otherwise ColCount would come out one short of the two definitions left.
    grid.RemoveCols(2, 5);
    EXPECT_EQ(grid.Columns()->Count(), 2);
    EXPECT_EQ(grid.ColCount(), 2);
}
