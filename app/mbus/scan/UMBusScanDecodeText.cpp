/*
 * Builds the strings the record decoder shows, with the repeated work done ahead of time. Hex
 * codes and two-digit numbers come from prepared tables; the date, time and separator come from a
 * per-thread stamp that is remade when it has gone stale. Numbers are split into decimal digits,
 * trimmed of trailing zeros and handed to FloatDigitsToStr with the power of ten of the first
 * digit. Raw numbers with too many digits or too large an exponent go through long double and
 * FloatToStr instead.
 */
#include "app/mbus/scan/UMBusScanDecodeText.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/DateTimePicker.h"

#include <QDateTime>

#include <array>
#include <charconv>
#include <cmath>

namespace mbustext {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// "00" to "99".
struct DigitPairs {
    char pairs[200];
    constexpr DigitPairs() : pairs()
    {
        // The pair for i sits at 2 * i, tens first: 7 is '0', '7' at positions 14 and 15.
        for (int i = 0; i < 100; ++i) {
            pairs[2 * i] = char('0' + i / 10);
            pairs[2 * i + 1] = char('0' + i % 10);
        }
    }
};
constexpr DigitPairs Pairs;

QString fromBuffer(const char16_t* begin, const char16_t* end)
{
    return QString(reinterpret_cast<const QChar*>(begin), end - begin);
}

// The decimal digits of m, most significant first, at out; their count.
int decimalDigits(quint64 m, char* out)
{
    // Twenty places hold the largest 64-bit number; callers must give out the same room.
    char reversed[20];
    int n = 0;
    // Two digits are split off per division, the low one stored first: 1234 becomes "4321", which
    // the last loop turns round.
    while (m >= 100) {
        const auto pair = unsigned(m % 100);
        m /= 100;
        reversed[n++] = Pairs.pairs[2 * pair + 1];
        reversed[n++] = Pairs.pairs[2 * pair];
    }
    if (m >= 10) {
        reversed[n++] = Pairs.pairs[2 * m + 1];
        reversed[n++] = Pairs.pairs[2 * m];
    } else {
        // A zero ends up here and gives one digit, so the count is at least 1.
        reversed[n++] = char('0' + m);
    }
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// The texts the decoder made at every block before: Now() in the user's
// formats and the separator FloatToStr writes.
TFormatSettings refresh(TDecodeStamp& stamp, const QDateTime& now)
{
    const TFormatSettings fs = FormatSettings();
    stamp.date = now.toString(platform::DisplayFormatFromRuntime(fs.ShortDateFormat));
    stamp.time = now.toString(platform::DisplayFormatFromRuntime(fs.LongTimeFormat));
    stamp.decimal = platform::NumberDecimalSeparator();
    return fs;
}

struct StampCache {
    TDecodeStamp stamp;
    bool valid = false;
    quint64 generation = 0;
    // The second of the wall clock the texts were made in, or its
    // millisecond when a format shows milliseconds.
    qint64 key = 0;
    bool byMillisecond = false;
};

// Division in C++ rounds toward zero, which would put -1 ms and 1 ms into the same second.
// Rounding down gives -1 for -1 ms and -2 for -1500 ms.
qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

const TDecodeStamp& DecodeStamp()
{
    // The caller gets a reference into this thread's cache; the next call on the same thread may
    // change the texts behind it.
    thread_local StampCache cache;
    if (platform::NowReplacedForTesting()) {
        refresh(cache.stamp, Now());
        // Marking the cache invalid makes the first call after the test source is gone build the
        // texts again.
        cache.valid = false;
        return cache.stamp;
    }
    // The generation is read before the texts are made. If the settings change in between, the
    // older number is stored and the next call refreshes.
    const quint64 generation = platform::FormatSettingsGeneration();
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (cache.valid && cache.generation == generation
        && cache.key == (cache.byMillisecond ? ms : floorDiv(ms, 1000)))
        return cache.stamp;
    // What Now() gives at this instant when no test source replaces it.
    const TFormatSettings fs = refresh(cache.stamp, QDateTime::fromMSecsSinceEpoch(ms));
    // A format with z shows milliseconds, so a text kept for a whole second would be wrong.
    cache.byMillisecond = fs.ShortDateFormat.contains(u'z', Qt::CaseInsensitive)
                       || fs.LongTimeFormat.contains(u'z', Qt::CaseInsensitive);
    cache.key = cache.byMillisecond ? ms : floorDiv(ms, 1000);
    cache.generation = generation;
    cache.valid = true;
    return cache.stamp;
}

const QString& DollarHex(quint8 b)
{
    // Built once at the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i) {
            const char16_t text[3] = {u'$', char16_t(HexDigits[i >> 4]), char16_t(HexDigits[i & 15])};
            t[size_t(i)] = fromBuffer(text, text + 3);
        }
        return t;
    }();
    return table[b];
}

QString CodeList(const quint8* codes, int count)
{
    if (count <= 0)
        return QString();
    static const std::array<QString, 256> single = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i) {
            const char16_t text[4] = {u'$', char16_t(HexDigits[i >> 4]), char16_t(HexDigits[i & 15]), u' '};
            t[size_t(i)] = fromBuffer(text, text + 4);
        }
        return t;
    }();
    // A single code returns a prepared string, which shares its data instead of filling a new one.
    if (count == 1)
        return single[codes[0]];
    // Each code takes four characters, so 0C 78 gives "$0C $78 " with the last space kept. The
    // loop must write all of them, as the string starts uninitialized.
    QString s(4 * count, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (int i = 0; i < count; ++i) {
        *out++ = u'$';
        *out++ = char16_t(HexDigits[codes[i] >> 4]);
        *out++ = char16_t(HexDigits[codes[i] & 15]);
        *out++ = u' ';
    }
    return s;
}

QString HexBytes(const quint8* bytes, int count)
{
    if (count <= 0)
        return QString(0, Qt::Uninitialized); // empty, not null, as it always was
    QString s(2 * count, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (int i = 0; i < count; ++i) {
        *out++ = char16_t(HexDigits[bytes[i] >> 4]);
        *out++ = char16_t(HexDigits[bytes[i] & 15]);
    }
    return s;
}

char16_t* TwoDigits(char16_t* out, int n)
{
    if (n >= 0 && n < 100) {
        *out++ = char16_t(Pairs.pairs[2 * n]);
        *out++ = char16_t(Pairs.pairs[2 * n + 1]);
        return out;
    }
    if (n < 0)
        *out++ = u'-';
    char digits[20];
    // Negating as an unsigned 64-bit number also gives the right magnitude for the smallest int.
    // At most 11 characters are written, so out needs that much room.
    const int count = decimalDigits(n < 0 ? 0 - quint64(qint64(n)) : quint64(n), digits);
    // A lone digit after the sign makes a text of two characters already.
    for (int i = 0; i < count; ++i)
        *out++ = char16_t(digits[i]);
    return out;
}

QString ScaledNumberText(qint64 Raw, int Exponent, QChar decimal)
{
    if (Raw == 0)
        return QStringLiteral("0");
    // Below 10^28 the powers of ten are exact in extended precision, so the
    // double is within a rounding or two of Raw x 10^Exponent; with at most
    // 15 significant digits that number is what 15 digits of the double give.
    if (Exponent >= -27 && Exponent <= 27) {
        const bool negative = Raw < 0;
        char digits[20];
        const int n = decimalDigits(negative ? 0 - quint64(Raw) : quint64(Raw), digits);
        int count = n;
        // Trailing zeros carry no value, and dropping them may bring a long number within 15
        // digits. Raw 12300 with exponent -3 has n = 5 and keeps "123"; its first digit stands at
        // 10^(5 - 1 - 3), which gives 12.3.
        while (count > 1 && digits[count - 1] == '0')
            --count;
        if (count <= 15)
            return FloatDigitsToStr(negative, digits, count, n - 1 + Exponent, decimal);
    }
    return FloatToStr(static_cast<double>(ScaledValue(static_cast<long double>(Raw), Exponent)), decimal);
}

QString ScaledDigitsText(bool Negative, const QByteArray& Digits, int Exponent, QChar decimal)
{
    QByteArray digits = Digits;
    while (!digits.isEmpty() && digits[0] == '0')
        digits.remove(0, 1);
    // No digits, or zeros alone, give "0" whatever the sign and exponent.
    if (digits.isEmpty())
        return QStringLiteral("0");
    const int magnitude = int(digits.size()) - 1; // the power of ten of the first digit
    constexpr int Significant = 15;
    int first = magnitude;
    if (digits.size() > Significant) {
        // The sixteenth digit decides the rounding, and a carry runs left through the nines.
        // Sixteen nines turn into "1" and zeros, and first goes from 15 to 16, so the text stands
        // for 10^16.
        const bool up = digits[Significant] >= '5';
        digits.truncate(Significant);
        for (int i = Significant - 1; up && i >= 0; --i) {
            if (digits[i] != '9') {
                digits[i] = char(digits[i] + 1);
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                digits.prepend('1');
                digits.truncate(Significant);
                ++first;
            }
        }
    }
    int count = int(digits.size());
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return FloatDigitsToStr(Negative, digits.constData(), count, first + Exponent, decimal);
}

long double ScaledValue(long double Value, int Exponent)
{
    long double p = 1;
    for (int i = 0; i < (Exponent < 0 ? -Exponent : Exponent); ++i)
        p *= 10;
    // A negative exponent divides by a whole power of ten, because 0.1 has no exact binary form
    // and multiplying by it would add an error.
    return Exponent < 0 ? Value / p : Value * p;
}

} // namespace mbustext
