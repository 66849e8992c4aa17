#include "grid/engine/ExGrid.h"
#include "tests/grid/services/office/RecordingServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace officetest;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

std::unique_ptr<TExStringGrid> docGrid()
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(3);
    grid->SetRowCount(2);
    grid->Loaded();
    grid->setWindowTitle("Grid title");
    grid->SetCells(0, 0, "h0");
    grid->SetCells(1, 0, "h1");
    grid->SetCells(2, 0, "h2");
    grid->SetCells(0, 1, "left");
    grid->SetCells(1, 1, "right");
    grid->SetCells(2, 1, "centre");
    grid->OnGetAlignment = [](TObject*, int ARow, int ACol, TAlignment& HAlign, TVAlignment&) {
        if (ARow == 1 && ACol == 1)
            HAlign = taRightJustify;
        if (ARow == 1 && ACol == 2)
            HAlign = taCenter;
    };
    return grid;
}

const char* const tablesScript = R"(
import sys, docx
d = docx.Document(sys.argv[1])
t = d.tables[-1]
print(len(d.tables), len(t.rows), len(t.columns))
print([[c.text for c in r.cells] for r in t.rows])
print([str(c.paragraphs[0].alignment) for c in t.rows[1].cells])
print([p.text for p in d.paragraphs if p.text])
)";

} // namespace

TEST(ExGridOfficeDocument, RecordedCallsOfANewDocument)
{
    RecordingServer word("word.application");
    auto grid = docGrid();
    grid->SaveToDOC("out.docx");
    const QStringList calls = word.rec->calls;
    const QStringList head = {"Get Documents", "Call Documents.Add", "Put Documents.Add.ShowSpellingErrors = False",
                              "Get Selection", "Call Selection.TypeText(Grid title)", "Call Selection.TypeParaGraph",
                              "Call Documents.Add.Range(start=0,end=0)", "Get Documents.Add.Tables",
                              "Call Documents.Add.Tables.Add(<object>,numRows=2,numColumns=3)"};
    EXPECT_EQ(calls.mid(0, head.size()), head);
    EXPECT_TRUE(calls.contains("Put Documents.Add.Tables.Add(<object>,numRows=2,numColumns=3).Cell(Row=2,Column=2).Range.ParagraphFormat.Alignment = 2"));
    EXPECT_TRUE(calls.contains("Put Documents.Add.Tables.Add(<object>,numRows=2,numColumns=3).Cell(Row=2,Column=3).Range.ParagraphFormat.Alignment = 1"));
    EXPECT_EQ(calls.mid(calls.size() - 2), QStringList({"Call Documents.Add.SaveAs(out.docx)", "Call Quit"}));
    EXPECT_TRUE(word.rec->waitCursorThroughout);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The document's table holds what every table export writes: the whole grid
// with the fixed cells saved; without them the records alone, the fixed
// column and the title and footer rows coming back with their own switches.
TEST(ExGridOfficeDocument, TheTableHoldsTheFixedCellsAsTheSaveSwitchesSay)
{
    const struct {
        const char* name;
        bool cells, cols, rows;
        const char* table;
        const char* firstText;
    } cases[] = {
        {"fixed cells saved", true, false, false, "numRows=4,numColumns=3", "k00"},
        {"records alone", false, false, false, "numRows=2,numColumns=2", "r11"},
        {"fixed columns saved", false, true, false, "numRows=2,numColumns=3", "k10"},
        {"fixed rows saved", false, false, true, "numRows=4,numColumns=2", "t01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServer word("word.application");
        TExStringGrid grid;
        grid.SetColCount(3);
        grid.SetRowCount(4);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetFixedFooters(1);
        // "<kind><row><col>": the fixed column k, then the title row t, two
        // records r and the footer row f
        const char* const rowKinds = "trrf";
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 3; ++col)
                grid.SetCells(col, r, QChar::fromLatin1(col == 0 ? 'k' : rowKinds[r]) + QString::number(r) + QString::number(col));
        grid.SetSaveFixedCells(c.cells);
        grid.SetSaveFixedCols(c.cols);
        grid.SetSaveFixedRows(c.rows);
        grid.SaveToDOC("out.docx");
        const QStringList calls = word.rec->calls;
        const QString add = QStringLiteral("Call Documents.Add.Tables.Add(<object>,%1)").arg(QString::fromLatin1(c.table));
        EXPECT_TRUE(calls.contains(add)) << calls.join(u'\n').toStdString();
        const auto inserted = std::find_if(calls.begin(), calls.end(), [](const QString& call) { return call.contains(".InsertAfter("); });
        ASSERT_NE(inserted, calls.end());
        EXPECT_TRUE(inserted->endsWith(QStringLiteral(".InsertAfter(%1)").arg(QString::fromLatin1(c.firstText)))) << inserted->toStdString();
    }
}

TEST(ExGridOfficeDocument, PythonDocxFindsTheTableAlignmentsAndTitle)
{
    const QString path = TestFolder() + "/grid.docx";
    auto grid = docGrid();
    grid->SaveToDOC(path);
    const QStringList lines = RunPython(tablesScript, {path}).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "1 2 3");
    EXPECT_EQ(lines[1], "[['h0', 'h1', 'h2'], ['left', 'right', 'centre']]");
    EXPECT_EQ(lines[2], "['None', 'RIGHT (2)', 'CENTER (1)']");
    EXPECT_EQ(lines[3], "['Grid title']");
}

TEST(ExGridOfficeDocument, AppendGoesToTheBookmarkOrElseToTheEnd)
{
    const QString path = TestFolder() + "/base.docx";
    RunPython(R"(
import sys, docx
d = docx.Document()
d.add_paragraph("first")
p = d.add_paragraph("marked")
start = docx.oxml.OxmlElement("w:bookmarkStart")
start.set(docx.oxml.ns.qn("w:id"), "0")
start.set(docx.oxml.ns.qn("w:name"), "Here")
end = docx.oxml.OxmlElement("w:bookmarkEnd")
end.set(docx.oxml.ns.qn("w:id"), "0")
p._p.append(start)
p._p.append(end)
d.add_paragraph("last")
d.save(sys.argv[1])
)",
              {path});
    const char* const order = R"(
import sys, docx
d = docx.Document(sys.argv[1])
out = []
for b in d.element.body.iterchildren():
    if b.tag.endswith("}tbl"): out.append("TABLE")
    elif b.tag.endswith("}p"):
        t = "".join(x.text or "" for x in b.iter(docx.oxml.ns.qn("w:t")))
        if t: out.append(t)
print(out)
)";
    auto grid = docGrid();
    grid->AppendToDoc(path, "Here");
    // the bookmark stands after the paragraph's text, so the table follows it
    EXPECT_EQ(RunPython(order, {path}).trimmed().toStdString(), "['Grid title', 'first', 'marked', 'TABLE', 'last']");
    grid->AppendToDoc(path, "Nowhere");
    EXPECT_EQ(RunPython(order, {path}).trimmed().toStdString(), "['Grid title', 'Grid title', 'first', 'marked', 'TABLE', 'last', 'TABLE']");
}

TEST(ExGridOfficeDocument, AppendIntoADocumentThatBeginsWithATableKeepsEveryText)
{
    // Blanks between differently formatted words stand in runs of their own,
    // as word processors write them.
    const QString path = TestFolder() + "/table-first.docx";
    RunPython(R"(
import sys, docx
d = docx.Document()
t = d.add_table(rows=1, cols=2)
t.cell(0, 0).text = "first cell"
t.cell(0, 1).text = " "
p = d.add_paragraph()
for text, style in [("Fett", "b"), (" ", ""), ("kursiv", "i"), (" ", ""), ("unterstrichen", "u"), (" normal", "")]:
    r = p.add_run(text)
    r.bold, r.italic, r.underline = style == "b", style == "i", style == "u"
d.add_paragraph(" ")
d.save(sys.argv[1])
)",
              {path});
    auto grid = docGrid();
    grid->AppendToDoc(path, "");
    const QString seen = RunPython(R"(
import sys, docx
d = docx.Document(sys.argv[1])
print(len(d.tables), [[c.text for c in r.cells] for r in d.tables[0].rows])
print([p.text for p in d.paragraphs])
print(d.element.body[-3].tag.endswith("}tbl"), [[c.text for c in r.cells] for r in d.tables[-1].rows])
)",
                                   {path});
    EXPECT_EQ(seen.trimmed().toStdString(),
              "2 [['Grid title\\nfirst cell', ' ']]\n"
              "['Fett kursiv unterstrichen normal', ' ', '']\n"
              "True [['h0', 'h1', 'h2'], ['left', 'right', 'centre']]");
}

namespace {

// A letter with a paragraph and a table, a bookmark at the end of a cell's
// text; each test adds its own bookmarks before saving it.
const char* const bookmarkedLetter = R"(
import sys, docx
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
def mark(p, name, at_end):
    start, end = OxmlElement("w:bookmarkStart"), OxmlElement("w:bookmarkEnd")
    start.set(qn("w:id"), str(abs(hash(name)) % 1000)); start.set(qn("w:name"), name)
    end.set(qn("w:id"), start.get(qn("w:id")))
    if at_end:
        p._p.append(start); p._p.append(end)
    else:
        runs = p._p.findall(qn("w:r"))
        runs[0].addprevious(start); runs[0].addprevious(end)
d = docx.Document()
d.add_paragraph("first")
t = d.add_table(rows=1, cols=2)
t.cell(0, 0).text, t.cell(0, 1).text = "a", "b"
mark(t.cell(0, 1).paragraphs[0], "InCell", True)
)";

// For each (bookmark, layout): the document Make writes, with the grid
// appended at the bookmark, reads as the layout Layout prints.
void checkAppendLayouts(const QString& Make, const char* Layout, const std::vector<std::pair<const char*, const char*>>& Cases)
{
    for (const auto& [bookmark, expected] : Cases) {
        const QString path = TestFolder() + "/" + bookmark + ".docx";
        RunPython(Make, {path});
        auto grid = docGrid();
        grid->AppendToDoc(path, bookmark);
        EXPECT_EQ(RunPython(Layout, {path}).trimmed().toStdString(), expected) << bookmark;
    }
}

} // namespace

// Bookmarks where office programs keep them: in a table's cell, in a table
// nested in a cell, at the end of a paragraph (after a caption) and at its
// start. The grid's table stands where the bookmark is.
TEST(ExGridOfficeDocument, AppendGoesToBookmarksInTablesAndAtTheEndsOfParagraphs)
{
    const QString make = QString::fromUtf8(bookmarkedLetter) + QStringLiteral(R"(
inner = t.cell(0, 0).add_table(rows=1, cols=1)
inner.cell(0, 0).text = "n"
mark(inner.cell(0, 0).paragraphs[0], "Nested", False)
mark(d.add_paragraph("caption"), "AfterCaption", True)
d.add_paragraph("middle")
mark(d.add_paragraph("last"), "BeforeLast", False)
d.save(sys.argv[1])
)");
    const char* const layout = R"(
import sys, docx
from docx.oxml.ns import qn
def walk(el):
    out = []
    for b in el.iterchildren():
        if b.tag == qn("w:tbl"):
            rows = [[walk(tc) for tc in tr.iterchildren(qn("w:tc"))] for tr in b.iterchildren(qn("w:tr"))]
            out.append("GRID" if rows and rows[0] and rows[0][0] == ["h0"] else rows)
        elif b.tag == qn("w:p"):
            t = "".join(x.text or "" for x in b.iter(qn("w:t")))
            if t: out.append(t)
    return out
print(walk(docx.Document(sys.argv[1]).element.body))
)";
    checkAppendLayouts(make, layout, {
        {"InCell", "['Grid title', 'first', [[['a', [[['n']]]], ['b', 'GRID']]], 'caption', 'middle', 'last']"},
        {"Nested", "['Grid title', 'first', [[['a', [[['GRID', 'n']]]], ['b']]], 'caption', 'middle', 'last']"},
        {"AfterCaption", "['Grid title', 'first', [[['a', [[['n']]]], ['b']]], 'caption', 'GRID', 'middle', 'last']"},
        {"BeforeLast", "['Grid title', 'first', [[['a', [[['n']]]], ['b']]], 'caption', 'middle', 'GRID', 'last']"},
    });
}

// Bookmarks inside content controls (around blocks and inside a paragraph),
// a tracked move and custom XML: found, and the grid's table goes where the
// bookmark is (after a control, custom XML or move around whole blocks;
// before a paragraph whose text the bookmark precedes).
TEST(ExGridOfficeDocument, AppendFindsBookmarksInsideControlsMovesAndCustomXml)
{
    const char* const make = R"(
import sys, docx
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
d = docx.Document()
body = d.element.body
sect = body[-1]
def add(xml):
    sect.addprevious(parse_xml(xml.replace("<w:X ", "<w:X " + W + " ").replace("W_NS", W)))
add('<w:p W_NS><w:r><w:t>first</w:t></w:r></w:p>')
add('<w:sdt W_NS><w:sdtPr><w:alias w:val="Box"/></w:sdtPr><w:sdtContent><w:p><w:bookmarkStart w:id="1" w:name="InControl"/>'
    '<w:r><w:t>boxed</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p></w:sdtContent></w:sdt>')
add('<w:p W_NS><w:sdt><w:sdtPr/><w:sdtContent><w:bookmarkStart w:id="2" w:name="InlineControl"/><w:r><w:t>inline</w:t></w:r>'
    '<w:bookmarkEnd w:id="2"/></w:sdtContent></w:sdt></w:p>')
add('<w:p W_NS><w:moveTo w:id="9" w:author="a"><w:bookmarkStart w:id="3" w:name="Moved"/><w:r><w:t>moved</w:t></w:r>'
    '<w:bookmarkEnd w:id="3"/></w:moveTo></w:p>')
add('<w:customXml W_NS w:element="part"><w:p><w:bookmarkStart w:id="4" w:name="InCustom"/><w:r><w:t>custom</w:t></w:r>'
    '<w:bookmarkEnd w:id="4"/></w:p></w:customXml>')
add('<w:p W_NS><w:r><w:t>middle</w:t></w:r></w:p>')
add('<w:sdt W_NS><w:sdtContent><w:p><w:r><w:t>closing</w:t></w:r><w:bookmarkStart w:id="5" w:name="AtEnd"/>'
    '<w:bookmarkEnd w:id="5"/></w:p></w:sdtContent></w:sdt>')
d.save(sys.argv[1])
)";
    const char* const layout = R"(
import sys, docx
from docx.oxml.ns import qn
def walk(el):
    out = []
    for b in el.iterchildren():
        if b.tag == qn("w:tbl"):
            out.append("GRID")
        elif b.tag == qn("w:p"):
            t = "".join(x.text or "" for x in b.iter(qn("w:t")))
            if t: out.append(t)
        elif b.tag in (qn("w:sdt"), qn("w:customXml")):
            out.append(walk(b.find(qn("w:sdtContent")) if b.tag == qn("w:sdt") else b))
    return out
print(walk(docx.Document(sys.argv[1]).element.body))
)";
    checkAppendLayouts(make, layout, {
        {"InControl", "['Grid title', 'first', ['boxed'], 'GRID', 'inline', 'moved', ['custom'], 'middle', ['closing']]"},
        {"InlineControl", "['Grid title', 'first', ['boxed'], 'GRID', 'inline', 'moved', ['custom'], 'middle', ['closing']]"},
        {"Moved", "['Grid title', 'first', ['boxed'], 'inline', 'GRID', 'moved', ['custom'], 'middle', ['closing']]"},
        {"InCustom", "['Grid title', 'first', ['boxed'], 'inline', 'moved', ['custom'], 'GRID', 'middle', ['closing']]"},
        {"AtEnd", "['Grid title', 'first', ['boxed'], 'inline', 'moved', ['custom'], 'middle', ['closing'], 'GRID']"},
    });
}

// Bookmarks in a header, a footer, a text box of the body and a footnote:
// no table goes there, so the append is refused naming the bookmark and
// its place, and the document stays byte for byte; it never reports
// success for a table put at the document's end.
TEST(ExGridOfficeDocument, AppendToABookmarkWhereNoTableGoesIsRefusedNamingIt)
{
    const char* const make = R"(
import sys, docx
from docx.oxml import parse_xml
W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
d = docx.Document()
d.add_paragraph("first")
def mark(p, name, i):
    p._p.append(parse_xml('<w:bookmarkStart %s w:id="%d" w:name="%s"/>' % (W, i, name)))
    p._p.append(parse_xml('<w:bookmarkEnd %s w:id="%d"/>' % (W, i)))
section = d.sections[0]
section.header.paragraphs[0].text = "head"
mark(section.header.paragraphs[0], "Head", 1)
section.footer.paragraphs[0].text = "foot"
mark(section.footer.paragraphs[0], "Foot", 2)
V = 'xmlns:v="urn:schemas-microsoft-com:vml"'
box = d.add_paragraph("boxed")
box._p.append(parse_xml(
    '<w:r %s %s><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:bookmarkStart w:id="3" w:name="InBox"/>'
    '<w:r><w:t>in the box</w:t></w:r><w:bookmarkEnd w:id="3"/></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>' % (W, V)))
d.add_paragraph("last")
d.save(sys.argv[1])
)";
    struct Case {
        const char* bookmark;
        const char* refusal;
    };
    const Case cases[] = {
        {"Head", "The bookmark \"Head\" stands in a header of the document, where no table can be placed"},
        {"foot", "The bookmark \"foot\" stands in a footer of the document, where no table can be placed"},
        {"InBox", "The bookmark \"InBox\" stands in a text box of the document, where no table can be placed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookmark);
        const QString path = TestFolder() + "/elsewhere-" + c.bookmark + ".docx";
        RunPython(make, {path});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString failure;
        try {
            docGrid()->AppendToDoc(path, c.bookmark);
        } catch (const Exception& e) {
            failure = e.Message();
        }
        EXPECT_TRUE(failure.contains(QString::fromUtf8(c.refusal))) << failure.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == before) << "the refused append changed the document";
    }
}

// What users met: two appends to one bookmark put the second table right
// beside the first, which Word joins into one table. Each append keeps its
// own table, at a bookmark of the body and of a table's cell, before or
// after the bookmark's text: an empty paragraph stands between them.
TEST(ExGridOfficeDocument, TwoAppendsToOneBookmarkLeaveTwoTables)
{
    const QString make = QString::fromUtf8(bookmarkedLetter) + QStringLiteral(R"(
mark(t.cell(0, 0).paragraphs[0], "CellStart", False)
mark(d.add_paragraph("caption"), "AfterCaption", True)
d.add_paragraph("middle")
mark(d.add_paragraph("last"), "BeforeLast", False)
d.save(sys.argv[1])
)");
    // the grid's tables, and the tables that stand right beside another
    // (with no paragraph between them) in the body or in a cell
    const char* const tables = R"(
import sys, docx
from docx.oxml.ns import qn
body = docx.Document(sys.argv[1]).element.body
def first_cell(t):
    tc = t.find(qn("w:tr")).find(qn("w:tc"))
    return "".join(x.text or "" for p in tc.iterchildren(qn("w:p")) for x in p.iter(qn("w:t")))
grids = [t for t in body.iter(qn("w:tbl")) if first_cell(t) == "h0"]
joined = 0
for t in body.iter(qn("w:tbl")):
    n = t.getnext()
    while n is not None and n.tag not in (qn("w:p"), qn("w:tbl")):
        n = n.getnext()
    joined += n is not None and n.tag == qn("w:tbl")
print(len(grids), joined)
)";
    for (const char* bookmark : {"InCell", "CellStart", "AfterCaption", "BeforeLast"}) {
        const QString path = TestFolder() + "/twice-" + bookmark + ".docx";
        RunPython(make, {path});
        auto grid = docGrid();
        grid->AppendToDoc(path, bookmark);
        grid->AppendToDoc(path, bookmark);
        EXPECT_EQ(RunPython(tables, {path}).trimmed().toStdString(), "2 0") << bookmark;
    }
}

// What users met: a cell holding control characters was written with
// "_x0001_" in its text, which Word shows as those characters, and then
// with them left out without a word; a merged range's text stood again in
// its covered cell. A vertical tab is Word's line break, a carriage return
// (alone or before a line feed) ends the cell's paragraph as a line feed
// does, a form feed is Word's page break, 0x1E and
// 0x1F its non-breaking and optional hyphen; any other control character
// no document holds, and the save is refused naming it, the file kept byte
// for byte. A merged range's text stands once, its covered cells are empty.
TEST(ExGridOfficeDocument, ControlCharactersAndMergedCellsAreWrittenAsWordShowsThem)
{
    // the runs of the table's last cell: each element's name, a text's own
    const char* const lastCellRuns = R"(
import sys, zipfile, re
xml = zipfile.ZipFile(sys.argv[1]).read("word/document.xml").decode()
cell = re.findall(r"<w:tc>(.*?)</w:tc>", xml, re.S)[2]
out = []
for m in re.finditer(r"<w:(t|tab|br|cr|noBreakHyphen|softHyphen|p)\b([^>]*?)(/?)>(?:([^<]*)</w:t>)?", cell):
    name, attrs, empty, text = m.groups()
    out.append("t:" + (text or "") if name == "t" else "br:page" if 'w:type="page"' in attrs else name)
print(" ".join(out))
)";
    const struct {
        const char* name;
        QString text;
        // the runs of the cell as the document holds them; the refusal's
        // words instead
        const char* runs;
        const char* refused;
    } cases[] = {
        {"vertical tab", QString::fromUtf8("D\x0b" "1"), "p t:D br t:1", nullptr},
        {"carriage return before a line feed, and alone", QString::fromUtf8("D\r\n1\r2"), "p t:D p t:1 p t:2", nullptr},
        {"form feed and hyphens", QString::fromUtf8("D\x0c" "1\x1e" "2\x1f" "3"), "p t:D br:page t:1 noBreakHyphen t:2 softHyphen t:3", nullptr},
        {"start of heading", QString::fromUtf8("D\x01" "1"), nullptr, "the text \"D1\" holds the control character U+0001 (its character 2)"},
        {"escape", QString::fromUtf8("Ab\x1b"), nullptr, "the control character U+001B (its character 3)"},
    };
    QStringList written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + QStringLiteral("/controls-%1.docx").arg(&c - cases);
        auto grid = std::make_unique<TExStringGrid>();
        grid->SetColCount(3);
        grid->SetRowCount(2);
        grid->Loaded();
        grid->setWindowTitle("Grid title");
        grid->SetCells(0, 0, "M");
        grid->SetCells(1, 0, "own");
        grid->SetCells(2, 0, "plain");
        grid->SetCells(0, 1, "u");
        grid->SetCells(1, 1, "v");
        grid->SetCells(2, 1, "w");
        grid->MergeCells(0, 0, 2, 1);
        grid->SaveToDOC(path);
        const QByteArray before = testsupport::ReadFileBytes(path);
        grid->SetCells(2, 0, c.text);
        QString refusal;
        try {
            grid->SaveToDOC(path);
        } catch (const Exception& e) {
            refusal = e.Message();
        }
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refused))) << refusal.toStdString();
            EXPECT_TRUE(testsupport::ReadFileBytes(path) == before) << "the refused save changed the file";
            continue;
        }
        ASSERT_EQ(refusal, QString());
        EXPECT_EQ(RunPython(lastCellRuns, {path}).trimmed().toStdString(), c.runs);
        EXPECT_EQ(RunPython(R"(
import sys, docx
d = docx.Document(sys.argv[1])
print([[c.text for c in r.cells][:2] for r in d.tables[0].rows])
)",
                            {path})
                      .trimmed()
                      .toStdString(),
                  "[['M', ''], ['u', 'v']]");
        written << path;
    }
    // LibreOffice reads every written document, the lines of the cell too
    const QStringList texts = testsupport::ConvertWithLibreOffice(written, QStringLiteral("txt:Text"));
    ASSERT_EQ(texts.size(), written.size());
    for (const QString& text : texts) {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString shown = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(shown.contains(u'D') && shown.contains(u'1') && shown.contains(QStringLiteral("Grid title"))) << shown.toStdString();
    }
}
