// Mouse movement: hover marks, sizing, header drag selection, anchors, the
// drag of cells through the drag runner, the enhanced column move, and the
// hint and picture windows.

#include "tests/grid/engine/paint/ExGridRenderFixture.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/hints/ExGridHintWindow.h"
#include "grid/foundation/objects/ExObjArrowWindow.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/util/ExUtilText.h"

#include <QtGui/QPaintEvent>
#include <QtGui/QScreen>

namespace {

// A grid driven by the mouse messages its viewport would send.
class MouseMoveGrid : public OpenGrid {
public:
    using OpenGrid::OpenGrid;
    using OpenGrid::GridState;
    using OpenGrid::HoverRowIdx;
    using OpenGrid::MouseSelectMode;
    // The left button is part of the state, as it is in a real press; s adds keys such as Shift.
    void press(int x, int y, TShiftState s = {}) { WMLButtonDown(s | ssLeft, x, y); }
    // With held false this is plain hovering. Several tests hover first, because the grid picks
    // its mode from the pointer position before the press.
    void moveTo(int x, int y, bool held = true) { MouseMove(held ? TShiftState(ssLeft) : TShiftState(), x, y); }
    void release(int x, int y) { WMLButtonUp(TShiftState(), x, y); }
    void leave() { MouseLeave(); }
};

// Records the regions the viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    // Returns false, so the viewport still gets the event and paints as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Five columns of 80 pixels nearly fill the 420, while 30 rows of 20 pixels need 600 of the 300
// available, so the grid can scroll down but has its columns in view.
class ExGridMouseMove : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(420, 300);
        grid = new MouseMoveGrid(window.get());
        grid->setGeometry(0, 0, 420, 300);
        grid->SetColCount(5);
        grid->SetRowCount(30);
        grid->SetDefaultColWidth(80);
        grid->SetDefaultRowHeight(20);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The point lies in viewport coordinates, the same ones the mouse helpers of the grid take.
    QPoint centre(int c, int r) const
    {
        const TRect rect = grid->CellRect(c, r);
        return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }
    // The first round of events flushes repaints that are still pending, so they are not put down
    // to the action. The second delivers those the action asked for while the recorder is still
    // installed.
    QRegion paintedBy(const std::function<void()>& action)
    {
        QApplication::processEvents();
        PaintRecorder recorder;
        grid->viewport()->installEventFilter(&recorder);
        action();
        QApplication::processEvents();
        grid->viewport()->removeEventFilter(&recorder);
        return recorder.painted;
    }
    // Column 1 stands for the whole row, which is enough for asking whether a painted region
    // touches it.
    QRect rowRect(int r) const
    {
        const TRect rect = grid->CellRect(1, r);
        return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
    }
    // Gives null while there is no hint window or it is of another type, so a test must check the
    // result before using it.
    THTMLHintWindow* hintWindow() { return dynamic_cast<THTMLHintWindow*>(grid->ScrollHintWindow()); }

    std::unique_ptr<QWidget> window;
    // Belongs to the window as its Qt child and dies with it.
    MouseMoveGrid* grid = nullptr;
};

}  // namespace

TEST_F(ExGridMouseMove, ColumnSizingReportsTheNewWidthAndShowsItInTheHint)
{
    grid->SetOptions(grid->Options() | goColSizing);
    grid->SetHintShowSizing(true);
    QList<int> sizing;
    grid->OnColumnSizing = [&](TObject*, int ACol, int Size) {
        EXPECT_EQ(ACol, 1);
        sizing << Size;
    };
    // The right edge of column 1 in the header, where a press takes hold of the border instead of
    // the header cell.
    const int border = grid->CellRect(1, 0).Right;
    grid->moveTo(border, 5, false);
    grid->press(border, 5);
    ASSERT_EQ(grid->GridState(), gsColSizing);
    grid->moveTo(border + 13, 5);
    ASSERT_FALSE(sizing.isEmpty());
    // The width follows the pointer: 80 pixels plus the 13 it was moved gives 93.
    EXPECT_EQ(sizing.last(), 93);
    ASSERT_NE(hintWindow(), nullptr);
    EXPECT_TRUE(hintWindow()->isVisible());
    // The hint shows the same number as the event, in the hint's own markup.
    EXPECT_EQ(hintWindow()->Text(), QStringLiteral("cw=<b>93</b>"));
    grid->release(border + 13, 5);
    EXPECT_EQ(grid->ColWidths(1), 93);
    EXPECT_FALSE(hintWindow()->isVisible());
}

TEST_F(ExGridMouseMove, FixedColumnIsSizedFromItsBorderToTheRelease)
{
    grid->MouseActions()->SetSizeFixedCol(true);
    // Column 0 starts at the left edge, so its width of 40 puts the border at x 40, where the
    // pointer goes next.
    grid->SetColWidths(0, 40);
    QList<int> ended;
    grid->OnEndColumnSize = [&](TObject*, int ACol) { ended << ACol; };
    grid->moveTo(40, 50, false);
    grid->press(40, 50);
    // Two moves with the button held must leave the width at 40; it then jumps to the x of the
    // release, 60.
    grid->moveTo(52, 50);
    grid->moveTo(60, 50);
    EXPECT_EQ(grid->ColWidths(0), 40) << "sized only by the release";
    grid->release(60, 50);
    EXPECT_EQ(grid->ColWidths(0), 60);
    EXPECT_EQ(ended, QList<int>({0}));
    // away from the border a press selects as usual
    grid->moveTo(20, 50, false);
    // Column 1 now runs from about 60 to 140, so 120 is well away from both of its borders and
    // starts no sizing.
    grid->press(120, 50);
    grid->release(120, 50);
    EXPECT_EQ(grid->ColWidths(0), 60);
}

TEST_F(ExGridMouseMove, RowHeaderDragSelectsWholeRowsAndScrollsBelowTheGrid)
{
    grid->MouseActions()->SetRowSelect(true);
    const QPoint start = centre(0, 2);
    grid->moveTo(start.x(), start.y(), false);
    // Hovering over the row header is enough to choose row selection, before any button is down.
    EXPECT_EQ(grid->MouseSelectMode(), msRow);
    grid->press(start.x(), start.y());
    const QPoint to = centre(0, 5);
    grid->moveTo(to.x(), to.y());
    const TGridRect s = grid->Selection();
    // The drag stays in column 0, yet the selection spans the normal columns 1 to 4 and runs from
    // the pressed row 2 to row 5.
    EXPECT_EQ(s.Left, 1);
    EXPECT_EQ(s.Right, 4);
    EXPECT_EQ(s.Top, 2);
    EXPECT_EQ(s.Bottom, 5);

    const int top = grid->TopRow();
    // Ten pixels below the client area, where there is no row under the pointer to extend the
    // selection to.
    const int below = grid->ClientHeight() + 10;
    grid->moveTo(start.x(), below);
    EXPECT_EQ(grid->TopRow(), top + 1);
    // Each move below the grid scrolls by one row. The extra pixel makes this a new position, and
    // the top row goes from one to two past its start.
    grid->moveTo(start.x(), below + 1);
    EXPECT_EQ(grid->TopRow(), top + 2);
    // Scrolling moves the far end of the selection; the row where the press began stays its top.
    EXPECT_EQ(grid->Selection().Top, 2);
    grid->release(start.x(), below + 1);
}

TEST_F(ExGridMouseMove, HoverRowRepaintsTheRowsItLeavesAndEnters)
{
    grid->SetHoverRow(true);
    const QPoint row3 = centre(1, 3);
    const QPoint row4 = centre(1, 4);
    // This first hover is made outside paintedBy, so the painting of row 3 as it is entered does
    // not count.
    grid->moveTo(row3.x(), row3.y(), false);
    const QRegion change = paintedBy([&] { grid->moveTo(row4.x(), row4.y(), false); });
    EXPECT_TRUE(change.intersects(rowRect(3)));
    EXPECT_TRUE(change.intersects(rowRect(4)));
    // 30 pixels right and 2 down of the centre is still the same 80 by 20 cell, so the hover row
    // does not change and nothing may be painted.
    EXPECT_TRUE(paintedBy([&] { grid->moveTo(row4.x() + 30, row4.y() + 2, false); }).isEmpty());
    // Leaving the grid clears the mark on row 4, the last one hovered; row 3 was cleared on the
    // step before and is not painted again.
    const QRegion left = paintedBy([&] { grid->leave(); });
    EXPECT_TRUE(left.intersects(rowRect(4)));
    EXPECT_FALSE(left.intersects(rowRect(3)));
    EXPECT_EQ(grid->HoverRowIdx(), -1);
}

TEST_F(ExGridMouseMove, AnchorIsEnteredAndLeftOnce)
{
    // Widened so that the link and some of the plain words after it have room in the cell.
    grid->SetColWidths(1, 200);
    grid->SetCells(1, 1, QStringLiteral("<a href=\"go\">a link</a> and plain words"));
    int entered = 0, left = 0;
    grid->OnAnchorEnter = [&](TObject*, int ARow, int ACol, const QString& Anchor) {
        EXPECT_EQ(ARow, 1);
        EXPECT_EQ(ACol, 1);
        EXPECT_EQ(Anchor, QStringLiteral("go"));
        ++entered;
    };
    grid->OnAnchorExit = [&](TObject*, int, int, const QString&) { ++left; };
    const TRect cell = grid->CellRect(1, 1);
    const int y = centre(1, 1).y();
    // Visits each pixel column of the cell in turn. Many neighbouring points lie on the link, but
    // entering and leaving may each be reported just once.
    for (int x = cell.Left; x < cell.Right; ++x)
        grid->moveTo(x, y, false);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

namespace {

// Answers every drag with one effect and records what it was given.
struct RecordingRunner {
    // Read when the drag runs and not when the runner is made, so a test can set it after the
    // runner has been handed over.
    TDragEffect effect = deNone;
    int texts = 0;
    QString selected;
    // The callback keeps a pointer to this object, so the recorder has to stay alive for as long
    // as the grid may start a drag.
    TGridDragRunner runner()
    {
        TGridDragRunner r;
        r.RunTextDragDrop = [this](TExStringGrid*, const QString& Selected, const QString&) {
            ++texts;
            selected = Selected;
            return effect;
        };
        return r;
    }
};

}  // namespace

// Adds letter-and-number texts, a 2 by 2 selection and a drag runner that answers at once, so a
// drag is over by the time the move that started it returns.
class ExGridCellDrag : public ExGridMouseMove {
protected:
    void SetUp() override
    {
        ExGridMouseMove::SetUp();
        // The letter gives the column and the digit the row, so cell (1,2) holds a2 and cell (2,3)
        // holds b3. Rows from 6 on stay empty.
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 5; ++c)
                grid->SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c - 1)).arg(r));
        grid->DragDropSettings()->SetOleDropSource(true);
        grid->SetDragRunner(recorder.runner());
        // Columns 1 to 2 and rows 2 to 3, which holds the cell that drag presses.
        grid->SetSelection({1, 2, 2, 3});
    }
    // A press on the selection and a move of Distance pixels to the right.
    void drag(int distance)
    {
        const QPoint at = centre(1, 2);
        grid->press(at.x(), at.y());
        grid->moveTo(at.x() + distance, at.y());
    }
    RecordingRunner recorder;
};

TEST_F(ExGridCellDrag, StartsPastThreePixelsWithTheSelectedText)
{
    int stops = 0;
    grid->OnOleDragStop = [&](TObject*, int) { ++stops; };
    // Three pixels are still taken as a click that shook a little; the move to 4 pixels below
    // starts the drag.
    drag(3);
    EXPECT_EQ(recorder.texts, 0);
    const QPoint at = centre(1, 2);
    grid->moveTo(at.x() + 4, at.y());
    EXPECT_EQ(recorder.texts, 1);
    EXPECT_EQ(recorder.selected, grid->SelectedText());
    EXPECT_TRUE(recorder.selected.contains(QStringLiteral("a2")));
    // The drag has already run for this press, so moving further must not start a second one.
    grid->moveTo(at.x() + 9, at.y());
    EXPECT_EQ(recorder.texts, 1) << "one drag per press";
    EXPECT_EQ(stops, 0) << "a cancelled drag reports no stop";
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("a2"));
}

// With disjunct rows a move empties the selected rows whole, as the selection
// clearing does, and leaves the other rows alone.
TEST_F(ExGridCellDrag, MoveWithDisjunctRowsEmptiesTheSelectedRows)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetRowSelect(2, true);
    grid->SetRowSelect(4, true);
    recorder.effect = deMove;
    grid->SetDragRunner(recorder.runner());
    drag(8);
    ASSERT_EQ(recorder.texts, 1);
    int cleared = 0;
    for (int r = 1; r < 6; ++r) {
        // The row's own state after the drag is the measure: each cell must be empty exactly when
        // its row is selected, so columns 3 and 4 are emptied too.
        const bool selected = grid->RowSelect(r);
        // Adds 1 for a selected row and 0 for the others.
        cleared += selected;
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(grid->Cells(c, r).isEmpty(), selected) << c << "," << r;
    }
    // Without this the loop would also pass if no row were selected at all.
    EXPECT_GT(cleared, 0);
}

TEST_F(ExGridCellDrag, RefusedDragBecomesARangeSelection)
{
    // Refusing the drag does not end the press: the same movement goes on as an ordinary
    // selection, so the state becomes gsSelecting.
    grid->OnOleDrag = [](TObject*, int, int, const QString&, bool& Allow) { Allow = false; };
    drag(8);
    EXPECT_EQ(recorder.texts, 0);
    EXPECT_EQ(grid->GridState(), gsSelecting);
}

TEST_F(ExGridCellDrag, MoveEffectEmptiesTheCellsOrRemovesTheRows)
{
    QList<int> stops;
    grid->OnOleDragStop = [&](TObject*, int Effect) { stops << Effect; };
    recorder.effect = deMove;
    grid->SetDragRunner(recorder.runner());
    drag(8);
    // The stop event passes on the effect that the runner returned, once for the drag.
    EXPECT_EQ(stops, QList<int>({deMove}));
    EXPECT_EQ(grid->Cells(1, 2), QString());
    EXPECT_EQ(grid->Cells(2, 3), QString());
    // Cell (3,2) is in a dragged row but outside the selected columns, so it keeps its text, and
    // without row removal the grid keeps its 30 rows.
    EXPECT_EQ(grid->Cells(3, 2), QStringLiteral("c2"));
    EXPECT_EQ(grid->RowCount(), 30);
    // Ends the first press, so that the next one begins a drag of its own.
    grid->release(0, 0);

    // Now the source rows go away instead of being emptied. Row 4 is selected across columns 1 to
    // 4 and dragged.
    grid->DragDropSettings()->SetOleRemoveRows(true);
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetSelection({1, 4, 4, 4});
    const QPoint at = centre(1, 4);
    grid->press(at.x(), at.y());
    grid->moveTo(at.x() + 8, at.y());
    EXPECT_EQ(grid->RowCount(), 29);
    // One row fewer, and the old row 5 has moved up into the place of row 4.
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("a5"));
}

class ExGridColumnMove : public ExGridMouseMove {
protected:
    void SetUp() override
    {
        ExGridMouseMove::SetUp();
        grid->SetOptions(grid->Options() | goColMoving);
        // Names each header after its starting column, so the order after a move can be read from
        // row 0.
        for (int c = 0; c < 5; ++c)
            grid->SetCells(c, 0, QStringLiteral("h%1").arg(c));
    }
    // The arrows are placed in screen coordinates, while cell rectangles are relative to the
    // viewport.
    QPoint global(int x, int y) { return grid->viewport()->mapToGlobal(QPoint(x, y)); }
};

TEST_F(ExGridColumnMove, ArrowsMarkTheTargetAndTheReleaseMovesTheColumn)
{
    const QPoint from = centre(3, 0);
    const QPoint to = centre(1, 0);
    grid->press(from.x(), from.y());
    // The press alone starts the column move; a failure here would make the checks on arrows and
    // cursor pointless.
    ASSERT_EQ(grid->GridState(), gsColMoving);
    grid->moveTo(to.x(), to.y());
    const TRect target = grid->CellRect(1, 0);
    ASSERT_NE(grid->MoveArrow(arrUp), nullptr);
    // Both arrows mark the left edge of the target column, shifted 5 pixels left: one starts at
    // the bottom of the header cell, the other 8 pixels above its top.
    EXPECT_EQ(grid->MoveArrow(arrUp)->pos(), global(target.Left - 5, target.Bottom));
    EXPECT_EQ(grid->MoveArrow(arrDown)->pos(), global(target.Left - 5, target.Top - 8));
    EXPECT_TRUE(grid->MoveArrow(arrUp)->isVisible());
    EXPECT_EQ(grid->MoveCursor(), crDrag);
    // The button that follows the pointer shows the caption of the dragged column, not of the one
    // below it.
    EXPECT_EQ(grid->HeaderDragButton()->Caption(), QStringLiteral("h3"));
    grid->release(to.x(), to.y());
    EXPECT_EQ(grid->MoveCursor(), crDefault);
    EXPECT_FALSE(grid->MoveArrow(arrUp)->isVisible());
    // Column 3 goes in front of column 1, so the headers read h0, h3, h1, h2, h4.
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("h3"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("h1"));
}

TEST_F(ExGridColumnMove, RefusedTargetShowsNoDropAndMovesNothing)
{
    // The handler refuses each target, so the release must drop nothing and still put the cursor
    // back.
    grid->OnColumnMoving = [](TObject*, int, bool& Allow) { Allow = false; };
    const QPoint from = centre(3, 0);
    const QPoint to = centre(1, 0);
    grid->press(from.x(), from.y());
    grid->moveTo(to.x(), to.y());
    EXPECT_EQ(grid->MoveCursor(), crNoDrop);
    grid->release(to.x(), to.y());
    EXPECT_EQ(grid->MoveCursor(), crDefault);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid->Cells(c, 0), QStringLiteral("h%1").arg(c));
}

TEST_F(ExGridMouseMove, HintKeepsInsideTheMonitorAndShowsWideTextDecoded)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TRect monitor = FromQRect(screen);
    // The rectangle sticks out 50 pixels on the right and is brought back until its edge is 2
    // pixels inside the monitor. The bottom edge below follows the same rule.
    EXPECT_EQ(FitHintOnMonitor(Rect(monitor.Right - 50, 10, monitor.Right + 50, 30), monitor).Right,
              monitor.Right - 2);
    EXPECT_EQ(FitHintOnMonitor(Rect(10, monitor.Bottom - 5, 60, monitor.Bottom + 15), monitor).Bottom,
              monitor.Bottom - 2);

    THTMLHintWindow hint(nullptr);
    const QString plain = QStringLiteral("a hint text");
    const TRect size = hint.CalcHintRect(1000, plain, nullptr);
    // Placed so that the measured width, with 16 pixels allowed on top, would end 50 pixels past
    // the screen edge, which forces the window to be pulled back.
    const int left = screen.x() + screen.width() - size.Width() - 16 + 50;
    hint.ActivateHint(Rect(left, screen.y() + 10, left, screen.y() + 10), plain);
    // QRect::right is one less than left plus width, so 1 is added to get the true edge.
    EXPECT_EQ(hint.geometry().right() + 1, screen.x() + screen.width() - 2);

    const QString wide = EncodeWideCellText(QStringLiteral("wide \u0416 text"));
    // Makes sure that the text really is in the encoded form; otherwise the caption check below
    // would prove nothing about decoding.
    ASSERT_EQ(ClassifyCellText(wide, true), ctWideEncoded);
    hint.ActivateHint(Rect(screen.x() + 10, screen.y() + 10, 0, 0), wide);
    EXPECT_EQ(hint.Caption(), QStringLiteral("wide \u0416 text"));
    // Less than two text lines high means that the hint kept this short text on a single line.
    EXPECT_LT(hint.height(), 2 * hint.fontMetrics().height());
}

TEST_F(ExGridMouseMove, SelectionPictureDrawsTheFixedLineAtItsLeftEdge)
{
    grid->SetFixedCols(1);
    grid->SetOptions(grid->Options() | goFixedHorzLine);
    grid->SetGridFixedLineColor(clRed);
    // The range begins at the fixed column 0, so the fixed line runs down the left edge of the
    // picture. The caller owns the returned form.
    std::unique_ptr<TNoActiveForm> form(grid->SelectionToForm({0, 1, 2, 3}));
    const TRect a = grid->ComputeCellRect(0, 1);
    const TRect b = grid->ComputeCellRect(2, 3);
    // Runs from the top left of the first cell to the bottom right of the last, with one pixel
    // more each way for the closing line.
    EXPECT_EQ(form->Picture().size(), QSize(b.Right - a.Left + 1, b.Bottom - a.Top + 1));
    EXPECT_EQ(form->AlphaBlendValue(), 192);
    // Each pixel of the leftmost column has to be red. The mask drops the alpha byte, so just the
    // colour is compared.
    for (int y = 0; y < form->Picture().height(); ++y)
        ASSERT_EQ(form->Picture().pixel(0, y) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF) << y;
    // This range begins at column 1, a normal column, so its left edge must not carry the red
    // line.
    std::unique_ptr<TNoActiveForm> inner(grid->SelectionToForm({1, 1, 2, 3}));
    EXPECT_NE(inner->Picture().pixel(0, 5) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST_F(ExGridMouseMove, ClickOnANoActiveFormLeavesTheFocus)
{
    auto* edit = new QLineEdit(window.get());
    edit->setGeometry(0, 280, 100, 20);
    // The window is already on screen, and a child added to a visible window stays hidden until it
    // is shown.
    edit->show();
    window->activateWindow();
    // Focus is given only in an active window, so this wait comes before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    TNoActiveForm form(window.get());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    form.SetPicture(picture);
    form.move(window->mapToGlobal(QPoint(10, 10)));
    form.show();
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(5, 5));
    // A change of activation or focus may come as a later event; handling the queue first lets it
    // show up in the two checks.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_TRUE(edit->hasFocus());
}
