#pragma once

// The M-Bus network editor: the tree of nodes and their variables on the
// left mirrors the node list, and the node and variable pages on the right
// show, change or add the selected item. Every node and variable is checked
// when the user adds or modifies it (UMeter_BusChecks.cpp); OK writes the
// whole list into "M_Bus.xml". Copy and paste go through the tree's pop-up
// menu and the new identifier dialog (UNewIDNode); Import Network copies
// another network file over the project's one and reloads it.
//
// The window keeps the tree and the lists in step: child k of the root is
// node k, child j of a node's entry its variable j, and every operation
// changes both together or neither.

#include "app/mbus/network/UMeter_BusModel.h"
#include "platform/ui/window/Form.h"

#include <array>
#include <memory>

class QTreeWidgetItem;
class TCheckBox;
class TComboBox;
class TEdit;
class TExPageControl;
class TExTabSheet;
class TGroupBox;
class TLabel;
class TLbButton;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TTreeView;

class TFMeter_Bus : public TForm {
public:
    explicit TFMeter_Bus(QWidget* parent = nullptr);
    ~TFMeter_Bus() override;

    void Set_Lang();
    void TWClick(TObject* Sender);
    void TWChange(TObject* Sender);
    void Aggiorna_Label();
    void Sposta_Oggetti_Var(quint8 Var_type);
    void Nodes_Move_Elements();
    void CB_MBus_TypeChange(TObject* Sender);
    void CB_Var_ToDChange(TObject* Sender);
    void CB_Var_DimChange(TObject* Sender);
    void E_TP_YearChange(TObject* Sender);
    void btn_Add_NodeClick(TObject* Sender);
    void btn_Add_VarClick(TObject* Sender);
    void btn_Delete_ItemClick(TObject* Sender);
    void DeleteItem1Click(TObject* Sender);
    void CopyVariable1Click(TObject* Sender);
    void PasteVariable1Click(TObject* Sender);
    void CopyNode1Click(TObject* Sender);
    void PasteNode1Click(TObject* Sender);
    void LbButton2Click(TObject* Sender);
    void LbButton4Click(TObject* Sender);
    void Btn_ImportNetClick(TObject* Sender);
    void Select_Width_ComboBox(TComboBox* CB);

    // The checks of the pages and the tests the new identifier dialog runs
    // against the network being edited; each failure shows its error box.
    bool Controllo_Dati_New_Nodo();
    bool Controllo_Dati_New_Var(bool newvar);
    bool Check_Node_ID(int ID, int type_ID);
    bool Check_Node_ID2(int ID, int type_ID);
    // True when a register collides (its message was shown).
    bool Check_Registers(int Reg_Mod, int Reg_RE_Mod, int Reg_TP, bool NewVar);
    // The same test for a register of a node that joins the network (a
    // pasted node, a disabled node enabled again): against the network and
    // against the joining node's own registers and the variables it brings
    // so far, whatever its enable flag.
    bool Check_Registers_Joining(int Reg_Mod, int Reg_RE_Mod, int Reg_TP, const TNodo& Joining);
    // True when a register of the node's own (node state, identification
    // number, RSSI) collides with a register of an enabled variable or of
    // another enabled node (its message was shown). Self: the index of the
    // node being modified, whose old registers are not compared; -1 for a
    // node that joins the network.
    bool Check_Node_Registers(const TNodo& Node, int Self);

    // What the window holds, for its callers and tests.
    const TNodo_List& Nodi_List() const;
    int IND_NODO() const;
    int IND_VAR() const;
    bool Is_Change() const;
    const TNodo* Copy_Node() const;
    const TVariabile* Copy_Var() const;
    QTreeWidgetItem* NODE_ORIG() const;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TTreeView* TW = nullptr;
    TPanel* Panel3;
    TExPageControl* ExPageControl1;
    TExTabSheet* ExTabSheet1;
    TExTabSheet* ExTabSheet2;
    TPanel* P_Button = nullptr;
    TLbButton* Btn_OK;
    TLbButton* Btn_Cancel;
    TLbButton* Btn_ImportNet;
    std::unique_ptr<TPopupMenu> PopupMenu1;
    TMenuItem* CopyVariable1;
    TMenuItem* PasteVariable1;
    TMenuItem* CopyNode1;
    TMenuItem* PasteNode1;
    TMenuItem* DeleteItem1;

    // node page
    TCheckBox* CB_Node_En;
    TLabel* Label2;
    TEdit* E_New_Node_Desc;
    TLabel* L_MBus_Type;
    TComboBox* CB_MBus_Type;
    TRadioButton* RB_ID_Primary;
    TEdit* E_New_Node_ID_Pri;
    TRadioButton* RB_ID_Secondary;
    TEdit* E_New_Node_ID_Sec;
    TCheckBox* CB_Node_State;
    TEdit* E_Node_State;
    TCheckBox* CB_Ident_Num;
    TEdit* E_Iden;
    TCheckBox* CB_BCDtoINT_IN;
    TLabel* Label17;
    TComboBox* CB_Swap_IN;
    TCheckBox* CB_SND_NKE;
    TCheckBox* CB_Reset_App;
    TLabel* Label20;
    TComboBox* CB_Var_Type;
    TLabel* Label1;
    TComboBox* CB_Cut_After;
    TLabel* Label25;
    TCheckBox* CB_Manu_Spec_Data;
    TEdit* E_Manu_Spec_Data;
    TLabel* Label27;
    TEdit* E_MSD_Length;
    TLabel* Label28;
    TEdit* E_MSD_Offset;
    TCheckBox* CB_Access_Number;
    TEdit* E_Access_Number;
    TPanel* P_wMBus_Node;
    TLabel* Label29;
    TEdit* E_wMBus_ManID;
    TLabel* Label30;
    TEdit* E_wMBus_Add;
    TLabel* Label31;
    TEdit* E_wMBus_Ver;
    TLabel* Label32;
    TEdit* E_wMBus_DevType;
    TCheckBox* CB_wMBus_EnKey;
    std::array<TLabel*, 16> L_wMBus_K;  // Label33 .. Label48
    std::array<TEdit*, 16> E_wMBus_K;   // E_wMBus_K1 .. E_wMBus_K16
    TCheckBox* CB_wMBus_Node_State;
    TEdit* E_wMBus_NodeState;
    TCheckBox* CB_wMBus_Ident_Num;
    TEdit* E_wMBus_Ident;
    TCheckBox* CB_wMBus_RSSI;
    TEdit* E_wMBus_RSSI;
    TCheckBox* CB_wMBus_Access_Number;
    TEdit* E_wMBus_Access_Number;
    TCheckBox* CB_wMBus_Conv_BCD;
    TLabel* Label51;
    TComboBox* CB_wMBus_Swap_Ident;
    TLabel* Label52;
    TComboBox* CB_wMBus_VarList;
    TLbButton* btn_Add_Node;

    // variable page
    TCheckBox* CB_Var_En;
    TLabel* Label3;
    TEdit* E_New_Var_Desc;
    TLabel* Label4;
    TComboBox* CB_Var_ToD;
    TLabel* Label14;
    TEdit* E_VIF_ASCII;
    TLabel* Label6;
    TComboBox* CB_Var_FF;
    TLabel* Label7;
    TComboBox* CB_Var_Dim;
    TLabel* Label13;
    TEdit* E_Length;
    TLabel* Label9;
    TComboBox* CB_Var_Unit;
    TLabel* Label10;
    TEdit* E_Sto_Num;
    TLabel* Label11;
    TEdit* E_Tariff;
    TLabel* Label12;
    TComboBox* CB_VIFE;
    TLabel* Label8;
    TEdit* E_Var_MR;
    TGroupBox* GroupBox4;
    TCheckBox* CB_TP_MR;
    TEdit* E_TP_Year;
    std::array<TLabel*, 6> L_TP;  // "YY", "MM", "DD", "HH", "MM", "SS"
    TLabel* ST_TP_Month;
    TLabel* ST_TP_Day;
    TLabel* ST_TP_Hour;
    TLabel* ST_TP_Min;
    TLabel* ST_TP_Sec;
    TCheckBox* CB_BCDtoINT;
    TCheckBox* CB_Float;
    TCheckBox* CB_Force_Int32;
    TLabel* L_PostOpe;
    TComboBox* CB_PostOpe;
    TLabel* Label24;
    TEdit* E_Position;
    TLbButton* btn_Add_Var;

    struct Data;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void FormResize(TObject* Sender) override;

private:
    void buildNodePage();
    void buildWirelessPanel();
    void buildVariablePage();
    void buildMenu();
    void loadNetwork();
    void clearNetwork();
    void workOutSelection();
    void setNodeButton(bool modify);
    void setVarButton(bool modify);
    void nodeToPage(const TNodo& node);
    void pageToNode(TNodo& node, bool added) const;
    bool enablingCollides();
    bool nodeRegistersCollide(int self);
    bool timePointOn() const;
    void newVariablePage();
    void variableToPage(const TVariabile& variable);
    void pageToVariable(TVariabile& variable) const;
    QString pageNodeCaption() const;
    void showCheckFault(int text) const;
    bool askExit();
    bool copyImportFile(const QString& source, QString& error) const;

    std::unique_ptr<Data> d;
};

extern TFMeter_Bus* FMeter_Bus;
