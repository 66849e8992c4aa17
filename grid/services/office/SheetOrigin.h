#pragma once

// Where the sheet that a workbook load read starts (its used range need not
// start at A1): the export back into that sheet of that file writes each
// cell at the address it was read from, and names the sheet's own rows and
// columns in its messages.

#include <QtCore/QString>

namespace grid_office {

struct SheetOrigin {
    QString File; // absolute; empty when the grid holds no loaded sheet
    QString Sheet;
    int Row = 1;
    int Col = 1;
};

} // namespace grid_office
