#pragma once

// The one reader of a number a person wrote (platform::ReadShownNumber and
// its TryStrToShown* values), held to what a person expects of any text,
// whatever it holds: the same number (or none) in every script's digits,
// with blanks at either end, after a minus or inside parentheses its
// negative, none after a dash, a currency sign or before a unit word; the
// whole-number reading the same number, never a rounded one; what the
// program writes of a number read back as the number it wrote. Played by the
// platform's tests under fixed seeds and by the fuzz target shown_number on
// the fuzzer's bytes: one driver, the texts drawn from the whole classes of
// OutsideForms.h and DashesAndMinuses.h.

#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "tests/support/DashesAndMinuses.h"
#include "tests/support/NumberTexts.h"
#include "tests/support/OutsideForms.h"

#include <QtCore/QLocale>

#include <cmath>
#include <functional>
#include <optional>

namespace testsupport {

// A pick among n choices (0..n-1), from a seeded generator or from bytes.
using NumberPick = std::function<int(int)>;

inline const QList<QLocale>& ShownNumberLocales()
{
    static const QList<QLocale> all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    return all;
}

namespace shownnumber {

inline std::optional<double> read(const QString& text, const TFormatSettings& settings)
{
    double value = 0;
    if (!platform::TryStrToShownFloat(text, settings, value))
        return std::nullopt;
    return value;
}

inline bool sameReading(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

inline QString shown(std::optional<double> v)
{
    return v ? QString::number(*v, 'g', 17) : QStringLiteral("no number");
}

// Whether a text's first character that shows is a digit: a number the
// text shows without a sign or parentheses of its own.
inline bool startsWithDigit(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && QChar::isDigit(t.toUcs4().front());
}

} // namespace shownnumber

// The first rule the reader breaks for Text in Settings, or an empty text.
// Zero, Blank and Dash pick the script, the blank and the dash the rules are
// played with.
inline QString ShownNumberFault(const QString& Text, const TFormatSettings& Settings, char32_t Zero, char32_t Blank, char32_t Dash)
{
    using namespace shownnumber;
    const std::optional<double> value = read(Text, Settings);
    const std::optional<platform::LocaleNumber> number = platform::ReadShownNumber(Text, Settings);
    const QString at = QStringLiteral(" for \"") + Text + QStringLiteral("\": ");
    if (value && !number)
        return QStringLiteral("a value without a number") + at + shown(value);

    // the whole-number readings: the same number, never a fraction cut
    qint64 whole = 0;
    if (platform::TryStrToShownWhole(Text, Settings, whole)) {
        if (!value || double(whole) != *value || number->decimal || number->exponent)
            return QStringLiteral("a whole number ") + QString::number(whole) + at + shown(value);
    } else if (value && number && !number->decimal && !number->exponent && std::fabs(*value) < 9e15) {
        return QStringLiteral("no whole number") + at + shown(value);
    }
    int small = 0;
    if (platform::TryStrToShownInt(Text, Settings, small) != (value && whole == qint64(small) && std::fabs(*value) < 2147483648.0 &&
                                                               platform::TryStrToShownWhole(Text, Settings, whole)))
        return QStringLiteral("an int that is not the whole number") + at + shown(value);

    // blanks at either end are no part of the number
    const QString blank = Character(Blank);
    if (!sameReading(read(blank + Text + blank, Settings), value))
        return QStringLiteral("blanks at both ends change") + at + shown(value);
    for (const char32_t lineBreak : LineBreaks())
        if (!sameReading(read(Text + Character(lineBreak), Settings), value)
            || !sameReading(read(Character(lineBreak) + Text, Settings), value))
            return QStringLiteral("a line break at one end changes") + at + shown(value);

    // the same number in the digits of another script (a text already
    // mixing scripts, or an exponent written with "^10", is left out)
    bool onlyLatin = !Text.contains(u'^');
    QString inScript;
    for (const char32_t c : Text.toUcs4()) {
        if (c >= U'0' && c <= U'9')
            inScript += Character(Zero + (c - U'0'));
        else {
            if (QChar::isDigit(c))
                onlyLatin = false;
            inScript += Character(c);
        }
    }
    if (onlyLatin && !sameReading(read(inScript, Settings), value))
        return QStringLiteral("another script's digits change ") + inScript + at + shown(value);

    if (!startsWithDigit(Text))
        return {};
    // a number the text shows without its own sign: a minus or parentheses
    // give its negative; a dash, a currency sign or a unit word no number
    const std::optional<double> negative = value ? std::optional<double>(-*value) : std::nullopt;
    const struct {
        QString text;
        std::optional<double> expected;
    } around[] = {
        {QStringLiteral("(") + Text.trimmed() + QStringLiteral(")"), negative},
        {QStringLiteral("-") + Text.trimmed(), negative},
        {QString(QChar(0x2212)) + blank + Text.trimmed(), negative},
        {Character(Dash) + Text.trimmed(), IsOneOfTheMinusSigns(Dash) ? negative : std::nullopt},
        {QStringLiteral("$") + Text.trimmed(), std::nullopt},
        {Text.trimmed() + QStringLiteral(" kg"), std::nullopt},
    };
    for (const auto& a : around)
        if (!sameReading(read(a.text, Settings), a.expected))
            return QStringLiteral("\"") + a.text + QStringLiteral("\" reads as ") + shown(read(a.text, Settings)) + at + shown(value);

    // what the program writes of the number (to its fifteen digits) reads
    // back as the number it wrote
    if (value && std::isfinite(*value)) {
        const platform::ScopedFormatSettings scoped(Settings);
        const QString written = FloatToStr(*value);
        const std::optional<double> again = read(written, Settings);
        if (!again || FloatToStr(*again) != written)
            return QStringLiteral("the written \"") + written + QStringLiteral("\" reads as ") + shown(again) + at + shown(value);
    }
    return {};
}

namespace shownnumber {

// The pieces a person's number text is made of, in the locale's signs.
inline QString drawPiece(const NumberPick& pick, const TFormatSettings& s)
{
    switch (pick(14)) {
    case 0:
    case 1:
    case 2: return QString::number(pick(1000));
    case 3: return QString(s.DecimalSeparator);
    case 4: return s.ThousandSeparator.isNull() ? QStringLiteral(",") : QString(s.ThousandSeparator);
    case 5: return QString(FullWidthOf(pick(2) ? s.DecimalSeparator : s.ThousandSeparator));
    case 6: return QString(QChar(pick(2) ? 0x066B : 0x066C));
    case 7: return QString(QChar(QStringLiteral(".,'")[pick(3)]));
    case 8: return CharText(DashesAndMinuses()[size_t(pick(int(DashesAndMinuses().size())))]);
    case 9: return Character(Blanks()[size_t(pick(int(Blanks().size())))]);
    case 10: return QString(QChar(QStringLiteral("()+$%xE")[pick(7)]));
    case 11: return DigitsOfScript(pick(100), DigitZeros()[size_t(pick(int(DigitZeros().size())))]);
    case 12: return QStringLiteral("0x");
    default: return QString(FullWidthOf(QChar(u'0' + pick(10))));
    }
}

} // namespace shownnumber

// One text drawn and judged: the locale, the script, the blank and the dash
// the rules are played with, then the text's pieces.
inline QString PlayShownNumber(const NumberPick& pick, QString* played = nullptr)
{
    const QList<QLocale>& locales = ShownNumberLocales();
    const QLocale& locale = locales[pick(int(locales.size()))];
    const TFormatSettings settings = platform::FormatSettingsFromLocale(locale);
    const char32_t zero = DigitZeros()[size_t(pick(int(DigitZeros().size())))];
    const char32_t blank = Blanks()[size_t(pick(int(Blanks().size())))];
    const char32_t dash = DashesAndMinuses()[size_t(pick(int(DashesAndMinuses().size())))];
    QString text;
    for (int n = 1 + pick(6); n > 0; --n)
        text += shownnumber::drawPiece(pick, settings);
    if (played)
        *played = text;
    const QString fault = ShownNumberFault(text, settings, zero, blank, dash);
    return fault.isEmpty() ? fault : locale.name() + QStringLiteral(": ") + fault;
}

} // namespace testsupport
