// Numbers as the user's locale writes them, read back by the program's one
// reading of numbers: every value a text means, or no number, never a value
// the writer did not mean.

#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/Format.h"
#include "platform/core/text/SysUtils.h"
#include "tests/support/ShownNumberRules.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

std::optional<double> readIn(const char* locale, const char* text)
{
    const TFormatSettings fs = platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(locale)));
    double v = 0;
    if (!platform::TryStrToLocaleFloat(QString::fromUtf8(text), fs, v))
        return std::nullopt;
    return v;
}

TEST(LocaleNumber, ReadsWhatTheWriterMeant)
{
    const std::optional<double> none;
    const struct {
        const char* locale;
        const char* text;
        std::optional<double> value;
    } cases[] = {
        // exponents as the locales write them, and as the program does
        {"sv_SE", "1,5\u00D710^\u221207", 1.5e-7},
        {"sv_SE", "1,5E-7", 1.5e-7},
        {"fa_IR", "\u06F1\u066B\u06F5\u00D7\u06F1\u06F0^\u200E\u2212\u06F0\u06F7", 1.5e-7},
        {"ar_EG", "\u0661\u066B\u0665\u0627\u0633\u061C-\u0660\u0667", 1.5e-7},
        {"en_US", "1.5e+3", 1500},
        {"en_US", "1.5e", none},
        // a thousands separator only where it groups digits; one that
        // groups nothing makes no number, never another one than shown
        {"de_DE", "1.5", none},
        {"de_DE", "1.234,5", 1234.5},
        {"de_DE", "1.234", 1234},
        {"de_DE", "-1.234.567", -1234567},
        {"de_DE", "1234.5", none},
        {"de_DE", "1.23.4", none},
        {"de_DE", "1.234.5", none},
        {"de_DE", "1.5,3", none},
        {"de_DE", "12.34,5", none},
        {"en_US", "1,5", none},
        {"fr_FR", "1234.5", 1234.5},
        {"fr_FR", "1234,5", 1234.5},
        {"en_US", "1,234.5", 1234.5},
        {"en_US", "1,234,5", none},
        {"en_US", "1234,567.5", none},
        // where the locale groups no four-digit number, the toolkit keeps a
        // long number's first group whole
        {"pl_PL", "1234\u00A0567,25", 1234567.25},
        {"bg_BG", "1234\u00A0567,25", 1234567.25},
        {"pt_PT", "-1234\u00A0567,25", -1234567.25},
        {"es_ES", "1234.567,25", 1234567.25},
        {"es_ES", "1234.567", 1234567},
        {"es_ES", "1234.567.890", 1234567890},
        {"pl_PL", "1234\u00A0567", 1234567},
        {"es_ES", "1234.5", none},
        {"pl_PL", "1234\u00A056,5", none},
        {"de_DE", "1234.567,25", none},
        {"ru_RU", "1234\u00A0567,25", none},
        {"hi_IN", "12,34,567.5", 1234567.5},
        {"hi_IN", "1,23,45,678", 12345678},
        {"en_IN", "1,00,000", 100000},
        // groups of two only where the locale writes them
        {"en_US", "1,00,000", none},
        {"en_US", "12,34,567.5", none},
        {"de_DE", "1.00.000", none},
        {"sv_SE", "1\u00A0234,5", 1234.5},
        {"sv_SE", "1 234,5", 1234.5},
        {"fr_FR", "1\u202F234\u202F567,5", 1234567.5},
        {"sv_SE", "1 2", none},
        {"sv_SE", "12 kg", none},
        // de_CH: an apostrophe or U+2019 groups, "," is no group
        {"de_CH", "1,5", 1.5},
        {"de_CH", "1'234.5", 1234.5},
        {"de_CH", "1\u2019234.5", 1234.5},
        {"de_CH", "1'234'567", 1234567},
        {"de_CH", "1'23", none},
        // no locale writes a group after a leading zero: the thousands
        // separator there makes no number
        {"de_DE", "0.125", none},
        {"de_DE", "0.500", none},
        {"de_DE", "-0.001", none},
        {"de_DE", "00.125", none},
        {"de_DE", "0,125", 0.125},
        {"de_DE", "0.125,5", none},
        {"en_US", "0,125", none},
        {"en_US", "-0,125", none},
        {"en_US", "-0.125", -0.125},
        {"fr_FR", "0\u00A0125", none},
        {"fr_FR", "0\u202F125", none},
        {"de_CH", "0'125", none},
        {"hi_IN", "0,12,345", none},
        {"de_DE", "10.125", 10125},
        // signs: the minus sign, and the direction marks before it
        {"sv_SE", "\u22125", -5},
        {"sv_SE", "\u22121\u00A0234,5", -1234.5},
        {"ar_EG", "\u061C-\u0661\u066C\u0662\u0663\u0664\u066B\u0665", -1234.5},
        {"ar_EG", "\u061C-\u0661\u0662", -12},
        {"fa_IR", "\u200E\u2212\u06F1\u066B\u06F5", -1.5},
        // the hyphen-minus in full width (an input method's) and the small
        // one are minus signs; a dash or a hyphen is none
        {"ja_JP", "\uFF0D\uFF11\uFF12", -12},
        {"en_US", "\uFE6312", -12},
        {"en_US", "\u201012", none},
        {"en_US", "\u201112", none},
        {"en_US", "\u201212", none},
        {"en_US", "\u201312", none},
        {"en_US", "\u201412", none},
        {"en_US", "\u201512", none},
        {"en_US", "\u2E3A12", none},
        {"en_US", "+7", 7},
        {"en_US", "--7", none},
        {"en_US", "-", none},
        {"en_US", "", none},
        {"en_US", "x", none},
        {"en_US", " 7 ", 7},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = readIn(c.locale, c.text);
        EXPECT_EQ(read.has_value(), c.value.has_value()) << c.locale << " \"" << c.text << "\"";
        if (read && c.value) {
            EXPECT_DOUBLE_EQ(*read, *c.value) << c.locale << " \"" << c.text << "\"";
        }
    }
}

// What the program writes (FloatToStr, a grouped number) and what the
// locale writes (as a user copies it from another program) read back as the
// same value in every locale the toolkit knows.
TEST(LocaleNumber, EveryLocaleReadsBackItsWriting)
{
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 300);
    for (const QLocale& locale : locales) {
        const TFormatSettings fs = platform::FormatSettingsFromLocale(locale);
        const platform::ScopedFormatSettings scoped(fs);
        for (const double v : {1234.5, -0.001, 1e15, 1.5e-7, -1234567.25, 12.0}) {
            // "%n" writes two decimals
            QList<std::pair<QString, double>> texts{{FloatToStr(v), v},
                                                    {Format(QStringLiteral("%n"), {v}), std::round(v * 100) / 100}};
            // the toolkit's own writing, "1234.567,5" too where it keeps a
            // long number's first group whole
            texts.append({locale.toString(v, 'g', 15), v});
            // and its writing of whole numbers ("1234.568" in es_ES)
            texts.append({locale.toString(qlonglong(v * 1000)), double(qlonglong(v * 1000))});
            for (const auto& [text, meant] : texts) {
                double read = 0;
                const bool ok = platform::TryStrToLocaleFloat(text, fs, read);
                EXPECT_TRUE(ok && std::abs(read - meant) <= std::abs(meant) * 1e-12)
                    << locale.name().toStdString() << " \"" << text.toStdString() << "\" read " << read;
            }
        }
    }
}

// The one reader of a number a person wrote, under fixed seeds: texts drawn
// from every script's digits, the locale's signs and their full-width forms,
// the Arabic signs, the minus set and every dash, every blank, parentheses,
// "$", "0x" and unit letters, in locales drawn from all the toolkit knows,
// each held to what a person expects of it (ShownNumberRules.h; the fuzz
// target shown_number plays the same driver).
TEST(ShownNumber, FixedSeeds)
{
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
        uint64_t state = 0x9E3779B97F4A7C15ull * seed;
        const testsupport::NumberPick pick = [&state](int n) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return n <= 1 ? 0 : int(state % uint64_t(n));
        };
        for (int i = 0; i < 500; ++i) {
            QString played;
            const QString fault = testsupport::PlayShownNumber(pick, &played);
            ASSERT_TRUE(fault.isEmpty()) << "seed " << seed << " text " << i << " \"" << played.toStdString() << "\": " << fault.toStdString();
        }
    }
}

// Found by the fuzz target shown_number: in ka_GE and pl_PL, whose group
// sign is a no-break space and who write a first group of four whole,
// "1825\u00a0000" read as 1825000, with a no-break space after it as no
// number. A blank at either end is no part of the number, whichever blank.
TEST(ShownNumber, ABlankAfterAFirstGroupOfFourIsNoPartOfTheNumber)
{
    for (const char* locale : {"ka_GE", "pl_PL"}) {
        const TFormatSettings fs = platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(locale)));
        for (const QString& text : {QStringLiteral("1825\u00a0000"), QStringLiteral("1825\u00a0000\u00a0"), QStringLiteral("\u00a01825\u00a0000\u00a0"),
                                    QStringLiteral("\uff11825\u00a0000\u202f"), QStringLiteral("1825\u00a0000 ")}) {
            double value = 0;
            EXPECT_TRUE(platform::TryStrToShownFloat(text, fs, value)) << locale << " " << text.toStdString();
            EXPECT_EQ(value, 1825000) << locale << " " << text.toStdString();
        }
        double value = 0;
        EXPECT_FALSE(platform::TryStrToShownFloat(QStringLiteral("1825\u00a0000\u00a012"), fs, value)) << locale;
    }
}

} // namespace
