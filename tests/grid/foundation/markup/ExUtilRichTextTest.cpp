// Rich text of cells: markup and RTF opened in a text document.

#include "grid/foundation/markup/ExUtilRichText.h"
#include "tests/support/QtPrinters.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <gtest/gtest.h>

namespace {

// The visible text is "br23xa<&>", so index 0 is the bold letter, 1 the one in the font tag, 2 and
// 3 the sub- and superscript, 4 the nested styles and 5 plain text again.
TEST(ExUtilRichText, MarkupOpensFormatted)
{
    QTextDocument document;
    MarkupToDocument(&document, QStringLiteral("<B>b</B><FONT COLOR=\"#FF0000\" FACE=\"Arial\" SIZE=\"3\">r</FONT>"
                                               "<SUB>2</SUB><SUP>3</SUP><I><U><S>x</S></U></I>a&lt;&amp;&gt;"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("br23xa<&>"));
    // A cursor reports the format of the character before it, so a zero-based index needs one
    // added.
    const auto formatAt = [&](int position) {
        QTextCursor cursor(&document);
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(1).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(1).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(1).fontFamilies().toStringList(), QStringList{"Arial"});
    // Size 3 on the HTML font scale corresponds to 12 points.
    EXPECT_EQ(formatAt(1).fontPointSize(), 12);
    EXPECT_EQ(formatAt(2).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(3).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(formatAt(4).fontItalic() && formatAt(4).fontUnderline() && formatAt(4).fontStrikeOut());
    EXPECT_FALSE(formatAt(5).fontItalic());
}

// The rows cover RTF, markup and plain text; in plain text the "&" must stay literal.
TEST(ExUtilRichText, ACellOpensByItsKindAndUnmodified)
{
    const struct {
        QString cell;
        QString text;
        bool boldFirst;
    } cases[] = {
        {QStringLiteral("{\\rtf1{\\b x}\\par y}"), QStringLiteral("x\ny"), true},
        {QStringLiteral("<B>x</B><BR>y"), QStringLiteral("x\ny"), true},
        {QStringLiteral("a\r\nb & c"), QStringLiteral("a\nb & c"), false},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        // The flag is set beforehand so that the last check proves loading clears it.
        document.setModified(true);
        LoadCellRichText(&document, c.cell);
        EXPECT_EQ(document.toPlainText(), c.text) << c.cell.toStdString();
        QTextCursor cursor(&document);
        cursor.setPosition(1);
        EXPECT_EQ(cursor.charFormat().fontWeight() == QFont::Bold, c.boldFirst) << c.cell.toStdString();
        EXPECT_FALSE(document.isModified());
    }
}

// Stray closing tags and an unreadable colour are passed over, and the text around them is kept.
TEST(ExUtilRichText, BrokenMarkupLosesNoText)
{
    QTextDocument document;
    MarkupToDocument(&document, QStringLiteral("</B>a<B>b</I>c</SUP>d<FONT COLOR=\"zz\">e"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("abcde"));
    // Loading into the same document replaces the earlier content, and an unfinished tag at the
    // end adds no text.
    MarkupToDocument(&document, QStringLiteral("a<B"));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a"));
}

}  // namespace
