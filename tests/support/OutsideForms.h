#pragma once

// The forms other programs give a value in, as whole classes taken from
// Unicode's character properties (the toolkit's table of them), never a few
// remembered examples: every blank, every character that shows nothing,
// every digit of every script; and the shapes keys and addresses come in
// from data sheets, source code and terminals (C arrays hexadecimal, decimal
// and mixed, with their declaration and ";"; dotted texts of one to five
// parts, parts past a byte among them). Drivers draw from here, so that no
// driver keeps the gaps of whoever wrote its own list.

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

namespace outsideforms {

inline std::vector<char32_t> CharactersWhere(bool (*in)(char32_t))
{
    std::vector<char32_t> found;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && in(c))
            found.push_back(c);
    return found;
}

} // namespace outsideforms

// Every blank a person may write: the tab and every space separator.
inline const std::vector<char32_t>& Blanks()
{
    static const std::vector<char32_t> blanks = outsideforms::CharactersWhere(
        [](char32_t c) { return c == U'\t' || QChar::category(c) == QChar::Separator_Space; });
    return blanks;
}

// Every line break Unicode counts as white space: LF, VT, FF, CR, the next
// line, the line and paragraph separators (a cell copied from a spreadsheet
// or a document ends with one).
inline const std::vector<char32_t>& LineBreaks()
{
    static const std::vector<char32_t> breaks = {U'\n', U'\v', U'\f', U'\r', 0x85, 0x2028, 0x2029};
    return breaks;
}

// Every character that shows nothing: the format characters (the soft
// hyphen, the zero-width spaces and joiners, the word joiner, the byte-order
// mark, the direction marks, ...).
inline const std::vector<char32_t>& Invisibles()
{
    static const std::vector<char32_t> invisibles
        = outsideforms::CharactersWhere([](char32_t c) { return QChar::category(c) == QChar::Other_Format; });
    return invisibles;
}

// The zero of every script's decimal digits; the script's digit d is the
// zero plus d.
inline const std::vector<char32_t>& DigitZeros()
{
    static const std::vector<char32_t> zeros = outsideforms::CharactersWhere([](char32_t c) {
        return QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) == 0;
    });
    return zeros;
}

inline QString Character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// A whole number written in the digits of the script whose zero is `zero`.
inline QString DigitsOfScript(qint64 value, char32_t zero)
{
    QString text;
    for (const QChar d : QString::number(value))
        text += Character(zero + char32_t(d.unicode() - u'0'));
    return text;
}

// How a C array of a key's bytes is written.
enum class ArrayItems {
    Hex,     // every item "0x2B"
    Decimal, // every item the byte's decimal number, as C source has them
    Bare,    // every item the byte's two hexadecimal digits without "0x"
    Mixed,   // "0x" on some items only
};

// The bytes of `hex` (two digits each) as a C array; `declaration` puts a C
// declaration in front and ";" after, as the array stands in source.
inline QString KeyArray(const QString& hex, ArrayItems items, bool declaration, bool lowerCase = false)
{
    QStringList written;
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const QString byte = lowerCase ? hex.mid(i, 2).toLower() : hex.mid(i, 2);
        switch (items) {
        case ArrayItems::Hex:
            written << QStringLiteral("0x") + byte;
            break;
        case ArrayItems::Decimal:
            written << QString::number(byte.toInt(nullptr, 16));
            break;
        case ArrayItems::Bare:
            written << byte;
            break;
        case ArrayItems::Mixed:
            written << (i % 4 == 0 ? QStringLiteral("0x") + byte : byte);
            break;
        }
    }
    const QString array = QStringLiteral("{ ") + written.join(QStringLiteral(", ")) + QStringLiteral(" }");
    if (!declaration)
        return array;
    return QStringLiteral("static const uint8_t key[%1] = ").arg(written.size()) + array + QStringLiteral(";");
}

// A dotted text of `parts` parts (one to five), each a number below
// `partsBelow`, drawn by `pick(n)` (0 to n - 1).
template <typename Pick>
QString DottedText(Pick&& pick, int parts, int partsBelow = 256)
{
    QStringList written;
    for (int i = 0; i < parts; ++i)
        written << QString::number(pick(partsBelow));
    return written.join(u'.');
}

} // namespace testsupport
