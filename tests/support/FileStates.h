#pragma once

// What a file is before and after a save, for tests that compare the two:
// its bytes, mode, owner, group, inode, names and access list, and the
// names a folder holds.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace testsupport {

struct FileState {
    bool exists = false;
    bool link = false; // the path itself is a symbolic link
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    QByteArray accessList;
};

inline FileState StateOf(const QString& Path)
{
    const QByteArray name = QFile::encodeName(Path);
    FileState s;
    struct stat info {};
    s.link = ::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode);
    if (::stat(name.constData(), &info) != 0)
        return s;
    s.exists = true;
    s.mode = info.st_mode & 07777;
    s.owner = info.st_uid;
    s.group = info.st_gid;
    s.inode = info.st_ino;
    s.links = info.st_nlink;
    QFile f(Path);
    if (f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    QByteArray acl(256, '\0');
    const ssize_t size = ::getxattr(name.constData(), "system.posix_acl_access", acl.data(), size_t(acl.size()));
    s.accessList = size > 0 ? acl.left(size) : QByteArray();
    return s;
}

// Every name below the folder, sorted.
inline QStringList FolderEntries(const QString& Folder)
{
    QStringList all;
    QDirIterator it(Folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(Folder).relativeFilePath(it.next());
    all.sort();
    return all;
}

} // namespace testsupport
