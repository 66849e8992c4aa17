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
#include "platform/process/RunProgram.h"
#include "app/shell/ULanguage.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/communication/RefusedConfigurations.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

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
        // The first byte holds the focus as the form opens: a click into it
        // selects it all the same, whatever its old number.
        {"clicked into the first byte that holds the focus", "1.1.1.1",
         [] { testsupport::ClickAsPerson(FBoot->E_IP1); }, "27.2.2.2"},
        {"clicked into a first byte of two digits", "10.0.0.1",
         [] { testsupport::ClickAsPerson(FBoot->E_IP1); }, "1.20.30.4"},
        {"clicked twice into the first byte", "127.1.1.1",
         [] {
             testsupport::ClickAsPerson(FBoot->E_IP1);
             testsupport::ClickAsPerson(FBoot->E_IP1);
         },
         "127.3.3.3"},
        {"clicked into the third byte", "192.168.0.5",
         [] { testsupport::ClickAsPerson(FBoot->E_IP3); }, "7.9"},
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

        // A dotted address typed from a later byte fills the bytes from there.
        const QString typed = QLatin1String(c.typed).count(QLatin1Char('.')) == 3
            ? QLatin1String(c.typed)
            : QLatin1String("192.168.") + QLatin1String(c.typed);
        EXPECT_EQ(pinger.address, typed);
        platform::XmlDocument job;
        ASSERT_TRUE(job.LoadFile(Path_Exe + "/Ethernet_Update.xml"));
        EXPECT_EQ(job.Root().ChildText("IP_Address_Dev"), typed);
        EXPECT_EQ(Last_IP_Address, typed);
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
    const QByteArray table =
        R"(<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable="Y" StartByte="0" NumByte="40" OnChange="N" OnCMD="N" )"
        R"(OnTimer="N" Time="" FPort="" Mnemonic=""/></LoRaWAN_Uplink><LoRaWAN_Downlink>)"
        R"(<row Enable="Y" StartByte="0" NumByte="2" FPort="" Mnemonic=""/>)"
        R"(<row Enable="Y" StartByte="10" NumByte="200" FPort="" Mnemonic=""/>)"
        R"(</LoRaWAN_Downlink></LoRaWAN_Set_Access>)";
    testsupport::WriteFileBytes(File_LoRaWAN_SetAccess, table);
    // Without a band the form shows AS923 and its first data rate: 59 bytes.
    const struct {
        const char* parameters;
        QString message;
    } cases[] = {
        {"<LoRa_Payload_Size>242</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>",
         Lang_Texts[1243] + "2" + Lang_Texts[1248] + "57"},
        {"<LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>",
         Lang_Texts[1243] + "1" + Lang_Texts[1254]},
        {"<LoRa_Payload_Size>300</LoRa_Payload_Size><SNMP_Agent_IP1>256</SNMP_Agent_IP1>",
         Lang_Texts[2934] + QDir::toNativeSeparators(File_ParGen) + ", \"SNMP_Agent_IP1\": " + Lang_Texts[2882]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        testsupport::WriteFileBytes(File_ParGen, QByteArray("<Par_Gen>") + c.parameters + "</Par_Gen>");
        seams.AnswerMessage(mrOk);
        FMarquellFirmWare->Update_Device();
        EXPECT_TRUE(seams.Messages().last().startsWith(c.message)) << seams.Messages().last().toStdString();
        EXPECT_EQ(seams.Shown().back().type, mtError);
    }
    EXPECT_EQ(seams.Messages().size(), 3);
    EXPECT_FALSE(QFile::exists(Path_Project + "/bin/bank2.bin"));
    EXPECT_FALSE(QFile::exists(Path_Exe + "/Ethernet_Update.xml"));

    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// Each hand edit that once reached the gateway without a word: Update Device
// from the main window shows the refusal naming the file, the element or the
// table and row, and the rule, and writes no bank.
TEST(UpdateDeviceEndToEnd, EachRefusedFileShowsItsMessageAndWritesNoBank)
{
    using namespace configfiles;
    platform::ModalSeams seams;
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));
    struct Refused {
        QByteArray parameters, lora, snmp; // an empty table: no file
        QString named;
    };
    QList<Refused> cases;
    for (const RefusedParameter& c : Refused_Parameters())
        cases << Refused{Parameters(c.element, c.text), {}, {},
                         QStringLiteral("ParGen.xml|\"%1\"|[%2]").arg(QString::fromLatin1(c.element)).arg(c.rule)};
    for (const RefusedTrapTable& c : Refused_Trap_Tables())
        cases << Refused{Parameters(), {}, TrapTable(c.read, c.write),
                         QStringLiteral("SNMP_Trap.xml|%1|rule %2").arg(QString::fromLatin1(c.place)).arg(c.rule)};
    cases << Refused{Parameters("LoRa_FPort", "Variable"), Uplink_Rows_Past_Variable_FPort(), {},
                     "LoRaWAN_SetAccess.xml|" + Lang_Format(1113, {QStringLiteral("LoRaWAN_Uplink"), 223, 256})};
    // a row written "y" is checked as the enabled row its editor shows
    cases << Refused{Parameters(), LoRaTable(R"(<row Enable="y" StartByte="0" NumByte="4" OnChange="N" OnCMD="N" )"
                                             R"(OnTimer="y" Time="5" FPort=""/>)"),
                     {}, "LoRaWAN_SetAccess.xml|\"LoRaWAN_Uplink\", row 1|rule 1246"};
    const QString bank1 = Path_Project + "/bin/bank1.bin";
    const QString bank2 = Path_Project + "/bin/bank2.bin";
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        QFile::remove(bank1);
        QFile::remove(bank2);
        for (const auto& [path, text] : {std::pair{File_ParGen, c.parameters}, std::pair{File_LoRaWAN_SetAccess, c.lora},
                                         std::pair{File_SNMP_Trap, c.snmp}}) {
            QFile::remove(path);
            if (!text.isEmpty())
                testsupport::WriteFileBytes(path, text);
        }
        const qsizetype shown = seams.Messages().size();
        seams.AnswerMessage(mrOk);
        FMarquellFirmWare->Update_Device();
        ASSERT_EQ(seams.Messages().size(), shown + 1);
        const QString message = seams.Messages().last();
        for (const QString& part : c.named.split(QLatin1Char('|')))
            EXPECT_TRUE(message.contains(part)) << part.toStdString() << " in " << message.toStdString();
        EXPECT_EQ(seams.Shown().back().type, mtError);
        EXPECT_FALSE(QFile::exists(bank1));
        EXPECT_FALSE(QFile::exists(bank2));
    }
    EXPECT_FALSE(QFile::exists(Path_Exe + "/Ethernet_Update.xml"));

    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// After "Device Not Found!" the user clicks into the first byte, which has
// the focus again, and types the right address: that address is the one used.
TEST(UpdateDeviceEndToEnd, AfterDeviceNotFoundAClickedAndTypedAddressIsUsed)
{
    platform::ModalSeams seams;
    struct SilentThenAnswering : AnsweringPinger {
        bool silent = true;
        platform::PingReply Echo(const QString& to, const QByteArray& data, int timeout) override
        {
            if (!silent)
                return AnsweringPinger::Echo(to, data, timeout);
            address = to;
            return {platform::PingReply::Status::NoReply, 0, {}};
        }
    } pinger;
    platform::SetPingerForTesting(&pinger);
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));
    QFile::remove(Path_Exe + "/Ethernet_Update.xml");
    Last_IP_Address = QStringLiteral("10.1.1.1");

    seams.HandleModal(*FBoot, [&] {
        QApplication::setActiveWindow(FBoot);
        seams.AnswerMessage(mrOk);
        testsupport::Click(FBoot->Btn_Update);
        ASSERT_EQ(seams.Messages().size(), 1);
        EXPECT_EQ(seams.Messages()[0], QStringLiteral("Device Not Found!"));
        EXPECT_FALSE(QFile::exists(Path_Exe + "/Ethernet_Update.xml"));
        pinger.silent = false;
        FBoot->E_IP1->SetFocus();
        testsupport::ClickAsPerson(FBoot->E_IP1);
        testsupport::TypeText(*FBoot, QStringLiteral("127.3.3.3"));
        testsupport::Click(FBoot->Btn_Update);
        FBoot->SetModalResult(mrCancel);
    });
    FMarquellFirmWare->Update_Device();

    EXPECT_EQ(pinger.address, QStringLiteral("127.3.3.3"));
    platform::XmlDocument job;
    ASSERT_TRUE(job.LoadFile(Path_Exe + "/Ethernet_Update.xml"));
    EXPECT_EQ(job.Root().ChildText("IP_Address_Dev"), QStringLiteral("127.3.3.3"));
    EXPECT_EQ(seams.Messages().size(), 1);

    platform::SetPingerForTesting(nullptr);
    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// Bytes written with leading zeros, a blank or a plus sign pass the check as
// the numbers they stand for; the ping, the job file and the remembered
// address get those four numbers, in whichever byte the odd text stands.
TEST(UpdateDeviceEndToEnd, OddlyWrittenBytesReachThePingAndTheJobAsTheirNumbers)
{
    platform::ModalSeams seams;
    AnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));
    const char* odd[] = {"002", " 2", "+2"};
    for (int box = 0; box < 4; ++box) {
        for (const char* text : odd) {
            SCOPED_TRACE(QStringLiteral("byte %1 typed as \"%2\"").arg(box + 1).arg(QLatin1String(text)).toStdString());
            Last_IP_Address = QStringLiteral("127.0.0.1");
            seams.HandleModal(*FBoot, [&] {
                QApplication::setActiveWindow(FBoot);
                TEdit* boxes[] = {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4};
                testsupport::ClickAsPerson(boxes[box]);
                testsupport::TypeText(*FBoot, QLatin1String(text));
                testsupport::Click(FBoot->Btn_Update);
                FBoot->SetModalResult(mrCancel);
            });
            FMarquellFirmWare->Update_Device();
            QStringList expected = {"127", "0", "0", "1"};
            expected[box] = QStringLiteral("2");
            EXPECT_EQ(pinger.address, expected.join('.'));
            platform::XmlDocument job;
            ASSERT_TRUE(job.LoadFile(Path_Exe + "/Ethernet_Update.xml"));
            EXPECT_EQ(job.Root().ChildText("IP_Address_Dev"), expected.join('.'));
            EXPECT_EQ(Last_IP_Address, expected.join('.'));
        }
    }
    // A whole address of zero-padded bytes typed into the first byte.
    seams.HandleModal(*FBoot, [&] {
        QApplication::setActiveWindow(FBoot);
        testsupport::ClickAsPerson(FBoot->E_IP1);
        testsupport::TypeText(*FBoot, QStringLiteral("127.000.000.001"));
        testsupport::Click(FBoot->Btn_Update);
        FBoot->SetModalResult(mrCancel);
    });
    FMarquellFirmWare->Update_Device();
    EXPECT_EQ(pinger.address, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(seams.Messages().isEmpty()) << seams.Messages().join("; ").toStdString();

    platform::SetPingerForTesting(nullptr);
    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// Escape typed in any address byte closes the form as its Cancel button
// does, as Escape does in the other windows.
TEST(UpdateDeviceEndToEnd, EscapeFromAnAddressByteClosesTheForm)
{
    platform::ModalSeams seams;
    AnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));
    for (int box = 0; box < 4; ++box) {
        SCOPED_TRACE(box + 1);
        bool closedByEscape = false;
        seams.HandleModal(*FBoot, [&] {
            QApplication::setActiveWindow(FBoot);
            TEdit* boxes[] = {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4};
            testsupport::ClickAsPerson(boxes[box]);
            testsupport::TypeKey(*FBoot, Qt::Key_Escape);
            closedByEscape = FBoot->ModalResult() == mrCancel;
            if (!closedByEscape)
                FBoot->SetModalResult(mrCancel);
        });
        FMarquellFirmWare->Update_Device();
        EXPECT_TRUE(closedByEscape);
    }
    EXPECT_EQ(pinger.tries, 0);

    platform::SetPingerForTesting(nullptr);
    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// The update program as a script: it appends a line to "starts.txt" at each
// start, then does what `body` says.
QString WriteUpdateScript(const QByteArray& body)
{
    const QString program = Path_Exe + QDir::separator() + "Ethernet_Update";
    QFile::remove(program);
    QFile file(program);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho started >> '" + QFile::encodeName(Path_Exe) + "/starts.txt'\n" + body + "\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return program;
}

int Starts()
{
    QFile file(Path_Exe + "/starts.txt");
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// Update pressed again after the update program {still runs past its
// time-out, ended, crashed}: one program at a time, each outcome told.
TEST(UpdateDeviceEndToEnd, OneUpdateProgramAtATime)
{
    platform::ModalSeams seams;
    AnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    ASSERT_TRUE(QFileInfo::exists(OpenPlantWithUpdateProgram()));
    const int savedLimit = Start_Program_Limit_Ms;
    Start_Program_Limit_Ms = 200;
    const struct {
        const char* how;
        QByteArray body;
        int startsAfterSecondPress;
        QStringList messageStarts; // of the first press, then of the second
    } cases[] = {
        {"still running", "sleep 3", 1,
         {"The program ", Lang_Texts[1043]}},
        {"ended", "exit 0", 2, {}},
        {"crashed", "kill -SEGV $$", 2,
         {"The program ", "The program "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QFile::remove(Path_Exe + "/starts.txt");
        const QString program = WriteUpdateScript(c.body);
        const qsizetype before = seams.Messages().size();
        seams.HandleModal(*FBoot, [&] {
            QApplication::setActiveWindow(FBoot);
            for (int press = 0; press < 2; ++press) {
                if (press < c.messageStarts.size())
                    seams.AnswerMessage(mrOk);
                testsupport::Click(FBoot->Btn_Update);
            }
            FBoot->SetModalResult(mrCancel);
        });
        FMarquellFirmWare->Update_Device();
        EXPECT_EQ(Starts(), c.startsAfterSecondPress);
        const QStringList shown = seams.Messages().mid(before);
        ASSERT_EQ(shown.size(), c.messageStarts.size()) << shown.join("; ").toStdString();
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].startsWith(c.messageStarts[i])) << shown[i].toStdString();
        if (QLatin1String(c.how) == QLatin1String("crashed")) {
            EXPECT_TRUE(shown.value(0).contains(QStringLiteral("ended abnormally"))) << shown.value(0).toStdString();
        }
        QElapsedTimer clock;
        clock.start();
        while (platform::ProgramStillRunning(program) && clock.elapsed() < 6000)
            QThread::msleep(20);
    }
    Start_Program_Limit_Ms = savedLimit;

    platform::SetPingerForTesting(nullptr);
    Clear_Window_Registry();
    Destroy_Communication_Windows();
    Destroy_Shell_Windows();
}

// Opens the configuration `name` (its "bin" folder made) as New Configuration
// and Open Configuration leave it.
void OpenConfiguration(const QString& name)
{
    QDir().mkpath(Path_Projects + "/" + name + "/bin");
    Name_Project = name;
    Path_Project = Path_Projects + QDir::separator() + name;
    Set_Files();
}

// The address typed into the update form, then Execute pressed.
void TypeAddressAndExecute()
{
    for (TEdit* edit : {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4})
        edit->SetText(edit == FBoot->E_IP1 ? "127" : edit == FBoot->E_IP4 ? "1" : "0");
    testsupport::Click(FBoot->Btn_Update);
}

// There is one update program and one job file beside the executable: an
// update program started from configuration B1 and left running when the
// configurator closed stops, after a restart, Update Device and Execute of
// any other configuration: text 1043, nothing built, no second program, the
// job file unchanged.
TEST(UpdateDeviceEndToEnd, ARestartKnowsTheUpdateProgramWhicheverConfigurationStartedIt)
{
    AnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    const int savedLimit = Start_Program_Limit_Ms;
    Start_Program_Limit_Ms = 200;
    const struct {
        const char* how;
        bool builtBefore; // C1's banks built before the restart
        std::function<void(platform::ModalSeams&)> act;
    } cases[] = {
        {"Update Device on another configuration", false,
         [](platform::ModalSeams& seams) {
             seams.AnswerMessage(mrOk);
             FMarquellFirmWare->Update_Device();
         }},
        {"Execute on another configuration already built", true,
         [](platform::ModalSeams& seams) {
             seams.HandleModal(*FBoot, [&seams] {
                 QApplication::setActiveWindow(FBoot);
                 seams.AnswerMessage(mrOk);
                 TypeAddressAndExecute();
                 FBoot->SetModalResult(mrCancel);
             });
             FBoot->Form_Type = 1;
             FBoot->ShowModal();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        platform::ModalSeams seams;
        Create_Shell_Windows();
        Create_Communication_Windows();
        QFile::remove(Path_Exe + "/starts.txt");
        QDir(Path_Projects + "/C1").removeRecursively();
        const QString program = WriteUpdateScript("sleep 4");
        if (c.builtBefore) {
            OpenConfiguration("C1");
            seams.HandleModal(*FBoot, [] { FBoot->SetModalResult(mrCancel); });
            FMarquellFirmWare->Update_Device();
        }
        const QByteArray c1Bank1 = testsupport::ReadFileBytes(Path_Projects + "/C1/bin/bank1.bin");
        const QByteArray c1Bank2 = testsupport::ReadFileBytes(Path_Projects + "/C1/bin/bank2.bin");
        EXPECT_EQ(c1Bank1.isEmpty(), !c.builtBefore);

        // Run 1: B1 sends its banks; the configurator closes while the
        // update program still runs.
        OpenConfiguration("B1");
        seams.HandleModal(*FBoot, [&seams] {
            QApplication::setActiveWindow(FBoot);
            seams.AnswerMessage(mrOk); // it did not end within its time limit
            TypeAddressAndExecute();
            FBoot->SetModalResult(mrCancel);
        });
        FMarquellFirmWare->Update_Device();
        ASSERT_EQ(Starts(), 1);
        const QByteArray job = testsupport::ReadFileBytes(Path_Exe + "/Ethernet_Update.xml");
        ASSERT_FALSE(job.isEmpty());
        Clear_Window_Registry();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
        platform::ForgetLeftProgramsForTesting();
        Path_Project.clear();
        Name_Project.clear();

        // Run 2: configuration C1.
        Create_Shell_Windows();
        Create_Communication_Windows();
        OpenConfiguration("C1");
        const qsizetype before = seams.Messages().size();
        c.act(seams);
        EXPECT_EQ(seams.Messages().mid(before), QStringList{Lang_Texts[1043]});
        EXPECT_EQ(Starts(), 1) << "a second update program started";
        EXPECT_EQ(testsupport::ReadFileBytes(Path_Exe + "/Ethernet_Update.xml"), job) << "the job file was rewritten";
        EXPECT_EQ(testsupport::ReadFileBytes(Path_Projects + "/C1/bin/bank1.bin"), c1Bank1);
        EXPECT_EQ(testsupport::ReadFileBytes(Path_Projects + "/C1/bin/bank2.bin"), c1Bank2);

        QElapsedTimer clock;
        clock.start();
        while (Update_Program_Running() && clock.elapsed() < 10000)
            QThread::msleep(20);
        EXPECT_FALSE(Update_Program_Running());
        Clear_Window_Registry();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }
    Start_Program_Limit_Ms = savedLimit;
    platform::SetPingerForTesting(nullptr);
}

} // namespace

