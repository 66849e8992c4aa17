// The wireless listening stepped by hand on the test thread, through a link
// that answers as a Telit or RadioCrafts module would, under a clock the
// test moves; and once over UDP with the worker's own thread.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Events.h"
#include "platform/net/UdpEndpoint.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/app/mbus/scan/WirelessGateway.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <mutex>

namespace {

using mbustest::Bytes;
using mbustest::Hex;

// All sixteen bytes differ, so a byte sent in the wrong place or order shows up in the expected
// requests. The last one, 0xFF, must come out as 255 in a decimal command, which a signed reading
// would turn into -1.
const std::array<quint8, 16> TestKey = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                        0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0xFF};

// Adds a meter to the wireless list and returns its index.
int AddMeter(quint16 manufacturer = 0x2D2C, quint32 address = 0x12345678, quint8 version = 1, quint8 type = 7)
{
    auto* s = new TSlave_wMBus;
    s->ALA_Manufacturer = manufacturer;
    s->ALA_Address = qint32(address);
    s->ALA_Version = version;
    s->ALA_DeviceType = type;
    // -1 stands for a meter without an entry in the module's key table. The key tests rely on this
    // start value to tell a refused key from an assigned entry.
    s->RadioCrafts_Ind_Tab_Decript = -1;
    // The meter is filled in before the lock is taken, so the shared list never holds a half-built
    // one.
    std::lock_guard lock(List_Slave_wMBus.Lock());
    return List_Slave_wMBus.Add(s);
}

using mbustest::Meter;

// Fixture that plays the worker's thread: each call of Scan_Decode_Wireless makes one step,
// requests go to `link`, which records them in `sent` and answers through `model`, and time passes
// only when `now` is moved. The meter list is global, so it is emptied before and after each test.
class WirelessStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock function captures the fixture, so TearDown has to take it out again before
        // `now` is gone.
        platform::SetClockForTesting([this] { return quint64(now.load()); });
        worker.SetLinkForTesting(&link);
        worker.SetPausesForTesting({0, 0, 0, 0});
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }
    void TearDown() override
    {
        // `link` is declared after `worker` and so is destroyed first; detaching it here keeps the
        // worker from holding a pointer to a dead link.
        worker.SetLinkForTesting(nullptr);
        platform::ResetClock();
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }
    // Channel and mode are the values the tests vary; address and port stay fixed, and 5100 is the
    // port expected later for the requests sent.
    bool Start(int mode, int channel = 2)
    {
        return worker.Start_Scan_Wireless(shEthernet, "127.0.0.2", false, nullptr, false, channel, mode, 5100);
    }
    // Steps until the listening listens or ends, moving the clock by `tick` ms.
    void Run(int tick = 1, int limit = 20000)
    {
        // The step comes before the check, so a Run begun while listening still makes at least one
        // step. After Stop_Scan or a new key that step must find or leave the worker off its
        // listening step, or Run returns early. `limit` ends a listening that never settles.
        for (int i = 0; i < limit && worker.FInScan; ++i) {
            worker.Scan_Decode_Wireless();
            now += quint32(tick);
            // 134 is the listening step with a Telit module, 320 the one with a RadioCrafts
            // module.
            const int step = worker.Step_Scan;
            if (step == 134 || step == 320)
                return;
        }
    }
    // What was sent after the detection of the module.
    QList<QByteArray> Configuration() const { return link.sent.mid(2); }

    std::atomic<quint32> now{1000};
    mbustest::WirelessModel model;
    // The order of these members matters: `link` takes a reference to `worker` and its answers
    // come from `model`, so both must exist before it and outlive it.
    TMBusScanDecode worker{false};
    mbustest::ModelLink link{worker, [this](const QByteArray& r) { return model.answer(r); }};
};

// Calls the frame builders directly, without starting a scan. The key builders take the meter from
// the list through Wireless_Key_Index, which is why one meter is added first.
TEST_F(WirelessStepsTest, FramesAreBuiltByteForByte)
{
    AddMeter();
    worker.Wireless_Key_Index = 0;
    worker.Wireless_Key = TestKey;
    // The five configurations differ only in their second byte: modes 1, 5, 11, 15 and 17 give 03,
    // 01, 0A, 11 and 10. The key header has its numbers low byte first: address 0x12345678 becomes
    // 78 56 34 12 and manufacturer 0x2D2C becomes 2C 2D, followed by version and type.
    const struct {
        const char* name;
        std::function<void()> build;
        QByteArray bytes;
    } cases[] = {
        {"config S", [&] { worker.wMBusMode = 1, worker.Build_Radio_Config(); }, Hex("03 03 04 00 05 01 12 01 16 17 3A 01 3D 02 37 01")},
        {"config T", [&] { worker.wMBusMode = 5, worker.Build_Radio_Config(); }, Hex("03 01 04 00 05 01 12 01 16 17 3A 01 3D 02 37 01")},
        {"config C", [&] { worker.wMBusMode = 11, worker.Build_Radio_Config(); }, Hex("03 0A 04 00 05 01 12 01 16 17 3A 01 3D 02 37 01")},
        {"config N1", [&] { worker.wMBusMode = 15, worker.Build_Radio_Config(); }, Hex("03 11 04 00 05 01 12 01 16 17 3A 01 3D 02 37 01")},
        {"config N2", [&] { worker.wMBusMode = 17, worker.Build_Radio_Config(); }, Hex("03 10 04 00 05 01 12 01 16 17 3A 01 3D 02 37 01")},
        {"key header", [&] { worker.Build_Key_Header(); }, Hex("78 56 34 12 2C 2D 01 07")},
        {"key data", [&] { worker.Build_Key_Data(); }, Hex("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E FF")},
        {"zero request", [&] { worker.Build_Zero_Request(); }, Hex("00 00 00 00 00 00 00 00")},
    };
    for (const auto& c : cases) {
        c.build();
        EXPECT_EQ(worker.Req_Array.toHex(' '), c.bytes.toHex(' ')) << c.name;
    }
}

// ATS400 carries the mode itself. Mode 11 also sets registers 421, 442 and 454, which mode 15 must
// leave out, so both the content and the order of the commands are compared.
TEST_F(WirelessStepsTest, TelitIsConfiguredForTheMode)
{
    const QList<QByteArray> common1 = {"+++", "ATR\r"};
    const struct {
        int mode;
        QList<QByteArray> commands;
    } cases[] = {
        {15, {"+++", "ATR\r", "ATS400=15\r", "ATS401=0\r", "ATS402=191\r", "ATS420=2\r", "ATS422=3\r", "ATS430=5\r",
              "ATS431=5\r", "ATS440=0\r", "ATS441=0\r", "ATS452=0\r", "ATS453=0\r", "ATO\r"}},
        {11, {"+++", "ATR\r", "ATS400=11\r", "ATS401=0\r", "ATS402=191\r", "ATS420=2\r", "ATS421=0\r", "ATS422=3\r",
              "ATS430=5\r", "ATS431=5\r", "ATS440=0\r", "ATS441=0\r", "ATS442=0\r", "ATS452=0\r", "ATS453=0\r",
              "ATS454=0\r", "ATO\r"}},
    };
    for (const auto& c : cases) {
        link.sent.clear();
        // The case before leaves the worker listening, so the flag is cleared by hand to let the
        // next one start from the beginning.
        worker.FInScan = false;
        ASSERT_TRUE(Start(c.mode));
        Run();
        EXPECT_EQ(worker.Step_Scan, 134) << c.mode;
        EXPECT_TRUE(worker.Wireless_Receive_Message) << c.mode;
        EXPECT_EQ(worker.RadioModule, rmTelit);
        ASSERT_GE(link.sent.size(), 2);
        EXPECT_EQ(link.sent[0], "Telvor_Enable_Configuration_Mode");
        EXPECT_EQ(link.sent[1], "Telvor_Type_Radio_Module");
        EXPECT_EQ(Configuration(), c.commands) << c.mode;
        // Turning the ports into a set folds the repeats together, so one request to another port
        // would be enough to fail.
        EXPECT_EQ(QSet<quint16>(link.ports.begin(), link.ports.end()), QSet<quint16>{5100});
    }
}

// Writing a key takes the module out of listening, sends the meter's identity and the key as
// register commands, and must end in listening again.
TEST_F(WirelessStepsTest, TelitKeyIsWrittenAndListeningResumes)
{
    ASSERT_TRUE(Start(5));
    Run();
    ASSERT_EQ(worker.Step_Scan, 134);
    const int index = AddMeter();
    link.sent.clear();
    ASSERT_TRUE(worker.Insert_Wireless_Key(index, TestKey));
    // The first call has already moved the worker off step 134, so a second key is refused until
    // Run has brought it back.
    EXPECT_FALSE(worker.Insert_Wireless_Key(index, TestKey)) << "not listening while the key is written";
    Run();
    EXPECT_EQ(worker.Step_Scan, 134);
    EXPECT_TRUE(worker.Wireless_Receive_Message);
    // The identity goes out one byte per register in decimal, low byte first: 0x2D2C gives 44 and
    // 45, 0x12345678 gives 120, 86, 52 and 18, then version 1 and type 7.
    QList<QByteArray> expected = {"+++", "ATS461=44\r", "ATS462=45\r", "ATS463=120\r", "ATS464=86\r", "ATS465=52\r",
                                  "ATS466=18\r", "ATS467=1\r", "ATS468=7\r"};
    // The key fills registers 470 to 485, so its last byte is sent as ATS485=255.
    for (int i = 0; i < 16; ++i)
        expected << "ATS" + QByteArray::number(470 + i) + "=" + QByteArray::number(TestKey[size_t(i)]) + "\r";
    expected << "ATS460=5\r" << "ATO\r";
    EXPECT_EQ(link.sent, expected);
    EXPECT_TRUE(Meter(index).Enable_Key);
    EXPECT_EQ(Meter(index).Key, TestKey);
    EXPECT_EQ(Meter(index).RadioCrafts_Ind_Tab_Decript, -1) << "a Telit module has no key table entries";
}

// Each case spoils one answer and expects the scan to end with result 2, leaving configuration
// mode as its last request. That request is sent once if the gateway answers it and three times if
// it stays silent.
TEST_F(WirelessStepsTest, WrongOrMissingAnswerEndsWithResultTwo)
{
    const struct {
        const char* name;
        bool telit;
        QList<QByteArray> wrong;
        QByteArray zeroAnswer;
        bool answersDisable;
        int disables;
    } cases[] = {
        {"Telit refuses ATR", true, {"ATR\r"}, {}, true, 1},
        {"Telit refuses the mode, gateway stays silent", true, {"ATS400=5\r"}, {}, false, 3},
        {"RadioCrafts 256-byte answer", false, {}, QByteArray(255, 'x') + '>', true, 1},
        {"RadioCrafts 257 bytes without the prompt", false, {}, QByteArray(257, 'x'), true, 1},
        {"unknown module", true, {"Telvor_Type_Radio_Module"}, {}, true, 1},
    };
    for (const auto& c : cases) {
        model.telit = c.telit;
        model.wrong = c.wrong;
        // An empty entry in the table keeps the model's own answer. The two long ones sit on
        // either side of the limit: 255 bytes plus the prompt make 256 and are refused although
        // the prompt is there.
        model.zeroAnswer = c.zeroAnswer.isEmpty() ? model.zeroAnswer : c.zeroAnswer;
        model.answersDisable = c.answersDisable;
        link.sent.clear();
        worker.FInScan = false;
        ASSERT_TRUE(Start(5));
        // Fifty milliseconds a step let the waits for a silent gateway run out well within the
        // step limit.
        Run(50);
        EXPECT_FALSE(worker.FInScan) << c.name;
        EXPECT_EQ(worker.FResult, 2) << c.name;
        EXPECT_EQ(link.sent.count("Telvor_Disable_Configuration_Mode"), c.disables) << c.name;
        EXPECT_EQ(link.sent.last(), "Telvor_Disable_Configuration_Mode") << c.name;
        // Back to the default answers, so that one case's faults don't reach the next.
        model = {};
    }
}

TEST_F(WirelessStepsTest, RadioCraftsErasesItsKeyTableAndWritesKeys)
{
    model.telit = false;
    ASSERT_TRUE(Start(5));
    Run();
    ASSERT_EQ(worker.Step_Scan, 320);
    EXPECT_EQ(worker.RadioModule, rmRadioCrafts);
    EXPECT_TRUE(worker.Wireless_Receive_Message);
    QList<QByteArray> expected = {Bytes({0}), "0", "M", Hex("03 01 04 00 05 01 12 01 16 17 3A 01 3D 02 37 01"), Bytes({0xFF})};
    // Entries 1 to 63 are each erased with three requests: the command, the entry number and eight
    // zero bytes in place of a meter's identity.
    for (int n = 1; n <= 63; ++n)
        expected << "B" << Bytes({n}) << QByteArray(8, '\0');
    expected << "X";
    EXPECT_EQ(Configuration(), expected);

    const int first = AddMeter();
    const int second = AddMeter(0x2D2C, 0x11111111);
    // The meter's identity and its key are written under the same entry number. The first meter
    // has list index 0 but gets entry 1, since entries count from 1.
    const QList<QByteArray> keyWrite = {Bytes({0}), "B", Bytes({1}), Hex("78 56 34 12 2C 2D 01 07"), "K", Bytes({1}),
                                        QByteArray(reinterpret_cast<const char*>(TestKey.data()), 16), "A", Bytes({1}),
                                        Bytes({0x00, 0x40}), "X"};
    for (int round = 0; round < 2; ++round) { // the second key for the meter reuses its entry
        link.sent.clear();
        ASSERT_TRUE(worker.Insert_Wireless_Key(first, TestKey)) << round;
        Run();
        EXPECT_EQ(worker.Step_Scan, 320);
        EXPECT_EQ(link.sent, keyWrite) << round;
        EXPECT_EQ(Meter(first).RadioCrafts_Ind_Tab_Decript, 1);
        // The counter names the next free entry, so it stays at 2 after the second round; 3 would
        // mean that the repeated key had used up another entry.
        EXPECT_EQ(worker.Index_RadioCrafts_Position_Used, 2);
    }

    // With entries 1 to 64 handed out the next meter gets no key, and no entry.
    worker.Index_RadioCrafts_Position_Used = 65;
    // The refusal must come before anything changes: the meter stays without key and entry, and
    // the module goes on listening at step 320.
    EXPECT_FALSE(worker.Insert_Wireless_Key(second, TestKey));
    EXPECT_EQ(Meter(second).RadioCrafts_Ind_Tab_Decript, -1);
    EXPECT_FALSE(Meter(second).Enable_Key);
    EXPECT_EQ(worker.Step_Scan, 320);
}

TEST_F(WirelessStepsTest, KeyOutsideListeningTakesNoEntry)
{
    model.telit = false;
    const int index = AddMeter();
    ASSERT_TRUE(Start(5));
    worker.Scan_Decode_Wireless(); // configuring, not listening
    // Set by hand because one step is too early for the module to be detected. The refusal then
    // has to come from the state of the scan, on the module kind that would hand out an entry.
    worker.RadioModule = rmRadioCrafts;
    EXPECT_FALSE(worker.Insert_Wireless_Key(index, TestKey));
    EXPECT_EQ(Meter(index).RadioCrafts_Ind_Tab_Decript, -1);
    // Still 1, the first entry, so the refused key did not use one up.
    EXPECT_EQ(worker.Index_RadioCrafts_Position_Used, 1);
    EXPECT_FALSE(Meter(index).Enable_Key);
    EXPECT_FALSE(worker.Insert_Wireless_Key(7, TestKey)) << "no such meter";
}

TEST_F(WirelessStepsTest, StopLeavesConfigurationModeAndTheDumpIsWritten)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("dump.xml"));
    worker.SaveXMLFile = dump;
    ASSERT_TRUE(Start(5));
    Run();
    ASSERT_EQ(worker.Step_Scan, 134);
    AddMeter();
    // Only asks for the stop; the steps made by Run leave configuration mode, close the link and
    // write the dump.
    worker.Stop_Scan();
    Run();
    EXPECT_FALSE(worker.FInScan);
    EXPECT_FALSE(worker.FStopScan);
    // Result 1 is an end by request, against 2 for a failed configuration.
    EXPECT_EQ(worker.FResult, 1);
    EXPECT_FALSE(worker.Wireless_Receive_Message);
    EXPECT_EQ(link.sent.last(), "Telvor_Disable_Configuration_Mode");
    EXPECT_EQ(link.sent.count("Telvor_Disable_Configuration_Mode"), 1)
        << "the gateway's answer to the first request is taken as an answer, not as a telegram";
    EXPECT_EQ(link.closes, 1);
    QFile f(dump);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // AddMeter sets no manufacturer text, hence the empty attribute. The address is written in
    // hexadecimal.
    EXPECT_TRUE(f.readAll().contains("<SCAN_M-Bus_Wireless><Node Manufacturer=\"\" Address=\"12345678\""));
}

TEST_F(WirelessStepsTest, SerialLinkSendsNothingUntilStopped)
{
    ASSERT_TRUE(worker.Start_Scan_Wireless(shSerial, "127.0.0.2", false, nullptr, false, 0, 5, 5100));
    // Twenty steps are made without reaching the link; the scan stays at step 0 until it is
    // aborted.
    for (int i = 0; i < 20; ++i)
        worker.Scan_Decode_Wireless();
    EXPECT_EQ(worker.Step_Scan, 0);
    worker.Abort_Scan();
    Run();
    EXPECT_FALSE(worker.FInScan);
    EXPECT_TRUE(link.sent.isEmpty());
}

// The worker's own thread and UDP endpoint against a gateway on 127.0.0.2.
TEST(WirelessUdpTest, TelegramFromTheGatewayReachesTheCallback)
{
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        List_Slave_wMBus.Clear();
    }
    constexpr quint16 Port = 47311;
    mbustest::WirelessModel model;
    mbustest::ScriptedGateway gateway([&](const QByteArray& r) { return model.answer(r); }, Port);
    TMBusScanDecode worker;
    worker.SetPausesForTesting({1, 1, 0, 0});
    worker.UDP_Server().AddBinding("127.0.0.1", Port);
    worker.Event_Run().SetEvent();
    std::mutex mutex;
    QList<int> heard;
    ASSERT_TRUE(worker.Start_Scan_Wireless(shEthernet, "127.0.0.2", false,
                                           [&](int index, TSlave_wMBus* slave) {
                                               // `heard` is filled from the callback while the test
                                               // thread polls it, so both sides take the mutex. A
                                               // missing slave is noted as -1, which can't be
                                               // mistaken for an index.
                                               std::lock_guard lock(mutex);
                                               heard << (slave ? index : -1);
                                           },
                                           false, 0, 5, Port));
    // Waits at most 500 times 10 ms, about five seconds, and gives up at once if the scan ends by
    // itself.
    for (int i = 0; i < 500 && worker.Step_Scan != 134 && worker.FInScan; ++i)
        QThread::msleep(10);
    ASSERT_EQ(worker.Step_Scan, 134);
    // L = 0x0F; a Telit datagram carries L + 3 bytes, the last the signal byte.
    const QByteArray telegram = Hex("0F 44 2C 2D 78 56 34 12 01 07 7A 01 00 00 00 00 00 50");
    gateway.SendTo("127.0.0.1", Port, telegram);
    for (int i = 0; i < 500; ++i) {
        {
            // The lock is dropped before the sleep, otherwise the callback could hardly get in
            // between two polls.
            std::lock_guard lock(mutex);
            if (!heard.isEmpty())
                break;
        }
        QThread::msleep(10);
    }
    {
        std::lock_guard lock(mutex);
        // Exactly one call, with a slave and index 0, is expected for the one telegram.
        EXPECT_EQ(heard, QList<int>{0});
    }
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        ASSERT_EQ(List_Slave_wMBus.Count(), 1);
        // The trailing byte 0x50 of the datagram is read as -82; the address bytes 78 56 34 12
        // arrive low byte first.
        EXPECT_EQ(Meter(0).RSSI, -82);
        EXPECT_EQ(Meter(0).ALA_Address, 0x12345678);
        List_Slave_wMBus.Clear();
    }
    worker.Stop_Scan();
    for (int i = 0; i < 500 && worker.FInScan; ++i)
        QThread::msleep(10);
    EXPECT_FALSE(worker.FInScan);
    EXPECT_EQ(worker.FResult, 1);
    const QList<QByteArray> received = gateway.Received();
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(received.first(), "Telvor_Enable_Configuration_Mode");
    EXPECT_EQ(received.last(), "Telvor_Disable_Configuration_Mode");
}

} // namespace
