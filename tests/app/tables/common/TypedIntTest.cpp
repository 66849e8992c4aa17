// How the table checks read a whole number typed into a cell.

#include "app/tables/common/TableEditorFrame.h"

#include "app/shell/UComon.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/locale/FormatSettings.h"

#include "platform/core/locale/NumberText.h"
#include "tests/support/DashesAndMinuses.h"
#include "tests/support/OutsideForms.h"

#include <gtest/gtest.h>

namespace {

// The settings of a locale that groups with "," and writes "." as its
// decimal sign, so the cases read the same on every machine.
platform::ScopedFormatSettings PointLocale()
{
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = u'.';
    settings.ThousandSeparator = u',';
    return platform::ScopedFormatSettings(settings);
}

// A number field reads a whole number as the grid reads a number a person
// wrote: blanks at both ends taken, a fraction refused, "$", "x" and "0x" no
// hexadecimal prefix; anything else is the caller's default.
TEST(TypedInt, TheOneReaderOfAWholeNumberWithTheCallersDefault)
{
    const auto scoped = PointLocale();
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"502", 502},   {"  502", 502},  {"\t+502", 502}, {"-7", -7},          {"x1F6", -1},
        {"X1f6", -1},   {"-x10", -1},    {" x10", -1},    {"0x1F6", -1},       {"$1F6", -1},
        {"x10", -1},    {"$10", -1},     {"12 ", 12},     {" 12", 12},         {" 12 ", 12},
        {"502 ", 502},  {"", -1},        {" ", -1},       {"x", -1},           {"xx1", -1},
        {"5 02", -1},   {"1.5", -1},     {"12.0", -1},    {"1E3", -1},         {"1,234", 1234},
        {"(12)", -12},  {"- 12", -12},   {"12 kg", -1},   {"4294967296", -1},  {"2147483647", 2147483647},
        {"x7FFFFFFF", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed_Int(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(Typed_Int(QStringLiteral("abc"), 0), 0);
    EXPECT_EQ(Typed_Int(QStringLiteral("x1"), 0), 0);
    int value = 0;
    EXPECT_TRUE(Typed_Whole(QStringLiteral("12 "), value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(Typed_Whole(QStringLiteral("x10"), value));
}

// The fields that are hexadecimal by design read "$", "x", "X", "0x" and "0X"
// (after a sign) as the prefix of a hexadecimal number, any other text as a
// number field does.
TEST(TypedInt, HexadecimalFieldsTakeThePrefixes)
{
    const auto scoped = PointLocale();
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"x1F6", 502}, {"X1f6", 502},  {"-x10", -16}, {" x10", 16},       {"0x1F6", 502},
        {"$1F6", 502}, {"x10 ", 16},   {"502", 502},  {" 502 ", 502},     {"x", -1},
        {"xx1", -1},   {"0xG", -1},    {"1.5", -1},   {"x7FFFFFFF", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed_Hex_Int(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Every blank a person writes may stand at either end of a number, and the
// digits of every script the toolkit knows are their values: the number
// reads as in "0".."9".
TEST(TypedInt, AnyBlankAtEitherEndAndDigitsOfAnyScriptAreTheNumber)
{
    const auto scoped = PointLocale();
    for (const char32_t blank : testsupport::Blanks()) {
        EXPECT_EQ(Typed_Int(testsupport::Character(blank) + QStringLiteral("502")), 502) << std::hex << quint32(blank);
        EXPECT_EQ(Typed_Int(QStringLiteral("502") + testsupport::Character(blank)), 502) << std::hex << quint32(blank);
        EXPECT_EQ(Typed_Hex_Int64(testsupport::Character(blank) + QStringLiteral("x1F6")), 502)
            << std::hex << quint32(blank);
    }
    for (const char32_t zero : testsupport::DigitZeros()) {
        EXPECT_EQ(Typed_Int(testsupport::DigitsOfScript(1536, zero)), 1536) << std::hex << quint32(zero);
        EXPECT_EQ(Typed_Int(QStringLiteral("-") + testsupport::DigitsOfScript(7, zero)), -7) << std::hex << quint32(zero);
    }
    // a character that shows nothing is read as the grid's cells read it
    for (const QString& text : {QStringLiteral("\u200B502"), QStringLiteral("502\u200B"), QStringLiteral("5\u200B02")}) {
        int shown = -1;
        platform::TryStrToShownInt(text, FormatSettings(), shown);
        EXPECT_EQ(Typed_Int(text), shown) << text.toStdString();
    }
}

// Every minus of the one set before a number is its minus; any other dash
// makes no number, as in the grid's own cells. So too the factors typed.
TEST(TypedInt, EveryMinusSignIsTheMinusAndADashNoNumber)
{
    const auto scoped = PointLocale();
    for (const char32_t mark : testsupport::DashesAndMinuses()) {
        const bool minus = mark <= 0xFFFF && platform::IsMinusSign(QChar(char16_t(mark)));
        const QString text = testsupport::CharText(mark);
        EXPECT_EQ(Typed_Int(text + QStringLiteral("7")), minus ? -7 : -1) << std::hex << quint32(mark);
        EXPECT_EQ(Typed_Hex_Int64(text + QStringLiteral("x10")), minus ? -16 : -1) << std::hex << quint32(mark);
        float factor = 0;
        EXPECT_EQ(Str_To_Float_Sep(text + QStringLiteral("2.5"), u'.', factor), minus) << std::hex << quint32(mark);
        if (minus) {
            EXPECT_EQ(factor, -2.5f) << std::hex << quint32(mark);
        }
    }
}

TEST(TypedInt, SixtyFourBitFormReadsAddressesAndStorageNumbersBeyond32Bits)
{
    const auto scoped = PointLocale();
    const struct {
        const char* text;
        qint64 value;
        qint64 hex;
    } cases[] = {
        {"0xFFFFFFFF", -1, 4294967295LL}, {"xFFFFFFFF", -1, 4294967295LL}, {"$FFFFFFFF", -1, 4294967295LL},
        {"4294967295", 4294967295LL, 4294967295LL}, {"4294967296", 4294967296LL, 4294967296LL},
        {" -x10", -1, -16}, {"12 ", 12, 12}, {"", -1, -1}, {"99999999999999999999", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Typed_Int64(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(Typed_Hex_Int64(QString::fromLatin1(c.text)), c.hex) << c.text;
    }
    EXPECT_EQ(Typed_Int64(QStringLiteral("?"), 0), 0);
    EXPECT_EQ(Typed_Hex_Int(QStringLiteral("0xFFFFFFFF")), -1) << "beyond the 32-bit form";
}

TEST(TypedInt, StrictFormGivesTheNumberOrRaisesAConversionErrorNamingTheText)
{
    const auto scoped = PointLocale();
    const struct {
        const char* text;
        int value;
        bool hex;
    } numbers[] = {{"8192", 8192, false}, {"8192 ", 8192, false}, {" 0x2000", 8192, true},
                   {"x2000", 8192, true}, {"$2000", 8192, true},  {"-1", -1, false},   {"X0a", 10, true}};
    for (const auto& c : numbers) {
        EXPECT_EQ(Typed_Hex_Int_Strict(QString::fromLatin1(c.text)), c.value) << c.text;
        if (!c.hex) {
            EXPECT_EQ(Typed_Int_Strict(QString::fromLatin1(c.text)), c.value) << c.text;
        }
    }
    for (const char* text : {"", "x", "x2000", "$2000", "0x", "4294967296", "1e3", "12.5"}) {
        try {
            Typed_Int_Strict(QString::fromLatin1(text));
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
}

TEST(ValidFactor, NoneInAnyCaseOrADecimalNumber)
{
    for (const QChar separator : {QChar(u','), QChar(u'.')}) {
        TFormatSettings settings = FormatSettings();
        settings.DecimalSeparator = separator;
        settings.ThousandSeparator = separator == u',' ? u'.' : u',';
        const platform::ScopedFormatSettings scoped(settings);
        ASSERT_EQ(Get_Decimal_Separator(), separator);
        for (const char* text : {"None", "nOnE", " none ", "2", "0,5", "0.5"})
            EXPECT_TRUE(Valid_Factor(QString::fromLatin1(text), separator)) << text;
        for (const char* text : {"", "Nonee", "1,2.3", "a1"})
            EXPECT_FALSE(Valid_Factor(QString::fromLatin1(text), separator)) << text;
    }
}

} // namespace
