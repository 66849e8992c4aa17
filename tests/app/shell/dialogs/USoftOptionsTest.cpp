/*
 * Drives the options dialog, the language switch and the version check through the real windows.
 * The dialog is modal, so a test first queues a handler with HandleModal and then clicks the main
 * window's options button. The handler runs while the dialog is open and ends by clicking OK or
 * Cancel, which lets Btn_Click return so that the globals, the timer and the settings file can be
 * examined. Version checks go to a local HTTP server whose reply is set before the check, with
 * VersionPage redirecting the address for the length of a test.
 */
#include "tests/app/shell/ShellWindowsFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "app/shell/dialogs/UNew_Project.h"
#include "app/shell/dialogs/UOpenConf.h"
#include "app/shell/dialogs/USoftOptions.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/panels/Image.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/LinkLabel.h"
#include "platform/ui/window/Timer.h"
#include "tests/platform/net/LocalHttpServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MouseClicks.h"

#include <QApplication>

#include <QFile>
#include <QTabWidget>

#include <utility>

using testsupport::FakeWindow;
using testsupport::LocalHttpServer;
using testsupport::ShellWindows;

namespace {

// Reads the file again on every call, so each expectation sees what the latest OK or Cancel left
// on disk.
QByteArray SettingsFile() { return testsupport::ReadFileBytes(Path_Exe + QStringLiteral("/Marquell.xml")); }

// Creates Lang0.lng up to Lang(count-1).lng. The files have to exist before the dialog lists them,
// so the caller writes them before Start().
void WriteLanguages(int count)
{
    for (int i = 0; i < count; ++i)
        testsupport::WriteTestFile(QStringLiteral("LANGUAGE/Lang%1.lng").arg(i), "STR0 =x\r\n");
}

// Restores the version page address after a test pointed it elsewhere.
class VersionPage {
public:
    // The initializer of saved_ runs before this body, so the old address is captured before it is
    // replaced. Nested instances unwind in reverse order and end at the address that was set
    // first.
    explicit VersionPage(const QString& address) { Set_Version_Page_Address(address); }
    ~VersionPage() { Set_Version_Page_Address(saved_); }

private:
    QString saved_ = Version_Page_Address();
};

} // namespace

TEST_F(ShellWindows, OptionsOkStoresTheChoicesAndSwitchesTheTimer)
{
    Start();
    // The controls form a chain: the connection box enables the update box, and the update box
    // enables the check button. Each link is tested before the next box is ticked.
    seams->HandleModal(*FSoftOptions, [] {
        EXPECT_FALSE(FSoftOptions->CB_Update->Enabled());
        FSoftOptions->CB_En_Con->SetChecked(true);
        EXPECT_TRUE(FSoftOptions->CB_Update->Enabled());
        EXPECT_FALSE(FSoftOptions->Btn_Check_Update->Enabled());
        FSoftOptions->CB_Update->SetChecked(true);
        EXPECT_TRUE(FSoftOptions->Btn_Check_Update->Enabled());
        FSoftOptions->CB_Soft_Set_Jump_Table->SetChecked(true);
        FSoftOptions->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_Opz);

    EXPECT_TRUE(main->Timer_Update->Enabled());
    EXPECT_TRUE(Enable_Internet && Enable_Update && Enable_Jump_Field);
    // Auto size was not touched in the dialog, so OK must leave it off.
    EXPECT_FALSE(Enable_Auto_Size);
    EXPECT_TRUE(SettingsFile().contains("<enable_internet>1</enable_internet>")) << SettingsFile().constData();
    EXPECT_TRUE(SettingsFile().contains("<enable_jump_field_tables>1</enable_jump_field_tables>"));

    // Clearing the connection disables the update choice; OK stops the timer
    // although the update box stays ticked.
    seams->HandleModal(*FSoftOptions, [] {
        EXPECT_TRUE(FSoftOptions->CB_Update->Checked());
        FSoftOptions->CB_En_Con->SetChecked(false);
        EXPECT_FALSE(FSoftOptions->CB_Update->Enabled());
        EXPECT_FALSE(FSoftOptions->Btn_Check_Update->Enabled());
        FSoftOptions->Btn_OK->Click();
    });
    main->Btn_Click(main->Btn_Opz);
    EXPECT_FALSE(main->Timer_Update->Enabled());
    // The update choice is stored as ticked even though its box was disabled. The timer therefore
    // depends on both flags, not on Enable_Update alone.
    EXPECT_TRUE(Enable_Update);
    EXPECT_TRUE(SettingsFile().contains("<enable_internet>0</enable_internet>"));

    // Cancel throws away the tick made here: neither the global nor the timer may follow it.
    seams->HandleModal(*FSoftOptions, [] {
        FSoftOptions->CB_En_Con->SetChecked(true);
        FSoftOptions->Btn_Cancel->Click();
    });
    main->Btn_Click(main->Btn_Opz);
    EXPECT_FALSE(main->Timer_Update->Enabled());
    EXPECT_FALSE(Enable_Internet);
}

TEST_F(ShellWindows, LanguagePagesShowSixSlotsEach)
{
    // Seven files fill one page of six slots and leave one for the second, which gives the "1 / 2"
    // below.
    WriteLanguages(7);
    Start();
    seams->HandleModal(*FSoftOptions, [] {
        TFSoftOptions& o = *FSoftOptions;
        EXPECT_EQ(o.PC_Options->currentWidget(), o.TS_Language);
        EXPECT_EQ(o.L_Page_Lang->Caption(), QStringLiteral("Page 1 / 2"));
        EXPECT_TRUE(o.Btn_Next->Visible());
        EXPECT_FALSE(o.Btn_Prev->Visible());
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(o.L_L[k]->Visible()) << k;
        EXPECT_EQ(o.L_L[0]->Caption(), QStringLiteral("Lang0"));
        // No flag pictures: each slot shows the plain placeholder.
        EXPECT_FALSE(o.I_L[0]->Picture().isNull());
        o.Btn_Next->Click();
        EXPECT_EQ(o.L_Page_Lang->Caption(), QStringLiteral("Page 2 / 2"));
        EXPECT_TRUE(o.Btn_Prev->Visible());
        EXPECT_FALSE(o.Btn_Next->Visible());
        EXPECT_TRUE(o.L_L[0]->Visible());
        // Slots are reused from page to page: slot 0 of page 2 shows entry (2 - 1) * 6 + 0 = 6,
        // and slots 1 to 5 have no entry left and are hidden.
        EXPECT_EQ(o.L_L[0]->Caption(), QStringLiteral("Lang6"));
        for (int k = 1; k < 6; ++k)
            EXPECT_FALSE(o.L_L[k]->Visible()) << k;
        o.Btn_Prev->Click();
        // Show_Page counts from 1, like the number in the caption.
        EXPECT_EQ(o.Show_Page, 1);
        platform::SaveScreenshot(o, QStringLiteral("options_languages"));
        o.Btn_Cancel->Click();
    });
    main->Btn_Click(main->Btn_Opz);
}

TEST_F(ShellWindows, NoLanguageFileGivesAnEmptyPageAndReadOnlyFilesAreNotListed)
{
    const QString readOnly = testsupport::WriteTestFile(QStringLiteral("LANGUAGE/Locked.lng"), "");
    // The write permission is taken away only after the file is written, as the helper could not
    // fill it otherwise. It is the only language file the test writes, so the list has to come out
    // empty.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    Start();
    seams->HandleModal(*FSoftOptions, [] {
        TFSoftOptions& o = *FSoftOptions;
        EXPECT_EQ(o.SL_Languages.Count(), 0);
        EXPECT_EQ(o.L_Page_Lang->Caption(), QStringLiteral("Page 1 / 0"));
        EXPECT_FALSE(o.Btn_Prev->Visible());
        EXPECT_TRUE(o.Btn_Next->Visible());
        // With zero pages Next is visible, but a click on it must not move past page 1.
        o.Btn_Next->Click();
        EXPECT_EQ(o.Show_Page, 1);
        for (int k = 0; k < 6; ++k)
            EXPECT_FALSE(o.L_L[k]->Visible()) << k;
        o.Btn_Cancel->Click();
    });
    main->Btn_Click(main->Btn_Opz);
}

TEST_F(ShellWindows, ALanguageChangeRelabelsEveryWindowAfterYes)
{
    // The number after STR is the index of the text: 15 is a main window button, while 100, 200
    // and 300 are the captions of three dialogs. Those four are checked at the end.
    testsupport::WriteTestFile(QStringLiteral("LANGUAGE/Italiano.lng"),
                               "STR15 =Nuova Configurazione\r\nSTR100 =Crea Configurazione\r\n"
                               "STR200 =Apri Configurazione\r\nSTR300 =Opzioni\r\n");
    Start();
    FakeWindow parGen;
    FakeWindow scan;
    Register_Window(QStringLiteral("FParGen"), parGen.Entry());
    Register_Window(QStringLiteral("FScanDecode"), scan.Entry());

    seams->HandleModal(*FSoftOptions, [] {
        TFSoftOptions& o = *FSoftOptions;
        ASSERT_EQ(o.L_L[0]->Caption(), QStringLiteral("Italiano"));
        // The first click receives the queued No, so both the language in use and the main
        // window's texts must be unchanged.
        o.LangClick(o.L_L[0]);
        EXPECT_EQ(o.Language_In_Use, QStringLiteral("English"));
        EXPECT_EQ(FMarquellFirmWare->Btn_New->Caption(), QStringLiteral("New Configuration"));
        // The picture of a slot selects the same language as its label. This click receives the
        // queued Yes.
        o.LangClick(o.I_L[0]);
        EXPECT_EQ(o.Language_In_Use, QStringLiteral("Italiano"));
        EXPECT_EQ(o.L_Sel_Lang->Caption(), Lang_Texts[304] + QStringLiteral("Italiano"));
        o.Btn_Cancel->Click();
    });
    // Answers are used up in the order they are queued, so No belongs to the click on the label
    // and Yes to the click on the picture.
    seams->AnswerMessage(mrNo);
    seams->AnswerMessage(mrYes);
    main->Btn_Click(main->Btn_Opz);

    ASSERT_EQ(seams->Messages().size(), 2);
    EXPECT_EQ(seams->Messages().first(), QStringLiteral("Do you want to change the Language from English to Italiano?"));
    // Shown also counts the options dialog itself, at index 0, so the first question is at index
    // 1.
    ASSERT_EQ(seams->Shown().size(), 3u);
    EXPECT_EQ(seams->Shown()[1].type, mtConfirmation);
    EXPECT_EQ(main->Btn_New->Caption(), QStringLiteral("Nuova Configurazione"));
    EXPECT_EQ(FNew_Project->Caption(), QStringLiteral("Crea Configurazione"));
    EXPECT_EQ(FOpenConf->Caption(), QStringLiteral("Apri Configurazione"));
    EXPECT_EQ(FSoftOptions->Caption(), QStringLiteral("Opzioni"));
    // Exactly one relabelling: the refused change must not have caused one.
    EXPECT_EQ(parGen.relabelled, 1);
    EXPECT_EQ(scan.relabelled, 0);
    // Cancel: the stored language stays.
    EXPECT_EQ(Language_Name, QStringLiteral("English"));
}

TEST(VersionNumber, TakesTheFirstThirdFourthAndFifthCharacterAfterTheBlank)
{
    // In "Ver. 1.001" the text after the blank is "1.001", whose characters 1, 3, 4 and 5 give
    // 1001. "2.10" has no fifth character, and in "12.345" the third is the point, so both give
    // -1.
    const std::pair<const char*, int> cases[] = {
        {"Ver. 1.001", 1001}, {"1.000", 1000},   {"Ver. 0.999", 999}, {"Ver. 2.10", -1},
        {"Ver. 1.0a1", -1},   {"Ver.   1.002  ", 1002}, {"", -1},     {"Ver. 12.345", -1},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(text)), number) << text;
}

TEST(VersionCheck, DecidesFromTheMakersReply)
{
    LocalHttpServer server;
    const VersionPage page(server.Address(QStringLiteral("/version?nomesw=")));
    SW_Code = QStringLiteral("SVX91");
    // A reply counts as newer only with status 200 and a number above 1000: 1001 is newer, 1000 is
    // not, and "Ver. 9.999" is ignored because it comes with status 500.
    const std::tuple<int, const char*, bool> cases[] = {
        {200, "Ver. 1.001", true},   {200, "Ver. 2.000\r\n", true}, {200, "VER. 0.000", false},
        {200, " ver. 0.000 ", false}, {200, "Ver. 1.000", false},  {200, "Ver. 0.999", false},
        {200, "Ver. 2.10", false},    {200, "", false},            {200, "   ", false},
        {500, "Ver. 9.999", false},   {404, "", false},
    };
    for (const auto& [status, body, newer] : cases) {
        server.Reply(status, body);
        EXPECT_EQ(Check_Version(), newer) << status << " " << body;
    }
    ASSERT_FALSE(server.Requests().isEmpty());
    const QByteArray request = server.Requests().first();
    EXPECT_TRUE(request.startsWith("GET /version?nomesw=SVX91 HTTP/1.")) << request.constData();
    EXPECT_TRUE(request.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)")) << request.constData();
    EXPECT_FALSE(Version_Check_Running());

    // A refused connection must read as "no newer version", just like an unusable reply.
    const VersionPage refused(LocalHttpServer::RefusedAddress() + QStringLiteral("?nomesw="));
    EXPECT_FALSE(Check_Version());
}

TEST_F(ShellWindows, TheTimerTickShowsAndHidesTheNewVersionLink)
{
    LocalHttpServer server;
    const VersionPage page(server.Address(QStringLiteral("/version?nomesw=")));
    Start();
    server.Reply(200, "Ver. 1.001");

    // The handler is called directly, since the interval of 7200000 ms is two hours.
    main->Timer_UpdateTimer(main->Timer_Update);
    EXPECT_TRUE(main->LL_Update->Visible());
    EXPECT_EQ(main->LL_Update->Caption(), Version_Link_Markup(Lang_Texts[19]));
    EXPECT_TRUE(main->Timer_Update->Enabled());
    EXPECT_EQ(main->Timer_Update->Interval(), 7200000);

    server.Reply(200, "VER. 0.000");
    main->Timer_UpdateTimer(main->Timer_Update);
    EXPECT_FALSE(main->LL_Update->Visible());
    EXPECT_TRUE(main->Timer_Update->Enabled());
}

TEST_F(ShellWindows, TheOptionsButtonReportsTheCheck)
{
    LocalHttpServer server;
    const VersionPage page(server.Address(QStringLiteral("/version?nomesw=")));
    // Both flags are in the file before Start() reads it, so the check button is usable without
    // ticking any box.
    testsupport::WriteTestFile(QStringLiteral("Marquell.xml"),
                               "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                               "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    Start();
    server.Reply(200, "Ver. 1.001");
    seams->HandleModal(*FSoftOptions, [&] {
        TFSoftOptions& o = *FSoftOptions;
        EXPECT_FALSE(o.LL_Check_Update->Visible());
        o.Btn_Check_Update->Click();
        EXPECT_TRUE(o.LL_Check_Update->Visible());
        EXPECT_TRUE(o.LL_Check_Update->Caption().contains(Lang_Texts[314]));
        EXPECT_TRUE(o.LL_Check_Update->Caption().startsWith(QStringLiteral("<a href=\"https://")));
        // The second check reuses the same label: the link gives way to the plain text 314 + 1, so
        // no old link may remain.
        server.Reply(200, "Ver. 1.000");
        o.Btn_Check_Update->Click();
        EXPECT_EQ(o.LL_Check_Update->Caption(), Lang_Texts[315]);
        o.Btn_Cancel->Click();
    });
    main->Btn_Click(main->Btn_Opz);
}

TEST_F(ShellWindows, AVersionCheckDoesNotRunTwiceAtOnce)
{
    LocalHttpServer server;
    const VersionPage page(server.Address(QStringLiteral("/version?nomesw=")));
    Start();
    server.Reply(200, "Ver. 1.001");
    // The link is shown by hand so that a tick which wrongly hid it would be noticed.
    main->LL_Update->Show();
    // Starts as true, so the false expected below can only come from the nested call.
    bool nested = true;
    bool runningSeen = false;
    bool served = false;
    server.OnRequest = [&] {
        // Only the first request plays the nested part. Without this guard a second check that did
        // reach the server would start yet another one from here.
        if (std::exchange(served, true))
            return;
        runningSeen = Version_Check_Running();
        nested = Check_Version();
        // A timer tick during the check leaves the link alone and waits for the next tick.
        main->Timer_UpdateTimer(main->Timer_Update);
    };

    EXPECT_TRUE(Check_Version());

    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(nested);
    // A single request proves that neither the nested check nor the tick contacted the server.
    EXPECT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(main->LL_Update->Visible());
    EXPECT_TRUE(main->Timer_Update->Enabled());
    EXPECT_FALSE(Version_Check_Running());
}

namespace {

// The darkest pixel of the caption's ink on a button, by its gray level.
int DarkestInk(QWidget* button)
{
    const QImage face = button->grab().toImage();
    int darkest = 255;
    // A margin of 6 pixels on each side keeps the button's frame, which may be darker than the
    // text, out of the search.
    for (int y = 6; y < face.height() - 6; ++y)
        for (int x = 6; x < face.width() - 6; ++x)
            darkest = std::min(darkest, qGray(face.pixel(x, y)));
    return darkest;
}

} // namespace

// The update check button, disabled when the dialog first paints it: enabled
// it shows its caption in the font colour (black), disabled in gray; the
// enabled one never looks the paler, on any platform style.
TEST_F(ShellWindows, TheEnabledCheckButtonLooksEnabled)
{
    // The pale disabled text of common desktop styles, on every platform.
    const QPalette saved = QApplication::palette();
    QPalette pale = saved;
    pale.setColor(QPalette::Disabled, QPalette::WindowText, QColor(190, 190, 190));
    // The palette is set before Start() so that the windows are created with it.
    QApplication::setPalette(pale);
    Start();
    // Both start at 0, so the strict comparison at the end fails if the handler never measures
    // anything.
    int enabled = 0;
    int disabled = 0;
    QColor fontColour;
    seams->HandleModal(*FSoftOptions, [&] {
        TFSoftOptions& o = *FSoftOptions;
        // The page is brought to the front and painted while the button is still disabled.
        // Enabling it afterwards shows whether the look follows the state.
        o.PC_Options->setCurrentWidget(o.TS_Con_Options);
        QApplication::processEvents();
        o.CB_En_Con->SetChecked(true);
        o.CB_Update->SetChecked(true);
        ASSERT_TRUE(o.Btn_Check_Update->Enabled());
        platform::SaveScreenshot(o, QStringLiteral("options_connection_enabled"));
        enabled = DarkestInk(o.Btn_Check_Update);
        fontColour = ToQColor(o.Btn_Check_Update->Font().Color());
        o.CB_Update->SetChecked(false);
        ASSERT_FALSE(o.Btn_Check_Update->Enabled());
        platform::SaveScreenshot(o, QStringLiteral("options_connection_disabled"));
        disabled = DarkestInk(o.Btn_Check_Update);
        o.Btn_Cancel->Click();
    });
    main->Btn_Click(main->Btn_Opz);
    // Restored before the expectations, because the palette belongs to the whole application and
    // would reach later tests.
    QApplication::setPalette(saved);
    EXPECT_EQ(fontColour, QColor(Qt::black)) << fontColour.name().toStdString();
    EXPECT_LT(enabled, disabled);
    // The pale palette uses 190, so a result of 128 shows that the gray does not come from the
    // palette.
    EXPECT_EQ(disabled, 128) << "the disabled caption is gray (128, 128, 128)";
}
