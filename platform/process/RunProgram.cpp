#include "platform/process/RunProgram.h"

#include "platform/process/ProcessRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>

#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int kPauseMs = 10;

// Programs whose wait timed out. They must keep running, and destroying a
// QProcess would kill its program, so each object lives until its program
// ends. The list is never destroyed: one still running at exit stays alive.
QList<QProcess*>& unattended()
{
    static auto* list = new QList<QProcess*>;
    return *list;
}

// The record of a started program, removed once its end is seen, unless
// another record has taken its place.
struct ProgramRecord {
    QString path;
    QByteArray text;

    void write(const QProcess& process)
    {
        if (path.isEmpty())
            return;
        const std::optional<ProcessIdentity> identity = RunningProcess(process.processId());
        if (!identity || !WriteProcessRecord(path, *identity))
            path.clear();
        else
            text = ProcessRecordText(*identity);
    }
    void remove() const
    {
        if (path.isEmpty())
            return;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(text.size() + 1) == text) {
            file.close();
            file.remove();
        }
    }
};

void leaveRunning(std::unique_ptr<QProcess> owned, const ProgramRecord& record)
{
    QProcess* process = owned.release();
    unattended().append(process);
    QObject::connect(process, &QProcess::finished, process, [process, record] {
        record.remove();
        unattended().removeOne(process);
        process->deleteLater();
    });
}

void serveWhileWaiting(const ProgramOptions& options)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(options.serveUserInput ? QEventLoop::AllEvents
                                                               : QEventLoop::ExcludeUserInputEvents);
    if (options.onWait)
        options.onWait();
}

std::unique_ptr<QProcess> prepare(const QString& program, const QStringList& arguments,
                                  const ProgramOptions& options)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    if (!options.workingDirectory.isEmpty())
        process->setWorkingDirectory(options.workingDirectory);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    return process;
}

ProgramResult endOf(const QProcess& process)
{
    ProgramResult result;
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = ProgramOutcome::Crashed;
        // After a crash the exit code holds the number of the ending signal.
        const int signal = process.exitCode();
        result.error = signal > 0 ? QStringLiteral("ended by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(strsignal(signal)))
                                  : process.errorString();
    } else {
        result.outcome = ProgramOutcome::Finished;
        result.exitCode = process.exitCode();
    }
    return result;
}

} // namespace

ProgramResult RunProgram(const QString& program, const QStringList& arguments,
                         const ProgramOptions& options)
{
    std::unique_ptr<QProcess> process = prepare(program, arguments, options);
    process->start();
    if (!process->waitForStarted(-1)) {
        ProgramResult result;
        result.error = program.isEmpty() ? QStringLiteral("No program given") : process->errorString();
        return result;
    }
    ProgramRecord record{options.recordFile, {}};
    record.write(*process);
    QElapsedTimer clock;
    clock.start();
    // Served events may already have seen the end, so the state is asked first.
    while (process->state() != QProcess::NotRunning && !process->waitForFinished(kPauseMs)) {
        if (options.timeoutMs >= 0 && clock.elapsed() >= options.timeoutMs) {
            leaveRunning(std::move(process), record);
            ProgramResult result;
            result.outcome = ProgramOutcome::TimedOut;
            result.error = QStringLiteral("Still running after %1 ms").arg(options.timeoutMs);
            return result;
        }
        serveWhileWaiting(options);
        if (options.stopWaiting && options.stopWaiting() && process->state() != QProcess::NotRunning) {
            leaveRunning(std::move(process), record);
            ProgramResult result;
            result.outcome = ProgramOutcome::LeftRunning;
            return result;
        }
    }
    record.remove();
    return endOf(*process);
}

bool ProgramStillRunning(const QString& program)
{
    // A copy: an end found here removes its program from the list.
    const QList<QProcess*> left = unattended();
    for (QProcess* process : left) {
        if (process->program() != program || process->state() == QProcess::NotRunning)
            continue;
        // An end the event loop has not delivered yet counts as an end.
        if (!process->waitForFinished(0))
            return true;
    }
    return false;
}

void ForgetLeftProgramsForTesting()
{
    unattended().clear();
}

} // namespace platform
