/*
 * Drives a serial port: it holds the line settings, opens and closes the device, and turns line
 * events into handler calls. While the port is open, an event thread waits on the device and
 * queues each event mask to the main thread, where DispatchCommEvents calls the handlers. The
 * thread and the queued calls share a small state object, so that closing can stop both in an
 * orderly way. Settings can be stored while the port is closed; Open applies them, and most later
 * changes are written to the device at once. Failures are raised as ECommError.
 */
#include "app/mbus/comm/CommInt.h"

#include "app/mbus/comm/CommObjs.h"
#include "platform/core/runtime/MainThread.h"
#include "platform/serial/SerialEventWatcher.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::SerialControlBlock;

quint32 BaudrateValue(TBaudrate Rate)
{
    // Indexed directly by the enumerator, so the order of the table must follow the order of
    // TBaudrate.
    static const quint32 values[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200,
                                     38400, 56000, 57600, 115200, 128000, 256000, 1500000, 3000000};
    return values[Rate];
}

ECommError::ECommError(const QString& Message, int Code)
    : Exception(Message)
    , ErrorCode(Code)
{
}

// Never returns. Callers rely on that, for example in OpenPortHandle, where the cases have no
// break. A code of -1 marks failures found here and not reported by the system.
void RaiseCommError(const QString& Msg, int ErrCode)
{
    throw ECommError(Msg + QStringLiteral(" (Error: %1) ").arg(ErrCode), ErrCode);
}

// ---------------------------------------------------------------- event chars

TCommEventChars::TCommEventChars(TCustomComm* Owner)
    : FOwner(Owner)
{
}

void TCommEventChars::Assign(const TObject& Source)
{
    // A source of another type raises before any field has changed. Otherwise all five characters
    // are copied before a single Changed, so the port is set up once and not once per character.
    const auto* other = dynamic_cast<const TCommEventChars*>(&Source);
    if (!other)
        throw EConvertError(QStringLiteral("Cannot assign a %1 to a TCommEventChars").arg(QString::fromLatin1(typeid(Source).name())));
    FXonChar = other->FXonChar;
    FXoffChar = other->FXoffChar;
    FErrorChar = other->FErrorChar;
    FEofChar = other->FEofChar;
    FEvtChar = other->FEvtChar;
    Changed();
}

void TCommEventChars::Changed()
{
    // Without an owner the characters are merely stored. With a closed port ApplyPortSettings
    // returns at once, and Open applies them later.
    if (FOwner)
        FOwner->ApplyPortSettings();
}

// These setters apply the settings even when the value is unchanged, unlike the port's own setters
// that go through storeAndApply.
void TCommEventChars::SetXonChar(char Value) { FXonChar = Value; Changed(); }
void TCommEventChars::SetXoffChar(char Value) { FXoffChar = Value; Changed(); }
void TCommEventChars::SetErrorChar(char Value) { FErrorChar = Value; Changed(); }
void TCommEventChars::SetEofChar(char Value) { FEofChar = Value; Changed(); }
void TCommEventChars::SetEvtChar(char Value) { FEvtChar = Value; Changed(); }

// ---------------------------------------------------------------- event thread

namespace {

// The watcher's event of each event type, in the order of the types.
constexpr unsigned WatcherEvents[] = {platform::eventBreak, platform::eventCts,    platform::eventDsr,
                                      platform::eventError, platform::eventRing,   platform::eventRlsd,
                                      platform::eventRxChar, platform::eventRxFlag, platform::eventTxEmpty};

unsigned watcherMask(TCommEventTypes events)
{
    unsigned mask = 0;
    // Relies on the event types being consecutive from evBreak to evTxEmpty, since the type is
    // also the index into WatcherEvents.
    for (int type = evBreak; type <= evTxEmpty; ++type) {
        if (events & CommSetOf(type))
            mask |= WatcherEvents[type];
    }
    return mask;
}

// One step above normal: a nice value one below the process's. Lowering it
// needs the right to (CAP_SYS_NICE or a nice limit); without it the thread
// keeps the normal priority.
bool raiseThreadPriority()
{
    // Linux keeps the nice value per thread, so passing the thread's own id leaves the rest of the
    // process as it is.
    const auto thread = id_t(syscall(SYS_gettid));
    // getpriority can return -1 as a valid nice value, so only errno tells a failure, and it must
    // be cleared first.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    return errno == 0 && setpriority(PRIO_PROCESS, thread, nice - 1) == 0;
}

// What the event thread and the queued hand-overs share; it outlives both,
// so a hand-over that runs after the stop finds `stopped` and does nothing.
struct HandOver {
    // Held by a hand-over while its handler runs. It is recursive because that handler may close
    // the port, which takes the lock again on the same thread in StopEventThread.
    std::recursive_mutex running;
    // Guards stopped and pending. It is not held during the handler, because a stop from within
    // the handler needs it.
    std::mutex mutex;
    std::condition_variable done;
    bool stopped = false;
    // Set while a hand-over is queued or running. The event thread waits for it to clear, so at
    // most one hand-over is outstanding.
    bool pending = false;
};

} // namespace

struct TCommEventThread::Private {
    std::unique_ptr<platform::SerialEventWatcher> watcher;
    // Shared, because a queued hand-over may still hold it after the thread object is gone.
    std::shared_ptr<HandOver> state = std::make_shared<HandOver>();
    TSignal onSignal;
    platform::SerialDevice* device = nullptr;
    std::thread thread;
    // Atomic because the event thread writes it while other threads may read it through
    // RaisedPriority.
    std::atomic<bool> raised{false};
};

TCommEventThread::TCommEventThread(platform::SerialDevice& Device, TCommEventTypes Events, TSignal OnSignal)
    : d(std::make_unique<Private>())
{
    d->device = &Device;
    d->onSignal = std::move(OnSignal);
    d->watcher = std::make_unique<platform::SerialEventWatcher>(Device, watcherMask(Events));
    // Started last, when device, signal and watcher are in place. The thread uses the bare Private
    // pointer, which stays valid because the destructor joins the thread before Private is freed.
    d->thread = std::thread([p = d.get()] {
        p->raised = raiseThreadPriority();
        const auto state = p->state;
        for (;;) {
            const unsigned mask = p->watcher->Wait();
            std::unique_lock lock(state->mutex);
            // A mask of 0 ends the loop just as a stop does; the lock is released on leaving the
            // scope.
            if (mask == 0 || state->stopped)
                break;
            state->pending = true;
            lock.unlock();
            // The hand-over captures copies of the state, the signal and the mask, and nothing
            // from Private, so it can run after the thread object has been destroyed.
            platform::QueueToMainThread([state, signal = p->onSignal, mask] {
                // Held while the handler runs, so that a stop from another
                // thread (the scan worker closes its port) waits for it.
                std::lock_guard running(state->running);
                {
                    std::lock_guard guard(state->mutex);
                    if (state->stopped)
                        return;
                }
                // Exceptions from the handler end here. If one got out, pending would stay set and
                // the event thread would go on waiting.
                try {
                    signal(mask);
                } catch (...) {
                }
                std::lock_guard guard(state->mutex);
                state->pending = false;
                state->done.notify_all();
            });
            lock.lock();
            // Stopping has to end this wait too. If the main thread itself closes the port, the
            // queued hand-over cannot run while that thread sits in join, and waiting for pending
            // alone would block both.
            state->done.wait(lock, [&] { return !state->pending || state->stopped; });
            if (state->stopped)
                break;
        }
    });
}

TCommEventThread::~TCommEventThread()
{
    StopEventThread();
}

void TCommEventThread::StopEventThread()
{
    {
        // Waits for a handler running on another thread. The order, running before mutex, is the
        // same as in the hand-over; reversing it in one place could deadlock.
        std::lock_guard running(d->state->running);
        std::lock_guard lock(d->state->mutex);
        d->state->stopped = true;
        d->state->done.notify_all();
    }
    // Called after the locks are released, because the woken thread takes the mutex before it
    // looks at stopped.
    d->watcher->Wake();
    // A second call, such as the destructor's after an explicit stop, finds the thread joined and
    // does not purge again.
    if (d->thread.joinable()) {
        d->thread.join();
        // The thread's last act: what is queued on the device is dropped.
        d->device->Purge(true, true);
    }
}

bool TCommEventThread::RaisedPriority() const
{
    return d->raised;
}

// ---------------------------------------------------------------- port

struct TCustomComm::Private {
    explicit Private(TCustomComm* owner)
        : eventChars(owner)
    {
    }
    // Declared before eventThread and so destroyed after it, which matters because stopping the
    // thread still uses the device.
    platform::SerialDevice device;
    SerialControlBlock dcb;
    QString deviceName = QStringLiteral("Com2");
    CommObjs::TCriticalSection criticalSection;
    int readTimeout = 1000;
    int writeTimeout = 1000;
    int readBufSize = 4096;
    int writeBufSize = 2048;
    TCommEventTypes monitorEvents = AllCommEvents;
    TBaudrate baudRate = br9600;
    TParity parity = paNone;
    TStopbits stopbits = sb10;
    TDatabits databits = da8;
    // Set by Open and reset by Close; EventThread returns null in between.
    std::unique_ptr<TCommEventThread> eventThread;
    TCommEventChars eventChars;
    TCommOptions options = 0;
    TFlowControl flowControl = fcDefault;
    // The counters as last read and cleared: the error flags are what rose since.
    platform::SerialCounters errorsCleared;
};

namespace {

// Enters the port's lock and leaves it on every way out.
class PortLock {
public:
    explicit PortLock(CommObjs::TCriticalSection& section)
        : section_(section)
    {
        section_.Enter();
    }
    ~PortLock() { section_.Leave(); }
    // A copy would leave the section a second time without having entered it.
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

private:
    CommObjs::TCriticalSection& section_;
};

} // namespace

TCustomComm::TCustomComm(TObject*)
    : d(std::make_unique<Private>(this))
{
}

TCustomComm::~TCustomComm()
{
    Close();
}

bool TCustomComm::Enabled() const
{
    return d->device.IsOpen();
}

void TCustomComm::EnsurePortClosed() const
{
    if (Enabled())
        RaiseCommError(QStringLiteral("Port already assigned (open)"), -1);
}

void TCustomComm::OpenPortHandle()
{
    int error = 0;
    switch (d->device.Open(d->deviceName, error)) {
    case platform::SerialDevice::OpenResult::Opened:
        return;
    case platform::SerialDevice::OpenResult::Failed:
        RaiseCommError(QStringLiteral("Error accessing specified device"), error);
    case platform::SerialDevice::OpenResult::NotTerminal:
        RaiseCommError(QStringLiteral("Invalid device handle, access denied"), -1);
    }
}

// The port must be closed, or this raises. The handle comes first, since the counters, the event
// thread and the settings all work on the open device.
void TCustomComm::Open()
{
    EnsurePortClosed();
    OpenPortHandle();
    // Takes the current counters as the baseline, so that errors counted before the port was
    // opened are not reported as new.
    d->errorsCleared = platform::ReadSerialLineStatus(d->device.Handle()).counters;
    d->eventThread = std::make_unique<TCommEventThread>(d->device, d->monitorEvents,
                                                        [this](unsigned mask) { DispatchCommEvents(mask); });
    // Reads never wait (the device is non-blocking), which is what the
    // interval time-out gives.
    ApplyPortSettings();
    // The queue sizes are handed to the device only here, which is why their setters refuse a
    // change while the port is open.
    if (const int error = d->device.SetQueueSizes(d->readBufSize, d->writeBufSize))
        RaiseCommError(QStringLiteral("Error initializing Read/Write Buffers"), error);
}

void TCustomComm::Close()
{
    if (!Enabled())
        return;
    // Must come before closing the device, because the thread waits on it and the stop purges it.
    // Called from another thread, this also waits for a running handler.
    d->eventThread.reset(); // stops and joins
    d->device.Close();
}

void TCustomComm::ApplyPortSettings()
{
    if (!Enabled())
        return;
    SerialControlBlock& dcb = d->dcb;
    // Starts from the device's current block, so that fields not set below keep their values.
    if (const int error = d->device.ReadControlBlock(dcb))
        RaiseCommError(QStringLiteral("Error updating DataControlBlock"), error);
    dcb.BaudRate = BaudrateValue(d->baudRate);
    dcb.Parity = quint8(d->parity);
    dcb.StopBits = quint8(d->stopbits);
    // The enumerators count up from 4 data bits: a value of 4 gives 8.
    dcb.ByteSize = quint8(4 + d->databits);
    dcb.XonChar = d->eventChars.XonChar();
    dcb.XoffChar = d->eventChars.XoffChar();
    dcb.ErrorChar = d->eventChars.ErrorChar();
    dcb.EofChar = d->eventChars.EofChar();
    dcb.EvtChar = d->eventChars.EvtChar();
    // Both limits are a quarter of the read buffer: with the default 4096 bytes, 1024.
    dcb.XonLim = dcb.XoffLim = quint16(d->readBufSize / 4);
    // Must run before the option flags are set, because fcNone replaces the whole flag word and
    // would wipe them out.
    ApplyFlowControl();
    static const struct {
        TCommOption option;
        quint32 flag;
    } optionFlags[] = {
        {coParityCheck, SerialControlBlock::fParity},
        {coDsrSensitivity, SerialControlBlock::fDsrSensitivity},
        {coIgnoreXOff, SerialControlBlock::fTXContinueOnXoff},
        {coErrorChar, SerialControlBlock::fErrorChar},
        {coNullStrip, SerialControlBlock::fNull},
    };
    // Flags of options that are off are cleared explicitly, as the block read from the device may
    // still have them set.
    for (const auto& o : optionFlags) {
        if (d->options & CommSetOf(o.option))
            dcb.Flags |= o.flag;
        else
            dcb.Flags &= ~o.flag;
    }
    if (const int error = d->device.WriteControlBlock(dcb))
        RaiseCommError(QStringLiteral("Error updating DataControlBlock"), error);
}

void TCustomComm::ApplyFlowControl()
{
    using B = SerialControlBlock;
    quint32& flags = d->dcb.Flags;
    switch (d->flowControl) {
    case fcNone:
        flags = B::fBinary;
        break;
    case fcCTS:
        // The control setting is a field within the flag word, so its old bits are cleared before
        // the handshake value is put in; the other flags stay.
        flags = (flags & ~quint32(B::fRtsControlMask)) | B::fOutxCtsFlow | B::fRtsControlHandshake;
        break;
    case fcDTR:
        flags = (flags & ~quint32(B::fDtrControlMask)) | B::fOutxDsrFlow | B::fDtrControlHandshake;
        break;
    case fcSoftware:
        flags |= B::fOutX | B::fInX;
        break;
    // Leaves the flow control as it was read from the device.
    case fcDefault:
        break;
    }
}

int TCustomComm::Write(const void* Buf, int Count)
{
    // Read and Write take the same lock, so a read on another thread waits until the write has
    // finished or timed out.
    PortLock lock(d->criticalSection);
    int error = 0;
    const int n = d->device.Write(static_cast<const char*>(Buf), Count, d->writeTimeout, error);
    // A time-out is not raised: the negative result goes back to the caller, who has to check for
    // it.
    if (n < 0 && error != ETIMEDOUT)
        RaiseCommError(QStringLiteral("Write error"), error);
    return n;
}

int TCustomComm::Read(void* Buf, int Count)
{
    PortLock lock(d->criticalSection);
    int error = 0;
    const int n = d->device.Read(static_cast<char*>(Buf), Count, error);
    if (n < 0)
        RaiseCommError(QStringLiteral("Read error"), error);
    return n;
}

// Gives -1 for a closed port, so that it can be told from an empty queue, which gives 0.
int TCustomComm::InQueCount() const
{
    return Enabled() ? d->device.InQueue() : -1;
}

int TCustomComm::OutQueCount() const
{
    return Enabled() ? d->device.OutQueue() : -1;
}

void TCustomComm::PurgeIn()
{
    if (Enabled())
        d->device.Purge(true, false);
}

void TCustomComm::PurgeOut()
{
    if (Enabled())
        d->device.Purge(false, true);
}

// Sends nothing itself. It takes the result of a device call already made and raises unless that
// is 0.
void TCustomComm::SendEscapeFunction(int Result)
{
    if (Result != 0)
        RaiseCommError(QStringLiteral("EscapeCommFunction failure"), Result);
}

namespace {

// Line changes on a closed port raise, whereas the purge functions and queue counts quietly accept
// one.
void requireOpen(bool open)
{
    if (!open)
        RaiseCommError(QStringLiteral("Port not open, unable to complete operation"), -1);
}

} // namespace

void TCustomComm::SetDTRState(bool State)
{
    requireOpen(Enabled());
    SendEscapeFunction(d->device.SetDtr(State));
}

void TCustomComm::SetRTSState(bool State)
{
    requireOpen(Enabled());
    SendEscapeFunction(d->device.SetRts(State));
}

void TCustomComm::SetBREAKState(bool State)
{
    requireOpen(Enabled());
    SendEscapeFunction(d->device.SetBreak(State));
    // Setting and clearing a break both discard what is queued in either direction, so unsent data
    // is lost.
    d->device.Purge(true, true);
}

void TCustomComm::SetXONState(bool State)
{
    requireOpen(Enabled());
    SendEscapeFunction(d->device.SetFlow(State));
}

int TCustomComm::ClearCommErrors()
{
    if (!Enabled())
        return 0;
    const platform::SerialCounters now = platform::ReadSerialLineStatus(d->device.Handle()).counters;
    const int errors = platform::SerialErrorFlags(d->errorsCleared, now);
    // Moves the baseline forward, so that each rise in the counters is reported by one call only.
    d->errorsCleared = now;
    return errors;
}

// Runs on the main thread, called from the event thread's hand-over. The port may have been closed
// before this gets its turn.
void TCustomComm::DispatchCommEvents(unsigned EventMask)
{
    if (!Enabled())
        return;
    // Read once before any handler runs, because a handler may close the port and OnError needs
    // the flags later.
    const int errors = ClearCommErrors();
    const auto happened = [&](TCommEventType type) {
        return (EventMask & WatcherEvents[type]) && (d->monitorEvents & CommSetOf(type));
    };
    // A handler may close the port; what follows then sees it closed.
    const auto fire = [&](TCommEventType type, const TNotifyEvent& handler) {
        if (happened(type) && handler && Enabled())
            handler(this);
    };
    fire(evBreak, OnBreak);
    fire(evCts, OnCts);
    fire(evDsr, OnDsr);
    if (happened(evError) && OnError && Enabled())
        OnError(this, errors);
    fire(evRing, OnRing);
    fire(evRlsd, OnRlsd);
    if (happened(evRxChar) && OnRxChar && Enabled()) {
        // The count is taken now, not when the event arose. If the bytes have been read in the
        // meantime, it is 0 and OnRxChar is not called.
        const int count = InQueCount();
        if (count > 0)
            OnRxChar(this, count);
    }
    fire(evRxFlag, OnRxFlag);
    fire(evTxEmpty, OnTxEmpty);
}

QString TCustomComm::DeviceName() const { return d->deviceName; }

void TCustomComm::SetDeviceName(const QString& Value)
{
    // Setting the same name again is accepted on an open port; a different one raises and the old
    // name stays.
    if (Enabled() && Value != d->deviceName)
        EnsurePortClosed();
    d->deviceName = Value;
}

int TCustomComm::ReadTimeout() const { return d->readTimeout; }
void TCustomComm::SetReadTimeout(int Value) { d->readTimeout = Value; }
int TCustomComm::WriteTimeout() const { return d->writeTimeout; }
// Takes effect with the next Write, which passes the value along on each call, so nothing needs
// applying to the port.
void TCustomComm::SetWriteTimeout(int Value) { d->writeTimeout = Value; }
int TCustomComm::ReadBufSize() const { return d->readBufSize; }

void TCustomComm::SetReadBufSize(int Value)
{
    if (Value == d->readBufSize)
        return;
    EnsurePortClosed();
    d->readBufSize = Value;
}

int TCustomComm::WriteBufSize() const { return d->writeBufSize; }

void TCustomComm::SetWriteBufSize(int Value)
{
    if (Value == d->writeBufSize)
        return;
    EnsurePortClosed();
    d->writeBufSize = Value;
}

TCommEventTypes TCustomComm::MonitorEvents() const { return d->monitorEvents; }

void TCustomComm::SetMonitorEvents(TCommEventTypes Value)
{
    if (Value == d->monitorEvents)
        return;
    // The event thread's watcher gets its mask when Open creates it, so a change while open would
    // not reach it.
    EnsurePortClosed();
    d->monitorEvents = Value;
}

namespace {

// Shared by the setters of the line settings. An unchanged value does not touch the device; a new
// one is stored first, because ApplyPortSettings reads the fields and not an argument.
template <typename T>
void storeAndApply(T& field, T value, TCustomComm& comm)
{
    if (field == value)
        return;
    field = value;
    comm.ApplyPortSettings();
}

} // namespace

TBaudrate TCustomComm::BaudRate() const { return d->baudRate; }
void TCustomComm::SetBaudRate(TBaudrate Value) { storeAndApply(d->baudRate, Value, *this); }
TParity TCustomComm::Parity() const { return d->parity; }
void TCustomComm::SetParity(TParity Value) { storeAndApply(d->parity, Value, *this); }
TStopbits TCustomComm::Stopbits() const { return d->stopbits; }
void TCustomComm::SetStopbits(TStopbits Value) { storeAndApply(d->stopbits, Value, *this); }
TDatabits TCustomComm::Databits() const { return d->databits; }
void TCustomComm::SetDatabits(TDatabits Value) { storeAndApply(d->databits, Value, *this); }
TCommEventChars& TCustomComm::EventChars() { return d->eventChars; }
TCommOptions TCustomComm::Options() const { return d->options; }
void TCustomComm::SetOptions(TCommOptions Value) { storeAndApply(d->options, Value, *this); }
TFlowControl TCustomComm::FlowControl() const { return d->flowControl; }
void TCustomComm::SetFlowControl(TFlowControl Value) { storeAndApply(d->flowControl, Value, *this); }

// The line and hold queries ask the device on each call. False can also mean that the port is
// closed, so check Enabled where the difference matters.
bool TCustomComm::CTS() const { return Enabled() && (d->device.ModemLines() & platform::lineCts); }
bool TCustomComm::DSR() const { return Enabled() && (d->device.ModemLines() & platform::lineDsr); }
bool TCustomComm::RING() const { return Enabled() && (d->device.ModemLines() & platform::lineRing); }
bool TCustomComm::RLSD() const { return Enabled() && (d->device.ModemLines() & platform::lineRlsd); }
bool TCustomComm::CtsHold() const { return Enabled() && d->device.Holds().cts; }
bool TCustomComm::DsrHold() const { return Enabled() && d->device.Holds().dsr; }
bool TCustomComm::RlsdHold() const { return Enabled() && d->device.Holds().rlsd; }
bool TCustomComm::XoffHold() const { return Enabled() && d->device.Holds().xoff; }
bool TCustomComm::XOffSent() const { return Enabled() && d->device.Holds().xoffSent; }
int TCustomComm::Handle() const { return d->device.Handle(); }
// The block as ApplyPortSettings last filled it, not a fresh reading of the device.
const SerialControlBlock& TCustomComm::DCB() const { return d->dcb; }

// The port keeps ownership, and the pointer becomes invalid when Close destroys the thread object.
const TCommEventThread* TCustomComm::EventThread() const
{
    return d->eventThread.get();
}
