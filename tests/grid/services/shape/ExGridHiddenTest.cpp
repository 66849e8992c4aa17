/*
 * Drives a string grid through hiding and showing of rows and columns and checks what can be seen
 * and what comes back. Two index systems run through the tests: real indexes count hidden lines
 * too, display indexes close up over them. HideRow, UnHideRow and AllCells go by real row, while
 * Cells, RowHeights, InsertRows and HideRowList go by display row; columns in Cells are real.
 * Hidden rows live on as records holding texts, objects, height and real index. HideRowList puts a
 * numbered filter level on; UnHideRowList shows that level's rows but leaves the number, so direct
 * callers lower FilterLevel themselves.
 */
#include "tests/grid/services/shape/ShapeTestGrid.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/text/StringList.h"

#include <QtGui/QAccessible>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

TEST(ExGridHidden, ANewGridMapsEveryIndexToItself)
{
    TExStringGrid grid;
    EXPECT_EQ(grid.NumHiddenColumns(), 0);
    EXPECT_EQ(grid.NumHiddenRows(), 0);
    // With nothing hidden, the four mappings hand back -1 unchanged instead of clamping it to 0,
    // so an index meaning no row or column survives the translation.
    for (int i : {-1, 0, 3, 600}) {
        EXPECT_EQ(grid.RealColIndex(i), i);
        EXPECT_EQ(grid.DisplColIndex(i), i);
        EXPECT_EQ(grid.RealRowIndex(i), i);
        EXPECT_EQ(grid.DisplRowIndex(i), i);
    }
}

TEST(ExGridHidden, HidingAColumnKeepsItsCellsAndGivesItsWidthBack)
{
    TExStringGrid grid;
    fill(grid, 5, 4);
    // 40000 is more than a signed 16-bit number holds (32767), so the width returns intact only if
    // it is kept in a wider type while the column is hidden.
    grid.SetColWidths(2, 40000);
    grid.SetColWidths(3, 33);
    grid.HideColumn(2);
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.NumHiddenColumns(), 1);
    EXPECT_EQ(grid.TotalColCount(), 5);
    EXPECT_TRUE(grid.IsHiddenColumn(2));
    EXPECT_EQ(grid.RealColIndex(2), 3);
    EXPECT_EQ(grid.DisplColIndex(3), 2);
    // A hidden column maps to the place it would open at: real columns 2 and 3 both answer display
    // 2 while 2 is hidden. The two mappings are therefore no inverses of each other for hidden
    // columns.
    EXPECT_EQ(grid.DisplColIndex(2), 2);
    EXPECT_EQ(grid.RealColIndex(-1), -1);
    // ColWidths counts shown columns, so index 2 now reads real column 3. Cells on the next line
    // takes the real column and still reaches the hidden one, for reading and for writing.
    EXPECT_EQ(grid.ColWidths(2), 33);
    EXPECT_EQ(grid.Cells(2, 1), cellText(2, 1));
    grid.SetCells(2, 1, "changed");

    grid.UnHideColumn(2);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.ColWidths(2), 40000);
    EXPECT_EQ(grid.ColWidths(3), 33);
    EXPECT_EQ(grid.Cells(2, 1), "changed");
}

TEST(ExGridHidden, ColumnHidingSkipsTheLastShownColumnAndMovesTheCurrentColumn)
{
    TExStringGrid grid;
    fill(grid, 3, 3);
    grid.SetCol(2);
    grid.HideColumn(2);
    // The current column was the one hidden and had no shown column to its right, so it steps back
    // from 2 to 1.
    EXPECT_EQ(grid.Col(), 1);
    grid.HideColumn(7);
    EXPECT_EQ(grid.NumHiddenColumns(), 1) << "a column that does not exist is skipped";
    grid.HideColumn(1);
    // Columns 2 and 1 are hidden by now, which makes 0 the last shown one; the call is ignored so
    // that the grid keeps a column.
    grid.HideColumn(0);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_FALSE(grid.IsHiddenColumn(0));
    grid.UnHideColumnsAll();
    EXPECT_EQ(grid.ColCount(), 3);
}

TEST(ExGridHidden, ColumnsPast511HideAndShow)
{
    TExStringGrid grid;
    grid.SetColCount(601);
    grid.SetCells(600, 1, "far");
    grid.HideColumn(520);
    EXPECT_TRUE(grid.IsHiddenColumn(520));
    // Of the columns 0 to 600 one is hidden before this place, so display 599 is real 599 + 1 =
    // 600.
    EXPECT_EQ(grid.RealColIndex(599), 600);
    EXPECT_EQ(grid.Cells(grid.RealColIndex(599), 1), "far");
    grid.UnHideColumn(520);
    EXPECT_EQ(grid.ColCount(), 601);
}

TEST(ExGridHidden, AssistiveToolsSeeTheShownColumnsOnly)
{
    TExStringGrid grid;
    fill(grid, 5, 3);
    grid.HideColumn(2);
    QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(&grid)->tableInterface();
    EXPECT_EQ(cells->columnCount(), 4);
    // cellAt takes the row first and the column second, the other way round from cellText. Display
    // column 2 is real column 3, because column 2 is hidden.
    EXPECT_EQ(cells->cellAt(1, 2)->text(QAccessible::Name), cellText(3, 1));
}

TEST(ExGridHidden, HiddenRowsComeBackWithTextsPropertiesAndHeights)
{
    TExStringGrid grid;
    fill(grid, 3, 10);
    grid.HideColumn(1);
    // Cell (1, 4) gets hidden twice over, by its column and by its row, and its colour must
    // outlast both.
    grid.CellProperties(1, 4)->SetBrushColor(clRed);
    grid.HideRows(3, 5);
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.NumHiddenRows(), 3);
    EXPECT_EQ(grid.TotalRowCount(), 10);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 2, 6, 7, 8, 9}));
    // Display row 3 is now real row 6, whose height was 20 + 6.
    EXPECT_EQ(grid.RowHeights(3), 26);
    EXPECT_EQ(grid.AllCells(1, 4), cellText(1, 4)) << "hidden row, hidden column";
    EXPECT_EQ(grid.AllCells(2, 6), cellText(2, 6));

    grid.UnHideRows(3, 5);
    EXPECT_EQ(grid.NumHiddenRows(), 0);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(grid.RowHeights(r), 20 + r) << r;
    EXPECT_EQ(grid.Cells(1, 4), cellText(1, 4));
    ASSERT_TRUE(grid.HasCellProperties(1, 4));
    EXPECT_EQ(grid.CellProperties(1, 4)->BrushColor(), clRed);
}

TEST(ExGridHidden, HidingARangeSkipsRowsAlreadyHidden)
{
    TExStringGrid grid;
    fill(grid, 2, 10);
    // Row 4 gets its record first. The range 3 to 6 then adds 3, 5 and 6, which makes four records
    // and not five, and row 3 has to be sorted in ahead of the older record.
    grid.HideRow(4);
    grid.HideRows(3, 6);
    EXPECT_EQ(grid.NumHiddenRows(), 4);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 2, 7, 8, 9}));
    for (int i = 0; i < grid.NumHiddenRows(); ++i) {
        TGridItem* item = grid.HiddenRowItem(i);
        EXPECT_EQ(item->Idx(), 3 + i) << "records stay in ascending order";
        EXPECT_EQ(item->Items()->Strings(0), cellText(0, item->Idx()));
    }
    // Both rows of this range are hidden already, so no second record may appear for either.
    grid.HideRows(4, 5);
    EXPECT_EQ(grid.NumHiddenRows(), 4);
}

TEST(ExGridHidden, ShowingARangeOpensEachRowWhereItsRealIndexMaps)
{
    TExStringGrid grid;
    fill(grid, 2, 10);
    grid.HideRow(3);
    grid.HideRow(5);
    EXPECT_EQ(grid.RealRowIndex(3), 4);
    // The range starts at row 4, which is shown, so the call does nothing although row 5 inside
    // the range is hidden. Started at 3, the same range shows 3 and 5 and passes over the shown
    // rows between.
    grid.UnHideRows(4, 6);
    EXPECT_EQ(grid.NumHiddenRows(), 2) << "nothing when the first row is not hidden";
    grid.UnHideRows(3, 6);
    EXPECT_EQ(grid.NumHiddenRows(), 0);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ExGridHidden, RowMappingsWithRowsTwoAndFourHidden)
{
    TExStringGrid grid;
    fill(grid, 2, 8);
    grid.HideRow(2);
    grid.HideRow(4);
    EXPECT_TRUE(grid.IsHiddenRow(4));
    EXPECT_EQ(grid.RealRowIndex(2), 3);
    // Hidden row 4 answers with the number of shown rows before it, which are 0, 1 and 3. That is
    // also where row 5 stands now.
    EXPECT_EQ(grid.DisplRowIndex(4), 3);
    EXPECT_EQ(grid.RealRowIndex(-1), -1);
    grid.SetRow(2);
    EXPECT_EQ(grid.RealRow(), 3);
}

TEST(ExGridHidden, FilterLevelsStackAndComeBackInOrder)
{
    TExStringGrid grid;
    fill(grid, 2, 6);
    grid.HideRowList(intList({2, 4}));
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.FilterLevel(), 1);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(grid.RowHeights(3), 25);

    grid.HideRowList(intList({1}));
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 3, 5}));

    grid.UnHideRowList();
    // UnHideRowList shows the rows of the current level but does not lower the level. Without this
    // step the next call would look for rows of level 2 again and leave those of level 1 hidden.
    grid.SetFilterLevel(grid.FilterLevel() - 1);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 3, 5}));
    grid.UnHideRowList();
    grid.SetFilterLevel(0);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(grid.NumHiddenRows(), 0);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(grid.RowHeights(r), 20 + r);

    // A row hidden by hand belongs to no level, so taking a level off must pass it by.
    grid.HideRow(3);
    grid.UnHideRowList();
    EXPECT_EQ(grid.NumHiddenRows(), 1) << "without a filter level nothing is restored";
}

TEST(ExGridHidden, ShowingAllRowsRunsOverEveryRecord)
{
    TExStringGrid grid;
    fill(grid, 2, 12);
    // One lone row and a run of three: the records of 7, 8 and 9 are neighbours in the list, and
    // taking one out must not make the walk skip the next.
    for (int r : {2, 7, 8, 9})
        grid.HideRow(r);
    EXPECT_EQ(grid.RowCount(), 8);
    grid.UnHideRowsAll();
    EXPECT_EQ(grid.NumHiddenRows(), 0);
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(ExGridHidden, InsertingRowsMovesTheRecordsBehindThem)
{
    TExStringGrid grid;
    fill(grid, 2, 8);
    grid.HideRow(5);
    grid.InsertRows(3, 2);
    // Two rows put in at 3 push real row 5 to 7. If the record kept 5, the row would come back
    // among the wrong neighbours.
    EXPECT_EQ(grid.HiddenRowItem(0)->Idx(), 7);
    EXPECT_EQ(grid.Cells(0, 3), "");
    grid.UnHideRowsAll();
    EXPECT_EQ(grid.Cells(0, 7), cellText(0, 5));
    EXPECT_EQ(grid.Cells(0, 6), cellText(0, 4));
}

TEST(ExGridHidden, HiddenRowRecordsOwnTheirCellProperties)
{
    // Run under the sanitizer build, a leak of the records' properties shows.
    auto grid = std::make_unique<TExStringGrid>();
    fill(*grid, 3, 6);
    grid->CellProperties(1, 2)->SetBrushColor(clRed);
    grid->CellProperties(2, 3)->SetBrushColor(clRed);
    grid->HideRows(2, 3);
    // The grid goes away while rows 2 and 3 are still hidden, so their properties are reachable
    // through the records alone and have to be freed with them.
    grid.reset();

    TExStringGrid cleared;
    fill(cleared, 3, 6);
    cleared.CellProperties(1, 2)->SetBrushColor(clRed);
    cleared.HideRow(2);
    // ClearAll reaches hidden rows as well: shown again, row 2 is there to make six rows, but
    // without text or properties.
    cleared.ClearAll();
    cleared.UnHideRowsAll();
    EXPECT_EQ(cleared.RowCount(), 6);
    EXPECT_FALSE(cleared.HasCellProperties(1, 2));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(cleared.Cells(c, 2), "");
}

// Random hiding, showing, filter levels, inserting, removing and swapping
// checked against a plain model of the real rows and columns.
namespace {

// One real row, with its texts by real column, hidden columns included. The level counts only
// while hidden is set: 0 for a row hidden by hand, otherwise the filter level that hid it. Showing
// a row leaves the old number in place.
struct ModelRow {
    std::vector<QString> texts;
    int height;
    bool hidden;
    int level;
};

struct Model {
    std::vector<ModelRow> rows;
    std::vector<bool> hiddenCols;
    int filterLevel = 0;

    // The position in the result is the display row and the value is the real row: with row 1 of
    // four hidden it gives 0, 2, 3, so display 1 is real 2.
    std::vector<int> shownReals() const
    {
        std::vector<int> reals;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (!rows[static_cast<size_t>(r)].hidden)
                reals.push_back(r);
        return reals;
    }
    int shownColCount() const { return static_cast<int>(std::count(hiddenCols.begin(), hiddenCols.end(), false)); }
};

// Checks every real cell through AllCells, the mappings both ways, the
// heights and the counts.
void expectGridMatches(TExStringGrid& grid, const Model& model, const std::string& where)
{
    // Counts the shown rows passed so far, which is the display index the next shown row must
    // have; at the end it is the expected row count.
    int display = 0;
    for (int r = 0; r < static_cast<int>(model.rows.size()); ++r) {
        const ModelRow& row = model.rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.texts.size()); ++c)
            ASSERT_EQ(grid.AllCells(c, r), row.texts[static_cast<size_t>(c)]) << where << " cell " << c << "," << r;
        ASSERT_EQ(grid.IsHiddenRow(r), row.hidden) << where << " row " << r;
        if (row.hidden)
            continue;
        ASSERT_EQ(grid.RealRowIndex(display), r) << where;
        ASSERT_EQ(grid.DisplRowIndex(r), display) << where;
        ASSERT_EQ(grid.RowHeights(display), row.height) << where << " row " << r;
        ++display;
    }
    ASSERT_EQ(grid.RowCount(), display) << where;
    ASSERT_EQ(grid.NumHiddenRows(), static_cast<int>(model.rows.size()) - display) << where;
    int shownCol = 0;
    for (int c = 0; c < static_cast<int>(model.hiddenCols.size()); ++c) {
        ASSERT_EQ(grid.IsHiddenColumn(c), model.hiddenCols[static_cast<size_t>(c)]) << where << " column " << c;
        if (model.hiddenCols[static_cast<size_t>(c)])
            continue;
        ASSERT_EQ(grid.RealColIndex(shownCol), c) << where;
        ++shownCol;
    }
    ASSERT_EQ(grid.ColCount(), shownCol) << where;
    ASSERT_EQ(grid.NumHiddenColumns(), static_cast<int>(model.hiddenCols.size()) - shownCol) << where;
}

} // namespace

TEST(ExGridHidden, RandomOperationsAgreeWithAPlainModel)
{
    // The fixed seed gives the same sequence on each run, so the round, step and operation in a
    // failure message lead back to the same state.
    std::mt19937 random(23);
    // Gives a number from from up to from + count - 1; count must be above 0, since it is the
    // divisor. pick(1, 2) is 1 or 2.
    const auto pick = [&random](int from, int count) { return from + static_cast<int>(random() % static_cast<unsigned>(count)); };
    for (int round = 0; round < 30; ++round) {
        TExStringGrid grid;
        const int startCols = 6;
        fill(grid, startCols, 14);
        Model model;
        for (int r = 0; r < 14; ++r) {
            ModelRow row{{}, 20 + r, false, 0};
            for (int c = 0; c < startCols; ++c)
                row.texts.push_back(cellText(c, r));
            model.rows.push_back(row);
        }
        model.hiddenCols.assign(startCols, false);
        int added = 0;
        for (int step = 0; step < 50; ++step) {
            // An operation whose condition does not hold is passed over, and the comparison still
            // runs after it. The limits on hiding and removing keep at least four rows shown, so
            // the ranges picked from below are not empty.
            const int op = pick(0, 11);
            const int total = static_cast<int>(model.rows.size());
            const int cols = static_cast<int>(model.hiddenCols.size());
            // Starts at 1, so the title row is not picked for hiding.
            const int real = pick(1, total - 1);
            const int col = pick(0, cols);
            // Taken before the grid changes: the branches below translate display rows with it
            // after the grid has already closed up.
            const std::vector<int> shown = model.shownReals();
            const int shownCount = static_cast<int>(shown.size());
            // The reference is good only until rows are inserted into or erased from the vector,
            // so just the first two branches use it.
            ModelRow& chosen = model.rows[static_cast<size_t>(real)];
            if (op == 0 && !chosen.hidden && shownCount > 4) {
                grid.HideRow(real);
                chosen.hidden = true;
                // Clears a number left from an earlier filter level; otherwise taking that level
                // off would show a row in the model that was since hidden by hand.
                chosen.level = 0;
            } else if (op == 1 && chosen.hidden) {
                grid.UnHideRow(real);
                chosen.hidden = false;
            } else if (op == 2) {
                const int display = pick(1, grid.RowCount() - 1);
                // Read before the insertion, while the display row still names the old row. With
                // real row 2 hidden, display 2 is real 3: the new row becomes real 3 and the
                // hidden one stays ahead of it.
                const int at = grid.RealRowIndex(display);
                grid.InsertRows(display, 1);
                model.rows.insert(model.rows.begin() + at, ModelRow{std::vector<QString>(static_cast<size_t>(cols)),
                                                                    grid.DefaultRowHeight(), false, 0});
                const QString text = QStringLiteral("new%1").arg(++added);
                grid.SetCells(col, display, text);
                model.rows[static_cast<size_t>(at)].texts[static_cast<size_t>(col)] = text;
            } else if (op == 3 && grid.ColCount() > 1 && !model.hiddenCols[static_cast<size_t>(col)]) {
                grid.HideColumn(col);
                model.hiddenCols[static_cast<size_t>(col)] = true;
            } else if (op == 4 && model.hiddenCols[static_cast<size_t>(col)]) {
                grid.UnHideColumn(col);
                model.hiddenCols[static_cast<size_t>(col)] = false;
            } else if (op == 5 && shownCount > 5) {
                const int display = pick(1, shownCount - 1);
                // Cuts the count at the last shown row, so that the look-up in shown stays inside
                // the list.
                const int count = std::min(pick(1, 2), shownCount - display);
                grid.RemoveRows(display, count);
                // Works from the last row back, so the real indexes still to be used do not shift.
                // For shown rows 0, 2, 5 and two removed from display 1, row 5 is erased first and
                // then row 2; hidden rows between them stay.
                for (int i = count - 1; i >= 0; --i)
                    model.rows.erase(model.rows.begin() + shown[static_cast<size_t>(display + i)]);
            } else if (op == 6 && cols < 9) {
                grid.InsertCols(col, 1);
                for (ModelRow& row : model.rows)
                    row.texts.insert(row.texts.begin() + col, QString());
                model.hiddenCols.insert(model.hiddenCols.begin() + col, false);
                // May be the title row too. Inserting a column leaves the rows alone, so the list
                // of shown rows still fits.
                const int display = pick(0, grid.RowCount());
                const QString text = QStringLiteral("col%1").arg(++added);
                grid.SetCells(col, display, text);
                model.rows[static_cast<size_t>(shown[static_cast<size_t>(display)])].texts[static_cast<size_t>(col)] = text;
            } else if (op == 7 && cols > 2 && (model.hiddenCols[static_cast<size_t>(col)] || grid.ColCount() > 1)) {
                grid.RemoveCols(col, 1);
                for (ModelRow& row : model.rows)
                    row.texts.erase(row.texts.begin() + col);
                model.hiddenCols.erase(model.hiddenCols.begin() + col);
            } else if (op == 8) {
                const int a = pick(0, shownCount);
                const int b = pick(0, shownCount);
                grid.SwapRows(a, b);
                // row 0 is the title row: it trades no place with a record
                if (a > 0 && b > 0)
                    std::swap(model.rows[static_cast<size_t>(shown[static_cast<size_t>(a)])],
                              model.rows[static_cast<size_t>(shown[static_cast<size_t>(b)])]);
            } else if (op == 9 && shownCount > 5) {
                const int first = pick(1, shownCount - 2);
                // Lies after first and within the shown rows, so the list is ascending without
                // duplicates: with six rows and first at 4, only 5 is left.
                const int second = pick(first + 1, shownCount - first - 1);
                grid.HideRowList(intList({first, second}));
                // levels count from 1: a row hidden by hand is at none
                ++model.filterLevel;
                for (int display : {first, second}) {
                    ModelRow& row = model.rows[static_cast<size_t>(shown[static_cast<size_t>(display)])];
                    row.hidden = true;
                    row.level = model.filterLevel;
                }
            } else if (op == 10 && model.filterLevel > 0) {
                grid.UnHideRowList();
                grid.SetFilterLevel(grid.FilterLevel() - 1);
                // Compares the level too: rows hidden by hand or by a lower level stay hidden, and
                // a row of this level already shown by hand needs nothing.
                for (ModelRow& row : model.rows)
                    if (row.hidden && row.level == model.filterLevel)
                        row.hidden = false;
                --model.filterLevel;
            }
            ASSERT_EQ(grid.FilterLevel(), model.filterLevel);
            expectGridMatches(grid, model, "round " + std::to_string(round) + " step " + std::to_string(step) +
                                               " op " + std::to_string(op));
        }
    }
}

TEST(ExGridHidden, SelectedOrUnselectedRowsHide)
{
    TExStringGrid grid;
    fill(grid, 3, 8);
    // The rectangle runs left, top, right, bottom: columns 1 to 2 and rows 2 to 4.
    grid.SetSelection(TGridRect{1, 2, 2, 4});
    grid.HideSelectedRows();
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 1, 5, 6, 7}));
    grid.UnHideRowsAll();

    grid.SetSelection(TGridRect{1, 2, 2, 4});
    grid.HideUnSelectedRows();
    // Row 0 lies outside the selection but stays, being the fixed title row.
    EXPECT_EQ(shownRows(grid), (std::vector<int>{0, 2, 3, 4}));
}

TEST(ExGridHidden, TheControlInTheFirstHiddenRowHidesAndComesBack)
{
    TExStringGrid grid;
    fill(grid, 3, 6);
    grid.resize(300, 200);
    // Declared after the grid and so destroyed before it, which takes the control off its parent's
    // list of children; the grid would otherwise delete an object on the stack.
    QWidget control(&grid);
    grid.CellProperties(1, 2)->SetControl(&control);
    control.show();
    grid.HideRows(2, 3);
    // The grid itself is not shown here, so isVisible would be false in either case; isVisibleTo
    // asks whether the control would appear together with the grid.
    EXPECT_FALSE(control.isVisibleTo(&grid));
    grid.UnHideRows(2, 3);
    EXPECT_TRUE(control.isVisibleTo(&grid));
    const TRect cell = grid.CellRect(1, 2);
    // The control fills the cell except for one pixel at the bottom.
    EXPECT_EQ(control.geometry(), QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top - 1));
    // The control is destroyed before the grid, so the properties must let go of the pointer
    // first.
    grid.CellProperties(1, 2)->SetControl(nullptr);
}

TEST(ExGridHidden, VisibleFixedRightColumnsLeaveOutHiddenOnes)
{
    TExStringGrid grid;
    fill(grid, 6, 3);
    grid.SetFixedRightCols(2);
    EXPECT_EQ(grid.VisibleFixedRightCols(), 2);
    grid.HideColumn(5);
    EXPECT_EQ(grid.VisibleFixedRightCols(), 1);
    EXPECT_EQ(grid.LeadingFixedCols(), 1);
}

namespace {

// Rows a..f in column 0.
void letters(TExStringGrid& grid)
{
    grid.SetColCount(2);
    grid.SetRowCount(6);
    for (int r = 0; r < 6; ++r)
        grid.SetCells(0, r, QString(QChar('a' + r)));
}

} // namespace

TEST(ExGridHidden, StackedFilterLevelsKeepRealIndexesInTheirRecords)
{
    TExStringGrid grid;
    letters(grid);
    grid.HideRowList(intList({2}));
    // The same display row names another record now: the first call hid c, real row 2, and moved
    // d, real row 3, up to display row 2.
    grid.HideRowList(intList({2}));
    EXPECT_EQ(shownTexts(grid), (QStringList{"a", "b", "e", "f"}));
    EXPECT_EQ(grid.RealRowIndex(2), 4);
    EXPECT_EQ(grid.DisplRowIndex(4), 2);
    EXPECT_TRUE(grid.IsHiddenRow(3));
    EXPECT_FALSE(grid.IsHiddenRow(4));
    EXPECT_EQ(grid.AllCells(0, 3), "d");
    EXPECT_EQ(grid.AllCells(0, 2), "c");
    EXPECT_EQ(grid.HiddenRowItem(1)->Idx(), 3) << "the real index, not the display index 2";

    grid.UnHideRowList();
    grid.SetFilterLevel(grid.FilterLevel() - 1);
    EXPECT_EQ(shownTexts(grid), (QStringList{"a", "b", "d", "e", "f"}));
    grid.UnHideRowList();
    grid.SetFilterLevel(grid.FilterLevel() - 1);
    EXPECT_EQ(shownTexts(grid), (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(grid.NumHiddenRows(), 0);
}

// The level's rows come back at their places; the row hidden by hand is no
// row of the level and stays hidden until it is shown by hand.
TEST(ExGridHidden, AFilterLevelOverAHiddenRowPutsEveryRowBackAtItsPlace)
{
    TExStringGrid grid;
    letters(grid);
    grid.HideRow(1);
    // With b hidden, display row 2 is d, real row 3.
    grid.HideRowList(intList({2}));
    EXPECT_EQ(shownTexts(grid), (QStringList{"a", "c", "e", "f"}));
    EXPECT_TRUE(grid.IsHiddenRow(3));
    EXPECT_EQ(grid.AllCells(0, 3), "d");
    grid.UnHideRowList();
    EXPECT_EQ(shownTexts(grid), (QStringList{"a", "c", "d", "e", "f"}));
    EXPECT_TRUE(grid.IsHiddenRow(1));
    EXPECT_EQ(grid.AllCells(0, 1), "b");
    grid.UnHideRow(1);
    EXPECT_EQ(shownTexts(grid), (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(grid.NumHiddenRows(), 0) << "no record is left without its row";
}

TEST(ExGridHidden, TheCachedQuestionAnswersFromOneListOfTheHiddenRows)
{
    TExStringGrid grid;
    fill(grid, 2, 8);
    grid.HideRow(2);
    grid.HideRow(5);
    // The first question fills the list and later ones read it. Whoever keeps it must drop it
    // after rows are hidden or shown, as the last two checks show: the list still holds row 5
    // while the grid does not.
    std::unique_ptr<TIntList> hidden;
    // Rows -1 and 9 lie outside the eight rows and count as not hidden.
    const std::pair<int, bool> cases[] = {{2, true}, {3, false}, {5, true}, {-1, false}, {9, false}};
    for (auto [row, expected] : cases)
        EXPECT_EQ(grid.IsHiddenRow(row, hidden), expected) << row;
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->Count(), 2);
    grid.UnHideRow(5);
    EXPECT_TRUE(grid.IsHiddenRow(5, hidden)) << "the cache stays as it was made";
    EXPECT_FALSE(grid.IsHiddenRow(5));
}

// A level hides its rows in one walk: each listed row becomes a record with
// its real index, every real column's text and object and its height, the
// other rows close up in order, the store rows left over are emptied, and
// taking the level off (directly or by switching the filter off) brings
// every cell back, objects included.
TEST(ExGridHidden, AHiddenListKeepsEveryCellInItsRecordAndBringsItBack)
{
    struct Case {
        const char* name;
        std::vector<int> listed; // display rows, ascending
        bool hiddenColumn = false;
        bool rowHiddenBefore = false; // real row 1 hidden before the level
        bool throughFilter = false;   // FilterActive with OnCustomFilter rejecting the listed rows
    };
    const Case cases[] = {
        {"nothing", {}},
        {"the first row", {0}},
        {"the last row", {8}},
        {"a block", {2, 3, 4}},
        {"every other row, a column hidden", {0, 2, 4, 6}, true},
        {"every row but the last", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"over a hidden row", {1, 3, 6}, false, true},
        {"through the filter", {2, 5, 6}, true, false, true},
    };
    constexpr int Cols = 4;
    constexpr int Rows = 9;
    for (const Case& c : cases) {
        TExStringGrid grid;
        fill(grid, Cols, Rows);
        // Without a fixed title row, row 0 can be listed like the others.
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        std::vector<TObject*> objects;
        for (int r = 0; r < Rows; ++r) {
            // Gives one cell per row an object, in column r % 4, so row 5 has it in column 1. The
            // pointers are kept to prove that the very same objects travel into the records and
            // back, not copies.
            grid.CellProperties(r % Cols, r)->SetBrushColor(clRed);
            objects.push_back(grid.GridObjects(r % Cols, r));
        }
        if (c.hiddenColumn)
            grid.HideColumn(2);
        if (c.rowHiddenBefore)
            grid.HideRow(1);
        // The map from display to real rows has to be taken before the level goes on, which
        // changes it. With real row 1 hidden, the listed rows 1, 3 and 6 are real 2, 4 and 7.
        std::vector<int> shownReals;
        for (int r = 0; r < grid.RowCount(); ++r)
            shownReals.push_back(grid.RealRowIndex(r));
        const int records = grid.NumHiddenRows();
        const int level = grid.FilterLevel();
        if (c.throughFilter) {
            grid.OnCustomFilter = [&c](TObject*, int ARow, bool& AcceptRow) {
                // The filter is asked by display row; no row is hidden by hand in the filter case,
                // so that equals the real row.
                AcceptRow = std::find(c.listed.begin(), c.listed.end(), ARow) == c.listed.end();
            };
            grid.SetFilterActive(true);
        } else {
            TIntList list(-1, -1);
            for (int r : c.listed)
                list.Add(r);
            grid.HideRowList(list);
        }

        const int listed = static_cast<int>(c.listed.size());
        EXPECT_EQ(grid.FilterLevel(), level + 1) << c.name;
        ASSERT_EQ(grid.NumHiddenRows(), records + listed) << c.name;
        for (int i = 0; i < listed; ++i) {
            const int real = shownReals[static_cast<size_t>(c.listed[static_cast<size_t>(i)])];
            // Skips the record of the row hidden beforehand, if there is one; the level's records
            // follow it in list order.
            const TGridItem* item = grid.HiddenRowItem(records + i);
            EXPECT_EQ(item->Idx(), real) << c.name;
            EXPECT_EQ(item->Level(), level + 1) << c.name << ": levels count from 1";
            EXPECT_EQ(item->Height(), 20 + real) << c.name;
            // The record has a text for hidden columns as well, at their real places.
            ASSERT_EQ(item->Items()->Count(), Cols) << c.name;
            for (int col = 0; col < Cols; ++col) {
                EXPECT_EQ(item->Items()->Strings(col), cellText(col, real)) << c.name << " column " << col;
                EXPECT_EQ(item->Items()->Objects(col), col == real % Cols ? objects[size_t(real)] : nullptr) << c.name;
            }
        }
        std::vector<int> expected;
        for (int r = 0; r < static_cast<int>(shownReals.size()); ++r)
            if (std::find(c.listed.begin(), c.listed.end(), r) == c.listed.end())
                expected.push_back(shownReals[static_cast<size_t>(r)]);
        ASSERT_EQ(grid.RowCount(), static_cast<int>(expected.size())) << c.name;
        for (int r = 0; r < grid.RowCount(); ++r) {
            const int real = expected[static_cast<size_t>(r)];
            EXPECT_EQ(grid.RowHeights(r), 20 + real) << c.name;
            for (int col = 0; col < Cols; ++col) {
                EXPECT_EQ(grid.GridCells(col, r), cellText(col, real)) << c.name;
                EXPECT_EQ(grid.GridObjects(col, r), col == real % Cols ? objects[size_t(real)] : nullptr) << c.name;
            }
        }
        // The store still has the rows that the shown ones moved out of. A pointer left there
        // would name an object that now belongs to another row or to a record.
        for (int r = grid.RowCount(); r < static_cast<int>(shownReals.size()); ++r)
            for (int col = 0; col < Cols; ++col) {
                EXPECT_EQ(grid.GridCells(col, r), "") << c.name << " left over row " << r;
                EXPECT_EQ(grid.GridObjects(col, r), nullptr) << c.name << " left over row " << r;
            }

        if (c.throughFilter)
            grid.SetFilterActive(false);
        else
            grid.UnHideRowList();
        // Taking the level off leaves this row hidden, so it has to be shown separately before the
        // full count can match.
        if (c.rowHiddenBefore)
            grid.UnHideRow(1);
        if (c.hiddenColumn)
            grid.UnHideColumn(2);
        ASSERT_EQ(grid.RowCount(), Rows) << c.name;
        EXPECT_EQ(grid.NumHiddenRows(), 0) << c.name;
        for (int r = 0; r < Rows; ++r) {
            EXPECT_EQ(grid.RowHeights(r), 20 + r) << c.name;
            EXPECT_EQ(grid.GridObjects(r % Cols, r), objects[size_t(r)]) << c.name;
            EXPECT_EQ(grid.CellProperties(r % Cols, r)->BrushColor(), clRed) << c.name;
            for (int col = 0; col < Cols; ++col)
                EXPECT_EQ(grid.Cells(col, r), cellText(col, r)) << c.name;
        }
    }
}
