#pragma once

// What a serial driver tells of its line beyond the bytes: the modem lines
// (TIOCMGET) and the counters of breaks and receive errors (TIOCGICOUNT).
// A pseudo-terminal has neither, so tests put a source of their own in the
// driver's place.

#include <QtGlobal>

#include <functional>

namespace platform {

// Modem lines, as bits of SerialLineStatus::modemLines.
enum SerialModemLine : int { lineCts = 1, lineDsr = 2, lineRing = 4, lineRlsd = 8 };

// Error flags, as the serial component reports them to its error handler.
enum SerialErrorFlag : int {
    errorRxOver = 0x01,   // the input queue overflowed
    errorOverrun = 0x02,  // a character was lost by the receiver
    errorParity = 0x04,
    errorFrame = 0x08,
    errorBreak = 0x10,
};

// Counts since the driver started; they only grow (and wrap).
struct SerialCounters {
    quint32 breaks = 0;
    quint32 frame = 0;
    quint32 parity = 0;
    quint32 overrun = 0;
    quint32 bufferOverrun = 0;
};

struct SerialLineStatus {
    int modemLines = 0; // bits of SerialModemLine
    SerialCounters counters;
};

// The status of an open device; what the driver does not keep reads as 0.
SerialLineStatus ReadSerialLineStatus(int handle);

// The error flags of the counters that rose from `before` to `now`.
int SerialErrorFlags(const SerialCounters& before, const SerialCounters& now);

// Test seam: the status comes from `source` instead of the driver; an empty
// function puts the driver back.
void SetSerialLineStatusForTesting(std::function<SerialLineStatus(int handle)> source);

} // namespace platform
