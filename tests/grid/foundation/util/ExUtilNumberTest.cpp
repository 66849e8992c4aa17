#include "grid/foundation/util/ExUtilNumber.h"

#include "platform/core/locale/NumberText.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "tests/support/DashesAndMinuses.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DetectNumberKind, JudgesTextsInAnEnglishLocale)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    const std::pair<const char*, int> cases[] = {
        {"", nkNoNumber},         {"123", nkInteger},       {"-123", nkInteger},    {"-", nkInteger},
        {"1.5", nkFloat},         {"1,000.5", nkFloat},     {"1,000,000", nkInteger}, {"1,00,0", nkNoNumber},
        {"1.5E-3", nkScientific}, {"-1.5e-3", nkScientific}, {"1E5", nkScientific},  {"1E", nkNoNumber},
        {"E5", nkNoNumber},       {"1E5E2", nkNoNumber},    {"--5", nkNoNumber},    {"1-2", nkNoNumber},
        {"1.2.3", nkNoNumber},    {"12a", nkNoNumber},      {"1 2", nkNoNumber},    {"1,5E3", nkNoNumber},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(DetectNumberKind(text), kind) << text;
}

TEST(DetectNumberKind, FollowsTheLocaleSeparators)
{
    platform::ScopedFormatSettings locale(gridtest::GermanStyle());
    EXPECT_EQ(DetectNumberKind("1,5"), nkFloat);
    EXPECT_EQ(DetectNumberKind("1.000,5"), nkFloat);
    EXPECT_EQ(DetectNumberKind("1,5,5"), nkNoNumber);
}

// The short way for plain digit texts must agree with the general reader on
// every text, the ones it turns down included.
TEST(ParseDecimalNumber, ReadsAsQStringToDoubleDoes)
{
    const char* cases[] = {
        "0",    "12",    "-12",  "+12",   " 7 ",  "1.5",  ".5",     "5.",      "-.5",   "1e5",  "1E-3",
        "+1e+3", "007",  "",     " ",     "-",    "+",    ".",      "1e",      "e5",    "+-1",  "++1",
        "--1",  "1+2",   "1-",   "1..2",  "1e5e2", "1,5", "inf",    "nan",     "12a",   "1 2",  "1e999",
        "1e-400", "123456789012345678901234567890", "\t3\n",
    };
    for (const char* text : cases) {
        bool expectedOk = false;
        const double expected = QString::fromLatin1(text).toDouble(&expectedOk);
        double value = -1;
        const bool ok = ParseDecimalNumber(QString::fromLatin1(text), value);
        EXPECT_EQ(ok, expectedOk) << text;
        if (ok && expectedOk && !std::isnan(expected)) {
            EXPECT_EQ(value, expected) << text;
        }
    }
}

TEST(ExtractNumericText, KeepsTheNumberOfADisplayedValue)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"(1,234.50)", "-1234.50"},
        {"USD 12", "12"},
        // a word before the number that begins with an exponent's letter
        {"EUR 12.50", "12.50"},
        {"EUR -3.25", "-3.25"},
        {"12 kg", "12"},
        {"  -$ 7.5 ", "-7.5"},
        {"1.5E-3x", "1.5E-3"},
        {"\u22125", "-5"},
        {"\u200e\u22121,234.5", "-1234.5"},
        // the hyphen-minus in full width, the small one; a dash is no minus
        {"\uFF0D\uFF11\uFF12", "-12"},
        {"\uFE6312", "-12"},
        {"\u201312", ""},
        {"\u201412", ""},
        {"\u201012", ""},
        {"\u2015 12", ""},
        {"x", ""},
        {"   ", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExtractNumericText(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

TEST(ExtractNumericText, WritesTheLocaleDecimalSeparatorAsPoint)
{
    platform::ScopedFormatSettings locale(gridtest::GermanStyle());
    EXPECT_EQ(ExtractNumericText("USD 1.234,5"), "1234.5");
    EXPECT_EQ(NormalizeNumberText("a1.234,5"), "a1234.5");
}

// The number a cell's text shows, as the grid's number reading takes it in
// the user's locale: never a value the writer did not mean ("1.5" written
// under en_US and read in de_DE is 1.5, never 15), an exponent in the
// locale's writing is part of the number, and a text whose separators group
// no digits is no number.
TEST(ExtractNumericText, ReadsTheNumberTheLocaleWrites)
{
    const struct {
        const char* locale;
        const char* text;
        const char* number;
    } cases[] = {
        {"sv_SE", "1,5\u00D710^\u221207", "1.5E-07"},
        {"fa_IR", "\u06F1\u066B\u06F5\u00D7\u06F1\u06F0^\u200E\u2212\u06F0\u06F7", "1.5E-07"},
        {"sv_SE", "1,5E-7 m", "1.5E-7"},
        {"de_DE", "1.5", ""},
        {"de_DE", "\u20AC 1.234,5", "1234.5"},
        {"de_DE", "1.234.5", ""},
        {"en_US", "1,5", ""},
        {"de_CH", "1,5", "1.5"},
        {"de_CH", "1'234.5", "1234.5"},
        {"de_CH", "CHF 1\u2019234.50", "1234.50"},
        {"sv_SE", "12 kg", "12"},
        {"sv_SE", "\u22121\u00A0234,5", "-1234.5"},
        {"ar_EG", "\u061C-\u0661\u066C\u0662\u0663\u0664\u066B\u0665", "-1234.5"},
        {"fr_FR", ".5", ".5"},
        {"fr_FR", "-.25", "-.25"},
        {"fr_FR", "$.75", ".75"},
        {"fi_FI", ".5", ".5"},
        {"ar_EG", ",5", ".5"},
        {"de_CH", ",5", ".5"},
        {"en_US", "$.75", ".75"},
        // more digits after a blank or mark the reader did not take: no
        // number, never the digits the text starts with
        {"en_US", "1 234,5", ""},
        {"en_US", "1\u00A0234,5", ""},
        {"en_US", "1'234.5", ""},
        {"en_US", "1_000", ""},
        {"fr_FR", "1'234.5", ""},
        {"en_US", "12 kg 5", "12"},
        // digits beyond the basic plane, the first one too
        {"ff_Adlm_GH", "\uFF0D\U0001E951\u2E41\U0001E952\U0001E953\U0001E954", "-1234"},
        {"ccp_BD", "\U00011137\U00011138", "12"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(ExtractNumericText(QString::fromUtf8(c.text)), QString::fromUtf8(c.number)) << c.locale << " " << c.text;
    }
}

// Every dash and minus-like sign of the whole class: a minus of the one set
// before a number makes it negative, any other makes the text no number to
// every reader (the kind of number, the extraction the sum and Floats read,
// the one reader the sort and the filter ask), in full-width digits too.
TEST(ExtractNumericText, EveryDashIsAMinusOfTheSetOrMakesNoNumber)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    ASSERT_GT(testsupport::DashesAndMinuses().size(), size_t(25));
    for (const char32_t mark : testsupport::DashesAndMinuses()) {
        const bool minus = mark <= 0xFFFF && platform::IsMinusSign(QChar(char16_t(mark)));
        EXPECT_NE(minus, platform::IsNumberDash(mark)) << std::hex << uint(mark);
        for (const QString& digits : {QStringLiteral("12"), QStringLiteral("\uFF11\uFF12"), QStringLiteral(" 12")}) {
            const QString text = testsupport::CharText(mark) + digits;
            const std::string where = QString::number(uint(mark), 16).toStdString() + " " + text.toStdString();
            const bool read = platform::ReadLocaleNumber(text, FormatSettings()).has_value();
            const std::optional<platform::LocaleNumber> shown = platform::ReadShownNumber(text, FormatSettings());
            EXPECT_EQ(ExtractNumericText(text), minus ? QStringLiteral("-12") : QString()) << where;
            EXPECT_EQ(DetectNumberKind(text) == nkInteger, minus) << where;
            EXPECT_EQ(read, minus && digits[0] != u' ') << where;
            EXPECT_EQ(shown ? shown->plain : QString(), minus ? QStringLiteral("-12") : QString()) << where;
        }
        // after the number as "-" after it
        const QString trailing = QStringLiteral("12") + testsupport::CharText(mark);
        EXPECT_EQ(ExtractNumericText(trailing), minus ? QStringLiteral("12-") : QStringLiteral("12")) << std::hex << uint(mark);
    }
}

TEST(ClampToLimits, TreatsZeroOrLessAsNoLimit)
{
    struct Case {
        int value, minimum, maximum, expected;
    };
    const Case cases[] = {
        {5, 3, 3, 5},   {50, 0, 10, 10}, {-5, 0, 10, -5}, {1, 2, 10, 2},
        {7, 2, 10, 7},  {50, 2, 0, 50},  {1, 2, -1, 2},   {-9, -5, 5, -9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampToLimits(c.value, c.minimum, c.maximum), c.expected)
            << c.value << " in " << c.minimum << ".." << c.maximum;
    EXPECT_EQ(MaxOfTwo(-1, 4), 4);
    EXPECT_EQ(MinOfTwo(-1, 4), -1);
}

} // namespace
