// The texts an office load gives dates and numbers, read back by the export
// in every locale the toolkit knows.

#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleValueText.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
