/*
 * Asks for one register number in a modal form and hands it back through StartModAdd. The
 * constructor builds the controls without captions; FormCreate then sets the client size and calls
 * Set_Lang, which needs those controls to exist. OK goes through Btn_OKClick, which ends the form
 * only for a number in range, while Cancel ends it by its own modal result.
 */
#include "app/mbus/scan/UScanModbusStart.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"

TFScanModbusStart* FScanModbusStart = nullptr;

namespace {

constexpr int Scan_Modbus_Start_Client_Width = 331;
constexpr int Scan_Modbus_Start_Client_Height = 162;

} // namespace

TFScanModbusStart::TFScanModbusStart(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("FScanModbusStart"));
    Setup_Table_Window(this, Scan_Modbus_Start_Client_Width, Scan_Modbus_Start_Client_Height);
    SetBorderStyle(bsSingle);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);
    P_Button = Make_Band_Panel(this, 40, alBottom);
    Btn_OK = new TLbButton(P_Button);
    Btn_OK->SetName(QStringLiteral("Btn_OK"));
    // With the client width of 331, OK spans 95 to 205 and Cancel 213 to 323, which leaves 8
    // between them and 8 at the right edge.
    Btn_OK->SetBounds(Scan_Modbus_Start_Client_Width - 236, 6, 110, 28);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_Cancel = new TLbButton(P_Button);
    Btn_Cancel->SetName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->SetBounds(Scan_Modbus_Start_Client_Width - 118, 6, 110, 28);
    Btn_Cancel->SetModalResult(mrCancel);
    L_StartModAdd = Make_Auto_Label(this, 16, 80);
    E_StartModAdd = new TEdit(this);
    E_StartModAdd->SetName(QStringLiteral("E_StartModAdd"));
    E_StartModAdd->SetBounds(16, 97, 121, 21);
}

TFScanModbusStart::~TFScanModbusStart()
{
    // A form other than the one held globally must leave the pointer alone.
    if (FScanModbusStart == this)
        FScanModbusStart = nullptr;
}

void TFScanModbusStart::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    SetClientWidth(Scan_Modbus_Start_Client_Width);
    SetClientHeight(Scan_Modbus_Start_Client_Height);
    Set_Lang();
}

void TFScanModbusStart::Set_Lang()
{
    SetCaption(Lang_Texts[2200]);
    L_SW_Code->SetCaption(Lang_Texts[2201]);
    L_SW_Desc->SetCaption(Lang_Texts[2202]);
    L_StartModAdd->SetCaption(Lang_Texts[2203]);
    Btn_OK->SetCaption(Lang_Texts[2204]);
    Btn_Cancel->SetCaption(Lang_Texts[2205]);
}

void TFScanModbusStart::Btn_OKClick(TObject*)
{
    const int start = Typed_Hex_Int(E_StartModAdd->Text());
    // For a refused number such as 0 no modal result is set here, and StartModAdd keeps its
    // earlier value.
    if (Outside(start, 1, 65535)) {
        MessageDlg(Lang_Texts[2206], mtError, mbOK, 0);
        return;
    }
    StartModAdd = start;
    SetModalResult(mrOk);
}
