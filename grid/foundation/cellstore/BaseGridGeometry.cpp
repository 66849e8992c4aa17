// Cell rectangles (merged ranges and cells holding controls included), sizes of
// the fixed area and cell repaints.

#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/cellstore/BaseGridPrivate.h"

#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

TRect UnionOf(const TRect& a, const TRect& b)
{
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

}  // namespace

// The range's columns in the store are real ones; hidden ones leave the
// display, so the range's shown columns follow one another there: from the
// display column of its first real column (a hidden one maps to the next
// shown one) to the one before the display column after its last.
TGridRect TBaseGrid::ShownCellRange(int c, int r) const
{
    const int rc = RealColIndex(c);
    if (!IsMergedCell(rc, r))
        return {c, r, c, r};
    const TGridRect range = FullCell(rc, r);
    return {DisplColIndex(range.Left), range.Top, DisplColIndex(range.Right + 1) - 1, range.Bottom};
}

TPoint TBaseGrid::ShownBaseCell(int c, int r) const
{
    const TGridRect range = ShownCellRange(c, r);
    return {range.Left, range.Top};
}

bool TBaseGrid::IsShownBaseCell(int c, int r) const
{
    const TPoint base = ShownBaseCell(c, r);
    return base.X == c && base.Y == r;
}

// The rectangle of a merged range is the union of its shown top left cell and
// its shown far corner cell; a zero-width end still counts one pixel so that
// the union spans it.
TRect TBaseGrid::CellRect(int c, int r) const
{
    const int rc = RealColIndex(c);
    if (const TCellProperties* props = HasCellProperties(rc, r) ? propertiesAt(rc, r) : nullptr) {
        if (props->CellSpanX() != -1 || props->CellSpanY() != -1) {
            const TGridRect range = ShownCellRange(c, r);
            TRect base = ComputeCellRect(range.Left, range.Top);
            TRect corner = ComputeCellRect(range.Right, range.Bottom);
            if (base.Right == base.Left)
                ++base.Right;
            if (corner.Right == corner.Left)
                --corner.Left;
            return UnionOf(base, corner);
        }
        if (props->Control())
            return ComputeCellRect(c, r);
    }
    TRect rect = TCustomGrid::CellRect(c, r);
    if (c >= 0 && r >= 0 && c < ColCount() && r < RowCount()) {
        rect.Right = rect.Left + ColWidths(c);
        rect.Bottom = rect.Top + RowHeights(r);
    }
    return rect;
}

namespace {

// Where a column or row starts, counted from the grid's origin with the lines
// scrolled out of view left out: the fixed lines' sizes, then from the first
// scrolled-in line on; a line scrolled out lies before it. It walks only the
// lines between the first scrolled-in line and this one, so a line in view
// costs the view, not the lines above it.
template <typename Size>
int scrolledStart(int Index, int Fixed, int First, Size size)
{
    int start = 0;
    for (int i = 0; i < std::min(Index, Fixed); ++i)
        start += size(i);
    if (Index < Fixed)
        return start;
    First = std::max(First, Fixed);
    for (int i = First; i < Index; ++i)
        start += size(i);
    for (int i = Index; i < First; ++i)
        start -= size(i);
    return start;
}

}  // namespace

TRect TBaseGrid::ComputeCellRect(int c, int r) const
{
    int left = scrolledStart(c, FixedCols(), LeftCol(), [this](int i) { return ColWidths(i); });
    int top = scrolledStart(r, FixedRows(), TopRow(), [this](int i) { return RowHeights(i); });
    const TRect origin = TCustomGrid::CellRect(LeftCol(), TopRow());
    const int offsetLeft = c < FixedCols() ? 0 : origin.Left - FixedColsWidth();
    const int offsetTop = r < FixedRows() ? 0 : origin.Top - FixedRowsHeight();
    left += offsetLeft;
    top += offsetTop;
    return {left, top, left + ColWidths(c), top + RowHeights(r)};
}

TPoint TBaseGrid::CellSize(int c, int r) const
{
    TRect rect = IsMergedCell(RealColIndex(c), r) ? CellRect(c, r) : ComputeCellRect(c, r);
    return {rect.Right - rect.Left, rect.Bottom - rect.Top};
}

void TBaseGrid::RepaintCell(int c, int r)
{
    // while an update batch holds the view's painting, the whole view is
    // painted when it ends: a cell's place need not be found per write
    if (!viewport()->updatesEnabled())
        return;
    // a cell whose rows all lie above or below the rows in view shows nowhere:
    // merging a cell in each row of a long grid must not find every cell's place
    const TGridRect range = ShownCellRange(c, r);
    if (range.Top >= FixedRows() && (range.Bottom < TopRow() || range.Top > TopRow() + VisibleRowCount()))
        return;
    const TRect rect = CellRect(c, r);
    if (rect.Right > rect.Left && rect.Bottom > rect.Top)
        viewport()->update(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}

int TBaseGrid::FixedColsWidth() const
{
    int width = 0;
    for (int i = 0; i < FixedCols(); ++i)
        width += ColWidths(i);
    return width;
}

int TBaseGrid::FixedRowsHeight() const
{
    int height = 0;
    for (int i = 0; i < FixedRows(); ++i)
        height += RowHeights(i);
    return height;
}
