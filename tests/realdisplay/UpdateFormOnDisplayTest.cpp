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
#include "platform/core/runtime/Clock.h"
#include "platform/net/Ping.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Panel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QMessageBox>

#include <X11/keysym.h>

#include <atomic>
#include <thread>

namespace {

// Answers or stays silent as the test says; each silent try takes its time
// on the clock the form reads, so a failed ping ends at once. Lives for the
// whole program: a try cancelled with its window may still be running.
struct DisplayPinger : platform::Pinger {
    std::atomic<bool> answer{true};
    std::atomic<int> tries{0};
    std::atomic<int> silentMs{0}; // real time a silent try takes
    std::atomic<quint64> now{1000};

    platform::PingReply Echo(const QString&, const QByteArray& data, int timeoutMs) override
    {
        ++tries;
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

// "Device Not Found!" answered by a double click on its OK: the second click
// lands on the form beneath and acts nowhere (no second ping, no box), and
// the address typed after it starts the update for the typed address.
TEST_F(UpdateFormOnDisplay, ADoubleClickOnAMessagesOkActsNowhereOnTheForm)
{
    PutUpdateProgram(0);
    for (const int ms : {120, 300, 480, 700}) {
        SCOPED_TRACE(testing::Message() << "double click " << ms << " ms");
        Last_IP_Address = "192.0.2.77";
        QFile::remove(Path_Exe + "/Ethernet_Update.xml");
        const int startsBefore = Starts();
        int triesAfterBox = -1;
        QString after, secondBox;
        ShowWithPerson(*FBoot, [&](testsupport::Person& p) {
            Pinger().answer = false;
            p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
            if (!p.WaitUntil([] { return ShownMessage() == Lang_Texts[1036]; }, "Device Not Found!"))
                return;
            const int tries = Pinger().tries;
            testsupport::Person::Pause(700);
            p.DoubleClick([]() -> QWidget* {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && !box->buttons().isEmpty() ? box->buttons().first() : nullptr;
            }, ms);
            p.WaitUntil([] { return QApplication::activeModalWidget() == FBoot; }, "the form on top again");
            testsupport::Person::Pause(600);
            p.Look([&] {
                triesAfterBox = Pinger().tries - tries;
                secondBox = ShownMessage();
                return true;
            });
            Pinger().answer = true;
            TypeAddressFromFirstBox(p, "127.3.3.3");
            p.Look([&] {
                after = FBoot->E_IP1->Text() + "." + FBoot->E_IP2->Text() + "." + FBoot->E_IP3->Text() + "."
                    + FBoot->E_IP4->Text();
                return true;
            });
            p.Click([] { return static_cast<QWidget*>(FBoot->Btn_Update); });
            p.WaitUntil([&] { return Starts() > startsBefore && FBoot->Btn_Update->Enabled(); }, "the update over");
            p.Key(XK_Escape);
        });
        EXPECT_EQ(triesAfterBox, 0) << "the second click pinged again";
        EXPECT_EQ(secondBox, QString());
        EXPECT_EQ(after, "127.3.3.3");
        EXPECT_EQ(Last_IP_Address, "127.3.3.3");
        EXPECT_EQ(Starts(), startsBefore + 1);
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
