// Which panels the built model shows, and which rows each panel shows for the
// current choices.

#include "app/communication/UParGenPanels.h"
#include "app/communication/UParGenPrivate.h"
#include "app/shell/ULanguage.h"
#include "platform/ui/panels/CategoryPanelGroup.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"

#include <array>

using namespace pargen;

namespace {

using PanelRow = TParRowControls;
using P = TParPanel;

// One address is a set of edits, one per byte, and they are greyed or freed together, so a
// half-enabled address never shows.
void SetEnabled(const TAddressEdits& edits, bool enabled)
{
    for (TEdit* edit : edits)
        edit->SetEnabled(enabled);
}

// The layout of every panel of the family, by its place in the model table.
void (TFParGen::*PanelLayout(TParPanel panel))()
{
    // The table is filled once, at the first call, and kept for the life of the program. Each
    // layout is stored at the index of its enumerator, so the order of the set lines below has no
    // effect.
    static const std::array<void (TFParGen::*)(), Par_Panel_Count> layouts = [] {
        std::array<void (TFParGen::*)(), Par_Panel_Count> all{};
        // The enumerator serves as the index without a range check, so each value used here has to
        // lie below Par_Panel_Count.
        const auto set = [&all](P panel, void (TFParGen::*layout)()) { all[size_t(panel)] = layout; };
        set(P::Ethernet_Connection, &TFParGen::RePosition_Object_Ethernet_Connection);
        set(P::LoRa, &TFParGen::RePosition_Object_LoRa);
        set(P::Modbus_Master, &TFParGen::RePosition_Object_Modbus_Master);
        set(P::Modbus_Slave, &TFParGen::RePosition_Object_Modbus_Slave);
        set(P::Modbus_TCP_Master, &TFParGen::RePosition_Object_Modbus_TCP_Master);
        set(P::Modbus_TCP_Slave, &TFParGen::RePosition_Object_Modbus_TCP_Slave);
        set(P::Serial, &TFParGen::RePosition_Object_Serial);
        set(P::Ethernet, &TFParGen::RePosition_Object_Ethernet);
        set(P::MBus, &TFParGen::RePosition_Object_MBus);
        set(P::wMBus, &TFParGen::RePosition_Object_wMBus);
        set(P::BACnet_Master, &TFParGen::RePosition_Object_BACnet_Master);
        set(P::BACnet_Slave, &TFParGen::RePosition_Object_BACnet_Slave);
        set(P::CAN, &TFParGen::RePosition_Object_CAN);
        set(P::CANopen, &TFParGen::RePosition_Object_CANopen);
        set(P::DeviceNet_Master, &TFParGen::RePosition_Object_DeviceNet_Master);
        set(P::DeviceNet_Slave, &TFParGen::RePosition_Object_DeviceNet_Slave);
        set(P::DMX, &TFParGen::RePosition_Object_DMX);
        set(P::EtherNetIP_Master, &TFParGen::RePosition_Object_EtherNetIP_Master);
        set(P::EtherNetIP, &TFParGen::RePosition_Object_EtherNetIP);
        set(P::J1939, &TFParGen::RePosition_Object_J1939);
        set(P::KNX, &TFParGen::RePosition_Object_KNX);
        set(P::NMEA2000, &TFParGen::RePosition_Object_NMEA2000);
        set(P::PROFIBUS, &TFParGen::RePosition_Object_PROFIBUS);
        set(P::PROFINET, &TFParGen::RePosition_Object_PROFINET);
        set(P::IEC61850_Client, &TFParGen::RePosition_Object_IEC61850_Client);
        set(P::IEC61850_Server, &TFParGen::RePosition_Object_IEC61850_Server);
        set(P::TLS_Server, &TFParGen::RePosition_Object_TLS_Server);
        set(P::NTP, &TFParGen::RePosition_Object_NTP);
        set(P::MQTT, &TFParGen::RePosition_Object_MQTT);
        set(P::TLS, &TFParGen::RePosition_Object_TLS);
        set(P::OPC_UA_Client, &TFParGen::RePosition_Object_OPC_UA_Client);
        set(P::OPC_UA_Server, &TFParGen::RePosition_Object_OPC_UA_Server);
        set(P::S7_Protocol, &TFParGen::RePosition_Object_S7_Protocol);
        set(P::SNMP_Manager, &TFParGen::RePosition_Object_SNMP_Manager);
        set(P::SNMP_Agent, &TFParGen::RePosition_Object_SNMP_Agent);
        set(P::WiFi, &TFParGen::RePosition_Object_WiFi);
        return all;
    }();
    // An enumerator without a set line above yields a null member pointer, and Move_GroupBoxs
    // calls the result untested. A panel added to a model therefore needs its line in the table
    // first.
    return layouts[size_t(panel)];
}

// Only a panel that follows a BACnet type asks for the BACnet panels, so that
// no other model builds them.
bool PanelShown(TFParGen& form, const TParModelPanel& entry)
{
    if (entry.shown == TParPanelShown::Always)
        return true;
    // The control found is dereferenced at once, so both names have to exist on the form. The cast
    // to a reference throws std::bad_cast when the control is no combo box.
    const auto typeOf = [&form](const char* combo) {
        return dynamic_cast<const TComboBox&>(*form.Find_Control(QLatin1String(combo))).ItemIndex();
    };
    // Both types are read whichever of them the entry follows, so a model with one such panel
    // still needs both combo boxes to be found.
    return Par_Panel_Shown(entry.shown, typeOf("CB_BACnet_Master_Type"), typeOf("CB_BACnet_Slave_Type"));
}

} // namespace

// The height runs from the lowest control's bottom edge: a control at Top 200 with Height 21 gives
// 221, plus the margin and the header. Call it after the rows have been moved, since it reads the
// position of that moment.
void pargen::Fit_Panel_Height(TCategoryPanel* panel, const platform::TControl* lowest)
{
    panel->SetHeight(lowest->Top() + lowest->Height() + Panel_Bottom_Margin + panel->PanelGroup()->HeaderHeight());
}

// Captions, tab order and positions all follow the order of the model's table row. A hidden panel
// still uses up its number: with the second of three hidden, the captions shown start with "1. "
// and "3. ".
void TFParGen::Order_TAB_Panels()
{
    const TParModelRow& row = Par_Model_Row(Par_Model);
    TCategoryPanel* previous = nullptr;
    int number = 0;
    for (const TParModelPanel& entry : row.panels) {
        ++number;
        TCategoryPanel* panel = Panel(entry.panel);
        panel->SetVisible(PanelShown(*this, entry));
        // The height of a hidden predecessor counts too, so the position depends on the table
        // order and not on what is visible at the moment.
        panel->SetTop(previous ? previous->Top() + previous->Height() : 0);
        panel->SetCaption(QString::number(number) + QStringLiteral(". ")
                          + Lang_Texts[Par_Panel_Info(entry.panel).captionText]);
        panel->SetTabOrder(number - 1);
        previous = panel;
    }
}

// Each layout works from the current state of the controls, so this can run again after any
// choice. FormShow calls it after Show_Values, because the layouts have to see the loaded values.
// Captions and tab order stay as Order_TAB_Panels set them.
void TFParGen::Move_GroupBoxs()
{
    const TParModelRow& row = Par_Model_Row(Par_Model);
    // Hidden panels are laid out as well, so that one has its right rows and height when a BACnet
    // choice brings it up.
    for (const TParModelPanel& entry : row.panels)
        (this->*PanelLayout(entry.panel))();
    // A choice of BACnet type shows or hides the Ethernet panel at once.
    for (const TParModelPanel& entry : row.panels)
        if (entry.shown != TParPanelShown::Always)
            Panel(entry.panel)->SetVisible(PanelShown(*this, entry));
}

void TFParGen::RePosition_Object_Ethernet_Connection()
{
    // No row of this panel moves or hides, so the last byte of the second DNS address marks its
    // bottom.
    Fit_Panel_Height(CP_Ethernet_Connection, E_EthConn_Sec_DNS_IP4);
    // The box is only greyed: Shown_Values still reads its state, and OK writes it to the file.
    CB_EthConn_En_DHCP_WiFi->SetEnabled(false);
}

void TFParGen::RePosition_Object_LoRa()
{
    // y is the place of the next row, starting one pitch below the band, which stays fixed. A
    // hidden row does not use y, so the row after it closes the gap.
    int y = CB_LoRa_RF_Band->Top() + Row_Pitch;
    const PanelRow subBand{L_LoRa_FrequencySubBand, {CB_LoRa_FrequencySubBand}};
    const int band = CB_LoRa_RF_Band->ItemIndex();
    // Only the list positions 5 and 6 have a sub-band. With nothing selected the index is -1 and
    // the row is hidden.
    if (band == 5 || band == 6)
        subBand.Place(y);
    else
        subBand.SetVisible(false);
    // These rows show for every choice, and their order in this list is their order on the panel.
    for (const PanelRow& row : {PanelRow{L_LoRa_Network_Type, {CB_LoRa_Network_Type}},
                                PanelRow{CB_LoRa_Adaptive_DataRate, {}},
                                PanelRow{L_LoRa_DataRate, {CB_LoRa_DataRate}},
                                PanelRow{L_LoRa_Transmission_Type, {CB_LoRa_Transmission_Type}},
                                PanelRow{L_LoRa_Payload_Size, {E_LoRa_Payload_Size}},
                                PanelRow{L_LoRa_JoinEUI, {E_LoRa_JoinEUI}},
                                PanelRow{L_LoRa_Activation_Method, {CB_LoRa_Activation_Method}}})
        row.Place(y);
    const PanelRow personalisation[] = {{L_LoRa_Device_Address, {E_LoRa_Device_Address}},
                                        {L_LoRa_Network_Session_Key, {E_LoRa_Network_Session_Key}},
                                        {L_LoRa_Application_Session_Key, {E_LoRa_Application_Session_Key}}};
    const PanelRow applicationKey{L_LoRa_Application_Key, {E_LoRa_Application_Key}};
    // Position 0 shows the device address and the two session keys; any other index, -1 included,
    // shows the application key alone. The port row below thus follows either three rows or one.
    const bool abp = CB_LoRa_Activation_Method->ItemIndex() == 0;
    for (const PanelRow& row : personalisation)
        abp ? row.Place(y) : row.SetVisible(false);
    abp ? applicationKey.SetVisible(false) : applicationKey.Place(y);
    PanelRow{L_LoRa_FPort, {CB_LoRa_FPort}}.Place(y);
    // The port row is the last one placed, so the height can be taken only after its Place.
    Fit_Panel_Height(CP_LoRa, CB_LoRa_FPort);
}

// Rows are hidden from the bottom up and none is moved: privacy shows only with authority, and
// authority only with version 3. That nesting keeps gaps from opening between the rows.
void TFParGen::RePosition_Object_SNMP_Agent()
{
    const PanelRow user{L_SNMP_Agent_User, {E_SNMP_Agent_User}};
    const PanelRow level{L_SNMP_Agent_SecurityLevel, {CB_SNMP_Agent_SecurityLevel}};
    const PanelRow authority[] = {{L_SNMP_Agent_Authority, {E_SNMP_Agent_Authority}},
                                  {L_SNMP_Agent_AuthorityMode, {CB_SNMP_Agent_AuthorityMode}}};
    const PanelRow privacy[] = {{L_SNMP_Agent_Privacy, {E_SNMP_Agent_Privacy}},
                                {L_SNMP_Agent_PrivacyMode, {CB_SNMP_Agent_PrivacyMode}}};
    const bool version3 = CB_SNMP_Agent_Version3->Checked();
    const int security = CB_SNMP_Agent_SecurityLevel->ItemIndex();
    // With version 3 checked, level 0 shows neither pair, level 1 shows authority alone, and any
    // other index shows both, also -1 when no level is selected.
    const bool showAuthority = version3 && security != 0;
    const bool showPrivacy = showAuthority && security != 1;
    user.SetVisible(version3);
    level.SetVisible(version3);
    for (const PanelRow& row : authority)
        row.SetVisible(showAuthority);
    for (const PanelRow& row : privacy)
        row.SetVisible(showPrivacy);
    // The choices run parallel to the conditions above and give the lowest control still visible.
    // The cast gives the check box and the combo boxes a common pointer type, which the
    // conditional operator needs.
    const platform::TControl* lowest = !version3 ? static_cast<platform::TControl*>(CB_SNMP_Agent_Version3)
        : showPrivacy                            ? CB_SNMP_Agent_PrivacyMode
        : showAuthority                          ? CB_SNMP_Agent_AuthorityMode
                                                 : CB_SNMP_Agent_SecurityLevel;
    Fit_Panel_Height(CP_SNMP_Agent, lowest);
    // The check box belongs to the Ethernet connection panel, so a change there reaches these
    // address edits only when this layout runs again.
    const bool dhcp = CB_EthConn_En_DHCP_Cable->Checked();
    for (const TAddressEdits* edits : {&d->snmpIp, &d->snmpSm, &d->snmpGat})
        SetEnabled(*edits, !dhcp);
}
