/*
 * Runs SerialDevice and SerialEventWatcher against a pseudo-terminal, so no serial hardware is
 * needed. The tests open the slave side by its path, write and read back control blocks, and send
 * bytes from the master side to trigger events. A device must be open before its settings are used
 * or a watcher is built on it.
 */
#include "platform/serial/SerialDevice.h"
#include "platform/serial/SerialEventWatcher.h"

#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

using platform::SerialControlBlock;
using platform::SerialDevice;
using platform::SerialEventWatcher;
using testsupport::PtyPair;

TEST(SerialDeviceTest, OpensOnlyTerminalsAndOnlyOnce)
{
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    SerialDevice a, b, file;
    int error = 0;
    EXPECT_EQ(a.Open(pty.SlavePath(), error), SerialDevice::OpenResult::Opened);
    // The device is still held by a, so a second open is refused; after a.Close() the same path
    // opens for b.
    EXPECT_EQ(b.Open(pty.SlavePath(), error), SerialDevice::OpenResult::Failed);
    EXPECT_NE(error, 0);
    EXPECT_EQ(file.Open("/proc/self/status", error), SerialDevice::OpenResult::NotTerminal);
    EXPECT_FALSE(file.IsOpen());
    a.Close();
    EXPECT_EQ(b.Open(pty.SlavePath(), error), SerialDevice::OpenResult::Opened);
}

TEST(SerialDeviceTest, ControlBlockRoundTripsAnyRate)
{
    PtyPair pty;
    SerialDevice device;
    int error = 0;
    ASSERT_EQ(device.Open(pty.SlavePath(), error), SerialDevice::OpenResult::Opened);
    // Linux has no termios speed constant for 14400 or 56000, so these rates cover values outside
    // the standard list.
    for (quint32 rate : {300u, 14400u, 56000u, 115200u, 1500000u}) {
        SerialControlBlock block;
        block.BaudRate = rate;
        block.ByteSize = 7;
        block.Parity = 1;
        block.StopBits = 2;
        block.Flags = SerialControlBlock::fBinary | SerialControlBlock::fOutX;
        ASSERT_EQ(device.WriteControlBlock(block), 0) << rate;
        SerialControlBlock back;
        ASSERT_EQ(device.ReadControlBlock(back), 0);
        EXPECT_EQ(back.BaudRate, rate);
        // A pseudo-terminal always keeps 8 bits without parity.
        EXPECT_EQ(back.ByteSize, 8);
        EXPECT_EQ(back.Parity, 0);
        EXPECT_EQ(back.StopBits, 2);
        EXPECT_TRUE(back.Flags & SerialControlBlock::fOutX);
        EXPECT_FALSE(back.Flags & SerialControlBlock::fInX);
    }
    SerialControlBlock refused;
    // A byte size of 4 is below the five bits that termios can express, and is answered with
    // EINVAL.
    refused.ByteSize = 4;
    EXPECT_EQ(device.WriteControlBlock(refused), EINVAL);
}

TEST(SerialDeviceTest, WatcherReportsNewBytesOnceAndWakes)
{
    PtyPair pty;
    SerialDevice device;
    int error = 0;
    ASSERT_EQ(device.Open(pty.SlavePath(), error), SerialDevice::OpenResult::Opened);
    SerialControlBlock raw;
    ASSERT_EQ(device.WriteControlBlock(raw), 0);
    SerialEventWatcher watcher(device, platform::eventRxChar);
    pty.WriteMaster("ab");
    EXPECT_EQ(watcher.Wait(), unsigned(platform::eventRxChar));
    std::thread waker([&] {
        // The delay gives the main thread time to enter Wait(), so that the wake normally meets a
        // blocked watcher.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        watcher.Wake();
    });
    // The two bytes are still unread: no second event, only the wake.
    EXPECT_EQ(watcher.Wait(), 0u);
    // The thread must be joined before it and the watcher go out of scope; destroying a joinable
    // std::thread ends the program.
    waker.join();
    char buffer[8];
    EXPECT_EQ(device.Read(buffer, 8, error), 2);
    // With both bytes taken, a read returns 0 at once instead of blocking for more.
    EXPECT_EQ(device.Read(buffer, 8, error), 0);
}

} // namespace
