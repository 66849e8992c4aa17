// The main of the real-display tests: one QApplication on the xcb platform
// (the X server named by DISPLAY; tests/realdisplay/run-on-xvfb.sh starts
// one), the program's window fonts, and a fresh temporary executable folder
// for each test. Input methods are the toolkit's compose input context over a
// compose table of the tests' own, so that the person's compose key commits
// whole texts as an input method does. REAL_DISPLAY_DOUBLE_CLICK_MS gives
// the desktop's double-click interval, set as a desktop session sets it:
// in KDE's settings file, or with REAL_DISPLAY_DESKTOP=xsettings published
// by a settings manager on the display, as GNOME and XFCE publish it.

#include "platform/ui/paint/WindowFonts.h"
#include "tests/realdisplay/XSettingsManager.h"
#include "tests/support/XSettingsData.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdio>


namespace testsupport {
void InstallTempExeFolderListener();
}

namespace {

// Each compose sequence and the text the input method commits for it. The
// sequences start with Pause, a key every layout has and no window uses (the
// X server's layout has no compose key, and the tests leave it as it is).
const char* const Compose_Table =
    "<Pause> <a> <b> : \"abc\"\n"
    "<Pause> <1> <2> : \"\xd9\xa1\xd9\xa2\"\n" // two Arabic-Indic digits
    "<Pause> <3> <4> : \"34\"\n"
    "<Pause> <x> <y> : \"xy\"\n";

void UseComposeTable()
{
    const QString path = QDir::temp().filePath(QStringLiteral("configurator-real-display-%1.compose")
                                                   .arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(Compose_Table);
    qputenv("XCOMPOSEFILE", QFile::encodeName(path));
    qputenv("QT_IM_MODULE", "compose");
    qputenv("LC_ALL", "C.UTF-8");
}

// A desktop session (KDE's, whose settings file the toolkit reads at
// start) with the double-click interval the environment names; the folder
// of its settings, if any.
QString UseDesktopDoubleClickInterval()
{
    const QByteArray ms = qgetenv("REAL_DISPLAY_DOUBLE_CLICK_MS");
    if (ms.isEmpty() || qgetenv("REAL_DISPLAY_DESKTOP") == "xsettings")
        return QString();
    const QString folder = QDir::temp().filePath(QStringLiteral("configurator-real-display-desktop-%1")
                                                     .arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("kdeglobals")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write("[KDE]\nDoubleClickInterval=" + ms + "\n");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    return folder;
}

// A desktop session whose settings manager publishes the double-click
// interval the environment names, among the settings such a manager keeps.
std::unique_ptr<testsupport::XSettingsManager> PublishDesktopDoubleClickInterval()
{
    const QByteArray ms = qgetenv("REAL_DISPLAY_DOUBLE_CLICK_MS");
    if (ms.isEmpty() || qgetenv("REAL_DISPLAY_DESKTOP") != "xsettings")
        return nullptr;
    const QByteArray data = testsupport::XSettingsData().Bytes({{"Net/ThemeName", QByteArray("Adwaita")},
                                                                {"Net/DoubleClickDistance", int32_t(5)},
                                                                {"Net/DoubleClickTime", int32_t(ms.toInt())},
                                                                {"Gtk/CursorThemeName", QByteArray("Adwaita")}});
    auto manager = testsupport::XSettingsManager::Publish(data);
    if (!manager)
        std::fprintf(stderr, "The display took no settings manager\n");
    return manager;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "The real-display tests need an X server: run them through run-on-xvfb.sh\n");
        return 1;
    }
    UseComposeTable();
    const QString desktop = UseDesktopDoubleClickInterval();
    const auto settingsManager = PublishDesktopDoubleClickInterval();
    QApplication app(argc, argv);
    platform::RegisterWindowFonts();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallTempExeFolderListener();
    const int result = RUN_ALL_TESTS();
    if (!desktop.isEmpty())
        QDir(desktop).removeRecursively();
    return result;
}
