// A value exported into a workbook the user brought keeps its kind in view:
// a date or a time written where the sheet held no cell, in a record added
// to the sheet or into a sheet the export adds, gets a date or time format
// as a new workbook's does, and a text a record held in runs of its own
// fonts keeps them when a sort moves the record. openpyxl reads what the
// export left.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

using testsupport::RunPython;
using testsupport::TestFolder;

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
    print(ref, c.is_date, c.number_format == "General", str(c.value))
)py";

std::unique_ptr<TExStringGrid> loadedList(const QString& Path)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(Path, "Liste");
    return grid;
}

} // namespace

// A date and a time filled in where the sheet held no cell, one in a record
// added at the end, and a grid written as a new sheet into the workbook:
// each is a date or a time with a format that shows it.
TEST(ExGridOfficeValueFormats, DatesAndTimesWrittenWhereNoCellWasGetTheirFormats)
{
    const platform::ScopedFormatSettings us(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    const QString path = TestFolder() + "/dates.xlsx";
    RunPython(datesBook, {path});
    {
        auto grid = loadedList(path);
        grid->SetCells(1, 2, "4/15/2024");
        grid->SetCells(2, 2, "10:45:00 AM");
        grid->AddRow();
        grid->SetCells(0, 3, "Scheiben");
        grid->SetCells(1, 3, "6/1/2024");
        grid->SaveToXLSSheet(path, "Liste");
    }
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetColCount(2);
    grid->SetRowCount(1);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetCells(0, 0, "3/1/2024");
    grid->SetCells(1, 0, "9:30:00 AM");
    grid->SaveToXLSSheet(path, "Export");
    EXPECT_EQ(RunPython(cellKinds, {path, "Liste!B2", "Liste!B3", "Liste!C3", "Liste!B4", "Export!A1", "Export!B1"}).trimmed().toStdString(),
              "Liste!B2 True False 2024-01-15 00:00:00\n"
              "Liste!B3 True False 2024-04-15 00:00:00\n"
              "Liste!C3 True False 10:45:00\n"
              "Liste!B4 True False 2024-06-01 00:00:00\n"
              "Export!A1 True False 2024-03-01 00:00:00\n"
              "Export!B1 True False 09:30:00");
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
    const QString path = TestFolder() + "/rich.xlsx";
    RunPython(richBook, {path});
    ASSERT_EQ(RunPython(runsOf, {path}).trimmed().toStdString(), "B2 *dringend| nachbestellen, B3 plain, B4 *eilig| nachbestellen");
    auto grid = loadedList(path);
    grid->Sort(0, sdAscending); // Anker, Muttern, Scheiben
    grid->SaveToXLSSheet(path, "Liste");
    EXPECT_EQ(RunPython(runsOf, {path}).trimmed().toStdString(), "B2 plain, B3 *eilig| nachbestellen, B4 *dringend| nachbestellen");
}
