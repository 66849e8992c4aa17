// Appending to a text file the user keeps (CSV, the aligned text table,
// HTML): the bytes already in the file stay as they are, and the new text is
// written in the file's own encoding, so that a file written by an editor or
// another program in UTF-8 or UTF-16 is not turned into question marks or
// character salad by being read and written again in the ANSI code page.

#include "grid/services/files/ExGridFileSupport.h"

#include "platform/core/text/CodePages.h"
#include "platform/core/files/FileReplacement.h"
#include "platform/core/files/Files.h"


namespace {

enum class AppendForm { Ansi, Utf8, Utf16LE, Utf16BE };


// The form of a file's bytes; Fresh decides for a file of ASCII alone, which
// every 8-bit form reads alike.
AppendForm FormOf(const QByteArray& Bytes, TEncoding Fresh)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return AppendForm::Utf8;
    if (Bytes.startsWith("\xFF\xFE"))
        return AppendForm::Utf16LE;
    if (Bytes.startsWith("\xFE\xFF"))
        return AppendForm::Utf16BE;
    if (!IsAscii(Bytes))
        return gridfiles::IsUtf8(Bytes) ? AppendForm::Utf8 : AppendForm::Ansi;
    return Fresh == TEncoding::ANSI ? AppendForm::Ansi : AppendForm::Utf8;
}

bool EndsWithLineBreak(const QByteArray& Bytes, AppendForm Form)
{
    if (Form == AppendForm::Utf16LE)
        return Bytes.endsWith(QByteArray("\n\0", 2)) || Bytes.endsWith(QByteArray("\r\0", 2));
    if (Form == AppendForm::Utf16BE)
        return Bytes.endsWith(QByteArray("\0\n", 2)) || Bytes.endsWith(QByteArray("\0\r", 2));
    return Bytes.endsWith('\n') || Bytes.endsWith('\r');
}

// The text's bytes in the form, without a mark; false when the ANSI code
// page has no place for one of its characters.
bool Encode(const QString& Text, AppendForm Form, QByteArray& Out)
{
    switch (Form) {
    case AppendForm::Ansi:
        Out = AnsiFromString(Text);
        return StringFromAnsi(Out) == Text;
    case AppendForm::Utf8: Out = Text.toUtf8(); return true;
    case AppendForm::Utf16LE: Out = gridfiles::Utf16Bytes(Text); return true;
    case AppendForm::Utf16BE:
        Out = gridfiles::Utf16Bytes(Text);
        for (qsizetype i = 0; i + 1 < Out.size(); i += 2)
            std::swap(Out[i], Out[i + 1]);
        return true;
    }
    return false;
}

} // namespace

namespace gridfiles {

void WriteFileWhole(const QString& FileName, const QByteArray& Bytes)
{
    QString reason;
    if (!platform::ReplaceFile(FileName, Bytes, reason))
        throw EExGridError(QStringLiteral("Cannot Create file %1: %2").arg(FileName, reason));
}

void AppendToTextFile(const QString& FileName, const QString& Added, TEncoding Fresh, bool MustExist)
{
    QByteArray bytes;
    if (MustExist || FileExists(FileName))
        bytes = ReadFile(FileName);
    if (bytes.isEmpty()) {
        WriteFileWhole(FileName, platform::EncodeText(Added, Fresh));
        return;
    }
    // A file of ASCII alone reads alike in every 8-bit form; a Unicode
    // append past ASCII gives it the mark its loader reads it by, its text
    // unchanged, or the new rows would be read in the ANSI code page.
    if (Fresh != TEncoding::ANSI && IsAscii(bytes) && !IsAscii(Added))
        bytes = platform::EncodeText(QString::fromLatin1(bytes), Fresh);
    const AppendForm form = FormOf(bytes, Fresh);
    const QString text = (EndsWithLineBreak(bytes, form) ? QString() : CrLf) + Added;
    QByteArray added;
    if (!Encode(text, form, added))
        throw EExGridError(QStringLiteral("The rows cannot be appended to %1: its encoding, the ANSI code page, "
                                          "cannot hold their characters")
                               .arg(FileName));
    WriteFileWhole(FileName, bytes + added);
}

} // namespace gridfiles
