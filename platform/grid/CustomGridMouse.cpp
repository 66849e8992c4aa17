// Mouse input: selecting, sizing and moving columns and rows, the drag scroll
// timer, the wheel and the hover marks.

#include "platform/grid/CustomGrid.h"

#include "platform/grid/CustomGridPrivate.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <cstdlib>

// Turns what happens on the viewport into grid actions, with d->state as the small state machine
// behind them. MouseDown decides whether a left press sizes, selects or moves and stores the
// state; MouseMove and the drag timer then update the drag from the last mouse position, and
// MouseUp resets the state and finishes the action. Sizes and column or row order change only on
// release, while a selection grows during the drag. CancelMode ends a drag without applying it.
// Wheel turns bypass the state and go straight to the current row or the horizontal scrolling.
bool TCustomGrid::viewportEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        viewportMouseEvent(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::Enter:
        MouseEnter();
        break;
    case QEvent::Leave:
        MouseLeave();
        break;
    case QEvent::Resize:
        // The scroll range comes first, because InvalidateEditor then places an open editor from
        // its cell's rectangle, and commits and hides it if that rectangle has become empty.
        updateScrollRange();
        InvalidateEditor();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void TCustomGrid::viewportMouseEvent(QMouseEvent* e)
{
    e->accept();
    // The handlers can throw, as MoveColRow does for an index out of range, and Qt does not
    // support exceptions that leave an event handler, so the work runs through this wrapper.
    platform::grid::RunReportingFaults([&] { mouseMessage(e); });
}

void TCustomGrid::mouseMessage(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers(), e->buttons());
    const bool right = e->button() == Qt::RightButton;
    // Qt reports NoButton as the button of a move, so the button test applies only to the other
    // events.
    if (e->type() != QEvent::MouseMove && !platform::IsControlMouseButton(e->button()))
        return;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton)
            WMLButtonDown(shift, p.x(), p.y());
        else if (right)
            WMRButtonDown(shift, p.x(), p.y());
        else
            pressButton(platform::MouseButtonFromQt(e->button()), shift, p.x(), p.y());
        break;
    // Qt sends a double click in place of the second press. MouseDown therefore still has to run,
    // with ssDouble added, so that the second press selects or starts a drag as the first did.
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton) {
            WMLButtonDblClk(shift | ssDouble, p.x(), p.y());
        } else {
            DblClick();
            MouseDown(platform::MouseButtonFromQt(e->button()), shift | ssDouble, p.x(), p.y());
        }
        break;
    case QEvent::MouseMove:
        MouseMove(shift, p.x(), p.y());
        break;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton)
            WMLButtonUp(shift, p.x(), p.y());
        else if (right)
            WMRButtonUp(shift, p.x(), p.y());
        else
            MouseUp(platform::MouseButtonFromQt(e->button()), shift, p.x(), p.y());
        break;
    default:
        break;
    }
}

void TCustomGrid::pressButton(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Focus comes before MouseDown: gaining it can open the editor and run OnEnter, which then
    // happen with the old current cell. When the focus is already on the grid's editor, it is left
    // there.
    if (!IsFocusInside())
        setFocus(Qt::MouseFocusReason);
    MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::WMLButtonDown(TShiftState Shift, int X, int Y) { pressButton(mbLeft, Shift, X, Y); }

void TCustomGrid::WMLButtonUp(TShiftState Shift, int X, int Y) { MouseUp(mbLeft, Shift, X, Y); }

void TCustomGrid::WMLButtonDblClk(TShiftState Shift, int X, int Y)
{
    DblClick();
    MouseDown(mbLeft, Shift | ssDouble, X, Y);
}

void TCustomGrid::WMRButtonDown(TShiftState Shift, int X, int Y) { pressButton(mbRight, Shift, X, Y); }

void TCustomGrid::WMRButtonUp(TShiftState Shift, int X, int Y) { MouseUp(mbRight, Shift, X, Y); }

// A vertical turn moves the current row, one per notch. A sideways turn (a
// tilt wheel, a touchpad moved sideways, the X buttons 6 and 7) scrolls the
// columns as the horizontal scroll bar's arrows do, one per notch: a turn
// to the left (a positive delta) shows the columns on the left.
void TCustomGrid::wheelEvent(QWheelEvent* e)
{
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers(), e->buttons());
    const TPoint pos = FromQPoint(e->position().toPoint());
    // The count moves one step towards zero per pass, so 2 gives two calls of DoMouseWheelUp and
    // -3 gives three of DoMouseWheelDown.
    for (int notches = d->wheelNotches.Take(*e); notches != 0; notches += notches > 0 ? -1 : 1) {
        if (notches > 0)
            DoMouseWheelUp(shift, pos);
        else
            DoMouseWheelDown(shift, pos);
    }
    for (int notches = d->sidewaysNotches.Take(e->angleDelta().x()); notches != 0; notches += notches > 0 ? -1 : 1)
        WMHScroll(notches > 0 ? SB_LINELEFT : SB_LINERIGHT);
    e->accept();
}

bool TCustomGrid::DoMouseWheelDown(TShiftState, const TPoint&)
{
    // At the last row nothing moves, since MoveColRow would throw for the row after it. The anchor
    // moves too, so a turn reduces a range to one cell.
    if (d->current.Y < d->rows.count - 1)
        MoveColRow(d->current.X, d->current.Y + 1, true, true);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState, const TPoint&)
{
    // Stops at the first row below the fixed ones, so the wheel cannot make a fixed row current.
    if (d->current.Y > d->rows.fixed)
        MoveColRow(d->current.X, d->current.Y - 1, true, true);
    return true;
}

// A press on a column border inside the fixed rows (or a row border inside the
// fixed columns) sizes that column (row).
TGridSizingInfo TCustomGrid::ComputeSizingState(int X, int Y)
{
    const int line = d->lineWidth;
    const int w = ClientWidth();
    const int h = ClientHeight();
    auto nearBorder = [&](const platform::grid::Axis& a, int pos, int client) {
        int found = -1;
        for (int i = 0; i < a.count; ++i) {
            const int start = a.start(i, line, client);
            if (start < 0)
                continue;
            const int border = start + a.size(i);
            // The search goes on after a match, so where several borders lie within the margin of
            // the pointer, the highest index wins.
            if (std::abs(pos - border) < platform::grid::SizingMargin)
                found = i;
        }
        return found;
    };
    if (d->options.testFlag(goColSizing) && Y >= 0 && Y < d->rows.fixedExtent(line)) {
        const int i = nearBorder(d->cols, X, w);
        // The offset is the distance from the pointer to the border. With a start of 60, a width
        // of 40 and a press at 98 it is 2; a release at 118 then gives 118 + 2 - 60 = 60, so the
        // column grows by exactly the 20 pixels dragged.
        if (i >= 0)
            return {gsColSizing, i, d->cols.start(i, line, w) + d->cols.size(i) - X};
    }
    if (d->options.testFlag(goRowSizing) && X >= 0 && X < d->cols.fixedExtent(line)) {
        const int i = nearBorder(d->rows, Y, h);
        if (i >= 0)
            return {gsRowSizing, i, d->rows.start(i, line, h) + d->rows.size(i) - Y};
    }
    return {};
}

bool TCustomGrid::beginSizing(int X, int Y)
{
    const TGridSizingInfo info = ComputeSizingState(X, Y);
    if (info.State != gsColSizing && info.State != gsRowSizing)
        return false;
    d->state = info.State;
    d->sizingIndex = info.Index;
    d->sizingOffset = info.Offset;
    d->sizingPos = info.State == gsColSizing ? X : Y;
    return true;
}

// The cursor is unset only if the viewport has its own and it is one of the two split shapes, so
// another cursor set on the viewport stays.
void TCustomGrid::showSizingCursor(int X, int Y)
{
    const TGridState state = ComputeSizingState(X, Y).State;
    if (state == gsColSizing)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (state == gsRowSizing)
        viewport()->setCursor(Qt::SplitVCursor);
    else if (viewport()->testAttribute(Qt::WA_SetCursor) &&
             (viewport()->cursor().shape() == Qt::SplitHCursor || viewport()->cursor().shape() == Qt::SplitVCursor))
        viewport()->unsetCursor();
}

TPoint TCustomGrid::LastMousePos() const { return FromQPoint(d->lastMouse); }

// Runs when the grid is hidden, loses the focus or its window is deactivated. A button release
// that comes later finds gsNormal and applies nothing.
void TCustomGrid::CancelMode()
{
    if (d->state == gsNormal)
        return;
    d->dragTimer.stop();
    d->state = gsNormal;
    d->sizingIndex = d->moveIndex = d->movePos = -1;
    const TGridCoord pressed = d->pressed;
    d->pressed = {-1, -1};
    InvalidateCell(pressed.X, pressed.Y);
    viewport()->update();
}

void TCustomGrid::hideEvent(QHideEvent* e)
{
    CancelMode();
    QAbstractScrollArea::hideEvent(e);
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        d->lastMouse = QPoint(X, Y);
        // Sizing is tried first, because a border lies over the fixed cells, where the same press
        // could otherwise start a move.
        if (beginSizing(X, Y)) {
            viewport()->update();
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            const int titles = titleRows();
            const bool normalCell = cell.X >= d->cols.fixed && cell.Y >= titles;
            if (cell.X >= 0 && normalCell) {
                const bool extend = Shift.testFlag(ssShift) && d->options.testFlag(goRangeSelect);
                // With Shift the anchor stays: from an anchor at (2, 2), a press on (4, 5) selects
                // everything between them. The state is set only after the move, so an exception
                // from MoveColRow leaves no drag behind.
                MoveColRow(cell.X, cell.Y, !extend, true);
                d->state = gsSelecting;
            } else if (cell.X >= 0) {
                d->pressed = cell;
                InvalidateCell(cell.X, cell.Y);
                if (d->options.testFlag(goColMoving) && cell.Y < titles && cell.X >= d->cols.fixed) {
                    d->state = gsColMoving;
                    // Source and target start out equal, which MouseUp reads as no move, so a
                    // plain click on a title changes no order.
                    d->moveIndex = d->movePos = cell.X;
                } else if (d->options.testFlag(goRowMoving) && cell.X < d->cols.fixed && cell.Y >= titles) {
                    d->state = gsRowMoving;
                    d->moveIndex = d->movePos = cell.Y;
                }
            }
        }
    }
    // Called for every button, after a left press has been handled, so the handler already sees
    // the new current cell.
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

bool TCustomGrid::outsideScrollArea(int X, int Y) const
{
    const int line = d->lineWidth;
    // Fixed cells count as outside, so dragging back over them scrolls towards the start. With a
    // client width of 300, X = 299 is inside and X = 300 is outside.
    return X < d->cols.fixedExtent(line) || X >= ClientWidth() || Y < d->rows.fixedExtent(line) ||
           Y >= ClientHeight();
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    // Kept for dragScrollTick, which has to go on scrolling while the mouse is held still and
    // sends no moves.
    d->lastMouse = QPoint(X, Y);
    switch (d->state) {
    case gsSelecting:
        extendSelectionTo(X, Y);
        break;
    case gsColSizing:
    case gsRowSizing:
        d->sizingPos = d->state == gsColSizing ? X : Y;
        viewport()->update();
        break;
    case gsColMoving:
    case gsRowMoving:
        trackMoveTarget(d->state == gsColMoving, X, Y);
        break;
    case gsNormal: {
        showSizingCursor(X, Y);
        const TGridCoord cell = MouseCoord(X, Y);
        const bool fixed = cell.X >= 0 && (cell.X < d->cols.fixed || cell.Y < d->rows.fixed);
        const TGridCoord hot = fixed ? cell : TGridCoord{-1, -1};
        if (hot != d->hot) {
            InvalidateCell(d->hot.X, d->hot.Y);
            d->hot = hot;
            InvalidateCell(hot.X, hot.Y);
        }
        break;
    }
    }
    if (d->state == gsSelecting || d->state == gsColMoving || d->state == gsRowMoving) {
        // The titles a column is dragged along count as outside too, so the timer also runs there;
        // the tick looks only at X for a column move, and so does not scroll the rows.
        if (outsideScrollArea(X, Y)) {
            // Starting a running timer would begin its interval again, and a steadily moving mouse
            // could keep the tick from coming.
            if (!d->dragTimer.isActive())
                d->dragTimer.start();
        } else {
            d->dragTimer.stop();
        }
    }
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

// The cell a drag points at, held inside the scrollable cells in view: a point
// over the fixed cells or beyond the last cell takes the nearest one.
static int DragTarget(const platform::grid::Axis& a, int pos, int line, int client)
{
    if (pos < a.fixedExtent(line))
        return a.first;
    const int i = a.at(std::min(pos, client - 1), line, client);
    if (i >= a.fixed)
        return i;
    // No scrollable cell lies under the point, so the last one in view is taken: with cells 5 to 7
    // showing, the result is 7. If there are no scrollable cells the result is a.first, which may
    // equal a.count, so callers must check or clamp it.
    int last = a.first;
    for (int k = a.first; k < a.count && a.start(k, line, client) >= 0; ++k)
        last = k;
    return last;
}

void TCustomGrid::extendSelectionTo(int X, int Y)
{
    const int c = DragTarget(d->cols, X, d->lineWidth, ClientWidth());
    const int r = DragTarget(d->rows, Y, d->lineWidth, ClientHeight());
    if (c >= d->cols.count || r >= d->rows.count)
        return;
    // The anchor stays and the view is not scrolled here, as the drag timer does that. Without
    // goRangeSelect, MoveColRow moves the anchor anyway, and the drag just carries the current
    // cell along.
    if (c != d->current.X || r != d->current.Y)
        MoveColRow(c, r, false, false);
}

void TCustomGrid::trackMoveTarget(bool columns, int X, int Y)
{
    const int target = columns ? DragTarget(d->cols, X, d->lineWidth, ClientWidth())
                               : DragTarget(d->rows, Y, d->lineWidth, ClientHeight());
    const int count = columns ? d->cols.count : d->rows.count;
    const int fixed = columns ? d->cols.fixed : d->rows.fixed;
    // std::clamp needs its lower bound to be no greater than the upper, so at least one scrollable
    // column or row must exist while a move is tracked.
    const int pos = std::clamp(target, fixed, count - 1);
    if (pos != d->movePos) {
        d->movePos = pos;
        viewport()->update();
    }
}

// While a selection or a move is dragged beyond an edge, the view scrolls one
// column or row per tick towards the mouse.
void TCustomGrid::dragScrollTick()
{
    if (d->state != gsSelecting && d->state != gsColMoving && d->state != gsRowMoving) {
        d->dragTimer.stop();
        return;
    }
    const int line = d->lineWidth;
    const QPoint p = d->lastMouse;
    int left = d->cols.first;
    int top = d->rows.first;
    const bool movesRows = d->state != gsColMoving;
    const bool movesCols = d->state != gsRowMoving;
    if (movesCols) {
        if (p.x() < d->cols.fixedExtent(line))
            --left;
        else if (p.x() >= ClientWidth())
            ++left;
    }
    if (movesRows) {
        if (p.y() < d->rows.fixedExtent(line))
            --top;
        else if (p.y() >= ClientHeight())
            ++top;
    }
    MoveTopLeft(left, top);
    // The cells have shifted under a mouse that may not have moved, so the target is worked out
    // again from the same point.
    if (d->state == gsSelecting)
        extendSelectionTo(p.x(), p.y());
    else
        trackMoveTarget(d->state == gsColMoving, p.x(), p.y());
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The state is copied and reset first, so code called from here on sees a grid with no drag.
    // The sizing and move indexes are still needed by the switch and are cleared after it.
    const TGridState state = d->state;
    d->dragTimer.stop();
    d->state = gsNormal;
    const TGridCoord pressed = d->pressed;
    d->pressed = {-1, -1};
    InvalidateCell(pressed.X, pressed.Y);
    switch (state) {
    case gsSelecting:
        extendSelectionTo(X, Y);
        break;
    case gsColSizing: {
        const int start = d->cols.start(d->sizingIndex, d->lineWidth, ClientWidth());
        // A negative start means the column has no position in view, and its width is left alone.
        // Dragging past the left edge stops at zero: with a start of 60 and an offset of 2, a
        // release at 40 gives -18, which becomes 0.
        if (start >= 0)
            SetColWidths(d->sizingIndex, std::max(0, X + d->sizingOffset - start));
        viewport()->update();
        break;
    }
    case gsRowSizing: {
        const int start = d->rows.start(d->sizingIndex, d->lineWidth, ClientHeight());
        if (start >= 0)
            SetRowHeights(d->sizingIndex, std::max(0, Y + d->sizingOffset - start));
        viewport()->update();
        break;
    }
    case gsColMoving:
        trackMoveTarget(true, X, Y);
        if (d->movePos != d->moveIndex)
            MoveColumn(d->moveIndex, d->movePos);
        viewport()->update();
        break;
    case gsRowMoving:
        trackMoveTarget(false, X, Y);
        if (d->movePos != d->moveIndex)
            MoveRow(d->moveIndex, d->movePos);
        viewport()->update();
        break;
    case gsNormal:
        break;
    }
    d->sizingIndex = d->moveIndex = d->movePos = -1;
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

// MoveColRow calls this when the current cell has changed, so moves by keyboard and wheel raise
// OnClick as well.
void TCustomGrid::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCustomGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TCustomGrid::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TCustomGrid::MouseLeave()
{
    // No move arrives once the mouse has left, so the hot fixed cell has to be cleared and redrawn
    // here.
    if (d->hot.X >= 0) {
        InvalidateCell(d->hot.X, d->hot.Y);
        d->hot = {-1, -1};
    }
    if (OnMouseLeave)
        OnMouseLeave(this);
}
