#include "platform/core/files/FileReplacement.h"

#include "platform/core/files/FileDescriptor.h"
#include "platform/core/files/Files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <climits>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// As the system resolves names: more links than this in a row is a loop.
constexpr int maxLinkDepth = 40;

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
            Reason = SystemMessage(errno);
            return false;
        }
        const QString next = QFile::decodeName(link.left(qsizetype(size)));
        at = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(at).absolutePath() + u'/' + next);
    }
    Reason = SystemMessage(ELOOP);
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

FileStamp stampOf(const struct stat& Info)
{
    constexpr qint64 nano = 1000000000;
    return {true,
            quint64(Info.st_dev),
            quint64(Info.st_ino),
            qint64(Info.st_size),
            qint64(Info.st_mtim.tv_sec) * nano + Info.st_mtim.tv_nsec,
            qint64(Info.st_ctim.tv_sec) * nano + Info.st_ctim.tv_nsec};
}

bool sameFile(const struct stat& A, const struct stat& B) { return A.st_dev == B.st_dev && A.st_ino == B.st_ino; }

std::function<void(const QString&)>& beforeLockAct()
{
    static std::function<void(const QString&)> act;
    return act;
}

// Why the existing file may not be replaced; empty when it may.
QString replacementRefusal(const QString& Target, const struct stat& Info)
{
    if (const QString irregular = IrregularFileReason(Target); !irregular.isEmpty())
        return irregular;
    // The super-user may write anything, but a file without a write bit is
    // one its owner protected, and an office program does not save over it.
    if ((Info.st_mode & 0222) == 0)
        return QStringLiteral("the file is read-only");
    if (::faccessat(AT_FDCWD, encoded(Target).constData(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES ? QStringLiteral("you have no permission to write the file") : SystemMessage(errno);
    return QString();
}

// The temporary file's name in Folder: ".<name>.~save.XXXXXX", or
// ".~save.XXXXXX" where that would be longer than a name may be. The
// "~save" marks it as this program's, so that a later save may remove it
// and never a user's hidden file of a like name.
QByteArray tempName(const QString& Folder, const QString& Target)
{
    const QByteArray folder = encoded(Folder) + '/';
    const QByteArray name = encoded(QFileInfo(Target).fileName());
    constexpr qsizetype nameMax = NAME_MAX;
    if (name.size() + 15 <= nameMax)
        return folder + '.' + name + ".~save.XXXXXX";
    return folder + ".~save.XXXXXX";
}

// Both advisory locks other programs take, without waiting: false with
// errno set when another holds either. A file system that knows no such
// lock is written unlocked, as every program there writes it.
bool lockExclusively(int Fd)
{
    const auto heldByOther = [] { return errno == EWOULDBLOCK || errno == EAGAIN || errno == EACCES; };
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0 && heldByOther())
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // an open file's own lock: it conflicts with every other program's
    // fcntl lock and with a second save of this program alike
    return ::fcntl(Fd, F_OFD_SETLK, &lock) == 0 || !heldByOther();
}

// The user an owner file of the other office program names: its name in
// the program's code page after a length byte, and again in UTF-16 at
// byte 54 after a length of two bytes (that one where it is whole).
QString ownerFileUser(const QByteArray& Text)
{
    if (Text.size() >= 56) {
        const int length = quint8(Text[54]) | (quint8(Text[55]) << 8);
        if (length > 0 && 56 + 2 * qsizetype(length) <= Text.size()) {
            QString name;
            for (int i = 0; i < length; ++i)
                name += QChar(char16_t(quint8(Text[56 + 2 * i]) | (quint8(Text[57 + 2 * i]) << 8)));
            return name.trimmed();
        }
    }
    if (Text.isEmpty())
        return QString();
    const int length = std::min<int>(quint8(Text[0]), int(Text.size()) - 1);
    return QString::fromLatin1(Text.mid(1, length)).trimmed();
}

// The names the other office program gives the owner file of a file it has
// open: "~$" and the file's name, from a name of seven letters before its
// extension on without its first letter, from eight on without its first
// two ("~$cument.docx" for "Document.docx"). All forms are taken, as the
// file may come from either way of naming.
QStringList ownerFileNames(const QString& FileName)
{
    QStringList names{QStringLiteral("~$") + FileName};
    const qsizetype stem = FileName.lastIndexOf(u'.') < 0 ? FileName.size() : FileName.lastIndexOf(u'.');
    for (qsizetype dropped = 1; dropped <= 2 && stem - dropped >= 6; ++dropped)
        names << QStringLiteral("~$") + FileName.mid(dropped);
    return names;
}

// The lock file an office program keeps beside a file it has open
// (LibreOffice's ".~lock.<name>#", the other office program's owner file
// "~$<name>" or its short forms), and the user it names: the office
// program's own user name, else the system's.
bool officeLockFile(const QString& Target, QString& LockName, QString& Holder)
{
    const QFileInfo target(Target);
    struct stat info {};
    const auto present = [&](const QString& Name) {
        LockName = Name;
        return ::lstat(encoded(target.absolutePath() + u'/' + Name).constData(), &info) == 0;
    };
    QByteArray text;
    if (present(QStringLiteral(".~lock.%1#").arg(target.fileName()))) {
        ReadRegularFile(target.absolutePath() + u'/' + LockName, 4096, text);
        const QList<QByteArray> fields = text.split(',');
        for (qsizetype i = 0; i < std::min<qsizetype>(2, fields.size()) && Holder.isEmpty(); ++i)
            Holder = QString::fromUtf8(fields[i]).remove(u';').trimmed();
        return true;
    }
    for (const QString& owner : ownerFileNames(target.fileName()))
        if (present(owner)) {
            ReadRegularFile(target.absolutePath() + u'/' + LockName, 4096, text);
            Holder = ownerFileUser(text);
            return true;
        }
    return false;
}

// Removes what a killed save of the file left: its temporary files
// (".<name>.~save.XXXXXX", the user's own). Called under the file's lock,
// so no save of this program is writing one.
void removeStaleTemps(const QString& Folder, const QString& Target)
{
    const QString prefix = u'.' + QFileInfo(Target).fileName() + QStringLiteral(".~save.");
    const QDir folder(Folder);
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        struct stat info {};
        const QByteArray path = encoded(folder.filePath(name));
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & 0777) == 0600)
            ::unlink(path.constData());
    }
}

// Makes Data the open file's whole content: written from the start over
// the old bytes, then cut to its length and flushed to the disk. False with
// errno set by the failing call.
bool overwrite(int Fd, const QByteArray& Data)
{
    return ::lseek(Fd, 0, SEEK_SET) == 0 && WriteAll(Fd, Data.constData(), Data.size())
        && ::ftruncate(Fd, Data.size()) == 0 && ::fsync(Fd) == 0;
}

// Room for Size bytes of the file, taken before its first byte changes, so
// that a full disk refuses the write while the old content is whole. A file
// system that cannot reserve room says so later, at the write.
bool reserve(int Fd, qint64 OldSize, qint64 Size)
{
    if (Size <= OldSize || ::fallocate(Fd, FALLOC_FL_KEEP_SIZE, 0, Size) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT;
}

// An access list grants rights a new file would not have.
bool hasAccessList(const QString& Target)
{
    return ::getxattr(encoded(Target).constData(), "system.posix_acl_access", nullptr, 0) > 0;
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
    // the target, open and locked from Begin to the end
    std::optional<FileDescriptor> locked;
    bool expectSet = false;
    FileStamp expected;
    FileStamp written;
    // The target's folder takes no new file: the content is prepared in the
    // user's temporary folder and written into the file.
    bool tempElsewhere = false;
    bool committed = false;

    // Gives the prepared file the target's owner and group where the
    // process may; false where a renamed file would not keep what the
    // target has.
    bool renameKeepsTarget(int Temp) const;
    // Writes the prepared content into the target itself.
    bool commitInPlace(int Temp, QString& Reason);
    // Locks the existing target and checks that nobody else holds it and
    // that it is what the caller expects.
    bool lockTarget(QString& Reason);
    void dropTemp()
    {
        ::unlink(encoded(temp).constData());
        committed = true;
    }
};

bool FileReplacement::Private::renameKeepsTarget(int Temp) const
{
    if (info.st_nlink > 1 || tempElsewhere || hasAccessList(target))
        return false;
    struct stat prepared {};
    if (::fstat(Temp, &prepared) != 0)
        return false;
    // Only the super-user may give a file away, and only a member of a group
    // may give a file that group.
    const uid_t owner = prepared.st_uid == info.st_uid ? uid_t(-1) : info.st_uid;
    const gid_t group = prepared.st_gid == info.st_gid ? gid_t(-1) : info.st_gid;
    return (owner == uid_t(-1) && group == gid_t(-1)) || ::fchown(Temp, owner, group) == 0;
}

bool FileReplacement::Private::commitInPlace(int Temp, QString& Reason)
{
    const auto fail = [&](int Error) {
        Reason = SystemMessage(Error);
        return false;
    };
    QByteArray data;
    struct stat prepared {};
    if (::fstat(Temp, &prepared) != 0 || !ReadUpTo(Temp, prepared.st_size, File_Read_Limit, data))
        return fail(errno);
    if (data.size() > File_Read_Limit) {
        Reason = QStringLiteral("the new content is larger than %1 bytes").arg(File_Read_Limit);
        return false;
    }
    // Never blocks and never takes a terminal: the name is checked again below.
    const FileDescriptor file(::open(encoded(target).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (file.get() < 0 || ::fstat(file.get(), &now) != 0)
        return fail(errno);
    if (!S_ISREG(now.st_mode) || now.st_dev != info.st_dev || now.st_ino != info.st_ino) {
        Reason = QStringLiteral("the file was replaced by another while it was saved");
        return false;
    }
    QByteArray old;
    if (!ReadUpTo(file.get(), now.st_size, File_Read_Limit, old))
        return fail(errno);
    if (!reserve(file.get(), old.size(), data.size()))
        return fail(errno);
    if (!overwrite(file.get(), data)) {
        Reason = SystemMessage(errno);
        if (!overwrite(file.get(), old))
            Reason += QStringLiteral("; the old content could not be written back: %1").arg(SystemMessage(errno));
        return false;
    }
    struct stat after {};
    if (::fstat(file.get(), &after) == 0)
        written = stampOf(after);
    dropTemp();
    return true;
}

bool FileReplacement::Private::lockTarget(QString& Reason)
{
    const int fd = locked.emplace(::open(encoded(target).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)).get();
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
        Reason = SystemMessage(errno);
        return false;
    }
    if (!lockExclusively(fd)) {
        Reason = QStringLiteral("another program holds the file locked (it has it open to write it); close it there first");
        return false;
    }
    // the name may have been given to another file before the lock was taken
    struct stat named {};
    if (::stat(encoded(target).constData(), &named) != 0 || !sameFile(named, opened) || !S_ISREG(opened.st_mode)) {
        Reason = QStringLiteral("the file was replaced by another program while it was saved");
        return false;
    }
    info = opened;
    QString lockName, holder;
    if (officeLockFile(target, lockName, holder)) {
        Reason = QStringLiteral("the file is open in another program (%1, its lock file %2 beside the file); close it there first")
                     .arg(holder.isEmpty() ? QStringLiteral("by an unnamed user") : QStringLiteral("by ") + holder, lockName);
        return false;
    }
    return true;
}

FileReplacement::FileReplacement(const QString& Path) : d(std::make_unique<Private>())
{
    d->path = Path;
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
    if (auto& act = beforeLockAct()) {
        const auto once = std::move(act);
        act = nullptr;
        once(d->target);
    }
    d->exists = ::stat(encoded(d->target).constData(), &d->info) == 0;
    if (!d->exists && errno != ENOENT) {
        Reason = SystemMessage(errno);
        return false;
    }
    if (d->exists && (!(Reason = replacementRefusal(d->target, d->info)).isEmpty() || !d->lockTarget(Reason)))
        return false;
    if (d->expectSet && (d->exists ? stampOf(d->info) : FileStamp{}) != d->expected) {
        Reason = QStringLiteral("it changed since it was loaded (another program wrote, replaced or removed it); load it again, "
                                "or save to a new file instead");
        return false;
    }
    const QString folder = QFileInfo(d->target).absolutePath();
    if (d->exists)
        removeStaleTemps(folder, d->target);
    QByteArray name = tempName(folder, d->target);
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    const int error = errno;
    if (fd < 0 && d->exists && (error == EACCES || error == EPERM)) {
        name = tempName(QDir::tempPath(), d->target);
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        d->tempElsewhere = fd >= 0;
    }
    if (fd < 0) {
        Reason = QStringLiteral("the folder %1 cannot be written: %2")
                     .arg(QDir::toNativeSeparators(folder), SystemMessage(error));
        return false;
    }
    ::close(fd);
    d->temp = QFile::decodeName(name);
    return true;
}

void FileReplacement::ExpectUnchanged(const FileStamp& Stamp)
{
    d->expectSet = true;
    d->expected = Stamp;
}

FileStamp FileReplacement::WrittenStamp() const { return d->written; }

QString FileReplacement::TargetPath() const { return d->target; }

QString FileReplacement::TempPath() const { return d->temp; }

bool FileReplacement::Write(const QByteArray& Data, QString& Reason)
{
    const FileDescriptor file(::open(encoded(d->temp).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file.get() >= 0 && WriteAll(file.get(), Data.constData(), Data.size()))
        return true;
    Reason = SystemMessage(errno);
    return false;
}

bool FileReplacement::Commit(QString& Reason)
{
    const FileDescriptor temp(::open(encoded(d->temp).constData(), O_RDWR | O_CLOEXEC));
    if (temp.get() < 0) {
        Reason = SystemMessage(errno);
        return false;
    }
    if (d->exists && !d->renameKeepsTarget(temp.get()))
        return d->commitInPlace(temp.get(), Reason);
    // After the owner: a change of owner clears the set-user and set-group bits.
    const mode_t mode = d->exists ? (d->info.st_mode & 07777) : newFileMode();
    if (::fchmod(temp.get(), mode) != 0 || ::fsync(temp.get()) != 0) {
        Reason = SystemMessage(errno);
        return false;
    }
    if (::rename(encoded(d->temp).constData(), encoded(d->target).constData()) != 0) {
        const int error = errno;
        // A folder that lets the user write the file but not rename over it
        // (another user's file under the sticky bit, a file some security
        // module guards) still takes the content in place.
        if (d->exists && (error == EPERM || error == EACCES || error == EBUSY))
            return d->commitInPlace(temp.get(), Reason);
        Reason = SystemMessage(error);
        return false;
    }
    d->committed = true;
    struct stat after {};
    if (::fstat(temp.get(), &after) == 0)
        d->written = stampOf(after);
    // The file is in place whatever the folder's flush gives: a file system
    // that cannot flush a folder (some network ones) keeps the entry anyway.
    syncFolder(QFileInfo(d->target).absolutePath());
    return true;
}

FileStamp StampOf(const QString& Path)
{
    struct stat info {};
    return ::stat(encoded(Path).constData(), &info) == 0 ? stampOf(info) : FileStamp{};
}

void SetBeforeReplacementLockForTesting(std::function<void(const QString& Target)> Act) { beforeLockAct() = std::move(Act); }

bool ReplaceFile(const QString& Path, const QByteArray& Data, QString& Reason)
{
    FileReplacement replacement(Path);
    return replacement.Begin(Reason) && replacement.Write(Data, Reason) && replacement.Commit(Reason);
}

} // namespace platform
