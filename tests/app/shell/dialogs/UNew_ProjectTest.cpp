/*
 * Drives the New and Open configuration dialogs through the main window's buttons and checks what
 * they leave behind on disk, in the globals Name_Project and Path_Project, and in the main
 * window's labels. Both dialogs are modal, so a test first hands HandleModal the steps to perform,
 * queues an answer for any message it expects, and then calls Btn_Click, which runs those steps
 * while the dialog shows and comes back once it has closed. Expectations about the outcome
 * therefore follow Btn_Click, while those about the list or the preselection sit inside the
 * handler. The name rules are also tested on their own, without windows.
 */
#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UAbout.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QApplication>

#include <functional>
#include <string>

#include <sys/stat.h>

using testsupport::ShellWindows;

namespace {

// Types the name, presses OK, and presses Cancel when the dialog stayed open.
void TypeNameAndConfirm(platform::ModalSeams& seams, const QString& name)
{
    // The name is captured by value because the handler runs later, inside Btn_Click. Callers pass
    // temporaries such as QString::fromUtf8(name), which are gone by then, so a reference would
    // dangle.
    seams.HandleModal(*FNew_Project, [name] {
        FNew_Project->E_New_Proj->SetText(name);
        FNew_Project->Btn_OK->Click();
        // A refused name leaves the dialog showing with result mrNone, and Cancel ends it so that
        // the Btn_Click that opened it can return. When OK has already set a result, Cancel must
        // stay out of the way or it would turn an accepted name into a cancelled one.
        if (FNew_Project->IsModalShowing() && FNew_Project->ModalResult() == mrNone)
            FNew_Project->Btn_Cancel->Click();
    });
}

// A person's click on an entry of the open dialog's list.
void ClickEntry(int row)
{
    TListBox* list = FOpenConf->ListBox1;
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list around it. The row must exist in the list.
    testsupport::ClickAsPerson(list->viewport(), list->visualItemRect(list->item(row)).center());
}

} // namespace

TEST(NewProjectName, RefusesWhatIsNoSingleFolderName)
{
    // The number is the index in Lang_Texts of the refusal, and 0 means accepted. Blank input,
    // empty or all spaces, gives 107; other bad names give 105. Spaces inside a name are fine, as
    // in "Plant 2 (old)", but one at either end is refused, and so is a leading dot, which covers
    // "..." and ".Plant" alike.
    const std::pair<const char*, int> cases[] = {
        {"", 107},     {".", 105},      {"..", 105},      {"a/b", 105},  {"a\\b", 105},
        {"x\ty", 105}, {"x\ny", 105},   {"../up", 105},   {"Plant", 0},  {"Plant 2 (old)", 0},
        {"é-ü", 0},    {"...", 105},    {".Plant", 105},      {"   ", 107},     {" Plant", 105}, {"Plant ", 105},
        {"  Plant 1 ", 105},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(Check_New_Project_Name(QString::fromUtf8(name)), text) << name;
}

TEST_F(ShellWindows, NewCreatesTheConfigurationAndOpensIt)
{
    Start();
    TypeNameAndConfirm(*seams, QStringLiteral("Plant 1"));

    main->Btn_Click(main->Btn_New);

    EXPECT_TRUE(seams->Messages().isEmpty());
    // New makes the bin folder inside the configuration as well, not just the folder with its
    // name.
    EXPECT_TRUE(QDir(Folder(QStringLiteral("PROJECTS/Plant 1/bin"))).exists());
    EXPECT_EQ(Name_Project, QStringLiteral("Plant 1"));
    EXPECT_EQ(Path_Project, Path_Projects + QStringLiteral("/Plant 1"));
    // The file paths derive from Path_Project, so this shows they were recomputed for the new
    // configuration.
    EXPECT_EQ(File_ParGen, Path_Project + QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(main->L_Name_Conf->Caption(), Lang_Texts[11]);
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QStringLiteral("Plant 1"));
}

TEST_F(ShellWindows, NewRefusesBadNamesWithItsTextsAndKeepsTheDialogOpen)
{
    // These two entries are what PROJECTS holds before the refusals, and the listing at the end
    // must show the same two, which proves that no refused name left a folder there.
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Existing/bin/.keep"), "");
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/afile"), "x");
    Start();
    // The two similar texts differ in one capital: "Name Project" is for blank input, "Name
    // project" for a malformed name. "EXISTING" collides with the folder "Existing" despite its
    // case, while "  Existing " fails on its spaces and gets the general text. "afile" is taken by
    // a file, not a directory, so it gets the general text too.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Error! Name Project is not valid"},
        {"   ", "Error! Name Project is not valid"},
        {"..", "Error! Name project is not valid"},
        {"../../escape", "Error! Name project is not valid"},
        {"sub\\dir", "Error! Name project is not valid"},
        {"tab\there", "Error! Name project is not valid"},
        {"EXISTING", "Error! Name project is not valid because directory already exists"},
        {"afile", "Error! Name project is not valid"},
        {"  Existing ", "Error! Name project is not valid"},
        {" Plant 1", "Error! Name project is not valid"},
    };
    for (const auto& [name, text] : cases) {
        TypeNameAndConfirm(*seams, QString::fromUtf8(name));
        // The message appears while OK is being handled inside Btn_Click, so its answer has to be
        // queued beforehand, one for each refused name.
        seams->AnswerMessage(mrOk);
        main->Btn_Click(main->Btn_New);
        ASSERT_FALSE(seams->Messages().isEmpty()) << name;
        EXPECT_EQ(seams->Messages().last(), QString::fromUtf8(text)) << name;
        EXPECT_EQ(seams->Shown().back().type, mtError);
    }
    EXPECT_TRUE(Path_Project.isEmpty());
    EXPECT_EQ(main->L_Name_Conf->Caption(), Lang_Texts[9]);
    QStringList left = QDir(Path_Projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The default sort is case-sensitive and puts capitals first, hence "Existing" before "afile".
    left.sort();
    EXPECT_EQ(left, (QStringList{"Existing", "afile"}));
    EXPECT_FALSE(QDir(Folder(QStringLiteral("escape"))).exists());
}

// Where a folder cannot be made for a cause no other name would mend, New
// names that folder and the system's cause; text 105 stays for the names the
// file system refuses. The user acts without the super-user's file rights.
TEST_F(ShellWindows, NewNamesTheFolderThatCannotBeMadeAndWhy)
{
    Start();
    const QString exe = Path_Exe;
    // ASSERT_EQ returns from the lambda alone, so a failed chmod is reported but the test carries
    // on.
    const auto setMode = [](const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); };
    setMode(exe, 0755); // the user may reach the program's folder
    // Each case starts without PROJECTS, and its prepare step builds just the obstacle it needs.
    QDir(Path_Projects).removeRecursively();
    const struct {
        const char* name;
        std::function<void()> prepare;
        QString typed;
        QString message;
    } cases[] = {
        {"a file in the place of PROJECTS", [&] { testsupport::WriteTestFile(QStringLiteral("PROJECTS"), "x"); },
         QStringLiteral("Test"), QStringLiteral("Cannot create folder \"%1/PROJECTS\": File exists").arg(exe)},
        {"PROJECTS missing in a program folder the user may not write", [&] { setMode(exe, 0555); },
         QStringLiteral("Test"), QStringLiteral("Cannot create folder \"%1/PROJECTS\": Permission denied").arg(exe)},
        {"PROJECTS the user may not write",
         [&] {
             // With PROJECTS present but read-only, the failure comes one level deeper than in the
             // case before, so the message names PROJECTS/Test instead of PROJECTS.
             ASSERT_TRUE(QDir().mkdir(Path_Projects));
             setMode(Path_Projects, 0555);
         },
         QStringLiteral("Test"), QStringLiteral("Cannot create folder \"%1/PROJECTS/Test\": Permission denied").arg(exe)},
        {"a name longer than a folder's name may be", [&] { ASSERT_TRUE(QDir().mkdir(Path_Projects)); }, QString(300, u'n'),
         Lang_Texts[105]},
    };
    // Messages pile up across the cases, so the count is taken before each one and must grow by
    // exactly one. The last case types 300 letters, beyond the 255 bytes common file systems allow
    // for a name, and expects text 105 because a shorter name would help.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const qsizetype shown = seams->Messages().size();
        TypeNameAndConfirm(*seams, c.typed);
        seams->AnswerMessage(mrOk);
        {
            // Permission bits do not hold back a super-user, so the click runs under other file
            // rights. The block ends that before the modes are restored and the folders removed
            // below.
            const testsupport::FileAccessAsOther asUser;
            main->Btn_Click(main->Btn_New);
        }
        ASSERT_EQ(seams->Messages().size(), shown + 1);
        EXPECT_EQ(seams->Messages().last(), c.message);
        EXPECT_TRUE(Path_Project.isEmpty());
        // The program folder becomes writable again first, since removing PROJECTS from it needs
        // write permission there.
        setMode(exe, 0755);
        if (QFileInfo(Path_Projects).isDir())
            setMode(Path_Projects, 0755);
        // One call clears PROJECTS when it is a folder, the other when it is a file; the one that
        // does not apply changes nothing.
        QDir(Path_Projects).removeRecursively();
        QFile::remove(Path_Projects);
    }
}

TEST_F(ShellWindows, EnterInTheNameFieldConfirms)
{
    Start();
    seams->HandleModal(*FNew_Project, [] {
        FNew_Project->E_New_Proj->SetText(QStringLiteral("Keyed"));
        // Emitting the signal checks that the field's Enter is wired to confirming, without
        // depending on keyboard focus.
        emit FNew_Project->E_New_Proj->returnPressed();
    });
    main->Btn_Click(main->Btn_New);
    EXPECT_EQ(Name_Project, QStringLiteral("Keyed"));
    EXPECT_TRUE(QDir(Folder(QStringLiteral("PROJECTS/Keyed/bin"))).exists());
}

// The user's keys in their order: Space on "New Configuration" opens the
// dialog, the name is typed and Enter goes down in the name field, which
// closes the dialog; Enter comes up over the main window, whose button has the
// focus again. That release was not pressed on the button and opens nothing.
TEST_F(ShellWindows, EnterThatClosesTheNewDialogDoesNotOpenItAgain)
{
    Start();
    QStringList failures;
    // The hook refers to a local list, so it is reset below before that list goes out of scope.
    platform::SetModalFailureHook([&failures](const QString& message) { failures << message; });
    main->Show();
    // Key events need an active window and a settled focus, so pending events are processed before
    // the first key.
    QApplication::setActiveWindow(main);
    main->Btn_New->SetFocus();
    QApplication::processEvents();

    bool typedIntoTheDialog = false;
    seams->HandleModal(*FNew_Project, [&typedIntoTheDialog] {
        // Either test suffices: the dialog's own focus widget is right even when the application
        // as a whole reports no focus there.
        typedIntoTheDialog = QApplication::focusWidget() == FNew_Project->E_New_Proj
                             || FNew_Project->focusWidget() == FNew_Project->E_New_Proj;
        testsupport::TypeText(*FNew_Project, QStringLiteral("Keyed"));
        // Enter is pressed but not released here; the release follows on the main window after the
        // dialog has closed.
        testsupport::PressKey(*FNew_Project, Qt::Key_Return);
    });
    testsupport::PressKey(*main, Qt::Key_Space);
    testsupport::ReleaseKey(*main, Qt::Key_Space);
    EXPECT_TRUE(typedIntoTheDialog);
    EXPECT_FALSE(FNew_Project->isVisible());
    // The focus must be back on the New button, or the release below would prove nothing.
    EXPECT_EQ(main->focusWidget(), main->Btn_New);
    testsupport::ReleaseKey(*main, Qt::Key_Return);
    platform::SetModalFailureHook(nullptr);

    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    // A second opening of New would add another entry here.
    EXPECT_EQ(seams->Shown().size(), 1u);
    EXPECT_EQ(Name_Project, QStringLiteral("Keyed"));
    EXPECT_EQ(QDir(Path_Projects).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Keyed")});
}

TEST_F(ShellWindows, CancellingNewOrOpenLeavesTheOpenConfiguration)
{
    Start();
    OpenConfiguration(QStringLiteral("Plant"));
    seams->HandleModal(*FNew_Project, [] {
        // A valid name is typed before Cancel, so the missing folder at the end shows that Cancel,
        // and not the name check, prevented it.
        FNew_Project->E_New_Proj->SetText(QStringLiteral("Other"));
        FNew_Project->Btn_Cancel->Click();
    });
    main->Btn_Click(main->Btn_New);
    seams->HandleModal(*FOpenConf, [] { FOpenConf->Btn_Cancel->Click(); });
    main->Btn_Click(main->Btn_Open);

    EXPECT_EQ(Name_Project, QStringLiteral("Plant"));
    EXPECT_EQ(Path_Project, Path_Projects + QStringLiteral("/Plant"));
    EXPECT_FALSE(QDir(Folder(QStringLiteral("PROJECTS/Other"))).exists());
}

TEST_F(ShellWindows, OpenPreselectsTheOpenConfigurationWithoutRegardToCase)
{
    Start();
    OpenConfiguration(QStringLiteral("alpha"));
    OpenConfiguration(QStringLiteral("beta"));
    // The path is set directly to differ from the folder "beta" in case alone. Open must match it
    // to "beta" and, after OK, write the folder's own spelling back, so Path_Project ends in
    // /beta.
    Path_Project = Path_Projects + QStringLiteral("/BETA");
    QStringList listed;
    QString preselected;
    seams->HandleModal(*FOpenConf, [&] {
        for (int i = 0; i < FOpenConf->ListBox1->count(); ++i)
            listed << FOpenConf->ListBox1->item(i)->text();
        preselected = FOpenConf->Name_Conf;
        FOpenConf->Btn_OK->Click();
    });

    main->Btn_Click(main->Btn_Open);

    // The test does not rely on the order of the list, so it sorts before comparing.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"alpha", "beta"}));
    EXPECT_EQ(preselected, QStringLiteral("beta"));
    EXPECT_EQ(Name_Project, QStringLiteral("beta"));
    EXPECT_EQ(Path_Project, Path_Projects + QStringLiteral("/beta"));
    EXPECT_EQ(File_SNMP_Trap, Path_Project + QStringLiteral("/SNMP_Trap.xml"));
    EXPECT_EQ(main->L_Name_Conf->Caption(), Lang_Texts[11]);
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QStringLiteral("beta"));
}

TEST_F(ShellWindows, OpenWithoutAMatchPreselectsTheFirstAndAClickChoosesAnother)
{
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/one/bin/.keep"), "");
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/two/bin/.keep"), "");
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/.hidden/bin/.keep"), "");
    Start();
    QString first;
    QString chosen;
    seams->HandleModal(*FOpenConf, [&] {
        // The hidden folder is left out, so three folders give two entries.
        EXPECT_EQ(FOpenConf->ListBox1->count(), 2);
        EXPECT_EQ(FOpenConf->ListBox1->ItemIndex(), 0);
        // Name_Conf follows the selection, so it is read once before the click and once after.
        first = FOpenConf->Name_Conf;
        ClickEntry(1);
        chosen = FOpenConf->Name_Conf;
        testsupport::Click(FOpenConf->Btn_OK);
    });
    main->Btn_Click(main->Btn_Open);

    // SL holds the names in row order, which lets the test check rows 0 and 1 without assuming
    // which name comes first.
    EXPECT_EQ(first, FOpenConf->SL[0]);
    EXPECT_EQ(chosen, FOpenConf->SL[1]);
    EXPECT_EQ(Name_Project, chosen);
    EXPECT_EQ(Path_Project, Path_Projects + QLatin1Char('/') + chosen);
}

// With three configurations, each chosen in turn by a click or by the keys
// opens that one, whichever was open before.
TEST_F(ShellWindows, OpenOpensTheEntryTheUserChose)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        testsupport::WriteTestFile(QStringLiteral("PROJECTS/%1/bin/.keep").arg(QLatin1String(name)), "");
    Start();
    const struct {
        const char* way;
        std::function<void(int row)> choose;
    } ways[] = {
        {"a click", [](int row) { ClickEntry(row); }},
        {"the arrow keys",
         [](int row) {
             TListBox* list = FOpenConf->ListBox1;
             list->setFocus();
             // One key is sent per row between the current entry and the target: from row 0 to row
             // 2 that is two Downs, and none when the target is already selected.
             for (int at = list->ItemIndex(); at != row; at += at < row ? 1 : -1)
                 testsupport::TypeKey(*FOpenConf, at < row ? Qt::Key_Down : Qt::Key_Up);
         }},
    };
    for (const auto& way : ways) {
        // The repeated "beta" covers choosing the entry that is already open, where the arrow keys
        // have no step to make. The second way starts with "beta" open from the first, so its
        // "gamma" also replaces an open configuration.
        for (const char* name : {"gamma", "alpha", "beta", "beta"}) {
            SCOPED_TRACE(std::string(way.way) + " on " + name);
            seams->HandleModal(*FOpenConf, [&] {
                way.choose(FOpenConf->Search_Open_Conf(QLatin1String(name)));
                platform::SaveScreenshot(*FOpenConf, QStringLiteral("open_configuration_chosen"));
                testsupport::Click(FOpenConf->Btn_OK);
            });
            main->Btn_Click(main->Btn_Open);
            EXPECT_EQ(Name_Project, QLatin1String(name));
            EXPECT_EQ(Path_Project, Path_Projects + QLatin1Char('/') + QLatin1String(name));
            EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QLatin1String(name));
        }
    }
}

TEST_F(ShellWindows, OpenWithNoConfigurationsLeavesNoneOpen)
{
    Start();
    OpenConfiguration(QStringLiteral("Plant"));
    // The open configuration's folder disappears behind the program's back, so Open finds nothing
    // to list. OK then closes "Plant" instead of keeping a path that no longer exists.
    QDir(Path_Projects + QStringLiteral("/Plant")).removeRecursively();
    seams->HandleModal(*FOpenConf, [] {
        EXPECT_EQ(FOpenConf->ListBox1->count(), 0);
        EXPECT_TRUE(FOpenConf->Name_Conf.isEmpty());
        FOpenConf->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_Open);

    EXPECT_TRUE(Name_Project.isEmpty());
    EXPECT_TRUE(Path_Project.isEmpty());
    EXPECT_EQ(main->L_Name_Conf->Caption(), Lang_Texts[9]);
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Lang_Texts[10]);
    // With Path_Project empty, the derived path is reduced to its fixed tail.
    EXPECT_EQ(File_ParGen, QStringLiteral("/ParGen.xml"));
}

TEST_F(ShellWindows, DialogsShowTheirTextsAndSizes)
{
    Start();
    // The dialogs exist once Start has run, so their texts and sizes can be read without showing
    // them modally.
    EXPECT_EQ(FNew_Project->Caption(), QStringLiteral("Create New Configuration"));
    EXPECT_EQ(FNew_Project->ClientWidth(), 331);
    EXPECT_EQ(FNew_Project->ClientHeight(), 162);
    EXPECT_EQ(FNew_Project->L_SW_Code->Caption(), QStringLiteral("SVX91"));
    EXPECT_EQ(FNew_Project->Btn_OK->Hint(), QStringLiteral("Confirm the Name of new Configuration"));
    EXPECT_EQ(FOpenConf->Caption(), QStringLiteral("Open Configuration"));
    EXPECT_EQ(FOpenConf->ClientWidth(), 377);
    EXPECT_EQ(FOpenConf->ClientHeight(), 351);
    EXPECT_EQ(FOpenConf->Label1->Caption(), QStringLiteral("List of Avaliable Configurations"));
    platform::SaveScreenshot(*FNew_Project, QStringLiteral("new_project"));
    platform::SaveScreenshot(*FOpenConf, QStringLiteral("open_configuration"));
    platform::SaveScreenshot(*FAbout, QStringLiteral("about"));
}
