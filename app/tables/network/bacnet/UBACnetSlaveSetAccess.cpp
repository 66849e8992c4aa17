/*
 * Edits the gateway's BACnet server table on two grids, read objects on grid 0 and write objects
 * on grid 1. One static description gives the base editor its sections and columns, and the EDE
 * export reads the stored file with the same one. PrepareTables sets the memory sizes, position
 * lists and row limit, and Controllo_dati later judges the rows by these values. Double clicks and
 * type choices fill single cells, while the rules for a row are left to BACnet_Server_Row_Fault.
 */
#include "app/tables/network/bacnet/UBACnetSlaveSetAccess.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/config/UParGenValues.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/network/bacnet/UBACnetSlaveSetAccessChecks.h"
#include "app/tables/network/bacnet/UBACnet_Eng_Unit.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/files/Files.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/xml/XmlDocument.h"

TFBACnetSlaveSetAccess* FBACnetSlaveSetAccess = nullptr;

namespace {

constexpr TColor BACnet_Server_Object_Colour = 0xFEFAE0;
constexpr TColor BACnet_Server_Position_Colour = 0xF4D6FC;
constexpr TColor BACnet_Server_Swap_Colour = 0xA8FFFF;
constexpr TColor Current_Cell_Colour = 0xEACAB6;

// Both limits count data rows; a grid gets one row more because row 0 is its header.
constexpr int BACnet_Server_Rows = 2000;
constexpr int Limited_Rows = 1000;
constexpr int Memory_Bytes = 1500;
constexpr int Text_Too_Many_Requests = 1559;

TableSection MakeSection(TBACnetDirection direction)
{
    const bool read = direction == TBACnetDirection::Read;
    // Text numbers count up from the page's header text: the read columns use 1517 to 1523, the
    // write columns 1525 to 1531.
    const int header = read ? 1516 : 1524;
    // The column order has to match the BACnet_Server column constants, from Data_Type as column 1
    // to Swap as column 6, because the row check and the cell handlers address cells by these
    // numbers. Position starts with no list; PrepareTables fills it from the memory size.
    TableSection section{read ? QStringLiteral("BACnet_in_Read") : QStringLiteral("BACnet_in_Write"),
        read ? QStringLiteral("ACG_BACnet_in_Read") : QStringLiteral("ACG_BACnet_in_Write"), read ? 1508 : 1509,
        header, BACnet_Server_Type_Column,
        {{"Data_Type", header + 1, 0, 150, edComboList, BACnet_Server_Object_Colour, {}, BACnet_Server_Data_Types(direction)},
         {"Eng_Unit", header + 2, 0, 100, edNormal, BACnet_Server_Object_Colour, {}},
         {"Position", header + 3, 0, 64, edComboList, BACnet_Server_Position_Colour, {}},
         {"Bit", header + 4, 0, 64, edComboList, BACnet_Server_Position_Colour, {}, Number_Items(8)},
         {"Length", header + 5, 0, 64, edNormal, BACnet_Server_Position_Colour, {}},
         {"Swap", header + 6, 0, 40, edDataCheckBox, BACnet_Server_Swap_Colour, QStringLiteral("N")},
         {"Mnemonic", header + 7, 0, 250, edNormal, clWhite, {}}}};
    return section;
}

TableFile MakeBACnetServerFile()
{
    return {QStringLiteral("BACnet_to_Modbus"), QStringLiteral("1.000"),
            {MakeSection(TBACnetDirection::Read), MakeSection(TBACnetDirection::Write)}};
}

TableTexts BACnetServerTexts()
{
    TableTexts t;
    t.caption = 1500;
    t.description = 1501;
    t.firstButton = 1502;
    t.firstButtonHint = 1510;
    t.deleteQuestion = 1560;
    t.rowError = 1532;
    return t;
}

TableFrameOptions BACnetServerOptions()
{
    TableFrameOptions o;
    o.rowCount = BACnet_Server_Rows + 1;
    o.enableColumn = false;
    return o;
}

} // namespace

const TableFile& BACnet_Slave_SetAccess_File()
{
    // Built at the first call and kept until the program ends, so a caller may hold on to the
    // reference.
    static const TableFile file = MakeBACnetServerFile();
    return file;
}

bool BACnet_Desc_Chars_Limit()
{
    TParGen_Values parameters;
    QString limit;
    // The tests run left to right, so the text is compared only after the file was found and read
    // and the element was present. A text such as "01" or "true" leaves the limit off.
    return FileExists(File_ParGen) && Read_ParGen_Values(parameters)
        && parameters.Stored_Text(QStringLiteral("BACnet_Desc_Chars_Limit"), limit) && limit == QLatin1String("1");
}

TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(QWidget* parent)
    : TableEditorFrame(parent, BACnet_Slave_SetAccess_File(), BACnetServerTexts(), 764, BACnetServerOptions())
{
    setObjectName(QStringLiteral("FBACnetSlaveSetAccess"));
    Sheets[0]->SetName(QStringLiteral("TS_BACnet_in_Read"));
    Sheets[1]->SetName(QStringLiteral("TS_BACnet_in_Write"));
    FirstPageOnShow = true;
    for (TLbButton* button : {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow})
        button->SetShowHint(false);
}

void TFBACnetSlaveSetAccess::TablesBuilt()
{
    for (TExColumnGrid* grid : {ACG_BACnet_in_Read(), ACG_BACnet_in_Write()})
        grid->OnDblClickCell = [this](TObject* s, int r, int c) { ACG_BACnet_in_DblClickCell(s, r, c); };
    ACG_BACnet_in_Read()->SetSelectionColor(Current_Cell_Colour);
    ACG_BACnet_in_Write()->OnComboChange = [this](TObject* s, int c, int r, int i, const QString& text) {
        ACG_BACnet_in_WriteComboChange(s, c, r, i, text);
    };
    // Hiding a column shifts the displayed numbers behind it but not the real ones, so a handler
    // that is given a displayed column has to convert it before comparing.
    ACG_BACnet_in_Read()->HideColumn(BACnet_Server_Swap_Column);
    ACG_BACnet_in_Write()->HideColumn(BACnet_Server_Swap_Column);
}

TFBACnetSlaveSetAccess::~TFBACnetSlaveSetAccess() = default;

QString TFBACnetSlaveSetAccess::FilePath() const
{
    return File_BACnet_Slave_SetAccess;
}

void TFBACnetSlaveSetAccess::PrepareTables()
{
    NByte_IN = Memory_Bytes;
    NByte_OUT = Memory_Bytes;
    Set_Column_Items(ACG_BACnet_in_Read(), BACnet_Server_Position_Column, Number_Items(NByte_IN));
    Set_Column_Items(ACG_BACnet_in_Write(), BACnet_Server_Position_Column, Number_Items(NByte_OUT));
    Desc_Lenght = BACnet_Desc_Chars_Limit();
    // With the header row this makes 1001 rows when the description limit is on and 2001 when it
    // is off.
    for (TExColumnGrid* grid : {ACG_BACnet_in_Read(), ACG_BACnet_in_Write()})
        grid->SetRowCount((Desc_Lenght ? Limited_Rows : BACnet_Server_Rows) + 1);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_DblClickCell(TObject* Sender, int ARow, int ACol)
{
    auto* grid = static_cast<TExColumnGrid*>(Sender);
    // Row 0 is left out because it holds the headers. The unit cell is written only when Choose
    // returns true, so a cancelled dialog leaves it as it was.
    if (ARow > 0 && ACol >= 0 && grid->DisplayToRealCol(ACol) == BACnet_Server_Unit_Column && FBACnet_Eng_Unit) {
        QString unit = grid->AllCells(BACnet_Server_Unit_Column, ARow);
        if (FBACnet_Eng_Unit->Choose(unit))
            grid->SetAllCells(BACnet_Server_Unit_Column, ARow, unit);
    }
    // Runs for every double click, even after the chooser, since this handler takes the grid's
    // event and the base class still needs it.
    DblClickCell(Sender, ARow, ACol);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteComboChange(TObject*, int ACol, int ARow, int,
                                                            const QString& ASelection)
{
    if (ACol != BACnet_Server_Type_Column || ARow < 1)
        return;
    // Choosing "Large Analog Value" gives 8 and "Binary Out" gives 1. An empty answer means the
    // type has no default, and the Length already in the row stays.
    const QString length = BACnet_Server_Default_Length(ASelection);
    if (!length.isEmpty())
        ACG_BACnet_in_Write()->SetAllCells(BACnet_Server_Length_Column, ARow, length);
}

// Checks the read rows and then the write rows and stops at the first faulty one, so a single
// fault is reported per run. The total number of requests is judged only after every row has
// passed.
bool TFBACnetSlaveSetAccess::Controllo_dati()
{
    const TBACnetDirection directions[] = {TBACnetDirection::Read, TBACnetDirection::Write};
    const int bytes[] = {NByte_IN, NByte_OUT};
    int requests = 0;
    for (int g = 0; g < 2; ++g) {
        const int used = UsedRows(g);
        for (int r = 1; r <= used; ++r) {
            ++requests;
            const QString fault = BACnet_Server_Row_Fault(Grid_Row_Cells(Grid(g), r), directions[g], bytes[g]);
            if (!fault.isEmpty()) {
                RowFault(r, fault);
                return false;
            }
        }
    }
    // The limit covers both pages together, although each grid alone can hold that many rows: 1200
    // read rows and 900 write rows make 2100 requests and fail against 2000.
    const int limit = Desc_Lenght ? Limited_Rows : BACnet_Server_Rows;
    if (requests > limit) {
        MessageDlg(Lang_Texts[Text_Too_Many_Requests] + QString::number(limit), mtError, mbOK, 0);
        return false;
    }
    return true;
}
