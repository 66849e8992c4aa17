#pragma once

// The rules of the J1939 receive table over the rows it holds (cells by real
// column, column 0 first): the frame's identity, the bytes it captures, the
// data total against `numByteIn` and the request period.

#include "app/tables/fieldbus/j1939/FrameTableChecks.h"

TFrameTableFault ReceiveJ1939_Fault(const QList<QStringList>& rows, int numByteIn);
