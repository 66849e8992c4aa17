// Exports into workbooks and documents other programs made (openpyxl,
// python-docx, LibreOffice), kept as users keep them: behind a symbolic
// link, owned by another user, in a folder that takes no new file, or
// writable only by their owner. Each export either edits the file exactly
// as it edits the same file in a plain folder (compared part by part, the
// file's owner, group, mode and link kept) or is refused naming the file and
// the cause, the file left whole.

#include "grid/engine/ExGrid.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileStates.h"
#include "tests/support/PythonCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <unistd.h>

using testsupport::Account;
using testsupport::RunPython;

namespace {

const QString storedFiles = QStringLiteral(CONFIGURATOR_FIXTURES "/office/");

// A workbook of two sheets ("Report" with a formula and a number format,
// "Other" reading it) and a document with a bookmark "Here", as python's
// openpyxl and python-docx make them.
const char* const usersFiles = R"py(
import sys, openpyxl, docx
from docx.oxml.ns import qn
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Report"
ws["A1"] = "title"
ws["B2"] = 0.25
ws["B2"].number_format = "0.00%"
ws["D1"] = "=SUM(B2:C2)"
wb.create_sheet("Other")["A1"] = "=Report!D1"
wb.save(sys.argv[1])
d = docx.Document()
d.sections[0].header.paragraphs[0].text = "head"
m = d.add_paragraph("marked")
start = docx.oxml.OxmlElement("w:bookmarkStart")
start.set(qn("w:id"), "0")
start.set(qn("w:name"), "Here")
end = docx.oxml.OxmlElement("w:bookmarkEnd")
end.set(qn("w:id"), "0")
m._p.append(start)
m._p.append(end)
d.add_paragraph("last")
d.save(sys.argv[2])
)py";

// The parts of the saved package that differ from the original's or are
// new, then every part of it with a digest of its bytes.
const char* const packageParts = R"py(
import sys, zipfile, hashlib
old, new = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
print("changed", sorted(n for n in old.namelist() if n not in new.namelist() or old.read(n) != new.read(n)),
      "added", sorted(set(new.namelist()) - set(old.namelist())))
for n in sorted(new.namelist()):
    print(n, hashlib.sha1(new.read(n)).hexdigest())
)py";

std::unique_ptr<TExStringGrid> namedCellsGrid(int Cols, int Rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(Cols);
    grid->SetRowCount(Rows);
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    grid->setWindowTitle("Grid title");
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            grid->SetCells(c, r, QStringLiteral("g%1%2").arg(r).arg(c));
    return grid;
}

struct FileKind {
    const char* what;
    QString original;
    std::function<void(const QString&)> save;
    // the parts the export writes; every other part keeps its bytes
    const char* changed;
};

enum class Outcome { Edited, Refused };

struct FileCase {
    const char* what;
    // places a copy of Original in Folder: the name the export is given and
    // the file it must edit
    std::function<std::pair<QString, QString>(const QString& Folder, const QString& Original, const Account& Other)> place;
    // the export reaches files as a user other than the super-user
    bool asOther;
    bool needsSuperUser;
    Outcome outcome;
    const char* reason;
};

QByteArray encoded(const QString& Path) { return QFile::encodeName(Path); }

QString copyOf(const QString& Original, const QString& Folder, mode_t Mode, const Account& Owner)
{
    QDir().mkpath(Folder);
    const QString path = Folder + "/" + QFileInfo(Original).fileName();
    EXPECT_TRUE(QFile::copy(Original, path));
    EXPECT_EQ(::chown(encoded(path).constData(), Owner.uid, Owner.gid), 0);
    EXPECT_EQ(::chmod(encoded(path).constData(), Mode), 0);
    return path;
}

std::vector<FileCase> fileCases()
{
    const Account self{::geteuid(), ::getegid()};
    const auto owned = [self](mode_t Mode, bool ByOther) {
        return [=](const QString& Folder, const QString& Original, const Account& Other) {
            const QString path = copyOf(Original, Folder, Mode, ByOther ? Other : self);
            return std::pair(path, path);
        };
    };
    const auto linked = [self](mode_t Mode) {
        return [=](const QString& Folder, const QString& Original, const Account&) {
            const QString real = copyOf(Original, Folder + "/real", Mode, self);
            const QString link = Folder + "/link " + QFileInfo(Original).fileName();
            EXPECT_TRUE(QFile::link("real/" + QFileInfo(Original).fileName(), link));
            return std::pair(link, real);
        };
    };
    return {
        {"symbolic link to the file", linked(0640), false, false, Outcome::Edited, ""},
        {"symbolic link to a read-only file", linked(0444), false, false, Outcome::Refused, "the file is read-only"},
        {"another user's file, saved by the super-user", owned(0640, true), false, true, Outcome::Edited, ""},
        {"the user's file in a folder that takes no new file", [](const QString& Folder, const QString& Original, const Account& Other) {
             const QString path = copyOf(Original, Folder + "/locked", 0604, Other);
             EXPECT_EQ(::chown(encoded(Folder + "/locked").constData(), Other.uid, Other.gid), 0);
             EXPECT_EQ(::chmod(encoded(Folder + "/locked").constData(), 0555), 0);
             return std::pair(path, path);
         },
         true, false, Outcome::Edited, ""},
        {"another user's file the user may only read", owned(0644, false), true, true, Outcome::Refused,
         "you have no permission to write the file"},
    };
}

} // namespace

TEST(ExGridOfficeFileStates, AnExportEditsTheUsersFileAsItStandsOrIsRefusedNamingTheCause)
{
    Account other{};
    ASSERT_TRUE(testsupport::OtherUser(other));
    const bool superUser = ::geteuid() == 0;
    QTemporaryDir dir(QDir::tempPath() + "/office-file-states-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0777), 0);
    const QString made = dir.path() + "/made";
    QDir().mkpath(made);
    RunPython(usersFiles, {made + "/openpyxl.xlsx", made + "/python-docx.docx"});
    const FileKind kinds[] = {
        {"workbook of openpyxl", made + "/openpyxl.xlsx", [](const QString& P) { namedCellsGrid(3, 3)->SaveToXLSSheet(P, "Report"); },
         "changed ['xl/worksheets/sheet1.xml'] added []"},
        {"workbook of LibreOffice", storedFiles + "LibreOfficeBook.xlsx",
         [](const QString& P) { namedCellsGrid(3, 4)->SaveToXLSSheet(P, "data"); },
         "changed ['xl/workbook.xml', 'xl/worksheets/sheet1.xml', 'xl/worksheets/sheet2.xml'] added []"},
        {"document of python-docx", made + "/python-docx.docx", [](const QString& P) { namedCellsGrid(2, 2)->AppendToDoc(P, "Here"); },
         "changed ['word/document.xml'] added []"},
        {"document of LibreOffice", storedFiles + "LibreOfficeText.docx",
         [](const QString& P) { namedCellsGrid(2, 2)->AppendToDoc(P, "Here"); }, "changed ['word/document.xml'] added []"},
    };
    int folders = 0;
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // the file as the export edits it in a plain folder
        const QString plain = copyOf(kind.original, dir.path() + "/plain" + QString::number(folders++), 0644, {::geteuid(), ::getegid()});
        kind.save(plain);
        const QString edited = RunPython(packageParts, {kind.original, plain}).trimmed();
        EXPECT_TRUE(edited.startsWith(QString::fromLatin1(kind.changed) + "\n")) << edited.toStdString();
        for (const FileCase& c : fileCases()) {
            SCOPED_TRACE(c.what);
            if (c.needsSuperUser && !superUser) {
                std::printf("skipped \"%s\": only the super-user can make another user's file\n", c.what);
                continue;
            }
            const QString folder = dir.path() + "/case" + QString::number(folders++);
            QDir().mkpath(folder);
            ASSERT_EQ(::chmod(encoded(folder).constData(), 0777), 0);
            const auto [name, file] = c.place(folder, kind.original, other);
            const testsupport::FileState before = testsupport::StateOf(file);
            const bool wasLink = testsupport::StateOf(name).link;
            const QStringList entries = testsupport::FolderEntries(folder);
            QString failure;
            {
                std::optional<testsupport::FileAccessAsOther> asOther;
                if (c.asOther)
                    asOther.emplace();
                try {
                    kind.save(name);
                } catch (const Exception& e) {
                    failure = e.Message();
                }
            }
            const testsupport::FileState after = testsupport::StateOf(file);
            EXPECT_EQ(testsupport::StateOf(name).link, wasLink) << "a link stays a link";
            EXPECT_EQ(testsupport::FolderEntries(folder), entries) << "no file is left behind";
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_TRUE(after.owner == before.owner && after.group == before.group)
                << after.owner << ":" << after.group << " was " << before.owner << ":" << before.group;
            ::chmod(encoded(folder + "/locked").constData(), 0777);
            if (c.outcome == Outcome::Refused) {
                EXPECT_TRUE(failure.contains(QFileInfo(name).fileName()) && failure.contains(c.reason)) << failure.toStdString();
                EXPECT_TRUE(after.bytes == before.bytes) << "the refused export changed the file";
                continue;
            }
            ASSERT_EQ(failure, "");
            EXPECT_EQ(RunPython(packageParts, {kind.original, file}).trimmed(), edited);
        }
    }
}
