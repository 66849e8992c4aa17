// Exports into a workbook or document the user already has edit that file:
// checked part by part and node by node against the file as python's
// openpyxl and python-docx made it, and as LibreOffice saved it.

#include "grid/engine/ExGrid.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

using platform::office::OleVariant;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

std::unique_ptr<TExStringGrid> textGrid(int Cols, int Rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(Cols);
    grid->SetRowCount(Rows);
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            grid->SetCells(c, r, QStringLiteral("g%1%2").arg(r).arg(c));
    return grid;
}

// Two sheets with formulas, number formats, a merged range, a column width,
// a styled empty cell, a chart and a defined name. The workbook has no
// calculation properties, so the save must add them where they belong.
const char* const reportBook = R"py(
import sys, re, zipfile, openpyxl
from openpyxl.styles import Font
from openpyxl.chart import BarChart, Reference
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Report"
ws["A1"] = "title"
ws["A1"].font = Font(bold=True)
ws["B2"] = 0.25
ws["B2"].number_format = "0.00%"
ws["C2"] = 7
ws["B3"].number_format = "0.000"
ws["D1"] = "=SUM(B2:C2)"
ws["D2"] = 3
ws["A5"] = "merged"
ws["E5"] = "=D1*2"
ws.merge_cells("A5:B6")
ws.column_dimensions["A"].width = 30
chart = BarChart()
chart.add_data(Reference(ws, min_col=2, min_row=2, max_col=3, max_row=2))
ws.add_chart(chart, "G2")
other = wb.create_sheet("Other")
other["A1"] = "=Report!D1"
other["B1"] = "other"
wb.defined_names.append(DefinedName("Total", attr_text="Report!$D$1"))
wb.save(sys.argv[1])
old = zipfile.ZipFile(sys.argv[1])
parts = [(i, old.read(i.filename)) for i in old.infolist()]
old.close()
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as out:
    for info, data in parts:
        if info.filename == "xl/workbook.xml":
            data = re.sub(rb"<calcPr[^>]*/>", b"", data)
        out.writestr(info, data)
)py";

// Compares the saved workbook with the original: the parts that differ, the
// target sheet without the written cells, the written cells' styles, the
// workbook part without its sheet list and calculation flag, and what
// openpyxl reads.
const char* const compareBooks = R"py(
import sys, re, zipfile, openpyxl
old, new = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
sheet, written = sys.argv[3], set(sys.argv[4].split(","))
names_old, names_new = set(old.namelist()), set(new.namelist())
print("changed", sorted(n for n in names_old if old.read(n) != new.read(n)), "added", sorted(names_new - names_old))
cell = re.compile(rb'<c r="([A-Z]+[0-9]+)"[^>]*?(?:/>|>.*?</c>)', re.S)
def without_written(x):
    return cell.sub(lambda m: b"" if m.group(1).decode() in written else m.group(0), x)
def styles(x):
    return {m.group(1).decode(): re.search(rb' s="(\d+)"', m.group(0).split(b">")[0]) for m in cell.finditer(x) if m.group(1).decode() in written}
if sheet in names_old:
    print("sheet kept", without_written(old.read(sheet)) == without_written(new.read(sheet)))
    o, n = styles(old.read(sheet)), styles(new.read(sheet))
    print("styles", sorted((r, o[r] and o[r].group(1).decode(), n[r] and n[r].group(1).decode()) for r in o))
def book_rest(x):
    return re.sub(rb"<calcPr[^>]*/>", b"", re.sub(rb"<sheets>.*?</sheets>", b"", x, flags=re.S))
print("book kept", book_rest(old.read("xl/workbook.xml")) == book_rest(new.read("xl/workbook.xml")))
print(re.search(rb"<calcPr[^>]*/>", new.read("xl/workbook.xml")).group(0).decode(), re.search(rb"<sheets>.*</sheets>", new.read("xl/workbook.xml")).group(0).decode())
wb = openpyxl.load_workbook(sys.argv[2])
r = wb["Report"]
print([[c.value for c in row] for row in r.iter_rows(min_row=1, max_row=5, max_col=5)])
print(r["A1"].font.b, r["B2"].number_format, r["B3"].number_format, r.merged_cells.ranges, r.column_dimensions["A"].width,
      wb.defined_names["Total"].attr_text, wb["Other"]["A1"].value, wb.sheetnames)
)py";

} // namespace

TEST(ExGridOfficeInPlace, SaveToXLSSheetIntoAnExistingSheetChangesOnlyTheWrittenCells)
{
    const QString path = TestFolder() + "/report.xlsx";
    const QString original = TestFolder() + "/report-original.xlsx";
    RunPython(reportBook, {original});
    ASSERT_TRUE(QFile::copy(original, path));
    textGrid(3, 3)->SaveToXLSSheet(path, "Report");
    const QString seen = RunPython(compareBooks, {original, path, "xl/worksheets/sheet1.xml", "A1,B1,C1,A2,B2,C2,A3,B3,C3"});
    EXPECT_EQ(seen.trimmed().toStdString(),
              "changed ['xl/workbook.xml', 'xl/worksheets/sheet1.xml'] added []\n"
              "sheet kept True\n"
              "styles [('A1', '1', '1'), ('B2', '2', '2'), ('B3', '3', '3'), ('C2', None, None)]\n"
              "book kept True\n"
              "<calcPr fullCalcOnLoad=\"1\"/> <sheets><sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" name=\"Report\" sheetId=\"1\" state=\"visible\" r:id=\"rId1\"/>"
              "<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" name=\"Other\" sheetId=\"2\" state=\"visible\" r:id=\"rId2\"/></sheets>\n"
              "[['g00', 'g01', 'g02', '=SUM(B2:C2)', None], ['g10', 'g11', 'g12', 3, None], ['g20', 'g21', 'g22', None, None], [None, None, None, None, None], ['merged', None, None, None, '=D1*2']]\n"
              "True 0.00% 0.000 [<MergedCellRange A5:B6>] 30.0 Report!$D$1 =Report!D1 ['Report', 'Other']");
}

TEST(ExGridOfficeInPlace, SaveToXLSSheetAddsASheetWithItsEntryRelationshipAndContentTypeOnly)
{
    const QString path = TestFolder() + "/added.xlsx";
    const QString original = TestFolder() + "/added-original.xlsx";
    RunPython(reportBook, {original});
    ASSERT_TRUE(QFile::copy(original, path));
    textGrid(2, 2)->SaveToXLSSheet(path, "Added & more");
    EXPECT_EQ(RunPython(compareBooks, {original, path, "none", ""}).trimmed().toStdString(),
              "changed ['[Content_Types].xml', 'xl/_rels/workbook.xml.rels', 'xl/workbook.xml'] added ['xl/worksheets/sheet3.xml']\n"
              "book kept True\n"
              "<calcPr fullCalcOnLoad=\"1\"/> <sheets><sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" name=\"Report\" sheetId=\"1\" state=\"visible\" r:id=\"rId1\"/>"
              "<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" name=\"Other\" sheetId=\"2\" state=\"visible\" r:id=\"rId2\"/>"
              "<sheet name=\"Added &amp; more\" sheetId=\"3\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rId5\"/></sheets>\n"
              "[['title', None, None, '=SUM(B2:C2)', None], [None, 0.25, 7, 3, None], [None, None, None, None, None], [None, None, None, None, None], ['merged', None, None, None, '=D1*2']]\n"
              "True 0.00% 0.000 [<MergedCellRange A5:B6>] 30.0 Report!$D$1 =Report!D1 ['Report', 'Other', 'Added & more']");
    // The relationships and content types gain one entry each and keep the rest.
    EXPECT_EQ(RunPython(R"py(
import sys, re, zipfile, openpyxl
old, new = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
for part, added in (("xl/_rels/workbook.xml.rels", rb'<Relationship Id="rId5" [^>]*/>'), ("[Content_Types].xml", rb'<Override PartName="/xl/worksheets/sheet3.xml"[^>]*/>')):
    a = re.search(added, new.read(part))
    print(a.group(0).decode(), new.read(part).replace(a.group(0), b"") == old.read(part))
print([[c.value for c in row] for row in openpyxl.load_workbook(sys.argv[2])["Added & more"].iter_rows()])
)py",
                        {original, path})
                  .trimmed()
                  .toStdString(),
              "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet3.xml\"/> True\n"
              "<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/> True\n"
              "[['g00', 'g01'], ['g10', 'g11']]");
}

TEST(ExGridOfficeInPlace, SaveToXLSIntoAWorkbookOpenInARunningServerKeepsItsOtherContent)
{
    const QString original = TestFolder() + "/open-original.xlsx";
    const QString path = TestFolder() + "/open-saved.xlsx";
    RunPython(reportBook, {original});
    const OleVariant excel = platform::office::CreateOleObject("excel.application");
    excel.Get("WorkBooks").Call("Open", {original});
    textGrid(3, 3)->SaveToXLS(path, false);
    excel.Call("Quit");
    const QStringList seen = RunPython(compareBooks, {original, path, "xl/worksheets/sheet1.xml", "A1,B1,C1,A2,B2,C2,A3,B3,C3"})
                                 .trimmed()
                                 .split('\n');
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen[0], "changed ['xl/workbook.xml', 'xl/worksheets/sheet1.xml'] added []");
    EXPECT_EQ(seen[1], "sheet kept True");
    EXPECT_EQ(seen[3], "book kept True");
    EXPECT_EQ(seen[5], "[['g00', 'g01', 'g02', '=SUM(B2:C2)', None], ['g10', 'g11', 'g12', 3, None], ['g20', 'g21', 'g22', None, None], "
                       "[None, None, None, None, None], ['merged', None, None, None, '=D1*2']]");
}

TEST(ExGridOfficeInPlace, SaveToXLSSheetIntoAnXlsFileIsRefusedAndLeavesItAlone)
{
    const QString path = TestFolder() + "/old.xls";
    RunPython(R"py(
import sys, xlwt
wb = xlwt.Workbook()
wb.add_sheet("Old").write(0, 0, "text")
wb.save(sys.argv[1])
)py",
              {path});
    const QByteArray before = testsupport::ReadFileBytes(path);
    try {
        textGrid(2, 2)->SaveToXLSSheet(path, "Old");
        ADD_FAILURE() << "saved into an .xls file";
    } catch (const EExGridError& e) {
        EXPECT_TRUE(e.Message().contains("old.xls")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("written as .xlsx only")) << e.Message().toStdString();
    }
    EXPECT_EQ(testsupport::ReadFileBytes(path), before);
}

namespace {

// Styled runs, a header and a footer, a picture, a table nested in a cell,
// a bookmark and a heading.
const char* const reportDocument = R"py(
import sys, io, struct, zlib, docx
from docx.oxml.ns import qn
def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b"")
d = docx.Document()
d.sections[0].header.paragraphs[0].text = "head"
d.sections[0].footer.paragraphs[0].text = "foot"
p = d.add_paragraph()
p.add_run("bold").bold = True
p.add_run(" and ")
p.add_run("italic").italic = True
d.add_picture(io.BytesIO(png()), width=docx.shared.Inches(0.5))
outer = d.add_table(rows=1, cols=2)
outer.cell(0, 0).text = "outer"
outer.cell(0, 1).add_table(rows=1, cols=1).cell(0, 0).text = "inner"
m = d.add_paragraph("marked")
start = docx.oxml.OxmlElement("w:bookmarkStart")
start.set(qn("w:id"), "0")
start.set(qn("w:name"), "Here")
end = docx.oxml.OxmlElement("w:bookmarkEnd")
end.set(qn("w:id"), "0")
m._p.append(start)
m._p.append(end)
d.add_heading("last", level=1)
d.save(sys.argv[1])
)py";

// The saved document against the original: the parts that differ, whether
// document.xml is the original with the title paragraph and the new table
// (and the paragraph after it) put in, what stands around the table, and
// the table's texts.
const char* const compareDocuments = R"py(
import sys, zipfile, docx
from docx.oxml.ns import qn
old, new = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
print("changed", sorted(n for n in old.namelist() if n not in new.namelist() or old.read(n) != new.read(n)), "added", sorted(set(new.namelist()) - set(old.namelist())))
was, now = old.read("word/document.xml"), new.read("word/document.xml")
title = b"<w:p><w:r><w:t>Grid title</w:t></w:r></w:p>"
h0 = now.index(b">g00<")
start = now.rindex(b"<w:tbl>", 0, h0)
end = now.index(b"</w:tbl>", h0) + len(b"</w:tbl>")
closing = now[end:end + 6] == b"<w:p/>"
rest = now[:start] + now[end + (6 if closing else 0):]
print("title", rest.count(title), "kept", rest.replace(title, b"", 1) == was, "closing paragraph", closing)
d = docx.Document(sys.argv[2])
kids = list(d.element.body.iterchildren())
def text(k):
    return "".join(t.text or "" for t in k.iter(qn("w:t")))
at = [i for i, k in enumerate(kids) if k.tag == qn("w:tbl") and text(k).startswith("g00")][0]
print(text(kids[0]), "|", text(kids[at - 1]), "| TABLE |", kids[at + 1].tag.split("}")[1], text(kids[at + 1]))
print([[c.text for c in r.cells] for r in d.tables[-1].rows], [p.text for p in d.paragraphs][:3])
)py";

} // namespace

TEST(ExGridOfficeInPlace, AppendToDocPutsTheTableAtTheBookmarkOrTheEndAndKeepsEveryOtherNode)
{
    const QString original = TestFolder() + "/report-original.docx";
    RunPython(reportDocument, {original});
    struct Case {
        const char* bookmark;
        const char* expected;
    };
    const Case cases[] = {
        // the bookmark follows the text of its paragraph: the table comes after it
        {"Here", "changed ['word/document.xml'] added []\n"
                 "title 1 kept True closing paragraph False\n"
                 "Grid title | marked | TABLE | p last\n"
                 "[['g00', 'g01', 'g02'], ['g10', 'g11', 'g12']] ['Grid title', 'bold and italic', '']"},
        {"Nowhere", "changed ['word/document.xml'] added []\n"
                    "title 1 kept True closing paragraph True\n"
                    "Grid title | last | TABLE | p \n"
                    "[['g00', 'g01', 'g02'], ['g10', 'g11', 'g12']] ['Grid title', 'bold and italic', '']"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookmark);
        const QString path = TestFolder() + "/report-" + c.bookmark + ".docx";
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        auto grid = textGrid(3, 2);
        grid->setWindowTitle("Grid title");
        grid->AppendToDoc(path, c.bookmark);
        EXPECT_EQ(RunPython(compareDocuments, {original, path}).trimmed().toStdString(), c.expected);
    }
}

namespace {

// A worksheet "Report" and a chart sheet "Chart1" after it.
const char* const chartSheetBook = R"py(
import sys, openpyxl
from openpyxl.chart import BarChart, Reference
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Report"
ws["A1"] = 1
ws["A2"] = 2
chart = BarChart()
chart.add_data(Reference(ws, min_col=1, min_row=1, max_row=2))
wb.create_chartsheet("Chart1").add_chart(chart)
wb.save(sys.argv[1])
)py";

} // namespace

TEST(ExGridOfficeInPlace, SaveToXLSSheetFindsSheetsWithoutRegardToCaseAndRefusesAChartSheetsName)
{
    const QString original = TestFolder() + "/charts-original.xlsx";
    RunPython(chartSheetBook, {original});
    const struct {
        const char* sheet;
        const char* refusal; // empty: written into Report
    } cases[] = {
        {"Chart1", "the workbook's sheet \"Chart1\" is not a worksheet"},
        {"CHART1", "the workbook's sheet \"Chart1\" is not a worksheet"},
        {"report", ""},
        {"REPORT", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QString path = TestFolder() + "/charts.xlsx";
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        const QByteArray before = testsupport::ReadFileBytes(path);
        QString failure;
        try {
            textGrid(2, 2)->SaveToXLSSheet(path, c.sheet);
        } catch (const EExGridError& e) {
            failure = e.Message();
        }
        const QString seen = RunPython(R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames, [[c.value for c in r] for r in wb["Report"].iter_rows(max_col=2)])
)py",
                                       {path})
                                 .trimmed();
        if (*c.refusal) {
            EXPECT_TRUE(failure.contains("charts.xlsx") && failure.contains(c.refusal)) << failure.toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(path), before);
            continue;
        }
        EXPECT_EQ(failure, "");
        EXPECT_EQ(seen, "['Report', 'Chart1'] [['g00', 'g01'], ['g10', 'g11']]");
    }
}

// A sheet name the workbook refuses leaves a running server's workbooks as
// they were: the copy of the file the export opened (or the workbook it
// added), with the sheet added for the name, is not left open there for a
// later export to write into or to save. An accepted name keeps its
// workbook open there.
TEST(ExGridOfficeInPlace, ARefusedSheetNameLeavesTheRunningServersWorkbooksAsTheyWere)
{
    const QString report = TestFolder() + "/names-report.xlsx";
    const QString charts = TestFolder() + "/names-charts.xlsx";
    const QString none = TestFolder() + "/names-none.xlsx";
    RunPython(reportBook, {report});
    RunPython(chartSheetBook, {charts});
    const OleVariant excel = platform::office::CreateOleObject("excel.application");
    excel.Get("WorkBooks").Call("Open", {report});
    // every open workbook with its sheets, and the active workbook's sheet
    const auto held = [&] {
        QStringList books;
        const OleVariant open = excel.Get("WorkBooks");
        for (int i = 1; i <= open.Get("Count").ToInt(); ++i) {
            const OleVariant book = open.Call("Item", {i});
            QStringList sheets;
            for (int s = 1; s <= book.Get("Sheets").Get("Count").ToInt(); ++s)
                sheets << book.Get("Sheets", {s}).Get("Name").ToText();
            books << QFileInfo(book.Get("FullName").ToText()).fileName() + ":" + sheets.join(',');
        }
        return books.join(' ') + " active " + excel.Get("ActiveWorkBook").Get("ActiveSheet").Get("Name").ToText();
    };
    const QString before = held();
    ASSERT_EQ(before, "names-report.xlsx:Report,Other active Report");
    const struct {
        QString path;
        QString name;
        const char* refusal;
    } cases[] = {
        {report, "History", "spreadsheet programs keep the name History for a sheet of their own"},
        {report, QString(32, u'x'), "a sheet name has at most 31 characters"},
        {report, "a:b", "a sheet name cannot hold any of the characters"},
        {charts, "chart1", "the workbook's sheet \"Chart1\" is not a worksheet"},
        {none, "History", "spreadsheet programs keep the name History for a sheet of their own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QByteArray bytes = testsupport::ReadFileBytes(c.path);
        QString failure = "saved";
        try {
            textGrid(2, 2)->SaveToXLSSheet(c.path, c.name);
        } catch (const EExGridError& e) {
            failure = e.Message();
        }
        EXPECT_TRUE(failure.contains(QFileInfo(c.path).fileName()) && failure.contains(c.refusal)) << failure.toStdString();
        EXPECT_EQ(held(), before);
        EXPECT_EQ(testsupport::ReadFileBytes(c.path), bytes);
    }
    EXPECT_FALSE(QFile::exists(none));
    textGrid(2, 2)->SaveToXLSSheet(report, "Added");
    EXPECT_EQ(held(), "names-report.xlsx:Report,Other names-report.xlsx:Report,Other,Added active Added");
    excel.Call("Quit");
}

TEST(ExGridOfficeInPlace, ABookmarkThatStandsInTheBodyPlacesTheTableThereAndStays)
{
    const QString original = TestFolder() + "/body-original.docx";
    // "BeforeTable" stands in the body before the user's table, "BeforeText"
    // before the paragraph "after".
    RunPython(R"py(
import sys, docx
from docx.oxml.ns import qn
d = docx.Document()
d.add_paragraph("first")
t = d.add_table(rows=1, cols=1)
t.cell(0, 0).text = "users"
after = d.add_paragraph("after")
d.add_paragraph("last")
for name, ident, block in (("BeforeTable", "1", t._tbl), ("BeforeText", "2", after._p)):
    start = docx.oxml.OxmlElement("w:bookmarkStart")
    start.set(qn("w:id"), ident)
    start.set(qn("w:name"), name)
    end = docx.oxml.OxmlElement("w:bookmarkEnd")
    end.set(qn("w:id"), ident)
    block.addprevious(start)
    block.addprevious(end)
d.save(sys.argv[1])
)py",
              {original});
    const struct {
        const char* bookmark;
        const char* order; // the body's children after the save
    } cases[] = {
        // an empty paragraph keeps the grid's table apart from the user's
        // (two tables with nothing between them are one table to Word)
        {"BeforeTable", "p:Grid title p:first bookmarkStart:BeforeTable bookmarkEnd tbl:g00g01 p: tbl:users "
                        "bookmarkStart:BeforeText bookmarkEnd p:after p:last"},
        {"beforetext", "p:Grid title p:first bookmarkStart:BeforeTable bookmarkEnd tbl:users "
                       "bookmarkStart:BeforeText bookmarkEnd p: tbl:g00g01 p:after p:last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bookmark);
        const QString path = TestFolder() + "/body.docx";
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        auto grid = textGrid(2, 1);
        grid->setWindowTitle("Grid title");
        grid->AppendToDoc(path, c.bookmark);
        EXPECT_EQ(RunPython(R"py(
import sys, docx
from docx.oxml.ns import qn
body = docx.Document(sys.argv[1]).element.body
def text(k):
    return "".join(t.text or "" for t in k.iter(qn("w:t")))
out = []
for k in body.iterchildren():
    tag = k.tag.split("}")[1]
    if tag == "bookmarkStart":
        out.append(tag + ":" + k.get(qn("w:name")))
    elif tag in ("p", "tbl"):
        out.append(tag + ":" + text(k))
    elif tag != "sectPr":
        out.append(tag)
print(" ".join(out))
)py",
                            {path})
                      .trimmed()
                      .toStdString(),
                  c.order);
    }
}

// What the user protected stays: the export is refused with the file named,
// whichever kind of file it writes.
TEST(ExGridOfficeInPlace, AReadOnlyWorkbookOrDocumentIsRefusedWithItsNameAndKept)
{
    const QString book = TestFolder() + "/kept.xlsx";
    const QString document = TestFolder() + "/kept.docx";
    RunPython(reportBook, {book});
    RunPython(reportDocument, {document});
    const struct {
        const char* what;
        QString path;
        std::function<void(TExStringGrid&)> save;
    } cases[] = {
        {"SaveToXLSSheet", book, [&](TExStringGrid& G) { G.SaveToXLSSheet(book, "Report"); }},
        {"SaveToXLS", book, [&](TExStringGrid& G) { G.SaveToXLS(book, true); }},
        {"AppendToDoc", document, [&](TExStringGrid& G) { G.AppendToDoc(document, "Here"); }},
        {"SaveToDOC", document, [&](TExStringGrid& G) { G.SaveToDOC(document, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(c.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = testsupport::ReadFileBytes(c.path);
        QString failure = "saved";
        try {
            c.save(*textGrid(2, 2));
        } catch (const Exception& e) {
            failure = e.Message();
        }
        EXPECT_TRUE(failure.contains(QFileInfo(c.path).fileName()) && failure.contains("the file is read-only"))
            << failure.toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(c.path), before);
        const QFile::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        EXPECT_EQ(QFile::permissions(c.path) & ~user, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

namespace {

const QString libreOfficeFixtures = QStringLiteral(CONFIGURATOR_FIXTURES "/office/");

// The file as LibreOffice reads it, converted to text (csv for a workbook's
// first sheet).
QString asLibreOfficeReadsIt(const QString& Path, const QString& Format)
{
    QFile converted(testsupport::ConvertWithLibreOffice(Path, Format));
    return converted.open(QIODevice::ReadOnly) ? QString::fromUtf8(converted.readAll()) : QString();
}

} // namespace

// Files saved by LibreOffice (its own parts, namespaces and array formulas)
// edit in place as openpyxl's do, and LibreOffice reads the written values.
TEST(ExGridOfficeInPlace, WorkbooksAndDocumentsSavedByLibreOfficeAreEditedInPlace)
{
    const QString original = libreOfficeFixtures + "LibreOfficeBook.xlsx";
    const QString path = TestFolder() + "/lo book.xlsx";
    ASSERT_TRUE(QFile::copy(original, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    textGrid(3, 4)->SaveToXLSSheet(path, "data");
    EXPECT_EQ(RunPython(R"py(
import sys, zipfile
old, new = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
print("changed", sorted(n for n in old.namelist() if old.read(n) != new.read(n)), "added", sorted(set(new.namelist()) - set(old.namelist())))
)py",
                        {original, path})
                  .trimmed(),
              // Other!A1 reads Data!D1, whose SUM reads written cells: its
              // stored result goes
              "changed ['xl/workbook.xml', 'xl/worksheets/sheet1.xml', 'xl/worksheets/sheet2.xml'] added []");
    EXPECT_EQ(RunPython(R"py(
import sys, re, zipfile, openpyxl
sheet = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml")
print(re.search(rb"<dimension[^>]*>", sheet).group(0).decode(), re.search(rb"<c r=\"C13\".*?</c>", sheet).group(0).decode())
ws = openpyxl.load_workbook(sys.argv[1], read_only=True)["Data"]
print([r for r in ws.iter_rows(max_row=4, max_col=4, values_only=True)])
)py",
                        {path})
                  .trimmed()
                  .toStdString(),
              // the array formula reads written cells: its stored result goes
              "<dimension ref=\"A1:D13\"/> <c r=\"C13\" s=\"0\" t=\"n\"><f aca=\"false\" t=\"array\" ref=\"C13:D13\">TRANSPOSE(B2:B3)*2</f></c>\n"
              "[('g00', 'g01', 'g02', '=SUM(B2:B3)'), ('g10', 'g11', 'g12', None), ('g20', 'g21', 'g22', None), ('g30', 'g31', 'g32', None)]");
    const QString csv = asLibreOfficeReadsIt(path, "csv");
    EXPECT_TRUE(csv.startsWith("g00,g01,g02,") && csv.contains("\ng30,g31,g32")) << csv.toStdString();

    // A grid that reaches row 13 writes C13 of the array but not D13.
    const QByteArray before = testsupport::ReadFileBytes(path);
    QString failure;
    try {
        textGrid(3, 13)->SaveToXLSSheet(path, "Data");
    } catch (const EExGridError& e) {
        failure = e.Message();
    }
    EXPECT_TRUE(failure.contains("lo book.xlsx") && failure.contains("cells C13:D13 hold one array formula")) << failure.toStdString();
    EXPECT_EQ(testsupport::ReadFileBytes(path), before);

    const QString document = TestFolder() + "/lo text.docx";
    ASSERT_TRUE(QFile::copy(libreOfficeFixtures + "LibreOfficeText.docx", document));
    QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner);
    auto grid = textGrid(2, 2);
    grid->setWindowTitle("Grid title");
    grid->AppendToDoc(document, "Here");
    EXPECT_EQ(RunPython(R"py(
import sys, docx
d = docx.Document(sys.argv[1])
print([p.text for p in d.paragraphs], [[c.text for c in r.cells] for t in d.tables for r in t.rows])
)py",
                        {document})
                  .trimmed()
                  .toStdString(),
              // the grid's table goes after "marked", right before the user's
              // table: an empty paragraph keeps the two apart
              "['Grid title', 'Report', 'marked', '', 'last'] [['g00', 'g01'], ['g10', 'g11'], ['users', '']]");
    const QString text = asLibreOfficeReadsIt(document, "txt:Text");
    EXPECT_TRUE(text.contains("g00") && text.contains("g11") && text.contains("users")) << text.toStdString();
}

// A sheet loaded into the grid and saved back unchanged keeps its numbers,
// dates, times and Booleans, so that formulas of other sheets over it give
// the same results; a text cell that reads as a number stays a text.
TEST(ExGridOfficeInPlace, ASheetLoadedAndSavedBackKeepsItsValueKinds)
{
    const QString path = TestFolder() + "/kinds-back.xlsx";
    const char* const cells = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Data"]
print([(type(c.value).__name__, str(c.value)) for row in ws.iter_rows(min_row=1, max_row=3, max_col=5) for c in row])
print([c.value for c in wb["Calc"]["A"]])
)py";
    RunPython(R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws.append([10, datetime.datetime(2024, 3, 7), datetime.time(6, 15), True, "007"])
ws.append([20, datetime.datetime(2023, 12, 31, 18, 0), datetime.time(23, 59, 59), False, "x"])
ws.append([30.25, datetime.datetime(1900, 1, 1), datetime.time(0, 0, 1), True, "-1.5"])
ws["E3"].data_type = "s"
calc = wb.create_sheet("Calc")
calc["A1"], calc["A2"] = "=SUM(Data!A1:A3)", "=MAX(Data!B1:B3)"
wb.save(sys.argv[1])
)py",
              {path});
    const QString before = RunPython(cells, {path});
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(path, "Data");
    ASSERT_EQ(grid->Cells(0, 0), "10");
    grid->SaveToXLSSheet(path, "Data");
    EXPECT_EQ(RunPython(cells, {path}).toStdString(), before.toStdString());
}

// What users met: a cell formatted as a time ("h:mm:ss", serial 0.573)
// showed the day 1899-12-30 before its time. A time of day shows as the
// locale's time alone (midnight too), a time with a day part keeps its
// date; saved back unchanged each keeps its serial and format, and a time
// the user typed over one goes in as a time.
TEST(ExGridOfficeInPlace, ATimeCellShowsItsTimeAndGoesBackAsTheSameSerial)
{
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const QString path = TestFolder() + "/times-back.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Zeiten"
for row, (value, form) in enumerate([(49540 / 86400, "h:mm:ss"), (0, "h:mm"), (0.75, "hh:mm AM/PM"), (1.5, "h:mm"), (0.25, "mm:ss")], 1):
    ws.cell(row, 1, value).number_format = form
wb.save(sys.argv[1])
)py",
              {path});
    // the stored serials and formats, as the file holds them
    const char* const stored = R"py(
import sys, re, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
print(re.findall(r'<c r="(A\d)"[^>]*?(?:t="(\w+)")?[^>]*>(?:<f>[^<]*</f>)?<v>([^<]*)</v>', xml))
import openpyxl
print([c.number_format for c in openpyxl.load_workbook(sys.argv[1])["Zeiten"]["A"]])
)py";
    const QString before = RunPython(stored, {path});
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(path, "Zeiten");
    const QStringList shown = {grid->Cells(0, 0), grid->Cells(0, 1), grid->Cells(0, 2), grid->Cells(0, 3), grid->Cells(0, 4)};
    EXPECT_EQ(shown, QStringList({"1:45:40 PM", "12:00:00 AM", "6:00:00 PM", "1/1/1900 12:00:00 PM", "6:00:00 AM"}));
    grid->SaveToXLSSheet(path, "Zeiten");
    EXPECT_EQ(RunPython(stored, {path}).toStdString(), before.toStdString());
    grid->SetCells(0, 2, "7:30:00 PM");
    grid->SaveToXLSSheet(path, "Zeiten");
    EXPECT_EQ(RunPython(R"py(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])["Zeiten"]["A3"]
print(type(c.value).__name__, c.value, c.number_format)
)py",
                        {path})
                  .trimmed()
                  .toStdString(),
              "time 19:30:00 hh:mm AM/PM");
}
