#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files and folders. Failures are reported through the result (and, where
// offered, an English error text); nothing fails silently.

bool FileExists(const QString& path);      // a file, not a folder
bool DirectoryExists(const QString& path);
// Creates one folder; false when it exists already or its parent is missing.
bool CreateDir(const QString& path);
// Creates the folder with every missing parent; true when it exists after.
bool ForceDirectories(const QString& path);
// Names (without folder) of the files in `folder` that match `mask` ("*" and
// "?" wildcards, without regard to case), in name order.
QStringList FindFiles(const QString& folder, const QString& mask);
// Copies a file whole; with failIfExists an existing target is refused,
// otherwise it is replaced. The target is written atomically.
bool CopyFile(const QString& source, const QString& target, bool failIfExists,
              QString* error = nullptr);
bool DeleteFile(const QString& path);

namespace platform {

// Creates one folder, as CreateDir does. False with the system's error number
// of the failed call (EEXIST where anything of that name is there, a dangling
// link too) and, when Error is given, "Cannot create folder "<path>": " and
// the system's text of the cause.
bool MakeFolder(const QString& Path, int& ErrorNumber, QString* Error = nullptr);

// Names of the sub-folders of `folder` that match `mask`, as FindFiles.
QStringList FindFolders(const QString& folder, const QString& mask);

// The largest file read where the caller names no smaller limit: far above
// any table, model, language or grid file, far below what memory holds.
inline constexpr qint64 File_Read_Limit = qint64(512) * 1024 * 1024;

// The one reader of files: a regular file of at most maxBytes bytes. Anything
// else is refused before a byte is read: a folder, a device (which may never
// end), a pipe or socket (which would wait for a writer), a file larger than
// maxBytes. Opening never blocks, also when the file is swapped for a pipe
// after it was checked.
bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& out, QString* error = nullptr);
// The one question every reader and writer of a user's file asks before it
// opens it: "it is not a regular file" for a folder, a device, a pipe or a
// socket (opening a pipe would wait for a writer that never comes), empty
// for a regular file and for a name where nothing is (the caller's own
// open says why that fails). Links are followed.
QString IrregularFileReason(const QString& path);
// Writes the file whole by FileReplacement's rules: the old file or the new
// one, never a half; its mode, owner and group kept; a file without a write
// bit refused whoever runs the program. The error names the file and the
// system's cause.
bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace platform
