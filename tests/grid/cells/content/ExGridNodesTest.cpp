// Node rows: levels, contracting and expanding through the hidden-row store,
// nesting, parents, child rows and the node glyph.

#include "tests/grid/cells/StringGridFixture.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/engine/ExGridCellSettings.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Ten rows numbered in column 1, one fixed row.
std::unique_ptr<TExStringGrid> numberedGrid(int rows = 10)
{
    auto grid = MakeStringGrid(3, rows);
    NumberRows(*grid, 1);
    return grid;
}

QStringList shownColumn(TExStringGrid& grid)
{
    QStringList texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts << grid.Cells(1, r);
    return texts;
}

TEST(NodeRows, ASpanOfFourGivesLevelsAndContractingRestoresTextsObjectsAndHeights)
{
    auto grid = numberedGrid(8);
    grid->AddComment(2, 3, QStringLiteral("note"));
    grid->SetRowHeights(3, 40);
    grid->AddNode(1, 4);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(grid->HasCellProperties(0, r) ? grid->CellProperties(0, r)->NodeLevel() : 0, r >= 1 && r <= 4 ? 1 : 0)
            << r;
    EXPECT_EQ(grid->GetNodeLevel(1), 1);
    EXPECT_EQ(grid->GetNodeSpan(1), 4);
    EXPECT_EQ(grid->GetNodeLevel(2), -1);
    grid->ContractNode(1);
    EXPECT_TRUE(grid->GetNodeState(1));
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "5", "6", "7"}));
    grid->ExpandNode(1);
    EXPECT_FALSE(grid->GetNodeState(1));
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(grid->GetComment(2, 3), QStringLiteral("note"));
    EXPECT_EQ(grid->RowHeights(3), 40);
}

TEST(NodeRows, SpansOfOneAndZero)
{
    auto one = numberedGrid(6);
    one->AddNode(2, 1);
    one->ContractNode(2);
    EXPECT_TRUE(one->GetNodeState(2));
    EXPECT_EQ(one->RowCount(), 6);

    auto zero = numberedGrid(8);
    zero->AddNode(1, 0);
    zero->AddNode(5, 2);
    zero->ContractNode(1);
    EXPECT_EQ(shownColumn(*zero), (QStringList{"0", "1", "5", "6", "7"})) << "down to the next node row";
    zero->ExpandNode(1);
    zero->ContractNode(5);
    zero->RemoveNode(5);
    zero->ContractNode(1);
    EXPECT_EQ(shownColumn(*zero), (QStringList{"0", "1"})) << "or to the end of the grid";
}

TEST(NodeRows, ExpandingAnOuterNodeShowsNestedBlocksAndLeavesTheInnerNodeExpanded)
{
    auto grid = numberedGrid(9);
    grid->AddNode(1, 6);
    grid->AddNode(3, 2);
    EXPECT_EQ(grid->GetNodeLevel(3), 2);
    grid->ContractNode(3);
    grid->ContractNode(1);
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "7", "8"}));
    grid->ExpandNode(1);
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_FALSE(grid->GetNodeState(3));
    EXPECT_EQ(grid->NumHiddenRows(), 0);
}

TEST(NodeRows, ExpandOneContractsTheOtherExpandedNodes)
{
    auto grid = numberedGrid(8);
    grid->AddNode(1, 2);
    grid->AddNode(3, 2);
    grid->ContractNode(3);
    grid->CellNode()->SetExpandOne(true);
    grid->ExpandNode(3);
    EXPECT_TRUE(grid->GetNodeState(1));
    EXPECT_FALSE(grid->GetNodeState(grid->DisplRowIndex(3)));
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "3", "4", "5", "6", "7"}));
}

TEST(NodeRows, ParentRowsAndTheNodeColumn)
{
    auto grid = numberedGrid(8);
    EXPECT_EQ(grid->GetParentRow(2), -1) << "no nodes";
    grid->SetFixedCols(0);
    grid->SetCol(0);
    grid->AddNode(1, 4);
    EXPECT_EQ(grid->Col(), 1);
    grid->AddNode(2, 2);
    const std::pair<int, int> parents[] = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {6, -1}};
    for (auto [row, parent] : parents)
        EXPECT_EQ(grid->GetParentRow(row), parent) << row;
    EXPECT_TRUE(grid->HasNodeRows());
    EXPECT_EQ(grid->RowNodeIndent(3), 24);
    grid->RemoveAllNodes();
    EXPECT_FALSE(grid->HasNodeRows());
    EXPECT_EQ(grid->RowNodeIndent(3), 0);
    grid->RemoveNode(4);
    EXPECT_FALSE(grid->HasNodeRows()) << "removing a row that is no node changes nothing";
}

// Default cnXP, indent 12: the glyph strip of level L lies between
// 4 + (L - 1) * 12 and 4 + L * 12, both edges outside.
TEST(NodeRows, TheNodeGlyphIsHitInsideItsLevelsStrip)
{
    auto grid = numberedGrid(6);
    grid->AddNode(1, 4);
    grid->AddNode(2, 2);
    EXPECT_FALSE(grid->IsOnNodeGlyph(1, 40)) << "precise by default";
    grid->MouseActions()->SetPreciseNodeClick(false);
    EXPECT_TRUE(grid->IsOnNodeGlyph(1, 40)) << "without PreciseNodeClick the whole cell counts";
    grid->MouseActions()->SetPreciseNodeClick(true);
    const std::tuple<int, int, bool> clicks[] = {{1, 10, true}, {1, 20, false}, {2, 17, true},
                                                 {2, 27, true}, {2, 16, false}, {2, 28, false}};
    for (auto [row, x, hit] : clicks)
        EXPECT_EQ(grid->IsOnNodeGlyph(row, x), hit) << row << " at " << x;
}

TEST(NodeRows, TheGroupCountFollowsChildRows)
{
    auto grid = numberedGrid(8);
    grid->Grouping()->SetShowGroupCount(true);
    grid->AddNode(1, 5);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1 (4)"));
    grid->InsertChildRow(1);
    EXPECT_EQ(grid->GetNodeSpan(1), 6);
    EXPECT_EQ(grid->GetSubNodeCount(1), 1);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("1")) << "the node row's texts move into the child row";
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral(" (4)"));
    grid->Grouping()->SetGroupCountFormat(QStringLiteral("[%d]"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("[4]"));
    grid->Grouping()->SetGroupCountFormat(QStringLiteral("%s items"));
    EXPECT_EQ(grid->Cells(1, 1), QString()) << "a format that takes no number shows no count";
    grid->RemoveChildRow(2);
    EXPECT_EQ(grid->GetNodeSpan(1), 5);
    EXPECT_EQ(grid->GetSubNodeCount(1), 0);
    EXPECT_EQ(grid->RowCount(), 8);
}

TEST(NodeRows, ASpanPastTheLastRowEndsThere)
{
    auto grid = numberedGrid(6);
    grid->AddNode(3, 10);
    for (int r = 6; r < 13; ++r)
        EXPECT_FALSE(grid->HasCellProperties(0, r)) << r;
    grid->ContractNode(3);
    EXPECT_EQ(grid->NumHiddenRows(), 2);
    EXPECT_EQ(grid->RowCount(), 4);
    grid->ExpandNode(3);
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "2", "3", "4", "5"}));
}

// Row 4 is hidden apart from the nodes; every row must come back to its place.
TEST(NodeRows, ContractAllWithOtherRowsHiddenKeepsRealIndexes)
{
    auto grid = numberedGrid(10);
    grid->AddNode(1, 3);
    grid->AddNode(6, 3);
    const QStringList before = RealColumnTexts(*grid, 1);
    grid->HideRows(4, 4);
    grid->ContractAll();
    EXPECT_TRUE(grid->GetNodeState(1));
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "5", "6", "9"}));
    grid->ExpandAll();
    EXPECT_EQ(RealColumnTexts(*grid, 1), before);
    EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "2", "3", "5", "6", "7", "8", "9"}));
    grid->UnHideRows(4, 4);
    EXPECT_EQ(shownColumn(*grid), before);

    auto plain = numberedGrid(10);
    plain->AddNode(1, 3);
    plain->AddNode(6, 3);
    plain->ContractAll();
    EXPECT_EQ(plain->FilterLevel(), 1) << "without other hidden rows the blocks are one filter level";
    plain->ExpandAll();
    EXPECT_EQ(shownColumn(*plain), before);
}

// A row hidden apart from a node (by HideRow, by a filter) stays hidden when
// the node opens, inside its block or just after it, and every row the node
// hid comes back; also through a nested node, ContractAll and RemoveNode.
TEST(NodeRows, ExpandingShowsTheNodesRowsAndNoRowHiddenOtherwise)
{
    using Step = std::function<void(TExStringGrid&)>;
    const Step hideFour = [](TExStringGrid& g) { g.HideRow(4); };
    const Step filterFour = [](TExStringGrid& g) {
        TIntList rows(-1, -1);
        rows.Add(4);
        g.HideRowList(rows);
    };
    const struct {
        const char* name;
        Step hide;      // before the nodes
        int at, span;   // the node, span in shown rows
        int innerAt, innerSpan;  // an inner node (span 0: none)
        Step close, open;
        Step afterwards;  // hides more before opening (may be empty)
        QStringList contracted, expanded;
    } cases[] = {
        {"hidden row inside the block", hideFour, 2, 4, 0, 0, [](TExStringGrid& g) { g.ContractNode(2); },
         [](TExStringGrid& g) { g.ExpandNode(2); }, nullptr, {"0", "1", "2", "7", "8", "9"},
         {"0", "1", "2", "3", "5", "6", "7", "8", "9"}},
        {"filtered row inside the block", filterFour, 2, 4, 0, 0, [](TExStringGrid& g) { g.ContractNode(2); },
         [](TExStringGrid& g) { g.ExpandAll(); }, nullptr, {"0", "1", "2", "7", "8", "9"},
         {"0", "1", "2", "3", "5", "6", "7", "8", "9"}},
        {"hidden row just after the block", hideFour, 1, 3, 0, 0, [](TExStringGrid& g) { g.ContractNode(1); },
         [](TExStringGrid& g) { g.ExpandNode(1); }, nullptr, {"0", "1", "5", "6", "7", "8", "9"},
         {"0", "1", "2", "3", "5", "6", "7", "8", "9"}},
        {"nested, inner contracted first", hideFour, 1, 6, 3, 3,
         [](TExStringGrid& g) {
             g.ContractNode(3);
             g.ContractNode(1);
         },
         [](TExStringGrid& g) { g.ExpandNode(1); }, nullptr, {"0", "1", "8", "9"},
         {"0", "1", "2", "3", "5", "6", "7", "8", "9"}},
        {"ContractAll with a hidden row", hideFour, 2, 4, 0, 0, [](TExStringGrid& g) { g.ContractAll(); },
         [](TExStringGrid& g) { g.ExpandAll(); }, nullptr, {"0", "1", "2", "7", "8", "9"},
         {"0", "1", "2", "3", "5", "6", "7", "8", "9"}},
        {"RemoveNode opens it", hideFour, 2, 4, 0, 0, [](TExStringGrid& g) { g.ContractNode(2); },
         [](TExStringGrid& g) { g.RemoveNode(2); }, nullptr, {"0", "1", "2", "7", "8", "9"},
         {"0", "1", "2", "3", "5", "6", "7", "8", "9"}},
        // the row after the block filtered while the next node is contracted:
        // opening the first node must not open the second one's rows
        {"a filtered row between two contracted nodes", nullptr, 1, 2, 0, 0,
         [](TExStringGrid& g) {
             g.AddNode(4, 3);
             g.ContractNode(4);
             g.ContractNode(1);
         },
         [](TExStringGrid& g) { g.ExpandNode(1); },
         [](TExStringGrid& g) {
             TIntList rows(-1, -1);
             rows.Add(2);
             rows.Add(3);
             g.HideRowList(rows);
         },
         {"0", "1", "7", "8", "9"}, {"0", "1", "2", "7", "8", "9"}},
    };
    for (const auto& c : cases) {
        auto grid = numberedGrid(10);
        if (c.hide)
            c.hide(*grid);
        grid->AddNode(c.at, c.span);
        if (c.innerSpan > 0)
            grid->AddNode(c.innerAt, c.innerSpan);
        c.close(*grid);
        if (c.afterwards)
            c.afterwards(*grid);
        else
            EXPECT_EQ(shownColumn(*grid), c.contracted) << c.name;
        c.open(*grid);
        EXPECT_EQ(shownColumn(*grid), c.expanded) << c.name;
        // a node left contracted keeps its rows under it
        grid->UnHideRowsAll();
        grid->ExpandAll();
        EXPECT_EQ(shownColumn(*grid), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})) << c.name;
    }
}

// A row hidden inside a node's block (by hand, by a filter) while the node
// goes loses the level the node gave it: shown again, it stands in no node,
// or in the outer node only, as the rows shown all along do; a row hidden
// after the block keeps its own level.
TEST(NodeRows, ARowHiddenWhenItsNodeGoesComesBackInNoNode)
{
    using Step = std::function<void(TExStringGrid&)>;
    const Step hideFour = [](TExStringGrid& g) { g.HideRow(4); };
    const Step filterFour = [](TExStringGrid& g) {
        TIntList rows(-1, -1);
        rows.Add(4);
        g.HideRowList(rows);
    };
    const Step hideFive = [](TExStringGrid& g) { g.HideRow(5); };
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> nodes; // row and span, outer first
        Step hide;
        Step remove;
        std::vector<int> levels; // of rows 0..9, every row shown again
    } cases[] = {
        {"hidden by hand, RemoveNode", {{2, 4}}, hideFour, [](TExStringGrid& g) { g.RemoveNode(2); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"filtered, RemoveAllNodes", {{2, 4}}, filterFour, [](TExStringGrid& g) { g.RemoveAllNodes(); },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"inside an inner node that goes", {{1, 7}, {3, 3}}, hideFour, [](TExStringGrid& g) { g.RemoveNode(3); },
         {0, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"in the outer node after the inner one that goes", {{1, 8}, {2, 3}}, hideFive,
         [](TExStringGrid& g) { g.RemoveNode(2); }, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        auto grid = numberedGrid(10);
        for (const auto& [at, span] : c.nodes)
            grid->AddNode(at, span);
        c.hide(*grid);
        c.remove(*grid);
        grid->UnHideRowsAll();
        grid->SetFilterActive(false);
        ASSERT_EQ(grid->RowCount(), 10) << c.name;
        std::vector<int> levels;
        for (int r = 0; r < grid->RowCount(); ++r)
            levels.push_back(grid->HasCellProperties(0, r) ? grid->CellProperties(0, r)->NodeLevel() : 0);
        EXPECT_EQ(levels, c.levels) << c.name;
    }
}

// A node row that goes with rows of its own block (checked, or marked and
// removed together) takes its level from its whole block: an inner node
// after the rows that go stands in no node again.
TEST(NodeRows, AGoingNodeLowersItsWholeBlockWithRowsGoingTogether)
{
    auto grid = numberedGrid(10);
    for (int r = 1; r < 10; ++r)
        grid->AddCheckBox(2, r, r == 2 || r == 5, false);
    grid->AddNode(2, 5); // 2 heads 3 to 6
    grid->AddNode(6, 1); // inside it
    ASSERT_EQ(grid->GetNodeLevel(6), 2);
    grid->RemoveCheckedRows(2, true);
    ASSERT_EQ(shownColumn(*grid), (QStringList{"0", "1", "3", "4", "6", "7", "8", "9"}));
    EXPECT_EQ(grid->GetNodeLevel(4), 1) << "the inner node, now in no node";
    for (int r : {2, 3})
        EXPECT_EQ(grid->CellProperties(0, r)->NodeLevel(), 0) << "row " << qPrintable(grid->Cells(1, r));
}

// The shown rows by their numbers, a contracted node's with a +.
QString shownOutline(TExStringGrid& grid)
{
    QStringList rows;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        rows << grid.Cells(1, r) + (grid.GetNodeState(r) ? "+" : "");
    return rows.join(' ');
}

// Plays acts given by words: "+N" / "-N" contract / expand the node of real
// row N, "all+" / "all-" every node, "off" switches the filter off, "clear"
// removes its conditions, "show" shows every hidden row, "hN" hides real
// row N by hand, "uN" shows it by name, "nN.S" makes a node at real row N
// over S shown rows.
void playNodeAct(TExStringGrid& grid, const QString& act)
{
    if (act.startsWith('h'))
        grid.HideRow(act.mid(1).toInt());
    else if (act.startsWith('u'))
        grid.UnHideRow(act.mid(1).toInt());
    else if (act.startsWith('n'))
        grid.AddNode(act.mid(1).section('.', 0, 0).toInt(), act.section('.', 1).toInt());
    else if (act == "all+")
        grid.ContractAll();
    else if (act == "all-")
        grid.ExpandAll();
    else if (act == "off")
        grid.SetFilterActive(false);
    else if (act == "clear")
        grid.RemoveAllFilters();
    else if (act == "show")
        grid.UnHideRowsAll();
    else if (act.startsWith('+'))
        grid.ContractNode(act.mid(1).toInt());
    else
        grid.ExpandNode(act.mid(1).toInt());
}

struct NodeActsCase {
    struct Step {
        const char* act;
        const char* shown; // the outline afterwards
    };
    const char* name;
    std::vector<std::pair<int, int>> nodes; // row and span, outer first
    std::vector<int> filtered;              // rows with an "x" in column 2
    std::vector<Step> steps;
};

// Twelve numbered rows, the case's nodes made, a filter hiding the rows
// with an "x" in column 2; then the steps.
void playNodeActs(const NodeActsCase& c)
{
    SCOPED_TRACE(c.name);
    auto grid = numberedGrid(12);
    for (int r = 1; r < 12; ++r)
        grid->SetCells(2, r, std::ranges::find(c.filtered, r) != c.filtered.end() ? "x" : "o");
    for (const auto& [at, span] : c.nodes)
        grid->AddNode(at, span);
    TFilterData* condition = grid->Filter()->Add();
    condition->SetColumn(2);
    condition->SetCondition("!x");
    grid->SetFilterActive(true);
    for (const NodeActsCase::Step& step : c.steps) {
        playNodeAct(*grid, step.act);
        EXPECT_EQ(shownOutline(*grid), QString(step.shown)) << step.act;
    }
}

// Nodes of the user's over rows 1..11 with some of their rows filtered out
// (an "x" in column 2): contracting a node hides its own rows and never one
// after its block; expanding it shows them but for those the filter hides;
// taking the filter off shows a filtered row under an expanded node only.
TEST(NodeRows, AFilteredChildStaysInsideItsNodesBlock)
{
    const char* all = "1 2 3 4 5 6 7 8 9 10 11";
    const std::vector<NodeActsCase> cases{
        {"at the start, none filtered", {{1, 3}}, {}, {{"+1", "1+ 4 5 6 7 8 9 10 11"}, {"off", "1+ 4 5 6 7 8 9 10 11"}, {"-1", all}}},
        {"at the start, one filtered", {{1, 3}}, {2},
         {{"+1", "1+ 4 5 6 7 8 9 10 11"}, {"off", "1+ 4 5 6 7 8 9 10 11"}, {"-1", all}}},
        {"at the start, one filtered, expanded before the filter goes", {{1, 3}}, {2},
         {{"+1", "1+ 4 5 6 7 8 9 10 11"}, {"-1", "1 3 4 5 6 7 8 9 10 11"}, {"clear", all}}},
        {"at the start, two filtered", {{1, 3}}, {2, 3},
         {{"+1", "1+ 4 5 6 7 8 9 10 11"}, {"clear", "1+ 4 5 6 7 8 9 10 11"}, {"-1", all}}},
        {"in the middle, none filtered", {{5, 3}}, {},
         {{"+5", "1 2 3 4 5+ 8 9 10 11"}, {"-5", all}}},
        {"in the middle, one filtered", {{5, 3}}, {6},
         {{"+5", "1 2 3 4 5+ 8 9 10 11"}, {"off", "1 2 3 4 5+ 8 9 10 11"}, {"-5", all}}},
        {"in the middle, two filtered, one more after the block", {{5, 3}}, {6, 7, 8},
         {{"+5", "1 2 3 4 5+ 9 10 11"}, {"off", "1 2 3 4 5+ 8 9 10 11"}, {"-5", all}}},
        {"at the end, one filtered", {{9, 3}}, {10},
         {{"+9", "1 2 3 4 5 6 7 8 9+"}, {"off", "1 2 3 4 5 6 7 8 9+"}, {"-9", all}}},
        {"at the end, two filtered", {{9, 3}}, {10, 11},
         {{"+9", "1 2 3 4 5 6 7 8 9+"}, {"-9", "1 2 3 4 5 6 7 8 9"}, {"off", all}}},
        {"two nodes, ContractAll", {{1, 3}, {5, 3}}, {2, 6},
         {{"all+", "1+ 4 5+ 8 9 10 11"}, {"off", "1+ 4 5+ 8 9 10 11"}, {"all-", all}}},
        // outer 2..8 over inner 4..6
        {"nested, inner filtered, inner contracted first", {{2, 7}, {4, 3}}, {5},
         {{"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"+2", "1 2+ 9 10 11"},
          {"-2", "1 2 3 4 6 7 8 9 10 11"},
          {"off", all}}},
        {"nested, inner filtered, filter off under the inner node", {{2, 7}, {4, 3}}, {5},
         {{"+4", "1 2 3 4+ 7 8 9 10 11"}, {"off", "1 2 3 4+ 7 8 9 10 11"}, {"-4", all}}},
        {"nested, outer contracted first", {{2, 7}, {4, 3}}, {3, 5},
         {{"+2", "1 2+ 9 10 11"}, {"+4", "1 2+ 9 10 11"}, {"off", "1 2+ 9 10 11"}, {"-2", all}}},
        {"nested, outer's row after the inner block filtered", {{2, 7}, {4, 3}}, {7},
         {{"+4", "1 2 3 4+ 8 9 10 11"},
          {"+2", "1 2+ 9 10 11"},
          {"-4", "1 2+ 9 10 11"},
          {"-2", "1 2 3 4 5 6 8 9 10 11"},
          {"off", all}}},
        {"nested, the last rows of both filtered", {{2, 7}, {4, 3}}, {6, 8},
         {{"+4", "1 2 3 4+ 7 9 10 11"}, {"+2", "1 2+ 9 10 11"}, {"clear", "1 2+ 9 10 11"}, {"-2", all}}},
        {"nested, inner expanded before the outer contracts", {{2, 7}, {4, 3}}, {5},
         {{"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"-4", "1 2 3 4 6 7 8 9 10 11"},
          {"+2", "1 2+ 9 10 11"},
          {"off", "1 2+ 9 10 11"},
          {"-2", all}}},
    };
    for (const NodeActsCase& c : cases)
        playNodeActs(c);
}

// Showing every hidden row shows the rows hidden by hand or by a filter,
// never the rows of a contracted node: those inside its block join them,
// and show when it opens.
TEST(NodeRows, ShowingEveryHiddenRowLeavesAContractedNodesRowsUnderIt)
{
    const char* all = "1 2 3 4 5 6 7 8 9 10 11";
    const std::vector<NodeActsCase> cases{
        {"hidden by hand inside and after the block", {{2, 4}}, {},
         {{"h3", "1 2 4 5 6 7 8 9 10 11"},
          {"h8", "1 2 4 5 6 7 9 10 11"},
          {"+2", "1 2+ 6 7 9 10 11"},
          {"show", "1 2+ 6 7 8 9 10 11"},
          {"-2", all}}},
        {"an expanded node shows the rows hidden in it", {{2, 4}}, {}, {{"h3", "1 2 4 5 6 7 8 9 10 11"}, {"show", all}}},
        {"hidden by hand and filtered", {{2, 4}}, {4},
         {{"h3", "1 2 5 6 7 8 9 10 11"}, {"+2", "1 2+ 6 7 8 9 10 11"}, {"show", "1 2+ 6 7 8 9 10 11"}, {"-2", all}}},
        {"nested, inside the inner block", {{2, 7}, {4, 3}}, {},
         {{"h5", "1 2 3 4 6 7 8 9 10 11"},
          {"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"+2", "1 2+ 9 10 11"},
          {"show", "1 2+ 9 10 11"},
          {"-2", all}}},
        {"the contracted node's own row hidden", {{1, 2}, {4, 3}}, {},
         {{"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"h4", "1 2 3 7 8 9 10 11"},
          {"show", "1 2 3 4+ 7 8 9 10 11"},
          {"-4", all}}},
        {"ContractAll", {{2, 4}, {8, 2}}, {},
         {{"h3", "1 2 4 5 6 7 8 9 10 11"},
          {"all+", "1 2+ 6 7 8+ 10 11"},
          {"show", "1 2+ 6 7 8+ 10 11"},
          {"all-", all}}},
        // ExpandAll opens every node, also one whose own row is hidden: its
        // rows show, and its row comes back expanded
        {"the contracted node's own row hidden, ExpandAll before showing", {}, {},
         {{"n4.2", all}, {"+4", "1 2 3 4+ 6 7 8 9 10 11"}, {"h4", "1 2 3 6 7 8 9 10 11"},
          {"all-", "1 2 3 5 6 7 8 9 10 11"}, {"show", all}}},
        {"nested, both contracted, the outer's row hidden", {{2, 7}, {4, 3}}, {},
         {{"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"+2", "1 2+ 9 10 11"},
          {"h2", "1 9 10 11"},
          {"all-", "1 3 4 5 6 7 8 9 10 11"},
          {"show", all}}},
        // a row shown by name inside a contracted node joins it
        {"a row hidden by hand inside the block, shown by name", {{5, 4}}, {},
         {{"h6", "1 2 3 4 5 7 8 9 10 11"},
          {"h7", "1 2 3 4 5 8 9 10 11"},
          {"+5", "1 2 3 4 5+ 9 10 11"},
          {"u6", "1 2 3 4 5+ 9 10 11"},
          {"-5", "1 2 3 4 5 6 8 9 10 11"},
          {"show", all}}},
        {"a row of the contraction shown by name", {{5, 4}}, {},
         {{"+5", "1 2 3 4 5+ 9 10 11"}, {"u7", "1 2 3 4 5+ 9 10 11"}, {"-5", all}}},
        {"the hidden node's row shown in the middle of a ContractAll", {{1, 2}, {4, 3}}, {},
         {{"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"h4", "1 2 3 7 8 9 10 11"},
          {"all+", "1+ 3 5 6 7 8 9 10 11"},
          {"show", "1+ 3 4 5 6 7 8 9 10 11"},
          {"all-", all}}},
    };
    for (const NodeActsCase& c : cases)
        playNodeActs(c);
}

// A row hidden (by hand or by the filter) between the shown rows a node is
// made over lies in its block: shown again, it is one of the block's rows,
// and contracting hides it with the rest and no row after the block.
TEST(NodeRows, ARowHiddenWhenItsNodeIsMadeLiesInItsBlock)
{
    const char* all = "1 2 3 4 5 6 7 8 9 10 11";
    const std::vector<NodeActsCase> cases{
        {"hidden by hand, every row shown again", {}, {},
         {{"h3", "1 2 4 5 6 7 8 9 10 11"},
          {"n2.3", "1 2 4 5 6 7 8 9 10 11"},
          {"show", all},
          {"+2", "1 2+ 6 7 8 9 10 11"},
          {"-2", all}}},
        {"filtered, the filter taken off", {}, {3, 4},
         {{"n2.3", "1 2 5 6 7 8 9 10 11"}, {"off", all}, {"+2", "1 2+ 7 8 9 10 11"}, {"-2", all}}},
        {"filtered inside an inner node, ContractAll", {}, {5},
         {{"n2.6", "1 2 3 4 6 7 8 9 10 11"},
          {"n4.2", "1 2 3 4 6 7 8 9 10 11"},
          {"clear", all},
          {"+4", "1 2 3 4+ 7 8 9 10 11"},
          {"all+", "1 2+ 9 10 11"},
          {"all-", all}}},
    };
    for (const NodeActsCase& c : cases)
        playNodeActs(c);
}

// The node's mark and the levels stay with the rows in column 0 whatever a
// column act does to column 0: the node row stays a node, its contracted rows
// come back, and the levels stay with the rows.
TEST(NodeRows, AContractedNodeOpensAgainAfterColumnActsOnColumnZero)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        int numberColumn; // where the numbers stand after the act
    };
    const std::vector<Case> cases = {
        {"column 0 moved", [](TExStringGrid& g) { g.MoveColumn(0, 1); }, 0},
        {"a column moved onto column 0", [](TExStringGrid& g) { g.MoveColumn(2, 0); }, 2},
        {"column 0 swapped", [](TExStringGrid& g) { g.SwapColumns(0, 1); }, 0},
        {"a column inserted at 0", [](TExStringGrid& g) { g.InsertCols(0, 1); }, 2},
        {"column 0 removed", [](TExStringGrid& g) { g.RemoveCols(0, 1); }, 0},
        {"column 0 joined into another", [](TExStringGrid& g) { g.MergeCols(2, 0, QString()); }, 0},
    };
    for (const auto& c : cases) {
        auto grid = numberedGrid(8);
        grid->AddNode(1, 4);
        grid->ContractNode(1);
        c.act(*grid);
        EXPECT_TRUE(grid->IsNode(1)) << c.name;
        EXPECT_EQ(grid->GetNodeSpan(1), 4) << c.name;
        EXPECT_EQ(grid->RowCount(), 5) << c.name;
        grid->ExpandAll();
        QStringList numbers;
        for (int r = 0; r < grid->RowCount(); ++r)
            numbers << grid->Cells(c.numberColumn, r);
        EXPECT_EQ(numbers, (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"})) << c.name;
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(grid->HasCellProperties(0, r) ? grid->CellProperties(0, r)->NodeLevel() : 0,
                      r >= 1 && r <= 4 ? 1 : 0)
                << c.name << " row " << r;
        EXPECT_FALSE(grid->IsNode(2)) << c.name;
    }
}

}  // namespace
