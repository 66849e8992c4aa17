// The TLS certificate, OPC UA server and MQTT topic editors as the program
// reaches them: the main window's hidden step buttons open them, boxes
// toggled by clicks and Space, list cells picked and typed cells
// are saved and come back at the next showing.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/mqtt/UMQTT_Set_Topic.h"
#include "app/tables/network/mqtt/UTopicTemplate.h"
#include "app/tables/network/opcua/UOPC_UA_Server_Access.h"
#include "app/tables/network/tls/UTLS_Server_Known_Cert.h"
#include "app/shell/WindowRegistry.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"


namespace {

using testsupport::Click;
using testsupport::CellMiddle;
using testsupport::TypeInCell;

// Reads the box in column 1, where both the TLS and the OPC UA grid have theirs. The state starts
// as false, so that is the answer if the grid leaves it untouched.
bool Ticked(TExStringGrid* grid, int row)
{
    bool state = false;
    grid->GetCheckBoxState(1, row, state);
    return state;
}

// Each test works on the program's own editor windows, opened through the main window's buttons.
// The same window object is shown twice: the first Step types and presses OK, the second reads
// what came back.
class TlsOpcUaMqttFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        Create_Network_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
    }
    void TearDown() override
    {
        // The registry hands out pointers to these windows, so it is emptied before they are
        // destroyed.
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        ShellWindows::TearDown();
    }
    // Opens the editor through a main window button and runs work while it is showing. The handler
    // is set before the click, since the click returns only after the editor has closed.
    void Step(TLbButton* button, TableEditorFrame& editor, const std::function<void()>& work)
    {
        seams->HandleModal(editor, [&] {
            editor.activateWindow();
            QApplication::processEvents();
            work();
            // Work that ended with PressOK has already closed the editor, and its result must not
            // be overwritten. Otherwise the window is cancelled here, as in the second showings
            // that only read.
            if (editor.IsModalShowing())
                editor.SetModalResult(mrCancel);
        });
        main->Btn_Click(button);
    }
    void PressOK(TableEditorFrame& editor)
    {
        Click(editor.Btn_OK);
        // An editor that refuses OK stays open, so the messages it raised are printed as the
        // likely reason. Call this only from work inside Step.
        EXPECT_FALSE(editor.IsModalShowing()) << seams->Messages().join('\n').toStdString();
    }
};

TEST_F(TlsOpcUaMqttFromMain, TheEditorsAreRegisteredByTheirNames)
{
    EXPECT_EQ(Find_Window("FTLS_Server_Known_Cert"), FTLS_Server_Known_Cert);
    EXPECT_EQ(Find_Window("FMQTT_Set_Topic"), FMQTT_Set_Topic);
    EXPECT_EQ(Find_Window("FTopicTemplate"), FTopicTemplate);
    EXPECT_EQ(Find_Window("FOPC_UA_Server_Access"), FOPC_UA_Server_Access);
    Lang_Texts.SetStrings(5116, QStringLiteral("Certificate text"));
    Lang_Texts.SetStrings(5234, QStringLiteral("Subscribe page"));
    // No editor is open at this point, so the new texts must reach windows that are merely
    // registered. Text 5116 becomes the header of column 2 and text 5234 the caption of the second
    // page.
    main->Change_Language();
    EXPECT_EQ(FTLS_Server_Known_Cert->ESG()->Cells(2, 0), "Certificate text");
    EXPECT_EQ(FMQTT_Set_Topic->Sheets[1]->Caption(), "Subscribe page");
}

TEST_F(TlsOpcUaMqttFromMain, TlsBoxesClickedAndCertificatesTypedComeBack)
{
    TFTLS_Server_Known_Cert& editor = *FTLS_Server_Known_Cert;
    TExStringGrid* grid = editor.ESG();
    Step(main->Btn_TLS_List_Certificates, editor, [&] {
        TypeInCell(grid, 2, 1, "CERT1");
        TypeInCell(grid, 3, 1, "broker");
        TypeInCell(grid, 2, 2, "CERT2");
        // One click leaves row 1 cleared, so its box was ticked once the row had been typed.
        Click(grid->viewport(), CellMiddle(grid, 1, 1));
        EXPECT_FALSE(Ticked(grid, 1)) << "a click on the box clears it";
        // Moves into row 2 by a text cell first. The two clicks on the box then cancel out,
        // cleared and ticked again, so the rows are saved with different states: row 1 off, row 2
        // on.
        Click(grid->viewport(), CellMiddle(grid, 2, 2));
        Click(grid->viewport(), CellMiddle(grid, 1, 2));
        Click(grid->viewport(), CellMiddle(grid, 1, 2));
        EXPECT_TRUE(Ticked(grid, 2));
        platform::SaveScreenshot(editor, QStringLiteral("tls_known_cert_typed"));
        PressOK(editor);
    });
    Step(main->Btn_TLS_List_Certificates, editor, [&] {
        EXPECT_FALSE(Ticked(grid, 1));
        EXPECT_EQ(grid->Cells(2, 1), "CERT1");
        EXPECT_EQ(grid->Cells(3, 1), "broker");
        EXPECT_TRUE(Ticked(grid, 2));
        EXPECT_EQ(grid->Cells(2, 2), "CERT2");
        // Just the two typed rows count as used; empty rows do not come back as entries.
        EXPECT_EQ(editor.UsedRows(0), 2);
    });
}

TEST_F(TlsOpcUaMqttFromMain, OpcUaServerPicksTypesAndSpaceClearsTheBox)
{
    TFOPC_UA_Server_Access& editor = *FOPC_UA_Server_Access;
    TExStringGrid* grid = editor.ESG();
    Step(main->Btn_OPC_UA_Server_Access, editor, [&] {
        // Picking Float fills column 4 with 4 by itself, and after reopening that cell is
        // read-only. String in row 2 leaves the cell open, so 32 can be typed there.
        testsupport::PickInCellByKeys(grid, 2, 1, "Float");
        EXPECT_EQ(grid->Cells(4, 1), "4");
        TypeInCell(grid, 3, 1, "12");
        TypeInCell(grid, 5, 1, "Tank");
        testsupport::PickInCellByKeys(grid, 2, 2, "String");
        TypeInCell(grid, 4, 2, "32");
        TypeInCell(grid, 3, 2, "5000");
        Click(grid->viewport(), CellMiddle(grid, 3, 2));
        // Space acts on the focused cell, so the focus has to be on the box column before the key
        // is sent.
        grid->FocusCell(1, 2);
        testsupport::TypeKey(*grid, Qt::Key_Space);
        EXPECT_FALSE(Ticked(grid, 2)) << "Space clears the box";
        platform::SaveScreenshot(editor, QStringLiteral("opcua_server_typed"));
        PressOK(editor);
    });
    EXPECT_EQ(seams->Messages(), QStringList());
    Step(main->Btn_OPC_UA_Server_Access, editor, [&] {
        EXPECT_TRUE(Ticked(grid, 1));
        EXPECT_EQ(grid->Cells(2, 1), "Float");
        EXPECT_EQ(grid->Cells(3, 1), "12");
        // Nothing was picked in column 6, so this is the value the row received without typing.
        EXPECT_EQ(grid->Cells(6, 1), "Read/Write");
        EXPECT_TRUE(grid->CellProperties(4, 1)->ReadOnly());
        EXPECT_FALSE(Ticked(grid, 2));
        EXPECT_EQ(grid->Cells(4, 2), "32");
        EXPECT_FALSE(grid->CellProperties(4, 2)->ReadOnly());
    });
}

TEST_F(TlsOpcUaMqttFromMain, MqttRowsTypedOnBothPagesComeBack)
{
    TFMQTT_Set_Topic& editor = *FMQTT_Set_Topic;
    TExColumnGrid* pub = editor.ACG_Pub();
    TExColumnGrid* sub = editor.ACG_Sub();
    Step(main->Btn_MQTT_Set_Topic, editor, [&] {
        // Picking and typing take display columns, while AllCells in the second showing takes real
        // ones. RealToDisplayCol keeps the pick on the type column even where a hidden column
        // shifts the places.
        testsupport::PickInCellByKeys(pub, pub->RealToDisplayCol(4), 1, "Int");
        testsupport::TypeInCell(pub, 1, 1, "plant/temp");
        testsupport::TypeInCell(pub, 5, 1, "2");
        testsupport::TypeInCell(pub, 6, 1, "10");
        platform::SaveScreenshot(editor, QStringLiteral("mqtt_publish_typed"));
        // The subscribe grid can take clicks and keys only while its page is showing.
        editor.PageControl->SetActivePageIndex(1);
        QApplication::processEvents();
        testsupport::PickInCellByKeys(sub, sub->RealToDisplayCol(4), 1, "Float");
        testsupport::TypeInCell(sub, 1, 1, "plant/set");
        // Retained is hidden here: Dimension and Position stand one place left
        testsupport::TypeInCell(sub, 4, 1, "8");
        testsupport::TypeInCell(sub, 5, 1, "20");
        platform::SaveScreenshot(editor, QStringLiteral("mqtt_subscribe_typed"));
        PressOK(editor);
    });
    EXPECT_EQ(seams->Messages(), QStringList());
    Step(main->Btn_MQTT_Set_Topic, editor, [&] {
        // The editor was closed on the second page but opens on the first again. The subscribe
        // cells below are read straight from the grid, so their page need not be showing.
        EXPECT_EQ(editor.PageControl->ActivePageIndex(), 0);
        EXPECT_EQ(pub->AllCells(1, 1), "plant/temp");
        EXPECT_EQ(pub->AllCells(6, 1), "10");
        EXPECT_EQ(sub->AllCells(1, 1), "plant/set");
        // Typed in display column 5 and read from real column 6, because the hidden column before
        // it still counts here. Likewise the 8 typed in display column 4 is read from real column
        // 5.
        EXPECT_EQ(sub->AllCells(6, 1), "20");
        EXPECT_EQ(sub->AllCells(5, 1), "8");
    });
}

} // namespace
