#pragma once

// Replacing a file the user keeps, as an office program saves over it: the
// new content is made whole in a temporary file beside the real file (links
// followed) and renamed over it, so the target is either the old file or the
// new one, never a half of either. What the user set on the file stays:
//
// - a file the running user may not write (no write bit, no permission, or
//   a read-only file system) is refused before anything is created;
// - a symbolic link stays a link: the file it leads to is replaced;
// - the mode is kept exactly, and so are the owner and the group; a new file
//   gets the mode a new file of the user gets (0666 less the umask);
// - where a new file in its place could not keep what the old one has, the
//   prepared content is written into the file itself once it is whole:
//   a file with more than one name (hard links), so that every name sees it;
//   another user's file the running user may write (a renamed file would be
//   the saving user's), also in a shared folder with the sticky bit, where
//   another user's file may not be renamed over; a file whose group the user
//   may not give a new file; a file with an access list; a writable file in
//   a folder that takes no new file (the content is then prepared in the
//   user's temporary folder). Such a write reserves the room the longer
//   content needs first and never truncates before writing: should it fail
//   all the same, the old bytes are written back, so the file stays byte for
//   byte what it was;
// - the temporary file reaches the disk before the rename, and the folder's
//   new entry after it;
// - an existing file is locked exclusively (the advisory locks other
//   programs on the desktop take: flock and an fcntl write lock) from the
//   check of what it holds to the write, so two saves never interleave; a
//   file another program holds locked, or that an office program keeps open
//   (its lock file ".~lock.<name>#" beside it), is refused naming that; a
//   temporary file a killed save of the same file left is removed then;
// - a caller that read the file may ask that it still is what it read
//   (ExpectUnchanged): a file another program wrote, replaced or removed
//   since is refused, checked under the lock.
//
// Reasons are plain English ("the file is read-only", the system's text of
// the failed call, "No space left on device"), without the file's name:
// callers name the file.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace platform {

// What a file was when it was read: the same file (device and number), its
// size and its times of change. Any write, a replacement by rename or a
// removal gives another stamp.
struct FileStamp {
    bool Exists = false;
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 Modified = 0; // nanoseconds
    qint64 Changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path leads to (links followed).
FileStamp StampOf(const QString& Path);

class FileReplacement {
public:
    explicit FileReplacement(const QString& Path);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Before Begin: the target must still be the file of Stamp (one that
    // did not exist must still not exist).
    void ExpectUnchanged(const FileStamp& Stamp);
    // Follows the links, checks that the target may be replaced, locks it
    // and creates the empty temporary file; false with the reason otherwise.
    bool Begin(QString& Reason);
    // The file that will be replaced, links followed.
    QString TargetPath() const;
    // The temporary file; callers may write it by name, also by replacing it.
    QString TempPath() const;
    // Makes Data the temporary file's whole content; false with the reason
    // of the failing call.
    bool Write(const QByteArray& Data, QString& Reason);
    // Puts the temporary file's content in the target's place, keeping the
    // target's mode, owner and group, and flushes it to the disk; false with
    // the reason when the target was left as it was.
    bool Commit(QString& Reason);
    // After Commit: the stamp of the file as written.
    FileStamp WrittenStamp() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The whole replacement in one call: Data becomes the file's content, or
// the file stays as it was and Reason says why.
bool ReplaceFile(const QString& Path, const QByteArray& Data, QString& Reason);

// Tests put another program's act between a replacement's start and its
// lock (a second save, a write by hand): Act runs once, in Begin, before
// the target is locked. An empty Act ends it.
void SetBeforeReplacementLockForTesting(std::function<void(const QString& Target)> Act);

} // namespace platform
