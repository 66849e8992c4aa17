#pragma once

// Tests that run a locale as a user's copy runs it: the test program starts
// itself again, and a child process per locale is started with LC_ALL and
// LANG set to the locale (and TZ to a time zone where the job names one)
// before the toolkit starts, nothing set by the test in between; the child's program reads its
// conventions from the system locale (QLocale::system()), its pickers show
// the locale's own designators and digits. A child test is a test that skips
// unless the process is such a child (IsLocaleChild); the parent names it
// by its filter.

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr char LocaleChildMark[] = "CONFIGURATOR_LOCALE_CHILD";

// Whether this process is a child started for a locale.
inline bool IsLocaleChild() { return qEnvironmentVariableIsSet(LocaleChildMark); }

// What the parent handed the child besides its locale (a case, a seed).
inline QString LocaleChildArgument() { return qEnvironmentVariable("CONFIGURATOR_LOCALE_CHILD_ARGUMENT"); }

// The names LC_ALL takes for every locale the toolkit knows (language,
// script where the locale needs it, territory: "ff_Adlm_SN"), then C and
// POSIX.
inline QStringList UserLocaleNames();

// Every Stride-th of them from Offset on, and C and POSIX: a sweep's share
// for one run. CONFIGURATOR_ALL_LOCALES=1 gives them all, or with
// CONFIGURATOR_LOCALE_PART="K/N" (K from 1 to N) the K-th of N parts of them
// all, so that a whole sweep runs as N tests side by side.
inline QStringList UserLocaleShare(int Stride, int Offset)
{
    const QStringList all = UserLocaleNames();
    if (qEnvironmentVariableIntValue("CONFIGURATOR_ALL_LOCALES") == 1) {
        const QStringList part = qEnvironmentVariable("CONFIGURATOR_LOCALE_PART").split(u'/');
        const int k = part.size() == 2 ? part[0].toInt() : 0;
        const int n = part.size() == 2 ? part[1].toInt() : 0;
        if (n < 1 || k < 1 || k > n)
            return all;
        QStringList share;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (i % n == k - 1)
                share << all[i];
        return share;
    }
    QStringList share;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (i % Stride == Offset % Stride || all[i] == u"C" || all[i] == u"POSIX")
            share << all[i];
    return share;
}

inline QStringList UserLocaleNames()
{
    QStringList names;
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.language() == QLocale::C)
            continue;
        const QString name = l.bcp47Name().replace(u'-', u'_');
        if (!names.contains(name))
            names.push_back(name);
    }
    names << QStringLiteral("C") << QStringLiteral("POSIX");
    return names;
}

struct LocaleChildResult {
    QString locale;
    QString argument;
    int exitCode = -1;
    QString output;
};

struct LocaleChildJob {
    QString locale;
    QString argument;
    QString zone = {}; // TZ of the child; empty: the parent's
};

// One zone for every shape of clock change the zone database holds, and UTC
// as the control: forward and back at 01:00 (London, back in the Azores),
// 02:00 (New York, and forward in Berlin) and 03:00 (back in Berlin, forward
// in Helsinki); at midnight (Santiago,
// Cairo, Beirut, Havana, the Azores, Sao Paulo in 2018); half an hour (Lord
// Howe); the southern hemisphere (Sydney); a whole day skipped for good
// (Apia, 30 December 2011) and an offset changed for good (Volgograd).
inline QStringList ClockChangeZones()
{
    return {QStringLiteral("UTC"),           QStringLiteral("Europe/London"),    QStringLiteral("America/New_York"),
            QStringLiteral("Europe/Berlin"), QStringLiteral("America/Santiago"), QStringLiteral("Africa/Cairo"),
            QStringLiteral("Asia/Beirut"),   QStringLiteral("America/Havana"),   QStringLiteral("Atlantic/Azores"),
            QStringLiteral("America/Sao_Paulo"), QStringLiteral("Australia/Lord_Howe"), QStringLiteral("Australia/Sydney"),
            QStringLiteral("Pacific/Apia"),  QStringLiteral("Europe/Volgograd"), QStringLiteral("Europe/Helsinki")};
}

// The wall-clock moments, on the days the zone this process runs in changes
// its clocks (from 2011 to 2025, as the zone database has them) and on the
// days before and after, at a quarter past the hour the change skips or
// repeats (the day skipped whole, where a zone skipped one): where a user's
// cells meet the change. Held as universal time, as cells' moments are.
// UTC gives none.
inline QList<QDateTime> ClockChangeMoments()
{
    QList<QDateTime> out;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime from(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    QTimeZone::OffsetData before = zone.offsetData(from);
    for (const QTimeZone::OffsetData& change : zone.transitions(from, to)) {
        const int lower = std::min(before.offsetFromUtc, change.offsetFromUtc);
        before = change;
        const QDateTime wall = change.atUtc.toUTC().addSecs(lower + 15 * 60);
        for (int day = -1; day <= 1; ++day)
            out << QDateTime(wall.date().addDays(day), wall.time(), Qt::UTC);
    }
    return out;
}

// The jobs of a sweep over locales, each locale's child in one of those
// zones in turn: the zones ride on the children the sweep starts anyway.
inline std::vector<LocaleChildJob> LocaleJobsInZones(const QStringList& Locales, const QString& Argument)
{
    const QStringList zones = ClockChangeZones();
    std::vector<LocaleChildJob> jobs;
    for (qsizetype i = 0; i < Locales.size(); ++i)
        jobs.push_back({Locales[i], Argument, zones[i % zones.size()]});
    return jobs;
}

// Runs this test program for the jobs, Parallel processes at a time, each
// process a batch of up to Batch jobs: the program forks one
// child per locale of its batch before the toolkit starts, with LC_ALL and
// LANG set to the locale (tests/support/TestMain.cpp), and runs the gtest
// filter Filter there. The batches that failed (a child's non-zero exit or
// crash), with their output, which names each failed locale.
inline std::vector<LocaleChildResult> RunLocaleChildren(const std::vector<LocaleChildJob>& Jobs, const QString& Filter,
                                                        int Batch = 24, int Parallel = 2)
{
    std::vector<LocaleChildResult> failed;
    std::deque<LocaleChildJob> waiting;
    for (const LocaleChildJob& job : Jobs) {
        const QString entry = job.locale + (job.zone.isEmpty() ? QString() : u'|' + job.zone) + u':' + job.argument;
        if (!waiting.empty() && waiting.back().locale.count(u',') + 1 < Batch)
            waiting.back().locale += u',' + entry;
        else
            waiting.push_back({entry, job.argument});
    }
    struct Running {
        QProcess* process;
        LocaleChildJob job;
    };
    std::vector<Running> running;
    const auto start = [&Filter](const LocaleChildJob& job) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("GTEST_FILTER"));
        env.insert(QStringLiteral("CONFIGURATOR_LOCALE_BATCH"), job.locale);
        env.insert(QString::fromLatin1(LocaleChildMark), QStringLiteral("1"));
        env.insert(QStringLiteral("CONFIGURATOR_LOCALE_CHILD_ARGUMENT"), job.argument);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=") + Filter, QStringLiteral("--gtest_brief=1")});
        return p;
    };
    while (!waiting.empty() || !running.empty()) {
        while (!waiting.empty() && int(running.size()) < Parallel) {
            running.push_back({start(waiting.front()), waiting.front()});
            waiting.pop_front();
        }
        Running r = running.front();
        running.erase(running.begin());
        r.process->waitForFinished(600000);
        const int code = r.process->exitStatus() == QProcess::NormalExit ? r.process->exitCode() : -1;
        if (code != 0)
            failed.push_back({r.job.locale, r.job.argument, code, QString::fromUtf8(r.process->readAll())});
        delete r.process;
    }
    return failed;
}

// The failed batches as a test failure shows them: the first eight, each
// with the end of its output, which names the failed locale.
inline std::string LocaleChildFailures(const std::vector<LocaleChildResult>& Failed)
{
    std::string out;
    for (size_t i = 0; i < Failed.size() && i < 8; ++i)
        out += "\n--- " + Failed[i].locale.toStdString() + " " + Failed[i].argument.toStdString() + " (exit " +
               std::to_string(Failed[i].exitCode) + ")\n" + Failed[i].output.right(3000).toStdString();
    return out;
}

} // namespace testsupport
