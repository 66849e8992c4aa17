// Update Device: the payload check, the bank image build, the update form,
// and the start of the separate update program.

#include "app/shell/mainwindow/UMarquellFirmWare.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WindowRegistry.h"
#include "platform/core/Files.h"
#include "platform/core/SysUtils.h"
#include "platform/process/RunProgram.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/xml/XmlDocument.h"

#include <QFileInfo>
#include <QProcess>

int Start_Program_Limit_Ms = 150000;

namespace {

constexpr int Text_Payload_Too_Large = 30;
constexpr int Text_Bank_Images_Failed = 1038;
constexpr int Text_Program_Missing = 1045;
constexpr int Text_Program_Not_Runnable = 1046;
constexpr int Text_Program_Timed_Out = 1041;
constexpr int Text_Program_Crashed = 1044;

struct PayloadCheck {
    bool fits = false;
    QString error; // a file that could not be read; nothing else was checked
};

// The same rule as the bank image builder, so that every row that goes into
// the image has passed this check: a row without "Enable" counts as enabled.
bool UplinkRowEnabled(const platform::XmlElement& row)
{
    return !row.HasAttribute(QStringLiteral("Enable"))
        || UpperCase(Trim(row.Attribute(QStringLiteral("Enable")))) == QLatin1String("Y");
}

PayloadCheck CheckPayload()
{
    PayloadCheck check;
    int payloadSize = 0;
    if (FileExists(File_ParGen)) {
        platform::XmlDocument parameters;
        if (!Load_ParGen(parameters, &check.error))
            return check;
        payloadSize = StrToIntDef(parameters.Root().ChildText(QStringLiteral("LoRa_Payload_Size")), 0);
    }
    if (!FileExists(File_LoRaWAN_SetAccess)) {
        check.fits = true;
        return check;
    }
    platform::XmlDocument table;
    if (!table.LoadFileWithRoot(File_LoRaWAN_SetAccess, QStringLiteral("LoRaWAN_Set_Access"), &check.error))
        return check;
    const platform::XmlElement uplink = table.Root().Child(QStringLiteral("LoRaWAN_Uplink"));
    for (const platform::XmlElement& row : uplink.Children()) {
        if (!UplinkRowEnabled(row))
            continue;
        const int numBytes = StrToIntDef(row.Attribute(QStringLiteral("NumByte")), -1);
        if (numBytes < 0 || numBytes > payloadSize - 2)
            return check;
    }
    check.fits = true;
    return check;
}

} // namespace

bool TFMarquellFirmWare::Check_Config_LoraWAN()
{
    const PayloadCheck check = CheckPayload();
    if (!check.error.isEmpty())
        MessageDlg(Lang_Texts[Text_Bank_Images_Failed] + check.error, mtError, mbOK, 0);
    return check.fits;
}

void TFMarquellFirmWare::Update_Device()
{
    const PayloadCheck check = CheckPayload();
    if (!check.error.isEmpty()) {
        MessageDlg(Lang_Texts[Text_Bank_Images_Failed] + check.error, mtError, mbOK, 0);
        return;
    }
    if (!check.fits) {
        MessageDlg(Lang_Texts[Text_Payload_Too_Large], mtError, mbOK, 0);
        return;
    }
    QString error;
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
                                       const std::function<bool()>& stopWaiting)
{
    // The program's window state has no meaning here: it opens its own windows.
    platform::ProgramOptions options;
    options.timeoutMs = Start_Program_Limit_Ms;
    options.serveUserInput = true;
    options.stopWaiting = stopWaiting;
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
