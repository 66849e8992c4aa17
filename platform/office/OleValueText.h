#pragma once

// Text forms of automation values in the user's conventions, and the date
// serials (days since 1899-12-30, time of day as the fraction) the office
// files carry.

#include <QtCore/QString>

class QDateTime;

namespace platform::office {

// Shortest text that reads back to the same number, with the separator the
// program writes into numbers (NumberDecimalSeparator).
QString NumberText(double Value);
// The user's short date with its year in full, then a blank and the long
// time when the time of day is not midnight, with the milliseconds when the
// time has a fraction of a second. A value on the day 1899-12-30 (a time of
// day without a date, as sheets and databases store times: 0.75, -0.75 and
// 0 too) is the long time alone, as the platform's conversion shows it.
QString DateText(double Days);
// The inverse of DateText for dates: true only for a text that DateText
// writes for the date it reads as (a short date of four-digit years, then
// the long time when there is one), or the date of 1899-12-30 with a time.
bool TextToDate(const QString& Text, double& Days);
// A date the user typed in the locale's short date, with or without a time
// of day in any form the locale reads (2024-01-16, 2024-01-16 00:00).
bool ReadDateText(const QString& Text, double& Days);
// Elapsed time as a sheet shows it counted in hours ([h]:mm, Unit h), in
// minutes ([mm]:ss, Unit m) or in seconds ([ss], Unit s): the whole units,
// then the minutes and seconds below them, the seconds only when there are
// any and the milliseconds when they have a fraction, with the user's time
// and decimal separators (60.416666 days is "1450:00"; a negative
// duration starts with "-").
QString DurationText(double Days, QChar Unit);
// The inverse of DurationText: true only for a text that DurationText
// writes for the duration it reads as.
bool TextToDuration(const QString& Text, QChar Unit, double& Days);
// A number written with ".", the user's decimal separator or the one the
// program writes.
bool TextToNumber(const QString& Text, double& Value);

double DateSerial(int Year, int Month, int Day, int Hour = 0, int Minute = 0, double Second = 0);
// The day and time of day of a serial, as a UTC moment: the time the sheet
// holds, whatever the user's time zone.
QDateTime DateTimeOfSerial(double Days);

} // namespace platform::office
