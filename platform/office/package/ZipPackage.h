#pragma once

// The zip packages of .xlsx and .docx files, through libzip. Parts are read
// whole; a part that unpacks to more than 64 MiB makes the file bad.

#include "platform/core/files/FileReplacement.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <utility>
#include <vector>

namespace platform::office {

inline constexpr qint64 MaxPackagePartSize = qint64(64) << 20;

class ZipReader {
public:
    // Raises EOleError naming the file and the reason when it is no zip.
    explicit ZipReader(const QString& Path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Part names compare without regard to case, as packages define them.
    bool Has(const QString& Name) const;
    // Every entry, in the package's order, unpacked.
    std::vector<std::pair<QString, QByteArray>> ReadAll() const;
    // The package's comment (empty for none).
    QByteArray Comment() const;
    // The unpacked part; a missing, broken or oversized part raises EOleError.
    QByteArray Read(const QString& Name) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

using ZipParts = std::vector<std::pair<QString, QByteArray>>;

// The stamp a save into Target expects: Loaded where Target is the file
// Source a package was read from (or last saved as), none for another file.
const FileStamp* ExpectedStampFor(const QString& Source, const FileStamp& Loaded, const QString& Target);

// Writes the package whole, as FileReplacement replaces a user's file: a
// temporary file beside the real file (links followed) put in its place,
// the file's mode, owner and group kept; a file the user may not write, or
// another program holds locked or open, is refused. With Expected, the
// target must still be that file (checked under its lock). Raises EOleError
// with Path and the reason on failure, and the target is then as it was;
// gives the written file's stamp.
// With OwnMark, the package's comment holds a digest of every part as
// written, so that the file tells later whether it is still exactly what
// the program wrote (IsUnchangedOwnWriting).
FileStamp WriteZip(const QString& Path, const ZipParts& Parts, const FileStamp* Expected = nullptr, bool OwnMark = false);
// Whether the package is byte for byte what WriteZip wrote with its mark:
// a part edited by hand, even in the writer's own form, or added by another
// program makes it the user's.
bool IsUnchangedOwnWriting(const ZipReader& Zip);
// Writes the package Source with Parts replaced or added as Target, the
// same way: every other entry is copied as it is stored. A part given with
// null bytes (QByteArray()) is removed.
FileStamp EditZip(const QString& Source, const QString& Target, const ZipParts& Parts, const FileStamp* Expected = nullptr);

} // namespace platform::office
