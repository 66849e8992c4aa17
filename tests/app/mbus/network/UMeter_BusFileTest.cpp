/*
 * Checks how the network file is read and written, and the captions and value lists shown for it.
 * Most load tests build a small XML text with the helpers below, write it to a test folder through
 * `load`, and compare the resulting nodes, flag and error text. Save tests go the other way and
 * compare the bytes written or load them again. Small literal differences in the inputs, such as a
 * blank or a renamed attribute, are what each case is about.
 */
#include "app/mbus/network/UMeter_BusFile.h"

#include "tests/app/mbus/network/MBusNetworkSample.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"


#include <gtest/gtest.h>

#include <functional>

namespace {

using mbustest::FullNetwork;

// The nodes are kept beside the flag because a failed load can still leave nodes behind, and
// several tests check exactly which ones.
struct Loaded {
    TNodo_List nodes;
    QString error;
    bool ok = false;
};

// Writes the content under the name M_Bus.xml before loading it. The refusal tests look for that
// name in the error text, so changing it here breaks them.
Loaded load(const QByteArray& content)
{
    Loaded l;
    const QString path = testsupport::WriteTestFile(QStringLiteral("M_Bus.xml"), content);
    l.ok = Load_MBus_Network(path, l.nodes, l.error);
    return l;
}

// Wraps the nodes in the root element the loader accepts, with no declaration and no version
// comment, so these loads also show that neither is needed.
QByteArray network(const QByteArray& nodes)
{
    return "<M-Bus_Network>" + nodes + "</M-Bus_Network>";
}

// Supplies the required Descrizione so that a case can leave it out of its own attributes. Passing
// a second Descrizione would make the XML malformed, since an attribute may appear once per
// element.
QByteArray node(const QByteArray& attributes, const QByteArray& variables = {})
{
    return "<Nodo Descrizione=\"N\" " + attributes + ">" + variables + "</Nodo>";
}

// Supplies the four required attributes, so callers add optional ones only. A case that needs
// another Type or a missing attribute has to write the element out, because repeating one here is
// malformed XML.
QByteArray variable(const QByteArray& attributes)
{
    return "<Variabile Desc=\"V\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\" " + attributes + "/>";
}

} // namespace

TEST(MBusNetworkFile, FullNetworkLoadsAndSavesBackByteForByte)
{
    const Loaded l = load(FullNetwork);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    // Asserted rather than expected, because the lines below index both nodes and would read past
    // the list if one were missing.
    ASSERT_EQ(l.nodes.size(), 2u);

    const TNodo& wired = *l.nodes[0];
    EXPECT_EQ(wired.Enable, 0);
    // Ampersand, angle brackets, quotes and a non-ASCII degree sign must all be unescaped here and
    // escaped the same way again by the save below.
    EXPECT_EQ(wired.Description, QStringLiteral("Pump & <hall> \"A\" 20°C"));
    EXPECT_EQ(wired.Node_Sec, 87654321);
    EXPECT_EQ(wired.Access_Number, -104);
    EXPECT_EQ(wired.wMBus_Key[0], QStringLiteral("0x1F"));
    EXPECT_EQ(wired.wMBus_Key[15], QStringLiteral("$FF"));
    ASSERT_EQ(wired.Var_List.size(), 2u);
    const TVariabile& v = *wired.Var_List[0];
    EXPECT_TRUE(v.Enable);
    // The largest unsigned 32-bit value, which a signed conversion could not hold.
    EXPECT_EQ(v.Storage_Number, 4294967295u);
    EXPECT_EQ(v.VIFE, 255);
    EXPECT_EQ(v.Position, 512);
    EXPECT_TRUE(v.TP_Mod_Regs);
    EXPECT_EQ(l.nodes[1]->MBus_Type, 0);
    EXPECT_EQ(l.nodes[1]->RSSI, -70);

    const QString out = testsupport::TestFolder() + QStringLiteral("/Saved.xml");
    ASSERT_TRUE(Save_MBus_Network(out, l.nodes));
    // The byte comparison covers what the field checks cannot see, such as attribute order,
    // escaping and number forms, and also the attributes not checked one by one above.
    EXPECT_EQ(testsupport::ReadFileBytes(out).toStdString(), std::string(FullNetwork));
}

TEST(MBusNetworkFile, EmptyNetworkIsRootAndCommentAlone)
{
    const QString path = testsupport::TestFolder() + QStringLiteral("/M_Bus.xml");
    ASSERT_TRUE(Save_MBus_Network(path, {}));
    // The version comment stands after the root element, not inside it, so the load below must
    // also accept a comment that follows the root.
    EXPECT_EQ(testsupport::ReadFileBytes(path), QByteArray("<M-Bus_Network/><!--SW_VERSION = 1.002-->"));
    TNodo_List nodes;
    QString error;
    EXPECT_TRUE(Load_MBus_Network(path, nodes, error));
    EXPECT_TRUE(nodes.empty());
}

TEST(MBusNetworkFile, MissingFileIsAnEmptyNetworkWithoutError)
{
    TNodo_List nodes;
    // The leftover node and the old error text show that a load clears both outputs even when
    // there is no file to read.
    nodes.push_back(std::make_unique<TNodo>());
    QString error = QStringLiteral("old");
    EXPECT_TRUE(Load_MBus_Network(testsupport::TestFolder() + QStringLiteral("/none.xml"), nodes, error));
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(error.isEmpty());
}

TEST(MBusNetworkFile, NodeAttributesTakeTheirDefaultsAndForms)
{
    using Field = std::function<qint64(const TNodo&)>;
    // Each accessor widens its field to qint64, so fields of different integer types can share one
    // table and one comparison.
    const Field enable = [](const TNodo& n) { return n.Enable; };
    const Field type = [](const TNodo& n) { return n.MBus_Type; };
    const Field state = [](const TNodo& n) { return n.Node_State; };
    const Field cut = [](const TNodo& n) { return n.Cut_After; };
    const Field key = [](const TNodo& n) { return n.wMBus_En_Key; };
    // The forms differ in small ways. "$10" and "0x10" are both hexadecimal 16, a leading blank is
    // accepted, but a trailing one makes the text no number. 99999999999 does not fit 32 bits and
    // gives 0 instead of a wrapped value. Unreadable text gives the field's own default, which is
    // 1 for MBus_Type and 0 for Node_State.
    const struct {
        const char* attributes;
        Field field;
        qint64 expected;
    } cases[] = {
        {"", enable, 1},
        {"Node_Enable=\"0\"", enable, 0},
        {"Node_Enable=\"257\"", enable, 1}, // the low byte is kept
        {"", type, 1},
        {"MBus_Type=\"abc\"", type, 1},
        {"MBus_Type=\"0\"", type, 0},
        {"Node_State=\"$10\"", state, 16},
        {"Node_State=\"0x10\"", state, 16},
        {"Node_State=\" 7\"", state, 7},
        {"Node_State=\"7 \"", state, 0},
        {"Node_State=\"-3\"", state, -3},
        {"Node_State=\"99999999999\"", state, 0},
        {"Cut_After=\"x\"", cut, 0},
        {"wMBus_En_Key=\"yes\"", key, 0},
    };
    for (const auto& c : cases) {
        const Loaded l = load(network(node(c.attributes)));
        ASSERT_TRUE(l.ok) << c.attributes;
        ASSERT_EQ(l.nodes.size(), 1u) << c.attributes;
        EXPECT_EQ(c.field(*l.nodes[0]), c.expected) << c.attributes;
    }
}

TEST(MBusNetworkFile, IdentifierComesFromIdOfTheKindNodeIdTypeNames)
{
    // A readable ID goes to the kind Node_ID_Type names, primary when it is absent, and the other
    // kind stays 1: ID 7 with type 1 gives primary 1 and secondary 7, and both 9s are ignored.
    // Without a readable ID, as with "seven", ID_Primary and ID_Secondary are each read for
    // themselves, with 1 where one is absent.
    const struct {
        const char* attributes;
        qint32 primary, secondary;
    } cases[] = {
        {"ID=\"7\" Node_ID_Type=\"1\" ID_Primary=\"9\" ID_Secondary=\"9\"", 1, 7},
        {"ID=\"7\" ID_Primary=\"9\" ID_Secondary=\"9\"", 7, 1},
        {"ID_Primary=\"5\" ID_Secondary=\"6\" Node_ID_Type=\"1\"", 5, 6},
        {"ID=\"seven\" ID_Primary=\"5\"", 5, 1},
        {"", 1, 1},
    };
    for (const auto& c : cases) {
        const Loaded l = load(network(node(c.attributes)));
        ASSERT_EQ(l.nodes.size(), 1u) << c.attributes;
        EXPECT_EQ(l.nodes[0]->Node_Pri, c.primary) << c.attributes;
        EXPECT_EQ(l.nodes[0]->Node_Sec, c.secondary) << c.attributes;
    }
}

TEST(MBusNetworkFile, VariableAttributesTakeTheirDefaultsAndForms)
{
    // Three variables in one node: one with the required attributes alone for the defaults, one
    // with odd flag and negative forms, and one with values at or past the width of their fields.
    const Loaded l = load(network(node("", variable("") + variable("Enable=\"true\" BCDtoINT=\"1\" StoNumber=\"-1\"")
                                               + variable("StoNumber=\"$FFFFFFFF\" Position=\"65537\" VIFE=\"0x1FF\""))));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const TVariabile_List& vars = l.nodes.at(0)->Var_List;
    ASSERT_EQ(vars.size(), 3u);
    // An absent Enable leaves a variable off, whereas a node without Node_Enable is on.
    EXPECT_FALSE(vars[0]->Enable);
    EXPECT_EQ(vars[0]->Position, 1);
    EXPECT_EQ(vars[0]->Storage_Number, 0u);
    EXPECT_FALSE(vars[1]->Enable); // a flag is set only by "1"
    EXPECT_TRUE(vars[1]->BCDtoINT);
    // A negative number gives 0 here and does not wrap round to 4294967295.
    EXPECT_EQ(vars[1]->Storage_Number, 0u);
    EXPECT_EQ(vars[2]->Storage_Number, 4294967295u);
    // 65537 is 0x10001, whose low 16 bits are 1.
    EXPECT_EQ(vars[2]->Position, 1);
    // 0x1FF is 511, and its low byte is 255.
    EXPECT_EQ(vars[2]->VIFE, 255);
}

TEST(MBusNetworkFile, EveryChildOfTheRootIsANodeWhateverItsName)
{
    // The elements are named X and Y on purpose: below the root, depth decides what is a node and
    // what is a variable. The count of one also shows that the comment after the root is not taken
    // for a node.
    const Loaded l = load("<M-Bus_Network><X Descrizione=\"A\"><Y Desc=\"v\" Type=\"1\" Fun_Field=\"0\" Dim=\"0\"/></X>"
                          "</M-Bus_Network>"
                          "<!--SW_VERSION = 1.002-->");
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.nodes.size(), 1u);
    EXPECT_EQ(l.nodes[0]->Description, QStringLiteral("A"));
    ASSERT_EQ(l.nodes[0]->Var_List.size(), 1u);
    EXPECT_EQ(l.nodes[0]->Var_List[0]->Type_Of_Data, 1);
}

TEST(MBusNetworkFile, RequiredAttributeStopsTheLoadKeepingWhatCameBefore)
{
    {
        SCOPED_TRACE("node 2 of 3 without Descrizione");
        // The load stops at the second node, so the first is kept, the faulty one is not added,
        // and the third is never reached although it is valid.
        const Loaded l = load(network(node("ID_Primary=\"1\"") + "<Nodo ID_Primary=\"2\"/>" + node("ID_Primary=\"3\"")));
        EXPECT_FALSE(l.ok);
        EXPECT_FALSE(l.error.isEmpty());
        ASSERT_EQ(l.nodes.size(), 1u);
        EXPECT_EQ(l.nodes[0]->Node_Pri, 1);
    }
    {
        SCOPED_TRACE("variable with Type abc");
        // Unlike a node's MBus_Type, an unreadable Type in a variable has no default and ends the
        // load. The Unit values 1 and 3 tell the variables apart, so the check on Unita proves
        // that the one kept is the first.
        const Loaded l = load(network(node("ID_Primary=\"1\"", variable("Unit=\"1\"")
                                                                   + "<Variabile Desc=\"B\" Type=\"abc\" Fun_Field=\"0\" Dim=\"0\"/>"
                                                                   + variable("Unit=\"3\""))
                                      + node("ID_Primary=\"2\"")));
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.error.contains(QStringLiteral("abc"))) << l.error.toStdString();
        ASSERT_EQ(l.nodes.size(), 1u);
        ASSERT_EQ(l.nodes[0]->Var_List.size(), 1u);
        EXPECT_EQ(l.nodes[0]->Var_List[0]->Unita, 1);
    }
    {
        // The node the load stopped in keeps its variables read before the
        // stop, and a time-point box ticked where it reserves nothing (a
        // "Flow Temperature (°C)" of a node listing by type) is read
        // unticked there too, as a save and a load of what was kept give it.
        SCOPED_TRACE("second variable without Fun_Field after a ticked time-point box");
        // The second variable spells the attribute Mun_Field, so Fun_Field is missing and the load
        // stops there, after the first variable has been read with its box ticked.
        const Loaded l = load(network(node("ID_Primary=\"1\" Var_List_Type=\"0\"",
                                           QByteArray("<Variabile Desc=\"A\" Type=\"12\" Fun_Field=\"0\" Dim=\"2\" TP_Mod_Regs=\"1\"/>")
                                               + "<Variabile Desc=\"B\" Type=\"2\" Mun_Field=\"0\" Dim=\"0\"/>")));
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.error.contains(QLatin1String("Fun_Field"))) << l.error.toStdString();
        ASSERT_EQ(l.nodes.size(), 1u);
        ASSERT_EQ(l.nodes[0]->Var_List.size(), 1u);
        EXPECT_FALSE(l.nodes[0]->Var_List[0]->TP_Mod_Regs);
        const QString out = testsupport::TestFolder() + QStringLiteral("/Kept.xml");
        ASSERT_TRUE(Save_MBus_Network(out, l.nodes));
        TNodo_List again;
        QString error;
        ASSERT_TRUE(Load_MBus_Network(out, again, error)) << error.toStdString();
        ASSERT_EQ(again.size(), 1u);
        ASSERT_EQ(again[0]->Var_List.size(), 1u);
        EXPECT_EQ(again[0]->Var_List[0]->TP_Mod_Regs, l.nodes[0]->Var_List[0]->TP_Mod_Regs);
        EXPECT_EQ(again[0]->Var_List[0]->Type_Of_Data, 12);
    }
    for (const char* missing : {"Desc", "Type", "Fun_Field", "Dim"}) {
        SCOPED_TRACE(missing);
        QByteArray v = "<Variabile Desc=\"V\" Type=\"2\" Fun_Field=\"0\" Dim=\"2\"/>";
        // Renaming the attribute, for example Type to OtherType, keeps the XML well formed, so the
        // load fails for the missing attribute and not in the parser. Including the equals sign
        // limits the replacement to the attribute name.
        v.replace(QByteArray(missing) + "=", "Other" + QByteArray(missing) + "=");
        const Loaded l = load(network(node("", v)));
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.error.contains(QLatin1String(missing))) << l.error.toStdString();
        ASSERT_EQ(l.nodes.size(), 1u);
        // The node itself stays, with no variables, because its own attributes were read before
        // the faulty variable.
        EXPECT_TRUE(l.nodes[0]->Var_List.empty());
    }
}

TEST(MBusNetworkFile, NonXmlFileGivesNoNodesAndTheReadersMessage)
{
    // Both elements are left unclosed. Malformed XML yields no nodes, even though the start tag of
    // node A is complete, while a missing attribute keeps what came before it.
    const Loaded l = load("<M-Bus_Network><Nodo Descrizione=\"A\">");
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.nodes.empty());
    EXPECT_FALSE(l.error.isEmpty());
}

TEST(MBusNetworkModel, Captions)
{
    TNodo wired;
    wired.MBus_Type = 1;
    wired.Node_Pri = 3;
    wired.Node_Sec = 7;
    wired.Node_ID_Type = 1;
    wired.Description = QStringLiteral("Pump");
    EXPECT_EQ(Nodo_Caption(wired), QStringLiteral("ID 7 - Pump"));
    // Only the identifier type changes, so the caption must switch from the secondary 7 to the
    // primary 3.
    wired.Node_ID_Type = 0;
    EXPECT_EQ(Nodo_Caption(wired), QStringLiteral("ID 3 - Pump"));

    TNodo wireless;
    wireless.MBus_Type = 0;
    wireless.wMBus_Add = QStringLiteral("12345678");
    wireless.Description = QStringLiteral("Meter");
    EXPECT_EQ(Nodo_Caption(wireless), QStringLiteral("wM-Bus Node - Address 12345678 - Meter"));

    TVariabile v;
    v.Description = QStringLiteral("Flow");
    EXPECT_EQ(Variabile_Caption(v), QStringLiteral("VAR - Flow"));
}

TEST(MBusNetworkModel, ValueLists)
{
    // The sizes together with entries at fixed positions catch an item added, dropped or moved.
    // The texts are compared exactly, spacing and spelling included.
    ASSERT_EQ(Type_Of_Data_List().size(), 26);
    EXPECT_EQ(Type_Of_Data_List()[19], QStringLiteral("Type of  Data in VIFE"));
    EXPECT_EQ(Type_Of_Data_List()[25], QStringLiteral("Bus Address"));
    ASSERT_EQ(VIFE_List().size(), 152);
    EXPECT_EQ(VIFE_List()[0], QStringLiteral("Not Selected"));
    EXPECT_EQ(VIFE_List()[95], QStringLiteral("Accumulation only if positive contributions"));
    EXPECT_EQ(VIFE_List()[151], QStringLiteral("Overflow values"));
    ASSERT_EQ(Post_Operation_List().size(), 13);
    EXPECT_EQ(Post_Operation_List()[1], QStringLiteral(" : 10"));
    EXPECT_EQ(Post_Operation_List()[12], QStringLiteral(" * 1000000"));
    EXPECT_EQ(Dimension_List()[7], QStringLiteral("Variable Length"));
    EXPECT_EQ(Function_Field_List()[1], QStringLiteral("Minimun Value"));
    EXPECT_EQ(Unit_List().size(), 11);
}

// The network file as written, and as another tool leaves it; a file whose
// root is not the network's is refused with the reason, never read as empty.
TEST(MBusNetworkFile, TheRootIsTheNetworkAfterAnyDeclarationOrComment)
{
    // Position 3 differs from the default of 1, so finding it later proves that the variable's
    // attributes were really read.
    const QByteArray nodes = node("ID_Primary=\"7\"", variable("Position=\"3\""));
    const struct {
        QByteArray content;
        bool read;
    } cases[] = {
        {network(nodes), true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + network(nodes), true},
        {"<!-- kept by hand -->\n" + network(nodes), true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- c -->" + network(nodes), true},
        {"<Other>" + nodes + "</Other>", false},
        {"<?xml version=\"1.0\"?><SCAN_M-Bus_Wired>" + nodes + "</SCAN_M-Bus_Wired>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const Loaded l = load(c.content);
        EXPECT_EQ(l.ok, c.read) << l.error.toStdString();
        if (c.read) {
            ASSERT_EQ(l.nodes.size(), 1u);
            ASSERT_EQ(l.nodes[0]->Var_List.size(), 1u);
            EXPECT_EQ(l.nodes[0]->Var_List[0]->Position, 3);
        } else {
            // The message has to name both the file and the root element that was expected.
            EXPECT_TRUE(l.error.contains(QStringLiteral("M_Bus.xml")) && l.error.contains(QStringLiteral("M-Bus_Network")))
                << l.error.toStdString();
        }
    }
}

// Entities the document type declares are read as declared, in a node's and
// a variable's description alike; one it does not declare refuses the file.
TEST(MBusNetworkFile, EntitiesTheDocumentTypeDeclaresAreReadAsDeclared)
{
    // The hall entity itself contains an escaped ampersand, so reading it takes two steps: &hall;
    // becomes "Hall 3 &amp; 4", then "Hall 3 & 4".
    const QByteArray type = "<!DOCTYPE M-Bus_Network [\n<!ENTITY hall \"Hall 3 &amp; 4\">\n<!ENTITY flow \"Flow\">\n]>\n";
    const Loaded l = load(type + "<M-Bus_Network><Nodo Descrizione=\"Pump, &hall;\" ID_Primary=\"7\">"
                          + variable("Position=\"3\"").replace("Desc=\"V\"", "Desc=\"&flow; in\"")
                          + "</Nodo></M-Bus_Network>");
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    ASSERT_EQ(l.nodes.size(), 1u);
    EXPECT_EQ(l.nodes[0]->Description, QStringLiteral("Pump, Hall 3 & 4"));
    ASSERT_EQ(l.nodes[0]->Var_List.size(), 1u);
    EXPECT_EQ(l.nodes[0]->Var_List[0]->Description, QStringLiteral("Flow in"));

    // The same document type is used again, so the only cause for refusal is that pump is not
    // among its entities.
    const Loaded undeclared = load(type + network(node("ID_Primary=\"7\"").replace("Descrizione=\"N\"", "Descrizione=\"&pump;\"")));
    EXPECT_FALSE(undeclared.ok);
    EXPECT_TRUE(undeclared.error.contains(QStringLiteral("M_Bus.xml")) && undeclared.error.contains(QStringLiteral("&pump;")))
        << undeclared.error.toStdString();
}
