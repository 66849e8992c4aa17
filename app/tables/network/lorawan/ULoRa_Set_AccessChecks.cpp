/*
 * Judges the rows of the LoRaWAN access table against the payload size and FPort mode of the
 * communication parameters. LoRa_Access_Fault goes through the uplink rows, then the downlink
 * rows, and stops at the first enabled row that breaks a rule. LoRaRowFault finds the rule and the
 * cell, and LoRaTableFault makes the message and the row position from them.
 * Check_LoRa_Access_File puts the stored file through the same rules, with parameters read afresh.
 */
#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/config/UParGenValues.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "platform/core/text/SysUtils.h"

namespace {

constexpr int Text_LoRa_Row_Error = 1243;
// Cells from column 1: Enable, StartByte, NumByte, then per table.
constexpr int LoRa_Enable_Cell = 0;
constexpr int LoRa_StartByte_Cell = 1;
constexpr int LoRa_NumByte_Cell = 2;
constexpr int LoRa_OnTimer_Cell = 5;
constexpr int LoRa_Time_Cell = 6;
constexpr int LoRa_Uplink_FPort_Cell = 7;
constexpr int LoRa_Downlink_FPort_Cell = 3;

struct LoRaFaults {
    int startByte, numByte, fport, time;
};

// The number a cell holds as the checks and the image read it: blanks in
// front of it only, -1 for none.
int LoRaCellNumber(const QStringList& cells, int cell)
{
    return Typed_Int(cells.value(cell), -1);
}

bool LoRaRowEnabled(const QStringList& cells)
{
    return Check_Box_Ticked(cells.value(LoRa_Enable_Cell));
}

// A row's first fault: the text index of its rule and the cell that broke
// it; rule 0 when the row passes.
struct LoRaRowFaultAt {
    int rule = 0;
    int cell = -1;
};

LoRaRowFaultAt LoRaRowFault(const QStringList& cells, bool uplink, const LoRa_Parameters& p)
{
    const LoRaFaults faults = uplink ? LoRaFaults{1244, 1245, 1254, 1246} : LoRaFaults{1247, 1248, 1255, 0};
    // Cell 3 is FPort in a downlink row but OnChange in an uplink row, so the index depends on the
    // table.
    const int fportCell = uplink ? LoRa_Uplink_FPort_Cell : LoRa_Downlink_FPort_Cell;
    // An empty cell reads as -1 and fails here; it is not taken for 0.
    if (Outside(LoRaCellNumber(cells, LoRa_StartByte_Cell), 0, 1536))
        return {faults.startByte, LoRa_StartByte_Cell};
    // The count must stay two below the payload size: with a size of 51 it may be 0 to 49. With a
    // size of 0 the upper limit is -2, so no enabled row passes.
    if (Outside(LoRaCellNumber(cells, LoRa_NumByte_Cell), 0, p.MaxPayloadSize - 2))
        return {faults.numByte, LoRa_NumByte_Cell};
    // Downlink rows have no timer cells, and an uplink's time matters only while OnTimer is
    // ticked.
    if (uplink && Check_Box_Ticked(cells.value(LoRa_OnTimer_Cell))
        && Outside(LoRaCellNumber(cells, LoRa_Time_Cell), 30, 86400))
        return {faults.time, LoRa_Time_Cell};
    // With a fixed FPort the column is hidden, so whatever it still holds is ignored.
    if (!p.FPortFixed && Outside(LoRaCellNumber(cells, fportCell), 1, 223))
        return {faults.fport, fportCell};
    return {};
}

TableFault LoRaTableFault(const QList<QStringList>& rows, bool uplink, const LoRa_Parameters& p)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (!LoRaRowEnabled(rows[i]))
            continue;
        if (const LoRaRowFaultAt fault = LoRaRowFault(rows[i], uplink, p); fault.rule) {
            const QString cell = rows[i].value(fault.cell);
            const bool bytes = (fault.rule == 1245 || fault.rule == 1248) && !Grouped_Number(cell);
            const QString text =
                Number_Rule_Text(fault.rule, cell) + (bytes ? QString::number(p.MaxPayloadSize - 2) : QString());
            // The list counts from 0 and the grid's data rows from 1, hence i + 1.
            return Row_Fault(uplink ? 0 : 1, i + 1, fault.rule, text);
        }
    }
    return {};
}

} // namespace

// As Set Communication shows them: the largest payload of the band and data
// rate shown, whatever size the file keeps, and the FPort item shown.
LoRa_Parameters Read_LoRa_Parameters(QString* unreadable)
{
    LoRa_Parameters p;
    TParGen_Values values;
    if (!Read_ParGen_Values(values, unreadable) || !values.Exists)
        return p;
    p.MaxPayloadSize = values.Number(QStringLiteral("LoRa_Payload_Size"));
    // Only item 1 makes the FPort variable; another index leaves it fixed.
    p.FPortFixed = values.Item_Index(QStringLiteral("LoRa_FPort")) != 1;
    return p;
}

int LoRa_Table_Entries_For(const LoRa_Parameters& parameters)
{
    return parameters.FPortFixed ? 256 : 223;
}

TableFault LoRa_Access_Fault(const TableRows& rows, const LoRa_Parameters& parameters)
{
    if (const TableFault fault = LoRaTableFault(rows.value(0), true, parameters))
        return fault;
    return LoRaTableFault(rows.value(1), false, parameters);
}

// Looks at the byte count alone, so a row that fits here can still fail LoRa_Access_Fault by its
// start byte, time or FPort.
bool LoRa_Uplink_Fits(const TableRows& rows, const LoRa_Parameters& parameters)
{
    for (const QStringList& cells : rows.value(0)) {
        if (LoRaRowEnabled(cells) && Outside(LoRaCellNumber(cells, LoRa_NumByte_Cell), 0, parameters.MaxPayloadSize - 2))
            return false;
    }
    return true;
}

bool Check_LoRa_Access_File(QString& message)
{
    const LoRa_Parameters parameters = Read_LoRa_Parameters();
    const int entries = LoRa_Table_Entries_For(parameters);
    return Check_Table_File(
        LoRa_Access_File(), File_LoRaWAN_SetAccess, {entries, entries},
        [&parameters](const TableRows& rows) { return LoRa_Access_Fault(rows, parameters); }, Text_LoRa_Row_Error, message);
}
