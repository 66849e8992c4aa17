/*
 * Reads numeric dates from text and computes the next date of a series. Both parsers go through
 * splitDate and encodeOrZero and differ only in which of the first two numbers is the month, so
 * 3/4/2020 is 4 March for one and 3 April for the other. The parsers report failure as 0, StepDate
 * as an empty optional. LooksLikeDate checks only where the separators stand, not what is between
 * them.
 */
#include "grid/foundation/util/ExUtilDate.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"

#include <QtCore/QDate>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Two-digit years take the century window every date reader uses.
int expandYear(int written)
{
    const int n = written & 0xFFFF;
    // A three-digit number counts from 1900, so 126 gives 2026; below 100 the century window
    // decides.
    if (n >= 1000)
        return n;
    return n < 100 ? platform::YearOfTyped(n, 2) : 1900 + n;
}

// Splits "a<sep>b<sep>c" at the first separator of "/", "." and "-" that the
// text holds.
bool splitDate(const QString& text, int& first, int& second, int& year)
{
    QChar sep;
    // The order of this list decides, not the place in the text: 1.2/3 is split at "/" and fails
    // for want of a second one.
    for (QChar candidate : {u'/', u'.', u'-'}) {
        if (text.contains(candidate)) {
            sep = candidate;
            break;
        }
    }
    if (sep.isNull())
        return false;
    const int p1 = text.indexOf(sep);
    const int p2 = text.indexOf(sep, p1 + 1);
    if (p2 < 0)
        return false;
    return TryStrToInt(text.left(p1), first) && TryStrToInt(text.mid(p1 + 1, p2 - p1 - 1), second)
           && TryStrToInt(text.mid(p2 + 1), year);
}

TDateTime encodeOrZero(int year, int month, int day)
{
    TDateTime value = 0;
    return platform::TryEncodeDate(expandYear(year), month, day, value) ? value : 0;
}

} // namespace

TDateTime ParseDateMonthFirst(const QString& Text)
{
    int month = 0, day = 0, year = 0;
    return splitDate(Text, month, day, year) ? encodeOrZero(year, month, day) : 0;
}

TDateTime ParseDateDayFirst(const QString& Text)
{
    int day = 0, month = 0, year = 0;
    return splitDate(Text, day, month, year) ? encodeOrZero(year, month, day) : 0;
}

bool LooksLikeDate(const QString& Text)
{
    const QChar sep = FormatSettings().DateSeparator;
    const int first = Text.indexOf(sep);
    if (first < 1)
        return false;
    // Searching from two further on demands a character in between: with "/" as separator 1/2/3
    // passes and 1//2 does not.
    return Text.indexOf(sep, first + 2) >= 0;
}

namespace {

std::optional<TDateTime> sameDayIn(int year, int month, int day)
{
    TDateTime value = 0;
    if (!platform::TryEncodeDate(year, month, day, value))
        return std::nullopt;
    return value;
}

// Month numbers outside 1..12 roll into the neighbouring years.
void normaliseMonth(int& year, int& month)
{
    const int zeroBased = month - 1;
    // Integer division truncates towards zero, so negative values are rounded down by hand: month
    // 14 gives a shift of 1 and month 2, month 0 a shift of -1 and month 12.
    const int yearShift = zeroBased >= 0 ? zeroBased / 12 : -((11 - zeroBased) / 12);
    year += yearShift;
    month = zeroBased - yearShift * 12 + 1;
}

} // namespace

std::optional<TDateTime> StepDate(int Years, int Months, int Days, TDateTime Date, double Delta)
{
    if (Years == 0 && Months == 0 && Days != 0)
        return Date + Days;
    // Holds for years together with months, for days mixed with either, and for no step at all.
    if ((Years != 0) == (Months != 0) || Days != 0)
        return Date + Delta;
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(Date, year, month, day);
    year += Years;
    month += Months;
    normaliseMonth(year, month);
    // One month after 31 January is empty here, whereas IncMonth takes the last day of February.
    const std::optional<TDateTime> moved = sameDayIn(year, month, day);
    if (!moved)
        return std::nullopt;
    // a series of dates with their times keeps the time of day
    return *moved + (Date - std::floor(Date));
}
