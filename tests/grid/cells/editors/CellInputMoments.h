#pragma once

// The cell input model's dates and times: the locales a person brings, the
// texts a date or time cell starts with, and what a cell's text reads as.
// Written from what a user of each locale reads, not from the grid's readers.

#include "tests/grid/cells/editors/CellInputDriver.h"

#include <optional>

class QLocale;

namespace cellinput {

struct LocaleFacts {
    QString name;         // the locale the program's settings are taken from
    QChar decimal;
    QChar thousands;
    QChar dateSeparator;
    QChar timeSeparator;
    bool yearFirst;       // the year before month and day in the short date
    bool monthFirst;      // month before day in the short date
    bool twoDigitYear;    // the short date writes two digits of the year
    bool paddedDate;      // day and month written with two digits
    bool twelveHour;      // the long time has an AM/PM marker
    bool markerFirst;     // the marker stands before the time
    QString am;
    QString pm;
    char32_t zero;        // the digit zero of the locale's own digits
    bool firstGroupOfFour = false; // writes a long number's first group of four digits whole (es_ES "1234.567")
    bool groupsOfTwo = false;      // groups the digits before the last three by twos (hi_IN "12,34,567")
};
const LocaleFacts& FactsOf(Locale locale);
QString LocaleName(Locale locale);
// The locale itself, as the toolkit knows it.
QLocale LocaleOf(Locale locale);
// The locale of that name among all the toolkit knows.
Locale LocaleNamed(const QString& name);
// The locale this process runs in, as a user's copy takes it from LC_ALL
// and LANG, among all the toolkit knows.
Locale UserLocale();
// A text typed or pasted with its digits "0".."9" in the locale's own
// script (beyond the basic plane too), as a user of the locale brings them.
QString InLocaleDigits(const QString& text, Locale locale);

bool IsMomentKind(Kind kind);
bool IsSpinMomentKind(Kind kind);

// The texts a cell of the kind starts with, as people of the locale write
// them (a full year, the locale's own two-digit year, a 12-hour time).
QStringList MomentBefores(Kind kind, Locale locale);
// A text typed into a spin of the kind (which: 0 to 5): a moment written with
// the full year (from 3 on, two digits of the year) and the 24-hour clock
// (from 3 on, the 12-hour clock and its designator: the locale's own, or "am"
// and "pm" where its clock has 24 hours).
QString TypedMoment(Kind kind, Locale locale, int which);

// The keys typed into a picker of the kind (which: 0 to 5), field by field
// in the locale's order (from 3 on, two digits of the year: closed by a
// separator, the end or a blank before the time, or, the year first and no
// separators, the whole date as six digits); with shortest, a field one digit
// completes is typed with that digit; with separated, the locale's separators
// stand between the fields (and any field but the last may then be typed
// with one digit). With slipAt, the field of that index is first typed with
// another value that fills it (at an even index, without separators, the
// next date field too) and erased again with Backspace ("\b"). A time of the
// 24-hour clock is typed from 3 on with the 12-hour hours and "am" or "pm"
// after it. With dateOnly, the date-and-time editor is given its date alone.
QString TypedPickerKeys(Kind kind, Locale locale, int which, bool shortest, bool separated = false, int slipAt = -1,
                        bool dateOnly = false);
// What those keys read as in the locale (a two-digit year the one nearest the present; a
// Backspace erases the last digit typed, also where its field had moved on).
std::optional<QDateTime> ReadPickerKeys(Kind kind, const QString& keys, Locale locale);

// What a text reads as: the date in the locale's order (a two-digit year the one
// nearest the present), the time with or without an AM/PM marker. With fullYear a
// date whose year has fewer than four digits reads as nothing.
std::optional<QDateTime> ReadMoment(Kind kind, const QString& text, Locale locale, bool fullYear);

// A date or time pasted into a picker of the kind, as other programs give
// it: the locale's writing with the year in full or two digits of it, a
// time on the clock the locale shows or on the 24-hour clock, ISO 8601; in
// the digits of any script, with any blank (the whole class) around it and
// between its date and time; or a text that is no date or time (a letter
// after it, a day its month has not, blanks alone).
QString PastedPickerMoment(Kind kind, Locale locale, ByteSource& source);
// What such a paste means: the date or time a person reads in it (its
// digits of any script as the digits they are, every blank a blank, the
// marks of direction no part of it; the locale's writing or ISO 8601), or
// none. A date alone pasted into the date and time editor keeps the time
// of day the cell had.
std::optional<QDateTime> ReadPastedMoment(Kind kind, const QString& text, Locale locale, const QString& before);

// The moment an act's typed or pasted text gives.
std::optional<QDateTime> TypedMomentOf(const Act& act);

// The model's verdict for a date or time act.
Expected ExpectMoment(const Act& act);

} // namespace cellinput
