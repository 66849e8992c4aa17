// Rows the user hid (HideRow) stay hidden until the user shows them
// (UnHideRow, UnHideRowsAll): a filter switched off shows what the filter
// hid and nothing more, also where the Delete and Insert keys switch the
// filter off and on around their row, and an emptied incremental search.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/shape/SixRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace hiddenbyhand {

using namespace sixrecords;

void hide(TExStringGrid& g, const char* id) { g.HideRow(realOf(g, id)); }

// The qty column's filter: Condition must hold for a row to show.
void filterQty(TExStringGrid& g, const char* Condition)
{
    g.Filter()->ColumnFilter(3)->SetCondition(Condition);
    g.SetFilterActive(true);
}

void keyOn(TExStringGrid& g, const char* id, Qt::Key Key)
{
    g.Navigation()->SetAllowDeleteRow(true);
    g.Navigation()->SetAllowInsertRow(true);
    servicestest::keyOnCell(g, 1, rowOf(g, id), Key);
}

} // namespace hiddenbyhand

TEST(ExGridHiddenByHand, StayHiddenUntilShownByHand)
{
    using namespace hiddenbyhand;
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* shown;
        const char* hidden;
    };
    const Case cases[] = {
        {"#2 hidden, the filter on and off",
         [](TExStringGrid& g) {
             hide(g, "#2");
             filterQty(g, "!60");
             g.SetFilterActive(false);
         },
         "#1 #3 #4 #5 #6", "#2"},
        {"the filter on, #2 hidden, the filter off",
         [](TExStringGrid& g) {
             filterQty(g, "!60");
             hide(g, "#2");
             g.SetFilterActive(false);
         },
         "#1 #3 #4 #5 #6", "#2"},
        {"#2 hidden, the filter on, the Delete key on #4",
         [](TExStringGrid& g) {
             hide(g, "#2");
             filterQty(g, "!60");
             keyOn(g, "#4", Qt::Key_Delete);
             EXPECT_TRUE(g.FilterActive());
             EXPECT_EQ(shown(g), "#1 #3 #5");
             g.SetFilterActive(false);
         },
         "#1 #3 #5 #6", "#2"},
        {"#2 hidden, the filter on, the Insert key on #4",
         [](TExStringGrid& g) {
             hide(g, "#2");
             filterQty(g, "!60");
             keyOn(g, "#4", Qt::Key_Insert);
             EXPECT_TRUE(g.FilterActive());
             EXPECT_EQ(shown(g), "#1 #3  #4 #5");
             g.SetFilterActive(false);
         },
         "#1 #3  #4 #5 #6", "#2"},
        {"#2 hidden, the Delete key on #4 without a filter",
         [](TExStringGrid& g) {
             hide(g, "#2");
             keyOn(g, "#4", Qt::Key_Delete);
         },
         "#1 #3 #5 #6", "#2"},
        {"#2 hidden, two filters on, all removed",
         [](TExStringGrid& g) {
             hide(g, "#2");
             filterQty(g, "!60");
             g.Filter()->Clear();
             g.Filter()->ColumnFilter(4)->SetCondition("!n5");
             g.ApplyFilter();
             EXPECT_EQ(shown(g), "#1 #3 #4");
             g.RemoveAllFilters();
         },
         "#1 #3 #4 #5 #6", "#2"},
        {"#2 hidden, a search narrowed down and emptied",
         [](TExStringGrid& g) {
             hide(g, "#2");
             g.NarrowDown("n", 4);
             g.NarrowDown("n4", 4);
             EXPECT_EQ(shown(g), "#4");
             g.NarrowDown("", 4);
         },
         "#1 #3 #4 #5 #6", "#2"},
        // every record hidden by hand, the filter's own shown by hand: the
        // filter goes off over a grid showing its title row only
        {"the filter on, its row shown, every record hidden, the filter off",
         [](TExStringGrid& g) {
             filterQty(g, "!60");
             g.UnHideRow(6);
             g.HideRows(g.FixedRows(), 6);
             g.SetFilterActive(false);
             EXPECT_EQ(g.NumHiddenRows(), 6);
             g.UnHideRowsAll();
             EXPECT_EQ(g.FixedRows(), 1);
         },
         "#1 #2 #3 #4 #5 #6", ""},
        {"#2 hidden, the filter on and off, #2 shown by hand",
         [](TExStringGrid& g) {
             hide(g, "#2");
             filterQty(g, "!60");
             g.SetFilterActive(false);
             g.UnHideRow(g.FixedRows() + 1);
         },
         "#1 #2 #3 #4 #5 #6", ""},
        {"#2 hidden, the filter on, every row shown",
         [](TExStringGrid& g) {
             hide(g, "#2");
             filterQty(g, "!60");
             g.UnHideRowsAll();
         },
         "#1 #2 #3 #4 #5 #6", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        c.act(g);
        EXPECT_EQ(shown(g), c.shown);
        EXPECT_EQ(hidden(g), c.hidden);
    }
}

// A row moved past rows hidden by hand leaves them between the rows they
// stood between, by MoveRow, by MoveRows and by the keys; and a record moved
// past a contracted group leaves the group's records under it.
TEST(ExGridHiddenByHand, KeepTheirNeighboursWhenOtherRowsMove)
{
    using namespace hiddenbyhand;
    const auto ctrl = [](const char* id, Qt::Key Key) {
        return [id, Key](TExStringGrid& g) {
            g.Navigation()->SetCursorMoveRows(true);
            servicestest::keyOnCell(g, 1, rowOf(g, id), Key, Qt::ControlModifier);
        };
    };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act; // #3 hidden before
        const char* shown;
        const char* shownAgain; // every row shown
    } cases[] = {
        {"MoveRow of #5 to the top", [](TExStringGrid& g) { g.MoveRow(4, 1); }, "#5 #1 #2 #4 #6", "#5 #1 #2 #3 #4 #6"},
        {"MoveRows of #5 to the top", [](TExStringGrid& g) { g.MoveRows(4, 1, 1); }, "#5 #1 #2 #4 #6",
         "#5 #1 #2 #3 #4 #6"},
        {"MoveRow of #1 down to #4's place", [](TExStringGrid& g) { g.MoveRow(1, 3); }, "#2 #4 #1 #5 #6",
         "#2 #3 #4 #1 #5 #6"},
        {"MoveRow of #4 up before #2", [](TExStringGrid& g) { g.MoveRow(3, 2); }, "#1 #4 #2 #5 #6",
         "#1 #4 #2 #3 #5 #6"},
        {"Ctrl+Down on #2", ctrl("#2", Qt::Key_Down), "#1 #4 #2 #5 #6", "#1 #3 #4 #2 #5 #6"},
        {"Ctrl+Up on #4", ctrl("#4", Qt::Key_Up), "#1 #4 #2 #5 #6", "#1 #4 #2 #3 #5 #6"},
        {"SwapRows of #2 and #5", [](TExStringGrid& g) { g.SwapRows(2, 4); }, "#1 #5 #4 #2 #6",
         "#1 #5 #3 #4 #2 #6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        hide(g, "#3");
        c.act(g);
        EXPECT_EQ(shown(g), c.shown);
        g.UnHideRowsAll();
        EXPECT_EQ(shown(g), c.shownAgain);
    }
    // grouped by kind: A #1 #4 #6, B #2 #3, C #5; B contracted, #6 moved
    // into C past it
    TExStringGrid g;
    fill(g);
    g.Group(1);
    const auto header = [&g](int n) {
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            if (g.IsNode(r) && --n == 0)
                return r;
        return -1;
    };
    g.ContractNode(g.DisplayToRealRow(header(2)));
    ASSERT_EQ(shown(g), " #1 #6 #4   #5");
    g.MoveRow(rowOf(g, "#6"), rowOf(g, "#5"));
    EXPECT_EQ(shown(g), " #1 #4   #5 #6");
    g.ExpandAll();
    EXPECT_EQ(shown(g), " #1 #4  #2 #3  #5 #6");
}

// With every data row hidden the title row is the grid's only row, standing
// as no fixed row for a while, and no cell is current: the Delete key typed
// then leaves the title row, the Insert key puts the new row below it, and
// MoveRows of every data row to where they stand keeps it a title row.
TEST(ExGridHiddenByHand, TheTitleRowStaysWhileEveryDataRowIsHidden)
{
    using namespace hiddenbyhand;
    const auto hideAll = [](TExStringGrid& g) { g.HideRows(1, 6); };
    const auto filterAll = [](TExStringGrid& g) { filterQty(g, "0"); };
    const auto titleKey = [](Qt::Key Key) {
        return [Key](TExStringGrid& g) {
            g.Navigation()->SetAllowDeleteRow(true);
            g.Navigation()->SetAllowInsertRow(true);
            // the title row takes no current cell: the keys reach the grid as
            // it stands
            g.setGeometry(0, 0, 500, 300);
            g.show();
            QApplication::setActiveWindow(g.window());
            g.setFocus(Qt::OtherFocusReason);
            testsupport::TypeKey(g, Key);
            QApplication::processEvents();
        };
    };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> hide, act;
        const char* rows; // every row shown again, the title row first
    } cases[] = {
        {"hidden by hand, the Delete key", hideAll, titleKey(Qt::Key_Delete), "id #1 #2 #3 #4 #5 #6"},
        {"filtered, the Delete key", filterAll, titleKey(Qt::Key_Delete), "id #1 #2 #3 #4 #5 #6"},
        {"hidden by hand, the Insert key", hideAll, titleKey(Qt::Key_Insert), "id #1 #2 #3 #4 #5 #6 "},
        {"filtered, the Insert key", filterAll, titleKey(Qt::Key_Insert), "id #1 #2 #3 #4 #5 #6 "},
        {"MoveRows of every data row to their own place", nullptr, [](TExStringGrid& g) { g.MoveRows(1, 2, 6); },
         "id #1 #2 #3 #4 #5 #6"},
        {"MoveRows of every data row past their end", nullptr, [](TExStringGrid& g) { g.MoveRows(1, 7, 6); },
         "id #1 #2 #3 #4 #5 #6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid g;
        fill(g);
        if (c.hide)
            c.hide(g);
        c.act(g);
        g.UnHideRowsAll();
        g.SetFilterActive(false);
        EXPECT_EQ(g.FixedRows(), 1);
        QStringList rows;
        for (int r = 0; r < g.RowCount(); ++r)
            rows << g.Cells(0, r);
        EXPECT_EQ(rows.join(' '), c.rows);
    }
}
