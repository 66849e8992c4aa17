#include "platform/serial/SerialDevice.h"

// termios2 carries any baud rate; the C library's termios.h cannot be
// included beside it, so the terminal is driven by ioctl alone.
#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

using Block = SerialControlBlock;

int lastError(int result)
{
    return result < 0 ? errno : 0;
}

bool isTerminal(int fd)
{
    struct termios2 t {};
    return ioctl(fd, TCGETS2, &t) == 0;
}

tcflag_t sizeFlag(int bits)
{
    switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

int sizeBits(tcflag_t cflag)
{
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

// What the terminal cannot be told is refused rather than left out, so that
// a caller never believes a setting is in force when it is not.
bool representable(const Block& b)
{
    if (b.ByteSize < 5 || b.ByteSize > 8 || b.Parity > 4 || (b.StopBits != 0 && b.StopBits != 2))
        return false;
    if (b.Flags & (Block::fOutxDsrFlow | Block::fDsrSensitivity))
        return false;
    return (b.Flags & Block::fDtrControlMask) != Block::fDtrControlHandshake;
}

} // namespace

SerialDevice::SerialDevice() = default;

SerialDevice::~SerialDevice()
{
    Close();
}

SerialDevice::OpenResult SerialDevice::Open(const QString& path, int& error)
{
    error = 0;
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return OpenResult::Failed;
    }
    if (!isTerminal(fd)) {
        ::close(fd);
        return OpenResult::NotTerminal;
    }
    // TIOCEXCL does not hold back a privileged opener; the lock does.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        error = errno;
        ::close(fd);
        return OpenResult::Failed;
    }
    fd_ = fd;
    return OpenResult::Opened;
}

void SerialDevice::Close()
{
    if (fd_ < 0)
        return;
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool SerialDevice::IsOpen() const
{
    return fd_ >= 0;
}

int SerialDevice::Handle() const
{
    return fd_;
}

int SerialDevice::ReadControlBlock(SerialControlBlock& block) const
{
    struct termios2 t {};
    if (ioctl(fd_, TCGETS2, &t) != 0)
        return errno;
    block.BaudRate = t.c_ospeed;
    block.ByteSize = quint8(sizeBits(t.c_cflag));
    block.StopBits = (t.c_cflag & CSTOPB) ? 2 : 0;
    if (!(t.c_cflag & PARENB))
        block.Parity = 0;
    else if (t.c_cflag & CMSPAR)
        block.Parity = (t.c_cflag & PARODD) ? 3 : 4;
    else
        block.Parity = (t.c_cflag & PARODD) ? 1 : 2;
    quint32 flags = Block::fBinary | Block::fDtrControlEnable;
    if (t.c_iflag & INPCK)
        flags |= Block::fParity;
    flags |= (t.c_cflag & CRTSCTS) ? (Block::fOutxCtsFlow | Block::fRtsControlHandshake) : Block::fRtsControlEnable;
    if (t.c_iflag & IXON)
        flags |= Block::fOutX;
    if (t.c_iflag & IXOFF)
        flags |= Block::fInX;
    block.Flags = flags;
    block.XonChar = char(t.c_cc[VSTART]);
    block.XoffChar = char(t.c_cc[VSTOP]);
    block.EofChar = char(t.c_cc[VEOF]);
    return 0;
}

int SerialDevice::WriteControlBlock(const SerialControlBlock& b)
{
    if (!representable(b))
        return EINVAL;
    struct termios2 t {};
    if (ioctl(fd_, TCGETS2, &t) != 0)
        return errno;
    // Raw bytes both ways: the line carries binary frames.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | IXON | IXOFF | INPCK);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT) | sizeFlag(b.ByteSize);
    t.c_ispeed = t.c_ospeed = b.BaudRate;
    if (b.StopBits == 2)
        t.c_cflag |= CSTOPB;
    static const tcflag_t parity[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    t.c_cflag |= parity[b.Parity];
    if (b.Flags & Block::fParity)
        t.c_iflag |= INPCK;
    if ((b.Flags & Block::fOutxCtsFlow) || (b.Flags & Block::fRtsControlMask) == Block::fRtsControlHandshake)
        t.c_cflag |= CRTSCTS;
    if (b.Flags & Block::fOutX)
        t.c_iflag |= IXON;
    if (b.Flags & Block::fInX)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = cc_t(b.XonChar);
    t.c_cc[VSTOP] = cc_t(b.XoffChar);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return ioctl(fd_, TCSETS2, &t) == 0 ? 0 : errno;
}

int SerialDevice::Read(char* buffer, int count, int& error)
{
    error = 0;
    if (count <= 0)
        return 0;
    const ssize_t n = ::read(fd_, buffer, size_t(count));
    if (n >= 0)
        return int(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EIO)
        return 0; // nothing waiting (EIO: the other end of a pseudo-terminal is gone)
    error = errno;
    return -1;
}

int SerialDevice::Write(const char* buffer, int count, int timeoutMs, int& error)
{
    error = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, buffer + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            return -1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{fd_, POLLOUT, 0};
        if (left <= 0 || poll(&p, 1, int(left)) == 0) {
            error = ETIMEDOUT;
            return -1;
        }
    }
    return done;
}

int SerialDevice::InQueue() const
{
    int n = 0;
    return ioctl(fd_, FIONREAD, &n) == 0 ? n : -1;
}

int SerialDevice::OutQueue() const
{
    int n = 0;
    return ioctl(fd_, TIOCOUTQ, &n) == 0 ? n : -1;
}

int SerialDevice::Purge(bool input, bool output)
{
    if (!input && !output)
        return 0;
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return lastError(ioctl(fd_, TCFLSH, which));
}

void SerialDevice::PurgeHandle(int handle)
{
    if (handle >= 0)
        ioctl(handle, TCFLSH, TCIOFLUSH);
}

int SerialDevice::ModemLines() const
{
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0)
        return 0;
    return ((bits & TIOCM_CTS) ? lineCts : 0) | ((bits & TIOCM_DSR) ? lineDsr : 0) |
           ((bits & TIOCM_RNG) ? lineRing : 0) | ((bits & TIOCM_CAR) ? lineRlsd : 0);
}

namespace {

int setLine(int fd, int bit, bool on)
{
    return lastError(ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit));
}

} // namespace

int SerialDevice::SetDtr(bool on)
{
    return setLine(fd_, TIOCM_DTR, on);
}

int SerialDevice::SetRts(bool on)
{
    return setLine(fd_, TIOCM_RTS, on);
}

int SerialDevice::SetBreak(bool on)
{
    return lastError(ioctl(fd_, on ? TIOCSBRK : TIOCCBRK));
}

int SerialDevice::SetFlow(bool resume)
{
    return lastError(ioctl(fd_, TCXONC, resume ? TCOON : TCOOFF));
}

struct SerialEventWatcher::Private {
    int fd = -1;
    unsigned mask = 0;
    int wake[2] = {-1, -1};
    int seenBytes = 0;
    int lines = 0;
};

SerialEventWatcher::SerialEventWatcher(int handle, unsigned mask)
    : d(std::make_unique<Private>())
{
    d->fd = handle;
    d->mask = mask;
    if (pipe2(d->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        d->wake[0] = d->wake[1] = -1;
    int n = 0;
    d->seenBytes = ioctl(handle, FIONREAD, &n) == 0 ? n : 0;
    int bits = 0;
    d->lines = ioctl(handle, TIOCMGET, &bits) == 0 ? bits : 0;
}

SerialEventWatcher::~SerialEventWatcher()
{
    for (int fd : d->wake)
        if (fd >= 0)
            ::close(fd);
}

void SerialEventWatcher::Wake()
{
    if (d->wake[1] >= 0) {
        const char b = 1;
        (void)!::write(d->wake[1], &b, 1);
    }
}

unsigned SerialEventWatcher::Wait()
{
    // Modem lines have no readiness to poll for on every device, so they are
    // compared at each turn; a turn lasts at most pollMs.
    constexpr int pollMs = 20;
    for (;;) {
        int queued = 0;
        if (ioctl(d->fd, FIONREAD, &queued) != 0)
            queued = 0;
        // Bytes left unread keep the device readable; then only the wake
        // pipe and the time are waited on, else a poll would never block.
        pollfd p[2] = {{d->wake[0], POLLIN, 0}, {d->fd, short(queued > 0 ? 0 : POLLIN), 0}};
        const int ready = poll(p, 2, pollMs);
        if (d->wake[0] < 0 || (ready > 0 && (p[0].revents & POLLIN)))
            return 0;
        if (ready > 0 && (p[1].revents & (POLLHUP | POLLERR)) && !(p[1].revents & POLLIN)) {
            // A hung-up pseudo-terminal stays ready; wait on the pipe alone.
            pollfd w{d->wake[0], POLLIN, 0};
            if (poll(&w, 1, pollMs) > 0)
                return 0;
        }
        unsigned events = 0;
        if (ioctl(d->fd, FIONREAD, &queued) != 0)
            queued = 0;
        if (queued > d->seenBytes)
            events |= eventRxChar;
        d->seenBytes = queued;
        int bits = 0;
        if (ioctl(d->fd, TIOCMGET, &bits) == 0) {
            const int changed = bits ^ d->lines;
            d->lines = bits;
            if (changed & TIOCM_CTS)
                events |= eventCts;
            if (changed & TIOCM_DSR)
                events |= eventDsr;
            if (changed & TIOCM_RNG)
                events |= eventRing;
            if (changed & TIOCM_CAR)
                events |= eventRlsd;
        }
        events &= d->mask;
        if (events)
            return events;
    }
}

} // namespace platform
