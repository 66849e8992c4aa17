#include "grid/foundation/util/ExUtilNumber.h"

#include "grid/foundation/util/ExUtilText.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

// Digits, sign, point and exponent only, at most 63 of them, as Latin-1
// characters; anything else is left to the general reader.
bool plainNumberChars(QStringView text, char* out)
{
    if (text.isEmpty() || text.size() > 63)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
        if (!allowed)
            return false;
        out[i] = char(c);
    }
    return true;
}

} // namespace

bool ParseDecimalNumber(QStringView Text, double& Value)
{
    const QStringView trimmed = Text.trimmed();
    char buffer[64];
    if (plainNumberChars(trimmed, buffer)) {
        const char* first = buffer;
        const char* last = buffer + trimmed.size();
        // A leading "+" is the reader's, but not followed by a second sign.
        if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, Value);
        if (error == std::errc() && end == last)
            return true;
    }
    bool ok = false;
    Value = trimmed.toDouble(&ok);
    return ok;
}

int DetectNumberKind(const QString& Text)
{
    return Text.isEmpty() ? nkNoNumber : DetectNumberKind(Text, FormatSettings());
}

int DetectNumberKind(const QString& Text, const TFormatSettings& fs)
{
    if (Text.isEmpty())
        return nkNoNumber;
    // Plain digits are the common case of a number column.
    if (std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return nkInteger;
    // a lone minus: the number being typed
    if (Text == QLatin1String("-"))
        return nkInteger;
    // The kind of the number the one reader of numbers reads, so that a text
    // counts as a number (to sort, align or format) exactly where Floats
    // reads it as one.
    const std::optional<platform::LocaleNumber> number = platform::ReadShownNumber(Text, fs);
    if (!number)
        return nkNoNumber;
    return number->exponent ? nkScientific : number->decimal ? nkFloat : nkInteger;
}

namespace {

// Whether the text after a number goes on with digits, straight or after
// one blank or mark: the reader refused those ("1 234,5" where the blank
// groups nothing, "1'234.5" where the apostrophe is no separator, "1_000").
bool goesOnWithDigits(const QString& rest)
{
    qsizetype at = 0;
    if (at < rest.size() && !rest[at].isLetterOrNumber())
        ++at;
    return at < rest.size() && rest[at].isDigit();
}

} // namespace

QString ExtractNumericText(const QString& Text)
{
    if (Text.isEmpty())
        return QString();
    const TFormatSettings fs = FormatSettings();
    // digits of every script as "0".."9", so that a digit beyond the basic
    // plane (Adlam, Chakma) starts the number and is never dropped as a mark
    QString s = platform::LatinDigits(Trim(Text));
    bool negative = s.startsWith(u'(') && s.endsWith(u')');
    // A number starts with a digit, or with a decimal sign before one (".5"
    // is a half, wherever the locale's own decimal sign is another); an "E"
    // or a separator before them is a word's ("EUR 12.50", as a footer's
    // format writes the sum).
    const auto startsNumber = [&fs](const QString& t) {
        const auto decimal = [&fs](QChar c) { return c == u'.' || c == u',' || c == fs.DecimalSeparator; };
        return t[0].isDigit() || (decimal(t[0]) && t[1].isDigit());
    };
    // the last mark before the number: a dash there makes the text no
    // number, a minus makes it negative
    char32_t mark = 0;
    // more than one sign ("--12", "+-12", "(-12)") shows no one number
    int signs = negative ? 1 : 0;
    while (s.size() >= 2 && !startsNumber(s)) {
        if (platform::IsMinusSign(s[0]))
            negative = true;
        if (s[0] == u'+' || platform::IsMinusSign(s[0]))
            ++signs;
        // a character beyond the basic plane goes as one
        const qsizetype length = s[0].isHighSurrogate() && s[1].isLowSurrogate() ? 2 : 1;
        if (!s[0].isSpace())
            mark = length == 2 ? QChar::surrogateToUcs4(s[0], s[1]) : s[0].unicode();
        s.remove(0, length);
    }
    if (platform::IsNumberDash(mark) || signs > 1)
        return QString();
    const std::optional<platform::LocaleNumber> number = platform::ReadLocaleNumberStart(s, fs);
    if (!number)
        return QString();
    // Number characters right after the number stay, so that "1-2" is no
    // number and a reader can tell where it breaks.
    QString result = negative && !number->plain.startsWith(u'-') ? u'-' + number->plain : number->plain;
    // A text the one reader refuses is no number, never the digits it starts with.
    if (!number->rest.isEmpty() && !IsNumberTextChar(number->rest[0]) && goesOnWithDigits(number->rest))
        return QString();
    // a minus sign after the number stays as "-" does: "12−" is no number
    for (const QChar c : platform::MinusSignsAsHyphen(number->rest)) {
        if (!IsNumberTextChar(c))
            break;
        result += c;
    }
    return result;
}

QString NormalizeNumberText(const QString& Text)
{
    return NormalizeNumberText(Text, FormatSettings());
}

QString NormalizeNumberText(const QString& Text, const TFormatSettings& fs)
{
    const bool blankThousands = platform::IsThousandSeparator(u' ', fs);
    if (!Text.contains(fs.ThousandSeparator) && (!blankThousands || !Text.contains(u' ')) &&
        (fs.DecimalSeparator == u'.' || (!Text.contains(fs.DecimalSeparator) && !Text.contains(u','))))
        return Text;
    QString result;
    result.reserve(Text.size());
    for (QChar c : Text) {
        if (platform::IsThousandSeparator(c, fs))
            continue;
        result += platform::IsDecimalSeparator(c, fs) ? QChar(u'.') : c;
    }
    return result;
}

int MaxOfTwo(int A, int B)
{
    return A >= B ? A : B;
}

int MinOfTwo(int A, int B)
{
    return A <= B ? A : B;
}

int ClampToLimits(int Value, int Minimum, int Maximum)
{
    if (Minimum == Maximum)
        return Value;
    if (Maximum > 0 && Value > Maximum)
        return Maximum;
    if (Minimum > 0 && Value < Minimum)
        return Minimum;
    return Value;
}
