// The main road walked from the main window on the real display, every step
// through its button: Open Configuration, Set Communication, the LoRaWAN and
// SNMP editors typed into, the MIB export through the save dialog and its
// overwrite question, and the messages about damaged files on the way.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/communication/UCommunicationStart.h"
#include "app/communication/UParGen.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/Label.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QFile>
#include <QtGui/QClipboard>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

#include <X11/keysym.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <memory>

namespace {

QWidget* Widget(TLbButton* button)
{
    return static_cast<QWidget*>(button);
}

bool Active(QWidget* window)
{
    return window->isVisible() && window->isActiveWindow();
}

class MainRoadOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        Create_Communication_Windows();
        Create_Network_Table_Windows();
        QDir().mkpath(Path_Projects + "/Alpha/bin");
        QDir().mkpath(Path_Projects + "/Plant/bin");
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }

    // Shows the main window while the person works in it.
    void Walk(const std::function<void(testsupport::Person&)>& script)
    {
        ShowWithPerson(*FMarquellFirmWare, script);
    }

    // The person clicks a step button of the main window and waits for the
    // step's window to come up in front.
    static bool ClickStep(testsupport::Person& p, TLbButton* step, QWidget* window)
    {
        p.Click([step] { return Widget(step); });
        return p.WaitUntil([window] { return Active(window); }, "the step's window in front");
    }

    // Open Configuration: the entry `name` clicked in the list, then OK.
    static void OpenConfiguration(testsupport::Person& p, const QString& name)
    {
        if (!ClickStep(p, FMarquellFirmWare->Btn_Open, FOpenConf))
            return;
        p.ClickAt([name] {
            TListBox* list = FOpenConf->ListBox1;
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
            return items.isEmpty() ? QPoint()
                                   : list->viewport()->mapToGlobal(list->visualItemRect(items.first()).center());
        });
        p.Do([] { Snap(QStringLiteral("road-open-configuration")); });
        p.Click([] { return Widget(FOpenConf->Btn_OK); });
        p.WaitUntil([] { return !FOpenConf->isVisible(); }, "the open dialog closed");
    }

    // Clicks the step and serves what comes up until the main window is in
    // front again: boxes are read and answered, the save dialog gets a name,
    // a step's window is confirmed once and then cancelled. The boxes' texts.
    static QStringList ServeStep(testsupport::Person& p, TLbButton* step)
    {
        QStringList messages;
        p.Click([step] { return Widget(step); });
        bool confirmed = false;
        for (int turn = 0; turn < 8; ++turn) {
            QWidget* top = nullptr;
            // Without a window manager nothing gives a window the focus back
            // when a box on it closes: the top modal window is the one in
            // front.
            p.WaitUntil([&] {
                top = QApplication::activeModalWidget();
                return top && top->isVisible();
            }, "a window in front");
            if (!top || top == FMarquellFirmWare)
                break;
            if (!ShownMessage().isEmpty()) {
                messages << AnswerBox(p, confirmed ? "No" : QString());
            } else if (qobject_cast<QFileDialog*>(top)) {
                p.Type("damaged");
                p.Key(XK_Return);
                p.WaitUntil([top] { return QApplication::activeModalWidget() != top; }, "the dialog closed");
            } else {
                p.Click([top, confirmed]() -> QWidget* {
                    for (TLbButton* button : top->findChildren<TLbButton*>()) {
                        if (button->Caption() == (confirmed ? "Cancel" : "OK"))
                            return button;
                    }
                    return nullptr;
                });
                confirmed = true;
            }
        }
        return messages;
    }

    // Clicks the cell and types `text` and Enter on it.
    static void TypeInCell(testsupport::Person& p, TExColumnGrid* grid, int col, int row, const QString& text)
    {
        p.Do([&] { grid->ScrollInView(col, row); });
        p.ClickAt([&] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, col, row)); });
        p.Type(text);
        p.Key(XK_Return);
    }
};

TEST_F(MainRoadOnDisplay, OpenConfigurationOpensTheClickedEntryAndEscapeKeepsIt)
{
    QString header;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        p.Look([&] {
            header = FMarquellFirmWare->L_Name_Conf_L2->Caption();
            return true;
        });
        // Opened again and left with Escape: the configuration stays.
        if (ClickStep(p, FMarquellFirmWare->Btn_Open, FOpenConf)) {
            p.ClickAt([] {
                TListBox* list = FOpenConf->ListBox1;
                return list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center());
            });
            p.Key(XK_Escape);
            p.WaitUntil([] { return !FOpenConf->isVisible(); }, "the open dialog closed by Escape", 3000);
        }
        p.Do([] { Snap(QStringLiteral("road-main-window-opened")); });
    });
    EXPECT_EQ(header, "Plant");
    EXPECT_EQ(Name_Project, "Plant");
    EXPECT_EQ(Path_Project, Path_Projects + "/Plant");
    EXPECT_EQ(File_ParGen, Path_Project + "/ParGen.xml");
}

// Open Configuration opens with its list holding the keys, on the
// configuration now open, whatever had the focus when it last closed: Up and
// Enter open the entry above it.
TEST_F(MainRoadOnDisplay, OpenConfigurationTakesTheKeysInItsListOnTheOpenEntry)
{
    QString header;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant"); // closed by a click on OK
        if (!ClickStep(p, FMarquellFirmWare->Btn_Open, FOpenConf))
            return;
        EXPECT_TRUE(p.Look([] { return FOpenConf->ListBox1->hasFocus(); })) << "the list has the keys";
        p.Key(XK_Up);
        p.Key(XK_Return);
        p.WaitUntil([] { return !FOpenConf->isVisible(); }, "the open dialog closed by Enter");
        p.Look([&] {
            header = FMarquellFirmWare->L_Name_Conf_L2->Caption();
            return true;
        });
    });
    EXPECT_EQ(header, "Alpha");
    EXPECT_EQ(Name_Project, "Alpha");
}

// Set Communication: a name typed, an item picked from a list by the keys,
// OK: the parameter file holds both.
TEST_F(MainRoadOnDisplay, SetCommunicationWritesWhatWasTypedAndPicked)
{
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        if (!ClickStep(p, FMarquellFirmWare->Btn_Prm_Gen, FParGen))
            return;
        p.Click([] { return static_cast<QWidget*>(FParGen->E_EthConn_Device_Name); });
        p.Type("Gate7");
        p.Click([] { return static_cast<QWidget*>(FParGen->CB_LoRa_Network_Type); });
        p.WaitUntil([] { return FParGen->CB_LoRa_Network_Type->view()->isVisible(); }, "the list dropped");
        p.Key(XK_Down);
        p.Key(XK_Return);
        p.Do([] { Snap(QStringLiteral("road-set-communication")); });
        p.Click([] { return Widget(FParGen->Btn_OK); });
        p.WaitUntil([] { return !FParGen->isVisible(); }, "Set Communication closed by OK");
    });
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_ParGen));
    const platform::XmlElement root = doc.Root();
    EXPECT_EQ(root.Child("Eth_Conn_Device_Name").Text(), "Gate7");
    EXPECT_EQ(root.Child("LoRa_Network_Type").Text(), "Public");
}

// The LoRaWAN editor: every column of both tables given by the person, the
// text cells clicked and typed, the check boxes clicked; OK writes what was
// given.
TEST_F(MainRoadOnDisplay, TheLoRaWanTablesTakeEveryColumnByHand)
{
    QDir().mkpath(Path_Projects + "/Plant");
    testsupport::WriteFileBytes(Path_Projects + "/Plant/ParGen.xml",
          "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort></Par_Gen>");
    QString message;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        if (!ClickStep(p, FMarquellFirmWare->Btn_LoRaWAN_Access, FLoRa_Set_Access))
            return;
        TExColumnGrid* up = FLoRa_Set_Access->ACG_LoRa_Uplink();
        for (const auto& [col, text] : {std::pair{2, "10"}, {3, "4"}, {7, "60"}, {8, "7"}, {9, "valve"}})
            TypeInCell(p, up, col, 1, text);
        for (int box : {4, 6}) // OnChange, OnTimer
            p.ClickAt([&] { return up->viewport()->mapToGlobal(testsupport::CellMiddle(up, box, 1)); });
        p.Do([] { Snap(QStringLiteral("road-lorawan-uplink")); });
        p.Do([] { FLoRa_Set_Access->PageControl->SetActivePageIndex(1); });
        TExColumnGrid* down = FLoRa_Set_Access->ACG_LoRa_Downlink();
        for (const auto& [col, text] : {std::pair{2, "20"}, {3, "2"}, {4, "9"}, {5, "gate"}})
            TypeInCell(p, down, col, 1, text);
        p.Do([] { Snap(QStringLiteral("road-lorawan-downlink")); });
        p.Click([] { return Widget(FLoRa_Set_Access->Btn_OK); });
        p.WaitUntil([&] { return !FLoRa_Set_Access->isVisible() || !(message = ShownMessage()).isEmpty(); },
                    "the editor closed by OK");
    });
    EXPECT_EQ(message.toStdString(), "");
    platform::XmlDocument doc;
    const platform::XmlElement up = FirstRow(doc, File_LoRaWAN_SetAccess, "LoRaWAN_Uplink");
    const QStringList upColumns = {"Enable", "StartByte", "NumByte", "OnChange", "OnTimer", "Time", "FPort", "Mnemonic"};
    const QStringList upValues = {"Y", "10", "4", "Y", "Y", "60", "7", "valve"};
    for (int i = 0; i < upColumns.size(); ++i)
        EXPECT_EQ(up.Attribute(upColumns[i]), upValues[i]) << upColumns[i].toStdString();
    EXPECT_NE(up.Attribute("OnCMD"), "Y") << "the box left alone";
    platform::XmlDocument doc2;
    const platform::XmlElement down = FirstRow(doc2, File_LoRaWAN_SetAccess, "LoRaWAN_Downlink");
    const QStringList downColumns = {"Enable", "StartByte", "NumByte", "FPort", "Mnemonic"};
    const QStringList downValues = {"Y", "20", "2", "9", "gate"};
    for (int i = 0; i < downColumns.size(); ++i)
        EXPECT_EQ(down.Attribute(downColumns[i]), downValues[i]) << downColumns[i].toStdString();
}

// The LoRaWAN and SNMP editors open with the keys in the table of the page
// shown, also after a showing the person ended from OK: the arrows and
// typing go to the table, and Enter never presses OK unasked.
TEST_F(MainRoadOnDisplay, TheLoRaWanAndSnmpEditorsOpenWithTheKeysInTheirTable)
{
    const QString plant = Path_Projects + "/Plant/";
    testsupport::WriteFileBytes(plant + "ParGen.xml",
                                "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
    testsupport::WriteFileBytes(plant + "LoRaWAN_SetAccess.xml",
                                "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"2\" NumByte=\"2\" "
                                "OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"\" Mnemonic=\"v\"/>"
                                "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    std::map<std::string, bool> keysInTable;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        const auto look = [&p, &keysInTable](const std::string& what, const std::function<QWidget*()>& grid) {
            keysInTable[what] = p.Look([grid] { return grid()->hasFocus(); });
        };
        const auto uplink = [] { return static_cast<QWidget*>(FLoRa_Set_Access->ACG_LoRa_Uplink()); };
        if (!ClickStep(p, FMarquellFirmWare->Btn_LoRaWAN_Access, FLoRa_Set_Access))
            return;
        look("LoRaWAN, first showing", uplink);
        // From Enable to Start Byte of the first entry.
        p.Key(XK_Right);
        p.Type("24");
        p.Key(XK_Return);
        p.Click([] { return Widget(FLoRa_Set_Access->Btn_OK); });
        p.WaitUntil([] { return !FLoRa_Set_Access->isVisible(); }, "the editor closed by OK");
        if (!ClickStep(p, FMarquellFirmWare->Btn_LoRaWAN_Access, FLoRa_Set_Access))
            return;
        look("LoRaWAN, after OK", uplink);
        p.Click([] { return Widget(FLoRa_Set_Access->Btn_Cancel); });
        p.WaitUntil([] { return !FLoRa_Set_Access->isVisible(); }, "the editor closed by Cancel");

        for (const int page : {0, 1}) {
            if (!ClickStep(p, FMarquellFirmWare->Btn_SNMP_Trap, FSNMP_Trap_Access))
                return;
            look("SNMP, page " + std::to_string(page), [page] { return static_cast<QWidget*>(FSNMP_Trap_Access->Grid(page)); });
            // The next showing opens on the write page.
            p.ClickAt([] {
                TExPageControl* pages = FSNMP_Trap_Access->PageControl;
                return pages->mapToGlobal(ToQRect(pages->PageTabRect(1)).center());
            });
            p.Click([] { return Widget(FSNMP_Trap_Access->Btn_OK); });
            p.WaitUntil([] { return !FSNMP_Trap_Access->isVisible(); }, "the SNMP editor closed by OK");
        }
    });
    for (const auto& [what, focused] : keysInTable)
        EXPECT_TRUE(focused) << what;
    EXPECT_EQ(keysInTable.size(), 4u);
    platform::XmlDocument doc;
    EXPECT_EQ(FirstRow(doc, File_LoRaWAN_SetAccess, "LoRaWAN_Uplink").Attribute("StartByte"), "24")
        << "the keys typed on opening went to the table";
}

// The MIB export: the name typed into the save dialog; asked again for the
// same name, No keeps the file and Yes writes it anew; Escape in the dialog
// writes nothing.
TEST_F(MainRoadOnDisplay, TheMibExportTakesTheTypedNameAndAsksBeforeOverwriting)
{
    testsupport::WriteFileBytes(Path_Projects + "/Plant/SNMP_Trap.xml",
          "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" "
          "On_Timer=\"N\" On_Command=\"N\" Time=\"\" Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"temp\" "
          "IP_Address=\"192.168.1.10\" Conversion=\"None\" Mnemonic=\"m\"/></SNMP_Trap_Read>"
          "<SNMP_Trap_Write/></SNMP_Trap>");
    const QString mib = Path_Projects + "/Plant/plant.mib";
    QStringList questions;
    QByteArray afterNo;
    const auto exportTo = [](testsupport::Person& p, const char* name) {
        p.Click([] { return Widget(FMarquellFirmWare->Btn_SNMP_MIB); });
        if (!p.WaitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
                         "the save dialog"))
            return;
        p.Do([] { Snap(QStringLiteral("road-mib-save-dialog")); });
        p.Type(name);
        p.Key(XK_Return);
        p.WaitUntil([] { return !qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, "the dialog closed");
    };
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        exportTo(p, "plant");
        p.WaitUntil([&] { return QFile::exists(mib); }, "the MIB written");
        testsupport::WriteFileBytes(mib, "kept");
        exportTo(p, "plant");
        questions << AnswerBox(p, "No");
        afterNo = testsupport::ReadFileBytes(mib);
        exportTo(p, "plant");
        questions << AnswerBox(p, "Yes");
        p.WaitUntil([&] { return testsupport::ReadFileBytes(mib).startsWith("GATEWAY DEFINITIONS"); }, "the MIB written anew");
        // Escape in the save dialog: nothing is written.
        p.Click([] { return Widget(FMarquellFirmWare->Btn_SNMP_MIB); });
        if (p.WaitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
                        "the save dialog"))
            p.Type("other");
        p.Key(XK_Escape);
        p.WaitUntil([] { return !qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                    "the dialog closed by Escape", 3000);
    });
    EXPECT_EQ(questions, QStringList({Lang_Texts[1105], Lang_Texts[1105]}));
    EXPECT_EQ(afterNo, "kept");
    const QByteArray text = testsupport::ReadFileBytes(mib);
    EXPECT_TRUE(text.contains("temp OBJECT-TYPE SYNTAX INTEGER")) << text.left(200).toStdString();
    EXPECT_FALSE(QFile::exists(Path_Projects + "/Plant/other.mib"));
}

// A damaged file met on the road: every message about it names the file
// once, whether the step shows it, is confirmed with OK, exports or updates.
TEST_F(MainRoadOnDisplay, EveryMessageAboutADamagedFileNamesItOnce)
{
    struct Case {
        const char* file;
        TLbButton* TFMarquellFirmWare::*step;
        const char* what;
        int boxes; // on showing and on OK, or the one of an export or update
    };
    const Case cases[] = {
        {"ParGen.xml", &TFMarquellFirmWare::Btn_Prm_Gen, "Set Communication", 2},
        {"LoRaWAN_SetAccess.xml", &TFMarquellFirmWare::Btn_LoRaWAN_Access, "LoRaWAN editor", 2},
        {"SNMP_Trap.xml", &TFMarquellFirmWare::Btn_SNMP_Trap, "SNMP editor", 2},
        {"SNMP_Trap.xml", &TFMarquellFirmWare::Btn_SNMP_MIB, "MIB export", 1},
        {"ParGen.xml", &TFMarquellFirmWare::Btn_CreateBin, "Update Device", 1},
        {"LoRaWAN_SetAccess.xml", &TFMarquellFirmWare::Btn_CreateBin, "Update Device", 1},
        {"SNMP_Trap.xml", &TFMarquellFirmWare::Btn_CreateBin, "Update Device", 1},
    };
    // One walk, as the main window shows once in a run of the program.
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.file << " in " << c.what);
            const QString folder = Path_Projects + "/Plant/";
            for (const char* name : {"ParGen.xml", "LoRaWAN_SetAccess.xml", "SNMP_Trap.xml"})
                QFile::remove(folder + name);
            testsupport::WriteFileBytes(folder + "ParGen.xml", "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
            testsupport::WriteFileBytes(folder + c.file, "<Damaged><row Enable=\"Y\"");
            const QStringList messages = ServeStep(p, FMarquellFirmWare->*c.step);
            EXPECT_EQ(messages.size(), c.boxes) << messages.join(" | ").toStdString();
            for (const QString& message : messages)
                EXPECT_EQ(message.count(QLatin1String(c.file)), 1) << message.toStdString();
        }
    });
}

// Counts the presses a window's controls get: a press the program drops at
// the window never reaches them.
class PressesReaching : public QObject {
public:
    explicit PressesReaching(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PressesReaching() override { qApp->removeEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (widget && widget->window() == window_)
            ++count;
        return false;
    }

private:
    QWidget* window_;
};

// A button that closes its window uncovers the main window: the second
// click of a double click on it lands there and acts on nothing (no step
// opened, no link followed, no press reaching a control), and the keys typed
// next change nothing either. The files hold what one click writes.
TEST_F(MainRoadOnDisplay, ADoubleClickOnAButtonThatClosesItsWindowActsNowhereBeneath)
{
    const QString folder = Path_Projects + "/Plant/";
    testsupport::WriteFileBytes(folder + "ParGen.xml",
                                "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>"
                                "<Eth_Conn_Device_Name>Gate7</Eth_Conn_Device_Name></Par_Gen>");
    testsupport::WriteFileBytes(folder + "LoRaWAN_SetAccess.xml",
                                "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"2\" NumByte=\"2\" "
                                "OnChange=\"N\" OnTimer=\"N\" OnCMD=\"N\" Time=\"60\" FPort=\"5\" Mnemonic=\"v\"/>"
                                "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    testsupport::WriteFileBytes(folder + "SNMP_Trap.xml",
          "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Change=\"N\" "
          "On_Timer=\"N\" On_Command=\"N\" Time=\"\" Position=\"0\" Bit=\"0\" NumBits=\"16\" Description=\"temp\" "
          "IP_Address=\"192.168.1.10\" Conversion=\"None\" Mnemonic=\"m\"/></SNMP_Trap_Read>"
          "<SNMP_Trap_Write/></SNMP_Trap>");
    const QString mib = folder + "plant.mib";
    struct Closing {
        const char* name;
        TLbButton* TFMarquellFirmWare::*step;
        std::function<QWidget*()> window;  // the step's window
        std::function<QWidget*()> button;  // the button that closes it
        QString file;                      // what it writes, if anything
    };
    const auto saveButton = []() -> QWidget* {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text().remove(u'&') == "Save")
                return button;
        }
        return nullptr;
    };
    const Closing closings[] = {
        {"Open Configuration OK", &TFMarquellFirmWare::Btn_Open, [] { return static_cast<QWidget*>(FOpenConf); },
         [] { return Widget(FOpenConf->Btn_OK); }, QString()},
        {"Set Communication OK", &TFMarquellFirmWare::Btn_Prm_Gen, [] { return static_cast<QWidget*>(FParGen); },
         [] { return Widget(FParGen->Btn_OK); }, "ParGen.xml"},
        {"Set Communication Cancel", &TFMarquellFirmWare::Btn_Prm_Gen, [] { return static_cast<QWidget*>(FParGen); },
         [] { return Widget(FParGen->Btn_Cancel); }, "ParGen.xml"},
        {"LoRaWAN OK", &TFMarquellFirmWare::Btn_LoRaWAN_Access,
         [] { return static_cast<QWidget*>(FLoRa_Set_Access); }, [] { return Widget(FLoRa_Set_Access->Btn_OK); },
         "LoRaWAN_SetAccess.xml"},
        {"LoRaWAN Cancel", &TFMarquellFirmWare::Btn_LoRaWAN_Access,
         [] { return static_cast<QWidget*>(FLoRa_Set_Access); }, [] { return Widget(FLoRa_Set_Access->Btn_Cancel); },
         "LoRaWAN_SetAccess.xml"},
        {"SNMP OK", &TFMarquellFirmWare::Btn_SNMP_Trap, [] { return static_cast<QWidget*>(FSNMP_Trap_Access); },
         [] { return Widget(FSNMP_Trap_Access->Btn_OK); }, "SNMP_Trap.xml"},
        {"SNMP Cancel", &TFMarquellFirmWare::Btn_SNMP_Trap, [] { return static_cast<QWidget*>(FSNMP_Trap_Access); },
         [] { return Widget(FSNMP_Trap_Access->Btn_Cancel); }, "SNMP_Trap.xml"},
        {"MIB Save", &TFMarquellFirmWare::Btn_SNMP_MIB,
         [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, saveButton, "plant.mib"},
    };
    const auto openStep = [](testsupport::Person& p, const Closing& c) {
        p.Click([&c] { return Widget(FMarquellFirmWare->*c.step); });
        if (!p.WaitUntil([&c] { return c.window() && Active(c.window()); }, "the step's window in front"))
            return false;
        if (c.step == &TFMarquellFirmWare::Btn_Open) {
            p.ClickAt([] {
                TListBox* list = FOpenConf->ListBox1;
                const QList<QListWidgetItem*> items = list->findItems("Plant", Qt::MatchExactly);
                return items.isEmpty() ? QPoint() : list->viewport()->mapToGlobal(list->visualItemRect(items.first()).center());
            });
        } else if (c.step == &TFMarquellFirmWare::Btn_SNMP_MIB) {
            QFile::remove(Path_Projects + "/Plant/plant.mib");
            p.Type("plant");
        }
        return true;
    };
    std::map<QString, QByteArray> oneClick;
    std::map<QString, std::map<int, QString>> fronts;
    std::map<QString, std::map<int, int>> presses;
    std::map<QString, std::map<int, QByteArray>> written;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        for (const Closing& c : closings) {
            // One click, then the typing: what the file holds.
            if (!openStep(p, c))
                return;
            p.Click(c.button);
            p.WaitUntil([] { return QApplication::activeModalWidget() == FMarquellFirmWare; }, "the main window on top");
            p.Type("7");
            oneClick[c.name] = c.file.isEmpty() ? QByteArray() : testsupport::ReadFileBytes(folder + c.file);
            for (const int ms : {120, 300, 480, 700}) {
                if (!openStep(p, c))
                    return;
                testsupport::Person::Pause(700);
                std::unique_ptr<PressesReaching> beneath;
                p.Do([&] { beneath = std::make_unique<PressesReaching>(FMarquellFirmWare); });
                p.DoubleClick(c.button, ms);
                p.WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }, "a window on top");
                p.Type("7");
                testsupport::Person::Pause(900);
                p.Look([&] {
                    QWidget* front = QApplication::activeModalWidget();
                    fronts[c.name][ms] = front ? front->objectName() : QString();
                    presses[c.name][ms] = beneath->count;
                    beneath.reset();
                    return true;
                });
                written[c.name][ms] = c.file.isEmpty() ? QByteArray() : testsupport::ReadFileBytes(folder + c.file);
                // Whatever the second click opened is closed again.
                p.Do([] {
                    QWidget* top = QApplication::activeModalWidget();
                    if (top && top != FMarquellFirmWare)
                        top->close();
                });
                p.WaitUntil([] { return QApplication::activeModalWidget() == FMarquellFirmWare; }, "the main window on top");
            }
        }
    });
    for (const Closing& c : closings) {
        for (const int ms : {120, 300, 480, 700}) {
            SCOPED_TRACE(testing::Message() << c.name << ", double click " << ms << " ms");
            EXPECT_EQ(fronts[c.name][ms].toStdString(), FMarquellFirmWare->objectName().toStdString());
            EXPECT_EQ(presses[c.name][ms], 0) << "the second click acted in the main window";
            EXPECT_EQ(written[c.name][ms], oneClick[c.name]);
        }
    }
    EXPECT_TRUE(testsupport::ReadFileBytes(mib).startsWith("GATEWAY DEFINITIONS"));
}

// Every list of Set Communication dropped and an item double-clicked: the
// first press picks and the list closes, the second lands on what the list
// covered and acts nowhere; Tab and the typing that follow go where they go
// after one click, and OK writes the same file.
TEST_F(MainRoadOnDisplay, ADoubleClickOnADroppedListsItemOfSetCommunicationPicksOnce)
{
    const QString folder = Path_Projects + "/Plant/";
    const QByteArray start = "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>"
                             "<Eth_Conn_Device_Name>Gate7</Eth_Conn_Device_Name></Par_Gen>";
    const std::vector<std::pair<const char*, TComboBox* TFParGen::*>> lists = {
        {"RF band", &TFParGen::CB_LoRa_RF_Band},
        {"network type", &TFParGen::CB_LoRa_Network_Type},
        {"data rate", &TFParGen::CB_LoRa_DataRate},
        {"transmission type", &TFParGen::CB_LoRa_Transmission_Type},
        {"activation method", &TFParGen::CB_LoRa_Activation_Method},
        {"FPort", &TFParGen::CB_LoRa_FPort},
        {"frequency sub-band", &TFParGen::CB_LoRa_FrequencySubBand},
        {"security level", &TFParGen::CB_SNMP_Agent_SecurityLevel},
        {"authority mode", &TFParGen::CB_SNMP_Agent_AuthorityMode},
        {"privacy mode", &TFParGen::CB_SNMP_Agent_PrivacyMode},
    };
    // The outcome of one pick: the file OK wrote, or the message OK brought.
    struct Outcome {
        bool played = false;
        QByteArray file;
        QString message;
    };
    const auto pick = [&](testsupport::Person& p, TComboBox* TFParGen::*list, int doubleClickMs) {
        Outcome outcome;
        testsupport::WriteFileBytes(folder + "ParGen.xml", start);
        if (!ClickStep(p, FMarquellFirmWare->Btn_Prm_Gen, FParGen))
            return outcome;
        const bool inView = p.Look([list] {
            TComboBox* box = FParGen->*list;
            const QRect shown = QRect(box->mapTo(FParGen, QPoint()), box->size());
            return box->isVisible() && box->isEnabled() && box->count() > 1 && FParGen->rect().contains(shown)
                && box->visibleRegion().boundingRect() == box->rect();
        });
        if (inView) {
            outcome.played = true;
            p.Click([list] { return static_cast<QWidget*>(FParGen->*list); });
            p.WaitUntil([list] { return (FParGen->*list)->view()->isVisible(); }, "the list dropped");
            testsupport::Person::Pause(300);
            const auto item = [list] {
                QAbstractItemView* view = (FParGen->*list)->view();
                const int rows = view->model()->rowCount();
                const int at = (std::max(view->currentIndex().row(), -1) + 1) % rows;
                const QModelIndex index = view->model()->index(at, 0);
                view->scrollTo(index);
                return view->viewport()->mapToGlobal(view->visualRect(index).center());
            };
            if (doubleClickMs > 0)
                p.DoubleClickAt(item, doubleClickMs);
            else
                p.ClickAt(item);
            testsupport::Person::Pause(900);
            p.Key(XK_Tab);
            p.Type("7");
        }
        p.Click([] { return Widget(FParGen->Btn_OK); });
        p.WaitUntil([] { return !FParGen->isVisible() || !ShownMessage().isEmpty(); }, "the window closed by OK");
        outcome.message = ShownMessage();
        if (!outcome.message.isEmpty()) {
            AnswerBox(p);
            p.Click([] { return Widget(FParGen->Btn_Cancel); });
            p.WaitUntil([] { return !FParGen->isVisible(); }, "the window closed by Cancel");
        }
        outcome.file = testsupport::ReadFileBytes(folder + "ParGen.xml");
        return outcome;
    };
    const int delays[] = {120, 300, 480, 700};
    std::map<std::string, Outcome> oneClick;
    std::map<std::string, std::map<int, Outcome>> doubleClick;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        for (size_t i = 0; i < lists.size(); ++i) {
            const auto& [name, list] = lists[i];
            oneClick[name] = pick(p, list, 0);
            // Every delay meets several lists, the network type all of them.
            for (size_t k = 0; k < 4; ++k) {
                if (i == 1 || k == i % 4 || k == (i + 2) % 4)
                    doubleClick[name][delays[k]] = pick(p, list, delays[k]);
            }
        }
    });
    int played = 0;
    for (const auto& [name, byDelay] : doubleClick) {
        for (const auto& [ms, outcome] : byDelay) {
            SCOPED_TRACE(testing::Message() << name << ", double click " << ms << " ms");
            EXPECT_EQ(outcome.played, oneClick[name].played);
            EXPECT_EQ(outcome.message.toStdString(), oneClick[name].message.toStdString());
            EXPECT_EQ(outcome.file, oneClick[name].file);
            played += outcome.played;
        }
    }
    EXPECT_GE(played, 8) << "the lists in view were played";
}

// While the update program started before still sends the banks, Update
// Device refuses before anything is built: both bank files stay byte for
// byte.
TEST_F(MainRoadOnDisplay, UpdateDeviceDuringARunningUpdateRefusesAndKeepsTheBanks)
{
    const QString bin = Path_Projects + "/Plant/bin/";
    testsupport::WriteFileBytes(bin + "bank1.bin", QByteArray("bank one as sent"));
    testsupport::WriteFileBytes(bin + "bank2.bin", QByteArray("bank two as sent"));
    testsupport::WriteFileBytes(Path_Projects + "/Plant/ParGen.xml",
                                "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>");
    const QString program = Update_Program_File();
    testsupport::WriteFileBytes(program, "#!/bin/sh\nsleep 4\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString message;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        // The update form was cancelled while its program went on sending.
        p.Do([&] { FMarquellFirmWare->Start_Program(program, QString(), false, [] { return true; }); });
        p.Click([] { return Widget(FMarquellFirmWare->Btn_CreateBin); });
        message = AnswerBox(p);
    });
    EXPECT_EQ(message.toStdString(),
              "The update program started before is still running: wait for its end before a new update.");
    EXPECT_EQ(testsupport::ReadFileBytes(bin + "bank1.bin"), QByteArray("bank one as sent"));
    EXPECT_EQ(testsupport::ReadFileBytes(bin + "bank2.bin"), QByteArray("bank two as sent"));
}

// Set Communication's message at a paste (an array of two readings into a
// key field) answered by each gesture on its OK (the presses after the
// first land on the window beneath): the field keeps its text, the message
// comes once, and what the form holds after equals what one click gives.
TEST_F(MainRoadOnDisplay, SetCommunicationsMessageAtAPasteIsAnsweredOnceByAnyGesture)
{
    testsupport::WriteFileBytes(Path_Projects + "/Plant/ParGen.xml",
                                "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort>"
                                "<SNMP_Agent_IP1>10</SNMP_Agent_IP1><SNMP_Agent_IP2>20</SNMP_Agent_IP2>"
                                "<SNMP_Agent_IP3>30</SNMP_Agent_IP3><SNMP_Agent_IP4>40</SNMP_Agent_IP4></Par_Gen>");
    // What the form's fields and boxes hold (which field has the keys after a
    // box closes is the window system's: without a window manager nothing
    // gives them back).
    const auto formState = [] {
        QStringList texts;
        for (const TEdit* edit : FParGen->findChildren<TEdit*>())
            texts << edit->objectName() + "=" + edit->text();
        for (const TCheckBox* box : FParGen->findChildren<TCheckBox*>())
            texts << box->objectName() + (box->isChecked() ? "=on" : "=off");
        for (const TComboBox* list : FParGen->findChildren<TComboBox*>())
            texts << list->objectName() + "=" + list->currentText();
        return texts.join(u'|');
    };
    const struct {
        TEdit* TFParGen::*field;
        QString pasted; // brings a message naming it
    } pastes[] = {
        {&TFParGen::E_LoRa_Device_Address, "{ 10, 20, 30, 40 }"},
        {&TFParGen::E_LoRa_JoinEUI, "{ 10, 20, 30, 40, 50, 60, 70, 80 }"},
    };
    // One click, double clicks at 120 and 700 ms, a triple click.
    const std::vector<PressGesture> all = GesturesOnTurn(0);
    const std::vector<PressGesture> gestures = {all[0], all[1], all[4], all[5]};
    std::map<std::string, QString> states;
    Walk([&](testsupport::Person& p) {
        OpenConfiguration(p, "Plant");
        for (const auto& paste : pastes) {
            for (const PressGesture& gesture : gestures) {
                if (!ClickStep(p, FMarquellFirmWare->Btn_Prm_Gen, FParGen))
                    return;
                const auto field = [&paste] { return static_cast<QWidget*>(FParGen->*paste.field); };
                if (!p.Look([&] { return field()->isVisible() && field()->isEnabled(); })) {
                    ADD_FAILURE() << paste.pasted.toStdString() << ": the field is not there to paste into";
                    return;
                }
                p.Click(field);
                p.Do([&] { QApplication::clipboard()->setText(paste.pasted); });
                p.Key(XK_v, Qt::ControlModifier);
                if (!p.WaitUntil([] { return !ShownMessage().isEmpty(); }, "the message at the paste")) {
                    p.Look([&] {
                        ADD_FAILURE() << paste.pasted.toStdString() << " gave no message; the field holds \""
                                      << (FParGen->*paste.field)->text().toStdString() << "\", the keys are in "
                                      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
                        return true;
                    });
                    return;
                }
                testsupport::Person::Pause(300);
                p.Presses([] { return BoxButton("OK"); }, gesture.buttons, gesture.ms);
                p.WaitUntil([] { return OnTop(FParGen); }, "Set Communication on top again");
                p.Settle();
                p.Look([&] {
                    states[paste.pasted.toStdString() + " " + gesture.name] = formState();
                    return true;
                });
                p.Click([] { return Widget(FParGen->Btn_Cancel); });
                p.WaitUntil([] { return !FParGen->isVisible(); }, "Set Communication closed by Cancel");
            }
        }
    });
    for (const auto& paste : pastes)
        for (const PressGesture& gesture : gestures) {
            const std::string key = paste.pasted.toStdString() + " ";
            EXPECT_EQ(states[key + gesture.name].toStdString(), states[key + "one click"].toStdString()) << key << gesture.name;
        }
    EXPECT_EQ(states.size(), std::size(pastes) * gestures.size());
    for (const auto& paste : pastes)
        EXPECT_TRUE(states[paste.pasted.toStdString() + " one click"].contains("E_LoRa_Device_Address=|E_LoRa_JoinEUI=|"))
            << "the refused paste left a field as it was";
}

} // namespace
