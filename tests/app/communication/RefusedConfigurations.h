#pragma once

// Configuration files as Set Communication and the table editors write them,
// with one hand edit, and the hand edits the check before Update Device
// refuses: each names its file, its element or table and row, and its rule.
// The agreement tests hold the check to them; the main window's Update
// Device shows each refusal and builds nothing.

#include <QByteArray>
#include <QList>
#include <QPair>

namespace configfiles {

// The parameters Set Communication writes, one element replaced or removed.
inline QByteArray Parameters(const QByteArray& element = {}, const QByteArray& text = {}, bool remove = false)
{
    const QList<QPair<QByteArray, QByteArray>> base = {
        {"Eth_Conn_Device_Name", "gw"}, {"Eth_Conn_Enable_DNS", "0"}, {"LoRa_RF_Band", "EU868"},
        {"LoRa_Network_Type", "Public"}, {"LoRa_Adaptive_DataRate", "0"},
        {"LoRa_DataRate", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"}, {"LoRa_Transmission_Type", "Unconfirmed"},
        {"LoRa_Payload_Size", "222"}, {"LoRa_Activation_Method", "Activation by Personalization [ABP]"},
        {"LoRa_Device_Address", "26011BDA"}, {"LoRa_JoinEUI", "70B3D57ED0000001"}, {"LoRa_FPort", "Fixed"},
        {"LoRa_Frequency_SubBand", "2"}, {"SNMP_Agent_IP1", "10"}, {"SNMP_Agent_IP2", "20"},
        {"SNMP_Agent_IP3", "30"}, {"SNMP_Agent_IP4", "40"}, {"SNMP_Agent_SM1", "255"}, {"SNMP_Agent_SM2", "255"},
        {"SNMP_Agent_SM3", "255"}, {"SNMP_Agent_SM4", "0"}, {"SNMP_Agent_EN_GAT", "0"},
        {"SNMP_Agent_Name_of_Station", "north"}};
    QByteArray xml = "<Par_Gen>";
    bool replaced = false;
    for (const auto& [name, value] : base) {
        if (name == element) {
            replaced = true;
            if (remove)
                continue;
        }
        xml += "<" + name + ">" + (name == element ? text : value) + "</" + name + ">";
    }
    if (!replaced && !element.isEmpty())
        xml += "<" + element + ">" + text + "</" + element + ">";
    return xml + "</Par_Gen>";
}

inline QByteArray LoRaTable(const QByteArray& uplink, const QByteArray& downlink = {})
{
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink + "</LoRaWAN_Uplink><LoRaWAN_Downlink>" + downlink
        + "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
}

inline QByteArray TrapTable(const QByteArray& read, const QByteArray& write = {})
{
    return "<SNMP_Trap><SNMP_Trap_Read>" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>" + write
        + "</SNMP_Trap_Write></SNMP_Trap>";
}

inline QByteArray TrapRow(const QByteArray& enable, const QByteArray& name, const QByteArray& description,
                          const QByteArray& type = "Int")
{
    return R"(<row Enable=")" + enable + R"(" Community_Name=")" + name + R"(" Type=")" + type
        + R"(" On_Change="N" On_Command="N" On_Timer="N" Time="" Position="3" Bit="0" NumBits="16" Description=")"
        + description + R"(" IP_Address="192.168.1.10" Conversion="None" Mnemonic=""/>)";
}

// A value of ParGen.xml that Set Communication's OK refuses, with the number
// of the form's text the refusal gives.
struct RefusedParameter {
    QByteArray element, text;
    int rule;
};

inline const QList<RefusedParameter>& Refused_Parameters()
{
    static const QList<RefusedParameter> cases = {
        {"SNMP_Agent_IP1", "256", 2882},      {"SNMP_Agent_IP1", "-1", 2882},
        {"SNMP_Agent_IP4", "300", 2885},      {"SNMP_Agent_IP2", "abc", 2883},
        {"SNMP_Agent_IP1", "10 ", 2882},      {"SNMP_Agent_IP1", "1e1", 2882},
        {"SNMP_Agent_SM1", "256", 2886},      {"LoRa_RF_Band", "EU 868", 493},
        {"LoRa_Activation_Method", "OTAA", 499}, {"LoRa_Network_Type", "public network", 494},
        {"LoRa_Frequency_SubBand", "9", 2937}, {"LoRa_Frequency_SubBand", "0", 2937},
        {"LoRa_Frequency_SubBand", "03", 2937}, {"LoRa_Frequency_SubBand", "$3", 2937},
        {"LoRa_Device_Address", "26G11BDA", 2935}, {"LoRa_JoinEUI", "70B3D57ED000000100", 2935},
        // Bytes written apart must each be whole: one digit leaves open which.
        {"LoRa_Device_Address", "26:1:1B:DA", 2935}, {"LoRa_JoinEUI", "70-B3-D5-7E-D0-0-0-1", 2935},
        {"LoRa_Device_Address", "26 01 1B D", 2935},
        {"SNMP_Agent_Name_of_Station", "northgatewaynumber", 2936},
        {"LoRa_Transmit_Interval", "often", 2938},
        {"LoRa_Transmit_Interval", "60 ", 2938},
        {"LoRa_Transmit_Interval", "4294967296", 2938},
        {"SNMP_Agent_VER3_SECURITY_LEVEL", "authPriv", 2937},
        {"SNMP_Agent_VER3_AUTHORITY_MODE", "SHA-1", 2937},
        {"SNMP_Agent_VER3_PRIVACY_MODE", "AES128", 2937},
        {"Eth_Conn_Device_Name", "Łódź hala 2", 2939},
        {"SNMP_Agent_Contact", "一号楼 ops", 2939},
        {"SNMP_Agent_Location", "Zürich €5", 2939},
    };
    return cases;
}

// SNMP tables the image or the MIB cannot hold: the place the refusal names
// and the number of its rule.
struct RefusedTrapTable {
    QByteArray read, write;
    const char* place;
    int rule;
};

inline const QList<RefusedTrapTable>& Refused_Trap_Tables()
{
    static const QList<RefusedTrapTable> cases = {
        {TrapRow("Y", "public", "abcdefghijklmnopq"), {}, "\"SNMP_Trap_Read\", row 1", 6296},
        {TrapRow("Y", "public", "abcdefghijklmnopq") + TrapRow("Y", "public", "abcdefghijklmnopr"), {},
         "\"SNMP_Trap_Read\", row 1", 6296},
        {TrapRow("Y", "public", QByteArray(65, 'a')), {}, "\"SNMP_Trap_Read\", row 1", 6296},
        {TrapRow("Y", "abcdefghijklmnopqrst", "temp"), {}, "\"SNMP_Trap_Read\", row 1", 6294},
        {TrapRow("Y", "public", "temp"), TrapRow("Y", "public", "tEMP"), "\"SNMP_Trap_Write\"", 6280},
        {TrapRow("Y", "public", "temp") + TrapRow("Y", "public", "iso"), {}, "\"SNMP_Trap_Read\", row 2", 6287},
        {{}, TrapRow("Y", "public", "internet"), "\"SNMP_Trap_Write\", row 1", 6288},
        {TrapRow("Y", "public", "temp", "Float"), {}, "\"SNMP_Trap_Read\", row 1", 6261},
    };
    return cases;
}

// 256 uplink rows, as an editor writes them under FPort Fixed, read under
// FPort Variable, where the table keeps 223.
inline QByteArray Uplink_Rows_Past_Variable_FPort()
{
    QByteArray rows;
    for (int i = 0; i < 256; ++i)
        rows += R"(<row Enable="N" StartByte="0" NumByte="1" OnChange="N" OnCMD="N" OnTimer="N" Time="" FPort="1"/>)";
    return LoRaTable(rows);
}

} // namespace configfiles
