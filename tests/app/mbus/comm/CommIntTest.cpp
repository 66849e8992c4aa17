#include "app/mbus/comm/CommInt.h"

#include "tests/support/EventWait.h"
#include "tests/support/PtyPair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace {

using testsupport::PtyPair;

// Runs fn and answers the message of the ECommError it raised (empty when none).
template <typename Fn>
QString CommErrorOf(Fn fn, int* code = nullptr)
{
    try {
        fn();
    } catch (const ECommError& e) {
        if (code)
            *code = e.ErrorCode;
        return e.Message();
    }
    return QString();
}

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
        ASSERT_TRUE(pty.Ok());
        comm.SetDeviceName(pty.SlavePath());
    }
    PtyPair pty;
    TComm comm;
};

TEST_F(CommIntTest, DefaultsAreThoseOfTheComponent)
{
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
    EXPECT_EQ(comm.Write("\x10\x40\xFF", 3), 3);
    EXPECT_EQ(pty.ReadMaster(3), QByteArray("\x10\x40\xFF", 3));

    std::vector<std::pair<int, bool>> events; // (count, on the GUI thread)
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
    clock.start();
    EXPECT_EQ(comm.Read(buffer, 16), 3);
    EXPECT_EQ(QByteArray(buffer, 3), "abc");
    EXPECT_EQ(comm.Read(buffer, 16), 0);
    EXPECT_LT(clock.elapsed(), 500);
}

TEST_F(CommIntTest, ClosedPortReportsNothing)
{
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
    EXPECT_EQ(CommErrorOf([&] { comm.Open(); }, &code), "Port already assigned (open) (Error: -1) ");
    EXPECT_EQ(code, -1);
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
    EXPECT_EQ(message, QStringLiteral("Error accessing specified device (Error: %1) ").arg(code));
    EXPECT_GT(code, 0);
    EXPECT_FALSE(second.Enabled());
    comm.Close();
    EXPECT_NO_THROW(second.Open());
}

TEST_F(CommIntTest, WhatIsNoTerminalIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("plain.bin");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    EXPECT_EQ(CommErrorOf([&] { comm.SetXONState(true); }), "");
}

TEST_F(CommIntTest, FlowControlShowsInTheFlagWordAndOnTheDevice)
{
    using B = platform::SerialControlBlock;
    comm.SetFlowControl(fcNone);
    comm.Open();
    EXPECT_EQ(comm.DCB().Flags, quint32(B::fBinary));
    const struct {
        TFlowControl flow;
        tcflag_t cflag, iflag;
    } cases[] = {
        {fcCTS, CRTSCTS, 0},
        {fcNone, 0, 0},
        {fcSoftware, 0, IXON | IXOFF},
        {fcCTS, CRTSCTS, IXON | IXOFF}, // each adds to what the device has
        {fcNone, 0, 0},
    };
    for (const auto& c : cases) {
        comm.SetFlowControl(c.flow);
        const auto t = DeviceSettings(comm.Handle());
        EXPECT_EQ(t.c_cflag & CRTSCTS, c.cflag) << c.flow;
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.iflag) << c.flow;
    }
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
    EXPECT_EQ(t.c_ospeed, 14400u);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    // A pseudo-terminal keeps 8 bits without parity whatever it is told.
    EXPECT_EQ(comm.DCB().ByteSize, 7);
    EXPECT_EQ(comm.DCB().Parity, 2);
    comm.EventChars().SetXonChar(0x11 + 1);
    EXPECT_EQ(DeviceSettings(comm.Handle()).c_cc[VSTART], 0x12);
}

TEST_F(CommIntTest, SettingsTheTerminalCannotTakeAreRefused)
{
    comm.Open();
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"4 data bits", [&] { comm.SetDatabits(da4); }},
        {"1.5 stop bits", [&] { comm.SetDatabits(da8), comm.SetStopbits(sb15); }},
        {"DSR flow", [&] { comm.SetStopbits(sb10), comm.SetFlowControl(fcDTR); }},
    };
    for (const auto& c : cases) {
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
    comm.Close();
    testsupport::WaitFor([] { return false; }, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(comm.Enabled());
}

TEST(CommEventCharsTest, AssignCopiesOnlyFromItsOwnKind)
{
    TCommEventChars a(nullptr), b(nullptr);
    b.SetXonChar(1);
    b.SetEvtChar(9);
    a.Assign(b);
    EXPECT_EQ(a.XonChar(), 1);
    EXPECT_EQ(a.EvtChar(), 9);
    TObject other;
    EXPECT_THROW(a.Assign(other), EConvertError);
}

} // namespace
