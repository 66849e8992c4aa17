// The selection model of the grid: rectangle, disjunct rows and columns, the
// row marks and the texts of the selection.

#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test gets its own grid of 5 columns and 8 rows, so columns run 0..4 and rows 0..7. The
// tests rely on the first row and column being fixed: whole rows and columns are expected to be
// selected from 1 on. A TGridRect reads left, top, right, bottom here.
class ExGridSelection : public testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<TExStringGrid>();
        grid->resize(600, 400);
        grid->SetColCount(5);
        grid->SetRowCount(8);
        // Showing the grid and draining the event queue lets Qt deliver the pending show and
        // resize events before a test body starts.
        grid->show();
        QApplication::processEvents();
    }
    std::unique_ptr<TExStringGrid> grid;
};

TEST_F(ExGridSelection, SelectedTextJoinsCellsWithTabsAndRowsWithCrLf)
{
    grid->SetCells(1, 1, QStringLiteral("a"));
    grid->SetCells(2, 1, QStringLiteral("b"));
    grid->SetCells(1, 2, QStringLiteral("c"));
    grid->SetCells(2, 2, QStringLiteral("d"));
    grid->SelectCells(1, 1, 2, 2);
    // The line break stands between rows only, so the text does not end with one.
    EXPECT_EQ(grid->SelectedText(), QStringLiteral("a\tb\r\nc\td"));

    grid->SetExcelClipboardFormat(true);
    grid->SetMultilinecells(true);
    // With both switches on, the line break inside the cell becomes the single character 0x0B and
    // the cell is put in quotes, so it can't be mistaken for the end of a grid row. Its neighbour
    // "c", of one line, stays unquoted.
    grid->SetCells(2, 2, QStringLiteral("d\r\ne"));
    EXPECT_EQ(grid->SelectedText(), QStringLiteral("a\tb\r\nc\t\"d") + QChar(0x0B) + QStringLiteral("e\""))
        << "a cell of more lines is quoted for export";
}

TEST_F(ExGridSelection, RowSelectChecksTheRowAndCounts)
{
    // Three rows make 0..2 valid, so 3 is the first row past the end.
    grid->SetRowCount(3);
    // The error is caught by hand because its text is checked too, which EXPECT_THROW can't do.
    try {
        grid->RowSelect(3);
        FAIL() << "no error";
    } catch (const EExGridError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid row 3 accessed"));
    }
    EXPECT_THROW(grid->SetRowSelect(-1, true), EExGridError);
    EXPECT_THROW(grid->ColSelect(5), EExGridError);
    // Without disjunct selection no row is marked, and the rows of the selection rectangle count
    // instead: focusing (2, 2) makes row 2 the one selected row.
    grid->FocusCell(2, 2);
    EXPECT_EQ(grid->RowSelectCount(), 1);
    EXPECT_TRUE(grid->RowSelect(2));
    EXPECT_FALSE(grid->RowSelect(1));
}

TEST_F(ExGridSelection, DisjunctRowsKeepTheirListOfSelectedRows)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    // The arguments are a first row and a count. Rows 5..14 are asked for and 5..7 exist, so three
    // are marked. Row 2 is then appended, because the list keeps the order of marking and is not
    // sorted.
    grid->SelectRows(5, 10);
    grid->SetRowSelect(2, true);
    EXPECT_EQ(grid->SelectedRows(), (std::vector<int>{5, 6, 7, 2}));
    EXPECT_EQ(grid->RowSelectCount(), 4);
    EXPECT_FALSE(grid->IsSelected(1, 3));
    EXPECT_TRUE(grid->IsSelected(1, 6));

    QList<int> asked;
    // The handler is asked once for each row about to change and answers through Allow. Unmarking
    // two rows from 5 on asks for 5 and 6; refusing 6 keeps its mark and its place in the list,
    // while 5 drops out.
    grid->OnRowDisjunctSelect = [&](TObject*, int ARow, bool, bool& Allow) {
        asked << ARow;
        Allow = ARow != 6;
    };
    grid->UnSelectRows(5, 2);
    EXPECT_EQ(asked, (QList<int>{5, 6}));
    EXPECT_FALSE(grid->RowSelect(5));
    EXPECT_TRUE(grid->RowSelect(6)) << "OnRowDisjunctSelect refused";
    EXPECT_EQ(grid->SelectedRows(), (std::vector<int>{6, 7, 2}));
    // The handler is still assigned and would refuse row 6, yet the list ends up empty, so a
    // refusal does not hold back a full clearing.
    grid->ClearRowSelect();
    EXPECT_EQ(grid->RowSelectCount(), 0);
    EXPECT_TRUE(grid->SelectedRows().empty());
}

TEST_F(ExGridSelection, RangesPastTheEndAreCut)
{
    // Ten rows from 5 on are cut at row 7, and the rectangle spans the scrollable columns 1..4.
    // Columns work the same way below: ten from 3 on become 3..4, over rows 1..7.
    grid->SelectRows(5, 10);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 5, 4, 7}));
    EXPECT_EQ(grid->Row(), 7) << "the bottom-right cell is current";
    grid->SelectCols(3, 10);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 1, 4, 7}));

    // With disjunct columns the same call marks columns one by one, so the count is that of the
    // marked columns 3 and 4.
    grid->MouseActions()->SetDisjunctColSelect(true);
    grid->SelectCols(3, 10);
    EXPECT_EQ(grid->ColSelectCount(), 2);
    EXPECT_TRUE(grid->ColSelect(4));
}

TEST_F(ExGridSelection, HideAndUnHideSelection)
{
    grid->SelectCells(2, 3, 3, 5);
    // Hiding remembers the rectangle, so unhiding can bring back exactly columns 2..3 and rows
    // 3..5.
    grid->HideSelection();
    EXPECT_FALSE(grid->IsSelected(2, 3));
    grid->UnHideSelection();
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 3, 5}));

    grid->SelectCells(2, 6, 3, 7);
    grid->HideSelection();
    // Four rows leave 0..3, so the remembered rows 6..7 are gone when the selection is to come
    // back, and it can't be restored as it was.
    grid->SetRowCount(4);
    grid->UnHideSelection();
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1})) << "the first scrollable cell";
}

TEST_F(ExGridSelection, UsedCellsAndSwapCells)
{
    EXPECT_EQ(grid->UsedCells(), (TGridRect{0, 0, 0, 0}));
    grid->SetCells(2, 4, QStringLiteral("x"));
    EXPECT_EQ(grid->UsedCells(), (TGridRect{2, 4, 2, 4}));
    // The result is the bounding rectangle of the filled cells. With (2, 4) and (4, 1) filled it
    // spans columns 2..4 and rows 1..4, although its corners (2, 1) and (4, 4) are empty.
    grid->SetCells(4, 1, QStringLiteral("y"));
    EXPECT_EQ(grid->UsedCells(), (TGridRect{2, 1, 4, 4}));
    // Swapping with an empty cell amounts to a move: the text arrives at (1, 1) and the old place
    // reads empty.
    grid->SwapCells(TGridCoord{2, 4}, TGridCoord{1, 1});
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid->Cells(2, 4), QString());
}

TEST_F(ExGridSelection, RowMarks)
{
    // Rows nobody has marked read as unmodified and enabled. A negative row is an error for
    // reading as well as for writing.
    EXPECT_FALSE(grid->RowModified(5));
    EXPECT_TRUE(grid->RowEnabled(5));
    EXPECT_THROW(grid->RowModified(-1), Exception);
    EXPECT_THROW(grid->SetRowEnabled(-1, false), Exception);
    grid->SetRowModified(4, true);
    grid->SetRowModified(6, true);
    // Taking a mark back lowers the count again, so only row 4 is left in it.
    grid->SetRowModified(6, false);
    EXPECT_TRUE(grid->RowModified(4));
    EXPECT_EQ(grid->ModifiedRowCount(), 1);

    // Row 1 has to be the current one before it is disabled, or there would be nothing to move
    // away from.
    grid->MoveToCell(2, 1);
    grid->SetRowEnabled(1, false);
    EXPECT_FALSE(grid->RowEnabled(1));
    EXPECT_EQ(grid->Row(), 2) << "the current row leaves a row being disabled";
    // The refusal is silent: no error is thrown and the current row stays 2.
    grid->SetRow(1);
    EXPECT_EQ(grid->Row(), 2) << "a disabled row is refused";
}

TEST_F(ExGridSelection, RowChangesAreReportedOncePerMove)
{
    QList<QPair<int, int>> changes;
    grid->MoveToCell(1, 1);
    grid->OnRowChanged = [&](TObject*, int OldRow, int NewRow) { changes << qMakePair(OldRow, NewRow); };
    grid->SetRow(3);
    // This changes the column only, so it adds no report. The three moves give two reports.
    grid->GotoCell(2, 3);
    grid->MoveToCell(1, 5);
    // nothing was reported before the event was assigned
    EXPECT_EQ(changes, (QList<QPair<int, int>>{{-1, 3}, {3, 5}}));

    // The listener lives on the stack of this test while the fixture's grid outlives it, so it has
    // to be unregistered before the body ends. The move to (3, 7) afterwards shows that it is no
    // longer called.
    struct Listener : ITExStringGridSelect {
        QList<TGridCoord> cells;
        void SelectionChanged(int ACol, int ARow) override { cells << TGridCoord{ACol, ARow}; }
    } listener;
    grid->RegisterSelListener(&listener);
    grid->MoveToCell(3, 6);
    grid->UnRegisterSelListener(&listener);
    grid->MoveToCell(3, 7);
    EXPECT_EQ(listener.cells, (QList<TGridCoord>{{3, 6}}));
}

}  // namespace

// Rows marked one by one stay on their records while a node over some of
// them is contracted and expanded: a removal by the marks then takes only
// marked records. A marked row the node hides takes its mark along, unless
// the marks are kept by real row (persistent): those outlive the hiding.
TEST(ExGridSelectionMarks, MarksStayOnTheirRecordsThroughNodes)
{
    // One act on the marked grid, with the records expected to survive the removal: left when
    // marks are kept by displayed row, leftPersistent when they are kept by real row.
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        QStringList left;
        QStringList leftPersistent;
    };
    // Names run one behind the rows: the marked rows 3, 9 and 11 hold b2, b8 and b10. Of these
    // only b2 lies under the node, so it alone tells the two modes apart, and only once the node
    // is expanded again before the removal. While it is hidden, the removal passes over it in both
    // modes.
    const QStringList allButB8AndB10{"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b9", "b11"};
    const QStringList allButB2B8AndB10{"b0", "b1", "b3", "b4", "b5", "b6", "b7", "b9", "b11"};
    // b0..b11 in rows 1..12, a node over rows 1..6; rows 3, 9 and 11 marked
    const std::vector<Case> cases{
        {"node contracted", [](TExStringGrid& g) { g.ContractNode(1); }, allButB8AndB10, allButB8AndB10},
        {"node contracted and expanded",
         [](TExStringGrid& g) {
             g.ContractNode(1);
             g.ExpandNode(1);
         },
         allButB8AndB10, allButB2B8AndB10},
        {"ContractAll and ExpandAll",
         [](TExStringGrid& g) {
             g.ContractAll();
             g.ExpandAll();
         },
         allButB8AndB10, allButB2B8AndB10},
    };
    for (const bool persistent : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (persistent ? ", persistent" : ""));
            TExStringGrid grid;
            grid.SetColCount(2);
            grid.SetRowCount(13);
            grid.SetFixedRows(1);
            for (int r = 1; r < 13; ++r)
                grid.SetCells(1, r, QStringLiteral("b%1").arg(r - 1));
            // Both switches are set before any row is marked, since they decide whether rows are
            // marked singly and how the marks are kept.
            grid.MouseActions()->SetDisjunctRowSelect(true);
            grid.MouseActions()->SetRowSelectPersistent(persistent);
            grid.AddNode(1, 6);
            for (const int r : {3, 9, 11})
                grid.SetRowSelect(r, true);
            k.act(grid);
            grid.RemoveSelectedRows();
            // The loop below reads displayed rows, so a node still contracted would make its
            // surviving records look removed.
            grid.ExpandAll();
            QStringList left;
            for (int r = 1; r < grid.RowCount(); ++r)
                left << grid.Cells(1, r);
            EXPECT_EQ(left, persistent ? k.leftPersistent : k.left);
        }
    }
}

// Marks stay on the records the user marked through acts that remove or put
// in rows around them, hidden ones included when the marks are kept by real
// row; a whole new content starts unmarked. R1..R20 in rows 1..20, column 2
// repeating five values; rows 3, 7 and 12 marked.
TEST(ExGridSelectionMarks, MarksStayOnTheirRecordsThroughRemovalsAndLoads)
{
    // The field marked lists, by their text in column 1, the records expected to carry a mark
    // after the act.
    struct Case {
        const char* name;
        bool persistent;
        std::function<void(TExStringGrid&)> act;
        QStringList marked;
    };
    const QStringList all{"R3", "R7", "R12"};
    const std::vector<Case> cases{
        {"a hidden marked row, a row removed above it", true,
         [](TExStringGrid& g) {
             // R3 is hidden before the row above it goes. Its real row then changes from 3 to 2,
             // and the mark has to move along although the row is not displayed.
             g.HideRow(3);
             g.RemoveRows(1, 1);
         },
         all},
        {"a hidden marked row, a row inserted above it", true,
         [](TExStringGrid& g) {
             // The opposite shift: the hidden R3 moves from real row 3 to 4.
             g.HideRow(3);
             g.InsertRows(1, 1);
         },
         all},
        {"a filtered marked row, a row removed above it", true,
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("!R3"));
             g.SetFilterActive(true);
             g.RemoveRows(1, 1);
             // The filter is switched off again within the act, so R3 is back in view when the
             // marks are read.
             g.SetFilterActive(false);
         },
         all},
        {"RemoveDuplicates", false, [](TExStringGrid& g) { g.RemoveDuplicates(2, true); }, {"R3"}},
        {"RemoveDuplicates, persistent", true, [](TExStringGrid& g) { g.RemoveDuplicates(2, true); }, {"R3"}},
        {"the Delete key's removal with a hidden row", true,
         [](TExStringGrid& g) {
             // The hidden row makes displayed and real numbers differ: R7 is displayed in row 6
             // while its real row is 7. The removal must not mix the two up.
             g.HideRow(5);
             g.DeleteRowFromKey(1);
         },
         all},
        {"the Insert key's row", false, [](TExStringGrid& g) { g.InsertRowFromKey(2); }, all},
        {"rows cut off and made again", false,
         [](TExStringGrid& g) {
             // The new rows 3, 7 and 12 stand where marked ones stood, so a mark left behind by
             // position would show up on N3, N7 or N12.
             g.SetRowCount(1);
             g.SetRowCount(21);
             for (int r = 1; r < 21; ++r)
                 g.SetCells(1, r, QStringLiteral("N%1").arg(r));
         },
         {}},
        {"a whole load of other records", true,
         [](TExStringGrid& g) {
             QTemporaryDir dir;
             const QString file = dir.filePath(QStringLiteral("other.csv"));
             QFile out(file);
             // ASSERT_TRUE returns from this lambda only, so after a failure the test still goes
             // on to compare the marks.
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             for (int r = 0; r < 21; ++r)
                 out.write(QStringLiteral("x,L%1,y\n").arg(r).toUtf8());
             // Closing flushes the written lines to disk before the grid reads the file. The
             // directory is removed when the lambda ends.
             out.close();
             g.LoadFromCSV(file);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(21);
        grid.SetFixedRows(1);
        for (int r = 1; r < 21; ++r) {
            grid.SetCells(1, r, QStringLiteral("R%1").arg(r));
            // Groups repeat every five rows. R7 and R12 share g2 with R2, which comes first, so
            // RemoveDuplicates takes them out; R3 is the first with g3 and stays as the only
            // marked record.
            grid.SetCells(2, r, QStringLiteral("g%1").arg(r % 5));
        }
        grid.MouseActions()->SetDisjunctRowSelect(true);
        grid.MouseActions()->SetRowSelectPersistent(k.persistent);
        for (const int r : {3, 7, 12})
            grid.SetRowSelect(r, true);
        k.act(grid);
        // Hidden rows are brought back first, because the loop below visits displayed rows only.
        grid.UnHideRowsAll();
        QStringList marked;
        // RowSelect is asked by real row when marks are persistent and by displayed row otherwise,
        // hence the conversion.
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.RowSelect(k.persistent ? grid.DisplayToRealRow(r) : r))
                marked << grid.Cells(1, r);
        EXPECT_EQ(marked, k.marked);
    }
}

// The list of marked rows holds each marked row once, in the order it was
// last marked, however rows are unmarked, marked again, put in or taken out
// between.
TEST(ExGridSelectionMarks, TheListOfMarkedRowsFollowsEveryUnmarking)
{
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> acts;
        std::vector<int> listed;
    };
    // Rows are marked in the order given, which matters because the expected lists depend on it.
    const auto mark = [](TExStringGrid& g, std::initializer_list<int> rows, bool on) {
        for (const int r : rows)
            g.SetRowSelect(r, on);
    };
    // Unmarking closes the gap, and marking again appends: 5, 6, 7 without 6 and then with it
    // gives 5, 7, 6. Rows put in or taken out renumber the list. Marks on 2 and 4 become 3 and 5
    // after an insertion at 1; with 3 and 4 marked, removing row 3 drops its mark and 4 becomes 3.
    const std::vector<Case> cases{
        {"one in the middle unmarked", [&](TExStringGrid& g) { mark(g, {5, 6, 7, 2}, true), mark(g, {6}, false); },
         {5, 7, 2}},
        {"unmarked and marked again", [&](TExStringGrid& g) { mark(g, {5, 6, 7}, true), mark(g, {6}, false), mark(g, {6}, true); },
         {5, 7, 6}},
        {"the last unmarked and marked again",
         [&](TExStringGrid& g) { mark(g, {5, 6, 7}, true), mark(g, {7}, false), mark(g, {7}, true); }, {5, 6, 7}},
        {"all unmarked, one marked again",
         [&](TExStringGrid& g) { mark(g, {5, 6}, true), mark(g, {5, 6}, false), mark(g, {5}, true); }, {5}},
        {"unmarked from the bottom", [&](TExStringGrid& g) { mark(g, {2, 4, 6, 8}, true), mark(g, {8, 6, 4}, false); },
         {2}},
        {"UnSelectRows over part", [&](TExStringGrid& g) { mark(g, {2, 4, 6, 8}, true), g.UnSelectRows(3, 4); }, {2, 8}},
        {"a row put in after an unmarking",
         [&](TExStringGrid& g) { mark(g, {2, 3, 4}, true), mark(g, {3}, false), g.InsertRows(1, 1); }, {3, 5}},
        {"a row taken out after an unmarking",
         [&](TExStringGrid& g) { mark(g, {2, 3, 4}, true), mark(g, {2}, false), g.RemoveRows(3, 1); }, {3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TExStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(12);
        grid.SetFixedRows(1);
        grid.MouseActions()->SetDisjunctRowSelect(true);
        k.acts(grid);
        // The list, its count and the access by index have to agree, so a stale entry can't hide
        // behind one of them.
        EXPECT_EQ(grid.SelectedRows(), k.listed);
        EXPECT_EQ(grid.SelectedRowCount(), int(k.listed.size()));
        for (size_t i = 0; i < k.listed.size(); ++i)
            EXPECT_EQ(grid.SelectedRow(int(i)), k.listed[i]);
    }
}
