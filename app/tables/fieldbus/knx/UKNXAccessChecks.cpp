/*
 * Checks a row's addresses, then its message, then its data, and reports the first fault found.
 * The data step depends on its own order: the start bit and the length are confirmed before they
 * are turned into whole bytes and added to Position.
 */
#include "app/tables/fieldbus/knx/UKNXAccessChecks.h"

#include "app/shell/UComon.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"

namespace {

enum KNXColumn {
    Source = 2,
    Destination = 3,
    APCI = 4,
    Priority = 5,
    Format = 6,
    Factor = 7,
    Extended = 8,
    OnTimer = 12,
    PollTime = 13,
    Position = 14,
    BitMode = 15,
    Length = 16,
    TimeOut = 17,
};

bool Ticked(const QStringList& cells, int column)
{
    return Check_Box_Ticked(cells.value(column));
}

TFieldFault AddressFault(const QStringList& cells)
{
    if (Check_KNX_Address(Trim(cells.value(Source)), false, true) != 0)
        return {4549};
    // The destination's own form decides whether it is checked as a group address and which text a
    // fault gets; the source is checked with the group flag off.
    const QString destination = Trim(cells.value(Destination));
    const bool group = Is_Group_Address(destination);
    if (Check_KNX_Address(destination, group, true) != 0)
        return {group ? 4551 : 4550};
    return {};
}

TFieldFault MessageFault(const QStringList& cells)
{
    const QString apci = UpperCase(cells.value(APCI));
    if (apci != QLatin1String("READ") && apci != QLatin1String("WRITE") && Field_Outside(cells, APCI, 0, 1023))
        return {4552};
    if (!KNX_Priorities().contains(cells.value(Priority)))
        return {4553};
    if (Trim(cells.value(Format)).isEmpty())
        return {4554};
    // An empty factor is allowed, and the parsed value is dropped: only whether it reads as a
    // number matters.
    float factor = 0;
    if (!Trim(UpperCase(cells.value(Factor))).isEmpty()
        && !Str_To_Float_Sep(cells.value(Factor), Get_Decimal_Separator(), factor))
        return {4565};
    if (Ticked(cells, OnTimer) && Field_Outside(cells, PollTime, 1, 100000000))
        return {4555};
    return {};
}

TFieldFault DataFault(const QStringList& cells, int maxNumByte)
{
    if (Field_Outside(cells, Position, 0, maxNumByte - 1))
        return {4556, QString::number(maxNumByte - 1)};
    // Any text but "No", an empty cell included, is taken as a start bit, and Length then counts
    // bits instead of bytes.
    const bool bitMode = UpperCase(cells.value(BitMode)) != QLatin1String("NO");
    const int startBit = bitMode ? Typed_Hex_Int(cells.value(BitMode)) : 0;
    if (Outside(startBit, 0, 7))
        return {4557};
    // The bit limits are the byte limits times 8: 14 * 8 = 112 and 255 * 8 = 2040.
    const int longest = Ticked(cells, Extended) ? (bitMode ? 2040 : 255) : (bitMode ? 112 : 14);
    const int length = Typed_Hex_Int(cells.value(Length));
    if (Outside(length, 1, longest))
        return {4558, QString::number(longest)};
    // Rounds up to the bytes touched. Ten bits from bit 7 take (10 + 7 + 7) / 8 = 3 bytes, so at
    // Position 1498 they reach 1501 and fail against 1500.
    const int bytes = bitMode ? (length + startBit + 7) / 8 : length;
    if (Typed_Hex_Int(cells.value(Position)) + bytes > maxNumByte)
        return {4559, QString::number(maxNumByte)};
    if (Field_Outside(cells, TimeOut, 0, 100000000))
        return {4566};
    return {};
}

} // namespace

const QStringList& KNX_Priorities()
{
    static const QStringList priorities{"System", "Urgent", "Normal", "Low"};
    return priorities;
}

TFieldFault KNX_Row_Fault(const QStringList& cells, int maxNumByte)
{
    if (const TFieldFault fault = AddressFault(cells))
        return fault;
    if (const TFieldFault fault = MessageFault(cells))
        return fault;
    return DataFault(cells, maxNumByte);
}
