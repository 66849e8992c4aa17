// The footer and the row structure, with every footer style: only the
// fixed-last-row footer owns a row, which no hiding, showing, removal,
// contraction or row-count change moves, empties or hides, and whose sum and
// count are right after each step; with the preview styles the last row is a
// data row like any other.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const TFooterStyle allStyles[] = {fsFixedLastRow, fsColumnPreview, fsCustomPreview, fsCustomPaint};

const char* styleName(TFooterStyle style)
{
    switch (style) {
    case fsFixedLastRow:
        return "fixed last row";
    case fsColumnPreview:
        return "column preview";
    case fsCustomPreview:
        return "custom preview";
    default:
        return "custom paint";
    }
}

// A header row and the data rows r1.., each named in column 0 and holding its
// number in column 1; the fixed-last-row footer adds its own row below them,
// summing column 1 and counting in column 2 over the shown rows.
std::unique_ptr<TExStringGrid> styledGrid(TFooterStyle style, int dataRows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(3);
    grid->SetRowCount(dataRows + (style == fsFixedLastRow ? 2 : 1));
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetCells(0, 0, QStringLiteral("name"));
    for (int r = 1; r <= dataRows; ++r) {
        grid->SetCells(0, r, QStringLiteral("r%1").arg(r));
        grid->SetCells(1, r, QString::number(r));
    }
    TFloatingFooter& footer = *grid->FloatingFooter();
    footer.SetCalculateHiddenRows(false);
    footer.SetFooterStyle(style);
    footer.SetVisible(true);
    if (style == fsFixedLastRow) {
        footer.SetColumnCalc(1, acSUM);
        footer.SetColumnCalc(2, acCOUNT);
    }
    return grid;
}

// The names of the shown data rows, from the first below the header to the
// last above the footer rows.
QStringList dataNames(TExStringGrid& grid)
{
    QStringList names;
    for (int r = grid.FixedRows(); r < grid.RowCount() - grid.FixedFooters(); ++r)
        names << grid.Cells(0, r);
    return names;
}

QStringList names(std::initializer_list<int> rows)
{
    QStringList list;
    for (int r : rows)
        list << (r == 0 ? QString() : QStringLiteral("r%1").arg(r));
    return list;
}

void filterOn(TExStringGrid& g, const char* condition)
{
    g.Filter()->ColumnFilter(1)->SetCondition(QString::fromLatin1(condition));
    g.SetFilterActive(true);
}

// The sum of the numbers of the named rows (a blank row adds nothing).
int sumOf(const QStringList& rows)
{
    int sum = 0;
    for (const QString& name : rows)
        sum += name.mid(1).toInt();
    return sum;
}

} // namespace

TEST(ExGridFooterRows, NoDataRowLostWithAnyFooterStyle)
{
    const struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> change;
        QStringList expected;
    } cases[] = {
        {"filter hiding the last data row", [](TExStringGrid& g) { filterOn(g, "<6"); }, names({1, 2, 3, 4, 5})},
        {"filter on and off",
         [](TExStringGrid& g) {
             filterOn(g, "<6");
             g.SetFilterActive(false);
         },
         names({1, 2, 3, 4, 5, 6})},
        {"filter keeping only the last data row", [](TExStringGrid& g) { filterOn(g, ">5"); }, names({6})},
        {"RowCount grows by two", [](TExStringGrid& g) { g.SetRowCount(g.RowCount() + 2); },
         names({1, 2, 3, 4, 5, 6, 0, 0})},
        {"RowCount shrinks by one", [](TExStringGrid& g) { g.SetRowCount(g.RowCount() - 1); }, names({1, 2, 3, 4, 5})},
        {"AddRow", [](TExStringGrid& g) { g.AddRow(); }, names({1, 2, 3, 4, 5, 6, 0})},
        {"AddRow twice after a row is hidden",
         [](TExStringGrid& g) {
             g.HideRows(2, 2);
             g.AddRow();
             g.AddRow();
         },
         names({1, 3, 4, 5, 6, 0, 0})},
        {"HideRows of the last data row", [](TExStringGrid& g) { g.HideRows(6, 6); }, names({1, 2, 3, 4, 5})},
        {"HideRows and UnHideRows of the last data row",
         [](TExStringGrid& g) {
             g.HideRows(6, 6);
             g.UnHideRows(6, 6);
         },
         names({1, 2, 3, 4, 5, 6})},
        {"HideRows reaching past the data rows", [](TExStringGrid& g) { g.HideRows(5, 7); }, names({1, 2, 3, 4})},
        {"HideRows and UnHideRows reaching past the data rows",
         [](TExStringGrid& g) {
             g.HideRows(5, 7);
             g.UnHideRows(5, 7);
         },
         names({1, 2, 3, 4, 5, 6})},
        {"HideRows and UnHideRows beside a hidden column",
         [](TExStringGrid& g) {
             g.HideColumn(2);
             g.HideRows(5, 7);
             g.UnHideRows(5, 7);
         },
         names({1, 2, 3, 4, 5, 6})},
        {"HideRow and UnHideRow",
         [](TExStringGrid& g) {
             g.HideRow(3);
             g.UnHideRow(3);
         },
         names({1, 2, 3, 4, 5, 6})},
        {"HideRowsEx", [](TExStringGrid& g) { g.HideRowsEx(2, 3); }, names({1, 4, 5, 6})},
        {"HideRowsEx and UnHideRowsAll",
         [](TExStringGrid& g) {
             g.HideRowsEx(2, 3);
             g.UnHideRowsAll();
         },
         names({1, 2, 3, 4, 5, 6})},
        {"HideRowsEx reaching past the data rows and UnHideRowsAll",
         [](TExStringGrid& g) {
             g.HideRowsEx(5, 7);
             g.UnHideRowsAll();
         },
         names({1, 2, 3, 4, 5, 6})},
        {"two runs and UnHideRowsAll",
         [](TExStringGrid& g) {
             g.HideRows(2, 2);
             g.HideRows(5, 6);
             g.UnHideRowsAll();
         },
         names({1, 2, 3, 4, 5, 6})},
        {"RemoveRows reaching past the data rows", [](TExStringGrid& g) { g.RemoveRows(5, 3); }, names({1, 2, 3, 4})},
        {"RemoveRows of the last data row", [](TExStringGrid& g) { g.RemoveRows(6, 1); }, names({1, 2, 3, 4, 5})},
        {"RemoveRowsEx reaching past the data rows", [](TExStringGrid& g) { g.RemoveRowsEx(5, 3); },
         names({1, 2, 3, 4})},
        {"RemoveRowsEx with a row hidden", [](TExStringGrid& g) {
             g.HideRows(2, 2);
             g.RemoveRowsEx(4, 3);
         },
         names({1, 3, 4})},
        {"ContractAll over a node reaching past the data rows",
         [](TExStringGrid& g) {
             g.AddNode(4, 5);
             g.ContractAll();
         },
         names({1, 2, 3, 4})},
        {"ContractAll and ExpandAll",
         [](TExStringGrid& g) {
             g.AddNode(4, 5);
             g.ContractAll();
             g.ExpandAll();
         },
         names({1, 2, 3, 4, 5, 6})},
        {"ContractAll and ExpandAll with a row hidden",
         [](TExStringGrid& g) {
             g.HideRows(1, 1);
             g.AddNode(3, 5);
             g.ContractAll();
             g.ExpandAll();
         },
         names({2, 3, 4, 5, 6})},
        {"ContractNode over a node reaching past the data rows",
         [](TExStringGrid& g) {
             g.AddNode(4, 5);
             g.ContractNode(4);
         },
         names({1, 2, 3, 4})},
        {"ContractNode and ExpandNode",
         [](TExStringGrid& g) {
             g.AddNode(4, 5);
             g.ContractNode(4);
             g.ExpandNode(4);
         },
         names({1, 2, 3, 4, 5, 6})},
    };
    for (TFooterStyle style : allStyles) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(styleName(style), c.name).toStdString());
            auto grid = styledGrid(style, 6);
            c.change(*grid);
            EXPECT_EQ(dataNames(*grid), c.expected);
            if (style != fsFixedLastRow) {
                EXPECT_EQ(grid->FixedFooters(), 0);
                continue;
            }
            ASSERT_EQ(grid->FixedFooters(), 1);
            const int footer = grid->RowCount() - 1;
            EXPECT_EQ(grid->Cells(0, footer), "") << "the footer row is the last";
            EXPECT_EQ(grid->Cells(1, footer), QString::number(sumOf(c.expected)) + ".00");
            EXPECT_EQ(grid->Cells(2, footer), QString::number(c.expected.size()));
            EXPECT_EQ(grid->FloatingFooter()->ColumnCalc(1), acSUM);
            EXPECT_EQ(grid->FloatingFooter()->ColumnCalc(2), acCOUNT);
        }
    }
}

// The footer row is the fixed last row only while the style says so, also
// when the style changes while the footer shows; the row count then carries
// the footer row or leaves the last data row where it is.
TEST(ExGridFooterRows, FooterRowsFollowTheStyle)
{
    const struct Case {
        const char* name;
        TFooterStyle shownAs;
        TFooterStyle switchedTo;
        int footers;
    } cases[] = {
        {"fixed last row, then a preview", fsFixedLastRow, fsColumnPreview, 0},
        {"fixed last row, then custom paint", fsFixedLastRow, fsCustomPaint, 0},
        {"a preview, then fixed last row", fsCustomPreview, fsFixedLastRow, 1},
        {"the same style again", fsFixedLastRow, fsFixedLastRow, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = styledGrid(c.shownAs, 4);
        grid->FloatingFooter()->SetFooterStyle(c.switchedTo);
        EXPECT_EQ(grid->FixedFooters(), c.footers);
        const QString last = grid->Cells(1, grid->RowCount() - 1);
        ASSERT_FALSE(last.isEmpty());
        grid->SetRowCount(grid->RowCount() + 1);
        // the footer's row goes to the bottom; a data row stays put
        EXPECT_EQ(grid->Cells(1, grid->RowCount() - 1), c.footers == 1 ? last : QString());
        EXPECT_EQ(grid->Cells(1, grid->RowCount() - 2), c.footers == 1 ? QString() : last);
        grid->FloatingFooter()->SetVisible(false);
        EXPECT_EQ(grid->FixedFooters(), 0);
    }
}

// The default range reads the shown data rows, whatever the footer's style;
// a hidden column beside the hidden rows changes nothing.
TEST(ExGridFooterRows, DefaultColumnRangesReadTheShownDataRows)
{
    for (TFooterStyle style : allStyles) {
        for (bool hiddenColumn : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(styleName(style), hiddenColumn ? ", column 0 hidden" : "")
                             .toStdString());
            auto grid = styledGrid(style, 6);
            filterOn(*grid, ">3");
            if (hiddenColumn)
                grid->HideColumn(0);
            EXPECT_DOUBLE_EQ(grid->ColumnSum(1, -1, -1), 15);
            EXPECT_DOUBLE_EQ(grid->ColumnMin(1, -1, -1), 4);
            EXPECT_DOUBLE_EQ(grid->ColumnMax(1, -1, -1), 6);
            grid->SetFilterActive(false);
            grid->HideRows(4, 6);
            EXPECT_DOUBLE_EQ(grid->ColumnSum(1, -1, -1), 6);
            EXPECT_DOUBLE_EQ(grid->ColumnMin(1, -1, -1), 1);
            EXPECT_DOUBLE_EQ(grid->ColumnMax(1, -1, -1), 3);
        }
    }
}

// With its only data row hidden, or no data row at all, the grid keeps its
// footer row and sums to nothing.
TEST(ExGridFooterRows, NoShownDataRow)
{
    const struct Case {
        const char* name;
        int dataRows;
        std::function<void(TExStringGrid&)> change;
    } cases[] = {
        {"the only data row hidden", 1, [](TExStringGrid& g) { g.HideRows(1, 1); }},
        {"the only data row hidden past the footer", 1, [](TExStringGrid& g) { g.HideRows(1, 3); }},
        {"the only data row removed", 1, [](TExStringGrid& g) { g.RemoveRows(1, 2); }},
        {"no data row, hiding the footer's", 0, [](TExStringGrid& g) { g.HideRows(1, 1); }},
        {"no data row, removing the footer's", 0, [](TExStringGrid& g) { g.RemoveRowsEx(1, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = styledGrid(fsFixedLastRow, c.dataRows);
        c.change(*grid);
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->Cells(1, 1), "0.00");
        EXPECT_EQ(grid->Cells(2, 1), "0");
        EXPECT_DOUBLE_EQ(grid->ColumnSum(1, -1, -1), 0);
        grid->UnHideRowsAll();
        EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), "") << "the footer row stays the last";
    }
}
