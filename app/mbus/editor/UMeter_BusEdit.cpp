// Editing the M-Bus network through the tree's pop-up menu (delete, copy and
// paste of nodes and variables, pastes through the new identifier dialog)
// and Import Network.

#include "app/mbus/editor/UMeter_Bus.h"

#include "app/mbus/editor/UMeter_BusPrivate.h"
#include "app/mbus/network/UMeter_BusFile.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/files/Files.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/PopupMenu.h"

namespace {

// A network file larger than this is no network file; reading stops there.
constexpr qint64 Import_Limit = 64 * 1024 * 1024;

// Only an explicit Yes counts: No is the default button, and any other result of the box also
// returns false, so the caller leaves its data alone.
bool Confirm(int text)
{
    return MessageDlg(Lang_Texts[text], mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}

// A node's fields without its variables.
void CopyNodeFields(const TNodo& from, TNodo& to)
{
    // The variables are left out because the list owns them through unique pointers, so each
    // caller clones them itself. A field added to TNodo has to be added here as well, or it will
    // be lost on both copy and paste without any message.
    to.Enable = from.Enable;
    to.Description = from.Description;
    to.Node_Pri = from.Node_Pri;
    to.Node_Sec = from.Node_Sec;
    to.Send_SNK = from.Send_SNK;
    to.Reset_App = from.Reset_App;
    to.Enable_NS = from.Enable_NS;
    to.Node_State = from.Node_State;
    to.Enable_IN = from.Enable_IN;
    to.Ident_Num = from.Ident_Num;
    to.BCDtoINT_IN = from.BCDtoINT_IN;
    to.Swap_Ident = from.Swap_Ident;
    to.Node_ID_Type = from.Node_ID_Type;
    to.Var_List_Type = from.Var_List_Type;
    to.Cut_After = from.Cut_After;
    to.Enable_MS = from.Enable_MS;
    to.Manufacturer_Spec = from.Manufacturer_Spec;
    to.MSD_Length = from.MSD_Length;
    to.MSD_Offset = from.MSD_Offset;
    to.MBus_Type = from.MBus_Type;
    to.wMBus_ManID = from.wMBus_ManID;
    to.wMBus_Add = from.wMBus_Add;
    to.wMBus_Ver = from.wMBus_Ver;
    to.wMBus_DevType = from.wMBus_DevType;
    to.wMBus_En_Key = from.wMBus_En_Key;
    to.wMBus_Key = from.wMBus_Key;
    to.Enable_RSSI = from.Enable_RSSI;
    to.RSSI = from.RSSI;
    to.Enable_AN = from.Enable_AN;
    to.Access_Number = from.Access_Number;
}

// Fills the dialog's rows 3k+1 .. 3k+3 for one variable; the second value
// keeps what the user typed there last time.
void FillRegisterRows(TExColumnGrid* grid, int k, const TVariabile& variable)
{
    // Row 0 is left alone and each variable takes three rows: k = 0 fills rows 1 to 3, k = 1 fills
    // rows 4 to 6. PastedVariable reads the values back by the same arithmetic, so the two must
    // change together.
    const int row = 3 * k + 1;
    for (int i = 0; i < 3; ++i) {
        grid->SetCells(0, row + i, Lang_Texts[1902 + i]);
        grid->SetCells(2, row + i, variable.Description);
    }
    grid->SetCells(1, row, QString::number(variable.PositionData));
    grid->SetCells(1, row + 2, QString::number(variable.TP_Mod_Year));
}

// A pasted variable takes the registers the dialog's user typed.
std::unique_ptr<TVariabile> PastedVariable(const TVariabile& copy, TExColumnGrid* grid, int k)
{
    // Everything but the two registers comes from the copy, TP_Mod_Regs included. For k = 1 the
    // data register is read from row 4 and the time-point year from row 6.
    auto variable = std::make_unique<TVariabile>(copy);
    variable->PositionData = Typed_Hex_Int(grid->Cells(1, 3 * k + 1), 0);
    variable->TP_Mod_Year = Typed_Hex_Int(grid->Cells(1, 3 * k + 3), 0);
    return variable;
}

} // namespace

// The selection decides how much goes: without a node the whole network, with a node but no
// variable that node and its variables, with both just the variable. Each case asks its own
// question first.
void TFMeter_Bus::btn_Delete_ItemClick(TObject*)
{
    if (d->IND_NODO < 0) {
        if (Confirm(1893)) {
            clearNetwork();
            d->Is_Change = true;
        }
    } else if (d->IND_VAR < 0) {
        if (Confirm(1894)) {
            // The guard lives to the end of the block, so it spans both the list change and the
            // tree change.
            const TreeUpdate update(*d);
            d->Nodi_List.erase(d->Nodi_List.begin() + d->IND_NODO);
            // Deleting a tree item also deletes its children and takes it out of the tree, so the
            // entries of the node's variables go too. Later nodes move up by one in the list and
            // under the root alike, which keeps child k equal to node k.
            delete d->NODE_ID;
            TW->SetSelected(nullptr);
            d->Is_Change = true;
        }
    } else if (Confirm(1895)) {
        const TreeUpdate update(*d);
        TNodo_List::value_type& node = d->Nodi_List[size_t(d->IND_NODO)];
        node->Var_List.erase(node->Var_List.begin() + d->IND_VAR);
        delete d->SELECT_NODE;
        // The node of the deleted variable stays at hand for the next one.
        TW->SetSelected(d->NODE_ID);
        d->Is_Change = true;
    }
    // Reached after a refused question as well, since all three branches end here.
    TWClick(this);
    TW->viewport()->update();
}

void TFMeter_Bus::DeleteItem1Click(TObject* Sender)
{
    btn_Delete_ItemClick(Sender);
}

// The node index is tested before the variable index because the variable list can only be reached
// through a valid node. Each failure has its own message.
void TFMeter_Bus::CopyVariable1Click(TObject*)
{
    if (d->IND_NODO < 0 || d->IND_NODO >= int(d->Nodi_List.size())) {
        showCheckFault(1898);
        return;
    }
    const TNodo& node = *d->Nodi_List[size_t(d->IND_NODO)];
    if (d->IND_VAR < 0 || d->IND_VAR >= int(node.Var_List.size())) {
        showCheckFault(1897);
        return;
    }
    if (!d->Copy_Var)
        d->Copy_Var = std::make_unique<TVariabile>();
    *d->Copy_Var = *node.Var_List[size_t(d->IND_VAR)];
    PasteVariable1->Enabled = true;
}

// IND_VAR is not consulted: with a variable selected, its whole node is copied.
void TFMeter_Bus::CopyNode1Click(TObject*)
{
    if (d->IND_NODO >= int(d->Nodi_List.size())) {
        showCheckFault(1900);
        return;
    }
    if (d->IND_NODO < 0) {
        showCheckFault(1899);
        return;
    }
    const TNodo& node = *d->Nodi_List[size_t(d->IND_NODO)];
    if (!d->Copy_Node)
        d->Copy_Node = std::make_unique<TNodo>();
    CopyNodeFields(node, *d->Copy_Node);
    // A pasted node publishes nothing until the user gives it registers of its own.
    d->Copy_Node->Enable_NS = d->Copy_Node->Enable_IN = d->Copy_Node->Enable_MS = 0;
    // Only the flags are cleared. The register numbers stay in the copy, and PasteNode1Click
    // offers the node state, identification number and RSSI as starting values in the dialog.
    d->Copy_Node->Enable_RSSI = d->Copy_Node->Enable_AN = 0;
    // The copy object is reused from one copy to the next, so the old variables must go first:
    // copying a node with three variables and then one with two would otherwise leave five. The
    // variables are cloned, so the original node may be edited or deleted before the paste.
    d->Copy_Node->Var_List.clear();
    for (const auto& variable : node.Var_List)
        d->Copy_Node->Var_List.push_back(std::make_unique<TVariabile>(*variable));
    PasteNode1->Enabled = true;
}

void TFMeter_Bus::PasteVariable1Click(TObject*)
{
    if (!d->Copy_Var) {
        showCheckFault(1901);
        return;
    }
    if (d->IND_NODO < 0 || !d->NODE_ID) {
        showCheckFault(1905);
        return;
    }
    // The dialog is a shared object that outlives ShowModal, which is why its cells can still be
    // read after it closes. The collision tests belong to the dialog; nothing is compared again
    // here once it returns mrOk.
    TFNewIDNode& dialog = *FNewIDNode;
    dialog.Form_Type = 2;
    dialog.Pasted_Node = nullptr;
    dialog.ESG_MR_Var->SetRowCount(4);
    FillRegisterRows(dialog.ESG_MR_Var, 0, *d->Copy_Var);
    dialog.Pasted_Var = d->Copy_Var.get();
    const bool pasted = dialog.ShowModal() == mrOk;
    // The pointer is lent for the time of the dialog only and is taken back on OK and on cancel
    // alike, so the dialog keeps no reference to a copy that may change later.
    dialog.Pasted_Var = nullptr;
    if (!pasted)
        return;
    auto variable = PastedVariable(*d->Copy_Var, dialog.ESG_MR_Var, 0);
    {
        const TreeUpdate update(*d);
        // The tree entry gets the raw pointer before the variable is moved into the list. The move
        // hands over ownership but not a new address, so the entry's pointer stays valid.
        TW->AddChild(d->NODE_ID, QStringLiteral("VAR - ") + variable->Description, -1, variable.get());
    }
    TNodo& node = *d->Nodi_List[size_t(d->IND_NODO)];
    node.Var_List.push_back(std::move(variable));
    // Must follow push_back, so that the node passed in already holds the pasted variable.
    Untick_Dead_Time_Point_Blocks(node);
    d->Is_Change = true;
}

// The stored copy is only read, so the same node can be pasted repeatedly. The new node is built
// completely from the copy and the dialog's fields before the tree or the list is touched, and a
// cancelled dialog leaves both as they were.
void TFMeter_Bus::PasteNode1Click(TObject*)
{
    if (!d->Copy_Node)
        return;
    const TNodo& copy = *d->Copy_Node;
    const bool wired = copy.MBus_Type == 1;
    TFNewIDNode& dialog = *FNewIDNode;
    dialog.Form_Type = wired ? 1 : 3;
    if (wired) {
        // Any type other than 1 is treated as primary, so exactly one of the two buttons is asked
        // to be checked.
        dialog.RB_ID_Secondary->SetChecked(copy.Node_ID_Type == 1);
        dialog.RB_ID_Primary->SetChecked(copy.Node_ID_Type != 1);
        dialog.E_New_Node_ID_Pri->SetText(QString::number(copy.Node_Pri));
        dialog.E_New_Node_ID_Sec->SetText(QString::number(copy.Node_Sec));
    } else {
        dialog.E_wMBus_Add->SetText(copy.wMBus_Add);
        dialog.E_wMBus_RSSI->SetText(QString::number(copy.RSSI));
    }
    dialog.E_MR_NodeState->SetText(QString::number(copy.Node_State));
    dialog.E_MR_IdentNum->SetText(QString::number(copy.Ident_Num));
    TExColumnGrid* grid = dialog.ESG_MR_Var;
    const int count = int(copy.Var_List.size());
    // One row above the variables plus three for each: two variables need 7 rows. A node without
    // variables still gets 2, the second being blanked below because the shared grid may hold text
    // from an earlier paste.
    grid->SetRowCount(count > 0 ? 3 * count + 1 : 2);
    for (int k = 0; k < count; ++k)
        FillRegisterRows(grid, k, *copy.Var_List[size_t(k)]);
    if (count == 0) {
        for (int c = 0; c < 3; ++c)
            grid->SetCells(c, 1, QString());
    }
    dialog.Pasted_Node = &copy;
    const bool pasted = dialog.ShowModal() == mrOk;
    dialog.Pasted_Node = nullptr;
    if (!pasted)
        return;

    auto node = std::make_unique<TNodo>();
    CopyNodeFields(copy, *node);
    if (wired) {
        // Both identifiers are stored whichever button is checked; Node_ID_Type then tells which
        // of them counts.
        node->Node_Pri = Typed_Hex_Int(dialog.E_New_Node_ID_Pri->Text(), 0);
        node->Node_Sec = Typed_Hex_Int(dialog.E_New_Node_ID_Sec->Text(), 0);
    } else {
        node->wMBus_Add = dialog.E_wMBus_Add->Text();
    }
    node->Node_ID_Type = dialog.RB_ID_Secondary->Checked() ? 1 : 0;
    node->Node_State = Typed_Hex_Int(dialog.E_MR_NodeState->Text(), 0);
    node->Ident_Num = Typed_Hex_Int(dialog.E_MR_IdentNum->Text(), 0);
    node->RSSI = Typed_Hex_Int(dialog.E_wMBus_RSSI->Text(), 0);
    // The typed register numbers stay in the node although its boxes are unticked. In the
    // collision tests a variable's register still meets its node state and identification number,
    // while for a wired node other nodes' registers meet them only once the boxes are ticked.
    node->Enable_NS = node->Enable_IN = node->Enable_MS = node->Enable_RSSI = node->Enable_AN = 0;
    for (int k = 0; k < count; ++k)
        node->Var_List.push_back(PastedVariable(*copy.Var_List[size_t(k)], grid, k));

    const TEdit* id = dialog.RB_ID_Primary->Checked() ? dialog.E_New_Node_ID_Pri : dialog.E_New_Node_ID_Sec;
    // The caption shows the identifier as typed, taken from the box of the checked button: primary
    // 5 with the description Heat gives "ID 5 - Heat".
    const QString caption = wired ? QStringLiteral("ID ") + id->Text() + QStringLiteral(" - ") + copy.Description
                                  : QStringLiteral("wM-Bus Node - Address ") + dialog.E_wMBus_Add->Text()
                                        + QStringLiteral(" - ") + copy.Description;
    {
        const TreeUpdate update(*d);
        // The entry goes under the root and the node to the end of the list, so their positions
        // match. The tree receives plain pointers to heap objects, which stay put when the owning
        // pointer is moved into the list below.
        QTreeWidgetItem* entry = TW->AddChild(d->NODE_ORIG, caption, -1, node.get());
        for (const auto& variable : node->Var_List)
            TW->AddChild(entry, Variabile_Caption(*variable), -1, variable.get());
    }
    d->Nodi_List.push_back(std::move(node));
    d->Is_Change = true;
}

bool TFMeter_Bus::copyImportFile(const QString& source, QString& error) const
{
    // Only a file that reads as a network replaces the network file; the chosen
    // file goes to a temporary file beside it and is renamed over it: the old
    // network stays whole until the new one is there.
    TNodo_List network;
    QByteArray content;
    // The chain stops at the first failure, so the project's file is written only after both reads
    // have succeeded, and the caller shows the error text. The parsed list serves only as proof
    // that the file is a network and is then dropped; what gets written is the source's bytes
    // unchanged.
    return Load_MBus_Network(source, network, error)
           && platform::ReadRegularFile(source, Import_Limit, content, &error)
           && platform::WriteFileAtomic(File_M_Bus, content, &error);
}

void TFMeter_Bus::Btn_ImportNetClick(TObject*)
{
    TOpenDialog OD_Import_Net;
    OD_Import_Net.SetFilter(QStringLiteral("XML File (*.xml)|*.xml"));
    if (!OD_Import_Net.Execute())
        return;
    // The question is asked only when there is a network file to replace. The replacement happens
    // during the import itself and does not wait for OK.
    if (FileExists(File_M_Bus) && !Confirm(1906))
        return;
    QString error;
    if (!copyImportFile(OD_Import_Net.FileName(), error)) {
        MessageDlg(error, mtError, mbOK, 0);
        return;
    }
    // Reloads the window from the file just written. A failed import returns before this point, so
    // the network being edited stays in the window.
    FormShow(this);
}
