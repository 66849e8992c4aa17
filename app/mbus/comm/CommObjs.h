#pragma once

// The serial component's small synchronisation classes: a handle owner, an
// event that can be waited on (named events are shared within the process),
// and a critical section. They live in their own namespace, as the unit does,
// beside the program's plain TEvent.

#include <QString>

#include <memory>
#include <mutex>

class TEvent;

namespace CommObjs {

enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// Owns one system handle (a file descriptor here) and closes it when destroyed.
class THandleObject {
public:
    THandleObject() = default;
    virtual ~THandleObject();
    THandleObject(const THandleObject&) = delete;
    THandleObject& operator=(const THandleObject&) = delete;

    int Handle() const { return FHandle; }
    int LastError() const { return FError; }

protected:
    int FHandle = -1;
    int FError = 0;
};

class TEvent : public THandleObject {
public:
    // An empty name gives an event of its own; events created with the same
    // name share one state.
    TEvent(bool ManualReset, bool InitialState, const QString& Name);
    ~TEvent() override;

    TWaitResult WaitFor(int Timeout); // below 0: without limit
    void SetEvent();
    void ResetEvent();

private:
    std::shared_ptr<::TEvent> event_;
};

// An unnamed manual-reset event, not signalled.
class TSimpleEvent : public TEvent {
public:
    TSimpleEvent();
};

class TCriticalSection {
public:
    void Acquire() { mutex_.lock(); }
    void Release() { mutex_.unlock(); }
    void Enter() { Acquire(); }
    void Leave() { Release(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace CommObjs
