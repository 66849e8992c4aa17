/*
 * Builds a text from a format in one pass from left to right: plain characters are copied, and
 * each directive is parsed, converted from the next argument and padded to its width. The steps
 * share two cursors, pos_ in the format and next_ in the arguments, which only move forward. The
 * type letter decides which kind of argument is accepted. A failure at any step throws
 * EConvertError, so a half-built text never reaches the caller.
 */
#include "platform/core/text/Format.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextEncoding.h"

#include <cmath>
#include <limits>

// Each constructor sets kind_ and the one value field that goes with it. There is one overload per
// integer type because a long or an unsigned without an exact match would be ambiguous between the
// others.
FormatArg::FormatArg(int v) : kind_(Kind::Signed), signed_(v) {}
FormatArg::FormatArg(long v) : kind_(Kind::Signed), signed_(v) {}
FormatArg::FormatArg(long long v) : kind_(Kind::Signed), signed_(v) {}
FormatArg::FormatArg(unsigned v) : kind_(Kind::Unsigned), unsigned_(v) {}
FormatArg::FormatArg(unsigned long v) : kind_(Kind::Unsigned), unsigned_(v) {}
FormatArg::FormatArg(unsigned long long v) : kind_(Kind::Unsigned), unsigned_(v) {}
FormatArg::FormatArg(double v) : kind_(Kind::Float), float_(v) {}
FormatArg::FormatArg(const QString& v) : kind_(Kind::Text), text_(v) {}
FormatArg::FormatArg(const char* v) : kind_(Kind::Text), text_(platform::StringFromUtf8(v)) {}

namespace {

// Widths and precisions beyond this are taken as a broken format rather
// than as a request for a huge text.
constexpr int maxFieldSize = 4096;

struct Directive {
    bool leftAlign = false;
    int width = 0;
    int precision = -1;
    char16_t type = 0;
};

class Formatter {
public:
    // Holds the format by reference and the arguments as a view of the caller's array, so a
    // Formatter must not outlive the call that supplied them.
    Formatter(const QString& format, std::initializer_list<FormatArg> args)
        : format_(format)
        , args_(args)
        , next_(args.begin())
    {
    }

    QString run()
    {
        QString out;
        for (pos_ = 0; pos_ < format_.size(); ++pos_) {
            if (format_[pos_] != u'%') {
                out += format_[pos_];
                continue;
            }
            ++pos_;
            if (pos_ < format_.size() && format_[pos_] == u'%') {
                out += u'%';
                continue;
            }
            // parseDirective leaves pos_ on the type letter, and the loop's own increment steps
            // past it.
            const Directive d = parseDirective();
            out += pad(d, convert(d));
        }
        return out;
    }

private:
    [[noreturn]] void fail() const
    {
        throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format_));
    }

    int parseNumber()
    {
        int value = 0;
        while (pos_ < format_.size() && format_[pos_] >= u'0' && format_[pos_] <= u'9') {
            value = value * 10 + (format_[pos_].unicode() - u'0');
            // Checked after every digit, so value is at most 4096 before the next multiplication
            // and cannot overflow: the largest number reached is 40969.
            if (value > maxFieldSize)
                fail();
            ++pos_;
        }
        return value;
    }

    Directive parseDirective()
    {
        Directive d;
        if (pos_ < format_.size() && format_[pos_] == u'-') {
            d.leftAlign = true;
            ++pos_;
        }
        d.width = parseNumber();
        if (pos_ < format_.size() && format_[pos_] == u'.') {
            ++pos_;
            const qsizetype start = pos_;
            d.precision = parseNumber();
            // parseNumber returns 0 both for a written 0 and for no digits, so only the position
            // shows that digits are missing; %.f is refused.
            if (pos_ == start)
                fail();
        }
        if (pos_ >= format_.size())
            fail();
        d.type = format_[pos_].toLower().unicode();
        return d;
    }

    const FormatArg& takeArgument()
    {
        if (next_ == args_.end())
            fail();
        return *next_++;
    }

    // A precision of -1 is below any length and so adds nothing; 7 with precision 3 becomes 007.
    static QString withMinDigits(QString digits, int precision)
    {
        if (digits.size() < precision)
            digits.prepend(QString(precision - digits.size(), u'0'));
        return digits;
    }

    // The bit pattern a negative whole number shows as unsigned: 32 bits
    // when it fits an int, as the runtime's integers are 32 bits wide.
    static quint64 unsignedBits(const FormatArg& a)
    {
        if (a.kind() == FormatArg::Kind::Unsigned)
            return a.unsignedValue();
        const qint64 v = a.signedValue();
        // -1 shows as FFFFFFFF in hexadecimal whatever signed type it was passed as, while
        // -2147483649 no longer fits and shows all 64 bits, FFFFFFFF7FFFFFFF.
        if (v < 0 && v >= std::numeric_limits<qint32>::min())
            return quint32(qint32(v));
        return quint64(v);
    }

    QString convert(const Directive& d)
    {
        switch (d.type) {
        case u'd':
            return decimal(takeWhole(), d.precision);
        case u'u':
            return withMinDigits(QString::number(unsignedBits(takeWhole())), d.precision);
        case u'x':
            return withMinDigits(QString::number(unsignedBits(takeWhole()), 16).toUpper(), d.precision);
        case u's': {
            const FormatArg& a = takeArgument();
            if (a.kind() != FormatArg::Kind::Text)
                fail();
            return d.precision >= 0 ? a.textValue().left(d.precision) : a.textValue();
        }
        case u'f': {
            const FormatArg& a = takeArgument();
            if (a.kind() != FormatArg::Kind::Float)
                fail();
            return fixed(a.floatValue(), d.precision < 0 ? 2 : d.precision);
        }
        case u'n': {
            const FormatArg& a = takeArgument();
            if (a.kind() != FormatArg::Kind::Float)
                fail();
            // Rounding comes before grouping, so that a carry can add a group: 999.999 becomes
            // 1000.00 and only then 1,000.00.
            return grouped(fixed(a.floatValue(), d.precision < 0 ? 2 : d.precision));
        }
        case u'g': {
            const FormatArg& a = takeArgument();
            if (a.kind() != FormatArg::Kind::Float)
                fail();
            return FloatToStr(a.floatValue());
        }
        default:
            fail();
        }
    }

    const FormatArg& takeWhole()
    {
        const FormatArg& a = takeArgument();
        if (a.kind() != FormatArg::Kind::Signed && a.kind() != FormatArg::Kind::Unsigned)
            fail();
        return a;
    }

    static QString decimal(const FormatArg& a, int precision)
    {
        if (a.kind() == FormatArg::Kind::Unsigned)
            return withMinDigits(QString::number(a.unsignedValue()), precision);
        const qint64 v = a.signedValue();
        // Negated as unsigned, since the smallest qint64 has no positive counterpart and -v would
        // overflow. The sign is added after the zeros: -5 with precision 3 gives -005.
        const quint64 magnitude = v < 0 ? ~quint64(v) + 1 : quint64(v);
        const QString digits = withMinDigits(QString::number(magnitude), precision);
        return v < 0 ? u'-' + digits : digits;
    }

    static QString fixed(double v, int decimals)
    {
        if (std::isnan(v))
            return QStringLiteral("NAN");
        if (std::isinf(v))
            return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
        QString text = QString::number(v, 'f', decimals);
        const qsizetype dot = text.indexOf(u'.');
        if (dot >= 0)
            text[dot] = platform::NumberDecimalSeparator();
        return text;
    }

    // The whole-number digits of a fixed text in groups of three, parted by
    // the user's thousands separator.
    static QString grouped(const QString& text)
    {
        const QChar separator = FormatSettings().ThousandSeparator;
        qsizetype start = text.startsWith(u'-') ? 1 : 0;
        qsizetype end = start;
        while (end < text.size() && text[end].isDigit())
            ++end;
        // A null separator turns grouping off. INF and NAN have no leading digits, so they also
        // leave here unchanged.
        if (separator.isNull() || end == start)
            return text;
        QString out = text.left(start);
        for (qsizetype i = start; i < end; ++i) {
            // Counts from the right end of the digits: in 1234567 the distance is 6 at the 2 and 3
            // at the 5, giving 1,234,567. The test of i against start keeps 123456 from beginning
            // with a separator.
            if (i > start && (end - i) % 3 == 0)
                out += separator;
            out += text[i];
        }
        return out + text.mid(end);
    }

    static QString pad(const Directive& d, const QString& text)
    {
        if (text.size() >= d.width)
            return text;
        const QString fill(d.width - text.size(), u' ');
        return d.leftAlign ? text + fill : fill + text;
    }

    const QString& format_;
    std::initializer_list<FormatArg> args_;
    const FormatArg* next_;
    qsizetype pos_ = 0;
};

} // namespace

QString Format(const QString& format, std::initializer_list<FormatArg> args)
{
    return Formatter(format, args).run();
}

// Takes the first letter after a % without checking what lies between, so a true result does not
// promise that Format accepts the text. %-8.3d is true; %s %d is false, as only the first
// directive counts.
bool IsIntegerFormat(const QString& format)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        qsizetype j = i + 1;
        if (j < format.size() && format[j] == u'%') {
            i = j;
            continue;
        }
        while (j < format.size() && !format[j].isLetter())
            ++j;
        if (j >= format.size())
            return false;
        const QChar conversion = format[j].toLower();
        return conversion == u'd' || conversion == u'u' || conversion == u'x';
    }
    return false;
}
