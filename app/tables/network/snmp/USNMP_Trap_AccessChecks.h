#pragma once

// The rules of the SNMP agent tables, over the rows their OK writes: the
// editor's check and the check before Update Device both run them.

#include "app/tables/common/TableFileCheck.h"

// The positions ("0" .. "1439") and start bits ("0" .. "7") the editor
// offers in its lists; a hand-edited value outside them is refused as not
// picked, as the editor refuses it.
inline constexpr int SNMP_Trap_Positions = 1440;
inline constexpr int SNMP_Trap_Bits = 8;
// The longest Community Name and Description: their fields in the image hold
// 16 bytes, the last one the terminator.
inline constexpr int SNMP_Trap_Text_Longest = 15;

// The one reading of a row's Type (trimmed, either letter case): "Int" or
// "String"; an Int row's size counts bits, a String row's bytes.
bool SNMP_Trap_Type_Known(const QString& type);
bool SNMP_Trap_Type_Is_Int(const QString& type);
// The eleven Conversion items in list order, and the index of the item a
// text names (trimmed, either letter case), -1 for none.
const QStringList& SNMP_Trap_Conversions();
int SNMP_Conversion_Index(const QString& text);

// The first fault of the read rows, then of the write rows, then two enabled
// rows of either table whose Descriptions differ at most in letter case (a
// fault without a row). Community Names and Descriptions longer than 15
// characters, a Type or Conversion that is none of its items are refused.
// Rows whose Enable is not "Y" are not checked. `descriptions` receives the
// Descriptions met, in the order they were checked.
TableFault SNMP_Trap_Fault(const TableRows& rows, QStringList* descriptions = nullptr);
// The table file checked as the editor, shown now, would check it.
bool Check_SNMP_Trap_File(QString& message);
// Whether the tables keep every row of the file (no more than their rows,
// none from the first row without a Community Name on); false with the
// message Update Device shows for it.
bool Check_SNMP_Trap_Rows_Kept(const TableRows& rows, QString& message);
