#include "platform/office/OleValueText.h"

#include "platform/core/FormatSettings.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <cmath>

namespace platform::office {

namespace {

const QDate dateBase(1899, 12, 30);

// Runtime notation (d, m, y, h, n, s, "/" and ":") applied to a date and time.
QString formatWith(const QString& Format, const QDateTime& At, const TFormatSettings& fs)
{
    QString out;
    for (qsizetype i = 0; i < Format.size();) {
        const QChar c = Format[i].toLower();
        qsizetype n = 1;
        while (i + n < Format.size() && Format[i + n].toLower() == c)
            ++n;
        const auto two = [&](int v) { return n >= 2 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v); };
        if (c == u'd')
            out += two(At.date().day());
        else if (c == u'm')
            out += two(At.date().month());
        else if (c == u'y')
            out += n > 2 ? QStringLiteral("%1").arg(At.date().year(), 4, 10, QLatin1Char('0'))
                         : QStringLiteral("%1").arg(std::abs(At.date().year()) % 100, 2, 10, QLatin1Char('0'));
        else if (c == u'h')
            out += two(At.time().hour());
        else if (c == u'n')
            out += two(At.time().minute());
        else if (c == u's')
            out += two(At.time().second());
        else if (c == u'/')
            out += QString(n, fs.DateSeparator);
        else if (c == u':')
            out += QString(n, fs.TimeSeparator);
        else
            out += Format.mid(i, n);
        i += n;
    }
    return out;
}

} // namespace

QString NumberText(double Value)
{
    QString text = QString::number(Value, 'g', QLocale::FloatingPointShortest);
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
    const TFormatSettings fs = FormatSettings();
    const QDateTime at = DateTimeOfSerial(Days);
    QString text = formatWith(fs.ShortDateFormat, at, fs);
    if (at.time() != QTime(0, 0))
        text += u' ' + formatWith(fs.LongTimeFormat, at, fs);
    return text;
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
