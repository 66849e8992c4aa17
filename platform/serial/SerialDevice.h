#pragma once

// A serial device over POSIX: opened by path for one user only, its line
// settings kept in the control-block form the serial component works with
// and written to the terminal settings, non-blocking reads, writes waited up
// to a time-out, queue counts, purges, modem lines and break by ioctl.
// Every failing call answers the errno value (or -1) so that callers can
// name the system error.
//
// Received bytes pass through an input queue of the device's own (up to the
// input queue size), so that the event character can be seen before anyone
// reads, and software flow control is done here rather than by the terminal:
// a received XOFF/XON (with fOutX) suspends/resumes output and is taken out
// of the bytes, and with fInX an XOFF is sent when the input queue has less
// than XoffLim bytes free and an XON once it holds XonLim bytes or fewer, so
// that the hold flags can be told.

#include "platform/serial/SerialLineStatus.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {

// The line settings as the serial component keeps them: rate, character
// format, the flag word and the special characters.
struct SerialControlBlock {
    // Bits of Flags.
    enum : quint32 {
        fBinary = 0x0001,
        fParity = 0x0002,
        fOutxCtsFlow = 0x0004,
        fOutxDsrFlow = 0x0008,
        fDtrControlMask = 0x0030,
        fDtrControlEnable = 0x0010,
        fDtrControlHandshake = 0x0020,
        fDsrSensitivity = 0x0040,
        fTXContinueOnXoff = 0x0080,
        fOutX = 0x0100,
        fInX = 0x0200,
        fErrorChar = 0x0400,
        fNull = 0x0800,
        fRtsControlMask = 0x3000,
        fRtsControlEnable = 0x1000,
        fRtsControlHandshake = 0x2000,
        fAbortOnError = 0x4000,
    };
    quint32 BaudRate = 9600;
    quint32 Flags = fBinary;
    quint16 XonLim = 0;
    quint16 XoffLim = 0;
    quint8 ByteSize = 8;
    quint8 Parity = 0;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    quint8 StopBits = 0; // 0 one, 1 one and a half, 2 two
    char XonChar = 17;
    char XoffChar = 19;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

// Why transmission waits, as the communication status tells it.
struct SerialHolds {
    bool cts = false;      // CTS flow control on and CTS low
    bool dsr = false;      // DSR flow control on and DSR low
    bool rlsd = false;     // the carrier is watched and low
    bool xoff = false;     // output suspended by a received XOFF (or as if one came)
    bool xoffSent = false; // input held back: an XOFF was sent
};

class SerialDevice {
public:
    SerialDevice();
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    enum class OpenResult { Opened, Failed, NotTerminal };
    // Opens the device exclusively (a second opener, also a privileged one,
    // is refused); error receives errno on Failed.
    OpenResult Open(const QString& path, int& error);
    void Close();
    bool IsOpen() const;
    int Handle() const;

    int ReadControlBlock(SerialControlBlock& block) const;
    // EINVAL for what the terminal cannot do: 4 data bits, one and a half
    // stop bits, DSR flow and sensitivity, and DTR handshake.
    int WriteControlBlock(const SerialControlBlock& block);
    // The input queue's size (bytes taken from the terminal ahead of Read);
    // EINVAL for a size below 1. Output is queued by the terminal.
    int SetQueueSizes(int input, int output);

    // The bytes waiting, at once: 0 when none, -1 with error set on failure.
    int Read(char* buffer, int count, int& error);
    // Writes all bytes, waiting for room up to timeoutMs; -1 with error set
    // (ETIMEDOUT when the time ran out).
    int Write(const char* buffer, int count, int timeoutMs, int& error);
    int InQueue() const;  // -1 on failure
    int OutQueue() const; // -1 on failure
    int Purge(bool input, bool output);
    // Bits of SerialModemLine; 0 where the device has no modem lines.
    int ModemLines() const;
    SerialHolds Holds() const;
    int SetDtr(bool on);
    int SetRts(bool on);
    int SetBreak(bool on);
    // Resumes (true) or suspends (false) output, as a received XON or XOFF would.
    int SetFlow(bool resume);

    // Moves what the terminal received into the input queue: the number of
    // bytes added since the last call, those that Read moved in meanwhile
    // included (-1 on failure); eventChar is set when the event character
    // was among them. Called by the event watcher, so that a byte Read took
    // in while a handler ran is still announced; a purge of the input drops
    // what Read moved in.
    int Pump(bool& eventChar);
    // True once after a write when the output has drained (the transmitter
    // is empty where the driver tells it).
    bool TakeTransmitDrained();
    // Whether the input queue has room for more bytes.
    bool InputRoom() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
