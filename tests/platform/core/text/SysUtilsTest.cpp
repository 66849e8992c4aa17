/*
 * Checks the conversions between numbers and text, trimming, and the case and comparison helpers.
 * Whole numbers and floats are parsed in three styles: returning a default, reporting success
 * through a flag, and raising EConvertError. The tables run the first two over the same rows so
 * that they cannot drift apart. Writing a float is checked against printf and by reading the
 * result back. Tests that depend on the user's separators install their own settings for the
 * scope.
 */
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

struct WholeCase {
    const char16_t* text;
    int expected; // the default when the text is refused
};

// Marks a refused row. No accepted row may expect this number, because the test derives from it
// whether the parse should succeed.
constexpr int def = 424242;

TEST(StrToIntDef, LenientRules)
{
    // Hexadecimal text gives a 32-bit pattern and the sign is applied after it: $FFFFFFFF is -1,
    // so -$FFFFFFFF is 1. Leading zeros do not count toward the width, so $000000001 is accepted
    // and $100000000 is not. Decimal text has to fit the signed range. Blanks may lead but not
    // follow.
    const WholeCase cases[] = {
        {u"42", 42},
        {u"  42", 42},
        {u"\t7", 7},
        {u" -5", -5},
        {u"+8", 8},
        {u"007", 7},
        {u"$FF", 255},
        {u"$ff", 255},
        {u"0x1A", 26},
        {u"0X1a", 26},
        {u"-$10", -16},
        {u"2147483647", std::numeric_limits<int>::max()},
        {u"-2147483648", std::numeric_limits<int>::min()},
        {u"$7FFFFFFF", std::numeric_limits<int>::max()},
        {u"$80000000", std::numeric_limits<int>::min()}, // hexadecimal: the bit pattern
        {u"$FFFFFFFF", -1},
        {u"0xFF000005", int(0xFF000005u)},
        {u"$000000001", 1},
        {u"-$FFFFFFFF", 1},
        // refused: the default comes back
        {u"", def},
        {u"   ", def},
        {u"5x", def},
        {u"5 ", def},
        {u"1.5", def},
        {u"-", def},
        {u"+", def},
        {u"$", def},
        {u"0x", def},
        {u"--5", def},
        {u"- 5", def},
        {u"0x-5", def},
        {u"$FG", def},
        {u"x1A", def},
        {u"\uFF11\uFF12", def}, // full-width digits
        {u"2147483648", def},
        {u"-2147483649", def},
        {u"$100000000", def},
        {u"99999999999999999999999", def},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToIntDef(text, def), c.expected) << "text: \"" << text.toStdString() << '"';
        int value = 12345;
        EXPECT_EQ(TryStrToInt(text, value), c.expected != def) << text.toStdString();
    }
}

TEST(ReadLeadingInt, KeepsTheDigitsReadBeforeTheFirstMisfit)
{
    // Here a misfit ends the number instead of refusing it, and a text without a leading digit
    // gives 0. Nothing checks the range: 99999999999 less 23 times 2^32 leaves 1215752191.
    const WholeCase cases[] = {
        {u"12abc", 12},
        {u"  -7;", -7},
        {u"\t5", 5},
        {u"+8", 8},
        {u"$1Fg", 31},
        {u"0x10z", 16},
        {u"$FFFFFFFF", -1},
        {u"-2147483648", std::numeric_limits<int>::min()},
        {u"99999999999", 1215752191}, // wraps at 32 bits
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u"0x", 0},
        {u"0x-5", 0},
        {u"1.5", 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ReadLeadingInt(text), c.expected) << "text: \"" << text.toStdString() << '"';
    }
}

TEST(StrToIntDef, RefusedTextLeavesTryValueUntouched)
{
    int value = 77;
    // Two digits are read before the misfit, yet the caller's variable must not see the 12.
    EXPECT_FALSE(TryStrToInt("12a", value));
    EXPECT_EQ(value, 77);
}

TEST(StrToInt64Def, FullRangeAndOverflow)
{
    EXPECT_EQ(StrToInt64Def("9223372036854775807", 0), std::numeric_limits<qint64>::max());
    EXPECT_EQ(StrToInt64Def("-9223372036854775808", 0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(StrToInt64Def("9223372036854775808", -3), -3);
    // Forty set bits are past the 32-bit range but still positive in 64. Sixteen F digits fill the
    // pattern and read as -1, and a seventeenth significant digit is refused.
    EXPECT_EQ(StrToInt64Def("$FFFFFFFFFF", 0), 0xFFFFFFFFFFLL);
    EXPECT_EQ(StrToInt64Def("$FFFFFFFFFFFFFFFF", 0), -1);
    EXPECT_EQ(StrToInt64Def("$10000000000000000", -3), -3);
    EXPECT_EQ(StrToInt64Def("-9223372036854775809", -3), -3);
}

TEST(StrToInt, StrictParseRaisesConvertError)
{
    EXPECT_EQ(StrToInt(" -12"), -12);
    EXPECT_EQ(StrToInt64("$100"), 256);
    // The last text is 2^32, which would come out as 0 if the parser wrapped instead of checking
    // the range.
    for (const char* bad : {"", "abc", "12x", "4294967296"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const EConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(bad)));
            EXPECT_STREQ(e.what(), e.Message().toUtf8().constData());
        }
    }
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

// One row for the float parsers; value counts only when ok is true.
struct FloatCase {
    const char* text;
    bool ok;
    double value;
};

TEST(StrToFloat, AcceptsCommaAndDot)
{
    // Blanks are allowed on both sides, unlike in whole numbers. A text may hold one separator,
    // comma or dot, so there is no grouping and "1,2.3" is refused. An exponent needs digits, and
    // 1e400 is refused because it exceeds the range of a double.
    const FloatCase cases[] = {
        {"1.5", true, 1.5},
        {"1,5", true, 1.5},
        {" -2.25 ", true, -2.25},
        {"+3", true, 3.0},
        {"1e3", true, 1000.0},
        {"1,5E-2", true, 0.015},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"0", true, 0.0},
        {"", false, 0},
        {" ", false, 0},
        {"abc", false, 0},
        {"1.2.3", false, 0},
        {"1,2.3", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1e400", false, 0},
        {"--1", false, 0},
        {"1 5", false, 0},
        {".", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        // No row parses to this number, so finding it again after a refusal shows that the
        // variable was not written.
        double v = -99.0;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -99.0) << c.text;
        EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, 7.0), c.ok ? c.value : 7.0) << c.text;
    }
    EXPECT_THROW(StrToFloat("1.x"), EConvertError);
}

// Varies the decimal separator alone and fixes the other settings, which keeps the expected texts
// independent of the machine.
TFormatSettings settingsWithDecimal(QChar separator)
{
    TFormatSettings s;
    s.DecimalSeparator = separator;
    s.ThousandSeparator = u' ';
    s.DateSeparator = u'.';
    s.TimeSeparator = u':';
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    return s;
}

TEST(FloatToStr, ShortestFormWithUsersSeparator)
{
    const platform::ScopedFormatSettings comma(settingsWithDecimal(u','));
    // At most 15 significant digits are shown, which hides the binary tail of 0.1 + 0.2 and rounds
    // two thirds up to a final 7. The exponent form starts at 1E15 upward and below 0,00001
    // downward.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {1.5, "1,5"},
        {-2.5, "-2,5"},
        {100.0, "100"},
        {123.456, "123,456"},
        {1.0 / 3.0, "0,333333333333333"},
        {2.0 / 3.0, "0,666666666666667"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {-1.25e20, "-1,25E20"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {1.5e-7, "1,5E-7"},
        {0.1 + 0.2, "0,3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value).toStdString(), c.text) << c.value;
}

TEST(FloatToStr, SeparatorThatIsNeitherCommaNorDotBecomesComma)
{
    {
        const platform::ScopedFormatSettings dot(settingsWithDecimal(u'.'));
        EXPECT_EQ(FloatToStr(2.75), "2.75");
    }
    {
        // U+066B is the Arabic decimal separator, a valid user setting that must not reach the
        // written number.
        const platform::ScopedFormatSettings arabic(settingsWithDecimal(QChar(0x066B)));
        EXPECT_EQ(FloatToStr(2.75), "2,75");
    }
}

// The digits are the 15 significant ones printf's %.14e gives, over the
// whole range of doubles and both separators.
TEST(FloatToStr, DigitsAreThoseOfPrintf)
{
    // The fixed seed gives the same values in each run, so a reported mismatch can be repeated.
    std::mt19937_64 rng(7);
    int mismatches = 0;
    for (int k = 0; k < 20000; ++k) {
        // Scales an integer below about 1e9 by a power of two from -1000 to 899, with the sign
        // alternating, which spans very small to very large values without overflowing.
        double value = std::ldexp(double(rng() % 1000000007) * (k % 2 ? 1 : -1), int(rng() % 1900) - 1000);
        // Each third value is instead a whole number within a million of zero divided by a power
        // of ten up to 10^11, to cover short decimals near the switch between the two notations.
        // The cast comes before the subtraction, which would otherwise wrap in unsigned
        // arithmetic.
        if (k % 3 == 0)
            value = double(qint64(rng() % 2000001) - 1000000) / std::pow(10.0, double(rng() % 12));
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.14e", value);
        const QString text = FloatToStr(value, u'.');
        // Back to d.ddd...e+x: the digits without trailing zeros and the exponent.
        const int exponent = std::atoi(std::strchr(printed, 'e') + 1);
        // Both texts are cut down to bare digits before they are compared: -1.25000000000000e+20
        // and -1.25E20 both become 125.
        QString digits = QString::fromLatin1(printed, std::strchr(printed, 'e') - printed).remove(u'.').remove(u'-');
        while (digits.size() > 1 && digits.endsWith(u'0'))
            digits.chop(1);
        const qsizetype e = text.indexOf(u'E');
        QString shown = e >= 0 ? text.left(e) : text;
        shown.remove(u'-').remove(u'.');
        // Plain notation puts zeros in front that printf's form does not have: 0.00001 turns into
        // 000001 and then into 1.
        while (shown.size() > 1 && shown.startsWith(u'0'))
            shown.remove(0, 1);
        while (shown.size() > 1 && shown.endsWith(u'0'))
            shown.chop(1);
        // Plain notation has no exponent to compare, so only its digits and sign are checked.
        const bool sameExponent = e < 0 || text.mid(e + 1).toInt() == exponent;
        // The counter moves only when one of the checks before it has failed. Reports stop after
        // ten, while the total is still tested at the end.
        if ((shown != digits || !sameExponent || text.startsWith(u'-') != (value < 0)) && ++mismatches <= 10)
            ADD_FAILURE() << printed << " shown as " << text.toStdString();
        if (FloatToStr(value, u',') != QString(text).replace(u'.', u','))
            ADD_FAILURE() << printed << " differs with a comma";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatToStr, ReadsBackThroughStrToFloat)
{
    const platform::ScopedFormatSettings comma(settingsWithDecimal(u','));
    // the ends of the range too: the largest number rounded to 15 digits
    // would lie past it and read as no number
    const double largest = std::numeric_limits<double>::max();
    for (double v : {0.1, -7.125, 123456.789, 1e-5, 3.0e200, 1.0 / 7.0, largest, -largest,
                     std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()}) {
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << v << " written as " << FloatToStr(v).toStdString();
        // Digits past the fifteenth are lost, so 1/7 comes back only nearly equal. For the
        // smallest denormal the tolerance itself underflows to zero, and the value has to return
        // exactly.
        EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << v;
        double again = 0;
        ASSERT_TRUE(platform::TryStrToLocaleFloat(FloatToStr(v), FormatSettings(), again)) << v;
        // Both parsers read the same text, so here the results must be identical and not merely
        // close.
        EXPECT_EQ(again, back) << v;
    }
}

TEST(Trim, RemovesEveryCharacterUpToSpace)
{
    EXPECT_EQ(Trim(QString::fromUtf8("\t a b \r\n")), "a b");
    // Control characters go as blanks do, the zero character included. The no-break space below
    // has a higher code than the space and stays.
    EXPECT_EQ(Trim(QString(QChar(1)) + "x" + QChar(0x1F) + QChar(0)), "x");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(QString::fromUtf8("\u00A0x\u00A0")), QString::fromUtf8("\u00A0x\u00A0"));
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
}

TEST(UpperCase, ChangesAsciiLettersOnly)
{
    EXPECT_EQ(UpperCase(QString::fromUtf8("abz\u00E4\u00DF-1")), QString::fromUtf8("ABZ\u00E4\u00DF-1"));
    EXPECT_EQ(LowerCase(QString::fromUtf8("ABZ\u00C4")), QString::fromUtf8("abz\u00C4"));
    EXPECT_TRUE(SameText("Abc", "aBC"));
    // Without the Ansi prefix only ASCII letters are matched regardless of case, so the two
    // umlauts differ here and agree in the next line.
    EXPECT_FALSE(SameText(QString::fromUtf8("\u00E4"), QString::fromUtf8("\u00C4")));
    EXPECT_TRUE(AnsiSameText(QString::fromUtf8("\u00E4"), QString::fromUtf8("\u00C4")));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_LT(CompareText("ab", "ABC"), 0);
}

// An accented letter as one character and as the letter followed by its
// combining accent is one text to the locale-aware comparison, with or
// without the case, and both forms stand at the same place among other texts.
TEST(AnsiCompareText, BothFormsOfAnAccentedLetterAreOneText)
{
    const QString composed = QString::fromUtf8("caf\u00E9");
    const QString combining = QString::fromUtf8("cafe\u0301");
    const struct {
        QString first;
        QString second;
    } same[] = {
        {composed, combining},
        {QString::fromUtf8("CAF\u00C9"), combining},
        {QString::fromUtf8("CAFE\u0301"), composed},
        {QString::fromUtf8("\u00C5ngstr\u00F6m"), QString::fromUtf8("A\u030Angstro\u0308m")},
    };
    // Each pair is compared in both directions, since equality has to be symmetric.
    for (const auto& c : same) {
        EXPECT_EQ(AnsiCompareText(c.first, c.second), 0) << c.first.toStdString() << " " << c.second.toStdString();
        EXPECT_EQ(AnsiCompareText(c.second, c.first), 0) << c.first.toStdString() << " " << c.second.toStdString();
        EXPECT_TRUE(AnsiSameText(c.first, c.second)) << c.first.toStdString() << " " << c.second.toStdString();
    }
    // Reduces a result to -1, 0 or 1: only the direction of a comparison has a meaning, so its
    // size must not decide the test.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // The unaccented cafe is in the list to show that the accent still counts, and the two
    // spellings of the longer word show that a shared beginning is not enough for equality.
    for (const char* other : {"cafe", "cafeteria", "caf\u00E9s", "cafe\u0301s", "cafd", "cag", ""}) {
        const QString text = QString::fromUtf8(other);
        EXPECT_EQ(sign(AnsiCompareText(composed, text)), sign(AnsiCompareText(combining, text))) << other;
        EXPECT_NE(AnsiCompareText(composed, text), 0) << other;
        EXPECT_FALSE(AnsiSameText(combining, text)) << other;
    }
}

TEST(IntToHex, BitPatternAtItsOwnWidth)
{
    // The second argument is a minimum and does not shorten: -1 keeps all eight digits of an int
    // although two were asked for. The type of the first argument sets the width, so the same -1
    // as a qint64 gives sixteen. Zero still gives one digit when none is asked for.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(qint64(-1), 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(quint8(0xAB), 1), "AB");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(std::numeric_limits<quint64>::max()), "18446744073709551615");
    EXPECT_EQ(IntToStr(std::numeric_limits<qint64>::min()), "-9223372036854775808");
}

} // namespace
