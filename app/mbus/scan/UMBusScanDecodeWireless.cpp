// The wireless listening: the step machine that switches the gateway into
// configuration mode, finds its radio module (Telit or RadioCrafts),
// configures it for the chosen mode, listens, and writes a meter's key into
// the module's key table when the user gives one; and the module frames it
// sends. Telegrams are decoded on the listener thread (the telegram unit).

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/net/UdpEndpoint.h"

#include <mutex>

namespace {

// The gateway's own commands and the answers awaited to them. The module type answers and
// Configuration_Disabled are compared with the whole answer, so the leading and trailing "\n\r"
// belong to the match and must stay.
const char Enable_Configuration[] = "Telvor_Enable_Configuration_Mode";
const char Disable_Configuration[] = "Telvor_Disable_Configuration_Mode";
const char Type_Radio_Module[] = "Telvor_Type_Radio_Module";
const char Configuration_Enabled[] = "\n\rConfiguration_Mode Enabled!\n\r";
const char Configuration_Disabled[] = "\n\rConfiguration_Mode Disabled!\n\r";
const char Telit_Answer[] = "\n\rTELIT\n\r";
const char RadioCrafts_Answer[] = "\n\rRADIOCRAFTS\n\r";

// Steps 134 and 320 are resting states: the machine stays there until Insert_Wireless_Key moves it
// to a key sequence or a stop moves it to Closing. Step numbers carry meaning in comparisons (100
// to 299 Telit, 300 to 499 RadioCrafts, 500 and up closing), so a new step must fall in the range
// of its module.
constexpr int Telit_Listening = 134;
constexpr int RadioCrafts_Listening = 320;
constexpr int Closing = 500;
constexpr char Prompt = '>';
constexpr int Key_Table_Entries = 64;
constexpr int Erased_Entries = 63;

bool isPrompt(const QByteArray& a)
{
    return a.size() == 1 && a[0] == Prompt;
}

// Looser than isPrompt: bytes after the prompt are accepted. It is used after the eight and
// sixteen byte data frames of the key table.
bool beginsWithPrompt(const QByteArray& a)
{
    return !a.isEmpty() && a[0] == Prompt;
}

// In these two modes Step_Telit leaves out three of the register commands.
bool narrowBand(int mode)
{
    return mode == 15 || mode == 17;
}

// The value goes out as decimal text closed by a carriage return: "ATS400=" with 5 gives
// "ATS400=5\r".
QByteArray command(const char* name, int value)
{
    return QByteArray(name) + QByteArray::number(value) + '\r';
}

QByteArray oneByte(int value)
{
    return QByteArray(1, char(quint8(value)));
}

// The identity of the meter a key is written for, read under the list's lock.
struct KeyMeter {
    quint16 manufacturer = 0;
    quint32 address = 0;
    quint8 version = 0;
    quint8 type = 0;
    // Stays -1 when the index names no meter. Entries given out by Insert_Wireless_Key start at 1.
    int entry = -1;
};

// Returns a copy, so the list's lock is held just for the lookup and not while a frame is sent. An
// index outside the list gives the default values.
KeyMeter keyMeter(int index)
{
    KeyMeter m;
    std::lock_guard lock(List_Slave_wMBus.Lock());
    if (index < 0 || index >= List_Slave_wMBus.Count())
        return m;
    const auto* s = static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(index));
    m.manufacturer = s->ALA_Manufacturer;
    m.address = quint32(s->ALA_Address);
    m.version = s->ALA_Version;
    m.type = s->ALA_DeviceType;
    m.entry = s->RadioCrafts_Ind_Tab_Decript;
    return m;
}

} // namespace

// ---------------------------------------------------------------- frames

void TMBusScanDecode::Build_Radio_Config()
{
    // Only the second byte of this sixteen byte frame depends on the mode: 5 gives 0x01, 11 gives
    // 0x0A, 15 gives 0x11, 17 gives 0x10, and any other mode falls back to 0x03.
    const int m = wMBusMode == 5 ? 0x01 : wMBusMode == 11 ? 0x0A : wMBusMode == 15 ? 0x11 : wMBusMode == 17 ? 0x10 : 0x03;
    Req_Array.clear();
    for (int b : {0x03, m, 0x04, 0x00, 0x05, 0x01, 0x12, 0x01, 0x16, 0x17, 0x3A, 0x01, 0x3D, 0x02, 0x37, 0x01})
        Req_Array += char(quint8(b));
}

// Eight bytes naming the meter: address, manufacturer, version, type. The numbers go out lowest
// byte first, so address 0x12345678 becomes 78 56 34 12.
void TMBusScanDecode::Build_Key_Header()
{
    const KeyMeter m = keyMeter(Wireless_Key_Index);
    Req_Array.clear();
    for (int i = 0; i < 4; ++i)
        Req_Array += char(quint8(m.address >> (8 * i)));
    Req_Array += char(quint8(m.manufacturer));
    Req_Array += char(quint8(m.manufacturer >> 8));
    Req_Array += char(m.version);
    Req_Array += char(m.type);
}

void TMBusScanDecode::Build_Key_Data()
{
    Req_Array = QByteArray(reinterpret_cast<const char*>(Wireless_Key.data()), 16);
}

// As long as the frame of Build_Key_Header, so that it overwrites a whole meter identity in the
// table entry being cleared.
void TMBusScanDecode::Build_Zero_Request()
{
    Req_Array = QByteArray(8, '\0');
}

// ---------------------------------------------------------------- start and key

bool TMBusScanDecode::Start_Scan_Wireless(TSelectHard Hardware, const QString& Address, bool From_DLL_Flag,
                                          TUpdateListWirelessSlave Callback, bool Remote_TimeOut_Flag,
                                          int Radio_Channel, int Mode, quint16 Port)
{
    // Refused before any field is touched, so a running scan keeps its callback, mode and port.
    if (FInScan)
        return false;
    UpdateListWirelessSlave = std::move(Callback);
    MBusType = mtWireless;
    Select_Hardware = Hardware;
    IP_Address = Address;
    wMBusMode = Mode;
    wMBusRadioChannel = Radio_Channel;
    Port_Wireless = Port;
    // Extra waiting time for a gateway reached remotely. Step_RadioCrafts adds it to its short
    // waits.
    Add_TimeOut = Remote_TimeOut_Flag ? Remote_TimeOut : 0;
    Wireless_Receive_Message = false;
    From_DLL = From_DLL_Flag;
    if (Hardware == shEthernet) {
        TUdpEndpoint& udp = UDP_Server();
        bool bound = false;
        for (const auto& b : udp.Bindings())
            bound = bound || b.Port == Port;
        // A binding that already has the port is left alone. Otherwise the endpoint is made
        // inactive first and all its bindings are replaced by the one for this port.
        if (!bound) {
            udp.SetActive(false);
            udp.ClearBindings();
            udp.AddBinding(QString(), Port);
        }
    }
    // Comes last, because the steps read the fields set above.
    Begin_Scan();
    return true;
}

bool TMBusScanDecode::Insert_Wireless_Key(int Index, const std::array<quint8, 16>& Key)
{
    // Held to the end of the method: the slave pointer must stay valid, and the table entry must
    // be stored before the step machine can read it through keyMeter, which takes the same lock.
    std::lock_guard lock(List_Slave_wMBus.Lock());
    if (Index < 0 || Index >= List_Slave_wMBus.Count())
        return false;
    auto* slave = static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(Index));
    // One reading of the step serves the test, the choice of key sequence and the exchange below.
    // A key is accepted only while the module listens, so a second one is refused until the first
    // is written and listening has resumed.
    const int step = Step_Scan;
    if (step != Telit_Listening && step != RadioCrafts_Listening)
        return false;
    // An entry of the module's key table is taken only for a key that is
    // going to be written.
    const bool needsEntry = RadioModule == rmRadioCrafts && slave->RadioCrafts_Ind_Tab_Decript < 1;
    // Entries 1 to 64 can be given out; once the counter stands at 65, a meter without an entry is
    // refused. A meter that already has one reuses it for a new key and is not stopped by this
    // limit.
    if (needsEntry && Index_RadioCrafts_Position_Used > Key_Table_Entries)
        return false;
    // Key and index are stored before the step changes, since the key sequence may start reading
    // them as soon as it does.
    Wireless_Key = Key;
    Wireless_Key_Index = Index;
    int expected = step;
    // The exchange succeeds only if the step is still the listening one read above. A stop that
    // has meanwhile moved it to Closing is therefore not overwritten by 200 or 400.
    if (!Step_Scan.compare_exchange_strong(expected, step == Telit_Listening ? 200 : 400))
        return false; // the listening ended meanwhile
    // Done after the exchange, so a refused key uses up no table entry.
    if (needsEntry)
        slave->RadioCrafts_Ind_Tab_Decript = Index_RadioCrafts_Position_Used++;
    slave->Enable_Key = true;
    slave->Key = Key;
    return true;
}

// ---------------------------------------------------------------- steps

// Waits for the module's answer: true once it came and Expected(answer)
// holds; a wrong answer, or none in time, ends the listening as failed.
bool TMBusScanDecode::Module_Answered(bool Expected, int Next)
{
    if (Expected) {
        Step_Scan = Next;
        return true;
    }
    // With neither an answer nor a timeout the step is left as it is, and the next call of the
    // step machine looks again.
    if (Answer_Arrived || TimeOut_Expired()) {
        FResult = 2;
        Step_Scan = Closing;
    }
    return false;
}

void TMBusScanDecode::Send_Module(const QByteArray& Frame, int Wait_Step, int TimeOut)
{
    // Timeout and waiting step are set before the frame leaves, so that even an immediate answer
    // finds the machine already waiting for it.
    TimeOut_Calc = TimeOut;
    Step_Scan = Wait_Step;
    if (Select_Hardware == shEthernet)
        Send_Bytes(Frame, Port_Wireless);
}

void TMBusScanDecode::Send_Telit(const QByteArray& Command, int Wait_Step)
{
    Send_Module(Command, Wait_Step, Service_TimeOut());
}

void TMBusScanDecode::Scan_Decode_Wireless()
{
    // Closing starts once: a stop requested while steps 500 and up are running does not send them
    // back to the beginning. Step 500 clears both flags.
    if (FAbortScan || FStopScan) {
        if (Step_Scan < Closing)
            Step_Scan = Closing;
    }
    // Each call works on one step and returns. Waiting is done by being called again with the step
    // unchanged, not by blocking.
    const int step = Step_Scan;
    if (Select_Hardware == shSerial && step < Closing)
        return; // nothing is sent over the serial link: the listening waits to be stopped
    QByteArray a;
    const bool answered = Take_Answer(a);
    switch (step) {
    case 0:
        Wireless_Receive_Message = false;
        FResult = 1;
        Send_Telit(Enable_Configuration, 1);
        return;
    case 1:
        if (Gateway_Said(Configuration_Enabled))
            Step_Scan = 2;
        return;
    case 2:
        FResult = 1;
        Send_Telit(Type_Radio_Module, 3);
        return;
    case 3:
        if (answered && a == Telit_Answer) {
            RadioModule = rmTelit;
            Step_Scan = 100;
        } else if (answered && a == RadioCrafts_Answer) {
            RadioModule = rmRadioCrafts;
            Step_Scan = 300;
        } else {
            // An unknown answer or a timeout ends the listening as failed; silence so far just
            // keeps step 3. The 0 is unused, because the next step counts only when the first
            // argument is true.
            Module_Answered(false, 0);
        }
        return;
    default:
        break;
    }
    if (step >= 100 && step < 300)
        Step_Telit(step);
    else if (step >= 300 && step < Closing)
        Step_RadioCrafts(step);
    else if (step >= Closing)
        Step_Wireless_Closing(step);
}

void TMBusScanDecode::Step_Telit(int Step)
{
    const bool narrow = narrowBand(wMBusMode);
    if (Step == Telit_Listening)
        return;
    // Even steps send a command and odd steps wait for its "OK\r", so the step after a command is
    // its number plus one.
    if (Step % 2 == 1) {
        QByteArray a;
        const bool ok = Take_Answer(a) && a == "OK\r";
        int next = Step + 1;
        // Narrow band modes jump over one command at each of these points: from 111 to 114 without
        // ATS421, from 123 to 126 without ATS442, from 129 to 132 without ATS454.
        if (Step == 111 || Step == 123 || Step == 129)
            next = narrow ? Step + 3 : Step + 1;
        if (Step == 133)
            next = Telit_Listening;
        if (Step == 217)
            Index_Key_Send = 0;
        // Steps 218 and 219 loop over the sixteen key bytes. Index 0 to 14 goes back to 218 for
        // the next byte; at 15 the sum is 16 and step 220 follows.
        if (Step == 219)
            next = Index_Key_Send + 1 < 16 ? 218 : 220;
        // After the key, the sequence joins the end of the configuration: 132 sends ATO and 133
        // returns to listening with reception switched on again.
        if (Step == 221)
            next = 132;
        if (!Module_Answered(ok, next))
            return;
        if (Step == 133)
            Wireless_Receive_Message = true;
        // Advances only past Module_Answered, so a key byte is counted once its "OK\r" has come
        // and not on every waiting call.
        if (Step == 219)
            ++Index_Key_Send;
        if (Step == 221)
            Index_Key_Send = 0;
        return;
    }
    const KeyMeter m = Step >= 200 ? keyMeter(Wireless_Key_Index) : KeyMeter{};
    QByteArray c;
    switch (Step) {
    case 100: c = "+++"; break;
    case 102: c = "ATR\r"; break;
    case 104: c = command("ATS400=", wMBusMode); break;
    case 106: c = "ATS401=0\r"; break;
    case 108: c = "ATS402=191\r"; break;
    case 110: c = command("ATS420=", wMBusRadioChannel); break;
    case 112: c = "ATS421=0\r"; break;
    case 114: c = "ATS422=3\r"; break;
    case 116: c = "ATS430=5\r"; break;
    case 118: c = "ATS431=5\r"; break;
    case 120: c = "ATS440=0\r"; break;
    case 122: c = "ATS441=0\r"; break;
    case 124: c = "ATS442=0\r"; break;
    case 126: c = "ATS452=0\r"; break;
    case 128: c = "ATS453=0\r"; break;
    case 130: c = "ATS454=0\r"; break;
    case 132: c = "ATO\r"; break;
    case 200:
        // Reception is off while the key is written, so what arrives is treated as an answer to
        // these commands and not as a telegram.
        Wireless_Receive_Message = false;
        c = "+++";
        break;
    // Each register takes one byte as a decimal number, lowest byte first: manufacturer 0x1234
    // sends 52 here and 18 in step 204.
    case 202: c = command("ATS461=", m.manufacturer & 0xFF); break;
    case 204: c = command("ATS462=", m.manufacturer >> 8); break;
    case 206: c = command("ATS463=", m.address & 0xFF); break;
    case 208: c = command("ATS464=", (m.address >> 8) & 0xFF); break;
    case 210: c = command("ATS465=", (m.address >> 16) & 0xFF); break;
    case 212: c = command("ATS466=", m.address >> 24); break;
    case 214: c = command("ATS467=", m.version); break;
    case 216: c = command("ATS468=", m.type); break;
    case 218:
        // Byte i of the key goes to register 470 + i, hence ATS470 to ATS485. The index is bounded
        // to stay inside the array.
        c = QByteArray("ATS") + QByteArray::number(470 + Index_Key_Send) + '=' +
            QByteArray::number(Wireless_Key[size_t(qBound(0, Index_Key_Send, 15))]) + '\r';
        break;
    case 220: c = "ATS460=5\r"; break;
    default:
        return; // no such step: the listening waits to be stopped
    }
    Send_Telit(c, Step + 1);
}

void TMBusScanDecode::Step_RadioCrafts(int Step)
{
    const int longWait = Service_TimeOut();
    const int shortWait = Add_TimeOut + 100;
    QByteArray a;
    const bool answered = Take_Answer(a);
    // For frames where silence is no error: whatever answer comes, or none before the timeout,
    // moves the machine on. Module_Answered would end the listening instead.
    const auto anyAnswer = [&](int next) {
        if (answered || TimeOut_Expired())
            Step_Scan = next;
    };
    const KeyMeter m = Step >= 400 ? keyMeter(Wireless_Key_Index) : KeyMeter{};
    switch (Step) {
    case 300:
        // Table positions are handed out afresh from 1 at every configuration, in keeping with the
        // erasing of the table in steps 310 to 317.
        Index_RadioCrafts_Position_Used = 1;
        Send_Module(oneByte(0x00), 301, longWait);
        break;
    case 301: Module_Answered(answered && isPrompt(a), 302); break;
    case 302: Send_Module("0", 303, longWait); break;
    // The answer must be 256 bytes followed by the prompt.
    case 303: Module_Answered(answered && a.size() == 257 && a.endsWith(Prompt), 304); break;
    case 304: Send_Module("M", 305, longWait); break;
    case 305: Module_Answered(answered && isPrompt(a), 306); break;
    case 306:
        Build_Radio_Config();
        Send_Module(Req_Array, 307, Add_TimeOut + 500);
        break;
    case 307: anyAnswer(308); break;
    case 308: Send_Module(oneByte(0xFF), 309, longWait); break;
    case 309:
        if (Module_Answered(answered && isPrompt(a), 310))
            Index_RadioCrafts_Erase_Position = 0;
        break;
    // Each round sends "B", the entry number and eight zero bytes. The position starts at 0 and is
    // raised in step 313 before it is sent, so entry 1 is the first cleared and 63 the last; back
    // here, 63 ends the loop.
    case 310:
        if (Index_RadioCrafts_Erase_Position >= Erased_Entries)
            Step_Scan = 318;
        else
            Send_Module("B", 311, longWait);
        break;
    case 311: Module_Answered(answered && isPrompt(a), 313); break;
    case 313:
        if (Index_RadioCrafts_Erase_Position >= Key_Table_Entries) {
            Step_Scan = 318;
        } else {
            ++Index_RadioCrafts_Erase_Position;
            Step_Scan = 314;
        }
        break;
    case 314: Send_Module(oneByte(Index_RadioCrafts_Erase_Position), 315, shortWait); break;
    case 315: anyAnswer(316); break;
    case 316:
        Build_Zero_Request();
        Send_Module(Req_Array, 317, longWait);
        break;
    case 317: Module_Answered(answered && beginsWithPrompt(a), 310); break;
    case 318: Send_Module("X", 319, longWait); break;
    // Also the end of a key sequence, which comes here from 419 through 318.
    case 319:
        Wireless_Receive_Message = true;
        Step_Scan = RadioCrafts_Listening;
        break;
    case 400:
        Wireless_Receive_Message = false;
        Send_Module(oneByte(0x00), 401, longWait);
        break;
    case 401: Module_Answered(answered && isPrompt(a), 402); break;
    case 402: Send_Module("B", 403, longWait); break;
    case 403: Module_Answered(answered && isPrompt(a), 404); break;
    // The entry number goes out three times in a key sequence: before the meter's identity, before
    // the key and before the closing two bytes. Step + 1 leads each to its own wait.
    case 404:
    case 410:
    case 416: Send_Module(oneByte(m.entry & 0xFF), Step + 1, shortWait); break;
    case 405:
    case 411:
    case 417: anyAnswer(Step + 1); break;
    case 406:
        Build_Key_Header();
        Send_Module(Req_Array, 407, longWait);
        break;
    case 407: Module_Answered(answered && beginsWithPrompt(a), 408); break;
    case 408: Send_Module("K", 409, longWait); break;
    case 409: Module_Answered(answered && isPrompt(a), 410); break;
    case 412:
        Build_Key_Data();
        Send_Module(Req_Array, 413, longWait);
        break;
    case 413: Module_Answered(answered && beginsWithPrompt(a), 414); break;
    case 414: Send_Module("A", 415, longWait); break;
    case 415: Module_Answered(answered && isPrompt(a), 416); break;
    // The length is given explicitly because the first byte is zero and would otherwise end the
    // string.
    case 418: Send_Module(QByteArray("\x00\x40", 2), 419, longWait); break;
    case 419: Module_Answered(answered && isPrompt(a), 318); break;
    default:
        break; // listening, or no such step
    }
}

void TMBusScanDecode::Step_Wireless_Closing(int Step)
{
    QByteArray a;
    switch (Step) {
    case 500:
        // The listening ends here: the gateway's answer to leaving the
        // configuration mode is an answer, not a telegram.
        Wireless_Receive_Message = false;
        Count_Disable_Analyzer = 0;
        Step_Scan = 501;
        FAbortScan = false;
        FStopScan = false;
        break;
    case 501:
        // The counter is tested before it is raised, so the command is sent at most three times
        // before the link is closed without the expected answer.
        if (Select_Hardware == shSerial || Count_Disable_Analyzer > 2) {
            Step_Scan = 503;
            break;
        }
        ++Count_Disable_Analyzer;
        Send_Telit(Disable_Configuration, 502);
        break;
    case 502:
        // A different answer counts like a timeout: step 501 sends the command again.
        if (Take_Answer(a))
            Step_Scan = a == Configuration_Disabled ? 503 : 501;
        else if (TimeOut_Expired())
            Step_Scan = 501;
        break;
    case 503:
        Wireless_Receive_Message = false;
        Close_Link();
        FInScan = false;
        if (!SaveXMLFile.isEmpty())
            Save_Wireless_XML_File_DLL();
        break;
    default:
        break;
    }
}

void TMBusScanDecode::Notify_wMBus_Slave(int Index, TSlave_wMBus* Slave)
{
    if (!UpdateListWirelessSlave)
        return;
    try {
        // A caller from the DLL gets the index alone, not a pointer into the list. An exception
        // thrown by the callback is swallowed here, so it cannot break off the decoding that
        // reported the meter.
        UpdateListWirelessSlave(Index, From_DLL ? nullptr : Slave);
    } catch (...) {
    }
}
