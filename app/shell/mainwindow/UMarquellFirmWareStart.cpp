/*
 * Creates the five shell windows, keeps them in their global pointers and enters them in the
 * window registry, through which other code shows them by name. Destroying reverses this: the hook
 * and the registry go first, then the windows from last to first.
 */
#include "app/shell/mainwindow/UMarquellFirmWareStart.h"

#include "app/shell/buttons/WindowButtons.h"
#include "app/shell/dialogs/UAbout.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/dialogs/USoftOptions.h"
#include "app/shell/WindowRegistry.h"

namespace {

template <class Form>
void RegisterWithTexts(const char* name, Form* form)
{
    WindowEntry entry;
    entry.form = form;
    // The callback holds the bare form pointer, so the registry entry must be gone before the form
    // is deleted.
    entry.setLang = [form] { form->Set_Lang(); };
    Register_Window(QLatin1String(name), entry);
}

template <class Form>
void Forget(Form*& form)
{
    delete form;
    // Nulling the global lets code that tests the pointer, as Open_Project does with FOpenConf,
    // see that the window is gone.
    form = nullptr;
}

} // namespace

void Create_Shell_Windows()
{
    Install_Window_Button_Configuration();
    FMarquellFirmWare = platform::CreateForm<TFMarquellFirmWare>();
    RegisterWithTexts("FMarquellFirmWare", FMarquellFirmWare);
    FNew_Project = platform::CreateForm<TFNew_Project>();
    RegisterWithTexts("FNew_Project", FNew_Project);
    FOpenConf = platform::CreateForm<TFOpenConf>();
    RegisterWithTexts("FOpenConf", FOpenConf);
    FAbout = platform::CreateForm<TFAbout>();
    // Registered without a setLang callback, unlike the other four.
    WindowEntry about;
    about.form = FAbout;
    Register_Window(QStringLiteral("FAbout"), about);
    FSoftOptions = platform::CreateForm<TFSoftOptions>();
    RegisterWithTexts("FSoftOptions", FSoftOptions);
}

void Destroy_Shell_Windows()
{
    platform::SetFormCreatedHook({});
    Clear_Window_Registry();
    Forget(FSoftOptions);
    Forget(FAbout);
    Forget(FOpenConf);
    Forget(FNew_Project);
    Forget(FMarquellFirmWare);
}
