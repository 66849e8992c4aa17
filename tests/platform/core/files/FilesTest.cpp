/*
 * Runs the file helpers on real files, folders, pipes and devices in a test folder and checks both
 * the result and what is left on disk. Tests write their inputs through the testsupport helpers,
 * call one operation, then look at the returned flag, the error text and the file content, which
 * mostly comes back through the bounded reader that is itself under test here. Several tests
 * compare a listing of the whole folder, so they need it to hold nothing but their own files at
 * the start. Where an operation must fail, the test also checks that the old content or the
 * caller's buffer survived.
 */
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

#include <unistd.h>

namespace {

using testsupport::TestFilePath;

// A failed read is recorded as a test failure but does not stop the caller, which then compares
// whatever the buffer holds.
QByteArray read(const QString& p)
{
    QByteArray out;
    EXPECT_TRUE(platform::ReadRegularFile(p, platform::File_Read_Limit, out));
    return out;
}

TEST(Files, ExistenceTellsFilesFromFolders)
{
    const QString file = testsupport::WriteTestFile("a.txt", "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_TRUE(DirectoryExists(testsupport::TestFolder()));
    EXPECT_FALSE(FileExists(testsupport::TestFolder()));
    EXPECT_FALSE(FileExists(TestFilePath("none")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(Files, CreateDirMakesOneLevelForceDirectoriesAll)
{
    // This has to run while "p" does not exist yet: the missing parent is what makes the call
    // fail, and the next line checks that no parent was made on the way.
    EXPECT_FALSE(CreateDir(TestFilePath("p/q")));
    EXPECT_FALSE(DirectoryExists(TestFilePath("p")));
    EXPECT_TRUE(CreateDir(TestFilePath("p")));
    EXPECT_FALSE(CreateDir(TestFilePath("p"))); // exists already
    EXPECT_TRUE(ForceDirectories(TestFilePath("x/y/z")));
    EXPECT_TRUE(DirectoryExists(TestFilePath("x/y/z")));
    // A folder that exists already counts as success here, unlike with CreateDir.
    EXPECT_TRUE(ForceDirectories(TestFilePath("x/y/z")));
    // A plain file standing where a parent folder is needed cannot be turned into one, so the call
    // fails.
    EXPECT_FALSE(ForceDirectories(testsupport::WriteTestFile("f", "") + "/sub"));
    EXPECT_FALSE(ForceDirectories(""));
}

TEST(Files, FindByMask)
{
    for (const char* name : {"b.xml", "A.XML", "c.txt", "noext", "ab.xmlx", ".hidden.xml"})
        testsupport::WriteTestFile(name, "");
    // This folder's name fits "*.xml", so its absence from the file lists shows that folders are
    // left out.
    QDir(testsupport::TestFolder()).mkdir("dir.xml");
    // The lists are compared in order as well as in content. Case is ignored, so "*.xml" takes
    // A.XML, but the whole name must fit, so ab.xmlx stays out. "*.*" also takes noext, which has
    // no dot. Brackets are plain characters: read as a set, "[ab].xml" would find b.xml, yet
    // nothing is expected.
    const struct {
        const char* mask;
        QStringList names;
    } cases[] = {
        {"*.xml", {".hidden.xml", "A.XML", "b.xml"}},
        {"?.xml", {"A.XML", "b.xml"}},
        {"*.*", {".hidden.xml", "A.XML", "ab.xmlx", "b.xml", "c.txt", "noext"}},
        {"*", {".hidden.xml", "A.XML", "ab.xmlx", "b.xml", "c.txt", "noext"}},
        {"noext", {"noext"}},
        {"[ab].xml", {}},
        {"*.csv", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindFiles(testsupport::TestFolder(), c.mask), c.names) << c.mask;
    EXPECT_EQ(platform::FindFolders(testsupport::TestFolder(), "*.XML"), QStringList({"dir.xml"}));
    EXPECT_TRUE(FindFiles(TestFilePath("missing"), "*").isEmpty());
}

TEST(Files, CopyAndDelete)
{
    // The explicit length is needed because the content begins with a zero byte; taken as a C
    // string it would be empty.
    const QString source = testsupport::WriteTestFile("src.bin", QByteArray("\0\1\2", 3));
    const QString target = testsupport::WriteTestFile("dst.bin", "old");
    QString error;
    // With true as the third argument an existing target is refused and keeps its content; with
    // false, below, it is replaced.
    EXPECT_FALSE(CopyFile(source, target, true, &error));
    EXPECT_TRUE(error.contains(target));
    EXPECT_EQ(read(target), "old");
    EXPECT_TRUE(CopyFile(source, target, false));
    EXPECT_EQ(read(target), QByteArray("\0\1\2", 3));
    EXPECT_FALSE(CopyFile(TestFilePath("none"), TestFilePath("new"), false, &error));
    EXPECT_FALSE(FileExists(TestFilePath("new")));

    EXPECT_TRUE(DeleteFile(target));
    EXPECT_FALSE(FileExists(target));
    EXPECT_FALSE(DeleteFile(target));
    QDir(testsupport::TestFolder()).mkdir("d");
    // Even an empty folder is refused, so a wrong path cannot remove one.
    EXPECT_FALSE(DeleteFile(TestFilePath("d")));
    EXPECT_TRUE(DirectoryExists(TestFilePath("d")));
}

// Copies and text lists read through the bounded reader: a pipe would wait
// for a writer and a device never end.
TEST(Files, CopiesAndTextListsRefuseWhatIsNoFile)
{
    const QString pipe = testsupport::MakeTestPipe("pipe");
    for (const QString& source : {pipe, QStringLiteral("/dev/zero"), TestFilePath("none.txt")}) {
        QString error;
        EXPECT_FALSE(CopyFile(source, TestFilePath("copy.bin"), false, &error)) << source.toStdString();
        EXPECT_TRUE(error.contains(source)) << error.toStdString();
        // Checked in each round, so a target left behind by one source is not mistaken for the
        // next one's.
        EXPECT_FALSE(FileExists(TestFilePath("copy.bin")));
        TStringList lines;
        lines.Add("kept");
        EXPECT_THROW(lines.LoadFromFile(source), EFOpenError) << source.toStdString();
        // A failed load must leave the list as it was. The count is asserted first because the
        // next line indexes into the list.
        ASSERT_EQ(lines.Count(), 1);
        EXPECT_EQ(lines[0], "kept");
    }
}

TEST(Files, ReadRegularFileReadsUpToItsLimit)
{
    struct Case {
        const char* name;
        QByteArray content;
        qint64 maxBytes;
    };
    // The limit is inclusive: ten bytes pass a limit of 10, and an empty file passes a limit of 0.
    // The zero byte inside "abc\0def" shows that reading does not stop there.
    const Case cases[] = {
        {"empty", QByteArray(), 0},
        {"exactly the limit", QByteArray("0123456789"), 10},
        {"below the limit", QByteArray("abc\0def", 7), 1000},
    };
    for (const Case& c : cases) {
        const QString file = testsupport::WriteTestFile("regular.bin", c.content);
        // The old text makes the empty case meaningful: the buffer must be replaced by nothing,
        // not left alone.
        QByteArray out = "old";
        QString error;
        EXPECT_TRUE(platform::ReadRegularFile(file, c.maxBytes, out, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(out, c.content) << c.name;
    }
}

// Each of these would block, never end or take all memory if it were read.
TEST(Files, ReadRegularFileRefusesWhatIsNoFileOrTooLargeWithoutReading)
{
    struct Case {
        const char* name;
        QString path;
        const char* reason;
    };
    // The limit in the loop is 10, so the 11 bytes of "0123456789!" are the smallest content that
    // is too large. The cast makes the shift 64-bit, since 4 << 30 is 4294967296 and does not fit
    // a 32-bit int.
    const Case cases[] = {
        {"missing", TestFilePath("none.bin"), "No such file"},
        {"folder", testsupport::TestFolder(), "it is a folder"},
        {"pipe", testsupport::MakeTestPipe("pipe"), "it is a device, pipe or socket, not a file"},
        {"endless device", "/dev/zero", "it is a device, pipe or socket, not a file"},
        {"one byte over", testsupport::WriteTestFile("big.bin", "0123456789!"), "it is larger than 10 bytes"},
        {"gigabytes", testsupport::WriteLargeTestFile("huge.bin", "x", qint64(4) << 30),
         "it is larger than 10 bytes"},
    };
    for (const Case& c : cases) {
        QByteArray out = "untouched";
        QString error;
        EXPECT_FALSE(platform::ReadRegularFile(c.path, 10, out, &error)) << c.name;
        EXPECT_EQ(out, "untouched") << c.name;
        EXPECT_TRUE(error.contains(c.path)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
}

TEST(Files, WriteReplacesWholeAndLeavesNoTemporaryFile)
{
    // The old content is longer than the new, so a write that failed to shorten the file would
    // leave a tail behind "new".
    const QString target = testsupport::WriteTestFile("data.xml", "old content that is longer");
    EXPECT_TRUE(platform::WriteFileAtomic(target, "new"));
    EXPECT_EQ(read(target), "new");
    // The Hidden flag matters: without it a leftover whose name starts with a dot would not be
    // listed.
    EXPECT_EQ(QDir(testsupport::TestFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({"data.xml"}));
}

TEST(Files, WriteIntoMissingFolderFailsWithReason)
{
    QString error;
    const QString target = TestFilePath("missing/data.xml");
    EXPECT_FALSE(platform::WriteFileAtomic(target, "x", &error));
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    EXPECT_FALSE(DirectoryExists(TestFilePath("missing")));
}

// A folder that takes no new file refuses a new file; a file already there
// that the user may write is still saved, into the file itself.
TEST(Files, WriteIntoAFolderThatTakesNoNewFileSavesOnlyTheWritableFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    const QString target = testsupport::WriteTestFile("locked/data.xml", "old");
    // Read and execute without write lets files in the folder be opened by name, but none can be
    // created, renamed or deleted there.
    QFile::setPermissions(TestFilePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(platform::WriteFileAtomic(TestFilePath("locked/new.xml"), "new", &error));
    EXPECT_TRUE(error.contains("Permission denied")) << error.toStdString();
    EXPECT_TRUE(platform::WriteFileAtomic(target, "new", &error)) << error.toStdString();
    // The write bit comes back so that the folder's content can be deleted again. The checks above
    // are EXPECT, not ASSERT, so this line is reached even when one fails.
    QFile::setPermissions(TestFilePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(QDir(TestFilePath("locked")).entryList(QDir::Files | QDir::Hidden), QStringList({"data.xml"}));
}

// A file whose name is as long as a name may be (255 bytes, also in UTF-8)
// is saved, its temporary file in the same folder; before, the temporary
// name ".<name>.XXXXXX" was too long and every save failed with "File name
// too long".
TEST(Files, WriteSavesFilesWithNamesOfTheLongestLength)
{
    struct Case {
        const char* name;
        QString file;
    };
    // The pattern ".<name>.XXXXXX" adds 8 bytes, so 248 is the first length that breaks it: 248 +
    // 8 = 256, one over the limit. The last case has only 85 characters, but U+20AC takes 3 bytes
    // in UTF-8, which gives 255.
    const std::vector<Case> cases = {
        {"248 bytes", QString(248, u'a')},
        {"255 bytes", QString(255, u'b')},
        {"255 bytes of UTF-8", QString(85, QChar(0x20AC))},
    };
    for (const Case& c : cases) {
        // Confirms the length in bytes on disk, which is what the limit counts; the size of 85
        // picks out the one case where characters and bytes differ.
        ASSERT_EQ(QFile::encodeName(c.file).size(), c.file.size() == 85 ? 255 : c.file.size()) << c.name;
        const QString target = TestFilePath(c.file);
        QString error;
        // The first save creates the file and the second replaces it, so both paths meet the long
        // name.
        EXPECT_TRUE(platform::WriteFileAtomic(target, "old", &error)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(platform::WriteFileAtomic(target, "new content", &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(read(target), "new content") << c.name;
        EXPECT_EQ(QDir(testsupport::TestFolder()).entryList(QDir::Files | QDir::Hidden), QStringList({c.file}))
            << c.name;
        // Removed so that the next round's folder listing holds one name again.
        QFile::remove(target);
    }
}

// A file with a second name (hard link) is saved, and both names show the
// new content, the file's mode kept; before, the save was refused ("the
// file has 2 names") and the user's act was lost.
TEST(Files, WriteGivesEveryNameOfAFileTheNewContent)
{
    const QString target = testsupport::WriteTestFile("first.csv", "old content that is longer");
    const QString second = TestFilePath("second.csv");
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(second).constData()), 0);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QString error;
    EXPECT_TRUE(platform::WriteFileAtomic(target, "new", &error)) << error.toStdString();
    EXPECT_EQ(read(target), "new");
    // Replacing the first name by a new file would leave this name on the old content, so the two
    // names must still share one file.
    EXPECT_EQ(read(second), "new");
    // Qt reports the rights of the current user next to those of the owner, so the owner bits set
    // above come back with the matching User bits.
    EXPECT_EQ(QFile::permissions(second), QFile::ReadOwner | QFile::ReadUser | QFile::WriteOwner | QFile::WriteUser | QFile::ReadGroup);
    EXPECT_EQ(QDir(testsupport::TestFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"first.csv", "second.csv"}));
}

} // namespace
