#pragma once

// The new identifier dialog of the M-Bus network editor: a pasted node or
// variable must not keep the identifier and registers of the item it was
// copied from, so the editor fills the dialog with them, the user types new
// ones, and OK checks them against the editor's network (its Check_Node_ID2
// and Check_Registers). Form_Type says what is pasted: 1 a wired node, 2 a
// variable, anything else a wireless node; the node part is laid out by it.
// The grid holds three rows per variable: its data register, a second
// register and its time-point year register, typed into column 1. A group
// passes the variable page's rules (register 1 to 1536, outside its own
// time-point block) and is tested against the network and, for a pasted
// node, against that node's registers and the groups before it.

#include "platform/ui/window/Form.h"

class TEdit;
class TNodo;
class TExColumnGrid;
class TLabel;
class TLbButton;
class TPanel;
class TRadioButton;

class TFNewIDNode : public TForm {
public:
    explicit TFNewIDNode(QWidget* parent = nullptr);
    ~TFNewIDNode() override;

    void Set_Lang();
    void LbButton2Click(TObject* Sender);

    int Form_Type = 1;
    // The copied node being pasted (its description, kind and variables),
    // set by the editor for a node paste; nullptr for a variable paste.
    const TNodo* Pasted_Node = nullptr;
    // The copied variable being pasted, set by the editor for a variable
    // paste; nullptr otherwise.
    const TVariabile* Pasted_Var = nullptr;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TPanel* Panel1;
    TRadioButton* RB_ID_Primary;
    TEdit* E_New_Node_ID_Pri;
    TRadioButton* RB_ID_Secondary;
    TEdit* E_New_Node_ID_Sec;
    TLabel* L_wMBus_Add;
    TEdit* E_wMBus_Add;
    TLabel* Label2;
    TEdit* E_MR_NodeState;
    TLabel* Label3;
    TEdit* E_MR_IdentNum;
    TLabel* L_wMBus_RSSI;
    TEdit* E_wMBus_RSSI;
    TPanel* Panel3;
    TLabel* Label4;
    TExColumnGrid* ESG_MR_Var;
    TPanel* P_Button;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;

private:
    bool checkNode();
    bool checkWirelessRegisters();
    const TVariabile* copiedVariable(int k) const;
    void fitRegisterLabels();
};

extern TFNewIDNode* FNewIDNode;
