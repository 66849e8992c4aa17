#include "platform/office/workbook/FormulaReaders.h"

#include "platform/office/workbook/CellAddress.h"
#include "platform/office/workbook/Workbook.h"

#include <algorithm>

namespace platform::office {

namespace {

int worksheetNamed(const Workbook& Book, const QString& Name)
{
    for (size_t s = 0; s < Book.Sheets.size(); ++s)
        if (Book.Sheets[s].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(s);
    return -1;
}

// The table a structured reference names: by its name among every sheet's,
// or, without a name, the one holding the cell. Its sheet in Sheet.
const SheetTable* tableNamed(const Workbook& Book, const QString& Name, int OwnSheet, int Row, int Col, int& Sheet)
{
    for (size_t s = 0; s < Book.Sheets.size(); ++s)
        for (const SheetTable& t : Book.Sheets[s].Tables) {
            const bool found = Name.isEmpty() ? int(s) == OwnSheet && Row >= t.FirstRow && Row <= t.LastRow && Col >= t.FirstCol &&
                                                    Col <= t.LastCol
                                              : t.Name.compare(Name, Qt::CaseInsensitive) == 0;
            if (found) {
                Sheet = int(s);
                return &t;
            }
        }
    return nullptr;
}

// The rows of a table a structured reference reads; false when it names
// none of them.
bool tableRows(const FormulaReference& Ref, const SheetTable& T, int Sheet, const FormulaPlace& Place, int Row,
               SheetCellsRead& Read)
{
    const int dataFirst = T.FirstRow + T.HeaderRows, dataLast = T.LastRow - T.TotalsRows;
    const auto [firstPlace, lastPlace] = TableColumnSpan(T, T.ColumnOrder, Ref.TableFirstColumn, Ref.TableLastColumn);
    // a name none of its columns has reads none of them: taken as all
    Read.FirstCol = firstPlace < 0 ? T.FirstCol : T.FirstCol + firstPlace;
    Read.LastCol = firstPlace < 0 ? T.LastCol : T.FirstCol + lastPlace;
    Read.FirstColumn = Ref.TableFirstColumn;
    Read.LastColumn = Ref.TableLastColumn;
    // the record of the formula's own row: the row, from wherever it is read
    if (Ref.TableThisRow && Place.Of != FormulaPlace::Name && Place.Sheet == Sheet && Row >= dataFirst && Row <= dataLast) {
        Read.FirstRow = Read.LastRow = Row;
        Read.RowsFixed = false;
        return true;
    }
    int first = 0, last = -1;
    const auto take = [&](int A, int B) {
        if (A > B)
            return;
        first = last < first ? A : std::min(first, A);
        last = std::max(last, B);
    };
    if (Ref.TableHeaders)
        take(T.FirstRow, dataFirst - 1);
    if (Ref.TableData)
        take(dataFirst, dataLast);
    if (Ref.TableTotals)
        take(dataLast + 1, T.LastRow);
    if (last < first)
        return false;
    Read.FirstRow = first;
    Read.LastRow = last;
    Read.RowsFixed = true;
    return true;
}

// The quoted text of Formula starting at From (its opening quote), with
// doubled quotes as one; End after its closing quote, -1 where it has none.
QString quotedText(const QString& Formula, qsizetype From, qsizetype& End)
{
    QString text;
    for (qsizetype i = From + 1; i < Formula.size(); ++i) {
        if (Formula[i] != u'"') {
            text += Formula[i];
        } else if (i + 1 < Formula.size() && Formula[i + 1] == u'"') {
            text += u'"';
            ++i;
        } else {
            End = i + 1;
            return text;
        }
    }
    End = -1;
    return text;
}

qsizetype afterBlanks(const QString& Formula, qsizetype From)
{
    while (From < Formula.size() && Formula[From].isSpace())
        ++From;
    return From;
}

// Where a function name of Formula starts at I: no part of a name or a
// reference before it.
bool startsName(const QString& Formula, qsizetype I)
{
    if (I == 0)
        return true;
    const QChar before = Formula[I - 1];
    return !before.isLetterOrNumber() && before != u'_' && before != u'.' && before != u'!' && before != u'$';
}

// The places Formula's hyperlinks go to, without their "#": the quoted
// first argument of each HYPERLINK call where it is such a place, and (for
// a defined name, Whole) the formula's whole text where it is one. A place
// put together from parts is not known and left out.
QStringList linkTargets(const QString& Formula, bool Whole)
{
    QStringList targets;
    const auto take = [&](const QString& Text) {
        if (Text.size() > 1 && Text.startsWith(u'#'))
            targets << Text.mid(1);
    };
    qsizetype end = -1;
    if (const qsizetype first = afterBlanks(Formula, 0); Whole && first < Formula.size() && Formula[first] == u'"') {
        const QString text = quotedText(Formula, first, end);
        if (end > 0 && afterBlanks(Formula, end) == Formula.size())
            take(text);
    }
    static const QString call = QStringLiteral("HYPERLINK");
    for (qsizetype i = 0; i < Formula.size(); ++i) {
        const QChar c = Formula[i];
        if (c == u'"' || c == u'\'') {
            // a text, or a quoted sheet name
            const qsizetype close = Formula.indexOf(c, i + 1);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (!startsName(Formula, i) || QStringView(Formula).mid(i, call.size()).compare(call, Qt::CaseInsensitive) != 0)
            continue;
        qsizetype at = afterBlanks(Formula, i + call.size());
        if (at >= Formula.size() || Formula[at] != u'(')
            continue;
        at = afterBlanks(Formula, at + 1);
        if (at >= Formula.size() || Formula[at] != u'"')
            continue;
        const QString text = quotedText(Formula, at, end);
        if (end < 0)
            break;
        if (const qsizetype next = afterBlanks(Formula, end); next < Formula.size() && (Formula[next] == u',' || Formula[next] == u')'))
            take(text);
    }
    return targets;
}

} // namespace

std::pair<int, int> TableColumnSpan(const SheetTable& Table, const std::vector<int>& Order, const QString& First, const QString& Last)
{
    const int width = Table.LastCol - Table.FirstCol + 1;
    if (First.isEmpty() && Last.isEmpty())
        return {0, width - 1};
    const auto placeOf = [&](const QString& Name) {
        for (int p = 0; p < width; ++p) {
            const int part = p < int(Order.size()) ? Order[size_t(p)] : p;
            if (part >= 0 && part < int(Table.ColumnNames.size()) && Table.ColumnNames[size_t(part)].compare(Name, Qt::CaseInsensitive) == 0)
                return p;
        }
        return -1;
    };
    const int a = placeOf(First), b = placeOf(Last);
    if (a < 0 || b < 0)
        return {-1, -1};
    return {std::min(a, b), std::max(a, b)};
}

std::vector<FormulaPlace> WorkbookFormulas(const Workbook& Book)
{
    std::vector<FormulaPlace> places;
    for (size_t s = 0; s < Book.Sheets.size(); ++s) {
        const WorkSheet& sheet = Book.Sheets[s];
        for (const auto& [at, f] : sheet.Formulas)
            places.push_back({FormulaPlace::Cell, int(s), at.first, at.second, f.Text,
                              QStringLiteral("a formula at %1").arg(CellRefText({at.first, at.second}, false))});
        for (const SheetRuleFormula& rule : sheet.RuleFormulas)
            places.push_back({FormulaPlace::Rule, int(s), rule.Row, rule.Col, rule.Text, rule.Place});
    }
    for (const DefinedName& n : Book.Names)
        places.push_back({FormulaPlace::Name, n.Sheet, 0, 0, n.Text, n.Name});
    for (size_t s = 0; s < Book.Sheets.size(); ++s)
        for (const SheetLink& link : Book.Sheets[s].Links)
            places.push_back({FormulaPlace::Link, int(s), link.Row, link.Col, link.Target,
                              QStringLiteral("a hyperlink at %1").arg(CellRefText({link.Row, link.Col}, false))});
    return places;
}

QString FormulaPlaceText(const Workbook& Book, const FormulaPlace& Place)
{
    if (Place.Of == FormulaPlace::Name)
        return QStringLiteral("the defined name %1, =%2").arg(Place.What, Place.Text);
    const QString& sheet = Book.Sheets[size_t(Place.Sheet)].Name;
    if (Place.Of == FormulaPlace::Link)
        return QStringLiteral("the sheet \"%1\" holds %2 to #%3").arg(sheet, Place.What, Place.Text);
    return QStringLiteral("the sheet \"%1\" holds %2, =%3").arg(sheet, Place.What, Place.Text);
}

QString FormulaPlaceReads(const FormulaPlace& Place)
{
    return Place.Of == FormulaPlace::Name   ? QStringLiteral("reads")
           : Place.Of == FormulaPlace::Link ? QStringLiteral("which points at")
                                            : QStringLiteral("that reads");
}

std::vector<SheetCellsRead> CellsReadBy(const Workbook& Book, const FormulaPlace& Place)
{
    return CellsReadBy(Book, Place, Place.Text, Place.Row);
}

namespace {

void appendReads(const Workbook& Book, const FormulaPlace& Place, const QString& Text, int Row, std::vector<SheetCellsRead>& reads)
{
    std::vector<FormulaReference> refs;
    FormulaReferences(Text, refs, [&Book, &Place](QStringView Name) { return DefinedNameTextOf(Book, Place.Sheet, Name); });
    for (const FormulaReference& ref : refs) {
        SheetCellsRead read;
        read.Read = ref.Read;
        read.Call = ref.Call;
        read.Paired = ref.Paired;
        // a name names its cells; how they are read is its users' affair
        if (Place.Of == FormulaPlace::Name && ref.Call == 0)
            read.Read = ReferenceRead::Whole;
        if (ref.Table) {
            int sheet = -1;
            const SheetTable* table = tableNamed(Book, ref.TableName, Place.Sheet, Row, Place.Col, sheet);
            if (!table || !tableRows(ref, *table, sheet, Place, Row, read))
                continue;
            read.Sheet = sheet;
            read.Table = int(table - Book.Sheets[size_t(sheet)].Tables.data());
        } else {
            read.Sheet = ref.AnySheet ? -1 : ref.Sheet.isEmpty() ? Place.Sheet : worksheetNamed(Book, ref.Sheet);
            if (read.Sheet < 0 && !ref.AnySheet)
                continue;
            read.FirstRow = ref.FirstRow;
            read.LastRow = ref.LastRow;
            read.FirstCol = ref.FirstCol;
            read.LastCol = ref.LastCol;
            read.RowsFixed = ref.RowsFixed;
        }
        reads.push_back(read);
    }
}

} // namespace

std::vector<SheetCellsRead> CellsReadBy(const Workbook& Book, const FormulaPlace& Place, const QString& Text, int Row)
{
    std::vector<SheetCellsRead> reads;
    const QStringList targets = Place.Of == FormulaPlace::Link ? QStringList{Text} : linkTargets(Text, Place.Of == FormulaPlace::Name);
    if (Place.Of != FormulaPlace::Link)
        appendReads(Book, Place, Text, Row, reads);
    // a link's cells are where it goes, from any row; each stands alone,
    // apart from the formula's calls
    int link = 0;
    for (const QString& target : targets) {
        const size_t from = reads.size();
        appendReads(Book, Place, target, Row, reads);
        --link;
        for (size_t i = from; i < reads.size(); ++i) {
            reads[i].Read = ReferenceRead::Whole;
            reads[i].RowsFixed = true;
            reads[i].Call = link;
            reads[i].Paired = false;
        }
    }
    return reads;
}

} // namespace platform::office
