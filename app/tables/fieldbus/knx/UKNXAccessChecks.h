#pragma once

// The rules of the KNX access table: the first fault of an enabled row
// (cells by real column, column 0 first); `maxNumByte` is the size of the
// gateway's data array the Position and Length address.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

TFieldFault KNX_Row_Fault(const QStringList& cells, int maxNumByte);
// The four priorities a row may hold, exactly as written.
const QStringList& KNX_Priorities();
