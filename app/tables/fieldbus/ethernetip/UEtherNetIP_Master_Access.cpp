/*
 * Edits the table of EtherNet/IP connections and can fill the path cells of a row from an
 * adapter's EDS file. The frame is built from the column description made here, and Controllo_dati
 * passes the data rows with two byte limits to the table's check and reports the fault it finds.
 * The import shows the chooser window and copies six cells of its selected row into the first free
 * row; it checks nothing itself, so Controllo_dati judges imported values like typed ones.
 */
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_Access.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_EDS.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_AccessChecks.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"

TFEtherNetIP_Master_Access* FEtherNetIP_Master_Access = nullptr;

namespace {

constexpr int Limit_Bytes = 1438;
// Grid columns count the fields of MakeEtherNetIPFile from 1: Enable is 1, IP_Address 2 and
// Instance_T_O 8. Inserting or moving a field there shifts these two numbers and the targets in
// Import_Cells.
constexpr int EtherNetIP_IP_Column = 2;
constexpr int Instance_TO_Column = 8;

TableFile MakeEtherNetIPFile()
{
    const QStringList header{"Default"};
    TableSection rows{QString(), QStringLiteral("ACG"), 0, 4114, EtherNetIP_IP_Column,
        {{"Enable", 4115, 4123, 50, edDataCheckBox, clWhite, QStringLiteral("N")},
         {"IP_Address", 4116, 4124, 110, edNormal, clWhite, {}},
         {"Start_Input", 4117, 4125, 80, edNormal, clWhite, {}},
         {"Num_Input", 4118, 4126, 80, edNormal, clWhite, {}},
         {"Start_Output", 4119, 4127, 85, edNormal, clWhite, {}},
         {"Num_Output", 4120, 4128, 85, edNormal, clWhite, {}},
         {"Time_Poll", 4121, 4129, 80, edNormal, clWhite, {}},
         {"Instance_T_O", 4141, 4143, 105, edNormal, clWhite, {}},
         {"Connection_Point_T_O", 4147, 4149, 120, edNormal, clWhite, {}},
         {"Instance_O_T", 4142, 4144, 105, edNormal, clWhite, {}},
         {"Connection_Point_O_T", 4148, 4150, 120, edNormal, clWhite, {}},
         {"Dim_Header_T_O", 4153, 4155, 120, edComboEdit, clWhite, QStringLiteral("Default"), header},
         {"Dim_Header_O_T", 4154, 4156, 120, edComboEdit, clWhite, QStringLiteral("Default"), header},
         {"Mnemonic", 4122, 4130, 95, edNormal, clWhite, {}}}};
    return {QStringLiteral("EtherNetIP_Master_Access"), QStringLiteral("1.000"), {rows}};
}

// Caption, title, buttons, button hints, delete question, row error.
constexpr TableTexts EtherNetIPTexts{4100, 4101, 4102, 4108, 4140, 4131};

TableFrameOptions EtherNetIPOptions()
{
    TableFrameOptions o;
    o.rowCount = 11;
    return o;
}

// Chooser column -> table column of the six path cells an import copies.
constexpr struct {
    // The chooser lists O > T before T > O and the table the other way round, so the pairs cross:
    // the O > T instance goes from column 3 to 10, the T > O instance from 5 to 8.
    int from;
    int to;
} Import_Cells[] = {{3, 10}, {4, 11}, {5, 8}, {6, 9}, {8, 12}, {7, 13}};

} // namespace

const TableFile& EtherNetIP_Master_Rules_File()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for its holders.
    static const TableFile file = MakeEtherNetIPFile();
    return file;
}

TFEtherNetIP_Master_Access::TFEtherNetIP_Master_Access(QWidget* parent)
    : TableEditorFrame(parent, EtherNetIP_Master_Rules_File(), EtherNetIPTexts, 1180, EtherNetIPOptions()),
      OD_EDS(std::make_unique<TOpenDialog>())
{
    setObjectName(QStringLiteral("FEtherNetIP_Master_Access"));
    Btn_Import_EDS = new TLbButton(P_Button);
    Btn_Import_EDS->SetName(QStringLiteral("Btn_Import_EDS"));
    // The seventh place on the band: buttons 110 wide with gaps of 8 make steps of 118, so this
    // one starts at 724.
    Btn_Import_EDS->SetBounds(16 + 118 * 6, 6, 110, 28);
    Btn_Import_EDS->OnClick = [this](TObject* s) { Btn_Import_EDSClick(s); };
    OD_EDS->SetFilter(QStringLiteral("EtherNet/IP EDS (*.eds)|*.eds"));
}

TFEtherNetIP_Master_Access::~TFEtherNetIP_Master_Access() = default;

void TFEtherNetIP_Master_Access::TablesBuilt()
{
    // The table selects no rows by a click on their number.
    ACG()->OnClickCell = nullptr;
    // Only the header row has hints of its own; data cells keep the grid's.
    ACG()->OnGridHint = [this](TObject* s, int r, int c, QString& h) {
        if (r == 0)
            GridHint(s, r, c, h);
    };
}

void TFEtherNetIP_Master_Access::FormCreate(TObject* Sender)
{
    TableEditorFrame::FormCreate(Sender);
    Set_Lang();
}

void TFEtherNetIP_Master_Access::Set_Lang()
{
    TableEditorFrame::Set_Lang();
    Btn_Import_EDS->SetCaption(Lang_Texts[4159]);
    Btn_Import_EDS->SetHint(Lang_Texts[4160]);
}

QString TFEtherNetIP_Master_Access::FilePath() const
{
    return File_EtherNetIP_Master_Rules;
}

void TFEtherNetIP_Master_Access::PrepareTables()
{
    Num_Byte_In = Limit_Bytes;
    Num_Byte_Out = Limit_Bytes;
}

bool TFEtherNetIP_Master_Access::Controllo_dati()
{
    QList<QStringList> rows;
    for (int r = 1; r < ACG()->RowCount(); ++r)
        rows << Grid_Row_Cells(ACG(), r);
    int row = 0;
    const TFieldFault fault = EtherNetIP_Table_Fault(rows, Num_Byte_In, Num_Byte_Out, row);
    if (!fault)
        return true;
    // A row above 0 ties the fault to that table row, counted from 1 below the header; otherwise
    // it is reported without a row.
    if (row > 0)
        RowFault(row, Lang_Texts[fault.text] + fault.tail);
    else
        MessageDlg(Lang_Texts[fault.text] + fault.tail, mtError, mbOK, 0);
    return false;
}

int TFEtherNetIP_Master_Access::importTargetRow() const
{
    for (int r = 1; r < ACG()->RowCount(); ++r) {
        // Both cells must be empty. An imported row has its T > O instance but may still lack an
        // address, and testing the address alone would let the next import overwrite it.
        if (Trim(ACG()->AllCells(EtherNetIP_IP_Column, r)).isEmpty() && Trim(ACG()->AllCells(Instance_TO_Column, r)).isEmpty())
            return r;
    }
    return 0;
}

void TFEtherNetIP_Master_Access::Btn_Import_EDSClick(TObject*)
{
    if (!OD_EDS->Execute())
        return;
    // Has to be set before ShowModal, because the chooser reads the file while it is being shown.
    FEtherNEtIP_EDS->EDS_FileName = OD_EDS->FileName();
    // A file without a usable connection also ends here, as the chooser then closes itself with
    // mrCancel.
    if (FEtherNEtIP_EDS->ShowModal() != mrOk)
        return;
    const int target = importTargetRow();
    if (target == 0)
        return;
    TExColumnGrid* chooser = FEtherNEtIP_EDS->ACG;
    const int chosen = chooser->Row();
    // The texts are copied as shown, so a header format may arrive as "Default", the word the
    // table's own header columns use. Address, byte ranges, poll time and mnemonic of the row are
    // left as they are.
    for (const auto& cell : Import_Cells)
        ACG()->SetAllCells(cell.to, target, chooser->AllCells(cell.from, chosen));
}
