// The scan window listening for wireless meters through a scripted gateway
// with a Telit module: the table rows, the tree of the picked meter and its
// ticks, the key entry of an encrypted meter, and a meter whose records a
// newer telegram replaces while its tree is shown.

#include "tests/app/mbus/scan/ScanWindowFixture.h"

#include "grid/engine/ExGrid.h"
#include "tests/app/mbus/aes/OpenSslPeer.h"
#include "app/mbus/scan/UMBusScanDecodeTelegram.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/app/mbus/scan/WirelessGateway.h"
#include "tests/platform/ui/controls/tree/TreeClicks.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"

#include <QCursor>

namespace {

using mbustest::Hex;

constexpr quint16 Port = 47341;
using mbustest::Key;
// Manufacturer "ABC" (0443h), version 1, device type 7.
const QByteArray PlainMeter = Hex("44 4304 78563412 01 07") + Hex("7A 5A 00 00 05") + Hex("2F2F 04 13 78563412");
// The same meter sending its records encrypted (mode 5 without an extended
// link layer, which no key opens here).
const QByteArray EncryptedPlainMeter = Hex("44 4304 78563412 01 07") + Hex("7A 5B 00 10 05") + QByteArray(16, '\x55');

QByteArray EncryptedMeter()
{
    const QByteArray plain = Hex("2F2F 04 13 78563412 2F2F2F2F2F2F2F2F");
    const QByteArray iv = Hex("4304 21436587 01 07") + QByteArray(8, '\x5A');
    return Hex("44 4304 21436587 01 07 8C 20 33 7A 5A 00 10 05") + aespeer::Cipher(Key, iv, plain, true);
}

// What a Telit module hands on: L, the telegram, two bytes and the signal byte.
QByteArray TelitDatagram(const QByteArray& body)
{
    return char(body.size() + 1) + body + QByteArray(2, '\0') + '\x50';
}

using mbustest::Meter;

class WirelessWindowTest : public mbustest::ScanWindow {
protected:
    void SetUp() override
    {
        ScanWindow::SetUp();
        W().Form_Type = 1;
        Worker().UDP_Server().AddBinding(QStringLiteral("127.0.0.1"), Port);
        ShowWindow();
        W().CB_ScanMethod->SetItemIndex(1);
        W().Move_Object_Type_Form();
        SetAddress(QStringLiteral("127.0.0.2"));
        W().E_Port->SetText(QString::number(Port));
    }
    void Listen()
    {
        testsupport::Click(W().Btn_StartScan);
        EXPECT_EQ(Buttons(), (QStringList{"Stop Scan", "Abort Scan"}));
        ASSERT_TRUE(testsupport::WaitFor([] { return Worker().Step_Scan == 134; }));
    }
    // Sends a telegram and waits until its row shows it in `colour`.
    void Hear(const QByteArray& body, int row, TColor colour)
    {
        gateway.SendTo(QStringLiteral("127.0.0.1"), Port, TelitDatagram(body));
        ASSERT_TRUE(testsupport::WaitFor([&] {
            return W().ESG_Wireless->RowCount() > row && W().ESG_Wireless->Colors(1, row) == colour;
        }));
    }
    QPoint CellCentre(int col, int row) const
    {
        const TRect cell = W().ESG_Wireless->CellRect(col, row);
        return QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    }
    // Scrolls the row into view, as a person would, and clicks it.
    void ClickRow(int row)
    {
        TExStringGrid& grid = *W().ESG_Wireless;
        // a meter just heard reaches the window's grid with its next refresh
        EXPECT_TRUE(testsupport::WaitFor([&] { return grid.RowCount() > row; }));
        if (row >= grid.TopRow() + grid.VisibleRowCount())
            grid.SetTopRow(row - grid.VisibleRowCount() + 1);
        QApplication::processEvents();
        testsupport::Click(grid.viewport(), CellCentre(2, row));
    }
    // Stops the listening and saves the meters with Save Conf.: the file written.
    QByteArray StopAndSave()
    {
        testsupport::Click(W().Btn_StopScan);
        TickAfterScan();
        seams->AnswerMessage(mrOk);
        testsupport::Click(W().Btn_SaveConf);
        EXPECT_EQ(seams->Pending(), 0);
        return testsupport::ReadFileBytes(File_M_Bus);
    }

    static constexpr TColor Red = 0x00B9BBFF;
    static constexpr TColor Green = 0x00A8FFA8;
    mbustest::WirelessModel model;
    mbustest::ScriptedGateway gateway{[this](const QByteArray& r) { return model.answer(r); }, Port};
};

TEST_F(WirelessWindowTest, MetersHeardFillTheTableAndTheTreeOfThePickedOne)
{
    Listen();
    Hear(PlainMeter, 1, Green);
    Hear(EncryptedMeter(), 2, Red);
    TExStringGrid& grid = *W().ESG_Wireless;
    const QStringList row1 = {"1", "", "0x44", "ABC(0443)", "12345678", "1 (01)", "7 (07)",
                              "ABC(0443)", "12345678", "1 (01)", "7 (07)", "-82"};
    for (int c : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(grid.Cells(c, 1), row1[c]) << c;
    EXPECT_FALSE(grid.Cells(1, 1).isEmpty()) << "the reception time";
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(grid.Colors(c, 1), Green) << c;
        EXPECT_EQ(grid.Colors(c, 2), Red) << c;
    }
    EXPECT_EQ(grid.Cells(4, 2), "87654321");

    ClickRow(2);
    ASSERT_EQ(W().VST_Wireless->topLevelItemCount(), 1);
    EXPECT_EQ(W().VST_Wireless->topLevelItem(0)->text(0),
              "Manufacturer = ABC - Address = 87654321 - Version = 1 - Device Type = 7 - CRIPTED!!");
    ClickRow(1);
    QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
    EXPECT_EQ(meter->text(0), "Manufacturer = ABC - Address = 12345678 - Version = 1 - Device Type = 7 - ");
    ASSERT_EQ(meter->childCount(), 3);
    EXPECT_EQ(meter->child(0)->text(0), "Idle Filler");
    QTreeWidgetItem* volume = meter->child(2);
    EXPECT_EQ(volume->text(0), "Value = 305419.896 - Type = Volume m3 (U0S0T0)");
    EXPECT_EQ(volume->childCount(), 12);
    treetest::ClickCheckBox(*W().VST_Wireless, volume);
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        EXPECT_FALSE(mbustest::Record(Meter(0).List_Var, 2).Enable);
        EXPECT_TRUE(mbustest::Record(Meter(0).List_Var, 0).Enable);
        EXPECT_TRUE(Meter(0).Enable);
    }
    treetest::ClickCheckBox(*W().VST_Wireless, meter);
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        EXPECT_TRUE(mbustest::Record(Meter(0).List_Var, 2).Enable) << "the meter's tick ticks its records";
    }

    testsupport::DoubleClick(W().ESG_Wireless->viewport(), CellCentre(2, 1));
    EXPECT_TRUE(seams->Shown().empty()) << "a plain meter takes no key";

    testsupport::Click(W().Btn_StopScan);
    TickAfterScan();
    EXPECT_EQ(Buttons(), (QStringList{"New Scan", "Save Conf.", "Save Node Add. Conf."}));
    EXPECT_TRUE(W().P_View_Wireless->isVisibleTo(&W()));
    platform::SaveScreenshot(W(), QStringLiteral("scan_state5_wireless_result"));
}

TEST_F(WirelessWindowTest, KeyOfAnEncryptedMeterIsTakenAtTheMouseAndDecryptsItsNextTelegram)
{
    Listen();
    Hear(EncryptedMeter(), 1, Red);
    // Near the bottom-right corner of the client area the dialog is moved back inside it.
    const QPoint corner = W().mapToGlobal(QPoint(W().ClientWidth() - 5, W().ClientHeight() - 5));
    QCursor::setPos(corner);
    QRect placed;
    seams->HandleModal(*FInsertKeyWireless, [&] {
        placed = FInsertKeyWireless->geometry();
        FInsertKeyWireless->E_Key->setFocus();
        testsupport::TypeText(*FInsertKeyWireless, QStringLiteral("000102030405060708090a0b0c0d0e0f"));
        EXPECT_EQ(FInsertKeyWireless->E_Key->Text(), "000102030405060708090A0B0C0D0E0F");
        testsupport::Click(FInsertKeyWireless->Btn_OK);
    });
    testsupport::DoubleClick(W().ESG_Wireless->viewport(), CellCentre(2, 1));
    ASSERT_EQ(seams->Shown().size(), 1u);
    EXPECT_EQ(placed.bottomRight(), W().mapToGlobal(QPoint(W().ClientWidth() - 1, W().ClientHeight() - 1)));
    ASSERT_TRUE(testsupport::WaitFor([&] { return gateway.Received().contains("ATS485=15\r"); }));
    const QList<QByteArray> sent = gateway.Received();
    EXPECT_TRUE(sent.contains("ATS470=0\r"));
    EXPECT_TRUE(sent.contains("ATS471=1\r"));
    ASSERT_TRUE(testsupport::WaitFor([] { return Worker().Step_Scan == 134; }));
    Hear(EncryptedMeter(), 1, Green);
    ClickRow(1);
    QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
    EXPECT_FALSE(meter->text(0).contains("CRIPTED"));
    ASSERT_GE(meter->childCount(), 3);
    EXPECT_EQ(meter->child(2)->text(0), "Value = 305419.896 - Type = Volume m3 (U0S0T0)");
}

TEST_F(WirelessWindowTest, ShownTreeOutlivesTheRecordsANewerTelegramReplaces)
{
    Listen();
    Hear(PlainMeter, 1, Green);
    ClickRow(1);
    QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
    QStringList before;
    for (int k = 0; k < meter->childCount(); ++k)
        before << meter->child(k)->text(0);
    // The same meter again, with a new value: its records are made anew.
    QByteArray newer = PlainMeter;
    newer.replace(Hex("04 13 78563412"), Hex("04 13 79563412"));
    gateway.SendTo(QStringLiteral("127.0.0.1"), Port, TelitDatagram(newer));
    ASSERT_TRUE(testsupport::WaitFor([&] {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        return Meter(0).List_Var.Count() == 3 && mbustest::Record(Meter(0).List_Var, 2).ValueStr == "305419.897";
    }));
    QApplication::processEvents();
    QStringList after;
    for (int k = 0; k < meter->childCount(); ++k)
        after << meter->child(k)->text(0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.value(2), "Value = 305419.896 - Type = Volume m3 (U0S0T0)");
    W().VST_Wireless->update();
    QApplication::processEvents();
    // The node shows the record the newer telegram repeats: its tick
    // reaches that record.
    treetest::ClickCheckBox(*W().VST_Wireless, meter->child(2));
    EXPECT_EQ(TCheckTreeView::CheckState(meter->child(2)), Qt::Unchecked);
    std::lock_guard lock(List_Slave_wMBus.Lock());
    for (int k = 0; k < Meter(0).List_Var.Count(); ++k)
        EXPECT_EQ(mbustest::Record(Meter(0).List_Var, k).Enable, k != 2) << k;
}

// What the user unticked stays unticked when the meter transmits again, in
// the tree and in the saved network file, until the user ticks it again.
TEST_F(WirelessWindowTest, AnUntickedRecordStaysUntickedWhenTheMeterSendsAgain)
{
    Listen();
    Hear(PlainMeter, 1, Green);
    ClickRow(1);
    QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
    ASSERT_EQ(meter->childCount(), 3);
    treetest::ClickCheckBox(*W().VST_Wireless, meter->child(2));
    ASSERT_EQ(TCheckTreeView::CheckState(meter->child(2)), Qt::Unchecked);

    QByteArray newer = PlainMeter;
    newer.replace(Hex("04 13 78563412"), Hex("04 13 79563412"));
    gateway.SendTo(QStringLiteral("127.0.0.1"), Port, TelitDatagram(newer));
    ASSERT_TRUE(testsupport::WaitFor([&] {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        return Meter(0).List_Var.Count() == 3 && mbustest::Record(Meter(0).List_Var, 2).ValueStr == "305419.897";
    }));
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        EXPECT_FALSE(mbustest::Record(Meter(0).List_Var, 2).Enable);
        EXPECT_TRUE(mbustest::Record(Meter(0).List_Var, 1).Enable);
    }
    // Shown again, the tree shows the newer value and the user's tick.
    ClickRow(1);
    meter = W().VST_Wireless->topLevelItem(0);
    ASSERT_EQ(meter->childCount(), 3);
    EXPECT_EQ(meter->child(2)->text(0), "Value = 305419.897 - Type = Volume m3 (U0S0T0)");
    EXPECT_EQ(TCheckTreeView::CheckState(meter->child(2)), Qt::Unchecked);

    const QByteArray saved = StopAndSave();
    EXPECT_TRUE(saved.contains("Desc=\"Volume m3 (U0S0T0)\" Type=\"2\"")) << saved.toStdString();
    // Only the volume is a real record: its variable is written unticked.
    EXPECT_TRUE(saved.contains("<Variabile Enable=\"0\" Position=\"3\"")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("Enable=\"1\" Position=\"3\"")) << saved.toStdString();
}

// A telegram that cannot be decrypted after one that was read says so in the
// meter's line and leaves its records and the user's ticks as they were, in
// the tree and in the saved network file.
TEST_F(WirelessWindowTest, AnUndecryptableTelegramLeavesTheRecordsAndTicks)
{
    Listen();
    Hear(PlainMeter, 1, Green);
    ClickRow(1);
    QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
    ASSERT_EQ(meter->childCount(), 3);
    treetest::ClickCheckBox(*W().VST_Wireless, meter->child(2));
    ASSERT_EQ(TCheckTreeView::CheckState(meter->child(2)), Qt::Unchecked);

    Hear(EncryptedPlainMeter, 1, Red);
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        ASSERT_EQ(Meter(0).List_Var.Count(), 3);
        EXPECT_FALSE(mbustest::Record(Meter(0).List_Var, 2).Enable);
    }
    ClickRow(1);
    meter = W().VST_Wireless->topLevelItem(0);
    EXPECT_TRUE(meter->text(0).contains("CRIPTED!!")) << meter->text(0).toStdString();
    ASSERT_EQ(meter->childCount(), 3);
    EXPECT_EQ(meter->child(2)->text(0), "Value = 305419.896 - Type = Volume m3 (U0S0T0)");
    EXPECT_EQ(TCheckTreeView::CheckState(meter->child(2)), Qt::Unchecked);

    const QByteArray saved = StopAndSave();
    EXPECT_TRUE(saved.contains("<Variabile Enable=\"0\" Position=\"3\"")) << saved.toStdString();
}

// Meters that send something else between two full telegrams, each unticked
// on its flow temperature in the tree: the tick stays off in the tree and in
// the saved network file, also where the user ticked it back while the
// record was away.
TEST_F(WirelessWindowTest, TicksStayThroughEveryTelegramBetweenTwoFullOnes)
{
    Listen();
    const auto cases = mbustest::TelegramsBetween(Hex("44 4304 78563412 01 07"));
    quint8 signal = 0x50;
    // Sends the telegram of meter i and waits until the meter has it.
    const auto hear = [&](int i, const QByteArray& body) {
        gateway.SendTo(QStringLiteral("127.0.0.1"), Port, char(body.size() + 1) + body + QByteArray(2, '\0') + char(signal));
        const qint8 rssi = Telegram_RSSI(rmTelit, signal++);
        ASSERT_TRUE(testsupport::WaitFor([&] {
            std::lock_guard lock(List_Slave_wMBus.Lock());
            return List_Slave_wMBus.Count() > i && Meter(i).RSSI == rssi;
        }));
        QApplication::processEvents();
    };
    const auto checks = [&] {
        QList<Qt::CheckState> out;
        QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
        for (int k = 0; meter && k < meter->childCount(); ++k)
            out << TCheckTreeView::CheckState(meter->child(k));
        return out;
    };
    const QList<Qt::CheckState> flowOff = {Qt::Checked, Qt::Unchecked, Qt::Checked};
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[size_t(i)].name);
        // Each meter its own address; the telegrams are the table's.
        const QByteArray link = Hex("44 4304") + char(0x10 + i) + Hex("563412 01 07");
        const QByteArray between = mbustest::TelegramsBetween(link)[size_t(i)].body;
        const QByteArray full = mbustest::FullTelegram(link);
        hear(i, full);
        ClickRow(i + 1);
        const QString address = QStringLiteral("Address = 123456%1 ").arg(0x10 + i, 2, 16);
        // the tree shows the clicked meter once the window has served its events
        ASSERT_TRUE(testsupport::WaitFor([&] {
            const QTreeWidgetItem* meter = W().VST_Wireless->topLevelItem(0);
            return meter && meter->text(0).contains(address) && checks().size() == 3;
        }, 5000));
        treetest::ClickCheckBox(*W().VST_Wireless, W().VST_Wireless->topLevelItem(0)->child(1));
        ASSERT_EQ(checks(), flowOff);
        hear(i, between);
        hear(i, full);
        {
            std::lock_guard lock(List_Slave_wMBus.Lock());
            ASSERT_EQ(Meter(i).List_Var.Count(), 3);
            EXPECT_FALSE(mbustest::Record(Meter(i).List_Var, 1).Enable);
        }
        ClickRow(i + 1);
        ASSERT_TRUE(W().VST_Wireless->topLevelItem(0)->text(0).contains(address));
        EXPECT_EQ(checks(), flowOff) << "the tree shown again";
    }
    // The last meter ticked back while its short telegram is what it holds,
    // and unticked again before its full one returns.
    const int last = int(cases.size()) - 1;
    const QByteArray link = Hex("44 4304") + char(0x10 + last) + Hex("563412 01 07");
    QTreeWidgetItem* flow = W().VST_Wireless->topLevelItem(0)->child(1);
    hear(last, link + Hex("7A 5B 00 00 00 04 13 79563412"));
    treetest::ClickCheckBox(*W().VST_Wireless, flow);
    hear(last, mbustest::FullTelegram(link));
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        EXPECT_TRUE(mbustest::Record(Meter(last).List_Var, 1).Enable);
    }
    treetest::ClickCheckBox(*W().VST_Wireless, flow);

    const QByteArray saved = StopAndSave();
    EXPECT_EQ(saved.count("<Variabile Enable=\"0\" Position=\"2\""), qsizetype(cases.size())) << saved.toStdString();
    EXPECT_EQ(saved.count("Enable=\"1\" Position=\"2\""), 0) << saved.toStdString();
    EXPECT_EQ(saved.count("<Variabile Enable=\"1\" Position=\"3\""), qsizetype(cases.size()));
}

} // namespace
