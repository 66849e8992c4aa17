/*
 * Builds the client window and keeps its three grids in step with the records behind them. The
 * list and tree choose a device and a node; Btn_AddVarClick turns the selected attribute or data
 * set into a grid row, and Btn_RemoveVarClick takes rows out again. Row r of ACG_DataSet belongs
 * to List_DataSet[r - 1], and row r of ACG_DA to daRowsFrom_[r - 1] if it was read from the file,
 * so a change to one side must be made to the other. ACG_DS_Vars only shows the members of one
 * set, the one DataSet_Row_Select names. Open edits are stored before rows are added or removed,
 * because an edit finds its record through that number.
 */
#include "app/tables/network/iec61850/UIEC_61850_Access.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/iec61850/UIEC_61850_AccessPrivate.h"
#include "app/tables/network/iec61850/UIEC_Client_Decode.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/panels/Splitter.h"
#include "platform/ui/controls/TreeView.h"

TFIEC_61850_Access* FIEC_61850_Access = nullptr;

using namespace iec;

namespace {

// The texts lie in one run: 4900 is the caption, 4901 the description, 4902 to 4909 the captions
// of eight buttons and 4910 to 4917 their hints.
constexpr int Text_Caption = 4900;
constexpr int Text_First_Button = 4902;
constexpr int Text_First_Button_Hint = 4910;

const QStringList& Bits()
{
    static const QStringList bits = {"0", "1", "2", "3", "4", "5", "6", "7"};
    return bits;
}

// What MakeGrid needs for one column; the place in the list is the column number.
struct GridColumn {
    const char* header; // form header; empty: from the texts
    int width;
    TEditorType editor;
    bool readOnly;
    // The choices of an edComboList column; when empty, no items are set.
    QStringList combo;
};

// Header text indexes of ACG_DA's columns 0..18 and of their hints.
constexpr int Da_Header_Texts[Da_Columns] = {4918, 4919, 4920, 4921, 4922, 4958, 4959, 4923, 4924, 4925,
                                             4926, 4927, 4928, 4929, 4930, 4931, 4932, 4933, 4934};
// Read with the same column number as Da_Header_Texts, so both must keep the order of the columns.
// Columns 5 and 6 step out of the run: column 5 takes header 4958 and hint 4960, column 7 goes on
// with 4923 and 4940.
constexpr int Da_Hint_Texts[Da_Columns] = {4935, 4936, 4937, 4938, 4939, 4960, 4961, 4940, 4941, 4942,
                                           4943, 4944, 4945, 4946, 4947, 4948, 4949, 4950, 4951};

// Columns 1 to 18 stand in the order of the attributes in the client file, since rows are loaded
// and written by position: a column put in between shifts the ones after it. The headers stay
// empty until Set_Lang fills them.
QList<GridColumn> DaColumns()
{
    const QStringList rw = {"Read", "Write"};
    const QStringList conv = {"None", "ItoF/FtoI"};
    return {{"", 40, edNormal, false, {}},   {"", 60, edNormal, false, {}},    {"", 60, edNormal, true, {}},
            {"", 30, edNormal, true, {}},    {"", 150, edNormal, true, {}},    {"", 65, edNormal, false, {}},
            {"", 60, edNormal, false, {}},   {"", 70, edNormal, false, {}},    {"", 45, edNormal, false, {}},
            {"", 70, edDataCheckBox, false, {}}, {"", 50, edDataCheckBox, false, {}},
            {"", 60, edDataCheckBox, false, {}}, {"", 64, edNormal, false, {}}, {"", 55, edNormal, false, {}},
            {"", 70, edComboList, false, Bits()}, {"", 60, edComboList, false, rw},
            {"", 70, edComboList, false, conv}, {"", 64, edNormal, false, {}}, {"", 150, edNormal, false, {}}};
}

// "Index" must stay column 1, as in ACG_DA, because Row_Device_Index reads both grids through
// Da_Index. Columns 1 to 8 follow the order of the data set attributes in the file.
QList<GridColumn> DataSetColumns()
{
    return {{"N", 40, edNormal, false, {}},          {"Index", 60, edNormal, false, {}},
            {"Reference", 150, edNormal, true, {}},  {"Goose Name", 80, edNormal, true, {}},
            {"En. Goose", 60, edDataCheckBox, false, {}}, {"IP Address", 70, edNormal, false, {}},
            {"Port", 45, edNormal, false, {}},       {"Time (ms)", 70, edNormal, false, {}},
            {"Mnemonic", 100, edNormal, false, {}}};
}

// The order is shared with the cells built in Show_DataSet_DAs and, from "Position" on, with the
// field list in ACG_DS_VarsEditCellDone.
QList<GridColumn> DsVarColumns()
{
    return {{"N", 40, edNormal, false, {}},         {"bType", 60, edNormal, true, {}},
            {"Reference", 150, edNormal, true, {}}, {"Position", 55, edNormal, false, {}},
            {"Start Bit", 70, edComboList, false, Bits()}, {"Convertion", 70, edComboList, false, {"None", "ItoF/FtoI"}},
            {"Mult Fact", 64, edNormal, false, {}}, {"Mnemonic", 150, edNormal, false, {}}};
}

TExColumnGrid* MakeGrid(QWidget* parent, const QString& name, const QList<GridColumn>& columns, TAlign align)
{
    auto* grid = new TExColumnGrid(parent);
    grid->SetName(name);
    grid->SetAlign(align);
    grid->SetColCount(int(columns.size()));
    // A header and one blank row are the empty state that Grid_Is_Empty tests for, so a grid
    // doesn't go below two rows.
    grid->SetRowCount(2);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(22);
    grid->Loaded();
    // Lives until the function returns, so it spans all the column changes below.
    const TGridColumnsUpdate update(*grid->Columns());
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn& column = columns[c];
        TGridColumnItem* item = grid->Columns()->Items(c);
        Setup_Grid_Column(item, {QString(), 0, 0, column.width, column.editor, clWhite, QString()});
        item->SetReadOnly(column.readOnly);
        item->SetHeader(QString::fromLatin1(column.header));
        if (!column.combo.isEmpty()) {
            TStringList items;
            for (const QString& text : column.combo)
                items.Add(text);
            item->SetComboItems(items);
        }
    }
    Setup_Grid_Fonts(grid);
    return grid;
}

// Caption and hint are left blank here; Set_Lang gives them.
TLbButton* MakeButton(QWidget* parent, int left, int top, int width)
{
    auto* button = new TLbButton(parent);
    button->SetBounds(left, top, width, 28);
    button->SetShowHint(true);
    return button;
}

} // namespace

TFIEC_61850_Access::TFIEC_61850_Access(QWidget* parent) : TForm(parent)
{
    buildWindow();
}

// The dialog is created without a parent, so it is deleted by hand, while the controls go with the
// parent they were given. The destructor stands in a source file that includes the decoder's
// header, because destroying List_IEC_Dev needs the full TIEC_Device type.
TFIEC_61850_Access::~TFIEC_61850_Access()
{
    delete OD_IcdFile;
}

void TFIEC_61850_Access::buildWindow()
{
    Setup_Table_Window(this, 1200, 550);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    TLbButton** buttons[] = {&Btn_OK, &Btn_Cancel, &Btn_AddVar, &Btn_RemoveVar, &Btn_MoveUp, &Btn_ModeDown};
    // Buttons 110 wide at steps of 118 leave gaps of 8: the first starts at 16, the second at 134,
    // the sixth at 606.
    for (int i = 0; i < 6; ++i)
        *buttons[i] = MakeButton(P_Button, 16 + 118 * i, 6, 110);
    Btn_MoveUp->SetVisible(false);
    Btn_ModeDown->SetVisible(false);
    // Cancel needs no handler, the result alone ends the dialog. OK gets its result in
    // Btn_OKClick, after the check and the write have succeeded.
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_AddVar->OnClick = [this](TObject* s) { Btn_AddVarClick(s); };
    Btn_RemoveVar->OnClick = [this](TObject* s) { Btn_RemoveVarClick(s); };
    buildDevicePanel();
    buildTables();
    OD_IcdFile = new TOpenDialog();
    OD_IcdFile->SetFilter(QStringLiteral("SCL Files (*.scd, *.ssd, *.sed, *.icd, *.iid, *.cid)|*.scd; *.ssd; *.sed; "
                                         "*.icd; *.iid; *.cid;|Any File (*.*)|*.*"));
}

void TFIEC_61850_Access::buildDevicePanel()
{
    PDevIEC = new TPanel(this);
    PDevIEC->SetBevelOuter(bvNone);
    PDevIEC->SetWidth(330);
    PDevIEC->SetAlign(alLeft);
    auto* split = new TSplitter(this);
    // Starts at the panel's right edge, x = 330, so that it lies between the device panel and the
    // tables.
    split->SetBounds(PDevIEC->Width(), 0, 3, 100);
    split->SetAlign(alLeft);

    PDevIECList = Make_Band_Panel(PDevIEC, 160, alTop);
    Btn_Add_IEC_Device = MakeButton(PDevIECList, 8, 4, 150);
    Btn_Remove_IEC_Device = MakeButton(PDevIECList, 168, 4, 150);
    LB_IEC_Devices = new TListBox(PDevIECList);
    LB_IEC_Devices->SetBounds(8, 38, 310, 116);
    PDevIECTree = new TPanel(PDevIEC);
    PDevIECTree->SetBevelOuter(bvNone);
    PDevIECTree->SetAlign(alClient);
    TV_IEC_Device = new TTreeView(PDevIECTree);
    TV_IEC_Device->SetName(QStringLiteral("TV_IEC_Device"));
    TV_IEC_Device->SetAlign(alClient);

    Btn_Add_IEC_Device->OnClick = [this](TObject* s) { Btn_Add_IEC_DeviceClick(s); };
    Btn_Remove_IEC_Device->OnClick = [this](TObject* s) { Btn_Remove_IEC_DeviceClick(s); };
    LB_IEC_Devices->OnClick = [this](TObject* s) { LB_IEC_DevicesClick(s); };
    TV_IEC_Device->OnClick = [this](TObject* s) { TV_IEC_DeviceClick(s); };
}

void TFIEC_61850_Access::buildTables()
{
    PTable = new TPanel(this);
    PTable->SetBevelOuter(bvNone);
    PTable->SetAlign(alClient);
    PC_DA_DataSet = new TExPageControl(PTable);
    PC_DA_DataSet->SetAlign(alClient);
    // Btn_RemoveVarClick tells the pages apart by index, with 0 as the variables page, so the
    // order here matters.
    TExTabSheet** sheets[] = {&TS_DA, &TS_DataSet};
    const char* captions[] = {"Variables", "DataSet"};
    for (int i = 0; i < 2; ++i) {
        *sheets[i] = new TExTabSheet(PC_DA_DataSet);
        (*sheets[i])->SetExPageControl(PC_DA_DataSet);
        (*sheets[i])->SetTabVisible(true);
        (*sheets[i])->SetCaption(QString::fromLatin1(captions[i]));
    }
    ACG_DA = MakeGrid(TS_DA, QStringLiteral("ACG_DA"), DaColumns(), alClient);
    ACG_DataSet = MakeGrid(TS_DataSet, QStringLiteral("ACG_DataSet"), DataSetColumns(), alTop);
    ACG_DataSet->SetHeight(170);
    auto* split = new TSplitter(TS_DataSet);
    // Placed at the lower edge of ACG_DataSet, y = 170, between the two grids.
    split->SetBounds(0, ACG_DataSet->Height(), 100, 3);
    split->SetAlign(alTop);
    ACG_DS_Vars = MakeGrid(TS_DataSet, QStringLiteral("ACG_DS_Vars"), DsVarColumns(), alClient);

    for (TExColumnGrid* grid : {ACG_DA, ACG_DataSet, ACG_DS_Vars}) {
        grid->OnClickCell = [this](TObject* s, int r, int c) { ClickCell(s, r, c); };
        grid->OnDblClickCell = [](TObject* s, int r, int c) {
            Grid_DblClick_AutoSize(static_cast<TExColumnGrid*>(s), r, c);
        };
        grid->OnKeyPress = [](TObject* s, QChar& k) { Grid_Enter_Next_Cell(static_cast<TExColumnGrid*>(s), k); };
        // Only header cells right of the number column have a hint. Hint.value gives an empty text
        // for a column the list doesn't hold, so no range test is needed.
        grid->OnGridHint = [this](TObject*, int r, int c, QString& h) {
            h = r == 0 && c > 0 ? Hint.value(c) : QString();
        };
    }
    ACG_DS_Vars->OnSelectCell = [this](TObject* s, int c, int r, bool& can) { ACG_DS_VarsSelectCell(s, c, r, can); };
    // The file is written from the member records and not from this grid, so each finished edit
    // has to be copied into its record.
    ACG_DS_Vars->OnEditCellDone = [this](TObject* s, int c, int r) { ACG_DS_VarsEditCellDone(s, c, r); };
}

void TFIEC_61850_Access::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    Set_Lang();
}

void TFIEC_61850_Access::Set_Lang()
{
    SetCaption(Lang_Texts[Text_Caption]);
    L_SW_Desc->SetCaption(Lang_Texts[Text_Caption + 1]);
    // The place in this array picks the text: Btn_Add_IEC_Device at 6 takes caption 4908 and hint
    // 4916.
    TLbButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_AddVar, Btn_RemoveVar, Btn_MoveUp, Btn_ModeDown,
                            Btn_Add_IEC_Device, Btn_Remove_IEC_Device};
    for (int i = 0; i < 8; ++i) {
        buttons[i]->SetCaption(Lang_Texts[Text_First_Button + i]);
        buttons[i]->SetHint(Lang_Texts[Text_First_Button_Hint + i]);
    }
    // The loop appends, so without this a second call would leave the former language's hints at
    // the indexes the grids look up.
    Hint.clear();
    const TGridColumnsUpdate update(*ACG_DA->Columns());
    for (int c = 0; c < Da_Columns; ++c) {
        ACG_DA->Columns()->Items(c)->SetHeader(Lang_Texts[Da_Header_Texts[c]]);
        Hint << Lang_Texts[Da_Hint_Texts[c]];
    }
}

// A click on a row's number selects the whole row. In ACG_DataSet a click also brings up the
// members, for the grid's current row and not for ARow.
void TFIEC_61850_Access::ClickCell(TObject* Sender, int ARow, int ACol)
{
    auto* grid = static_cast<TExColumnGrid*>(Sender);
    if (ACol == 0 && ARow > 0)
        grid->SelectRows(ARow, 1);
    if (grid == ACG_DataSet)
        Show_DataSet_DAs();
}

// Member edits go to the data set whose members are shown, which
// Show_DataSet_DAs keeps in DataSet_Row_Select; moving in ACG_DataSet
// without showing another set must not redirect them.
void TFIEC_61850_Access::ACG_DS_VarsSelectCell(TObject*, int, int, bool&) {}

void TFIEC_61850_Access::ACG_DS_VarsEditCellDone(TObject*, int ACol, int ARow)
{
    // DataSet_Row_Select counts from 1 and 0 means no set is shown; the edit is then dropped, as
    // it is for a row without a member.
    if (DataSet_Row_Select <= 0 || DataSet_Row_Select > int(List_DataSet.size()))
        return;
    TDataSet& set = *List_DataSet[DataSet_Row_Select - 1];
    if (ARow < 1 || ARow > int(set.List_DAs.size()))
        return;
    TDataSet_DA& member = *set.List_DAs[ARow - 1];
    // In column order from Var_Position on: the column after it gives index 1, bitAddress.
    QString* fields[] = {&member.Position, &member.bitAddress, &member.conversion, &member.multFactor,
                         &member.Mnemonic};
    // The columns before Var_Position show the model's own type and reference and are not copied
    // back.
    if (ACol >= Var_Position && ACol <= Var_Mnemonic)
        *fields[ACol - Var_Position] = ACG_DS_Vars->AllCells(ACol, ARow);
}

void TFIEC_61850_Access::Show_DataSet_DAs()
{
    // A member edit open or waiting to be stored belongs to the set shown
    // until now.
    ACG_DS_Vars->StorePendingEdit();
    // Read after the pending edit is stored, because ACG_DS_VarsEditCellDone still needs the old
    // DataSet_Row_Select.
    const int row = ACG_DataSet->Row();
    DataSet_Row_Select = row;
    // The blank row of an empty table has no element in List_DataSet and counts as no set.
    const TDataSet* set = row >= 1 && row <= int(List_DataSet.size()) ? List_DataSet[row - 1].get() : nullptr;
    if (!set || set->List_DAs.empty()) {
        // With 0, text typed into the blank member row goes to no record.
        DataSet_Row_Select = 0;
        Clear_Grid_Rows(ACG_DS_Vars, 2);
        return;
    }
    Clear_Grid_Rows(ACG_DS_Vars, int(set->List_DAs.size()) + 1);
    for (int i = 0; i < int(set->List_DAs.size()); ++i) {
        // Select_DA is set wherever a member is made, in Btn_AddVarClick and pickMembers, so it is
        // used without a null test.
        const TDataSet_DA& m = *set->List_DAs[i];
        const QStringList cells = {QString::number(i + 1), m.Select_DA->fbType, m.Select_DA->fReference, m.Position,
                                   m.bitAddress, m.conversion, m.multFactor, m.Mnemonic};
        for (int c = 0; c < cells.size(); ++c)
            ACG_DS_Vars->SetAllCells(c, i + 1, cells[c]);
    }
}

// Looks through the logical nodes of each logical device and gives the first data set with this
// exact reference, or null. The device keeps ownership, so the pointer ends with the device. An
// index of -1, as a row without a number gives, is answered with null.
TIEC_DataSet* TFIEC_61850_Access::Get_DataSet(int deviceIndex, const QString& reference) const
{
    if (deviceIndex < 0 || deviceIndex >= int(List_IEC_Dev.size()))
        return nullptr;
    for (const auto& ld : List_IEC_Dev[deviceIndex]->List_LDevice)
        for (const auto& ln : ld->List_LN)
            for (const auto& ds : ln->List_DataSet)
                if (ds->fReference == reference)
                    return ds.get();
    return nullptr;
}

// Zero-based, like the position in List_IEC_Dev. The fallback -1 matches no device.
int iec::Row_Device_Index(TExColumnGrid* grid, int row)
{
    return Typed_Int(grid->AllCells(Da_Index, row), -1);
}

// Only "Index" decides: a single row with other cells filled but no index still counts as empty,
// and appendRow will use it.
bool iec::Grid_Is_Empty(TExColumnGrid* grid)
{
    return grid->RowCount() == 2 && Trim(grid->AllCells(Da_Index, 1)).isEmpty();
}

// The row count includes the header, so 2 leaves one blank row. The number column is blanked too;
// callers that fill rows write it again.
void iec::Clear_Grid_Rows(TExColumnGrid* grid, int rowCount)
{
    const int columns = Grid_All_Columns(grid);
    for (int r = 1; r < grid->RowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            grid->SetAllCells(c, r, QString());
    grid->SetRowCount(rowCount);
}

// The row a pick goes into: an only row without "Index" is used as it is.
int TFIEC_61850_Access::appendRow(TExColumnGrid* grid)
{
    if (Grid_Is_Empty(grid))
        return 1;
    // With three rows the count is 4; it becomes 5 and the new row is 4.
    grid->SetRowCount(grid->RowCount() + 1);
    return grid->RowCount() - 1;
}

void TFIEC_61850_Access::storeOpenEdits()
{
    for (TExColumnGrid* grid : {ACG_DA, ACG_DataSet, ACG_DS_Vars})
        grid->StorePendingEdit();
}

void TFIEC_61850_Access::Btn_AddVarClick(TObject*)
{
    storeOpenEdits();
    const QString device = QString::number(LB_IEC_Devices->ItemIndex());
    // An attribute goes before a data set; with neither selected nothing is added.
    if (Selected_IEC_DA) {
        PC_DA_DataSet->SetActivePage(TS_DA);
        // daRowsFrom_ needs no change: an appended row lies past its end and gets a new element
        // when written, while a reused first row keeps the element it was read from.
        const int r = appendRow(ACG_DA);
        // One text for each of the 19 columns. The "N" texts are the three check boxes, columns 9
        // to 11.
        const QStringList cells = {QString::number(r), device, Selected_IEC_DA->fbType, Selected_IEC_DA->fFC,
                                   Selected_IEC_DA->fReference, "", "", "", "", "N", "N", "N", "", "", "", "", "", "", ""};
        for (int c = 0; c < cells.size(); ++c)
            ACG_DA->SetAllCells(c, r, cells[c]);
        // Fills and locks the byte cells of fixed-size types: a FLOAT32 row gets start 0 and count
        // 4.
        Set_Start_Num_Byte();
    } else if (Selected_IEC_DS) {
        PC_DA_DataSet->SetActivePage(TS_DataSet);
        const int r = appendRow(ACG_DataSet);
        const QString& goose = Selected_IEC_DS->fGooseName;
        const QStringList cells = {QString::number(r), device, Selected_IEC_DS->fReference, goose,
                                   goose.isEmpty() ? "N" : "Y", "", "", "", ""};
        for (int c = 0; c < cells.size(); ++c)
            ACG_DataSet->SetAllCells(c, r, cells[c]);
        // The set is built whole from the model, with its members' own texts still empty.
        auto set = std::make_unique<TDataSet>();
        set->Select_DataSet = Selected_IEC_DS;
        for (TIEC_DA* member : Selected_IEC_DS->List_DA) {
            set->List_DAs.push_back(std::make_unique<TDataSet_DA>());
            set->List_DAs.back()->Select_DA = member;
        }
        // An only row without "Index" read from the file takes the pick: its
        // set is the one picked, in the row's own element.
        if (r - 1 < int(List_DataSet.size())) {
            set->Read_From.Element = List_DataSet[size_t(r - 1)]->Read_From.Element;
            List_DataSet[size_t(r - 1)] = std::move(set);
        } else {
            // Keeps the pairing of rows and sets: with two sets the new row is 3 and its set lands
            // at index 2.
            List_DataSet.push_back(std::move(set));
        }
    }
}

// Rows below move up and are numbered again; an only row is emptied.
void TFIEC_61850_Access::removeRow(TExColumnGrid* grid, int row)
{
    const int columns = Grid_All_Columns(grid);
    // The last row can't be taken away, so its cells are blanked and its number stays.
    if (grid->RowCount() <= 2) {
        for (int c = 1; c < columns; ++c)
            grid->SetAllCells(c, 1, QString());
        return;
    }
    // Removing row 2 of 4 copies row 3 into 2 and row 4 into 3, blanks row 4, cuts the count from
    // 5 to 4 and numbers the rest 1 to 3. Only texts move, not cell properties.
    for (int r = row; r < grid->RowCount() - 1; ++r)
        for (int c = 1; c < columns; ++c)
            grid->SetAllCells(c, r, grid->AllCells(c, r + 1));
    for (int c = 0; c < columns; ++c)
        grid->SetAllCells(c, grid->RowCount() - 1, QString());
    grid->SetRowCount(grid->RowCount() - 1);
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetAllCells(0, r, QString::number(r));
}

void TFIEC_61850_Access::Btn_RemoveVarClick(TObject*)
{
    // Before anything is erased: the edit goes into the set it was made in,
    // which may be the one removed or one that moves up.
    storeOpenEdits();
    if (PC_DA_DataSet->ActivePageIndex() == 0) {
        const int row = ACG_DA->Row();
        if (row > 0) {
            // Must come before removeRow, which changes the row count: taken afterwards, a table
            // going from two rows to one would pass this test and lose the element of the row that
            // stays. Rows added since the file was read have no entry to remove.
            if (ACG_DA->RowCount() <= 2)
                daRowsFrom_.clear();
            else if (row - 1 < daRowsFrom_.size())
                daRowsFrom_.removeAt(row - 1);
            removeRow(ACG_DA, row);
        }
        // The read-only marks of the byte cells stay at their row while the texts move up, so they
        // are set again from each row's type.
        Set_Start_Num_Byte();
        return;
    }
    const int row = ACG_DataSet->Row();
    if (row < 1)
        return;
    // The set goes together with its grid row, or every later row would show and store the members
    // of its neighbour.
    if (row - 1 < int(List_DataSet.size()))
        List_DataSet.erase(List_DataSet.begin() + (row - 1));
    if (List_DataSet.empty())
        Clear_Grid_Rows(ACG_DataSet, 2);
    else
        removeRow(ACG_DataSet, row);
    // The member grid showed the removed set or one that moved up.
    Show_DataSet_DAs();
}
