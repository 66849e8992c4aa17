/*
 * Runs a function directly when the caller is on the application's thread or no application object
 * exists, and otherwise posts it to that object's event loop.
 */
#include "platform/core/runtime/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace platform {

bool IsMainThread()
{
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void QueueToMainThread(std::function<void()> fn)
{
    if (IsMainThread() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    // Queued calls to one receiver are delivered in the order they were posted.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void RunOnMainThread(const std::function<void()>& fn)
{
    // A blocking queued call from the receiver's own thread would deadlock, hence the direct call.
    if (IsMainThread() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

} // namespace platform
