#pragma once

// Look-ups the grouped-grid tests share: a column by its caption in the fixed
// row, a record's row by its "id" cell, a first-level header by its text; and
// a filter on the "qty" column.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QtCore/QString>

namespace groupedlookups {

inline int colOf(TExStringGrid& g, const QString& caption)
{
    for (int c = 0; c < g.ColCount(); ++c)
        if (g.Cells(c, 0) == caption)
            return c;
    return -1;
}

inline int rowOf(TExStringGrid& g, const QString& id)
{
    const int c = colOf(g, "id");
    for (int r = 1; r < g.RowCount(); ++r)
        if (g.Cells(c, r) == id)
            return r;
    return -1;
}

// The first-level header of the group of Value, by the text it stores.
inline int headerRow(TExStringGrid& g, const QString& Value)
{
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (g.IsNode(r) && g.GetNodeLevel(r) == 1 && g.GridCells(1, r) == Value)
            return r;
    return -1;
}

// A filter on the qty column: Condition must hold for a row to show.
inline void filterQty(TExStringGrid& g, const char* Condition)
{
    TFilterData* condition = g.Filter()->Add();
    condition->SetColumn(colOf(g, "qty"));
    condition->SetCondition(Condition);
    g.SetFilterActive(true);
}

} // namespace groupedlookups
