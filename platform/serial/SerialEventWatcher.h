#pragma once

// Waits for line events of one open device on a thread of the caller's; Wake
// (from any thread) ends a wait at once. Received bytes are moved into the
// device's input queue as they come (a received-character event per arrival,
// an event-character event when the device's event character is among them;
// bytes that a read took in meanwhile are told at the next turn); modem
// lines, the break and error counters and the drained output are compared
// at each turn. CTS, DSR and RLSD tell each change, the ring indicator only
// its trailing edge, once per ring.

#include <memory>

namespace platform {

class SerialDevice;

// Line events a watcher reports, as bits.
enum SerialLineEvent : unsigned {
    eventRxChar = 1,
    eventCts = 2,
    eventDsr = 4,
    eventRing = 8,
    eventRlsd = 16,
    eventBreak = 32,
    eventError = 64, // a framing, parity or overrun error
    eventRxFlag = 128,
    eventTxEmpty = 256,
};

class SerialEventWatcher {
public:
    SerialEventWatcher(SerialDevice& device, unsigned mask);
    ~SerialEventWatcher();
    SerialEventWatcher(const SerialEventWatcher&) = delete;
    SerialEventWatcher& operator=(const SerialEventWatcher&) = delete;

    // Blocks until an event in the mask happened (its bits) or Wake was
    // called (0; every later wait answers 0 at once).
    unsigned Wait();
    void Wake();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
