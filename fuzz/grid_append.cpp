// Appending a grid's rows to a file the user keeps, whatever bytes it holds:
// the file keeps its bytes and the new rows follow in the file's own encoding
// (a byte order mark names it; otherwise bytes past ASCII are UTF-8 when they
// read as UTF-8 and the ANSI code page when not; plain ASCII takes the
// encoding asked for, with its mark when the new rows go past ASCII), or the
// append refuses naming the file and leaves it as it was. The first input byte picks the appender and the encoding asked for,
// the second the text of the new row; the rest is the file.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"
#include "platform/core/text/CodePages.h"
#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QFile>
#include <QtCore/QStringConverter>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool readsAsUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(decoder.decode(bytes));
    return !decoder.hasError();
}

bool isAscii(const QByteArray& bytes)
{
    for (const char b : bytes)
        if (uchar(b) >= 0x80)
            return false;
    return true;
}

// The appended bytes as text, read in the encoding the file's bytes name.
QString readAdded(const QByteArray& existing, const QByteArray& added, bool unicodeAsked)
{
    if (existing.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE)(added);
    if (existing.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE)(added);
    const bool utf8 = existing.startsWith("\xEF\xBB\xBF") ||
                      (isAscii(existing) ? unicodeAsked : readsAsUtf8(existing));
    return utf8 ? QString::fromUtf8(added) : StringFromAnsi(added);
}

QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder(text);
}

void fail(const char* what, const QByteArray& existing, const QByteArray& after)
{
    std::fprintf(stderr, "%s\nfile before: %s\nfile after:  %s\n", what, existing.toHex(' ').constData(),
                 after.toHex(' ').constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    if (size < 2)
        return 0;
    static const char* const texts[] = {"abc", "caf\xC3\xA9", "\xE6\xB8\xA9\xE5\xBA\xA6", "\303\234ber 20 \342\202\254"};
    const bool unicode = data[0] & 1;
    const bool aligned = data[0] & 2;
    const QString text = QString::fromUtf8(texts[data[1] % 4]);
    const QByteArray existing = fuzz::Bytes(data + 2, size - 2);
    const QString path = fuzz::PutFile(QStringLiteral("append.txt"), existing);

    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetCells(0, 0, text);
    grid.SetCells(1, 0, QStringLiteral("z"));
    try {
        if (aligned)
            grid.AppendToASCII(path, unicode);
        else
            grid.AppendToCSV(path, unicode);
    } catch (const Exception& e) {
        if (!e.Message().contains(path))
            fail("a refused append does not name the file", existing, fileBytes(path));
        if (fileBytes(path) != existing)
            fail("a refused append changed the file", existing, fileBytes(path));
        return 0;
    }
    const QByteArray after = fileBytes(path);
    // a file of ASCII alone that Unicode rows go past ASCII in takes the
    // appender's Unicode form with its mark, its own text unchanged, so that
    // its loader reads the new rows: UTF-8 for delimited rows (its bytes stay
    // as they were after the mark), UTF-16 little-endian for aligned ones
    const bool widened = unicode && !existing.isEmpty() && isAscii(existing) && !isAscii(text.toUtf8());
    const QByteArray kept = !widened ? existing
                            : aligned ? QByteArray("\xFF\xFE") + utf16le(QString::fromLatin1(existing))
                                      : QByteArray("\xEF\xBB\xBF") + existing;
    if (!after.startsWith(kept))
        fail("the append changed the bytes already in the file", existing, after);
    if (existing.isEmpty())
        return 0;
    const QString added = readAdded(kept, after.mid(kept.size()), unicode);
    if (!added.contains(text) || added.contains(QChar::ReplacementCharacter))
        fail("the new row is not in the file's encoding", existing, after);
    return 0;
}
