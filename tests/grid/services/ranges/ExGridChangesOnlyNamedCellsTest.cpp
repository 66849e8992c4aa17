// Operations that start from what the user sees change only the cells they
// name: hidden columns keep their cells, a merged range its one text, moved
// rows their cell objects, and the fixed footer row its totals.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/ServicesTestGrid.h"

#include <gtest/gtest.h>

#include <vector>

using servicestest::rowTexts;

namespace {

// Writes from column 0 on and stops after the last text given; cells further right keep what they
// held.
void FillRow(TExStringGrid& grid, int row, const std::vector<QString>& texts)
{
    for (int c = 0; c < int(texts.size()); ++c)
        grid.SetCells(c, row, texts[size_t(c)]);
}

// Walks TotalColCount rather than ColCount, so a hidden column is read at its real index. With b
// hidden, the row a, b, c, d still gives four texts, which lets a case show that b was kept.
std::vector<QString> RealRow(TExStringGrid& grid, int row)
{
    std::vector<QString> texts;
    for (int c = 0; c < grid.TotalColCount(); ++c)
        texts.push_back(grid.Cells(c, row));
    return texts;
}

} // namespace

// The selection is in display columns, and with b hidden those are 0 for a, 1 for c and 2 for d.
// Selecting 1..1 therefore empties c, which is real column 2, and selecting 0..2 runs across the
// place of b without touching it.
TEST(ExGridChangesOnlyNamedCells, ClearSelectionLeavesHiddenColumnsAlone)
{
    struct Case {
        TGridRect selection;
        std::vector<QString> after;
    };
    // real columns a, b (hidden), c, d; the selection names shown columns
    const Case cases[] = {
        {TGridRect{1, 0, 1, 0}, {"a", "b", "", "d"}},
        {TGridRect{0, 0, 1, 0}, {"", "b", "", "d"}},
        {TGridRect{0, 0, 2, 0}, {"", "b", "", ""}},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        // With no fixed cells, row 0 and column 0 are ordinary cells that the selection can name.
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(4);
        grid.SetRowCount(1);
        FillRow(grid, 0, {"a", "b", "c", "d"});
        grid.SetColors(1, 0, clRed);
        grid.HideColumn(1);
        // Set after HideColumn, because before it the same numbers would name other columns.
        grid.SetSelection(k.selection);
        grid.ClearSelection();
        EXPECT_EQ(RealRow(grid, 0), k.after) << k.selection.Left << ".." << k.selection.Right;
        EXPECT_EQ(grid.Colors(1, 0), clRed);
    }
}

TEST(ExGridChangesOnlyNamedCells, ReplaceChangesAMergedTextOnce)
{
    struct Case {
        int spanX, spanY;
        const char* text;
        const char* from;
        const char* to;
        const char* after;
    };
    // Each replacement contains the text searched for, so a second visit to the merged text would
    // show. Replaced once per covered cell, v1 over four rows would end as v12222 instead of v12.
    const Case cases[] = {
        {3, 1, "a", "a", "aa", "aa"},
        {1, 4, "v1", "1", "12", "v12"},
        {2, 2, "x", "x", "xy", "xy"},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetColCount(5);
        grid.SetRowCount(6);
        grid.SetCells(1, 1, k.text);
        grid.SetCells(4, 5, k.text);
        grid.MergeCells(1, 1, k.spanX, k.spanY);
        // One change counts for the merged range, whatever its span, and one for the plain cell at
        // 4,5, which lies outside all three ranges.
        EXPECT_EQ(grid.Replace(k.from, k.to, TFindParams()), 2) << k.text;
        EXPECT_EQ(grid.Cells(1, 1), k.after) << k.spanX << "x" << k.spanY;
        EXPECT_EQ(grid.Cells(4, 5), k.after) << "a plain cell changes once as well";
    }
}

TEST(ExGridChangesOnlyNamedCells, MovedRowsKeepTheirObjectsAndStayAboveTheFooter)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(7);
    // Row 0 stays a blank header and row 6 is left for the footer; column 2 gets 1 to 5, which sum
    // to 15.
    for (int r = 1; r < 6; ++r)
        FillRow(grid, r, {"", QStringLiteral("r%1").arg(r), QString::number(r)});
    grid.AddCheckBox(1, 2, true, false);
    grid.SetColors(2, 3, clBlue);
    grid.FloatingFooter()->SetVisible(true);
    grid.FloatingFooter()->SetColumnCalc(2, acSUM);
    grid.CalcFooter(-1);
    const QString total = grid.Cells(2, 6);

    // The target is a position counted before the rows are taken out: r2 and r3 go in front of row
    // 5, giving r1, r4, r2, r3, r5. They land on rows 3 and 4.
    grid.MoveRows(2, 5, 2);
    EXPECT_EQ(grid.Cells(1, 3), "r2");
    EXPECT_EQ(grid.Cells(1, 4), "r3");
    EXPECT_TRUE(grid.HasCheckBox(1, 3)) << "the check box moved with its row";
    EXPECT_FALSE(grid.HasCheckBox(1, 2));
    EXPECT_EQ(grid.Colors(2, 4), clBlue);

    EXPECT_EQ(grid.Cells(2, 6), total) << "the footer sums the moved rows";
    // moved down to the footer row, the rows stop above it
    grid.MoveRows(3, 6, 2);
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(servicestest::columnTexts(grid, 1), (QStringList{"", "r1", "r4", "r5", "r2", "r3", ""}));
    EXPECT_EQ(grid.Cells(2, 6), total);
    EXPECT_EQ(grid.Cells(1, 6), "");
}

TEST(ExGridChangesOnlyNamedCells, HidingEveryDataRowKeepsTheHeaderFixed)
{
    struct Case {
        const char* name;
        void (*show)(TExStringGrid&);
    };
    const Case cases[] = {
        {"UnHideRowsAll", [](TExStringGrid& g) { g.UnHideRowsAll(); }},
        {"UnHideRows", [](TExStringGrid& g) { g.UnHideRows(1, 3); }},
        {"UnHideRow one by one", [](TExStringGrid& g) {
             for (int r = 1; r <= 3; ++r)
                 g.UnHideRow(r);
         }},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(4);
        FillRow(grid, 0, {"", "head"});
        FillRow(grid, 1, {"", "c"});
        FillRow(grid, 2, {"", "a"});
        FillRow(grid, 3, {"", "b"});
        grid.HideRows(1, 3);
        k.show(grid);
        EXPECT_EQ(grid.FixedRows(), 1) << k.name;
        // Sorting makes a lost fixed row visible: were the header counted as data, head would be
        // sorted in after c instead of staying on row 0.
        grid.SortByColumn(1);
        EXPECT_EQ(servicestest::columnTexts(grid, 1), (QStringList{"head", "a", "b", "c"})) << k.name;
    }
}
