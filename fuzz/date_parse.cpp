// The date parsers of cell texts and date series: the text parsed every way
// the grid parses dates, each date found decoded and stepped. The first bytes
// choose the steps and the user's locale among every locale the toolkit
// knows; whatever the locale's reader takes, its writer writes as a text that
// reads back as the same moment; the locale's own digits of a pasted text
// are held as "0".."9" and read as the same moment. The process runs in a
// zone whose clocks change.

#include "fuzz/FuzzSupport.h"

#include "grid/foundation/util/ExUtilDate.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QLocale>

#include <cmath>
#include <cstdlib>

namespace {

void Use(TDateTime value, int years, int months, int days, double delta)
{
    int y = 0, m = 0, d = 0;
    platform::DecodeDate(value, y, m, d);
    if (const std::optional<TDateTime> next = StepDate(years, months, days, value, delta))
        platform::DecodeDate(*next, y, m, d);
}

// The writer's text of a moment the reader took reads back as that moment.
void ReadsBack(const QString& Format, TDateTime Value, bool Time)
{
    const QString written = FormatDateTimeText(Format, Value);
    TDateTime again = -1;
    const bool read = Time ? ParseLocaleTime(written, again) : ParseLocaleDateTime(written, again);
    if (!read || std::fabs(again - Value) > 1e-6)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseZoneWithClockChanges();
    if (size < 5)
        return 0;
    static const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(locales[data[0] % locales.size()]));
    ++data;
    --size;
    const int years = int8_t(data[0]) * 40;
    const int months = int8_t(data[1]) * 100;
    const int days = int8_t(data[2]) * 3000;
    const double delta = int8_t(data[3]) * 1000.5;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));

    Use(ParseDateMonthFirst(text), years, months, days, delta);
    Use(ParseDateDayFirst(text), years, months, days, delta);
    TDateTime value = 0;
    if (ParseLocaleDateTime(text, value)) {
        Use(value, years, months, days, delta);
        // A time of day is written to the second; a fraction typed beyond it is not.
        const TDateTime seconds = std::floor(value) + std::round((value - std::floor(value)) * 86400.0) / 86400.0;
        if (std::fabs(seconds - value) < 1e-9)
            ReadsBack(platform::FullYearShortDateFormat() + u' ' + FormatSettings().LongTimeFormat, value, false);
        ReadsBack(platform::FullYearShortDateFormat(), std::floor(value), false);
    }
    TDateTime time = 0;
    if (ParseLocaleTime(text, time) && std::fabs(std::round(time * 86400.0) / 86400.0 - time) < 1e-9)
        ReadsBack(FormatSettings().LongTimeFormat, time, true);
    (void)LooksLikeDate(text);
    // a text is a date or a time of day, never both
    TDateTime asDate = 0, asTime = 0;
    if (ParseLocaleDateNotTime(text, asDate) && ParseLocaleTimeNotDate(text, asTime))
        std::abort();
    // What a paste brings in the locale's own digits is held in "0".."9":
    // the held text has no digit of the locale's script left, and reads as
    // the same moment as the pasted one.
    const QString held = platform::LocaleDigitsAsLatin(text);
    TDateTime again = 0;
    if (held != platform::LocaleDigitsAsLatin(held) || ParseLocaleDateTime(held, again) != ParseLocaleDateTime(text, value)
        || (ParseLocaleDateTime(text, value) && again != value))
        std::abort();
    return 0;
}
