#pragma once

// A user's file that a window reads when it is shown and writes back at OK:
// the one answer to "has this file changed since it was read".
//
// The window calls Read before it opens the file (so that a write while it
// reads counts as a change) and tells whether its reader took the file
// (SetUnreadable). At OK it asks Since, which compares the stamp taken at
// reading (FileStamp: the same file, its size and times to the nanosecond)
// and a fingerprint of its bytes (Read takes them itself) with the file as it
// now stands. Where the bytes can be read they decide: a file whose stamp
// moved but that holds the bytes read (touched, saved unchanged by another
// program) is the file read, and a same-sized edit is a change even where
// the file system's clock ticks coarser than two writes; a file too large to
// fingerprint is judged by its stamp:
//
// - Unchanged: the file holds what was read (or there still is none) and it
//   read; it is written as before.
// - Changed: another program wrote, replaced or removed the file since, or
//   wrote one where there was none, and what is there now still reads (a
//   removed file counts as changed). A window that merges merges into the
//   file as it now stands; a window that writes whole asks the user first.
// - Unreadable: the file did not read when the window was shown, or no
//   longer reads now; it is replaced only when the user agrees.
//
// When the user agrees to write over the file as it now stands, Accept
// takes that file as the one read. Write then replaces the file whole (by
// FileReplacement's rules) only when it still is the file read or accepted,
// checked under the file's lock, so a change made while the user answered
// is refused rather than lost; once written, the file as written is the one
// read, so a second OK in the same showing asks nothing.
//
// A guard that was never given a file by Read answers Unchanged and has no
// file to write: every writer reads first.

#include "platform/core/files/FileReplacement.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace platform {

class FileReadBack {
public:
    enum class State { Unchanged, Changed, Unreadable };

    // At reading, before the file is opened: the file and its stamp. The
    // file counts as read until SetUnreadable says otherwise.
    void Read(const QString& Path);
    // The reader's verdict on the file it read.
    void SetUnreadable(bool Unreadable);
    bool Unreadable() const { return unreadable_; }
    const QString& Path() const { return path_; }

    // What became of the file since it was read. ReadsNow is the window's
    // own reader, asked only for a file that changed and exists.
    State Since(const std::function<bool(const QString& Path)>& ReadsNow);
    // The user agreed to write over the file as it now stands.
    void Accept();
    // Replaces the file with Data; false, with the reason, when it cannot be
    // written or changed since it was read or accepted (the file is kept).
    bool Write(const QByteArray& Data, QString& Reason);

private:
    QString path_;
    FileStamp stamp_;
    QByteArray fingerprint_;
    bool read_ = false;
    bool unreadable_ = false;
};

} // namespace platform
