/*
 * Sends datagrams between TUdpEndpoint objects on loopback and checks what they refuse. Bindings
 * and read handlers are set before activation, and the port is known only once an endpoint is
 * active.
 */
#include "platform/net/UdpEndpoint.h"

#include "platform/core/runtime/Exceptions.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Collects what a read handler receives. The lock lets Take run on a different thread from Count;
// the test reads the fields directly only after Count has reached the expected number.
struct Inbox {
    std::mutex mutex;
    QList<QByteArray> data;
    quint16 peerPort = 0;
    void Take(const QByteArray& d, const QString&, quint16 port)
    {
        std::lock_guard lock(mutex);
        data.append(d);
        peerPort = port;
    }
    int Count()
    {
        std::lock_guard lock(mutex);
        return int(data.size());
    }
};

TEST(UdpEndpointTest, DatagramsGoBothWays)
{
    // Declared before the endpoints, so they are destroyed after them and the handlers, which hold
    // references, find them alive.
    Inbox inA, inB;
    TUdpEndpoint a, b(16);
    // Port 0 lets the system choose a free port, which LocalPort then reports.
    a.AddBinding("127.0.0.1", 0);
    b.AddBinding("127.0.0.1", 0);
    a.SetOnRead([&](const QByteArray& d, const QString& p, quint16 port) { inA.Take(d, p, port); });
    b.SetOnRead([&](const QByteArray& d, const QString& p, quint16 port) { inB.Take(d, p, port); });
    a.SetActive(true);
    b.SetActive(true);
    ASSERT_TRUE(a.Active());
    ASSERT_NE(a.LocalPort(), 0);
    a.Send("127.0.0.1", b.LocalPort(), "hello");
    // The small receive buffer of b keeps the first 16 bytes.
    a.Send("127.0.0.1", b.LocalPort(), QByteArray(40, 'x'));
    ASSERT_TRUE(testsupport::WaitFor([&] { return inB.Count() == 2; }, 3000));
    EXPECT_EQ(inB.data[0], "hello");
    EXPECT_EQ(inB.data[1], QByteArray(16, 'x'));
    EXPECT_EQ(inB.peerPort, a.LocalPort());
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string.
    b.Send("127.0.0.1", a.LocalPort(), QByteArray("\0\1", 2));
    ASSERT_TRUE(testsupport::WaitFor([&] { return inA.Count() == 1; }, 3000));
    EXPECT_EQ(inA.data[0], QByteArray("\0\1", 2));
    a.SetActive(false);
    EXPECT_EQ(a.LocalPort(), 0);
}

TEST(UdpEndpointTest, RefusalsAreExceptions)
{
    TUdpEndpoint a, b;
    a.AddBinding("127.0.0.1", 0);
    EXPECT_THROW(a.Send("127.0.0.1", 9, "x"), Exception); // inactive
    a.SetActive(true);
    EXPECT_THROW(a.Send("not an address", 9, "x"), Exception);
    // The port is still held by a, so b fails on activation and stays inactive.
    b.AddBinding("127.0.0.1", a.LocalPort());
    EXPECT_THROW(b.SetActive(true), Exception);
    EXPECT_FALSE(b.Active());
    TUdpEndpoint c;
    // The malformed address is accepted here and raises only when the endpoint is activated.
    c.AddBinding("300.1.1.1", 0);
    EXPECT_THROW(c.SetActive(true), Exception);
}

TEST(UdpEndpointTest, WithoutBindingsAnyFreePortIsTaken)
{
    TUdpEndpoint a;
    a.SetActive(true);
    EXPECT_NE(a.LocalPort(), 0);
    a.SetActive(false);
    EXPECT_FALSE(a.Active());
    a.SetActive(true); // again, after a deactivation
    EXPECT_TRUE(a.Active());
}

} // namespace
