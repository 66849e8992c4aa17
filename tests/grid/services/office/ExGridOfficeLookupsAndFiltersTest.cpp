// An export back into the sheet a grid was loaded from, after a sort, an
// edit or a column act, with the places of a workbook that find records by
// their keys or their values: a lookup over keys that stand twice, the
// dynamic-array functions (FILTER, SORT, UNIQUE) and their spilled results,
// conditional formats and data validations that test a cell's own value,
// and autofilters. Each export either leaves every such place computing,
// formatting and filtering what it did, or is refused naming it, the file
// byte for byte. openpyxl reads what a saved export left.

#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

using office_test::ExpectExportBack;
using office_test::LoadedSheet;
using office_test::MadeBook;
using testsupport::RunPython;

namespace {

// Sheet "Preise": Art, Preis, Menge in A1:C4 (argv[3] "twice": Schrauben
// stands twice); sheet "R" looks a price up by the key or reads the records
// through a dynamic-array function, argv[2] naming which.
const QString lookupBook = office_test::BookScript(R"py(
wb, ws = book("Preise")
second = "Schrauben" if sys.argv[3] == "twice" else "Muttern"
put_rows(ws, 1, (("Art", "Preis", "Menge"), ("Schrauben", 0.5, 30), (second, 0.25, 10), ("Scheiben", 0.1, 20)))
other = wb.create_sheet("R")
formulas = {"vlookup": '=VLOOKUP("Schrauben",Preise!A2:C4,2,FALSE)*100',
            "filter": "=_xlfn._xlws.FILTER(Preise!A2:A4,Preise!B2:B4>0.2)",
            "sort": "=_xlfn._xlws.SORT(Preise!B2:B4)",
            "unique": "=_xlfn.UNIQUE(Preise!A2:A4)"}
if sys.argv[2] == "spilled":
    # a filter beside the records whose results spill down into E3, as an
    # office program keeps them: the first cell holds the formula
    ws["E2"] = "=_xlfn._xlws.FILTER(A2:A4,B2:B4>0.2)"
    ws.formula_attributes["E2"] = {"t": "array", "ref": "E2:E3"}
    ws["E3"] = second
else:
    other["A1"] = formulas[sys.argv[2]]
wb.save(sys.argv[1])
)py");

// Sheet "Liste": Art, Menge, Preis, Code in A1:D4 under what argv[2] names:
// a conditional format that tests each amount's own value (cellIs, no cell
// read), a rule marking repeated kinds (no formula at all), a validation
// of the codes, an autofilter over the records filtering by the amounts or
// filtering by none, a table that filters by the amounts or by none; or,
// in the sheet's extension section where an office program keeps its newer
// rules, a data bar over the amounts, a rule marking the kinds whose price
// is above 0.2 (it reads the prices of its own row), or a validation of the
// codes from a list of the kinds.
const QString placesBook = office_test::BookScript(R"py(
from openpyxl.formatting.rule import CellIsRule, Rule
from openpyxl.styles import PatternFill
from openpyxl.styles.differential import DifferentialStyle
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.filters import AutoFilter, CustomFilter, CustomFilters, FilterColumn
from openpyxl.worksheet.table import Table, TableColumn
wb, ws = book("Liste")
put_rows(ws, 1, (("Art", "Menge", "Preis", "Code"), ("Schrauben", 30, 0.5, "A"), ("Muttern", 10, 0.25, "B"), ("Scheiben", 20, 0.1, "A")))
red = PatternFill("solid", fgColor="FF0000")
place = sys.argv[2]
if place == "cellIs":
    ws.conditional_formatting.add("B2:B4", CellIsRule(operator="greaterThan", formula=["15"], fill=red))
elif place == "cellIs over two columns":
    ws.conditional_formatting.add("B2:C4", CellIsRule(operator="greaterThan", formula=["15"], fill=red))
elif place == "duplicates":
    ws.conditional_formatting.add("A2:A4", Rule(type="duplicateValues", dxf=DifferentialStyle(fill=red)))
elif place == "validation":
    dv = DataValidation(type="list", formula1='"A,B"')
    dv.add("D2:D4")
    ws.add_data_validation(dv)
elif place in ("autofilter", "autofilter without criteria"):
    ws.auto_filter.ref = "A1:D4"
    if place == "autofilter":
        ws.auto_filter.filterColumn.append(
            FilterColumn(colId=1, customFilters=CustomFilters(customFilter=[CustomFilter(operator="greaterThan", val="15")])))
elif place == "table with totals labels":
    ws["A5"], ws["D5"] = "Summe", "Ende"
    t = Table(displayName="Bestand", ref="A1:D5", totalsRowCount=1)
    t.tableColumns = [TableColumn(id=1 + k, name=n, totalsRowLabel={"Art": "Summe", "Code": "Ende"}.get(n))
                      for k, n in enumerate(("Art", "Menge", "Preis", "Code"))]
    ws.add_table(t)
elif place in ("table", "table filter"):
    t = Table(displayName="Bestand", ref="A1:D4")
    t.tableColumns = [TableColumn(id=1 + k, name=n) for k, n in enumerate(("Art", "Menge", "Preis", "Code"))]
    t.autoFilter = AutoFilter(ref="A1:D4")
    if place == "table filter":
        t.autoFilter.filterColumn.append(
            FilterColumn(colId=1, customFilters=CustomFilters(customFilter=[CustomFilter(operator="greaterThan", val="15")])))
    ws.add_table(t)
wb.save(sys.argv[1])
x14 = {"x14 data bar": '<x14:conditionalFormattings><x14:conditionalFormatting xmlns:xm="%s"><x14:cfRule type="dataBar" '
                       'id="{00000000-0000-0000-0000-000000000001}"><x14:dataBar minLength="0" maxLength="100"><x14:cfvo '
                       'type="autoMin"/><x14:cfvo type="autoMax"/></x14:dataBar></x14:cfRule><xm:sqref>B2:B4</xm:sqref>'
                       '</x14:conditionalFormatting></x14:conditionalFormattings>',
       "x14 expression": '<x14:conditionalFormattings><x14:conditionalFormatting xmlns:xm="%s"><x14:cfRule type="expression" '
                         'priority="1" id="{00000000-0000-0000-0000-000000000002}"><xm:f>$C2&gt;0.2</xm:f></x14:cfRule>'
                         '<xm:sqref>A2:A4</xm:sqref></x14:conditionalFormatting></x14:conditionalFormattings>',
       "x14 validation": '<x14:dataValidations count="1" xmlns:xm="%s"><x14:dataValidation type="list" allowBlank="1">'
                         '<x14:formula1><xm:f>Liste!$A$2:$A$4</xm:f></x14:formula1><xm:sqref>D2:D4</xm:sqref>'
                         '</x14:dataValidation></x14:dataValidations>'}
if place in x14:
    import zipfile
    with zipfile.ZipFile(sys.argv[1]) as z:
        parts = {n: z.read(n) for n in z.namelist()}
    ext = ('<extLst><ext uri="{78C0D931-6437-407d-A8EE-F0AAD7539E65}" '
           'xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">' +
           x14[place] % "http://schemas.microsoft.com/office/excel/2006/main" + '</ext></extLst>')
    sheet = "xl/worksheets/sheet1.xml"
    parts[sheet] = parts[sheet].replace(b"</worksheet>", ext.encode() + b"</worksheet>")
    with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
        for n, data in parts.items():
            z.writestr(n, data)
)py");

// Sheet Liste as the export left it: each row's values, then the ranges of
// its conditional formats and validations, its autofilter and the table's
// columns with the column each filters by.
const char* const placesOf = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print(" | ".join(",".join(str(c.value) for c in row) for row in ws.iter_rows()))
print("formats", [str(cf.sqref) for cf in ws.conditional_formatting],
      "validations", [str(dv.sqref) for dv in ws.data_validations.dataValidation],
      "filter", ws.auto_filter.ref, [f.colId for f in ws.auto_filter.filterColumn])
for t in ws.tables.values():
    print("table", t.ref, [c.name for c in t.tableColumns], [f.colId for f in t.autoFilter.filterColumn] if t.autoFilter else [])
    if t.totalsRowCount:
        print("ids", [c.id for c in t.tableColumns], "labels", [c.totalsRowLabel for c in t.tableColumns])
)py";

} // namespace

// A lookup by a key that stands twice finds whichever record comes first,
// and the dynamic-array functions give the records in their order: once a
// record stands in another row the export is refused naming the formula.
// A lookup over keys that stand once finds its record in any order; with
// no record moved, nothing another record's row holds is read.
TEST(ExGridOfficeLookupsAndFilters, LookupsAndDynamicArraysOverMovedRecords)
{
    const struct {
        const char* name;
        const char* reader;
        const char* keys;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
    } cases[] = {
        {"a lookup over a key that stands twice, sorted", "vlookup", "twice", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"R\" holds a formula at A1, =VLOOKUP(\"Schrauben\",Preise!A2:C4,2,FALSE)*100, that reads rows 2 to 4 of the "
         "sheet \"Preise\", where other records would stand"},
        {"a lookup over a key that stands twice, a price edited", "vlookup", "twice", [](TExStringGrid& g) { g.SetCells(1, 3, "0.3"); },
         nullptr},
        {"a lookup over keys that stand once, sorted", "vlookup", "once", [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        // the user's edit makes the key stand twice: which of the two the
        // lookup finds would follow the sort
        {"a key edited to stand twice, then sorted", "vlookup", "once",
         [](TExStringGrid& g) {
             g.SetCells(0, 2, "Schrauben");
             g.Sort(1, sdAscending);
         },
         "=VLOOKUP(\"Schrauben\",Preise!A2:C4,2,FALSE)*100, that reads rows 2 to 4 of the sheet \"Preise\""},
        {"a key edited to stand twice, nothing moved", "vlookup", "once", [](TExStringGrid& g) { g.SetCells(0, 2, "Schrauben"); },
         nullptr},
        {"FILTER over the sorted records", "filter", "once", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"R\" holds a formula at A1, =_xlfn._xlws.FILTER(Preise!A2:A4,Preise!B2:B4>0.2), that reads rows 2 to 4"},
        {"SORT over the sorted records", "sort", "once", [](TExStringGrid& g) { g.Sort(0, sdAscending); },
         "the sheet \"R\" holds a formula at A1, =_xlfn._xlws.SORT(Preise!B2:B4), that reads rows 2 to 4"},
        {"UNIQUE over the sorted records", "unique", "once", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"R\" holds a formula at A1, =_xlfn.UNIQUE(Preise!A2:A4), that reads rows 2 to 4"},
        {"UNIQUE under a column moved", "unique", "once", [](TExStringGrid& g) { g.MoveColumn(0, 2); },
         "the sheet \"R\" holds a formula at A1, =_xlfn.UNIQUE(Preise!A2:A4), that reads A2:A4 of the sheet \"Preise\", and the "
         "grid's columns no longer stand where the sheet's stood"},
        {"a price edited under FILTER, nothing moved", "filter", "once", [](TExStringGrid& g) { g.SetCells(1, 1, "0.05"); }, nullptr},
        // the filter's results spill beside the records, in the loaded range
        {"a filter spilled beside the sorted records", "spilled", "once", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Preise\" holds a formula at E2 in rows the grid has reordered"},
        {"a column inserted before a spilled filter", "spilled", "once", [](TExStringGrid& g) { g.InsertCols(3, 1); },
         "the sheet \"Preise\" holds a formula at E2, and the grid's columns no longer stand where the sheet's stood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(lookupBook, QStringLiteral("lookup-%1.xlsx").arg(&c - cases), {c.reader, c.keys});
        auto grid = LoadedSheet(path, "Preise");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Preise", c.refusal);
    }
}

// A conditional format, a validation or an autofilter stays on the cells
// it stands on: after a sort each tests the values now there, which are the
// same values; a column act that moves cells out of its range or into it
// is refused naming it, and one that keeps the range's columns among
// themselves, or moves no column it covers, is saved with the range where
// it stood.
TEST(ExGridOfficeLookupsAndFilters, FormatsValidationsAndFiltersUnderColumnActs)
{
    const struct {
        const char* name;
        const char* place;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
        const char* left; // what openpyxl reads after a saved export
    } cases[] = {
        {"a cellIs rule over the sorted amounts", "cellIs", [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr,
         "Art,Menge,Preis,Code | Muttern,10,0.25,B | Scheiben,20,0.1,A | Schrauben,30,0.5,A\n"
         "formats ['B2:B4'] validations [] filter None []"},
        {"the amounts moved out of a cellIs rule", "cellIs", [](TExStringGrid& g) { g.MoveColumn(1, 2); },
         "the sheet \"Liste\" holds the conditional format on B2:B4 at B2, which cannot move with its column", nullptr},
        {"a column inserted before a cellIs rule", "cellIs", [](TExStringGrid& g) { g.InsertCols(1, 1); },
         "the sheet \"Liste\" holds the conditional format on B2:B4 at B2, which cannot move with its column", nullptr},
        {"the two columns of a cellIs rule swapped", "cellIs over two columns", [](TExStringGrid& g) { g.SwapColumns(1, 2); }, nullptr,
         "Art,Preis,Menge,Code | Schrauben,0.5,30,A | Muttern,0.25,10,B | Scheiben,0.1,20,A\n"
         "formats ['B2:C4'] validations [] filter None []"},
        {"a column moved right of a cellIs rule", "cellIs", [](TExStringGrid& g) { g.MoveColumn(3, 2); }, nullptr,
         "Art,Menge,Code,Preis | Schrauben,30,A,0.5 | Muttern,10,B,0.25 | Scheiben,20,A,0.1\n"
         "formats ['B2:B4'] validations [] filter None []"},
        {"the kinds moved out of a rule marking repeats", "duplicates", [](TExStringGrid& g) { g.MoveColumn(0, 1); },
         "the sheet \"Liste\" holds the conditional format on A2:A4 at A2, which cannot move with its column", nullptr},
        {"the codes moved out of their validation", "validation", [](TExStringGrid& g) { g.MoveColumn(3, 0); },
         "the sheet \"Liste\" holds the data validation on D2:D4 at D2, which cannot move with its column", nullptr},
        {"the column an autofilter filters by moved", "autofilter", [](TExStringGrid& g) { g.MoveColumn(1, 3); },
         "the sheet \"Liste\" holds the autofilter on A1:D4 at B1, which cannot move with its column", nullptr},
        {"a column removed before the one an autofilter filters by", "autofilter", [](TExStringGrid& g) { g.RemoveCols(0, 1); },
         "the sheet \"Liste\" holds the autofilter on A1:D4", nullptr},
        {"columns swapped right of the one an autofilter filters by", "autofilter", [](TExStringGrid& g) { g.SwapColumns(2, 3); },
         nullptr,
         "Art,Menge,Code,Preis | Schrauben,30,A,0.5 | Muttern,10,B,0.25 | Scheiben,20,A,0.1\n"
         "formats [] validations [] filter A1:D4 [1]"},
        {"a column moved under an autofilter without criteria", "autofilter without criteria",
         [](TExStringGrid& g) { g.MoveColumn(1, 3); }, nullptr,
         "Art,Preis,Code,Menge | Schrauben,0.5,A,30 | Muttern,0.25,B,10 | Scheiben,0.1,A,20\n"
         "formats [] validations [] filter A1:D4 []"},
        {"the column a table filters by moved", "table filter", [](TExStringGrid& g) { g.MoveColumn(1, 3); },
         "the sheet \"Liste\" holds the filter of the table \"Bestand\" at B1, which cannot move with its column", nullptr},
        // the rules of the sheet's extension section stay on their cells
        // as the ordinary ones do
        {"the amounts moved out of a data bar of the extension section", "x14 data bar",
         [](TExStringGrid& g) { g.MoveColumn(1, 2); },
         "the sheet \"Liste\" holds the conditional format on B2:B4 at B2, which cannot move with its column", nullptr},
        {"the sorted amounts under a data bar of the extension section", "x14 data bar",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr,
         "Art,Menge,Preis,Code | Muttern,10,0.25,B | Scheiben,20,0.1,A | Schrauben,30,0.5,A\n"
         "formats [] validations [] filter None []"},
        {"the prices a rule of the extension section reads moved", "x14 expression",
         [](TExStringGrid& g) { g.SwapColumns(2, 3); },
         "the sheet \"Liste\" holds the conditional format on A2:A4, =$C2>0.2, that reads C2", nullptr},
        {"the kinds moved out of a rule of the extension section", "x14 expression", [](TExStringGrid& g) { g.MoveColumn(0, 3); },
         "the conditional format on A2:A4", nullptr},
        // a list offers the same kinds in any order
        {"the kinds a validation of the extension section lists sorted", "x14 validation",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr,
         "Art,Menge,Preis,Code | Muttern,10,0.25,B | Scheiben,20,0.1,A | Schrauben,30,0.5,A\n"
         "formats [] validations [] filter None []"},
        {"the codes moved out of a validation of the extension section", "x14 validation",
         [](TExStringGrid& g) { g.MoveColumn(3, 1); },
         "the data validation on D2:D4", nullptr},
        // a table's columns take their settings (ids, totals labels) along
        // where they move among themselves; a column inserted into the
        // table or one moved out of it has none to take
        {"two columns of a table with totals labels swapped", "table with totals labels", [](TExStringGrid& g) { g.SwapColumns(0, 3); },
         nullptr,
         "Code,Menge,Preis,Art | A,30,0.5,Schrauben | B,10,0.25,Muttern | A,20,0.1,Scheiben | Ende,None,None,Summe\n"
         "formats [] validations [] filter None []\n"
         "table A1:D5 ['Code', 'Menge', 'Preis', 'Art'] []\n"
         "ids [4, 2, 3, 1] labels ['Ende', None, None, 'Summe']"},
        {"a column inserted into a table with totals labels", "table with totals labels", [](TExStringGrid& g) { g.InsertCols(1, 1); },
         "the sheet \"Liste\" holds the table Bestand (A1:D5), whose column B would be left empty (a column inserted or removed in the grid)", nullptr},
        {"a column of a table with totals labels removed", "table with totals labels", [](TExStringGrid& g) { g.RemoveCols(1, 1); },
         "the sheet \"Liste\" holds the table Bestand (A1:D5), whose column D would be left empty", nullptr},
        // the table's columns take the names of their header cells
        {"a column moved in a table that filters by none", "table", [](TExStringGrid& g) { g.MoveColumn(1, 3); }, nullptr,
         "Art,Preis,Code,Menge | Schrauben,0.5,A,30 | Muttern,0.25,B,10 | Scheiben,0.1,A,20\n"
         "formats [] validations [] filter None []\n"
         "table A1:D4 ['Art', 'Preis', 'Code', 'Menge'] []"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(placesBook, QStringLiteral("places-%1.xlsx").arg(&c - cases), {c.place});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Liste", c.refusal);
        if (c.left) {
            EXPECT_EQ(RunPython(placesOf, {path}).trimmed().toStdString(), c.left);
        }
    }
}
