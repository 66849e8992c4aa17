// The fixed footer rows under the structure acts: grouping and sub-grouping,
// a row count set by code and a node whose span reaches past the records.
// Every footer row keeps its texts and stays last, one footer row or several,
// with records shown, hidden by hand or hidden by a filter.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace footerskept {

// Title rows "T<row><col>", records "r<i>|<i + 1>|k<i % 2>", footer rows
// "F<k><col>", three columns.
void build(TExStringGrid& g, int titles, int records, int footers)
{
    g.SetColCount(3);
    g.SetRowCount(titles + records + footers);
    g.SetFixedRows(titles);
    g.SetFixedCols(0);
    g.SetFixedFooters(footers);
    for (int r = 0; r < titles; ++r)
        for (int c = 0; c < 3; ++c)
            g.SetCells(c, r, QStringLiteral("T%1%2").arg(r).arg(c));
    for (int i = 0; i < records; ++i) {
        g.SetCells(0, titles + i, QStringLiteral("r%1").arg(i));
        g.SetCells(1, titles + i, QString::number(i + 1));
        g.SetCells(2, titles + i, QStringLiteral("k%1").arg(i % 2));
    }
    for (int k = 0; k < footers; ++k)
        for (int c = 0; c < 3; ++c)
            g.SetCells(c, titles + records + k, QStringLiteral("F%1%2").arg(k).arg(c));
}

QString rowText(TExStringGrid& g, int r)
{
    QStringList cells;
    for (int c = 0; c < g.ColCount(); ++c)
        cells << g.Cells(c, r);
    return cells.join('|');
}

// The shown rows from First on.
QStringList rowsFrom(TExStringGrid& g, int First)
{
    QStringList rows;
    for (int r = First; r < g.RowCount(); ++r)
        rows << rowText(g, r);
    return rows;
}

// Every row, hidden ones shown again and the filter off.
QStringList everyRow(TExStringGrid& g)
{
    g.SetFilterActive(false);
    g.UnHideRowsAll();
    return rowsFrom(g, 0);
}

QStringList footerTexts(int footers, int skippedColumn = -1)
{
    QStringList rows;
    for (int k = 0; k < footers; ++k) {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            if (c != skippedColumn)
                cells << QStringLiteral("F%1%2").arg(k).arg(c);
        rows << cells.join('|');
    }
    return rows;
}

// The ways the records stand when an act comes: all shown, the second hidden
// by hand, those of k1 (the second and the fourth) hidden by a filter.
struct Hiding {
    const char* name;
    std::function<void(TExStringGrid&, int titles)> hide;
};
const Hiding hidings[] = {
    {"shown", [](TExStringGrid&, int) {}},
    {"hidden by hand", [](TExStringGrid& g, int titles) { g.HideRow(titles + 1); }},
    {"filtered",
     [](TExStringGrid& g, int) {
         g.Filter()->ColumnFilter(2)->SetCondition(QStringLiteral("k0"));
         g.SetFilterActive(true);
     }},
};

} // namespace footerskept

// Grouping takes the grouped column out of every row and gives it back at
// UnGroup: every footer row gets its own cell back, not the last one alone,
// and sub-grouping writes into no footer row ([|F01|] [F10|F11|F12] before).
TEST(ExGridFooterRowsKept, GroupingGivesEveryFooterRowItsCellsBack)
{
    using namespace footerskept;
    const struct {
        const char* name;
        int grouped;
        std::function<void(TExStringGrid&)> more;
    } acts[] = {
        {"Group(0)", 0, [](TExStringGrid&) {}},
        {"Group(1)", 1, [](TExStringGrid&) {}},
        {"Group(2)", 2, [](TExStringGrid&) {}},
        {"Group(2) SubGroup(0) SubUnGroup", 2,
         [](TExStringGrid& g) {
             g.SubGroup(0);
             g.SubUnGroup(0);
         }},
        {"Group(2) SubGroup(0)", 2, [](TExStringGrid& g) { g.SubGroup(0); }},
    };
    for (int titles : {1, 2})
        for (int footers : {1, 2, 3})
            for (const Hiding& hiding : hidings)
                for (const auto& act : acts) {
                    SCOPED_TRACE(testing::Message() << titles << " title rows, " << footers << " footer rows, "
                                                    << hiding.name << ", " << act.name);
                    TExStringGrid g;
                    build(g, titles, 4, footers);
                    QStringList before = everyRow(g);
                    hiding.hide(g, titles);
                    g.Group(act.grouped);
                    act.more(g);
                    // while grouped, the footer rows stand last without the grouped column
                    const QStringList grouped = rowsFrom(g, g.RowCount() - footers);
                    EXPECT_EQ(grouped, footerTexts(footers, act.grouped));
                    g.UnGroup();
                    QStringList after = everyRow(g);
                    ASSERT_EQ(after.size(), before.size());
                    EXPECT_EQ(after.mid(0, titles), before.mid(0, titles));
                    EXPECT_EQ(after.mid(after.size() - footers), footerTexts(footers));
                    // the grouping sorted the records: the same records, in its order
                    QStringList records = after.mid(titles, 4);
                    QStringList expected = before.mid(titles, 4);
                    std::ranges::sort(records);
                    std::ranges::sort(expected);
                    EXPECT_EQ(records, expected);
                }
}

// A row count set by code opens blank records, or takes the last shown
// records away, just above the footer rows: the footer rows keep their texts
// and stay last (before, the total became a record and a blank row the
// footer, and a smaller count made the last record the footer).
TEST(ExGridFooterRowsKept, ARowCountSetByCodeKeepsTheFooterRowsLast)
{
    using namespace footerskept;
    const QString blank = QStringLiteral("||");
    for (int titles : {1, 2})
        for (int footers : {1, 2})
            for (const Hiding& hiding : hidings)
                for (int delta : {1, 2, -1, -2}) {
                    SCOPED_TRACE(testing::Message() << titles << " title rows, " << footers << " footer rows, "
                                                    << hiding.name << ", RowCount " << delta);
                    TExStringGrid g;
                    build(g, titles, 4, footers);
                    const QStringList before = everyRow(g);
                    hiding.hide(g, titles);
                    const int shown = g.RowCount();
                    g.SetRowCount(shown + delta);
                    EXPECT_EQ(g.RowCount(), shown + delta);
                    EXPECT_EQ(g.FixedFooters(), footers);
                    EXPECT_EQ(rowsFrom(g, g.RowCount() - footers), footerTexts(footers));
                    QStringList records = before.mid(titles, 4);
                    if (delta > 0) {
                        for (int i = 0; i < delta; ++i)
                            records << blank;
                    } else {
                        // the last shown records go: r3 (r2 too) shown, or r2 (r0 too) under the filter
                        const bool filtered = hiding.name == std::string("filtered");
                        QStringList going;
                        if (filtered)
                            going = delta == -1 ? QStringList{"r2|3|k0"} : QStringList{"r0|1|k0", "r2|3|k0"};
                        else
                            going = delta == -1 ? QStringList{"r3|4|k1"} : QStringList{"r2|3|k0", "r3|4|k1"};
                        for (const QString& row : going)
                            records.removeOne(row);
                    }
                    EXPECT_EQ(everyRow(g), before.mid(0, titles) + records + footerTexts(footers));
                }
}

// The values met: two records under a title row, one footer row; one row
// more, then two fewer.
TEST(ExGridFooterRowsKept, ARowCountUpThenDownLeavesTheFooterRowLast)
{
    using namespace footerskept;
    TExStringGrid g;
    build(g, 1, 2, 1);
    g.SetRowCount(g.RowCount() + 1);
    EXPECT_EQ(everyRow(g), (QStringList{"T00|T01|T02", "r0|1|k0", "r1|2|k1", "||", "F00|F01|F02"}));
    g.SetRowCount(g.RowCount() - 2);
    EXPECT_EQ(everyRow(g), (QStringList{"T00|T01|T02", "r0|1|k0", "F00|F01|F02"}));
    // AddRowAtEnd, a row count one up, adds a record above the footer row too
    g.AddRowAtEnd();
    EXPECT_EQ(everyRow(g), (QStringList{"T00|T01|T02", "r0|1|k0", "||", "F00|F01|F02"}));
}

// A node's block ends at the last record: a span asked past it is cut there,
// so contracting the node hides no footer row (before, AddNode(3, 4) over four
// records took the footer rows in and ContractNode hid them); a footer row is
// no node.
TEST(ExGridFooterRowsKept, ANodeBlockEndsAtTheLastRecord)
{
    using namespace footerskept;
    for (int titles : {1, 2})
        for (int footers : {1, 2}) {
            SCOPED_TRACE(testing::Message() << titles << " title rows, " << footers << " footer rows");
            TExStringGrid g;
            build(g, titles, 4, footers);
            const QStringList before = everyRow(g);
            const int node = titles + 2; // r2: r2 and r3 are the records left below it
            g.AddNode(node, 4);
            EXPECT_EQ(g.GetNodeSpan(node), 2);
            g.ContractNode(node);
            EXPECT_EQ(g.NumHiddenRows(), 1);
            EXPECT_EQ(rowsFrom(g, g.RowCount() - footers), footerTexts(footers));
            g.ExpandNode(node);
            // a span set longer afterwards still ends at the last record
            g.SetNodeSpan(node, 10);
            g.ContractNode(node);
            EXPECT_EQ(g.NumHiddenRows(), 1);
            EXPECT_EQ(g.RowCount(), titles + 3 + footers);
            EXPECT_EQ(rowsFrom(g, g.RowCount() - footers), footerTexts(footers));
            g.ExpandNode(node);
            const int footer = g.RowCount() - 1;
            g.AddNode(footer, 1);
            EXPECT_FALSE(g.IsNode(footer));
            g.RemoveNode(node);
            EXPECT_EQ(everyRow(g), before);
        }
}
