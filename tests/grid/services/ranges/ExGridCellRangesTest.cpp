/*
 * Exercises the grid operations that work on blocks of cells: clearing, trimming, colouring,
 * merging, splitting and finding a text. The clearing tests fill a grid with texts that name their
 * own cell, run the operation and compare a picture of which cells lost their text. The merging
 * tests lay out runs of equal texts and ask for the resulting spans. Hidden rows and columns come
 * up throughout, because some calls count the cells as displayed and others by their real index;
 * the clearing tests therefore unhide everything before they look at the result.
 */
#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "tests/grid/services/ServicesTestGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using servicestest::fillCellNames;

// Has to match the text fillCellNames writes, since emptied takes any difference for a lost text.
QString original(int c, int r) { return QStringLiteral("%1:%2").arg(c).arg(r); }

// Which cells of a filled grid lost their text, as rows of '.' (kept) and
// 'x' (emptied).
std::vector<std::string> emptied(TExStringGrid& grid, int cols, int rows)
{
    // Positions are read as the grid currently numbers them, so a test that hid rows or columns
    // must unhide them first or the picture shifts.
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c)
            line += grid.Cells(c, r) == original(c, r) ? '.' : 'x';
        out.push_back(line);
    }
    return out;
}

// A column of texts from row 0 down.
void setColumnTexts(TExStringGrid& grid, int c, const std::vector<QString>& texts)
{
    // Resizes the whole grid, not just this column: columns filled one after another need lists of
    // equal length, and the column itself must exist already.
    grid.SetRowCount(int(texts.size()));
    for (int r = 0; r < int(texts.size()); ++r)
        grid.SetCells(c, r, texts[size_t(r)]);
}

} // namespace

// ---- clearing -------------------------------------------------------------------------------

class ExGridNormalClear : public testing::Test {
protected:
    // Leaves columns 1 to 4 of rows 1 to 4 as normal cells, framed by a header row, a footer row
    // and a fixed column on each side.
    void SetUp() override
    {
        fillCellNames(grid, 6, 6);
        grid.SetFixedRows(1);
        grid.SetFixedCols(1);
        grid.SetFixedRightCols(1);
        grid.SetFixedFooters(1);
    }
    TExStringGrid grid;
};

TEST_F(ExGridNormalClear, NormalCellsKeepTheFixedCellsAndTheFooters)
{
    grid.HideColumn(2);
    grid.ClearNormalCells();
    // With column 2 still hidden, the columns right of it would be read one place off.
    grid.UnHideColumnsAll();
    EXPECT_EQ(emptied(grid, 6, 6), (std::vector<std::string>{"......", ".xxxx.", ".xxxx.", ".xxxx.", ".xxxx.",
                                                             "......"}))
        << "the hidden column is a normal column too";
}

TEST_F(ExGridNormalClear, NormalRowsAndColumnsStopAtTheFixedCells)
{
    // Rows 2 and 3 lose columns 1 to 4, and columns 2 and 3 lose rows 1 to 4, so the frame
    // survives in both directions. A count of zero or below clears nothing.
    const struct {
        bool rows;
        int index, count;
        std::vector<std::string> expected;
    } cases[] = {
        {true, 2, 2, {"......", "......", ".xxxx.", ".xxxx.", "......", "......"}},
        {true, 2, 0, {"......", "......", "......", "......", "......", "......"}},
        {false, 2, 2, {"......", "..xx..", "..xx..", "..xx..", "..xx..", "......"}},
        {false, 2, -1, {"......", "......", "......", "......", "......", "......"}},
    };
    for (const auto& k : cases) {
        // Filled again for each case, so that a picture shows the work of one call only.
        fillCellNames(grid, 6, 6);
        if (k.rows)
            grid.ClearNormalRows(k.index, k.count);
        else
            grid.ClearNormalCols(k.index, k.count);
        EXPECT_EQ(emptied(grid, 6, 6), k.expected) << (k.rows ? "rows " : "columns ") << k.index << "+" << k.count;
    }
}

TEST_F(ExGridNormalClear, AColumnHiddenRightOfTheFixedRightColumnLeavesThatColumnAlone)
{
    // Real column 4 becomes the fixed right column when column 5 is hidden.
    for (const bool wholeGrid : {false, true}) {
        fillCellNames(grid, 6, 6);
        // Five columns stay on display, 0 to 4, and the last of them counts as the fixed right
        // one. Only columns 1 to 3 are then normal, and the hidden column 5 keeps its text too,
        // unlike a hidden column between normal ones.
        grid.HideColumn(5);
        if (wholeGrid)
            grid.ClearNormalCells();
        else
            grid.ClearNormalRows(1, 4);
        grid.UnHideColumnsAll();
        EXPECT_EQ(emptied(grid, 6, 6), (std::vector<std::string>{"......", ".xxx..", ".xxx..", ".xxx..", ".xxx..",
                                                                 "......"}))
            << (wholeGrid ? "normal cells" : "normal rows");
    }
}

TEST(ExGridClearNodes, NormalCellsDropTheNodesOnlyWithoutAFixedColumn)
{
    TExStringGrid grid;
    fillCellNames(grid, 3, 8);
    grid.SetFixedCols(0);
    grid.AddNode(2, 3);
    grid.ClearNormalCells();
    EXPECT_FALSE(grid.IsNode(2));
    EXPECT_FALSE(grid.HasNodeRows());

    // Starts over with the texts and a new node, this time with a fixed column for its glyph.
    fillCellNames(grid, 3, 8);
    grid.SetFixedCols(1);
    grid.AddNode(2, 3);
    grid.ClearNormalCells();
    EXPECT_TRUE(grid.IsNode(2)) << "the node glyph stands in the fixed column, which stays";
}

TEST(ExGridClearNodes, ClearRemovesTheNodesAndTheTypedSearch)
{
    TExStringGrid grid;
    fillCellNames(grid, 3, 8);
    grid.AddNode(2, 3);
    // Both nodes are added before the first is contracted, because contracting takes rows off the
    // display and moves the ones below.
    grid.AddNode(5, 2);
    grid.SetNodeState(2, true);
    grid.SetSearchInc(QStringLiteral("ab"));
    grid.Clear();
    EXPECT_FALSE(grid.HasNodeRows());
    EXPECT_EQ(grid.RowCount(), 8) << "the contracted node's rows are back";
    EXPECT_EQ(grid.SearchInc(), QString());
    // The rows brought back by the clearing must be empty as well, so the loop runs over the full
    // eight.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(grid.Cells(1, r), QString()) << r;
        EXPECT_FALSE(grid.IsNode(r)) << r;
    }
}

TEST(ExGridClearSelection, ClearsTheDisjunctRowsTheDisjunctColumnsOrTheRectangle)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 5);
    // Hidden to show that a selected row is cleared over its real width, not just the columns on
    // display.
    grid.HideColumn(3);
    grid.MouseActions()->SetDisjunctRowSelect(true);
    grid.SetRowSelect(1, true);
    grid.SetRowSelect(3, true);
    grid.ClearSelection();
    grid.UnHideColumnsAll();
    EXPECT_EQ(emptied(grid, 4, 5), (std::vector<std::string>{"....", "xxxx", "....", "xxxx", "...."}))
        << "whole rows, the hidden column included";

    fillCellNames(grid, 4, 5);
    // The row selection is dropped and its mode switched off before the column mode goes on, so
    // that the second clearing is led by columns alone.
    grid.ClearRowSelect();
    grid.MouseActions()->SetDisjunctRowSelect(false);
    grid.MouseActions()->SetDisjunctColSelect(true);
    grid.SetColSelect(2, true);
    grid.ClearSelection();
    EXPECT_EQ(emptied(grid, 4, 5), (std::vector<std::string>{"....", "..x.", "..x.", "..x.", "..x."}))
        << "the title row is no record: it keeps its text";

    fillCellNames(grid, 4, 5);
    grid.MouseActions()->SetDisjunctColSelect(false);
    // With both disjunct modes off the plain selection decides: left 1, top 2, right 2, bottom 3.
    grid.SetSelection(TGridRect{1, 2, 2, 3});
    grid.ClearSelection();
    EXPECT_EQ(emptied(grid, 4, 5), (std::vector<std::string>{"....", "....", ".xx.", ".xx.", "...."}));
}

TEST(ExGridClearSelection, PersistentRowsAreReadAtTheirRealIndex)
{
    TExStringGrid grid;
    fillCellNames(grid, 2, 6);
    grid.MouseActions()->SetDisjunctRowSelect(true);
    grid.MouseActions()->SetRowSelectPersistent(true);
    grid.HideRow(2); // real row 4 is shown at 3
    grid.ClearRowSelect();
    // In persistent mode the 4 names the real row. Taken as a displayed row it would mean real row
    // 5, and the picture would show the x one line lower.
    grid.SetRowSelect(4, true);
    grid.ClearSelection();
    grid.UnHideRowsAll();
    EXPECT_EQ(emptied(grid, 2, 6), (std::vector<std::string>{"..", "..", "..", "..", "xx", ".."}));
}

// ---- trimming and colouring -------------------------------------------------------------------

TEST(ExGridTrim, BlanksAndControlCharactersGoAtBothEnds)
{
    // Blanks inside a text stay as they are, and a text made only of blanks becomes empty.
    const struct {
        QString text, trimmed;
    } cases[] = {
        {QStringLiteral("  x\t"), QStringLiteral("x")},
        {QStringLiteral("\r\nred apple \n"), QStringLiteral("red apple")},
        {QStringLiteral("a  b"), QStringLiteral("a  b")},
        {QStringLiteral(" \t "), QString()},
    };
    TExStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(int(std::size(cases)));
    for (int r = 0; r < int(std::size(cases)); ++r)
        grid.SetCells(1, r, cases[r].text);
    grid.TrimAll();
    for (int r = 0; r < int(std::size(cases)); ++r)
        EXPECT_EQ(grid.Cells(1, r), cases[r].trimmed) << r;
}

TEST(ExGridTrim, ColumnRowAndMappedRectangles)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetCells(c, r, QStringLiteral(" %1 ").arg(c));
    grid.TrimColumn(1);
    grid.TrimRow(2);
    // A column is trimmed from row 0, so the header is included.
    EXPECT_EQ(grid.Cells(1, 0), "1");
    EXPECT_EQ(grid.Cells(3, 2), "3");
    // Lies in neither the trimmed column nor the trimmed row.
    EXPECT_EQ(grid.Cells(2, 0), " 2 ");

    grid.HideColumn(2);
    // With this on, Cells is asked by real column while column 2 is still hidden, whereas TrimRect
    // goes on counting displayed columns.
    grid.SetSaveHiddenCells(true);
    grid.TrimRect(2, 0, 2, 0); // display column 2 is real column 3
    EXPECT_EQ(grid.Cells(3, 0), "3");
    EXPECT_EQ(grid.Cells(2, 0), " 2 ");
}

TEST(ExGridColorRect, ColoursEveryCellOfTheRectangleOnly)
{
    TExStringGrid grid;
    fillCellNames(grid, 4, 4);
    grid.ColorRect(1, 1, 2, 3, clRed);
    // Goes over the whole grid, so colour spilling out of the rectangle fails as well. The test on
    // r needs no upper limit because row 3 is the last.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid.Colors(c, r) == clRed, c >= 1 && c <= 2 && r >= 1) << c << "," << r;
    // Left 3 lies beyond right 2; the corners are not swapped to make a rectangle of them.
    grid.ColorRect(3, 0, 2, 0, clBlue);
    EXPECT_FALSE(grid.HasCellProperties(3, 0)) << "an empty rectangle colours nothing";
}

// ---- merging ------------------------------------------------------------------------------------

TEST(ExGridMerge, ColumnRunsOfEqualTextsBecomeRanges)
{
    TExStringGrid grid;
    grid.SetColCount(2);
    setColumnTexts(grid, 1, {"h", "x", "x", "z", "y", "y", "y"});
    grid.SetFixedRows(1);
    // With true the column merges on its own texts, without regard to the merges of other columns.
    grid.MergeColumnCells(1, true);
    // A span counts the cells added to the base cell, so 0 across and 1 down covers rows 1 and 2.
    EXPECT_EQ(grid.CellSpan(1, 1), (TPoint{0, 1}));
    EXPECT_TRUE(grid.IsMergedNonBaseCell(1, 2));
    EXPECT_FALSE(grid.IsMergedCell(1, 3)) << "z stays alone";
    EXPECT_EQ(grid.CellSpan(1, 4), (TPoint{0, 2})) << "the run still open at the end";
    // Any cell of a range leads back to its top cell, here from row 6 to row 4.
    EXPECT_EQ(grid.BaseCell(1, 6), (TPoint{1, 4}));
    EXPECT_FALSE(grid.IsMergedCell(1, 0)) << "the fixed row is not compared";
}

TEST(ExGridMerge, WithoutMainMergeRowsMustBeMergedAlikeElsewhere)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    setColumnTexts(grid, 2, {"h", "a", "a", "a", "a"});
    grid.SetFixedRows(1);
    // With false a run also needs its rows merged together in another column, and there is no such
    // merge yet.
    grid.MergeColumnCells(2, false);
    for (int r = 0; r < 5; ++r)
        EXPECT_FALSE(grid.IsMergedCell(2, r)) << "equal texts alone do not suffice: " << r;

    // MergeCells takes column, row, width and height, so its 2 is a number of rows, where CellSpan
    // would report 1.
    grid.MergeCells(1, 1, 1, 2); // rows 1-2 merged in the main column
    grid.MergeColumnCells(2, false);
    EXPECT_EQ(grid.CellSpan(2, 1), (TPoint{0, 1}));
    EXPECT_FALSE(grid.IsMergedCell(2, 3)) << "rows 3-4 are merged nowhere else";
}

TEST(ExGridMerge, RowRunsStopBeforeTheFixedRightColumns)
{
    TExStringGrid grid;
    grid.SetColCount(7);
    grid.SetRowCount(2);
    // The run of c goes on into column 6, the fixed right one, so a merge that missed the border
    // would span three cells.
    const char* texts[] = {"f", "a", "a", "b", "c", "c", "c"};
    for (int c = 0; c < 7; ++c)
        grid.SetCells(c, 1, QString::fromLatin1(texts[c]));
    grid.SetFixedCols(1);
    grid.SetFixedRightCols(1);
    grid.MergeRowCells(1, true);
    EXPECT_EQ(grid.CellSpan(1, 1), (TPoint{1, 0}));
    EXPECT_FALSE(grid.IsMergedCell(3, 1));
    EXPECT_EQ(grid.CellSpan(4, 1), (TPoint{1, 0})) << "the fixed right column stays out of the run";
    EXPECT_FALSE(grid.IsMergedCell(6, 1));
}

TEST(ExGridMerge, SplittingUndoesTheMerges)
{
    TExStringGrid grid;
    fillCellNames(grid, 6, 8);
    grid.MergeCells(1, 0, 1, 3);
    grid.MergeCells(1, 4, 2, 2);
    grid.MergeCells(3, 1, 2, 1);
    // Splits each range that touches column 1: rows 0 to 2 of that column, and the block over
    // columns 1 and 2. The range in columns 3 and 4 does not touch it.
    grid.SplitColumnCells(1);
    EXPECT_FALSE(grid.IsMergedCell(1, 1));
    EXPECT_FALSE(grid.IsMergedCell(2, 5)) << "a range across columns is split whole";
    EXPECT_TRUE(grid.IsMergedCell(3, 1));

    grid.MergeCells(0, 3, 2, 1);
    // Undoes the range left in row 1; the one just made in row 3 must survive.
    grid.SplitRowCells(1);
    EXPECT_FALSE(grid.IsMergedCell(4, 1));
    EXPECT_TRUE(grid.IsMergedCell(0, 3));

    grid.MergeCells(2, 6, 3, 2);
    // Meets the leftover range of row 3 together with the new block over columns 2 to 4 and rows 6
    // to 7.
    grid.SplitAllCells();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_FALSE(grid.IsMergedCell(c, r)) << c << "," << r;
}

TEST(ExGridMerge, MergedColumnsMergesAndSplitsByItself)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    setColumnTexts(grid, 1, {"h", "x", "x", "z", "y", "y"});
    setColumnTexts(grid, 2, {"h", "a", "a", "a", "b", "b"});
    grid.SetFixedRows(1);
    grid.MergeCells(0, 1, 1, 3); // a range the change splits too

    // Changing the list is enough to redo the merges; no merge call follows. The first listed
    // column is merged by its texts alone.
    grid.MergedColumns()->Add(1);
    EXPECT_FALSE(grid.IsMergedCell(0, 1)) << "every column is split first";
    EXPECT_EQ(grid.CellSpan(1, 1), (TPoint{0, 1}));
    EXPECT_FALSE(grid.IsMergedCell(1, 3));
    EXPECT_EQ(grid.CellSpan(1, 4), (TPoint{0, 1}));
    EXPECT_FALSE(grid.IsMergedCell(2, 1)) << "not listed";

    // Column 2 has equal texts in rows 1 to 3, but column 1 is merged over rows 1 and 2 only, and
    // a later column may not reach across that border.
    grid.MergedColumns()->Add(2);
    EXPECT_EQ(grid.CellSpan(2, 1), (TPoint{0, 1})) << "follows the ranges of column 1";
    EXPECT_FALSE(grid.IsMergedCell(2, 3)) << "row 3 is alone in column 1";
    EXPECT_EQ(grid.CellSpan(2, 4), (TPoint{0, 1}));

    // Removes the entry whose value is 1, not the one at position 1. Column 2 becomes the first in
    // the list and is free to merge rows 1 to 3.
    grid.MergedColumns()->DeleteValue(1);
    EXPECT_FALSE(grid.IsMergedCell(1, 1));
    EXPECT_FALSE(grid.IsMergedCell(1, 4));
    EXPECT_EQ(grid.CellSpan(2, 1), (TPoint{0, 2})) << "column 2 now merges on its own";

    grid.MergedColumns()->Add(9);
    EXPECT_EQ(grid.CellSpan(2, 1), (TPoint{0, 2})) << "a column the grid lacks is passed over";
}

TEST(ExGridMerge, MergedColumnsReachHiddenColumns)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    setColumnTexts(grid, 1, {"h", "x", "x", "z", "y", "y"});
    setColumnTexts(grid, 2, {"h", "a", "a", "a", "b", "b"});
    grid.SetFixedRows(1);
    // Made before the column is hidden; adding column 1 to the list has to find and split it all
    // the same.
    grid.MergeCells(2, 1, 1, 3);
    grid.HideColumn(2);

    grid.MergedColumns()->Add(1);
    // Column 2 stays hidden to the end, so its merges are asked for by real index.
    EXPECT_FALSE(grid.IsMergedCell(2, 1)) << "the hidden column is split as well";
    grid.MergedColumns()->Add(2);
    EXPECT_EQ(grid.CellSpan(2, 1), (TPoint{0, 1})) << "and merged when listed";
    EXPECT_EQ(grid.CellSpan(2, 4), (TPoint{0, 1}));
}

TEST(ExGridMerge, MergeColsJoinsTheSecondColumnIntoTheFirst)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetFixedRows(1);
    // The pairs cover both texts present, the first one empty with blanks around the second, and
    // the second one empty.
    const QString texts[][2] = {{"colour", "fruit"}, {"red", "apple"}, {"", " pear "}, {"green", ""}};
    for (int r = 0; r < 4; ++r) {
        grid.SetCells(1, r, texts[r][0]);
        grid.SetCells(2, r, texts[r][1]);
    }
    grid.MergeCols(1, 2, QStringLiteral(" "));
    EXPECT_EQ(grid.Cells(1, 0), "colour") << "the fixed row stays";
    EXPECT_EQ(grid.Cells(1, 1), "red apple");
    // No separator or blank is left at the ends when one of the two texts is empty.
    EXPECT_EQ(grid.Cells(1, 2), "pear");
    EXPECT_EQ(grid.Cells(1, 3), "green");
    EXPECT_EQ(grid.ColCount(), 3) << "the joined column is removed";
}

// ---- finding -------------------------------------------------------------------------------------

TEST(ExGridIsCell, FindsTheFirstWholeTextRowByRow)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    // Near misses come first: a longer text in row 0 and a different case in row 1. Of the two
    // exact matches, row order meets column 3 of row 2 first, while a search down the columns
    // would stop at column 0 of row 3.
    grid.SetCells(3, 0, QStringLiteral("Total:"));
    grid.SetCells(2, 1, QStringLiteral("total"));
    grid.SetCells(3, 2, QStringLiteral("Total"));
    grid.SetCells(0, 3, QStringLiteral("Total"));
    int col = -1;
    int row = -1;
    ASSERT_TRUE(grid.IsCell(QStringLiteral("Total"), col, row));
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);

    // Seven lies outside the 4 by 4 grid, so a position written by mistake would show. The text
    // searched for is only the beginning of a cell's text, which is no match.
    col = row = 7;
    EXPECT_FALSE(grid.IsCell(QStringLiteral("Tota"), col, row));
    EXPECT_EQ(col, 7) << "untouched when nothing matches";
    EXPECT_EQ(row, 7);
}
