/*
 * Runs the window that assigns data area positions to slave bytes. The constructor builds the
 * panels and buttons, while the grids come later through `Grids_Build`. Each showing reloads the
 * slaves and then their offsets, and selects the first slave. From then on the slave lists hold
 * the data and the byte grids show one slave at a time, with `Slave_Before_Select` naming the
 * slave whose bytes stand in them. OK stores the grids into that slave, checks the lists, asks
 * where a file did not read or has changed, and writes.
 */
#include "app/tables/fieldbus/devicenet/UDefOffset.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/common/TableEditorGlyphs.h"
#include "app/tables/fieldbus/devicenet/UDefOffsetChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/panels/Splitter.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/xml/XmlDocument.h"

TFDefOffset* FDefOffset = nullptr;

namespace {

constexpr int Client_Width = 482;
constexpr int Client_Height = 610;
constexpr int Slave_Panel_Height = 162;
constexpr int Text_Replace_Unreadable = 1109;

void SetupGrid(TExColumnGrid* grid, const QString& name, int columns, int fixedCols)
{
    grid->SetName(name);
    grid->SetAlign(alClient);
    grid->SetColCount(columns);
    // a header row from the start, so that the headers set later are shown
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->SetFixedCols(fixedCols);
    grid->SetDefaultRowHeight(22);
    grid->SetOptions(grid->Options() | goColSizing);
    grid->Loaded();
}

// The grid shows `rows` data rows under its header row, which stays fixed
// whenever a data row is there.
void SetDataRows(TExColumnGrid* grid, int rows)
{
    // The header counts as a row, so 3 data rows need 4 grid rows; with 0 data rows only the
    // header is left.
    grid->SetRowCount(rows + 1);
    if (rows > 0)
        grid->SetFixedRows(1);
}

} // namespace

TFDefOffset::TFDefOffset(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FDefOffset"));
    Setup_Table_Window(this, Client_Width, Client_Height);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetBounds(16, 6, 110, 28);
    Btn_OK->SetShowHint(true);
    Btn_OK->SetGlyph(Table_Button_Glyph(0));
    Btn_OK->OnClick = [this](TObject* s) { bitbtn1Click(s); };
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetBounds(134, 6, 110, 28);
    Btn_Cancel->SetShowHint(true);
    Btn_Cancel->SetGlyph(Table_Button_Glyph(1));
    Btn_Cancel->SetModalResult(mrCancel);
    // The title band must exist by now, since the splitter's position is worked out from its
    // height.
    buildSlavePanel();
    buildBytePanel();
}

TFDefOffset::~TFDefOffset()
{
    // The global pointer is cleared only if it points to this window, so destroying another
    // instance leaves it alone.
    if (FDefOffset == this)
        FDefOffset = nullptr;
}

void TFDefOffset::buildSlavePanel()
{
    Panel1 = Make_Band_Panel(this, Slave_Panel_Height, alTop);
    TPanel* band = Make_Band_Panel(Panel1, 22, alTop);
    Label1 = Make_Auto_Label(band, 16, 4);
    Splitter1 = new TSplitter(this);
    // The splitter starts at the lower edge of the slave panel, the title's height plus 162, which
    // places it below that panel among the parts aligned to the top.
    Splitter1->SetBounds(0, P_Title->Height() + Slave_Panel_Height, Client_Width, 3);
    Splitter1->SetAlign(alTop);
}

void TFDefOffset::buildGrids()
{
    // Runs through `Grids_Build`, not from the constructor; it relies on `Panel1` and the two tab
    // sheets, which the constructor has created by then.
    ACG_DN_Slaves = new TExColumnGrid(Panel1);
    SetupGrid(ACG_DN_Slaves, QStringLiteral("ACG_DN_Slaves"), 4, 0);
    {
        const TGridColumnsUpdate update(*ACG_DN_Slaves->Columns());
        const int widths[] = {100, 100, 100, 160};
        for (int c = 0; c < 4; ++c) {
            Setup_Grid_Column(ACG_DN_Slaves->Columns()->Items(c), {QString(), 0, 0, widths[c], edNormal, clWhite, {}});
            // The slave list is for choosing only: its cells are copies of the network file, and
            // nothing in this window stores them back.
            ACG_DN_Slaves->Columns()->Items(c)->SetReadOnly(true);
        }
        Setup_Grid_Fonts(ACG_DN_Slaves);
    }
    ACG_DN_Slaves->OnClick = [this](TObject* s) { ACG_DN_SlavesClick(s); };
    ACG_ByteIN = buildByteGrid(TabSheet1, QStringLiteral("ACG_ByteIN"));
    ACG_ByteOUT = buildByteGrid(TabSheet2, QStringLiteral("ACG_ByteOUT"));
    // `Set_Lang` leaves the headers out while the grids are not built, so they get their texts
    // here.
    setGridTexts();
}

void TFDefOffset::buildBytePanel()
{
    Panel3 = new TPanel(this);
    Panel3->SetBevelOuter(bvNone);
    Panel3->SetAlign(alClient);
    TPanel* band = Make_Band_Panel(Panel3, 44, alTop);
    Label2 = Make_Auto_Label(band, 16, 6);
    Label3 = Make_Auto_Label(band, 16, 24);
    PageControl1 = new TExPageControl(Panel3);
    PageControl1->SetAlign(alClient);
    TabSheet1 = new TExTabSheet(PageControl1);
    TabSheet1->SetExPageControl(PageControl1);
    TabSheet1->SetTabVisible(true);
    TabSheet2 = new TExTabSheet(PageControl1);
    TabSheet2->SetExPageControl(PageControl1);
    TabSheet2->SetTabVisible(true);
}

TExColumnGrid* TFDefOffset::buildByteGrid(TExTabSheet* sheet, const QString& name)
{
    auto* grid = new TExColumnGrid(sheet);
    // The one fixed column holds the byte number; the offset in column 1 and the description in
    // column 2 are what the user edits.
    SetupGrid(grid, name, 3, 1);
    const TGridColumnsUpdate update(*grid->Columns());
    grid->Columns()->Items(0)->SetWidth(60);
    grid->Columns()->Items(0)->SetHeaderAlignment(taLeftJustify);
    Setup_Grid_Column(grid->Columns()->Items(1), {QString(), 0, 0, 90, edComboList, clWhite, {}});
    Setup_Grid_Column(grid->Columns()->Items(2), {QString(), 0, 0, 300, edNormal, clWhite, {}});
    Setup_Grid_Fonts(grid);
    return grid;
}

void TFDefOffset::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(Client_Width);
    SetClientHeight(Client_Height);
    PageControl1->SetActivePage(TabSheet1);
    Set_Lang();
}

void TFDefOffset::Set_Lang()
{
    SetCaption(Lang_Texts[3900]);
    L_SW_Desc->SetCaption(Lang_Texts[3901]);
    Btn_OK->SetCaption(Lang_Texts[3902]);
    Btn_Cancel->SetCaption(Lang_Texts[3903]);
    Btn_OK->SetHint(Lang_Texts[3904]);
    Btn_Cancel->SetHint(Lang_Texts[3905]);
    TabSheet1->SetCaption(Lang_Texts[3906]);
    TabSheet2->SetCaption(Lang_Texts[3907]);
    Label1->SetCaption(Lang_Texts[3908]);
    Label2->SetCaption(Lang_Texts[3909]);
    Label3->SetCaption(Lang_Texts[3910]);
    // The grids are touched only once they are built, because using one of them earlier would
    // build all three just to set a language.
    if (Grids_Build.Built())
        setGridTexts();
}

void TFDefOffset::setGridTexts()
{
    // A grid's header texts have consecutive numbers starting at `first`: the four slave columns
    // take 3911 to 3914, the input grid 3915 to 3917 and the output grid 3918 to 3920. A new
    // column would run into the next grid's numbers.
    const auto headers = [](TExColumnGrid* grid, int first) {
        const TGridColumnsUpdate update(*grid->Columns());
        for (int c = 0; c < grid->Columns()->Count(); ++c)
            grid->Columns()->Items(c)->SetHeader(Lang_Texts[first + c]);
    };
    headers(ACG_DN_Slaves, 3911);
    headers(ACG_ByteIN, 3915);
    headers(ACG_ByteOUT, 3918);
}

void TFDefOffset::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    // The window can be shown again, so slaves and fault state from the last showing are dropped
    // before the files are read.
    List_Slaves_DN.clear();
    unreadable_ = false;
    MAX_BYTE_IN = DN_Data_Bytes;
    MAX_BYTE_OUT = DN_Data_Bytes;
    Set_Column_Items(ACG_ByteIN, 1, QStringList{QStringLiteral("None")} + Number_Items(MAX_BYTE_IN));
    Set_Column_Items(ACG_ByteOUT, 1, QStringList{QStringLiteral("None")} + Number_Items(MAX_BYTE_OUT));
    // With no slave marked as shown, the first selection does not store what the byte grids still
    // hold from an earlier showing into the newly loaded slaves.
    Slave_Before_Select = -1;
    // the slave grid reports every row it moves to while it is refilled
    loading_ = true;
    // The slaves come first: the offsets are matched to them by position and fill lists whose
    // sizes come from the network file.
    Load_Slave_DN();
    Load_Offset_Slave_DN();
    loading_ = false;
    Select_First();
}

void TFDefOffset::reportUnreadable(const QString& path, const QString& error)
{
    // The two files keep separate marks because OK asks about each of them with its own question.
    if (path == File_DNETM_DefOff)
        offsetFile_.SetUnreadable(true);
    else
        unreadable_ = true;
    // The file is named once: most reasons name it already.
    MessageDlg(Lang_Texts[1108] + File_Fault(path, error), mtError, mbOK, 0);
}

void TFDefOffset::Select_First()
{
    if (List_Slaves_DN.empty()) {
        // With no slaves this empties both byte grids, which might otherwise keep rows from an
        // earlier showing.
        Update_Slave_DN();
        return;
    }
    ACG_DN_Slaves->SetRow(1);
    // The click is run directly, so the bytes appear even if setting the row reports no move.
    // Should it run twice, the second pass just stores and shows the same slave again.
    ACG_DN_SlavesClick(ACG_DN_Slaves);
}

void TFDefOffset::ACG_DN_SlavesClick(TObject*)
{
    if (loading_ || List_Slaves_DN.empty())
        return;
    // This must come before the byte grids are refilled: they still hold the previous slave's
    // bytes, and edits not stored by then would be lost.
    if (Slave_Before_Select >= 0)
        Save_Data_ByteIN_ByteOUT();
    const int row = ACG_DN_Slaves->Row();
    ACG_DN_Slaves->SelectRows(row, 1);
    // Grid row 1 is slave 0 in the list, as row 0 is the header.
    Slave_Before_Select = row - 1;
    Update_Slave_DN();
}

void TFDefOffset::Update_Slave_DN()
{
    const int index = ACG_DN_Slaves->Row() - 1;
    // The index is checked as well as the list, because a grid standing on its header row gives
    // -1.
    if (List_Slaves_DN.empty() || index < 0 || index >= int(List_Slaves_DN.size())) {
        SetDataRows(ACG_ByteIN, 0);
        SetDataRows(ACG_ByteOUT, 0);
        return;
    }
    const TSlave_DN& slave = *List_Slaves_DN[size_t(index)];
    const auto show = [](TExColumnGrid* grid, int count, const QStringList& offsets, const QStringList& texts) {
        SetDataRows(grid, count);
        for (int i = 0; i < count; ++i) {
            // Byte 0 stands in row 1, so the number in column 0 is the list index and not the row
            // number.
            grid->SetAllCells(0, i + 1, QString::number(i));
            grid->SetAllCells(1, i + 1, offsets.value(i));
            grid->SetAllCells(2, i + 1, texts.value(i));
        }
    };
    show(ACG_ByteIN, slave.ByteIN, slave.SL_ByteIN, slave.SL_ByteIN_M);
    show(ACG_ByteOUT, slave.ByteOUT, slave.SL_ByteOUT, slave.SL_ByteOUT_M);
}

bool TFDefOffset::Save_Data_ByteIN_ByteOUT()
{
    // No slave shown yet is no failure: there is nothing to store, and OK may go on to the check.
    if (Slave_Before_Select < 0 || Slave_Before_Select >= int(List_Slaves_DN.size()))
        return true;
    TSlave_DN& slave = *List_Slaves_DN[size_t(Slave_Before_Select)];
    const auto store = [](TExColumnGrid* grid, int count, QStringList& offsets, QStringList& texts) {
        // an edit still open or waiting belongs to the slave shown until now
        grid->StorePendingEdit();
        // Both limits matter: the lists have exactly `count` entries, so a row beyond them would
        // write outside the list, and a grid with fewer rows leaves the remaining entries as they
        // were.
        for (int r = 1; r < grid->RowCount() && r <= count; ++r) {
            offsets[r - 1] = grid->AllCells(1, r);
            texts[r - 1] = grid->AllCells(2, r);
        }
    };
    store(ACG_ByteIN, slave.ByteIN, slave.SL_ByteIN, slave.SL_ByteIN_M);
    store(ACG_ByteOUT, slave.ByteOUT, slave.SL_ByteOUT, slave.SL_ByteOUT_M);
    return true;
}

void TFDefOffset::Reset_Array_Check()
{
    // -1 marks a free position, because 0 is a valid slave ID as well as a valid byte number.
    Check_Byte_Offset.fill({-1, -1});
}

bool TFDefOffset::Check_Data()
{
    Reset_Array_Check();
    const QString fault = DefOffset_Fault(List_Slaves_DN, Check_Byte_Offset);
    if (!fault.isEmpty())
        MessageDlg(fault, mtError, mbOK, 0);
    return fault.isEmpty();
}

void TFDefOffset::bitbtn1Click(TObject*)
{
    // Storing comes first, since the check and the save read the slave lists and not the grids;
    // without it the last edits of the shown slave would be missed.
    if (!Save_Data_ByteIN_ByteOUT() || !Check_Data())
        return;
    // This question concerns the network file: if it was read only in part, the slave list is
    // short, and saving removes the offset elements past its last slave. No is the preset answer.
    if (unreadable_ && MessageDlg(Lang_Format(Text_Replace_Unreadable, {File_DNETM_Net}), mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return;
    if (!Write_Back_Agreed(offsetFile_, Offset_File_Reads, Lang_Format(Text_Replace_Unreadable, {File_DNETM_DefOff})))
        return;
    QString error;
    if (!Save_Offset_Slave_DN(error)) {
        MessageDlg(error, mtError, mbOK, 0);
        // After a failed write the window stays open with the edits still in the slave lists, so
        // OK can be tried again.
        return;
    }
    unreadable_ = false;
    SetModalResult(mrOk);
}
