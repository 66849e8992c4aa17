#include "tests/grid/cells/editors/CellInputMoments.h"
#include "tests/grid/cells/editors/CellInputNumbers.h"
#include "tests/support/LocaleChildren.h"
#include "tests/support/OutsideForms.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <vector>

namespace cellinput {

namespace {

enum class MomentKind { Date, Time, DateAndTime };

MomentKind momentOf(Kind k)
{
    switch (k) {
    case Kind::TimeSpinEdit:
    case Kind::TimeEdit: return MomentKind::Time;
    case Kind::DateTimeEdit: return MomentKind::DateAndTime;
    default: return MomentKind::Date;
    }
}

// A time of day is compared on one day.
const QDate timeDay(2000, 1, 1);

const QList<QDate>& dates()
{
    // A day past the twelfth (no month reads it as a day), a year of the
    // last century, the last day of a long month in a year whose first two
    // digits and month also make a date when typed year first ("201101").
    static const QList<QDate> d = {QDate(2023, 3, 15), QDate(1999, 7, 4), QDate(2011, 1, 31)};
    return d;
}

// A date and time is written with the short time where it has no seconds.
const QList<QTime>& times(MomentKind m)
{
    static const QList<QTime> withSeconds = {QTime(13, 45, 30), QTime(9, 5, 0), QTime(0, 30, 15)};
    static const QList<QTime> someSeconds = {QTime(13, 45, 30), QTime(9, 5), QTime(0, 30)};
    return m == MomentKind::DateAndTime ? someSeconds : withSeconds;
}

// Cells a user keeps on the days clocks change, in the zone the user's copy
// runs in: forward and back in Europe (at 01:00, 02:00 and 03:00; at
// midnight in Beirut and the Azores) in the hour skipped or repeated, the
// midnight Cairo skips, the day Apia skipped whole; and six of the changes
// of the user's own zone, spread over its years, on their days and the days
// around them. A cell's date and time are the calendar's and the wall
// clock's whatever the clocks do.
const QList<QDateTime>& changeDayMoments()
{
    static const QList<QDateTime> m = [] {
        QList<QDateTime> out = {QDateTime(QDate(2024, 3, 31), QTime(2, 15, 45), Qt::UTC),
                                QDateTime(QDate(2024, 10, 27), QTime(2, 15, 45), Qt::UTC),
                                QDateTime(QDate(2024, 4, 26), QTime(0, 30, 15), Qt::UTC),
                                QDateTime(QDate(2011, 12, 30), QTime(9, 5), Qt::UTC)};
        const QList<QDateTime> zone = testsupport::ClockChangeMoments();
        for (qsizetype i = 0, step = std::max<qsizetype>(1, zone.size() / 6); i < zone.size(); i += step)
            out << zone[i];
        return out;
    }();
    return m;
}

// A 12-hour designator typed where the clock has 24 hours: "am" or "pm"
// after the time, as every time reader takes it.
const QString typedMorning = QStringLiteral("am"), typedAfternoon = QStringLiteral("pm");

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A year typed with two digits is the year ending so that lies nearest the
// present: from 50 years back to 49 on (typed in 2026, "26" is this year,
// "76" is 1976 and "75" 2075).
int yearOfTwoDigits(int yy)
{
    const int now = QDate::currentDate().year();
    for (int year = now - 50;; ++year)
        if (year % 100 == yy % 100)
            return year;
}

QString writeDate(QDate d, const LocaleFacts& f, bool fullYear)
{
    const QString day = f.paddedDate ? two(d.day()) : QString::number(d.day());
    const QString month = f.paddedDate ? two(d.month()) : QString::number(d.month());
    const QString year = fullYear ? QString::number(d.year()) : two(d.year() % 100);
    const QString sep(f.dateSeparator);
    if (f.yearFirst)
        return year + sep + month + sep + day;
    return (f.monthFirst ? month + sep + day : day + sep + month) + sep + year;
}

QString writeTime(QTime t, const LocaleFacts& f, bool twelveHour, bool seconds)
{
    const QString sep(f.timeSeparator);
    const QString s = seconds ? sep + two(t.second()) : QString();
    if (!twelveHour)
        return two(t.hour()) + sep + two(t.minute()) + s;
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QString time = QString::number(h) + sep + two(t.minute()) + s;
    const QString marker = t.hour() < 12 ? f.am : f.pm;
    return f.markerFirst ? marker + u' ' + time : time + u' ' + marker;
}

// A text as a reader of the locale sees it: the invisible marks of direction
// (U+061C, U+200E, U+200F, which ar_EG writes before its date separators)
// are no part of it, and a blank is a blank whatever its width (a designator
// typed with a space where the locale writes U+00A0 is that designator).
QString asSeen(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QChar(0x061C) || c == QChar(0x200E) || c == QChar(0x200F))
            continue;
        out += c.category() == QChar::Separator_Space ? QChar(u' ') : c;
    }
    return out;
}

std::optional<QDate> readDate(const QString& text, const LocaleFacts& f, bool fullYear)
{
    // the locale's separator may close the date, as hu_HU "2024. 03. 07."
    QString closed = text.trimmed();
    if (closed.endsWith(f.dateSeparator) && closed.count(f.dateSeparator) == 3)
        closed.chop(1);
    const QStringList parts = closed.split(f.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    const int yearAt = f.yearFirst ? 0 : 2;
    const int monthAt = f.yearFirst ? 1 : f.monthFirst ? 0 : 1;
    const int dayAt = f.yearFirst ? 2 : f.monthFirst ? 1 : 0;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int month = parts[monthAt].trimmed().toInt(&ok1), day = parts[dayAt].trimmed().toInt(&ok2);
    int year = parts[yearAt].trimmed().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    if (parts[yearAt].trimmed().size() <= 2) {
        if (fullYear)
            return std::nullopt;
        year = yearOfTwoDigits(year);
    }
    const QDate d(year, month, day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// A time of day: the locale's separator between hours, minutes and optional
// seconds, the locale's marker or AM/PM before or after it.
std::optional<QTime> readTime(const QString& text, const LocaleFacts& f)
{
    QString t = text.trimmed();
    int half = 0;
    const std::pair<QString, int> markers[] = {{asSeen(f.am), 1}, {asSeen(f.pm), 2}, {QStringLiteral("AM"), 1}, {QStringLiteral("PM"), 2}};
    for (const auto& [marker, which] : markers) {
        if (half != 0 || marker.isEmpty() || t.size() <= marker.size())
            continue;
        if (t.endsWith(marker, Qt::CaseInsensitive)) {
            t = t.chopped(marker.size()).trimmed();
            half = which;
        } else if (t.startsWith(marker, Qt::CaseInsensitive)) {
            t = t.mid(marker.size()).trimmed();
            half = which;
        }
    }
    const QStringList parts = t.split(f.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    for (const QString& part : parts)
        if (!digits.match(part).hasMatch())
            return std::nullopt;
    int hour = parts[0].toInt();
    if (half != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    const QTime time(hour, parts[1].toInt(), parts.size() == 3 ? parts[2].toInt() : 0);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// A picker's field at its last value in the step's direction (the month's
// last day or December up, the first day or January down; the hour 23 up,
// midnight's hour down) goes no further: its step may leave the value as it
// is. A spin's time of day wraps round midnight instead.
bool pickerFieldAtItsEnd(const QDateTime& start, MomentKind m, bool picker, int direction, const LocaleFacts& f)
{
    if (!picker)
        return false;
    // A picker's first field is the designator where the locale writes it
    // first: from the afternoon up, or from the morning down, it stays.
    if (m == MomentKind::Time && f.twelveHour && f.markerFirst)
        return direction > 0 ? start.time().hour() >= 12 : start.time().hour() < 12;
    if (m == MomentKind::Time)
        return start.time().hour() == (direction > 0 ? 23 : 0);
    const QDate d = start.date();
    return direction > 0 ? d.day() == d.daysInMonth() || d.month() == 12 : d.day() == 1 || d.month() == 1;
}

// A picker's date field at its first or last value wraps within the field:
// the day within its month, the month within its year.
QList<QDateTime> wrapsFrom(const QDateTime& start, MomentKind m, int direction)
{
    if (m == MomentKind::Time)
        return {}; // its steps wrap round midnight already
    const QDate d = start.date();
    const QDate day(d.year(), d.month(), direction > 0 ? 1 : d.daysInMonth());
    const int month = direction > 0 ? 1 : 12;
    const QDate inMonth(d.year(), month, std::min(d.day(), QDate(d.year(), month, 1).daysInMonth()));
    return {QDateTime(day, start.time(), start.timeSpec()), QDateTime(inMonth, start.time(), start.timeSpec())};
}

// DesignatorField: a picker whose first field is the 12-hour designator,
// whose step moves the time half a day.
QList<QDateTime> stepsFrom(const QDateTime& start, MomentKind m, int direction, bool DesignatorField)
{
    QList<QDateTime> out;
    if (m == MomentKind::Time && DesignatorField)
        out << QDateTime(timeDay, start.time().addSecs(direction * 12 * 3600), Qt::UTC);
    if (m != MomentKind::Time)
        out << start.addDays(direction) << start.addMonths(direction) << start.addYears(direction);
    if (m == MomentKind::Time) {
        // A time of day wraps round midnight.
        for (int seconds : {3600, 60, 1})
            out << QDateTime(timeDay, start.time().addSecs(direction * seconds), Qt::UTC);
    } else if (m == MomentKind::DateAndTime) {
        out << start.addSecs(direction * 3600) << start.addSecs(direction * 60);
    }
    return out;
}

} // namespace

namespace {

// The character between two fields of a locale's format that is no letter,
// blank or quote: what a user of the locale writes between them.
QChar separatorIn(const QString& format, qsizetype from, qsizetype to, QChar fallback)
{
    bool quoted = false;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < to && i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c.isPunct() || c.isSymbol()) && c.category() != QChar::Other_Format)
            return c;
    }
    return fallback;
}

qsizetype runEnd(const QString& format, qsizetype at)
{
    qsizetype end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return end;
}

// What a user of the locale writes, as the toolkit describes the locale.
LocaleFacts factsFrom(const QLocale& l)
{
    LocaleFacts f;
    f.name = l.name();
    f.decimal = l.decimalPoint().isEmpty() ? QChar(u'.') : l.decimalPoint()[0];
    f.thousands = l.groupSeparator().isEmpty() ? QChar(u',') : l.groupSeparator()[0];
    const QString date = l.dateFormat(QLocale::ShortFormat);
    const qsizetype d = date.indexOf(u'd'), m = date.indexOf(u'M'), y = date.indexOf(u'y');
    f.yearFirst = y < m && y < d;
    f.monthFirst = !f.yearFirst && m < d;
    f.twoDigitYear = runEnd(date, y) - y <= 2;
    f.paddedDate = runEnd(date, d) - d >= 2 && runEnd(date, m) - m >= 2;
    const qsizetype first = std::min({d, m, y});
    f.dateSeparator = separatorIn(date, runEnd(date, first), std::min({d == first ? date.size() : d, m == first ? date.size() : m,
                                                                         y == first ? date.size() : y}), u'/');
    const QString time = l.timeFormat(QLocale::LongFormat);
    qsizetype h = time.indexOf(u'h');
    const bool halfDays = h >= 0 && (time.contains(QLatin1String("AP")) || time.contains(QLatin1String("ap")));
    if (h < 0)
        h = time.indexOf(u'H');
    f.timeSeparator = separatorIn(time, runEnd(time, h), time.indexOf(u'm', h), u':');
    f.am = l.amText();
    f.pm = l.pmText();
    f.twelveHour = halfDays && !f.am.isEmpty() && !f.pm.isEmpty();
    const qsizetype marker = std::max(time.indexOf(QLatin1String("AP")), time.indexOf(QLatin1String("ap")));
    f.markerFirst = f.twelveHour && marker < h;
    const QList<uint> zero = l.zeroDigit().toUcs4();
    f.zero = zero.size() == 1 ? zero[0] : U'0';
    // the toolkit writes 1234 ungrouped and 1234567 as "1234" and a group
    f.firstGroupOfFour = !l.toString(1234).contains(l.groupSeparator()) &&
                         l.toString(1234567).startsWith(l.toString(1234) + l.groupSeparator());
    // a number of seven digits as the locale groups it: "12,34,567" in hi_IN
    const QStringList groups = PastedNumberText(l.toString(qlonglong(1234567)), f).split(l.groupSeparator());
    f.groupsOfTwo = groups.size() == 3 && groups[1].size() == 2;
    return f;
}

const QList<QLocale>& everyLocale()
{
    static const QList<QLocale> all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    return all;
}

const std::vector<LocaleFacts>& allFacts()
{
    static const std::vector<LocaleFacts> facts = [] {
        std::vector<LocaleFacts> out;
        for (const char* named : {"en_US", "de_DE", "it_IT", "en_GB", "en_AU"})
            out.push_back(factsFrom(QLocale(QLatin1String(named))));
        for (const QLocale& l : everyLocale())
            out.push_back(factsFrom(l));
        return out;
    }();
    return facts;
}

} // namespace

int LocaleCount() { return int(allFacts().size()); }

QLocale LocaleOf(Locale locale)
{
    const int i = int(locale);
    if (i < int(Locale::Named))
        return QLocale(allFacts()[size_t(i)].name);
    return everyLocale()[(i - int(Locale::Named)) % everyLocale().size()];
}

Locale LocaleNamed(const QString& name)
{
    for (qsizetype i = 0; i < everyLocale().size(); ++i)
        if (everyLocale()[i].name() == name)
            return Locale(int(Locale::Named) + int(i));
    return Locale::EnUS;
}

Locale UserLocale()
{
    const QLocale user = QLocale::system();
    if (user.language() == QLocale::C)
        return LocaleNamed(QStringLiteral("C"));
    for (qsizetype i = 0; i < everyLocale().size(); ++i) {
        const QLocale& l = everyLocale()[i];
        if (l.language() == user.language() && l.script() == user.script() && l.territory() == user.territory())
            return Locale(int(Locale::Named) + int(i));
    }
    return Locale::EnUS;
}

QString InLocaleDigits(const QString& text, Locale locale)
{
    const char32_t zero = FactsOf(locale).zero;
    QString out;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            const char32_t digit = zero + char32_t(c.unicode() - u'0');
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The locale's own digits read as the digits they are.
QString asLatinDigits(const QString& text, const LocaleFacts& f)
{
    if (f.zero == U'0')
        return text;
    QString out;
    for (const char32_t code : text.toUcs4()) {
        if (code >= f.zero && code <= f.zero + 9)
            out += QChar(u'0' + int(code - f.zero));
        else
            out += QString::fromUcs4(&code, 1);
    }
    return out;
}

} // namespace

const LocaleFacts& FactsOf(Locale locale) { return allFacts()[size_t(int(locale)) % allFacts().size()]; }

QString LocaleName(Locale locale) { return FactsOf(locale).name; }

bool IsMomentKind(Kind k) { return k >= Kind::DateSpinEdit && k <= Kind::DateTimeEdit; }

bool IsSpinMomentKind(Kind k) { return k == Kind::DateSpinEdit || k == Kind::TimeSpinEdit; }

QStringList MomentBefores(Kind kind, Locale locale)
{
    const LocaleFacts& f = FactsOf(locale);
    const MomentKind m = momentOf(kind);
    // the model's own days first and last (15 March 2023 the first, 31
    // January 2011 the last of all), the days clocks change between them
    QList<QDateTime> moments = {QDateTime(dates()[0], times(m)[0], Qt::UTC)};
    moments << changeDayMoments();
    for (int i = 1; i < 3; ++i)
        moments << QDateTime(dates()[i], times(m)[i], Qt::UTC);
    QStringList out;
    for (const QDateTime& moment : moments) {
        const QDate d = moment.date();
        const QTime t = moment.time();
        const bool seconds = m != MomentKind::DateAndTime || t.second() != 0;
        switch (m) {
        case MomentKind::Date:
            out << writeDate(d, f, true);
            if (f.twoDigitYear)
                out << writeDate(d, f, false);
            break;
        case MomentKind::Time:
            out << writeTime(t, f, false, seconds);
            if (f.twelveHour)
                out << writeTime(t, f, true, seconds);
            break;
        case MomentKind::DateAndTime:
            out << writeDate(d, f, true) + QStringLiteral(" ") + writeTime(t, f, f.twelveHour, seconds);
            break;
        }
    }
    out.removeDuplicates();
    return out;
}

QString TypedMoment(Kind kind, Locale locale, int which)
{
    const LocaleFacts& f = FactsOf(locale);
    const int i = which % 3;
    // From the fourth on a date is typed with two digits of its year, a time
    // on the 12-hour clock with its designator (the locale's own, or "am" and
    // "pm" where its clock has 24 hours), else on the 24-hour clock.
    if (momentOf(kind) != MomentKind::Time)
        return writeDate(dates()[i], f, which < 3);
    if (which < 3 || f.twelveHour)
        return writeTime(times(MomentKind::Time)[i], f, which >= 3, true);
    LocaleFacts typed = f;
    typed.am = typedMorning;
    typed.pm = typedAfternoon;
    return writeTime(times(MomentKind::Time)[i], typed, true, true);
}

// How a person types into a picker: field by field in the locale's order,
// digits only, a field complete once it holds two digits (the year four), or
// one digit that no second digit could extend to a value the field takes (a
// day from 4, a month from 2, an hour from 3 on the 24-hour clock and from 2
// on the 12-hour one, minutes and seconds from 6); the next digit goes to the
// next field, whether the locale writes the field with one digit or two. So
// the day 31 is typed "31" in "d/M/yyyy" as in "dd/MM/yyyy", and the 5th is
// "5" or "05". Where the clock has 12 hours the locale's designator is typed
// as it is written, in its place. The date-and-time editor takes the date,
// then, once the year is complete, the time of day it shows (hours, minutes
// and seconds). A
// year typed with two digits is the date's last field and the last thing
// typed: the picker keeps it until the edit is left, and reads it in the
// century window (the year nearest the present), however the edit is left.
namespace {

enum class PickerField { Day, Month, Year, Hour, Minute, Second, Designator };

std::vector<PickerField> dateFields(const LocaleFacts& f)
{
    if (f.yearFirst)
        return {PickerField::Year, PickerField::Month, PickerField::Day};
    if (f.monthFirst)
        return {PickerField::Month, PickerField::Day, PickerField::Year};
    return {PickerField::Day, PickerField::Month, PickerField::Year};
}

std::vector<PickerField> timeFields(const LocaleFacts& f, bool seconds)
{
    std::vector<PickerField> out = {PickerField::Hour, PickerField::Minute};
    if (seconds)
        out.push_back(PickerField::Second);
    if (f.twelveHour)
        out.insert(f.markerFirst ? out.begin() : out.end(), PickerField::Designator);
    return out;
}

std::vector<PickerField> pickerFields(MomentKind m, const LocaleFacts& f)
{
    switch (m) {
    case MomentKind::Date: return dateFields(f);
    case MomentKind::Time: return timeFields(f, true);
    case MomentKind::DateAndTime: {
        // Its time picker shows the seconds, which the cell keeps (written
        // with the short time where they are 0).
        std::vector<PickerField> out = dateFields(f);
        for (PickerField t : timeFields(f, true))
            out.push_back(t);
        return out;
    }
    }
    return {};
}

// Whether one digit completes the field.
bool completeAtOneDigit(PickerField field, int digit, bool twelveHour)
{
    switch (field) {
    case PickerField::Day: return digit >= 4;
    case PickerField::Month: return digit >= 2;
    case PickerField::Hour: return digit >= (twelveHour ? 2 : 3);
    case PickerField::Minute:
    case PickerField::Second: return digit >= 6;
    default: return false;
    }
}

int fieldValue(PickerField field, QDate d, QTime t, bool twelveHour)
{
    switch (field) {
    case PickerField::Day: return d.day();
    case PickerField::Month: return d.month();
    case PickerField::Year: return d.year();
    case PickerField::Hour: return twelveHour ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    case PickerField::Minute: return t.minute();
    case PickerField::Second: return t.second();
    default: return 0;
    }
}

} // namespace

namespace {

// A key a user types between fields: a punctuation mark, a symbol or a blank.
bool separatesFields(QChar c) { return c.isPrint() && !c.isLetterOrNumber() && !c.isMark(); }

bool isTimeField(PickerField field)
{
    return field == PickerField::Hour || field == PickerField::Minute || field == PickerField::Second;
}

// The key typed between two fields as the locale writes them: the date's or
// the time's separator within each, a blank between date, time and marker.
QString separatorBetween(PickerField before, PickerField after, const LocaleFacts& f)
{
    QChar c = u' ';
    if (isTimeField(before) && isTimeField(after))
        c = f.timeSeparator;
    else if (!isTimeField(before) && !isTimeField(after) && before != PickerField::Designator && after != PickerField::Designator)
        c = f.dateSeparator;
    return separatesFields(c) ? QString(c) : QString();
}

} // namespace

namespace {

// A value typed into a field by mistake before the right one: two digits
// (the year four) that fill the field, so that it moves on by itself.
QString slipOf(PickerField field)
{
    switch (field) {
    case PickerField::Day: return QStringLiteral("28");
    case PickerField::Month: return QStringLiteral("11");
    case PickerField::Year: return QStringLiteral("1987");
    default: return QStringLiteral("11");
    }
}

// The keys with each Backspace taken out together with the digit it erases:
// a Backspace after a field that moved on by itself goes back into it, so
// that it always erases the last digit typed.
QString erased(const QString& keys)
{
    QString out;
    for (QChar c : keys) {
        if (c != u'\b')
            out += c;
        else if (!out.isEmpty() && out.back().isDigit())
            out.chop(1);
    }
    return out;
}

bool isDateField(PickerField field)
{
    return field == PickerField::Day || field == PickerField::Month || field == PickerField::Year;
}

} // namespace

QString TypedPickerKeys(Kind kind, Locale locale, int which, bool shortest, bool separated, int slipAt, bool dateOnly)
{
    const LocaleFacts& f = FactsOf(locale);
    const MomentKind m = momentOf(kind);
    const int i = which % 3;
    const QDate d = dates()[i];
    const QTime t = times(m)[i];
    // from the fourth on, a time of the 24-hour clock is typed on the 12-hour
    // one with "am" or "pm" after it
    const bool designated = m == MomentKind::Time && which >= 3 && !f.twelveHour;
    std::vector<PickerField> fields = dateOnly && m == MomentKind::DateAndTime ? dateFields(f) : pickerFields(m, f);
    if (designated)
        fields.push_back(PickerField::Designator);
    // A two-digit year is typed where a separator or the end closes it, or,
    // the year first, as six digits for the whole date (padded fields).
    const bool twoDigitYear = which >= 3 && m != MomentKind::Time;
    if (twoDigitYear && f.yearFirst && !separated)
        shortest = false;
    QString keys;
    for (size_t i = 0; i < fields.size(); ++i) {
        const PickerField field = fields[i];
        if (separated && i > 0)
            keys += separatorBetween(fields[i - 1], field, f);
        else if (twoDigitYear && i > 0 && fields[i - 1] == PickerField::Year && !isDateField(field) && !f.yearFirst)
            keys += u' ';
        else if (twoDigitYear && f.yearFirst && i == 3)
            keys += u' ';
        if (field == PickerField::Designator) {
            keys += t.hour() < 12 ? (designated ? typedMorning : f.am) : (designated ? typedAfternoon : f.pm);
            continue;
        }
        // A slip is erased with as many Backspaces as it has digits; the
        // date-and-time editor's date ends in another picker, so no slip is
        // made in its last date field.
        const bool lastDateField = m == MomentKind::DateAndTime && (i + 1 == fields.size() || !isDateField(fields[i + 1]));
        if (int(i) == slipAt && !lastDateField) {
            QString slip = slipOf(field);
            // Half the slips run on into the next date field before they are
            // erased, so that Backspace goes back across a field.
            const bool nextIsLastDateField =
                m == MomentKind::DateAndTime && i + 2 < fields.size() && !isDateField(fields[i + 2]);
            if (!separated && slipAt % 2 == 0 && i + 1 < fields.size() && isDateField(field) && isDateField(fields[i + 1]) &&
                !nextIsLastDateField)
                slip += slipOf(fields[i + 1]);
            keys += slip + QString(slip.size(), u'\b');
        }
        const int v = fieldValue(field, d, t, f.twelveHour || designated);
        // a separator ends a field of one digit where the digit alone would not
        const bool oneDigit = separated ? i + 1 < fields.size() : completeAtOneDigit(field, v, f.twelveHour);
        if (field == PickerField::Year)
            keys += twoDigitYear ? two(v % 100) : QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
        else if (shortest && v < 10 && oneDigit)
            keys += QString::number(v);
        else
            keys += two(v);
    }
    return keys;
}

namespace {

// The year first and the whole date typed as one run of six digits (nothing
// else, or a blank before the time): two digits each of year, month and day,
// where that is a date.
std::optional<QDate> sixDigitDate(const QString& keys, const LocaleFacts& f, MomentKind m)
{
    if (!f.yearFirst || m == MomentKind::Time || keys.size() < 6)
        return std::nullopt;
    for (int i = 0; i < 6; ++i)
        if (keys[i] < u'0' || keys[i] > u'9')
            return std::nullopt;
    if (keys.size() > 6 && !separatesFields(keys[6]))
        return std::nullopt;
    const int yy = keys.mid(0, 2).toInt();
    const QDate d(yearOfTwoDigits(yy), keys.mid(2, 2).toInt(), keys.mid(4, 2).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

std::optional<QDateTime> ReadPickerKeys(Kind kind, const QString& typed, Locale locale)
{
    const LocaleFacts& f = FactsOf(locale);
    const MomentKind m = momentOf(kind);
    const QString keys = erased(asLatinDigits(typed, f));
    int day = 1, month = 1, year = 2000, hour = 0, minute = 0, second = 0, half = 0;
    bool twoDigitYear = false;
    qsizetype at = 0;
    bool first = true;
    std::vector<PickerField> fields = pickerFields(m, f);
    if (const std::optional<QDate> six = sixDigitDate(keys, f, m)) {
        day = six->day(), month = six->month(), year = six->year();
        at = 6;
        fields.erase(fields.begin(), fields.begin() + 3);
        first = false;
    }
    for (PickerField field : fields) {
        // A separator typed between two fields ends the one before it, once,
        // whether or not that field was already full; the separators typed
        // right after it belong to it ("31. 12. 2023").
        while (!first && at < keys.size() && separatesFields(keys[at]))
            ++at;
        first = false;
        if (field == PickerField::Designator) {
            // The longer of the two where one begins the other.
            const bool pm = !f.pm.isEmpty() && keys.mid(at).startsWith(f.pm) &&
                            (!keys.mid(at).startsWith(f.am) || f.pm.size() > f.am.size());
            const QString& marker = pm ? f.pm : f.am;
            if (!keys.mid(at).startsWith(marker))
                return std::nullopt;
            half = pm ? 2 : 1;
            at += marker.size();
            continue;
        }
        const int most = field == PickerField::Year ? 4 : 2;
        QString digits;
        while (at < keys.size() && keys[at] >= u'0' && keys[at] <= u'9' && digits.size() < most) {
            digits += keys[at++];
            if (digits.size() == 1 && completeAtOneDigit(field, digits.toInt(), f.twelveHour))
                break;
        }
        if (digits.isEmpty())
            return std::nullopt;
        const int v = digits.toInt();
        switch (field) {
        case PickerField::Day: day = v; break;
        case PickerField::Month: month = v; break;
        case PickerField::Year:
            year = v;
            twoDigitYear = digits.size() <= 2;
            break;
        case PickerField::Hour: hour = v; break;
        case PickerField::Minute: minute = v; break;
        case PickerField::Second: second = v; break;
        default: break;
        }
    }
    // "am" or "pm" typed after a time of the 24-hour clock
    if (m == MomentKind::Time && !f.twelveHour) {
        qsizetype rest = at;
        while (rest < keys.size() && separatesFields(keys[rest]))
            ++rest;
        for (const auto& [marker, which] : {std::pair{typedMorning, 1}, std::pair{typedAfternoon, 2}}) {
            if (rest < keys.size() && keys.mid(rest).compare(marker, Qt::CaseInsensitive) == 0) {
                half = which;
                at = keys.size();
            }
        }
    }
    if (at != keys.size())
        return std::nullopt;
    if (twoDigitYear)
        year = yearOfTwoDigits(year);
    if (half != 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    const QDate d = m == MomentKind::Time ? timeDay : QDate(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, Qt::UTC);
}

std::optional<QDateTime> ReadMoment(Kind kind, const QString& written, Locale locale, bool fullYear)
{
    const LocaleFacts& f = FactsOf(locale);
    const QString text = asSeen(asLatinDigits(written, f));
    switch (momentOf(kind)) {
    case MomentKind::Date: {
        const std::optional<QDate> d = readDate(text, f, fullYear);
        return d ? std::optional<QDateTime>(QDateTime(*d, QTime(0, 0), Qt::UTC)) : std::nullopt;
    }
    case MomentKind::Time: {
        const std::optional<QTime> t = readTime(text, f);
        return t ? std::optional<QDateTime>(QDateTime(timeDay, *t, Qt::UTC)) : std::nullopt;
    }
    case MomentKind::DateAndTime: {
        const QString trimmed = text.trimmed();
        const int blank = int(trimmed.indexOf(u' '));
        if (blank < 0)
            return std::nullopt;
        const std::optional<QDate> d = readDate(trimmed.left(blank), f, fullYear);
        const std::optional<QTime> t = readTime(trimmed.mid(blank + 1), f);
        return d && t ? std::optional<QDateTime>(QDateTime(*d, *t, Qt::UTC)) : std::nullopt;
    }
    }
    return std::nullopt;
}

namespace {

// A text as a person reads it: the digits of every script as the digits
// they are, every blank a space.
QString asPersonReads(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Number_DecimalDigit)
            out += QChar(u'0' + QChar::digitValue(c));
        else if (c == U'\t' || QChar::category(c) == QChar::Separator_Space)
            out += QChar(u' ');
        else
            out += testsupport::Character(c);
    }
    return asSeen(out);
}

std::optional<QDateTime> readIso(MomentKind m, const QString& text)
{
    static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    static const QRegularExpression time(QStringLiteral("^(\\d{2}):(\\d{2}):(\\d{2})$"));
    static const QRegularExpression both(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch match = (m == MomentKind::Date ? date : m == MomentKind::Time ? time : both).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    auto at = [&](int i) { return match.captured(i).toInt(); };
    const QDate d = m == MomentKind::Time ? timeDay : QDate(at(1), at(2), at(3));
    const int t = m == MomentKind::Time ? 1 : 4;
    const QTime clock = m == MomentKind::Date ? QTime(0, 0) : QTime(at(t), at(t + 1), at(t + 2));
    if (!d.isValid() || !clock.isValid())
        return std::nullopt;
    return QDateTime(d, clock, Qt::UTC);
}

QString blankOf(ByteSource& s)
{
    const std::vector<char32_t>& blanks = testsupport::Blanks();
    return testsupport::Character(blanks[size_t(s.Pick(int(blanks.size())))]);
}

} // namespace

QString PastedPickerMoment(Kind kind, Locale locale, ByteSource& s)
{
    const LocaleFacts& f = FactsOf(locale);
    const MomentKind m = momentOf(kind);
    const int which = s.Pick(3);
    const QDate d = dates()[which];
    const QTime t = times(MomentKind::Time)[which];
    const int form = s.Pick(4);
    QString text;
    switch (form) {
    case 0: // as the locale writes it, the year in full
    case 1: // two digits of the year; the 24-hour clock
        if (m == MomentKind::Date)
            text = writeDate(d, f, form == 0);
        else if (m == MomentKind::Time)
            text = writeTime(t, f, form == 0 && f.twelveHour, true);
        else
            text = writeDate(d, f, form == 0) + QStringLiteral(" ") + writeTime(t, f, form == 0 && f.twelveHour, true);
        break;
    case 2: // ISO 8601
        text = m == MomentKind::Time ? t.toString(QStringLiteral("HH:mm:ss"))
               : m == MomentKind::Date
                   ? d.toString(Qt::ISODate)
                   : d.toString(Qt::ISODate) + (s.Pick(2) ? QStringLiteral("T") : QStringLiteral(" ")) +
                         t.toString(QStringLiteral("HH:mm:ss"));
        break;
    default: { // no date or time: a letter after it, a day its month has not, blanks alone
        const int no = s.Pick(3);
        if (no == 0)
            text = (m == MomentKind::Time ? writeTime(t, f, f.twelveHour, true) : writeDate(d, f, true)) + QStringLiteral("x");
        else if (no == 1 && m != MomentKind::Time)
            text = writeDate(QDate(2023, 2, 28), f, true).replace(QStringLiteral("28"), QStringLiteral("30"));
        else if (no == 1)
            text = QStringLiteral("25") + f.timeSeparator + QStringLiteral("61") + f.timeSeparator + QStringLiteral("00");
        break;
    }
    }
    // the digits of any script
    if (s.Pick(2)) {
        const std::vector<char32_t>& zeros = testsupport::DigitZeros();
        const char32_t zero = zeros[size_t(s.Pick(int(zeros.size())))];
        QString out;
        for (const QChar c : text)
            out += c >= u'0' && c <= u'9' ? testsupport::Character(zero + char32_t(c.unicode() - u'0')) : QString(c);
        text = out;
    }
    // any blank between the date and the time, and before the designator
    if (s.Pick(2)) {
        const QString blank = blankOf(s);
        text.replace(u' ', blank);
    }
    // marks of direction before the date separators, as ar_EG writes them
    if (s.Pick(4) == 0)
        text.replace(f.dateSeparator, QString(QChar(0x200F)) + f.dateSeparator);
    // any blank around it
    if (s.Pick(2))
        text = blankOf(s) + text + blankOf(s);
    return text;
}

std::optional<QDateTime> ReadPastedMoment(Kind kind, const QString& pasted, Locale locale, const QString& before)
{
    const MomentKind m = momentOf(kind);
    const QString text = asPersonReads(pasted).simplified();
    std::optional<QDateTime> read = readIso(m, text);
    if (!read)
        read = ReadMoment(kind, text, locale, false);
    if (!read && m == MomentKind::DateAndTime) {
        std::optional<QDateTime> date = readIso(MomentKind::Date, text);
        if (!date)
            date = ReadMoment(Kind::DateEdit, text, locale, false);
        const std::optional<QDateTime> start = ReadMoment(kind, before, locale, false);
        if (date && start)
            read = QDateTime(date->date(), start->time(), Qt::UTC);
    }
    return read;
}

// A year typed with two digits is the one nearest the present, written in
// full, in a spin and a picker alike; a spin takes a moment pasted in the
// locale's writing as it takes it typed. The date typed alone into the
// date-and-time editor keeps the time of day the cell had, its seconds too.
std::optional<QDateTime> TypedMomentOf(const Act& a)
{
    if (IsSpinMomentKind(a.kind))
        return ReadMoment(a.kind, a.text, a.locale, false);
    if (a.route == Route::CtrlV || a.route == Route::ShiftInsert)
        return ReadPastedMoment(a.kind, a.text, a.locale, a.before);
    std::optional<QDateTime> typed = ReadPickerKeys(a.kind, a.text, a.locale);
    if (!typed && a.kind == Kind::DateTimeEdit) {
        const std::optional<QDateTime> date = ReadPickerKeys(Kind::DateEdit, a.text, a.locale);
        const std::optional<QDateTime> start = ReadMoment(a.kind, a.before, a.locale, false);
        if (date && start)
            typed = QDateTime(date->date(), start->time(), Qt::UTC);
    }
    return typed;
}

// A date or time an editor writes reads back, in the user's locale, as the
// date or time it held: the year in full where the locale's short date has
// two digits, a 12-hour time with its marker (or in the 24-hour form). Opened
// and left untouched, the cell keeps its text. One step, up or down, moves the
// value by one unit of one of its fields (a day, a month, a year; an hour, a
// minute, a second; in a picker a field at its first or last value wraps
// within the field, or a year at the range's end stays), never by centuries
// and never to the range's end. A cell's date and time
// are a calendar date and a wall-clock time: a day the clocks skip or
// repeat an hour or a midnight (the zone the user's copy runs in) is a day
// like any other. A refusing validation
// keeps the editor open and the cell's text. A step that changed nothing
// chose nothing: the cell keeps its text as it was written (its marker's
// case, its seconds, its two-digit year) and the edit ends, whatever the
// validation and the way out.
Expected ExpectMoment(const Act& a)
{
    if (a.route == Route::Untouched)
        return {a.before, false, {}};
    std::optional<QDateTime> start = ReadMoment(a.kind, a.before, a.locale, false);
    const int direction = a.route == Route::StepDown || a.route == Route::StepDownUp || a.route == Route::WheelDown ? -1 : 1;
    const bool stepping = a.route == Route::StepUp || a.route == Route::StepDown || a.route == Route::StepDownUp ||
                          a.route == Route::WheelUp || a.route == Route::WheelDown;
    // A range code set: a date after it opens a day before its end, a date
    // on or before its start a day after that. The value never leaves the
    // range: a step that would is refused (the cell keeps its text) or
    // stops at the range's end.
    if ((!a.low.isNull() || !a.high.isNull()) && start && stepping) {
        QDate opened = start->date();
        if (!a.high.isNull() && opened > a.high)
            opened = a.high.addDays(-1);
        if (!a.low.isNull() && opened <= a.low)
            opened = a.low.addDays(1);
        const auto inRange = [&a](const QDateTime& m) {
            return (a.low.isNull() || m.date() >= a.low) && (a.high.isNull() || m.date() <= a.high);
        };
        const QDateTime from(opened, QTime(0, 0), Qt::UTC);
        const bool atEnd = pickerFieldAtItsEnd(from, momentOf(a.kind), true, direction, FactsOf(a.locale));
        QList<QDateTime> steps = stepsFrom(from, momentOf(a.kind), direction, false);
        // the cell may keep its text only where a step would leave the range
        // or its field is at its end
        const bool mayRefuse = atEnd || !std::all_of(steps.begin(), steps.end(), inRange);
        if (atEnd)
            steps << wrapsFrom(from, momentOf(a.kind), direction);
        for (const QDate end : {a.low, a.high})
            if (!end.isNull())
                steps << QDateTime(end, QTime(0, 0), Qt::UTC);
        QList<QDateTime> allowed;
        for (const QDateTime& m : steps)
            if (inRange(m))
                allowed << m;
        if (a.validator == Validator::Refuses || a.validator == Validator::RefusesWithMessage)
            return {a.before, true, {}, mayRefuse};
        return {QString(), false, allowed, mayRefuse};
    }
    const bool mayStay = stepping && start &&
                         pickerFieldAtItsEnd(*start, momentOf(a.kind), !IsSpinMomentKind(a.kind), direction, FactsOf(a.locale));
    const bool designatorField = !IsSpinMomentKind(a.kind) && FactsOf(a.locale).twelveHour && FactsOf(a.locale).markerFirst;
    const bool pasted = a.route == Route::CtrlV || a.route == Route::ShiftInsert;
    // A date or time pasted into a picker lands whole, as its fields show
    // it, or nothing changes: a text that is no date or time, or the moment
    // the cell holds, leaves the cell as it was, as if it had not been
    // opened.
    if (pasted && !IsSpinMomentKind(a.kind)) {
        const std::optional<QDateTime> read = TypedMomentOf(a);
        if (!read || read == start)
            return {a.before, false, {}};
    }
    if (a.validator == Validator::Refuses || a.validator == Validator::RefusesWithMessage)
        return {a.before, true, {}, mayStay || a.route == Route::StepDownUp};
    if (a.route == Route::Typing || pasted || a.route == Route::SelectAllTyping)
        return {QString(), false, {TypedMomentOf(a).value_or(QDateTime())}};
    // A step down and back up gives the moment the edit began with, whatever
    // the clocks of that day do; only where the step down could not move
    // its field (one of them at its first value) may the step up move it on.
    if (a.route == Route::StepDownUp && start && !mayStay)
        return {QString(), false, {*start}, true};
    if (a.route == Route::StepDownUp && start)
        return {QString(), false, QList<QDateTime>{*start} << stepsFrom(*start, momentOf(a.kind), 1, designatorField), true};
    if (!start)
        return {QString(), false, {}, mayStay};
    QList<QDateTime> steps = stepsFrom(*start, momentOf(a.kind), direction, designatorField);
    if (mayStay)
        steps << wrapsFrom(*start, momentOf(a.kind), direction);
    return {QString(), false, steps, mayStay};
}

} // namespace cellinput
