// The export back into a sheet as users keep their files: another program
// may change the file between the grid's load and its export, a sheet may
// hold its rows and cells out of order, and a text may hold carriage
// returns. The export never writes over another program's changes (it is
// refused, the file byte for byte), writes each row and cell once and in
// order, and leaves a cell the grid did not change as the sheet held it.

#include "tests/grid/services/office/OfficeSheetFixture.h"
#include "grid/engine/ExGridDataSettings.h"

#include <QFile>

using namespace office_test;
using testsupport::ReadFileBytes;
using testsupport::RunPython;

namespace {

const char* const filedStockBook = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Daten"
for row in [("Art", "Menge", "Preis"), ("Schrauben", 30, 0.5), ("Muttern", 20, 0.1), ("Anker", 10, 0.2)]:
    ws.append(row)
wb.save(sys.argv[1])
)py";

// What openpyxl reads of the sheet "Daten" and the names of the sheets.
const char* const filedStockCells = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames, [[c.value for c in row] for row in wb["Daten"].iter_rows()])
)py";

TEST(ExGridOfficeSheetAsFiled, AnotherProgramsChangesAreNeverWrittenOver)
{
    const struct {
        const char* name;
        const char* otherProgram; // run on the file after the load; none: no other program
        bool refused;
        const char* after; // what openpyxl reads after a saved export
    } cases[] = {
        {"a value of the loaded sheet set",
         "ws['C3'] = 99", true, nullptr},
        {"a record inserted above the loaded ones",
         "ws.insert_rows(2); ws['A2'] = 'N\u00e4gel'; ws['B2'] = 100; ws['C2'] = 0.05", true, nullptr},
        {"another sheet added",
         "wb.create_sheet('Neu')['A1'] = 'x'", false,
         "['Daten', 'Neu'] [['Art', 'Menge', 'Preis'], ['Schrauben', 31, 0.5], ['Muttern', 20, 0.1], ['Anker', 10, 0.2]]"},
        {"the file written again unchanged",
         "pass", false,
         "['Daten'] [['Art', 'Menge', 'Preis'], ['Schrauben', 31, 0.5], ['Muttern', 20, 0.1], ['Anker', 10, 0.2]]"},
        {"no other program", nullptr, false,
         "['Daten'] [['Art', 'Menge', 'Preis'], ['Schrauben', 31, 0.5], ['Muttern', 20, 0.1], ['Anker', 10, 0.2]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(filedStockBook, QStringLiteral("filed_changed.xlsx"));
        auto grid = LoadedSheet(path, QStringLiteral("Daten"));
        if (c.otherProgram)
            RunPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1]); ws = wb['Daten']\n%1\nwb.save(sys.argv[1])\n")
                          .arg(QString::fromUtf8(c.otherProgram)),
                      {path});
        grid->SetCells(1, 1, QStringLiteral("31"));
        const QByteArray before = ReadFileBytes(path);
        const QString refusal = RefusalOf([&] { grid->SaveToXLSSheet(path, QStringLiteral("Daten")); });
        if (c.refused) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("filed_changed.xlsx"))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QStringLiteral("the sheet \"Daten\" changed since it was loaded"))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QStringLiteral("load it again"))) << refusal.toStdString();
            EXPECT_TRUE(ReadFileBytes(path) == before) << "the refused export changed the file";
            continue;
        }
        EXPECT_EQ(refusal, QString());
        EXPECT_EQ(RunPython(filedStockCells, {path}).trimmed(), QString::fromUtf8(c.after));
        // the grid's own export is no other program's change: the next
        // export back goes through
        grid->SetCells(1, 2, QStringLiteral("21"));
        EXPECT_EQ(RefusalOf([&] { grid->SaveToXLSSheet(path, QStringLiteral("Daten")); }), QString());
        EXPECT_TRUE(RunPython(filedStockCells, {path}).contains(QStringLiteral("['Muttern', 21, 0.1]")));
    }
}

// A workbook written by hand as some programs write theirs: Row2 and Row3
// are the sheet's rows 2 and 3 as XML, in the order given. D2 holds a
// shared string with a carriage return.
const char* const filedHandWrittenBook = R"py(
import sys, zipfile
ct = '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>'
rels = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>'
wb = '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Daten" sheetId="1" r:id="rId1"/></sheets></workbook>'
wbrels = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>'
sst = '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="6" uniqueCount="6"><si><t>Ort</t></si><si><t>Wert</t></si><si><t>Nr</t></si><si><t>Notiz</t></si><si><t>\u6771\u4eac</t></si><si><t xml:space="preserve">Zeile1_x000D_\nZeile2</t></si></sst>'
row2 = '<c r="A2" t="s"><v>4</v></c><c r="B2"><v>0.30000000000000004</v></c><c r="C2"><v>2</v></c><c r="D2" t="s"><v>5</v></c>'
if sys.argv[2] == "cells":
    row2 = '<c r="B2"><v>0.30000000000000004</v></c><c r="A2" t="s"><v>4</v></c><c r="C2"><v>2</v></c><c r="D2" t="s"><v>5</v></c>'
rows = ['<row r="2">' + row2 + '</row>', '<row r="3"><c r="A3" t="inlineStr"><is><t>Aachen</t></is></c><c r="B3"><v>1.5</v></c><c r="C3"><v>1</v></c></row>']
if sys.argv[2] == "rows":
    rows.reverse()
sheet = '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:D3"/><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c></row>' + ''.join(rows) + '</sheetData></worksheet>'
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for n, d in [("[Content_Types].xml", ct), ("_rels/.rels", rels), ("xl/workbook.xml", wb), ("xl/_rels/workbook.xml.rels", wbrels), ("xl/sharedStrings.xml", sst), ("xl/worksheets/sheet1.xml", sheet)]:
        z.writestr(n, d)
)py";

// Whether the sheet's XML holds each cell once and in order, then what
// openpyxl reads of rows 2 and 3.
const char* const filedCellsAsHeld = R"py(
import sys, re, zipfile, openpyxl
xml = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
cells = [(int(r), len(c), c) for c, r in re.findall(r'<c r="([A-Z]+)([0-9]+)"', xml)]
print("each cell once, in order" if cells == sorted(set(cells)) else cells)
ws = openpyxl.load_workbook(sys.argv[1])["Daten"]
print([[c.value for c in row] for row in ws.iter_rows(min_row=2, max_row=3)])
)py";

TEST(ExGridOfficeSheetAsFiled, RowsAndCellsOutOfOrderAreWrittenOnceInOrder)
{
    const struct {
        const char* name;
        const char* order; // "cells": row 2 holds B2 before A2; "rows": row 3 stands before row 2
        std::function<void(TExStringGrid&)> act;
        const char* rows; // openpyxl's rows 2 and 3 after the export back
    } cases[] = {
        {"a cell out of order edited", "cells", [](TExStringGrid& g) { g.SetCells(0, 1, QStringLiteral("Aachen-neu")); },
         "[['Aachen-neu', 0.30000000000000004, 2, 'Zeile1_x000D_\\nZeile2'], ['Aachen', 1.5, 1, None]]"},
        {"a cell beside one out of order edited", "cells", [](TExStringGrid& g) { g.SetCells(2, 1, QStringLiteral("5")); },
         "[['\u6771\u4eac', 0.30000000000000004, 5, 'Zeile1_x000D_\\nZeile2'], ['Aachen', 1.5, 1, None]]"},
        {"records sorted", "cells", [](TExStringGrid& g) { g.Sort(2, sdAscending); },
         "[['Aachen', 1.5, 1, None], ['\u6771\u4eac', 0.30000000000000004, 2, 'Zeile1_x000D_\\nZeile2']]"},
        {"a row out of order edited", "rows", [](TExStringGrid& g) { g.SetCells(1, 1, QStringLiteral("7")); },
         "[['\u6771\u4eac', 7, 2, 'Zeile1_x000D_\\nZeile2'], ['Aachen', 1.5, 1, None]]"},
        {"a row before one out of order edited", "rows", [](TExStringGrid& g) { g.SetCells(1, 2, QStringLiteral("8")); },
         "[['\u6771\u4eac', 0.30000000000000004, 2, 'Zeile1_x000D_\\nZeile2'], ['Aachen', 8, 1, None]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(filedHandWrittenBook, QStringLiteral("filed_order.xlsx"), {QString::fromUtf8(c.order)});
        auto grid = LoadedSheet(path, QStringLiteral("Daten"));
        c.act(*grid);
        ExpectExportBack(*grid, path, QStringLiteral("Daten"), nullptr);
        const QStringList read = RunPython(filedCellsAsHeld, {path}).trimmed().split(u'\n');
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0], QStringLiteral("each cell once, in order"));
        EXPECT_EQ(read[1], QString::fromUtf8(c.rows));
    }
}

TEST(ExGridOfficeSheetAsFiled, CellsTheGridDidNotChangeKeepTheirXml)
{
    // D2: the shared string "Zeile1\r\nZeile2"; the grid writes its texts
    // without carriage returns, and the cell is not the grid's change
    const char* const sharedD2 = R"(<c r="D2" t="s"><v>5</v></c>)";
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
    } cases[] = {
        {"another record's cell edited", [](TExStringGrid& g) { g.SetCells(1, 2, QStringLiteral("8")); }},
        {"a cell of the same record edited", [](TExStringGrid& g) { g.SetCells(1, 1, QStringLiteral("8")); }},
        {"nothing edited", [](TExStringGrid&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(filedHandWrittenBook, QStringLiteral("filed_cr.xlsx"), {QStringLiteral("in order")});
        auto grid = LoadedSheet(path, QStringLiteral("Daten"));
        c.act(*grid);
        ExpectExportBack(*grid, path, QStringLiteral("Daten"), nullptr);
        const QString sheet = RunPython("import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode())",
                                        {path});
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(sharedD2))) << sheet.toStdString();
        EXPECT_TRUE(RunPython(filedCellsAsHeld, {path}).contains(QStringLiteral("'Zeile1_x000D_\\nZeile2'")));
    }
}

} // namespace
