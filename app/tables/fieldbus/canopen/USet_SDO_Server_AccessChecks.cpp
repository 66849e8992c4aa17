/*
 * Checks the rows of two SDO tables, read and write, in two passes. The row check tests one row's
 * cells in a fixed order (Index, SubIndex, byte count, then address) and stops at the first fault,
 * choosing its text numbers by table. The pair check then walks both tables in order and remembers
 * where each Index and SubIndex pair was first used.
 */
#include "app/tables/fieldbus/canopen/USet_SDO_Server_AccessChecks.h"

#include "app/tables/common/TableEditorFrame.h"

#include <QHash>
#include <QPair>

namespace {

enum SDOServerColumn { Index = 1, SubIndex = 2, NByte = 3, Address_B1 = 4 };

struct TableFaults {
    int index, subIndex, nbyte, firstAddress;
};

constexpr TableFaults Read_Faults{3751, 3752, 3753, 3754};
constexpr TableFaults Write_Faults{3758, 3759, 3760, 3761};

// By the table of the repeating row, then of the earlier one: read after
// read, write after read, write after write.
constexpr int Repeated_Read_Read = 3766;
constexpr int Repeated_Write_Read = 3767;
constexpr int Repeated_Write_Write = 3768;

} // namespace

TRowFault SDO_Server_Row_Fault(const QStringList& cells, bool write, int lastAddress)
{
    const TableFaults& f = write ? Write_Faults : Read_Faults;
    if (Cell_Outside(cells, Index, 0x2000, 0x5FFF))
        return {f.index};
    if (Cell_Outside(cells, SubIndex, 0, 0xFF))
        return {f.subIndex};
    // The count is needed before the address can be judged, since the address check takes it; a
    // count of 0 marks a cell that gives no usable size.
    const int count = SDO_Byte_Count(cells, NByte);
    if (count == 0)
        return {f.nbyte};
    return Address_Fault(cells, Address_B1, count, f.firstAddress, lastAddress);
}

TSDO_Pair_Fault SDO_Server_Repeated_Pair(const QList<QList<QStringList>>& tables)
{
    QHash<QPair<int, int>, QPair<int, int>> firstUse; // pair -> grid, row
    for (int g = 0; g < tables.size(); ++g) {
        for (int r = 0; r < tables[g].size(); ++r) {
            const QStringList& cells = tables[g][r];
            const QPair<int, int> pair(Typed_Hex_Int(cells.value(Index)), Typed_Hex_Int(cells.value(SubIndex)));
            const auto earlier = firstUse.constFind(pair);
            if (earlier == firstUse.constEnd()) {
                // Rows are kept counting from 1, so they can go into the fault as they are.
                firstUse.insert(pair, {g, r + 1});
                continue;
            }
            // In grid 0 the earlier row must also be a read row, because the write table is walked
            // later. Example: write row 3 repeating read row 2 gives {1, 3, 0, 2, 3767}.
            const int text = g == 0 ? Repeated_Read_Read
                : earlier->first == 0 ? Repeated_Write_Read
                                      : Repeated_Write_Write;
            return {g, r + 1, earlier->first, earlier->second, text};
        }
    }
    return {};
}
