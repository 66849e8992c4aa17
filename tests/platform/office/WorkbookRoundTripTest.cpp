// A workbook made by openpyxl (numbers, dates, a time, Booleans, formulas
// with their results, a table, a what-if data table and a calculation
// chain, as the workbook program leaves them) is read through the server,
// and its cells are written back as the texts the grid holds: the values
// keep their kinds, and the workbook stays consistent (no chain entry
// without a formula, table column names equal to the header cells, no part
// of a data table changed alone).

#include "platform/core/locale/FormatSettings.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/OleValueText.h"
#include "platform/office/workbook/records/SheetValues.h"
#include "platform/office/workbook/Workbook.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QDate>
#include <QLocale>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace platform::office;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// The records of an array written back, named as a grid names them: per
// row, the sheet row its record was read from (0 for a new one).
OleArgs recordRows(const std::vector<int>& Rows)
{
    OleArray named(1, int(Rows.size()), 0);
    for (size_t r = 0; r < Rows.size(); ++r)
        named.At(0, int(r)) = Rows[r];
    return {OleVariant(std::move(named))};
}

// Sheet Data: A1:A3 10, 20, 30; B1:B2 dates; C1 a time; D1:D2 Booleans; E1
// =A1*2; table "Parts" over G1:H3; J2:J4 inputs, K1 =A1*2 and the data
// table K2:K4 of K1 for the inputs in A1. Sheet Calc: formulas over Data.
const char* const MakeBook = R"PY(
import sys, zipfile, datetime, openpyxl
from openpyxl.worksheet.table import Table
path = sys.argv[1]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["A2"], ws["A3"] = 10, 20, 30
ws["B1"], ws["B2"] = datetime.datetime(2024, 3, 7), datetime.datetime(2023, 1, 1)
ws["C1"] = datetime.time(12, 30)
ws["D1"], ws["D2"] = True, False
ws["E1"] = "=A1*2"
ws["G1"], ws["H1"], ws["G2"], ws["H2"], ws["G3"], ws["H3"] = "Name", "Qty", "bolt", 5, "nut", 7
ws.add_table(Table(displayName="Parts", ref="G1:H3"))
ws["J2"], ws["J3"], ws["J4"], ws["K1"] = 1, 2, 3, "=A1*2"
ws["K2"], ws["K3"], ws["K4"] = 2, 4, 6
calc = wb.create_sheet("Calc")
calc["A1"], calc["A2"], calc["A3"] = "=SUM(Data!A1:A3)", "=MAX(Data!B1:B2)", "=IF(Data!D1,1,0)"
wb.save(path)

# what the workbook program adds: formula results, the data table, the chain
parts = {}
with zipfile.ZipFile(path) as z:
    for n in z.namelist():
        parts[n] = z.read(n).decode("utf-8")
s = parts["xl/worksheets/sheet1.xml"]
s = s.replace('<c r="E1"><f>A1*2</f><v></v></c>', '<c r="E1"><f>A1*2</f><v>20</v></c>')
s = s.replace('<c r="K1"><f>A1*2</f><v></v></c>', '<c r="K1"><f>A1*2</f><v>20</v></c>')
s = s.replace('<c r="K2" t="n"><v>2</v></c>', '<c r="K2"><f t="dataTable" ref="K2:K4" dt2D="0" dtr="0" r1="A1"/><v>2</v></c>')
assert 'dataTable' in s and '<v>20</v>' in s, s
parts["xl/worksheets/sheet1.xml"] = s
c = parts["xl/worksheets/sheet2.xml"]
for cell, value in (("A1", "60"), ("A2", "45358"), ("A3", "1")):
    c = c.replace('<c r="%s"><f>' % cell, '<c r="%s"><f>' % cell, 1)
    start = c.index('<c r="%s">' % cell)
    end = c.index('</c>', start)
    c = c[:start] + c[start:end].replace("<v></v>", "<v>%s</v>" % value) + c[end:]
parts["xl/worksheets/sheet2.xml"] = c
parts["xl/calcChain.xml"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
    '<c r="E1" i="1"/><c r="K1"/><c r="K2"/><c r="A1" i="2"/><c r="A2"/><c r="A3"/></calcChain>')
parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].replace("</Relationships>",
    '<Relationship Id="rIdChain" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>')
parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace("</Types>",
    '<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>')
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for n, text in parts.items():
        z.writestr(n, text)
)PY";

// What another reader sees: the kinds and values of Data's cells, Calc's
// formulas, the chain's entries with their sheets, the table's column names.
const char* const ReadBook = R"PY(
import sys, zipfile, openpyxl, xml.etree.ElementTree as ET
path = sys.argv[1]
wb = openpyxl.load_workbook(path)
ws = wb["Data"]
for ref in ("A1", "A2", "A3", "B1", "C1", "D1", "D2", "E1", "G1", "H1", "H2", "K1", "K2", "K3"):
    v = ws[ref].value
    print(ref, type(v).__name__, v)
print("calc", [wb["Calc"][r].value for r in ("A1", "A2", "A3")])
print("table", [c.name for c in ws.tables["Parts"].tableColumns])
z = zipfile.ZipFile(path)
if "xl/calcChain.xml" in z.namelist():
    sheet = None
    entries = []
    for c in ET.fromstring(z.read("xl/calcChain.xml")):
        sheet = c.get("i", sheet)
        entries.append(sheet + "!" + c.get("r"))
    print("chain", entries)
else:
    print("chain none", "calcChain" in z.read("xl/_rels/workbook.xml.rels").decode(), "calcChain" in z.read("[Content_Types].xml").decode())
)PY";

TFormatSettings commaDecimals()
{
    return {u',', u'.', u'.', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};
}

QString madeBook(const QString& Name)
{
    const QString path = TestFolder() + u'/' + Name;
    RunPython(QString::fromUtf8(MakeBook), {path});
    return path;
}

QStringList bookLines(const QString& Text) { return Text.trimmed().split(u'\n'); }

QString saveFailure(const std::function<void()>& Act)
{
    try {
        Act();
    } catch (const EOleError& e) {
        return e.Message();
    }
    return {};
}

// Writes the texts of Range's cells back over them, as the grid's export
// does after a load, and saves the workbook in place.
void writeBackTexts(const OleVariant& Sheet, const QString& Range, const std::map<QString, QString>& Changed = {})
{
    const OleArray read = Sheet.Get("Range", {Range}).Get("Value").Array();
    OleArray texts(read.Rows, read.Cols, 0);
    for (int r = 0; r < read.Rows; ++r)
        for (int c = 0; c < read.Cols; ++c) {
            const OleVariant& v = read.At(read.LowRow + r, read.LowCol + c);
            texts.At(r, c) = v.Type() == OleType::Error ? OleVariant() : OleVariant(v.ToText());
        }
    Sheet.Get("Range", {Range}).Put("Value", OleVariant(std::move(texts)));
    for (const auto& [cell, text] : Changed)
        Sheet.Get("Range", {cell}).Put("Value", OleVariant(text));
}

} // namespace

TEST(WorkbookRoundTrip, ValuesWrittenBackAsTextsKeepTheirKindsAndTheChainLosesOverwrittenFormulas)
{
    platform::ScopedFormatSettings locale(commaDecimals());
    const QString path = madeBook(QStringLiteral("roundtrip.xlsx"));
    const QStringList before = bookLines(RunPython(QString::fromUtf8(ReadBook), {path}));
    {
        const OleVariant app = CreateOleObject("excel.application");
        const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
        const OleVariant data = book.Get("Sheets", {"Data"});
        // a new number typed with the user's decimal comma, a new header text
        writeBackTexts(data, QStringLiteral("A1:H3"),
                       {{QStringLiteral("A3"), QStringLiteral("30,5")}, {QStringLiteral("G1"), QStringLiteral("Part")}, {QStringLiteral("E1"), QStringLiteral("21")}});
        book.Call("Save");
        app.Call("Quit");
    }
    const QStringList after = bookLines(RunPython(QString::fromUtf8(ReadBook), {path}));
    EXPECT_EQ(before,
              QStringList({"A1 int 10", "A2 int 20", "A3 int 30", "B1 datetime 2024-03-07 00:00:00", "C1 time 12:30:00", "D1 bool True",
                           "D2 bool False", "E1 str =A1*2", "G1 str Name", "H1 str Qty", "H2 int 5", "K1 str =A1*2", "K2 str =", "K3 int 4",
                           "calc ['=SUM(Data!A1:A3)', '=MAX(Data!B1:B2)', '=IF(Data!D1,1,0)']", "table ['Name', 'Qty']",
                           "chain ['1!E1', '1!K1', '1!K2', '2!A1', '2!A2', '2!A3']"}));
    EXPECT_EQ(after, QStringList({"A1 int 10", "A2 int 20", "A3 float 30.5", "B1 datetime 2024-03-07 00:00:00", "C1 time 12:30:00",
                                  "D1 bool True", "D2 bool False", "E1 int 21", "G1 str Part", "H1 str Qty", "H2 int 5", "K1 str =A1*2",
                                  "K2 str =", "K3 int 4", "calc ['=SUM(Data!A1:A3)', '=MAX(Data!B1:B2)', '=IF(Data!D1,1,0)']",
                                  "table ['Part', 'Qty']", "chain ['1!K1', '1!K2', '2!A1', '2!A2', '2!A3']"}));
}

TEST(WorkbookRoundTrip, PartOfADataTableIsRefusedAndAllOfItReplacesIt)
{
    const QString path = madeBook(QStringLiteral("datatable.xlsx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    for (const char* part : {"K3", "K2", "K3:K5", "J1:K2"}) {
        const OleVariant app = CreateOleObject("excel.application");
        const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
        book.Get("Sheets", {"Data"}).Get("Range", {part}).Put("Value", OleVariant("9"));
        EXPECT_TRUE(saveFailure([&] { book.Call("Save"); }).contains(QStringLiteral("cells K2:K4 hold one data table, and cell ")))
            << part;
        app.Call("Quit");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes) << part;
        file.close();
    }
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    book.Get("Sheets", {"Data"}).Get("Range", {"K2:K4"}).Put("Value", OleVariant("9"));
    book.Call("Save");
    app.Call("Quit");
    const QStringList after = bookLines(RunPython(QString::fromUtf8(ReadBook), {path}));
    EXPECT_TRUE(after.contains(QStringLiteral("K2 int 9")) && after.contains(QStringLiteral("K3 int 9"))) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("chain ['1!E1', '1!K1', '2!A1', '2!A2', '2!A3']"))) << after.join(u'\n').toStdString();
}

TEST(WorkbookRoundTrip, AChainLeftEmptyGoesWithItsRelationshipAndType)
{
    const QString path = madeBook(QStringLiteral("nochain.xlsx"));
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    // a formula written with the value it shows stays; written with another, it goes
    writeBackTexts(book.Get("Sheets", {"Data"}), QStringLiteral("A1:K4"),
                   {{QStringLiteral("E1"), QStringLiteral("21")}, {QStringLiteral("K1"), QStringLiteral("21")}, {QStringLiteral("K2:K4"), QStringLiteral("9")}});
    writeBackTexts(book.Get("Sheets", {"Calc"}), QStringLiteral("A1:A3"),
                   {{QStringLiteral("A1"), QStringLiteral("61")}, {QStringLiteral("A2"), QStringLiteral("45359")}, {QStringLiteral("A3"), QStringLiteral("2")}});
    book.Call("Save");
    app.Call("Quit");
    const QStringList after = bookLines(RunPython(QString::fromUtf8(ReadBook), {path}));
    EXPECT_EQ(after.last(), QStringLiteral("chain none False False"));
    EXPECT_TRUE(after.contains(QStringLiteral("calc [61, 45359, 2]")))
        << after.join(u'\n').toStdString();
}

TEST(WorkbookRoundTrip, HeaderTextsATableCannotTakeAreRefused)
{
    const QString path = madeBook(QStringLiteral("headers.xlsx"));
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    const OleVariant data = book.Get("Sheets", {"Data"});
    data.Get("Range", {"H1"}).Put("Value", OleVariant("name"));
    EXPECT_TRUE(saveFailure([&] { book.Call("Save"); }).endsWith(QStringLiteral("table Parts would have two columns named \"name\"; a table's column names must differ")));
    data.Get("Range", {"H1"}).Put("Value", OleVariant(""));
    EXPECT_TRUE(saveFailure([&] { book.Call("Save"); }).contains(QStringLiteral("cell H1 heads a column of table Parts and would be empty")));
    // a header that reads as a number stays a text, as the program keeps headers
    data.Get("Range", {"H1"}).Put("Value", OleVariant("2024"));
    book.Call("Save");
    app.Call("Quit");
    const QStringList after = bookLines(RunPython(QString::fromUtf8(ReadBook), {path}));
    EXPECT_TRUE(after.contains(QStringLiteral("H1 str 2024")) && after.contains(QStringLiteral("table ['Name', '2024']")))
        << after.join(u'\n').toStdString();
}

// The other parts of a workbook that name cells: a defined name, a
// conditional format, a data validation and a comment over the written
// cells. Writing values moves no cell, so each names the same cells after
// the save, and their parts keep their bytes.
TEST(WorkbookRoundTrip, DefinedNamesConditionalFormatsValidationsAndCommentsStayOverWrittenCells)
{
    const QString path = TestFolder() + "/named.xlsx";
    RunPython(R"PY(
import sys, openpyxl
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.formatting.rule import CellIsRule
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.comments import Comment
from openpyxl.styles import PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["A2"], ws["A3"] = 10, 20, 30
wb.defined_names.append(DefinedName("Amounts", attr_text="Data!$A$1:$A$3"))
ws.conditional_formatting.add("A1:A3", CellIsRule(operator="greaterThan", formula=["15"], fill=PatternFill("solid", fgColor="FFFF00")))
dv = DataValidation(type="whole", operator="between", formula1="0", formula2="100")
ws.add_data_validation(dv)
dv.add("A1:A3")
ws["A1"].comment = Comment("first amount", "tester")
wb.save(sys.argv[1])
)PY",
              {path});
    const char* const named = R"PY(
import sys, zipfile, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Data"]
print([ws[c].value for c in ("A1", "A2", "A3")])
print(list(wb.defined_names["Amounts"].destinations))
print([str(r.sqref) for r in ws.conditional_formatting])
print([str(v.sqref) for v in ws.data_validations.dataValidation])
print(ws["A1"].comment.text if ws["A1"].comment else None)
z = zipfile.ZipFile(sys.argv[1])
print(sorted(n for n in z.namelist() if "comment" in n or "vml" in n.lower()))
)PY";
    const QStringList before = bookLines(RunPython(QString::fromUtf8(named), {path}));
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    writeBackTexts(book.Get("Sheets", {"Data"}), QStringLiteral("A1:A3"), {{QStringLiteral("A2"), QStringLiteral("25")}});
    book.Call("Save");
    app.Call("Quit");
    QStringList expected = before;
    expected[0] = QStringLiteral("[10, 25, 30]");
    EXPECT_EQ(bookLines(RunPython(QString::fromUtf8(named), {path})), expected);
}

// What a written text becomes: a number, Boolean or date only when that
// value's own text form is the text (a number with the format that shows
// its trailing zeros or its exponent: below), so that nothing the user
// wrote is lost; in a cell formatted as text, the text.
TEST(WorkbookRoundTrip, AWrittenTextBecomesAValueOnlyWhenNothingIsLost)
{
    const TFormatSettings points{u'.', u',', u'/', u':', QStringLiteral("mm/dd/yyyy"), QStringLiteral("hh:nn:ss")};
    const TFormatSettings arabic = platform::FormatSettingsFromLocale(QLocale(QStringLiteral("ar_EG")));
    const TFormatSettings persian = platform::FormatSettingsFromLocale(QLocale(QStringLiteral("fa_IR")));
    const struct {
        TFormatSettings locale;
        QString text;
        OleVariant held;
        bool textFormat;
        OleVariant stored;
    } cases[] = {
        {commaDecimals(), "30,5", {}, false, OleVariant(30.5)},
        {commaDecimals(), "-1", {}, false, OleVariant(-1.0)},
        {commaDecimals(), "100000", {}, false, OleVariant(100000.0)},
        {commaDecimals(), "0,0001", {}, false, OleVariant(0.0001)},
        // a leading plus is typed input a sheet stores as the number
        {commaDecimals(), "+1", {}, false, OleVariant(1.0)},
        // blanks around a number: every reader of the program reads the number
        {commaDecimals(), " 12 ", {}, false, OleVariant(12.0)},
        {commaDecimals(), "00123", {}, false, OleVariant("00123")},
        {commaDecimals(), "0042", OleVariant(42.0), false, OleVariant("0042")},
        {commaDecimals(), "-0", {}, false, OleVariant("-0")},
        {commaDecimals(), "3,14159265358979323846", {}, false, OleVariant("3,14159265358979323846")},
        // a sheet keeps and shows 15 significant digits: a longer number stays the text the user wrote
        {points, "52935.809427045984", {}, false, OleVariant("52935.809427045984")},
        {points, "1234567890123456", {}, false, OleVariant("1234567890123456")},
        {points, "123456789012345", {}, false, OleVariant(123456789012345.0)},
        {points, "0.000123456789012345", {}, false, OleVariant(0.000123456789012345)},
        // a point groups thousands where the comma is decimal: the grid
        // reads 1500, and so does the sheet
        {commaDecimals(), "1.500", {}, false, OleVariant(1500.0)},
        // no number, but a day in the locale's short date
        {commaDecimals(), "1.5.00", {}, false, OleVariant::Date(DateSerial(2000, 5, 1))},
        {commaDecimals(), "1.5.0.0", {}, false, OleVariant("1.5.0.0")},
        {commaDecimals(), "inf", {}, false, OleVariant("inf")},
        {commaDecimals(), "12 kg", OleVariant(12.0), false, OleVariant("12 kg")},
        // the text of the cell's own value keeps that value and its kind
        {commaDecimals(), "007", OleVariant("007"), false, OleVariant("007")},
        {commaDecimals(), "7", OleVariant(7.0), false, OleVariant(7.0)},
        {commaDecimals(), "7", OleVariant("7"), false, OleVariant("7")},
        {commaDecimals(), "True", OleVariant(true), false, OleVariant(true)},
        {commaDecimals(), "07.03.2024", OleVariant::Date(45358), false, OleVariant::Date(45358)},
        // the forms the load writes for dates, times and Booleans
        {commaDecimals(), "08.03.2024", OleVariant::Date(45358), false, OleVariant::Date(45359)},
        {commaDecimals(), "30.12.1899 12:30:00", {}, false, OleVariant::Date(0.5 + 1.0 / 48)},
        {commaDecimals(), "False", {}, false, OleVariant(false)},
        {commaDecimals(), "31.02.2024", {}, false, OleVariant("31.02.2024")},
        // a cell formatted as text keeps texts
        {commaDecimals(), "10", {}, true, OleVariant("10")},
        {commaDecimals(), "True", {}, true, OleVariant("True")},
        {points, "1.5", {}, false, OleVariant(1.5)},
        // where the locale's decimal sign is U+066B the grid writes "," in
        // its numbers: such a number goes out as the number
        {arabic, "1234567,25", {}, false, OleVariant(1234567.25)},
        {arabic, "-0,001", {}, false, OleVariant(-0.001)},
        {persian, "1234567,25", {}, false, OleVariant(1234567.25)},
    };
    for (const auto& c : cases) {
        platform::ScopedFormatSettings locale(c.locale);
        const OleVariant stored = StoredInput(OleVariant(c.text), c.held, c.textFormat);
        EXPECT_EQ(stored.Type(), c.stored.Type()) << c.text.toStdString();
        EXPECT_EQ(stored.ToText(), c.stored.ToText()) << c.text.toStdString();
    }
}

// A number, a date, a time of day or hours beyond a day the grid reads go
// out as that value, however the locale writes it (its digits, its minus
// sign, the marks of direction around a sign, its group separators, its
// decimal sign, its short date, its clock); a text the grid reads as no number, or whose
// digits the value would not keep, or with a decimal point that is not the
// locale's, stays the text.
TEST(WorkbookRoundTrip, TheLocalesWritingOfANumberOrATimeGoesOutAsThatValue)
{
    const double afternoon = (13 * 3600 + 45 * 60 + 30) / 86400.0;
    const struct {
        const char* locale;
        const char* text;
        OleVariant stored;
    } cases[] = {
        {"sv_SE", "\u22125", OleVariant(-5.0)},
        {"sv_SE", "\u22121\u00A0234,5", OleVariant(-1234.5)},
        {"fr_FR", "1\u202F234,5", OleVariant(1234.5)},
        {"ar_EG", "\u061C-\u0661\u0662\u066B\u0665", OleVariant(-12.5)},
        {"ar_EG", "\u0661\u0662\u0663", OleVariant(123.0)},
        {"fa_IR", "\u06F1\u06F2\u066B\u06F5", OleVariant(12.5)},
        {"he_IL", "\u200E-5", OleVariant(-5.0)},
        {"fa_IR", "\u200E\u2212\u06F7", OleVariant(-7.0)},
        {"sv_SE", "+5", OleVariant(5.0)},
        {"en_US", "1:45:30 PM", OleVariant::Date(afternoon)},
        {"en_US", "13:45:30", OleVariant::Date(afternoon)},
        {"de_DE", "13:45:30", OleVariant::Date(afternoon)},
        {"de_DE", "13:45", OleVariant::Date((13 * 60 + 45) / 1440.0)},
        {"ar_EG", "\u0661:\u0664\u0665:\u0663\u0660 \u0645", OleVariant::Date(afternoon)},
        {"de_DE", "13:45:30,400", OleVariant::Date(afternoon + 0.4 / 86400)},
        {"ar_EG", "\u0661\u0666/\u0663/\u0662\u0660\u0662\u0663", OleVariant::Date(DateSerial(2023, 3, 16))},
        // the digits the user chose, or no number the grid reads
        {"sv_SE", "\u2212005", OleVariant("\u2212005")},
        {"en_US", "1 234,5", OleVariant("1 234,5")},
        {"sv_SE", "12 kg", OleVariant("12 kg")},
        {"en_US", "3:1", OleVariant("3:1")},
        // hours on a clock reaching a day are elapsed time, as a sheet
        // takes them
        {"de_DE", "25:00", OleVariant::Duration(25 / 24.0)},
        // the locale's own decimal sign; a "." that groups no thousands is
        // the decimal point every reader of the program reads, as a numeric
        // keypad types it; a "." or "," that groups the locale's thousands
        // where it groups nothing leaves the text
        {"en_US", "1.5", OleVariant(1.5)},
        {"ja_JP", "1.5", OleVariant(1.5)},
        {"de_DE", "1,5", OleVariant(1.5)},
        {"fr_FR", "1,5", OleVariant(1.5)},
        {"sv_SE", "1,5", OleVariant(1.5)},
        {"de_DE", "1.5", OleVariant("1.5")},
        {"fr_FR", "1.5", OleVariant(1.5)},
        {"sv_SE", "1.5", OleVariant(1.5)},
        {"fr_FR", "1.5 %", OleVariant("1.5 %")},
        {"sv_SE", "1.5e3", OleVariant(1500.0)},
        {"en_US", "1,5", OleVariant("1,5")},
        {"ja_JP", "1,5", OleVariant("1,5")},
        // a date in the locale's short date, its year written in full or
        // not, with or without a time
        {"de_DE", "3.4.2024", OleVariant::Date(DateSerial(2024, 4, 3))},
        {"de_DE", "03.04.24 10:45", OleVariant::Date(DateSerial(2024, 4, 3) + (10 * 60 + 45) / 1440.0)},
        {"fr_FR", "3/4/2024", OleVariant::Date(DateSerial(2024, 4, 3))},
        {"sv_SE", "2024-03-04", OleVariant::Date(DateSerial(2024, 3, 4))},
        {"ja_JP", "2024/3/4", OleVariant::Date(DateSerial(2024, 3, 4))},
        {"en_US", "3/4/2024", OleVariant::Date(DateSerial(2024, 3, 4))},
        {"de_DE", "3.4.", OleVariant("3.4.")},
        {"de_DE", " 3.4.2024", OleVariant(" 3.4.2024")},
        {"en_US", "3.4.2024", OleVariant("3.4.2024")},
        {"de_DE", "31.2.2024", OleVariant("31.2.2024")},
        // a date as ISO 8601 writes it is that date in every locale, with
        // or without its time; another writing of it stays a text
        {"en_US", "2024-04-15", OleVariant::Date(DateSerial(2024, 4, 15))},
        {"de_DE", "2024-04-15 10:45", OleVariant::Date(DateSerial(2024, 4, 15, 10, 45))},
        {"fi_FI", "2024-04-15 10:45:30", OleVariant::Date(DateSerial(2024, 4, 15, 10, 45, 30))},
        {"ja_JP", "2024-04-15 10:45:30.25", OleVariant::Date(DateSerial(2024, 4, 15, 10, 45, 30.25))},
        {"nl_NL", "2024-04-15", OleVariant::Date(DateSerial(2024, 4, 15))},
        {"ar_EG", "\u0662\u0660\u0662\u0664-\u0660\u0664-\u0661\u0665", OleVariant::Date(DateSerial(2024, 4, 15))},
        {"en_US", "1850-01-02 06:00", OleVariant::Date(DateSerial(1850, 1, 2, 6))},
        {"en_US", "2024-4-15", OleVariant("2024-4-15")},
        {"en_US", "2024-04-15T10:45", OleVariant("2024-04-15T10:45")},
        {"en_US", "2024-02-30", OleVariant("2024-02-30")},
        {"en_US", "2024-04-15 24:00", OleVariant("2024-04-15 24:00")},
        {"de_DE", "2024-04-15 10.45", OleVariant("2024-04-15 10.45")},
        {"en_US", " 2024-04-15", OleVariant(" 2024-04-15")},
        {"en_US", "2024-04-15Z", OleVariant("2024-04-15Z")},
    };
    for (const auto& c : cases) {
        platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const OleVariant stored = StoredInput(OleVariant(QString::fromUtf8(c.text)), {}, false);
        EXPECT_EQ(stored.Type(), c.stored.Type()) << c.locale << " " << c.text;
        if (stored.Type() == OleType::Text)
            EXPECT_EQ(stored.ToText(), c.stored.ToText()) << c.locale << " " << c.text;
        else
            EXPECT_NEAR(stored.ToNumber(), c.stored.ToNumber(), 1e-9) << c.locale << " " << c.text;
    }
}

namespace {

// A text as the grid wrote it in its locale, and what a workbook holds for
// it: the number with the format code that shows it as written (empty: the
// general format), or no number where one would lose what was written.
struct WrittenNumber {
    const char* locale;
    const char* text;
    std::optional<double> number;
    const char* code;
};

const WrittenNumber writtenNumbers[] = {
    // decimals with trailing zeros, as the grid's "%.2f" texts have them
    {"en_US", "1234.50", 1234.5, "0.00"},
    {"en_US", "0.10", 0.1, "0.00"},
    {"en_US", "100.0", 100, "0.0"},
    {"en_US", "-2.500", -2.5, "0.000"},
    {"en_US", "0.000", 0, "0.000"},
    {"en_US", "1,234.50", 1234.5, "0.00"},
    {"de_DE", "1234,50", 1234.5, "0.00"},
    {"de_DE", "1.234,50", 1234.5, "0.00"},
    {"sv_SE", "\u22121\u00A0234,50", -1234.5, "0.00"},
    {"ar_EG", "\u0661\u066B\u0665\u0660", 1.5, "0.00"},
    {"fa_IR", "1,50", 1.5, "0.00"},
    // an exponent: the digits before the point, the decimals and the
    // exponent's digits as written
    {"en_US", "1e5", 100000, "0E+0"},
    {"en_US", "1.50E-3", 0.0015, "0.00E+0"},
    {"en_US", "1E+05", 100000, "0E+00"},
    {"en_US", "-2.5e-10", -2.5e-10, "0.0E+00"},
    {"en_US", "12.5e3", 12500, "00.0E+0"},
    {"en_US", "1e+15", 1e15, "0E+00"},
    {"en_US", "0e0", 0, "0E+0"},
    {"de_DE", "1,5E3", 1500, "0.0E+0"},
    {"de_DE", "-1e3", -1000, "0E+0"},
    {"uk_UA", "1,5\u04153", 1500, "0.0E+0"},
    // the number's own text: the general format
    {"en_US", "1234.5", 1234.5, ""},
    {"de_DE", "1.500", 1500, ""},
    {"en_US", "-7", -7, ""},
    // a leading plus, as a spreadsheet reads typed input
    {"en_US", "+1.50", 1.5, "0.00"},
    {"en_US", "+1e5", 100000, "0E+0"},
    // what a number would lose, or no number the grid reads: texts
    {"en_US", "00123", std::nullopt, ""},
    {"en_US", "00.50", std::nullopt, ""},
    {"en_US", "-0.00", std::nullopt, ""},
    {"en_US", "-0e5", std::nullopt, ""},
    {"en_US", "1.2345678901234567e5", std::nullopt, ""},
    {"en_US", "1234567890123456.0", std::nullopt, ""},
    {"en_US", "1e400", std::nullopt, ""},
    {"en_US", "1e-400", std::nullopt, ""},
    {"en_US", "1.5e", std::nullopt, ""},
    {"en_US", "1.50 kg", std::nullopt, ""},
    {"en_US", ".50", 0.5, "0.00"},
    {"sv_SE", "\u2212005,0", std::nullopt, ""},
};

std::string caseName(const WrittenNumber& C) { return std::string(C.locale) + " " + C.text; }

platform::ScopedFormatSettings localeOf(const WrittenNumber& C)
{
    return platform::ScopedFormatSettings(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(C.locale))));
}

// What openpyxl reads in column Col of rows 1..n: the value ("num" and its
// 17 digits, or "str" and the text) and the number format, a line a row.
const char* const ReadFormats = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]
col, rows = int(sys.argv[3]), int(sys.argv[4])
for r in range(1, rows + 1):
    c = ws.cell(r, col)
    v = ("num %.17g" % c.value) if isinstance(c.value, (int, float)) else "str %s" % c.value
    print(v + " | " + c.number_format)
)PY";

// The line ReadFormats prints for a case written into a cell whose format
// was Held ("General" for none).
QString expectedLine(const WrittenNumber& C, const QString& Held)
{
    if (!C.number)
        return QStringLiteral("str %1 | %2").arg(QString::fromUtf8(C.text), Held);
    const QString code = Held == u"General" && *C.code ? QString::fromLatin1(C.code) : Held;
    return QStringLiteral("num %1 | %2").arg(QString::number(*C.number, 'g', 17), code);
}

QStringList readFormats(const QString& Path, const QString& Sheet, int Col)
{
    return RunPython(QString::fromUtf8(ReadFormats), {Path, Sheet, QString::number(Col), QString::number(std::size(writtenNumbers))})
        .trimmed()
        .split(u'\n');
}

// Writes each case's text into its row of column Col, in its locale.
void writeCases(const OleVariant& Sheet, const QString& Col)
{
    int row = 0;
    for (const WrittenNumber& c : writtenNumbers) {
        const auto locale = localeOf(c);
        Sheet.Get("Range", {Col + QString::number(++row)}).Put("Value", OleVariant(QString::fromUtf8(c.text)));
    }
}

} // namespace

// A number the grid reads from a text written with trailing zeros or an
// exponent is stored as that number, carrying the format that shows it as
// written; a text a number would lose something of stays the text.
TEST(WorkbookRoundTrip, ANumberWrittenWithTrailingZerosOrAnExponentCarriesItsFormat)
{
    for (const WrittenNumber& c : writtenNumbers) {
        const auto locale = localeOf(c);
        const OleVariant stored = StoredInput(OleVariant(QString::fromUtf8(c.text)), {}, false);
        if (!c.number) {
            EXPECT_EQ(stored.Type(), OleType::Text) << caseName(c);
            EXPECT_EQ(stored.ToText().toStdString(), c.text) << caseName(c);
            continue;
        }
        if (stored.Type() != OleType::Number) {
            ADD_FAILURE() << "not a number: " << caseName(c);
            continue;
        }
        EXPECT_DOUBLE_EQ(stored.ToNumber(), *c.number) << caseName(c);
        EXPECT_EQ(stored.NumberFormat().toStdString(), c.code) << caseName(c);
    }
}

// The same texts written into a new workbook, and into a workbook the user
// brought: where the cell's format is General (a cell of its own, or none)
// the number brings its format; a number format the user set on the cell or
// on its column stays, and a cell formatted as text keeps the text. openpyxl
// and the program's reader read the numbers back.
TEST(WorkbookRoundTrip, ANumbersFormatGoesIntoGeneralCellsOfNewAndUsersWorkbooks)
{
    const QString fresh = TestFolder() + "/fresh.xlsx";
    const QString users = TestFolder() + "/users.xlsx";
    RunPython(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
for r in range(1, int(sys.argv[2]) + 1):
    ws.cell(r, 1, "x")
    ws.cell(r, 2, 1).number_format = "#,##0.000"
    ws.cell(r, 4, "t").number_format = "@"
ws.column_dimensions["C"].number_format = "0.0"
wb.save(sys.argv[1])
)PY",
              {users, QString::number(std::size(writtenNumbers))});
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant added = app.Get("WorkBooks").Call("Add");
    writeCases(added.Get("Sheets", {1}), QStringLiteral("A"));
    added.Call("SaveAs", {fresh});
    const OleVariant book = app.Get("WorkBooks").Call("Open", {users});
    for (const char* col : {"A", "B", "C", "D"})
        writeCases(book.Get("Sheets", {"Data"}), QString::fromLatin1(col));
    book.Call("Save");
    app.Call("Quit");

    const QStringList freshLines = readFormats(fresh, QStringLiteral("Sheet1"), 1);
    const std::pair<int, const char*> userColumns[] = {{1, "General"}, {2, "#,##0.000"}, {3, "0.0"}, {4, "@"}};
    std::map<int, QStringList> userLines;
    for (const auto& [col, held] : userColumns)
        userLines[col] = readFormats(users, QStringLiteral("Data"), col);
    const Workbook freshRead = ReadWorkbook(fresh);
    for (size_t i = 0; i < std::size(writtenNumbers); ++i) {
        const WrittenNumber& c = writtenNumbers[i];
        EXPECT_EQ(freshLines.value(qsizetype(i)).toStdString(), expectedLine(c, QStringLiteral("General")).toStdString())
            << "new workbook: " << caseName(c);
        for (const auto& [col, held] : userColumns) {
            const QString heldCode = QString::fromLatin1(held);
            const WrittenNumber asText{c.locale, c.text, std::nullopt, ""};
            EXPECT_EQ(userLines[col].value(qsizetype(i)).toStdString(), expectedLine(heldCode == u"@" ? asText : c, heldCode).toStdString())
                << "user's column " << col << ": " << caseName(c);
        }
        const auto cell = freshRead.Sheets.front().Cells.find({int(i) + 1, 1});
        ASSERT_NE(cell, freshRead.Sheets.front().Cells.end()) << caseName(c);
        EXPECT_EQ(cell->second.Type(), c.number ? OleType::Number : OleType::Text) << caseName(c);
        if (c.number && cell->second.Type() == OleType::Number) {
            EXPECT_DOUBLE_EQ(cell->second.ToNumber(), *c.number) << caseName(c);
        }
    }
}

// A cell the user edits keeps the kind it was loaded with whenever the new
// text reads as that kind: a date typed with or without its time of day, a
// time typed into a time-of-day cell, a Boolean in any case. A text that
// reads as no such value stays the user's text.
TEST(WorkbookRoundTrip, AnEditedDateTimeOrBooleanCellKeepsItsKind)
{
    const TFormatSettings iso{u'.', u',', u'-', u':', QStringLiteral("yyyy-mm-dd"), QStringLiteral("hh:nn:ss")};
    const TFormatSettings points{u'.', u',', u'/', u':', QStringLiteral("mm/dd/yyyy"), QStringLiteral("hh:nn:ss")};
    const struct {
        const char* name;
        TFormatSettings locale;
        QString text;
        OleVariant held;
        OleVariant stored;
    } cases[] = {
        {"date typed as shown", iso, "2024-01-16", OleVariant::Date(45306), OleVariant::Date(45307)},
        {"date typed with midnight", iso, "2024-01-16 00:00:00", OleVariant::Date(45306), OleVariant::Date(45307)},
        {"date typed with minutes", iso, "2024-05-05 00:00", OleVariant::Date(45306), OleVariant::Date(45417)},
        {"date and time", iso, "2024-01-16 12:00", OleVariant::Date(45306), OleVariant::Date(45307.5)},
        {"date in another locale", points, "1/16/2024", OleVariant::Date(45306), OleVariant::Date(45307)},
        {"time of day as a date", iso, "1899-12-30 19:30:00", OleVariant::Date(0.75), OleVariant::Date(0.8125)},
        {"time of day alone", iso, "19:30", OleVariant::Date(0.75), OleVariant::Date(0.8125)},
        // the grid reads a time there: the sheet holds that time, as for a
        // new cell
        {"time of day in a date cell is the time", iso, "19:30", OleVariant::Date(45306), OleVariant::Date(0.8125)},
        {"ratio in a date cell stays text", iso, "3:1", OleVariant::Date(45306), OleVariant("3:1")},
        {"date before 1900 with time", iso, "1800-06-15 12:00", OleVariant::Date(45306),
         OleVariant::Date(DateSerial(1800, 6, 15, 12))},
        {"no date", iso, "2024-02-30", OleVariant::Date(45306), OleVariant("2024-02-30")},
        {"words", iso, "soon", OleVariant::Date(45306), OleVariant("soon")},
        {"Boolean upper case", iso, "TRUE", OleVariant(false), OleVariant(true)},
        {"Boolean lower case", iso, "false", OleVariant(true), OleVariant(false)},
        {"Boolean as shown", iso, "True", OleVariant(false), OleVariant(true)},
        {"no Boolean", iso, "yes", OleVariant(false), OleVariant("yes")},
    };
    for (const auto& c : cases) {
        platform::ScopedFormatSettings locale(c.locale);
        const OleVariant stored = StoredInput(OleVariant(c.text), c.held, false);
        EXPECT_EQ(stored.Type(), c.stored.Type()) << c.name;
        EXPECT_EQ(stored.ToText(), c.stored.ToText()) << c.name;
        if (stored.Type() == OleType::Date) {
            EXPECT_DOUBLE_EQ(stored.ToNumber(), c.stored.ToNumber()) << c.name;
        }
    }
}

// A value typed over a cell whose number format shows nothing of it brings
// the format of its kind (a time over a date of days alone, a date over a
// time of day), as does a date and time typed where the cell had no date
// format; a date format the user set stays, also over a date and time
// whose time it does not show. Texts a spreadsheet would take for other values stay what the
// grid shows: "TRUE" and "WAHR" typed where no Boolean stood, a currency
// that is not the locale's, and 1899-12-31, a day the 1900 date system has
// no serial for. openpyxl reads kinds, values and formats back.
TEST(WorkbookRoundTrip, ATypedValueBringsTheFormatOfItsKindWhereTheCellsCannotShowIt)
{
    const struct {
        const char* locale;
        const char* held;   // the cell's format, over a held value of its kind
        const char* text;   // typed
        const char* result; // openpyxl: the value's Python type and value, and the format
    } cases[] = {
        {"en_US", "m/d/yyyy", "10:45 AM", "time 10:45:00 h:mm:ss"},
        {"en_US", "hh:mm", "4/15/2024", "datetime 2024-04-15 00:00:00 mm-dd-yy"},
        {"en_US", "m/d/yyyy", "4/15/2024 10:45 AM", "datetime 2024-04-15 10:45:00 m/d/yyyy"},
        {"en_US", "General", "4/15/2024 10:45 AM", "datetime 2024-04-15 10:45:00 m/d/yy h:mm"},
        {"en_US", "hh:mm", "4/15/2024 10:45 AM", "datetime 2024-04-15 10:45:00 hh:mm"},
        {"en_US", "mmm yyyy", "1:30 PM", "time 13:30:00 h:mm:ss"},
        {"en_US", "m/d/yyyy h:mm", "4/15/2024", "datetime 2024-04-15 00:00:00 m/d/yyyy h:mm"},
        {"en_US", "yyyy-mm-dd", "1/2/2025", "datetime 2025-01-02 00:00:00 yyyy-mm-dd"},
        {"en_US", "hh:mm", "11:30 PM", "time 23:30:00 hh:mm"},
        {"en_US", "[h]:mm", "4/15/2024", "datetime 2024-04-15 00:00:00 mm-dd-yy"},
        {"en_US", "m/d/yyyy", "12/31/1899", "str 12/31/1899 m/d/yyyy"},
        {"en_US", "General", "TRUE", "str TRUE General"},
        {"en_US", "General", "True", "bool True General"},
        {"en_US", "General", "CHF 5.00", "str CHF 5.00 General"},
        {"en_US", "General", "-.5", "float -0.5 General"},
        {"de_DE", "DD.MM.YYYY", "10:45", "time 10:45:00 h:mm:ss"},
        {"de_DE", "hh:mm", "15.04.2024", "datetime 2024-04-15 00:00:00 mm-dd-yy"},
        {"de_DE", "dd.mm.yyyy", "10.01.2024 08:30", "datetime 2024-01-10 08:30:00 dd.mm.yyyy"},
        {"de_DE", "General", "10.01.2024 08:30", "datetime 2024-01-10 08:30:00 m/d/yy h:mm"},
        {"de_DE", "General", "WAHR", "str WAHR General"},
        {"de_DE", "General", "CHF 5,00", "str CHF 5,00 General"},
        {"de_DE", "General", "5,", "int 5 General"},
    };
    // each locale's cases typed, saved and read in that locale, as a user's
    // copy runs
    for (const char* name : {"en_US", "de_DE"}) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(name))));
        const QString path = TestFolder() + "/kinds_" + name + ".xlsx";
        QStringList held;
        for (const auto& c : cases)
            if (qstrcmp(c.locale, name) == 0)
                held << QString::fromLatin1(c.held);
        RunPython(R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
for r, code in enumerate(sys.argv[2:], 1):
    timeOnly = "h" in code and "d" not in code.lower() and "[" not in code
    value = 1 if code == "General" else datetime.time(8, 0) if timeOnly else datetime.datetime(2024, 1, 15)
    ws.cell(r, 1, value).number_format = code
wb.save(sys.argv[1])
)PY",
                  QStringList{path} + held);
        const OleVariant app = CreateOleObject("excel.application");
        const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
        int row = 0;
        for (const auto& c : cases)
            if (qstrcmp(c.locale, name) == 0)
                book.Get("Sheets", {"Data"}).Get("Range", {QStringLiteral("A%1").arg(++row)}).Put("Value", OleVariant(QString::fromUtf8(c.text)));
        book.Call("Save");
        app.Call("Quit");
        const QStringList lines = RunPython(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Data"]
for r in range(1, ws.max_row + 1):
    c = ws.cell(r, 1)
    print(type(c.value).__name__, c.value, c.number_format)
)PY",
                                            {path})
                                      .trimmed()
                                      .split(u'\n');
        row = 0;
        for (const auto& c : cases) {
            if (qstrcmp(c.locale, name) == 0) {
                EXPECT_EQ(lines.value(row++).toStdString(), c.result) << c.locale << " " << c.held << " " << c.text;
            }
        }
    }
}

// A value written where the sheet held no cell, in a row whose style sets a
// number format (customFormat), takes the row's style where it shows the
// value's kind and brings its own where it cannot: a number under "0.000"
// keeps it, a date or a time under it, or a time under a format of days,
// bring theirs, a number under a date format the general one.
TEST(WorkbookRoundTrip, ANewCellTakesItsRowsFormatWhereItShowsTheValuesKind)
{
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const QString path = TestFolder() + "/rows.xlsx";
    RunPython(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A3"], ws["A4"] = "numbers", "days"
ws.row_dimensions[3].number_format = "0.000"
ws.row_dimensions[4].number_format = "yyyy-mm-dd"
wb.save(sys.argv[1])
)PY",
              {path});
    const struct {
        const char* cell;
        const char* text;
        const char* result; // openpyxl: type, value, format
    } cases[] = {
        {"B3", "1.5", "float 1.5 0.000"},
        {"C3", "4/15/2024", "datetime 2024-04-15 00:00:00 mm-dd-yy"},
        {"D3", "10:45 AM", "time 10:45:00 h:mm:ss"},
        {"B4", "4/15/2024", "datetime 2024-04-15 00:00:00 yyyy-mm-dd"},
        {"C4", "10:45 AM", "time 10:45:00 h:mm:ss"},
        {"D4", "2.5", "float 2.5 General"},
    };
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    QStringList cells;
    for (const auto& c : cases) {
        book.Get("Sheets", {"Data"}).Get("Range", {QString::fromLatin1(c.cell)}).Put("Value", OleVariant(QString::fromLatin1(c.text)));
        cells << QString::fromLatin1(c.cell);
    }
    book.Call("Save");
    app.Call("Quit");
    const QStringList lines = RunPython(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Data"]
for ref in sys.argv[2:]:
    c = ws[ref]
    print(type(c.value).__name__, c.value, c.number_format)
)PY",
                                        QStringList{path} + cells)
                                  .trimmed()
                                  .split(u'\n');
    int row = 0;
    for (const auto& c : cases)
        EXPECT_EQ(lines.value(row++).toStdString(), c.result) << c.cell << " " << c.text;
}

// Numbers are written as plain decimals wherever 15 significant digits show
// them; the exponent form is kept for the others.
TEST(WorkbookRoundTrip, NumbersAreWrittenAsPlainDecimals)
{
    platform::ScopedFormatSettings locale({u'.', u',', u'/', u':', QStringLiteral("mm/dd/yyyy"), QStringLiteral("hh:nn:ss")});
    const std::pair<double, const char*> cases[] = {
        {200000, "200000"}, {1000000, "1000000"}, {100000, "100000"}, {0.0001, "0.0001"}, {1.5e-7, "0.00000015"},
        {-2500000, "-2500000"}, {1e14, "100000000000000"}, {1e15, "1e+15"},
        {3.141592653589793, "3.141592653589793"}, {1e-20, "1e-20"}, {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(OleVariant(value).ToText(), QString::fromLatin1(text)) << text;
}

// OpenDocument files (as LibreOffice saves by default) are refused as what
// they are, by workbooks and documents alike.
TEST(WorkbookRoundTrip, OpenDocumentFilesAreRefusedAsSuch)
{
    const char* const make = R"PY(
import sys, zipfile
for path, kind in ((sys.argv[1], "spreadsheet"), (sys.argv[2], "text")):
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument." + kind)
        z.writestr("content.xml", "<office:document-content/>", zipfile.ZIP_DEFLATED)
)PY";
    const QString ods = TestFolder() + "/book.ods";
    const QString odt = TestFolder() + "/letter.odt";
    RunPython(QString::fromUtf8(make), {ods, odt});
    const auto refusal = [](const char* ProgId, const char* Collection, const QString& Path) {
        const OleVariant app = CreateOleObject(ProgId);
        QString message;
        try {
            app.Get(Collection).Call("Open", {Path});
        } catch (const EOleError& e) {
            message = e.Message();
        }
        app.Call("Quit");
        return message;
    };
    EXPECT_TRUE(refusal("excel.application", "WorkBooks", ods).contains(QStringLiteral("an OpenDocument file (.ods or .odt), which is not read")));
    EXPECT_TRUE(refusal("word.application", "Documents", odt).contains(QStringLiteral("an OpenDocument file (.ods or .odt), which is not read")));
}

// A sheet's serials and the days they name, as the workbook programs and
// openpyxl read them: the 1900 system counts a 1900-02-29 (serial 60) that
// no calendar has, serials from 1 to 59 are a day less than the automation
// date of the same day, and serials before 1 count back from 1899-12-30
// with their time of day forward (-0.75 is 1899-12-29 06:00). Serial 60
// names no day and stays the number it is; 1899-12-31 has no serial.
TEST(WorkbookRoundTrip, SerialsConvertExactlyBothWaysAroundDay60AndBefore1900)
{
    const double june1800 = double(QDate(1899, 12, 30).daysTo(QDate(1800, 6, 15)));
    const struct {
        double serial;
        bool isDate;
        double oleDate; // automation date: day part, then the time of day as a fraction of its own
    } cases[] = {
        {1, true, 2},          {59, true, 60},        {59.5, true, 60.5},     {60, false, 60},
        {60.4166666666666667, false, 0}, {61, true, 61}, {61.25, true, 61.25}, {45358, true, 45358},
        {0.5, true, 0.5},      {-0.75, true, -1.25},  {-1, true, -1},          {june1800 + 0.5, true, june1800 - 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        const OleVariant read = SerialCellValue(c.serial, false);
        if (!c.isDate) {
            EXPECT_EQ(read.Type(), OleType::Number);
            EXPECT_EQ(read.ToNumber(), c.serial);
            continue;
        }
        ASSERT_EQ(read.Type(), OleType::Date);
        EXPECT_DOUBLE_EQ(read.ToNumber(), c.oleDate);
        EXPECT_DOUBLE_EQ(SerialOfOleDate(read.ToNumber(), false), c.serial);
        EXPECT_TRUE(OleDateHasSerial(read.ToNumber(), false));
    }
    // 1800-06-15 12:00 is that day at noon, not the day after
    const OleVariant noon = SerialCellValue(june1800 + 0.5, false);
    EXPECT_EQ(noon.ToText(), OleVariant::Date(DateSerial(1800, 6, 15, 12, 0, 0)).ToText());
    EXPECT_FALSE(OleDateHasSerial(1.5, false)) << "1899-12-31 has no serial in the 1900 system";
    EXPECT_TRUE(OleDateHasSerial(1.5, true));
    EXPECT_DOUBLE_EQ(SerialOfOleDate(OleDateOfSerial(-800.25, true), true), -800.25);
}

// Cells the grid did not change keep what the sheet holds: a formula that
// openpyxl wrote without a result, one that shows an error, an error result
// stored by LibreOffice, the day-60 serial and a time total past it, a time
// before 1900. The grid writes such cells back as the texts it read (an
// error cell as the empty text it kept).
TEST(WorkbookRoundTrip, UnchangedCellsKeepFormulasErrorsAndSerials)
{
    const QString path = TestFolder() + "/unchanged.xlsx";
    RunPython(R"PY(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["B1"], ws["C1"], ws["D1"] = 5, "=A1*2", "=1/0", "=NA()"
ws["E1"] = 1
for ref, serial, form in (("F1", 60, "yyyy-mm-dd"), ("G1", 60.416666666666664, "[h]:mm"), ("H1", -0.75, "yyyy-mm-dd hh:mm"), ("I1", 59, "yyyy-mm-dd")):
    ws[ref] = serial
    ws[ref].number_format = form
wb.save(sys.argv[1])
z = zipfile.ZipFile(sys.argv[1])
parts = {n: z.read(n) for n in z.namelist()}
z.close()
s = parts["xl/worksheets/sheet1.xml"].decode()
s = s.replace('<c r="E1" t="n"><v>1</v></c>', '<c r="E1" t="e"><f>1/0</f><v>#DIV/0!</v></c>')
parts["xl/worksheets/sheet1.xml"] = s.encode()
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for n, d in parts.items():
        z.writestr(n, d)
)PY",
              {path});
    const char* const readCells = R"PY(
import sys, zipfile, re
s = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
for c in re.findall(r'<c [^>]*?(?:/>|>.*?</c>)', s):
    print(re.sub(r' s="\d+"', '', c))
)PY";
    const QString before = RunPython(QString::fromUtf8(readCells), {path});
    ASSERT_TRUE(before.contains(QStringLiteral("<f>A1*2</f>")) && before.contains(QStringLiteral("<v>#DIV/0!</v>"))) << before.toStdString();
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    writeBackTexts(book.Get("Sheets", {"Data"}), QStringLiteral("A1:I1"));
    book.Call("Save");
    app.Call("Quit");
    EXPECT_EQ(RunPython(QString::fromUtf8(readCells), {path}), before);
}

// Rows sorted in the grid and written back: each record keeps its own
// values, also where two of them print alike (times 0.2 ms apart show the
// same milliseconds).
TEST(WorkbookRoundTrip, SortedRecordsKeepTheirOwnValuesWhereTheyPrintAlike)
{
    const QString path = TestFolder() + "/sorted.xlsx";
    RunPython(R"PY(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["B1"] = datetime.datetime(2024, 3, 7, 12, 0, 0), "b"
ws["A2"], ws["B2"] = datetime.datetime(2024, 3, 7, 12, 0, 0, 200), "a"
ws["A3"], ws["B3"] = datetime.datetime(2024, 3, 7, 12, 0, 0), "c"
wb.save(sys.argv[1])
)PY",
              {path});
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    const OleVariant sheet = book.Get("Sheets", {"Data"});
    const OleArray read = sheet.Get("Range", {"A1:B3"}).Get("Value").Array();
    const QString first = read.At(read.LowRow, read.LowCol).ToText();
    ASSERT_EQ(read.At(read.LowRow + 1, read.LowCol).ToText(), first) << "the two times print alike";
    // sorted by the second column: a, b, c
    OleArray texts(3, 2, 0);
    const char* const names[] = {"a", "b", "c"};
    for (int r = 0; r < 3; ++r) {
        texts.At(r, 0) = OleVariant(first);
        texts.At(r, 1) = OleVariant(QString::fromLatin1(names[r]));
    }
    sheet.Get("Range", {"A1:B3"}).Put("Value", OleVariant(std::move(texts)), recordRows({2, 1, 3}));
    book.Call("Save");
    app.Call("Quit");
    const QString after = RunPython(R"PY(
import sys, re, zipfile, openpyxl
s = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
ws = openpyxl.load_workbook(sys.argv[1])["Data"]
for r in (1, 2, 3):
    serial = float(re.search(r'<c r="A%d"[^>]*>(?:(?!</c>).)*<v>([^<]*)</v>' % r, s).group(1))
    print("later" if serial > 45358.5 else "noon" if serial == 45358.5 else serial, ws.cell(r, 2).value)
)PY",
                                    {path});
    EXPECT_EQ(after, QStringLiteral("later a\nnoon b\nnoon c\n"));
}

// A sheet whose used range reaches far down with few cells is written back
// as those cells: nothing is written where nothing is held and nothing
// changed.
TEST(WorkbookRoundTrip, ASparseUsedRangeIsWrittenBackAsItsCells)
{
    const QString path = TestFolder() + "/sparse.xlsx";
    RunPython(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
ws["A1"], ws["B30000"] = "first", "last"
wb.save(sys.argv[1])
)PY",
              {path});
    const qint64 sizeBefore = QFileInfo(path).size();
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    OleArray texts(30000, 2, 0);
    texts.At(0, 0) = OleVariant(QStringLiteral("first"));
    texts.At(29999, 1) = OleVariant(QStringLiteral("last"));
    texts.At(5, 0) = OleVariant(QStringLiteral("new"));
    book.Get("Sheets", {"Data"}).Get("Range", {"A1:B30000"}).Put("Value", OleVariant(std::move(texts)));
    book.Call("Save");
    app.Call("Quit");
    EXPECT_LT(QFileInfo(path).size(), sizeBefore + 1024);
    EXPECT_EQ(RunPython(R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Data"]
print([(c.coordinate, c.value) for row in ws.iter_rows() for c in row if c.value is not None])
)PY",
                        {path}),
              QStringLiteral("[('A1', 'first'), ('A6', 'new'), ('B30000', 'last')]\n"));
}

// A rule of the sheet's extension section (as newer office programs keep
// data validations over other sheets: an "xm:sqref" element and "xm:f"
// formulas) follows its record as an ordinary one does: records a, b, c in
// A1:B3 written back as c, a, b move b's validation on B2 to B3, its
// formula with its first cell; the ordinary conditional format over all
// three records stays.
TEST(WorkbookRoundTrip, ARuleOfTheExtensionSectionFollowsItsRecord)
{
    const QString path = TestFolder() + "/ext.xlsx";
    RunPython(R"PY(
import sys, zipfile, openpyxl
from openpyxl.formatting.rule import FormulaRule
from openpyxl.styles import PatternFill
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
for r, (k, v) in enumerate((("a", 1), ("b", 2), ("c", 3)), 1):
    ws.cell(r, 1, k)
    ws.cell(r, 2, v)
ws.conditional_formatting.add("A1:B3", FormulaRule(formula=["$B1>1"], fill=PatternFill("solid", fgColor="FF0000")))
wb.save(sys.argv[1])
zin = zipfile.ZipFile(sys.argv[1])
parts = {n: zin.read(n) for n in zin.namelist()}
zin.close()
ext = ('<extLst><ext uri="{CCE6A557-97BC-4b89-ADB6-D9C93CAAB3DF}" xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">'
       '<x14:dataValidations xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main" count="1">'
       '<x14:dataValidation type="decimal" operator="lessThan"><x14:formula1><xm:f>$B2&lt;10</xm:f></x14:formula1>'
       '<xm:sqref>B2</xm:sqref></x14:dataValidation></x14:dataValidations></ext></extLst>')
sheet = parts["xl/worksheets/sheet1.xml"].decode().replace("</worksheet>", ext + "</worksheet>")
parts["xl/worksheets/sheet1.xml"] = sheet.encode()
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for n, b in parts.items():
        z.writestr(n, b)
)PY",
              {path});
    const OleVariant app = CreateOleObject("excel.application");
    const OleVariant book = app.Get("WorkBooks").Call("Open", {path});
    OleArray texts(3, 2, 0);
    const char* const order[][2] = {{"c", "3"}, {"a", "1"}, {"b", "2"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            texts.At(r, c) = OleVariant(QString::fromLatin1(order[r][c]));
    book.Get("Sheets", {"Data"}).Get("Range", {"A1:B3"}).Put("Value", OleVariant(std::move(texts)), recordRows({3, 1, 2}));
    book.Call("Save");
    app.Call("Quit");
    EXPECT_EQ(RunPython(R"PY(
import sys, re, zipfile
s = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
print(re.search(r'<conditionalFormatting sqref="([^"]*)"', s).group(1), re.search(r"<xm:sqref>([^<]*)</xm:sqref>", s).group(1),
      re.search(r"<xm:f>([^<]*)</xm:f>", s).group(1))
)PY",
                        {path})
                  .trimmed()
                  .toStdString(),
              "A1:B3 B3 $B3&lt;10");
}
