/*
 * Keeps two tables, one of windows and one of commands, in a single object, and serves each call
 * by looking up the name there. A lookup yields a pointer or iterator into a table, which a later
 * registration can make invalid, so showing, relabelling and running a command copy what they call
 * first. A name without a usable entry gives either the information box or a quiet null, false or
 * invalid result, depending on the function.
 */
#include "app/shell/WindowRegistry.h"

#include "app/shell/ULanguage.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

#include <QHash>

namespace {

// The main window's text for a missing step; its English wording stands in
// while the language list has no text there.
constexpr int Text_Step_Not_Available = 86;
const char* const Step_Not_Available_English = "This step is not available in this version of the program.";

struct Registry {
    QHash<QString, WindowEntry> windows;
    QHash<QString, WindowCommand> commands;
};

Registry& TheRegistry()
{
    // Built on the first call, so the tables exist whenever the first registration comes.
    static Registry registry;
    return registry;
}

// The pointer leads into the table and holds only until the table changes.
const WindowEntry* EntryOf(const QString& name)
{
    const auto found = TheRegistry().windows.constFind(name);
    return found == TheRegistry().windows.constEnd() ? nullptr : &found.value();
}

QString StepNotAvailableText()
{
    // The list is empty until the texts are loaded, so the index is checked first.
    const QString text = Text_Step_Not_Available < Lang_Texts.Count() ? Lang_Texts[Text_Step_Not_Available]
                                                                       : QString();
    // A text of blanks counts as none: the built-in list has a single blank where an index has no
    // text.
    return Trim(text).isEmpty() ? QString::fromLatin1(Step_Not_Available_English) : text;
}

} // namespace

void Register_Window(const QString& name, const WindowEntry& entry)
{
    TheRegistry().windows.insert(name, entry);
}

void Register_Command(const QString& name, WindowCommand command)
{
    TheRegistry().commands.insert(name, std::move(command));
}

void Clear_Window_Registry()
{
    TheRegistry().windows.clear();
    TheRegistry().commands.clear();
}

QStringList Registered_Windows()
{
    QStringList names = TheRegistry().windows.keys();
    // A hash gives its keys in no fixed order.
    names.sort();
    return names;
}

TForm* Find_Window(const QString& name)
{
    const WindowEntry* entry = EntryOf(name);
    return entry ? entry->form : nullptr;
}

TModalResult Show_Window(const QString& name)
{
    const WindowEntry* entry = EntryOf(name);
    // An entry with neither a form nor a show function has nothing to open and counts as missing.
    if (!entry || (!entry->form && !entry->show)) {
        Show_Step_Not_Available();
        return mrNone;
    }
    // The entry is copied: the window may register or replace entries while it runs.
    const WindowEntry shown = *entry;
    return shown.show ? shown.show() : shown.form->ShowModal();
}

bool Relabel_Window(const QString& name)
{
    const WindowEntry* entry = EntryOf(name);
    if (!entry || !entry->setLang)
        return false;
    // Copied for the same reason as in Show_Window: the call may replace its own entry.
    const auto setLang = entry->setLang;
    setLang();
    return true;
}

QVariant Read_Window_Field(const QString& name, const QString& field)
{
    const WindowEntry* entry = EntryOf(name);
    return entry && entry->readField ? entry->readField(field) : QVariant();
}

bool Write_Window_Field(const QString& name, const QString& field, const QVariant& value)
{
    const WindowEntry* entry = EntryOf(name);
    return entry && entry->writeField && entry->writeField(field, value);
}

bool Has_Command(const QString& name)
{
    return TheRegistry().commands.contains(name);
}

CommandOutcome Run_Command(const QString& name, const QString& argument, QString& error)
{
    error.clear();
    const auto found = TheRegistry().commands.constFind(name);
    // An empty function counts as missing too, since calling it would throw.
    if (found == TheRegistry().commands.constEnd() || !found.value()) {
        Show_Step_Not_Available();
        return CommandOutcome::Missing;
    }
    const WindowCommand command = found.value();
    return command(argument, error) ? CommandOutcome::Done : CommandOutcome::Failed;
}

void Show_Step_Not_Available()
{
    MessageDlg(StepNotAvailableText(), mtInformation, mbOK, 0);
}
