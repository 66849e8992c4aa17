// The wired scan stepped by hand on the test thread, through a link that
// answers from a scripted gateway, under a clock the test moves.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/shell/UComon.h"
#include "platform/core/Clock.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/app/mbus/scan/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>

namespace {

using mbustest::Hex;
using Call = std::tuple<int, int, int, int>;

class ScanStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClockForTesting([this] { return quint64(now.load()); });
        worker.SetLinkForTesting(&link);
        worker.SetPausesForTesting({0, 0, 0, 0});
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }
    void TearDown() override
    {
        worker.SetLinkForTesting(nullptr);
        platform::ResetClock();
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }
    bool Start(int type = 0, bool remote = false, int baud = 2400)
    {
        return worker.Start_Scan(type, shEthernet, [this](int k, int v, int f, int s) { calls.push_back({k, v, f, s}); },
                                 remote, 0, false, 0, false, false, 1, baud, "127.0.0.2");
    }
    // Steps until the scan ends, moving the clock by `tick` ms per step.
    void RunToEnd(int tick = 1, int limit = 100000)
    {
        for (int i = 0; i < limit && worker.FInScan; ++i) {
            worker.Scan_Decode();
            now += quint32(tick);
        }
        ASSERT_FALSE(worker.FInScan);
    }

    std::atomic<quint32> now{1000};
    mbustest::GatewayModel model;
    TMBusScanDecode worker{false};
    mbustest::ModelLink link{worker, &model};
    std::vector<Call> calls;
};

TEST_F(ScanStepsTest, FramesAreBuiltByteForByte)
{
    const struct {
        const char* name;
        std::function<void()> build;
        const char* bytes;
    } cases[] = {
        {"REQ_UD2 count 0", [&] { worker.Build_REQ_UD2(5, 0); }, "10 7B 05 80 16"},
        {"REQ_UD2 count 1", [&] { worker.Build_REQ_UD2(5, 1); }, "10 5B 05 60 16"},
        {"fixed bit set", [&] { worker.Fix_C_Field = true, worker.Fix_C_Field_Value = 0x7F, worker.Build_REQ_UD2(5, 1); }, "10 7B 05 80 16"},
        {"fixed bit set, count 2", [&] { worker.Build_REQ_UD2(5, 2); }, "10 7B 05 80 16"},
        {"fixed bit clear", [&] { worker.Fix_C_Field_Value = 0, worker.Build_REQ_UD2(5, 0); }, "10 5B 05 60 16"},
        {"reset, fixed 0", [&] { worker.Build_Application_Reset(1); }, "68 03 03 68 53 01 50 A4 16"},
        {"reset", [&] { worker.Fix_C_Field = false, worker.Build_Application_Reset(1); }, "68 03 03 68 73 01 50 C4 16"},
        {"SND_NKE broadcast", [&] { worker.Build_SND_NKE(0xFF); }, "10 40 FF 3F 16"},
        {"first selection", [&] { worker.Index = {0, -1, -1, -1, -1, -1, -1, -1}, worker.Build_Select_Secondary(); },
         "68 0B 0B 68 73 FD 52 FF FF FF 0F FF FF FF FF CA 16"},
        {"full selection", [&] { worker.Index = {1, 2, 3, 4, 5, 6, 7, 8}, worker.Build_Select_Secondary(); },
         "68 0B 0B 68 73 FD 52 78 56 34 12 FF FF FF FF D2 16"},
        {"line 2400 even", [&] { worker.Baudrate = 2400, worker.Parity = 1, worker.Build_Set_MBus_Line(); },
         "54 65 6C 76 6F 72 5F 53 5F 4D 3A 00 00 09 60 2C 02"},
        {"line 2400 odd", [&] { worker.Parity = 2, worker.Build_Set_MBus_Line(); },
         "54 65 6C 76 6F 72 5F 53 5F 4D 3A 00 00 09 60 2C 01"},
        {"line 38400 none", [&] { worker.Baudrate = 38400, worker.Parity = 0, worker.Build_Set_MBus_Line(); },
         "54 65 6C 76 6F 72 5F 53 5F 4D 3A 00 00 96 00 2C 00"},
    };
    for (const auto& c : cases) {
        c.build();
        EXPECT_EQ(worker.Req_Array.toHex(' ').toUpper(), Hex(c.bytes).toHex(' ').toUpper()) << c.name;
    }
}

TEST_F(ScanStepsTest, TimeOutsFollowTheBaudRateAndTheRemoteFlag)
{
    const struct {
        int baud;
        bool remote;
        int step; // the step whose sending sets the time-out
        int expected;
    } cases[] = {
        {2400, false, 2, 587}, {2400, false, 9, 1802}, {300, false, 9, 11266},
        {2400, true, 9, 11802}, {2400, false, 0, 1000}, {2400, true, 0, 11000},
    };
    for (const auto& c : cases) {
        worker.FInScan = false;
        ASSERT_TRUE(Start(0, c.remote, c.baud));
        worker.Step_Scan = c.step;
        worker.Scan_Decode();
        EXPECT_EQ(worker.TimeOut_Calc, c.expected) << c.baud << " " << c.remote << " " << c.step;
    }
}

TEST_F(ScanStepsTest, TimeOutEndsAfterItsTimeAndWhenTheTickWraps)
{
    worker.TimeOut_Calc = 587;
    const struct {
        quint32 sent, now;
        bool expired;
    } cases[] = {
        {1000, 1587, false}, {1000, 1588, true}, {0xFFFFFF00u, 0xFFFFFFF0u, false},
        {0xFFFFFF00u, 5, true}, // wrapped since the send
        {0xFFFFFFF0u, 0xFFFFFFFFu, false},
    };
    for (const auto& c : cases) {
        worker.Start_Send = c.sent;
        now = c.now;
        EXPECT_EQ(worker.TimeOut_Expired(), c.expired) << c.sent << " " << c.now;
    }
}

TEST_F(ScanStepsTest, StartWhileScanningChangesNothing)
{
    ASSERT_TRUE(Start(0, false, 2400));
    worker.Scan_Decode();
    const int step = worker.Step_Scan;
    EXPECT_FALSE(worker.Start_Scan(1, shSerial, nullptr, true, 0, false, 0, false, false, 0, 300, "/dev/null"));
    EXPECT_EQ(worker.Step_Scan, step);
    EXPECT_EQ(worker.IP_Address, "127.0.0.2");
    EXPECT_EQ(worker.Baudrate, 2400);
    EXPECT_EQ(link.activations, 1);
}

TEST_F(ScanStepsTest, GatewayNotInAnalyzerModeEndsWithResultTwo)
{
    const struct {
        const char* name;
        bool analyzer;
        QByteArray enable;
        int disables;
    } cases[] = {
        {"wrong answer", true, "foo", 1},
        {"silent gateway", false, "", 3},
    };
    for (const auto& c : cases) {
        model.analyzer = c.analyzer;
        model.enableAnswer = c.enable;
        link.sent.clear();
        calls.clear();
        ASSERT_TRUE(Start());
        RunToEnd(50);
        EXPECT_EQ(worker.FResult, 2) << c.name;
        ASSERT_FALSE(link.sent.isEmpty());
        EXPECT_EQ(link.sent.first(), "Telvor_Enable_Analyzer_Mode") << c.name;
        EXPECT_EQ(link.sent.count("Telvor_Disable_Analyzer_Mode"), c.disables) << c.name;
        EXPECT_EQ(link.sent.size(), 1 + c.disables) << c.name;
        EXPECT_TRUE(calls.empty()) << c.name;
    }
    EXPECT_EQ(link.closes, 2);
}

TEST_F(ScanStepsTest, OptionsAndFrameCountReachTheMeter)
{
    const QByteArray more = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 1F"));
    const QByteArray last = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("02 5A 3412"));
    model.meters = {{1, "12345678", {more, last}}};
    const struct {
        const char* name;
        bool reset, nke;
        int cut;
        QList<QByteArray> toMeter;
        int records;
    } cases[] = {
        {"both options", true, true, 3,
         {Hex("68 03 03 68 73 01 50 C4 16"), Hex("10 40 01 41 16"), Hex("10 7B 01 7C 16"), Hex("10 5B 01 5C 16")}, 2},
        {"cut after one", false, false, 1, {Hex("10 7B 01 7C 16")}, 1},
        {"cut after none", false, false, 0, {Hex("10 7B 01 7C 16")}, 1},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(List_Slave_MBus.Lock());
            List_Slave_MBus.Clear();
        }
        link.sent.clear();
        ASSERT_TRUE(worker.Start_Scan(0, shEthernet, nullptr, false, 0, false, c.cut, c.nke, c.reset, 1, 2400, "x"));
        // Absent meters answer a reset with NO_SLAVE: only the time-out moves on.
        RunToEnd(50);
        QList<QByteArray> toMeter;
        for (const QByteArray& s : link.sent)
            if (s.size() >= 6 ? quint8(s[5]) == 1 : (s.size() == 5 && quint8(s[2]) == 1))
                toMeter.append(s);
        EXPECT_EQ(toMeter, c.toMeter) << c.name;
        std::lock_guard lock(List_Slave_MBus.Lock());
        ASSERT_EQ(List_Slave_MBus.Count(), 1) << c.name;
        const auto* slave = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(0));
        EXPECT_EQ(slave->Secondary_Addresss, "12345678");
        EXPECT_EQ(slave->List_Var.Count(), c.records) << c.name;
    }
}

TEST_F(ScanStepsTest, AnswersThatAreNoMeterFrameAreNotStored)
{
    QByteArray badSum = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("02 5A 3412"));
    badSum[badSum.size() - 2] = char(badSum[badSum.size() - 2] + 1);
    const QByteArray header = mbustest::RspUd(Hex("11111111"), 0x0443, 1, 7, QByteArray());
    ASSERT_EQ(header.size(), 21);
    model.meters = {{1, "12345678", {badSum}}, {2, "11111111", {header}}, {3, "22222222", {Hex("E5")}}};
    ASSERT_TRUE(Start());
    RunToEnd();
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 1, 0, 1}), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 2, 1, 1}), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 3, 0, 1}), calls.end());
    std::lock_guard lock(List_Slave_MBus.Lock());
    ASSERT_EQ(List_Slave_MBus.Count(), 1);
    const auto* slave = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(0));
    EXPECT_EQ(slave->Secondary_Addresss, "11111111");
    EXPECT_EQ(slave->List_Var.Count(), 0);
}

TEST_F(ScanStepsTest, AbortGoesToTheClosingStepsWithoutTheEndCall)
{
    ASSERT_TRUE(Start());
    for (int i = 0; i < 20; ++i)
        worker.Scan_Decode();
    worker.Abort_Scan();
    RunToEnd();
    EXPECT_FALSE(worker.FAbortScan);
    EXPECT_EQ(link.sent.last(), "Telvor_Disable_Analyzer_Mode");
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(std::get<0>(calls.back()), 3);
}

TEST_F(ScanStepsTest, SecondaryStopEndsWithoutTheEndCall)
{
    model.meters = {{-1, "12345678", {mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, QByteArray())}}};
    ASSERT_TRUE(Start(1));
    while (worker.Step_Scan < 108)
        worker.Scan_Decode();
    worker.Stop_Scan();
    RunToEnd();
    EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 0, 2}}));
}

TEST(SerialReplyGathererTest, RepliesEndWithAFrameOrAPause)
{
    const struct {
        const char* name;
        QList<QByteArray> pieces; // each 10 ms apart
        int waitAfter;
        QList<QByteArray> replies;
    } cases[] = {
        {"acknowledge", {Hex("E5")}, 0, {Hex("E5")}},
        {"short frame in pieces", {Hex("10 7B"), Hex("01 7C 16")}, 0, {Hex("10 7B 01 7C 16")}},
        {"long frame in pieces", {Hex("68 03 03"), Hex("68 73 01 50"), Hex("C4 16")}, 0, {Hex("68 03 03 68 73 01 50 C4 16")}},
        {"two frames at once", {Hex("E5 E5")}, 0, {Hex("E5"), Hex("E5")}},
        {"unfinished frame, then silence", {Hex("68 10 10 68 01")}, 50, {Hex("68 10 10 68 01")}},
        {"unfinished frame, short pause", {Hex("68 10 10 68 01")}, 49, {}},
        {"noise, then silence", {Hex("01 02")}, 60, {Hex("01 02")}},
    };
    for (const auto& c : cases) {
        TSerialReplyGatherer g;
        quint32 now = 100;
        QList<QByteArray> replies;
        for (const QByteArray& piece : c.pieces) {
            g.Add(piece, now);
            now += 10;
        }
        now += quint32(c.waitAfter) - 10;
        while (auto r = g.Take(now))
            replies.append(*r);
        EXPECT_EQ(replies, c.replies) << c.name;
    }
    TSerialReplyGatherer g;
    g.Add(QByteArray(TMBusScanDecode::Ans_Size + 1, '\x01'), 0);
    EXPECT_FALSE(g.Take(1000).has_value());
}

TEST_F(ScanStepsTest, OverlongDatagramIsDropped)
{
    worker.UDP_Read(QByteArray(TMBusScanDecode::Ans_Size + 1, 'x'));
    EXPECT_FALSE(worker.Answer_Arrived);
    worker.UDP_Read(QByteArray(TMBusScanDecode::Ans_Size, 'y'));
    EXPECT_TRUE(worker.Answer_Arrived);
    EXPECT_EQ(worker.Answer(), QByteArray(TMBusScanDecode::Ans_Size, 'y'));
}

} // namespace
