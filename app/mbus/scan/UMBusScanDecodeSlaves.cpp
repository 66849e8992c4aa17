#include "app/mbus/scan/UMBusScanDecodeSlaves.h"

#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/shell/UComon.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// Byte positions of the RSP_UD long frame, counted from the first 68h.
constexpr int PosLength = 1;
constexpr int PosControl = 4;
constexpr int PosAddress = 5;
constexpr int PosCI = 6;
constexpr int PosHeader = 7;
// 68 L L 68 C A CI before the header, checksum and stop byte after the records.
constexpr int FrameOverhead = PosHeader + 2;
// The master's bit (PRM) of the C field: the frame is sent by a master.
constexpr quint8 MasterBit = 0x40;

// What a meter's answer carries after its CI field: which header, how many
// bytes it takes, in which byte order, and whether the record decoder reads
// the records after it. What it carries that is not decoded is said in the
// slave's description.
struct AnswerLayout {
    enum Header { Long, Fixed, Short, None } header;
    int headerBytes; // -1: the CI is none a slave answers with
    bool mostSignificantFirst;
    bool decoded;
    const char* note; // said of the answer when not empty
};

AnswerLayout layoutOf(quint8 ci)
{
    switch (ci) {
    case 0x72: return {AnswerLayout::Long, 12, false, true, ""};
    case 0x76:
        return {AnswerLayout::Long, 12, true, false, "CI 76h: data records sent most significant byte first are not decoded"};
    case 0x73: return {AnswerLayout::Fixed, 16, false, false, "CI 73h: the fixed data structure is not decoded"};
    case 0x7A: return {AnswerLayout::Short, 4, false, true, "CI 7Ah: the answer carries no identification"};
    case 0x78: return {AnswerLayout::None, 0, false, true, "CI 78h: the answer carries no identification"};
    case 0x70: return {AnswerLayout::None, 0, false, false, ""};
    default: return {AnswerLayout::None, -1, false, false, ""};
    }
}

// What the slave's description says of its answer.
QString noteOf(const quint8* frame, int length)
{
    const quint8 ci = frame[PosCI];
    if (ci != 0x70)
        return QString::fromLatin1(layoutOf(ci).note);
    // A meter that reports an application error answered all the same.
    if (length == FrameOverhead)
        return QStringLiteral("CI 70h: the meter reports an application error");
    return QStringLiteral("CI 70h: the meter reports application error %1h")
        .arg(QString::number(frame[PosHeader], 16).toUpper().rightJustified(2, u'0'));
}

// 68 L L 68, L + 6 bytes in all, the checksum of the bytes from the C field
// on, 16.
bool isWholeLongFrame(const quint8* f, int n)
{
    if (n < FrameOverhead || f[0] != 0x68 || f[3] != 0x68 || f[1] != f[2] || f[PosLength] + 6 != n || f[n - 1] != 0x16)
        return false;
    quint8 sum = 0;
    for (int i = PosControl; i <= n - 3; ++i)
        sum = quint8(sum + f[i]);
    return f[n - 2] == sum;
}

// 10 C A checksum 16.
bool isWholeShortFrame(const quint8* f, int n)
{
    return n == 5 && f[0] == 0x10 && f[4] == 0x16 && f[3] == quint8(f[1] + f[2]);
}

void freeRecords(TObjectList& list)
{
    std::lock_guard lock(list.Lock());
    for (int i = list.Count() - 1; i >= 0; --i)
        list.Delete(i);
}

quint32 number32(const quint8* p, bool mostSignificantFirst)
{
    if (mostSignificantFirst)
        return quint32(p[3]) | quint32(p[2]) << 8 | quint32(p[1]) << 16 | quint32(p[0]) << 24;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Upper-case hexadecimal digits of v, at least two, no further leading zeros.
QString hexNumber(quint32 v)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    char16_t text[8];
    int n = 0;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const int d = int(v >> shift & 15);
        if (n > 0 || d != 0 || shift < 8)
            text[n++] = char16_t(digits[d]);
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

// A slave from the header of its first answer: the long header names the
// meter (identification, manufacturer, version, medium), the fixed one only
// its identification; a short header or none names nothing but the status.
TSlave_MBus* slaveFromHeader(const quint8* frame, const AnswerLayout& layout)
{
    auto* slave = new TSlave_MBus;
    slave->Primary_Addresss = frame[PosAddress];
    const quint8* h = frame + PosHeader;
    if (layout.header == AnswerLayout::Long || layout.header == AnswerLayout::Fixed) {
        // The identification number is BCD, so its hex digits are its decimal ones.
        slave->Secondary_Addresss = hexNumber(number32(h, layout.mostSignificantFirst));
    }
    if (layout.header == AnswerLayout::Long) {
        slave->Manufacture = layout.mostSignificantFirst ? h[4] << 8 | h[5] : h[4] | h[5] << 8;
        slave->Version = h[6];
        slave->Medium = h[7];
        slave->Status = h[9];
    } else if (layout.header == AnswerLayout::Fixed) {
        slave->Status = h[5];
    } else if (layout.header == AnswerLayout::Short) {
        slave->Status = h[1];
    }
    slave->descManufacture = Trova_Man(slave->Manufacture);
    slave->descmedium = Medium_Description(slave->Medium);
    return slave;
}

} // namespace

void TSlave_MBus::Destry()
{
    freeRecords(List_Var);
}

void TSlave_wMBus::Cancel_Var()
{
    freeRecords(List_Var);
}

void TSlave_wMBus::Destry()
{
    Cancel_Var();
}

namespace {

// A record's codes; with the count of records of the same codes before it,
// its identity on the meter.
QString recordCodes(const TVariable_MBus& v)
{
    return v.DIF + u'|' + v.DIFE + u'|' + QString::number(v.VIF) + u'|' + v.VIFE + u'|' + v.VIF_ASCII
        + (v.Real_Wireless_Var ? u'|' : u'-');
}

// Calls f(record, identity) for every record of the list.
template <typename F>
void forEachIdentity(const TObjectList& records, F f)
{
    std::map<QString, int> seen;
    for (int i = 0; i < records.Count(); ++i) {
        auto& v = *static_cast<TVariable_MBus*>(records.Items(i));
        QString codes = recordCodes(v);
        const int rank = seen[codes]++;
        f(v, std::pair(std::move(codes), rank));
    }
}

} // namespace

void TSlave_wMBus::Keep_Choices()
{
    forEachIdentity(List_Var, [this](const TVariable_MBus& v, auto identity) {
        choices_[std::move(identity)] = {v.Enable, v.Node};
    });
}

void TSlave_wMBus::Apply_Choices()
{
    forEachIdentity(List_Var, [this](TVariable_MBus& v, const auto& identity) {
        const auto kept = choices_.find(identity);
        if (kept != choices_.end()) {
            v.Enable = kept->second.Enable;
            v.Node = kept->second.Node;
        }
    });
}

bool TSlave_wMBus::Choose_By_Node(const QTreeWidgetItem* Shown, bool Ticked)
{
    bool found = false;
    for (int i = 0; i < List_Var.Count(); ++i) {
        auto* v = static_cast<TVariable_MBus*>(List_Var.Items(i));
        if (v->Node == Shown) {
            v->Enable = Ticked;
            found = true;
        }
    }
    for (auto& kept : choices_) {
        if (kept.second.Node == Shown) {
            kept.second.Enable = Ticked;
            found = true;
        }
    }
    return found;
}

void TSlave_wMBus::Forget_Nodes()
{
    Node = nullptr;
    for (int i = 0; i < List_Var.Count(); ++i)
        static_cast<TVariable_MBus*>(List_Var.Items(i))->Node = nullptr;
    for (auto& kept : choices_)
        kept.second.Node = nullptr;
}

QString Medium_Description(int Medium)
{
    static const QString texts[] = {
        QStringLiteral("Other"), QStringLiteral("Oil"), QStringLiteral("Electricity"), QStringLiteral("Gas"),
        QStringLiteral("Heat (outlet)"), QStringLiteral("Steam"), QStringLiteral("Hot Water"), QStringLiteral("Water"),
        QStringLiteral("Heat Cost Allocator."), QStringLiteral("Compressed Air"),
        QStringLiteral("Cooling load meter (outlet)"), QStringLiteral("Cooling load meter (inlet)"),
        QStringLiteral("Heat (inlet) "), QStringLiteral("Heat/Cooling load meter"), QStringLiteral("Bus/System"),
        QStringLiteral("Unknown Medium"), QStringLiteral("Other"), QStringLiteral("Other"), QStringLiteral("Other"),
        QStringLiteral("Other"), QStringLiteral("Other"), QStringLiteral("Other"), QStringLiteral("Cold Water"),
        QStringLiteral("Dual Water"), QStringLiteral("Pressure"), QStringLiteral("A/D Converter")};
    if (Medium < 0 || Medium >= int(std::size(texts)))
        return texts[0];
    return texts[Medium];
}

namespace {

char16_t letter(int Code)
{
    return Code >= 65 && Code <= 90 ? char16_t(Code) : u'?';
}

} // namespace

QString Manufacturer_Letter(int Code)
{
    const char16_t c = letter(Code);
    return QString(reinterpret_cast<const QChar*>(&c), 1);
}

QString Trova_Man(int Code)
{
    const char16_t text[3] = {letter(64 + (Code >> 10 & 0x1F)), letter(64 + (Code >> 5 & 0x1F)),
                              letter(64 + (Code & 0x1F))};
    return QString(reinterpret_cast<const QChar*>(text), 3);
}

bool Is_Slave_Answer(const quint8* Frame, int Length)
{
    if (!Frame || !isWholeLongFrame(Frame, Length) || (Frame[PosControl] & MasterBit))
        return false;
    const int header = layoutOf(Frame[PosCI]).headerBytes;
    return header >= 0 && Length >= FrameOverhead + header;
}

bool Is_Master_Frame(const quint8* Frame, int Length)
{
    if (!Frame)
        return false;
    if (isWholeShortFrame(Frame, Length))
        return Frame[1] & MasterBit;
    return isWholeLongFrame(Frame, Length) && (Frame[PosControl] & MasterBit);
}

int Master_Frames_Ahead(const quint8* Frame, int Length)
{
    int at = 0;
    while (Frame && at < Length) {
        const int n = Frame_Length_At(Frame + at, Length - at);
        if (n == 0 || !Is_Master_Frame(Frame + at, n))
            break;
        at += n;
    }
    return at;
}

int Frame_Length_At(const quint8* Frame, int Length)
{
    if (!Frame || Length < 1)
        return 0;
    if (Frame[0] == 0xE5)
        return 1;
    if (Frame[0] == 0x10)
        return Length >= 5 ? 5 : 0;
    if (Length >= 4 && Frame[0] == 0x68 && Frame[1] == Frame[2] && Frame[3] == 0x68 && Frame[1] + 6 <= Length)
        return Frame[1] + 6;
    return 0;
}

int Reply_Start(const quint8* Frame, int Length)
{
    if (!Frame || Length < 1)
        return -1;
    if (Frame[0] == 0xE5)
        return 1;
    if (Frame[0] == 0x10)
        return Length < 5 ? 0 : isWholeShortFrame(Frame, 5) ? 5 : -1;
    if (Frame[0] != 0x68)
        return -1;
    if (Length < 4)
        return 0;
    if (Frame[1] != Frame[2] || Frame[3] != 0x68)
        return -1;
    const int length = Frame[1] + 6;
    return Length < length ? 0 : isWholeLongFrame(Frame, length) ? length : -1;
}

int Next_Frame_Start(const quint8* Frame, int Length, int From, bool More_To_Come)
{
    for (int at = std::max(From, 0); Frame && at < Length; ++at) {
        const quint8 first = Frame[at];
        const int start = (first == 0x10 || first == 0x68) ? Reply_Start(Frame + at, Length - at) : -1;
        if (start > 0 || (start == 0 && More_To_Come))
            return at;
    }
    return -1;
}

TAnswerSender Answer_Sender(const quint8* Frame, int Length)
{
    TAnswerSender sender;
    if (!Is_Slave_Answer(Frame, Length))
        return sender;
    sender.Address = Frame[PosAddress];
    const AnswerLayout layout = layoutOf(Frame[PosCI]);
    if (layout.header == AnswerLayout::Long || layout.header == AnswerLayout::Fixed) {
        sender.Has_Identification = true;
        sender.Identification = number32(Frame + PosHeader, layout.mostSignificantFirst);
    }
    return sender;
}

int Store_Wired_Slave(const quint8* Frame, int Length, int Index, bool& Complete)
{
    Complete = true;
    if (!Is_Slave_Answer(Frame, Length))
        return -1;
    std::lock_guard lock(List_Slave_MBus.Lock());
    if (Index >= List_Slave_MBus.Count())
        return -1;
    const AnswerLayout layout = layoutOf(Frame[PosCI]);
    if (Index < 0) {
        TSlave_MBus* slave = slaveFromHeader(Frame, layout);
        slave->description = noteOf(Frame, Length);
        Index = List_Slave_MBus.Add(slave);
    }
    if (!layout.decoded)
        return Index; // records the decoder does not read: the meter's data end here
    auto* slave = static_cast<TSlave_MBus*>(List_Slave_MBus.Items(Index));
    // The records run from the end of the header up to the byte before the checksum.
    const int start = PosHeader + layout.headerBytes;
    const int last = Length - 3 - start;
    if (last < 0)
        return Index;
    Complete = Decode_Data_Records(slave->List_Var, last, Frame + start, false);
    return Index;
}
