// The record of a started program that a later run of the configurator reads:
// it knows the program as long as that very process runs, never a later one
// that took its process id.

#include "platform/process/ProcessRecord.h"
#include "platform/process/RunProgram.h"

#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kRecordedProgram = QStringLiteral(FAKE_PROGRAM_PATH);

QString RecordFile()
{
    return QDir(testsupport::TestFolder()).filePath(QStringLiteral("Ethernet_Update.pid"));
}

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

TEST(ProcessRecord, TheRecordReadsBackAndRefusesWhatIsNoWholeRecord)
{
    const platform::ProcessIdentity identity{4242, 987654, QStringLiteral("3f1c-boot")};
    EXPECT_EQ(platform::ParseProcessRecord(platform::ProcessRecordText(identity)), identity);
    EXPECT_EQ(platform::ParseProcessRecord("boot=b\nstart=7\npid=12"),
              (platform::ProcessIdentity{12, 7, QStringLiteral("b")}));
    const char* damaged[] = {
        "", "pid=12\nstart=7\n", "pid=12\nboot=b\n", "start=7\nboot=b\n", "pid=-12\nstart=7\nboot=b\n",
        "pid= 12\nstart=7\nboot=b\n", "pid=12x\nstart=7\nboot=b\n", "pid=0\nstart=7\nboot=b\n",
        "pid=12\nstart=\nboot=b\n", "pid=12\npid=13\nstart=7\nboot=b\n", "pid=12\nstart=7\nboot=b\nowner=x\n",
        "pid 12\nstart=7\nboot=b\n", "pid=99999999999999999999999\nstart=7\nboot=b\n",
        "pid=18446744073709551615\nstart=7\nboot=b\n",
    };
    for (const char* text : damaged)
        EXPECT_FALSE(platform::ParseProcessRecord(text)) << text;
}

// The running test is a process that runs; a process that ended, or one
// under the same id started at another moment or before the machine's
// restart, is not the recorded one.
TEST(ProcessRecord, OnlyTheSameProcessStillRuns)
{
    const std::optional<platform::ProcessIdentity> self = platform::RunningProcess(getpid());
    ASSERT_TRUE(self);
    EXPECT_GT(self->startTicks, 0u);
    EXPECT_FALSE(self->bootId.isEmpty());
    EXPECT_FALSE(platform::RunningProcess(0));
    EXPECT_FALSE(platform::RunningProcess(-1));

    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForFinished(5000));
    const qint64 endedPid = ended.processId() > 0 ? ended.processId() : 0;

    const QString path = RecordFile();
    struct Case {
        const char* what;
        platform::ProcessIdentity recorded;
        bool runs;
    } cases[] = {
        {"this very process", *self, true},
        {"its id, started at another moment", {self->pid, self->startTicks + 1, self->bootId}, false},
        {"its id and start, before the machine's restart", {self->pid, self->startTicks, "other-boot"}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::WriteProcessRecord(path, c.recorded));
        EXPECT_EQ(platform::RecordedProcessRunning(path), c.runs) << c.what;
    }
    if (endedPid > 0) {
        ASSERT_TRUE(platform::WriteProcessRecord(path, {endedPid, self->startTicks, self->bootId}));
        EXPECT_FALSE(platform::RecordedProcessRunning(path)) << "an ended process";
    }
    WriteText(path, "pid=" + QByteArray::number(self->pid) + "\nstart=");
    EXPECT_FALSE(platform::RecordedProcessRunning(path)) << "a damaged record";
    QFile::remove(path);
    EXPECT_FALSE(platform::RecordedProcessRunning(path)) << "no record";
    EXPECT_FALSE(platform::WriteProcessRecord(QDir(testsupport::TestFolder()).filePath("missing/x.pid"), *self));
}

// A program started with a record file is recorded while it runs, also when
// nothing waits for it any more, and its record goes with its end.
TEST(ProcessRecord, AStartedProgramIsRecordedUntilItsEndIsSeen)
{
    const QString path = RecordFile();
    qputenv("FAKE_PROGRAM_SLEEP_MS", "1200");
    platform::ProgramOptions options;
    options.timeoutMs = 150;
    options.recordFile = path;
    ASSERT_EQ(platform::RunProgram(kRecordedProgram, {}, options).outcome, platform::ProgramOutcome::TimedOut);
    EXPECT_TRUE(QFile::exists(path));
    // What a later run of the configurator sees: the record alone.
    EXPECT_TRUE(platform::RecordedProcessRunning(path));
    QElapsedTimer clock;
    clock.start();
    while (platform::ProgramStillRunning(kRecordedProgram) && clock.elapsed() < 6000)
        QThread::msleep(20);
    EXPECT_FALSE(platform::RecordedProcessRunning(path));
    EXPECT_FALSE(QFile::exists(path)) << "the record outlived its program";

    qputenv("FAKE_PROGRAM_SLEEP_MS", "0");
    options.timeoutMs = 5000;
    EXPECT_EQ(platform::RunProgram(kRecordedProgram, {}, options).outcome, platform::ProgramOutcome::Finished);
    EXPECT_FALSE(QFile::exists(path));
    qunsetenv("FAKE_PROGRAM_SLEEP_MS");
}
