/*
 * Backs the handle owner and the events with the program's plain ::TEvent, with every wait, set
 * and reset passed on to it. Named events go through a mutex-guarded map of weak pointers, so
 * equal names share one event for as long as a holder lives.
 */
#include "app/mbus/comm/CommObjs.h"

#include "platform/core/runtime/Events.h"

#include <map>
#include <unistd.h>

namespace CommObjs {

namespace {

std::mutex& namesMutex()
{
    static std::mutex m;
    return m;
}

std::map<QString, std::weak_ptr<::TEvent>>& namedEvents()
{
    static std::map<QString, std::weak_ptr<::TEvent>> events;
    return events;
}

} // namespace

THandleObject::~THandleObject()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

TEvent::TEvent(bool ManualReset, bool InitialState, const QString& Name)
{
    if (Name.isEmpty()) {
        event_ = std::make_shared<::TEvent>(ManualReset, InitialState);
        return;
    }
    std::lock_guard lock(namesMutex());
    auto& slot = namedEvents()[Name];
    // lock() yields null for a new name and for one whose last holder is gone; both get a fresh
    // event with this caller's flags.
    event_ = slot.lock();
    if (!event_) {
        event_ = std::make_shared<::TEvent>(ManualReset, InitialState);
        slot = event_;
    }
}

TEvent::~TEvent() = default;

TWaitResult TEvent::WaitFor(int Timeout)
{
    return event_->WaitFor(Timeout) ? TWaitResult::wrSignaled : TWaitResult::wrTimeout;
}

void TEvent::SetEvent()
{
    event_->SetEvent();
}

void TEvent::ResetEvent()
{
    event_->ResetEvent();
}

TSimpleEvent::TSimpleEvent()
    : TEvent(true, false, QString())
{
}

} // namespace CommObjs
