// An export back into a sheet of records asks every reader of the records
// where it reads them: a drop-down list over all the records accepts them in
// any order (directly, through a name, on the list's own sheet); a defined
// name's relative reference reads from each cell that uses it; a
// conditional format reads from each row of its range; a record's text in
// runs of its own fonts goes with its record, and another record of the
// same plain text takes none of them. What is refused names the reader and
// leaves the file byte for byte; what is written is read back by openpyxl
// and by LibreOffice computing every formula.

#include "tests/grid/services/office/OfficeSheetFixture.h"

using office_test::BookScript;
using office_test::ExportBack;
using office_test::LoadedSheet;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": Art, Menge, Lager (Schrauben 30, Muttern 10, Scheiben 20,
// every Lager "A", Scheiben's in bold red runs); sheet "Bestellung" below
// its heading. The kind (the second argument) adds its reader.
const QString storeBook = BookScript(R"py(
import zipfile
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.formatting.rule import FormulaRule
from openpyxl.styles import PatternFill
wb, ws = book("Liste")
put_rows(ws, 1, (("Art", "Menge", "Lager"), ("Schrauben", 30, "A"), ("Muttern", 10, "A"), ("Scheiben", 20, "RICH")))
order = wb.create_sheet("Bestellung")
order["A1"] = "Bestellung"
kind = sys.argv[2]
def listed(source, where, cells):
    dv = DataValidation(type="list", formula1=source)
    dv.add(cells)
    where.add_data_validation(dv)
if kind == "list":
    listed("Liste!$A$2:$A$4", order, "A2:A20")
elif kind == "list named":
    wb.defined_names.append(DefinedName("Artikel", attr_text="Liste!$A$2:$A$4"))
    listed("Artikel", order, "A2:A20")
elif kind == "list on its sheet":
    listed("$A$2:$A$4", ws, "E2:E20")
elif kind == "list of some":
    listed("Liste!$A$2:$A$3", order, "A2:A20")
elif kind == "relative name":
    wb.defined_names.append(DefinedName("Rel", attr_text="Liste!B2"))
    order["A3"] = "=Rel"
elif kind == "list of its row":
    listed("Liste!$A2", order, "A2:A4")
elif kind == "list from its row":
    listed("Liste!$A2:$A4", order, "A2:A4")
elif kind == "list of its row below":
    listed("Liste!$A2", order, "A5:A7")
elif kind == "format of its row":
    order.conditional_formatting.add("A2:A4", FormulaRule(formula=["Liste!$B2>15"], fill=PatternFill("solid", fgColor="FF0000")))
elif kind == "formula of its row":
    order["A3"] = "=Liste!B3"
elif kind.startswith("format"):
    rule = {"format neighbour": "$B2>$B1", "format own row": "$B2>15", "format next": "B2>B3"}[kind]
    ws.conditional_formatting.add("A2:C4", FormulaRule(formula=[rule], fill=PatternFill("solid", fgColor="FF0000")))
wb.save(sys.argv[1])
# Scheiben's Lager in runs: a bold red "A"
z = zipfile.ZipFile(sys.argv[1])
parts = {n: z.read(n) for n in z.namelist()}
z.close()
sheet = parts["xl/worksheets/sheet1.xml"].decode()
assert "<is><t>RICH</t></is>" in sheet
sheet = sheet.replace("<is><t>RICH</t></is>", '<is><r><rPr><b/><color rgb="FFFF0000"/></rPr><t>A</t></r></is>')
parts["xl/worksheets/sheet1.xml"] = sheet.encode()
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for n, b in parts.items():
        z.writestr(n, b)
)py");

// What openpyxl reads of the records' sheet: the records' order, the Lager
// column's runs ("*A" bold, "A" plain, by the sheet's own XML), the data
// validations of every sheet and the conditional formats of "Liste".
const char* const readersRead = R"py(
import sys, re, zipfile, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Liste"]
print("order", ",".join(str(ws.cell(r, 1).value) for r in range(2, ws.max_row + 1)))
z = zipfile.ZipFile(sys.argv[1])
strings = re.findall(r"<si>(.*?)</si>", z.read("xl/sharedStrings.xml").decode(), re.S) if "xl/sharedStrings.xml" in z.namelist() else []
xml = z.read("xl/worksheets/sheet1.xml").decode()
runs = []
for r in range(2, ws.max_row + 1):
    m = re.search(r'<c r="C%d"([^>]*)>(.*?)</c>' % r, xml, re.S)
    body = m.group(2) if m else ""
    if m and 't="s"' in m.group(1):
        body = strings[int(re.search(r"<v>(\d+)</v>", body).group(1))]
    found = re.findall(r"<r>(.*?)</r>", body, re.S)
    runs.append("".join(("*" if "<b/>" in f else "") + re.search(r"<t[^>]*>([^<]*)</t>", f).group(1) for f in found) or "plain")
print("runs", ",".join(runs))
for sheet in wb.worksheets:
    for dv in sheet.data_validations.dataValidation:
        print("validation", sheet.title, dv.sqref, dv.formula1)
for rng, rules in ws.conditional_formatting._cf_rules.items():
    print("format", rng.sqref, [r.formula for r in rules])
print("defined", sorted((n.name, n.attr_text) for n in wb.defined_names.definedName))
)py";

// A cell of a workbook as LibreOffice computed it.
const char* const computedCell = R"py(
import sys, openpyxl
print(openpyxl.load_workbook(sys.argv[1], data_only=True)[sys.argv[2]][sys.argv[3]].value)
)py";

void sortByAmountDescending(TExStringGrid& Grid) { Grid.Sort(1, sdDescending); }

void addNieten(TExStringGrid& Grid)
{
    Grid.AddRow();
    const int row = Grid.RowCount() - 1;
    Grid.SetCells(0, row, "Nieten");
    Grid.SetCells(1, row, "100");
    Grid.SetCells(2, row, "A");
}

// Scheiben, the last record, removed: its row is emptied.
void removeScheiben(TExStringGrid& Grid) { Grid.RemoveRows(Grid.RowCount() - 1, 1); }

} // namespace

TEST(ExGridOfficeReadersWhereUsed, EachReaderReadsItsRecordsAfterTheExportOrTheExportIsRefused)
{
    const struct {
        const char* name;
        const char* kind;
        void (*act)(TExStringGrid&);
        // the refusal's words, none for a written export
        const char* refused;
        // what openpyxl reads of the written file (order and runs first)
        QStringList read;
        // a cell LibreOffice computes, and its value there
        const char* cell;
        const char* computed;
    } cases[] = {
        {"rich text goes with its record through a sort", "plain", sortByAmountDescending, nullptr,
         {"order Schrauben,Scheiben,Muttern", "runs plain,*A,plain"}, nullptr, nullptr},
        {"a new record of the same plain text takes no runs", "plain", addNieten, nullptr,
         {"order Schrauben,Muttern,Scheiben,Nieten", "runs plain,plain,*A,plain"}, nullptr, nullptr},
        {"a drop-down list over all the records, on another sheet", "list", sortByAmountDescending, nullptr,
         {"order Schrauben,Scheiben,Muttern", "runs plain,*A,plain", "validation Bestellung A2:A20 Liste!$A$2:$A$4"}, nullptr,
         nullptr},
        {"a drop-down list over all the records through a name", "list named", sortByAmountDescending, nullptr,
         {"order Schrauben,Scheiben,Muttern", "runs plain,*A,plain", "validation Bestellung A2:A20 Artikel",
          "defined [('Artikel', 'Liste!$A$2:$A$4')]"},
         nullptr, nullptr},
        {"a drop-down list over all the records on their own sheet", "list on its sheet", sortByAmountDescending, nullptr,
         {"order Schrauben,Scheiben,Muttern", "runs plain,*A,plain", "validation Liste E2:E20 $A$2:$A$4"}, nullptr, nullptr},
        {"a drop-down list over some of the records", "list of some", sortByAmountDescending,
         "the data validation on A2:A20, =Liste!$A$2:$A$3, that reads rows 2 to 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a relative name read where it is used, its record moved", "relative name", sortByAmountDescending,
         "the sheet \"Bestellung\" holds a formula at A3, =Rel, that reads row 4 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a relative name read where it is used, its record kept", "relative name", addNieten, nullptr,
         {"order Schrauben,Muttern,Scheiben,Nieten", "runs plain,plain,*A,plain", "defined [('Rel', 'Liste!B2')]"}, "A3", "20"},
        {"a conditional format reading the row above, at its second row", "format neighbour", sortByAmountDescending,
         "the conditional format on A2:C4 (at A4), =$B4>$B3, that reads row 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a conditional format reading the row below", "format next", sortByAmountDescending,
         "the conditional format on A2:C4, =B2>B3, that reads row 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a conditional format reading its own row", "format own row", sortByAmountDescending, nullptr,
         {"order Schrauben,Scheiben,Muttern", "runs plain,*A,plain", "format A2:C4 [['$B2>15']]"}, nullptr, nullptr},
        // the same row of another sheet holds no record: what it offers,
        // shows or computes there would change with the sort
        {"a drop-down list on another sheet reading its own row", "list of its row", sortByAmountDescending,
         "the data validation on A2:A4 (at A3), =Liste!$A3, that reads row 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a drop-down list on another sheet reading from its own row on", "list from its row", sortByAmountDescending,
         "the data validation on A2:A4 (at A4), =Liste!$A4:$A6, that reads row 4 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a drop-down list on another sheet reading other rows", "list of its row below", sortByAmountDescending,
         "the data validation on A5:A7 (at A6), =Liste!$A3, that reads row 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a conditional format on another sheet reading its own row", "format of its row", sortByAmountDescending,
         "the conditional format on A2:A4 (at A3), =Liste!$B3>15, that reads row 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a formula on another sheet reading its own row", "formula of its row", sortByAmountDescending,
         "the sheet \"Bestellung\" holds a formula at A3, =Liste!B3, that reads row 3 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a drop-down list on another sheet reading its own row, records added below", "list of its row", addNieten, nullptr,
         {"order Schrauben,Muttern,Scheiben,Nieten", "validation Bestellung A2:A4 Liste!$A2"}, nullptr, nullptr},
        {"a conditional format reading the row above, records added below it", "format neighbour", addNieten, nullptr,
         {"order Schrauben,Muttern,Scheiben,Nieten", "runs plain,plain,*A,plain", "format A2:C4 [['$B2>$B1']]"}, nullptr, nullptr},
        // the last record removed: a reader of its row would read an
        // emptied row; the row a conditional format formats is its own
        {"a conditional format reading the row below, the last record removed", "format next", removeScheiben,
         "the conditional format on A2:C4 (at A3), =B3>B4, that reads row 4 of the sheet \"Liste\"", {}, nullptr, nullptr},
        {"a conditional format reading the row above, the last record removed", "format neighbour", removeScheiben, nullptr,
         {"order Schrauben,Muttern,None", "runs plain,plain,plain", "format A2:C4 [['$B2>$B1']]"}, nullptr, nullptr},
        {"a relative name reading the row the last record's removal empties", "relative name", removeScheiben,
         "the sheet \"Bestellung\" holds a formula at A3, =Rel, that reads row 4 of the sheet \"Liste\"", {}, nullptr, nullptr},
    };
    QStringList written;
    std::vector<const char*> cells, computed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + QStringLiteral("/readers-%1.xlsx").arg(&c - cases);
        RunPython(storeBook, {path, QString::fromUtf8(c.kind)});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid);
        const QString refusal = ExportBack(*grid, path, "Liste", c.refused);
        if (c.refused)
            continue;
        ASSERT_EQ(refusal, QString());
        const QStringList read = RunPython(readersRead, {path}).trimmed().split(u'\n');
        for (const QString& line : c.read)
            EXPECT_TRUE(read.contains(line)) << line.toStdString() << " not in\n" << read.join(u'\n').toStdString();
        if (c.cell) {
            written << path;
            cells.push_back(c.cell);
            computed.push_back(c.computed);
        }
    }
    const QStringList copies = testsupport::ConvertWithLibreOffice(written, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(copies.size(), written.size());
    for (qsizetype i = 0; i < copies.size(); ++i)
        EXPECT_EQ(RunPython(computedCell, {copies[i], "Bestellung", QString::fromUtf8(cells[size_t(i)])}).trimmed().toStdString(),
                  computed[size_t(i)])
            << written[i].toStdString();
}
