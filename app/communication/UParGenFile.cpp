// The parameter file "ParGen.xml": loaded into the controls at every showing,
// written by OK into the file as it then stands.

#include "app/shell/config/UParGenLoRaTables.h"
#include "app/communication/UParGenPrivate.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "app/shell/config/UParGenValues.h"
#include "platform/core/files/Files.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/controls/Edit.h"
#include "platform/xml/XmlDocument.h"

#include <vector>

namespace {

const QString Root_Name = QStringLiteral("Par_Gen");
const QString Version_Comment = QStringLiteral("SW_VERSION = 1.000");
constexpr int Text_File_Unreadable = 1111;
constexpr int Text_Replace_Unreadable = 2933;

// The control that shows each element, in file order.
std::vector<platform::TControl*> Controls(TFParGen& f)
{
    return {f.E_EthConn_Device_Name, f.CB_EthConn_En_DHCP_Cable, f.CB_EthConn_En_DHCP_WiFi, f.CB_EthConn_Enable_DNS,
            f.E_EthConn_Pri_DNS_IP1, f.E_EthConn_Pri_DNS_IP2, f.E_EthConn_Pri_DNS_IP3, f.E_EthConn_Pri_DNS_IP4,
            f.E_EthConn_Sec_DNS_IP1, f.E_EthConn_Sec_DNS_IP2, f.E_EthConn_Sec_DNS_IP3, f.E_EthConn_Sec_DNS_IP4,
            f.CB_LoRa_RF_Band, f.CB_LoRa_Network_Type, f.CB_LoRa_Adaptive_DataRate, f.CB_LoRa_DataRate,
            f.CB_LoRa_Transmission_Type, f.E_LoRa_Payload_Size, f.CB_LoRa_Activation_Method,
            f.E_LoRa_Device_Address, f.E_LoRa_JoinEUI, f.E_LoRa_Network_Session_Key,
            f.E_LoRa_Application_Session_Key, f.E_LoRa_Application_Key, f.CB_LoRa_FPort,
            f.CB_LoRa_FrequencySubBand, f.E_SNMP_Agent_IP1, f.E_SNMP_Agent_IP2, f.E_SNMP_Agent_IP3,
            f.E_SNMP_Agent_IP4, f.E_SNMP_Agent_SM1, f.E_SNMP_Agent_SM2, f.E_SNMP_Agent_SM3, f.E_SNMP_Agent_SM4,
            f.E_SNMP_Agent_GAT1, f.E_SNMP_Agent_GAT2, f.E_SNMP_Agent_GAT3, f.E_SNMP_Agent_GAT4,
            f.CB_SNMP_Agent_GAT, f.E_SNMP_Agent_NameStation, f.E_SNMP_Agent_Contact, f.E_SNMP_Agent_Location,
            f.CB_SNMP_Agent_Version1, f.CB_SNMP_Agent_Version2, f.CB_SNMP_Agent_Version3, f.E_SNMP_Agent_User,
            f.CB_SNMP_Agent_SecurityLevel, f.E_SNMP_Agent_Authority, f.CB_SNMP_Agent_AuthorityMode,
            f.E_SNMP_Agent_Privacy, f.CB_SNMP_Agent_PrivacyMode};
}

// What a control holds, as the file keeps it: an edit's text, "1"/"0" for a
// check box, a list's selected item or nothing.
QString ValueOf(platform::TControl* control)
{
    if (auto* edit = dynamic_cast<TEdit*>(control))
        return edit->Text();
    if (auto* check = dynamic_cast<TCheckBox*>(control))
        return check->Checked() ? QStringLiteral("1") : QStringLiteral("0");
    return static_cast<TComboBox*>(control)->Text();
}

// Puts what the one reading says the form shows into the control; the data
// rates follow the band as soon as it is set.
void ShowElement(TFParGen& form, const ParGen_Element& element, platform::TControl* control, const QString& shown)
{
    if (auto* edit = dynamic_cast<TEdit*>(control)) {
        edit->SetText(shown);
    } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
        check->SetChecked(shown == QLatin1String("1"));
    } else {
        auto* combo = static_cast<TComboBox*>(control);
        combo->SetItemIndex(shown.isEmpty() ? -1 : combo->Items().IndexOf(shown));
        if (element.kind == ParGen_Kind::Band)
            form.Change_LoRa_DataRate();
    }
}

// Holds the form's loading flag for the time the program fills the controls.
class LoadingScope {
public:
    explicit LoadingScope(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~LoadingScope() { flag_ = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& flag_;
};

} // namespace

void TFParGen::FormShow(TObject*)
{
    QString fault;
    {
        LoadingScope loading(d->loading);
        TParGen_Values values;
        // A file that is not XML must not leave the values of an earlier
        // showing in place, where OK would write them into this file: the
        // reading gives the defaults then.
        d->written.Read(File_ParGen);
        d->fileUnreadable = !Read_ParGen_Values(values, &fault);
        d->written.SetUnreadable(d->fileUnreadable);
        Show_Values(values);
        Move_GroupBoxs();
        Set_Max_Payload_Size();
    }
    d->shownAtRead = Shown_Values().Shown;
    if (!fault.isEmpty())
        MessageDlg(Lang_Texts[Text_File_Unreadable] + fault, mtError, mbOK, 0);
}

void TFParGen::Load_Defaults()
{
    Show_Values(ParGen_Defaults());
}

void TFParGen::Show_Values(const TParGen_Values& values)
{
    const std::vector<platform::TControl*> controls = Controls(*this);
    const QList<ParGen_Element>& elements = ParGen_Elements();
    for (int i = 0; i < elements.size(); ++i)
        ShowElement(*this, elements[i], controls[size_t(i)], values.Text(elements[i].name));
}

TParGen_Values TFParGen::Shown_Values()
{
    TParGen_Values values;
    values.Exists = true;
    const std::vector<platform::TControl*> controls = Controls(*this);
    const QList<ParGen_Element>& elements = ParGen_Elements();
    for (int i = 0; i < elements.size(); ++i)
        values.Shown.insert(elements[i].name, ParGen_Field_Value(elements[i], ValueOf(controls[size_t(i)])));
    return values;
}

namespace {

// OK writes what the form shows into the file as it stands: the elements it
// does not show (the transmit interval, the elements of the family's other
// models, unknown ones), the root's attributes, an element's attributes and
// the comments stay where they stood. A file that could not be read has
// nothing to keep and is written anew; one that no longer reads after OK
// found it readable is not replaced unasked (a null root, with the reason).
platform::XmlElement Stored_Or_New_Root(platform::XmlDocument& document, bool replaced, QString& fault)
{
    if (!replaced && FileExists(File_ParGen) && !Load_ParGen(document, &fault))
        return {};
    if (document.IsEmpty())
        document.CreateRoot(Root_Name);
    document.SetComment(QStringLiteral("SW_VERSION"), Version_Comment);
    return document.Root();
}

// The form shows one value per element: a second copy of a shown element
// would read as another value, so only the first is kept. Only its text is
// replaced: a comment or an instruction inside it stays.
void Write_Shown_Element(platform::XmlElement& root, const QString& name, const QString& text)
{
    QList<platform::XmlElement> copies = root.Children(name);
    if (copies.isEmpty())
        copies << root.AppendChild(name);
    copies[0].SetOwnText(text);
    for (int i = 1; i < copies.size(); ++i)
        root.RemoveChild(copies[i]);
}

} // namespace

platform::FileReadBack::State TFParGen::Parameter_File_Now() const
{
    const auto readsNow = [](const QString&) {
        TParGen_Values now;
        return Read_ParGen_Values(now);
    };
    return d->written.Since(readsNow);
}

// Into a file another program wrote since the showing, OK writes only the
// elements the user changed: the others keep what that program wrote.
bool TFParGen::Save_Parameters(platform::FileReadBack::State now)
{
    const bool replaced = d->fileUnreadable || now == platform::FileReadBack::State::Unreadable;
    // The file merged into, or agreed to be replaced, is the one the write
    // expects: a change after this is refused rather than lost.
    if (now != platform::FileReadBack::State::Unchanged || replaced)
        d->written.Accept();
    platform::XmlDocument document;
    QString fault;
    platform::XmlElement root = Stored_Or_New_Root(document, replaced, fault);
    if (root.IsNull()) {
        MessageDlg(fault, mtError, mbOK, 0);
        return false;
    }
    const TParGen_Values values = Shown_Values();
    const bool merged = now == platform::FileReadBack::State::Changed && !replaced && FileExists(File_ParGen);
    for (const ParGen_Element& element : ParGen_Elements()) {
        if (merged && values.Text(element.name) == d->shownAtRead.value(element.name))
            continue;
        Write_Shown_Element(root, element.name, values.Text(element.name));
    }
    if (document.SaveFile(d->written, &fault)) {
        d->fileUnreadable = false;
        return true;
    }
    MessageDlg(fault, mtError, mbOK, 0);
    return false;
}

// A file that could not be read, at the showing or now, is replaced only
// when the user agrees, as in the table editors: OK would write the form's
// values over what it could not read. No keeps the file and the form open.
bool TFParGen::Replace_Unreadable_Agreed(platform::FileReadBack::State now) const
{
    return (!d->fileUnreadable && now != platform::FileReadBack::State::Unreadable)
        || Write_Over_Agreed(Lang_Format(Text_Replace_Unreadable, {File_ParGen}));
}

void TFParGen::Btn_OKClick(TObject*)
{
    if (!Controllo_Dati())
        return;
    const platform::FileReadBack::State now = Parameter_File_Now();
    if (Replace_Unreadable_Agreed(now) && Save_Parameters(now))
        SetModalResult(mrOk);
}
