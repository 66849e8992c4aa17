// The scan worker on its own thread against a scripted gateway on UDP and a
// scripted meter on the master side of a pseudo-terminal.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Events.h"
#include "platform/net/UdpEndpoint.h"
#include "tests/app/mbus/scan/MBusTestBlocks.h"
#include "tests/app/mbus/scan/ScriptedGateway.h"
#include "tests/support/EventWait.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

using mbustest::Hex;
using Call = std::tuple<int, int, int, int>;

using mbustest::Meter1;
const QByteArray Meter2 = mbustest::RspUd(Hex("99993912"), 0x0443, 1, 7, Hex("02 5A 3412"));

class ScanLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker.SetPausesForTesting({1, 1, 0, 0});
        worker.Event_Run().SetEvent();
        clearList();
    }
    void TearDown() override { clearList(); }
    static void clearList()
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        List_Slave_MBus.Clear();
    }
    TMBusScanDecode::TUpdate_Slave_List Recorder()
    {
        return [this](int k, int v, int f, int s) {
            std::lock_guard lock(mutex);
            calls.push_back({k, v, f, s});
            if (calls.back() == stopAt)
                worker.Stop_Scan();
        };
    }
    bool StartUdp(int type, int cut = 0)
    {
        return worker.Start_Scan(type, shEthernet, Recorder(), false, 0, false, cut, false, false, 1, 2400, "127.0.0.2");
    }
    std::vector<Call> Calls()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    bool Called(const Call& c)
    {
        const auto all = Calls();
        return std::find(all.begin(), all.end(), c) != all.end();
    }
    bool WaitEnd(int ms = 30000)
    {
        return testsupport::WaitFor([this] { return !worker.FInScan; }, ms);
    }
    // The worker leaves the scan before it announces the end, so a scan that
    // announces it is over once the announcement is recorded too.
    bool WaitEndAnnounced(int ms = 30000)
    {
        return testsupport::WaitFor(
            [this] {
                const auto all = Calls();
                return !worker.FInScan && !all.empty() && std::get<0>(all.back()) == 3;
            },
            ms);
    }
    static QStringList Slaves()
    {
        std::lock_guard lock(List_Slave_MBus.Lock());
        QStringList out;
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto* s = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            out << QStringLiteral("%1:%2").arg(s->Secondary_Addresss).arg(s->List_Var.Count());
        }
        return out;
    }

    std::mutex mutex;
    std::vector<Call> calls;
    Call stopAt{0, 0, 0, 0}; // the call on which the callback stops the scan
    TMBusScanDecode worker; // last: it goes first, with the thread that calls the recorder
};

TEST_F(ScanLinkTest, PrimaryScanOverUdpFindsTheMeter)
{
    mbustest::ScriptedGateway gateway({{{1, "12345678", {Meter1}}}});
    ASSERT_TRUE(StartUdp(0));
    EXPECT_FALSE(StartUdp(0));
    ASSERT_TRUE(WaitEndAnnounced());
    std::vector<Call> expected{{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}};
    for (int a = 2; a <= 250; ++a)
        expected.push_back({2, a, 0, 1});
    expected.push_back({3, 0, 0, 1});
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(worker.FResult, 1);
    EXPECT_EQ(Slaves(), QStringList{"12345678:2"});
    const auto received = gateway.Received();
    ASSERT_GE(received.size(), 3);
    EXPECT_EQ(received[0], "Telvor_Enable_Analyzer_Mode");
    EXPECT_EQ(received[1], QByteArray("Telvor_S_M:") + Hex("00 00 09 60 2C 02"));
    EXPECT_EQ(received[2], Hex("10 40 FF 3F 16"));
    EXPECT_EQ(received.last(), "Telvor_Disable_Analyzer_Mode");
    EXPECT_FALSE(worker.UDP_Server().Active());
}

TEST_F(ScanLinkTest, SecondarySearchDescendsOnlyWhereMetersCollide)
{
    mbustest::ScriptedGateway gateway({{{-1, "12345678", {Meter1}}, {-1, "12399999", {Meter2}}}});
    ASSERT_TRUE(StartUdp(1));
    ASSERT_TRUE(WaitEndAnnounced());
    EXPECT_EQ(Calls(), (std::vector<Call>{{1, 0, 0, 2}, {2, 305419896, 1, 2}, {2, 305764761, 1, 2}, {3, 0, 0, 2}}));
    EXPECT_EQ(Slaves(), (QStringList{"12345678:2", "12399999:1"}));
    int selections = 0, reads = 0;
    for (const QByteArray& r : gateway.Received()) {
        selections += r.size() == 17 && quint8(r[6]) == 0x52;
        reads += r == Hex("10 7B FD 78 16");
    }
    EXPECT_EQ(selections, 40);
    EXPECT_EQ(reads, 2);
}

TEST_F(ScanLinkTest, StoppedPrimaryScanAnnouncesItsEnd)
{
    mbustest::ScriptedGateway gateway({{{1, "12345678", {Meter1}}}});
    stopAt = {2, 3, 0, 1};
    ASSERT_TRUE(StartUdp(0));
    ASSERT_TRUE(WaitEndAnnounced());
    EXPECT_EQ(Calls(), (std::vector<Call>{{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {2, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}}));
}

TEST_F(ScanLinkTest, WorkerWaitsForItsRunEvent)
{
    mbustest::ScriptedGateway gateway(mbustest::GatewayModel{});
    worker.Event_Run().ResetEvent();
    testsupport::WaitFor([] { return false; }, 100); // the worker settles into its wait
    ASSERT_TRUE(StartUdp(0));
    testsupport::WaitFor([] { return false; }, 200);
    EXPECT_TRUE(gateway.Received().isEmpty());
    EXPECT_EQ(worker.Step_Scan, 0);
    worker.Event_Run().SetEvent();
    ASSERT_TRUE(testsupport::WaitFor([&] { return !gateway.Received().isEmpty(); }));
    EXPECT_EQ(gateway.Received().first(), "Telvor_Enable_Analyzer_Mode");
}

TEST_F(ScanLinkTest, ScanCutOffByTheWindowLeavesNothingOpen)
{
    mbustest::ScriptedGateway gateway(mbustest::GatewayModel{});
    ASSERT_TRUE(StartUdp(0));
    ASSERT_TRUE(testsupport::WaitFor([this] { return Called({2, 2, 0, 1}); }));
    // What the window's close does.
    worker.Abort_Scan();
    worker.FInScan = false;
    ASSERT_TRUE(testsupport::WaitFor([this] { return !worker.UDP_Server().Active(); }));
    // The gateway's answer to the last request of the cut-off scan may still
    // be on its way; the new endpoint may get the same free port and would
    // take it for the answer to its first command.
    testsupport::WaitFor([] { return false; }, 100);
    {
        std::lock_guard lock(mutex);
        calls.clear();
    }
    ASSERT_TRUE(StartUdp(0));
    ASSERT_TRUE(WaitEndAnnounced());
    EXPECT_EQ(Calls().back(), (Call{3, 0, 0, 1}));
}

TEST_F(ScanLinkTest, WorkerDestroyedMidScanEndsCleanly)
{
    mbustest::ScriptedGateway gateway(mbustest::GatewayModel{});
    auto other = std::make_unique<TMBusScanDecode>();
    other->SetPausesForTesting({1, 1, 0, 0});
    other->Event_Run().SetEvent();
    std::atomic<int> seen{0};
    ASSERT_TRUE(other->Start_Scan(0, shEthernet, [&](int, int, int, int) { ++seen; }, false, 0, false, 0, false, false,
                                  1, 2400, "127.0.0.2"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return seen > 3; }));
    other.reset();
    const int after = seen;
    testsupport::WaitFor([] { return false; }, 50);
    EXPECT_EQ(seen, after);
}

// A meter at primary address 1 on the master side of a pseudo-terminal: it
// answers REQ_UD2 to address 1 with its frame and nothing else.
class ScriptedSerialMeter {
public:
    explicit ScriptedSerialMeter(const testsupport::PtyPair& pty, QByteArray answer = Meter1)
        : pty_(pty)
        , answer_(std::move(answer))
        , thread_([this] { run(); })
    {
    }
    ~ScriptedSerialMeter()
    {
        stop_ = true;
        thread_.join();
    }

private:
    void run()
    {
        TSerialReplyGatherer gatherer;
        quint32 now = 0;
        while (!stop_) {
            gatherer.Add(pty_.ReadMaster(1, 5), now += 5);
            while (auto frame = gatherer.Take(now)) {
                if (frame->size() == 5 && quint8((*frame)[0]) == 0x10 && quint8((*frame)[2]) == 1 &&
                    quint8((*frame)[1]) != 0x40)
                    pty_.WriteMaster(answer_);
            }
        }
    }
    const testsupport::PtyPair& pty_;
    const QByteArray answer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(ScanLinkTest, PrimaryScanOverASerialLineFindsTheMeter)
{
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    ScriptedSerialMeter meter(pty);
    stopAt = {2, 1, 1, 1};
    ASSERT_TRUE(worker.Start_Scan(0, shSerial, Recorder(), false, 0, false, 0, false, false, 1, 38400, pty.SlavePath()));
    EXPECT_TRUE(worker.Comm().Enabled());
    ASSERT_TRUE(WaitEndAnnounced());
    EXPECT_EQ(Calls(), (std::vector<Call>{{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {3, 0, 0, 1}}));
    EXPECT_EQ(Slaves(), QStringList{"12345678:2"});
    EXPECT_FALSE(worker.Comm().Enabled());

    // Cut off as the window's close does; the next start opens the port again.
    ASSERT_TRUE(worker.Start_Scan(0, shSerial, Recorder(), false, 0, false, 0, false, false, 1, 38400, pty.SlavePath()));
    worker.Abort_Scan();
    worker.FInScan = false;
    ASSERT_TRUE(testsupport::WaitFor([this] { return !worker.Comm().Enabled(); }));
    EXPECT_NO_THROW(EXPECT_TRUE(
        worker.Start_Scan(0, shSerial, Recorder(), false, 0, false, 0, false, false, 1, 38400, pty.SlavePath())));
    worker.Stop_Scan();
    EXPECT_TRUE(WaitEnd());
}

// A serial scan talks at the M-Bus line's rate and parity, as its waits are
// timed for them: the port is opened with 8 data bits, the parity chosen and
// 1 stop bit at the chosen rate, and the device runs at that rate. (A
// pseudo-terminal keeps 8 bits without parity whatever it is told, so the
// parity is read from what the port set.)
TEST_F(ScanLinkTest, SerialScanOpensItsPortAtTheChosenLine)
{
    const struct {
        int baud, parity;
        TBaudrate rate;
        TParity expected;
    } lines[] = {{2400, 1, br2400, paEven}, {300, 2, br300, paOdd}, {9600, 0, br9600, paNone}, {38400, 1, br38400, paEven}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.baud);
        testsupport::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(worker.Start_Scan(0, shSerial, Recorder(), false, 0, false, 0, false, false, line.parity, line.baud,
                                      pty.SlavePath()));
        TComm& comm = worker.Comm();
        EXPECT_EQ(comm.BaudRate(), line.rate);
        EXPECT_EQ(comm.Parity(), line.expected);
        EXPECT_EQ(comm.Databits(), da8);
        EXPECT_EQ(comm.Stopbits(), sb10);
        EXPECT_EQ(comm.DCB().BaudRate, quint32(line.baud));
        EXPECT_EQ(comm.DCB().Parity, quint8(line.expected));
        struct termios2 t {};
        ASSERT_EQ(ioctl(comm.Handle(), TCGETS2, &t), 0);
        EXPECT_EQ(t.c_ospeed, quint32(line.baud));
        EXPECT_FALSE(t.c_cflag & CSTOPB);
        worker.Abort_Scan();
        ASSERT_TRUE(WaitEnd());
    }
    // A rate the port cannot take is refused before the port opens.
    testsupport::PtyPair pty;
    EXPECT_THROW(worker.Start_Scan(0, shSerial, Recorder(), false, 0, false, 0, false, false, 1, 1000, pty.SlavePath()),
                 ECommError);
    EXPECT_FALSE(worker.FInScan);
}

// The answers of meters with every CI a meter answers with: each is a meter
// that answered, found at its address; what its answer carries that is not
// decoded is said in its line.
struct CIAnswer {
    const char* label;
    QByteArray frame;
    const char* slave;      // identification and record count
    int searchValue;        // what the secondary search announces of it
};

std::vector<CIAnswer> CIAnswers()
{
    using mbustest::LongFrame;
    return {
        {"72h", Meter1, "12345678:2", 0x12345678},
        {"73h", LongFrame(0x73, Hex("78563412 2A 00 0000 01000000 02000000")), "12345678:0", 0x12345678},
        {"76h", LongFrame(0x76, Hex("12345678 0443 01 07 2A 00 0000 04 13 12345678")), "12345678:0", 0x12345678},
        {"78h", LongFrame(0x78, Hex("04 13 78563412 02 5A 3412 0C 06 78563412")), ":3", 0},
        {"7Ah", LongFrame(0x7A, Hex("2A 00 0000 04 13 78563412 02 5A 3412")), ":2", 0},
    };
}

TEST_F(ScanLinkTest, MetersAnsweringWithAnyCIAreFoundOverUdpAndTheSerialLine)
{
    for (const CIAnswer& answer : CIAnswers()) {
        SCOPED_TRACE(answer.label);
        {
            SCOPED_TRACE("primary scan over UDP");
            calls.clear();
            clearList();
            mbustest::ScriptedGateway gateway({{{1, "12345678", {answer.frame}}}});
            stopAt = {2, 1, 1, 1};
            ASSERT_TRUE(StartUdp(0));
            ASSERT_TRUE(WaitEndAnnounced());
            EXPECT_EQ(Calls(), (std::vector<Call>{{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {3, 0, 0, 1}}));
            EXPECT_EQ(Slaves(), QStringList{answer.slave});
        }
        {
            SCOPED_TRACE("secondary search over UDP");
            calls.clear();
            clearList();
            stopAt = {0, 0, 0, 0};
            mbustest::ScriptedGateway gateway({{{-1, "12345678", {answer.frame}}}});
            ASSERT_TRUE(StartUdp(1));
            ASSERT_TRUE(WaitEndAnnounced());
            EXPECT_EQ(Calls(), (std::vector<Call>{{1, 0, 0, 2}, {2, answer.searchValue, 1, 2}, {3, 0, 0, 2}}));
            EXPECT_EQ(Slaves(), QStringList{answer.slave});
        }
        {
            SCOPED_TRACE("primary scan over the serial line");
            calls.clear();
            clearList();
            testsupport::PtyPair pty;
            ASSERT_TRUE(pty.Ok());
            ScriptedSerialMeter meter(pty, answer.frame);
            stopAt = {2, 1, 1, 1};
            ASSERT_TRUE(
                worker.Start_Scan(0, shSerial, Recorder(), false, 0, false, 0, false, false, 1, 38400, pty.SlavePath()));
            ASSERT_TRUE(WaitEndAnnounced());
            EXPECT_EQ(Calls(), (std::vector<Call>{{1, 0, 0, 1}, {2, 0, 0, 1}, {2, 1, 1, 1}, {3, 0, 0, 1}}));
            EXPECT_EQ(Slaves(), QStringList{answer.slave});
        }
    }
}

} // namespace
