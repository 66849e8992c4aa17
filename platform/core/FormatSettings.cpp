/*
 * Supplies the date, time and number formats in use, either from a process-wide override or from
 * the system locale translated into the runtime's notation. The override sits behind one mutex,
 * and each change to it raises a counter that callers can compare to notice it. A
 * FormatSettingsSnapshot pins the current settings as the override while it lives and puts the
 * former state back at its end. The remaining helpers read details out of the format strings,
 * passing over quoted text.
 */
#include "platform/core/FormatSettings.h"

#include <QLocale>

#include <atomic>
#include <mutex>
#include <optional>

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

// Counts changes of the override only; a change of the system locale does not move it.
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

// The first character of a locale format that is neither a field letter,
// a quote, a blank nor invisible: the separator between the fields.
QChar firstSeparator(const QString& qtFormat, QChar fallback)
{
    // "dd.MM.yyyy" gives "." because letters are skipped; a format made of field letters alone
    // gives the fallback.
    for (const QChar c : qtFormat) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace() && !isInvisible(c))
            return c;
    }
    return fallback;
}

// Rewrites a locale format into the runtime's notation: months "m", minutes
// "n", 12-hour marker "AMPM", separators as "/" and ":", no time zone.
QString runtimeFormat(const QString& qtFormat, QChar dateSep, QChar timeSep)
{
    // The long time format "h:mm:ss AP t" becomes "h:nn:ss AMPM": "m" turns into "n", "AP" is
    // consumed as one marker, "t" is dropped and the blank left before it is trimmed. Quoted text
    // is copied unchanged, quotes included.
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < qtFormat.size(); ++i) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else if (c == u'M') {
            out += u'm';
        } else if (c == u'm') {
            out += u'n';
        } else if (c == u'H') {
            out += u'h';
        } else if (c == u'A' || c == u'a') {
            out += c == u'A' ? QStringLiteral("AMPM") : QStringLiteral("ampm");
            if (i + 1 < qtFormat.size() && (qtFormat[i + 1] == u'P' || qtFormat[i + 1] == u'p'))
                ++i;
        } else if (c == u't' || isInvisible(c)) {
            continue;
        } else if (c == dateSep) {
            out += u'/';
        } else if (c == timeSep) {
            out += u':';
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

} // namespace

namespace platform {

TFormatSettings FormatSettingsFromLocale(const QLocale& locale)
{
    TFormatSettings s;
    s.DecimalSeparator = firstChar(locale.decimalPoint(), u'.');
    s.ThousandSeparator = firstChar(locale.groupSeparator(), u',');
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const QString time = locale.timeFormat(QLocale::LongFormat);
    s.DateSeparator = firstSeparator(date, u'/');
    s.TimeSeparator = firstSeparator(time, u':');
    // The null QChar stands for the separator that does not apply, so a date is never given ":"
    // and a time never "/" in place of its own characters.
    s.ShortDateFormat = runtimeFormat(date, s.DateSeparator, QChar());
    s.LongTimeFormat = runtimeFormat(time, QChar(), s.TimeSeparator);
    return s;
}

} // namespace platform

TFormatSettings FormatSettings()
{
    {
        // The lock covers only the look at the override and is released before the locale is
        // queried.
        std::lock_guard lock(overrideMutex());
        if (overrideSettings())
            return *overrideSettings();
    }
    return platform::FormatSettingsFromLocale(QLocale::system());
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
    // FormatSettings takes the same non-recursive mutex, so it must be called before the lock
    // below; the other order would deadlock.
    const TFormatSettings now = FormatSettings();
    std::lock_guard lock(overrideMutex());
    previous_ = overrideSettings();
    overrideSettings() = now;
    ++overrideChanges;
}

// Restores what the constructor found, replacing an override set in the meantime. Nested snapshots
// must therefore end in reverse order of creation.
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
        // Years of one or two letters are widened and longer runs kept: "d/m/yy" becomes
        // "d/m/yyyy".
        if (n <= 2)
            format.replace(i, n, QStringLiteral("yyyy"));
        // Moves to the last letter of the run as it now stands, so that the loop's ++i lands just
        // past it and the new letters are not examined again.
        i += n <= 2 ? 3 : n - 1;
    }
    return format;
}

// Returns the length of the marker starting exactly at i, or 0 for none: in "h:nn ampm" index 5
// gives 4. Quotes are not considered here; HasHalfDayMarker skips quoted text before asking.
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

QChar NumberDecimalSeparator()
{
    const QChar sep = FormatSettings().DecimalSeparator;
    // Only comma and point are passed on; another separator, such as the Arabic U+066B, becomes a
    // comma.
    return (sep == u',' || sep == u'.') ? sep : QChar(u',');
}

} // namespace platform
