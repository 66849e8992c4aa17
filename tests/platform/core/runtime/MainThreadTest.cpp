/*
 * Checks the two ways of handing a call to the main thread, one that queues it and one that waits
 * for it. A helper thread posts the calls while the main thread sits in WaitFor, which has to let
 * them run for its condition to come true. Called on the main thread itself, both run the call
 * before returning.
 */
#include "platform/core/runtime/MainThread.h"

#include "tests/support/EventWait.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadTest, QueuedCallsRunOnTheMainThreadInCallOrder)
{
    std::mutex m;
    std::vector<int> order;
    std::atomic<bool> allOnMain{true};
    std::thread helper([&] {
        for (int i = 0; i < 50; ++i)
            platform::QueueToMainThread([&, i] {
                allOnMain = allOnMain && platform::IsMainThread();
                std::lock_guard lock(m);
                order.push_back(i);
            });
    });
    // Queueing does not wait for the call, so this join ends although the main thread is blocked
    // here.
    helper.join();
    ASSERT_TRUE(testsupport::WaitFor([&] {
        std::lock_guard lock(m);
        return order.size() == 50;
    }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadTest, RunOnMainThreadWaitsForTheCall)
{
    std::atomic<bool> ran{false};
    std::atomic<bool> seenAfterReturn{false};
    std::atomic<bool> done{false};
    std::thread helper([&] {
        platform::RunOnMainThread([&] {
            // The pause makes an early return visible: the helper would then read ran while it is
            // still false.
            QThread::msleep(30);
            ran = platform::IsMainThread();
        });
        seenAfterReturn = ran.load();
        done = true;
    });
    // The wait has to come before the join. The helper is blocked until the main thread runs its
    // call, so joining first would leave each waiting for the other.
    ASSERT_TRUE(testsupport::WaitFor([&] { return done.load(); }));
    helper.join();
    EXPECT_TRUE(seenAfterReturn);
}

TEST(MainThreadTest, OnTheMainThreadBothRunAtOnce)
{
    int calls = 0;
    platform::QueueToMainThread([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    platform::RunOnMainThread([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

} // namespace
