#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Events.h"
#include "platform/net/UdpEndpoint.h"

#include <algorithm>
#include <utility>
#include <deque>
#include <mutex>
#include <thread>

// ---------------------------------------------------------------- reply gatherer

void TSerialReplyGatherer::Clear()
{
    pending_.clear();
}

void TSerialReplyGatherer::Add(const QByteArray& Bytes, quint32 Now)
{
    if (Bytes.isEmpty())
        return;
    pending_ += Bytes;
    lastByte_ = Now;
    if (pending_.size() > TMBusScanDecode::Ans_Size)
        pending_.clear();
}

namespace {

bool canStartFrame(char byte)
{
    const auto b = quint8(byte);
    return b == 0xE5 || b == 0x10 || b == 0x68;
}

} // namespace

std::optional<QByteArray> TSerialReplyGatherer::Take(quint32 Now)
{
    const bool quiet = quint32(Now - lastByte_) >= quint32(TSerialReplyGatherer::Reply_Gap);
    // Bytes that can start no frame, ahead of one that can, are a reply of
    // their own: a meter's acknowledge or frame after them is judged on its
    // own, and the scan still sees that the line brought more than it.
    const auto head = std::find_if(pending_.cbegin(), pending_.cend(), canStartFrame);
    if (head == pending_.cend())
        return quiet && !pending_.isEmpty() ? std::optional<QByteArray>(std::exchange(pending_, {})) : std::nullopt;
    if (head != pending_.cbegin()) {
        const int noise = int(head - pending_.cbegin());
        QByteArray reply = pending_.left(noise);
        pending_.remove(0, noise);
        return reply;
    }
    const auto* bytes = reinterpret_cast<const quint8*>(pending_.constData());
    const int size = int(pending_.size());
    const int start = Reply_Start(bytes, size);
    int length = start > 0 ? start : 0;
    // A frame that can no longer become whole (it is broken, or the line
    // fell quiet before its end) is a reply of its own up to where a frame
    // begins that is whole or, while the line is not quiet, still arriving,
    // so that the frame after it is judged on its own; a frame still
    // arriving is waited for whole.
    if (start < 0 || (start == 0 && quiet))
        length = std::max(Next_Frame_Start(bytes, size, 1, !quiet), 0);
    if (length == 0 && quiet)
        length = size;
    if (length == 0)
        return std::nullopt;
    QByteArray reply = pending_.left(length);
    pending_.remove(0, length);
    return reply;
}

// ---------------------------------------------------------------- links

namespace {

class UdpLink : public TScanLink {
public:
    explicit UdpLink(TMBusScanDecode& worker)
        : worker_(worker)
    {
    }
    void Activate() override { worker_.UDP_Server().SetActive(true); }
    void Close() override { worker_.UDP_Server().SetActive(false); }
    void Send(const QByteArray& bytes, quint16 port) override
    {
        worker_.UDP_Server().Send(worker_.IP_Address, port, bytes);
    }

private:
    TMBusScanDecode& worker_;
};

// Reads the port's replies itself on each pass of the worker, as the port's
// receive handler does nothing, and hands each whole reply to the answer
// buffer as a datagram would be.
class SerialLink : public TScanLink {
public:
    explicit SerialLink(TMBusScanDecode& worker)
        : worker_(worker)
    {
    }
    void Activate() override
    {
        TComm& comm = worker_.Comm();
        comm.SetDeviceName(worker_.ComPort);
        Set_Line(comm);
        comm.Open();
        gatherer_.Clear();
    }
    void Close() override { worker_.Comm().Close(); }
    // What the line still brings of an earlier reply is kept whole, so that
    // the scan sees whose answer it is.
    void Send(const QByteArray& bytes, quint16) override { worker_.Comm().Write(bytes.constData(), int(bytes.size())); }
    bool Holds_Bytes() const override { return gatherer_.Holds_Bytes(); }
    void Poll() override
    {
        TComm& comm = worker_.Comm();
        if (!comm.Enabled())
            return;
        char buffer[512];
        try {
            for (;;) {
                const int n = comm.Read(buffer, int(sizeof buffer));
                if (n <= 0)
                    break;
                gatherer_.Add(QByteArray(buffer, n), GetTickCount());
            }
        } catch (const std::exception&) {
            // A line that cannot be read brings no reply; the wait runs out.
        }
        while (auto reply = gatherer_.Take(GetTickCount()))
            worker_.UDP_Read(*reply);
    }

private:
    // A wired scan talks to the meters at the M-Bus line's baud rate and
    // parity, 8 data bits and 1 stop bit, as its waits are timed; the
    // wireless listening talks to the radio module at the port's own
    // defaults.
    void Set_Line(TComm& comm) const
    {
        if (worker_.MBusType != mtWired) {
            comm.SetBaudRate(br115200);
            comm.SetParity(paNone);
        } else {
            comm.SetBaudRate(Baudrate_Of(worker_.Baudrate));
            comm.SetParity(worker_.Parity == 1 ? paEven : worker_.Parity == 2 ? paOdd : paNone);
        }
        comm.SetDatabits(da8);
        comm.SetStopbits(sb10);
    }
    // A rate the port cannot be set to is refused before the port opens.
    static TBaudrate Baudrate_Of(int Rate)
    {
        for (int b = br110; b <= br3000000; ++b)
            if (Rate > 0 && BaudrateValue(TBaudrate(b)) == quint32(Rate))
                return TBaudrate(b);
        throw ECommError(QStringLiteral("Baud rate %1 not supported").arg(Rate), -1);
    }

    TMBusScanDecode& worker_;
    TSerialReplyGatherer gatherer_;
};

} // namespace

// ---------------------------------------------------------------- worker

struct TMBusScanDecode::Private {
    TEvent eventRun{true, false};
    TUdpEndpoint udp{8192};
    TComm comm;
    std::unique_ptr<UdpLink> udpLink;
    std::unique_ptr<SerialLink> serialLink;
    std::atomic<TScanLink*> testLink{nullptr};
    TScanPauses pauses;
    std::function<void(int)> sleep;
    mutable std::mutex answerMutex;
    std::array<quint8, TMBusScanDecode::Ans_Size> ansArray{};
    int ansLen = 0;
    // Every answer since the last send with its arrival tick, oldest first:
    // the wired scan judges each, as a late one may come before the awaited.
    std::deque<std::pair<QByteArray, quint32>> arrivals;
    // Start_Scan and the worker's clean-up of a link left by a cut-off scan
    // take turns under this lock.
    std::mutex linkMutex;
    TScanLink* openLink = nullptr;
    std::thread thread;
};

TMBusScanDecode::TMBusScanDecode(bool StartThread)
    : d(std::make_unique<Private>())
{
    d->udpLink = std::make_unique<UdpLink>(*this);
    d->serialLink = std::make_unique<SerialLink>(*this);
    d->udp.SetOnRead([this](const QByteArray& data, const QString&, quint16) { UDP_Read(data); });
    d->comm.SetBaudRate(br115200);
    d->comm.SetDatabits(da8);
    d->comm.SetParity(paNone);
    d->comm.SetStopbits(sb10);
    d->comm.SetFlowControl(fcNone);
    d->comm.SetReadBufSize(4096);
    d->comm.SetWriteBufSize(4096);
    d->comm.OnRxChar = [this](TObject* sender, int count) { Comm_RxChar(sender, count); };
    if (StartThread)
        d->thread = std::thread([this] { Execute(); });
}

TMBusScanDecode::~TMBusScanDecode()
{
    FExit = true;
    d->eventRun.SetEvent();
    if (d->thread.joinable())
        d->thread.join();
    Close_Link();
    d->udp.SetActive(false);
    d->comm.Close();
}

TEvent& TMBusScanDecode::Event_Run()
{
    return d->eventRun;
}

TUdpEndpoint& TMBusScanDecode::UDP_Server()
{
    return d->udp;
}

TComm& TMBusScanDecode::Comm()
{
    return d->comm;
}

void TMBusScanDecode::SetLinkForTesting(TScanLink* Link)
{
    std::lock_guard lock(d->linkMutex);
    // A link that is put aside is closed now: it may not outlive this call.
    if (d->openLink && d->openLink == d->testLink) {
        d->openLink->Close();
        d->openLink = nullptr;
    }
    d->testLink = Link;
}

void TMBusScanDecode::SetPausesForTesting(const TScanPauses& Pauses)
{
    d->pauses = Pauses;
}

void TMBusScanDecode::SetSleepForTesting(std::function<void(int ms)> Sleep)
{
    d->sleep = std::move(Sleep);
}

TScanLink& TMBusScanDecode::Link()
{
    if (TScanLink* link = d->testLink)
        return *link;
    if (Select_Hardware == shSerial)
        return *d->serialLink;
    return *d->udpLink;
}

void TMBusScanDecode::Close_Link()
{
    std::lock_guard lock(d->linkMutex);
    if (d->openLink)
        d->openLink->Close();
    d->openLink = nullptr;
}

// The start operations and the worker's clean-up of a link left by a
// cut-off scan take turns under the link lock, held until the scan runs.
void TMBusScanDecode::Begin_Scan()
{
    std::lock_guard lock(d->linkMutex);
    if (d->openLink) {
        d->openLink->Close();
        d->openLink = nullptr;
    }
    TScanLink& link = Link();
    link.Activate();
    d->openLink = &link;
    Step_Scan = 0;
    FStopScan = false;
    FAbortScan = false;
    FInScan = true;
}

void TMBusScanDecode::Execute()
{
    while (!FExit) {
        if (FInScan) {
            try {
                Link().Poll();
                if (MBusType == mtWireless)
                    Scan_Decode_Wireless();
                else
                    Scan_Decode();
            } catch (const std::exception&) {
                // Nothing a step meets may end the worker, and with it the
                // process; the step is tried again on the next pass.
            }
            Pause(d->pauses.Running_Sleep);
        } else {
            Pause(d->pauses.Idle_Sleep);
            // A scan cut off by the window's close never reached its closing
            // step; its port or endpoint is closed here.
            std::lock_guard lock(d->linkMutex);
            if (d->openLink && !FInScan) {
                d->openLink->Close();
                d->openLink = nullptr;
            }
        }
        d->eventRun.WaitFor(-1);
    }
}

bool TMBusScanDecode::Start_Scan(int Type, TSelectHard Hardware, TUpdate_Slave_List Callback, bool Remote_TimeOut_Flag,
                                 quint8 Fix_Value, bool Fix_Flag, int Cut, bool Snd_Nke, bool App_Reset_Flag,
                                 int Parity_Code, int Baud, const QString& Address)
{
    if (FInScan)
        return false;
    Update_Slave_List = std::move(Callback);
    MBusType = mtWired;
    ScanType = Type == 1 ? saSecondaryAddress : saPrimaryAddress;
    Select_Hardware = Hardware;
    ComPort.clear();
    IP_Address.clear();
    (Hardware == shSerial ? ComPort : IP_Address) = Address;
    Baudrate = Baud;
    Parity = Parity_Code;
    SND_NKE = Snd_Nke;
    App_Reset = App_Reset_Flag;
    Cut_After = Cut;
    Fix_C_Field = Fix_Flag;
    Fix_C_Field_Value = Fix_Value;
    Add_TimeOut = Remote_TimeOut_Flag ? Remote_TimeOut : 0;
    Begin_Scan();
    return true;
}

void TMBusScanDecode::Stop_Scan()
{
    FStopScan = true;
}

void TMBusScanDecode::Abort_Scan()
{
    FAbortScan = true;
}

void TMBusScanDecode::Send_Command(const QString& Text, quint16 Port)
{
    Send_Bytes(Text.toLatin1(), Port);
}

void TMBusScanDecode::Send_Command(quint16 Port)
{
    Send_Bytes(Req_Array, Port);
}

void TMBusScanDecode::Send_Frame(quint16 Port)
{
    Send_Bytes(Req_Array, Port);
    Frame_Line_Time = Line_Time(Req_Array.size());
}

int TMBusScanDecode::Line_Time(qsizetype Bytes) const
{
    const qint64 baud = qMax(Baudrate, 1);
    return int((qint64(Bytes) * 11 * 1000 + baud - 1) / baud);
}

void TMBusScanDecode::Send_Bytes(const QByteArray& Bytes, quint16 Port)
{
    Answer_Arrived = false;
    Frame_Line_Time = 0;
    {
        std::lock_guard lock(d->answerMutex);
        d->arrivals.clear();
    }
    try {
        Link().Send(Bytes, Port);
    } catch (const std::exception&) {
        // Nothing went out, so no answer comes: the wait ends by its time-out.
    }
    Start_Send = GetTickCount();
}

bool TMBusScanDecode::TimeOut_Expired() const
{
    const quint32 now = GetTickCount();
    // The meters' answer times count from the end of the master's frame,
    // which at low baud rates is long on the line.
    const quint64 wait = quint64(quint32(TimeOut_Calc)) + quint64(quint32(Frame_Line_Time));
    return quint64(now) > quint64(Start_Send) + wait || now < Start_Send;
}

void TMBusScanDecode::UDP_Read(const QByteArray& Data)
{
    // A datagram the answer buffer cannot hold is not an answer of the gateway.
    if (Data.size() > Ans_Size)
        return;
    {
        std::lock_guard lock(d->answerMutex);
        std::copy(Data.begin(), Data.end(), d->ansArray.begin());
        d->ansLen = int(Data.size());
        if (!(MBusType == mtWireless && Wireless_Receive_Message)) {
            // A line that babbles cannot fill the memory: the oldest go.
            if (d->arrivals.size() >= Arrivals_Kept)
                d->arrivals.pop_front();
            d->arrivals.emplace_back(Data, GetTickCount());
        }
    }
    if (MBusType == mtWireless && Wireless_Receive_Message) {
        // A received telegram: its length must agree with its L field.
        const TRadioModule module = RadioModule;
        const int extra = module == rmTelit ? 3 : 1;
        if (!Data.isEmpty() && Data.size() == quint8(Data[0]) + extra)
            Decode_wMBus_Telegram(module);
        return;
    }
    Answer_Arrived = true;
}

bool TMBusScanDecode::Take_Arrival(QByteArray& Bytes, quint32& Arrived)
{
    std::lock_guard lock(d->answerMutex);
    if (d->arrivals.empty())
        return false;
    Bytes = std::move(d->arrivals.front().first);
    Arrived = d->arrivals.front().second;
    d->arrivals.pop_front();
    return true;
}

QByteArray TMBusScanDecode::Answer() const
{
    std::lock_guard lock(d->answerMutex);
    return QByteArray(reinterpret_cast<const char*>(d->ansArray.data()), d->ansLen);
}

void TMBusScanDecode::Comm_RxChar(TObject*, int)
{
}

void TMBusScanDecode::Notify_Slave_List(int Kind, int Value, int Found, int ScanKind)
{
    if (!Update_Slave_List)
        return;
    try {
        Update_Slave_List(Kind, Value, Found, ScanKind);
    } catch (...) {
    }
}

const TScanPauses& TMBusScanDecode::Pauses() const
{
    return d->pauses;
}

void TMBusScanDecode::Pause(int ms) const
{
    if (d->sleep)
        d->sleep(ms);
    else if (ms > 0)
        Sleep(ms);
}
