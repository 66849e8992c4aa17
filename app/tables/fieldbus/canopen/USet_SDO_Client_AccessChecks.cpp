/*
 * Checks one SDO client request cell by cell and returns the first fault, with the differences
 * between reads and writes held in two constant sets of values.
 */
#include "app/tables/fieldbus/canopen/USet_SDO_Client_AccessChecks.h"

TRowFault SDO_Client_Row_Fault(const QStringList& cells, bool write, int lastAddress)
{
    enum Column { Device_ID = 1, Index = 2, SubIndex = 3, NByte = 4, Poll_Time = 5 };

    struct TableFaults {
        int device, index, subIndex, nbyte, poll, firstAddress;
        int pollLow, addressColumn;
    };

    // The last two values are the lowest poll time and the column of Address_B1: a read needs at
    // least 1, while a write may have 0.
    constexpr TableFaults Read_Faults{3661, 3662, 3663, 3664, 3665, 3666, 1, 6};
    constexpr TableFaults Write_Faults{3670, 3671, 3672, 3673, 3674, 3675, 0, 7};

    const TableFaults& f = write ? Write_Faults : Read_Faults;
    if (Cell_Outside(cells, Device_ID, 1, 127))
        return {f.device};
    if (Cell_Outside(cells, Index, 0x1000, 0xFFFF))
        return {f.index};
    if (Cell_Outside(cells, SubIndex, 0, 0xFF))
        return {f.subIndex};
    const int count = SDO_Byte_Count(cells, NByte);
    // Zero stands for an N Byte that is not allowed, so the address check below always gets a
    // usable count.
    if (count == 0)
        return {f.nbyte};
    if (Cell_Outside(cells, Poll_Time, f.pollLow, 100000000))
        return {f.poll};
    return Address_Fault(cells, f.addressColumn, count, f.firstAddress, lastAddress);
}
