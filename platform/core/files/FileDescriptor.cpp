/*
 * Closes owned descriptors and runs read and write loops that continue after partial transfers and
 * interrupting signals.
 */
#include "platform/core/files/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace platform {

FileDescriptor::~FileDescriptor()
{
    // A negative number stands for a failed open and is not closed.
    if (fd_ >= 0)
        ::close(fd_);
}

QString SystemMessage(int ErrorNumber) { return QString::fromLocal8Bit(std::strerror(ErrorNumber)); }

bool ReadUpTo(int Fd, qint64 Expected, qint64 MaxBytes, QByteArray& Out)
{
    const qint64 cap = MaxBytes + 1;
    // The spare byte lets end of file show without growing: with 10 bytes expected the buffer
    // holds 11, and the second read returns 0.
    Out.resize(qsizetype(std::min(Expected + 1, cap)));
    qint64 total = 0;
    while (true) {
        if (total == Out.size()) {
            // Reaching the cap ends the loop with MaxBytes + 1 bytes, which tells the caller the
            // file is too large.
            if (total == cap)
                break;
            Out.resize(qsizetype(std::min(total * 2 + 1, cap)));
        }
        const ssize_t n = ::read(Fd, Out.data() + total, size_t(Out.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        total += n;
    }
    Out.resize(qsizetype(total));
    return true;
}

bool WriteAll(int Fd, const char* Data, qint64 Size)
{
    for (qint64 done = 0; done < Size;) {
        const ssize_t n = ::write(Fd, Data + done, size_t(Size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // A write of zero bytes sets no errno, so a stale number would be reported otherwise.
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace platform
