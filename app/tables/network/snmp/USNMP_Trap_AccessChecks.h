#pragma once

// The rules of the SNMP agent tables, over the rows their OK writes: the
// editor's check and the check before Update Device both run them.

#include "app/tables/common/TableFileCheck.h"

// The positions ("0" .. "1439") and start bits ("0" .. "7") the editor
// offers in its lists; a hand-edited value outside them is refused as not
// picked, as the editor refuses it.
inline constexpr int SNMP_Trap_Positions = 1440;
inline constexpr int SNMP_Trap_Bits = 8;

// The first fault of the read rows, then of the write rows, then two enabled
// rows of either table with the same Description (a fault without a row).
// Rows whose Enable is not "Y" are not checked. `descriptions` receives the
// Descriptions met, in the order they were checked.
TableFault SNMP_Trap_Fault(const TableRows& rows, QStringList* descriptions = nullptr);
// The table file checked as the editor, shown now, would check it.
bool Check_SNMP_Trap_File(QString& message);
