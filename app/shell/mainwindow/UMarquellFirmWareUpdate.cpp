// Update Device: the payload check, the bank image build, the update form,
// and the start of the separate update program.

#include "app/shell/mainwindow/UMarquellFirmWare.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WindowRegistry.h"
#include "platform/process/RunProgram.h"
#include "platform/ui/window/Dialogs.h"

#include <QFileInfo>
#include <QProcess>

int Start_Program_Limit_Ms = 150000;

namespace {

constexpr int Text_Payload_Too_Large = 30;
constexpr int Text_Bank_Images_Failed = 1038;
constexpr int Text_Update_Still_Running = 1043;
constexpr int Text_Program_Missing = 1045;
constexpr int Text_Program_Not_Runnable = 1046;
constexpr int Text_Program_Timed_Out = 1041;
constexpr int Text_Program_Crashed = 1044;

} // namespace

// The payload check runs where the configuration files are read
// ("Check_Config_LoraWAN", registered with the image builder): false with no
// reason when a row does not fit, with the reason when a file cannot be read.
bool TFMarquellFirmWare::Check_Config_LoraWAN()
{
    QString error;
    const CommandOutcome outcome = Run_Command(QStringLiteral("Check_Config_LoraWAN"), QString(), error);
    if (!error.isEmpty())
        MessageDlg(Lang_Texts[Text_Bank_Images_Failed] + error, mtError, mbOK, 0);
    return outcome == CommandOutcome::Done;
}

void TFMarquellFirmWare::Update_Device()
{
    // The running update program reads the bank files while it sends them:
    // nothing is checked or built under it, whichever run started it.
    if (Update_Program_Running()) {
        MessageDlg(Lang_Texts[Text_Update_Still_Running], mtWarning, mbOK, 0);
        return;
    }
    QString error;
    switch (Run_Command(QStringLiteral("Check_Config_LoraWAN"), QString(), error)) {
    case CommandOutcome::Missing:
        return;
    case CommandOutcome::Failed:
        MessageDlg(error.isEmpty() ? Lang_Texts[Text_Payload_Too_Large] : Lang_Texts[Text_Bank_Images_Failed] + error,
                   mtError, mbOK, 0);
        return;
    case CommandOutcome::Done:
        break;
    }
    // Every table the images take, checked as its editor checks it now.
    if (Run_Command(QStringLiteral("Check_Bank_Tables"), QString(), error) != CommandOutcome::Done) {
        if (!error.isEmpty())
            MessageDlg(error, mtError, mbOK, 0);
        return;
    }
    switch (Run_Command(QStringLiteral("Build_Bank_Images"), QString(), error)) {
    case CommandOutcome::Missing:
        return;
    case CommandOutcome::Failed:
        MessageDlg(Lang_Texts[Text_Bank_Images_Failed] + error, mtError, mbOK, 0);
        return;
    case CommandOutcome::Done:
        break;
    }
    Write_Window_Field(QStringLiteral("FBoot"), QStringLiteral("Form_Type"), 1);
    Show_Window(QStringLiteral("FBoot"));
}

namespace {

// Why a program did not start, in the user's words: the system's own report
// (a failed call and its error number) means nothing to him.
QString Not_Started_Message(const QString& program)
{
    const QFileInfo file(program);
    return Lang_Format(file.exists() ? Text_Program_Not_Runnable : Text_Program_Missing, {program});
}

} // namespace

void TFMarquellFirmWare::Start_Program(const QString& NomeSW, const QString& Parameter, bool,
                                       const std::function<bool()>& stopWaiting, const QString& recordFile)
{
    // The program's window state has no meaning here: it opens its own windows.
    platform::ProgramOptions options;
    options.timeoutMs = Start_Program_Limit_Ms;
    options.serveUserInput = true;
    options.stopWaiting = stopWaiting;
    options.recordFile = recordFile;
    const platform::ProgramResult result = platform::RunProgram(NomeSW, QProcess::splitCommand(Parameter), options);
    switch (result.outcome) {
    case platform::ProgramOutcome::FailedToStart:
        MessageDlg(Not_Started_Message(NomeSW), mtError, mbOK, 0);
        break;
    case platform::ProgramOutcome::TimedOut:
        MessageDlg(Lang_Format(Text_Program_Timed_Out, {NomeSW, Start_Program_Limit_Ms / 1000}), mtError, mbOK, 0);
        break;
    case platform::ProgramOutcome::Crashed:
        MessageDlg(Lang_Format(Text_Program_Crashed, {NomeSW, result.error}), mtError, mbOK, 0);
        break;
    case platform::ProgramOutcome::Finished:
    case platform::ProgramOutcome::LeftRunning:
        break;
    }
}
