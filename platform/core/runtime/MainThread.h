#pragma once

#include <functional>

// Handing work from a helper thread to the thread that runs the program's
// event loop, where windows and their handlers live.

namespace platform {

// Runs fn on the main thread after the calls queued before it; on the main
// thread itself it runs at once.
void QueueToMainThread(std::function<void()> fn);
// Runs fn on the main thread and returns when it has run; on the main thread
// itself it runs at once. The main thread must be running its event loop.
void RunOnMainThread(const std::function<void()>& fn);
bool IsMainThread();

} // namespace platform
