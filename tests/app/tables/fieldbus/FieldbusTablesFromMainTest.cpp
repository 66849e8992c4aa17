// The fieldbus editors and the EDS export as the program reaches them: the
// main window's hidden step buttons open each editor by its registered name,
// rows typed there reach the EDS that the "CANopen EDS" step writes, a
// table file the export refuses shows its reason and writes nothing, and
// Enter moves on to the next row's first column where the option says so.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/fieldbus/UFieldbusTablesStart.h"
#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"
#include "app/tables/fieldbus/can/UReceiveCAN.h"
#include "app/tables/fieldbus/can/UTransmitCAN.h"
#include "app/tables/fieldbus/knx/UKNXAccess.h"
#include "app/tables/fieldbus/modbus/UModbus_TCP_Master_Set_Access.h"
#include "app/tables/fieldbus/modbus/USetAccess.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/runtime/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"
#include "tests/app/tables/common/GridTyping.h"

#include <QFile>
#include <QtGui/QMouseEvent>

namespace {

using testsupport::Click;
using testsupport::TypeInCell;

// Runs the editors inside the real main window. Step opens an editor by its button, TypeRow and
// PressOK act in it as a user would, and ExportEds then writes the EDS from the table files that
// were saved.
class FieldbusTablesFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        // The editors must exist before a step button or a registered name can show them.
        Create_Fieldbus_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
        // The EDS contains its creation time, so the clock is held at 15:07, which the file shows
        // as 03:07PM.
        platform::SetNowForTesting([] { return QDateTime(QDate(2025, 3, 7), QTime(15, 7)); });
    }
    void TearDown() override
    {
        // The replaced clock would otherwise stay in force for the tests that run later.
        platform::ResetClock();
        // The registry hands out pointers to the windows, so it is emptied before they are
        // destroyed.
        Clear_Window_Registry();
        Destroy_Fieldbus_Table_Windows();
        ShellWindows::TearDown();
    }

    // Puts cells[0] in column 1, as column 0 holds the row number; cells beyond the list are left
    // alone.
    static void TypeRow(TExColumnGrid* grid, int row, const QStringList& cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            TypeInCell(grid, c + 1, row, cells[c]);
    }
    // Shows the editor through its step button; `work` runs while it is open.
    void Step(TLbButton* button, TableEditorFrame& editor, const std::function<void()>& work)
    {
        // The handler is set before the click because the click shows the window modally and comes
        // back only after it has closed; `work` runs in between.
        seams->HandleModal(editor, [&] {
            // Typed keys go to the focused widget, so the window is activated and the pending
            // events are handled before `work` types anything.
            editor.activateWindow();
            QApplication::processEvents();
            work();
            // If `work` did not close the editor, it is cancelled here; otherwise the modal loop,
            // and with it the click below, would not end.
            if (editor.IsModalShowing())
                editor.SetModalResult(mrCancel);
        });
        main->Btn_Click(button);
    }
    void PressOK(TableEditorFrame& editor)
    {
        // A row that fails its check keeps the editor open, and the failure then prints the boxes
        // shown, which name the row and the reason.
        Click(editor.Btn_OK);
        EXPECT_FALSE(editor.IsModalShowing()) << seams->Messages().join('\n').toStdString();
    }
    // Runs the EDS step with the name chosen in its save dialog; a refusal
    // shows its box.
    QString ExportEds(bool refused = false)
    {
        // The answers are lined up before the click, as both the dialog and the box appear while
        // the click is running.
        seams->ChooseFile(QStringLiteral("gateway.eds"));
        if (refused)
            seams->AnswerMessage(mrOk);
        // Modals shown earlier in the test stay in the list, so the export's own begin at this
        // index: the save dialog first and, for a refusal, one message box after it.
        const size_t before = seams->Shown().size();
        main->Btn_Click(main->Btn_CANopen_EDS);
        const platform::ShownModal& dialog = seams->Shown().at(before);
        EXPECT_EQ(dialog.kind, platform::ModalKind::SaveDialog);
        EXPECT_EQ(dialog.initialDir, Path_Project);
        EXPECT_EQ(seams->Shown().size(), before + (refused ? 2 : 1));
        // The path is returned whether or not a file was written, so that a refused export can be
        // checked for leaving none.
        return Path_Project + QStringLiteral("/gateway.eds");
    }
};

TEST_F(FieldbusTablesFromMain, RowsTypedInTheEditorsReachTheEds)
{
    TFSet_PDO_Access& pdo = *FSet_PDO_Access;
    Step(main->Btn_PDO_CANopen, pdo, [&] {
        // The cells are the identifier, the byte count 2 and two bytes. Column 11 is typed on its
        // own below because the byte columns between stay empty.
        TypeRow(pdo.sga(), 1, {"x201", "2", "10", "11"});
        TypeInCell(pdo.sga(), 11, 1, "0");
        platform::SaveScreenshot(pdo, QStringLiteral("pdo_receive_typed"));
        // The transmit table is on the second page, which must be in front before it is typed
        // into.
        pdo.PageControl->SetActivePageIndex(1);
        TypeRow(pdo.sgb(), 1, {"0x181", "1", "20"});
        TypeInCell(pdo.sgb(), 11, 1, "1000");
        platform::SaveScreenshot(pdo, QStringLiteral("pdo_transmit_typed"));
        PressOK(pdo);
    });
    TFSet_SDO_Server_Access& server = *FSet_SDO_Server_Access;
    Step(main->Btn_SDO_Server_CANopen, server, [&] {
        TypeRow(server.sga(), 1, {"0x2000", "1", "1", "30"});
        // Sub-index 2 is left out on purpose of the sequence: the rows give 1 and 3, the second
        // with two bytes.
        TypeRow(server.sga(), 2, {"0x2000", "3", "2", "31", "32"});
        PressOK(server);
    });
    // The flag proves that the client window was shown; without it a button that opens nothing
    // would pass. The window is left to Step, which cancels it, so no client rows are saved.
    bool clientShown = false;
    Step(main->Btn_SDO_Client_CANopen, *FSet_SDO_Client_Access, [&] { clientShown = true; });
    EXPECT_TRUE(clientShown);
    EXPECT_EQ(seams->Messages(), QStringList());

    const QString eds = QString::fromLatin1(testsupport::ReadFileBytes(ExportEds()));
    EXPECT_TRUE(eds.contains("NrOfRXPDO=1\r\nNrOfTXPDO=1\r\n"));
    // The typed x201 comes out as eight hexadecimal digits at 1400sub1, the receive side; 0x181
    // does the same at 1800sub1, the transmit side.
    EXPECT_TRUE(eds.contains("[1400sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\n"
                             "AccessType=rw\r\nDefaultValue=0x00000201\r\n"));
    EXPECT_TRUE(eds.contains("[1800sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\n"
                             "AccessType=rw\r\nDefaultValue=0x00000181\r\n"));
    EXPECT_TRUE(eds.contains("[2000]\r\nSubNumber=3\r\n"));
    // This entry comes from the second server row: its 2 bytes make the type 0x0006, the unsigned
    // 16-bit type of CANopen.
    EXPECT_TRUE(eds.contains("[2000sub3]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\nDataType=0x0006\r\n"));
    EXPECT_TRUE(eds.contains("CreationTime=03:07PM\r\n"));
    EXPECT_EQ(seams->Messages(), QStringList());
}

TEST_F(FieldbusTablesFromMain, ARefusedTableFileShowsTheReasonAndWritesNothing)
{
    // One file is sound XML with an Index that is no number, so the reason names the table and the
    // row; the other cannot be read as XML at all, so the reason names the file.
    const struct {
        QString file;
        QString content;
        QString reason;
    } cases[] = {
        {File_SDO_Server_CANopen,
         "<SDO_Server_CANopen><SDO_Read><row Index=\"x\" SubIndex=\"1\" NByte=\"1\"/></SDO_Read></SDO_Server_CANopen>",
         Lang_Texts[3596] + "SDO_Read, 1: 'x' is not a valid integer value"},
        {File_PDO_CANopen, "PDO, but no XML", Lang_Texts[3592] + "Cannot load XML file \"" + File_PDO_CANopen + "\""},
    };
    for (const auto& c : cases) {
        testsupport::WriteFileBytes(c.file, c.content.toUtf8());
        const QString eds = ExportEds(true);
        // Only the start of the message is compared, so further text after the reason does not
        // matter.
        EXPECT_TRUE(seams->Messages().last().startsWith(c.reason)) << seams->Messages().last().toStdString();
        EXPECT_FALSE(QFile::exists(eds));
        // Removed so that the next case is refused for its own file and not for this one.
        QFile::remove(c.file);
    }
}

TEST_F(FieldbusTablesFromMain, TheEditorsAreRegisteredInTheProgramsOrderAndRelabelled)
{
    // The registered name must lead to the very object the global points to, as the step buttons
    // and Show_Window reach the editors by name.
    EXPECT_EQ(Find_Window("FSet_PDO_Access"), FSet_PDO_Access);
    EXPECT_EQ(Find_Window("FSet_SDO_Client_Access"), FSet_SDO_Client_Access);
    EXPECT_EQ(Find_Window("FSet_SDO_Server_Access"), FSet_SDO_Server_Access);
    EXPECT_EQ(Find_Window("FSetAccess"), FSetAccess);
    EXPECT_EQ(Find_Window("FModbus_TCP_Master_Set_Access"), FModbus_TCP_Master_Set_Access);
    EXPECT_EQ(Find_Window("FReceiveCAN"), FReceiveCAN);
    EXPECT_EQ(Find_Window("FTransmitCAN"), FTransmitCAN);
    EXPECT_EQ(Find_Window("FKNXAccess"), FKNXAccess);
    EXPECT_TRUE(Has_Command("Write_EDS_File"));
    Lang_Texts.SetStrings(3514, QStringLiteral("RX"));
    Lang_Texts.SetStrings(3742, QStringLiteral("Where"));
    // Replacing a text does not by itself relabel a window that already exists; the main window's
    // Change_Language passes the new texts on, so it runs after each change and before the checks.
    main->Change_Language();
    EXPECT_EQ(FSet_PDO_Access->Sheets[0]->Caption(), "RX");
    FSet_SDO_Server_Access->PageControl->SetActivePageIndex(1);
    QString hint;
    // The hint comes back through the last argument, here for the second table with its page in
    // front.
    FSet_SDO_Server_Access->GridHint(FSet_SDO_Server_Access->sgb(), 0, 1, hint);
    EXPECT_EQ(hint, "Where");
    Lang_Texts.SetStrings(4500, QStringLiteral("KNX"));
    Lang_Texts.SetStrings(3300, QStringLiteral("CAN in"));
    main->Change_Language();
    EXPECT_EQ(FKNXAccess->Caption(), "KNX");
    EXPECT_EQ(FReceiveCAN->Caption(), "CAN in");
}

TEST_F(FieldbusTablesFromMain, TheStepsOpenTheModbusCanAndKnxEditors)
{
    const struct {
        TLbButton* button;
        TableEditorFrame* editor;
    } steps[] = {
        {main->Btn_Modbus_Set_Access, FModbus_TCP_Master_Set_Access},
        {main->Btn_CAN_Rec_Frame, FReceiveCAN},
        {main->Btn_CAN_Send_Frame, FTransmitCAN},
        {main->Btn_KNX_Access, FKNXAccess},
    };
    for (const auto& step : steps) {
        bool shown = false;
        // `work` runs inside the modal showing, so IsModalShowing is true only if the button
        // opened this very editor. Step then cancels it, ready for the next button.
        Step(step.button, *step.editor, [&] { shown = step.editor->IsModalShowing(); });
        EXPECT_TRUE(shown) << step.editor->objectName().toStdString();
    }
    // no step shows the RTU editor; its registered name does
    bool shown = false;
    seams->HandleModal(*FSetAccess, [&] {
        shown = true;
        FSetAccess->Btn_Cancel->Click();
    });
    // Show_Window returns the modal result, so the Cancel click in the handler comes back as
    // mrCancel.
    EXPECT_EQ(Show_Window(QStringLiteral("FSetAccess")), mrCancel);
    EXPECT_TRUE(shown);
    EXPECT_EQ(seams->Messages(), QStringList());
}

// With the jump option on, Enter in a row's last column goes to column 1 of
// the next row, in the TCP write table and in the KNX table.
TEST_F(FieldbusTablesFromMain, EnterInTheLastColumnJumpsToTheNextRow)
{
    // The option is a global, so it is switched off again at the end of the test.
    Enable_Jump_Field = true;
    const auto enterAtTheEnd = [&](TExColumnGrid* grid) {
        // ColCount leaves out hidden columns, so this is the last column the user can reach.
        const int last = grid->ColCount() - 1;
        grid->FocusCell(last, 1);
        grid->SetFocus();
        QApplication::processEvents();
        // The assertion leaves only this lambda, not the test; it makes sure the key is pressed in
        // the last column, since elsewhere the jump would not be what is tested.
        ASSERT_EQ(grid->Col(), last);
        testsupport::TypeKey(*grid, Qt::Key_Return);
        // Column 1 is the first one to type in; column 0 holds the row number.
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 2);
    };
    TFModbus_TCP_Master_Set_Access& tcp = *FModbus_TCP_Master_Set_Access;
    Step(main->Btn_Modbus_Set_Access, tcp, [&] {
        tcp.PageControl->SetActivePageIndex(1);
        TypeRow(tcp.ACG_Modbus_Write(), 1, {"Y", "192.168.1.125", "502", "1"});
        enterAtTheEnd(tcp.ACG_Modbus_Write());
        platform::SaveScreenshot(tcp, QStringLiteral("modbus_tcp_write_typed"));
    });
    TFKNXAccess& knx = *FKNXAccess;
    Step(main->Btn_KNX_Access, knx, [&] {
        TypeRow(knx.ACG_KNX_in_Write(), 1, {"Y", "1.1.20", "1/2/3", "Write"});
        enterAtTheEnd(knx.ACG_KNX_in_Write());
        platform::SaveScreenshot(knx, QStringLiteral("knx_typed"));
    });
    Enable_Jump_Field = false;
}

} // namespace
