// A value exported into a workbook the user brought keeps its kind in view:
// a date or a time written where the sheet held no cell, in a record added
// to the sheet or into a sheet the export adds, gets a date or time format
// as a new workbook's does, and a text a record held in runs of its own
// fonts keeps them when a sort moves the record. openpyxl reads what the
// export left.

#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Clock.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <functional>
#include <utility>

using office_test::ExpectExportBack;
using office_test::LoadedSheet;
using office_test::MadeBook;
using testsupport::RunPython;

namespace {

// Sheet "Liste": Art, Datum, Zeit; Schrauben has a date and a time,
// Muttern none yet.
const char* const datesBook = R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Datum", "Zeit"])
ws.append(["Schrauben", datetime.datetime(2024, 1, 15), datetime.time(8, 0)])
ws.append(["Muttern"])
ws["B2"].number_format = "yyyy-mm-dd"
ws["C2"].number_format = "hh:mm:ss"
wb.save(sys.argv[1])
)py";

// Each named cell (sheet!cell): whether openpyxl reads a date or time, and
// its number format.
const char* const cellKinds = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ref in sys.argv[2:]:
    sheet, cell = ref.split("!")
    c = wb[sheet][cell]
    print(ref, c.is_date, c.number_format, str(c.value))
)py";

} // namespace

// A date and a time filled in where the sheet held no cell, one in a record
// added at the end, and a grid written as a new sheet into the workbook:
// each is a date, a time or both with a format that shows it as such (a date
// shows no time of 0:00).
TEST(ExGridOfficeValueFormats, DatesAndTimesWrittenWhereNoCellWasGetTheirFormats)
{
    const platform::ScopedFormatSettings us(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const QString path = MadeBook(datesBook, "dates.xlsx");
    {
        auto grid = LoadedSheet(path, "Liste");
        grid->SetCells(1, 2, "4/15/2024");
        grid->SetCells(2, 2, "10:45:00 AM");
        grid->AddRow();
        grid->SetCells(0, 3, "Scheiben");
        grid->SetCells(1, 3, "6/1/2024");
        grid->SaveToXLSSheet(path, "Liste");
    }
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetColCount(3);
    grid->SetRowCount(1);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetCells(0, 0, "3/1/2024");
    grid->SetCells(1, 0, "9:30:00 AM");
    grid->SetCells(2, 0, "3/1/2024 9:30:00 AM");
    grid->SaveToXLSSheet(path, "Export");
    EXPECT_EQ(RunPython(cellKinds, {path, "Liste!B2", "Liste!B3", "Liste!C3", "Liste!B4", "Export!A1", "Export!B1", "Export!C1"})
                  .trimmed()
                  .toStdString(),
              "Liste!B2 True yyyy-mm-dd 2024-01-15 00:00:00\n"
              "Liste!B3 True mm-dd-yy 2024-04-15 00:00:00\n"
              "Liste!C3 True h:mm:ss 10:45:00\n"
              "Liste!B4 True mm-dd-yy 2024-06-01 00:00:00\n"
              "Export!A1 True mm-dd-yy 2024-03-01 00:00:00\n"
              "Export!B1 True h:mm:ss 09:30:00\n"
              "Export!C1 True m/d/yy h:mm 2024-03-01 09:30:00");
}

// A bold red "dringend" followed by " nachbestellen", in the shared strings
// (as office programs keep texts) and inline: sorted to another row, the
// record's text keeps its runs.
TEST(ExGridOfficeValueFormats, AMovedRecordKeepsTheRunsOfItsRichText)
{
    const char* const richBook = R"py(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Notiz"])
ws.append(["Scheiben", "SHARED"])
ws.append(["Anker", "kein"])
ws.append(["Muttern", "INLINE"])
wb.save(sys.argv[1])
runs = ('<r><rPr><b/><color rgb="FFFF0000"/></rPr><t>dringend</t></r>'
        '<r><t xml:space="preserve"> nachbestellen</t></r>')
zin = zipfile.ZipFile(sys.argv[1])
parts = {n: zin.read(n) for n in zin.namelist()}
zin.close()
# B2 by a shared string, B4 inline, both in runs
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
parts["xl/sharedStrings.xml"] = ('<sst xmlns="%s" count="1" uniqueCount="1"><si>%s</si></sst>' % (main, runs)).encode()
rels = parts["xl/_rels/workbook.xml.rels"].decode()
parts["xl/_rels/workbook.xml.rels"] = rels.replace("</Relationships>",
    '<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" '
    'Target="sharedStrings.xml"/></Relationships>').encode()
types = parts["[Content_Types].xml"].decode()
parts["[Content_Types].xml"] = types.replace("</Types>",
    '<Override PartName="/xl/sharedStrings.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>').encode()
sheet = parts["xl/worksheets/sheet1.xml"].decode()
sheet = sheet.replace('<c r="B2" t="inlineStr"><is><t>SHARED</t></is></c>', '<c r="B2" t="s"><v>0</v></c>')
sheet = sheet.replace('<is><t>INLINE</t></is>', '<is>%s</is>' % runs.replace("dringend", "eilig"))
parts["xl/worksheets/sheet1.xml"] = sheet.encode()
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for n, b in parts.items():
        z.writestr(n, b)
)py";
    // the runs of B2:B4 as the sheet holds them: each run's text, "*" for a
    // bold one
    const char* const runsOf = R"py(
import sys, re, zipfile
z = zipfile.ZipFile(sys.argv[1])
strings = re.findall(r"<si>(.*?)</si>", z.read("xl/sharedStrings.xml").decode(), re.S) if "xl/sharedStrings.xml" in z.namelist() else []
xml = z.read("xl/worksheets/sheet1.xml").decode()
def runs(body):
    found = re.findall(r"<r>(.*?)</r>", body, re.S)
    return "|".join(("*" if "<b/>" in r else "") + re.search(r"<t[^>]*>([^<]*)</t>", r).group(1) for r in found) or "plain"
out = []
for ref in ("B2", "B3", "B4"):
    m = re.search(r'<c r="%s"([^>]*)>(.*?)</c>' % ref, xml, re.S)
    attrs, body = m.group(1), m.group(2)
    if 't="s"' in attrs:
        body = strings[int(re.search(r"<v>(\d+)</v>", body).group(1))]
    out.append(ref + " " + runs(body))
print(", ".join(out))
)py";
    const QString path = MadeBook(richBook, "rich.xlsx");
    ASSERT_EQ(RunPython(runsOf, {path}).trimmed().toStdString(), "B2 *dringend| nachbestellen, B3 plain, B4 *eilig| nachbestellen");
    auto grid = LoadedSheet(path, "Liste");
    grid->Sort(0, sdAscending); // Anker, Muttern, Scheiben
    grid->SaveToXLSSheet(path, "Liste");
    EXPECT_EQ(RunPython(runsOf, {path}).trimmed().toStdString(), "B2 plain, B3 *eilig| nachbestellen, B4 *dringend| nachbestellen");
}

// Sheet "Liste": a column of each number format: Art, Menge "0", Preis
// "0.00", Datum "DD.MM.YYYY", Dauer "[h]:mm", Aktiv (Booleans), Code "@"
// (texts of digits); a comment on Art, and in "merged" a merged title over
// Menge and Preis below the records.
const char* const formatColumnsBook = R"py(
import sys, datetime, openpyxl
from openpyxl.comments import Comment
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
formats = [None, "0", "0.00", "DD.MM.YYYY", "[h]:mm", None, "@"]
ws.append(["Art", "Menge", "Preis", "Datum", "Dauer", "Aktiv", "Code"])
for row in (("Schrauben", 10, 0.1, datetime.datetime(2024, 1, 15), datetime.timedelta(hours=36, minutes=30), True, "00123"),
            ("Muttern", 20, 0.25, datetime.datetime(2024, 2, 1), datetime.timedelta(hours=2), False, "00124")):
    ws.append(row)
    for j, f in enumerate(formats):
        if f:
            ws.cell(ws.max_row, 1 + j).number_format = f
ws["A2"].comment = Comment("Lager 3", "Ich")
if sys.argv[2] == "merged":
    ws["B4"] = "Summe"
    ws.merge_cells("B4:C4")
wb.save(sys.argv[1])
)py";

// Every cell of sheet Liste from row 2: address, kind, value, format.
const char* const formattedCells = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
for row in ws.iter_rows(min_row=2):
    print(" ".join("%s:%s:%s:%s" % (c.coordinate, c.data_type, c.value, c.number_format) for c in row if c.value is not None))
)py";

// A column moved, inserted or removed in the grid takes its cells' number
// formats along, as a row does: a date stays shown as a date, a quantity as
// a whole number, a duration as hours, a Boolean as TRUE and a text of
// digits as a text, wherever the column lands; an inserted column is plain.
TEST(ExGridOfficeValueFormats, ColumnActsTakeTheNumberFormatsAlong)
{
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        const char* cells;
    } cases[] = {
        {"the date column moved before the quantity", [](TExStringGrid& g) { g.MoveColumn(3, 1); },
         "A2:s:Schrauben:General B2:d:2024-01-15 00:00:00:DD.MM.YYYY C2:n:10:0 D2:n:0.1:0.00 E2:d:1 day, 12:30:00:[h]:mm "
         "F2:b:True:General G2:s:00123:@\n"
         "A3:s:Muttern:General B3:d:2024-02-01 00:00:00:DD.MM.YYYY C3:n:20:0 D3:n:0.25:0.00 E3:d:2:00:00:[h]:mm "
         "F3:b:False:General G3:s:00124:@"},
        // the inserted column C is empty
        {"a column inserted before the prices", [](TExStringGrid& g) { g.InsertCols(2, 1); },
         "A2:s:Schrauben:General B2:n:10:0 D2:n:0.1:0.00 E2:d:2024-01-15 00:00:00:DD.MM.YYYY F2:d:1 day, 12:30:00:[h]:mm "
         "G2:b:True:General H2:s:00123:@"},
        {"the quantity column removed", [](TExStringGrid& g) { g.RemoveCols(1, 1); },
         "A2:s:Schrauben:General B2:n:0.1:0.00 C2:d:2024-01-15 00:00:00:DD.MM.YYYY D2:d:1 day, 12:30:00:[h]:mm "
         "E2:b:True:General F2:s:00123:@\n"
         "A3:s:Muttern:General B3:n:0.25:0.00 C3:d:2024-02-01 00:00:00:DD.MM.YYYY D3:d:2:00:00:[h]:mm E3:b:False:General "
         "F3:s:00124:@"},
        {"two columns swapped", [](TExStringGrid& g) { g.SwapColumns(5, 6); },
         "A2:s:Schrauben:General B2:n:10:0 C2:n:0.1:0.00 D2:d:2024-01-15 00:00:00:DD.MM.YYYY E2:d:1 day, 12:30:00:[h]:mm "
         "F2:s:00123:@ G2:b:True:General"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(formatColumnsBook, QStringLiteral("format-columns-%1.xlsx").arg(&c - cases), {"plain"});
        auto grid = LoadedSheet(path, "Liste");
        c.act(*grid);
        grid->SaveToXLSSheet(path, "Liste");
        const QString cells = RunPython(formattedCells, {path}).trimmed();
        if (QString::fromUtf8(c.cells).contains(u'\n'))
            EXPECT_EQ(cells.toStdString(), c.cells);
        else
            EXPECT_TRUE(cells.startsWith(QString::fromUtf8(c.cells))) << cells.toStdString();
    }
}

// A merged range over columns that move cannot follow them cell by cell:
// the export is refused naming it, and the file stays byte for byte.
TEST(ExGridOfficeValueFormats, AMergedRangeInAMovedColumnRefusesTheExport)
{
    const QString path = MadeBook(formatColumnsBook, "format-columns-merged.xlsx", {"merged"});
    auto grid = LoadedSheet(path, "Liste");
    grid->MoveColumn(2, 1);
    ExpectExportBack(*grid, path, "Liste", "the sheet \"Liste\" holds a merged range at B4, which cannot move with its column");
}

// Two records typed over in their own rows, one taking the text the other
// held ("1e5", "True" kept as texts in General cells): the value typed is
// what the user typed, a number with the format that shows it as typed, a
// Boolean, and never the text that stood in the other record's cell.
TEST(ExGridOfficeValueFormats, AValueTypedOverAnotherRecordsFormerTextIsTheTypedValue)
{
    const struct {
        const char* held;
        const char* typed;
        const char* read; // kind:value:format of the cell typed over
    } cases[] = {
        {"1e5", "1e5", "n:100000.0:0E+0"},
        {"True", "True", "b:True:General"},
    };
    const platform::ScopedFormatSettings english(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString path = MadeBook(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for row in (("Art", "Code"), ("a", sys.argv[2]), ("b", "A-17")):
    ws.append(row)
    ws.cell(ws.max_row, 2).data_type = "s"
wb.save(sys.argv[1])
)py",
                                      QStringLiteral("typed-over-%1.xlsx").arg(&c - cases), {c.held});
        auto grid = LoadedSheet(path, "Liste");
        grid->SetCells(1, 1, "007");
        grid->SetCells(1, 2, c.typed);
        grid->SaveToXLSSheet(path, "Liste");
        EXPECT_EQ(RunPython(R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print(" ".join("%s:%s:%s" % (ws[a].data_type, ws[a].value, ws[a].number_format) for a in ("B2", "B3")))
)py",
                            {path})
                      .trimmed()
                      .toStdString(),
                  std::string("s:007:General ") + c.read);
    }
}

// In a locale whose decimal sign is ",", a code typed "1,50" is the number
// 1.5 shown with two decimals; sorted to another row beside a record whose
// code is the text "1,50", each keeps its own kind.
TEST(ExGridOfficeValueFormats, ANumberShownAsTypedKeepsItsKindWhenItsRecordMoves)
{
    const platform::ScopedFormatSettings portuguese(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("pt_PT"))));
    const QString path = MadeBook(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for row in (("Art", "Code"), ("b", "1,50"), ("c", "A-17")):
    ws.append(row)
wb.save(sys.argv[1])
)py",
                                  "typed-decimals.xlsx");
    auto grid = LoadedSheet(path, "Liste");
    grid->AddRow();
    grid->SetCells(0, 3, "a");
    grid->SetCells(1, 3, "1,50");
    grid->SaveToXLSSheet(path, "Liste");
    grid->Sort(0, sdAscending);
    grid->SaveToXLSSheet(path, "Liste");
    EXPECT_EQ(RunPython(R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print(" ".join("%s:%s:%s:%s" % (ws.cell(r, 1).value, ws.cell(r, 2).data_type, ws.cell(r, 2).value, ws.cell(r, 2).number_format)
               for r in range(2, 5)))
)py",
                        {path})
                  .trimmed()
                  .toStdString(),
              "a:n:1.5:0.00 b:s:1,50:General c:s:A-17:General");
}

// A date typed with a two-digit year is one day on every route: the grid's
// own reading of the cell, the export back into a date cell the sheet held
// and into a cell it did not, a record added with AddRow, a new sheet in the
// user's workbook and a new workbook. The year lies within 50 years before
// and 49 after the current one (in 2026: 1976 to 2075), as the grid's date
// pickers and sort read it; the export writes that day with a format that
// shows its year in full, so a spreadsheet shows the day the grid read.
TEST(ExGridOfficeValueFormats, ATwoDigitYearIsOneDayOnEveryRoute)
{
    platform::SetNowForTesting([] { return QDateTime(QDate(2026, 6, 1), QTime(10, 0)); });
    const struct {
        const char* locale;
        const char* text;
        QDate day;
    } cases[] = {
        {"en_US", "1/2/35", QDate(2035, 1, 2)},  {"en_US", "1/2/76", QDate(1976, 1, 2)},
        {"en_US", "1/2/75", QDate(2075, 1, 2)},  {"en_US", "1/2/00", QDate(2000, 1, 2)},
        {"de_DE", "2.1.35", QDate(2035, 1, 2)},  {"de_DE", "02.01.99", QDate(1999, 1, 2)},
    };
    const char* const readDays = R"py(
import sys, openpyxl
for ref in sys.argv[1:]:
    path, sheet, cell = ref.split("!")
    c = openpyxl.load_workbook(path)[sheet][cell]
    print(c.value.date().isoformat() if c.is_date else repr(c.value), "yyyy" in c.number_format.lower() or c.number_format == "mm-dd-yy")
)py";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const QString text = QString::fromUtf8(c.text);
        const QString path = MadeBook(datesBook, "years.xlsx");
        const QString fresh = testsupport::TestFolder() + "/years_new.xlsx";
        {
            auto grid = LoadedSheet(path, "Liste");
            grid->SetCells(1, 1, text);
            grid->SetCells(1, 2, text);
            grid->AddRow();
            grid->SetCells(0, 3, "Scheiben");
            grid->SetCells(1, 3, text);
            EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(grid->Dates(1, 1))), c.day) << "the grid's reading";
            grid->SaveToXLSSheet(path, "Liste");
        }
        auto grid = std::make_unique<TExStringGrid>();
        grid->Loaded();
        grid->SetColCount(1);
        grid->SetRowCount(1);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetCells(0, 0, text);
        grid->SaveToXLSSheet(path, "Export");
        grid->SaveToXLS(fresh);
        const QString day = QString::fromLatin1(c.day.toString(Qt::ISODate).toLatin1()) + " True";
        const QStringList expected(5, day);
        EXPECT_EQ(RunPython(readDays, {path + "!Liste!B2", path + "!Liste!B3", path + "!Liste!B4", path + "!Export!A1",
                                       fresh + "!Sheet1!A1"})
                      .trimmed()
                      .split(u'\n'),
                  expected);
    }
    platform::SetNowForTesting(nullptr);
}

// A date typed as ISO 8601 writes it ("2024-04-15"), alone or with its time
// of day, is that date in every locale, as a spreadsheet takes it typed: in
// a date cell the sheet held, in a cell it did not hold, in a record added
// at the end, in a sheet added to the user's workbook and in a new workbook,
// each with a format that shows the date (and its time; a date cell the
// sheet held keeps the user's format of days). A text the sheet
// held in that writing and the grid left alone stays a text, and another
// writing ("T" before the time) stays the text typed.
TEST(ExGridOfficeValueFormats, AnIsoDateIsADateInEveryLocale)
{
    const char* const isoBook = R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Datum", "Code"])
ws.append(["Schrauben", datetime.datetime(2024, 1, 15), "2024-04-15"])
ws.append(["Muttern"])
ws["B2"].number_format = "yyyy-mm-dd"
wb.save(sys.argv[1])
)py";
    const char* const readCells = R"py(
import sys, openpyxl
for ref in sys.argv[1:]:
    path, sheet, cell = ref.split("!")
    c = openpyxl.load_workbook(path)[sheet][cell]
    print(cell, c.is_date, c.number_format, str(c.value))
)py";
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "fi_FI", "ja_JP", "nl_NL", "ar_EG"}) {
        SCOPED_TRACE(locale);
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(locale))));
        const QString path = MadeBook(isoBook, "iso.xlsx");
        const QString fresh = testsupport::TestFolder() + "/iso_new.xlsx";
        {
            auto grid = LoadedSheet(path, "Liste");
            grid->SetCells(1, 1, "2024-04-15 10:45");
            grid->SetCells(1, 2, "2024-04-16");
            grid->AddRow();
            grid->SetCells(0, 3, "Scheiben");
            grid->SetCells(1, 3, "2024-04-17 08:30:15");
            grid->SetCells(2, 3, "2024-04-17T08:30");
            grid->SaveToXLSSheet(path, "Liste");
        }
        auto grid = std::make_unique<TExStringGrid>();
        grid->Loaded();
        grid->SetColCount(2);
        grid->SetRowCount(1);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        grid->SetCells(0, 0, "2024-04-18");
        grid->SetCells(1, 0, "2024-04-18 23:59:59");
        grid->SaveToXLSSheet(path, "Export");
        grid->SaveToXLS(fresh);
        EXPECT_EQ(RunPython(readCells, {path + "!Liste!B2", path + "!Liste!C2", path + "!Liste!B3", path + "!Liste!B4",
                                        path + "!Liste!C4", path + "!Export!A1", path + "!Export!B1", fresh + "!Sheet1!A1",
                                        fresh + "!Sheet1!B1"})
                      .trimmed()
                      .toStdString(),
                  "B2 True yyyy-mm-dd 2024-04-15 10:45:00\n"
                  "C2 False General 2024-04-15\n"
                  "B3 True mm-dd-yy 2024-04-16 00:00:00\n"
                  "B4 True m/d/yy h:mm 2024-04-17 08:30:15\n"
                  "C4 False General 2024-04-17T08:30\n"
                  "A1 True mm-dd-yy 2024-04-18 00:00:00\n"
                  "B1 True m/d/yy h:mm 2024-04-18 23:59:59\n"
                  "A1 True mm-dd-yy 2024-04-18 00:00:00\n"
                  "B1 True m/d/yy h:mm 2024-04-18 23:59:59");
    }
}

namespace {

// Sheet "Dauer": Art, then one duration in each of the columns Std
// ([h]:mm:ss), Min ([mm]:ss) and Sek ([ss]) per record; record d has none.
const char* const durationsBook = R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Dauer"
ws.append(("Art", "Std", "Min", "Sek"))
for a, d in (("a", datetime.timedelta(hours=36, minutes=30)), ("b", datetime.timedelta(minutes=90, seconds=30)),
             ("c", datetime.timedelta(hours=2))):
    ws.append((a, d, d, d))
    for col, code in ((2, "[h]:mm:ss"), (3, "[mm]:ss"), (4, "[ss]")):
        ws.cell(ws.max_row, col).number_format = code
ws.append(("d",))
wb.save(sys.argv[1])
)py";

// Each named cell (sheet!cell, an empty sheet name for the active one): its
// value and number format.
const char* const cellValues = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ref in sys.argv[2:]:
    sheet, cell = ref.split("!")
    c = (wb[sheet] if sheet else wb.active)[cell]
    print(cell, repr(c.value), c.number_format)
)py";

} // namespace

// Durations keep their value and kind wherever they are written: loaded
// from [h]:mm:ss, [mm]:ss and [ss] cells and written as a new sheet or a new
// workbook, each stays the duration it was under the format it was loaded
// with (a duration under a day too); a text typed where the sheet held no
// cell of such a column is a duration of its unit ("90:30" ninety minutes
// under [mm]:ss), and "36:30" typed into an inserted column or a fresh grid
// is 36.5 hours, as a spreadsheet takes it, while "1:30" stays a time of day.
TEST(ExGridOfficeValueFormats, DurationsKeepTheirKindAndFormatWhereverWritten)
{
    const QString loaded = "B2 datetime.timedelta(days=1, seconds=45000) [h]:mm:ss\n"
                           "C2 datetime.timedelta(days=1, seconds=45000) [mm]:ss\n"
                           "D2 datetime.timedelta(days=1, seconds=45000) [ss]\n"
                           "B3 datetime.timedelta(seconds=5430) [h]:mm:ss\n"
                           "C3 datetime.timedelta(seconds=5430) [mm]:ss\n"
                           "D3 datetime.timedelta(seconds=5430) [ss]\n"
                           "B4 datetime.timedelta(seconds=7200) [h]:mm:ss\n"
                           "C4 datetime.timedelta(seconds=7200) [mm]:ss\n"
                           "D4 datetime.timedelta(seconds=7200) [ss]";
    const QStringList loadedCells = {"B2", "C2", "D2", "B3", "C3", "D3", "B4", "C4", "D4"};
    const auto refs = [](const QString& Sheet, const QStringList& Cells) {
        QStringList out;
        for (const QString& c : Cells)
            out << Sheet + u'!' + c;
        return out;
    };
    struct Case {
        const char* name;
        // the act on the grid loaded from "Dauer"; gives the file written and
        // its sheet ("" for the active one)
        std::function<std::pair<QString, QString>(TExStringGrid&, const QString&)> act;
        QStringList cells;
        QString expected;
    };
    const Case cases[] = {
        {"new sheet", [](TExStringGrid& G, const QString& Path) {
             G.SaveToXLSSheet(Path, "Neu");
             return std::pair{Path, QStringLiteral("Neu")};
         }, loadedCells, loaded},
        {"new workbook", [](TExStringGrid& G, const QString& Path) {
             const QString other = QFileInfo(Path).dir().filePath("neu.xlsx");
             G.SaveToXLS(other);
             return std::pair{other, QString()};
         }, loadedCells, loaded},
        {"typed where the sheet held no cell", [](TExStringGrid& G, const QString& Path) {
             G.SetCells(1, 4, "36:30");
             G.SetCells(2, 4, "90:30");
             G.SetCells(3, 4, "5430");
             G.SaveToXLSSheet(Path, "Dauer");
             return std::pair{Path, QStringLiteral("Dauer")};
         }, {"B5", "C5", "D5"}, "B5 datetime.timedelta(days=1, seconds=45000) [h]:mm:ss\n"
                                "C5 datetime.timedelta(seconds=5430) [mm]:ss\n"
                                "D5 datetime.timedelta(seconds=5430) [ss]"},
        {"typed into an inserted column", [](TExStringGrid& G, const QString& Path) {
             G.InsertCols(4, 1);
             G.SetCells(4, 1, "36:30");
             G.SetCells(4, 2, "1:30");
             G.SaveToXLSSheet(Path, "Dauer");
             return std::pair{Path, QStringLiteral("Dauer")};
         }, {"E2", "E3"}, "E2 datetime.timedelta(days=1, seconds=45000) [h]:mm:ss\n"
                          "E3 datetime.time(1, 30) h:mm:ss"},
    };
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        const platform::ScopedFormatSettings settings(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(locale))));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.name);
            const QString path = MadeBook(durationsBook, "dauer.xlsx");
            auto grid = LoadedSheet(path, "Dauer");
            const auto [file, sheet] = c.act(*grid, path);
            EXPECT_EQ(RunPython(cellValues, QStringList{file} + refs(sheet, c.cells)).trimmed().toStdString(),
                      c.expected.toStdString());
        }
        SCOPED_TRACE(std::string(locale) + ": fresh grid");
        TExStringGrid fresh;
        fresh.Loaded();
        fresh.SetColCount(2);
        fresh.SetRowCount(1);
        fresh.SetFixedCols(0);
        fresh.SetFixedRows(0);
        fresh.SetCells(0, 0, "36:30");
        fresh.SetCells(1, 0, "1:30");
        const QString path = testsupport::TestFolder() + "/frisch.xlsx";
        fresh.SaveToXLS(path);
        EXPECT_EQ(RunPython(cellValues, {path, "!A1", "!B1"}).trimmed().toStdString(),
                  "A1 datetime.timedelta(days=1, seconds=45000) [h]:mm:ss\n"
                  "B1 datetime.time(1, 30) h:mm:ss");
    }
}
