// Appending to a text file the user keeps (CSV, the aligned text table,
// HTML): the bytes already in the file stay as they are, and the new text is
// written in the file's own encoding, so that a file written by an editor or
// another program in UTF-8 or UTF-16 is not turned into question marks or
// character salad by being read and written again in the ANSI code page.

#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridLoadedFiles.h"

#include "platform/core/text/CodePages.h"
#include "platform/core/files/FileReplacement.h"
#include "platform/core/files/Files.h"


namespace {

// The form of a file's bytes; Fresh decides for a file of ASCII alone, which
// every 8-bit form reads alike.
platform::TextForm FormOf(const QByteArray& Bytes, TEncoding Fresh)
{
    const platform::TextForm form = platform::FormOfBytes(Bytes);
    if (form == platform::TextForm::Ansi && IsAscii(Bytes) && Fresh != TEncoding::ANSI)
        return platform::TextForm::Utf8;
    return form;
}

bool EndsWithLineBreak(const QByteArray& Bytes, platform::TextForm Form)
{
    if (Form == platform::TextForm::Utf16LE)
        return Bytes.endsWith(QByteArray("\n\0", 2)) || Bytes.endsWith(QByteArray("\r\0", 2));
    if (Form == platform::TextForm::Utf16BE)
        return Bytes.endsWith(QByteArray("\0\n", 2)) || Bytes.endsWith(QByteArray("\0\r", 2));
    return Bytes.endsWith('\n') || Bytes.endsWith('\r');
}

} // namespace

namespace gridfiles {

bool WriteGridFile(TExStringGrid& Grid, const QString& FileName, const QByteArray& Bytes, QString& Reason)
{
    return LoadedFiles::Of(Grid).Write(FileName, Bytes, Reason);
}

void WriteFileWhole(TExStringGrid& Grid, const QString& FileName, const QByteArray& Bytes)
{
    QString reason;
    if (!WriteGridFile(Grid, FileName, Bytes, reason))
        throw EExGridError(QStringLiteral("Cannot Create file %1: %2").arg(FileName, reason));
}

void WriteTextFile(TExStringGrid& Grid, const QString& FileName, QString Text, TEncoding Encoding)
{
    QString reason;
    if (!WriteGridFile(Grid, FileName, platform::EncodeText(std::move(Text), Encoding), reason))
        throw EFCreateError(reason);
}

void AppendToTextFile(TExStringGrid& Grid, const QString& FileName, const QString& Added, TEncoding Fresh, bool MustExist)
{
    // a loaded file another program changed is refused before it is read
    LoadedFiles::Of(Grid).CheckUnchanged(FileName);
    QByteArray bytes;
    if (MustExist || FileExists(FileName))
        bytes = ReadFile(FileName);
    if (bytes.isEmpty()) {
        WriteFileWhole(Grid, FileName, platform::EncodeText(Added, Fresh));
        return;
    }
    // A file of ASCII alone reads alike in every 8-bit form; a Unicode
    // append past ASCII gives it the mark its loader reads it by, its text
    // unchanged, or the new rows would be read in the ANSI code page.
    if (Fresh != TEncoding::ANSI && IsAscii(bytes) && !IsAscii(Added))
        bytes = platform::EncodeText(QString::fromLatin1(bytes), Fresh);
    const platform::TextForm form = FormOf(bytes, Fresh);
    const QString text = (EndsWithLineBreak(bytes, form) ? QString() : CrLf) + Added;
    QByteArray added;
    if (!platform::EncodeInForm(text, form, false, added))
        throw EExGridError(QStringLiteral("The rows cannot be appended to %1: its encoding, the ANSI code page, "
                                          "cannot hold their characters")
                               .arg(FileName));
    WriteFileWhole(Grid, FileName, bytes + added);
}

} // namespace gridfiles
