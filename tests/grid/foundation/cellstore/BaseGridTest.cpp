/*
 * Checks the cell store beneath the grid: each slot holds a text and, on demand, a properties
 * record, and the cases pin down who creates, reports and frees that record. Most of them drive a
 * RecordingGrid of eight by eight cells, then compare the texts, the slot objects and the log of
 * hook calls. Graphics that count themselves show whether freeing a record, or the whole grid,
 * also frees what the record holds. The closing cases compare cell rectangles, plain, merged and
 * scrolled, with the platform's own.
 */
#include "tests/grid/foundation/cellstore/BaseGridTestGrid.h"

#include "grid/foundation/util/ExUtilText.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

namespace {

// Counts how many of its kind are alive, to show who frees cell graphics.
class CountedGraphic : public TObject {
public:
    // Shared by the whole test program, so a test that reads it must start from zero; the fixture
    // resets it, and a test without the fixture has to do so itself.
    static inline int alive = 0;
    CountedGraphic() { ++alive; }
    ~CountedGraphic() override { --alive; }
};

// The test library builds a new fixture for each test, so the grid starts with empty cells and an
// empty call log every time.
class CellStore : public ::testing::Test {
protected:
    void SetUp() override { CountedGraphic::alive = 0; }
    RecordingGrid grid;
};

TEST_F(CellStore, PlainCellsStoreTextWithoutHooksOrProperties)
{
    grid.SetCells(2, 3, QStringLiteral("abc"));
    EXPECT_EQ(grid.Cells(2, 3), QStringLiteral("abc"));
    EXPECT_EQ(grid.GridCells(2, 3), QStringLiteral("abc"));
    EXPECT_FALSE(grid.HasCellProperties(2, 3));
    EXPECT_EQ(grid.GridObjects(2, 3), nullptr);
    // One entry for two reads: Cells asks the display hook, while GridCells takes the stored text
    // directly and SetCells logs nothing for a cell without properties.
    EXPECT_EQ(grid.calls, std::vector<QString>{QStringLiteral("display 2,3")});
    EXPECT_FALSE(grid.HasCellProps());
}

TEST_F(CellStore, ReservingRowsKeepsEveryTextAndObject)
{
    grid.SetGridCells(2, 3, QStringLiteral("kept"));
    // An empty QString is not a null one; reserving more rows must keep that difference, which is
    // checked below.
    grid.SetGridCells(2, 9, QString(""));
    TCellProperties* props = grid.CellProperties(4, 9);
    grid.ReserveGridRows(2, 10);
    grid.ReserveGridRows(3, 5000);
    // Column 4 already reaches row 9, so ten rows add nothing. The next two calls, a negative
    // column and zero rows, must leave the stored cells as they are.
    grid.ReserveGridRows(4, 10);
    grid.ReserveGridRows(-1, 10);
    grid.ReserveGridRows(5, 0);
    EXPECT_EQ(grid.GridCells(2, 3), "kept");
    EXPECT_FALSE(grid.GridCells(2, 9).isNull()) << "an empty text stays empty, not null";
    // Reserving 5000 rows makes 4999 the last one; a cell never written there reads as null.
    EXPECT_TRUE(grid.GridCells(3, 4999).isNull());
    EXPECT_EQ(grid.GridObjects(4, 9), props);
    EXPECT_TRUE(grid.calls.empty() || grid.calls.back().startsWith(QStringLiteral("defaults")));
    grid.SetGridCells(3, 4999, QStringLiteral("far"));
    EXPECT_EQ(grid.GridCells(3, 4999), "far");
    EXPECT_EQ(grid.ColCount(), 8) << "the counts do not change";
    EXPECT_EQ(grid.RowCount(), 8);
}

TEST_F(CellStore, PropertiesAreCreatedOnFirstUseWithTheGridDefaults)
{
    // Must come before the record is created, because the record takes its word wrap from the grid
    // at that moment.
    grid.SetWordWrap(false);
    TCellProperties* props = grid.CellProperties(1, 2);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(grid.CellProperties(1, 2), props);
    EXPECT_EQ(grid.GridObjects(1, 2), props);
    // Three lookups but one entry: the defaults hook runs when the record is created, not when it
    // is found again.
    EXPECT_EQ(grid.calls, std::vector<QString>{QStringLiteral("defaults 1,2")});
    EXPECT_TRUE(grid.HasCellProps());

    EXPECT_TRUE(props->IsBaseCell());
    EXPECT_EQ(props->CellSpanX(), -1);
    EXPECT_EQ(props->CellSpanY(), -1);
    EXPECT_EQ(props->OwnerCol(), 1);
    EXPECT_EQ(props->OwnerRow(), 2);
    EXPECT_EQ(props->BrushColor(), grid.Color());
    EXPECT_EQ(props->BrushColorTo(), clNone);
    EXPECT_EQ(props->FontName(), grid.Font().Name());
    EXPECT_EQ(props->Alignment(), taLeftJustify);
    EXPECT_EQ(props->VAlignment(), vtaTop);
    EXPECT_FALSE(props->WordWrap());
    EXPECT_FALSE(props->ReadOnly());
    EXPECT_EQ(props->NodeLevel(), 0);
    EXPECT_EQ(props->Editor(), edNormal);
    EXPECT_EQ(props->CalcType(), acNONE);
}

TEST(CellProperties, FreshRecordAndBaseCellRule)
{
    // Built directly, without a grid to supply defaults, so its colours stay clNone.
    TCellProperties props(nullptr, 4, 5);
    EXPECT_EQ(props.BrushColor(), clNone);
    EXPECT_EQ(props.FontColor(), clNone);
    EXPECT_EQ(props.BaseCell(5, 7), (TPoint{5, 7}));
    props.SetIsBaseCell(false);
    EXPECT_EQ(props.BaseCell(5, 7), (TPoint{5, 7}));  // spans -1: the cell itself
    props.SetCellSpanX(2);
    props.SetCellSpanY(1);
    // For a cell that is not a base cell the spans are the distance back to its base: 5 - 2 = 3
    // and 7 - 1 = 6.
    EXPECT_EQ(props.BaseCell(5, 7), (TPoint{3, 6}));
}

TEST(CellProperties, AssignCopiesPlainFieldsAndGradientButNeverTheGraphic)
{
    TCellProperties source(nullptr, 1, 1);
    TCellProperties target(nullptr, 2, 2);
    source.SetBrushColor(clRed);
    source.SetBrushColorTo(clBlue);
    source.SetGradientDirection(GradientHorizontal);
    source.SetAlignment(taCenter);
    source.SetReadOnly(true);
    // A graphic is freed along with the record that holds it, so copying the pointer in Assign
    // would give it two owners.
    source.SetGraphicObject(new CountedGraphic);
    source.SetCalcType(acSUM);
    target.Assign(source);
    EXPECT_EQ(target.BrushColor(), clRed);
    EXPECT_EQ(target.BrushColorTo(), clBlue);
    EXPECT_EQ(target.GradientDirection(), GradientHorizontal);
    EXPECT_EQ(target.Alignment(), taCenter);
    EXPECT_TRUE(target.ReadOnly());
    // The owner position is copied too: the target was built for column 2 and now reports 1.
    EXPECT_EQ(target.OwnerCol(), 1);
    EXPECT_EQ(target.GraphicObject(), nullptr);
    // The source holds acSUM, yet the target keeps its initial value: the calculation type is left
    // out of the copy as well.
    EXPECT_EQ(target.CalcType(), acNONE);
}

TEST_F(CellStore, NegativeCoordinatesAreRejectedByPropertyCalls)
{
    // Calls that create or store a record throw on a negative index, while the two queries below
    // answer false and an empty text.
    EXPECT_THROW(grid.CellProperties(-1, 0), EInvalidGridOperation);
    EXPECT_THROW(grid.SetCellProperties(0, -1, nullptr), EInvalidGridOperation);
    EXPECT_FALSE(grid.HasCellProperties(-1, -1));
    EXPECT_EQ(grid.Cells(-1, 2), QString());
}

TEST_F(CellStore, WritingACellWithPropertiesReportsTheChange)
{
    // Creating the record logs a defaults entry, so the log is cleared to leave just what the
    // write reports.
    grid.CellProperties(3, 3);
    grid.calls.clear();
    grid.SetCells(3, 3, QStringLiteral("x"));
    EXPECT_EQ(grid.calls, std::vector<QString>{QStringLiteral("changed 3,3")});
}

TEST_F(CellStore, LastRowWriteRefreshesTheFooterOnlyWhileItIsHidden)
{
    // Row 7 is the last of eight. With the last row hidden, a write to row 6 still counts nothing
    // and a write to row 7 counts once.
    grid.SetCells(0, 7, QStringLiteral("a"));
    EXPECT_EQ(grid.footerChanges, 0);
    grid.SetHideLastRow(true);
    grid.SetCells(0, 6, QStringLiteral("a"));
    EXPECT_EQ(grid.footerChanges, 0);
    grid.SetCells(0, 7, QStringLiteral("b"));
    EXPECT_EQ(grid.footerChanges, 1);
}

TEST_F(CellStore, DisplayEventsApplyToNormalRowsOnly)
{
    grid.OnGetDisplText = [](TObject*, int, int, QString& value) { value += QStringLiteral("!"); };
    grid.SetCells(1, 1, QStringLiteral("a"));
    grid.SetCells(1, 7, QStringLiteral("f"));
    // Rows 0 to 6 are now normal and row 7 is not, so its text comes back as stored, without the
    // handler's mark.
    grid.SetNormalRowCount(7);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("a!"));
    EXPECT_EQ(grid.Cells(1, 7), QStringLiteral("f"));
    // The handler changes the text handed out, not the one in the slot.
    EXPECT_EQ(grid.GridCells(1, 1), QStringLiteral("a"));
}

TEST_F(CellStore, WideTextEventReturnsTheEncodedFormOfNormalRows)
{
    grid.OnGetDisplWideText = [](TObject*, int, int, QString& value) { value = value.toUpper(); };
    grid.SetCells(0, 0, EncodeWideCellText(QStringLiteral("ab")));
    grid.SetCells(0, 7, QStringLiteral("raw"));
    grid.SetNormalRowCount(7);
    // The handler's upper-case result is expected in encoded form, just as the text was stored.
    EXPECT_EQ(grid.Cells(0, 0), EncodeWideCellText(QStringLiteral("AB")));
    EXPECT_EQ(grid.Cells(0, 7), QStringLiteral("raw"));
}

TEST_F(CellStore, ObjectsLiveInThePropertiesAndLeaveAnEmptyCellEmpty)
{
    // Lives on the stack and dies before the fixture's grid, so the grid may refer to it but must
    // not delete it.
    CountedGraphic user;
    // Asking for an object must not create a record, as the next check shows.
    EXPECT_EQ(grid.Objects(2, 2), nullptr);
    EXPECT_FALSE(grid.HasCellProperties(2, 2));
    grid.SetObjects(2, 2, &user);
    EXPECT_EQ(grid.Objects(2, 2), &user);
    EXPECT_EQ(grid.Cells(2, 2), QString());
    EXPECT_EQ(grid.GridObjects(2, 2), grid.CellProperties(2, 2));
    // The user object is not the grid's: freeing the properties leaves it.
    grid.FreeCellProperties(2, 2);
    EXPECT_EQ(CountedGraphic::alive, 1);
    EXPECT_EQ(grid.Objects(2, 2), nullptr);
}

TEST_F(CellStore, ResetClearsTheSlotWithoutFreeingAndEmptiesTheBaseText)
{
    TCellProperties* kept = grid.CellProperties(1, 1);
    // Merges two columns by one row from (1, 1), so (2, 1) becomes a covered cell with (1, 1) as
    // its base.
    grid.MergeCells(1, 1, 2, 1);
    grid.SetCells(1, 1, QStringLiteral("base"));
    // The caller of a reset keeps the record it takes out of the slot.
    std::unique_ptr<TObject> detached(grid.GridObjects(2, 1));
    // Resetting the covered cell empties the text of its base, while the base keeps its own
    // record.
    grid.ResetCell(2, 1);
    EXPECT_EQ(grid.GridCells(1, 1), QString());
    EXPECT_FALSE(grid.HasCellProperties(2, 1));
    EXPECT_EQ(grid.GridObjects(1, 1), kept);
}

TEST_F(CellStore, FreeingAllPropertiesReachesSlotsBeyondTheCountsAndFreesGraphics)
{
    grid.SetGraphicObjects(6, 6, new CountedGraphic);
    grid.SetGraphicObjects(1, 1, new CountedGraphic);
    EXPECT_EQ(CountedGraphic::alive, 2);
    grid.SetColCount(3);
    grid.SetRowCount(3);  // (6, 6) now lies beyond the counts, as a hidden cell does
    // The counts now cover indexes 0 to 2 only. A loop over them would miss (6, 6) and leave one
    // graphic alive.
    grid.FreeAllCellProperties();
    EXPECT_EQ(CountedGraphic::alive, 0);
    EXPECT_EQ(grid.GridObjects(6, 6), nullptr);
    EXPECT_EQ(grid.GridObjects(1, 1), nullptr);
}

// A sort exchanges rows in the platform's store without passing the
// property calls: the properties it carries past the rows a later shrink
// keeps (a whole load of fewer rows) are still the grid's to free.
TEST_F(CellStore, FreeingAllPropertiesReachesRowsAnExchangeMovedPastTheCounts)
{
    grid.SetGraphicObjects(1, 1, new CountedGraphic);
    // Carries the record from (1, 1) to (1, 7). Remembering the rows in which records were created
    // would not find it there.
    grid.ExchangeRowCells(1, 7, 0, 7);
    grid.SetRowCount(3);
    grid.FreeAllCellProperties();
    EXPECT_EQ(CountedGraphic::alive, 0);
    EXPECT_EQ(grid.GridObjects(1, 7), nullptr);
}

TEST(CellStoreLifetime, DestroyingTheGridFreesEveryPropertiesAndGraphic)
{
    CountedGraphic::alive = 0;
    {
        // The inner scope ends the grid's life before the count is read. The graphic at (7, 7)
        // lies outside the two rows left, so the destructor has to look past the counts too.
        RecordingGrid grid;
        grid.SetGraphicObjects(7, 7, new CountedGraphic);
        grid.SetRowCount(2);
        grid.SetCellProperties(0, 0, new TCellProperties(&grid, 0, 0));
        grid.SetCellProperties(0, 0, new TCellProperties(&grid, 0, 0));  // frees the first
    }
    EXPECT_EQ(CountedGraphic::alive, 0);
}

TEST_F(CellStore, GraphicObjectsGoThroughTheProperties)
{
    auto* graphic = new CountedGraphic;
    grid.SetGraphicObjects(0, 1, graphic);
    EXPECT_EQ(grid.GraphicObjects(0, 1), graphic);
    // Gets the graphic from the record alone, with no cell position.
    EXPECT_EQ(TBaseGrid::GraphicObjectOf(grid.CellProperties(0, 1)), graphic);
    EXPECT_EQ(grid.Cells(0, 1), QString());
}

TEST_F(CellStore, SettingsKeepThePlatformsOwnDrawingOff)
{
    EXPECT_EQ(grid.GridLineWidth(), 1);
    // The qualified calls read the platform's own settings, which must stay at 0 and off whatever
    // values the grid itself is given below.
    EXPECT_EQ(grid.TCustomGrid::GridLineWidth(), 0);
    EXPECT_FALSE(grid.TCustomGrid::DefaultDrawing());
    grid.SetGridLineWidth(3);
    grid.SetDefaultDrawing(true);
    EXPECT_EQ(grid.GridLineWidth(), 3);
    EXPECT_EQ(grid.TCustomGrid::GridLineWidth(), 0);
    EXPECT_TRUE(grid.DefaultDrawing());
    EXPECT_FALSE(grid.TCustomGrid::DefaultDrawing());
    EXPECT_EQ(grid.GridLineColor(), clSilver);
    EXPECT_EQ(grid.GridFixedLineColor(), clGray);
    EXPECT_EQ(grid.ActiveRowColor(), clInfoBk);
    EXPECT_EQ(grid.HoverRowCells(), DefaultHoverRowCells);
}

TEST_F(CellStore, NeutralHookAnswers)
{
    // A bare TBaseGrid gives the base answers: column 3 is displayed as column 3, and the total
    // equals the four columns set.
    TBaseGrid plain;
    plain.SetColCount(4);
    EXPECT_FALSE(plain.IsFixed(0, 0));
    EXPECT_EQ(plain.RowNodeIndent(1), 0);
    EXPECT_FALSE(plain.HasNodeRows());
    EXPECT_FALSE(plain.HasCellBorderEvent());
    EXPECT_FALSE(plain.QueryUseStyles());
    EXPECT_EQ(plain.DisplColIndex(3), 3);
    EXPECT_EQ(plain.TotalColCount(), 4);
}

TEST_F(CellStore, ComputedRectanglesFollowWidthsHeightsAndScrolling)
{
    grid.SetDefaultColWidth(50);
    grid.SetDefaultRowHeight(20);
    grid.SetColWidths(1, 30);
    // Columns 0 and 1 take 50 + 30 = 80, so column 2 runs from 80 to 130; row 1 runs from 20 to
    // 40. The line width of 1 adds nothing.
    EXPECT_EQ(grid.ComputeCellRect(2, 1), (TRect{80, 20, 130, 40}));
    EXPECT_EQ(grid.CellRect(2, 1), grid.ComputeCellRect(2, 1));
    grid.MergeCells(1, 1, 2, 2);
    // Any cell of the merge gives the rectangle of the whole: columns 1 and 2 are 30 + 50 = 80
    // wide from 50, and two rows are 40 high from 20.
    EXPECT_EQ(grid.CellRect(2, 2), (TRect{50, 20, 130, 60}));
    EXPECT_EQ(grid.CellSize(1, 1), (TPoint{80, 40}));
}

// A scrolled grid measures each cell from the first row and column in view:
// a cell in view lies where the grid draws it, and every cell, scrolled out
// of view or not, meets its neighbours without gap or overlap.
TEST_F(CellStore, ComputedRectanglesOfAScrolledGridLineUp)
{
    grid.resize(300, 200);
    grid.SetGridLineWidth(0);
    grid.SetColCount(14);
    grid.SetRowCount(40);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    // Uneven sizes make a measurement that is off by one row or column show up as a wrong
    // coordinate. The columns add up to 446 and the rows to 915, more than the 300 by 200 window,
    // so the grid can scroll.
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.SetColWidths(c, 30 + c % 5);
    for (int r = 0; r < grid.RowCount(); ++r)
        grid.SetRowHeights(r, 20 + r % 7);
    const struct {
        int top;
        int left;
    } views[] = {{1, 1}, {15, 4}, {grid.RowCount() - 3, grid.ColCount() - 2}};
    for (const auto& view : views) {
        grid.SetTopRow(view.top);
        grid.SetLeftCol(view.left);
        // Uses the position the grid reports, not the one asked for, as the checks below do.
        const std::string name = "top " + std::to_string(grid.TopRow()) + ", left " + std::to_string(grid.LeftCol());
        // The first scrolling cell, one further in, one in the fixed column and one in the fixed
        // row. The last view starts at row 37 and column 12, so the offsets reach 39 and 13 at
        // most, both still valid.
        for (const auto& [c, r] : {std::pair{grid.LeftCol(), grid.TopRow()}, std::pair{grid.LeftCol() + 1, grid.TopRow() + 2},
                                   std::pair{0, grid.TopRow() + 1}, std::pair{grid.LeftCol() + 1, 0}})
            EXPECT_EQ(grid.ComputeCellRect(c, r), grid.TCustomGrid::CellRect(c, r)) << name << ", cell " << c << "," << r;
        // Starts at 1 because the fixed row 0 borders on the top row in view, not on row 1, once
        // the grid is scrolled.
        for (int r = 1; r + 1 < grid.RowCount(); ++r)
            EXPECT_EQ(grid.ComputeCellRect(2, r).Bottom, grid.ComputeCellRect(2, r + 1).Top) << name << ", row " << r;
        for (int c = 1; c + 1 < grid.ColCount(); ++c)
            EXPECT_EQ(grid.ComputeCellRect(c, 3).Right, grid.ComputeCellRect(c + 1, 3).Left) << name << ", column " << c;
        // The seams left out of the loops: the fixed row meets the top row, and the fixed column
        // meets the left column in view.
        EXPECT_EQ(grid.ComputeCellRect(2, 0).Bottom, grid.ComputeCellRect(2, grid.TopRow()).Top) << name;
        EXPECT_EQ(grid.ComputeCellRect(0, 3).Right, grid.ComputeCellRect(grid.LeftCol(), 3).Left) << name;
    }
}

}  // namespace
