// The OPC UA client window: servers through the dialog, browsing into the
// lists, the grids and the model behind them, driven as a person does.

#include "tests/app/tables/network/opcua/OpcUaFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessFile.h"
#include "app/tables/network/opcua/UOPC_UA_Client_AccessPrivate.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/controls/Edit.h"
#include "tests/support/KeyStrokes.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/MemberEdits.h"

#include <QtCore/QRegularExpression>

#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>

namespace {

using testsupport::Click;
using testsupport::DoubleClick;

using testsupport::CellMiddle;

using opcuatest::ScriptVariable;

// Servers with `reads` read variables each, named "s<server>v<k>".
QString ServersFile(const QList<int>& reads)
{
    QString servers;
    for (int s = 0; s < reads.size(); ++s) {
        QString vars;
        // Each Int32 takes the next four bytes, so a short list has no overlapping positions. The
        // remainder keeps long lists in range: k = 299 gives 1196 and k = 300 starts again at 0.
        for (int k = 0; k < reads[s]; ++k)
            vars += QStringLiteral(R"(<Variable Enable="1" DisplayName="s%1v%2" NodeType="Numeric" NodeID="%2" )"
                                   R"(VarType="Int32" NameSpaceIndex="1" Time="100" Position="%3" Mnemonic=""/>)")
                        .arg(s + 1)
                        .arg(k + 1)
                        .arg(4 * (k % 300));
        // The variables go in with the last arg call, so their text is not searched for place
        // markers. The write list is left empty, and the scan test depends on that to be asked
        // about one list only.
        servers += QStringLiteral(R"(<OPC_UA_Server Enable="1" ServerAddress="opc.tcp://10.0.0.%1" )"
                                  R"(Authorization="Anonymous" UserName="" Password="" Certificate="" PrivateKey="" )"
                                  R"(SecurityType="None" SecurityPolicy="None" Mnemonic="">)"
                                  R"(<OPC_UA_Variables><OPC_UA_Read_Var>%2</OPC_UA_Read_Var>)"
                                  R"(<OPC_UA_Write_Var/></OPC_UA_Variables></OPC_UA_Server>)")
                       .arg(s + 1)
                       .arg(vars);
    }
    return QStringLiteral("<OPC_UA_Client><OPC_UA_Server_List>") + servers
           + QStringLiteral("</OPC_UA_Server_List></OPC_UA_Client>");
}

// Gives the tests short access to the window, its model and the server dialog. Row and variable
// numbers in the grids start at 1, indexes into the model at 0.
class OpcUaEditor : public opcuatest::OpcUaWindows {
protected:
    // Follows the global pointer at each call, so it stays right after a test deletes the window
    // and creates another. A reference kept from an earlier call would dangle.
    TFOPC_UA_Client_Access& E() { return *FOPC_UA_Client_Access; }
    // Reads the model and not the grid, so text still waiting in a cell does not show here until
    // the window has stored it. That is what lets the tests tell a stored edit from a displayed
    // one.
    QStringList ReadNames(int server)
    {
        QStringList names;
        for (const auto& v : E().OPC_UA_Server_List[size_t(server)]->Var_List_R)
            names << v->DispalyName;
        return names;
    }
    // The dialog answers with an address typed into it.
    void ExpectDialog(const QString& address, TModalResult result = mrOk)
    {
        // Must be called before the act that opens the dialog. The lambda runs after this method
        // has returned, so it holds its own copies of the address and the result.
        seams->HandleModal(*FOPC_UA_Add_Server, [address, result] {
            TFOPC_UA_Add_Server& d = *FOPC_UA_Add_Server;
            d.E_Server_Add->SetText(address);
            // Cancel is pressed for every result other than mrOk, with the address already typed
            // in.
            if (result == mrOk)
                d.Btn_OK->Click();
            else
                d.Btn_Cancel->Click();
        });
    }
};

// One gesture has two meanings, decided by where it lands: below the rows it adds a server, on a
// server's row it modifies that one. FormType tells which way the dialog was opened, 1 for add and
// 2 for modify.
TEST_F(OpcUaEditor, DoubleClicksAddBelowTheServersAndModifyOnARow)
{
    Open([&] {
        TExColumnGrid* grid = E().ACG_OPC_UA_Server;
        // The rectangle of row 1 is taken while the list is still empty; 30 pixels under its
        // bottom edge is a point outside that row.
        const TRect last = grid->CellRect(2, 1);
        ExpectDialog(QStringLiteral("opc.tcp://a"));
        DoubleClick(grid->viewport(), QPoint(last.Left + 5, last.Bottom + 30));
        ASSERT_EQ(E().OPC_UA_Server_List.size(), 1u);
        EXPECT_EQ(grid->AllCells(2, 1), "opc.tcp://a");
        EXPECT_EQ(grid->AllCells(3, 1), "Anonymous");
        EXPECT_EQ(FOPC_UA_Add_Server->FormType, 1);
        ExpectDialog(QStringLiteral("opc.tcp://b"));
        DoubleClick(grid->viewport(), CellMiddle(grid, 2, 1));
        // The count must still be 1: the second dialog changes the existing server instead of
        // adding one.
        ASSERT_EQ(E().OPC_UA_Server_List.size(), 1u);
        EXPECT_EQ(FOPC_UA_Add_Server->FormType, 2);
        EXPECT_EQ(E().OPC_UA_Server_List[0]->ServerAddress, "opc.tcp://b");
        EXPECT_EQ(grid->AllCells(2, 1), "opc.tcp://b");
    });
}

TEST_F(OpcUaEditor, AnEditThenAClickOnAnotherServerStoresIntoTheServerShownAtFocus)
{
    // Two servers with one variable each, so a value stored into the wrong server shows up as a
    // changed name in the other list.
    WriteFile(ServersFile({1, 1}));
    Open([&] {
        TExColumnGrid* servers = E().ACG_OPC_UA_Server;
        TExColumnGrid* reads = E().ACG_OPC_UA_Var_R;
        Click(servers->viewport(), CellMiddle(servers, 2, 1));
        EXPECT_EQ(reads->AllCells(2, 1), "s1v1");
        // This click gives the variable grid the focus while server 1 is shown, which fixes the
        // server the later store belongs to.
        Click(reads->viewport(), CellMiddle(reads, 2, 1));
        testsupport::TypeText(*reads, QStringLiteral("Pump"));
        // One click both ends the edit and changes the server shown. The store has to come before
        // the grid is refilled, and has to go to server 1, or "Pump" would be lost or would
        // replace s2v1.
        Click(servers->viewport(), CellMiddle(servers, 2, 2));
        EXPECT_EQ(ReadNames(0), QStringList({"Pump"}));
        EXPECT_EQ(ReadNames(1), QStringList({"s2v1"}));
        EXPECT_EQ(reads->AllCells(2, 1), "s2v1");
    });
}

// Removing a server moves the following ones down by one index. The variable grid must be refilled
// at once, because whatever it still shows would be stored into the server that takes the old
// index.
TEST_F(OpcUaEditor, DeletingAServerRefreshesTheGridsFromTheServerNowSelected)
{
    WriteFile(ServersFile({1, 1}));
    Open([&] {
        TExColumnGrid* reads = E().ACG_OPC_UA_Var_R;
        EXPECT_EQ(reads->AllCells(2, 1), "s1v1");
        // The answer is queued before the click, since the question comes up while the click is
        // being handled.
        seams->AnswerMessage(mrYes);
        Click(E().Btn_Delete_Server);
        EXPECT_EQ(seams->Messages().last(), Lang_Texts[5489]);
        EXPECT_EQ(seams->Shown().back().defaultButton, mbNo) << "Enter keeps the server";
        ASSERT_EQ(E().OPC_UA_Server_List.size(), 1u);
        EXPECT_EQ(reads->AllCells(2, 1), "s2v1");
        // a focus going through the grid now stores what belongs to that server
        Click(reads->viewport(), CellMiddle(reads, 4, 1));
        // Leaving the variable grid for the server grid makes the window store it. Had the grid
        // kept the deleted server's row, s1v1 would now overwrite s2v1.
        Click(E().ACG_OPC_UA_Server->viewport(), CellMiddle(E().ACG_OPC_UA_Server, 2, 1));
        EXPECT_EQ(ReadNames(0), QStringList({"s2v1"}));
        seams->AnswerMessage(mrNo);
        Click(E().Btn_Delete_Server);
        EXPECT_EQ(E().OPC_UA_Server_List.size(), 1u);
    });
}

TEST_F(OpcUaEditor, PendingEditsAreStoredBeforeOkAndAutoPos)
{
    WriteFile(ServersFile({2}));
    Open([&] {
        TExColumnGrid* reads = E().ACG_OPC_UA_Var_R;
        Click(reads->viewport(), CellMiddle(reads, 2, 2));
        // Sets the cell directly, with no editor open, so this test covers both a changed cell
        // and, in row 1 below, text still in an open editor.
        reads->SetAllCells(5, 2, QStringLiteral("Double"));
        // an open cell edit, then Auto Pos called as the button does
        Click(reads->viewport(), CellMiddle(reads, 2, 1));
        testsupport::TypeText(*reads, QStringLiteral("memo"));
        seams->AnswerMessage(mrYes);
        // Calling the handler directly moves no focus, unlike a mouse click. The handler therefore
        // has to store the pending edits itself before it works out positions from the model.
        E().Btn_AutoPositionClick(E().Btn_AutoPosition);
        const auto& list = E().OPC_UA_Server_List[0]->Var_List_R;
        EXPECT_EQ(list[0]->DispalyName, "memo");
        EXPECT_EQ(list[1]->VarType(), "Double");
        // The Int32 in row 1 takes bytes 0 to 3, so the Double starts at 4; it is not moved up to
        // a multiple of eight.
        EXPECT_EQ(list[1]->Position, "4");
        EXPECT_EQ(reads->AllCells(11, 2), "4");
        Click(reads->viewport(), CellMiddle(reads, 10, 1));
        testsupport::TypeText(*reads, QStringLiteral("0"));
        seams->AnswerMessage(mrOk);
        // Again the handler is called without a focus change, so the "0" typed into the Time
        // column reaches the check only if the handler stores the open cell first. The message
        // counts servers and variables from 1.
        E().Btn_OKClick(E().Btn_OK);
        EXPECT_EQ(seams->Messages().last(), "Error in Server Number 1 in Read Variable 1!! Time must be major to 0");
    });
}

// The boxes of a variable grid are read by the rule of every table's boxes:
// "Y" with blanks around it, in either case, is ticked; anything else is not.
TEST_F(OpcUaEditor, VariableBoxesAreReadByTheRuleOfEveryTable)
{
    WriteFile(ServersFile({4}));
    Open([&] {
        TExColumnGrid* reads = E().ACG_OPC_UA_Var_R;
        // The first two texts must read as ticked and the last two as not ticked, which is why the
        // checks below compare with k < 2.
        const QString texts[] = {" y", "Y\t", "n", "x"};
        for (int r = 1; r <= 4; ++r) {
            reads->SetAllCells(opcua::V_Enable, r, texts[r - 1]);
            reads->SetAllCells(opcua::V_Swap_Word, r, texts[r - 1]);
        }
        // The cells were filled without giving the grid the focus; the click does so before the
        // store is called.
        Click(reads->viewport(), CellMiddle(reads, 2, 1));
        E().Store_Edited_Grid();
        const auto& list = E().OPC_UA_Server_List[0]->Var_List_R;
        ASSERT_EQ(list.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(list[size_t(k)]->Enable, k < 2) << k;
            EXPECT_EQ(list[size_t(k)]->Swap_Word, k < 2) << k;
        }
    });
}

// Follows a browse from the library's scripted answer into the model and the grids, then tries
// each reply to the question asked when a list already has variables. The steps build on each
// other: each starts from the lists the one before left behind.
TEST_F(OpcUaEditor, ScanTakesTheTickedRowsAppendingReplacingOrKeeping)
{
    // With no server in the list there is nothing to browse, so the scan ends at a message.
    Open([&] {
        seams->AnswerMessage(mrOk);
        E().Scan_Server();
        EXPECT_EQ(seams->Messages().last(), Lang_Texts[5490]);
    });
    WriteFile(ServersFile({1}));
    // The first line counts the variables that follow. Traced through the checks below, the first
    // becomes "Level" with namespace 2, node identifier "Tank" and type Float; the second has the
    // numeric identifier 7. The last argument picks the list: 1 sends a variable to the read list,
    // 2 to the write list.
    InstallLibrary(OPC_UA_SEARCH_WHOLE, "2\n" + ScriptVariable(2, 3, 0, "Tank\t\\N\tLevel", 9, 1)
                                            + ScriptVariable(0, 0, 7, "\\N\t\\N\tCmd", 3, 2));
    Open([&] {
        // Yes appends to both lists (the write list was empty: no question)
        ExpectBrowse(mrOk);
        seams->AnswerMessage(mrYes);
        E().Scan_Server();
        EXPECT_EQ(ReadNames(0), QStringList({"s1v1", "Level"}));
        // The reference is used again after the next scan, so the test relies on the scan changing
        // the lists inside the same server object.
        const auto& server = *E().OPC_UA_Server_List[0];
        ASSERT_EQ(server.Var_List_W.size(), 1u);
        const TOPC_UA_Variable& level = *server.Var_List_R[1];
        EXPECT_TRUE(level.Enable);
        EXPECT_EQ(level.NodeID(), "Tank");
        EXPECT_EQ(level.nameSpaceIndex, 2);
        EXPECT_EQ(level.VarType(), "Float");
        // A browse cannot supply a time or a position, so both stay blank for the person to fill
        // in. The refusal at the end of this test comes from that blank time.
        EXPECT_TRUE(level.Time.isEmpty() && level.Position.isEmpty());
        EXPECT_EQ(level.VarArray, "Variable");
        EXPECT_EQ(E().ACG_OPC_UA_Var_R->AllCells(2, 2), "Level");
        EXPECT_EQ(E().ACG_OPC_UA_Var_W->AllCells(4, 1), "7");
        // No replaces, Cancel keeps
        ExpectBrowse(mrOk);
        // Both lists now hold variables, so there are two questions, and the answers are used in
        // order. No replaces the read list, so s1v1 goes and "Level" stays; Cancel leaves the
        // write list at one entry instead of two.
        seams->AnswerMessage(mrNo);
        seams->AnswerMessage(mrCancel);
        E().Scan_Server();
        EXPECT_EQ(ReadNames(0), QStringList({"Level"}));
        EXPECT_EQ(server.Var_List_W.size(), 1u);
        // anything but OK takes nothing
        ExpectBrowse(mrCancel);
        E().Scan_Server();
        EXPECT_EQ(ReadNames(0), QStringList({"Level"}));
        // a taken variable is refused at OK while enabled
        seams->AnswerMessage(mrOk);
        Click(E().Btn_OK);
        EXPECT_EQ(seams->Messages().last(), "Error in Server Number 1 in Read Variable 1!! Time cannot be empty");
        EXPECT_TRUE(E().IsModalShowing());
    });
}

TEST_F(OpcUaEditor, WriteGridHeaderHints)
{
    Open([&] {
        // The write grid is on the second page. It has to be shown, and its events handled, before
        // its cell rectangles and its viewport can be used.
        E().PC_OPC_UA_Vars->SetActivePage(E().TS_OPC_UA_Var_Write);
        QApplication::processEvents();
        TExColumnGrid* grid = E().ACG_OPC_UA_Var_W;
        for (const auto& [col, text] : {std::pair(16, 5488), std::pair(7, 5484), std::pair(9, 5485)}) {
            // Scrolls the column into view, since a header outside the visible part has no place
            // to point at. Column 16 puts 13 at the left edge; qMax keeps the value from going
            // below 1 for the first columns.
            grid->SetLeftCol(qMax(1, col - 3));
            const TRect header = grid->CellRect(col, 0);
            const QPoint at(header.Left + 5, header.Top + 5);
            // The help event is sent directly, so the test need not wait for the pointer to rest
            // on the header.
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &help);
            EXPECT_EQ(QToolTip::text(), Lang_Texts[text]) << col;
            QToolTip::hideText();
        }
    });
}

TEST_F(OpcUaEditor, AFileNotReadableWholeShowsItsCompleteServersAndAsksBeforeReplacing)
{
    QString file = ServersFile({1, 1});
    // Variables end in Mnemonic=""/> and servers in Mnemonic="">, so the search matches server
    // tags alone, and the last match is server 2. The 12 characters replaced are the whole match,
    // which leaves a bare ">" and a server without that attribute.
    file.replace(file.lastIndexOf(QStringLiteral("Mnemonic=\"\">")), 12, QStringLiteral(">"));
    WriteFile(file);
    Open(
        [&] {
            EXPECT_TRUE(seams->Messages().first().startsWith(Lang_Texts[5537]));
            EXPECT_TRUE(seams->Messages().first().endsWith("server 2: no attribute \"Mnemonic\""));
            EXPECT_EQ(E().OPC_UA_Server_List.size(), 1u);
            // Saving now would drop server 2 from the file, so OK asks first. No has to leave the
            // window open and the file as it was, which the comparison after closing confirms.
            seams->AnswerMessage(mrNo);
            Click(E().Btn_OK);
            EXPECT_EQ(seams->Messages().last(), Lang_Texts[5538]);
            EXPECT_EQ(seams->Shown().back().defaultButton, mbNo) << "Enter keeps the file";
            EXPECT_TRUE(E().IsModalShowing());
        },
        1);
    EXPECT_EQ(ReadFile(), file);
}

TEST_F(OpcUaEditor, OverTheGridsRowsTheRestStaysInTheModelAndTheFile)
{
    // The grid shows 1024 rows, so six of the 1030 variables exist in the model alone.
    WriteFile(ServersFile({1030}));
    Open(
        [&] {
            EXPECT_EQ(seams->Messages(), QStringList({Lang_Texts[5539]}));
            TExColumnGrid* reads = E().ACG_OPC_UA_Var_R;
            EXPECT_EQ(reads->AllCells(2, 1024), "s1v1024");
            // an edit stores the grid's rows and keeps the ones it cannot show
            Click(reads->viewport(), CellMiddle(reads, 2, 1));
            testsupport::TypeText(*reads, QStringLiteral("m"));
            seams->AnswerMessage(mrOk); // the warning again as the server shows again
            // Clicking the server already shown takes the focus out of the variable grid, so its
            // rows are stored and then filled in again. A store that rebuilt the list from the
            // grid would cut it to 1024.
            Click(E().ACG_OPC_UA_Server->viewport(), CellMiddle(E().ACG_OPC_UA_Server, 2, 1));
            Click(E().Btn_OK);
        },
        1);
    // The file is read into a separate list, so the checks below do not depend on what the window
    // still holds in memory.
    OPC_UA_Servers servers;
    QString fault;
    ASSERT_TRUE(Read_OPC_UA_Client_File(File_OPC_UA_Client, servers, fault)) << fault.toStdString();
    ASSERT_EQ(servers[0]->Var_List_R.size(), 1030u);
    EXPECT_EQ(servers[0]->Var_List_R[0]->DispalyName, "m");
    // Index 1029 is the last variable, beyond the grid's rows; its name proves that the tail kept
    // its order as well as its count.
    EXPECT_EQ(servers[0]->Var_List_R[1029]->DispalyName, "s1v1030");
}

} // namespace

namespace {

// The acts that leave a row without a Display Name in the read grid of the
// first server, each followed by every way the grid is stored: OK, a click on
// another server, a row button. No variable the grid shows is lost.
TEST_F(OpcUaEditor, ARowWithoutANameKeepsEveryVariableBelowIt)
{
    // One way to bring about a row without a name. The file is written before the window opens,
    // apply works on the open read grid, and names is what the model must hold once the grid has
    // been stored.
    struct Act {
        const char* name;
        QString file;
        std::function<void(TExColumnGrid*)> apply;
        QStringList names; // of the first server's read variables afterwards
    };
    // Server 1 has four variables so that some lie below the nameless row; server 2 exists so that
    // the "another server" ending has a row to click.
    QString nameless = ServersFile({4, 1});
    nameless.replace(QStringLiteral("DisplayName=\"s1v2\""), QStringLiteral("DisplayName=\"\""));
    const Act acts[] = {
        {"Insert Row", ServersFile({4, 1}),
         [this](TExColumnGrid* reads) {
             Click(reads->viewport(), CellMiddle(reads, 2, 2));
             // The inserted row is blank throughout and counts as no variable, so the four names
             // come back unchanged. The next case differs: a row with an empty name but other
             // cells filled is still a variable and keeps its place.
             Click(E().Btn_InsRow);
         },
         {"s1v1", "s1v2", "s1v3", "s1v4"}},
        {"a name cleared to retype it", ServersFile({4, 1}),
         [](TExColumnGrid* reads) {
             // the focus in the grid on another cell of the row, the name emptied
             Click(reads->viewport(), CellMiddle(reads, 6, 2));
             reads->SetAllCells(2, 2, QString());
         },
         {"s1v1", "", "s1v3", "s1v4"}},
        {"an empty name in the file", nameless,
         [](TExColumnGrid* reads) { Click(reads->viewport(), CellMiddle(reads, 4, 1)); },
         {"s1v1", "", "s1v3", "s1v4"}},
        {"a row below a gap", ServersFile({4, 1}),
         [](TExColumnGrid* reads) {
             // The variables fill rows 1 to 4 and row 5 stays blank. Storing must not stop at that
             // gap, and "late" becomes the fifth variable, with no empty entry for row 5.
             testsupport::TypeInCell(reads, 2, 6, QStringLiteral("late"));
             // The OK ending must succeed, so the new row needs values that pass its checks.
             // Position 40 is clear of the four Int32 variables, which take bytes 0 to 15.
             for (const auto& [col, text] : {std::pair(5, "Int32"), std::pair(7, "Variable"), std::pair(10, "100"),
                                             std::pair(11, "40"), std::pair(12, "0")})
                 reads->SetAllCells(col, 6, QLatin1String(text));
         },
         {"s1v1", "s1v2", "s1v3", "s1v4", "late"}},
    };
    struct Ending {
        const char* name;
        std::function<void()> apply;
    };
    const Ending endings[] = {
        {"OK", [this] { Click(E().Btn_OK); }},
        {"another server",
         [this] { Click(E().ACG_OPC_UA_Server->viewport(), CellMiddle(E().ACG_OPC_UA_Server, 2, 2)); }},
        {"Copy Row", [this] { Click(E().Btn_CopyRow); }},
    };
    for (const Act& act : acts) {
        for (const Ending& ending : endings) {
            SCOPED_TRACE(std::string(act.name) + " / " + ending.name);
            // a window of its own each time, so that the first click gives its grid the focus
            delete FOPC_UA_Client_Access;
            // The new window must go into the global pointer before anything calls E(), because
            // the old one has just been deleted.
            FOPC_UA_Client_Access = platform::CreateForm<TFOPC_UA_Client_Access>();
            WriteFile(act.file);
            const TModalResult result = Open([&] {
                act.apply(E().ACG_OPC_UA_Var_R);
                ending.apply();
                EXPECT_EQ(ReadNames(0), act.names);
            });
            // OK is the ending that writes the file, so the reading back below applies to it
            // alone; the other two are judged by the model inside the window.
            if (std::string(ending.name) != "OK")
                continue;
            EXPECT_EQ(result, mrOk);
            OPC_UA_Servers servers;
            QString fault;
            ASSERT_TRUE(Read_OPC_UA_Client_File(File_OPC_UA_Client, servers, fault)) << fault.toStdString();
            QStringList names;
            for (const auto& v : servers[0]->Var_List_R)
                names << v->DispalyName;
            EXPECT_EQ(names, act.names);
        }
    }
}

// A browsed variable without a name is kept with the ones after it; OK then
// checks it as the variable it is.
TEST_F(OpcUaEditor, ABrowsedVariableWithoutANameKeepsTheOnesAfterIt)
{
    WriteFile(ServersFile({1}));
    // The first variable has \N in the place of the display name, where the second has "Level"; it
    // arrives with an empty name.
    InstallLibrary(OPC_UA_SEARCH_WHOLE, "2\n" + ScriptVariable(0, 0, 5, "\\N\t\\N\t\\N", 6, 1)
                                            + ScriptVariable(0, 0, 7, "\\N\t\\N\tLevel", 6, 1));
    Open([&] {
        ExpectBrowse(mrOk);
        seams->AnswerMessage(mrYes);
        E().Scan_Server();
        TExColumnGrid* reads = E().ACG_OPC_UA_Var_R;
        Click(reads->viewport(), CellMiddle(reads, 4, 1));
        // The row button stores the whole grid first. If the store took an empty name as the end
        // of the list, "Level" would be gone here.
        Click(E().Btn_CopyRow);
        EXPECT_EQ(ReadNames(0), QStringList({"s1v1", "", "Level"}));
        seams->AnswerMessage(mrOk);
        Click(E().Btn_OK);
        // The nameless variable is number 2 in the message, so it is neither skipped nor left out
        // of the count.
        EXPECT_EQ(seams->Messages().last(), "Error in Server Number 1 in Read Variable 2!! Time cannot be empty");
        EXPECT_EQ(ReadNames(0), QStringList({"s1v1", "", "Level"}));
    });
}

// Modify and OK without an edit leaves the server's certificate and key as
// they were, line ends and no-break spaces included.
TEST_F(OpcUaEditor, ModifyWithoutAnEditKeepsTheCertificateByteForByte)
{
    const QString certificate = QStringLiteral("-----BEGIN CERTIFICATE-----\nMIIB\u00A0x\n-----END CERTIFICATE-----\n");
    // Together the two texts hold a line feed, a carriage return with line feed, a lone carriage
    // return and a no-break space. Any step that brings line ends or blanks to one form would
    // change at least one of them.
    const QString key = QStringLiteral("-----BEGIN KEY-----\r\nAA\rBB\r\n");
    Open([&] {
        ExpectDialog(QStringLiteral("opc.tcp://a"));
        E().Add_Server();
        ASSERT_EQ(E().OPC_UA_Server_List.size(), 1u);
        TOPC_UA_Server& server = *E().OPC_UA_Server_List[0];
        server.Authorization = QStringLiteral("Certificate");
        server.Certificate = certificate;
        server.PrivateKey = key;
        // This handler presses OK and touches no field, unlike ExpectDialog, which types an
        // address.
        seams->HandleModal(*FOPC_UA_Add_Server, [] { FOPC_UA_Add_Server->Btn_OK->Click(); });
        E().Modify_Server();
        EXPECT_EQ(server.Certificate, certificate);
        EXPECT_EQ(server.PrivateKey, key);
    });
}

} // namespace


// A read variable of server 1 edited as a person edits it, then an act that
// shows server 2's variables or leaves: the value is in server 1's variable
// and in the file, never in server 2's; Enter first is the control.
TEST_F(OpcUaEditor, AVariableEditLandsInItsServerWhateverShowsNext)
{
    using testsupport::MemberEdit;
    using testsupport::MemberThen;
    // One column for each kind of cell: 2 is the name, 3 the node type, 11 the position. The field
    // lambda and the attribute built for the file below choose by the same numbers, so a new
    // column has to be added in all three places.
    const std::vector<testsupport::MemberEditCase> edits = {
        {"text typed with the editor open", MemberEdit::Typed, 2, "breaker"},
        {"a list cell picked with the keys", MemberEdit::PickedByKeys, 3, "String"},
        {"a number typed", MemberEdit::Number, 11, "12"},
    };
    const auto field = [](const TOPC_UA_Variable& v, int col) {
        return col == 2 ? v.DispalyName : col == 3 ? v.NodeType() : v.Position;
    };
    testsupport::ForEveryMemberEdit(edits, [&](const testsupport::MemberEditCase& e, MemberThen then, bool enterFirst) {
        WriteFile(ServersFile({1, 1}));
        QString variable1, variable2;
        // Looks the variables up at the moment it is called, so the same lambda serves inside the
        // open window, after it has closed and in a window opened again.
        const auto takeValues = [&] {
            variable1 = field(*E().OPC_UA_Server_List[0]->Var_List_R[0], e.col);
            variable2 = field(*E().OPC_UA_Server_List[1]->Var_List_R[0], e.col);
        };
        Open([&] {
            // The edits depend on focus moving between controls, and Qt gives keyboard focus to
            // widgets of the active window.
            QApplication::setActiveWindow(&E());
            // the window keeps the page of its last showing
            E().PC_OPC_UA_Vars->SetActivePage(E().TS_OPC_UA_Var_Read);
            TExColumnGrid* servers = E().ACG_OPC_UA_Server;
            testsupport::ClickAsPerson(servers->viewport(), CellMiddle(servers, 2, 1));
            testsupport::MakeMemberEdit(E().ACG_OPC_UA_Var_R, 1, e, enterFirst);
            switch (then) {
            case MemberThen::ClickOnOtherItem:
                testsupport::ClickAsPerson(servers->viewport(), CellMiddle(servers, 2, 2));
                EXPECT_EQ(E().ACG_OPC_UA_Var_R->AllCells(2, 1), "s2v1");
                break;
            case MemberThen::PageChange:
                testsupport::ClickPageTab(E().PC_OPC_UA_Vars, 1);
                break;
            case MemberThen::Ok:
            case MemberThen::OkAndOpenAgain:
                testsupport::ClickAsPerson(E().Btn_OK);
                break;
            }
            // Work the click has posted for later must be done before the model is looked at.
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            // After a click on the other server or a page change the window is still open: the
            // values are taken first, then OK writes the file for the checks below. After the two
            // OK cases it has closed and this is skipped.
            if (E().IsModalShowing()) {
                takeValues();
                testsupport::ClickAsPerson(E().Btn_OK);
            }
        });
        if (then == MemberThen::Ok)
            takeValues();
        // Here the values come from the file, through a second opening, instead of from the model
        // left by the first.
        if (then == MemberThen::OkAndOpenAgain)
            Open(takeValues);
        EXPECT_EQ(variable1.toStdString(), e.value.toStdString()) << "server 1's variable";
        EXPECT_NE(variable2.toStdString(), e.value.toStdString()) << "server 2's variable";
        const QString file = ReadFile();
        // The first closing tag ends server 1, so the text before it belongs to server 1 and the
        // text after it to server 2. For the number case, Position="12" must be in the first part
        // and not in the second.
        const qsizetype server2 = file.indexOf(QStringLiteral("</OPC_UA_Server>"));
        ASSERT_GT(server2, 0) << file.toStdString();
        const QString attribute = QStringLiteral("%1=\"%2\"").arg(
            e.col == 2 ? QStringLiteral("DisplayName") : e.col == 3 ? QStringLiteral("NodeType") : QStringLiteral("Position"),
            e.value);
        EXPECT_TRUE(file.left(server2).contains(attribute)) << file.toStdString();
        EXPECT_FALSE(file.mid(server2).contains(attribute)) << file.toStdString();
    });
}

// Three servers, server 2 shown and its first read variable edited as a
// person edits it, the editor still open; then Delete on server 2, Delete on
// server 1 (made current without showing it), or Add of a fourth server,
// each click served apart or in one turn. The edit lands in server 2's
// variable or goes with it: no other server takes it, in the window or in
// the file.
TEST_F(OpcUaEditor, AVariableEditStaysInItsServerThroughRemovalsAndAdds)
{
    using testsupport::RecordAct;
    const std::vector<testsupport::MemberEditCase> edits = {
        {"text typed with the editor open", testsupport::MemberEdit::Typed, 2, "breaker"},
        {"a list cell picked with the keys", testsupport::MemberEdit::PickedByKeys, 3, "String"},
        {"a number typed", testsupport::MemberEdit::Number, 11, "12"},
    };
    const auto field = [](const TOPC_UA_Variable& v, int col) {
        return col == 2 ? v.DispalyName : col == 3 ? v.NodeType() : v.Position;
    };
    const auto attribute = [](const testsupport::MemberEditCase& e) {
        return QStringLiteral("%1=\"%2\"").arg(
            e.col == 2 ? QStringLiteral("DisplayName") : e.col == 3 ? QStringLiteral("NodeType") : QStringLiteral("Position"),
            e.value);
    };
    testsupport::ForEveryRecordAct(edits, [&](const testsupport::MemberEditCase& e, const testsupport::RecordActCase& a) {
        WriteFile(ServersFile({1, 1, 1}));
        // the server that holds the value afterwards (-1: none), by address
        const QString holder = a.act == RecordAct::RemoveShown ? QString() : QStringLiteral("opc.tcp://10.0.0.2");
        QStringList withValue;
        Open([&] {
            QApplication::setActiveWindow(&E());
            E().PC_OPC_UA_Vars->SetActivePage(E().TS_OPC_UA_Var_Read);
            TExColumnGrid* servers = E().ACG_OPC_UA_Server;
            testsupport::ClickAsPerson(servers->viewport(), CellMiddle(servers, 2, 2));
            ASSERT_EQ(E().ACG_OPC_UA_Var_R->AllCells(2, 1), "s2v1");
            testsupport::MakeMemberEdit(E().ACG_OPC_UA_Var_R, 1, e, false);
            // With the editor already closed there would be no pending edit, and the acts below
            // would prove nothing.
            ASSERT_TRUE(E().ACG_OPC_UA_Var_R->EditMode());
            switch (a.act) {
            case RecordAct::RemoveShown:
                seams->AnswerMessage(mrYes);
                testsupport::ClickButtonServed(E().Btn_Delete_Server, a.oneTurn);
                break;
            case RecordAct::RemoveOther:
                // Makes server 1 current while the grid still holds server 2's variables. Once
                // server 1 is removed, server 2 moves from index 1 to index 0; an edit stored by
                // the old index would land in server 3.
                servers->SetRow(1);
                seams->AnswerMessage(mrYes);
                testsupport::ClickButtonServed(E().Btn_Delete_Server, a.oneTurn);
                break;
            case RecordAct::Insert:
                ExpectDialog(QStringLiteral("opc.tcp://10.0.0.4"));
                testsupport::ClickButtonServed(E().Btn_Add_Server, a.oneTurn);
                break;
            }
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            ASSERT_EQ(E().OPC_UA_Server_List.size(), a.act == RecordAct::Insert ? 4u : 2u);
            // The added server has no variables, so the list is tested for being empty before its
            // first entry is read. All the servers are searched, so a value copied into a second
            // one is found too.
            for (const auto& server : E().OPC_UA_Server_List)
                if (!server->Var_List_R.empty() && field(*server->Var_List_R[0], e.col) == e.value)
                    withValue << server->ServerAddress;
            testsupport::ClickAsPerson(E().Btn_OK);
        });
        // Joining the addresses compares the whole set at once: a value held by two servers gives
        // "a|b" and fails, as does a missing one where a holder is expected.
        EXPECT_EQ(withValue.join('|').toStdString(), holder.toStdString()) << "the servers holding the value";
        const QString file = ReadFile();
        QStringList inFile;
        // The blank after the tag name keeps the search from stopping at <OPC_UA_Server_List>.
        // Each turn cuts out one server's text up to its closing tag, and the loop ends when no
        // further opening tag is found.
        for (qsizetype at = file.indexOf("<OPC_UA_Server "); at >= 0;) {
            const qsizetype end = file.indexOf("</OPC_UA_Server>", at);
            const QString server = file.mid(at, end - at);
            if (server.contains(attribute(e)))
                inFile << QRegularExpression(QStringLiteral("ServerAddress=\"([^\"]*)\"")).match(server).captured(1);
            at = file.indexOf("<OPC_UA_Server ", end);
        }
        EXPECT_EQ(inFile.join('|').toStdString(), holder.toStdString()) << file.toStdString();
    });
}

