/*
 * Checks a TCP row from left to right: the IP address, the port, then the rest through
 * Modbus_Row_Fault with offset 2. The first fault ends the check, and its text number depends on
 * whether the row is from the read or the write table.
 */
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_AccessChecks.h"

#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/fieldbus/modbus/ModbusMasterChecks.h"

namespace {

constexpr int TCP_IP_Column = 2;
constexpr int Port_Column = 3;

constexpr TModbusTexts TCP_Read_Texts{3141, 3142, 3143, 3144, 3199, 3146, 3147, 3148, 3149, 3198};
// The last entry, topic, is 0 because the write table has no Topic column.
constexpr TModbusTexts TCP_Write_Texts{3152, 3153, 3154, 3155, 3156, 3157, 3158, 3159, 3160, 0};

} // namespace

bool Check_IP_Address(const QString& text)
{
    const QStringList parts = text.split(QChar(u'.'));
    if (text.isEmpty() || parts.size() != 4)
        return true;
    for (const QString& part : parts) {
        // "10..0.1" also splits into four parts, so an empty part has to be refused by itself.
        if (part.isEmpty() || Outside(Typed_Hex_Int(part), 0, 255))
            return true;
    }
    return false;
}

TFieldFault Modbus_TCP_Row_Fault(const QStringList& cells, bool write, int nbyte, bool topicShown)
{
    // True means a bad address here. A missing cell reads as empty text and is refused too.
    if (Check_IP_Address(cells.value(TCP_IP_Column)))
        return {write ? 3150 : 3139};
    if (Field_Outside(cells, Port_Column, 0, 65535))
        return {write ? 3151 : 3140};
    return Modbus_Row_Fault(cells, {write, 2, write ? TCP_Write_Texts : TCP_Read_Texts, topicShown}, nbyte);
}
