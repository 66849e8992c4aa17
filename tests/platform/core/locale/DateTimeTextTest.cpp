#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Clock.h"

#include <QDateTime>

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    TDateTime date = 0, time = 0;
    EXPECT_TRUE(platform::TryEncodeDate(y, mo, d, date));
    EXPECT_TRUE(platform::TryEncodeTime(h, mi, s, 0, time));
    return date + time;
}

// What users met: a series of 23:00, 23:30 went on with "23:59:59", as a
// sum of times falls a hair short of midnight. A moment that rounds to
// midnight is the next day's midnight, in every locale's writing; the last
// day there is keeps its last millisecond.
TEST(DateTimeText, AMomentRoundingToMidnightIsTheNextDay)
{
    const TDateTime hair = 2e-9; // well under half a millisecond, above the rounding of year 9999
    const struct {
        const char* locale;
        const char* format;
        TDateTime value;
        const char* written;
    } cases[] = {
        {"en_GB", "hh:nn:ss", at(1899, 12, 30, 23, 30) + 1.0 / 48 - hair, "00:00:00"},
        {"de_DE", "dd.mm.yyyy hh:nn", at(2023, 3, 15) + 1 - hair, "16.03.2023 00:00"},
        {"en_US", "m/d/yyyy h:nn ampm", at(2023, 12, 31) + 1 - hair, "1/1/2024 12:00 AM"},
        {"ja_JP", "yyyy/mm/dd h:nn", at(1850, 2, 28) + 1 - hair, "1850/03/01 0:00"},
        {"en_GB", "dd/mm/yyyy hh:nn:ss.zzz", at(9999, 12, 31) + 1 - hair, "31/12/9999 23:59:59.999"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(FormatDateTimeText(QString::fromLatin1(c.format), c.value), QString::fromUtf8(c.written)) << c.locale << " " << c.format;
    }
}

// Whatever the program writes as a date, a time or both, in any locale the
// toolkit knows, reads back as the same moment (to the second it shows).
TEST(DateTimeText, EveryLocaleReadsBackWhatItWrites)
{
    const TDateTime dates[] = {at(1800, 6, 15, 12), at(1899, 12, 31), at(1900, 2, 28), at(1950, 1, 1),
                               at(2024, 3, 7, 15, 30), at(2050, 1, 1), at(9999, 12, 31, 23, 59, 59)};
    const TDateTime times[] = {at(1899, 12, 30, 0, 0, 0), at(1899, 12, 30, 0, 30, 5), at(1899, 12, 30, 12, 0, 0),
                               at(1899, 12, 30, 13, 45, 30), at(1899, 12, 30, 23, 59, 59)};
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 300);
    for (const QLocale& locale : locales) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        const std::string name = locale.name().toStdString();
        const QString dateTime = platform::FullYearShortDateFormat() + u' ' + FormatSettings().LongTimeFormat;
        for (const TDateTime v : dates) {
            const QString dateText = FormatDateTimeText(platform::FullYearShortDateFormat(), v);
            TDateTime read = -1;
            EXPECT_TRUE(ParseLocaleDateTime(dateText, read) && read == std::floor(v)) << name << " " << dateText.toStdString();
            const QString both = FormatDateTimeText(dateTime, v);
            EXPECT_TRUE(ParseLocaleDateTime(both, read) && std::fabs(read - v) < 1e-9) << name << " " << both.toStdString();
        }
        for (const TDateTime v : times) {
            const QString text = FormatDateTimeText(FormatSettings().LongTimeFormat, v);
            TDateTime read = -1;
            EXPECT_TRUE(ParseLocaleTime(text, read) && std::fabs(read - v) < 1e-9) << name << " " << text.toStdString();
        }
    }
}

// The faults users met: a locale without a separator between its date fields
// (C, POSIX), a 12-hour locale, two-digit years, words and zones in the
// locale's own time format, digits of the locale's own script.
TEST(DateTimeText, NamedLocalesWriteWhatTheyRead)
{
    const struct {
        const char* locale;
        TDateTime value;
        const char* written;
    } cases[] = {
        {"C", at(2023, 3, 15), "15/03/2023"},
        {"en_US", at(2024, 3, 7, 12), "3/7/2024 12:00:00 PM"},
        {"en_US", at(9999, 12, 31), "12/31/9999"},
        {"de_DE", at(1950, 1, 1), "01.01.1950"},
        {"de_DE", at(2050, 1, 1), "01.01.2050"},
        {"ja_JP", at(2023, 3, 15, 13, 45, 30), "2023/03/15 13:45:30"},
        {"fa_IR", at(2023, 3, 15, 13, 45, 30), "2023/3/15 13:45:30"},
        {"es_ES", at(2023, 3, 15, 13, 45, 30), "15/3/2023 13:45:30"},
        {"zh_CN", at(2023, 3, 15, 13, 45, 30), "2023/3/15 13:45:30"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const bool hasTime = c.value != std::floor(c.value);
        const QString format = platform::FullYearShortDateFormat() + (hasTime ? u' ' + FormatSettings().LongTimeFormat : QString());
        EXPECT_EQ(FormatDateTimeText(format, c.value).toStdString(), c.written) << c.locale;
    }
}

// The clock of the test, back to the wall clock when it ends.
struct ScopedToday {
    explicit ScopedToday(QDate Day) { platform::SetNowForTesting([Day] { return QDateTime(Day, QTime(10, 0)); }); }
    ~ScopedToday() { platform::SetNowForTesting(nullptr); }
};

// A two-digit year is the year ending so that lies within 50 years before
// and 49 after today: a user typing today's date in two digits gets today.
TEST(DateTimeText, TwoDigitYearsLieAroundToday)
{
    const struct {
        QDate today;
        const char* locale;
        const char* typed;
        TDateTime value;
    } cases[] = {
        {QDate(2026, 12, 14), "en_GB", "14/12/26", at(2026, 12, 14)},
        {QDate(2026, 12, 14), "de_DE", "14.12.26", at(2026, 12, 14)},
        {QDate(2026, 12, 14), "en_US", "12/14/26", at(2026, 12, 14)},
        {QDate(2026, 12, 14), "ja_JP", "26/12/14", at(2026, 12, 14)},
        {QDate(2026, 12, 14), "en_GB", "1/1/76", at(1976, 1, 1)},
        {QDate(2026, 12, 14), "en_GB", "31/12/75", at(2075, 12, 31)},
        {QDate(2026, 12, 14), "en_GB", "1/1/00", at(2000, 1, 1)},
        {QDate(2070, 6, 1), "en_GB", "1/1/20", at(2020, 1, 1)},
        {QDate(2070, 6, 1), "en_GB", "1/1/19", at(2119, 1, 1)},
        {QDate(1990, 6, 1), "en_GB", "1/1/40", at(1940, 1, 1)},
        {QDate(1990, 6, 1), "en_GB", "1/1/39", at(2039, 1, 1)},
    };
    for (const auto& c : cases) {
        const ScopedToday today(c.today);
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        TDateTime read = -1;
        EXPECT_TRUE(ParseLocaleDateTime(QString::fromUtf8(c.typed), read)) << c.locale << " " << c.typed;
        EXPECT_NEAR(read, c.value, 1e-9) << c.today.toString(Qt::ISODate).toStdString() << " " << c.locale << " " << c.typed;
    }
}

TEST(DateTimeText, TypedTwoDigitYearsAndOwnDigitsAreRead)
{
    const ScopedToday today(QDate(2026, 12, 14));
    const struct {
        const char* locale;
        const char* typed;
        TDateTime value;
    } cases[] = {
        {"en_GB", "25/04/19", at(2019, 4, 25)},
        {"en_GB", "1/1/50", at(2050, 1, 1)},
        {"de_DE", "01.01.50", at(2050, 1, 1)},
        {"en_US", "12/31/99", at(1999, 12, 31)},
        {"en_GB", "25/04/0019", at(19, 4, 25)},
        {"ar_EG", "\u0661\u0666/\u0663/\u0662\u0660\u0662\u0663", at(2023, 3, 16)},
        {"en_US", "3/16/2023 2:45:30 pm", at(2023, 3, 16, 14, 45, 30)},
        {"zh_CN", "2023/3/16 \u4e0b\u53482:45:30", at(2023, 3, 16, 14, 45, 30)},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        TDateTime read = -1;
        EXPECT_TRUE(ParseLocaleDateTime(QString::fromUtf8(c.typed), read)) << c.locale << " " << c.typed;
        EXPECT_NEAR(read, c.value, 1e-9) << c.locale << " " << c.typed;
    }
}

// Every locale that writes numbers in digits of its own script (Arabic,
// Persian, Devanagari, Bengali, Chakma and Adlam beyond the basic plane):
// what the locale writes is held in "0".."9", digit by digit, and a typed key
// of those digits is its "0".."9". Another script's digits stay what they
// are (a locale takes its own), and a superscript or fraction sign is no
// digit anywhere.
TEST(DateTimeText, TheLocalesOwnDigitsAreLatinDigits)
{
    int scripts = 0;
    const QString otherScript = QStringLiteral("\u0E51"); // Thai one
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        const std::string name = locale.name().toStdString();
        const QString own = locale.toString(9876543210LL).remove(locale.groupSeparator());
        EXPECT_EQ(platform::LatinDigits(own).toStdString(), "9876543210") << name;
        EXPECT_EQ(platform::LocaleDigitsAsLatin(own).toStdString(), "9876543210") << name;
        if (locale.zeroDigit() != QStringLiteral("\u0E50")) {
            EXPECT_EQ(platform::LocaleDigitsAsLatin(otherScript), otherScript) << name;
        }
        if (own == QLatin1String("9876543210"))
            continue;
        ++scripts;
        if (own.toUcs4().size() == own.size()) {
            QChar key = own[0];
            EXPECT_TRUE(platform::TakeLocaleDigit(key)) << name;
            EXPECT_EQ(key, u'9') << name;
        }
        for (const QChar notDigit : {QChar(u'\u00B2'), QChar(u'\u00BD'), QChar(u'a'), QChar(u'\u066B'), otherScript[0]}) {
            QChar key = notDigit;
            EXPECT_FALSE(platform::TakeLocaleDigit(key)) << name << " " << int(notDigit.unicode());
            EXPECT_EQ(key, notDigit);
        }
    }
    EXPECT_GT(scripts, 20);
}

// A time in a locale whose own format spells its fields with words between
// them (Thai) is written and read with ":"; the words are left out.
TEST(DateTimeText, ThaiTimesAreWrittenAndReadWithAColon)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("th_TH"))));
    EXPECT_EQ(FormatDateTimeText(FormatSettings().LongTimeFormat, at(1899, 12, 30, 15, 30)).toStdString(), "15:30:00");
    for (const char* typed : {"15:30:00", "15:30"}) {
        TDateTime read = -1;
        EXPECT_TRUE(ParseLocaleTime(QString::fromLatin1(typed), read) && std::fabs(read - at(1899, 12, 30, 15, 30)) < 1e-9) << typed;
    }
}

// The fields of a date or a time are digits (of any script): a sign or a
// hexadecimal field makes the text no date, never the year 1995 or 23.
TEST(DateTimeText, SignedAndHexadecimalFieldsAreRefused)
{
    const struct {
        const char* locale;
        const char* typed;
    } cases[] = {
        {"en_GB", "15/3/-5"},        {"en_GB", "15/3/+23"},        {"en_GB", "$F/3/2023"},
        {"en_GB", "15/3/0x7E7"},     {"en_GB", "15/-3/2023"},      {"en_GB", "15/3/23 $D:00"},
        {"en_GB", "15/3/2023 +13:00"}, {"en_GB", "15/3/2023 13:-5"}, {"en_GB", "15/3/2023 13:00:+5"},
        {"en_US", "3/15/-2023 1:00 PM"}, {"de_DE", "15.3.$7E7"},   {"fi_FI", "15.3.2023 0x0D.00"},
        {"ar_EG", "\u0661\u0665/\u0663/-\u0662\u0663"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        TDateTime read = -1;
        EXPECT_FALSE(ParseLocaleDateTime(QString::fromUtf8(c.typed), read)) << c.locale << " " << c.typed << " read " << read;
    }
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_GB"))));
    for (const char* typed : {"$D:00", "-1:30", "+13:00", "13:0x1E", "13:30:-1"}) {
        TDateTime read = -1;
        EXPECT_FALSE(ParseLocaleTime(QString::fromLatin1(typed), read)) << typed;
    }
    TDateTime read = -1;
    EXPECT_TRUE(ParseLocaleDateTime(QStringLiteral(" 15 / 3 / 2023 13 : 00 "), read)) << "blanks around fields stay allowed";
}

} // namespace

namespace {

// A designator is read whole, the longest of the locale's the text holds,
// with or without its blanks (a filter condition loses them); where dates
// and times share their separator, a text that is a time is no date.
TEST(DateTimeText, DesignatorsWholeAndTimesBeforeDates)
{
    const struct {
        const char* locale;
        const char* text;
        bool time;    // reads as a time of day
        int seconds;  // of the day, where it does
        bool date;    // reads as a date where nothing says which
    } cases[] = {
        {"sq_AL", "1:45:30 e pasdites", true, 13 * 3600 + 45 * 60 + 30, false},
        {"sq_AL", "9:05:00 e paradites", true, 9 * 3600 + 5 * 60, false},
        {"sq_AL", "12:15:00epasdites", true, 12 * 3600 + 15 * 60, false},
        {"sq_AL", "12:30:00 E PARADITES", true, 30 * 60, false},
        {"pt_MO", "1:45:30 da tarde", true, 13 * 3600 + 45 * 60 + 30, false},
        {"pt_MO", "1:45:30 da manh\xC3\xA3", true, 3600 + 45 * 60 + 30, false},
        {"brx_IN", "\xE0\xA4\xAB\xE0\xA5\x81\xE0\xA4\x82 9:05:00", true, 9 * 3600 + 5 * 60, false},
        {"fi_FI", "9.05.00", true, 9 * 3600 + 5 * 60, false},
        {"fi_FI", "13.45.30", true, 13 * 3600 + 45 * 60 + 30, false},
        {"fi_FI", "9.5.2000", false, 0, true},
        {"da_DK", "09.10.00", true, 9 * 3600 + 10 * 60, false},
        {"da_DK", "09.10.2000", false, 0, true},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const QString text = QString::fromUtf8(c.text);
        TDateTime value = 0;
        EXPECT_EQ(ParseLocaleTime(text, value), c.time) << c.locale << " " << c.text;
        if (c.time) {
            EXPECT_EQ(std::llround(value * 86400), c.seconds) << c.locale << " " << c.text;
        }
        EXPECT_EQ(ParseLocaleDateNotTime(text, value), c.date) << c.locale << " " << c.text;
    }
}

// The locale's own digits in every plane are digits (Adlam, Chakma).
TEST(DateTimeText, DigitsBeyondTheBasicPlane)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("ff_Adlm_SN"))));
    EXPECT_EQ(platform::LocaleDigitValue(U'\U0001E957'), 7);
    EXPECT_EQ(platform::LocaleDigitValue(U'7'), 7);
    EXPECT_EQ(platform::LocaleDigitValue(U'\U00011139'), -1);
    TDateTime value = 0;
    EXPECT_TRUE(ParseLocaleDateTime(QString::fromUtf8("\xF0\x9E\xA5\x93\xF0\x9E\xA5\x91-\xF0\x9E\xA5\x91\xF0\x9E\xA5\x92-"
                                                      "\xF0\x9E\xA5\x92\xF0\x9E\xA5\x90\xF0\x9E\xA5\x92\xF0\x9E\xA5\x94"),
                                    value));
    EXPECT_EQ(value, at(2024, 12, 31));
}

} // namespace

// A date or time pasted from another program: the locale's writing or ISO
// 8601, in any script's digits, with any blank around it and between its
// parts; anything else in the text is no date or time.
TEST(DateTimeText, PastedDatesAndTimesAreReadWhole)
{
    const struct {
        const char* locale;
        const char16_t* pasted;
        bool time;          // a time of day wanted, else a date
        bool read;
        TDateTime value;
        bool hasTime;
    } cases[] = {
        {"en_GB", u"31/01/2011", false, true, at(2011, 1, 31), false},
        {"en_GB", u"1999-07-04", false, true, at(1999, 7, 4), false},
        {"en_GB", u"\u3000" "1999-07-04\t", false, true, at(1999, 7, 4), false},
        {"de_DE", u"1999-07-04T09:05:00", false, true, at(1999, 7, 4, 9, 5), true},
        {"de_DE", u"04.07.1999\u202f09:05:00", false, true, at(1999, 7, 4, 9, 5), true},
        {"de_DE", u"\u0966\u096a.\u0966\u096d.\u0967\u096f\u096f\u096f", false, true, at(1999, 7, 4), false},
        {"en_US", u"7/4/1999 12:00:00 AM", false, true, at(1999, 7, 4), true},
        {"en_US", u"13:45:30", true, true, at(1899, 12, 30, 13, 45, 30), true},
        {"en_US", u"1:45:30\u00a0PM", true, true, at(1899, 12, 30, 13, 45, 30), true},
        {"fi_FI", u"13:45:30", true, true, at(1899, 12, 30, 13, 45, 30), true},
        {"de_DE", u"1999-07-04 09:05:00", true, true, at(1899, 12, 30, 9, 5), true},
        {"en_IN", u"\u0d66\u0d66:\u0d69\u0d66:\u0d67\u0d6b", true, true, at(1899, 12, 30, 0, 30, 15), true},
        // no date or time
        {"en_GB", u"2023-02-30", false, false, 0, false},
        {"en_GB", u"30/02/2023", false, false, 0, false},
        {"en_GB", u"31/01/2011x", false, false, 0, false},
        {"en_GB", u"1999-07-04", true, false, 0, false},
        {"en_GB", u"13:45:30", false, false, 0, false},
        {"de_DE", u"04.07.1999 25:61:00", false, false, 0, false},
        {"en_GB", u"\u2003", false, false, 0, false},
        {"en_GB", u"-1999-07-04", false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + QString::fromUtf16(c.pasted).toStdString());
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        TDateTime value = 0;
        bool hasTime = false;
        ASSERT_EQ(ParsePastedDateTime(QString::fromUtf16(c.pasted), c.time, value, hasTime), c.read);
        if (!c.read)
            continue;
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(hasTime, c.hasTime);
    }
}
