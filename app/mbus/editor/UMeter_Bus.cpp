/*
 * Builds and runs the editor window for an M-Bus network, with a tree of nodes and their variables
 * on the left and two pages of input fields on the right. loadNetwork reads the file into
 * Nodi_List and mirrors it in the tree in the same order, so a position in the tree is also an
 * index into the list. Selecting an entry sets IND_NODO and IND_VAR, and the pages, the button
 * captions and the layout follow from these two. OK writes the list back to the file, while
 * leaving in another way asks first when Is_Change is set. The constructor creates the controls,
 * FormCreate gives them their texts and FormShow loads the network, in that order.
 */
#include "app/mbus/editor/UMeter_Bus.h"

#include "app/mbus/editor/UMeter_BusPrivate.h"
#include "app/mbus/network/UMeter_BusFile.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/panels/GroupBox.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/PopupMenu.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyle>

#include <algorithm>

TFMeter_Bus* FMeter_Bus = nullptr;

namespace {

constexpr int Meter_Bus_Client_Width = 834;
constexpr int Meter_Bus_Client_Height = 700;
constexpr int Right_Width = 336;
constexpr int Tree_Left = 8;
constexpr int Tree_Top = 71;
constexpr int Label_Left = 8;
constexpr int Node_Field_Left = 190;
constexpr int Node_Field_Width = 100;
constexpr int Var_Field_Left = 130;
constexpr int Var_Field_Width = 170;
constexpr int Row_Height = 21;
// The button sits below the last wired row, which starts at 388 and ends at 388 + 21 = 409.
constexpr int Wired_Button_Top = 415;
constexpr int Wireless_Button_Top = 537;
// The panel begins just under the type list, which ends at 54 + 21 = 75. Its height of 380 just
// holds its last row, at 358 + 21 = 379, so a further row needs a larger height and a lower
// Wireless_Button_Top.
constexpr int Wireless_Panel_Top = 77;
constexpr int Wireless_Panel_Height = 380;
constexpr int Wired_MSD_Top = 316;

// The box is 17 high in a row of 21, so it is set 2 lower to stand in the middle of the row.
// Sposta_Oggetti_Var and CB_MBus_TypeChange add the same 2 when they move check boxes.
TCheckBox* MakeCheck(QWidget* parent, int top, int width = 180)
{
    auto* box = new TCheckBox(parent);
    box->SetBounds(Label_Left, top + 2, width, 17);
    return box;
}

TEdit* MakeEdit(QWidget* parent, int left, int top, int width, const QString& text = QString())
{
    auto* edit = new TEdit(parent);
    edit->SetBounds(left, top, width, Row_Height);
    edit->SetText(text);
    return edit;
}

// A filled list starts on its first entry. An empty one starts at -1 and has to be filled and
// given a selection later, as Set_Lang does for CB_MBus_Type and FormShow for CB_Cut_After.
TComboBox* MakeList(QWidget* parent, int left, int top, int width, const QStringList& items)
{
    auto* list = new TComboBox(parent, csDropDownList);
    list->SetBounds(left, top, width, Row_Height);
    for (const QString& item : items)
        list->Items().Add(item);
    list->SetItemIndex(items.isEmpty() ? -1 : 0);
    return list;
}

// The caption is set 3 lower than the row, so that its text lines up with the text of the field
// beside it. Code that moves a label later has to add these 3 again.
TLabel* MakeLabel(QWidget* parent, int left, int top, const QString& caption = QString())
{
    return Make_Auto_Label(parent, left, top + 3, caption);
}

void Place(platform::TControl* control, int top)
{
    if (control)
        control->SetTop(top);
}

constexpr TColor Tab_Colour = RGB(248, 247, 237);

// The look of the two pages: tabs on the left in the .NET style, the active
// one sky blue on the window's light colour.
void Setup_Meter_Bus_Pages(TExPageControl* pages)
{
    pages->SetTabPosition(tpLeft);
    pages->SetTabStyle(ExPageControl::tsDotNet);
    pages->SetMultiLine(true);
    pages->SetActiveColor(clSkyBlue);
    pages->SetDefaultTabColor(Tab_Colour);
    pages->SetTabBackGroundColor(Tab_Colour);
    pages->TabMargin().SetTopMargin(10);
    pages->TabMargin().SetRightMargin(20);
    pages->SetTabOverlap(0);
    pages->SetLowerActive(0);
    pages->Font().SetHeight(-13);
    pages->ActiveFont().SetHeight(-13);
}

} // namespace

int Box_Int(const TEdit* box, int def)
{
    return Typed_Hex_Int(box->Text(), def);
}

qint64 Box_Int64(const TEdit* box, qint64 def)
{
    return Typed_Hex_Int64(box->Text(), def);
}

TFMeter_Bus::TFMeter_Bus(QWidget* parent) : TForm(parent), d(std::make_unique<Data>())
{
    setObjectName(QStringLiteral("FMeter_Bus"));
    Setup_Table_Window(this, Meter_Bus_Client_Width, Meter_Bus_Client_Height);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetBounds(16, 6, 110, 28);
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetBounds(134, 6, 110, 28);
    Btn_ImportNet = new TLbButton(P_Button);
    Btn_ImportNet->SetBounds(252, 6, 141, 28);
    Btn_OK->OnClick = [this](TObject* s) { LbButton2Click(s); };
    Btn_Cancel->OnClick = [this](TObject* s) { LbButton4Click(s); };
    Btn_Cancel->SetCancel(true); // Escape asks about unsaved changes as Cancel does
    Btn_ImportNet->OnClick = [this](TObject* s) { Btn_ImportNetClick(s); };

    Panel3 = new TPanel(this);
    Panel3->SetBevelOuter(bvNone);
    Panel3->SetWidth(Right_Width);
    Panel3->SetAlign(alRight);
    ExPageControl1 = new TExPageControl(Panel3);
    Setup_Meter_Bus_Pages(ExPageControl1);
    ExPageControl1->SetAlign(alClient);
    ExTabSheet1 = new TExTabSheet(ExPageControl1);
    ExTabSheet1->SetExPageControl(ExPageControl1);
    ExTabSheet2 = new TExTabSheet(ExPageControl1);
    ExTabSheet2->SetExPageControl(ExPageControl1);
    ExPageControl1->Loaded();
    ExPageControl1->SetActivePage(ExTabSheet1);

    TW = new TTreeView(this);
    TW->SetShowRoot(false);
    TW->SetHideSelection(false);
    TW->OnClick = [this](TObject* s) { TWClick(s); };
    TW->OnChange = [this](TObject* s) { TWChange(s); };

    buildNodePage();
    buildVariablePage();
    buildMenu();
    // FormResize returns early as long as the tree or the button band is missing, so the tree gets
    // its first bounds from this call.
    FormResize(this);
}

// The tree is a child widget and is destroyed by the base class, after the members of this class
// are gone. Its handlers use d and its menu belongs to PopupMenu1, so both are detached here;
// otherwise a selection change during the teardown would reach freed data.
TFMeter_Bus::~TFMeter_Bus()
{
    TW->OnChange = nullptr;
    TW->OnClick = nullptr;
    TW->SetPopupMenu(nullptr);
    // The global is cleared only when it points to this window, so destroying one instance leaves
    // the pointer to another intact.
    if (FMeter_Bus == this)
        FMeter_Bus = nullptr;
}

// The wired fields and the wireless panel share the same area of the page, and CB_MBus_TypeChange
// decides which of them shows. The rows from CB_Manu_Spec_Data to E_MSD_Offset serve both types
// and are moved instead of hidden.
void TFMeter_Bus::buildNodePage()
{
    QWidget* page = ExTabSheet1;
    CB_Node_En = MakeCheck(page, 8);
    Label2 = MakeLabel(page, Label_Left, 30);
    E_New_Node_Desc = MakeEdit(page, 110, 30, 180);
    L_MBus_Type = MakeLabel(page, Label_Left, 54);
    CB_MBus_Type = MakeList(page, 110, 54, 180, {});
    CB_MBus_Type->OnChange = [this](TObject* s) { CB_MBus_TypeChange(s); };

    RB_ID_Primary = new TRadioButton(page);
    RB_ID_Primary->SetBounds(Label_Left, 84, 170, 17);
    RB_ID_Primary->SetChecked(true);
    E_New_Node_ID_Pri = MakeEdit(page, Node_Field_Left, 82, Node_Field_Width, QStringLiteral("1"));
    RB_ID_Secondary = new TRadioButton(page);
    RB_ID_Secondary->SetBounds(Label_Left, 108, 170, 17);
    E_New_Node_ID_Sec = MakeEdit(page, Node_Field_Left, 106, Node_Field_Width, QStringLiteral("1"));
    CB_Node_State = MakeCheck(page, 130);
    E_Node_State = MakeEdit(page, Node_Field_Left, 130, Node_Field_Width, QStringLiteral("1"));
    CB_Ident_Num = MakeCheck(page, 154);
    E_Iden = MakeEdit(page, Node_Field_Left, 154, Node_Field_Width, QStringLiteral("1"));
    CB_BCDtoINT_IN = MakeCheck(page, 178, 290);
    Label17 = MakeLabel(page, Label_Left, 200);
    CB_Swap_IN = MakeList(page, Node_Field_Left, 200, Node_Field_Width, Swap_List());
    CB_SND_NKE = MakeCheck(page, 224);
    CB_Reset_App = MakeCheck(page, 246);
    Label20 = MakeLabel(page, Label_Left, 268);
    CB_Var_Type = MakeList(page, Node_Field_Left, 268, Node_Field_Width, Var_List_Types());
    Label1 = MakeLabel(page, Label_Left, 292);
    CB_Cut_After = MakeList(page, 110, 292, 60, {});
    Label25 = MakeLabel(page, 178, 292);
    CB_Manu_Spec_Data = MakeCheck(page, Wired_MSD_Top);
    E_Manu_Spec_Data = MakeEdit(page, Node_Field_Left, Wired_MSD_Top, Node_Field_Width, QStringLiteral("1"));
    Label27 = MakeLabel(page, Label_Left, Wired_MSD_Top + 24);
    E_MSD_Length = MakeEdit(page, Node_Field_Left, Wired_MSD_Top + 24, Node_Field_Width, QStringLiteral("1"));
    Label28 = MakeLabel(page, Label_Left, Wired_MSD_Top + 48);
    E_MSD_Offset = MakeEdit(page, Node_Field_Left, Wired_MSD_Top + 48, Node_Field_Width, QStringLiteral("1"));
    CB_Access_Number = MakeCheck(page, 388);
    E_Access_Number = MakeEdit(page, Node_Field_Left, 388, Node_Field_Width, QStringLiteral("1"));
    buildWirelessPanel();
    btn_Add_Node = new TLbButton(page);
    btn_Add_Node->SetBounds(Label_Left, Wired_Button_Top, 282, 28);
    btn_Add_Node->OnClick = [this](TObject* s) { btn_Add_NodeClick(s); };
}

void TFMeter_Bus::buildWirelessPanel()
{
    P_wMBus_Node = new TPanel(ExTabSheet1);
    P_wMBus_Node->SetBevelOuter(bvNone);
    P_wMBus_Node->SetBounds(0, Wireless_Panel_Top, 300, Wireless_Panel_Height);
    QWidget* panel = P_wMBus_Node;
    Label29 = MakeLabel(panel, Label_Left, 4);
    E_wMBus_ManID = MakeEdit(panel, Node_Field_Left, 4, Node_Field_Width);
    Label30 = MakeLabel(panel, Label_Left, 28);
    E_wMBus_Add = MakeEdit(panel, Node_Field_Left, 28, Node_Field_Width);
    Label31 = MakeLabel(panel, Label_Left, 52);
    E_wMBus_Ver = MakeEdit(panel, Node_Field_Left, 52, Node_Field_Width);
    Label32 = MakeLabel(panel, Label_Left, 76);
    E_wMBus_DevType = MakeEdit(panel, Node_Field_Left, 76, Node_Field_Width);
    CB_wMBus_EnKey = MakeCheck(panel, 100);
    // The sixteen boxes form a grid of four columns, 73 apart, and four rows, 24 apart. Box 6, for
    // example, falls in column 2 and row 1: its label is at 8 + 2 * 73 = 154 and 122 + 24 = 146,
    // and its field 38 further right at 192.
    for (int k = 0; k < 16; ++k) {
        const int left = Label_Left + (k % 4) * 73;
        const int top = 122 + (k / 4) * 24;
        L_wMBus_K[size_t(k)] = MakeLabel(panel, left, top);
        E_wMBus_K[size_t(k)] = MakeEdit(panel, left + 38, top, 32, k == 2 ? QStringLiteral("255") : QString());
    }
    CB_wMBus_Node_State = MakeCheck(panel, 220);
    E_wMBus_NodeState = MakeEdit(panel, Node_Field_Left, 220, Node_Field_Width);
    CB_wMBus_Ident_Num = MakeCheck(panel, 244);
    E_wMBus_Ident = MakeEdit(panel, Node_Field_Left, 244, Node_Field_Width);
    CB_wMBus_RSSI = MakeCheck(panel, 268);
    E_wMBus_RSSI = MakeEdit(panel, Node_Field_Left, 268, Node_Field_Width);
    CB_wMBus_Access_Number = MakeCheck(panel, 292);
    E_wMBus_Access_Number = MakeEdit(panel, Node_Field_Left, 292, Node_Field_Width);
    CB_wMBus_Conv_BCD = MakeCheck(panel, 316, 290);
    Label51 = MakeLabel(panel, Label_Left, 336);
    CB_wMBus_Swap_Ident = MakeList(panel, Node_Field_Left, 336, Node_Field_Width, Swap_List());
    Label52 = MakeLabel(panel, Label_Left, 358);
    CB_wMBus_VarList = MakeList(panel, Node_Field_Left, 358, Node_Field_Width, Var_List_Types());
    // The panel starts hidden and shows only once CB_MBus_TypeChange finds the wireless type
    // selected.
    P_wMBus_Node->SetVisible(false);
}

// Nearly all rows are created at top 0, because their real places depend on which rows are
// visible. Sposta_Oggetti_Var stacks them, so a control added here needs an entry in its table
// too, or it stays at the top of the page.
void TFMeter_Bus::buildVariablePage()
{
    QWidget* page = ExTabSheet2;
    CB_Var_En = MakeCheck(page, 0);
    Label3 = MakeLabel(page, Label_Left, 0);
    E_New_Var_Desc = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);
    Label4 = MakeLabel(page, Label_Left, 0);
    CB_Var_ToD = MakeList(page, Var_Field_Left, 0, Var_Field_Width, Type_Of_Data_List());
    Label14 = MakeLabel(page, Label_Left, 0);
    E_VIF_ASCII = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);
    Label6 = MakeLabel(page, Label_Left, 0);
    CB_Var_FF = MakeList(page, Var_Field_Left, 0, Var_Field_Width, Function_Field_List());
    Label7 = MakeLabel(page, Label_Left, 0);
    CB_Var_Dim = MakeList(page, Var_Field_Left, 0, Var_Field_Width, Dimension_List());
    Label13 = MakeLabel(page, Label_Left, 0);
    E_Length = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);
    Label9 = MakeLabel(page, Label_Left, 0);
    CB_Var_Unit = MakeList(page, Var_Field_Left, 0, Var_Field_Width, Unit_List());
    Label10 = MakeLabel(page, Label_Left, 0);
    E_Sto_Num = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);
    Label11 = MakeLabel(page, Label_Left, 0);
    E_Tariff = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);
    Label12 = MakeLabel(page, Label_Left, 0);
    CB_VIFE = MakeList(page, Var_Field_Left, 0, Var_Field_Width, VIFE_List());
    Label8 = MakeLabel(page, Label_Left, 0);
    E_Var_MR = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);

    GroupBox4 = new TGroupBox(page);
    GroupBox4->SetBounds(Label_Left, 0, 292, 84);
    CB_TP_MR = MakeCheck(GroupBox4, 16, 270);
    // The first slot is null because column 0 is the edit box E_TP_Year. The loop leaves that
    // column with continue before it would write through the slot. The other five columns are
    // plain labels that E_TP_YearChange fills, so the user types only the first number.
    TLabel** fields[] = {nullptr, &ST_TP_Month, &ST_TP_Day, &ST_TP_Hour, &ST_TP_Min, &ST_TP_Sec};
    for (int i = 0; i < 6; ++i) {
        const int left = 8 + i * 46;
        L_TP[size_t(i)] = Make_Auto_Label(GroupBox4, left, 38);
        if (i == 0) {
            E_TP_Year = MakeEdit(GroupBox4, left, 54, 42);
            continue;
        }
        auto* field = new TLabel(GroupBox4);
        field->SetAutoSize(false);
        field->SetBounds(left, 54, 42, Row_Height);
        field->SetAlignment(taCenter);
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        *fields[i] = field;
    }
    // This caption is fixed, as Set_Lang gives translated texts to the first five columns only.
    L_TP[5]->SetCaption(QStringLiteral("SS"));
    E_TP_Year->OnChange = [this](TObject* s) { E_TP_YearChange(s); };

    CB_BCDtoINT = MakeCheck(page, 0, 280);
    CB_Float = MakeCheck(page, 0, 280);
    CB_Force_Int32 = MakeCheck(page, 0, 280);
    CB_Force_Int32->SetCaption(QStringLiteral("Force Integer 32"));
    L_PostOpe = MakeLabel(page, Label_Left, 0);
    CB_PostOpe = MakeList(page, Var_Field_Left, 0, Var_Field_Width, Post_Operation_List());
    Label24 = MakeLabel(page, Label_Left, 0);
    E_Position = MakeEdit(page, Var_Field_Left, 0, Var_Field_Width);
    btn_Add_Var = new TLbButton(page);
    btn_Add_Var->SetBounds(Label_Left, 0, 292, 28);
    btn_Add_Var->OnClick = [this](TObject* s) { btn_Add_VarClick(s); };

    CB_Var_ToD->OnChange = [this](TObject* s) { CB_Var_ToDChange(s); };
    CB_VIFE->OnChange = [this](TObject* s) { CB_Var_ToDChange(s); };
    CB_Var_Dim->OnChange = [this](TObject* s) { CB_Var_DimChange(s); };
    // The dropped lists are wider than their boxes near the window's right edge.
    CB_Var_ToD->SetDropDownRightAligned(true);
    CB_VIFE->SetDropDownRightAligned(true);
}

void TFMeter_Bus::buildMenu()
{
    // The names given to the entries here are placeholders until Set_Lang puts in the translated
    // captions.
    PopupMenu1 = std::make_unique<TPopupMenu>(this);
    CopyVariable1 = PopupMenu1->Add(QStringLiteral("CopyVariable1"));
    PasteVariable1 = PopupMenu1->Add(QStringLiteral("PasteVariable1"));
    PopupMenu1->AddLine();
    CopyNode1 = PopupMenu1->Add(QStringLiteral("CopyNode1"));
    PasteNode1 = PopupMenu1->Add(QStringLiteral("PasteNode1"));
    PopupMenu1->AddLine();
    DeleteItem1 = PopupMenu1->Add(QStringLiteral("DeleteItem1"));
    CopyVariable1->OnClick = [this](TObject* s) { CopyVariable1Click(s); };
    PasteVariable1->OnClick = [this](TObject* s) { PasteVariable1Click(s); };
    CopyNode1->OnClick = [this](TObject* s) { CopyNode1Click(s); };
    PasteNode1->OnClick = [this](TObject* s) { PasteNode1Click(s); };
    DeleteItem1->OnClick = [this](TObject* s) { DeleteItem1Click(s); };
    // There is nothing to paste yet. FormShow sets both entries again from the copies that are
    // held at that time.
    PasteVariable1->Enabled = false;
    PasteNode1->Enabled = false;
    TW->SetPopupMenu(PopupMenu1.get());
}

// The lists were filled in the constructor, so their widest entries can be measured here. Set_Lang
// comes last and selects the wired type while it fills the type list.
void TFMeter_Bus::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    Select_Width_ComboBox(CB_Var_ToD);
    Select_Width_ComboBox(CB_VIFE);
    L_SW_Code->SetCaption(SW_Code);
    SetClientHeight(Meter_Bus_Client_Height);
    SetClientWidth(Meter_Bus_Client_Width);
    Nodes_Move_Elements();
    Set_Lang();
}

// The tree takes what the right panel and the button band leave free. At the initial size of 834
// by 700 with a band 40 high, that is 834 - 336 - 8 - 1 = 489 wide and 700 - 40 - 71 - 2 = 587
// high. The lower limit of 0 keeps a very small window from giving negative sizes.
void TFMeter_Bus::FormResize(TObject* Sender)
{
    TForm::FormResize(Sender);
    if (!TW || !P_Button)
        return; // the window is still being built
    // The tree keeps its distance to all four sides.
    TW->SetBounds(Tree_Left, Tree_Top, std::max(0, ClientWidth() - Right_Width - Tree_Left - 1),
                  std::max(0, ClientHeight() - P_Button->Height() - Tree_Top - 2));
}

// Widens the dropped list so that its longest entry can be read, while the box itself keeps its
// width. The width is that of the longest text plus 12 and a margin of 30, or of 65 for CB_VIFE. A
// text 200 wide in CB_Var_ToD gives 242, and a scroll bar of 17 makes it 259.
void TFMeter_Bus::Select_Width_ComboBox(TComboBox* CB)
{
    const QFontMetrics metrics(CB->font());
    int widest = 0;
    for (int i = 0; i < CB->Items().Count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(CB->Items().Strings(i)));
    int w = widest + 12 + (CB == CB_VIFE ? 65 : 30);
    const int scrollBar = CB->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A box that already has room for the text and a scroll bar keeps its default drop width.
    if (CB->Width() >= w + scrollBar)
        return;
    // The scroll bar takes space from the text only when there are more entries than the list
    // shows at once.
    if (CB->Items().Count() > CB->DropDownCount())
        w += scrollBar;
    CB->SetDropDownWidth(w);
}

void TFMeter_Bus::Set_Lang()
{
    SetCaption(Lang_Texts[1700]);
    L_SW_Desc->SetCaption(Lang_Texts[1701]);
    Btn_OK->SetCaption(Lang_Texts[1702]);
    Btn_Cancel->SetCaption(Lang_Texts[1703]);
    Btn_ImportNet->SetCaption(Lang_Texts[1704]);
    ExTabSheet1->SetCaption(Lang_Texts[1705]);
    ExTabSheet2->SetCaption(Lang_Texts[1706]);
    const std::pair<TCheckBox*, int> checks[] = {
        {CB_Node_En, 1707},          {CB_Node_State, 1711},        {CB_Ident_Num, 1712},
        {CB_BCDtoINT_IN, 1713},      {CB_SND_NKE, 1715},           {CB_Reset_App, 1716},
        {CB_Manu_Spec_Data, 1720},   {CB_Access_Number, 1785},     {CB_wMBus_EnKey, 1757},
        {CB_wMBus_Node_State, 1774}, {CB_wMBus_Ident_Num, 1775},   {CB_wMBus_Access_Number, 1786},
        {CB_wMBus_Conv_BCD, 1776},   {CB_Var_En, 1725},            {CB_TP_MR, 1739},
        {CB_BCDtoINT, 1745},         {CB_Float, 1746},
    };
    for (const auto& [box, text] : checks)
        box->SetCaption(Lang_Texts[text]);
    CB_wMBus_RSSI->SetCaption(QStringLiteral("RSSI"));
    const std::pair<TLabel*, int> labels[] = {
        {Label2, 1708},  {L_MBus_Type, 1750}, {Label17, 1714}, {Label20, 1717}, {Label1, 1718},
        {Label25, 1719}, {Label27, 1721},     {Label28, 1722}, {Label29, 1753}, {Label30, 1754},
        {Label31, 1755}, {Label32, 1756},     {Label51, 1777}, {Label52, 1778}, {Label3, 1726},
        {Label4, 1727},  {Label14, 1728},     {Label6, 1729},  {Label7, 1730},  {Label13, 1731},
        {Label9, 1732},  {Label10, 1735},     {Label11, 1736}, {Label12, 1737}, {Label8, 1733},
        {L_PostOpe, 1779}, {Label24, 1747},
    };
    for (const auto& [label, text] : labels)
        label->SetCaption(Lang_Texts[text]);
    // The sixteen labels take the consecutive texts 1758 to 1773, so the language table must keep
    // them together and in this order.
    for (int k = 0; k < 16; ++k)
        L_wMBus_K[size_t(k)]->SetCaption(Lang_Texts[1758 + k]);
    // Only five labels take a text from the table, 1740 to 1744. The next number, 1745, is the
    // caption of CB_BCDtoINT, so the loop must not run on to the sixth label.
    for (int i = 0; i < 5; ++i)
        L_TP[size_t(i)]->SetCaption(Lang_Texts[1740 + i]);
    RB_ID_Primary->SetCaption(Lang_Texts[1709]);
    RB_ID_Secondary->SetCaption(Lang_Texts[1710]);
    GroupBox4->SetCaption(Lang_Texts[1738]);
    CopyVariable1->Caption = Lang_Texts[1780];
    PasteVariable1->Caption = Lang_Texts[1781];
    CopyNode1->Caption = Lang_Texts[1782];
    PasteNode1->Caption = Lang_Texts[1783];
    DeleteItem1->Caption = Lang_Texts[1784];
    // The button captions depend on the current mode, so they are set through these helpers, which
    // also put both buttons back to adding.
    setNodeButton(false);
    setVarButton(false);
    // The order of the two entries carries meaning: CB_MBus_TypeChange takes index 0 as wireless
    // and anything else as wired. The list therefore starts on the wired type, and translated
    // texts may change but not swap places.
    CB_MBus_Type->Items().Clear();
    CB_MBus_Type->Items().Add(Lang_Texts[1751]);
    CB_MBus_Type->Items().Add(Lang_Texts[1752]);
    CB_MBus_Type->SetItemIndex(1);
}

// Sets the mode and the caption together, so that the button always names what nodeModify says.
// Aggiorna_Label passes true only while a node itself is selected, not one of its variables.
void TFMeter_Bus::setNodeButton(bool modify)
{
    d->nodeModify = modify;
    btn_Add_Node->SetCaption(Lang_Texts[modify ? 1724 : 1723]);
}

// The counterpart for variables: Aggiorna_Label passes true only while a variable is selected, so
// at most one of the two buttons is in its modify mode after a selection.
void TFMeter_Bus::setVarButton(bool modify)
{
    d->varModify = modify;
    btn_Add_Var->SetCaption(Lang_Texts[modify ? 1749 : 1748]);
}

// Each showing starts afresh from the file: the network is loaded again, nothing is selected, both
// buttons add, and the variable page has its layout by type.
void TFMeter_Bus::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    CB_Cut_After->Items().Clear();
    // Entry n stands at index n - 1, so index 0 is 1 and the last index, 249, is 250. Code that
    // turns the index into the number has to add 1.
    for (int n = 1; n <= 250; ++n)
        CB_Cut_After->Items().Add(QString::number(n));
    CB_Cut_After->SetItemIndex(0);
    loadNetwork();
    Sposta_Oggetti_Var(0);
    // Loading the network does not drop the copied node or variable, so a copy made in an earlier
    // showing of this window can still be pasted.
    PasteVariable1->Enabled = d->Copy_Var != nullptr;
    PasteNode1->Enabled = d->Copy_Node != nullptr;
    setNodeButton(false);
    setVarButton(false);
    CB_MBus_TypeChange(this);
    // The flag is cleared last, so that nothing done while filling the window counts as a change
    // by the user.
    d->Is_Change = false;
}

// Empties the tree before the list, because the tree entries carry bare pointers to the nodes and
// variables that the list owns. The TreeUpdate object covers the whole rebuild, so that TWClick
// ignores selection changes while tree and list do not match.
void TFMeter_Bus::clearNetwork()
{
    const TreeUpdate update(*d);
    TW->Clear();
    // The root entry has no data and stands for the network as a whole. Nodes are its children and
    // variables are the children of their node.
    d->NODE_ORIG = TW->AddChild(nullptr, QStringLiteral("M-Bus Network"), -1, nullptr);
    d->Nodi_List.clear();
    d->NODE_ID = d->SELECT_NODE = nullptr;
    // An index of -1 means that no node or no variable is selected. The old indices must not
    // outlive the list they point into.
    d->IND_NODO = d->IND_VAR = -1;
}

// Replaces whatever the editor holds with the content of File_M_Bus. The entries are added in list
// order, which workOutSelection relies on when it turns a tree position into an index.
void TFMeter_Bus::loadNetwork()
{
    clearNetwork();
    QString error;
    d->file.Read(File_M_Bus);
    const bool loaded = Load_MBus_Network(File_M_Bus, d->Nodi_List, error, &d->document);
    // Remembers a failed load in the file's state, which LbButton2Click later passes to
    // Write_Back_Agreed before it replaces the file.
    d->file.SetUnreadable(!loaded);
    {
        const TreeUpdate update(*d);
        for (const auto& node : d->Nodi_List) {
            QTreeWidgetItem* entry = TW->AddChild(d->NODE_ORIG, Nodo_Caption(*node), -1, node.get());
            for (const auto& variable : node->Var_List)
                TW->AddChild(entry, Variabile_Caption(*variable), -1, variable.get());
        }
        d->NODE_ORIG->setExpanded(true);
        // Leaves no entry selected, in keeping with the indices that clearNetwork set to -1. It
        // happens inside the update scope, so the pages are not refreshed for it.
        TW->SetSelected(nullptr);
    }
    // The message waits until the update scope has ended, so the tree is complete and reacts again
    // while the dialog is open.
    if (!loaded)
        MessageDlg(error, mtError, mbOK, 0);
}

// Finds the selected entry by comparing it with the children of the root and then with their
// children. For the second variable of the third node it sets IND_NODO to 2 and IND_VAR to 1, with
// NODE_ID as the node's entry and SELECT_NODE as the variable's. With no selection, or with the
// root selected, both indices stay at -1.
void TFMeter_Bus::workOutSelection()
{
    d->NODE_ID = d->SELECT_NODE = nullptr;
    d->IND_NODO = d->IND_VAR = -1;
    QTreeWidgetItem* selected = TW->Selected();
    if (!selected || !d->NODE_ORIG)
        return;
    // The smaller of the two counts is the limit, so an index found here is valid in the list even
    // if the tree has more entries. The same holds for the variables below.
    const int nodes = std::min(d->NODE_ORIG->childCount(), int(d->Nodi_List.size()));
    for (int k = 0; k < nodes; ++k) {
        QTreeWidgetItem* entry = d->NODE_ORIG->child(k);
        if (entry == selected) {
            d->NODE_ID = d->SELECT_NODE = entry;
            d->IND_NODO = k;
            return;
        }
        const int vars = std::min(entry->childCount(), int(d->Nodi_List[size_t(k)]->Var_List.size()));
        for (int j = 0; j < vars; ++j) {
            if (entry->child(j) == selected) {
                d->NODE_ID = entry;
                d->SELECT_NODE = selected;
                d->IND_NODO = k;
                d->IND_VAR = j;
                return;
            }
        }
    }
}

// The indices have to be worked out first, since Aggiorna_Label and the handlers after it read
// them. While the tree is being rebuilt the call returns at once, because the entries and the list
// may then be out of step.
void TFMeter_Bus::TWClick(TObject*)
{
    if (d->treeUpdates > 0)
        return;
    workOutSelection();
    Aggiorna_Label();
    // The page may now hold other values, so the enabled states that depend on the two lists are
    // worked out again.
    CB_Var_ToDChange(this);
    CB_Var_DimChange(this);
    // The variable is tested first because a selected variable also has its node's index set. When
    // the root is selected, the page in front stays as it is.
    if (d->IND_VAR >= 0)
        ExPageControl1->SetActivePage(ExTabSheet2);
    else if (d->IND_NODO >= 0)
        ExPageControl1->SetActivePage(ExTabSheet1);
}

// Covers selection changes that come without a click, such as those by keyboard. OnClick stays
// connected as well, so clicking the entry that is already selected fills the pages again and
// drops what was typed there.
void TFMeter_Bus::TWChange(TObject* Sender)
{
    TWClick(Sender);
}

// Brings the pages in line with the selection. With nothing selected both buttons add and the
// fields keep their content. A selected node fills the node page and can be modified, while the
// variable page is made ready for a new variable. A selected variable fills both pages, and only
// the variable can be modified.
void TFMeter_Bus::Aggiorna_Label()
{
    if (d->IND_NODO < 0) {
        setNodeButton(false);
        setVarButton(false);
        CB_Var_ToDChange(this);
    } else {
        const TNodo& node = *d->Nodi_List[size_t(d->IND_NODO)];
        nodeToPage(node);
        if (d->IND_VAR < 0) {
            setNodeButton(true);
            setVarButton(false);
            newVariablePage();
        } else {
            setNodeButton(false);
            setVarButton(true);
            variableToPage(*node.Var_List[size_t(d->IND_VAR)]);
        }
        // The layout follows the selected node, as its Var_List_Type decides whether its variables
        // are described by type or by position.
        Sposta_Oggetti_Var(node.Var_List_Type);
    }
    // This comes after the node page has been filled, so that the layout fits the type now shown
    // in CB_MBus_Type.
    CB_MBus_TypeChange(this);
}

void TFMeter_Bus::Nodes_Move_Elements()
{
    P_wMBus_Node->move(0, Wireless_Panel_Top);
    CB_MBus_TypeChange(this);
}

// Switches the node page between the wired and the wireless fields. The wired ones are hidden one
// by one because they lie directly on the page, while the wireless ones follow their panel.
void TFMeter_Bus::CB_MBus_TypeChange(TObject*)
{
    const bool wireless = CB_MBus_Type->ItemIndex() == 0;
    platform::TControl* wired[] = {RB_ID_Primary,  E_New_Node_ID_Pri, RB_ID_Secondary, E_New_Node_ID_Sec,
                                   CB_Node_State,  E_Node_State,      CB_Ident_Num,    E_Iden,
                                   CB_BCDtoINT_IN, Label17,           CB_Swap_IN,      CB_SND_NKE,
                                   CB_Reset_App,   Label20,           CB_Var_Type,     Label1,
                                   CB_Cut_After,   Label25,           CB_Access_Number, E_Access_Number};
    for (platform::TControl* control : wired)
        control->SetVisible(!wireless);
    P_wMBus_Node->SetVisible(wireless);
    if (wireless)
        P_wMBus_Node->SetBounds(0, Wireless_Panel_Top, P_wMBus_Node->Width(), Wireless_Panel_Height);
    // The shared rows start at 77 + 380 + 2 = 459 below the wireless panel, or at 316 among the
    // wired fields. Their last field then ends at 459 + 48 + 21 = 528 or at 316 + 69 = 385, which
    // clears the button at 537 and the access number row at 388.
    const int msdTop = wireless ? Wireless_Panel_Top + Wireless_Panel_Height + 2 : Wired_MSD_Top;
    CB_Manu_Spec_Data->SetTop(msdTop + 2);
    Place(E_Manu_Spec_Data, msdTop);
    // A label goes 3 lower than its field, hence 27 beside 24 here and 51 beside 48 below, as in
    // MakeLabel.
    Place(Label27, msdTop + 27);
    Place(E_MSD_Length, msdTop + 24);
    Place(Label28, msdTop + 51);
    Place(E_MSD_Offset, msdTop + 48);
    btn_Add_Node->SetTop(wireless ? Wireless_Button_Top : Wired_Button_Top);
}

// Lays out the variable page from a table, from top to bottom, where a hidden row takes up no
// space. Type 0 shows the rows that describe a variable by its type, any other value shows its
// position instead. CB_Var_Dim, for example, stands at 126 by type but moves up to 54 by position,
// as the three rows above it are gone.
void TFMeter_Bus::Sposta_Oggetti_Var(quint8 Var_type)
{
    const bool byType = Var_type == 0;
    struct Row {
        platform::TControl* label;
        platform::TControl* field;
        int height;
        int shown; // 0 by type only, 1 by position only, 2 always
    };
    // The order of the entries is the order on the page, and each height is the distance to the
    // next visible row, so it includes the gap.
    const Row rows[] = {
        {nullptr, CB_Var_En, 22, 2},   {Label3, E_New_Var_Desc, 24, 2}, {Label4, CB_Var_ToD, 24, 0},
        {Label14, E_VIF_ASCII, 24, 0}, {Label6, CB_Var_FF, 24, 0},      {Label7, CB_Var_Dim, 24, 2},
        {Label13, E_Length, 24, 2},    {Label9, CB_Var_Unit, 24, 0},    {Label10, E_Sto_Num, 24, 0},
        {Label11, E_Tariff, 24, 0},    {Label12, CB_VIFE, 24, 0},       {Label8, E_Var_MR, 26, 2},
        {nullptr, GroupBox4, 90, 2},   {nullptr, CB_BCDtoINT, 22, 2},   {nullptr, CB_Float, 22, 2},
        {nullptr, CB_Force_Int32, 24, 2}, {L_PostOpe, CB_PostOpe, 24, 2}, {Label24, E_Position, 30, 1},
        {nullptr, btn_Add_Var, 28, 2},
    };
    int top = 8;
    for (const Row& row : rows) {
        // Rows marked 0 show when byType is true and rows marked 1 when it is false; the
        // comparison covers both cases, and rows marked 2 skip it.
        const bool visible = row.shown == 2 || (row.shown == 0) == byType;
        row.field->SetVisible(visible);
        if (row.label)
            row.label->SetVisible(visible);
        if (!visible)
            continue;
        // Check boxes are lower than the other fields and need the offset of 2 that MakeCheck gave
        // them, which setting the plain row top would lose.
        const bool check = dynamic_cast<TCheckBox*>(row.field) != nullptr;
        row.field->SetTop(check ? top + 2 : top);
        if (row.label)
            row.label->SetTop(top + 3);
        top += row.height;
    }
    // By position the time point group is available for each variable. By type its state is left
    // to CB_Var_ToDChange, which goes by the selected type of data.
    if (!byType)
        GroupBox4->SetEnabled(true);
}

// Enables the fields that only some types of data use. Without a selected node there is no
// Var_List_Type to go by, so the group box then keeps its state.
void TFMeter_Bus::CB_Var_ToDChange(TObject*)
{
    const int type = CB_Var_ToD->ItemIndex();
    E_VIF_ASCII->SetEnabled(type == Tod_VIF_ASCII);
    if (d->IND_NODO >= 0 && d->IND_NODO < int(d->Nodi_List.size()))
        GroupBox4->SetEnabled(d->Nodi_List[size_t(d->IND_NODO)]->Var_List_Type == 1 || type == Tod_Time_Point);
}

// The length can be typed only for the variable-length entry, and the float option is not
// available with it. The check is taken out before the box is disabled, as the user could not
// remove it afterwards. It does not come back when another length is chosen.
void TFMeter_Bus::CB_Var_DimChange(TObject*)
{
    const bool variableLength = CB_Var_Dim->ItemIndex() == Dim_Variable_Length;
    E_Length->SetEnabled(variableLength);
    if (variableLength)
        CB_Float->SetChecked(false);
    CB_Float->SetEnabled(!variableLength);
}

// The user types the first of six consecutive numbers and the other five follow from it: 100 gives
// 101 for ST_TP_Month up to 105 for ST_TP_Sec. Zero or a negative number shows 0 in all five.
void TFMeter_Bus::E_TP_YearChange(TObject*)
{
    const int year = Box_Int(E_TP_Year);
    TLabel* fields[] = {ST_TP_Month, ST_TP_Day, ST_TP_Hour, ST_TP_Min, ST_TP_Sec};
    // The sum is made in 64 bits, because adding to the largest int, 2147483647, would overflow.
    for (int i = 0; i < 5; ++i)
        fields[i]->SetCaption(year > 0 ? QString::number(qint64(year) + i + 1) : QStringLiteral("0"));
}

// Only a clear Yes counts as agreement to lose the changes; with any other answer the window stays
// open.
bool TFMeter_Bus::askExit()
{
    return MessageDlg(Lang_Texts[1896], mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}

void TFMeter_Bus::LbButton2Click(TObject*)
{
    // A file that could not be read, or that another program changed since,
    // is replaced only when the user agrees, as in the table editors.
    constexpr int Text_Replace_Unreadable = 1109;
    // Tries the file with a list of its own that is thrown away, so the check cannot disturb the
    // nodes being edited.
    const auto reads = [](const QString& path) {
        TNodo_List nodes;
        QString fault;
        return Load_MBus_Network(path, nodes, fault);
    };
    // Without agreement nothing is written and the window stays open with its changes.
    if (!Write_Back_Agreed(d->file, reads, Lang_Format(Text_Replace_Unreadable, {File_M_Bus})))
        return;
    QString error;
    // A failed save returns before Is_Change is cleared, so leaving the window afterwards still
    // asks about the changes.
    if (!Save_MBus_Network_Into(d->document, d->file, d->Nodi_List, &error)) {
        // The network stays in the editor, so the user can try again or keep it otherwise.
        MessageDlg(error, mtError, mbOK, 0);
        return;
    }
    // The network is dropped only after it has been written. The next FormShow loads it again from
    // the file.
    clearNetwork();
    // The flag has to be cleared before the window closes, or FormClose would ask about changes
    // that are already saved.
    d->Is_Change = false;
    SetModalResult(mrOk);
}

void TFMeter_Bus::LbButton4Click(TObject*)
{
    if (d->Is_Change && !askExit())
        return;
    d->Is_Change = false; // the user agreed to drop the changes; closing asks no more
    SetModalResult(mrCancel);
}

void TFMeter_Bus::FormClose(TObject* Sender, TCloseAction& Action)
{
    // The base handler runs first, so that the caNone set below has the last word and keeps the
    // window open.
    TForm::FormClose(Sender, Action);
    // Closing from the title bar (or with Escape) loses changes as Cancel does, so it asks as Cancel does.
    if (d->Is_Change && !askExit())
        Action = caNone;
}

// These give a read-only view of the editor's state. The window keeps ownership of what they refer
// to, the indices are -1 without a selection, and the two copies are null as long as none is held.
const TNodo_List& TFMeter_Bus::Nodi_List() const { return d->Nodi_List; }
int TFMeter_Bus::IND_NODO() const { return d->IND_NODO; }
int TFMeter_Bus::IND_VAR() const { return d->IND_VAR; }
bool TFMeter_Bus::Is_Change() const { return d->Is_Change; }
const TNodo* TFMeter_Bus::Copy_Node() const { return d->Copy_Node.get(); }
const TVariabile* TFMeter_Bus::Copy_Var() const { return d->Copy_Var.get(); }
QTreeWidgetItem* TFMeter_Bus::NODE_ORIG() const { return d->NODE_ORIG; }
