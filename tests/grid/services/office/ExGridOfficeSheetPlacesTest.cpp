// A sheet loaded into the grid and exported back keeps every cell where it
// stands: data that starts beyond A1 is written at its own addresses, the
// covered cells of a range the grid merged keep their own texts, and cells
// the grid did not change keep their formulas and errors. openpyxl reads
// what the export left.

#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": a title at B2 and a table at B4:C7; sheet "Summe" refers
// to the title and sums the amounts.
const QString listBook = office_test::BookScript(R"py(
wb, ws = book("Liste")
ws["B2"] = "Bestand März"
put_rows(ws, 4, (("Art", "Menge"), ("Schrauben", 10), ("Muttern", 20), ("Scheiben", 30)), left=2)
other = wb.create_sheet("Summe")
other["A1"], other["A2"] = "=Liste!B2", "=SUM(Liste!C5:C7)"
wb.save(sys.argv[1])
)py");

} // namespace

// Loaded and saved back unchanged, with the fixed cells saved or not: the
// sheet is as it was. An edit lands at the cell's own address.
TEST(ExGridOfficeSheetPlaces, ASheetWhoseDataStartsBeyondA1IsWrittenBackAtItsOwnAddresses)
{
    const QString path = TestFolder() + "/liste.xlsx";
    RunPython(listBook, {path});
    const QString before = office_test::EveryCellOf(path);
    ASSERT_TRUE(before.contains("('B2', 's', 'Bestand März')")) << before.toStdString();
    for (const bool saveFixed : {true, false}) {
        SCOPED_TRACE(saveFixed);
        auto grid = office_test::LoadedSheet(path, "Liste", saveFixed);
        const int c0 = saveFixed ? 0 : grid->FixedCols(), r0 = saveFixed ? 0 : grid->FixedRows();
        ASSERT_EQ(grid->Cells(c0, r0), "Bestand März");
        ASSERT_EQ(grid->Cells(c0 + 1, r0 + 3), "10");
        grid->SaveToXLSSheet(path, "Liste");
        EXPECT_EQ(office_test::EveryCellOf(path).toStdString(), before.toStdString());
    }
    auto grid = office_test::LoadedSheet(path, "Liste", true);
    grid->SetCells(1, 4, "21"); // Muttern's amount, sheet cell C6
    grid->SaveToXLSSheet(path, "Liste");
    QString edited = before;
    edited.replace("('C6', 'n', 20)", "('C6', 'n', 21)");
    EXPECT_EQ(office_test::EveryCellOf(path).toStdString(), edited.toStdString());
}

// A hidden row or column is named as the sheet's own row or column.
TEST(ExGridOfficeSheetPlaces, TheRefusalForHiddenPlacesNamesTheSheetsRowAndColumn)
{
    const QString path = TestFolder() + "/hidden.xlsx";
    RunPython(listBook, {path});
    auto grid = office_test::LoadedSheet(path, "Liste", true);
    grid->HideRow(4); // sheet row 6
    EXPECT_TRUE(office_test::RefusalOf([&] { grid->SaveToXLSSheet(path, "Liste"); }).contains("the grid hides what stands at row 6 of sheet \"Liste\""));
    grid->UnHideRowsAll();
    grid->HideColumn(1); // sheet column C
    EXPECT_TRUE(office_test::RefusalOf([&] { grid->SaveToXLSSheet(path, "Liste"); }).contains("the grid hides what stands at column C of sheet \"Liste\""));
}

// B2:C2 merged in the grid: C2 keeps the number it held, and the sum over
// it stays 100.
TEST(ExGridOfficeSheetPlaces, CoveredCellsOfARangeMergedInTheGridKeepTheirOwnValues)
{
    const QString path = TestFolder() + "/merged.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["B1"], ws["C1"] = "Code", "Nummer", "Menge"
ws["A2"], ws["B2"], ws["C2"] = "x", "04711", 10
ws["A3"], ws["B3"], ws["C3"] = "y", "04712", 90
ws["D1"] = "=SUM(C2:C3)"
wb.save(sys.argv[1])
)py",
              {path});
    const QString before = office_test::EveryCellOf(path);
    auto grid = office_test::LoadedSheet(path, "Data", true);
    grid->MergeCells(1, 1, 2, 1);
    ASSERT_EQ(grid->Cells(2, 1), "04711") << "the grid shows the range's text over the covered cell";
    grid->SaveToXLSSheet(path, "Data");
    EXPECT_EQ(office_test::EveryCellOf(path).toStdString(), before.toStdString());
}

// Formulas without a stored result and formulas that show an error stay
// when the grid did not change their cells.
TEST(ExGridOfficeSheetPlaces, FormulasWithoutResultsOrWithErrorsStayOnAnUnchangedRoundTrip)
{
    const QString path = TestFolder() + "/formulas.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["B1"], ws["C1"], ws["D1"] = "Wert", "Doppelt", "Fehler", "Fehlt"
ws["A2"], ws["B2"], ws["C2"], ws["D2"] = 5, "=A2*2", "=1/0", "=NA()"
wb.save(sys.argv[1])
)py",
              {path});
    const QString before = office_test::EveryCellOf(path);
    ASSERT_TRUE(before.contains("('B2', 'f', '=A2*2')")) << before.toStdString();
    auto grid = office_test::LoadedSheet(path, "Data", true);
    grid->SaveToXLSSheet(path, "Data");
    EXPECT_EQ(office_test::EveryCellOf(path).toStdString(), before.toStdString());
}

// A used range larger than a grid loads is refused saying so, with the
// range and the sheet.
TEST(ExGridOfficeSheetPlaces, AUsedRangeTooLargeToLoadIsRefusedNamingItsSize)
{
    const QString path = TestFolder() + "/huge.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Weit"
ws["A1"], ws["XFD1048576"] = "first", "last"
wb.save(sys.argv[1])
)py",
              {path});
    TExStringGrid grid;
    grid.Loaded();
    QString failure;
    try {
        grid.LoadFromXLSSheet(path, "Weit");
    } catch (const Exception& e) {
        failure = e.Message();
    }
    EXPECT_TRUE(failure.startsWith("Incorrect XLS file: the used range $A$1:$XFD$1048576 of sheet \"Weit\" holds 17179869184 cells"))
        << failure.toStdString();
}

// The loaded file named another way (a link to it, the link loaded and the
// file saved, a path with "." in it) is the same sheet: an unchanged export
// back leaves every cell where it stood.
TEST(ExGridOfficeSheetPlaces, TheLoadedFileNamedThroughALinkOrAnotherSpellingIsWrittenAtItsOwnAddresses)
{
    const QString dir = TestFolder();
    const QString path = dir + "/echt.xlsx";
    const QString link = dir + "/verweis.xlsx";
    RunPython(listBook, {path});
    ASSERT_TRUE(QFile::link(path, link));
    const QString before = office_test::EveryCellOf(path);
    struct Case {
        const char* name;
        QString load, save;
    };
    const Case cases[] = {
        {"save through the link", path, link},
        {"load through the link, save the file", link, path},
        {"save by a path with a dot in it", path, dir + "/./echt.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = office_test::LoadedSheet(c.load, "Liste", true);
        grid->SaveToXLSSheet(c.save, "Liste");
        EXPECT_EQ(office_test::EveryCellOf(path).toStdString(), before.toStdString());
    }
}

// Rows or columns the user removed from a loaded table leave the sheet:
// the export back clears the loaded range's cells the grid no longer
// covers, so no record stands twice and the sheet's sum counts each once.
// A removed record moves the rows after it, the sum's own row too: a sum
// that cannot move with its row refuses the export, naming it.
TEST(ExGridOfficeSheetPlaces, RowsAndColumnsRemovedInTheGridAreClearedFromTheSheet)
{
    // B4:D7, three records whose doubles are formulas, a note at F5 and
    // the sum of the amounts at B9 (without a stored result)
    const QString doubledBook = office_test::BookScript(R"py(
wb, ws = book("Liste")
ws["B2"] = "Titel"
put_rows(ws, 4, (("Art", "Menge", "Doppelt"), ("Schrauben", 30, "=C5*2"), ("Muttern", 10, "=C6*2"), ("Scheiben", 20, "=C7*2")), left=2)
ws["F5"] = "rechts"
ws["B9"] = "=SUM(C5:C7)"
wb.save(sys.argv[1])
)py");
    // the sum B9 stands for, over what the sheet holds
    const char* const sumAndCells = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print(sum(ws.cell(r, 3).value or 0 for r in range(5, 8)), [(c.coordinate, c.value) for row in ws.iter_rows() for c in row if c.value is not None])
)py";
    struct Case {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* after;
        const char* refusal = nullptr;
    };
    const Case cases[] = {
        {"Muttern's row removed", [](TExStringGrid& g) { g.RemoveRows(4, 1); }, nullptr,
         "the sheet \"Liste\" holds a formula at B9 in rows the grid has reordered: its record would move to row 8 without it"},
        {"Muttern's row removed, the sum's row removed first", [](TExStringGrid& g) {
             g.RemoveRows(7, 1);
             g.RemoveRows(4, 1);
         },
         "50 [('B2', 'Titel'), ('B4', 'Art'), ('C4', 'Menge'), ('D4', 'Doppelt'), ('B5', 'Schrauben'), ('C5', 30), ('D5', '=C5*2'), "
         "('F5', 'rechts'), ('B6', 'Scheiben'), ('C6', 20), ('D6', '=C6*2')]"},
        {"the empty column E removed", [](TExStringGrid& g) { g.RemoveCols(3, 1); },
         "60 [('B2', 'Titel'), ('B4', 'Art'), ('C4', 'Menge'), ('D4', 'Doppelt'), ('B5', 'Schrauben'), ('C5', 30), ('D5', '=C5*2'), "
         "('E5', 'rechts'), ('B6', 'Muttern'), ('C6', 10), ('D6', '=C6*2'), ('B7', 'Scheiben'), ('C7', 20), ('D7', '=C7*2'), "
         "('B9', '=SUM(C5:C7)')]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + "/doppelt.xlsx";
        RunPython(doubledBook, {path});
        auto grid = office_test::LoadedSheet(path, "Liste", true);
        c.act(*grid);
        if (c.refusal) {
            office_test::ExpectExportBack(*grid, path, "Liste", c.refusal);
            continue;
        }
        grid->SaveToXLSSheet(path, "Liste");
        EXPECT_EQ(RunPython(sumAndCells, {path}).trimmed().toStdString(), c.after);
    }
}

// Cells formatted as elapsed hours ([h]:mm, [h]:mm:ss, [mm]:ss) show as
// durations, not as dates: 60.416666 days is "1450:00". Unchanged, each
// is written back as the same serial with its format; an edited one as the
// duration typed, in a comma-decimal locale too.
TEST(ExGridOfficeSheetPlaces, DurationCellsShowAsHoursAndKeepTheirSerials)
{
    const char* const durationBook = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Zeiten"
for i, (v, f) in enumerate(((1450 / 24, "[h]:mm"), (0.5, "[h]:mm"), (-1.25, "[h]:mm"), (1 + 1 / 86400, "[h]:mm:ss"),
                            (0.0625, "[mm]:ss"), (2.5 / 86400, "[h]:mm:ss.000"))):
    ws.cell(1 + i, 1, v).number_format = f
ws["B1"] = "=SUM(A1:A2)"
wb.save(sys.argv[1])
)py";
    const char* const durationCells = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Zeiten"]
print([(c.coordinate, repr(c.value), c.number_format) for row in ws.iter_rows() for c in row if c.value is not None])
)py";
    struct Case {
        const char* name;
        TFormatSettings locale;
        QStringList shown;
    };
    const Case cases[] = {
        {"point and colon", {u'.', u',', u'/', u':', "mm/dd/yyyy", "hh:nn:ss"},
         {"1450:00", "12:00", "-30:00", "24:00:01", "90:00", "0:00:02.500"}},
        {"comma and dot", {u',', u'.', u'.', u'.', "dd.mm.yyyy", "hh.nn.ss"},
         {"1450.00", "12.00", "-30.00", "24.00.01", "90.00", "0.00.02,500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ScopedFormatSettings locale(c.locale);
        const QString path = TestFolder() + "/zeiten.xlsx";
        RunPython(durationBook, {path});
        const QString before = RunPython(durationCells, {path});
        auto grid = office_test::LoadedSheet(path, "Zeiten", true);
        QStringList shown;
        for (int r = 0; r < c.shown.size(); ++r)
            shown << grid->Cells(0, r);
        EXPECT_EQ(shown.join(u' ').toStdString(), c.shown.join(u' ').toStdString());
        grid->SaveToXLSSheet(path, "Zeiten");
        EXPECT_EQ(RunPython(durationCells, {path}).toStdString(), before.toStdString());
        // 1450:00 edited to 1451:30
        grid->SetCells(0, 0, QString(c.shown.front()).replace("1450", "1451").replace("00", "30"));
        grid->SaveToXLSSheet(path, "Zeiten");
        QString edited = before;
        edited.replace("('A1', 'datetime.timedelta(days=60, seconds=36000)', '[h]:mm')",
                       "('A1', 'datetime.timedelta(days=60, seconds=41400)', '[h]:mm')");
        EXPECT_EQ(RunPython(durationCells, {path}).toStdString(), edited.toStdString());
    }
}

// A sparse sheet whose used range reaches far below its data: an export
// back writes the cells it changes and leaves the empty ones empty, so the
// file keeps its size (one reaching row 1,048,576 had grown by millions of
// empty cells; 20,000 rows keep the case quick).
TEST(ExGridOfficeSheetPlaces, ASparseSheetReachingFarBelowItsDataIsWrittenBackWithoutEmptyCells)
{
    const QString path = TestFolder() + "/luecken.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Lücken"
ws["A1"], ws["B2"], ws["C20000"] = "Kopf", 5, "Ende"
wb.save(sys.argv[1])
)py",
              {path});
    const qint64 size = QFileInfo(path).size();
    auto grid = office_test::LoadedSheet(path, "Lücken", true);
    ASSERT_EQ(grid->RowCount(), 20000);
    grid->SetCells(1, 1, "6");
    ASSERT_EQ(office_test::RefusalOf([&] { grid->SaveToXLSSheet(path, "Lücken"); }), QString());
    EXPECT_LT(QFileInfo(path).size(), size + 1024);
    EXPECT_EQ(office_test::EveryCellOf(path).toStdString(),
              "Lücken [('A1', 's', 'Kopf'), ('B2', 'n', 6), ('C20000', 's', 'Ende')]\n");
}
