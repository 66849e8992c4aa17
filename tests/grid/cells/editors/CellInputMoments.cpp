#include "tests/grid/cells/editors/CellInputMoments.h"

#include <QtCore/QRegularExpression>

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
    // last century, the last day of a long month.
    static const QList<QDate> d = {QDate(2023, 3, 15), QDate(1999, 7, 4), QDate(2023, 1, 31)};
    return d;
}

// The date and time editor writes the short time, which has no seconds.
const QList<QTime>& times(MomentKind m)
{
    static const QList<QTime> withSeconds = {QTime(13, 45, 30), QTime(9, 5, 0), QTime(0, 30, 15)};
    static const QList<QTime> minutes = {QTime(13, 45), QTime(9, 5), QTime(0, 30)};
    return m == MomentKind::DateAndTime ? minutes : withSeconds;
}

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString writeDate(QDate d, const LocaleFacts& f, bool fullYear)
{
    const QString day = f.paddedDate ? two(d.day()) : QString::number(d.day());
    const QString month = f.paddedDate ? two(d.month()) : QString::number(d.month());
    const QString year = fullYear ? QString::number(d.year()) : two(d.year() % 100);
    const QString sep(f.dateSeparator);
    return (f.monthFirst ? month + sep + day : day + sep + month) + sep + year;
}

QString writeTime(QTime t, const LocaleFacts& f, bool twelveHour, bool seconds)
{
    const QString s = seconds ? QStringLiteral(":") + two(t.second()) : QString();
    if (!twelveHour)
        return two(t.hour()) + QStringLiteral(":") + two(t.minute()) + s;
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h) + QStringLiteral(":") + two(t.minute()) + s + QStringLiteral(" ") +
           QLatin1String(t.hour() < 12 ? f.am : f.pm);
}

std::optional<QDate> readDate(const QString& text, const LocaleFacts& f, bool fullYear)
{
    const QStringList parts = text.trimmed().split(f.dateSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int a = parts[0].toInt(&ok1), b = parts[1].toInt(&ok2);
    int year = parts[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    if (parts[2].size() <= 2) {
        if (fullYear)
            return std::nullopt;
        year += year <= 25 ? 2000 : 1900;
    }
    const QDate d(year, f.monthFirst ? a : b, f.monthFirst ? b : a);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QTime> readTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString marker = m.captured(4).toUpper();
    if (!marker.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (marker == QLatin1String("PM") ? 12 : 0);
    }
    const QTime t(hour, m.captured(2).toInt(), m.captured(3).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// A picker's field at its last value in the step's direction (the month's
// last day or December up, the first day or January down; the hour 23 up,
// midnight's hour down) goes no further: its step may leave the value as it
// is. A spin's time of day wraps round midnight instead.
bool pickerFieldAtItsEnd(const QDateTime& start, MomentKind m, bool picker, int direction)
{
    if (!picker)
        return false;
    if (m == MomentKind::Time)
        return start.time().hour() == (direction > 0 ? 23 : 0);
    const QDate d = start.date();
    return direction > 0 ? d.day() == d.daysInMonth() || d.month() == 12 : d.day() == 1 || d.month() == 1;
}

QList<QDateTime> stepsFrom(const QDateTime& start, MomentKind m, int direction)
{
    QList<QDateTime> out;
    if (m != MomentKind::Time)
        out << start.addDays(direction) << start.addMonths(direction) << start.addYears(direction);
    if (m == MomentKind::Time) {
        // A time of day wraps round midnight.
        for (int seconds : {3600, 60, 1})
            out << QDateTime(timeDay, start.time().addSecs(direction * seconds));
    } else if (m == MomentKind::DateAndTime) {
        out << start.addSecs(direction * 3600) << start.addSecs(direction * 60);
    }
    return out;
}

} // namespace

const LocaleFacts& FactsOf(Locale locale)
{
    static const LocaleFacts facts[] = {
        {"en_US", u'.', u',', u'/', true, true, false, true, "AM", "PM"},
        {"de_DE", u',', u'.', u'.', false, true, true, false, "", ""},
        {"it_IT", u',', u'.', u'/', false, true, true, false, "", ""},
        {"en_GB", u'.', u',', u'/', false, false, true, false, "", ""},
        {"en_AU", u'.', u',', u'/', false, true, false, true, "am", "pm"},
    };
    return facts[int(locale)];
}

const char* LocaleName(Locale locale) { return FactsOf(locale).name; }

bool IsMomentKind(Kind k) { return k >= Kind::DateSpinEdit && k <= Kind::DateTimeEdit; }

bool IsSpinMomentKind(Kind k) { return k == Kind::DateSpinEdit || k == Kind::TimeSpinEdit; }

QStringList MomentBefores(Kind kind, Locale locale)
{
    const LocaleFacts& f = FactsOf(locale);
    const MomentKind m = momentOf(kind);
    QStringList out;
    for (int i = 0; i < 3; ++i) {
        const QDate d = dates()[i];
        const QTime t = times(m)[i];
        const bool seconds = m != MomentKind::DateAndTime;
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
    return out;
}

QString TypedMoment(Kind kind, Locale locale, int which)
{
    const LocaleFacts& f = FactsOf(locale);
    const int i = which % 3;
    return momentOf(kind) == MomentKind::Time ? writeTime(times(MomentKind::Time)[i], f, false, true)
                                              : writeDate(dates()[i], f, true);
}

std::optional<QDateTime> ReadMoment(Kind kind, const QString& text, Locale locale, bool fullYear)
{
    const LocaleFacts& f = FactsOf(locale);
    switch (momentOf(kind)) {
    case MomentKind::Date: {
        const std::optional<QDate> d = readDate(text, f, fullYear);
        return d ? std::optional<QDateTime>(QDateTime(*d, QTime(0, 0))) : std::nullopt;
    }
    case MomentKind::Time: {
        const std::optional<QTime> t = readTime(text);
        return t ? std::optional<QDateTime>(QDateTime(timeDay, *t)) : std::nullopt;
    }
    case MomentKind::DateAndTime: {
        const QString trimmed = text.trimmed();
        const int blank = int(trimmed.indexOf(u' '));
        if (blank < 0)
            return std::nullopt;
        const std::optional<QDate> d = readDate(trimmed.left(blank), f, fullYear);
        const std::optional<QTime> t = readTime(trimmed.mid(blank + 1));
        return d && t ? std::optional<QDateTime>(QDateTime(*d, *t)) : std::nullopt;
    }
    }
    return std::nullopt;
}

// A date or time an editor writes reads back, in the user's locale, as the
// date or time it held: the year in full where the locale's short date has
// two digits, a 12-hour time with its marker (or in the 24-hour form). Opened
// and left untouched, the cell keeps its text. One step, up or down, moves the
// value by one unit of one of its fields (a day, a month, a year; an hour, a
// minute, a second; in a picker a field at its last value may stay there),
// never by centuries and never to the range's end. A refusing validation
// keeps the editor open and the cell's text. A step that changed nothing
// chose nothing: the cell keeps its text as it was written (its marker's
// case, its seconds, its two-digit year) and the edit ends, whatever the
// validation and the way out.
Expected ExpectMoment(const Act& a)
{
    if (a.route == Route::Untouched)
        return {a.before, false, {}};
    const std::optional<QDateTime> start = ReadMoment(a.kind, a.before, a.locale, false);
    const int direction = a.route == Route::StepDown ? -1 : 1;
    const bool stepping = a.route == Route::StepUp || a.route == Route::StepDown;
    const bool mayStay = stepping && start &&
                         pickerFieldAtItsEnd(*start, momentOf(a.kind), !IsSpinMomentKind(a.kind), direction);
    if (a.validator == Validator::Refuses || a.validator == Validator::RefusesWithMessage)
        return {a.before, true, {}, mayStay};
    if (a.route == Route::Typing) {
        const std::optional<QDateTime> typed = ReadMoment(a.kind, a.text, a.locale, true);
        return {QString(), false, {typed.value_or(QDateTime())}};
    }
    return {QString(), false, start ? stepsFrom(*start, momentOf(a.kind), direction) : QList<QDateTime>{}, mayStay};
}

} // namespace cellinput
