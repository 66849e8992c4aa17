#pragma once

// The rules of the NMEA 2000 transmit table over the rows it holds (cells by
// real column, column 0 first): the frame's identity, its byte count, the
// data total against `numByteOut` and the timer period.

#include "app/tables/fieldbus/j1939/FrameTableChecks.h"

TFrameTableFault TransmitNMEA_Fault(const QList<QStringList>& rows, int numByteOut);
