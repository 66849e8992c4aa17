// Rows a filter hid inside a group (or a node of the user's) that was
// contracted afterwards: taking the filter off shows them under no
// contracted header, but keeps them with the contraction, so that opening
// the node shows them with its other rows.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/grouping/GroupedGridLookups.h"
#include "tests/grid/services/shape/SixRecords.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>
#include <vector>

namespace filteredcontraction {

using namespace groupedlookups;

// id|kind|sub|qty|note under one fixed row; grouped by kind the grid reads
// H1:A #1 #3 #6 H1:B #5 #2 H1:C #4 (the sort keeps no order inside B).
void fill(TExStringGrid& g)
{
    const QStringList rows[] = {{"id", "kind", "sub", "qty", "note"}, {"#1", "A", "p", "10", "n1"},
                                {"#2", "B", "q", "20", "n2"},         {"#3", "A", "q", "30", "n3"},
                                {"#4", "C", "p", "40", "n4"},         {"#5", "B", "p", "50", "n5"},
                                {"#6", "A", "r", "60", "n6"}};
    sixrecords::fillRows(g, rows);
}

// The shown rows: a header as H<level>:text (+ when contracted), a record by
// its id.
QString outline(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
        if (!g.IsNode(r)) {
            rows << g.Cells(0, r);
            continue;
        }
        QString text;
        for (int c = 1; c < g.ColCount() && text.isEmpty(); ++c)
            text = g.Cells(c, r);
        rows << QString("H%1:%2%3").arg(g.GetNodeLevel(r)).arg(text, g.GetNodeState(r) ? "+" : "");
    }
    return rows.join(' ');
}

void contract(TExStringGrid& g, const char* Header) { g.SetNodeState(headerRow(g, Header), true); }

void expand(TExStringGrid& g, const char* Header) { g.SetNodeState(headerRow(g, Header), false); }

void hideRecord(TExStringGrid& g, const char* Id) { g.HideRow(g.DisplayToRealRow(rowOf(g, Id))); }

} // namespace filteredcontraction

TEST(ExGridFilteredContraction, ShowingFilteredRowsKeepsThoseOfContractedGroupsUnderTheirHeader)
{
    using namespace filteredcontraction;
    using Act = std::function<void(TExStringGrid&)>;
    struct Case {
        const char* name;
        Act before;        // on the grouped grid, before the filter
        Act filterOff;     // the way the filtered rows come back
        const char* shown; // the outline afterwards
    };
    const Act filterActiveOff = [](TExStringGrid& g) { g.SetFilterActive(false); };
    const Act removeAll = [](TExStringGrid& g) { g.RemoveAllFilters(); };
    const Act removeLast = [](TExStringGrid& g) { g.RemoveLastFilter(); };
    const Act unHideAll = [](TExStringGrid& g) { g.UnHideRowsAll(); };
    const Act hideFive = [](TExStringGrid& g) { hideRecord(g, "#5"); };
    const std::vector<Case> cases{
        {"FilterActive off", nullptr, filterActiveOff, "H1:A+ H1:B #5 #2 H1:C #4"},
        {"RemoveAllFilters", nullptr, removeAll, "H1:A+ H1:B #5 #2 H1:C #4"},
        {"RemoveLastFilter", nullptr, removeLast, "H1:A+ H1:B #5 #2 H1:C #4"},
        {"UnHideRowsAll", nullptr, unHideAll, "H1:A+ H1:B #5 #2 H1:C #4"},
        // #5, hidden by hand, stays hidden
        {"FilterActive off, #5 hidden by hand", hideFive, filterActiveOff, "H1:A+ H1:B #2 H1:C #4"},
        {"RemoveAllFilters, #5 hidden by hand", hideFive, removeAll, "H1:A+ H1:B #2 H1:C #4"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid g;
        fill(g);
        g.Group(1);
        ASSERT_EQ(outline(g), "H1:A #1 #3 #6 H1:B #5 #2 H1:C #4");
        if (k.before)
            k.before(g);
        filterQty(g, ">25");
        contract(g, "A");
        k.filterOff(g);
        EXPECT_EQ(outline(g), QString(k.shown));
        expand(g, "A");
        EXPECT_EQ(outline(g), QString(k.shown).replace("H1:A+", "H1:A #1 #3 #6"));
    }
}

// A node of the user's over #4 #5 #6 (no grouping), #5 filtered out, the
// node contracted: the shown ids, a contracted node's with a +.
TEST(ExGridFilteredContraction, ShowingFilteredRowsKeepsThoseOfAContractedNodeInIt)
{
    using namespace filteredcontraction;
    const auto ids = [](TExStringGrid& g) {
        QStringList shown;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            shown << g.Cells(0, r) + (g.GetNodeState(r) ? "+" : "");
        return shown.join(' ');
    };
    using Act = std::function<void(TExStringGrid&)>;
    const std::vector<std::pair<const char*, Act>> routes{
        {"FilterActive off", [](TExStringGrid& g) { g.SetFilterActive(false); }},
        {"RemoveAllFilters", [](TExStringGrid& g) { g.RemoveAllFilters(); }},
        {"RemoveLastFilter", [](TExStringGrid& g) { g.RemoveLastFilter(); }},
    };
    for (const auto& [name, filterOff] : routes) {
        SCOPED_TRACE(name);
        TExStringGrid g;
        fill(g);
        g.AddNode(4, 3);
        filterQty(g, "!50");
        g.SetNodeState(4, true);
        EXPECT_EQ(ids(g), "#1 #2 #3 #4+");
        filterOff(g);
        EXPECT_EQ(ids(g), "#1 #2 #3 #4+");
        g.SetNodeState(4, false);
        EXPECT_EQ(ids(g), "#1 #2 #3 #4 #5 #6");
    }
}
