/*
 * Sends one ICMP echo request and waits for the matching answer, building and parsing the ICMP
 * messages by hand. Each Echo call opens its own socket, sends a packet with a fresh sequence
 * number, then reads until a matching reply arrives or the time runs out. Whether the socket is
 * raw decides both how a received packet is unwrapped and whether its identifier is compared.
 * Callers reach the pinger through a replaceable pointer that falls back to the real one.
 */
#include "platform/net/Ping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>

namespace platform {

namespace {

constexpr int Icmp_Header_Size = 8;

// Ones' complement sum over big-endian 16-bit words. The bytes 08 00 00 00 00 01 00 02 add up to
// 0x0803, which gives 0xF7FC.
quint16 Checksum(const quint8* data, int size)
{
    quint32 sum = 0;
    for (int i = 0; i + 1 < size; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (size % 2)
        sum += quint32(data[size - 1]) << 8;
    // One fold can carry again: 0x1FFFF becomes 0x10000, and only the second pass brings it to 1.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

// Closes the socket when the exchange ends, whatever way it ends.
class Socket {
public:
    Socket()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        if (fd_ < 0) {
            // If this attempt fails too, fd_ stays negative and errno describes the raw socket's
            // failure, which Echo reports.
            fd_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
            raw_ = fd_ >= 0;
        }
    }
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }
    bool raw() const { return raw_; }

private:
    int fd_ = -1;
    bool raw_ = false;
};

QByteArray EchoRequest(quint16 id, quint16 sequence, const QByteArray& data)
{
    QByteArray packet(Icmp_Header_Size, '\0');
    packet[0] = char(ICMP_ECHO);
    packet[4] = char(id >> 8);
    packet[5] = char(id);
    packet[6] = char(sequence >> 8);
    packet[7] = char(sequence);
    packet += data;
    // The sum is taken while bytes 2 and 3 are still zero, as the checksum's definition requires;
    // they are filled in afterwards.
    const quint16 sum = Checksum(reinterpret_cast<const quint8*>(packet.constData()), int(packet.size()));
    packet[2] = char(sum >> 8);
    packet[3] = char(sum);
    return packet;
}

// The ICMP message of a received packet: a raw socket delivers the IP header
// in front of it, a datagram socket does not.
QByteArray IcmpMessage(const QByteArray& packet, bool raw)
{
    if (!raw)
        return packet;
    if (packet.isEmpty())
        return {};
    // The low four bits count 32-bit words: a first byte of 0x45 gives 5 * 4 = 20 header bytes to
    // skip.
    const int headerLength = (quint8(packet.at(0)) & 0x0F) * 4;
    return headerLength < packet.size() ? packet.mid(headerLength) : QByteArray();
}

bool IsReplyTo(const QByteArray& message, quint16 id, quint16 sequence, bool checkId)
{
    if (message.size() < Icmp_Header_Size || quint8(message.at(0)) != ICMP_ECHOREPLY)
        return false;
    const quint16 replyId = quint16(quint8(message.at(4)) << 8 | quint8(message.at(5)));
    const quint16 replySequence = quint16(quint8(message.at(6)) << 8 | quint8(message.at(7)));
    return replySequence == sequence && (!checkId || replyId == id);
}

PingReply Failure(const QString& why)
{
    PingReply reply;
    reply.status = PingReply::Status::Failed;
    reply.error = why;
    return reply;
}

class IcmpPinger : public Pinger {
public:
    PingReply Echo(const QString& address, const QByteArray& data, int timeoutMs) override
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        if (::inet_pton(AF_INET, address.toLatin1().constData(), &target.sin_addr) != 1)
            return Failure(QStringLiteral("not an IPv4 address: ") + address);

        Socket socket;
        if (socket.fd() < 0) {
            // Copied at once, because the calls that build the message may overwrite errno.
            const int error = errno;
            if (error == EACCES || error == EPERM)
                return Failure(QStringLiteral("this user may not send ICMP echo requests (the system setting "
                                              "net.ipv4.ping_group_range leaves out the user's groups): ")
                               + QString::fromLocal8Bit(std::strerror(error)));
            return Failure(QString::fromLocal8Bit(std::strerror(error)));
        }

        const quint16 id = quint16(::getpid());
        // A new number per request keeps a late answer to an earlier one from being taken for this
        // one; after 65535 it wraps to 0.
        const quint16 sequence = ++sequence_;
        const QByteArray request = EchoRequest(id, sequence, data);
        if (::sendto(socket.fd(), request.constData(), size_t(request.size()), 0,
                     reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0)
            return Failure(QString::fromLocal8Bit(std::strerror(errno)));
        return AwaitReply(socket, id, sequence, timeoutMs);
    }

private:
    PingReply AwaitReply(const Socket& socket, quint16 id, quint16 sequence, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        QByteArray buffer(65536, '\0');
        for (;;) {
            // Recomputed on every pass, so unrelated packets cannot stretch the wait: with a limit
            // of 1000 ms, one arriving after 300 ms leaves 700.
            const int left = timeoutMs - int(clock.elapsed());
            pollfd wait{socket.fd(), POLLIN, 0};
            if (left <= 0 || ::poll(&wait, 1, left) <= 0)
                return PingReply{PingReply::Status::NoReply, 0, {}};
            const ssize_t received = ::recv(socket.fd(), buffer.data(), size_t(buffer.size()), 0);
            if (received <= 0)
                continue;
            // A raw socket also receives ICMP traffic meant for others, so a message that does not
            // match is dropped and the wait goes on. For a raw packet of 60 bytes with a 20-byte
            // IP header the message is 40 bytes, and replyBytes becomes 32.
            const QByteArray message = IcmpMessage(buffer.left(int(received)), socket.raw());
            // A datagram socket's identifier is chosen by the kernel.
            if (IsReplyTo(message, id, sequence, socket.raw()))
                return PingReply{PingReply::Status::Answered, int(message.size()) - Icmp_Header_Size, {}};
        }
    }

    quint16 sequence_ = 0;
};

// Returns the pointer by reference, so that the setter and CurrentPinger work on the same slot.
// The pointer is not owned: a replacement must outlive its use here.
Pinger*& Replacement()
{
    static Pinger* pinger = nullptr;
    return pinger;
}

} // namespace

Pinger& CurrentPinger()
{
    static IcmpPinger real;
    return Replacement() ? *Replacement() : real;
}

void SetPingerForTesting(Pinger* pinger)
{
    Replacement() = pinger;
}

} // namespace platform
