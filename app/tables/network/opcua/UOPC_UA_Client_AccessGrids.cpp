// The variable grids of the OPC UA client window and the model behind them:
// showing a server's lists, storing a grid back into the server it shows,
// the row buttons and the automatic positions.

#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"

#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableCheckBox.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessChecks.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessPrivate.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/window/Dialogs.h"

using namespace opcua;

namespace {

constexpr int Text_Beyond_Rows = 5539;

void EraseGrid(TExColumnGrid* grid)
{
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->SetAllCells(V_Number, r, QString::number(r));
        grid->SetAllCells(V_Enable, r, Check_Box_Text(true));
        for (int c = V_DisplayName; c < V_Columns; ++c)
            grid->SetAllCells(c, r, QString());
    }
}

// A row holds a variable when a cell without a box holds a text, blanks
// included.
bool RowInUse(TExColumnGrid* grid, int r)
{
    for (int c = V_DisplayName; c < V_Columns; ++c) {
        if (grid->Columns()->Items(c)->Editor() != edDataCheckBox && !grid->AllCells(c, r).isEmpty())
            return true;
    }
    return false;
}

std::unique_ptr<TOPC_UA_Variable> RowVariable(TExColumnGrid* grid, int r, bool read)
{
    auto v = std::make_unique<TOPC_UA_Variable>();
    auto cell = [grid, r](int c) { return grid->AllCells(c, r); };
    // a box as every table reads it, kept as "Y" or "N"
    auto box = [&cell](int c) { return Check_Box_Ticked(cell(c)); };
    v->Enable = box(V_Enable);
    v->DispalyName = cell(V_DisplayName);
    v->SetNodeType(cell(V_NodeType));
    v->SetNodeID(cell(V_NodeID));
    v->SetVarType(cell(V_VarType));
    v->nameSpaceIndex = Name_Space_Index(cell(V_NameSpace));
    if (read) {
        v->OnChange = v->OnCMD = v->OnTimer = Check_Box_Text(false);
        v->VarArray = cell(V_VarArray);
        v->Start = cell(V_Start);
        v->Len = cell(V_Len);
    } else {
        v->OnChange = Check_Box_Text(box(V_OnChange));
        v->OnCMD = Check_Box_Text(box(V_OnCMD));
        v->OnTimer = Check_Box_Text(box(V_OnTimer));
    }
    v->Time = cell(V_Time);
    v->Position = cell(V_Position);
    v->StartBit = cell(V_StartBit);
    v->Swap = box(V_Swap);
    v->Swap_Word = box(V_Swap_Word);
    v->Swap_All = box(V_Swap_All);
    v->Mnemonic = cell(V_Mnemonic);
    return v;
}

} // namespace

void TFOPC_UA_Client_Access::Erase_OPC_UA_Var_R_List()
{
    EraseGrid(ACG_OPC_UA_Var_R);
    rowsFrom(ACG_OPC_UA_Var_R).fill(platform::XmlElement(), ACG_OPC_UA_Var_R->RowCount());
}

void TFOPC_UA_Client_Access::Erase_OPC_UA_Var_W_List()
{
    EraseGrid(ACG_OPC_UA_Var_W);
    rowsFrom(ACG_OPC_UA_Var_W).fill(platform::XmlElement(), ACG_OPC_UA_Var_W->RowCount());
}

QList<platform::XmlElement>& TFOPC_UA_Client_Access::rowsFrom(TExColumnGrid* grid)
{
    return grid == ACG_OPC_UA_Var_R ? readRowsFrom_ : writeRowsFrom_;
}

// The rows from `row` down moved one up (a row deleted) or one down (a row
// inserted), the last row emptied or dropped.
void TFOPC_UA_Client_Access::rowsShifted(TExColumnGrid* grid, int row, bool inserted)
{
    QList<platform::XmlElement>& from = rowsFrom(grid);
    from.resize(grid->RowCount());
    if (row < 1 || row >= from.size())
        return;
    if (inserted) {
        from.insert(row, platform::XmlElement());
        from.removeLast();
    } else {
        from.removeAt(row);
        from.append(platform::XmlElement());
    }
}

void TFOPC_UA_Client_Access::fillGrid(TExColumnGrid* grid, const OPC_UA_Variables& list, bool read)
{
    for (int k = 0; k < int(list.size()) && k < Var_Rows; ++k) {
        const TOPC_UA_Variable& v = *list[k];
        QString cells[V_Columns] = {QString::number(k + 1), Check_Box_Text(v.Enable), v.DispalyName, v.NodeType(), v.NodeID(),
                                    v.VarType(), QString::number(v.nameSpaceIndex), v.VarArray, v.Start, v.Len,
                                    v.Time, v.Position, v.StartBit, Check_Box_Text(v.Swap), Check_Box_Text(v.Swap_Word),
                                    Check_Box_Text(v.Swap_All), v.Mnemonic};
        if (!read) {
            cells[V_OnChange] = v.OnChange;
            cells[V_OnCMD] = v.OnCMD;
            cells[V_OnTimer] = v.OnTimer;
        }
        for (int c = 0; c < V_Columns; ++c)
            grid->SetAllCells(c, k + 1, cells[c]);
        rowsFrom(grid)[k + 1] = v.Read_From.Element;
    }
}

void TFOPC_UA_Client_Access::Show_OPC_UA_Var_List()
{
    Erase_OPC_UA_Var_R_List();
    Erase_OPC_UA_Var_W_List();
    const int selected = Selected_Server();
    shownServer_ = selected;
    // A grid that keeps the focus now edits the server it shows.
    if (editedGrid_)
        Ind_Server = selected;
    if (selected < 0)
        return;
    const TOPC_UA_Server& server = *OPC_UA_Server_List[selected];
    fillGrid(ACG_OPC_UA_Var_R, server.Var_List_R, true);
    fillGrid(ACG_OPC_UA_Var_W, server.Var_List_W, false);
    if (int(server.Var_List_R.size()) > Var_Rows || int(server.Var_List_W.size()) > Var_Rows)
        MessageDlg(Lang_Texts[Text_Beyond_Rows], mtWarning, mbOK, 0);
}

// The grid's rows in use replace the server's list, in grid order; variables
// beyond the grid's rows, which it never showed, are kept. A Display Name is
// not the key of a row: a name cleared to retype it, or a browsed variable
// without one, leaves the row and every row below it in the list. Rows as
// reset (only their boxes set) are no variables: an inserted row not yet
// filled, the rows below the last one. Each variable keeps the element of the
// row it stands in, however rows were deleted, inserted or emptied above it.
void TFOPC_UA_Client_Access::storeGrid(TExColumnGrid* grid, int server)
{
    if (server < 0 || server >= int(OPC_UA_Server_List.size()))
        return;
    const bool read = grid == ACG_OPC_UA_Var_R;
    OPC_UA_Variables& list = read ? OPC_UA_Server_List[server]->Var_List_R : OPC_UA_Server_List[server]->Var_List_W;
    OPC_UA_Variables beyond;
    for (size_t k = Var_Rows; k < list.size(); ++k)
        beyond.push_back(std::move(list[k]));
    const QList<platform::XmlElement>& from = rowsFrom(grid);
    list.clear();
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (!RowInUse(grid, r))
            continue;
        list.push_back(RowVariable(grid, r, read));
        list.back()->Read_From.Element = from.value(r);
    }
    for (auto& v : beyond)
        list.push_back(std::move(v));
}

void TFOPC_UA_Client_Access::Save_Variable_in_Read()
{
    storeGrid(ACG_OPC_UA_Var_R, Ind_Server);
}

void TFOPC_UA_Client_Access::Save_Variable_in_Write()
{
    storeGrid(ACG_OPC_UA_Var_W, Ind_Server);
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_Var_Enter(TObject* Sender)
{
    editedGrid_ = static_cast<TExColumnGrid*>(Sender);
    // The server the grid shows: the server grid's row may have moved by
    // keys since, without showing another server.
    Ind_Server = shownServer_;
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_Var_Exit(TObject* Sender)
{
    auto* grid = static_cast<TExColumnGrid*>(Sender);
    grid->StorePendingEdit();
    if (Ind_Server >= 0)
        storeGrid(grid, Ind_Server);
    Ind_Server = -1;
    editedGrid_ = nullptr;
}

void TFOPC_UA_Client_Access::Store_Edited_Grid()
{
    if (!editedGrid_)
        return;
    editedGrid_->StorePendingEdit();
    storeGrid(editedGrid_, Ind_Server);
}

TExColumnGrid* TFOPC_UA_Client_Access::activeGrid() const
{
    return PC_OPC_UA_Vars->ActivePageIndex() == 1 ? ACG_OPC_UA_Var_W : ACG_OPC_UA_Var_R;
}

void TFOPC_UA_Client_Access::storeIntoShown(TExColumnGrid* grid)
{
    storeGrid(grid, shownServer_);
}

void TFOPC_UA_Client_Access::Btn_DelRowClick(TObject*)
{
    Store_Edited_Grid();
    TExColumnGrid* grid = activeGrid();
    const int row = grid->Row();
    if (MessageDlg(Lang_Texts[5493] + QString::number(row), mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return;
    Grid_Delete_Row(row, grid);
    rowsShifted(grid, row, false);
    storeIntoShown(grid);
}

void TFOPC_UA_Client_Access::Btn_InsRowClick(TObject*)
{
    Store_Edited_Grid();
    TExColumnGrid* grid = activeGrid();
    const int row = grid->Row();
    if (!Grid_Insert_Row(row, grid, true))
        return;
    rowsShifted(grid, row, true);
    storeIntoShown(grid);
}

void TFOPC_UA_Client_Access::Btn_CopyRowClick(TObject*)
{
    Store_Edited_Grid();
    TExColumnGrid* grid = activeGrid();
    Grid_Copy_Row(grid, grid->Row());
    Do_Copy_Read = grid == ACG_OPC_UA_Var_R;
    Do_Copy_Write = grid == ACG_OPC_UA_Var_W;
}

void TFOPC_UA_Client_Access::Btn_PasteRowClick(TObject*)
{
    Store_Edited_Grid();
    TExColumnGrid* grid = activeGrid();
    Grid_Paste_Row(grid, grid->Row(), grid == ACG_OPC_UA_Var_R ? Do_Copy_Read : Do_Copy_Write);
    storeIntoShown(grid);
}

void TFOPC_UA_Client_Access::Btn_AutoPositionClick(TObject*)
{
    Store_Edited_Grid();
    const int selected = Selected_Server();
    if (selected < 0 || MessageDlg(Lang_Texts[5494], mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return;
    int read = 0;
    int write = 0;
    Start_Position(OPC_UA_Server_List, selected, read, write);
    Number_Positions(*OPC_UA_Server_List[selected], read, write);
    Show_OPC_UA_Var_List();
}
