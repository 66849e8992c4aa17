#include "app/mbus/scan/UMBusScanDecodeSlaves.h"

#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/shell/UComon.h"

#include <array>
#include <mutex>

namespace {

// Byte positions of the RSP_UD long frame, counted from the first 68h.
constexpr int PosAddress = 5;
constexpr int PosCI = 6;
constexpr int PosIdent = 7;
constexpr int PosManufacturer = 11;
constexpr int PosVersion = 13;
constexpr int PosMedium = 14;
constexpr int PosStatus = 16;
constexpr int PosRecords = 19;
// The header up to the records, then checksum and stop byte.
constexpr int MinFrameLength = PosRecords + 2;
// The variable data structure, least significant byte first: the one answer
// the record decoder reads. A CI 76h answer sends its numbers most
// significant byte first and a CI 73h one has a fixed structure.
constexpr quint8 CIVariableData = 0x72;

void freeRecords(TObjectList& list)
{
    std::lock_guard lock(list.Lock());
    for (int i = list.Count() - 1; i >= 0; --i)
        list.Delete(i);
}

quint32 littleEndian32(const quint8* p)
{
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

TSlave_MBus* slaveFromHeader(const quint8* frame)
{
    auto* slave = new TSlave_MBus;
    slave->Primary_Addresss = frame[PosAddress];
    // The identification number is BCD, so its hex digits are its decimal ones.
    slave->Secondary_Addresss = hexNumber(littleEndian32(frame + PosIdent));
    slave->Manufacture = frame[PosManufacturer] | frame[PosManufacturer + 1] << 8;
    slave->descManufacture = Trova_Man(slave->Manufacture);
    slave->Version = frame[PosVersion];
    slave->Medium = frame[PosMedium];
    slave->descmedium = Medium_Description(slave->Medium);
    slave->Status = frame[PosStatus];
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
    if (Frame[PosCI] != CIVariableData)
        return Index < 0 ? -1 : Index;
    if (Index < 0)
        Index = List_Slave_MBus.Add(slaveFromHeader(Frame));
    auto* slave = static_cast<TSlave_MBus*>(List_Slave_MBus.Items(Index));
    // The records run up to the byte before the checksum.
    Complete = Decode_Data_Records(slave->List_Var, Length - MinFrameLength - 1, Frame + PosRecords, false);
    return Index;
}
