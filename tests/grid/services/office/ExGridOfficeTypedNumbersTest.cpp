// A value the user typed in one of the forms a spreadsheet reads as a
// number (a percentage, an amount in the locale's currency, a negative in
// parentheses, a leading plus, a whole number and a fraction) reaches a
// workbook as that number with the format that shows it so, wherever the
// export writes it: a new workbook, a cell the user's sheet did not hold, a
// record added to it, a sheet added to the user's workbook. openpyxl reads
// the values and formats, LibreOffice shows them; a text that is not such a
// form stays the text. A form typed into a record is read against its
// record's own cell wherever a row act moves it, and a locale's own writing
// of a number or a date is the same value on every route.

#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/LocaleChildren.h"

#include <QLocale>

#include <functional>
#include <map>
#include <optional>
#include <vector>

using office_test::LoadedSheet;
using office_test::MadeBook;
using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

struct TypedValue {
    const char* locale;
    const char* text;
    std::optional<double> number; // none: the text stays
    const char* code;             // "" for General
    const char* shown;            // as LibreOffice shows it (en-US)
};

const TypedValue typedValues[] = {
    {"en_US", "30%", 0.3, "0%", "30%"},
    {"en_US", "$5.00", 5, "\"$\"#,##0.00", "$5.00"},
    {"en_US", "($1,234.50)", -1234.5, "\"$\"#,##0.00", "-$1,234.50"},
    {"en_US", "(5)", -5, "", "-5"},
    {"en_US", "+5", 5, "", "5"},
    {"en_US", "1 1/2", 1.5, "# ?/?", "1 1/2"},
    {"en_US", "1/2", std::nullopt, "", "1/2"},
    {"en_US", "5 dollars", std::nullopt, "", "5 dollars"},
    {"de_DE", "5,00 \u20AC", 5, "#,##0.00\" \u20AC\"", "5.00 \u20AC"},
    {"de_DE", "-1.234,5\u20AC", -1234.5, "#,##0.0\" \u20AC\"", "-1,234.5 \u20AC"},
    {"de_DE", "30 %", 0.3, "0%", "30%"},
    {"de_DE", "\u20AC5", std::nullopt, "", "\u20AC5"},
    {"fr_FR", "1\u202F234,50\u00A0\u20AC", 1234.5, "#,##0.00\" \u20AC\"", "1,234.50 \u20AC"},
    {"fr_FR", "12,5\u00A0%", 0.125, "0.0%", "12.5%"},
    {"fr_FR", "(2 3/4)", -2.75, "# ?/?", "-2 3/4"},
    {"ja_JP", "\uFFE5500", 500, "\"\uFFE5\"#,##0", "\uFFE5500"},
    {"ja_JP", "30\uFF05", 0.3, "0%", "30%"},
    {"tr_TR", "%7,5", 0.075, "0.0%", "7.5%"},
    {"tr_TR", "7,5%", 0.075, "0.0%", "7.5%"},
    {"sv_SE", "12 kr", 12, "#,##0\" kr\"", "12 kr"},
    {"sv_SE", "\u22125,50\u00A0kr", -5.5, "#,##0.00\" kr\"", "-5.50 kr"},
    // every minus is a minus; a dash before a number keeps the text
    {"ja_JP", "\uFF0D\uFF11\uFF12", -12, "", "-12"},
    {"en_US", "\uFE6312", -12, "", "-12"},
    {"en_US", "\u201312", std::nullopt, "", "\u201312"},
    {"en_US", "\u201412", std::nullopt, "", "\u201412"},
    {"en_US", "\u201012", std::nullopt, "", "\u201012"},
};

// The cases of a locale, in their order.
std::vector<const TypedValue*> casesOf(const QString& Locale)
{
    std::vector<const TypedValue*> of;
    for (const TypedValue& c : typedValues)
        if (Locale == QLatin1String(c.locale))
            of.push_back(&c);
    return of;
}

// Sheet "Liste": Art, Wert; records r1..rN without a value.
const char* const recordsBook = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Wert"])
for i in range(int(sys.argv[2])):
    ws.append(["r%d" % (i + 1)])
wb.save(sys.argv[1])
)py";

// For each argument path|sheet|column|first row|rows: a line per cell, the
// value ("num" and its 17 digits, or "str" and the text) and its format.
const char* const readCells = R"py(
import sys, openpyxl
for arg in sys.argv[1:]:
    path, sheet, col, first, rows = arg.split("|")
    ws = openpyxl.load_workbook(path)[sheet]
    for r in range(int(first), int(first) + int(rows)):
        c = ws.cell(r, int(col))
        v = ("num %.17g" % c.value) if isinstance(c.value, (int, float)) else "str %s" % c.value
        print(v + " | " + c.number_format)
)py";

QString expectedLine(const TypedValue& C)
{
    if (!C.number)
        return QStringLiteral("str %1 | General").arg(QString::fromUtf8(C.text));
    return QStringLiteral("num %1 | %2").arg(QString::number(*C.number, 'g', 17), *C.code ? QString::fromUtf8(C.code) : QStringLiteral("General"));
}

// The field Index of a CSV line as LibreOffice writes it.
QString csvField(const QString& Line, int Index)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar c = Line[i];
        if (c == u'"' && quoted && i + 1 < Line.size() && Line[i + 1] == u'"') {
            fields.back() += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields << QString();
        } else {
            fields.back() += c;
        }
    }
    return fields.value(Index);
}

QStringList csvLines(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(ExGridOfficeTypedNumbers, TypedFormsOfNumbersAreNumbersWithTheirFormatsWhereverTheExportWritesThem)
{
    QStringList locales;
    for (const TypedValue& c : typedValues)
        if (!locales.contains(QLatin1String(c.locale)))
            locales << QLatin1String(c.locale);
    QStringList reads, converted;
    QStringList expected;
    std::map<QString, std::vector<const TypedValue*>> ofLocale;
    for (const QString& locale : locales) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(locale)));
        const std::vector<const TypedValue*> cases = casesOf(locale);
        ofLocale[locale] = cases;
        const int n = int(cases.size());
        const QString fresh = TestFolder() + QStringLiteral("/fresh-%1.xlsx").arg(locale);
        // the records but the last have no value; the last is added
        const QString users = MadeBook(recordsBook, QStringLiteral("users-%1.xlsx").arg(locale), {QString::number(n - 1)});
        {
            auto grid = LoadedSheet(users, QStringLiteral("Liste"));
            grid->AddRow();
            grid->SetCells(0, n, QStringLiteral("r%1").arg(n));
            for (int i = 0; i < n; ++i)
                grid->SetCells(1, i + 1, QString::fromUtf8(cases[size_t(i)]->text));
            grid->SaveToXLSSheet(users, QStringLiteral("Liste"));
        }
        auto grid = std::make_unique<TExStringGrid>();
        grid->Loaded();
        grid->SetColCount(1);
        grid->SetRowCount(n);
        grid->SetFixedCols(0);
        grid->SetFixedRows(0);
        for (int i = 0; i < n; ++i)
            grid->SetCells(0, i, QString::fromUtf8(cases[size_t(i)]->text));
        grid->SaveToXLS(fresh);
        grid->SaveToXLSSheet(users, QStringLiteral("Export"));
        const QString count = QString::number(n);
        reads << fresh + "|Sheet1|1|1|" + count << users + "|Liste|2|2|" + count << users + "|Export|1|1|" + count;
        for (int route = 0; route < 3; ++route)
            for (const TypedValue* c : cases)
                expected << expectedLine(*c) + QStringLiteral("  (%1 %2, route %3)").arg(locale, QString::fromUtf8(c->text)).arg(route);
        converted << fresh << users;
    }
    QStringList seen = RunPython(readCells, reads).trimmed().split(u'\n');
    ASSERT_EQ(seen.size(), expected.size());
    for (qsizetype i = 0; i < seen.size(); ++i)
        seen[i] += expected[i].mid(expected[i].indexOf(QStringLiteral("  (")));
    EXPECT_EQ(seen.join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    // LibreOffice shows each value in its format (the new workbook's first
    // column, the user's sheet's values below its heading), saved as shown
    const QStringList csv =
        testsupport::ConvertWithLibreOffice(converted, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"));
    ASSERT_EQ(csv.size(), converted.size());
    for (qsizetype l = 0; l < locales.size(); ++l) {
        const QStringList freshLines = csvLines(csv[2 * l]);
        const QStringList userLines = csvLines(csv[2 * l + 1]);
        const std::vector<const TypedValue*>& cases = ofLocale[locales[l]];
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string name = locales[l].toStdString() + " " + cases[i]->text;
            EXPECT_EQ(csvField(freshLines.value(qsizetype(i)), 0).toStdString(), cases[i]->shown) << "new workbook: " << name;
            EXPECT_EQ(csvField(userLines.value(qsizetype(i) + 1), 1).toStdString(), cases[i]->shown) << "user's sheet: " << name;
        }
    }
}

namespace {

// Sheet "Liste": Art and Wert; the records a..f, their Wert cells formatted
// "0%", "@", "0.00", General, "0%", "@" (a descending sort puts each on a
// row of another format: a on f's, b on e's, c on d's). e holds 0.3 (shown
// 30%), f the text "30%".
const char* const formattedRecordsBook = R"py(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Wert"])
for i, (art, fmt) in enumerate(zip("abcdef", ("0%", "@", "0.00", "General", "0%", "@"))):
    ws.cell(2 + i, 1, art)
    ws.cell(2 + i, 2).number_format = fmt
ws["B6"] = 0.3
ws["B7"] = "30%"
wb.save(sys.argv[1])
)py";

// Each record of sheet Liste in its row's order: Art, then the value of
// column argv[2] ("num" and its 17 digits, or "str" and the text) and its
// format.
const char* const recordValues = R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Liste"]
col = int(sys.argv[2])
for r in range(2, ws.max_row + 1):
    c = ws.cell(r, col)
    if ws.cell(r, 1).value is None and c.value is None:
        # a row the removals emptied shows no removed record's format
        if c.number_format != "General":
            print("(emptied) | %s" % c.number_format)
        continue
    v = ("num %.17g" % c.value) if isinstance(c.value, (int, float)) else "str %s" % c.value
    print("%s %s | %s" % (ws.cell(r, 1).value, v, c.number_format))
)py";

} // namespace

// A form typed into a record's cell is read against the format of that cell,
// which moves with the record when the grid's rows are sorted, inserted or
// removed (with a column act too): "30%" typed where the cell shows text
// stays that text, typed where it shows a percentage is 0.3, wherever the
// record lands; a record the sheet did not hold, in a row a record left or
// one the user removed, has fresh cells of their own, and a row the removals
// emptied keeps no removed record's format.
TEST(ExGridOfficeTypedNumbers, ATypedFormReadsByItsRecordsOwnCellWhereverRowActsMoveIt)
{
    const platform::ScopedFormatSettings us(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    // the records are grid rows 1..6 (a..f) as loaded
    const auto typed = [](TExStringGrid& G, const std::vector<const char*>& Texts, int Col = 1) {
        for (size_t i = 0; i < Texts.size(); ++i)
            if (Texts[i])
                G.SetCells(Col, int(i) + 1, QString::fromUtf8(Texts[i]));
    };
    const auto descending = [](TExStringGrid& G) { G.Sort(0, sdDescending); };
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> act;
        int column; // the sheet column Wert stands in after the act
        const char* records;
    } cases[] = {
        {"percentages, negatives and fractions typed, then sorted",
         [&](TExStringGrid& g) {
             typed(g, {"30%", "30%", "(5)", "(5)", "1 1/2", "1 1/2"});
             descending(g);
         },
         2,
         "f str 1 1/2 | @\n"
         "e num 1.5 | # ?/?\n"
         "d num -5 | General\n"
         "c num -5 | 0.00\n"
         "b str 30% | @\n"
         "a num 0.29999999999999999 | 0%"},
        {"negatives, fractions, amounts and percentages typed, then sorted",
         [&](TExStringGrid& g) {
             typed(g, {"(5)", "(5)", "1 1/2", "30%", "$5.00", "30%"});
             descending(g);
         },
         2,
         "f str 30% | @\n"
         "e num 5 | \"$\"#,##0.00\n"
         "d num 0.29999999999999999 | 0%\n"
         "c num 1.5 | # ?/?\n"
         "b str (5) | @\n"
         "a num -5 | 0%"},
        // the row a record lands on holds the same text of another kind:
        // f's text "30%" where a's 30% lands, e's 0.3 where b's text lands
        {"texts typed that the rows they land on hold as another kind",
         [&](TExStringGrid& g) {
             typed(g, {"30%", "0.3"});
             descending(g);
         },
         2,
         "f str 30% | @\n"
         "e num 0.29999999999999999 | 0%\n"
         "d str None | General\n"
         "c str None | 0.00\n"
         "b str 0.3 | @\n"
         "a num 0.29999999999999999 | 0%"},
        {"a record inserted before the first, with a negative typed",
         [&](TExStringGrid& g) {
             typed(g, {"30%", "0.3", "(5)"});
             g.InsertRows(1, 1);
             g.SetCells(0, 1, "n");
             g.SetCells(1, 1, "(5)");
         },
         2,
         "n num -5 | General\n"
         "a num 0.29999999999999999 | 0%\n"
         "b str 0.3 | @\n"
         "c num -5 | 0.00\n"
         "d str None | General\n"
         "e num 0.29999999999999999 | 0%\n"
         "f str 30% | @"},
        {"the first record removed and one added at the end",
         [&](TExStringGrid& g) {
             typed(g, {nullptr, "(5)", "30%", nullptr, nullptr, "1 1/2"});
             g.RemoveRows(1, 1);
             g.AddRow();
             g.SetCells(0, 6, "g");
             g.SetCells(1, 6, "(5)");
         },
         2,
         "b str (5) | @\n"
         "c num 0.29999999999999999 | 0%\n"
         "d str None | General\n"
         "e num 0.29999999999999999 | 0%\n"
         "f str 1 1/2 | @\n"
         "g num -5 | General"},
        // e's (0%) and f's (text) removed: g and h, typed where they stood,
        // have a new record's cells, not the looks of the records removed
        {"the last two records removed and two added",
         [&](TExStringGrid& g) {
             g.RemoveRows(6, 1);
             g.RemoveRows(5, 1);
             for (const char* added : {"g", "h"}) {
                 g.AddRow();
                 g.SetCells(0, g.RowCount() - 1, added);
                 g.SetCells(1, g.RowCount() - 1, "84315");
             }
         },
         2,
         "a str None | 0%\n"
         "b str None | @\n"
         "c str None | 0.00\n"
         "d str None | General\n"
         "g num 84315 | General\n"
         "h num 84315 | General"},
        // f removed and typed back in its place as it was: it is f again,
        // its text in its own cell
        {"a removed record typed back in its place",
         [&](TExStringGrid& g) {
             g.RemoveRows(6, 1);
             g.AddRow();
             g.SetCells(0, 6, "f");
             g.SetCells(1, 6, "30%");
         },
         2,
         "a str None | 0%\n"
         "b str None | @\n"
         "c str None | 0.00\n"
         "d str None | General\n"
         "e num 0.29999999999999999 | 0%\n"
         "f str 30% | @"},
        // the text record f removed from the middle of the list: g, added
        // where the records end, is a number as well
        {"a text record removed, another and one added",
         [&](TExStringGrid& g) {
             g.RemoveRows(6, 1);
             g.RemoveRows(2, 1);
             g.AddRow();
             g.SetCells(0, 5, "g");
             g.SetCells(1, 5, "84315");
         },
         2,
         "a str None | 0%\n"
         "c str None | 0.00\n"
         "d str None | General\n"
         "e num 0.29999999999999999 | 0%\n"
         "g num 84315 | General"},
        {"a column inserted before Wert, then sorted",
         [&](TExStringGrid& g) {
             typed(g, {"30%", "30%", "(5)", "(5)", "1 1/2", "1 1/2"});
             g.InsertCols(1, 1);
             descending(g);
         },
         3,
         "f str 1 1/2 | @\n"
         "e num 1.5 | # ?/?\n"
         "d num -5 | General\n"
         "c num -5 | 0.00\n"
         "b str 30% | @\n"
         "a num 0.29999999999999999 | 0%"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MadeBook(formattedRecordsBook, QStringLiteral("records-%1.xlsx").arg(n++));
        auto grid = LoadedSheet(path, QStringLiteral("Liste"));
        c.act(*grid);
        grid->SaveToXLSSheet(path, QStringLiteral("Liste"));
        EXPECT_EQ(RunPython(recordValues, {path, QString::number(c.column)}).trimmed().toStdString(), c.records);
    }
}

namespace {

// What a text typed in a locale is, written where a sheet holds nothing: a
// number ("num" and its value), a date or time ("date" and its moment) or
// the text ("str").
struct LocaleTyped {
    const char* locale;
    const char* text;
    const char* value;
};

const LocaleTyped localeTyped[] = {
    {"en_US", "1.5", "num 1.5"},
    {"en_US", "1,5", "str 1,5"},
    {"en_US", "3/4/2024", "date 2024-03-04 00:00:00"},
    {"en_US", "3/4/2024 10:45 AM", "date 2024-03-04 10:45:00"},
    {"en_US", "2024/3/4", "str 2024/3/4"},
    {"de_DE", "1.5", "str 1.5"},
    {"de_DE", "1,5", "num 1.5"},
    {"de_DE", "1.500", "num 1500"},
    {"de_DE", "3.4.2024", "date 2024-04-03 00:00:00"},
    {"de_DE", "3.4.24 10:45", "date 2024-04-03 10:45:00"},
    // a "." that groups no thousands is the decimal point every reader of
    // the program reads, as a numeric keypad types it
    {"fr_FR", "1.5", "num 1.5"},
    {"fr_FR", "1,5", "num 1.5"},
    {"fr_FR", "1\u202F500,5", "num 1500.5"},
    {"fr_FR", "3/4/2024", "date 2024-04-03 00:00:00"},
    {"sv_SE", "1.5", "num 1.5"},
    {"sv_SE", "1,5", "num 1.5"},
    {"sv_SE", "2024-03-04", "date 2024-03-04 00:00:00"},
    {"sv_SE", "2024-3-4 9:05", "date 2024-03-04 09:05:00"},
    {"ja_JP", "1.5", "num 1.5"},
    {"ja_JP", "1,5", "str 1,5"},
    {"ja_JP", "2024/3/4", "date 2024-03-04 00:00:00"},
    {"ja_JP", "2024/03/04 9:05", "date 2024-03-04 09:05:00"},
};

// Sheet "Liste": Art, Neu (empty), Zahl (7), Datum (2020-01-01 shown
// yyyy-mm-dd); records r1..rN.
const char* const routesBook = R"py(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
ws.append(["Art", "Neu", "Zahl", "Datum"])
for i in range(int(sys.argv[2])):
    ws.append(["r%d" % (i + 1), None, 7, datetime.datetime(2020, 1, 1)])
    ws.cell(ws.max_row, 4).number_format = "yyyy-mm-dd"
wb.save(sys.argv[1])
)py";

// For each argument path|sheet|column|first row|rows: a line per cell, its
// value as LocaleTyped gives it.
const char* const routeValues = R"py(
import sys, datetime, openpyxl
for arg in sys.argv[1:]:
    path, sheet, col, first, rows = arg.split("|")
    ws = openpyxl.load_workbook(path)[sheet]
    for r in range(int(first), int(first) + int(rows)):
        v = ws.cell(r, int(col)).value
        if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
            print("date %s" % v)
        elif isinstance(v, (int, float)):
            print("num %.15g" % v)
        else:
            print("str %s" % v)
)py";

} // namespace

// A locale's own writing of a number or a date, typed into the grid, is the
// same value on every route into a workbook, as a sheet of that locale takes
// typed input: a new workbook, a sheet added to the user's workbook, the
// user's sheet where it held nothing, over a number and over a date; a "."
// or "," that groups the locale's thousands where it groups nothing leaves
// the text, as every reader of the program finds no number there. Each locale
// runs as a user's copy runs it.
TEST(ExGridOfficeTypedNumbers, ALocalesOwnNumbersAndDatesAreTheSameValuesOnEveryRoute)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    for (const LocaleTyped& c : localeTyped)
        if (jobs.empty() || jobs.back().locale != QLatin1String(c.locale))
            jobs.push_back({QString::fromLatin1(c.locale), QString()});
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("ExGridOfficeTypedLocaleChild.Routes"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " locales failed:" << testsupport::LocaleChildFailures(failed);
}

TEST(ExGridOfficeTypedLocaleChild, Routes)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    const QString locale = QLocale::system().name();
    std::vector<const LocaleTyped*> cases;
    for (const LocaleTyped& c : localeTyped)
        if (locale == QLatin1String(c.locale))
            cases.push_back(&c);
    ASSERT_FALSE(cases.empty()) << locale.toStdString();
    const int n = int(cases.size());
    const QString users = MadeBook(routesBook, QStringLiteral("routes.xlsx"), {QString::number(n)});
    {
        auto grid = LoadedSheet(users, QStringLiteral("Liste"));
        for (int i = 0; i < n; ++i)
            for (int col = 1; col <= 3; ++col)
                grid->SetCells(col, i + 1, QString::fromUtf8(cases[size_t(i)]->text));
        grid->SaveToXLSSheet(users, QStringLiteral("Liste"));
    }
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetColCount(1);
    grid->SetRowCount(n);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    for (int i = 0; i < n; ++i)
        grid->SetCells(0, i, QString::fromUtf8(cases[size_t(i)]->text));
    const QString fresh = TestFolder() + QStringLiteral("/fresh.xlsx");
    grid->SaveToXLS(fresh);
    grid->SaveToXLSSheet(users, QStringLiteral("Export"));
    const QString count = QString::number(n);
    const QStringList routes{QStringLiteral("a new workbook"), QStringLiteral("a sheet added to the user's workbook"),
                             QStringLiteral("the user's sheet where it held nothing"), QStringLiteral("over a number"),
                             QStringLiteral("over a date")};
    const QStringList seen =
        RunPython(routeValues, {fresh + "|Sheet1|1|1|" + count, users + "|Export|1|1|" + count, users + "|Liste|2|2|" + count,
                                users + "|Liste|3|2|" + count, users + "|Liste|4|2|" + count})
            .trimmed()
            .split(u'\n');
    ASSERT_EQ(seen.size(), routes.size() * n);
    for (qsizetype route = 0; route < routes.size(); ++route)
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(seen[route * n + i].toStdString(), cases[size_t(i)]->value)
                << locale.toStdString() << " \"" << cases[size_t(i)]->text << "\" on " << routes[route].toStdString();
}
