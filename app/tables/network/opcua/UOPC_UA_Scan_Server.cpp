/*
 * Browses the variables of an OPC UA server through a library loaded at run time and lists them
 * with a read and a write tick each. Showing the form clears the grid and arms a timer; its
 * handler calls the library, copies the records into List_Var and fills the grid from there. Grid
 * row i and record i - 1 belong together, and the caller relies on this when it collects the
 * ticked rows. Server must be filled before the form is shown, and its texts must live until the
 * form has closed.
 */
#include "app/tables/network/opcua/UOPC_UA_Scan_Server.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/network/opcua/UOPC_UA_Controls.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/runtime/DynamicLibrary.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/Timer.h"

// The constructor does not set this pointer, so whoever creates the window has to; the destructor
// clears it.
TFOPC_UA_Scan_Server* FOPC_UA_Scan_Server = nullptr;

namespace {

// Column 0 is the row number, so the names start at 1 and Col_Count comes to 9, the number of
// widths in ScanColumns and of cells in Show_Variables_List. The caller of the window uses 1 and 2
// as bare numbers for the tick columns.
enum { Col_Read = 1, Col_Write, Col_Name, Col_Type, Col_Id, Col_Data, Col_Space, Col_Access, Col_Count };

QList<TableColumn> ScanColumns()
{
    auto column = [](int width, TEditorType editor = edNormal) {
        TableColumn c;
        c.width = width;
        c.editor = editor;
        return c;
    };
    return {column(40),  column(50, edDataCheckBox), column(50, edDataCheckBox), column(165), column(115),
            column(245), column(115),                column(115),                column(113)};
}

// Level 1 gives Read and 2 gives Write; every other value, 0 and 3 among them, gives Read/Write.
QString AccessText(int level)
{
    if (level == 1)
        return QStringLiteral("Read");
    if (level == 2)
        return QStringLiteral("Write");
    return QStringLiteral("Read/Write");
}

// Entry points, looked up by their names.
template <class Entry>
Entry EntryPoint(const platform::DynamicLibrary& library, const char* name)
{
    // The cast checks nothing, so Entry must match the signature the library was built with. The
    // caller tests the result for null before using it.
    return reinterpret_cast<Entry>(library.Symbol(name));
}

} // namespace

TFOPC_UA_Scan_Server::TFOPC_UA_Scan_Server(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FOPC_UA_Scan_Server"));
    Setup_Table_Window(this, 1035, 337);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    LWaiting = new TLabel(P_Title);
    LWaiting->SetBounds(180, 7, 675, 39);
    LWaiting->SetAlignment(taCenter);
    LWaiting->Font().SetHeight(24);
    LWaiting->Font().SetStyle(fsBold);
    LWaiting->SetVisible(false);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    TLbButton** buttons[] = {&Btn_OK, &Btn_Cancel, &Btn_SelectAllRead, &Btn_ClearAllRead, &Btn_SelectAllWrite,
                             &Btn_ClearAllWrite};
    // A step of 118 for buttons 110 wide leaves gaps of 8: the left edges are 16, 134, 252 and so
    // on.
    for (int i = 0; i < 6; ++i)
        *buttons[i] = Make_OPC_UA_Button(P_Button, 16 + 118 * i);
    Btn_OK->SetModalResult(mrOk);
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_SelectAllRead->OnClick = [this](TObject* s) { Btn_SelectAllReadClick(s); };
    // The read and write buttons share their handlers; tickAll finds the column from the sender.
    Btn_SelectAllWrite->OnClick = [this](TObject* s) { Btn_SelectAllReadClick(s); };
    Btn_ClearAllRead->OnClick = [this](TObject* s) { Btn_ClearAllReadClick(s); };
    Btn_ClearAllWrite->OnClick = [this](TObject* s) { Btn_ClearAllReadClick(s); };
    ACG_OPC_UA_Scan_Var = Make_OPC_UA_Grid(this, QStringLiteral("ACG_OPC_UA_Scan_Var"), ScanColumns(), 2);
    ACG_OPC_UA_Scan_Var->SetAlign(alClient);
    // Leaves only the two tick columns open to the user.
    for (int c = Col_Name; c < Col_Count; ++c)
        ACG_OPC_UA_Scan_Var->Columns()->Items(c)->SetReadOnly(true);
    // Set here because Set_Lang supplies eight texts, for columns 0 to 7, and does not reach this
    // one.
    ACG_OPC_UA_Scan_Var->Columns()->Items(Col_Access)->SetHeader(QStringLiteral("Read/Write"));
    Timer_Scan = new TTimer(this);
    Timer_Scan->SetInterval(100);
    // The timer stays off until FormShow arms it.
    Timer_Scan->SetEnabled(false);
    Timer_Scan->OnTimer = [this](TObject* s) { Timer_ScanTimer(s); };
}

TFOPC_UA_Scan_Server::~TFOPC_UA_Scan_Server()
{
    if (FOPC_UA_Scan_Server == this)
        FOPC_UA_Scan_Server = nullptr;
}

void TFOPC_UA_Scan_Server::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    SetClientHeight(337);
    SetClientWidth(1035);
    Set_Lang();
}

void TFOPC_UA_Scan_Server::Set_Lang()
{
    SetCaption(Lang_Texts[5700]);
    L_SW_Desc->SetCaption(Lang_Texts[5701]);
    // The captions here and the hints below are paired by position, so both lists must keep the
    // same button order.
    const std::pair<TLbButton*, int> buttons[] = {{Btn_OK, 5702},           {Btn_Cancel, 5703},
                                                  {Btn_SelectAllRead, 5704}, {Btn_ClearAllRead, 5705},
                                                  {Btn_SelectAllWrite, 5726}, {Btn_ClearAllWrite, 5727}};
    const int hints[] = {5706, 5707, 5708, 5709, 5728, 5729};
    for (int i = 0; i < 6; ++i) {
        buttons[i].first->SetCaption(Lang_Texts[buttons[i].second]);
        buttons[i].first->SetHint(Lang_Texts[hints[i]]);
    }
    QStringList headers;
    for (int text : {5710, 5711, 5724, 5712, 5713, 5714, 5715, 5716})
        headers << Lang_Texts[text];
    Set_OPC_UA_Headers(ACG_OPC_UA_Scan_Var, headers);
    Hint_ACG.clear();
    for (int text : {5717, 5725, 5718, 5719, 5720, 5721, 5722})
        Hint_ACG << Lang_Texts[text];
    LWaiting->SetCaption(Lang_Texts[5723]);
}

void TFOPC_UA_Scan_Server::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    Erase_Table();
    // A null address and an empty one are treated alike: no browse, and the records still in
    // List_Var are shown.
    if (Server.server_address && *Server.server_address) {
        // Cleared before the browse, so that a failed one does not leave the variables of an
        // earlier server to be taken over.
        List_Var.Clear();
        LWaiting->SetVisible(true);
        Timer_Scan->SetEnabled(true);
        return;
    }
    Show_Variables_List();
}

void TFOPC_UA_Scan_Server::Timer_ScanTimer(TObject*)
{
    // Switched off first, which makes the timer fire once per showing. The message boxes below run
    // their own event loop, in which a running timer could start the browse again.
    Timer_Scan->SetEnabled(false);
    platform::DynamicLibrary library;
    if (!library.Load(platform::DynamicLibrary::BesideExecutable(QString::fromLatin1(OPC_UA_Search_Name)))) {
        MessageDlg(Lang_Texts[5730], mtError, mbOK, 0);
        return;
    }
    const auto begin = EntryPoint<opcua_client_begin_entry>(library, OPC_UA_Client_Begin_Name);
    const auto variable = EntryPoint<opcua_return_variable_entry>(library, OPC_UA_Return_Variable_Name);
    if (!begin || !variable) {
        library.Release();
        MessageDlg(Lang_Texts[5731], mtError, mbOK, 0);
        return;
    }
    // A count of zero or less skips the loop and leaves List_Var empty.
    const int32_t count = begin(Server);
    for (int32_t i = 0; i < count; ++i) {
        // A fresh zeroed record for each call, so that a field the library does not fill cannot
        // carry over from the variable before.
        opcua_structure record{};
        variable(&record, i);
        // The texts are copied now: the library takes them along when it goes.
        List_Var.Append(record);
    }
    LWaiting->SetVisible(false);
    Show_Variables_List();
    // Released only after the last call, since both entry points are invalid once the library is
    // unloaded.
    library.Release();
}

void TFOPC_UA_Scan_Server::Erase_Table()
{
    TExColumnGrid* grid = ACG_OPC_UA_Scan_Var;
    // Blanks the rows before the count shrinks, because row 1 stays and would otherwise keep its
    // old texts.
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < Col_Count; ++c)
            grid->SetAllCells(c, r, QString());
    grid->SetRowCount(2);
}

void TFOPC_UA_Scan_Server::Show_Variables_List()
{
    if (List_Var.IsEmpty()) {
        Erase_Table();
        return;
    }
    TExColumnGrid* grid = ACG_OPC_UA_Scan_Var;
    grid->SetRowCount(List_Var.Count() + 1);
    for (int i = 0; i < List_Var.Count(); ++i) {
        const opcua_structure& r = List_Var[i];
        const int level = r.accessLevel;
        // The level is read as bits, 1 for read and 2 for write, and 0 counts as both. Level 2
        // gives N and Y, level 3 gives Y and Y. These are only the first ticks; the user can
        // change them.
        const bool read = level == 0 || (level & 1);
        const bool write = level == 0 || (level & 2);
        const QString cells[Col_Count] = {QString::number(i + 1),
                                          read ? QStringLiteral("Y") : QStringLiteral("N"),
                                          write ? QStringLiteral("Y") : QStringLiteral("N"),
                                          Browse_Text(r.displayName),
                                          OPC_UA_Node_Type_Text(r.identifierType),
                                          OPC_UA_Node_Id_Text(r),
                                          OPC_UA_Data_Type_Text(r.dataType),
                                          QString::number(r.nameSpaceIndex),
                                          AccessText(level)};
        for (int c = 0; c < Col_Count; ++c)
            grid->SetAllCells(c, i + 1, cells[c]);
    }
}

void TFOPC_UA_Scan_Server::tickAll(TObject* Sender, const char* text)
{
    // An empty list still has one blank row in the grid, which must not get a tick.
    if (List_Var.IsEmpty())
        return;
    // Any sender other than the two read buttons works on the write column.
    const bool read = Sender == Btn_SelectAllRead || Sender == Btn_ClearAllRead;
    for (int r = 1; r < ACG_OPC_UA_Scan_Var->RowCount(); ++r)
        ACG_OPC_UA_Scan_Var->SetAllCells(read ? Col_Read : Col_Write, r, QString::fromLatin1(text));
}

void TFOPC_UA_Scan_Server::Btn_SelectAllReadClick(TObject* Sender)
{
    tickAll(Sender, "Y");
}

void TFOPC_UA_Scan_Server::Btn_ClearAllReadClick(TObject* Sender)
{
    tickAll(Sender, "N");
}
