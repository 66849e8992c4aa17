#include "platform/core/text/CodePages.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

using HighHalf = std::array<char16_t, 128>;

// Windows-1252, bytes 0x80..0xFF. The open positions carry the C1 control
// of the same number.
constexpr HighHalf cp1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
};

// IBM850 (multilingual Latin-1 with box drawing), bytes 0x80..0xFF.
constexpr HighHalf cp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0, // F8
};

constexpr char unmapped = '?';

// Byte for every UTF-16 unit; 0 marks a unit outside the code page (the
// unit 0 itself is handled before the lookup).
using ReverseTable = std::array<unsigned char, 0x10000>;

std::unique_ptr<ReverseTable> buildReverse(const HighHalf& table)
{
    auto reverse = std::make_unique<ReverseTable>();
    reverse->fill(0);
    for (int b = 0; b < 0x80; ++b)
        (*reverse)[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 0x80; ++i)
        (*reverse)[table[i]] = static_cast<unsigned char>(0x80 + i);
    return reverse;
}

// Whether every unit is below 0x80, a 64-bit word at a time; HighBits marks
// the bits at or above 0x80 of each unit in a word.
template <class Unit>
bool unitsAreAscii(const Unit* s, qsizetype n, quint64 HighBits)
{
    constexpr qsizetype perWord = 8 / sizeof(Unit);
    quint64 bits = 0;
    qsizetype i = 0;
    for (; i + perWord <= n; i += perWord) {
        quint64 word;
        std::memcpy(&word, s + i, 8);
        bits |= word;
    }
    for (; i < n; ++i)
        bits |= quint64(s[i]);
    return (bits & HighBits) == 0;
}

QByteArray encode(const QString& s, const ReverseTable& reverse)
{
    // at most one byte per UTF-16 unit: written in place, cut to size after
    QByteArray out(s.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u == 0) {
            *dst++ = '\0';
            continue;
        }
        // A surrogate pair is one character and becomes one "?".
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
            ++i;
        const unsigned char b = reverse[u];
        *dst++ = b != 0 ? static_cast<char>(b) : unmapped;
    }
    out.truncate(dst - out.data());
    return out;
}

QString decode(const QByteArray& bytes, const HighHalf& table)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = QChar(b < 0x80 ? char16_t(b) : table[b - 0x80]);
    }
    return out;
}

const ReverseTable& ansiReverse()
{
    static const std::unique_ptr<ReverseTable> table = buildReverse(cp1252);
    return *table;
}

const ReverseTable& oemReverse()
{
    static const std::unique_ptr<ReverseTable> table = buildReverse(cp850);
    return *table;
}

} // namespace

QByteArray AnsiFromString(const QString& s)
{
    return encode(s, ansiReverse());
}

QString StringFromAnsi(const QByteArray& bytes)
{
    return decode(bytes, cp1252);
}

QByteArray OemFromString(const QString& s)
{
    return encode(s, oemReverse());
}

QString StringFromOem(const QByteArray& bytes)
{
    return decode(bytes, cp850);
}

bool IsAscii(QByteArrayView bytes)
{
    return unitsAreAscii(reinterpret_cast<const quint8*>(bytes.data()), bytes.size(), 0x8080808080808080ull);
}

bool IsAscii(QStringView text)
{
    return unitsAreAscii(text.utf16(), text.size(), 0xFF80FF80FF80FF80ull);
}
