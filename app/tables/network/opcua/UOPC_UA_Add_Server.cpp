/*
 * Lets the user enter one server's address, credentials and security settings, and closes with OK
 * only when the needed ones are filled in. The constructor creates every row once; Change_Fields
 * then shows, hides and moves rows by the index of CB_Auth, and Check_Authorization ties
 * CB_Sec_Policy to CB_Sec_Type. Both run at each showing and again when their combo box changes.
 * OK goes through Controlla_Dati, which asks only for the fields of the chosen authorization.
 */
#include "app/tables/network/opcua/UOPC_UA_Add_Server.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"

TFOPC_UA_Add_Server* FOPC_UA_Add_Server = nullptr;

namespace {

constexpr int Add_Server_Client_Width = 407;
constexpr int Label_Left = 16;
// Fields end at 134 + 251 = 385, which leaves 22 px to the right edge of the 407 px window.
constexpr int Field_Left = 134;
constexpr int Field_Width = 251;
constexpr int Edit_Height = 21;
constexpr int Memo_Height = 89;

// A label and its field; the label stands 3 px below the field's top.
template <class Field>
Field* MakeRow(TForm* form, TLabel*& label, int fieldTop, int height)
{
    label = Make_Auto_Label(form, Label_Left, fieldTop + 3);
    auto* field = new Field(form);
    field->SetBounds(Field_Left, fieldTop, Field_Width, height);
    field->SetShowHint(true);
    return field;
}

// The list style allows no free text, so a choice is known by its ItemIndex. The order of the
// items is therefore part of the logic: the checks below compare with 0, 1 and 2.
TComboBox* MakeCombo(TForm* form, TLabel*& label, int fieldTop, const QStringList& items)
{
    label = Make_Auto_Label(form, Label_Left, fieldTop + 3);
    auto* combo = new TComboBox(form, csDropDownList);
    combo->SetBounds(Field_Left, fieldTop, Field_Width, Edit_Height);
    combo->SetShowHint(true);
    for (const QString& item : items)
        combo->Items().Add(item);
    return combo;
}

void Place(TLabel* label, QWidget* field, int fieldTop)
{
    // Keeps the 3 px offset that MakeRow and MakeCombo give; the left edges stay as they are.
    label->SetTop(fieldTop + 3);
    field->move(field->x(), fieldTop);
}

void Reveal(TLabel* label, platform::TControl* field, bool shown)
{
    label->SetVisible(shown);
    field->SetVisible(shown);
}

} // namespace

TFOPC_UA_Add_Server::TFOPC_UA_Add_Server(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FOPC_UA_Add_Server"));
    // 508 is the height of the certificate layout, the tallest of the three; Change_Fields
    // replaces it when the window is shown.
    Setup_Table_Window(this, Add_Server_Client_Width, 508);
    SetBorderStyle(bsSingle);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetBounds(16, 6, 110, 28);
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetBounds(134, 6, 110, 28);
    for (TLbButton* button : {Btn_OK, Btn_Cancel})
        button->SetShowHint(true);
    // Cancel closes through its modal result. OK gets none here, so that it can close the window
    // only from Btn_OKClick, after the check.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };

    CB_OPC_UA_Server_Enable = new TCheckBox(this);
    CB_OPC_UA_Server_Enable->SetBounds(16, 75, 250, 17);
    CB_OPC_UA_Server_Enable->SetShowHint(true);
    E_Server_Add = MakeRow<TEdit>(this, L_Server_Add, 104, Edit_Height);
    CB_Auth = MakeCombo(this, L_Auth, 136, {"Anonymous", "Username and Password", "Certificate"});
    E_User = MakeRow<TEdit>(this, L_User, 168, Edit_Height);
    E_Pass = MakeRow<TEdit>(this, L_Pass, 200, Edit_Height);
    RE_Certificate = MakeRow<TRichEdit>(this, L_Certificate, 232, Memo_Height);
    RE_Priv_Key = MakeRow<TRichEdit>(this, L_Priv_Key, 332, Memo_Height);
    CB_Sec_Type = MakeCombo(this, L_Sec_Type, 432, {"None", "Sign", "Sign and Encrypt"});
    CB_Sec_Policy = MakeCombo(this, L_Sec_Policy, 464,
                              {"None", "Basic 128 RSA 15", "Basic 256", "Basic 256 SHA 256",
                               "AES 128 SHA 256 RSA OAEP", "AES 256 SHA 256 RSA PSS"});
    E_Mnemonic = MakeRow<TEdit>(this, L_Mnemonic, 496, Edit_Height);
    CB_Auth->OnChange = [this](TObject* s) { CB_AuthChange(s); };
    CB_Sec_Type->OnChange = [this](TObject* s) { CB_Sec_TypeChange(s); };
}

TFOPC_UA_Add_Server::~TFOPC_UA_Add_Server()
{
    if (FOPC_UA_Add_Server == this)
        FOPC_UA_Add_Server = nullptr;
}

void TFOPC_UA_Add_Server::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    // Only the width is fixed here; the height follows the chosen authorization.
    SetClientWidth(Add_Server_Client_Width);
    Set_Lang();
}

void TFOPC_UA_Add_Server::Set_Lang()
{
    SetCaption(Lang_Texts[5600]);
    L_SW_Desc->SetCaption(Lang_Texts[5601]);
    CB_OPC_UA_Server_Enable->SetCaption(Lang_Texts[5604]);
    CB_OPC_UA_Server_Enable->SetHint(Lang_Texts[5605]);
    // The order of these pairs is bound to the order of the language texts: each row takes two in
    // turn, the caption and then the hint.
    const std::pair<TLabel*, platform::TControl*> rows[] = {
        {L_Server_Add, E_Server_Add}, {L_Auth, CB_Auth},         {L_User, E_User},
        {L_Pass, E_Pass},             {L_Certificate, RE_Certificate}, {L_Priv_Key, RE_Priv_Key},
        {L_Sec_Type, CB_Sec_Type},    {L_Sec_Policy, CB_Sec_Policy},   {L_Mnemonic, E_Mnemonic},
    };
    // The address takes 5606 and 5607, the authorization 5608 and 5609, and the ninth row ends at
    // 5623, just before the OK caption at 5624. A row put in or left out shifts the texts of the
    // rows after it.
    int text = 5606;
    for (const auto& [label, field] : rows) {
        label->SetCaption(Lang_Texts[text]);
        field->SetHint(Lang_Texts[text + 1]);
        text += 2;
    }
    Btn_OK->SetCaption(Lang_Texts[5624]);
    Btn_OK->SetHint(Lang_Texts[5625]);
    Btn_Cancel->SetCaption(Lang_Texts[5626]);
    Btn_Cancel->SetHint(Lang_Texts[5627]);
}

void TFOPC_UA_Add_Server::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    const bool modify = FormType == 2;
    SetCaption(Lang_Texts[modify ? 5602 : 5600]);
    L_SW_Desc->SetCaption(Lang_Texts[modify ? 5603 : 5601]);
    // Adding starts from empty fields, whatever an earlier use left in them; modifying keeps what
    // the caller filled in. The policy needs no reset here, because type 0 makes
    // Check_Authorization set it to 0.
    if (!modify) {
        CB_OPC_UA_Server_Enable->SetChecked(true);
        E_Server_Add->SetText(QString());
        CB_Auth->SetItemIndex(0);
        E_User->SetText(QString());
        E_Pass->SetText(QString());
        RE_Certificate->SetText(QString());
        RE_Priv_Key->SetText(QString());
        CB_Sec_Type->SetItemIndex(0);
        E_Mnemonic->SetText(QString());
    }
    // Called directly so that layout and policy also fit values that were set by code and not
    // picked by the user.
    Change_Fields();
    Check_Authorization();
}

void TFOPC_UA_Add_Server::Change_Fields()
{
    // field tops of the security type, the security policy and the description
    static const int places[3][3] = {{168, 200, 232}, {232, 264, 296}, {368, 400, 432}};
    const int auth = CB_Auth->ItemIndex();
    // Without a selection the index is -1, which would read outside places; the rows then stay
    // where they are.
    if (auth >= 0 && auth <= 2) {
        Reveal(L_User, E_User, auth == 1);
        Reveal(L_Pass, E_Pass, auth == 1);
        Reveal(L_Certificate, RE_Certificate, auth == 2);
        Reveal(L_Priv_Key, RE_Priv_Key, auth == 2);
        Place(L_User, E_User, 168);
        Place(L_Pass, E_Pass, 200);
        // Shares its place at 168 with the user name, which works because the two are never
        // revealed together. The certificate ends at 168 + 89 = 257 and the key at 268 + 89 = 357,
        // so the next row starts at 368.
        Place(L_Certificate, RE_Certificate, 168);
        Place(L_Priv_Key, RE_Priv_Key, 268);
        Place(L_Sec_Type, CB_Sec_Type, places[auth][0]);
        Place(L_Sec_Policy, CB_Sec_Policy, places[auth][1]);
        Place(L_Mnemonic, E_Mnemonic, places[auth][2]);
    }
    // Comes after the moves, since it measures from the last row. With a 40 px button band,
    // anonymous gives 40 + 232 + 21 + 15 = 308, user name and password 372, and certificate 508.
    SetClientHeight(P_Button->Height() + E_Mnemonic->Top() + E_Mnemonic->Height() + 15);
}

void TFOPC_UA_Add_Server::Check_Authorization()
{
    if (CB_Sec_Type->ItemIndex() != 0) {
        CB_Sec_Policy->SetEnabled(true);
        return;
    }
    // Without signing or encryption the policy falls back to "None" and is locked. An earlier
    // choice is not remembered: going back to "Sign" enables the list with "None" selected.
    CB_Sec_Policy->SetItemIndex(0);
    CB_Sec_Policy->SetEnabled(false);
}

bool TFOPC_UA_Add_Server::Controlla_Dati()
{
    int fault = 0;
    const int auth = CB_Auth->ItemIndex();
    // The chain stops at the first fault, so one message appears at a time, in the order of the
    // rows. Text made only of blanks counts as empty. Hidden fields may keep old text or be empty
    // without effect, since each credential check also asks for its authorization.
    if (Trim(E_Server_Add->Text()).isEmpty())
        fault = 5628;
    else if (auth == 1 && Trim(E_User->Text()).isEmpty())
        fault = 5629;
    else if (auth == 1 && Trim(E_Pass->Text()).isEmpty())
        fault = 5630;
    else if (auth == 2 && Trim(RE_Certificate->Text()).isEmpty())
        fault = 5631;
    else if (auth == 2 && Trim(RE_Priv_Key->Text()).isEmpty())
        fault = 5632;
    if (fault)
        MessageDlg(Lang_Texts[fault], mtError, mbOK, 0);
    return fault == 0;
}

void TFOPC_UA_Add_Server::Btn_OKClick(TObject*)
{
    if (Controlla_Dati())
        SetModalResult(mrOk);
}

void TFOPC_UA_Add_Server::CB_AuthChange(TObject*)
{
    Change_Fields();
}

void TFOPC_UA_Add_Server::CB_Sec_TypeChange(TObject*)
{
    Check_Authorization();
}
