/*
 * Lets a test prepare a grid with Fill, paste into it, and compare the outcome through Column or
 * through the entries collected in marks. ClipGrid notes a call and then hands it on to the base
 * class, so the paste runs as in a plain grid; the helpers take the base type and serve both.
 */
#pragma once

// A grid for clipboard tests: editing on, no fixed cells, the texts given,
// and a record of what the paste told MarkPastedRowsModified.

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QStringList>

#include <vector>

namespace cliptest {

class ClipGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;

    void MarkPastedRowsModified(const TPoint& Source, const TRect& Rect, TClipOperation Operation) override
    {
        // An entry reads like "(0,0) [2,2,3,3] copy": source point, then left, top, right, bottom.
        // Whatever is not coCut is written as copy.
        marks << QStringLiteral("(%1,%2) [%3,%4,%5,%6] %7")
                     .arg(Source.X)
                     .arg(Source.Y)
                     .arg(Rect.Left)
                     .arg(Rect.Top)
                     .arg(Rect.Right)
                     .arg(Rect.Bottom)
                     .arg(Operation == coCut ? "cut" : "copy");
        TExStringGrid::MarkPastedRowsModified(Source, Rect, Operation);
    }

    QStringList marks;
};

inline void Fill(TExStringGrid& grid, int cols, int rows, const std::vector<std::vector<QString>>& texts = {})
{
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    grid.SetOptions(grid.Options() | goEditing);
    // The outer index is the row, though SetCells takes the column first. Rows may differ in
    // length; a cell without a text here is left as it was.
    for (int r = 0; r < int(texts.size()); ++r)
        for (int c = 0; c < int(texts[size_t(r)].size()); ++c)
            grid.SetCells(c, r, texts[size_t(r)][size_t(c)]);
}

inline std::vector<QString> Column(TExStringGrid& grid, int col)
{
    std::vector<QString> texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts.push_back(grid.Cells(col, r));
    return texts;
}

// Day-month-year with "/" and "." for decimals.
inline TFormatSettings DayFirst()
{
    return TFormatSettings{u'.', u',', u'/', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};
}

} // namespace cliptest
