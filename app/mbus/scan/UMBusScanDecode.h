#pragma once

// The scan worker: a thread that talks to a gateway for the scan window. It
// holds the scan's settings and state, the link to the gateway (UDP, or a
// serial port), the answer buffer and the request buffer, and runs the wired
// scan step machine one step per pass while a scan runs and its run event is
// set. Results go to List_Slave_MBus; progress to the Update_Slave_List
// callback, called on the worker thread.
//
// The fields are the scan's own and public, as the window reads them; the
// flags and the step shared with the GUI thread are atomic, the answer buffer
// is guarded by a lock and read as a copy.

#include "app/mbus/comm/CommInt.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TEvent;
class TSlave_wMBus;
class TUdpEndpoint;

enum TScanType { saPrimaryAddress, saSecondaryAddress };
enum TSelectHard { shEthernet, shSerial };
enum TMBusType { mtWired, mtWireless };
enum TRadioModule { rmTelit, rmRadioCrafts };

// How the worker reaches the gateway. The worker has a UDP and a serial
// link; tests and fuzzing put their own in place.
class TScanLink {
public:
    virtual ~TScanLink() = default;
    virtual void Activate() = 0; // raises what the port or endpoint raises
    virtual void Close() = 0;
    virtual void Send(const QByteArray& Bytes, quint16 Port) = 0;
    // Gathers what arrived without a handler of its own (the serial line).
    virtual void Poll() {}
    // Holds bytes of a reply not yet handed on: the line is not quiet.
    virtual bool Holds_Bytes() const { return false; }
};

// The worker's sleeps, in ms; tests shorten them.
struct TScanPauses {
    int Running_Sleep = 40;
    int Idle_Sleep = 10;
    int Primary_Pause = 500;
    int Secondary_Pause = 800;
};

// Gathers the bytes of one reply from a serial line: a reply ends when its
// start forms a whole M-Bus frame (E5, a short frame, a long frame of L + 6
// bytes, checksum and stop byte right); a frame still arriving is waited for
// whole, whatever its data hold. Bytes that can start no frame ahead of one
// that can are a reply of their own; a frame that can no longer become whole
// ends where the next frame begins, and what is left when Reply_Gap ms
// passed without a byte is one reply. More bytes than the answer buffer
// holds are dropped whole.
class TSerialReplyGatherer {
public:
    static constexpr int Reply_Gap = 50;
    void Clear();
    void Add(const QByteArray& Bytes, quint32 Now);
    std::optional<QByteArray> Take(quint32 Now);
    bool Holds_Bytes() const { return !pending_.isEmpty(); }

private:
    QByteArray pending_;
    quint32 lastByte_ = 0;
};

// The options of the writers that turn a scan's result into M-Bus network
// configuration.
struct TSaveConfXML {
    qint32 Append = 0; // 1: load the file and add to it
    qint32 XML_Code_Dev = 0; // device code of the gateway model
    qint32 Mod_Start = 0; // first Modbus register number
    qint32 Index_Baud = 0;
    qint32 Index_Par = 0;
    qint32 Node_ID_Type = 0;
    qint32 SND_NKE = 0;
    qint32 Reset_App = 0;
    qint32 Cut_After = 0;
    qint32 StartModnode = 0; // 1: a first register per meter, only selected variables take registers
    QList<qint32> SMN_Array; // first register of each meter by its index; a meter without one starts at 1
    bool En_NodeState = false;
    bool En_IdeNum = false;
    QString File_Name;
};

class TMBusScanDecode {
public:
    using TUpdate_Slave_List = std::function<void(int Kind, int Value, int Found, int ScanKind)>;
    // The meter is null when the listening was started From_DLL.
    using TUpdateListWirelessSlave = std::function<void(int Index, TSlave_wMBus* Slave)>;

    static constexpr quint16 Service_Port = 10000;
    static constexpr int Base_TimeOut = 400;
    static constexpr int Remote_TimeOut = 10000;
    static constexpr int Ans_Size = 2051;
    static constexpr size_t Arrivals_Kept = 64;

    // StartThread false leaves the worker without its thread, for stepping
    // Scan_Decode by hand.
    explicit TMBusScanDecode(bool StartThread = true);
    // Ends the loop and joins the worker, the listener and the port's thread.
    ~TMBusScanDecode();
    TMBusScanDecode(const TMBusScanDecode&) = delete;
    TMBusScanDecode& operator=(const TMBusScanDecode&) = delete;

    bool Start_Scan(int ScanType, TSelectHard Hardware, TUpdate_Slave_List Callback, bool Remote_TimeOut_Flag,
                    quint8 Fix_Value, bool Fix_Flag, int Cut, bool Snd_Nke, bool App_Reset_Flag, int Parity_Code,
                    int Baud, const QString& Address);
    bool Start_Scan_Wireless(TSelectHard Hardware, const QString& Address, bool From_DLL_Flag,
                             TUpdateListWirelessSlave Callback, bool Remote_TimeOut_Flag, int Radio_Channel, int Mode,
                             quint16 Port);
    void Stop_Scan();
    void Abort_Scan();

    void Send_Command(const QString& Text, quint16 Port);
    void Send_Command(quint16 Port);
    // Sends Req_Array, an M-Bus frame: the wait for its answer starts once
    // the frame has left on the line.
    void Send_Frame(quint16 Port);
    // Milliseconds the bytes take on the M-Bus line at Baudrate, 11 bits
    // each, rounded up.
    int Line_Time(qsizetype Bytes) const;
    bool TimeOut_Expired() const;
    void UDP_Read(const QByteArray& Data);
    void Comm_RxChar(TObject* Sender, int Count);
    void Notify_Slave_List(int Kind, int Value, int Found, int ScanKind);
    // A copy of the answer buffer's valid bytes, taken under its lock.
    QByteArray Answer() const;

    // One step of the wired scan.
    void Scan_Decode();
    void Build_SND_NKE(quint8 Address);
    void Build_REQ_UD2(quint8 Address, int Count);
    void Build_Application_Reset(quint8 Address);
    void Build_Select_Secondary();
    void Build_Set_MBus_Line();

    // One step of the wireless listening.
    void Scan_Decode_Wireless();
    // GUI thread: hands a meter's key to the listening, which writes it into
    // the radio module's key table and listens again.
    bool Insert_Wireless_Key(int Index, const std::array<quint8, 16>& Key);
    // Listener thread: decodes the telegram in the answer buffer.
    void Decode_wMBus_Telegram(TRadioModule Module);
    void Notify_wMBus_Slave(int Index, TSlave_wMBus* Slave);
    void Build_Radio_Config();
    void Build_Key_Header();
    void Build_Key_Data();
    void Build_Zero_Request();

    // The scan's meters into an M-Bus network file: False with nothing
    // written for an empty list, and False with the reason, the file as it
    // was, when it cannot be loaded (appending) or written.
    bool Save_XML_Conf_Wired(const TSaveConfXML& Options, bool Check_BCD, QString* Error = nullptr);
    bool Save_XML_Conf_Wireless(const TSaveConfXML& Options, bool Check_BCD, QString* Error = nullptr);
    // The dumps of the last scan to SaveXMLFile; false with the reason when
    // the file cannot be written.
    bool Save_XML_File_DLL(QString* Error = nullptr);
    bool Save_Wireless_XML_File_DLL(QString* Error = nullptr);

    TEvent& Event_Run();
    TUdpEndpoint& UDP_Server();
    TComm& Comm();
    // nullptr: the real links. A test link must be put aside this way
    // before it is destroyed.
    void SetLinkForTesting(TScanLink* Link);
    void SetPausesForTesting(const TScanPauses& Pauses);
    // Puts a simulated sleep in place of the worker's pauses (tests); empty:
    // the real one.
    void SetSleepForTesting(std::function<void(int ms)> Sleep);

    std::atomic<bool> FExit{false};
    std::atomic<bool> FInScan{false};
    std::atomic<int> FResult{-1};
    std::atomic<bool> FStopScan{false};
    std::atomic<bool> FAbortScan{false};
    std::atomic<TRadioModule> RadioModule{rmTelit};
    TScanType ScanType = saPrimaryAddress;
    TSelectHard Select_Hardware = shEthernet;
    QString IP_Address;
    QString ComPort;
    int Baudrate = 2400;
    int Parity = 1;
    bool App_Reset = false;
    bool SND_NKE = false;
    int Cut_After = 0;
    bool Fix_C_Field = false;
    quint8 Fix_C_Field_Value = 0;
    std::atomic<int> Step_Scan{0};
    std::atomic<bool> Answer_Arrived{false};
    QByteArray Req_Array;
    int TimeOut_Calc = 0;
    quint32 Start_Send = 0;
    int Frame_Line_Time = 0; // of the last frame sent; 0 after a command
    int ID_Dev_Primary = 0;
    bool ID_Dev_Found = false;
    int Num_Frame_Read = 0;
    std::array<int, 8> Index{}; // Index_A (first) to Index_H, -1 = wildcard
    int Index_Device = -1;
    int Sec_Add_Next_Step = 0;
    int Count_Disable_Analyzer = 0;
    bool Enable_Send_In_Last_Step = false;
    quint32 Type_To_Send_In_Last_Step = 0;
    int Add_TimeOut = 0;
    std::atomic<TMBusType> MBusType{mtWired};
    TUpdate_Slave_List Update_Slave_List;
    QString SaveXMLFile;
    quint16 Port_Wireless = 0;
    int wMBusMode = 1;
    int wMBusRadioChannel = 0;
    std::atomic<bool> Wireless_Receive_Message{false};
    bool From_DLL = false;
    TUpdateListWirelessSlave UpdateListWirelessSlave;
    std::atomic<int> Index_RadioCrafts_Position_Used{1};
    int Index_RadioCrafts_Erase_Position = 0;
    int Index_Key_Send = 0;
    std::atomic<int> Wireless_Key_Index{0};
    std::array<quint8, 16> Wireless_Key{};

private:
    struct Private;
    std::unique_ptr<Private> d;
    void Execute();
    TScanLink& Link();
    int Short_TimeOut() const;
    int Long_TimeOut() const;
    int Selection_Spread() const;
    int Service_TimeOut() const;
    void Pause(int ms) const;
    const TScanPauses& Pauses() const;
    void Send_Bytes(const QByteArray& Bytes, quint16 Port);
    bool Take_Answer(QByteArray& Answer);
    bool Take_Reply(QByteArray& Reply, quint32* Arrived = nullptr);
    bool Take_Arrival(QByteArray& Bytes, quint32& Arrived);
    enum class TFrameRead { Waiting, More, Found, None };
    TFrameRead Read_Meter_Frame(int Address);
    bool Is_Meter_Frame(const QByteArray& Frame, int Address) const;
    bool Is_Selected_Identification(quint32 Identification) const;
    void Gather_Selection_Reply();
    bool Gateway_Said(const char* Text);
    int Closing_Step() const;
    bool Module_Answered(bool Expected, int Next);
    void Send_Telit(const QByteArray& Command, int Wait_Step);
    void Send_Module(const QByteArray& Frame, int Wait_Step, int TimeOut);
    void Step_Telit(int Step);
    void Step_RadioCrafts(int Step);
    void Step_Wireless_Closing(int Step);
    void Step_Read_Primary();
    void Step_Read_Secondary();
    void Step_Digit(int k);
    void Step_Digit_Answer(int k);
    void Store_Frame(const QByteArray& Frame, bool& Last);
    // Who sent the first frame of the meter being read.
    quint8 First_Address = 0;
    bool First_Has_Ident = false;
    quint32 First_Ident = 0;
    // The last wait for a meter's frame ran out with nothing from the line:
    // the meter's answer may still come late. A meter selected by its
    // secondary address then owes its answer (Owed_Index: its selection)
    // until its answer is seen or the next selected meter's wait ends; asked
    // again one digit deeper, it owes one answer for each request.
    bool Wait_Ran_Out = false;
    int Answers_Owed = 0;
    std::array<int, 8> Owed_Index{};
    bool Is_Owed_Selection() const;
    void Settle_Owed_Answer();
    // A frame without identification in the wait of the meter selected
    // after one that owes: held until it is known whose it is.
    QByteArray Held_Frame;
    bool Held_Twice = false;
    // Frames held and dropped at the end of the last wait: 0, 1, or 2 for
    // two or more.
    int Held_Dropped = 0;
    // The frame held and dropped in the selected meter's wait on the serial
    // line was the late answer owed before or the meter's own answer: asked
    // again one digit deeper, the meter may still send its own late answer
    // ahead of the answer to the new request, so its answer is the last
    // frame of the wait.
    bool Own_Late_Answer_Possible = false;
    bool Own_Late_Answer_May_Come() const;
    // Requests the gateway has not yet answered (each earns one answer, a
    // frame or NO_SLAVE, in the order asked): the next answers that are not
    // the awaited meter's are theirs.
    int Gateway_Owed = 0;
    // Something came from the line in the wait for the meter's frame.
    bool Replied = false;
    bool Is_Owed_Answer(const QByteArray& Reply) const;
    bool Take_Owed_Answer(const QByteArray& Reply);
    void Note_Late_Answers();
    // The reply to a secondary selection, gathered until the line is quiet.
    QByteArray Selection_Reply;
    quint32 Selection_Last = 0;
    void Close_Link();
    void Begin_Scan();
};
