/*
 * Gathers into Book.Charts the cell addresses that charts, sparklines, scenarios and form controls
 * read, and later removes the cached values of charts whose cells changed. ReadSheetCharts and
 * ReadSheetCellReaders fill the list from a sheet's parts. DropStaleChartCaches then compares it
 * with the Written and Stale cells of the sheets, so it has to run after those are filled. Only
 * entries from readDrawing carry a Part, which is how the last step tells charts from the other
 * readers.
 */
#include "platform/office/workbook/xlsx/XlsxCharts.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/FormulaReaders.h"
#include "platform/office/workbook/Workbook.h"

#include <pugixml.hpp>

namespace platform::office {

namespace {

// A chart names its cells a few elements below the series or title that
// uses them (c:ser/c:val/c:numRef/c:f, c:title/c:tx/c:strRef/c:f).
constexpr int nearAncestors = 8;

// The nearest of Node's ancestors named one of Names (by local name), a
// few levels up; none when there is none.
pugi::xml_node nearAncestor(pugi::xml_node Node, std::initializer_list<const char*> Names)
{
    // The search starts at the parent, so Node itself never matches, and it ends early when the
    // root has no parent. Levels are the outer loop: the closest ancestor wins, whatever the order
    // of Names.
    for (int level = 0; level < nearAncestors && (Node = Node.parent()); ++level)
        for (const char* name : Names)
            if (IsElement(Node, name))
                return Node;
    return {};
}

// The first element below Node named Name.
pugi::xml_node descendant(const pugi::xml_node& Node, const char* Name)
{
    pugi::xml_node found;
    // The visit goes on after a match; the test on found keeps the first one.
    ForEachElement(Node, [&](const pugi::xml_node& E) {
        if (!found && IsElement(E, Name))
            found = E;
    });
    return found;
}

// The addresses of the chart part: a series' cells (also chartEx's data)
// pair point by point; a text (a series' name, a title) stands alone.
void readChart(const ZipReader& Zip, const QString& Path, const QString& Part, SheetChart& Chart)
{
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    ForEachElement(doc, [&](const pugi::xml_node& E) {
        if (!IsElement(E, "f"))
            return;
        const QString address = TextOf(E).trimmed();
        if (address.isEmpty())
            return;
        // The tx test comes first because a series' name also lies below ser: ser/tx/strRef/f goes
        // to Texts, ser/val/numRef/f to Series. An address outside both ser and data, such as a
        // title's, counts as text too.
        const bool text = nearAncestor(E, {"tx"}) || !nearAncestor(E, {"ser", "data"});
        (text ? Chart.Texts : Chart.Series) << address;
    });
}

// The charts a drawing part holds, each named by its frame's name.
void readDrawing(const ZipReader& Zip, const QString& Path, const QString& Part, const QString& Where, Workbook& Book)
{
    const std::map<QString, Relationship> rels = ReadRelationships(Zip, Path, Part);
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    ForEachElement(doc, [&](const pugi::xml_node& E) {
        const auto rel = rels.find(AttrText(E, "id"));
        // The rel == end test must precede every use of rel->second. Only the end of the type is
        // compared, so the namespace before it may differ.
        if (!IsElement(E, "chart") || rel == rels.end() || !Zip.Has(rel->second.Target) ||
            !(rel->second.Type.endsWith(u"/chart") || rel->second.Type.endsWith(u"/chartEx")))
            return;
        const QString name = AttrText(descendant(nearAncestor(E, {"graphicFrame"}), "cNvPr"), "name");
        SheetChart chart;
        chart.Part = rel->second.Target;
        chart.What = name.isEmpty() ? QStringLiteral("a chart on %1 (%2)").arg(Where, rel->second.Target)
                                    : QStringLiteral("the chart \"%1\" on %2").arg(name, Where);
        // A chart part that fails to read costs only that chart; the visit continues with the next
        // one in the drawing.
        try {
            readChart(Zip, Path, rel->second.Target, chart);
        } catch (const Exception&) {
            return;
        }
        if (!chart.Series.isEmpty() || !chart.Texts.isEmpty())
            Book.Charts.push_back(std::move(chart));
    });
}

// An address the sheet's own element gives without a sheet is on that sheet.
QString onSheet(const QString& Address, const QString& SheetName)
{
    const QString address = Address.trimmed();
    if (address.isEmpty() || address.contains(u'!'))
        return address;
    // Quotes in the name are doubled, as formulas require: A1 on the sheet O'Brien becomes
    // 'O''Brien'!A1. The replacement works on a copy because replace changes its string in place.
    return u'\'' + QString(SheetName).replace(u'\'', QLatin1String("''")) + QLatin1String("'!") + address;
}

// Records a reader that is not a chart. Its Part stays empty, so DropStaleChartCaches passes over
// it, and nothing is recorded when no address is left.
void addReader(Workbook& Book, const QString& What, const QString& Series, const QStringList& Texts, const QString& SheetName)
{
    SheetChart reader;
    reader.What = What;
    if (const QString range = onSheet(Series, SheetName); !range.isEmpty())
        reader.Series << range;
    for (const QString& text : Texts)
        if (const QString cell = onSheet(text, SheetName); !cell.isEmpty())
            reader.Texts << cell;
    if (!reader.Series.isEmpty() || !reader.Texts.isEmpty())
        Book.Charts.push_back(std::move(reader));
}

// The list range of the control becomes its series and the linked cell its text; either may be
// absent. Exceptions from parsing are left to the caller.
void readControl(const ZipReader& Zip, const QString& Path, const QString& Part, const QString& What, const QString& SheetName,
                 Workbook& Book)
{
    const pugi::xml_document part = ParsePart(Zip, Path, Part);
    const pugi::xml_node control = part.document_element();
    addReader(Book, What, AttrText(control, "fmlaRange"), {AttrText(control, "fmlaLink")}, SheetName);
}

// Whether one of the cells Read names was written (or lost its stored
// result) on the sheet it names (on any where it names none).
bool readsWritten(const Workbook& Book, const SheetCellsRead& Read)
{
    for (size_t s = 0; s < Book.Sheets.size(); ++s) {
        if (Read.Sheet >= 0 && Read.Sheet != int(s))
            continue;
        // Both sets are ordered by row, then column, so the scan starts at the first row wanted
        // and stops after the last. Columns need their own test: for rows 2 to 5 and columns 3 to
        // 4 it starts at (2,0), passes over (2,7), returns true at (3,4) and would stop at (6,1).
        const WorkSheet& sheet = Book.Sheets[s];
        for (const auto* cells : {&sheet.Written, &sheet.Stale})
            for (auto it = cells->lower_bound({Read.FirstRow, 0}); it != cells->end() && it->first <= Read.LastRow; ++it)
                if (it->second >= Read.FirstCol && it->second <= Read.LastCol)
                    return true;
    }
    return false;
}

// The series addresses are joined by commas into one formula, so that CellsReadBy gets them
// together, while each text is a place of its own. The first written cell found settles the
// answer.
bool chartReadsWritten(const Workbook& Book, const SheetChart& Chart)
{
    std::vector<FormulaPlace> places;
    if (!Chart.Series.isEmpty())
        places.push_back({FormulaPlace::Chart, -1, 0, 0, Chart.Series.join(u','), Chart.What, {}, false});
    for (const QString& text : Chart.Texts)
        places.push_back({FormulaPlace::ChartText, -1, 0, 0, text, Chart.What, {}, false});
    for (const FormulaPlace& place : places)
        for (const SheetCellsRead& read : CellsReadBy(Book, place))
            if (readsWritten(Book, read))
                return true;
    return false;
}

} // namespace

void DropStaleChartCaches(const ZipReader& Zip, const QString& Path, const Workbook& Book, ZipParts& Parts)
{
    std::set<QString> done;
    for (const SheetChart& chart : Book.Charts) {
        if (chart.Part.isEmpty() || done.count(chart.Part) || !chartReadsWritten(Book, chart))
            continue;
        // Marked only once a chart is known to need the edit, so an entry for the same part that
        // reads no written cell does not block a later one that does.
        done.insert(chart.Part);
        // a part an earlier step edited (a renamed column) is edited further
        const auto earlier = std::find_if(Parts.begin(), Parts.end(), [&](const auto& P) { return P.first == chart.Part; });
        XmlPart part;
        if (earlier != Parts.end())
            LoadXmlPart(earlier->second, Path, chart.Part, part);
        else
            ReadXmlPart(Zip, Path, chart.Part, part);
        XmlSplices edits(part, Path, chart.Part);
        ForEachElement(part.Doc, [&](const pugi::xml_node& E) {
            if (IsElement(E, "numCache") || IsElement(E, "strCache")) {
                // Only the cache goes; the address in the f element beside it stays, so the values
                // can be read from the cells again.
                const XmlSpan span = edits.SpanOf(E);
                edits.Replace(span.Begin, span.End, {});
            }
        });
        // Parts has not grown since the search, so the iterator is still valid. Replacing the
        // bytes in place keeps one entry per part.
        if (earlier != Parts.end())
            earlier->second = edits.Result();
        else
            Parts.emplace_back(chart.Part, edits.Result());
    }
}

void ReadSheetCellReaders(const ZipReader& Zip, const QString& Path, const QString& Part, const QString& SheetName, Workbook& Book)
{
    // A plain byte search spares most sheets the parsing. Looking for inputCells covers scenarios,
    // since one without input cells would record nothing.
    const QByteArray bytes = Zip.Read(Part);
    if (!bytes.contains("sparkline") && !bytes.contains("inputCells") && !bytes.contains("control"))
        return;
    const QString where = QStringLiteral("the sheet \"%1\"").arg(SheetName);
    const std::map<QString, Relationship> rels = ReadRelationships(Zip, Path, Part);
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    ForEachElement(doc, [&](const pugi::xml_node& E) {
        if (IsElement(E, "sparkline")) {
            addReader(Book, QStringLiteral("the sparkline at %1 on %2").arg(TextOf(descendant(E, "sqref")).trimmed(), where),
                      TextOf(descendant(E, "f")), {}, SheetName);
        } else if (IsElement(E, "scenario")) {
            // Each input cell is kept as a text because the cells stand alone and do not pair up
            // like series.
            QStringList cells;
            for (pugi::xml_node input : E.children())
                if (IsElement(input, "inputCells"))
                    cells << AttrText(input, "r");
            addReader(Book, QStringLiteral("the scenario \"%1\" on %2").arg(AttrText(E, "name"), where), {}, cells, SheetName);
        } else if (IsElement(E, "control")) {
            const auto rel = rels.find(AttrText(E, "id"));
            if (rel == rels.end() || !rel->second.Type.endsWith(u"/ctrlProp") || !Zip.Has(rel->second.Target))
                return;
            // A control whose properties cannot be read is left out, and the sheet's other readers
            // are still collected.
            try {
                readControl(Zip, Path, rel->second.Target,
                            QStringLiteral("the form control \"%1\" on %2").arg(AttrText(E, "name"), where), SheetName, Book);
            } catch (const Exception&) {
            }
        }
    });
}

void ReadSheetCharts(const ZipReader& Zip, const QString& Path, const QString& Part, const QString& Where, Workbook& Book)
{
    for (const auto& [id, rel] : ReadRelationships(Zip, Path, Part)) {
        // The slash is part of the match, so a type ending in /vmlDrawing is not taken for a
        // drawing.
        if (!rel.Type.endsWith(u"/drawing") || !Zip.Has(rel.Target))
            continue;
        // An unreadable drawing is skipped without stopping the sheet's other drawings.
        try {
            readDrawing(Zip, Path, rel.Target, Where, Book);
        } catch (const Exception&) {
        }
    }
}

} // namespace platform::office
