#pragma once

// The scan and decode window: the user sets how the gateway is reached and
// how the M-Bus is scanned, starts the scan worker, watches its progress,
// looks at every meter and record found in a tree, ticks what is wanted and
// saves it into the configuration's M-Bus network file. With Form_Type 1 it
// also listens for wireless meters: a table of the meters heard, the records
// of the picked one, and the key entry of encrypted ones.
//
// The worker and the UDP listener report through Update_Slave_List_UI and
// Update_Wireless_Row on their own threads; both hand their work to the GUI
// thread in call order. The trees are made whole when shown: their captions
// are kept in the nodes, so a record that a newer telegram replaces is never
// read through the tree.
//
// Layout and display states: UScanDecodeLayout.cpp; trees, progress list and
// wireless table: UScanDecodeViews.cpp; saving: UScanDecodeSave.cpp.

#include "app/shell/AddressBoxes.h"
#include "platform/ui/controls/tree/CheckTreeView.h"
#include "platform/ui/window/Form.h"

#include <functional>
#include <memory>

class QTreeWidgetItem;
class TCheckBox;
class TComboBox;
class TEdit;
class TExStringGrid;
class TImageList;
class TLabel;
class TLbButton;
class TListBox;
class TMBusScanDecode;
class TPanel;
class TSlave_wMBus;
class TSplitter;
class TTimer;
class TVariable_MBus;
struct TRect;

// The record of a node of the result trees.
class TMyRec : public TTreeNodeRecord {
public:
    QString Caption;
    bool Check = false;
};

class TFScanDecode : public TForm {
public:
    explicit TFScanDecode(QWidget* parent = nullptr);
    ~TFScanDecode() override;

    void Set_Lang();
    void BtnClick(TObject* Sender);
    void Move_Object_Type_Form();
    void Form_Style(int Style);
    void Update_List_of_COM_Port();

    void Select_Scan();
    void StartScan();
    void StarScanWireless();
    void StopScan();
    void AbortScan();
    void NewScan();
    void T_InScanTimer(TObject* Sender);

    // Worker and listener threads: queued to the GUI thread in call order.
    void Update_Slave_List_UI(int Event, int Ident, int Found, int Kind);
    void Update_Wireless_Row(int Index, TSlave_wMBus* Slave);

    void Show_Slave_in_Tree();
    void Show_Slave_in_Tree_Wireless(int Index);
    void Cancel_Device_List();
    void Cancel_Device_List_Wireless();
    void Cancel_Grid_Wireless();
    void Colomns_Width_Init();

    void ESG_WirelessClickCell(TObject* Sender, int ARow, int ACol);
    void ESG_WirelessDblClickCell(TObject* Sender, int ARow, int ACol);
    void LB_AvailableDeviceDrawItem(TObject* Control, int Index, const TRect& Rect, int State);
    void E_IPKeyPress(TObject* Sender, QChar& Key);

    void Select_SaveXML(int Manual);
    void SaveXML(bool Append, int Start, int Manual);
    void SaveXMLWireless(bool Append, int Start, int Manual);
    void Carica_Dati_Modbus_Start_Add();

    // Whether the scan method "M-Bus Wireless" is offered and chosen.
    bool Wireless_Chosen() const;

    std::unique_ptr<TMBusScanDecode> TR_ScanDecode;
    qint32 Index_Dev_MBus = 0;
    qint32 XML_Code_Dev = 0;
    QString FileName_MBus;
    qint32 Form_Type = 0;
    bool Cyclic_Scan = false;
    qint32 Error_Cyclic = 0;

    TPanel* P_Title;
    TLabel* L_SW_Code;
    TLabel* L_SW_Desc;
    TLabel* Label1;

    TPanel* P_Main;
    TLabel* L_ScanMethod;
    TComboBox* CB_ScanMethod;
    TLabel* L_ScanBy;
    TComboBox* CB_ScanBy;
    TLabel* L_HardwareType;
    TComboBox* CB_HardwareType;
    TLabel* L_IP;
    TEdit* E_IP1;
    TEdit* E_IP2;
    TEdit* E_IP3;
    TEdit* E_IP4;
    TLabel* L_IP_Dot1;
    TLabel* L_IP_Dot2;
    TLabel* L_IP_Dot3;
    TLabel* L_ComPort;
    TComboBox* CB_ComPort;
    TLbButton* Btn_COM_List;
    TLabel* L_Port;
    TEdit* E_Port;
    TLabel* L_MBus_ParGen;
    TLabel* L_MBus_Baud;
    TComboBox* CB_MBus_Baud;
    TLabel* L_MBus_Parity;
    TComboBox* CB_MBus_Parity;
    TLabel* L_wMBus_Mode;
    TComboBox* CB_wMBus_Mode;
    TLabel* L_wMBus_Radio_Channel;
    TComboBox* CB_wMBus_Radio_Channel;
    TLabel* L_Option_Scan;
    TCheckBox* CB_Opt_App_Reset;
    TCheckBox* CB_Opt_SND_NKE;
    TCheckBox* CB_Opt_Use_Fix_C_Field;
    TComboBox* CB_Opt_Use_Fix_C_Field_Value;
    TCheckBox* CB_Opt_Check_BCD_to_Int;
    TCheckBox* CB_Opt_Enable_Remote_Scan;
    TLabel* L_Opt_Cut_After;
    TEdit* E_Opt_Cut_After;

    TPanel* P_TreeView;
    TLabel* L_ScanProgress;
    TLabel* L_Num_Slave;
    TLabel* L_AvailableDevice;
    TListBox* LB_AvailableDevice;
    TCheckTreeView* VST;

    TPanel* P_View_Wireless;
    TPanel* P_W_Title;
    TPanel* P_W_Table;
    TExStringGrid* ESG_Wireless;
    TSplitter* Splitter1;
    TPanel* P_W_Tree;
    TCheckTreeView* VST_Wireless;

    TPanel* P_Button;
    TLbButton* Btn_StartScan;
    TLbButton* Btn_StopScan;
    TLbButton* Btn_AbortScan;
    TLbButton* Btn_NewScan;
    TLbButton* Btn_SaveConf;
    TLbButton* Btn_SaveConfManual;

    TTimer* T_InScan;
    std::unique_ptr<TImageList> IL_Wireless_Table;

protected:
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;

private:
    void buildOptions();
    void buildResultPanels();
    void buildButtons();
    void setupTrees();
    void readGatewayAddress();
    void initNode(QTreeWidgetItem* Node, TMyRec& Rec, TTreeNodeInit& Init, bool Wireless);
    void VST_WirelessChecked(QTreeWidgetItem* Node);
    void forgetWirelessNodes();
    bool startGuarded(const std::function<bool()>& start);
    int wirelessShown_ = -1; // index of the meter VST_Wireless shows
    TAddressBoxes addressBoxes_;
};

extern TFScanDecode* FScanDecode;
