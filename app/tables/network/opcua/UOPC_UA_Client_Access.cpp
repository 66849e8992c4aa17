/*
 * Edits the list of OPC UA servers and, below it, their variables in a read page and a write page.
 * The constructor builds the panels and buttons; buildGrids adds the three grids as a separate
 * step, so texts may be set before the grids exist. FormShow loads the configuration file into
 * OPC_UA_Server_List and shows it. On OK the edited grid is stored, the list is checked and the
 * file is written, and each of these steps can keep the window open.
 */
#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/common/TableEditorGlyphs.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessChecks.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessPrivate.h"
#include "app/tables/network/opcua/UOPC_UA_Controls.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/panels/Splitter.h"
#include "platform/ui/window/Dialogs.h"

TFOPC_UA_Client_Access* FOPC_UA_Client_Access = nullptr;

using namespace opcua;

namespace {

constexpr int Text_File_Not_Whole = 5537;
constexpr int Text_Replace_Not_Whole = 5538;

// Text numbers by column position. The numbers in the variable tables do not run in sequence, so a
// new column needs its entry at the matching place in the headers, in the hints and in the column
// definitions.
constexpr int Server_Headers[S_Columns] = {5411, 5412, 5413, 5414, 5415, 5416, 5417, 5418, 5419, 5420, 5421};
constexpr int Read_Headers[V_Columns] = {5445, 5446, 5447, 5448, 5449, 5450, 5451, 5513, 5514,
                                         5515, 5452, 5453, 5529, 5505, 5506, 5525, 5454};
constexpr int Write_Headers[V_Columns] = {5464, 5465, 5466, 5467, 5468, 5469, 5470, 5471, 5472,
                                          5473, 5474, 5475, 5531, 5509, 5510, 5527, 5476};
// One entry fewer than the headers, because column 0 has no hint: entry 0 belongs to column 1.
constexpr int Read_Hints[V_Columns - 1] = {5455, 5456, 5457, 5458, 5459, 5460, 5516, 5517,
                                           5518, 5461, 5462, 5530, 5507, 5508, 5526, 5463};
constexpr int Write_Hints[V_Columns - 1] = {5477, 5478, 5479, 5480, 5481, 5482, 5484, 5483,
                                            5485, 5486, 5487, 5532, 5511, 5512, 5528, 5488};

TableColumn MakeColumn(int width, TEditorType editor = edNormal, const QStringList& items = {})
{
    TableColumn c;
    c.width = width;
    c.editor = editor;
    c.items = items;
    return c;
}

QList<TableColumn> ServerColumns()
{
    return {MakeColumn(40),  MakeColumn(50),  MakeColumn(200), MakeColumn(100), MakeColumn(100), MakeColumn(90),
            MakeColumn(100), MakeColumn(100), MakeColumn(100), MakeColumn(100), MakeColumn(140)};
}

QList<TableColumn> VariableColumns(bool read)
{
    const QStringList types = {"Boolean", "Int8",  "UInt8",  "Int16",  "UInt16",   "Int32", "UInt32",    "Int64",
                               "UInt64",  "Float", "Double", "String", "DateTime", "Guid",  "ByteString"};
    // The place in this list is the column number, so it must agree with the V_ constants, which
    // are used as indexes just below.
    QList<TableColumn> columns = {
        MakeColumn(40),
        MakeColumn(50, edDataCheckBox),
        MakeColumn(100),
        MakeColumn(90, edComboList, {"Numeric", "String", "Guid", "ByteString"}),
        MakeColumn(100),
        MakeColumn(90, edComboList, types),
        MakeColumn(120),
        MakeColumn(75, edComboList, {"Variable", "Array"}),
        MakeColumn(55),
        MakeColumn(55),
        MakeColumn(80),
        MakeColumn(70),
        MakeColumn(70, edComboList, Number_Items(8)),
        MakeColumn(40, edDataCheckBox),
        MakeColumn(80, edDataCheckBox),
        MakeColumn(65, edDataCheckBox),
        MakeColumn(150),
    };
    // Both pages share one column layout, so a column has the same number in either grid; for
    // writing, three check box columns are only given other widths.
    if (!read) {
        columns[V_OnChange] = MakeColumn(68, edDataCheckBox);
        columns[V_OnCMD] = MakeColumn(52, edDataCheckBox);
        columns[V_OnTimer] = MakeColumn(70, edDataCheckBox);
    }
    return columns;
}

// Returns the band and hands the label back through title, so that Set_Lang can give it its text
// later.
TPanel* TitleBand(QWidget* parent, TLabel*& title)
{
    TPanel* band = Make_Band_Panel(parent, 24, alTop);
    title = Make_Auto_Label(band, 16, 5);
    title->Font().SetStyle(fsBold);
    return band;
}

// The array length is deduced from the argument, so header and hint tables of different lengths
// can both be passed.
template <size_t N>
QStringList LangTextList(const int (&indexes)[N])
{
    QStringList texts;
    for (int index : indexes)
        texts << Lang_Texts[index];
    return texts;
}

} // namespace

TFOPC_UA_Client_Access::TFOPC_UA_Client_Access(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FOPC_UA_Client_Access"));
    buildWindow();
}

TFOPC_UA_Client_Access::~TFOPC_UA_Client_Access()
{
    if (FOPC_UA_Client_Access == this)
        FOPC_UA_Client_Access = nullptr;
}

// Creates everything but the grids. The variable panel comes last and fills what the title, server
// list, splitter and button bar leave free.
void TFOPC_UA_Client_Access::buildWindow()
{
    Setup_Table_Window(this, 1150, 660);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    buildServerPanel();
    Splitter1 = new TSplitter(this);
    // The top is the sum of the heights above it, which places the splitter directly under the
    // server panel among the top-aligned parts.
    Splitter1->SetBounds(0, P_Title->Height() + P_OPC_UA_Server_List->Height(), 100, 3);
    Splitter1->SetAlign(alTop);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    // The order counts: it gives the positions, 16, 134, 252 and so on up to 724, and the glyph
    // numbers. Set_Lang lists the first six in the same order for their texts.
    TLbButton** buttons[] = {&Btn_OK,      &Btn_Cancel,   &Btn_DelRow,      &Btn_InsRow,
                             &Btn_CopyRow, &Btn_PasteRow, &Btn_AutoPosition};
    for (int i = 0; i < 7; ++i)
        *buttons[i] = Make_OPC_UA_Button(P_Button, 16 + 118 * i);
    // Stops before the seventh button, which gets a fixed caption instead of a glyph.
    for (int i = 0; i < 6; ++i)
        (*buttons[i])->SetGlyph(Table_Button_Glyph(i));
    Btn_AutoPosition->SetCaption(QStringLiteral("Auto Pos"));
    // Cancel closes at once and writes nothing. OK has no modal result, because Btn_OKClick has to
    // check and save first.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRowClick(s); };
    Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
    Btn_CopyRow->OnClick = [this](TObject* s) { Btn_CopyRowClick(s); };
    Btn_PasteRow->OnClick = [this](TObject* s) { Btn_PasteRowClick(s); };
    Btn_AutoPosition->OnClick = [this](TObject* s) { Btn_AutoPositionClick(s); };
    buildVariablePanel();
}

void TFOPC_UA_Client_Access::buildServerPanel()
{
    P_OPC_UA_Server_List = Make_Band_Panel(this, 220, alTop);
    TitleBand(P_OPC_UA_Server_List, L_Server_List_Title);
    TPanel* bar = Make_Band_Panel(P_OPC_UA_Server_List, 40, alBottom);
    TLbButton** buttons[] = {&Btn_Add_Server, &Btn_Modify_Server, &Btn_Delete_Server, &Btn_Scan_Server};
    for (int i = 0; i < 4; ++i)
        *buttons[i] = Make_OPC_UA_Button(bar, 16 + 118 * i);
    Btn_Add_Server->OnClick = [this](TObject*) { Add_Server(); };
    Btn_Modify_Server->OnClick = [this](TObject*) { Modify_Server(); };
    Btn_Delete_Server->OnClick = [this](TObject*) { Delete_Server(); };
    Btn_Scan_Server->OnClick = [this](TObject*) { Scan_Server(); };
}

// The headers come last, since setGridTexts uses all three grids.
void TFOPC_UA_Client_Access::buildGrids()
{
    buildServerGrid();
    buildVariablePages();
    setGridTexts();
}

void TFOPC_UA_Client_Access::buildServerGrid()
{
    ACG_OPC_UA_Server = Make_OPC_UA_Grid(P_OPC_UA_Server_List, QStringLiteral("ACG_OPC_UA_Server"), ServerColumns(), 2);
    ACG_OPC_UA_Server->SetAlign(alClient);
    // Whole rows are selected and no cell can be edited; servers are changed through the buttons
    // and clicks of this window, not by typing into the grid.
    ACG_OPC_UA_Server->SetOptions((ACG_OPC_UA_Server->Options() | goRowSelect) & ~TGridOptions(goEditing));
    for (int c = 0; c < S_Columns; ++c)
        ACG_OPC_UA_Server->Columns()->Items(c)->SetReadOnly(true);
    // A double click below the rows adds a server; the grid would take it
    // for one on a header border and size a column instead.
    ACG_OPC_UA_Server->MouseActions()->SetAutoSizeColOnDblClick(false);
    ACG_OPC_UA_Server->SetShowHint(true);
    ACG_OPC_UA_Server->SetHintShowCells(true);
    ACG_OPC_UA_Server->OnGridHint = [this](TObject* s, int r, int c, QString& h) { gridHint(s, r, c, h); };
    ACG_OPC_UA_Server->OnClickCell = [this](TObject* s, int r, int c) { ACG_OPC_UA_ServerClickCell(s, r, c); };
    ACG_OPC_UA_Server->OnDblClickCell = [this](TObject* s, int r, int c) { ACG_OPC_UA_ServerDblClickCell(s, r, c); };
}

void TFOPC_UA_Client_Access::buildVariablePanel()
{
    P_OPC_UA_Var_List = new TPanel(this);
    P_OPC_UA_Var_List->SetBevelOuter(bvNone);
    P_OPC_UA_Var_List->SetAlign(alClient);
    TitleBand(P_OPC_UA_Var_List, L_Variables_List_Title);
}

// Builds both pages in one loop, index 0 for reading and 1 for writing, so that they differ only
// in caption, grid name and columns.
void TFOPC_UA_Client_Access::buildVariablePages()
{
    PC_OPC_UA_Vars = new TExPageControl(P_OPC_UA_Var_List);
    PC_OPC_UA_Vars->SetAlign(alClient);
    TExTabSheet* sheets[2];
    TExColumnGrid* grids[2];
    const char* captions[] = {"Variables in Read", "Variables in Write"};
    const char* names[] = {"ACG_OPC_UA_Var_R", "ACG_OPC_UA_Var_W"};
    for (int i = 0; i < 2; ++i) {
        TExTabSheet* sheet = new TExTabSheet(PC_OPC_UA_Vars);
        sheet->SetExPageControl(PC_OPC_UA_Vars);
        sheet->SetTabVisible(true);
        sheet->SetCaption(QString::fromLatin1(captions[i]));
        sheets[i] = sheet;
        // One row more than Var_Rows, for the header.
        TExColumnGrid* grid = Make_OPC_UA_Grid(sheet, QString::fromLatin1(names[i]), VariableColumns(i == 0),
                                               Var_Rows + 1);
        grid->SetAlign(alClient);
        grid->SetShowHint(true);
        grid->SetHintShowCells(true);
        grid->OnGridHint = [this](TObject* s, int r, int c, QString& h) { gridHint(s, r, c, h); };
        // A click on the first column selects the whole row; the header row is left out. The grid
        // comes from the sender, so the handler serves both pages without capturing anything.
        grid->OnClickCell = [](TObject* s, int r, int c) {
            if (c == 0 && r > 0)
                static_cast<TExColumnGrid*>(s)->SelectRows(r, 1);
        };
        grid->OnDblClickCell = [](TObject* s, int r, int c) {
            Grid_DblClick_AutoSize(static_cast<TExColumnGrid*>(s), r, c);
        };
        grid->OnKeyPress = [](TObject* s, QChar& k) { Grid_Enter_Next_Cell(static_cast<TExColumnGrid*>(s), k); };
        grid->OnEnter = [this](TObject* s) { ACG_OPC_UA_Var_Enter(s); };
        grid->OnExit = [this](TObject* s) { ACG_OPC_UA_Var_Exit(s); };
        grids[i] = grid;
    }
    // The members are set only here, after the loop; code that uses the pages or grids by name
    // must run after this.
    TS_OPC_UA_Var_Read = sheets[0];
    TS_OPC_UA_Var_Write = sheets[1];
    ACG_OPC_UA_Var_R = grids[0];
    ACG_OPC_UA_Var_W = grids[1];
    PC_OPC_UA_Vars->SetActivePage(TS_OPC_UA_Var_Read);
}

void TFOPC_UA_Client_Access::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(1150);
    SetClientHeight(660);
    Set_Lang();
}

void TFOPC_UA_Client_Access::Set_Lang()
{
    SetCaption(Lang_Texts[5400]);
    L_SW_Desc->SetCaption(Lang_Texts[5401]);
    L_Server_List_Title->SetCaption(Lang_Texts[5402]);
    TLbButton* serverButtons[] = {Btn_Add_Server, Btn_Modify_Server, Btn_Delete_Server, Btn_Scan_Server};
    for (int i = 0; i < 4; ++i) {
        // Captions and hints lie in neighbouring blocks: 5403 to 5406 are the captions and 5407 to
        // 5410 the hints, so the third button takes 5405 and 5409.
        serverButtons[i]->SetCaption(Lang_Texts[5403 + i]);
        serverButtons[i]->SetHint(Lang_Texts[5407 + i]);
    }
    L_Variables_List_Title->SetCaption(Lang_Texts[5432]);
    TLbButton* frameButtons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        frameButtons[i]->SetCaption(Lang_Texts[5433 + i]);
        frameButtons[i]->SetHint(Lang_Texts[5439 + i]);
    }
    // Emptied first, because the texts are appended and a second call would otherwise double the
    // list. The ten texts belong to columns 1 to 10.
    Hint_Server_List.clear();
    for (int text = 5422; text <= 5431; ++text)
        Hint_Server_List << Lang_Texts[text];
    Hint_Var_R_List = LangTextList(Read_Hints);
    Hint_Var_W_List = LangTextList(Write_Hints);
    // Before the grids are built their pointers cannot be used. Nothing is lost by skipping, as
    // buildGrids sets the headers itself.
    if (Grids_Build.Built())
        setGridTexts();
}

void TFOPC_UA_Client_Access::setGridTexts()
{
    Set_OPC_UA_Headers(ACG_OPC_UA_Server, LangTextList(Server_Headers));
    Set_OPC_UA_Headers(ACG_OPC_UA_Var_R, LangTextList(Read_Headers));
    Set_OPC_UA_Headers(ACG_OPC_UA_Var_W, LangTextList(Write_Headers));
}

void TFOPC_UA_Client_Access::gridHint(TObject* Sender, int ARow, int ACol, QString& hint) const
{
    // A sender that is neither the server grid nor the read grid gets the hints of the write grid.
    const QStringList& hints = Sender == ACG_OPC_UA_Server ? Hint_Server_List
                               : Sender == ACG_OPC_UA_Var_R ? Hint_Var_R_List
                                                            : Hint_Var_W_List;
    // Only header cells from column 1 on have a hint: column 3 takes entry 2. Elsewhere the hint
    // is empty, and value() also gives an empty text for a column beyond the list.
    hint = ARow == 0 && ACol > 0 ? hints.value(ACol - 1) : QString();
}

// Starts each showing afresh from the file, so changes dropped with Cancel do not come back. The
// grids must have been built by then, as the server grid is used at once.
void TFOPC_UA_Client_Access::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    // No grid counts as being edited and no server as chosen until the lists are shown again.
    editedGrid_ = nullptr;
    Ind_Server = -1;
    Delete_Server_Var_OPC_UA();
    ACG_OPC_UA_Server->SetRow(1);
    QString fault;
    file_.Read(File_OPC_UA_Client);
    // A failed read does not stop the window from opening. It is remembered in file_, which
    // Btn_OKClick later passes on when it asks for agreement to write.
    file_.SetUnreadable(!Read_OPC_UA_Client_File(File_OPC_UA_Client, OPC_UA_Server_List, fault, &document_));
    Show_OPC_UA_Server_List();
    Show_OPC_UA_Var_List();
    Do_Copy_Read = false;
    Do_Copy_Write = false;
    // Reported after both lists are shown, with the reason from the reader added to the general
    // text.
    if (file_.Unreadable())
        MessageDlg(Lang_Texts[Text_File_Not_Whole] + fault, mtError, mbOK,
                   0);
}

// An empty fault text means that the list passes; otherwise the text itself is the message, and
// the caller must stop.
bool TFOPC_UA_Client_Access::Controllo_Dati()
{
    const QString fault = OPC_UA_Client_Fault(OPC_UA_Server_List);
    if (fault.isEmpty())
        return true;
    MessageDlg(fault, mtError, mbOK, 0);
    return false;
}

void TFOPC_UA_Client_Access::Btn_OKClick(TObject*)
{
    // Has to come first: the check and the write work on OPC_UA_Server_List, not on the grids, so
    // cell changes not yet stored would be missed by both.
    Store_Edited_Grid();
    if (!Controllo_Dati())
        return;
    // Tells whether the file at a path can be read as a configuration. It reads into a list of its
    // own, so the servers being edited are not touched, and the fault text is dropped.
    const auto reads = [](const QString& path) {
        OPC_UA_Servers servers;
        QString fault;
        return Read_OPC_UA_Client_File(path, servers, fault);
    };
    // Without agreement nothing is written and the window stays open with the edits.
    if (!Write_Back_Agreed(file_, reads, Lang_Texts[Text_Replace_Not_Whole]))
        return;
    QString error;
    // When writing fails the modal result is not set, so the user sees the reason, keeps the
    // entries and can try again.
    if (!Write_OPC_UA_Client_File(file_, document_, OPC_UA_Server_List, error)) {
        MessageDlg(error, mtError, mbOK, 0);
        return;
    }
    SetModalResult(mrOk);
}
