#pragma once

// Texts a person writes for a number, each with the number a user expects
// to be read from it, or none: every script's digits, the locale's group
// and decimal signs and their full-width forms, the Arabic separators
// U+066B and U+066C in every locale, the minus set and every other dash,
// parentheses, "$" and "0x" (no hexadecimal prefix in a text a person
// wrote), units and currency signs (no number: a word beside the digits
// makes a text), blanks at either end. The classes are whole (Unicode's
// digits, blanks and dashes); every reader of a number in the program is
// held to this one table.

#include "tests/support/DashesAndMinuses.h"
#include "tests/support/OutsideForms.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace testsupport {

struct NumberText {
    QString text;
    // the number it shows; none where it shows none
    std::optional<double> value;
};

// The minus signs a person writes before a number: the hyphen-minus in
// either width, the small hyphen-minus and the minus sign.
inline bool IsOneOfTheMinusSigns(char32_t c) { return c == U'-' || c == 0xFF0D || c == 0xFE63 || c == 0x2212; }

// The full-width form of an ASCII sign, the sign itself otherwise.
inline QChar FullWidthOf(QChar c)
{
    return c.unicode() >= 0x21 && c.unicode() <= 0x7E ? QChar(char16_t(c.unicode() + 0xFEE0)) : c;
}

// The table for a locale whose decimal sign is Decimal and whose thousands
// separator is Group.
inline std::vector<NumberText> NumberTexts(QChar Decimal, QChar Group)
{
    std::vector<NumberText> t;
    const auto add = [&t](const QString& text, std::optional<double> value) { t.push_back({text, value}); };
    // every script's digits, whole and with the locale's decimal sign
    for (const char32_t zero : DigitZeros()) {
        add(DigitsOfScript(1234, zero), 1234);
        add(DigitsOfScript(12, zero) + Decimal + DigitsOfScript(5, zero), 12.5);
    }
    // the locale's signs and their full-width forms, and the Arabic ones
    for (const QChar d : {Decimal, FullWidthOf(Decimal), QChar(0x066B)}) {
        add(QStringLiteral("12") + d + QStringLiteral("5"), 12.5);
        add(QString(FullWidthOf(u'1')) + FullWidthOf(u'2') + d + FullWidthOf(u'5'), 12.5);
    }
    if (!Group.isNull() && Group != Decimal)
        for (const QChar g : {Group, FullWidthOf(Group), QChar(0x066C)})
            add(QStringLiteral("1") + g + QStringLiteral("234"), 1234);
    add(QStringLiteral("1") + QChar(0x066C) + QStringLiteral("234") + QChar(0x066B) + QStringLiteral("5"), 1234.5);
    // the minus set, and every other dash making no number (also before a
    // currency sign)
    for (const char32_t dash : DashesAndMinuses()) {
        const bool minus = IsOneOfTheMinusSigns(dash);
        add(CharText(dash) + QStringLiteral("12"), minus ? std::optional<double>(-12) : std::nullopt);
        add(CharText(dash) + QStringLiteral("$12"), std::nullopt);
    }
    add(QString(QChar(0xFF0D)) + FullWidthOf(u'3') + FullWidthOf(Decimal) + FullWidthOf(u'7') + FullWidthOf(u'5'), -3.75);
    // a negative as accounts and people write it
    add(QStringLiteral("(12)"), -12);
    add(QStringLiteral("( 12 )"), -12);
    add(QStringLiteral("- 12"), -12);
    add(QStringLiteral("--12"), std::nullopt);
    add(QStringLiteral("(-12)"), std::nullopt);
    // no hexadecimal prefix, no currency sign or unit word
    for (const char* text : {"$12", "$10", "0x10", "x12", "x10", "12 kg", "EUR 12", "12$", "12 EUR", "$ 12", "%12"})
        add(QString::fromLatin1(text), std::nullopt);
    // blanks at either end are no part of the number
    for (const char32_t blank : Blanks()) {
        add(Character(blank) + QStringLiteral("12"), 12);
        add(QStringLiteral("12") + Character(blank), 12);
    }
    // and so are line breaks
    for (const char32_t lineBreak : LineBreaks()) {
        add(Character(lineBreak) + QStringLiteral("12"), 12);
        add(QStringLiteral("12") + Character(lineBreak), 12);
    }
    return t;
}

} // namespace testsupport
