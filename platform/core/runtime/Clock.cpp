/*
 * Ticks and the wall clock are read from a test function when one is set, and from the real clock
 * otherwise. Setters and readers share one mutex, and a flag beside it tells without locking
 * whether Now is replaced.
 */
#include "platform/core/runtime/Clock.h"

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::mutex& clockMutex()
{
    static std::mutex m;
    return m;
}

std::function<quint64()>& testClock()
{
    static std::function<quint64()> clock;
    return clock;
}

std::function<QDateTime()>& testNow()
{
    static std::function<QDateTime()> now;
    return now;
}

std::atomic<bool> nowReplaced{false};

quint64 monotonicMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return quint64(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

quint32 GetTickCount()
{
    std::function<quint64()> clock;
    {
        // Only the copy is made under the lock; a source that itself calls Now or a setter would
        // otherwise block on this non-recursive mutex.
        std::lock_guard lock(clockMutex());
        clock = testClock();
    }
    // The cast keeps the low 32 bits, so a count of 4294967301 is returned as 5.
    return quint32(clock ? clock() : monotonicMilliseconds());
}

QDateTime Now()
{
    std::function<QDateTime()> now;
    {
        std::lock_guard lock(clockMutex());
        now = testNow();
    }
    return now ? now() : QDateTime::currentDateTime();
}

void Sleep(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        std::this_thread::yield();
}

namespace platform {

void SetClockForTesting(std::function<quint64()> clock)
{
    std::lock_guard lock(clockMutex());
    testClock() = std::move(clock);
}

void SetNowForTesting(std::function<QDateTime()> now)
{
    std::lock_guard lock(clockMutex());
    testNow() = std::move(now);
    // An empty function counts as no replacement.
    nowReplaced = bool(testNow());
}

void ResetClock()
{
    std::lock_guard lock(clockMutex());
    testClock() = nullptr;
    testNow() = nullptr;
    nowReplaced = false;
}

bool NowReplacedForTesting()
{
    return nowReplaced.load();
}

} // namespace platform
