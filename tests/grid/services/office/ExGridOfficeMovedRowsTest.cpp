// What a record takes along when the user sorts, inserts or removes records
// and exports back into the sheet they were loaded from: its row's height
// and style, as a spreadsheet's sort moves a row whole; the rows beside the
// records keep theirs, a new record's row is plain, a group of the sheet's
// outline keeps its rows (records move only among its own, else the export
// is refused naming the rows, the file byte for byte), and a sort state the
// sheet, its filter or a table kept goes once its records were reordered.
// openpyxl reads what the export left.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": Art and Menge in A1:B1 over Schrauben 30, Muttern 10 and
// Scheiben 20. The heading row is 40 high, Schrauben's 30, Scheiben's 12;
// Muttern's row has a red fill of its own. argv[2] adds an outline group
// ("group 2:3", "group 2:4"), a filter sorted by Menge ("filter sorted") or
// a table sorted by it ("table sorted").
const char* const rowLooksBook = R"py(
import sys, openpyxl
from openpyxl.styles import PatternFill
from openpyxl.worksheet.table import Table
from openpyxl.worksheet.filters import SortState, SortCondition
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for row in (["Art", "Menge"], ["Schrauben", 30], ["Muttern", 10], ["Scheiben", 20]):
    ws.append(row)
ws.row_dimensions[1].height = 40
ws.row_dimensions[2].height = 30
ws.row_dimensions[4].height = 12
ws.row_dimensions[3].fill = PatternFill("solid", fgColor="FF0000")
extra = sys.argv[2]
if extra.startswith("group "):
    first, last = map(int, extra[6:].split(":"))
    ws.row_dimensions.group(first, last, outline_level=1)
elif extra == "filter sorted":
    ws.auto_filter.ref = "A1:B4"
    ws.auto_filter.add_sort_condition("B2:B4", descending=True)
elif extra == "table sorted":
    table = Table(displayName="Bestand", ref="A1:B4")
    table.sortState = SortState(ref="A2:B4", sortCondition=[SortCondition(ref="B2:B4")])
    ws.add_table(table)
wb.save(sys.argv[1])
)py";

// Rows 1 to 5 as openpyxl reads them: the first cell, the height, the row
// style's fill, the outline level; then the sort states of the filter and
// the table.
const char* const rowLooks = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
rows = []
for r in range(1, 6):
    d = ws.row_dimensions[r] if r in ws.row_dimensions else None
    fill = d.fill.fgColor.rgb if d is not None and d.customFormat else None
    rows.append((r, ws.cell(r, 1).value, d.height if d is not None else None, fill, d.outlineLevel if d is not None else 0))
print(rows)
table = ws.tables["Bestand"] if "Bestand" in ws.tables else None
print("filter sort:", ws.auto_filter.sortState is not None, "table sort:", table is not None and table.sortState is not None)
)py";

struct RowLookCase {
    const char* name;
    const char* extra; // what the workbook adds
    std::function<void(TExStringGrid&)> act;
    const char* refusal; // a part of the refusal, or nullptr for a save
    const char* rows;    // the rows openpyxl reads after the save
    const char* sorts;   // the sort states it reads after the save
};

void sortRowsByAmount(TExStringGrid& G) { G.Sort(1, sdDescending); }

} // namespace

TEST(ExGridOfficeMovedRows, ARecordTakesItsRowsLookAlongAndTheRowsBesideKeepTheirs)
{
    const char* const noSort = "filter sort: False table sort: False";
    const RowLookCase cases[] = {
        // Schrauben stays, Scheiben moves up with its 12, Muttern down with
        // its fill; the heading keeps its 40
        {"sorted", "", sortRowsByAmount, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 0), (3, 'Scheiben', 12.0, None, 0), "
         "(4, 'Muttern', None, '00FF0000', 0), (5, None, None, None, 0)]",
         noSort},
        // Muttern removed: Scheiben moves up with its 12, the row it leaves
        // is written empty and plain
        {"a record removed", "", [](TExStringGrid& g) { g.RemoveRows(2, 1); }, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 0), (3, 'Scheiben', 12.0, None, 0), "
         "(4, None, None, None, 0), (5, None, None, None, 0)]",
         noSort},
        // Nägel inserted after Schrauben: a fresh row, the others move down
        // with their looks
        {"a record inserted", "",
         [](TExStringGrid& g) {
             g.InsertRows(2, 1);
             g.SetCells(0, 2, "Nägel");
             g.SetCells(1, 2, "5");
         },
         nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 0), (3, 'Nägel', None, None, 0), "
         "(4, 'Muttern', None, '00FF0000', 0), (5, 'Scheiben', 12.0, None, 0)]",
         noSort},
        // the group of rows 2 and 3 would take Scheiben and lose Muttern
        {"sorted across an outline group", "group 2:3", sortRowsByAmount,
         "the sheet \"Liste\" groups rows 2 to 3 in its outline (level 1), and the grid's records would move into or out of the "
         "group",
         nullptr, nullptr},
        {"a record removed from an outline group", "group 2:3", [](TExStringGrid& g) { g.RemoveRows(1, 1); },
         "the sheet \"Liste\" groups rows 2 to 3 in its outline (level 1)", nullptr, nullptr},
        // every record in one group: they move among its rows, which stay
        // grouped
        {"sorted within an outline group", "group 2:4", sortRowsByAmount, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 1), (3, 'Scheiben', 12.0, None, 1), "
         "(4, 'Muttern', None, '00FF0000', 1), (5, None, None, None, 0)]",
         noSort},
        // a sort state over records the export reordered claims a sort that
        // no longer holds; over records left in order it stays
        {"sorted under a sorted filter", "filter sorted", [](TExStringGrid& g) { g.Sort(1, sdAscending); }, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Muttern', None, '00FF0000', 0), (3, 'Scheiben', 12.0, None, 0), "
         "(4, 'Schrauben', 30.0, None, 0), (5, None, None, None, 0)]",
         noSort},
        {"edited in place under a sorted filter", "filter sorted", [](TExStringGrid& g) { g.SetCells(1, 1, "31"); }, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 0), (3, 'Muttern', None, '00FF0000', 0), "
         "(4, 'Scheiben', 12.0, None, 0), (5, None, None, None, 0)]",
         "filter sort: True table sort: False"},
        {"sorted in a sorted table", "table sorted", sortRowsByAmount, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 0), (3, 'Scheiben', 12.0, None, 0), "
         "(4, 'Muttern', None, '00FF0000', 0), (5, None, None, None, 0)]",
         noSort},
        {"edited in place in a sorted table", "table sorted", [](TExStringGrid& g) { g.SetCells(1, 1, "31"); }, nullptr,
         "[(1, 'Art', 40.0, None, 0), (2, 'Schrauben', 30.0, None, 0), (3, 'Muttern', None, '00FF0000', 0), "
         "(4, 'Scheiben', 12.0, None, 0), (5, None, None, None, 0)]",
         "filter sort: False table sort: True"},
    };
    for (const RowLookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = office_test::MadeBook(rowLooksBook, QStringLiteral("rows-%1.xlsx").arg(&c - cases), {c.extra});
        auto grid = office_test::LoadedSheet(path, "Liste");
        c.act(*grid);
        office_test::ExpectExportBack(*grid, path, "Liste", c.refusal);
        if (c.refusal)
            continue;
        const QStringList read = RunPython(rowLooks, {path}).trimmed().split(u'\n');
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read[0].toStdString(), c.rows);
        EXPECT_EQ(read[1].toStdString(), c.sorts);
    }
}
