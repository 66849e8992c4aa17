/*
 * Creates the two communication forms, enters each in the window registry with a language
 * callback, and registers three commands under fixed names. The registered window callbacks read
 * the globals FParGen and FBoot when they run, so the forms must still exist at that moment.
 * Teardown deletes the forms in reverse order of creation and clears both pointers.
 */
#include "app/communication/UCommunicationStart.h"

#include "app/communication/UBoot.h"
#include "app/communication/UParGen.h"
#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccChecks.h"
#include "app/shell/WindowRegistry.h"

#include <QVariant>

namespace {

WindowEntry BootEntry()
{
    // The pointer is read here, so FBoot must already be created.
    WindowEntry boot{FBoot, [] { FBoot->Set_Lang(); }, {}, {}, {}};
    boot.readField = [](const QString& field) {
        return field == QLatin1String("Form_Type") ? QVariant(FBoot->Form_Type) : QVariant();
    };
    boot.writeField = [](const QString& field, const QVariant& value) {
        if (field != QLatin1String("Form_Type"))
            return false;
        FBoot->Form_Type = value.toInt();
        return true;
    };
    return boot;
}

} // namespace

void Create_Communication_Windows()
{
    FParGen = platform::CreateForm<TFParGen>();
    Register_Window(QStringLiteral("FParGen"), {FParGen, [] { FParGen->Set_Lang(); }, {}, {}, {}});
    FBoot = platform::CreateForm<TFBoot>();
    Register_Window(QStringLiteral("FBoot"), BootEntry());
    Register_Command(QStringLiteral("Check_Config_LoraWAN"),
                     [](const QString&, QString& error) { return Check_Config_LoraWAN(error); });
    Register_Command(QStringLiteral("Check_Bank_Tables"),
                     [](const QString&, QString& message) { return Check_Bank_Tables(message); });
    Register_Command(QStringLiteral("Build_Bank_Images"), [](const QString&, QString& error) {
        // Saving runs only after compiling has returned true; both steps report through the same
        // error string.
        return Compile_Bin_Banks(error) && Save_Bin_Files(error);
    });
}

void Destroy_Communication_Windows()
{
    delete FBoot;
    FBoot = nullptr;
    delete FParGen;
    FParGen = nullptr;
}
