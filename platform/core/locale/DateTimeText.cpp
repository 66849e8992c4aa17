#include "platform/core/locale/DateTimeText.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/text/SysUtils.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A function, not a namespace-scope object, so that dates encoded while
// other files' statics are made see it made already.
QDate dateZero() { return QDate(1899, 12, 30); }

// The current year, looked up on the clock once a minute: a sort of many
// dates with two-digit years asks it for every comparison.
int currentYear()
{
    if (platform::NowReplacedForTesting())
        return Now().date().year();
    thread_local qint64 minute = -1;
    thread_local int year = 0;
    const qint64 now = QDateTime::currentSecsSinceEpoch() / 60;
    if (now != minute) {
        minute = now;
        year = QDate::currentDate().year();
    }
    return year;
}

} // namespace

namespace platform {

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Value)
{
    if (Year < 1 || Year > 9999 || !QDate::isValid(Year, Month, Day))
        return false;
    Value = static_cast<TDateTime>(dateZero().daysTo(QDate(Year, Month, Day)));
    return true;
}

bool TryEncodeTime(int Hour, int Minute, int Second, int MilliSecond, TDateTime& Value)
{
    if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second > 59 || MilliSecond < 0
        || MilliSecond > 999)
        return false;
    Value = (((Hour * 60.0 + Minute) * 60.0 + Second) * 1000.0 + MilliSecond) / 86400000.0;
    return true;
}

void DecodeDate(TDateTime Value, int& Year, int& Month, int& Day)
{
    const QDate d = dateZero().addDays(static_cast<qint64>(std::floor(Value)));
    Year = d.year();
    Month = d.month();
    Day = d.day();
}

int YearOfTyped(int Written, qsizetype Digits)
{
    if (Digits > 2)
        return Written;
    const int current = currentYear();
    const int year = current / 100 * 100 + Written % 100;
    if (year < current - 50)
        return year + 100;
    return year > current + 49 ? year - 100 : year;
}

QString LatinDigits(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, Text[i + 1]) : c.unicode();
        if (code > 0x7F && QChar::category(code) == QChar::Number_DecimalDigit) {
            out += QChar(u'0' + QChar::digitValue(code));
            i += pair ? 1 : 0;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The value of a digit of the locale's own script, -1 for any other code.
int localeDigitValue(char32_t Code, char32_t Zero)
{
    if (Code >= U'0' && Code <= U'9')
        return int(Code - U'0');
    return Code >= Zero && Code <= Zero + 9 ? int(Code - Zero) : -1;
}

} // namespace

int LocaleDigitValue(char32_t Code)
{
    return localeDigitValue(Code, FormatSettings().ZeroDigit);
}

bool TakeLocaleDigit(QChar& Key)
{
    const int value = localeDigitValue(Key.unicode(), FormatSettings().ZeroDigit);
    if (value < 0)
        return false;
    Key = QChar(u'0' + value);
    return true;
}

QString LocaleDigitsAsLatin(const QString& Text)
{
    const char32_t zero = FormatSettings().ZeroDigit;
    if (zero == U'0')
        return Text;
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const bool pair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(Text[i], Text[i + 1]) : Text[i].unicode();
        const int value = localeDigitValue(code, zero);
        if (value >= 0) {
            out += QChar(u'0' + value);
            i += pair ? 1 : 0;
        } else {
            out += Text[i];
        }
    }
    return out;
}

} // namespace platform

// ---- writing ---------------------------------------------------------------------------------

namespace {

// The number of times the character at i repeats from there on.
int runLength(const QString& format, int i)
{
    int n = 1;
    while (i + n < format.size() && format[i + n].toLower() == format[i].toLower())
        ++n;
    return n;
}

QString padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

struct DateTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
};

DateTimeParts decode(TDateTime value)
{
    DateTimeParts p;
    platform::DecodeDate(value, p.year, p.month, p.day);
    const double fraction = value - std::floor(value);
    qint64 msOfDay = std::llround(fraction * 86400000.0);
    // a moment a hair before midnight (a sum of times) is the next midnight,
    // but for the last day there is
    if (msOfDay >= 86400000) {
        DateTimeParts next;
        platform::DecodeDate(std::floor(value) + 1, next.year, next.month, next.day);
        if (next.year <= 9999)
            p.year = next.year, p.month = next.month, p.day = next.day;
        msOfDay = next.year <= 9999 ? 0 : 86399999;
    }
    p.hour = int(msOfDay / 3600000);
    p.minute = int(msOfDay / 60000 % 60);
    p.second = int(msOfDay / 1000 % 60);
    p.ms = int(msOfDay % 1000);
    return p;
}

// What a 12-hour marker of `length` characters (its first at `first`) writes:
// "ampm" the locale's own designator, the others their letters in their case.
QString halfDayText(const QString& format, qsizetype first, int length, bool morning, const TFormatSettings& fs)
{
    if (length == 4) {
        const QString& own = morning ? fs.TimeAMString : fs.TimePMString;
        if (!own.isEmpty())
            return own;
    }
    const QString written = length == 3 ? QString(morning ? u'A' : u'P') : QString::fromLatin1(morning ? "AM" : "PM");
    return format[first].isLower() ? written.toLower() : written;
}

} // namespace

QString FormatDateTimeText(const QString& Format, TDateTime Value)
{
    const TFormatSettings fs = FormatSettings();
    const DateTimeParts p = decode(Value);
    // With a 12-hour marker the hours run from 1 to 12 and the marker says
    // which half of the day it is.
    const bool halfDays = platform::HasHalfDayMarker(Format);
    const int hour = halfDays ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
    QString out;
    for (int i = 0; i < Format.size();) {
        const QChar c = Format[i];
        if (const int marker = platform::HalfDayMarkerLength(Format, i)) {
            out += halfDayText(Format, i, marker, p.hour < 12, fs);
            i += marker;
            continue;
        }
        const int n = runLength(Format, i);
        switch (c.toLower().unicode()) {
        case 'd': out += n >= 2 ? padded(p.day, 2) : QString::number(p.day); break;
        case 'm': out += n >= 2 ? padded(p.month, 2) : QString::number(p.month); break;
        case 'y': out += n <= 2 ? padded(p.year % 100, 2) : padded(p.year, 4); break;
        case 'h': out += n >= 2 ? padded(hour, 2) : QString::number(hour); break;
        case 'n': out += n >= 2 ? padded(p.minute, 2) : QString::number(p.minute); break;
        case 's': out += n >= 2 ? padded(p.second, 2) : QString::number(p.second); break;
        case 'z': out += n >= 3 ? padded(p.ms, 3) : QString::number(p.ms); break;
        case '/': out += QString(fs.DateSeparator).repeated(n); break;
        case ':': out += QString(fs.TimeSeparator).repeated(n); break;
        case '"':
        case '\'': {
            const int end = Format.indexOf(c, i + 1);
            const int stop = end < 0 ? int(Format.size()) : end;
            out += Format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        default: out += Format.mid(i, n);
        }
        i += n;
    }
    return out;
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

enum DatePart { PartDay, PartMonth, PartYear };

bool isBlank(QChar c) { return c.category() == QChar::Separator_Space; }

// A text as the readers see it: digits of every script as "0".."9", the
// invisible marks of direction the Arabic-script locales write beside their
// separators (U+061C, U+200E, U+200F) left out, and every blank (U+00A0,
// U+202F as the locales write them, the space a user types) one space.
QString readableText(const QString& Text)
{
    QString text = platform::LatinDigits(Text);
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    for (QChar& c : text)
        if (isBlank(c))
            c = u' ';
    return text;
}

bool onlyDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A field of a date or a time: decimal digits alone (blanks around allowed),
// never a sign or a hexadecimal number as whole numbers elsewhere may be
// written. Nine digits at most, more than any field can hold.
bool readField(const QString& text, int& value)
{
    const QString digits = Trim(text);
    if (digits.size() > 9 || !onlyDigits(digits))
        return false;
    value = digits.toInt();
    return true;
}

// The order of day, month and year in the locale's short date format.
bool datePartOrder(const TFormatSettings& fs, std::array<DatePart, 3>& order)
{
    const QString format = fs.ShortDateFormat.toUpper();
    std::array<std::pair<int, DatePart>, 3> found{
        {{int(format.indexOf(u'D')), PartDay}, {int(format.indexOf(u'M')), PartMonth}, {int(format.indexOf(u'Y')), PartYear}}};
    for (const auto& f : found)
        if (f.first < 0)
            return false;
    std::sort(found.begin(), found.end());
    for (int i = 0; i < 3; ++i)
        order[i] = found[i].second;
    return true;
}

// A 12-hour marker before or after the time taken off the text: the locale's
// own designators, "AM", "PM", "A", "P" in either case, the longest the text
// holds first, so that a designator is read whole where the locale's two
// begin alike ("e paradites", "e pasdites") or one ends as the other does.
// 0 none, 1 before noon, 2 after.
int takeHalfDay(QString& text, const TFormatSettings& fs)
{
    text = text.trimmed();
    // a designator of several words also without its blanks, as a filter
    // condition holds it once the blanks outside quotes are gone
    const auto blankless = [](QString s) { return s.remove(u' '); };
    const QString am = readableText(fs.TimeAMString), pm = readableText(fs.TimePMString);
    std::array<std::pair<QString, int>, 8> markers{{{am, 1},
                                                    {pm, 2},
                                                    {blankless(am), 1},
                                                    {blankless(pm), 2},
                                                    {QStringLiteral("am"), 1},
                                                    {QStringLiteral("pm"), 2},
                                                    {QStringLiteral("a"), 1},
                                                    {QStringLiteral("p"), 2}}};
    std::stable_sort(markers.begin(), markers.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [marker, half] : markers) {
        const qsizetype n = marker.size();
        if (n == 0 || text.size() <= n)
            continue;
        if (text.endsWith(marker, Qt::CaseInsensitive) && !text[text.size() - n - 1].isLetter()
            && !text[text.size() - n - 1].isMark()) {
            text = text.chopped(n).trimmed();
            return half;
        }
        if (text.startsWith(marker, Qt::CaseInsensitive) && !text[n].isLetter() && !text[n].isMark()) {
            text = text.mid(n).trimmed();
            return half;
        }
    }
    return 0;
}

// Whole seconds, optionally with a fraction after "." or "," of up to three
// digits.
bool readSeconds(const QString& text, int& second, int& ms)
{
    const qsizetype mark = std::max(text.indexOf(u'.'), text.indexOf(u','));
    if (mark < 0)
        return readField(text, second);
    const QString fraction = text.mid(mark + 1);
    if (fraction.size() > 3 || !onlyDigits(fraction))
        return false;
    ms = fraction.toInt() * (fraction.size() == 1 ? 100 : fraction.size() == 2 ? 10 : 1);
    return readField(text.left(mark), second);
}

// Hours, minutes and optional seconds around the locale's time separator,
// with an optional 12-hour marker.
bool parseTime(const QString& written, const TFormatSettings& fs, TDateTime& time)
{
    QString text = written;
    const int halfDay = takeHalfDay(text, fs);
    const QChar sep = fs.TimeSeparator;
    const int p1 = text.indexOf(sep);
    if (p1 < 0)
        return false;
    int hour = 0, minute = 0, second = 0;
    if (!readField(text.left(p1), hour) || hour > 23)
        return false;
    if (halfDay != 0) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (halfDay == 2 ? 12 : 0);
    }
    const int p2 = text.indexOf(sep, p1 + 1);
    int ms = 0;
    if (p2 >= 0) {
        if (!readField(text.mid(p1 + 1, p2 - p1 - 1), minute) || !readSeconds(text.mid(p2 + 1), second, ms)
            || second > 60)
            return false;
    } else if (!readField(text.mid(p1 + 1), minute)) {
        return false;
    }
    if (minute > 59)
        return false;
    return platform::TryEncodeTime(hour, minute, second, ms, time);
}

} // namespace

bool ParseLocaleDateTime(const QString& Written, TDateTime& Value)
{
    const TFormatSettings fs = FormatSettings();
    const QString Text = readableText(Written);
    std::array<DatePart, 3> order{};
    if (!datePartOrder(fs, order))
        return false;
    const int p1 = Text.indexOf(fs.DateSeparator);
    const int p2 = p1 < 0 ? -1 : Text.indexOf(fs.DateSeparator, p1 + 1);
    if (p2 < 0)
        return false;
    std::array<QString, 3> texts{Trim(Text.left(p1)), Trim(Text.mid(p1 + 1, p2 - p1 - 1)), Trim(Text.mid(p2 + 1))};
    QString timeText;
    const int blank = texts[2].indexOf(u' ');
    if (blank >= 0) {
        timeText = texts[2].mid(blank);
        texts[2] = texts[2].left(blank);
    }
    // the locale's own writing may close the date with its separator
    // (hu_HU "2024. 03. 07.", sr_RS "7.3.2024.")
    if (texts[2].size() > 1 && texts[2].endsWith(fs.DateSeparator))
        texts[2].chop(1);
    std::array<int, 3> fields{};
    for (int i = 0; i < 3; ++i)
        if (!readField(texts[i], fields[i]))
            return false;
    const int yearAt = int(std::find(order.begin(), order.end(), PartYear) - order.begin());
    fields[yearAt] = platform::YearOfTyped(fields[yearAt], texts[yearAt].size());

    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i)
        (order[i] == PartDay ? day : order[i] == PartMonth ? month : year) = fields[i];
    if (day > 31 || month > 12)
        return false;
    TDateTime date = 0;
    if (!platform::TryEncodeDate(year, month, day, date))
        return false;
    if (timeText.isEmpty()) {
        Value = date;
        return true;
    }
    if (!timeText.contains(fs.TimeSeparator)) {
        Value = date;
        return false;
    }
    TDateTime time = 0;
    if (!parseTime(timeText, fs, time))
        return false;
    Value = date + time;
    return true;
}

namespace {

// Whether the minutes and seconds after the time separators have two digits
// each, as every clock writes them: "9.05.00" is five past nine, "1.1.24"
// (fi_FI) no clock's writing.
bool clockFields(const QString& Text, QChar Separator)
{
    const QStringList fields = readableText(Text).split(Separator);
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString f = fields[i].trimmed();
        if (f.size() < 2 || !f[0].isDigit() || !f[1].isDigit() || (f.size() > 2 && f[2].isDigit()))
            return false;
    }
    return true;
}

} // namespace

bool ParseLocaleDateNotTime(const QString& Text, TDateTime& Value)
{
    TDateTime time = 0;
    if (ParseLocaleTime(Text, time) && clockFields(Text, FormatSettings().TimeSeparator))
        return false;
    return ParseLocaleDateTime(Text, Value);
}

bool ParseLocaleTimeNotDate(const QString& Text, TDateTime& Value)
{
    if (!ParseLocaleTime(Text, Value))
        return false;
    TDateTime date = 0;
    return clockFields(Text, FormatSettings().TimeSeparator) || !ParseLocaleDateTime(Text, date);
}

bool ParseLocaleTime(const QString& Text, TDateTime& Value)
{
    const TFormatSettings fs = FormatSettings();
    const QString text = Trim(readableText(Text));
    return text.contains(fs.TimeSeparator) && parseTime(text, fs, Value);
}

bool ParseLocaleTimeOfDay(const QString& Text, TDateTime& Value)
{
    if (ParseLocaleTime(Text, Value))
        return true;
    const QString text = Trim(Text);
    TDateTime moment = 0;
    // a date alone holds no time of day
    if (!text.contains(u' ') || !ParseLocaleDateTime(text, moment))
        return false;
    Value = moment - std::floor(moment);
    return true;
}

namespace {

// ISO 8601: a date, a date and a time of day, or a time of day alone.
bool readIsoDateTime(const QString& text, TDateTime& value, bool& hasDate, bool& hasTime)
{
    static const QRegularExpression iso(QStringLiteral(
        "^(?:([0-9]{4})-([0-9]{2})-([0-9]{2}))?(?:(?:^|[T ])([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (text.isEmpty() || !m.hasMatch())
        return false;
    hasDate = m.hasCaptured(1);
    hasTime = m.hasCaptured(4);
    TDateTime date = 0, time = 0;
    if (hasDate && !platform::TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date))
        return false;
    if (hasTime && !platform::TryEncodeTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0, time))
        return false;
    value = date + time;
    return true;
}

// A date in the locale's writing, and whether a time of day follows it.
bool readLocaleDateTime(const QString& text, TDateTime& value, bool& hasTime)
{
    if (!ParseLocaleDateTime(text, value))
        return false;
    hasTime = false;
    for (qsizetype blank = text.indexOf(u' '); blank >= 0 && !hasTime; blank = text.indexOf(u' ', blank + 1)) {
        TDateTime date = 0, time = 0;
        hasTime = ParseLocaleTime(text.mid(blank + 1), time) && ParseLocaleDateTime(text.left(blank), date);
    }
    return true;
}

} // namespace

bool ParsePastedDateTime(const QString& Text, bool Time, TDateTime& Value, bool& HasTime)
{
    QString text = readableText(Text);
    text.replace(u'\t', u' ');
    text = text.simplified();
    bool hasDate = false;
    TDateTime value = 0;
    if (readIsoDateTime(text, value, hasDate, HasTime)) {
        if (Time ? !HasTime : !hasDate)
            return false;
        Value = Time ? value - std::floor(value) : value;
        return true;
    }
    if (Time && ParseLocaleTime(text, value)) {
        HasTime = true;
        Value = value;
        return true;
    }
    if (!readLocaleDateTime(text, value, HasTime) || (Time && !HasTime))
        return false;
    Value = Time ? value - std::floor(value) : value;
    return true;
}

QString DateAndTimeText(TDateTime Value)
{
    const QString date = FormatDateTimeText(platform::FullYearShortDateFormat(), Value);
    const qint64 ms = std::llround((Value - std::floor(Value)) * 86400000.0);
    if (ms == 0 || ms >= 86400000)
        return date;
    const QString time = FormatSettings().LongTimeFormat;
    return date + u' ' + FormatDateTimeText(ms % 1000 != 0 ? platform::WithMilliseconds(time) : time, Value);
}

TDateTime DayOfDateAndTime(const QString& Text)
{
    TDateTime moment = 0;
    const QString text = Trim(Text);
    if (ParseLocaleTime(text, moment) || !text.contains(u' ') || !ParseLocaleDateTime(text, moment))
        return 0;
    return std::floor(moment);
}

namespace {

qint64 msOfDay(TDateTime Value) { return std::llround((Value - std::floor(Value)) * 86400000.0) % 86400000; }

} // namespace

QString TimeOnDayText(TDateTime Day, TDateTime Time)
{
    if (Day != 0)
        return DateAndTimeText(Day + Time);
    const QString time = FormatSettings().LongTimeFormat;
    return FormatDateTimeText(msOfDay(Time) % 1000 != 0 ? platform::WithMilliseconds(time) : time, Time);
}

QStringList HalfDayDesignators(bool Afternoon)
{
    const TFormatSettings fs = FormatSettings();
    QStringList out{Afternoon ? fs.TimePMString : fs.TimeAMString, Afternoon ? QStringLiteral("PM") : QStringLiteral("AM")};
    out.removeAll(QString());
    return out;
}

TDateTime KeepUnshownTime(TDateTime Shown, TDateTime Cell, bool ShowsSeconds)
{
    const qint64 shown = msOfDay(Shown), cell = msOfDay(Cell);
    const qint64 unit = ShowsSeconds ? 1000 : 60000;
    if (ShowsSeconds && shown % 60000 / 1000 != cell % 60000 / 1000)
        return Shown;
    return std::floor(Shown) + double(shown / unit * unit + cell % unit) / 86400000.0;
}
