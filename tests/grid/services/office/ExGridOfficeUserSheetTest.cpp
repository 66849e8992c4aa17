// What an export leaves of the user's workbook beyond the values: a record
// the user sorted takes its cells' styles and number formats to its new
// row (a date stays shown as a date, the number beside it as a number); a
// hyperlink or comment that cannot follow its record refuses the export; a
// locked cell of a protected sheet is never written; and an export that
// would replace a whole workbook of the user's by another is refused. A
// refused export names what stopped it and leaves the file byte for byte;
// openpyxl reads what a saved one left.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::ReadFileBytes;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

// Sheet "Liste": Art, Menge, Wert in A1:C1 and three records; each record's
// Wert has a number format of its own and Schrauben's cells are bold on a
// yellow fill. argv[2] adds a hyperlink ("link A2"), a comment ("comment
// B3"), a filter that hides row 3 ("filter"), a table over A1:C4
// ("table"), or protects the sheet with a password, leaving C2 unlocked
// ("protect"), or protects it leaving column B or the empty row 5 unlocked
// by their styles.
const char* const styledBook = R"py(
import sys, datetime, openpyxl
from openpyxl.styles import Font, PatternFill, Protection
from openpyxl.comments import Comment
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Menge", "Wert"])
ws.append(["Schrauben", 30, datetime.datetime(2024, 1, 15)])
ws.append(["Muttern", 10, 7])
ws.append(["Scheiben", 20, 0.5])
ws["C2"].number_format = "yyyy-mm-dd"
ws["C4"].number_format = "0%"
for c in ("A2", "B2", "C2"):
    ws[c].font = Font(bold=True)
    ws[c].fill = PatternFill("solid", fgColor="FFFF00")
extra = sys.argv[2]
if extra == "link A2":
    ws["A2"].hyperlink = "https://example.com/schrauben"
elif extra == "comment B3":
    ws["B3"].comment = Comment("Nachbestellen", "Lager")
elif extra == "filter":
    ws.auto_filter.ref = "A1:C4"
    ws.row_dimensions[3].hidden = True
elif extra == "table":
    from openpyxl.worksheet.table import Table
    ws.add_table(Table(displayName="Lager", ref="A1:C4"))
elif extra == "protect":
    ws["C2"].protection = Protection(locked=False)
    ws.protection.sheet = True
    ws.protection.password = "geheim"
elif extra == "protect, column B unlocked":
    ws.column_dimensions["B"].protection = Protection(locked=False)
    ws.protection.sheet = True
elif extra == "protect, row 5 unlocked":
    ws.row_dimensions[5].protection = Protection(locked=False)
    ws.protection.sheet = True
wb.save(sys.argv[1])
)py";

// Each cell as openpyxl reads it: address, value, number format, bold.
const char* const styledCells = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
print([(c.coordinate, c.value if not hasattr(c.value, "isoformat") else c.value.isoformat(), c.number_format, bool(c.font.b))
       for row in ws.iter_rows(min_row=2) for c in row])
print(ws.protection.sheet, [c.coordinate for row in ws.iter_rows() for c in row if c.hyperlink], [c.coordinate for row in ws.iter_rows() for c in row if c.comment])
)py";

struct UserSheetCase {
    const char* name;
    const char* extra; // what the workbook holds besides its records
    std::function<void(TExStringGrid&)> act;
    const char* refusal; // a part of the refusal, or nullptr for a save
    std::string after;   // what openpyxl reads after a save
};

} // namespace

TEST(ExGridOfficeUserSheet, MovedRecordsTakeTheirStylesAndWhatCannotFollowRefusesTheExport)
{
    // Sorted by Menge ascending, Muttern comes to row 2, Scheiben to 3,
    // Schrauben to 4; descending, Schrauben stays in row 2.
    const auto ascending = [](TExStringGrid& g) { g.Sort(1, sdAscending); };
    const auto descending = [](TExStringGrid& g) { g.Sort(1, sdDescending); };
    const char* const sortedAscending =
        "[('A2', 'Muttern', 'General', False), ('B2', 10, 'General', False), ('C2', 7, 'General', False), "
        "('A3', 'Scheiben', 'General', False), ('B3', 20, 'General', False), ('C3', 0.5, '0%', False), "
        "('A4', 'Schrauben', 'General', True), ('B4', 30, 'General', True), ('C4', '2024-01-15T00:00:00', 'yyyy-mm-dd', True)]";
    const UserSheetCase cases[] = {
        {"sorted: the date, the percentage and the bold cells go with their records", "", ascending, nullptr,
         std::string(sortedAscending) + "\nFalse [] []"},
        {"sorted away from its hyperlink", "link A2", ascending, "holds a hyperlink at A2", ""},
        {"sorted away from its comment", "comment B3", ascending, "holds a comment at B3", ""},
        {"sorted, the record with the hyperlink stays in its row", "link A2", descending, nullptr,
         "[('A2', 'Schrauben', 'General', True), ('B2', 30, 'General', True), ('C2', '2024-01-15T00:00:00', 'yyyy-mm-dd', True), "
         "('A3', 'Scheiben', 'General', False), ('B3', 20, 'General', False), ('C3', 0.5, '0%', False), "
         "('A4', 'Muttern', 'General', False), ('B4', 10, 'General', False), ('C4', 7, 'General', False)]\nFalse ['A2'] []"},
        // a filter hides row 3: records sorted into or out of it would vanish or show in another's place
        {"a filtered sheet sorted", "filter", ascending, "hides row 3 (a filter or hidden rows)", ""},
        {"a filtered sheet edited in place", "filter", [](TExStringGrid& g) { g.SetCells(1, 1, "31"); }, nullptr,
         "[('A2', 'Schrauben', 'General', True), ('B2', 31, 'General', True), ('C2', '2024-01-15T00:00:00', 'yyyy-mm-dd', True), "
         "('A3', 'Muttern', 'General', False), ('B3', 10, 'General', False), ('C3', 7, 'General', False), "
         "('A4', 'Scheiben', 'General', False), ('B4', 20, 'General', False), ('C4', 0.5, '0%', False)]\nFalse [] []"},
        // a removed record: the rows below move up with their styles, and
        // the row left empty keeps none (Scheiben's percentage stays off it)
        {"a record removed", "", [](TExStringGrid& g) { g.RemoveRows(1, 1); }, nullptr,
         "[('A2', 'Muttern', 'General', False), ('B2', 10, 'General', False), ('C2', 7, 'General', False), "
         "('A3', 'Scheiben', 'General', False), ('B3', 20, 'General', False), ('C3', 0.5, '0%', False), "
         "('A4', None, 'General', False), ('B4', None, 'General', False), ('C4', None, 'General', False)]\nFalse [] []"},
        // a record added right below a table would stand outside it
        {"a record added below a table", "table",
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.SetCells(0, 4, "Nieten");
             g.SetCells(1, 4, "5");
         },
         "cell A5 would stand right below table Lager (A1:C4), outside it", ""},
        // and so would a column added right beside it
        {"a column added beside a table", "table",
         [](TExStringGrid& g) {
             g.SetColCount(g.ColCount() + 1);
             g.SetCells(3, 0, "Notiz");
             g.SetCells(3, 1, "x");
         },
         "cell D1 would stand right beside table Lager (A1:C4), outside it", ""},
        {"a table sorted", "table", descending, nullptr,
         "[('A2', 'Schrauben', 'General', True), ('B2', 30, 'General', True), ('C2', '2024-01-15T00:00:00', 'yyyy-mm-dd', True), "
         "('A3', 'Scheiben', 'General', False), ('B3', 20, 'General', False), ('C3', 0.5, '0%', False), "
         "('A4', 'Muttern', 'General', False), ('B4', 10, 'General', False), ('C4', 7, 'General', False)]\nFalse [] []"},
        // a protected sheet: its locked cells are the user's to unprotect
        {"a locked cell of a protected sheet edited", "protect", [](TExStringGrid& g) { g.SetCells(1, 1, "31"); },
         "the sheet \"Liste\" is protected and its cell B2 is locked", ""},
        {"a protected sheet sorted", "protect", ascending, "is protected and its cell", ""},
        {"the unlocked cell of a protected sheet edited", "protect", [](TExStringGrid& g) { g.SetCells(2, 1, "2024-01-16"); },
         nullptr,
         "[('A2', 'Schrauben', 'General', True), ('B2', 30, 'General', True), ('C2', '2024-01-16T00:00:00', 'yyyy-mm-dd', True), "
         "('A3', 'Muttern', 'General', False), ('B3', 10, 'General', False), ('C3', 7, 'General', False), "
         "('A4', 'Scheiben', 'General', False), ('B4', 20, 'General', False), ('C4', 0.5, '0%', False)]\nTrue [] []"},
        // a new cell takes its row's style, else its column's: that style
        // says whether it is locked
        {"an amount appended into the column a protected sheet unlocks", "protect, column B unlocked",
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.SetCells(1, 4, "5");
         },
         nullptr,
         "[('A2', 'Schrauben', 'General', True), ('B2', 30, 'General', True), ('C2', '2024-01-15T00:00:00', 'yyyy-mm-dd', True), "
         "('A3', 'Muttern', 'General', False), ('B3', 10, 'General', False), ('C3', 7, 'General', False), "
         "('A4', 'Scheiben', 'General', False), ('B4', 20, 'General', False), ('C4', 0.5, '0%', False), "
         "('A5', None, 'General', False), ('B5', 5, 'General', False), ('C5', None, 'General', False)]\nTrue [] []"},
        {"a name appended into a locked column of that sheet", "protect, column B unlocked",
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.SetCells(0, 4, "Nieten");
             g.SetCells(1, 4, "5");
         },
         "the sheet \"Liste\" is protected and its cell A5 is locked", ""},
        {"a record appended into the row a protected sheet unlocks", "protect, row 5 unlocked",
         [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.SetCells(0, 4, "Nieten");
             g.SetCells(1, 4, "5");
         },
         nullptr,
         "[('A2', 'Schrauben', 'General', True), ('B2', 30, 'General', True), ('C2', '2024-01-15T00:00:00', 'yyyy-mm-dd', True), "
         "('A3', 'Muttern', 'General', False), ('B3', 10, 'General', False), ('C3', 7, 'General', False), "
         "('A4', 'Scheiben', 'General', False), ('B4', 20, 'General', False), ('C4', 0.5, '0%', False), "
         "('A5', 'Nieten', 'General', False), ('B5', 5, 'General', False), ('C5', None, 'General', False)]\nTrue [] []"},
    };
    const platform::ScopedFormatSettings locale({u'.', u',', u'-', u':', QStringLiteral("yyyy-mm-dd"), QStringLiteral("hh:nn:ss")});
    for (const UserSheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolder() + QStringLiteral("/user-sheet.xlsx");
        QFile::remove(path);
        RunPython(styledBook, {path, QString::fromUtf8(c.extra)});
        if (!office_test::ActedAndExportedBack(path, "Liste", c.act, c.refusal))
            continue;
        EXPECT_EQ(RunPython(styledCells, {path}).trimmed().toStdString(), c.after);
    }
}

// An export to a file name without a sheet writes a new workbook under
// that name: a file that holds the user's own workbook (an .xls, an .xlsx
// with formulas and two sheets) is not replaced by it; a file this program
// wrote as one sheet is, as an office program replaces it after asking, also
// when its moments gave it styles of their own.
TEST(ExGridOfficeUserSheet, ANewWorkbookNeverReplacesAWorkbookOfTheUsers)
{
    const QString folder = TestFolder();
    const QString xls = folder + QStringLiteral("/users-book.xls");
    QFile::remove(xls);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CONFIGURATOR_FIXTURES "/office/Biff8Book.xls"), xls));
    QFile(xls).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString formulas = folder + QStringLiteral("/formulas.xlsx");
    QFile::remove(formulas);
    RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws['A1'] = 2\nws['A2'] = '=A1*2'\n"
              "wb.create_sheet('Zweites')\nwb.save(sys.argv[1])\n",
              {formulas});
    const QString own = folder + QStringLiteral("/own-export.xlsx");
    QFile::remove(own);
    const QString empty = folder + QStringLiteral("/empty.xlsx");
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    const struct {
        const char* name;
        QString path;
        bool createNewSheet;
        bool refused;
    } cases[] = {
        {"a new file", own, true, false},
        {"the program's own one-sheet export again", own, true, false},
        {"the program's own export, no new sheet asked", own, false, false},
        {"an empty file", empty, true, false},
        {"an .xls workbook", xls, true, true},
        {"an .xlsx workbook with formulas and two sheets", formulas, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TExStringGrid grid;
        grid.Loaded();
        grid.SetSaveFixedCells(true);
        grid.SetColCount(4);
        grid.SetRowCount(2);
        grid.SetCells(0, 0, "Art");
        grid.SetCells(1, 1, "7");
        grid.SetCells(2, 1, "12:30");
        grid.SetCells(3, 1, "30%");
        const QByteArray before = ReadFileBytes(c.path);
        const QString failure = office_test::RefusalOf([&] { grid.SaveToXLS(c.path, c.createNewSheet); });
        if (c.refused) {
            EXPECT_TRUE(failure.contains(QStringLiteral("it is not replaced"))) << failure.toStdString();
            EXPECT_TRUE(ReadFileBytes(c.path) == before) << "the refused export changed the file";
        } else {
            EXPECT_EQ(failure.toStdString(), "");
            EXPECT_EQ(RunPython("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "print(ws['A1'].value, ws['B2'].value, ws['C2'].value, ws['D2'].value, ws['D2'].number_format)\n",
                                {c.path})
                          .trimmed()
                          .toStdString(),
                      "Art 7 12:30:00 0.3 0%");
        }
    }
}

// A workbook whose structure the user protected takes no new sheet: the
// export into a sheet it does not have is refused naming that sheet, and
// the one into its own sheet is written.
TEST(ExGridOfficeUserSheet, AWorkbookWithItsStructureProtectedTakesNoNewSheet)
{
    const QString path = TestFolder() + QStringLiteral("/locked-structure.xlsx");
    const struct {
        const char* sheet;
        const char* refusal;
    } cases[] = {
        {"Neu", "the workbook's structure is protected: the sheet \"Neu\" cannot be added"},
        {"Liste", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        QFile::remove(path);
        RunPython("import sys, openpyxl\nfrom openpyxl.workbook.protection import WorkbookProtection\nwb = openpyxl.Workbook()\n"
                  "ws = wb.active\nws.title = 'Liste'\nws['A1'] = 'Art'\nwb.security = WorkbookProtection(lockStructure=True)\n"
                  "wb.save(sys.argv[1])\n",
                  {path});
        auto grid = office_test::LoadedSheet(path, "Liste");
        grid->SetCells(0, 0, "Ware");
        const QString failure = office_test::ExportBack(*grid, path, QString::fromUtf8(c.sheet), c.refusal);
        if (c.refusal)
            continue;
        EXPECT_EQ(failure.toStdString(), "");
        EXPECT_EQ(RunPython("import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nprint(wb.sheetnames, wb['Liste']['A1'].value)\n", {path})
                      .trimmed()
                      .toStdString(),
                  "['Liste'] Ware");
    }
}
