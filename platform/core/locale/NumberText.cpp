#include "platform/core/locale/NumberText.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace platform {

bool IsMinusSign(QChar c)
{
    return c == u'-' || c == QChar(0xFF0D) || c == QChar(0xFE63) || c == QChar(0x2212);
}

bool IsNumberDash(char32_t c)
{
    // dashes the category of punctuation does not tell: the swung dash, the
    // superscript and subscript minus, and the signs named a minus
    static constexpr char32_t others[] = {0x2053, 0x207B, 0x208B, 0x2796, 0x02D7};
    if (std::find(std::begin(others), std::end(others), c) != std::end(others))
        return true;
    return QChar::category(c) == QChar::Punctuation_Dash && !(c <= 0xFFFF && IsMinusSign(QChar(char16_t(c))));
}

bool IsWrittenDecimalSign(QChar c, const TFormatSettings& settings)
{
    if (IsDecimalSeparator(c, settings))
        return true;
    c = HalfWidthNumberSign(c);
    return (c == u'.' || c == u',') && !IsThousandSeparator(c, settings);
}

QString MinusSignsAsHyphen(QString text)
{
    std::replace_if(text.begin(), text.end(), IsMinusSign, QChar(u'-'));
    return text;
}

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isSign(QChar c) { return c == u'+' || IsMinusSign(c); }

bool isBlankChar(QChar c) { return c.category() == QChar::Separator_Space || c == u'\t'; }

// The line breaks Unicode counts as white space: a cell copied from a
// spreadsheet or a document often ends with one, and it shows nothing.
bool isLineBreak(QChar c)
{
    return (c >= u'\n' && c <= u'\r') || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

// The text without the blanks and line breaks at its ends.
QStringView withoutEndBreaks(QStringView text)
{
    const auto around = [](QChar c) { return isBlankChar(c) || isLineBreak(c); };
    while (!text.isEmpty() && around(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && around(text.back()))
        text.chop(1);
    return text;
}

// Digits of every script as "0".."9"; the invisible marks of direction left
// out, so that what follows sees only what the user sees.
QString visibleLatin(QStringView text)
{
    QString out = LatinDigits(text.toString());
    out.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    std::transform(out.begin(), out.end(), out.begin(), HalfWidthNumberSign);
    return out;
}

// The marks an exponent follows: the program's "E", and the locales' own.
qsizetype exponentMarkLength(const QString& s, qsizetype i)
{
    // "E" also in the Cyrillic letter uk_UA writes
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == QChar(0x0415)))
        return 1;
    const QStringView times = QStringView(s).mid(i, 4);
    if (times == u"\u00D710^" || times == u"\u00B710^")
        return 4;
    if (QStringView(s).mid(i, 2) == u"\u0627\u0633")
        return 2;
    return 0;
}

class Scanner {
public:
    Scanner(const QString& s, const TFormatSettings& fs) : s_(s), fs_(fs) {}

    // The number from the first character that is no blank; the position
    // after it in end.
    std::optional<LocaleNumber> read(qsizetype& end)
    {
        while (i_ < s_.size() && isBlankChar(s_[i_]))
            ++i_;
        if (i_ < s_.size() && isSign(s_[i_])) {
            if (s_[i_] != u'+')
                n_.plain += u'-';
            ++i_;
        }
        wholePart();
        fraction();
        if (!hasDigits_)
            return std::nullopt;
        exponent();
        if (runsOn())
            return std::nullopt;
        end = i_;
        return n_;
    }

private:
    qsizetype digitsAt(qsizetype at) const
    {
        qsizetype n = 0;
        while (at + n < s_.size() && isDigit(s_[at + n]))
            ++n;
        return n;
    }

    void takeDigits()
    {
        const qsizetype n = digitsAt(i_);
        n_.plain += QStringView(s_).mid(i_, n);
        hasDigits_ = hasDigits_ || n > 0;
        i_ += n;
    }

    bool isThousands(QChar c) const
    {
        const auto apostrophe = [](QChar a) { return a == u'\'' || a == QChar(0x2019); };
        return IsThousandSeparator(c, fs_) || (apostrophe(c) && apostrophe(fs_.ThousandSeparator));
    }

    // Whether the separator at i_ groups the digits around it. No locale
    // writes a group after a leading zero ("0.125" in de_DE is no number,
    // never 125). A first group of four digits is the
    // locale's own writing where it keeps that group whole (FirstGroupOfFour).
    bool groups(qsizetype start) const
    {
        const qsizetype leading = i_ - start;
        const qsizetype widest = fs_.FirstGroupOfFour && IsThousandSeparator(s_[i_], fs_) ? 4 : 3;
        if (groupChar_.isNull() ? (leading < 1 || leading > widest || s_[start] == u'0') : s_[i_] != groupChar_)
            return false;
        if (groupChar_.isNull() && leading == 4 && !wholeFirstGroup())
            return false;
        const qsizetype n = digitsAt(i_ + 1);
        if (n == 3)
            return true;
        return n == 2 && fs_.GroupsOfTwo && !threes_ && i_ + 3 < s_.size() && s_[i_ + 3] == s_[i_];
    }

    // Groups of three follow the first group of four to whatever ends them:
    // "1234.567,25" and "1234.567" are the locale's own writing of those
    // numbers (es_ES), read back as the numbers the toolkit wrote.
    bool wholeFirstGroup() const
    {
        const QChar sep = s_[i_];
        qsizetype at = i_;
        while (at < s_.size() && s_[at] == sep && digitsAt(at + 1) == 3)
            at += 4;
        if (at == i_)
            return false;
        return at == s_.size() || !isThousands(s_[at]) || blanksToTheEnd(at);
    }

    // A blank at the end is no part of the number, also where the locale's
    // group sign is a blank.
    bool blanksToTheEnd(qsizetype at) const
    {
        while (at < s_.size() && isBlankChar(s_[at]))
            ++at;
        return at == s_.size();
    }

    void wholePart()
    {
        const qsizetype start = i_;
        takeDigits();
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (IsDecimalSeparator(c, fs_))
                return takeDecimal();
            if (isThousands(c) && groups(start)) {
                groupChar_ = c;
                ++i_;
                threes_ = digitsAt(i_) == 3;
                takeDigits();
                continue;
            }
            // a separator of thousands that groups nothing ends the number
            // here: "1.5" in de_DE is no number, never 15 nor 1.5
            if ((c == u'.' || c == u',') && !isThousands(c))
                return takeDecimal();
            break;
        }
    }

    void takeDecimal()
    {
        n_.plain += u'.';
        n_.decimal = true;
        ++i_;
    }

    void fraction()
    {
        if (n_.decimal)
            takeDigits();
    }

    void exponent()
    {
        const qsizetype mark = exponentMarkLength(s_, i_);
        if (mark == 0)
            return;
        qsizetype j = i_ + mark;
        QString sign;
        if (j < s_.size() && isSign(s_[j])) {
            if (s_[j] != u'+')
                sign = QStringLiteral("-");
            ++j;
        }
        const qsizetype n = digitsAt(j);
        if (n == 0)
            return;
        const bool latin = s_[i_] == u'e' || s_[i_] == u'E';
        n_.plain += (latin ? QString(s_[i_]) : QStringLiteral("E")) + sign + s_.mid(j, n);
        n_.exponent = true;
        i_ = j + n;
    }

    // A sign of numbers right after the number, before a digit: the text
    // goes on as a number these rules do not read ("1.234.5", "1,5,3").
    bool runsOn() const
    {
        if (i_ >= s_.size() || i_ + 1 >= s_.size() || !isDigit(s_[i_ + 1]))
            return false;
        const QChar c = s_[i_];
        return c == u'.' || c == u',' || IsDecimalSeparator(c, fs_) || isThousands(c);
    }

    const QString& s_;
    const TFormatSettings& fs_;
    qsizetype i_ = 0;
    LocaleNumber n_;
    QChar groupChar_;
    bool threes_ = false; // a group of three seen: no group of two follows
    bool hasDigits_ = false;
};

} // namespace

std::optional<LocaleNumber> ReadLocaleNumberStart(QStringView text, const TFormatSettings& settings)
{
    const QString s = visibleLatin(text);
    qsizetype end = 0;
    std::optional<LocaleNumber> n = Scanner(s, settings).read(end);
    if (n)
        n->rest = s.mid(end);
    return n;
}

std::optional<LocaleNumber> ReadLocaleNumber(QStringView text, const TFormatSettings& settings)
{
    const QString s = visibleLatin(text);
    qsizetype end = 0;
    std::optional<LocaleNumber> n = Scanner(s, settings).read(end);
    while (n && end < s.size()) {
        if (!isBlankChar(s[end]))
            return std::nullopt;
        ++end;
    }
    return n;
}

std::optional<LocaleNumber> ReadShownNumber(QStringView text, const TFormatSettings& settings)
{
    text = withoutEndBreaks(text);
    std::optional<LocaleNumber> n = ReadLocaleNumber(text, settings);
    if (n)
        return n;
    QStringView s = text;
    const bool parentheses = s.size() > 2 && s.startsWith(u'(') && s.endsWith(u')');
    if (parentheses)
        s = s.mid(1, s.size() - 2);
    qsizetype i = 0;
    int signs = parentheses ? 1 : 0;
    bool negative = parentheses;
    for (; i < s.size() && (isSign(s[i]) || isBlankChar(s[i]) || s[i].category() == QChar::Other_Format); ++i) {
        signs += isSign(s[i]) ? 1 : 0;
        negative = negative || IsMinusSign(s[i]);
    }
    // more than one sign ("--12", "+-12", "(-12)") shows no one number
    if (signs != 1)
        return std::nullopt;
    n = ReadLocaleNumber(s.mid(i), settings);
    if (!n || n->plain.startsWith(u'-'))
        return std::nullopt;
    if (negative)
        n->plain.prepend(u'-');
    return n;
}

bool TryStrToLocaleFloat(QStringView text, const TFormatSettings& settings, double& value)
{
    const std::optional<LocaleNumber> n = ReadLocaleNumber(text, settings);
    return n && TryStrToFloat(n->plain, value);
}

bool TryStrToShownFloat(QStringView text, const TFormatSettings& settings, double& value)
{
    const std::optional<LocaleNumber> n = ReadShownNumber(text, settings);
    return n && TryStrToFloat(n->plain, value);
}

bool TryStrToShownWhole(QStringView text, const TFormatSettings& settings, qint64& value)
{
    const std::optional<LocaleNumber> n = ReadShownNumber(text, settings);
    if (!n || n->decimal || n->exponent)
        return false;
    bool ok = false;
    value = n->plain.toLongLong(&ok);
    return ok;
}

bool TryStrToShownInt(QStringView text, const TFormatSettings& settings, int& value)
{
    qint64 whole = 0;
    if (!TryStrToShownWhole(text, settings, whole) || whole < INT_MIN || whole > INT_MAX)
        return false;
    value = int(whole);
    return true;
}

bool TryStrToLocaleWhole(QStringView text, const TFormatSettings& settings, qint64& value)
{
    const std::optional<LocaleNumber> n = ReadLocaleNumber(text, settings);
    if (!n || n->decimal || n->exponent)
        return false;
    bool ok = false;
    value = n->plain.toLongLong(&ok);
    return ok;
}

} // namespace platform
