// The OPC UA client file written back at OK: another program's change since
// the showing is written over only when the user agrees, and what the editor
// does not show stays where it stood.

#include "tests/app/tables/network/opcua/OpcUaFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/tables/common/GridTyping.h"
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

namespace {

using testsupport::CellMiddle;

// A variable as the file holds it, with an attribute and an element of
// another tool the editor does not show ("Unit", "Note": the variable's name
// in lower case).
QByteArray ToolVariable(const char* name, int node)
{
    const QByteArray lower = QByteArray(name).toLower();
    return R"(<Variable Enable="1" DisplayName=")" + QByteArray(name) + R"(" NodeType="Numeric" NodeID=")"
           + QByteArray::number(node) + R"(" VarType="Int32" NameSpaceIndex="1" Time="100" Position=")"
           + QByteArray::number(4 * node) + R"(" Mnemonic="" Unit=")" + lower + R"("><Note>)" + lower
           + "</Note></Variable>";
}

// Each variable of a list of the file as "name unit note".
QStringList ListedVariables(const char* list)
{
    platform::XmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(File_OPC_UA_Client));
    QStringList listed;
    const platform::XmlElement server = doc.DocumentElement().Child("OPC_UA_Server_List").FirstChildElement();
    for (const platform::XmlElement& v : server.Child("OPC_UA_Variables").Child(list).Children())
        listed << (v.Attribute("DisplayName") + ' ' + v.Attribute("Unit") + ' ' + v.Child("Note").Text()).trimmed();
    return listed;
}

class OpcUaClientRowsKept : public opcuatest::OpcUaWindows {
protected:
    TFOPC_UA_Client_Access& E() { return *FOPC_UA_Client_Access; }
    // The row buttons on a row of the page's grid, as a person picks them.
    void OnRow(TExColumnGrid* grid, int row) { Click(grid->viewport(), CellMiddle(grid, 2, row)); }
    void DeleteRow(TExColumnGrid* grid, int row)
    {
        OnRow(grid, row);
        seams->AnswerMessage(mrYes);
        Click(E().Btn_DelRow);
    }
    void CopyRow(TExColumnGrid* grid, int row)
    {
        OnRow(grid, row);
        Click(E().Btn_CopyRow);
    }
    void PasteRow(TExColumnGrid* grid, int row)
    {
        OnRow(grid, row);
        Click(E().Btn_PasteRow);
    }
    // A new variable typed into an empty row.
    static void TypeVariable(TExColumnGrid* grid, int row, const QString& name, int node)
    {
        const std::pair<int, QString> cells[] = {{2, name},        {3, "Numeric"}, {4, QString::number(node)},
                                                 {5, "Int32"},     {6, "1"},       {7, "Variable"},
                                                 {10, "100"},      {11, QString::number(4 * node)},
                                                 {12, "0"}};
        for (const auto& [col, text] : cells)
            grid->SetAllCells(col, row, text);
    }
};

// Rows the user deletes, inserts, empties, moves or copies in a variable
// grid: at OK each variable goes back into its own element, with the
// attributes and elements the editor does not show, never into the element
// of the variable that stood at its place before; a variable removed takes
// its own along, and a new one has none.
TEST_F(OpcUaClientRowsKept, EachVariableKeepsWhatTheEditorDoesNotShow)
{
    const QByteArray file = "<OPC_UA_Client><OPC_UA_Server_List><OPC_UA_Server Enable=\"1\" "
                            "ServerAddress=\"opc.tcp://10.0.0.1\" Authorization=\"Anonymous\" UserName=\"\" "
                            "Password=\"\" Certificate=\"\" PrivateKey=\"\" SecurityType=\"None\" "
                            "SecurityPolicy=\"None\" Mnemonic=\"\"><OPC_UA_Variables><OPC_UA_Read_Var>"
                            + ToolVariable("A", 1) + ToolVariable("B", 2) + ToolVariable("C", 3)
                            + "</OPC_UA_Read_Var><OPC_UA_Write_Var>" + ToolVariable("V", 4) + ToolVariable("W", 5)
                            + "</OPC_UA_Write_Var></OPC_UA_Variables></OPC_UA_Server></OPC_UA_Server_List>"
                              "</OPC_UA_Client>";
    const QStringList reads = {"A a a", "B b b", "C c c"};
    const QStringList writes = {"V v v", "W w w"};
    struct Case {
        const char* label;
        bool writeGrid;
        std::function<void(TExColumnGrid*)> act;
        QStringList listed; // the acted list afterwards
    };
    const Case cases[] = {
        {"the first row deleted", false, [this](TExColumnGrid* g) { DeleteRow(g, 1); }, {"B b b", "C c c"}},
        {"a middle row deleted", false, [this](TExColumnGrid* g) { DeleteRow(g, 2); }, {"A a a", "C c c"}},
        {"the first row of the write grid deleted", true, [this](TExColumnGrid* g) { DeleteRow(g, 1); }, {"W w w"}},
        {"a row inserted above the second and filled", false,
         [this](TExColumnGrid* g) {
             OnRow(g, 2);
             Click(E().Btn_InsRow);
             TypeVariable(g, 2, "N", 9);
         },
         {"A a a", "N", "B b b", "C c c"}},
        {"a row inserted at the top of the write grid and filled", true,
         [this](TExColumnGrid* g) {
             OnRow(g, 1);
             Click(E().Btn_InsRow);
             TypeVariable(g, 1, "N", 9);
         },
         {"N", "V v v", "W w w"}},
        {"every cell of the first row emptied", false,
         [this](TExColumnGrid* g) {
             OnRow(g, 1);
             for (int c = 2; c < g->ColCount(); ++c)
                 g->SetAllCells(c, 1, QString());
         },
         {"B b b", "C c c"}},
        {"the first row moved below the last by Copy, Delete and Paste", false,
         [this](TExColumnGrid* g) {
             CopyRow(g, 1);
             DeleteRow(g, 1);
             PasteRow(g, 3);
         },
         {"B b b", "C c c", "A a a"}},
        {"a deleted variable typed in again", false,
         [this](TExColumnGrid* g) {
             DeleteRow(g, 2);
             TypeVariable(g, 3, "B", 2);
         },
         {"A a a", "C c c", "B b b"}},
        {"a row copied onto an empty row", false,
         [this](TExColumnGrid* g) {
             CopyRow(g, 1);
             PasteRow(g, 4);
         },
         {"A a a", "B b b", "C c c", "A"}},
        {"a row pasted over another", false,
         [this](TExColumnGrid* g) {
             CopyRow(g, 3);
             seams->AnswerMessage(mrYes); // the row in use is written over
             PasteRow(g, 1);
         },
         {"C a a", "B b b", "C c c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::WriteFileBytes(File_OPC_UA_Client, file);
        EXPECT_EQ(Open([&] {
                      E().PC_OPC_UA_Vars->SetActivePage(c.writeGrid ? E().TS_OPC_UA_Var_Write : E().TS_OPC_UA_Var_Read);
                      TExColumnGrid* grid = c.writeGrid ? E().ACG_OPC_UA_Var_W : E().ACG_OPC_UA_Var_R;
                      // the grid entered, as the focus a click gives it enters it
                      E().ACG_OPC_UA_Var_Enter(grid);
                      c.act(grid);
                      Click(E().Btn_OK);
                  }),
                  mrOk);
        EXPECT_EQ(ListedVariables("OPC_UA_Read_Var").join(" | ").toStdString(),
                  (c.writeGrid ? reads : c.listed).join(" | ").toStdString());
        EXPECT_EQ(ListedVariables("OPC_UA_Write_Var").join(" | ").toStdString(),
                  (c.writeGrid ? c.listed : writes).join(" | ").toStdString());
    }
}

} // namespace
