/*
 * Loads XML bytes into a read-only document and checks the view of its nodes. Load has to succeed
 * before DocumentElement gives a usable root; after a failure the root is null, and ErrorCode and
 * ErrorLine describe the fault. Names turns a node list into names so that a whole level can be
 * compared at once.
 */
#include "platform/xml/XmlNodeView.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

QStringList Names(const QList<XmlNodeView>& nodes)
{
    QStringList names;
    for (const XmlNodeView& n : nodes)
        names << n.NodeName();
    return names;
}

} // namespace

TEST(XmlNodeView, ChildrenAreElementsAndTextsOnly)
{
    XmlReadDocument doc;
    ASSERT_TRUE(doc.Load("<r>\n  <!-- note -->\n  <?pi x?>\n  <a>1</a>\n  <b><![CDATA[x<y]]></b> tail <c/>\n</r>"));
    const XmlNodeView root = doc.DocumentElement();
    const QList<XmlNodeView> children = root.ChildNodes();
    // Indentation between the elements yields no node, but " tail " does, with its spaces kept.
    EXPECT_EQ(Names(children), (QStringList{"a", "b", "#text", "c"}));
    EXPECT_EQ(children[1].ChildNodes().size(), 1);
    EXPECT_TRUE(children[1].ChildNodes()[0].IsText());
    EXPECT_EQ(children[1].Text(), QStringLiteral("x<y"));
    // Text joins the texts of all levels in document order: "1", "x<y" and " tail ".
    EXPECT_EQ(root.Text(), QStringLiteral("1x<y tail "));
}

TEST(XmlNodeView, AttributesKeepTheirOrderAndEntitiesResolveOnce)
{
    XmlReadDocument doc;
    ASSERT_TRUE(doc.Load("<r z=\"1\" a=\"&amp;lt;\" m=\"$amp;\">a&amp;b&#233;</r>"));
    const XmlNodeView root = doc.DocumentElement();
    // "&amp;lt;" becomes "&lt;" and stops there; resolving it twice would give "<".
    const QList<QPair<QString, QString>> expected{{"z", "1"}, {"a", "&lt;"}, {"m", "$amp;"}};
    EXPECT_EQ(root.Attributes(), expected);
    EXPECT_EQ(root.Text(), QStringLiteral("a&b\u00e9"));
}

TEST(XmlNodeView, TheDeclaredLatin1EncodingIsRead)
{
    XmlReadDocument doc;
    ASSERT_TRUE(doc.Load(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<r>caf\xe9</r>")));
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("caf\u00e9"));
}

TEST(XmlNodeView, AFaultNamesTheParsersStatusAndLine)
{
    struct Case {
        const char* xml;
        int line;
    };
    const Case cases[] = {
        {"<r>\n<a>\n</b>\n</r>", 3},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<r>\xe9\n\xe9</x>", 3},
        {"<r>\n<a x=1/>\n</r>", 2},
        {"", 1},
    };
    for (const Case& k : cases) {
        XmlReadDocument doc;
        EXPECT_FALSE(doc.Load(QByteArray(k.xml))) << k.xml;
        EXPECT_NE(doc.ErrorCode(), 0) << k.xml;
        EXPECT_EQ(doc.ErrorLine(), k.line) << k.xml;
        EXPECT_TRUE(doc.DocumentElement().IsNull());
    }
}
