// The texts the record decoder makes from prepared tables rather than from
// the clock, the locale or a format per record: the dates and times of every
// record type, the values with their scales, signs, BCD forms and decimal
// separators, the hex codes, the slave's identification, and the time of
// decoding, which follows the wall clock, the format settings and a test
// clock at once.

#include "tests/app/mbus/scan/MBusTestBlocks.h"

#include "app/mbus/scan/UMBusScanDecodeText.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/controls/DateTimePicker.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <climits>
#include <mutex>
#include <random>
#include <utility>

using mbustest::Decode;
using mbustest::ExactCopy;
using mbustest::Hex;
using mbustest::Record;
using mbustest::RspUd;

namespace {

// One record and the texts it must give under "." and under ",".
struct TextCase {
    // The bytes of exactly one record in hex, from its DIF to the end of its data; blanks only
    // group them.
    const char* block;
    const char* description;
    // Equal to valueComma wherever the text has no decimal separator, as in dates, whole numbers
    // and plain exponents.
    const char* valueDot;
    const char* valueComma;
};

// Decodes each case under both decimal separators. Every case gets its own list, so the record to
// check is at index 0.
void checkTable(const TextCase* cases, size_t count)
{
    for (const char16_t sep : {u'.', u','}) {
        // Must be in force before Decode is called, because the texts are made while decoding and
        // not when they are read.
        const platform::ScopedFormatSettings locale(mbustest::Formats(sep));
        for (size_t i = 0; i < count; ++i) {
            const TextCase& c = cases[i];
            SCOPED_TRACE(std::string(c.block) + (sep == u'.' ? " under ." : " under ,"));
            TObjectList list;
            EXPECT_TRUE(Decode(list, Hex(c.block)));
            // Guards the access to the first record. A failure leaves checkTable, so the cases
            // after it are not run.
            ASSERT_EQ(list.Count(), 1);
            const TVariable_MBus& r = Record(list, 0);
            // The expected texts are UTF-8 because some contain the degree sign.
            EXPECT_EQ(r.Desc_Type_Data, QString::fromUtf8(c.description));
            EXPECT_EQ(r.ValueStr, QString::fromUtf8(sep == u'.' ? c.valueDot : c.valueComma));
        }
    }
}

} // namespace

// The data field code chooses the layout of a time point: 2 is type G, 3 type J, 4 type F and 6
// type I. Fields are shown as sent, without a range check, so all ones in type G give day 31,
// month 15 and year 127.
TEST(MBusRecordTexts, DatesAndTimesOfEveryRecordType)
{
    const TextCase cases[] = {
        // Type G: single digits get their "0"; a year of seven bits has three.
        {"02 6C 4102", "Time Point Date (Type G)", "01/02/02", "01/02/02"},
        {"02 6C 0000", "Time Point Date (Type G)", "00/00/00", "00/00/00"},
        {"02 6C FFFF", "Time Point Date (Type G)", "31/15/127", "31/15/127"},
        // Type F.
        {"04 6D 0000 4102", "Time Point Date and Time (Type F)", "01/02/02 00:00", "01/02/02 00:00"},
        {"04 6D 3F1F FFFF", "Time Point Date and Time (Type F)", "31/15/127 31:63", "31/15/127 31:63"},
        // Type J.
        {"03 6D 000000", "Time Point Extended Time Point (Type J)", "00:00:00", "00:00:00"},
        {"03 6D 3F3F1F", "Time Point Extended Time Point (Type J)", "31:63:63", "31:63:63"},
        // Type I with no weekday and with each of the seven.
        {"06 6D 1E05 0E B92C00", "Time Point Extended Date and Time Point (Type I)", "25/12/21 14:05:30",
         "25/12/21 14:05:30"},
        {"06 6D 1E05 2E B92C00", "Time Point Extended Date and Time Point (Type I)", "Monday 25/12/21 14:05:30",
         "Monday 25/12/21 14:05:30"},
        {"06 6D 1E05 4E B92C00", "Time Point Extended Date and Time Point (Type I)", "Tuesday 25/12/21 14:05:30",
         "Tuesday 25/12/21 14:05:30"},
        {"06 6D 1E05 6E B92C00", "Time Point Extended Date and Time Point (Type I)", "Wednesday 25/12/21 14:05:30",
         "Wednesday 25/12/21 14:05:30"},
        {"06 6D 1E05 8E B92C00", "Time Point Extended Date and Time Point (Type I)", "Thursday 25/12/21 14:05:30",
         "Thursday 25/12/21 14:05:30"},
        {"06 6D 1E05 AE B92C00", "Time Point Extended Date and Time Point (Type I)", "Friday 25/12/21 14:05:30",
         "Friday 25/12/21 14:05:30"},
        {"06 6D 1E05 CE B92C00", "Time Point Extended Date and Time Point (Type I)", "Saturday 25/12/21 14:05:30",
         "Saturday 25/12/21 14:05:30"},
        {"06 6D 1E05 EE B92C00", "Time Point Extended Date and Time Point (Type I)", "Sunday 25/12/21 14:05:30",
         "Sunday 25/12/21 14:05:30"},
        // A time point under another data field code stays a number.
        {"01 6C 05", "", "5", "5"},
        // The date VIFEs: type F with code 4, type G with code 2, a number
        // with any other code.
        {"04 93 6A 050EB92C", "Volume m3 - Date(/Time) of Begin of First", "25/12/21 14:05", "25/12/21 14:05"},
        {"02 93 4A B92C", "Volume m3 - Date(/Time) of Begin of First Upper Limit Exceed", "25/12/21", "25/12/21"},
        {"04 93 CE 7E 050EB92C", "Volume m3 - Date(/Time) of Begin of Last Upper Limit Exceed - Future Value",
         "25/12/21 14:05", "25/12/21 14:05"},
        {"03 93 6A 1E050E", "Volume m3 - Date(/Time) of Begin of First", "918.814", "918,814"},
    };
    // Dates must not change with the decimal separator. The last case does, because code 3 makes
    // it a number: 1E050E is 0x0E051E = 918814, scaled by 10^-3.
    checkTable(cases, std::size(cases));
}

// Raw values arrive as signed integers, BCD or single-precision reals, low byte first, and are
// scaled by the VIF and each VIFE. The texts hold at most fifteen significant digits, and a zero
// never shows a sign, even when the BCD form or the real is negative.
TEST(MBusRecordTexts, NumbersWithTheirScalesSignsAndSeparators)
{
    // 02 10 A086 is 0x86A0, negative in 16 bits: -31072, times 10^-6 gives -0.031072. In BCD
    // 785634F2 the top nibble F is the minus sign, leaving 2345678. With variable length, D1
    // announces one byte of negative BCD, C9 nine bytes of BCD, and E2 two bytes of binary: 0x1234
    // = 4660, shown as 4.66.
    const TextCase cases[] = {
        // Scales of the VIF: below 10^-5 as an exponent, from 10^-5 written out.
        {"01 10 01", "Volume m3", "1E-6", "1E-6"},
        {"01 10 0C", "Volume m3", "0.000012", "0,000012"},
        {"01 15 07", "Volume m3", "0.7", "0,7"},
        {"02 10 A086", "Volume m3", "-0.031072", "-0,031072"},
        {"04 16 40420F00", "Volume m3", "1000000", "1000000"},
        {"04 28 01000000", "Power W", "0.001", "0,001"},
        {"04 0F 01000000", "Energy J", "10000000", "10000000"},
        {"04 4F 01000000", "Volume Flow ext. m3/s", "0.01", "0,01"},
        {"02 FB 15 0100", "Reactive Power kVAR", "0.01", "0,01"},
        {"04 FD 47 E8030000", "Electric Units Volts", "10", "10"},
        {"04 FD 5F E8030000", "Electric Units A", "1000000", "1000000"},
        // Fifteen significant digits, then an exponent from 10^15 on.
        {"07 03 FF7FC6A47E8D0300", "Energy Wh", "999999999999999", "999999999999999"},
        {"07 03 0080C6A47E8D0300", "Energy Wh", "1E15", "1E15"},
        {"07 07 0080C6A47E8D0300", "Energy Wh", "1E19", "1E19"},
        {"07 03 C0BA8A3CD5620400", "Energy Wh", "1.23456789012346E15", "1,23456789012346E15"},
        {"07 03 4EF330A64B9BB601", "Energy Wh", "1.23456789012346E17", "1,23456789012346E17"},
        {"07 03 0123456789ABCDEF", "Energy Wh", "-1.16708812178764E18", "-1,16708812178764E18"},
        {"07 03 0000000000000080", "Energy Wh", "-9.22337203685478E18", "-9,22337203685478E18"},
        {"06 13 FFFFFFFFFF7F", "Volume m3", "140737488355.327", "140737488355,327"},
        {"06 13 000000000080", "Volume m3", "-140737488355.328", "-140737488355,328"},
        // BCD: negative through the Fh nibble, the LVAR forms, zero.
        {"0C 13 785634F2", "Volume m3", "-2345.678", "-2345,678"},
        {"0E 13 123456789012", "Volume m3", "129078563.412", "129078563,412"},
        {"0E 13 1234567890F9", "Volume m3", "-99078563.412", "-99078563,412"},
        {"09 5B 99", "Flow Temperature °C", "99", "99"},
        {"09 58 F5", "Flow Temperature °C", "-0.005", "-0,005"},
        {"0A 58 0000", "Flow Temperature °C", "0", "0"},
        {"0B 4B 563412", "Volume Flow ext. m3/s", "0.123456", "0,123456"},
        {"0D 13 D1 05", "Volume m3", "-0.005", "-0,005"},
        {"0D 13 D1 00", "Volume m3", "0", "0"},
        {"0D 13 C1 F9", "Volume m3", "-0.009", "-0,009"},
        {"0D 13 C9 123456789012345678", "Volume m3", "785634129078563", "785634129078563"},
        {"0D 13 E2 3412", "Volume m3", "4.66", "4,66"},
        // Scales of the VIFEs, up to ten of them.
        {"04 93 70 01000000", "Volume m3 - Moltiplicative Correction Factor: 10^(-6)", "1E-9", "1E-9"},
        {"04 93 78 01000000", "Volume m3 - Additive Correction Constant: 10^(-3) * Unit of VIF", "1E-6", "1E-6"},
        {"04 93 7D 01000000", "Volume m3 - Multiplicative Cerrection Factor: 10^(3)", "1", "1"},
        {"04 93 FD FD 7D 01000000",
         "Volume m3 - Multiplicative Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: 10^(3) - "
         "Multiplicative Cerrection Factor: 10^(3)",
         "1000000", "1000000"},
        {"04 93 FD FD FD FD FD FD FD FD FD 7D 01000000",
         "Volume m3 - Multiplicative Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: 10^(3) - "
         "Multiplicative Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: 10^(3) - Multiplicative "
         "Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: "
         "10^(3) - Multiplicative Cerrection Factor: 10^(3) - Multiplicative Cerrection Factor: 10^(3) - "
         "Multiplicative Cerrection Factor: 10^(3)",
         "1E27", "1E27"},
        {"04 93 F0 F0 F0 F0 F0 F0 F0 F0 F0 70 01000000",
         "Volume m3 - Moltiplicative Correction Factor: 10^(-6) - Moltiplicative Correction Factor: 10^(-6) - "
         "Moltiplicative Correction Factor: 10^(-6) - Moltiplicative Correction Factor: 10^(-6) - Moltiplicative "
         "Correction Factor: 10^(-6) - Moltiplicative Correction Factor: 10^(-6) - Moltiplicative Correction Factor: "
         "10^(-6) - Moltiplicative Correction Factor: 10^(-6) - Moltiplicative Correction Factor: 10^(-6) - "
         "Moltiplicative Correction Factor: 10^(-6)",
         "1E-63", "1E-63"},
        // Single-precision reals: their double's digits, and the special values.
        {"05 13 CDCCCC3D", "Volume m3", "0.000100000001490116", "0,000100000001490116"},
        {"05 5B 0000ACC1", "Flow Temperature °C", "-21.5", "-21,5"},
        {"05 5B 00000080", "Flow Temperature °C", "0", "0"},
        {"05 5B 0000C07F", "Flow Temperature °C", "NAN", "NAN"},
        {"05 5B 0000807F", "Flow Temperature °C", "INF", "INF"},
        {"05 5B 000080FF", "Flow Temperature °C", "-INF", "-INF"},
    };
    // The longest cases multiply ten factors: ten times 10^3 with the VIF's 10^-3 gives 1E27, and
    // ten times 10^-6 gives 1E-63. The real CDCCCC3D is the single nearest to 0.1, so its extra
    // digits show in the text once it is widened to double.
    checkTable(cases, std::size(cases));
}

// The digits of a whole number decide its text wherever a double would give
// the same 15 digits; every other number goes through the double. Either
// way the text is FloatToStr's.
TEST(MBusRecordTexts, ScaledNumbersAreFloatToStrTexts)
{
    // The fixed seed gives the same numbers in each run, so a mismatch can be reproduced.
    std::mt19937_64 rng(20240917);
    // The list holds values on both sides of the limits: 999999999999999 has fifteen digits and
    // the next number sixteen, and LLONG_MIN has no positive counterpart in qint64.
    const qint64 edges[] = {1, -1, 9, 10, 99, 100, 12345, 305419896, -234, 0x7FFFFF, -0x800000, 4294967295LL,
                            123456789012345LL, 999999999999999LL, 1000000000000000LL, 1234567890123456LL,
                            999999999999999999LL, LLONG_MAX, LLONG_MIN};
    for (const char16_t sep : {u'.', u','}) {
        // FloatToStr takes its separator from these settings while ScaledNumberText gets it as an
        // argument; the two must agree for the texts to be comparable.
        const platform::ScopedFormatSettings locale(mbustest::Formats(sep));
        int mismatches = 0;
        auto check = [&](qint64 raw, int exponent) {
            // The reference takes the long way: scaled as long double, rounded once to double,
            // then formatted.
            const QString expected =
                FloatToStr(static_cast<double>(mbustext::ScaledValue(static_cast<long double>(raw), exponent)));
            const QString text = mbustext::ScaledNumberText(raw, exponent, QChar(sep));
            // Every mismatch is counted, but only the first ten for each separator are printed,
            // which keeps a broad failure readable.
            if (text != expected && ++mismatches <= 10)
                ADD_FAILURE() << raw << " x 10^" << exponent << ": " << text.toStdString() << " instead of "
                              << expected.toStdString();
        };
        for (int exponent = -40; exponent <= 40; ++exponent) {
            // Zero has no digits to scale and must give the same text at every exponent as the
            // reference does.
            check(0, exponent);
            for (const qint64 raw : edges)
                check(raw, exponent);
            for (int k = 0; k < 200; ++k) {
                // The first shift clears the sign bit and the second removes 0 to 62 more bits, so
                // short and long numbers both occur often. The result is never negative, so
                // negating it below cannot overflow.
                qint64 raw = qint64((rng() >> 1) >> (rng() % 63));
                // Every third number is at most five digits followed by up to eleven zeros. These
                // can be sixteen digits long and still have few significant ones; the largest,
                // 99999 with eleven zeros, fits in 64 bits.
                if (k % 3 == 0) {
                    raw = qint64(rng() % 100000);
                    for (int zeros = int(rng() % 12); zeros > 0; --zeros)
                        raw *= 10;
                }
                check(rng() % 2 ? raw : -raw, exponent);
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(MBusRecordTexts, CodesAndDataBytesInHex)
{
    TObjectList list;
    // Three records in one block: an 8-byte integer with two DIFEs and three VIFEs, a
    // variable-length record with no data, and one whose unit is sent as text. In the last one, 02
    // is the length of the unit, 62 a VIFE and E2 announces two data bytes.
    ASSERT_TRUE(Decode(list, Hex("87 C0 7F 93 FD FD 7D 0123456789ABCDEF  0D 13 00  0D FC 02 6869 62 E2 ABCD")));
    ASSERT_EQ(list.Count(), 3);
    const TVariable_MBus& all = Record(list, 0);
    EXPECT_EQ(all.DIF, QStringLiteral("$87"));
    // Each DIFE and VIFE is followed by a blank, the last one included, while DIF stands without
    // one.
    EXPECT_EQ(all.DIFE, QStringLiteral("$C0 $7F "));
    EXPECT_EQ(all.VIFE, QStringLiteral("$FD $FD $7D "));
    // The data bytes are shown in the order they were sent, not as the number they form. Length
    // bytes are left out, as the third record shows: ABCD without E2.
    EXPECT_EQ(all.totdati, QStringLiteral("0123456789ABCDEF"));
    const TVariable_MBus& empty = Record(list, 1);
    EXPECT_EQ(empty.DIF, QStringLiteral("$0D"));
    EXPECT_TRUE(empty.DIFE.isEmpty());
    EXPECT_TRUE(empty.VIFE.isEmpty());
    EXPECT_TRUE(empty.totdati.isEmpty());
    // An empty QString and a null one compare equal, so the difference needs its own check.
    EXPECT_FALSE(empty.totdati.isNull());
    EXPECT_EQ(empty.DataFieldStr, QStringLiteral("Variable Length - ASCII String with 0characters"));
    EXPECT_EQ(empty.descdim, QStringLiteral("Variable length: ASCII string with 0 characters"));
    const TVariable_MBus& unit = Record(list, 2);
    // The unit text is sent last character first: 68 69 is "hi" on the wire and "ih" once turned
    // round.
    EXPECT_EQ(unit.VIF_ASCII, QStringLiteral("ih"));
    EXPECT_EQ(unit.VIFE, QStringLiteral("$62 "));
    EXPECT_EQ(unit.totdati, QStringLiteral("ABCD"));

    // Only a single digit gets a leading zero; longer and negative numbers keep their own length.
    // INT_MIN is included because its sign cannot be removed within an int.
    EXPECT_EQ(Two_Digit_Str(9), QStringLiteral("09"));
    EXPECT_EQ(Two_Digit_Str(99), QStringLiteral("99"));
    EXPECT_EQ(Two_Digit_Str(127), QStringLiteral("127"));
    EXPECT_EQ(Two_Digit_Str(-12), QStringLiteral("-12"));
    EXPECT_EQ(Two_Digit_Str(INT_MIN), QStringLiteral("-2147483648"));
}

TEST(MBusRecordTexts, IdentificationNumbersInHex)
{
    // The number is sent low byte first and shown without leading zeros, but with at least two
    // digits: 0A000000 is 0x0000000A and gives "0A", 00010000 is 0x00000100 and gives "100".
    const struct {
        const char* ident;
        const char* text;
    } cases[] = {{"0A000000", "0A"}, {"00010000", "100"}, {"FFFFFFFF", "FFFFFFFF"}, {"EFCDAB89", "89ABCDEF"},
                 {"01000000", "01"}, {"00000010", "10000000"}};
    // Held for the whole test, since it clears, fills and reads the global list of wired slaves.
    std::lock_guard lock(List_Slave_MBus.Lock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ident);
        // Without this the next slave would not be stored at index 0, which both checks rely on.
        List_Slave_MBus.Clear();
        const QByteArray frame = RspUd(Hex(c.ident), 0x0443, 1, 7, Hex("04 13 78563412"));
        const auto copy = ExactCopy(frame);
        bool complete = false;
        ASSERT_EQ(Store_Wired_Slave(copy.get(), int(frame.size()), -1, complete), 0);
        EXPECT_EQ(static_cast<TSlave_MBus*>(List_Slave_MBus.Items(0))->Secondary_Addresss, QString::fromLatin1(c.text));
    }
    // Leaves the global list empty for the tests that follow.
    List_Slave_MBus.Clear();
}

// The time of decoding is what Now() shows in the user's formats when the
// block is decoded, though it is prepared only once a second.
TEST(MBusRecordTexts, DecodingTimeFollowsTheClock)
{
    const platform::ScopedFormatSettings locale(mbustest::Formats(u'.'));
    // Builds the expected date and time directly from Now(). The formats are in the runtime's
    // notation, where nn means minutes, so they are converted before QDateTime uses them.
    const auto shown = [] {
        const QDateTime now = Now();
        return std::make_pair(now.toString(platform::DisplayFormatFromRuntime(QStringLiteral("dd/mm/yyyy"))),
                              now.toString(platform::DisplayFormatFromRuntime(QStringLiteral("hh:nn:ss"))));
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The clock is read before and after decoding. If both readings show the same second, the
        // decoding fell in it too and its text is known exactly.
        const auto before = shown();
        TObjectList list;
        Decode(list, Hex("04 13 78563412"));
        const auto after = shown();
        // With the second turned, either text could be right, so nothing is checked and the
        // decoding is repeated.
        if (before != after)
            continue; // the second turned meanwhile
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(Record(list, 0).datagiorno, before.first);
        EXPECT_EQ(Record(list, 0).tempo, before.second);
        return;
    }
    // Reached only when all three attempts crossed a second; a checked attempt has returned by
    // then.
    FAIL() << "the second turned at every attempt";
}

// A change of the format settings or of the test clock shows in the very
// next block, within the same second.
TEST(MBusRecordTexts, DecodingTimeFollowsTheSettingsAndTheTestClockAtOnce)
{
    // One list collects the records of all three decodings in order, so they can be compared after
    // the settings and the clock are restored.
    TObjectList list;
    {
        const platform::ScopedFormatSettings locale(mbustest::Formats(u'.'));
        Decode(list, Hex("04 13 78563412"));
    }
    {
        // Separator, date format and time format all differ from the first decoding. The time
        // format has no seconds, so 14:05:30 is expected as "14.05".
        TFormatSettings comma = mbustest::Formats(u',');
        comma.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
        comma.DateSeparator = u'-';
        comma.LongTimeFormat = QStringLiteral("hh.nn");
        comma.TimeSeparator = u'.';
        const platform::ScopedFormatSettings locale(comma);
        platform::SetNowForTesting([] { return QDateTime(QDate(2021, 12, 25), QTime(14, 5, 30)); });
        Decode(list, Hex("04 13 78563412"));
        // A second fixed time straight after the first, with the settings unchanged: a text kept
        // from the previous decoding would show the wrong day.
        platform::SetNowForTesting([] { return QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5)); });
        Decode(list, Hex("04 13 78563412"));
        // The real clock has to be back before the test ends. The assertions come later, so a
        // failing one cannot leave the test clock in place.
        platform::ResetClock();
    }
    ASSERT_EQ(list.Count(), 3);
    // Keeps its point although the separator changed afterwards, because a record's text is fixed
    // when it is decoded.
    EXPECT_EQ(Record(list, 0).ValueStr, QStringLiteral("305419.896"));
    EXPECT_EQ(Record(list, 1).ValueStr, QStringLiteral("305419,896"));
    EXPECT_EQ(Record(list, 1).datagiorno, QStringLiteral("2021-12-25"));
    EXPECT_EQ(Record(list, 1).tempo, QStringLiteral("14.05"));
    EXPECT_EQ(Record(list, 2).datagiorno, QStringLiteral("2022-01-02"));
    EXPECT_EQ(Record(list, 2).tempo, QStringLiteral("03.04"));
}
