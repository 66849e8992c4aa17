// Saving over the files a user keeps, in every state a file can be in: each
// save either puts the new content in the file, keeping its owner, group,
// mode, access list and every name, or is refused with the system's cause
// and leaves the file byte for byte as it was. The saves run in a child
// process as another user than the super-user, whom no permission stops.

#include "platform/core/files/FileReplacement.h"
#include "platform/core/files/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileStates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using testsupport::Account;
using testsupport::ChildSetup;
using testsupport::FileState;
using testsupport::RunAs;

QByteArray encoded(const QString& Path) { return QFile::encodeName(Path); }

// Groups of no real user: the saving user is a member of the first only.
constexpr gid_t memberGroup = 54321;
constexpr gid_t foreignGroup = 54322;

void makeFile(const QString& Path, const QByteArray& Bytes, uid_t Owner, gid_t Group, mode_t Mode)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
    f.write(Bytes);
    f.close();
    ASSERT_EQ(::chown(encoded(Path).constData(), Owner, Group), 0) << Path.toStdString();
    ASSERT_EQ(::chmod(encoded(Path).constData(), Mode), 0) << Path.toStdString();
}

void makeFolder(const QString& Path, uid_t Owner, mode_t Mode)
{
    ASSERT_TRUE(QDir().mkpath(Path));
    ASSERT_EQ(::chown(encoded(Path).constData(), Owner, 0), 0);
    ASSERT_EQ(::chmod(encoded(Path).constData(), Mode), 0);
}

// An access list that lets one more user write the file.
void grantWrite(const QString& Path, uid_t User)
{
    const auto entry = [](quint16 Tag, quint16 Perm, quint32 Id) {
        QByteArray e(8, '\0');
        qToLittleEndian(Tag, e.data());
        qToLittleEndian(Perm, e.data() + 2);
        qToLittleEndian(Id, e.data() + 4);
        return e;
    };
    const quint32 none = 0xFFFFFFFFu;
    QByteArray acl(4, '\0');
    qToLittleEndian(quint32(2), acl.data());
    acl += entry(0x01, 6, none) + entry(0x02, 6, User) + entry(0x04, 4, none) + entry(0x10, 6, none) + entry(0x20, 4, none);
    ASSERT_EQ(::setxattr(encoded(Path).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0);
}

struct Target {
    QString savePath; // what the save is given
    QString realFile; // the file it must change (a link's target)
    QString alsoSees; // another name of the same file, or empty
};

enum class Outcome { Saved, Refused };

struct StateCase {
    const char* name;
    // Makes the file in Folder (a folder every user may write) for the user.
    std::function<Target(const QString& Folder, const Account& User)> setup;
    Outcome outcome;
    const char* reason; // part of the refusal's text
    bool sameFile;      // saved into the file itself: its inode is kept
    int modeAfter = -1; // a new file's mode; -1: the mode it had
};

std::vector<StateCase> stateCases()
{
    const QByteArray old = "old content of the user's file\n";
    const auto plain = [old](uid_t Owner, gid_t Group, mode_t Mode) {
        return [=](const QString& Folder, const Account&) {
            const QString path = Folder + "/table.xml";
            makeFile(path, old, Owner, Group, Mode);
            return Target{path, path, {}};
        };
    };
    const auto own = [old](gid_t Group, mode_t Mode) {
        return [=](const QString& Folder, const Account& User) {
            const QString path = Folder + "/table.xml";
            makeFile(path, old, User.uid, Group == gid_t(-1) ? User.gid : Group, Mode);
            return Target{path, path, {}};
        };
    };
    const auto sticky = [old](bool OwnFile, bool Exists) {
        return [=](const QString& Folder, const Account& User) {
            makeFolder(Folder + "/shared", 0, 01777);
            const QString path = Folder + "/shared/table.xml";
            if (Exists)
                makeFile(path, old, OwnFile ? User.uid : 0, OwnFile ? User.gid : 0, 0666);
            return Target{path, path, {}};
        };
    };
    return {
        {"own file", own(gid_t(-1), 0640), Outcome::Saved, "", false},
        {"own file of the user's other group", own(memberGroup, 0664), Outcome::Saved, "", false},
        {"own file of a group the user is not in", own(foreignGroup, 0664), Outcome::Saved, "", true},
        {"another user's file every user may write", plain(0, 0, 0666), Outcome::Saved, "", true},
        {"another user's file, group-writable for the user's group", plain(0, memberGroup, 0664), Outcome::Saved, "",
         true},
        {"another user's writable file in a shared folder with the sticky bit", sticky(false, true), Outcome::Saved, "",
         true},
        {"own file in a shared folder with the sticky bit", sticky(true, true), Outcome::Saved, "", false},
        {"new file in a shared folder with the sticky bit", sticky(true, false), Outcome::Saved, "", false, 0644},
        {"another user's writable file in a folder the user may not write",
         [old](const QString& Folder, const Account&) {
             makeFolder(Folder + "/locked", 0, 0755);
             const QString path = Folder + "/locked/table.xml";
             makeFile(path, old, 0, 0, 0666);
             return Target{path, path, {}};
         },
         Outcome::Saved, "", true},
        {"own file with an access list",
         [old](const QString& Folder, const Account& User) {
             const QString path = Folder + "/table.xml";
             makeFile(path, old, User.uid, User.gid, 0664);
             grantWrite(path, 4242);
             return Target{path, path, {}};
         },
         Outcome::Saved, "", true},
        {"file with a second name",
         [old](const QString& Folder, const Account&) {
             const QString path = Folder + "/table.xml";
             makeFile(path, old, 0, 0, 0666);
             EXPECT_EQ(::link(encoded(path).constData(), encoded(Folder + "/second.xml").constData()), 0);
             return Target{path, path, Folder + "/second.xml"};
         },
         Outcome::Saved, "", true},
        {"link to another user's writable file",
         [old](const QString& Folder, const Account&) {
             makeFolder(Folder + "/real", 0, 0755);
             const QString path = Folder + "/real/table.xml";
             makeFile(path, old, 0, 0, 0666);
             EXPECT_TRUE(QFile::link("real/table.xml", Folder + "/link.xml"));
             return Target{Folder + "/link.xml", path, {}};
         },
         Outcome::Saved, "", true},
        {"own read-only file", own(gid_t(-1), 0444), Outcome::Refused, "the file is read-only", true},
        {"another user's file the user may only read", plain(0, 0, 0644), Outcome::Refused, "no permission to write",
         true},
    };
}

bool superUser() { return ::geteuid() == 0; }

} // namespace

TEST(FileReplacement, EachStateOfAFileIsSavedKeepingWhatItHasOrRefusedUntouched)
{
    if (!superUser())
        GTEST_SKIP() << "only the super-user can make the files of other users and run the saves as another user";
    Account user{};
    ASSERT_TRUE(testsupport::OtherUser(user)) << "the user nobody is missing";
    const QByteArray data = "<new>the saved content, longer than the old one</new>\n";
    for (const StateCase& c : stateCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(QDir::tempPath() + "/file-states-XXXXXX");
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0777), 0);
        const Target t = c.setup(dir.path(), user);
        const FileState before = testsupport::StateOf(t.realFile);
        const bool wasLink = testsupport::StateOf(t.savePath).link;
        const QStringList namesBefore = testsupport::FolderEntries(dir.path());

        ChildSetup child{RunAs::Other};
        child.groups = {memberGroup};
        const QString message = testsupport::RunInChild(child, [&] {
            QString error;
            return platform::WriteFileAtomic(t.savePath, data, &error) ? QString() : error;
        });
        ASSERT_NE(message, testsupport::ChildCannotSwitch);
        const FileState after = testsupport::StateOf(t.realFile);

        EXPECT_EQ(testsupport::StateOf(t.savePath).link, wasLink) << "a link stays a link";
        if (c.outcome == Outcome::Refused) {
            EXPECT_TRUE(message.contains(t.savePath) && message.contains(c.reason)) << message.toStdString();
            EXPECT_EQ(after.bytes, before.bytes);
        } else {
            ASSERT_EQ(message, "");
            EXPECT_EQ(after.bytes, data);
        }
        if (!t.alsoSees.isEmpty()) {
            EXPECT_EQ(testsupport::StateOf(t.alsoSees).bytes, after.bytes) << "every name of the file sees the same content";
        }
        if (before.exists) {
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(after.accessList, before.accessList);
        } else {
            EXPECT_EQ(int(after.mode), c.modeAfter);
            EXPECT_EQ(after.owner, user.uid);
        }
        if (c.sameFile) {
            EXPECT_EQ(after.inode, before.inode) << "the file itself was written";
        }
        QStringList namesAfter = namesBefore;
        if (!before.exists)
            namesAfter << QDir(dir.path()).relativeFilePath(t.realFile);
        namesAfter.sort();
        EXPECT_EQ(testsupport::FolderEntries(dir.path()), namesAfter) << "no temporary file is left behind";
    }
}

// A write into the file itself (here a file with a second name) that fails
// half way, past the largest size the process may write, gives the file its
// old bytes back.
TEST(FileReplacement, AFailedWriteIntoTheFileItselfLeavesTheOldBytes)
{
    QTemporaryDir dir(QDir::tempPath() + "/file-states-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/table.xml";
    const QString second = dir.path() + "/second.xml";
    makeFile(path, QByteArray(3000, 'o'), ::geteuid(), ::getegid(), 0644);
    ASSERT_EQ(::link(encoded(path).constData(), encoded(second).constData()), 0);
    const FileState before = testsupport::StateOf(path);
    const QString message = testsupport::RunInChild(ChildSetup{}, [&] {
        platform::FileReplacement replacement(path);
        QString reason;
        if (!replacement.Begin(reason) || !replacement.Write(QByteArray(12000, 'n'), reason))
            return QStringLiteral("not prepared: ") + reason;
        const rlimit size{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &size);
        return replacement.Commit(reason) ? QStringLiteral("saved past the limit") : reason;
    });
    EXPECT_EQ(message, "File too large");
    const FileState after = testsupport::StateOf(path);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(testsupport::StateOf(second).bytes, before.bytes);
    EXPECT_EQ(testsupport::FolderEntries(dir.path()), (QStringList{"second.xml", "table.xml"})) << "no temporary file is left behind";
}

// A disk that fills up during the save: the message gives the system's cause
// of the failing write, and the file keeps its old bytes.
TEST(FileReplacement, ADiskThatFillsUpIsNamedAsTheCauseAndTheFileIsKept)
{
    struct DiskCase {
        const char* name;
        qint64 oldSize;    // 0: no file yet
        qint64 filledWith; // bytes of another file on the disk
        qint64 newSize;
        bool secondName;
    };
    const DiskCase cases[] = {
        {"new file larger than the disk", 0, 0, 100 * 1024, false},
        {"replacement larger than the room left", 20 * 1024, 0, 60 * 1024, false},
        {"disk full before the save", 20 * 1024, 44 * 1024, 24 * 1024, false},
        {"file with a second name that must grow in place", 20 * 1024, 0, 40 * 1024, true},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(QDir::tempPath() + "/small-disk-XXXXXX");
        ASSERT_TRUE(dir.isValid());
        const QString message = testsupport::RunInChild(ChildSetup{}, [&]() -> QString {
            QString reason;
            if (!testsupport::MountSmallDisk(dir.path(), 64 * 1024, reason))
                return QStringLiteral("skip: ") + reason;
            const QString path = dir.path() + "/table.xml";
            const QByteArray old(c.oldSize, 'o');
            if (c.oldSize > 0) {
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size() || !f.flush())
                    return "no old file: " + f.errorString();
            }
            if (c.secondName && ::link(encoded(path).constData(), encoded(dir.path() + "/second.xml").constData()) != 0)
                return QStringLiteral("no second name");
            QFile filler(dir.path() + "/filler");
            if (c.filledWith > 0 && (!filler.open(QIODevice::WriteOnly) || !filler.write(QByteArray(c.filledWith, 'f'))))
                return QStringLiteral("no filler");
            filler.close();
            const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            QString error;
            if (platform::WriteFileAtomic(path, QByteArray(c.newSize, 'n'), &error))
                return QStringLiteral("saved on a full disk");
            QStringList problems;
            if (!error.contains(path) || !error.contains("No space left on device"))
                problems << "the message: " + error;
            QByteArray now;
            QFile saved(path);
            if (saved.open(QIODevice::ReadOnly))
                now = saved.readAll();
            if (now != old)
                problems << QStringLiteral("the file holds %1 bytes, not its old %2").arg(now.size()).arg(old.size());
            QFile second(dir.path() + "/second.xml");
            if (c.secondName && (!second.open(QIODevice::ReadOnly) || second.readAll() != old))
                problems << QStringLiteral("the second name lost the old bytes");
            if (QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != before)
                problems << QStringLiteral("a temporary file was left behind");
            return problems.join("; ");
        });
        if (message.startsWith("skip: ")) {
            std::printf("skipped \"%s\": the system allows no small disk of a test's own (%s)\n", c.name,
                        qPrintable(message));
            continue;
        }
        EXPECT_EQ(message, "");
    }
}

namespace {

QString writtenFile(const QString& Path, const QByteArray& Bytes)
{
    QString reason;
    EXPECT_TRUE(platform::ReplaceFile(Path, Bytes, reason)) << reason.toStdString();
    return Path;
}

} // namespace

// A save that read the file asks that it is still what it read, checked
// under the file's lock: another program's write, replacement or removal
// since is refused and the file left as that program left it; while one
// save holds the file, a second is refused; an untouched file is written.
TEST(FileReplacement, ASaveOverAFileItReadIsRefusedWhenAnotherWroteItOrHoldsIt)
{
    QTemporaryDir dir;
    const QString path = writtenFile(dir.path() + "/book.xlsx", "read");
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        const char* refusal; // empty: written
        QByteArray after;
    };
    const Case cases[] = {
        {"untouched", [] {}, "", "saved"},
        {"written by another program", [&] { writtenFile(path, "theirs"); }, "changed since it was loaded", "theirs"},
        {"removed by another program", [&] { QFile::remove(path); }, "changed since it was loaded", ""},
        {"saved by a second save of this program meanwhile",
         [&] {
             platform::FileReplacement second(path);
             QString reason;
             ASSERT_TRUE(second.Begin(reason)) << reason.toStdString();
             ASSERT_TRUE(second.Write("second", reason) && second.Commit(reason)) << reason.toStdString();
         },
         "changed since it was loaded", "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writtenFile(path, "read");
        platform::FileReplacement save(path);
        save.ExpectUnchanged(platform::StampOf(path));
        platform::SetBeforeReplacementLockForTesting([&](const QString&) { c.meanwhile(); });
        QString reason;
        const bool saved = save.Begin(reason) && save.Write("saved", reason) && save.Commit(reason);
        platform::SetBeforeReplacementLockForTesting({});
        EXPECT_EQ(saved, QString(c.refusal).isEmpty()) << reason.toStdString();
        EXPECT_TRUE(reason.contains(c.refusal)) << reason.toStdString();
        EXPECT_EQ(testsupport::StateOf(path).bytes, c.after);
        if (saved) {
            EXPECT_TRUE(save.WrittenStamp() == platform::StampOf(path)) << "a later save expects the file as written";
        }
    }

    // one save between its check and its write holds the file: a second one
    // is refused then, and the first writes
    writtenFile(path, "read");
    platform::FileReplacement first(path), second(path);
    QString reason;
    ASSERT_TRUE(first.Begin(reason)) << reason.toStdString();
    EXPECT_FALSE(second.Begin(reason));
    EXPECT_TRUE(reason.contains("another program holds the file locked")) << reason.toStdString();
    ASSERT_TRUE(first.Write("first", reason) && first.Commit(reason)) << reason.toStdString();
    EXPECT_EQ(testsupport::StateOf(path).bytes, "first");
}

// A save killed between its temporary file and the rename leaves that file
// beside the real one; the next save of the same file removes it, and
// nothing else of the folder.
TEST(FileReplacement, TheNextSaveRemovesTheTemporaryFileAKilledSaveLeft)
{
    QTemporaryDir dir;
    const QString path = writtenFile(dir.path() + "/big.xlsx", "old");
    const auto make = [&](const QString& Name, mode_t Mode) {
        QFile file(dir.path() + "/" + Name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        file.close();
        EXPECT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), Mode), 0);
    };
    make(".big.xlsx.~save.JPBXYG", 0600);
    make(".big.xlsx.backup", 0600);          // a user's file, six letters after the name too
    make(".big.xlsx.~save.kept", 0600);      // not a temporary name of this program
    make(".other.xlsx.~save.ABCDEF", 0600);  // another file's
    make(".big.xlsx.~save.USER01", 0644);    // not made as a temporary file is
    writtenFile(path, "new");
    QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    EXPECT_EQ(entries, QStringList({".big.xlsx.backup", ".big.xlsx.~save.USER01", ".big.xlsx.~save.kept",
                                    ".other.xlsx.~save.ABCDEF", "big.xlsx"}));
}
