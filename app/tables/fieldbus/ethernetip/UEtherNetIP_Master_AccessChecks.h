#pragma once

// The rules of the EtherNet/IP scanner table (cells by real column, column 0
// first). Disabled rows are skipped without ending the walk; the first
// enabled row without an IP address ends it. The input and output bytes of
// the rows checked are summed against the scanner's limits.

#include "app/tables/fieldbus/FieldbusRowCheck.h"

#include <QList>

class TConnData;

// The largest instance or connection point a row of the table takes.
constexpr int EtherNetIP_Path_Value_Max = 65535;

// The first fault of an enabled row.
TFieldFault EtherNetIP_Row_Fault(const QStringList& cells);

// The first fault of the table: `row` is the grid row at fault (the first
// data row is 1), 0 for a total over the limits (its text then ends with the
// limit). `rows` holds grid rows 1, 2, ... in order.
TFieldFault EtherNetIP_Table_Fault(const QList<QStringList>& rows, int Num_Byte_In, int Num_Byte_Out, int& row);

// A data path of byte values in hexadecimal, separated by ",": 1 at the
// first piece that is no byte value, 2 when fewer than Num_DP pieces were
// read, 0 otherwise.
int Err_Check_Data_Path(const QString& Data_Path, int Num_DP);

// Whether a row can take the instances and connection points of an EDS
// connection, so that an import never makes a row the table refuses.
bool Connection_Fits_Table(const TConnData& data);
