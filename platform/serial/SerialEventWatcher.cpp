#include "platform/serial/SerialEventWatcher.h"

#include "platform/serial/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

struct SerialEventWatcher::Private {
    SerialDevice* device = nullptr;
    unsigned mask = 0;
    int wake[2] = {-1, -1};
    SerialLineStatus status;

    // The line events since the last turn, from the modem lines and the counters.
    unsigned lineChanges()
    {
        const SerialLineStatus now = ReadSerialLineStatus(device->Handle());
        const int changed = now.modemLines ^ status.modemLines;
        unsigned events = 0;
        if (changed & lineCts)
            events |= eventCts;
        if (changed & lineDsr)
            events |= eventDsr;
        // A ring is one event, told when the ring indicator falls again.
        if (changed & status.modemLines & lineRing)
            events |= eventRing;
        if (changed & lineRlsd)
            events |= eventRlsd;
        const int errors = SerialErrorFlags(status.counters, now.counters);
        if (errors & errorBreak)
            events |= eventBreak;
        if (errors & ~errorBreak)
            events |= eventError;
        status = now;
        return events;
    }
};

SerialEventWatcher::SerialEventWatcher(SerialDevice& device, unsigned mask)
    : d(std::make_unique<Private>())
{
    d->device = &device;
    d->mask = mask;
    if (pipe2(d->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        d->wake[0] = d->wake[1] = -1;
    d->status = ReadSerialLineStatus(device.Handle());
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
    // Modem lines, counters and the output queue have no readiness to poll
    // for, so they are compared at each turn; a turn lasts at most pollMs.
    constexpr int pollMs = 20;
    for (;;) {
        // A full input queue leaves bytes in the terminal, which keeps it
        // readable; then only the wake pipe and the time are waited on.
        const short wanted = d->device->InputRoom() ? POLLIN : 0;
        pollfd p[2] = {{d->wake[0], POLLIN, 0}, {d->device->Handle(), wanted, 0}};
        const int ready = poll(p, 2, pollMs);
        if (d->wake[0] < 0 || (ready > 0 && (p[0].revents & POLLIN)))
            return 0;
        if (ready > 0 && (p[1].revents & (POLLHUP | POLLERR)) && !(p[1].revents & POLLIN)) {
            // A hung-up pseudo-terminal stays ready; wait on the pipe alone.
            pollfd w{d->wake[0], POLLIN, 0};
            if (poll(&w, 1, pollMs) > 0)
                return 0;
        }
        unsigned events = d->lineChanges();
        bool eventChar = false;
        if (d->device->Pump(eventChar) > 0)
            events |= eventRxChar;
        if (eventChar)
            events |= eventRxFlag;
        if (d->device->TakeTransmitDrained())
            events |= eventTxEmpty;
        events &= d->mask;
        if (events)
            return events;
    }
}

} // namespace platform
