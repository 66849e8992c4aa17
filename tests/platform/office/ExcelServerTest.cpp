/*
 * Drives the workbook and document servers through late-bound Get, Put and Call on OleVariant, the
 * way an automation client would. Python libraries write the input files or read the saved ones,
 * so the results are compared with an independent implementation. Each server that a test starts
 * is ended with Quit, which matters beyond the test itself: a running instance can be found by its
 * identifier, and one test expects none to be left over. Failures arrive as EOleError, whose
 * message texts are part of what is checked.
 */
#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/package/ZipPackage.h"
#include "tests/support/OfficeScripts.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform::office;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// The slash in the date pattern stands for the date separator, here a dot, and nn for minutes, so
// a date prints as 12.02.2021 13:45:00 and 1.5 as "1,5". Tests install these settings for their
// scope, which keeps expected texts independent of the machine's locale.
TFormatSettings dayFirst()
{
    return {u',', u'.', u'.', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};
}

OleVariant excel() { return CreateOleObject("excel.application"); }

// Flattens the values of a range into texts, row by row. The callers pass ranges of several cells,
// whose Value is an array; the loops start at its own lower bounds instead of assuming 0 or 1.
// Error cells are written with their code, so that they cannot be mistaken for a text.
QStringList rangeTexts(const OleVariant& Sheet, const QString& Address)
{
    const OleVariant v = Sheet.Get("Range", {Address}).Get("Value");
    QStringList texts;
    const OleArray& a = v.Array();
    for (int r = a.LowRow; r < a.LowRow + a.Rows; ++r)
        for (int c = a.LowCol; c < a.LowCol + a.Cols; ++c) {
            const OleVariant& x = a.At(r, c);
            texts << (x.Type() == OleType::Error ? QStringLiteral("error %1").arg(x.ErrorCode()) : x.ToText());
        }
    return texts;
}

} // namespace

TEST(ExcelServer, ReadsAnOpenpyxlWorkbookWithItsValueKindsAndActiveSheet)
{
    const QString path = TestFolder() + "/kinds.xlsx";
    // Each cell holds a different kind of value. The index given to wb.active counts from 0, so
    // the second sheet, Data, is the active one, and its selected cell C5 lies below the filled
    // cells.
    RunPython(R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "First"
data = wb.create_sheet("Data")
data["B2"] = "shared"
data["C2"] = 1.5
data["D2"] = True
data["B3"] = datetime.datetime(2021, 2, 12, 13, 45)
data["C3"] = "#DIV/0!"
data["D3"] = "line\nbreak"
wb.active = 1
data.sheet_view.selection[0].activeCell = "C5"
data.sheet_view.selection[0].sqref = "C5"
wb.save(sys.argv[1])
)",
              {path});
    platform::ScopedFormatSettings locale(dayFirst());
    const OleVariant app = excel();
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    ASSERT_EQ(book.Get("Sheets").Get("Count").ToInt(), 2);
    // Sheets are numbered from 1 here, so this is the first sheet although the second is active.
    EXPECT_EQ(book.Get("Sheets", {1}).Get("Name").ToText(), "First");
    const OleVariant sheet = book.Get("ActiveSheet");
    EXPECT_EQ(sheet.Get("Name").ToText(), "Data");
    EXPECT_EQ(app.Get("ActiveCell").Get("Row").ToInt(), 5);
    // The selected but empty C5 does not extend the used range, which ends at row 3.
    EXPECT_EQ(sheet.Get("UsedRange").Get("Address").ToText(), "$B$2:$D$3");
    // The cell with #DIV/0! arrives as an error value with code 2007, not as its text.
    EXPECT_EQ(rangeTexts(sheet, "B2:D3"),
              QStringList({"shared", "1,5", "True", "12.02.2021 13:45:00", "error 2007", "line\nbreak"}));
    app.Call("Quit");
}

TEST(ExcelServer, SavedWorkbookReadsBackInOpenpyxlAndInTheServer)
{
    const QString path = TestFolder() + "/out.xlsx";
    {
        const OleVariant app = excel();
        const OleVariant book = app.Get("WorkBooks").Call("Add");
        // The new sheet is placed after Sheet1 and becomes the active one, as the openpyxl check
        // below confirms.
        const OleVariant added = book.Get("WorkSheets").Call("Add");
        added.Put("Name", "Grid");
        OleArray values(2, 2, 0);
        // The literal is split because b is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        values.At(0, 0) = "a\x01" "b";
        values.At(0, 1) = "x & <y>";
        // An empty text leaves the cell without a value, which openpyxl shows as None.
        values.At(1, 0) = "";
        values.At(1, 1) = "2";
        // The array is indexed from 0, and its element (0, 0) lands in AA3, the top left cell of
        // the range.
        added.Get("Range", {"AA3:AB4"}).Put("Value", OleVariant(values));
        book.Call("SaveAs", {path});
        app.Call("Quit");
    }
    const QString seen = RunPython(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Grid"]
print(wb.sheetnames, wb.active.title, repr(ws["AA3"].value), repr(ws["AB3"].value), repr(ws["AA4"].value), repr(ws["AB4"].value))
)",
                                   {path});
    // A control character goes as the office escape, which openpyxl leaves as
    // it is; a text that reads as a number is stored as the number, as typed.
    EXPECT_EQ(seen.trimmed().toStdString(), "['Sheet1', 'Grid'] Grid 'a_x0001_b' 'x & <y>' None 2");

    const OleVariant app = excel();
    const OleVariant sheet = app.Get("WorkBooks").Call("Open", {path}).Get("Sheets", {"Grid"});
    EXPECT_EQ(sheet.Get("UsedRange").Get("Address").ToText(), "$AA$3:$AB$4");
    // Reading turns the escape back into the control character, so the text makes the full round
    // trip. The empty AA4 still appears, as an empty text.
    EXPECT_EQ(rangeTexts(sheet, "AA3:AB4"), QStringList({"a\x01" "b", "x & <y>", "", "2"}));
    app.Call("Quit");
}

TEST(ExcelServer, ReadsAnXlwtWorkbookButDoesNotSaveItInPlace)
{
    const QString path = TestFolder() + "/old.xls";
    RunPython(R"(
import sys, datetime, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("Old")
ws.write(0, 0, "text")
ws.write(0, 1, 2.25)
ws.write(1, 0, datetime.date(1999, 12, 31), xlwt.easyxf(num_format_str="YYYY-MM-DD"))
ws.write(1, 1, True)
ws.write(2, 0, " ")
ws.write(2, 1, 1.25, xlwt.easyxf(num_format_str="[h]:mm:ss"))
wb.save(sys.argv[1])
)",
              {path});
    platform::ScopedFormatSettings locale(dayFirst());
    const OleVariant app = excel();
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    const OleVariant sheet = book.Get("ActiveSheet");
    EXPECT_EQ(sheet.Get("Name").ToText(), "Old");
    // The date follows the installed settings and not the cell's own YYYY-MM-DD format. The last
    // value is 1.25 days under an elapsed-hours format: 1.25 * 24 = 30 hours, hence 30:00. The
    // cell with a single space keeps it.
    EXPECT_EQ(rangeTexts(sheet, "A1:B3"), QStringList({"text", "2,25", "31.12.1999", "True", " ", "30:00"}));
    // A workbook opened from .xls cannot be written back under its own name; SaveAs to an .xlsx
    // path is the way to store it, as the 1904 test does.
    EXPECT_THROW(book.Call("Save"), EOleError);
    app.Call("Quit");
}

TEST(ExcelServer, BadFilesRaiseErrorsNamingTheFile)
{
    struct Case {
        const char* name;
        QByteArray content;
    };
    QByteArray truncated;
    {
        const QString good = TestFolder() + "/good.xlsx";
        const OleVariant app = excel();
        app.Get("WorkBooks").Call("Add").Call("SaveAs", {good});
        app.Call("Quit");
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A zip archive keeps its directory at the end, so the first 200 bytes look like a
        // workbook package but cannot be opened as one.
        truncated = f.readAll().left(200);
    }
    const Case cases[] = {{"text.xlsx", "just text"}, {"cut.xlsx", truncated}, {"empty.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\0')}};
    // One server handles all the cases, so a failed Open must leave it able to take the next file.
    const OleVariant app = excel();
    for (const Case& c : cases) {
        const QString path = testsupport::WriteTestFile(c.name, c.content);
        try {
            app.Get("WorkBooks").Call("Open", {path});
            ADD_FAILURE() << c.name;
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().contains(c.name)) << e.Message().toStdString();
        }
    }
    app.Call("Quit");
}

TEST(ExcelServer, PartsPastTheUnpackedLimitMakeTheFileBad)
{
    const QString path = TestFolder() + "/bomb.xlsx";
    // The part is one byte longer than 64 MiB, but repeated spaces compress to a small file. The
    // limit therefore has to apply to the unpacked size; the length of the file would not reveal
    // it.
    RunPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", b" " * (64 * 1024 * 1024 + 1))
)",
              {path});
    const OleVariant app = excel();
    try {
        app.Get("WorkBooks").Call("Open", {path});
        ADD_FAILURE() << "opened";
    } catch (const EOleError& e) {
        EXPECT_TRUE(e.Message().contains("too large")) << e.Message().toStdString();
    }
    app.Call("Quit");
}

TEST(OleAutomation, ServersByIdentifierAndRunningInstances)
{
    try {
        CreateOleObject("nosuch.application");
        ADD_FAILURE();
    } catch (const EOleError& e) {
        EXPECT_EQ(e.Message(), "nosuch.application OLE server not found");
    }
    // This holds only if no earlier test in the same process has left an instance running.
    EXPECT_THROW(GetActiveOleObject("Excel.Application"), EOleError);
    const OleVariant app = CreateOleObject("Excel.Application");
    // Identifiers are compared without regard to case, and the lookup returns the very same
    // object, not a new server.
    EXPECT_EQ(GetActiveOleObject("excel.application").Object(), app.Object());
    EXPECT_THROW(app.Call("NoSuchMember"), EOleError);
    app.Call("Quit");
    // Quit ends the registration even though app still holds a reference to the object.
    EXPECT_THROW(GetActiveOleObject("excel.application"), EOleError);
}

TEST(ExcelServer, RealWorkbookKeepsBlankTextsTheDateSystemAndListsWorksheetsOnly)
{
    const QString path = TestFolder() + "/real.xlsx";
    // The shared script text only has to define real_workbook; the appended lines call it with the
    // path.
    RunPython(QString(testsupport::RealWorkbookPython) + "\nimport sys\nreal_workbook(sys.argv[1])\n", {path});
    platform::ScopedFormatSettings locale(dayFirst());
    const OleVariant app = excel();
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    ASSERT_EQ(book.Get("WorkSheets").Get("Count").ToInt(), 2);
    EXPECT_EQ(book.Get("Sheets", {2}).Get("Name").ToText(), "Target");
    // The single space survives as a text, a date at midnight prints without a time, and the last
    // second of the year 9999 must not round up into the next day.
    EXPECT_EQ(rangeTexts(book.Get("Sheets", {"Keep"}), "A1:F1"),
              QStringList({" ", "test3 aaa", "01.01.2021", "31.12.9999 23:59:59", "True", "1,5"}));
    app.Call("Quit");
}

TEST(ExcelServer, An1904XlsSavedAsXlsxKeepsItsDates)
{
    const QString path = TestFolder() + "/from1904.xlsx";
    const OleVariant app = excel();
    // The fixture folder is a macro that has to expand to a string literal, since it is joined to
    // the rest of the path at compile time.
    app.Get("WorkBooks").Call("Open", {QStringLiteral(CONFIGURATOR_FIXTURES "/office/Biff8Date1904.xls")}).Call("SaveAs", {path});
    app.Call("Quit");
    const QString seen = RunPython(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.epoch.year, wb.active["A1"].value, wb.active["B1"].value)
)",
                                   {path});
    // Day numbers in the 1904 system are 1462 lower than in the 1900 system. If the saved file
    // lost the 1904 setting but kept the numbers, the date would read 2016-12-31, so both the
    // epoch and the date are checked.
    EXPECT_EQ(seen.trimmed().toStdString(), "1904 2021-01-01 00:00:00 1");
}

// A file the servers do not read is refused with what it is and why.
TEST(ExcelServer, RefusalsSayWhatTheFileIsAndWhy)
{
    // The reason is the expected message after the path. The kind of file is judged by its content
    // and not by its extension: the same RTF text is recognised under both .xlsx and .doc.
    const struct {
        const char* name;
        QByteArray content;
        const char* server;
        QString reason;
    } cases[] = {
        {"excel2.xls", QByteArray::fromHex("0900040002001000") + QByteArray(40, '\0'), "excel.application",
         "an Excel 2.x workbook, which is not read: workbooks are read as .xlsx and as .xls of Excel 5.0 and later"},
        {"excel3.xls", QByteArray::fromHex("0902060000001000") + QByteArray(40, '\0'), "excel.application",
         "an Excel 3.0 workbook, which is not read: workbooks are read as .xlsx and as .xls of Excel 5.0 and later"},
        {"excel4.xls", QByteArray::fromHex("0904060000001000") + QByteArray(40, '\0'), "excel.application",
         "an Excel 4.0 workbook, which is not read: workbooks are read as .xlsx and as .xls of Excel 5.0 and later"},
        {"notes.xlsx", "just text", "excel.application", "not a workbook (a file of unknown kind, neither an .xlsx nor an .xls workbook)"},
        {"letter.xlsx", "{\\rtf1 text}", "excel.application", "not a workbook (an RTF document, neither an .xlsx nor an .xls workbook)"},
        {"old.doc", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'), "word.application",
         "a Word 97-2003 document (.doc) or another compound file, which is not read: documents are read as .docx"},
        {"letter.doc", "{\\rtf1 text}", "word.application", "not a document (an RTF document, not a .docx document)"},
    };
    for (const auto& c : cases) {
        const QString path = testsupport::WriteTestFile(c.name, c.content);
        const OleVariant app = CreateOleObject(c.server);
        try {
            // The first letter of the identifier tells the two servers apart: the one starting
            // with e opens files through WorkBooks, the other through Documents.
            app.Get(QString::fromLatin1(c.server).startsWith(u'e') ? "WorkBooks" : "Documents").Call("Open", {path});
            ADD_FAILURE() << c.name;
        } catch (const EOleError& e) {
            // The whole message is compared, so the path must appear in the platform's own
            // separators.
            EXPECT_EQ(e.Message(), QDir::toNativeSeparators(path) + ": " + c.reason);
        }
        app.Call("Quit");
    }
}

TEST(ExcelServer, ASheetNameIsRefusedWithTheRuleItBreaks)
{
    const OleVariant app = excel();
    const OleVariant book = app.Get("WorkBooks").Call("Add");
    const OleVariant sheet = book.Get("WorkSheets").Call("Add");
    // The length of 32 is one above the limit. The entries hiSTORY and sheet1 show that reserved
    // and existing names are compared without regard to case; the latter collides with the Sheet1
    // that a new workbook starts with.
    const struct {
        QString name;
        QString rule;
    } cases[] = {
        {"", "a sheet name cannot be empty"},
        {QString(32, u'x'), "a sheet name has at most 31 characters"},
        {"a/b", "a sheet name cannot hold any of the characters []:*?/\\"},
        {"Q1?", "a sheet name cannot hold any of the characters []:*?/\\"},
        {"'quoted", "a sheet name cannot begin or end with an apostrophe"},
        {"quoted'", "a sheet name cannot begin or end with an apostrophe"},
        {"History", "spreadsheet programs keep the name History for a sheet of their own"},
        {"hiSTORY", "spreadsheet programs keep the name History for a sheet of their own"},
        {"sheet1", "the workbook has a sheet of that name"},
    };
    for (const auto& c : cases) {
        try {
            sheet.Put("Name", c.name);
            ADD_FAILURE() << c.name.toStdString();
        } catch (const EOleError& e) {
            EXPECT_EQ(e.Message(), "Cannot name a sheet \"" + c.name + "\": " + c.rule);
        }
    }
    // Exactly 31 characters are allowed, and the sheet can still be renamed after all the
    // refusals.
    sheet.Put("Name", QString(31, u'x'));
    EXPECT_EQ(sheet.Get("Name").ToText(), QString(31, u'x'));
    app.Call("Quit");
}
