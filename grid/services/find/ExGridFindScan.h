#pragma once

// The order in which a find walks the cells of a grid, apart from the grid:
// the range of the options, the one step away from a start cell, the row and
// column restrictions, and the walk itself. A find that resumes at its last hit
// examines the cell after it; nothing wraps around at the end of the range.

#include "grid/engine/ExGridTypes.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/paint/Geometry.h"

#include <functional>

// What a find needs to know of the grid; columns and rows are display indexes.
struct TFindGridShape {
    int ColCount = 0;
    int RowCount = 0;
    int FixedCols = 0;
    int FixedRows = 0;
    int FixedRightCols = 0;
    int FixedFooters = 0;
    int NumHiddenColumns = 0;
    int NumHiddenRows = 0;
    TGridRect Selection;
    int Col = 0;
    int Row = 0;
    int FindCol = 0;
    int FindRow = 0;
};

// The first and last column and row a find covers, both ends inside.
struct TFindRange {
    int FirstCol = 0;
    int LastCol = -1;
    int FirstRow = 0;
    int LastRow = -1;
    friend bool operator==(const TFindRange&, const TFindRange&) = default;
};

// Whether a find result is the miss, (-1, -1).
inline bool isFindMiss(TPoint Hit)
{
    return Hit.X == -1 && Hit.Y == -1;
}

class TFindScan {
public:
    // Ignored tells the columns the row-by-row walk skips.
    TFindScan(const TFindGridShape& Shape, TFindParams Params, TPoint Start,
              std::function<bool(int ACol)> Ignored = {});

    // False for a grid without searchable cells: nothing is walked.
    bool Searchable() const;
    TFindRange Range() const;
    // Where the walk begins, after the step and the restrictions.
    TPoint First() const;
    // Walks the cells in order until Visit answers true; that cell, or (-1, -1).
    TPoint Run(const std::function<bool(int ACol, int ARow)>& Visit) const;

private:
    void stepFromStart(TPoint Start);
    void restrict(TPoint Start);
    TPoint walkRows(const std::function<bool(int, int)>& Visit) const;
    TPoint walkCols(const std::function<bool(int, int)>& Visit) const;

    TFindParams m_params;
    bool m_searchable = false;
    TFindRange m_range;
    TPoint m_first;
    std::function<bool(int)> m_ignored;
};
