// The filter drop-down of the header cells as a person uses it: a click on a
// column's filter button, keys and clicks in the list that opens, and the rows
// the grid shows afterwards.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/services/filter/ExGridFilterDropDown.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/QtPrinters.h"

#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

// Makes FilterCol callable from the tests, which use it to see whose list is open: it gives the
// column, or -1 once the list has closed.
class FilterGrid : public TExStringGrid {
public:
    using TExStringGrid::FilterCol;
    using TExStringGrid::TExStringGrid;
};

// A window with a 4-column grid (one fixed column and row) whose column 1
// holds Values, and a button beside it to press outside the grid.
class ExGridFilterDropDown : public testing::Test {
protected:
    // The window must be active before a test starts, since key() sends its keys to the widget
    // that has the focus. The four columns of 100 pixels fit into the grid's 480, so the header
    // buttons can be clicked without scrolling.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 320);
        grid = new FilterGrid(window.get());
        grid->setGeometry(0, 0, 480, 320);
        grid->SetDefaultColWidth(100);
        grid->SetDefaultRowHeight(22);
        grid->SetColCount(4);
        grid->SetFilterDropDownAuto(true);
        elsewhere = new QPushButton(QStringLiteral("elsewhere"), window.get());
        elsewhere->setGeometry(500, 10, 90, 24);
        setValues({"b", "a", "b", "A", "New York"});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Resizes the whole grid to the values plus the one fixed row, so filling one column with
    // fewer values also cuts rows off the others.
    void setValues(const QStringList& values, int column = 1)
    {
        grid->SetRowCount(values.size() + 1);
        for (int i = 0; i < values.size(); ++i)
            grid->SetCells(column, i + 1, values[i]);
    }
    // Active filtering takes the hidden rows out of RowCount, so walking from the first unfixed
    // row gives just the rows that pass, in grid order.
    QStringList shown(int column = 1)
    {
        QStringList values;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            values << grid->Cells(column, r);
        return values;
    }
    // Gives the raw entries, where a value whose condition differs from its text reads as
    // name=condition. listTexts gives only the names the open list displays.
    QStringList filterList()
    {
        QStringList entries;
        for (int i = 0; i < grid->FilterList()->Count(); ++i)
            entries << grid->FilterList()->Strings(i);
        return entries;
    }
    // The lists carry no meta-object of their own, so they are told apart by
    // their C++ types.
    template <typename List>
    List* child() const
    {
        // Only direct children of the grid are searched, and the result is null if none has the
        // type asked for. Tests call this before any list has opened, so the lists must exist,
        // hidden, from the start.
        for (QListWidget* candidate : grid->findChildren<QListWidget*>(Qt::FindDirectChildrenOnly))
            if (auto* list = dynamic_cast<List*>(candidate))
                return list;
        return nullptr;
    }
    TDropList* list() const { return child<TDropList>(); }
    TDropCheckList* checkList() const { return child<TDropCheckList>(); }
    QStringList listTexts(TListBox* l) { return l->Items().ToStringList(); }

    // The point is in viewport coordinates, the same as CellRect gives. Pending events are
    // processed afterwards so that checks see the finished state.
    void click(QPoint at)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void clickButton(int column)
    {
        // The point lies 8 pixels in from the top right corner of the header cell, well inside the
        // area that opens the list.
        const TRect R = grid->CellRect(column, 0);
        click(QPoint(R.Right - 8, R.Top + 8));
    }
    void clickCell(int column, int row)
    {
        const TRect R = grid->CellRect(column, row);
        click(QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    }
    void key(Qt::Key k)
    {
        // Keys go to the focused widget rather than to a named list, so a list that opens without
        // taking the focus makes the test fail. A failed ASSERT leaves only this helper; the test
        // itself goes on.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    // Moves to the entry named Name from the top of the focused list.
    void goTo(TListBox* l, const QString& name)
    {
        // Home selects entry 0, so the index equals the number of Down presses: "b" in (All), a,
        // b, New York takes two. The name must match a displayed text exactly.
        const int index = listTexts(l).indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        key(Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            key(Qt::Key_Down);
    }
    void pressOutside()
    {
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Owns the grid and the button as its Qt children, so the plain pointers below stay valid as
    // long as the window does.
    std::unique_ptr<QWidget> window;
    FilterGrid* grid = nullptr;
    QPushButton* elsewhere = nullptr;
};

TEST_F(ExGridFilterDropDown, AColumnListsEachValueOnceAfterTheClearingEntry)
{
    ASSERT_TRUE(grid->BuildColumnFilterList(1));
    // The five cells give three values: the second "b" is dropped and "A" falls together with "a".
    // "New York" contains a blank, so its condition is quoted and stored after an equals sign.
    EXPECT_EQ(filterList(), (QStringList{"(All)", "a", "b", "New York=\"New York\""}));

    grid->SetFilterDropDownClear(QString());
    grid->BuildColumnFilterList(1);
    EXPECT_EQ(filterList().first(), "a");
    EXPECT_FALSE(grid->BuildColumnFilterList(0)) << "a fixed column has no automatic list";
    // Column 3 is now fixed at the right edge and still gets its list, while column 0 gets one
    // only after fdAll.
    grid->SetFixedRightCols(1);
    EXPECT_TRUE(grid->BuildColumnFilterList(3)) << "only columns left of FixedCols count as fixed";
    grid->SetFilterDropDownColumns(fdAll);
    EXPECT_TRUE(grid->BuildColumnFilterList(0));
}

TEST_F(ExGridFilterDropDown, ValuesOfHiddenRowsStayOnOfferUnlessIncremental)
{
    grid->Filter()->ColumnFilter(1)->SetCondition("b");
    grid->SetFilterActive(true);
    ASSERT_EQ(shown(), (QStringList{"b", "b"}));
    grid->BuildColumnFilterList(1);
    EXPECT_EQ(filterList(), (QStringList{"(All)", "a", "b", "New York=\"New York\""}));
    // Incremental filtering builds the list from the rows still shown, here the two with "b", so
    // later picks can only narrow the result.
    grid->SetFilterIncremental(true);
    grid->BuildColumnFilterList(1);
    EXPECT_EQ(filterList(), (QStringList{"(All)", "b"}));
}

TEST_F(ExGridFilterDropDown, AHiddenValueIsOfferedAsTheFilterReadsIt)
{
    setValues({"b", " a "});
    // Hides the row with " a ", so its entry has to come from a hidden row. Picking the trimmed
    // "a" must then find the cell with its blanks.
    grid->Filter()->ColumnFilter(1)->SetCondition("b");
    grid->SetFilterActive(true);
    grid->BuildColumnFilterList(1);
    EXPECT_EQ(filterList(), (QStringList{"(All)", "a", "b"})) << "blanks around a hidden value count as little as around a shown one";
    clickButton(1);
    goTo(list(), "a");
    key(Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{" a "});
}

TEST_F(ExGridFilterDropDown, AFilteredColumnShowsTheActiveGlyph)
{
    auto glyph = [](TColor color) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(16, 16);
        bitmap->Canvas()->Brush()->SetColor(color);
        bitmap->Canvas()->FillRect(Rect(0, 0, 16, 16));
        bitmap->Canvas()->SetPixels(0, 15, clWhite); // the transparent colour
        return bitmap;
    };
    grid->FilterDropDown()->SetGlyph(glyph(clLime).get());
    grid->FilterDropDown()->SetGlyphActive(glyph(clRed).get());
    setValues({"x", "y"}, 2);
    // A condition on the column is enough for the active glyph; the test never calls
    // SetFilterActive. Column 2 has none and serves as the counterpart.
    grid->Filter()->ColumnFilter(1)->SetCondition("a");
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    auto count = [&](int column, QRgb rgb) {
        const TRect R = grid->CellRect(column, 0);
        int n = 0;
        for (int y = R.Top; y < R.Top + 16; ++y)
            for (int x = R.Right - 16; x < R.Right; ++x)
                n += image.pixel(x, y) == rgb;
        return n;
    };
    // The square counted has 256 pixels. Asking for 150 shows which glyph was painted without
    // fixing its exact outline, while the other colour must be missing completely.
    EXPECT_GE(count(1, qRgb(255, 0, 0)), 150);
    EXPECT_EQ(count(1, qRgb(0, 255, 0)), 0);
    EXPECT_GE(count(2, qRgb(0, 255, 0)), 150);
    EXPECT_EQ(count(2, qRgb(255, 0, 0)), 0);
}

TEST_F(ExGridFilterDropDown, OnlyTheButtonOpensTheListAndItNeverSorts)
{
    grid->SortSettings()->SetShow(true);
    const TRect R = grid->CellRect(2, 0);
    setValues({"p", "q"}, 2);
    // Pairs of points on both sides of each limit: clicks open the list from 15 to 4 pixels left
    // of the cell's right edge, and down to 18 pixels below its top. One pixel further they do
    // not.
    const struct {
        QPoint at;
        bool opens;
    } cases[] = {
        {{R.Right - 4, R.Top + 8}, true},   {{R.Right - 15, R.Top + 8}, true},
        {{R.Right - 8, R.Top + 18}, true},  {{R.Right - 3, R.Top + 8}, false},
        {{R.Right - 16, R.Top + 8}, false}, {{R.Right - 8, R.Top + 19}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() - R.Right << ", " << c.at.y() - R.Top);
        // A click on a data cell closes the list left open by the previous case, so each case
        // starts with it hidden.
        clickCell(1, 1);
        ASSERT_FALSE(list()->isVisible());
        // A header click beside the button may sort, since sorting is switched on. Resetting the
        // column keeps that from showing up in the check of a later case.
        grid->SortSettings()->SetColumn(-1);
        click(c.at);
        EXPECT_EQ(list()->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_EQ(grid->FilterCol(), 2);
            EXPECT_EQ(grid->SortSettings()->Column(), -1);
            EXPECT_EQ(listTexts(list()), (QStringList{"(All)", "p", "q"}));
            EXPECT_EQ(list()->ItemIndex(), 0);
            EXPECT_TRUE(list()->hasFocus());
        }
    }
}

TEST_F(ExGridFilterDropDown, TheListSizesToItsEntriesAndStaysInsideTheGrid)
{
    setValues({"a", "bb", "ccc", "dddd"});
    grid->FilterDropDown()->SetAutoSize(true);
    list()->SetItemHeight(16);
    clickButton(1);
    ASSERT_TRUE(list()->isVisible());
    // The clearing entry and four values make 5 entries of 16 pixels, 80 in all, plus 4. The width
    // adds the same 4 to the widest text and its 8 pixels of margin.
    EXPECT_EQ(list()->height(), 84);
    const QFontMetrics metrics(list()->font());
    int widest = 0;
    for (const QString& name : listTexts(list()))
        widest = std::max(widest, metrics.horizontalAdvance(name));
    EXPECT_EQ(list()->width(), widest + 8 + 4);
    // the cells are placed in the viewport, the list on the grid
    const QPoint origin = grid->viewport()->geometry().topLeft();
    const TRect R1 = grid->CellRect(1, 0);
    EXPECT_EQ(list()->pos(), origin + QPoint(R1.Right - 16, R1.Top + 16));

    grid->FilterDropDown()->SetAutoSize(false);
    setValues({"x"}, 3);
    clickButton(3);
    const TRect R3 = grid->CellRect(3, 0);
    // Makes sure the case is a real one: a list 150 wide starting at the button would run past the
    // grid's right edge, so it has to be moved left.
    ASSERT_GT(R3.Right - 16 + 150, grid->width());
    EXPECT_EQ(list()->geometry(), QRect(origin + QPoint(R3.Right - 150, R3.Top + 16), QSize(150, 150)))
        << "ends at its column's right edge";

    // Aligned to its column's right edge, a list this wide would start left of the grid, so its
    // position is held at the viewport's left edge.
    grid->FilterDropDown()->SetWidth(1000);
    clickButton(1);
    EXPECT_EQ(list()->x(), origin.x()) << "never left of the grid";

    grid->FilterDropDown()->SetWidth(150);
    // With this setting the list takes both the left edge and the width of its column, and the
    // width of 150 set above no longer counts.
    grid->FilterDropDown()->SetColumnWidth(true);
    clickButton(1);
    EXPECT_EQ(list()->geometry(), QRect(origin + QPoint(R1.Left, R1.Top + 16), QSize(R1.Right - R1.Left, 150)));
}

TEST_F(ExGridFilterDropDown, APickByEnterOrMouseFiltersToOneLevel)
{
    int done = 0;
    grid->OnFilterDone = [&](TObject*) { ++done; };
    // Puts the focused cell into row 4, which no longer exists once the filter leaves two rows.
    // The check for row 1 below depends on starting further down.
    grid->FocusCell(2, 4);
    clickButton(1);
    goTo(list(), "b");
    key(Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(shown(), (QStringList{"b", "b"}));
    EXPECT_EQ(grid->Filter()->Count(), 1);
    EXPECT_EQ(grid->Filter()->Items(0)->Condition(), "b");
    EXPECT_EQ(grid->FilterLevel(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->FilterCol(), -1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(grid->hasFocus());

    // The second pick starts while "b" is still filtering. It must replace that condition, not add
    // to it: "New York" is in a hidden row, and combining both would show nothing.
    clickButton(1);
    const QListWidgetItem* york = list()->item(listTexts(list()).indexOf("New York"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(york).center());
    QApplication::processEvents();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(shown(), QStringList{"New York"});
    EXPECT_EQ(grid->FilterLevel(), 1);
    EXPECT_EQ(done, 2);
}

TEST_F(ExGridFilterDropDown, TheClearingEntryAndAnEmptyValueRemoveTheColumnsConditions)
{
    setValues({"a", "", "b"});
    for (const QString& entry : {QStringLiteral("(All)"), QString()}) {
        grid->Filter()->ColumnFilter(1)->SetCondition("a");
        // Switching the filter off and on applies the new condition to the full set of rows,
        // whatever the previous round left behind.
        grid->SetFilterActive(false);
        grid->SetFilterActive(true);
        ASSERT_EQ(shown(), QStringList{"a"});
        // The empty cell is offered as an entry with an empty name. Picking it does not look for
        // empty cells but removes the condition, just as (All) does, so all three rows return.
        clickButton(1);
        goTo(list(), entry);
        key(Qt::Key_Return);
        EXPECT_FALSE(grid->Filter()->HasFilter(1)) << entry.toStdString();
        EXPECT_EQ(shown(), (QStringList{"a", "", "b"})) << entry.toStdString();
    }
}

TEST_F(ExGridFilterDropDown, OnFilterSelectMayReplaceTheCondition)
{
    setValues({"3", "7", "12"}, 2);
    QStringList offered;
    // Condition is passed by reference: it arrives holding the condition of the entry picked, and
    // what the handler leaves in it is what filters.
    grid->OnFilterSelect = [&](TObject*, int Column, int ItemIndex, const QString& Name, QString& Condition) {
        offered << QStringLiteral("%1 %2 %3 %4").arg(Column).arg(ItemIndex).arg(Name, Condition);
        Condition = ">5";
    };
    clickButton(2);
    goTo(list(), "3");
    key(Qt::Key_Return);
    EXPECT_EQ(offered, QStringList{"2 2 3 3"}) << "(All), 12, 3, 7";
    // The replaced condition compares numbers, since as text "12" would sort before "5" and be
    // left out.
    EXPECT_EQ(shown(2), (QStringList{"7", "12"}));
}

TEST_F(ExGridFilterDropDown, TheCheckListStaysOpenOrsItsChecksAndShowsThemAgain)
{
    grid->SetFilterDropDownCheck(true);
    clickButton(1);
    ASSERT_TRUE(checkList()->isVisible());
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(checkList()->hasFocus());
    // Each Space changes the filter at once while the list stays open, so the second check adds
    // its rows to those of the first.
    goTo(checkList(), "a");
    key(Qt::Key_Space);
    goTo(checkList(), "New York");
    key(Qt::Key_Space);
    EXPECT_TRUE(checkList()->isVisible());
    EXPECT_EQ(grid->FilterCol(), 1);
    // The cell "A" does not pass, although the list shows only one entry for "a" and "A".
    EXPECT_EQ(shown(), (QStringList{"a", "New York"}));
    EXPECT_EQ(grid->FilterLevel(), 1);
    platform::SaveScreenshot(*window, QStringLiteral("filter_check_list"));

    pressOutside();
    EXPECT_FALSE(checkList()->isVisible());
    EXPECT_EQ(grid->FilterCol(), -1);

    // The checks of the reopened list are set from the conditions stored in the filter, so they
    // must match what was checked before closing.
    clickButton(1);
    QList<bool> checks;
    for (int i = 0; i < checkList()->count(); ++i)
        checks << checkList()->Checked(i);
    EXPECT_EQ(listTexts(checkList()), (QStringList{"(All)", "a", "b", "New York"}));
    EXPECT_EQ(checks, (QList<bool>{false, true, false, true}));

    // Checking (All) brings back all five rows without removing the other checks: "a" is still
    // checked when the list opens again.
    goTo(checkList(), "(All)");
    key(Qt::Key_Space);
    EXPECT_EQ(shown().size(), 5);
    pressOutside();
    clickButton(1);
    EXPECT_FALSE(checkList()->Checked(0)) << "its condition is stored empty";
    EXPECT_TRUE(checkList()->Checked(1));
}

TEST_F(ExGridFilterDropDown, TheCheckListClearsTheConditionsOfOtherColumns)
{
    setValues({"x", "y", "x", "y", "x"}, 2);
    clickButton(2);
    goTo(list(), "x");
    key(Qt::Key_Return);
    ASSERT_TRUE(grid->Filter()->HasFilter(2));
    grid->SetFilterDropDownCheck(true);
    clickButton(1);
    goTo(checkList(), "b");
    key(Qt::Key_Space);
    // Both rows with "b" also hold "x" in column 2, so the rows shown would be the same with that
    // column's condition still in force. This check is the one that proves it was cleared.
    EXPECT_FALSE(grid->Filter()->HasFilter(2));
    EXPECT_EQ(shown(), (QStringList{"b", "b"}));
}

TEST_F(ExGridFilterDropDown, APressOutsideClosesThePlainList)
{
    clickButton(1);
    ASSERT_TRUE(list()->isVisible());
    platform::SaveScreenshot(*window, QStringLiteral("filter_drop_list"));
    pressOutside();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(grid->FilterCol(), -1);
    EXPECT_EQ(shown().size(), 5) << "closing picks nothing";
}

TEST_F(ExGridFilterDropDown, TheFilterRowMustBeAFixedRow)
{
    // With a single fixed row, row 1 holds data, so the call is ignored and the setting stays 0.
    // It is accepted once a second fixed row exists, so the fixed rows have to be set first.
    grid->SetFilterDropDownRow(1);
    EXPECT_EQ(grid->FilterDropDownRow(), 0);
    grid->SetFixedRows(2);
    grid->SetFilterDropDownRow(1);
    EXPECT_EQ(grid->FilterDropDownRow(), 1);
}

// Values the condition language would read as operators pass exactly their
// own rows, picked or checked.
TEST_F(ExGridFilterDropDown, EveryAutomaticEntryPassesExactlyItsCells)
{
    // The plain values are there to catch a wrong reading: taken as a wildcard "*x" would also
    // pass "yx", taken as a comparison "<5" would pass "4", and without its quotes the "say" text
    // would match "say hi".
    setValues({"a=b", "a", "b", "*x", "yx", "<5", "4", "!a", "say \"hi\"", "say hi"});
    const QStringList literals = {"a=b", "*x", "<5", "!a", "say \"hi\""};
    for (const QString& value : literals) {
        SCOPED_TRACE("pick " + value.toStdString());
        clickButton(1);
        goTo(list(), value);
        key(Qt::Key_Return);
        EXPECT_EQ(shown(), QStringList{value});
        // Such values are stored with the literal method, which compares the text instead of
        // parsing it. Each pick replaces the last, so this loop needs no clearing between values.
        EXPECT_EQ(grid->Filter()->Items(0)->Method(), fmLiteral);
    }
    clickButton(1);
    goTo(list(), "b");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Filter()->Items(0)->Method(), fmExpression) << "an ordinary pick is an expression again";

    // Removes the condition on "b" left by the last pick, so the check list starts with nothing
    // checked.
    grid->SetFilterActive(false);
    grid->Filter()->Clear();
    grid->SetFilterDropDownCheck(true);
    for (const QString& value : literals) {
        SCOPED_TRACE("check " + value.toStdString());
        clickButton(1);
        goTo(checkList(), value);
        key(Qt::Key_Space);
        EXPECT_EQ(shown(), QStringList{value});
        // Closing and reopening builds the checks anew from the filter, so a literal condition
        // must be traced back to its entry.
        pressOutside();
        clickButton(1);
        EXPECT_TRUE(checkList()->Checked(listTexts(checkList()).indexOf(value))) << "shown checked again";
        // Takes the check off again. Checks add up, so one left behind would let its rows through
        // in the next round.
        goTo(checkList(), value);
        key(Qt::Key_Space);
        pressOutside();
    }
}

} // namespace
