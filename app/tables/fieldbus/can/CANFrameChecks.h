#pragma once

// The rules both CAN frame tables share: the identifier by its format, the
// data length, and the data-area position of each byte the frame carries.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

// Columns both tables share.
constexpr int CAN_CobID_Column = 2;
constexpr int CAN_Type_Column = 3;
constexpr int CAN_Dim_Column = 4;

// The Type item of 11-bit identifiers; any other Type counts as 29 bits.
QString CAN_Standard_Type();

// The identifier (text cobid11 for an 11-bit row, cobid29 otherwise) and
// then the Dimension (text dim), in this order.
TFieldFault CAN_Frame_Fault(const QStringList& cells, int cobid11, int cobid29, int dim);
// The first of the Dimension's byte cells from `firstColumn` that is neither
// empty, "None" nor 0..maxByte-1. Byte 1's text is `firstText`, Byte k's
// firstText + k; the message ends with maxByte-1 and text firstText + 1.
TFieldFault CAN_Bytes_Fault(const QStringList& cells, int firstColumn, int firstText, int maxByte);
