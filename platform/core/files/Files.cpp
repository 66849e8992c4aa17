/*
 * Looks up, lists, creates, copies, deletes, reads and writes files and folders by path. Listing
 * goes through findEntries, which filters names with matchesMask and sorts them. ReadRegularFile
 * judges a file by its name and again by its open descriptor, while WriteFileAtomic leaves the
 * work to ReplaceFile and adds the path to its reason; CopyFile chains the two. No state is kept
 * between calls.
 */
#include "platform/core/files/Files.h"

#include "platform/core/files/FileDescriptor.h"
#include "platform/core/files/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Windows-style mask: "*" any run, "?" one character, no regard to case;
// "*.*" matches every name, also one without a dot.
bool matchesMask(QStringView name, QStringView mask)
{
    if (mask == u"*.*")
        mask = u"*";
    qsizetype n = 0;
    qsizetype m = 0;
    // The last star seen (-1 for none yet) and where in the name the mask after it is tried, kept
    // for backtracking. With mask "a*b" and name "abcb" the star first takes nothing, and the mask
    // is used up before the "c"; it then takes "b", then "bc", and the last "b" matches.
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || QChar::toCaseFolded(mask[m].unicode()) == QChar::toCaseFolded(name[n].unicode()))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over stand for nothing, so "a*" matches "a"; anything else left means the name
    // was too short.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

QStringList findEntries(const QString& folder, const QString& mask, QDir::Filters kind)
{
    // With QDir::System the listing of files also holds pipes, devices and dangling links, so a
    // name found here may still be refused by ReadRegularFile.
    const QStringList all = QDir(folder).entryList(kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList matching;
    std::copy_if(all.begin(), all.end(), std::back_inserter(matching),
                 [&](const QString& name) { return matchesMask(name, mask); });
    std::sort(matching.begin(), matching.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return matching;
}

QString systemError()
{
    return platform::SystemMessage(errno);
}

// Why a file of this kind and size is not read; empty when it may be.
QString readRefusal(const struct stat& info, qint64 maxBytes)
{
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is a device, pipe or socket, not a file");
    if (info.st_size > maxBytes)
        return QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
    return QString();
}

} // namespace

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    // Links are followed, so a dangling link counts as absent, while a pipe or device counts as a
    // file.
    return !path.isEmpty() && info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CreateDir(const QString& path)
{
    int errorNumber = 0;
    return platform::MakeFolder(path, errorNumber);
}

bool ForceDirectories(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QDir().mkpath(path) && DirectoryExists(path);
}

QStringList FindFiles(const QString& folder, const QString& mask)
{
    return findEntries(folder, mask, QDir::Files);
}

bool CopyFile(const QString& source, const QString& target, bool failIfExists, QString* error)
{
    if (failIfExists && QFileInfo::exists(target)) {
        setError(error, QStringLiteral("Cannot copy to \"%1\": the file exists").arg(target));
        return false;
    }
    QByteArray content;
    // The source is wholly in memory before the target is touched, so a failed read leaves the
    // target alone. Only bytes are copied: an existing target keeps its own mode.
    return platform::ReadRegularFile(source, platform::File_Read_Limit, content, error)
        && platform::WriteFileAtomic(target, content, error);
}

bool DeleteFile(const QString& path)
{
    // A link to a file passes the test, and remove() then takes away the link, not the file it
    // leads to.
    return FileExists(path) && QFile::remove(path);
}

namespace platform {

bool MakeFolder(const QString& Path, int& ErrorNumber, QString* Error)
{
    if (!Path.isEmpty() && ::mkdir(QFile::encodeName(Path).constData(), 0777) == 0)
        return true;
    // An empty path makes no system call, so errno would be left from something earlier; ENOENT is
    // given instead.
    ErrorNumber = Path.isEmpty() ? ENOENT : errno;
    setError(Error, QStringLiteral("Cannot create folder \"%1\": %2").arg(Path, SystemMessage(ErrorNumber)));
    return false;
}

QStringList FindFolders(const QString& folder, const QString& mask)
{
    return findEntries(folder, mask, QDir::Dirs);
}

bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& out, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    const auto fail = [&](const QString& verb, const QString& reason) {
        setError(error, QStringLiteral("Cannot %1 file \"%2\": %3").arg(verb, path, reason));
        return false;
    };
    // Checked before opening, because opening a device can already act on it
    // (a serial line raises its control lines).
    struct stat info {};
    if (path.isEmpty() || ::stat(name.constData(), &info) != 0)
        return fail(QStringLiteral("open"), path.isEmpty() ? QStringLiteral("no name") : systemError());
    if (const QString reason = readRefusal(info, maxBytes); !reason.isEmpty())
        return fail(QStringLiteral("open"), reason);
    const FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return fail(QStringLiteral("open"), systemError());
    // The name may stand for another file by now; what was opened counts.
    if (::fstat(file.get(), &info) != 0)
        return fail(QStringLiteral("open"), systemError());
    if (const QString reason = readRefusal(info, maxBytes); !reason.isEmpty())
        return fail(QStringLiteral("open"), reason);
    QByteArray content;
    if (!ReadUpTo(file.get(), info.st_size, maxBytes, content))
        return fail(QStringLiteral("read"), systemError());
    // The file can grow after fstat, and files under /proc may report size 0, so the bytes read
    // are counted too.
    if (content.size() > maxBytes)
        return fail(QStringLiteral("read"), QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
    // Set only on success: officeLockFile ignores the result and relies on its text staying empty
    // after a failure.
    out = std::move(content);
    return true;
}

QString IrregularFileReason(const QString& path)
{
    struct stat info {};
    // A stat that fails for any cause gives an empty text too, so an empty result does not prove
    // that a file is there.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return QString();
    return QStringLiteral("it is not a regular file");
}

bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error)
{
    QString reason;
    if (ReplaceFile(path, data, reason))
        return true;
    setError(error, QStringLiteral("Cannot create file \"%1\": %2").arg(path, reason));
    return false;
}

} // namespace platform
