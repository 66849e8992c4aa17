/*
 * Checks that events created under one name act as a single event, while unnamed ones stay
 * independent. Zero timeouts read the state without waiting.
 */
#include "app/mbus/comm/CommObjs.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using CommObjs::TWaitResult;

TEST(CommObjsTest, EventsOfOneNameShareTheirState)
{
    CommObjs::TEvent a(true, false, "EVENT_TEST_SHARED");
    CommObjs::TEvent b(true, true, "EVENT_TEST_SHARED"); // the first creation decides
    CommObjs::TEvent other(true, false, "EVENT_TEST_OTHER");
    EXPECT_EQ(b.WaitFor(0), TWaitResult::wrTimeout);
    a.SetEvent();
    EXPECT_EQ(b.WaitFor(0), TWaitResult::wrSignaled);
    EXPECT_EQ(b.WaitFor(0), TWaitResult::wrSignaled); // manual reset stays set
    EXPECT_EQ(other.WaitFor(0), TWaitResult::wrTimeout);
    b.ResetEvent();
    // The reset made through b is seen through a, so sharing works in both directions.
    EXPECT_EQ(a.WaitFor(10), TWaitResult::wrTimeout);
}

TEST(CommObjsTest, UnnamedEventsAreTheirOwnAndReleaseWaiters)
{
    CommObjs::TSimpleEvent a, b;
    // Setting may happen before or after the wait begins; the event stays set until then, so both
    // orders pass.
    std::thread setter([&] { a.SetEvent(); });
    EXPECT_EQ(a.WaitFor(-1), TWaitResult::wrSignaled);
    setter.join();
    EXPECT_EQ(b.WaitFor(0), TWaitResult::wrTimeout);
    CommObjs::TEvent autoReset(false, true, QString());
    EXPECT_EQ(autoReset.WaitFor(0), TWaitResult::wrSignaled);
    EXPECT_EQ(autoReset.WaitFor(0), TWaitResult::wrTimeout);
}

} // namespace
