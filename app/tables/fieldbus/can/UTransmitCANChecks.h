#pragma once

// The rules of the CAN transmit table: the first fault of an enabled row
// (cells by real column, column 0 first); `maxByte` positions in the output
// data area. Time is checked only for a frame sent on its timer.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

// Real columns of a row: the timer's box, its time and the first data byte.
inline constexpr int TransmitCAN_OnTimer_Column = 7;
inline constexpr int TransmitCAN_Time_Column = 8;
inline constexpr int TransmitCAN_Byte1_Column = 9;

TFieldFault TransmitCAN_Row_Fault(const QStringList& cells, int maxByte);
