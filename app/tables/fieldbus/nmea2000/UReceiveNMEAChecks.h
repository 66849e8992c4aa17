#pragma once

// The rules of the NMEA 2000 receive table over the rows it holds (cells by
// real column, column 0 first): the frame's identity, the bytes it captures
// by transport protocol, fast packet or single frame, and the data total
// against `numByteIn`.

#include "app/tables/fieldbus/j1939/FrameTableChecks.h"

TFrameTableFault ReceiveNMEA_Fault(const QList<QStringList>& rows, int numByteIn);
