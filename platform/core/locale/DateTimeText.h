#pragma once

// The one writer and the one reader of dates and times as texts in the
// user's conventions (FormatSettings), shared by the grid's cells, every
// editor and picker, and the office transfers: what the writer gives in any
// locale, the reader takes back as the same moment. A date value counts days
// from 30 December 1899, the time of day as the fraction.

#include <QtCore/QString>
#include <QtCore/QStringList>

using TDateTime = double;

namespace platform {

// The date value of a calendar day (years 1 to 9999); false for a day that
// does not exist.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value);
// The fraction of a day (hour < 24, minute < 60, second < 60, ms < 1000).
bool TryEncodeTime(int Hour, int Minute, int Second, int MilliSecond, TDateTime& Value);
// The calendar day of a date value.
void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day);

// A year typed with one or two digits is the year ending so that lies
// within 50 years before and 49 after the current year (in 2026: 1976 to
// 2075, so "26" is this year); a year typed with more digits is the year
// written.
int YearOfTyped(int Written, qsizetype Digits);

// The text with every decimal digit of any script (the locale's own digits
// a user types or pastes, those beyond the basic plane too) written as
// "0".."9".
QString LatinDigits(const QString& Text);
// Whether a typed character is a digit: "0".."9", or a digit of the
// locale's own script (TFormatSettings::ZeroDigit), which then becomes its
// "0".."9", so that what the user types in the locale's digits is held in
// the digits every reader of the program reads.
bool TakeLocaleDigit(QChar& Key);
// The value of a character (of any plane) that is a digit "0".."9" or a
// digit of the locale's own script; -1 for any other.
int LocaleDigitValue(char32_t Code);
// The text with the digits of the locale's own script written as "0".."9";
// digits of other scripts stay as they are.
QString LocaleDigitsAsLatin(const QString& Text);

} // namespace platform

// A date value written in the runtime notation: d dd m mm yy yyyy h hh n nn
// s ss z zzz, "/" and ":" for the locale's separators, quoted text as it
// stands, "ampm" the locale's own morning or afternoon designator, "am/pm"
// and "a/p" those letters. Other letters are copied.
QString FormatDateTimeText(const QString& Format, TDateTime Value);

// A date in the order of the locale's short date format, with the locale's
// date separator, optionally followed by a blank and a time as
// ParseLocaleTime reads it. Every field is decimal digits alone (a sign, "$"
// or "0x" is refused). A year of one or two digits is read by
// YearOfTyped. A time without a separator stores the date alone and fails.
bool ParseLocaleDateTime(const QString& Text, TDateTime& Value);

// A date as ParseLocaleDateTime reads it, where the text is not a time of
// day (ParseLocaleTimeNotDate): where the locale writes dates and times with
// one separator, "9.05.00" is five past nine, never 9 May 2000, and "1.1.24"
// (fi_FI) is 1 January 2024, as no clock writes minutes with one digit.
// What reads a text without knowing which it holds (a sort, a filter, a
// series) reads dates so.
bool ParseLocaleDateNotTime(const QString& Text, TDateTime& Value);
// A time of day as ParseLocaleTime reads it, where the text is one: a text
// that reads as a date too is the time only where its minutes and seconds
// have two digits each.
bool ParseLocaleTimeNotDate(const QString& Text, TDateTime& Value);

// A date, or a time of day (Time), a person pasted from another program,
// read whole: the locale's writing (ParseLocaleDateTime, ParseLocaleTime)
// or ISO 8601 (yyyy-MM-dd, HH:mm or HH:mm:ss, the two joined by "T" or a
// blank); the digits of every script, any blank or tab around the text and
// between its parts. A date may carry a time of day (HasTime); a time
// wanted from a date and time is its time of day. Anything else in the text
// (a letter, a day its month has not, a sign) reads as nothing.
bool ParsePastedDateTime(const QString& Text, bool Time, TDateTime& Value, bool& HasTime);

// A time of day written with the locale's time separator: hours and minutes,
// or hours, minutes and seconds (with a fraction of up to three digits after
// "." or ","); the locale's designator or "AM"/"PM" ("A",
// "P") before or after it puts the hours on the 12-hour clock. The dates and
// times readers take any blank (a typed space, U+00A0, U+202F) for the
// blanks the locale writes, inside a designator too ("p. m." typed where
// es_US writes "p.\u00a0m."), and pass over the invisible marks of direction
// (U+061C, U+200E, U+200F) the Arabic-script locales write beside their
// separators.
bool ParseLocaleTime(const QString& Text, TDateTime& Value);

// The time of day a text holds: a time as ParseLocaleTime reads it, or the
// time of a date and time (ParseLocaleDateTime), as a cell loaded from a
// workbook holds a time of day on the day 1899-12-30.
bool ParseLocaleTimeOfDay(const QString& Text, TDateTime& Value);

// A date and time as the program writes them into a cell: the short date with
// its year in full, then a blank and the long time when the time of day is
// not midnight, its milliseconds when it has a fraction of a second; read
// back by ParseLocaleDateTime as the same moment.
QString DateAndTimeText(TDateTime Value);

// The day of a text holding a date and a time, as a time editor on that cell
// keeps it; 0 for a time alone, a date alone or a time on 1899-12-30.
TDateTime DayOfDateAndTime(const QString& Text);
// A time of day as a time editor writes it into its cell: on the cell's Day
// as DateAndTimeText writes it, or the long time alone where Day is 0.
QString TimeOnDayText(TDateTime Day, TDateTime Time);

// The 12-hour designators of the morning (Afternoon false) or the afternoon
// that the time reader takes (ParseLocaleTime): the user's own and "AM" or
// "PM". Editors take them typed as the reader takes them written.
QStringList HalfDayDesignators(bool Afternoon);

// The time of day an editor writes for a cell whose time of day was Cell
// when the editor shows Shown: what the editor does not show stays the
// cell's. The fraction of a second stays while the seconds shown are the
// cell's; where the editor shows no seconds (ShowsSeconds false), the cell's
// seconds stay too. The day is Shown's.
TDateTime KeepUnshownTime(TDateTime Shown, TDateTime Cell, bool ShowsSeconds);
