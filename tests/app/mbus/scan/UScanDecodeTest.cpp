// The scan window: the gateway address from the parameter file and typed with
// dots, the option rows by form type, and the wired scan against a scripted
// gateway: progress list, result tree, failures, restarts and New Scan.

#include "tests/app/mbus/scan/ScanWindowFixture.h"

#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/app/mbus/scan/ScriptedGateway.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/PtyPair.h"

#include <QImage>

#include <functional>

namespace {

using mbustest::Hex;

using mbustest::Meter1;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class ScanWindowTest : public mbustest::ScanWindow {};

TEST_F(ScanWindowTest, ShowTakesTheGatewayAddressOfTheDeviceCode)
{
    const struct {
        const char* name;
        int code;
        // The elements are read on showing. Code 6 takes the BACnet_IP elements and passes over
        // IP_1 even when both are present.
        const char* parGen; // nullptr: no file
        QStringList edits;
    } cases[] = {
        {"no parameter file", -1, nullptr, {"192", "168", "2", "205"}},
        {"IP_1 to IP_4", -1, "<Par_Gen><IP_1>10</IP_1><IP_2>1</IP_2><IP_3>2</IP_3><IP_4>3</IP_4></Par_Gen>",
         {"10", "1", "2", "3"}},
        {"BACnet for code 6", 6,
         "<Par_Gen><IP_1>10</IP_1><BACnet_IP1>172</BACnet_IP1><BACnet_IP2>16</BACnet_IP2>"
         "<BACnet_IP3>0</BACnet_IP3><BACnet_IP4>9</BACnet_IP4></Par_Gen>",
         {"172", "16", "0", "9"}},
        {"a missing element leaves its edit", -1, "<Par_Gen><IP_1>10</IP_1><IP_2>1</IP_2><IP_4>3</IP_4></Par_Gen>",
         {"10", "1", "2", "3"}},
        {"an empty element empties its edit", -1, "<Par_Gen><IP_1>10</IP_1><IP_2/><IP_3>7</IP_3><IP_4>3</IP_4></Par_Gen>",
         {"10", "", "7", "3"}},
        {"not XML", -1, "IP_1=10", {"192", "168", "2", "205"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed for each case, so the case without one can't pick up an earlier
        // file.
        QFile::remove(File_ParGen);
        if (c.parGen) {
            testsupport::WriteFileBytes(File_ParGen, c.parGen);
            // Only cases with a file preset the edits, so the first case sees the address the form
            // itself starts with. The preset also tells a missing element from an empty one:
            // without IP_3 the third edit keeps its old 2, while an empty IP_2 clears the second
            // edit.
            SetAddress(QStringLiteral("192.168.2.205"));
        }
        // The device code has to be set before the window is shown, because showing it chooses
        // which elements are read.
        W().XML_Code_Dev = c.code;
        ShowWindow();
        EXPECT_EQ((QStringList{W().E_IP1->Text(), W().E_IP2->Text(), W().E_IP3->Text(), W().E_IP4->Text()}),
                  c.edits);
        W().Close();
    }
}

// A dotted address typed over the one the edits hold lands part by part, however
// the focus came into the first edit; the dots never appear in an edit.
TEST_F(ScanWindowTest, ADottedAddressTypedOverTheOldOneFillsTheFourEdits)
{
    const struct {
        const char* name;
        const char* old;
        // The cases differ in how the focus arrives, since the old text must be replaced and not
        // appended to on each of these ways. The lambdas capture nothing, which works because W()
        // can be called without an object.
        std::function<void()> enter; // brings the focus into an edit
        const char* typed;
        QStringList edits;
    } cases[] = {
        {"clicked into the first edit", "192.168.2.205", [] { testsupport::ClickAsPerson(W().E_IP1); },
         "127.0.0.1", {"127", "0", "0", "1"}},
        {"the focus set by the program", "127.0.0.1", [] { W().E_IP1->SetFocus(); }, "10.1.2.3",
         {"10", "1", "2", "3"}},
        {"Tab from the first edit", "10.1.2.3",
         [] {
             testsupport::ClickAsPerson(W().E_IP1);
             testsupport::TypeKey(W(), Qt::Key_Tab);
         },
         "168.0.2", {"10", "168", "0", "2"}},
        {"Shift+Tab back from the second edit", "1.2.3.4",
         [] {
             testsupport::ClickAsPerson(W().E_IP2);
             testsupport::TypeKey(W(), Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "9.8", {"9", "8", "3", "4"}},
        {"one byte clicked and typed over", "10.1.2.3", [] { testsupport::ClickAsPerson(W().E_IP3); }, "77",
         {"10", "1", "77", "3"}},
        {"a dot in the last edit", "10.1.2.3", [] { testsupport::ClickAsPerson(W().E_IP4); }, "5.",
         {"10", "1", "2", "5"}},
    };
    ShowWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old address goes in before the focus moves, so entering the edit happens with the
        // text that is to be typed over. It also clears away what the previous case typed.
        SetAddress(QString::fromLatin1(c.old));
        c.enter();
        // The keys go to the window and not to a fixed edit, as the focus moves while typing. With
        // 168.0.2 begun in the second edit, the first keeps its 10 and the other three take 168, 0
        // and 2. A dot in the last edit has nowhere to go and is dropped.
        testsupport::TypeText(W(), QString::fromLatin1(c.typed));
        platform::SaveScreenshot(W(), QStringLiteral("scan_typed_address"));
        EXPECT_EQ((QStringList{W().E_IP1->Text(), W().E_IP2->Text(), W().E_IP3->Text(), W().E_IP4->Text()}),
                  c.edits);
    }
}

// On this platform the serial port is named by its device path: a scan over
// "Serial" opens the device chosen in the list and sends its first request there.
TEST_F(ScanWindowTest, SerialScanOpensTheChosenDevice)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ShowWindow();
    // Index 1 is the serial entry. The index is set in code, so the rows are laid out again by an
    // explicit call.
    W().CB_HardwareType->SetItemIndex(1);
    W().Move_Object_Type_Form();
    // The list holds the serial devices present; a pseudo-terminal stands for one.
    W().CB_ComPort->Items().Add(pty.SlavePath());
    // The pseudo-terminal was just added at the end of the list, so its index is the count less
    // one, however many real ports the machine has.
    W().CB_ComPort->SetItemIndex(W().CB_ComPort->Items().Count() - 1);
    testsupport::Click(W().Btn_StartScan);
    EXPECT_EQ(NewMessages(), QStringList{});
    EXPECT_EQ(Worker().Comm().DeviceName(), pty.SlavePath());
    const QByteArray sent = pty.ReadMaster(1);
    // Stops the test before sent[0] would index an empty array.
    ASSERT_FALSE(sent.isEmpty()) << "nothing reached the device";
    EXPECT_EQ(quint8(sent[0]), 0x10) << "an M-Bus short frame starts the scan";
    // Nobody answers on the master side, so the scan is ended by Abort. The device must be closed
    // again once the tick after the scan has run.
    testsupport::Click(W().Btn_AbortScan);
    TickAfterScan();
    EXPECT_FALSE(Worker().Comm().Enabled());
}

TEST_F(ScanWindowTest, OptionRowsFollowTheFormTypeAndMethod)
{
    struct Place {
        platform::TControl* control;
        int top;
    };
    // Form type 0 offers the wired scan only and type 1 both methods, with method 0 wired and 1
    // wireless. The extra method row pushes the wired rows down by 32, for instance L_HardwareType
    // from 43 to 75. In the wireless layout L_ScanBy is gone, which puts L_HardwareType back at
    // 43, and the port row then moves L_MBus_ParGen from 99 to 123.
    const struct {
        const char* name;
        int formType;
        int method;
        int height;
        QList<Place> places;
        QList<platform::TControl*> hidden;
    } cases[] = {
        {"wired only", 0, 0, 523,
         {{W().L_ScanBy, 11}, {W().CB_ScanBy, 8}, {W().L_HardwareType, 43}, {W().L_IP, 67}, {W().E_IP3, 64},
          {W().L_MBus_ParGen, 99}, {W().L_MBus_Baud, 123}, {W().L_MBus_Parity, 147}, {W().CB_Opt_App_Reset, 203},
          {W().CB_Opt_Enable_Remote_Scan, 323}},
         {W().CB_ScanMethod, W().E_Port, W().CB_wMBus_Mode}},
        {"both, wired", 1, 0, 571,
         {{W().L_ScanMethod, 11}, {W().L_ScanBy, 43}, {W().L_HardwareType, 75}, {W().L_IP, 99},
          {W().L_MBus_ParGen, 131}},
         {W().E_Port, W().CB_wMBus_Radio_Channel}},
        {"both, wireless", 1, 1, 571,
         {{W().L_HardwareType, 43}, {W().L_IP, 67}, {W().L_Port, 91}, {W().L_MBus_ParGen, 123},
          {W().L_wMBus_Mode, 155}, {W().L_wMBus_Radio_Channel, 179}, {W().L_Option_Scan, 211},
          {W().CB_Opt_Check_BCD_to_Int, 235}, {W().CB_Opt_Enable_Remote_Scan, 259}},
         {W().CB_ScanBy, W().CB_MBus_Baud, W().E_Opt_Cut_After, W().CB_Opt_Use_Fix_C_Field}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form type is set while the window is closed, and the method after it is shown,
        // followed by a new layout for that method.
        W().Form_Type = c.formType;
        ShowWindow();
        W().CB_ScanMethod->SetItemIndex(c.method);
        W().Move_Object_Type_Form();
        EXPECT_EQ(W().ClientHeight(), c.height);
        for (const Place& p : c.places) {
            EXPECT_EQ(p.control->Top(), p.top) << p.control->Widget().objectName().toStdString();
            EXPECT_TRUE(p.control->Widget().isVisibleTo(&W()));
        }
        for (platform::TControl* control : c.hidden)
            EXPECT_FALSE(control->Widget().isVisibleTo(&W())) << control->Widget().objectName().toStdString();
        // In all three layouts the hardware type is fixed to Ethernet and can't be changed by the
        // user.
        EXPECT_FALSE(W().CB_HardwareType->isEnabled());
        EXPECT_EQ(W().CB_HardwareType->Text(), "Ethernet");
        W().Close();
    }
}

TEST_F(ScanWindowTest, WiredScanShowsItsProgressAndThenTheMeterTree)
{
    // One meter at primary address 1 with one reply; the other addresses stay silent and have to
    // be listed as not found.
    mbustest::ScriptedGateway gateway({{{1, "12345678", {Meter1}}}});
    ShowWindow();
    SetAddress(QStringLiteral("127.0.0.2"));
    EXPECT_EQ(Buttons(), QStringList{"Start Scan"});
    platform::SaveScreenshot(W(), QStringLiteral("scan_state1_options"));
    testsupport::Click(W().Btn_StartScan);
    EXPECT_EQ(Buttons(), (QStringList{"Stop Scan", "Abort Scan"}));
    EXPECT_EQ(W().L_ScanProgress->Caption(), "Scan in Progress...");
    EXPECT_TRUE(W().LB_AvailableDevice->isVisibleTo(&W()));
    EXPECT_FALSE(W().VST->isVisibleTo(&W()));
    // Addresses 0 to 250 make 251 lines. The end of the worker's scan alone is not enough to wait
    // for, as the list may still lack lines. The window changes to its result state only in
    // TickAfterScan below, so the progress list can be examined in between.
    ASSERT_TRUE(testsupport::WaitFor([] { return !Worker().FInScan && W().LB_AvailableDevice->count() == 251; }));
    TListBox& list = *W().LB_AvailableDevice;
    EXPECT_EQ(list.Items().Strings(0), "ID = 0\t[NOT FOUND]");
    EXPECT_EQ(list.Items().Strings(1), "ID = 1\t");
    EXPECT_EQ(list.Items().Strings(250), "ID = 250\t[NOT FOUND]");
    // The list may have scrolled down during the scan, and a selection would change the colours,
    // so the first lines are brought into view unselected before the picture is taken.
    list.scrollToItem(list.item(0), QAbstractItemView::PositionAtTop);
    list.clearSelection();
    const QImage picture = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts the pixels of an area that match a colour. QRect's bottom and right are the last row
    // and column inside it, hence the <= in both loops. The area must lie within the picture, as
    // nothing clips it.
    const auto count = [&](const std::function<bool(QRgb)>& colour, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += colour(picture.pixel(x, y));
        return n;
    };
    const int h = list.ItemHeight();
    // Text is drawn smoothed: a pixel counts by its main colour.
    const auto red = [](QRgb p) { return qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100; };
    const auto blue = [](QRgb p) { return qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100; };
    // The test asks for more than 10 matching pixels and not for an exact number, which would
    // depend on the font. The first line must be red on both sides of x 70 and without blue; the
    // meter's line, one item height lower, must be the reverse.
    EXPECT_GT(count(red, QRect(0, 0, 70, h)), 10) << "ID = 0 in the first box";
    EXPECT_GT(count(red, QRect(70, 0, 100, h)), 10) << "[NOT FOUND] from x 70";
    EXPECT_EQ(count(blue, QRect(0, 0, 200, h)), 0);
    EXPECT_GT(count(blue, QRect(0, h, 70, h)), 10) << "the meter's line";
    EXPECT_EQ(count(red, QRect(0, h, 200, h)), 0);

    TickAfterScan();
    EXPECT_EQ(Buttons(), (QStringList{"New Scan", "Save Conf.", "Save Node Add. Conf."}));
    EXPECT_EQ(W().L_ScanProgress->Caption(), "Number of Slaves");
    EXPECT_EQ(W().L_Num_Slave->Caption(), "1");
    EXPECT_FALSE(W().LB_AvailableDevice->isVisibleTo(&W()));
    ASSERT_EQ(W().VST->topLevelItemCount(), 1);
    QTreeWidgetItem* slave = W().VST->topLevelItem(0);
    // The number 1091 is 0x0443, the three letters packed five bits each: 1 * 1024 + 2 * 32 + 3
    // gives ABC.
    EXPECT_EQ(slave->text(0), "Primary Address = 1 - Secondary Address = 12345678 - Manufacturer = ABC(1091) - "
                              "Version = 1 - Type = 7");
    ASSERT_EQ(slave->childCount(), 2);
    QTreeWidgetItem* record = slave->child(0);
    // The data bytes 78 56 34 12 are low byte first, so they read 0x12345678, or 305419896. VIF 13
    // means thousandths of a cubic metre, which gives 305419.896.
    EXPECT_EQ(record->text(0), "Value = 305419.896 - Type = Volume m3 (U0S0T0)");
    ASSERT_EQ(record->childCount(), 12);
    EXPECT_EQ(record->child(0)->text(0), "Storage Number = 0");
    EXPECT_EQ(record->child(8)->text(0), "VIF = $13");
    EXPECT_EQ(record->child(11)->text(0), "DATA = $78563412");
    EXPECT_EQ(TCheckTreeView::CheckState(slave), Qt::Checked);
    EXPECT_EQ(TCheckTreeView::CheckState(record), Qt::Checked);
    // Only the meter and its records can be ticked; the detail lines below a record carry no box.
    EXPECT_FALSE(TCheckTreeView::HasCheckBox(record->child(0)));
    EXPECT_EQ(static_cast<TMyRec*>(TCheckTreeView::NodeData(record))->Caption, record->text(0));
    W().VST->expandAll();
    platform::SaveScreenshot(W(), QStringLiteral("scan_state3_wired_result"));

    testsupport::Click(W().Btn_NewScan);
    EXPECT_EQ(Buttons(), QStringList{"Start Scan"});
    EXPECT_EQ(W().VST->topLevelItemCount(), 0);
    // New Scan must empty the shared list as well as the tree, or the old meters would be counted
    // in the next result. The count is read under the list's lock.
    std::lock_guard lock(List_Slave_MBus.Lock());
    EXPECT_EQ(List_Slave_MBus.Count(), 0);
}

TEST_F(ScanWindowTest, GatewayWithoutAnalyzerAndStartsWhileScanningAreRefused)
{
    mbustest::GatewayModel model;
    // The gateway does answer, but with a text that is not accepted as that of an analyzer.
    model.enableAnswer = "foo";
    mbustest::ScriptedGateway gateway(model);
    ShowWindow();
    // Without this the worker could finish before the second start is tried, and the refusal would
    // depend on timing. Here FInScan is certain to be still set at that moment.
    SetAddress(QStringLiteral("127.0.0.2"));
    // The worker holds still until its run event is set again.
    Worker().Event_Run().ResetEvent();
    testsupport::Click(W().Btn_StartScan);
    ASSERT_TRUE(Worker().FInScan);
    seams->AnswerMessage(mrOk);
    // Called directly, as the Start button is no longer on show during a scan. The refusal leaves
    // the running scan and its buttons as they were.
    W().StartScan();
    EXPECT_EQ(NewMessages(), QStringList{Lang_Texts[2126]});
    EXPECT_EQ(Buttons(), (QStringList{"Stop Scan", "Abort Scan"}));
    Worker().Event_Run().SetEvent();
    // The error message comes up during the tick, so its answer has to be waiting beforehand.
    // Result 2 leads back to the options and not to an empty tree.
    seams->AnswerMessage(mrOk);
    TickAfterScan();
    EXPECT_EQ(Worker().FResult, 2);
    EXPECT_EQ(NewMessages(), QStringList{"Error! Device Analyzer not found"});
    EXPECT_EQ(Buttons(), QStringList{"Start Scan"});
}

TEST_F(ScanWindowTest, StartThatCannotOpenItsEndpointShowsWhyAndKeepsTheOptions)
{
    // This endpoint lives until the end of the test and so keeps the port occupied for the
    // wireless case.
    TUdpEndpoint taken;
    constexpr quint16 Port = 47333;
    taken.AddBinding(QString(), Port);
    taken.SetActive(true);
    const struct {
        const char* name;
        int formType;
        std::function<void()> prepare;
    } cases[] = {
        {"wired from an address not of this machine", 0,
         [] { Worker().UDP_Server().AddBinding(QStringLiteral("192.0.2.1"), 0); }},
        {"wireless on a port already taken", 1,
         [] {
             W().CB_ScanMethod->SetItemIndex(1);
             W().Move_Object_Type_Form();
             W().E_Port->SetText(QString::number(Port));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        W().Form_Type = c.formType;
        ShowWindow();
        // Runs after the window is shown and before the start, since the wireless case changes
        // controls of the open form.
        c.prepare();
        seams->AnswerMessage(mrOk);
        testsupport::Click(W().Btn_StartScan);
        const QStringList messages = NewMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("bind"), Qt::CaseInsensitive)) << messages[0].toStdString();
        // A failed start must leave no trace: the options stay, the worker is not marked as
        // scanning and the timer is off.
        EXPECT_EQ(Buttons(), QStringList{"Start Scan"});
        EXPECT_FALSE(Worker().FInScan);
        EXPECT_FALSE(W().T_InScan->Enabled());
        W().Close();
        // Removes the binding of the wired case, which would otherwise make the wireless start
        // fail for the wrong reason.
        Worker().UDP_Server().ClearBindings();
    }
}

TEST_F(ScanWindowTest, ClosingMidScanPausesTheWorkerAndTheNextShowingScansAgain)
{
    mbustest::ScriptedGateway gateway({{{1, "12345678", {Meter1}}}});
    ShowWindow();
    SetAddress(QStringLiteral("127.0.0.2"));
    testsupport::Click(W().Btn_StartScan);
    // Two lines mean the list has reached ID = 1, the meter's own address, while most of the 251
    // addresses are still to come. The window is thus closed in the middle of a scan.
    ASSERT_TRUE(testsupport::WaitFor([] { return W().LB_AvailableDevice->count() >= 2; }));
    W().Close();
    EXPECT_FALSE(Worker().FInScan);
    // A wait of 0 only looks at the event: unset means the worker is paused, and showing the
    // window sets it again.
    EXPECT_FALSE(Worker().Event_Run().WaitFor(0));
    ShowWindow();
    EXPECT_TRUE(Worker().Event_Run().WaitFor(0));
    EXPECT_EQ(Buttons(), QStringList{"Start Scan"});
    // Showing the window may load the address anew, so the gateway's address is entered after each
    // showing.
    SetAddress(QStringLiteral("127.0.0.2"));
    testsupport::Click(W().Btn_StartScan);
    // The second scan may already be over when this line runs, so a finished result of 1 is
    // accepted as well as a scan in progress.
    ASSERT_TRUE(Worker().FInScan || Worker().FResult == 1);
    TickAfterScan();
    // One and not two: whatever the interrupted scan had found must not be added to the new
    // result.
    EXPECT_EQ(W().L_Num_Slave->Caption(), "1");
}

} // namespace
