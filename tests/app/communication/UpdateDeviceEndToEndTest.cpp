// Update Device from the main window with a configuration open: the bank
// images are built, the gateway is pinged, the job description is written and
// the update program runs (the test program in its place).

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/mainwindow/UMarquellFirmWareSettings.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "platform/net/Ping.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The windows created and configuration "Plant" opened, with the test
// program standing as the update program beside the executable; returns its
// path (missing when it could not be put there).
QString OpenPlantWithUpdateProgram()
{
    Create_Shell_Windows();
    Create_Communication_Windows();
    QDir().mkpath(Path_Projects + "/Plant/bin");
    Name_Project = "Plant";
    Path_Project = Path_Projects + QDir::separator() + "Plant";
    Set_Files();
    const QString program = Path_Exe + QDir::separator() + "Ethernet_Update";
    QFile::copy(FAKE_PROGRAM_PATH, program);
    return program;
}

struct AnsweringPinger : platform::Pinger {
    int tries = 0;
    QString address; // of the last echo
    platform::PingReply Echo(const QString& to, const QByteArray& data, int) override
    {
        ++tries;
        address = to;
        return {platform::PingReply::Status::Answered, int(data.size()), {}};
    }
};

TEST(UpdateDeviceEndToEnd, BuildsBothBanksWritesTheJobAndRunsTheUpdateProgram)
{
    platform::ModalSeams seams;
    AnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    const QString program = OpenPlantWithUpdateProgram();
    ASSERT_TRUE(QFileInfo::exists(program));
    const QString record = Path_Exe + QDir::separator() + "started.txt";
    qputenv("FAKE_PROGRAM_RECORD", record.toLocal8Bit());

    seams.HandleModal(*FBoot, [&] {
        EXPECT_EQ(FBoot->Form_Type, 1);
        for (TEdit* edit : {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4})
            edit->SetText(edit == FBoot->E_IP1 ? "127" : edit == FBoot->E_IP4 ? "1" : "0");
        FBoot->Btn_UpdateClick(FBoot->Btn_Update);
        FBoot->SetModalResult(mrCancel);
    });
    FMarquellFirmWare->Update_Device();

    EXPECT_EQ(QFileInfo(Path_Project + "/bin/bank1.bin").size(), 2048);
    EXPECT_EQ(QFileInfo(Path_Project + "/bin/bank2.bin").size(), 32768);
    EXPECT_TRUE(QFile::exists(Path_Exe + "/Ethernet_Update.xml"));
    QFile started(record);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    const QByteArray lines = started.readAll();
    EXPECT_TRUE(lines.contains("done")) << lines.constData();
    EXPECT_FALSE(lines.contains("arg=")) << lines.constData(); // started without arguments
    EXPECT_EQ(pinger.tries, 2);
    EXPECT_EQ(Last_IP_Address, "127.0.0.1");
    EXPECT_TRUE(seams.Messages().isEmpty()) << seams.Messages().join("; ").toStdString();

    qunsetenv("FAKE_PROGRAM_RECORD");
    platform::SetPingerForTesting(nullptr);
    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// An address typed through the keys over the one the form shows (the last one
// used) is the one pinged, written into the job file and remembered, however
// the focus came into the first byte.
TEST(UpdateDeviceEndToEnd, TheTypedAddressIsPingedAndWrittenIntoTheJob)
{
    platform::ModalSeams seams;
    AnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));

    const struct {
        const char* name;
        const char* old;
        std::function<void()> enter;
        const char* typed;
    } cases[] = {
        {"as the form opens", "127.1.1.1", [] {}, "127.2.2.2"},
        {"clicked into the first byte from the last", "192.168.0.5",
         [] {
             testsupport::ClickAsPerson(FBoot->E_IP4);
             testsupport::ClickAsPerson(FBoot->E_IP1);
         },
         "10.20.30.40"},
        {"Shift+Tab from the second byte", "8.8.8.8",
         [] {
             testsupport::ClickAsPerson(FBoot->E_IP2);
             testsupport::TypeKey(*FBoot, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "1.1.1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Last_IP_Address = QLatin1String(c.old);
        seams.HandleModal(*FBoot, [&] {
            QApplication::setActiveWindow(FBoot);
            c.enter();
            testsupport::TypeText(*FBoot, QLatin1String(c.typed));
            platform::SaveScreenshot(*FBoot, QStringLiteral("update_device_typed_address"));
            testsupport::Click(FBoot->Btn_Update);
            FBoot->SetModalResult(mrCancel);
        });
        FMarquellFirmWare->Update_Device();

        EXPECT_EQ(pinger.address, QLatin1String(c.typed));
        platform::XmlDocument job;
        ASSERT_TRUE(job.LoadFile(Path_Exe + "/Ethernet_Update.xml"));
        EXPECT_EQ(job.Root().ChildText("IP_Address_Dev"), QLatin1String(c.typed));
        EXPECT_EQ(Last_IP_Address, QLatin1String(c.typed));
    }
    EXPECT_TRUE(seams.Messages().isEmpty()) << seams.Messages().join("; ").toStdString();

    platform::SetPingerForTesting(nullptr);
    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// Tables saved under a higher payload and a fixed FPort, then the
// parameters changed: Update Device shows the table editor's message for the
// first row its rules now refuse, and builds and starts nothing.
TEST(UpdateDeviceEndToEnd, ATableItsEditorNowRefusesStopsTheUpdate)
{
    platform::ModalSeams seams;
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const QByteArray table =
        R"(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable="Y" StartByte="0" NumByte="40" OnChange="N" OnCMD="N" )"
        R"(OnTimer="N" Time="" FPort="" Mnemonic=""/></LoRaWAN_Uplink><LoRaWAN_Downlink>)"
        R"(<row Enable="Y" StartByte="0" NumByte="2" FPort="" Mnemonic=""/>)"
        R"(<row Enable="Y" StartByte="10" NumByte="200" FPort="" Mnemonic=""/>)"
        R"(</LoRaWAN_Downlink></LoRaWAN_Set_Access>)";
    write(File_LoRaWAN_SetAccess, table);
    const struct {
        const char* parameters;
        QString message;
    } cases[] = {
        {"<LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>",
         Lang_Texts[1243] + "2" + Lang_Texts[1248] + "49"},
        {"<LoRa_Payload_Size>242</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>",
         Lang_Texts[1243] + "1" + Lang_Texts[1254]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        write(File_ParGen, QByteArray("<Par_Gen>") + c.parameters + "</Par_Gen>");
        seams.AnswerMessage(mrOk);
        FMarquellFirmWare->Update_Device();
        EXPECT_EQ(seams.Messages().last().toStdString(), c.message.toStdString());
        EXPECT_EQ(seams.Shown().back().type, mtError);
    }
    EXPECT_EQ(seams.Messages().size(), 2);
    EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank2.bin"));
    EXPECT_FALSE(QFile::exists(Path_Exe + "/Ethernet_Update.xml"));

    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

} // namespace

