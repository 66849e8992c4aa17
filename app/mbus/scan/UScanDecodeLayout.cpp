// The scan window's controls, their texts, the placing of the option rows by
// the form type and scan method, and the five display states.

#include "app/mbus/scan/UScanDecode.h"

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/shell/buttons/WindowButtons.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/engine/ExGrid.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/panels/Splitter.h"
#include "platform/ui/window/Timer.h"

#include <initializer_list>

namespace {

constexpr int Scan_Decode_Client_Width = 800;
// Client height for form types other than 1, which have no row for the scan method. Form type 1
// gets Both_Height, 48 px more, since its wired rows start 32 px lower.
constexpr int Wired_Height = 523;
constexpr int Both_Height = 571;
constexpr int Scan_Label_Left = 16;
constexpr int Sub_Left = 32;
constexpr int Field_Left = 176;
// Distance between two address boxes: 57 px of box and a 9 px gap for the dot. The boxes start at
// 176, 242, 308 and 374, and the dots stand at 237, 303 and 369.
constexpr int IP_Step = 66;
constexpr int Button_Left = 16;

// The helpers below give a control its name, left edge and size but leave its top at 0.
// Move_Object_Type_Form sets the real top later through Row, so a control that is added here but
// not placed there stays at the upper edge of the panel.
TComboBox* MakeNamedList(QWidget* parent, const char* name, int width, std::initializer_list<const char*> items)
{
    auto* combo = new TComboBox(parent, csDropDownList);
    combo->SetName(QLatin1String(name));
    combo->SetBounds(Field_Left, 0, width, 21);
    for (const char* item : items)
        combo->Items().Add(QLatin1String(item));
    return combo;
}

TEdit* MakeNamedEdit(QWidget* parent, const char* name, int left, int width, const char* text)
{
    auto* edit = new TEdit(parent);
    edit->SetName(QLatin1String(name));
    edit->SetBounds(left, 0, width, 21);
    edit->SetText(QLatin1String(text));
    return edit;
}

TCheckBox* MakeNamedCheck(QWidget* parent, const char* name, int width)
{
    auto* box = new TCheckBox(parent);
    box->SetName(QLatin1String(name));
    box->SetBounds(Sub_Left, 0, width, 17);
    return box;
}

// A row: the label (or check box) at its top, its field 3 px higher.
void Row(platform::TControl* label, int left, int top, platform::TControl* field = nullptr)
{
    // Only the label gets a new left edge. The field keeps the one it was built with, so a field
    // has to be created at its final left position.
    label->SetLeft(left);
    label->SetTop(top);
    label->SetVisible(true);
    if (field) {
        // The field is 21 px high and its text sits lower than a label's, so a label at 43 gets
        // its field at 40 to bring both texts near one line.
        field->SetTop(top - 3);
        field->SetVisible(true);
    }
}

// The list holds base class pointers, so labels, edits, lists and buttons can be hidden in one
// call.
void Hide(std::initializer_list<platform::TControl*> controls)
{
    for (platform::TControl* control : controls)
        control->SetVisible(false);
}

bool Hides_Manual_Save(int code, bool wireless)
{
    // The condition picks one of two separate code sets; the whole chain of comparisons after the
    // colon belongs to the wired case. Code 6, for example, hides the manual save button after a
    // wired scan but keeps it after a wireless one, while 15 hides it after both.
    return wireless ? code == 15 : code == 6 || code == 11 || code == 15 || code == 20;
}

} // namespace

// Builds the controls but neither fills in their texts nor places the option rows nor picks a
// display state. Set_Lang, Move_Object_Type_Form and Form_Style do that, and Set_Lang has to come
// before the other two because it fills the lists whose selected index they set or read.
TFScanDecode::TFScanDecode(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FScanDecode"));
    Close_On_Escape(this); // the window has no Cancel button
    Setup_Table_Window(this, Scan_Decode_Client_Width, Wired_Height);
    SetBorderStyle(bsSingle);
    // Creates P_Title and the two title labels, so it must come before Label1, which is a child of
    // P_Title.
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    Label1 = Make_Auto_Label(P_Title, 400, 8);
    Label1->SetVisible(false);
    buildButtons();
    buildOptions();
    buildResultPanels();
    T_InScan = new TTimer(this);
    T_InScan->SetInterval(1000);
    // The timer is built switched off; once enabled it calls T_InScanTimer about once a second.
    T_InScan->SetEnabled(false);
    T_InScan->OnTimer = [this](TObject* s) { T_InScanTimer(s); };
}

void TFScanDecode::buildButtons()
{
    P_Button = Make_Band_Panel(this, 40, alBottom);
    // Addresses of the member pointers, in the same order as the names below, so the loop can
    // create a button and store it in its member. A new button needs an entry in both arrays and a
    // higher loop limit.
    TLbButton** buttons[] = {&Btn_StartScan, &Btn_StopScan, &Btn_AbortScan,
                             &Btn_NewScan,   &Btn_SaveConf, &Btn_SaveConfManual};
    const char* names[] = {"Btn_StartScan", "Btn_StopScan", "Btn_AbortScan",
                           "Btn_NewScan",   "Btn_SaveConf", "Btn_SaveConfManual"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new TLbButton(P_Button);
        button->SetName(QLatin1String(names[i]));
        // The buttons start on top of one another at the same place. Form_Style shows those that
        // fit the state and spreads them from left to right.
        button->SetBounds(Button_Left, 6, 145, 28);
        // The six buttons share one handler, which has to tell them apart by the sender it is
        // given.
        button->OnClick = [this](TObject* s) { BtnClick(s); };
        *buttons[i] = button;
    }
}

void TFScanDecode::buildOptions()
{
    P_Main = Make_Band_Panel(this, 0, alClient);
    P_Main->SetName(QStringLiteral("P_Main"));
    // Creates a named label at the common left edge, still without a caption. Set_Lang writes the
    // caption and Row sets the place.
    const auto label = [this](const char* name) {
        TLabel* l = Make_Auto_Label(P_Main, Scan_Label_Left, 0);
        l->SetName(QLatin1String(name));
        return l;
    };
    L_ScanMethod = label("L_ScanMethod");
    // This list, CB_ScanBy and CB_HardwareType start empty because their items are translated
    // texts; Set_Lang fills them.
    CB_ScanMethod = MakeNamedList(P_Main, "CB_ScanMethod", 180, {});
    L_ScanBy = label("L_ScanBy");
    CB_ScanBy = MakeNamedList(P_Main, "CB_ScanBy", 180, {});
    L_HardwareType = label("L_HardwareType");
    CB_HardwareType = MakeNamedList(P_Main, "CB_HardwareType", 180, {});
    L_IP = label("L_IP");
    TEdit** ips[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    const char* ipNames[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    const char* ipTexts[] = {"192", "168", "2", "205"};
    for (int i = 0; i < 4; ++i) {
        *ips[i] = MakeNamedEdit(P_Main, ipNames[i], Field_Left + i * IP_Step, 57, ipTexts[i]);
        (*ips[i])->OnKeyPress = [this](TObject* s, QChar& k) { E_IPKeyPress(s, k); };
    }
    addressBoxes_.Add_Chain({E_IP1, E_IP2, E_IP3, E_IP4});
    TLabel** dots[] = {&L_IP_Dot1, &L_IP_Dot2, &L_IP_Dot3};
    for (int i = 0; i < 3; ++i)
        *dots[i] = Make_Auto_Label(P_Main, 237 + i * IP_Step, 0, QStringLiteral("."));
    L_ComPort = label("L_ComPort");
    CB_ComPort = MakeNamedList(P_Main, "CB_ComPort", 180, {});
    Btn_COM_List = new TLbButton(P_Main);
    // The list beside it spans 176 to 356, so this button starts at 364, 8 px to its right.
    Btn_COM_List->SetBounds(Field_Left + 188, 0, 28, 28);
    Btn_COM_List->SetHint(QStringLiteral("Update COM Ports List"));
    Btn_COM_List->SetShowHint(true);
    Btn_COM_List->OnClick = [this](TObject*) { Update_List_of_COM_Port(); };
    L_Port = label("L_Port");
    E_Port = MakeNamedEdit(P_Main, "E_Port", Field_Left, 57, "502");
    L_MBus_ParGen = label("L_MBus_ParGen");
    L_MBus_ParGen->Font().SetStyle(fsBold);
    L_MBus_Baud = label("L_MBus_Baud");
    // Saving hands on the position in this list, not the text. Adding, removing or reordering
    // rates changes what a given index means to the writer of the network file, and the same holds
    // for the parity list.
    CB_MBus_Baud = MakeNamedList(P_Main, "CB_MBus_Baud", 100, {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"});
    // Index 3 is 2400 baud, counting from 0. The parity list below starts at index 1, EVEN.
    CB_MBus_Baud->SetItemIndex(3);
    L_MBus_Parity = label("L_MBus_Parity");
    CB_MBus_Parity = MakeNamedList(P_Main, "CB_MBus_Parity", 100, {"NONE", "EVEN", "ODD"});
    CB_MBus_Parity->SetItemIndex(1);
    L_wMBus_Mode = label("L_wMBus_Mode");
    CB_wMBus_Mode = MakeNamedList(P_Main, "CB_wMBus_Mode", 100, {"S", "T", "N1", "N2", "C"});
    CB_wMBus_Mode->SetItemIndex(0);
    L_wMBus_Radio_Channel = label("L_wMBus_Radio_Channel");
    CB_wMBus_Radio_Channel =
        MakeNamedList(P_Main, "CB_wMBus_Radio_Channel", 140,
                      {"1a @ 4800 bps", "1b @ 4800 bps", "2a @ 2400 bps", "2b @ 2400 bps", "3a @ 4800 bps",
                       "3b @ 4800 bps", "0 @ 19200 bps", "2a @ 4800 bps", "2b @ 4800 bps"});
    CB_wMBus_Radio_Channel->SetItemIndex(0);
    L_Option_Scan = label("L_Option_Scan");
    L_Option_Scan->Font().SetStyle(fsBold);
    CB_Opt_App_Reset = MakeNamedCheck(P_Main, "CB_Opt_App_Reset", 300);
    CB_Opt_SND_NKE = MakeNamedCheck(P_Main, "CB_Opt_SND_NKE", 300);
    CB_Opt_Use_Fix_C_Field = MakeNamedCheck(P_Main, "CB_Opt_Use_Fix_C_Field", 140);
    CB_Opt_Use_Fix_C_Field_Value = MakeNamedList(P_Main, "CB_Opt_Use_Fix_C_Field_Value", 70, {"0x5X", "0x7X"});
    CB_Opt_Use_Fix_C_Field_Value->SetItemIndex(0);
    CB_Opt_Check_BCD_to_Int = MakeNamedCheck(P_Main, "CB_Opt_Check_BCD_to_Int", 400);
    CB_Opt_Enable_Remote_Scan = MakeNamedCheck(P_Main, "CB_Opt_Enable_Remote_Scan", 400);
    L_Opt_Cut_After = label("L_Opt_Cut_After");
    E_Opt_Cut_After = MakeNamedEdit(P_Main, "E_Opt_Cut_After", Field_Left, 57, "3");
    // The handlers are attached last, after the default selections are made, so none of those can
    // start a layout while controls are still missing. A change in any of these lists places the
    // rows anew; the scan method decides between the wired and the wireless set.
    for (TComboBox* combo : {CB_HardwareType, CB_MBus_Baud, CB_MBus_Parity, CB_ScanBy, CB_ScanMethod})
        combo->OnChange = [this](TObject*) { Move_Object_Type_Form(); };
}

void TFScanDecode::buildResultPanels()
{
    // The result panels cover the options panel, which stays behind them.
    P_TreeView = Make_Band_Panel(this, 0, alNone);
    P_TreeView->SetName(QStringLiteral("P_TreeView"));
    P_TreeView->SetColor(Color());
    TPanel* heading = Make_Band_Panel(P_TreeView, 52, alTop);
    L_ScanProgress = Make_Auto_Label(heading, Scan_Label_Left, 8);
    L_ScanProgress->Font().SetStyle(fsBold);
    L_Num_Slave = Make_Auto_Label(heading, 200, 8);
    L_Num_Slave->Font().SetStyle(fsBold);
    L_AvailableDevice = Make_Auto_Label(heading, Scan_Label_Left, 32);
    // The progress list and the tree VST both fill this panel, so only one may be visible at a
    // time: Form_Style shows the list while a wired scan runs and the tree once there is a result.
    LB_AvailableDevice = new TListBox(P_TreeView);
    LB_AvailableDevice->SetName(QStringLiteral("LB_AvailableDevice"));
    LB_AvailableDevice->SetAlign(alClient);
    // Owner drawing lets LB_AvailableDeviceDrawItem colour the lines and split them into two
    // columns.
    LB_AvailableDevice->SetStyle(lbOwnerDrawFixed);
    LB_AvailableDevice->SetItemHeight(16);
    LB_AvailableDevice->OnDrawItem = [this](TObject* c, int i, const TRect& r, TOwnerDrawState s) {
        LB_AvailableDeviceDrawItem(c, i, r, s);
    };
    VST = new TCheckTreeView(P_TreeView);
    VST->SetName(QStringLiteral("VST"));
    VST->SetAlign(alClient);

    P_View_Wireless = Make_Band_Panel(this, 0, alNone);
    P_View_Wireless->SetName(QStringLiteral("P_View_Wireless"));
    P_View_Wireless->SetColor(Color());
    P_W_Title = Make_Band_Panel(P_View_Wireless, 28, alTop);
    P_W_Table = Make_Band_Panel(P_View_Wireless, 200, alTop);
    // Both bands are aligned to the top and are ordered by position, so the table has to start at
    // 28, the height of the title band, to end up below it.
    P_W_Table->SetTop(28);
    ESG_Wireless = new TExStringGrid(P_W_Table);
    ESG_Wireless->SetName(QStringLiteral("ESG_Wireless"));
    ESG_Wireless->SetAlign(alClient);
    // The column count is repeated in the header texts, in Colomns_Width_Init, in
    // Cancel_Grid_Wireless and in Update_Wireless_Row; change them together. The last column, 12,
    // shows a padlock instead of text.
    ESG_Wireless->SetColCount(13);
    // One header row and one data row, which stays there, blank, while no meter is known.
    ESG_Wireless->SetRowCount(2);
    ESG_Wireless->SetFixedCols(0);
    ESG_Wireless->SetFixedRows(1);
    // Whole rows are selected, as a row stands for one meter, and cells cannot be edited.
    ESG_Wireless->SetOptions((ESG_Wireless->Options() | goRowSelect) & ~TGridOptions(goEditing));
    ESG_Wireless->OnClickCell = [this](TObject* s, int r, int c) { ESG_WirelessClickCell(s, r, c); };
    ESG_Wireless->OnDblClickCell = [this](TObject* s, int r, int c) { ESG_WirelessDblClickCell(s, r, c); };
    const char* headers[] = {"N",
                             "Date Time",
                             "Message Type",
                             "Manufacturer (LLA)",
                             "Address (LLA)",
                             "Version (LLA)",
                             "Device Type (LLA)",
                             "Manufacturer (ALA)",
                             "Address (ALA)",
                             "Version (ALA)",
                             "Device Type (ALA)",
                             "RSSI",
                             "Cripted"};
    for (int c = 0; c < 13; ++c)
        ESG_Wireless->SetCells(c, 0, QLatin1String(headers[c]));
    // Aligned controls keep the order of their places: the bar goes under the table.
    Splitter1 = new TSplitter(P_View_Wireless);
    // The top of 228 is the 28 px title plus the 200 px table, which puts the bar directly under
    // the table before it is aligned.
    Splitter1->SetBounds(0, 228, Scan_Decode_Client_Width, 3);
    Splitter1->SetAlign(alTop);
    P_W_Tree = Make_Band_Panel(P_View_Wireless, 0, alClient);
    VST_Wireless = new TCheckTreeView(P_W_Tree);
    VST_Wireless->SetName(QStringLiteral("VST_Wireless"));
    VST_Wireless->SetAlign(alClient);
    // Comes last because it attaches handlers to both trees and images to the grid, which must
    // exist by then.
    setupTrees();
}

void TFScanDecode::Colomns_Width_Init()
{
    // One width for each of the 13 columns, in header order. They add up to 1125 px, more than the
    // 800 px client width, so the columns do not all fit at once.
    const int widths[] = {40, 65, 90, 120, 90, 85, 110, 120, 90, 85, 110, 50, 70};
    for (int c = 0; c < 13; ++c)
        ESG_Wireless->SetColWidths(c, widths[c]);
}

// Can be run again for another language, but that also puts the scan method, scan type and
// hardware lists back to their first item. The layout depends on the scan method, so the rows may
// have to be placed again afterwards.
void TFScanDecode::Set_Lang()
{
    SetCaption(Lang_Texts[2100]);
    L_SW_Code->SetCaption(Lang_Texts[2101]);
    L_SW_Desc->SetCaption(Lang_Texts[2102]);
    const struct {
        TLabel* label;
        int text;
    } labels[] = {{L_ScanBy, 2103},      {L_HardwareType, 2106}, {L_IP, 2109},          {L_ComPort, 2110},
                  {L_MBus_ParGen, 2111}, {L_MBus_Baud, 2112},    {L_MBus_Parity, 2113}, {L_Option_Scan, 2114},
                  {L_Opt_Cut_After, 2117}, {L_ScanProgress, 2118}, {L_AvailableDevice, 2120},
                  {L_ScanMethod, 2131},  {L_wMBus_Mode, 2134},   {L_wMBus_Radio_Channel, 2135}, {L_Port, 2136}};
    for (const auto& l : labels)
        l.label->SetCaption(Lang_Texts[l.text]);
    CB_Opt_App_Reset->SetCaption(Lang_Texts[2115]);
    CB_Opt_SND_NKE->SetCaption(Lang_Texts[2116]);
    CB_Opt_Use_Fix_C_Field->SetCaption(Lang_Texts[2140]);
    CB_Opt_Check_BCD_to_Int->SetCaption(Lang_Texts[2141]);
    CB_Opt_Enable_Remote_Scan->SetCaption(Lang_Texts[2142]);
    const struct {
        TLbButton* button;
        int text;
    } buttons[] = {{Btn_StartScan, 2121}, {Btn_StopScan, 2122}, {Btn_AbortScan, 2123},
                   {Btn_NewScan, 2124},   {Btn_SaveConf, 2125}, {Btn_SaveConfManual, 2139}};
    for (const auto& b : buttons)
        b.button->SetCaption(Lang_Texts[b.text]);
    // Each of these lists takes two consecutive texts, beginning with the number given here:
    // CB_ScanBy gets 2104 and 2105.
    const struct {
        TComboBox* combo;
        int first;
    } combos[] = {{CB_ScanBy, 2104}, {CB_HardwareType, 2107}, {CB_ScanMethod, 2132}};
    for (const auto& c : combos) {
        // Emptying the list first keeps a second call from adding the items twice.
        c.combo->Items().Clear();
        c.combo->Items().Add(Lang_Texts[c.first]);
        c.combo->Items().Add(Lang_Texts[c.first + 1]);
        c.combo->SetItemIndex(0);
    }
}

bool TFScanDecode::Wireless_Chosen() const
{
    // The list is hidden for form types other than 1, so its index counts only for type 1. Layout
    // and saving both ask this method, which keeps them agreed on which kind of scan is set up.
    return Form_Type == 1 && CB_ScanMethod->ItemIndex() == 1;
}

void TFScanDecode::Move_Object_Type_Form()
{
    // Hides the rows that not every layout has. The wireless branch shows its own again further
    // down; the COM port controls stay hidden in both branches.
    Hide({L_ComPort, CB_ComPort, Btn_COM_List, L_Port, E_Port, L_wMBus_Mode, CB_wMBus_Mode, L_wMBus_Radio_Channel,
          CB_wMBus_Radio_Channel});
    // The running top of the next row. A form type without a scan method has its rows at 11, 43
    // and 67 and its last option at 323. Type 1 puts the scan method at 11, which moves the wired
    // rows down by 32, the last one to 355.
    int top = 11;
    if (Form_Type == 1) {
        SetClientHeight(Both_Height);
        Row(L_ScanMethod, Scan_Label_Left, top, CB_ScanMethod);
        top += 32;
    } else {
        SetClientHeight(Wired_Height);
        Hide({L_ScanMethod, CB_ScanMethod});
    }
    const bool wireless = Wireless_Chosen();
    if (wireless) {
        // A wireless scan has no such choice. The top does not advance here, so the hardware row
        // takes the free place.
        Hide({L_ScanBy, CB_ScanBy});
    } else {
        Row(L_ScanBy, Scan_Label_Left, top, CB_ScanBy);
        top += 32;
    }
    Row(L_HardwareType, Scan_Label_Left, top, CB_HardwareType);
    top += 24;
    Row(L_IP, Scan_Label_Left, top, E_IP1);
    // Row set E_IP1 as a field, 3 px above the label. The other three boxes are passed as labels,
    // so the 3 px are taken off here to keep the four in line.
    for (platform::TControl* c : {static_cast<platform::TControl*>(E_IP2), static_cast<platform::TControl*>(E_IP3),
                                  static_cast<platform::TControl*>(E_IP4)})
        Row(c, c->Left(), top - 3);
    for (TLabel* dot : {L_IP_Dot1, L_IP_Dot2, L_IP_Dot3})
        Row(dot, dot->Left(), top);
    top += 24;
    if (wireless) {
        Row(L_Port, Scan_Label_Left, top, E_Port);
        const int code = XML_Code_Dev;
        // These codes get port 10001 whenever the wireless rows are placed. Codes 12 and 15 also
        // lock the box, 18 leaves it open to typing, and other codes keep the text that is there,
        // at first 502.
        if (code == 12 || code == 15 || code == 18)
            E_Port->SetText(QStringLiteral("10001"));
        E_Port->SetEnabled(code != 12 && code != 15);
        // Base of the block below the port row. With the scan method at 11 the port stands at 91,
        // the base is 123 and the last check box ends up at 259.
        const int v = top + 32;
        Row(L_MBus_ParGen, Scan_Label_Left, v);
        Row(L_wMBus_Mode, Sub_Left, v + 32, CB_wMBus_Mode);
        Row(L_wMBus_Radio_Channel, Sub_Left, v + 56, CB_wMBus_Radio_Channel);
        Row(L_Option_Scan, Scan_Label_Left, v + 88);
        Row(CB_Opt_Check_BCD_to_Int, Sub_Left, v + 112);
        Row(CB_Opt_Enable_Remote_Scan, Sub_Left, v + 136);
        Hide({L_MBus_Baud, CB_MBus_Baud, L_MBus_Parity, CB_MBus_Parity, CB_Opt_App_Reset, CB_Opt_SND_NKE,
              L_Opt_Cut_After, E_Opt_Cut_After, CB_Opt_Use_Fix_C_Field, CB_Opt_Use_Fix_C_Field_Value});
        // Leaves before the wired rows, which would otherwise make the controls just hidden
        // visible again.
        return;
    }
    // Base of the wired block: the M-Bus settings come first, then the scan options in steps of
    // 24.
    const int v = top + 8;
    Row(L_MBus_ParGen, Scan_Label_Left, v);
    Row(L_MBus_Baud, Sub_Left, v + 24, CB_MBus_Baud);
    Row(L_MBus_Parity, Sub_Left, v + 48, CB_MBus_Parity);
    Row(L_Option_Scan, Scan_Label_Left, v + 80);
    Row(CB_Opt_App_Reset, Sub_Left, v + 104);
    Row(CB_Opt_SND_NKE, Sub_Left, v + 128);
    Row(L_Opt_Cut_After, Sub_Left, v + 152, E_Opt_Cut_After);
    Row(CB_Opt_Use_Fix_C_Field, Sub_Left, v + 176, CB_Opt_Use_Fix_C_Field_Value);
    Row(CB_Opt_Check_BCD_to_Int, Sub_Left, v + 200);
    Row(CB_Opt_Enable_Remote_Scan, Sub_Left, v + 224);
}

// Style 1 is the options page, 2 and 3 are a running and a finished wired scan, and 4 and 5 the
// same for wireless. The method sets panels, buttons and captions from the style alone, without
// looking at the state before.
void TFScanDecode::Form_Style(int Style)
{
    // The gateway is always reached over UDP from this window.
    CB_HardwareType->SetEnabled(false);
    CB_HardwareType->SetItemIndex(0);
    const bool wired = Style == 2 || Style == 3;
    const bool wireless = Style == 4 || Style == 5;
    // In the result states the options panel stays visible but gives up the client area, so that
    // the result panel can take it.
    P_Main->SetAlign(Style == 1 ? alClient : alNone);
    P_Main->SetVisible(true);
    P_TreeView->SetVisible(wired);
    P_TreeView->SetAlign(wired ? alClient : alNone);
    P_View_Wireless->SetVisible(wireless);
    P_View_Wireless->SetAlign(wireless ? alClient : alNone);
    // The options panel is still visible and overlaps the same area, so the result panel has to be
    // raised to cover it.
    if (wired)
        P_TreeView->raise();
    if (wireless)
        P_View_Wireless->raise();
    QList<TLbButton*> shown;
    if (Style == 1)
        shown = {Btn_StartScan};
    else if (Style == 2 || Style == 4)
        shown = {Btn_StopScan, Btn_AbortScan};
    else {
        shown = {Btn_NewScan, Btn_SaveConf};
        // Reached in the finished states, so style 5 alone tells a wireless result from a wired
        // one.
        if (!Hides_Manual_Save(XML_Code_Dev, Style == 5))
            shown << Btn_SaveConfManual;
    }
    // Packs the visible buttons without gaps for the hidden ones. In style 2 Stop lands at 16 and
    // Abort at 169, which is 16 + 145 + 8; a third button, as in style 3, would start at 322.
    int left = Button_Left;
    for (TLbButton* b : {Btn_StartScan, Btn_StopScan, Btn_AbortScan, Btn_NewScan, Btn_SaveConf, Btn_SaveConfManual}) {
        b->SetVisible(shown.contains(b));
        if (shown.contains(b)) {
            b->SetLeft(left);
            left += b->Width() + 8;
        }
    }
    // The wired panel serves two states: running shows the progress list and its heading, finished
    // shows the number of slaves and the tree. A wireless state leaves these controls as they
    // were.
    if (wired) {
        L_ScanProgress->SetCaption(Lang_Texts[Style == 2 ? 2118 : 2119]);
        L_Num_Slave->SetVisible(Style == 3);
        L_AvailableDevice->SetVisible(Style == 2);
        LB_AvailableDevice->SetVisible(Style == 2);
        VST->SetVisible(Style == 3);
    }
    // Alignment and visibility have changed both in the window and inside the panels, so the
    // window is laid out first and then the contents of the two result panels in their new size.
    platform::RealignControls(this);
    platform::RealignControls(P_TreeView);
    platform::RealignControls(P_View_Wireless);
}
