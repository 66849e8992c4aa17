// A hyperlink whose place is put together by a formula goes to the cells
// that place names as one written out does: an export back that would put
// another record there is refused naming the formula, and the file stays
// byte for byte. The place is worked out from texts, numbers, cells holding
// them (their formulas' stored results too), defined names and
// CONCATENATE, in the workbook program's notation or LibreOffice's; where a
// part of it cannot be worked out before the export (ROW(), INDIRECT, a
// sum), the link may go to any record of the sheet it names (of any sheet
// where it names none), and a move there is refused saying so.

#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

using office_test::ExpectExportBack;
using office_test::LoadedSheet;
using office_test::MadeBook;
using office_test::MadeOverByLibreOffice;

namespace {

// Sheet "Preise": Art and Preis in A1:B4. Sheet "Rechnung": the formula
// given in A1, the cell given in C1, "#Preise!B2" in Z1; the defined name
// Ziel with the text given; a hyperlink at B1 to the location given.
const QString linkPlacesBook = office_test::BookScript(R"py(
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.hyperlink import Hyperlink
path, formula, c1, name, location = sys.argv[1:6]
wb, ws = book("Preise")
put_rows(ws, 1, PRICES)
other = wb.create_sheet("Rechnung")
if formula:
    other["A1"] = formula
if c1:
    other["C1"] = c1
other["Z1"] = "#Preise!B2"
if name:
    wb.defined_names.append(DefinedName("Ziel", attr_text=name))
if location:
    other["B1"] = "zum Preis"
    other["B1"].hyperlink = Hyperlink(ref="B1", location=location)
wb.save(path)
)py");

void sortByPrice(TExStringGrid& Grid) { Grid.Sort(1, sdAscending); }

} // namespace

// Sorted by price, Schrauben leaves row 2 of "Preise" for row 4.
TEST(ExGridOfficeLinkPlaces, HyperlinksToComputedPlacesAreWorkedOutOrRefusedAsUnknown)
{
    const char* const rowTwo = ", that reads row 2 of the sheet \"Preise\", where other records would stand after the export";
    const char* const unknown = ", whose hyperlink goes to a place that could not be worked out before the export and may be rows 1 to 4 of the "
                                "sheet \"Preise\", where other records would stand after the export";
    const struct {
        const char* name;
        const char* formula;
        const char* c1;
        const char* nameText;
        const char* location;
        bool libreOffice; // the grid loads LibreOffice's copy (with the formulas' stored results)
        std::function<void(TExStringGrid&)> act;
        QString refusal;
    } cases[] = {
        {"texts joined", "=HYPERLINK(\"#\"&\"Preise!B2\",\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("the sheet \"Rechnung\" holds a formula at A1, =HYPERLINK(\"#\"&\"Preise!B2\",\"x\")") + rowTwo},
        {"a text and a number joined", "=HYPERLINK(\"#Preise!B\"&2,\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(\"#Preise!B\"&2,\"x\")") + rowTwo},
        {"CONCATENATE", "=HYPERLINK(CONCATENATE(\"#Preise!\",\"B\",2),\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(CONCATENATE(\"#Preise!\",\"B\",2),\"x\")") + rowTwo},
        {"a cell holding the place", "=HYPERLINK(C1,\"x\")", "#Preise!B2", "", "", false, sortByPrice,
         QStringLiteral("the sheet \"Rechnung\" holds a formula at A1, =HYPERLINK(C1,\"x\")") + rowTwo},
        {"a cell whose formula puts the place together", "=HYPERLINK(C1,\"x\")", "=\"#Preise!B\"&2", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(C1,\"x\")") + rowTwo},
        {"a cell of a named sheet reading another cell", "=HYPERLINK(Rechnung!$C$1,\"x\")", "=Z1", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(Rechnung!$C$1,\"x\")") + rowTwo},
        {"a cell whose formula's stored result is the place", "=HYPERLINK(C1,\"x\")", "=INDIRECT(\"Z1\")", "", "", true,
         sortByPrice, QStringLiteral("=HYPERLINK(C1,\"x\")") + rowTwo},
        {"a defined name putting the place together", "=HYPERLINK(Ziel,\"x\")", "", "\"#\"&\"Preise!B2\"", "", false, sortByPrice,
         QStringLiteral("the sheet \"Rechnung\" holds a formula at A1, =HYPERLINK(Ziel,\"x\")") + rowTwo},
        {"a defined name of a cell holding the place", "=HYPERLINK(Ziel,\"x\")", "#Preise!B2", "Rechnung!$C$1", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(Ziel,\"x\")") + rowTwo},
        {"LibreOffice's notation", "=HYPERLINK(\"#Preise.B2\",\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(\"#Preise.B2\",\"x\")") + rowTwo},
        {"LibreOffice's notation of a range", "=HYPERLINK(\"#$Preise.$B$2:$Preise.$B$3\",\"x\")", "", "", "", false, sortByPrice,
         "=HYPERLINK(\"#$Preise.$B$2:$Preise.$B$3\",\"x\"), that reads rows 2 to 3 of the sheet \"Preise\""},
        {"LibreOffice's notation in a hyperlink's location", "", "", "", "Preise.B2", false, sortByPrice,
         "the sheet \"Rechnung\" holds a hyperlink at B1 to #Preise.B2, which points at row 2 of the sheet \"Preise\""},
        // what cannot be worked out may be any record of the sheet
        {"the row of the formula's own cell", "=HYPERLINK(\"#Preise!B\"&ROW(),\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("the sheet \"Rechnung\" holds a formula at A1, =HYPERLINK(\"#Preise!B\"&ROW(),\"x\")") + unknown},
        {"a sum among the parts", "=HYPERLINK(CONCATENATE(\"#Preise!B\",1+1),\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(CONCATENATE(\"#Preise!B\",1+1),\"x\")") + unknown},
        {"a choice among places, of any sheet", "=HYPERLINK(IF(Z1=\"\",\"#Rechnung!A1\",Z1),\"x\")", "", "", "", false, sortByPrice,
         QStringLiteral("=HYPERLINK(IF(Z1=\"\",\"#Rechnung!A1\",Z1),\"x\")") + unknown},
        {"a column moved under a place that cannot be worked out", "=HYPERLINK(\"#Preise!B\"&ROW(),\"x\")", "", "", "", false,
         [](TExStringGrid& g) { g.MoveColumn(0, 1); },
         "=HYPERLINK(\"#Preise!B\"&ROW(),\"x\"), whose hyperlink goes to a place that could not be worked out before the export and "
         "may be A1:B4 of the sheet \"Preise\", and the grid's columns no longer stand where the sheet's stood"},
        // places elsewhere, out of the workbook, or no record moved
        {"a place on another sheet that cannot be worked out", "=HYPERLINK(\"#Rechnung!B\"&ROW(),\"x\")", "", "", "", false,
         sortByPrice, QString()},
        {"an address out of the workbook", "=HYPERLINK(\"https://example.com/?\"&ROW(),\"x\")", "", "", "", false, sortByPrice,
         QString()},
        {"a cell holding an address out of the workbook", "=HYPERLINK(C1,\"x\")", "https://example.com", "", "", false, sortByPrice,
         QString()},
        {"the heading put together", "=HYPERLINK(\"#Preise!\"&\"A1\",\"x\")", "", "", "", false, sortByPrice, QString()},
        {"a record added under a place that cannot be worked out", "=HYPERLINK(\"#Preise!B\"&ROW(),\"x\")", "", "", "", false,
         [](TExStringGrid& g) {
             g.AddRow();
             g.SetCells(0, g.RowCount() - 1, "Bolzen");
         },
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(linkPlacesBook, QStringLiteral("places-%1.xlsx").arg(&c - cases),
                                      {c.formula, c.c1, c.nameText, c.location});
        if (c.libreOffice)
            MadeOverByLibreOffice(path);
        auto grid = LoadedSheet(path, "Preise");
        c.act(*grid);
        ExpectExportBack(*grid, path, "Preise", c.refusal);
    }
}
