#include "app/tables/network/lorawan/ULoRa_Set_AccessChecks.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "platform/core/Files.h"
#include "platform/core/SysUtils.h"
#include "platform/xml/XmlDocument.h"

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

// The number a cell holds as the checks read it: untrimmed, -1 for none.
int LoRaCellNumber(const QStringList& cells, int cell)
{
    return StrToIntDef(cells.value(cell), -1);
}

// The builder takes "Enable" trimmed and upper-cased, so "y" counts as enabled.
bool LoRaRowEnabled(const QStringList& cells)
{
    return UpperCase(Trim(cells.value(LoRa_Enable_Cell))) == "Y";
}

TableFault LoRaTableFault(const QList<QStringList>& rows, bool uplink, const LoRa_Parameters& p)
{
    const LoRaFaults faults = uplink ? LoRaFaults{1244, 1245, 1254, 1246} : LoRaFaults{1247, 1248, 1255, 0};
    const int fportCell = uplink ? LoRa_Uplink_FPort_Cell : LoRa_Downlink_FPort_Cell;
    const int maxBytes = p.MaxPayloadSize - 2;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& cells = rows[i];
        if (!LoRaRowEnabled(cells))
            continue;
        QString fault;
        if (Outside(LoRaCellNumber(cells, LoRa_StartByte_Cell), 0, 1536))
            fault = Lang_Texts[faults.startByte];
        else if (Outside(LoRaCellNumber(cells, LoRa_NumByte_Cell), 0, maxBytes))
            fault = Lang_Texts[faults.numByte] + QString::number(maxBytes);
        else if (uplink && UpperCase(Trim(cells.value(LoRa_OnTimer_Cell))) == "Y"
                 && Outside(LoRaCellNumber(cells, LoRa_Time_Cell), 30, 86400))
            fault = Lang_Texts[faults.time];
        else if (!p.FPortFixed && Outside(LoRaCellNumber(cells, fportCell), 1, 223))
            fault = Lang_Texts[faults.fport];
        if (!fault.isEmpty())
            return Row_Fault(i + 1, fault);
    }
    return {};
}

} // namespace

LoRa_Parameters Read_LoRa_Parameters(QString* unreadable)
{
    LoRa_Parameters p;
    if (!FileExists(File_ParGen))
        return p;
    platform::XmlDocument parameters;
    if (!Load_ParGen(parameters, unreadable))
        return p;
    const platform::XmlElement root = parameters.Root();
    p.MaxPayloadSize = StrToIntDef(root.ChildText(QStringLiteral("LoRa_Payload_Size")), 0);
    p.FPortFixed = UpperCase(Trim(root.ChildText(QStringLiteral("LoRa_FPort")))) != "VARIABLE";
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

bool Check_LoRa_Access_File(QString& message)
{
    const LoRa_Parameters parameters = Read_LoRa_Parameters();
    const int entries = LoRa_Table_Entries_For(parameters);
    return Check_Table_File(
        LoRa_Access_File(), File_LoRaWAN_SetAccess, {entries, entries},
        [&parameters](const TableRows& rows) { return LoRa_Access_Fault(rows, parameters); }, Text_LoRa_Row_Error, message);
}
