// Running the database reader program: started directly (no shell) with the
// file and the query as its arguments, its answer collected up to a bound
// while it runs, and killed when it runs past its time limit.

#include "platform/office/database/MdbDatabase.h"

#include "platform/office/FileError.h"
#include "platform/office/database/MdbQueryText.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::office {

namespace {

constexpr int DefaultTimeLimitMs = 30000;

struct ReaderSettings {
    QString program;
    int timeLimitMs = DefaultTimeLimitMs;
};

ReaderSettings& readerSettings()
{
    static ReaderSettings settings;
    return settings;
}

QString readerProgram()
{
    const QString& program = readerSettings().program;
    return program.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("configurator-mdb-reader")) : program;
}

// What the program checks itself before a reader is started: a database file
// is whole pages, 2,048 bytes each in the first format (version byte 0 at
// offset 20 of its first page) and 4,096 in every later one.
void checkDatabaseFile(const QString& Path)
{
    RefuseIrregularFile(Path);
    QFile file(Path);
    if (!QFileInfo(Path).isFile())
        ThrowFileError(Path, QStringLiteral("the database file does not exist"));
    if (!file.open(QIODevice::ReadOnly))
        ThrowFileError(Path, QStringLiteral("the database file cannot be read"));
    const QByteArray head = file.read(21);
    if (head.size() < 21)
        ThrowFileError(Path, QStringLiteral("not an Access database"));
    const qint64 pageSize = head[20] == 0 ? 2048 : 4096;
    if (file.size() % pageSize != 0)
        ThrowFileError(Path, MdbDamagedReason());
}

// The reader's standard output, read end of a pipe, closed on every path.
class AnswerPipe {
public:
    AnswerPipe()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~AnswerPipe()
    {
        closeWriteEnd();
        if (fds_[0] >= 0)
            ::close(fds_[0]);
    }
    bool ok() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeWriteEnd()
    {
        if (fds_[1] >= 0)
            ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2];
};

// Starts the reader directly (posix_spawn: no copy of this process is made,
// and nothing runs in the child before the reader itself) with its standard
// input empty, its standard output on the pipe and its error output shared
// with this program. Returns its process id, or -1.
pid_t startReader(const QStringList& Arguments, const AnswerPipe& Pipe)
{
    const QByteArray program = QFile::encodeName(readerProgram());
    std::vector<QByteArray> arguments{program};
    for (const QString& argument : Arguments)
        arguments.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, Pipe.writeEnd(), STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

enum class AnswerEnd { Whole, TooLarge, Late };

// Reads the answer until the reader closes its output, the answer passes its
// bound or the deadline passes.
AnswerEnd readAnswer(int Fd, const QDeadlineTimer& Deadline, QByteArray& Answer)
{
    char chunk[65536];
    for (;;) {
        pollfd ready{Fd, POLLIN, 0};
        const int waited = ::poll(&ready, 1, int(qMax<qint64>(Deadline.remainingTime(), 0)));
        if (waited < 0 && errno == EINTR)
            continue;
        if (waited <= 0)
            return AnswerEnd::Late;
        const ssize_t got = ::read(Fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? AnswerEnd::Whole : AnswerEnd::Late;
        Answer.append(chunk, qsizetype(got));
        if (Answer.size() > MaxAnswerBytes)
            return AnswerEnd::TooLarge;
    }
}

// Waits for the reader's end until the deadline; true when it ended by itself
// with success. A reader still running at the deadline is killed.
bool readerSucceeded(pid_t Pid, const QDeadlineTimer& Deadline)
{
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(Pid, &status, WNOHANG);
        if (ended == Pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR)
            return false;
        if (Deadline.hasExpired())
            break;
        ::usleep(1000);
    }
    ::kill(Pid, SIGKILL);
    while (::waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

// The reader's whole answer. A reader that cannot be started, crashes, ends
// with a failure or runs past the time limit is reported as a damaged
// database: it read no further than the file let it. One that answers past
// the answer's cap is reported as too large.
QByteArray readerAnswer(const QString& Path, const QStringList& Arguments)
{
    checkDatabaseFile(Path);
    AnswerPipe pipe;
    const pid_t pid = pipe.ok() ? startReader(Arguments, pipe) : -1;
    if (pid < 0)
        ThrowFileError(Path, QStringLiteral("the database reader %1 cannot be started").arg(QDir::toNativeSeparators(readerProgram())));
    pipe.closeWriteEnd();
    const QDeadlineTimer deadline(readerSettings().timeLimitMs);
    QByteArray answer;
    const AnswerEnd end = readAnswer(pipe.readEnd(), deadline, answer);
    const bool whole = end == AnswerEnd::Whole;
    // a reader that answered too much or too late is ended at once
    const bool succeeded = readerSucceeded(pid, whole ? deadline : QDeadlineTimer(0));
    if (end == AnswerEnd::TooLarge)
        ThrowFileError(Path, MdbTooLargeReason());
    if (!succeeded || !whole)
        ThrowFileError(Path, MdbDamagedReason());
    return answer;
}

} // namespace

void CheckMdbDatabase(const QString& Path) { checkDatabaseFile(Path); }

MdbResult RunMdbQuery(const QString& Path, const QString& Sql)
{
    checkDatabaseFile(Path);
    QString run;
    try {
        run = MdbQueryToRun(Sql);
    } catch (const MdbQueryRefused& refused) {
        ThrowFileError(Path, QStringLiteral("the query \"%1\" cannot be run: %2").arg(Sql, refused.reason));
    }
    return ReadMdbAnswer(readerAnswer(Path, {Path, run}), Path, Sql);
}

void SetMdbReaderProgram(const QString& Program, int TimeLimitMs) { readerSettings() = {Program, TimeLimitMs}; }

void ResetMdbReaderProgram() { readerSettings() = {}; }

} // namespace platform::office
