#pragma once

// The rules of the CAN receive table: the first fault of an enabled row
// (cells by real column, column 0 first); `maxByte` positions in the input
// data area.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

// The real column of a row's first data byte.
inline constexpr int ReceiveCAN_Byte1_Column = 6;

TFieldFault ReceiveCAN_Row_Fault(const QStringList& cells, int maxByte);
