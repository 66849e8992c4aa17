#pragma once

// The dialog in which one OPC UA server of the client configuration is added
// or changed. The caller sets FormType (1 add, 2 modify), fills the fields in
// modify mode, and on OK takes them over. The dialog lays its fields out by
// the chosen authorization (hidden fields keep their texts), ties the
// security policy to the security mode, and refuses an empty address and
// the missing credentials of the chosen authorization.

#include "platform/ui/window/Form.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TLbButton;
class TPanel;
class TRichEdit;

class TFOPC_UA_Add_Server : public TForm {
public:
    explicit TFOPC_UA_Add_Server(QWidget* parent = nullptr);
    ~TFOPC_UA_Add_Server() override;

    void Set_Lang();
    void Change_Fields();
    void Check_Authorization();
    bool Controlla_Dati();
    void Btn_OKClick(TObject* Sender);
    void CB_AuthChange(TObject* Sender);
    void CB_Sec_TypeChange(TObject* Sender);

    int FormType = 1;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TCheckBox* CB_OPC_UA_Server_Enable;
    TLabel* L_Server_Add;
    TEdit* E_Server_Add;
    TLabel* L_Auth;
    TComboBox* CB_Auth;
    TLabel* L_User;
    TEdit* E_User;
    TLabel* L_Pass;
    TEdit* E_Pass;
    TLabel* L_Certificate;
    TRichEdit* RE_Certificate;
    TLabel* L_Priv_Key;
    TRichEdit* RE_Priv_Key;
    TLabel* L_Sec_Type;
    TComboBox* CB_Sec_Type;
    TLabel* L_Sec_Policy;
    TComboBox* CB_Sec_Policy;
    TLabel* L_Mnemonic;
    TEdit* E_Mnemonic;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
};

extern TFOPC_UA_Add_Server* FOPC_UA_Add_Server;
