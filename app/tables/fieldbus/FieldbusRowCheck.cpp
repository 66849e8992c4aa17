/*
 * Tests single cells against a range and walks a grid's data rows from row 1, handing the cells of
 * each chosen row to a rule until one reports a fault.
 */
#include "app/tables/fieldbus/FieldbusRowCheck.h"

#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/text/SysUtils.h"

bool Field_Outside(const QStringList& cells, int column, int low, int high)
{
    return Outside(Typed_Hex_Int(cells.value(column)), low, high);
}

int First_Row_Fault(TExColumnGrid* grid, int used, const TFieldRule& rule, TFieldFault& fault, TFieldRows rows)
{
    for (int r = 1; r <= used; ++r) {
        if (rows == TFieldRows::Enabled && !Check_Box_Ticked(grid->AllCells(1, r)))
            continue;
        // Overwritten at each checked row; when no row is checked it keeps the caller's value.
        fault = rule(Grid_Row_Cells(grid, r));
        if (fault)
            return r;
    }
    return 0;
}
