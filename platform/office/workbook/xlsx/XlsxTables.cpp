/*
 * Keeps the tables of a sheet in step with its cells. ReadSheetTables records each table's names,
 * headings and filter areas. On a save, RenameTableColumns puts moved columns in their new order,
 * renames those whose headings were written over, and adds the changed parts to the output.
 * RenamedTableColumns lists the renames from the same state, and TablesSaved then makes the new
 * names and order the starting point for the next save. These steps share Written, ColumnOrder and
 * savedColumnName, so TablesSaved must come last: it replaces the old names the others compare
 * with.
 */
#include "platform/office/workbook/xlsx/XlsxTables.h"

#include "platform/office/FileError.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/xlsx/XlsxSortStates.h"
#include "platform/office/workbook/Workbook.h"

#include <QtCore/QSet>

#include <algorithm>
#include <vector>

namespace platform::office {

// A cell that is missing and one that is empty both give an empty text, so callers need not tell
// them apart.
QString HeldCellText(const WorkSheet& Sheet, int Row, int Col)
{
    const auto it = Sheet.Cells.find({Row, Col});
    return it == Sheet.Cells.end() || it->second.IsEmpty() ? QString() : it->second.ToText();
}

namespace {

// A record written into the row right below a table, or a column written
// right beside it, stands outside it: the table's range, its filter and its
// calculated columns would not take it, where the office program extends
// the table as the user types there (below a totals row, the totals
// would leave the record out).
void refuseCellsBeside(const QString& Path, const WorkSheet& Sheet, const pugi::xml_node& Table, CellRef First, CellRef Last)
{
    // Only a cell this save writes with some text is refused; one already standing there, or one
    // written empty, passes.
    const auto refuse = [&](int Row, int Col, const char* Where) {
        if (Sheet.Written.count({Row, Col}) && !HeldCellText(Sheet, Row, Col).isEmpty())
            ThrowFileError(Path, QStringLiteral("cell %1 would stand right %2 table %3 (%4:%5), outside it; extend the table in the "
                                                "office program first or save to a new file instead")
                                     .arg(CellRefText({Row, Col}, false), QLatin1String(Where), AttrText(Table, "displayName"),
                                          CellRefText(First, false), CellRefText(Last, false)));
    };
    // For a table at A1:C10 this checks D1:D10 and then A11:C11; the corner D11 touches neither
    // side and is not checked.
    for (int row = First.Row; row <= Last.Row; ++row)
        refuse(row, Last.Col + 1, "beside");
    // below a totals row too: its totals would leave the record out
    for (int col = First.Col; col <= Last.Col; ++col)
        refuse(Last.Row + 1, col, "below");
}

// The place in the table's part of the column standing at Place.
int partAt(const SheetTable& Table, int Place)
{
    // With ColumnOrder {2, 0, 1} the column now first is the part's third, so place 0 gives 2. An
    // empty order means no column moved, and each place stands for itself.
    return Place < int(Table.ColumnOrder.size()) ? Table.ColumnOrder[size_t(Place)] : Place;
}

// The name the column at Place of Table (its heading cell at Row, Col)
// takes when the sheet is saved, Name being its name now: a heading
// written over it renames it to its text, as the office program does when
// a heading is typed; the heading the column had, which a column act only
// moved along with it, leaves its name as it is (the same as its heading,
// or another, as the sheet had them).
QString savedColumnName(const WorkSheet& Sheet, const SheetTable* Table, int Row, int Col, int Place, const QString& Name)
{
    // A heading the save does not write keeps its column's name, even where the two differ.
    if (!Sheet.Written.count({Row, Col}))
        return Name;
    const QString text = HeldCellText(Sheet, Row, Col);
    if (Table) {
        // ColumnHeadings follows the part's order, so the place is translated before the lookup. A
        // column named "Qty" under the heading "Quantity" stays "Qty" when it is moved, since its
        // cell still reads "Quantity"; writing "Amount" there renames it to "Amount".
        const int part = partAt(*Table, Place);
        if (part >= 0 && part < int(Table->ColumnHeadings.size()) && Table->ColumnHeadings[size_t(part)] == text)
            return Name;
    }
    return text;
}

std::vector<pugi::xml_node> tableColumns(const pugi::xml_node& Root)
{
    std::vector<pugi::xml_node> columns;
    for (pugi::xml_node c : ChildOf(Root, "tableColumns").children())
        if (IsElement(c, "tableColumn"))
            columns.push_back(c);
    return columns;
}

// The table's part with its columns (each with its settings and its id) in
// Order, as the sheet's columns now stand; false when they stand as the
// part has them. A part naming another number of columns than Order holds
// refuses the save.
bool reorderColumns(const QString& Path, const QString& Part, const std::vector<int>& Order, XmlPart& Table)
{
    const std::vector<pugi::xml_node> columns = tableColumns(Table.Doc.document_element());
    bool moved = false;
    for (size_t p = 0; p < Order.size(); ++p)
        moved = moved || Order[p] != int(p);
    // This comes before the count check, so a part whose count differs is refused only when
    // columns really moved.
    if (!moved)
        return false;
    if (columns.size() != Order.size())
        ThrowFileError(Path, QStringLiteral("the table %1 names %2 columns for its %3; it cannot take its moved columns along; save to a "
                                            "new file instead")
                                 .arg(AttrText(Table.Doc.document_element(), "displayName"))
                                 .arg(columns.size())
                                 .arg(Order.size()));
    XmlSplices edits(Table, Path, Part);
    for (size_t p = 0; p < Order.size(); ++p) {
        if (Order[p] == int(p))
            continue;
        // The copied text comes from Table.Text, which stays as it was until the result is loaded
        // below. With the order {1, 0} each column is therefore read in its old form, and neither
        // overwrites the other.
        const XmlSpan to = edits.SpanOf(columns[p]), from = edits.SpanOf(columns[size_t(Order[p])]);
        edits.Replace(to.Begin, to.End, Table.Text.mid(from.Begin, from.End - from.Begin));
    }
    const QByteArray text = edits.Result();
    // The part is parsed again from the new text, so nodes taken from it earlier, columns among
    // them, must not be used after this.
    LoadXmlPart(text, Path, Part, Table);
    return true;
}

void renameColumns(const ZipReader& Zip, const QString& Path, const WorkSheet& Sheet, const QString& Part, ZipParts& Parts,
                   std::set<std::pair<int, int>>& HeaderCells)
{
    XmlPart table;
    ReadXmlPart(Zip, Path, Part, table);
    const SheetTable* held = nullptr;
    for (const SheetTable& t : Sheet.Tables)
        if (t.Part == Part)
            held = &t;
    // The reordering has to come before root and edits are taken, because it reloads the document
    // they refer to. From here on the element at index i is the column standing at place i.
    const bool reordered = held && reorderColumns(Path, Part, held->ColumnOrder, table);
    const pugi::xml_node root = table.Doc.document_element();
    XmlSplices edits(table, Path, Part);
    // The call stands left of the "or" so that it runs even when columns were reordered; the other
    // way round a stale sort state would survive.
    bool changed = DropStaleSortStates(root, Sheet, edits) || reordered;
    CellRef first, last;
    const pugi::xml_attribute headerRows = AttributeOf(root, "headerRowCount");
    // A table without a heading row has no cells to name its columns by, but a new column order or
    // a dropped sort state is still written.
    if (!IsElement(root, "table") || !ParseRangeRef(AttrText(root, "ref"), first, last) || (headerRows && headerRows.as_int() == 0)) {
        if (changed)
            Parts.emplace_back(Part, edits.Result());
        return;
    }
    refuseCellsBeside(Path, Sheet, root, first, last);
    const std::vector<pugi::xml_node> columns = tableColumns(root);
    QSet<QString> names;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int col = first.Col + int(i);
        QString name = DecodeOfficeEscapes(AttrText(columns[i], "name"));
        // Each written heading is reported, renamed or not, so that the caller knows which cells
        // head a table column.
        if (Sheet.Written.count({first.Row, col}))
            HeaderCells.insert({first.Row, col});
        if (const QString saved = savedColumnName(Sheet, held, first.Row, col, int(i), name); saved != name) {
            name = saved;
            if (name.isEmpty())
                ThrowFileError(Path, QStringLiteral("cell %1 heads a column of table %2 and would be empty; a table's columns need names")
                                         .arg(CellRefText({first.Row, col}, false), AttrText(root, "displayName")));
            // The name is encoded for the office escapes first, matching the decoding above, and
            // then for XML.
            edits.SetAttribute(columns[i], AttributeOf(columns[i], "name").name(),
                               AttributeEscaped(EncodeOfficeEscapes(name, LiteralEscapes::Escape)));
            changed = true;
        }
        // Kept names are checked along with new ones, and without regard to case: renaming a
        // column to "menge" beside one named "Menge" refuses the save.
        if (names.contains(name.toCaseFolded()))
            ThrowFileError(Path, QStringLiteral("table %1 would have two columns named \"%2\"; a table's column names must differ")
                                     .arg(AttrText(root, "displayName"), name));
        names.insert(name.toCaseFolded());
    }
    if (changed)
        Parts.emplace_back(Part, edits.Result());
}

} // namespace

void ReadFilterAreas(const pugi::xml_node& AutoFilter, const pugi::xml_node& SortState, const QString& Place, WorkSheet& Sheet)
{
    CellRef first, last;
    if (ParseRangeRef(AttrText(AutoFilter, "ref"), first, last))
        for (pugi::xml_node column : AutoFilter.children()) {
            // colId counts from the filter's first column: in B1:E20 a colId of 2 means column D.
            // A missing one reads as -1 and is passed over, as is one beyond the range's width,
            // here 3.
            const long long id = AttributeOf(column, "colId").as_llong(-1);
            if (IsElement(column, "filterColumn") && id >= 0 && id <= last.Col - first.Col)
                Sheet.ColumnAreas.push_back({Place, first.Row, last.Row, first.Col + int(id), first.Col + int(id)});
        }
    // A condition's range is taken as it stands, so such an area may span several columns, unlike
    // those above.
    for (const pugi::xml_node sort : {ChildOf(AutoFilter, "sortState"), SortState})
        for (pugi::xml_node condition : sort.children())
            if (IsElement(condition, "sortCondition") && ParseRangeRef(AttrText(condition, "ref"), first, last))
                Sheet.ColumnAreas.push_back({Place, first.Row, last.Row, first.Col, last.Col});
}

void ReadSheetTables(const ZipReader& Zip, const QString& Path, const QString& Part, WorkSheet& Sheet)
{
    for (const auto& [id, rel] : ReadRelationships(Zip, Path, Part)) {
        if (!rel.Type.endsWith(u"/table") || !Zip.Has(rel.Target))
            continue;
        XmlPart table;
        // A table that cannot be read is left out, and reading goes on with the next.
        try {
            ReadXmlPart(Zip, Path, rel.Target, table);
        } catch (const Exception&) {
            continue;
        }
        const pugi::xml_node root = table.Doc.document_element();
        CellRef first, last;
        if (!IsElement(root, "table") || !ParseRangeRef(AttrText(root, "ref"), first, last))
            continue;
        const pugi::xml_attribute header = AttributeOf(root, "headerRowCount");
        const QString name = AttrText(root, "displayName");
        // A missing headerRowCount means one heading row, a missing totalsRowCount none; negative
        // counts become 0.
        Sheet.Tables.push_back({name.isEmpty() ? AttrText(root, "name") : name, first.Row, last.Row, first.Col, last.Col,
                                header ? std::max(0, header.as_int()) : 1, std::max(0, AttributeOf(root, "totalsRowCount").as_int()),
                                rel.Target, {}, {}, {}});
        SheetTable& read = Sheet.Tables.back();
        for (const pugi::xml_node& column : tableColumns(root)) {
            read.ColumnNames.push_back(DecodeOfficeEscapes(AttrText(column, "name")));
            // The number of headings gathered so far is the column's offset in the table. The
            // sheet's cells must have been read before this, or the headings would be empty.
            if (read.HeaderRows > 0)
                read.ColumnHeadings.push_back(HeldCellText(Sheet, first.Row, first.Col + int(read.ColumnHeadings.size())));
        }
        ReadFilterAreas(ChildOf(root, "autoFilter"), ChildOf(root, "sortState"),
                        QStringLiteral("the filter of the table \"%1\"").arg(Sheet.Tables.back().Name), Sheet);
    }
}

void RenameTableColumns(const ZipReader& Zip, const QString& Path, const WorkSheet& Sheet, ZipParts& Parts,
                        std::set<std::pair<int, int>>& HeaderCells)
{
    // With nothing written no heading can have changed, so the table parts are not even opened.
    if (Sheet.Part.isEmpty() || Sheet.Written.empty())
        return;
    for (const auto& [id, rel] : ReadRelationships(Zip, Path, Sheet.Part))
        if (rel.Type.endsWith(u"/table") && Zip.Has(rel.Target))
            renameColumns(Zip, Path, Sheet, rel.Target, Parts, HeaderCells);
}

} // namespace platform::office

namespace platform::office {

// Needs Written as it was during the save, since that tells which headings were written.
void TablesSaved(WorkSheet& Sheet)
{
    for (SheetTable& table : Sheet.Tables) {
        // The new lists are built apart because partAt and savedColumnName still look into the old
        // ones. They are filled by place, which is the order the saved part now has.
        std::vector<QString> names, headings;
        for (int p = 0; p < int(table.ColumnNames.size()) && p <= table.LastCol - table.FirstCol; ++p) {
            const int part = partAt(table, p), col = table.FirstCol + p;
            const auto of = [part](const std::vector<QString>& Texts) {
                return part >= 0 && part < int(Texts.size()) ? Texts[size_t(part)] : QString();
            };
            names.push_back(savedColumnName(Sheet, &table, table.FirstRow, col, p, of(table.ColumnNames)));
            if (table.HeaderRows > 0)
                headings.push_back(HeldCellText(Sheet, table.FirstRow, col));
        }
        table.ColumnNames = std::move(names);
        table.ColumnHeadings = std::move(headings);
        // Cleared last: the lists now follow the places, and a kept order would move them a second
        // time.
        table.ColumnOrder.clear();
    }
}

} // namespace platform::office

namespace platform::office {

std::vector<RenamedColumn> RenamedTableColumns(const Workbook& Book)
{
    std::vector<RenamedColumn> renamed;
    for (size_t s = 0; s < Book.Sheets.size(); ++s) {
        const WorkSheet& sheet = Book.Sheets[s];
        if (sheet.Written.empty())
            continue;
        for (size_t t = 0; t < sheet.Tables.size(); ++t) {
            const SheetTable& table = sheet.Tables[t];
            if (table.HeaderRows <= 0)
                continue;
            // The entry records the column's index in the part as well as its cell, so a moved
            // column can still be found under its old position.
            for (int p = 0; p <= table.LastCol - table.FirstCol; ++p) {
                const int part = partAt(table, p), col = table.FirstCol + p;
                const auto of = [part](const std::vector<QString>& Texts) {
                    return part >= 0 && part < int(Texts.size()) ? Texts[size_t(part)] : QString();
                };
                const QString name = of(table.ColumnNames), heading = of(table.ColumnHeadings);
                const QString saved = savedColumnName(sheet, &table, table.FirstRow, col, p, name);
                // The saved text is compared with both the old name and the old heading, as these
                // may differ. Case is ignored, so "Menge" written as "MENGE" is not listed.
                if (sheet.Written.count({table.FirstRow, col}) &&
                    (saved.compare(name, Qt::CaseInsensitive) != 0 || saved.compare(heading, Qt::CaseInsensitive) != 0))
                    renamed.push_back({int(s), int(t), part, name, heading, saved, table.FirstRow, col});
            }
        }
    }
    return renamed;
}

} // namespace platform::office
