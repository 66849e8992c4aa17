// The acts that take many rows at once (removing or hiding the selected rows,
// the unselected ones, the repeated ones) leave the grid as taking each row
// on its own would: the same records in the same places, hidden rows, nodes,
// merged ranges, row flags, current row, the cells-changed notices and what
// an undo then brings back.
// Each act is played on one grid, and row by row on a twin built the same way.

#include "tests/grid/services/shape/ShapeTestGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridEvents.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int Cols = 5;
constexpr int Rows = 26;
constexpr int KeyColumn = 4;
constexpr int CheckColumn = 3;

using Setup = std::function<void(TExStringGrid&)>;

// Column 4 repeats every fifth row, so that about four rows in five repeat
// one above them.
void build(TExStringGrid& grid, const Setup& setup)
{
    fill(grid, Cols, Rows);
    grid.SetFixedRows(1);
    for (int r = 1; r < Rows; ++r)
        grid.SetCells(KeyColumn, r, QStringLiteral("k%1").arg(r % 5));
    grid.SetCells(KeyColumn, 7, QStringLiteral("K1"));
    for (int r = 1; r < Rows; r += 2)
        grid.AddCheckBox(CheckColumn, r, r % 3 == 0, false);
    if (setup)
        setup(grid);
}

// The rows before the footer row, when one is shown.
int dataEnd(TExStringGrid& grid)
{
    return grid.RowCount() - (grid.FloatingFooter()->Visible() ? 1 : 0);
}

// The contracted nodes among the display rows From..To - 1 opened, each on
// its own; their node graphics name them afterwards.
std::vector<const TCellGraphic*> openEach(TExStringGrid& grid, int From, int To)
{
    std::vector<const TCellGraphic*> nodes;
    for (int r = From; r < To; ++r)
        if (grid.IsNode(r) && grid.GetNodeState(r))
            nodes.push_back(grid.GetCellGraphic(0, r));
    for (const TCellGraphic* node : nodes)
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            if (grid.GetCellGraphic(0, r) == node) {
                grid.ExpandNode(grid.DisplayToRealRow(r));
                break;
            }
    return nodes;
}

// The nodes openEach opened that still stand contracted again, each on its
// own, from the bottom up.
void contractEach(TExStringGrid& grid, const std::vector<const TCellGraphic*>& Nodes)
{
    for (int r = grid.RowCount() - 1; r >= grid.FixedRows(); --r)
        if (std::ranges::find(Nodes, grid.GetCellGraphic(0, r)) != Nodes.end() && grid.IsNode(r) &&
            !grid.GetNodeState(r))
            grid.ContractNode(grid.DisplayToRealRow(r));
}

// A removal by value looks at the rows contracted nodes hide as at shown
// ones: the nodes open for it, and contract again where they still stand.
void withNodesOpen(TExStringGrid& grid, const std::function<void(TExStringGrid&)>& Remove)
{
    const std::vector<const TCellGraphic*> nodes = openEach(grid, grid.FixedRows(), grid.RowCount());
    Remove(grid);
    contractEach(grid, nodes);
}

bool flagSelected(TExStringGrid& grid, int r)
{
    const TMouseActions& actions = *grid.MouseActions();
    return grid.RowSelect(actions.DisjunctRowSelect() && actions.RowSelectPersistent() ? grid.RealRowIndex(r) : r);
}

// The normal rows that are (not) selected, from the bottom up.
std::vector<int> selectedRows(TExStringGrid& grid, bool Selected)
{
    std::vector<int> rows;
    for (int r = dataEnd(grid) - 1; r >= grid.FixedRows(); --r)
        if (flagSelected(grid, r) == Selected)
            rows.push_back(r);
    return rows;
}

// Whether a group's summary row (taken or not) follows its header and every
// row of the group, none hidden, all among the rows taken: the group is left
// empty.
bool closesTakenGroup(TExStringGrid& grid, const std::vector<int>& Taken, int Summary)
{
    const auto taken = [&Taken](int r) { return std::ranges::find(Taken, r) != Taken.end(); };
    if (!grid.IsSummary(Summary))
        return false;
    int header = Summary - 1;
    while (header >= grid.FixedRows() && !(grid.IsNode(header) && grid.GetNodeLevel(header) == 1))
        --header;
    if (header < grid.FixedRows() || grid.GetNodeState(header) ||
        grid.DisplayToRealRow(Summary) - grid.DisplayToRealRow(header) != Summary - header)
        return false;
    for (int r = header; r < Summary; ++r)
        if (!taken(r))
            return false;
    return true;
}

// A header (a sub-header) whose every row is taken, none hidden, heads
// nothing once they went: it is taken too. From the bottom up, so that a
// sub-group taken whole counts as taken when its group is tried.
void addHeadersOfTakenGroups(TExStringGrid& grid, std::vector<int>& Taken)
{
    const auto taken = [&Taken](int r) { return std::ranges::find(Taken, r) != Taken.end(); };
    for (int header = dataEnd(grid) - 1; header >= grid.FixedRows(); --header) {
        if (!grid.IsNode(header) || grid.GetNodeState(header))
            continue;
        const int level = grid.GetNodeLevel(header);
        int end = header + 1;
        while (end < dataEnd(grid) && !grid.IsSummary(end) && !(grid.IsNode(end) && grid.GetNodeLevel(end) <= level))
            ++end;
        const int endReal = end < grid.RowCount() ? grid.DisplayToRealRow(end) : grid.TotalRowCount();
        bool all = end > header + 1 && endReal - grid.DisplayToRealRow(header) == end - header;
        for (int r = header + 1; r < end && all; ++r)
            all = taken(r);
        if (all)
            Taken.push_back(header);
    }
}

// Each row on its own from the bottom up; in a grouped grid the summary row
// of a group whose header and rows all go goes in its turn too, which alone
// it would not while the rows above it stood. The rows left unselected in a
// grouped grid are its records: a header or summary row goes only with a
// group left without records.
void oneByOneRemoval(TExStringGrid& grid, bool Selected)
{
    std::vector<int> rows = selectedRows(grid, Selected);
    if (!Selected && grid.GroupColumn() != -1) {
        std::erase_if(rows, [&grid](int r) { return grid.IsNode(r) || grid.IsSummary(r); });
        addHeadersOfTakenGroups(grid, rows);
    }
    std::vector<int> closing;
    for (int r = grid.FixedRows(); r < dataEnd(grid) && grid.GroupColumn() != -1; ++r)
        if (closesTakenGroup(grid, rows, r))
            closing.push_back(r);
    for (int r : closing)
        if (std::ranges::find(rows, r) == rows.end())
            rows.push_back(r);
    std::ranges::sort(rows, std::greater<>());
    for (int r : rows)
        if (std::ranges::find(closing, r) != closing.end()) {
            grid.FreeCellPropertiesInRect(0, r, grid.TotalColCount() - 1, r);
            grid.DeleteRowRange(r, 1, true);
        } else {
            grid.RemoveRowsCore(r, 1);
        }
}

// As the removal of a range over contracted nodes went before: each node
// opened on its own, then the rows named went range by range from the bottom.
void openThenRemove(TExStringGrid& grid, int First, int Count)
{
    Count = std::min(Count, dataEnd(grid) - First);
    std::vector<int> reals;
    std::vector<int> contracted;
    for (int r = First; r < First + Count; ++r) {
        reals.push_back(grid.DisplayToRealRow(r));
        if (grid.IsNode(r) && grid.GetNodeState(r))
            contracted.push_back(grid.DisplayToRealRow(r));
    }
    if (contracted.empty()) {
        grid.RemoveRows(First, Count);
        return;
    }
    for (int real : contracted)
        grid.ExpandNodeCore(real);
    for (auto it = reals.rbegin(); it != reals.rend();) {
        const int last = grid.RealToDisplayRow(*it);
        int first = last;
        for (++it; it != reals.rend() && grid.RealToDisplayRow(*it) == first - 1; ++it)
            --first;
        grid.RemoveRows(first, last - first + 1);
    }
}

// The rows repeating a text above them, the rows of contracted nodes
// among them, from the top, each where the rows above it left it.
void duplicatesFromBottom(TExStringGrid& grid, bool DoCase)
{
    withNodesOpen(grid, [DoCase](TExStringGrid& g) {
        QStringList seen;
        std::vector<int> repeated;
        for (int r = g.FixedRows(); r < dataEnd(g); ++r) {
            const QString text = DoCase ? g.Cells(KeyColumn, r) : g.Cells(KeyColumn, r).toUpper();
            if (seen.contains(text))
                repeated.push_back(r);
            else
                seen << text;
        }
        for (size_t i = 0; i < repeated.size(); ++i)
            g.RemoveRowsCore(repeated[i] - int(i), 1);
    });
}

struct Act {
    const char* name;
    std::function<void(TExStringGrid&)> together;
    std::function<void(TExStringGrid&)> oneByOne;
    // Opening many contracted nodes together sends one notice for all the
    // rows it shows, as ExpandAll does, where each node's own opening sent one.
    bool noticesAlike = true;
    // The act removes a set of rows (the selected or unselected ones, those
    // checked or repeated, those a step of the history took in), and so
    // opens the contracted nodes among them together.
    bool bySelection = false;
};

const Act acts[] = {
    {"RemoveSelectedRows", [](TExStringGrid& g) { g.RemoveSelectedRows(); },
     [](TExStringGrid& g) {
         oneByOneRemoval(g, true);
         if (g.MouseActions()->DisjunctRowSelect())
             g.ClearRowSelect();
     },
     true, true},
    {"RemoveUnSelectedRows", [](TExStringGrid& g) { g.RemoveUnSelectedRows(); },
     [](TExStringGrid& g) {
         oneByOneRemoval(g, false);
         if (g.MouseActions()->RowSelectPersistent())
             g.SelectRows(g.FixedRows(), g.RowCount() - g.FixedRows());
         else
             g.ClearRowSelect();
     },
     true, true},
    // the rows repeating a text above them, removed one by one: the rows
    // of a contracted node are compared too, and the node contracts again
    {"RemoveDuplicates", [](TExStringGrid& g) { g.RemoveDuplicates(KeyColumn, true); },
     [](TExStringGrid& g) { duplicatesFromBottom(g, true); }, true, true},
    {"RemoveDuplicates ignoring case", [](TExStringGrid& g) { g.RemoveDuplicates(KeyColumn, false); },
     [](TExStringGrid& g) { duplicatesFromBottom(g, false); }, true, true},
    {"RemoveCheckedRows", [](TExStringGrid& g) { g.RemoveCheckedRows(CheckColumn, true); },
     [](TExStringGrid& grid) {
         withNodesOpen(grid, [](TExStringGrid& g) {
             for (int r = dataEnd(g) - 1; r >= g.FixedRows(); --r) {
                 bool state = false;
                 if (g.GetCheckBoxState(CheckColumn, g.RealRowIndex(r), state) && state)
                     g.RemoveRows(r, 1);
             }
         });
     },
     true, true},
    {"RemoveRows over many rows", [](TExStringGrid& g) { g.RemoveRows(2, 18); },
     [](TExStringGrid& g) { openThenRemove(g, 2, 18); }, false},
    // the history takes out rows it recorded as brought in (the undo of a
    // drop, the redo of a drag out), as removing each of them would
    {"an undo taking rows out",
     [](TExStringGrid& g) {
         std::vector<int> rows = selectedRows(g, true);
         std::ranges::reverse(rows);
         g.UndoRedo()->RegisterRows(rows, -1, true);
         g.UndoRedo()->Undo();
     },
     [](TExStringGrid& g) {
         for (int r : selectedRows(g, true))
             g.RemoveRows(r, 1);
     },
     true, true},
    {"HideSelectedRows", [](TExStringGrid& g) { g.HideSelectedRows(); },
     [](TExStringGrid& g) {
         std::vector<int> reals;
         for (int r : selectedRows(g, true))
             reals.push_back(g.RealRowIndex(r));
         for (int real : reals)
             g.HideRows(real, real);
     }},
    {"HideUnSelectedRows", [](TExStringGrid& g) { g.HideUnSelectedRows(); },
     [](TExStringGrid& g) {
         std::vector<int> reals;
         for (int r : selectedRows(g, false))
             reals.push_back(g.RealRowIndex(r));
         for (int real : reals)
             g.HideRows(real, real);
     }},
};

void selectDisjunct(TExStringGrid& grid, bool Persistent)
{
    grid.MouseActions()->SetDisjunctRowSelect(true);
    grid.MouseActions()->SetRowSelectPersistent(Persistent);
    for (int r : {2, 3, 6, 9, 10, 11, 15, 19, 20})
        grid.SetRowSelect(Persistent ? grid.RealRowIndex(r) : r, true);
}

struct State {
    const char* name;
    Setup setup;
    // The selection holds contracted nodes: removing its rows opens them
    // together first, one notice for all the rows shown, where each node's
    // own opening on the way up sent one.
    bool opensNodes = false;
};

const State states[] = {
    {"a range selected", [](TExStringGrid& g) { g.SetSelection(TGridRect{1, 4, 2, 12}); }},
    {"disjunct rows selected", [](TExStringGrid& g) { selectDisjunct(g, false); }},
    {"hidden rows, persistent disjunct rows",
     [](TExStringGrid& g) {
         g.HideRows(4, 5);
         g.HideRow(13);
         selectDisjunct(g, true);
     }},
    {"expanded nodes",
     [](TExStringGrid& g) {
         g.AddNode(2, 4);
         g.AddNode(12, 6);
         g.AddNode(14, 2);
         selectDisjunct(g, false);
     }},
    {"contracted nodes",
     [](TExStringGrid& g) {
         g.AddNode(2, 4);
         g.AddNode(9, 3);
         g.AddNode(14, 6);
         g.AddNode(16, 2);
         g.ContractNode(16);
         g.ContractNode(9);
         g.ContractNode(2);
         g.SetSelection(TGridRect{1, 4, 2, 11});
     },
     true},
    // contracted nodes over the shown rows of a grid where a list hid every
    // fourth row, its footer shown, and disjunct rows selected over them
    {"contracted nodes among rows hidden by a list, a footer shown",
     [](TExStringGrid& g) {
         g.SetRowCount(g.RowCount() + 1);
         g.FloatingFooter()->SetVisible(true);
         g.FloatingFooter()->SetColumnCalc(1, acCOUNT);
         TIntList fourth(-1, -1);
         for (int r = 1; r < Rows; r += 4)
             fourth.Add(r);
         g.HideRowList(fourth);
         g.AddNode(4, 3);
         g.AddNode(12, 2);
         g.AddNode(18, 3);
         for (int real : {18, 12, 4})
             g.ContractNode(real);
         g.MouseActions()->SetDisjunctRowSelect(true);
         g.MouseActions()->SetRowSelectPersistent(false);
         for (int r : {2, 3, 4, 7, 9, 11, 12})
             g.SetRowSelect(r, true);
     },
     true},
    {"merged ranges",
     [](TExStringGrid& g) {
         g.MergeCells(1, 5, 2, 3);
         g.MergeCells(2, 14, 1, 4);
         g.MergeCells(0, 20, 3, 1);
         g.SetSelection(TGridRect{0, 3, 1, 15});
     }},
    {"a footer shown",
     [](TExStringGrid& g) {
         g.SetRowCount(g.RowCount() + 1);
         g.FloatingFooter()->SetVisible(true);
         g.FloatingFooter()->SetColumnCalc(1, acCOUNT);
         selectDisjunct(g, false);
     }},
    {"scrolled, the current row low",
     [](TExStringGrid& g) {
         g.resize(300, 200);
         g.SetRow(23);
         g.SetTopRow(18);
         selectDisjunct(g, false);
     }},
};

QStringList describe(TExStringGrid& grid)
{
    QStringList lines;
    const TGridRect sel = grid.Selection();
    lines << QStringLiteral("rows %1 of %2, row %3, selection %4,%5-%6,%7")
                 .arg(grid.RowCount())
                 .arg(grid.TotalRowCount())
                 .arg(grid.Row())
                 .arg(sel.Left)
                 .arg(sel.Top)
                 .arg(sel.Right)
                 .arg(sel.Bottom);
    for (int real = 0; real < grid.TotalRowCount(); ++real) {
        QStringList texts;
        for (int c = 0; c < Cols; ++c)
            texts << grid.AllCells(c, real);
        lines << QStringLiteral("real %1%2: %3").arg(real).arg(grid.IsHiddenRow(real) ? " hidden" : "", texts.join('|'));
    }
    for (int r = 0; r < grid.RowCount(); ++r) {
        QString line = QStringLiteral("shown %1: height %2").arg(r).arg(grid.RowHeights(r));
        if (grid.IsNode(r))
            line += QStringLiteral(", node level %1 span %2 inner %3 contracted %4")
                        .arg(grid.GetNodeLevel(r))
                        .arg(grid.GetNodeSpan(r))
                        .arg(grid.GetSubNodeCount(r))
                        .arg(grid.GetNodeState(r));
        else
            line += QStringLiteral(", level %1").arg(grid.GetNodeLevel(r));
        for (int c = 0; c < Cols; ++c)
            if (grid.IsMergedCell(c, r)) {
                const TGridRect full = grid.FullCell(c, r);
                line += QStringLiteral(", %1 in %2,%3-%4,%5").arg(c).arg(full.Left).arg(full.Top).arg(full.Right).arg(full.Bottom);
            }
        lines << line;
    }
    return lines;
}

// The first texts of the selected rows, shown or hidden, sorted.
QStringList selectedTexts(TExStringGrid& grid)
{
    QStringList texts;
    const TMouseActions& actions = *grid.MouseActions();
    if (actions.DisjunctRowSelect() && actions.RowSelectPersistent()) {
        for (int real = grid.FixedRows(); real < grid.TotalRowCount(); ++real)
            if (grid.RowSelect(real))
                texts << grid.AllCells(0, real);
    } else {
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            if (flagSelected(grid, r))
                texts << grid.Cells(0, r);
    }
    texts.sort();
    return texts;
}

QStringList common(const QStringList& a, const QStringList& b)
{
    QStringList both;
    for (const QString& text : a)
        if (b.contains(text))
            both << text;
    return both;
}

// The rows selected before the act stay selected alike; taking rows one by
// one also selected each row that came under the current row on the way (a
// row the user never chose, which a later removal of the selection would
// take too), so beyond them only the current row, as its move selects it,
// or a row the one-by-one run selected too may be selected. (Where the view scrolled to is no part of it.)
void expectSameSelection(TExStringGrid& Together, TExStringGrid& OneByOne, const QStringList& Before,
                         const std::string& Name)
{
    const QStringList together = selectedTexts(Together);
    const QStringList oneByOne = selectedTexts(OneByOne);
    EXPECT_EQ(common(together, Before), common(oneByOne, Before)) << Name;
    if (!Together.MouseActions()->DisjunctRowSelect())
        return;
    for (const QString& text : together)
        EXPECT_TRUE(Before.contains(text) || oneByOne.contains(text) || text == Together.Cells(0, Together.Row()))
            << Name << ": " << text.toStdString() << " selected, which was not";
}

// The lines that differ, each with both versions: none when the grids agree.
QStringList differences(TExStringGrid& Together, TExStringGrid& OneByOne)
{
    const QStringList a = describe(Together);
    const QStringList b = describe(OneByOne);
    QStringList lines;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString left = i < a.size() ? a[i] : QString();
        const QString right = i < b.size() ? b[i] : QString();
        if (left != right)
            lines << QStringLiteral("together: %1\n  one by one: %2").arg(left, right);
    }
    return lines;
}

}  // namespace

TEST(ExGridRowsTogether, EndAsRowByRow)
{
    for (const State& state : states)
        for (const Act& act : acts) {
            const std::string name = std::string(act.name) + ", " + state.name;
            TExStringGrid together;
            TExStringGrid oneByOne;
            TExGridUndoRedo togetherUndo;
            TExGridUndoRedo oneByOneUndo;
            together.SetUndoRedo(&togetherUndo);
            oneByOne.SetUndoRedo(&oneByOneUndo);
            for (auto [grid, undo] : {std::pair{&together, &togetherUndo}, std::pair{&oneByOne, &oneByOneUndo}}) {
                build(*grid, state.setup);
                // edits in rows that go and rows that stay, for the undo below
                for (int r : {6, 8, 17}) {
                    const QString old = grid->Cells(1, r);
                    grid->SetCells(1, r, QStringLiteral("edited %1").arg(r));
                    undo->RegisterChange(1, r, old, grid->Cells(1, r));
                }
            }
            ASSERT_EQ(describe(together), describe(oneByOne)) << name;
            const int shown = together.RowCount();
            const QStringList selected = selectedTexts(together);
            // the cells-changed notices, each as the first row it names
            std::vector<int> togetherNotices;
            std::vector<int> oneByOneNotices;
            together.OnCellsChanged = [&togetherNotices](TObject*, const TRect& R) { togetherNotices.push_back(R.Top); };
            oneByOne.OnCellsChanged = [&oneByOneNotices](TObject*, const TRect& R) { oneByOneNotices.push_back(R.Top); };
            act.together(together);
            act.oneByOne(oneByOne);
            together.OnCellsChanged = nullptr;
            oneByOne.OnCellsChanged = nullptr;
            const bool noticesAlike = act.noticesAlike && !(act.bySelection && state.opensNodes);
            EXPECT_TRUE(!noticesAlike || togetherNotices == oneByOneNotices) << name << ": the notices differ";
            EXPECT_EQ(differences(together, oneByOne), QStringList()) << name;
            expectSameSelection(together, oneByOne, selected, name);
            EXPECT_LT(together.RowCount(), shown) << name << ": no row went";
            togetherUndo.Undo();
            oneByOneUndo.Undo();
            EXPECT_EQ(differences(together, oneByOne), QStringList()) << name << ", after an undo";
            expectSameSelection(together, oneByOne, selected, name + ", after an undo");
            together.SetUndoRedo(nullptr);
            oneByOne.SetUndoRedo(nullptr);
        }
}

// Group and SubGroup open their header rows together where nothing else
// moves along with rows; with the disjunct row selection switched on they
// open them one by one.
// Both end alike, also with rows hidden (before grouping, while grouped, by a
// filter) or a footer shown, and so does the grid ungrouped again.
TEST(ExGridRowsTogether, SubGroupEndsAsOneByOne)
{
    const ::Setup footer = [](TExStringGrid& g) {
        g.SetRowCount(g.RowCount() + 1);
        g.FloatingFooter()->SetVisible(true);
        g.FloatingFooter()->SetColumnCalc(3, acCOUNT);
    };
    const ::Setup hideWhileGrouped = [](TExStringGrid& g) {
        g.HideRows(4, 6);
        g.HideRow(g.DisplayToRealRow(g.RowCount() - 2));
    };
    const struct {
        const char* name;
        bool mergeHeader;
        bool summary;
        // before grouping, and after
        ::Setup before;
        ::Setup grouped;
    } cases[] = {
        {"plain", false, false, nullptr, nullptr},
        {"merged headers", true, false, nullptr, nullptr},
        {"summary rows", false, true, nullptr, nullptr},
        {"merged headers and summary rows", true, true, nullptr, nullptr},
        {"rows hidden before grouping", false, false, [](TExStringGrid& g) { g.HideRows(5, 9); }, nullptr},
        {"rows hidden while grouped", false, false, nullptr, hideWhileGrouped},
        {"rows hidden while grouped, merged headers and summary rows", true, true, nullptr, hideWhileGrouped},
        {"a filter on while grouped", false, false, nullptr,
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(KeyColumn)->SetCondition(QStringLiteral("!k2"));
             g.SetFilterActive(true);
         }},
        {"a footer shown", false, false, footer, nullptr},
        {"a footer shown, summary rows, rows hidden while grouped", false, true, footer, hideWhileGrouped},
    };
    for (const auto& c : cases) {
        TExStringGrid together;
        TExStringGrid oneByOne;
        for (TExStringGrid* grid : {&together, &oneByOne}) {
            build(*grid, nullptr);
            for (int r = 1; r < Rows; ++r) {
                grid->SetCells(1, r, QStringLiteral("g%1").arg(r % 3));
                grid->SetCells(2, r, QStringLiteral("s%1").arg(r / 4 % 3));
            }
            if (c.before)
                c.before(*grid);
            grid->Grouping()->SetMergeHeader(c.mergeHeader);
            grid->Grouping()->SetSummary(c.summary);
            // Group opens its header rows one by one alike
            grid->MouseActions()->SetDisjunctRowSelect(grid == &oneByOne);
            grid->Group(1);
            if (c.grouped)
                c.grouped(*grid);
        }
        ASSERT_EQ(describe(together), describe(oneByOne)) << c.name << ", grouped";
        together.SubGroup(2);
        oneByOne.SubGroup(2);
        oneByOne.MouseActions()->SetDisjunctRowSelect(false);
        EXPECT_EQ(differences(together, oneByOne), QStringList()) << c.name;
        together.UnGroup();
        oneByOne.UnGroup();
        EXPECT_EQ(differences(together, oneByOne), QStringList()) << c.name << ", ungrouped";
    }
}

// ContractAll hides the rows of every node in one pass, also when rows are
// hidden already (a list of them, a range, a footer shown): the grid ends as
// contracting each node on its own, and opens alike again.
TEST(ExGridRowsTogether, ContractAllEndsAsEachNodeContracted)
{
    const State hiddenStates[] = {
        {"odd rows hidden by a list",
         [](TExStringGrid& g) {
             TIntList odd(-1, -1);
             for (int r = 1; r < Rows; r += 2)
                 odd.Add(r);
             g.HideRowList(odd);
         }},
        {"a range hidden", [](TExStringGrid& g) { g.HideRows(5, 9); }},
        {"odd rows hidden, a footer shown",
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.FloatingFooter()->SetVisible(true);
             g.FloatingFooter()->SetColumnCalc(1, acCOUNT);
             TIntList odd(-1, -1);
             for (int r = 1; r < Rows; r += 2)
                 odd.Add(r);
             g.HideRowList(odd);
         }},
    };
    for (const State& state : hiddenStates) {
        TExStringGrid together;
        TExStringGrid eachNode;
        for (TExStringGrid* grid : {&together, &eachNode}) {
            build(*grid, state.setup);
            for (int r = 1; r + 3 <= dataEnd(*grid); r += 4)
                grid->AddNode(r, 3);
        }
        ASSERT_EQ(describe(together), describe(eachNode)) << state.name;
        std::vector<int> nodes;
        for (int r = eachNode.FixedRows(); r < eachNode.RowCount(); ++r)
            if (eachNode.IsNode(r))
                nodes.push_back(eachNode.DisplayToRealRow(r));
        ASSERT_FALSE(nodes.empty()) << state.name;
        together.ContractAll();
        for (int real : nodes)
            eachNode.ContractNode(real);
        EXPECT_EQ(differences(together, eachNode), QStringList()) << state.name;
        together.ExpandAll();
        eachNode.ExpandAll();
        EXPECT_EQ(differences(together, eachNode), QStringList()) << state.name << ", expanded";
        together.UnHideRowsAll();
        eachNode.UnHideRowsAll();
        EXPECT_EQ(differences(together, eachNode), QStringList()) << state.name << ", all shown";
    }
}

// The sub-headers leave together when the sub-grouping ends; a cell control
// in the grid keeps their removal one by one (the control follows each
// row). A control in the fixed row, which no row move touches, makes the
// twin take that way: both end alike, with and without summary rows, merged
// headers, hidden rows or a footer, by SubUnGroup and by UnGroup.
TEST(ExGridRowsTogether, SubUnGroupEndsAsRowByRow)
{
    const struct {
        const char* name;
        bool mergeHeader;
        bool summary;
        ::Setup setup;
    } cases[] = {
        {"plain", false, false, nullptr},
        {"merged headers", true, false, nullptr},
        {"summary rows", false, true, nullptr},
        {"rows hidden", false, false, [](TExStringGrid& g) { g.HideRows(7, 9); }},
        {"a footer shown", false, true,
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.FloatingFooter()->SetVisible(true);
             g.FloatingFooter()->SetColumnCalc(1, acCOUNT);
         }},
    };
    for (const auto& c : cases)
        for (const bool ungroup : {false, true}) {
            const std::string name = std::string(c.name) + (ungroup ? ", UnGroup" : ", SubUnGroup");
            TExStringGrid together;
            TExStringGrid rowByRow;
            QWidget control;
            for (TExStringGrid* grid : {&together, &rowByRow}) {
                build(*grid, nullptr);
                for (int r = 1; r < Rows; ++r) {
                    grid->SetCells(1, r, QStringLiteral("g%1").arg(r % 3));
                    grid->SetCells(2, r, QStringLiteral("s%1").arg(r / 4 % 3));
                }
                if (c.setup)
                    c.setup(*grid);
                grid->Grouping()->SetMergeHeader(c.mergeHeader);
                grid->Grouping()->SetSummary(c.summary);
                grid->Group(1);
                grid->SubGroup(2);
            }
            rowByRow.ControlList()->AddControl(2, 0, &control);
            ASSERT_EQ(describe(together), describe(rowByRow)) << name;
            for (TExStringGrid* grid : {&together, &rowByRow})
                if (ungroup)
                    grid->UnGroup();
                else
                    grid->SubUnGroup(2);
            EXPECT_EQ(differences(together, rowByRow), QStringList()) << name;
            rowByRow.ControlList()->RemoveControl(0);
        }
}

namespace {

// A grid the test presses and drags on, as the user's mouse would.
class TDragGrid : public TExStringGrid {
public:
    // The selected rows dragged out by their first row and moved away.
    void DragOut()
    {
        TGridDragRunner runner;
        runner.RunTextDragDrop = [](TExStringGrid*, const QString&, const QString&) { return deMove; };
        SetDragRunner(runner);
        const TRect rect = CellRect(2, Selection().Top);
        const int x = (rect.Left + rect.Right) / 2;
        const int y = (rect.Top + rect.Bottom) / 2;
        WMLButtonDown(TShiftState(ssLeft), x, y);
        MouseMove(TShiftState(ssLeft), x + 12, y);
    }
};

// As the contracted nodes among the display rows First..Last were opened
// before: one by one on the way down, the range growing by the rows each
// showed. Gives the last row of the grown range.
int openEachOnTheWay(TExStringGrid& grid, int First, int Last)
{
    for (int r = First; r <= Last; ++r)
        if (grid.IsNode(r) && grid.GetNodeState(r)) {
            const int before = grid.RowCount();
            grid.ExpandNodeCore(grid.DisplayToRealRow(r));
            Last += grid.RowCount() - before;
        }
    return Last;
}

}  // namespace

// A paste with paInsert, and a drag of a range of rows out of the grid, open
// the contracted nodes they reach together (nested ones too): the grid ends
// as opening each node on its own on the way down would.
TEST(ExGridRowsTogether, ContractedNodesOpenAsEachOnTheWay)
{
    const State nodeStates[] = {
        {"contracted nodes",
         [](TExStringGrid& g) {
             g.AddNode(2, 4);
             g.AddNode(9, 3);
             g.AddNode(14, 6);
             g.ContractNode(14);
             g.ContractNode(9);
             g.ContractNode(2);
         }},
        {"nested contracted nodes, rows hidden",
         [](TExStringGrid& g) {
             g.HideRows(21, 22);
             g.AddNode(3, 8);
             g.AddNode(5, 3);
             g.AddNode(14, 4);
             g.ContractNode(5);
             g.ContractNode(3);
             g.ContractNode(14);
         }},
    };
    const struct {
        const char* name;
        std::function<void(TDragGrid&)> together;
        std::function<void(TDragGrid&)> eachOnTheWay;
    } acts[] = {
        {"paste with paInsert",
         [](TDragGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             g.PasteFromClipboard();
         },
         [](TDragGrid& g) {
             g.SetOptions(g.Options() | goEditing);
             openEachOnTheWay(g, g.FixedRows(), g.RowCount() - 1);
             g.PasteFromClipboard();
         }},
        {"drag out of rows 2..10", [](TDragGrid& g) { g.DragOut(); },
         [](TDragGrid& g) {
             const int last = openEachOnTheWay(g, 2, 10);
             g.SetSelection(TGridRect{0, 2, Cols - 1, last});
             g.DragOut();
         }},
    };
    platform::TClipboardWriter writer;
    writer.SetText(QStringLiteral("p1\tq1\np2\tq2\np3\tq3"));
    writer.Commit();
    for (const State& state : nodeStates)
        for (const auto& act : acts) {
            const std::string name = std::string(act.name) + ", " + state.name;
            TDragGrid together;
            TDragGrid eachOnTheWay;
            for (TDragGrid* grid : {&together, &eachOnTheWay}) {
                build(*grid, state.setup);
                grid->SetOptions(grid->Options() | goRowSelect);
                grid->Navigation()->SetClipboardPasteAction(paInsert);
                grid->DragDropSettings()->SetOleDropSource(true);
                grid->DragDropSettings()->SetOleRemoveRows(true);
                grid->resize(300, 600);
                grid->show();
                grid->SetSelection(TGridRect{0, 2, Cols - 1, 10});
            }
            ASSERT_EQ(describe(together), describe(eachOnTheWay)) << name;
            const int shown = together.RowCount();
            act.together(together);
            act.eachOnTheWay(eachOnTheWay);
            EXPECT_NE(together.RowCount(), shown) << name << ": no row came or went";
            EXPECT_EQ(differences(together, eachOnTheWay), QStringList()) << name;
        }
}

// The records a removal by selection on a grouped grid takes from the
// contracted groups: a selected range covers a group whose header it names
// with a row after it; marked rows name themselves only. The groups whose
// records go (the covered ones for the selected rows, the others for the
// unselected ones) open each on its own, and a range becomes marks on the
// rows it names, those the opened groups show among them.
std::vector<const TCellGraphic*> openTakenGroups(TExStringGrid& grid, bool Selected)
{
    const bool range = !grid.MouseActions()->DisjunctRowSelect();
    const TGridRect sel = grid.Selection();
    const int top = std::min(sel.Top, sel.Bottom);
    const int bottom = std::min(std::max(sel.Top, sel.Bottom), dataEnd(grid) - 1);
    const int firstReal = grid.DisplayToRealRow(top);
    const int lastReal = grid.DisplayToRealRow(bottom);
    std::vector<const TCellGraphic*> nodes;
    for (int r = grid.FixedRows(); r < dataEnd(grid); ++r)
        if (grid.IsNode(r) && grid.GetNodeState(r) && (range && r >= top && r < bottom) == Selected)
            nodes.push_back(grid.GetCellGraphic(0, r));
    for (const TCellGraphic* node : nodes)
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            if (grid.GetCellGraphic(0, r) == node) {
                grid.ExpandNode(grid.DisplayToRealRow(r));
                break;
            }
    if (range) {
        grid.MouseActions()->SetDisjunctRowSelect(true);
        for (int r = grid.FixedRows(); r < dataEnd(grid); ++r) {
            const int real = grid.DisplayToRealRow(r);
            grid.SetRowSelect(r, real >= firstReal && real <= lastReal);
        }
    }
    return nodes;
}

// On a grouped grid the selected rows go together too: the records, and a
// header or summary row only where its group is left without rows, as
// removing each selected row from the bottom up leaves the grid, once the
// contracted groups whose records go are open.
TEST(ExGridRowsTogether, GroupedRowsEndAsRowByRow)
{
    const struct {
        const char* name;
        bool summary;
        bool contract;
        bool range;
        // the display rows marked after grouping, or the range Top..Bottom
        std::vector<int> rows;
    } cases[] = {
        {"a whole group and records of another", false, false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14}},
        {"summary rows, a whole group with its summary", true, false, false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 20}},
        {"summary rows, every other row", true, false, false, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27}},
        {"a contracted group among them", true, true, false, {1, 2, 3, 9, 12, 14, 22}},
        {"a range over a contracted group", true, true, true, {15, 23}},
        {"a range ending on a contracted header", true, true, true, {15, 22}},
        {"a range of records", false, false, true, {4, 12}},
    };
    for (const auto& c : cases)
        for (const bool unselected : {false, true}) {
            const std::string name = std::string(c.name) + (unselected ? ", the rows not selected" : "");
            TExStringGrid together;
            TExStringGrid oneByOne;
            for (TExStringGrid* grid : {&together, &oneByOne}) {
                build(*grid, nullptr);
                for (int r = 1; r < Rows; ++r)
                    grid->SetCells(1, r, QStringLiteral("g%1").arg(r % 3));
                grid->Grouping()->SetSummary(c.summary);
                grid->Group(1);
                // the last group's header
                for (int r = grid->RowCount() - 1; c.contract && r > 0; --r)
                    if (grid->IsNode(r)) {
                        grid->ContractNode(grid->DisplayToRealRow(r));
                        break;
                    }
                if (c.range) {
                    grid->SetSelection(TGridRect{0, c.rows.front(), Cols - 1, c.rows.back()});
                    continue;
                }
                grid->MouseActions()->SetDisjunctRowSelect(true);
                for (int r : c.rows)
                    if (r < grid->RowCount())
                        grid->SetRowSelect(r, true);
            }
            ASSERT_EQ(describe(together), describe(oneByOne)) << name;
            std::vector<int> togetherNotices;
            std::vector<int> oneByOneNotices;
            together.OnCellsChanged = [&togetherNotices](TObject*, const TRect& R) { togetherNotices.push_back(R.Top); };
            oneByOne.OnCellsChanged = [&oneByOneNotices](TObject*, const TRect& R) { oneByOneNotices.push_back(R.Top); };
            if (unselected)
                together.RemoveUnSelectedRows();
            else
                together.RemoveSelectedRows();
            const std::vector<const TCellGraphic*> opened = openTakenGroups(oneByOne, !unselected);
            oneByOneRemoval(oneByOne, !unselected);
            contractEach(oneByOne, opened);
            together.OnCellsChanged = nullptr;
            oneByOne.OnCellsChanged = nullptr;
            EXPECT_EQ(togetherNotices, oneByOneNotices) << name << ": the notices differ";
            EXPECT_EQ(differences(together, oneByOne), QStringList()) << name;
        }
}

// RemoveDuplicates on a sub-grouped grid, in a column where sub-headers of
// different groups show the same text: header, sub-header and summary rows
// are no records (their texts are not compared), and every record whose
// text a record above it holds goes.
TEST(ExGridRowsTogether, RemoveDuplicatesPassesHeadersThatKeepTheirRows)
{
    bool headersRepeated = false;
    for (int col = 1; col < Cols - 1; ++col) {
        TExStringGrid grid;
        build(grid, nullptr);
        for (int r = 1; r < Rows; ++r) {
            grid.SetCells(1, r, QStringLiteral("g%1").arg(r % 3));
            grid.SetCells(2, r, QStringLiteral("s%1").arg(r / 4 % 3));
        }
        grid.Group(1);
        grid.SubGroup(2);
        const auto isHeader = [&grid](int r) { return grid.IsNode(r) || grid.IsSummary(r); };
        QStringList headerTexts;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
            if (isHeader(r))
                headerTexts << grid.Cells(col, r);
        headersRepeated = headersRepeated || headerTexts.removeDuplicates() > 0;
        grid.RemoveDuplicates(col, true);
        // the sub-grouped column (2) shows its records' cells empty: a
        // record's value there is its sub-header's, shown in column 3
        QStringList above;
        QString subValue;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            if (isHeader(r)) {
                subValue = grid.IsNode(r) && grid.GetNodeLevel(r) == 2 ? grid.Cells(3, r) : QString();
                continue;
            }
            const QString text = col == 2 ? subValue : grid.Cells(col, r);
            EXPECT_FALSE(above.contains(text))
                << "column " << col << ", row " << r << ": " << text.toStdString() << " stayed twice";
            above << text;
        }
    }
    EXPECT_TRUE(headersRepeated) << "no column showed a header text twice";
}

namespace {

// What RemoveDuplicates leaves of a grouped grid, row by row: the records
// whose text a record above them holds (header, sub-header and summary rows
// are no records) go one by one from the bottom, then every header left
// heading no row (none hidden under it either) goes with its summary row,
// a sub-header before its header is tried.
void duplicatesOneByOne(TExStringGrid& grid, int Col)
{
    const auto isHeader = [&grid](int r) { return grid.IsNode(r) || grid.IsSummary(r); };
    // sub-grouped by column 2, whose records show it empty: their value
    // there is their sub-header's, shown in column 3
    bool subGrouped = false;
    for (int r = grid.FixedRows(); r < dataEnd(grid); ++r)
        subGrouped = subGrouped || (grid.IsNode(r) && grid.GetNodeLevel(r) == 2);
    QStringList seen;
    std::vector<int> repeated;
    QString subValue;
    for (int r = grid.FixedRows(); r < dataEnd(grid); ++r) {
        if (isHeader(r)) {
            subValue = grid.IsNode(r) && grid.GetNodeLevel(r) == 2 ? grid.Cells(3, r) : QString();
            continue;
        }
        const QString text = subGrouped && Col == 2 ? subValue : grid.Cells(Col, r);
        if (seen.contains(text))
            repeated.push_back(r);
        else
            seen << text;
    }
    for (auto it = repeated.rbegin(); it != repeated.rend(); ++it)
        grid.RemoveRowsCore(*it, 1);
    for (int r = dataEnd(grid) - 1; r >= grid.FixedRows(); --r) {
        if (!grid.IsNode(r) || r >= dataEnd(grid))
            continue;
        const int level = grid.GetNodeLevel(r);
        const int next = r + 1;
        const bool ends = next >= dataEnd(grid) || grid.IsSummary(next) ||
                          (grid.IsNode(next) && grid.GetNodeLevel(next) <= level);
        const int nextReal = next < grid.RowCount() ? grid.DisplayToRealRow(next) : grid.TotalRowCount();
        if (!ends || nextReal - grid.DisplayToRealRow(r) > 1)
            continue;
        grid.RemoveRowsCore(r, level == 1 && next < dataEnd(grid) && grid.IsSummary(next) ? 2 : 1);
    }
}

} // namespace

// RemoveDuplicates on a grouped grid takes the repeated records together, and
// a header or summary row only where its group is left without rows: the
// grid ends as removing each repeated record and then each empty group row
// by row. Also with a footer shown (its row is no data row), rows hidden
// inside a group, a contracted group (whose records are compared as shown
// ones, the group contracted again) and sub-groups.
TEST(ExGridRowsTogether, GroupedDuplicatesEndAsRowByRow)
{
    const auto footer = [](TExStringGrid& g) {
        g.SetRowCount(g.RowCount() + 1);
        g.FloatingFooter()->SetVisible(true);
        g.FloatingFooter()->SetColumnCalc(1, acCOUNT);
    };
    const struct {
        const char* name;
        bool summary;
        // before grouping, and after it
        ::Setup before;
        ::Setup after;
    } cases[] = {
        {"grouped", false, nullptr, nullptr},
        {"summary rows", true, nullptr, nullptr},
        {"summary rows, a footer shown", true, footer, nullptr},
        {"a footer shown", false, footer, nullptr},
        {"summary rows, records hidden", true, nullptr,
         [](TExStringGrid& g) {
             g.HideRow(g.DisplayToRealRow(3));
             g.HideRow(g.DisplayToRealRow(g.RowCount() - 3));
         }},
        {"summary rows, a contracted group", true, nullptr,
         [](TExStringGrid& g) {
             for (int r = g.RowCount() - 1; r > 0; --r)
                 if (g.IsNode(r)) {
                     g.ContractNode(g.DisplayToRealRow(r));
                     return;
                 }
         }},
        {"sub-grouped, summary rows", true, nullptr, [](TExStringGrid& g) { g.SubGroup(2); }},
    };
    for (const auto& c : cases)
        for (int col = 1; col < Cols; ++col) {
            const std::string name = std::string(c.name) + ", column " + std::to_string(col);
            TExStringGrid together;
            TExStringGrid oneByOne;
            for (TExStringGrid* grid : {&together, &oneByOne}) {
                build(*grid, c.before);
                for (int r = 1; r < Rows; ++r) {
                    grid->SetCells(1, r, QStringLiteral("g%1").arg(r % 3));
                    grid->SetCells(2, r, QStringLiteral("s%1").arg(r / 4 % 3));
                    grid->SetCells(3, r, QStringLiteral("t%1").arg(r % 7 / 3));
                }
                grid->Grouping()->SetSummary(c.summary);
                grid->Group(1);
                if (c.after)
                    c.after(*grid);
            }
            ASSERT_EQ(describe(together), describe(oneByOne)) << name;
            const int shown = together.RowCount();
            together.RemoveDuplicates(col, true);
            withNodesOpen(oneByOne, [col](TExStringGrid& g) { duplicatesOneByOne(g, col); });
            EXPECT_LT(oneByOne.RowCount(), shown) << name << ": no row went";
            EXPECT_EQ(differences(together, oneByOne), QStringList()) << name;
        }
}

namespace {

// Every row of a grouped grid, hidden ones too, names itself in the last
// column, headers and summary rows too.
void markRows(TExStringGrid& grid)
{
    for (int real = grid.FixedRows(); real < grid.TotalRowCount(); ++real)
        grid.SetAllCells(grid.ColCount() - 1, real, QStringLiteral("id%1").arg(real));
}

// Each row of a range of a grouped grid on its own, from the bottom up, found
// by its name wherever the rows gone before it left it (a group left without
// rows going with its header and summary row); a row already gone is passed
// over. A contracted header with a row of the range after it covers its
// group: it opens first, its rows are named too, and it contracts again
// where it stays.
void rangeRowByRow(TExStringGrid& grid, int First, int Count)
{
    Count = std::min(Count, dataEnd(grid) - First);
    const int col = grid.ColCount() - 1;
    const int firstReal = grid.DisplayToRealRow(First);
    const int lastReal = grid.DisplayToRealRow(First + Count - 1);
    const std::vector<const TCellGraphic*> covering = openEach(grid, First, First + Count - 1);
    QStringList names;
    for (int r = grid.RealToDisplayRow(firstReal); r <= grid.RealToDisplayRow(lastReal); ++r)
        names << grid.Cells(col, r);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        for (int r = grid.FixedRows(); r < dataEnd(grid); ++r)
            if (grid.Cells(col, r) == *it) {
                grid.RemoveRows(r, 1);
                break;
            }
    contractEach(grid, covering);
}

// Whether a hidden real row is hidden by a contracted node (not by hand).
bool hiddenByContraction(TExStringGrid& grid, int Real)
{
    for (int i = 0; i < grid.NumHiddenRows(); ++i)
        if (grid.HiddenRowItem(i)->Idx() == Real)
            return grid.HiddenRowItem(i)->NodeTag() != 0;
    return false;
}

// The first level-2 header shown right under a level-1 header.
int firstSubHeader(TExStringGrid& grid)
{
    for (int r = grid.FixedRows() + 1; r < grid.RowCount(); ++r)
        if (grid.IsNode(r) && grid.GetNodeLevel(r) == 2 && grid.IsNode(r - 1) && grid.GetNodeLevel(r - 1) == 1)
            return r;
    return -1;
}

} // namespace

// A range over contracted group headers (with records, summary rows and
// sub-headers among them) goes in one pass: the headers are no records; the
// records named go, those of a contracted group the range covers (a row of
// the range after its header) too, and a group left without records with
// its header; a header that stays stays contracted. The grid ends as removing
// each of its rows on its own from the bottom up would leave it, and a
// range naming no record leaves the grid as it was.
TEST(ExGridRowsTogether, GroupedRangeOverContractedHeadersEndsAsRowByRow)
{
    const auto contractAll = [](TExStringGrid& g) { g.ContractAll(); };
    // every level-2 header contracted, the groups open
    const auto contractSubHeaders = [](TExStringGrid& g) {
        for (int r = g.RowCount() - 1; r >= g.FixedRows(); --r)
            if (g.IsNode(r) && g.GetNodeLevel(r) == 2)
                g.ContractNode(g.DisplayToRealRow(r));
    };
    // the second and the last but one header contracted
    const auto contractSome = [](TExStringGrid& g) {
        std::vector<int> headers;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.IsNode(r) && g.GetNodeLevel(r) == 1)
                headers.push_back(g.DisplayToRealRow(r));
        g.ContractNode(headers[1]);
        g.ContractNode(headers[headers.size() - 2]);
    };
    const auto allButEnds = [](TExStringGrid& g) { return std::pair{2, dataEnd(g) - 3}; };
    const struct {
        const char* name;
        bool summary;
        bool mergeHeader;
        bool subGroup;
        ::Setup before;
        ::Setup after;
        std::function<std::pair<int, int>(TExStringGrid&)> range;
    } cases[] = {
        {"all contracted, the second header to the last but one", false, false, false, nullptr, contractAll,
         allButEnds},
        {"all contracted, summary rows", true, false, false, nullptr, contractAll, allButEnds},
        {"all contracted, merged headers, summary rows", true, true, false, nullptr, contractAll,
         [](TExStringGrid& g) { return std::pair{1, dataEnd(g) - 1}; }},
        {"all contracted, sub-grouped, summary rows", true, false, true, nullptr, contractAll, allButEnds},
        {"sub-headers contracted, from a group's first sub-header", false, false, true, nullptr, contractSubHeaders,
         [](TExStringGrid& g) { return std::pair{firstSubHeader(g), 7}; }},
        {"sub-headers contracted, summary rows, from a group's first sub-header", true, false, true, nullptr,
         contractSubHeaders, [](TExStringGrid& g) { return std::pair{firstSubHeader(g), dataEnd(g)}; }},
        {"two groups contracted among open ones, summary rows", true, false, false, nullptr, contractSome,
         [](TExStringGrid& g) { return std::pair{3, dataEnd(g) - 5}; }},
        {"two groups contracted, records hidden, a footer shown", true, false, false,
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.FloatingFooter()->SetVisible(true);
             g.FloatingFooter()->SetColumnCalc(2, acCOUNT);
         },
         [contractSome](TExStringGrid& g) {
             g.HideRow(g.DisplayToRealRow(3));
             g.HideRow(g.DisplayToRealRow(g.RowCount() - 4));
             contractSome(g);
         },
         allButEnds},
    };
    for (const auto& c : cases)
        for (const bool core : {false, true}) {
            const std::string name = std::string(c.name) + (core ? ", RemoveRowsCore" : ", RemoveRows");
            TExStringGrid together;
            TExStringGrid rowByRow;
            for (TExStringGrid* grid : {&together, &rowByRow}) {
                build(*grid, c.before);
                for (int r = 1; r < Rows; ++r) {
                    grid->SetCells(1, r, QStringLiteral("g%1").arg(r % 6));
                    grid->SetCells(2, r, QStringLiteral("s%1").arg(r / 9 % 2));
                }
                grid->Grouping()->SetSummary(c.summary);
                grid->Grouping()->SetMergeHeader(c.mergeHeader);
                grid->Group(1);
                if (c.subGroup)
                    grid->SubGroup(1);
                if (c.after)
                    c.after(*grid);
                markRows(*grid);
            }
            ASSERT_EQ(describe(together), describe(rowByRow)) << name;
            const auto [from, count] = c.range(together);
            ASSERT_GE(from, together.FixedRows()) << name;
            const int total = together.TotalRowCount();
            const QStringList before = describe(together);
            bool namesRecord = false;
            for (int r = from; r < std::min(from + count, dataEnd(together)); ++r)
                namesRecord = namesRecord || !(together.IsNode(r) || together.IsSummary(r));
            // the records left out of the range, hidden ones too but those
            // of the contracted groups it covers
            const int last = std::min(from + count, dataEnd(together)) - 1;
            const int firstReal = together.DisplayToRealRow(from);
            const int lastReal = together.DisplayToRealRow(last);
            QStringList kept;
            for (int real = together.FixedRows(); real < total; ++real) {
                const bool hidden = together.IsHiddenRow(real);
                const int shown = hidden ? -1 : together.DisplRowIndex(real);
                const bool covered = hidden && real > firstReal && real < lastReal && hiddenByContraction(together, real);
                if (together.AllCells(0, real).isEmpty())
                    continue;
                if ((shown < from || shown > last) && !covered)
                    kept << together.AllCells(together.ColCount() - 1, real);
                namesRecord = namesRecord || covered;
            }
            if (core)
                together.RemoveRowsCore(from, count);
            else
                together.RemoveRows(from, count);
            rangeRowByRow(rowByRow, from, count);
            if (namesRecord)
                EXPECT_LT(together.TotalRowCount(), total) << name << ": no row went";
            else
                EXPECT_EQ(describe(together), before) << name << ": the range names no record";
            QStringList left;
            for (int real = together.FixedRows(); real < together.TotalRowCount(); ++real)
                left << together.AllCells(together.ColCount() - 1, real);
            for (const QString& record : kept)
                EXPECT_TRUE(left.contains(record)) << name << ": " << record.toStdString() << " went, not named";
            EXPECT_EQ(differences(together, rowByRow), QStringList()) << name;
        }
}
