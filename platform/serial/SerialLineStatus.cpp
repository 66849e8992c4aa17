/*
 * Takes snapshots of a port's modem lines and error counters, and turns the difference between two
 * of them into error flags. A source set for tests takes the driver's place, with one mutex
 * guarding both its setting and its use.
 */
#include "platform/serial/SerialLineStatus.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <mutex>

namespace platform {

namespace {

std::mutex& sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<SerialLineStatus(int)>& testSource()
{
    static std::function<SerialLineStatus(int)> source;
    return source;
}

SerialLineStatus driverStatus(int handle)
{
    SerialLineStatus status;
    int bits = 0;
    // Each request may fail on its own, as on a pseudo-terminal; its fields then keep their
    // defaults.
    if (ioctl(handle, TIOCMGET, &bits) == 0) {
        status.modemLines = ((bits & TIOCM_CTS) ? lineCts : 0) | ((bits & TIOCM_DSR) ? lineDsr : 0)
                          | ((bits & TIOCM_RNG) ? lineRing : 0) | ((bits & TIOCM_CAR) ? lineRlsd : 0);
    }
    serial_icounter_struct counts{};
    if (ioctl(handle, TIOCGICOUNT, &counts) == 0) {
        status.counters.breaks = quint32(counts.brk);
        status.counters.frame = quint32(counts.frame);
        status.counters.parity = quint32(counts.parity);
        status.counters.overrun = quint32(counts.overrun);
        status.counters.bufferOverrun = quint32(counts.buf_overrun);
    }
    return status;
}

} // namespace

SerialLineStatus ReadSerialLineStatus(int handle)
{
    {
        std::lock_guard lock(sourceMutex());
        // The source runs with the mutex held, so it must not call back into this function or the
        // setter.
        if (testSource())
            return testSource()(handle);
    }
    return driverStatus(handle);
}

int SerialErrorFlags(const SerialCounters& before, const SerialCounters& now)
{
    int flags = 0;
    // Comparing for inequality also catches a counter that wrapped, such as 4294967295 to 0.
    if (now.bufferOverrun != before.bufferOverrun)
        flags |= errorRxOver;
    if (now.overrun != before.overrun)
        flags |= errorOverrun;
    if (now.parity != before.parity)
        flags |= errorParity;
    if (now.frame != before.frame)
        flags |= errorFrame;
    if (now.breaks != before.breaks)
        flags |= errorBreak;
    return flags;
}

void SetSerialLineStatusForTesting(std::function<SerialLineStatus(int handle)> source)
{
    std::lock_guard lock(sourceMutex());
    // An empty function brings the driver's status back.
    testSource() = std::move(source);
}

} // namespace platform
