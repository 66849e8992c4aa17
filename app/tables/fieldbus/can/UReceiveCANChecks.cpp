/*
 * Checks one receive row in a fixed order, identifier and Dimension, then TimeOut, then the byte
 * positions, and answers with the first fault only.
 */
#include "app/tables/fieldbus/can/UReceiveCANChecks.h"

#include "app/tables/fieldbus/can/CANFrameChecks.h"

namespace {

constexpr int TimeOut_Column = 5;

} // namespace

TFieldFault ReceiveCAN_Row_Fault(const QStringList& cells, int maxByte)
{
    if (const TFieldFault fault = CAN_Frame_Fault(cells, 3345, 3346, 3347))
        return fault;
    if (Field_Outside(cells, TimeOut_Column, 0, 100000000))
        return {3348};
    return CAN_Bytes_Fault(cells, ReceiveCAN_Byte1_Column, 3349, maxByte);
}
