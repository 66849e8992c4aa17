#pragma once

// The rules of the DeviceNet network table: the node ID and the two byte
// counts of a slave row (cells by real column, column 0 first).

#include "app/tables/fieldbus/FieldbusRowCheck.h"

TFieldFault DNet_Row_Fault(const QStringList& cells);
