#pragma once

// A first row that each table editor's own rules take, for every grid of the
// editors with list cells: what a user fills in before OK saves the table.
// Every list cell of a row holds one of its list's items, so that a test may
// pick that item from the list and still have the row saved. Cells run from
// column 1 (after the row number), hidden columns included, as the grid keeps
// them.

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

struct ValidFirstRow {
    const char* editor; // the window's instance name
    const char* grid;   // the grid's name in it
    QStringList cells;
};

inline const std::vector<ValidFirstRow>& ValidFirstRows()
{
    static const std::vector<ValidFirstRow> rows = {
        {"FReceiveCAN", "ACG_CAN_Receive",
         {"Y", "100", "2.0A (11 bits)", "8", "1000", "0", "1", "2", "3", "4", "5", "6", "7", "m"}},
        {"FTransmitCAN", "ACG_CAN_Transmit",
         {"Y", "200", "2.0A (11 bits)", "8", "Y", "N", "N", "", "0", "1", "2", "3", "4", "5", "6", "7", "m"}},
        {"FBACnetAccess", "ACG1",
         {"Y", "192.168.0.20", "Analog Input", "1", "Present Value (85)", "4", "N", "", "1", "", "1000", "3", "0", "0",
          "N", "None", "m"}},
        {"FBACnetAccess", "ACG2",
         {"Y", "192.168.0.20", "Analog Output", "Real", "1", "Present Value (85)", "8", "4", "N", "", "1", "", "Y",
          "N", "1000", "3", "4", "0", "N", "None", "m"}},
        {"FBACnetSlaveSetAccess", "ACG_BACnet_in_Read", {"Analog Input", "62", "0", "0", "4", "N", "m"}},
        // the length a choice of Analog Value sets
        {"FBACnetSlaveSetAccess", "ACG_BACnet_in_Write", {"Analog Value", "62", "4", "0", "4", "N", "m"}},
        {"FIEC61850_Variables", "ACG", {"Y", "Temp", "Int", "4", "N", "0", "0", "None", "None", "N", "N", "t"}},
        // the length and lock a choice of Int32 sets
        {"FOPC_UA_Server_Access", "ESG", {"Y", "Int32", "0", "4", "temp", "Read Only", "m"}},
        {"FMQTT_Set_Topic", "ACG_Sub",
         {"plant/temp", "N", "0", "Int", "4", "0", "", "", "TCP", "", "$VALUE$", "N", "N", "m"}},
        {"FMQTT_Set_Topic", "ACG_Pub",
         {"plant/set", "N", "0", "Int", "4", "4", "", "", "$VALUE$", "Y", "N", "N", "", "0", "N", "N", "m"}},
        {"FSNMP_Trap_Access", "ACG_SNMP_Read",
         {"Y", "Lantern", "Int", "Y", "N", "N", "", "0", "0", "16", "temperature", "192.168.0.5", "Float / 1000",
          "t"}},
        {"FSNMP_Trap_Access", "ACG_SNMP_Write",
         {"Y", "Lantern", "Int", "2", "0", "8", "setpoint", "Float / 1000", "s"}},
        // version 3 with authentication and privacy
        {"FSNMPManagerAccess", "ACG_SNMP",
         {"Y", "10.0.0.1", "3", "Lantern", "1.3.6.1", "Int", "Set", "N", "N", "N", "", "0", "4", "Float", "N",
          "operator", "authpass", "privpass", "Auth Priv", "SHA", "AES", "m"}},
        {"FS7_Protocol_Set_Access", "ACG_S7_Read",
         {"Y", "192.168.0.10", "102", "S71200", "0", "1", "Int", "DB", "1", "Inputs (I)", "0", "0", "1000", "0", "0",
          "N", "N", "r"}},
        {"FS7_Protocol_Set_Access", "ACG_S7_Write",
         {"Y", "192.168.0.10", "102", "S71200", "0", "1", "Int", "DB", "1", "Inputs (I)", "0", "0", "1000", "Y", "N",
          "0", "0", "N", "N", "w"}},
        {"FSetAccess", "ACG_Modbus_Read",
         {"Y", "1", "Holding Register", "0", "2", "1000", "3", "0", "0", "N", "N", "", "r"}},
        {"FSetAccess", "ACG_Modbus_Write",
         {"Y", "1", "Holding Register", "10", "2", "1000", "Y", "N", "3", "0", "0", "N", "N", "w"}},
        {"FModbus_TCP_Master_Set_Access", "ACG_Modbus_Read",
         {"Y", "192.168.0.30", "502", "1", "Holding Register", "0", "2", "1000", "3", "0", "0", "N", "N", "", "r"}},
        {"FModbus_TCP_Master_Set_Access", "ACG_Modbus_Write",
         {"Y", "192.168.0.30", "502", "1", "Holding Register", "10", "2", "1000", "Y", "N", "3", "0", "0", "N", "N",
          "w"}},
        {"FReceiveJ1939", "sga", {"0", "65262", "0", "N", "1", "7", "N", "N", "", "m"}},
        {"FTransmitJ1939", "sga", {"6", "0", "65262", "0", "8", "N", "Y", "N", "", "m"}},
        {"FKNXAccess", "ACG_KNX_in_Write",
         {"Y", "1.1.1", "1/1/1", "Write", "Low", "None", "1", "N", "N", "N", "Y", "N", "", "0", "No", "2", "1000",
          "m"}},
    };
    return rows;
}

// The cells of the first row of the editor's grid; empty when the table has
// none.
inline QStringList ValidFirstRowOf(const QString& editor, const QString& grid)
{
    for (const ValidFirstRow& row : ValidFirstRows())
        if (editor == QLatin1String(row.editor) && grid == QLatin1String(row.grid))
            return row.cells;
    return {};
}

} // namespace testsupport
