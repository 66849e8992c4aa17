// The OPC UA client file written back at OK: another program's change since
// the showing is written over only when the user agrees.

#include "tests/app/tables/network/opcua/OpcUaFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/OtherProgramActs.h"

namespace {

QByteArray ReplacedOnce(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// Two servers, one with a read and a write variable, as the editor writes them.
QByteArray TwoServers()
{
    const QByteArray variable = R"(<Variable Enable="1" DisplayName="Flow" NodeType="Numeric" NodeID="7" VarType="Int32" )"
                                R"(NameSpaceIndex="1" Time="100" Position="%1" Mnemonic="flow"/>)";
    QByteArray servers;
    for (int s = 1; s <= 2; ++s)
        servers += QByteArray(R"(<OPC_UA_Server Enable="1" ServerAddress="opc.tcp://10.0.0.%1" Authorization="Anonymous" )"
                              R"(UserName="" Password="" Certificate="" PrivateKey="" SecurityType="None" )"
                              R"(SecurityPolicy="None" Mnemonic="server%1"><OPC_UA_Variables><OPC_UA_Read_Var>%2)"
                              R"(</OPC_UA_Read_Var><OPC_UA_Write_Var>%3</OPC_UA_Write_Var></OPC_UA_Variables>)"
                              R"(</OPC_UA_Server>)")
                       .replace("%1", QByteArray::number(s))
                       .replace("%2", s == 1 ? QByteArray(variable).replace("%1", "0") : QByteArray())
                       .replace("%3", s == 1 ? QByteArray(variable).replace("%1", "8") : QByteArray());
    testsupport::WriteFileBytes(File_OPC_UA_Client,
                                "<OPC_UA_Client><OPC_UA_Server_List>" + servers + "</OPC_UA_Server_List></OPC_UA_Client>");
    OPC_UA_Servers read;
    QString error;
    EXPECT_TRUE(Read_OPC_UA_Client_File(File_OPC_UA_Client, read, error)) << error.toStdString();
    EXPECT_TRUE(Write_OPC_UA_Client_File(File_OPC_UA_Client, read, error)) << error.toStdString();
    return testsupport::ReadFileBytes(File_OPC_UA_Client);
}

class OpcUaClientReadBack : public opcuatest::OpcUaWindows {};

TEST_F(OpcUaClientReadBack, OkAsksBeforeItWritesOverAnotherProgramsChange)
{
    const QByteArray original = TwoServers();
    const testsupport::WriterUnderTest writer{
        File_OPC_UA_Client, original, Lang_Format(1047, {File_OPC_UA_Client}), Lang_Texts[5538],
        [&](const std::function<void()>& between) {
            return Open([&] {
                between();
                testsupport::Click(FOPC_UA_Client_Access->Btn_OK);
            }) == mrOk;
        }};
    const testsupport::FormatEdits edits{
        [](const QByteArray& read) { return ReplacedOnce(read, "opc.tcp://10.0.0.2", "opc.tcp://10.0.0.9"); },
        [](const QByteArray& read) { return ReplacedOnce(read, "<OPC_UA_Server_List>", "<OPC_UA_Server_List><!--plant-->"); },
        [](const QByteArray& read) {
            const qsizetype from = read.indexOf("<OPC_UA_Server ");
            const qsizetype to = read.indexOf("</OPC_UA_Server>") + qsizetype(sizeof("</OPC_UA_Server>") - 1);
            return ReplacedOnce(read, "<OPC_UA_Server_List>", "<OPC_UA_Server_List>" + read.mid(from, to - from));
        },
    };
    const QByteArray written = testsupport::PlayOtherProgramActs(*seams, writer, edits);
    EXPECT_EQ(written.toStdString(), original.toStdString()) << "servers shown and confirmed are the file they were";
}

} // namespace
