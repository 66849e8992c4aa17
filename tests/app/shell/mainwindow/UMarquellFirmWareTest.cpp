/*
 * Clicks through the main window's steps and checks what follows: captions and geometry, the
 * window or command a step reaches, and the dialogs shown. A remembered project and its settings
 * file are written before Start(), which reads them; windows and commands are registered
 * afterwards under the name a step looks up. Dialog answers are queued on seams before the click
 * that asks, and Shown() and Messages() then hold what appeared, in order. Path_Project,
 * Name_Project, Lang_Texts and the file paths are globals that the shell sets and the tests read.
 */
#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/LinkLabel.h"
#include "platform/ui/panels/Shape.h"
#include "platform/ui/window/Timer.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QSet>

using testsupport::FakeWindow;
using testsupport::ShellWindows;

namespace {

// Reads the live text table, so an expectation built with it follows the language loaded at that
// moment.
QString Text(int index)
{
    return Lang_Texts[index];
}

QStringList Names(const QList<TLbButton*>& buttons)
{
    // Sorted so that a comparison does not depend on the order findChildren returns. A list
    // compared with it must be in the same case-sensitive order, Btn_Open before Btn_Opz.
    QStringList names;
    for (TLbButton* button : buttons)
        names << button->Name();
    names.sort();
    return names;
}

QList<TLbButton*> VisibleButtons(TFMarquellFirmWare& window)
{
    // findChildren searches the whole object tree, so buttons nested in panels count too, and
    // hidden ones have to be filtered out here.
    QList<TLbButton*> visible;
    for (TLbButton* button : window.findChildren<TLbButton*>())
        if (button->Visible())
            visible << button;
    return visible;
}

} // namespace

TEST_F(ShellWindows, FirstStartInAnEmptyFolderLaysOutTheProductsSteps)
{
    Start();

    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QDir(Folder(QLatin1String(folder))).exists()) << folder;
    EXPECT_EQ(main->ClientWidth(), 694);
    EXPECT_EQ(main->ClientHeight(), 484);
    EXPECT_EQ(main->Caption(), QStringLiteral("Telvor - Configurator SVX91 SNMP Agent / LoRaWAN "));
    EXPECT_EQ(main->L_SW_Code->Caption(), QStringLiteral("SVX91"));
    EXPECT_EQ(main->L_SW_Desc->Caption(), QStringLiteral("SNMP Agent / LoRaWAN - Converter"));

    const QStringList expected = {"Btn_Close", "Btn_CreateBin", "Btn_Info", "Btn_LoRaWAN_Access", "Btn_New",
                                  "Btn_Open", "Btn_Opz", "Btn_Prm_Gen", "Btn_SNMP_MIB", "Btn_SNMP_Trap"};
    EXPECT_EQ(Names(VisibleButtons(*main)), expected);
    struct Place {
        TLbButton* button;
        int left, top, width, height;
    };
    // The step buttons stand on a grid: rows are 44 apart, a height of 36 plus a gap of 8, and the
    // second column starts at 80 + 170 + 8 = 258. The square buttons at the top use the same gap,
    // 50 + 8 = 58 from one left edge to the next.
    for (const Place& place : {Place{main->Btn_Info, 516, 8, 50, 50}, Place{main->Btn_Opz, 574, 8, 50, 50},
                               Place{main->Btn_Close, 632, 8, 50, 50}, Place{main->Btn_New, 80, 112, 170, 36},
                               Place{main->Btn_Open, 258, 112, 170, 36}, Place{main->Btn_Prm_Gen, 80, 156, 170, 36},
                               Place{main->Btn_LoRaWAN_Access, 80, 200, 170, 36},
                               Place{main->Btn_SNMP_Trap, 80, 244, 170, 36},
                               Place{main->Btn_SNMP_MIB, 80, 288, 170, 36},
                               Place{main->Btn_CreateBin, 80, 332, 170, 36}}) {
        EXPECT_EQ(place.button->Left(), place.left) << place.button->Name().toStdString();
        EXPECT_EQ(place.button->Top(), place.top) << place.button->Name().toStdString();
        EXPECT_EQ(place.button->Width(), place.width) << place.button->Name().toStdString();
        EXPECT_EQ(place.button->Height(), place.height) << place.button->Name().toStdString();
    }
    // Eight labels exist but only six are shown, one for each row of buttons. A label's top lies
    // 16 below its button's: for i = 5, 128 + 44 * 5 = 348 against 332.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(main->L_Step[i]->Visible(), i < 6) << i;
        EXPECT_EQ(main->L_Step[i]->Caption(), QStringLiteral("Step %1").arg(i + 1));
        EXPECT_EQ(main->L_Step[i]->Top(), 128 + 44 * i);
    }
    EXPECT_TRUE(main->L_Telvor->Visible());
    EXPECT_EQ(main->L_Telvor->Left(), 565);
    EXPECT_EQ(main->L_Telvor->Top(), 348);
    EXPECT_EQ(main->Shape1->Top(), 383);
    EXPECT_EQ(main->Shape1->Width(), 674);
    EXPECT_EQ(main->Shape1->Height(), 1);
    EXPECT_EQ(main->L_Name_Conf->Caption(), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(main->Btn_New->Caption(), QStringLiteral("New Configuration"));
    EXPECT_EQ(main->Btn_CreateBin->Hint(), Text(26));
    EXPECT_FALSE(main->LL_Update->Visible());
    EXPECT_FALSE(main->Timer_Update->Enabled());
    EXPECT_TRUE(Path_Project.isEmpty());
    // With Path_Project empty, only the tail of the project's file path is left.
    EXPECT_EQ(File_SNMP_Trap, QStringLiteral("/SNMP_Trap.xml"));
    EXPECT_TRUE(seams->Shown().empty());
    main->Show();
    platform::SaveScreenshot(*main, QStringLiteral("main_window"));
}

TEST_F(ShellWindows, EveryGuardedStepIsRefusedWhileNoConfigurationIsOpen)
{
    Start();
    // The targets are registered although none may be reached: without them, counts of zero would
    // prove nothing.
    FakeWindow fake;
    for (const char* name : {"FParGen", "FLoRa_Set_Access", "FSNMP_Trap_Access", "FBoot", "FMeter_Bus"})
        Register_Window(QLatin1String(name), fake.Entry());
    int commands = 0;
    for (const char* name : {"Export_SNMP_MIB", "Check_Config_LoraWAN", "Check_Bank_Tables", "Build_Bank_Images", "Export_GSD_File"})
        Register_Command(QLatin1String(name), [&](const QString&, QString&) { return ++commands > 0; });
    // These steps need no open project and would not answer with the refusal; Btn_Close would also
    // write the settings file.
    const QSet<TLbButton*> free = {main->Btn_New, main->Btn_Open, main->Btn_Close, main->Btn_Info, main->Btn_Opz};

    int guarded = 0;
    // Hidden buttons are clicked as well, because the guard has to hold whether or not a step is
    // shown. Of the 31 guarded buttons only 5 are among the 10 visible after such a start.
    for (TLbButton* button : main->findChildren<TLbButton*>()) {
        if (free.contains(button))
            continue;
        ++guarded;
        seams->AnswerMessage(mrOk);
        main->Btn_Click(button);
        // Stops at the first mismatch: one message is expected for each click, so the counts for
        // later buttons would be off too.
        ASSERT_EQ(seams->Messages().size(), guarded) << button->Name().toStdString();
        EXPECT_EQ(seams->Messages().last(), QStringLiteral("Error! Project not Valid"));
        EXPECT_EQ(seams->Shown().back().type, mtError);
    }
    // Without a fixed number the loop would also pass if it found no buttons. A new guarded button
    // has to be added to this count.
    EXPECT_EQ(guarded, 31);
    EXPECT_EQ(fake.shown, 0);
    EXPECT_EQ(commands, 0);
}

TEST_F(ShellWindows, EveryShownStepReachesItsTargetOnceAConfigurationIsOpen)
{
    Start();
    OpenConfiguration(QStringLiteral("Plant"));
    // The registered entry points lead back to these objects. A std::map keeps its elements in
    // place when others are added; a container that moves them would break the earlier
    // registrations.
    std::map<QString, FakeWindow> windows;
    for (const char* name : {"FParGen", "FLoRa_Set_Access", "FSNMP_Trap_Access", "FBoot", "FAbout", "FNew_Project",
                             "FOpenConf", "FSoftOptions"})
        Register_Window(QLatin1String(name), windows[QLatin1String(name)].Entry());
    // A cancelled window must change nothing, so the new and open steps leave Plant open for the
    // steps after them; the last check confirms it.
    for (auto& [name, window] : windows)
        window.result = mrCancel;
    std::map<QString, int> runs;
    // The name is captured by value because the loop variable is gone by the time the command
    // runs, while the counts have to reach the checks below and are captured by reference.
    for (const char* name : {"Export_SNMP_MIB", "Check_Config_LoraWAN", "Check_Bank_Tables", "Build_Bank_Images"})
        Register_Command(QLatin1String(name), [&runs, name](const QString&, QString&) {
            ++runs[QLatin1String(name)];
            return true;
        });

    const std::pair<TLbButton*, const char*> steps[] = {
        {main->Btn_New, "FNew_Project"},          {main->Btn_Open, "FOpenConf"},
        {main->Btn_Info, "FAbout"},               {main->Btn_Opz, "FSoftOptions"},
        {main->Btn_Prm_Gen, "FParGen"},           {main->Btn_LoRaWAN_Access, "FLoRa_Set_Access"},
        {main->Btn_SNMP_Trap, "FSNMP_Trap_Access"}, {main->Btn_CreateBin, "FBoot"},
    };
    for (const auto& [button, window] : steps) {
        main->Btn_Click(button);
        EXPECT_EQ(windows[QLatin1String(window)].shown, 1) << window;
    }
    // This step runs a command and has no window. The image build counted below comes from
    // Btn_CreateBin in the loop above, which builds before it opens FBoot.
    main->Btn_Click(main->Btn_SNMP_MIB);
    EXPECT_EQ(runs[QStringLiteral("Export_SNMP_MIB")], 1);
    EXPECT_EQ(runs[QStringLiteral("Build_Bank_Images")], 1);
    EXPECT_EQ(windows[QStringLiteral("FBoot")].fields.value(QStringLiteral("Form_Type")).toInt(), 1);
    // Checked again over the whole run: a step that also opened the window of an earlier step
    // would pass inside the loop but fail here.
    for (auto& [name, window] : windows)
        EXPECT_EQ(window.shown, 1) << name.toStdString();
    EXPECT_TRUE(seams->Shown().empty());
    EXPECT_EQ(Path_Project, Path_Projects + QStringLiteral("/Plant"));
}

TEST_F(ShellWindows, AStepWhoseWindowIsNotBuiltSaysSoAndDoesNothingElse)
{
    Start();
    OpenConfiguration(QStringLiteral("Plant"));
    // No target is registered in this test. Btn_SNMP_MIB needs a command and the other two need
    // windows, and both kinds give the same notice.
    for (TLbButton* button : {main->Btn_Prm_Gen, main->Btn_SNMP_MIB, main->Btn_SNMP_Trap}) {
        seams->AnswerMessage(mrOk);
        main->Btn_Click(button);
    }
    ASSERT_EQ(seams->Shown().size(), 3u);
    for (const platform::ShownModal& shown : seams->Shown()) {
        EXPECT_EQ(shown.type, mtInformation);
        EXPECT_EQ(shown.text, QStringLiteral("This step is not available in this version of the program."));
    }
}

TEST_F(ShellWindows, CloseWritesTheSettingsFile)
{
    Start();
    // There was no settings file at the start, so closing has to create it, and the values found
    // in it are the program's defaults.
    main->Btn_Click(main->Btn_Close);
    const QByteArray settings = testsupport::ReadFileBytes(Folder(QStringLiteral("Marquell.xml")));
    EXPECT_TRUE(settings.contains("<language>English</language>")) << settings.constData();
    EXPECT_TRUE(settings.contains("<ipaddress>192.168.2.205</ipaddress>")) << settings.constData();
}

// A settings file that cannot be written is told in the language's text,
// and in English where the language file has none for it.
TEST_F(ShellWindows, ASettingsFileThatCannotBeWrittenIsToldInTheLanguage)
{
    Start();
    // A folder in the file's place makes the write fail for whichever account runs the test,
    // whereas permission bits would not stop an administrator.
    QDir().mkpath(Folder(QStringLiteral("Marquell.xml")));
    const struct {
        const char* languageFile;
        const char* told;
    } cases[] = {
        {"STR1042 =\xb6Impostazioni non salvate: \xb6\r\n", "Impostazioni non salvate: "},
        {"STR0 =Inizio\r\n", "The settings file could not be written: "},
    };
    // Taken by reference, because the address comparison below recognises the first case; a copy
    // would not match.
    for (const auto& c : cases) {
        // The text table outlives a case, so without this reset the Italian entry could still
        // stand when the second case expects the English one.
        Load_Default_Texts();
        testsupport::WriteTestFile(QStringLiteral("LANGUAGE/Test.lng"), c.languageFile);
        ASSERT_TRUE(Load_Language_File(Folder(QStringLiteral("LANGUAGE/Test.lng"))));
        // What stands where the start found no settings file is not the file
        // read: the first close asks before it replaces it.
        if (&c == &cases[0])
            seams->AnswerMessage(mrYes);
        // Answers are used in the order queued: in the first case the question takes mrYes and the
        // error after it takes this one.
        seams->AnswerMessage(mrOk);
        main->Btn_Click(main->Btn_Close);
        ASSERT_FALSE(seams->Messages().isEmpty()) << c.told;
        EXPECT_TRUE(seams->Messages().last().startsWith(QString::fromUtf8(c.told))) << c.told;
        EXPECT_GT(seams->Messages().last().size(), int(strlen(c.told))) << "the reason follows";
        EXPECT_EQ(seams->Shown().back().type, mtError);
    }
    // Even after the yes to replacing it the folder is still there, so the failed write removed
    // nothing.
    EXPECT_TRUE(QFileInfo(Folder(QStringLiteral("Marquell.xml"))).isDir());
}

TEST_F(ShellWindows, ARememberedConfigurationWhoseFolderIsGoneOpensNothingAndIsKept)
{
    testsupport::WriteTestFile(
        QStringLiteral("Marquell.xml"),
        "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    Start();

    // The project counts as not open, with an empty path and texts 9 and 10 on the labels, yet its
    // name stays in Name_Project. Close() writes that name back, so the entry is not lost.
    EXPECT_TRUE(Path_Project.isEmpty());
    EXPECT_EQ(Name_Project, QStringLiteral("Gone"));
    EXPECT_EQ(main->L_Name_Conf->Caption(), Text(9));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), Text(10));
    main->Close();
    EXPECT_TRUE(testsupport::ReadFileBytes(Folder(QStringLiteral("Marquell.xml"))).contains("<projectname>Gone</projectname>"));
}

TEST_F(ShellWindows, ARememberedConfigurationIsReopened)
{
    // Brings the folder PROJECTS/Plant into being; without a folder, as in the test before, the
    // remembered name opens nothing.
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Plant/bin/.keep"), "");
    testsupport::WriteTestFile(
        QStringLiteral("Marquell.xml"),
        "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
    Start();

    EXPECT_EQ(Path_Project, Folder(QStringLiteral("PROJECTS/Plant")));
    EXPECT_EQ(File_ParGen, Folder(QStringLiteral("PROJECTS/Plant/ParGen.xml")));
    EXPECT_EQ(main->L_Name_Conf->Caption(), Text(11));
    EXPECT_EQ(main->L_Name_Conf_L2->Caption(), QStringLiteral("Plant"));
}

TEST_F(ShellWindows, TheTimerRunsFromTheStartWhenBothInternetOptionsAreSet)
{
    testsupport::WriteTestFile(QStringLiteral("Marquell.xml"),
                               "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                               "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    Start();
    EXPECT_TRUE(main->Timer_Update->Enabled());
    // The interval is in milliseconds, so the timer fires once a minute.
    EXPECT_EQ(main->Timer_Update->Interval(), 60000);
}

TEST_F(ShellWindows, HiddenExportStepsHandTheChosenFileToTheirEntryPoint)
{
    Start();
    OpenConfiguration(QStringLiteral("Plant"));
    QStringList calls;
    for (const char* name : {"Export_EDE_File", "Write_EDS_File", "Export_GSDML_File", "Export_GSD_File"})
        Register_Command(QLatin1String(name), [&calls, name](const QString& argument, QString&) {
            calls << QLatin1String(name) + QLatin1Char(':') + argument;
            return true;
        });
    FakeWindow fileName;
    fileName.fields.insert(QStringLiteral("Name_File_XML"), QStringLiteral("GSDML-V2.3-Plant.xml"));
    Register_Window(QStringLiteral("FProfinetFileName"), fileName.Entry());
    // The capital extension shows that a name which has one is passed on as chosen, while points
    // without one becomes points.csv in the project folder.
    const QString existing = Path_Project + QStringLiteral("/old.CSV");
    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Plant/old.CSV"), "x");

    // Three rounds of one export: a new name goes straight through, an existing file answered with
    // no makes no call, and the same file answered with yes is handed on.
    seams->ChooseFile(QStringLiteral("points"));
    main->Btn_Click(main->Btn_BACnet_EDE_File);
    seams->ChooseFile(existing);
    seams->AnswerMessage(mrNo);
    main->Btn_Click(main->Btn_BACnet_EDE_File);
    seams->ChooseFile(existing);
    seams->AnswerMessage(mrYes);
    main->Btn_Click(main->Btn_BACnet_EDE_File);
    seams->ChooseFile(QStringLiteral("node"));
    main->Btn_Click(main->Btn_CANopen_EDS);
    // No file is chosen here: the name comes from the window's Name_File_XML field, unless the
    // window is cancelled. The GSD step after it asks nothing and passes an empty argument.
    main->Btn_Click(main->Btn_PROFINET_XML);
    fileName.result = mrCancel;
    main->Btn_Click(main->Btn_PROFINET_XML);
    main->Btn_Click(main->Btn_PROFIBUS_GSD);

    // Seven clicks give five calls; the declined overwrite and the cancelled name window are
    // missing.
    EXPECT_EQ(calls, (QStringList{"Export_EDE_File:" + Path_Project + "/points.csv", "Export_EDE_File:" + existing,
                                  "Write_EDS_File:" + Path_Project + "/node.eds",
                                  "Export_GSDML_File:GSDML-V2.3-Plant.xml", "Export_GSD_File:"}));
    EXPECT_EQ(seams->Messages(), QStringList(2, Lang_Texts[1105]));
    // Shown() mixes file choices with questions, so the overwrite questions are picked out by
    // their text. Its first entry is the file choice for points.
    for (const auto& shown : seams->Shown()) {
        if (shown.text == Lang_Texts[1105]) {
            EXPECT_EQ(shown.defaultButton, mbNo) << "Enter keeps the existing file";
        }
    }
    EXPECT_EQ(seams->Shown()[0].initialDir, Path_Project);
    EXPECT_EQ(seams->Shown()[0].filter, QStringLiteral("CSV (MS-DOS) (*.csv)|*.csv"));
}

TEST_F(ShellWindows, TheHiddenScanStepAsksBeforeOverwritingANetworkAndPreparesTheScanWindow)
{
    Start();
    OpenConfiguration(QStringLiteral("Plant"));
    FakeWindow scan;
    Register_Window(QStringLiteral("FScanDecode"), scan.Entry());
    // M_Bus.xml does not exist yet, so the scan window opens without a question.
    main->Btn_Click(main->Btn_ScanDecode);
    EXPECT_EQ(scan.shown, 1);
    EXPECT_EQ(scan.fields.value(QStringLiteral("FileName_MBus")).toString(), File_M_Bus);
    EXPECT_EQ(scan.fields.value(QStringLiteral("Form_Type")).toInt(), Get_Scan_Form_Type());
    EXPECT_EQ(scan.fields.value(QStringLiteral("XML_Code_Dev")).toInt(), Get_XML_Code_Dev());

    testsupport::WriteTestFile(QStringLiteral("PROJECTS/Plant/M_Bus.xml"), "<M_Bus/>");
    seams->AnswerMessage(mrNo);
    main->Btn_Click(main->Btn_ScanDecode);
    seams->AnswerMessage(mrYes);
    main->Btn_Click(main->Btn_ScanDecode);
    EXPECT_EQ(seams->Messages(), QStringList(2, Lang_Texts[35]));
    for (const auto& shown : seams->Shown()) {
        if (shown.text == Lang_Texts[35]) {
            EXPECT_EQ(shown.defaultButton, mbNo) << "Enter keeps the existing network";
        }
    }
    // The first click and the one answered with yes; after the no the window stayed closed.
    EXPECT_EQ(scan.shown, 2);
}
