/*
 * Checks Format, which fills printf-like directives from a list of typed arguments and takes its
 * separators from the current format settings. The tests install those settings through
 * ScopedFormatSettings, so the expected texts do not depend on the user's locale. Well-formed
 * directives are compared as text; broken ones, and arguments of the wrong kind, have to raise
 * EConvertError.
 */
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/Format.h"
#include "platform/core/locale/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Swaps the roles of comma and dot against the C convention, so a result that ignored the settings
// stands out: 1234567.891 under %n has to read 1.234.567,89.
TFormatSettings commaSettings()
{
    TFormatSettings s;
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.DateSeparator = u'.';
    s.TimeSeparator = u':';
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    return s;
}

TEST(Format, Directives)
{
    const platform::ScopedFormatSettings comma(commaSettings());
    // On %d and %x the precision is a minimum count of digits, so -5 under %.3d gives -005; on %s
    // it is a maximum length, so abc under %.2s gives ab. A negative number under %x shows its
    // bits at the argument's own width, eight digits for an int and sixteen for a 64-bit value.
    // Surplus arguments are ignored.
    const struct {
        const char* format;
        std::initializer_list<FormatArg> args;
        const char* expected;
    } cases[] = {
        {"Row %d: %s", {12, "bad"}, "Row 12: bad"},
        {"%d", {-7}, "-7"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.3d", {-5}, "-005"},
        {"%.3d", {1234}, "1234"},
        {"%d", {std::numeric_limits<qint64>::min()}, "-9223372036854775808"},
        {"%d", {std::numeric_limits<quint64>::max()}, "18446744073709551615"},
        {"%u", {42u}, "42"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%.4x", {26}, "001A"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {std::int64_t(-0x10000000000)}, "FFFFFF0000000000"},
        {"%s", {QString::fromUtf8("\u00E9t\u00E9")}, "\u00E9t\u00E9"},
        {"%.2s", {"abc"}, "ab"},
        {"%4s|%-4s|", {"a", "b"}, "   a|b   |"},
        {"%f", {1.5}, "1,50"},
        {"%.1f", {2.26}, "2,3"},
        {"%.0f", {2.6}, "3"},
        {"%8.3f", {-3.14159}, "  -3,142"},
        {"%n", {1234567.891}, "1.234.567,89"},
        {"%.0n", {-1234.0}, "-1.234"},
        {"%.3n", {999.5}, "999,500"},
        {"%12.1n|", {-123456.0}, "  -123.456,0|"},
        {"%g", {1.5}, "1,5"},
        {"%g", {100.0}, "100"},
        {"%g", {0.1 + 0.2}, "0,3"},
        {"%g", {1e20}, "1E20"},
        {"%g", {-2.5e-7}, "-2,5E-7"},
        {"100%%", {}, "100%"},
        {"%d%%", {5}, "5%"},
        {"%D %S", {1, "x"}, "1 x"},
        {"no directives", {1, 2}, "no directives"},
        {"", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.format, c.args).toStdString(), c.expected) << c.format;
}

TEST(Format, DotSeparatorUsedWhenTheUserHasIt)
{
    TFormatSettings s = commaSettings();
    s.DecimalSeparator = u'.';
    const platform::ScopedFormatSettings dot(s);
    // 0.125 is exact in binary and so a true tie: it is rounded away from zero, where rounding
    // half to even would give 0.12.
    EXPECT_EQ(Format("%.2f", {0.125}), "0.13");
}

TEST(Format, IllFormedOrMismatchedRaisesConvertError)
{
    // Arguments are not converted between kinds: the whole number 5 is refused under %f just as
    // 1.5 is under %x. A width taken from the arguments and a C length prefix are refused too.
    const struct {
        const char* format;
        std::initializer_list<FormatArg> args;
    } cases[] = {
        {"%d", {}},                 // argument missing
        {"%s and %s", {"one"}},     // second argument missing
        {"%d", {"text"}},           // text for a number
        {"%x", {1.5}},              // float for a number
        {"%s", {5}},                // number for a text
        {"%f", {5}},                // whole number for a float
        {"%", {1}},                 // directive cut off
        {"abc %", {}},
        {"%5", {1}},
        {"%.d", {1}},               // precision without digits
        {"%q", {1}},                // unknown type
        {"%ld", {1}},
        {"%*d", {3, 1}},
        {"%99999999999d", {1}},     // absurd width
    };
    for (const auto& c : cases) {
        try {
            Format(c.format, c.args);
            ADD_FAILURE() << "no exception for " << c.format;
        } catch (const EConvertError& e) {
            // The message has to quote the format, so that a failing call can be found from its
            // error text.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.format))) << e.what();
        }
    }
}

} // namespace
