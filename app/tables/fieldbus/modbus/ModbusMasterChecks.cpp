/*
 * Checks one row of a Modbus master table, for reading or writing, with the column offset and text
 * numbers taken from TModbusTable. BitRow decides whether points are bits or registers, which sets
 * the point limit and how LastByte counts. LastByte must come after the checks of NPoint and
 * Position: with at least 1 point and a position of at least 0 a real result cannot be negative,
 * which leaves -1 free for a bad start bit.
 */
#include "app/tables/fieldbus/modbus/ModbusMasterChecks.h"

#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

namespace {

bool BitRow(const QString& type, bool write)
{
    const QString t = UpperCase(Trim(type));
    // Input Status counts as bits only when reading; a type not matched here is handled as 2-byte
    // registers.
    return t == QLatin1String("COIL STATUS") || (!write && t == QLatin1String("INPUT STATUS"));
}

// The last byte of the data area the row fills or takes; -1 when a bit
// row's Start Bit is no bit.
int LastByte(const QStringList& cells, int o, bool write, bool bit)
{
    const int position =
        Typed_Hex_Int(cells.value(o + (write ? modbus_columns::Write_Position : modbus_columns::Read_Position)));
    const int npoint = Typed_Hex_Int(cells.value(o + modbus_columns::NPoint));
    // Three registers at position 20 end at 20 + 6 - 1 = 25.
    if (!bit)
        return position + 2 * npoint - 1;
    const int startBit = Typed_Hex_Int(cells.value(o + (write ? modbus_columns::Write_Bit : modbus_columns::Read_Bit)));
    if (Outside(startBit, 0, 7))
        return -1;
    // Ten bits from bit 7 at position 20 end at 20 + (10 + 7 - 1) / 8 = 22.
    return position + (npoint + startBit - 1) / 8;
}

} // namespace

TFieldFault Modbus_Row_Fault(const QStringList& cells, const TModbusTable& table, int nbyte)
{
    const int o = table.offset;
    const bool write = table.write;
    const TModbusTexts& t = table.texts;
    if (Field_Outside(cells, o + modbus_columns::Slave_ID, 1, 247))
        return {t.slave};
    if (cells.value(o + modbus_columns::Type).isEmpty())
        return {t.type};
    const bool bit = BitRow(cells.value(o + modbus_columns::Type), write);
    if (Field_Outside(cells, o + modbus_columns::Address, 0, 65535))
        return {t.address};
    // The most points one Modbus request may write or read, bits before registers.
    const int points = write ? (bit ? 1968 : 123) : (bit ? 2000 : 125);
    if (Field_Outside(cells, o + modbus_columns::NPoint, 1, points))
        return {t.npoint, QString::number(points)};
    // A write row may have poll time 0; a read row needs at least 1.
    if (Field_Outside(cells, o + modbus_columns::PollTime, write ? 0 : 1, 100000000))
        return {t.poll};
    if (Field_Outside(cells, o + (write ? modbus_columns::Write_MaxError : modbus_columns::Read_MaxError), 0, 100000000))
        return {t.maxError};
    if (Field_Outside(cells, o + (write ? modbus_columns::Write_Position : modbus_columns::Read_Position), 0, nbyte - 1))
        return {t.position, QString::number(nbyte - 1)};
    const int last = LastByte(cells, o, write, bit);
    if (last < 0)
        return {t.bit};
    if (last >= nbyte)
        return {t.lastByte};
    if (!write && table.topicShown && Trim(cells.value(o + modbus_columns::Read_Topic)).isEmpty())
        return {t.topic};
    return {};
}
