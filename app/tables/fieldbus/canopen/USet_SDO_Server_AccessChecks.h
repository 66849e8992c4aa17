#pragma once

// The rules of the CANopen SDO server tables: the first fault of one row of
// the read or write table, and the check across both tables that no object
// is offered twice. The EDS written from the tables holds one section per
// Index and SubIndex, so a pair used twice would give two sections of one
// name, which the tools that read the EDS refuse.

#include "app/tables/fieldbus/canopen/CANopenChecks.h"

#include <QList>

TRowFault SDO_Server_Row_Fault(const QStringList& cells, bool write, int lastAddress);

// The first row, read table first, whose Index and SubIndex (as numbers) an
// earlier row of either table already uses.
struct TSDO_Pair_Fault {
    int grid = -1; // -1: every pair is used once
    int row = 0;
    int earlierGrid = -1;
    int earlierRow = 0;
    int text = 0; // its fault text, followed by earlierRow
};
// `tables` holds the cells of the checked rows of the read and the write table.
TSDO_Pair_Fault SDO_Server_Repeated_Pair(const QList<QList<QStringList>>& tables);
