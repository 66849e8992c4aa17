// A model of office round trips: a workbook written by openpyxl holds values
// of every kind (texts, texts in cells formatted "@", whole and decimal
// numbers, dates, times, Booleans, and texts that merely look like numbers);
// the grid loads its sheet, generated acts sort, edit, move and hide rows and
// columns, and after each act the grid is exported back into the same sheet
// and read by openpyxl. The rules, settled from what the user wrote, not from
// the code:
// - the grid shows each value in its own text form in the user's locale
//   (drawn per seed from every locale the toolkit knows): numbers as plain
//   decimals, dates in the locale's order and separator with the year in
//   full, times of day as the locale's time alone on its clock (its own
//   designator on a 12-hour clock; no date, as the sheet shows them), "True"
//   and "False";
// - a value written back unchanged keeps its kind wherever a sort or a move
//   put its row; an edited text becomes a number, date, time or Boolean only
//   when it is that value's own text form, and stays a text in a cell
//   formatted as text and wherever a number would lose what was typed
//   (00123, +1, -0, 3.14159265358979323846); a number typed with an
//   exponent or with trailing zeros (1e5; 1.50 where "." is the locale's
//   decimal sign or separates no thousands, as every reader of the program
//   reads it) becomes that number, and a
//   cell of the general format takes the format that shows it as typed
//   ("0E+0", "0.00"), which stays with the record's cell wherever a sort or
//   a move puts it, also when another value is typed over it later;
// - an export into the sheet with a hidden row or column is refused naming
//   the sheet row or column, and leaves the file as it was;
// - the table need not start at A1 (each seed draws where its header stands):
//   every export writes each cell at the address it was read from, and a
//   refusal names the sheet's own row and column;
// - dates include the edges of the 1900 date system (1900-01-01, the last
//   day of February 1900 and the first of March) and days before 1900, which
//   keep their day both ways;
// - beside each record a formula: in some workbooks the same formula of its
//   own row in every row, in others formulas that differ from row to row
//   (its own row's double, an error, =NA()); openpyxl stores them without
//   results, LibreOffice's copy of the workbook (some seeds start from it)
//   with their results. A record exported back into another row keeps its
//   formula: one that computes the same in any row (=1/0, =NA()) goes with
//   it; one of its own row stays where its own, moved with its row, is the
//   formula standing there. Otherwise the export is refused naming the
//   formula's cell, and the file stays byte for byte (the user saves to a
//   new file instead);
// - in other workbooks each record's formula names its own row with "$"
//   (=D$5*2): a record's formula never reads another record, so once any
//   record stands in another row than the file has it, the export is
//   refused naming a formula's cell;
// - a record removed in the grid: the records below it move up (their
//   formulas as above), and the rows below the last record are emptied,
//   their formulas too;
// - no formula of the workbook keeps a stored result that is wrong after an
//   export: a reader of stored results sees what LibreOffice computes from
//   the saved cells, or no result;
// - a workbook saved as .xls (LibreOffice's "Excel 97" copy) shows every
//   value as the .xlsx does; an export into it is refused naming the file
//   (workbooks are written as .xlsx), and the file stays byte for byte;
// - the table's sheet is one of two data sheets (which one, per seed): the
//   other keeps every cell through every export;
// - beside the header a total of hours formatted [h]:mm, at the serials
//   59 to 61 days: the grid shows it as hours and minutes in the locale's
//   time separator ("1450:00"), and it keeps its serial; a total the user
//   types over it in that form (hours, minutes, the seconds when there are
//   any) stays a duration: the sheet holds it in days with its format, and
//   the formula over it computes the new hours;
// - two cells of a record merged in the grid and exported: the covered cell
//   keeps its own value (the range is split again after the export);
// - formulas elsewhere keep their text, and what they compute (latest date,
//   Booleans that are true, the sum of times, texts among postcodes, the sum
//   of amounts) equals what the model's values give: computed from the kinds
//   openpyxl reads after each export, and computed by LibreOffice itself
//   (every export kept, all recomputed by one start of LibreOffice at the end);
// - in some workbooks a formula on sheet Calc and a defined name read the
//   first record's amount by its address (in some a formula over a span of
//   sheets reads it on both data sheets, the loaded one named first by the
//   workbook's order and after the colon), as do a name of a name and a
//   name holding OFFSET, and a hyperlink on sheet Calc points at it: once
//   another record stands in the first data row (sorted, moved, or the
//   first one removed), the export is refused naming that row (a formula
//   that reads it, or the hyperlink that points at it) and the file stays
//   byte for byte, for the formula would read another record; otherwise
//   they read the same record, and LibreOffice computes what the stored
//   result says;
// - in others a formula on sheet Calc picks the first amount out of all
//   the amounts by its position (INDEX): once any record stands in another
//   row than the file has it, the export is refused naming that formula and
//   the rows it reads, and the file stays byte for byte; sums, counts and
//   the latest date over the same amounts read them in any order;
// - columns moved, swapped, inserted and removed in the grid: exported
//   back, each sheet column holds what its grid column holds, the heading,
//   every value with its kind and its number format (the date column's
//   dates stay dates wherever it goes), an inserted column nothing, and the
//   columns right of the last are emptied; a later export takes nothing
//   along again. Where a formula of the workbook (on the same sheet, on
//   sheet Calc, a defined name) reads or stands in a sheet column that
//   would then hold other cells, the export is refused naming the formula,
//   and the file stays byte for byte; formulas over columns that keep
//   their cells are no reason to refuse. Some workbooks hold no formula
//   beside the records (nor the sum beside the header), and in some of
//   those the formulas of sheet Calc read the other data sheet only;
// - records added in the grid stand below the rows the workbook was made
//   with, which the formulas over the records (sheet Calc's, the sum beside
//   the header) name by address: an export that would take one of the
//   file's records into those rows from below them, or one of theirs out,
//   is refused naming the formula and the rows, and the file stays byte for
//   byte; records that change places among those rows are kept, for sums,
//   counts and the latest date read them in any order (in some workbooks
//   sheet Calc also sums the amounts through a name of a name and over a
//   span of both data sheets: their stored results are what LibreOffice
//   computes, or none);
// - in some workbooks the fields' cells take other number formats
//   (currency, percent, fractions, text, custom sections, long and short
//   dates, 12-hour times): the grid shows the same plain forms, every value
//   keeps its cell's format wherever it goes, and a value typed into a cell
//   formatted as text stays a text;
// - in some workbooks a title stands above the heading (the grid's fixed
//   rows are the title and the heading): it stays above the first field's
//   heading through every act;
// - in some the table has a totals row summing the amounts by their
//   column's name (the grid's fixed footer): it stays below the records,
//   and LibreOffice computes the sum of the amounts there; a record added
//   above it or one removed would move it, so the export is refused naming
//   the table, and the user takes the added record away or puts the
//   removed one back in its place;
// - in some the grid saves without its fixed cells: its fixed rows (the
//   title, the heading, the total of hours beside it) are not written, so
//   a total typed there stays the grid's own and the file keeps the one it
//   had, while every record is written at the row it was read from and a
//   heading goes with its column wherever a column act puts it;
// - before some exports another office program holds the workbook (its
//   lock file or its owner file beside it, naming its user): the export
//   is refused naming that user, or for its records' readers, and the file
//   stays byte for byte with nothing left beside it;
// - in some the records' kinds (Art) are rich text, a bold "r" before the
//   record's number: a cell the grid did not change keeps its runs
//   wherever its record or its column goes;
// - in some the codes of every third record are runs of their own (a bold
//   first character) and the next record's code is the same plain text: the
//   runs go with their record's cell wherever it goes, and a code typed
//   anew (or a record added with the same code) takes none;
// - in some other programs' readers of the records stand beside them (the
//   shared table of them): drop-down lists typed in, over all the records
//   the workbook was made with (by range or through a name) or over the
//   first two, a defined name without "$" used in three cells, conditional
//   formats over the amounts comparing each row with its neighbour above or
//   below. Each stays as it was through every export; a list reads its
//   rows as a whole, in any order, so only a record entering or leaving
//   them refuses the export; a use of the relative name reads the row as
//   far down as its cell, and a conditional format each row of its range
//   (the row it formats, whichever record stands there) and its neighbour,
//   so a use's row or a neighbour row holding another record or none (its
//   record removed) refuses it, naming the reader, with the file byte for
//   byte (the user then moves the records back and the export is
//   written); a row below the records filled by a record the user added is
//   what the user changed, and its readers read it. A column they
//   read that the grid moved refuses the export as for formulas.
//   LibreOffice computes in each use of the name the amount of the record
//   in its row.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/OfficeRecordReaders.h"
#include "tests/support/PythonCheck.h"
#include "tests/support/TempExeFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <functional>
#include <random>
#include <set>

using testsupport::RunPython;
using testsupport::TestFolder;

namespace {

enum class Kind { Text, Number, Date, Time, Boolean };

struct Field {
    QString text;     // as the grid shows it
    Kind kind;        // what the sheet holds
    QDate date = {};  // the date of a date
    QTime time = {};  // the time of a time
    QString format = QStringLiteral("General"); // the number format of its cell (of a code)
};

constexpr int FieldCount = 8;
using Record = std::array<Field, FieldCount>;

constexpr int ArtCol = 0, PlzCol = 1, MengeCol = 2, DatumCol = 3, AktivCol = 4, AnteilCol = 5, ZeitCol = 6, CodeCol = 7;

// Decimal numbers and the plain decimal that shows each.
const std::pair<double, const char*> Decimals[] = {{1.5, "1.5"},     {0.0001, "0.0001"}, {100000, "100000"}, {2.25, "2.25"},
                                                   {-1, "-1"},       {0.1, "0.1"},       {1000000, "1000000"}};
// Texts that read as numbers (the workbook holds them as texts), and the
// number format a number typed so shows: none where the number would lose
// what was written, and the text stays; a leading plus is typed input a
// sheet stores as the number.
const std::pair<const char*, const char*> NumberLikeTexts[] = {
    {"00123", nullptr}, {"+1", "General"},    {"-0", nullptr},  {"1e5", "0E+0"},    {"1.50", "0.00"},
    {"3.14159265358979323846", nullptr},    {"007", nullptr}, {"0042", nullptr}, {"A-17", nullptr}};

// How a user of a locale writes a date and a time of day, as the toolkit
// describes the locale: its order of day, month and year, the separators
// between them, which fields take two digits, and its clock with the
// designator where the locale puts it. The year is written in full; words,
// names and zones of the locale's own formats are no part of a value.
struct LocaleForms {
    QLocale locale;
    bool yearFirst = false, monthFirst = false, dayPadded = false, monthPadded = false, hourPadded = false;
    bool twelveHour = false, markerFirst = false;
    QChar dateSeparator = u'/', timeSeparator = u':';

    explicit LocaleForms(const QLocale& L) : locale(L)
    {
        const QString date = L.dateFormat(QLocale::ShortFormat);
        const qsizetype d = date.indexOf(u'd'), m = date.indexOf(u'M'), y = date.indexOf(u'y');
        yearFirst = y < m && y < d;
        monthFirst = !yearFirst && m < d;
        dayPadded = date.mid(d, 2) == QLatin1String("dd");
        monthPadded = date.mid(m, 2) == QLatin1String("MM");
        const qsizetype first = std::min({d, m, y});
        const qsizetype second = std::min({d == first ? date.size() : d, m == first ? date.size() : m, y == first ? date.size() : y});
        dateSeparator = separator(date, first, second, u'/');
        const QString time = L.timeFormat(QLocale::LongFormat);
        qsizetype h = time.indexOf(u'h');
        twelveHour = h >= 0 && (time.contains(QLatin1String("AP")) || time.contains(QLatin1String("ap"))) && !L.amText().isEmpty();
        if (h < 0)
            h = time.indexOf(u'H');
        hourPadded = time.mid(h, 2) == QLatin1String("HH") || time.mid(h, 2) == QLatin1String("hh");
        timeSeparator = separator(time, h, time.indexOf(u'm', h), u':');
        markerFirst = twelveHour && std::max(time.indexOf(QLatin1String("AP")), time.indexOf(QLatin1String("ap"))) < h;
    }

    // The first character after the field at From and before To that is no
    // letter, blank, quote or invisible mark.
    static QChar separator(const QString& Format, qsizetype From, qsizetype To, QChar Fallback)
    {
        bool quoted = false;
        qsizetype i = From;
        while (i < Format.size() && Format[i] == Format[From])
            ++i;
        for (; i < To && i < Format.size(); ++i) {
            const QChar c = Format[i];
            if (c == u'\'')
                quoted = !quoted;
            else if (!quoted && !c.isLetterOrNumber() && !c.isSpace() && c.category() != QChar::Other_Format)
                return c;
        }
        return Fallback;
    }

    QChar decimal() const
    {
        const QChar own = locale.decimalPoint().isEmpty() ? QChar(u'.') : locale.decimalPoint()[0];
        return own == u'.' || own == u',' ? own : QChar(u',');
    }

    static QString two(int N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); }

    QString dateText(const QDate& D) const
    {
        const QString day = dayPadded ? two(D.day()) : QString::number(D.day());
        const QString month = monthPadded ? two(D.month()) : QString::number(D.month());
        const QString year = QStringLiteral("%1").arg(D.year(), 4, 10, QLatin1Char('0'));
        const QString sep(dateSeparator);
        if (yearFirst)
            return year + sep + month + sep + day;
        return (monthFirst ? month + sep + day : day + sep + month) + sep + year;
    }

    QString timeText(const QTime& T) const
    {
        const int hour = twelveHour ? (T.hour() % 12 == 0 ? 12 : T.hour() % 12) : T.hour();
        const QString sep(timeSeparator);
        const QString clock = (hourPadded ? two(hour) : QString::number(hour)) + sep + two(T.minute()) + sep + two(T.second());
        QString written = clock;
        if (twelveHour) {
            const QString marker = T.hour() < 12 ? locale.amText() : locale.pmText();
            written = markerFirst ? marker + u' ' + clock : clock + u' ' + marker;
        }
        // A time of day shows as the time alone, midnight too.
        return written;
    }
};

// Code I of NumberLikeTexts as the user types it: a number where the number
// keeps every digit written, with the format that shows them.
Field TypedCode(size_t I)
{
    const auto& [text, format] = NumberLikeTexts[I];
    Field typed{QString::fromLatin1(text), format ? Kind::Number : Kind::Text};
    if (format)
        typed.format = QString::fromLatin1(format);
    return typed;
}

class Generator {
public:
    Generator(unsigned Seed, const LocaleForms& Forms) : rng_(Seed), forms_(Forms) {}
    int below(int N) { return std::uniform_int_distribution<int>(0, N - 1)(rng_); }

    Field plz() { return {QStringLiteral("%1").arg(below(100000), 5, 10, QLatin1Char('0')), Kind::Text}; }
    Field menge() { return {QString::number(below(5000)), Kind::Number}; }
    // A workbook counting its dates from 1904 holds none before 1904; its
    // edges are its first day and the leap day of that year.
    void countFrom1904() { date1904_ = true; }
    Field datum()
    {
        static const QDate edges[] = {QDate(1900, 1, 1), QDate(1900, 2, 28), QDate(1900, 3, 1), QDate(1800, 6, 15), QDate(1899, 12, 29)};
        static const QDate edges1904[] = {QDate(1904, 1, 1), QDate(1904, 2, 29), QDate(1904, 3, 1)};
        const QDate d = below(4) != 0 ? QDate(2020, 1, 1).addDays(below(2000))
                        : date1904_   ? edges1904[below(std::size(edges1904))]
                                      : edges[below(std::size(edges))];
        return {forms_.dateText(d), Kind::Date, d};
    }
    Field aktiv() { return {below(2) ? QStringLiteral("True") : QStringLiteral("False"), Kind::Boolean}; }
    // A decimal shows the locale's decimal separator ("," where the locale's
    // own is neither "," nor ".").
    Field anteil()
    {
        QString text = QString::fromLatin1(Decimals[below(std::size(Decimals))].second);
        return {text.replace(u'.', forms_.decimal()), Kind::Number};
    }
    Field zeit()
    {
        const QTime t(below(24), below(60), 1 + below(59));
        return {forms_.timeText(t), Kind::Time, {}, t};
    }
    Field code() { return {QString::fromLatin1(NumberLikeTexts[below(std::size(NumberLikeTexts))].first), Kind::Text}; }
    Field typedCode() { return locally(TypedCode(below(std::size(NumberLikeTexts)))); }

    Record record(int Id)
    {
        return {Field{QStringLiteral("r%1").arg(Id), Kind::Text}, plz(), menge(), datum(), aktiv(), anteil(), zeit(), code()};
    }

    // A new value for a field as a user types it in the grid's own forms;
    // the kind is what the rules make of it.
    Field edit(int Col)
    {
        switch (Col) {
        case PlzCol: return below(2) ? plz() : Field{QString::number(10000 + below(90000)), Kind::Text};
        case MengeCol: return below(3) ? menge() : Field{QStringLiteral("00%1").arg(below(100)), Kind::Text};
        case DatumCol: return datum();
        case AktivCol: return aktiv();
        case AnteilCol: return anteil();
        case ZeitCol: return zeit();
        case CodeCol: return below(2) ? typedCode() : Field{QString::number(below(1000)), Kind::Number};
        default: return {QStringLiteral("Art %1").arg(below(1000)), Kind::Text};
        }
    }

    // A record added below the others and typed in, field by field: where
    // the sheet holds no cell (none formatted as text), a postcode without
    // a leading zero is a number, and a code a number where the number
    // keeps every digit written.
    Record added(int Id)
    {
        Record r = record(Id);
        if (!r[PlzCol].text.startsWith(u'0'))
            r[PlzCol].kind = Kind::Number;
        r[CodeCol] = typed(r[CodeCol].text);
        return r;
    }
    Field typed(const QString& Code) const
    {
        for (size_t i = 0; i < std::size(NumberLikeTexts); ++i)
            if (Code == QLatin1String(NumberLikeTexts[i].first))
                return locally(TypedCode(i));
        return {Code, Kind::Text};
    }

private:
    // "1.50" is a number where "." is the locale's decimal sign, and where it
    // separates no thousands (fr_FR, sv_SE, pt_PT: the decimal point a
    // numeric keypad types, as every reader of the program reads it); where
    // "." groups thousands (de_DE) it groups nothing here and the text stays
    // a text
    Field locally(const Field& Typed) const
    {
        if (Typed.kind == Kind::Number && Typed.text.contains(u'.') && forms_.decimal() != u'.' &&
            forms_.locale.groupSeparator() == QStringLiteral("."))
            return {Typed.text, Kind::Text};
        return Typed;
    }

    std::mt19937 rng_;
    const LocaleForms& forms_;
    bool date1904_ = false;
};

// Writes the records into the sheet named from the origin given (PLZ
// formatted "@", dates, times), a formula beside each record (the same one
// of its own row in every row, or one of three that differ, or none), a sum
// (unless no formula stands beside the records) and a total of hours beside
// the header, the records again in reverse on a second data sheet, and
// formulas on sheet Calc over the table, or over the second data sheet
// (which then holds the total too). Some workbooks count their dates from
// 1904; in some the heading and the records' fields are a table, with a
// totals row summing the amounts in some; in some a title stands above the
// heading; in some the fields' cells have other number formats.
const char* const MakeBook = R"PY(
import sys, json, datetime, openpyxl
from openpyxl.utils import get_column_letter as L
path, records, top, left = sys.argv[1], json.load(open(sys.argv[2])), int(sys.argv[3]), int(sys.argv[4])
sheet, beside, total = sys.argv[5], sys.argv[6], float(sys.argv[7])
otherName = "Lager" if sheet == "Data" else "Data"
formats = json.loads(sys.argv[14])
read = otherName if sys.argv[9] == "other" else sheet
wb = openpyxl.Workbook()
ws = wb.active
ws.title = sheet
def col(k): return L(left + k)
def fill(ws, records):
    for k, name in enumerate(["Art", "PLZ", "Menge", "Datum", "Aktiv", "Anteil", "Zeit", "Code"] + (["Doppelt"] if beside != "none" else [])):
        ws.cell(top, left + k, name)
    for i, r in enumerate(records):
        row = top + 1 + i
        values = [r["art"], r["plz"], r["menge"], datetime.datetime.strptime(r["datum"], "%Y-%m-%d"), r["aktiv"] == "True",
                  r["anteil"], datetime.datetime.strptime(r["zeit"], "%H:%M:%S").time(), r["code"]]
        for k, v in enumerate(values):
            ws.cell(row, left + k, v)
        ws.cell(row, left + 1).number_format = "@"
        ws.cell(row, left + 3).number_format = "DD.MM.YYYY"
        ws.cell(row, left + 6).number_format = "hh:mm:ss"
        for k, f in formats.items():
            ws.cell(row, left + int(k)).number_format = f
        own = "=%s%d*2" % (col(2), row)
        if beside != "none":
            ws.cell(row, left + 8, {"uniform": own, "absolute": "=%s$%d*2" % (col(2), row)}.get(beside, [own, "=1/0", "=NA()"][i % 3]))
fill(ws, records)
other = wb.create_sheet(otherName)
fill(other, list(reversed(records)))
first, last = top + 1, top + len(records)
def span(k): return "%s!%s%d:%s%d" % (read, col(k), first, col(k), last)
if beside != "none":
    ws.cell(top, left + 9, "=SUM(%s%d:%s%d)" % (col(2), first, col(2), last))
ws.cell(top, left + 10, total).number_format = "[h]:mm"
if read != sheet:
    other.cell(top, left + 10, total).number_format = "[h]:mm"
calc = wb.create_sheet("Calc")
calc["A1"] = "=MAX(%s)" % span(3)
calc["A2"] = "=COUNTIF(%s,TRUE)" % span(4)
calc["A3"] = "=SUM(%s)" % span(6)
calc["A4"] = "=SUMPRODUCT(--ISTEXT(%s))" % span(1)
calc["A5"] = "=SUM(%s)" % span(2)
calc["A6"] = "=%s!%s%d*24" % (read, col(10), top)
if sys.argv[8] == "indexed":
    calc["A7"] = "=INDEX(%s,1)" % span(2)
if sys.argv[10] == "1904":
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    wb.epoch = CALENDAR_MAC_1904
if sys.argv[12] == "titled":
    ws.cell(top - 1, left, "Bestand März")
if sys.argv[11] == "table":
    from openpyxl.worksheet.table import Table
    totals = sys.argv[13] == "totals"
    t = Table(displayName="Bestand", ref="%s%d:%s%d" % (col(0), top, col(7), last + (1 if totals else 0)),
              totalsRowCount=1 if totals else None)
    if totals:
        ws.cell(last + 1, left, "Summe")
        ws.cell(last + 1, left + 2, "=SUBTOTAL(109,Bestand[Menge])")
        t._initialise_columns()
        for column, name in zip(t.tableColumns, ["Art", "PLZ", "Menge", "Datum", "Aktiv", "Anteil", "Zeit", "Code"]):
            column.name = name
        t.tableColumns[0].totalsRowLabel = "Summe"
        t.tableColumns[2].totalsRowFunction = "sum"
    ws.add_table(t)
if sys.argv[8] == "pointed":
    from openpyxl.workbook.defined_name import DefinedName
    calc["A7"] = "=%s!%s%d" % (sheet, col(2), first)
    wb.defined_names.append(DefinedName("ErsteMenge", attr_text="%s!$%s$%d" % (sheet, col(2), first)))
if sys.argv[8] == "spanned":
    # the first amount of both data sheets, the loaded one first by the
    # workbook's order but named after the colon
    calc["A7"] = "=SUM(%s:%s!%s%d)" % (otherName, sheet, col(2), first)
if sys.argv[16] == "summed":
    # the sum of the amounts through a name of a name, and over a span of
    # both data sheets
    from openpyxl.workbook.defined_name import DefinedName
    wb.defined_names.append(DefinedName("Mengen", attr_text="SUM(%s!$%s$%d:$%s$%d)" % (sheet, col(2), first, col(2), last)))
    wb.defined_names.append(DefinedName("MengenDoppelt", attr_text="Mengen*2"))
    calc["A8"] = "=MengenDoppelt"
    calc["A9"] = "=SUM(%s:%s!%s%d:%s%d)" % (wb.sheetnames[0], wb.sheetnames[1], col(2), first, col(2), last)
if sys.argv[8] in ("pointed", "spanned"):
    # the first amount through a name of a name and a name holding OFFSET
    # from the amounts' heading, and a hyperlink to it
    from openpyxl.workbook.defined_name import DefinedName
    from openpyxl.worksheet.hyperlink import Hyperlink
    wb.defined_names.append(DefinedName("ErsteZelle", attr_text="%s!$%s$%d" % (sheet, col(2), first)))
    wb.defined_names.append(DefinedName("ErsteDoppelt", attr_text="ErsteZelle*2"))
    wb.defined_names.append(DefinedName("ErsteVersetzt", attr_text="OFFSET(%s!$%s$%d,1,0)*3" % (sheet, col(2), top)))
    calc["A8"], calc["A9"], calc["B1"] = "=ErsteDoppelt", "=ErsteVersetzt", "Erste Menge"
    calc["B1"].hyperlink = Hyperlink(ref="B1", location="%s!%s%d" % (sheet, col(2), first))
readers = json.loads(sys.argv[17])
if readers:
    add_readers(wb, sheet, readers, first, last, col(0), col(2))
wb.save(path)
if json.loads(sys.argv[18]):
    rich_repeated(path, json.loads(sys.argv[18]))
if sys.argv[15] == "rich":
    # the kinds of the records with an even number as runs: a bold "r", the number
    import re, zipfile
    zin = zipfile.ZipFile(path)
    parts = {n: zin.read(n) for n in zin.namelist()}
    zin.close()
    xml = parts["xl/worksheets/sheet1.xml"].decode()
    for i, r in enumerate(records):
        if i % 2 == 0:
            runs = '<is><r><rPr><b/></rPr><t>r</t></r><r><t>%s</t></r></is>' % r["art"][1:]
            xml = re.sub(r'<c r="%s%d"([^>]*?) t="(?:s|inlineStr)"([^>]*)>(?:<v>\d+</v>|<is><t>[^<]*</t></is>)</c>' % (col(0), first + i),
                         lambda m: '<c r="%s%d"%s t="inlineStr"%s>%s</c>' % (col(0), first + i, m.group(1), m.group(2), runs), xml)
    parts["xl/worksheets/sheet1.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w") as z:
        for n, b in parts.items():
            z.writestr(n, b)
)PY";

// Every cell of the table as [kind, value, number format] from its origin,
// the formulas beside the records, the formulas over them, what those
// compute from the kinds read, the total of hours, every cell of the other
// data sheet, and the cells found in columns that should hold none; the
// title above the heading and the totals row below the records, where the
// workbook has them. The
// columns stand where the last export put them: the column of each of the
// eight fields, of the formulas beside the records, of the sum and of the
// total, as offsets from the origin (-1 for one removed), and the columns
// that hold nothing.
const char* const ReadBook = R"PY(
import sys, json, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
top, left, sheet = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
pos, empties, footers = json.loads(sys.argv[5]), json.loads(sys.argv[6]), int(sys.argv[7])
ws = wb[sheet]
other = wb["Lager" if sheet == "Data" else "Data"]
def cell(v):
    # LibreOffice keeps a Boolean as the formula TRUE() or FALSE()
    if v in ("=TRUE()", "=FALSE()"): return ["bool", str(v == "=TRUE()")]
    if isinstance(v, bool): return ["bool", str(v)]
    if isinstance(v, (int, float)): return ["num", repr(float(v))]
    if isinstance(v, datetime.datetime): return ["datetime", v.date().isoformat()]
    if isinstance(v, datetime.time): return ["time", v.strftime("%H:%M:%S")]
    if v is None: return ["empty", ""]
    return [type(v).__name__, v]
def at(r, k):
    return ws.cell(r, left + pos[k]) if pos[k] >= 0 else None
def value(r, k):
    c = at(r, k)
    return c.value if c is not None else None
# rows emptied below the last record are no records
width = max(pos + empties) + 1
last = ws.max_row
while last > top and all(ws.cell(last, left + k).value is None for k in range(width)):
    last -= 1
# the totals row below the records
last -= footers
footer = [value(last + 1, 0), value(last + 1, 2)] if footers else []
title = value(top - 1, 0) if top > 1 else None
rows = [[cell(value(r, k)) + [at(r, k).number_format if at(r, k) is not None else ""] for k in range(8)] for r in range(top, last + 1)]
data = rows[1:]
dates = [value(r, 3) for r in range(top + 1, last + 1) if isinstance(value(r, 3), datetime.datetime)]
times = [value(r, 6) for r in range(top + 1, last + 1) if isinstance(value(r, 6), datetime.time)]
amounts = [value(r, 2) for r in range(top + 1, last + 1)]
computed = {
    "latest": max(dates).date().isoformat() if dates else "",
    "active": sum(1 for r in data if r[4][:2] == ["bool", "True"]),
    "seconds": sum(t.hour * 3600 + t.minute * 60 + t.second for t in times),
    "postcodeTexts": sum(1 for r in data if r[1][0] == "str"),
    "amounts": sum(a for a in amounts if isinstance(a, (int, float)) and not isinstance(a, bool)),
}
calc = wb["Calc"]
formulas = [value(top, 9)] + [calc["A%d" % i].value for i in range(1, 7)]
beside = [value(r, 8) for r in range(top + 1, last + 1)]
total = at(top, 10)
days = None if total is None else total.value.total_seconds() / 86400 if isinstance(total.value, datetime.timedelta) else total.value
stray = [[ws.cell(r, left + k).coordinate, repr(ws.cell(r, left + k).value)] for r in range(top, ws.max_row + 1) for k in empties
         if ws.cell(r, left + k).value is not None]
# the runs of each record's kind: "*r|2" (a bold run, a plain one), or "plain"
import zipfile, posixpath, xml.etree.ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
z = zipfile.ZipFile(sys.argv[1])
book = ET.fromstring(z.read("xl/workbook.xml"))
rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
rid = [s.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id") for s in book.find("m:sheets", ns) if s.get("name") == sheet][0]
target = [r.get("Target") for r in rels if r.get("Id") == rid][0]
part = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join("xl", target))
def runs(node):
    rs = node.findall("m:r", ns)
    if not rs: return "plain"
    def bold(r):
        b = r.find("m:rPr/m:b", ns)
        return b is not None and b.get("val", "true") in ("true", "1")
    return "|".join(("*" if bold(r) else "") + "".join(t.text or "" for t in r.findall("m:t", ns)) for r in rs)
shared = [runs(si) for si in ET.fromstring(z.read("xl/sharedStrings.xml"))] if "xl/sharedStrings.xml" in z.namelist() else []
cells = {}
for c in ET.fromstring(z.read(part)).iter("{%s}c" % ns["m"]):
    if c.get("t") == "s":
        cells[c.get("r")] = shared[int(c.find("m:v", ns).text)]
    elif c.get("t") == "inlineStr":
        cells[c.get("r")] = runs(c.find("m:is", ns))
art = [cells.get(at(r, 0).coordinate, "plain") if at(r, 0) is not None else "plain" for r in range(top + 1, last + 1)]
code = [cells.get(at(r, 7).coordinate, "plain") if at(r, 7) is not None else "plain" for r in range(top + 1, last + 1)]
print(json.dumps({"rows": rows, "computed": computed, "formulas": formulas, "beside": beside, "footer": footer, "title": title, "art": art,
                  "code": code, "readers": readers_of(wb, sheet),
                  "total": [days if isinstance(days, (int, float)) else repr(days), total.number_format if total is not None else ""],
                  "other": [[c.coordinate, repr(c.value)] for row in other.iter_rows() for c in row if c.value is not None],
                  "stray": stray}))
)PY";

// What the formulas of one export compute, by the model's values.
struct Results {
    QString latest; // ISO date
    int active = 0;
    qint64 seconds = 0;
    int postcodeTexts = 0;
    double amounts = 0;
};

// One export kept for LibreOffice, with what its formulas must give.
struct KeptExport {
    QString path;
    QString besideSum; // the sheet and address of the sum beside the header ("Data!J1"), or of the table's totals
    double hours = 0;  // the total of hours beside the header
    Results expected;
    double sheetAmounts = 0; // what the sum beside the header (or the totals) gives
    QString log;
    // what the cells using the relative name read: the amounts of the first
    // records (none where the workbook has no such name)
    QJsonArray uses = {};
};

// What LibreOffice computed, read from its own save of each workbook: the
// formulas' results as numbers (days for dates and times).
const char* const ReadComputed = R"PY(
import sys, json, datetime, openpyxl
from openpyxl.utils.datetime import to_excel
# a serial of the workbook's own date system (1900 or 1904)
def days(v, epoch):
    return to_excel(v, epoch) if isinstance(v, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)) else v
out = []
for arg in sys.argv[1:]:
    path, beside, kept = arg.split("|")
    wb = openpyxl.load_workbook(path, data_only=True)
    calc = wb["Calc"]
    values = [days(calc["A%d" % i].value, wb.epoch) for i in range(1, 7)]
    # the serials count from the day LibreOffice's copy counts them from
    base = datetime.date(1904, 1, 1) if wb.epoch.year == 1904 else datetime.date(1899, 12, 30)
    latest = (base + datetime.timedelta(days=round(values[0]))).isoformat() if values[0] else ""
    # the results the export stored: each none or what LibreOffice computes
    formulas, stored = openpyxl.load_workbook(kept), openpyxl.load_workbook(kept, data_only=True)
    wrong = []
    for ws in formulas.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if not (isinstance(c.value, str) and c.value.startswith("=")):
                    continue
                v, w = days(stored[ws.title][c.coordinate].value, stored.epoch), days(wb[ws.title][c.coordinate].value, wb.epoch)
                if v is not None and v != w and not (isinstance(v, (int, float)) and isinstance(w, (int, float)) and abs(v - w) <= 1e-9 * max(1, abs(v))):
                    wrong.append("%s!%s holds %r, computes %r" % (ws.title, c.coordinate, v, w))
    out.append({"latest": latest, "active": values[1], "seconds": round(values[2] * 86400), "postcodeTexts": values[3],
                "amounts": values[4], "hours": values[5], "beside": wb[beside.split("!")[0]][beside.split("!")[1]].value if beside else None,
                "uses": [calc["C%d" % i].value for i in range(1, 4)], "wrong": "; ".join(wrong)})
print(json.dumps(out))
)PY";

void expectResults(const QJsonObject& Computed, const Results& Expected, const QString& Log)
{
    EXPECT_EQ(Computed["latest"].toString(), Expected.latest) << Log.toStdString();
    EXPECT_EQ(Computed["active"].toInt(), Expected.active) << Log.toStdString();
    EXPECT_EQ(qint64(Computed["seconds"].toDouble()), Expected.seconds) << Log.toStdString();
    EXPECT_EQ(Computed["postcodeTexts"].toInt(), Expected.postcodeTexts) << Log.toStdString();
    EXPECT_EQ(Computed["amounts"].toDouble(), Expected.amounts) << Log.toStdString();
}

QJsonObject recordJson(const Record& R)
{
    QJsonObject o;
    o["art"] = R[ArtCol].text;
    o["plz"] = R[PlzCol].text;
    o["menge"] = R[MengeCol].text.toInt();
    o["datum"] = R[DatumCol].date.toString(Qt::ISODate);
    o["aktiv"] = R[AktivCol].text;
    o["anteil"] = QString(R[AnteilCol].text).replace(u',', u'.').toDouble();
    o["zeit"] = R[ZeitCol].time.toString(QStringLiteral("hh:mm:ss"));
    o["code"] = R[CodeCol].text;
    return o;
}

// What openpyxl reads for a field, by the rules above.
QJsonArray expectedCell(const Field& F)
{
    switch (F.kind) {
    case Kind::Text: return {"str", F.text};
    case Kind::Number: return {"num", QString::number(QString(F.text).replace(u',', u'.').toDouble(), 'g', 17)};
    case Kind::Date: return {"datetime", F.date.toString(Qt::ISODate)};
    case Kind::Time: return {"time", F.time.toString(QStringLiteral("hh:mm:ss"))};
    case Kind::Boolean: return {"bool", F.text};
    }
    return {};
}

std::string jsonText(const QJsonArray& A) { return QJsonDocument(A).toJson(QJsonDocument::Compact).toStdString(); }
QString compact(const QJsonArray& A) { return QString::fromUtf8(QJsonDocument(A).toJson(QJsonDocument::Compact)); }

// The kind and value openpyxl read for a cell, without its number format.
QJsonArray readCell(const QJsonValue& V)
{
    QJsonArray a = V.toArray();
    while (a.size() > 2)
        a.removeLast();
    if (a.size() == 2 && a[0] == "num")
        a[1] = QString::number(a[1].toString().toDouble(), 'g', 17);
    return a;
}

// The formulas beside the records: one formula of its own row in every row,
// formulas that differ from row to row, each naming its own row with "$",
// or none (nor the sum beside the header).
enum class Beside { Uniform, Differ, Absolute, None };

// How a seed's workbook starts: the data sheet the grid loads, the formulas
// beside the records, whether LibreOffice saved the workbook first, and the
// total of hours.
struct BookStart {
    QString sheet;
    Beside beside = Beside::Differ;
    bool libreOffice = false;
    double totalDays = 0;
    bool xls = false; // the grid loads LibreOffice's .xls copy of the workbook
    // a formula and a defined name read the first record's amount by
    // address, names of names and OFFSET read it, a hyperlink points at it
    bool pointed = false;
    bool indexed = false; // a formula picks the first record's amount from the amounts by its position
    bool calcOther = false; // the formulas of sheet Calc read the other data sheet, none the table
    bool date1904 = false;  // the workbook counts its dates from 1904
    bool table = false;     // the heading and the records' fields are the table "Bestand"
    bool addRows = false;   // the user adds records (only where no formula stands beside the records)
    bool titled = false;    // a title stands above the heading: the grid's two fixed rows are the title and the heading
    bool totals = false;    // the table has a totals row, the grid's fixed footer
    int formats = 0;        // the fields' cells take the number formats of FormatSets[formats - 1]
    bool fixedNotSaved = false; // the grid exports without its fixed cells (SaveFixedCells off)
    bool rich = false;          // the kinds of the records with an even number are rich text
    // with pointed: the formula reads the first record's amount on both
    // data sheets (a span of sheets), and no name of the amount alone does
    bool spanned = false;
    // sheet Calc sums the amounts through a name of a name and over a span
    // of both data sheets: no stored result of theirs stays once an amount
    // is written
    bool summed = false;
    // readers of the records another program put beside them (indexes
    // into OfficeRecordReaders)
    std::vector<int> readers = {};
    // the codes of every third record are runs of their own, the next
    // record's code the same plain text
    bool richCodes = false;
};

// Number formats of the fields' cells other than the plain ones, by field
// (none: the plain one): currency, percent, fractions, text, a custom
// format of two sections, long and short dates, times on a 12-hour clock
// and with seconds. The grid shows each value in its own plain form under
// any of them, and a value typed there takes the cell's format (a cell
// formatted as text keeps what is typed as a text).
const char* const FormatSets[][FieldCount] = {
    {nullptr, nullptr, "\"$\"#,##0.00", "dddd, d. mmmm yyyy", nullptr, "0.00%", "h:mm AM/PM", "@"},
    {nullptr, nullptr, "#,##0.00 \"€\"", "mm/dd/yy", nullptr, "# ?/?", "h:mm:ss", "0.000;[Red]-0.000"},
};

// The columns of the loaded sheet, by what each holds: the eight fields,
// the formulas beside the records, the sum and the total of hours beside
// the header; a column the user inserted holds nothing.
constexpr int BesideColumn = 8, SumColumn = 9, TotalColumn = 10, ColumnKinds = 11, InsertedColumn = -1;

const char* const FieldNames[] = {"Art", "PLZ", "Menge", "Datum", "Aktiv", "Anteil", "Zeit", "Code"};

class RoundTrip {
public:
    RoundTrip(unsigned Seed, int Records, const QLocale& Locale, std::vector<KeptExport>& Kept, const BookStart& Start)
        : forms_(Locale), scoped_(platform::FormatSettingsFromLocale(Locale)), gen_(Seed, forms_), holders_(Seed ^ 0x5eedu), path_(TestFolder() + QStringLiteral("/model%1.xlsx").arg(Seed)), kept_(Kept),
          start_(Start), top_(Start.titled ? 2 + int(Seed % 2) : 1 + int(Seed % 3)), head_(Start.titled ? 1 : 0),
          footers_(Start.totals ? 1 : 0), left_(1 + int(Seed % 2)), totalDays_(Start.totalDays), fileTotalDays_(Start.totalDays)
    {
        if (start_.date1904)
            gen_.countFrom1904();
        QJsonArray spec;
        QJsonArray readers, richCells;
        for (int i = 0; i < Records; ++i) {
            records_.push_back(gen_.record(i));
            if (start_.richCodes && i % 3 == 1)
                records_.back()[CodeCol] = records_[size_t(i) - 1][CodeCol];
            if (start_.richCodes && i % 3 == 0) {
                richCodes_.insert(records_.back()[ArtCol].text);
                richCells.append(QStringLiteral("%1%2").arg(QChar(u'A' + left_ - 1 + CodeCol)).arg(top_ + 1 + i));
            }
            spec.append(recordJson(records_.back()));
        }
        for (const int r : start_.readers)
            readers.append(QString::fromLatin1(testsupport::OfficeRecordReaders[r].kind));
        const QString specPath = path_ + ".json";
        QFile f(specPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(spec).toJson());
        f.close();
        RunPython(QString::fromUtf8(testsupport::OfficeRecordReadersPython) + QString::fromUtf8(MakeBook), {path_, specPath, QString::number(top_), QString::number(left_), start_.sheet,
                                                besideMode(), QString::number(start_.totalDays, 'g', 17),
                                                start_.spanned   ? QStringLiteral("spanned")
                                                : start_.pointed ? QStringLiteral("pointed")
                                                : start_.indexed ? QStringLiteral("indexed")
                                                                 : QStringLiteral("plain"),
                                                start_.calcOther ? QStringLiteral("other") : QStringLiteral("table"),
                                start_.date1904 ? QStringLiteral("1904") : QStringLiteral("1900"),
                                start_.table ? QStringLiteral("table") : QStringLiteral("plain"),
                                start_.titled ? QStringLiteral("titled") : QStringLiteral("plain"),
                                start_.totals ? QStringLiteral("totals") : QStringLiteral("none"), formatsJson(),
                                start_.rich ? QStringLiteral("rich") : QStringLiteral("plain"),
                                start_.summed ? QStringLiteral("summed") : QStringLiteral("plain"), compact(readers), compact(richCells)});
        for (int i = 0; i < Records && start_.rich; i += 2)
            rich_.insert(records_[size_t(i)][ArtCol].text);
        for (int k = 0; k < ColumnKinds; ++k)
            layout_.push_back(k);
        fileLayout_ = layout_;
        if (start_.libreOffice) {
            const QStringList saved = testsupport::ConvertWithLibreOffice(QStringList{path_}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
            EXPECT_EQ(saved.size(), 1);
            if (saved.size() == 1) {
                QFile::remove(path_);
                EXPECT_TRUE(QFile::copy(saved.front(), path_));
            }
        }
        const QJsonObject made = readBook();
        for (int i = 0; i < Records; ++i) {
            EXPECT_EQ(made["art"].toArray()[i].toString(), i % 2 == 0 && start_.rich ? QStringLiteral("*r|%1").arg(i) : QStringLiteral("plain"));
            EXPECT_EQ(made["code"].toArray()[i].toString(), codeRuns(records_[size_t(i)]));
        }
        readers_ = made["readers"].toArray();
        if (start_.xls)
            path_ = xlsCopy();
        beside_ = made["beside"].toArray();
        other_ = made["other"].toArray();
        total_ = made["total"].toArray();
        formulas_ = made["formulas"].toArray();
        // each field's number format as the workbook was made: every value
        // keeps it wherever its record or column goes
        for (int c = 0; c < FieldCount; ++c)
            formats_.push_back(made["rows"].toArray()[1].toArray()[c].toArray()[2].toString());
        madeResults_ = resultsOf(records_);
        if (!start_.libreOffice) {
            EXPECT_EQ(formulas_, madeFormulas());
        }
        fileRecords_ = records_;
        madeRecords_ = nextId_ = Records;
        for (int i = 0; i < Records; ++i)
            fileKinds_.push_back(besideKind(i));
        grid_.SetColCount(FieldCount);
        grid_.SetRowCount(2 + head_);
        grid_.Loaded();
        grid_.SetFixedCols(0);
        grid_.SetFixedRows(1 + head_);
        grid_.LoadFromXLSSheet(path_, start_.sheet);
        grid_.SetFixedFooters(footers_);
        grid_.SetSaveFixedCells(!start_.fixedNotSaved);
        EXPECT_EQ(grid_.ColCount(), ColumnKinds);
        log_ << QStringLiteral("seed %1, locale %2, table at row %3 column %4 of sheet %5%6%7%8")
                    .arg(Seed)
                    .arg(Locale.name())
                    .arg(top_)
                    .arg(left_)
                    .arg(start_.sheet, QStringLiteral(", formulas beside: ") + besideMode(),
                         start_.libreOffice ? QStringLiteral(", saved by LibreOffice") : QString(),
                         (start_.calcOther ? QStringLiteral(", Calc reads the other data sheet") : QString()) +
                                                (start_.date1904 ? QStringLiteral(", dates from 1904") : QString()) +
                                                (start_.table ? QStringLiteral(", a table") : QString()) +
                                                (start_.totals ? QStringLiteral(" with a totals row") : QString()) +
                                                (start_.titled ? QStringLiteral(", a title above the heading") : QString()) +
                                                (start_.formats ? QStringLiteral(", number formats %1").arg(formatsJson()) : QString()) +
                                                (start_.fixedNotSaved ? QStringLiteral(", the fixed cells not saved") : QString()) +
                                                (start_.rich ? QStringLiteral(", kinds in rich text") : QString()))
             << (start_.xls ? QStringLiteral("loaded from LibreOffice's .xls copy") : QString());
        checkGrid();
    }

    void play(int Acts)
    {
        for (int i = 0; i < Acts && !::testing::Test::HasFailure(); ++i) {
            std::function<void()> putBack;
            switch (gen_.below(start_.addRows ? 9 : 8)) {
            case 8: putBack = addRecord(); break;
            case 7: putBack = columnAct(); break;
            case 6: editTotal(); break;
            case 0: sort(); break;
            case 1: edit(); break;
            case 2: move(); break;
            case 3: mergeAndExport(); break;
            case 4: putBack = removeRecord(); break;
            default: hide(); break;
            }
            checkGrid();
            exportAndRead();
            if (putBack && (columnsRefused() || tableRefusal() != nullptr)) {
                putBack();
                checkGrid();
                exportAndRead();
            }
            // refused for a reader beside the records, the user moves the
            // records back where the file holds them and exports again
            if (!readersRefusing().isEmpty()) {
                putRecordsBack();
                checkGrid();
                exportAndRead();
            }
        }
    }

private:
    // The records stand in the grid's rows below the heading (and the
    // title), above the totals row: the acts name them by their place from
    // 1, the sheet row top_ + that place.
    int dataRows() const { return grid_.RowCount() - 1 - head_ - footers_; }

    // The grid column that holds Kind (a field, the total, ...); -1 when
    // the user removed it.
    int columnOf(int Kind) const
    {
        const auto at = std::find(layout_.begin(), layout_.end(), Kind);
        return at == layout_.end() ? -1 : int(at - layout_.begin());
    }

    Record& recordAt(int Row)
    {
        // the record's own kind: a merged range shows its base cell's text
        // in each of its cells, and the kinds' column may be covered
        const QString id = grid_.GridCells(grid_.RealColIndex(columnOf(ArtCol)), Row + head_);
        for (Record& r : records_)
            if (r[ArtCol].text == id)
                return r;
        ADD_FAILURE() << "no record " << id.toStdString() << " in row " << Row << "\n" << log_.join(u'\n').toStdString();
        return records_.front();
    }

    void sort()
    {
        const int col = gen_.below(grid_.ColCount());
        sortBy(col, gen_.below(2));
    }

    // A column moved, swapped, inserted or removed (never the kinds' own,
    // by which the model knows its records). Gives the act that puts the
    // column back, which the user plays when the export is refused; a
    // column removed cannot be put back, so a removal the export would
    // refuse is left to the named cases.
    std::function<void()> columnAct()
    {
        const int cols = grid_.ColCount();
        const int a = gen_.below(cols), b = gen_.below(cols);
        switch (gen_.below(4)) {
        case 0: moveColumn(a, b); return [=, this] { moveColumn(b, a); };
        case 1: swapColumns(a, b); return [=, this] { swapColumns(a, b); };
        case 2:
            if (cols < 15) {
                const int at = gen_.below(cols + 1);
                insertColumn(at);
                return [=, this] { removeColumn(at); };
            }
            return {};
        default: {
            std::vector<int> without = layout_;
            without.erase(without.begin() + a);
            if (layout_[size_t(a)] != ArtCol && !columnsRefusedBy(without) && !tableColumnsRefusedBy(without))
                removeColumn(a);
            return {};
        }
        }
    }

    // A record added below the last (AddRow) and typed in. Gives the act
    // that takes the last record away again, which the user plays when
    // the export is refused (a record below the table).
    std::function<void()> addRecord()
    {
        if (dataRows() >= 12)
            return {};
        addRecordTyped(gen_.added(nextId_++));
        if (!start_.table)
            return {};
        return [this] { removeRow(dataRows()); };
    }

    // A record removed; where its table's totals row would move up, the
    // export is refused, and the user puts the record back in its place.
    std::function<void()> removeRecord()
    {
        if (dataRows() < 2)
            return {};
        const int at = 1 + gen_.below(dataRows());
        const Record record = recordAt(at);
        const bool added = added_.count(record[ArtCol].text) > 0;
        removeRow(at);
        if (!start_.totals)
            return {};
        return [=, this] { insertRecord(at, record, added); };
    }

    // A table's columns keep their settings by their place in it: a
    // column act is refused naming the table when a column of it would
    // hold anything but one of its fields (a column inserted there, or one
    // moved in from outside), which also holds when one of its fields
    // leaves it. Its fields moved among themselves take their settings
    // along, and the export saves.
    bool tableColumnsRefusedBy(const std::vector<int>& Layout) const
    {
        if (!start_.table)
            return false;
        for (int k = 0; k < FieldCount; ++k)
            if (const int held = columnHolds(Layout, k); held < 0 || held >= FieldCount)
                return true;
        return false;
    }

    // What the table refuses an export with (a column act as above, or a
    // record standing right below it, outside it: the table would not take
    // it, where an office program extends the table as the user types);
    // null when it takes the export.
    const char* tableRefusal()
    {
        if (tableColumnsRefusedBy(layout_))
            return "holds the table Bestand (";
        if (!start_.table)
            return nullptr;
        // its totals row stays where it stands: the records fill the
        // table's rows, one more or one less would move it
        if (recordsCrossMadeRows() || (start_.totals && dataRows() != madeRecords_))
            return "holds the table Bestand (";
        if (dataRows() > madeRecords_)
            return "would stand right below table Bestand (";
        return nullptr;
    }

    // The formulas over the records (the sum beside the header, those of
    // sheet Calc unless they read the other data sheet) name the rows the
    // workbook was made with by address. A record the file holds that
    // would enter or leave those rows (a record added below them, sorted
    // or moved in, pushing one of theirs out) changes what they read, so
    // the export is refused naming the formula and the rows; records that
    // only change places among those rows leave sums, counts and the
    // latest date as they were. A table's records are its rows: one that
    // would leave them, or one from below coming in, is refused naming
    // the table.
    bool recordsCrossMadeRows() { return recordsCross(madeRecords_); }
    // Whether a record the file holds would enter or leave the file's first
    // Bound record rows.
    bool recordsCross(int Bound)
    {
        for (int r = 0; r < dataRows(); ++r) {
            const int home = homeOf(r);
            if (home < int(fileRecords_.size()) && (r < Bound) != (home < Bound))
                return true;
        }
        return false;
    }

    // What the record row R (from 0) of the sheet holds: a record, or
    // nothing below the records, as the file holds it and as the export
    // would write it.
    QString fileOccupant(int R) const { return R >= 0 && R < int(fileRecords_.size()) ? fileRecords_[size_t(R)][ArtCol].text : QString(); }
    QString gridOccupant(int R) { return R >= 0 && R < dataRows() ? recordAt(R + 1)[ArtCol].text : QString(); }
    // A row that would hold another record than it holds, or none (its
    // record removed), changes what its readers read; a row below the
    // records filled with a record the user added is what the user
    // changed, and its readers read it.
    bool occupantChanged(int R)
    {
        const QString file = fileOccupant(R), grid = gridOccupant(R);
        const auto held = [&] {
            return std::any_of(fileRecords_.begin(), fileRecords_.end(), [&](const Record& Rec) { return Rec[ArtCol].text == grid; });
        };
        return file != grid && (!file.isEmpty() || held());
    }

    // The words that name each reader beside the records that would read
    // another record after the export: a list over whole rows when a record
    // enters or leaves them; a relative name's use or a conditional format
    // when a row it reads would hold another record or none.
    QStringList readersRefusing()
    {
        using testsupport::ReadsRows;
        QStringList named;
        for (const int r : start_.readers) {
            const testsupport::OfficeRecordReader& reader = testsupport::OfficeRecordReaders[r];
            bool moved = false;
            switch (reader.reads) {
            case ReadsRows::Nothing: break;
            case ReadsRows::MadeRecords: moved = recordsCross(madeRecords_); break;
            case ReadsRows::FirstTwoRecords: moved = recordsCross(2); break;
            case ReadsRows::EachUseItsRow:
                for (int row = 0; row < testsupport::RelativeNameUses; ++row)
                    moved = moved || occupantChanged(row);
                break;
            // its own row is the row it formats, whichever record stands
            // there; the neighbour of each row of its range must hold what
            // it held (the heading above the first never changes)
            case ReadsRows::RowAndRowAbove:
                for (int row = 0; row + 1 < madeRecords_; ++row)
                    moved = moved || occupantChanged(row);
                break;
            case ReadsRows::RowAndRowBelow:
                for (int row = 1; row <= madeRecords_; ++row)
                    moved = moved || occupantChanged(row);
                break;
            }
            if (moved)
                named << QString::fromLatin1(reader.named);
        }
        return named;
    }

    // The runs of a record's code as the sheet holds them: a bold first
    // character and the rest, or none.
    QString codeRuns(const Record& R) const
    {
        const QString& code = R[CodeCol].text;
        return richCodes_.count(R[ArtCol].text) ? QStringLiteral("*%1|%2").arg(code.left(1), code.mid(1)) : QStringLiteral("plain");
    }
    bool formulasReadMadeRows() const { return !start_.calcOther || start_.beside != Beside::None; }

public:
    // A record added and typed in, from the generator.
    void addRow() { addRecordTyped(gen_.added(nextId_++)); }
    // Below the last record: a row added at the end, or, above a totals
    // row, a row inserted there.
    void addRecordTyped(const Record& R)
    {
        if (start_.totals) {
            log_ << QStringLiteral("insert a row above the totals and type %1").arg(R[ArtCol].text);
            insertRecord(dataRows() + 1, R, true);
            return;
        }
        log_ << QStringLiteral("add a row and type %1").arg(R[ArtCol].text);
        grid_.AddRow();
        typeRecord(grid_.RowCount() - 1, R, true);
    }
    // A record typed into a row inserted at its place At.
    void insertRecord(int At, const Record& R, bool Added)
    {
        log_ << QStringLiteral("insert row %1 and type %2").arg(At).arg(R[ArtCol].text);
        grid_.InsertRows(At + head_, 1);
        typeRecord(At + head_, R, Added);
    }
    void typeRecord(int GridRow, const Record& R, bool Added)
    {
        for (int f = 0; f < FieldCount; ++f)
            if (const int col = columnOf(f); col >= 0)
                grid_.SetCells(col, GridRow, R[size_t(f)].text);
        records_.push_back(R);
        if (Added)
            added_.insert(R[ArtCol].text);
    }

    // The acts with their values, for named cases; each is followed by the
    // checks and the export as in play.
    void sortBy(int Col, bool Down)
    {
        log_ << QStringLiteral("sort %1 %2").arg(Col).arg(Down ? "down" : "up");
        grid_.Sort(Col, Down ? sdDescending : sdAscending);
    }
    void moveRow(int From, int To)
    {
        log_ << QStringLiteral("move row %1 to %2").arg(From).arg(To);
        grid_.MoveRow(From + head_, To + head_);
    }
    void hideRow(int Row)
    {
        log_ << QStringLiteral("hide row %1").arg(Row);
        grid_.HideRow(Row + head_);
        refusedNaming(QStringLiteral("row %1 ").arg(top_ + Row));
    }
    void checkAndExport()
    {
        checkGrid();
        exportAndRead();
    }
    // Each record the file holds moved back to its row in the file, from
    // the first row on (a record removed leaves its row to the next).
    void putRecordsBack()
    {
        log_ << QStringLiteral("move the records back to the file's order");
        for (int r = 0; r < std::min(dataRows(), int(fileRecords_.size())); ++r)
            for (int g = r + 1; g < dataRows(); ++g)
                if (gridOccupant(g) == fileOccupant(r) && gridOccupant(r) != fileOccupant(r)) {
                    moveRow(g + 1, r + 1);
                    break;
                }
    }
    // The column acts: the model's columns follow as the user sees them.
    void moveColumn(int From, int To)
    {
        log_ << QStringLiteral("move column %1 to %2").arg(From).arg(To);
        grid_.MoveColumn(From, To);
        const int kind = layout_[size_t(From)];
        layout_.erase(layout_.begin() + From);
        layout_.insert(layout_.begin() + To, kind);
    }
    void swapColumns(int A, int B)
    {
        log_ << QStringLiteral("swap columns %1 and %2").arg(A).arg(B);
        grid_.SwapColumns(A, B);
        std::swap(layout_[size_t(A)], layout_[size_t(B)]);
    }
    void insertColumn(int At)
    {
        log_ << QStringLiteral("insert a column at %1").arg(At);
        grid_.InsertCols(At, 1);
        layout_.insert(layout_.begin() + At, InsertedColumn);
    }
    void removeColumn(int At)
    {
        log_ << QStringLiteral("remove column %1").arg(At);
        grid_.RemoveCols(At, 1);
        layout_.erase(layout_.begin() + At);
    }

private:

    // A field of a record typed over (one whose column the user removed
    // is no more).
    void edit()
    {
        const int row = 1 + gen_.below(dataRows());
        const int field = 1 + gen_.below(FieldCount - 1);
        if (columnOf(field) < 0)
            return;
        typeInto(row, field, gen_.edit(field));
    }

public:
    // The user types Value's text into a record's field.
    void typeInto(int Row, int FieldIndex, Field Value)
    {
        const int col = columnOf(FieldIndex);
        log_ << QStringLiteral("edit row %1 col %2 to %3").arg(Row).arg(col).arg(Value.text);
        Field& field = recordAt(Row)[size_t(FieldIndex)];
        // an added record's postcode stands where no cell is formatted as
        // text: one without a leading zero is a number
        const bool added = added_.count(recordAt(Row)[ArtCol].text) > 0;
        if (FieldIndex == PlzCol && added)
            Value.kind = Value.text.startsWith(u'0') ? Kind::Text : Kind::Number;
        // the format of the cell typed into: the value's own, else the one
        // its field's cells were made with (none where the sheet held no cell)
        const QString cellFormat = field.format != u"General" || added ? field.format : formats_[size_t(FieldIndex)];
        // the text the cell shows already: the value stays as the sheet holds
        // it; a format of the number's own goes only where the cell's is the
        // general one, and a cell formatted as text keeps what is typed as a
        // text
        if (Value.text == field.text)
            Value = field;
        else {
            // a text typed anew takes no runs, of its own cell or another's
            if (FieldIndex == CodeCol)
                richCodes_.erase(recordAt(Row)[ArtCol].text);
            if (Value.format == u"General" || cellFormat != u"General")
                Value.format = cellFormat;
            if (cellFormat == u"@")
                Value.kind = Kind::Text;
        }
        field = Value;
        grid_.SetCells(col, Row + head_, Value.text);
    }

private:

    void move()
    {
        const int from = 1 + gen_.below(dataRows());
        moveRow(from, 1 + gen_.below(dataRows()));
    }

    // A record removed (never the last one left).

public:
    void removeRow(int Row)
    {
        const QString id = grid_.Cells(columnOf(ArtCol), Row + head_);
        log_ << QStringLiteral("remove row %1").arg(Row);
        records_.erase(std::find_if(records_.begin(), records_.end(), [&](const Record& R) { return R[ArtCol].text == id; }));
        added_.erase(id);
        grid_.RemoveRows(Row + head_, 1);
    }

private:

    // Two cells of a record merged: the export writes the covered cell's own
    // value; the range is split again afterwards.
    void mergeAndExport()
    {
        const int row = 1 + gen_.below(dataRows());
        const int col = gen_.below(grid_.ColCount() - 1);
        // over two of the records' own columns (fields or inserted ones)
        if (layout_[size_t(col)] >= BesideColumn || layout_[size_t(col) + 1] >= BesideColumn)
            return;
        mergeAndExportAt(row, col);
    }

public:
    void mergeAndExportAt(int row, int col)
    {
        log_ << QStringLiteral("merge row %1 columns %2 and %3, export").arg(row).arg(col).arg(col + 1);
        grid_.MergeCells(col, row + head_, 2, 1);
        exportAndRead();
        grid_.SplitCells(col, row + head_);
    }

private:

    // What the sheet holds, its columns as the last export left them.
    QJsonObject readBook()
    {
        QJsonArray positions, empties;
        for (int k = 0; k < ColumnKinds; ++k) {
            const auto at = std::find(fileLayout_.begin(), fileLayout_.end(), k);
            positions.append(at == fileLayout_.end() ? -1 : int(at - fileLayout_.begin()));
        }
        for (int k = 0; k < int(fileLayout_.size()) + 2; ++k)
            if (emptyColumn(fileLayout_, k))
                empties.append(k);
        return QJsonDocument::fromJson(RunPython(QString::fromUtf8(testsupport::OfficeRecordReadersPython) + QString::fromUtf8(ReadBook), {path_, QString::number(top_), QString::number(left_),
                                                                                start_.sheet, compact(positions), compact(empties),
                                                                                QString::number(footers_)})
                                           .toUtf8())
            .object();
    }

    // What the sheet column K (from the origin) holds by Layout: one of
    // the kinds, or InsertedColumn for nothing (a column inserted, one
    // right of the last, or the empty columns of a workbook without
    // formulas beside its records).
    int columnHolds(const std::vector<int>& Layout, int K) const
    {
        const int kind = K < int(Layout.size()) ? Layout[size_t(K)] : InsertedColumn;
        return start_.beside == Beside::None && (kind == BesideColumn || kind == SumColumn) ? InsertedColumn : kind;
    }
    bool emptyColumn(const std::vector<int>& Layout, int K) const { return columnHolds(Layout, K) == InsertedColumn; }

    // The kinds of columns a formula of the workbook reads, or stands in:
    // the formulas of sheet Calc read the postcodes, amounts, dates,
    // Booleans, times and the total (unless they read the other data
    // sheet), the defined name and the formula picking the first amount
    // read the amounts; the formulas beside the records and the sum beside
    // the header read the amounts and stand in their own columns.
    std::vector<int> columnsUnderFormulas() const
    {
        std::vector<int> kinds;
        if (!start_.calcOther)
            kinds = {PlzCol, MengeCol, DatumCol, AktivCol, ZeitCol, TotalColumn};
        if (start_.beside != Beside::None)
            kinds.insert(kinds.end(), {MengeCol, BesideColumn, SumColumn});
        for (const int r : start_.readers)
            if (const testsupport::OfficeRecordReader& reader = testsupport::OfficeRecordReaders[r]; reader.reads != testsupport::ReadsRows::Nothing)
                kinds.push_back(reader.readsKinds ? ArtCol : MengeCol);
        return kinds;
    }

    // A column act is refused, naming a formula, when a formula of the
    // workbook reads or stands in a sheet column that would then hold
    // other cells (a column the grid moved there, or nothing); the file
    // stays byte for byte. Columns that keep their cells may be read.
    bool columnsRefused() const { return columnsRefusedBy(layout_); }
    bool columnsRefusedBy(const std::vector<int>& Layout) const
    {
        const size_t width = std::max(Layout.size(), fileLayout_.size());
        for (size_t k = 0; k < width; ++k) {
            const int held = columnHolds(fileLayout_, int(k));
            if (held == columnHolds(Layout, int(k)))
                continue;
            const std::vector<int> read = columnsUnderFormulas();
            if (std::find(read.begin(), read.end(), held) != read.end())
                return true;
        }
        return false;
    }
    static constexpr const char* movedColumns = "the grid's columns no longer stand where the sheet's stood";

    // A hidden row or column is named by its sheet row or column, and the
    // file stays as it was.
    void hide()
    {
        if (gen_.below(2)) {
            hideRow(1 + gen_.below(dataRows()));
            return;
        }
        hideColumn(gen_.below(grid_.ColCount()));
    }

public:
    void hideColumn(int col)
    {
        log_ << QStringLiteral("hide column %1").arg(col);
        grid_.HideColumn(col);
        refusedNaming(QStringLiteral("column %1 ").arg(QChar(u'A' + left_ - 1 + col)));
    }

private:

    // The export is refused naming the hidden place (or the formula over
    // columns the grid moved, which is found first); the file stays, and
    // everything is shown again.
    void refusedNaming(const QString& named)
    {
        if (start_.xls)
            refusedIntoXls(columnsRefused() ? QString::fromLatin1(movedColumns) : named);
        else if (columnsRefused())
            refusedForMovedColumns();
        else
            refusedNamingPlace(named);
        grid_.UnHideRowsAll();
        grid_.UnHideColumnsAll();
    }

    // What an export into the sheet is refused with; empty when it was saved.
    QString saveRefusal()
    {
        try {
            grid_.SaveToXLSSheet(path_, start_.sheet);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Another office program has the workbook open: LibreOffice's lock file
    // or the other program's owner file stands beside it, naming its user.
    // The export is refused naming that user, the file stays byte for byte
    // and nothing is left beside it; closed there, the export goes on.
    void refusedWhileAnotherProgramHoldsIt()
    {
        const QFileInfo book(path_);
        const QString user = holders_() % 2 ? QStringLiteral("Jemand Anders") : QStringLiteral("Zoë Ökonomie");
        const bool owner = holders_() % 2 == 0;
        const QString lock = book.absolutePath() + (owner ? QStringLiteral("/~$") : QStringLiteral("/.~lock.")) + book.fileName() +
                             (owner ? QString() : QStringLiteral("#"));
        QByteArray content;
        if (owner) {
            // the user's name after a length byte, then again in UTF-16 at byte 54
            content = QByteArray(1, char(std::min<qsizetype>(user.toLatin1().size(), 53))) + user.toLatin1();
            content.resize(54, ' ');
            content += char(user.size());
            content += char(0);
            for (const QChar c : user) {
                content += char(c.unicode() & 0xff);
                content += char(c.unicode() >> 8);
            }
            content.resize(162, '\0');
        } else {
            content = QStringLiteral(",%1,host,18.12.2026 09:00,file:///home/x/.config/libreoffice/4;").arg(user).toUtf8();
        }
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        log_ << QStringLiteral("another program holds the workbook (%1 of %2)").arg(owner ? "owner file" : "lock file", user);
        const QByteArray before = testsupport::ReadFileBytes(path_);
        const QStringList besideBefore = QDir(book.absolutePath()).entryList(QDir::Files | QDir::Hidden);
        const QString refusal = saveRefusal();
        // an export the records' readers refuse says so first
        EXPECT_TRUE(refusal.contains(QStringLiteral("open in another program (by %1").arg(user)) ||
                    refusal.contains(QStringLiteral("save to a new file instead")))
            << refusal.toStdString() << "\n"
            << log_.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
        EXPECT_EQ(QDir(book.absolutePath()).entryList(QDir::Files | QDir::Hidden), besideBefore) << "nothing is left beside it";
        QFile::remove(lock);
    }

    void refusedForMovedColumns()
    {
        const QByteArray before = testsupport::ReadFileBytes(path_);
        const QString refusal = saveRefusal();
        bool named = refusal.contains(QStringLiteral(" holds a formula at ")) || refusal.contains(QStringLiteral("the defined name "));
        for (const int r : start_.readers)
            named = named || refusal.contains(QLatin1String(testsupport::OfficeRecordReaders[r].named));
        EXPECT_TRUE(refusal.contains(QLatin1String(movedColumns)) && refusal.contains(QStringLiteral("save to a new file instead")) && named)
            << "a formula over a column the grid moved: " << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
    }

    void refusedByTable(const char* Named)
    {
        const QByteArray before = testsupport::ReadFileBytes(path_);
        const QString refusal = saveRefusal();
        EXPECT_TRUE(refusal.contains(QLatin1String(Named)) && refusal.contains(QStringLiteral("save to a new file instead")))
            << "the table refuses: " << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
    }

    void refusedNamingPlace(const QString& named)
    {
        const QByteArray before = testsupport::ReadFileBytes(path_);
        const QString refusal = saveRefusal();
        EXPECT_TRUE(refusal.contains(named) && refusal.contains(QStringLiteral("sheet \"%1\"").arg(start_.sheet)))
            << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path_), before);
    }

    // The total of hours as the grid shows it: hours, minutes and the
    // seconds when there are any, with the locale's time separator.
    QString totalText() const
    {
        const qint64 seconds = qRound64(totalDays_ * 86400);
        const QString sep(forms_.timeSeparator);
        return QString::number(seconds / 3600) + sep + LocaleForms::two(int(seconds / 60 % 60)) +
               (seconds % 60 ? sep + LocaleForms::two(int(seconds % 60)) : QString());
    }

    // The user types another total of hours over the one beside the header.
    void editTotal()
    {
        if (columnOf(TotalColumn) < 0)
            return;
        static const qint64 totals[] = {0, 59 * 86400, 60 * 86400 + 3600, 1450 * 3600 + 30 * 60, 61 * 86400 + 45, 100 * 3600 + 59 * 60 + 59};
        typeTotal(gen_.below(3) ? totals[gen_.below(std::size(totals))] : gen_.below(2000 * 60) * 60 + (gen_.below(2) ? gen_.below(60) : 0));
    }

public:
    void typeTotal(qint64 Seconds)
    {
        totalDays_ = double(Seconds) / 86400;
        log_ << QStringLiteral("type the total %1").arg(totalText());
        grid_.SetCells(columnOf(TotalColumn), head_, totalText());
    }

private:

    // Every row shows its record's texts, in the grid's own forms; the total
    // beside the header shows its hours and minutes.
    void checkGrid()
    {
        ASSERT_EQ(dataRows(), int(records_.size())) << log_.join(u'\n').toStdString();
        ASSERT_EQ(grid_.ColCount(), int(layout_.size())) << log_.join(u'\n').toStdString();
        if (start_.titled) {
            EXPECT_EQ(grid_.Cells(columnOf(ArtCol), 0), QStringLiteral("Bestand März")) << log_.join(u'\n').toStdString();
        }
        if (start_.totals) {
            EXPECT_EQ(grid_.Cells(columnOf(ArtCol), grid_.RowCount() - 1), QStringLiteral("Summe")) << log_.join(u'\n').toStdString();
        }
        if (const int total = columnOf(TotalColumn); total >= 0) {
            EXPECT_EQ(grid_.Cells(total, head_), totalText()) << log_.join(u'\n').toStdString();
        }
        for (int c = 0; c < grid_.ColCount(); ++c) {
            const int kind = layout_[size_t(c)];
            if (kind >= 0 && kind < FieldCount) {
                EXPECT_EQ(grid_.Cells(c, head_), QString::fromLatin1(FieldNames[kind])) << "header col " << c << "\n" << log_.join(u'\n').toStdString();
            }
        }
        for (int r = 1; r <= dataRows(); ++r) {
            const Record& record = recordAt(r);
            for (int c = 0; c < grid_.ColCount(); ++c) {
                const int kind = layout_[size_t(c)];
                if (kind == InsertedColumn || (kind >= 0 && kind < FieldCount)) {
                    EXPECT_EQ(grid_.Cells(c, r + head_), kind == InsertedColumn ? QString() : record[size_t(kind)].text)
                        << "row " << r << " col " << c << "\n" << log_.join(u'\n').toStdString();
                }
            }
        }
    }

    // The formula beside the data row I (from 0) of the sheet: the same of
    // its own row everywhere, or one of three by the row.
    int besideKind(int I) const { return start_.beside == Beside::Differ ? I % 3 : 0; }

    // The fields' other number formats as MakeBook takes them.
    QString formatsJson() const
    {
        QJsonObject formats;
        for (int f = 0; f < FieldCount && start_.formats > 0; ++f)
            if (const char* format = FormatSets[start_.formats - 1][f])
                formats[QString::number(f)] = QString::fromUtf8(format);
        return QString::fromUtf8(QJsonDocument(formats).toJson(QJsonDocument::Compact));
    }

    QString besideMode() const
    {
        return start_.beside == Beside::Uniform    ? QStringLiteral("uniform")
               : start_.beside == Beside::Absolute ? QStringLiteral("absolute")
               : start_.beside == Beside::None     ? QStringLiteral("none")
                                                   : QStringLiteral("differ");
    }

    // Where the file holds the record of the data row R of the grid (from 0);
    // past the file's records for one added since the last export.
    int homeOf(int R)
    {
        const QString id = grid_.Cells(columnOf(ArtCol), R + 1 + head_);
        const auto home = std::find_if(fileRecords_.begin(), fileRecords_.end(), [&](const Record& Rec) { return Rec[ArtCol].text == id; });
        return int(home - fileRecords_.begin());
    }

    // The first record that stands in another row than the file has it,
    // whose formula names its own row (naming it with "$" or not) and is not
    // the one standing there moved; -1 when none.
    int recordBesideAnotherFormula()
    {
        for (int r = 1; r <= dataRows(); ++r) {
            const int h = homeOf(r - 1);
            if (h >= int(fileKinds_.size()) || r - 1 >= int(fileKinds_.size()))
                continue; // an added record (only where no formula stands beside the records)
            if (h != r - 1 && (start_.beside == Beside::Absolute || (fileKinds_[size_t(h)] == 0 && fileKinds_[size_t(r - 1)] != 0)))
                return r;
        }
        return -1;
    }

    // Whether a record stands in another row than the file has it.
    bool anyRecordMoved()
    {
        for (int r = 0; r < dataRows(); ++r)
            if (homeOf(r) != r)
                return true;
        return false;
    }

    // After a save each record's formula stands beside it: the one of its
    // own row where it stood, one that computes the same anywhere moved
    // with it; the rows below the last record are emptied, their formulas too.
    void formulasFollowRecords()
    {
        QJsonArray beside;
        std::vector<int> kinds;
        const auto besideAt = [this](int Row) { return Row < beside_.size() ? beside_.at(Row) : QJsonValue(); };
        for (int r = 0; r < dataRows(); ++r) {
            const int h = homeOf(r);
            // a record added where no formula stands beside the records
            kinds.push_back(h < int(fileKinds_.size()) ? fileKinds_[size_t(h)] : 0);
            beside.append(kinds.back() == 0 ? besideAt(r) : besideAt(h));
        }
        beside_ = beside;
        fileKinds_ = kinds;
    }

    QString xlsCopy()
    {
        const QStringList saved = testsupport::ConvertWithLibreOffice(QStringList{path_}, QStringLiteral("xls:MS Excel 97"));
        EXPECT_EQ(saved.size(), 1);
        const QString xls = QString(path_).replace(QStringLiteral(".xlsx"), QStringLiteral(".xls"));
        QFile::remove(xls);
        EXPECT_TRUE(!saved.isEmpty() && QFile::copy(saved.front(), xls));
        return xls;
    }

    // An export into the .xls is refused naming it (or, where a place is
    // hidden, naming that place); the file stays.
    void refusedIntoXls(const QString& Named = QString())
    {
        const QByteArray before = testsupport::ReadFileBytes(path_);
        const QString refusal = saveRefusal();
        EXPECT_TRUE(refusal.contains(QFileInfo(path_).fileName()) &&
                    (refusal.contains(QStringLiteral("written as .xlsx only")) || (!Named.isEmpty() && refusal.contains(Named))))
            << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
    }

    void exportAndRead()
    {
        if (start_.xls) {
            refusedIntoXls(columnsRefused() ? QString::fromLatin1(movedColumns) : QString());
            return;
        }
        if (columnsRefused()) {
            refusedForMovedColumns();
            return;
        }
        if (const char* table = tableRefusal()) {
            refusedByTable(table);
            return;
        }
        if (holders_() % 6 == 0)
            refusedWhileAnotherProgramHoldsIt();
        const QByteArray before = testsupport::ReadFileBytes(path_);
        const int moved = recordBesideAnotherFormula();
        const QString refusal = saveRefusal();
        if (moved >= 0) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("the sheet \"%1\" holds a formula at ").arg(start_.sheet)) &&
                        refusal.contains(QStringLiteral("save to a new file instead")))
                << "record in row " << moved << " moved beside another formula: " << refusal.toStdString() << "\n"
                << log_.join(u'\n').toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
            return;
        }
        if (formulasReadMadeRows() && recordsCrossMadeRows()) {
            EXPECT_TRUE(refusal.contains(QStringLiteral(" holds a formula at ")) &&
                        refusal.contains(QStringLiteral("that reads rows %1 to %2 of the sheet \"%3\", where other records would stand")
                                             .arg(top_ + 1)
                                             .arg(top_ + madeRecords_)
                                             .arg(start_.sheet)) &&
                        refusal.contains(QStringLiteral("save to a new file instead")))
                << "a record would enter or leave the rows the formulas read: " << refusal.toStdString() << "\n"
                << log_.join(u'\n').toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
            return;
        }
        if (start_.pointed && homeOf(0) != 0) {
            EXPECT_TRUE((refusal.contains(QStringLiteral("reads row %1 of the sheet \"%2\"").arg(top_ + 1).arg(start_.sheet)) ||
                         refusal.contains(QStringLiteral("points at row %1 of the sheet \"%2\"").arg(top_ + 1).arg(start_.sheet))) &&
                        refusal.contains(QStringLiteral("save to a new file instead")))
                << "another record in the first data row: " << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
            return;
        }
        if (start_.indexed && anyRecordMoved()) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("the sheet \"Calc\" holds a formula at A7, =INDEX(")) &&
                        refusal.contains(QStringLiteral("that reads rows %1 to ").arg(top_ + 1)) &&
                        refusal.contains(QStringLiteral("save to a new file instead")))
                << "a record in another row under INDEX: " << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
            return;
        }
        if (const QStringList named = readersRefusing(); !named.isEmpty()) {
            EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const QString& N) { return refusal.contains(N); }) &&
                        refusal.contains(QStringLiteral("save to a new file instead")))
                << "a reader of the records would read another row (" << named.join(u'/').toStdString() << "): " << refusal.toStdString()
                << "\n" << log_.join(u'\n').toStdString();
            EXPECT_EQ(testsupport::ReadFileBytes(path_), before) << log_.join(u'\n').toStdString();
            return;
        }
        ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString() << "\n" << log_.join(u'\n').toStdString();
        fileLayout_ = layout_;
        // the total beside the heading is written with the fixed cells only
        if (!start_.fixedNotSaved)
            fileTotalDays_ = totalDays_;
        formulasFollowRecords();
        fileRecords_.clear();
        for (int r = 1; r <= dataRows(); ++r)
            fileRecords_.push_back(recordAt(r));
        const QJsonObject book = readBook();
        const QJsonArray rows = book["rows"].toArray();
        ASSERT_EQ(rows.size(), dataRows() + 1) << QJsonDocument(rows).toJson(QJsonDocument::Compact).toStdString() << "\n"
                                               << log_.join(u'\n').toStdString();
        // every field's heading, value, kind and number format stands in
        // its column wherever the column went; the columns that hold
        // nothing hold nothing
        for (int c = 0; c < FieldCount; ++c)
            if (columnOf(c) >= 0) {
                EXPECT_EQ(readCell(rows[0].toArray()[c]), QJsonArray({"str", FieldNames[c]})) << "heading " << c << "\n"
                                                                                               << log_.join(u'\n').toStdString();
            }
        EXPECT_EQ(jsonText(book["stray"].toArray()), "[]") << log_.join(u'\n').toStdString();
        std::vector<Record> shown;
        for (int r = 1; r <= dataRows(); ++r) {
            const Record& record = recordAt(r);
            shown.push_back(record);
            const QJsonArray row = rows[r].toArray();
            for (int c = 0; c < FieldCount; ++c) {
                if (columnOf(c) < 0)
                    continue;
                EXPECT_EQ(jsonText(readCell(row[c])), jsonText(expectedCell(record[size_t(c)])))
                    << "sheet row " << top_ + r << " field " << c << " text " << record[size_t(c)].text.toStdString() << "\n"
                    << log_.join(u'\n').toStdString();
                // a number typed with its own format keeps it in its cell;
                // an added record's cells stood where the sheet held none:
                // its dates and times show as such (the kind read says so),
                // the rest keep the general format or their own
                const QString& own = record[size_t(c)].format;
                const bool added = added_.count(record[ArtCol].text);
                if (added && (record[size_t(c)].kind == Kind::Date || record[size_t(c)].kind == Kind::Time))
                    continue;
                EXPECT_EQ(row[c].toArray()[2].toString(), own != u"General" || added ? own : formats_[size_t(c)])
                    << "number format at sheet row " << top_ + r << " field " << c << "\n" << log_.join(u'\n').toStdString();
            }
        }
        // a kind the grid never changes keeps its runs with its record
        const QJsonArray art = book["art"].toArray();
        for (int r = 1; r <= dataRows() && columnOf(ArtCol) >= 0; ++r) {
            const QString& id = recordAt(r)[ArtCol].text;
            EXPECT_EQ(art[r - 1].toString(), rich_.count(id) ? QStringLiteral("*r|") + id.mid(1) : QStringLiteral("plain"))
                << "the kind at sheet row " << top_ + r << "\n" << log_.join(u'\n').toStdString();
        }
        // a code the grid never changes keeps its runs with its record; the
        // readers beside the records stay as they were
        const QJsonArray code = book["code"].toArray();
        for (int r = 1; r <= dataRows() && columnOf(CodeCol) >= 0; ++r) {
            EXPECT_EQ(code[r - 1].toString(), codeRuns(recordAt(r)))
                << "the code at sheet row " << top_ + r << "\n" << log_.join(u'\n').toStdString();
        }
        EXPECT_EQ(jsonText(book["readers"].toArray()), jsonText(readers_)) << log_.join(u'\n').toStdString();
        const Results results = resultsOf(shown);
        // the formulas over the records name the rows the records were made
        // in: a record added below them is none of theirs
        keepForLibreOffice(resultsOf({shown.begin(), shown.begin() + std::min<size_t>(shown.size(), size_t(madeRecords_))}));
        const QJsonObject computed = book["computed"].toObject();
        expectResults(computed, results, log_.join(u'\n'));
        EXPECT_EQ(jsonText(book["formulas"].toArray()), jsonText(formulas_)) << log_.join(u'\n').toStdString();
        EXPECT_EQ(jsonText(book["beside"].toArray()), jsonText(beside_)) << log_.join(u'\n').toStdString();
        EXPECT_EQ(jsonText(book["other"].toArray()), jsonText(other_)) << log_.join(u'\n').toStdString();
        // the title stays above the heading of the records' first field, the
        // totals row below the records with its label and its sum by the
        // amounts' name
        EXPECT_EQ(book["title"].toString(), start_.titled ? QStringLiteral("Bestand März") : QString()) << log_.join(u'\n').toStdString();
        EXPECT_EQ(jsonText(book["footer"].toArray()),
                  start_.totals ? R"j(["Summe","=SUBTOTAL(109,Bestand[Menge])"])j" : "[]") << log_.join(u'\n').toStdString();
        // the total keeps its format and holds what the user typed, to the second
        if (columnOf(TotalColumn) < 0)
            return;
        const QJsonArray total = book["total"].toArray();
        EXPECT_EQ(total[1], total_[1]) << log_.join(u'\n').toStdString();
        EXPECT_NEAR(total[0].toDouble(), fileTotalDays_, 0.5 / 86400000) << log_.join(u'\n').toStdString();
    }

    // What the formulas over the records compute from their values, of the
    // fields whose columns the sheet still holds.
    Results resultsOf(const std::vector<Record>& Records) const
    {
        const auto held = [&](int Field) { return columnOf(Field) >= 0; };
        Results results;
        for (const Record& record : Records) {
            if (held(DatumCol))
                results.latest = std::max(results.latest, expectedCell(record[DatumCol])[1].toString());
            results.active += held(AktivCol) && record[AktivCol].text == u"True";
            if (held(ZeitCol))
                results.seconds += record[ZeitCol].time.msecsSinceStartOfDay() / 1000;
            results.postcodeTexts += held(PlzCol) && record[PlzCol].kind == Kind::Text;
            if (held(MengeCol) && record[MengeCol].kind == Kind::Number)
                results.amounts += record[MengeCol].text.toDouble();
        }
        return results;
    }

    // The formulas over the table as openpyxl wrote them (LibreOffice's copy
    // writes them its own way: there the file's own are kept).
    QJsonArray madeFormulas() const
    {
        const int first = top_ + 1, last = top_ + int(records_.size());
        const auto span = [&](int Field) {
            const QChar letter(u'A' + left_ - 1 + Field);
            return QStringLiteral("%1%2:%1%3").arg(letter).arg(first).arg(last);
        };
        const QString s = !start_.calcOther ? start_.sheet : start_.sheet == u"Data" ? QStringLiteral("Lager") : QStringLiteral("Data");
        const QJsonValue sum = start_.beside == Beside::None ? QJsonValue() : QJsonValue(QStringLiteral("=SUM(%1)").arg(span(MengeCol)));
        return QJsonArray({sum, QStringLiteral("=MAX(%1!%2)").arg(s, span(DatumCol)),
                              QStringLiteral("=COUNTIF(%1!%2,TRUE)").arg(s, span(AktivCol)), QStringLiteral("=SUM(%1!%2)").arg(s, span(ZeitCol)),
                              QStringLiteral("=SUMPRODUCT(--ISTEXT(%1!%2))").arg(s, span(PlzCol)), QStringLiteral("=SUM(%1!%2)").arg(s, span(MengeCol)),
                              QStringLiteral("=%1!%2%3*24").arg(s).arg(QChar(u'A' + left_ + 9)).arg(top_)});
    }

    // A copy of this export, for LibreOffice to compute at the end.
    void keepForLibreOffice(const Results& Expected)
    {
        const QString copy = TestFolder() + QStringLiteral("/kept/export%1.xlsx").arg(kept_.size());
        QDir().mkpath(TestFolder() + QStringLiteral("/kept"));
        EXPECT_TRUE(QFile::copy(path_, copy));
        // the formulas of sheet Calc compute from the other data sheet, or
        // from the records; the sum beside the header from the records
        // or the totals row of the table sums the amounts
        const int sum = start_.beside == Beside::None ? -1 : columnOf(SumColumn);
        const QString totalsCell = QStringLiteral("%1!%2%3").arg(start_.sheet).arg(QChar(u'A' + left_ - 1 + columnOf(MengeCol))).arg(top_ + madeRecords_ + 1);
        kept_.push_back({copy, sum >= 0 ? QStringLiteral("%1!%2%3").arg(start_.sheet).arg(QChar(u'A' + left_ - 1 + sum)).arg(top_)
                               : start_.totals ? totalsCell
                                               : QString(),
                         (start_.calcOther ? start_.totalDays : fileTotalDays_) * 24, start_.calcOther ? madeResults_ : Expected,
                         Expected.amounts, log_.join(u'\n')});
        const auto relative = [](int R) { return testsupport::OfficeRecordReaders[R].reads == testsupport::ReadsRows::EachUseItsRow; };
        if (std::any_of(start_.readers.begin(), start_.readers.end(), relative))
            for (int i = 0; i < testsupport::RelativeNameUses; ++i) {
                const Field& amount = fileRecords_[size_t(i)][MengeCol];
                kept_.back().uses.append(amount.kind == Kind::Number ? QJsonValue(amount.text.toDouble()) : QJsonValue(amount.text));
            }
    }

    LocaleForms forms_;
    platform::ScopedFormatSettings scoped_;
    Generator gen_;
    // draws whether another office program holds the workbook before an
    // export, apart from the acts' draws
    std::mt19937 holders_;
    QString path_;
    std::vector<KeptExport>& kept_;
    BookStart start_;
    std::vector<Record> records_;
    // the records in the order the file holds them (as of the last export
    // that was not refused)
    std::vector<Record> fileRecords_;
    // the kind of formula beside each of them (0: one of its own row; 1 and
    // 2: =1/0 and =NA(), which compute the same in any row)
    std::vector<int> fileKinds_;
    TExStringGrid grid_;
    QStringList log_;
    int top_;
    int head_;    // the grid row of the heading: 1 below a title, else 0
    int footers_; // the totals row below the records, the grid's fixed footer
    int left_;
    QJsonArray beside_; // the formulas beside the records, by sheet row
    QJsonArray other_;  // the cells of the other data sheet
    QJsonArray total_;  // the total of hours beside the header (in days) and its format, as made
    double totalDays_;  // the total of hours as the user last wrote it
    double fileTotalDays_; // the total of hours as the file holds it
    QJsonArray formulas_; // the formulas over the table
    // what each grid column holds (a field, the formulas beside the
    // records, the sum, the total, or InsertedColumn), and each sheet
    // column from the origin as of the last export that was not refused
    std::vector<int> layout_, fileLayout_;
    std::vector<QString> formats_; // each field's number format as made
    Results madeResults_;          // what the made records compute
    int madeRecords_ = 0;          // how many records the workbook was made with
    std::set<QString> added_;      // the records added in the grid
    std::set<QString> rich_;       // the records whose kind is rich text
    std::set<QString> richCodes_;  // the records whose code is rich text
    QJsonArray readers_;           // the readers beside the records as made
    int nextId_ = 0;               // the number of the next record added
};

// LibreOffice recomputes every kept export; its results are the model's, and
// the formula beside the data sums the amounts as the one on sheet Calc.
void expectLibreOfficeComputes(const std::vector<KeptExport>& Kept)
{
    if (Kept.empty())
        return;
    QStringList paths;
    for (const KeptExport& k : Kept)
        paths << k.path;
    const QStringList saved = testsupport::ConvertWithLibreOffice(paths, QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
    ASSERT_EQ(saved.size(), paths.size());
    QStringList args;
    for (qsizetype i = 0; i < saved.size(); ++i)
        args << saved[i] + u'|' + Kept[size_t(i)].besideSum + u'|' + paths[i];
    const QJsonArray computed = QJsonDocument::fromJson(RunPython(QString::fromUtf8(ReadComputed), args).toUtf8()).array();
    ASSERT_EQ(computed.size(), paths.size());
    for (size_t i = 0; i < Kept.size(); ++i) {
        const QJsonObject results = computed[qsizetype(i)].toObject();
        expectResults(results, Kept[i].expected, QStringLiteral("computed by LibreOffice\n") + Kept[i].log);
        if (!Kept[i].besideSum.isEmpty()) {
            EXPECT_EQ(results["beside"].toDouble(), Kept[i].sheetAmounts) << Kept[i].log.toStdString();
        }
        EXPECT_NEAR(results["hours"].toDouble(), Kept[i].hours, 1e-9) << Kept[i].log.toStdString();
        EXPECT_EQ(results["wrong"].toString(), QString()) << Kept[i].log.toStdString();
        if (!Kept[i].uses.isEmpty()) {
            EXPECT_EQ(jsonText(results["uses"].toArray()), jsonText(Kept[i].uses)) << Kept[i].log.toStdString();
        }
    }
}

} // namespace

// Act lists the seeds found, with their values, each followed by the checks
// and the export as the seeds have them. Sorted by Art, the records stand in
// reverse: each takes its =1/0 or =NA() along, and its own row's formula
// stands in its new row already, so the export saves. The last record
// removed: its row is emptied, its formula too.
TEST(OfficeRoundTripModel, NamedCases)
{
    std::vector<KeptExport> kept;
    {
        SCOPED_TRACE("seed 1's workbook: a record moved, a row hidden, then sorted by Art, all records in reverse");
        RoundTrip trip(1, 7, QLocale(QStringLiteral("de_DE")), kept, {QStringLiteral("Data"), Beside::Differ, false, 59.75});
        trip.moveRow(1, 5);
        trip.checkAndExport();
        trip.hideRow(3);
        trip.checkAndExport();
        trip.sortBy(0, true);
        trip.checkAndExport();
    }
    {
        // the record's own formula stayed in its emptied row (=D9*2 beside
        // nothing)
        SCOPED_TRACE("seed 1's workbook: the last record removed, its row and formula emptied");
        RoundTrip trip(1, 7, QLocale(QStringLiteral("de_DE")), kept, {QStringLiteral("Data"), Beside::Differ, false, 59.75});
        trip.removeRow(7);
        trip.checkAndExport();
    }
    {
        // codes typed with trailing zeros and with an exponent: numbers whose
        // cells take the format that shows them so, and keep it when the
        // records are sorted and when other codes are typed over them
        SCOPED_TRACE("seed 1's workbook: codes 1.50 and 1e5 typed, sorted by Art, typed over");
        RoundTrip trip(1, 7, QLocale(QStringLiteral("en_US")), kept, {QStringLiteral("Data"), Beside::Differ, false, 59.75});
        const auto typed = [](const char* Text) {
            for (size_t i = 0; i < std::size(NumberLikeTexts); ++i)
                if (qstrcmp(NumberLikeTexts[i].first, Text) == 0)
                    return TypedCode(i);
            return Field{QString::fromLatin1(Text), Kind::Text};
        };
        trip.typeInto(1, CodeCol, typed("1.50"));
        trip.typeInto(2, CodeCol, typed("1e5"));
        trip.checkAndExport();
        trip.sortBy(0, true);
        trip.checkAndExport();
        for (int row = 1; row <= 7; ++row)
            trip.typeInto(row, CodeCol, typed(row % 3 == 0 ? "007" : row % 3 == 1 ? "1e5" : "1.50"));
        trip.checkAndExport();
    }
    {
        // the second export took the columns' cells along again, from the
        // file the first had already changed: the postcodes came back as
        // numbers under General
        SCOPED_TRACE("no formula beside the records, Calc reads the other sheet: a column moved and exported, then sorted, a "
                     "column removed, one inserted, two swapped");
        RoundTrip trip(11, 5, QLocale(QStringLiteral("de_DE")), kept,
                       {QStringLiteral("Data"), Beside::None, false, 60, false, false, false, true});
        trip.moveColumn(3, 1);
        trip.checkAndExport();
        trip.sortBy(0, true);
        trip.checkAndExport();
        trip.removeColumn(2);
        trip.checkAndExport();
        trip.insertColumn(4);
        trip.checkAndExport();
        trip.swapColumns(0, 6);
        trip.checkAndExport();
    }
    {
        SCOPED_TRACE("no formula beside the records, Calc reads the table: columns it does not read move; one it reads is refused, "
                     "put back and saved; a column it reads removed is refused");
        RoundTrip trip(13, 5, QLocale(QStringLiteral("en_US")), kept, {QStringLiteral("Data"), Beside::None, false, 60});
        trip.swapColumns(5, 7);
        trip.checkAndExport();
        trip.moveColumn(8, 9);
        trip.checkAndExport();
        trip.moveColumn(2, 5);
        trip.checkAndExport();
        trip.moveColumn(5, 2);
        trip.checkAndExport();
        trip.removeColumn(3);
        trip.checkAndExport();
    }
    {
        // a record added right below the table is refused naming it, and
        // saved once the user takes the last record away again; the
        // table's fields swapped among themselves take their settings
        // along; a field moved out of the table is refused naming it
        SCOPED_TRACE("seed 15's workbook (a table, dates from 1904, Calc reads the other data sheet): a record added, the last "
                     "one removed, fields swapped and moved out of the table");
        RoundTrip trip(15, 5, QLocale(QStringLiteral("en_US")), kept,
                       {QStringLiteral("Data"), Beside::None, false, 60, false, false, false, true, true, true});
        trip.addRow();
        trip.checkAndExport();
        trip.removeRow(6);
        trip.checkAndExport();
        trip.swapColumns(1, 6);
        trip.checkAndExport();
        trip.moveColumn(2, 8);
        trip.checkAndExport();
        trip.moveColumn(8, 2);
        trip.sortBy(3, true);
        trip.checkAndExport();
    }
    {
        // the added record's row, written by the export, was no row of the
        // sheet's for the next one: after a removal the last record stayed
        // below the records as well
        SCOPED_TRACE("seed 12's workbook (LibreOffice's copy, the second data sheet): a record added and exported, sorted, "
                     "a record removed");
        RoundTrip trip(12, 6, QLocale(QStringLiteral("pt_PT")), kept,
                       {QStringLiteral("Lager"), Beside::None, true, 1450.0 / 24, false, false, false, true, false, false, true});
        trip.typeTotal(655 * 3600 + 8 * 60 + 20);
        trip.checkAndExport();
        trip.sortBy(10, false);
        trip.checkAndExport();
        trip.hideRow(6);
        trip.checkAndExport();
        trip.typeInto(5, 1, Field{QStringLiteral("54546"), Kind::Text});
        trip.checkAndExport();
        trip.mergeAndExportAt(3, 4);
        trip.checkAndExport();
        trip.hideColumn(8);
        trip.checkAndExport();
        trip.addRow();
        trip.checkAndExport();
        trip.sortBy(4, true);
        trip.checkAndExport();
        trip.removeRow(4);
        trip.checkAndExport();
    }
    {
        // the formulas of sheet Calc read rows 3 to 9 by address: sorted
        // down by Art the two records added go first, two of the file's
        // below those rows, and the export is refused naming the formula;
        // sorted up again the records stand as the file has them
        SCOPED_TRACE("seed 13's workbook: two records added and exported, sorted so that they enter the rows Calc reads, "
                     "sorted back");
        RoundTrip trip(13, 7, QLocale(QStringLiteral("en_US")), kept,
                       {QStringLiteral("Data"), Beside::None, false, 61, false, false, false, false, false, false, true});
        trip.addRow();
        trip.addRow();
        trip.checkAndExport();
        trip.sortBy(0, true);
        trip.checkAndExport();
        trip.sortBy(0, false);
        trip.checkAndExport();
    }
    {
        // the kinds' column moved right of the codes and a record's code
        // and kind merged: the merged range shows the code in the kind's
        // cell too, while the record is still known by its own kind, which
        // the export writes back when the range is split again
        SCOPED_TRACE("seed 11's workbook (Calc reads the other data sheet, records added): sorted, records added, totals typed, "
                     "the kinds moved to the last field's column, a record removed, its code and kind merged");
        RoundTrip trip(11, 8, QLocale(QStringLiteral("nl_BE")), kept,
                       {QStringLiteral("Data"), Beside::None, false, 60, false, false, false, true, false, false, true});
        trip.sortBy(0, false);
        trip.checkAndExport();
        trip.sortBy(5, false);
        trip.checkAndExport();
        trip.moveRow(8, 7);
        trip.checkAndExport();
        trip.addRow();
        trip.checkAndExport();
        trip.sortBy(10, false);
        trip.checkAndExport();
        trip.typeTotal(1416 * 3600);
        trip.checkAndExport();
        trip.typeTotal(1464 * 3600 + 45);
        trip.checkAndExport();
        trip.addRow();
        trip.checkAndExport();
        trip.moveColumn(0, 7);
        trip.checkAndExport();
        trip.removeRow(4);
        trip.checkAndExport();
        trip.typeTotal(100 * 3600 + 59 * 60 + 59);
        trip.checkAndExport();
        trip.mergeAndExportAt(1, 6);
        trip.checkAndExport();
    }
    {
        // the heading stayed while its column's values moved: "Art" stood
        // over the shares, "Anteil" over the kinds
        SCOPED_TRACE("seed 24's workbook (a title, the fixed cells not saved): the kinds and the shares swapped, a total typed");
        RoundTrip trip(24, 5, QLocale(QStringLiteral("en_US")), kept,
                       {QStringLiteral("Data"), Beside::None, false, 60, false, false, false, false, false, false, true, true, false, 0,
                        true, true});
        trip.swapColumns(0, 5);
        trip.checkAndExport();
        trip.typeTotal(100 * 3600 + 59 * 60);
        trip.checkAndExport();
        trip.moveColumn(5, 7);
        trip.checkAndExport();
    }
    expectLibreOfficeComputes(kept);
}

namespace {

// Plays the seeds, each from its own workbook, and has LibreOffice compute
// every export kept. The first seed keeps the day-first locale of the
// model's first runs; the others draw theirs from every locale the toolkit
// knows. Seeds 3 to 5 start from LibreOffice's copy; seeds 2 and 4 have one
// formula beside every record, seed 5 formulas naming their own rows with
// "$"; seeds 2 and 3 load the second data sheet; the total of hours stands
// at 59.75, 60, 60.42 or 61 days. Seed 6 loads LibreOffice's .xls copy. In
// seed 7 a formula and a defined name read the first record's amount by
// address, in seed 8 (from LibreOffice's copy) a formula over a span of
// sheets reads it on both data sheets; in seeds 9 and 10 a formula
// picks it from all the amounts by its position (INDEX; seed 10 from
// LibreOffice's copy). In seeds 7 and 8 names of names and OFFSET and a
// hyperlink read the first amount too. Seeds 11 to 14 hold no formula beside the records:
// in 11 and 12 sheet Calc reads the other data sheet, in 13 and 14 the
// table (12 and 14 from LibreOffice's copy; 12 loads the second data
// sheet; in 13 and 14 Calc also sums the amounts through names of names
// and over a span of sheets); they play more acts, so that columns move, swap, come and go
// under the records' acts, and records are also added (in 13 and 14 a sort
// or a move that takes an added record into the rows Calc reads, or one of
// theirs out, is refused).
// Seeds 15 to 17 are small ones without formulas beside the records, where
// records are added too: in 15 and 16 the heading and the fields are a
// table (16 from LibreOffice's copy), 15 and 17 count their dates from 1904
// (17 from LibreOffice's copy, loading the second data sheet). Seeds 18 to
// 21 add a title above the heading (18, 19, 21: the grid's fixed rows are
// the title and the heading) or a totals row below the table (20, 21: the
// grid's fixed footer): 18 a table, 19 a plain list from LibreOffice's
// copy, 20 and 21 (from LibreOffice's copy) a table with its totals. In
// seeds 22 and 23 the fields' cells take other number formats (23 from
// LibreOffice's copy, sheet Calc reading the other data sheet). Seeds 24 and
// 26 export without the grid's fixed cells (24 a list under a title, 26 a
// table); in 25 (LibreOffice's copy) and 26 the kinds of every other record
// are rich text. Seeds 27 to 30 hold readers of the records beside them
// (drop-down lists typed in, over all the records by range or name, over
// the first two; a relative name of the workbook or of sheet Calc;
// conditional formats comparing each amount with the row above or below;
// 30 all of them), sheet Calc reading the other data sheet, and in 27 to
// 29 the codes of every third record in runs of their own, the next
// record's code the same plain text (28 and 30 from LibreOffice's copy, 29
// loading the second data sheet).
QLocale seedLocale(unsigned Seed)
{
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    return Seed == 1 ? QLocale(QStringLiteral("de_DE")) : locales[qsizetype(std::mt19937(Seed)() % locales.size())];
}

// The readers beside the records of seeds 27 to 30 (indexes into
// OfficeRecordReaders; 30 has them all); seeds past 30 (a sweep) draw
// theirs, each or not.
std::vector<int> seedReaders(unsigned Seed)
{
    const std::vector<int> readers[] = {{0, 1, 4, 6}, {2, 3, 7}, {1, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7}};
    if (Seed < 27)
        return {};
    if (Seed <= 30)
        return readers[Seed - 27];
    std::mt19937 draw(Seed ^ 0xbeefu);
    std::vector<int> drawn;
    for (int r = 0; r < testsupport::OfficeRecordReaderCount; ++r)
        if (draw() % 2)
            drawn.push_back(r);
    return drawn.empty() ? std::vector<int>{int(Seed % testsupport::OfficeRecordReaderCount)} : drawn;
}

// How the workbook of a seed starts; seeds past 30 take the shapes of
// seeds 27 to 30 by their rest after division by 4.
BookStart seedStart(unsigned seed)
{
    const double totals[] = {59.75, 60, 1450.0 / 24, 61, 60, 1450.0 / 24, 60, 61, 59.75, 60, 60, 1450.0 / 24,
                             61, 59.75, 60, 61, 59.75, 60, 61, 59.75, 1450.0 / 24, 60, 61, 59.75, 60, 1450.0 / 24,
                             60, 61, 59.75, 1450.0 / 24};
    const Beside beside = seed > 10   ? Beside::None
                          : seed == 5 ? Beside::Absolute
                          : seed % 2 == 0 ? Beside::Uniform
                                          : Beside::Differ;
    const bool readBeside = seed >= 27;
    return {seed == 2 || seed == 3 || seed == 12 || seed == 17 || (readBeside && seed % 4 == 1) ? QStringLiteral("Lager")
                                                                                            : QStringLiteral("Data"),
            beside,
            (seed >= 3 && seed <= 5) || seed == 8 || seed == 10 || seed == 12 || seed == 14 || seed == 16 || seed == 17 ||
                seed == 19 || seed == 21 || seed == 23 || seed == 25 || (readBeside && seed % 2 == 0),
            totals[(seed - 1) % std::size(totals)], seed == 6, seed == 7 || seed == 8, seed == 9 || seed == 10,
            seed == 11 || seed == 12 || seed == 23 || readBeside, seed == 15 || seed == 17,
            seed == 15 || seed == 16 || seed == 18 || seed == 20 || seed == 21 || seed == 26, seed >= 11,
            seed == 18 || seed == 19 || seed == 21 || seed == 24, seed == 20 || seed == 21,
            seed == 22 || seed == 23 ? int(seed) - 21 : 0, seed == 24 || seed == 26, seed == 25 || seed == 26,
            seed == 8, seed == 13 || seed == 14, seedReaders(seed), readBeside && seed % 4 != 2};
}

int seedRecords(unsigned Seed) { return Seed >= 27 ? 6 : Seed > 14 ? 5 : 6 + int(Seed % 3); }

void playSeeds(const std::vector<unsigned>& Seeds)
{
    std::vector<KeptExport> kept;
    for (const unsigned seed : Seeds) {
        RoundTrip trip(seed, seedRecords(seed), seedLocale(seed), kept, seedStart(seed));
        trip.play(seed > 17 ? 14 : seed > 14 ? 10 : seed > 10 ? 16 : 8);
        if (::testing::Test::HasFailure())
            return;
    }
    expectLibreOfficeComputes(kept);
}

} // namespace

// The first fourteen seeds in two halves, so that they run side by side.
TEST(OfficeRoundTripModel, ValuesKeepTheirKindThroughSortsEditsMovesAndExports)
{
    playSeeds({1, 2, 3, 4, 5, 6, 7});
}

TEST(OfficeRoundTripModel, ValuesKeepTheirKindThroughSortsEditsMovesAndExportsFromSeedEight)
{
    playSeeds({8, 9, 10, 11, 12, 13, 14});
}

TEST(OfficeRoundTripModel, TablesAnd1904DatesThroughRecordsAddedAndColumnActs)
{
    playSeeds({15, 16, 17});
}

TEST(OfficeRoundTripModel, TitlesAboveTheHeadingAndTotalsRowsThroughRecordAndColumnActs)
{
    playSeeds({18, 19, 20, 21});
}

TEST(OfficeRoundTripModel, NumberFormatsOfEveryKindThroughRecordAndColumnActs)
{
    playSeeds({22, 23});
}

TEST(OfficeRoundTripModel, FixedCellsNotSavedAndRichTextThroughRecordAndColumnActs)
{
    playSeeds({24, 25, 26});
}

// The last record removed under a conditional format comparing each
// amount with the row below (seed 47 of the sweep): the record above it
// would be compared with an emptied row, and the export is refused naming
// the format.
TEST(OfficeRoundTripModel, LastRecordRemovedUnderNeighbourFormats)
{
    std::vector<KeptExport> kept;
    RoundTrip trip(47, seedRecords(47), seedLocale(47), kept, seedStart(47));
    trip.removeRow(6);
    trip.checkAndExport();
    expectLibreOfficeComputes(kept);
}

// More seeds on demand: OFFICE_READERS_SEEDS=first-last (past 30) plays
// that range after the fixed ones.
TEST(OfficeRoundTripModel, ListsRelativeNamesNeighbourFormatsAndRepeatedRichTextThroughRecordAndColumnActs)
{
    std::vector<unsigned> seeds = {27, 28, 29, 30};
    unsigned first = 0, last = 0;
    if (const char* range = std::getenv("OFFICE_READERS_SEEDS"); range && std::sscanf(range, "%u-%u", &first, &last) == 2)
        for (unsigned seed = std::max(first, 31u); seed <= last; ++seed)
            seeds.push_back(seed);
    playSeeds(seeds);
}
