// A person's double clicks on the buttons that close or uncover a window,
// a click into a window whose showing is slow, and a restart of the
// configurator while an update program runs, on the real display: the table
// and the banks hold what one click and the typing give.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/tables/network/UNetworkTablesStart.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/net/Ping.h"
#include "platform/process/RunProgram.h"
#include "platform/ui/window/presses/OpeningClick.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <X11/keysym.h>

namespace {

QWidget* AsWidget(TLbButton* button)
{
    return static_cast<QWidget*>(button);
}

bool ModalInFront(QWidget* window)
{
    return window->isVisible() && QApplication::activeModalWidget() == window && window->isActiveWindow();
}

// Every cell of the uplink table, the current cell and an open editor's
// text: what the person's acts left in the window.
QString UplinkState()
{
    TExColumnGrid* grid = FLoRa_Set_Access->ACG_LoRa_Uplink();
    QStringList cells;
    for (int r = 1; r < std::min(grid->RowCount(), 7); ++r) {
        QStringList row;
        for (int c = 0; c < grid->ColCount(); ++c)
            row << grid->Cells(c, r);
        cells << row.join(u'|');
    }
    const QString editing = grid->EditorMode() && grid->InplaceEditor() ? grid->InplaceEditor()->text() : QString();
    return cells.join(u'\n') + QStringLiteral("\ncurrent %1,%2 editing \"%3\"").arg(grid->Col()).arg(grid->Row()).arg(editing);
}


class PressGesturesOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        Create_Communication_Windows();
        Create_Network_Table_Windows();
        folder = Path_Projects + "/Plant/";
        QDir().mkpath(folder + "bin");
        testsupport::WriteFileBytes(folder + "ParGen.xml",
                                    "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort></Par_Gen>");
        QString rows;
        for (int r = 1; r <= 4; ++r)
            rows += QStringLiteral("<row Enable=\"Y\" StartByte=\"%1\" NumByte=\"2\" OnChange=\"N\" OnTimer=\"N\" "
                                   "OnCMD=\"N\" Time=\"60\" FPort=\"%2\" Mnemonic=\"v%1\"/>")
                        .arg(r * 2)
                        .arg(r == 2 ? QString() : QStringLiteral("5"));
        testsupport::WriteFileBytes(folder + "LoRaWAN_SetAccess.xml",
                                    ("<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + rows
                                     + "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")
                                        .toUtf8());
    }
    void TearDown() override
    {
        Clear_Window_Registry();
        Destroy_Network_Table_Windows();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }

    void Walk(const std::function<void(testsupport::Person&)>& script)
    {
        ShowWithPerson(*FMarquellFirmWare, script);
    }

    static void OpenPlant(testsupport::Person& p)
    {
        p.Click([] { return AsWidget(FMarquellFirmWare->Btn_Open); });
        if (!p.WaitUntil([] { return ModalInFront(FOpenConf); }, "the open dialog"))
            return;
        p.ClickAt([] {
            TListBox* list = FOpenConf->ListBox1;
            const QList<QListWidgetItem*> items = list->findItems("Plant", Qt::MatchExactly);
            return items.isEmpty() ? QPoint() : list->viewport()->mapToGlobal(list->visualItemRect(items.first()).center());
        });
        p.Click([] { return AsWidget(FOpenConf->Btn_OK); });
        p.WaitUntil([] { return !FOpenConf->isVisible(); }, "the open dialog closed");
    }

    static bool OpenEditor(testsupport::Person& p)
    {
        p.Click([] { return AsWidget(FMarquellFirmWare->Btn_LoRaWAN_Access); });
        return p.WaitUntil([] { return ModalInFront(FLoRa_Set_Access); }, "the LoRaWAN editor in front");
    }

    // Leaves the editor without writing and waits for the main window.
    static void CancelEditor(testsupport::Person& p)
    {
        p.Click([] { return AsWidget(FLoRa_Set_Access->Btn_Cancel); });
        p.WaitUntil([] { return !FLoRa_Set_Access->isVisible(); }, "the editor closed by Cancel");
    }

    // In the editor: `bringUp` puts up a message box whose button
    // `caption` the person then presses as each gesture says, and types
    // `typed`. What the editor holds then, per gesture.
    std::map<std::string, QString> BoxAnswered(testsupport::Person& p,
                                               const std::function<void(testsupport::Person&)>& bringUp,
                                               const QString& caption, const QString& typed,
                                               const std::vector<PressGesture>& gestures)
    {
        std::map<std::string, QString> states;
        for (const PressGesture& gesture : gestures) {
            if (!OpenEditor(p))
                return states;
            bringUp(p);
            if (!p.WaitUntil([&] { return BoxButton(caption) != nullptr; }, "the message box"))
                return states;
            testsupport::Person::Pause(300);
            p.Presses([&] { return BoxButton(caption); }, gesture.buttons, gesture.ms);
            p.WaitUntil([] { return OnTop(FLoRa_Set_Access); }, "the editor on top again");
            p.Type(typed);
            p.Look([&] {
                states[gesture.name] = UplinkState();
                return true;
            });
            CancelEditor(p);
        }
        return states;
    }

    // OK finds row 2 without its FPort: "Error row 2!! ...". Entry 3's
    // Mnemonic is current.
    static void BringUpTheRowError(testsupport::Person& p)
    {
        TExColumnGrid* grid = FLoRa_Set_Access->ACG_LoRa_Uplink();
        p.ClickAt([grid] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 9, 3)); });
        p.Click([] { return AsWidget(FLoRa_Set_Access->Btn_OK); });
    }

    QString folder;
};

// The presses after the first of a double or triple click on a message
// box's button, or a right or middle press after the click, land in the
// editor beneath it: they do not act there (no cell made current, the window
// not brought to the keys), and the typing that follows goes where it goes
// after one click.
TEST_F(PressGesturesOnDisplay, ADoubleClickOnAMessageBoxButtonActsOnlyInTheBox)
{
    const QByteArray file = testsupport::ReadFileBytes(folder + "LoRaWAN_SetAccess.xml");
    std::map<std::string, QString> afterError, afterDelete;
    const std::vector<PressGesture> errorGestures = GesturesOnTurn(0), deleteGestures = GesturesOnTurn(1);
    Walk([&](testsupport::Person& p) {
        OpenPlant(p);
        afterError = BoxAnswered(p, BringUpTheRowError, "OK", "7", errorGestures);
        // Delete Row on entry 3, "Yes".
        afterDelete = BoxAnswered(p,
                                  [](testsupport::Person& q) {
                                      TExColumnGrid* grid = FLoRa_Set_Access->ACG_LoRa_Uplink();
                                      q.ClickAt([grid] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 2, 3)); });
                                      q.Click([] { return AsWidget(FLoRa_Set_Access->Btn_DelRow); });
                                  },
                                  "Yes", "45", deleteGestures);
    });
    for (const PressGesture& gesture : errorGestures)
        EXPECT_EQ(afterError[gesture.name].toStdString(), afterError["one click"].toStdString()) << "error box, " << gesture.name;
    for (const PressGesture& gesture : deleteGestures)
        EXPECT_EQ(afterDelete[gesture.name].toStdString(), afterDelete["one click"].toStdString()) << "Delete Row, " << gesture.name;
    EXPECT_FALSE(afterDelete["one click"].contains("|v6")) << "entry 3 deleted";
    EXPECT_EQ(testsupport::ReadFileBytes(folder + "LoRaWAN_SetAccess.xml"), file) << "Cancel wrote nothing";
}

// On a desktop whose double-click interval is long (its own CTest entries
// give 1.5 s, in KDE's settings file and
// published by a settings manager on the display), a second press 1.1 s
// after the first, or the presses of a triple click 1 s apart, are still one
// gesture, on a step button and on a message box's button alike, and do not
// act where they land.
class SlowDesktopOnDisplay : public PressGesturesOnDisplay {};

TEST_F(SlowDesktopOnDisplay, TheDesktopsLongerDoubleClickIntervalIsFollowed)
{
    const int desktopMs = qEnvironmentVariableIntValue("REAL_DISPLAY_DOUBLE_CLICK_MS");
    if (desktopMs <= 1100)
        GTEST_SKIP() << "runs on a desktop with a double-click interval over 1100 ms";
    EXPECT_EQ(platform::OpeningGestureMs(), desktopMs) << "the desktop's interval followed";
    EXPECT_EQ(QApplication::doubleClickInterval(), desktopMs) << "by the toolkit's own double clicks too";
    const std::vector<PressGesture> gestures = {
        {"one click", {1}, 0}, {"double click, 1100 ms", {1, 1}, 1100}, {"triple click, 1000 ms", {1, 1, 1}, 1000}};
    std::map<std::string, QString> afterStep, afterError;
    Walk([&](testsupport::Person& p) {
        OpenPlant(p);
        for (const PressGesture& gesture : gestures) {
            p.Presses([] { return AsWidget(FMarquellFirmWare->Btn_LoRaWAN_Access); }, gesture.buttons, gesture.ms);
            if (!p.WaitUntil([] { return ModalInFront(FLoRa_Set_Access); }, "the LoRaWAN editor in front"))
                return;
            p.Type("7");
            p.Look([&] {
                afterStep[gesture.name] = UplinkState();
                return true;
            });
            CancelEditor(p);
        }
        afterError = BoxAnswered(p, BringUpTheRowError, "OK", "7", gestures);
    });
    for (const PressGesture& gesture : gestures) {
        EXPECT_EQ(afterStep[gesture.name].toStdString(), afterStep["one click"].toStdString()) << "step button, " << gesture.name;
        EXPECT_EQ(afterError[gesture.name].toStdString(), afterError["one click"].toStdString()) << "error box, " << gesture.name;
    }
}

// Cancel of the Update form closes it and uncovers the main window: the
// second click of a double click on it opens no step there.
TEST_F(PressGesturesOnDisplay, ADoubleClickOnCancelOfTheUpdateFormOpensNothingBeneath)
{
    testsupport::WriteFileBytes(folder + "LoRaWAN_SetAccess.xml", "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    std::map<int, QString> opened;
    Walk([&](testsupport::Person& p) {
        OpenPlant(p);
        for (const int ms : {120, 300, 480, 700}) {
            p.Click([] { return AsWidget(FMarquellFirmWare->Btn_CreateBin); });
            if (!p.WaitUntil([] { return ModalInFront(FBoot); }, "the update form"))
                return;
            testsupport::Person::Pause(700);
            p.DoubleClick([] { return AsWidget(FBoot->Btn_Cancel); }, ms);
            testsupport::Person::Pause(900);
            p.Look([&] {
                QWidget* front = QApplication::activeModalWidget();
                opened[ms] = front ? front->objectName() : QString();
                return true;
            });
            // Whatever the second click opened is closed again.
            p.Do([] {
                QWidget* top = QApplication::activeModalWidget();
                if (top && top != FMarquellFirmWare)
                    top->close();
            });
            p.WaitUntil([] { return OnTop(FMarquellFirmWare); }, "the main window on top");
        }
    });
    for (const int ms : {120, 300, 480, 700})
        EXPECT_EQ(opened[ms].toStdString(), FMarquellFirmWare->objectName().toStdString()) << ms << " ms";
}

// A click made while the editor opens, before it was shown, does not act in
// it however long its showing takes: here its first painting takes 1.3 s and
// the click comes 600 ms after the one that opened it, where entry 1's On
// Change box will be.
TEST_F(PressGesturesOnDisplay, AClickBeforeASlowWindowIsShownDoesNotActInIt)
{
    struct SlowFirstPaint : QObject {
        bool armed = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (armed && event->type() == QEvent::Paint) {
                armed = false;
                QThread::msleep(1300);
            }
            return false;
        }
    } slow;
    const QByteArray file = testsupport::ReadFileBytes(folder + "LoRaWAN_SetAccess.xml");
    QByteArray afterOk;
    Walk([&](testsupport::Person& p) {
        OpenPlant(p);
        if (!OpenEditor(p))
            return;
        TExColumnGrid* grid = FLoRa_Set_Access->ACG_LoRa_Uplink();
        QPoint onChange;
        p.Look([&] {
            onChange = grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 4, 1));
            return true;
        });
        CancelEditor(p);
        testsupport::Person::Pause(700);
        p.Do([&] {
            slow.armed = true;
            FLoRa_Set_Access->installEventFilter(&slow);
        });
        p.ClickThenClickAt([] { return AsWidget(FMarquellFirmWare->Btn_LoRaWAN_Access); }, onChange, 650);
        p.WaitUntil([] { return ModalInFront(FLoRa_Set_Access); }, "the editor in front", 20000);
        p.Do([&] { FLoRa_Set_Access->removeEventFilter(&slow); });
        testsupport::Person::Pause(300);
        // Entry 2 gets its FPort, so that OK writes the table.
        p.ClickAt([grid] { return grid->viewport()->mapToGlobal(testsupport::CellMiddle(grid, 8, 2)); });
        p.Type("5");
        p.Key(XK_Return);
        p.Click([] { return AsWidget(FLoRa_Set_Access->Btn_OK); });
        p.WaitUntil([] { return !FLoRa_Set_Access->isVisible() || !ShownMessage().isEmpty(); }, "the editor closed by OK");
        afterOk = testsupport::ReadFileBytes(folder + "LoRaWAN_SetAccess.xml");
    });
    EXPECT_TRUE(afterOk.contains("StartByte=\"2\" NumByte=\"2\" OnChange=\"N\"")) << afterOk.toStdString();
    EXPECT_FALSE(afterOk.contains("OnChange=\"Y\"")) << "the early click ticked On Change";
    EXPECT_NE(afterOk, file) << "OK wrote the table";
}

} // namespace

namespace {

struct AlwaysAnsweringPinger : platform::Pinger {
    platform::PingReply Echo(const QString&, const QByteArray& data, int) override
    {
        return {platform::PingReply::Status::Answered, int(data.size()), {}};
    }
};

} // namespace

// The update program started, the form cancelled and the configurator
// closed while that program still sends the banks; started again, Update
// Device refuses before anything is built and Execute starts no second one:
// both banks stay byte for byte.
TEST_F(PressGesturesOnDisplay, ARestartKnowsTheUpdateProgramStillRunning)
{
    testsupport::WriteFileBytes(folder + "LoRaWAN_SetAccess.xml",
                                "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    AlwaysAnsweringPinger pinger;
    platform::SetPingerForTesting(&pinger);
    const QString program = Update_Program_File();
    const QString starts = Path_Exe + "/starts.txt";
    const QString runFlag = Path_Exe + "/update-runs";
    QFile::copy(FAKE_PROGRAM_PATH, program);
    testsupport::WriteFileBytes(runFlag, "running");
    qputenv("FAKE_PROGRAM_RUN_WHILE", runFlag.toLocal8Bit());
    qputenv("FAKE_PROGRAM_STARTS", starts.toLocal8Bit());
    const auto startCount = [starts] {
        QFile file(starts);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };
    QByteArray bank1, bank2;
    Walk([&](testsupport::Person& p) {
        OpenPlant(p);
        p.Click([] { return AsWidget(FMarquellFirmWare->Btn_CreateBin); });
        if (!p.WaitUntil([] { return ModalInFront(FBoot); }, "the update form"))
            return;
        p.Click([] { return static_cast<QWidget*>(FBoot->E_IP1); });
        p.Type("127.0.0.1");
        p.Click([] { return AsWidget(FBoot->Btn_Update); });
        p.WaitUntil([&] { return startCount() == 1; }, "the update program started");
        p.Click([] { return AsWidget(FBoot->Btn_Cancel); });
        p.WaitUntil([] { return OnTop(FMarquellFirmWare); }, "the update form closed");
    });
    bank1 = testsupport::ReadFileBytes(folder + "bin/bank1.bin");
    bank2 = testsupport::ReadFileBytes(folder + "bin/bank2.bin");
    ASSERT_FALSE(bank1.isEmpty());
    EXPECT_TRUE(QFile::exists(Path_Exe + "/Ethernet_Update.pid")) << "recorded beside the update program";

    // The configurator closed and started again: it knows only the record.
    TearDown();
    platform::ForgetLeftProgramsForTesting();
    Path_Project.clear();
    SetUp();
    testsupport::WriteFileBytes(folder + "LoRaWAN_SetAccess.xml",
                                "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"2\" NumByte=\"24\" "
                                "OnChange=\"N\" OnTimer=\"N\" OnCMD=\"N\" Time=\"60\" FPort=\"5\" Mnemonic=\"v\"/>"
                                "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    // Each refusal answered by a gesture on its OK, then a key typed: the
    // presses after the first land on the main window and open nothing.
    const std::vector<PressGesture> gestures = GesturesOnTurn(2);
    std::map<std::string, QString> refusals, fronts;
    Walk([&](testsupport::Person& p) {
        OpenPlant(p);
        for (const PressGesture& gesture : gestures) {
            p.Click([] { return AsWidget(FMarquellFirmWare->Btn_CreateBin); });
            if (!p.WaitUntil([] { return BoxButton("OK") != nullptr; }, "the refusal"))
                return;
            refusals[gesture.name] = ShownMessage();
            testsupport::Person::Pause(300);
            p.Presses([] { return BoxButton("OK"); }, gesture.buttons, gesture.ms);
            p.WaitUntil([] { return !ShownMessage().contains(Lang_Texts[1043]); }, "the refusal answered");
            p.Type("7");
            testsupport::Person::Pause(600);
            p.Look([&] {
                QWidget* front = QApplication::activeModalWidget();
                fronts[gesture.name] = (front ? front->objectName() : QString()) + " " + ShownMessage();
                return true;
            });
            // Whatever a later press opened is closed again.
            p.Do([] {
                QWidget* top = QApplication::activeModalWidget();
                if (top && top != FMarquellFirmWare)
                    top->close();
            });
            p.WaitUntil([] { return OnTop(FMarquellFirmWare); }, "the main window on top");
        }
    });
    for (const PressGesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        EXPECT_EQ(refusals[gesture.name], Lang_Texts[1043]);
        EXPECT_EQ(fronts[gesture.name].toStdString(), FMarquellFirmWare->objectName().toStdString() + " ");
    }
    FBoot->Form_Type = 1;
    QString executeRefusal;
    ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
        p.Click([] { return AsWidget(FBoot->Btn_Update); });
        executeRefusal = AnswerBox(p);
        p.Key(XK_Escape);
    });
    EXPECT_EQ(executeRefusal, Lang_Texts[1043]);
    EXPECT_EQ(startCount(), 1) << "a second update program started";
    // Once it ended, the record no longer stops an update.
    QFile::remove(runFlag);
    QElapsedTimer clock;
    clock.start();
    while (Update_Program_Running() && clock.elapsed() < 30000)
        QThread::msleep(50);
    EXPECT_FALSE(Update_Program_Running());
    platform::SetPingerForTesting(nullptr);
    qunsetenv("FAKE_PROGRAM_RUN_WHILE");
    qunsetenv("FAKE_PROGRAM_STARTS");
}
