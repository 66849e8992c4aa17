// Header clicks on a shown grid sort its rows, driven by real mouse clicks on
// the sort row in the order a person makes them.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/runtime/Clock.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Each test gets a fresh visible window and grid, clicks row 0 through clickHeader and reads the
// resulting order back with column. Column 0 holds each row's starting number, so a test can tell
// whole rows moving from a single column being rearranged.
class ExGridSortClick : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 300);
        // The window is the grid's Qt parent and deletes it, so the fixture keeps only a plain
        // pointer.
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 500, 300);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(80);
        grid->SetDefaultRowHeight(22);
        const QStringList names = {"pear", "apple", "fig", "kiwi"};
        // The two equal counts force a tie, and 10 tells number order from text order: ascending
        // numbers give 1, 2, 2, 10, where plain text would give 1, 10, 2, 2.
        const QStringList counts = {"2", "10", "2", "1"};
        for (int r = 1; r <= 4; ++r) {
            grid->SetCells(0, r, QString::number(r));
            grid->SetCells(1, r, names[r - 1]);
            grid->SetCells(2, r, counts[r - 1]);
            grid->SetCells(3, r, QStringLiteral("x%1").arg(r));
        }
        grid->SortSettings()->SetShow(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Destroying the window takes the grid with it. The clock is reset after every test,
        // because a replaced clock is global and would otherwise reach later tests.
        window.reset();
        platform::ResetClock();
    }

    // Clicks the middle of the column's cell in row 0. Four columns of 80 pixels and rows of 22
    // fit the 500 by 300 window, so no scrolling is needed to reach a header.
    void clickHeader(int c, Qt::KeyboardModifiers mods = {})
    {
        const TRect R = grid->CellRect(c, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    }
    // Reads in display order from row 1 to the current row count, so rows added by a test are
    // included.
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 1; r < grid->RowCount(); ++r)
            texts << grid->Cells(c, r);
        return texts;
    }

    std::unique_ptr<QWidget> window;
    TExStringGrid* grid = nullptr;
};

TEST_F(ExGridSortClick, ClicksSortUpThenDownThenBackToTheOriginalOrder)
{
    grid->SortSettings()->SetUndoSort(true);
    QList<int> clicked;
    grid->OnClickSort = [&](TObject*, int ACol) { clicked << ACol; };
    const QStringList original = column(1);

    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"apple", "fig", "kiwi", "pear"}));
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{"pear", "kiwi", "fig", "apple"}));
    clickHeader(1);
    EXPECT_EQ(column(1), original);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"})) << "whole rows came back";
    EXPECT_EQ(grid->SortSettings()->Column(), -1);
    // The click that undoes the sort reports -1 instead of the clicked column.
    EXPECT_EQ(clicked, (QList<int>{1, 1, -1}));
}

TEST_F(ExGridSortClick, ANewColumnStartsWithTheInitialDirectionAndTiesFallThrough)
{
    grid->SortSettings()->SetInitSortDirection(sdDescending);
    clickHeader(2);
    // 10 first; the two 2s are ordered by the columns on their right (x1, x3)
    // in the same descending pass
    EXPECT_EQ(column(2), (QStringList{"10", "2", "2", "1"}));
    EXPECT_EQ(column(3), (QStringList{"x2", "x3", "x1", "x4"}));
    EXPECT_EQ(grid->SortSettings()->Direction(), sdDescending);
}

TEST_F(ExGridSortClick, ShiftAddsAnIndexEntryAndTheIndexSortUsesIt)
{
    grid->SortSettings()->SetIndexShow(true);
    clickHeader(2);
    EXPECT_EQ(grid->SortIndexes()->SaveToString(), QStringLiteral("u2"));
    clickHeader(1, Qt::ShiftModifier);
    EXPECT_EQ(grid->SortIndexes()->SaveToString(), QStringLiteral("u2;u1"));
    EXPECT_EQ(column(2), (QStringList{"1", "2", "2", "10"}));
    EXPECT_EQ(column(1), (QStringList{"kiwi", "fig", "pear", "apple"}));
    EXPECT_EQ(grid->SortSettings()->SaveToString(), QStringLiteral("i;u2;u1"));
    clickHeader(1, Qt::ShiftModifier);
    // Only the tied 2s swap, pear now before fig; kiwi with 1 and apple with 10 keep their places
    // because column 2 still ranks first.
    EXPECT_EQ(column(1), (QStringList{"kiwi", "pear", "fig", "apple"})) << "the second entry toggled";
}

TEST_F(ExGridSortClick, AClickNotesTheTimeAndMergesTheListedColumnsAgain)
{
    platform::SetClockForTesting([] { return quint64(123456); });
    // Replaces apple, so rows 1 and 2 both read pear and can merge before the click.
    grid->SetCells(1, 2, QStringLiteral("pear"));
    grid->SortSettings()->SetAutoColumnMerge(true);
    grid->MergedColumns()->Add(1);
    grid->MergeColumnCells(1, true);
    ASSERT_TRUE(grid->IsYMergedCell(1, 1));
    clickHeader(1);
    EXPECT_EQ(grid->SortTime(), 123456u);
    EXPECT_EQ(column(1), (QStringList{"fig", "kiwi", "pear", "pear"}));
    EXPECT_FALSE(grid->IsYMergedCell(1, 1)) << "the old merge was split before the rows moved";
    EXPECT_TRUE(grid->IsYMergedCell(1, 3)) << "the pears merged again where they now meet";
}

TEST_F(ExGridSortClick, UndoAfterRowsCameOrWentReturnsToTheOrderOfThatChange)
{
    grid->SortSettings()->SetUndoSort(true);
    clickHeader(1);
    grid->SetRowCount(6);
    grid->SetCells(1, 5, QStringLiteral("banana"));
    clickHeader(2); // the count changed: this click starts the cross-reference anew
    clickHeader(2);
    clickHeader(2);
    // Undo leads back to the order after the first click, with banana in the added last row, not
    // to the pear, apple, fig, kiwi of SetUp.
    EXPECT_EQ(column(1), (QStringList{"apple", "fig", "kiwi", "pear", "banana"}));
}

} // namespace
