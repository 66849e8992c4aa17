#include "platform/office/workbook/formulas/FormulaReaders.h"

#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/formulas/HyperlinkPlaces.h"
#include "platform/office/workbook/Workbook.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace platform::office {

namespace {

constexpr int sheetRows = 1048576, sheetColumns = 16384;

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

// The read takes every cell of its sheet, named from whichever row.
void spanWholeSheet(SheetCellsRead& Read)
{
    Read.FirstRow = Read.FirstCol = 1;
    Read.LastRow = sheetRows;
    Read.LastCol = sheetColumns;
    Read.RowsFixed = true;
}

} // namespace

std::pair<int, int> TableColumnSpan(const SheetTable& Table, const std::vector<int>& Order, const QString& First, const QString& Last)
{
    const int width = Table.LastCol - Table.FirstCol + 1;
    if (First.isEmpty() && Last.isEmpty())
        return {0, width - 1};
    // a column is named by its name or by its heading's text; a name that
    // is one column's name and another's heading names neither for sure
    const auto placeOf = [&](const QString& Name) {
        const auto is = [&Name](const std::vector<QString>& Texts, int Part) {
            return Part >= 0 && Part < int(Texts.size()) && Texts[size_t(Part)].compare(Name, Qt::CaseInsensitive) == 0;
        };
        int found = -1;
        for (int p = 0; p < width; ++p) {
            const int part = p < int(Order.size()) ? Order[size_t(p)] : p;
            if (!is(Table.ColumnNames, part) && !is(Table.ColumnHeadings, part))
                continue;
            if (found >= 0)
                return -1;
            found = p;
        }
        return found;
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
                              QStringLiteral("a formula at %1").arg(CellRefText({at.first, at.second}, false)), {}, false});
        for (const SheetRuleFormula& rule : sheet.RuleFormulas)
            places.push_back({FormulaPlace::Rule, int(s), rule.Row, rule.Col, rule.Text, rule.Place, rule.Range, rule.ListSource});
    }
    for (const DefinedName& n : Book.Names)
        places.push_back({FormulaPlace::Name, n.Sheet, 0, 0, n.Text, n.Name, {}, false});
    for (size_t s = 0; s < Book.Sheets.size(); ++s)
        for (const SheetLink& link : Book.Sheets[s].Links)
            places.push_back({FormulaPlace::Link, int(s), link.Row, link.Col, link.Target,
                              QStringLiteral("a hyperlink at %1").arg(CellRefText({link.Row, link.Col}, false)), {}, false});
    for (const SheetChart& chart : Book.Charts) {
        if (!chart.Series.isEmpty())
            places.push_back({FormulaPlace::Chart, -1, 0, 0, chart.Series.join(u','), chart.What, {}, false});
        for (const QString& text : chart.Texts)
            places.push_back({FormulaPlace::ChartText, -1, 0, 0, text, chart.What, {}, false});
    }
    for (const DefinedName& range : Book.PrintRanges)
        places.push_back({FormulaPlace::Print, range.Sheet, 0, 0, range.Text, range.Name, {}, false});
    return places;
}

QString FormulaPlaceText(const Workbook& Book, const FormulaPlace& Place)
{
    if (Place.Of == FormulaPlace::Name)
        return QStringLiteral("the defined name %1, =%2").arg(Place.What, Place.Text);
    if (Place.Of == FormulaPlace::Print)
        return QStringLiteral("%1, =%2").arg(Place.What, Place.Text);
    if (Place.Of == FormulaPlace::Chart || Place.Of == FormulaPlace::ChartText)
        return QStringLiteral("%1 shows %2").arg(Place.What, Place.Text);
    const QString& sheet = Book.Sheets[size_t(Place.Sheet)].Name;
    if (Place.Of == FormulaPlace::Link)
        return QStringLiteral("the sheet \"%1\" holds %2 to %3").arg(sheet, Place.What, Place.Text);
    return QStringLiteral("the sheet \"%1\" holds %2, =%3").arg(sheet, Place.What, Place.Text);
}

QString FormulaPlaceReads(const FormulaPlace& Place, const SheetCellsRead& Read)
{
    if (Read.PlaceUnknown)
        return QStringLiteral("whose hyperlink goes to a place that could not be worked out before the export and may be");
    return FormulaPlaceReads(Place);
}

QString FormulaPlaceReads(const FormulaPlace& Place)
{
    return Place.Of == FormulaPlace::Name    ? QStringLiteral("reads")
           : Place.Of == FormulaPlace::Print ? QStringLiteral("covering")
           : Place.Of == FormulaPlace::Link  ? QStringLiteral("which points at")
           : Place.Of == FormulaPlace::Cell || Place.Of == FormulaPlace::Rule ? QStringLiteral("that reads")
                                                                              : QStringLiteral("which reads");
}

DefinedNameText DefinedNamesAt(const Workbook& Book, int Sheet, int Row, int Col, std::deque<QString>& Shifted)
{
    return [&Book, Sheet, Row, Col, &Shifted](QStringView Name) -> const QString* {
        const QString* text = DefinedNameTextOf(Book, Sheet, Name);
        QString moved;
        if (!text || Row < 1 || Col < 1 || (Row == 1 && Col == 1) || !ShiftFormula(*text, Row - 1, Col - 1, moved) || moved == *text)
            return text;
        return &Shifted.emplace_back(std::move(moved));
    };
}

std::vector<SheetCellsRead> CellsReadBy(const Workbook& Book, const FormulaPlace& Place)
{
    return CellsReadBy(Book, Place, Place.Text, Place.Row);
}

namespace {

void appendReads(const Workbook& Book, const FormulaPlace& Place, const QString& Text, int Row, std::vector<SheetCellsRead>& reads)
{
    std::vector<FormulaReference> refs;
    // a defined name's relative references are the using cell's; a name's
    // own, a print area's and a chart's stand at A1
    const bool used = Place.Of == FormulaPlace::Cell || Place.Of == FormulaPlace::Rule;
    std::deque<QString> shifted;
    FormulaReferences(Text, refs, DefinedNamesAt(Book, Place.Sheet, used ? Row : 1, used ? Place.Col : 1, shifted));
    for (const FormulaReference& ref : refs) {
        SheetCellsRead read;
        read.Read = ref.Read;
        read.Call = ref.Call;
        read.Paired = ref.Paired;
        // a name names its cells, and so does the list a list validation
        // offers; how a name's cells are read is its users' affair
        if ((Place.Of == FormulaPlace::Name || Place.Of == FormulaPlace::Print || Place.ListSource) && ref.Call == 0)
            read.Read = ReferenceRead::Whole;
        if (ref.Table) {
            int sheet = -1;
            const SheetTable* table = tableNamed(Book, ref.TableName, Place.Sheet, Row, Place.Col, sheet);
            if (!table || !tableRows(ref, *table, sheet, Place, Row, read))
                continue;
            read.Sheet = sheet;
            read.Table = int(table - Book.Sheets[size_t(sheet)].Tables.data());
            // OFFSET from a table's cells (its header, its totals) reaches
            // any cell of the table's sheet, by address
            if (ref.WholeSheet) {
                spanWholeSheet(read);
                read.Table = -1;
                read.FirstColumn.clear();
                read.LastColumn.clear();
            }
        } else {
            read.Sheet = ref.AnySheet ? -1 : ref.Sheet.isEmpty() ? Place.Sheet : WorksheetNamed(Book, ref.Sheet);
            if (read.Sheet < 0 && !ref.AnySheet)
                continue;
            read.FirstRow = ref.FirstRow;
            read.LastRow = ref.LastRow;
            read.FirstCol = ref.FirstCol;
            read.LastCol = ref.LastCol;
            read.RowsFixed = ref.RowsFixed;
            // a span of sheets reads the rectangle on each of its sheets,
            // the first and the last in either order
            if (!ref.SheetLast.isEmpty()) {
                const int last = WorksheetNamed(Book, ref.SheetLast);
                if (last < 0)
                    continue;
                const int from = std::min(read.Sheet, last), to = std::max(read.Sheet, last);
                for (int s = from; s <= to; ++s) {
                    read.Sheet = s;
                    reads.push_back(read);
                }
                continue;
            }
        }
        reads.push_back(read);
    }
}

} // namespace

namespace {

// A chart's address with its defined names ("Bericht!Werte", "[0]!Werte":
// the sheet's own name, else the workbook's) as their texts.
QString chartAddressText(const Workbook& Book, const QString& Address)
{
    QStringList parts;
    for (const QString& part : Address.split(u',')) {
        QString name = part.trimmed();
        int sheet = -1;
        if (name.startsWith(QLatin1String("[0]!"))) {
            name.remove(0, 4);
        } else if (const qsizetype bang = name.lastIndexOf(u'!'); bang > 0) {
            QString sheetName = name.left(bang);
            if (sheetName.size() > 1 && sheetName.startsWith(u'\'') && sheetName.endsWith(u'\''))
                sheetName = sheetName.mid(1, sheetName.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            sheet = WorksheetNamed(Book, sheetName);
            name.remove(0, bang + 1);
        }
        CellRef first, last;
        const QString* text = ParseRangeRef(QString(name).remove(u'$'), first, last) ? nullptr : DefinedNameTextOf(Book, sheet, name);
        parts << (text ? u'(' + *text + u')' : part);
    }
    return parts.join(u',');
}

// A chart's series pair their points by their place in each address, and
// read each address as a whole; its names and titles read one cell each.
std::vector<SheetCellsRead> chartReads(const Workbook& Book, const FormulaPlace& Place)
{
    std::vector<SheetCellsRead> reads;
    appendReads(Book, Place, chartAddressText(Book, Place.Text), 0, reads);
    for (SheetCellsRead& read : reads) {
        read.RowsFixed = true;
        read.Read = Place.Of == FormulaPlace::Chart ? ReferenceRead::Whole : ReferenceRead::ByPosition;
        read.Call = Place.Of == FormulaPlace::Chart ? std::numeric_limits<int>::min() : 0;
        read.Paired = Place.Of == FormulaPlace::Chart;
    }
    return reads;
}

} // namespace

std::vector<SheetCellsRead> CellsReadBy(const Workbook& Book, const FormulaPlace& Place, const QString& Text, int Row)
{
    if (Place.Of == FormulaPlace::Chart || Place.Of == FormulaPlace::ChartText)
        return chartReads(Book, Place);
    std::vector<SheetCellsRead> reads;
    std::vector<LinkPlace> places = Place.Of == FormulaPlace::Link ? std::vector<LinkPlace>{{Text, true}}
                                                                   : HyperlinkPlaces(Book, Place.Sheet, Text, Place.Of == FormulaPlace::Name);
    // a link to the workbook's own file goes to its place as "#" does; one
    // cut short that may still name the file may go to any sheet
    for (LinkPlace& place : places) {
        place.Text = OwnWorkbookLink(Book, place.Text);
        if (!place.Known && !place.Text.startsWith(u'#') && MayBeOwnWorkbookLink(Book, place.Text))
            place.Text.clear();
    }
    if (Place.Of != FormulaPlace::Link)
        appendReads(Book, Place, Text, Row, reads);
    // a link's cells are where it goes, from any row; each stands alone,
    // apart from the formula's calls
    int link = 0;
    for (const LinkPlace& place : places) {
        const size_t from = reads.size();
        --link;
        if (!place.Known && (place.Text.isEmpty() || place.Text.startsWith(u'#'))) {
            // a place that cannot be worked out may be any cell of the sheet
            // its known part names (of any sheet where it names none), and
            // any other record may stand there after the export
            SheetCellsRead read;
            read.Sheet = LinkPlaceSheet(Book, place.Text);
            spanWholeSheet(read);
            read.Call = link;
            read.PlaceUnknown = true;
            reads.push_back(read);
            continue;
        }
        if (!place.Known || place.Text.size() < 2 || !place.Text.startsWith(u'#'))
            continue;
        appendReads(Book, Place, WorkbookPlaceText(Book, place.Text.mid(1)), Row, reads);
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
