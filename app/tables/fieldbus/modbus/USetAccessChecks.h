#pragma once

// The rules of the Modbus RTU master tables: the first fault of an enabled
// read or write row (cells by real column, column 0 first).

#include "app/tables/fieldbus/FieldbusRowCheck.h"

TFieldFault SetAccess_Row_Fault(const QStringList& cells, bool write, int nbyte, bool topicShown = false);
