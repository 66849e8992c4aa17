// The OPC UA client file written back at OK: another program's change since
// the showing is written over only when the user agrees, and what the editor
// does not show stays where it stood.

#include "tests/app/tables/network/opcua/OpcUaFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "grid/cells/columns/ExColumnGrid.h"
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

// The file with each element on a line of its own, two blanks a level, as
// a file read so is saved again.
QByteArray OnLines(const QByteArray& oneLine)
{
    QByteArray lines;
    int depth = 0;
    for (QByteArray tag : oneLine.split('>')) {
        if (tag.isEmpty())
            continue;
        tag += '>';
        const bool closing = tag.startsWith("</");
        const bool empty = tag.endsWith("/>");
        depth -= closing ? 1 : 0;
        if (empty)
            tag.replace(tag.size() - 2, 2, " />");
        lines += QByteArray(depth * 2, ' ') + tag + "\r\n";
        depth += closing || empty ? 0 : 1;
    }
    return lines;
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

// OK writes each server and variable back into the element it was read
// from: an OK that changes nothing gives the file back byte for byte, and an
// edit changes only the value edited.
TEST_F(OpcUaClientReadBack, OkKeepsWhatTheEditorDoesNotShow)
{
    const QByteArray plain = TwoServers();
    const struct {
        const char* label;
        QByteArray file;
    } cases[] = {
        {"the file as the editor writes it", plain},
        {"an attribute of a variable", ReplacedOnce(plain, R"(Mnemonic="flow"/>)", R"(Mnemonic="flow" Unit="m3"/>)")},
        {"an attribute of a server", ReplacedOnce(plain, R"(Mnemonic="server2")", R"(Mnemonic="server2" Site="north")")},
        {"an attribute of the root", ReplacedOnce(plain, "<OPC_UA_Client>", R"(<OPC_UA_Client Tool="console">)")},
        {"an element inside a server", ReplacedOnce(plain, "<OPC_UA_Variables>", "<Note>by hand</Note><OPC_UA_Variables>")},
        {"an element beside the server list",
         ReplacedOnce(plain, "</OPC_UA_Server_List>", "</OPC_UA_Server_List><Plant>north</Plant>")},
        {"comments between servers, variables and before the root",
         "<!-- by hand -->"
             + ReplacedOnce(ReplacedOnce(plain, "</OPC_UA_Server><OPC_UA_Server", "</OPC_UA_Server><!-- second --><OPC_UA_Server"),
                            "<OPC_UA_Read_Var>", "<OPC_UA_Read_Var><!-- read -->")},
        {"a line of its own for each element", OnLines(plain)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::WriteFileBytes(File_OPC_UA_Client, c.file);
        EXPECT_EQ(Open([] { testsupport::Click(FOPC_UA_Client_Access->Btn_OK); }), mrOk);
        EXPECT_EQ(testsupport::ReadFileBytes(File_OPC_UA_Client).toStdString(), c.file.toStdString());
        EXPECT_EQ(Open([] {
                      TExColumnGrid* reads = FOPC_UA_Client_Access->ACG_OPC_UA_Var_R;
                      // the grid entered, as the focus a click gives it enters it
                      FOPC_UA_Client_Access->ACG_OPC_UA_Var_Enter(reads);
                      reads->SetAllCells(2, 1, QStringLiteral("Level"));
                      testsupport::Click(FOPC_UA_Client_Access->Btn_OK);
                  }),
                  mrOk);
        EXPECT_EQ(testsupport::ReadFileBytes(File_OPC_UA_Client).toStdString(),
                  ReplacedOnce(c.file, R"(DisplayName="Flow")", R"(DisplayName="Level")").toStdString());
    }
}

} // namespace
