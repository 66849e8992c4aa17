/*
 * Runs test code under another user, file mask, file size limit or disk size without changing the
 * test process for good. RunInChild forks, applies the setup, and carries the text result back
 * through a pipe, with the exit code telling a failed user switch from other failures.
 * FileAccessAsOther instead switches only the file system ids of the calling thread, for as long
 * as the object lives. MountSmallDisk changes the namespaces of the process that calls it, so it
 * belongs inside such a child.
 */
#include "tests/support/ChildProcess.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

bool becomeOther(const ChildSetup& Setup)
{
    Account user{};
    if (!OtherUser(user))
        return false;
    if (::geteuid() != 0)
        return true;
    // The user id goes last: once it is given up, the process may no longer set its groups.
    return ::setgroups(Setup.groups.size(), Setup.groups.data()) == 0 && ::setgid(user.gid) == 0
        && ::setuid(user.uid) == 0;
}

bool writeWhole(const char* Path, const QByteArray& Text)
{
    const int fd = ::open(Path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, Text.constData(), size_t(Text.size())) == Text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

} // namespace

bool OtherUser(Account& User)
{
    if (::geteuid() != 0) {
        User = {::geteuid(), ::getegid()};
        return true;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    User = {nobody->pw_uid, nobody->pw_gid};
    return true;
}

FileAccessAsOther::FileAccessAsOther()
{
    Account user{};
    if (::geteuid() != 0 || !OtherUser(user))
        return;
    ::setfsgid(user.gid);
    ::setfsuid(user.uid);
    // Only a switch that was made is undone; it starts from root, hence the return to 0.
    switched_ = true;
}

FileAccessAsOther::~FileAccessAsOther()
{
    if (!switched_)
        return;
    ::setfsuid(0);
    ::setfsgid(0);
}

QString RunInChild(const ChildSetup& Setup, const std::function<QString()>& Act)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (Setup.as == RunAs::Other && !becomeOther(Setup))
            ::_exit(3);
        ::umask(Setup.umask);
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child.
        const rlimit size{Setup.sizeLimit, Setup.sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const QByteArray message = Act().toUtf8();
        const bool sent = ::write(pipeFds[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipeFds[1]);
    // Read to the end before waiting: a message larger than the pipe's buffer would otherwise
    // block the child while the parent waits for it.
    QByteArray message;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return QString::fromLatin1(ChildCannotSwitch);
    // The raw wait status is shown: exit code 4, a message not fully sent, reads as 1024.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child process failed (status %1)").arg(status);
    return QString::fromUtf8(message);
}

bool MountSmallDisk(const QString& Folder, qint64 Bytes, QString& Reason)
{
    const auto fail = [&](const char* Step) {
        Reason = QStringLiteral("%1: %2").arg(QLatin1String(Step), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    // Taken before unshare, since in a new user namespace the ids read as unmapped until the maps
    // are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return fail("a user namespace");
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
        // Each map keeps one id as it is, for example "1000 1000 1".
        if (!writeWhole("/proc/self/setgroups", "deny") || !writeWhole("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
            || !writeWhole("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return fail("the user namespace's map");
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return fail("a mount namespace");
    }
    // Made private first, so that the new mount does not spread back to the parent namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("a private mount tree");
    const QByteArray options = "size=" + QByteArray::number(Bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(Folder).constData(), "tmpfs", 0, options.constData()) != 0)
        return fail("a small disk");
    return true;
}

} // namespace testsupport
