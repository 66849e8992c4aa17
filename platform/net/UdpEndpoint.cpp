/*
 * Runs a UDP endpoint whose sockets are read by one background thread and written by whichever
 * thread calls Send. SetActive(true) opens a wake pipe, binds one socket per binding and starts
 * the thread, which polls the pipe and the sockets together. SetActive(false) writes to the pipe,
 * joins the thread and only then closes the descriptors. A mutex keeps Send and LocalPort from
 * using a socket while deactivation closes it.
 */
#include "platform/net/UdpEndpoint.h"

#include "platform/core/runtime/Exceptions.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Empty text means any local address, which suits a binding but not a destination; Send therefore
// refuses it before calling this.
bool toAddress(const QString& text, quint16 port, sockaddr_in& address)
{
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (text.isEmpty()) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    return inet_pton(AF_INET, text.toLatin1().constData(), &address.sin_addr) == 1;
}

} // namespace

struct TUdpEndpoint::Private {
    int bufferSize = 8192;
    QList<TBinding> bindings;
    std::vector<int> sockets;
    int wake[2] = {-1, -1};
    std::thread listener;
    TReadHandler onRead;
    mutable std::mutex sendMutex;

    void closeAll()
    {
        for (int s : sockets)
            ::close(s);
        sockets.clear();
        // Resetting to -1 keeps a second call from closing a descriptor number that the system has
        // since given to something else.
        for (int& fd : wake) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }

    // The poll set is built once, so the sockets must stay open and unchanged until this thread
    // has been joined. Index 0 is the wake pipe, and the sockets follow it.
    void listen()
    {
        std::vector<pollfd> fds;
        fds.push_back({wake[0], POLLIN, 0});
        for (int s : sockets)
            fds.push_back({s, POLLIN, 0});
        QByteArray buffer(bufferSize, Qt::Uninitialized);
        for (;;) {
            if (poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[0].revents)
                return;
            for (size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                sockaddr_in peer{};
                socklen_t peerLength = sizeof peer;
                // Poll may announce a datagram that the kernel then discards, for instance over a
                // bad checksum. Without MSG_DONTWAIT the thread would block here and miss the wake
                // pipe. A datagram longer than the buffer is cut to its size.
                const ssize_t n = recvfrom(fds[i].fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&peer), &peerLength);
                // Without a handler the datagram has still been read, so poll does not report it
                // again. An empty datagram (n = 0) does reach the handler.
                if (n < 0 || !onRead)
                    continue;
                char text[INET_ADDRSTRLEN] = {};
                inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
                try {
                    onRead(QByteArray(buffer.constData(), int(n)), QString::fromLatin1(text), ntohs(peer.sin_port));
                } catch (...) {
                    // A handler's failure must not end the listening.
                }
            }
        }
    }
};

TUdpEndpoint::TUdpEndpoint(int ReceiveBufferSize)
    : d(std::make_unique<Private>())
{
    d->bufferSize = ReceiveBufferSize;
}

TUdpEndpoint::~TUdpEndpoint()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    SetActive(false);
}

QList<TUdpEndpoint::TBinding> TUdpEndpoint::Bindings() const
{
    return d->bindings;
}

void TUdpEndpoint::AddBinding(const QString& Address, quint16 Port)
{
    d->bindings.append({Address, Port});
}

void TUdpEndpoint::ClearBindings()
{
    d->bindings.clear();
}

bool TUdpEndpoint::Active() const
{
    // The thread itself is the state: an activation that throws never starts it, so the endpoint
    // still counts as inactive.
    return d->listener.joinable();
}

void TUdpEndpoint::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (!Value) {
        const char b = 1;
        (void)!::write(d->wake[1], &b, 1);
        // Joined before the mutex is taken: a handler still running may be inside Send waiting for
        // that mutex, and holding it here would deadlock.
        d->listener.join();
        std::lock_guard lock(d->sendMutex);
        d->closeAll();
        return;
    }
    // Works on a copy, so the default binding added below does not show up in Bindings().
    QList<TBinding> bindings = d->bindings;
    if (bindings.isEmpty())
        bindings.append({QString(), 0});
    if (pipe2(d->wake, O_CLOEXEC) != 0)
        throw Exception(QStringLiteral("UDP listener: %1").arg(systemText(errno)));
    for (const TBinding& b : bindings) {
        sockaddr_in address{};
        if (!toAddress(b.Address, b.Port, address)) {
            d->closeAll();
            throw Exception(QStringLiteral("Not an IPv4 address: %1").arg(b.Address));
        }
        const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Stored before bind is tried, so that closeAll also closes a socket whose bind fails.
        if (s >= 0)
            d->sockets.push_back(s);
        if (s < 0 || bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // Saved first, since the close calls in closeAll may change errno.
            const int error = errno;
            d->closeAll();
            throw Exception(QStringLiteral("Could not bind socket %1:%2 (%3)").arg(b.Address).arg(b.Port).arg(systemText(error)));
        }
    }
    d->listener = std::thread([p = d.get()] { p->listen(); });
}

quint16 TUdpEndpoint::LocalPort() const
{
    std::lock_guard lock(d->sendMutex);
    if (d->sockets.empty())
        return 0;
    // Asks the system rather than the binding, because a binding to port 0 gets its real port only
    // from bind.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(d->sockets.front(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

void TUdpEndpoint::SetOnRead(TReadHandler Handler)
{
    d->onRead = std::move(Handler);
}

void TUdpEndpoint::Send(const QString& Address, quint16 Port, const QByteArray& Data)
{
    sockaddr_in to{};
    if (Address.isEmpty() || !toAddress(Address, Port, to))
        throw Exception(QStringLiteral("Not an IPv4 address: %1").arg(Address));
    std::lock_guard lock(d->sendMutex);
    if (d->sockets.empty())
        throw Exception(QStringLiteral("The UDP endpoint is not active"));
    if (sendto(d->sockets.front(), Data.constData(), size_t(Data.size()), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) < 0)
        throw Exception(QStringLiteral("UDP send to %1:%2 failed (%3)").arg(Address).arg(Port).arg(systemText(errno)));
}
