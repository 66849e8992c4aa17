/*
 * Drives a terminal as a serial port with an input queue of its own in front of the reader. Bytes
 * go from the descriptor through pump and take, which filter out flow characters and spot the
 * event character, into the queue. Read and Pump both run this path, and Read notes what it moved
 * so that the next Pump can report it. The mutex guards the queue and the flow state, while the
 * wait for room in Write runs outside it. Open comes first; WriteControlBlock then sets raw mode
 * and the flow settings that pump works by.
 */
#include "platform/serial/SerialDevice.h"

// termios2 carries any baud rate; the C library's termios.h cannot be
// included beside it, so the terminal is driven by ioctl alone.
#include <asm/termbits.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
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
    // The upper limit on Parity also keeps the index into the parity table of WriteControlBlock in
    // range.
    if (b.ByteSize < 5 || b.ByteSize > 8 || b.Parity > 4 || (b.StopBits != 0 && b.StopBits != 2))
        return false;
    if (b.Flags & (Block::fOutxDsrFlow | Block::fDsrSensitivity))
        return false;
    return (b.Flags & Block::fDtrControlMask) != Block::fDtrControlHandshake;
}

} // namespace

// The input queue and the software flow state, shared by the event watcher's
// thread and the reader's.
struct SerialDevice::Private {
    int fd = -1;
    mutable std::mutex mutex;
    QByteArray input;
    // Most bytes pump gathers in input; further ones wait in the terminal.
    int inputSize = 4096;
    // From the last control block written.
    bool outX = false;
    bool inX = false;
    char xonChar = 17;
    char xoffChar = 19;
    char evtChar = 0;
    int xonLim = 0;
    int xoffLim = 0;
    // Flow state.
    bool xoffHold = false;
    // Set from a sent XOFF until its XON, so that neither is sent twice.
    bool xoffSent = false;
    // Set by Write and cleared by TakeTransmitDrained, so several writes in a row may end in one
    // drained report.
    bool written = false;
    // What Read took from the terminal since the last Pump: events still to
    // be told, since no one announced those bytes.
    int readAdded = 0;
    bool readEventChar = false;

    void dropReadEvents()
    {
        readAdded = 0;
        readEventChar = false;
    }

    // Sends XON once the queue holds XonLim bytes or fewer after an XOFF.
    void resumeInput()
    {
        // The flag falls only when the request worked, so a failed XON is tried again at the next
        // call.
        if (xoffSent && input.size() <= xonLim && ioctl(fd, TCXONC, TCION) == 0)
            xoffSent = false;
    }
    // Moves the terminal's bytes into the input queue, doing XON/XOFF on
    // output; -1 with error set when the terminal fails.
    int pump(bool& eventChar, int& error)
    {
        eventChar = false;
        error = 0;
        if (fd < 0) {
            error = EBADF;
            return -1;
        }
        int added = 0;
        char chunk[512];
        while (input.size() < inputSize) {
            // Reads no more than fits even if every byte is kept: with inputSize 4096 and 4000
            // bytes queued, at most 96 are read, not 512.
            const int room = int(qMin<qsizetype>(qsizetype(sizeof chunk), inputSize - input.size()));
            const ssize_t n = ::read(fd, chunk, size_t(room));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Nothing waiting (EIO: the other end of a pseudo-terminal is gone).
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EIO) {
                    error = errno;
                    // Bytes already queued in this call count as success; -1 is answered only when
                    // the failure came before any of them.
                    return added > 0 ? added : -1;
                }
                break;
            }
            for (ssize_t i = 0; i < n; ++i)
                added += take(chunk[i], eventChar);
            // Checked after each chunk rather than after the loop, so that XOFF goes out while
            // more bytes are still arriving.
            holdInput();
        }
        return added;
    }
    // One received byte: 1 when it went into the queue.
    int take(char c, bool& eventChar)
    {
        // Without outX both characters are plain data and go into the queue.
        if (outX && (c == xoffChar || c == xonChar)) {
            const bool stop = c == xoffChar;
            if (ioctl(fd, TCXONC, stop ? TCOOFF : TCOON) == 0)
                xoffHold = stop;
            // The flow character is dropped even if the request failed; xoffHold then keeps its
            // former value.
            return 0;
        }
        // The event character is only noted; it stays in the data for the reader.
        eventChar = eventChar || c == evtChar;
        input.append(c);
        return 1;
    }
    // Sends XOFF when fewer than XoffLim bytes are free.
    void holdInput()
    {
        // With inputSize 4096 and xoffLim 1024, 3072 queued bytes leave 1024 free and nothing is
        // sent; one byte more leaves 1023 and XOFF goes out.
        if (inX && !xoffSent && inputSize - input.size() < xoffLim && ioctl(fd, TCXONC, TCIOFF) == 0)
            xoffSent = true;
    }
};

SerialDevice::SerialDevice() : d(std::make_unique<Private>()) {}

SerialDevice::~SerialDevice()
{
    Close();
}

SerialDevice::OpenResult SerialDevice::Open(const QString& path, int& error)
{
    error = 0;
    // O_NONBLOCK keeps the open from waiting for a carrier and lets the read loop in pump end when
    // nothing is waiting. O_NOCTTY keeps the port from becoming the process's controlling
    // terminal.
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
    std::lock_guard lock(d->mutex);
    d->fd = fd;
    d->input.clear();
    d->dropReadEvents();
    // Only queue and flow state start afresh; the queue size and the settings of the last control
    // block stay.
    d->xoffHold = d->xoffSent = d->written = false;
    return OpenResult::Opened;
}

void SerialDevice::Close()
{
    if (d->fd < 0)
        return;
    // Exclusive mode belongs to the terminal, not to this descriptor, so it is lifted explicitly
    // while the descriptor is still open.
    ioctl(d->fd, TIOCNXCL);
    ::close(d->fd);
    std::lock_guard lock(d->mutex);
    d->fd = -1;
    d->input.clear();
    d->dropReadEvents();
}

bool SerialDevice::IsOpen() const
{
    return d->fd >= 0;
}

int SerialDevice::Handle() const
{
    return d->fd;
}

// XonLim, XoffLim, ErrorChar and EvtChar are left as the caller passed them, since the terminal
// settings do not hold them.
int SerialDevice::ReadControlBlock(SerialControlBlock& block) const
{
    struct termios2 t {};
    if (ioctl(d->fd, TCGETS2, &t) != 0)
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
    // The terminal has one bit for both directions, so CTS flow and RTS handshake are reported
    // together, and asking for either in WriteControlBlock turns on both.
    flags |= (t.c_cflag & CRTSCTS) ? (Block::fOutxCtsFlow | Block::fRtsControlHandshake) : Block::fRtsControlEnable;
    std::lock_guard lock(d->mutex);
    // Software flow is the device's own, or the terminal's as found at open.
    if (d->outX || (t.c_iflag & IXON))
        flags |= Block::fOutX;
    if (d->inX || (t.c_iflag & IXOFF))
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
    // Starts from the current settings, so that bits and characters not named below keep their
    // values.
    if (ioctl(d->fd, TCGETS2, &t) != 0)
        return errno;
    // Raw bytes both ways: the line carries binary frames. XON and XOFF are
    // handled by this device, not by the terminal.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY | IXON | IXOFF | INPCK);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    // BOTHER makes the driver take the speeds as plain numbers, and the shifted copy does the same
    // for input. CLOCAL makes the terminal ignore the carrier, so after this Holds reports no rlsd
    // hold.
    t.c_cflag |= CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT) | sizeFlag(b.ByteSize);
    t.c_ispeed = t.c_ospeed = b.BaudRate;
    if (b.StopBits == 2)
        t.c_cflag |= CSTOPB;
    // Indexed by Parity: 3 (mark) is odd parity with CMSPAR added, 4 (space) is even parity with
    // CMSPAR added.
    static const tcflag_t parity[] = {0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR};
    t.c_cflag |= parity[b.Parity];
    if (b.Flags & Block::fParity)
        t.c_iflag |= INPCK;
    if ((b.Flags & Block::fOutxCtsFlow) || (b.Flags & Block::fRtsControlMask) == Block::fRtsControlHandshake)
        t.c_cflag |= CRTSCTS;
    t.c_cc[VSTART] = cc_t(b.XonChar);
    t.c_cc[VSTOP] = cc_t(b.XoffChar);
    // With both at 0 a read returns at once with whatever is there.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (ioctl(d->fd, TCSETS2, &t) != 0)
        return errno;
    // The flow settings are taken over only after the terminal accepted its part, so a refused
    // block leaves the old ones in force.
    std::lock_guard lock(d->mutex);
    d->outX = b.Flags & Block::fOutX;
    d->inX = b.Flags & Block::fInX;
    d->xonChar = b.XonChar;
    d->xoffChar = b.XoffChar;
    d->evtChar = b.EvtChar;
    d->xonLim = b.XonLim;
    d->xoffLim = b.XoffLim;
    // Once outX is off, take no longer looks for XON, so output stopped by an earlier XOFF has to
    // be released here.
    if (!d->outX && d->xoffHold && ioctl(d->fd, TCXONC, TCOON) == 0)
        d->xoffHold = false;
    // A sender stopped by our XOFF still needs its XON; if the queue holds more than XonLim bytes,
    // a later Read sends it.
    if (!d->inX)
        d->resumeInput();
    return 0;
}

int SerialDevice::SetQueueSizes(int input, int output)
{
    if (input < 1 || output < 1)
        return EINVAL;
    std::lock_guard lock(d->mutex);
    d->inputSize = input;
    return 0;
}

int SerialDevice::Pump(bool& eventChar)
{
    std::lock_guard lock(d->mutex);
    int error = 0;
    int added = d->pump(eventChar, error);
    // Leaves the cause in errno for the caller; 0 when pump met no error.
    errno = error;
    if (d->readAdded > 0) {
        // If Read moved in 5 bytes and pump adds 3 now, the answer is 8; if pump fails, the 5 are
        // still told and the -1 is held back.
        added = qMax(added, 0) + d->readAdded;
        eventChar = eventChar || d->readEventChar;
        d->dropReadEvents();
    }
    return added;
}

bool SerialDevice::InputRoom() const
{
    std::lock_guard lock(d->mutex);
    return d->input.size() < d->inputSize;
}

int SerialDevice::Read(char* buffer, int count, int& error)
{
    error = 0;
    if (count <= 0)
        return 0;
    std::lock_guard lock(d->mutex);
    bool eventChar = false;
    const int added = d->pump(eventChar, error);
    // A failure is told only once the queue is empty, so that bytes received before it still reach
    // the reader.
    if (added < 0 && d->input.isEmpty())
        return -1;
    if (added > 0) {
        // Kept for the next Pump, which would otherwise never announce these bytes.
        d->readAdded += added;
        d->readEventChar = d->readEventChar || eventChar;
    }
    error = 0;
    const int n = int(qMin<qsizetype>(count, d->input.size()));
    std::copy(d->input.constBegin(), d->input.constBegin() + n, buffer);
    d->input.remove(0, n);
    // Taking bytes out may bring the queue down to XonLim, which is when the other side may send
    // again.
    d->resumeInput();
    return n;
}

int SerialDevice::Write(const char* buffer, int count, int timeoutMs, int& error)
{
    error = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(d->fd, buffer + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            return -1;
        }
        // The time counts only when the terminal takes nothing, so a write that keeps moving is
        // not cut off. With a timeoutMs of 0, the first refusal ends the call. After a time-out,
        // part of the bytes may already have gone out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{d->fd, POLLOUT, 0};
        if (left <= 0 || poll(&p, 1, int(left)) == 0) {
            error = ETIMEDOUT;
            return -1;
        }
    }
    if (done > 0) {
        std::lock_guard lock(d->mutex);
        d->written = true;
    }
    return done;
}

bool SerialDevice::TakeTransmitDrained()
{
    std::lock_guard lock(d->mutex);
    if (!d->written || d->fd < 0)
        return false;
    int queued = 0;
    if (ioctl(d->fd, TIOCOUTQ, &queued) != 0 || queued > 0)
        return false;
    // A UART tells when its last character has left the shift register too.
    unsigned lsr = 0;
    // Where the driver does not know this request, the empty output queue alone decides.
    if (ioctl(d->fd, TIOCSERGETLSR, &lsr) == 0 && !(lsr & TIOCSER_TEMT))
        return false;
    d->written = false;
    return true;
}

int SerialDevice::InQueue() const
{
    int n = 0;
    if (ioctl(d->fd, FIONREAD, &n) != 0)
        return -1;
    std::lock_guard lock(d->mutex);
    // Adds the bytes still in the terminal to those queued here; flow characters not yet filtered
    // out are counted too.
    return n + int(d->input.size());
}

int SerialDevice::OutQueue() const
{
    int n = 0;
    return ioctl(d->fd, TIOCOUTQ, &n) == 0 ? n : -1;
}

int SerialDevice::Purge(bool input, bool output)
{
    if (!input && !output)
        return 0;
    if (input) {
        std::lock_guard lock(d->mutex);
        d->input.clear();
        d->dropReadEvents();
        // An empty queue is within any XonLim, so an XON still owed goes out now.
        d->resumeInput();
    }
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return lastError(ioctl(d->fd, TCFLSH, which));
}

int SerialDevice::ModemLines() const
{
    return ReadSerialLineStatus(d->fd).modemLines;
}

SerialHolds SerialDevice::Holds() const
{
    SerialHolds holds;
    if (d->fd < 0)
        return holds;
    const int lines = ModemLines();
    struct termios2 t {};
    const bool settings = ioctl(d->fd, TCGETS2, &t) == 0;
    // A low CTS holds output only while hardware flow control is on.
    holds.cts = settings && (t.c_cflag & CRTSCTS) && !(lines & lineCts);
    holds.rlsd = settings && !(t.c_cflag & CLOCAL) && !(lines & lineRlsd);
    // DSR flow is refused by WriteControlBlock, so output never waits for DSR.
    holds.dsr = false;
    std::lock_guard lock(d->mutex);
    holds.xoff = d->xoffHold;
    holds.xoffSent = d->xoffSent;
    return holds;
}

namespace {

int setLine(int fd, int bit, bool on)
{
    // These requests change only the given bit, so switching DTR leaves RTS as it is.
    return lastError(ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit));
}

} // namespace

int SerialDevice::SetDtr(bool on)
{
    return setLine(d->fd, TIOCM_DTR, on);
}

int SerialDevice::SetRts(bool on)
{
    return setLine(d->fd, TIOCM_RTS, on);
}

int SerialDevice::SetBreak(bool on)
{
    return lastError(ioctl(d->fd, on ? TIOCSBRK : TIOCCBRK));
}

int SerialDevice::SetFlow(bool resume)
{
    if (ioctl(d->fd, TCXONC, resume ? TCOON : TCOOFF) != 0)
        return errno;
    std::lock_guard lock(d->mutex);
    // Recorded as if a flow character had come, so that Holds tells it and, with outX on, a
    // received XON ends it.
    d->xoffHold = !resume;
    return 0;
}

} // namespace platform
