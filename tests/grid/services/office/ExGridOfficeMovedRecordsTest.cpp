// Records sorted, inserted or removed in the grid and exported back into
// the sheet they were loaded from keep their formulas and errors: a formula
// stays where its record's own formula, moved with the row as a spreadsheet
// moves it, stands; a constant error moves with its record; an edited cell
// is written; anything that would put a formula beside another record, or
// leave a record without its formula, is refused naming the sheet cell, and
// the file stays byte for byte. openpyxl reads what the export left and
// LibreOffice computes every formula.

#include "grid/engine/ExGrid.h"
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

std::unique_ptr<TExStringGrid> movedRecordsGrid(const QString& Path)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(Path, "Liste");
    return grid;
}

QString movedRecordsRefusal(const std::function<void()>& Act)
{
    try {
        Act();
    } catch (const EExGridError& e) {
        return e.Message();
    }
    return {};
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
        auto grid = movedRecordsGrid(path);
        c.act(*grid);
        const QByteArray before = ReadFileBytes(path);
        const QString failure = movedRecordsRefusal([&] { grid->SaveToXLSSheet(path, "Liste"); });
        if (c.refusal) {
            EXPECT_TRUE(failure.contains(QString::fromUtf8(c.refusal))) << failure.toStdString();
            EXPECT_TRUE(ReadFileBytes(path) == before) << "the refused export changed the file";
            continue;
        }
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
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
        EXPECT_TRUE(movedRecordsRefusal([&] { grid->SaveToXLSSheet(target, "Liste"); }).contains("holds a formula at D7"));
        EXPECT_TRUE(ReadFileBytes(path) == before);
    }
}
