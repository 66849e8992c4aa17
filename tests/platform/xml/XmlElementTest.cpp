/*
 * Checks how XML held in memory is read, changed and written back through element handles. A
 * typical test parses a literal with load, steps from Root to the element it needs, and compares
 * what the handle returns or what SaveString gives after an edit. Handles point into their
 * document rather than holding a copy, so a change made through one shows in the next SaveString,
 * and the document has to stay in scope while they are used. A lookup that finds nothing gives a
 * null handle, which can still be called, so chained lookups need no check between the steps.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlElement;

namespace {

// The text is taken as UTF-8, so a literal with bytes past ASCII has to spell them in that
// encoding.
XmlDocument load(const char* xml)
{
    XmlDocument doc;
    QString error;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function returning
    // void. After a failed parse the test therefore goes on with the document as it is, and later
    // failures may only follow from this one.
    EXPECT_TRUE(doc.LoadString(QString::fromUtf8(xml), &error)) << error.toStdString();
    return doc;
}

TEST(XmlElementRead, MissingOrUnreadableValuesGiveTheDefault)
{
    const XmlDocument doc = load(
        "<Conf_Settings>"
        "<lastproj><projectname></projectname></lastproj>"
        "<lastipadd><ipaddress><b>1</b></ipaddress></lastipadd>"
        "<row Enable=\"\" NumByte=\"4\"/>"
        "</Conf_Settings>");
    const XmlElement root = doc.Root();
    const QString def = QStringLiteral("default");

    // present but empty: the empty text, not the default
    EXPECT_EQ(root.Child(QStringLiteral("lastproj")).ChildText(QStringLiteral("projectname"), def), QString());
    // holds elements instead of text
    EXPECT_EQ(root.Child(QStringLiteral("lastipadd")).ChildText(QStringLiteral("ipaddress"), def), def);
    // missing anywhere along the path
    EXPECT_EQ(root.Child(QStringLiteral("lastlang")).ChildText(QStringLiteral("language"), def), def);
    // Differs from the element in the file by its first letter only: lookups are case-sensitive,
    // so the default comes back.
    EXPECT_EQ(root.ChildText(QStringLiteral("Lastproj"), def), def);

    const XmlElement row = root.Child(QStringLiteral("row"));
    // An attribute written as "" counts as present, so the default is not used. QString compares
    // null and empty as equal, so this line shows that the text is empty, not which of the two it
    // is.
    EXPECT_EQ(row.Attribute(QStringLiteral("Enable"), def), QString());
    EXPECT_TRUE(row.HasAttribute(QStringLiteral("Enable")));
    EXPECT_EQ(row.Attribute(QStringLiteral("NumByte"), def), QStringLiteral("4"));
    EXPECT_EQ(row.Attribute(QStringLiteral("numbyte"), def), def);
    EXPECT_FALSE(row.HasAttribute(QStringLiteral("Time")));

    // The null handle answers as an element without content would: defaults for attributes, no
    // text, no children. This is what lets the lookup of "lastlang" above go on to ChildText.
    const XmlElement none = root.Child(QStringLiteral("nothing"));
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Attribute(QStringLiteral("Enable"), def), def);
    EXPECT_EQ(none.Text(), QString());
    EXPECT_TRUE(none.Children().isEmpty());
}

TEST(XmlElementRead, WhitespaceOnlyTextIsKeptButIndentationIsNotText)
{
    const XmlDocument doc = load(
        "<Par_Gen>\n"
        "  <SNMP_Agent_Contact>   </SNMP_Agent_Contact>\n"
        "  <SNMP_Agent_Location>\t</SNMP_Agent_Location>\n"
        "  <SNMP_Agent_User> a b </SNMP_Agent_User>\n"
        "</Par_Gen>\n");
    // Spaces and tabs that are the sole content of an element are its value and come back
    // unchanged, three spaces as three spaces. The line breaks and indents between the children of
    // Par_Gen are dropped, so the root's own text is empty.
    const XmlElement root = doc.Root();
    EXPECT_EQ(root.ChildText(QStringLiteral("SNMP_Agent_Contact")), QStringLiteral("   "));
    EXPECT_EQ(root.ChildText(QStringLiteral("SNMP_Agent_Location")), QStringLiteral("\t"));
    EXPECT_EQ(root.ChildText(QStringLiteral("SNMP_Agent_User")), QStringLiteral(" a b "));
    EXPECT_EQ(root.Text(), QString());
    EXPECT_EQ(root.Children().size(), 3);
}

TEST(XmlElementRead, AttributeOrderIsKeptAsWritten)
{
    XmlDocument doc = load("<LoRaWAN_Set_Access><row Enable=\"Y\" StartByte=\"0\" NumByte=\"4\" Mnemonic=\"\"/></LoRaWAN_Set_Access>");
    // Not const, since the attributes are changed through this handle below and the result is read
    // from doc.
    XmlElement row = doc.Root().Child(QStringLiteral("row"));
    const QStringList order{QStringLiteral("Enable"), QStringLiteral("StartByte"), QStringLiteral("NumByte"), QStringLiteral("Mnemonic")};
    EXPECT_EQ(row.AttributeNames(), order);

    // changing a value keeps its place; a new attribute goes last
    EXPECT_TRUE(row.SetAttribute(QStringLiteral("StartByte"), QStringLiteral("8")));
    EXPECT_TRUE(row.SetAttribute(QStringLiteral("FPort"), QStringLiteral("2")));
    // The full string is compared, so this also shows that the empty Mnemonic is written as "" and
    // not left out, and that saving adds no declaration or line breaks to a source that had none.
    EXPECT_EQ(doc.SaveString(),
        QStringLiteral("<LoRaWAN_Set_Access><row Enable=\"Y\" StartByte=\"8\" NumByte=\"4\" Mnemonic=\"\" FPort=\"2\"/></LoRaWAN_Set_Access>"));
}

TEST(XmlElementRead, ChildrenAreElementsInDocumentOrder)
{
    const XmlDocument doc = load(
        "<S><LoRaWAN_Uplink><!-- c --><row n=\"1\"/><?row pi?><Row n=\"2\"/>text<row n=\"3\"/></LoRaWAN_Uplink></S>");
    // Without a name, Children passes over the comment, the processing instruction and the text,
    // but takes "Row" along with "row". With a name it compares the letter case too, so the list
    // of "row" below holds n=1 and n=3 and leaves out n=2.
    const XmlElement section = doc.Root().Child(QStringLiteral("LoRaWAN_Uplink"));
    QStringList all;
    for (const XmlElement& child : section.Children())
        all.append(child.Attribute(QStringLiteral("n")));
    EXPECT_EQ(all, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    const QList<XmlElement> rows = section.Children(QStringLiteral("row"));
    // Fatal, because rows[1] is read next and would be out of range in a shorter list.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].Attribute(QStringLiteral("n")), QStringLiteral("3"));
    // Of several children with the same name, Child gives the first.
    EXPECT_EQ(section.Child(QStringLiteral("row")).Attribute(QStringLiteral("n")), QStringLiteral("1"));
    EXPECT_EQ(section.Text(), QStringLiteral("text"));
}

TEST(XmlElementRead, TheWalkWithoutListsSeesTheSameElementsAndRawTexts)
{
    const XmlDocument doc = load(
        "<S><!-- c --><row n=\"1\" e=\"\"/>text<?pi x?><Row n=\"caf\xC3\xA9 &amp; co\"/><!-- d --></S>");
    const XmlElement root = doc.Root();
    QStringList walked;
    // The walk ends on a null handle, not on a count. The comment before the first row, the text
    // and the instruction between the rows and the comment after the last one are stepped over,
    // leaving two turns.
    for (XmlElement child = root.FirstChildElement(); !child.IsNull(); child = child.NextSiblingElement())
        walked.append(QString::fromUtf8(child.NameUtf8()) + QLatin1Char('=') + QString::fromUtf8(child.AttributeUtf8("n")));
    EXPECT_EQ(walked, (QStringList{QStringLiteral("row=1"), QString::fromUtf8("Row=caf\xC3\xA9 & co")}));

    const XmlElement row = root.FirstChildElement();
    EXPECT_STREQ(row.AttributeUtf8("e"), ""); // present but empty
    // A missing attribute gives a null pointer and an empty one gives "", so a caller can tell
    // them apart but has to check the pointer before using it as a string.
    EXPECT_EQ(row.AttributeUtf8("x"), nullptr);
    EXPECT_TRUE(row.FirstChildElement().IsNull());
    EXPECT_TRUE(row.NextSiblingElement().NextSiblingElement().IsNull());
    // On a null handle the name is an empty string, while an attribute is a null pointer, as it is
    // for an attribute that is missing.
    EXPECT_STREQ(XmlElement().NameUtf8(), "");
    EXPECT_EQ(XmlElement().AttributeUtf8("n"), nullptr);
    EXPECT_TRUE(XmlElement().FirstChildElement().IsNull());
}

TEST(XmlElementWrite, SetTextReplacesTheContent)
{
    XmlDocument doc = load("<a><b>old<c/>more</b></a>");
    XmlElement b = doc.Root().Child(QStringLiteral("b"));
    // Everything inside goes, the element c included, and not just the text on either side of it.
    // SetOwnText, tested next, is the call that keeps the other nodes.
    b.SetText(QStringLiteral("new"));
    EXPECT_EQ(doc.SaveString(), QStringLiteral("<a><b>new</b></a>"));
    // Empty text leaves no text node behind, so b is written as an empty tag. The same handle
    // serves for both calls, since only the content of b is replaced.
    b.SetText(QString());
    EXPECT_EQ(doc.SaveString(), QStringLiteral("<a><b/></a>"));
}

// Only the element's own text is replaced: what else stands inside it stays
// where it stood, and the same text changes nothing (a CDATA section stays one).
TEST(XmlElementWrite, SetOwnTextKeepsWhatElseStandsInside)
{
    // The new text takes the place of the first text and later texts are removed: "one", comment,
    // "two" set to "three" gives "three", comment. With no text there yet, it goes in front of
    // what stands inside. Empty text removes the old one and adds nothing. A CDATA section given a
    // different text becomes ordinary text, so "a<b" is then written as a&lt;b.
    const struct {
        const char* file;
        const char* text;
        const char* written;
    } cases[] = {
        {"<a><b>0001<!-- from the console --></b></a>", "0002", "<a><b>0002<!-- from the console --></b></a>"},
        {"<a><b><!-- note -->old<?pi x?></b></a>", "new", "<a><b><!-- note -->new<?pi x?></b></a>"},
        {"<a><b>one<!-- x -->two</b></a>", "three", "<a><b>three<!-- x --></b></a>"},
        {"<a><b><!-- x --></b></a>", "v", "<a><b>v<!-- x --></b></a>"},
        {"<a><b>old<!-- x --></b></a>", "", "<a><b><!-- x --></b></a>"},
        {"<a><b><![CDATA[same]]></b></a>", "same", "<a><b><![CDATA[same]]></b></a>"},
        {"<a><b><![CDATA[old]]><!-- x --></b></a>", "a<b", "<a><b>a&lt;b<!-- x --></b></a>"},
        {"<a><b/></a>", "", "<a><b/></a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        XmlDocument doc = load(c.file);
        doc.Root().Child(QStringLiteral("b")).SetOwnText(QString::fromUtf8(c.text));
        EXPECT_EQ(doc.SaveString().toStdString(), c.written);
    }
}

// A name the file nearly spells: another letter case, a namespace prefix.
TEST(XmlElementRead, NearNamesDifferOnlyByLetterCaseOrAPrefix)
{
    // The local name is what follows the last colon, so "x:y:enable" counts as "enable" and
    // "Enable:x" as "x". "same" compares local names without regard to letter case; "near" is that
    // minus the exact spelling, which is why "Enable" alone has same true and near false.
    const struct {
        const char* written;
        bool same, near;
    } cases[] = {
        {"Enable", true, false},      {"enable", true, true},       {"ENABLE", true, true},
        {"lw:Enable", true, true},    {"x:y:enable", true, true},   {"Enabled", false, false},
        {"lw:Enabled", false, false}, {"Enable:x", false, false},   {"", false, false},
        {":Enable", true, true},      {"xmlns:Enable", true, true}, {"E nable", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(platform::SameXmlLocalName(QString::fromUtf8(c.written), QStringLiteral("Enable")), c.same);
        EXPECT_EQ(platform::NearXmlName(QString::fromUtf8(c.written), QStringLiteral("Enable")), c.near);
    }
}

TEST(XmlElementWrite, RefusesNamesAndCommentsThatWouldBreakTheFile)
{
    XmlDocument doc;
    XmlElement root = doc.CreateRoot(QStringLiteral("Root"));
    // Half of a surrogate pair is no character (it would be written as "?")
    // and U+FFFE and U+FFFF are none XML has.
    const QChar high(0xD83D), low(0xDE00);
    // The entries fail in different ways: no name at all, a digit or hyphen in first place, a
    // space or markup character inside, and surrogates without their partner. In low + high both
    // halves are there but in the wrong order, so neither forms a pair.
    for (const QString& bad : {QString(), QStringLiteral("1st"), QStringLiteral("a b"), QStringLiteral("a<b"),
                               QStringLiteral("-x"), QStringLiteral("a\"b"), QString(high) + u'a',
                               QStringLiteral("a") + high, QStringLiteral("a") + low + high,
                               QString(low) + QStringLiteral("ab"), QStringLiteral("a") + QChar(0xFFFF),
                               QStringLiteral("a") + QChar(0xFFFE)}) {
        SCOPED_TRACE(bad.toStdString());
        // Element and attribute names follow the same rule. A refused call must also leave nothing
        // behind, which the counts after rereading check.
        EXPECT_TRUE(root.AppendChild(bad).IsNull());
        EXPECT_FALSE(root.SetAttribute(bad, QStringLiteral("v")));
    }
    // XML does not allow "--" inside a comment, so this text could not be read back.
    EXPECT_FALSE(root.AppendComment(QStringLiteral("a--b")));
    // High followed by low is one character beyond U+FFFF, which XML allows in names, so the last
    // entry is accepted although its halves are refused above.
    for (const QString& good : {QStringLiteral("Ope_WID_Data"), QStringLiteral("x.y-z"), QStringLiteral("Größe"), QStringLiteral("_a1"),
                                QStringLiteral("a") + high + low}) {
        SCOPED_TRACE(good.toStdString());
        EXPECT_FALSE(root.AppendChild(good).IsNull());
        EXPECT_TRUE(root.SetAttribute(good, QStringLiteral("v")));
    }
    EXPECT_TRUE(root.AppendComment(QStringLiteral(" note ")));

    XmlDocument reread;
    QString error;
    EXPECT_TRUE(reread.LoadString(doc.SaveString(), &error)) << error.toStdString();
    // Five accepted names give five children and five attributes. The comment is not counted among
    // the children, and a higher number would mean that a refused name had been written.
    EXPECT_EQ(reread.Root().Children().size(), 5);
    EXPECT_EQ(reread.Root().AttributeNames().size(), 5);
    EXPECT_FALSE(reread.Root().Child(QStringLiteral("a") + high + low).IsNull());
}

TEST(XmlElementWrite, NullHandleWritesNothing)
{
    XmlElement none;
    EXPECT_TRUE(none.AppendChild(QStringLiteral("a")).IsNull());
    EXPECT_FALSE(none.SetAttribute(QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_FALSE(none.AppendComment(QStringLiteral("c")));
    // SetText returns nothing, so here a null handle ignores the call without a sign, where the
    // other calls report it by a null handle or false.
    none.SetText(QStringLiteral("t"));
    EXPECT_EQ(none.Text(), QString());
}

// Moving a child places it beside its sibling and leaves every other node
// (comments too) where it stood; a node of another parent is refused.
TEST(XmlElementEdit, MovedAndRemovedChildrenLeaveTheOtherNodesInPlace)
{
    XmlDocument doc = load("<r><a/><!--c--><b/><c/></r>");
    XmlElement root = doc.Root();
    // These handles stay usable through the moves below, because a move relinks the same node
    // instead of making a new one.
    const XmlElement a = root.Child("a"), b = root.Child("b"), c = root.Child("c");
    EXPECT_TRUE(root.MoveChildBefore(c, a));
    EXPECT_EQ(doc.SaveString(), "<r><c/><a/><!--c--><b/></r>");
    EXPECT_TRUE(root.MoveChildAfter(c, b));
    EXPECT_EQ(doc.SaveString(), "<r><a/><!--c--><b/><c/></r>");
    // A null sibling stands for the end of the list: after nothing means first, before nothing
    // means last. From a, comment, b, c the first call gives b, a, comment, c and the second b,
    // comment, c, a.
    EXPECT_TRUE(root.MoveChildAfter(b, XmlElement()));
    EXPECT_TRUE(root.MoveChildBefore(a, XmlElement()));
    EXPECT_EQ(doc.SaveString(), "<r><b/><!--c--><c/><a/></r>");
    XmlDocument other = load("<s><x/></s>");
    // x belongs to another document, so root can neither move nor remove it. The last comparison
    // shows that both refusals left this document as it was.
    EXPECT_FALSE(root.MoveChildBefore(other.Root().Child("x"), a));
    EXPECT_FALSE(root.RemoveChild(other.Root().Child("x")));
    EXPECT_TRUE(root.RemoveChild(c));
    EXPECT_EQ(doc.SaveString(), "<r><b/><!--c--><a/></r>");
}

// An attribute removed is gone; the first top-level comment of a prefix takes
// its new text where it stands, and one is appended where none begins so.
TEST(XmlElementEdit, AttributesRemovedAndCommentsSetInPlace)
{
    XmlDocument doc = load(R"(<!--SW_VERSION = 0.9--><r a="1" b="2"/><!--note-->)");
    XmlElement root = doc.Root();
    EXPECT_TRUE(root.RemoveAttribute("a"));
    // The second removal finds nothing and says so with false.
    EXPECT_FALSE(root.RemoveAttribute("a"));
    // The first argument is matched against the start of the comment, and the second replaces the
    // whole comment, so it has to repeat the prefix if a later call is to find it again.
    EXPECT_TRUE(doc.SetComment("SW_VERSION", "SW_VERSION = 1.000"));
    EXPECT_EQ(doc.SaveString(), R"(<!--SW_VERSION = 1.000--><r b="2"/><!--note-->)");
    // Appending also counts as success. The new comment comes after "note", at the end of the
    // document, and Comments lists them in document order.
    EXPECT_TRUE(doc.SetComment("OTHER", "OTHER x"));
    EXPECT_EQ(doc.Comments(), QStringList({"SW_VERSION = 1.000", "note", "OTHER x"}));
}

} // namespace
