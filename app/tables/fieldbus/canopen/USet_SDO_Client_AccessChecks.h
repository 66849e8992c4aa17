#pragma once

// The rules of the CANopen SDO client tables: the first fault of one read or
// write request. The address cells checked follow the N Byte (1, 2 or 4).

#include "app/tables/fieldbus/canopen/CANopenChecks.h"

TRowFault SDO_Client_Row_Fault(const QStringList& cells, bool write, int lastAddress);
