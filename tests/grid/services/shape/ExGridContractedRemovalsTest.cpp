// Removals by value take the rows a contracted node hides as they take
// shown rows: RemoveDuplicates compares them, RemoveCheckedRows looks at
// their boxes. The node stays contracted over the rows left, and no row
// after it comes into it; a node whose head goes shows the rows left under
// it.

#include "grid/engine/ExGrid.h"
#include "tests/grid/services/shape/SixRecords.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>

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
