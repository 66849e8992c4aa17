// A grid exported back into the workbook sheet it was loaded from, again and
// again, as a user works on it: the input picks the acts (sorts, rows moved,
// added and removed, cells typed over, columns moved, swapped, inserted and
// removed, records added), each followed by the export back, with the
// grid's fixed cells saved or not (the input's first byte says which: without,
// the sheet's heading row is a row of the grid's records, below its empty
// fixed row). An export either leaves the
// sheet as the grid shows it, every value in the form and kind it shows
// (a load of the saved sheet into a new grid reads the grid's texts, so a
// date under a number's format or a number under a date's shows), or is
// refused and leaves the file byte for byte. The workbook is the program's
// own: a new one written from a grid of texts, numbers, dates, times,
// dates with times, durations and Booleans, each column of one kind, in
// en_US; the grid loads and edits it in the user's locale (the first byte
// says which: en_US, de_DE or fr_FR). The acts also type the forms other
// programs and users write in that locale (".5", "5.", "-.5", "30%",
// "$5.00", a two-digit year, a time or a date and time over any kind, "36:30"
// hours, "CHF 5.00", "12/31/1899" in en_US; ",5", "30 %", "5,00 €", "1.2.35" in de_DE):
// saved and loaded again, such a cell reads as the value's own text form in
// the locale ("0.5", "1/2/2035", "10:45:00 AM"; "0,5", "01.02.2035"), or as
// typed where it stays a text.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/StringList.h"
#include "platform/office/OleAutomation.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QByteArray fileBytes(const QString& Path)
{
    QFile file(Path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The columns' values, one kind each: texts, texts of digits, whole and
// decimal numbers, dates, times, durations, Booleans.
const char* const columns[][4] = {
    {"Art", "Schrauben", "Muttern", "Scheiben"}, {"Code", "00123", "007", "A-17"}, {"Menge", "30", "10", "20"},
    {"Preis", "0.5", "0.25", "0.1"},             {"Datum", "1/15/2024", "2/1/2024", "12/31/1999"},
    {"Zeit", "8:00:00 AM", "10:45:00 PM", "12:00:00 PM"}, {"Dauer", "36:30", "2:00", "100:59"},
    {"Zeitpunkt", "1/15/2024 8:30:00 AM", "2/1/2024 10:45:00 PM", "12/31/1999 11:59:59 PM"},
    {"Aktiv", "True", "False", "True"}};
constexpr int columnCount = int(std::size(columns));

// The workbook the grid of those values writes in en_US, made once per
// process.
const QByteArray& madeBook()
{
    static const QByteArray book = [] {
        const platform::ScopedFormatSettings us(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
        TExStringGrid grid;
        grid.Loaded();
        grid.SetFixedCols(0);
        grid.SetColCount(columnCount);
        grid.SetRowCount(4);
        for (int c = 0; c < columnCount; ++c)
            for (int r = 0; r < 4; ++r)
                grid.SetCells(c, r, QString::fromLatin1(columns[c][r]));
        const QString path = fuzz::ScratchFolder() + QStringLiteral("/made.xlsx");
        grid.SaveToXLS(path, true);
        return fileBytes(path);
    }();
    return book;
}

// What a value typed from outside the grid's own writing is: a number, a
// date, a time of day, a date with its time, a duration of a day or more
// (hours and minutes, as a spreadsheet takes them), or a text that stays
// as typed (a currency not the locale's; a day the 1900 date system has no
// serial for).
struct OutsideForm {
    const char* typed;
    enum { Number, Date, Time, DateTime, Duration, Text } kind;
    double number;
    int year, month, day, hour, minute;
};

OutsideForm number(const char* Typed, double Value) { return {Typed, OutsideForm::Number, Value, 0, 0, 0, 0, 0}; }
OutsideForm date(const char* Typed, int Year, int Month, int Day) { return {Typed, OutsideForm::Date, 0, Year, Month, Day, 0, 0}; }
OutsideForm timeOfDay(const char* Typed, int Hour, int Minute) { return {Typed, OutsideForm::Time, 0, 0, 0, 0, Hour, Minute}; }
OutsideForm dateTime(const char* Typed, int Year, int Month, int Day, int Hour, int Minute)
{
    return {Typed, OutsideForm::DateTime, 0, Year, Month, Day, Hour, Minute};
}
OutsideForm duration(const char* Typed, double Days) { return {Typed, OutsideForm::Duration, Days, 0, 0, 0, 0, 0}; }
OutsideForm text(const char* Typed) { return {Typed, OutsideForm::Text, 0, 0, 0, 0, 0, 0}; }

// A user's locale: the forms typed there, each with its value. A two-digit
// year lies within 50 years before and 49 after the current one. A time of
// day alone is typed where the locale marks it as one (10:45 AM): a clock of
// 24 hours writes it as a duration is written.
struct UserLocale {
    const char* name;
    std::vector<OutsideForm> forms;
};

const UserLocale userLocales[] = {
    {"en_US",
     {number(".5", 0.5),
      number("5.", 5),
      number("-.5", -0.5),
      number("30%", 0.3),
      number("$5.00", 5),
      date("1/2/35", 2035, 1, 2),
      timeOfDay("10:45 AM", 10, 45),
      date("4/15/2024", 2024, 4, 15),
      dateTime("4/15/2024 10:45 AM", 2024, 4, 15, 10, 45),
      duration("36:30", 36.5 / 24),
      text("CHF 5.00"),
      text("12/31/1899")}},
    {"de_DE",
     {number(",5", 0.5),
      number("5,", 5),
      number("-,5", -0.5),
      number("30 %", 0.3),
      number("1,50", 1.5),
      date("1.2.35", 2035, 2, 1),
      date("15.4.2024", 2024, 4, 15),
      dateTime("15.04.2024 10:45", 2024, 4, 15, 10, 45),
      duration("36:30", 36.5 / 24),
      text("CHF 5,00"),
      text("31.12.1899")}},
    {"fr_FR",
     {number(",5", 0.5),
      number("-,5", -0.5),
      number("30 %", 0.3),
      number("1,50", 1.5),
      date("01/02/35", 2035, 2, 1),
      date("15/04/2024", 2024, 4, 15),
      dateTime("15/04/2024 10:45", 2024, 4, 15, 10, 45),
      duration("36:30", 36.5 / 24),
      text("CHF 5,00"),
      text("31/12/1899")}},
};
constexpr size_t localeCount = std::size(userLocales);

// The locale a run plays in.
size_t userLocale = 0;

// The made workbook's cells as a grid loaded from it shows them in the
// user's locale, by column: the forms a load gives its values (a time typed
// "8:00:00 AM" shows in the form the user's locale gives a time read from a
// sheet).
const std::vector<QStringList>& shownColumns()
{
    static std::vector<QStringList> byLocale[localeCount];
    std::vector<QStringList>& shown = byLocale[userLocale];
    if (shown.empty()) {
        TExStringGrid grid;
        grid.Loaded();
        grid.SetFixedCols(0);
        const QString path = fuzz::PutFile(QStringLiteral("shown.xlsx"), madeBook());
        grid.LoadFromXLSSheet(path, grid.GetXLSSheets(path)->Strings(0));
        shown.resize(static_cast<size_t>(grid.ColCount()));
        for (int c = 0; c < grid.ColCount(); ++c)
            for (int r = 0; r < grid.RowCount(); ++r)
                shown[size_t(c)] << grid.Cells(c, r);
    }
    return shown;
}

// What an act typed into a cell of the grid column Col: a value of the
// kind its heading names, in the form a load shows it, or of any kind in a
// column the user inserted (a value of another kind under a column's
// format is no act here). The heading stands in whichever row a sort put
// it when the fixed cells are not saved.
QString typed(TExStringGrid& Grid, int Col, uint8_t Pick)
{
    const std::vector<QStringList>& shown = shownColumns();
    size_t c = Pick % shown.size();
    for (int r = 0; r < Grid.RowCount(); ++r)
        for (size_t k = 0; k < shown.size(); ++k)
            if (Grid.Cells(Col, r) == shown[k].front())
                c = k;
    const QStringList& values = shown[c];
    return values.size() > 1 ? values[1 + Pick / shown.size() % (values.size() - 1)] : QString();
}

// What a load of the saved sheet shows for a cell the grid shows Shown: for
// a form typed from outside, the text of its value (the one text form of
// values in the user's locale), or the text as typed where it stays a text.
QString readBack(const QString& Shown)
{
    for (const OutsideForm& form : userLocales[userLocale].forms) {
        if (Shown != QString::fromUtf8(form.typed))
            continue;
        TDateTime day = 0, time = 0;
        platform::TryEncodeDate(form.year, form.month, form.day, day);
        platform::TryEncodeTime(form.hour, form.minute, 0, 0, time);
        switch (form.kind) {
        case OutsideForm::Number: return platform::office::OleVariant(form.number).ToText();
        case OutsideForm::Date: return platform::office::OleVariant::Date(day).ToText();
        case OutsideForm::Time: return platform::office::OleVariant::Date(time).ToText();
        case OutsideForm::DateTime: return platform::office::OleVariant::Date(day + time).ToText();
        case OutsideForm::Duration: return platform::office::OleVariant::Duration(form.number).ToText();
        case OutsideForm::Text: return Shown;
        }
    }
    return Shown;
}

// Whether the grid column Col holds the texts of digits (formatted as
// text, where a typed form stays a text), by its heading.
bool codeColumn(TExStringGrid& Grid, int Col)
{
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (Grid.Cells(Col, r) == QLatin1String("Code"))
            return true;
    return false;
}

void play(TExStringGrid& Grid, uint8_t Act, uint8_t A, uint8_t B)
{
    const int rows = Grid.RowCount(), cols = Grid.ColCount();
    const int row = 1 + A % std::max(1, rows - 1), col = A % cols, other = B % cols;
    switch (Act % 10) {
    case 0: Grid.Sort(col, B % 2 ? sdDescending : sdAscending); break;
    case 1: Grid.MoveRow(row, 1 + B % std::max(1, rows - 1)); break;
    case 2: Grid.SetCells(col, row, typed(Grid, col, B)); break;
    case 3: Grid.MoveColumn(col, other); break;
    case 4: Grid.SwapColumns(col, other); break;
    case 5:
        if (cols < 16)
            Grid.InsertCols(B % (cols + 1), 1);
        break;
    case 6:
        if (cols > 1)
            Grid.RemoveCols(col, 1);
        break;
    case 7:
        if (rows > 2)
            Grid.RemoveRows(row, 1);
        break;
    case 9:
        if (!codeColumn(Grid, col))
            Grid.SetCells(col, row, QString::fromUtf8(userLocales[userLocale].forms[B % userLocales[userLocale].forms.size()].typed));
        break;
    default:
        if (rows < 12) {
            Grid.AddRow();
            Grid.SetCells(col, Grid.RowCount() - 1, typed(Grid, col, B));
        }
        break;
    }
}

// After a saved export the sheet, loaded into a new grid, reads as the
// grid shows it. A load reads the sheet's used range, which starts at its
// first row and column that hold something: the grid's empty columns and
// rows before those (a column the user inserted) are no part of it, nor
// are those after its last.
void expectSheetAsShown(TExStringGrid& Grid, const QString& Path, const QString& Sheet)
{
    int firstRow = Grid.RowCount(), firstCol = Grid.ColCount();
    for (int r = 0; r < Grid.RowCount(); ++r)
        for (int c = 0; c < Grid.ColCount(); ++c)
            if (!Grid.Cells(c, r).isEmpty()) {
                firstRow = std::min(firstRow, r);
                firstCol = std::min(firstCol, c);
            }
    TExStringGrid again;
    again.Loaded();
    again.SetFixedCols(0);
    again.LoadFromXLSSheet(Path, Sheet);
    for (int r = firstRow; r < Grid.RowCount(); ++r)
        for (int c = firstCol; c < Grid.ColCount(); ++c) {
            const int readRow = r - firstRow, readCol = c - firstCol;
            const QString read = readRow < again.RowCount() && readCol < again.ColCount() ? again.Cells(readCol, readRow) : QString();
            if (read != readBack(Grid.Cells(c, r))) {
                std::fprintf(stderr, "cell (%d, %d): the grid shows \"%s\", the saved sheet reads \"%s\"\n", c, r,
                             Grid.Cells(c, r).toUtf8().constData(), read.toUtf8().constData());
                std::abort();
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("book.xlsx"), madeBook());
    userLocale = size > 0 ? data[0] / 2 % localeCount : 0;
    const platform::ScopedFormatSettings user(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(userLocales[userLocale].name))));
    TExStringGrid grid;
    grid.Loaded();
    grid.SetFixedCols(0);
    if (size > 0)
        grid.SetSaveFixedCells(data[0] % 2 == 0);
    const QString sheet = grid.GetXLSSheets(path)->Strings(0);
    grid.LoadFromXLSSheet(path, sheet);
    for (size_t i = 1; i + 2 < size && i < 1 + 3 * 24; i += 3) {
        play(grid, data[i], data[i + 1], data[i + 2]);
        const QByteArray before = fileBytes(path);
        try {
            grid.SaveToXLSSheet(path, sheet);
        } catch (const Exception&) {
            if (fileBytes(path) != before) {
                std::fprintf(stderr, "a refused export changed the file after act %zu\n", i / 3);
                std::abort();
            }
            continue;
        }
        expectSheetAsShown(grid, path, sheet);
    }
    return 0;
}
