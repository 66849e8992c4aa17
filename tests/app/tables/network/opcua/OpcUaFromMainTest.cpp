// The OPC UA client table as the program reaches it: the main window's
// hidden step button opens it; a server added, browsed through the stand-in
// library, placed by Auto Pos and saved comes back the same at the next
// showing.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/opcua/UOPC_UA_Add_Server.h"
#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"
#include "app/tables/network/opcua/UOPC_UA_Scan_Server.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/files/ExeFolder.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/Timer.h"
#include "tests/support/EventWait.h"
#include "tests/support/KeyStrokes.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QFile>
#include <QtGui/QMouseEvent>

namespace {

using testsupport::Click;
using testsupport::CellMiddle;

// Runs the OPC UA client table from the main window's button to a saved file and back. Step queues
// a modal handler for the editor and then presses the button, so the test's work runs inside the
// open editor. The work adds a server, browses it through a scripted library, positions the
// variables and presses OK. Rows flattens the grids to text, and a second Step compares what the
// editor shows after reopening with the text taken before saving.
class OpcUaFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        Create_Network_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
    }
    void TearDown() override
    {
        // The registry is cleared while the windows in it still exist, then the table windows go,
        // and the shell's own teardown runs last.
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        ShellWindows::TearDown();
    }
    void Step(const std::function<void(TFOPC_UA_Client_Access&)>& work)
    {
        TFOPC_UA_Client_Access& editor = *FOPC_UA_Client_Access;
        seams->HandleModal(editor, [&] {
            editor.activateWindow();
            QApplication::processEvents();
            work(editor);
            // The work may already have closed the editor with OK, and a Cancel set then would
            // replace its result. Cancel only ends a showing that is still open.
            if (editor.IsModalShowing())
                editor.SetModalResult(mrCancel);
        });
        main->Btn_Click(main->Btn_OPC_UA_Client_Access);
    }
    // Gives one string for each row, with cells joined by "|". Reading starts at grid row 1, so
    // entry 0 of the list is row 1. Empty cells stay visible as neighbouring bars.
    static QStringList Rows(TExColumnGrid* grid, int rows)
    {
        QStringList texts;
        for (int r = 1; r <= rows; ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColCount(); ++c)
                cells << grid->AllCells(c, r);
            texts << cells.join(QLatin1Char('|'));
        }
        return texts;
    }
};

TEST_F(OpcUaFromMain, AServerAddedBrowsedAndPlacedIsSavedAndComesBack)
{
    const QString library = platform::ExeFolder() + QStringLiteral("/libOPC_UA_Search.so");
    // QFile::copy does not overwrite, so this also fails if a library of that name is already
    // beside the executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(OPC_UA_SEARCH_WHOLE), library));
    QFile script(platform::ExeFolder() + QStringLiteral("/OPC_UA_Search.script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The first line gives the number of variable lines after it. In the first variable line,
    // namespace 2, node type 3, data type 5 and the text Tank.Level become the cells String,
    // Tank.Level, Int32 and 2 checked below.
    script.write("3\n"
                 "2\t3\t0\t0\t0\t0\t0000000000000000\t5\t0\tTank.Level\t\\N\tLevel\n"
                 "2\t0\t17\t0\t0\t0\t0000000000000000\t10\t1\t\\N\t\\N\tFlow\n"
                 "2\t0\t18\t0\t0\t0\t0000000000000000\t3\t2\t\\N\t\\N\tSetpoint\n");
    script.close();

    QStringList servers, reads, writes;
    Step([&](TFOPC_UA_Client_Access& editor) {
        // The handler must be queued before the click, because the click opens the dialog modally
        // and does not return until it is closed.
        seams->HandleModal(*FOPC_UA_Add_Server, [] {
            FOPC_UA_Add_Server->E_Server_Add->SetText(QStringLiteral("opc.tcp://127.0.0.1:4840"));
            platform::SaveScreenshot(*FOPC_UA_Add_Server, QStringLiteral("opcua_add_server"));
            FOPC_UA_Add_Server->Btn_OK->Click();
        });
        Click(editor.Btn_Add_Server);
        Click(editor.ACG_OPC_UA_Server->viewport(), CellMiddle(editor.ACG_OPC_UA_Server, 2, 1));
        seams->HandleModal(*FOPC_UA_Scan_Server, [] {
            TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
            EXPECT_TRUE(testsupport::WaitFor([&] { return !scan.Timer_Scan->Enabled(); }));
            platform::SaveScreenshot(scan, QStringLiteral("opcua_browse_from_main"));
            scan.Btn_OK->Click();
        });
        Click(editor.Btn_Scan_Server);
        seams->AnswerMessage(mrYes);
        Click(editor.Btn_AutoPosition);
        TExColumnGrid* grid = editor.ACG_OPC_UA_Var_R;
        // the closed dialogs gave the activation back: the keys go to the editor again
        editor.activateWindow();
        QApplication::processEvents();
        // Column 10 is Time. The check behind OK refuses an enabled read variable with an empty
        // Time, so both rows need a value.
        for (int r = 1; r <= 2; ++r) {
            Click(grid->viewport(), CellMiddle(grid, 10, r));
            testsupport::TypeText(*grid, QStringLiteral("250"));
            testsupport::TypeKey(*grid, Qt::Key_Return);
        }
        // Column 11 is Position. The Int32 in row 1 starts at 0 and takes 4 bytes, so row 2 starts
        // at 4.
        EXPECT_EQ(grid->AllCells(11, 2), "4");
        platform::SaveScreenshot(editor, QStringLiteral("opcua_client_editor"));
        servers = Rows(editor.ACG_OPC_UA_Server, 1);
        reads = Rows(grid, 2);
        writes = Rows(editor.ACG_OPC_UA_Var_W, 2);
        Click(editor.Btn_OK);
        // A refused OK leaves the editor open, and the collected messages then tell which check
        // stopped it.
        EXPECT_FALSE(editor.IsModalShowing()) << seams->Messages().join('\n').toStdString();
    });
    EXPECT_EQ(reads.value(0), "1|Y|Level|String|Tank.Level|Int32|2|Variable|0|0|250|0|0|N|N|N|");
    EXPECT_EQ(writes.value(1), "2|Y|Setpoint|Numeric|18|Int16|2|||||4|0|N|N|N|");
    Step([&](TFOPC_UA_Client_Access& editor) {
        EXPECT_EQ(Rows(editor.ACG_OPC_UA_Server, 1), servers);
        EXPECT_EQ(Rows(editor.ACG_OPC_UA_Var_R, 2), reads);
        // the write variables' flags come back from "0" as "N"
        EXPECT_EQ(Rows(editor.ACG_OPC_UA_Var_W, 2).value(1), "2|Y|Setpoint|Numeric|18|Int16|2|N|N|N||4|0|N|N|N|");
    });
}

} // namespace
