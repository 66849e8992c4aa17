#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeView.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <string_view>
#include <sys/resource.h>

using platform::XmlDocument;
using platform::XmlElement;

namespace {

QString testPath(const QString& name)
{
    return QDir(testsupport::TestFolder()).filePath(name);
}

struct MalformedCase {
    const char* label;
    const char* xml;
    const char* expectedInMessage;
};

class MalformedXml : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedXml, FailsWithAMessageAndLeavesTheDocumentEmpty)
{
    XmlDocument doc;
    ASSERT_FALSE(doc.CreateRoot(QStringLiteral("Old")).IsNull());
    QString error;
    EXPECT_FALSE(doc.LoadString(QString::fromUtf8(GetParam().xml), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().expectedInMessage))) << error.toStdString();
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_TRUE(doc.Root().IsNull());
    EXPECT_EQ(doc.Root().ChildText(QStringLiteral("x"), QStringLiteral("def")), QStringLiteral("def"));
}

INSTANTIATE_TEST_SUITE_P(Load, MalformedXml,
    ::testing::Values(
        MalformedCase{"Empty", "", "no root element"},
        MalformedCase{"OnlyComment", "<!-- x -->", "no root element"},
        MalformedCase{"Mismatch", "<a>\n  <b></a>", "line 2"},
        MalformedCase{"Unclosed", "<a><b>", "line 1"},
        MalformedCase{"BadAttribute", "<a x=1/>", "line 1, column"},
        MalformedCase{"TextAfterRoot", "<a/>\n junk", "text outside the root element"},
        MalformedCase{"TextBeforeRoot", "junk<a/>", "text outside the root element"},
        MalformedCase{"TwoRoots", "<a/>\n<b/>", "more than one root element"},
        MalformedCase{"NotXml", "PK\x03\x04 binary", "text outside the root element"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(XmlDocumentLoad, MalformedFileNamesTheFileAndTheLine)
{
    const QString path = testsupport::WriteTestFile(QStringLiteral("ParGen.xml"),
        "<Par_Gen>\n<Eth_Conn_Device_Name>x</Eth_Conn_Device_Name>\n<LoRa_RF_Band>EU868</LoRa_Band>\n</Par_Gen>");
    XmlDocument doc;
    QString error;
    EXPECT_FALSE(doc.LoadFile(path, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 3"))) << error.toStdString();
    EXPECT_TRUE(doc.Root().IsNull());
}

// A file is parsed in its own text, which the parse rewrites (line ends,
// entities, the ends of names and values); the fault's place is still
// counted in the file as written.
TEST(XmlDocumentLoad, AFaultIsPlacedInTheFileAsWritten)
{
    struct Case {
        const char* label;
        QByteArray content;
        const char* expected; // after the file's name
    };
    const Case cases[] = {
        {"after rewritten text", "<a\r\n x='1\r\n2'>&amp;\r\n<b\ny='&lt;'/>\r\n</c>", ": line 6, column 3: Start-end tags mismatch"},
        {"text after the root", "<a x='\n'>\n</a>\n\n  junk", ": line 3, column 5: text outside the root element"},
        {"second root", "<a>\r\n</a>\r\n<b/>", ": line 3, column 2: more than one root element"},
        {"no root", "<!-- only\n -->", ": no root element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = testsupport::WriteTestFile(QStringLiteral("Placed.xml"), c.content);
        XmlDocument doc;
        QString error;
        EXPECT_FALSE(doc.LoadFile(path, &error));
        EXPECT_EQ(error, QStringLiteral("Cannot load XML file \"%1\"%2").arg(path, QString::fromLatin1(c.expected)));
        EXPECT_TRUE(doc.IsEmpty());
    }
}

TEST(XmlDocumentLoad, MissingFileFailsWithAMessage)
{
    XmlDocument doc;
    QString error;
    EXPECT_FALSE(doc.LoadFile(testPath(QStringLiteral("Marquell.xml")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(doc.IsEmpty());
}

TEST(XmlDocumentLoad, APipeOrADeviceIsRefusedUnread)
{
    for (const QString& path : {testsupport::MakeTestPipe(QStringLiteral("ParGen.xml")), QStringLiteral("/dev/zero")}) {
        XmlDocument doc;
        QString error;
        EXPECT_FALSE(doc.LoadFile(path, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("not a file"))) << error.toStdString();
    }
}

// A file another tool wrote or touched starts with a declaration, a comment
// or a processing instruction; its root is still the one element.
TEST(XmlDocumentLoad, RootIsTheDocumentElementWhateverStandsBeforeIt)
{
    const QByteArray settings = "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>";
    const QByteArray before[] = {
        "",
        "\xEF\xBB\xBF",
        "\n",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n",
        "<!-- settings -->",
        "<?xml-stylesheet href=\"a.xsl\"?><!-- a --><!-- b -->",
        "<!DOCTYPE Conf_Settings>",
    };
    for (const QByteArray& prefix : before) {
        SCOPED_TRACE(prefix.toStdString());
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(testsupport::WriteTestFile(QStringLiteral("Marquell.xml"), prefix + settings)));
        const QString language = doc.Root().Child(QStringLiteral("lastlang")).ChildText(QStringLiteral("language"), QStringLiteral("English"));
        EXPECT_EQ(language, QStringLiteral("Italiano"));
        EXPECT_EQ(doc.Root().Name(), QStringLiteral("Conf_Settings"));
    }
}

// The bytes of a UTF-16 file with its byte-order mark: the code units as
// given, a surrogate alone included.
QByteArray utf16File(std::u16string_view units, QSysInfo::Endian order)
{
    QByteArray bytes;
    const auto append = [&](char16_t unit) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes.append(order == QSysInfo::BigEndian ? high : low);
        bytes.append(order == QSysInfo::BigEndian ? low : high);
    };
    append(0xFEFF);
    for (const char16_t unit : units)
        append(unit);
    return bytes;
}

// In a file of the program's own, what the parser underneath would take and
// change silently is refused, with the reason and where; what XML allows is
// read as written, and read so by the lenient reading too.
TEST(XmlDocumentLoad, AFileThatIsNotWholeXmlIsRefused)
{
    constexpr auto LE = QSysInfo::LittleEndian;
    constexpr auto BE = QSysInfo::BigEndian;
    struct Case {
        const char* label;
        QByteArray content;
        const char* expected; // in the error after the file's name; empty: read
        const char* text;     // the root's attribute a when read
    };
    const Case cases[] = {
        {"latin-1 without declaration", "<a a=\"K\xFChler\"/>", ": line 1, column 8: bytes not valid in the encoding UTF-8", ""},
        {"latin-1 declared UTF-8", "<?xml version='1.0' encoding='UTF-8'?>\n<a a=\"\xFC\"/>", ": line 2, column 7: bytes not valid", ""},
        {"cut UTF-8 sequence", "<a a=\"\xC3\"/>", "bytes not valid in the encoding UTF-8", ""},
        {"overlong UTF-8", "<a a=\"\xC0\xBC\"/>", "bytes not valid in the encoding UTF-8", ""},
        {"UTF-8 surrogate", "<a a=\"\xED\xA0\x80\"/>", "bytes not valid in the encoding UTF-8", ""},
        {"UTF-8 low surrogate", "<a>\n<b>x\xED\xB0\x80</b></a>", ": line 2, column 5: bytes not valid in the encoding UTF-8", ""},
        {"UTF-8 surrogate pair in halves", "<a a=\"\xED\xA0\xBD\xED\xB8\x80\"/>", ": line 1, column 7: bytes not valid", ""},
        // UTF-16 that holds half of a surrogate pair holds no character
        // there; the place is counted in the text as UTF-8, as every fault
        // of a wide file.
        {"UTF-16 LE unpaired high surrogate", utf16File(u"<a a=\"\u00E9x\xD8D8y\"/>", LE),
         ": line 1, column 10: the unpaired surrogate U+D8D8 is not valid in the encoding UTF-16", ""},
        {"UTF-16 BE unpaired low surrogate", utf16File(u"<a>\n<b>\xDC00</b></a>", BE),
         ": line 2, column 4: the unpaired surrogate U+DC00 is not valid", ""},
        {"UTF-16 surrogate pair reversed", utf16File(u"<a a=\"\xDE00\xD83D\"/>", LE), "the unpaired surrogate U+DE00", ""},
        {"UTF-16 high surrogate at the end", utf16File(u"<a/>\xD83D", BE), ": line 1, column 5: the unpaired surrogate U+D83D", ""},
        {"UTF-16 high surrogate first", utf16File(u"\xD83D<a/>", LE), ": line 1, column 1: the unpaired surrogate U+D83D", ""},
        {"windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a a=\"K\xFChler\"/>",
         ": line 1, column 1: the declared encoding \"windows-1252\" is not supported", ""},
        {"unknown encoding declared, ASCII only", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><a a=\"x\"/>",
         "the declared encoding \"EBCDIC\" is not supported", ""},
        {"duplicate attribute", "<a>\n<row a=\"1\" b=\"2\" a=\"3\"/></a>", ": line 2, column 2: the attribute \"a\" is given twice", ""},
        {"reference to character 0", "<a a=\"ab&#0;cd\"/>", "the character reference \"&#0;\" names no character XML allows", ""},
        {"hex reference to character 0", "<a><b>x&#x0;y</b></a>", "the character reference \"&#x0;\" names", ""},
        {"reference past the last character", "<a a=\"&#x110000;\"/>", "names no character XML allows", ""},
        {"reference to a surrogate", "<a a=\"&#xD800;\"/>", "names no character XML allows", ""},
        {"decimal reference to a surrogate in text", "<a><b>&#57343;</b></a>", "the character reference \"&#57343;\" names no character", ""},
        {"references to the halves of a pair", "<a a=\"&#xD83D;&#xDE00;\"/>", "the character reference \"&#xD83D;\" names", ""},
        // U+FFFE and U+FFFF are no XML characters; the parser takes them
        // in a name, as any character past ASCII.
        {"UTF-16 LE non-character in an element name", utf16File(u"<a><b\uFFFF/></a>", LE),
         ": line 1, column 5: a name holds the non-character U+FFFF, which XML does not allow", ""},
        {"UTF-16 BE non-character in an attribute name", utf16File(u"<a>\n<b x\uFFFE=\"1\"/></a>", BE),
         ": line 2, column 2: a name holds the non-character U+FFFE", ""},
        {"UTF-16 LE non-characters in the root's name", utf16File(u"<a\uFFFF\uFFFF/>", LE), "the non-character U+FFFF", ""},
        {"UTF-8 non-character in an attribute name", "<a \xEF\xBF\xBF=\"1\"/>", ": line 1, column 2: a name holds the non-character U+FFFF", ""},
        {"UTF-8 non-character in a processing instruction", "<?x\xEF\xBF\xBE?><a/>", "the non-character U+FFFE", ""},
        // A comment may hold no "--" and end in no "-"; a save would write
        // another comment than the file holds.
        {"a comment holding two dashes", "<a>\n<!-- a -- b --><b/></a>", ": line 2, column 5: a comment holds \"--\"", ""},
        {"a comment before the root holding a comment", "<!--<!-- x --><a/>", "a comment holds \"--\"", ""},
        {"a comment ending in a dash", "<a><!-- x ---></a>", "a comment holds \"--\" or ends in \"-\"", ""},
        {"comments with single dashes", "<!-- -top- --><a a=\"x\"><!-- - a - b --></a>", "", "x"},
        {"unknown entity", "<a a=\"&nbsp;\"/>", "the entity \"&nbsp;\" is not defined", ""},
        {"unknown entity in text", "<a><b>R&uuml;</b></a>", "the entity \"&uuml;\" is not defined", ""},
        {"bare ampersand", "<a a=\"R & D\"/>", "\"&\" that starts no reference", ""},
        // Entities the document type declares are read as declared, the
        // references in them too; nothing else a declaration may make of a
        // value is read.
        {"a declared entity", "<!DOCTYPE a [\n<!ENTITY site \"north &amp; south\">\n]><a a=\"&site;, hall\"/>", "", "north & south, hall"},
        {"entities declared in entities", "<!DOCTYPE a [<!ENTITY x 'A&y;&#67;'><!ENTITY y \"B\"><!ENTITY x \"not me\">]><a a=\"&x;\"/>", "", "ABC"},
        {"an entity declared in another file", "<!DOCTYPE a [<!ENTITY e SYSTEM \"e.txt\">]><a a=\"&e;\"/>",
         "the entity \"&e;\" is declared in another file, which is not read", ""},
        {"an entity holding markup", "<!DOCTYPE a [<!ENTITY m \"<b/>\">]><a a=\"&m;\"/>", "the entity \"&m;\" holds markup", ""},
        {"an entity referring to itself", "<!DOCTYPE a [<!ENTITY r \"x&r;\">]><a a=\"&r;\"/>", "the entity \"&r;\" refers to itself", ""},
        {"entities expanding past any value", "<!DOCTYPE a [<!ENTITY l0 \"hahahahahahahahahaha\"><!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\"><!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\"><!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\"><!ENTITY l4 \"&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;\"><!ENTITY l5 \"&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;\"><!ENTITY l6 \"&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;&l5;\">]><a a=\"&l6;\"/>", "expands past", ""},
        {"an entity declared after a parameter entity", "<!DOCTYPE a [<!ENTITY % p \"x\"><!ENTITY q \"y\">]><a a=\"&q;\"/>", "", "y"},
        {"a parameter entity is no reference of a value", "<!DOCTYPE a [<!ENTITY % p \"x\">]><a a=\"&p;\"/>", "the entity \"&p;\" is not defined", ""},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a a=\"K\xFChler\"/>", "", "Kühler"},
        {"latin1 declared", "<?xml version='1.0' encoding = 'latin1' ?><a a=\"\xE9\"/>", "", "é"},
        {"references", "<a a=\"&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#xe9;&#x1F600;&#9;\"/>", "", "<>&'\"ABé\U0001F600\t"},
        // The program's own writer puts control characters (a vertical tab
        // from a pasted sheet cell) as references: they read back.
        {"references to control characters", "<a a=\"x&#18;y&#11;&#x1F;\"/>", "", "x\x12y\x0B\x1F"},
        {"a reference that looks like one", "<a a=\"&amp;#0;&amp;nbsp;\"/>", "", "&#0;&nbsp;"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a a=\"\xC3\xA9\"/>", "", "é"},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE<\0a\0 \0a\0=\0\"\0\xE9\0\"\0/\0>\0", 22), "", "é"},
        {"UTF-16 BE with a surrogate pair", utf16File(u"<a a=\"\u00E9\xD83D\xDE00\"/>", BE), "", "é\U0001F600"},
        // A value keeps them, as the program's own writer puts them.
        {"UTF-16 LE non-character in a value", utf16File(u"<a a=\"x\uFFFF\uFFFE\"/>", LE), "", "x\xEF\xBF\xBF\xEF\xBF\xBE"},
        {"UTF-8 non-character in a value", "<a a=\"x\xEF\xBF\xBF\xEF\xBF\xBE\"/>", "", "x\xEF\xBF\xBF\xEF\xBF\xBE"},
        {"UTF-8 text", "<a a=\"K\xC3\xBChler \xE2\x82\xAC \xF0\x9F\x98\x80\"/>", "", "Kühler € \U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = testsupport::WriteTestFile(QStringLiteral("Table.xml"), c.content);
        XmlDocument doc;
        QString error;
        const bool read = doc.LoadFileWithRoot(path, QStringLiteral("a"), &error);
        if (QByteArray(c.expected).isEmpty()) {
            ASSERT_TRUE(read) << error.toStdString();
            EXPECT_EQ(doc.Root().Attribute(QStringLiteral("a")), QString::fromUtf8(c.text));
            XmlDocument lenient;
            ASSERT_TRUE(lenient.LoadFile(path));
            EXPECT_EQ(lenient.SaveString(), doc.SaveString());
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot load XML file \"%1\"").arg(path))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << error.toStdString();
        EXPECT_TRUE(doc.IsEmpty());
    }
}

// A file is read in one encoding whichever reading takes it: the lenient
// reading of another program's file and the node view of an import find the
// encoding as the whole reading of the program's own does, also where a declaration is not as XML writes it
// (no version, "en" before the encoding, blanks around "="), so that the same
// bytes never give two texts. The node view refuses what the whole reading
// refuses, since what it reads lands in cells a save writes again.
TEST(XmlDocumentLoad, EveryReadingTakesTheEncodingByOneRule)
{
    struct Case {
        const char* label;
        QByteArray content;
        const char* text;     // the root's attribute a, read leniently
        const char* refused;  // in the whole reading's error; empty: read alike
    };
    const Case cases[] = {
        {"declaration without a version", "<?xml veTypen=\"1.0\" encoding=\"ISO-8859-1\"?><a a=\"W\xE4rme &#8364;\"/>",
         "Wärme €", ""},
        {"\"en\" before the encoding", "<?xml version=\"1.0\" lang=\"en\" encoding=\"ISO-8859-1\"?><a a=\"W\xE4rme\"/>",
         "Wärme", ""},
        {"blanks around the equals sign", "<?xml version=\"1.0\" encoding \t= 'latin1'?><a a=\"W\xE4rme\"/>", "Wärme", ""},
        {"ASCII under windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a a=\"W&#228;rme\"/>", "Wärme", ""},
        {"UTF-8 under an encoding not read", "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><a a=\"W\xC3\xA4rme\"/>", "Wärme",
         "the declared encoding \"EBCDIC\" is not supported"},
        {"UTF-32 with its mark", QByteArray("\xFF\xFE\0\0<\0\0\0a\0\0\0 \0\0\0a\0\0\0=\0\0\0\"\0\0\0\xE4\0\0\0\"\0\0\0/\0\0\0>\0\0\0", 44),
         "ä", "the encoding UTF-32 is not supported"},
        {"UTF-16 without a mark", QByteArray("<\0a\0 \0a\0=\0\"\0\xE4\0\"\0/\0>\0", 20), "ä", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = testsupport::WriteTestFile(QStringLiteral("Net.xml"), c.content);
        XmlDocument lenient;
        QString error;
        ASSERT_TRUE(lenient.LoadFile(path, &error)) << error.toStdString();
        EXPECT_EQ(lenient.DocumentElement().Attribute(QStringLiteral("a")), QString::fromUtf8(c.text));
        // the grid's reading of any XML refuses what the whole reading refuses
        platform::XmlReadDocument view;
        if (QByteArray(c.refused).isEmpty()) {
            ASSERT_TRUE(view.Load(c.content));
            EXPECT_EQ(view.DocumentElement().Attributes().value(0).second, QString::fromUtf8(c.text));
        } else {
            EXPECT_FALSE(view.Load(c.content));
            EXPECT_EQ(view.ErrorCode(), platform::XmlReadDocument::EncodingError);
            EXPECT_TRUE(view.ErrorReason().contains(QString::fromUtf8(c.refused))) << view.ErrorReason().toStdString();
        }
        XmlDocument whole;
        const bool read = whole.LoadFileWithRoot(path, QStringLiteral("a"), &error);
        if (QByteArray(c.refused).isEmpty()) {
            ASSERT_TRUE(read) << error.toStdString();
            EXPECT_EQ(whole.SaveString(), lenient.SaveString());
        } else {
            EXPECT_FALSE(read);
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.refused))) << error.toStdString();
        }
    }
}

TEST(XmlDocumentLoad, AFileOfTheProgramMustHaveItsRootName)
{
    struct Case {
        QByteArray content;
        bool read;
    };
    const Case cases[] = {
        {"<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>", true},
        {"<?xml version=\"1.0\"?>\n<!-- c --><SNMP_Trap/>", true},
        {"<LoRaWAN_Set_Access><SNMP_Trap_Read/></LoRaWAN_Set_Access>", false},
        {"<snmp_trap/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const QString path = testsupport::WriteTestFile(QStringLiteral("SNMP_Trap.xml"), c.content);
        XmlDocument doc;
        QString error;
        EXPECT_EQ(doc.LoadFileWithRoot(path, QStringLiteral("SNMP_Trap"), &error), c.read) << error.toStdString();
        EXPECT_EQ(doc.IsEmpty(), !c.read);
        if (!c.read) {
            EXPECT_TRUE(error.contains(QStringLiteral("\", not \"SNMP_Trap\""))) << error.toStdString();
        }
    }
}

TEST(XmlDocumentLoad, ReadsOtherEncodingsByTheirMarks)
{
    const QString text = QStringLiteral("<Par_Gen><SNMP_Agent_Location>Bözen €</SNMP_Agent_Location></Par_Gen>");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(testsupport::WriteTestFile(QStringLiteral("utf16.xml"), utf16)));
    EXPECT_EQ(doc.Root().ChildText(QStringLiteral("SNMP_Agent_Location")), QStringLiteral("Bözen €"));

    ASSERT_TRUE(doc.LoadFile(testsupport::WriteTestFile(QStringLiteral("latin1.xml"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>B\xF6zen</a>")));
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("Bözen"));
}

// The form of a parameter file: a root, its elements in order, one of them
// empty, and the version comment after the root at document level.
XmlDocument parameterFile()
{
    XmlDocument doc;
    XmlElement root = doc.CreateRoot(QStringLiteral("Par_Gen"));
    EXPECT_TRUE(doc.AppendComment(QStringLiteral("SW_VERSION = 1.000")));
    root.AppendChild(QStringLiteral("Eth_Conn_Device_Name")).SetText(QStringLiteral("gw"));
    root.AppendChild(QStringLiteral("LoRa_DataRate")).SetText(QStringLiteral("DR6\tSF7 / 250 kHz"));
    root.AppendChild(QStringLiteral("SNMP_Agent_Contact"));
    return doc;
}

TEST(XmlDocumentSave, WritesOnePieceWithoutDeclarationEndingWithTheComment)
{
    const XmlDocument doc = parameterFile();
    const QString path = testPath(QStringLiteral("ParGen.xml"));
    QString error;
    ASSERT_TRUE(doc.SaveFile(path, &error)) << error.toStdString();
    const QByteArray expected = "<Par_Gen><Eth_Conn_Device_Name>gw</Eth_Conn_Device_Name>"
                                "<LoRa_DataRate>DR6\tSF7 / 250 kHz</LoRa_DataRate>"
                                "<SNMP_Agent_Contact/></Par_Gen><!--SW_VERSION = 1.000-->";
    EXPECT_EQ(testsupport::ReadFileBytes(path), expected);
    EXPECT_EQ(doc.SaveString().toUtf8(), expected);
}

// A declaration, an instruction or a document type the program does not
// write keeps its carriage returns as read; a text's own is written as a
// reference, so that it reads back as the character it is.
TEST(XmlDocumentSave, CarriageReturnsStayWhereTheyWereRead)
{
    const QByteArray file = "<?xml-stylesheet type=\"text/xsl\"\r\n href=\"gw.xsl\"?><!DOCTYPE a [\r\n<!ELEMENT a ANY>\r\n]>"
                            "<a><!-- one\r\ntwo --><b>x&#13;y</b><![CDATA[p\rq]]><?pi a\r\nb?></a>";
    const QString path = testsupport::WriteTestFile(QStringLiteral("a.xml"), file);
    XmlDocument doc;
    QString error;
    ASSERT_TRUE(doc.LoadFileWithRoot(path, QStringLiteral("a"), &error)) << error.toStdString();
    EXPECT_EQ(doc.Root().Child(QStringLiteral("b")).Text(), QStringLiteral("x\ry"));
    ASSERT_TRUE(doc.SaveFile(path, &error)) << error.toStdString();
    const QByteArray written = testsupport::ReadFileBytes(path);
    EXPECT_TRUE(written.startsWith("<?xml-stylesheet type=\"text/xsl\"\r\n href=\"gw.xsl\"?><!DOCTYPE a [\r\n<!ELEMENT a ANY>\r\n]>"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("<b>x&#13;y</b>")) << written.toStdString();
    EXPECT_TRUE(written.contains("<?pi a\r\nb?>")) << written.toStdString();
    EXPECT_FALSE(written.contains("&#13;b?>") || written.contains("&#13;\n<!ELEMENT")) << written.toStdString();
    XmlDocument again;
    ASSERT_TRUE(again.LoadFileWithRoot(path, QStringLiteral("a"), &error)) << error.toStdString();
    EXPECT_EQ(again.SaveString(), doc.SaveString());
}

// A file whose elements stand on lines of their own is written so again, in
// its indentation and line ends; one written in one piece stays one piece.
TEST(XmlDocumentSave, TheLayoutOfTheFileReadIsKept)
{
    const QByteArray cases[] = {
        "<?xml version=\"1.0\"?>\r\n<a>\r\n\t<b>x</b>\r\n\t<c>\r\n\t\t<d k=\"1\" />\r\n\t</c>\r\n</a>\r\n<!--SW_VERSION = 1.000-->\r\n",
        "<a>\n  <b>x</b>\n  <!-- note -->\n  <c />\n</a>\n",
        "<a>\n<b>x</b>\n<c />\n</a>\n",
        "<?xml version=\"1.0\"?>\r\n<a><b>x</b><c/></a><!--SW_VERSION = 1.000-->",
    };
    for (const QByteArray& file : cases) {
        SCOPED_TRACE(file.toStdString());
        const QString path = testsupport::WriteTestFile(QStringLiteral("a.xml"), file);
        XmlDocument doc;
        QString error;
        ASSERT_TRUE(doc.LoadFileWithRoot(path, QStringLiteral("a"), &error)) << error.toStdString();
        ASSERT_TRUE(doc.SaveFile(path, &error)) << error.toStdString();
        const QByteArray expected = file.startsWith("<?xml") && !file.contains("\t<b>")
                                        ? QByteArray("<?xml version=\"1.0\"?><a><b>x</b><c/></a><!--SW_VERSION = 1.000-->")
                                        : file;
        EXPECT_EQ(testsupport::ReadFileBytes(path).toStdString(), expected.toStdString());
    }
}

// An empty element stays as it was written: a pair of tags or one empty tag.
TEST(XmlDocumentSave, EmptyElementsStayAsWritten)
{
    const QByteArray file = "<a><b></b><c/><d k=\"x/>\"></d><e k='/'/><f> </f><g></g ></a>";
    const QString path = testsupport::WriteTestFile(QStringLiteral("a.xml"), file);
    XmlDocument doc;
    QString error;
    ASSERT_TRUE(doc.LoadFileWithRoot(path, QStringLiteral("a"), &error)) << error.toStdString();
    EXPECT_EQ(doc.Root().ChildText(QStringLiteral("b"), QStringLiteral("def")), QString());
    EXPECT_EQ(doc.Root().Children().size(), 6);
    EXPECT_EQ(doc.SaveString().toUtf8().toStdString(),
              "<a><b></b><c/><d k=\"x/>\"></d><e k=\"/\"/><f> </f><g></g></a>");
    XmlDocument lenient;
    ASSERT_TRUE(lenient.LoadFile(path));
    EXPECT_EQ(lenient.SaveString(), doc.SaveString());
}

// One version comment, whatever blanks a person or another program wrote in it.
TEST(XmlDocumentSave, TheVersionCommentIsFoundInEverySpacing)
{
    const struct {
        const char* comment;
        const char* written; // the comment after SetComment
    } cases[] = {
        {"<!--SW_VERSION = 1.000-->", "<!--SW_VERSION = 1.000-->"},
        {"<!-- SW_VERSION = 1.000 -->", "<!-- SW_VERSION = 1.000 -->"},
        {"<!--SW_VERSION=1.000-->", "<!--SW_VERSION=1.000-->"},
        {"<!--\tSW_VERSION  =\t1.000\r\n-->", "<!--\tSW_VERSION  =\t1.000\n-->"},
        {"<!-- SW_VERSION = 0.900 -->", "<!--SW_VERSION = 1.000-->"},
        {"<!-- a note -->", "<!-- a note --><!--SW_VERSION = 1.000-->"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadString(QStringLiteral("<a/>") + QString::fromUtf8(c.comment)));
        ASSERT_TRUE(doc.SetComment(QStringLiteral("SW_VERSION"), QStringLiteral("SW_VERSION = 1.000")));
        EXPECT_EQ(doc.SaveString().toStdString(), QByteArray("<a/>").append(c.written).toStdString());
    }
}

TEST(XmlDocumentSave, ReadsBackWhatItWrote)
{
    const QString path = testPath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(parameterFile().SaveFile(path));
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(path));
    EXPECT_EQ(doc.Root().Name(), QStringLiteral("Par_Gen"));
    EXPECT_EQ(doc.Comments(), QStringList{QStringLiteral("SW_VERSION = 1.000")});
    EXPECT_EQ(doc.Root().ChildText(QStringLiteral("LoRa_DataRate")), QStringLiteral("DR6\tSF7 / 250 kHz"));
    EXPECT_EQ(doc.Root().ChildText(QStringLiteral("SNMP_Agent_Contact"), QStringLiteral("def")), QString());
    EXPECT_EQ(doc.Root().Children().size(), 3);
}

TEST(XmlDocumentSave, TextsAndAttributesRoundTripExactly)
{
    const QString values[] = {
        QStringLiteral("a & b < c > d \"e\" 'f'"),
        QStringLiteral("   "),
        QStringLiteral("\t"),
        QStringLiteral(" leading and trailing "),
        QStringLiteral("Bözen € 漢字 😀"),
        QStringLiteral("]]>"),
        QStringLiteral("&amp;"),
        QChar(0xFEFF) + QStringLiteral("starts with a zero-width no-break space"),
        // Put as references, and read back as the characters they name.
        QStringLiteral("vertical\vtab \x01\x1F control characters"),
        // A carriage return read back as it is, not as a line break.
        QStringLiteral("x\ry\r\nz"),
        // No XML characters, but a value keeps them as it has them.
        QStringLiteral("non-characters ") + QChar(0xFFFE) + QChar(0xFFFF),
        QString(),
    };
    XmlDocument out;
    XmlElement root = out.CreateRoot(QStringLiteral("Table"));
    for (const QString& value : values) {
        XmlElement row = root.AppendChild(QStringLiteral("row"));
        row.SetText(value);
        row.SetAttribute(QStringLiteral("Mnemonic"), value + QStringLiteral("\t\n"));
    }
    const QString path = testPath(QStringLiteral("Table.xml"));
    ASSERT_TRUE(out.SaveFile(path));

    // Read as a file of the program's own and as another program's alike.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole" : "lenient");
        XmlDocument in;
        QString error;
        ASSERT_TRUE(whole ? in.LoadFileWithRoot(path, QStringLiteral("Table"), &error) : in.LoadFile(path, &error))
            << error.toStdString();
        const QList<XmlElement> rows = in.Root().Children(QStringLiteral("row"));
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(std::size(values)));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Text(), values[i]);
            EXPECT_EQ(rows[i].Attribute(QStringLiteral("Mnemonic")), values[i] + QStringLiteral("\t\n"));
        }
    }
}

// Only the mark at the very start of a file is no part of its text: a value or
// name that begins with U+FEFF keeps it, so it survives a load and save and
// can be looked up by the name the reader reports.
TEST(XmlDocumentLoad, ALeadingZeroWidthNoBreakSpaceOfAValueOrNameIsKept)
{
    const QString mark(QChar(0xFEFF));
    const QByteArray body = "<!--\xEF\xBB\xBFnote-->"
                            "<\xEF\xBB\xBFRoot \xEF\xBB\xBF" "a=\"\xEF\xBB\xBFv\">\xEF\xBB\xBFt"
                            "<\xEF\xBB\xBF" "Child>\xEF\xBB\xBF" "c</\xEF\xBB\xBF" "Child>"
                            "</\xEF\xBB\xBFRoot>";
    XmlDocument doc;
    QString error;
    ASSERT_TRUE(doc.LoadFile(testsupport::WriteTestFile(QStringLiteral("marks.xml"), "\xEF\xBB\xBF" + body), &error))
        << error.toStdString();
    EXPECT_EQ(doc.Comments(), QStringList{mark + "note"});
    const XmlElement root = doc.DocumentElement();
    EXPECT_EQ(root.Name(), mark + "Root");
    EXPECT_EQ(root.Text(), mark + "t");
    ASSERT_EQ(root.AttributeNames(), QStringList{mark + "a"});
    EXPECT_TRUE(root.HasAttribute(root.AttributeNames().front()));
    EXPECT_EQ(root.Attribute(mark + "a"), mark + "v");
    ASSERT_EQ(root.Children().size(), 1);
    const QString childName = root.Children().front().Name();
    EXPECT_EQ(childName, mark + "Child");
    EXPECT_FALSE(root.Child(childName).IsNull());
    EXPECT_EQ(root.ChildText(childName), mark + "c");

    // The values read, written into a new document, are written as they stood.
    XmlDocument rebuilt;
    XmlElement newRoot = rebuilt.CreateRoot(QStringLiteral("r"));
    EXPECT_TRUE(newRoot.SetAttribute(QStringLiteral("a"), root.Attribute(mark + "a")));
    newRoot.SetText(root.Text());
    newRoot.AppendChild(QStringLiteral("c")).SetText(root.ChildText(childName));
    EXPECT_TRUE(rebuilt.AppendComment(doc.Comments().front()));
    EXPECT_EQ(rebuilt.SaveString().toUtf8(),
              QByteArray("<r a=\"\xEF\xBB\xBFv\">\xEF\xBB\xBFt<c>\xEF\xBB\xBF" "c</c></r><!--\xEF\xBB\xBFnote-->"));

    // Saved again, nothing is lost either: the file keeps its byte-order
    // mark and every mark inside.
    const QString path = testPath(QStringLiteral("again.xml"));
    ASSERT_TRUE(doc.SaveFile(path));
    EXPECT_EQ(testsupport::ReadFileBytes(path), "\xEF\xBB\xBF" + body);
}

TEST(XmlDocumentSave, IntoAMissingFolderFailsAndReports)
{
    const QString path = testPath(QStringLiteral("PROJECTS/gone/ParGen.xml"));
    QString error;
    EXPECT_FALSE(parameterFile().SaveFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(testPath(QStringLiteral("PROJECTS"))));
}

TEST(XmlDocumentSave, OverAFolderFailsAndLeavesItAlone)
{
    const QString path = testPath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(QDir().mkpath(path));
    testsupport::WriteTestFile(QStringLiteral("ParGen.xml/keep.txt"), "keep");
    QString error;
    EXPECT_FALSE(parameterFile().SaveFile(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::ReadFileBytes(testPath(QStringLiteral("ParGen.xml/keep.txt"))), QByteArray("keep"));
    EXPECT_EQ(QDir(testsupport::TestFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Lets no write grow a file beyond `bytes` while it lives; a write that
// would gets an error (the signal that would end the process is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(XmlDocumentSave, AFailedWriteLeavesTheOldFileIntact)
{
    const QByteArray old = "<Par_Gen><Eth_Conn_Device_Name>old</Eth_Conn_Device_Name></Par_Gen>";
    const QString path = testsupport::WriteTestFile(QStringLiteral("ParGen.xml"), old);
    XmlDocument doc;
    XmlElement root = doc.CreateRoot(QStringLiteral("Par_Gen"));
    root.AppendChild(QStringLiteral("Eth_Conn_Device_Name")).SetText(QString(4096, u'x'));

    bool saved = true;
    QString error;
    {
        FileSizeLimit limit(1024);
        saved = doc.SaveFile(path, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::ReadFileBytes(path), old);
    EXPECT_EQ(QDir(testsupport::TestFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ParGen.xml")});
}

TEST(XmlDocument, CreateRootReplacesEverything)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(QStringLiteral("<Old a=\"1\"><x/></Old><!--v-->")));
    XmlElement root = doc.CreateRoot(QStringLiteral("Ethernet_Update"));
    root.AppendChild(QStringLiteral("Version")).SetText(QStringLiteral("1000"));
    EXPECT_EQ(doc.SaveString(), QStringLiteral("<Ethernet_Update><Version>1000</Version></Ethernet_Update>"));
    EXPECT_TRUE(doc.Comments().isEmpty());

    EXPECT_TRUE(doc.CreateRoot(QStringLiteral("1bad")).IsNull());
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_FALSE(doc.AppendComment(QStringLiteral("a -- b")));
    EXPECT_FALSE(doc.AppendComment(QStringLiteral("ends with -")));
}

} // namespace
