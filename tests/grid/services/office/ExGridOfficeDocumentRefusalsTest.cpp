// The files a document export must leave alone: a document or workbook of
// another program that a SaveToDOC would replace, and a document whose
// protection keeps it from changes. Each is refused naming the file and
// what is wrong, and stays byte for byte (a link stays a link); the files
// the export may write (its own earlier document, an empty file, a
// protection that is not enforced) are written.

#include "tests/grid/services/office/OfficeSheetFixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ReadFileBytes;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

std::unique_ptr<TExStringGrid> stockGrid()
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->Loaded();
    grid->setWindowTitle("Stock");
    grid->SetCells(0, 0, "Part");
    grid->SetCells(1, 0, "Count");
    grid->SetCells(0, 1, "Bolt");
    grid->SetCells(1, 1, "40");
    return grid;
}

// A letter with a header and two paragraphs, as a word processor saves it.
const char* const letterScript = R"(
import sys, docx
d = docx.Document()
d.sections[0].header.paragraphs[0].text = "Müller GmbH"
d.add_paragraph("Dear Sir,")
d.add_paragraph("the offer follows.")
d.save(sys.argv[1])
)";

// A workbook with a formula, as a spreadsheet script saves it.
const char* const formulaBookScript = R"(
import sys, openpyxl
b = openpyxl.Workbook()
s = b.active
s["A1"] = 2
s["A2"] = "=A1*21"
b.save(sys.argv[1])
)";

// A document whose settings enforce a protection (or name one not enforced).
const char* const protectedDocScript = R"(
import sys, docx
from docx.oxml import parse_xml
d = docx.Document()
d.add_paragraph("Contract text")
edit, enforcement = sys.argv[2], sys.argv[3]
d.settings.element.append(parse_xml(
    '<w:documentProtection xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
    'w:edit="%s" w:enforcement="%s"/>' % (edit, enforcement)))
d.save(sys.argv[1])
)";

} // namespace

// A SaveToDOC never replaces a file it did not write: a word processor's
// letter or a spreadsheet's workbook, with CreateNewDocument true or false,
// named directly or through a symbolic link.
TEST(ExGridOfficeDocumentRefusals, SaveToDocRefusesToReplaceAnotherProgramsFile)
{
    struct Case {
        const char* name;
        const char* make;
        bool createNew;
        bool throughLink;
    };
    const Case cases[] = {
        {"letter.docx", letterScript, true, false},
        {"letter-active.docx", letterScript, false, false},
        {"book.xlsx", formulaBookScript, true, false},
        {"linked-letter.docx", letterScript, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString real = TestFolder() + "/others-" + QString::fromLatin1(c.name);
        QFile::remove(real);
        RunPython(c.make, {real});
        QString target = real;
        if (c.throughLink) {
            target = TestFolder() + "/link-to-" + QString::fromLatin1(c.name);
            QFile::remove(target);
            ASSERT_TRUE(QFile::link(real, target));
        }
        const QByteArray before = ReadFileBytes(real);
        const QString failure = office_test::RefusalOf([&] { stockGrid()->SaveToDOC(target, c.createNew); });
        EXPECT_TRUE(failure.contains(QFileInfo(target).fileName())) << failure.toStdString();
        EXPECT_TRUE(failure.contains("the file exists and holds a document or file this program did not write as a whole; "
                                     "it is not replaced"))
            << failure.toStdString();
        EXPECT_TRUE(ReadFileBytes(real) == before) << "the refused export changed the file";
        EXPECT_EQ(QFileInfo(target).isSymLink(), c.throughLink);
    }
}

// What SaveToDOC may replace: its own earlier document and an empty file.
TEST(ExGridOfficeDocumentRefusals, SaveToDocReplacesItsOwnDocumentAndAnEmptyFile)
{
    const QString own = TestFolder() + "/own-export.docx";
    QFile::remove(own);
    stockGrid()->SaveToDOC(own);
    auto changed = stockGrid();
    changed->SetCells(1, 1, "41");
    changed->SaveToDOC(own, false);
    const char* const cells = R"(
import sys, docx
print([[c.text for c in r.cells] for r in docx.Document(sys.argv[1]).tables[0].rows])
)";
    EXPECT_EQ(RunPython(cells, {own}).trimmed(), "[['Part', 'Count'], ['Bolt', '41']]");

    const QString empty = TestFolder() + "/empty.docx";
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    stockGrid()->SaveToDOC(empty);
    EXPECT_EQ(RunPython(cells, {empty}).trimmed(), "[['Part', 'Count'], ['Bolt', '40']]");
}

// A document protected against changes takes no appended table: the
// refusal says so and how far the protection goes; a protection named but
// not enforced, or one that allows every edit, lets the append through.
TEST(ExGridOfficeDocumentRefusals, AppendToADocumentProtectedAgainstChangesIsRefused)
{
    struct Case {
        const char* edit;
        const char* enforcement;
        const char* refusal; // empty: the table is appended
    };
    const Case cases[] = {
        {"readOnly", "1", "the document is protected against changes (it may only be read); it is not changed"},
        {"readOnly", "true", "the document is protected against changes (it may only be read)"},
        {"comments", "1", "the document is protected against changes (only comments may be added)"},
        {"forms", "on", "the document is protected against changes (only its form fields may be filled in)"},
        {"trackedChanges", "1", "the document is protected against changes (it may only be changed with its changes tracked)"},
        {"readOnly", "0", ""},
        {"none", "1", ""},
    };
    const char* const tables = R"(
import sys, docx
print(len(docx.Document(sys.argv[1]).tables))
)";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.enforcement);
        const QString path = TestFolder() + "/protected-" + c.edit + "-" + c.enforcement + ".docx";
        QFile::remove(path);
        RunPython(protectedDocScript, {path, c.edit, c.enforcement});
        const QByteArray before = ReadFileBytes(path);
        const QString failure = office_test::RefusalOf([&] { stockGrid()->AppendToDoc(path, QString()); });
        if (*c.refusal == 0) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(RunPython(tables, {path}).trimmed(), "1");
            continue;
        }
        EXPECT_TRUE(failure.contains(QFileInfo(path).fileName())) << failure.toStdString();
        EXPECT_TRUE(failure.contains(c.refusal)) << failure.toStdString();
        EXPECT_TRUE(ReadFileBytes(path) == before) << "the refused append changed the document";
    }
}
