#pragma once

// What a file is by its first bytes, for the readers to refuse a file they
// do not read with what it is and why.

#include <QtCore/QString>

namespace platform::office {

enum class FileSignature {
    Zip,      // an office package (.xlsx, .docx) or another zip archive
    OpenDocument, // a zip archive whose first entry names an OpenDocument type (.ods, .odt)
    Compound, // a compound file: .xls of Excel 5.0 and later, .doc of Word 97-2003
    Biff2,    // the workbook of Excel 2.x: its records without a compound file
    Biff3,
    Biff4,
    Rtf,
    Other,
};

// The signature of the file's first bytes; a file that cannot be read raises
// EOleError naming it and why.
FileSignature SignatureOf(const QString& Path);

// What a file of the signature is, in words ("an Excel 3.0 workbook").
QString FileKindText(FileSignature Signature);

} // namespace platform::office
