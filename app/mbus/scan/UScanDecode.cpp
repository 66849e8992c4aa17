/*
 * Runs a scan from the window's controls to its finished display. BtnClick leads to StartScan or
 * StarScanWireless, which clear old results, read the options, start TR_ScanDecode and enable
 * T_InScan. While FInScan holds, callbacks feed the views and the timer keeps polling; once it
 * falls, FResult and the scan method select the closing display state. TR_ScanDecode is made in
 * FormCreate and used without null tests, so the other handlers depend on that having run.
 */
#include "app/mbus/scan/UScanDecode.h"

#include "app/mbus/scan/UInsertKeyWireless.h"
#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "app/shell/config/UParGenValues.h"
#include "app/shell/ULanguage.h"
#include "app/shell/buttons/LbButton.h"
#include "app/tables/common/TableEditorFrame.h"
#include "platform/core/runtime/Events.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/runtime/MainThread.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/Timer.h"
#include "platform/xml/XmlDocument.h"

#include <QCursor>
#include <QPointer>
#include <QThread>

#include <array>
#include <mutex>

TFScanDecode* FScanDecode = nullptr;

namespace {

// The parameter file's elements of the gateway address, by device code.
QString Address_Prefix(int code)
{
    // readGatewayAddress appends 1 to 4 to the name, so code 10 reads Eth_IP1 to Eth_IP4 and an
    // unlisted code reads IP_1 to IP_4.
    switch (code) {
    case 6: return QStringLiteral("BACnet_IP");
    case 10:
    case 16:
    case 19: return QStringLiteral("Eth_IP");
    case 11:
    case 17:
    case 20: return QStringLiteral("PROFINET_IP");
    case 15: return QStringLiteral("Modbus_TCP_Slave_IP");
    case 18: return QStringLiteral("Ethernet_IP");
    default: return QStringLiteral("IP_");
    }
}

// The comparison is exact and case-sensitive; a text that matches none of the four, the empty one
// included, gives 1.
int Radio_Mode(const QString& mode)
{
    if (mode == QLatin1String("T"))
        return 5;
    if (mode == QLatin1String("N1"))
        return 15;
    if (mode == QLatin1String("N2"))
        return 17;
    if (mode == QLatin1String("C"))
        return 11;
    return 1;
}

// Each pair of characters read as a hexadecimal number; a pair that is none gives 0.
std::array<quint8, 16> Key_Bytes(const QString& text)
{
    // Bytes start at zero and stay so where the text is short: "2B7" gives 0x2B and fifteen zeros,
    // because the last character has no partner. Characters after the 32nd are not read.
    std::array<quint8, 16> key{};
    for (int i = 0; i < 16 && 2 * i + 1 < text.size(); ++i) {
        bool ok = false;
        const uint v = text.mid(2 * i, 2).toUInt(&ok, 16);
        key[size_t(i)] = ok ? quint8(v) : 0;
    }
    return key;
}

} // namespace

TFScanDecode::~TFScanDecode()
{
    // The timer goes first because its handler dereferences TR_ScanDecode, which is destroyed
    // next.
    T_InScan->SetEnabled(false);
    // The worker's thread ends before the controls its callbacks reach go.
    TR_ScanDecode.reset();
    if (FScanDecode == this)
        FScanDecode = nullptr;
}

void TFScanDecode::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    TR_ScanDecode = std::make_unique<TMBusScanDecode>();
    // Creation resets the type to 0, so a caller that wants another one assigns it afterwards,
    // before the window is shown.
    Form_Type = 0;
    P_W_Table->SetHeight(200);
    Colomns_Width_Init();
    Set_Lang();
    CB_ScanMethod->SetItemIndex(0);
    Cancel_Grid_Wireless();
}

void TFScanDecode::FormShow(TObject* Sender)
{
    TForm::FormShow(Sender);
    Move_Object_Type_Form();
    Update_List_of_COM_Port();
    // FormClose resets this event, so each showing has to set it again.
    TR_ScanDecode->Event_Run().SetEvent();
    // XML_Code_Dev must be set before the window is shown, since it selects the elements read.
    // Addresses typed during an earlier showing are replaced by the stored ones.
    readGatewayAddress();
    Form_Style(1);
}

void TFScanDecode::readGatewayAddress()
{
    TParGen_Values parameters;
    // With no parameter file, or one that fails to read, the boxes keep their present text.
    if (!FileExists(File_ParGen) || !Read_ParGen_Values(parameters))
        return;
    const QString prefix = Address_Prefix(XML_Code_Dev);
    TEdit* edits[] = {E_IP1, E_IP2, E_IP3, E_IP4};
    for (int i = 0; i < 4; ++i) {
        QString text;
        // Each part is taken separately, so a missing element leaves just its own box unchanged.
        if (parameters.Stored_Text(prefix + QString::number(i + 1), text))
            edits[i]->SetText(text);
    }
}

void TFScanDecode::FormClose(TObject* Sender, TCloseAction& Action)
{
    TForm::FormClose(Sender, Action);
    TR_ScanDecode->FAbortScan = true;
    QThread::msleep(100);
    TR_ScanDecode->FInScan = false;
    TR_ScanDecode->Event_Run().ResetEvent();
}

void TFScanDecode::BtnClick(TObject* Sender)
{
    if (Sender == Btn_StartScan)
        Select_Scan();
    else if (Sender == Btn_StopScan)
        StopScan();
    else if (Sender == Btn_AbortScan)
        AbortScan();
    else if (Sender == Btn_NewScan)
        NewScan();
    else if (Sender == Btn_SaveConf)
        Select_SaveXML(0);
    else if (Sender == Btn_SaveConfManual)
        Select_SaveXML(1);
}

void TFScanDecode::Update_List_of_COM_Port()
{
    // The list is rebuilt from nothing, so an earlier choice is lost and the first port is
    // selected; with no ports there is nothing to select.
    CB_ComPort->Items().Clear();
    for (const QString& port : Get_COM_Port_List())
        CB_ComPort->Items().Add(port);
    if (CB_ComPort->Items().Count() > 0)
        CB_ComPort->SetItemIndex(0);
}

void TFScanDecode::E_IPKeyPress(TObject* Sender, QChar& Key)
{
    addressBoxes_.Key_Press(Sender, Key);
}

void TFScanDecode::Select_Scan()
{
    // T_InScanTimer asks the same question when the scan ends, so the method must not change in
    // between or the wrong result view appears.
    if (Wireless_Chosen())
        StarScanWireless();
    else
        StartScan();
}

// A start whose link cannot be opened raises; its reason is shown and the
// options stay.
bool TFScanDecode::startGuarded(const std::function<bool()>& start)
{
    // False means either that start returned false, which shows no message here, or that it threw,
    // which does.
    try {
        return start();
    } catch (const std::exception& e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, 0);
        return false;
    }
}

void TFScanDecode::StartScan()
{
    // Tested before anything is cleared, so a refused second start leaves the running scan's list
    // intact.
    if (TR_ScanDecode->FInScan) {
        MessageDlg(Lang_Texts[2126], mtError, mbOK, 0);
        return;
    }
    Cancel_Device_List();
    // No selection (-1) counts as the first entry and gives 0. Likewise the link below is serial
    // for index 1 alone and Ethernet otherwise.
    const int type = CB_ScanBy->ItemIndex() > 0 ? 1 : 0;
    const bool serial = CB_HardwareType->ItemIndex() == 1;
    // On this platform a serial port is named by its device path.
    const QString address = serial ? CB_ComPort->Text()
                                   : E_IP1->Text() + u'.' + E_IP2->Text() + u'.' + E_IP3->Text() + u'.' +
                                         E_IP4->Text();
    const int baud = Typed_Hex_Int(CB_MBus_Baud->Text(), 2400);
    const int cut = Typed_Hex_Int(E_Opt_Cut_After->Text(), 3);
    LB_AvailableDevice->Items().Clear();
    LB_AvailableDevice->SetVisible(true);
    TR_ScanDecode->SaveXMLFile.clear();
    // The start lambda runs inside startGuarded and can borrow locals by reference. The callback
    // is called later, so it copies this guarded pointer, which turns null when the window is
    // destroyed.
    QPointer<TFScanDecode> self(this);
    const bool started = startGuarded([&] {
        return TR_ScanDecode->Start_Scan(
            type, serial ? shSerial : shEthernet,
            [self](int e, int i, int f, int k) {
                if (self)
                    self->Update_Slave_List_UI(e, i, f, k);
            },
            CB_Opt_Enable_Remote_Scan->Checked(), quint8(CB_Opt_Use_Fix_C_Field_Value->ItemIndex()),
            CB_Opt_Use_Fix_C_Field->Checked(), cut, CB_Opt_SND_NKE->Checked(), CB_Opt_App_Reset->Checked(),
            CB_MBus_Parity->ItemIndex(), baud, address);
    });
    // A failed start changes neither the display state nor the timer, though the old results are
    // already gone.
    if (!started)
        return;
    Form_Style(2);
    T_InScan->SetEnabled(true);
}

void TFScanDecode::StarScanWireless()
{
    if (TR_ScanDecode->FInScan) {
        MessageDlg(Lang_Texts[2126], mtError, mbOK, 0);
        return;
    }
    const int port = Typed_Hex_Int(E_Port->Text(), -1);
    Cancel_Device_List_Wireless();
    // Wireless scans use the Ethernet link whatever CB_HardwareType says, so the address comes
    // from the four boxes.
    const QString address = E_IP1->Text() + u'.' + E_IP2->Text() + u'.' + E_IP3->Text() + u'.' + E_IP4->Text();
    const int mode = Radio_Mode(CB_wMBus_Mode->Text());
    const int channel = CB_wMBus_Radio_Channel->ItemIndex();
    Cancel_Grid_Wireless();
    QPointer<TFScanDecode> self(this);
    const bool started = startGuarded([&] {
        return TR_ScanDecode->Start_Scan_Wireless(
            shEthernet, address, false,
            [self](int index, TSlave_wMBus* slave) {
                if (self)
                    self->Update_Wireless_Row(index, slave);
            },
            CB_Opt_Enable_Remote_Scan->Checked(), channel, mode, quint16(port));
    });
    if (!started)
        return;
    Form_Style(4);
    T_InScan->SetEnabled(true);
}

void TFScanDecode::StopScan()
{
    // The display is not switched here; T_InScanTimer does that when it finds FInScan false.
    // AbortScan works the same way.
    if (TR_ScanDecode->FInScan)
        TR_ScanDecode->Stop_Scan();
}

void TFScanDecode::AbortScan()
{
    if (TR_ScanDecode->FInScan)
        TR_ScanDecode->Abort_Scan();
}

void TFScanDecode::NewScan()
{
    Cancel_Device_List();
    Form_Style(1);
}

void TFScanDecode::T_InScanTimer(TObject*)
{
    // Disabled while handling, because the message box below runs its own event loop and further
    // ticks would enter this method again. It is enabled again just while the scan runs.
    T_InScan->SetEnabled(false);
    if (TR_ScanDecode->FInScan) {
        T_InScan->SetEnabled(true);
        return;
    }
    // Result 2 shows an error and returns to the options. Otherwise a wireless scan needs no more
    // than its final state, as its rows arrived during the scan, while the wired tree is built
    // now.
    if (TR_ScanDecode->FResult == 2) {
        MessageDlg(Lang_Texts[2129], mtError, mbOK, 0);
        Form_Style(1);
    } else if (Wireless_Chosen()) {
        Form_Style(5);
    } else {
        Form_Style(3);
        Show_Slave_in_Tree();
    }
}

void TFScanDecode::Update_Slave_List_UI(int Event, int Ident, int Found, int Kind)
{
    // The numbers are copied into the queued call, and the pointer is tested when that call runs,
    // since the window may be destroyed while it waits.
    QPointer<TFScanDecode> self(this);
    platform::QueueToMainThread([self, Event, Ident, Found, Kind] {
        if (!self)
            return;
        QString line;
        // Event 2 with Kind 1 prints Ident in decimal: 5 with Found 0 gives "ID = 5", a tab and
        // "[NOT FOUND]". With Kind 2 it prints eight hexadecimal digits, 0x12AB becoming 000012AB;
        // the unsigned cast keeps a set top bit from printing a minus sign. Combinations not
        // listed add no line.
        if (Event == 1 && Kind == 2)
            line = Lang_Texts[2127];
        else if (Event == 2 && Kind == 1)
            line = QStringLiteral("ID = %1\t%2").arg(Ident).arg(Found == 0 ? QStringLiteral("[NOT FOUND]") : QString());
        else if (Event == 2 && Kind == 2)
            line = QStringLiteral("ID = ") + QStringLiteral("%1").arg(quint32(Ident), 8, 16, QLatin1Char('0')).toUpper();
        else if (Event == 3 && Kind == 2)
            line = Lang_Texts[2128];
        else
            return;
        TListBox* list = self->LB_AvailableDevice;
        list->Items().Add(line);
        list->scrollToItem(list->item(list->count() - 1), QAbstractItemView::PositionAtTop);
    });
}

void TFScanDecode::ESG_WirelessDblClickCell(TObject*, int ARow, int)
{
    // Row 0 holds the headers, so row 1 is meter 0 and a double click on the header gives -1,
    // which the range test rejects.
    int index = ARow - 1;
    {
        // The lock covers the lookup alone and is released before the modal dialog, so other
        // threads can use the list while the user types. Just the index is carried on, not the
        // meter's pointer.
        std::lock_guard lock(List_Slave_wMBus.Lock());
        if (index < 0 || index >= List_Slave_wMBus.Count() ||
            !static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(index))->Cripted)
            return;
    }
    TFInsertKeyWireless* dialog = FInsertKeyWireless;
    if (!dialog)
        return;
    // At the mouse, moved back inside the client area where it would stick out.
    const QPoint client = mapFromGlobal(QCursor::pos());
    const int width = dialog->width();
    const int height = dialog->height();
    // With a client width of 800 and a dialog of 300, a mouse at 700 gives x = 500. A dialog wider
    // than the window would give a negative limit, which the outer max turns into 0.
    const int x = std::max(0, std::min(client.x(), ClientWidth() - width));
    const int y = std::max(0, std::min(client.y(), ClientHeight() - height));
    dialog->setGeometry(QRect(mapToGlobal(QPoint(x, y)), QSize(width, height)));
    if (dialog->ShowModal() != mrOk)
        return;
    TR_ScanDecode->Insert_Wireless_Key(index, Key_Bytes(dialog->E_Key->Text()));
}
