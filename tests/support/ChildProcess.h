#pragma once

// Acts run in a child process, so that a test can run them as another user
// than the super-user (whom no permission stops), with a limit on the size
// of the files they write, or on a small disk of their own that fills up.

#include <QtCore/QString>

#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace testsupport {

struct Account {
    uid_t uid;
    gid_t gid;
};

// The user the permission cases run as: nobody, when the tests run as the
// super-user; the running user otherwise.
bool OtherUser(Account& User);

enum class RunAs { Running, Other };

struct ChildSetup {
    RunAs as = RunAs::Running;
    // Writes past this size fail with "File too large" (the signal ignored).
    rlim_t sizeLimit = RLIM_INFINITY;
    mode_t umask = 022;
    // The other user's further groups (none when empty).
    std::vector<gid_t> groups = {};
};

// Runs Act in a child process set up so. Act's text (empty when all went
// well), or a text that names how the child failed; ChildCannotSwitch when
// it could not become the other user.
QString RunInChild(const ChildSetup& Setup, const std::function<QString()>& Act);
inline const char* const ChildCannotSwitch = "the child could not become the other user";

// While it lives, the calling thread reaches files as the other user does
// (its file-system user and group, without the super-user's file rights);
// nothing changes where the tests do not run as the super-user.
class FileAccessAsOther {
public:
    FileAccessAsOther();
    ~FileAccessAsOther();
    FileAccessAsOther(const FileAccessAsOther&) = delete;
    FileAccessAsOther& operator=(const FileAccessAsOther&) = delete;

private:
    bool switched_ = false;
};

// In a child only: gives the process a mount namespace of its own (a user
// namespace too where it is not the super-user) and a disk of Bytes bytes at
// Folder, gone when the child ends. False with the reason when the system
// allows no such mount.
bool MountSmallDisk(const QString& Folder, qint64 Bytes, QString& Reason);

} // namespace testsupport
