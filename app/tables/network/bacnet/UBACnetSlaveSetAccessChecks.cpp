/*
 * Holds the data types of both server pages in two constant tables and judges rows by them. The
 * type lists offered in the grids and the lookup in the row check come from the same tables, so an
 * offered type is also a known one. Default lengths are kept apart, in lists of capital names. The
 * functions share no changing state and depend only on their arguments, the tables and the
 * language texts.
 */
#include "app/tables/network/bacnet/UBACnetSlaveSetAccessChecks.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

#include <span>

namespace {

// A data type of a page: a binary type needs its start bit and takes one
// byte; the others take Length bytes within low..high, reported with
// `lengthFault` (0: any Length).
struct ServerDataType {
    const char* name;
    bool binary;
    int low, high, lengthFault;
};

// The order here is the order of the combo list. The names are also the cell texts that FindType
// compares, so after a renaming, rows stored under the old name no longer find their type.
constexpr ServerDataType Read_Types[] = {
    {"Analog Input", false, 1, 4, 1535},
    {"Analog Value", false, 1, 4, 1538},
    {"Binary Input", true, 0, 0, 0},
    {"Binary Value", true, 0, 0, 0},
    {"Positive Integer Value", false, 1, 4, 1536},
    {"Large Analog Value", false, 1, 8, 1537},
    {"Integer Value", false, 0, 0, 0},
    {"Multi State Input", false, 1, 4, 1539},
    {"Multi State Value", false, 1, 4, 1540},
    {"Life Safety Point", false, 1, 2, 1541},
    {"Life Safety Zone", false, 1, 2, 1542},
    {"Access Door", false, 1, 1, 1543},
    {"Accumulator", false, 1, 4, 1544},
};

constexpr ServerDataType Write_Types[] = {
    {"Analog Out", false, 1, 4, 1549},
    {"Analog Value", false, 1, 4, 1550},
    {"Binary Out", true, 0, 0, 0},
    {"Binary Value", true, 0, 0, 0},
    {"Positive Integer Value", false, 1, 4, 1551},
    {"Large Analog Value", false, 1, 8, 1552},
    {"Integer Value", false, 1, 4, 1553},
    {"Multi State Output", false, 1, 4, 1554},
    {"Multi State Value", false, 1, 4, 1555},
    {"Access Door", false, 1, 1, 1556},
};

// The texts of a page's faults.
struct PageFaults {
    int unit, position, bit, bytes;
};
constexpr PageFaults BACnet_Server_Read_Faults{1533, 1534, 1545, 1546};
constexpr PageFaults BACnet_Server_Write_Faults{1547, 1548, 1557, 1558};

// The span refers to constant arrays that live as long as the program, so the pointers FindType
// takes from it stay valid.
std::span<const ServerDataType> Types(TBACnetDirection direction)
{
    if (direction == TBACnetDirection::Read)
        return Read_Types;
    return Write_Types;
}

const ServerDataType* FindType(const QString& name, TBACnetDirection direction)
{
    for (const ServerDataType& type : Types(direction)) {
        if (name == QLatin1String(type.name))
            return &type;
    }
    return nullptr;
}

} // namespace

QStringList BACnet_Server_Data_Types(TBACnetDirection direction)
{
    QStringList names;
    for (const ServerDataType& type : Types(direction))
        names << QLatin1String(type.name);
    return names;
}

QString BACnet_Server_Default_Length(const QString& selection)
{
    // The selection is put in capitals once, so the names below must be written in capitals to
    // match.
    const QString type = UpperCase(selection);
    for (const char* four : {"ANALOG OUT", "ANALOG VALUE", "POSITIVE INTEGER VALUE", "INTEGER VALUE",
                             "MULTI STATE OUTPUT", "MULTI STATE VALUE"}) {
        if (type == QLatin1String(four))
            return QStringLiteral("4");
    }
    for (const char* one : {"BINARY OUT", "BINARY VALUE", "ACCESS DOOR", "OCTET STRING"}) {
        if (type == QLatin1String(one))
            return QStringLiteral("1");
    }
    return type == QLatin1String("LARGE ANALOG VALUE") ? QStringLiteral("8") : QString();
}

QString BACnet_Server_Row_Fault(const QStringList& cells, TBACnetDirection direction, int nbyte)
{
    const PageFaults& faults = direction == TBACnetDirection::Read ? BACnet_Server_Read_Faults : BACnet_Server_Write_Faults;
    // The first fault found is returned, in the order unit, position, bit or length, end of the
    // value. A missing cell reads as an empty text, so a short row needs no check of its own.
    if (!WholeIn(cells.value(BACnet_Server_Unit_Column), 0, 65535))
        return Lang_Texts[faults.unit];
    int position = 0;
    if (!Typed_Whole(cells.value(BACnet_Server_Position_Column), position) || Outside(position, 0, nbyte - 1))
        return Lang_Texts[faults.position] + QString::number(nbyte - 1);

    const ServerDataType* type = FindType(cells.value(1), direction);
    // Kept in 64 bits because a large typed Length added to the position could overflow an int.
    qint64 last = position;
    if (type && type->binary) {
        if (Trim(cells.value(BACnet_Server_Bit_Column)).isEmpty())
            return Lang_Texts[faults.bit];
    } else {
        // A Length that is no number counts as 0, which is below the lower bound 1 of the types
        // that have a length fault.
        const int length = Typed_Int(cells.value(BACnet_Server_Length_Column), 0);
        if (type && type->lengthFault && Outside(length, type->low, type->high))
            return Lang_Texts[type->lengthFault];
        // With 1500 bytes, Position 1496 and Length 4 end at byte 1499 and fit; Position 1497 ends
        // at 1500 and gives the bytes fault.
        last = qint64(position) + length - 1;
    }
    return last < nbyte ? QString() : Lang_Texts[faults.bytes];
}
