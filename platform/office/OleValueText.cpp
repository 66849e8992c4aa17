#include "platform/office/OleValueText.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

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
    const QChar sep = FormatSettings().DecimalSeparator;
    if (sep != u'.')
        text.replace(u'.', sep);
    return text;
}

QDateTime DateTimeOfSerial(double Days)
{
    const double whole = std::trunc(Days);
    const qint64 ms = qint64(std::llround(std::fabs(Days - whole) * 86400000.0));
    QDateTime at(dateBase.addDays(qint64(whole)), QTime(0, 0));
    return at.addMSecs(std::min<qint64>(ms, 86399999));
}

QString DateText(double Days)
{
    if (!std::isfinite(Days) || std::fabs(Days) > 3.0e6)
        return NumberText(Days);
    const QDateTime at = DateTimeOfSerial(Days);
    const TDateTime value = double(dateBase.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
    QString text = FormatDateTimeText(FullYearShortDateFormat(), value);
    if (at.time() == QTime(0, 0))
        return text;
    // A time with a fraction of a second shows it, so that two moments
    // apart by less than a second never share a text.
    const QString time = at.time().msec() != 0 ? WithMilliseconds(FormatSettings().LongTimeFormat) : FormatSettings().LongTimeFormat;
    return text + u' ' + FormatDateTimeText(time, value);
}

bool TextToDate(const QString& Text, double& Days)
{
    TDateTime value = 0;
    if (Text.isEmpty() || !ParseLocaleDateTime(Text, value))
        return false;
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    const double time = value - std::floor(value);
    Days = DateSerial(year, month, day) + (DateSerial(year, month, day) >= 0 ? time : -time);
    return DateText(Days) == Text;
}

bool TextToNumber(const QString& Text, double& Value)
{
    QString t = Text.trimmed();
    const QChar sep = FormatSettings().DecimalSeparator;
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
