// Saving a workbook or document over the files a user's folder holds: each
// export either edits the real file in place or is refused with the file's
// name, and the file's bytes, mode, owner and links are compared before and
// after. Every export runs in a child process, so that it can run as another
// user than the super-user (whom no permission stops) and with a limit on
// the size of the files it writes (a disk that fills up).

#include "platform/office/OleAutomation.h"
#include "platform/office/document/WordDocument.h"
#include "platform/office/workbook/Workbook.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileStates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::office;
using testsupport::Account;
using testsupport::ChildSetup;
using testsupport::FileState;
using testsupport::RunAs;

namespace {

QByteArray encoded(const QString& Path) { return QFile::encodeName(Path); }

bool isWorkbook(const QString& Path) { return Path.endsWith(".xlsx"); }

// A workbook whose first sheet holds "old" in A1, or a document whose text is "old".
void makeFile(const QString& Path)
{
    if (isWorkbook(Path)) {
        const OleVariant app = CreateOleObject("excel.application");
        const OleVariant book = app.Get("WorkBooks").Call("Add");
        book.Get("Sheets", {1}).Get("Range", {"A1"}).Put("Value", "old");
        book.Call("SaveAs", {Path});
        app.Call("Quit");
    } else {
        const OleVariant app = CreateOleObject("word.application");
        app.Get("Documents").Call("Add");
        app.Get("Selection").Call("TypeText", {"old"});
        app.Get("ActiveDocument").Call("SaveAs", {Path});
        app.Call("Quit");
    }
}

// Text that does not pack, so that the saved file outgrows the old one.
QString noise(int Seed)
{
    QString text;
    quint32 x = quint32(Seed) * 2654435761u + 1;
    for (int i = 0; i < 400; ++i) {
        x = x * 1103515245u + 12345u;
        text += QChar(u'!' + char16_t((x >> 16) % 90));
    }
    return text;
}

// The export: an existing file is opened, written and saved in place; a
// missing one is made and saved under the name.
void exportTo(const QString& Path)
{
    if (isWorkbook(Path)) {
        const OleVariant app = CreateOleObject("excel.application");
        const bool exists = QFileInfo::exists(Path);
        const OleVariant book = exists ? app.Get("WorkBooks").Call("Open", {Path}) : app.Get("WorkBooks").Call("Add");
        OleArray values(40, 2, 0);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 2; ++c)
                values.At(r, c) = r == 0 && c == 0 ? QStringLiteral("new") : noise(r * 2 + c);
        book.Get("Sheets", {1}).Get("Range", {"A1:B40"}).Put("Value", OleVariant(std::move(values)));
        exists ? book.Call("Save") : book.Call("SaveAs", {Path});
        app.Call("Quit");
    } else {
        const OleVariant app = CreateOleObject("word.application");
        const bool exists = QFileInfo::exists(Path);
        if (exists)
            app.Get("Documents").Call("Open", {Path});
        else
            app.Get("Documents").Call("Add");
        app.Get("Selection").Call("TypeText", {QStringLiteral("new ") + noise(1) + noise(2) + noise(3)});
        app.Get("ActiveDocument").Call("SaveAs", {Path});
        app.Call("Quit");
    }
}

// The text the saved file begins with: A1 of the first sheet, or the first paragraph's first word.
QString firstText(const QString& Path)
{
    if (isWorkbook(Path)) {
        const Workbook book = ReadWorkbook(Path);
        const auto& cells = book.Sheets.front().Cells;
        const auto it = cells.find({1, 1});
        return it == cells.end() ? QString() : it->second.ToText();
    }
    return ReadDocx(Path).Blocks.front().Paragraph.Text.section(u' ', 0, 0);
}

// Runs the export in a child process; "" when it saved, else the error's text.
QString exportInChild(const QString& Path, const ChildSetup& Setup)
{
    return testsupport::RunInChild(Setup, [&Path] {
        try {
            exportTo(Path);
        } catch (const EOleError& e) {
            return e.Message().isEmpty() ? QStringLiteral("(an error without text)") : e.Message();
        }
        return QString();
    });
}

void chownTo(const QString& Path, const Account& User)
{
    ASSERT_EQ(::lchown(encoded(Path).constData(), User.uid, User.gid), 0) << Path.toStdString();
}

void chmodTo(const QString& Path, mode_t Mode) { ASSERT_EQ(::chmod(encoded(Path).constData(), Mode), 0) << Path.toStdString(); }

struct Target {
    QString exportPath; // what the export is given
    QString realFile;   // the file it must edit (a link's target)
    QString alsoSees;   // another name of the same file, or empty
};

enum class Outcome { Edited, Refused };

struct TargetCase {
    const char* name;
    const char* file; // name of the file (its extension chooses workbook or document)
    ChildSetup child;
    // Makes the files in the folder (writable by every user) and names the target.
    std::function<Target(const QString& Folder, const QString& File, const Account& Other)> setup;
    Outcome outcome;
    const char* reason;   // part of the refusal's text
    int modeAfter;        // the edited file's mode; -1: the mode it had
    bool ownerKept;       // the edited file keeps its owner and group
    bool needsSuperUser;  // the case makes files of other users
};

Target plainFile(const QString& Folder, const QString& File, mode_t Mode, const Account* Owner)
{
    const QString path = Folder + "/" + File;
    makeFile(path);
    if (Owner && ::geteuid() == 0)
        chownTo(path, *Owner);
    chmodTo(path, Mode);
    return {path, path, {}};
}

const Account rootAccount{0, 0};

// The locks "another program" (the test, outside the exporting child)
// holds on the case's file, released when the next case begins.
std::vector<int>& heldLocks()
{
    static std::vector<int> fds;
    return fds;
}

void releaseHeldLocks()
{
    for (const int fd : heldLocks())
        ::close(fd);
    heldLocks().clear();
}

enum class HeldBy { Flock, Fcntl, OfficeLockFile, OwnerFile };

// A file another program has open: locked with flock or an fcntl write
// lock (of the file's own open, as a lock of the whole process would end
// at the test's first read of the file), or named by an office program's
// lock file beside it, as LibreOffice writes one, or the other office
// program's owner file (Owner: its name, "~$" and the file's by default).
Target heldFile(const QString& Folder, const QString& File, HeldBy By, const QString& Owner = {})
{
    Target t = plainFile(Folder, File, 0644, &rootAccount);
    if (By == HeldBy::OfficeLockFile) {
        QFile lock(Folder + "/.~lock." + File + "#");
        EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(",Jemand Anders,host,17.12.2026 12:00,file:///home/jemand/.config/libreoffice/4;");
        return t;
    }
    if (By == HeldBy::OwnerFile) {
        // the other office program's owner file: the user's name after a
        // length byte, padded to byte 54, then again in UTF-16
        QByteArray owner(1, char(11));
        owner += "Jemand Ärm";
        owner.resize(54, ' ');
        const QString name = QStringLiteral("Jemand Ärmel");
        owner += char(name.size());
        owner += char(0);
        for (const QChar c : name) {
            owner += char(c.unicode() & 0xff);
            owner += char(c.unicode() >> 8);
        }
        owner.resize(162, '\0');
        QFile lock(Folder + "/" + (Owner.isEmpty() ? "~$" + File : Owner));
        EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(owner);
        return t;
    }
    const int fd = ::open(encoded(t.realFile).constData(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_EQ(By == HeldBy::Flock ? ::flock(fd, LOCK_EX) : ::fcntl(fd, F_OFD_SETLK, &lock), 0);
    heldLocks().push_back(fd);
    return t;
}

std::vector<TargetCase> targetCases()
{
    using C = ChildSetup;
    const auto owned = [](mode_t Mode, bool ByOther) {
        return [Mode, ByOther](const QString& Folder, const QString& File, const Account& Other) {
            return plainFile(Folder, File, Mode, ByOther ? &Other : &rootAccount);
        };
    };
    const auto secondName = [](const QString& Folder, const QString& File, const Account&) {
        Target t = plainFile(Folder, File, 0644, &rootAccount);
        const QString second = Folder + "/second name " + File;
        EXPECT_EQ(::link(encoded(t.realFile).constData(), encoded(second).constData()), 0);
        t.alsoSees = second;
        return t;
    };
    const auto linked = [](mode_t Mode) {
        return [Mode](const QString& Folder, const QString& File, const Account& Other) {
            QDir().mkpath(Folder + "/real");
            chmodTo(Folder + "/real", 0777);
            Target t = plainFile(Folder + "/real", File, Mode, &Other);
            const QString link = Folder + "/link-" + File;
            EXPECT_TRUE(QFile::link("real/" + File, link));
            return Target{link, t.realFile, {}};
        };
    };
    return {
        {"writable file, odd mode kept", "book.xlsx", C{}, owned(0604, false), Outcome::Edited, "", -1, true, false},
        {"writable document, mode kept", "text.docx", C{}, owned(0640, false), Outcome::Edited, "", -1, true, false},
        {"read-only file, as the super-user", "book.xlsx", C{}, owned(0444, false), Outcome::Refused,
         "the file is read-only", 0, false, false},
        {"read-only document, as the super-user", "text.docx", C{}, owned(0400, false), Outcome::Refused,
         "the file is read-only", 0, false, false},
        {"read-only file of the user", "book.xlsx", C{RunAs::Other}, owned(0444, true), Outcome::Refused,
         "the file is read-only", 0, false, false},
        {"another user's file the user may only read", "book.xlsx", C{RunAs::Other}, owned(0644, false),
         Outcome::Refused, "no permission to write", 0, false, true},
        // the folder takes no new file, so the saved content is written into the file
        {"writable file in a read-only folder", "book.xlsx", C{RunAs::Other},
         [](const QString& Folder, const QString& File, const Account& Other) {
             QDir().mkpath(Folder + "/locked");
             Target t = plainFile(Folder + "/locked", File, 0644, &Other);
             chownTo(Folder + "/locked", Other);
             chmodTo(Folder + "/locked", 0555);
             return t;
         },
         Outcome::Edited, "", -1, true, false},
        {"symbolic link to a writable file", "book.xlsx", C{RunAs::Other}, linked(0640), Outcome::Edited, "", -1, true, false},
        {"symbolic link to a document", "text.docx", C{RunAs::Other}, linked(0664), Outcome::Edited, "", -1, true, false},
        {"symbolic link to a read-only file", "book.xlsx", C{RunAs::Other}, linked(0444), Outcome::Refused,
         "the file is read-only", 0, false, false},
        {"symbolic link to a file not there yet", "book.xlsx", C{RunAs::Other},
         [](const QString& Folder, const QString& File, const Account&) {
             const QString link = Folder + "/link-" + File;
             EXPECT_TRUE(QFile::link(File, link));
             return Target{link, Folder + "/" + File, {}};
         },
         Outcome::Edited, "", 0644, false, false},
        {"new workbook, usual umask", "book.xlsx", C{}, [](const QString& Folder, const QString& File, const Account&) {
             return Target{Folder + "/" + File, Folder + "/" + File, {}};
         },
         Outcome::Edited, "", 0644, false, false},
        {"new document, private umask", "text.docx", C{RunAs::Running, RLIM_INFINITY, 077},
         [](const QString& Folder, const QString& File, const Account&) {
             return Target{Folder + "/" + File, Folder + "/" + File, {}};
         },
         Outcome::Edited, "", 0600, false, false},
        // a file with a second name is written into, so that both names see the new content
        {"workbook with a second hard link", "book.xlsx", C{}, secondName, Outcome::Edited, "", -1, false, false},
        {"document with a second hard link", "text.docx", C{}, secondName, Outcome::Edited, "", -1, false, false},
        {"disk full at the copy", "book.xlsx", C{RunAs::Running, 512}, owned(0644, false), Outcome::Refused,
         "File too large", 0, false, false},
        {"disk full at the rewrite", "book.xlsx", C{RunAs::Running, 0},
         owned(0644, false), Outcome::Refused, "File too large", 0, false, false},
        {"group-writable file of another user in a shared folder", "book.xlsx", C{RunAs::Other},
         [](const QString& Folder, const QString& File, const Account& Other) {
             const Account sharedGroup{0, Other.gid};
             return plainFile(Folder, File, 0664, &sharedGroup);
         },
         Outcome::Edited, "", -1, true, true},
        {"another user's file, saved by the super-user", "book.xlsx", C{}, owned(0640, true), Outcome::Edited, "", -1,
         true, true},
        {"workbook another program holds locked (flock)", "book.xlsx", C{},
         [](const QString& Folder, const QString& File, const Account&) { return heldFile(Folder, File, HeldBy::Flock); },
         Outcome::Refused, "another program holds the file locked", 0, false, false},
        {"document another program holds locked (fcntl)", "text.docx", C{},
         [](const QString& Folder, const QString& File, const Account&) { return heldFile(Folder, File, HeldBy::Fcntl); },
         Outcome::Refused, "another program holds the file locked", 0, false, false},
        {"workbook an office program has open (its lock file beside it)", "book.xlsx", C{},
         [](const QString& Folder, const QString& File, const Account&) { return heldFile(Folder, File, HeldBy::OfficeLockFile); },
         Outcome::Refused, "open in another program (by Jemand Anders, its lock file .~lock.book.xlsx#", 0, false, false},
        {"workbook the other office program has open (its owner file beside it)", "book.xlsx", C{},
         [](const QString& Folder, const QString& File, const Account&) { return heldFile(Folder, File, HeldBy::OwnerFile); },
         Outcome::Refused, "open in another program (by Jemand Ärmel, its lock file ~$book.xlsx", 0, false, false},
        {"document the other office program has open (its owner file beside it)", "text.docx", C{},
         [](const QString& Folder, const QString& File, const Account&) { return heldFile(Folder, File, HeldBy::OwnerFile); },
         Outcome::Refused, "open in another program (by Jemand Ärmel, its lock file ~$text.docx", 0, false, false},
        // the owner file of a long name drops the name's first letters
        {"document with a long name the other office program has open", "Lagerbestand.docx", C{},
         [](const QString& Folder, const QString& File, const Account&) {
             return heldFile(Folder, File, HeldBy::OwnerFile, "~$gerbestand.docx");
         },
         Outcome::Refused, "open in another program (by Jemand Ärmel, its lock file ~$gerbestand.docx", 0, false, false},
        {"workbook of eight letters the other office program has open", "Document.xlsx", C{},
         [](const QString& Folder, const QString& File, const Account&) {
             return heldFile(Folder, File, HeldBy::OwnerFile, "~$cument.xlsx");
         },
         Outcome::Refused, "open in another program (by Jemand Ärmel, its lock file ~$cument.xlsx", 0, false, false},
        {"workbook of seven letters the other office program has open", "Bestand.xlsx", C{},
         [](const QString& Folder, const QString& File, const Account&) {
             return heldFile(Folder, File, HeldBy::OwnerFile, "~$estand.xlsx");
         },
         Outcome::Refused, "open in another program (by Jemand Ärmel, its lock file ~$estand.xlsx", 0, false, false},
        {"a short name's owner file keeps the whole name: another's is no lock", "Brief.docx", C{},
         [](const QString& Folder, const QString& File, const Account&) {
             return heldFile(Folder, File, HeldBy::OwnerFile, "~$ief.docx");
         },
         Outcome::Edited, "", -1, false, false},
        {"spaces and non-ASCII letters in folder and name", "Grüße Tabelle €.xlsx", C{RunAs::Other},
         [](const QString& Folder, const QString& File, const Account& Other) {
             QDir().mkpath(Folder + "/Dossier été");
             chmodTo(Folder + "/Dossier été", 0777);
             return plainFile(Folder + "/Dossier été", File, 0664, &Other);
         },
         Outcome::Edited, "", -1, true, false},
    };
}

} // namespace

TEST(SaveTarget, EachTargetIsEditedInPlaceOrRefusedWithItsNameAndLeftWhole)
{
    Account other{};
    const bool haveOther = testsupport::OtherUser(other);
    const bool superUser = ::geteuid() == 0;
    for (TargetCase c : targetCases()) {
        SCOPED_TRACE(c.name);
        releaseHeldLocks();
        if (c.child.as == RunAs::Other && !haveOther) {
            std::printf("skipped \"%s\": no user other than the super-user exists\n", c.name);
            continue;
        }
        if (c.needsSuperUser && !superUser) {
            std::printf("skipped \"%s\": only the super-user can make another user's file\n", c.name);
            continue;
        }
        QTemporaryDir dir(QDir::tempPath() + "/save-target-XXXXXX");
        ASSERT_TRUE(dir.isValid());
        chmodTo(dir.path(), 0777);
        const QString folder = dir.path() + "/shared folder";
        QDir().mkpath(folder);
        chmodTo(folder, 0777);
        const Target t = c.setup(folder, c.file, other);
        if (c.child.sizeLimit == 0) // the limit lies between the old file's size and the new one's
            c.child.sizeLimit = rlim_t(QFileInfo(t.realFile).size() + 2048);
        const FileState before = testsupport::StateOf(t.realFile);
        const bool wasLink = testsupport::StateOf(t.exportPath).link;
        const QStringList filesBefore = testsupport::FolderEntries(dir.path());

        const QString message = exportInChild(t.exportPath, c.child);
        const FileState after = testsupport::StateOf(t.realFile);
        chmodTo(dir.path() + "/shared folder", 0777); // the cleaning may enter every folder
        for (const QString& sub : {QStringLiteral("locked"), QStringLiteral("real")})
            if (QFileInfo::exists(folder + "/" + sub))
                chmodTo(folder + "/" + sub, 0777);

        EXPECT_EQ(testsupport::StateOf(t.exportPath).link, wasLink) << "a link stays a link";
        if (c.outcome == Outcome::Refused) {
            EXPECT_TRUE(message.contains(QFileInfo(t.exportPath).fileName())) << message.toStdString();
            EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
            EXPECT_FALSE(message.contains("Unknown error")) << message.toStdString();
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(testsupport::FolderEntries(dir.path()), filesBefore) << "no file is left behind";
            if (!t.alsoSees.isEmpty()) {
                EXPECT_EQ(testsupport::StateOf(t.alsoSees).bytes, before.bytes);
            }
            continue;
        }
        ASSERT_EQ(message, "") << message.toStdString();
        ASSERT_TRUE(after.exists);
        EXPECT_EQ(firstText(t.realFile), "new");
        if (!t.alsoSees.isEmpty()) {
            EXPECT_EQ(testsupport::StateOf(t.alsoSees).bytes, after.bytes) << "every name of the file sees the new content";
        }
        EXPECT_EQ(int(after.mode), c.modeAfter < 0 ? int(before.mode) : c.modeAfter);
        if (c.ownerKept) {
            EXPECT_TRUE(after.owner == before.owner && after.group == before.group)
                << after.owner << ":" << after.group << " was " << before.owner << ":" << before.group;
        }
        if (before.exists) {
            EXPECT_EQ(after.group, before.group) << "the group is kept where the saving user may keep it";
        }
        QStringList expected = filesBefore;
        if (!before.exists)
            expected << QDir(dir.path()).relativeFilePath(t.realFile);
        expected.sort();
        EXPECT_EQ(testsupport::FolderEntries(dir.path()), expected) << "no temporary file is left behind";
    }
    releaseHeldLocks();
}

TEST(SaveTarget, AProgramThatHoldsTheFileOpenKeepsReadingTheWholeOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/held.xlsx";
    makeFile(path);
    const QByteArray before = testsupport::StateOf(path).bytes;
    QFile held(path);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    exportTo(path);
    EXPECT_EQ(held.readAll(), before) << "the holder's file is not cut or rewritten under it";
    EXPECT_EQ(firstText(path), "new");
}
