/*
 * Rewrites formula texts so that their references to a table's renamed columns carry the new
 * names, or raises an error where that is in doubt. ColumnRenamer decides on one formula at a
 * time, taking the old names from the tables of the Workbook and the new ones from the list of
 * renamed columns. RenameColumnsInParts walks the XML of each sheet, its tables and the workbook's
 * part, and splices the changed texts into Parts; RenameColumnsHeld does the same to the formulas
 * in memory. Both need the tables in Book to hold the old names still, since a reference is
 * matched against those.
 */
#include "platform/office/workbook/xlsx/XlsxColumnRenames.h"

#include "platform/office/FileError.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/Workbook.h"
#include "platform/office/workbook/xlsx/XlsxParts.h"
#include "platform/office/workbook/xlsx/XlsxTables.h"

#include <QtCore/QRegularExpression>

#include <functional>

namespace platform::office {

namespace {

// Where a formula stands, for the table its references without a table's
// name mean (-1: none) and for the message naming it.
struct FormulaSite {
    int Sheet = -1;
    int Table = -1;
    // A function, not a text, so that the wording is built only when a formula is refused. The
    // callers' lambdas capture loop variables by reference, which holds because it is called only
    // while renamed() runs.
    std::function<QString()> What;
};

// Decides what becomes of one formula. It keeps references to the workbook, the list and the path,
// so these must outlive it, and the list must not be empty, as renamed() takes its front for a
// message.
class ColumnRenamer {
public:
    ColumnRenamer(const Workbook& Book, const std::vector<RenamedColumn>& Renamed, const QString& Path)
        : book_(Book), renamed_(Renamed), path_(Path)
    {
    }

    // Formula as it stands at Site, its references to renamed columns
    // renamed; raises EOleError where that cannot be done for sure.
    QString renamed(const QString& Formula, const FormulaSite& Site) const
    {
        QString out;
        // Asked for each column reference with the table's name as written, empty where the
        // formula gives none. No value leaves the reference as it stands: the table is unknown,
        // the formula stands in no table, or the column is not renamed.
        const TableColumnRenamer rename = [&](const QString& Table, const QString& Column) {
            int sheet = Site.Sheet, table = Site.Table;
            if (!Table.isEmpty() && !tableNamed(Table, sheet, table))
                return std::optional<QString>();
            return table < 0 ? std::optional<QString>() : newName(sheet, table, Column, Formula, Site);
        };
        // A formula that cannot be read is kept as it is unless its text holds a renamed column's
        // name or heading; only then could it go wrong unnoticed.
        if (!RenameColumnReferences(Formula, rename, out)) {
            if (const RenamedColumn* column = mentioned(Formula))
                refuse(Site, Formula, QStringLiteral("cannot be read to rename the column \"%1\" in it").arg(column->Name), *column);
            return Formula;
        }
        // Even a formula without any renamed name in it is refused here when INDIRECT builds its
        // text, as the name may come from another cell. The two branches differ in the message:
        // the second has no column to name and takes the first renamed one.
        if (const RenamedColumn* column = mentioned(Formula); column && findsCellsByText(Formula))
            refuse(Site, Formula,
                   QStringLiteral("finds cells by a text (INDIRECT), which may name the column \"%1\"").arg(column->Name), *column);
        else if (findsCellsByText(Formula))
            refuse(Site, Formula, QStringLiteral("finds cells by a text (INDIRECT), which may name a column by its old name"),
                   renamed_.front());
        return out;
    }

    // The table at (Row, Col) of the sheet, -1 for none.
    int tableAt(int Sheet, int Row, int Col) const
    {
        // The bounds are inclusive and take in the heading and totals rows, so a formula in a
        // totals row also means its own table by [Menge].
        const std::vector<SheetTable>& tables = book_.Sheets[size_t(Sheet)].Tables;
        for (size_t t = 0; t < tables.size(); ++t)
            if (Row >= tables[t].FirstRow && Row <= tables[t].LastRow && Col >= tables[t].FirstCol && Col <= tables[t].LastCol)
                return int(t);
        return -1;
    }

private:
    bool tableNamed(const QString& Name, int& Sheet, int& Table) const
    {
        // Searches all sheets, since a formula may name a table on a sheet other than its own.
        // Sheet and Table are left alone when nothing matches.
        for (size_t s = 0; s < book_.Sheets.size(); ++s)
            for (size_t t = 0; t < book_.Sheets[s].Tables.size(); ++t)
                if (book_.Sheets[s].Tables[t].Name.compare(Name, Qt::CaseInsensitive) == 0) {
                    Sheet = int(s);
                    Table = int(t);
                    return true;
                }
        return false;
    }

    // The new name of the column of the table named Column: its name or
    // its heading's text, before the save. A text that names two of its
    // columns (the name of one, the heading of another) cannot be renamed
    // for sure when one of them is renamed.
    std::optional<QString> newName(int Sheet, int Table, const QString& Column, const QString& Formula, const FormulaSite& Site) const
    {
        const SheetTable& table = book_.Sheets[size_t(Sheet)].Tables[size_t(Table)];
        const auto names = [&Column](const std::vector<QString>& Texts, size_t Part) {
            return Part < Texts.size() && Texts[Part].compare(Column, Qt::CaseInsensitive) == 0;
        };
        // Counts columns, not texts: a column whose name and heading both match counts once. With
        // "Menge" as the name of column 0 and the heading of column 1 it becomes 2, and the
        // reference is ambiguous.
        int named = 0;
        const RenamedColumn* hit = nullptr;
        // The two lists may differ in length, so the loop runs to the longer one and the lambda
        // treats a missing entry as no match.
        for (size_t part = 0; part < std::max(table.ColumnNames.size(), table.ColumnHeadings.size()); ++part) {
            if (!names(table.ColumnNames, part) && !names(table.ColumnHeadings, part))
                continue;
            ++named;
            for (const RenamedColumn& r : renamed_)
                if (r.Sheet == Sheet && r.Table == Table && r.Part == int(part))
                    hit = &r;
        }
        // Comes before the check for ambiguity, so that a text naming two columns is no obstacle
        // while neither of them is renamed.
        if (!hit)
            return std::nullopt;
        if (named > 1)
            refuse(Site, Formula,
                   QStringLiteral("names \"%1\", which is the name of one column of the table %2 and the heading of another; the "
                                  "reference cannot be renamed for sure")
                       .arg(Column, table.Name),
                   *hit);
        // The comparison heeds case, unlike the matching above: "menge" renamed to "Menge" is
        // still rewritten, while a reference already spelled as the new name is left alone.
        return hit->New.compare(Column, Qt::CaseSensitive) == 0 ? std::nullopt : std::optional<QString>(hit->New);
    }

    // A renamed column whose name or heading the formula's text holds.
    const RenamedColumn* mentioned(const QString& Formula) const
    {
        // A plain search for the text anywhere, so it errs towards refusing: a column "Preis" is
        // also found in "Preise!B2". Empty names are passed over because every text contains the
        // empty one.
        for (const RenamedColumn& r : renamed_)
            if ((!r.Name.isEmpty() && Formula.contains(r.Name, Qt::CaseInsensitive)) ||
                (!r.Heading.isEmpty() && Formula.contains(r.Heading, Qt::CaseInsensitive)))
                return &r;
        return nullptr;
    }

    // Whether the formula finds cells by a text other than a fixed one
    // that names no table's column ("Preise!B2"): that text may name a
    // renamed column, which it would no longer find.
    static bool findsCellsByText(const QString& Formula)
    {
        // The lookbehind keeps out longer function names that merely end in INDIRECT.
        static const QRegularExpression call(QStringLiteral(R"((?<![\w.])INDIRECT\s*\()"), QRegularExpression::CaseInsensitiveOption);
        // Matches only when the whole first argument is one quoted text without a bracket.
        // INDIRECT("Preise!B2") matches; INDIRECT("A"&B1) does not, as & follows the quote, nor
        // does a text holding "[", which may name a column.
        static const QRegularExpression fixed(QStringLiteral(R"((?<![\w.])INDIRECT\s*\(\s*"[^"\[]*"\s*[,)])"),
                                              QRegularExpression::CaseInsensitiveOption);
        qsizetype calls = 0, fixedCalls = 0;
        for (auto it = call.globalMatch(Formula); it.hasNext(); it.next())
            ++calls;
        for (auto it = fixed.globalMatch(Formula); it.hasNext(); it.next())
            ++fixedCalls;
        // Each fixed call is counted by both patterns, so any surplus is a call with a computed or
        // bracketed text. One INDIRECT("Preise!B2") beside one INDIRECT(A1) gives 2 > 1, and the
        // formula is refused.
        return calls > fixedCalls;
    }

    [[noreturn]] void refuse(const FormulaSite& Site, const QString& Formula, const QString& Why, const RenamedColumn& Column) const
    {
        // Column's Sheet and Table are used as indices without a check, so every renamed column
        // must point at a table that Book holds.
        const WorkSheet& sheet = book_.Sheets[size_t(Column.Sheet)];
        ThrowFileError(path_, QStringLiteral("%1, =%2, which %3; the heading written at %4 of the sheet \"%5\" renames the column \"%6\" of the "
                                             "table %7 \"%8\"; type the old heading again or save to a new file instead")
                                  .arg(Site.What(), Formula, Why, CellRefText({Column.Row, Column.Col}, false), sheet.Name,
                                       Column.Name, sheet.Tables[size_t(Column.Table)].Name, Column.New));
    }

    const Workbook& book_;
    const std::vector<RenamedColumn>& renamed_;
    const QString& path_;
};

// The part's bytes as the save has them so far.
QByteArray latestBytes(const ZipReader& Zip, const ZipParts& Parts, const QString& Part)
{
    // Parts comes before the package, so that edits the save has already made to a part are built
    // upon and not lost.
    for (auto it = Parts.rbegin(); it != Parts.rend(); ++it)
        if (it->first.compare(Part, Qt::CaseInsensitive) == 0)
            return it->second;
    return Zip.Read(Part);
}

void setPart(ZipParts& Parts, const QString& Part, const QByteArray& Bytes)
{
    for (auto& [name, bytes] : Parts)
        if (name.compare(Part, Qt::CaseInsensitive) == 0) {
            bytes = Bytes;
            return;
        }
    Parts.emplace_back(Part, Bytes);
}

// Edits a part's formula elements: Visit(document element, rename) calls
// rename(element, site) for each.
template <typename Visit>
void editFormulas(const ZipReader& Zip, const QString& Path, const QString& Part, const ColumnRenamer& Renamer, ZipParts& Parts,
                  Visit&& visit)
{
    // A part found neither in the package nor among the edited ones has no formulas to rename, so
    // it is passed over without an error.
    if (Part.isEmpty() || (!Zip.Has(Part) && std::none_of(Parts.begin(), Parts.end(), [&](const auto& p) { return p.first == Part; })))
        return;
    XmlPart part;
    LoadXmlPart(latestBytes(Zip, Parts, Part), Path, Part, part);
    XmlSplices edits(part, Path, Part);
    bool changed = false;
    const auto rename = [&](const pugi::xml_node& Element, const FormulaSite& Site) {
        const QString text = TextOf(Element);
        // A cell that shares another cell's formula may hold an empty element; the text to rename
        // is then in the cell that defines it.
        if (text.trimmed().isEmpty())
            return;
        const QString renamed = Renamer.renamed(text, Site);
        if (renamed == text)
            return;
        // Only the content between the tags is replaced, so the element's attributes, such as
        // those of a shared or array formula, stay as they were.
        const XmlSpan span = edits.SpanOf(Element);
        edits.Replace(span.ContentBegin, span.ContentEnd, AttributeEscaped(renamed));
        changed = true;
    };
    visit(part.Doc.document_element(), rename);
    // A part in which no formula changed is not added, so the save does not rewrite it on this
    // account.
    if (changed)
        setPart(Parts, Part, edits.Result());
}

// Cells and extensions keep formulas in "f", conditional formats in "formula", data validations in
// "formula1" and "formula2".
bool isFormulaElement(const pugi::xml_node& E)
{
    return IsElement(E, "f") || IsElement(E, "formula") || IsElement(E, "formula1") || IsElement(E, "formula2");
}

} // namespace

void RenameColumnsInParts(const ZipReader& Zip, const QString& Path, const Workbook& Book, const std::vector<RenamedColumn>& Renamed,
                          const QString& Main, ZipParts& Parts)
{
    if (Renamed.empty())
        return;
    const ColumnRenamer renamer(Book, Renamed, Path);
    // Parts is edited one part after another, so a refusal at a later formula leaves earlier edits
    // in it; a caller that catches the error must not go on to write these Parts.
    for (size_t s = 0; s < Book.Sheets.size(); ++s) {
        const WorkSheet& sheet = Book.Sheets[s];
        editFormulas(Zip, Path, sheet.Part, renamer, Parts, [&](const pugi::xml_node& Root, const auto& Rename) {
            for (pugi::xml_node child : Root.children()) {
                if (!IsElement(child, "sheetData")) {
                    // its conditional formats, data validations and their extensions
                    ForEachElement(child, [&](const pugi::xml_node& E) {
                        if (isFormulaElement(E))
                            Rename(E, FormulaSite{int(s), -1, [&] {
                                                      return QStringLiteral("the sheet \"%1\" holds a formula of a conditional format or "
                                                                            "a data validation")
                                                          .arg(sheet.Name);
                                                  }});
                    });
                    continue;
                }
                int rowNumber = 0;
                for (pugi::xml_node row : child.children()) {
                    if (!IsElement(row, "row"))
                        continue;
                    // Rows and cells may omit their reference and then follow the one before, so
                    // both counters must advance over cells without a formula too. A wrong
                    // position would pick the wrong table for [@Menge].
                    rowNumber = XlsxRowNumber(row, rowNumber);
                    int col = 0;
                    for (pugi::xml_node c : row.children()) {
                        if (!IsElement(c, "c"))
                            continue;
                        col = XlsxColumnOf(c, col);
                        if (const pugi::xml_node f = ChildOf(c, "f"))
                            Rename(f, FormulaSite{int(s), renamer.tableAt(int(s), rowNumber, col), [&, rowNumber, col] {
                                                      return QStringLiteral("the sheet \"%1\" holds a formula at %2")
                                                          .arg(sheet.Name, CellRefText({rowNumber, col}, false));
                                                  }});
                    }
                }
            }
        });
        for (size_t t = 0; t < sheet.Tables.size(); ++t) {
            const SheetTable& table = sheet.Tables[t];
            editFormulas(Zip, Path, table.Part, renamer, Parts, [&](const pugi::xml_node& Root, const auto& Rename) {
                // A reference without a table's name means this table here, so the site gives its
                // index directly instead of looking it up by a cell.
                for (pugi::xml_node column : ChildOf(Root, "tableColumns").children())
                    for (const char* kind : {"calculatedColumnFormula", "totalsRowFormula"})
                        if (const pugi::xml_node f = ChildOf(column, kind))
                            Rename(f, FormulaSite{int(s), int(t), [&] {
                                                      return QStringLiteral("the table %1 computes its column \"%2\" by a formula")
                                                          .arg(table.Name, DecodeOfficeEscapes(AttrText(column, "name")));
                                                  }});
            });
        }
    }
    // Defined names belong to no table, so only references that give a table's name are renamed in
    // them.
    editFormulas(Zip, Path, Main, renamer, Parts, [&](const pugi::xml_node& Root, const auto& Rename) {
        for (pugi::xml_node name : ChildOf(Root, "definedNames").children())
            if (IsElement(name, "definedName"))
                Rename(name, FormulaSite{-1, -1, [&] { return QStringLiteral("the defined name %1").arg(AttrText(name, "name")); }});
    });
}

void RenameColumnsHeld(Workbook& Book, const std::vector<RenamedColumn>& Renamed)
{
    if (Renamed.empty())
        return;
    // the renamer reads the tables and sheets' names only, not the formulas
    const ColumnRenamer renamer(Book, Renamed, Book.Package);
    // A formula the renamer refuses keeps its old text, because the assignment happens only after
    // renamed() returns. Nothing is raised, and the remaining formulas are still renamed.
    const auto renamed = [&](QString& Text, const FormulaSite& Site) {
        try {
            Text = renamer.renamed(Text, Site);
        } catch (const Exception&) {
        }
    };
    // Must be callable although its text is never shown: refuse() calls it to build the message
    // before the error is raised and dropped.
    const auto none = [] { return QString(); };
    for (size_t s = 0; s < Book.Sheets.size(); ++s) {
        for (auto& [at, formula] : Book.Sheets[s].Formulas)
            renamed(formula.Text, FormulaSite{int(s), renamer.tableAt(int(s), at.first, at.second), none});
        for (SheetRuleFormula& rule : Book.Sheets[s].RuleFormulas)
            renamed(rule.Text, FormulaSite{int(s), -1, none});
    }
    for (DefinedName& name : Book.Names)
        renamed(name.Text, FormulaSite{-1, -1, none});
}

} // namespace platform::office
