/*
 * Starts a small fake program through RunProgram and checks the reported outcome, exit code, error
 * text and timing. Environment variables tell the fake program how to behave, and it writes its
 * working folder, its arguments and a final "done" line to a record file. The fixture sets that
 * file's path before each test and reads it back afterwards, so a test can compare what RunProgram
 * reports with what the program really saw. Variables must be set before RunProgram is called,
 * since the child gets its environment when it starts.
 */
#include "platform/process/RunProgram.h"

#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <string>

using platform::ProgramOptions;
using platform::ProgramOutcome;
using platform::ProgramResult;
using platform::RunProgram;

namespace {

const QString kFakeProgram = QStringLiteral(FAKE_PROGRAM_PATH);

// Sets environment variables for the started programs and restores them.
class ScopedEnvironment {
public:
    // Only the first call for a name saves the old value. A second Set of the same name, as in the
    // exit code loop, would otherwise save the test's own value and restore that.
    void Set(const char* name, const QByteArray& value)
    {
        if (!saved_.count(name))
            saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qputenv(name, value);
    }
    // A variable that was unset before is removed again rather than set to an empty value, which
    // is why the saved value is optional.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> saved_;
};

class RunProgramTest : public ::testing::Test {
protected:
    QString recordPath() const { return QDir(testsupport::TestFolder()).filePath(QStringLiteral("record.txt")); }

    void SetUp() override { env.Set("FAKE_PROGRAM_RECORD", QFile::encodeName(recordPath())); }

    // Gives an empty list when the file cannot be opened. Skipping empty parts drops only the
    // piece after the last line break, because an empty argument is still recorded as "arg=".
    QStringList recordLines() const
    {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Polls every 20 ms because the writer is another process that may still be running when
    // RunProgram has returned.
    bool waitForRecordLine(const QString& line, int ms) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (recordLines().contains(line))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Being a member, it is destroyed with the fixture after each test, which restores the
    // variables even when an ASSERT ends the test early.
    ScopedEnvironment env;
};

TEST_F(RunProgramTest, ReportsTheExitCode)
{
    // A POSIX exit status keeps eight bits, so 255 is the largest code that can arrive; a code
    // other than 0 still counts as Finished, not as a crash.
    for (int code : {0, 1, 42, 255}) {
        SCOPED_TRACE(code);
        env.Set("FAKE_PROGRAM_EXIT_CODE", QByteArray::number(code));
        const ProgramResult result = RunProgram(kFakeProgram, {});
        EXPECT_EQ(result.outcome, ProgramOutcome::Finished);
        EXPECT_EQ(result.exitCode, code);
        EXPECT_TRUE(recordLines().contains(QStringLiteral("done")));
    }
}

TEST_F(RunProgramTest, ArgumentsArriveUnchangedWithoutAShell)
{
    // A shell would split, expand or run most of these, and the empty argument would vanish if the
    // list were joined into one command line.
    const QStringList arguments{
        QStringLiteral("two words"), QString(), QStringLiteral("$HOME"), QStringLiteral("*"),
        QStringLiteral("; touch injected"), QStringLiteral("\"quoted\" 'single'"), QStringLiteral("`id`"),
        QStringLiteral("back\\slash"), QStringLiteral("Bözen €")};
    const ProgramResult result = RunProgram(kFakeProgram, arguments);
    ASSERT_EQ(result.outcome, ProgramOutcome::Finished);

    QStringList expected{QStringLiteral("cwd=") + QDir::currentPath()};
    // The fake program doubles backslashes in its record, so back\slash is expected as
    // back\\slash. The copy is needed because replace() changes the string it is called on.
    for (const QString& argument : arguments)
        expected.append(QStringLiteral("arg=") + QString(argument).replace(u'\\', QStringLiteral("\\\\")));
    expected.append(QStringLiteral("done"));
    EXPECT_EQ(recordLines(), expected);
    // The program ran in the test's current folder, so that is where a shell would have created
    // this file.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("injected"))));
}

TEST_F(RunProgramTest, StartsInTheGivenWorkingFolder)
{
    const QString folder = QDir(testsupport::TestFolder()).filePath(QStringLiteral("work dir"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ProgramOptions options;
    options.workingDirectory = folder;
    ASSERT_EQ(RunProgram(kFakeProgram, {}, options).outcome, ProgramOutcome::Finished);
    ASSERT_FALSE(recordLines().isEmpty());
    // The program records getcwd(), which has symbolic links resolved, so the expected path must
    // be the canonical one.
    EXPECT_EQ(recordLines().first(), QStringLiteral("cwd=") + QFileInfo(folder).canonicalFilePath());
}

TEST_F(RunProgramTest, ReportsAProgramThatDoesNotStart)
{
    const QString notExecutable = testsupport::WriteTestFile(QStringLiteral("Ethernet_Update"), "#!/bin/sh\nexit 0\n");
    struct Case {
        QString program;
        QString workingDirectory;
    };
    const Case cases[] = {
        {QDir(testsupport::TestFolder()).filePath(QStringLiteral("missing_program")), QString()},
        {notExecutable, QString()},
        {QString(), QString()},
        {kFakeProgram, QDir(testsupport::TestFolder()).filePath(QStringLiteral("no such folder"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString() + " in " + c.workingDirectory.toStdString());
        ProgramOptions options;
        options.workingDirectory = c.workingDirectory;
        QElapsedTimer clock;
        clock.start();
        const ProgramResult result = RunProgram(c.program, {}, options);
        EXPECT_EQ(result.outcome, ProgramOutcome::FailedToStart);
        EXPECT_FALSE(result.error.isEmpty());
        // The limit shows that a failed start is reported at once and not only after a long wait.
        EXPECT_LT(clock.elapsed(), 2000);
    }
    EXPECT_TRUE(recordLines().isEmpty());
}

TEST_F(RunProgramTest, TimeOutIsReportedAndTheProgramKeepsRunning)
{
    env.Set("FAKE_PROGRAM_SLEEP_MS", "1500");
    ProgramOptions options;
    options.timeoutMs = 200;
    QElapsedTimer clock;
    clock.start();
    const ProgramResult result = RunProgram(kFakeProgram, {}, options);
    EXPECT_EQ(result.outcome, ProgramOutcome::TimedOut);
    EXPECT_GE(clock.elapsed(), 200);
    // The limit of 1200 ms lies below the program's 1500 ms sleep, so a RunProgram that waited for
    // the end instead of the 200 ms time-out would fail here.
    EXPECT_LT(clock.elapsed(), 1200);
    EXPECT_FALSE(recordLines().contains(QStringLiteral("done")));
    // Not killed: it ends on its own and records that.
    EXPECT_TRUE(waitForRecordLine(QStringLiteral("done"), 5000));
}

// A program left running after its time-out is known as running until it
// ends, under its own path only; one waited for to its end never is.
TEST_F(RunProgramTest, AProgramLeftRunningIsKnownUntilItEnds)
{
    // Gives up after 5 seconds so that a program that hangs cannot block the test; the check after
    // each call shows whether it really ended.
    const auto waitForTheEnd = [] {
        QElapsedTimer clock;
        clock.start();
        while (platform::ProgramStillRunning(kFakeProgram) && clock.elapsed() < 5000)
            QThread::msleep(10);
    };
    waitForTheEnd(); // of a program an earlier test left running
    EXPECT_FALSE(platform::ProgramStillRunning(kFakeProgram));
    EXPECT_EQ(RunProgram(kFakeProgram, {}).outcome, ProgramOutcome::Finished);
    EXPECT_FALSE(platform::ProgramStillRunning(kFakeProgram));

    env.Set("FAKE_PROGRAM_SLEEP_MS", "1000");
    ProgramOptions options;
    options.timeoutMs = 100;
    ASSERT_EQ(RunProgram(kFakeProgram, {}, options).outcome, ProgramOutcome::TimedOut);
    EXPECT_TRUE(platform::ProgramStillRunning(kFakeProgram));
    EXPECT_FALSE(platform::ProgramStillRunning(kFakeProgram + QStringLiteral("_other")));
    ASSERT_TRUE(waitForRecordLine(QStringLiteral("done"), 5000));
    // "done" is written just before the program exits, so the process can still exist for a moment
    // after the line is seen.
    waitForTheEnd();
    EXPECT_FALSE(platform::ProgramStillRunning(kFakeProgram));
}

TEST_F(RunProgramTest, ReturnsSoonAfterTheProgramEnds)
{
    env.Set("FAKE_PROGRAM_SLEEP_MS", "300");
    ProgramOptions options;
    options.timeoutMs = 10000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(RunProgram(kFakeProgram, {}, options).outcome, ProgramOutcome::Finished);
    // The program sleeps 300 ms and the time-out is 10000 ms, so a return between 300 and 2000 ms
    // shows that the program's end stopped the wait.
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(RunProgramTest, ReportsACrash)
{
    env.Set("FAKE_PROGRAM_CRASH", "1");
    const ProgramResult result = RunProgram(kFakeProgram, {});
    EXPECT_EQ(result.outcome, ProgramOutcome::Crashed);
    // The program ends by abort(): the reason names the signal.
    EXPECT_TRUE(result.error.contains(QStringLiteral("signal %1").arg(SIGABRT))) << result.error.toStdString();
}

TEST_F(RunProgramTest, ServesEventsAndTheCallbackWhileWaiting)
{
    env.Set("FAKE_PROGRAM_SLEEP_MS", "300");
    bool timerFired = false;
    // The timer can fire only if events are handled inside RunProgram, because the test itself
    // runs no event loop.
    QTimer::singleShot(50, [&timerFired] { timerFired = true; });
    int pauses = 0;
    ProgramOptions options;
    options.onWait = [&pauses] { ++pauses; };
    EXPECT_EQ(RunProgram(kFakeProgram, {}, options).outcome, ProgramOutcome::Finished);
    EXPECT_TRUE(timerFired);
    // At least six calls within the 300 ms sleep means one every 50 ms or so on average.
    EXPECT_GT(pauses, 5);
}

TEST_F(RunProgramTest, CopiesAJobFileAsFoundAtStart)
{
    const QString job = testsupport::WriteTestFile(QStringLiteral("Ethernet_Update.xml"), "<Ethernet_Update/>");
    const QString copy = QDir(testsupport::TestFolder()).filePath(QStringLiteral("seen.xml"));
    env.Set("FAKE_PROGRAM_COPY_FROM", QFile::encodeName(job));
    env.Set("FAKE_PROGRAM_COPY_TO", QFile::encodeName(copy));
    // The fake program copies the job before it sleeps or ends, so the copy holds what was on disk
    // at its start.
    ASSERT_EQ(RunProgram(kFakeProgram, {}).outcome, ProgramOutcome::Finished);
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<Ethernet_Update/>"));
}

} // namespace
