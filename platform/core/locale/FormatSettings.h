#pragma once

#include <QChar>
#include <QtGlobal>
#include <QString>

#include <optional>

class QLocale;

// The user's number and date conventions. Date formats use the runtime
// notation: d, m (month), y, h, n (minutes), s, "ampm" (the 12-hour
// designator); "/" and ":" stand for the date and time separators. Empty
// designators write "AM" and "PM".
struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongTimeFormat;
    QString TimeAMString = {};
    QString TimePMString = {};
    // The locale's digit zero: its nine digits follow it ("0" where the
    // locale writes Latin digits).
    char32_t ZeroDigit = U'0';
    // The locale groups no number of four digits and its toolkit writing
    // keeps a long number's first group whole: "1234\u00A0567,25" (pl_PL),
    // "1234.567,25" (es_ES).
    bool FirstGroupOfFour = false;
    // The locale groups the digits before the last three by twos, as
    // hi_IN and en_IN write "12,34,567.50"; elsewhere every group has three.
    bool GroupsOfTwo = false;
    // The locale's currency sign ("$", "€", "kr"); empty where it has none.
    QString CurrencyString = {};
    // Where the sign stands, counted as the runtime counts it: 0 before the
    // number ("$1"), 1 after it ("1€"), 2 before it with a blank ("€ 1"),
    // 3 after it with a blank ("1 €").
    quint8 CurrencyFormat = 0;
    // The locale writes the percent sign before the number ("%7,5" in
    // Turkish, "% 7,5" in Basque); elsewhere after it ("7.5%").
    bool PercentBefore = false;
};

// Read from the user's locale at each call (or the test override).
TFormatSettings FormatSettings();

namespace platform {

// The settings a locale gives (what FormatSettings() reads from the user's).
// The formats keep the locale's order of fields, its separators and its
// 12-hour designators, and leave out what the program's reader cannot take
// back: names of months and days, words, eras, zones and blanks between
// fields; a locale without a separator between its date or time fields
// gets "/" or ":".
TFormatSettings FormatSettingsFromLocale(const QLocale& locale);

void SetFormatSettingsOverride(const TFormatSettings& settings);
void ClearFormatSettingsOverride();
// Counts the changes of the override (set, cleared, snapshot taken or
// given back), so that texts prepared from the settings know when to be
// prepared again.
quint64 FormatSettingsGeneration();

// Whether c separates thousands in the settings' numbers: their thousands
// separator, or any blank where that separator is a blank (U+00A0, U+202F,
// U+2009), as pasted or typed texts carry one blank for another; its
// full-width form, and the Arabic thousands separator U+066C in every locale.
bool IsThousandSeparator(QChar c, const TFormatSettings& settings);
// The sign a full-width "＇", "＋", "，", "－" or "．" stands for (what an
// input method commits for the key); any other character as it is.
QChar HalfWidthNumberSign(QChar c);

// Whether c is the decimal separator of the settings' numbers: their own, or
// the "," written in its place (NumberDecimalSeparator) where their own is
// neither "," nor ".", unless "," separates their thousands; the full-width
// form of either, and the Arabic decimal separator U+066B in every locale.
bool IsDecimalSeparator(QChar c, const TFormatSettings& settings);

// The separator written into decimal numbers: the user's decimal separator
// when it is "," or ".", otherwise ",".
QChar NumberDecimalSeparator();

// A text that is one number in the user's locale (ReadLocaleNumber): what
// an editor writes with NumberDecimalSeparator, or the user types or pastes
// in the locale's own writing, reads back as the same value in every locale.
bool TryStrToLocaleFloat(const QString& text, double& value);

// The locale's short date format with the year written in full: a date that
// an editor writes then reads back as the same day, whatever its century.
QString FullYearShortDateFormat();

// The locale's long time format without its seconds: the time the
// date-and-time editor and the spins without seconds write.
QString ShortTimeFormat();

// A time format with the fraction of its seconds written after them (three
// digits after NumberDecimalSeparator), as the time reader takes it back: two
// moments apart by less than a second never share a text.
QString WithMilliseconds(const QString& timeFormat);

// Where a runtime format names the 12-hour marker ("ampm", "am/pm", "a/p" in
// either case), its length at position i; 0 elsewhere.
int HalfDayMarkerLength(const QString& format, qsizetype i);
// Whether a runtime format writes the hours on the 12-hour clock.
bool HasHalfDayMarker(const QString& format);

// Sets an override for its lifetime (tests).
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const TFormatSettings& settings) { SetFormatSettingsOverride(settings); }
    ~ScopedFormatSettings() { ClearFormatSettingsOverride(); }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;
};

// Holds the settings as they are at its creation for its lifetime, so that a
// long run of conversions (a sort of many rows) reads the locale once; the
// override in force before, if any, returns afterwards.
class FormatSettingsSnapshot {
public:
    FormatSettingsSnapshot();
    ~FormatSettingsSnapshot();
    FormatSettingsSnapshot(const FormatSettingsSnapshot&) = delete;
    FormatSettingsSnapshot& operator=(const FormatSettingsSnapshot&) = delete;

private:
    std::optional<TFormatSettings> previous_;
};

} // namespace platform
