// The parameter form's construction, its change handlers and the LoRaWAN data
// rate and payload size that follow the band.

#include "app/communication/UParGen.h"

#include "app/shell/config/UParGenLoRaTables.h"
#include "app/communication/UParGenPanels.h"
#include "app/communication/UParGenPrivate.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "platform/ui/panels/CategoryPanelGroup.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/controls/Memo.h"

#include <initializer_list>
#include <utility>

TFParGen* FParGen = nullptr;

namespace {

// The width is held at this value by FormCreate and FormResize, while the height is only the
// starting one.
constexpr int Form_Width = 460;
constexpr int Form_Height = 700;

// True when the sender is one of the named controls of the other panels; a
// panel not yet built holds no sender, so none is built to find out.
bool Is_Control(const QHash<QString, platform::TControl*>& built, TObject* Sender,
                std::initializer_list<const char*> names)
{
    // A name missing from the hash yields null and matches no real sender. Sender itself must not
    // be null, or it would equal that missing entry.
    for (const char* name : names)
        if (Sender == dynamic_cast<TObject*>(built.value(QLatin1String(name))))
            return true;
    return false;
}

// The gateway check boxes and the spare password edit that have no handler.
bool Is_Unwired(const platform::TControl* control)
{
    for (const char* name : {"CB_EtherNetIP_Master_GAT", "CB_IEC61850_Server_En_GAT", "CB_BACnet_IP_Master_GAT",
                             "E_MQTT_Password__"})
        if (control->Name() == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// The builders run first because the panel table, the address chains and the wiring all use the
// controls they create. Wire_Handlers comes last, as it reaches only widgets that already exist.
TFParGen::TFParGen(QWidget* parent)
    : TForm(parent)
    , d(std::make_unique<Data>(*this))
{
    setObjectName(QStringLiteral("FParGen"));
    SetPosition(poScreenCenter);
    SetColor(pargen::Form_Color);
    Font().SetName(QStringLiteral("Tahoma"));
    Font().SetSize(8);
    SetClientWidth(Form_Width);
    SetClientHeight(Form_Height);
    Build_Bands();
    Build_Ethernet_Connection();
    Build_LoRa();
    Build_SNMP_Agent();
    d->panels[size_t(TParPanel::Ethernet_Connection)] = CP_Ethernet_Connection;
    d->panels[size_t(TParPanel::LoRa)] = CP_LoRa;
    d->panels[size_t(TParPanel::SNMP_Agent)] = CP_SNMP_Agent;
    // The primary and secondary DNS boxes form one chain of eight, so the order listed here runs
    // from the fourth primary byte on to the first secondary one. The SNMP boxes form one chain of
    // twelve in the same way.
    for (const std::vector<TEdit*>& chain : std::vector<std::vector<TEdit*>>{
             {E_EthConn_Pri_DNS_IP1, E_EthConn_Pri_DNS_IP2, E_EthConn_Pri_DNS_IP3, E_EthConn_Pri_DNS_IP4,
              E_EthConn_Sec_DNS_IP1, E_EthConn_Sec_DNS_IP2, E_EthConn_Sec_DNS_IP3, E_EthConn_Sec_DNS_IP4},
             {E_SNMP_Agent_IP1, E_SNMP_Agent_IP2, E_SNMP_Agent_IP3, E_SNMP_Agent_IP4, E_SNMP_Agent_SM1,
              E_SNMP_Agent_SM2, E_SNMP_Agent_SM3, E_SNMP_Agent_SM4, E_SNMP_Agent_GAT1, E_SNMP_Agent_GAT2,
              E_SNMP_Agent_GAT3, E_SNMP_Agent_GAT4},
         }) {
        d->addressBoxes.Add_Chain(chain);
        for (TEdit* edit : chain)
            Wire_Address_Byte(edit);
    }
    Wire_Handlers();
}

TFParGen::~TFParGen()
{
    // The global is cleared only when it points to this form, so destroying another instance
    // leaves it alone.
    if (FParGen == this)
        FParGen = nullptr;
}

void TFParGen::Wire_Handlers()
{
    Wire_Controls(this);
    // The key edits read what is typed whole (their reader below) and take
    // no key filter.
    E_LoRa_Payload_Size->OnKeyPress = [this](TObject* Sender, QChar& Key) { OnKeyPress(Sender, Key); };
    // The filter gets the address of the loading flag, not its value, so it can see later changes
    // of the flag.
    pargen::Install_Paste_Filter(E_LoRa_Payload_Size, Hex_Digit, &d->loading);
    // The number beside each edit is its length in hex digits, two to a byte: 8 for the 4-byte
    // device address, 16 for the 8-byte JoinEUI and 32 for a 16-byte key.
    for (const auto& [edit, digits] : {std::pair{E_LoRa_Device_Address, 8}, {E_LoRa_JoinEUI, 16},
                                       {E_LoRa_Network_Session_Key, 32}, {E_LoRa_Application_Session_Key, 32},
                                       {E_LoRa_Application_Key, 32}})
        pargen::Install_Key_Reader(edit, digits, &d->loading);
    for (TEdit* edit : {E_EthConn_Device_Name, E_SNMP_Agent_NameStation, E_SNMP_Agent_Contact, E_SNMP_Agent_Location,
                        E_SNMP_Agent_User, E_SNMP_Agent_Authority, E_SNMP_Agent_Privacy})
        pargen::Install_Text_Reader(edit, &d->loading);
    Btn_OK->OnClick = [this](TObject* Sender) { Btn_OKClick(Sender); };
}

// Gives every edit, memo, combo box and check box below root the shared handlers, which tell the
// controls apart by Sender. The search covers all descendants but not root itself, and widgets
// added later stay unwired until a further call. It replaces any OnChange or OnClick these
// controls already had.
void TFParGen::Wire_Controls(QWidget* root)
{
    auto onChange = [this](TObject* Sender) { On_Change(Sender); };
    auto onClick = [this](TObject* Sender) { On_Click(Sender); };
    // The control classes carry no meta-object of their own, so they are
    // told apart by their C++ type.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const platform::TControl* control = platform::AsControl(widget);
        if (control && Is_Unwired(control))
            continue;
        if (auto* edit = dynamic_cast<TEdit*>(widget))
            edit->OnChange = onChange;
        else if (auto* memo = dynamic_cast<TMemo*>(widget))
            memo->OnChange = onChange;
        else if (auto* combo = dynamic_cast<TComboBox*>(widget))
            combo->OnChange = onChange;
        else if (auto* check = dynamic_cast<TCheckBox*>(widget))
            check->OnClick = onClick;
    }
}

// Address boxes go to KeyPress, while the payload size edit uses the similarly named OnKeyPress;
// the two must not be swapped.
void TFParGen::Wire_Address_Byte(TEdit* edit)
{
    d->addressBoxes.Add_Box(edit);
    edit->OnKeyPress = [this](TObject* Sender, QChar& Key) { KeyPress(Sender, Key); };
}

void TFParGen::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(Form_Width);
    SetClientHeight(Form_Height);
    // Only the height may be changed by the user.
    setMinimumWidth(Form_Width);
    setMaximumWidth(Form_Width);
    // Slots of panels that are not built hold null and are skipped.
    for (TCategoryPanel* panel : d->panels)
        if (panel)
            panel->Hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::FormResize(TObject*)
{
    if (d->resizing || ClientWidth() == Form_Width)
        return;
    // Setting the width can raise another resize while this one is still running; the flag makes
    // that nested call return at once.
    d->resizing = true;
    SetClientWidth(Form_Width);
    d->resizing = false;
}

void TFParGen::On_Change(TObject* Sender)
{
    if (Sender == CB_LoRa_Activation_Method || Sender == CB_SNMP_Agent_SecurityLevel
        || Is_Control(d->controls, Sender, {"CB_MBus_OnWire_Present", "CB_wMBus_Wireless_Present", "CB_WiFi_Type",
                               "CB_WiFi_Secure_Type", "CB_BACnet_Master_Type", "CB_BACnet_Slave_Type"})) {
        Move_GroupBoxs();
    } else if (Sender == CB_LoRa_RF_Band) {
        // The order matters: the payload limit is looked up from both band and data rate, so the
        // rate list must be refilled first. Otherwise the new band would be paired with a rate of
        // the old one.
        Change_LoRa_DataRate();
        Set_Max_Payload_Size();
        Move_GroupBoxs();
    } else if (Sender == CB_LoRa_DataRate) {
        Set_Max_Payload_Size();
    }
}

// Check boxes held as members are compared directly, the others by name through Is_Control, as
// their panel may not exist yet. A click on a box not listed here changes no layout.
void TFParGen::On_Click(TObject* Sender)
{
    if (Sender == CB_SNMP_Agent_Version3 || Sender == CB_EthConn_En_DHCP_Cable || Sender == CB_EthConn_En_DHCP_WiFi
        || Is_Control(d->controls, Sender, {"CB_MQTT_WillFlag", "CB_MQTT_PublishTopicConnection", "CB_TLS_Enable",
                               "CB_TLS_En_Server_Auth", "CB_TLS_En_Client_Auth", "CB_TLS_Server_Enable",
                               "CB_WiFi_IP_Auto", "CB_WiFi_En_DHCP"}))
        Move_GroupBoxs();
}

void TFParGen::Change_LoRa_DataRate()
{
    CB_LoRa_DataRate->Items().Assign(LoRa_DataRate_Items(CB_LoRa_RF_Band->Text()));
    // A band change drops the earlier choice and selects the first rate; a band without rates gets
    // -1, no selection.
    CB_LoRa_DataRate->SetItemIndex(CB_LoRa_DataRate->Items().Count() > 0 ? 0 : -1);
}

// The lookup uses the texts shown in the two combo boxes, so the item texts must stay spelled as
// the LoRa tables expect them.
quint8 TFParGen::Find_Max_PayLoad()
{
    return LoRa_Max_Payload(CB_LoRa_RF_Band->Text(), CB_LoRa_DataRate->Text());
}

void TFParGen::Set_Max_Payload_Size()
{
    // Overwrites whatever size was typed with the maximum, in decimal: a limit of 51 is shown as
    // "51".
    E_LoRa_Payload_Size->SetText(QString::number(Find_Max_PayLoad()));
}
