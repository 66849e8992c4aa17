/*
 * Reads number cells of a CANopen row and tests them against their limits, for the rules of the
 * PDO and SDO tables.
 */
#include "app/tables/fieldbus/canopen/CANopenChecks.h"

#include "app/tables/common/TableEditorFrame.h"

bool Cell_Outside(const QStringList& cells, int column, int low, int high)
{
    return Outside(Typed_Hex_Int(cells.value(column)), low, high);
}

TRowFault Address_Fault(const QStringList& cells, int firstColumn, int count, int firstText, int last)
{
    for (int k = 0; k < count; ++k) {
        // With firstText 100, the third cell (k = 2) reports text 102.
        if (Cell_Outside(cells, firstColumn + k, 0, last))
            return {firstText + k, last};
    }
    return {};
}

int SDO_Byte_Count(const QStringList& cells, int column)
{
    const int count = Typed_Hex_Int(cells.value(column));
    // A count of 3 gives 0, just like an unreadable cell.
    return count == 1 || count == 2 || count == 4 ? count : 0;
}
