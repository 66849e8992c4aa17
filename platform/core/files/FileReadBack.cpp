#include "platform/core/files/FileReadBack.h"

#include "platform/core/files/Files.h"

#include <QtCore/QCryptographicHash>

namespace platform {

namespace {

// Files larger than this are told apart by their stamp alone.
constexpr qint64 Fingerprint_Limit = qint64(256) << 20;

// The fingerprint of the file's bytes; empty where there is no regular file
// to read.
QByteArray fingerprintOf(const QString& Path)
{
    QByteArray bytes;
    if (!ReadRegularFile(Path, Fingerprint_Limit, bytes))
        return {};
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

void FileReadBack::Read(const QString& Path)
{
    path_ = Path;
    stamp_ = StampOf(Path);
    fingerprint_ = stamp_.Exists ? fingerprintOf(Path) : QByteArray();
    read_ = true;
    unreadable_ = false;
}

void FileReadBack::SetUnreadable(bool Unreadable)
{
    unreadable_ = Unreadable;
}

FileReadBack::State FileReadBack::Since(const std::function<bool(const QString& Path)>& ReadsNow)
{
    if (!read_)
        return State::Unchanged;
    const FileStamp now = StampOf(path_);
    // The bytes decide where they could be read: a clock coarser than two
    // writes leaves a same-sized edit the stamp of the file read.
    bool same = now.Exists == stamp_.Exists;
    if (now.Exists && stamp_.Exists)
        same = fingerprint_.isEmpty() ? now == stamp_ : fingerprintOf(path_) == fingerprint_;
    if (same) {
        stamp_ = now;
        return unreadable_ ? State::Unreadable : State::Unchanged;
    }
    if (!now.Exists)
        return State::Changed;
    return ReadsNow(path_) ? State::Changed : State::Unreadable;
}

void FileReadBack::Accept()
{
    if (!read_)
        return;
    stamp_ = StampOf(path_);
    fingerprint_ = stamp_.Exists ? fingerprintOf(path_) : QByteArray();
    unreadable_ = false;
}

bool FileReadBack::Write(const QByteArray& Data, QString& Reason)
{
    FileReplacement replacement(path_);
    if (read_)
        replacement.ExpectUnchanged(stamp_);
    if (!replacement.Begin(Reason) || !replacement.Write(Data, Reason) || !replacement.Commit(Reason))
        return false;
    if (read_) {
        stamp_ = replacement.WrittenStamp();
        fingerprint_ = QCryptographicHash::hash(Data, QCryptographicHash::Sha256);
    }
    unreadable_ = false;
    return true;
}

} // namespace platform
