// The server list of the OPC UA client window: showing it, adding, changing
// and deleting servers through the server dialog, and browsing a server's
// variables into its lists.

#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableCheckBox.h"
#include "app/tables/network/opcua/UOPC_UA_Add_Server.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessPrivate.h"
#include "app/tables/network/opcua/UOPC_UA_Scan_Server.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/RichEdit.h"
#include "platform/ui/window/Dialogs.h"

using namespace opcua;

// Data row 1 stands for list index 0, since row 0 holds the headers. The grid keeps one blank data
// row even without servers, so the row is checked against the list: with an empty list row 1 gives
// index 0, the test 0 < 0 fails and the result is -1. The callers test for a negative result
// before they index the list.
int TFOPC_UA_Client_Access::Selected_Server() const
{
    const int index = ACG_OPC_UA_Server->Row() - 1;
    return index >= 0 && index < int(OPC_UA_Server_List.size()) ? index : -1;
}

// Each pop destroys a server together with its read and write variables, so no pointer or
// reference into the list may be used afterwards. The grids are left as they are.
void TFOPC_UA_Client_Access::Delete_Server_Var_OPC_UA()
{
    while (!OPC_UA_Server_List.empty())
        OPC_UA_Server_List.pop_back();
}

void TFOPC_UA_Client_Access::Show_OPC_UA_Server_List()
{
    TExColumnGrid* grid = ACG_OPC_UA_Server;
    // The cells are blanked while the grid still has its old row count, so that the blank row kept
    // for an empty list does not go on showing a server that is gone.
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < S_Columns; ++c)
            grid->SetAllCells(c, r, QString());
    // One header row plus one row for each server, but at least one data row: three servers give 4
    // rows, none gives 2.
    grid->SetRowCount(qMax(2, int(OPC_UA_Server_List.size()) + 1));
    for (int i = 0; i < int(OPC_UA_Server_List.size()); ++i) {
        const TOPC_UA_Server& s = *OPC_UA_Server_List[i];
        // The texts stand in the order of ServerColumn, S_Number to S_Mnemonic. A column inserted
        // in the enum needs its text at the same place here, or the later ones shift.
        const QString cells[S_Columns] = {QString::number(i + 1), Check_Box_Text(s.Enable),
                                          s.ServerAddress, s.Authorization, s.UserName, s.Password, s.Certificate,
                                          s.PrivateKey, s.SecurityType, s.SecurityPolicy, s.Mnemonic};
        for (int c = 0; c < S_Columns; ++c)
            grid->SetAllCells(c, i + 1, cells[c]);
    }
}

void TFOPC_UA_Client_Access::ACG_OPC_UA_ServerClickCell(TObject*, int ARow, int)
{
    if (ARow <= 0)
        return;
    // Storing comes before showing, because the variable grids are filled again from the lists and
    // edits still in them would be lost.
    Store_Edited_Grid();
    Show_OPC_UA_Var_List();
}

// Row -1 adds a server. Every other row, the header included, goes to Modify_Server, which works
// on the selected row rather than on ARow and returns when no server stands there.
void TFOPC_UA_Client_Access::ACG_OPC_UA_ServerDblClickCell(TObject*, int ARow, int)
{
    if (ARow == -1)
        Add_Server();
    else
        Modify_Server();
}

// Takes the dialog's fields over into the server after OK. The combo boxes give an index that is
// turned into the text the server keeps, so their items must stand in the order of the codes.
// Var_List_R and Var_List_W are not touched, which is why changing a server keeps its variables.
void TFOPC_UA_Client_Access::dialogToServer(TOPC_UA_Server& server) const
{
    const TFOPC_UA_Add_Server& d = *FOPC_UA_Add_Server;
    server.Enable = d.CB_OPC_UA_Server_Enable->Checked();
    server.ServerAddress = d.E_Server_Add->Text();
    server.Authorization = OPC_UA_Auth_Text(d.CB_Auth->ItemIndex());
    server.UserName = d.E_User->Text();
    server.Password = d.E_Pass->Text();
    server.Certificate = d.RE_Certificate->Text();
    server.PrivateKey = d.RE_Priv_Key->Text();
    server.SecurityType = OPC_UA_Security_Mode_Text(d.CB_Sec_Type->ItemIndex());
    server.SecurityPolicy = OPC_UA_Security_Policy_Text(d.CB_Sec_Policy->ItemIndex());
    server.Mnemonic = d.E_Mnemonic->Text();
}

// The reverse of dialogToServer, and it has to cover the same fields. The dialog is one shared
// object, so a field left out here would keep what an earlier showing held and be written into
// this server at OK.
void TFOPC_UA_Client_Access::serverToDialog(const TOPC_UA_Server& server)
{
    TFOPC_UA_Add_Server& d = *FOPC_UA_Add_Server;
    d.CB_OPC_UA_Server_Enable->SetChecked(server.Enable);
    d.E_Server_Add->SetText(server.ServerAddress);
    d.CB_Auth->SetItemIndex(OPC_UA_Auth_Code(server.Authorization));
    d.E_User->SetText(server.UserName);
    d.E_Pass->SetText(server.Password);
    d.RE_Certificate->SetText(server.Certificate);
    d.RE_Priv_Key->SetText(server.PrivateKey);
    d.CB_Sec_Type->SetItemIndex(OPC_UA_Security_Mode_Code(server.SecurityType));
    d.CB_Sec_Policy->SetItemIndex(OPC_UA_Security_Policy_Code(server.SecurityPolicy));
    d.E_Mnemonic->SetText(server.Mnemonic);
}

void TFOPC_UA_Client_Access::Add_Server()
{
    Store_Edited_Grid();
    FOPC_UA_Add_Server->FormType = 1;
    if (FOPC_UA_Add_Server->ShowModal() == mrOk) {
        // The server is created only after OK, so a cancelled dialog leaves the list unchanged.
        auto server = std::make_unique<TOPC_UA_Server>();
        dialogToServer(*server);
        OPC_UA_Server_List.push_back(std::move(server));
    }
    Show_OPC_UA_Server_List();
}

void TFOPC_UA_Client_Access::Modify_Server()
{
    Store_Edited_Grid();
    const int selected = Selected_Server();
    if (selected < 0)
        return;
    FOPC_UA_Add_Server->FormType = 2;
    // The dialog works on copies of the texts; the server itself changes only when OK is answered.
    serverToDialog(*OPC_UA_Server_List[selected]);
    if (FOPC_UA_Add_Server->ShowModal() == mrOk)
        dialogToServer(*OPC_UA_Server_List[selected]);
    Show_OPC_UA_Server_List();
}

void TFOPC_UA_Client_Access::Delete_Server()
{
    Store_Edited_Grid();
    const int selected = Selected_Server();
    // The selection is tested first, so that the question is not asked when there is no server to
    // delete. Any answer but Yes keeps the server.
    if (selected < 0 || MessageDlg(Lang_Texts[5489], mtConfirmation, mbYesNoCancel, 0, mbNo) != mrYes)
        return;
    // Frees the server with both its variable lists and moves the later ones up: after index 1 of
    // three is erased, the former index 2 is index 1.
    OPC_UA_Server_List.erase(OPC_UA_Server_List.begin() + selected);
    Show_OPC_UA_Server_List();
    // The grids showed the deleted server: a later focus-out must not store
    // them into the server that now stands in its row.
    Show_OPC_UA_Var_List();
}

// Hands the selected server to the browse window, waits for it to close and then offers the ticked
// variables first to the read list, then to the write list.
void TFOPC_UA_Client_Access::Scan_Server()
{
    Store_Edited_Grid();
    const int selected = Selected_Server();
    if (selected < 0) {
        MessageDlg(Lang_Texts[5490], mtError, mbOK, 0);
        return;
    }
    TOPC_UA_Server& server = *OPC_UA_Server_List[selected];
    // The texts live until the browse window has closed.
    const QByteArray address = server.ServerAddress.toUtf8();
    const QByteArray user = server.UserName.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    const QByteArray certificate = server.Certificate.toUtf8();
    const QByteArray key = server.PrivateKey.toUtf8();
    TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
    // The structure holds bare pointers into the byte arrays above, and codes instead of the
    // server's texts.
    scan.Server = {address.constData(),
                   OPC_UA_Auth_Code(server.Authorization),
                   user.constData(),
                   password.constData(),
                   certificate.constData(),
                   key.constData(),
                   OPC_UA_Security_Mode_Code(server.SecurityType),
                   OPC_UA_Security_Policy_Code(server.SecurityPolicy)};
    const TModalResult result = scan.ShowModal();
    // Emptied before the byte arrays go out of scope, on OK and on Cancel alike, so that the
    // shared window is not left with pointers to freed texts.
    scan.Server = {};
    if (result != mrOk)
        return;
    // Without a browse result nothing is asked, since No would then clear a list with nothing to
    // put in its place.
    if (!scan.List_Var.IsEmpty()) {
        const std::pair<OPC_UA_Variables*, int> lists[] = {{&server.Var_List_R, 5491}, {&server.Var_List_W, 5492}};
        for (const auto& [list, question] : lists) {
            // An empty list is filled without a question. Otherwise Yes appends to the list, No
            // clears it first, and any other answer leaves this list alone but still goes on to
            // the next one.
            const TModalResult answer =
                list->empty() ? mrYes : MessageDlg(Lang_Texts[question], mtConfirmation, mbYesNoCancel, 0);
            if (answer == mrNo)
                list->clear();
            if (answer == mrYes || answer == mrNo) {
                // Both methods look the server up through Selected_Server again, so the selected
                // row must not change inside this loop.
                if (list == &server.Var_List_R)
                    Add_Variables_In_Read();
                else
                    Add_Variables_In_Write();
            }
        }
    }
    Show_OPC_UA_Var_List();
}

// The 1 is the browse grid's read tick column, and takeBrowsed also takes it as the sign of a read
// variable.
void TFOPC_UA_Client_Access::Add_Variables_In_Read()
{
    const int selected = Selected_Server();
    if (selected >= 0)
        takeBrowsed(OPC_UA_Server_List[selected]->Var_List_R, 1);
}

// The 2 is the browse grid's write tick column. Both numbers must follow the column order of the
// browse window.
void TFOPC_UA_Client_Access::Add_Variables_In_Write()
{
    const int selected = Selected_Server();
    if (selected >= 0)
        takeBrowsed(OPC_UA_Server_List[selected]->Var_List_W, 2);
}

// The rows ticked in a column of the browse grid become new variables of
// the list; a read variable starts from what the file reader gives a
// variable without Var/Array, Start and Length.
void TFOPC_UA_Client_Access::takeBrowsed(OPC_UA_Variables& list, int column)
{
    const TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
    TExColumnGrid* grid = scan.ACG_OPC_UA_Scan_Var;
    // Grid row i shows record i - 1. The second limit keeps the blank row of an empty result from
    // reaching past the list.
    for (int i = 1; i < grid->RowCount() && i - 1 < scan.List_Var.Count(); ++i) {
        if (!Check_Box_Ticked(grid->AllCells(column, i)))
            continue;
        const opcua_structure& r = scan.List_Var[i - 1];
        auto v = std::make_unique<TOPC_UA_Variable>();
        v->Enable = true;
        v->nameSpaceIndex = r.nameSpaceIndex;
        v->identifierType = r.identifierType;
        // Every form of the node identifier is copied, whichever one is in use; identifierType
        // tells which of them counts.
        v->numeric = r.numeric;
        v->guide1 = r.guide1;
        v->guide2 = r.guide2;
        v->guide3 = r.guide3;
        std::copy(std::begin(r.guide4), std::end(r.guide4), v->guide4);
        v->dataType = r.dataType;
        v->DispalyName = Browse_Text(r.displayName);
        v->stringname = Browse_Text(r.stringname);
        v->byteString = Browse_Text(r.byteString);
        if (column == 1) {
            v->VarArray = QStringLiteral("Variable");
            v->Start = QStringLiteral("0");
            v->Len = QStringLiteral("0");
        }
        list.push_back(std::move(v));
    }
}
