#pragma once

// Replacing a file the user keeps, as an office program saves over it: the
// new content is made whole in a temporary file beside the real file (links
// followed) and renamed over it, so the target is either the old file or the
// new one, never a half of either. What the user set on the file stays:
//
// - a file the running user may not write (no write bit, no permission, or
//   a read-only file system) is refused before anything is created;
// - a symbolic link stays a link: the file it leads to is replaced;
// - a file with more than one name (hard links) gets the new content
//   written into it once it is whole in the temporary file, so that every
//   name sees it (a rename would leave the other names with the old one);
//   callers that must never write a file in place refuse it instead;
// - the mode is kept exactly, and owner and group as far as the process may
//   set them; a new file gets the mode a new file of the user gets (0666
//   less the umask);
// - the temporary file reaches the disk before the rename, and the folder's
//   new entry after it.
//
// Reasons are plain English ("the file is read-only", the system's text of
// a failed call), without the file's name: callers name the file.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace platform {

// What becomes of a file with more than one name.
enum class LinkedFile { WriteThrough, Refuse };

class FileReplacement {
public:
    explicit FileReplacement(const QString& Path, LinkedFile Links = LinkedFile::WriteThrough);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Follows the links, checks that the target may be replaced and creates
    // the empty temporary file; false with the reason otherwise.
    bool Begin(QString& Reason);
    // The file that will be replaced, links followed.
    QString TargetPath() const;
    // The temporary file; callers may write it by name, also by replacing it.
    QString TempPath() const;
    // Gives the temporary file the target's mode (and owner), flushes it to
    // the disk, renames it over the target and flushes the folder; false with
    // the reason when the target was left as it was.
    bool Commit(QString& Reason);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The whole replacement in one call: Data becomes the file's content, or
// the file stays as it was and Reason says why.
bool ReplaceFile(const QString& Path, const QByteArray& Data, QString& Reason);

} // namespace platform
