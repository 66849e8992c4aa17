// Removals by value take the rows a contracted node hides as they take
// shown rows: RemoveDuplicates compares them, RemoveCheckedRows looks at
// their boxes. The node stays contracted over the rows left, and no row
// after it comes into it; a node whose head goes shows the rows left under
// it.

#include "grid/engine/ExGrid.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/shape/SixRecords.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>
#include <string>

TEST(ExGridContractedRemovals, RemovalsByValueReachIntoContractedNodes)
{
    using namespace sixrecords;
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> before; // on the records, the node still open
        std::function<void(TExStringGrid&)> act;
        const char* shown;
        const char* hidden;
    };
    constexpr int Note = 4;
    // boxes in the note column, on for the ids named
    const auto boxes = [](const QStringList& on) {
        return [on](TExStringGrid& g) {
            for (int r = g.FixedRows(); r < g.RowCount(); ++r)
                g.AddCheckBox(Note, r, on.contains(g.Cells(0, r)), false);
        };
    };
    const auto note = [](const char* id, const char* text) {
        return [=](TExStringGrid& g) { g.SetCells(Note, rowOf(g, id), text); };
    };
    const auto duplicates = [](TExStringGrid& g) { g.RemoveDuplicates(Note, true); };
    const auto checked = [](TExStringGrid& g) { g.RemoveCheckedRows(Note, true); };
    const Case cases[] = {
        // the node of #2 spans #2 #3 #4, contracted: #3 repeats #1's note
        {"RemoveDuplicates, a repeated row inside", note("#3", "n1"), duplicates, "#1 #2 #5 #6", "#4"},
        {"RemoveDuplicates, a repeated row inside, opened after", note("#3", "n1"),
         [](TExStringGrid& g) {
             g.RemoveDuplicates(Note, true);
             g.ExpandNode(realOf(g, "#2"));
         },
         "#1 #2 #4 #5 #6", ""},
        // #5 repeats #4's note, which the contracted node hides
        {"RemoveDuplicates, the row repeated inside", note("#5", "n4"), duplicates, "#1 #2 #6", "#3 #4"},
        {"RemoveDuplicates, the head repeated", note("#2", "n1"), duplicates, "#1 #3 #4 #5 #6", ""},
        {"RemoveCheckedRows, #3 and #5 checked", boxes({"#3", "#5"}), checked, "#1 #2 #6", "#4"},
        {"RemoveCheckedRows, the head and #4 checked", boxes({"#2", "#4"}), checked, "#1 #3 #5 #6", ""},
        {"RemoveCheckedRows, every row inside checked", boxes({"#3", "#4"}), checked, "#1 #2 #5 #6", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        c.before(g);
        const int head = realOf(g, "#2");
        g.AddNode(head, 3);
        g.ContractNode(head);
        ASSERT_EQ(shown(g), "#1 #2 #5 #6");
        c.act(g);
        EXPECT_EQ(shown(g), c.shown);
        EXPECT_EQ(hidden(g), c.hidden);
    }
}

// A node of span 0 reaches down to the next node row: contracted again after
// the removal, it hides the rows left there as ContractNode hid them.
TEST(ExGridContractedRemovals, ANodeOfSpanZeroHidesItsRowsAgainAfterARemovalByValue)
{
    using namespace sixrecords;
    constexpr int Note = 4;
    TExStringGrid g;
    fill(g);
    g.SetCells(Note, rowOf(g, "#3"), "n1");
    g.AddNode(realOf(g, "#2"), 0);
    g.AddNode(realOf(g, "#5"), 2);
    g.ContractNode(realOf(g, "#2"));
    ASSERT_EQ(shown(g), "#1 #2 #5 #6");
    g.RemoveDuplicates(Note, true);
    EXPECT_EQ(shown(g), "#1 #2 #5 #6");
    EXPECT_EQ(hidden(g), "#4");
    EXPECT_TRUE(g.GetNodeState(rowOf(g, "#2")));
    g.ExpandNode(realOf(g, "#2"));
    EXPECT_EQ(shown(g), "#1 #2 #4 #5 #6");
}

// A range of shown rows over nested contracted nodes of the user's: the rows
// from the first named to the last go, a node whose head goes shows the rows
// left under it, and a contracted node named last covers none of its rows.
// RemoveRows and RemoveSelectedRows over the range agree; RemoveUnSelectedRows
// over it keeps the rows named and those the nodes named hide.
TEST(ExGridContractedRemovals, ARangeOverNestedContractedNodes)
{
    using namespace sixrecords;
    struct Case {
        const char* name;
        bool outerContracted; // the outer node (#2..#5) contracted over the inner one (#3 #4)
        const char *first, *last;
        const char *shown, *hidden;         // after the range went (none: not played)
        const char *keptShown, *keptHidden; // after the rows outside it went (none: not played)
    };
    const Case cases[] = {
        // the outer node open: #1 #2 #3 #5 #6, #4 hidden under #3
        {"from the inner node to #5", false, "#3", "#5", nullptr, nullptr, "#3 #5", "#4"},
        {"from the outer node to the inner one", false, "#2", "#3", "#1 #4 #5 #6", "", nullptr, nullptr},
        {"from #1 to the outer node", false, "#1", "#2", "#3 #5 #6", "#4", nullptr, nullptr},
        // the outer node contracted: #1 #2 #6, #3 #4 #5 hidden under #2
        {"contracted: from the outer node to #6", true, "#2", "#6", nullptr, nullptr, "#2 #6", "#3 #4 #5"},
        {"contracted: from #1 to the outer node", true, "#1", "#2", "#3 #4 #5 #6", "", nullptr, nullptr},
    };
    using servicestest::RangeRemoval;
    for (const Case& c : cases) {
        for (const RangeRemoval how : servicestest::rangeRemovals) {
            const bool kept = how == RangeRemoval::UnSelectedRange;
            if (!(kept ? c.keptShown : c.shown))
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + servicestest::removalName(how));
            TExStringGrid g;
            fill(g);
            g.AddNode(realOf(g, "#2"), 4);
            g.AddNode(realOf(g, "#3"), 2);
            g.ContractNode(realOf(g, "#3"));
            if (c.outerContracted)
                g.ContractNode(realOf(g, "#2"));
            const int top = rowOf(g, c.first);
            const int bottom = rowOf(g, c.last);
            servicestest::removeRange(g, top, bottom, how);
            EXPECT_EQ(shown(g), QString(kept ? c.keptShown : c.shown));
            EXPECT_EQ(hidden(g), QString(kept ? c.keptHidden : c.hidden));
        }
    }
}
