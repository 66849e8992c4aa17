// Rows moved or put in among the user's node rows (made with AddNode): a row
// put into a node's block widens the node, a row taken out narrows it, a node
// row moves with its block, and a contracted node moves or is passed as a
// whole, the rows it hides with it. Each case ends with every node expanded
// (the rows and the spans) and with every node contracted (what the spans
// and the levels hide together).

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/shape/SixRecords.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>

namespace {

using namespace sixrecords;

// The node rows shown, as id:span.
QString nodes(TExStringGrid& g)
{
    QStringList texts;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (g.IsNode(r))
            texts << QString("%1:%2").arg(g.Cells(0, r)).arg(g.GetNodeSpan(r));
    return texts.join(' ');
}

void node(TExStringGrid& g, const char* id, int span) { g.AddNode(realOf(g, id), span); }

void contract(TExStringGrid& g, const char* id) { g.ContractNode(realOf(g, id)); }

// Ctrl+Up or Ctrl+Down on a row, rows moving by the keys.
void ctrlKey(TExStringGrid& g, const char* id, Qt::Key Key)
{
    g.Navigation()->SetCursorMoveRows(true);
    servicestest::keyOnCell(g, 1, rowOf(g, id), Key, Qt::ControlModifier);
}

struct Case {
    const char* name;
    std::function<void(TExStringGrid&)> nodes; // made over the six records
    std::function<void(TExStringGrid&)> act;
    const char* after;      // the rows shown right after the act
    const char* cursor;     // the record under the cursor after a key, or none
    const char* expanded;   // every node expanded
    const char* spans;      // the nodes then
    const char* contracted; // every node contracted
};

void play(const Case& c)
{
    SCOPED_TRACE(c.name);
    TExStringGrid g;
    fill(g);
    c.nodes(g);
    c.act(g);
    EXPECT_TRUE(g.HasNodeRows()) << "the moved node rows still count";
    EXPECT_EQ(shown(g), c.after);
    if (c.cursor) {
        EXPECT_EQ(g.Cells(0, g.Row()), c.cursor);
    }
    g.ExpandAll();
    EXPECT_EQ(shown(g), c.expanded);
    EXPECT_EQ(nodes(g), c.spans);
    g.ContractAll();
    EXPECT_EQ(shown(g), c.contracted);
}

// #2 heads #3 and #4.
void one(TExStringGrid& g) { node(g, "#2", 3); }

void oneContracted(TExStringGrid& g)
{
    one(g);
    contract(g, "#2");
}

// #2 heads #3 to #5, and #3 inside it heads #4.
void nested(TExStringGrid& g)
{
    node(g, "#2", 4);
    node(g, "#3", 2);
}

// #5 heads #6 and is contracted; then #4 is made a node over #4 and #5.
void madeOverContracted(TExStringGrid& g)
{
    node(g, "#5", 2);
    contract(g, "#5");
    node(g, "#4", 2);
}

// #2 heads #3, #4 heads #5 and #6.
void two(TExStringGrid& g)
{
    node(g, "#2", 2);
    node(g, "#4", 3);
}

const auto down = [](const char* id) { return [id](TExStringGrid& g) { ctrlKey(g, id, Qt::Key_Down); }; };
const auto up = [](const char* id) { return [id](TExStringGrid& g) { ctrlKey(g, id, Qt::Key_Up); }; };

} // namespace

TEST(ExGridNodeMoves, ContractedNodesMoveAndArePassedWhole)
{
    const Case cases[] = {
        {"Ctrl+Down on #1", oneContracted, down("#1"), "#2 #1 #5 #6", "#1", "#2 #3 #4 #1 #5 #6", "#2:3",
         "#2 #1 #5 #6"},
        {"Ctrl+Up on #5", oneContracted, up("#5"), "#1 #5 #2 #6", "#5", "#1 #5 #2 #3 #4 #6", "#2:3", "#1 #5 #2 #6"},
        {"Ctrl+Down on the node row", oneContracted, down("#2"), "#1 #5 #2 #6", "#2", "#1 #5 #2 #3 #4 #6", "#2:3",
         "#1 #5 #2 #6"},
        {"Ctrl+Up on the node row", oneContracted, up("#2"), "#2 #1 #5 #6", "#2", "#2 #3 #4 #1 #5 #6", "#2:3",
         "#2 #1 #5 #6"},
        {"MoveRow(4, 2): #6 onto the node", oneContracted, [](TExStringGrid& g) { g.MoveRow(4, 2); },
         "#1 #6 #2 #5", nullptr, "#1 #6 #2 #3 #4 #5", "#2:3", "#1 #6 #2 #5"},
        {"MoveRow(1, 3): #1 past the node and #5", oneContracted, [](TExStringGrid& g) { g.MoveRow(1, 3); },
         "#2 #5 #1 #6", nullptr, "#2 #3 #4 #5 #1 #6", "#2:3", "#2 #5 #1 #6"},
        {"SwapRows(2, 3): the node and #5", oneContracted, [](TExStringGrid& g) { g.SwapRows(2, 3); },
         "#1 #5 #2 #6", nullptr, "#1 #5 #2 #3 #4 #6", "#2:3", "#1 #5 #2 #6"},
        {"SwapRows(1, 4): #1 and #6 around the node", oneContracted, [](TExStringGrid& g) { g.SwapRows(1, 4); },
         "#6 #2 #5 #1", nullptr, "#6 #2 #3 #4 #5 #1", "#2:3", "#6 #2 #5 #1"},
        {"SwapRows(1, 2): #1 and the node", oneContracted, [](TExStringGrid& g) { g.SwapRows(1, 2); },
         "#2 #1 #5 #6", nullptr, "#2 #3 #4 #1 #5 #6", "#2:3", "#2 #1 #5 #6"},
        {"MoveRows(3, 1, 1): #5 to the top", oneContracted, [](TExStringGrid& g) { g.MoveRows(3, 1, 1); },
         "#5 #1 #2 #6", nullptr, "#5 #1 #2 #3 #4 #6", "#2:3", "#5 #1 #2 #6"},
        {"MoveRows(2, 4, 1): the node after #5", oneContracted, [](TExStringGrid& g) { g.MoveRows(2, 4, 1); },
         "#1 #5 #2 #6", nullptr, "#1 #5 #2 #3 #4 #6", "#2:3", "#1 #5 #2 #6"},
    };
    for (const Case& c : cases)
        play(c);
}

TEST(ExGridNodeMoves, RowsJoinAndLeaveOpenNodes)
{
    const auto insert = [](int at) {
        return [at](TExStringGrid& g) {
            g.InsertRows(at, 1);
            g.SetCells(0, at, "new");
        };
    };
    const Case cases[] = {
        {"Ctrl+Down on #1", one, down("#1"), "#2 #1 #3 #4 #5 #6", "#1", "#2 #1 #3 #4 #5 #6", "#2:4", "#2 #5 #6"},
        {"Ctrl+Up on #5", one, up("#5"), "#1 #2 #3 #5 #4 #6", "#5", "#1 #2 #3 #5 #4 #6", "#2:4", "#1 #2 #6"},
        {"Ctrl+Down on #3 past #4, both in the node", one, down("#3"), "#1 #2 #4 #3 #5 #6", "#3",
         "#1 #2 #4 #3 #5 #6", "#2:3", "#1 #2 #5 #6"},
        {"Ctrl+Down on #4, the last in the node", one, down("#4"), "#1 #2 #3 #5 #4 #6", "#4",
         "#1 #2 #3 #5 #4 #6", "#2:2", "#1 #2 #5 #4 #6"},
        {"Ctrl+Up on #3, the first in the node", one, up("#3"), "#1 #3 #2 #4 #5 #6", "#3", "#1 #3 #2 #4 #5 #6",
         "#2:2", "#1 #3 #2 #5 #6"},
        {"Ctrl+Down on the node row", one, down("#2"), "#1 #5 #2 #3 #4 #6", "#2", "#1 #5 #2 #3 #4 #6", "#2:3",
         "#1 #5 #2 #6"},
        {"Ctrl+Up on the node row", one, up("#2"), "#2 #3 #4 #1 #5 #6", "#2", "#2 #3 #4 #1 #5 #6", "#2:3",
         "#2 #1 #5 #6"},
        {"InsertRows(3, 1) after the node row", one, insert(3), "#1 #2 new #3 #4 #5 #6", nullptr,
         "#1 #2 new #3 #4 #5 #6", "#2:4", "#1 #2 #5 #6"},
        {"InsertRows(2, 1) before the node row", one, insert(2), "#1 new #2 #3 #4 #5 #6", nullptr,
         "#1 new #2 #3 #4 #5 #6", "#2:3", "#1 new #2 #5 #6"},
        {"InsertRows(5, 1) after the block", one, insert(5), "#1 #2 #3 #4 new #5 #6", nullptr,
         "#1 #2 #3 #4 new #5 #6", "#2:3", "#1 #2 new #5 #6"},
        {"MoveRows(5, 3, 1): #5 into the node", one, [](TExStringGrid& g) { g.MoveRows(5, 3, 1); },
         "#1 #2 #5 #3 #4 #6", nullptr, "#1 #2 #5 #3 #4 #6", "#2:4", "#1 #2 #6"},
        // the node takes the rows that move with it: #4, left behind, leaves it
        {"MoveRows(2, 1, 2): the node row and #3 without #4", one, [](TExStringGrid& g) { g.MoveRows(2, 1, 2); },
         "#2 #3 #1 #4 #5 #6", nullptr, "#2 #3 #1 #4 #5 #6", "#2:2", "#2 #1 #4 #5 #6"},
        {"SwapRows(3, 5): #3 inside, #5 outside", one, [](TExStringGrid& g) { g.SwapRows(3, 5); },
         "#1 #2 #5 #4 #3 #6", nullptr, "#1 #2 #5 #4 #3 #6", "#2:3", "#1 #2 #3 #6"},
        {"SwapRows(3, 5): rows of two nodes", two, [](TExStringGrid& g) { g.SwapRows(3, 5); },
         "#1 #2 #5 #4 #3 #6", nullptr, "#1 #2 #5 #4 #3 #6", "#2:2 #4:3", "#1 #2 #4"},
        {"SwapRows(2, 4): two node rows", two, [](TExStringGrid& g) { g.SwapRows(2, 4); },
         "#1 #4 #5 #6 #2 #3", nullptr, "#1 #4 #5 #6 #2 #3", "#4:3 #2:2", "#1 #4 #2"},
        // #2 takes the place of #6, the last row of #4's block
        {"SwapRows(2, 6): a node row and the last row of another node", two,
         [](TExStringGrid& g) { g.SwapRows(2, 6); }, "#1 #6 #4 #5 #2 #3", nullptr, "#1 #6 #4 #5 #2 #3", "#4:4 #2:2",
         "#1 #6 #4"},
        // #1 took the place of #4 in the nodes by the row above it, #3,
        // and joined #2
        {"SwapRows(1, 4): a row and a node row of one row after a block",
         [](TExStringGrid& g) {
             node(g, "#2", 2);
             node(g, "#4", 1);
         },
         [](TExStringGrid& g) { g.SwapRows(1, 4); }, "#4 #2 #3 #1 #5 #6", nullptr, "#4 #2 #3 #1 #5 #6", "#4:1 #2:2",
         "#4 #2 #1 #5 #6"},
        {"SwapRows(2, 3): a node row and its own row", one, [](TExStringGrid& g) { g.SwapRows(2, 3); },
         "#1 #2 #3 #4 #5 #6", nullptr, "#1 #2 #3 #4 #5 #6", "#2:3", "#1 #2 #5 #6"},
    };
    for (const Case& c : cases)
        play(c);
}

TEST(ExGridNodeMoves, NestedNodesKeepTheirDepths)
{
    const Case cases[] = {
        {"Ctrl+Down on #1 into the outer node", nested, down("#1"), "#2 #1 #3 #4 #5 #6", "#1", "#2 #1 #3 #4 #5 #6",
         "#2:5 #3:2", "#2 #6"},
        {"Ctrl+Down on the inner node row", nested, down("#3"), "#1 #2 #5 #3 #4 #6", "#3", "#1 #2 #5 #3 #4 #6",
         "#2:4 #3:2", "#1 #2 #6"},
        {"Ctrl+Down twice on the inner node row: out of the outer node", nested,
         [](TExStringGrid& g) {
             ctrlKey(g, "#3", Qt::Key_Down);
             ctrlKey(g, "#3", Qt::Key_Down);
         },
         "#1 #2 #5 #6 #3 #4", "#3", "#1 #2 #5 #6 #3 #4", "#2:2 #3:2", "#1 #2 #6 #3"},
        {"the contracted inner node by Ctrl+Up out of the outer node", nested,
         [](TExStringGrid& g) {
             contract(g, "#3");
             ctrlKey(g, "#3", Qt::Key_Up);
         },
         "#1 #3 #2 #5 #6", "#3", "#1 #3 #4 #2 #5 #6", "#3:2 #2:2", "#1 #3 #2 #6"},
        {"Ctrl+Up on the outer node row", nested, up("#2"), "#2 #3 #4 #5 #1 #6", "#2", "#2 #3 #4 #5 #1 #6",
         "#2:4 #3:2", "#2 #1 #6"},
        // a node row of one row took the depth of a plain row: its outer
        // node ended before it
        {"Ctrl+Down on an inner node row of one row", [](TExStringGrid& g) { node(g, "#2", 3); node(g, "#3", 1); }, down("#3"), "#1 #2 #4 #3 #5 #6", "#3",
         "#1 #2 #4 #3 #5 #6", "#2:3 #3:1", "#1 #2 #5 #6"},
        // the rows the inner node hides counted among the rows shown: an
        // empty row came along
        {"MoveRow(4, 2): a block at the end of the grid holding a contracted node",
         [](TExStringGrid& g) {
             node(g, "#4", 3);
             node(g, "#5", 2);
             contract(g, "#5");
         },
         [](TExStringGrid& g) { g.MoveRow(4, 2); }, "#1 #4 #5 #2 #3", nullptr, "#1 #4 #5 #6 #2 #3", "#4:3 #5:2",
         "#1 #4 #2 #3"},
        // a node made over rows ending in a contracted node holds the rows
        // that node hides: they left its block, and the moved node showed
        // them while marked contracted
        {"Ctrl+Up on a contracted node out of the node made over it", madeOverContracted, up("#5"),
         "#1 #2 #3 #5 #4", "#5", "#1 #2 #3 #5 #6 #4", "#5:2 #4:1", "#1 #2 #3 #5 #4"},
        {"MoveRow(5, 4): the same by code", madeOverContracted, [](TExStringGrid& g) { g.MoveRow(5, 4); },
         "#1 #2 #3 #5 #4", nullptr, "#1 #2 #3 #5 #6 #4", "#5:2 #4:1", "#1 #2 #3 #5 #4"},
        {"the node made over a contracted node contracts over its rows", madeOverContracted,
         [](TExStringGrid& g) { contract(g, "#4"); }, "#1 #2 #3 #4", nullptr, "#1 #2 #3 #4 #5 #6", "#4:3 #5:2",
         "#1 #2 #3 #4"},
        {"InsertRows(4, 1) inside the inner node", nested,
         [](TExStringGrid& g) {
             g.InsertRows(4, 1);
             g.SetCells(0, 4, "new");
         },
         "#1 #2 #3 new #4 #5 #6", nullptr, "#1 #2 #3 new #4 #5 #6", "#2:5 #3:3", "#1 #2 #6"},
    };
    for (const Case& c : cases)
        play(c);
}

// Contracting the inner node alone shows what its own span and the depths
// of its rows say after a move.
TEST(ExGridNodeMoves, AnInnerNodeContractsOverItsOwnRowsAfterMoves)
{
    TExStringGrid g;
    fill(g);
    nested(g);
    ctrlKey(g, "#1", Qt::Key_Down);
    contract(g, "#3");
    EXPECT_EQ(shown(g), "#2 #1 #3 #5 #6");
    g.ExpandAll();
    contract(g, "#2");
    EXPECT_EQ(shown(g), "#2 #6");
}

namespace {

// Every row with its depth (node rows with their spans as nN).
QString depths(TExStringGrid& g)
{
    QStringList rows;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        rows << QString("%1:%2%3")
                    .arg(g.Cells(0, r))
                    .arg(g.HasCellProperties(0, r) ? g.CellProperties(0, r)->NodeLevel() : 0)
                    .arg(g.IsNode(r) ? QString("n%1").arg(g.GetNodeSpan(r)) : QString());
    return rows.join(' ');
}

} // namespace

// A row hidden inside a node's block (by hand, by the filter), the block's
// last row too, is one of its rows: it moves with the block and stands at
// its place among the block's rows when shown again, at the depth of the
// block's new place; the nodes it leaves and joins count it.
TEST(ExGridNodeMoves, RowsHiddenInsideABlockMoveWithIt)
{
    const auto hide = [](const char* id) { return [id](TExStringGrid& g) { g.HideRow(realOf(g, id)); }; };
    const auto then = [](std::function<void(TExStringGrid&)> a, std::function<void(TExStringGrid&)> b) {
        return [a, b](TExStringGrid& g) {
            a(g);
            b(g);
        };
    };
    const auto filterThirty = [](TExStringGrid& g) {
        g.Filter()->ColumnFilter(3)->SetCondition("!30");
        g.SetFilterActive(true);
    };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> nodes;
        std::function<void(TExStringGrid&)> act;
        const char* after;      // the rows shown right after the act
        const char* every;      // every row shown and expanded, with depths
        const char* contracted; // then ContractAll
    } cases[] = {
        {"#3 hidden, Ctrl+Down on #2", then(one, hide("#3")), down("#2"), "#1 #5 #2 #4 #6",
         "#1:0 #5:0 #2:1n3 #3:1 #4:1 #6:0", "#1 #5 #2 #6"},
        {"#3 hidden, Ctrl+Up on #2", then(one, hide("#3")), up("#2"), "#2 #4 #1 #5 #6",
         "#2:1n3 #3:1 #4:1 #1:0 #5:0 #6:0", "#2 #1 #5 #6"},
        {"the block's last row hidden, Ctrl+Down on #2", then(one, hide("#4")), down("#2"), "#1 #5 #2 #3 #6",
         "#1:0 #5:0 #2:1n3 #3:1 #4:1 #6:0", "#1 #5 #2 #6"},
        {"#3 filtered, MoveRow(2, 3)", then(one, filterThirty), [](TExStringGrid& g) { g.MoveRow(2, 3); },
         "#1 #5 #2 #4 #6", "#1:0 #5:0 #2:1n3 #3:1 #4:1 #6:0", "#1 #5 #2 #6"},
        {"#3 hidden, SwapRows of #2 and #5", then(one, hide("#3")), [](TExStringGrid& g) { g.SwapRows(2, 4); },
         "#1 #5 #2 #4 #6", "#1:0 #5:0 #2:1n3 #3:1 #4:1 #6:0", "#1 #5 #2 #6"},
        {"the inner node's hidden row out of the outer node", then(nested, hide("#4")), up("#3"), "#1 #3 #2 #5 #6",
         "#1:0 #3:1n2 #4:1 #2:1n2 #5:1 #6:0", "#1 #3 #2 #6"},
        {"into another node's block",
         [](TExStringGrid& g) {
             node(g, "#3", 2);
             node(g, "#5", 2);
             g.HideRow(realOf(g, "#4"));
         },
         down("#3"), "#1 #2 #5 #3 #6", "#1:0 #2:0 #5:1n4 #3:2n2 #4:2 #6:1", "#1 #2 #5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        c.nodes(g);
        c.act(g);
        EXPECT_EQ(shown(g), c.after);
        g.UnHideRowsAll();
        g.SetFilterActive(false);
        g.ExpandAll();
        EXPECT_EQ(depths(g), c.every);
        g.ContractAll();
        EXPECT_EQ(shown(g), c.contracted);
    }
}

namespace {

// The rows shown after the act as a handler of OnRowMoved sees them: it
// moves the rows of its own list (the rows shown before the act) as it is
// told, each move within the list, and the moves it heard.
struct Heard {
    QString rows;
    QStringList moves;
};

Heard heardOf(TExStringGrid& g, const std::function<void(TExStringGrid&)>& Act)
{
    QStringList rows = shown(g).split(' ');
    Heard heard;
    g.OnRowMoved = [&](TObject*, int From, int To) {
        heard.moves << QString("%1>%2").arg(From).arg(To);
        ASSERT_TRUE(From >= 1 && From <= rows.size() && To >= 1 && To <= rows.size()) << From << " to " << To;
        rows.move(From - 1, To - 1);
    };
    Act(g);
    g.OnRowMoved = nullptr;
    heard.rows = rows.join(' ');
    return heard;
}

} // namespace

// A handler of OnRowMoved that moves the rows of its own list as it is told
// ends with the rows the grid shows, whatever nodes the move meets: a node
// row moved with its block, a row moved past a contracted node, a
// contracted node moved, by code and by the keys.
TEST(ExGridNodeMoves, TheRowMovedHandlerHearsOfEveryMove)
{
    const auto none = [](TExStringGrid&) {};
    const auto moveRow = [](int from, int to) { return [from, to](TExStringGrid& g) { g.MoveRow(from, to); }; };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> nodes;
        std::function<void(TExStringGrid&)> act;
        const char* after;
    } cases[] = {
        {"MoveRow(2, 4) without nodes", none, moveRow(2, 4), "#1 #3 #4 #2 #5 #6"},
        {"MoveRow(2, 3): the open node row down", one, moveRow(2, 3), "#1 #5 #2 #3 #4 #6"},
        {"MoveRow(2, 1): the open node row up", one, moveRow(2, 1), "#2 #3 #4 #1 #5 #6"},
        {"MoveRow(1, 3): #1 past the contracted node", oneContracted, moveRow(1, 3), "#2 #5 #1 #6"},
        {"MoveRow(4, 2): #6 up onto the contracted node", oneContracted, moveRow(4, 2), "#1 #6 #2 #5"},
        {"MoveRow(2, 4): the contracted node row down", oneContracted, moveRow(2, 4), "#1 #5 #6 #2"},
        {"Ctrl+Down on the open node row", one, down("#2"), "#1 #5 #2 #3 #4 #6"},
        {"Ctrl+Up on the inner node row", nested, up("#3"), "#1 #3 #4 #2 #5 #6"},
        {"Ctrl+Down on #1 past the contracted node", oneContracted, down("#1"), "#2 #1 #5 #6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        c.nodes(g);
        const Heard heard = heardOf(g, c.act);
        EXPECT_EQ(shown(g), c.after);
        EXPECT_EQ(heard.rows, shown(g)) << heard.moves.join(' ').toStdString();
    }
}

// Eight records R0..R7 under one fixed row, R0 in row 1.
void fillEight(TExStringGrid& g)
{
    g.SetColCount(3);
    g.SetRowCount(9);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetCells(0, 0, "id");
    for (int r = 1; r < 9; ++r)
        g.SetCells(0, r, QString("R%1").arg(r - 1));
}

// Ctrl+Up or Ctrl+Down over the rows First to Last selected.
std::function<void(TExStringGrid&)> keyOnRows(int First, int Last, Qt::Key Key)
{
    return [=](TExStringGrid& g) {
        g.Navigation()->SetCursorMoveRows(true);
        servicestest::focusCell(g, 1, First);
        g.SetSelection(TGridRect{0, First, g.ColCount() - 1, Last});
        testsupport::TypeKey(g, Key, Qt::ControlModifier);
        QApplication::processEvents();
    };
}

// Several rows moved together, and two rows swapped, are heard as the moves
// of each shown row that moved, in an order that played on a list of the
// rows shown gives the grid's new order; the steps on the way (rows taken
// out and put in, contracted nodes opened) go untold, and an act that moves
// nothing tells nothing.
TEST(ExGridNodeMoves, TheRowMovedHandlerHearsEachRowOfMoveRowsAndSwapRows)
{
    const auto none = [](TExStringGrid&) {};
    // R2 heads R3 and R4, contracted
    const auto contractedAt3 = [](TExStringGrid& g) {
        g.AddNode(3, 3);
        g.ContractNode(3);
    };
    // R1 heads R2 and R3, contracted
    const auto contractedAt2 = [](TExStringGrid& g) {
        g.AddNode(2, 3);
        g.ContractNode(2);
    };
    // R1 heads R2 and R3, open
    const auto openAt2 = [](TExStringGrid& g) { g.AddNode(2, 3); };
    const auto moveRows = [](int from, int to, int count) {
        return [=](TExStringGrid& g) { g.MoveRows(from, to, count); };
    };
    const auto swapRows = [](int a, int b) { return [=](TExStringGrid& g) { g.SwapRows(a, b); }; };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> before;
        std::function<void(TExStringGrid&)> act;
        const char* after;
        const char* told; // the moves heard, when they are the only ones a handler can follow
    } cases[] = {
        // the rows taken out were told as moved to the end, the rows put in not at all
        {"Ctrl+Down on rows 2 to 4 selected", none, keyOnRows(2, 4, Qt::Key_Down), "R0 R4 R1 R2 R3 R5 R6 R7",
         nullptr},
        {"Ctrl+Up on rows 3 to 5 selected", none, keyOnRows(3, 5, Qt::Key_Up), "R0 R2 R3 R4 R1 R5 R6 R7", nullptr},
        {"MoveRows(2, 5, 2)", none, moveRows(2, 5, 2), "R0 R3 R1 R2 R4 R5 R6 R7", nullptr},
        {"MoveRows(1, 4, 1)", none, moveRows(1, 4, 1), "R1 R2 R0 R3 R4 R5 R6 R7", "1>3"},
        {"MoveRows(5, 2, 2)", none, moveRows(5, 2, 2), "R0 R4 R5 R1 R2 R3 R6 R7", "5>2 6>3"},
        {"MoveRows(2, 4, 2): a place right after the rows", none, moveRows(2, 4, 2), "R0 R3 R4 R1 R2 R5 R6 R7",
         nullptr},
        {"MoveRows(2, 9, 3) to the end", none, moveRows(2, 9, 3), "R0 R4 R5 R6 R7 R1 R2 R3", nullptr},
        {"MoveRows(6, 9, 3): the last rows further down", none, moveRows(6, 9, 3), "R0 R1 R2 R3 R4 R5 R6 R7", ""},
        // with the contracted node the indexes went past the rows shown
        {"MoveRows(3, 6, 1): the contracted node down", contractedAt3, moveRows(3, 6, 1), "R0 R1 R5 R6 R2 R7",
         "3>5"},
        {"MoveRows(3, 4, 1): the contracted node after the row after it", contractedAt3, moveRows(3, 4, 1),
         "R0 R1 R5 R2 R6 R7", "3>4"},
        {"MoveRows(2, 5, 2): a row and the contracted node down", contractedAt3, moveRows(2, 5, 2),
         "R0 R5 R1 R2 R6 R7", nullptr},
        {"MoveRows(4, 1, 2): a row and the row after it up past the contracted node", contractedAt3,
         moveRows(4, 1, 2), "R5 R6 R0 R1 R2 R7", nullptr},
        // the plain swap told nothing
        {"SwapRows(2, 5)", none, swapRows(2, 5), "R0 R4 R2 R3 R1 R5 R6 R7", "5>2 3>5"},
        {"SwapRows(3, 2): next to each other", none, swapRows(3, 2), "R0 R2 R1 R3 R4 R5 R6 R7", "3>2"},
        {"SwapRows(2, 2)", none, swapRows(2, 2), "R0 R1 R2 R3 R4 R5 R6 R7", ""},
        // the hidden row was told as moved past the rows shown
        {"HideRow(4) SwapRows(2, 4)", [](TExStringGrid& g) { g.HideRow(4); }, swapRows(2, 4),
         "R0 R4 R2 R1 R5 R6 R7", "4>2 3>4"},
        // eight moves of the rows taken out and put in were told
        {"SwapRows(2, 4): the contracted node and a row", contractedAt2, swapRows(2, 4), "R0 R5 R4 R1 R6 R7",
         "4>2 3>4"},
        {"SwapRows(1, 2): a row and the contracted node", contractedAt2, swapRows(1, 2), "R1 R0 R4 R5 R6 R7",
         "2>1"},
        {"SwapRows(2, 6): the open node and a row", openAt2, swapRows(2, 6), "R0 R5 R4 R1 R2 R3 R6 R7", nullptr},
        {"SwapRows(2, 3): the open node and a row of its own block, refused", openAt2, swapRows(2, 3),
         "R0 R1 R2 R3 R4 R5 R6 R7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fillEight(g);
        c.before(g);
        const Heard heard = heardOf(g, c.act);
        EXPECT_EQ(shown(g), QString(c.after));
        EXPECT_EQ(heard.rows, shown(g)) << heard.moves.join(' ').toStdString();
        if (c.told) {
            EXPECT_EQ(heard.moves.join(' '), QString(c.told));
        }
    }
}

// A second grid that follows this one's row moves makes the moves the
// handler hears, so it ends with the same rows in the same order; it made
// the steps on the way instead, and ended with the rows MoveRows took out
// at its end and the rows SwapRows traded where they were.
TEST(ExGridNodeMoves, ASynchronisedGridMakesTheMovesTheHandlerHears)
{
    const auto moveRows = [](int from, int to, int count) {
        return [=](TExStringGrid& g) { g.MoveRows(from, to, count); };
    };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* after;
    } cases[] = {
        {"MoveRow(2, 5)", [](TExStringGrid& g) { g.MoveRow(2, 5); }, "R0 R2 R3 R4 R1 R5 R6 R7"},
        {"MoveRows(2, 5, 2)", moveRows(2, 5, 2), "R0 R3 R1 R2 R4 R5 R6 R7"},
        {"MoveRows(5, 2, 3)", moveRows(5, 2, 3), "R0 R4 R5 R6 R1 R2 R3 R7"},
        {"Ctrl+Down on rows 2 to 4 selected", keyOnRows(2, 4, Qt::Key_Down), "R0 R4 R1 R2 R3 R5 R6 R7"},
        {"SwapRows(2, 5)", [](TExStringGrid& g) { g.SwapRows(2, 5); }, "R0 R4 R2 R3 R1 R5 R6 R7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        TExStringGrid other;
        fillEight(g);
        fillEight(other);
        g.SyncGrid()->SetGrid(&other);
        g.SyncGrid()->SetMoveRow(true);
        c.act(g);
        EXPECT_EQ(shown(g), QString(c.after));
        EXPECT_EQ(shown(other), shown(g));
        g.SyncGrid()->SetGrid(nullptr);
    }
}
