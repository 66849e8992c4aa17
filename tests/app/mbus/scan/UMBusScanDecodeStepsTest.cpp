// The wired scan stepped by hand on the test thread, through a link that
// answers from a scripted gateway, under a clock the test moves.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/app/mbus/scan/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>

namespace {

using mbustest::Hex;
using Call = std::tuple<int, int, int, int>;

// Runs the scan without a thread or a real line: each call of Scan_Decode is one step, model gives
// the answers through link, and time moves only when a test changes now. The callback of
// Start_Scan is collected in calls, and the slaves found are read from the global list.
class ScanStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set for the whole platform, not for this worker alone, and the lambda reads
        // a member of the fixture. TearDown must therefore reset it before the fixture is gone.
        platform::SetClockForTesting([this] { return quint64(now.load()); });
        worker.SetLinkForTesting(&link);
        // All four pauses are zero, so a scan need not wait for the clock between its sends; only
        // time-outs depend on the tick a test chooses.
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
    // Type 0 is the primary scan and 1 the secondary search. The frame limit is 0 and both
    // options, SND_NKE and application reset, are off; tests that need them call Start_Scan
    // themselves.
    bool Start(int type = 0, bool remote = false, int baud = 2400)
    {
        return worker.Start_Scan(type, shEthernet, [this](int k, int v, int f, int s) { calls.push_back({k, v, f, s}); },
                                 remote, 0, false, 0, false, false, 1, baud, "127.0.0.2");
    }
    // Steps until the scan ends, moving the clock by `tick` ms per step.
    void RunToEnd(int tick = 1, int limit = 100000)
    {
        // The limit turns a scan that never ends into a failed test instead of a hang.
        for (int i = 0; i < limit && worker.FInScan; ++i) {
            worker.Scan_Decode();
            now += quint32(tick);
        }
        // A fatal assertion in a helper returns from the helper only, so the calling test still
        // goes on to its own checks.
        ASSERT_FALSE(worker.FInScan);
    }

    // 32 bits wide like the send times compared with it, so a test can place it just before the
    // wrap.
    std::atomic<quint32> now{1000};
    mbustest::GatewayModel model;
    TMBusScanDecode worker{false};
    // Built from worker and model, so it has to be declared after both.
    mbustest::ModelLink link{worker, &model};
    // One entry per callback, in order. A secondary search that finds one meter gives {1, 0, 0,
    // 2}, {2, identification, 1, 2}, {3, 0, 0, 2}. The primary scan reports an address as {2,
    // address, 1 or 0, 1}, the third number telling whether a meter was found.
    std::vector<Call> calls;
};

TEST_F(ScanStepsTest, FramesAreBuiltByteForByte)
{
    // The cases share one worker and depend on their order: the fixed C field set by the third
    // stays on until the "reset" case turns it off. While it is on, the value decides the count
    // bit whatever the count: 7Fh gives 7Bh, 0 gives 5Bh. Parity likewise carries over from case
    // to case, as does the baud rate from 2400 even to 2400 odd.
    const struct {
        const char* name;
        std::function<void()> build;
        // In the short frames the checksum is the sum of C and address: 7B + 05 = 80, and 40 + FF
        // = 13F, kept as 3F. In a selection an Index of -1 becomes the wildcard digit F, and the
        // digits go out low byte first: {0, -1, ...} ends in 0F, {1 ... 8} becomes 78 56 34 12.
        // The line command carries the baud rate high byte first, 00 00 09 60 for 2400, and swaps
        // the parity codes: 1 (even) is sent as 02, 2 (odd) as 01.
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
        // Both sides are turned into spaced upper-case hex, so a mismatch prints as readable
        // bytes.
        EXPECT_EQ(worker.Req_Array.toHex(' ').toUpper(), Hex(c.bytes).toHex(' ').toUpper()) << c.name;
    }
}

TEST_F(ScanStepsTest, TimeOutsFollowTheBaudRateAndTheRemoteFlag)
{
    // The remote flag adds 10000 ms to the same step: 1802 becomes 11802 and 1000 becomes 11000.
    // The baud rate scales only a part of the wait: at 300 baud step 9 waits 11266 ms, less than
    // eight times the 1802 ms at 2400.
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
        // The case before was left in mid-scan after a single step, and Start refuses while a scan
        // runs, so the flag is cleared by hand.
        worker.FInScan = false;
        ASSERT_TRUE(Start(0, c.remote, c.baud));
        // Set after Start so that the next call of Scan_Decode performs just this step and its
        // send.
        worker.Step_Scan = c.step;
        worker.Scan_Decode();
        EXPECT_EQ(worker.TimeOut_Calc, c.expected) << c.baud << " " << c.remote << " " << c.step;
    }
}

TEST_F(ScanStepsTest, TimeOutEndsAfterItsTimeAndWhenTheTickWraps)
{
    worker.TimeOut_Calc = 587;
    // The wait ends only once more than 587 ms have passed: 1587 - 1000 is exactly 587 and still
    // waits, 588 ends it. A tick below the send time counts as expired at once, although only 261
    // ms lie between 0xFFFFFF00 and 5. In the last case 15 ms have passed; a 32-bit sum of send
    // time and time-out would wrap there to 0x23B and end the wait too early.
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
        // TimeOut_Expired sees this through the clock installed in SetUp.
        now = c.now;
        EXPECT_EQ(worker.TimeOut_Expired(), c.expired) << c.sent << " " << c.now;
    }
}

TEST_F(ScanStepsTest, StartWhileScanningChangesNothing)
{
    ASSERT_TRUE(Start(0, false, 2400));
    worker.Scan_Decode();
    const int step = worker.Step_Scan;
    // The type, connection, remote flag, baud rate and address all differ from the running scan's,
    // so any argument taken over before the refusal would show below.
    EXPECT_FALSE(worker.Start_Scan(1, shSerial, nullptr, true, 0, false, 0, false, false, 0, 300, "/dev/null"));
    EXPECT_EQ(worker.Step_Scan, step);
    EXPECT_EQ(worker.IP_Address, "127.0.0.2");
    EXPECT_EQ(worker.Baudrate, 2400);
    // One activation, from the first start: the refused one did not touch the link.
    EXPECT_EQ(link.activations, 1);
}

TEST_F(ScanStepsTest, GatewayNotInAnalyzerModeEndsWithResultTwo)
{
    // A wrong answer to the enable command ends the attempt with one disable command, which the
    // model does answer. A silent gateway leaves the disable unanswered too, and it is sent three
    // times in all.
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
        // With 50 ms per step the time-outs pass after a few steps.
        RunToEnd(50);
        EXPECT_EQ(worker.FResult, 2) << c.name;
        ASSERT_FALSE(link.sent.isEmpty());
        EXPECT_EQ(link.sent.first(), "Telvor_Enable_Analyzer_Mode") << c.name;
        EXPECT_EQ(link.sent.count("Telvor_Disable_Analyzer_Mode"), c.disables) << c.name;
        // The enable command goes out once and only disable commands follow, so no frame reaches
        // the meters.
        EXPECT_EQ(link.sent.size(), 1 + c.disables) << c.name;
        // Not even the start call is made when the gateway refuses the mode.
        EXPECT_TRUE(calls.empty()) << c.name;
    }
    // One close for each of the two runs: the link is also closed when the scan fails at the
    // start.
    EXPECT_EQ(link.closes, 2);
}

TEST_F(ScanStepsTest, OptionsAndFrameCountReachTheMeter)
{
    // The 1F at the end announces a further frame; the frame after it lacks it and so ends the
    // meter's data.
    const QByteArray more = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 1F"));
    const QByteArray last = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("02 5A 3412"));
    model.meters = {{1, "12345678", {more, last}}};
    // The expected order is reset, SND_NKE, then the requests. The count bit changes between the
    // two requests (7Bh, then 5Bh), which asks for the next frame and not for the same one again.
    // A limit of 3 lets the missing 1F end the reading; limits of 1 and 0 both stop after the
    // first frame, which is read in any case.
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
            // The block ends the lock before the scan runs, since its steps work on this thread
            // and add slaves to the same list.
            std::lock_guard lock(List_Slave_MBus.Lock());
            List_Slave_MBus.Clear();
        }
        link.sent.clear();
        // The callback may be null: the scan then runs to its end without reporting.
        ASSERT_TRUE(worker.Start_Scan(0, shEthernet, nullptr, false, 0, false, c.cut, c.nke, c.reset, 1, 2400, "x"));
        // Absent meters answer a reset with NO_SLAVE: only the time-out moves on.
        RunToEnd(50);
        QList<QByteArray> toMeter;
        // The address is byte 5 of a long frame and byte 2 of a five-byte short frame. The
        // gateway's own commands have the letter r, 72h, at byte 5 and so are left out.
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
    // Only the checksum is changed, so length, header and stop byte still hold.
    badSum[badSum.size() - 2] = char(badSum[badSum.size() - 2] + 1);
    // The meter at address 2 answers from address 2.
    const QByteArray header = mbustest::LongFrameOf(0x08, 2, 0x72, Hex("11111111 4304 01 07 2A 00 0000"));
    // 21 bytes is the bare 72h frame, header and no record; it still counts as a meter, with an
    // empty record list.
    ASSERT_EQ(header.size(), 21);
    model.meters = {{1, "12345678", {badSum}}, {2, "11111111", {header}}, {3, "22222222", {Hex("E5")}}};
    ASSERT_TRUE(Start());
    RunToEnd();
    // The primary scan reports the other addresses as well, so the three calls are looked for in
    // the list instead of comparing all of it. The bad checksum at 1 and the lone acknowledge at 3
    // are reported with flag 0.
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 1, 0, 1}), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 2, 1, 1}), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 3, 0, 1}), calls.end());
    std::lock_guard lock(List_Slave_MBus.Lock());
    ASSERT_EQ(List_Slave_MBus.Count(), 1);
    const auto* slave = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(0));
    EXPECT_EQ(slave->Secondary_Addresss, "11111111");
    EXPECT_EQ(slave->List_Var.Count(), 0);
}

// What a meter at primary address 1 (secondary 12345678) answers REQ_UD2
// with, and whether that makes it a meter: its header follows its CI (12
// bytes after 72h, 73h and 76h, 4 after 7Ah, none after 78h and 70h), its
// length and checksum hold, and it is a slave's frame, not a master's.
struct Reply {
    const char* name;
    QByteArray frame;
    bool meter;
    int records = 0;            // decoded records of the meter found
    const char* secondary = ""; // its identification
};

// The whole frames come first, then frames cut below their header, then those of a master or with
// a foreign CI. The ones made invalid by a changed byte are added at the end, because they are
// altered after the builder has set a correct length and checksum.
std::vector<Reply> Replies()
{
    using mbustest::LongFrame;
    using mbustest::LongFrameOf;
    const QByteArray none;
    const QByteArray one = Hex("04 13 78563412");
    const QByteArray many = Hex("04 13 78563412 02 5A 3412 0C 06 78563412");
    const QByteArray longHeader = Hex("78563412 4304 01 07 2A 00 0000");
    // The same identification and manufacturer as in longHeader, with the most significant byte
    // first; both read as 12345678.
    const QByteArray msbHeader = Hex("12345678 0443 01 07 2A 00 0000");
    const QByteArray fixedData = Hex("78563412 2A 00 0000 01000000 02000000");
    const QByteArray shortHeader = Hex("2A 00 0000");
    // For 76h the expected record count stays 0 even with records present, as that byte order is
    // not decoded. The cut headers are one byte short each: 11 of 12, 15 of 16, 3 of 4.
    std::vector<Reply> replies = {
        {"72h no record", LongFrame(0x72, longHeader + none), true, 0, "12345678"},
        {"72h one record", LongFrame(0x72, longHeader + one), true, 1, "12345678"},
        {"72h many records", LongFrame(0x72, longHeader + many), true, 3, "12345678"},
        {"72h with the access demand bit", LongFrameOf(0x28, 1, 0x72, longHeader + one), true, 1, "12345678"},
        {"76h no record", LongFrame(0x76, msbHeader + none), true, 0, "12345678"},
        {"76h one record", LongFrame(0x76, msbHeader + Hex("04 13 12345678")), true, 0, "12345678"},
        {"76h many records", LongFrame(0x76, msbHeader + many), true, 0, "12345678"},
        {"73h fixed data", LongFrame(0x73, fixedData), true, 0, "12345678"},
        {"7Ah no record", LongFrame(0x7A, shortHeader + none), true, 0},
        {"7Ah one record", LongFrame(0x7A, shortHeader + one), true, 1},
        {"7Ah many records", LongFrame(0x7A, shortHeader + many), true, 3},
        {"78h no record", LongFrame(0x78, none), true, 0},
        {"78h one record", LongFrame(0x78, one), true, 1},
        {"78h two records", LongFrame(0x78, Hex("04 13 78563412 02 5A 3412")), true, 2},
        {"78h many records", LongFrame(0x78, many), true, 3},
        {"70h application error", LongFrame(0x70, none), true, 0},
        {"70h with its error code", LongFrame(0x70, Hex("01")), true, 0},
        // Shorter than the CI's header.
        {"72h header cut", LongFrame(0x72, longHeader.left(11)), false},
        {"76h header cut", LongFrame(0x76, msbHeader.left(11)), false},
        {"73h fixed data cut", LongFrame(0x73, fixedData.left(15)), false},
        {"7Ah header cut", LongFrame(0x7A, shortHeader.left(3)), false},
        // A master's frames: SND_UD, the selection, the application reset,
        // and the master's bit with a slave's CI.
        {"SND_UD CI 51h", LongFrameOf(0x53, 1, 0x51, Hex("01 FD 17 00")), false},
        {"SND_UD CI 51h, count bit set", LongFrameOf(0x73, 1, 0x51, Hex("0C 06 78563412 0C 06 78563412")), false},
        {"selection CI 52h", LongFrameOf(0x73, 0xFD, 0x52, Hex("78563412 FFFF FF FF")), false},
        {"application reset CI 50h", LongFrameOf(0x73, 1, 0x50, none), false},
        {"master's bit, CI 72h", LongFrameOf(0x53, 1, 0x72, longHeader + one), false},
        {"master's bit, CI 78h", LongFrameOf(0x73, 1, 0x78, many), false},
        {"slave's C field, CI 51h", LongFrameOf(0x08, 1, 0x51, Hex("0C 06 78563412 0C 06 78563412")), false},
        {"slave's C field, CI 7Bh", LongFrameOf(0x08, 1, 0x7B, shortHeader + one), false},
    };
    // Frames that do not hold.
    QByteArray length = LongFrame(0x78, many);
    // The frame holds 16 bytes of records, so the length is 19 and the frame 25 bytes long. A
    // length of 20 asks for 26 bytes, one more than there are; the 18 of the next case leaves one
    // over.
    length[1] = length[2] = char(length[1] + 1);
    replies.push_back({"length byte beyond the frame", length, false});
    QByteArray shorter = LongFrame(0x78, many);
    shorter[1] = shorter[2] = char(shorter[1] - 1);
    replies.push_back({"length byte short of the frame", shorter, false});
    QByteArray unequal = LongFrame(0x78, many);
    // Only the second copy changes, so the first length byte still fits the frame and just the
    // comparison of the two can fail.
    unequal[2] = char(unequal[2] + 1);
    replies.push_back({"two length bytes differ", unequal, false});
    QByteArray sum = LongFrame(0x7A, shortHeader + one);
    sum[sum.size() - 2] = char(sum[sum.size() - 2] + 1);
    replies.push_back({"checksum", sum, false});
    QByteArray stop = LongFrame(0x78, one);
    stop[stop.size() - 1] = '\x17';
    replies.push_back({"stop byte", stop, false});
    return replies;
}

// The meters found are exactly the slaves that answered, in the primary scan
// and in the secondary search.
TEST_F(ScanStepsTest, MetersFoundAreExactlyTheSlavesThatAnswered)
{
    for (const Reply& r : Replies()) {
        SCOPED_TRACE(r.name);
        for (int type : {0, 1}) {
            SCOPED_TRACE(type == 0 ? "primary scan" : "secondary search");
            {
                std::lock_guard lock(List_Slave_MBus.Lock());
                List_Slave_MBus.Clear();
            }
            // The secondary search is compared with the complete list of calls, so entries of the
            // run before must not remain.
            calls.clear();
            model.meters = {{1, "12345678", {r.frame}}};
            ASSERT_TRUE(Start(type));
            RunToEnd();
            if (type == 0) {
                const Call found{2, 1, r.meter ? 1 : 0, 1};
                EXPECT_NE(std::find(calls.begin(), calls.end(), found), calls.end());
            } else if (r.meter) {
                // The identification is reported as its digits read in hex, 0x12345678. An empty
                // one does not convert and gives 0, the value expected for answers after 7Ah, 78h
                // and 70h.
                const int v = QString::fromLatin1(r.secondary).toInt(nullptr, 16);
                EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 0, 2}, {2, v, 1, 2}, {3, 0, 0, 2}}));
            } else {
                // An answer that is no meter leaves just the start and end calls: unlike the
                // primary scan, the search reports no failed attempt here.
                EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 0, 2}, {3, 0, 0, 2}}));
            }
            std::lock_guard lock(List_Slave_MBus.Lock());
            ASSERT_EQ(List_Slave_MBus.Count(), r.meter ? 1 : 0);
            if (!r.meter)
                continue;
            const auto* slave = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(0));
            // The address comes from the answering frame, also in the secondary search, where the
            // selection itself goes to FDh.
            EXPECT_EQ(slave->Primary_Addresss, 1);
            // For a CI without identification this is empty even though the search reached the
            // meter by 12345678: what was searched for is not filled in.
            EXPECT_EQ(slave->Secondary_Addresss, QString::fromLatin1(r.secondary));
            EXPECT_EQ(slave->List_Var.Count(), r.records);
        }
    }
}

// A meter that gave its first frame and announced more has answered, whatever
// its further frame brings: it is found with the records it gave.
TEST_F(ScanStepsTest, AMeterWhoseFurtherFrameFailsIsFoundWithWhatItGave)
{
    const QByteArray more = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 1F"));
    QByteArray badSum = mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("02 5A 3412"));
    badSum[badSum.size() - 2] = char(badSum[badSum.size() - 2] + 1);
    // The last of these is byte for byte the request for the second frame from address 1, as an
    // echoing line would return it.
    const struct {
        const char* name;
        QByteArray further;
    } cases[] = {
        {"acknowledge", Hex("E5")},
        {"no meter", mbustest::NoSlave},
        {"checksum", badSum},
        {"the master's frame echoed", Hex("10 5B 01 5C 16")},
    };
    for (const auto& c : cases) {
        for (int type : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (type == 0 ? " primary" : " secondary"));
            {
                std::lock_guard lock(List_Slave_MBus.Lock());
                List_Slave_MBus.Clear();
            }
            calls.clear();
            model.meters = {{1, "12345678", {more, c.further}}};
            // The limit of 3 frames allows the further request; with the 0 that Start() passes,
            // the scan would stop after the first frame and the failing one would not be asked
            // for.
            ASSERT_TRUE(worker.Start_Scan(type, shEthernet,
                                          [this](int k, int v, int f, int s) { calls.push_back({k, v, f, s}); }, false,
                                          0, false, 3, false, false, 1, 2400, "x"));
            RunToEnd(50);
            if (type == 0)
                EXPECT_NE(std::find(calls.begin(), calls.end(), Call{2, 1, 1, 1}), calls.end());
            else
                EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 0, 2}, {2, 0x12345678, 1, 2}, {3, 0, 0, 2}}));
            std::lock_guard lock(List_Slave_MBus.Lock());
            ASSERT_EQ(List_Slave_MBus.Count(), 1);
            EXPECT_EQ(static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(0))->List_Var.Count(), 1);
        }
    }
}

// A line whose converter echoes what the master sends: the master's own
// frames are no answer, so the waits go on to their time-out and nothing is
// found where no meter answered.
TEST_F(ScanStepsTest, EchoesOfTheMastersFramesAreNoAnswer)
{
    // The gateway's commands still get a proper answer, from a model without meters. Otherwise the
    // scan would end before it sent a frame that could be echoed.
    mbustest::ModelLink echo{worker, [](const QByteArray& r) -> std::optional<QByteArray> {
                                 if (r.startsWith("Telvor_"))
                                     return mbustest::GatewayModel{}.answer(r);
                                 return r;
                             }};
    worker.SetLinkForTesting(&echo);
    for (int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "primary scan" : "secondary search");
        calls.clear();
        // SND_NKE and the reset are both on, so their echoes are covered as well as those of the
        // requests and selections.
        ASSERT_TRUE(worker.Start_Scan(type, shEthernet, [this](int k, int v, int f, int s) { calls.push_back({k, v, f, s}); },
                                      false, 0, false, 0, true, true, 1, 2400, "127.0.0.2"));
        RunToEnd(50, 2000000);
        for (const Call& c : calls)
            EXPECT_NE(std::get<2>(c), 1) << std::get<1>(c);
        std::lock_guard lock(List_Slave_MBus.Lock());
        EXPECT_EQ(List_Slave_MBus.Count(), 0);
    }
    // echo is local to this test, so the worker is pointed back to the fixture's link before echo
    // goes out of scope.
    worker.SetLinkForTesting(&link);
}

// A gateway may hand back the echo of the master's frame together with what
// the line carried after it, in one datagram: the echo is taken off and the
// reply judged alone, so the meters behind such a line are found as on any
// other, and the search ends.
TEST_F(ScanStepsTest, EchoJoinedToTheReplyIsTakenOff)
{
    using mbustest::LongFrameOf;
    const QByteArray meters[] = {LongFrameOf(0x08, 1, 0x78, Hex("04 13 78563412")),
                                 LongFrameOf(0x08, 2, 0x7A, Hex("2A 00 0000 04 13 78563412")),
                                 LongFrameOf(0x08, 3, 0x72, Hex("11111111 4304 01 07 2A 00 0000 02 5A 3412"))};
    // The first two identifications differ only in their last digit, so the search has to go down
    // to that digit to tell the meters apart.
    model.meters = {{1, "12345678", {meters[0]}}, {2, "12345679", {meters[1]}}, {3, "11111111", {meters[2]}}};
    mbustest::ModelLink joined{worker, [this](const QByteArray& r) -> std::optional<QByteArray> {
                                   const std::optional<QByteArray> reply = model.answer(r);
                                   if (r.startsWith("Telvor_"))
                                       return reply;
                                   // Without a reply the echo comes back alone, so both an echo
                                   // with a reply and an echo without one occur in a scan.
                                   return r + reply.value_or(QByteArray());
                               }};
    worker.SetLinkForTesting(&joined);
    for (int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "primary scan" : "secondary search");
        {
            std::lock_guard lock(List_Slave_MBus.Lock());
            List_Slave_MBus.Clear();
        }
        calls.clear();
        ASSERT_TRUE(Start(type));
        RunToEnd(50, 2000000);
        std::lock_guard lock(List_Slave_MBus.Lock());
        QStringList found;
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto* s = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            // Address, identification and record count. The answers after 78h and 7Ah carry no
            // identification, so their text has two spaces in a row, as in "1  1".
            found << QStringLiteral("%1 %2 %3").arg(s->Primary_Addresss).arg(s->Secondary_Addresss).arg(s->List_Var.Count());
        }
        // The secondary search goes through the identifications in order.
        const QStringList expected = type == 0 ? QStringList{"1  1", "2  1", "3 11111111 1"}
                                               : QStringList{"3 11111111 1", "1  1", "2  1"};
        EXPECT_EQ(found.join(QStringLiteral(" | ")).toStdString(), expected.join(QStringLiteral(" | ")).toStdString());
    }
    worker.SetLinkForTesting(&link);
}

TEST_F(ScanStepsTest, AbortGoesToTheClosingStepsWithoutTheEndCall)
{
    ASSERT_TRUE(Start());
    // Twenty steps bring the scan past the gateway's set-up and into its calls, so the abort meets
    // a scan at work.
    for (int i = 0; i < 20; ++i)
        worker.Scan_Decode();
    worker.Abort_Scan();
    RunToEnd();
    // The flag is cleared when the scan ends, so it cannot abort the next one.
    EXPECT_FALSE(worker.FAbortScan);
    EXPECT_EQ(link.sent.last(), "Telvor_Disable_Analyzer_Mode");
    ASSERT_FALSE(calls.empty());
    // Kind 3 is the call that reports a scan run to its end; an aborted one must not make it.
    EXPECT_NE(std::get<0>(calls.back()), 3);
}

TEST_F(ScanStepsTest, SecondaryStopEndsWithoutTheEndCall)
{
    model.meters = {{-1, "12345678", {mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, QByteArray())}}};
    ASSERT_TRUE(Start(1));
    // Stops the search midway: the start call has gone out, but the meter on the line has not been
    // reported yet. It would be if the search went on, so the single call expected below shows
    // that the stop took effect.
    while (worker.Step_Scan < 108)
        worker.Scan_Decode();
    worker.Stop_Scan();
    RunToEnd();
    EXPECT_EQ(calls, (std::vector<Call>{{1, 0, 0, 2}}));
}

// A meter's long frame whose records hold the bytes of a whole short frame,
// 10 7B 05 80 16.
QByteArray NoisyMeterFrame()
{
    // The record 0D 13 has the length byte 05 and then the five bytes of the short frame. The
    // whole is 29 bytes: 19 up to the end of the header, 8 of record, checksum and stop byte. Its
    // first 27 bytes therefore end exactly with the embedded short frame.
    return mbustest::RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("0D 13 05 107B0580 16"));
}

TEST(SerialReplyGathererTest, RepliesEndWithAFrameOrAPause)
{
    const struct {
        const char* name;
        QList<QByteArray> pieces; // each 10 ms apart
        // Silence in ms after the last piece. An unfinished frame is given out at 50 and still
        // held at 49; 0 means that whole frames must be ready at once.
        int waitAfter;
        // The replies in the order Take gives them; an empty list means that nothing is ready yet.
        QList<QByteArray> replies;
    } cases[] = {
        {"acknowledge", {Hex("E5")}, 0, {Hex("E5")}},
        {"short frame in pieces", {Hex("10 7B"), Hex("01 7C 16")}, 0, {Hex("10 7B 01 7C 16")}},
        {"long frame in pieces", {Hex("68 03 03"), Hex("68 73 01 50"), Hex("C4 16")}, 0, {Hex("68 03 03 68 73 01 50 C4 16")}},
        {"two frames at once", {Hex("E5 E5")}, 0, {Hex("E5"), Hex("E5")}},
        {"unfinished frame, then silence", {Hex("68 10 10 68 01")}, 50, {Hex("68 10 10 68 01")}},
        {"unfinished frame, short pause", {Hex("68 10 10 68 01")}, 49, {}},
        {"noise, then silence", {Hex("01 02")}, 60, {Hex("01 02")}},
        // What cannot become a frame ends where a whole frame begins: a late
        // answer read in one piece with the next request's echo and answer.
        {"length byte one too many, then frames", {Hex("68 04 04 68 08 01 78 81 16"), Hex("10 7B 02 7D 16 E5")}, 0,
         {Hex("68 04 04 68 08 01 78 81 16"), Hex("10 7B 02 7D 16"), Hex("E5")}},
        {"wrong checksum, then a frame", {Hex("68 03 03 68 08 01 78 00 16 10 7B 02 7D 16")}, 0,
         {Hex("68 03 03 68 08 01 78 00 16"), Hex("10 7B 02 7D 16")}},
        // Bytes that can start no frame ahead of a frame are a reply of their
        // own: the frame is judged alone, and the scan sees the noise.
        {"noise, then a frame", {Hex("01 02 10 7B 02 7D 16")}, 0, {Hex("01 02"), Hex("10 7B 02 7D 16")}},
        {"noise, then an acknowledge", {Hex("00 E5")}, 0, {Hex("00"), Hex("E5")}},
        {"a garbled byte, then an acknowledge", {Hex("85 E5")}, 0, {Hex("85"), Hex("E5")}},
        {"noise, then an acknowledge in a piece of its own", {Hex("00"), Hex("E5")}, 0, {Hex("00"), Hex("E5")}},
        // A long frame still arriving is waited for whole, though its data
        // hold the bytes of a whole short frame.
        {"noise, then a long frame in two pieces holding a short frame",
         {Hex("00") + NoisyMeterFrame().left(27), NoisyMeterFrame().mid(27)}, 0, {Hex("00"), NoisyMeterFrame()}},
        {"a broken short frame, then a long frame in two pieces holding a short frame",
         {Hex("10 7B 02 7D 00") + NoisyMeterFrame().left(27), NoisyMeterFrame().mid(27)}, 0,
         {Hex("10 7B 02 7D 00"), NoisyMeterFrame()}},
        {"short frame without its stop byte, then a frame", {Hex("10 7B 02 7D 00 E5")}, 60, {Hex("10 7B 02 7D 00 E5")}},
        {"unfinished frame, a frame after it, then silence", {Hex("68 20 20 68 01 10 7B 02 7D 16")}, 50,
         {Hex("68 20 20 68 01"), Hex("10 7B 02 7D 16")}},
    };
    for (const auto& c : cases) {
        TSerialReplyGatherer g;
        quint32 now = 100;
        QList<QByteArray> replies;
        for (const QByteArray& piece : c.pieces) {
            g.Add(piece, now);
            now += 10;
        }
        // The loop has already moved the clock 10 ms past the last piece, so this leaves it
        // waitAfter ms after that piece. With 0 the subtraction wraps below zero and the unsigned
        // addition wraps back to the right time.
        now += quint32(c.waitAfter) - 10;
        // One Take gives one reply, so it is called until nothing is left: E5 E5 has to come out
        // as two.
        while (auto r = g.Take(now))
            replies.append(*r);
        EXPECT_EQ(replies, c.replies) << c.name;
    }
    TSerialReplyGatherer g;
    // One byte more than an answer can hold: the bytes are given up and not even a second of
    // silence brings them out, whereas short noise does come out after a pause.
    g.Add(QByteArray(TMBusScanDecode::Ans_Size + 1, '\x01'), 0);
    EXPECT_FALSE(g.Take(1000).has_value());
}

TEST_F(ScanStepsTest, OverlongDatagramIsDropped)
{
    // The overlong datagram comes first, while Answer_Arrived is still false. It is dropped whole
    // and not cut to size; one of exactly Ans_Size bytes is taken in full.
    worker.UDP_Read(QByteArray(TMBusScanDecode::Ans_Size + 1, 'x'));
    EXPECT_FALSE(worker.Answer_Arrived);
    worker.UDP_Read(QByteArray(TMBusScanDecode::Ans_Size, 'y'));
    EXPECT_TRUE(worker.Answer_Arrived);
    EXPECT_EQ(worker.Answer(), QByteArray(TMBusScanDecode::Ans_Size, 'y'));
}

} // namespace
