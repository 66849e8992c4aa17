#include "platform/office/OleValueText.h"

#include "platform/core/FormatSettings.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace platform::office {

namespace {

const QDate dateBase(1899, 12, 30);

// Calls Run(letter, count, text) for each run of one letter (any case) of a
// format in the runtime notation.
template <typename F> void forEachRun(const QString& Format, F Run)
{
    for (qsizetype i = 0; i < Format.size();) {
        const QChar c = Format[i].toLower();
        qsizetype n = 1;
        while (i + n < Format.size() && Format[i + n].toLower() == c)
            ++n;
        Run(c, n, Format.mid(i, n));
        i += n;
    }
}

// Runtime notation (d, m, y, h, n, s, "/" and ":") applied to a date and time.
QString formatWith(const QString& Format, const QDateTime& At, const TFormatSettings& fs)
{
    QString out;
    forEachRun(Format, [&](QChar c, qsizetype n, const QString& run) {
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
            out += run;
    });
    return out;
}

// The runtime notation as a pattern of QDateTime::fromString, or empty when
// the notation writes a year of two digits, which reads back ambiguously.
QString readPattern(const QString& Format, const TFormatSettings& fs)
{
    QString out;
    bool twoDigitYears = false;
    forEachRun(Format, [&](QChar c, qsizetype n, const QString& run) {
        const auto two = [n](char16_t Letter) { return QString(n >= 2 ? 2 : 1, QChar(Letter)); };
        if (c == u'd')
            out += two(u'd');
        else if (c == u'm')
            out += two(u'M');
        else if (c == u'y') {
            twoDigitYears = twoDigitYears || n <= 2;
            out += QStringLiteral("yyyy");
        } else if (c == u'h')
            out += two(u'h');
        else if (c == u'n')
            out += two(u'm');
        else if (c == u's')
            out += two(u's');
        else {
            const QString literal = c == u'/' ? QString(n, fs.DateSeparator) : c == u':' ? QString(n, fs.TimeSeparator) : run;
            out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
        }
    });
    return twoDigitYears ? QString() : out;
}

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
    const TFormatSettings fs = FormatSettings();
    const QDateTime at = DateTimeOfSerial(Days);
    QString text = formatWith(fs.ShortDateFormat, at, fs);
    if (at.time() != QTime(0, 0))
        text += u' ' + formatWith(fs.LongTimeFormat, at, fs);
    return text;
}

bool TextToDate(const QString& Text, double& Days)
{
    const TFormatSettings fs = FormatSettings();
    const QString datePattern = readPattern(fs.ShortDateFormat, fs);
    const QString timePattern = readPattern(fs.LongTimeFormat, fs);
    if (datePattern.isEmpty() || Text.isEmpty())
        return false;
    const QDate date = QDate::fromString(Text, datePattern);
    QDateTime at(date, QTime(0, 0));
    if (!date.isValid()) {
        if (timePattern.isEmpty())
            return false;
        at = QDateTime::fromString(Text, datePattern + u' ' + timePattern);
        if (!at.isValid())
            return false;
    }
    Days = DateSerial(at.date().year(), at.date().month(), at.date().day(), at.time().hour(), at.time().minute(), at.time().second());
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
