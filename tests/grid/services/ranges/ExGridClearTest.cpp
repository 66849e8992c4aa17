/*
 * Checks what clearing, deleting and hiding leave behind in a string grid: texts, cell properties,
 * hidden-row records and the selection. Each test fills its own grid through fillCellNames with
 * texts of the form column:row, so a cell that was kept or shifted tells where it came from. What
 * an index means matters throughout: with SaveHiddenCells on, ClearRect reads its columns as
 * display indexes and passes over hidden ones; with it off they are real indexes.
 */
#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "tests/grid/services/ServicesTestGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using servicestest::fillCellNames;

} // namespace

TEST(ExGridClear, ClearTextOnlyKeepsTheCellProperties)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 4);
    grid.CellProperties(1, 1)->SetBrushColor(clRed);
    grid.SetClearTextOnly(true);
    grid.ClearRect(1, 1, 2, 2);
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Cells(3, 1), "3:1");
    ASSERT_TRUE(grid.HasCellProperties(1, 1));
    EXPECT_EQ(grid.CellProperties(1, 1)->BrushColor(), clRed);

    grid.SetClearTextOnly(false);
    grid.ClearRect(1, 1, 1, 1);
    EXPECT_FALSE(grid.HasCellProperties(1, 1));
}

TEST(ExGridClear, WithSaveHiddenCellsTheColumnsAreDisplayIndexes)
{
    TExStringGrid grid;
    fillCellNames(grid, 5, 3);
    grid.HideColumn(2);
    grid.SetSaveHiddenCells(true);
    std::vector<TRect> changed;
    grid.OnCellsChanged = [&changed](TObject*, const TRect& r) { changed.push_back(r); };
    // With real column 2 hidden, display columns 1 and 2 are real columns 1 and 3. The one event
    // reports real columns, so its rectangle runs from 1 to 3 across the hidden one.
    grid.ClearRect(1, 1, 2, 1);
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(grid.Cells(2, 1), "2:1") << "the hidden column keeps its text";
    EXPECT_EQ(grid.Cells(3, 1), "");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Left, 1);
    EXPECT_EQ(changed[0].Right, 3);

    grid.SetSaveHiddenCells(false);
    grid.ClearRect(2, 2, 2, 2);
    EXPECT_EQ(grid.Cells(2, 2), "") << "without it the column is real";
}

TEST(ExGridClear, ClearingEverythingReachesHiddenColumnsAndRows)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 5);
    grid.CellProperties(2, 1)->SetBrushColor(clRed);
    grid.CellProperties(3, 3)->SetBrushColor(clRed);
    grid.HideColumn(2);
    grid.HideRow(3);
    grid.SetSaveHiddenCells(true);
    // Unlike ClearRect, ClearAll empties hidden cells even with SaveHiddenCells on. Rows and
    // columns are shown again before the check so that the loops reach all 5 rows.
    grid.ClearAll();
    grid.UnHideRowsAll();
    grid.UnHideColumnsAll();
    EXPECT_EQ(grid.RowCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid.Cells(c, r), "") << c << "," << r;
    EXPECT_FALSE(grid.HasCellProperties(2, 1));
    EXPECT_FALSE(grid.HasCellProperties(3, 3));
}

TEST(ExGridClear, ClearRowsAndColsCoverEveryRealColumnAndEveryRow)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 4);
    grid.HideColumn(3);
    grid.ClearRows(1, 2);
    EXPECT_EQ(grid.Cells(3, 1), "");
    EXPECT_EQ(grid.Cells(3, 2), "");
    EXPECT_EQ(grid.Cells(3, 3), "3:3");
    // The second argument is a count, not a last index: one column from 0 goes, and column 1 keeps
    // its texts. By the same rule ClearRows(0, 0) below clears nothing.
    grid.ClearCols(0, 1);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(grid.Cells(0, r), "");
    grid.ClearRows(0, 0);
    EXPECT_EQ(grid.Cells(1, 0), "1:0");
}

TEST(ExGridClear, DeleteKeyEmptiesTheOnlyDataRowAndRemovesOthers)
{
    TExStringGrid grid;
    fillCellNames(grid, 3, 2);
    std::vector<int> deleted;
    grid.OnAutoDeleteRow = [&deleted](TObject*, int ARow) { deleted.push_back(ARow); };
    grid.CellProperties(1, 1)->SetBrushColor(clRed);
    // Row 1 is the only row under the header, so it is emptied in place and the row count stays 2.
    // The event still fires, as it does for a row really removed.
    grid.DeleteRowFromKey(1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_FALSE(grid.HasCellProperties(1, 1));
    EXPECT_EQ(deleted, std::vector<int>{1});

    fillCellNames(grid, 3, 4);
    grid.DeleteRowFromKey(2);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(0, 2), "0:3");
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));

    grid.InsertRowFromKey(1);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(0, 1), "");
    EXPECT_EQ(grid.Cells(0, 2), "0:1");
}

TEST(ExGridClear, RemovingARowLowersTheRecordsBehindIt)
{
    TExStringGrid grid;
    fillCellNames(grid, 2, 8);
    grid.HideRow(6);
    grid.RemoveRowsCore(2, 1);
    ASSERT_EQ(grid.NumHiddenRows(), 1);
    // The hidden row's record holds a real row index, so taking out row 2 must lower it from 6 to
    // 5. Otherwise the row would come back in the wrong place.
    EXPECT_EQ(grid.HiddenRowItem(0)->Idx(), 5);
    grid.UnHideRowsAll();
    EXPECT_EQ(grid.Cells(0, 5), "0:6");
}

TEST(ExGridClear, SelectionHidesOutsideTheGridAndComesBack)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 6);
    grid.SetSelection(TGridRect{1, 2, 2, 3});
    grid.HideSelection();
    EXPECT_TRUE(grid.SelectionHidden());
    EXPECT_FALSE(grid.IsSelected(1, 2));
    grid.UnHideSelection();
    EXPECT_TRUE(grid.IsSelected(2, 3));

    grid.HideSelection();
    // The saved selection starts at row 2, which no longer exists with two rows left; coming back,
    // its top is pulled to the last row, 1, while column 1 still fits.
    grid.SetRowCount(2);
    grid.UnHideSelection();
    EXPECT_EQ(grid.Selection().Top, 1);
    EXPECT_EQ(grid.Selection().Left, 1);
}

TEST(ExGridClear, ClearingTheShownColumnsKeepsTheFreeReachingHiddenOnes)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 4);
    grid.CellProperties(2, 1)->SetBrushColor(clRed);
    grid.HideColumn(2);
    grid.SetSaveHiddenCells(true);
    // This covers the whole display range, yet the properties in hidden column 2 survive, so
    // HasCellProps must not turn false merely because every shown cell was cleared.
    grid.ClearRect(0, 0, grid.ColCount() - 1, grid.RowCount() - 1);
    EXPECT_TRUE(grid.HasCellProperties(2, 1));
    EXPECT_TRUE(grid.HasCellProps()) << "a hidden column still holds properties";
    grid.RemoveRowsCore(1, 1);
    EXPECT_EQ(grid.GridObjects(2, 3), nullptr) << "freed, not moved past the last row";

    grid.SetSaveHiddenCells(false);
    grid.ClearRect(0, 0, grid.TotalColCount() - 1, grid.RowCount() - 1);
    EXPECT_FALSE(grid.HasCellProps());
}
