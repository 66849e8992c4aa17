// The network table steps as the program starts them: the LoRaWAN and SNMP
// editors opened by the main window's buttons and relabelled by its language
// change, the SNMP MIB export, and the main road from New to Update Device.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "tests/app/tables/network/snmp/Smilint.h"
#include "tests/support/FileBytes.h"

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/communication/UParGen.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/net/Ping.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"

#include <QtWidgets/QAbstractItemView>

#include <QFile>
#include <QFileInfo>

namespace {

// Drives the network table windows through the main window's buttons, with modal dialogs answered
// by handlers queued beforehand. The tests create the windows they need after Start, and TearDown
// clears the window registry and destroys the network and communication windows before the base
// fixture takes down the shell. The last test carries one project from its creation through each
// table to the bank files, so each of its steps needs the files left by the earlier ones.
class LoRaAccessFromMain : public testsupport::ShellWindows {
protected:
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        Destroy_Communication_Windows();
        ShellWindows::TearDown();
    }
};

// Answers at once for whatever address is asked, reporting as many bytes as were sent, so the
// update step needs no device on the network.
struct AnsweringPinger : platform::Pinger {
    platform::PingReply Echo(const QString&, const QByteArray& data, int) override
    {
        return {platform::PingReply::Status::Answered, int(data.size()), {}};
    }
};

// The first string goes to column 1, so column 0 is left alone. An empty string is written too;
// columns past the end of the list keep what they hold.
void FillRow(TExColumnGrid* grid, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c)
        grid->SetAllCells(c + 1, row, cells[c]);
}

TEST_F(LoRaAccessFromMain, StepButtonOpensTheEditorAndTheLanguageRelabelsIt)
{
    Start();
    Create_Network_Table_Windows();
    OpenConfiguration(QStringLiteral("Plant"));
    testsupport::WriteFileBytes(File_ParGen, "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");

    // Queued before the click, because the click does not return until the modal editor has
    // closed.
    seams->HandleModal(*FLoRa_Set_Access, [] {
        // Columns 2 and 3 take the start byte and the number of bytes; 4 bytes fit well within the
        // payload of 51 set above.
        FLoRa_Set_Access->ACG_LoRa_Uplink()->SetAllCells(2, 1, QStringLiteral("10"));
        FLoRa_Set_Access->ACG_LoRa_Uplink()->SetAllCells(3, 1, QStringLiteral("4"));
        FLoRa_Set_Access->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_LoRaWAN_Access);
    EXPECT_EQ(seams->Messages(), QStringList());
    EXPECT_TRUE(QFile::exists(File_LoRaWAN_SetAccess));

    // The texts are replaced first, as Change_Language is what carries them into windows that
    // already exist.
    Lang_Texts.SetStrings(1200, QStringLiteral("LoRaWAN table"));
    Lang_Texts.SetStrings(1218, QStringLiteral("First byte"));
    Lang_Texts.SetStrings(6208, QStringLiteral("Read table"));
    main->Change_Language();
    EXPECT_EQ(FLoRa_Set_Access->Caption(), QStringLiteral("LoRaWAN table"));
    EXPECT_EQ(FLoRa_Set_Access->ACG_LoRa_Uplink()->Columns()->Items(2)->Header(), QStringLiteral("First byte"));
    // The SNMP editor was never opened in this test, so this shows that the relabelling also
    // reaches windows not yet shown.
    EXPECT_EQ(FSNMP_Trap_Access->Sheets[0]->Caption(), QStringLiteral("Read table"));
}

TEST_F(LoRaAccessFromMain, SnmpMibAsksForTheFileInTheConfigurationFolder)
{
    Start();
    Create_Network_Table_Windows();
    OpenConfiguration(QStringLiteral("Plant"));
    seams->CancelFile();
    main->Btn_Click(main->Btn_SNMP_MIB);
    // One entry means that the cancelled save dialog was the only thing shown, with no message box
    // after it.
    ASSERT_EQ(seams->Shown().size(), 1u);
    EXPECT_EQ(seams->Shown()[0].kind, platform::ModalKind::SaveDialog);
    EXPECT_EQ(seams->Shown()[0].initialDir, Path_Project);
    EXPECT_EQ(seams->Shown()[0].filter, QStringLiteral("Management Information Base (*.mib)|*.mib"));
    EXPECT_EQ(QDir(Path_Project).entryList(QDir::Files), QStringList());

    // A table file the MIB cannot hold: the main window's error box, no file.
    testsupport::WriteFileBytes(File_SNMP_Trap, "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
    // Both answers are queued up front: the file dialog takes the name, then the error box takes
    // its OK.
    seams->ChooseFile(QStringLiteral("gateway"));
    seams->AnswerMessage(mrOk);
    main->Btn_Click(main->Btn_SNMP_MIB);
    EXPECT_EQ(seams->Shown().back().type, mtError);
    // The file written above has a read table but no write table, and the message ends with the
    // name of the missing one.
    EXPECT_TRUE(seams->Messages().last().endsWith(QStringLiteral("SNMP_Trap_Write")));
    // The name was chosen without an extension, so the file to look for is the one with .mib
    // added.
    EXPECT_FALSE(QFile::exists(Path_Project + QStringLiteral("/gateway.mib")));
}

TEST_F(LoRaAccessFromMain, MainRoadFromNewToUpdateDevice)
{
    AnsweringPinger pinger;
    // Set before any window is created, so that no step can reach the real network.
    platform::SetPingerForTesting(&pinger);
    Start();
    Create_Communication_Windows();
    Create_Network_Table_Windows();
    const QString program = Path_Exe + QStringLiteral("/Ethernet_Update");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_PROGRAM_PATH), program));

    platform::SaveScreenshot(*main, QStringLiteral("road_1_main_window"));
    seams->HandleModal(*FNew_Project, [] {
        FNew_Project->E_New_Proj->SetText(QStringLiteral("Road"));
        platform::SaveScreenshot(*FNew_Project, QStringLiteral("road_2_new"));
        FNew_Project->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_New);
    // The later steps all write into this project, so the test stops here if it was not opened.
    ASSERT_EQ(Name_Project, QStringLiteral("Road"));
    platform::SaveScreenshot(*main, QStringLiteral("road_3_main_window_opened"));

    seams->HandleModal(*FParGen, [] {
        platform::SaveScreenshot(*FParGen, QStringLiteral("road_4_set_communication"));
        // The list is opened only for its picture: the popup is a window of its own, reached
        // through the view, and is closed again before OK.
        FParGen->CB_LoRa_DataRate->showPopup();
        platform::SaveScreenshot(*FParGen->CB_LoRa_DataRate->view()->window(), QStringLiteral("road_5_data_rates_open"));
        FParGen->CB_LoRa_DataRate->hidePopup();
        // Nothing was changed in the dialog, so the file holds the parameters it offers by
        // default.
        FParGen->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_Prm_Gen);
    ASSERT_TRUE(QFile::exists(File_ParGen));

    seams->HandleModal(*FLoRa_Set_Access, [] {
        FillRow(FLoRa_Set_Access->ACG_LoRa_Uplink(), 1, {"Y", "10", "4", "N", "N", "N", "", "", "up"});
        platform::SaveScreenshot(*FLoRa_Set_Access, QStringLiteral("road_6_lorawan"));
        FLoRa_Set_Access->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_LoRaWAN_Access);

    seams->HandleModal(*FSNMP_Trap_Access, [] {
        FillRow(FSNMP_Trap_Access->ACG_SNMP_Read(), 1,
                {"Y", "Quarry", "Int", "Y", "N", "N", "", "10", "0", "16", "temp", "192.168.1.10", "Float * 10", "t"});
        FillRow(FSNMP_Trap_Access->ACG_SNMP_Write(), 1,
                {"Y", "Lantern", "String", "20", "0", "4", "label", "None", "l"});
        platform::SaveScreenshot(*FSNMP_Trap_Access, QStringLiteral("road_7_snmp"));
        FSNMP_Trap_Access->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_SNMP_Trap);

    seams->ChooseFile(QStringLiteral("gateway"));
    main->Btn_Click(main->Btn_SNMP_MIB);
    const QString mib = Path_Project + QStringLiteral("/gateway.mib");
    ASSERT_TRUE(QFile::exists(mib));

    seams->HandleModal(*FBoot, [] {
        // Together the four fields give 127.0.0.1.
        for (TEdit* edit : {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4})
            edit->SetText(edit == FBoot->E_IP1 ? "127" : edit == FBoot->E_IP4 ? "1" : "0");
        platform::SaveScreenshot(*FBoot, QStringLiteral("road_8_update_device"));
        FBoot->Btn_UpdateClick(FBoot->Btn_Update);
        // Ends the modal loop once the update handler has returned; the click on the main window's
        // button would otherwise not come back.
        FBoot->SetModalResult(mrCancel);
    });
    main->Btn_Click(main->Btn_CreateBin);
    // Checked at the end of the road, so a warning or error box from any of the steps above fails
    // the test.
    EXPECT_EQ(seams->Messages(), QStringList());

    const QByteArray bank1 = testsupport::ReadFileBytes(Path_Project + QStringLiteral("/bin/bank1.bin"));
    const QByteArray bank2 = testsupport::ReadFileBytes(Path_Project + QStringLiteral("/bin/bank2.bin"));
    ASSERT_EQ(bank1.size(), 2048);
    // The size is asserted before the slices below: the last one ends at 0x2000 + 257 * 48 =
    // 20528, inside the 32768 bytes.
    ASSERT_EQ(bank2.size(), 32768);
    EXPECT_EQ(bank1.mid(0x59C, 8).toHex(' '), QByteArray("01 00 00 00 01 00 00 00"));
    const QByteArray read = bank2.mid(0x2000, 48);
    // The write entries follow 256 read entries of 48 bytes each, so the first one starts at
    // 0x2000 + 0x3000 = 0x5000.
    const QByteArray write = bank2.mid(0x2000 + 256 * 48, 48);
    EXPECT_EQ(read.left(8).toHex(' '), QByteArray("0a 00 00 00 10 00 02 09"));
    EXPECT_EQ(read.mid(12, 6), QByteArray("Quarry"));
    EXPECT_EQ(read.mid(44, 4).toHex(' '), QByteArray("0a 01 a8 c0"));
    EXPECT_EQ(write.left(8).toHex(' '), QByteArray("14 00 00 00 20 00 00 00"));
    // The explicit length of 6 keeps the closing zero byte in the comparison; without it the
    // literal would end at the fifth letter.
    EXPECT_EQ(write.mid(28, 6), QByteArray("label\0", 6));
    if (testsupport::HasSmilint())
        EXPECT_EQ(testsupport::SmilintReport(mib), QString());
    else
        std::puts("smilint (Debian smitools) is not installed: the MIB is not checked");
    platform::SetPingerForTesting(nullptr);
}

} // namespace
