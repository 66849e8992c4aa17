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

TEST(TypedInt, LenientDecimalAndHexadecimalWithTheCallersDefault)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"502", 502},   {"  502", 502},  {"\t+502", 502}, {"-7", -7},          {"x1F6", 502},
        {"X1f6", 502},  {"-x10", -16},   {" x10", 16},    {"0x1F6", 502},      {"$1F6", 502},
        {"502 ", -1},   {"", -1},        {" ", -1},       {"x", -1},           {"xx1", -1},
        {"5 02", -1},   {"1.5", -1},     {"4294967296", -1}, {"2147483647", 2147483647},
        {"x7FFFFFFF", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed_Int(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(Typed_Int(QStringLiteral("abc"), 0), 0);
    EXPECT_EQ(Typed_Int(QStringLiteral("x1"), 0), 1);
}

// Every blank a person writes may stand in front of a number, and the digits
// of every script the toolkit knows are their values: the number reads as in
// "0".."9".
TEST(TypedInt, AnyBlankInFrontAndDigitsOfAnyScriptAreTheNumber)
{
    for (const char32_t blank : testsupport::Blanks()) {
        EXPECT_EQ(Typed_Int(testsupport::Character(blank) + QStringLiteral("502")), 502) << std::hex << quint32(blank);
        EXPECT_EQ(Typed_Int64(testsupport::Character(blank) + QStringLiteral("x1F6")), 502) << std::hex << quint32(blank);
    }
    for (const char32_t zero : testsupport::DigitZeros()) {
        EXPECT_EQ(Typed_Int(testsupport::DigitsOfScript(1536, zero)), 1536) << std::hex << quint32(zero);
        EXPECT_EQ(Typed_Int(QStringLiteral("-") + testsupport::DigitsOfScript(7, zero)), -7) << std::hex << quint32(zero);
    }
    EXPECT_EQ(Typed_Int(QStringLiteral("502\u00A0")), -1) << "blanks behind a number are no number";
    EXPECT_EQ(Typed_Int(QStringLiteral("\u200B502")), -1) << "a character that shows nothing is no blank";
}

// Every minus of the one set before a number is its minus; any other dash
// makes no number, as in the grid's own cells. So too the factors typed.
TEST(TypedInt, EveryMinusSignIsTheMinusAndADashNoNumber)
{
    for (const char32_t mark : testsupport::DashesAndMinuses()) {
        const bool minus = mark <= 0xFFFF && platform::IsMinusSign(QChar(char16_t(mark)));
        const QString text = testsupport::CharText(mark);
        EXPECT_EQ(Typed_Int(text + QStringLiteral("7")), minus ? -7 : -1) << std::hex << quint32(mark);
        EXPECT_EQ(Typed_Int64(text + QStringLiteral("x10")), minus ? -16 : -1) << std::hex << quint32(mark);
        float factor = 0;
        EXPECT_EQ(Str_To_Float_Sep(text + QStringLiteral("2.5"), u'.', factor), minus) << std::hex << quint32(mark);
        if (minus) {
            EXPECT_EQ(factor, -2.5f) << std::hex << quint32(mark);
        }
    }
}

TEST(TypedInt, SixtyFourBitFormReadsAddressesAndStorageNumbersBeyond32Bits)
{
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"0xFFFFFFFF", 4294967295LL}, {"xFFFFFFFF", 4294967295LL}, {"$FFFFFFFF", 4294967295LL},
        {"4294967295", 4294967295LL}, {"4294967296", 4294967296LL}, {" -x10", -16},
        {"12 ", -1},                   {"", -1},                     {"99999999999999999999", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Typed_Int64(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(Typed_Int64(QStringLiteral("?"), 0), 0);
    EXPECT_EQ(Typed_Int(QStringLiteral("0xFFFFFFFF")), -1) << "the 32-bit form keeps the bit pattern";
}

TEST(TypedInt, StrictFormGivesTheNumberOrRaisesAConversionErrorNamingTheText)
{
    const struct {
        const char* text;
        int value;
    } numbers[] = {{"8192", 8192}, {" 0x2000", 8192}, {"x2000", 8192}, {"$2000", 8192}, {"-1", -1}, {"X0a", 10}};
    for (const auto& c : numbers)
        EXPECT_EQ(Typed_Int_Strict(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const char* text : {"", "x", "2000 ", "0x", "4294967296", "1e3"}) {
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
