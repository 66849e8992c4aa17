#pragma once

// Six records under one fixed row, id|kind|sub|qty|note, #1..#6 in order,
// and what the shape tests ask of them: a record's row by its id, the ids
// shown and the ids hidden.

#include "grid/engine/ExGrid.h"

#include <QtCore/QStringList>

namespace sixrecords {

// The heading row and six records given, under one fixed row.
inline void fillRows(TExStringGrid& g, const QStringList (&Rows)[7])
{
    g.SetColCount(5);
    g.SetRowCount(7);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            g.SetCells(c, r, Rows[r][c]);
}

inline void fill(TExStringGrid& g)
{
    const QStringList rows[] = {{"id", "kind", "sub", "qty", "note"},  {"#1", "A", "p", "10", "n1"},
                                {"#2", "B", "p", "20", "n2"},          {"#3", "B", "q", "30", "n3"},
                                {"#4", "A", "q", "40", "n4"},          {"#5", "C", "p", "50", "n5"},
                                {"#6", "A", "p", "60", "n6"}};
    fillRows(g, rows);
}

inline int rowOf(TExStringGrid& g, const char* id)
{
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        if (g.Cells(0, r) == id)
            return r;
    return -1;
}

inline int realOf(TExStringGrid& g, const char* id) { return g.DisplayToRealRow(rowOf(g, id)); }

// The ids of the shown records, and those of the hidden ones in real order.
inline QString shown(TExStringGrid& g)
{
    QStringList ids;
    for (int r = g.FixedRows(); r < g.RowCount(); ++r)
        ids << g.Cells(0, r);
    return ids.join(' ');
}

inline QString hidden(TExStringGrid& g)
{
    QStringList ids;
    for (int real = g.FixedRows(); real < g.TotalRowCount(); ++real)
        if (g.IsHiddenRow(real))
            ids << g.AllCells(0, real);
    return ids.join(' ');
}

} // namespace sixrecords
