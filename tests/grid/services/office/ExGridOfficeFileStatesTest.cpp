// Exports into workbooks and documents other programs made (openpyxl,
// python-docx, LibreOffice), kept as users keep them: behind a symbolic
// link, owned by another user, in a folder that takes no new file, or
// writable only by their owner. Each export either edits the file exactly
// as it edits the same file in a plain folder (compared part by part, the
// file's owner, group, mode and link kept) or is refused naming the file and
// the cause, the file left whole.

#include "grid/engine/ExGrid.h"
#include "platform/core/files/FileReplacement.h"
#include "platform/core/text/StringList.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"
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

#include <sys/stat.h>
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

namespace {

// The shared stock list on sheet "Liste", with "Bestellung" reading its
// counts by address.
const char* const listAndOrderBook = R"py(
wb, ws = book("Liste")
put_rows(ws, 1, STOCK)
wb.create_sheet("Bestellung")["A1"] = "=Liste!B2*100"
wb.save(sys.argv[1])
)py";

QString copyOfListAndOrder(const QString& Made, const QString& Name)
{
    const QString path = testsupport::TestFolder() + u'/' + Name;
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(Made, path));
    EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    return path;
}

} // namespace

// Two users load the same list and export their edits back at the same
// moment; the second one's save lands between the first one's check of the
// sheet and its write (the seam runs it there). The first is then refused
// as changed since its load, and the second one's edit stays: never two
// successes of which one edit is gone.
TEST(ExGridOfficeFileStates, TwoExportsBackAtOnceNeverLoseAnEdit)
{
    const QString path = office_test::MadeBook(office_test::BookScript(listAndOrderBook), "two-users.xlsx");
    const auto first = office_test::LoadedSheet(path, "Liste");
    const auto second = office_test::LoadedSheet(path, "Liste");
    first->SetCells(1, 1, "31");
    second->SetCells(1, 3, "21");
    QString secondRefusal = "not run";
    platform::SetBeforeReplacementLockForTesting(
        [&](const QString&) { secondRefusal = office_test::RefusalOf([&] { second->SaveToXLSSheet(path, "Liste"); }); });
    const QString firstRefusal = office_test::RefusalOf([&] { first->SaveToXLSSheet(path, "Liste"); });
    platform::SetBeforeReplacementLockForTesting({});
    EXPECT_EQ(secondRefusal, "");
    EXPECT_TRUE(firstRefusal.contains("changed since it was loaded")) << firstRefusal.toStdString();
    const QString cells = office_test::EveryCellOf(path);
    EXPECT_TRUE(cells.contains("('B2', 'n', 30)") && cells.contains("('B4', 'n', 21)")) << cells.toStdString();
}

// The export back into the loaded sheet after another program renamed or
// removed that sheet, or removed the whole file: the sheet changed since the
// load, so the export is refused naming it and makes nothing (no new sheet
// "Liste" that Bestellung's formula would read, no new workbook).
TEST(ExGridOfficeFileStates, AnExportBackIntoASheetAnotherProgramRenamedOrRemovedIsRefused)
{
    const QString made = office_test::MadeBook(office_test::BookScript(listAndOrderBook), "vanishing.xlsx");
    const auto byPython = [](const char* Script) {
        return [Script](const QString& Path) { RunPython(QString::fromUtf8(Script), {Path}); };
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> meanwhile;
    } cases[] = {
        {"renamed", byPython("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nwb['Liste'].title = 'Lager2026'\n"
                             "wb.save(sys.argv[1])\n")},
        {"removed", byPython("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\ndel wb['Liste']\nwb.save(sys.argv[1])\n")},
        {"file removed", [](const QString& Path) { QFile::remove(Path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = copyOfListAndOrder(made, QStringLiteral("vanishing-%1.xlsx").arg(QString::fromUtf8(c.what).replace(' ', '-')));
        const auto grid = office_test::LoadedSheet(path, "Liste");
        grid->SetCells(1, 1, "33");
        c.meanwhile(path);
        const bool existed = QFileInfo::exists(path);
        office_test::ExpectExportBack(*grid, path, "Liste", "the sheet \"Liste\" changed since it was loaded");
        EXPECT_EQ(QFileInfo::exists(path), existed) << "nothing is made";
    }
}

// SaveToXLS replaces a workbook only where it is the program's own writing,
// judged by what the file holds: the same file with a cell added by hand is
// the user's and is kept.
TEST(ExGridOfficeFileStates, SaveToXLSKeepsAnOwnWorkbookThatAHandEdited)
{
    const QString path = testsupport::TestFolder() + "/own-then-edited.xlsx";
    QFile::remove(path);
    const auto grid = namedCellsGrid(3, 3);
    grid->SetCells(1, 1, "42");
    grid->SetCells(2, 2, "0.5");
    grid->SaveToXLS(path, true);
    EXPECT_EQ(office_test::RefusalOf([&] { grid->SaveToXLS(path, true); }), "") << "the program's own file is replaced";
    office_test::ReplaceInPart(path, "xl/worksheets/sheet1.xml", "</sheetData>",
                               R"(<row r="20"><c r="A20" t="inlineStr"><is><t>von Hand</t></is></c></row></sheetData>)");
    const QByteArray edited = testsupport::ReadFileBytes(path);
    const QString refusal = office_test::RefusalOf([&] { grid->SaveToXLS(path, true); });
    EXPECT_TRUE(refusal.contains("this program did not write as a whole")) << refusal.toStdString();
    EXPECT_TRUE(testsupport::ReadFileBytes(path) == edited);
    // the hand edit lands after the check found the program's own file:
    // the file judged is the one replaced, so the save is refused
    grid->SaveToXLS(path + ".own.xlsx", true);
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(path + ".own.xlsx", path));
    platform::SetBeforeReplacementLockForTesting([&](const QString&) {
        office_test::ReplaceInPart(path, "xl/worksheets/sheet1.xml", "</sheetData>",
                                   R"(<row r="20"><c r="A20" t="inlineStr"><is><t>von Hand</t></is></c></row></sheetData>)");
    });
    const QString late = office_test::RefusalOf([&] { grid->SaveToXLS(path, true); });
    platform::SetBeforeReplacementLockForTesting({});
    EXPECT_TRUE(late.contains("changed since")) << late.toStdString();
    EXPECT_TRUE(office_test::EveryCellOf(path).contains("von Hand")) << "the hand edit stays";
}

// Every office entry asks the one question of what it opens: a named pipe
// (which would wait for a writer for ever) is refused as no regular file.
TEST(ExGridOfficeFileStates, EveryOfficeEntryRefusesANamedPipe)
{
    QTemporaryDir dir;
    const QString book = dir.path() + "/pipe.xlsx", text = dir.path() + "/pipe.docx";
    ASSERT_EQ(::mkfifo(encoded(book).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(encoded(text).constData(), 0600), 0);
    const auto grid = namedCellsGrid(2, 2);
    const struct {
        const char* entry;
        std::function<void()> act;
    } entries[] = {
        {"GetXLSSheets", [&] { grid->GetXLSSheets(book); }},
        {"LoadFromXLSSheet", [&] { grid->LoadFromXLSSheet(book, "Liste"); }},
        {"LoadFromXLS", [&] { grid->LoadFromXLS(book); }},
        {"SaveToXLSSheet", [&] { grid->SaveToXLSSheet(book, "Liste"); }},
        {"SaveToXLS", [&] { grid->SaveToXLS(book, true); }},
        {"AppendToDoc", [&] { grid->AppendToDoc(text, "Here"); }},
        {"SaveToDOC", [&] { grid->SaveToDOC(text, true); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        const QString refusal = office_test::RefusalOf(e.act);
        EXPECT_TRUE(refusal.contains("it is not a regular file") && refusal.contains("pipe.")) << refusal.toStdString();
    }
}

namespace {

// Sheet "Liste": the stock (Art, Menge, Preis) and a Wert of each record
// computed with a factor from sheet "Bestellung" (B1 = 1), whose A1 reads
// Schrauben's amount; saved by LibreOffice, so the results are stored.
const char* const valuedListBook = R"py(
wb, ws = book("Liste")
put_rows(ws, 1, STOCK)
ws["D1"] = "Wert"
for r in (2, 3, 4):
    ws["D%d" % r] = "=B%d*C%d*Bestellung!$B$1" % (r, r)
order = wb.create_sheet("Bestellung")
order["A1"] = "=Liste!B2*100"
order["B1"] = 1
wb.save(sys.argv[1])
)py";

// What openpyxl reads: Muttern's amount, Wert's formula, and the cells of
// "Bestellung" A5 and B1.
const char* const valuedListRead = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws, order = wb["Liste"], wb["Bestellung"]
print(ws["B3"].value, ws["D3"].value, order["A5"].value, order["B1"].value)
)py";

void editedByPython(const QString& Path, const char* Edit)
{
    RunPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nws, order = wb['Liste'], wb['Bestellung']\n%1\n"
                             "wb.save(sys.argv[1])\n")
                  .arg(QString::fromUtf8(Edit)),
              {Path});
}

} // namespace

// Between the grid's load of a sheet and its export back, another program
// leaves the workbook alone, edits what the grid shows or what it does not
// show (another sheet, the stored results it computes again, a second grid
// of the program exporting into another sheet), inserts a row at the top,
// damages a part, cuts the file or removes it. The export judges the
// change by the records and the formulas that read them: it is written
// where they stayed (the stored results dropped, so LibreOffice computes
// them), and refused naming the file where they changed or the file no
// longer reads, the file byte for byte.
TEST(ExGridOfficeFileStates, AnExportBackJudgesAChangeSinceTheLoadByTheRecordsAndTheirReaders)
{
    const QString made = office_test::MadeBook(office_test::BookScript(valuedListBook), "valued.xlsx");
    office_test::MadeOverByLibreOffice(made);
    const struct {
        const char* what;
        std::function<void(const QString&)> meanwhile;
        // the refusal's words; none for a written export
        const char* refused;
        // what openpyxl reads, and Muttern's Wert as LibreOffice computes it
        const char* read;
        const char* computed;
    } cases[] = {
        {"unchanged", [](const QString&) {}, nullptr, "11 =B3*C3*Bestellung!$B$1 None 1", "2.75"},
        {"a value the grid shows", [](const QString& Path) { editedByPython(Path, "ws['C2'] = 0.6"); },
         "the sheet \"Liste\" changed since it was loaded", nullptr, nullptr},
        {"another sheet", [](const QString& Path) { editedByPython(Path, "order['A5'] = 'Notiz'"); }, nullptr,
         "11 =B3*C3*Bestellung!$B$1 Notiz 1", "2.75"},
        {"the stored results computed again", [](const QString& Path) {
             editedByPython(Path, "order['B1'] = 2");
             office_test::MadeOverByLibreOffice(Path);
         },
         nullptr, "11 =B3*C3*Bestellung!$B$1 None 2", "5.5"},
        {"a second grid's export into another sheet",
         [](const QString& Path) {
             auto second = office_test::LoadedSheet(Path, "Bestellung");
             second->SetCells(1, 0, "2");
             second->SaveToXLSSheet(Path, "Bestellung");
         },
         nullptr, "11 =B3*C3*Bestellung!$B$1 None 2", "5.5"},
        {"a row inserted at the top", [](const QString& Path) { editedByPython(Path, "ws.insert_rows(1)"); },
         "the sheet \"Liste\" changed since it was loaded", nullptr, nullptr},
        {"a mistyped end tag in a part",
         [](const QString& Path) { office_test::ReplaceInPart(Path, "xl/worksheets/sheet2.xml", "</sheetData>", "</sheetDta>"); },
         "valued-6.xlsx", nullptr, nullptr},
        {"cut in the middle",
         [](const QString& Path) {
             QFile file(Path);
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         "valued-7.xlsx", nullptr, nullptr},
        {"removed", [](const QString& Path) { QFile::remove(Path); }, "removed the file", nullptr, nullptr},
    };
    QStringList written;
    std::vector<const char*> computed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = copyOfListAndOrder(made, QStringLiteral("valued-%1.xlsx").arg(&c - cases));
        const auto grid = office_test::LoadedSheet(path, "Liste");
        grid->SetCells(1, 2, "11");
        c.meanwhile(path);
        const bool existed = QFileInfo::exists(path);
        const QString refusal = office_test::ExportBack(*grid, path, "Liste", c.refused);
        EXPECT_EQ(QFileInfo::exists(path), existed) << "nothing is made";
        if (c.refused)
            continue;
        ASSERT_EQ(refusal, QString());
        EXPECT_EQ(RunPython(valuedListRead, {path}).trimmed().toStdString(), c.read);
        written << path;
        computed.push_back(c.computed);
    }
    const QStringList copies = testsupport::ConvertWithLibreOffice(written, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(copies.size(), written.size());
    for (qsizetype i = 0; i < copies.size(); ++i)
        EXPECT_EQ(RunPython("import sys, openpyxl\nprint(openpyxl.load_workbook(sys.argv[1], data_only=True)['Liste']['D3'].value)\n",
                            {copies[i]})
                      .trimmed()
                      .toStdString(),
                  computed[size_t(i)])
            << written[i].toStdString();
}
