// The value, quantity and unit of one data record: the primary VIF table,
// the extension tables after FDh and FBh, and the combinable VIFEs.

#include "app/mbus/scan/UMBusScanDecodeRecords.h"

#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/mbus/scan/UMBusScanDecodeText.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int NoKind = -1;

// What one table entry gives: its text, the power of ten it scales by and
// its kind code (NoKind when it names none).
struct Entry {
    QString text;
    int exponent = 0;
    int kind = NoKind;
};

// The three lists are indexed by the low two bits of a code. The last one starts at hours, so the
// same bits mean a longer unit there.
const char* const TimeUnits[] = {"Seconds", "Minutes", "Hours", "Days"};
const char* const TimeUnitsShort[] = {"Second(s)", "Minute(s)", "Hour(s)", "Day(s)"};
const char* const LongUnits[] = {"Hour(s)", "Day(s)", "Month(s)", "Year(s)"};

QString words(const char* head, const char* tail)
{
    return QString::fromLatin1(head) + QString::fromLatin1(tail);
}

// --- the value's raw number and its date and time texts ------------------

qint64 signedLittleEndian(const quint8* d, int bytes)
{
    // The bytes are joined low byte first, then moved to the top of the 64 bits so that the
    // arithmetic shift back copies the sign. FE FF FF gives 0xFFFFFE, is shifted by 40 and comes
    // back as -2. The count must be 1 to 8, since 0 would shift by all 64 bits.
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint64(d[i]) << (8 * i);
    const int shift = 64 - 8 * bytes;
    return shift > 0 ? static_cast<qint64>(v << shift) >> shift : static_cast<qint64>(v);
}

// The raw number of a data field: a whole number for every code but the
// 32-bit real; a variable-length number too wide for 64 bits as its decimal
// digits.
struct RawNumber {
    // At most one flag is set: real means that single holds the number, wide means that digits and
    // negative hold it, and with neither it is whole.
    bool real = false;
    qint64 whole = 0;
    float single = 0;
    bool wide = false;
    // Has a meaning together with wide only; whole and single carry their own sign.
    bool negative = false;
    QByteArray digits; // most significant first
};

// Decimal digits kept least significant first while a wide number is built.
using DecimalDigits = std::vector<quint8>;

void addAt(DecimalDigits& d, size_t at, unsigned value)
{
    // Adds value at the decimal place `at` and carries upward, growing the number as needed.
    // Adding 12 to a lone 9 makes 21: the 1 stays and the 2 goes into a new place.
    for (size_t i = at; value > 0; ++i) {
        if (i >= d.size())
            d.resize(i + 1, 0);
        value += d[i];
        d[i] = quint8(value % 10);
        value /= 10;
    }
}

QByteArray digitText(const DecimalDigits& d)
{
    // Leading zeros are dropped, so a number that is zero gives an empty array; ScaledDigitsText
    // turns that into "0".
    QByteArray out;
    for (auto it = d.rbegin(); it != d.rend(); ++it)
        if (!out.isEmpty() || *it != 0)
            out += char('0' + *it);
    return out;
}

// A BCD number of any length, nibbles A to F taken at their value as
// BCD_To_Int64 takes them.
QByteArray bcdDigits(const quint8* d, int bytes)
{
    DecimalDigits digits;
    // Byte i fills the decimal places 2i and 2i + 1, low nibble first. A nibble above 9 carries
    // into the next place: byte 1Ah is 10 + 10 and gives 20.
    for (int i = 0; i < bytes; ++i) {
        addAt(digits, size_t(2 * i), d[i] & 0x0F);
        addAt(digits, size_t(2 * i + 1), d[i] >> 4);
    }
    return digitText(digits);
}

// A signed little-endian binary number of any length: its magnitude's digits.
QByteArray binaryDigits(const quint8* d, int bytes, bool& negative)
{
    // The bytes are copied because a negative number is turned into its magnitude in place.
    std::vector<quint8> magnitude(d, d + bytes);
    negative = bytes > 0 && (magnitude.back() & 0x80);
    if (negative) {
        // Two's complement is undone by inverting each byte and adding 1, with the carry going
        // from the low byte up. FE FF becomes 02 00, so the magnitude of -2 is 2.
        unsigned carry = 1;
        for (quint8& b : magnitude) {
            carry += quint8(~b);
            b = quint8(carry);
            carry >>= 8;
        }
    }
    DecimalDigits digits;
    // Going from the highest byte down, each step multiplies the digits so far by 256 and adds the
    // byte. Bytes 00 01 give first 1, then 256, kept as 6, 5, 2.
    for (auto it = magnitude.rbegin(); it != magnitude.rend(); ++it) {
        unsigned carry = *it;
        for (quint8& digit : digits) {
            carry += unsigned(digit) * 256;
            digit = quint8(carry % 10);
            carry /= 10;
        }
        // What is left after the last digit becomes new higher digits; for the first byte, with no
        // digits yet, this loop creates them all.
        for (; carry > 0; carry /= 10)
            digits.push_back(quint8(carry % 10));
    }
    return digitText(digits);
}

// A variable-length binary (LVAR E0h to EFh, F0h to F6h) or BCD (C0h to CFh,
// D0h to DFh negative) number of `bytes` bytes, as the meter sent it.
void variableLengthNumber(const quint8* d, quint8 lvar, int bytes, RawNumber& n)
{
    // Within the range the callers pass on, C0h to F6h, a code that is not BCD is binary.
    const bool bcd = lvar >= 0xC0 && lvar <= 0xDF;
    if (bcd && bytes <= 9) { // at most 18 digits: far inside 64 bits, so negating is safe
        n.whole = lvar >= 0xD0 ? -BCD_To_Int64(d, bytes) : BCD_To_Int64(d, bytes);
        return;
    }
    if (!bcd && bytes <= 8) {
        // A length of zero is taken as 0 here, because signedLittleEndian() needs at least one
        // byte.
        n.whole = bytes > 0 ? signedLittleEndian(d, bytes) : 0;
        return;
    }
    n.wide = true;
    // A BCD number has its sign in the LVAR code. For a binary number this value is false and
    // binaryDigits() overwrites it from the top bit of the last byte.
    n.negative = lvar >= 0xD0 && lvar <= 0xDF;
    n.digits = bcd ? bcdDigits(d, bytes) : binaryDigits(d, bytes, n.negative);
}

RawNumber rawNumber(const quint8* d, int code, quint8 lvar, int nbyte)
{
    // The data field code fixes how many bytes are read, up to 8 for code 7, so d must hold that
    // many; nbyte matters for code 13 alone. A code not listed leaves the number at 0.
    RawNumber n;
    switch (code) {
    case 1: n.whole = signedLittleEndian(d, 1); break;
    case 2: n.whole = signedLittleEndian(d, 2); break;
    case 3: n.whole = signedLittleEndian(d, 3); break;
    case 4: n.whole = signedLittleEndian(d, 4); break;
    case 6: n.whole = signedLittleEndian(d, 6); break;
    case 7: n.whole = signedLittleEndian(d, 8); break;
    case 5: {
        // Putting the bits together by shifts makes the result independent of the host's byte
        // order, and memcpy reinterprets them as a float without breaking the aliasing rules.
        const quint32 bits = quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
        std::memcpy(&n.single, &bits, sizeof n.single);
        n.real = true;
        break;
    }
    case 9: n.whole = BCD_To_Int64(d, 1); break;
    case 10: n.whole = BCD_To_Int64(d, 2); break;
    case 11: n.whole = BCD_To_Int64(d, 3); break;
    case 12: n.whole = BCD_To_Int64(d, 4); break;
    case 14: n.whole = BCD_To_Int64(d, 6); break;
    case 13:
        // Lower LVAR codes are text, which Decode_VIF_Value has handled before it asks for a
        // number. Codes above F6h leave the number at 0.
        if (lvar >= 0xC0 && lvar <= 0xF6)
            variableLengthNumber(d, lvar, nbyte, n);
        break;
    default: break;
    }
    return n;
}

// The date and time texts, every number through the digit pairs of
// Two_Digit_Str.
char16_t* putG(char16_t* out, quint8 b0, quint8 b1)
{
    const int day = b0 & 0x1F;
    const int month = b1 & 0x0F;
    // The seven year bits are split: the low three are the top bits of b0, the high four the top
    // nibble of b1. Bytes AFh and 26h give day 15, month 6 and year 5 + 16 = 21, so "15/06/21".
    const int year = (b0 >> 5 & 7) | (b1 >> 4 & 0x0F) << 3;
    out = mbustext::TwoDigits(out, day);
    *out++ = u'/';
    out = mbustext::TwoDigits(out, month);
    *out++ = u'/';
    // The year can reach 127 and then takes three characters; the text buffers of the callers
    // leave room for that.
    return mbustext::TwoDigits(out, year);
}

char16_t* putJ(char16_t* out, const quint8* d)
{
    // The time is sent seconds first, so it is read backwards: hour from d[2], minute from d[1],
    // second from d[0]. The masks drop the bits that are not part of the number, such as the
    // weekday in d[2].
    out = mbustext::TwoDigits(out, d[2] & 0x1F);
    *out++ = u':';
    out = mbustext::TwoDigits(out, d[1] & 0x3F);
    *out++ = u':';
    return mbustext::TwoDigits(out, d[0] & 0x3F);
}

QString textOf(const char16_t* begin, const char16_t* end)
{
    return QString(reinterpret_cast<const QChar*>(begin), end - begin);
}

QString typeG(quint8 b0, quint8 b1)
{
    char16_t text[16];
    return textOf(text, putG(text, b0, b1));
}

QString typeF(const quint8* d)
{
    char16_t text[24];
    // The date is in the last two bytes and the time before it, minute in d[0] and hour in d[1].
    char16_t* out = putG(text, d[2], d[3]);
    *out++ = u' ';
    out = mbustext::TwoDigits(out, d[1] & 0x1F);
    *out++ = u':';
    return textOf(text, mbustext::TwoDigits(out, d[0] & 0x3F));
}

QString typeJ(const quint8* d)
{
    char16_t text[16];
    return textOf(text, putJ(text, d));
}

QString typeI(const quint8* d)
{
    static const std::u16string_view days[] = {u"", u"Monday ", u"Tuesday ", u"Wednesday ", u"Thursday ",
                                               u"Friday ", u"Saturday ", u"Sunday "};
    char16_t text[48];
    // The top three bits of the hour byte give the weekday; 0 adds no name, so the text then
    // starts with the date. Each name brings its own space.
    const std::u16string_view day = days[d[2] >> 5 & 7];
    char16_t* out = std::copy(day.begin(), day.end(), text);
    out = putG(out, d[3], d[4]);
    *out++ = u' ';
    return textOf(text, putJ(out, d));
}

// The date text of the date VIFEs: types G and F only.
bool dateText(const quint8* d, int code, QString& text)
{
    // For other data field codes text stays untouched and the result is false, so the caller goes
    // on to show the value as a number or keeps the text it has.
    if (code == 2)
        text = typeG(d[0], d[1]);
    else if (code == 4)
        text = typeF(d);
    else
        return false;
    return true;
}

// --- primary VIF ---------------------------------------------------------

Entry scaled(const char* text, int exponent, int kind)
{
    // These texts are read as UTF-8 because some contain a degree sign; the ones joined by words()
    // are plain ASCII.
    return {QString::fromUtf8(text), exponent, kind};
}

Entry primaryEntry(quint8 v)
{
    // The low bits of a code choose the power of ten or the time unit. Code 13h has nnn = 3 and
    // exponent 3 - 6 = -3, so a raw 12345 is 12.345 m3. The tests check just the upper end of each
    // range and rely on the ones before them, so their order must stay ascending.
    const int nnn = v & 7, nn = v & 3;
    if (v <= 0x07) return scaled("Energy Wh", nnn - 3, 0);
    if (v <= 0x0F) return scaled("Energy J", nnn, 1);
    if (v <= 0x17) return scaled("Volume m3", nnn - 6, 2);
    if (v <= 0x1F) return scaled("Mass kg", nnn - 3, 3);
    if (v <= 0x23) return {words("On Time ", TimeUnits[nn]), 0, 4};
    if (v <= 0x27) return {words("Operating Time ", TimeUnits[nn]), 0, 5};
    if (v <= 0x2F) return scaled("Power W", nnn - 3, 6);
    if (v <= 0x37) return scaled("Power J/h", nnn, 7);
    if (v <= 0x3F) return scaled("Volume Flow m3/h", nnn - 6, 8);
    if (v <= 0x47) return scaled("Volume Flow ext. m3/min", nnn - 7, 9);
    if (v <= 0x4F) return scaled("Volume Flow ext. m3/s", nnn - 9, 10);
    if (v <= 0x57) return scaled("Mass Flow kg/h", nnn - 3, 11);
    if (v <= 0x5B) return scaled("Flow Temperature °C", nn - 3, 12);
    if (v <= 0x5F) return scaled("Return Temperature °C", nn - 3, 13);
    if (v <= 0x63) return scaled("Temperature Difference K", nn - 3, 14);
    if (v <= 0x67) return scaled("External Temperature °C", nn - 3, 15);
    if (v <= 0x6B) return scaled("Pressure bar", nn - 3, 16);
    // With a data field code that has no date form, the description stays empty and the value is
    // shown as a number.
    if (v <= 0x6D) return {QString(), 0, 20}; // time point: text by the data field code
    if (v == 0x6E) return scaled("Units for H.C.A.", 0, 22);
    if (v == 0x6F) return {};
    if (v <= 0x73) return {words("Averaging Duration ", TimeUnits[nn]), 0, 17};
    if (v <= 0x77) return {words("Actuality Duration ", TimeUnits[nn]), 0, 18};
    if (v == 0x78) return scaled("Fabrication No", 0, 23);
    if (v == 0x79) return scaled("Identification", 0, 24);
    if (v == 0x7A) return scaled("Bus Address", 0, 25);
    // Without the top bit, FBh and FDh are 7Bh and 7Dh. Kind 19 says that the meaning is in the
    // VIFE kind, and the description comes from the extension table.
    if (v == 0x7B || v == 0x7D) return {QString(), 0, 19};
    if (v == 0x7C) return scaled("Vif in following String", 0, 21);
    if (v == 0x7E) return scaled("Any VIF", 0, NoKind);
    return scaled("Manufacturer Specific", 0, NoKind);
}

// --- extension table after FDh --------------------------------------------

Entry fdEntry(quint8 v)
{
    // Codes with a text of their own and no scaling; the ranges below need the low bits as well.
    struct Fixed {
        quint8 code;
        const char* text;
        int kind;
    };
    static const Fixed fixed[] = {
        {0x08, "Unique message Identification", 3}, {0x09, "Device Type", 4}, {0x0A, "Manufacturer", 5},
        {0x0B, "Parameter Set Identification", 6}, {0x0C, "Model Version", 7},
        {0x0D, "Hardware Version Number", 8}, {0x0E, "Metrology (Firmware) Version Number", 9},
        {0x0F, "Other Software Version Number", 10}, {0x10, "Customer LOcation", 11}, {0x11, "Customer", 12},
        {0x12, "Access Code User", 13}, {0x13, "Access Code Operator", 14},
        {0x14, "Access Code System Operator", 15}, {0x15, "Access Code Developer", 16}, {0x16, "Password", 17},
        {0x17, "Error Flag (Binary)", 18}, {0x18, "Error Mask", 19}, {0x19, "Security Key", 126},
        {0x1A, "Digital Output (Binary)", 20}, {0x1B, "Digital Input (Binary)", 21},
        {0x1C, "Baudrate [Baud]", 22}, {0x1D, "Responce Delay Time [Bit-Times]", 23}, {0x1E, "Retry", 24},
        {0x1F, "Remote Control (Device Specific e.g. Gas Value)", 127},
        {0x20, "First Storage Number for Cyclic Storage", 25}, {0x21, "Last Storage Number for Cyclic Storage", 26},
        {0x22, "Size of Storage Block", 27}, {0x28, "Storage Interval Month(s)", 29},
        {0x29, "Storage Interval Year(s)", 30}, {0x2A, "Operator Specific Data", 128},
        {0x2B, "Time Point Second (0 to 59)", 129}, {0x30, "Start (Date/Time) of Tariff", 32},
        {0x38, "Period of Tariff Month(s)", 35}, {0x39, "Period of Tariff Year(s)", 36},
        {0x3A, "Dimensionless / No VIF", 37}, {0x3B, "Data Container for Wireless M-Bus Protocol", 130},
        {0x60, "Reset Counter", 40}, {0x61, "Cumulation Counter", 41}, {0x62, "Control Signal", 42},
        {0x63, "Day of Week", 43}, {0x64, "Week Number", 44}, {0x65, "Time Point of Day Change", 45},
        {0x66, "State of Parameter Activation", 46}, {0x67, "Special Supplier Information", 47},
        {0x70, "Date and Time of Battery Change", 50}, {0x71, "RF Level Units: dBm", 132},
        {0x72, "Daylight Savings (Beginning, Ending, Deviation) Data Type K", 133},
        {0x73, "Listening Window Management Data Type L", 134},
        {0x74, "Remaining Battery Life Time (Days)", 135}, {0x75, "Number Times the Meter Was Stopped", 136}};
    const int nn = v & 3;
    // The exponent runs from -3 for code 00h to 0 for code 03h, and the same way for the debit
    // codes.
    if (v <= 0x03) return {QStringLiteral("Credit of (currency units)"), nn - 3, 1};
    if (v <= 0x07) return {QStringLiteral("Debit of (currency units)"), nn - 3, 2};
    if (v >= 0x24 && v <= 0x27) return {words("Storage Interval ", TimeUnitsShort[nn]), 0, 28};
    if (v >= 0x2C && v <= 0x2F) return {words("Duration Since Last Readout ", TimeUnitsShort[nn]), 0, 31};
    // This range starts at 31h, since 30h is the tariff's start in the fixed list; the units
    // therefore run from minutes to days.
    if (v >= 0x31 && v <= 0x33) return {words("Duration of Tariff ", TimeUnitsShort[nn]), 0, 33};
    if (v >= 0x34 && v <= 0x37) return {words("Period of Tariff ", TimeUnitsShort[nn]), 0, 34};
    if (v >= 0x3C && v <= 0x3F)
        return {words("Period of Nominal Data Transmissions ", TimeUnitsShort[nn]), 0, 131};
    // Code 48h gives 8 - 9 = -1, so a raw 2301 is 230.1 V. For currents the offset is 12: code 59h
    // gives -3, and a raw 1500 is 1.5 A.
    if (v >= 0x40 && v <= 0x4F) return {QStringLiteral("Electric Units Volts"), (v & 15) - 9, 38};
    if (v >= 0x50 && v <= 0x5F) return {QStringLiteral("Electric Units A"), (v & 15) - 12, 39};
    if (v >= 0x68 && v <= 0x6B) return {words("Duration Since Last Cumulation ", LongUnits[nn]), 0, 48};
    if (v >= 0x6C && v <= 0x6F) return {words("Operating Time Battery ", LongUnits[nn]), 0, 49};
    // The plain search costs little, because prepared() calls this function once for each code.
    for (const Fixed& f : fixed) {
        if (f.code == v)
            return {QString::fromLatin1(f.text), 0, f.kind};
    }
    return {QStringLiteral("Reserved"), 0, NoKind};
}

// --- extension table after FBh --------------------------------------------

Entry fbEntry(quint8 v)
{
    struct Range {
        // Both ends belong to the range. The first code must have its low `bits` bits at 0, so
        // that the exponent starts at offset.
        quint8 first, last;
        const char* text;
        int bits;   // low bits that give the exponent; 0 for none
        int offset; // added to them
        int kind;
    };
    static const Range table[] = {
        {0x00, 0x01, "Energy MWh", 1, -1, 51}, {0x02, 0x03, "Reactive Energy kVARh", 1, 0, 137},
        {0x04, 0x05, "Apparent Energy kVAh", 1, 0, 138}, {0x08, 0x09, "Energy GJ", 1, -1, 52},
        {0x0C, 0x0F, "Energy MCal", 2, -1, 139}, {0x10, 0x11, "Volume m3", 1, 2, 53},
        {0x14, 0x17, "Reactive Power kVAR", 2, -3, 140}, {0x18, 0x19, "Volume t", 1, 2, 54},
        {0x1A, 0x1B, "Relative Humidity %", 1, -1, 141}, {0x20, 0x20, "Volume Feet 3", 0, 0, 142},
        {0x21, 0x21, "Volume 0,1 Feet 3", 0, 0, 55}, {0x22, 0x22, "Volume 0,1 American Gallon", 0, 0, 56},
        {0x23, 0x23, "Volume 1 American Gallon", 0, 0, 57},
        {0x24, 0x24, "Volume Flow 0,001 American Gallon/min", 0, 0, 58},
        {0x25, 0x25, "Volume Flow 1 American Gallon/min", 0, 0, 59},
        {0x26, 0x26, "Volume Flow 1 American Gallon/h", 0, 0, 60}, {0x28, 0x29, "Power MW", 1, -1, 61},
        {0x2A, 0x2A, "Phase U-U (Volt. to Volt.)", 0, 0, 143}, {0x2B, 0x2B, "Phase U-I (Volt. to Current)", 0, 0, 144},
        {0x2C, 0x2F, "Frequency Hz", 2, -3, 145}, {0x30, 0x31, "Power GJ/h", 1, -1, 62},
        {0x34, 0x37, "Apparent Power kVA", 2, -3, 146}, {0x58, 0x5B, "Flow Temperature °F", 2, -3, 63},
        {0x5C, 0x5F, "Return Temperature °F", 2, -3, 64}, {0x60, 0x63, "Temperature Difference °F", 2, -3, 65},
        {0x64, 0x67, "External Temperature °F", 2, -3, 66},
        {0x70, 0x73, "Cold / Warm Temperature Limit °F", 2, -3, 67},
        {0x74, 0x77, "Cold / Warm Temperature Limit °C", 2, -3, 68},
        {0x78, 0x7F, "Cum. Max. of Active Power W", 3, -3, 69}};
    for (const Range& r : table) {
        if (v >= r.first && v <= r.last) {
            // The mask keeps the low bits: code 59h has two of them with value 1, so 1 - 3 = -2
            // and a raw 6850 is 68.5 °F. Code 10h gives 0 + 2, so the raw number counts hundreds
            // of m3.
            const int exponent = r.bits == 0 ? 0 : (v & ((1 << r.bits) - 1)) + r.offset;
            return {QString::fromUtf8(r.text), exponent, r.kind};
        }
    }
    // Codes in the gaps between the ranges get this text, no scaling and no kind.
    return {QStringLiteral("Reserved"), 0, NoKind};
}

// --- combinable VIFEs -----------------------------------------------------

// What a combinable VIFE does beyond its text.
struct Combined {
    Entry entry;
    // Set for VIFEs whose data is a date, so that Decode_VIF_Value tries to show it as one instead
    // of as a number.
    bool dateText = false;
};

QString limitName(quint8 v)
{
    // Bit 3 tells the upper from the lower limit in each code group that names one.
    return QString::fromLatin1(v & 8 ? "Upper" : "Lower");
}

Combined combinableEntry(quint8 v)
{
    // The lists are indexed by the distance from the first code of their group, and the kind
    // counts up in step: code 03h takes errors[3] and kind 111. An entry added to a list needs its
    // range test widened too.
    static const char* const errors[] = {
        " - None", " - Too Many DIFEs", " - Storage Number not Implemented", " - Unit Number not Implemented",
        " - Tariff Number not Implemented", " - Function not Implemented", " - Data Class not Implemented",
        " - Data Size not Implemented"};
    static const char* const errors2[] = {" - Too Many VIFEs", " - Illegal VIF-Group", " - Illegal VIF-Exponent",
                                          " - VIF / DIF Mismatch", " - Unimplemented Action"};
    static const char* const errors3[] = {" - No Data Available (Undefined Value)", " - Data Overflow",
                                          " - Data Underflow", " - Data Error"};
    static const char* const per[] = {
        " - Per Second", " - Per Minute", " - Per Hour", " - Per Day", " - Per Week", " - Per Month", " - Per Year",
        " - Per Revolution / Measurement"};
    static const char* const per2[] = {
        " - Per Liter", " - Per m3", " - Per kg", " - Per K (Kelvin)", " - Per kWh", " - Per GJ", " - Per kW",
        " - Per (K*l)(Kelvin * Litre)", " - Per V (Volt)", " - Per (A) (Ampere)"};
    static const char* const multiplied[] = {" - Multiplied by s", " - Multiplied by s / V", " - Multiplied by s / A"};
    auto fixed = [](const char* text, int kind) { return Combined{{QString::fromLatin1(text), 0, kind}}; };
    // The low two bits as "00" to "03", used in the duration texts below.
    const QString twoBits = Two_Digit_Str(v & 3);
    if (v <= 0x07) return fixed(errors[v], 108 + v);
    if (v >= 0x0B && v <= 0x0F) return fixed(errors2[v - 0x0B], 116 + v - 0x0B);
    if (v >= 0x15 && v <= 0x18) return fixed(errors3[v - 0x15], 121 + v - 0x15);
    if (v == 0x1C) return fixed(" - Premature End of Record", 125);
    if (v >= 0x20 && v <= 0x27) return fixed(per[v - 0x20], 70 + v - 0x20);
    if (v == 0x28 || v == 0x29)
        return {{QStringLiteral(" - Increment per Input Pulse on Input Channel ") + QString::number(v & 1), 0, 78}};
    if (v == 0x2A || v == 0x2B)
        return {{QStringLiteral(" - Increment per Output Pulse on Output Channel ") + QString::number(v & 1), 0, 79}};
    if (v >= 0x2C && v <= 0x35) return fixed(per2[v - 0x2C], 80 + v - 0x2C);
    if (v >= 0x36 && v <= 0x38) return fixed(multiplied[v - 0x36], 90 + v - 0x36);
    if (v == 0x39) return fixed(" - Start Date (/Time) of", 93);
    if (v == 0x3A)
        return fixed(" - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of Converted Unit", 94);
    if (v == 0x3B) return fixed(" - Accumulation Only if Positive Contributions (Forward Flow Contribution)", 95);
    if (v == 0x3C) return fixed(" - Accumulation of abs Value Only if Negative Contributions (Backward Flow)", 96);
    if (v == 0x3D) return fixed(" - Reserved for Alternate non-metric Unit System (according to Annex C)", 147);
    if (v == 0x3E) return fixed(" - Value at Base Conditions", 148);
    if (v == 0x40 || v == 0x48) return {{QStringLiteral(" - ") + limitName(v) + QStringLiteral(" Limit Value"), 0, 97}};
    if (v == 0x41 || v == 0x49)
        return {{QStringLiteral(" - # of Exceeds of ") + limitName(v) + QStringLiteral(" Limit"), 0, 98}};
    // Within each group of eight, 0 and 1 are the limit value and its count, handled above, while
    // 4 and 5 fall through to "Reserved". In the rest, bit 0 means end, bit 2 last and bit 3
    // upper: 4Fh is the end of the last upper limit exceed.
    if ((v >= 0x42 && v <= 0x4F) && (v & 7) >= 2 && (v & 7) != 4 && (v & 7) != 5) {
        const QString which = QString::fromLatin1(v & 1 ? "End" : "Begin");
        const QString firstLast = QString::fromLatin1(v & 4 ? "Last" : "First");
        return {{QStringLiteral(" - Date(/Time) of ") + which + QStringLiteral(" of ") + firstLast + QLatin1Char(' ')
                     + limitName(v) + QStringLiteral(" Limit Exceed"),
                 0, 99},
                true};
    }
    if (v >= 0x50 && v <= 0x5F) {
        const QString firstLast = QString::fromLatin1(v & 4 ? "Last" : "First");
        return {{QStringLiteral(" - Duration ") + twoBits + QStringLiteral(" of ") + firstLast + QLatin1Char(' ')
                     + limitName(v) + QStringLiteral(" Limit Exceed"),
                 0, 100}};
    }
    if (v >= 0x60 && v <= 0x67)
        return {{QStringLiteral(" - Duration ") + twoBits + QString::fromLatin1(v & 4 ? " of Last" : " of First"), 0, 101}};
    if (v == 0x68) return fixed(" - Value During Lower Limit Exceed", 149);
    if (v == 0x69) return fixed(" - Leakage Values", 150);
    if (v == 0x6C) return fixed(" - Value During Upper Limit Exceed", 149);
    if (v == 0x6D) return fixed(" - Overflow Values", 151);
    if (v == 0x6A || v == 0x6B || v == 0x6E || v == 0x6F) {
        return {{QStringLiteral(" - Date(/Time) of ") + QString::fromLatin1(v & 1 ? "End" : "Begin")
                     + QString::fromLatin1(v & 4 ? " of Last" : " of First"),
                 0, 102},
                true};
    }
    // The factor's exponent is added to that of the VIF. Volume code 13h (-3) followed by 74h (4 -
    // 6 = -2) scales the raw number by 10^-5.
    if (v >= 0x70 && v <= 0x77)
        return {{QStringLiteral(" - Moltiplicative Correction Factor: 10^(%1)").arg((v & 7) - 6), (v & 7) - 6, 103}};
    if (v >= 0x78 && v <= 0x7B)
        return {{QStringLiteral(" - Additive Correction Constant: 10^(%1) * Unit of VIF").arg((v & 3) - 3), (v & 3) - 3,
                 104}};
    if (v == 0x7D) return {{QStringLiteral(" - Multiplicative Cerrection Factor: 10^(3)"), 3, 105}};
    if (v == 0x7E) return fixed(" - Future Value", 106);
    if (v == 0x7F) return fixed(" - Next VIFEs and Data of This Block Are Manufacturer Specific", 107);
    // Also covers 7Ch, whose meaning is in the byte after it; Decode_VIF_Value catches that code
    // before it looks in this table.
    return fixed(" - Reserved", NoKind);
}

QString phaseText(quint8 v)
{
    switch (v) {
    case 0x01: return QStringLiteral(" - At Phase L1");
    case 0x02: return QStringLiteral(" - At Phase L2");
    case 0x03: return QStringLiteral(" - At Phase L3");
    case 0x04: return QStringLiteral(" - At Neutral (N)");
    case 0x05: return QStringLiteral(" - Between Phase L1 and L2");
    case 0x06: return QStringLiteral(" - Between Phase L2 and L3");
    case 0x07: return QStringLiteral(" - Between Phase L3 and L1");
    case 0x10:
        return QStringLiteral(" - Accumulation of abs. Value for Both Positive and Negative Contribution (Absolute Count)");
    // An unknown code adds nothing to the description, but its byte still counts as read.
    default: return QString();
    }
}

// An entry of one of the four tables, prepared once from the entries above
// for every code (bits 6-0).
template <auto EntryOf>
const auto& prepared(quint8 v)
{
    using T = decltype(EntryOf(0));
    // Each table function gets its own static table, filled at the first use and not changed
    // afterwards, so the references handed out stay valid. C++ makes that first filling happen
    // once even with several threads.
    static const std::array<T, 128> table = [] {
        std::array<T, 128> t;
        for (int code = 0; code < 128; ++code)
            t[size_t(code)] = EntryOf(quint8(code));
        return t;
    }();
    // The top bit says whether another byte follows and is not part of the code; masking it also
    // keeps the index inside the table.
    return table[v & 0x7F];
}

} // namespace

void Decode_VIF_Value(const TDecodeHandOver& HandOver, quint8 VIF, quint8 FirstVIFE, TVariable_MBus& Var, int NByte,
                      quint8 LVAR, quint8 DataField)
{
    // Takes the separator from this thread's stamp. A caller with many records can fetch it once
    // and use the other overload.
    Decode_VIF_Value(HandOver, VIF, FirstVIFE, Var, NByte, LVAR, DataField, mbustext::DecodeStamp().decimal);
}

void Decode_VIF_Value(const TDecodeHandOver& HandOver, quint8 VIF, quint8 FirstVIFE, TVariable_MBus& Var, int NByte,
                      quint8 LVAR, quint8 DataField, QChar Decimal)
{
    const quint8* data = HandOver.App_Data_Val;
    const quint8* vifes = HandOver.App_Vife_Val;
    const quint8 code = VIF & 0x7F;
    // The whole byte is compared, top bit included, so 7Bh and 7Dh without it are not taken as
    // extensions.
    const bool extension = VIF == 0xFB || VIF == 0xFD;

    const Entry& primary = prepared<primaryEntry>(code);
    QString description = primary.text;
    int exponent = primary.exponent;
    // 0 means that no kind has been found yet. The first VIFE with a kind sets it and later ones
    // leave it alone.
    int vifeKind = 0;
    QString text;
    bool textMade = false;
    if (extension) {
        const Entry& ext = VIF == 0xFD ? prepared<fdEntry>(FirstVIFE) : prepared<fbEntry>(FirstVIFE);
        description = ext.text;
        exponent = ext.exponent;
        // A reserved extension code leaves vifeKind at 0, so a combinable VIFE after it can still
        // supply one.
        if (ext.kind != NoKind)
            vifeKind = ext.kind;
    } else if (code == 0x6C || code == 0x6D) {
        // The data field code decides which date or time form the bytes have, and so both the
        // description and the text.
        switch (DataField) {
        case 2: description = QStringLiteral("Time Point Date (Type G)"), text = typeG(data[0], data[1]); break;
        case 4: description = QStringLiteral("Time Point Date and Time (Type F)"), text = typeF(data); break;
        case 3: description = QStringLiteral("Time Point Extended Time Point (Type J)"), text = typeJ(data); break;
        case 6:
            description = QStringLiteral("Time Point Extended Date and Time Point (Type I)"), text = typeI(data);
            break;
        default: break;
        }
        // A data field without a date form made no text, so the value is shown as a number further
        // down.
        textMade = !text.isEmpty();
    }
    // A variable-length ASCII value is sent last character first, as the
    // plain-text unit is; under any VIF it is the value.
    if (DataField == 13 && LVAR <= 0xBF) {
        if (NByte > 0) {
            QString ascii(text.size() + NByte, Qt::Uninitialized);
            QChar* out = std::copy(text.cbegin(), text.cend(), ascii.data());
            // The bytes 63h 62h 61h give "abc". Each byte becomes the character with the same
            // code, which is Latin-1.
            for (int i = NByte - 1; i >= 0; --i)
                *out++ = QChar(char16_t(data[i]));
            text = ascii;
        }
        // Set for an empty value as well; otherwise it would be shown as the number 0.
        textMade = true;
    }

    // Combinable VIFEs follow the first one after FBh/FDh, and every VIFE of
    // another extended VIF but the manufacturer's and "any VIF".
    int i = -1;
    // After FBh or FDh the first VIFE is already used up as the table code, so the search starts
    // at the second, if the first one's top bit announces it.
    if (extension)
        i = (vifes[0] & 0x80) ? 1 : -1;
    else if ((VIF & 0x80) && VIF != 0xFE && VIF != 0xFF)
        i = 0;
    // The limit ends the walk even when the top bit of the last stored VIFE announces one more.
    while (i >= 0 && i < MBus_Max_Extensions) {
        quint8 taken = vifes[i];
        const quint8 v = taken & 0x7F;
        if (v == 0x7C) {
            if (i + 1 < MBus_Max_Extensions) {
                // 7Ch passes the meaning on to the next byte. taken moves along with it, so that
                // the top bit of this second byte decides whether the chain goes on.
                taken = vifes[++i];
                description += phaseText(taken & 0x7F);
            }
        } else {
            const Combined& c = prepared<combinableEntry>(v);
            description += c.entry.text;
            // Texts and exponents of the whole chain add up: volume code 13h with VIFE 7Dh gives
            // -3 + 3 = 0, so a raw 25 is shown as 25.
            exponent += c.entry.exponent;
            if (vifeKind == 0 && c.entry.kind != NoKind)
                vifeKind = c.entry.kind;
            // dateText() accepts data field codes 2 and 4 alone, so an ASCII value, which has code
            // 13, is not overwritten here.
            if (c.dateText && dateText(data, DataField, text))
                textMade = true;
            // The VIFEs after this one are the manufacturer's own bytes.
            if (v == 0x7F)
                break;
        }
        ++i;
        if (!(taken & 0x80))
            break;
    }

    Var.type_data = static_cast<quint16>(primary.kind); // -1 is kept as 65535
    Var.Type_Data_Vife = vifeKind;
    Var.Desc_Type_Data = description;
    // A finished text takes precedence over the number, and the exponent then has no effect on it.
    if (textMade) {
        Var.ValueStr = text;
    } else {
        const RawNumber raw = rawNumber(data, DataField, LVAR, NByte);
        if (raw.real)
            Var.ValueStr = FloatToStr(static_cast<double>(mbustext::ScaledValue(raw.single, exponent)), Decimal);
        else if (raw.wide)
            Var.ValueStr = mbustext::ScaledDigitsText(raw.negative, raw.digits, exponent, Decimal);
        else
            Var.ValueStr = mbustext::ScaledNumberText(raw.whole, exponent, Decimal);
    }
}
