#pragma once

// The rules of the CANopen PDO tables: the first fault of one receive or
// transmit row. Only the address cells within the row's Dimension are read.

#include "app/tables/fieldbus/canopen/CANopenChecks.h"

// `lastAddress` is the highest position of the gateway's data array.
TRowFault PDO_Row_Fault(const QStringList& cells, bool transmit, int lastAddress);
