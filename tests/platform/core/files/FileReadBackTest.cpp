#include "platform/core/files/FileReadBack.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using State = platform::FileReadBack::State;

// What happens to the file between the reading and the write, and what the
// guard must answer: the window's reader is asked only about a file that is
// there and does not hold what was read; a file that holds the bytes read is
// the file read, whatever its stamp says.
TEST(FileReadBack, AnswersWhatBecameOfTheFileSinceItWasRead)
{
    const QString path = testsupport::TestFolder() + QStringLiteral("/file.xml");
    const struct {
        const char* name;
        bool existsAtReading;
        bool readAtReading;
        std::function<void()> act;
        bool readsNow;
        State expected;
        bool readerAsked;
    } cases[] = {
        {"nothing happened", true, true, [] {}, true, State::Unchanged, false},
        {"still no file", false, true, [] {}, true, State::Unchanged, false},
        {"rewritten with the same bytes", true, true, [&] { testsupport::WriteFileBytes(path, "<a/>"); }, true,
         State::Unchanged, false},
        {"edited and still reads", true, true, [&] { testsupport::WriteFileBytes(path, "<b/>"); }, true,
         State::Changed, true},
        {"edited and no longer reads", true, true, [&] { testsupport::WriteFileBytes(path, "<b"); }, false,
         State::Unreadable, true},
        {"removed", true, true, [&] { QFile::remove(path); }, false, State::Changed, false},
        {"replaced by another file", true, true,
         [&] {
             testsupport::WriteFileBytes(path + ".new", "<c/>");
             QFile::remove(path);
             QFile::rename(path + ".new", path);
         },
         true, State::Changed, true},
        {"created where there was none", false, true, [&] { testsupport::WriteFileBytes(path, "<a/>"); }, true,
         State::Changed, true},
        {"replaced by a file of the same bytes", true, true,
         [&] {
             testsupport::WriteFileBytes(path + ".new", "<a/>");
             QFile::remove(path);
             QFile::rename(path + ".new", path);
         },
         true, State::Unchanged, false},
        {"did not read and nothing happened", true, false, [] {}, true, State::Unreadable, false},
        {"did not read and was touched", true, false, [&] { testsupport::WriteFileBytes(path, "<a/>"); }, true,
         State::Unreadable, false},
        {"did not read and was mended", true, false, [&] { testsupport::WriteFileBytes(path, "<b/>"); }, true,
         State::Changed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.existsAtReading)
            testsupport::WriteFileBytes(path, "<a/>");
        platform::FileReadBack file;
        file.Read(path);
        file.SetUnreadable(!c.readAtReading);
        c.act();
        bool asked = false;
        EXPECT_EQ(file.Since([&](const QString& asking) {
            EXPECT_EQ(asking, path);
            asked = true;
            return c.readsNow;
        }),
                  c.expected);
        EXPECT_EQ(asked, c.readerAsked);
    }
}

// The write replaces only the file read or accepted: a change the user was
// not asked about is refused and the file kept; after a write the file as
// written is the one read.
TEST(FileReadBack, WritesOnlyOverTheFileReadOrAccepted)
{
    const QString path = testsupport::TestFolder() + QStringLiteral("/file.xml");
    const auto reads = [](const QString&) { return true; };
    testsupport::WriteFileBytes(path, "<a/>");
    platform::FileReadBack file;
    file.Read(path);
    testsupport::WriteFileBytes(path, "<other/>");
    QString reason;
    EXPECT_FALSE(file.Write("<mine/>", reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(testsupport::ReadFileBytes(path), "<other/>");

    file.Accept();
    EXPECT_EQ(file.Since(reads), State::Unchanged);
    ASSERT_TRUE(file.Write("<mine/>", reason)) << reason.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(path), "<mine/>");
    EXPECT_EQ(file.Since(reads), State::Unchanged) << "the file as written is the one read";
    ASSERT_TRUE(file.Write("<again/>", reason)) << reason.toStdString();

    file.SetUnreadable(true);
    file.Accept();
    EXPECT_FALSE(file.Unreadable()) << "the user agreed to replace it";
    QFile::remove(path);
    EXPECT_FALSE(file.Write("<mine/>", reason)) << "a removal the user was not asked about";
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
