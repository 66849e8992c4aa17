#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "platform/process/RunProgram.h"

#include <QElapsedTimer>
#include <QFile>

using testsupport::FakeWindow;
using testsupport::ShellWindows;

namespace {

// The update program's stand-in: a shell script, started directly.
QString WriteScript(const QString& name, const QByteArray& body)
{
    // The #! has to be the first bytes and the owner needs the execute bit, or the system will not
    // start the script directly.
    const QString path = testsupport::WriteTestFile(name, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

class UpdateDevice : public ShellWindows {
protected:
    void SetUp() override
    {
        Start();
        OpenConfiguration(QStringLiteral("Plant"));
        Register_Window(QStringLiteral("FBoot"), boot.Entry());
        // There are two results here: false without an error text means a row that does not fit,
        // false with one means a file that could not be read. For the other two commands an empty
        // text alone means success.
        Register_Command(QStringLiteral("Check_Config_LoraWAN"), [this](const QString&, QString& error) {
            ++payloadChecks;
            error = payloadError;
            return fits;
        });
        Register_Command(QStringLiteral("Check_Bank_Tables"), [this](const QString&, QString& error) {
            ++checks;
            error = checkError;
            return checkError.isEmpty();
        });
        Register_Command(QStringLiteral("Build_Bank_Images"), [this](const QString&, QString& error) {
            ++builds;
            error = buildError;
            return buildError.isEmpty();
        });
    }

    // The defaults describe a project that passes at every stage, so a test changes only the
    // outcome it is about.
    FakeWindow boot;
    int payloadChecks = 0;
    bool fits = true;
    QString payloadError;
    int checks = 0;
    QString checkError;
    int builds = 0;
    QString buildError;
};

} // namespace

// The payload check reads the configuration where the files are read (the
// communication part's command); the main window shows its outcome.
TEST_F(UpdateDevice, ThePayloadCheckAnswersForTheMainWindow)
{
    EXPECT_TRUE(main->Check_Config_LoraWAN());
    fits = false;
    EXPECT_FALSE(main->Check_Config_LoraWAN());
    EXPECT_EQ(payloadChecks, 2);
    // The check itself stays silent; showing the message is left to Update_Device.
    EXPECT_TRUE(seams->Shown().empty());
}

TEST_F(UpdateDevice, ARowThatDoesNotFitStopsBeforeAnythingIsBuilt)
{
    fits = false;
    seams->AnswerMessage(mrOk);

    main->Btn_Click(main->Btn_CreateBin);

    ASSERT_EQ(seams->Messages().size(), 1);
    EXPECT_EQ(seams->Messages().first(), Lang_Texts[30]);
    EXPECT_EQ(seams->Shown().front().type, mtError);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(boot.shown, 0);
}

TEST_F(UpdateDevice, AnUnreadableProjectFileIsReportedAndNothingIsBuilt)
{
    fits = false;
    payloadError = QStringLiteral("ParGen.xml: not well-formed");
    seams->AnswerMessage(mrOk);
    main->Update_Device();
    ASSERT_EQ(seams->Messages().size(), 1);
    // A given error text takes the place of language text 30 and gets the same prefix as a failed
    // build.
    EXPECT_EQ(seams->Messages().last(), QStringLiteral("Error while creating the bank images: ") + payloadError);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(boot.shown, 0);
}

TEST_F(UpdateDevice, ABuildFailureIsReportedAndTheUpdateFormStaysClosed)
{
    buildError = QStringLiteral("bank2.bin could not be written");
    seams->AnswerMessage(mrOk);

    main->Update_Device();

    EXPECT_EQ(builds, 1);
    EXPECT_EQ(boot.shown, 0);
    ASSERT_EQ(seams->Messages().size(), 1);
    EXPECT_EQ(seams->Messages().first().toStdString(),
              "Error while creating the bank images: bank2.bin could not be written");
}

TEST_F(UpdateDevice, ATableItsEditorRefusesStopsTheUpdateWithTheEditorsMessage)
{
    checkError = QStringLiteral("Error row 3!! [LoraWAN Downlink] Number Byte must be between 0 and 49");
    seams->AnswerMessage(mrOk);

    main->Btn_Click(main->Btn_CreateBin);

    EXPECT_EQ(checks, 1);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(boot.shown, 0);
    ASSERT_EQ(seams->Messages().size(), 1);
    // Unlike a build error, the editor's text is shown without a prefix.
    EXPECT_EQ(seams->Messages().first(), checkError);
    EXPECT_EQ(seams->Shown().front().type, mtError);
}

TEST_F(UpdateDevice, WithoutATableTheImagesAreBuiltAndTheUpdateFormOpensForEthernet)
{
    main->Update_Device();

    EXPECT_EQ(checks, 1);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(boot.shown, 1);
    EXPECT_EQ(boot.fields.value(QStringLiteral("Form_Type")).toInt(), 1);
    EXPECT_TRUE(seams->Shown().empty());
}

TEST_F(UpdateDevice, StartProgramWaitsForTheProgramToEnd)
{
    const QString record = Folder(QStringLiteral("ran.txt"));
    // The file is written only after the sleep, so both it and the clock show that the call
    // waited; 250 leaves some slack below the 300 ms. A count of 0 shows that an empty argument
    // string is passed as no argument at all, not as one empty argument.
    const QString program = WriteScript(QStringLiteral("Ethernet_Update"),
                                        "sleep 0.3\necho \"$#\" > '" + record.toUtf8() + "'");
    QElapsedTimer clock;
    clock.start();

    main->Start_Program(program, QString(), false);

    EXPECT_GE(clock.elapsed(), 250);
    QFile ran(record);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll().trimmed(), QByteArray("0"));
    EXPECT_TRUE(seams->Shown().empty());
}

TEST_F(UpdateDevice, StartProgramReportsAProgramThatCannotStartOrDoesNotEnd)
{
    seams->AnswerMessage(mrOk);
    main->Start_Program(Folder(QStringLiteral("missing")), QString(), false);
    ASSERT_EQ(seams->Messages().size(), 1);
    EXPECT_EQ(seams->Shown().back().type, mtError);
    EXPECT_EQ(seams->Messages().last(), QStringLiteral("The program ") + Folder(QStringLiteral("missing"))
                                            + QStringLiteral(" could not be started: it is missing."))
        << "the user's words, not the system call's";
    const QString notRunnable = testsupport::WriteTestFile(QStringLiteral("plain.txt"), "text");
    seams->AnswerMessage(mrOk);
    main->Start_Program(notRunnable, QString(), false);
    ASSERT_EQ(seams->Messages().size(), 2);
    EXPECT_EQ(seams->Messages().last(),
              QStringLiteral("The program ") + notRunnable + QStringLiteral(" could not be started: it cannot be run."));

    // The limit is a global, so it is put back right after the call and before the checks: a
    // failing ASSERT returns at once and would leave 300 ms for later tests.
    const int savedLimit = Start_Program_Limit_Ms;
    Start_Program_Limit_Ms = 300;
    const QString program = WriteScript(QStringLiteral("slow"), "sleep 3");
    seams->AnswerMessage(mrOk);
    QElapsedTimer clock;
    clock.start();
    main->Start_Program(program, QString(), false);
    Start_Program_Limit_Ms = savedLimit;

    // The bound lies between the 300 ms limit and the script's 3 seconds, so it fails if the call
    // waits for the end. The message counts whole seconds, so 300 ms reads as 0.
    EXPECT_LT(clock.elapsed(), 2500);
    ASSERT_EQ(seams->Messages().size(), 3);
    EXPECT_TRUE(seams->Messages().last().endsWith(QStringLiteral(" did not end within 0 seconds; it keeps running on its own.")));
}

// The update program reads the bank files while it sends them: while one
// started before still runs, Update Device checks and builds nothing and says
// why; once it has ended, the next Update Device builds as before.
TEST_F(UpdateDevice, AnUpdateProgramStillRunningStopsTheUpdateBeforeAnythingIsBuilt)
{
    const QString program = WriteScript(QStringLiteral("Ethernet_Update"), "sleep 1");
    // The running program is looked up by its path, so the script has to stand exactly where the
    // update program is expected.
    ASSERT_EQ(program, Update_Program_File());
    // The callback's true ends the wait early, and the click below has to come within the script's
    // one second.
    main->Start_Program(program, QString(), false, [] { return true; }); // the form closed: left running

    seams->AnswerMessage(mrOk);
    main->Btn_Click(main->Btn_CreateBin);

    EXPECT_EQ(seams->Messages(),
              QStringList{"The update program started before is still running: wait for its end before a new update."});
    EXPECT_EQ(seams->Shown().front().type, mtWarning);
    EXPECT_EQ(payloadChecks, 0);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(boot.shown, 0);

    QElapsedTimer clock;
    clock.start();
    // Events are processed so that the program's end can be noticed. After 10 seconds the loop
    // gives up, and the checks below fail instead of the test hanging.
    while (platform::ProgramStillRunning(program) && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    main->Btn_Click(main->Btn_CreateBin);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(boot.shown, 1);
}
