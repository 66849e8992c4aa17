/*
 * Builds the address-entry dialog and decides when its OK button may close it. The constructor
 * creates the bands, boxes, buttons and grid without captions; FormCreate then fixes the client
 * size and calls Set_Lang for the texts. OK goes through Btn_OKClick, which stores the open cell
 * editor and closes with mrOk once Check_Data passes, while Cancel relies on its modal result. The
 * entries are not copied out: they stay in the grid and boxes for the caller.
 */
#include "app/mbus/scan/UModbusStartAdd_SD.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"

TFModbusStartAdd_SD* FModbusStartAdd_SD = nullptr;

namespace {

constexpr int Start_Add_Client_Width = 511;
constexpr int Start_Add_Client_Height = 336;
constexpr TColor Start_Colour = 0x00FEFBE0; // RGB(224, 251, 254)

} // namespace

TFModbusStartAdd_SD::TFModbusStartAdd_SD(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FModbusStartAdd_SD"));
    Setup_Table_Window(this, Start_Add_Client_Width, Start_Add_Client_Height);
    SetBorderStyle(bsSizeable);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Options = Make_Band_Panel(this, 40, alTop);
    CB_En_NodeState = new TCheckBox(P_Options);
    CB_En_NodeState->SetName(QStringLiteral("CB_En_NodeState"));
    CB_En_NodeState->SetBounds(16, 12, 200, 17);
    CB_En_IndNum = new TCheckBox(P_Options);
    CB_En_IndNum->SetName(QStringLiteral("CB_En_IndNum"));
    CB_En_IndNum->SetBounds(232, 12, 250, 17);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetName(QStringLiteral("Btn_OK"));
    // Offsets count back from the right edge: with a width of 511, OK spans 275 to 385 and Cancel
    // 393 to 503, leaving gaps of 8.
    Btn_OK->SetBounds(Start_Add_Client_Width - 236, 6, 110, 28);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->SetBounds(Start_Add_Client_Width - 118, 6, 110, 28);
    Btn_Cancel->SetModalResult(mrCancel);

    sga = new TExColumnGrid(this);
    sga->SetName(QStringLiteral("sga"));
    sga->SetAlign(alClient);
    sga->SetColCount(2);
    // One header row plus 30 data rows. Check_Data runs to RowCount, so a caller with fewer
    // entries has to lower the count, or the blank rows at the end block OK.
    sga->SetRowCount(31);
    sga->SetFixedCols(1);
    sga->SetFixedRows(1);
    sga->SetDefaultRowHeight(21);
    sga->SetOptions(sga->Options() | goEditing);
    sga->Loaded();
    {
        // The guard lives until the inner block closes, so the column update has ended before
        // Setup_Grid_Fonts runs.
        const TGridColumnsUpdate update(*sga->Columns());
        for (int c = 0; c < 2; ++c) {
            TGridColumnItem* item = sga->Columns()->Items(c);
            item->SetWidth(200);
            item->SetHeaderAlignment(taLeftJustify);
        }
        TGridColumnItem* start = sga->Columns()->Items(1);
        start->SetEditor(edNormal);
        start->SetColor(Start_Colour);
        start->SetReadOnly(false);
    }
    Setup_Grid_Fonts(sga);
}

TFModbusStartAdd_SD::~TFModbusStartAdd_SD()
{
    // Destroying another instance must not clear the pointer to the one still registered.
    if (FModbusStartAdd_SD == this)
        FModbusStartAdd_SD = nullptr;
}

void TFModbusStartAdd_SD::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    SetClientWidth(Start_Add_Client_Width);
    SetClientHeight(Start_Add_Client_Height);
    Set_Lang();
}

void TFModbusStartAdd_SD::Set_Lang()
{
    SetCaption(Lang_Texts[2400]);
    L_SW_Desc->SetCaption(Lang_Texts[2401]);
    CB_En_NodeState->SetCaption(Lang_Texts[2402]);
    CB_En_IndNum->SetCaption(Lang_Texts[2403]);
    sga->Columns()->Items(0)->SetHeader(Lang_Texts[2404]);
    sga->Columns()->Items(1)->SetHeader(Lang_Texts[2405]);
    Btn_OK->SetCaption(Lang_Texts[2406]);
    Btn_Cancel->SetCaption(Lang_Texts[2407]);
}

bool TFModbusStartAdd_SD::Check_Data()
{
    for (int r = 1; r < sga->RowCount(); ++r) {
        const QString cell = sga->Cells(1, r);
        int text = 0;
        // An empty cell gets its own text, so the user can tell a missing address (2409) from one
        // out of range (2410), such as 0 or 60000.
        if (cell.isEmpty())
            text = 2409;
        else if (Outside(Typed_Hex_Int(cell), 1, 59999))
            text = 2410;
        if (text != 0) {
            // The message joins text 2408, the row number and the reason. Row 0 is the header, so
            // r is also the data row's number counted from 1.
            MessageDlg(Lang_Texts[2408] + QString::number(r) + Lang_Texts[text], mtError, mbOK, 0);
            return false;
        }
    }
    return true;
}

void TFModbusStartAdd_SD::Btn_OKClick(TObject*)
{
    // An address still in its editor is checked and taken with the rest.
    sga->StorePendingEdit();
    // On failure the modal result stays untouched, so the dialog remains open for the row to be
    // corrected.
    if (Check_Data())
        SetModalResult(mrOk);
}
