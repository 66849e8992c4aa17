/*
 * Checks date encoding, the readers for sorting and for locale input, and stepping by days, months
 * or years. Dates are numbers of days with the time of day as the fraction, so expected values are
 * built by adding a date and a time. Tests that depend on the locale install their settings for
 * their own scope, and the test of the century window also replaces the clock. Failure is reported
 * in different ways: the sort readers return 0, the locale readers return false, and stepping
 * gives an empty optional.
 */
#include "grid/foundation/util/ExUtilDate.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Clock.h"

#include <QtCore/QDateTime>

#include "tests/grid/foundation/util/ExUtilTestLocale.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// An invalid date fails the calling test, but does not stop it.
TDateTime date(int y, int m, int d)
{
    TDateTime v = 0;
    EXPECT_TRUE(platform::TryEncodeDate(y, m, d, v)) << y << "-" << m << "-" << d;
    return v;
}

// Gives the fraction of a day, so 10:30 is 0.4375 and can be added to a date.
TDateTime dayTime(int h, int n, int s)
{
    TDateTime v = 0;
    EXPECT_TRUE(platform::TryEncodeTime(h, n, s, 0, v));
    return v;
}

TEST(DateEncoding, CountsDaysFromTheEndOf1899)
{
    EXPECT_EQ(date(1899, 12, 30), 0.0);
    EXPECT_EQ(date(1900, 1, 1), 2.0);
    EXPECT_EQ(date(2000, 1, 1), 36526.0);
    TDateTime v = 0;
    EXPECT_FALSE(platform::TryEncodeDate(2021, 2, 29, v));
    EXPECT_FALSE(platform::TryEncodeDate(0, 1, 1, v));
    EXPECT_FALSE(platform::TryEncodeTime(24, 0, 0, 0, v));
    EXPECT_DOUBLE_EQ(dayTime(12, 0, 0), 0.5);
    int y = 0, m = 0, d = 0;
    // The added 0.75 is 18:00; decoding the date has to ignore it and not round up to the next
    // day.
    platform::DecodeDate(date(2024, 2, 29) + 0.75, y, m, d);
    EXPECT_EQ((std::tuple{y, m, d}), (std::tuple{2024, 2, 29}));
}

// A sort of dates reads a two-digit year as every date reader does: the
// year within 50 years before and 49 after today (here 2026-12-14).
TEST(TwoDigitYearDates, ParseDayFirstAndMonthFirst)
{
    // Two-digit years depend on the current day, so the clock is held still. In 2026 the window is
    // 1976 to 2075, which makes 76 the year 1976 and 75 the year 2075.
    platform::SetNowForTesting([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    struct Case {
        const char* text;
        int y, m, d; // 0 for "no date"
    };
    const Case dayFirst[] = {
        {"31/12/99", 1999, 12, 31}, {"1.2.25", 2025, 2, 1},    {"1-2-26", 2026, 2, 1},
        {"14/12/26", 2026, 12, 14}, {"1/1/76", 1976, 1, 1},  {"31/12/75", 2075, 12, 31},
        {"5/6/2023", 2023, 6, 5},   {"5/6/0", 2000, 6, 5},     {"1/2.3", 0, 0, 0},
        {"31/4/20", 0, 0, 0},       {"1/13/20", 0, 0, 0},      {"29/2/23", 0, 0, 0},
        {"a/1/20", 0, 0, 0},        {"12", 0, 0, 0},           {"", 0, 0, 0},
        {"1/2/", 0, 0, 0},          {"1/2/-1", 0, 0, 0},
    };
    for (const Case& c : dayFirst) {
        // No date is reported as 0, which is also the number of 30 December 1899, so that day
        // cannot be told from a failure.
        const TDateTime expected = c.y ? date(c.y, c.m, c.d) : 0;
        EXPECT_EQ(ParseDateDayFirst(c.text), expected) << c.text;
    }
    EXPECT_EQ(ParseDateMonthFirst("12/31/99"), date(1999, 12, 31));
    EXPECT_EQ(ParseDateMonthFirst("2.1.25"), date(2025, 2, 1));
    EXPECT_EQ(ParseDateMonthFirst("31/12/99"), 0.0);
    EXPECT_EQ(ParseDateMonthFirst("12/14/26"), date(2026, 12, 14));
    // Gives up the fixed clock, which would otherwise remain in force for the tests that run after
    // this one.
    platform::SetNowForTesting(nullptr);
}

TEST(ParseLocaleDateTime, ReadsDateAndTimeInTheLocaleOrder)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    struct Case {
        const char* text;
        // The value is checked on failure too. For "05/03/2021 10" the result is false although
        // the value already holds the date, so callers have to go by the result and not by a value
        // other than 0.
        bool ok;
        TDateTime value;
    };
    const Case cases[] = {
        {"05/03/2021", true, date(2021, 3, 5)},
        {"05/03/2021 10:30", true, date(2021, 3, 5) + dayTime(10, 30, 0)},
        {"05/03/2021 10:30:15", true, date(2021, 3, 5) + dayTime(10, 30, 15)},
        // a year typed with two digits takes the century window, also where
        // the locale writes four: never the year 21
        {" 5/3/21 ", true, date(2021, 3, 5)},
        {"5/3/0021", true, date(21, 3, 5)},
        {"05/03/2021 10", false, date(2021, 3, 5)},
        {"05/03/2021 24:00", false, 0},
        {"05/03/2021 10:60", false, 0},
        {"05/03/2021 10:30:60", false, 0},
        {"05/03/2021 1x:30", false, 0},
        {"32/01/2021", false, 0},
        {"01/13/2021", false, 0},
        {"30/02/2021", false, 0},
        {"00/01/2021", false, 0},
        {"05/03", false, 0},
        {"5-3-2021", false, 0},
        {"a/03/2021", false, 0},
    };
    for (const Case& c : cases) {
        TDateTime value = 0;
        EXPECT_EQ(ParseLocaleDateTime(c.text, value), c.ok) << c.text;
        // Compared with a tolerance, since the time is a fraction that may not be exact in binary.
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(ParseLocaleDateTime, FollowsAMonthFirstFormat)
{
    TFormatSettings us = gridtest::EnglishDayFirst();
    // Only the order in the short date format differs from the tests above, and 3/5 turns from 3
    // May into 5 March.
    us.ShortDateFormat = "M/d/yyyy";
    platform::ScopedFormatSettings locale(us);
    TDateTime value = 0;
    ASSERT_TRUE(ParseLocaleDateTime("3/5/2021", value));
    EXPECT_EQ(value, date(2021, 3, 5));
}

// A 12-hour locale with a two-digit short year: what is written in it reads
// back as the same moment, the year in full where written, the hours with
// their half of the day.
TEST(ParseLocaleDateTime, ReadsWhatATwelveHourTwoDigitYearLocaleWrites)
{
    TFormatSettings us = gridtest::EnglishDayFirst();
    us.ShortDateFormat = "m/d/yy";
    // Minutes are written "nn" because "m" is the month in these formats.
    us.LongTimeFormat = "h:nn:ss AMPM";
    platform::ScopedFormatSettings locale(us);
    const TDateTime afternoon = date(2023, 3, 15) + dayTime(13, 45, 30);
    EXPECT_EQ(FormatDateTimeText(us.LongTimeFormat, afternoon), "1:45:30 PM");
    EXPECT_EQ(FormatDateTimeText("hh:nn ampm", date(2023, 3, 15)), "12:00 am");
    // The two-digit year of the locale is widened to four digits, so 2023 survives being written
    // and read again without the century window.
    EXPECT_EQ(FormatDateTimeText(platform::FullYearShortDateFormat(), afternoon), "3/15/2023");
    // 12:05 AM is five minutes past midnight, not past noon. The year 0023, written with four
    // digits, is taken literally as 23, while 23 alone goes through the window.
    const struct {
        const char* text;
        TDateTime value;
    } cases[] = {
        {"3/15/23", date(2023, 3, 15)},
        {"7/4/99", date(1999, 7, 4)},
        {"3/15/2023 1:45:30 PM", afternoon},
        {"3/15/2023 12:05 AM", date(2023, 3, 15) + dayTime(0, 5, 0)},
        {"3/15/0023", date(23, 3, 15)},
    };
    for (const auto& c : cases) {
        TDateTime value = 0;
        EXPECT_TRUE(ParseLocaleDateTime(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    TDateTime time = 0;
    EXPECT_TRUE(ParseLocaleTime("1:45:30 pm", time));
    EXPECT_DOUBLE_EQ(time, dayTime(13, 45, 30));
    // An hour of 13 contradicts the PM mark and is refused rather than read as 1 PM.
    EXPECT_FALSE(ParseLocaleTime("13:45:30 PM", time));
}

TEST(LooksLikeDate, NeedsTwoSeparatedDateSeparators)
{
    platform::ScopedFormatSettings locale(gridtest::EnglishDayFirst());
    // The separator comes from the locale, a slash here, so points do not count. There must be
    // something before the first separator and between the two.
    const std::pair<const char*, bool> cases[] = {
        {"1/2/3", true}, {"12/1/2020", true}, {"/1/2", false}, {"1//2", false},
        {"1/2", false},  {"", false},         {"1.2.3", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LooksLikeDate(text), expected) << text;
}

TEST(StepDate, StepsBySignedDaysMonthsOrYears)
{
    struct Case {
        const char* name;
        int years, months, days;
        TDateTime from;
        double delta;
        // Empty where the target day does not exist, as for 31 January plus one month: the step is
        // refused and not moved to the end of February.
        std::optional<TDateTime> expected;
    };
    const Case cases[] = {
        {"days forward", 0, 0, 10, date(2021, 12, 25), 0, date(2022, 1, 4)},
        {"days backward", 0, 0, -1, date(2021, 3, 1), 0, date(2021, 2, 28)},
        {"years", 2, 0, 0, date(2020, 5, 17), 0, date(2022, 5, 17)},
        {"years backward", -1, 0, 0, date(2020, 5, 17), 0, date(2019, 5, 17)},
        {"month into next year", 0, 1, 0, date(2021, 12, 15), 0, date(2022, 1, 15)},
        {"month into last year", 0, -1, 0, date(2021, 1, 15), 0, date(2020, 12, 15)},
        {"several months back", 0, -14, 0, date(2021, 1, 15), 0, date(2019, 11, 15)},
        {"missing day in month", 0, 1, 0, date(2021, 1, 31), 0, std::nullopt},
        {"missing leap day", 1, 0, 0, date(2020, 2, 29), 0, std::nullopt},
        {"a month keeps the time of day", 0, 1, 0, date(2023, 1, 15) + 13 / 24.0, 0, date(2023, 2, 15) + 13 / 24.0},
        {"a year keeps the time of day", 1, 0, 0, date(2023, 3, 15) + 0.75, 0, date(2024, 3, 15) + 0.75},
        {"years and months use delta", 1, 1, 0, date(2021, 1, 1), 2.5, date(2021, 1, 1) + 2.5},
        {"nothing uses delta", 0, 0, 0, date(2021, 1, 1), 7, date(2021, 1, 8)},
    };
    for (const Case& c : cases) {
        // Delta counts only when none of the three steps is given or when years and months are
        // given together, as the last two cases show: 1 January 2021 plus 2.5 days, with both
        // steps ignored. The single steps pass 0.
        const auto result = StepDate(c.years, c.months, c.days, c.from, c.delta);
        EXPECT_EQ(result.has_value(), c.expected.has_value()) << c.name;
        // The check before does not stop the test, so this keeps an empty result from being read.
        if (result && c.expected) {
            EXPECT_DOUBLE_EQ(*result, *c.expected) << c.name;
        }
    }
}

} // namespace
