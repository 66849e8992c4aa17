#pragma once

// What the office operations of the grid share: the wait cursor held for an
// operation's length, and the automation server an operation drives, ended
// with Quit only when the operation started it.

#include "platform/office/OleAutomation.h"

#include <QtCore/QString>

namespace grid_office {

using platform::office::OleVariant;

// The hourglass as the application's override cursor until destruction.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

class ServerSession {
public:
    // A new server (UseRunning false) or the running one, else a new one;
    // none raises EExGridError(NotFoundText).
    ServerSession(const QString& ProgId, bool UseRunning, const QString& NotFoundText);
    // Quits a server this session started, also when unwinding.
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    const OleVariant& Server() const { return server_; }
    bool Started() const { return started_; }
    // Ends a started server now; errors of Quit are not the caller's concern.
    void Quit();

private:
    OleVariant server_;
    bool started_ = false;
};

} // namespace grid_office
