// One set of configuration names for New, Open and the start: a name New
// accepts is one Open lists and the start reopens, and the folder opened is
// the folder named, letter case included.

#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/dialogs/USoftOptions.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/panels/Label.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <QtWidgets/QApplication>

using testsupport::ShellWindows;

namespace {

void RememberConfiguration(const QString& name)
{
    testsupport::WriteTestFile(QStringLiteral("Marquell.xml"),
                               "<Conf_Settings><lastproj><projectname>" + name.toUtf8()
                                   + "</projectname></lastproj></Conf_Settings>");
}

// The names the open dialog lists, as the user sees them.
QStringList Listed(platform::ModalSeams& seams, TFMarquellFirmWare& main)
{
    QStringList listed;
    seams.HandleModal(*FOpenConf, [&listed] {
        for (int i = 0; i < FOpenConf->ListBox1->count(); ++i)
            listed << FOpenConf->ListBox1->item(i)->text();
        FOpenConf->Btn_Cancel->Click();
    });
    main.Btn_Click(main.Btn_Open);
    listed.sort();
    return listed;
}

// Types the name into New as a user does and confirms it with Enter; the
// message New shows (answered when `refused`), empty when it accepted the name.
QString TypedIntoNew(platform::ModalSeams& seams, TFMarquellFirmWare& main, const QString& name, bool refused = true)
{
    const qsizetype before = seams.Messages().size();
    seams.HandleModal(*FNew_Project, [&seams, name, refused] {
        QApplication::setActiveWindow(FNew_Project);
        testsupport::TypeText(*FNew_Project, name);
        if (refused)
            seams.AnswerMessage(mrOk);
        testsupport::TypeKey(*FNew_Project, Qt::Key_Return);
        if (FNew_Project->IsModalShowing() && FNew_Project->ModalResult() == mrNone)
            FNew_Project->Btn_Cancel->Click();
    });
    main.Btn_Click(main.Btn_New);
    return seams.Messages().size() > before ? seams.Messages().last() : QString();
}

} // namespace

TEST_F(ShellWindows, AHiddenNameIsRefusedByNewNeitherListedNorReopened)
{
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/.Plant/bin/.keep"), "");
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Visible/bin/.keep"), "");
    RememberConfiguration(QStringLiteral(".Plant"));
    Start();

    EXPECT_TRUE(Path_Project.isEmpty()) << "the start opens no configuration Open could not list";
    EXPECT_EQ(Name_Project, QStringLiteral(".Plant")) << "the remembered name survives";
    EXPECT_EQ(main->L_Name_Conf->Caption(), Lang_Texts[9]);
    EXPECT_EQ(Listed(*seams, *main), QStringList{QStringLiteral("Visible")});
    EXPECT_EQ(TypedIntoNew(*seams, *main, QStringLiteral(".Other")), Lang_Texts[105]);
    EXPECT_FALSE(QDir(Path_Projects + QStringLiteral("/.Other")).exists());
    EXPECT_EQ(TypedIntoNew(*seams, *main, QStringLiteral("Other"), false), QString());
    EXPECT_EQ(Listed(*seams, *main), (QStringList{QStringLiteral("Other"), QStringLiteral("Visible")}));
}

// A configuration the user keeps elsewhere, linked into PROJECTS, is listed,
// reopened and taken by its name; a link that leads to no folder is none.
TEST_F(ShellWindows, ALinkToAFolderIsAConfigurationALinkToNothingIsNot)
{
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Real/bin/.keep"), "");
    testsupport::WriteTestFile(QStringLiteral("elsewhere/Kept/bin/.keep"), "");
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("elsewhere/Kept")), Folder(QStringLiteral("PROJECTS/Linked"))));
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("nowhere")), Folder(QStringLiteral("PROJECTS/Gone"))));
    RememberConfiguration(QStringLiteral("Linked"));
    Start();

    EXPECT_EQ(Path_Project, Path_Projects + QStringLiteral("/Linked"));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QStringLiteral("Linked"));
    EXPECT_EQ(Listed(*seams, *main), (QStringList{QStringLiteral("Linked"), QStringLiteral("Real")}));
    EXPECT_EQ(TypedIntoNew(*seams, *main, QStringLiteral("linked")), Lang_Texts[106]);
    EXPECT_EQ(TypedIntoNew(*seams, *main, QStringLiteral("Gone")), Lang_Texts[106]) << "the name is taken";
    EXPECT_TRUE(QFileInfo(Folder(QStringLiteral("PROJECTS/Linked"))).isSymLink());
    EXPECT_TRUE(QFileInfo(Folder(QStringLiteral("PROJECTS/Gone"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Folder(QStringLiteral("nowhere"))));
}

TEST_F(ShellWindows, ARememberedNameInAnotherCaseOpensNothing)
{
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Plant/bin/.keep"), "");
    RememberConfiguration(QStringLiteral("plant"));
    Start();

    EXPECT_TRUE(Path_Project.isEmpty()) << "\"plant\" is not the folder \"Plant\"";
    EXPECT_EQ(File_ParGen, QStringLiteral("/ParGen.xml"));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Lang_Texts[10]);
    EXPECT_EQ(TypedIntoNew(*seams, *main, QStringLiteral("PLANT")), Lang_Texts[106]);

    // Open still preselects the folder the remembered name meant, and opens
    // it under its own name.
    Path_Project = Path_Projects + QStringLiteral("/plant");
    QString preselected;
    seams->HandleModal(*FOpenConf, [&preselected] {
        preselected = FOpenConf->Name_Conf;
        testsupport::Click(FOpenConf->Btn_OK);
    });
    main->Btn_Click(main->Btn_Open);
    EXPECT_EQ(preselected, QStringLiteral("Plant"));
    EXPECT_EQ(Name_Project, QStringLiteral("Plant"));
    EXPECT_EQ(Path_Project, Path_Projects + QStringLiteral("/Plant"));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QStringLiteral("Plant"));
}

// Open preselects the open configuration itself where another folder holds
// its name in other letters (copied in by hand: the program makes no such
// pair), and the folder in other letters only where none matches exactly.
TEST_F(ShellWindows, OpenPreselectsTheExactNameBeforeOneInAnotherCase)
{
    for (const char* name : {"Alpha", "plant a1", "Plant A1"})
        testsupport::WriteTestFile(QStringLiteral("PROJECTS/%1/bin/.keep").arg(QLatin1String(name)), "");
    Start();
    const struct {
        const char* open;
        const char* preselected;
    } cases[] = {{"Plant A1", "Plant A1"}, {"plant a1", "plant a1"}, {"PLANT A1", "plant a1"}, {"alpha", "Alpha"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        Path_Project = Path_Projects + QLatin1Char('/') + QLatin1String(c.open);
        QString preselected;
        seams->HandleModal(*FOpenConf, [&preselected] {
            preselected = FOpenConf->Name_Conf;
            FOpenConf->Btn_Cancel->Click();
        });
        main->Btn_Click(main->Btn_Open);
        EXPECT_EQ(preselected, QLatin1String(c.preselected));
    }
}

// Enter in the list and a double click on an entry open the entry, as OK
// does; Escape leaves the open configuration.
TEST_F(ShellWindows, EnterOrADoubleClickOpensTheChosenEntry)
{
    for (const char* name : {"alpha", "beta", "gamma"})
        testsupport::WriteTestFile(QStringLiteral("PROJECTS/%1/bin/.keep").arg(QLatin1String(name)), "");
    Start();
    const auto rowOf = [](const char* name) { return FOpenConf->Search_Open_Conf(QLatin1String(name)); };
    const struct {
        const char* way;
        const char* name;
        std::function<void(int row)> open;
    } ways[] = {
        {"Enter after the arrow keys", "gamma",
         [](int row) {
             TListBox* list = FOpenConf->ListBox1;
             list->setFocus();
             for (int at = list->ItemIndex(); at != row; at += at < row ? 1 : -1)
                 testsupport::TypeKey(*FOpenConf, at < row ? Qt::Key_Down : Qt::Key_Up);
             testsupport::TypeKey(*FOpenConf, Qt::Key_Return);
         }},
        {"a double click", "alpha",
         [](int row) {
             TListBox* list = FOpenConf->ListBox1;
             testsupport::DoubleClick(list->viewport(), list->visualItemRect(list->item(row)).center());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        bool closed = false;
        seams->HandleModal(*FOpenConf, [&] {
            QApplication::setActiveWindow(FOpenConf);
            way.open(rowOf(way.name));
            closed = !FOpenConf->IsModalShowing() || FOpenConf->ModalResult() == mrOk;
            if (!closed)
                FOpenConf->Btn_Cancel->Click();
        });
        main->Btn_Click(main->Btn_Open);
        EXPECT_TRUE(closed);
        EXPECT_EQ(Name_Project, QLatin1String(way.name));
        EXPECT_EQ(Path_Project, Path_Projects + QLatin1Char('/') + QLatin1String(way.name));
    }
    seams->HandleModal(*FOpenConf, [] {
        QApplication::setActiveWindow(FOpenConf);
        FOpenConf->ListBox1->setFocus();
        testsupport::TypeKey(*FOpenConf, Qt::Key_Down);
        testsupport::TypeKey(*FOpenConf, Qt::Key_Escape);
    });
    main->Btn_Click(main->Btn_Open);
    EXPECT_EQ(Name_Project, QStringLiteral("alpha"));
}

// A language file whose extension is written in capitals is listed by the
// options, loaded when chosen, kept by OK and loaded again at the next start.
TEST_F(ShellWindows, ALanguageFileWithACapitalExtensionIsLoaded)
{
    testsupport::WriteTestFile(QStringLiteral("LANGUAGE/Deutsch.LNG"), "STR15 =Neue Konfiguration\r\n");
    Start();
    seams->HandleModal(*FSoftOptions, [] {
        TFSoftOptions& o = *FSoftOptions;
        ASSERT_EQ(o.L_L[0]->Caption(), QStringLiteral("Deutsch"));
        testsupport::Click(o.L_L[0]);
        EXPECT_EQ(FMarquellFirmWare->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
        o.Btn_OK->Click();
    });
    seams->AnswerMessage(mrYes);
    main->Btn_Click(main->Btn_Opz);
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(Language_File(QStringLiteral("Deutsch")), Path_Language + QStringLiteral("/Deutsch.LNG"));

    // The next start: the stored language is loaded, not replaced by English.
    Destroy_Shell_Windows();
    Start();
    EXPECT_EQ(Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(main->Btn_New->Caption(), QStringLiteral("Neue Konfiguration"));
}
