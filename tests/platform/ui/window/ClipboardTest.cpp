/*
 * Checks how clipboard formats are named, written and read back. A writer collects text and bytes
 * under several formats and puts them on the clipboard with one Commit, which drops what was there
 * before. The results are read through the platform's own functions and once through Qt's
 * clipboard, to see the name under which the data is offered. The clipboard is shared by the whole
 * process, so each test that reads it first writes or clears what it relies on.
 */
#include "platform/ui/window/Clipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using namespace platform;

TEST(Clipboard, FormatNamesMapToTheToolkitsTypes)
{
    struct Case {
        const char* name;
        const char* mime;
    };
    // Known formats get their plain MIME type, a MIME name passes unchanged, and other names are
    // wrapped in Qt's type for Windows formats.
    const Case cases[] = {
        {"Rich Text Format", "text/rtf"},
        {"text/html", "text/html"},
        {"HTML Format", "application/x-qt-windows-mime;value=\"HTML Format\""},
        {"TExStringGrid Cells", "application/x-qt-windows-mime;value=\"TExStringGrid Cells\""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ClipboardMimeType(k.name), QString::fromLatin1(k.mime)) << k.name;
}

TEST(Clipboard, AWriterReplacesEverythingInOneStep)
{
    TClipboardWriter first;
    // The length of 10 counts the closing zero byte after the nine characters of text.
    first.SetBytes(CF_RichText, QByteArray("{\\rtf1 x}\0", 10));
    first.Commit();
    // Without this check the later absence of rich text would prove nothing.
    ASSERT_TRUE(ClipboardHasFormat(CF_RichText));

    TClipboardWriter writer;
    writer.SetText(QStringLiteral("a\tb\r\n\u00e9"));
    // The explicit length keeps the zero in the middle from ending the data after one byte.
    writer.SetBytes(QStringLiteral("TExStringGrid Cells"), QByteArray("\x01\x00\x02", 3));
    writer.Commit();

    EXPECT_FALSE(ClipboardHasFormat(CF_RichText));
    EXPECT_TRUE(ClipboardHasText());
    EXPECT_EQ(ClipboardText(), QStringLiteral("a\tb\r\n\u00e9"));
    EXPECT_EQ(ClipboardBytes(QStringLiteral("TExStringGrid Cells")), QByteArray("\x01\x00\x02", 3));
    // what other programs see under the toolkit's own name
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("application/x-qt-windows-mime;value=\"TExStringGrid Cells\"")),
              QByteArray("\x01\x00\x02", 3));
}

TEST(Clipboard, AnEmptiedClipboardHasNothing)
{
    TClipboardWriter writer;
    writer.SetText(QStringLiteral("x"));
    writer.Commit();
    ClearClipboard();
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_TRUE(ClipboardBytes(CF_HTML).isEmpty());
}
