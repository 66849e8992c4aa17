#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/support/KeyPresses.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Four columns under one fixed row: column 0 the row's name, column 1 a
// letter, column 2 the grouping value, column 3 a number.
struct Row {
    const char* name;
    const char* letter;
    const char* value;
    const char* number;
};

void load(TExStringGrid& grid, std::initializer_list<Row> rows, int fixedCols = 1)
{
    grid.SetColCount(4);
    grid.SetFixedCols(fixedCols);
    grid.SetRowCount(1 + int(rows.size()));
    grid.SetFixedRows(1);
    grid.SetCells(0, 0, "name");
    grid.SetCells(1, 0, "letter");
    grid.SetCells(2, 0, "value");
    grid.SetCells(3, 0, "number");
    int r = 1;
    for (const Row& row : rows) {
        grid.SetCells(0, r, row.name);
        grid.SetCells(1, r, row.letter);
        grid.SetCells(2, r, row.value);
        grid.SetCells(3, r, row.number);
        ++r;
    }
}

// Each row as "kind:text of column c", kind H header, S summary, D data.
QStringList layout(TExStringGrid& grid, int c)
{
    QStringList rows;
    for (int r = grid.FixedRows(); r < grid.RowCount() - grid.FixedFooters(); ++r) {
        const QString kind = grid.IsNode(r) ? "H" : grid.IsSummary(r) ? "S" : "D";
        rows << kind + ":" + grid.Cells(c, r);
    }
    return rows;
}

using servicestest::columnTexts;

const std::initializer_list<Row> Sorted{
    {"r1", "p", "a", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "b", "4"}};

} // namespace

TEST(ExGridGrouping, GroupPutsAHeaderBeforeEachRunAndRemovesTheColumn)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.SetColWidths(2, 91);
    grid.Group(2);
    EXPECT_EQ(grid.GroupColumn(), 2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:a", "D:p", "D:q", "H:b", "D:p", "D:q"}));
    EXPECT_EQ(layout(grid, 0), QStringList({"H:", "D:r1", "D:r2", "H:", "D:r3", "D:r4"}));
    EXPECT_EQ(grid.Cells(2, 2), "1") << "the number column moved left";
    EXPECT_EQ(grid.GetNodeSpan(1), 3);
    EXPECT_EQ(grid.GetNodeSpan(4), 3);
    EXPECT_FALSE(grid.IsGrouping());

    grid.UnGroup();
    EXPECT_EQ(grid.GroupColumn(), -1);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
    EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r3", "r4"}));
    EXPECT_EQ(grid.ColWidths(2), 91);
    EXPECT_FALSE(grid.IsNode(1));
}

TEST(ExGridGrouping, EveryRunOpensAGroupWithoutSorting)
{
    TExStringGrid grid;
    load(grid, {{"r1", "p", "b", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "a", "3"}, {"r4", "q", "b", "4"}});
    grid.SortSettings()->SetAutoSortForGrouping(false);
    grid.Group(2);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:b", "D:p", "H:a", "D:q", "D:p", "H:b", "D:q"}));
}

TEST(ExGridGrouping, AutoSortForGroupingSortsTheRunsTogetherFirst)
{
    TExStringGrid grid;
    load(grid, {{"r1", "p", "b", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "a", "4"}});
    grid.SortSettings()->SetAutoSortForGrouping(true);
    grid.Group(2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:a", "D:q", "D:q", "H:b", "D:p", "D:p"}));
    EXPECT_EQ(grid.GetNodeSpan(1), 3);
    EXPECT_EQ(grid.GetNodeSpan(4), 3);
}

TEST(ExGridGrouping, GroupingByColumnOneStillShowsTheHeadersInColumnOne)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.SetCells(1, 1, "p");
    grid.SetCells(1, 2, "p");
    grid.Group(1);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:p", "D:a", "D:a", "D:b", "H:q", "D:b"}));
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 1), QStringList({"letter", "p", "p", "p", "q"}));
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
}

TEST(ExGridGrouping, SummaryRowsCloseEachGroupAndGoWithUngrouping)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.Grouping()->SetSummary(true);
    grid.Grouping()->SetSummaryColor(clYellow);
    grid.Group(2);
    EXPECT_EQ(grid.RowCount(), 9);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:a", "D:p", "D:q", "S:", "H:b", "D:p", "D:q", "S:"}));
    EXPECT_EQ(grid.Colors(2, 4), clYellow);

    grid.UnGroup();
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
    for (int r = 1; r < grid.RowCount(); ++r)
        EXPECT_FALSE(grid.IsSummary(r)) << r;
}

TEST(ExGridGrouping, TheHeaderShowsTheGroupCount)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.Grouping()->SetShowGroupCount(true);
    grid.Group(2);
    EXPECT_EQ(grid.Cells(1, 1), "a (2)");
    EXPECT_EQ(grid.GridCells(1, 1), "a") << "the count is shown, not stored";
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
}

// The count stands beside the header's text, wherever a column move took it.
TEST(ExGridGrouping, TheGroupCountFollowsTheHeadersTextColumn)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.Grouping()->SetShowGroupCount(true);
    grid.Group(2);
    grid.MoveColumn(1, 2);
    EXPECT_EQ(grid.Cells(2, 1), "a (2)");
    EXPECT_EQ(grid.Cells(1, 1), "") << "no count in the column moved in";
    EXPECT_EQ(grid.Cells(1, 2), "1");
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
}

TEST(ExGridGrouping, UngroupingRestoresTheFooterText)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.SetRowCount(grid.RowCount() + 1);
    grid.SetCells(2, grid.RowCount() - 1, "foot");
    grid.FloatingFooter()->SetVisible(true);
    ASSERT_EQ(grid.FixedFooters(), 1);
    grid.Group(2);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:a", "D:p", "D:q", "H:b", "D:p", "D:q"}));
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b", "foot"}));
}

TEST(ExGridGrouping, MergedHeadersSpanTheRowAndSplitAgain)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.Grouping()->SetMergeHeader(true);
    grid.Grouping()->SetHeaderColor(clAqua);
    grid.Group(2);
    EXPECT_TRUE(grid.IsMergedNonBaseCell(2, 1));
    EXPECT_EQ(grid.Colors(1, 1), clAqua);
    grid.UnGroup();
    EXPECT_FALSE(grid.IsMergedNonBaseCell(2, 1));
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
}

// A merged header spans the rest of the row as shown, whichever column
// beside it is hidden; the header of a second level too.
TEST(ExGridGrouping, MergedHeadersReachTheLastShownColumnPastAHiddenOne)
{
    for (const bool sub : {false, true}) {
        TExStringGrid grid;
        load(grid, Sorted);
        grid.SetColCount(5);
        grid.SetCells(4, 0, "extra");
        grid.HideColumn(3);
        grid.Grouping()->SetMergeHeader(true);
        grid.Group(2);
        int header = 1;
        if (sub) {
            grid.SubGroup(1);
            header = 2;
        }
        const int from = sub ? 2 : 1;
        ASSERT_TRUE(grid.IsNode(header)) << "sub " << sub;
        const TGridRect shown = grid.ShownCellRange(grid.RealToDisplayCol(from), header);
        EXPECT_EQ(shown.Right, grid.ColCount() - 1) << "sub " << sub;
        EXPECT_TRUE(grid.IsMergedNonBaseCell(grid.TotalColCount() - 1, header)) << "sub " << sub;
        grid.UnGroup();
        EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"})) << "sub " << sub;
        EXPECT_FALSE(grid.IsMergedCell(4, 1)) << "sub " << sub;
    }
}

// The header and summary rows go with every cell they had: the store keeps
// rows past the row count, and a grid grown again must find nothing of them
// there, whichever columns are hidden and whatever clearing keeps.
TEST(ExGridGrouping, UngroupingLeavesNothingOfItsRowsInTheStore)
{
    struct Case {
        const char* name;
        bool hideColumn;
        bool saveHiddenCells;
        bool clearTextOnly;
        bool summary;
    };
    for (const Case& k : {Case{"plain", false, false, false, false}, Case{"hidden column", true, false, false, true},
                          Case{"hidden column, SaveHiddenCells", true, true, false, false},
                          Case{"hidden column, SaveHiddenCells, summaries", true, true, false, true},
                          Case{"ClearTextOnly", false, false, true, true},
                          Case{"hidden column, ClearTextOnly", true, false, true, false}}) {
        TExStringGrid grid;
        load(grid, Sorted);
        grid.SetColCount(5);
        for (int r = 0; r < grid.RowCount(); ++r)
            grid.SetCells(4, r, QString::number(r));
        if (k.hideColumn)
            grid.HideColumn(3);
        grid.SetSaveHiddenCells(k.saveHiddenCells);
        grid.SetClearTextOnly(k.clearTextOnly);
        grid.Grouping()->SetMergeHeader(true);
        grid.Grouping()->SetHeaderColor(clAqua);
        grid.Grouping()->SetSummary(k.summary);
        grid.Grouping()->SetMergeSummary(k.summary);
        grid.Grouping()->SetSummaryColor(clYellow);
        grid.Group(2);
        grid.UnGroup();
        ASSERT_EQ(grid.RowCount(), 5) << k.name;
        grid.SetRowCount(grid.RowCount() + 6);
        for (int r = 5; r < grid.RowCount(); ++r)
            for (int c = 0; c < grid.TotalColCount(); ++c)
                EXPECT_FALSE(grid.HasCellProperties(c, r)) << k.name << ": cell " << c << "," << r;
    }
}

// -1 alone means "not grouped": a grid without fixed columns groups by its
// first column and ungroups again, while writing 0 changes nothing.
TEST(ExGridGrouping, ColumnZeroGroupsAndUngroupsWithoutFixedColumns)
{
    TExStringGrid grid;
    load(grid, {{"a", "p", "x", "1"}, {"a", "q", "y", "2"}, {"b", "p", "z", "3"}}, 0);
    grid.SetGroupColumn(0);
    EXPECT_EQ(grid.GroupColumn(), -1) << "writing 0 does nothing";

    grid.Group(0);
    EXPECT_EQ(grid.GroupColumn(), 0);
    EXPECT_EQ(layout(grid, 0), QStringList({"H:a", "D:p", "D:q", "H:b", "D:p"}));
    grid.UnGroup();
    EXPECT_EQ(grid.GroupColumn(), -1);
    EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "a", "a", "b"}));
    EXPECT_EQ(columnTexts(grid, 1), QStringList({"letter", "p", "q", "p"}));
    for (int r = 0; r < grid.RowCount(); ++r)
        EXPECT_FALSE(grid.IsNode(r)) << r;
}

TEST(ExGridGrouping, TheGroupColumnWriter)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.SetGroupColumn(2);
    EXPECT_EQ(grid.GroupColumn(), 2);
    grid.SetGroupColumn(-2);
    EXPECT_EQ(grid.GroupColumn(), 2) << "other negative values do nothing";
    grid.SetGroupColumn(-1);
    EXPECT_EQ(grid.GroupColumn(), -1);
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
    grid.Group(0);
    EXPECT_EQ(grid.GroupColumn(), -1) << "below the fixed columns";
}

TEST(ExGridGrouping, ACellHoldingTheSentinelFirstOpensNoGroup)
{
    TExStringGrid grid;
    load(grid, {{"r1", "p", "\u00FF\u00FE", "1"}, {"r2", "q", "a", "2"}});
    grid.SortSettings()->SetAutoSortForGrouping(false);
    grid.Group(2);
    EXPECT_EQ(layout(grid, 0), QStringList({"D:r1", "H:", "D:r2"}));
}

// Grouping sorts and builds its headers from node rows: a grid that already
// holds node rows of its own is left as it is, contracted blocks included.
TEST(ExGridGrouping, AGridWithNodeRowsOfItsOwnIsLeftAsItIs)
{
    TExStringGrid grid;
    load(grid, {{"r1", "p", "b", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "a", "4"}});
    grid.AddNode(2, 2);
    grid.ContractNode(2);
    grid.Group(2);
    EXPECT_EQ(grid.GroupColumn(), -1);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r4"}));
    EXPECT_TRUE(grid.GetNodeState(2));
    grid.SubGroup(1);
    EXPECT_EQ(grid.RowCount(), 4) << "no second level without a first";
    grid.ExpandAll();
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "b", "a", "b", "a"}));
}

// ---- aggregates per group ----------------------------------------------------------------------

TEST(ExGridGrouping, GroupSumsGoIntoHeadersOrSummaryRows)
{
    for (bool summary : {false, true}) {
        TExStringGrid grid;
        load(grid, Sorted);
        grid.Grouping()->SetSummary(summary);
        grid.Group(2);
        grid.GroupSum(2);
        const QStringList expected = summary
            ? QStringList({"", "1", "2", "3.00", "", "3", "4", "7.00"})
            : QStringList({"3.00", "1", "2", "7.00", "3", "4"});
        QStringList got;
        for (int r = 1; r < grid.RowCount(); ++r)
            got << grid.Cells(2, r);
        EXPECT_EQ(got, expected) << summary;
        grid.GroupCount(2);
        EXPECT_EQ(grid.Cells(2, summary ? 4 : 1), "2") << summary;
    }
}

TEST(ExGridGrouping, AggregatesSkipContractedGroupsAndSetTheFooter)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.SetRowCount(grid.RowCount() + 1);
    grid.FloatingFooter()->SetVisible(true);
    grid.Group(2);
    grid.SetNodeState(4, true);
    grid.GroupMax(2);
    EXPECT_EQ(grid.Cells(2, 1), "2.00");
    EXPECT_EQ(grid.Cells(2, 4), "") << "contracted";
    EXPECT_EQ(grid.FloatingFooter()->ColumnCalc(2), acMAX);
    grid.GroupSum(2);
    EXPECT_EQ(grid.FloatingFooter()->ColumnCalc(2), acSUM);
    EXPECT_EQ(grid.Cells(2, grid.RowCount() - 1), "10.00") << "the footer reads the hidden rows too";
    grid.GroupStdDev(2);
    EXPECT_EQ(grid.FloatingFooter()->ColumnCalc(2), acSUM) << "left alone";
    EXPECT_EQ(grid.Cells(2, 1), "0.50");

    grid.OnGroupCalc = [](TObject*, int c, int f, int t, double& res) { res = c * 100 + f * 10 + t; };
    grid.GroupCustomCalc(2);
    EXPECT_EQ(grid.Cells(2, 1), "223.00");
}

TEST(ExGridGrouping, SumsOverAGroupedRangeLeaveHeadersAndSummariesOut)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.Grouping()->SetSummary(true);
    grid.Group(2);
    grid.GroupSum(2);
    EXPECT_DOUBLE_EQ(grid.ColumnSum(2, -1, -1), 10);
    // the header's empty cell is no value of the column either
    EXPECT_DOUBLE_EQ(grid.ColumnDistinct(2, 1, 3), 2) << "distinct texts count the records";
}

// The footer counts and sums the six records of a grouped grid, whatever
// the header, sub-header and summary rows hold and whether they are hidden,
// contracted or shown.
TEST(ExGridGrouping, TheFooterTakesTheRecordsOnly)
{
    struct Case {
        const char* name;
        bool summary;
        std::function<void(TExStringGrid&)> act;
    };
    const std::vector<Case> cases = {
        {"sub-grouped and contracted", false, [](TExStringGrid& g) { g.SubGroup(1); g.ContractAll(); }},
        {"one group contracted", false, [](TExStringGrid& g) { g.SetNodeState(1, true); }},
        {"a header hidden", false, [](TExStringGrid& g) { g.HideRow(4); }},
        {"group sums, a header hidden", false, [](TExStringGrid& g) { g.GroupSum(2); g.HideRow(4); }},
        {"group sums, a summary row hidden", true, [](TExStringGrid& g) { g.GroupSum(2); g.HideRow(4); }},
        {"group sums, contracted", true, [](TExStringGrid& g) { g.GroupSum(2); g.ContractAll(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TExStringGrid grid;
        load(grid, {{"r1", "p", "a", "10"}, {"r2", "q", "a", "20"}, {"r3", "p", "b", "30"},
                    {"r4", "q", "b", "40"}, {"r5", "p", "c", "50"}, {"r6", "q", "c", "60"}}, 0);
        grid.SetRowCount(grid.RowCount() + 1);
        grid.FloatingFooter()->SetVisible(true);
        grid.Grouping()->SetSummary(each.summary);
        grid.Group(2);
        each.act(grid);
        grid.FloatingFooter()->SetColumnCalc(1, acCOUNT);
        grid.FloatingFooter()->SetColumnCalc(2, acSUM);
        const int footer = grid.RowCount() - 1;
        EXPECT_EQ(grid.Cells(1, footer), "6");
        EXPECT_EQ(grid.Cells(2, footer), "210.00");
        // without the hidden rows: the records shown
        int shown = 0;
        for (int r = grid.FixedRows(); r < footer; ++r)
            shown += grid.Cells(0, r).startsWith('r') ? 1 : 0;
        grid.FloatingFooter()->SetCalculateHiddenRows(false);
        grid.CalcFooter(-1);
        EXPECT_EQ(grid.Cells(1, footer), QString::number(shown)) << "records shown";
    }
}

// ---- the second level ----------------------------------------------------------------------

TEST(ExGridGrouping, SubGroupAddsHeadersInsideTheGroupsAndSubUnGroupTakesThemAway)
{
    TExStringGrid grid;
    load(grid, {{"r1", "p", "a", "1"}, {"r2", "p", "a", "2"}, {"r3", "q", "a", "3"}, {"r4", "q", "b", "4"}});
    grid.Group(2);
    ASSERT_EQ(layout(grid, 0), QStringList({"H:", "D:r1", "D:r2", "D:r3", "H:", "D:r4"}));
    grid.SubGroup(1);
    EXPECT_EQ(grid.GroupColumn(), 2) << "the second level keeps its own column";
    EXPECT_EQ(layout(grid, 2), QStringList({"H:", "H:p", "D:1", "D:2", "H:q", "D:3", "H:", "H:q", "D:4"}));
    EXPECT_EQ(layout(grid, 1), QStringList({"H:a", "H:", "D:", "D:", "H:", "D:", "H:b", "H:", "D:"}));
    EXPECT_EQ(grid.GetNodeSpan(1), 6);
    EXPECT_EQ(grid.GetNodeSpan(2), 3);

    grid.SubUnGroup(1);
    EXPECT_EQ(layout(grid, 1), QStringList({"H:a", "D:p", "D:p", "D:q", "H:b", "D:q"}));
    EXPECT_EQ(grid.GetNodeSpan(1), 4);
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "a", "b"}));
}

// Code writes a number into every sub-header (real rows 2, 5, 8 and 10 over
// the records r1 r2 | r3 | r4 | r5 r6): each record counts its sub-header's
// in the footer of the sub-grouped column, in an update batch or not, and
// the footer then holds what a full recount gives. A sub-header under a
// contracted group is written by its real row. A column inserted before the
// sub-grouped one after the writes takes its footer along. The value written
// is the records' own: SubUnGroup gives it to them, whether their group or
// sub-group was contracted or not.
TEST(ExGridGrouping, TheSubGroupedFooterFollowsSubHeadersWrittenByCode)
{
    struct Case {
        const char* name;
        TColumnCalcType calc;
        bool hiddenCounted;
        std::function<void(TExStringGrid&)> hide;
        const char* footer;
        int inserted = 0;
    };
    const auto nothing = [](TExStringGrid&) {};
    const auto hideR2 = [](TExStringGrid& g) { g.HideRow(4); };
    const auto contractB = [](TExStringGrid& g) { g.SetNodeState(7, true); };
    const auto contractQofB = [](TExStringGrid& g) { g.SetNodeState(10, true); };
    const std::vector<Case> cases = {
        {"sum", acSUM, true, nothing, "110.00"},
        {"sum, group b contracted and counted", acSUM, true, contractB, "110.00"},
        {"sum, sub-group q of b contracted and counted", acSUM, true, contractQofB, "110.00"},
        {"distinct", acDISTINCT, true, nothing, "3.00"},
        {"distinct, group b contracted and counted", acDISTINCT, true, contractB, "3.00"},
        {"distinct, group b contracted, not counted", acDISTINCT, false, contractB, "2.00"},
        {"sum, r2 hidden and counted", acSUM, true, hideR2, "110.00"},
        {"sum, r2 hidden, not counted", acSUM, false, hideR2, "100.00"},
        {"sum, group b contracted, not counted", acSUM, false, contractB, "40.00"},
        {"average", acAVG, true, nothing, "18.33"},
        {"maximum, r2 hidden, not counted", acMAX, false, hideR2, "30.00"},
        {"minimum, r2 hidden and counted", acMIN, true, hideR2, "10.00"},
        {"count, r2 hidden and counted", acCOUNT, true, hideR2, "6"},
        {"count, r2 hidden, not counted", acCOUNT, false, hideR2, "5"},
        {"sum, then a column inserted before", acSUM, true, nothing, "110.00", 1},
    };
    const std::vector<std::pair<int, QString>> written = {{2, "10"}, {5, "20"}, {8, "10"}, {10, "30"}};
    for (const Case& each : cases)
        for (const bool batch : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(each.name, batch ? ", one batch" : "").toStdString());
            TExStringGrid grid;
            load(grid, {{"r1", "p", "a", "1"}, {"r2", "p", "a", "2"}, {"r3", "q", "a", "3"},
                        {"r4", "p", "b", "4"}, {"r5", "q", "b", "5"}, {"r6", "q", "b", "6"}});
            grid.SetRowCount(grid.RowCount() + 1);
            grid.FloatingFooter()->SetVisible(true);
            grid.FloatingFooter()->SetCalculateHiddenRows(each.hiddenCounted);
            grid.Group(2);
            grid.SubGroup(1);
            ASSERT_EQ(layout(grid, 0), QStringList({"H:", "H:", "D:r1", "D:r2", "H:", "D:r3", "H:", "H:", "D:r4",
                                                    "H:", "D:r5", "D:r6"}));
            grid.FloatingFooter()->SetColumnCalc(1, each.calc);
            each.hide(grid);
            if (batch)
                grid.BeginUpdate();
            for (const auto& [real, text] : written)
                if (grid.IsHiddenRow(real))
                    grid.SetAllCells(2, real, text);
                else
                    grid.SetCells(2, grid.RealToDisplayRow(real), text);
            grid.InsertCols(1, each.inserted);
            if (batch)
                grid.EndUpdate();
            const int footer = grid.RowCount() - 1;
            const int column = 1 + each.inserted;
            EXPECT_EQ(grid.Cells(column, footer), QString(each.footer));
            grid.CalcFooter(-1);
            EXPECT_EQ(grid.Cells(column, footer), QString(each.footer)) << "a full recount";
            grid.ExpandAll();
            grid.SubUnGroup(column);
            QStringList records;
            for (int real = grid.FixedRows(); real < grid.TotalRowCount() - grid.FixedFooters(); ++real)
                if (const QString name = grid.AllCells(0, real); !name.isEmpty())
                    records << name + "=" + grid.AllCells(column, real);
            EXPECT_EQ(records, QStringList({"r1=10", "r2=10", "r3=20", "r4=10", "r5=30", "r6=30"}));
        }
}

// A row hidden while sub-grouped gets its sub-group's value back with the
// others when the levels go, whichever level goes first.
TEST(ExGridGrouping, ARowHiddenWhileSubGroupedKeepsItsSubValue)
{
    for (const bool subFirst : {false, true}) {
        SCOPED_TRACE(subFirst ? "SubUnGroup, then UnGroup" : "UnGroup");
        TExStringGrid grid;
        load(grid, {{"r1", "p", "a", "1"}, {"r2", "p", "a", "2"}, {"r3", "q", "a", "3"}, {"r4", "q", "b", "4"}});
        grid.Group(2);
        grid.SubGroup(1);
        ASSERT_EQ(grid.Cells(0, 4), "r2");
        grid.HideRow(4);
        if (subFirst)
            grid.SubUnGroup(1);
        grid.UnGroup();
        grid.UnHideRowsAll();
        EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r3", "r4"}));
        EXPECT_EQ(columnTexts(grid, 1), QStringList({"letter", "p", "p", "q", "q"}));
        EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "a", "b"}));
    }
}

// A header's text written by code, replaced or typed over while grouped is
// the group's value: UnGroup gives it to the group's records. The sums a
// group calculation writes into the header are no value.
TEST(ExGridGrouping, AHeaderWrittenWhileGroupedGivesItsRecordsTheNewValue)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        QStringList values;
    };
    const std::vector<Case> cases = {
        {"written by code", [](TExStringGrid& g) { g.SetCells(1, 1, "alpha"); }, {"value", "alpha", "alpha", "b"}},
        {"written while contracted",
         [](TExStringGrid& g) {
             g.SetNodeState(1, true);
             g.SetCells(1, 1, "alpha");
         },
         {"value", "alpha", "alpha", "b"}},
        {"replaced", [](TExStringGrid& g) { EXPECT_EQ(g.Replace("a", "alpha", {fnMatchCase}), 1); },
         {"value", "alpha", "alpha", "b"}},
        {"typed over",
         [](TExStringGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             g.setGeometry(0, 0, 400, 300);
             g.show();
             QApplication::setActiveWindow(g.window());
             g.setFocus(Qt::OtherFocusReason);
             g.SetRow(4);
             g.SetCol(1);
             QApplication::processEvents();
             testsupport::TypeKey(g, Qt::Key_F2);
             testsupport::TypeKey(g, Qt::Key_End);
             testsupport::TypeText(g, "eta");
             testsupport::TypeKey(g, Qt::Key_Return);
             QApplication::processEvents();
         },
         {"value", "a", "a", "beta"}},
        {"summed into", [](TExStringGrid& g) { g.GroupSum(1); }, {"value", "a", "a", "b"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TExStringGrid grid;
        load(grid, {{"r1", "1", "a", "1"}, {"r2", "2", "a", "2"}, {"r3", "3", "b", "3"}});
        grid.Group(2);
        ASSERT_EQ(grid.Cells(1, 1), "a");
        ASSERT_EQ(grid.Cells(1, 4), "b");
        each.act(grid);
        grid.UnGroup();
        EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r3"}));
        EXPECT_EQ(columnTexts(grid, 2), each.values);
    }
}

// Highlighting is a view: grouped while it is on, the records get their own
// values back whether it goes before or after UnGroup.
TEST(ExGridGrouping, GroupingWhileHighlightedKeepsTheValuesPlain)
{
    for (const bool offFirst : {true, false}) {
        SCOPED_TRACE(offFirst ? "highlight off, UnGroup" : "UnGroup, highlight off");
        TExStringGrid grid;
        load(grid, {{"r1", "1", "pump a", "1"}, {"r2", "2", "pump a", "2"}, {"r3", "3", "b", "3"}});
        grid.HilightInGrid(false, false, "pump");
        grid.Group(2);
        if (offFirst)
            grid.UnHilightInGrid(false);
        grid.UnGroup();
        grid.UnHilightInGrid(false);
        // the grouping sorted by the texts, not by the highlighting's markup
        EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "b", "pump a", "pump a"}));
        EXPECT_EQ(grid.Cells(1, 1), "3");
    }
}

TEST(ExGridGrouping, UnGroupTakesTheSecondLevelAwayFirst)
{
    TExStringGrid grid;
    load(grid, {{"r1", "p", "a", "1"}, {"r2", "q", "a", "2"}, {"r3", "q", "b", "3"}});
    grid.SetColWidths(2, 77);
    grid.SetColWidths(1, 55);
    grid.Group(2);
    grid.SubGroup(1);
    grid.UnGroup();
    EXPECT_EQ(grid.GroupColumn(), -1);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r3"}));
    EXPECT_EQ(columnTexts(grid, 1), QStringList({"letter", "p", "q", "q"}));
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b"}));
    EXPECT_EQ(grid.ColWidths(2), 77);
    EXPECT_EQ(grid.ColWidths(1), 55);
    for (int r = 0; r < grid.RowCount(); ++r)
        EXPECT_FALSE(grid.IsNode(r)) << r;
}

// ---- the column grid ---------------------------------------------------------------------------

TEST(ExGridGrouping, TheColumnGridKeepsTheGroupedDefinition)
{
    TExColumnGrid grid;
    load(grid, Sorted);
    grid.Columns()->Items(2)->SetAlignment(taRightJustify);
    grid.Columns()->Items(2)->SetName("value");
    grid.Group(2);
    EXPECT_EQ(grid.Columns()->Count(), 3);
    EXPECT_NE(grid.Columns()->Items(2)->Name(), "value");
    grid.UnGroup();
    ASSERT_EQ(grid.Columns()->Count(), 4);
    EXPECT_EQ(grid.Columns()->Items(2)->Name(), "value");
    EXPECT_EQ(grid.Columns()->Items(2)->Alignment(), taRightJustify);
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
}

// Header rows are painted in the header colour across the row, data rows
// not. With CONFIGURATOR_GROUPING_SHOT set the picture is also written there,
// for a look by eye.
TEST(ExGridGrouping, AGroupedGridPaintsItsHeaderRows)
{
    QWidget window;
    window.resize(420, 260);
    auto* grid = new TExStringGrid(&window);
    grid->setGeometry(0, 0, 400, 240);
    load(*grid, Sorted);
    grid->Grouping()->SetHeaderColor(TColor(0xF0D0A0));
    grid->Grouping()->SetShowGroupCount(true);
    grid->Grouping()->SetSummary(true);
    grid->Grouping()->SetSummaryColor(TColor(0xC0F0C0));
    grid->Group(2);
    grid->GroupSum(2);
    window.show();
    const QImage image = grid->grab().toImage();
    if (const QByteArray path = qgetenv("CONFIGURATOR_GROUPING_SHOT"); !path.isEmpty())
        image.save(QString::fromLocal8Bit(path));
    const auto shade = [&](int col, int row) {
        const TRect r = grid->CellRect(col, row);
        return image.pixelColor(r.Right - 3, r.Bottom - 3).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(shade(2, 1), 0xA0D0F0u) << "header row";
    EXPECT_EQ(shade(2, 4), 0xC0F0C0u) << "summary row";
    EXPECT_NE(shade(2, 2), 0xA0D0F0u) << "data row";
}

TEST(ExGridGrouping, HiddenRowsKeepTheirGroupedCellsThroughGroupAndUnGroup)
{
    struct Case {
        int hidden;
        bool summary;
        bool colouredHidden;
    };
    for (const Case k : {Case{2, false, false}, Case{1, true, true}, Case{4, false, true}}) {
        TExStringGrid grid;
        load(grid, {{"r1", "p", "pump", "1"}, {"r2", "q", "valve", "2"}, {"r3", "p", "pump", "3"}, {"r4", "q", "tank", "4"}});
        grid.Grouping()->SetSummary(k.summary);
        if (k.colouredHidden)
            grid.SetColors(2, k.hidden, clRed);
        const QString hiddenName = grid.Cells(0, k.hidden);
        grid.HideRows(k.hidden, k.hidden);
        grid.Group(2);
        grid.UnGroup();
        grid.UnHideRowsAll();
        // grouping sorts the rows: each name must still stand beside its value
        QStringList pairs;
        for (int r = 1; r < grid.RowCount(); ++r)
            pairs << grid.Cells(0, r) + "=" + grid.Cells(2, r);
        pairs.sort();
        EXPECT_EQ(pairs, (QStringList{"r1=pump", "r2=valve", "r3=pump", "r4=tank"})) << k.hidden;
        if (k.colouredHidden) {
            const int at = int(columnTexts(grid, 0).indexOf(hiddenName));
            EXPECT_EQ(grid.Colors(2, at), clRed) << "the cell's object came back with its text";
        }
    }
}

// Every row keeps its own cell of the grouped column, whatever hides it or
// brings it back before, while or after the grid is grouped: a filter on the
// letters (hiding the "q" rows) or HideRows, switched on and off at each
// point. The grouping sorts, so each name must come back beside its value.
TEST(ExGridGrouping, EveryRowKeepsItsGroupedCellWhateverHidesItAroundTheGrouping)
{
    using Step = std::function<void(TExStringGrid&)>;
    const Step filterOn = [](TExStringGrid& g) {
        g.Filter()->ColumnFilter(1)->SetCondition("p");
        g.SetFilterActive(true);
    };
    const Step filterOff = [](TExStringGrid& g) { g.SetFilterActive(false); };
    const Step hide = [](TExStringGrid& g) { g.HideRows(2, 2); };
    const Step showAll = [](TExStringGrid& g) { g.UnHideRowsAll(); };
    const Step group = [](TExStringGrid& g) { g.Group(2); };
    const Step unGroup = [](TExStringGrid& g) { g.UnGroup(); };
    const Step subGroup = [](TExStringGrid& g) { g.SubGroup(1); };
    // the user's own outline: r2..r4 under r2, r3..r4 under r3
    const Step addNode = [](TExStringGrid& g) { g.AddNode(2, 3); };
    const Step addInner = [](TExStringGrid& g) { g.AddNode(3, 2); };
    const Step contract = [](TExStringGrid& g) { g.ContractNode(2); };
    const Step contractInner = [](TExStringGrid& g) { g.ContractNode(3); };
    const Step expandAll = [](TExStringGrid& g) { g.ExpandAll(); };
    // rows the grouping made, hidden by the user while grouped
    const auto hideFirst = [](bool summary) {
        return [summary](TExStringGrid& g) {
            for (int r = g.FixedRows(); r < g.RowCount(); ++r)
                if (summary ? g.IsSummary(r) : g.IsNode(r))
                    return g.HideRows(g.DisplayToRealRow(r), g.DisplayToRealRow(r));
            FAIL() << "no such row";
        };
    };
    const Step hideHeader = hideFirst(false);
    const Step hideSummary = hideFirst(true);
    // a node the user adds inside a group, at the row named Name
    const auto addAt = [](const char* name, int span, bool contracted) {
        return [=](TExStringGrid& g) {
            const int real = g.DisplayToRealRow(int(columnTexts(g, 0).indexOf(name)));
            g.AddNode(real, span);
            if (contracted)
                g.ContractNode(real);
        };
    };
    const Step contractFirstHeader = [](TExStringGrid& g) { g.ContractNode(g.DisplayToRealRow(g.FixedRows())); };
    struct Node {
        const char* name;
        int span;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool summary = false;
        bool footer = false;
        std::vector<Node> nodes = {};
        bool merged = false; // merged header and summary rows
    };
    const std::vector<Node> outer{{"r2", 3}};
    const std::vector<Node> nested{{"r2", 3}, {"r3", 2}};
    const std::vector<Case> cases{
        {"filter off while grouped", {filterOn, group, filterOff, unGroup}},
        {"filter off while grouped, summary rows", {filterOn, group, filterOff, unGroup}, true},
        {"filter off while grouped, a footer", {filterOn, group, filterOff, unGroup}, false, true},
        {"shown while grouped", {hide, group, showAll, unGroup}},
        {"filter on while grouped, off after", {group, filterOn, unGroup, filterOff}},
        {"filter on and off while grouped", {group, filterOn, filterOff, unGroup}, true},
        {"hidden while grouped, shown after", {group, hide, unGroup, showAll}, false, true},
        {"hidden before and while grouped", {hide, group, filterOn, filterOff, showAll, unGroup}},
        {"filter on while grouped, then a hidden one shown", {hide, group, filterOn, showAll, unGroup, filterOff}},
        {"a user node", {addNode, group, unGroup}, false, false, outer},
        {"a contracted user node", {addNode, contract, group, unGroup, expandAll}, false, false, outer},
        {"a contracted user node, summary rows", {addNode, contract, group, unGroup, expandAll}, true, false, outer},
        {"nested user nodes, the inner contracted", {addNode, addInner, contractInner, group, unGroup, expandAll},
         false, false, nested},
        {"nested user nodes, a second level", {addNode, addInner, group, subGroup, unGroup}, true, false, nested},
        {"a user node, a footer", {addNode, contract, group, unGroup, expandAll}, false, true, outer},
        {"a user node, a filter", {addNode, filterOn, group, filterOff, unGroup}, false, false, outer},
        {"a header hidden while grouped", {group, hideHeader, unGroup}},
        {"a contracted header hidden while grouped", {group, contractFirstHeader, hideHeader, unGroup}},
        {"a header hidden while grouped, a footer", {group, hideHeader, unGroup}, true, true},
        {"a summary row hidden while grouped", {group, hideSummary, unGroup}, true},
        {"a header and a summary row hidden, a filter", {group, hideSummary, filterOn, hideHeader, filterOff, unGroup},
         true},
        {"a header hidden, a second level", {group, subGroup, hideHeader, unGroup}},
        {"a user node added while grouped", {group, addAt("r1", 2, false), unGroup}, false, false, {{"r1", 2}}},
        {"a contracted user node added while grouped, summary rows", {group, addAt("r1", 2, true), unGroup},
         true, false, {{"r1", 2}}},
        {"a user node added while grouped, a footer", {group, addAt("r5", 1, false), unGroup}, false, true,
         {{"r5", 1}}},
        {"a user node added while grouped, a second level", {group, addAt("r1", 2, false), subGroup, unGroup},
         false, false, {{"r1", 2}}},
        {"a user node added while grouped, grouped again", {group, addAt("r1", 2, false), group, unGroup}, false,
         false, {{"r1", 2}}},
        {"a user node added while grouped, a row hidden before", {hide, group, addAt("r1", 2, false), unGroup, showAll},
         false, false, {{"r1", 2}}},
        {"a user node added while grouped, a filter off", {filterOn, group, addAt("r3", 1, false), filterOff, unGroup},
         false, false, {{"r3", 1}}},
        {"a user node added while grouped, merged headers, a second level",
         {group, addAt("r1", 2, false), subGroup, unGroup}, true, false, {{"r1", 2}}, true},
        {"a header hidden while grouped, merged headers", {group, hideHeader, unGroup}, true, false, {}, true},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        load(grid, {{"r1", "p", "pump", "1"}, {"r2", "q", "valve", "2"}, {"r3", "p", "tank", "3"},
                    {"r4", "q", "pump", "4"}, {"r5", "p", "valve", "5"}});
        grid.Grouping()->SetSummary(k.summary);
        grid.Grouping()->SetMergeHeader(k.merged);
        grid.Grouping()->SetMergeSummary(k.merged);
        if (k.footer) {
            grid.SetRowCount(grid.RowCount() + 1);
            grid.SetCells(2, grid.RowCount() - 1, "total");
            grid.FloatingFooter()->SetVisible(true);
        }
        for (const Step& step : k.steps)
            step(grid);
        QStringList pairs;
        for (int r = 1; r < grid.RowCount() - grid.FixedFooters(); ++r)
            pairs << grid.Cells(0, r) + "=" + grid.Cells(2, r);
        pairs.sort();
        EXPECT_EQ(pairs, (QStringList{"r1=pump", "r2=valve", "r3=tank", "r4=pump", "r5=valve"})) << k.name;
        EXPECT_EQ(grid.ColCount(), 4) << k.name;
        EXPECT_EQ(grid.NumHiddenRows(), 0) << k.name;
        if (k.footer) {
            EXPECT_EQ(grid.Cells(2, grid.RowCount() - 1), "total") << k.name;
        }
        // the user's own node rows are still there with their spans, and
        // no other row is a node or a summary row
        QStringList nodes;
        QStringList expected;
        for (const Node& node : k.nodes)
            expected << QString("%1:%2").arg(node.name).arg(node.span);
        for (int r = 1; r < grid.RowCount(); ++r) {
            if (grid.IsNode(r))
                nodes << QString("%1:%2").arg(grid.Cells(0, r)).arg(grid.GetNodeSpan(r));
            EXPECT_FALSE(grid.IsSummary(r)) << k.name << " row " << r;
            for (int c = 0; c < grid.ColCount(); ++c)
                EXPECT_FALSE(grid.IsMergedNonBaseCell(c, r)) << k.name << " cell " << c << "," << r;
        }
        EXPECT_EQ(nodes, expected) << k.name;
        EXPECT_EQ(grid.GroupColumn(), -1) << k.name;
    }
}

// A grid whose rows are all filtered out, and an empty one, group and
// ungroup without losing or adding a row.
TEST(ExGridGrouping, AGridWithEveryRowFilteredOutGroupsAndComesBackWhole)
{
    TExStringGrid grid;
    load(grid, {{"r1", "q", "pump", "1"}, {"r2", "q", "valve", "2"}});
    grid.Filter()->ColumnFilter(1)->SetCondition("p");
    grid.SetFilterActive(true);
    grid.Group(2);
    grid.SetFilterActive(false);
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 0), (QStringList{"name", "r1", "r2"}));
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{"value", "pump", "valve"}));

    TExStringGrid empty;
    const int rows = empty.RowCount();
    const int cols = empty.ColCount();
    empty.Group(2);
    empty.UnGroup();
    EXPECT_EQ(empty.RowCount(), rows);
    EXPECT_EQ(empty.ColCount(), cols);
    for (int c = 0; c < cols; ++c)
        EXPECT_EQ(columnTexts(empty, c).join(""), "") << c;
}


// A row hidden inside a group after the grouping, then its group contracted:
// only that group's rows go, the next group's header stays with its rows,
// and expanding brings back the group's rows but not the hidden one.
TEST(ExGridGrouping, ContractingAGroupWithAHiddenRowLeavesTheNextGroupAlone)
{
    TExStringGrid grid;
    load(grid, {{"r1", "q", "pump", "1"}, {"r2", "q", "pump", "2"}, {"r3", "q", "pump", "3"},
                {"r4", "q", "valve", "4"}, {"r5", "q", "valve", "5"}});
    grid.Group(2);
    ASSERT_EQ(layout(grid, 1), (QStringList{"H:pump", "D:q", "D:q", "D:q", "H:valve", "D:q", "D:q"}));
    grid.HideRows(grid.DisplayToRealRow(3), grid.DisplayToRealRow(3));
    grid.ContractNode(grid.DisplayToRealRow(1));
    EXPECT_EQ(layout(grid, 1), (QStringList{"H:pump", "H:valve", "D:q", "D:q"}));
    EXPECT_EQ(columnTexts(grid, 0).mid(1), (QStringList{"", "", "r4", "r5"}));
    grid.ExpandNode(grid.DisplayToRealRow(1));
    EXPECT_EQ(columnTexts(grid, 0).mid(1), (QStringList{"", "r1", "r3", "", "r4", "r5"}));
}

// Column acts on a grouped grid that carry the first column away, onto it or
// past it keep the headers as node rows: ungrouping gives every row its own
// group value back and leaves no header, also when the groups were
// contracted during the act and expanded after it.
TEST(ExGridGrouping, ColumnActsOnTheFirstColumnKeepTheGroupsWithTheirRows)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
    };
    const std::vector<Case> cases = {
        {"first column moved", [](TExStringGrid& g) { g.MoveColumn(0, 1); }},
        {"a column moved to the first", [](TExStringGrid& g) { g.MoveColumn(2, 0); }},
        {"first column swapped", [](TExStringGrid& g) { g.SwapColumns(0, 1); }},
        {"a column inserted first", [](TExStringGrid& g) { g.InsertCols(0, 1); }},
        {"first column removed", [](TExStringGrid& g) { g.RemoveCols(0, 1); }},
    };
    const auto columnOf = [](TExStringGrid& g, const QString& caption) {
        for (int c = 0; c < g.ColCount(); ++c)
            if (g.Cells(c, 0) == caption)
                return c;
        return -1;
    };
    for (const bool contracted : {false, true}) {
        for (const Case& c : cases) {
            TExStringGrid grid;
            load(grid,
                 {{"r1", "B", "x", "1"}, {"r2", "A", "x", "2"}, {"r3", "B", "x", "3"}, {"r4", "A", "x", "4"},
                  {"r5", "C", "x", "5"}, {"r6", "A", "x", "6"}},
                 0);
            grid.Group(1);
            if (contracted)
                grid.ContractAll();
            c.act(grid);
            if (contracted) {
                EXPECT_EQ(grid.RowCount(), 4) << c.name << ": three headers shown";
                grid.ExpandAll();
            }
            EXPECT_EQ(grid.RowCount(), 10) << c.name << " contracted " << contracted;
            for (int r : {1, 5, 8})
                EXPECT_TRUE(grid.IsNode(r)) << c.name << " contracted " << contracted << " row " << r;
            grid.UnGroup();
            ASSERT_EQ(grid.RowCount(), 7) << c.name << " contracted " << contracted;
            const int kind = columnOf(grid, "letter");
            const int number = columnOf(grid, "number");
            ASSERT_GE(kind, 0) << c.name;
            ASSERT_GE(number, 0) << c.name;
            const QStringList kinds{"B", "A", "B", "A", "C", "A"};
            for (int r = 1; r < grid.RowCount(); ++r) {
                EXPECT_FALSE(grid.IsNode(r)) << c.name << " row " << r;
                bool ok = false;
                const int n = grid.Cells(number, r).toInt(&ok);
                ASSERT_TRUE(ok && n >= 1 && n <= 6) << c.name << " row " << r << ": " << grid.Cells(number, r).toStdString();
                EXPECT_EQ(grid.Cells(kind, r), kinds[n - 1]) << c.name << " contracted " << contracted << " row " << r;
            }
        }
    }
}

// Columns inserted, moved, swapped or removed while sub-grouped, and rows
// filtered out meanwhile: ungrouping (with or without taking the second
// level away first) gives every record its own value in each of its
// columns, wherever the columns now stand; a removed column takes only its
// own values, and no header row stays behind as a record.
TEST(ExGridGrouping, ColumnActsWhileSubGroupedKeepEveryRecordsValues)
{
    using Step = std::function<void(TExStringGrid&)>;
    const QStringList captions{"id", "kind", "sub", "qty", "note"};
    const std::vector<QStringList> records{{"#1", "A", "p", "10", "n1"}, {"#2", "B", "p", "20", "n2"},
                                           {"#3", "B", "p", "30", "n3"}, {"#4", "A", "p", "40", "n4"},
                                           {"#5", "C", "q", "50", "n5"}, {"#6", "A", "q", "60", "n6"}};
    const auto filterOut = [](const char* id) {
        return [id](TExStringGrid& g) {
            g.Filter()->ColumnFilter(0)->SetCondition(QStringLiteral("!") + id);
            g.SetFilterActive(true);
        };
    };
    struct Case {
        const char* name;
        Step act;
        const char* removed = ""; // the caption of a column the act removes
    };
    // grouped by kind, the grid is id|sub|qty|note with sub in column 1
    const std::vector<Case> cases{
        {"a column inserted first", [](TExStringGrid& g) { g.InsertCols(0, 1); }},
        {"a column inserted before sub", [](TExStringGrid& g) { g.InsertCols(1, 1); }},
        {"id moved behind qty", [](TExStringGrid& g) { g.MoveColumn(0, 2); }},
        {"sub moved behind note", [](TExStringGrid& g) { g.MoveColumn(1, 3); }},
        {"sub swapped with note", [](TExStringGrid& g) { g.SwapColumns(1, 3); }},
        {"qty, the column of the sub headers' texts, removed", [](TExStringGrid& g) { g.RemoveCols(2, 1); }, "qty"},
        {"sub removed", [](TExStringGrid& g) { g.RemoveCols(1, 1); }, "sub"},
        {"a filter hides #3", filterOut("#3")},
        {"a filter hides #5, alone in its group", filterOut("#5")},
    };
    for (const bool subFirst : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (subFirst ? ", SubUnGroup first" : ""));
            TExStringGrid grid;
            grid.SetColCount(5);
            grid.SetFixedCols(0);
            grid.SetRowCount(1 + int(records.size()));
            grid.SetFixedRows(1);
            for (int c = 0; c < 5; ++c) {
                grid.SetCells(c, 0, captions[c]);
                for (int r = 1; r < grid.RowCount(); ++r)
                    grid.SetCells(c, r, records[size_t(r - 1)][c]);
            }
            grid.Group(1);
            grid.SubGroup(1);
            k.act(grid);
            if (subFirst) {
                for (int c = 0; c < grid.ColCount(); ++c)
                    if (grid.Cells(c, 0) == "sub")
                        grid.SubUnGroup(c);
            }
            grid.UnGroup();
            grid.SetFilterActive(false);
            ASSERT_EQ(grid.RowCount(), 1 + int(records.size()));
            EXPECT_EQ(grid.NumHiddenRows(), 0);
            std::vector<QStringList> got;
            for (int r = 1; r < grid.RowCount(); ++r) {
                EXPECT_FALSE(grid.IsNode(r)) << "row " << r;
                QStringList fields;
                for (const QString& caption : captions) {
                    int column = -1;
                    for (int c = 0; c < grid.ColCount(); ++c)
                        if (grid.Cells(c, 0) == caption)
                            column = c;
                    fields << (column < 0 ? QString() : grid.Cells(column, r));
                }
                got.push_back(fields);
            }
            std::ranges::sort(got, [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
            std::vector<QStringList> expected = records;
            const int removed = int(captions.indexOf(k.removed));
            for (QStringList& record : expected)
                if (removed >= 0)
                    record[removed].clear();
            for (size_t i = 0; i < expected.size() && i < got.size(); ++i)
                EXPECT_EQ(got[i], expected[i]);
        }
    }
}

// A header row is no record: a removal naming it (contracted or not, alone
// or with some of the rows) takes the records named and leaves the header
// over the rest of its group, so that UnGroup gives every record its own
// group's value, never the value of the group above nor an empty one. A
// group whose every record went goes with its header and summary row.
TEST(ExGridGrouping, RemovingHeaderRowsKeepsEachRecordsValue)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        QStringList left; // name=value of the records left
        int headers;      // header rows left before UnGroup
    };
    const QStringList all{"r1=a", "r2=a", "r3=b", "r4=b", "r5=c"};
    // grouped: H:a r1 r2 H:b r3 r4 H:c r5 in rows 1..8 (with summary rows
    // after r2, r4 and r5 where summary is on: rows 1..11)
    const std::vector<Case> cases{
        {"header b removed", [](TExStringGrid& g) { g.RemoveRows(g.FixedRows() + 3 + g.Grouping()->Summary(), 1); },
         all, 3},
        {"the first header removed", [](TExStringGrid& g) { g.RemoveRows(1, 1); }, all, 3},
        {"a contracted header removed",
         [](TExStringGrid& g) {
             const int b = g.FixedRows() + 3 + g.Grouping()->Summary();
             g.ContractNode(g.DisplayToRealRow(b));
             g.RemoveRows(b, 1);
             EXPECT_TRUE(g.GetNodeState(b)) << "the contracted header stays contracted";
             EXPECT_EQ(g.NumHiddenRows(), 2);
             g.ExpandAll();
         },
         all, 3},
        {"header b removed with r3", [](TExStringGrid& g) { g.RemoveRows(g.FixedRows() + 3 + g.Grouping()->Summary(), 2); },
         {"r1=a", "r2=a", "r4=b", "r5=c"}, 3},
        {"r2, header b and r3 removed",
         [](TExStringGrid& g) { g.RemoveRows(g.FixedRows() + 2, 3 + g.Grouping()->Summary()); },
         {"r1=a", "r4=b", "r5=c"}, 3},
        {"header c removed with its only row",
         [](TExStringGrid& g) { g.RemoveRows(g.FixedRows() + 6 + 2 * g.Grouping()->Summary(), 2); },
         {"r1=a", "r2=a", "r3=b", "r4=b"}, 2},
        {"every row removed", [](TExStringGrid& g) { g.RemoveRows(g.FixedRows(), g.RowCount() - g.FixedRows()); },
         {}, 0},
    };
    for (const bool summary : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (summary ? ", summary rows" : ""));
            TExStringGrid grid;
            load(grid, {{"r1", "p", "a", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "b", "4"},
                        {"r5", "p", "c", "5"}});
            grid.Grouping()->SetSummary(summary);
            grid.Group(2);
            k.act(grid);
            int headers = 0;
            for (int r = 1; r < grid.RowCount(); ++r) {
                if (!grid.IsNode(r))
                    continue;
                ++headers;
                EXPECT_TRUE(r + 1 < grid.RowCount() && !grid.IsNode(r + 1) && !grid.IsSummary(r + 1))
                    << "row " << r << " is a header without rows";
            }
            EXPECT_EQ(headers, k.headers);
            grid.UnGroup();
            EXPECT_EQ(grid.NumHiddenRows(), 0);
            QStringList pairs;
            for (int r = 1; r < grid.RowCount(); ++r) {
                EXPECT_FALSE(grid.IsNode(r) || grid.IsSummary(r)) << "row " << r;
                pairs << grid.Cells(0, r) + "=" + grid.Cells(2, r);
            }
            EXPECT_EQ(pairs, k.left);
        }
    }
}

// A record keeps its group's value through acts on its cells and columns
// after a removal named its header (which stays): its first column removed
// (shown or while the record is hidden), its row colours taken off, its
// first cell cleared or cut.
TEST(ExGridGrouping, RecordsOfARemovedHeaderKeepItsValueThroughCellActs)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&, int)> act; // the row of r3
    };
    const std::vector<Case> cases{
        {"the first column removed", [](TExStringGrid& g, int) { g.RemoveCols(0, 1); }},
        {"the first two columns removed", [](TExStringGrid& g, int) { g.RemoveCols(0, 2); }},
        {"the second column removed", [](TExStringGrid& g, int) { g.RemoveCols(1, 1); }},
        {"the first column removed while r3 is hidden",
         [](TExStringGrid& g, int r3) {
             g.HideRows(r3, 1);
             g.RemoveCols(0, 1);
             g.UnHideRowsAll();
         }},
        {"row colours taken off",
         [](TExStringGrid& g, int r3) {
             for (const int r : {r3, r3 + 1}) {
                 g.SetRowColor(r, clNone);
                 g.SetRowColorTo(r, clNone);
                 g.SetRowFontColor(r, clNone);
             }
         }},
        {"the first cells cleared", [](TExStringGrid& g, int r3) { g.ClearRect(0, r3, 0, r3 + 1); }},
        {"the first cells cleared, then the first column removed",
         [](TExStringGrid& g, int r3) {
             g.ClearRect(0, r3, 0, r3 + 1);
             g.RemoveCols(0, 1);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid grid;
        // no fixed column: every act reaches the first cells
        load(grid,
             {{"r1", "p", "a", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "b", "4"},
              {"r5", "p", "c", "5"}},
             0);
        grid.Group(2);
        // H:a r1 r2 H:b r3 r4 H:c r5: header b stays over r3 and r4
        grid.RemoveRows(4, 1);
        ASSERT_EQ(grid.Cells(grid.ColCount() - 1, 5), "3");
        k.act(grid, 5);
        grid.UnGroup();
        QStringList pairs;
        for (int r = 1; r < grid.RowCount(); ++r) {
            QString number;
            QString value;
            for (int c = 0; c < grid.ColCount(); ++c) {
                if (grid.Cells(c, 0) == "number")
                    number = grid.Cells(c, r);
                if (grid.Cells(c, 0) == "value")
                    value = grid.Cells(c, r);
            }
            pairs << number + "=" + value;
        }
        EXPECT_EQ(pairs, QStringList({"1=a", "2=a", "3=b", "4=b", "5=c"}));
    }
}

// A merged header shows its group's value whichever column the user moves
// while grouped, and UnGroup gives every record its own value back.
TEST(ExGridGrouping, MergedHeadersKeepTheirTextsThroughColumnMoves)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
    };
    // grouped by value: name|letter|number, the headers' texts in letter
    const std::vector<Case> cases = {
        {"letter moved behind number", [](TExStringGrid& g) { g.MoveColumn(1, 2); }},
        {"number moved before letter", [](TExStringGrid& g) { g.MoveColumn(2, 1); }},
        {"name moved behind letter", [](TExStringGrid& g) { g.MoveColumn(0, 1); }},
        {"letter swapped with number", [](TExStringGrid& g) { g.SwapColumns(1, 2); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TExStringGrid grid;
        load(grid, Sorted, 0);
        grid.Grouping()->SetMergeHeader(true);
        grid.Group(2);
        each.act(grid);
        for (const auto& [row, value] : {std::pair{1, "a"}, std::pair{4, "b"}}) {
            ASSERT_TRUE(grid.IsNode(row));
            QStringList shown;
            for (int c = 0; c < grid.ColCount(); ++c)
                if (!grid.IsMergedNonBaseCell(grid.DisplayToRealCol(c), row) && !grid.Cells(c, row).isEmpty())
                    shown << grid.Cells(c, row);
            EXPECT_EQ(shown, QStringList({value})) << "header row " << row;
        }
        grid.UnGroup();
        QStringList pairs;
        const auto columnOf = [&grid](const QString& caption) {
            for (int c = 0; c < grid.ColCount(); ++c)
                if (grid.Cells(c, 0) == caption)
                    return c;
            return -1;
        };
        for (int r = 1; r < grid.RowCount(); ++r)
            pairs << grid.Cells(columnOf("name"), r) + "=" + grid.Cells(columnOf("letter"), r) +
                         grid.Cells(columnOf("value"), r) + grid.Cells(columnOf("number"), r);
        EXPECT_EQ(pairs, QStringList({"r1=pa1", "r2=qa2", "r3=pb3", "r4=qb4"}));
    }
}

// A row hidden before grouping and shown again after columns were moved and
// removed while grouped: the grouping made again around it may find no
// column for the headers' texts where a new grouping puts them; the headers
// show their values in the column that showed them before, merged or not.
TEST(ExGridGrouping, HeadersKeepTheirTextsWhenARowHiddenBeforeGroupingIsShownAfterColumnsWent)
{
    struct Case {
        const char* name;
        bool merge;
        bool summary;
        std::function<void(TExStringGrid&)> columns;
    };
    // grouped by value: name|letter|number; hidden: r3 (value b)
    const std::vector<Case> cases = {
        {"name moved behind letter, letter and number removed, merged with summaries", true, true,
         [](TExStringGrid& g) {
             g.MoveColumn(0, 1);
             g.RemoveCols(0, 1);
             g.RemoveCols(1, 1);
         }},
        {"letter and number removed, merged", true, false, [](TExStringGrid& g) { g.RemoveCols(1, 2); }},
        {"letter and number removed, summaries", false, true, [](TExStringGrid& g) { g.RemoveCols(1, 2); }},
        {"name and number removed", false, false,
         [](TExStringGrid& g) {
             g.RemoveCols(2, 1);
             g.RemoveCols(0, 1);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TExStringGrid grid;
        load(grid, {{"r1", "p", "a", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "c", "4"}}, 0);
        grid.Grouping()->SetMergeHeader(each.merge);
        grid.Grouping()->SetSummary(each.summary);
        grid.HideRow(3);
        grid.Group(2);
        each.columns(grid);
        grid.UnHideRowsAll();
        QStringList headers;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            if (grid.IsNode(r))
                headers << grid.Cells(0, r);
        EXPECT_EQ(headers, QStringList({"a", "b", "c"}));
    }
}

// A row hidden before grouping and shown while grouped joins its group, and
// the groups stay as they were: the sums in their headers, and the group the
// user contracted (showing every hidden row shows the rows the user hid,
// never those of a contracted group).
TEST(ExGridGrouping, ShowingARowWhileGroupedKeepsTheSumsAndTheContraction)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> hide;
        std::function<void(TExStringGrid&)> show;
        bool contracted; // group c after the rows are shown
    };
    const std::vector<Case> cases = {
        {"HideRow, UnHideRow", [](TExStringGrid& g) { g.HideRow(3); },
         [](TExStringGrid& g) {
             for (int real = 0; real < g.TotalRowCount(); ++real)
                 if (g.IsHiddenRow(real) && g.AllGridCells(0, real) == "r3")
                     g.UnHideRow(real);
         },
         true},
        {"HideRow, UnHideRowsAll", [](TExStringGrid& g) { g.HideRow(3); },
         [](TExStringGrid& g) { g.UnHideRowsAll(); }, true},
        {"a filter on and off",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(0)->SetCondition("!r3");
             g.SetFilterActive(true);
         },
         [](TExStringGrid& g) { g.SetFilterActive(false); }, true},
    };
    for (const bool summary : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(each.name) + (summary ? ", summary rows" : ""));
            TExStringGrid grid;
            load(grid, {{"r1", "p", "a", "10"}, {"r2", "q", "a", "20"}, {"r3", "p", "b", "30"},
                        {"r4", "q", "b", "40"}, {"r5", "p", "c", "50"}});
            grid.Grouping()->SetSummary(summary);
            each.hide(grid);
            grid.Group(2);
            grid.GroupSum(2);
            const int c = summary ? 8 : 6;
            ASSERT_EQ(grid.Cells(1, c), "c");
            grid.SetNodeState(c, true);
            each.show(grid);
            // H:a r1 r2 (S) H:b r3 r4 (S) H:c r5 (S)
            const QStringList sums = summary ? QStringList({"", "10", "20", "30.00", "", "30", "40", "70.00", ""})
                                             : QStringList({"30.00", "10", "20", "70.00", "30", "40", "50.00"});
            QStringList got;
            for (int r = 1; r <= sums.size() && r < grid.RowCount(); ++r)
                got << grid.Cells(2, r);
            EXPECT_EQ(got, sums);
            QStringList rows{"H:", "D:r1", "D:r2", "H:", "D:r3", "D:r4", "H:"};
            if (!each.contracted)
                rows << "D:r5";
            if (summary) {
                rows.insert(3, "S:");
                rows.insert(7, "S:");
                rows << "S:";
            }
            EXPECT_EQ(layout(grid, 0), rows);
            if (summary) {
                EXPECT_EQ(grid.Cells(2, grid.RowCount() - 1), "50.00");
            }
            EXPECT_EQ(grid.GetNodeState(summary ? 9 : 7), each.contracted) << "group c";
            grid.UnGroup();
            EXPECT_EQ(grid.NumHiddenRows(), 0);
            EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r3", "r4", "r5"}));
            EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b", "c"}));
        }
    }
}

// The header and summary rows go at UnGroup; every record keeps the row
// mark and the height it had while grouped, whatever summary rows, merged
// headers or a contracted group stood around it, and a record hidden while
// grouped comes back at its place among the records.
TEST(ExGridGrouping, UngroupingLeavesEachRecordItsPlaceMarkAndHeight)
{
    struct Case {
        const char* name;
        bool summary;
        bool merged;
        bool contractB;
        bool hideR4;
    };
    const QStringList marked{"r2", "r3", "r6"};
    const auto heightOf = [](const QString& name) { return 20 + name.mid(1).toInt(); };
    for (const Case k : {Case{"plain headers", false, false, false, false},
                         Case{"summary rows", true, false, false, false},
                         Case{"merged headers and summaries", true, true, false, false},
                         Case{"summary rows, group b contracted", true, false, true, false},
                         Case{"summary rows, r4 hidden", true, false, false, true},
                         Case{"plain headers, r4 hidden", false, false, false, true}}) {
        TExStringGrid grid;
        load(grid, {{"r1", "p", "a", "1"}, {"r2", "q", "a", "2"}, {"r3", "p", "b", "3"}, {"r4", "q", "b", "4"},
                    {"r5", "p", "c", "5"}, {"r6", "q", "c", "6"}});
        grid.Grouping()->SetSummary(k.summary);
        grid.Grouping()->SetMergeHeader(k.merged);
        grid.Grouping()->SetMergeSummary(k.merged);
        grid.Group(2);
        grid.MouseActions()->SetDisjunctRowSelect(true);
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            const QString name = grid.Cells(0, r);
            if (name.isEmpty())
                continue;
            grid.SetRowHeights(r, heightOf(name));
            grid.SetRowSelect(r, marked.contains(name));
        }
        if (k.contractB) {
            const int header = int(columnTexts(grid, 1).indexOf("b"));
            ASSERT_TRUE(grid.IsNode(header)) << k.name;
            grid.ContractNode(grid.DisplayToRealRow(header));
        }
        if (k.hideR4) {
            const int at = int(columnTexts(grid, 0).indexOf("r4"));
            grid.HideRows(at, at);
        }
        grid.UnGroup();
        grid.UnHideRowsAll();
        EXPECT_EQ(columnTexts(grid, 0), QStringList({"name", "r1", "r2", "r3", "r4", "r5", "r6"})) << k.name;
        EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b", "c", "c"})) << k.name;
        for (int r = 1; r < grid.RowCount(); ++r) {
            const QString name = grid.Cells(0, r);
            EXPECT_EQ(grid.RowHeights(r), heightOf(name)) << k.name << " " << name.toStdString();
            if (!k.contractB && !k.hideR4) {
                EXPECT_EQ(grid.RowSelect(r), marked.contains(name)) << k.name << " " << name.toStdString();
            }
        }
    }
}

// A column mixing numbers and texts: each value opens one group, whatever
// order a comparison of a number with a text would give from either side.
TEST(ExGridGrouping, ColumnsOfNumbersAndTextsOpenOneGroupPerValue)
{
    const std::vector<QStringList> columns = {
        {"p", "q", "250", "p", "p", "q", "p"},
        {"10", "a", "9", "a", "10", "b", "9", "a"},
        {"x", "1.5", "x", "-3", "y", "1.5", "x"},
    };
    for (const QStringList& values : columns) {
        TExStringGrid grid;
        grid.SetColCount(4);
        grid.SetRowCount(1 + int(values.size()));
        grid.SetFixedRows(1);
        for (int i = 0; i < values.size(); ++i) {
            grid.SetCells(0, i + 1, QStringLiteral("r%1").arg(i));
            grid.SetCells(2, i + 1, values[i]);
        }
        grid.Group(2);
        QStringList headers;
        QString header;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            if (grid.IsNode(r)) {
                header = grid.Cells(1, r);
                headers << header;
                continue;
            }
            EXPECT_EQ(values[grid.Cells(0, r).mid(1).toInt()], header) << values.join(' ').toStdString();
        }
        QStringList distinct = values;
        distinct.removeDuplicates();
        EXPECT_EQ(headers.size(), distinct.size()) << headers.join(' ').toStdString();
    }
}

// A count written over a merged header's text stays that header's text
// through a column put before it; the group's value comes back at UnGroup.
TEST(ExGridGrouping, AnAggregateOverTheHeaderTextStaysThroughAColumnInserted)
{
    TExStringGrid grid;
    load(grid, Sorted);
    grid.Grouping()->SetMergeHeader(true);
    grid.Group(2);
    grid.GroupCount(1);
    EXPECT_EQ(grid.GridCells(1, 1), "2");
    grid.InsertCols(0, 1);
    EXPECT_EQ(grid.GridCells(1, 1), "") << "nothing written into the column moved in";
    EXPECT_EQ(grid.GridCells(2, 1), "2");
    grid.UnGroup();
    EXPECT_EQ(columnTexts(grid, 2), QStringList({"value", "a", "a", "b", "b"}));
}
