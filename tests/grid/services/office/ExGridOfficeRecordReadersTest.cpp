// An export back into the sheet a grid was loaded from never moves a record
// into a table's header or totals row, nor a record under a formula that
// reads it by address (on another sheet, in a defined name, a total) or a
// hyperlink that goes to it: such an export is refused naming the table,
// the formula or the hyperlink, and the file stays
// byte for byte. A range over all the records reads the same records in any
// order and is kept. Each record goes back to the row it was read from,
// whatever the saving of the fixed cells, and a new sheet leaves the stored
// results of formulas it does not touch. openpyxl reads what the export left.

#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"
#include "tests/support/LibreOffice.h"

using office_test::BookScript;
using office_test::EveryCellOf;
using office_test::ExpectExportBack;
using office_test::LoadedSheet;
using office_test::MadeBook;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": the title "Bestand März" in A1 and the table "Bestand" in
// A2:C5 (Art, Menge, Preis); E1 sums its amounts by the table's column.
const QString titledTableBook = BookScript(R"py(
from openpyxl.worksheet.table import Table
wb, ws = book("Liste")
ws["A1"] = "Bestand März"
put_rows(ws, 2, STOCK)
ws["E1"] = "=SUM(Bestand[Menge])"
ws.add_table(Table(displayName="Bestand", ref="A2:C5"))
wb.save(sys.argv[1])
)py");

// Sheet "Liste": the table "Bestand" in A1:C5 with a totals row "Summe".
const QString totalsTableBook = BookScript(R"py(
from openpyxl.worksheet.table import Table, TableColumn
wb, ws = book("Liste")
put_rows(ws, 1, STOCK)
ws["A5"], ws["B5"] = "Summe", "=SUBTOTAL(109,Bestand[Menge])"
t = Table(displayName="Bestand", ref="A1:C5", totalsRowCount=1)
t._initialise_columns()
t.tableColumns[0].totalsRowLabel = "Summe"
t.tableColumns[1].totalsRowFunction = "sum"
ws.add_table(t)
if sys.argv[2:] == ["offset"]:
    wb.create_sheet("Bericht")["A1"] = "=OFFSET(Bestand[[#Totals],[Menge]],-1,0)"
wb.save(sys.argv[1])
)py");

// Sheet "Preise": Art and Preis in A1:B4 (the table PT for "table ...");
// sheet "Rechnung" computes from Schrauben's price by address, or the name
// SchraubenPreis names it, or a conditional format of the prices or a data
// validation on "Rechnung" reads it, or a hyperlink goes to it ("link ...").
const QString readersBook = BookScript(R"py(
from openpyxl.workbook.defined_name import DefinedName
wb, ws = book("Preise")
put_rows(ws, 1, PRICES)
other = wb.create_sheet("Rechnung")
by_position = {"index": "=INDEX(Preise!B2:B4,1)*100", "offset": "=OFFSET(Preise!A1,1,1)*100",
               "sumproduct": "=SUMPRODUCT(Preise!B2:B4,{1;0;0})*100", "match": '=MATCH("Muttern",Preise!A2:A4,0)',
               "table index": "=INDEX(PT[Preis],1)*100",
               "sum": "=SUM(Preise!B2:B4)+COUNT(Preise!B2:B4)+AVERAGE(Preise!B2:B4)+MIN(Preise!B2:B4)+MAX(Preise!B2:B4)",
               "vlookup": '=VLOOKUP("Schrauben",Preise!A2:B4,2,FALSE)*100', "table sum": "=SUM(PT[Preis])*100",
               "sumproduct pairs": '=SUMPRODUCT((Preise!A2:A4="Muttern")*Preise!B2:B4)',
               "weights": "=SUMPRODUCT(Preise!B2:B4,B1:B3)", "weights times": "=SUMPRODUCT(Preise!B2:B4*B1:B3)",
               "sumif weights": "=SUMIF(B1:B3,1,Preise!B2:B4)", "countifs weights": '=COUNTIFS(Preise!B2:B4,">0.2",B1:B3,1)',
               "named weights": "=SUMPRODUCT(Preise!B2:B4,W)",
               "table offset header": "=OFFSET(PT[[#Headers],[Preis]],1,0)*100",
               "table offset sum": "=SUM(OFFSET(PT[[#Headers],[Preis]],1,0,1,1))*100",
               "table offset name": "=OFFSET(Kopf,1,0)*100", "table offset in a name": "=Erster*100"}
if "weights" in sys.argv[2]:
    # weights 1, 0, 0 beside the prices' rows: they pair with whichever
    # record stands in each row
    for r, w in enumerate((1, 0, 0)):
        other.cell(1 + r, 2, w)
    wb.defined_names.append(DefinedName("W", attr_text="Rechnung!$B$1:$B$3"))
if sys.argv[2].startswith("table"):
    from openpyxl.worksheet.table import Table
    ws.add_table(Table(displayName="PT", ref="A1:B4"))
if sys.argv[2] == "table offset name":
    wb.defined_names.append(DefinedName("Kopf", attr_text="PT[[#Headers],[Preis]]"))
elif sys.argv[2] == "table offset in a name":
    wb.defined_names.append(DefinedName("Erster", attr_text="OFFSET(PT[[#Headers],[Preis]],1,0)"))
elif sys.argv[2] == "table offset on the sheet":
    ws["D1"] = "=OFFSET(PT[[#Headers],[Preis]],1,0)*100"
if sys.argv[2] in by_position:
    other["A1"] = by_position[sys.argv[2]]
elif sys.argv[2] == "formula":
    other["A1"] = "=Preise!B2*100"
elif sys.argv[2] == "name":
    wb.defined_names.append(DefinedName("SchraubenPreis", attr_text="Preise!$B$2"))
elif sys.argv[2].startswith("link"):
    from openpyxl.worksheet.hyperlink import Hyperlink
    places = {"link": "Preise!B2", "link records": "Preise!A2:B4", "link header": "Preise!A1"}
    if sys.argv[2] in places:
        other["A1"] = "zum Preis"
        other["A1"].hyperlink = Hyperlink(ref="A1", location=places[sys.argv[2]])
    elif sys.argv[2] == "link by target":
        other["A1"] = "zum Preis"
        other["A1"].hyperlink = "#Preise!B2"
    elif sys.argv[2] == "link formula":
        other["A1"] = '=HYPERLINK("#Preise!B2","Preis")'
    elif sys.argv[2] == "link name":
        wb.defined_names.append(DefinedName("Ziel", attr_text='"#Preise!B2"'))
        other["A1"] = '=HYPERLINK(Ziel,"Preis")'
    else:
        ws["D1"] = "Schrauben"
        ws["D1"].hyperlink = Hyperlink(ref="D1", location="B2")
elif sys.argv[2] in ("format", "own-row format"):
    from openpyxl.formatting.rule import FormulaRule
    from openpyxl.styles import PatternFill
    rule = "$B$2>0.3" if sys.argv[2] == "format" else "$B2>0.3"
    ws.conditional_formatting.add("A2:B4", FormulaRule(formula=[rule], fill=PatternFill("solid", fgColor="FF0000")))
else:
    from openpyxl.worksheet.datavalidation import DataValidation
    dv = DataValidation(type="decimal", operator="lessThan", formula1="Preise!$B$2")
    dv.add("D1")
    other.add_data_validation(dv)
wb.save(sys.argv[1])
)py");

// Sheet "Liste": three records, a blank one when asked, and their total
// below.
const QString totalBook = BookScript(R"py(
wb, ws = book("Liste")
put_rows(ws, 1, (("Art", "Menge"), ("Schrauben", 10), ("Muttern", 20), ("Scheiben", 30)))
total = 6 if sys.argv[2] == "blank" else 5
ws.cell(total, 1, "Summe")
ws.cell(total, 2, "=SUM(B2:B4)")
wb.save(sys.argv[1])
)py");

} // namespace

// Each act exports back into the sheet it was loaded from; the decided
// result is a refusal naming the table or the formula, with the file kept
// byte for byte, or a save.
TEST(ExGridOfficeRecordReaders, MovesThatWouldPutRecordsIntoTablesOrUnderFormulasAreRefused)
{
    const struct {
        const char* name;
        QString book;
        QStringList arguments;
        QString sheet;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
    } cases[] = {
        // the grid's fixed row is the title: the table's header is a record
        // and would go last, renaming the table's columns
        {"a sort puts the header of a table under a title last", titledTableBook, {}, "Liste",
         [](TExStringGrid& g) { g.Sort(0, sdDescending); },
         "the sheet \"Liste\" holds the table Bestand (A2:C5), and the grid's records would not line up with it: row 2 is its "
         "header row and would take the record of row 3"},
        {"a record added under a table's header moves it", titledTableBook, {}, "Liste",
         [](TExStringGrid& g) { g.InsertRows(1, 1); }, "the sheet \"Liste\" holds the table Bestand (A2:C5)"},
        // the empty totals row would go first, the totals into a record's row
        {"a sort puts the totals row of a table first", totalsTableBook, {}, "Liste",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, "row 5 is its totals row and would take the record of row 2"},
        {"a record removed from a table moves its totals row up", totalsTableBook, {}, "Liste",
         [](TExStringGrid& g) { g.RemoveRows(2, 1); }, "the sheet \"Liste\" holds the table Bestand (A1:C5)"},
        // the totals row would be written empty while the table keeps it
        {"the totals row of a table removed in the grid", totalsTableBook, {}, "Liste",
         [](TExStringGrid& g) { g.RemoveRows(4, 1); },
         "the sheet \"Liste\" holds the table Bestand (A1:C5), and the grid's records would not line up with it: row 5 is its "
         "totals row and would be emptied"},
        {"the header row of a table under a title removed in the grid", titledTableBook, {}, "Liste",
         [](TExStringGrid& g) { g.RemoveRows(1, 1); }, "row 2 is its header row and would"},
        {"another sheet's formula reads a record that a sort moves", readersBook, {"formula"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =Preise!B2*100, that reads row 2 of the sheet \"Preise\", where other "
         "records would stand after the export"},
        {"a defined name names a record that a sort moves", readersBook, {"name"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the defined name SchraubenPreis, =Preise!$B$2, reads row 2 of the sheet \"Preise\", where other records would stand"},
        {"a conditional format reads a record that a sort moves", readersBook, {"format"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Preise\" holds the conditional format on A2:B4, =$B$2>0.3, that reads row 2 of the sheet \"Preise\", "
         "where other records would stand after the export"},
        {"a data validation on another sheet reads a record that a sort moves", readersBook, {"validation"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds the data validation on D1, =Preise!$B$2, that reads row 2 of the sheet \"Preise\""},
        // each row's format reads its own row, whichever record stands there
        {"a conditional format reading its own row is kept through a sort", readersBook, {"own-row format"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        // a range over all the records read by the position of its cells
        // gives another record's value after a sort
        {"INDEX picks a record of a range by position", readersBook, {"index"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =INDEX(Preise!B2:B4,1)*100, that reads rows 2 to 4 of the sheet \"Preise\""},
        {"OFFSET reads a record by its distance from a cell", readersBook, {"offset"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =OFFSET(Preise!A1,1,1)*100, that reads rows 1 to 4 of the sheet \"Preise\""},
        {"an array constant pairs its elements with the records by position", readersBook, {"sumproduct"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =SUMPRODUCT(Preise!B2:B4,{1;0;0})*100, that reads rows 2 to 4"},
        {"MATCH gives a record's position", readersBook, {"match"}, "Preise", [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =MATCH(\"Muttern\",Preise!A2:A4,0), that reads rows 2 to 4"},
        // OFFSET from a table's header or totals cell reaches a record by
        // its distance, as from a cell named by address
        {"OFFSET from a table's header cell", readersBook, {"table offset header"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =OFFSET(PT[[#Headers],[Preis]],1,0)*100, that reads rows 1 to 4 of the "
         "sheet \"Preise\", where other records would stand after the export"},
        {"OFFSET from a table's header cell within a sum", readersBook, {"table offset sum"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =SUM(OFFSET(PT[[#Headers],[Preis]],1,0,1,1))*100, that reads rows 1 to 4"},
        {"OFFSET from a table's header cell on the sorted sheet", readersBook, {"table offset on the sheet"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Preise\" holds a formula at D1, =OFFSET(PT[[#Headers],[Preis]],1,0)*100, that reads rows 1 to 4"},
        {"OFFSET from a defined name of a table's header cell", readersBook, {"table offset name"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =OFFSET(Kopf,1,0)*100, that reads rows 1 to 4"},
        {"a defined name holding OFFSET from a table's header cell", readersBook, {"table offset in a name"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =Erster*100, that reads rows 1 to 4"},
        // "Summe" stays last, the records above it change places
        {"OFFSET from a table's totals cell", totalsTableBook, {"offset"}, "Liste",
         [](TExStringGrid& g) { g.Sort(0, sdAscending); },
         "the sheet \"Bericht\" holds a formula at A1, =OFFSET(Bestand[[#Totals],[Menge]],-1,0), that reads rows 1 to 5 of the "
         "sheet \"Liste\""},
        {"INDEX picks a record of a table's column by position", readersBook, {"table index"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =INDEX(PT[Preis],1)*100, that reads rows 2 to 4 of the sheet \"Preise\""},
        // the same records in another order give the same results
        {"aggregates over all the records are kept through a sort", readersBook, {"sum"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        {"a lookup by a key that stands once is kept through a sort", readersBook, {"vlookup"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        {"a sum over a table's column is kept through a sort", readersBook, {"table sum"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        {"ranges paired row by row are kept through a sort", readersBook, {"sumproduct pairs"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        // weights that stay on another sheet pair with other records
        {"SUMPRODUCT pairs the records with weights elsewhere", readersBook, {"weights"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =SUMPRODUCT(Preise!B2:B4,B1:B3), that reads rows 2 to 4"},
        {"a product of the records and weights elsewhere", readersBook, {"weights times"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =SUMPRODUCT(Preise!B2:B4*B1:B3), that reads rows 2 to 4"},
        {"SUMIF sums the records where weights elsewhere match", readersBook, {"sumif weights"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =SUMIF(B1:B3,1,Preise!B2:B4), that reads rows 2 to 4"},
        {"COUNTIFS pairs the records with conditions elsewhere", readersBook, {"countifs weights"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =COUNTIFS(Preise!B2:B4,\">0.2\",B1:B3,1), that reads rows 2 to 4"},
        {"weights named by a defined name", readersBook, {"named weights"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =SUMPRODUCT(Preise!B2:B4,W), that reads rows 2 to 4"},
        // a hyperlink goes to the cells it names, whichever record stands
        // there: as a formula's reference, by its location, an internal
        // target, a HYPERLINK call or a defined name holding the place
        {"another sheet's hyperlink points at a record that a sort moves", readersBook, {"link"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a hyperlink at A1 to #Preise!B2, which points at row 2 of the sheet \"Preise\", where "
         "other records would stand after the export"},
        {"a hyperlink's internal target names a record that a sort moves", readersBook, {"link by target"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a hyperlink at A1 to #Preise!B2, which points at row 2 of the sheet \"Preise\""},
        {"HYPERLINK goes to a record that a sort moves", readersBook, {"link formula"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =HYPERLINK(\"#Preise!B2\",\"Preis\"), that reads row 2 of the sheet "
         "\"Preise\", where other records would stand after the export"},
        // the call's place is worked out through the name
        {"a defined name holds a hyperlink's place in a record that a sort moves", readersBook, {"link name"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Rechnung\" holds a formula at A1, =HYPERLINK(Ziel,\"Preis\"), that reads row 2 of the sheet \"Preise\""},
        {"a hyperlink on the sorted sheet points at a record that the sort moves", readersBook, {"link on the sheet"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Preise\" holds a hyperlink at D1 to #B2, which points at row 2 of the sheet \"Preise\""},
        {"a hyperlink to a cell whose column the grid moves", readersBook, {"link"}, "Preise",
         [](TExStringGrid& g) { g.MoveColumn(0, 1); },
         "the sheet \"Rechnung\" holds a hyperlink at A1 to #Preise!B2, which points at B2 of the sheet \"Preise\", and the "
         "grid's columns no longer stand where the sheet's stood"},
        // the same records, or a heading no record takes
        {"a hyperlink to all the records is kept through a sort", readersBook, {"link records"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        {"a hyperlink to the heading is kept through a sort", readersBook, {"link header"}, "Preise",
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr},
        {"a total below a blank record that a sort moves to the top", totalBook, {"blank"}, "Liste",
         [](TExStringGrid& g) { g.Sort(0, sdAscending); },
         "the sheet \"Liste\" holds a formula at B6, =SUM(B2:B4), that reads rows 2 to 4 of the sheet \"Liste\""},
        // the records stay among the rows the sum reads
        {"a total over all the records is kept through a sort", totalBook, {"none"}, "Liste",
         [](TExStringGrid& g) { g.Sort(0, sdAscending); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(c.book, QStringLiteral("readers-%1.xlsx").arg(&c - cases), c.arguments);
        auto grid = LoadedSheet(path, c.sheet);
        c.act(*grid);
        ExpectExportBack(*grid, path, c.sheet, c.refusal);
    }
}

// The sorted records stay among the rows the total reads: openpyxl reads
// them in their new order and the total's formula as it was.
TEST(ExGridOfficeRecordReaders, ATotalOverAllTheRecordsReadsThemInTheirNewOrder)
{
    const QString path = MadeBook(totalBook, "total.xlsx", {"none"});
    auto grid = LoadedSheet(path, "Liste");
    grid->Sort(0, sdAscending);
    grid->SaveToXLSSheet(path, "Liste");
    EXPECT_EQ(EveryCellOf(path).trimmed().toStdString(),
              "Liste [('A1', 's', 'Art'), ('B1', 's', 'Menge'), ('A2', 's', 'Muttern'), ('B2', 'n', 20), ('A3', 's', 'Scheiben'), "
              "('B3', 'n', 30), ('A4', 's', 'Schrauben'), ('B4', 'n', 10), ('A5', 's', 'Summe'), ('B5', 'f', '=SUM(B2:B4)')]");
}

// Loaded with the fixed cells saved and exported without them, or the other
// way round: every cell stays where it stands, the sheet's title and
// headings included.
TEST(ExGridOfficeRecordReaders, EachRecordGoesBackToItsRowWhateverTheFixedCellsSaving)
{
    const QString titledList = BookScript(R"py(
wb, ws = book("Liste")
ws["B2"] = "Bestand März"
put_rows(ws, 4, (("Art", "Menge", "Code"), ("Schrauben", 10, "00123"), ("Muttern", 20, "00124")), left=2)
wb.save(sys.argv[1])
)py");
    for (const bool loadSaved : {true, false}) {
        SCOPED_TRACE(loadSaved);
        const QString path = MadeBook(titledList, QStringLiteral("fixed-%1.xlsx").arg(loadSaved));
        const QString before = EveryCellOf(path);
        ASSERT_TRUE(before.contains("('B2', 's', 'Bestand März')")) << before.toStdString();
        auto grid = LoadedSheet(path, "Liste", loadSaved);
        grid->SetSaveFixedCells(!loadSaved);
        grid->SaveToXLSSheet(path, "Liste");
        EXPECT_EQ(EveryCellOf(path).toStdString(), before.toStdString());
    }
}

// Exported without the fixed cells after a column was moved or swapped:
// the sheet's headings, which the export does not write, go with their
// columns as the grid's did, and every value stays under its heading.
TEST(ExGridOfficeRecordReaders, HeadingsNotSavedGoWithTheirColumns)
{
    const QString list = BookScript(R"py(
wb, ws = book("Liste")
ws["A1"] = "Bestand März"
put_rows(ws, 2, STOCK[:3])
wb.save(sys.argv[1])
)py");
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* cells;
    } cases[] = {
        {"a column moved", [](TExStringGrid& g) { g.MoveColumn(0, 2); },
         "Liste [('C1', 's', 'Bestand März'), ('A2', 's', 'Menge'), ('B2', 's', 'Preis'), ('C2', 's', 'Art'), ('A3', 'n', 30), "
         "('B3', 'n', 0.5), ('C3', 's', 'Schrauben'), ('A4', 'n', 10), ('B4', 'n', 0.25), ('C4', 's', 'Muttern')]"},
        {"two columns swapped", [](TExStringGrid& g) { g.SwapColumns(1, 2); },
         "Liste [('A1', 's', 'Bestand März'), ('A2', 's', 'Art'), ('B2', 's', 'Preis'), ('C2', 's', 'Menge'), ('A3', 's', 'Schrauben'), "
         "('B3', 'n', 0.5), ('C3', 'n', 30), ('A4', 's', 'Muttern'), ('B4', 'n', 0.25), ('C4', 'n', 10)]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(list, QStringLiteral("not-saved-%1.xlsx").arg(&c - cases));
        auto grid = std::make_unique<TExStringGrid>();
        grid->Loaded();
        grid->SetFixedCols(0);
        grid->SetFixedRows(2);
        grid->LoadFromXLSSheet(path, "Liste");
        grid->SetSaveFixedCells(false);
        c.act(*grid);
        grid->SaveToXLSSheet(path, "Liste");
        EXPECT_EQ(EveryCellOf(path).trimmed().toStdString(), c.cells);
    }
}

// A grid written as a new sheet leaves the stored result of a formula on
// another sheet that reads, through a defined name, only that sheet.
TEST(ExGridOfficeRecordReaders, ANewSheetKeepsTheStoredResultsOfFormulasItDoesNotTouch)
{
    const QString path = TestFolder() + "/names.xlsx";
    RunPython(R"py(
import sys, re, zipfile, openpyxl
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Sheet1"
ws["A2"] = "=B1+OneRange"
wb.defined_names.append(DefinedName("OneRange", attr_text="Sheet1!$A$1"))
wb.save(sys.argv[1])
# the stored result an office program leaves
zin = zipfile.ZipFile(sys.argv[1])
parts = {n: zin.read(n) for n in zin.namelist()}
zin.close()
sheet = parts["xl/worksheets/sheet1.xml"].decode()
sheet = re.sub(r"<f>B1\+OneRange</f>(<v\s*/>|<v></v>)?", "<f>B1+OneRange</f><v>0</v>", sheet)
parts["xl/worksheets/sheet1.xml"] = sheet.encode()
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for n, b in parts.items():
        z.writestr(n, b)
)py",
              {path});
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetCells(0, 0, "=1+1");
    grid->SetCells(1, 1, "x");
    grid->SaveToXLSSheet(path, "Grid & <Daten>");
    EXPECT_EQ(RunPython(R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
print(wb.sheetnames, wb["Sheet1"]["A2"].value)
)py",
                        {path})
                  .trimmed()
                  .toStdString(),
              "['Sheet1', 'Grid & <Daten>'] 0");
}

// Sheet "Liste": Art, Menge, Preis in A1:C4; sheet "R" reads the amounts,
// by a range, by a cell, through the defined name Mengen, or reads the
// kinds in column A only.
const QString columnReadersBook = BookScript(R"py(
from openpyxl.workbook.defined_name import DefinedName
wb, ws = book("Liste")
put_rows(ws, 1, STOCK)
other = wb.create_sheet("R")
if sys.argv[2] == "range":
    other["A1"] = "=SUM(Liste!B2:B4)"
elif sys.argv[2] == "cell":
    other["A1"] = "=Liste!C2*100"
elif sys.argv[2] == "name":
    wb.defined_names.append(DefinedName("Mengen", attr_text="Liste!$B$2:$B$4"))
elif sys.argv[2] == "validation":
    from openpyxl.worksheet.datavalidation import DataValidation
    dv = DataValidation(type="decimal", operator="lessThan", formula1="Liste!$C$2")
    dv.add("D1")
    other.add_data_validation(dv)
else:
    other["A1"] = '=COUNTIF(Liste!A2:A4,"S*")'
wb.save(sys.argv[1])
)py");

// A column inserted, moved or removed in the grid puts other columns'
// values under the cells a formula of another sheet or a defined name
// reads: the export back is refused naming it, the file byte for byte. A
// formula reading only the columns before the first changed one is kept.
TEST(ExGridOfficeRecordReaders, ColumnActsUnderFormulasOfOtherSheetsAndNamesAreRefused)
{
    const struct {
        const char* name;
        const char* reader;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
    } cases[] = {
        {"a column moved under another sheet's sum", "range", [](TExStringGrid& g) { g.MoveColumn(1, 2); },
         "the sheet \"R\" holds a formula at A1, =SUM(Liste!B2:B4), that reads B2:B4 of the sheet \"Liste\", and the grid's "
         "columns no longer stand where the sheet's stood"},
        {"a column inserted under another sheet's sum", "range", [](TExStringGrid& g) { g.InsertCols(1, 1); },
         "the sheet \"R\" holds a formula at A1, =SUM(Liste!B2:B4), that reads B2:B4"},
        {"a column removed under another sheet's sum", "range", [](TExStringGrid& g) { g.RemoveCols(1, 1); },
         "the sheet \"R\" holds a formula at A1, =SUM(Liste!B2:B4), that reads B2:B4"},
        {"a column removed under another sheet's cell", "cell", [](TExStringGrid& g) { g.RemoveCols(1, 1); },
         "the sheet \"R\" holds a formula at A1, =Liste!C2*100, that reads C2 of the sheet \"Liste\""},
        {"a column moved under a defined name", "name", [](TExStringGrid& g) { g.MoveColumn(1, 2); },
         "the defined name Mengen, =Liste!$B$2:$B$4, reads B2:B4 of the sheet \"Liste\", and the grid's columns"},
        {"a column inserted under a data validation", "validation", [](TExStringGrid& g) { g.InsertCols(2, 1); },
         "the sheet \"R\" holds the data validation on D1, =Liste!$C$2, that reads C2 of the sheet \"Liste\""},
        {"a column moved right of what another sheet reads", "kinds", [](TExStringGrid& g) { g.MoveColumn(1, 2); }, nullptr},
        {"a column added at the end", "range", [](TExStringGrid& g) { g.InsertCols(3, 1); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(columnReadersBook, QStringLiteral("column-readers-%1.xlsx").arg(&c - cases), {c.reader});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Liste", c.refusal);
    }
}

namespace {

// Sheet "Liste": the table "Bestand" in A1:D4 (Art, Menge, Preis, Code),
// with a totals row summing Menge in A5:D5 when asked; beside each record
// in F its own amount doubled through the table's row; sheet "R" reads the
// table by its columns' names with the formula given.
const QString namedColumnsBook = BookScript(R"py(
from openpyxl.worksheet.table import Table
wb, ws = book("Liste")
put_rows(ws, 1, CODED)
totals = sys.argv[2] == "totals"
t = Table(displayName="Bestand", ref="A1:D5" if totals else "A1:D4", totalsRowCount=1 if totals else None)
if totals:
    ws["A5"], ws["B5"] = "Summe", "=SUBTOTAL(109,Bestand[Menge])"
    t._initialise_columns()
    for column, name in zip(t.tableColumns, CODED[0]):
        column.name = name
    t.tableColumns[0].totalsRowLabel = "Summe"
    t.tableColumns[1].totalsRowFunction = "sum"
ws.add_table(t)
for r in (2, 3, 4):
    ws.cell(r, 6, "=Bestand[[#This Row],[Menge]]*2")
wb.create_sheet("R")["A1"] = sys.argv[3]
wb.save(sys.argv[1])
)py");

// What openpyxl reads of the saved table (its headings, its columns' names
// and totals functions) and what LibreOffice computes from LibreOffice's
// copy: R!A1, F2:F4 and the totals row.
const char* const namedColumnsRead = R"py(
import sys, openpyxl
saved, computed = openpyxl.load_workbook(sys.argv[1]), openpyxl.load_workbook(sys.argv[2], data_only=True)
ws, values = saved["Liste"], computed["Liste"]
table = ws.tables["Bestand"]
print([c.value for c in ws[1][:4]], [(c.name, c.totalsRowFunction) for c in table.tableColumns], table.ref)
print(computed["R"]["A1"].value, [values.cell(r, 6).value for r in (2, 3, 4)], [values.cell(5, c).value for c in range(1, 5)])
)py";

} // namespace

// A table's columns named by their names (Bestand[Menge], its totals, its
// row beside a record) read the same cells wherever the table's columns
// go among themselves, for the names follow their columns: such a move is
// written, and openpyxl and LibreOffice read the table and the results as
// before. A move that changes which cells a reference means (a span of
// columns that takes another in, a read of the whole table by position)
// is refused naming the formula, the file byte for byte.
TEST(ExGridOfficeRecordReaders, ColumnsMovedWithinATableKeepWhatTheirNamesRead)
{
    const struct {
        const char* name;
        const char* layout; // "plain" or "totals"
        const char* formula;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
        const char* read; // what openpyxl and LibreOffice read after the save
    } cases[] = {
        {"a sum by a column's name", "plain", "=SUM(Bestand[Menge])", [](TExStringGrid& g) { g.MoveColumn(1, 2); }, nullptr,
         "['Art', 'Preis', 'Menge', 'Code'] [('Art', None), ('Preis', None), ('Menge', None), ('Code', None)] A1:D4\n"
         "60 [60, 20, 40] [None, None, None, None]"},
        {"a column's totals by its name", "totals", "=Bestand[[#Totals],[Menge]]", [](TExStringGrid& g) { g.MoveColumn(1, 3); },
         nullptr,
         "['Art', 'Preis', 'Code', 'Menge'] [('Art', None), ('Preis', None), ('Code', None), ('Menge', 'sum')] A1:D5\n"
         "60 [60, 20, 40] ['Summe', None, None, 60]"},
        {"a span of columns whose columns only change places", "plain", "=SUM(Bestand[[Menge]:[Preis]])",
         [](TExStringGrid& g) { g.SwapColumns(1, 2); }, nullptr,
         "['Art', 'Preis', 'Menge', 'Code'] [('Art', None), ('Preis', None), ('Menge', None), ('Code', None)] A1:D4\n"
         "60.85 [60, 20, 40] [None, None, None, None]"},
        {"a sum of the whole table", "plain", "=SUM(Bestand)", [](TExStringGrid& g) { g.SwapColumns(0, 3); }, nullptr,
         "['Code', 'Menge', 'Preis', 'Art'] [('Code', None), ('Menge', None), ('Preis', None), ('Art', None)] A1:D4\n"
         "60.85 [60, 20, 40] [None, None, None, None]"},
        {"a span of columns that takes another column in", "plain", "=SUM(Bestand[[Menge]:[Preis]])",
         [](TExStringGrid& g) { g.MoveColumn(2, 3); },
         "the sheet \"R\" holds a formula at A1, =SUM(Bestand[[Menge]:[Preis]]), that reads B2:C4 of the sheet \"Liste\"", nullptr},
        {"the whole table read by position", "plain", "=INDEX(Bestand,1,2)", [](TExStringGrid& g) { g.SwapColumns(1, 2); },
         "the sheet \"R\" holds a formula at A1, =INDEX(Bestand,1,2), that reads ", nullptr},
        {"a column moved out of the table", "plain", "=SUM(Bestand[Menge])", [](TExStringGrid& g) { g.MoveColumn(1, 4); },
         "the sheet \"Liste\" holds a formula at F2, =Bestand[[#This Row],[Menge]]*2, that reads ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(namedColumnsBook, QStringLiteral("named-columns-%1.xlsx").arg(&c - cases), {c.layout, c.formula});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Liste", c.refusal);
        if (!c.read)
            continue;
        const QString computed = testsupport::ConvertWithLibreOffice(path, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
        EXPECT_EQ(RunPython(namedColumnsRead, {path, computed}).trimmed().toStdString(), c.read);
    }
}

namespace {

// Sheet "Liste": the table "Bestand" in A1:D4 under the headings Art, Menge,
// Preis, Code. "default": its columns keep the names a script gives a
// table it makes without naming them (Column1 to Column4); "edited": named
// as their headings, whose Menge was then typed over with "Anzahl". Sheet
// "R" holds the formula given.
const QString headedColumnsBook = BookScript(R"py(
from openpyxl.worksheet.table import Table
wb, ws = book("Liste")
put_rows(ws, 1, CODED)
t = Table(displayName="Bestand", ref="A1:D4")
t._initialise_columns()
if sys.argv[2] == "edited":
    for column, name in zip(t.tableColumns, CODED[0]):
        column.name = name
    ws["B1"] = "Anzahl"
ws.add_table(t)
wb.create_sheet("R")["A1"] = sys.argv[3]
wb.save(sys.argv[1])
)py");

// The headings and the columns' names openpyxl reads, and what LibreOffice
// computes in R!A1 from its copy.
const char* const headedColumnsRead = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print([c.value for c in ws[1][:4]], [c.name for c in ws.tables["Bestand"].tableColumns])
print(openpyxl.load_workbook(sys.argv[2], data_only=True)["R"]["A1"].value)
)py";

} // namespace

// A table's columns carry their own names, which need not be the texts of
// their headings (a table made by a script, a heading typed over later):
// a column act takes each column's name along with its heading and cells,
// so that names and headings agree, or differ, as the sheet had them, and
// a formula naming a column by either reads the same cells (LibreOffice
// finds a column by both). A heading typed over in the grid renames its
// column, as the office program does. openpyxl reads the names, and
// LibreOffice computes the same sum from the saved file.
TEST(ExGridOfficeRecordReaders, ATablesColumnsKeepTheirOwnNamesThroughColumnActs)
{
    const struct {
        const char* name;
        const char* layout;
        const char* formula;
        std::function<void(TExStringGrid&, const QString&)> act;
        const char* read;
    } cases[] = {
        {"a script's names, a sum by a heading", "default", "=SUM(Bestand[Menge])",
         [](TExStringGrid& g, const QString&) { g.SwapColumns(1, 2); },
         "['Art', 'Preis', 'Menge', 'Code'] ['Column1', 'Column3', 'Column2', 'Column4']\n60"},
        {"a script's names, a sum by a name", "default", "=SUM(Bestand[Column2])",
         [](TExStringGrid& g, const QString&) { g.MoveColumn(1, 3); },
         "['Art', 'Preis', 'Code', 'Menge'] ['Column1', 'Column3', 'Column4', 'Column2']\n60"},
        {"a heading typed over after the table was made, a sum by the name", "edited", "=SUM(Bestand[Menge])",
         [](TExStringGrid& g, const QString&) { g.SwapColumns(1, 2); },
         "['Art', 'Preis', 'Anzahl', 'Code'] ['Art', 'Preis', 'Menge', 'Code']\n60"},
        {"a heading typed over after the table was made, a sum by the heading", "edited", "=SUM(Bestand[Anzahl])",
         [](TExStringGrid& g, const QString&) { g.SwapColumns(1, 2); },
         "['Art', 'Preis', 'Anzahl', 'Code'] ['Art', 'Preis', 'Menge', 'Code']\n60"},
        {"a heading typed in the grid renames its column", "default", "=SUM(Bestand[Menge])",
         [](TExStringGrid& g, const QString&) { g.SetCells(0, 0, "Sorte"); },
         "['Sorte', 'Menge', 'Preis', 'Code'] ['Sorte', 'Column2', 'Column3', 'Column4']\n60"},
        {"columns moved, saved, and moved again", "default", "=SUM(Bestand[Menge])",
         [](TExStringGrid& g, const QString& Path) {
             g.SwapColumns(1, 2);
             g.SaveToXLSSheet(Path, "Liste");
             g.SwapColumns(1, 3);
         },
         "['Art', 'Code', 'Menge', 'Preis'] ['Column1', 'Column4', 'Column2', 'Column3']\n60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(headedColumnsBook, QStringLiteral("headed-%1.xlsx").arg(&c - cases), {c.layout, c.formula});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid, path);
        ExpectExportBack(*grid, path, "Liste", nullptr);
        const QString computed = testsupport::ConvertWithLibreOffice(path, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
        EXPECT_EQ(RunPython(headedColumnsRead, {path, computed}).trimmed().toStdString(), c.read);
    }
}

// A conditional format or a data validation on cells of one record follows
// the record through a sort (its formula with it, relative to its first
// cell); one over all the records stays; cells beside the records' columns
// keep theirs. One whose record the grid removed cannot follow it and is
// refused, naming it and its range, the file kept byte for byte. Sheet
// "Preise": Schrauben 0.5, Muttern 0.25, Scheiben 0.1 in rows 2 to 4; the
// rules are on Muttern's row 3; a sort by Art puts Muttern into row 2.
TEST(ExGridOfficeRecordReaders, RulesOnOneRecordFollowItAndRulesOverAllRecordsStay)
{
    const QString rulesBook = BookScript(R"py(
from openpyxl.formatting.rule import CellIsRule, FormulaRule
from openpyxl.styles import PatternFill
from openpyxl.worksheet.datavalidation import DataValidation
wb, ws = book("Preise")
put_rows(ws, 1, PRICES)
red = PatternFill("solid", fgColor="FF0000")
kind = sys.argv[2]
if kind == "cell":
    ws.conditional_formatting.add("B3", CellIsRule(operator="greaterThan", formula=["0.2"], fill=red))
elif kind == "row":
    ws.conditional_formatting.add("A3:B3", FormulaRule(formula=["$B3>0.2"], fill=red))
elif kind == "wide":
    ws.conditional_formatting.add("A3:D3", FormulaRule(formula=["$B3>0.2"], fill=red))
elif kind == "all":
    ws.conditional_formatting.add("A2:B4", FormulaRule(formula=["$B2>0.2"], fill=red))
else:
    dv = DataValidation(type="decimal", operator="lessThan", formula1="1")
    dv.add("B3")
    ws.add_data_validation(dv)
wb.save(sys.argv[1])
)py");
    // each rule's range and formulas, as openpyxl reads them
    const char* const rulesOf = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Preise"]
out = [str(cf.sqref) + " " + ",".join(f for r in cf.rules for f in r.formula) for cf in ws.conditional_formatting]
out += ["validation " + str(dv.sqref) for dv in ws.data_validations.dataValidation]
print("; ".join(out))
)py";
    const auto sortByArt = [](TExStringGrid& g) { g.Sort(0, sdAscending); };
    const struct {
        const char* name;
        const char* kind;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
        const char* rules;
    } cases[] = {
        {"a cell's format follows its record", "cell", sortByArt, nullptr, "B2 0.2"},
        {"a row's format follows its record with its formula", "row", sortByArt, nullptr, "A2:B2 $B2>0.2"},
        {"cells beside the records keep the format", "wide", sortByArt, nullptr, "C3:D3 A2:B2 $B3>0.2"},
        {"a format over all the records stays", "all", sortByArt, nullptr, "A2:B4 $B2>0.2"},
        {"a cell's validation follows its record", "validation", sortByArt, nullptr, "validation B2"},
        {"a record removed takes its format's cells away", "cell", [](TExStringGrid& g) { g.RemoveRows(2, 1); },
         "the sheet \"Preise\" holds the conditional format on B3, which cannot follow its records: the records it applies to "
         "would be gone",
         "B3 0.2"},
        {"a format over all the records stays through a removal", "all", [](TExStringGrid& g) { g.RemoveRows(2, 1); }, nullptr,
         "A2:B4 $B2>0.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(rulesBook, "rules.xlsx", {c.kind});
        auto grid = LoadedSheet(path, "Preise");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Preise", c.refusal);
        EXPECT_EQ(RunPython(rulesOf, {path}).trimmed().toStdString(), c.rules);
    }
}
