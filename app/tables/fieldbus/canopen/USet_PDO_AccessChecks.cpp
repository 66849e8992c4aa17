/*
 * Checks the cells of one PDO row in a fixed order and returns the text number of the first fault,
 * or an empty result; the directions differ only in their texts and the upper limit of the time.
 */
#include "app/tables/fieldbus/canopen/USet_PDO_AccessChecks.h"

#include "app/tables/common/TableEditorFrame.h"

TRowFault PDO_Row_Fault(const QStringList& cells, bool transmit, int lastAddress)
{
    enum Column { COB_ID = 1, Dimension = 2, Address_B1 = 3, Time = 11 };

    // The texts of a table's faults in the order of the checks.
    struct TableFaults {
        int cobId, dimension, firstAddress, time;
        int timeHigh;
    };

    constexpr TableFaults Receive_Faults{3569, 3570, 3571, 3579, 65535};
    constexpr TableFaults Transmit_Faults{3580, 3581, 3582, 3590, 100000000};

    const TableFaults& f = transmit ? Transmit_Faults : Receive_Faults;
    if (Cell_Outside(cells, COB_ID, 0, 0x7FF))
        return {f.cobId};
    const int dimension = Typed_Hex_Int(cells.value(Dimension));
    // Must come before the address check, which it tells how many cells count: 3 means columns 3
    // to 5.
    if (Outside(dimension, 1, 8))
        return {f.dimension};
    if (const TRowFault fault = Address_Fault(cells, Address_B1, dimension, f.firstAddress, lastAddress))
        return fault;
    if (Cell_Outside(cells, Time, 0, f.timeHigh))
        return {f.time};
    return {};
}
