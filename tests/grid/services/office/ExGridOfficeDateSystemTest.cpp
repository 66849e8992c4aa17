// A workbook counting its dates from 1904 keeps its times of day as exactly,
// and takes a typed time as a time, just as one counting from 1900: the
// serials the sheet stores for the times of moved records are the very
// doubles it held, and a time typed over a time stays a time. openpyxl
// reads the stored serials and kinds.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": Art, Datum, Zeit (hh:mm:ss) for three records; argv[2] is
// "1904" for a book counting from 1904.
const char* const timesBookScript = R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
if sys.argv[2] == "1904":
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Datum", "Zeit"])
for art, day, time in (("a", datetime.datetime(2024, 3, 7), datetime.time(13, 45)),
                       ("b", datetime.datetime(1905, 1, 2), datetime.time(6, 0)),
                       ("c", datetime.datetime(2000, 2, 29), datetime.time(0, 0, 1))):
    ws.append([art, day, time])
for r in range(2, 5):
    ws.cell(r, 2).number_format = "yyyy-mm-dd"
    ws.cell(r, 3).number_format = "hh:mm:ss"
wb.save(sys.argv[1])
)py";

// The stored serials of C2:C4 as the sheet's XML holds them (repr of each
// double), then what openpyxl reads there: kind and value.
const char* const storedTimesScript = R"py(
import sys, re, zipfile, openpyxl
xml = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
serials = {}
for ref, body in re.findall(r'<c r="(C[2-4])"[^>]*>(.*?)</c>', xml):
    v = re.search(r"<v>([^<]*)</v>", body)
    serials[ref] = repr(float(v.group(1))) if v else "text"
print(" ".join(serials[r] for r in ("C2", "C3", "C4")))
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print([(ws[r].data_type, str(ws[r].value)) for r in ("C2", "C3", "C4")])
)py";

std::unique_ptr<TExStringGrid> timesGrid(const QString& Path)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetSaveFixedCells(true);
    grid->LoadFromXLSSheet(Path, "Liste");
    return grid;
}

QString timesBook(const char* Epoch, const char* Name)
{
    const QString path = TestFolder() + "/" + Name + "-" + Epoch + ".xlsx";
    QFile::remove(path);
    RunPython(timesBookScript, {path, Epoch});
    return path;
}

} // namespace

// Sorted by date, the records move (b, c, a): each time goes with its record
// as the double the sheet held (1/86400 stays 1.157407407407407e-05).
TEST(ExGridOfficeDateSystem, SortedTimesOfDayKeepTheirExactSerialsInBothDateSystems)
{
    for (const char* epoch : {"1900", "1904"}) {
        SCOPED_TRACE(epoch);
        const QString path = timesBook(epoch, "sorted-times");
        const QStringList before = RunPython(storedTimesScript, {path}).trimmed().split('\n');
        ASSERT_EQ(before.size(), 2);
        const QStringList held = before[0].split(' ');
        ASSERT_EQ(held.size(), 3);
        EXPECT_EQ(held[2], "1.157407407407407e-05");
        auto grid = timesGrid(path);
        grid->Sort(1, sdAscending);
        grid->SaveToXLSSheet(path, "Liste");
        const QStringList after = RunPython(storedTimesScript, {path}).trimmed().split('\n');
        ASSERT_EQ(after.size(), 2);
        EXPECT_EQ(after[0], QStringList({held[1], held[2], held[0]}).join(' '));
        EXPECT_EQ(after[1], "[('d', '06:00:00'), ('d', '00:00:01'), ('d', '13:45:00')]");
    }
}

// A time typed over a time of day, in the grid's own form and in a German
// user's ("7:05"), is stored as a time in both date systems.
TEST(ExGridOfficeDateSystem, ATimeTypedOverATimeOfDayStaysATimeInBothDateSystems)
{
    for (const char* epoch : {"1900", "1904"}) {
        SCOPED_TRACE(epoch);
        const QString path = timesBook(epoch, "typed-times");
        {
            auto grid = timesGrid(path);
            grid->SetCells(2, 1, "14:00:00");
            grid->SaveToXLSSheet(path, "Liste");
        }
        {
            const platform::ScopedFormatSettings german(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE"))));
            auto grid = timesGrid(path);
            grid->SetCells(2, 2, "7:05");
            grid->SaveToXLSSheet(path, "Liste");
        }
        const QStringList after = RunPython(storedTimesScript, {path}).trimmed().split('\n');
        ASSERT_EQ(after.size(), 2);
        EXPECT_EQ(after[1], "[('d', '14:00:00'), ('d', '07:05:00'), ('d', '00:00:01')]");
    }
}

// Dates with times of day in a book counting from 1904, stored with every
// bit of their serials: a sort moves them with their records, and each is
// written back as the very serial it was read with.
TEST(ExGridOfficeDateSystem, SortedDateTimesOf1904KeepTheirExactSerials)
{
    const QString path = TestFolder() + "/exact-1904.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Zeitpunkt"])
for art, serial in (("b", 4000.123456789), ("a", 100.3333333333333), ("c", 30000.5)):
    ws.append([art, serial])
    ws.cell(ws.max_row, 2).number_format = "yyyy-mm-dd hh:mm:ss"
wb.save(sys.argv[1])
)py",
              {path});
    const char* const storedSerials = R"py(
import sys, re, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
print(" ".join(repr(float(re.search(r"<v>([^<]*)</v>", body).group(1)))
               for ref, body in re.findall(r'<c r="(B[2-4])"[^>]*>(.*?)</c>', xml)))
)py";
    ASSERT_EQ(RunPython(storedSerials, {path}).trimmed().toStdString(), "4000.123456789 100.3333333333333 30000.5");
    auto grid = timesGrid(path);
    grid->Sort(0, sdAscending);
    grid->SaveToXLSSheet(path, "Liste");
    EXPECT_EQ(RunPython(storedSerials, {path}).trimmed().toStdString(), "100.3333333333333 4000.123456789 30000.5");
}

// The first day of the 1904 system (serial 0, and a time on it) in a cell
// whose format shows days is that day, not a time of day alone: the grid
// shows it as a date, in the formats an office program names so
// (yyyy-mm-dd, the built-in m/d/yyyy, a locale's own [$-407]DD.MM.YYYY, a
// day with its time), and an export of the sorted records keeps each
// serial. A format showing a time alone keeps the serial's time of day.
TEST(ExGridOfficeDateSystem, TheFirstDayOf1904ShowsAsADateInADayFormat)
{
    const QString path = TestFolder() + "/first-day-1904.xlsx";
    RunPython(R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
ws = wb.active
ws.title = "Liste"
ws.append(["Format", "Wert"])
for code, serial in (("yyyy-mm-dd", 0), ("m/d/yyyy", 0.5), ("[$-407]DD.MM.YYYY", 0), ("hh:mm:ss", 0.5), ("yyyy-mm-dd hh:mm", 0.25)):
    ws.append([code, serial])
    ws.cell(ws.max_row, 2).number_format = code
wb.save(sys.argv[1])
)py",
              {path});
    const platform::ScopedFormatSettings german(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE"))));
    auto grid = timesGrid(path);
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {{"yyyy-mm-dd", "01.01.1904"},
                 {"m/d/yyyy", "01.01.1904 12:00:00"},
                 {"[$-407]DD.MM.YYYY", "01.01.1904"},
                 {"hh:mm:ss", "12:00:00"},
                 {"yyyy-mm-dd hh:mm", "01.01.1904 06:00:00"}};
    const auto expectShown = [&cases](TExStringGrid& Grid) {
        for (int r = 1; r < Grid.RowCount(); ++r)
            for (const auto& c : cases)
                if (Grid.Cells(0, r) == QLatin1String(c.format)) {
                    EXPECT_EQ(Grid.Cells(1, r).toStdString(), c.shown) << c.format;
                }
    };
    expectShown(*grid);
    grid->Sort(0, sdDescending);
    grid->SaveToXLSSheet(path, "Liste");
    EXPECT_EQ(RunPython(R"py(
import sys, re, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read("xl/worksheets/sheet1.xml").decode()
print(" ".join(repr(float(re.search(r"<v>([^<]*)</v>", body).group(1)))
               for ref, body in re.findall(r'<c r="(B[2-6])"[^>]*>(.*?)</c>', xml)))
)py",
                        {path})
                  .trimmed()
                  .toStdString(),
              "0.25 0.0 0.5 0.5 0.0");
    expectShown(*timesGrid(path));
}
