/*
 * Waiters sleep on a condition variable until the mutex-guarded flag is set.
 */
#include "platform/core/runtime/Events.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

struct TEvent::Private {
    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset = false;
    bool signalled = false;
};

TEvent::TEvent(bool manualReset, bool initialState)
    : d(std::make_unique<Private>())
{
    d->manualReset = manualReset;
    d->signalled = initialState;
}

TEvent::~TEvent() = default;

void TEvent::SetEvent()
{
    {
        std::lock_guard lock(d->mutex);
        d->signalled = true;
    }
    if (d->manualReset)
        d->changed.notify_all();
    else
        d->changed.notify_one();
}

void TEvent::ResetEvent()
{
    std::lock_guard lock(d->mutex);
    d->signalled = false;
}

bool TEvent::WaitFor(int ms)
{
    std::unique_lock lock(d->mutex);
    const auto isSignalled = [this] { return d->signalled; };
    // The predicate is tested before sleeping, so a signal set earlier is not lost and a wait of 0
    // ms just polls.
    if (ms < 0)
        d->changed.wait(lock, isSignalled);
    else if (!d->changed.wait_for(lock, std::chrono::milliseconds(ms), isSignalled))
        return false;
    // Cleared under the same lock that saw it set, so two waiters cannot both take one signal.
    if (!d->manualReset)
        d->signalled = false;
    return true;
}
