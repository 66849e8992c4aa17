/*
 * Keeps a grid's layout, scrolling and repainting on two Axis objects, one for columns and one for
 * rows. Cell rectangles, mouse hits and visible counts are computed from them on demand, in pixels
 * from the client area's edge. Setters store a value, bring the scroll range and the editor into
 * line and ask for a repaint. Scroll bar actions become WMHScroll or WMVScroll codes that end in
 * MoveTopLeft, and updateScrollPos writes the resulting first cell back to the bars. An axis's
 * first cell has to stay between its fixed count and MaxTopLeft, so changes of size or count are
 * followed by clamping.
 */
#include "platform/grid/CustomGrid.h"

#include "platform/grid/CustomGridPrivate.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/paint/Font.h"

#include <QtWidgets/QApplication>

#include <algorithm>

namespace platform::grid {

// The sum is also the pixel where the first scrollable cell begins; without fixed cells it is 0.
int Axis::fixedExtent(int line) const
{
    int total = 0;
    for (int i = 0; i < fixed; ++i)
        total += extent(i, line);
    return total;
}

// Gives -1 for a cell out of view: an index outside the axis, a cell scrolled away between the
// fixed ones and first, or one that would begin at or past client. With extents of 10, fixed 1 and
// first 3, cell 4 starts at 10 + 10 = 20 and cell 2 gives -1.
int Axis::start(int i, int line, int client) const
{
    if (i < 0 || i >= count)
        return -1;
    int pos = 0;
    if (i < fixed) {
        for (int k = 0; k < i; ++k)
            pos += extent(k, line);
    } else {
        if (i < first)
            return -1;
        pos = fixedExtent(line);
        // Stopping at client keeps the cost to the cells in view, however far away i is.
        for (int k = first; k < i && pos < client; ++k)
            pos += extent(k, line);
    }
    return pos < client ? pos : -1;
}

std::vector<Lane> Axis::lanes(int line, int client) const
{
    std::vector<Lane> result;
    visitLanes(line, client, [&result](int i, int pos) {
        result.push_back({i, pos});
        return true;
    });
    return result;
}

// Covers the visible cells of lo to hi with one pixel range: the first hit sets the beginning and
// each later hit moves the end. Cells scrolled away leave no gap: with extents of 10, fixed 1 and
// first 5, the span of 0 to 6 is 0 to 30. Nothing is returned when none of them is in view.
std::optional<Span> Axis::span(int lo, int hi, int line, int client) const
{
    std::optional<Span> result;
    visitLanes(line, client, [&](int i, int pos) {
        // the scrollable cells in view come in rising order
        if (i >= fixed && i > hi)
            return false;
        if (i >= lo && i <= hi) {
            const int end = pos + extent(i, line);
            result = Span{result ? result->from : pos, end};
        }
        return true;
    });
    return result;
}

// Adds up the ends of the fixed cells, then of those from first on, and takes the first cell whose
// end lies past pos. With extents of 10, fixed 1 and first 3, pixel 15 passes the end at 10 and
// falls before 20, which is cell 3. Positions outside the client or behind the last cell give -1.
int Axis::at(int pos, int line, int client) const
{
    if (pos < 0 || pos >= client)
        return -1;
    int p = 0;
    for (int i = 0; i < fixed; ++i) {
        p += extent(i, line);
        if (pos < p)
            return i;
    }
    for (int i = first; i < count && p < client; ++i) {
        p += extent(i, line);
        if (pos < p)
            return i;
    }
    return -1;
}

int Axis::fullyVisible(int line, int client) const
{
    int pos = fixedExtent(line);
    int n = 0;
    for (int i = first; i < count; ++i) {
        // The last cell is measured by size and not by extent, so it need not have room for a line
        // behind it. With size 24, extent 25, no fixed cells and a client of 99, four cells fit,
        // since 75 + 24 is 99.
        if (pos + size(i) > client)
            break;
        ++n;
        pos += extent(i, line);
    }
    return n;
}

// Walks back from cell i as long as the cells before it still fit, which gives the smallest first
// cell that shows i whole. With 99 pixels available, size 24 and extent 25, cell 10 gives 7, as 24
// + 3 * 25 is 99. A cell larger than the room becomes the first cell itself.
int Axis::firstShowing(int i, int line, int client) const
{
    const int available = client - fixedExtent(line);
    int t = i;
    int total = size(i);
    while (t - 1 >= fixed && total + extent(t - 1, line) <= available) {
        --t;
        total += extent(t, line);
    }
    return std::max(t, fixed);
}

// The furthest scroll place is the one where the last cell just shows whole. The result is at
// least fixed, which changeSize needs because std::clamp requires its lower bound not to exceed
// the upper.
int Axis::maxFirst(int line, int client) const
{
    if (count - 1 < fixed)
        return fixed;
    return firstShowing(count - 1, line, client);
}

// ClientWidth and ClientHeight subtract this hint, so the thickness set here also enters the cell
// layout.
QSize GridScrollBar::sizeHint() const
{
    QSize s = QScrollBar::sizeHint();
    if (orientation() == Qt::Vertical)
        s.setWidth(ScrollBarSize);
    else
        s.setHeight(ScrollBarSize);
    return s;
}

// Computes a * b / c with halves rounded away from zero, for a positive c: 3 * 127 / 10 is 381 /
// 10 and gives 38, and -381 gives -38. The product is formed in 64 bits because two large int
// values would overflow. A zero divisor gives 0.
int MulDivRounded(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const qint64 n = static_cast<qint64>(a) * b;
    const qint64 r = n >= 0 ? (n + c / 2) / c : (n - c / 2) / c;
    return static_cast<int>(r);
}

// The grid's own changes for one event (update holds, options changed for a
// moment) are scoped and undone while the fault passes, so the grid is whole
// again when the box shows.
void RunReportingFaults(const std::function<void()>& handling)
{
    // The qualification is needed: the bare name would find this very function and recurse without
    // end.
    platform::RunReportingFaults(handling);
}

[[noreturn]] void GridIndexOutOfRange()
{
    throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
}

}  // namespace platform::grid

using platform::grid::Axis;

namespace {

void ResizeSizes(Axis& a)
{
    // Cells that stay keep their sizes and new ones get the default. A size cut off here is
    // forgotten, so growing back does not restore it.
    a.sizes.resize(a.count, a.defaultSize);
}

}  // namespace

TCustomGrid::TCustomGrid(QWidget* parent)
    : QAbstractScrollArea(parent), platform::TControl(*this, clWindow), d(std::make_unique<Private>())
{
    d->cols.defaultSize = 64;
    d->rows.defaultSize = 24;
    // The size lists must match the counts before anything measures the grid, which
    // updateScrollRange does at the end of this constructor.
    ResizeSizes(d->cols);
    ResizeSizes(d->rows);

    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    // Text from an input method (a compose key, a language's input method)
    // reaches the grid as it reaches an edit: see inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, mouse moves would arrive only while a button is held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    for (int bar : {SB_HORZ, SB_VERT}) {
        auto* sb = new platform::grid::GridScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, this);
        if (bar == SB_HORZ)
            setHorizontalScrollBar(sb);
        else
            setVerticalScrollBar(sb);
        connect(sb, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { scrollBarAction(bar, action); });
        connect(sb, &QAbstractSlider::sliderReleased, this, [this, bar] { scrollBarReleased(bar); });
    }
    d->dragTimer.setInterval(platform::grid::DragScrollInterval);
    connect(&d->dragTimer, &QTimer::timeout, this, [this] { dragScrollTick(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    resize(320, 120);
    updateScrollRange();
    platform::grid::InstallGridAccessibility();
}

TCustomGrid::~TCustomGrid()
{
    // Cut first, so that a focus change caused by dropping the editor no longer calls focusMoved
    // on a grid being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    DropEditor();
}

// ---- columns and rows ----------------------------------------------------

int TCustomGrid::ColCount() const { return d->cols.count; }
int TCustomGrid::RowCount() const { return d->rows.count; }
int TCustomGrid::FixedCols() const { return d->cols.fixed; }
int TCustomGrid::FixedRows() const { return d->rows.fixed; }
int TCustomGrid::titleRows() const { return d->rows.fixed; }

void TCustomGrid::SetColCount(int value)
{
    // At least one column remains, so the cap of count - 1 on the fixed columns in changeSize
    // cannot turn negative.
    changeSize(std::max(1, value), d->rows.count);
}

void TCustomGrid::SetRowCount(int value)
{
    changeSize(d->cols.count, std::max(1, value));
}

// Column and row counts both change here, so the dependent values are brought into range in one
// pass. The order matters: counts, fixed parts and sizes first, then the cells and the scroll
// place computed from them, and the hooks last, when the grid is consistent again.
void TCustomGrid::changeSize(int newColCount, int newRowCount)
{
    const int oldCols = d->cols.count;
    const int oldRows = d->rows.count;
    if (newColCount == oldCols && newRowCount == oldRows)
        return;
    // Checked while the old counts still stand, so the editor is hidden while its cell is still
    // part of the grid.
    if (d->editCell.X >= newColCount || d->editCell.Y >= newRowCount)
        HideEditor();
    d->cols.count = newColCount;
    d->rows.count = newRowCount;
    // One scrollable column must remain: 3 fixed columns and a new count of 3 leave 2 fixed.
    d->cols.fixed = std::min(d->cols.fixed, newColCount - 1);
    const int oldFixedRows = d->rows.fixed;
    d->rows.fixed = std::min(d->rows.fixed, newRowCount - 1);
    ResizeSizes(d->cols);
    ResizeSizes(d->rows);
    for (TGridCoord* c : {&d->current, &d->anchor}) {
        c->X = std::min(c->X, newColCount - 1);
        c->Y = std::min(c->Y, newRowCount - 1);
    }
    // MaxTopLeft reads the counts, fixed parts and sizes, so it has to come after all of them are
    // updated.
    const TGridCoord maxTl = MaxTopLeft();
    d->cols.first = std::clamp(d->cols.first, d->cols.fixed, maxTl.X);
    d->rows.first = std::clamp(d->rows.first, d->rows.fixed, maxTl.Y);
    updateScrollRange();
    InvalidateEditor();
    viewport()->update();
    // The hook gets the old number of fixed rows and can read the new one from the grid.
    if (d->rows.fixed < oldFixedRows)
        FixedRowsCut(oldFixedRows);
    SizeChanged(oldCols, oldRows);
}

void TCustomGrid::FixedRowsCut(int) {}

void TCustomGrid::SetFixedCols(int value)
{
    if (value < 0)
        platform::grid::GridIndexOutOfRange();
    // A fixed count that leaves no scrollable column is refused here, whereas changeSize quietly
    // lowers it when the grid shrinks.
    if (value >= d->cols.count)
        throw EInvalidGridOperation(QStringLiteral("Fixed column count must be less than column count"));
    if (value == d->cols.fixed)
        return;
    d->cols.fixed = value;
    initializePosition();
}

void TCustomGrid::SetFixedRows(int value)
{
    if (value < 0)
        platform::grid::GridIndexOutOfRange();
    if (value >= d->rows.count)
        throw EInvalidGridOperation(QStringLiteral("Fixed row count must be less than row count"));
    if (value == d->rows.fixed)
        return;
    d->rows.fixed = value;
    initializePosition();
}

// A change of the fixed counts starts the view at the first scrollable cell and
// keeps the current cell out of the fixed area.
void TCustomGrid::initializePosition()
{
    HideEditor();
    d->cols.first = d->cols.fixed;
    d->rows.first = d->rows.fixed;
    // Raising the cells is enough: both setters keep the fixed count below the total, so the cells
    // stay inside the grid.
    for (TGridCoord* c : {&d->current, &d->anchor}) {
        c->X = std::max(c->X, d->cols.fixed);
        c->Y = std::max(c->Y, d->rows.fixed);
    }
    updateScrollRange();
    updateScrollPos();
    viewport()->update();
}

int TCustomGrid::ColWidths(int index) const { return d->cols.size(index); }
int TCustomGrid::RowHeights(int index) const { return d->rows.size(index); }

void TCustomGrid::SetColWidths(int index, int value)
{
    // The size list is indexed directly below, so the range must be checked first.
    if (index < 0 || index >= d->cols.count)
        platform::grid::GridIndexOutOfRange();
    value = std::max(0, value);
    // An unchanged width skips ColWidthsChanged and with it a new scroll range and a full repaint.
    if (d->cols.sizes[index] == value)
        return;
    d->cols.sizes[index] = value;
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int index, int value)
{
    if (index < 0 || index >= d->rows.count)
        platform::grid::GridIndexOutOfRange();
    value = std::max(0, value);
    if (d->rows.sizes[index] == value)
        return;
    d->rows.sizes[index] = value;
    RowHeightsChanged();
}

int TCustomGrid::DefaultColWidth() const { return d->cols.defaultSize; }
int TCustomGrid::DefaultRowHeight() const { return d->rows.defaultSize; }

// Replaces the width of every column, those set one by one included. Columns added later start
// with the same value through ResizeSizes.
void TCustomGrid::SetDefaultColWidth(int value)
{
    d->cols.defaultSize = std::max(0, value);
    std::fill(d->cols.sizes.begin(), d->cols.sizes.end(), d->cols.defaultSize);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int value)
{
    d->rows.defaultSize = std::max(0, value);
    std::fill(d->rows.sizes.begin(), d->rows.sizes.end(), d->rows.defaultSize);
    RowHeightsChanged();
}

int TCustomGrid::GridLineWidth() const { return d->lineWidth; }

void TCustomGrid::SetGridLineWidth(int value)
{
    value = std::max(0, value);
    if (value == d->lineWidth)
        return;
    d->lineWidth = value;
    // The line width is part of the layout along both axes, so the cells that fit and the editor's
    // place can change with it.
    updateScrollRange();
    InvalidateEditor();
    viewport()->update();
}

TGridOptions TCustomGrid::Options() const { return d->options; }

void TCustomGrid::SetOptions(TGridOptions value)
{
    if (value == d->options)
        return;
    const TGridOptions old = d->options;
    // Stored before the editor is shown or hidden, so those calls already run under the new
    // options.
    d->options = value;
    // Row selection excludes the editor even when goEditing is set. Otherwise only
    // goAlwaysShowEditor being newly switched on opens it; setting other options leaves a closed
    // editor closed.
    if (!value.testFlag(goEditing) || value.testFlag(goRowSelect))
        HideEditor();
    else if (value.testFlag(goAlwaysShowEditor) && !old.testFlag(goAlwaysShowEditor))
        ShowEditor();
    if (value.testFlag(goThumbTracking) != old.testFlag(goThumbTracking))
        updateScrollPos();
    viewport()->update();
}

TScrollStyle TCustomGrid::ScrollBars() const { return d->scrollBars; }

void TCustomGrid::SetScrollBars(TScrollStyle value)
{
    if (value == d->scrollBars)
        return;
    d->scrollBars = value;
    updateScrollRange();
}

void TCustomGrid::ApplyColor(TColor)
{
    viewport()->update();
}

void TCustomGrid::ApplyFont(const QFont& font, TColor textColor)
{
    platform::TControl::ApplyFont(font, textColor);
    viewport()->update();
}

TColor TCustomGrid::FixedColor() const { return d->fixedColor; }

void TCustomGrid::SetFixedColor(TColor value)
{
    if (value == d->fixedColor)
        return;
    d->fixedColor = value;
    viewport()->update();
}

bool TCustomGrid::DefaultDrawing() const { return d->defaultDrawing; }

void TCustomGrid::SetDefaultDrawing(bool value)
{
    if (value == d->defaultDrawing)
        return;
    d->defaultDrawing = value;
    viewport()->update();
}

TGridState TCustomGrid::GridState() const { return d->state; }

void TCustomGrid::SetGridState(TGridState value)
{
    // A return to gsNormal ends drag scrolling whatever the state was before; a change to another
    // state leaves the timer as it is.
    if (value == gsNormal)
        d->dragTimer.stop();
    d->state = value;
}

// ---- geometry ----------------------------------------------------------------

namespace {

// The scroll area's own rule for showing a bar, applied at once: a hidden grid
// lays out its children only when it is shown, but measures before that.
bool BarShown(const QScrollBar* bar, Qt::ScrollBarPolicy policy)
{
    return policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && bar->minimum() < bar->maximum());
}

}  // namespace

// Worked out from the frame and the bar's range instead of read from the viewport, so
// updateScrollRange sees the effect of a new range at once. A frame narrower than the bar gives 0.
int TCustomGrid::ClientWidth() const
{
    int w = contentsRect().width();
    if (BarShown(verticalScrollBar(), verticalScrollBarPolicy()))
        w -= verticalScrollBar()->sizeHint().width();
    return std::max(0, w);
}

int TCustomGrid::ClientHeight() const
{
    int h = contentsRect().height();
    if (BarShown(horizontalScrollBar(), horizontalScrollBarPolicy()))
        h -= horizontalScrollBar()->sizeHint().height();
    return std::max(0, h);
}
TRect TCustomGrid::ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }

// The rectangle is empty when either direction has the cell out of view. It is not clipped, so a
// cell cut by the client's edge still has its full size, and the grid line beside it is not part
// of it.
TRect TCustomGrid::CellRect(int ACol, int ARow) const
{
    const int x = d->cols.start(ACol, d->lineWidth, ClientWidth());
    const int y = d->rows.start(ARow, d->lineWidth, ClientHeight());
    if (x < 0 || y < 0)
        return TRect{};
    return Bounds(x, y, d->cols.size(ACol), d->rows.size(ARow));
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const
{
    TGridCoord c{d->cols.at(X, d->lineWidth, ClientWidth()), d->rows.at(Y, d->lineWidth, ClientHeight())};
    // A point beside the cells in one direction counts as no cell at all, so callers get two valid
    // indexes or -1 twice.
    if (c.X < 0 || c.Y < 0)
        return {-1, -1};
    return c;
}

int TCustomGrid::VisibleColCount() const { return d->cols.fullyVisible(d->lineWidth, ClientWidth()); }
int TCustomGrid::VisibleRowCount() const { return d->rows.fullyVisible(d->lineWidth, ClientHeight()); }

TGridCoord TCustomGrid::MaxTopLeft() const
{
    // Rows are measured against the height left above the covered strip, so the last row can
    // scroll clear of it: a client of 240 with 40 covered counts as 200.
    const int rowsHeight = std::max(0, ClientHeight() - CoveredBottomHeight());
    return {d->cols.maxFirst(d->lineWidth, ClientWidth()), d->rows.maxFirst(d->lineWidth, rowsHeight)};
}

int TCustomGrid::CoveredBottomHeight() const { return 0; }

void TCustomGrid::CoveredBottomChanged() { updateScrollRange(); }

// ---- scroll position -----------------------------------------------------------

int TCustomGrid::TopRow() const { return d->rows.first; }
int TCustomGrid::LeftCol() const { return d->cols.first; }
void TCustomGrid::SetTopRow(int value) { MoveTopLeft(d->cols.first, value); }
void TCustomGrid::SetLeftCol(int value) { MoveTopLeft(value, d->rows.first); }

// Scrolling by bars, by properties and by ClampInView passes through here, so callers may hand
// over places outside the range and leave the clamping to this method.
void TCustomGrid::MoveTopLeft(int ALeft, int ATop)
{
    const TGridCoord maxTl = MaxTopLeft();
    ALeft = std::clamp(ALeft, d->cols.fixed, std::max(d->cols.fixed, maxTl.X));
    ATop = std::clamp(ATop, d->rows.fixed, std::max(d->rows.fixed, maxTl.Y));
    // With nothing moved there is no repaint and no TopLeftChanged, so a hook that sets the same
    // place again stops here.
    if (ALeft == d->cols.first && ATop == d->rows.first)
        return;
    d->cols.first = ALeft;
    d->rows.first = ATop;
    // CellRect already uses the new first cells. An editor that is to stay open follows its cell
    // while that is in view; otherwise it is hidden, so it cannot remain over another cell.
    if (d->editor && d->editor->isVisible()) {
        if (d->options.testFlag(goAlwaysShowEditor) && !IsRectEmpty(CellRect(d->editCell.X, d->editCell.Y)))
            placeEditor();
        else
            HideEditor();
    }
    updateScrollPos();
    viewport()->update();
    TopLeftChanged();
}

// Scrolls as little as possible to bring the cell in whole. A cell before the first becomes the
// first; one behind the last whole cell moves the view just far enough: with equal sizes, first 1
// and room for four, asking for column 5 makes 2 the first. Fixed cells are in view anyway and
// cause no movement in their direction.
void TCustomGrid::ClampInView(int ACol, int ARow)
{
    int left = d->cols.first;
    int top = d->rows.first;
    const int line = d->lineWidth;
    if (ACol >= d->cols.fixed) {
        if (ACol < left)
            left = ACol;
        else if (ACol >= left + VisibleColCount())
            left = d->cols.firstShowing(ACol, line, ClientWidth());
    }
    if (ARow >= d->rows.fixed) {
        if (ARow < top)
            top = ARow;
        else if (ARow >= top + VisibleRowCount())
            top = d->rows.firstShowing(ARow, line, ClientHeight());
    }
    MoveTopLeft(left, top);
}

// ---- scroll bars -------------------------------------------------------------------

void TCustomGrid::WMHScroll(int ScrollCode, int Pos)
{
    const Axis& a = d->cols;
    const int maxFirst = MaxTopLeft().X;
    const int page = std::max(1, VisibleColCount());
    const TScrollInfo& si = d->scrollInfo[SB_HORZ];
    // The last position the thumb can reach: a page covers several positions, so 0 to 127 with a
    // page of 10 ends at 118. A page of 0 counts like 1.
    const int maxPos = si.Max - std::max(si.Page - 1, 0);
    int left = a.first;
    switch (ScrollCode) {
    case SB_LINELEFT: left -= 1; break;
    case SB_LINERIGHT: left += 1; break;
    case SB_PAGELEFT: left -= page; break;
    case SB_PAGERIGHT: left += page; break;
    case SB_LEFT: left = a.fixed; break;
    case SB_RIGHT: left = maxFirst; break;
    // Without goThumbTracking the cells stand still during the drag and move on release, when
    // scrollBarReleased sends SB_THUMBPOSITION.
    case SB_THUMBTRACK:
        if (!d->options.testFlag(goThumbTracking))
            return;
        [[fallthrough]];
    case SB_THUMBPOSITION:
        // Maps the thumb's range onto the scroll places: fixed 1, last place 21 and Pos 64 of 0 to
        // 127 give 1 + 10 = 11. The divisor is at least 1 for an empty range.
        left = a.fixed + platform::grid::MulDivRounded(Pos - si.Min, maxFirst - a.fixed, std::max(1, maxPos - si.Min));
        break;
    default: break;
    }
    MoveTopLeft(left, d->rows.first);
    // SB_ENDSCROLL changes no column and arrives here just to put the bar back in step with the
    // grid.
    if (ScrollCode != SB_THUMBTRACK)
        updateScrollPos();
}

// Works as WMHScroll does, on the row axis and with the vertical bar's stored range.
void TCustomGrid::WMVScroll(int ScrollCode, int Pos)
{
    const Axis& a = d->rows;
    const int maxFirst = MaxTopLeft().Y;
    const int page = std::max(1, VisibleRowCount());
    const TScrollInfo& si = d->scrollInfo[SB_VERT];
    const int maxPos = si.Max - std::max(si.Page - 1, 0);
    int top = a.first;
    switch (ScrollCode) {
    case SB_LINEUP: top -= 1; break;
    case SB_LINEDOWN: top += 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = a.fixed; break;
    case SB_BOTTOM: top = maxFirst; break;
    case SB_THUMBTRACK:
        if (!d->options.testFlag(goThumbTracking))
            return;
        [[fallthrough]];
    case SB_THUMBPOSITION:
        // With more places than thumb positions, one step of the thumb jumps several rows: 1270
        // places over 127 positions make it 10 rows.
        top = a.fixed + platform::grid::MulDivRounded(Pos - si.Min, maxFirst - a.fixed, std::max(1, maxPos - si.Min));
        break;
    default: break;
    }
    MoveTopLeft(d->cols.first, top);
    if (ScrollCode != SB_THUMBTRACK)
        updateScrollPos();
}

void TCustomGrid::scrollBarAction(int bar, int action)
{
    QScrollBar* sb = d->bar(this, bar);
    int code = -1;
    // The vertical codes are used for both bars, which requires that each has the same value as
    // its horizontal counterpart in WMHScroll.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    // The signal comes before the bar takes its slider position as its value. While the flag is
    // set, updateScrollPos corrects just the slider position, and the bar adopts that when the
    // signal returns.
    d->inScrollAction = true;
    const int pos = sb->sliderPosition();
    if (bar == SB_HORZ)
        WMHScroll(code, pos);
    else
        WMVScroll(code, pos);
    // A step or page action is complete at once and so gets its end code here; a drag gets it from
    // scrollBarReleased.
    if (code != SB_THUMBTRACK) {
        if (bar == SB_HORZ)
            WMHScroll(SB_ENDSCROLL, pos);
        else
            WMVScroll(SB_ENDSCROLL, pos);
    }
    d->inScrollAction = false;
}

void TCustomGrid::scrollBarReleased(int bar)
{
    // The slider is no longer held when this signal comes, so updateScrollPos may move it from
    // where it was dropped to the place that matches a whole cell.
    const int pos = d->bar(this, bar)->sliderPosition();
    if (bar == SB_HORZ) {
        WMHScroll(SB_THUMBPOSITION, pos);
        WMHScroll(SB_ENDSCROLL, pos);
    } else {
        WMVScroll(SB_THUMBPOSITION, pos);
        WMVScroll(SB_ENDSCROLL, pos);
    }
}

TScrollInfo TCustomGrid::GetScrollInfo(int Bar) const { return d->scrollInfo[Bar == SB_HORZ ? 0 : 1]; }

void TCustomGrid::SetScrollInfo(int Bar, const TScrollInfo& info)
{
    const int i = Bar == SB_HORZ ? 0 : 1;
    // This copy, and not the bar itself, is what the scroll handlers and updateScrollPos calculate
    // with.
    d->scrollInfo[i] = info;
    QScrollBar* sb = d->bar(this, i);
    // The range change must reach the scroll area, which shows or hides the bar.
    sb->setRange(info.Min, std::max(info.Min, info.Max - std::max(info.Page - 1, 0)));
    sb->setPageStep(std::max(1, info.Page));
    // Only the position is set in silence, so that it is not taken for a scroll by the user.
    const bool blocked = sb->blockSignals(true);
    sb->setSliderPosition(info.Pos);
    sb->setValue(info.Pos);
    sb->blockSignals(blocked);
}

void TCustomGrid::ShowScrollBar(int Bar, bool AlwaysShown)
{
    // This matters only for a bar that ScrollBars asks for; one it leaves out stays off.
    d->alwaysShown[Bar == SB_HORZ ? 0 : 1] = AlwaysShown;
    updateScrollRange();
}

void TCustomGrid::EnableScrollBar(int Bar, bool Enabled)
{
    d->bar(this, Bar == SB_HORZ ? 0 : 1)->setEnabled(Enabled);
}

// Shows a bar when its direction has cells out of view (or the owner keeps it
// shown) and gives it the range 0 to 127.
void TCustomGrid::updateScrollRange()
{
    // Changing a bar's range or policy can resize the viewport, and resizeEvent calls this method
    // again; the flag ends that inner call.
    if (d->updatingScroll)
        return;
    d->updatingScroll = true;
    for (int bar : {SB_HORZ, SB_VERT}) {
        const bool wanted = d->scrollBars == ssBoth || (bar == SB_HORZ ? d->scrollBars == ssHorizontal
                                                                       : d->scrollBars == ssVertical);
        const Qt::ScrollBarPolicy policy = !wanted                ? Qt::ScrollBarAlwaysOff
                                           : d->alwaysShown[bar] ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded;
        if (bar == SB_HORZ)
            setHorizontalScrollBarPolicy(policy);
        else
            setVerticalScrollBarPolicy(policy);
    }
    // Showing or hiding one bar changes the room for the other: settle twice.
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass measures, sets both ranges and measures again. A vertical bar that appears
        // narrows the client, which may push the last column out of view and call for the
        // horizontal bar too.
        const TGridCoord maxTl = MaxTopLeft();
        for (int bar : {SB_HORZ, SB_VERT}) {
            const Axis& a = d->axis(bar);
            const int maxFirst = bar == SB_HORZ ? maxTl.X : maxTl.Y;
            TScrollInfo si = d->scrollInfo[bar];
            if (maxFirst > a.fixed) {
                // A range already set through SetScrollInfo is kept; just an empty one is replaced
                // by the standard range.
                if (si.Max <= si.Min)
                    si = TScrollInfo{0, 127, 0, 0};
            } else {
                // An empty range makes a bar shown as needed disappear.
                si = TScrollInfo{};
            }
            SetScrollInfo(bar, si);
        }
        const TGridCoord after = MaxTopLeft();
        // More room can lower the last scroll place, so the first cells are pulled back and no
        // needless gap stays behind the last cell.
        d->cols.first = std::clamp(d->cols.first, d->cols.fixed, std::max(d->cols.fixed, after.X));
        d->rows.first = std::clamp(d->rows.first, d->rows.fixed, std::max(d->rows.fixed, after.Y));
        // The same result before and after means that the bars no longer change the room.
        if (after == maxTl)
            break;
    }
    d->updatingScroll = false;
    updateScrollPos();
}

void TCustomGrid::updateScrollPos()
{
    const TGridCoord maxTl = MaxTopLeft();
    for (int bar : {SB_HORZ, SB_VERT}) {
        QScrollBar* sb = d->bar(this, bar);
        // A slider in the user's hand stays where the pointer has it; its position is put right
        // after the release.
        if (sb->isSliderDown())
            continue;
        const Axis& a = d->axis(bar);
        const int maxFirst = bar == SB_HORZ ? maxTl.X : maxTl.Y;
        TScrollInfo& si = d->scrollInfo[bar];
        const int maxPos = si.Max - std::max(si.Page - 1, 0);
        // The reverse of the mapping in the scroll handlers: fixed 1, first 11 and last place 21
        // give 10 * 127 / 20, rounded to 64. With nowhere to scroll the thumb rests at Min, which
        // also avoids a division by zero.
        si.Pos = maxFirst > a.fixed
                     ? si.Min + platform::grid::MulDivRounded(a.first - a.fixed, maxPos - si.Min, maxFirst - a.fixed)
                     : si.Min;
        const bool blocked = sb->blockSignals(true);
        sb->setSliderPosition(si.Pos);
        if (!d->inScrollAction)
            sb->setValue(si.Pos);
        sb->blockSignals(blocked);
    }
}

void TCustomGrid::scrollContentsBy(int, int)
{
    // The grid scrolls by whole cells through WMHScroll and WMVScroll.
}

// ---- repainting --------------------------------------------------------------------

void TCustomGrid::Invalidate() { viewport()->update(); }
void TCustomGrid::InvalidateGrid() { viewport()->update(); }

void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    InvalidateRect(TGridRect{ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(int ACol)
{
    InvalidateRect(TGridRect{ACol, 0, ACol, d->rows.count - 1});
}

void TCustomGrid::InvalidateRow(int ARow)
{
    InvalidateRect(TGridRect{0, ARow, d->cols.count - 1, ARow});
}

void TCustomGrid::InvalidateRect(const TGridRect& ARect)
{
    // A grid out of view paints whole when it shows, and one whose updates are
    // held paints whole when they are let go; finding the cells' places for it
    // would only cost time, thousands of times while a window fills its tables
    // or a filter moves rows.
    if (!viewport()->isVisible() || !viewport()->updatesEnabled())
        return;
    // The corners of ARect may come in either order; the minimum and maximum below sort them.
    const int line = d->lineWidth;
    // Only the cells in view count: a cell far outside it costs no more than
    // the walk over the rows in view, so an act writing every row of a long
    // grid stays in proportion to its rows.
    const std::optional<platform::grid::Span> rows = d->rows.span(
        std::min(ARect.Top, ARect.Bottom), std::max(ARect.Top, ARect.Bottom), line, ClientHeight());
    if (!rows)
        return;
    const std::optional<platform::grid::Span> cols = d->cols.span(
        std::min(ARect.Left, ARect.Right), std::max(ARect.Left, ARect.Right), line, ClientWidth());
    if (cols)
        viewport()->update(QRect(cols->from, rows->from, cols->to - cols->from, rows->to - rows->from));
}

void TCustomGrid::PostCall(std::function<void()> call)
{
    // The call runs from the event loop after the current event is handled. With the grid as its
    // context, it is dropped if the grid is destroyed first.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

QString TCustomGrid::AccessibleCellText(int, int) { return QString(); }

// ---- moving and deleting ---------------------------------------------------------

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= d->cols.count || ToIndex < 0 || ToIndex >= d->cols.count)
        platform::grid::GridIndexOutOfRange();
    if (FromIndex == ToIndex)
        return;
    // The editor is tied to a cell index, so it closes before ColumnMoved lets other content take
    // that index.
    HideEditor();
    ColumnMoved(FromIndex, ToIndex);
    viewport()->update();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= d->rows.count || ToIndex < 0 || ToIndex >= d->rows.count)
        platform::grid::GridIndexOutOfRange();
    if (FromIndex == ToIndex)
        return;
    HideEditor();
    RowMoved(FromIndex, ToIndex);
    viewport()->update();
}

// Moves the column to the end and cuts the last one, so the content in between follows through
// ColumnMoved: of 5 columns, deleting 1 moves it to 4 and leaves 4 columns. A bad index throws
// before anything changes, and a single remaining column stays because SetColCount stops at 1.
void TCustomGrid::DeleteColumn(int ACol)
{
    MoveColumn(ACol, d->cols.count - 1);
    SetColCount(d->cols.count - 1);
}

void TCustomGrid::DeleteRow(int ARow)
{
    MoveRow(ARow, d->rows.count - 1);
    SetRowCount(d->rows.count - 1);
}

// ---- base hooks -------------------------------------------------------------------

void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}
bool TCustomGrid::SelectCell(int, int) { return true; }
void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::TopLeftChanged() {}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}

// Widths decide how many columns fit, and a new scroll range may shift the first column. The range
// is therefore settled before the editor and the repaint, which depend on it.
void TCustomGrid::ColWidthsChanged()
{
    updateScrollRange();
    InvalidateEditor();
    viewport()->update();
}

void TCustomGrid::RowHeightsChanged()
{
    updateScrollRange();
    InvalidateEditor();
    viewport()->update();
}

void TCustomGrid::Resize()
{
    if (OnResize)
        OnResize(this);
}

// The range and the editor are brought up to date before Resize, so an OnResize handler already
// finds the visible counts and cell places of the new size.
void TCustomGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollRange();
    InvalidateEditor();
    Resize();
}
