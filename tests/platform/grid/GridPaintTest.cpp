/*
 * Checks what the grid paints: which cells reach OnDrawCell, with which rectangle and state, which
 * colours end up on screen, and which part of the viewport a change repaints. Three ways of
 * looking are used. Paint records the OnDrawCell calls of one full repaint in drawn, which State
 * then reads; Pixel looks at a picture of the viewport; RepaintedBy gathers the regions of the
 * paint events a change causes. State shows the last recorded paint, so Paint must be called again
 * after a change, while Pixel renders anew on each call.
 */
#include "tests/platform/grid/GridFixture.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QRegion>

#include <functional>
#include <map>

namespace {

struct Drawn {
    TRect rect;
    TGridDrawState state;
};

class GridPaintTest : public GridFixture {
protected:
    std::unique_ptr<TStringGrid> grid = MakeGrid(10, 20, 230, 105);
    // Keyed by column, then row.
    std::map<std::pair<int, int>, Drawn> drawn;
    bool recording = false;

    void SetUp() override
    {
        // Paints outside Paint() also come through here and are skipped. emplace does not replace
        // an entry, so a cell drawn a second time in one pass fails the test.
        grid->OnDrawCell = [this](TObject*, int c, int r, const TRect& rect, TGridDrawState state) {
            if (recording) {
                EXPECT_TRUE(drawn.emplace(std::make_pair(c, r), Drawn{rect, state}).second) << "drawn twice";
            }
        };
    }
    void Paint()
    {
        QApplication::processEvents();  // pending partial updates paint first
        drawn.clear();
        recording = true;
        // repaint() paints before it returns, unlike update(), so the flag needs to be set just
        // around this call.
        grid->viewport()->repaint();
        recording = false;
    }
    // The region the viewport paints for what run asks to repaint.
    QRegion RepaintedBy(const std::function<void()>& run)
    {
        // Clears out updates already waiting, which would otherwise be counted as caused by run.
        QApplication::processEvents();
        struct Regions : QObject {
            QRegion painted;
            bool eventFilter(QObject*, QEvent* e) override
            {
                // Adds up the regions, as the repainting may be split over several paint events.
                if (e->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent*>(e)->region();
                // Lets the event go on to the viewport, which still has to paint.
                return false;
            }
        } regions;
        grid->viewport()->installEventFilter(&regions);
        run();
        // Update requests are only queued, so their paint events must be delivered before the
        // filter comes off.
        QApplication::processEvents();
        grid->viewport()->removeEventFilter(&regions);
        return regions.painted;
    }
    // at() throws for a cell that was not drawn, so a missing cell fails the test instead of
    // passing as one without states.
    TGridDrawState State(int c, int r) const { return drawn.at({c, r}).state; }
    QColor Pixel(int x, int y) const { return grid->viewport()->grab().toImage().pixelColor(x, y); }
};

TEST_F(GridPaintTest, EveryVisibleCellIsDrawnOnceWithItsRectangle)
{
    grid->SetTopRow(6);
    Paint();
    EXPECT_EQ(drawn.size(), 25u);  // columns 0 to 4 (4 partly) by rows 0 and 6 to 9
    EXPECT_EQ(drawn.at({0, 0}).rect, Rect(0, 0, 50, 20));
    // Row 6 is the first scrolled row and sits right under the fixed one, at 20 + 1 = 21.
    EXPECT_EQ(drawn.at({1, 6}).rect, Rect(51, 21, 101, 41));
    // The rectangle is the full cell, not cut at the viewport's edge of 230.
    EXPECT_EQ(drawn.at({4, 9}).rect, Rect(204, 84, 254, 104));
    EXPECT_EQ(drawn.count({1, 1}), 0u);
    EXPECT_EQ(drawn.count({5, 6}), 0u);
}

TEST_F(GridPaintTest, DrawStates)
{
    // gdFocused depends on the focus, so without it the checks below would mean nothing.
    ASSERT_TRUE(grid->hasFocus());
    grid->SetSelection(TGridRect{1, 1, 2, 2});  // the current cell is (2, 2)
    Paint();
    EXPECT_EQ(State(0, 0), TGridDrawState(gdFixed));
    EXPECT_EQ(State(0, 1), TGridDrawState(gdFixed));
    EXPECT_EQ(State(1, 1), TGridDrawState(gdSelected));
    // The current cell is in the selection but does not carry gdSelected unless
    // goDrawFocusSelected or goRowSelect is set.
    EXPECT_EQ(State(2, 2), TGridDrawState(gdFocused));
    EXPECT_EQ(State(3, 3), TGridDrawState());
    grid->SetOptions(grid->Options() | goDrawFocusSelected);
    Paint();
    EXPECT_EQ(State(2, 2), gdFocused | gdSelected);
    grid->SetOptions(grid->Options() | goRowSelect);
    Paint();
    // Column 4 lies outside the written selection; goRowSelect extends it over the row.
    EXPECT_EQ(State(4, 2), gdSelected | gdRowSelected);
    EXPECT_EQ(State(2, 2), gdFocused | gdSelected | gdRowSelected);
    EXPECT_EQ(State(4, 3), TGridDrawState());
    grid->clearFocus();
    Paint();
    EXPECT_EQ(State(2, 2), gdSelected | gdRowSelected);
}

TEST_F(GridPaintTest, HotAndPressedFixedCells)
{
    // No button is down: hovering is enough for gdHotTrack.
    QTest::mouseMove(grid->viewport(), CellCentre(*grid, 2, 0));
    Paint();
    EXPECT_EQ(State(2, 0), gdFixed | gdHotTrack);
    EXPECT_EQ(State(3, 0), TGridDrawState(gdFixed));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 2, 0));
    Paint();
    EXPECT_TRUE(State(2, 0).testFlag(gdPressed));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(*grid, 2, 0));
    Paint();
    EXPECT_FALSE(State(2, 0).testFlag(gdPressed));
}

TEST_F(GridPaintTest, BackgroundsAndGridLines)
{
    // Three columns and rows end at x 152 and y 62, which leaves bare background to the right and
    // below.
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetColor(clYellow);
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    const QColor yellow = ToQColor(clYellow);
    EXPECT_EQ(Pixel(200, 50), yellow);   // right of the last column
    EXPECT_EQ(Pixel(60, 90), yellow);    // below the last row
    EXPECT_EQ(Pixel(60, 30), ToQColor(clHighlight));  // selected, not current
    EXPECT_EQ(Pixel(10, 30), ToQColor(clBtnFace));    // fixed
    EXPECT_EQ(Pixel(50, 10), ToQColor(clBlack));      // fixed vertical line
    // x 101 is the line between columns 1 and 2; y 41 in the next check is the one between rows 1
    // and 2.
    EXPECT_EQ(Pixel(101, 48), ToQColor(clSilver));    // line between normal cells
    EXPECT_EQ(Pixel(110, 41), ToQColor(clSilver));
    grid->SetOptions(grid->Options() & ~TGridOptions(goVertLine | goFixedHorzLine));
    // Without the line its pixel stays free, so the cells keep their places.
    EXPECT_EQ(Pixel(101, 48), yellow);  // the gap shows the grid colour
    EXPECT_EQ(Pixel(10, 20), ToQColor(clBtnFace));
    grid->SetGridLineWidth(0);
    // Cells now follow each other every 50 and 20 pixels, so (50, 50) is the first column of
    // pixels of cell (1, 2), which is selected.
    EXPECT_EQ(Pixel(50, 50), ToQColor(clHighlight));  // cells now 50 wide, no gaps
    EXPECT_EQ(grid->CellRect(2, 2), Rect(100, 40, 150, 60));
}

TEST_F(GridPaintTest, TheStringGridDrawsItsTexts)
{
    grid->SetColor(clWhite);
    grid->SetCells(1, 1, "WWWW");
    const QImage image = grid->viewport()->grab().toImage();
    int dark = 0;
    // Covers the rectangle of cell (1, 1) and counts pixels darker than half lightness against the
    // white background.
    for (int x = 51; x < 101; ++x)
        for (int y = 21; y < 41; ++y)
            dark += image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 10);
    grid->SetDefaultDrawing(false);
    Paint();
    EXPECT_EQ(drawn.count({1, 1}), 1u);  // the owner still draws
}

// Rows 6 and 7 stand first in view under the fixed row; the view shows four
// rows, up to row 9.
TEST_F(GridPaintTest, AWrittenCellRepaintsItsPlaceInViewAlone)
{
    grid->SetTopRow(6);
    // Row 7 is second under the fixed row, at 21 + 21 = 42. The region is 51 by 21, as it takes in
    // the cell's right and bottom line.
    EXPECT_EQ(RepaintedBy([&] { grid->SetCells(1, 7, "x"); }), QRegion(51, 42, 51, 21));
    // Row 12 is below the view and row 3 is scrolled out above it, so neither write repaints
    // anything.
    EXPECT_TRUE(RepaintedBy([&] { grid->SetCells(1, 12, "x"); }).isEmpty());
    EXPECT_TRUE(RepaintedBy([&] { grid->SetCells(1, 3, "x"); }).isEmpty());
    EXPECT_EQ(RepaintedBy([&] { grid->SetCells(1, 0, "x"); }), QRegion(51, 0, 51, 21));
}

TEST_F(GridPaintTest, ARangeRepaintsTheCellsOfItInView)
{
    // Rows 6 to 9 are in view, at y 21, 42, 63 and 84. The first range has its corners swapped and
    // still counts as columns 1 to 2 and rows 2 to 7; of these rows 6 and 7 are in view, giving
    // 102 by 42 pixels from (51, 21).
    grid->SetTopRow(6);
    // from above the view into it
    EXPECT_EQ(RepaintedBy([&] { grid->InvalidateRect(TGridRect{2, 7, 1, 2}); }), QRegion(51, 21, 102, 42));
    // the fixed row and rows above the view
    EXPECT_EQ(RepaintedBy([&] { grid->InvalidateRect(TGridRect{1, 0, 1, 5}); }), QRegion(51, 0, 51, 21));
    // from in view past the last row
    EXPECT_EQ(RepaintedBy([&] { grid->InvalidateRow(8); }), QRegion(0, 63, 230, 21));
    // Of rows 9 to 19 just row 9 is in view, so the region is one cell high.
    EXPECT_EQ(RepaintedBy([&] { grid->InvalidateRect(TGridRect{0, 9, 0, 19}); }), QRegion(0, 84, 51, 21));
    EXPECT_TRUE(RepaintedBy([&] { grid->InvalidateRect(TGridRect{0, 10, 9, 19}); }).isEmpty());
}

}  // namespace
