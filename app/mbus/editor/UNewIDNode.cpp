/*
 * Asks for the new address and registers of a copied M-Bus node or variable, and closes with OK
 * only when they fit the network. The constructor builds the controls for all uses, and each
 * showing arranges them by Form_Type: 1 for a wired node, 2 for the register grid alone, otherwise
 * a wireless node. The caller has to set Form_Type and the pasted record and prepare the grid
 * beforehand. The OK button checks the address, then the node's registers, then the grid in groups
 * of three rows. The dialog stores nothing in the network itself; the accepted values stay in its
 * controls.
 */
#include "app/mbus/editor/UNewIDNode.h"

#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/network/UMeter_BusModel.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

// The destructor resets this pointer, so code that tests it does not reach a destroyed dialog.
TFNewIDNode* FNewIDNode = nullptr;

namespace {

constexpr int New_ID_Node_Client_Width = 432;
constexpr int New_ID_Node_Client_Height = 536;
constexpr int Edit_Height = 19;
constexpr int Id_Left = 176;
constexpr int Register_Left = 340;
constexpr TColor Index_Colour = 0x00D9FDDA; // RGB(218, 253, 217)
// Both column widths are design values: fitRegisterLabels moves room from the description to the
// labels and keeps their sum at 301.
constexpr int Label_Column_Width = 78;
constexpr int Description_Column_Width = 223;

// The text "1" is a placeholder that passes the single ranges. Left in all three register boxes of
// a wireless node, it is refused as a duplicate by checkWirelessRegisters.
TEdit* MakeIdEdit(QWidget* parent, int left, int top, int width)
{
    auto* edit = new TEdit(parent);
    edit->SetBounds(left, top, width, Edit_Height);
    edit->SetText(QStringLiteral("1"));
    return edit;
}

// Moves a label and its box together. The callers put the label 3 pixels below the top of the box,
// which lines the two texts up.
void PlaceRow(TLabel* label, TEdit* edit, int labelTop, int editTop)
{
    label->SetTop(labelTop);
    edit->SetTop(editTop);
}

} // namespace

TFNewIDNode::TFNewIDNode(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FNewIDNode"));
    Setup_Table_Window(this, New_ID_Node_Client_Width, New_ID_Node_Client_Height);
    SetBorderStyle(bsSingle);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetBounds(16, 6, 110, 28);
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetBounds(134, 6, 110, 28);
    // Cancel closes the dialog through its modal result. OK has none and goes through
    // LbButton2Click, which sets mrOk itself once the checks have passed.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { LbButton2Click(s); };

    Panel1 = Make_Band_Panel(this, 161, alTop);
    RB_ID_Primary = new TRadioButton(Panel1);
    RB_ID_Primary->SetBounds(24, 16, 150, 17);
    RB_ID_Primary->SetChecked(true);
    E_New_Node_ID_Pri = MakeIdEdit(Panel1, Id_Left, 13, 121);
    RB_ID_Secondary = new TRadioButton(Panel1);
    RB_ID_Secondary->SetBounds(24, 40, 150, 17);
    E_New_Node_ID_Sec = MakeIdEdit(Panel1, Id_Left, 37, 121);
    // The wireless address shares its place with the primary address row; FormShow makes one of
    // the two visible.
    L_wMBus_Add = Make_Auto_Label(Panel1, 24, 16);
    E_wMBus_Add = MakeIdEdit(Panel1, Id_Left, 13, 121);
    Label2 = Make_Auto_Label(Panel1, 24, 80);
    E_MR_NodeState = MakeIdEdit(Panel1, Register_Left, 77, 70);
    Label3 = Make_Auto_Label(Panel1, 24, 104);
    E_MR_IdentNum = MakeIdEdit(Panel1, Register_Left, 101, 70);
    L_wMBus_RSSI = Make_Auto_Label(Panel1, 24, 112);
    E_wMBus_RSSI = MakeIdEdit(Panel1, Register_Left, 109, 70);

    Panel3 = Make_Band_Panel(this, 0, alClient);
    Label4 = Make_Auto_Label(Panel3, 24, 8);
    ESG_MR_Var = new TExColumnGrid(Panel3);
    ESG_MR_Var->SetName(QStringLiteral("ESG_MR_Var"));
    ESG_MR_Var->SetBounds(24, 28, New_ID_Node_Client_Width - 48, 200);
    ESG_MR_Var->SetColCount(3);
    // One header row and one group of three register rows, enough for a single variable.
    // LbButton2Click works out the number of groups from the row count.
    ESG_MR_Var->SetRowCount(4);
    ESG_MR_Var->SetFixedCols(0);
    ESG_MR_Var->SetFixedRows(1);
    ESG_MR_Var->SetDefaultRowHeight(21);
    ESG_MR_Var->Loaded();
    {
        const TGridColumnsUpdate update(*ESG_MR_Var->Columns());
        const struct {
            const char* header;
            int width;
            bool readOnly;
        } columns[] = {{"Desc. Reg.", Label_Column_Width, true},
                       {"Index", 64, false},
                       {"Description Variable", Description_Column_Width, true}};
        for (int c = 0; c < 3; ++c) {
            TGridColumnItem* item = ESG_MR_Var->Columns()->Items(c);
            item->SetHeader(QString::fromLatin1(columns[c].header));
            item->SetWidth(columns[c].width);
            item->SetReadOnly(columns[c].readOnly);
            item->SetEditor(edNormal);
            item->SetHeaderAlignment(taLeftJustify);
        }
        ESG_MR_Var->Columns()->Items(1)->SetColor(Index_Colour);
    }
    Setup_Grid_Fonts(ESG_MR_Var);
}

TFNewIDNode::~TFNewIDNode()
{
    // Another instance may have taken over the global pointer, which must then stay as it is.
    if (FNewIDNode == this)
        FNewIDNode = nullptr;
}

void TFNewIDNode::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    SetClientHeight(New_ID_Node_Client_Height);
    SetClientWidth(New_ID_Node_Client_Width);
    Set_Lang();
}

// Sets the texts for the node uses; FormShow replaces the title and the description for the
// grid-only use.
void TFNewIDNode::Set_Lang()
{
    SetCaption(Lang_Texts[2000]);
    L_SW_Desc->SetCaption(Lang_Texts[2002]);
    Btn_OK->SetCaption(Lang_Texts[2004]);
    Btn_Cancel->SetCaption(Lang_Texts[2005]);
    RB_ID_Primary->SetCaption(Lang_Texts[2006]);
    RB_ID_Secondary->SetCaption(Lang_Texts[2007]);
    Label2->SetCaption(Lang_Texts[2008]);
    Label3->SetCaption(Lang_Texts[2009]);
    Label4->SetCaption(Lang_Texts[2010]);
    L_wMBus_RSSI->SetCaption(Lang_Texts[2011]);
    L_wMBus_Add->SetCaption(Lang_Texts[2012]);
}

// The same dialog can be shown for different uses, so the wired layout is restored first and then
// changed. Without that, a showing for a wireless node would leave the address choice hidden for
// the wired node after it.
void TFNewIDNode::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    for (platform::TControl* control : std::initializer_list<platform::TControl*>{
             RB_ID_Primary, RB_ID_Secondary, E_New_Node_ID_Pri, E_New_Node_ID_Sec})
        control->SetVisible(true);
    for (platform::TControl* control :
         std::initializer_list<platform::TControl*>{L_wMBus_Add, E_wMBus_Add, L_wMBus_RSSI, E_wMBus_RSSI})
        control->SetVisible(false);
    PlaceRow(Label2, E_MR_NodeState, 80, 77);
    PlaceRow(Label3, E_MR_IdentNum, 104, 101);
    if (Form_Type == 1) {
        Panel1->SetHeight(161);
        SetCaption(Lang_Texts[2000]);
        L_SW_Desc->SetCaption(Lang_Texts[2002]);
    } else if (Form_Type == 2) {
        Panel1->SetHeight(8); // only the grid part shows
        SetCaption(Lang_Texts[2001]);
        L_SW_Desc->SetCaption(Lang_Texts[2003]);
    } else {
        SetCaption(Lang_Texts[2000]);
        L_SW_Desc->SetCaption(Lang_Texts[2002]);
        for (platform::TControl* control : std::initializer_list<platform::TControl*>{
                 RB_ID_Primary, RB_ID_Secondary, E_New_Node_ID_Pri, E_New_Node_ID_Sec})
            control->SetVisible(false);
        L_wMBus_Add->SetBounds(24, 16, L_wMBus_Add->Width(), L_wMBus_Add->Height());
        E_wMBus_Add->SetBounds(Id_Left, 13, E_wMBus_Add->Width(), E_wMBus_Add->Height());
        PlaceRow(Label2, E_MR_NodeState, 64, 61);
        PlaceRow(Label3, E_MR_IdentNum, 88, 85);
        PlaceRow(L_wMBus_RSSI, E_wMBus_RSSI, 112, 109);
        for (platform::TControl* control :
             std::initializer_list<platform::TControl*>{L_wMBus_Add, E_wMBus_Add, L_wMBus_RSSI, E_wMBus_RSSI})
            control->SetVisible(true);
        // Fits the panel to its last row: 109 + 19 + 4 gives 132 pixels instead of the wired 161,
        // and the grid part gets the rest.
        Panel1->SetHeight(E_wMBus_RSSI->Top() + E_wMBus_RSSI->Height() + 4);
    }
    // Panel1 has just changed height, so the bands are laid out again before Panel3's height is
    // read; otherwise the grid would be sized for the previous use.
    platform::RealignControls(this);
    // 36 is the grid's top of 28 plus a margin of 8: a panel of 300 gives a grid of 264. The
    // minimum of 50 keeps the height from going to zero or below.
    ESG_MR_Var->SetHeight(std::max(Panel3->Height() - 36, 50));
    fitRegisterLabels();
}

// The register labels of column 0 are the language's texts, wider than the
// column's design width: the column widens to show them on one line, whole,
// and the description column gives up the room, so the grid keeps its width.
void TFNewIDNode::fitRegisterLabels()
{
    TGridColumnItem* labels = ESG_MR_Var->Columns()->Items(0);
    // Back to the design width first, so that a showing does not start from the width fitted for
    // the one before.
    labels->SetWidth(Label_Column_Width);
    ESG_MR_Var->AutoSizeCol(0, 0);
    const int fitted = std::max(Label_Column_Width, ESG_MR_Var->ColWidths(0));
    labels->SetWidth(fitted);
    // Labels fitted to 100 are 22 wider than designed, so the description drops from 223 to 201.
    ESG_MR_Var->Columns()->Items(2)->SetWidth(Description_Column_Width - (fitted - Label_Column_Width));
}

// Tests the typed address for its range alone; whether another node has it already is left to
// LbButton2Click. The grid-only use has no address and passes.
bool TFNewIDNode::checkNode()
{
    if (Form_Type == 1) {
        const bool primary = RB_ID_Primary->Checked();
        const int id = Typed_Hex_Int((primary ? E_New_Node_ID_Pri : E_New_Node_ID_Sec)->Text());
        if (Outside(id, 0, primary ? 255 : 99999999)) {
            MessageDlg(Lang_Texts[primary ? 2013 : 2014], mtError, mbOK, 0);
            return false;
        }
        return true;
    }
    // Read as 64 bits because the upper limit, 4294967295, does not fit an int.
    if (Form_Type == 3 && Outside(Typed_Hex_Int64(E_wMBus_Add->Text()), 0, 4294967295LL)) {
        MessageDlg(Lang_Texts[2015], mtError, mbOK, 0);
        return false;
    }
    return true;
}

// A wireless node's page checks its registers whether or not they are
// published, so a pasted one gets none its page would refuse; a pasted wired
// node publishes none of them, and its page checks none.
bool TFNewIDNode::checkWirelessRegisters()
{
    if (Form_Type != 3)
        return true;
    const qint64 ns = Typed_Hex_Int(E_MR_NodeState->Text());
    const qint64 in = Typed_Hex_Int(E_MR_IdentNum->Text());
    const qint64 rssi = Typed_Hex_Int(E_wMBus_RSSI->Text());
    // 0 stands for no register, so two zeros are no clash, while 10 and 10 are.
    const auto same = [](qint64 a, qint64 b) { return a > 0 && a == b; };
    const struct {
        bool fault;
        int text;
    } checks[] = {{Outside(ns, 0, 59999), 1865}, {Outside(in, 0, 59999), 1866}, {Outside(rssi, 0, 59999), 1867},
                  {same(ns, in), 1869},          {same(rssi, in), 1870},          {same(ns, rssi), 1872}};
    // Stops at the first fault, so the user gets one message. The ranges stand before the
    // duplicates in the table: two registers of 70000 are reported as out of range, not as equal.
    for (const auto& check : checks) {
        if (check.fault) {
            MessageDlg(Lang_Texts[check.text], mtError, mbOK, 0);
            return false;
        }
    }
    return true;
}

// With a single variable pasted, the group number does not matter. With a node, group k belongs to
// its variable k, and a group beyond the list gives null, which the caller has to test. The
// pointer is borrowed from the pasted record.
const TVariabile* TFNewIDNode::copiedVariable(int k) const
{
    if (!Pasted_Node)
        return Pasted_Var;
    return size_t(k) < Pasted_Node->Var_List.size() ? Pasted_Node->Var_List[size_t(k)].get() : nullptr;
}

// There are two ways to refuse. A wrong range returns at once, while a clash with the network
// clears ok and lets the remaining groups be checked as well. Either way the dialog stays open
// with what was typed.
void TFNewIDNode::LbButton2Click(TObject*)
{
    if (!checkNode())
        return;
    bool ok = true;
    if (Form_Type == 1) {
        const bool primary = RB_ID_Primary->Checked();
        const int id = Typed_Hex_Int((primary ? E_New_Node_ID_Pri : E_New_Node_ID_Sec)->Text());
        // The second argument is 0 for primary and 1 for secondary, the same coding as
        // Node_ID_Type. Without an editor window there is no network to compare with, and the
        // range checks alone decide.
        if (FMeter_Bus && !FMeter_Bus->Check_Node_ID2(id, primary ? 0 : 1))
            ok = false;
    }
    // A pasted node joins the network with its registers and, one after the
    // other, the variables of the groups.
    TNodo joining;
    if (Pasted_Node) {
        if (!checkWirelessRegisters())
            return;
        // The scratch node counts as enabled whatever the copied one says, so its registers are
        // tested as being in use. It is discarded when the click has been handled.
        joining.Enable = 1;
        joining.Description = Pasted_Node->Description;
        joining.MBus_Type = Pasted_Node->MBus_Type;
        joining.Node_State = Typed_Hex_Int(E_MR_NodeState->Text(), 0);
        joining.Ident_Num = Typed_Hex_Int(E_MR_IdentNum->Text(), 0);
        joining.RSSI = Typed_Hex_Int(E_wMBus_RSSI->Text(), 0);
        if (FMeter_Bus && FMeter_Bus->Check_Node_Registers(joining, -1))
            ok = false;
    }
    // The header row is taken off first: 4 rows make one group, 7 rows make two. Group 1 then
    // reads rows 4, 5 and 6.
    const int groups = (ESG_MR_Var->RowCount() - 1) / 3;
    for (int k = 0; k < groups; ++k) {
        const int R = Typed_Hex_Int(ESG_MR_Var->Cells(1, 3 * k + 1));
        const int S = Typed_Hex_Int(ESG_MR_Var->Cells(1, 3 * k + 2));
        const int T = Typed_Hex_Int(ESG_MR_Var->Cells(1, 3 * k + 3));
        // Only a copied variable whose time point is on owns a block of time
        // point registers, as on the variable page; a plain one's year is
        // kept but reserves nothing.
        const TVariabile* copy = copiedVariable(k);
        const bool timePoint = copy && copy->TP_Mod_Regs;
        const int year = timePoint ? T : 0;
        // The variable page's own rules come after the dialog's ranges: a
        // register the page refuses must not get into the network this way.
        const struct {
            bool outside;
            int text;
        } ranges[] = {{Outside(R, 1, 59999), 2016},
                      {Outside(S, 0, 59999), 2017},
                      {Outside(T, 0, 59995), 2018},
                      {Outside(R, 1, 1536), 1835},
                      {timePoint && Outside(T, 1, 59995), 1841},
                      {year > 0 && R >= year && R <= year + 5, 1842}};
        // The order of the table decides which message appears. Register 2000 passes the dialog's
        // range but stops at 1835. Register 303 with a time point at 300 lies in the block 300 to
        // 305 and gives 1842; with the time point off, the same numbers pass.
        for (const auto& range : ranges) {
            if (range.outside) {
                MessageDlg(Lang_Texts[range.text], mtError, mbOK, 0);
                return;
            }
        }
        if (!FMeter_Bus)
            continue;
        // A single variable is tested against the network as it stands, so nothing is collected
        // for the next group.
        if (!Pasted_Node) {
            if (FMeter_Bus->Check_Registers(R, S, year, true))
                ok = false;
            continue;
        }
        // Tested before it is added below, so a variable does not clash with itself but later
        // groups are compared with it. Two groups that both use register 50 are caught here
        // although neither is in the network yet.
        if (FMeter_Bus->Check_Registers_Joining(R, S, year, joining))
            ok = false;
        // Carries just the fields set here, not a full copy of the variable. A group without a
        // copied variable counts as enabled.
        auto variable = std::make_unique<TVariabile>();
        variable->Enable = copy ? copy->Enable : true;
        variable->Description = ESG_MR_Var->Cells(2, 3 * k + 1);
        variable->PositionData = R;
        variable->TP_Mod_Year = T;
        variable->TP_Mod_Regs = timePoint;
        joining.Var_List.push_back(std::move(variable));
    }
    if (ok)
        SetModalResult(mrOk);
}
