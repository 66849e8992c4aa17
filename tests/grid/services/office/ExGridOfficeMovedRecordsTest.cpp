// Records sorted, inserted or removed in the grid and exported back into
// the sheet they were loaded from keep their formulas and errors: a formula
// stays where its record's own formula, moved with the row as a spreadsheet
// moves it, stands; a constant error moves with its record; an edited cell
// is written; anything that would put a formula beside another record, or
// leave a record without its formula, is refused naming the sheet cell, and
// the file stays byte for byte. openpyxl reads what the export left and
// LibreOffice computes every formula.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ReadFileBytes;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": a header at B4:D4 and three records at B5:D7 (Art, Menge,
// Doppelt); the doubles are given by the case (formulas, numbers, errors).
const char* const movedRecordsBook = R"py(
import sys, json, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for j, v in enumerate(("Art", "Menge", "Doppelt")):
    ws.cell(4, 2 + j, v)
for i, (art, menge, doppelt) in enumerate(zip(("Schrauben", "Muttern", "Scheiben"), (30, 10, 20), json.loads(sys.argv[2]))):
    ws.cell(5 + i, 2, art)
    ws.cell(5 + i, 3, menge)
    ws.cell(5 + i, 4, doppelt)
wb.save(sys.argv[1])
)py";

// The sheet's cells as openpyxl reads them: address, kind, value.
const char* const movedRecordsCells = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print([(c.coordinate, c.data_type, c.value) for row in ws.iter_rows() for c in row if c.value is not None])
)py";

// The sheet "Liste" of Path in a grid that saves its fixed cells.
std::unique_ptr<TExStringGrid> movedRecordsGrid(const QString& Path) { return office_test::LoadedSheet(Path, "Liste"); }

// Exports the grid back into the sheet "Liste" of its file: the refusal's
// text, empty when it saved. An expected refusal must name its cell and
// leave the file byte for byte.
QString exportBack(TExStringGrid& Grid, const QString& Path, const char* Refusal)
{
    return office_test::ExportBack(Grid, Path, "Liste", Refusal);
}

// Path's sheet "Liste" loaded, Act played, exported back: the grid when it
// saved, none when it was refused.
std::unique_ptr<TExStringGrid> actedAndExportedBack(const QString& Path, const std::function<void(TExStringGrid&)>& Act,
                                                    const char* Refusal)
{
    return office_test::ActedAndExportedBack(Path, "Liste", Act, Refusal);
}

// The doubles of the records B5:D7 as LibreOffice computes them, one line
// per row of the sheet's CSV from row 5.
QString computedDoubles(const QString& Csv)
{
    QFile file(Csv);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no CSV");
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList doubles;
    for (qsizetype i = 4; i < lines.size(); ++i)
        doubles << lines[i].trimmed();
    return doubles.join(u'|');
}

struct MovedCase {
    const char* name;
    const char* doubles;  // the Doppelt column D5:D7, as JSON
    bool libreOfficeCopy; // the workbook saved by LibreOffice (formulas with results)
    std::function<void(TExStringGrid&)> act;
    const char* refusal;  // a part of the refusal, or nullptr for a save
    const char* cells;    // what openpyxl reads after the save
    const char* computed; // the rows LibreOffice computes after the save
};

// Sorted by Menge, descending: Schrauben stays in row 5, Scheiben moves
// from row 7 to 6, Muttern from 6 to 7.
void sortByAmount(TExStringGrid& G) { G.Sort(1, sdDescending); }

} // namespace

TEST(ExGridOfficeMovedRecords, FormulasAndErrorsStayWithTheirRecordsOrTheExportIsRefused)
{
    const char* const uniform = R"j(["=C5*2", "=C6*2", "=C7*2"])j";
    const char* const sortedUniform =
        "[('B4', 's', 'Art'), ('C4', 's', 'Menge'), ('D4', 's', 'Doppelt'), ('B5', 's', 'Schrauben'), ('C5', 'n', 30), "
        "('D5', 'f', '=C5*2'), ('B6', 's', 'Scheiben'), ('C6', 'n', 20), ('D6', 'f', '=C6*2'), ('B7', 's', 'Muttern'), "
        "('C7', 'n', 10), ('D7', 'f', '=C7*2')]";
    const MovedCase cases[] = {
        // the records' formulas compute from their own rows: each row keeps
        // its formula, which is the moved record's own
        {"sorted, formulas in every row, LibreOffice's copy", uniform, true, sortByAmount, nullptr, sortedUniform,
         ",Schrauben,30,60|,Scheiben,20,40|,Muttern,10,20"},
        {"sorted, formulas in every row without results", uniform, false, sortByAmount, nullptr, sortedUniform,
         ",Schrauben,30,60|,Scheiben,20,40|,Muttern,10,20"},
        {"a record removed, formulas in every row, LibreOffice's copy", uniform, true,
         [](TExStringGrid& g) { g.RemoveRows(2, 1); }, nullptr,
         "[('B4', 's', 'Art'), ('C4', 's', 'Menge'), ('D4', 's', 'Doppelt'), ('B5', 's', 'Schrauben'), ('C5', 'n', 30), "
         "('D5', 'f', '=C5*2'), ('B6', 's', 'Scheiben'), ('C6', 'n', 20), ('D6', 'f', '=C6*2')]",
         ",Schrauben,30,60|,Scheiben,20,40"},
        // the user typed over Scheiben's double after the sort: that cell
        // is written, the other formulas stay
        {"sorted, then a formula's cell edited, LibreOffice's copy", uniform, true,
         [](TExStringGrid& g) {
             sortByAmount(g);
             g.SetCells(2, 2, "99");
         },
         nullptr,
         "[('B4', 's', 'Art'), ('C4', 's', 'Menge'), ('D4', 's', 'Doppelt'), ('B5', 's', 'Schrauben'), ('C5', 'n', 30), "
         "('D5', 'f', '=C5*2'), ('B6', 's', 'Scheiben'), ('C6', 'n', 20), ('D6', 'n', 99), ('B7', 's', 'Muttern'), "
         "('C7', 'n', 10), ('D7', 'f', '=C7*2')]",
         ",Schrauben,30,60|,Scheiben,20,99|,Muttern,10,20"},
        // a constant error is a value of its record
        {"sorted, a constant error moves with its record", R"j([60, "#N/A", 40])j", false, sortByAmount, nullptr,
         "[('B4', 's', 'Art'), ('C4', 's', 'Menge'), ('D4', 's', 'Doppelt'), ('B5', 's', 'Schrauben'), ('C5', 'n', 30), "
         "('D5', 'n', 60), ('B6', 's', 'Scheiben'), ('C6', 'n', 20), ('D6', 'n', 40), ('B7', 's', 'Muttern'), "
         "('C7', 'n', 10), ('D7', 'e', '#N/A')]",
         ",Schrauben,30,60|,Scheiben,20,40|,Muttern,10,#N/A"},
        // Scheiben's formula would be written as a number in row 6, and
        // Muttern's 100 over its formula
        {"sorted, a formula beside a number, without results", R"j(["=C5*2", 100, "=C7*2"])j", false, sortByAmount,
         "the sheet \"Liste\" holds a formula at D7 in rows the grid has reordered: its record would move to row 6 "
         "without it; save to a new file instead",
         nullptr, nullptr},
        // =NA() computes the same in any row and goes with Muttern, but
        // Scheiben's double refers to its row and row 6 holds no such formula
        {"sorted, one record's =NA(), LibreOffice's copy", R"j(["=C5*2", "=NA()", "=C7*2"])j", true, sortByAmount,
         "the sheet \"Liste\" holds a formula at D7 in rows the grid has reordered: its record would move to row 6 "
         "without it; save to a new file instead",
         nullptr, nullptr},
        // LibreOffice keeps Booleans as the formulas TRUE() and FALSE(): they
        // go with their records
        {"sorted, Booleans of LibreOffice's copy", R"j([true, false, true])j", true, sortByAmount, nullptr,
         "[('B4', 's', 'Art'), ('C4', 's', 'Menge'), ('D4', 's', 'Doppelt'), ('B5', 's', 'Schrauben'), ('C5', 'n', 30), "
         "('D5', 'f', '=TRUE()'), ('B6', 's', 'Scheiben'), ('C6', 'n', 20), ('D6', 'f', '=TRUE()'), ('B7', 's', 'Muttern'), "
         "('C7', 'n', 10), ('D7', 'f', '=FALSE()')]",
         ",Schrauben,30,TRUE|,Scheiben,20,TRUE|,Muttern,10,FALSE"},
        // the last record moves below the rows that hold the formula
        {"a record inserted, formulas in every row, LibreOffice's copy", uniform, true,
         [](TExStringGrid& g) { g.InsertRows(2, 1); },
         "the sheet \"Liste\" holds a formula at D7 in rows the grid has reordered: its record would move to row 8 "
         "without it; save to a new file instead",
         nullptr, nullptr},
        {"a record inserted and filled, formulas in every row", uniform, false,
         [](TExStringGrid& g) {
             g.InsertRows(3, 1);
             g.SetCells(0, 3, "Nägel");
             g.SetCells(2, 3, "8");
         },
         "the sheet \"Liste\" holds a formula at D7 in rows the grid has reordered: a record the sheet did not hold "
         "would stand beside it; save to a new file instead",
         nullptr, nullptr},
    };
    // the workbooks, those of LibreOffice's copies converted by one start
    QStringList made, copied;
    for (const MovedCase& c : cases) {
        made << TestFolder() + QStringLiteral("/made-%1.xlsx").arg(&c - cases);
        RunPython(movedRecordsBook, {made.back(), QString::fromUtf8(c.doubles)});
        if (c.libreOfficeCopy)
            copied << made.back();
    }
    const QStringList copies = testsupport::ConvertWithLibreOffice(copied, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(copies.size(), copied.size());
    QStringList saved;
    std::vector<const MovedCase*> savedCases;
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.libreOfficeCopy ? copies[copied.indexOf(made[&c - cases])] : made[&c - cases];
        auto grid = actedAndExportedBack(path, c.act, c.refusal);
        if (!grid)
            continue;
        EXPECT_EQ(RunPython(movedRecordsCells, {path}).trimmed().toStdString(), c.cells);
        saved << path;
        savedCases.push_back(&c);
    }
    const QStringList csv = testsupport::ConvertWithLibreOffice(saved, QStringLiteral("csv"));
    ASSERT_EQ(csv.size(), saved.size());
    for (qsizetype i = 0; i < csv.size(); ++i)
        EXPECT_EQ(computedDoubles(csv[i]).toStdString(), savedCases[size_t(i)]->computed) << savedCases[size_t(i)]->name;
}

// The same refusal through a link to the file, loaded through the link and
// saved through the file: the file does not change.
TEST(ExGridOfficeMovedRecords, ARefusedExportThroughALinkLeavesTheFileAsItWas)
{
    const QString dir = TestFolder();
    const QString path = dir + "/gemischt.xlsx";
    const QString link = dir + "/gemischt-verweis.xlsx";
    RunPython(movedRecordsBook, {path, R"j(["=C5*2", 100, "=C7*2"])j"});
    ASSERT_TRUE(QFile::link(path, link));
    const QByteArray before = ReadFileBytes(path);
    auto grid = movedRecordsGrid(link);
    sortByAmount(*grid);
    for (const QString& target : {link, path}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_TRUE(office_test::RefusalOf([&] { grid->SaveToXLSSheet(target, "Liste"); }).contains("holds a formula at D7"));
        EXPECT_TRUE(ReadFileBytes(path) == before);
    }
}

namespace {

// Sheet "Liste" of cells given as JSON ({"A1": value}), written by a script:
// its formulas hold no results. Ranges to merge follow as further arguments.
const char* const sheetOfCells = R"py(
import sys, json, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for at, v in json.loads(sys.argv[2]).items():
    ws[at] = v
for merged in sys.argv[3:]:
    ws.merge_cells(merged)
wb.save(sys.argv[1])
)py";

const char* const stockTable = R"j({"A1": "Art", "B1": "Menge", "C1": "Wert", "A2": "Schrauben", "B2": 30, "C2": 1,
    "A3": "Muttern", "B3": 10, "C3": 2, "A4": "Scheiben", "B4": 20, "C4": 3)j";

struct AroundCase {
    const char* name;
    QString cells; // the sheet's cells, as JSON
    QStringList merged;
    std::function<void(TExStringGrid&)> act;
    const char* refusal; // a part of the refusal, or nullptr for a save
    const char* after;   // what openpyxl reads after the save
};

QString stockWith(const char* More) { return QString::fromUtf8(stockTable) + QString::fromUtf8(More); }

void appendNails(TExStringGrid& G)
{
    G.SetRowCount(G.RowCount() + 1);
    G.SetCells(0, G.RowCount() - 1, "Nägel");
    G.SetCells(1, G.RowCount() - 1, "5");
}

} // namespace

// Formulas a script wrote (no results) around the records, and the sheet's
// own merged ranges: an export back never writes a record over them nor
// leaves them beside another record; it is refused naming the sheet cell or
// range, and the file stays byte for byte.
TEST(ExGridOfficeMovedRecords, FormulasWithoutResultsAndMergedRangesBesideTheRecordsStayOrTheExportIsRefused)
{
    // Schrauben, an empty record with a formula, Muttern, an empty row,
    // Scheiben; each record's Wert says whether it holds more than 25
    const QString blankRecords = QString::fromUtf8(R"j({"A1": "Art", "B1": "Menge", "C1": "Wert",
        "A2": "Schrauben", "B2": 30, "C2": "=IF(B2>25,\"viel\",\"\")", "C3": "=IF(B3>25,\"viel\",\"\")",
        "A4": "Muttern", "B4": 10, "C4": "=IF(B4>25,\"viel\",\"\")", "A6": "Scheiben", "B6": 40,
        "C6": "=IF(B6>25,\"viel\",\"\")"})j");
    const QString sideFormulas = stockWith(R"j(, "D2": "=B2+C2", "D4": "=B4+C4"})j");
    const char* const movedColumnFormula =
        "the sheet \"Liste\" holds a formula at D2, and the grid's columns no longer stand where the sheet's stood";
    // the formula's column stays, the columns it reads take each other's cells
    const char* const movedColumnRead = "the sheet \"Liste\" holds a formula at D2, =B2+C2, that reads B2 of the sheet \"Liste\", "
                                        "and the grid's columns no longer stand where the sheet's stood";
    const QString endRow = stockWith(R"j(, "A5": "Ende"})j");
    const char* const mergeRefused = "the sheet \"Liste\" merges A5:C5: cells of the grid written into it would be hidden";
    const AroundCase cases[] = {
        // the total row below the table is part of the sheet: the new record
        // goes below it
        {"a record appended below a total row of formulas", stockWith(R"j(, "B5": "=SUM(B2:B4)", "C5": "=SUM(C2:C4)"})j"), {},
         appendNails, nullptr,
         "[('A1', 's', 'Art'), ('B1', 's', 'Menge'), ('C1', 's', 'Wert'), ('A2', 's', 'Schrauben'), ('B2', 'n', 30), "
         "('C2', 'n', 1), ('A3', 's', 'Muttern'), ('B3', 'n', 10), ('C3', 'n', 2), ('A4', 's', 'Scheiben'), ('B4', 'n', 20), "
         "('C4', 'n', 3), ('B5', 'f', '=SUM(B2:B4)'), ('C5', 'f', '=SUM(C2:C4)'), ('A6', 's', 'Nägel'), ('B6', 'n', 5)]"},
        // a column holding only formulas beside the records
        {"sorted beside a column of formulas only", sideFormulas, {},
         sortByAmount,
         "the sheet \"Liste\" holds a formula at D4 in rows the grid has reordered: its record would move to row 3", nullptr},
        {"a record removed beside a column of formulas only", sideFormulas, {},
         [](TExStringGrid& g) { g.RemoveRows(2, 1); },
         "the sheet \"Liste\" holds a formula at D4 in rows the grid has reordered: its record would move to row 3", nullptr},
        // a formula asking for its own row gives another number in another
        // row: it neither goes with its record nor serves the one moved there
        {"sorted beside formulas of their own row numbers", stockWith(R"j(, "D2": "=ROW()", "D3": "=ROW()", "D4": "=ROW()"})j"),
         {}, sortByAmount, "the sheet \"Liste\" holds a formula at D3 in rows the grid has reordered", nullptr},
        // a record of empty texts holding a formula is known by the row it
        // came from: whichever way the sort goes, its formula is not lost
        {"sorted descending, an empty record holding a formula", blankRecords, {}, sortByAmount, nullptr,
         "[('A1', 's', 'Art'), ('B1', 's', 'Menge'), ('C1', 's', 'Wert'), ('A2', 's', 'Scheiben'), ('B2', 'n', 40), "
         "('C2', 'f', '=IF(B2>25,\"viel\",\"\")'), ('A3', 's', 'Schrauben'), ('B3', 'n', 30), ('C3', 'f', '=IF(B3>25,\"viel\",\"\")'), "
         "('A4', 's', 'Muttern'), ('B4', 'n', 10), ('C4', 'f', '=IF(B4>25,\"viel\",\"\")'), ('C6', 'f', '=IF(B6>25,\"viel\",\"\")')]"},
        {"sorted ascending, an empty record holding a formula", blankRecords, {},
         [](TExStringGrid& g) { g.Sort(1, sdAscending); }, "holds a formula at C2 in rows the grid has reordered", nullptr},
        // columns inserted, moved, swapped or removed: the grid's columns
        // would land on the sheet's formula column or shift it, or move
        // under what it reads
        {"a column inserted before a column of formulas", sideFormulas, {}, [](TExStringGrid& g) { g.InsertCols(1, 1); },
         movedColumnFormula, nullptr},
        {"two columns swapped beside a column of formulas", sideFormulas, {}, [](TExStringGrid& g) { g.SwapColumns(1, 2); },
         movedColumnRead, nullptr},
        {"a column moved beside a column of formulas", sideFormulas, {}, [](TExStringGrid& g) { g.MoveColumn(1, 2); },
         movedColumnRead, nullptr},
        {"a column removed before a column of formulas", sideFormulas, {}, [](TExStringGrid& g) { g.RemoveCols(1, 1); },
         movedColumnFormula, nullptr},
        // a constant error goes with its column and its record, as a value
        {"a column removed before an error", stockWith(R"j(, "C3": "#N/A"})j"), {}, [](TExStringGrid& g) { g.RemoveCols(1, 1); },
         nullptr,
         "[('A1', 's', 'Art'), ('B1', 's', 'Wert'), ('A2', 's', 'Schrauben'), ('B2', 'n', 1), ('A3', 's', 'Muttern'), "
         "('B3', 'e', '#N/A'), ('A4', 's', 'Scheiben'), ('B4', 'n', 3)]"},
        // a column added after the last one moves none of the sheet's
        {"a column added after a column of formulas", sideFormulas, {}, [](TExStringGrid& g) { g.AddColumn(); }, nullptr,
         "[('A1', 's', 'Art'), ('B1', 's', 'Menge'), ('C1', 's', 'Wert'), ('A2', 's', 'Schrauben'), ('B2', 'n', 30), "
         "('C2', 'n', 1), ('D2', 'f', '=B2+C2'), ('A3', 's', 'Muttern'), ('B3', 'n', 10), ('C3', 'n', 2), "
         "('A4', 's', 'Scheiben'), ('B4', 'n', 20), ('C4', 'n', 3), ('D4', 'f', '=B4+C4')]"},
        // the sheet's merged closing row shows its first cell only
        {"sorted, a merged row moves", endRow, {"A5:C5"}, [](TExStringGrid& g) { g.Sort(0, sdAscending); }, mergeRefused, nullptr},
        {"a record inserted above a merged row", endRow, {"A5:C5"},
         [](TExStringGrid& g) {
             g.InsertRows(4, 1);
             g.SetCells(0, 4, "Nägel");
         },
         mergeRefused, nullptr},
        {"a value typed into a covered cell", endRow, {"A5:C5"}, [](TExStringGrid& g) { g.SetCells(1, 4, "77"); }, mergeRefused,
         nullptr},
        {"the merged row's own text edited", endRow, {"A5:C5"}, [](TExStringGrid& g) { g.SetCells(0, 4, "Summe"); }, nullptr,
         "[('A1', 's', 'Art'), ('B1', 's', 'Menge'), ('C1', 's', 'Wert'), ('A2', 's', 'Schrauben'), ('B2', 'n', 30), "
         "('C2', 'n', 1), ('A3', 's', 'Muttern'), ('B3', 'n', 10), ('C3', 'n', 2), ('A4', 's', 'Scheiben'), ('B4', 'n', 20), "
         "('C4', 'n', 3), ('A5', 's', 'Summe')]"},
    };
    for (const AroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + QStringLiteral("/around-%1.xlsx").arg(&c - cases);
        RunPython(sheetOfCells, QStringList{path, c.cells} + c.merged);
        auto grid = actedAndExportedBack(path, c.act, c.refusal);
        if (!grid)
            continue;
        EXPECT_EQ(RunPython(movedRecordsCells, {path}).trimmed().toStdString(), c.after);
    }
}

namespace {

// A workbook of cells given as JSON ({"Liste!A1": value}), its sheets in the
// order they first appear; LibreOffice's copy of it holds every formula's
// result.
const char* const bookOfCells = R"py(
import sys, json, openpyxl
wb = openpyxl.Workbook()
wb.remove(wb.active)
for at, v in json.loads(sys.argv[2]).items():
    name, cell = at.split("!")
    ws = wb[name] if name in wb.sheetnames else wb.create_sheet(name)
    ws[cell] = v
wb.save(sys.argv[1])
)py";

// The results a reader of stored results (openpyxl's data_only) sees in the
// saved workbook's formula cells, and those of them that differ from what
// LibreOffice computes from the saved cells (a stored result may be missing,
// never wrong).
const char* const storedResults = R"py(
import sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])
stored = openpyxl.load_workbook(sys.argv[1], data_only=True)
computed = openpyxl.load_workbook(sys.argv[2], data_only=True)
def same(a, b):
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(a - b) <= 1e-9 * max(1, abs(a))
    return a == b
seen, wrong = [], []
for ws in formulas.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if isinstance(c.value, str) and c.value.startswith("="):
                v = stored[ws.title][c.coordinate].value
                r = round(v, 6) if isinstance(v, float) else v
                seen.append(f"{ws.title}!{c.coordinate}={r}")
                if v is not None and not same(v, computed[ws.title][c.coordinate].value):
                    wrong.append(f"{ws.title}!{c.coordinate} holds {v}, computes {computed[ws.title][c.coordinate].value}")
print(" ".join(seen))
print("wrong: " + "; ".join(wrong))
)py";

// Sheet "Liste": Schrauben 30, Muttern 10, Scheiben 20 in A2:B4, each
// record's formula in C (given by the case), and a sheet "Summe" reading
// Liste's cells: the sum of the amounts, and Schrauben's, which a sort by
// amount leaves in its row.
QString stockBook(const char* Formulas)
{
    return QString::fromUtf8(R"j({"Liste!A1": "Art", "Liste!B1": "Menge", "Liste!C1": "Wert",
        "Liste!A2": "Schrauben", "Liste!B2": 30, "Liste!A3": "Muttern", "Liste!B3": 10, "Liste!A4": "Scheiben", "Liste!B4": 20,
        "Summe!A1": "=SUM(Liste!B2:B4)", "Summe!A2": "=Liste!B2*3", "Summe!A3": 7)j") +
           QString::fromUtf8(Formulas);
}

struct ResultCase {
    const char* name;
    QString cells; // the workbook, as JSON
    std::function<void(TExStringGrid&)> act;
    const char* refusal; // a part of the refusal, or nullptr for a save
    const char* stored;  // the stored results a reader sees after the save
};

} // namespace

// A record's formula never computes from another record's cells after the
// export (one whose absolute rows name rows that other records would take
// is refused naming its cell), and no formula of the workbook keeps a stored
// result that the export made wrong: a formula that moved or whose cells
// changed has its result dropped (every spreadsheet computes it on load)
// unless the cells it reads are the ones that gave it, and the grid shows no
// result there either. LibreOffice's copies, so that every formula holds a
// result.
TEST(ExGridOfficeMovedRecords, FormulasComputeFromTheirOwnRecordsAndNoStoredResultIsWrong)
{
    const ResultCase cases[] = {
        // each record's formula names its own row absolutely: moved with
        // Scheiben to row 3 it would double Muttern's amount
        {"absolute rows of the records' own rows, sorted", stockBook(R"j(, "Liste!C2": "=B$2*2", "Liste!C3": "=B$3*2",
            "Liste!C4": "=B$4*2"})j"),
         sortByAmount,
         "the sheet \"Liste\" holds a formula at C4, =B$4*2, that reads row 4 of the sheet \"Liste\", where other records would "
         "stand after the export; save to a new file instead",
         nullptr},
        // every record is measured against the first record's amount: sorted
        // ascending, Muttern's row would measure against itself
        {"mixed references to the first record, sorted ascending", stockBook(R"j(, "Liste!C2": "=B2/B$2", "Liste!C3": "=B3/B$2",
            "Liste!C4": "=B4/B$2"})j"),
         [](TExStringGrid& g) { g.Sort(1, sdAscending); },
         "the sheet \"Liste\" holds a formula at C2, =B2/B$2, that reads row 2 of the sheet \"Liste\", where other records would "
         "stand",
         nullptr},
        // sorted descending, the first record stays: the moved records'
        // formulas read their own amounts and the first one's, as before
        {"mixed references to the first record, which stays", stockBook(R"j(, "Liste!C2": "=B2/B$2", "Liste!C3": "=B3/B$2",
            "Liste!C4": "=B4/B$2"})j"),
         sortByAmount, nullptr,
         "Liste!C2=1 Liste!C3=0.666667 Liste!C4=0.333333 Summe!A1=None Summe!A2=90"},
        // the records' own relative formulas move with them and keep their
        // results; Summe's =Liste!B2*3 reads Schrauben, which stays
        {"relative formulas, sorted", stockBook(R"j(, "Liste!C2": "=B2*2", "Liste!C3": "=B3*2", "Liste!C4": "=B4*2"})j"),
         sortByAmount, nullptr, "Liste!C2=60 Liste!C3=40 Liste!C4=20 Summe!A1=None Summe!A2=90"},
        // a share of the total: the same records in the range, in another
        // order
        {"a share of an absolute total, sorted", stockBook(R"j(, "Liste!C2": "=B2/SUM(B$2:B$4)", "Liste!C3": "=B3/SUM(B$2:B$4)",
            "Liste!C4": "=B4/SUM(B$2:B$4)"})j"),
         sortByAmount, nullptr, "Liste!C2=None Liste!C3=None Liste!C4=None Summe!A1=None Summe!A2=90"},
        // an amount edited in place: its record's formula, the total and the
        // other sheet's formula read it; Summe!A3 is a number
        {"an amount edited in place", stockBook(R"j(, "Liste!C2": "=B2*2", "Liste!C3": "=B3*2", "Liste!C4": "=B4*2"})j"),
         [](TExStringGrid& g) { g.SetCells(1, 2, "15"); }, nullptr,
         "Liste!C2=60 Liste!C3=None Liste!C4=40 Summe!A1=None Summe!A2=90"},
        // a formula reading another formula that reads the edited amount
        {"a chain of formulas from an edited amount", stockBook(R"j(, "Liste!C2": "=B2*2", "Liste!C3": "=B3*2", "Liste!C4": "=B4*2",
            "Summe!B1": "=Liste!C3+1", "Summe!B2": "=B1+1", "Summe!B3": "=A3+1"})j"),
         [](TExStringGrid& g) { g.SetCells(1, 2, "15"); }, nullptr,
         "Liste!C2=60 Liste!C3=None Liste!C4=40 Summe!A1=None Summe!B1=None Summe!A2=90 Summe!B2=None Summe!B3=8"},
        // nothing changed: every result stays
        {"an unchanged round trip", stockBook(R"j(, "Liste!C2": "=B2*2", "Liste!C3": "=B3*2", "Liste!C4": "=B4*2"})j"),
         [](TExStringGrid&) {}, nullptr, "Liste!C2=60 Liste!C3=20 Liste!C4=40 Summe!A1=60 Summe!A2=90"},
    };
    QStringList made;
    for (const ResultCase& c : cases) {
        made << TestFolder() + QStringLiteral("/results-%1.xlsx").arg(&c - cases);
        RunPython(bookOfCells, {made.back(), c.cells});
    }
    const QStringList copies = testsupport::ConvertWithLibreOffice(made, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(copies.size(), made.size());
    QStringList saved;
    std::vector<const ResultCase*> savedCases;
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& path = copies[&c - cases];
        auto grid = actedAndExportedBack(path, c.act, c.refusal);
        if (!grid)
            continue;
        // the grid saved again as it stands: the formulas whose results went
        // stay formulas (the grid's old results are not written over them)
        ASSERT_EQ(exportBack(*grid, path, nullptr), QString());
        saved << TestFolder() + QStringLiteral("/saved-%1.xlsx").arg(&c - cases);
        ASSERT_TRUE(QFile::copy(path, saved.back()));
        savedCases.push_back(&c);
    }
    const QStringList computed = testsupport::ConvertWithLibreOffice(saved, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(computed.size(), saved.size());
    for (qsizetype i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(savedCases[size_t(i)]->name);
        const QStringList lines = RunPython(storedResults, {saved[i], computed[i]}).trimmed().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].toStdString(), savedCases[size_t(i)]->stored);
        EXPECT_EQ(lines[1].toStdString(), "wrong:");
    }
}

namespace {

// Sheet "Liste": Art, Menge, Lager; Schrauben 30, Muttern 10, Scheiben 20,
// each in store "A". What else the book holds is named by the case: another
// sheet reading a record by its address, a comment or a fill on a record.
const char* const storeListBook = R"py(
import sys, openpyxl
from openpyxl.comments import Comment
from openpyxl.styles import PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for i, row in enumerate((("Art", "Menge", "Lager"), ("Schrauben", 30, "A"), ("Muttern", 10, "A"), ("Scheiben", 20, "A"))):
    for j, v in enumerate(row):
        ws.cell(1 + i, 1 + j, v)
kind = sys.argv[2]
if kind.startswith("order"):
    order = wb.create_sheet("Bestellung")
    order["A1"], order["B1"] = "=Liste!A%s" % kind[-1], "=Liste!B%s*100" % kind[-1]
if kind == "bill":
    bill = wb.create_sheet("Rechnung")
    bill["A1"], bill["A2"] = "=Liste!B3*100", "=Liste!B4*100"
if kind == "comment":
    ws["A2"].comment = Comment("Preis verhandeln", "Einkauf")
if kind == "fill":
    ws["A3"].fill = PatternFill("solid", fgColor="FFFF0000")
wb.save(sys.argv[1])
)py";

// Each record's name, count and whether its name is filled red.
const char* const storeListFills = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print([(ws.cell(r, 1).value, ws.cell(r, 2).value, ws.cell(r, 1).fill.fgColor.rgb == "FFFF0000") for r in range(2, ws.max_row + 1)])
)py";

void insertBoltAbove(TExStringGrid& G)
{
    G.InsertRows(1, 1);
    G.SetCells(0, 1, "Bolzen");
    G.SetCells(1, 1, "5");
    G.SetCells(2, 1, "A");
}

} // namespace

// A record moved by an insertion, a sort or a removal is known by the row
// it came from, whatever the user typed into it or into the record that
// took its row, although every record shares its store: a formula on
// another sheet reading the moved row refuses the export naming itself,
// a comment that cannot follow refuses it, a fill follows its record, and
// the removal of the last record is refused like that of any other.
TEST(ExGridOfficeMovedRecords, EachRecordIsKnownByTheRowItCameFromThroughEditsAndRemovals)
{
    struct Case {
        const char* name;
        const char* book;
        std::function<void(TExStringGrid&)> act;
        const char* refusal;
        const char* after = nullptr;
    };
    const Case cases[] = {
        {"a record inserted above", "order2", insertBoltAbove, "=Liste!A2, that reads"},
        {"a record inserted above, then the moved one's count corrected", "order2",
         [](TExStringGrid& g) {
             insertBoltAbove(g);
             g.SetCells(1, 2, "25");
         },
         "=Liste!A2, that reads"},
        {"sorted by count, then two counts corrected", "order3",
         [](TExStringGrid& g) {
             sortByAmount(g);
             g.SetCells(1, 2, "10");
             g.SetCells(1, 3, "15");
         },
         "=Liste!A3, that reads"},
        {"a commented record moved by an insertion and edited", "comment",
         [](TExStringGrid& g) {
             insertBoltAbove(g);
             g.SetCells(1, 2, "25");
         },
         "holds a comment at A2, which cannot move with its record"},
        {"the last record removed", "bill", [](TExStringGrid& g) { g.RemoveRows(3, 1); }, "=Liste!B4*100, that reads"},
        {"a middle record removed", "bill", [](TExStringGrid& g) { g.RemoveRows(2, 1); }, "=Liste!B3*100, that reads"},
        {"a filled record sorted and edited", "fill",
         [](TExStringGrid& g) {
             sortByAmount(g);
             g.SetCells(1, 2, "10");
             g.SetCells(1, 3, "15");
         },
         nullptr, "[('Schrauben', 30, False), ('Scheiben', 10, False), ('Muttern', 15, True)]"},
        {"a filled record moved by an insertion and edited", "fill",
         [](TExStringGrid& g) {
             insertBoltAbove(g);
             g.SetCells(1, 3, "12");
         },
         nullptr, "[('Bolzen', 5, False), ('Schrauben', 30, False), ('Muttern', 12, True), ('Scheiben', 20, False)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + QStringLiteral("/store-%1.xlsx").arg(&c - cases);
        RunPython(storeListBook, {path, QString::fromUtf8(c.book)});
        auto grid = actedAndExportedBack(path, c.act, c.refusal);
        if (!grid)
            continue;
        EXPECT_EQ(RunPython(storeListFills, {path}).trimmed().toStdString(), c.after);
    }
}

namespace {

// Sheet "Liste": Schrauben, Muttern and Scheiben with a timestamp each at
// 07:30 to 09:30, shown with the user's format of days alone.
const char* const stampedBook = R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws["A1"], ws["B1"] = "Art", "Zeit"
for r, (art, hour) in enumerate((("Schrauben", 8), ("Muttern", 9), ("Scheiben", 7)), 2):
    ws.cell(r, 1, art)
    ws.cell(r, 2, datetime.datetime(2024, 1, 10, hour, 30)).number_format = "dd.mm.yyyy"
wb.save(sys.argv[1])
)py";

// Sheet "Liste" as a table "Bestand" of the three records with a totals row
// that sums their counts.
const char* const totalledBook = R"py(
import sys, openpyxl
from openpyxl.worksheet.table import Table
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for i, row in enumerate((("Art", "Menge", "Lager"), ("Schrauben", 30, "A"), ("Muttern", 10, "A"), ("Scheiben", 20, "A"))):
    for j, v in enumerate(row):
        ws.cell(1 + i, 1 + j, v)
ws["A5"], ws["B5"] = "Summe", "=SUBTOTAL(109,Bestand[Menge])"
t = Table(displayName="Bestand", ref="A1:C5", totalsRowCount=1)
t._initialise_columns()
t.tableColumns[0].totalsRowLabel = "Summe"
t.tableColumns[1].totalsRowFunction = "sum"
ws.add_table(t)
wb.save(sys.argv[1])
)py";

} // namespace

namespace {

// Sheets "Jan", "Liste" (Art, Menge, Lager: Schrauben 30, Muttern 10) and
// "Mar"; "Calc" reads Schrauben's count through a span of sheets over the
// list, a name of a name and a name holding OFFSET.
const char* const spannedBook = R"py(
import sys, openpyxl
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
jan = wb.active
jan.title = "Jan"
jan["B2"] = 3
ws = wb.create_sheet("Liste")
for i, row in enumerate((("Art", "Menge", "Lager"), ("Schrauben", 30, "A"), ("Muttern", 10, "A"))):
    for j, v in enumerate(row):
        ws.cell(1 + i, 1 + j, v)
wb.create_sheet("Mar")["B2"] = 3
calc = wb.create_sheet("Calc")
calc["A1"], calc["A2"], calc["A3"] = "=SUM(Jan:Mar!B2:B2)", "=N2", "=N3"
for name, text in (("N1", "Liste!$B$2"), ("N2", "N1*2"), ("N3", "OFFSET(Liste!$A$1,1,1)*2")):
    wb.defined_names.append(DefinedName(name, attr_text=text))
wb.save(sys.argv[1])
)py";

// The cells named after the file (Sheet!A1 ...) as a reader that does not
// compute sees them: their stored values, one line "Sheet!A1=value ...".
const char* const storedCells = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
print(" ".join("%s=%s" % (ref, wb[ref.split("!")[0]][ref.split("!")[1]].value) for ref in sys.argv[2:]))
)py";

struct ReadBackCase {
    const char* name;
    const char* book; // a Python script making the book
    const char* kind; // its argument
    std::function<void(TExStringGrid&)> act;
    const char* refusal; // a part of the refusal, or nullptr for a save
    const char* cells;   // the cells read back
    const char* before;  // their stored values in LibreOffice's copy
    const char* stored;  // their stored values after the export
    const char* computed; // their values as LibreOffice computes them after it
};

} // namespace

// Each fault users met with moved records, with its values, in a book
// LibreOffice saved (every formula with its stored result): what another
// sheet reads is the same record as before, or the export is refused naming
// it and the file is kept byte for byte; a stored result is the value
// LibreOffice computes or absent, never the old one. Schrauben's count
// corrected 30 -> 40 under a span of sheets, a name of a name and a name
// holding OFFSET drops each one's result. One start of LibreOffice makes
// the copies, one computes every export.
TEST(ExGridOfficeMovedRecords, EachFaultReadBackComputesTheSameRecordsOrNoResult)
{
    const auto correctSchrauben = [](TExStringGrid& g) { g.SetCells(1, 1, "40"); };
    const ReadBackCase cases[] = {
        {"a record inserted above, then the moved one's count corrected", storeListBook, "order2",
         [](TExStringGrid& g) {
             insertBoltAbove(g);
             g.SetCells(1, 2, "25");
         },
         "=Liste!A2, that reads", "Bestellung!A1 Bestellung!B1", "Bestellung!A1=Schrauben Bestellung!B1=3000",
         "Bestellung!A1=Schrauben Bestellung!B1=3000", "Bestellung!A1=Schrauben Bestellung!B1=3000"},
        {"sorted by count, then two counts corrected", storeListBook, "order3",
         [](TExStringGrid& g) {
             sortByAmount(g);
             g.SetCells(1, 2, "10");
             g.SetCells(1, 3, "15");
         },
         "=Liste!A3, that reads", "Bestellung!A1 Bestellung!B1", "Bestellung!A1=Muttern Bestellung!B1=1000",
         "Bestellung!A1=Muttern Bestellung!B1=1000", "Bestellung!A1=Muttern Bestellung!B1=1000"},
        {"a count corrected in place", storeListBook, "order2", [](TExStringGrid& g) { g.SetCells(1, 1, "25"); }, nullptr,
         "Bestellung!A1 Bestellung!B1", "Bestellung!A1=Schrauben Bestellung!B1=3000",
         "Bestellung!A1=None Bestellung!B1=None", "Bestellung!A1=Schrauben Bestellung!B1=2500"},
        {"the last record removed", storeListBook, "bill", [](TExStringGrid& g) { g.RemoveRows(3, 1); },
         "=Liste!B4*100, that reads", "Rechnung!A1 Rechnung!A2", "Rechnung!A1=1000 Rechnung!A2=2000",
         "Rechnung!A1=1000 Rechnung!A2=2000", "Rechnung!A1=1000 Rechnung!A2=2000"},
        {"timestamps sorted", stampedBook, "", [](TExStringGrid& g) { g.Sort(0, sdAscending); }, nullptr,
         "Liste!A2 Liste!B2 Liste!B4", "Liste!A2=Schrauben Liste!B2=2024-01-10 08:30:00 Liste!B4=2024-01-10 07:30:00",
         "Liste!A2=Muttern Liste!B2=2024-01-10 09:30:00 Liste!B4=2024-01-10 08:30:00",
         "Liste!A2=Muttern Liste!B2=2024-01-10 09:30:00 Liste!B4=2024-01-10 08:30:00"},
        {"a record added below a table's totals", totalledBook, "",
         [](TExStringGrid& g) {
             g.AddRow();
             g.SetCells(0, g.RowCount() - 1, "Bolzen");
             g.SetCells(1, g.RowCount() - 1, "5");
         },
         "below table Bestand (A1:C5), outside it; extend the table", "Liste!B5 Liste!A6", "Liste!B5=60 Liste!A6=None",
         "Liste!B5=60 Liste!A6=None", "Liste!B5=60 Liste!A6=None"},
        {"a count read through a span, a name of a name and OFFSET in a name", spannedBook, "", correctSchrauben, nullptr,
         "Calc!A1 Calc!A2 Calc!A3", "Calc!A1=36 Calc!A2=60 Calc!A3=60", "Calc!A1=None Calc!A2=None Calc!A3=None",
         "Calc!A1=46 Calc!A2=80 Calc!A3=80"},
    };
    QStringList made;
    for (const ReadBackCase& c : cases) {
        made << TestFolder() + QStringLiteral("/fault-%1.xlsx").arg(&c - cases);
        RunPython(c.book, {made.back(), QString::fromUtf8(c.kind)});
    }
    const QStringList copies = testsupport::ConvertWithLibreOffice(made, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(copies.size(), made.size());
    const auto read = [](const QString& Path, const char* Cells) {
        return RunPython(storedCells, QStringList{Path} + QString::fromUtf8(Cells).split(u' ')).trimmed().toStdString();
    };
    QStringList exported;
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& path = copies[&c - cases];
        EXPECT_EQ(read(path, c.cells), c.before);
        auto grid = movedRecordsGrid(path);
        c.act(*grid);
        const QString failure = exportBack(*grid, path, c.refusal);
        EXPECT_TRUE(c.refusal || failure.isEmpty()) << failure.toStdString();
        EXPECT_EQ(read(path, c.cells), c.stored);
        exported << TestFolder() + QStringLiteral("/exported-%1.xlsx").arg(&c - cases);
        ASSERT_TRUE(QFile::copy(path, exported.back()));
    }
    const QStringList computed = testsupport::ConvertWithLibreOffice(exported, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(computed.size(), exported.size());
    for (const ReadBackCase& c : cases)
        EXPECT_EQ(read(computed[&c - cases], c.cells), c.computed) << c.name;
}

// Timestamps shown with the user's own date format: a sort or a column move
// takes each cell with its format, as a spreadsheet moves a cell; the
// format that shows a typed value's time is for values typed into cells
// that had none.
TEST(ExGridOfficeMovedRecords, MovedTimestampsKeepTheUsersDateFormat)
{
    const char* const stamps = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print([(c.coordinate, str(c.value), c.number_format) for row in ws.iter_rows(min_row=2) for c in row if c.is_date])
)py";
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* after;
    };
    const Case cases[] = {
        {"sorted by name", [](TExStringGrid& g) { g.Sort(0, sdAscending); },
         "[('B2', '2024-01-10 09:30:00', 'dd.mm.yyyy'), ('B3', '2024-01-10 07:30:00', 'dd.mm.yyyy'), "
         "('B4', '2024-01-10 08:30:00', 'dd.mm.yyyy')]"},
        {"the column moved first", [](TExStringGrid& g) { g.MoveColumn(1, 0); },
         "[('A2', '2024-01-10 08:30:00', 'dd.mm.yyyy'), ('A3', '2024-01-10 09:30:00', 'dd.mm.yyyy'), "
         "('A4', '2024-01-10 07:30:00', 'dd.mm.yyyy')]"},
        {"a name edited in place", [](TExStringGrid& g) { g.SetCells(0, 1, "Bolzen"); },
         "[('B2', '2024-01-10 08:30:00', 'dd.mm.yyyy'), ('B3', '2024-01-10 09:30:00', 'dd.mm.yyyy'), "
         "('B4', '2024-01-10 07:30:00', 'dd.mm.yyyy')]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + QStringLiteral("/stamped-%1.xlsx").arg(&c - cases);
        RunPython(stampedBook, {path});
        ASSERT_TRUE(actedAndExportedBack(path, c.act, nullptr));
        EXPECT_EQ(RunPython(stamps, {path}).trimmed().toStdString(), c.after);
    }
}

// A record added at the end of a table with a totals row stands below the
// totals, which leave it out: refused as below a table without one, naming
// the table, the file kept byte for byte.
TEST(ExGridOfficeMovedRecords, ARecordAddedBelowATablesTotalsIsRefusedNamingTheTable)
{
    const QString path = TestFolder() + QStringLiteral("/totalled.xlsx");
    RunPython(totalledBook, {path});
    auto grid = movedRecordsGrid(path);
    grid->AddRow();
    grid->SetCells(0, grid->RowCount() - 1, "Bolzen");
    grid->SetCells(1, grid->RowCount() - 1, "5");
    exportBack(*grid, path, "below table Bestand (A1:C5), outside it; extend the table");
}
