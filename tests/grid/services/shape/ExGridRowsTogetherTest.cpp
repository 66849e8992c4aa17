// The acts that take many rows at once (removing or hiding the selected rows,
// the unselected ones, the repeated ones) leave the grid as taking each row
// on its own would: the same records in the same places, hidden rows, nodes,
// merged ranges, row flags, current row, the cells-changed notices and what
// an undo then brings back.
// Each act is played on one grid, and row by row on a twin built the same way.

#include "tests/grid/services/shape/ShapeTestGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"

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

void oneByOneRemoval(TExStringGrid& grid, bool Selected)
{
    for (int r : selectedRows(grid, Selected))
        grid.RemoveRowsCore(r, 1);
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

struct Act {
    const char* name;
    std::function<void(TExStringGrid&)> together;
    std::function<void(TExStringGrid&)> oneByOne;
    // Opening many contracted nodes together sends one notice for all the
    // rows it shows, as ExpandAll does, where each node's own opening sent one.
    bool noticesAlike = true;
};

const Act acts[] = {
    {"RemoveSelectedRows", [](TExStringGrid& g) { g.RemoveSelectedRows(); },
     [](TExStringGrid& g) {
         oneByOneRemoval(g, true);
         if (g.MouseActions()->DisjunctRowSelect())
             g.ClearRowSelect();
     }},
    {"RemoveUnSelectedRows", [](TExStringGrid& g) { g.RemoveUnSelectedRows(); },
     [](TExStringGrid& g) {
         oneByOneRemoval(g, false);
         if (g.MouseActions()->RowSelectPersistent())
             g.SelectRows(g.FixedRows(), g.RowCount() - g.FixedRows());
         else
             g.ClearRowSelect();
     }},
    {"RemoveDuplicates", [](TExStringGrid& g) { g.RemoveDuplicates(KeyColumn, true); },
     [](TExStringGrid& g) {
         QStringList seen;
         for (int r = g.FixedRows(); r < dataEnd(g);) {
             if (seen.contains(g.Cells(KeyColumn, r))) {
                 g.RemoveRowsCore(r, 1);
                 continue;
             }
             seen << g.Cells(KeyColumn, r);
             ++r;
         }
     }},
    {"RemoveDuplicates ignoring case", [](TExStringGrid& g) { g.RemoveDuplicates(KeyColumn, false); },
     [](TExStringGrid& g) {
         QStringList seen;
         for (int r = g.FixedRows(); r < dataEnd(g);) {
             if (seen.contains(g.Cells(KeyColumn, r).toUpper())) {
                 g.RemoveRowsCore(r, 1);
                 continue;
             }
             seen << g.Cells(KeyColumn, r).toUpper();
             ++r;
         }
     }},
    {"RemoveCheckedRows", [](TExStringGrid& g) { g.RemoveCheckedRows(CheckColumn, true); },
     [](TExStringGrid& g) {
         for (int r = dataEnd(g) - 1; r >= g.FixedRows(); --r) {
             bool state = false;
             if (g.GetCheckBoxState(CheckColumn, g.RealRowIndex(r), state) && state)
                 g.RemoveRows(r, 1);
         }
     }},
    {"RemoveRows over many rows", [](TExStringGrid& g) { g.RemoveRows(2, 18); },
     [](TExStringGrid& g) { openThenRemove(g, 2, 18); }, false},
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
     }},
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
            EXPECT_TRUE(!act.noticesAlike || togetherNotices == oneByOneNotices) << name << ": the notices differ";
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

// SubGroup opens its header rows together where nothing else moves along with
// rows; with the disjunct row selection switched on it opens them one by one.
// Both end alike, and so does the grid ungrouped again.
TEST(ExGridRowsTogether, SubGroupEndsAsOneByOne)
{
    const struct {
        const char* name;
        bool mergeHeader;
        bool summary;
    } cases[] = {{"plain", false, false}, {"merged headers", true, false}, {"summary rows", false, true},
                 {"merged headers and summary rows", true, true}};
    for (const auto& c : cases) {
        TExStringGrid together;
        TExStringGrid oneByOne;
        for (TExStringGrid* grid : {&together, &oneByOne}) {
            build(*grid, nullptr);
            for (int r = 1; r < Rows; ++r) {
                grid->SetCells(1, r, QStringLiteral("g%1").arg(r % 3));
                grid->SetCells(2, r, QStringLiteral("s%1").arg(r / 4 % 3));
            }
            grid->Grouping()->SetMergeHeader(c.mergeHeader);
            grid->Grouping()->SetSummary(c.summary);
            grid->Group(1);
        }
        oneByOne.MouseActions()->SetDisjunctRowSelect(true);
        together.SubGroup(2);
        oneByOne.SubGroup(2);
        oneByOne.MouseActions()->SetDisjunctRowSelect(false);
        EXPECT_EQ(differences(together, oneByOne), QStringList()) << c.name;
        together.UnGroup();
        oneByOne.UnGroup();
        EXPECT_EQ(differences(together, oneByOne), QStringList()) << c.name << ", ungrouped";
    }
}
