// Editing the network through the tree's pop-up menu, the pastes through the
// new identifier dialog, leaving the editor and importing another network.

#include "tests/app/mbus/MBusTestHelpers.h"
#include "tests/app/mbus/editor/MBusEditorFixture.h"

#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/window/PopupMenu.h"
#include "tests/app/tables/common/GridTyping.h"

namespace {

using mbustest::MBusEditor;
using testsupport::Click;

// The values are positions in the menu, separators included: 3 and 6 are the dividing lines and
// have no name here. Position 0 is used to open the menu without choosing an item.
enum MenuItem { CopyVariable = 1, PasteVariable = 2, CopyNode = 4, PasteNode = 5, DeleteItem = 7 };

using mbustest::T;

TEST_F(MBusEditor, TheMenuOpensOnARightClickWithItsItemsAndPasteItemsFollowTheCopies)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        Menu(0);
        // The list of showings grows with every menu or message, so this entry is read before the
        // next one is opened; later checks call back() again.
        const platform::ShownModal& shown = seams->Shown().back();
        EXPECT_EQ(shown.kind, platform::ModalKind::PopupMenu);
        EXPECT_EQ(shown.items, QStringList({"Copy Variable", "Paste Variable", "-", "Copy Node", "Paste Node", "-",
                                            "Delete Item"}));
        // One flag per position, with separators counted as disabled. Copy and delete are enabled
        // even with nothing selected, and the two paste items wait for a copy of their own kind.
        EXPECT_EQ(shown.itemsEnabled, QList<bool>({true, false, false, true, false, false, true}));

        Menu(PasteVariable); // disabled: nothing happens, not even its message
        EXPECT_TRUE(NewMessages().isEmpty());
        Ok();
        // Calling the handler directly goes round the disabled item, so the refusal inside the
        // handler is reached as well.
        E().PasteVariable1Click(nullptr);
        EXPECT_EQ(NewMessages(), QStringList({T(1901)}));
        const auto ok = [this] { Ok(); };
        // What is selected decides the answer. With nothing selected both copies are refused, each
        // with its own text; with a node selected, copying a variable is refused with a third one.
        Menu(CopyNode, ok);
        EXPECT_EQ(NewMessages(), QStringList({T(1899)}));
        Menu(CopyVariable, ok);
        EXPECT_EQ(NewMessages(), QStringList({T(1898)}));
        ClickEntry(Entry(0));
        Menu(CopyVariable, ok);
        EXPECT_EQ(NewMessages(), QStringList({T(1897)}));
        Menu(CopyNode);
        ClickEntry(Entry(0, 0));
        Menu(CopyVariable);
        EXPECT_TRUE(NewMessages().isEmpty());
        Menu(0);
        EXPECT_EQ(seams->Shown().back().itemsEnabled, QList<bool>({true, true, false, true, true, false, true}));
        EXPECT_FALSE(E().Is_Change()) << "copying changes nothing";
    });
    // The editor has closed by now, and the copied variable is still held. The second showing
    // relies on this to offer both paste items at once.
    ASSERT_NE(E().Copy_Var(), nullptr);
    EXPECT_EQ(E().Copy_Var()->Description, "Flow");
    Open([&] {
        Menu(0);
        EXPECT_EQ(seams->Shown().back().itemsEnabled, QList<bool>({true, true, false, true, true, false, true}))
            << "a copy survives to the next showing";
    });
}

// Three deletions run from the inside out without a click in between, because each one moves the
// selection up a level: from the variable to its node, then to the whole network. Each level asks
// its own question.
TEST_F(MBusEditor, DeleteAsksByWhatIsSelectedAndKeepsTreeAndListsInStep)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        ClickEntry(Entry(0, 0));
        // With No as the answer, the list and the change flag must both stay as they were.
        Menu(DeleteItem, [&] { seams->AnswerMessage(mrNo); });
        EXPECT_EQ(NewMessages(), QStringList({T(1895)}));
        EXPECT_EQ(E().Nodi_List()[0]->Var_List.size(), 1u);
        EXPECT_FALSE(E().Is_Change());
        const auto yes = [&] { seams->AnswerMessage(mrYes); };
        Menu(DeleteItem, yes);
        EXPECT_TRUE(E().Nodi_List()[0]->Var_List.empty());
        EXPECT_EQ(Entry(0)->childCount(), 0);
        EXPECT_EQ(E().IND_NODO(), 0) << "the node of the deleted variable is selected";
        EXPECT_EQ(E().IND_VAR(), -1);

        // No entry is clicked here: the deletion of the variable left its node selected, so the
        // same menu item now asks about the node.
        Menu(DeleteItem, yes);
        EXPECT_EQ(NewMessages(), QStringList({T(1895), T(1894)}));
        ASSERT_EQ(E().Nodi_List().size(), 1u);
        EXPECT_EQ(Captions(E().NODE_ORIG()), QStringList({"wM-Bus Node - Address 12345678 - Radio"}));
        // With no node selected, the next deletion applies to the whole network, and the button
        // goes back from modifying to adding.
        EXPECT_EQ(E().IND_NODO(), -1);
        EXPECT_EQ(E().btn_Add_Node->Caption(), "ADD NODE");

        Menu(DeleteItem, yes);
        EXPECT_EQ(NewMessages(), QStringList({T(1893)}));
        EXPECT_TRUE(E().Nodi_List().empty());
        // The root entry is not deleted with the nodes; an empty network is still shown and saved
        // as an empty root element.
        ASSERT_EQ(E().TW->topLevelItemCount(), 1);
        EXPECT_EQ(E().NODE_ORIG()->text(0), "M-Bus Network");
        EXPECT_EQ(E().NODE_ORIG()->childCount(), 0);
        EXPECT_TRUE(E().Is_Change());
        Click(E().Btn_OK);
    });
    EXPECT_EQ(ReadNetwork(), QByteArray("<M-Bus_Network/><!--SW_VERSION = 1.002-->"));
}

TEST_F(MBusEditor, APastedVariableTakesTheRegistersTypedIntoTheDialog)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        ClickEntry(Entry(0, 0));
        Menu(CopyVariable);
        ClickEntry(Entry(1));
        // The dialog starts with the registers of the copy and refuses OK until they no longer
        // collide. It stays open after each refusal, so one handler can try three times.
        Menu(PasteVariable, [&] { seams->HandleModal(Dialog(), [&] {
            TExColumnGrid* grid = Dialog().ESG_MR_Var;
            EXPECT_EQ(Dialog().Form_Type, 2);
            EXPECT_EQ(Dialog().Caption(), "New Variable");
            // One header row and three rows for the single variable.
            EXPECT_EQ(grid->RowCount(), 4);
            EXPECT_EQ(grid->Cells(0, 1), "Modbus Register");
            EXPECT_EQ(grid->Cells(1, 1), "50");
            EXPECT_EQ(grid->Cells(1, 3), "100");
            EXPECT_EQ(grid->Cells(2, 2), "Flow");
            // The first two presses of OK are refused with one message each; the third passes and
            // needs no answer.
            Ok(2);
            Click(Dialog().Btn_OK);
            EXPECT_EQ(NewMessages(), QStringList({T(2017)})) << "the second register starts empty";
            // The second register must be filled in, but 0 is accepted and collides with nothing.
            // The check therefore gets as far as register 50.
            testsupport::TypeInCell(grid, 1, 2, QStringLiteral("0"));
            Click(Dialog().Btn_OK);
            EXPECT_EQ(NewMessages().size(), 1) << "register 50 is Flow's own";
            testsupport::TypeInCell(grid, 1, 1, QStringLiteral("70"));
            // The block moves as well, because the copied start of 100 would lie on Flow's own
            // block. From 200 it covers 200 to 205.
            testsupport::TypeInCell(grid, 1, 3, QStringLiteral("200"));
            Click(Dialog().Btn_OK);
        }); });
        ASSERT_EQ(E().Nodi_List()[1]->Var_List.size(), 2u);
        const TVariabile& pasted = *E().Nodi_List()[1]->Var_List[1];
        EXPECT_EQ(pasted.Description, "Flow");
        EXPECT_EQ(pasted.PositionData, 70);
        EXPECT_EQ(pasted.TP_Mod_Year, 200);
        // What the dialog does not ask for, such as the type, comes from the copy.
        EXPECT_EQ(pasted.Type_Of_Data, 20);
        EXPECT_EQ(Captions(Entry(1)), QStringList({"VAR - Heat", "VAR - Flow"}));
        EXPECT_TRUE(E().Is_Change());
    });
}

TEST_F(MBusEditor, APastedWiredNodeNeedsAFreeIdentifierAndPublishesNothing)
{
    // Three flags are switched on in the source node. Without them the zeros expected of the
    // pasted node would prove nothing.
    WriteNetwork(QByteArray(mbustest::Meter_Network)
                     .replace(R"(Node_ID_Type="0")", R"(Node_ID_Type="0" Enable_Node_State="1" Node_State="7")"
                                                     R"( Enable_Ident_Num="1" Ident_Num="8" Enable_Access_Number="1")"));
    Open([&] {
        ClickEntry(Entry(0));
        Menu(CopyNode);
        Menu(PasteNode, [&] { seams->HandleModal(Dialog(), [&] {
            TExColumnGrid* grid = Dialog().ESG_MR_Var;
            EXPECT_EQ(Dialog().Form_Type, 1);
            EXPECT_EQ(Dialog().Caption(), "New Node ID");
            EXPECT_TRUE(Dialog().RB_ID_Primary->Checked());
            EXPECT_EQ(Dialog().E_New_Node_ID_Pri->Text(), "5");
            EXPECT_EQ(Dialog().E_New_Node_ID_Sec->Text(), "77");
            EXPECT_EQ(Dialog().E_MR_NodeState->Text(), "7");
            EXPECT_EQ(grid->RowCount(), 4);
            EXPECT_EQ(QStringList({grid->Cells(0, 1), grid->Cells(0, 2), grid->Cells(0, 3)}),
                      QStringList({T(1902), T(1903), T(1904)}));
            // The variable gets a free register and a free block first, so that the identifier is
            // the only thing left to refuse.
            testsupport::TypeInCell(grid, 1, 1, QStringLiteral("300"));
            testsupport::TypeInCell(grid, 1, 2, QStringLiteral("0"));
            testsupport::TypeInCell(grid, 1, 3, QStringLiteral("400"));
            Ok();
            Click(Dialog().Btn_OK);
            EXPECT_EQ(NewMessages(), QStringList({T(1890)}));
            EXPECT_TRUE(Dialog().IsModalShowing());
            // The dialog is still open with its typed registers, so correcting the identifier is
            // enough for the second OK.
            Type(Dialog().E_New_Node_ID_Pri, QStringLiteral("6"));
            Type(Dialog().E_MR_NodeState, QStringLiteral("17"));
            Click(Dialog().Btn_OK);
        }); });
        ASSERT_EQ(E().Nodi_List().size(), 3u);
        const TNodo& pasted = *E().Nodi_List()[2];
        EXPECT_EQ(pasted.Node_Pri, 6);
        EXPECT_EQ(pasted.Node_State, 17);
        EXPECT_EQ(pasted.Ident_Num, 8);
        EXPECT_EQ(pasted.Description, "Meter");
        // The register numbers are copied, as the 8 above shows, but the five flags are cleared.
        // The pasted node therefore does not use the same registers as its source.
        EXPECT_EQ(QList<int>({pasted.Enable_NS, pasted.Enable_IN, pasted.Enable_MS, pasted.Enable_RSSI,
                              pasted.Enable_AN}),
                  QList<int>({0, 0, 0, 0, 0}));
        ASSERT_EQ(pasted.Var_List.size(), 1u);
        EXPECT_EQ(pasted.Var_List[0]->PositionData, 300);
        EXPECT_EQ(pasted.Var_List[0]->TP_Mod_Year, 400);
        EXPECT_EQ(E().NODE_ORIG()->child(2)->text(0), "ID 6 - Meter");
        EXPECT_EQ(Captions(E().NODE_ORIG()->child(2)), QStringList({"VAR - Flow"}));
        EXPECT_EQ(E().Nodi_List()[0]->Enable_NS, 1) << "the copied node keeps its flags";
    });
}

// The Cancel button and the title bar's close button ask the same question, and No keeps the
// editor open with the added node. OK then saves and closes without asking.
TEST_F(MBusEditor, CancelAfterAChangeAsksAndNoStaysThenOkWrites)
{
    Open([&] {
        Type(E().E_New_Node_Desc, QStringLiteral("Pump"));
        Click(E().btn_Add_Node);
        seams->AnswerMessage(mrNo);
        Click(E().Btn_Cancel);
        EXPECT_EQ(NewMessages(), QStringList({T(1896)}));
        EXPECT_TRUE(E().IsModalShowing());
        EXPECT_EQ(E().Nodi_List().size(), 1u);
        seams->AnswerMessage(mrNo);
        E().close(); // the title bar's close button
        EXPECT_EQ(NewMessages(), QStringList({T(1896)}));
        EXPECT_TRUE(E().IsModalShowing());
        Click(E().Btn_OK);
        EXPECT_FALSE(E().IsModalShowing());
    });
    // The lists are emptied once the editor has closed, so the saved node is looked for in the
    // file.
    ASSERT_TRUE(E().Nodi_List().empty());
    EXPECT_TRUE(ReadNetwork().contains(R"(Descrizione="Pump")"));
    EXPECT_TRUE(NewMessages().isEmpty());
}

TEST_F(MBusEditor, ClosingFromTheTitleBarWithoutChangesAsksNothingAndYesCloses)
{
    // Closing without a change counts as a cancel and shows no question.
    EXPECT_EQ(Open([&] { E().close(); }), mrCancel);
    EXPECT_TRUE(seams->Messages().isEmpty());
    const TModalResult result = Open([&] {
        Click(E().btn_Add_Node);
        seams->AnswerMessage(mrYes);
        E().close();
    });
    // Yes to the question also ends as a cancel. The added node is dropped, and no network file
    // has been created.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(seams->Messages(), QStringList({T(1896)}));
    EXPECT_FALSE(QFile::exists(File_M_Bus));
}

TEST_F(MBusEditor, OkWhoseSaveFailsShowsTheReasonAndKeepsTheEditorAndItsNetwork)
{
    WriteNetwork(mbustest::Meter_Network);
    Open([&] {
        QFile::remove(File_M_Bus);
        // A folder with the file's name makes the write fail, whatever rights the test runs with.
        QDir().mkpath(File_M_Bus); // a folder where the file should go
        // the file read is gone: the user agrees to write all the same
        seams->AnswerMessage(mrYes);
        Ok();
        Click(E().Btn_OK);
        const QStringList shown = NewMessages();
        // The first message is the question about the file that is gone, the second the reason for
        // the failed save. The answers above are queued in that order.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], Lang_Format(1047, {File_M_Bus}));
        EXPECT_FALSE(shown[1].isEmpty());
        EXPECT_TRUE(E().IsModalShowing());
        EXPECT_EQ(E().Nodi_List().size(), 2u);
        EXPECT_EQ(E().NODE_ORIG()->childCount(), 2);
        // With the folder removed, the same editor can save on the second try, which shows that
        // its network outlived the failure.
        QDir().rmdir(File_M_Bus);
        seams->AnswerMessage(mrYes); // what the user agreed to write over is gone too
        Click(E().Btn_OK);
        EXPECT_FALSE(E().IsModalShowing());
    });
    EXPECT_TRUE(ReadNetwork().contains(R"(Descrizione="Radio")"));
}

// Three tries in one showing: a source that does not exist, a question answered with No, and an
// import that succeeds. The file and the network may change only in the last.
TEST_F(MBusEditor, ImportReplacesTheFileAndReloadsOrKeepsTheOldFileWhenTheSourceCannotBeRead)
{
    WriteNetwork(mbustest::Meter_Network);
    const QString source = testsupport::WriteTestFile(
        QStringLiteral("other/Net.xml"), R"(<M-Bus_Network><Nodo Descrizione="Imported" ID_Primary="9"/></M-Bus_Network>)");
    Open([&] {
        seams->ChooseFile(testsupport::TestFolder() + QStringLiteral("/other/Missing.xml"));
        // The question comes before the source is read, so even a file that does not exist needs a
        // Yes, and then an OK for the error.
        seams->AnswerMessage(mrYes);
        Ok();
        Click(E().Btn_ImportNet);
        const QStringList failed = NewMessages();
        ASSERT_EQ(failed.size(), 2);
        EXPECT_EQ(failed[0], T(1906));
        EXPECT_TRUE(failed[1].contains(QStringLiteral("Missing.xml"))) << failed[1].toStdString();
        EXPECT_EQ(ReadNetwork(), QByteArray(mbustest::Meter_Network));
        EXPECT_EQ(E().Nodi_List().size(), 2u);

        seams->ChooseFile(source);
        seams->AnswerMessage(mrNo);
        Click(E().Btn_ImportNet);
        EXPECT_EQ(ReadNetwork(), QByteArray(mbustest::Meter_Network));

        // This leaves an unsaved node in the editor. The single Yes covers its loss too, and the
        // import must drop the node together with the change flag.
        Click(E().btn_Add_Node);
        seams->ChooseFile(source);
        seams->AnswerMessage(mrYes);
        Click(E().Btn_ImportNet);
        EXPECT_EQ(Captions(E().NODE_ORIG()), QStringList({"ID 9 - Imported"}));
        EXPECT_FALSE(E().Is_Change());
        EXPECT_EQ(E().IND_NODO(), -1);
    });
    EXPECT_TRUE(ReadNetwork().contains("Imported"));
    // After one failed and one successful import, the network file is the only file in the project
    // folder.
    EXPECT_EQ(QDir(Path_Project).entryList(QDir::Files), QStringList({"M_Bus.xml"})) << "no temporary file stays";
    for (const platform::ShownModal& shown : seams->Shown())
        if (shown.kind == platform::ModalKind::OpenDialog) {
            EXPECT_EQ(shown.filter, "XML File (*.xml)|*.xml");
        }
}

// A file another tool wrote (a declaration, a comment) imports as the network
// it holds; a file that is no network is refused with the import's error and
// the old network file stays as it was.
TEST_F(MBusEditor, ImportTakesADeclaredFileAndRefusesOneThatIsNoNetwork)
{
    const QByteArray network = R"(<M-Bus_Network><Nodo Descrizione="Imported" ID_Primary="9"/></M-Bus_Network>)";
    // Two of the refused files are not well-formed XML: the byte FC alone is not valid UTF-8, and
    // XML allows an attribute name only once in a tag. The file with another root is well-formed,
    // so its root name is what gets it refused.
    const struct {
        const char* label;
        QByteArray content;
        bool taken;
    } cases[] = {
        {"another root", R"(<SNMP_Trap><Nodo Descrizione="Imported" ID_Primary="9"/></SNMP_Trap>)", false},
        {"Latin-1 without a declaration", R"(<M-Bus_Network><Nodo Descrizione="K)" "\xFC" R"(hler"/></M-Bus_Network>)", false},
        {"a duplicate attribute", R"(<M-Bus_Network><Nodo ID_Primary="1" ID_Primary="9"/></M-Bus_Network>)", false},
        {"a declaration and a comment", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- by hand -->" + network, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteNetwork(mbustest::Meter_Network);
        const QString source = testsupport::WriteTestFile(QStringLiteral("other/Net.xml"), c.content);
        Open([&] {
            seams->ChooseFile(source);
            seams->AnswerMessage(mrYes);
            // The error message appears only for a refused file. An OK queued for the accepted one
            // would be left over for a later message.
            if (!c.taken)
                Ok();
            Click(E().Btn_ImportNet);
            const QStringList shown = NewMessages();
            ASSERT_EQ(shown.size(), c.taken ? 1 : 2);
            EXPECT_EQ(shown[0], T(1906));
            if (!c.taken) {
                EXPECT_TRUE(shown[1].contains(QStringLiteral("Net.xml"))) << shown[1].toStdString();
                // The refusal must come before the old file is replaced: both the file and the
                // loaded nodes are compared with the state before the import.
                EXPECT_EQ(ReadNetwork(), QByteArray(mbustest::Meter_Network));
                EXPECT_EQ(E().Nodi_List().size(), 2u);
            } else {
                EXPECT_EQ(Captions(E().NODE_ORIG()), QStringList({"ID 9 - Imported"}));
            }
        });
    }
}

} // namespace
