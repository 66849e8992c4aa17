// The EtherNet/IP editor and the PROFIBUS and PROFINET exports as the program
// reaches them: the main window's hidden steps open the editor, whose Import
// EDS button fills a row through the chooser, and write the GSD and the
// GSDML (through the name dialog) into the configuration.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/tables/fieldbus/UFieldbusTablesStart.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_EDS.h"
#include "app/tables/fieldbus/ethernetip/UEtherNetIP_Master_Access.h"
#include "app/tables/fieldbus/profinet/UProfinetFileName.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Edit.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/FileBytes.h"


namespace {

using testsupport::Click;
using testsupport::TypeInCell;

// Each test runs with the shell started, the fieldbus windows created and a configuration open, so
// pressing a main window button takes the same route as in the program. The tests then judge the
// files left on disk.
class DescriptionStepsFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        // The clock stands still because the GSDML name expected below carries the day; with the
        // real clock the test would pass on one day only.
        platform::SetNowForTesting([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 0)); });
        Create_Fieldbus_Table_Windows();
        OpenConfiguration(QStringLiteral("Plant"));
    }
    void TearDown() override
    {
        // Teardown runs backwards through SetUp: the fieldbus windows go while the shell still
        // stands, and the base class takes the shell down last.
        platform::ResetClock();
        Clear_Window_Registry();
        Destroy_Fieldbus_Table_Windows();
        ShellWindows::TearDown();
    }
};

TEST_F(DescriptionStepsFromMain, TheEditorImportsAConnectionAndSavesTheRow)
{
    const QString eds = Path_Project + "/adapter.eds";
    // The path gives instance 1 (24 01), then point 0x64 = 100 for O > T and point 0x65 = 101 for
    // T > O. These numbers come back in the row checked at the end.
    testsupport::WriteFileBytes(eds, "[Connection Manager]\r\n"
                                     "Connection1 = 0x04010002, 0x44640405, 1, 32, A1, 1, 32, A2, , , , , \"Owner\", \"\", "
                                     "\"20 04 24 01 2C 64 2C 65\";\r\n");
    TFEtherNetIP_Master_Access& editor = *FEtherNetIP_Master_Access;
    bool chooserShown = false;
    // Handlers are queued before the click that opens their window. The chooser's handler is
    // nested because the chooser opens from a button of the editor, while the editor itself is
    // still modal.
    seams->HandleModal(editor, [&] {
        editor.activateWindow();
        QApplication::processEvents();
        seams->ChooseFile(eds);
        seams->HandleModal(*FEtherNEtIP_EDS, [&] {
            chooserShown = true;
            platform::SaveScreenshot(*FEtherNEtIP_EDS, QStringLiteral("ethernetip_eds_chooser"));
            Click(FEtherNEtIP_EDS->Btn_OK);
        });
        Click(editor.Btn_Import_EDS);
        // the imported row gets its address, byte ranges and poll time typed
        editor.activateWindow();
        QApplication::processEvents();
        TypeInCell(editor.ACG(), 2, 1, "192.168.1.10");
        // Columns 3 to 7 in grid order: input start and count, output start and count, poll time.
        // The import leaves them empty, and the row check refuses empty numbers.
        const QStringList cells{"0", "8", "0", "8", "100"};
        for (int c = 0; c < cells.size(); ++c)
            TypeInCell(editor.ACG(), 3 + c, 1, cells[c]);
        platform::SaveScreenshot(editor, QStringLiteral("ethernetip_imported"));
        Click(editor.Btn_OK);
        EXPECT_FALSE(editor.IsModalShowing()) << seams->Messages().join('\n').toStdString();
        // If the checks refuse the row, the editor stays open. Setting a result ends the modal
        // state, so the test reports the failure and goes on.
        if (editor.IsModalShowing())
            editor.SetModalResult(mrCancel);
    });
    main->Btn_Click(main->Btn_EtherNetIP_Access);
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(seams->Shown().front().kind, platform::ModalKind::Form);
    const QString written = QString::fromUtf8(testsupport::ReadFileBytes(File_EtherNetIP_Master_Rules));
    // T > O is written ahead of O > T, so point 101 comes before 100 although the path names 100
    // first.
    EXPECT_TRUE(written.contains("Enable=\"Y\" IP_Address=\"192.168.1.10\" Start_Input=\"0\" Num_Input=\"8\" "
                                 "Start_Output=\"0\" Num_Output=\"8\" Time_Poll=\"100\" Instance_T_O=\"1\" "
                                 "Connection_Point_T_O=\"101\" Instance_O_T=\"1\" Connection_Point_O_T=\"100\" "
                                 "Dim_Header_T_O=\"Default\" Dim_Header_O_T=\"Default\" Mnemonic=\"\""))
        << written.toStdString();
}

TEST_F(DescriptionStepsFromMain, TheStepsWriteTheGsdAndTheGsdml)
{
    // The counts change sides in both exports: 100 bytes in become the output length and 20 bytes
    // out become the input length, seen from the fieldbus master.
    testsupport::WriteFileBytes(File_ParGen, "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT>"
                                             "</Par_Gen>");
    seams->ChooseFile(QStringLiteral("gateway"));
    main->Btn_Click(main->Btn_PROFIBUS_GSD);
    EXPECT_TRUE(testsupport::ReadFileBytes(Path_Project + "/gateway.gsd").contains("Max_Input_Len=20\r\nMax_Output_Len=100\r\n"));

    TFProfinetFileName& dialog = *FProfinetFileName;
    seams->HandleModal(dialog, [&] {
        dialog.activateWindow();
        Click(dialog.E_XML_User);
        dialog.E_XML_User->setFocus();
        QApplication::processEvents();
        testsupport::TypeText(*dialog.E_XML_User, QStringLiteral("Line"));
        platform::SaveScreenshot(dialog, QStringLiteral("profinet_file_name"));
        Click(dialog.Btn_OK);
    });
    const QString name = QStringLiteral("GSDML-V2.25-Telvor-_Line-20240307.xml");
    seams->ChooseFile(name);
    main->Btn_Click(main->Btn_PROFINET_XML);
    EXPECT_EQ(seams->Messages(), QStringList());
    const QByteArray gsdml = testsupport::ReadFileBytes(Path_Project + "/" + name);
    // The file has to begin with the UTF-8 byte order mark, directly followed by the XML
    // declaration.
    EXPECT_TRUE(gsdml.startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(gsdml.contains("Length=\"20\" TextId=\"IDT_Input_1\""));

    // This time no file choice is queued, just the dialog's handler, and nothing may remain
    // pending afterwards.
    seams->HandleModal(dialog, [&] { Click(dialog.Btn_Cancel); });
    main->Btn_Click(main->Btn_PROFINET_XML);
    EXPECT_EQ(seams->Pending(), 0) << "Cancel in the dialog exports nothing";
}

} // namespace
