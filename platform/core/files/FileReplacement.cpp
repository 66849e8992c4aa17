#include "platform/core/files/FileReplacement.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As the system resolves names: more links than this in a row is a loop.
constexpr int maxLinkDepth = 40;

QString systemReason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

QByteArray encoded(const QString& Path) { return QFile::encodeName(Path); }

// The path a chain of symbolic links leads to; the last name need not exist.
bool followLinks(const QString& Path, QString& Target, QString& Reason)
{
    QString at = QFileInfo(Path).absoluteFilePath();
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(encoded(at).constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            Target = at;
            return true;
        }
        QByteArray link(PATH_MAX, '\0');
        const ssize_t size = ::readlink(encoded(at).constData(), link.data(), size_t(link.size()));
        if (size < 0) {
            Reason = systemReason(errno);
            return false;
        }
        const QString next = QFile::decodeName(link.left(qsizetype(size)));
        at = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(at).absolutePath() + u'/' + next);
    }
    Reason = systemReason(ELOOP);
    return false;
}

// The process's umask, read where the system tells it without changing it
// (setting it to read it back would race with other threads creating files).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text))
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            bool ok = false;
            const uint mask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&ok, 8) : 0;
            if (ok)
                return mode_t(mask);
        }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t newFileMode() { return 0666 & ~currentUmask(); }

// Why the existing file may not be replaced; empty when it may.
QString replacementRefusal(const QString& Target, const struct stat& Info)
{
    if (!S_ISREG(Info.st_mode))
        return QStringLiteral("it is not a regular file");
    // The super-user may write anything, but a file without a write bit is
    // one its owner protected, and an office program does not save over it.
    if ((Info.st_mode & 0222) == 0)
        return QStringLiteral("the file is read-only");
    if (::faccessat(AT_FDCWD, encoded(Target).constData(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES ? QStringLiteral("you have no permission to write the file") : systemReason(errno);
    return QString();
}

// The temporary file's name, in the target's folder: ".<name>.XXXXXX", or
// ".~save.XXXXXX" where that would be longer than a name may be.
QByteArray tempName(const QString& Target)
{
    const QFileInfo target(Target);
    const QByteArray folder = encoded(target.absolutePath()) + '/';
    const QByteArray name = encoded(target.fileName());
    constexpr qsizetype nameMax = NAME_MAX;
    if (name.size() + 8 <= nameMax)
        return folder + '.' + name + ".XXXXXX";
    return folder + ".~save.XXXXXX";
}

// Writes the prepared content into the file itself, so that every name of
// a file with more than one name (hard links) sees it; a rename would give
// the new content to one name only.
bool writeThrough(const QString& Temp, const QString& Target, QString& Reason)
{
    QFile prepared(Temp);
    if (!prepared.open(QIODevice::ReadOnly)) {
        Reason = prepared.errorString();
        return false;
    }
    const QByteArray data = prepared.readAll();
    if (prepared.error() != QFileDevice::NoError) {
        Reason = prepared.errorString();
        return false;
    }
    const int fd = ::open(encoded(Target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        Reason = systemReason(errno);
        return false;
    }
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Reason = systemReason(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += n;
    }
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        Reason = systemReason(error);
    return synced;
}

bool syncFolder(const QString& Folder)
{
    const int fd = ::open(encoded(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

struct FileReplacement::Private {
    QString path;
    QString target;
    QString temp;
    bool exists = false;
    struct stat info {};
    bool committed = false;
    LinkedFile links = LinkedFile::WriteThrough;
};

FileReplacement::FileReplacement(const QString& Path, LinkedFile Links) : d(std::make_unique<Private>())
{
    d->path = Path;
    d->links = Links;
}

FileReplacement::~FileReplacement()
{
    if (!d->temp.isEmpty() && !d->committed)
        ::unlink(encoded(d->temp).constData());
}

bool FileReplacement::Begin(QString& Reason)
{
    if (d->path.isEmpty()) {
        Reason = QStringLiteral("no file name");
        return false;
    }
    if (!followLinks(d->path, d->target, Reason))
        return false;
    d->exists = ::stat(encoded(d->target).constData(), &d->info) == 0;
    if (!d->exists && errno != ENOENT) {
        Reason = systemReason(errno);
        return false;
    }
    if (d->exists && !(Reason = replacementRefusal(d->target, d->info)).isEmpty())
        return false;
    if (d->exists && d->info.st_nlink > 1 && d->links == LinkedFile::Refuse) {
        Reason = QStringLiteral("the file has %1 names (hard links); saving would leave the others with the old content")
                     .arg(quint64(d->info.st_nlink));
        return false;
    }
    QByteArray name = tempName(d->target);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        Reason = QStringLiteral("the folder %1 cannot be written: %2")
                     .arg(QDir::toNativeSeparators(QFileInfo(d->target).absolutePath()), systemReason(errno));
        return false;
    }
    ::close(fd);
    d->temp = QFile::decodeName(name);
    return true;
}

QString FileReplacement::TargetPath() const { return d->target; }

QString FileReplacement::TempPath() const { return d->temp; }

bool FileReplacement::Commit(QString& Reason)
{
    if (d->exists && d->info.st_nlink > 1) {
        if (!writeThrough(d->temp, d->target, Reason))
            return false;
        ::unlink(encoded(d->temp).constData());
        d->committed = true;
        return true;
    }
    const int fd = ::open(encoded(d->temp).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        Reason = systemReason(errno);
        return false;
    }
    if (d->exists && (d->info.st_uid != ::geteuid() || d->info.st_gid != ::getegid())) {
        // Only the super-user may give a file away; a member of the group
        // may still keep the group. Neither is a reason to refuse the save.
        if (::fchown(fd, d->info.st_uid, d->info.st_gid) != 0)
            static_cast<void>(!::fchown(fd, uid_t(-1), d->info.st_gid));
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    const mode_t mode = d->exists ? (d->info.st_mode & 07777) : newFileMode();
    const bool written = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written) {
        Reason = systemReason(error);
        return false;
    }
    if (::rename(encoded(d->temp).constData(), encoded(d->target).constData()) != 0) {
        Reason = systemReason(errno);
        return false;
    }
    d->committed = true;
    // The file is in place whatever the folder's flush gives: a file system
    // that cannot flush a folder (some network ones) keeps the entry anyway.
    syncFolder(QFileInfo(d->target).absolutePath());
    return true;
}

bool ReplaceFile(const QString& Path, const QByteArray& Data, QString& Reason)
{
    FileReplacement replacement(Path);
    if (!replacement.Begin(Reason))
        return false;
    QFile file(replacement.TempPath());
    // The flush must be checked: a commit after a short buffered write would
    // still rename the truncated file over the old one.
    if (!file.open(QIODevice::WriteOnly) || file.write(Data) != Data.size() || !file.flush()) {
        Reason = file.errorString();
        return false;
    }
    file.close();
    return replacement.Commit(Reason);
}

} // namespace platform
