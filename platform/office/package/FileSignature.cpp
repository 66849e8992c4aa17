/*
 * Tells the kind of a file from its leading bytes, whatever its name says, and puts that kind into
 * words. SignatureOf compares a short head with known beginnings and reads further only for a zip
 * archive. FileKindText turns the result into a phrase; a head that matches nothing is Other, not
 * an error.
 */
#include "platform/office/package/FileSignature.h"

#include "platform/office/FileError.h"

#include <QtCore/QFile>

namespace platform::office {

FileSignature SignatureOf(const QString& Path)
{
    RefuseIrregularFile(Path);
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowFileError(Path, file.errorString());
    const QByteArray head = file.read(8);
    if (head.startsWith("PK")) {
        // an OpenDocument file begins with its type, stored uncompressed as
        // the entry "mimetype"
        file.seek(30);
        // A zip entry's name follows 30 fixed header bytes: 8 bytes for "mimetype", then the 34
        // that the OpenDocument types share, so ".spreadsheet" and ".text" both match. A shorter
        // read compares unequal and stays Zip.
        const QByteArray entry = file.read(8 + 34);
        return entry == "mimetypeapplication/vnd.oasis.opendocument" ? FileSignature::OpenDocument : FileSignature::Zip;
    }
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return FileSignature::Compound;
    if (head.startsWith("{\\rtf"))
        return FileSignature::Rtf;
    // a beginning-of-file record: its number tells the version
    if (head.size() >= 4 && head[0] == '\x09' && head[3] == '\0') {
        // The second byte is the high half of the little-endian record number: 09 02 gives 0x0209,
        // Biff3. Other values fall through to Other.
        switch (head[1]) {
        case '\x00': return FileSignature::Biff2;
        case '\x02': return FileSignature::Biff3;
        case '\x04': return FileSignature::Biff4;
        default: break;
        }
    }
    return FileSignature::Other;
}

QString FileKindText(FileSignature Signature)
{
    switch (Signature) {
    case FileSignature::Zip: return QStringLiteral("a zip archive");
    case FileSignature::OpenDocument: return QStringLiteral("an OpenDocument file (.ods or .odt)");
    case FileSignature::Compound: return QStringLiteral("a compound file (an .xls workbook or a Word 97-2003 .doc document)");
    case FileSignature::Biff2: return QStringLiteral("an Excel 2.x workbook");
    case FileSignature::Biff3: return QStringLiteral("an Excel 3.0 workbook");
    case FileSignature::Biff4: return QStringLiteral("an Excel 4.0 workbook");
    case FileSignature::Rtf: return QStringLiteral("an RTF document");
    case FileSignature::Other: break;
    }
    return QStringLiteral("a file of unknown kind");
}

} // namespace platform::office
