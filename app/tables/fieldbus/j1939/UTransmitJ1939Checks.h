#pragma once

// The rules of the J1939 transmit table over the rows it holds (cells by real
// column, column 0 first): the frame's identity, its byte count, the data
// total against `numByteOut` and the timer period.

#include "app/tables/fieldbus/j1939/FrameTableChecks.h"

TFrameTableFault TransmitJ1939_Fault(const QList<QStringList>& rows, int numByteOut);
