// "OPC_UA_Client.xml": what is written, what is read, and what a file that
// cannot be read whole leaves.

#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"

#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

// Tests the XML form of the client table in both directions, in memory and without a file on disk.
// Written turns servers into text, and Read parses text and fills servers or gives a fault.
// Server, File and Lists assemble input from one full set of variable attributes, which tests
// damage by cutting or replacing a single piece. Exact strings fix the output format, while
// comparisons of written text stand in for comparing servers field by field.
QString Written(const OPC_UA_Servers& servers)
{
    platform::XmlDocument doc;
    Build_OPC_UA_Client(doc, servers);
    return doc.SaveString();
}

// Fails at two stages: text that is no XML stops at the parser with the parser's message, and XML
// of the wrong shape stops in the reader with the reader's own.
bool Read(const QString& xml, OPC_UA_Servers& servers, QString& fault)
{
    platform::XmlDocument doc;
    if (!doc.LoadString(xml, &fault))
        return false;
    return Read_OPC_UA_Client(doc, servers, fault);
}

// Holds every attribute of a variable, each with a value that differs from the reader's default
// where it has one, so a value that was not read would be noticed. Tests also cut or change single
// attributes by their exact text, including the blank after it.
const char* const Variable_Attributes =
    R"(Enable="1" DisplayName="Level" NodeType="String" NodeID="ns=2;s=Level" VarType="Float" NameSpaceIndex="2" )"
    R"(VarArray="Array" Start="1" Length="4" OnChange="1" OnCMD="0" OnTimer="1" Time="500" Position="10" )"
    R"(StartBit="3" Swap="1" Swap_Word="0" Swap_All="1" Mnemonic="tank")";

// Both texts go in with one call of arg, which replaces in a single pass, so a percent sign inside
// the variables would not be taken for a place marker.
QString Server(const QString& variables, const QString& more = QString())
{
    return QStringLiteral(R"(<OPC_UA_Server Enable="1" ServerAddress="opc.tcp://10.0.0.5:4840" )"
                          R"(Authorization="Username and Password" UserName="op" Password="pw" Certificate="" )"
                          R"(PrivateKey="" SecurityType="Sign" SecurityPolicy="Basic 256" Mnemonic="plant"%1>)"
                          R"(<OPC_UA_Variables>%2</OPC_UA_Variables></OPC_UA_Server>)")
        .arg(more, variables);
}

QString File(const QString& servers)
{
    return QStringLiteral("<OPC_UA_Client><OPC_UA_Server_List>") + servers
           + QStringLiteral("</OPC_UA_Server_List></OPC_UA_Client>");
}

// Both list elements are present even when their content is empty, because the reader refuses a
// server that lacks the write list.
QString Lists(const QString& read, const QString& write)
{
    return QStringLiteral("<OPC_UA_Read_Var>") + read + QStringLiteral("</OPC_UA_Read_Var><OPC_UA_Write_Var>") + write
           + QStringLiteral("</OPC_UA_Write_Var>");
}

// The list element is written even without servers, since a file without it is refused on reading.
TEST(OpcUaClientFile, NoServerWritesTheRootAndAnEmptyList)
{
    EXPECT_EQ(Written({}), "<OPC_UA_Client><OPC_UA_Server_List/></OPC_UA_Client>");
}

TEST(OpcUaClientFile, AttributesInTheirOrderAndWriteVariablesAsVar)
{
    OPC_UA_Servers servers;
    servers.push_back(std::make_unique<TOPC_UA_Server>());
    TOPC_UA_Server& s = *servers[0];
    s.Enable = true;
    s.ServerAddress = "opc.tcp://a";
    s.Authorization = "Anonymous";
    s.SecurityType = "None";
    s.SecurityPolicy = "None";
    auto v = std::make_unique<TOPC_UA_Variable>();
    v->DispalyName = "Cmd";
    v->SetNodeType("Numeric");
    v->SetNodeID("7");
    v->SetVarType("Int16");
    v->nameSpaceIndex = 1;
    // Array, 3 and 9 are set on purpose: a write variable is written as Var, 0 and 0 whatever it
    // holds.
    v->VarArray = "Array";
    v->Start = "3";
    v->Len = "9";
    v->OnChange = "Y";
    v->OnTimer = "N";
    v->Position = "12";
    s.Var_List_W.push_back(std::move(v));
    // "Y" is written as "1" and "N" as "0", and the unset On CMD also gives "0". The read list has
    // no variables but still appears as an empty element.
    EXPECT_EQ(Written(servers),
              R"(<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable="1" ServerAddress="opc.tcp://a" )"
              R"(Authorization="Anonymous" UserName="" Password="" Certificate="" PrivateKey="" SecurityType="None" )"
              R"(SecurityPolicy="None" Mnemonic=""><OPC_UA_Variables><OPC_UA_Read_Var/><OPC_UA_Write_Var>)"
              R"(<Variable Enable="0" DisplayName="Cmd" NodeType="Numeric" NodeID="7" VarType="Int16" )"
              R"(NameSpaceIndex="1" VarArray="Var" Start="0" Length="0" OnChange="1" OnCMD="0" OnTimer="0" )"
              R"(Time="" Position="12" StartBit="0" Swap="0" Swap_Word="0" Swap_All="0" Mnemonic=""/>)"
              R"(</OPC_UA_Write_Var></OPC_UA_Variables></OPC_UA_Server></OPC_UA_Server_List></OPC_UA_Client>)");
}

TEST(OpcUaClientFile, ReadWriteReadIsExact)
{
    // The same variable stands in both lists, so the different treatment of read and write
    // variables shows. The second server has empty lists and must survive as well.
    const QString file = File(Server(Lists(QStringLiteral("<Variable %1/>").arg(Variable_Attributes),
                                           QStringLiteral("<Variable %1/>").arg(Variable_Attributes)))
                              + Server(Lists("", "")));
    OPC_UA_Servers servers;
    QString fault;
    ASSERT_TRUE(Read(file, servers, fault)) << fault.toStdString();
    ASSERT_EQ(servers.size(), 2u);
    const TOPC_UA_Variable& r = *servers[0]->Var_List_R[0];
    EXPECT_TRUE(r.Enable);
    EXPECT_EQ(r.NodeID(), "ns=2;s=Level");
    EXPECT_EQ(r.OnChange, "Y");
    EXPECT_EQ(r.OnCMD, "N");
    EXPECT_TRUE(r.Swap && !r.Swap_Word && r.Swap_All);
    EXPECT_EQ(servers[0]->Var_List_W[0]->VarArray, "Array"); // as the file holds it; written "Var"
    // The first writing changes the write variable from Array to Var, so the input text is no fair
    // measure. From then on, reading and writing again must give the same text.
    const QString once = Written(servers);
    OPC_UA_Servers again;
    ASSERT_TRUE(Read(once, again, fault));
    EXPECT_EQ(Written(again), once);
    EXPECT_EQ(again[0]->Var_List_W[0]->VarArray, "Var");
    EXPECT_EQ(again[0]->Var_List_W[0]->Len, "0");
}

TEST(OpcUaClientFile, DefaultsOfTheGuardedAttributes)
{
    // Leaves out the array kind, Start, Length, the start bit, the swap flags, On CMD and On
    // Timer, so the file is accepted only because these have defaults.
    const QString bare = QStringLiteral(R"(<Variable Enable="yes" DisplayName="a" NodeType="Numeric" NodeID="1" )"
                                        R"(VarType="Int32" NameSpaceIndex="65537" OnChange="Y" Time="" Position="" )"
                                        R"(Mnemonic=""/>)");
    OPC_UA_Servers servers;
    QString fault;
    ASSERT_TRUE(Read(File(Server(Lists(bare, ""))), servers, fault)) << fault.toStdString();
    const TOPC_UA_Variable& v = *servers[0]->Var_List_R[0];
    // "yes" is not "1", so the variable is read as disabled and not refused.
    EXPECT_FALSE(v.Enable);
    EXPECT_EQ(v.VarArray, "Variable");
    EXPECT_EQ(v.Start, "0");
    EXPECT_EQ(v.Len, "0");
    EXPECT_EQ(v.StartBit, "0");
    EXPECT_FALSE(v.Swap_All);
    EXPECT_EQ(v.OnChange, "N"); // only "1" is on
    // The index is kept in 16 bits: 65537 is 65536 + 1, so 1 remains.
    EXPECT_EQ(v.nameSpaceIndex, 1);
}

TEST(OpcUaClientFile, TheRootIsFoundByNameAmongTheTopLevelNodes)
{
    const QString file = File(Server(Lists("", "")));
    OPC_UA_Servers plain, commented;
    QString fault;
    ASSERT_TRUE(Read(file, plain, fault));
    // Comments before and after the root are top-level nodes too, so taking the first node as the
    // root would fail here.
    ASSERT_TRUE(Read("<!-- saved by hand -->" + file + "<!-- end -->", commented, fault)) << fault.toStdString();
    EXPECT_EQ(Written(commented), Written(plain));
}

// What cannot be read whole keeps the servers read completely before it.
TEST(OpcUaClientFile, AFileNotReadableWholeKeepsTheCompleteServers)
{
    const QString good = Server(Lists(QStringLiteral("<Variable %1/>").arg(Variable_Attributes), ""));
    // QString::replace changes the string it is called on, so a copy is made and the good server
    // stays whole for the other cases.
    const QString noPassword = QString(good).replace(R"(Password="pw" )", "");
    const QString noWriteList = Server(Lists("", "")).replace("<OPC_UA_Write_Var></OPC_UA_Write_Var>", "");
    const QString badIndex = Server(Lists(QStringLiteral("<Variable %1/>").arg(Variable_Attributes).replace(
                                              R"(NameSpaceIndex="2")", R"(NameSpaceIndex="two")"),
                                          ""));
    // Reading stops at the first bad server: with good, no password, good, only one is kept,
    // although the third is complete. Faults count servers and variables from 1. A namespace index
    // of "two" is refused, unlike the too large number above, which is cut down.
    const struct {
        QString xml;
        size_t kept;
        const char* fault;
    } cases[] = {
        {"not xml", 0, ""},
        {"<Other><OPC_UA_Server_List/></Other>", 0, "no root element \"OPC_UA_Client\""},
        {"<OPC_UA_Client/>", 0, "OPC_UA_Client: no element \"OPC_UA_Server_List\""},
        {File(good + noPassword + good), 1, "server 2: no attribute \"Password\""},
        {File(good + good + noWriteList), 2, "server 3: no element \"OPC_UA_Write_Var\""},
        {File(badIndex), 0, "server 1, read, variable 1: \"NameSpaceIndex\" is not a number"},
        {File(good + QString(good).replace(R"(Time="500" )", "")), 1, "server 2, read, variable 1: no attribute \"Time\""},
    };
    for (const auto& c : cases) {
        OPC_UA_Servers servers;
        QString fault;
        EXPECT_FALSE(Read(c.xml, servers, fault)) << c.xml.toStdString();
        EXPECT_EQ(servers.size(), c.kept) << c.xml.toStdString();
        // For text that is no XML the message belongs to the parser, so its wording is not
        // compared. It only has to be there, which the last check covers for every case.
        if (*c.fault) {
            EXPECT_EQ(fault, c.fault);
        }
        EXPECT_FALSE(fault.isEmpty());
    }
}

} // namespace
