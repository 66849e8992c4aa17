#pragma once

// The rules of the CAN transmit table: the first fault of an enabled row
// (cells by real column, column 0 first); `maxByte` positions in the output
// data area. Time is checked only for a frame sent on its timer.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

TFieldFault TransmitCAN_Row_Fault(const QStringList& cells, int maxByte);
