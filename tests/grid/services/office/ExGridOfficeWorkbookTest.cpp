/*
 * Checks a grid's workbook import and export in two ways. Some tests put a recording server behind
 * the name excel.application, script its answers by call path and then compare the calls it
 * logged; the others let the grid work on real files in the test folder, which Python scripts
 * write beforehand or read back afterwards. Server registration, the override cursor and the
 * current format settings are shared by the whole process, so each change to them has to be undone
 * before the next test runs. Grid cells are addressed column first and 0-based, while sheet arrays
 * and openpyxl cells are row first and 1-based.
 */
#include "grid/engine/ExGrid.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/StringList.h"
#include "tests/grid/services/office/RecordingServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OfficeScripts.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QGuiApplication>

#include <optional>

#include <gtest/gtest.h>

using namespace officetest;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sizes the grid before calling Loaded. Tests that leave the save switch alone see grid cell (0,
// 0) go to and come from the range's first cell, so fixed cells take part unless a test turns that
// off.
std::unique_ptr<TExStringGrid> makeGrid(int cols, int rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->Loaded();
    return grid;
}

// A 4 x 10 used range as a recording server answers it, 1-based, "r,c" texts.
OleVariant usedValues(int Rows, int Cols)
{
    // The last argument is the lower bound of both dimensions, which is why the loops run from 1
    // up to and including the counts. usedValues(10, 4) thus ends with the element "10,4", row
    // before column.
    OleArray a(Rows, Cols, 1);
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Cols; ++c)
            a.At(r, c) = QStringLiteral("%1,%2").arg(r).arg(c);
    return OleVariant(std::move(a));
}

// Start of the recorder's keys for everything reached through the opened workbook. The file name
// is part of the key, so the answers match only when the test loads exactly "book.xlsx".
const QString openPath = QStringLiteral("WorkBooks.Open(book.xlsx)");

} // namespace

TEST(ExGridOfficeWorkbook, UsedRangeSizesTheGridByTheSaveSwitches)
{
    // The grid size expected after the load, and the grid cell in which sheet cell B2 must land.
    struct Case {
        bool saveFixedCells;
        int cols, rows;
        int b2Col, b2Row;
    };
    // B2:E11 is 4 columns by 10 rows. Without fixed cells the data goes beside the one fixed
    // column and row, giving 5 x 11 with B2 at (1, 1); with them it fills the grid from (0, 0),
    // giving 4 x 10.
    for (const Case c : {Case{false, 5, 11, 1, 1}, Case{true, 4, 10, 0, 0}}) {
        RecordingServer excel("excel.application");
        // The address is answered in absolute form, but the range key below has no dollar signs:
        // the load must strip them before it asks for the values, or the scripted answer is not
        // found.
        excel.rec->answers[openPath + ".ActiveSheet.UsedRange.Address"] = "$B$2:$E$11";
        excel.rec->answers[openPath + ".ActiveSheet.Range(B2:E11).Value"] = usedValues(10, 4);
        auto grid = makeGrid(3, 3);
        grid->SetSaveFixedCells(c.saveFixedCells);
        grid->LoadFromXLS("book.xlsx");
        EXPECT_EQ(grid->ColCount(), c.cols);
        EXPECT_EQ(grid->RowCount(), c.rows);
        EXPECT_EQ(grid->FixedCols(), 1);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->Cells(c.b2Col, c.b2Row), "1,1");
        // The opposite corner, 3 columns and 9 rows on from B2: (4, 10) in the first case, (3, 9)
        // in the second. Together with the first corner it shows that rows and columns are not
        // swapped.
        EXPECT_EQ(grid->Cells(c.b2Col + 3, c.b2Row + 9), "10,4");
        // The load started this server itself, so Quit has to be the last thing it asks of it,
        // after the workbook was closed without saving.
        EXPECT_EQ(excel.rec->calls.last(), "Call Quit");
        EXPECT_TRUE(excel.rec->calls.contains("Call " + openPath + ".Close(SaveChanges=False)"));
        EXPECT_TRUE(excel.rec->waitCursorThroughout);
        // Qt keeps override cursors on a stack; a null pointer here means that each one set during
        // the load was also taken off.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(ExGridOfficeWorkbook, SingleCellAndFarColumnsReadExactlyThoseCells)
{
    {
        RecordingServer excel("excel.application");
        // A used range of one cell has an address without a colon. The load then asks for that
        // cell by row and column, C5 becoming (5,3), instead of reading an array of values.
        excel.rec->answers[openPath + ".ActiveSheet.UsedRange.Address"] = "$C$5";
        excel.rec->answers[openPath + ".ActiveSheet.Rows.Cells(5,3)"] = "only";
        auto grid = makeGrid(3, 3);
        grid->LoadFromXLS("book.xlsx");
        EXPECT_EQ(grid->ColCount(), 1);
        EXPECT_EQ(grid->RowCount(), 1);
        EXPECT_EQ(grid->Cells(0, 0), "only");
    }
    {
        RecordingServer excel("excel.application");
        // Two-letter columns: AB is column 26 + 2 = 28 and AC is 29, so the range is 2 columns by
        // 3 rows. Taking just one letter into account would give a wrong width.
        excel.rec->answers[openPath + ".ActiveSheet.UsedRange.Address"] = "$AB$1:$AC$3";
        excel.rec->answers[openPath + ".ActiveSheet.Range(AB1:AC3).Value"] = usedValues(3, 2);
        auto grid = makeGrid(3, 3);
        grid->LoadFromXLS("book.xlsx");
        EXPECT_TRUE(excel.rec->calls.contains("Get " + openPath + ".ActiveSheet.Range(AB1:AC3)"));
        // Column 1, row 2 of the grid is the array element of row 3, column 2, hence "3,2".
        EXPECT_EQ(grid->Cells(1, 2), "3,2");
    }
}

TEST(ExGridOfficeWorkbook, ErrorElementsKeepTextsAndEmptyOnesEmpty)
{
    RecordingServer excel("excel.application");
    // One row with the three kinds of element that are treated differently: an error, an empty
    // value and a number.
    OleArray a(1, 3, 1);
    a.At(1, 1) = OleVariant::Error(2007);
    a.At(1, 2) = OleVariant();
    a.At(1, 3) = 1.5;
    excel.rec->answers[openPath + ".ActiveSheet.UsedRange.Address"] = "$A$1:$C$1";
    excel.rec->answers[openPath + ".ActiveSheet.Range(A1:C1).Value"] = OleVariant(a);
    auto grid = makeGrid(3, 1);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    // The earlier text makes the outcomes distinguishable: a cell that still says "old" was
    // skipped, one that is empty was overwritten with nothing.
    for (int c = 0; c < 3; ++c)
        grid->SetCells(c, 0, "old");
    // The decimal separator is a comma here, so the number 1.5 must arrive as "1,5": values are
    // turned into text by the current format settings, which the scoped object puts back at the
    // end of the test.
    platform::ScopedFormatSettings locale({u',', u'.', u'.', u':', "dd/mm/yyyy", "hh:nn:ss"});
    grid->LoadFromXLS("book.xlsx");
    EXPECT_EQ(grid->Cells(0, 0), "old");
    EXPECT_EQ(grid->Cells(1, 0), "");
    EXPECT_EQ(grid->Cells(2, 0), "1,5");
}

// Two failures at different depths: a sheet that is missing after the server has started and
// opened the book, and a server that cannot be found at all.
TEST(ExGridOfficeWorkbook, FailuresRestoreTheCursorAndEndTheServer)
{
    {
        RecordingServer excel("excel.application");
        // The sheet is looked for by going through the names from 1 to Count; the only one is
        // "Other", so the search for "Missing" runs out and raises.
        excel.rec->answers[openPath + ".Sheets.Count"] = 1;
        excel.rec->answers[openPath + ".Sheets(1).Name"] = "Other";
        auto grid = makeGrid(3, 3);
        try {
            grid->LoadFromXLSSheet("book.xlsx", "Missing");
            // Reached only if nothing was thrown. It records a failure without leaving the test,
            // so the checks on the server and the cursor still run.
            ADD_FAILURE();
        } catch (const EExGridError& e) {
            EXPECT_EQ(e.Message(), "Excel worksheet Missing not found");
        }
        EXPECT_EQ(excel.rec->calls.last(), "Call Quit");
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // From here to the restoring call at the end no server answers to this name. Keep the checks
    // in between non-fatal: an ASSERT would return early and leave the tests that follow without a
    // server.
    platform::office::UnregisterOleServer("excel.application");
    auto grid = makeGrid(3, 3);
    // Each entry point has to report the missing server with the same message and leave no wait
    // cursor behind, so the three share one loop and one grid.
    for (const auto& run : std::vector<std::function<void()>>{[&] { grid->LoadFromXLS("x.xlsx"); },
                                                               [&] { grid->SaveToXLS("x.xlsx"); },
                                                               [&] { grid->GetXLSSheets("x.xlsx"); }}) {
        try {
            run();
            ADD_FAILURE();
        } catch (const EExGridError& e) {
            EXPECT_EQ(e.Message(), "Excel OLE server not found");
        }
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    // Puts the built-in servers back for the tests that read and write real files.
    platform::office::RestoreBuiltInOleServers();
}

TEST(ExGridOfficeWorkbook, SaveIntoARunningServerWritesAtItsActiveCellAndLeavesItRunning)
{
    RecordingServer excel("excel.application");
    // Holding this object keeps a server running while the grid saves, so the save finds one to
    // attach to.
    const OleVariant running = CreateOleObject("excel.application");
    // One workbook is open, so the save writes into the active one and adds none.
    excel.rec->answers["WorkBooks.Count"] = 1;
    // The range starts at the active cell's row: 10 rows from row 5 end at 5 + 10 - 1 = 14, and 3
    // columns from A end at C, which gives A5:C14.
    excel.rec->answers["ActiveCell.Row"] = 5;
    auto grid = makeGrid(3, 10);
    grid->SetSaveFixedCells(true);
    grid->SaveToXLS("out.xlsx", false);
    const QStringList expected = {"Put ActiveWorkBook.ActiveSheet.Range(A5:C14).Value = [10x3]",
                                  "Call ActiveWorkBook.SaveAs(out.xlsx)"};
    // Only the last two calls are compared, so the queries before them may change; the values must
    // be put before SaveAs, and nothing may follow it.
    EXPECT_EQ(excel.rec->calls.mid(excel.rec->calls.size() - 2), expected);
    // A server that was already running belongs to the user, so the save must not end it.
    EXPECT_FALSE(excel.rec->calls.contains("Call Quit"));
}

TEST(ExGridOfficeWorkbook, WorkbookThatCannotBeOpenedOrAddedRaisesWithFileAndReason)
{
    RecordingServer excel("excel.application");
    // Makes the recorder raise an error when this path is called, so the save fails after the
    // server has started but before there is a workbook to fill.
    excel.rec->failing << "WorkBooks.Add";
    auto grid = makeGrid(3, 3);
    try {
        grid->SaveToXLSSheet(TestFolder() + "/new.xlsx", "S");
        ADD_FAILURE();
    } catch (const EExGridError& e) {
        // Both the file and the server's own reason must be in the message; the wording around
        // them is left open.
        EXPECT_TRUE(e.Message().contains("new.xlsx")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("scripted failure of WorkBooks.Add")) << e.Message().toStdString();
    }
    EXPECT_EQ(excel.rec->calls.last(), "Call Quit");
}

TEST(ExGridOfficeWorkbook, FailedSaveRaisesWithFileAndReason)
{
    auto grid = makeGrid(2, 2);
    // Nothing creates the folder "nofolder", so the file cannot be written there.
    const QString folderPath = TestFolder() + "/nofolder/out.xlsx";
    try {
        grid->SaveToXLS(folderPath);
        ADD_FAILURE();
    } catch (const EExGridError& e) {
        EXPECT_TRUE(e.Message().contains("out.xlsx")) << e.Message().toStdString();
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // No running server may be left registered after the failed save; asking for the active one
    // has to raise.
    EXPECT_THROW(GetActiveOleObject("excel.application"), platform::office::EOleError);
}

TEST(ExGridOfficeWorkbook, OpenpyxlReadsWhatSaveToXLSWrote)
{
    const QString path = TestFolder() + "/grid.xlsx";
    auto grid = makeGrid(3, 3);
    // The grid's CR LF line break comes back from the workbook as a single LF, as the expected
    // text below shows.
    grid->SetCells(1, 1, "two\r\nlines");
    grid->SetCells(2, 2, "=not a formula");
    // Column 0, row 2 is sheet cell A3, the first value of the last printed row. Cells never set
    // are read back as None.
    grid->SetCells(0, 2, "12");
    grid->SaveToXLS(path);
    const QString seen = RunPython(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(repr([[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=3, max_col=3)]))
)",
                                   {path});
    // a text that reads as a number is stored as the number, as typed input
    EXPECT_EQ(seen.trimmed(), "[[None, None, None], [None, 'two\\nlines', None], [12, None, '=not a formula']]");
}

// What the grid reads as a number or a time of day goes into the workbook as
// that value, however the locale writes it: the time the grid's writer
// gives, the minus sign U+2212, the marks of direction around a sign, the
// locale's own digits; a text whose digits the value would not keep stays
// a text.
TEST(ExGridOfficeWorkbook, NumbersAndTimesTheGridReadsGoOutAsThoseValues)
{
    // The last column is what the script prints: numbers bare, texts in quotes by Python's repr.
    // So '00123' proves that a text was stored, because as a number its leading zeros would be
    // lost.
    const struct {
        const char* locale;
        const char* text; // empty: the time 13:45:30 as the grid writes it
        const char* seen;
    } cases[] = {
        {"en_US", "", "time(13, 45, 30)"},
        {"de_DE", "", "time(13, 45, 30)"},
        {"ja_JP", "", "time(13, 45, 30)"},
        {"ar_EG", "", "time(13, 45, 30)"},
        {"sv_SE", "\u22125", "-5"},
        {"he_IL", "\u200E-5", "-5"},
        {"ar_EG", "\u061C-\u0661\u0662\u066B\u0665", "-12.5"},
        {"fa_IR", "\u06F1\u06F2\u06F3", "123"},
        {"en_US", "00123", "'00123'"},
    };
    for (const auto& c : cases) {
        // Has to be in force before the cell is set and until the save is done, since the grid
        // both writes and reads the text by the current locale.
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const QString path = TestFolder() + "/kinds.xlsx";
        // Without this, a save that wrote nothing could pass on the file of the case before.
        QFile::remove(path);
        auto grid = makeGrid(2, 2);
        // An empty text selects the time, given as a fraction of a day: (46800 + 2700 + 30) /
        // 86400 = 49530 / 86400, about 0.573. Otherwise the text is set as typed. Either way the
        // cell is (1, 1), which the script reads as cell(2, 2).
        if (*c.text)
            grid->SetCells(1, 1, QString::fromUtf8(c.text));
        else
            grid->SetTimes(1, 1, (13 * 3600 + 45 * 60 + 30) / 86400.0);
        grid->SaveToXLS(path);
        const QString seen = RunPython(R"(
import sys, datetime, openpyxl
v = openpyxl.load_workbook(sys.argv[1]).active.cell(2, 2).value
print(('time(%d, %d, %d)' % (v.hour, v.minute, v.second)) if isinstance(v, (datetime.time, datetime.datetime)) else repr(v))
)",
                                       {path});
        EXPECT_EQ(seen.trimmed().toStdString(), c.seen) << c.locale << " " << grid->Cells(1, 1).toStdString();
    }
}

// A number the grid reads from a text written with trailing zeros (its own
// "%.2f" floats too) or with an exponent goes to a workbook as that number
// with a format that shows it as the grid showed it: in a new workbook, in a
// sheet written into the user's workbook and in one the export adds there,
// and in an edited cell exported back. A number format the user set on the
// cell stays; a text a number would lose something of stays the text.
TEST(ExGridOfficeWorkbook, NumbersWithTrailingZerosOrAnExponentKeepHowTheGridShowsThem)
{
    // The code is the number format expected in the file. It follows the shown text: "1.50E-3" has
    // two decimals and an exponent, so 0.00E+0, while "1234.5" has no trailing zero to keep and
    // stays General.
    const struct {
        const char* locale;
        const char* text; // empty: the float, as the grid writes it
        std::optional<double> number; // none: a text
        const char* code;
    } cases[] = {
        {"en_US", "", 1234.5, "0.00"},
        {"de_DE", "", 1234.5, "0.00"},
        {"en_US", "1234.50", 1234.5, "0.00"},
        {"de_DE", "1234,50", 1234.5, "0.00"},
        {"sv_SE", "\u22121\u00A0234,50", -1234.5, "0.00"},
        {"en_US", "1e5", 100000, "0E+0"},
        {"en_US", "1.50E-3", 0.0015, "0.00E+0"},
        {"en_US", "1234.5", 1234.5, "General"},
        {"en_US", "00123", std::nullopt, "General"},
        {"en_US", "+1.50", 1.5, "0.00"},
    };
    // In Data, B1 has a number format of its own and A1 has none, so one save of two equal cells
    // tests both. Liste is there to be loaded, edited and written back.
    const char* const makeBook = R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"] = "x"
ws["B1"] = 1
ws["B1"].number_format = "#,##0.000"
liste = wb.create_sheet("Liste")
liste.append(["Art", "Preis"])
liste.append(["Schrauben", 2])
wb.save(sys.argv[1])
)PY";
    // each cell: the value ("num" and its 17 digits, or "str" and the text)
    // and its number format
    const char* const readCells = R"PY(
import sys, openpyxl
for ref in sys.argv[1:]:
    path, sheet, cell = ref.split("|")
    c = openpyxl.load_workbook(path)[sheet][cell]
    v = ("num %.17g" % c.value) if isinstance(c.value, (int, float)) else "str %s" % c.value
    print(v + " | " + c.number_format)
)PY";
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const QString fresh = TestFolder() + "/fresh.xlsx";
        const QString users = TestFolder() + "/users.xlsx";
        // the new workbook replaces the one the case before wrote, numbers
        // with formats of their own and all
        QFile::remove(users);
        RunPython(makeBook, {users});
        auto grid = makeGrid(2, 2);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetRowCount(1);
        // Both columns get the same content, for A1 and B1. The float is used just where the text
        // is empty, and those cases all have a number, so dereferencing the optional is valid.
        for (int col = 0; col < 2; ++col)
            if (*c.text)
                grid->SetCells(col, 0, QString::fromUtf8(c.text));
            else
                grid->SetFloats(col, 0, *c.number);
        // The text the grid itself shows, typed again into the loaded grid below and expected
        // unchanged where a case stays a text.
        const QString written = grid->Cells(0, 0);
        grid->SaveToXLS(fresh);
        grid->SaveToXLSSheet(users, "Data");
        // The workbook has no sheet of this name yet, so this export adds one; the line before
        // writes into an existing sheet.
        grid->SaveToXLSSheet(users, "Added");
        {
            // A grid that starts unsized and takes its size from Liste. Changing (1, 1) edits B2,
            // which held the number 2, and saving to the same sheet exports the edited cell back.
            auto loaded = std::make_unique<TExStringGrid>();
            loaded->Loaded();
            loaded->SetSaveFixedCells(true);
            loaded->LoadFromXLSSheet(users, "Liste");
            loaded->SetCells(1, 1, written);
            loaded->SaveToXLSSheet(users, "Liste");
        }
        const QString code = QString::fromLatin1(c.code);
        // 17 significant digits tell any two doubles apart, and the script prints with the same
        // precision, so equal texts mean equal values.
        const QString value = c.number ? QStringLiteral("num ") + QString::number(*c.number, 'g', 17) : QStringLiteral("str ") + written;
        const QString general = value + " | " + (c.number ? code : QStringLiteral("General"));
        // In the order of the references passed below: the new workbook, Data A1, Data B1 with the
        // user's format, Added and the edited Liste cell. B1 keeps its format even when the value
        // is a text.
        const QStringList expected = {general, general, value + " | #,##0.000", general, general};
        EXPECT_EQ(RunPython(readCells, {fresh + "|Sheet1|A1", users + "|Data|A1", users + "|Data|B1", users + "|Added|A1", users + "|Liste|B2"})
                      .trimmed()
                      .toStdString(),
                  expected.join(u'\n').toStdString())
            << c.locale << " " << written.toStdString();
    }
}

TEST(ExGridOfficeWorkbook, SaveToXLSSheetFillsTheNamedSheetAndKeepsTheOthers)
{
    const QString path = TestFolder() + "/book.xlsx";
    RunPython(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Keep"
wb.active["A1"] = "kept"
wb.create_sheet("Target")["D9"] = "old"
wb.save(sys.argv[1])
)",
              {path});
    // The 2 x 2 grid covers A1:B2 only. D9 of Target lies outside it and must still say "old", so
    // an export writes over its own range and does not clear the sheet.
    auto grid = makeGrid(2, 2);
    grid->SetSaveFixedCells(true);
    grid->SetCells(0, 0, "a");
    grid->SetCells(1, 1, "d");
    grid->SaveToXLSSheet(path, "Target");
    grid->SaveToXLSSheet(path, "Added");
    const QString seen = RunPython(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames, wb["Keep"]["A1"].value, wb["Target"]["A1"].value, wb["Target"]["B2"].value, wb["Target"]["D9"].value, wb["Added"]["B2"].value)
)",
                                   {path});
    EXPECT_EQ(seen.trimmed(), "['Keep', 'Target', 'Added'] kept a d old d");

    // The names come in workbook order, and Text ends every one with CR LF, the last included.
    auto sheets = grid->GetXLSSheets(path);
    EXPECT_EQ(sheets->Text(), "Keep\r\nTarget\r\nAdded\r\n");
}

// A sheet name that spreadsheet programs refuse (History, their own sheet,
// in any case; more than 31 characters; one of []:*?/\; an apostrophe at
// either end) refuses the export naming the file, the name and the rule;
// the user's workbook keeps its bytes and a new one is not made.
TEST(ExGridOfficeWorkbook, SaveToXLSSheetRefusesANameSpreadsheetProgramsRefuse)
{
    const QString path = TestFolder() + "/names.xlsx";
    RunPython(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Keep"
wb.active["A1"] = "kept"
wb.save(sys.argv[1])
)",
              {path});
    const QByteArray before = testsupport::ReadFileBytes(path);
    const QString forbidden = "a sheet name cannot hold any of the characters []:*?/\\";
    const QString apostrophe = "a sheet name cannot begin or end with an apostrophe";
    const QString history = "spreadsheet programs keep the name History for a sheet of their own";
    // Each name breaks a single rule, so the expected message is unambiguous; the name of 32
    // characters is one over the limit.
    const struct {
        QString name;
        QString rule;
    } cases[] = {
        {"History", history},
        {"history", history},
        {"HISTORY", history},
        {QString(32, u'x'), "a sheet name has at most 31 characters"},
        {"[x]", forbidden},
        {"a:b", forbidden},
        {"a*b", forbidden},
        {"Q1?", forbidden},
        {"a/b", forbidden},
        {"a\\b", forbidden},
        {"'quoted", apostrophe},
        {"quoted'", apostrophe},
    };
    auto grid = makeGrid(2, 2);
    grid->SetCells(0, 0, "a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each name is tried on a workbook that exists and on one that does not, because the
        // refusal has to come before anything is written in both.
        for (const QString& file : {path, TestFolder() + "/none.xlsx"}) {
            try {
                grid->SaveToXLSSheet(file, c.name);
                ADD_FAILURE() << "saved";
            } catch (const EExGridError& e) {
                EXPECT_EQ(e.Message(), "The workbook " + QDir::toNativeSeparators(file) + " cannot be written: Cannot name a sheet \"" +
                                           c.name + "\": " + c.rule);
            }
        }
        // Comparing inside EXPECT_TRUE makes a mismatch print this message instead of the bytes of
        // two workbooks.
        EXPECT_TRUE(testsupport::ReadFileBytes(path) == before) << "the refused export changed the file";
        EXPECT_FALSE(QFile::exists(TestFolder() + "/none.xlsx"));
    }
    // a name of 31 characters, and one that holds History, are names
    grid->SaveToXLSSheet(path, QString(31, u'x'));
    grid->SaveToXLSSheet(path, "History 2024");
    // The two accepted names are appended after Keep in the order they were saved, and none of the
    // refused ones shows up.
    EXPECT_EQ(grid->GetXLSSheets(path)->Text(), "Keep\r\n" + QString(31, u'x') + "\r\nHistory 2024\r\n");
}

TEST(ExGridOfficeWorkbook, LoadsSheetsOfOpenpyxlAndXlwtFiles)
{
    const QString xlsx = TestFolder() + "/kinds.xlsx";
    const QString xls = TestFolder() + "/kinds.xls";
    // Writes one workbook in each format. openpyxl stores the text "#N/A" as an error value, so
    // the second row holds a date, an error and an empty cell.
    RunPython(R"(
import sys, datetime, openpyxl, xlwt
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "First"
ws.append(["shared", 1.5, True])
ws.append([datetime.date(2024, 3, 1), "#N/A", None])
wb.save(sys.argv[1])
old = xlwt.Workbook()
s = old.add_sheet("Old")
s.write(0, 0, "x")
s.write(1, 1, 7)
old.save(sys.argv[2])
)",
              {xlsx, xls});
    platform::ScopedFormatSettings locale({u'.', u',', u'/', u':', "mm/dd/yyyy", "hh:nn:ss"});
    // Larger than either sheet, so the counts checked below also show that a load shrinks the
    // grid.
    auto grid = makeGrid(5, 5);
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(xlsx, "First");
    // Fatal, unlike the other checks, because the cell reads that follow rely on this size.
    ASSERT_EQ(grid->ColCount(), 3);
    ASSERT_EQ(grid->RowCount(), 2);
    const QStringList row0 = {grid->Cells(0, 0), grid->Cells(1, 0), grid->Cells(2, 0)};
    EXPECT_EQ(row0, QStringList({"shared", "1.5", "True"}));
    EXPECT_EQ(grid->Cells(0, 1), "03/01/2024");
    // An error leaves the cell's text as it was, and this grid had none there.
    EXPECT_EQ(grid->Cells(1, 1), "");
    // The same grid is loaded again from the old format; "7" at (1, 1) replaces what the first
    // load left empty.
    grid->LoadFromXLS(xls);
    EXPECT_EQ(grid->Cells(0, 0), "x");
    EXPECT_EQ(grid->Cells(1, 1), "7");
}

TEST(ExGridOfficeWorkbook, SaveToXLSSheetKeepsTheValuesAndDateSystemOfARealWorkbook)
{
    const QString path = TestFolder() + "/real.xlsx";
    RunPython(QString(testsupport::RealWorkbookPython) + "\nimport sys\nreal_workbook(sys.argv[1])\n", {path});
    auto grid = makeGrid(2, 1);
    grid->SetSaveFixedCells(true);
    // Spaces at either end of a text are easily lost in XML, so one cell has a leading one and the
    // other a trailing one.
    grid->SetCells(0, 0, " lead");
    grid->SetCells(1, 0, "trail ");
    grid->SaveToXLSSheet(path, "Target");
    // The package keeps its shared strings under a name whose case differs
    // from its relationship's, which openpyxl does not find, and its chart
    // sheet, which this openpyxl cannot read: the copy openpyxl reads has
    // the one renamed and the other left out of the sheet list.
    const QString seen = RunPython(R"(
import io, re, sys, zipfile, openpyxl
fixed = io.BytesIO()
with zipfile.ZipFile(sys.argv[1]) as z, zipfile.ZipFile(fixed, "w") as out:
    for i in z.infolist():
        data = z.read(i.filename)
        if i.filename == "xl/workbook.xml":
            print(b'name="Chart"' in data)
            data = re.sub(rb'<sheet [^>]*name="Chart"[^>]*/>', b"", data)
        out.writestr(i.filename.replace("SharedStrings", "sharedStrings"), data)
wb = openpyxl.load_workbook(fixed)
print(wb.epoch.year, wb.sheetnames)
print([c.value for c in wb["Keep"][1]])
print([wb["Target"][a].value for a in ("A1", "B1", "C3")])
)",
                                   {path});
    // The first line shows that the saved workbook still listed the chart sheet before the script
    // cut it out. The year 1904 is the date system; had it changed, the dates in Keep would have
    // shifted. "old" in C3 lies outside the 2 x 1 grid and survives.
    EXPECT_EQ(seen.trimmed().toStdString(),
              "True\n"
              "1904 ['Keep', 'Target']\n"
              "[' ', 'test3 aaa', datetime.datetime(2021, 1, 1, 0, 0), datetime.datetime(9999, 12, 31, 23, 59, 59), True, 1.5]\n"
              "[' lead', 'trail ', 'old']");
}

TEST(ExGridOfficeWorkbook, TypedOfficeEscapesComeBackAsTyped)
{
    const QString path = TestFolder() + "/escapes.xlsx";
    // In xlsx strings _xHHHH_ stands for the character with that hexadecimal code, so "_x0041_"
    // written as it is would come back as "A". The writer has to escape the underscore, as
    // _x005F_, and the last text is that escape itself, typed by a user.
    const QStringList typed = {"_x0041_", "file_x000D_name", "A_xFFFF_B", "_x005F_"};
    auto grid = makeGrid(int(typed.size()), 1);
    grid->SetSaveFixedCells(true);
    for (int c = 0; c < typed.size(); ++c)
        grid->SetCells(c, 0, typed[c]);
    grid->SaveToXLS(path);
    // A second grid, so that the texts compared can only have come from the file.
    auto again = makeGrid(1, 1);
    again->SetSaveFixedCells(true);
    again->LoadFromXLS(path);
    // Fatal, so the loop does not read columns the load did not make.
    ASSERT_EQ(again->ColCount(), typed.size());
    for (int c = 0; c < typed.size(); ++c)
        EXPECT_EQ(again->Cells(c, 0), typed[c]);
}

TEST(ExGridOfficeWorkbook, LoadsFormulaResultsOfAnExcel95Workbook)
{
    auto grid = makeGrid(8, 1);
    grid->SetSaveFixedCells(true);
    // Every cell gets a text first, so that skipped results can be told from empty ones.
    for (int c = 0; c < 8; ++c)
        grid->SetCells(c, 0, "old");
    platform::ScopedFormatSettings locale({u'.', u',', u'/', u':', "mm/dd/yyyy", "hh:nn:ss"});
    // CONFIGURATOR_FIXTURES must be a string literal, since it is joined to the rest of the path
    // at compile time.
    grid->LoadFromXLSSheet(QStringLiteral(CONFIGURATOR_FIXTURES "/office/Biff5Book.xls"), "Formulas");
    QStringList row;
    for (int c = 0; c < grid->ColCount(); ++c)
        row << grid->Cells(c, 0);
    // Error results keep the cell's earlier text.
    EXPECT_EQ(row, QStringList({"2", "ab", "True", "old", "", "old", "02/29/2020", " "}));
}
