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

TRect TBaseGrid::ComputeCellRect(int c, int r) const
{
    int left = 0;
    for (int i = 0; i < c; ++i)
        left += ColWidths(i);
    int top = 0;
    for (int i = 0; i < r; ++i)
        top += RowHeights(i);
    if (c >= FixedCols())
        for (int i = FixedCols(); i < LeftCol(); ++i)
            left -= ColWidths(i);
    if (r >= FixedRows())
        for (int i = FixedRows(); i < TopRow(); ++i)
            top -= RowHeights(i);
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
