// Operations that walk the shown rows read the check box shown at each row,
// not the box of the row hidden at the same real index.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// r1..r5 below a header row, boxed in column 1 as unchecked, unchecked,
// checked, checked, unchecked; r2 and r3 hidden, so that the shown rows r4
// and r5 sit at the real indexes of hidden rows boxed the other way.
const bool Checked[] = {false, false, true, true, false};

enum class Box { plain, triState, data };

void boxedGrid(TExStringGrid& grid, Box kind)
{
    grid.SetColCount(2);
    grid.SetRowCount(6);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (int r = 1; r <= 5; ++r) {
        const bool on = Checked[r - 1];
        grid.SetCells(0, r, QStringLiteral("r%1").arg(r));
        if (kind == Box::plain)
            grid.AddCheckBox(1, r, on, false);
        else if (kind == Box::triState)
            grid.AddCheckBox(1, r, on ? cbChecked : cbUnchecked);
        else {
            grid.SetCells(1, r, on ? grid.CheckTrue() : grid.CheckFalse());
            grid.AddCheckBox(1, r, on, true);
        }
    }
    grid.HideRows(2, 3);
}

QStringList shownNames(TExStringGrid& grid)
{
    QStringList names;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        names << grid.Cells(0, r);
    return names;
}

} // namespace

TEST(ExGridShownBoxes, RowWalksReadTheShownBoxes)
{
    const struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> walk;
        // the first shown rows afterwards, and how many rows are shown
        QStringList first;
        int shown;
        bool triState;
    } cases[] = {
        {"RemoveCheckedRows of the checked", [](TExStringGrid& g) { g.RemoveCheckedRows(1, true); }, {"r1", "r5"},
         2, true},
        {"RemoveCheckedRows of the unchecked", [](TExStringGrid& g) { g.RemoveCheckedRows(1, false); }, {"r4"}, 1,
         true},
        // the one checked shown row first (the sort takes a tri-state box
        // for no box)
        {"sort by the boxes, checked first", [](TExStringGrid& g) { g.Sort(1, sdDescending); }, {"r4"}, 3, false},
    };
    for (Box kind : {Box::plain, Box::triState, Box::data}) {
        for (const Case& c : cases) {
            if (kind == Box::triState && !c.triState)
                continue;
            SCOPED_TRACE(testing::Message() << c.name << ", box kind " << int(kind));
            TExStringGrid grid;
            boxedGrid(grid, kind);
            c.walk(grid);
            EXPECT_EQ(shownNames(grid).mid(0, c.first.size()), c.first);
            EXPECT_EQ(shownNames(grid).size(), c.shown);
            grid.UnHideRowsAll();
            EXPECT_TRUE(shownNames(grid).contains("r2") && shownNames(grid).contains("r3"))
                << "the hidden rows come back";
        }
    }
}
