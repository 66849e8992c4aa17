#include "platform/office/OleValueText.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform::office {

namespace {

const QDate dateBase(1899, 12, 30);

} // namespace

QString NumberText(double Value)
{
    QString text = QString::number(Value, 'g', QLocale::FloatingPointShortest);
    // What the user sorts, filters and saves is a plain decimal wherever one
    // of at most 15 significant digits shows the value: 100000, not 1e+05.
    if (const qsizetype e = text.indexOf(u'e'); e >= 0) {
        const int exponent = text.mid(e + 1).toInt();
        const QString mantissa = text.left(e);
        const auto digits = std::count_if(mantissa.begin(), mantissa.end(), [](QChar c) { return c.isDigit(); });
        const int span = exponent >= 0 ? std::max<int>(int(digits), exponent + 1) : int(digits) - exponent;
        if (span <= 15)
            text = QString::number(Value, 'f', std::max<int>(0, int(digits) - 1 - exponent));
    }
    // the separator of every number the program writes: "," where the
    // locale's own is neither "," nor "." (U+066B in ar_EG), as the grid's
    // numbers have it
    const QChar sep = NumberDecimalSeparator();
    if (sep != u'.')
        text.replace(u'.', sep);
    return text;
}

QDateTime DateTimeOfSerial(double Days)
{
    const double whole = std::trunc(Days);
    const qint64 ms = qint64(std::llround(std::fabs(Days - whole) * 86400000.0));
    // counted in UTC: a local day where the clocks change has 23 or 25
    // hours, and the time of day a sheet holds would shift by one
    QDateTime at(dateBase.addDays(qint64(whole)), QTime(0, 0), Qt::UTC);
    return at.addMSecs(std::min<qint64>(ms, 86399999));
}

namespace {

// The date, then the time when it is not midnight; a time of day alone when
// TimeAlone and the day is 1899-12-30.
QString dateOrTimeText(double Days, bool TimeAlone)
{
    if (!std::isfinite(Days) || std::fabs(Days) > 3.0e6)
        return NumberText(Days);
    const QDateTime at = DateTimeOfSerial(Days);
    const TDateTime value = double(dateBase.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
    // A time with a fraction of a second shows it, so that two moments
    // apart by less than a second never share a text.
    const QString timeFormat = at.time().msec() != 0 ? WithMilliseconds(FormatSettings().LongTimeFormat) : FormatSettings().LongTimeFormat;
    if (TimeAlone && at.date() == dateBase)
        return FormatDateTimeText(timeFormat, value);
    QString text = FormatDateTimeText(FullYearShortDateFormat(), value);
    if (at.time() == QTime(0, 0))
        return text;
    return text + u' ' + FormatDateTimeText(timeFormat, value);
}

} // namespace

QString DateText(double Days) { return dateOrTimeText(Days, true); }

bool ReadDateText(const QString& Text, double& Days)
{
    TDateTime value = 0;
    if (Text.isEmpty() || !ParseLocaleDateTime(Text, value))
        return false;
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    const double time = value - std::floor(value);
    Days = DateSerial(year, month, day) + (DateSerial(year, month, day) >= 0 ? time : -time);
    return true;
}

bool TextToDate(const QString& Text, double& Days)
{
    return ReadDateText(Text, Days) && dateOrTimeText(Days, false) == Text;
}

namespace {

qint64 unitMs(QChar Unit) { return Unit == u's' ? 1000 : Unit == u'm' ? 60000 : 3600000; }

} // namespace

QString DurationText(double Days, QChar Unit)
{
    const qint64 ms = std::llround(std::abs(Days) * 86400000.0);
    const QChar sep = FormatSettings().TimeSeparator;
    const auto twoDigits = [](qint64 V) { return QStringLiteral("%1").arg(V, 2, 10, QChar(u'0')); };
    QString text = (Days < 0 && ms > 0 ? QStringLiteral("-") : QString()) + QString::number(ms / unitMs(Unit));
    if (Unit == u'h')
        text += sep + twoDigits(ms / 60000 % 60);
    if (Unit != u's' && (Unit == u'm' || ms % 60000 != 0))
        text += sep + twoDigits(ms / 1000 % 60);
    if (ms % 1000 != 0)
        text += FormatSettings().DecimalSeparator + QStringLiteral("%1").arg(ms % 1000, 3, 10, QChar(u'0'));
    return text;
}

bool TextToDuration(const QString& Text, QChar Unit, double& Days)
{
    const QString sep = QRegularExpression::escape(QString(FormatSettings().TimeSeparator));
    const QString fraction = QRegularExpression::escape(QString(FormatSettings().DecimalSeparator));
    // the whole units, then up to two fields of two digits, then the milliseconds
    const QRegularExpression pattern(
        QStringLiteral("^(-?)(\\d{1,12})(?:%1(\\d\\d))?(?:%1(\\d\\d))?(?:%2(\\d{3}))?$").arg(sep, fraction));
    const QRegularExpressionMatch m = pattern.match(Text);
    if (!m.hasMatch())
        return false;
    qint64 ms = m.captured(2).toLongLong() * unitMs(Unit) + m.captured(5).toLongLong();
    const qint64 below = Unit == u'h' ? 60000 : 1000;
    if (!m.captured(3).isEmpty())
        ms += m.captured(3).toLongLong() * below;
    if (!m.captured(4).isEmpty())
        ms += m.captured(4).toLongLong() * (below / 60);
    Days = (m.captured(1).isEmpty() ? 1.0 : -1.0) * double(ms) / 86400000.0;
    return DurationText(Days, Unit) == Text;
}

bool TextToNumber(const QString& Text, double& Value)
{
    QString t = Text.trimmed();
    for (const QChar sep : {FormatSettings().DecimalSeparator, NumberDecimalSeparator()})
        if (sep != u'.')
            t.replace(sep, u'.');
    bool ok = false;
    Value = QLocale::c().toDouble(t, &ok);
    return ok;
}

double DateSerial(int Year, int Month, int Day, int Hour, int Minute, double Second)
{
    const qint64 days = dateBase.daysTo(QDate(Year, Month, Day));
    const double time = (Hour * 3600.0 + Minute * 60.0 + Second) / 86400.0;
    return days >= 0 ? double(days) + time : double(days) - time;
}

} // namespace platform::office
