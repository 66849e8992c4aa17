// The rich edit's RTF: what a rich editor writes reads formatted, the written
// form reads back the same, and untrusted text is bounded.

#include "platform/ui/controls/richtext/Rtf.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace platform;

// A cursor reports the format of the character before it, so the cursor is placed one past the
// wanted position. The cast is there because QTextCursor takes a non-const document; nothing is
// changed through it.
QTextCharFormat FormatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// A paragraph mark separates and does not end: one trailing \par adds nothing, and two leave a
// single "\r\n". In plain text \line gives the same "\r\n".
TEST(Rtf, TextOfTheRichTextForm)
{
    const struct {
        const char* rtf;
        QString plain;
    } cases[] = {
        {"{\\rtf1\\ansi a\\par b}", QStringLiteral("a\r\nb")},
        {"{\\rtf1 a\\line b\\tab c\\par}", QStringLiteral("a\r\nb\tc")},
        {"{\\rtf1 a\\par\\par}", QStringLiteral("a\r\n")},
        {"{\\rtf1 caf\\'e9 \\'80}", QStringLiteral("café €")},
        {"{\\rtf1 \\u8364? \\uc2\\u8482 xyz}", QStringLiteral("€ ™z")},
        {"{\\rtf1 {\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255;}{\\*\\generator w}{\\info{\\author me}}{\\b x}}",
         QStringLiteral("x")},
        {"{\\rtf1 a\\\\b\\{c\\}\\~d\\emdash}", QStringLiteral("a\\b{c}\u00a0d\u2014")},
        {"{\\rtf1 \\u-3913?}", QString(QChar(char16_t(61623)))},
        {"{\\rtf1 a\\unknownword42 b\\*c}", QStringLiteral("ab")},
        // binary data is passed over, braces and backslashes in it too
        {"{\\rtf1 a{\\pict\\bin5 }{\\x}}b}", QStringLiteral("ab")},
        {"{\\rtf1 a\\bin3 {\\}b}", QStringLiteral("ab")},
        {"{\\rtf1 a\\bin99 xy", QStringLiteral("a")},
        {"{\\rtf1 a\\bin-4 b}", QStringLiteral("ab")},
        // table cells are separated by tabs, rows by paragraphs
        {"{\\rtf1 \\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row"
         "\\trowd\\cellx100\\cellx200\\cellx300\\pard\\intbl\\cell c\\cell\\cell\\row\\pard d}",
         QStringLiteral("a\tb\r\n\tc\t\r\nd")},
        // cut off or unreadable sequences give nothing
        {"{\\rtf1 x\\'", QStringLiteral("x")},
        {"{\\rtf1 x\\'zz}", QStringLiteral("x")},
        {"{\\rtf1 x\\u99999999999 y}", QStringLiteral("xy")},
        {"}}}{\\", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfToPlainText(QString::fromUtf8(c.rtf)), c.plain) << c.rtf;
}

TEST(Rtf, WhatARichEditorWritesReadsFormatted)
{
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(&document, QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier "
                                                  "New;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                                  "\\b bold \\b0\\cf1 red\\cf0\\par{\\i\\ul\\strike x}\\f1\\fs40 "
                                                  "big{\\super 2}{\\sub 3}\\plain p\\line q}")));
    // Qt's raw text marks a paragraph with U+2029 and a \line with U+2028. Each takes one
    // position, so "x" is at 9, "big" at 10 to 12, the raised 2 at 13 and the lowered 3 at 14.
    EXPECT_EQ(document.toRawText(), QStringLiteral("bold red\u2029xbig23p\u2028q"));
    EXPECT_EQ(document.blockCount(), 2);
    EXPECT_EQ(FormatAt(document, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(document, 0).fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_NE(FormatAt(document, 5).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(document, 5).foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat x = FormatAt(document, 9);
    EXPECT_TRUE(x.fontItalic() && x.fontUnderline() && x.fontStrikeOut());
    // \cf0 went back to the default colour, which is stored as no brush at all and not as black.
    EXPECT_FALSE(x.hasProperty(QTextFormat::ForegroundBrush));
    const QTextCharFormat big = FormatAt(document, 10);
    // Italic was set inside the braces around "x" and ended with that group.
    EXPECT_FALSE(big.fontItalic());
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(big.intProperty(QTextFormat::FontPixelSize), 27);  // 20 points at 96 pixels per inch
    EXPECT_EQ(FormatAt(document, 13).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(FormatAt(document, 14).verticalAlignment(), QTextCharFormat::AlignSubScript);
    const QTextCharFormat plain = FormatAt(document, 15);
    EXPECT_FALSE(plain.hasProperty(QTextFormat::FontPixelSize));
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Arial"});  // \plain returns to \deff
}

TEST(Rtf, WrittenFormReadsBackTheSame)
{
    QTextDocument document;
    // Runs that name no font or size take the document's default, so both documents need the same
    // one for the comparison below.
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
    // The two negative codes are 55357 and 56832, the surrogate halves of one character, so the
    // writer also has to carry a pair through.
    ReadRtf(&document, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green128\\blue0;}"
                                      "{\\b b}{\\i i}{\\ul u}{\\strike s}{\\cf1 g}{\\f0 a}{\\fs32 L}{\\super p}"
                                      "{\\sub d}\\par caf\\'e9 \\u1046?\\u-10179?\\u-8704? \\{\\}\\\\\\tab \\line 7}"));
    const QString rtf = DocumentToRtf(&document);
    // The written form is pure ASCII; é and the Cyrillic letter have to leave as escapes.
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 128) << rtf.toStdString();
    QTextDocument again;
    again.setDefaultFont(document.defaultFont());
    ASSERT_TRUE(ReadRtf(&again, rtf));
    EXPECT_EQ(again.toRawText(), document.toRawText());
    // characterCount includes the final paragraph separator, which has no character to compare.
    for (int i = 0; i < document.characterCount() - 1; ++i) {
        const QFont was = FormatAt(document, i).font().resolve(document.defaultFont());
        const QFont now = FormatAt(again, i).font().resolve(again.defaultFont());
        EXPECT_EQ(now.bold(), was.bold()) << i;
        EXPECT_EQ(now.italic(), was.italic()) << i;
        EXPECT_EQ(now.underline(), was.underline()) << i;
        EXPECT_EQ(now.strikeOut(), was.strikeOut()) << i;
        EXPECT_EQ(now.families().value(0), was.families().value(0, QStringLiteral("Tahoma"))) << i;
        EXPECT_EQ(FormatAt(again, i).foreground(), FormatAt(document, i).foreground()) << i;
        EXPECT_EQ(FormatAt(again, i).verticalAlignment(), FormatAt(document, i).verticalAlignment()) << i;
    }
    // \fs32 is 16 points, and 16 * 96 / 72 = 21.3 is laid out as 21 pixels.
    EXPECT_EQ(FormatAt(again, 6).intProperty(QTextFormat::FontPixelSize), 21);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par\r\n")));
}

// A size is laid out in whole pixels; read and written again without an
// edit it keeps its half-points, from 0.5 pt to 200 pt, while a size the
// user changes is written as the new one.
TEST(Rtf, FontSizeReadAndWrittenAgainKeepsItsHalfPoints)
{
    // The pixel size alone cannot bring the half-points back: \fs22 and \fs23 are 14.7 and 15.3
    // pixels, and both round to 15. The size that was read has to travel with the text.
    for (int half = 1; half <= 400; ++half) {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
        const QString rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs%1 sized\\par}").arg(half);
        ASSERT_TRUE(ReadRtf(&document, rtf));
        const QString again = DocumentToRtf(&document);
        const int expected = std::max(half, 2);  // the writer's smallest size is 1 pt
        // The number must be followed by a space or a backslash, or else \fs2 would also be found
        // in \fs20.
        EXPECT_TRUE(again.contains(QStringLiteral("\\fs%1 ").arg(expected)) || again.contains(QStringLiteral("\\fs%1\\").arg(expected)))
            << half << " " << again.toStdString();
    }
    QTextDocument document;
    ReadRtf(&document, QStringLiteral("{\\rtf1\\fs22 eleven\\par}"));
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat bigger;
    // 24 pixels are 18 points, written as \fs36; the new size wins over the 22 that was read.
    bigger.setProperty(QTextFormat::FontPixelSize, 24);
    cursor.mergeCharFormat(bigger);
    EXPECT_TRUE(DocumentToRtf(&document).contains(QStringLiteral("\\fs36"))) << DocumentToRtf(&document).toStdString();
}

TEST(Rtf, LineBreaksComeOutWithoutChangingWhatIsRead)
{
    // The breaks sit where plain deletion would alter the meaning: "\par" and "b" would join into
    // another control word, and "\fs-24" followed by 5 would become -245. A backslash right before
    // a break is itself a paragraph mark.
    for (const char* rtf : {
             "{\\rtf1 a\\par\r\nb\\par \r\nc\\\r\nd\\line\r\n e\\'e9\r\nf\\\\\r\npar\\b\r\n\r\ng\r\n}",
             "{\\rtf1\\fs-24\r\n5\\u8364\r\n?}\r\n",
         }) {
        const QString text = QString::fromUtf8(rtf);
        const QString joined = RtfWithoutLineBreaks(text);
        EXPECT_FALSE(joined.contains(u'\r') || joined.contains(u'\n')) << rtf;
        EXPECT_EQ(RtfToPlainText(joined), RtfToPlainText(text)) << rtf;
        // Without this, two readings that both came out empty would pass as equal.
        EXPECT_NE(RtfToPlainText(joined), QString());
    }
}

TEST(Rtf, UntrustedTextIsBoundedAndReadAsFarAsItGoes)
{
    QTextDocument document;
    const QString deep = QStringLiteral("{\\rtf1 top") + QString(RtfMaxDepth + 10, u'{') + QStringLiteral("inner}");
    // Passing the depth limit makes the read return false, but the text before that point stays in
    // the document.
    EXPECT_FALSE(ReadRtf(&document, deep));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("top"));

    QString many = QStringLiteral("{\\rtf1 a");
    // The "<=" gives one group more than the limit, not counting the outer one, so the "b" behind
    // them is not read.
    for (int i = 0; i <= RtfMaxGroups; ++i)
        many += QStringLiteral("{}");
    EXPECT_FALSE(ReadRtf(&document, many + QStringLiteral("b}")));
    // Only "a" is left, without the earlier "top": each read replaces the document's content.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a"));

    const QString long_ = QStringLiteral("{\\rtf1 ") + QString(RtfMaxTextLength + 5, u'x') + u'}';
    EXPECT_FALSE(ReadRtf(&document, long_));
    EXPECT_EQ(document.toPlainText().size(), RtfMaxTextLength);

    // a cut-off text keeps what was read, formatted
    EXPECT_TRUE(ReadRtf(&document, QStringLiteral("{\\rtf1{\\colortbl;\\red9\\green9\\blue9;}\\b x\\cf1 y{\\i")));
    // Missing closing braces are no failure, unlike the limits above: the read returned true.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("xy"));
    EXPECT_EQ(FormatAt(document, 1).foreground().color(), QColor(9, 9, 9));
    EXPECT_EQ(FormatAt(document, 1).fontWeight(), QFont::Bold);
    // a colour or font the tables lack is the default one
    EXPECT_TRUE(ReadRtf(&document, QStringLiteral("{\\rtf1 \\cf7\\f3\\fs-5 z}")));
    EXPECT_FALSE(FormatAt(document, 0).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(FormatAt(document, 0).hasProperty(QTextFormat::FontFamilies));
    // A negative size ends up as one pixel, the smallest used, and not as the default size.
    EXPECT_EQ(FormatAt(document, 0).intProperty(QTextFormat::FontPixelSize), 1);
}

} // namespace
