#include "app/tables/fieldbus/FieldbusRowCheck.h"

#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/SysUtils.h"

bool Field_Outside(const QStringList& cells, int column, int low, int high)
{
    return Outside(Typed_Int(cells.value(column)), low, high);
}

bool Enabled_Exactly(const QString& enableCell)
{
    return Trim(enableCell) == QLatin1String("Y");
}

bool Enabled_Any_Case(const QString& enableCell)
{
    return UpperCase(Trim(enableCell)) == QLatin1String("Y");
}

int First_Row_Fault(TExColumnGrid* grid, int used, const TFieldEnabled& enabled, const TFieldRule& rule,
                    TFieldFault& fault)
{
    for (int r = 1; r <= used; ++r) {
        if (!enabled(grid->AllCells(1, r)))
            continue;
        fault = rule(Grid_Row_Cells(grid, r));
        if (fault)
            return r;
    }
    return 0;
}
