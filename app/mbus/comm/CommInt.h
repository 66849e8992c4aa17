#pragma once

// The serial port component: TComm opens a serial device by its path, applies
// line settings, flow control and options, reads and writes under a lock and
// watches line events on a thread of its own (TCommEventThread), whose event
// sets are handed to the handlers on the GUI thread one at a time. Failures
// raise ECommError with fixed English messages and the system error code.

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/runtime/TObject.h"
#include "platform/serial/SerialDevice.h"

#include <QString>

#include <functional>
#include <memory>

enum TBaudrate {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400,
    br56000, br57600, br115200, br128000, br256000, br1500000, br3000000
};
enum TParity { paNone, paOdd, paEven, paMark, paSpace };
enum TStopbits { sb10, sb15, sb20 };
enum TDatabits { da4, da5, da6, da7, da8 };
enum TFlowControl { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };
enum TCommOption { coParityCheck, coDsrSensitivity, coIgnoreXOff, coErrorChar, coNullStrip };
enum TCommEventType { evBreak, evCts, evDsr, evError, evRing, evRlsd, evRxChar, evRxFlag, evTxEmpty };

// Sets of the options and event types, one bit per enumeration value.
using TCommOptions = unsigned;
using TCommEventTypes = unsigned;
constexpr unsigned CommSetOf(int value) { return 1u << value; }
constexpr TCommEventTypes AllCommEvents = 0x1FF;

quint32 BaudrateValue(TBaudrate Rate);

class ECommError : public Exception {
public:
    ECommError(const QString& Message, int ErrorCode);
    int ErrorCode;
};

class TCustomComm;

// The five special characters of the line; writing one re-applies the
// owner's line settings.
class TCommEventChars : public TObject {
public:
    explicit TCommEventChars(TCustomComm* Owner);
    // Copies the five characters of another TCommEventChars; anything else
    // raises the conversion error of any persistent object.
    void Assign(const TObject& Source);

    char XonChar() const { return FXonChar; }
    char XoffChar() const { return FXoffChar; }
    char ErrorChar() const { return FErrorChar; }
    char EofChar() const { return FEofChar; }
    char EvtChar() const { return FEvtChar; }
    void SetXonChar(char Value);
    void SetXoffChar(char Value);
    void SetErrorChar(char Value);
    void SetEofChar(char Value);
    void SetEvtChar(char Value);

private:
    void Changed();
    TCustomComm* FOwner;
    char FXonChar = 17;
    char FXoffChar = 19;
    char FErrorChar = 0;
    char FEofChar = 0;
    char FEvtChar = 0;
};

// Watches a device for line events and hands each set to OnSignal on the
// GUI thread, waiting until it has run there. StopEventThread (GUI thread)
// ends it at once, also while it waits to hand over a set; a set not yet
// handled then never reaches the handler. The thread runs one priority step
// above normal where the system grants it.
class TCommEventThread {
public:
    using TSignal = std::function<void(unsigned EventMask)>;
    TCommEventThread(platform::SerialDevice& Device, TCommEventTypes Events, TSignal OnSignal);
    ~TCommEventThread(); // stops and joins
    void StopEventThread();
    // Whether the thread got its step above normal.
    bool RaisedPriority() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

class TCustomComm : public TObject {
public:
    using TNotifyEvent = std::function<void(TObject* Sender)>;
    using TCommErrorEvent = std::function<void(TObject* Sender, int Errors)>;
    using TCommRxCharEvent = std::function<void(TObject* Sender, int Count)>;

    explicit TCustomComm(TObject* Owner = nullptr);
    ~TCustomComm() override;

    bool Enabled() const;
    void Open();
    void Close();
    int Write(const void* Buf, int Count);
    int Read(void* Buf, int Count);
    int InQueCount() const;
    int OutQueCount() const;
    void PurgeIn();
    void PurgeOut();
    void SetDTRState(bool State);
    void SetRTSState(bool State);
    void SetBREAKState(bool State);
    void SetXONState(bool State);

    QString DeviceName() const;
    void SetDeviceName(const QString& Value);
    int ReadTimeout() const;
    void SetReadTimeout(int Value);
    int WriteTimeout() const;
    void SetWriteTimeout(int Value);
    int ReadBufSize() const;
    void SetReadBufSize(int Value);
    int WriteBufSize() const;
    void SetWriteBufSize(int Value);
    TCommEventTypes MonitorEvents() const;
    void SetMonitorEvents(TCommEventTypes Value);
    TBaudrate BaudRate() const;
    void SetBaudRate(TBaudrate Value);
    TParity Parity() const;
    void SetParity(TParity Value);
    TStopbits Stopbits() const;
    void SetStopbits(TStopbits Value);
    TDatabits Databits() const;
    void SetDatabits(TDatabits Value);
    TCommEventChars& EventChars();
    TCommOptions Options() const;
    void SetOptions(TCommOptions Value);
    TFlowControl FlowControl() const;
    void SetFlowControl(TFlowControl Value);

    bool CTS() const;
    bool DSR() const;
    bool RING() const;
    bool RLSD() const;
    // Why transmission waits: CTS or DSR flow control with the line low, the
    // carrier watched and low, output suspended by XOFF, input held by an
    // XOFF sent.
    bool CtsHold() const;
    bool DsrHold() const;
    bool RlsdHold() const;
    bool XoffHold() const;
    bool XOffSent() const;
    int Handle() const;
    // The control block as last applied to the device.
    const platform::SerialControlBlock& DCB() const;

    TNotifyEvent OnBreak, OnCts, OnDsr, OnRing, OnRlsd, OnRxFlag, OnTxEmpty;
    TCommErrorEvent OnError;
    TCommRxCharEvent OnRxChar;

    // Re-applies the line settings when open (the event characters call it).
    void ApplyPortSettings();
    // Reads and clears the error flags (bits of platform::SerialErrorFlag):
    // the breaks and receive errors since the last read; 0 while closed.
    int ClearCommErrors();
    // The event thread while open, else null.
    const TCommEventThread* EventThread() const;

protected:
    virtual void OpenPortHandle();

private:
    struct Private;
    std::unique_ptr<Private> d;
    void DispatchCommEvents(unsigned EventMask);
    void SendEscapeFunction(int Result);
    void EnsurePortClosed() const;
    void ApplyFlowControl();
};

class TComm : public TCustomComm {
public:
    using TCustomComm::TCustomComm;
};

// Raises ECommError: the text, " (Error: n) " and the code as ErrorCode.
[[noreturn]] void RaiseCommError(const QString& Msg, int ErrCode);
