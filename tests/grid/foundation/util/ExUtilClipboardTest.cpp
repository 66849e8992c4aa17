/*
 * Checks the text conversions used for the clipboard and for files: the HTML clipboard header,
 * line break encodings, quoting, code pages, colours and links. Several functions change their
 * argument in place while others return a new string, so the tests for the former start from a
 * local copy. Encodings meant to be reversible are run in both directions, above all with texts
 * that already contain the characters the encoding uses. The others are compared with fixed
 * results.
 */
#include "grid/foundation/util/ExUtilClipboard.h"

#include "platform/core/text/CodePages.h"

#include <gtest/gtest.h>

namespace {

int headerValue(const QString& document, const QString& label)
{
    const int at = document.indexOf(label);
    EXPECT_GE(at, 0) << label.toStdString();
    // The header numbers are padded to eight digits, so a slice of fixed width after the label is
    // enough.
    return document.mid(at + label.size(), 8).toInt();
}

TEST(ClipboardHtml, HeaderOffsetsPointIntoTheDocument)
{
    // The empty fragment gives the fixed part of each offset. The second one is 34 characters long
    // and must move EndFragment to 308 and EndHTML to 340 while both start offsets stay.
    for (const QString& fragment : {QString(), QStringLiteral("<table><tr><td>1</td></tr></table>")}) {
        QString document = fragment;
        BuildClipboardHtml(document);
        const int startHtml = headerValue(document, "StartHTML:");
        const int endHtml = headerValue(document, "EndHTML:");
        const int startFragment = headerValue(document, "StartFragment:");
        const int endFragment = headerValue(document, "EndFragment:");

        EXPECT_TRUE(document.startsWith("Version:1.0\r\nStartHTML:00000097\r\nEndHTML:"));
        // The header has a constant length because its numbers do: 13 + 20 + 18 + 24 + 22 = 97
        // characters for its five lines, line breaks included.
        EXPECT_EQ(startHtml, 97);
        EXPECT_EQ(startFragment, 274);
        EXPECT_EQ(endFragment, 274 + fragment.size());
        // The closing comment and tags after the fragment take 32 characters, and 274 + 32 = 306.
        EXPECT_EQ(endHtml, 306 + fragment.size());
        // The offsets count characters of the string, which equals the count of bytes only in a
        // charset with one byte for each character.
        EXPECT_EQ(document.size(), endHtml);
        EXPECT_TRUE(document.mid(startHtml).startsWith("<!DOCTYPE HTML PUBLIC"));
        EXPECT_TRUE(document.left(startFragment).endsWith("<!--StartFragment-->"));
        EXPECT_EQ(document.mid(startFragment, endFragment - startFragment), fragment);
        EXPECT_EQ(document.mid(endFragment), "<!--EndFragment--></body></html>");
        EXPECT_TRUE(document.contains("charset=iso-8859-1"));
    }
}

TEST(ClipboardHtml, EmptyFragmentGivesTheFixedOffsets)
{
    QString document;
    BuildClipboardHtml(document);
    EXPECT_TRUE(document.contains("EndHTML:00000306\r\n"));
    EXPECT_TRUE(document.contains("StartFragment:00000274\r\n"));
    EXPECT_TRUE(document.contains("EndFragment:00000274\r\n"));
}

TEST(LineBreakEncodings, EncodeAndDecode)
{
    // CR LF, a lone CR and a lone LF each become one escape. The way back gives a lone CR, so the
    // two functions do not restore the original kind of break.
    EXPECT_EQ(LineBreaksToEscapes("a\r\nb\rc\n"), "a\\nb\\nc");
    EXPECT_EQ(EscapesToLineBreaks("a\\nb"), "a\rb");
    EXPECT_EQ(LineBreaksToHtml("a\r\nb"), "a<br>\nb");
    EXPECT_EQ(SpacesToNbsp("a b"), "a&nbsp;b");

    QString cell = "one\r\ntwo\rthree";
    QuoteCellForExport(cell);
    // Inside the quotes CR LF becomes the single character 11 while a lone CR stays as it is,
    // which is how the way back can tell them apart.
    EXPECT_EQ(cell, QString("\"one") + QChar(11) + "two\rthree\"");
    QString inner = cell.mid(1, cell.size() - 2);
    VerticalTabsToCrLf(inner);
    EXPECT_EQ(inner, "one\r\ntwo\rthree");

    QString fixed = "a\r\nb";
    CrToTilde(fixed);
    EXPECT_EQ(fixed, "a~b");
    TildeToCrLf(fixed);
    EXPECT_EQ(fixed, "a\r\nb");
    // A text of just one caret stands for an empty text; two carets have no such meaning and stay.
    for (QString empty : {QString(), QStringLiteral("^")}) {
        TildeToCrLf(empty);
        EXPECT_EQ(empty, QString());
    }
    QString caret = "^^";
    TildeToCrLf(caret);
    EXPECT_EQ(caret, "^^");
}

TEST(LineBreakEncodings, OneLineRecordsRoundTrip)
{
    const QString multi = QString("a\r\nb") + QChar(0) + "c";
    const QString encoded = EncodeBreaksForFile(multi);
    // In this text CR is written as 9, LF as 8 and the null character as 1, so the record fits on
    // one line.
    EXPECT_EQ(encoded, QString("a") + QChar(9) + QChar(8) + "b" + QChar(1) + "c");
    EXPECT_FALSE(encoded.contains(u'\r'));
    EXPECT_EQ(DecodeBreaksFromFile(encoded, true), multi);
    // With false, decoding gives only what stands before the first break.
    EXPECT_EQ(DecodeBreaksFromFile(encoded, false), "a");

    const QString single = QString("x") + QChar(0);
    // A text without a line break is stored unchanged, even its null character. Decoding must
    // therefore not take a plain tab, character 9, for a CR, as the next case checks.
    EXPECT_EQ(EncodeBreaksForFile(single), single);
    const QString tabbed = QString("a") + QChar(9) + "b";
    EXPECT_EQ(DecodeBreaksFromFile(tabbed, true), tabbed);
}

TEST(TakeFirstLine, SplitsOffTheFirstLine)
{
    // A line ends at CR LF or a lone CR, not at a lone LF. The source is cut down to what follows
    // the break, or to nothing when keepRest is false.
    struct Case {
        const char* source;
        bool keepRest;
        const char* line;
        const char* rest;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\nthree", true, "one", "two\r\nthree"},
        {"one\r\ntwo", false, "one", ""},
        {"one\rtwo", true, "one", "two"},
        {"one\n\ntwo", true, "one\n\ntwo", ""},
        {"single", true, "single", ""},
        {"\r\n", true, "", ""},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        QString source = c.source;
        EXPECT_EQ(TakeFirstLine(source, c.keepRest), QString(c.line)) << c.source;
        EXPECT_EQ(source, QString(c.rest)) << c.source;
    }
    EXPECT_EQ(CountTextLines("a\rb\rc", true), 3);
    // Without the flag a lone CR does not separate lines. An empty text counts as one line.
    EXPECT_EQ(CountTextLines("a\rb\rc", false), 1);
    EXPECT_EQ(CountTextLines("", true), 1);
}

TEST(LineEnds, ConvertCrAndCrLf)
{
    QString text = "a\r\nb\rc\nd";
    CrLfToLf(text);
    // The three functions differ in a lone CR and in CR LF: the first keeps a lone CR, the second
    // drops every CR, and the third turns each CR into LF, so that CR LF ends up as two line
    // feeds.
    EXPECT_EQ(text, "a\nb\rc\nd");
    EXPECT_EQ(RemoveCarriageReturns("a\r\nb\r"), "a\nb");
    EXPECT_EQ(CrToLf("a\r\nb\r"), "a\n\nb\n");
}

TEST(Quotes, DoubleCollapseAndFindTheClosingQuote)
{
    EXPECT_EQ(DoubleEmbeddedQuotes("say \"hi\""), "say \"\"hi\"\"");
    EXPECT_EQ(CollapseDoubledChar(u'"', "say \"\"hi\"\""), "say \"hi\"");
    // Pairs are taken once, without looking at the result again: of three quotes two become one
    // and the third stays.
    EXPECT_EQ(CollapseDoubledChar(u'"', "a\"\"\"b"), "a\"\"b");
    EXPECT_EQ(CollapseDoubledChar(u'x', "abc"), "abc");

    struct Case {
        const char* text;
        // Counted from 1, so 0 can mean that there is no closing quote. In the first case the pair
        // at 3 and 4 is skipped and the quote at 6 closes.
        int position;
    };
    const Case cases[] = {
        {"ab\"\"c\"d", 6}, // doubled quotes belong to the field
        {"abc\"", 4},      // a quote at the very end closes
        {"abc\",x", 4},
        {"a\"\"\",x", 4},  // a run of three ends with its last quote
        {"a\"\"b", 0},
        {"abc", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a search that forgets to set it is noticed, also
        // when nothing is found.
        int index = -1;
        EXPECT_EQ(FindClosingQuote(u'"', QString::fromUtf8(c.text), index), c.position) << c.text;
        EXPECT_EQ(index, c.position) << c.text;
    }
    EXPECT_EQ(CountClosingQuotes(u'"', "x\",y\",z\""), 3);
    EXPECT_EQ(CountClosingQuotes(u'"', "a\"\",b\""), 1);
    EXPECT_EQ(CountClosingQuotes(u'"', "a\"\"b"), 0);
}

TEST(OemText, ConvertsForFilesWrittenInTheAnsiCodePage)
{
    const QString text = QString::fromUtf8("K\xC3\xA4se \xC3\xA9t\xC3\xA9");
    QString forFile = text;
    AnsiToOemText(forFile);
    // After the conversion the string itself is not readable text: its characters are chosen so
    // that writing them in the ANSI code page produces the OEM bytes of the original.
    EXPECT_EQ(AnsiFromString(forFile), OemFromString(text));
    OemToAnsiText(forFile);
    EXPECT_EQ(forFile, text);
}

TEST(ColorToHtmlHex, WritesRedGreenBlue)
{
    EXPECT_EQ(ColorToHtmlHex(clRed), "FF0000");
    EXPECT_EQ(ColorToHtmlHex(clBlue), "0000FF");
    // Each part keeps its leading zero, so 0x0C is written as "0C" and the result stays six digits
    // long.
    EXPECT_EQ(ColorToHtmlHex(RGB(0x12, 0xAB, 0x0C)), "12AB0C");
    EXPECT_EQ(ColorToHtmlHex(clBtnFace), "0F0000"); // stored value, not resolved
}

// The prefix is found without regard to case, and the address keeps its own spelling. In these
// cases it ends at a space, a question mark or an angle bracket, and angle brackets in the
// surrounding text are escaped.
TEST(WrapUrlInAnchor, WrapsTheAddressStartingAtThePrefix)
{
    struct Case {
        const char* text;
        const char* prefix;
        bool wrapped;
        const char* linked;
    };
    const Case cases[] = {
        {"see http://x.com/a b", "HTTP://", true, "see <a href=\"http://x.com/a\">http://x.com/a</a> b"},
        {"HTTP://x.com/p?q=1", "HTTP://", true, "<a href=\"HTTP://x.com/p\">HTTP://x.com/p</a>?q=1"},
        {"<b>www.x.com</b>", "WWW.", true,
         "&lt;b&gt;<a href=\"www.x.com\">www.x.com</a>&lt;/b&gt;"},
        {"no link", "HTTP://", false, "untouched"},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that the output stays as it was when no address is found.
        QString linked = "untouched";
        EXPECT_EQ(WrapUrlInAnchor(c.text, c.prefix, linked), c.wrapped) << c.text;
        EXPECT_EQ(linked, QString(c.linked)) << c.text;
    }
}

} // namespace

TEST(LineBreakEncodings, EveryTextComesBackFromItsOneLineRecord)
{
    // Many of these hold the encoding's own characters, such as 8, 9 or 27, next to real breaks.
    // In "x\ty\r\n", for instance, the real tab has to stay distinct from the 9 that stands for
    // CR.
    const QString texts[] = {
        "lone\rCR",
        "lone\nLF",
        "x\ty\r\n",
        QString("a\r\nb") + QChar(8) + "c",
        QString("esc") + QChar(27) + "\r\n",
        QString("\n") + QChar(27) + "x",
        QString("nul") + QChar(0) + "\r" + QChar(1),
        QString(QChar(8)) + QChar(27) + "looks escaped",
        "\r\n\r\n",
    };
    for (const QString& text : texts) {
        const QString encoded = EncodeBreaksForFile(text);
        EXPECT_FALSE(encoded.contains(u'\r') || encoded.contains(u'\n')) << text.toStdString();
        EXPECT_EQ(DecodeBreaksFromFile(encoded, true), text) << text.toStdString();
    }
}

TEST(ClipboardText, FieldsComeBackFromTheirQuotedForm)
{
    const QString texts[] = {"x\r\ny", "say \"hi\"\r\nbye", "lone\nLF", "lone\rCR", "tab\there", "\"", "\"\"",
                             "plain", "", "a\"b", QString("vt") + QChar(11) + "\n", "v\x0Bt", "v\x0B\r\nt",
                             "\x0B\nLF", "CR\r\x0B", "\r\nleads\x0B", "\"q\x0B\"", "t\x0B\tab"};
    for (const QString& text : texts) {
        // The field is set between two others and followed by a second line, so a tab, quote or
        // break wrongly read as a separator changes the number of fields or lines.
        const QString line = "L\t" + QuoteClipboardField(text) + "\tR\r\nnext";
        const QList<QStringList> lines = SplitClipboardText(line);
        // Stops the test here on a wrong count, since the next lines index both entries.
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        EXPECT_EQ(lines[0], (QStringList{"L", text, "R"})) << text.toStdString();
        EXPECT_EQ(lines[1], QStringList{"next"});
    }
    struct Case {
        const char* text;
        QList<QStringList> lines;
    };
    // A final line break opens one more line with a single empty field. A quote that is not closed
    // before a tab or line end is ordinary text. Character 11 in a quoted field is read as CR LF,
    // but stays itself when the field also holds a real line break or when there are no quotes.
    const Case cases[] = {
        {"a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}, {""}}},
        {"a\rb\r\nc", {{"a"}, {"b"}, {"c"}}},
        {"\"open\tx\ny", {{"\"open", "x"}, {"y"}}},
        {"\"a\"b\tc", {{"\"a\"b", "c"}}},
        // the spreadsheet form as the grid wrote it before, and other programs' texts
        {"\"x\x0by\"", {{"x\r\ny"}}},
        {"\"x\x0by\ny\"", {{"x\x0by\ny"}}},
        {"x\x0by", {{"x\x0by"}}},
        {"\"\r\nx\"", {{"\r\nx"}}},
        {"", {{""}}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SplitClipboardText(QString::fromLatin1(k.text)), k.lines) << k.text;
}
