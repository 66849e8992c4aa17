// What reads a sheet's records from outside its own formulas keeps reading
// the same values after an export back, or the export is refused naming it
// and the file stays byte for byte: a heading typed over a table's header
// renames its column, and every structured reference to it takes the new
// name (cells of every sheet, defined names, the table's own calculated
// column); a reference over a span of sheets is checked on each of them;
// a chart shows its series' cells; a hyperlink that names the workbook's
// own file goes to its place as "#" does; a print area and print titles
// print their rows, and a shape stays with the row it is anchored to.
// openpyxl and LibreOffice read what the export left.

#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

#include <QFile>
#include <QFileInfo>

using office_test::BookScript;
using office_test::ExpectExportBack;
using office_test::LoadedSheet;
using office_test::MadeBook;
using office_test::MadeOverByLibreOffice;
using testsupport::RunPython;

namespace {

void sortUpBySecondColumn(TExStringGrid& Grid) { Grid.Sort(1, sdAscending); }

// Sheet "Liste": the title "Bestand März" in A1 and the table "Bestand" in
// A2:D5 (Art, Menge, Preis and the calculated column Wert = Menge * Preis);
// E1 sums its amounts by the table's column; sheet "Bericht" twice that in
// A1 and the defined name Mengen (the column) summed in A2; the formula
// given in A3. "ambiguous": the column Preis is named "Menge" in the
// table's part, Menge is named "Anzahl".
const QString renamedColumnBook = BookScript(R"py(
from openpyxl.worksheet.table import Table, TableFormula
from openpyxl.workbook.defined_name import DefinedName
wb, ws = book("Liste")
ws["A1"] = "Bestand März"
put_rows(ws, 2, (STOCK[0] + ("Wert",),) + STOCK[1:])
for r in (3, 4, 5):
    ws.cell(r, 4, "=Bestand[[#This Row],[Menge]]*Bestand[[#This Row],[Preis]]")
ws["F1"] = "=SUM(Bestand[Menge])"
t = Table(displayName="Bestand", ref="A2:D5")
t._initialise_columns()
for column, name in zip(t.tableColumns, ("Art", "Menge", "Preis", "Wert")):
    column.name = name
t.tableColumns[3].calculatedColumnFormula = TableFormula(attr_text="Bestand[[#This Row],[Menge]]*Bestand[[#This Row],[Preis]]")
if sys.argv[2] == "ambiguous":
    t.tableColumns[1].name = "Anzahl"
    t.tableColumns[2].name = "Menge"
ws.add_table(t)
other = wb.create_sheet("Bericht")
other["A1"] = "=SUM(Bestand[Menge])*2"
wb.defined_names.append(DefinedName("Mengen", attr_text="Bestand[Menge]"))
other["A2"] = "=SUM(Mengen)"
if sys.argv[3]:
    other["A3"] = sys.argv[3]
wb.save(sys.argv[1])
)py");

// The formulas openpyxl reads (F1, Bericht A1:A2, the name, the table's
// columns and calculated formula) and what LibreOffice computes from
// LibreOffice's copy.
const char* const renamedColumnRead = R"py(
import sys, openpyxl
saved, computed = openpyxl.load_workbook(sys.argv[1]), openpyxl.load_workbook(sys.argv[2], data_only=True)
ws, other = saved["Liste"], saved["Bericht"]
table = ws.tables["Bestand"]
print(ws["F1"].value, other["A1"].value, other["A2"].value, saved.defined_names["Mengen"].attr_text)
calculated = table.tableColumns[3].calculatedColumnFormula
print([c.name for c in table.tableColumns], calculated.attr_text if calculated else None, ws["D3"].value)
print(computed["Liste"]["F1"].value, computed["Bericht"]["A1"].value, computed["Bericht"]["A2"].value,
      [computed["Liste"].cell(r, 4).value for r in (3, 4, 5)])
)py";

} // namespace

// A heading typed over the header of a table's column renames the column;
// the references to it take the new name, so every value computes as
// before. Where a reference cannot be renamed for sure, the export is
// refused naming the formula, the table and the column.
TEST(ExGridOfficeOutsideReaders, AHeadingTypedOverATablesHeaderRenamesEveryReferenceToItsColumn)
{
    const char* const computed = "60 120 60 [15, 2.5, 2]";
    const struct {
        const char* name;
        const char* layout;
        const char* formula; // in Bericht!A3
        const char* heading; // typed over Menge
        bool saveFixedCells;
        const char* refusal;
        const char* read;
        bool readOnly = false; // the file may not be written
    } cases[] = {
        {"a plain new name", "plain", "", "Anzahl", true, nullptr,
         "=SUM(Bestand[Anzahl]) =SUM(Bestand[Anzahl])*2 =SUM(Mengen) Bestand[Anzahl]\n"
         "['Art', 'Anzahl', 'Preis', 'Wert'] Bestand[[#This Row],[Anzahl]]*Bestand[[#This Row],[Preis]] "
         "=Bestand[[#This Row],[Anzahl]]*Bestand[[#This Row],[Preis]]"},
        {"a name with a blank", "plain", "", "Menge neu", true, nullptr,
         "=SUM(Bestand[[Menge neu]]) =SUM(Bestand[[Menge neu]])*2 =SUM(Mengen) Bestand[[Menge neu]]\n"
         "['Art', 'Menge neu', 'Preis', 'Wert'] Bestand[[#This Row],[Menge neu]]*Bestand[[#This Row],[Preis]] "
         "=Bestand[[#This Row],[Menge neu]]*Bestand[[#This Row],[Preis]]"},
        {"a name with brackets", "plain", "", "Menge [kg]", true, nullptr,
         "=SUM(Bestand[[Menge '[kg']]]) =SUM(Bestand[[Menge '[kg']]])*2 =SUM(Mengen) Bestand[[Menge '[kg']]]\n"
         "['Art', 'Menge [kg]', 'Preis', 'Wert'] Bestand[[#This Row],[Menge '[kg']]]*Bestand[[#This Row],[Preis]] "
         "=Bestand[[#This Row],[Menge '[kg']]]*Bestand[[#This Row],[Preis]]"},
        // LibreOffice's copy: what it computes after the export
        {"LibreOffice's copy", "libreoffice", "", "Anzahl", true, nullptr, ""},
        {"the same with the fixed cells not saved", "plain", "", "Anzahl", false, nullptr,
         "=SUM(Bestand[Anzahl]) =SUM(Bestand[Anzahl])*2 =SUM(Mengen) Bestand[Anzahl]\n"
         "['Art', 'Anzahl', 'Preis', 'Wert'] Bestand[[#This Row],[Anzahl]]*Bestand[[#This Row],[Preis]] "
         "=Bestand[[#This Row],[Anzahl]]*Bestand[[#This Row],[Preis]]"},
        {"only the case changes", "plain", "", "MENGE", true, nullptr,
         "=SUM(Bestand[Menge]) =SUM(Bestand[Menge])*2 =SUM(Mengen) Bestand[Menge]\n"
         "['Art', 'MENGE', 'Preis', 'Wert'] Bestand[[#This Row],[Menge]]*Bestand[[#This Row],[Preis]] "
         "=Bestand[[#This Row],[Menge]]*Bestand[[#This Row],[Preis]]"},
        // a file that may not be written is refused as it is, renames or not
        {"a read-only file", "plain", "", "Anzahl", true, "the file is read-only", nullptr, true},
        // a column found by a text, or a name that means two columns
        {"a formula finding the column by a text", "plain", "=SUM(INDIRECT(\"Bestand[Menge]\"))", "Anzahl", true,
         "the sheet \"Bericht\" holds a formula at A3, =SUM(INDIRECT(\"Bestand[Menge]\")), which finds cells by a text (INDIRECT), "
         "which may name the column \"Menge\"; the heading written at B2 of the sheet \"Liste\" renames the column \"Menge\" of the "
         "table Bestand \"Anzahl\"",
         nullptr},
        {"a name that is one column's and another's heading", "ambiguous", "", "Stück", true,
         "the sheet \"Liste\" holds a formula at F1, =SUM(Bestand[Menge]), which names \"Menge\", which is the name of one column "
         "of the table Bestand and the heading of another",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(renamedColumnBook, QStringLiteral("renamed-%1.xlsx").arg(&c - cases), {c.layout, c.formula});
        if (QLatin1String(c.layout) == QLatin1String("libreoffice"))
            MadeOverByLibreOffice(path);
        auto grid = LoadedSheet(path, "Liste", c.saveFixedCells);
        // the heading "Menge": where the grid put the sheet's B2 (with the
        // fixed cells not saved, one row and column further)
        const int at = c.saveFixedCells ? 1 : 2;
        ASSERT_EQ(grid->Cells(at, at).toStdString(), "Menge");
        grid->SetCells(at, at, QString::fromUtf8(c.heading));
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            const QByteArray before = testsupport::ReadFileBytes(path);
            const QString refusal = office_test::RefusalOf([&] { grid->SaveToXLSSheet(path, "Liste"); });
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
            EXPECT_TRUE(testsupport::ReadFileBytes(path) == before);
            continue;
        }
        ExpectExportBack(*grid, path, "Liste", c.refusal);
        if (!c.read)
            continue;
        const QString values = testsupport::ConvertWithLibreOffice(path, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
        const QString read = RunPython(renamedColumnRead, {path, values}).trimmed();
        if (*c.read) {
            EXPECT_EQ(read.toStdString(), std::string(c.read) + "\n" + computed);
        }
        EXPECT_TRUE(read.endsWith(QLatin1String(computed))) << read.toStdString();
    }
}

namespace {

// Sheets "Liste", "Mitte", "Bericht" and "Draussen" each hold Art and
// Menge in A1:B4 (Schrauben 30, Muttern 10, Scheiben 20); "Summen" (after
// them) holds the formula given in A1.
const QString sheetSpanBook = BookScript(R"py(
wb = openpyxl.Workbook()
wb.remove(wb.active)
for name in ("Liste", "Mitte", "Bericht", "Draussen"):
    put_rows(wb.create_sheet(name), 1, (("Art", "Menge"), ("Schrauben", 30), ("Muttern", 10), ("Scheiben", 20)))
wb.create_sheet("Summen")["A1"] = sys.argv[2]
wb.save(sys.argv[1])
)py");

} // namespace

// A reference over a span of sheets (Liste:Bericht!B2) reads its cells on
// every sheet from the first to the last by the workbook's order: a sort
// on any of them under a read by position is refused; a sum over all the
// records of each, or a sheet outside the span, is kept.
TEST(ExGridOfficeOutsideReaders, AReferenceOverASpanOfSheetsIsCheckedOnEachOfThem)
{
    const char* const rowTwo = ", that reads row 2 of the sheet \"%1\", where other records would stand after the export";
    const struct {
        const char* name;
        const char* formula;
        const char* sheet;
        bool refused;
        bool libreOffice = false; // the grid loads LibreOffice's copy
    } cases[] = {
        {"the first sheet of the span", "=SUM(Liste:Bericht!B2)", "Liste", true},
        {"a sheet in the middle", "=SUM(Liste:Bericht!B2)", "Mitte", true},
        {"the last sheet", "=SUM(Liste:Bericht!B2)", "Bericht", true},
        {"the span named from its last sheet", "=SUM(Bericht:Liste!B2)", "Mitte", true},
        {"the span in quotes", "=SUM('Liste:Bericht'!$B$2)", "Mitte", true},
        {"a sheet outside the span", "=SUM(Liste:Bericht!B2)", "Draussen", false},
        {"LibreOffice's copy, a sheet in the middle", "=SUM(Liste:Bericht!B2)", "Mitte", true, true},
        {"LibreOffice's copy, a sum over all the records", "=SUM(Liste:Bericht!B2:B4)", "Mitte", false, true},
        {"a sum over all the records of each sheet", "=SUM(Liste:Bericht!B2:B4)", "Mitte", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(sheetSpanBook, QStringLiteral("span-%1.xlsx").arg(&c - cases), {c.formula});
        if (c.libreOffice)
            MadeOverByLibreOffice(path);
        auto grid = LoadedSheet(path, c.sheet);
        sortUpBySecondColumn(*grid);
        // LibreOffice writes the formula in its own way
        const QString refusal = c.libreOffice ? QStringLiteral("the sheet \"Summen\" holds a formula at A1")
                                              : QStringLiteral("the sheet \"Summen\" holds a formula at A1, %1").arg(c.formula) +
                                                    QString::fromUtf8(rowTwo).arg(c.sheet);
        ExpectExportBack(*grid, path, c.sheet, c.refused ? refusal : QString());
    }
}

namespace {

// Sheet "Preise": Art and Preis in A1:B4 (Schrauben 0.5, Muttern 0.25,
// Scheiben 0.1); a bar chart on it shows the prices of rows 2 to the last
// given, its categories from column A of the same rows (or of sheet
// "Namen" with "elsewhere"), its series' name from the cell given.
const QString chartBook = BookScript(R"py(
from openpyxl.chart import BarChart, Reference
from openpyxl.chart.series import SeriesLabel
from openpyxl.chart.data_source import StrRef
wb, ws = book("Preise")
put_rows(ws, 1, PRICES)
names = wb.create_sheet("Namen")
for r in (2, 3, 4):
    names.cell(r, 1, "Teil %d" % r)
last, categories, title = int(sys.argv[2]), sys.argv[3], sys.argv[4]
chart = BarChart()
chart.add_data(Reference(ws, min_col=2, min_row=2, max_row=last))
if categories:
    chart.set_categories(Reference(names if categories == "elsewhere" else ws, min_col=1, min_row=2, max_row=last))
chart.series[0].tx = SeriesLabel(strRef=StrRef("'Preise'!" + title))
ws.add_chart(chart, "D2")
wb.save(sys.argv[1])
)py");

} // namespace

// A chart shows its series' cells point by point: a sort that keeps every
// record within its series (values and categories over the same records,
// all of them and only them) shows the same points and is kept; one that
// moves a record into or out of a series, or pairs values with other
// categories, or moves the cell of its series' name, is refused naming the
// chart and its addresses.
TEST(ExGridOfficeOutsideReaders, AChartsSeriesAreCheckedAsTheCellsTheyShow)
{
    const char* const chart = "the chart \"Chart 1\" on the sheet \"Preise\" shows ";
    const struct {
        const char* name;
        const char* last;
        const char* categories;
        const char* title;
        std::function<void(TExStringGrid&)> act;
        QString refusal;
        bool libreOffice = false; // the grid loads LibreOffice's copy
    } cases[] = {
        {"values and categories over all the records", "4", "same", "$B$1", [](TExStringGrid& g) { g.Sort(1, sdAscending); }, {}},
        {"values alone over all the records", "4", "", "$B$1", [](TExStringGrid& g) { g.Sort(1, sdAscending); }, {}},
        {"values over part of the records", "3", "same", "$B$1", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         QString::fromUtf8(chart) + "'Preise'!$A$2:$A$3,'Preise'!$B$2:$B$3, which reads rows 2 to 3 of the sheet \"Preise\", where other "
                                    "records would stand after the export"},
        {"categories on another sheet", "4", "elsewhere", "$B$1", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         QString::fromUtf8(chart) + "'Namen'!$A$2:$A$4,'Preise'!$B$2:$B$4, which reads rows 2 to 4 of the sheet \"Preise\""},
        {"the series' name in a record", "4", "same", "$A$2", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         QString::fromUtf8(chart) + "'Preise'!$A$2, which reads row 2 of the sheet \"Preise\""},
        {"a column moved under the chart", "4", "same", "$B$1", [](TExStringGrid& g) { g.MoveColumn(0, 1); },
         QString::fromUtf8(chart) + "'Preise'!$A$2:$A$4,'Preise'!$B$2:$B$4, which reads "},
        {"LibreOffice's copy, over all the records", "4", "same", "$B$1", [](TExStringGrid& g) { g.Sort(1, sdAscending); }, {}, true},
        {"LibreOffice's copy, over part of the records", "3", "same", "$B$1", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         QStringLiteral(", which reads rows 2 to 3 of the sheet \"Preise\", where other records would stand"), true},
        {"a record added below the series", "4", "same", "$B$1",
         [](TExStringGrid& g) {
             g.AddRow();
             g.SetCells(0, g.RowCount() - 1, "Bolzen");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(chartBook, QStringLiteral("chart-%1.xlsx").arg(&c - cases), {c.last, c.categories, c.title});
        if (c.libreOffice)
            MadeOverByLibreOffice(path);
        auto grid = LoadedSheet(path, "Preise");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Preise", c.refusal);
    }
}

// A chart keeps a copy of the points it shows: where the export wrote one
// of its cells, the chart goes without its copy (spreadsheet programs
// build it again from the cells), never with the old values; where it wrote
// none, the chart keeps its bytes.
TEST(ExGridOfficeOutsideReaders, AChartsCachedPointsAreDroppedWhereTheExportWroteTheirCells)
{
    const char* const chartPart = "import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).read('xl/charts/chart1.xml').decode())\n";
    const struct {
        const char* name;
        int row; // the grid row whose price is edited
        bool dropped;
    } cases[] = {
        {"a price the chart shows", 2, true},
        {"a price outside the chart", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(chartBook, QStringLiteral("chart-cache-%1.xlsx").arg(&c - cases), {"3", "", "$B$1"});
        office_test::ReplaceInPart(path, "xl/charts/chart1.xml", "</f></numRef>",
                                   R"(</f><numCache><ptCount val="2"/><pt idx="0"><v>0.5</v></pt>)"
                                   R"(<pt idx="1"><v>0.25</v></pt></numCache></numRef>)");
        const QString before = testsupport::RunPython(QString::fromUtf8(chartPart), {path});
        ASSERT_TRUE(before.contains("<v>0.25</v>"));
        auto grid = LoadedSheet(path, "Preise");
        grid->SetCells(1, c.row, "0.4");
        ExpectExportBack(*grid, path, "Preise", QString());
        const QString after = testsupport::RunPython(QString::fromUtf8(chartPart), {path});
        if (c.dropped) {
            EXPECT_FALSE(after.contains("numCache")) << after.toStdString();
            EXPECT_TRUE(after.contains("<f>'Preise'!$B$2:$B$3</f></numRef>")) << after.toStdString();
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

namespace {

// Sheet "Preise": Art and Preis in A1:B4; sheet "Rechnung": in A1 the
// hyperlink of the kind given to the target given ("@" stands for the
// workbook's own file name, "@@" for its absolute path).
const QString ownFileLinkBook = BookScript(R"py(
import os
from openpyxl.worksheet.hyperlink import Hyperlink
path, kind, target = sys.argv[1:4]
target = target.replace("@@", os.path.abspath(path)).replace("@", os.path.basename(path))
wb, ws = book("Preise")
put_rows(ws, 1, PRICES)
other = wb.create_sheet("Rechnung")
if kind == "formula":
    other["A1"] = target
elif kind == "location":
    other["A1"] = "zum Preis"
    other["A1"].hyperlink = Hyperlink(ref="A1", target=target, location="Preise!B2")
else:
    other["A1"] = "zum Preis"
    other["A1"].hyperlink = target
wb.save(path)
)py");

} // namespace

// A hyperlink that names the workbook's own file (by its name, a relative
// or absolute path, a file URL, or in brackets as a HYPERLINK call names a
// workbook) goes to the place after it as a "#" link does: a sort that
// moves another record there is refused. A link to another file, or to a
// name the platform's file names do not take for the same, stays
// unchecked.
TEST(ExGridOfficeOutsideReaders, AHyperlinkNamingTheWorkbooksOwnFileIsCheckedAsAPlaceOfIt)
{
    const char* const linkRowTwo = ", which points at row 2 of the sheet \"Preise\", where other records would stand after the export";
    const char* const formulaRowTwo = ", that reads row 2 of the sheet \"Preise\", where other records would stand after the export";
    // "@" the file's name, "@@" its absolute path, "^" its name in capitals
    const struct {
        const char* name;
        const char* kind;
        const char* target;
        const char* refusal; // after "the sheet "Rechnung" holds "; none: kept
        const char* reads;
    } cases[] = {
        {"the file's name and a place", "target", "@#Preise!B2", "a hyperlink at A1 to @#Preise!B2", linkRowTwo},
        {"a relative path", "target", "./@#Preise!B2", "a hyperlink at A1 to ./@#Preise!B2", linkRowTwo},
        {"a file URL to its path", "target", "file://@@#Preise!B2", "a hyperlink at A1 to file://@@#Preise!B2", linkRowTwo},
        {"the file and a location", "location", "@", "a hyperlink at A1 to @#Preise!B2", linkRowTwo},
        {"a HYPERLINK call naming the file in brackets", "formula", "=HYPERLINK(\"[@]Preise!B2\",\"x\")",
         "a formula at A1, =HYPERLINK(\"[@]Preise!B2\",\"x\")", formulaRowTwo},
        {"a HYPERLINK call naming the file before the place", "formula", "=HYPERLINK(\"@#Preise!B2\",\"x\")",
         "a formula at A1, =HYPERLINK(\"@#Preise!B2\",\"x\")", formulaRowTwo},
        {"a place put together after the file's name", "formula", "=HYPERLINK(\"@#Preise!B\"&ROW(),\"x\")",
         "a formula at A1, =HYPERLINK(\"@#Preise!B\"&ROW(),\"x\")",
         ", whose hyperlink goes to a place that could not be worked out before the export and may be rows 1 to 4 of the sheet "
         "\"Preise\""},
        {"another file", "target", "other.xlsx#Preise!B2", nullptr, nullptr},
        {"another file with a location", "location", "other.xlsx", nullptr, nullptr},
        {"the name in capitals (another file here)", "target", "^#Preise!B2", nullptr, nullptr},
        {"the file without a place", "target", "@", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(ownFileLinkBook, QStringLiteral("own-link-%1.xlsx").arg(&c - cases), {c.kind, c.target});
        const auto spelled = [&path](const char* Text) {
            return QString::fromUtf8(Text)
                .replace(QStringLiteral("@@"), QFileInfo(path).absoluteFilePath())
                .replace(QStringLiteral("@"), QFileInfo(path).fileName())
                .replace(QStringLiteral("^"), QFileInfo(path).fileName().toUpper());
        };
        if (QString::fromUtf8(c.target).contains(u'^'))
            testsupport::RunPython(ownFileLinkBook, {path, QString::fromUtf8(c.kind), spelled(c.target)});
        auto grid = LoadedSheet(path, "Preise");
        sortUpBySecondColumn(*grid);
        ExpectExportBack(*grid, path, "Preise",
                         c.refusal ? QStringLiteral("the sheet \"Rechnung\" holds ") + spelled(c.refusal) + QString::fromUtf8(c.reads) : QString());
    }
}

namespace {

// Sheet "Daten": Art, Menge, Preis in A1:C5 (Schrauben 30, Muttern 10,
// Dübel 20, Anker 5), its print area and print titles as given (none when
// empty), and the drawing given: "two" a two-cell anchor over the cells
// given ("E3:F4"), "absolute-two" the same kept absolute on the page, "one"
// a one-cell anchor at the first of them, "absolute" an absolute anchor;
// the arrow is named "Pfeil Muttern".
const QString printedBook = BookScript(R"py(
import zipfile
from openpyxl.utils.cell import range_boundaries
path, area, titles, anchor, cells = sys.argv[1:6]
wb, ws = book("Daten")
put_rows(ws, 1, (("Art", "Menge", "Preis"), ("Schrauben", 30, 0.5), ("Muttern", 10, 0.1), ("Dübel", 20, 0.25), ("Anker", 5, 2.0)))
if area:
    ws.print_area = area
if titles:
    ws.print_title_rows = titles
wb.save(path)
if not anchor:
    sys.exit()
c1, r1, c2, r2 = range_boundaries(cells)
at = lambda tag, c, r: "<xdr:%s><xdr:col>%d</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%d</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:%s>" % (tag, c - 1, r - 1, tag)
ext = '<xdr:ext cx="600000" cy="190500"/>'
place = {"two": ('<xdr:twoCellAnchor editAs="twoCell">', at("from", c1, r1) + at("to", c2, r2), "</xdr:twoCellAnchor>"),
         "absolute-two": ('<xdr:twoCellAnchor editAs="absolute">', at("from", c1, r1) + at("to", c2, r2), "</xdr:twoCellAnchor>"),
         "one": ("<xdr:oneCellAnchor>", at("from", c1, r1) + ext, "</xdr:oneCellAnchor>"),
         "absolute": ("<xdr:absoluteAnchor>", '<xdr:pos x="2400000" y="380000"/>' + ext, "</xdr:absoluteAnchor>")}[anchor]
shape = ('<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id="2" name="Pfeil Muttern"/><xdr:cNvSpPr/></xdr:nvSpPr>'
         '<xdr:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="600000" cy="190500"/></a:xfrm><a:prstGeom prst="rightArrow"><a:avLst/>'
         '</a:prstGeom></xdr:spPr></xdr:sp><xdr:clientData/>')
drawing = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/'
           'drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
           + place[0] + place[1] + shape + place[2] + "</xdr:wsDr>")
parts = {}
with zipfile.ZipFile(path) as z:
    for name in z.namelist():
        parts[name] = z.read(name)
parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(b"</Types>",
    b'<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/></Types>')
sheet = parts["xl/worksheets/sheet1.xml"].decode()
if "xmlns:r=" not in sheet.split(">", 2)[1]:
    sheet = sheet.replace("<worksheet ", '<worksheet xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" ', 1)
parts["xl/worksheets/sheet1.xml"] = sheet.replace("</worksheet>", '<drawing r:id="rIdDr1"/></worksheet>').encode()
parts["xl/worksheets/_rels/sheet1.xml.rels"] = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns='
    b'"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdDr1" Type="http://schemas.'
    b'openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>')
parts["xl/drawings/drawing1.xml"] = drawing.encode()
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in parts.items():
        z.writestr(name, data)
)py");

void sortUpByArt(TExStringGrid& Grid) { Grid.Sort(0, sdAscending); }
void removeFirstRecord(TExStringGrid& Grid) { Grid.RemoveRows(1, 1); }
void addRecordBelow(TExStringGrid& Grid)
{
    Grid.AddRow();
    Grid.SetCells(0, Grid.RowCount() - 1, "Bolzen");
}

} // namespace

// A sheet's print area and print titles print the rows they cover: a move
// that puts other records there is refused naming them as the user knows
// them, as a defined name over the same cells is; one over all the records
// and only them (or none of them) prints the same records and is kept.
TEST(ExGridOfficeOutsideReaders, APrintAreaAndPrintTitlesAreCheckedAsTheRowsTheyCover)
{
    const char* const area = "the print area of the sheet \"Daten\"";
    const char* const titles = "the print titles of the sheet \"Daten\"";
    const char* const rowsTwoToThree = "covering rows 2 to 3 of the sheet \"Daten\", where other records would stand after the export";
    const struct {
        const char* name;
        const char* area;
        const char* titles;
        void (*act)(TExStringGrid&);
        QString refusal;
        bool saveFixedCells = true;
        bool libreOffice = false; // the grid loads LibreOffice's copy
    } cases[] = {
        {"a print area over two records, sorted", "A2:C3", "", sortUpByArt,
         QString::fromUtf8(area) + ", ='Daten'!$A$2:$C$3, " + rowsTwoToThree},
        {"the same, a record removed", "A2:C3", "", removeFirstRecord, QString::fromUtf8(area) + ", ='Daten'!$A$2:$C$3, " + rowsTwoToThree},
        {"the same, the fixed cells not saved", "A2:C3", "", sortUpByArt, QString::fromUtf8(area) + ", ='Daten'!$A$2:$C$3, " + rowsTwoToThree,
         false},
        {"the same, LibreOffice's copy", "A2:C3", "", sortUpByArt, QString::fromUtf8(area) + ", =", true, true},
        {"print titles repeating a record", "", "2:2", sortUpByArt,
         QString::fromUtf8(titles) + ", ='Daten'!2:2, covering row 2 of the sheet \"Daten\""},
        {"print titles repeating a record, LibreOffice's copy", "", "2:2", sortUpByArt,
         QString::fromUtf8(titles) + ", =", true, true},
        {"a print area over the heading and all the records", "A1:C5", "1:1", sortUpByArt, {}},
        {"the same, a record removed", "A1:C5", "1:1", removeFirstRecord, {}},
        {"the same, LibreOffice's copy", "A1:C5", "1:1", sortUpByArt, {}, true, true},
        {"a record added below a print area over two records", "A2:C3", "", addRecordBelow, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(printedBook, QStringLiteral("printed-%1.xlsx").arg(&c - cases), {c.area, c.titles, "", ""});
        if (c.libreOffice)
            MadeOverByLibreOffice(path);
        auto grid = LoadedSheet(path, "Daten", c.saveFixedCells);
        c.act(*grid);
        ExpectExportBack(*grid, path, "Daten", c.refusal);
    }
}

// A shape drawn over the sheet is anchored to the cell of its top left
// corner, and a spreadsheet's sort moves it with its row: a move that takes
// the record from that row, or brings another into it, is refused naming
// the shape and its cell. One anchored in a row no record moves from or to
// (the heading, below the records, a new record's row), or reaching one,
// or placed on the page apart from the cells, stays where it is.
TEST(ExGridOfficeOutsideReaders, AShapeAnchoredToARecordsRowIsRefusedWhenTheRecordMoves)
{
    const char* const anchored = "the sheet \"Daten\" holds the shape \"Pfeil Muttern\" anchored at E3, which cannot move with its record";
    const struct {
        const char* name;
        const char* anchor;
        const char* cells;
        void (*act)(TExStringGrid&);
        const char* refusal;
        bool libreOffice = false; // the grid loads LibreOffice's copy
    } cases[] = {
        {"over two cells beside a record, sorted", "two", "E3:F4", sortUpByArt, anchored},
        {"the same, a record removed", "two", "E3:F4", removeFirstRecord, anchored},
        {"the same, LibreOffice's copy", "two", "E3:F4", sortUpByArt, anchored, true},
        {"at one cell beside a record, sorted", "one", "E3:E3", sortUpByArt, anchored},
        {"the last record's row, that record removed", "one", "E5:E5", removeFirstRecord,
         "the sheet \"Daten\" holds the shape \"Pfeil Muttern\" anchored at E5"},
        {"at the heading row", "two", "E1:F4", sortUpByArt, nullptr},
        {"below the records", "two", "E7:F8", sortUpByArt, nullptr},
        {"beside a record, reaching below the records", "two", "E3:F9", sortUpByArt, nullptr},
        {"where a new record is added", "one", "E6:E6", addRecordBelow, nullptr},
        {"kept absolute on the page", "absolute-two", "E3:F4", sortUpByArt, nullptr},
        {"placed on the page", "absolute", "E3:E3", sortUpByArt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(printedBook, QStringLiteral("shape-%1.xlsx").arg(&c - cases), {"", "", c.anchor, c.cells});
        if (c.libreOffice)
            MadeOverByLibreOffice(path);
        auto grid = LoadedSheet(path, "Daten");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Daten", c.refusal);
    }
}

namespace {

// Sheet "Liste": the stock list (Art, Menge, Preis; Schrauben 30, Muttern
// 10, Scheiben 20). The reader given, as a spreadsheet program keeps it:
// "sparkline", on sheet "Form" at A1, drawing Liste!B2:B3; "control", a
// drop-down on "Form" listing Liste!$A$2:$A$3 into Form!$C$1; "scenario",
// "Plan" on "Liste" setting B2 to 50.
const QString cellReadersBook = BookScript(R"py(
import zipfile, io
wb, ws = book("Liste")
put_rows(ws, 1, STOCK)
wb.create_sheet("Form")["A1"] = "x"
kind = sys.argv[2]
plain = io.BytesIO()
wb.save(plain)
parts = [(i.filename, zipfile.ZipFile(plain).read(i.filename)) for i in zipfile.ZipFile(plain).infolist()]
sparkline = ('<extLst><ext uri="{05C60535-1F16-4fd2-B633-F4F36F0B64E0}" xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">'
             '<x14:sparklineGroups xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main"><x14:sparklineGroup><x14:sparklines>'
             '<x14:sparkline><xm:f>Liste!B2:B3</xm:f><xm:sqref>A1</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>'
             '</x14:sparklineGroups></ext></extLst></worksheet>')
control = ('<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><mc:Choice Requires="x14"><controls>'
           '<mc:AlternateContent><mc:Choice Requires="x14"><control shapeId="1025" r:id="rIdC1" name="Drop Down 1" '
           'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"/></mc:Choice></mc:AlternateContent></controls>'
           '</mc:Choice></mc:AlternateContent></worksheet>')
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for n, d in parts:
        if n == "xl/worksheets/sheet2.xml" and kind == "sparkline":
            d = d.replace(b"</worksheet>", sparkline.encode())
        if n == "xl/worksheets/sheet2.xml" and kind == "control":
            d = d.replace(b"</worksheet>", control.encode())
        if n == "xl/worksheets/sheet1.xml" and kind == "scenario":
            d = d.replace(b"</sheetData>", b'</sheetData><scenarios><scenario name="Plan" count="1"><inputCells r="B2" val="50"/></scenario></scenarios>')
        if n == "[Content_Types].xml" and kind == "control":
            d = d.replace(b"</Types>", b'<Override PartName="/xl/ctrlProps/ctrlProp1.xml" ContentType="application/vnd.ms-excel.controlproperties+xml"/></Types>')
        z.writestr(n, d)
    if kind == "control":
        z.writestr("xl/worksheets/_rels/sheet2.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rIdC1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/ctrlProp" Target="../ctrlProps/ctrlProp1.xml"/></Relationships>')
        z.writestr("xl/ctrlProps/ctrlProp1.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><formControlPr '
                   'xmlns="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" objectType="Drop" dropStyle="combo" dx="16" '
                   'fmlaLink="$C$1" fmlaRange="Liste!$A$2:$A$3" sel="1"/>')
)py");

} // namespace

// Sparklines, form controls and scenarios read the list's cells by address
// as charts do: an act that moves records under them is refused naming
// them, and an edit in place is saved.
TEST(ExGridOfficeOutsideReaders, SparklinesFormControlsAndScenariosAreCheckedAsChartsAre)
{
    const auto sortByCount = [](TExStringGrid& g) { g.Sort(1, sdAscending); };
    const struct {
        const char* kind;
        std::function<void(TExStringGrid&)> act;
        const char* refusal; // empty: saved
    } cases[] = {
        {"sparkline", sortByCount, "the sparkline at A1 on the sheet \"Form\" shows Liste!B2:B3"},
        {"sparkline", [](TExStringGrid& g) { g.RemoveRows(1, 1); }, "the sparkline at A1 on the sheet \"Form\""},
        {"sparkline", [](TExStringGrid& g) { g.InsertRows(1, 1); }, "the sparkline at A1 on the sheet \"Form\""},
        {"sparkline", [](TExStringGrid& g) { g.SetCells(1, 2, "12"); }, ""},
        {"control", sortByCount, "the form control \"Drop Down 1\" on the sheet \"Form\" shows Liste!$A$2:$A$3"},
        {"scenario", sortByCount, "the scenario \"Plan\" on the sheet \"Liste\" shows 'Liste'!B2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, case %2").arg(c.kind).arg(&c - cases).toStdString());
        const QString path = MadeBook(cellReadersBook, QStringLiteral("cell-readers-%1.xlsx").arg(&c - cases), {c.kind});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Liste", QString::fromUtf8(c.refusal));
    }
}
