/*
 * Checks one transmit row, stopping at the first fault: identifier and Dimension, then Time, then
 * the byte positions. An empty Time passes as long as OnTimer is not ticked.
 */
#include "app/tables/fieldbus/can/UTransmitCANChecks.h"

#include "app/tables/common/TableCheckBox.h"
#include "app/tables/fieldbus/can/CANFrameChecks.h"
#include "platform/core/text/SysUtils.h"

TFieldFault TransmitCAN_Row_Fault(const QStringList& cells, int maxByte)
{
    if (const TFieldFault fault = CAN_Frame_Fault(cells, 3448, 3449, 3450))
        return fault;
    if (Check_Box_Ticked(cells.value(TransmitCAN_OnTimer_Column))
        && Field_Outside(cells, TransmitCAN_Time_Column, 0, 100000000))
        return {3451};
    return CAN_Bytes_Fault(cells, TransmitCAN_Byte1_Column, 3452, maxByte);
}
