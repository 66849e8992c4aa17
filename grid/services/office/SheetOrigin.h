#pragma once

// Where the sheet that a workbook load read starts (its used range need not
// start at A1): the export back into that sheet of that file writes each
// cell at the address it was read from, and names the sheet's own rows and
// columns in its messages. The export back also clears what the load read
// beyond what the grid still holds (rows or columns the user removed), so no
// record stays twice on the sheet.

#include <QtCore/QString>

#include <algorithm>

namespace grid_office {

struct SheetOrigin {
    QString File; // canonical (see SameWorkbookFile); empty when the grid holds no loaded sheet
    QString Sheet;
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
    void ColumnsMovedFrom(int Col) { FirstMovedCol = FirstMovedCol < 0 ? Col : std::min(FirstMovedCol, Col); }
};

// The file's own path, whatever link or spelling names it: its canonical
// path, or the absolute one while it does not exist.
QString WorkbookFileKey(const QString& FileName);

} // namespace grid_office
