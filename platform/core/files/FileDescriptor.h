#pragma once

// An open file of the system, closed when it goes out of scope, and the read
// and write loops every file writer shares. A failed call keeps the system's
// error number, so that the user reads the cause ("No space left on device",
// "File too large") and never a generic "Unknown error".

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {

class FileDescriptor {
public:
    explicit FileDescriptor(int Fd) : fd_(Fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The system's text for an error number, in the user's language.
QString SystemMessage(int ErrorNumber);

// Reads from the file's position to its end, but never more than MaxBytes + 1
// bytes, so that a file that grew after it was measured (Expected bytes) is
// still caught by the caller. False with errno set on a read error.
bool ReadUpTo(int Fd, qint64 Expected, qint64 MaxBytes, QByteArray& Out);

// Writes Size bytes at the file's position, going on after short writes.
// False with errno set by the failing call; a write that takes nothing sets
// ENOSPC.
bool WriteAll(int Fd, const char* Data, qint64 Size);

} // namespace platform
