#pragma once

// Dates in cell texts: the two-digit-year parsers of date sorting and one
// step of a date series; the locale's writer and reader of dates and times
// come with platform/core/DateTimeText.

#include "platform/core/locale/DateTimeText.h"

#include <QtCore/QString>

#include <optional>

// A date written month-day-year or day-month-year with "/", "." or "-" (the
// first of them that the text holds). A two-digit year takes the century
// window of every date reader (platform::YearOfTyped); a four-digit year is
// taken as written. 0 when the text is no date or names a day that does not exist.
TDateTime ParseDateMonthFirst(const QString& Text);
TDateTime ParseDateDayFirst(const QString& Text);

// Whether the locale's date separator stands at position 2 or later and again
// at least two characters further on.
bool LooksLikeDate(const QString& Text);

// The next date of a series: days only add the days (either sign); years only
// or months only move to the same day in the year or month that far away,
// at the same time of day; any other combination adds Delta. Empty when the
// target day does not exist.
std::optional<TDateTime> StepDate(int Years, int Months, int Days, TDateTime Date, double Delta);

// The same day a number of months (either sign) away, on the month's last day
// when it is shorter; the time of day is kept.
TDateTime IncMonth(TDateTime Value, int Months);
