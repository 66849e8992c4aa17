// Walking a block of data records. Every byte is taken through a reader
// that refuses to pass the block's last index, so a hostile block can only
// end the walk early.

#include "app/mbus/scan/UMBusScanDecodeRecords.h"

#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/mbus/scan/UMBusScanDecodeText.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// Turns a block of M-Bus bytes into TVariable_MBus objects in a list, one record per turn of the
// loop in Decode_Data_Records. Bytes pass from a bounds-checking reader into a zeroed RawRecord,
// which is first read whole and only then judged by its DIF and VIF. Helpers copy its codes,
// numbers and texts into the new object, and Decode_VIF_Value adds the value last. The list stays
// locked for the whole walk, while the working state is local to the call; the shared wording
// tables are not changed once built.
constexpr int MaxUnitText = 192;

// Position and limit of the walk. The last index is inclusive, so a block of five bytes has last_
// 4 and is at its end when pos_ reaches 5. A refused Take changes neither the position nor the
// caller's byte.
class BlockReader {
public:
    BlockReader(const quint8* block, int lastIndex) : block_(block), last_(lastIndex) {}
    bool Take(quint8& b)
    {
        if (pos_ > last_)
            return false;
        b = block_[pos_++];
        return true;
    }
    bool AtEnd() const { return pos_ > last_; }

private:
    const quint8* block_;
    int last_;
    int pos_ = 0;
};

// The working state of one record.
struct RawRecord {
    // The zero defaults matter: a record without VIFEs still has vifes[0] read later, and that
    // must give 0. A fresh RawRecord per turn keeps codes of the previous record out.
    quint8 dif = 0;
    quint8 difes[MBus_Max_Extensions] = {};
    int numDife = 0;
    quint8 vif = 0;
    quint8 vifes[MBus_Max_Extensions] = {};
    int numVife = 0;
    QByteArray unit;
    quint8 lvar = 0;
    int length = 0;
    bool reservedLvar = false;
    // The longest data comes from LVAR BFh, 191 bytes, so 256 holds every length that lvarLength
    // or fixedLength can return.
    quint8 data[256] = {};

    int dataField() const { return dif & 0x0F; }
    // These three DIFs stand alone as one byte, with no DIFE, VIF or data after them. Reading a
    // VIF here would swallow the next record's first byte.
    bool special() const { return dif == 0x0F || dif == 0x1F || dif == 0x2F; }
};

// Reads bytes while the last one read is extended; false when the block
// ends or a tenth one is still extended.
bool readExtensions(BlockReader& r, quint8 first, quint8* out, int& count)
{
    quint8 last = first;
    while (last & 0x80) {
        // The count is tested before the read, so out is never written past its tenth entry. Ten
        // extensions pass if the tenth has bit 7 clear; if it is set, the loop comes round with
        // count 10 and fails.
        if (count == MBus_Max_Extensions || !r.Take(last))
            return false;
        out[count++] = last;
    }
    return true;
}

// The length in bytes of a fixed data field code (13 is given by the LVAR).
int fixedLength(int code)
{
    static const int lengths[16] = {0, 1, 2, 3, 4, 4, 6, 8, 0, 1, 2, 3, 4, 0, 6, 0};
    return lengths[code];
}

// LVAR F0h to F6h are the long binary numbers of EN 13757-3:2013 (F0h-F4h
// 4 x (LVAR-ECh) bytes, F5h 48, F6h 64); F7h and above are reserved and give
// no length.
bool reservedLvar(quint8 lvar)
{
    return lvar >= 0xF7;
}

bool longBinaryLvar(quint8 lvar)
{
    return lvar >= 0xF0 && lvar <= 0xF6;
}

// For the BCD ranges the result counts bytes, not digits: C3h gives 3 bytes, which hold 6 digits.
// F0h gives 4 x (F0h-ECh) = 16 bytes and F4h gives 32.
int lvarLength(quint8 lvar)
{
    if (lvar <= 0xBF)
        return lvar;
    if (lvar <= 0xCF)
        return lvar - 0xC0;
    if (lvar <= 0xDF)
        return lvar - 0xD0;
    if (lvar <= 0xEF)
        return lvar - 0xE0;
    if (lvar <= 0xF4)
        return 4 * (lvar - 0xEC);
    if (lvar == 0xF5)
        return 48;
    if (lvar == 0xF6)
        return 64;
    return 0;
}

// Reads one record's bytes; false when the walk must end for want of bytes
// or for too many extensions.
bool readRecord(BlockReader& r, RawRecord& rec)
{
    if (!r.Take(rec.dif))
        return false;
    if (!rec.special()) {
        if (!readExtensions(r, rec.dif, rec.difes, rec.numDife) || !r.Take(rec.vif))
            return false;
        // With the extension bit masked off, both 7Ch and FCh announce a plain-text unit. Its
        // length byte and characters stand between the VIF and the VIFEs, so they must be taken
        // before the extensions are read.
        if ((rec.vif & 0x7F) == 0x7C) {
            quint8 n = 0;
            if (!r.Take(n))
                return false;
            for (int i = 0; i < n; ++i) {
                quint8 c = 0;
                if (!r.Take(c))
                    return false;
                // Characters beyond MaxUnitText are still taken from the block, just not kept;
                // otherwise the VIFEs and data after a long unit would be read from the wrong
                // position.
                if (rec.unit.size() < MaxUnitText)
                    rec.unit.append(char(c));
            }
        }
        if (!readExtensions(r, rec.vif, rec.vifes, rec.numVife))
            return false;
    }
    const int code = rec.dataField();
    rec.length = fixedLength(code);
    // The LVAR is the first byte of the data field, so it can only be taken once the VIFEs are
    // through. A reserved one yields length 0, and the flag lets the walk tell it from a genuinely
    // empty field.
    if (code == 13) {
        if (!r.Take(rec.lvar))
            return false;
        rec.length = lvarLength(rec.lvar);
        rec.reservedLvar = reservedLvar(rec.lvar);
    }
    for (int k = 0; k < rec.length; ++k) {
        if (!r.Take(rec.data[k]))
            return false;
    }
    return true;
}

struct DataFieldWording {
    QString first;  // DataFieldStr
    QString second; // descdim
};

// The two BCD texts express the digits differently: for C3h the first says 6 digits, the second "3
// *2 digits". Reserved codes must stay the last case, since they share length 0 with codes such as
// 00h and C0h.
DataFieldWording variableLengthWording(quint8 lvar)
{
    const QString n = QString::number(lvarLength(lvar));
    if (lvar <= 0xBF)
        return {QStringLiteral("Variable Length - ASCII String with ") + n + QStringLiteral("characters"),
                QStringLiteral("Variable length: ASCII string with ") + n + QStringLiteral(" characters")};
    if (lvar <= 0xCF)
        return {QStringLiteral("Variable Length - Positive BCD Number with %1 digits").arg(2 * lvarLength(lvar)),
                QStringLiteral("Variable length: Positive BCD number with ") + n + QStringLiteral(" *2 digits")};
    if (lvar <= 0xDF)
        return {QStringLiteral("Variable Length - Negative BCD Number with %1 digits").arg(2 * lvarLength(lvar)),
                QStringLiteral("Variable length: Negative BCD number with ") + n + QStringLiteral(" *2 digits")};
    if (lvar <= 0xEF || longBinaryLvar(lvar))
        return {QStringLiteral("Variable Length - Binary Number with ") + n + QStringLiteral(" Bytes"),
                QStringLiteral("Variable length: Binary number with ") + n + QStringLiteral(" bytes")};
    return {QStringLiteral("Variable Length - Reserved"), QStringLiteral("Variable length: Reserved")};
}

DataFieldWording fixedWording(int code)
{
    switch (code) {
    case 0: return {QString(), QStringLiteral("No data")};
    case 1: return {QStringLiteral("8 Bit Integer"), QStringLiteral("8 Bit Integer")};
    case 2: return {QStringLiteral("16 Bit Integer"), QStringLiteral("16 Bit Integer")};
    case 3: return {QStringLiteral("24 Bit Integer"), QStringLiteral("24 Bit Integer")};
    case 4: return {QStringLiteral("32 Bit Integer"), QStringLiteral("32 Bit Integer")};
    case 5: return {QStringLiteral("32 Bit Real"), QStringLiteral("32 Bit real")};
    case 6: return {QStringLiteral("48 Bit Integer"), QStringLiteral("48 Bit Integer")};
    case 7: return {QStringLiteral("64 Bit Integer"), QStringLiteral("64 Bit Integer")};
    case 8: return {QString(), QStringLiteral("Selection for Readout")};
    case 9: return {QStringLiteral("2 Digit BCD"), QStringLiteral("2 digit BCD")};
    case 10: return {QStringLiteral("4 Digit BCD"), QStringLiteral("4 digit BCD")};
    case 11: return {QStringLiteral("6 Digit BCD"), QStringLiteral("6 digit BCD")};
    case 12: return {QStringLiteral("8 Digit BCD"), QStringLiteral("8 digit BCD")};
    case 14: return {QStringLiteral("12 Digit BCD"), QStringLiteral("12 digit BCD")};
    // Reached by codes 13 and 15 when the table is filled; the entry for 13 is not handed out,
    // because dataFieldWording takes that code from the LVAR table.
    default: return {QStringLiteral("Special Function"), QString()};
    }
}

// The two wordings of a data field code, and of code 13 by its LVAR,
// prepared once.
const DataFieldWording& dataFieldWording(int code, quint8 lvar)
{
    static const std::array<DataFieldWording, 16> fixed = [] {
        std::array<DataFieldWording, 16> t;
        for (int c = 0; c < 16; ++c)
            t[size_t(c)] = fixedWording(c);
        return t;
    }();
    static const std::array<DataFieldWording, 256> variable = [] {
        std::array<DataFieldWording, 256> t;
        for (int l = 0; l < 256; ++l)
            t[size_t(l)] = variableLengthWording(quint8(l));
        return t;
    }();
    return code == 13 ? variable[lvar] : fixed[size_t(code & 15)];
}

const QString& functionFieldWording(int function)
{
    static const QString texts[] = {QStringLiteral("Istantaneous value"), QStringLiteral("Maximum value"),
                                    QStringLiteral("Minimum value"), QStringLiteral("Value during error state")};
    return texts[function & 3];
}

// The time of decoding and the decimal separator, taken once per block at
// its first record.
struct BlockStamp {
    const mbustext::TDecodeStamp* stamp = nullptr;

    const mbustext::TDecodeStamp& Get()
    {
        if (!stamp)
            stamp = &mbustext::DecodeStamp();
        return *stamp;
    }
};

// Sets what real records and idle fillers have in common. The caller owns the object until it is
// added to the list. Is_BCD covers the fixed BCD codes only; a BCD number announced by an LVAR
// leaves it false.
TVariable_MBus* newRecord(const RawRecord& rec, const DataFieldWording& wording, BlockStamp& when)
{
    auto* var = new TVariable_MBus;
    const int code = rec.dataField();
    var->Is_BCD = (code >= 9 && code <= 12) || code == 14;
    var->DataFieldStr = wording.first;
    const mbustext::TDecodeStamp& stamp = when.Get();
    var->datagiorno = stamp.date;
    var->tempo = stamp.time;
    var->Real_Wireless_Var = true;
    var->DIF = mbustext::DollarHex(rec.dif);
    return var;
}

// Storage number, tariff and subunit from the DIFEs, last first; the sums
// wrap at 32 bits as the meter's own arithmetic would.
void setStorageTariffSubunit(const RawRecord& rec, TVariable_MBus& var)
{
    quint32 storage = 0, tariff = 0, subunit = 0;
    for (int i = rec.numDife - 1; i >= 0; --i) {
        const quint8 d = rec.difes[i];
        storage = storage * 16 + (d & 0x0F);
        tariff = tariff * 4 + (d >> 4 & 3);
        subunit = subunit * 2 + (d >> 6 & 1);
    }
    storage = storage * 2 + (rec.dif >> 6 & 1);
    var.storage_number = static_cast<qint32>(storage);
    var.tarif = static_cast<quint16>(tariff);
    var.device = static_cast<quint16>(subunit);
}

void setVifFields(const RawRecord& rec, TVariable_MBus& var)
{
    var.VIF = rec.vif;
    if ((rec.vif & 0x7F) == 0x7C) {
        var.casovif = 101;
        const qsizetype n = rec.unit.size();
        if (n > 0) {
            var.VIF_ASCII = QString(n, Qt::Uninitialized);
            QChar* out = var.VIF_ASCII.data();
            // The unit's characters arrive last one first, so they are copied backwards: received
            // "h", "W", "k" becomes "kWh".
            for (qsizetype i = n - 1; i >= 0; --i)
                *out++ = QChar(char16_t(uchar(rec.unit[i])));
        }
    } else if (rec.vif == 0xFB || rec.vif == 0xFD) {
        var.casovif = rec.vif == 0xFB ? 2 : 1;
        var.vifvalue = rec.vifes[0];
    } else if ((rec.vif & 0x7F) == 0x7F) {
        var.casovif = 100;
    } else if ((rec.vif & 0x7F) <= 0x7A) {
        var.vifvalue = rec.vif;
        var.casovif = 0;
    }
    var.VIFE = mbustext::CodeList(rec.vifes, rec.numVife);
    var.PrinVIFE = rec.vifes[0];
}

void setData(const RawRecord& rec, TVariable_MBus& var)
{
    quint32 a = 0, b = 0;
    for (int k = 0; k < rec.length; ++k) {
        // Little-endian: bytes 01 02 03 04 05 give a = 04030201h and b = 5. Unsigned sums let data
        // longer than eight bytes wrap without undefined behaviour.
        const quint32 part = quint32(rec.data[k]) << (8 * (k % 4));
        if (k < 4)
            a += part;
        else
            b += part;
    }
    var.totdati = mbustext::HexBytes(rec.data, rec.length);
    var.dato_A = static_cast<qint32>(a);
    var.dato_B = static_cast<qint32>(b);
}

} // namespace

bool Decode_Data_Records(TObjectList& List, int LastIndex, const quint8* Block, bool Wireless)
{
    bool result = true;
    if (LastIndex < 0 || !Block)
        return result;
    // Held until the function returns, so others who take the lock never see a record that is in
    // the list but not yet has its value.
    std::lock_guard lock(List.Lock());
    BlockReader reader(Block, LastIndex);
    BlockStamp when;
    do {
        RawRecord rec;
        if (!readRecord(reader, rec))
            break;
        if (rec.dif == 0x0F || rec.dif == 0x1F) {
            // The rest of the block is manufacturer data.
            result = rec.dif != 0x1F;
            break;
        }
        const int code = rec.dataField();
        if (code == 15) {
            if (rec.dif >= 0x3F && rec.dif <= 0x7F)
                break;
            if (rec.dif == 0x2F && Wireless) {
                TVariable_MBus* filler = newRecord(rec, dataFieldWording(code, rec.lvar), when);
                filler->Real_Wireless_Var = false;
                List.Add(filler);
            }
            // In a do-while loop, continue goes to the AtEnd test, so a filler as the block's last
            // byte ends the walk normally.
            continue;
        }
        if (code == 8 || rec.vif == 0x7E || rec.vif == 0xFE)
            break;
        const DataFieldWording& wording = dataFieldWording(code, rec.lvar);
        auto* var = newRecord(rec, wording, when);
        var->dimension = quint8(code);
        var->descdim = wording.second;
        var->nbyte = rec.length;
        if (rec.reservedLvar) {
            var->sterror = QStringLiteral("Non analizabile");
            var->errata = true;
        }
        var->function_fild = rec.dif >> 4 & 3;
        // Right for a record without DIFEs, where bit 6 is the whole storage number;
        // setStorageTariffSubunit overwrites it otherwise.
        var->storage_number = rec.dif >> 6 & 1;
        if (rec.numDife > 0) {
            var->DIFE = mbustext::CodeList(rec.difes, rec.numDife);
            var->numdife = rec.numDife;
            setStorageTariffSubunit(rec, *var);
        }
        setVifFields(rec, *var);
        setData(rec, *var);
        List.Add(var);
        // Made anew and zeroed for each record, so no bytes of a longer earlier one remain. At
        // most 191 data bytes and 10 VIFEs are copied, which fit its 256 and 16.
        TDecodeHandOver handOver;
        std::copy(rec.data, rec.data + rec.length, handOver.App_Data_Val);
        std::copy(rec.vifes, rec.vifes + rec.numVife, handOver.App_Vife_Val);
        Decode_VIF_Value(handOver, rec.vif, rec.vifes[0], *var, rec.length, rec.lvar, quint8(code),
                         when.Get().decimal);
        var->FunctionFieldStr = functionFieldWording(var->function_fild);
        // What cannot be decoded says so where its value stands, never 0.
        if (var->errata)
            var->ValueStr = var->sterror;
        // A reserved LVAR gives no length to step over.
        if (rec.reservedLvar)
            break;
    } while (!reader.AtEnd());
    return result;
}

qint64 PowerOfTen64(int n)
{
    if (n < 0)
        return 0;
    // Unsigned, because overflow then wraps by definition, which it would not in a signed type.
    quint64 v = 1;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return static_cast<qint64>(v);
}

// Bytes 34h 12h give 4 + 30 + 200 + 1000 = 1234. With 34h F2h the last high nibble is a sign, so
// 234 is negated to -234. The last byte's low digit is added before the negation and so is covered
// by it. With n of 0 the result is 0.
qint64 BCD_To_Int64(const quint8* Data, int n)
{
    quint64 value = 0;
    for (int i = 0; i < n; ++i) {
        const quint8 b = Data[i];
        value += quint64(b & 0x0F) * quint64(PowerOfTen64(2 * i));
        if (i == n - 1 && (b >> 4) == 0x0F)
            value = ~value + 1;
        else
            value += quint64(b >> 4) * quint64(PowerOfTen64(2 * i + 1));
    }
    return static_cast<qint64>(value);
}

QString Two_Digit_Str(int n)
{
    char16_t text[16];
    // TwoDigits returns the end of what it wrote, so the difference is the text's length; QString
    // copies the characters before the local buffer goes away.
    return QString(reinterpret_cast<const QChar*>(text), mbustext::TwoDigits(text, n) - text);
}
