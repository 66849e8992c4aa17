/*
 * Reads the number a cell's text shows, by the separators of one locale. ReadModelNumber first
 * tries the text as it stands through readPlain; only when that gives nothing does it take off
 * parentheses or a sign followed by a blank and try again. readPlain brings digits and full-width
 * signs to ASCII, matches a pattern with thousands groups and then one without, and valueOf builds
 * the double from the named parts of the match. PastedNumberText stands apart: it rewrites
 * characters and does not judge whether the result is a number. No state is kept between calls.
 */
#include "tests/grid/cells/editors/CellInputNumbers.h"

#include <QtCore/QRegularExpression>

namespace cellinput {

namespace {

bool isDirectionMark(QChar c) { return c == QChar(0x061C) || c == QChar(0x200E) || c == QChar(0x200F); }

// Digits of any script as "0".."9", direction marks left out.
QString visible(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        // A digit beyond the basic plane takes two code units, so the low half is skipped here or
        // it would be read again as a character of its own.
        if (pair)
            ++i;
        if (isDirectionMark(c))
            continue;
        if (QChar::category(code) == QChar::Number_DecimalDigit)
            out += QChar(u'0' + QChar::digitValue(code));
        else
            out += pair ? QString::fromUcs4(&code, 1) : QString(FullWidthSignAsAscii(c));
    }
    return out;
}

// Each character is escaped by itself so that the set can stand inside a [...] of a pattern, where
// a bare "-" or "]" would change its meaning.
QString escapedChars(const QString& chars)
{
    QString out;
    for (QChar c : chars)
        out += QRegularExpression::escape(QString(c));
    return out;
}

// The characters that separate thousands in the locale.
QString groupChars(const LocaleFacts& f)
{
    // the Arabic thousands separator groups digits in every locale
    if (f.thousands.category() == QChar::Separator_Space)
        return QStringLiteral(" \u00A0\u2007\u2009\u202F\u066C");
    if (f.thousands == u'\'' || f.thousands == QChar(0x2019))
        return QStringLiteral("'\u2019\u066C");
    return QString(f.thousands) + QChar(0x066C);
}

// A "." or "," that does not separate the locale's thousands, or its own
// decimal sign: never the thousands separator, which is no decimal point.
QString decimalChars(const LocaleFacts& f)
{
    // the Arabic decimal separator is one in every locale
    QString d = QStringLiteral(".,\u066B");
    if (!d.contains(f.decimal))
        d += f.decimal;
    // In de_DE, where "." groups thousands, this leaves "," and U+066B, so "1.5" finds no decimal
    // point and is no number.
    d.removeIf([&f](QChar c) { return groupChars(f).contains(c); });
    return d;
}

// Needs a match of a pattern that names the parts sign, whole, point, fraction and power. The
// decimal flag follows the sign alone, so "12." counts as decimal without a digit after it.
std::optional<ModelNumber> valueOf(const QRegularExpressionMatch& m, const LocaleFacts& f)
{
    if (!m.hasMatch())
        return std::nullopt;
    ModelNumber n;
    QString whole = m.captured(QStringLiteral("whole"));
    whole.removeIf([&f](QChar c) { return groupChars(f).contains(c); });
    const QString fraction = m.captured(QStringLiteral("fraction"));
    n.decimal = m.capturedLength(QStringLiteral("point")) > 0;
    n.exponent = m.capturedLength(QStringLiteral("power")) > 0;
    // A sign, a point or an exponent without digits before it matches the patterns too, since
    // their digits are optional, but gives no number.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.' + fraction + u'0';
    const QString sign = m.captured(QStringLiteral("sign"));
    if (!sign.isEmpty() && sign != u"+")
        plain.prepend(u'-');
    if (n.exponent) {
        QString power = m.captured(QStringLiteral("power"));
        for (const QChar minus : ModelMinusSigns)
            power.replace(minus, u'-');
        plain += u'e' + power;
    }
    // Taken from the text, not the value, because -0.0 compares equal to 0 and "-0" would lose its
    // minus.
    n.negative = plain.startsWith(u'-');
    bool ok = false;
    // A number too large for a double, such as "1e999", fails here and reads as none.
    n.value = plain.toDouble(&ok);
    return ok ? std::optional<ModelNumber>(n) : std::nullopt;
}

} // namespace

namespace {

std::optional<ModelNumber> readPlain(const QString& text, const LocaleFacts& f);

bool isModelBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QString withoutBlanksAround(QString s)
{
    while (!s.isEmpty() && isModelBlank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && isModelBlank(s.back()))
        s.chop(1);
    return s;
}

} // namespace

QChar FullWidthSignAsAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0xFF07 || u == 0xFF0B || u == 0xFF0C || u == 0xFF0E ? QChar(char16_t(u - 0xFEE0)) : c;
}

// A negative as accounts write it, "(12)", and a sign with blanks after it,
// "- 12": one sign in all, so "(-12)" and "- -12" are no number.
std::optional<ModelNumber> ReadModelNumber(const QString& text, const LocaleFacts& f)
{
    if (std::optional<ModelNumber> n = readPlain(text, f))
        return n;
    QString s = withoutBlanksAround(text);
    // "()" is too short for this and falls to the other branch, where "(" is no sign and the text
    // is refused.
    const bool parentheses = s.size() > 2 && s.front() == u'(' && s.back() == u')';
    bool negative = parentheses;
    if (parentheses) {
        s = withoutBlanksAround(s.mid(1, s.size() - 2));
    } else {
        if (s.size() < 2 || !(s[0] == u'+' || ModelMinusSigns.contains(s[0])) || !isModelBlank(s[1]))
            return std::nullopt;
        negative = s[0] != u'+';
        s = withoutBlanksAround(s.mid(1));
    }
    // The one sign allowed was already taken as the parentheses or the leading sign; readPlain
    // would accept a second one, so it has to be caught before the call.
    if (s.isEmpty() || s[0] == u'+' || ModelMinusSigns.contains(s[0]))
        return std::nullopt;
    std::optional<ModelNumber> n = readPlain(s, f);
    if (n && negative) {
        n->value = -n->value;
        n->negative = true;
    }
    return n;
}

namespace {

std::optional<ModelNumber> readPlain(const QString& text, const LocaleFacts& f)
{
    const QString s = visible(text);
    const QString g = escapedChars(groupChars(f));
    // Escaped, since the hyphen would otherwise form a range after the "+" in the character
    // classes below.
    const QString minus = QRegularExpression::escape(ModelMinusSigns);
    const QString sign = QStringLiteral("^\\s*(?<sign>[+%1])?").arg(minus);
    const QString power = QStringLiteral("(?:(?:[eE\u0415]|[\u00D7\u00B7]10\\^|\u0627\u0633)(?<power>[+%1]?[0-9]+))?\\s*$").arg(minus);
    // grouped: the same separator throughout, a "." or "," that is not it
    // (or the locale's decimal sign) before the fraction
    // no one writes a group after a leading zero
    const QString firstGroup = f.firstGroupOfFour ? QStringLiteral("[1-9][0-9]{0,3}") : QStringLiteral("[1-9][0-9]{0,2}");
    const QString twos = f.groupsOfTwo ? QStringLiteral("(?:[0-9]{2}\\k<sep>)*") : QString();
    // The separator found first is captured as sep and every later group must repeat it. "1.234,5"
    // in de_DE gives the whole "1.234", the point "," and the fraction "5", so 1234.5. With
    // groupsOfTwo, "12,34,567" matches as 12, one pair and the last three.
    const QRegularExpression grouped(sign + QStringLiteral("(?<whole>%3(?<sep>[%1])%4[0-9]{3}(?:\\k<sep>[0-9]{3})*)"
                                                           "(?:(?<point>(?!\\k<sep>)[%2])(?<fraction>[0-9]*))?")
                                            .arg(g, escapedChars(decimalChars(f)), firstGroup, twos) +
                                     power);
    const std::optional<ModelNumber> n = valueOf(grouped.match(s), f);
    if (n)
        return n;
    // No separator is allowed here, so a text whose groups are wrong, such as "1,00,000" in en_US,
    // fails this pattern as well.
    const QRegularExpression plain(sign + QStringLiteral("(?<whole>[0-9]*)(?:(?<point>[%1])(?<fraction>[0-9]*))?").arg(escapedChars(decimalChars(f))) +
                                   power);
    return valueOf(plain.match(s), f);
}

} // namespace

QString PastedNumberText(const QString& text, const LocaleFacts&)
{
    QString out;
    // Walks whole code points, so that a digit outside the basic plane is one step; letters,
    // blanks and separators pass through unchanged.
    for (const char32_t code : text.toUcs4()) {
        if (code == 0x061C || code == 0x200E || code == 0x200F)
            continue;
        if (QChar::category(code) == QChar::Number_DecimalDigit)
            out += QChar(u'0' + QChar::digitValue(code));
        else if (code <= 0xFFFF && ModelMinusSigns.contains(QChar(char16_t(code))))
            out += u'-';
        else if (code <= 0xFFFF && FullWidthSignAsAscii(QChar(char16_t(code))) != QChar(char16_t(code)))
            out += FullWidthSignAsAscii(QChar(char16_t(code)));
        else
            out += QString::fromUcs4(&code, 1);
    }
    return out;
}

} // namespace cellinput
