/*
 * Keeps the field names of pivot caches in step with the headings of the cells they summarize.
 * ReadPivotSources resolves each cache's source to a range of a worksheet and records it with its
 * fields in Book.Pivots. On a save, RenamePivotFields compares these fields with the headings
 * written and puts edited cache parts into Parts, or refuses the save. PivotFieldsSaved then takes
 * the new names into Book; it must come after RenamePivotFields, which finds a change only while
 * the old names are held.
 */
#include "platform/office/workbook/xlsx/XlsxPivotCaches.h"

#include "platform/office/FileError.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/Workbook.h"
#include "platform/office/workbook/xlsx/XlsxTables.h"

#include <vector>

namespace platform::office {

namespace {

// The pivot tables of the workbook's worksheets by the cache they use, as
// the user knows them.
std::map<QString, QString> pivotTablesByCache(const ZipReader& Zip, const QString& Path, const Workbook& Book)
{
    std::map<QString, QString> tables;
    for (const WorkSheet& sheet : Book.Sheets)
        for (const auto& [id, rel] : ReadRelationships(Zip, Path, sheet.Part)) {
            if (!rel.Type.endsWith(u"/pivotTable") || !Zip.Has(rel.Target))
                continue;
            try {
                const pugi::xml_document doc = ParsePart(Zip, Path, rel.Target);
                const pugi::xml_node root = doc.document_element();
                // Several pivot tables may use one cache; emplace keeps the first one found, and
                // that one is named in messages.
                tables.emplace(AttrText(root, "cacheId").trimmed(),
                               QStringLiteral("the pivot table \"%1\" on the sheet \"%2\"").arg(AttrText(root, "name"), sheet.Name));
            } catch (const Exception&) {
            }
        }
    return tables;
}

// The range a worksheet source names: its address on its sheet, a table's
// name or a defined name.
bool sourceRange(const Workbook& Book, const pugi::xml_node& Source, PivotSource& Out)
{
    // A name takes precedence over the sheet and address. It is tried as a table first, then as a
    // defined name.
    const QString name = AttrText(Source, "name").trimmed();
    if (!name.isEmpty()) {
        for (size_t s = 0; s < Book.Sheets.size(); ++s)
            for (const SheetTable& table : Book.Sheets[s].Tables)
                if (table.Name.compare(name, Qt::CaseInsensitive) == 0 && table.HeaderRows > 0) {
                    Out.Sheet = int(s);
                    // The totals are not part of the data: a table in rows 1 to 12 with one totals
                    // row gives the source rows 1 to 11.
                    Out.FirstRow = table.FirstRow, Out.LastRow = table.LastRow - table.TotalsRows;
                    Out.FirstCol = table.FirstCol, Out.LastCol = table.LastCol;
                    return true;
                }
        const QString* text = DefinedNameTextOf(Book, -1, name);
        std::vector<FormulaReference> refs;
        // A defined name counts only when it is exactly one reference that does not span several
        // sheets; a union or a computed range has no single heading row.
        if (!text || !FormulaReferences(*text, refs) || refs.size() != 1 || !refs.front().SheetLast.isEmpty())
            return false;
        Out.Sheet = WorksheetNamed(Book, refs.front().Sheet);
        Out.FirstRow = refs.front().FirstRow, Out.LastRow = refs.front().LastRow;
        Out.FirstCol = refs.front().FirstCol, Out.LastCol = refs.front().LastCol;
        return Out.Sheet >= 0;
    }
    CellRef first, last;
    Out.Sheet = WorksheetNamed(Book, AttrText(Source, "sheet"));
    if (Out.Sheet < 0 || !ParseRangeRef(AttrText(Source, "ref"), first, last))
        return false;
    Out.FirstRow = first.Row, Out.LastRow = last.Row, Out.FirstCol = first.Col, Out.LastCol = last.Col;
    return true;
}

std::vector<pugi::xml_node> cacheFields(const pugi::xml_node& Root)
{
    std::vector<pugi::xml_node> fields;
    for (pugi::xml_node f : ChildOf(Root, "cacheFields").children())
        if (IsElement(f, "cacheField"))
            fields.push_back(f);
    return fields;
}

// The fields of Pivot once the save wrote Sheet's headings: a written
// heading of another text names its field anew; empty when none changes.
std::vector<QString> fieldsAfter(const PivotSource& Pivot, const WorkSheet& Sheet)
{
    std::vector<QString> fields = Pivot.Fields;
    bool changed = false;
    // Fields are matched to columns by position: with FirstCol 3, column 5 is field 2. A cache may
    // have more fields than the range has columns, such as calculated ones, and those are never
    // touched.
    for (int col = Pivot.FirstCol; col <= Pivot.LastCol && size_t(col - Pivot.FirstCol) < fields.size(); ++col) {
        QString& field = fields[size_t(col - Pivot.FirstCol)];
        if (!Sheet.Written.count({Pivot.FirstRow, col}))
            continue;
        const QString heading = HeldCellText(Sheet, Pivot.FirstRow, col);
        // A heading that differs from the field in case alone is no change, so the field keeps its
        // old spelling.
        if (heading.compare(field, Qt::CaseInsensitive) == 0)
            continue;
        field = heading;
        changed = true;
    }
    return changed ? fields : std::vector<QString>();
}

} // namespace

void ReadPivotSources(const ZipReader& Zip, const QString& Path, const pugi::xml_node& Root,
                      const std::map<QString, Relationship>& Rels, Workbook& Book)
{
    const pugi::xml_node caches = ChildOf(Root, "pivotCaches");
    if (!caches)
        return;
    // Read only once the workbook is known to have caches, since it opens the relationships of
    // every sheet.
    const std::map<QString, QString> tables = pivotTablesByCache(Zip, Path, Book);
    for (pugi::xml_node cache : caches.children()) {
        const auto rel = Rels.find(AttrText(cache, "id"));
        if (!IsElement(cache, "pivotCache") || rel == Rels.end() || !Zip.Has(rel->second.Target))
            continue;
        try {
            const pugi::xml_document doc = ParsePart(Zip, Path, rel->second.Target);
            const pugi::xml_node source = ChildOf(ChildOf(doc.document_element(), "cacheSource"), "worksheetSource");
            PivotSource pivot;
            // Caches that draw on something other than a range found in this workbook are left
            // out, so a save neither renames nor checks their fields.
            if (!source || !sourceRange(Book, source, pivot))
                continue;
            pivot.Part = rel->second.Target;
            const auto table = tables.find(AttrText(cache, "cacheId").trimmed());
            pivot.What = table != tables.end() ? table->second
                                               : QStringLiteral("the pivot cache of %1:%2 of the sheet \"%3\"")
                                                     .arg(CellRefText({pivot.FirstRow, pivot.FirstCol}, false),
                                                          CellRefText({pivot.LastRow, pivot.LastCol}, false),
                                                          Book.Sheets[size_t(pivot.Sheet)].Name);
            for (const pugi::xml_node& field : cacheFields(doc.document_element())) {
                pivot.Fields.push_back(DecodeOfficeEscapes(AttrText(field, "name")));
                // One field with a formula marks the whole cache, because that formula may name
                // any of the others.
                pivot.Formulas = pivot.Formulas || AttributeOf(field, "formula");
            }
            // Added last, so that an error while reading leaves no half-filled entry behind.
            Book.Pivots.push_back(std::move(pivot));
        } catch (const Exception&) {
        }
    }
}

void RenamePivotFields(const ZipReader& Zip, const QString& Path, const Workbook& Book, ZipParts& Parts)
{
    for (const PivotSource& pivot : Book.Pivots) {
        const WorkSheet& sheet = Book.Sheets[size_t(pivot.Sheet)];
        const std::vector<QString> fields = fieldsAfter(pivot, sheet);
        if (fields.empty())
            continue;
        const auto refuse = [&](const QString& Why) {
            ThrowFileError(Path, QStringLiteral("%1 summarizes %2:%3 of the sheet \"%4\" by its headings, and %5; save to a new file "
                                                "instead")
                                     .arg(pivot.What, CellRefText({pivot.FirstRow, pivot.FirstCol}, false),
                                          CellRefText({pivot.LastRow, pivot.LastCol}, false), sheet.Name, Why));
        };
        // All changed fields are checked before the part is read or edited. Unchanged ones are
        // skipped, so a flaw the cache already had does not block the save.
        for (size_t f = 0; f < fields.size(); ++f) {
            if (fields[f] == pivot.Fields[f])
                continue;
            const QString at = CellRefText({pivot.FirstRow, pivot.FirstCol + int(f)}, false);
            if (fields[f].isEmpty())
                refuse(QStringLiteral("its heading at %1 would be empty").arg(at));
            if (pivot.Formulas)
                refuse(QStringLiteral("its heading at %1 would rename the field \"%2\", which its formulas may name").arg(at, pivot.Fields[f]));
            // Compares against the names as they will be after the save, so exchanging the
            // headings "A" and "B" passes, while writing "B" over "A" beside an unchanged "B" is
            // refused.
            for (size_t other = 0; other < fields.size(); ++other)
                if (other != f && fields[other].compare(fields[f], Qt::CaseInsensitive) == 0)
                    refuse(QStringLiteral("two of its fields would be named \"%1\"").arg(fields[f]));
        }
        XmlPart part;
        ReadXmlPart(Zip, Path, pivot.Part, part);
        const std::vector<pugi::xml_node> held = cacheFields(part.Doc.document_element());
        XmlSplices edits(part, Path, pivot.Part);
        // The elements come in the order ReadPivotSources took the fields from them, so the same
        // index means the same field.
        for (size_t f = 0; f < fields.size() && f < held.size(); ++f)
            if (fields[f] != pivot.Fields[f]) {
                const pugi::xml_attribute name = AttributeOf(held[f], "name");
                // The attribute is addressed by its name as written in the part. The Office
                // escapes go in before the XML ones, the reverse of the order in which reading
                // undoes them.
                edits.SetAttribute(held[f], name ? name.name() : "name", AttributeEscaped(EncodeOfficeEscapes(fields[f], LiteralEscapes::Escape)));
            }
        Parts.emplace_back(pivot.Part, edits.Result());
    }
}

// Works from the same written headings as RenamePivotFields, so it must run while the sheets still
// hold their record of written cells. Without it the next save would compare with outdated names.
void PivotFieldsSaved(Workbook& Book)
{
    for (PivotSource& pivot : Book.Pivots)
        if (std::vector<QString> fields = fieldsAfter(pivot, Book.Sheets[size_t(pivot.Sheet)]); !fields.empty())
            pivot.Fields = std::move(fields);
}

} // namespace platform::office
