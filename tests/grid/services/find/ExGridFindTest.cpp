// Find, replace and the prefix search on small grids with hidden rows and
// columns, and typing-to-go on a shown grid.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/support/KeyStrokes.h"
#include "tests/grid/services/find/FindTestPrinters.h"
#include "tests/support/QtPrinters.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Records what the grid tells its notification hook.
class RecordingGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    std::vector<std::pair<int, int>> notes;

protected:
    // Keeps the pairs in the order of the calls and does not pass them on to the base class.
    void ExportNotification(int AState, int ARow) override { notes.emplace_back(AState, ARow); }
};

// 5 columns and 5 rows, one fixed column and row; data cells "c:r" unless
// given otherwise.
class ExGridFind : public testing::Test {
protected:
    RecordingGrid grid;
    const TPoint miss{-1, -1};

    void SetUp() override
    {
        // Each text is unique and has no letters, such as 3:2, so a letter search meets only the
        // cells a test puts there.
        grid.SetColCount(5);
        grid.SetRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                grid.SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    }
    void put(int c, int r, const QString& text) { grid.SetCells(c, r, text); }
};

TEST_F(ExGridFind, QuotesFindEmptyCellsAndAnEmptyTextFindsNothing)
{
    put(3, 2, QString());
    EXPECT_EQ(grid.FindFirst(QStringLiteral("\"\""), {}), (TPoint{3, 2}));
    EXPECT_EQ(grid.FindFirst(QString(), {}), miss);
    // Each text starts with the empty text, so matching at the start must not turn this into a
    // hit.
    EXPECT_EQ(grid.FindFirst(QString(), {fnDirectionLeftRight, fnMatchStart}), miss);
}

TEST_F(ExGridFind, TextOptions)
{
    put(1, 1, QStringLiteral("Hello <b>World</b>"));
    put(2, 3, QStringLiteral("hello"));
    put(3, 4, QStringLiteral("say hello"));
    struct Case {
        const char* name;
        QString text;
        TFindParams params;
        TPoint hit;
    };
    // Column order settles the ties: HELLO is in three cells and (1, 1) comes first. Matching case
    // passes over its capital H, whole text passes over its extra words, and both arrive at (2,
    // 3). Backwards, column 4 has no match and (3, 4) is next.
    const Case cases[] = {
        {"any case, first in column order", QStringLiteral("HELLO"), {}, {1, 1}},
        {"matching case", QStringLiteral("hello"), {fnMatchCase}, {2, 3}},
        {"whole text", QStringLiteral("hello"), {fnMatchFull}, {2, 3}},
        {"at the start", QStringLiteral("hello"), {fnMatchStart, fnMatchCase}, {2, 3}},
        {"tags left in", QStringLiteral("hello world"), {}, miss},
        {"tags removed", QStringLiteral("hello world"), {fnIgnoreHTMLTags}, {1, 1}},
        {"condition", QStringLiteral("say*"), {fnMatchRegular}, {3, 4}},
        {"condition matching case", QStringLiteral("SAY*"), {fnMatchRegular, fnMatchCase}, miss},
        {"backwards from the end", QStringLiteral("hello"), {fnBackward}, {3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.FindFirst(c.text, c.params), c.hit) << c.name;
}

TEST_F(ExGridFind, HiddenColumnIsSearchedOnlyOnRequestAtItsRealIndex)
{
    put(3, 2, QStringLiteral("needle"));
    grid.HideColumn(3);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("needle"), {}), miss);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("needle"), {fnIncludeHiddenColumns}), (TPoint{3, 2}));
    // a visible column right of the hidden one is read at its real index
    put(4, 1, QStringLiteral("pin"));
    // The text was put into column 4 but the hit says 3: without fnIncludeHiddenColumns the hit
    // counts shown columns, while the search above, with that option, gave the hidden column's
    // real index.
    EXPECT_EQ(grid.FindFirst(QStringLiteral("pin"), {}), (TPoint{3, 1}));
}

TEST_F(ExGridFind, HiddenRowIsSearchedOnlyOnRequestAtItsRealIndex)
{
    put(2, 3, QStringLiteral("needle"));
    grid.HideRow(3);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("needle"), {}), miss);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("needle"), {fnIncludeHiddenRows}), (TPoint{2, 3}));
}

TEST_F(ExGridFind, FindNextEndsWithAMissThenStartsOver)
{
    put(1, 2, QStringLiteral("x"));
    put(3, 1, QStringLiteral("x"));
    EXPECT_EQ(grid.FindFirst(QStringLiteral("x"), {}), (TPoint{1, 2}));
    EXPECT_EQ(grid.FindNext(), (TPoint{3, 1}));
    EXPECT_EQ(grid.FindNext(), miss);
    EXPECT_EQ(grid.SearchCell(), miss);
    // The miss is kept as the search cell, and (-1, -1) is also the value for no start, so the
    // same search begins again.
    EXPECT_EQ(grid.FindNext(), (TPoint{1, 2}));
}

TEST_F(ExGridFind, StartOnTheLastCellFindsNothingAndBeyondBothEndsStartsAtTheFirst)
{
    put(1, 1, QStringLiteral("x"));
    EXPECT_EQ(grid.Find({4, 4}, QStringLiteral("x"), {}), miss);
    EXPECT_EQ(grid.Find({4, 4}, QStringLiteral("x"), {fnDirectionLeftRight}), miss);
    EXPECT_EQ(grid.Find({9, 9}, QStringLiteral("x"), {}), (TPoint{1, 1}));
}

TEST_F(ExGridFind, CurrentColumnLeftRightStepsDownTheColumn)
{
    put(2, 1, QStringLiteral("x"));
    put(3, 2, QStringLiteral("x"));
    put(2, 3, QStringLiteral("x"));
    grid.SetCol(2);
    // In left-right order the cell after (2, 1) would be (3, 1), outside the single column, so the
    // search has to step to the next row. The x in (3, 2) must not be met on the way. FindNext
    // goes on with the same text and options.
    const TFindParams o{fnFindInCurrentCol, fnDirectionLeftRight};
    EXPECT_EQ(grid.FindFirst(QStringLiteral("x"), o), (TPoint{2, 1}));
    EXPECT_EQ(grid.FindNext(), (TPoint{2, 3}));
    EXPECT_EQ(grid.FindNext(), miss);
}

TEST_F(ExGridFind, RowOrderSkipsIgnoredColumnsColumnOrderDoesNot)
{
    put(2, 2, QStringLiteral("x"));
    grid.IgnoreColumns()->Add(2);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("x"), {fnDirectionLeftRight}), miss);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("x"), {}), (TPoint{2, 2}));
}

TEST_F(ExGridFind, AutoGotoMovesTheCurrentCell)
{
    put(3, 2, QStringLiteral("x"));
    grid.FindFirst(QStringLiteral("x"), {fnAutoGoto});
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(ExGridFind, AutoGotoWithDisjunctRowSelectKeepsOnlyTheHitRow)
{
    grid.MouseActions()->SetDisjunctRowSelect(true);
    grid.SetRowSelect(1, true);
    grid.SetRowSelect(4, true);
    put(2, 3, QStringLiteral("x"));
    grid.FindFirst(QStringLiteral("x"), {fnAutoGoto});
    EXPECT_EQ(grid.Row(), 3);
    // Rows 1 and 4 were selected before; the jump must drop both and select only row 3.
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(grid.RowSelect(r), r == 3) << r;
}

TEST_F(ExGridFind, AutoGotoInAHiddenColumnOrFixedCellKeepsTheCurrentCell)
{
    put(4, 3, QStringLiteral("x"));
    grid.HideColumn(4);
    grid.SetCol(1);
    grid.SetRow(1);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("x"), {fnAutoGoto, fnIncludeHiddenColumns}), (TPoint{4, 3}));
    EXPECT_EQ(grid.Col(), 1);
    // The hidden column does not become current, so Col stays 1, but the row of the hit is still
    // followed.
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.FindFirst(QStringLiteral("0:0"), {fnAutoGoto, fnIncludeFixed}), (TPoint{0, 0}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 3);
}

TEST(ExGridFindNodes, HitInAContractedNodeExpandsIt)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(10);
    for (int r = 1; r < 10; ++r)
        grid.SetCells(2, r, QStringLiteral("row %1").arg(r));
    // Rows 1, 4 and 7 head nodes of three rows each. Contracted, the header and the three heads
    // are left, which makes RowCount 4.
    grid.AddNode(1, 3);
    grid.AddNode(4, 3);
    grid.AddNode(7, 3);
    grid.ContractAll();
    ASSERT_EQ(grid.RowCount(), 4);
    const TPoint hit = grid.FindFirst(QStringLiteral("row 5"), {fnAutoGoto, fnIncludeHiddenRows});
    EXPECT_EQ(hit, (TPoint{2, 5}));
    // Only the node holding row 5 opens, which adds rows 5 and 6 to the four shown. The heads now
    // stand at display rows 1, 2 and 5, the last being real row 7, and a true node state means
    // contracted.
    ASSERT_EQ(grid.RowCount(), 6);
    EXPECT_TRUE(grid.GetNodeState(1));
    EXPECT_FALSE(grid.GetNodeState(2));
    EXPECT_TRUE(grid.GetNodeState(5));
    // The hit is a real row number, while Row counts shown rows: real row 5 stands at display row
    // 3.
    EXPECT_EQ(grid.Row(), grid.DisplRowIndex(5));
    EXPECT_EQ(grid.Cells(2, grid.Row()), QStringLiteral("row 5"));
}

TEST_F(ExGridFind, NotificationsStartReportEachCellAndEnd)
{
    put(1, 3, QStringLiteral("x"));
    grid.notes.clear();
    grid.FindFirst(QStringLiteral("x"), {});
    // Each pair is state and row: 0 opens the search, 1 is a tested cell, 4 closes with a hit and
    // 2 with a miss. The opening and closing pairs carry row -1.
    const std::vector<std::pair<int, int>> hit{{0, -1}, {1, 1}, {1, 2}, {1, 3}, {4, -1}};
    EXPECT_EQ(grid.notes, hit);
    grid.notes.clear();
    grid.Find({3, 4}, QStringLiteral("x"), {});
    const std::vector<std::pair<int, int>> none{{0, -1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, -1}};
    EXPECT_EQ(grid.notes, none);
}

TEST_F(ExGridFind, WideFindThenFindNextFindsNothing)
{
    put(2, 2, QStringLiteral("Wide \u00e9"));
    EXPECT_EQ(grid.FindWide({-1, -1}, QStringLiteral("WIDE \u00c9"), {}), (TPoint{2, 2}));
    // The wide search leaves its text in SearchCacheWide and the ordinary cache empty. FindNext
    // then finds nothing, while a new FindWide call does.
    EXPECT_TRUE(grid.SearchCache().isEmpty());
    EXPECT_EQ(grid.SearchCacheWide(), QStringLiteral("WIDE \u00c9"));
    EXPECT_EQ(grid.FindNext(), miss);
    // a condition is tested against the wide text
    EXPECT_EQ(grid.FindWide({-1, -1}, QStringLiteral("wide*"), {fnMatchRegular}), (TPoint{2, 2}));
}

// ---- replace -------------------------------------------------------------------------------------

TEST_F(ExGridFind, ReplaceChangesEachMatchingCellOnce)
{
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 5; ++c)
            put(c, r, QStringLiteral("a"));
    // The new text contains the old one, so searching a changed cell again would keep growing it.
    // The count is the 4 by 4 data cells, each changed once.
    EXPECT_EQ(grid.Replace(QStringLiteral("a"), QStringLiteral("aa"), {}), 16);
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(grid.Cells(c, r), QStringLiteral("aa")) << c << ":" << r;
    EXPECT_EQ(grid.Cells(0, 1), QStringLiteral("0:1"));
}

TEST_F(ExGridFind, ReplaceHonoursMatchCase)
{
    put(1, 1, QStringLiteral("a"));
    put(1, 2, QStringLiteral("A"));
    put(1, 3, QStringLiteral("aA"));
    EXPECT_EQ(grid.Replace(QStringLiteral("a"), QStringLiteral("b"), {fnMatchCase}), 2);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("A"));
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("bA"));
    EXPECT_EQ(grid.Replace(QStringLiteral("a"), QStringLiteral("c"), {}), 2);
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("c"));
    EXPECT_EQ(grid.Cells(1, 3), QStringLiteral("bc"));
}

TEST_F(ExGridFind, ReplaceWithAConditionCountsOnlyChangedCells)
{
    put(1, 1, QStringLiteral("bcd"));
    put(1, 2, QStringLiteral("b*q"));
    // The condition b* matches both cells, but the replacement looks for the characters b* as
    // written. bcd does not contain them and is not counted; b*q becomes Xq.
    EXPECT_EQ(grid.Replace(QStringLiteral("b*"), QStringLiteral("X"), {fnMatchRegular}), 1);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("bcd"));
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("Xq"));
}

TEST_F(ExGridFind, ReplaceMarksModifiedRowsAndReachesHiddenCells)
{
    grid.ShowModified()->SetEnabled(true);
    put(2, 1, QStringLiteral("old"));
    put(3, 3, QStringLiteral("old"));
    grid.HideColumn(3);
    EXPECT_EQ(grid.Replace(QStringLiteral("old"), QStringLiteral("new"), {fnIncludeHiddenColumns}), 2);
    EXPECT_EQ(grid.Cells(2, 1), QStringLiteral("new"));
    EXPECT_EQ(grid.Cells(3, 3), QStringLiteral("new"));
    EXPECT_TRUE(grid.RowModified(1));
    EXPECT_TRUE(grid.RowModified(3));
    EXPECT_FALSE(grid.RowModified(2));
}

// A merged text is replaced once, in its base cell, whichever cell of the
// range the walk meets first: with the base's column shown, and with it
// hidden, where only the covered cells are walked.
TEST_F(ExGridFind, ReplaceChangesAMergedTextOnceAlsoWithItsBaseColumnHidden)
{
    for (const bool baseHidden : {false, true}) {
        put(1, 1, QStringLiteral("pump"));
        put(2, 1, QStringLiteral("own"));
        grid.MergeCells(1, 1, 2, 2);
        if (baseHidden)
            grid.HideColumn(1);
        EXPECT_EQ(grid.Replace(QStringLiteral("pump"), QStringLiteral("valve"), {}), 1) << baseHidden;
        EXPECT_EQ(grid.GridCells(1, 1), QStringLiteral("valve")) << baseHidden;
        EXPECT_EQ(grid.GridCells(2, 1), QStringLiteral("own")) << "a covered cell keeps its own text";
        // Cells gives the base text for a covered cell, while GridCells reads what is stored in
        // the cell itself.
        EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("valve")) << baseHidden;
        // Undoes the hiding and the merge, so the second round can fill and merge the same cells
        // from a plain grid.
        grid.UnHideColumnsAll();
        grid.SplitCells(1, 1);
    }
}

// ---- prefix search and typing-to-go ----------------------------------------------------------

TEST_F(ExGridFind, SearchFindsThePrefixInTheSortColumn)
{
    put(2, 1, QStringLiteral("apple"));
    put(2, 2, QStringLiteral("<b>Banana</b>"));
    put(2, 3, QStringLiteral("berry"));
    put(1, 1, QStringLiteral("bob"));
    EXPECT_EQ(grid.Search(QStringLiteral("B")), 1) << "without sorting: the first data column";
    grid.SortSettings()->SetShow(true);
    grid.SortSettings()->SetColumn(2);
    // The tags around Banana are ignored, since the stored text does not begin with B itself, and
    // apple in row 1 is passed over. The result is a row, not a cell, and -1 means none.
    EXPECT_EQ(grid.Search(QStringLiteral("B")), 2);
    EXPECT_EQ(grid.Search(QStringLiteral("BE")), 3);
    EXPECT_EQ(grid.Search(QStringLiteral("Q")), -1);
    // With sorting shown but no column chosen there is nothing to search, so B gives -1 even
    // though column 1 holds bob.
    grid.SortSettings()->SetColumn(-1);
    EXPECT_EQ(grid.Search(QStringLiteral("B")), -1);
    grid.SortSettings()->SetIndexShow(true);
    // With indexes shown, the column comes from the sort index, here 2, although the sort column
    // is still -1.
    grid.SortIndexes()->AddIndex(2, true);
    EXPECT_EQ(grid.Search(QStringLiteral("BER")), 3);
}

TEST(ExGridTypeToGo, TypingMovesToTheFirstRowStartingWithTheText)
{
    QWidget window;
    window.resize(400, 300);
    auto* grid = new TExStringGrid(&window);
    grid->setGeometry(0, 0, 380, 280);
    grid->SetColCount(3);
    const QStringList values{"Apple", "Abacus", "Abbey", "Bread", "Abroad"};
    grid->SetRowCount(values.size() + 1);
    for (int i = 0; i < values.size(); ++i)
        grid->SetCells(1, i + 1, values[i]);
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->SetColumn(1);
    grid->QSort();
    grid->Navigation()->SetAutoGotoWhenSorted(true);
    grid->Navigation()->SetAutoGotoIncremental(true);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    // The typed keys need an active window, so the test stops here rather than report wrong rows.
    ASSERT_TRUE(window.isActiveWindow());
    grid->setFocus();
    grid->SetRow(1);
    testsupport::TypeKey(*grid, Qt::Key_A);
    testsupport::TypeKey(*grid, Qt::Key_B);
    EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("Abacus"));
    // The keys add up: a and b so far, so this makes abr and passes over Abacus and Abbey.
    testsupport::TypeKey(*grid, Qt::Key_R);
    EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("Abroad"));
    // Backspace types character 8, as the keyboard reports it
    testsupport::SendKeyEvent(window.windowHandle(), QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                              QString(QChar(8)));
    testsupport::SendKeyEvent(window.windowHandle(), QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier,
                              QString(QChar(8)));
    // Backspace has cut abr to ab, so this key makes abb; otherwise the text would be abrb and
    // match nothing.
    testsupport::TypeKey(*grid, Qt::Key_B);
    EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("Abbey"));
    EXPECT_EQ(grid->SearchInc(), QStringLiteral("abb"));
    testsupport::TypeKey(*grid, Qt::Key_Z);
    EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("Abbey")) << "a miss stays";
    EXPECT_TRUE(grid->SearchInc().isEmpty());
}

} // namespace

namespace {

TEST_F(ExGridFind, ReplaceInOneRestrictedCellEnds)
{
    put(2, 3, QStringLiteral("a"));
    grid.SetCol(2);
    grid.SetRow(3);
    // Both walk orders are tried on a range of one cell. The new text contains the old one, so a
    // walk that came back to its own hit would never end.
    for (const TFindParams o : {TFindParams{fnFindInCurrentCol, fnFindInCurrentRow, fnDirectionLeftRight},
                                TFindParams{fnFindInCurrentCol, fnFindInCurrentRow}})
        EXPECT_EQ(grid.Replace(QStringLiteral("a"), QStringLiteral("aa"), o), 1);
    // Two rounds double the text: a to aa, then both letters of aa, still counted as one cell each
    // time.
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("aaaa"));
}

} // namespace
