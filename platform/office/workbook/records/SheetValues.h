#pragma once

// What the two workbook formats (.xlsx and .xls) share about cell values:
// which number formats show dates, the date serials of the 1900 and 1904
// date systems as automation dates, and the error values.

#include <QtCore/QString>

namespace platform::office {

class OleVariant;

// What a number format shows, as far as a written text's kind goes: Date
// shows a time of day alone (or months), DayDate days (with or without
// their time of day).
enum class CellFormat { General, Date, DayDate, DurationHours, DurationMinutes, DurationSeconds, Text };
inline bool ShowsDates(CellFormat Format) { return Format == CellFormat::Date || Format == CellFormat::DayDate; }
// The format of a code: "@" shows texts, a code of elapsed hours, minutes
// or seconds ([h]:mm) durations, another date code dates (days when it has
// a day or a year).
CellFormat FormatOfCode(const QString& Code);
// The format of a built-in number format (49 is "@").
CellFormat FormatOfId(int Id);

// The form a number format shows its numbers in, as far as the forms a
// number is typed in go (ReadTypedNumber): a percentage ("%"), a fraction
// ("?/?"), an amount (a text in quotes or a [$...] part beside the digits, a
// currency sign, or a built-in currency format), or the plain number.
enum class NumberForm { Plain, Percent, Fraction, Amount };
NumberForm FormOfCode(const QString& Code);
NumberForm FormOfId(int Id);

// What a date format shows of a moment: its day (d or y, or months: an m
// in a code without h or s) and its time of day (h, s or an elapsed part).
// A time of day under a format of days alone shows 1899-12-30 (or 1900's
// day 0), a date under a format of times alone shows midnight.
struct MomentParts {
    bool Day = false;
    bool Time = false;
};
MomentParts MomentPartsOfCode(const QString& Code);
// Of a built-in format: both for the locale's own date formats (27 to 36,
// 50 to 58), whose codes the workbook does not give.
MomentParts MomentPartsOfId(int Id);
// Whether a format showing Parts shows something of the moment Days: a
// time of day alone needs the time, a day its day or, with a time of day,
// that time. A date and time typed into a cell the user formatted to show
// days keeps that format; a time under days alone (1899-12-30) or a day
// under times alone (00:00) would show nothing of what was typed.
bool ShowsMoment(MomentParts Parts, double Days);

// A number format code that shows a date, a time or a duration: d, m, y, h
// or s outside quotes, escapes and colour brackets, or [h], [m], [s].
bool IsDateFormatCode(const QString& Code);
// The built-in number formats that show dates and times.
bool IsDateFormatId(int Id);

// A workbook's stored serial as an automation date. The 1900 system counts
// a 1900-02-29 that never was (serial 60), so its serials from 1 to 59 are
// one less than the automation date of the same day, and serials before 1
// count back from 1899-12-30 (-0.75 is 1899-12-29 06:00); the 1904 system
// starts 1462 days later, and holds a time of day alone (its serials from 0
// to 1) as automation does, on the automation day 0, unless it is read in
// a format that shows days (Days): then it is the system's first day.
// Times of day before 1899-12-30 are exact both ways.
double OleDateOfSerial(double Serial, bool Date1904, bool Days = false);
// Whether a serial is a day that was: the 1900 system's serial 60 is none.
bool SerialIsDate(double Serial, bool Date1904);
// The inverse of OleDateOfSerial: what a workbook of that date system
// stores for a date.
double SerialOfOleDate(double Date, bool Date1904);
// Whether the date system has a serial for a date: the 1900 system has none
// for 1899-12-31 (the serial after it is 1900-01-01's).
bool OleDateHasSerial(double Date, bool Date1904);
// A number cell as its format shows it: a duration, a date (below), or the
// number.
OleVariant NumberCellValue(double Number, CellFormat Format, bool Date1904);
// A number cell shown as a date: the date, or the serial as a number where
// it names no day, so that it is written back exactly.
OleVariant SerialCellValue(double Serial, bool Date1904, bool Days = false);

// What a written text is stored as when nothing held says what it was, as
// a spreadsheet stores typed input, so that nothing the user wrote is lost
// and the same text is the same value here as in the grid: in a cell
// formatted as text, the text; a number where the text is one of the forms
// a number is typed in (ReadTypedNumber: a plain number in the locale's
// writing, a percentage, an amount in the locale's currency, a whole number
// and a fraction, any of them in parentheses as a negative), carrying the
// format that shows it as typed (OleVariant::NumberFormat); the Boolean
// forms the values' own text forms write (OleVariant::ToText) as Booleans; a
// date in the locale's short date, with or without a time, as the grid's
// date reader takes it ("3.4.2024" and "03.04.24 10:45" in de_DE,
// "2024/3/4" in ja_JP), or as ISO 8601 writes it in any locale ("2024-04-15",
// "2024-04-15 10:45"), as a date; a time of day the grid reads, written as
// a clock writes it ("13:45:30", "1:45 PM"), as a time; hours and minutes
// (and seconds) reaching a day or more ("36:30"), as a duration in hours;
// anything else as the text.
OleVariant TypedInput(const QString& Text, bool TextFormat);
// What a cell holds after Value is written over Held: a text that is the
// text form of the value the cell holds (the text a read gave) leaves that
// value with its kind; a date cell takes any date the locale reads (with or
// without its time; a time-of-day cell a time alone), a Boolean cell a
// Boolean in any case, a duration cell a duration; another text is stored by
// TypedInput; any other value as it is.
OleVariant StoredInput(const OleVariant& Value, const OleVariant& Held, bool TextFormat);

// The values of a sheet column, added one by one: a column of durations
// of one unit, beside texts and empty cells only (no number, date or
// duration of another unit), has that unit (h, m or s), any other none (a
// null character). A text typed into such a column where it holds no cell,
// or written from it anywhere, that reads as a duration of its unit is one.
class DurationColumn {
public:
    void Add(const OleVariant& Value);
    QChar Unit() const { return mixed_ ? QChar() : unit_; }

private:
    QChar unit_;
    bool mixed_ = false;
};

// Error values: the sheet's text ("#DIV/0!") and the automation error code
// (2007); the code of the .xls formats is the automation code less 2000.
int ErrorCodeOfText(const QString& Text);
QString ErrorTextOfCode(int Code);

} // namespace platform::office
