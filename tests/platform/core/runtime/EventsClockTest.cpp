/*
 * Exercises a waitable event and the replaceable tick and wall clocks. The event tests drive a
 * TEvent through zero, limited and unlimited waits, alone and against a second thread. The clock
 * tests install a replacement source that outlives the call that set it, so each one puts the real
 * clock back before it ends; otherwise later tests would read the fake time.
 */
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Events.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(TEvent, ManualResetStaysSignalledUntilReset)
{
    TEvent event(true, false);
    EXPECT_FALSE(event.WaitFor(0));
    event.SetEvent();
    EXPECT_TRUE(event.WaitFor(0));
    EXPECT_TRUE(event.WaitFor(0));
    event.ResetEvent();
    EXPECT_FALSE(event.WaitFor(0));
    EXPECT_TRUE(TEvent(true, true).WaitFor(0));
}

TEST(TEvent, AutoResetReleasesOneWait)
{
    TEvent event(false, true);
    EXPECT_TRUE(event.WaitFor(0));
    EXPECT_FALSE(event.WaitFor(0));
    event.SetEvent();
    // The second set finds the event already signalled and is not counted, so just one of the two
    // waits below succeeds.
    event.SetEvent();
    EXPECT_TRUE(event.WaitFor(0));
    EXPECT_FALSE(event.WaitFor(0));
}

TEST(TEvent, WaitTimesOutAfterItsLimit)
{
    TEvent event(false, false);
    const auto start = Clock::now();
    EXPECT_FALSE(event.WaitFor(30));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
}

TEST(TEvent, SetFromAnotherThreadWakesTheWaiter)
{
    for (const bool manual : {true, false}) {
        TEvent event(manual, false);
        std::thread setter([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            event.SetEvent();
        });
        const auto start = Clock::now();
        // The endless wait has to outlast the setter's 20 ms sleep; the bound of five seconds
        // below only catches a wake-up that comes far too late.
        EXPECT_TRUE(event.WaitFor(-1));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        setter.join();
        // The finished wait used up the signal of the auto-reset event but not that of the manual
        // one, so the expected result is the flag itself.
        EXPECT_EQ(event.WaitFor(0), manual);
    }
}

TEST(Clock, TestClockReplacesTheTickCounterAndWraps)
{
    // This is 2^32 + 5, so the 32-bit counter shows only the low part, 5.
    quint64 now = 0x100000005ULL;
    platform::SetClockForTesting([&] { return now; });
    EXPECT_EQ(GetTickCount(), 5u);
    now += 1000;
    EXPECT_EQ(GetTickCount(), 1005u);
    platform::ResetClock();
    const quint32 first = GetTickCount();
    Sleep(20);
    // Unsigned subtraction gives the right distance even if the counter wraps between the two
    // reads.
    const quint32 elapsed = GetTickCount() - first;
    EXPECT_GE(elapsed, 20u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(Clock, TestNowReplacesTheWallClockUntilReset)
{
    const QDateTime fixed(QDate(2024, 3, 7), QTime(9, 5, 3));
    EXPECT_FALSE(platform::NowReplacedForTesting());
    platform::SetNowForTesting([&] { return fixed; });
    EXPECT_TRUE(platform::NowReplacedForTesting());
    EXPECT_EQ(Now(), fixed);
    platform::ResetClock();
    EXPECT_FALSE(platform::NowReplacedForTesting());
    EXPECT_GT(Now().date().year(), 2024);
    platform::SetNowForTesting([&] { return fixed; });
    platform::SetNowForTesting(nullptr);
    EXPECT_FALSE(platform::NowReplacedForTesting());
}

} // namespace
