// The Update Device form on the real display: the first address box typed
// over after every way the form comes back to the front, the ping and the
// update program run while the form serves its window, and the messages.

#include "tests/realdisplay/RoadOnDisplay.h"

#include "app/communication/UBoot.h"
#include "app/communication/UCommunicationStart.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"
#include "platform/net/Ping.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Panel.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QClipboard>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <X11/keysym.h>

#include <atomic>
#include <map>
#include <thread>

namespace {

// Answers or stays silent as the test says; each silent try takes its time
// on the clock the form reads, so a failed ping ends at once. Lives for the
// whole program: a try cancelled with its window may still be running.
struct DisplayPinger : platform::Pinger {
    std::atomic<bool> answer{true};
    std::atomic<bool> fail{false}; // the echo cannot be sent at all
    std::atomic<int> tries{0};
    std::atomic<int> silentMs{0}; // real time a silent try takes
    std::atomic<quint64> now{1000};

    platform::PingReply Echo(const QString&, const QByteArray& data, int timeoutMs) override
    {
        ++tries;
        if (fail)
            return {platform::PingReply::Status::Failed, 0, {}};
        if (answer)
            return {platform::PingReply::Status::Answered, int(data.size()), {}};
        std::this_thread::sleep_for(std::chrono::milliseconds(silentMs.load()));
        now += quint64(timeoutMs);
        return {platform::PingReply::Status::NoReply, 0, {}};
    }
};

DisplayPinger& Pinger()
{
    static auto* pinger = new DisplayPinger;
    return *pinger;
}

class UpdateFormOnDisplay : public RoadOnDisplay {
protected:
    void SetUp() override
    {
        RoadOnDisplay::SetUp();
        Create_Shell_Windows();
        Create_Communication_Windows();
        Pinger().answer = true;
        Pinger().fail = false;
        Pinger().tries = 0;
        Pinger().silentMs = 0;
        platform::SetPingerForTesting(&Pinger());
        platform::SetClockForTesting([] { return Pinger().now.load(); });
        Last_IP_Address = "192.0.2.77";
        program = Path_Exe + "/Ethernet_Update";
        starts = Path_Exe + "/starts.txt";
        qputenv("FAKE_PROGRAM_STARTS", starts.toLocal8Bit());
        FBoot->Form_Type = 1;
    }
    void TearDown() override
    {
        qunsetenv("FAKE_PROGRAM_STARTS");
        qunsetenv("FAKE_PROGRAM_SLEEP_MS");
        platform::ResetClock();
        platform::SetPingerForTesting(nullptr);
        Clear_Window_Registry();
        Destroy_Communication_Windows();
        Destroy_Shell_Windows();
    }

    void PutUpdateProgram(int runMs)
    {
        QFile::copy(FAKE_PROGRAM_PATH, program);
        qputenv("FAKE_PROGRAM_SLEEP_MS", QByteArray::number(runMs));
    }
    int Starts() const
    {
        QFile file(starts);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    static QWidget* Box(int i)
    {
        TEdit* boxes[] = {FBoot->E_IP1, FBoot->E_IP2, FBoot->E_IP3, FBoot->E_IP4};
        return boxes[i];
    }
    // Clicks the first box and types an address over the four boxes.
    static void TypeAddressFromFirstBox(testsupport::Person& p, const QString& address)
    {
        p.Click([] { return Box(0); });
        p.Type(address);
    }

    QString program;
    QString starts;
};

// The first box clicked and an address typed, on first showing and after
// each way the form comes back to the front: the update starts for the
// typed address.
TEST_F(UpdateFormOnDisplay, TheFirstBoxClickedAndTypedStartsTheUpdateForTheTypedAddress)
{
    PutUpdateProgram(0);
    const struct {
        const char* name;
        std::function<void(testsupport::Person&)> before;
    } cases[] = {
        {"on first showing", [](testsupport::Person&) {}},
        {"after Device Not Found!",
         [](testsupport::Person& p) {
             Pinger().answer = false;
             p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
             EXPECT_EQ(AnswerBox(p), Lang_Texts[1036]);
             Pinger().answer = true;
         }},
        {"after Error!!! Check the Ip Address",
         [](testsupport::Person& p) {
             p.Click([] { return Box(3); });
             p.Key(XK_BackSpace);
             p.Key(XK_BackSpace);
             p.Key(XK_BackSpace);
             p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
             EXPECT_EQ(AnswerBox(p), Lang_Texts[1037]);
         }},
        {"after the update program was missing",
         [this](testsupport::Person& p) {
             QFile::remove(program);
             p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
             EXPECT_EQ(AnswerBox(p), Lang_Format(1045, {program}));
             QFile::copy(FAKE_PROGRAM_PATH, program);
         }},
        {"after another window had the focus",
         [](testsupport::Person& p) {
             p.FocusAnotherProgram();
             p.WaitUntil([] { return !FBoot->isActiveWindow(); }, "the other program's window active");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Last_IP_Address = "192.0.2.77";
        QFile::remove(Path_Exe + "/Ethernet_Update.xml");
        QString after;
        ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
            c.before(p);
            TypeAddressFromFirstBox(p, "127.3.3.3");
            p.Look([&] {
                Snap(QStringLiteral("update-form-typed-%1").arg(QString::fromLatin1(c.name).left(12).replace(' ', '-')));
                after = FBoot->E_IP1->Text() + "." + FBoot->E_IP2->Text() + "." + FBoot->E_IP3->Text() + "."
                    + FBoot->E_IP4->Text();
                return true;
            });
            p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
            p.WaitUntil([] { return FBoot->Btn_Update->Enabled(); }, "the update over");
            p.Key(XK_Escape);
        });
        EXPECT_EQ(after, "127.3.3.3");
        EXPECT_EQ(Last_IP_Address, "127.3.3.3");
    }
}

// Every message of Execute answered by a double or triple click on its OK,
// or by a click and a right or middle press: the presses after the first
// land on the form beneath and act nowhere (no second ping, no box, no box of
// the address edited), and the keys typed next, the address typed into the
// first box and Execute start the update for that address with the job file
// that one click and the same keys give.
TEST_F(UpdateFormOnDisplay, PressesAfterTheClickOnAMessagesOkActNowhereOnTheForm)
{
    PutUpdateProgram(0);
    const QString runFlag = Path_Exe + "/update-runs";
    const QString jobFile = Path_Exe + "/Ethernet_Update.xml";
    const struct {
        const char* name;
        QString text;
        std::function<void(testsupport::Person&)> cause; // makes Execute bring the box
        std::function<void(testsupport::Person&)> cure;  // takes the cause away again
    } boxes[] = {
        {"Device Not Found!", Lang_Texts[1036], [](testsupport::Person&) { Pinger().answer = false; },
         [](testsupport::Person&) { Pinger().answer = true; }},
        {"the ping failed", Lang_Texts[1037], [](testsupport::Person&) { Pinger().fail = true; },
         [](testsupport::Person&) { Pinger().fail = false; }},
        {"the job file not written", Lang_Texts[1039], [jobFile](testsupport::Person&) { QDir().mkpath(jobFile); },
         [jobFile](testsupport::Person&) { QDir(jobFile).removeRecursively(); }},
        {"an update program still running", Lang_Texts[1043],
         [this, runFlag](testsupport::Person& p) {
             const int before = Starts();
             testsupport::WriteFileBytes(runFlag, "running");
             qputenv("FAKE_PROGRAM_RUN_WHILE", runFlag.toLocal8Bit());
             p.Do([this] { FMarquellFirmWare->Start_Program(program, QString(), false, [] { return true; }, Update_Program_Record()); });
             qunsetenv("FAKE_PROGRAM_RUN_WHILE");
             p.WaitUntil([&] { return Starts() > before; }, "the update program started");
         },
         [runFlag](testsupport::Person& p) {
             QFile::remove(runFlag);
             p.WaitUntil([] { return !Update_Program_Running(); }, "the update program ended");
         }},
    };
    struct Outcome {
        int triesAfterBox = -1;
        QString box, secondBox, typed;
        QByteArray job;
        QString lastAddress;
        int starts = 0;
    };
    std::map<std::string, std::map<std::string, Outcome>> outcomes;
    int turn = 0;
    for (const auto& box : boxes) {
        for (const PressGesture& gesture : GesturesOnTurn(turn)) {
            Last_IP_Address = "192.0.2.77";
            QFile::remove(jobFile);
            Outcome& outcome = outcomes[box.name][gesture.name];
            ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
                box.cause(p);
                const int startsBefore = Starts();
                p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
                if (!p.WaitUntil([&] { return !(outcome.box = ShownMessage()).isEmpty(); }, "a message"))
                    return;
                const int tries = Pinger().tries;
                testsupport::Person::Pause(300);
                p.Presses([] { return BoxButton("OK"); }, gesture.buttons, gesture.ms);
                p.WaitUntil([] { return OnTop(FBoot); }, "the form on top again");
                p.Type("7");
                testsupport::Person::Pause(200);
                p.Look([&] {
                    outcome.triesAfterBox = Pinger().tries - tries;
                    outcome.secondBox = ShownMessage();
                    return true;
                });
                box.cure(p);
                TypeAddressFromFirstBox(p, "127.3.3.3");
                p.Look([&] {
                    outcome.typed = FBoot->E_IP1->Text() + "." + FBoot->E_IP2->Text() + "." + FBoot->E_IP3->Text()
                        + "." + FBoot->E_IP4->Text();
                    return true;
                });
                p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
                p.WaitUntil([&] { return Starts() > startsBefore && FBoot->Btn_Update->Enabled(); }, "the update over");
                outcome.starts = Starts() - startsBefore;
                p.Key(XK_Escape);
            });
            outcome.job = testsupport::ReadFileBytes(jobFile);
            outcome.lastAddress = Last_IP_Address;
        }
        ++turn;
    }
    turn = 0;
    for (const auto& box : boxes) {
        const Outcome& once = outcomes[box.name]["one click"];
        EXPECT_TRUE(once.box.startsWith(box.text)) << box.name << ": " << once.box.toStdString();
        EXPECT_EQ(once.lastAddress, "127.3.3.3") << box.name;
        for (const PressGesture& gesture : GesturesOnTurn(turn)) {
            SCOPED_TRACE(testing::Message() << box.name << ", " << gesture.name);
            const Outcome& outcome = outcomes[box.name][gesture.name];
            EXPECT_EQ(outcome.box.toStdString(), once.box.toStdString());
            EXPECT_EQ(outcome.triesAfterBox, 0) << "a later press pinged again";
            EXPECT_EQ(outcome.secondBox.toStdString(), "");
            EXPECT_EQ(outcome.typed.toStdString(), once.typed.toStdString());
            EXPECT_EQ(outcome.lastAddress.toStdString(), once.lastAddress.toStdString());
            EXPECT_EQ(outcome.job, once.job);
            EXPECT_EQ(outcome.starts, 1) << "one update program started";
        }
        ++turn;
    }
}

// The update options dropped and the next item picked by one click, a
// double or triple click, or a click and a right or middle press: the first
// press picks and the list closes; the presses after it land on what the
// list covered and act nowhere. The keys typed next go where they go after
// one click, and Execute writes the same job file.
TEST_F(UpdateFormOnDisplay, PressesAfterTheClickOnAnUpdateOptionPickOnce)
{
    PutUpdateProgram(0);
    const QString jobFile = Path_Exe + "/Ethernet_Update.xml";
    struct Outcome {
        QString picked, boxes;
        QByteArray job;
        int starts = 0;
    };
    std::map<std::string, Outcome> outcomes;
    const std::vector<PressGesture> gestures = GesturesOnTurn(0);
    for (const PressGesture& gesture : gestures) {
        Outcome& outcome = outcomes[gesture.name];
        Last_IP_Address = "192.0.2.77";
        Update_Option_Index = 0;
        QFile::remove(jobFile);
        const int startsBefore = Starts();
        ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
            p.Click([] { return static_cast<QWidget*>(FBoot->CB_Update_Options); });
            if (!p.WaitUntil([] { return FBoot->CB_Update_Options->view()->isVisible(); }, "the list dropped"))
                return;
            testsupport::Person::Pause(300);
            p.PressesAt(
                [&] {
                    QAbstractItemView* view = FBoot->CB_Update_Options->view();
                    const QModelIndex item = view->model()->index(1, 0);
                    outcome.picked = item.data().toString();
                    return view->viewport()->mapToGlobal(view->visualRect(item).center());
                },
                gesture.buttons, gesture.ms);
            testsupport::Person::Pause(300);
            p.Key(XK_Down);
            p.Type("7");
            p.Look([&] {
                outcome.boxes = ShownMessage();
                return true;
            });
            if (!outcome.boxes.isEmpty())
                AnswerBox(p);
            TypeAddressFromFirstBox(p, "127.3.3.3");
            p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
            p.WaitUntil([&] { return Starts() > startsBefore && FBoot->Btn_Update->Enabled(); }, "the update over");
            p.Key(XK_Escape);
        });
        outcome.job = testsupport::ReadFileBytes(jobFile);
        outcome.starts = Starts() - startsBefore;
    }
    const Outcome& once = outcomes["one click"];
    EXPECT_FALSE(once.job.isEmpty());
    for (const PressGesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        const Outcome& outcome = outcomes[gesture.name];
        EXPECT_EQ(outcome.picked.toStdString(), once.picked.toStdString());
        EXPECT_EQ(outcome.boxes.toStdString(), "");
        EXPECT_EQ(outcome.job, once.job);
        EXPECT_EQ(outcome.starts, 1);
    }
}

// A whole address pasted into a box fills the four boxes; keys typed while
// the ping runs leave the boxes showing the address pinged. Execute then
// starts the update for the address the boxes show, or reports the silent
// one it pinged.
TEST_F(UpdateFormOnDisplay, APastedAddressAndKeysDuringThePingKeepOneAddress)
{
    PutUpdateProgram(0);
    const struct {
        const char* name;
        int box;            // the box clicked and pasted into
        const char* pasted; // by Ctrl+V
        bool silent;        // the device does not answer
        const char* typedDuringPing;
        const char* shown;      // the boxes after Execute
        const char* lastAddress; // the address the update started for
    } cases[] = {
        {"a whole address into the first box", 0, "127.0.0.1", false, "", "127.0.0.1", "127.0.0.1"},
        {"a whole address into the third box", 2, " 127.0.0.2 ", false, "", "127.0.0.2", "127.0.0.2"},
        {"four digits refused whole", 0, "1270", false, "", "127.3.3.3", "127.3.3.3"},
        {"keys typed during the ping", 0, "127.0.0.9", true, "45.6", "127.0.0.9", "192.0.2.77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Last_IP_Address = "127.3.3.3";
        Pinger().answer = !c.silent;
        Pinger().silentMs = c.silent ? 150 : 0;
        QString shown;
        ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
            Last_IP_Address = "192.0.2.77";
            p.Do([&] { QApplication::clipboard()->setText(QString::fromLatin1(c.pasted)); });
            p.Click([&] { return Box(c.box); });
            p.Key('v', Qt::ControlModifier);
            p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
            if (*c.typedDuringPing) {
                p.WaitUntil([] { return Pinger().tries >= 1; }, "the ping under way");
                p.Click([] { return Box(3); });
                p.Type(QString::fromLatin1(c.typedDuringPing));
                EXPECT_EQ(AnswerBox(p), Lang_Texts[1036]);
            }
            p.WaitUntil([] { return FBoot->Btn_Update->Enabled(); }, "the update over");
            p.Look([&] {
                shown = FBoot->E_IP1->Text() + "." + FBoot->E_IP2->Text() + "." + FBoot->E_IP3->Text() + "."
                    + FBoot->E_IP4->Text();
                return true;
            });
            p.Key(XK_Escape);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Last_IP_Address, c.lastAddress);
    }
}

// While the update program runs, a click on the greyed Execute does nothing,
// then or later; Cancel during the ping closes the form at once.
TEST_F(UpdateFormOnDisplay, ClicksDuringThePingAndTheRunAreServedWhenMade)
{
    PutUpdateProgram(2500);
    ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
        TypeAddressFromFirstBox(p, "127.0.0.1");
        p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
        p.WaitUntil([&] { return Starts() == 1; }, "the update program started");
        EXPECT_TRUE(p.Look([] { return !FBoot->Btn_Update->Enabled(); })) << "Execute greyed while it runs";
        p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
        EXPECT_TRUE(p.Look([] { return FBoot->isVisible(); })) << "the window answers during the run";
        // The pointer passes over Cancel during the run: its highlight
        // follows it then, and nothing of it is left once the run is over.
        p.MoveTo([] { return static_cast<QWidget*>(FBoot->Btn_Cancel); });
        EXPECT_TRUE(p.WaitUntil([] { return FBoot->Btn_Cancel->HotTrackStep() > 0; }, "Cancel hot", 1500));
        p.MoveTo([] { return static_cast<QWidget*>(FBoot->P_Title); });
        EXPECT_TRUE(p.WaitUntil([] { return FBoot->Btn_Cancel->HotTrackStep() == 0; }, "Cancel not hot", 1500));
        p.WaitUntil([] { return FBoot->Btn_Update->Enabled(); }, "the run over", 20000);
        EXPECT_EQ(p.Look([] { return FBoot->Btn_Cancel->HotTrackStep() == 0; }), true) << "Cancel left hot";
        testsupport::Person::Pause(600);
        p.Look([] { return true; });
        p.Key(XK_Escape);
    });
    EXPECT_EQ(Starts(), 1) << "the click on the greyed button started nothing";

    Pinger().answer = false;
    Pinger().silentMs = 400;
    QElapsedTimer clock;
    ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
        p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
        p.WaitUntil([] { return Pinger().tries >= 2; }, "the ping under way");
        clock.start();
        p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Cancel); });
        p.WaitUntil([] { return !FBoot->isVisible(); }, "the form closed by Cancel", 3000);
    });
    EXPECT_FALSE(FBoot->isVisible());
    EXPECT_EQ(Starts(), 1);

    // Escape during the ping likewise.
    ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
        p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
        const int before = Pinger().tries;
        p.WaitUntil([&] { return Pinger().tries > before; }, "the ping under way");
        p.Key(XK_Escape);
        p.WaitUntil([] { return !FBoot->isVisible(); }, "the form closed by Escape", 3000);
    });
}

// A missing update program is reported in the user's words.
TEST_F(UpdateFormOnDisplay, AMissingUpdateProgramIsReportedInTheUsersWords)
{
    QString message;
    ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
        TypeAddressFromFirstBox(p, "127.0.0.1");
        p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
        p.WaitUntil([] { return !ShownMessage().isEmpty(); }, "a message");
        p.Look([&] {
            Snap(QStringLiteral("update-form-program-missing"));
            message = ShownMessage();
            return true;
        });
        p.Key(XK_Return);
        p.Key(XK_Escape);
    });
    EXPECT_EQ(message, Lang_Format(1045, {program}));
    EXPECT_FALSE(message.contains("execvp"));
}

} // namespace
