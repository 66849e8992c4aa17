#pragma once

// Where the sheet that a workbook load read starts (its used range need not
// start at A1): the export back into that sheet of that file writes each
// cell at the address it was read from, and names the sheet's own rows and
// columns in its messages. The export back also clears what the load read
// beyond what the grid still holds (rows or columns the user removed), so no
// record stays twice on the sheet.

#include "platform/core/files/FileReplacement.h"

#include <QtCore/QString>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace grid_office {

struct SheetOrigin {
    QString File; // canonical (see SameWorkbookFile); empty when the grid holds no loaded sheet
    QString Sheet;
    // What the sheet held when the grid read or last wrote it (the
    // server's fingerprint of its values and formulas, stored results left
    // out), and the file's stamp taken before that reading or after that
    // writing: an export back into a file whose sheet another program
    // changed since is refused, so that its changes are not written over.
    QString Fingerprint;
    platform::FileStamp Stamp;
    // What the grid shows of each formula cell of the sheet (its stored
    // result as the grid took it), by the cell's sheet row and column: where
    // another program computed them again since, the grid takes the new
    // results before an export back, unless the user typed over them.
    std::map<std::pair<int, int>, QString> Results;
    int Row = 1;
    int Col = 1;
    int Rows = 0; // the used range the load read, in sheet rows and columns
    int Cols = 0;
    // The grid row and shown column that took the sheet's first row and
    // column (after the fixed ones when the load left them free): the
    // export back maps the grid to the sheet from there, whatever the
    // fixed cells' saving is then.
    int GridRow = 0;
    int GridCol = 0;
    // The first grid column (real index) that the user inserted, moved,
    // swapped or removed since the load: from there the grid's columns no
    // longer stand where the sheet's stood. -1 while none did.
    int FirstMovedCol = -1;
    // Per real grid column: the sheet column (1-based) whose cells it
    // holds, 0 for one the user inserted or the load did not fill. The
    // export back has the sheet's cells follow their columns, their styles
    // and number formats too.
    std::vector<int> ColumnSource;

    // By sheet column: the unit (h, m or s) of a column the load read
    // durations from, one unit only and no numbers or dates beside them.
    // Written elsewhere than back into that sheet, a text of such a column
    // that reads as a duration of its unit stays one, under its format.
    std::map<int, QChar> DurationColumns;

    // Each loaded record by the grid's identity of its row (the identity of
    // its first cell, which travels with the row through every sort,
    // insertion, removal, move, drag, edit and undo) to the sheet row it
    // was read from: the export back takes each record's move, removal or
    // insertion from this, never from its texts.
    std::unordered_map<int, int> RecordRows;

    int SourceOf(int Col) const { return Col >= 0 && Col < int(ColumnSource.size()) ? ColumnSource[size_t(Col)] : 0; }
    // The duration unit of grid column Col (real index), null for none.
    QChar DurationUnitOf(int Col) const
    {
        const auto it = DurationColumns.find(SourceOf(Col));
        return it == DurationColumns.end() ? QChar() : it->second;
    }
    void ColumnsInserted(int Col, int Count, bool BeforeLast)
    {
        if (Col < 0 || Count <= 0)
            return;
        if (BeforeLast)
            movedFrom(Col);
        if (Col <= int(ColumnSource.size()))
            ColumnSource.insert(ColumnSource.begin() + Col, size_t(Count), 0);
    }
    void ColumnsRemoved(int Col, int Count)
    {
        if (Col < 0 || Count <= 0)
            return;
        movedFrom(Col);
        if (Col < int(ColumnSource.size()))
            ColumnSource.erase(ColumnSource.begin() + Col, ColumnSource.begin() + std::min(Col + Count, int(ColumnSource.size())));
    }
    // The column From now stands at To, those between moved by one.
    void ColumnMoved(int From, int To)
    {
        if (From < 0 || To < 0)
            return;
        movedFrom(std::min(From, To));
        ColumnSource.resize(std::max(ColumnSource.size(), size_t(std::max(From, To) + 1)));
        const int source = ColumnSource[size_t(From)];
        ColumnSource.erase(ColumnSource.begin() + From);
        ColumnSource.insert(ColumnSource.begin() + To, source);
    }
    void ColumnsSwapped(int A, int B)
    {
        if (A < 0 || B < 0)
            return;
        movedFrom(std::min(A, B));
        ColumnSource.resize(std::max(ColumnSource.size(), size_t(std::max(A, B) + 1)));
        std::swap(ColumnSource[size_t(A)], ColumnSource[size_t(B)]);
    }

private:
    void movedFrom(int Col) { FirstMovedCol = FirstMovedCol < 0 ? Col : std::min(FirstMovedCol, Col); }
};

// The file's own path, whatever link or spelling names it: its canonical
// path, or the absolute one while it does not exist.
QString WorkbookFileKey(const QString& FileName);

} // namespace grid_office
