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
