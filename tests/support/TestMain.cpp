// The one main of every test binary: one QApplication on the offscreen
// platform with the program's window fonts, and a fresh temporary executable
// folder for each test.

#include "platform/ui/paint/WindowFonts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace testsupport {
void InstallTempExeFolderListener();
}

namespace {

int runTests(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::RegisterWindowFonts();
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallTempExeFolderListener();
    return RUN_ALL_TESTS();
}

// A batch of locales (CONFIGURATOR_LOCALE_BATCH, names joined by ",", each
// with "|" and a time zone where it has one, then ":" and its own argument
// where it has one): one process per locale, forked before anything of the
// toolkit has started, with LC_ALL and LANG set to the locale and TZ to the
// zone, then run as a program started so runs
// (tests/support/LocaleChildren.h). The batch fails when a child does.
int runLocaleBatch(const QByteArray& batch, int argc, char** argv)
{
    int failed = 0;
    for (const QByteArray& entry : batch.split(',')) {
        // a locale, or a locale and the argument its child is given
        const qsizetype colon = entry.indexOf(':');
        const QByteArray place = colon < 0 ? entry : entry.left(colon);
        const qsizetype bar = place.indexOf('|');
        const QByteArray name = bar < 0 ? place : place.left(bar);
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0)
            return 2;
        if (pid == 0) {
            unsetenv("CONFIGURATOR_LOCALE_BATCH");
            setenv("LC_ALL", name.constData(), 1);
            setenv("LANG", name.constData(), 1);
            if (bar >= 0) {
                setenv("TZ", place.mid(bar + 1).constData(), 1);
                tzset();
            }
            if (colon >= 0)
                setenv("CONFIGURATOR_LOCALE_CHILD_ARGUMENT", entry.mid(colon + 1).constData(), 1);
            std::exit(runTests(argc, argv));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
            std::printf("locale %s failed (status %d)\n", entry.constData(), status);
        }
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray batch = qgetenv("CONFIGURATOR_LOCALE_BATCH");
    return batch.isEmpty() ? runTests(argc, argv) : runLocaleBatch(batch, argc, argv);
}
