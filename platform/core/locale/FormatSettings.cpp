#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/NumberText.h"

#include "platform/core/text/SysUtils.h"

#include <QLocale>
#include <QRegularExpression>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::mutex& overrideMutex()
{
    static std::mutex m;
    return m;
}

std::optional<TFormatSettings>& overrideSettings()
{
    static std::optional<TFormatSettings> settings;
    return settings;
}

std::atomic<quint64> overrideChanges{0};

QChar firstChar(const QString& s, QChar fallback)
{
    return s.isEmpty() ? fallback : s[0];
}

// Direction marks and other invisible format characters that some locales
// put around their separators.
bool isInvisible(QChar c)
{
    return c.category() == QChar::Other_Format;
}

// One run of a field letter in a locale format, outside quotes.
struct FormatRun {
    QChar letter;
    qsizetype at = -1;
    qsizetype length = 0;
};

// The runs of field letters of a locale format, in their order; quoted text
// is skipped.
std::vector<FormatRun> formatRuns(const QString& qtFormat)
{
    std::vector<FormatRun> runs;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || !c.isLetter())
            continue;
        qsizetype n = 1;
        while (i + n < qtFormat.size() && qtFormat[i + n] == c)
            ++n;
        runs.push_back({c, i, n});
        i += n - 1;
    }
    return runs;
}

const FormatRun* findRun(const std::vector<FormatRun>& runs, std::initializer_list<char16_t> letters)
{
    for (const FormatRun& run : runs)
        for (const char16_t l : letters)
            if (run.letter == QChar(l))
                return &run;
    return nullptr;
}

// A character that can stand between two fields as their separator: a
// punctuation mark or a symbol. Letters, digits, blanks, invisible marks and
// the vowel signs some scripts write in their words (Thai) are none.
bool separatorCharacter(QChar c)
{
    return (c.isPunct() || c.isSymbol()) && !isInvisible(c);
}

// The first separator character between two runs outside quotes: the
// separator between those fields.
QChar separatorBetween(const QString& qtFormat, const FormatRun* first, const FormatRun* second, QChar fallback)
{
    if (!first || !second)
        return fallback;
    const qsizetype from = std::min(first->at + first->length, second->at + second->length);
    const qsizetype to = std::max(first->at, second->at);
    bool quoted = false;
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = qtFormat[i];
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && separatorCharacter(c))
            return c;
    }
    return fallback;
}

// The locale's short date as day, month and year in its order, joined by
// "/": a day of one or two digits, the month as a number, the year of two or
// four digits as the locale writes it.
QString runtimeDateFormat(const std::vector<FormatRun>& runs)
{
    std::vector<QString> fields;
    for (const FormatRun& run : runs) {
        if (run.letter == u'd' && run.length <= 2)
            fields.push_back(QString(run.length, u'd'));
        else if (run.letter == u'M' || run.letter == u'L')
            fields.push_back(QString(std::min<qsizetype>(run.length, 2), u'm'));
        else if (run.letter == u'y')
            fields.push_back(run.length <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
    }
    if (fields.size() != 3)
        return QStringLiteral("dd/mm/yyyy");
    return fields[0] + u'/' + fields[1] + u'/' + fields[2];
}

// The locale's long time as hours, minutes and seconds joined by ":", with
// the 12-hour designator "ampm" where the locale puts it (before or after).
QString runtimeTimeFormat(const std::vector<FormatRun>& runs)
{
    const FormatRun* hour = findRun(runs, {u'h', u'H'});
    const FormatRun* marker = findRun(runs, {u'A', u'a'});
    const bool halfDays = marker && hour && hour->letter == u'h';
    QString time = QString(hour ? std::min<qsizetype>(hour->length, 2) : 1, u'h') + QStringLiteral(":nn:ss");
    if (!halfDays)
        return time;
    return marker->at < hour->at ? QStringLiteral("AMPM ") + time : time + QStringLiteral(" AMPM");
}

bool spaceBetween(QChar c) { return c.category() == QChar::Separator_Space; }

// The currency sign and its place, as the locale writes one unit of money
// ("$1.00", "1,00\u00A0€", "€\u00A01,00"); a locale that writes its sign
// elsewhere (between the digits) or none gets none.
void setCurrency(const QLocale& locale, TFormatSettings& s)
{
    QString sign = locale.currencySymbol(QLocale::CurrencySymbol);
    QString money = locale.toCurrencyString(1.0);
    sign.removeIf(isInvisible);
    money.removeIf(isInvisible);
    if (sign.isEmpty() || money.count(sign) != 1)
        return;
    s.CurrencyString = sign;
    if (money.startsWith(sign))
        s.CurrencyFormat = money.size() > sign.size() && spaceBetween(money[sign.size()]) ? 2 : 0;
    else if (money.endsWith(sign))
        s.CurrencyFormat = money.size() > sign.size() && spaceBetween(money[money.size() - sign.size() - 1]) ? 3 : 1;
    else
        s.CurrencyString.clear();
}

} // namespace

namespace platform {

TFormatSettings FormatSettingsFromLocale(const QLocale& locale)
{
    TFormatSettings s;
    // The toolkit knows no percent pattern: the languages whose own pattern
    // puts the sign first.
    s.PercentBefore = locale.language() == QLocale::Turkish || locale.language() == QLocale::Basque;
    s.DecimalSeparator = firstChar(locale.decimalPoint(), u'.');
    s.ThousandSeparator = firstChar(locale.groupSeparator(), u',');
    s.FirstGroupOfFour = !locale.toString(1234).contains(locale.groupSeparator()) &&
                         locale.toString(1234567).startsWith(locale.toString(1234) + locale.groupSeparator());
    const QStringList groups = LatinDigits(locale.toString(qlonglong(1234567))).split(locale.groupSeparator());
    s.GroupsOfTwo = groups.size() == 3 && groups[1].size() == 2;
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const QString time = locale.timeFormat(QLocale::LongFormat);
    const std::vector<FormatRun> dateRuns = formatRuns(date);
    const std::vector<FormatRun> timeRuns = formatRuns(time);
    s.DateSeparator = dateRuns.size() >= 2 ? separatorBetween(date, &dateRuns[0], &dateRuns[1], u'/') : QChar(u'/');
    s.TimeSeparator = separatorBetween(time, findRun(timeRuns, {u'h', u'H'}), findRun(timeRuns, {u'm'}), u':');
    s.ShortDateFormat = runtimeDateFormat(dateRuns);
    s.LongTimeFormat = runtimeTimeFormat(timeRuns);
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    setCurrency(locale, s);
    const QList<uint> zero = locale.zeroDigit().toUcs4();
    if (zero.size() == 1 && QChar::digitValue(zero[0]) == 0)
        s.ZeroDigit = zero[0];
    return s;
}

} // namespace platform

TFormatSettings FormatSettings()
{
    {
        std::lock_guard lock(overrideMutex());
        if (overrideSettings())
            return *overrideSettings();
    }
    // the settings of the user's locale, made once for it: a workbook's
    // export reads every typed value by them
    static std::mutex madeMutex;
    static std::optional<std::pair<QLocale, TFormatSettings>> made;
    const QLocale system = QLocale::system();
    std::lock_guard lock(madeMutex);
    if (!made || !(made->first == system))
        made.emplace(system, platform::FormatSettingsFromLocale(system));
    return made->second;
}

namespace platform {

void SetFormatSettingsOverride(const TFormatSettings& settings)
{
    std::lock_guard lock(overrideMutex());
    overrideSettings() = settings;
    ++overrideChanges;
}

void ClearFormatSettingsOverride()
{
    std::lock_guard lock(overrideMutex());
    overrideSettings().reset();
    ++overrideChanges;
}

quint64 FormatSettingsGeneration()
{
    return overrideChanges.load();
}

FormatSettingsSnapshot::FormatSettingsSnapshot()
{
    const TFormatSettings now = FormatSettings();
    std::lock_guard lock(overrideMutex());
    previous_ = overrideSettings();
    overrideSettings() = now;
    ++overrideChanges;
}

FormatSettingsSnapshot::~FormatSettingsSnapshot()
{
    std::lock_guard lock(overrideMutex());
    overrideSettings() = previous_;
    ++overrideChanges;
}

QString FullYearShortDateFormat()
{
    QString format = FormatSettings().ShortDateFormat;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"')
            quoted = !quoted;
        if (quoted || c.toLower() != u'y')
            continue;
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == u'y')
            ++n;
        if (n <= 2)
            format.replace(i, n, QStringLiteral("yyyy"));
        i += n <= 2 ? 3 : n - 1;
    }
    return format;
}

QString ShortTimeFormat()
{
    QString format = FormatSettings().LongTimeFormat;
    return format.remove(QRegularExpression(QStringLiteral(":s+")));
}

QString WithMilliseconds(const QString& timeFormat)
{
    QString format = timeFormat;
    return format.replace(QStringLiteral("ss"), QStringLiteral("ss'") + NumberDecimalSeparator() + QStringLiteral("'zzz"));
}

int HalfDayMarkerLength(const QString& format, qsizetype i)
{
    for (const QLatin1String marker : {QLatin1String("am/pm"), QLatin1String("ampm"), QLatin1String("a/p")}) {
        if (QStringView(format).mid(i, marker.size()).compare(marker, Qt::CaseInsensitive) == 0)
            return int(marker.size());
    }
    return 0;
}

bool HasHalfDayMarker(const QString& format)
{
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'\'' || format[i] == u'"')
            quoted = !quoted;
        else if (!quoted && HalfDayMarkerLength(format, i) > 0)
            return true;
    }
    return false;
}

QChar HalfWidthNumberSign(QChar c)
{
    // the full-width forms of "'", "+", ",", "-" and "." an input method writes
    const char16_t u = c.unicode();
    return u == 0xFF07 || u == 0xFF0B || u == 0xFF0C || u == 0xFF0D || u == 0xFF0E ? QChar(char16_t(u - 0xFEE0)) : c;
}

bool IsThousandSeparator(QChar c, const TFormatSettings& settings)
{
    // the Arabic thousands separator groups digits in every locale
    if (c == settings.ThousandSeparator || c == QChar(0x066C))
        return true;
    c = HalfWidthNumberSign(c);
    if (c == settings.ThousandSeparator)
        return true;
    const auto blank = [](QChar b) { return b.category() == QChar::Separator_Space; };
    return blank(c) && blank(settings.ThousandSeparator);
}

bool IsDecimalSeparator(QChar c, const TFormatSettings& settings)
{
    const QChar own = settings.DecimalSeparator;
    // the Arabic decimal separator is one in every locale
    if (c == own || c == QChar(0x066B))
        return true;
    c = HalfWidthNumberSign(c);
    if (c == own)
        return true;
    return c == u',' && own != u'.' && own != u',' && settings.ThousandSeparator != u',';
}

QChar NumberDecimalSeparator()
{
    const QChar sep = FormatSettings().DecimalSeparator;
    return (sep == u',' || sep == u'.') ? sep : QChar(u',');
}

bool TryStrToLocaleFloat(const QString& text, double& value)
{
    return TryStrToLocaleFloat(text, FormatSettings(), value);
}

} // namespace platform
