// The texts an office load gives dates and numbers, read back by the export
// in every locale the toolkit knows.

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleValueText.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

using namespace platform::office;

// What a load shows of a workbook's or a database's date is what an export
// writes back as the same date, to the millisecond; a number likewise. Two
// moments less than a second apart never share a text.
TEST(OleValueText, EveryLocaleReadsBackTheTextsOfALoad)
{
    const double dates[] = {DateSerial(1800, 6, 15, 12),  DateSerial(1899, 12, 31),        DateSerial(1900, 2, 28),
                            DateSerial(1950, 1, 1),       DateSerial(2024, 3, 7, 15, 30, 0.4), DateSerial(2024, 3, 7, 15, 30),
                            DateSerial(2050, 1, 1),       DateSerial(9999, 12, 31, 23, 59, 59)};
    const double numbers[] = {1234.5, -0.001, 1e15};
    const auto locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        const std::string name = locale.name().toStdString();
        QStringList texts;
        for (const double d : dates) {
            const QString text = DateText(d);
            double read = 0;
            EXPECT_TRUE(TextToDate(text, read)) << name << " " << text.toStdString();
            EXPECT_NEAR(read, d, 1e-8) << name << " " << text.toStdString();
            EXPECT_FALSE(texts.contains(text)) << name << " " << text.toStdString() << " shared by two dates";
            texts << text;
        }
        // durations, counted in hours, minutes or seconds, to the millisecond
        for (const QChar unit : {u'h', u'm', u's'})
            for (const double d : {1450.0 / 24, -1.25, 2.5 / 86400, 1 + 1.0 / 86400, 0.0}) {
                const QString text = DurationText(d, unit);
                double read = 0;
                EXPECT_TRUE(TextToDuration(text, unit, read)) << name << " " << text.toStdString();
                EXPECT_EQ(std::llround(read * 86400000), std::llround(d * 86400000)) << name << " " << text.toStdString();
            }
        for (const double n : numbers) {
            const QString text = NumberText(n);
            double read = 0;
            EXPECT_TRUE(TextToNumber(text, read) && read == n) << name << " " << text.toStdString();
        }
    }
}

// A workbook's date in a 12-hour locale shows its time with the locale's own
// designator, and every date its year in full.
TEST(OleValueText, NamedLocalesShowDatesAsTheyRead)
{
    const struct {
        const char* locale;
        double date;
        const char* shown;
    } cases[] = {
        {"en_US", DateSerial(2024, 3, 7, 12), "3/7/2024 12:00:00 PM"},
        {"en_US", DateSerial(1800, 6, 15, 12), "6/15/1800 12:00:00 PM"},
        {"de_DE", DateSerial(1950, 1, 1), "01.01.1950"},
        {"de_DE", DateSerial(2050, 1, 1), "01.01.2050"},
        {"de_DE", DateSerial(2024, 3, 7, 15, 30, 0.4), "07.03.2024 15:30:00,400"},
        {"C", DateSerial(2023, 3, 15), "15/03/2023"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(DateText(c.date).toStdString(), c.shown) << c.locale;
    }
}

// What users met: a sheet's time cell (serial 0.573, formatted h:mm:ss) and
// a database's time of day (-0.75 or 0.75, no date) showed the day
// 1899-12-30 before the time ("12/30/1899 1:45:07 PM", "1899-12-30
// 18:00:00"). A time of day shows as the locale's time alone, midnight too;
// a moment on another day keeps its date.
TEST(OleValueText, ATimeOfDayShowsAsATimeAlone)
{
    const struct {
        const char* locale;
        double value;
        const char* shown;
    } cases[] = {
        {"en_US", 0.573, "1:45:07.200 PM"},
        {"en_US", 0.5733796296296296, "1:45:40 PM"},
        {"en_US", 0.75, "6:00:00 PM"},
        {"en_US", -0.75, "6:00:00 PM"},
        {"en_US", 0, "12:00:00 AM"},
        {"de_DE", -0.75, "18:00:00"},
        {"sv_SE", 0.75, "18:00:00"},
        {"en_US", 1.5, "12/31/1899 12:00:00 PM"},
        {"en_US", -1.25, "12/29/1899 6:00:00 AM"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(DateText(c.value).toStdString(), c.shown) << c.locale << " " << c.value;
    }
    // in every locale the time alone reads back as that time of day, as a
    // time typed into a time cell is read
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        for (const double t : {0.573, 0.75, -0.75, 0.0, 13.5 / 24}) {
            const QString text = DateText(t);
            TDateTime read = -1;
            EXPECT_TRUE(ParseLocaleTime(text, read)) << locale.name().toStdString() << " " << text.toStdString();
            EXPECT_NEAR(read, std::fabs(t), 1e-8) << locale.name().toStdString() << " " << text.toStdString();
        }
    }
}

// A sheet's moment is its day and its time of day as the sheet holds them,
// whatever the user's time zone: on the days the clocks change, 10:45 is
// "10:45", not an hour later or earlier.
TEST(OleValueText, AMomentOnADayTheClocksChangeKeepsItsTime)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE"))));
    EXPECT_EQ(DateText(DateSerial(2024, 3, 31, 10, 45)).toStdString(), "31.03.2024 10:45:00");
    EXPECT_EQ(DateText(DateSerial(2024, 10, 27, 10, 45)).toStdString(), "27.10.2024 10:45:00");
    EXPECT_EQ(DateText(DateSerial(2024, 3, 31, 2, 30)).toStdString(), "31.03.2024 02:30:00");
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

} // namespace
