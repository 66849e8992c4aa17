// The walk of a find apart from the grid: which cells it covers, where it
// begins after a start cell, what the row and column restrictions do, and
// which columns the row-by-row walk leaves out.

#include "grid/services/find/ExGridFindScan.h"
#include "tests/grid/services/find/FindTestPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// 5 columns and 6 rows, one fixed column and row, the current cell (2, 3).
TFindGridShape smallGrid()
{
    // Data cells are columns 1 to 4 and rows 1 to 5, 20 in all. Selection is given as left, top,
    // right, bottom, so it covers columns 2 to 3 and rows 2 to 4; a TFindRange lists both columns
    // first and then both rows.
    TFindGridShape s;
    s.ColCount = 5;
    s.RowCount = 6;
    s.FixedCols = 1;
    s.FixedRows = 1;
    s.Selection = {2, 2, 3, 4};
    s.Col = 2;
    s.Row = 3;
    s.FindCol = 4;
    s.FindRow = 5;
    return s;
}

std::vector<TPoint> walk(const TFindScan& scan)
{
    std::vector<TPoint> cells;
    scan.Run([&cells](int c, int r) {
        cells.push_back({c, r});
        // Answering false means no hit, so Run goes on to the end of its range and the list holds
        // the whole walk.
        return false;
    });
    return cells;
}

TEST(FindScan, RangeFollowsTheOptions)
{
    TFindGridShape s = smallGrid();
    s.FixedRightCols = 1;
    s.FixedFooters = 1;
    s.NumHiddenColumns = 2;
    s.NumHiddenRows = 3;
    struct Case {
        const char* name;
        TFindParams params;
        TFindRange range;
    };
    // With one fixed column on the right and one footer, data cells end at column 3 and row 4.
    // Including hidden lines moves that end out by their number: 3 + 2 = 5 for columns, 4 + 3 = 7
    // for rows, and the selection's last row 4 also becomes 7.
    const Case cases[] = {
        {"data cells", {}, {1, 3, 1, 4}},
        {"fixed cells too", {fnIncludeFixed}, {0, 4, 0, 5}},
        {"the selection", {fnSelectedCells}, {2, 3, 2, 4}},
        {"hidden columns", {fnIncludeHiddenColumns}, {1, 5, 1, 4}},
        {"hidden rows", {fnIncludeHiddenRows}, {1, 3, 1, 7}},
        {"selection and hidden rows", {fnSelectedCells, fnIncludeHiddenRows}, {2, 3, 2, 7}},
        {"current row and column", {fnFindInCurrentRow, fnFindInCurrentCol}, {2, 2, 3, 3}},
        {"preset wins over current", {fnFindInCurrentRow, fnFindInPresetRow, fnFindInCurrentCol, fnFindInPresetCol},
         {4, 4, 5, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFindScan(s, c.params, {-1, -1}).Range(), c.range) << c.name;
}

TEST(FindScan, GridsWithoutSearchableCellsWalkNothing)
{
    struct Case {
        const char* name;
        int cols, rows, fixedCols, fixedRows, hiddenRows;
        bool searchable;
    };
    const Case cases[] = {
        {"only fixed columns", 1, 5, 1, 1, 0, false},
        {"only fixed rows", 5, 1, 1, 1, 0, false},
        {"only fixed rows, rows hidden", 5, 1, 1, 1, 2, true},
        {"data cells", 2, 2, 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        TFindGridShape s;
        s.ColCount = c.cols;
        s.RowCount = c.rows;
        s.FixedCols = c.fixedCols;
        s.FixedRows = c.fixedRows;
        s.NumHiddenRows = c.hiddenRows;
        const TFindScan scan(s, {}, {-1, -1});
        EXPECT_EQ(scan.Searchable(), c.searchable) << c.name;
        // The walk is checked only for grids that are not searchable: hidden rows make the third
        // grid searchable even though these options do not include them.
        if (!c.searchable) {
            EXPECT_TRUE(walk(scan).empty()) << c.name;
        }
    }
}

TEST(FindScan, APresetLineOutsideTheGridWalksNothing)
{
    TFindGridShape s = smallGrid();
    s.NumHiddenColumns = 1;
    s.NumHiddenRows = 1;
    struct Case {
        const char* name;
        TFindParams params;
        int findCol, findRow;
        bool searchable;
    };
    // Shown columns are 0 to 4 and shown rows 0 to 5. The one hidden line of each kind adds column
    // 5 and row 6, valid only when the matching option asks for it; row 7 is outside either way.
    const Case cases[] = {
        {"column past the last", {fnFindInPresetCol}, 5, 5, false},
        {"column before the first", {fnFindInPresetCol}, -1, 5, false},
        {"the hidden column, asked for", {fnFindInPresetCol, fnIncludeHiddenColumns}, 5, 5, true},
        {"row past the last", {fnFindInPresetRow}, 4, 6, false},
        {"the hidden row, asked for", {fnFindInPresetRow, fnIncludeHiddenRows}, 4, 6, true},
        {"row past the hidden rows", {fnFindInPresetRow, fnIncludeHiddenRows}, 4, 7, false},
    };
    for (const Case& c : cases) {
        s.FindCol = c.findCol;
        s.FindRow = c.findRow;
        // Built inside the loop, after FindCol and FindRow are set for the case.
        const TFindScan scan(s, c.params, {-1, -1});
        EXPECT_EQ(scan.Searchable(), c.searchable) << c.name;
        EXPECT_EQ(walk(scan).empty(), !c.searchable) << c.name;
    }
}

TEST(FindScan, StartStepsOnceAndNeverWraps)
{
    const TFindGridShape s = smallGrid(); // data cells 1..4 x 1..5
    struct Case {
        const char* name;
        TFindParams params;
        TPoint start;
        TPoint first;
        size_t count;
    };
    const TFindParams rows{fnDirectionLeftRight};
    const TFindParams rowsBack{fnDirectionLeftRight, fnBackward};
    const TFindParams colsBack{fnBackward};
    // The counts follow from the 4 by 5 data cells. From (2, 3) by columns, two cells remain below
    // and columns 3 and 4 add 10, giving 12. By rows backwards, (1, 3) and two full rows of four
    // give 9.
    const Case cases[] = {
        {"no start: first cell", {}, {-1, -1}, {1, 1}, 20},
        {"no start backwards: last cell", colsBack, {-1, -1}, {4, 5}, 20},
        {"columns: the cell below", {}, {2, 3}, {2, 4}, 12},
        {"columns: past the last row goes on in the next column", {}, {2, 5}, {2, 6}, 10},
        {"rows: the cell to the right", rows, {2, 3}, {3, 3}, 10},
        {"rows: past the last column goes on in the next row", rows, {4, 3}, {5, 3}, 8},
        {"rows backwards: the cell to the left", rowsBack, {2, 3}, {1, 3}, 9},
        {"columns backwards: the cell above", colsBack, {2, 3}, {2, 2}, 7},
        {"start on the last cell finds nothing", {}, {4, 5}, {4, 6}, 0},
        {"start on the last cell, rows", rows, {4, 5}, {5, 5}, 0},
        {"start beyond both ends: first cell", {}, {9, 9}, {1, 1}, 20},
        {"start before both ends backwards: last cell", colsBack, {-5, -5}, {4, 5}, 20},
    };
    for (const Case& c : cases) {
        const TFindScan scan(s, c.params, c.start);
        // First may lie one step outside the range, such as (2, 6) after (2, 5). The walk then
        // goes on in the next column or row, so the point must not be taken for a cell.
        EXPECT_EQ(scan.First(), c.first) << c.name;
        const std::vector<TPoint> cells = walk(scan);
        EXPECT_EQ(cells.size(), c.count) << c.name;
    }
}

TEST(FindScan, OrderOfTheWalk)
{
    TFindGridShape s;
    s.ColCount = 3;
    s.RowCount = 3;
    s.FixedCols = 1;
    s.FixedRows = 1;
    const std::vector<TPoint> columns = walk(TFindScan(s, {}, {-1, -1}));
    EXPECT_EQ(columns, (std::vector<TPoint>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    const std::vector<TPoint> rows = walk(TFindScan(s, {fnDirectionLeftRight}, {-1, -1}));
    EXPECT_EQ(rows, (std::vector<TPoint>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // Backwards is the exact reverse of the row order, last cell first.
    const std::vector<TPoint> back = walk(TFindScan(s, {fnDirectionLeftRight, fnBackward}, {-1, -1}));
    EXPECT_EQ(back, (std::vector<TPoint>{{2, 2}, {1, 2}, {2, 1}, {1, 1}}));
}

TEST(FindScan, RestrictedLineMovesOnFromAStartOnIt)
{
    const TFindGridShape s = smallGrid(); // Col 2, Row 3
    struct Case {
        const char* name;
        TFindParams params;
        TPoint start;
        std::vector<TPoint> cells;
    };
    // When the range is a single column, a step to the right from (2, 3) would leave it, so the
    // walk has to go to (2, 4) instead. A start in another column has not used up its row, so (3,
    // 3) begins at (2, 3). The single-row cases step along the row, and a single cell that is also
    // the start leaves nothing.
    const Case cases[] = {
        {"current column, rows: the next row of the column",
         {fnFindInCurrentCol, fnDirectionLeftRight},
         {2, 3},
         {{2, 4}, {2, 5}}},
        {"current column, rows backwards: the row above",
         {fnFindInCurrentCol, fnDirectionLeftRight, fnBackward},
         {2, 3},
         {{2, 2}, {2, 1}}},
        {"current column, rows: a start elsewhere keeps its row",
         {fnFindInCurrentCol, fnDirectionLeftRight},
         {3, 3},
         {{2, 3}, {2, 4}, {2, 5}}},
        {"current row, columns: the next column of the row", {fnFindInCurrentRow}, {2, 3}, {{3, 3}, {4, 3}}},
        {"current row, columns backwards", {fnFindInCurrentRow, fnBackward}, {2, 3}, {{1, 3}}},
        {"preset column from the first cell", {fnFindInPresetCol}, {-1, -1}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"one cell, rows: a start on it finds nothing more",
         {fnFindInCurrentCol, fnFindInCurrentRow, fnDirectionLeftRight},
         {2, 3},
         {}},
        {"one cell, columns: a start on it finds nothing more", {fnFindInCurrentCol, fnFindInCurrentRow}, {2, 3}, {}},
        {"one cell from no start", {fnFindInCurrentCol, fnFindInCurrentRow, fnDirectionLeftRight}, {-1, -1}, {{2, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(TFindScan(s, c.params, c.start)), c.cells) << c.name;
}

TEST(FindScan, RowOrderSkipsIgnoredColumnsColumnOrderDoesNot)
{
    TFindGridShape s;
    s.ColCount = 4;
    s.RowCount = 2;
    s.FixedCols = 1;
    s.FixedRows = 1;
    // There is one data row with columns 1 to 3. Both walks get the predicate, yet column 2 is
    // left out only in row order.
    const auto ignored = [](int c) { return c == 2; };
    EXPECT_EQ(walk(TFindScan(s, {fnDirectionLeftRight}, {-1, -1}, ignored)), (std::vector<TPoint>{{1, 1}, {3, 1}}));
    EXPECT_EQ(walk(TFindScan(s, {}, {-1, -1}, ignored)), (std::vector<TPoint>{{1, 1}, {2, 1}, {3, 1}}));
}

TEST(FindScan, RunStopsAtTheHit)
{
    const TFindGridShape s = smallGrid();
    int visited = 0;
    // Run returns the cell for which the callback first answers true.
    const TPoint hit = TFindScan(s, {}, {-1, -1}).Run([&visited](int c, int r) {
        ++visited;
        return c == 2 && r == 2;
    });
    EXPECT_EQ(hit, (TPoint{2, 2}));
    // Five cells of column 1, then (2, 1) and (2, 2): 7 calls, the hit included. A count of 20
    // would mean the walk ran on.
    EXPECT_EQ(visited, 7);
}

} // namespace
