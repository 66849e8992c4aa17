// Many users double-click buttons, some triple-click, some press another
// button in the same breath. The presses after the first on a step button of
// the main window land in the window the first one opened, and must not act
// there: the keys typed next and the button that ends the step leave exactly
// what one click, the same keys and that button leave, byte for byte in
// every file the step writes (both banks and the update job included).

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/communication/UParGen.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "platform/net/Ping.h"
#include "platform/process/RunProgram.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/CategoryPanelGroup.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

QWidget* StepButton(TLbButton* button)
{
    return static_cast<QWidget*>(button);
}

struct AnsweringPinger : platform::Pinger {
    platform::PingReply Echo(const QString&, const QByteArray& data, int) override
    {
        return {platform::PingReply::Status::Answered, int(data.size()), {}};
    }
};

QWidget* ButtonCaptioned(QWidget* window, const QString& caption)
{
    for (TLbButton* button : window->findChildren<TLbButton*>()) {
        if (button->Caption() == caption)
            return button;
    }
    return nullptr;
}

bool AllPanelsOpen()
{
    for (QWidget* widget : FParGen->findChildren<QWidget*>()) {
        const auto* panel = dynamic_cast<const TCategoryPanel*>(widget);
        if (panel && panel->isVisible() && panel->Collapsed())
            return false;
    }
    return true;
}

class StepGesturesOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        Create_Communication_Windows();
        Create_Network_Table_Windows();
        for (const char* name : {"Alpha", "Plant", "Zeta"})
            QDir().mkpath(Path_Projects + "/" + name + "/bin");
        folder = Path_Projects + "/Plant/";
        platform::SetPingerForTesting(&pinger);
        QFile::copy(FAKE_PROGRAM_PATH, Update_Program_File());
        qputenv("FAKE_PROGRAM_STARTS", (Path_Exe + "/starts.txt").toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("FAKE_PROGRAM_STARTS");
        platform::SetPingerForTesting(nullptr);
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }

    // The configuration as every play of a step finds it.
    void PutFiles() const
    {
        testsupport::WriteFileBytes(folder + "ParGen.xml",
                                    "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>"
                                    "<Eth_Conn_Device_Name>Gate7</Eth_Conn_Device_Name></Par_Gen>");
        QString rows;
        for (int r = 1; r <= 4; ++r)
            rows += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"2\" OnChange=\"N\" OnTimer=\"N\" "
                                   "OnCMD=\"N\" Time=\"60\" FPort=\"5\" Mnemonic=\"v%1\"/>")
                        .arg(r * 2);
        testsupport::WriteFileBytes(folder + "LoRaWAN_SetAccess.xml",
                                    ("<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + rows
                                     + "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")
                                        .toUtf8());
        testsupport::WriteFileBytes(
            folder + "SNMP_Trap.xml",
            "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" "
            "On_Timer=\"N\" On_Command=\"N\" Time=\"\" Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"temp\" "
            "IP_Address=\"192.168.1.10\" Conversion=\"None\" Mnemonic=\"m\"/></SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
        for (const QString& file : {folder + "plant.mib", folder + "bin/bank1.bin", folder + "bin/bank2.bin",
                                    Path_Exe + "/Ethernet_Update.xml", Path_Exe + "/starts.txt"})
            QFile::remove(file);
        QDir(Path_Projects + "/Gamma").removeRecursively();
        Last_IP_Address = "192.0.2.77";
    }

    // Everything a step may have written or changed, labelled.
    QByteArray Outcome(const QStringList& messages) const
    {
        QByteArray all;
        for (const QString& file : {folder + "ParGen.xml", folder + "LoRaWAN_SetAccess.xml", folder + "SNMP_Trap.xml",
                                    folder + "plant.mib", folder + "bin/bank1.bin", folder + "bin/bank2.bin",
                                    Path_Exe + "/Ethernet_Update.xml", Path_Exe + "/starts.txt"})
            all += "== " + QFileInfo(file).fileName().toUtf8() + "\n" + testsupport::ReadFileBytes(file) + "\n";
        all += "== open: " + Name_Project.toUtf8() + ", Gamma " + (QDir(Path_Projects + "/Gamma/bin").exists() ? "made" : "absent");
        all += "\n== last address: " + Last_IP_Address.toUtf8();
        all += "\n== boxes: " + messages.join(" | ").toUtf8();
        return all;
    }

    static void OpenConfiguration(testsupport::Person& p, const QString& name)
    {
        p.Click([] { return StepButton(FMarquellFirmWare->Btn_Open); });
        if (!p.WaitUntil([] { return OnTop(FOpenConf); }, "the open dialog"))
            return;
        p.ClickAt([name] {
            TListBox* list = FOpenConf->ListBox1;
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
            return items.isEmpty() ? QPoint() : list->viewport()->mapToGlobal(list->visualItemRect(items.first()).center());
        });
        p.Click([] { return StepButton(FOpenConf->Btn_OK); });
        p.WaitUntil([] { return OnTop(FMarquellFirmWare); }, "the open dialog closed");
    }

    // Answers every box until the main window is on top again, closing what
    // the step left open; the boxes' texts.
    static QStringList BackToTheMainWindow(testsupport::Person& p)
    {
        QStringList messages;
        for (int turn = 0; turn < 6; ++turn) {
            p.WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, "a window on top");
            if (p.Look([] { return OnTop(FMarquellFirmWare); }))
                break;
            if (!ShownMessage().isEmpty()) {
                messages << AnswerBox(p);
                continue;
            }
            p.Do([] {
                if (QWidget* top = QApplication::activeModalWidget(); top && top != FMarquellFirmWare)
                    top->close();
            });
            testsupport::Person::Pause(100);
        }
        return messages;
    }

    QString folder;
    AnsweringPinger pinger;
};

// One step: its button, its window once up, the keys typed into it and the
// act that ends it, what the typing leaves after one click, and which of the
// other gestures it meets (GesturesOnTurn): a middle press where the window
// has a text box to paste into, a right press where a grid has a menu.
struct StepPlay {
    const char* name;
    TLbButton* TFMarquellFirmWare::*button;
    std::function<bool()> up;
    std::function<void(testsupport::Person&)> typeAndEnd;
    QByteArray typed;
    int otherGesture;
};

TEST_F(StepGesturesOnDisplay, PressesAfterTheClickOnAStepButtonDoNotActInTheOpenedWindow)
{
    JumpToNextField jump;
    const auto clickOk = [](QWidget* window) {
        return [window](testsupport::Person& p) {
            p.Click([window] { return ButtonCaptioned(window, "OK"); });
        };
    };
    // A table editor opens with the keys on OK: the keys reach a cell only
    // where a later press made one current.
    const auto typeInTable = [clickOk](QWidget* window) {
        return [window, clickOk](testsupport::Person& p) {
            p.Key(XK_End);
            p.Type("w7");
            clickOk(window)(p);
        };
    };
    const StepPlay steps[] = {
        {"Set Communication", &TFMarquellFirmWare::Btn_Prm_Gen, [] { return OnTop(FParGen); },
         [clickOk](testsupport::Person& p) {
             p.Type("7");
             p.Key(XK_Tab);
             p.Type("8");
             clickOk(FParGen)(p);
         },
         QByteArray(), 2},
        {"LoRaWAN", &TFMarquellFirmWare::Btn_LoRaWAN_Access, [] { return OnTop(FLoRa_Set_Access); },
         typeInTable(FLoRa_Set_Access), "<!--SW_VERSION", 1},
        {"SNMP", &TFMarquellFirmWare::Btn_SNMP_Trap, [] { return OnTop(FSNMP_Trap_Access); },
         typeInTable(FSNMP_Trap_Access), "<!--SW_VERSION", 0},
        {"MIB export", &TFMarquellFirmWare::Btn_SNMP_MIB,
         [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
         [](testsupport::Person& p) {
             p.Type("plant");
             p.Key(XK_Return);
         },
         "GATEWAY DEFINITIONS", 2},
        {"Update Device", &TFMarquellFirmWare::Btn_CreateBin, [] { return OnTop(FBoot); },
         [](testsupport::Person& p) {
             p.Type("127.0.0.1");
             p.Click([] { return StepButton(FBoot->Btn_Update); });
             p.WaitUntil([] { return QFile::exists(Path_Exe + "/starts.txt") && FBoot->Btn_Update->Enabled(); },
                         "the update over");
             p.Click([] { return StepButton(FBoot->Btn_Cancel); });
         },
         "last address: 127.0.0.1", 2},
        {"Open Configuration", &TFMarquellFirmWare::Btn_Open, [] { return OnTop(FOpenConf); },
         [](testsupport::Person& p) {
             p.Key(XK_Down);
             p.Key(XK_Return);
         },
         "open: Zeta", 0},
        {"New Configuration", &TFMarquellFirmWare::Btn_New, [] { return OnTop(FNew_Project); },
         [](testsupport::Person& p) {
             p.Type("Gamma");
             p.Key(XK_Return);
         },
         "open: Gamma, Gamma made", 2},
    };
    std::map<std::string, std::map<std::string, QByteArray>> outcomes;
    std::map<std::string, std::map<std::string, bool>> panelsOpen;

    ShowWithPerson(*FMarquellFirmWare, [&](testsupport::Person& p) {
        for (const StepPlay& step : steps) {
            for (const PressGesture& gesture : GesturesOnTurn(step.otherGesture)) {
                PutFiles();
                if (!p.Look([] { return Name_Project == "Plant"; }))
                    OpenConfiguration(p, "Plant");
                p.Presses([&] { return StepButton(FMarquellFirmWare->*step.button); }, gesture.buttons, gesture.ms);
                if (!p.WaitUntil(step.up, "the step's window on top"))
                    return;
                if (step.button == &TFMarquellFirmWare::Btn_Prm_Gen)
                    panelsOpen[step.name][gesture.name] = p.Look(AllPanelsOpen);
                step.typeAndEnd(p);
                const QStringList messages = BackToTheMainWindow(p);
                outcomes[step.name][gesture.name] = Outcome(messages);
            }
        }
    });
    for (const StepPlay& step : steps) {
        const QByteArray& once = outcomes[step.name]["one click"];
        EXPECT_TRUE(once.contains(step.typed)) << step.name << ": the typing after one click\n" << once.toStdString();
        for (const PressGesture& gesture : GesturesOnTurn(step.otherGesture)) {
            SCOPED_TRACE(testing::Message() << step.name << ", " << gesture.name);
            EXPECT_EQ(outcomes[step.name][gesture.name].toStdString(), once.toStdString());
            if (step.button == &TFMarquellFirmWare::Btn_Prm_Gen) {
                EXPECT_TRUE(panelsOpen[step.name][gesture.name]) << "a panel collapsed by a later press";
            }
        }
    }
}

} // namespace

namespace {

// The folders list of the MIB save dialog dropped and its next item picked by one click, a double or
// triple click, or a click and a right or middle press: the first press
// picks and the list closes; the presses after it land on the dialog's file
// list or buttons beneath and act nowhere (no folder entered, no file
// picked). The name typed next and Enter then save the MIB where one click
// and the same keys save it.
TEST_F(StepGesturesOnDisplay, PressesAfterTheClickOnAnItemOfTheSaveDialogsListsPickOnce)
{
    PutFiles();
    QDir().mkpath(folder + "exports/old");
    const auto mibFiles = [] {
        QStringList found;
        QDirIterator it(Path_Exe, {"*.mib"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(Path_Exe).relativeFilePath(it.next());
        found.sort();
        return found.join(u' ');
    };
    // The file types list holds one type: only the folders list drops more.
    const QStringList lists = {"lookInCombo"};
    std::map<std::string, std::map<std::string, QString>> saved;
    std::map<std::string, bool> played;
    int turn = 0;
    ShowWithPerson(*FMarquellFirmWare, [&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        for (const QString& list : lists) {
            for (const PressGesture& gesture : GesturesOnTurn(turn)) {
                QDirIterator it(Path_Exe, {"*.mib"}, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    QFile::remove(it.next());
                p.Click([] { return StepButton(FMarquellFirmWare->Btn_SNMP_MIB); });
                QFileDialog* dialog = nullptr;
                if (!p.WaitUntil([&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); },
                                 "the save dialog"))
                    return;
                // Every play starts in the configuration's folder, whichever
                // folder the dialog was left in.
                p.Do([&] { dialog->setDirectory(folder); });
                // The folders list is filled when it drops.
                QComboBox* combo = nullptr;
                bool many = p.Look([&] {
                    combo = dialog->findChild<QComboBox*>(list);
                    return combo && combo->isVisible() && combo->isEnabled();
                });
                if (many) {
                    p.Click([&] { return static_cast<QWidget*>(combo); });
                    if (!p.WaitUntil([&] { return combo->view()->isVisible(); }, "the list dropped"))
                        return;
                    many = p.Look([&] { return combo->view()->model()->rowCount() > 1; });
                }
                played[list.toStdString()] = many;
                if (many) {
                    testsupport::Person::Pause(300);
                    p.PressesAt(
                        [&] {
                            QAbstractItemView* view = combo->view();
                            const int at = (std::max(view->currentIndex().row(), 0) + 1) % view->model()->rowCount();
                            const QModelIndex item = view->model()->index(at, combo->modelColumn());
                            view->scrollTo(item);
                            return view->viewport()->mapToGlobal(view->visualRect(item).center());
                        },
                        gesture.buttons, gesture.ms);
                    testsupport::Person::Pause(300);
                } else if (combo && p.Look([&] { return combo->view()->isVisible(); })) {
                    p.Key(XK_Escape);
                }
                // The keys to the name box ("File name:"), the name, Enter.
                p.Key('n', Qt::AltModifier);
                p.Type("plant");
                p.Key(XK_Return);
                BackToTheMainWindow(p);
                saved[list.toStdString()][gesture.name] = mibFiles();
            }
            ++turn;
        }
    });
    turn = 0;
    for (const QString& list : lists) {
        const std::string name = list.toStdString();
        const QString once = saved[name]["one click"];
        EXPECT_FALSE(once.isEmpty()) << name << ": saved after one click";
        for (const PressGesture& gesture : GesturesOnTurn(turn)) {
            SCOPED_TRACE(testing::Message() << name << ", " << gesture.name);
            EXPECT_EQ(saved[name][gesture.name].toStdString(), once.toStdString());
        }
        ++turn;
    }
    EXPECT_TRUE(played["lookInCombo"]) << "the folders list had more than one entry";
}

} // namespace

namespace {

// A double click on an entry of Open Configuration opens it and closes the
// dialog at the second press: that press's release, and the third press of a
// triple click, land on the main window beneath (on a step button) and act
// nowhere (no step opened), and the keys typed next change nothing.
TEST_F(StepGesturesOnDisplay, ADoubleOrTripleClickOnAnEntryOfOpenConfigurationOpensItOnce)
{
    PutFiles();
    const std::vector<PressGesture> gestures = {{"double click, 120 ms", {1, 1}, 120},
                                                {"double click, 300 ms", {1, 1}, 300},
                                                {"triple click, 150 ms", {1, 1, 1}, 150},
                                                {"triple click, 300 ms", {1, 1, 1}, 300},
                                                {"double click, right press at 300 ms", {1, 1, 3}, 300}};
    std::map<std::string, QString> opened, fronts;
    ShowWithPerson(*FMarquellFirmWare, [&](testsupport::Person& p) {
        for (const PressGesture& gesture : gestures) {
            for (const char* entry : {"Alpha", "Zeta"}) {
                p.Click([] { return StepButton(FMarquellFirmWare->Btn_Open); });
                if (!p.WaitUntil([] { return OnTop(FOpenConf); }, "the open dialog"))
                    return;
                // Near the entry's left end, over the step buttons beneath.
                p.PressesAt(
                    [entry] {
                        TListBox* list = FOpenConf->ListBox1;
                        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
                        if (items.isEmpty())
                            return QPoint();
                        const QRect rect = list->visualItemRect(items.first());
                        return list->viewport()->mapToGlobal(QPoint(rect.left() + 12, rect.center().y()));
                    },
                    gesture.buttons, gesture.ms);
                p.Type("7");
                testsupport::Person::Pause(600);
                const std::string key = gesture.name + std::string(", ") + entry;
                p.Look([&] {
                    QWidget* front = QApplication::activeModalWidget();
                    fronts[key] = front ? front->objectName() : QString();
                    opened[key] = Name_Project;
                    return true;
                });
                BackToTheMainWindow(p);
            }
        }
    });
    for (const PressGesture& gesture : gestures) {
        for (const char* entry : {"Alpha", "Zeta"}) {
            const std::string key = gesture.name + std::string(", ") + entry;
            EXPECT_EQ(opened[key].toStdString(), entry) << key;
            EXPECT_EQ(fronts[key].toStdString(), FMarquellFirmWare->objectName().toStdString()) << key;
        }
    }
}

} // namespace
