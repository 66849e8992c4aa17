/*
 * Runs a serial port component against a pseudo-terminal, with the test holding the master end as
 * the far device. Bytes written to the master pass through the port's event thread to handlers
 * that run on the GUI thread, so a test has to turn the event loop with WaitFor before it can see
 * an event. Settings are checked twice where that is possible, in the component's own control
 * block and in what the kernel reports for the handle. Modem lines and line errors come from a
 * replaceable status source, which has to be installed before the port is opened.
 */
#include "app/mbus/comm/CommInt.h"

#include "tests/support/EventWait.h"
#include "tests/support/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>

#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <poll.h>
#include <sys/ioctl.h>

namespace {

using testsupport::PtyPair;

// Runs fn and answers the message of the ECommError it raised (empty when none).
template <typename Fn>
QString CommErrorOf(Fn fn, int* code = nullptr)
{
    // Only ECommError is caught, so an exception of another type still fails the test. When fn
    // raises nothing, code keeps the caller's value; callers start it at 0 and can then tell a
    // reported code from none. An empty answer therefore doubles as the check that a call was
    // accepted.
    try {
        fn();
    } catch (const ECommError& e) {
        if (code)
            *code = e.ErrorCode;
        return e.Message();
    }
    return QString();
}

// Asks the kernel directly, so that a setting is proved on the device and not just in the
// component's own record. The termios2 form carries the speed as a plain number, which a rate such
// as 14400 needs because it has no standard speed constant on Linux.
struct termios2 DeviceSettings(int fd)
{
    struct termios2 t {};
    ioctl(fd, TCGETS2, &t);
    return t;
}

class CommIntTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works on a missing
        // terminal.
        ASSERT_TRUE(pty.Ok());
        comm.SetDeviceName(pty.SlavePath());
    }
    // Declared before comm and so destroyed after it: a port that a test leaves open is closed
    // while its terminal still exists.
    PtyPair pty;
    TComm comm;
};

TEST_F(CommIntTest, DefaultsAreThoseOfTheComponent)
{
    // A separate object, because SetUp has already given comm a device name.
    TComm fresh;
    EXPECT_EQ(fresh.DeviceName(), "Com2");
    EXPECT_EQ(fresh.ReadTimeout(), 1000);
    EXPECT_EQ(fresh.WriteTimeout(), 1000);
    EXPECT_EQ(fresh.ReadBufSize(), 4096);
    EXPECT_EQ(fresh.WriteBufSize(), 2048);
    EXPECT_EQ(fresh.MonitorEvents(), AllCommEvents);
    EXPECT_EQ(fresh.BaudRate(), br9600);
    EXPECT_EQ(fresh.Parity(), paNone);
    EXPECT_EQ(fresh.Stopbits(), sb10);
    EXPECT_EQ(fresh.Databits(), da8);
    EXPECT_EQ(fresh.Options(), 0u);
    EXPECT_EQ(fresh.FlowControl(), fcDefault);
    EXPECT_EQ(fresh.EventChars().XonChar(), 17);
    EXPECT_EQ(fresh.EventChars().XoffChar(), 19);
    EXPECT_EQ(fresh.EventChars().EofChar(), 0);
    EXPECT_FALSE(fresh.Enabled());
}

TEST_F(CommIntTest, WriteReachesTheDeviceAndReadReturnsAtOnce)
{
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
    // The length is passed explicitly, and 0xFF is among the bytes to show that the line is raw
    // and changes nothing on the way out.
    EXPECT_EQ(comm.Write("\x10\x40\xFF", 3), 3);
    EXPECT_EQ(pty.ReadMaster(3), QByteArray("\x10\x40\xFF", 3));

    std::vector<std::pair<int, bool>> events; // (count, on the GUI thread)
    // The handler only records and does not read, which leaves all three bytes queued for the
    // checks below.
    comm.OnRxChar = [&](TObject* sender, int count) {
        EXPECT_EQ(sender, &comm);
        events.push_back({count, QThread::currentThread() == qApp->thread()});
    };
    pty.WriteMaster("abc");
    ASSERT_TRUE(testsupport::WaitFor([&] { return !events.empty(); }, 3000));
    // Left unread, the bytes raise no second event.
    testsupport::WaitFor([] { return false; }, 200);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 3);
    EXPECT_TRUE(events[0].second);

    char buffer[16] = {};
    QElapsedTimer clock;
    // Both reads ask for more than is there: the first gets 3 of 16, the second 0. Had either
    // waited out the default read timeout of 1000 ms, the limit of 500 ms would be passed.
    clock.start();
    EXPECT_EQ(comm.Read(buffer, 16), 3);
    EXPECT_EQ(QByteArray(buffer, 3), "abc");
    EXPECT_EQ(comm.Read(buffer, 16), 0);
    EXPECT_LT(clock.elapsed(), 500);
}

TEST_F(CommIntTest, ClosedPortReportsNothing)
{
    // -1 means that there is no open port, as distinct from 0 for an open port with an empty
    // queue. Closing has to bring -1 back.
    EXPECT_EQ(comm.InQueCount(), -1);
    EXPECT_EQ(comm.OutQueCount(), -1);
    EXPECT_FALSE(comm.CTS());
    EXPECT_FALSE(comm.DSR());
    comm.Open();
    EXPECT_EQ(comm.InQueCount(), 0);
    comm.Close();
    EXPECT_EQ(comm.InQueCount(), -1);
}

TEST_F(CommIntTest, RefusalsWhileOpenCarryTheirCodes)
{
    comm.Open();
    int code = 0;
    // -1 marks a refusal by the component itself; failures of the system carry a positive code.
    // The trailing space belongs to the message.
    EXPECT_EQ(CommErrorOf([&] { comm.Open(); }, &code), "Port already assigned (open) (Error: -1) ");
    EXPECT_EQ(code, -1);
    // Setting the name already in use is accepted on an open port; only a different name is
    // refused, and the old one then stays.
    EXPECT_EQ(CommErrorOf([&] { comm.SetDeviceName(pty.SlavePath()); }), "");
    EXPECT_EQ(CommErrorOf([&] { comm.SetDeviceName("/dev/null"); }), "Port already assigned (open) (Error: -1) ");
    EXPECT_EQ(comm.DeviceName(), pty.SlavePath());
    EXPECT_EQ(CommErrorOf([&] { comm.SetReadBufSize(100); }), "Port already assigned (open) (Error: -1) ");
    EXPECT_TRUE(comm.Enabled());
}

TEST_F(CommIntTest, SecondOpenerOfTheDeviceIsRefused)
{
    comm.Open();
    TComm second;
    second.SetDeviceName(pty.SlavePath());
    int code = 0;
    const QString message = CommErrorOf([&] { second.Open(); }, &code);
    // The system's number is not fixed here; the text is just required to carry the same code as
    // the exception.
    EXPECT_EQ(message, QStringLiteral("Error accessing specified device (Error: %1) ").arg(code));
    EXPECT_GT(code, 0);
    EXPECT_FALSE(second.Enabled());
    // Once the first port is closed the same object opens, which shows that the refusal came from
    // the other opener and left nothing behind in this one.
    comm.Close();
    EXPECT_NO_THROW(second.Open());
}

TEST_F(CommIntTest, WhatIsNoTerminalIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plain.bin");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file must exist and be openable, so that the refusal comes from its not being a
    // terminal. The missing file below fails earlier, in the open itself, with the system's code 2
    // for no such file.
    f.close();
    TComm regular;
    regular.SetDeviceName(file);
    EXPECT_EQ(CommErrorOf([&] { regular.Open(); }), "Invalid device handle, access denied (Error: -1) ");
    EXPECT_FALSE(regular.Enabled());

    TComm missing;
    missing.SetDeviceName(dir.filePath("none"));
    int code = 0;
    EXPECT_EQ(CommErrorOf([&] { missing.Open(); }, &code), "Error accessing specified device (Error: 2) ");
}

TEST_F(CommIntTest, EscapeFunctions)
{
    int code = 0;
    EXPECT_EQ(CommErrorOf([&] { comm.SetDTRState(true); }, &code), "Port not open, unable to complete operation (Error: -1) ");
    EXPECT_EQ(code, -1);
    comm.Open();
    // A pseudo-terminal has no modem lines to drive.
    EXPECT_TRUE(CommErrorOf([&] { comm.SetDTRState(true); }).startsWith("EscapeCommFunction failure (Error: "));
    // This succeeds where DTR fails because XON is a state kept by the component and needs no
    // modem line.
    EXPECT_EQ(CommErrorOf([&] { comm.SetXONState(true); }), "");
}

TEST_F(CommIntTest, FlowControlShowsInTheFlagWordAndOnTheDevice)
{
    using B = platform::SerialControlBlock;
    // Starts from a flag word with no flow bits, so that fBinary alone is expected after opening.
    comm.SetFlowControl(fcNone);
    comm.Open();
    EXPECT_EQ(comm.DCB().Flags, quint32(B::fBinary));
    // XON and XOFF are the component's own work: the terminal never has them.
    const struct {
        TFlowControl flow;
        tcflag_t cflag;
        quint32 software;
    } cases[] = {
        {fcCTS, CRTSCTS, 0},
        {fcNone, 0, 0},
        {fcSoftware, 0, B::fOutX | B::fInX},
        {fcCTS, CRTSCTS, B::fOutX | B::fInX}, // each adds to what the device has
        {fcNone, 0, 0},
    };
    // The order of the cases matters, as each starts from what the one before left. The fourth
    // finds the software bits of the third still set and adds CRTSCTS to them; fcNone then clears
    // both kinds.
    for (const auto& c : cases) {
        comm.SetFlowControl(c.flow);
        const auto t = DeviceSettings(comm.Handle());
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.cflag) << c.flow;
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u) << c.flow;
        EXPECT_EQ(comm.DCB().Flags & (B::fOutX | B::fInX), c.software) << c.flow;
    }
    // The exact comparison below relies on the last case having removed every flow bit: only
    // fBinary and the new fParity may remain.
    comm.SetOptions(CommSetOf(coParityCheck));
    EXPECT_EQ(comm.DCB().Flags, quint32(B::fBinary | B::fParity));
    EXPECT_TRUE(DeviceSettings(comm.Handle()).c_iflag & INPCK);
}

TEST_F(CommIntTest, LineSettingsReachTheDevice)
{
    comm.Open();
    comm.SetBaudRate(br14400);
    comm.SetParity(paEven);
    comm.SetDatabits(da7);
    comm.SetStopbits(sb20);
    const auto t = DeviceSettings(comm.Handle());
    // Read from the device after all four changes, so a later setting that undid the speed would
    // show here.
    EXPECT_EQ(t.c_ospeed, 14400u);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // A pseudo-terminal keeps 8 bits without parity whatever it is told.
    EXPECT_EQ(comm.DCB().ByteSize, 7);
    EXPECT_EQ(comm.DCB().Parity, 2);
    // A changed character must reach an open port at once, without a reopen: 0x11 + 1 arrives as
    // 0x12 in VSTART.
    comm.EventChars().SetXonChar(0x11 + 1);
    EXPECT_EQ(DeviceSettings(comm.Handle()).c_cc[VSTART], 0x12);
}

TEST_F(CommIntTest, SettingsTheTerminalCannotTakeAreRefused)
{
    comm.Open();
    // Each later case first puts back the setting the previous one tried, so that only the named
    // setting can be the cause of its refusal.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"4 data bits", [&] { comm.SetDatabits(da4); }},
        {"1.5 stop bits", [&] { comm.SetDatabits(da8), comm.SetStopbits(sb15); }},
        {"DSR flow", [&] { comm.SetStopbits(sb10), comm.SetFlowControl(fcDTR); }},
    };
    for (const auto& c : cases) {
        // Reset for each case, so that a positive value is the code of this refusal and not of an
        // earlier one.
        int code = 0;
        EXPECT_TRUE(CommErrorOf(c.change, &code).startsWith("Error updating DataControlBlock (Error: ")) << c.name;
        EXPECT_GT(code, 0) << c.name;
    }
}

TEST_F(CommIntTest, CloseWhileAnEventWaitsForTheGuiThreadRunsNoHandler)
{
    int calls = 0;
    comm.OnRxChar = [&](TObject*, int) { ++calls; };
    comm.Open();
    pty.WriteMaster("x");
    // The event thread now waits for the GUI thread, which does not turn its
    // loop before closing.
    QThread::msleep(150);
    // Close has to return although the event thread is waiting for the very thread that calls it;
    // waiting for that event to be handled first would deadlock.
    comm.Close();
    // Turns the loop after closing, so that a call still queued for the GUI thread would run now
    // and be counted.
    testsupport::WaitFor([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(comm.Enabled());
}

TEST_F(CommIntTest, TheEventCharacterRaisesItsEventAndADrainedWriteTransmitEmpty)
{
    int flags = 0, empties = 0;
    comm.OnRxFlag = [&](TObject* sender) {
        EXPECT_EQ(sender, &comm);
        ++flags;
    };
    comm.OnTxEmpty = [&](TObject*) { ++empties; };
    comm.SetFlowControl(fcNone);
    comm.EventChars().SetEvtChar('\n');
    comm.Open();
    pty.WriteMaster("no mark");
    // "no mark" is 7 bytes; once they are queued, the extra wait gives a wrongly raised flag time
    // to show.
    testsupport::WaitFor([&] { return comm.InQueCount() == 7; }, 3000);
    testsupport::WaitFor([] { return false; }, 100);
    EXPECT_EQ(flags, 0);
    pty.WriteMaster("line\nrest");
    ASSERT_TRUE(testsupport::WaitFor([&] { return flags == 1; }, 3000));
    char buffer[32] = {};
    // The earlier 7 bytes were never read, so they come first, followed by the 9 of "line\nrest".
    // The event character stays in the data.
    EXPECT_EQ(comm.Read(buffer, 32), 16);
    EXPECT_EQ(QByteArray(buffer, 16), "no markline\nrest");

    // Receiving alone raises no transmit-empty event; only the write below does.
    EXPECT_EQ(empties, 0);
    EXPECT_EQ(comm.Write("frame", 5), 5);
    EXPECT_EQ(pty.ReadMaster(5), "frame");
    ASSERT_TRUE(testsupport::WaitFor([&] { return empties == 1; }, 3000));
    testsupport::WaitFor([] { return false; }, 100);
    EXPECT_EQ(empties, 1) << "once per drained write";
}

// A byte that arrives while OnRxChar runs and that the handler's Read takes
// into the queue without reading it is still announced afterwards.
TEST_F(CommIntTest, BytesAReadTookInWhileAHandlerRanAreAnnouncedLater)
{
    std::vector<int> counts;
    int flags = 0;
    QByteArray received;
    comm.OnRxChar = [&](TObject*, int count) {
        counts.push_back(count);
        if (counts.size() == 1) {
            pty.WriteMaster("\n");
            // Waits on the handle itself until the newline is readable, so that the Read below is
            // sure to meet it on the line. Without this the byte could arrive after the handler
            // and the case would not be tested.
            pollfd p{comm.Handle(), POLLIN, 0};
            EXPECT_EQ(poll(&p, 1, 3000), 1) << "the event character reached the line";
        }
        // Exactly as large as the announced count. A larger buffer would let Read return the
        // newline as well, and nothing would be left to announce.
        QByteArray buffer(count, '\0');
        received += buffer.left(comm.Read(buffer.data(), count));
    };
    comm.OnRxFlag = [&](TObject*) { ++flags; };
    comm.SetFlowControl(fcNone);
    comm.EventChars().SetEvtChar('\n');
    comm.Open();
    pty.WriteMaster("abc");
    ASSERT_TRUE(testsupport::WaitFor([&] { return received.size() == 4 && flags == 1; }, 3000))
        << counts.size() << " calls, " << flags << " flags";
    EXPECT_EQ(received, "abc\n");
    // At least two rather than exactly two, since "abc" itself may arrive in pieces. The last call
    // must announce just the newline.
    EXPECT_GE(counts.size(), 2u);
    EXPECT_EQ(counts.back(), 1);
    testsupport::WaitFor([] { return false; }, 100);
    EXPECT_EQ(flags, 1);
}

TEST_F(CommIntTest, ReceivedXoffHoldsOutputAndAFullQueueSendsXoff)
{
    comm.SetFlowControl(fcSoftware);
    comm.SetReadBufSize(64); // XOFF below 16 bytes free, XON at 16 bytes or fewer
    comm.Open();
    EXPECT_FALSE(comm.XoffHold());
    pty.WriteMaster("\x13");
    ASSERT_TRUE(testsupport::WaitFor([&] { return comm.XoffHold(); }, 3000));
    // The XON follows a data byte, so one chunk holds both: the hold is lifted and only "a" is
    // queued. It stays unread and counts in the fill level below.
    pty.WriteMaster("a\x11");
    ASSERT_TRUE(testsupport::WaitFor([&] { return !comm.XoffHold(); }, 3000));
    EXPECT_EQ(comm.InQueCount(), 1) << "XON and XOFF are no data";
    comm.SetXONState(false);
    EXPECT_TRUE(comm.XoffHold());
    comm.SetXONState(true);
    EXPECT_FALSE(comm.XoffHold());

    EXPECT_FALSE(comm.XOffSent());
    // 59 bytes and the waiting "a" make 60 of 64, leaving 4 free, which is below 16, so XOFF goes
    // out.
    pty.WriteMaster(QByteArray(59, 'x'));
    ASSERT_TRUE(testsupport::WaitFor([&] { return comm.XOffSent(); }, 3000));
    EXPECT_EQ(pty.ReadMaster(1), "\x13");
    char buffer[64];
    EXPECT_EQ(comm.Read(buffer, 40), 40);
    EXPECT_TRUE(comm.XOffSent()) << "20 bytes are still queued";
    // 20 less 4 leaves 16, which just reaches the lower mark, and XON is sent.
    EXPECT_EQ(comm.Read(buffer, 4), 4);
    EXPECT_EQ(pty.ReadMaster(1), "\x11");
    EXPECT_FALSE(comm.XOffSent());
}

// A pseudo-terminal has no modem lines and no error counters: the seam of
// the line status stands in for the driver.
class CommLineStatusTest : public CommIntTest {
protected:
    void SetUp() override
    {
        CommIntTest::SetUp();
        // The port's watcher asks for the status while the test changes it, hence the lock and the
        // answer by value.
        platform::SetSerialLineStatusForTesting([this](int) {
            std::lock_guard lock(mutex);
            return status;
        });
    }
    // The hook uses status and mutex, which are destroyed before the base's comm. It is removed
    // here because a port left open could otherwise still call it.
    void TearDown() override { platform::SetSerialLineStatusForTesting({}); }
    // Applies the whole change under one lock, so that the watcher sees several fields move
    // together. The test of two errors in one call depends on this.
    void Change(const std::function<void(platform::SerialLineStatus&)>& change)
    {
        std::lock_guard lock(mutex);
        change(status);
    }
    std::mutex mutex;
    platform::SerialLineStatus status;
};

TEST_F(CommLineStatusTest, AHoldFlagFollowsItsModemLine)
{
    int ctsEvents = 0;
    comm.OnCts = [&](TObject*) { ++ctsEvents; };
    comm.SetFlowControl(fcCTS);
    EXPECT_FALSE(comm.CtsHold()) << "closed";
    comm.Open();
    // The status starts with no lines up, so a port under CTS flow is held as soon as it opens.
    EXPECT_TRUE(comm.CtsHold()) << "CTS low";
    EXPECT_FALSE(comm.CTS());
    Change([](auto& s) { s.modemLines = platform::lineCts; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return ctsEvents == 1; }, 3000));
    EXPECT_TRUE(comm.CTS());
    EXPECT_FALSE(comm.CtsHold());
    // Flow control is dropped before the line falls. The event still comes, as it reports the line
    // and not the hold.
    comm.SetFlowControl(fcNone);
    Change([](auto& s) { s.modemLines = 0; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return ctsEvents == 2; }, 3000));
    EXPECT_FALSE(comm.CtsHold()) << "without CTS flow nothing waits for CTS";
    EXPECT_FALSE(comm.DsrHold());
    EXPECT_FALSE(comm.RlsdHold());
}

TEST_F(CommLineStatusTest, OneRingPulseIsOneRing)
{
    int rings = 0, ctsEvents = 0;
    comm.OnRing = [&](TObject*) { ++rings; };
    comm.OnCts = [&](TObject*) { ++ctsEvents; };
    comm.Open();
    // CTS moves with the ring indicator, so that its events show when the
    // watcher has seen each edge.
    Change([](auto& s) { s.modemLines = platform::lineRing | platform::lineCts; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return ctsEvents == 1; }, 3000));
    EXPECT_TRUE(comm.RING());
    // Means something only after the CTS event, which proves that the rising edge was seen.
    EXPECT_EQ(rings, 0) << "the rising edge is no ring yet";
    Change([](auto& s) { s.modemLines = 0; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return ctsEvents == 2; }, 3000));
    testsupport::WaitFor([] { return false; }, 100);
    EXPECT_EQ(rings, 1);
}

TEST_F(CommLineStatusTest, BreaksAndLineErrorsReachTheirHandlersAndTheFlagsClear)
{
    std::vector<QString> calls;
    comm.OnBreak = [&](TObject*) { calls.push_back("break"); };
    comm.OnError = [&](TObject*, int errors) { calls.push_back(QString::number(errors)); };
    comm.Open();
    Change([](auto& s) { ++s.counters.breaks; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() == 1; }, 3000));
    EXPECT_EQ(calls[0], "break");
    // Both counters rise in one change, so one call with the two flags combined is expected, not
    // two calls.
    Change([](auto& s) { ++s.counters.frame, ++s.counters.overrun; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() == 2; }, 3000));
    EXPECT_EQ(calls[1], QString::number(platform::errorFrame | platform::errorOverrun));
    // The flags were read and cleared: the next error carries only itself.
    Change([](auto& s) { ++s.counters.parity; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() == 3; }, 3000));
    EXPECT_EQ(calls[2], QString::number(platform::errorParity));
    // The handler's call has already used up the parity error, so nothing is pending.
    EXPECT_EQ(comm.ClearCommErrors(), 0);
    Change([](auto& s) { ++s.counters.bufferOverrun; });
    ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() == 4; }, 3000));
    EXPECT_EQ(calls[3], QString::number(platform::errorRxOver));
}

TEST(CommEventCharsTest, AssignCopiesOnlyFromItsOwnKind)
{
    TCommEventChars a(nullptr), b(nullptr);
    b.SetXonChar(1);
    b.SetEvtChar(9);
    a.Assign(b);
    EXPECT_EQ(a.XonChar(), 1);
    EXPECT_EQ(a.EvtChar(), 9);
    // A plain TObject is accepted by the compiler, so the kind is checked at run time and answered
    // with an exception.
    TObject other;
    EXPECT_THROW(a.Assign(other), EConvertError);
}

} // namespace
