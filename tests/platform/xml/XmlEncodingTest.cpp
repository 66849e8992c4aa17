/*
 * Writes XML files in several encodings, loads them, changes them, saves them over themselves and
 * examines both the reread texts and the raw bytes. The forms and sample texts come from the test
 * support, which also builds the bytes of a form and checks them after the save. The first test
 * covers texts and attribute values, where a character can be replaced by a reference. The second
 * covers comments, where it cannot, and the third covers declared encodings that are accepted only
 * while the file holds nothing but ASCII bytes.
 */
#include "platform/xml/XmlDocument.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"
#include "tests/support/XmlFileForms.h"


#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlElement;
using testsupport::XmlFileForm;

namespace {

// The same text goes into an attribute and into the element's content, as the two are read by
// different calls. arg fills both places in one pass, so a "%1" inside the text itself would not
// be filled in turn.
QString markupWith(const QString& text)
{
    const QString escaped = testsupport::XmlEscaped(text);
    return QStringLiteral("<Net>\n  <Nodo Desc=\"%1\">%1</Nodo>\n</Net>").arg(escaped);
}

} // namespace

// A file read and saved again, with a node added, reads back every text it
// held and every text added, and stays in the form it was in: the
// declaration's encoding, the byte order and byte-order mark.
TEST(XmlEncodingRoundTrip, AFileSavedAgainKeepsItsTextsAndItsEncoding)
{
    // Every form is combined with every pair of texts, so a text already in the file is also
    // tested next to an added one that may need other characters. A failed ASSERT ends the whole
    // test, not just the current combination; the trace names the one it stopped at.
    for (const XmlFileForm& form : testsupport::XmlFileForms()) {
        for (const auto& held : testsupport::XmlUserTexts()) {
            for (const auto& added : testsupport::XmlUserTexts()) {
                SCOPED_TRACE(std::string(form.label) + " / held " + held.label + " / added " + added.label);
                const QString path =
                    testsupport::WriteTestFile(QStringLiteral("M_Bus.xml"), XmlFileBytes(form, markupWith(held.text)));
                XmlDocument doc;
                QString error;
                ASSERT_TRUE(doc.LoadFileWithRoot(path, QStringLiteral("Net"), &error)) << error.toStdString();
                ASSERT_EQ(doc.Root().Child(QStringLiteral("Nodo")).Attribute(QStringLiteral("Desc")), held.text);
                XmlElement node = doc.Root().AppendChild(QStringLiteral("Nodo"));
                node.SetAttribute(QStringLiteral("Desc"), added.text);
                node.SetText(added.text);
                ASSERT_TRUE(doc.SaveFile(path, &error)) << error.toStdString();

                // The bytes are checked apart from the texts, because a file saved in another
                // encoding with a matching declaration would still read back correctly.
                EXPECT_TRUE(testsupport::IsInXmlFileForm(form, testsupport::ReadFileBytes(path)))
                    << testsupport::ReadFileBytes(path).left(60).toHex(' ').toStdString();
                // A new document, so the values compared below can only come from the saved file.
                XmlDocument again;
                ASSERT_TRUE(again.LoadFileWithRoot(path, QStringLiteral("Net"), &error)) << error.toStdString();
                const auto nodes = again.Root().Children();
                // The held node and the added one. Fatal, because both are indexed below.
                ASSERT_EQ(nodes.size(), 2);
                EXPECT_EQ(nodes[0].Attribute(QStringLiteral("Desc")), held.text);
                EXPECT_EQ(nodes[0].Text(), held.text);
                EXPECT_EQ(nodes[1].Attribute(QStringLiteral("Desc")), added.text);
                EXPECT_EQ(nodes[1].Text(), added.text);
            }
        }
    }
}

// Where XML has no character references (names, comments, processing
// instructions), a character the declared encoding lacks cannot be written:
// the save is refused with the file's name and the file stays as it was.
TEST(XmlEncodingRoundTrip, ACharacterTheEncodingLacksWhereNoReferenceGoesIsRefusedBeforeWriting)
{
    struct Case {
        const char* label;
        // A reference into the list bound to forms below, which therefore has to live as long as
        // the cases do.
        const XmlFileForm& form;
        QString comment;
        const char* expected; // empty: saved
    };
    // The indexes used here depend on the order of that list: 2 has to be ISO-8859-1, 3 and 4
    // UTF-16 with and without a mark, and 5 us-ascii. If the order changes, these numbers have to
    // follow.
    const auto& forms = testsupport::XmlFileForms();
    const XmlFileForm& latin1 = forms[2];
    const XmlFileForm& ascii = forms[5];
    // ISO-8859-1 ends at U+00FF, so it holds U+00E4 but not U+20AC; us-ascii ends at U+007F and
    // holds neither. UTF-16 writes U+1F600 as a surrogate pair, so nothing is refused there.
    const Case cases[] = {
        {"Latin-1 comment in ISO-8859-1", latin1, QStringLiteral("W\u00E4rme"), ""},
        {"euro sign comment in ISO-8859-1", latin1, QStringLiteral("5 \u20AC"),
         "the character U+20AC in a comment cannot be written in the declared encoding \"ISO-8859-1\""},
        {"Latin comment in us-ascii", ascii, QStringLiteral("W\u00E4rme"),
         "the character U+00E4 in a comment cannot be written in the declared encoding \"us-ascii\""},
        {"any comment in UTF-16", forms[3], QStringLiteral("\U0001F600"), ""},
        {"any comment in UTF-16 without a mark", forms[4], QStringLiteral("\U0001F600"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray original = XmlFileBytes(c.form, QStringLiteral("<Net a=\"x\"/>"));
        const QString path = testsupport::WriteTestFile(QStringLiteral("Net.xml"), original);
        XmlDocument doc;
        QString error;
        ASSERT_TRUE(doc.LoadFileWithRoot(path, QStringLiteral("Net"), &error)) << error.toStdString();
        // Adding the comment succeeds in all cases: whether the encoding can hold it is only
        // decided by the save.
        ASSERT_TRUE(doc.AppendComment(c.comment));
        const bool saved = doc.SaveFile(path, &error);
        if (QByteArray(c.expected).isEmpty()) {
            ASSERT_TRUE(saved) << error.toStdString();
            XmlDocument again;
            ASSERT_TRUE(again.LoadFileWithRoot(path, QStringLiteral("Net"), &error)) << error.toStdString();
            EXPECT_EQ(again.Comments(), QStringList{c.comment});
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot save XML file \"%1\": ").arg(path))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
        // Compared byte for byte, so a file emptied or partly written before the refusal would
        // fail here.
        EXPECT_EQ(testsupport::ReadFileBytes(path), original);
    }
}

// A declaration naming an encoding that keeps ASCII as it is reads a file of
// ASCII bytes as UTF-8 does, whatever its case; an encoding that gives ASCII
// bytes another meaning, or bytes past ASCII under a name not read here, is
// still refused.
TEST(XmlEncodingRoundTrip, AsciiCompatibleDeclarationsReadAsciiFiles)
{
    struct Case {
        const char* encoding;
        QByteArray value;
        bool read;
    };
    // The bytes decide, not the characters they stand for: "&#228;" is pure ASCII and is read,
    // while the byte 0x80 is refused although windows-1252 defines it. UTF-7 is refused even
    // though its value is all ASCII bytes, because "+" starts an encoded run there.
    const Case cases[] = {
        {"us-ascii", "Heat &#228;", true},
        {"US-ASCII", "Heat", true},
        {"ascii", "Heat", true},
        {"windows-1252", "Heat &#8364;", true},
        {"ISO-8859-15", "Heat", true},
        {"windows-1252", "Heat \x80", false},
        {"us-ascii", "Heat \xC3\xA4", false},
        {"UTF-7", "Heat +AOQ-", false},
        {"UTF-32", "Heat", false},
        {"EBCDIC", "Heat", false},
        {"UTF-16", "Heat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + c.value.toStdString());
        const QString path = testsupport::WriteTestFile(
            QStringLiteral("Net.xml"),
            QByteArray("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><Net a=\"" + c.value + "\"/>");
        XmlDocument doc;
        QString error;
        EXPECT_EQ(doc.LoadFileWithRoot(path, QStringLiteral("Net"), &error), c.read) << error.toStdString();
        if (!c.read) {
            // The same message serves for an unknown name and for bytes past ASCII, and it repeats
            // the name in the letter case of the declaration.
            EXPECT_TRUE(error.contains(QStringLiteral("the declared encoding \"%1\" is not supported")
                                           .arg(QString::fromLatin1(c.encoding))))
                << error.toStdString();
            continue;
        }
        // Saved again in its own encoding: ASCII, the rest as references.
        doc.Root().SetAttribute(QStringLiteral("b"), QStringLiteral("\u00E4\u20AC"));
        ASSERT_TRUE(doc.SaveFile(path, &error)) << error.toStdString();
        const QByteArray saved = testsupport::ReadFileBytes(path);
        // The declaration keeps its spelling too: "US-ASCII" is not turned into lower case.
        EXPECT_TRUE(saved.startsWith(QByteArray("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>"));
        // References are written in decimal: U+00E4 is 228 and U+20AC is 8364.
        EXPECT_TRUE(saved.contains("b=\"&#228;&#8364;\"")) << saved.toStdString();
        XmlDocument again;
        ASSERT_TRUE(again.LoadFileWithRoot(path, QStringLiteral("Net"), &error)) << error.toStdString();
        // Compared with the loaded document and not with c.value, which still holds the references
        // in their written form.
        EXPECT_EQ(again.Root().Attribute(QStringLiteral("a")), doc.Root().Attribute(QStringLiteral("a")));
        EXPECT_EQ(again.Root().Attribute(QStringLiteral("b")), QStringLiteral("\u00E4\u20AC"));
    }
}
