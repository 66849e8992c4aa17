/*
 * Works out which cells a grid search examines and in what order, knowing the grid through a
 * TFindGridShape and the cell test through a callback. The constructor does the planning: it takes
 * the range from the options, steps one cell away from the start, narrows the range to a chosen
 * row or column and then corrects the first cell to match. Run walks from that cell, by rows or by
 * columns, until the callback accepts a cell or the range ends. The plan stays fixed once built,
 * so resuming a search takes a new TFindScan started at the last hit.
 */
#include "grid/services/find/ExGridFindScan.h"

namespace {

// The selection wins over fnIncludeFixed; without either, the fixed lines are cut off at both
// ends. Ten columns with one fixed on the left and one on the right give columns 1 to 8.
TFindRange rangeOf(const TFindGridShape& s, TFindParams o)
{
    TFindRange r;
    if (o.Contains(fnSelectedCells)) {
        r = {s.Selection.Left, s.Selection.Right, s.Selection.Top, s.Selection.Bottom};
    } else if (o.Contains(fnIncludeFixed)) {
        r = {0, s.ColCount - 1, 0, s.RowCount - 1};
    } else {
        r = {s.FixedCols, s.ColCount - 1 - s.FixedRightCols, s.FixedRows, s.RowCount - 1 - s.FixedFooters};
    }
    // Hidden lines lengthen the range at its end, so indexes may go past ColCount - 1 or RowCount
    // - 1.
    if (o.Contains(fnIncludeHiddenColumns))
        r.LastCol += s.NumHiddenColumns;
    if (o.Contains(fnIncludeHiddenRows))
        r.LastRow += s.NumHiddenRows;
    return r;
}

} // namespace

TFindScan::TFindScan(const TFindGridShape& Shape, TFindParams Params, TPoint Start,
                     std::function<bool(int ACol)> Ignored)
    : m_params(Params), m_ignored(std::move(Ignored))
{
    // Hidden rows count here whatever the options say. With one fixed row, RowCount 1 and five
    // hidden rows the test passes, as 6 is not 1; the rows then run from 1 to 5 if hidden rows are
    // included, and from 1 to 0, an empty range, if not.
    m_searchable = !(Shape.ColCount == Shape.FixedCols || Shape.ColCount == 0 ||
                     Shape.RowCount + Shape.NumHiddenRows == Shape.FixedRows || Shape.RowCount == 0);
    m_range = rangeOf(Shape, Params);
    // The step has to see the whole range, before it shrinks to one line below; restrict then
    // moves the result onto that line.
    stepFromStart(Start);
    if (Params.Contains(fnFindInCurrentRow))
        m_range.FirstRow = m_range.LastRow = Shape.Row;
    // Assigned after the current row, so the preset row wins when both options are set; the
    // columns below work alike.
    if (Params.Contains(fnFindInPresetRow))
        m_range.FirstRow = m_range.LastRow = Shape.FindRow;
    if (Params.Contains(fnFindInCurrentCol))
        m_range.FirstCol = m_range.LastCol = Shape.Col;
    if (Params.Contains(fnFindInPresetCol))
        m_range.FirstCol = m_range.LastCol = Shape.FindCol;
    // a preset line outside the grid holds no cell to search, nor does the
    // current line of a current cell parked outside the cells
    const int cols = Shape.ColCount + (Params.Contains(fnIncludeHiddenColumns) ? Shape.NumHiddenColumns : 0);
    const int rows = Shape.RowCount + (Params.Contains(fnIncludeHiddenRows) ? Shape.NumHiddenRows : 0);
    if ((Params.Contains(fnFindInPresetCol) && (Shape.FindCol < 0 || Shape.FindCol >= cols)) ||
        (Params.Contains(fnFindInPresetRow) && (Shape.FindRow < 0 || Shape.FindRow >= rows)) ||
        (Params.Contains(fnFindInCurrentCol) && Shape.Col >= Shape.ColCount) ||
        (Params.Contains(fnFindInCurrentRow) && Shape.Row >= Shape.RowCount))
        m_searchable = false;
    restrict(Start);
}

bool TFindScan::Searchable() const { return m_searchable; }

TFindRange TFindScan::Range() const { return m_range; }

TPoint TFindScan::First() const { return m_first; }

// One step away from a start cell, so that a find resuming at a hit goes on
// after it; (-1, -1) means the first cell (the last one backwards).
void TFindScan::stepFromStart(TPoint Start)
{
    const TFindRange& r = m_range;
    const TPoint firstCell{r.FirstCol, r.FirstRow};
    const TPoint lastCell{r.LastCol, r.LastRow};
    const bool backward = m_params.Contains(fnBackward);
    if (Start.X == -1 && Start.Y == -1) {
        m_first = backward ? lastCell : firstCell;
        return;
    }
    // The step may land one past the edge, and the walk relies on that. With columns 1 to 4 going
    // left to right, a start at (4, 2) gives (5, 2): row 2 has nothing left and the walk goes on
    // at (1, 3).
    TPoint p = Start;
    if (m_params.Contains(fnDirectionLeftRight)) {
        if (!backward)
            p = p.X <= r.LastCol ? TPoint{p.X + 1, p.Y} : p.Y <= r.LastRow ? TPoint{p.X, p.Y + 1} : firstCell;
        else
            p = p.X >= r.FirstCol ? TPoint{p.X - 1, p.Y} : p.Y >= r.FirstRow ? TPoint{p.X, p.Y - 1} : lastCell;
    } else {
        if (!backward)
            p = p.Y <= r.LastRow ? TPoint{p.X, p.Y + 1} : p.X <= r.LastCol ? TPoint{p.X + 1, p.Y} : firstCell;
        else
            p = p.Y >= r.FirstRow ? TPoint{p.X, p.Y - 1} : p.X >= r.FirstCol ? TPoint{p.X - 1, p.Y} : lastCell;
    }
    m_first = p;
}

// A restricted line starts at its own first cell; a start already on that
// line moves on along it, so that the last hit is not found again. With both
// lines restricted that move is kept, so a resumed find never examines its
// last hit again (a replacement that keeps the text would never end).
void TFindScan::restrict(TPoint Start)
{
    const bool fromStart = !(Start.X == -1 && Start.Y == -1);
    const int dir = m_params.Contains(fnBackward) ? -1 : 1;
    const bool rows = m_params.Contains(fnDirectionLeftRight);
    const bool colRestricted = m_params.Contains(fnFindInCurrentCol) || m_params.Contains(fnFindInPresetCol);
    const bool rowRestricted = m_params.Contains(fnFindInCurrentRow) || m_params.Contains(fnFindInPresetRow);
    bool movedOn = false;
    if (colRestricted) {
        m_first.X = m_range.FirstCol;
        // Going by rows, the step went sideways out of the column, so one along it replaces it: a
        // hit at (3, 5) in a search of column 3 resumes at (3, 6), or at (3, 4) backwards.
        if (rows && fromStart && Start.X == m_range.FirstCol) {
            m_first = {m_range.FirstCol, Start.Y + dir};
            movedOn = true;
        }
    }
    if (rowRestricted && !movedOn) {
        m_first.Y = m_range.FirstRow;
        // The mirror case, going by columns: a hit at (3, 5) in a search of row 5 resumes at (4,
        // 5).
        if (!rows && fromStart && Start.Y == m_range.FirstRow)
            m_first = {Start.X + dir, m_range.FirstRow};
    }
}

TPoint TFindScan::Run(const std::function<bool(int ACol, int ARow)>& Visit) const
{
    if (!m_searchable)
        return {-1, -1};
    return m_params.Contains(fnDirectionLeftRight) ? walkRows(Visit) : walkCols(Visit);
}

TPoint TFindScan::walkRows(const std::function<bool(int, int)>& Visit) const
{
    const bool backward = m_params.Contains(fnBackward);
    const int dir = backward ? -1 : 1;
    const auto rowInside = [&](int r) { return r >= m_range.FirstRow && r <= m_range.LastRow; };
    const auto colInside = [&](int c) { return c >= m_range.FirstCol && c <= m_range.LastCol; };
    bool firstLine = true;
    // A first row outside the range ends the walk at once; this is how a search held to a single
    // cell stops after its hit.
    for (int r = m_first.Y; rowInside(r); r += dir) {
        const int from = firstLine ? m_first.X : backward ? m_range.LastCol : m_range.FirstCol;
        firstLine = false;
        for (int c = from; colInside(c); c += dir) {
            // An empty m_ignored skips nothing.
            if (m_ignored && m_ignored(c))
                continue;
            if (Visit(c, r))
                return {c, r};
        }
    }
    return {-1, -1};
}

// The twin of walkRows with rows and columns swapped, except that it does not ask m_ignored: Visit
// gets those columns too.
TPoint TFindScan::walkCols(const std::function<bool(int, int)>& Visit) const
{
    const bool backward = m_params.Contains(fnBackward);
    const int dir = backward ? -1 : 1;
    const auto rowInside = [&](int r) { return r >= m_range.FirstRow && r <= m_range.LastRow; };
    const auto colInside = [&](int c) { return c >= m_range.FirstCol && c <= m_range.LastCol; };
    bool firstLine = true;
    for (int c = m_first.X; colInside(c); c += dir) {
        const int from = firstLine ? m_first.Y : backward ? m_range.LastRow : m_range.FirstRow;
        firstLine = false;
        for (int r = from; rowInside(r); r += dir)
            if (Visit(c, r))
                return {c, r};
    }
    return {-1, -1};
}
