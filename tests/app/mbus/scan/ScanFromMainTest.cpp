// The scan window as the program reaches it: made and registered by the
// program block with its dialogs, opened by the main window's hidden step,
// and left with the texts of its creation by a change of language.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/mbus/UMBusStart.h"
#include "app/mbus/scan/UInsertKeyWireless.h"
#include "app/mbus/scan/UModbusStartAdd_SD.h"
#include "app/mbus/scan/UScanDecode.h"
#include "app/mbus/scan/UScanModbusStart.h"
#include "app/shell/buttons/LbButton.h"
#include "platform/ui/panels/Label.h"

#include <QFile>

namespace {

// The windows are created after the shell has started. On the way down the registry is cleared
// before they are destroyed, so it never holds a deleted window, and the shell goes last.
class ScanFromMain : public testsupport::ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        Create_MBus_Windows();
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_MBus_Windows();
        ShellWindows::TearDown();
    }
};

TEST_F(ScanFromMain, TheHiddenStepAsksWhenTheNetworkExistsAndShowsTheWindow)
{
    OpenConfiguration(QStringLiteral("Plant"));
    {
        QFile file(File_M_Bus);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The question depends on the file being there, so an empty root is enough.
        file.write("<M-Bus_Network/>");
    }
    // 99 is a marker no step here sets: it must survive a No, and the Yes below must replace it
    // with -1.
    FScanDecode->XML_Code_Dev = 99;
    seams->AnswerMessage(mrNo);
    main->Btn_Click(main->Btn_ScanDecode);
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[35]});
    EXPECT_EQ(FScanDecode->XML_Code_Dev, 99) << "No shows nothing and sets nothing";

    // Counts the runs of the handler, since its expectations would pass unnoticed if the window
    // never opened.
    int shown = 0;
    seams->AnswerMessage(mrYes);
    seams->HandleModal(*FScanDecode, [&] {
        ++shown;
        EXPECT_EQ(FScanDecode->FileName_MBus, File_M_Bus);
        EXPECT_EQ(FScanDecode->XML_Code_Dev, -1);
        EXPECT_EQ(FScanDecode->Form_Type, 0);
        EXPECT_EQ(FScanDecode->ClientHeight(), 523);
        EXPECT_TRUE(FScanDecode->Btn_StartScan->isVisible());
        // Ends the modal run, so that the click below can return.
        FScanDecode->Close();
    });
    main->Btn_Click(main->Btn_ScanDecode);
    EXPECT_EQ(shown, 1);
    // One question for each click, the earlier No included.
    EXPECT_EQ(seams->Messages().size(), 2);
}

TEST_F(ScanFromMain, TheFourWindowsAreRegisteredAndKeepTheirTextsThroughALanguageChange)
{
    EXPECT_EQ(Find_Window(QStringLiteral("FInsertKeyWireless")), FInsertKeyWireless);
    EXPECT_EQ(Find_Window(QStringLiteral("FModbusStartAdd_SD")), FModbusStartAdd_SD);
    EXPECT_EQ(Find_Window(QStringLiteral("FScanDecode")), FScanDecode);
    EXPECT_EQ(Find_Window(QStringLiteral("FScanModbusStart")), FScanModbusStart);
    // Changes the stored texts first, so a window that read them again would show "Tradotto 2100"
    // or the like instead of its original caption.
    for (int i : {2100, 2121, 2200, 2300, 2400})
        Lang_Texts.SetStrings(i, QStringLiteral("Tradotto %1").arg(i));
    main->Change_Language();
    EXPECT_EQ(FScanDecode->Caption(), "Scan & Decode");
    EXPECT_EQ(FScanDecode->Btn_StartScan->Caption(), "Start Scan");
    EXPECT_EQ(FScanModbusStart->Caption(), "Start Modbus Register");
    EXPECT_EQ(FInsertKeyWireless->L_InsKey->Caption(), "Insert Key (HEX)");
    EXPECT_EQ(FModbusStartAdd_SD->Caption(), "Modbus Start Address");
}

} // namespace
