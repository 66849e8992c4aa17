// The wired scan: the step machine that switches the gateway into analyzer
// mode, sets the M-Bus line, polls the primary addresses or searches the
// secondary ones digit by digit, reads each meter's frames into
// List_Slave_MBus and switches analyzer mode off again; and the M-Bus frames
// it sends.
//
// An answer that arrived is judged by its content even when the wait ran out
// at the same look, so that a meter is never reported twice for one request
// nor a received frame thrown away. Every answer since the last send is
// judged in turn: a meter that answers late must not pass for the next one,
// in the primary scan by its address, in the secondary search by the digits
// of its identification.

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace {

const char Enable_Analyzer[] = "Telvor_Enable_Analyzer_Mode";
const char Disable_Analyzer[] = "Telvor_Disable_Analyzer_Mode";
const char Analyzer_Enabled[] = "\n\rAnalyzer_Mode Enabled!\n\r";
const char Analyzer_Disabled[] = "\n\rAnalyzer_Mode Disabled!\n\r";
const char Line_Done[] = "\n\rDone!";
const char No_Slave[] = "NO_SLAVE\n\r";

constexpr quint8 Broadcast = 0xFF;
constexpr quint8 Selected = 0xFD;
constexpr int Last_Primary = 250;
constexpr int First_Digit_Step = 108;

bool isAcknowledge(const QByteArray& a)
{
    return a.size() == 1 && quint8(a[0]) == 0xE5;
}

// The reply to a selection of all eight digits: one acknowledge, whatever
// noise came before it, followed by nothing that can start a frame. Meters
// that share all eight digits are never told apart, so at that depth noise
// must not lose the one meter selected; two acknowledges, or one with the
// start of a frame after it, are still several meters answering.
bool isLoneAcknowledge(const QByteArray& a)
{
    const qsizetype first = a.indexOf(char(0xE5));
    if (first < 0)
        return false;
    return std::none_of(a.cbegin() + first + 1, a.cend(), [](char c) {
        const auto b = quint8(c);
        return b == 0xE5 || b == 0x10 || b == 0x68;
    });
}

bool isNoiseByte(const QByteArray& a)
{
    return a.size() == 1 && quint8(a[0]) != 0xE5;
}

bool isText(const QByteArray& a, const char* text)
{
    return a == QByteArray(text);
}

const quint8* bytesOf(const QByteArray& a)
{
    return reinterpret_cast<const quint8*>(a.constData());
}

bool isSlaveAnswer(const QByteArray& a)
{
    return Is_Slave_Answer(bytesOf(a), int(a.size()));
}

quint8 nibble(int digit)
{
    return digit < 0 ? 0x0F : quint8(digit & 0x0F);
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(quint8(v));
    return out;
}

int digitStep(int k)
{
    return First_Digit_Step + 2 * (k - 1);
}

} // namespace

// ---------------------------------------------------------------- frames

void TMBusScanDecode::Build_SND_NKE(quint8 A)
{
    Req_Array = bytes({0x10, 0x40, A, (0x40 + A) & 0xFF, 0x16});
}

void TMBusScanDecode::Build_REQ_UD2(quint8 A, int Count)
{
    const bool countBit = Fix_C_Field ? Fix_C_Field_Value != 0 : Count % 2 == 0;
    const int c = countBit ? 0x7B : 0x5B;
    Req_Array = bytes({0x10, c, A, (c + A) & 0xFF, 0x16});
}

void TMBusScanDecode::Build_Application_Reset(quint8 A)
{
    const int c = Fix_C_Field && Fix_C_Field_Value == 0 ? 0x53 : 0x73;
    Req_Array = bytes({0x68, 0x03, 0x03, 0x68, c, A, 0x50, (c + A + 0x50) & 0xFF, 0x16});
}

void TMBusScanDecode::Build_Select_Secondary()
{
    const int c = Fix_C_Field && Fix_C_Field_Value == 0 ? 0x53 : 0x73;
    const auto pair = [this](int high, int low) { return nibble(Index[size_t(high)]) << 4 | nibble(Index[size_t(low)]); };
    Req_Array = bytes({0x68, 0x0B, 0x0B, 0x68, c, Selected, 0x52, pair(6, 7), pair(4, 5), pair(2, 3), pair(0, 1),
                       0xFF, 0xFF, 0xFF, 0xFF, 0, 0x16});
    quint8 sum = 0;
    for (int i = 4; i <= 14; ++i)
        sum = quint8(sum + quint8(Req_Array[i]));
    Req_Array[15] = char(sum);
}

void TMBusScanDecode::Build_Set_MBus_Line()
{
    const quint32 rate = quint32(Baudrate);
    const int parity = Parity == 1 ? 2 : Parity == 2 ? 1 : 0;
    Req_Array = QByteArray("Telvor_S_M:") +
                bytes({int(rate >> 24), int(rate >> 16) & 0xFF, int(rate >> 8) & 0xFF, int(rate & 0xFF), ',', parity});
}

// ---------------------------------------------------------------- time-outs

int TMBusScanDecode::Short_TimeOut() const
{
    // A baud rate of 0 would divide by zero; it waits as long as 1 baud would.
    return 330000 / qMax(Baudrate, 1) + Base_TimeOut + Add_TimeOut + 50;
}

int TMBusScanDecode::Long_TimeOut() const
{
    return 3245000 / qMax(Baudrate, 1) + Base_TimeOut + Add_TimeOut + 50;
}

// Meters selected together may each answer from 11 up to 330 bit times and
// 50 ms after the selection: acknowledges that far apart are still one reply.
int TMBusScanDecode::Selection_Spread() const
{
    return 330000 / qMax(Baudrate, 1) + 50;
}

int TMBusScanDecode::Service_TimeOut() const
{
    return Add_TimeOut + 1000;
}

// ---------------------------------------------------------------- steps

int TMBusScanDecode::Closing_Step() const
{
    return MBusType == mtWireless ? 500 : 200;
}

// Waits for the gateway's text answer: true once Text came; any other answer,
// or none before the time-out, ends the scan as failed.
bool TMBusScanDecode::Gateway_Said(const char* Text)
{
    QByteArray a;
    const bool answered = Take_Answer(a);
    if (answered && isText(a, Text))
        return true;
    if (answered || TimeOut_Expired()) {
        FResult = 2;
        Step_Scan = Closing_Step();
    }
    return false;
}

bool TMBusScanDecode::Take_Answer(QByteArray& Answer_Copy)
{
    if (!Answer_Arrived)
        return false;
    Answer_Copy = Answer();
    return true;
}

// The oldest reply on the M-Bus line not yet judged. What the line echoes of
// the master's own frames is no reply: an echo alone is passed over, and one
// handed back together with the reply after it is taken off the reply.
bool TMBusScanDecode::Take_Reply(QByteArray& Reply, quint32* Arrived)
{
    quint32 tick = 0;
    while (Take_Arrival(Reply, tick)) {
        const QByteArray whole = Reply;
        Reply.remove(0, Master_Frames_Ahead(bytesOf(Reply), int(Reply.size())));
        if (Reply.isEmpty()) {
            // A master's frame other than the request is still an answer.
            if (whole != Req_Array)
                Replied = true;
            continue;
        }
        if (Arrived)
            *Arrived = tick;
        return true;
    }
    return false;
}

// Whether an identification has every digit the selection fixed.
bool TMBusScanDecode::Is_Selected_Identification(quint32 Identification) const
{
    for (size_t k = 0; k < Index.size(); ++k) {
        const quint32 digit = Identification >> (28 - 4 * k) & 0x0F;
        if (Index[k] >= 0 && digit != quint32(Index[k]))
            return false;
    }
    return true;
}

// Whether the frame is the answer of the meter being read: a slave's answer
// from the address polled, and a further frame from the sender of the first.
// A meter selected by its secondary address answers with an identification
// that has every digit the selection fixed; an answer without one is its
// only while no meter selected before still owes its answer, nor may the
// meter's own late answer still come, as a late one could not be told from
// it.
bool TMBusScanDecode::Is_Meter_Frame(const QByteArray& Frame, int Address) const
{
    if (!isSlaveAnswer(Frame))
        return false;
    const TAnswerSender sender = Answer_Sender(bytesOf(Frame), int(Frame.size()));
    if (Num_Frame_Read == 0) {
        if (Address >= 0)
            return sender.Address == Address;
        if (sender.Has_Identification)
            return Is_Selected_Identification(sender.Identification);
        return Answers_Owed == 0 && !Own_Late_Answer_May_Come();
    }
    return sender.Address == First_Address && (!First_Has_Ident ||
           (sender.Has_Identification && sender.Identification == First_Ident));
}

void TMBusScanDecode::Store_Frame(const QByteArray& Frame, bool& Last)
{
    if (Num_Frame_Read == 0) {
        const TAnswerSender sender = Answer_Sender(bytesOf(Frame), int(Frame.size()));
        First_Address = sender.Address;
        First_Has_Ident = sender.Has_Identification;
        First_Ident = sender.Identification;
    }
    // An exact copy: the decoder must read nothing past the answer.
    auto copy = std::make_unique<quint8[]>(size_t(Frame.size()));
    std::copy(Frame.begin(), Frame.end(), copy.get());
    Last = true;
    Index_Device = Store_Wired_Slave(copy.get(), int(Frame.size()), Num_Frame_Read == 0 ? -1 : Index_Device, Last);
    ++Num_Frame_Read;
}

// Whether the reply is the late answer of an earlier request: over the
// gateway, while it owes answers, a NO_SLAVE;
// in the secondary search, a frame whose identification has every digit of
// the selection that owes its answer; and, while the meter that owes is
// asked again, a frame without identification, as a meter answers its
// requests in the order asked.
bool TMBusScanDecode::Is_Owed_Answer(const QByteArray& Reply) const
{
    if (Select_Hardware != shSerial && Gateway_Owed > 0 && isText(Reply, No_Slave))
        return true;
    if (Answers_Owed == 0 || !isSlaveAnswer(Reply))
        return false;
    const TAnswerSender sender = Answer_Sender(bytesOf(Reply), int(Reply.size()));
    if (!sender.Has_Identification)
        return Is_Owed_Selection();
    for (size_t k = 0; k < Owed_Index.size(); ++k) {
        const quint32 digit = sender.Identification >> (28 - 4 * k) & 0x0F;
        if (Owed_Index[k] >= 0 && digit != quint32(Owed_Index[k]))
            return false;
    }
    return true;
}

// Whether the selection asked is the one that owes, or one digit deeper
// within it: the meter that owes, selected again.
bool TMBusScanDecode::Is_Owed_Selection() const
{
    for (size_t k = 0; k < Index.size(); ++k)
        if (Owed_Index[k] >= 0 && Index[k] != Owed_Index[k])
            return false;
    return true;
}

bool TMBusScanDecode::Own_Late_Answer_May_Come() const
{
    return Own_Late_Answer_Possible && Is_Owed_Selection();
}

void TMBusScanDecode::Settle_Owed_Answer()
{
    Answers_Owed = std::max(Answers_Owed - 1, 0);
}

// Takes the reply as the late answer of an earlier request when it is one:
// the request is answered and its meter owes nothing more.
bool TMBusScanDecode::Take_Owed_Answer(const QByteArray& Reply)
{
    if (!Is_Owed_Answer(Reply))
        return false;
    if (Select_Hardware != shSerial && Gateway_Owed > 0)
        --Gateway_Owed;
    Settle_Owed_Answer();
    return true;
}

// What came between a wait and the next request: late answers, which
// settle what their requests owe.
void TMBusScanDecode::Note_Late_Answers()
{
    Link().Poll();
    QByteArray a;
    while (Take_Reply(a)) {
        if (!Take_Owed_Answer(a) && isSlaveAnswer(a))
            Settle_Owed_Answer();
    }
}

// One look at the wait for a meter's frame (Address -1: the selected
// meter): the meter's frame is stored; any other frame is dropped and the
// wait goes on until the gateway says nobody answered or the time-out. A
// meter whose earlier frames were stored has answered, whatever its further
// frame brings or fails to bring. An answer owed by an earlier request is
// taken as that request's, also when the meter owing it is selected again
// one digit deeper: its late frames, with identification or without, come
// first and are no answer to the new request. While a
// meter selected before owes its answer, a frame without identification is
// held: it is the selected meter's once the owed answer is seen; two such
// frames, or one at the end of the wait with the answer still owed, cannot
// be told apart and neither is taken. A meter asked again that may still
// send its own late answer answers with the last frame of the wait: a frame
// before it was the late one.
TMBusScanDecode::TFrameRead TMBusScanDecode::Read_Meter_Frame(int Address)
{
    QByteArray a;
    bool ended = false;
    Wait_Ran_Out = false;
    const bool ownLate = Num_Frame_Read == 0 && Address < 0 && Own_Late_Answer_May_Come();
    const auto take = [&](const QByteArray& frame) -> std::optional<TFrameRead> {
        bool last = true;
        // A frame still held is no longer in question: it was a late one.
        Held_Frame.clear();
        Held_Twice = false;
        Store_Frame(frame, last);
        Gateway_Owed = 0;
        if (Index_Device >= 0)
            return last || Num_Frame_Read >= Cut_After ? TFrameRead::Found : TFrameRead::More;
        ended = true;
        return std::nullopt;
    };
    while (!ended && Take_Reply(a)) {
        const bool meters = Is_Meter_Frame(a, Address);
        const bool unnamed = Num_Frame_Read == 0 && Address < 0 &&
                             ((Answers_Owed > 0 && !Is_Owed_Selection()) || ownLate) && isSlaveAnswer(a) &&
                             !Answer_Sender(bytesOf(a), int(a.size())).Has_Identification;
        if ((!meters || Num_Frame_Read == 0) && !unnamed && Take_Owed_Answer(a)) {
            if (!Held_Frame.isEmpty() && !Held_Twice && Answers_Owed == 0) {
                const QByteArray held = std::exchange(Held_Frame, {});
                if (auto read = take(held))
                    return *read;
            }
            continue;
        }
        // A lone noise byte on the serial line (one that is no acknowledge)
        // tells nothing of the meter's answer.
        if (Select_Hardware != shSerial || !isNoiseByte(a))
            Replied = true;
        if (isText(a, No_Slave)) {
            ended = true;
        } else if (meters) {
            if (auto read = take(a))
                return *read;
        } else if (Address >= 0 && Gateway_Owed > 0 && isSlaveAnswer(a)) {
            // Another address's late frame: the answer its request earned.
            --Gateway_Owed;
        } else if (unnamed) {
            Held_Twice = !Held_Frame.isEmpty() && !ownLate;
            Held_Frame = a;
        }
    }
    if (!ended && !TimeOut_Expired())
        return TFrameRead::Waiting;
    if (!ended && ownLate && !Held_Frame.isEmpty())
        if (auto read = take(std::exchange(Held_Frame, {})))
            return *read;
    Wait_Ran_Out = !ended;
    Held_Dropped = Held_Frame.isEmpty() ? 0 : Held_Twice ? 2 : 1;
    Held_Frame.clear();
    Held_Twice = false;
    if (Wait_Ran_Out && !Replied && Select_Hardware != shSerial)
        ++Gateway_Owed;
    return Num_Frame_Read > 0 && Index_Device >= 0 ? TFrameRead::Found : TFrameRead::None;
}

void TMBusScanDecode::Step_Read_Primary()
{
    ID_Dev_Found = false;
    switch (Read_Meter_Frame(ID_Dev_Primary)) {
    case TFrameRead::Waiting:
        return;
    case TFrameRead::More:
        Step_Scan = 9;
        return;
    case TFrameRead::Found:
        ID_Dev_Found = true;
        Notify_Slave_List(2, ID_Dev_Primary, 1, 1);
        break;
    case TFrameRead::None:
        Notify_Slave_List(2, ID_Dev_Primary, 0, 1);
        break;
    }
    Step_Scan = 4;
}

namespace {

int lastSecondaryAddress()
{
    std::lock_guard lock(List_Slave_MBus.Lock());
    if (List_Slave_MBus.Count() == 0)
        return 0;
    const auto* slave = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(List_Slave_MBus.Count() - 1));
    bool ok = false;
    const quint32 value = slave->Secondary_Addresss.toUInt(&ok, 16);
    return ok ? int(value) : 0;
}

} // namespace

void TMBusScanDecode::Step_Read_Secondary()
{
    ID_Dev_Found = false;
    const TFrameRead read = Read_Meter_Frame(-1);
    if (read == TFrameRead::Waiting)
        return;
    if (read == TFrameRead::More) {
        Step_Scan = 124;
        return;
    }
    const bool aboveEighth = Sec_Add_Next_Step < digitStep(8);
    // A wait that ran out with nothing from the line leaves an answer owed,
    // which may still come, but no later than the next selected meter's
    // wait. A meter selected alone and asked again one digit deeper is no
    // next meter: what it owes from before stays owed beside its new
    // answer, and a frame held and dropped in its wait paid one of them.
    const bool owes = Wait_Ran_Out && !Replied;
    if (read == TFrameRead::None && Answers_Owed > 0 && Is_Owed_Selection()) {
        Answers_Owed += owes ? 1 : 0;
    } else {
        // One frame held and dropped here, while the meter selected before
        // owed its answer, was that answer or this meter's. The gateway
        // answers each request once: the other answer is still to come, and
        // the meter owes it. On the serial line a meter may stay silent: the
        // meter's own answer may still come late.
        const bool oneDropped = read == TFrameRead::None && Answers_Owed > 0 && Held_Dropped == 1;
        const bool gateway = Select_Hardware != shSerial;
        Own_Late_Answer_Possible = oneDropped && !gateway;
        Answers_Owed = owes || (oneDropped && gateway) ? 1 : 0;
        Owed_Index = Index;
    }
    if (read == TFrameRead::Found) {
        ID_Dev_Found = true;
        Notify_Slave_List(2, lastSecondaryAddress(), 1, 2);
    }
    TimeOut_Calc = Short_TimeOut();
    // Meters whose acknowledges start less than a bit time apart put one
    // clean E5 on the line and then answer over each other: a selection
    // above the eighth digit that one acknowledge answered but no frame
    // followed is searched one digit deeper, as a collision is.
    Step_Scan = read == TFrameRead::None && aboveEighth ? Sec_Add_Next_Step + 2 : Sec_Add_Next_Step;
}

void TMBusScanDecode::Step_Digit(int k)
{
    if (FStopScan) {
        Step_Scan = Closing_Step();
        return;
    }
    const size_t i = size_t(k - 1);
    ++Index[i];
    for (size_t j = i + 1; j < Index.size(); ++j)
        Index[j] = -1;
    if (Index[i] > 9) {
        if (k == 1) {
            Type_To_Send_In_Last_Step = 2;
            Enable_Send_In_Last_Step = true;
            Step_Scan = Closing_Step();
        } else {
            Step_Scan = digitStep(k - 1);
        }
        return;
    }
    Pause(Pauses().Secondary_Pause);
    Note_Late_Answers();
    Build_Select_Secondary();
    Selection_Reply.clear();
    Step_Scan = digitStep(k) + 1;
    Send_Frame(Service_Port);
}

void TMBusScanDecode::Gather_Selection_Reply()
{
    QByteArray a;
    quint32 arrived = 0;
    while (Take_Reply(a, &arrived)) {
        // A meter answers a selection with an acknowledge alone: a slave's
        // whole answer, or the gateway's answer it still owes an earlier
        // request, is a late one to that request, no collision.
        if (Take_Owed_Answer(a))
            continue;
        if (isSlaveAnswer(a)) {
            Settle_Owed_Answer();
            continue;
        }
        // More than the answer buffer holds is a collision whatever follows.
        if (Selection_Reply.size() <= Ans_Size)
            Selection_Reply += a;
        Selection_Last = arrived;
    }
}

// The reply to a selection is whole once the line has been quiet for as
// long as meters' answers may lie apart at this baud rate (or the wait for
// the acknowledge ran out): one acknowledge alone is one meter selected;
// two, or one with anything after it, are several meters answering at once.
void TMBusScanDecode::Step_Digit_Answer(int k)
{
    Gather_Selection_Reply();
    if (Selection_Reply.isEmpty()) {
        if (TimeOut_Expired())
            Step_Scan = digitStep(k);
        return;
    }
    const bool quiet = quint32(GetTickCount() - Selection_Last) >= quint32(Selection_Spread()) &&
                       !Link().Holds_Bytes();
    if (!quiet && !TimeOut_Expired())
        return;
    const QByteArray a = Selection_Reply;
    Selection_Reply.clear();
    if (isAcknowledge(a) || (k == 8 && isLoneAcknowledge(a))) {
        Num_Frame_Read = 0;
        Sec_Add_Next_Step = digitStep(k);
        Step_Scan = 124;
    } else if (isText(a, No_Slave)) {
        Step_Scan = digitStep(k);
    } else {
        Step_Scan = k < 8 ? digitStep(k + 1) : digitStep(8);
    }
}

void TMBusScanDecode::Scan_Decode()
{
    if (FAbortScan)
        Step_Scan = Closing_Step();
    const bool serial = Select_Hardware == shSerial;
    const bool secondary = ScanType == saSecondaryAddress;
    const int primaryPause = Pauses().Primary_Pause;
    const int secondaryPause = Pauses().Secondary_Pause;
    QByteArray a;
    const int step = Step_Scan;
    switch (step) {
    // Start and line setting.
    case 0:
        Enable_Send_In_Last_Step = false;
        FResult = 1;
        Gateway_Owed = 0;
        Answers_Owed = 0;
        Own_Late_Answer_Possible = false;
        Held_Frame.clear();
        if (serial) {
            Step_Scan = secondary ? 100 : 2;
            break;
        }
        TimeOut_Calc = Service_TimeOut();
        Step_Scan = 1;
        Send_Command(QString::fromLatin1(Enable_Analyzer), Service_Port);
        break;
    case 1:
        if (Gateway_Said(Analyzer_Enabled)) {
            ID_Dev_Primary = -1;
            Step_Scan = 300;
        }
        break;
    case 300:
        FResult = 1;
        TimeOut_Calc = Service_TimeOut();
        Build_Set_MBus_Line();
        Step_Scan = 301;
        Send_Command(Service_Port);
        break;
    case 301:
        if (Gateway_Said(Line_Done))
            Step_Scan = secondary ? 100 : 2;
        break;

    // Primary scan.
    case 2:
        TimeOut_Calc = Short_TimeOut();
        ID_Dev_Primary = -1;
        Notify_Slave_List(1, 0, 0, 1);
        Pause(primaryPause);
        Build_SND_NKE(Broadcast);
        Step_Scan = 3;
        Send_Frame(Service_Port);
        break;
    case 3:
        if (Answer_Arrived || TimeOut_Expired())
            Step_Scan = 4;
        break;
    case 4:
        TimeOut_Calc = Short_TimeOut();
        Num_Frame_Read = 0;
        ++ID_Dev_Primary;
        if (ID_Dev_Primary > Last_Primary || FStopScan) {
            Type_To_Send_In_Last_Step = 1;
            Enable_Send_In_Last_Step = true;
            FResult = 1;
            Step_Scan = Closing_Step();
        } else {
            Step_Scan = App_Reset ? 5 : SND_NKE ? 7 : 9;
        }
        break;
    case 5:
        Pause(primaryPause);
        Build_Application_Reset(quint8(ID_Dev_Primary));
        Step_Scan = 6;
        Send_Frame(Service_Port);
        break;
    case 6:
        if ((Take_Reply(a) && isAcknowledge(a)) || TimeOut_Expired())
            Step_Scan = SND_NKE ? 7 : 9;
        break;
    case 7:
        Pause(primaryPause);
        Build_SND_NKE(quint8(ID_Dev_Primary));
        Step_Scan = 8;
        Send_Frame(Service_Port);
        break;
    case 8:
        if ((Take_Reply(a) && isAcknowledge(a)) || TimeOut_Expired())
            Step_Scan = 9;
        break;
    case 9:
        TimeOut_Calc = Long_TimeOut();
        Pause(primaryPause);
        Note_Late_Answers();
        Replied = false;
        Build_REQ_UD2(quint8(ID_Dev_Primary), Num_Frame_Read);
        Step_Scan = 10;
        Send_Frame(Service_Port);
        break;
    case 10:
        Step_Read_Primary();
        break;

    // Secondary address search.
    case 100:
        TimeOut_Calc = Short_TimeOut();
        Notify_Slave_List(1, 0, 0, 2);
        Step_Scan = SND_NKE ? 101 : App_Reset ? 103 : 105;
        break;
    case 101:
        Pause(secondaryPause);
        Build_SND_NKE(Selected);
        Step_Scan = 102;
        Send_Frame(Service_Port);
        break;
    case 102:
        if ((Take_Reply(a) && isAcknowledge(a)) || TimeOut_Expired())
            Step_Scan = App_Reset ? 103 : 105;
        break;
    case 103:
        Pause(secondaryPause);
        Build_Application_Reset(Broadcast);
        Step_Scan = 104;
        Send_Frame(Service_Port);
        break;
    case 104:
        if ((Take_Reply(a) && isAcknowledge(a)) || TimeOut_Expired())
            Step_Scan = 105;
        break;
    case 105:
        Pause(secondaryPause);
        Build_SND_NKE(Broadcast);
        Step_Scan = 106;
        Send_Frame(Service_Port);
        break;
    case 106:
        if (Answer_Arrived || TimeOut_Expired())
            Step_Scan = 107;
        break;
    case 107:
        Index.fill(-1);
        Answers_Owed = 0;
        Own_Late_Answer_Possible = false;
        Step_Scan = First_Digit_Step;
        break;
    case 124:
        TimeOut_Calc = Long_TimeOut();
        Pause(secondaryPause);
        Note_Late_Answers();
        Replied = false;
        Build_REQ_UD2(Selected, Num_Frame_Read);
        Step_Scan = 125;
        Send_Frame(Service_Port);
        break;
    case 125:
        Step_Read_Secondary();
        break;

    // Closing steps.
    case 200:
        Count_Disable_Analyzer = 0;
        Step_Scan = 201;
        FAbortScan = false;
        break;
    case 201:
        if (serial || Count_Disable_Analyzer > 2) {
            Step_Scan = 203;
            break;
        }
        ++Count_Disable_Analyzer;
        TimeOut_Calc = Service_TimeOut();
        Step_Scan = 202;
        Send_Command(QString::fromLatin1(Disable_Analyzer), Service_Port);
        break;
    case 202:
        if (Take_Answer(a))
            Step_Scan = isText(a, Analyzer_Disabled) ? 203 : 201;
        else if (TimeOut_Expired())
            Step_Scan = 201;
        break;
    case 203:
        Close_Link();
        FInScan = false;
        if (!SaveXMLFile.isEmpty())
            Save_XML_File_DLL();
        if (Enable_Send_In_Last_Step)
            Notify_Slave_List(3, 0, 0, int(Type_To_Send_In_Last_Step));
        break;
    default:
        if (step >= First_Digit_Step && step <= digitStep(8) + 1) {
            const int k = (step - First_Digit_Step) / 2 + 1;
            if ((step - First_Digit_Step) % 2 == 0)
                Step_Digit(k);
            else
                Step_Digit_Answer(k);
        }
        break;
    }
}
