// One python3 per test program loads the office modules and forks a process
// for each script (see PythonCheck.h). The server reads one request a line
// (JSON: script, arguments, environment, working folder, files for the
// script's output and errors) and answers each with the script's exit
// status. A server that is gone is started again; a program forked from a
// test program starts its own.

#include "tests/support/PythonCheck.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

// POSIX leaves this declaration to the program. Start passes it to posix_spawnp; each script later
// gets the environment sent with its own request instead.
extern char** environ;

namespace testsupport {
namespace {

// Counted once the request is written, so the first script's share also covers the interpreter
// starting and loading its modules.
constexpr int Script_Limit_Ms = 60000;

// The server's standard output carries the exit statuses, so the child points descriptors 1 and 2
// at files before it runs the script. Both streams are flushed before the fork, since text left in
// a buffer would be written twice. The child leaves through os._exit and so never returns to the
// loop to take requests itself. A script ended by a signal is answered with a negative number,
// such as -9 for SIGKILL; sys.exit with a text prints it to the error file and gives 1.
constexpr const char* Server_Script = R"(
import json, os, sys, traceback
# What the tests' scripts import, loaded once; a module that is missing
# fails only the script that imports it.
for name in ("openpyxl", "docx", "xlwt", "zipfile", "json", "re", "datetime", "csv", "configparser", "xml.etree.ElementTree"):
    try:
        __import__(name)
    except Exception:
        pass
requests = sys.stdin.buffer
answers = sys.stdout.buffer
while True:
    line = requests.readline()
    if not line:
        break
    request = json.loads(line)
    sys.stdout.flush()
    sys.stderr.flush()
    pid = os.fork()
    if pid == 0:
        try:
            null = os.open(os.devnull, os.O_RDONLY)
            os.dup2(null, 0)
            for fd, path in ((1, request["out"]), (2, request["err"])):
                os.dup2(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), fd)
            os.environ.clear()
            os.environ.update(request["env"])
            os.chdir(request["cwd"])
            sys.argv = ["-c"] + request["args"]
            code = 0
            try:
                exec(compile(request["script"], "<string>", "exec"), {"__name__": "__main__", "__builtins__": __builtins__})
            except SystemExit as stop:
                if stop.code is None:
                    code = 0
                elif isinstance(stop.code, int):
                    code = stop.code
                else:
                    print(stop.code, file=sys.stderr)
                    code = 1
            except BaseException:
                traceback.print_exc()
                code = 1
            sys.stdout.flush()
            sys.stderr.flush()
        except BaseException:
            code = 1
        os._exit(code & 0xFF)
    _, status = os.waitpid(pid, 0)
    answers.write(b"%d\n" % os.waitstatus_to_exitcode(status))
    answers.flush()
)";

// The system's python3 has the Debian modules (openpyxl, docx, xlwt),
// whatever other python3 comes first on the path.
const char* PythonProgram()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? "/usr/bin/python3" : "python3";
}

// Holds one server process, its two pipes and the folder for the scripts' output. One request is
// outstanding at a time: Run writes a line, then waits for the line that answers it. When either
// step fails it calls Stop, and the next Run starts a new server.
class ForkServer {
public:
    // Runs one script; false when the server could not run it (the test
    // has failed then).
    bool Run(const QByteArray& Request, int& ExitCode)
    {
        if (!Started() && !Start())
            return false;
        if (!WriteAll(Request + '\n')) {
            Stop();
            ADD_FAILURE() << "the python3 server took no request";
            return false;
        }
        QByteArray answer;
        if (!ReadLine(answer)) {
            // The server may still be waiting for a slow script. Left running, it would answer
            // later, and the next request would take that status for its own.
            Stop();
            ADD_FAILURE() << "python3 did not finish";
            return false;
        }
        ExitCode = answer.trimmed().toInt();
        return true;
    }

    QString Folder() const { return folder_->path(); }

    static ForkServer& Instance()
    {
        // Never destroyed: a process forked from a test program must not end
        // its parent's server when it exits. The server ends when the pipe
        // to it closes with its test program.
        static ForkServer* server = nullptr;
        // A forked process inherits this pointer but has another process id. The inherited object
        // is left alone, not deleted, because its QTemporaryDir would remove the parent's folder.
        if (!server || server->owner_ != getpid())
            server = new ForkServer();
        return *server;
    }

private:
    // Tells that Start succeeded and no Stop followed, not that the process still lives; a dead
    // server shows only when WriteAll or ReadLine fails.
    bool Started() const { return pid_ > 0; }

    bool Start()
    {
        int toServer[2], fromServer[2];
        if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe for python3";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies dup2 makes lose the close-on-exec flag, so they stay open in the server while
        // the original descriptors close.
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        const char* program = PythonProgram();
        char* const argv[] = {const_cast<char*>(program), const_cast<char*>("-c"), const_cast<char*>(Server_Script),
                              nullptr};
        pid_t pid = 0;
        const int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // While this process held the writing end of the answers, a dead server would not show as
        // end of file, and ReadLine would wait out its whole limit.
        close(toServer[0]);
        close(fromServer[1]);
        if (failed != 0) {
            close(toServer[1]);
            close(fromServer[0]);
            ADD_FAILURE() << "python3 did not start";
            return false;
        }
        pid_ = pid;
        requests_ = toServer[1];
        answers_ = fromServer[0];
        return true;
    }

    void Stop()
    {
        if (!Started())
            return;
        close(requests_);
        close(answers_);
        // A server waiting for a script does not notice its closed input; without the kill,
        // waitpid could block for as long as that script runs.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    bool WriteAll(const QByteArray& data)
    {
        // A server that died must fail the test, not end the test program.
        struct sigaction quiet {};
        struct sigaction old {};
        quiet.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &quiet, &old);
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = write(requests_, data.constData() + done, size_t(data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        sigaction(SIGPIPE, &old, nullptr);
        return done == data.size();
    }

    bool ReadLine(QByteArray& line)
    {
        // Fixed once, so that neither signals nor an answer arriving in pieces extend the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Script_Limit_Ms);
        while (!line.endsWith('\n')) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{answers_, POLLIN, 0};
            const int ready = poll(&fd, 1, int(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char buffer[64];
            const ssize_t n = read(answers_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            // Nothing follows the line break, as the next request is not yet written, so whatever
            // was read belongs to this answer.
            line.append(buffer, n);
        }
        return true;
    }

    pid_t owner_ = getpid();
    pid_t pid_ = -1;
    int requests_ = -1;
    int answers_ = -1;
    std::unique_ptr<QTemporaryDir> folder_ = std::make_unique<QTemporaryDir>();
};

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString RunPython(const QString& Script, const QStringList& Args)
{
    ForkServer& server = ForkServer::Instance();
    static int serial = 0;
    const QString stem = server.Folder() + QStringLiteral("/script%1").arg(++serial);
    QJsonObject environment;
    // Read afresh for each call, so variables a test has set or removed since the server started
    // are set or missing for the script too.
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& key : system.keys())
        environment.insert(key, system.value(key));
    const QJsonObject request{{QStringLiteral("script"), Script},
                              {QStringLiteral("args"), QJsonArray::fromStringList(Args)},
                              {QStringLiteral("env"), environment},
                              {QStringLiteral("cwd"), QDir::currentPath()},
                              {QStringLiteral("out"), stem + QStringLiteral(".out")},
                              {QStringLiteral("err"), stem + QStringLiteral(".err")}};
    int exitCode = -1;
    // Compact JSON escapes the script's line breaks, which keeps the request on the one line the
    // server reads. On false, Run has already reported the failure.
    if (!server.Run(QJsonDocument(request).toJson(QJsonDocument::Compact), exitCode))
        return QString();
    const QString out = ReadText(stem + QStringLiteral(".out"));
    const QString err = ReadText(stem + QStringLiteral(".err"));
    QFile::remove(stem + QStringLiteral(".out"));
    QFile::remove(stem + QStringLiteral(".err"));
    // Fails the test without ending it, so the caller still gets what the script printed.
    EXPECT_EQ(exitCode, 0) << err.toStdString();
    return out;
}

} // namespace testsupport
