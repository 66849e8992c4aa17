// The network file written back at OK: the editor keeps what it does not
// show and asks before it writes over another program's change.

#include "tests/app/mbus/editor/MBusEditorFixture.h"

#include "app/mbus/network/UMeter_BusFile.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/OtherProgramActs.h"

namespace {

using mbustest::MBusEditor;

QByteArray Replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// The sample network as the editor writes it, with what only the scan tool
// or a person puts there: a comment before the root and one in a node, the
// scan tool's attributes on a node and a variable, an element under a
// variable.
QByteArray NetworkWithWhatTheEditorDoesNotShow()
{
    TNodo_List nodes;
    QString error;
    testsupport::WriteFileBytes(File_M_Bus, mbustest::Meter_Network);
    EXPECT_TRUE(Load_MBus_Network(File_M_Bus, nodes, error)) << error.toStdString();
    EXPECT_TRUE(Save_MBus_Network(File_M_Bus, nodes, &error)) << error.toStdString();
    QByteArray bytes = testsupport::ReadFileBytes(File_M_Bus);
    bytes = Replaced(bytes, R"(wMBus_RSSI="0">)", R"(wMBus_RSSI="0" Secondary_address="99"><!--pump room-->)");
    bytes = Replaced(bytes, R"(Post_Operation="0"/>)",
                     R"(Post_Operation="0" ModReg="7"><Scale>0.1</Scale></Variabile>)");
    return "<!--plant A-->" + bytes;
}

TEST_F(MBusEditor, OkKeepsWhatItDoesNotShowAndAsksBeforeItWritesOverAnotherProgramsChange)
{
    const QByteArray original = NetworkWithWhatTheEditorDoesNotShow();
    testsupport::WriterUnderTest writer{
        File_M_Bus, original, Lang_Format(1047, {File_M_Bus}), Lang_Format(1109, {File_M_Bus}),
        [&](const std::function<void()>& between) {
            return Open([&] {
                between();
                testsupport::Click(E().Btn_OK);
            }) == mrOk;
        }};
    const testsupport::FormatEdits edits{
        [](const QByteArray& read) { return Replaced(read, R"(Descrizione="Meter")", R"(Descrizione="Boiler")"); },
        [](const QByteArray& read) { return Replaced(read, R"(ModReg="7")", R"(ModReg="8")"); },
        [](const QByteArray& read) {
            return Replaced(read, "<M-Bus_Network>", R"(<M-Bus_Network><Nodo Node_Enable="1" Descrizione="Top"/>)");
        },
    };
    const QByteArray written = testsupport::PlayOtherProgramActs(*seams, writer, edits);
    EXPECT_EQ(written.toStdString(), original.toStdString()) << "a network shown and confirmed is the file it was";
}

// What the editor changes goes into the element it was read from; what it
// does not show stays there, also when a node before it was removed and a
// node and a variable were added; the scan tool's identifier gives way to
// the editor's.
TEST_F(MBusEditor, ANetworkChangedInTheEditorKeepsWhatEachRecordHeldUnseen)
{
    WriteNetwork(R"(<M-Bus_Network><!--first-->)"
                 R"(<Nodo Descrizione="Gone" Node_Enable="1" Extra="g"/>)"
                 R"(<Nodo Descrizione="Kept" Node_Enable="1" Node_ID_Type="0" ID="12" Secondary_address="5">)"
                 R"(<Variabile Desc="V" Type="0" Fun_Field="0" Dim="2" ModReg="3"><Scale>2</Scale></Variabile>)"
                 R"(</Nodo></M-Bus_Network>)");
    TNodo_List nodes;
    platform::XmlDocument document;
    platform::FileReadBack file;
    QString error;
    file.Read(File_M_Bus);
    ASSERT_TRUE(Load_MBus_Network(File_M_Bus, nodes, error, &document)) << error.toStdString();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1]->Node_Pri, 12);
    nodes.erase(nodes.begin());
    nodes[0]->Node_Pri = 44;
    nodes[0]->Var_List[0]->Description = QStringLiteral("Flow");
    nodes[0]->Var_List.push_back(std::make_unique<TVariabile>(*nodes[0]->Var_List[0]));
    nodes[0]->Var_List.back()->Description = QStringLiteral("Copy");
    nodes.push_back(std::make_unique<TNodo>());
    nodes.back()->Description = QStringLiteral("New");
    ASSERT_TRUE(Save_MBus_Network_Into(document, file, nodes, &error)) << error.toStdString();

    TNodo_List back;
    platform::XmlDocument reread;
    ASSERT_TRUE(Load_MBus_Network(File_M_Bus, back, error, &reread)) << error.toStdString();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->Node_Pri, 44) << "the editor's identifier, not the scan tool's";
    const platform::XmlElement kept = back[0]->Read_From.Element;
    EXPECT_EQ(kept.Attribute("Descrizione"), "Kept");
    EXPECT_EQ(kept.Attribute("Secondary_address"), "5");
    EXPECT_FALSE(kept.HasAttribute("ID"));
    ASSERT_EQ(back[0]->Var_List.size(), 2u);
    const platform::XmlElement flow = back[0]->Var_List[0]->Read_From.Element;
    EXPECT_EQ(flow.Attribute("Desc"), "Flow");
    EXPECT_EQ(flow.Attribute("ModReg"), "3");
    EXPECT_EQ(flow.ChildText("Scale"), "2");
    const platform::XmlElement copy = back[0]->Var_List[1]->Read_From.Element;
    EXPECT_EQ(copy.Attribute("Desc"), "Copy");
    EXPECT_FALSE(copy.HasAttribute("ModReg")) << "a copy is a new record";
    const platform::XmlElement added = back[1]->Read_From.Element;
    EXPECT_EQ(added.Attribute("Descrizione"), "New");
    EXPECT_FALSE(added.HasAttribute("Secondary_address"));
    const QByteArray bytes = ReadNetwork();
    EXPECT_TRUE(bytes.startsWith("<M-Bus_Network><!--first--><Nodo Descrizione=\"Kept\"")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("Gone"));
    EXPECT_TRUE(bytes.endsWith("</M-Bus_Network><!--SW_VERSION = 1.002-->")) << bytes.toStdString();
}

} // namespace
