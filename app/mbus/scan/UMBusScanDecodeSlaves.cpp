#include "app/mbus/scan/UMBusScanDecodeSlaves.h"

#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/shell/UComon.h"

#include <array>
#include <mutex>

namespace {

// Byte positions of the RSP_UD long frame, counted from the first 68h.
constexpr int PosAddress = 5;
constexpr int PosCI = 6;
constexpr int PosHeader = 7;
// The header up to the records of a variable-data answer, then checksum and
// stop byte: the shortest frame taken.
constexpr int MinFrameLength = 19 + 2;

// What a meter's answer carries after its CI field: which header, in which
// byte order, and whether the record decoder reads its records. Every answer
// is a meter that answered; what it carries that is not decoded is said in
// the slave's description.
struct AnswerLayout {
    enum Header { Long, Fixed, Short, None } header;
    bool mostSignificantFirst;
    int records;   // where the data records start; 0: none are read
    const char* note; // said of the answer when not empty
};

AnswerLayout layoutOf(quint8 ci)
{
    switch (ci) {
    case 0x72: return {AnswerLayout::Long, false, 19, ""};
    case 0x76:
        return {AnswerLayout::Long, true, 0, "CI 76h: data records sent most significant byte first are not decoded"};
    case 0x73: return {AnswerLayout::Fixed, false, 0, "CI 73h: the fixed data structure is not decoded"};
    case 0x7A: return {AnswerLayout::Short, false, 11, "CI 7Ah: the answer carries no identification"};
    case 0x78: return {AnswerLayout::None, false, 7, "CI 78h: the answer carries no identification"};
    default: return {AnswerLayout::None, false, 0, nullptr};
    }
}

QString noteOf(const AnswerLayout& layout, quint8 ci)
{
    if (layout.note)
        return QString::fromLatin1(layout.note);
    return QStringLiteral("CI %1h: the answer is not decoded")
        .arg(QString::number(ci, 16).toUpper().rightJustified(2, u'0'));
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

int Store_Wired_Slave(const quint8* Frame, int Length, int Index, bool& Complete)
{
    Complete = true;
    if (!Frame || Length < MinFrameLength)
        return -1;
    std::lock_guard lock(List_Slave_MBus.Lock());
    if (Index >= List_Slave_MBus.Count())
        return -1;
    const quint8 ci = Frame[PosCI];
    const AnswerLayout layout = layoutOf(ci);
    if (Index < 0) {
        TSlave_MBus* slave = slaveFromHeader(Frame, layout);
        if (layout.note == nullptr || *layout.note != '\0')
            slave->description = noteOf(layout, ci);
        Index = List_Slave_MBus.Add(slave);
    }
    if (layout.records == 0)
        return Index; // records the decoder does not read: the meter's data end here
    auto* slave = static_cast<TSlave_MBus*>(List_Slave_MBus.Items(Index));
    // The records run up to the byte before the checksum.
    const int last = Length - 3 - layout.records;
    if (last < 0)
        return Index;
    Complete = Decode_Data_Records(slave->List_Var, last, Frame + layout.records, false);
    return Index;
}
