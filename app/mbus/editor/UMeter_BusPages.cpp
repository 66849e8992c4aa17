// The node and variable pages of the M-Bus network editor: shown from the
// records, read back into them, and the two buttons that add or modify.

#include "app/mbus/editor/UMeter_Bus.h"

#include "app/mbus/editor/UMeter_BusPrivate.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/panels/Label.h"

namespace {

// The records keep their switches as 0 or 1, and nodeToPage ticks a box for the value 1 alone. A
// record holding some other number therefore shows unticked and is read back as 0.
quint8 Flag(const TCheckBox* box)
{
    return box->Checked() ? 1 : 0;
}

// A list without selection (a stored index beyond its items) keeps the
// record's value instead of storing -1.
template <class T>
T ItemOr(const TComboBox* list, T current)
{
    const int index = list->ItemIndex();
    return index >= 0 ? T(index) : current;
}

// The parameter is 64 bits wide so that a quint32 keeps its size on the page: 4294967295 is shown
// as that and not as -1.
QString Number(qint64 value)
{
    return QString::number(value);
}

} // namespace

// Fills the wired and the wireless controls alike, whatever the node's type. Node_State,
// Ident_Num, Access_Number and others appear in two boxes each. pageToNode reads both sets in
// turn, so a set left unfilled here would put the values of an earlier node into the record.
void TFMeter_Bus::nodeToPage(const TNodo& node)
{
    CB_Node_En->SetChecked(node.Enable == 1);
    E_New_Node_Desc->SetText(node.Description);
    E_New_Node_ID_Pri->SetText(Number(node.Node_Pri));
    E_New_Node_ID_Sec->SetText(Number(node.Node_Sec));
    CB_SND_NKE->SetChecked(node.Send_SNK == 1);
    CB_Reset_App->SetChecked(node.Reset_App == 1);
    CB_Node_State->SetChecked(node.Enable_NS == 1);
    CB_Ident_Num->SetChecked(node.Enable_IN == 1);
    CB_BCDtoINT_IN->SetChecked(node.BCDtoINT_IN == 1);
    CB_Manu_Spec_Data->SetChecked(node.Enable_MS == 1);
    CB_Access_Number->SetChecked(node.Enable_AN == 1);
    E_Node_State->SetText(Number(node.Node_State));
    E_Iden->SetText(Number(node.Ident_Num));
    E_Manu_Spec_Data->SetText(Number(node.Manufacturer_Spec));
    E_MSD_Length->SetText(Number(node.MSD_Length));
    E_MSD_Offset->SetText(Number(node.MSD_Offset));
    E_Access_Number->SetText(Number(node.Access_Number));
    // A stored index beyond the list's items leaves the list without a selection, which ItemOr
    // later reads as "keep the record's value".
    CB_Swap_IN->SetItemIndex(node.Swap_Ident);
    CB_Var_Type->SetItemIndex(node.Var_List_Type);
    CB_Cut_After->SetItemIndex(node.Cut_After);
    CB_MBus_Type->SetItemIndex(node.MBus_Type);
    RB_ID_Secondary->SetChecked(node.Node_ID_Type != 0);
    RB_ID_Primary->SetChecked(node.Node_ID_Type == 0);
    E_wMBus_ManID->SetText(node.wMBus_ManID);
    E_wMBus_Add->SetText(node.wMBus_Add);
    E_wMBus_Ver->SetText(node.wMBus_Ver);
    E_wMBus_DevType->SetText(node.wMBus_DevType);
    CB_wMBus_EnKey->SetChecked(node.wMBus_En_Key == 1);
    for (size_t k = 0; k < 16; ++k)
        E_wMBus_K[k]->SetText(node.wMBus_Key[k]);
    CB_wMBus_Node_State->SetChecked(node.Enable_NS == 1);
    E_wMBus_NodeState->SetText(Number(node.Node_State));
    CB_wMBus_Ident_Num->SetChecked(node.Enable_IN == 1);
    E_wMBus_Ident->SetText(Number(node.Ident_Num));
    CB_wMBus_RSSI->SetChecked(node.Enable_RSSI == 1);
    E_wMBus_RSSI->SetText(Number(node.RSSI));
    CB_wMBus_Conv_BCD->SetChecked(node.BCDtoINT_IN == 1);
    CB_wMBus_Swap_Ident->SetItemIndex(node.Swap_Ident);
    CB_wMBus_VarList->SetItemIndex(node.Var_List_Type);
    CB_wMBus_Access_Number->SetChecked(node.Enable_AN == 1);
    E_wMBus_Access_Number->SetText(Number(node.Access_Number));
}

// Reads the shared and wired controls first. For a wireless node it then overwrites the fields
// that both sets offer with the wireless ones. What only the wired set offers, such as Cut_After
// or MSD_Length, passes through unchanged from nodeToPage. The variable list is not read from the
// page.
void TFMeter_Bus::pageToNode(TNodo& node, bool added) const
{
    node.Enable = Flag(CB_Node_En);
    node.Description = E_New_Node_Desc->Text();
    node.Node_Pri = Box_Int(E_New_Node_ID_Pri, 0);
    node.Node_Sec = Box_Int(E_New_Node_ID_Sec, 0);
    node.Send_SNK = Flag(CB_SND_NKE);
    node.Reset_App = Flag(CB_Reset_App);
    node.Enable_NS = Flag(CB_Node_State);
    node.Enable_IN = Flag(CB_Ident_Num);
    node.BCDtoINT_IN = Flag(CB_BCDtoINT_IN);
    node.Enable_MS = Flag(CB_Manu_Spec_Data);
    node.Enable_AN = Flag(CB_Access_Number);
    node.Node_State = Box_Int(E_Node_State, 0);
    node.Ident_Num = Box_Int(E_Iden, 0);
    node.Swap_Ident = ItemOr(CB_Swap_IN, node.Swap_Ident);
    node.Var_List_Type = ItemOr(CB_Var_Type, node.Var_List_Type);
    node.Cut_After = ItemOr(CB_Cut_After, node.Cut_After);
    node.MBus_Type = ItemOr(CB_MBus_Type, node.MBus_Type);
    node.Node_ID_Type = RB_ID_Primary->Checked() ? 0 : 1;
    node.Manufacturer_Spec = Box_Int(E_Manu_Spec_Data, 0);
    node.MSD_Length = quint8(Box_Int(E_MSD_Length, 0));
    node.MSD_Offset = quint8(Box_Int(E_MSD_Offset, 0));
    node.Access_Number = Box_Int(E_Access_Number, 0);
    node.wMBus_ManID = E_wMBus_ManID->Text();
    node.wMBus_Add = E_wMBus_Add->Text();
    node.wMBus_Ver = E_wMBus_Ver->Text();
    node.wMBus_DevType = E_wMBus_DevType->Text();
    for (size_t k = 0; k < 16; ++k)
        node.wMBus_Key[k] = E_wMBus_K[k]->Text();
    node.wMBus_En_Key = Flag(CB_wMBus_EnKey);
    // Item 0 is the wireless type. Anything else, a list without selection included, ends here
    // with the wired values.
    if (CB_MBus_Type->ItemIndex() != 0) {
        // RSSI has a box in the wireless set alone, so a new wired node starts with it off and at
        // 0, while a modified one keeps what its record holds.
        if (added) {
            node.Enable_RSSI = 0;
            node.RSSI = 0;
        }
        Untick_Dead_Time_Point_Blocks(node);
        return;
    }
    // From here on the wireless boxes replace what the wired ones gave above. Var_List_Type goes
    // first, because it must be final before Untick_Dead_Time_Point_Blocks runs: whether a
    // time-point block counts depends on it, as timePointOn shows.
    node.Var_List_Type = ItemOr(CB_wMBus_VarList, node.Var_List_Type);
    node.Enable_NS = Flag(CB_wMBus_Node_State);
    node.Node_State = Box_Int(E_wMBus_NodeState, 0);
    node.Enable_IN = Flag(CB_wMBus_Ident_Num);
    node.Ident_Num = Box_Int(E_wMBus_Ident, 0);
    node.Enable_RSSI = Flag(CB_wMBus_RSSI);
    node.RSSI = Box_Int(E_wMBus_RSSI, 0);
    node.BCDtoINT_IN = Flag(CB_wMBus_Conv_BCD);
    Untick_Dead_Time_Point_Blocks(node);
    node.Swap_Ident = ItemOr(CB_wMBus_Swap_Ident, node.Swap_Ident);
    node.Enable_AN = Flag(CB_wMBus_Access_Number);
    node.Access_Number = Box_Int(E_wMBus_Access_Number, 0);
}

// Builds the tree text from the page and not from a record, so the address stands as typed: "ID 5
// - Pump" for primary address 5, or "wM-Bus Node - Address 1234 - Pump" for a wireless node.
QString TFMeter_Bus::pageNodeCaption() const
{
    if (CB_MBus_Type->ItemIndex() == 0)
        return QStringLiteral("wM-Bus Node - Address ") + E_wMBus_Add->Text() + QStringLiteral(" - ")
               + E_New_Node_Desc->Text();
    const TEdit* id = RB_ID_Primary->Checked() ? E_New_Node_ID_Pri : E_New_Node_ID_Sec;
    return QStringLiteral("ID ") + id->Text() + QStringLiteral(" - ") + E_New_Node_Desc->Text();
}

// Puts the page into the state of a variable not yet entered. The choice lists go to their first
// item and not to "no selection", because ItemOr would then fall back on the defaults of a new
// record, which the user does not see.
void TFMeter_Bus::newVariablePage()
{
    CB_Var_En->SetChecked(true);
    E_New_Var_Desc->SetText(QString());
    for (TComboBox* list : {CB_Var_ToD, CB_Var_FF, CB_Var_Dim, CB_Var_Unit, CB_VIFE, CB_PostOpe})
        list->SetItemIndex(0);
    // The register starts empty and not at 0: an empty box reads as -1 with Box_Int's own default,
    // but as 0 in pageToVariable.
    E_Var_MR->SetText(QString());
    E_Sto_Num->SetText(QStringLiteral("0"));
    E_Tariff->SetText(QStringLiteral("0"));
    E_Length->SetText(QStringLiteral("0"));
    E_VIF_ASCII->SetText(QString());
    for (TCheckBox* box : {CB_BCDtoINT, CB_Float, CB_Force_Int32, CB_TP_MR})
        box->SetChecked(false);
    E_TP_Year->SetText(QStringLiteral("1"));
    E_Position->SetText(QStringLiteral("1"));
}

void TFMeter_Bus::variableToPage(const TVariabile& variable)
{
    CB_Var_En->SetChecked(variable.Enable);
    E_New_Var_Desc->SetText(variable.Description);
    CB_Var_ToD->SetItemIndex(variable.Type_Of_Data);
    CB_Var_FF->SetItemIndex(variable.Function_Field);
    CB_Var_Dim->SetItemIndex(variable.Dimension);
    CB_Var_Unit->SetItemIndex(variable.Unita);
    // 255 is not used as a list index; it shows as the first item. If the user leaves that item
    // selected, pageToVariable stores 0 in its place.
    CB_VIFE->SetItemIndex(variable.VIFE == 255 ? 0 : variable.VIFE);
    CB_PostOpe->SetItemIndex(variable.Post_Operation);
    E_Var_MR->SetText(Number(variable.PositionData));
    E_Sto_Num->SetText(Number(variable.Storage_Number));
    E_Tariff->SetText(Number(variable.Tariff));
    E_Length->SetText(Number(variable.Length));
    E_VIF_ASCII->SetText(variable.VIF_ASCII);
    CB_BCDtoINT->SetChecked(variable.BCDtoINT);
    CB_Float->SetChecked(variable.Conv_Float);
    CB_Force_Int32->SetChecked(variable.Force_Int32);
    CB_TP_MR->SetChecked(variable.TP_Mod_Regs);
    E_TP_Year->SetText(Number(variable.TP_Mod_Year));
    E_Position->SetText(Number(variable.Position));
}

// Needs the selection to stand on the node that owns the variable, because timePointOn looks that
// node up through IND_NODO.
void TFMeter_Bus::pageToVariable(TVariabile& variable) const
{
    variable.Enable = CB_Var_En->Checked();
    variable.Description = E_New_Var_Desc->Text();
    variable.Type_Of_Data = ItemOr(CB_Var_ToD, variable.Type_Of_Data);
    variable.Function_Field = ItemOr(CB_Var_FF, variable.Function_Field);
    variable.Dimension = ItemOr(CB_Var_Dim, variable.Dimension);
    variable.Unita = ItemOr(CB_Var_Unit, variable.Unita);
    variable.VIFE = ItemOr(CB_VIFE, variable.VIFE);
    variable.Post_Operation = ItemOr(CB_PostOpe, variable.Post_Operation);
    variable.PositionData = Box_Int(E_Var_MR, 0);
    // Read as 64 bits because a quint32 reaches 4294967295, beyond the 2147483647 an int can hold.
    variable.Storage_Number = quint32(Box_Int64(E_Sto_Num, 0));
    variable.Tariff = Box_Int(E_Tariff, 0);
    variable.Position = quint16(Box_Int(E_Position, 0));
    variable.Length = Box_Int(E_Length, 0);
    variable.TP_Mod_Year = Box_Int(E_TP_Year, 0);
    variable.VIF_ASCII = E_VIF_ASCII->Text();
    variable.BCDtoINT = CB_BCDtoINT->Checked();
    variable.Conv_Float = CB_Float->Checked();
    variable.Force_Int32 = CB_Force_Int32->Checked();
    variable.TP_Mod_Regs = timePointOn();
}

// The six time-point registers are the variable's when their box is ticked
// in an enabled group: on a "By Position" node, or with the type "Time
// Point". A box left ticked in a disabled group reserves nothing and is
// saved unticked.
bool TFMeter_Bus::timePointOn() const
{
    if (!CB_TP_MR->Checked())
        return false;
    // The list type comes from the node's record, not from the node page, so a change there counts
    // once the node has been modified. Without a valid selected node, the variable's type alone
    // decides.
    const bool byPosition = d->IND_NODO >= 0 && d->IND_NODO < int(d->Nodi_List.size()) &&
                            d->Nodi_List[size_t(d->IND_NODO)]->Var_List_Type == 1;
    return byPosition || CB_Var_ToD->ItemIndex() == Tod_Time_Point;
}

// In modify mode the checks run from cheap to costly and stop at the first that refuses. All of
// them come before pageToNode, which writes straight into the network's own record and could not
// be taken back.
void TFMeter_Bus::btn_Add_NodeClick(TObject*)
{
    if (!d->nodeModify) {
        if (Controllo_Dati_New_Nodo() && !nodeRegistersCollide(-1)) {
            auto node = std::make_unique<TNodo>();
            pageToNode(*node, true);
            // The tree gets its item before the list gets the record, so change events must wait
            // until both agree. The item carries a plain pointer, while Nodi_List owns the node;
            // moving the unique_ptr leaves the node at its address, so the pointer stays valid.
            const TreeUpdate update(*d);
            TW->AddChild(d->NODE_ORIG, pageNodeCaption(), -1, node.get());
            d->Nodi_List.push_back(std::move(node));
        }
    } else if (d->NODE_ID && d->IND_NODO >= 0 && Controllo_Dati_New_Nodo() && !nodeRegistersCollide(d->IND_NODO) &&
               !enablingCollides()) {
        // The record is overwritten in place and not replaced, so its variables and the pointer in
        // its tree item survive.
        pageToNode(*d->Nodi_List[size_t(d->IND_NODO)], false);
        d->NODE_ID->setText(0, pageNodeCaption());
    }
    d->NODE_ORIG->setExpanded(true);
    d->Is_Change = true;
}

// The node page's registers against the network, as the node will be
// saved: a disabled node takes no register until it is enabled.
bool TFMeter_Bus::nodeRegistersCollide(int self)
{
    // A scratch node takes the page, so the check sees the values as they would be saved while the
    // record stays untouched. self is -1 for a node being added, otherwise its index in Nodi_List.
    TNodo node;
    pageToNode(node, self < 0);
    return node.Enable == 1 && Check_Node_Registers(node, self);
}

// A disabled node that the page enables again joins the network with its
// variables: each enabled one is tested as adding it to the node would be
// (its register 1 to 1536 and outside its own time-point block), against
// the network and the node's registers and variables before it.
bool TFMeter_Bus::enablingCollides()
{
    const TNodo& node = *d->Nodi_List[size_t(d->IND_NODO)];
    // Compares the stored state with the page, so this must run before the page is written into
    // the record; afterwards both would say enabled and the test would be skipped. The caller has
    // already made sure that IND_NODO is not negative.
    if (node.Enable == 1 || !CB_Node_En->Checked())
        return false;
    TNodo joining;
    pageToNode(joining, false);
    for (const auto& variable : node.Var_List) {
        if (!variable->Enable)
            continue;
        const int R = variable->PositionData;
        const int year = variable->TP_Mod_Regs ? variable->TP_Mod_Year : 0;
        // A year register of 200 owns 200 to 205: a variable at 203 gives 1842, one at 206 passes.
        // The range goes first, so 1600 gives 1835 whatever the block. A year of 0 means no block.
        const int fault = Outside(R, 1, 1536) ? 1835 : year > 0 && R >= year && R <= year + 5 ? 1842 : 0;
        if (fault) {
            showCheckFault(fault);
            return true;
        }
        if (Check_Registers_Joining(R, 0, year, joining))
            return true;
        // Added after its own test, so a variable is not compared with itself but the next ones
        // are compared with it: of two at register 100, the second meets the first here. It is a
        // copy, as the node keeps its own.
        joining.Var_List.push_back(std::make_unique<TVariabile>(*variable));
    }
    return false;
}

// Adding needs a node to put the variable under; modifying needs a selected variable, and relies
// on IND_NODO being valid whenever IND_VAR is.
void TFMeter_Bus::btn_Add_VarClick(TObject*)
{
    const QString caption = QStringLiteral("VAR - ") + E_New_Var_Desc->Text();
    if (!d->varModify) {
        if (d->NODE_ID && d->IND_NODO >= 0 && Controllo_Dati_New_Var(true)) {
            auto variable = std::make_unique<TVariabile>();
            pageToVariable(*variable);
            // Held until the record is in Var_List, for the same reason as when a node is added.
            const TreeUpdate update(*d);
            TW->AddChild(d->NODE_ID, caption, -1, variable.get());
            d->Nodi_List[size_t(d->IND_NODO)]->Var_List.push_back(std::move(variable));
        }
    } else if (d->SELECT_NODE && d->IND_VAR >= 0 && Controllo_Dati_New_Var(false)) {
        d->SELECT_NODE->setText(0, caption);
        pageToVariable(*d->Nodi_List[size_t(d->IND_NODO)]->Var_List[size_t(d->IND_VAR)]);
    }
    d->NODE_ORIG->setExpanded(true);
    d->Is_Change = true;
}
