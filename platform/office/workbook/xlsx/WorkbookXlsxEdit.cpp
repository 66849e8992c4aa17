// Saving a workbook read from .xlsx by editing the package it came from:
// the cells written since are put into their sheets' bytes where the old
// cells stood (each keeping its style), added sheets get a part, an entry,
// a relationship and a content type, and the workbook is marked for a full
// calculation on load. Nothing else in the package changes.

#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/FileError.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/Workbook.h"
#include "platform/office/workbook/xlsx/XlsxCalcChain.h"
#include "platform/office/workbook/xlsx/XlsxCharts.h"
#include "platform/office/workbook/xlsx/XlsxColumnRenames.h"
#include "platform/office/workbook/xlsx/XlsxKindStyles.h"
#include "platform/office/workbook/xlsx/XlsxParts.h"
#include "platform/office/workbook/xlsx/XlsxPivotCaches.h"
#include "platform/office/workbook/xlsx/XlsxRowLooks.h"
#include "platform/office/workbook/xlsx/XlsxSortStates.h"
#include "platform/office/workbook/xlsx/XlsxTables.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/package/ZipPackage.h"

#include <QtCore/QSet>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace platform::office {

namespace {

const char* const officeRelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const worksheetRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const worksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

bool isTrueAttribute(const pugi::xml_node& Node, const char* LocalName)
{
    const QString v = AttrText(Node, LocalName).trimmed();
    return v == u"1" || v == u"true";
}

// The style a new cell takes: its row's when the row's look sets one, else
// its column's.
QString newCellStyle(const pugi::xml_node& Sheet, const WorkSheet& Held, int Row, int Col)
{
    if (const auto look = Held.RowLooks.find(Row); look != Held.RowLooks.end())
        if (const std::optional<QString> style = RowCellStyle(look->second))
            return *style;
    for (pugi::xml_node cols : Sheet.children())
        if (IsElement(cols, "cols"))
            for (pugi::xml_node col : cols.children())
                if (IsElement(col, "col") && AttributeOf(col, "min").as_int() <= Col && Col <= AttributeOf(col, "max").as_int())
                    return AttrText(col, "style");
    return QString();
}

int rowNumberOf(const pugi::xml_node& Row, int Previous) { return XlsxRowNumber(Row, Previous); }
int columnOf(const pugi::xml_node& Cell, int Previous) { return XlsxColumnOf(Cell, Previous); }

// Calls Visit(row, column, formula) for each cell of the sheet's data whose
// formula is of the kind given (t="shared", t="array").
template <typename Visit>
void forEachFormula(const pugi::xml_node& Data, QStringView Kind, Visit&& visit)
{
    int rowNumber = 0;
    for (pugi::xml_node row : Data.children()) {
        if (!IsElement(row, "row"))
            continue;
        rowNumber = rowNumberOf(row, rowNumber);
        int col = 0;
        for (pugi::xml_node c : row.children()) {
            if (!IsElement(c, "c"))
                continue;
            col = columnOf(c, col);
            const pugi::xml_node f = ChildOf(c, "f");
            if (f && AttrText(f, "t") == Kind)
                visit(rowNumber, col, f);
        }
    }
}

struct SharedUse {
    CellRef at;
    pugi::xml_node formula;
};

struct SharedFormula {
    std::vector<SharedUse> masters; // written cells holding the text
    std::vector<SharedUse> kept;    // cells that use it and are not written
};

QString rangeText(const std::vector<SharedUse>& Uses)
{
    CellRef first = Uses.front().at, last = first;
    for (const SharedUse& u : Uses) {
        first = {std::min(first.Row, u.at.Row), std::min(first.Col, u.at.Col)};
        last = {std::max(last.Row, u.at.Row), std::max(last.Col, u.at.Col)};
    }
    const QString from = CellRefText(first, false);
    return first.Row == last.Row && first.Col == last.Col ? from : from + u':' + CellRefText(last, false);
}

// A written cell that holds the text of a shared formula would take it from
// the cells that use the formula and stay. The first of those (by rows, then
// columns) gets the text, moved to its own place, and a range over those
// that stay; a text that cannot be moved refuses the save.
void keepSharedFormulas(const pugi::xml_node& Data, const std::set<std::pair<int, int>>& Written, XmlSplices& Edits,
                        const QString& Path)
{
    std::map<QString, SharedFormula> shared;
    forEachFormula(Data, u"shared", [&](int rowNumber, int col, const pugi::xml_node& f) {
        if (!AttributeOf(f, "si"))
            return;
        SharedFormula& formula = shared[AttrText(f, "si").trimmed()];
        const bool written = Written.count({rowNumber, col}) > 0;
        if (AttributeOf(f, "ref") ? written : !written)
            (written ? formula.masters : formula.kept).push_back({{rowNumber, col}, f});
    });
    for (auto& [si, formula] : shared) {
        if (formula.masters.empty() || formula.kept.empty())
            continue;
        const SharedUse& master = formula.masters.front();
        std::sort(formula.kept.begin(), formula.kept.end(), [](const SharedUse& a, const SharedUse& b) {
            return std::pair(a.at.Row, a.at.Col) < std::pair(b.at.Row, b.at.Col);
        });
        const SharedUse& heir = formula.kept.front();
        QString text;
        if (!ShiftFormula(QString::fromUtf8(master.formula.child_value()), heir.at.Row - master.at.Row,
                          heir.at.Col - master.at.Col, text))
            ThrowFileError(Path, QStringLiteral("the shared formula of cell %1 cannot be moved to cell %2")
                                     .arg(CellRefText(master.at, false), CellRefText(heir.at, false)));
        pugi::xml_document doc;
        pugi::xml_node f = doc.append_child(master.formula.name());
        for (pugi::xml_attribute a : master.formula.attributes())
            f.append_attribute(a.name()) = std::strcmp(a.name(), "ref") == 0 ? rangeText(formula.kept).toUtf8().constData() : a.value();
        f.text().set(text.toUtf8().constData());
        const XmlSpan span = Edits.SpanOf(heir.formula);
        Edits.Replace(span.Begin, span.End, ElementText(f));
    }
}

using CellSet = std::set<std::pair<int, int>>;

// Formula cells whose stored result a write made doubtful keep their bytes
// but the result.
void dropResults(const pugi::xml_node& Data, const CellSet& Stale, const CellSet& Written, XmlSplices& Edits)
{
    if (Stale.empty())
        return;
    int rowNumber = 0;
    for (pugi::xml_node row : Data.children()) {
        if (!IsElement(row, "row"))
            continue;
        rowNumber = rowNumberOf(row, rowNumber);
        const auto first = Stale.lower_bound({rowNumber, 0});
        if (first == Stale.end() || first->first != rowNumber)
            continue;
        int col = 0;
        for (pugi::xml_node c : row.children()) {
            if (!IsElement(c, "c"))
                continue;
            col = columnOf(c, col);
            if (!Stale.count({rowNumber, col}) || Written.count({rowNumber, col}))
                continue;
            if (const pugi::xml_node v = ChildOf(c, "v")) {
                const XmlSpan span = Edits.SpanOf(v);
                Edits.Replace(span.Begin, span.End, {});
            }
        }
    }
}

// The written cells inside First:Last, in order; at most Limit of them.
std::vector<CellRef> writtenIn(const CellSet& Written, CellRef First, CellRef Last, size_t Limit)
{
    std::vector<CellRef> found;
    auto it = Written.lower_bound({First.Row, First.Col});
    while (it != Written.end() && it->first <= Last.Row && found.size() < Limit) {
        if (it->second < First.Col)
            it = Written.lower_bound({it->first, First.Col});
        else if (it->second > Last.Col)
            it = Written.lower_bound({it->first + 1, First.Col});
        else {
            found.push_back({it->first, it->second});
            ++it;
        }
    }
    return found;
}

// The first cell of First:Last that is not written; Last's column past Last
// when every one is.
CellRef firstNotWritten(const CellSet& Written, CellRef First, CellRef Last)
{
    for (int row = First.Row; row <= Last.Row; ++row) {
        auto it = Written.lower_bound({row, First.Col});
        for (int col = First.Col; col <= Last.Col; ++col, ++it)
            if (it == Written.end() || *it != std::pair(row, col))
                return {row, col};
    }
    return {Last.Row, Last.Col + 1};
}

// An office program changes an array formula or a data table (a what-if
// table, whose one formula fills its range) whole or not at all: a write
// that covers part of its range (its formula cell or another) would leave
// cells that show old results without their formula. Such a save is
// refused; a write over the whole range replaces it.
void refusePartialRanges(const pugi::xml_node& Data, const CellSet& Written, const QString& Path)
{
    const auto refuse = [&](QStringView Kind, const QString& What, const QString& Part) {
        forEachFormula(Data, Kind, [&](int rowNumber, int col, const pugi::xml_node& f) {
            CellRef first{rowNumber, col}, last = first, from, to;
            if (ParseRangeRef(AttrText(f, "ref"), from, to))
                first = from, last = to;
            const std::vector<CellRef> written = writtenIn(Written, first, last, 1);
            if (written.empty())
                return;
            const CellRef missing = firstNotWritten(Written, first, last);
            if (missing.Col > last.Col)
                return;
            ThrowFileError(Path, QStringLiteral("cells %1:%2 hold one %3, and cell %4 would be written "
                                                "but cell %5 not; a part of %6 cannot be changed")
                                     .arg(CellRefText(first, false), CellRefText(last, false), What,
                                          CellRefText(written.front(), false), CellRefText(missing, false), Part));
        });
    };
    refuse(u"array", QStringLiteral("array formula"), QStringLiteral("an array"));
    refuse(u"dataTable", QStringLiteral("data table"), QStringLiteral("a data table"));
}

// The range the sheet's dimension gives joined with the written cells, so
// that readers that trust it (and read no further) see every written cell.
// A dimension that cannot be read is made from the sheet's cells instead.
QByteArray dimensionAfter(const pugi::xml_node& Dimension, const WorkSheet& Sheet)
{
    CellRef first, last;
    const bool known = ParseRangeRef(AttrText(Dimension, "ref"), first, last);
    const auto join = [&](bool& Started, int Row, int Col) {
        if (!Started)
            first = last = {Row, Col};
        first = {std::min(first.Row, Row), std::min(first.Col, Col)};
        last = {std::max(last.Row, Row), std::max(last.Col, Col)};
        Started = true;
    };
    bool started = known;
    if (!known)
        for (const auto& [at, value] : Sheet.Cells)
            join(started, at.first, at.second);
    for (const auto& [row, col] : Sheet.Written)
        join(started, row, col);
    const QString from = CellRefText(first, false);
    return (first.Row == last.Row && first.Col == last.Col ? from : from + u':' + CellRefText(last, false)).toUtf8();
}

struct SheetEdit {
    const WorkSheet& sheet;
    bool date1904;
    pugi::xml_node root;
    XmlSplices& edits;
    // the written cells that head a table's column: they hold texts
    const CellSet& headerCells;
    // the written cells that held a formula
    CellSet& formulasOverwritten;
    // the cell styles that unlock their cells on a protected sheet
    const std::set<int>& unlockedStyles;
    const QString& path;
    KindStyles& kinds;

    // A protected sheet lets the user change its unlocked cells only: a
    // cell is locked unless the style it has says otherwise (its own, else
    // for a cell the sheet did not hold its row's, else its column's). The
    // edit is refused before anything is written.
    void refuseLocked(int Row, int Col, const QString& Style) const
    {
        if (sheet.Protected && !unlockedStyles.count(Style.toInt()))
            ThrowFileError(path, QStringLiteral("the sheet \"%1\" is protected and its cell %2 is locked; unprotect the sheet or "
                                                "save to a new file instead")
                                     .arg(sheet.Name, CellRefText({Row, Col}, false)));
    }

    // The style a written cell has: the one it was read with or a moved
    // record brought (none when that cell had none), else New for a cell
    // the sheet did not hold.
    QString styleOf(int Row, int Col, const QString& New) const
    {
        const auto it = sheet.Styles.find({Row, Col});
        return it != sheet.Styles.end() ? QString::number(it->second) : New;
    }

    QByteArray cell(const QByteArray& Prefix, int Row, int Col, const QString& Style) const
    {
        refuseLocked(Row, Col, Style);
        pugi::xml_document doc;
        pugi::xml_node c = doc.append_child("c");
        c.append_attribute("r") = CellRefText({Row, Col}, false).toUtf8().constData();
        const auto it = sheet.Cells.find({Row, Col});
        const auto formula = sheet.Formulas.find({Row, Col});
        OleVariant value;
        if (formula == sheet.Formulas.end() && it != sheet.Cells.end() && !it->second.IsEmpty())
            value = headerCells.count({Row, Col}) ? OleVariant(it->second.ToText()) : it->second;
        // a value the cell's style cannot show as its kind brings its own
        // format; one that moved with its record or column keeps the format
        // it came with
        const QString style = value.IsEmpty() || sheet.Moved.count({Row, Col}) ? Style : kinds.StyleFor(Style, value);
        if (!style.isEmpty() && style != u"0")
            c.append_attribute("s") = style.toUtf8().constData();
        if (formula != sheet.Formulas.end())
            formulaCell(c, formula->second.Text, it == sheet.Cells.end() ? OleVariant() : it->second);
        else if (!value.IsEmpty() && !richCell(c, Row, Col, value))
            SetXlsxCellValue(c, value, date1904, serialAt(Row, Col, value));
        SetPrefix(c, Prefix);
        return ElementText(c);
    }

    // A text the sheet held in runs (read there, or brought by its moved
    // record) is written with them: its shared string, or its inline runs.
    bool richCell(pugi::xml_node C, int Row, int Col, const OleVariant& Value) const
    {
        const auto it = sheet.RichTexts.find({Row, Col});
        if (it == sheet.RichTexts.end() || Value.Type() != OleType::Text || it->second.Text != Value.ToText() ||
            headerCells.count({Row, Col}))
            return false;
        if (it->second.Shared >= 0) {
            C.append_attribute("t") = "s";
            C.append_child("v").text() = it->second.Shared;
            return true;
        }
        pugi::xml_document runs;
        if (!runs.load_buffer(it->second.Inline.constData(), size_t(it->second.Inline.size()), pugi::parse_default | pugi::parse_ws_pcdata))
            return false;
        C.append_attribute("t") = "inlineStr";
        C.append_copy(runs.document_element());
        return true;
    }

    // The serial the sheet stored for a date or duration it still holds
    // (read there, or brought by its moved record): written back as it was
    // read, to its last bit.
    const double* serialAt(int Row, int Col, const OleVariant& Value) const
    {
        const auto it = sheet.Serials.find({Row, Col});
        if (it == sheet.Serials.end() || (Value.Type() != OleType::Date && Value.Type() != OleType::Duration))
            return nullptr;
        return it->second.Value == Value.ToNumber() && it->second.Type == Value.Type() ? &it->second.Serial : nullptr;
    }

    // A cell that keeps its formula with a new result: a text result is a
    // formula's string, an empty one none.
    void formulaCell(pugi::xml_node C, const QString& Formula, const OleVariant& Result) const
    {
        SetElementText(C.append_child("f"), Formula);
        if (Result.Type() == OleType::Text) {
            C.append_attribute("t") = "str";
            SetElementText(C.append_child("v"), Result.ToText());
        } else if (!Result.IsEmpty()) {
            SetXlsxCellValue(C, Result, date1904);
        }
    }

    // A row the sheet holds no element for needs one for its written cells
    // or the look a record brought.
    bool needsRow(int Row, const std::vector<int>& Cols) const { return !Cols.empty() || sheet.RowLooks.count(Row); }

    QByteArray newRow(const QByteArray& Prefix, int Row, const std::vector<int>& Cols) const
    {
        QByteArray cells;
        for (int col : Cols)
            cells += cell(Prefix, Row, col, styleOf(Row, col, newCellStyle(root, sheet, Row, col)));
        const auto look = sheet.RowLooks.find(Row);
        return "<" + Prefix + "row r=\"" + QByteArray::number(Row) + "\"" +
               (look == sheet.RowLooks.end() ? QByteArray() : RowLookAttributes(look->second)) + ">" + cells + "</" + Prefix + "row>";
    }

    // A row whose record moved takes the look of the record now standing
    // there (none for a new record).
    void restyleRow(const pugi::xml_node& Row, int RowNumber) const
    {
        if (!sheet.RowsRestyled.count(RowNumber))
            return;
        const auto look = sheet.RowLooks.find(RowNumber);
        const XmlSpan span = edits.SpanOf(Row);
        const qsizetype tagClose = span.SelfClosing ? span.ContentBegin : span.ContentBegin - 1;
        edits.Replace(span.Begin, tagClose, RowStartTagWith(Row, look == sheet.RowLooks.end() ? RowLook() : look->second));
    }

    void editRow(const pugi::xml_node& Row, int RowNumber, const std::vector<int>& Cols) const
    {
        const QByteArray prefix = PrefixOf(Row);
        auto want = Cols.begin();
        int col = 0;
        for (pugi::xml_node c : Row.children()) {
            if (!IsElement(c, "c"))
                continue;
            col = columnOf(c, col);
            for (; want != Cols.end() && *want < col; ++want)
                edits.Insert(edits.SpanOf(c).Begin, cell(prefix, RowNumber, *want, styleOf(RowNumber, *want, newCellStyle(root, sheet, RowNumber, *want))));
            if (want != Cols.end() && *want == col) {
                if (ChildOf(c, "f"))
                    formulasOverwritten.insert({RowNumber, col});
                const XmlSpan span = edits.SpanOf(c);
                edits.Replace(span.Begin, span.End, cell(PrefixOf(c), RowNumber, col, styleOf(RowNumber, col, QString())));
                ++want;
            }
        }
        QByteArray tail;
        for (; want != Cols.end(); ++want)
            tail += cell(prefix, RowNumber, *want, styleOf(RowNumber, *want, newCellStyle(root, sheet, RowNumber, *want)));
        if (!tail.isEmpty())
            edits.Append(Row, tail);
    }
};

// The elements of Parent named Name, each with its number (row number or
// column) as readers take it, in the order the part holds them.
std::vector<std::pair<int, pugi::xml_node>> numbered(const pugi::xml_node& Parent, const char* Name)
{
    std::vector<std::pair<int, pugi::xml_node>> found;
    int number = 0;
    for (pugi::xml_node child : Parent.children())
        if (IsElement(child, Name)) {
            number = std::strcmp(Name, "row") == 0 ? rowNumberOf(child, number) : columnOf(child, number);
            found.emplace_back(number, child);
        }
    return found;
}

// Whether the numbers rise strictly; Twice takes the first number held twice.
bool rising(std::vector<std::pair<int, pugi::xml_node>>& Items, int& Twice)
{
    const bool ordered = std::is_sorted(Items.begin(), Items.end(), [](const auto& a, const auto& b) { return a.first < b.first; }) &&
                         std::adjacent_find(Items.begin(), Items.end(), [](const auto& a, const auto& b) { return a.first == b.first; }) == Items.end();
    if (ordered)
        return true;
    std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto twice = std::adjacent_find(Items.begin(), Items.end(), [](const auto& a, const auto& b) { return a.first == b.first; });
    Twice = twice == Items.end() ? 0 : twice->first;
    return false;
}

// A sheet may hold its rows, or a row its cells, out of order (row 3 before
// row 2, B2 before A2): readers take each by its address, but the edit
// walks them in order and would write a cell or a row twice. Such sheet
// data is put in order first, each row and cell keeping its own bytes. A
// row or a cell held twice is refused: which one readers take differs.
void putInOrder(XmlPart& Part, const QString& Path, const QString& PartName)
{
    const pugi::xml_node data = ChildOf(Part.Doc.document_element(), "sheetData");
    const XmlSplices spans(Part, Path, PartName);
    const auto bytes = [&](qsizetype Begin, qsizetype End) { return Part.Text.mid(Begin, End - Begin); };
    const auto refuseTwice = [&](const QString& What) {
        ThrowFileError(Path, QStringLiteral("part %1 holds %2 twice; open the file in an office program and save it again first")
                                 .arg(PartName, What));
    };
    std::vector<std::pair<int, pugi::xml_node>> rows = numbered(data, "row");
    int twice = 0;
    bool ordered = rising(rows, twice);
    if (twice > 0)
        refuseTwice(QStringLiteral("row %1").arg(twice));
    QByteArray sorted;
    for (const auto& [number, row] : rows) {
        const XmlSpan span = spans.SpanOf(row);
        std::vector<std::pair<int, pugi::xml_node>> cells = numbered(row, "c");
        if (rising(cells, twice)) {
            sorted += bytes(span.Begin, span.End);
            continue;
        }
        if (twice > 0)
            refuseTwice(QStringLiteral("cell %1").arg(CellRefText({number, twice}, false)));
        ordered = false;
        sorted += bytes(span.Begin, span.ContentBegin);
        for (const auto& cell : cells) {
            const XmlSpan c = spans.SpanOf(cell.second);
            sorted += bytes(c.Begin, c.End);
        }
        sorted += bytes(span.ContentEnd, span.End);
    }
    if (ordered)
        return;
    const XmlSpan span = spans.SpanOf(data);
    const QByteArray text = bytes(0, span.ContentBegin) + sorted + bytes(span.ContentEnd, Part.Text.size());
    LoadXmlPart(text, Path, PartName, Part);
}

QByteArray editSheet(const ZipReader& Zip, const QString& Path, const WorkSheet& Sheet, bool Date1904, const std::set<int>& UnlockedStyles,
                     const CellSet& HeaderCells, CellSet& FormulasOverwritten, KindStyles& Kinds)
{
    XmlPart part;
    ReadXmlPart(Zip, Path, Sheet.Part, part);
    if (!IsElement(part.Doc.document_element(), "worksheet") || !ChildOf(part.Doc.document_element(), "sheetData"))
        ThrowFileError(Path, QStringLiteral("part %1 holds no sheet data").arg(Sheet.Part));
    putInOrder(part, Path, Sheet.Part);
    const pugi::xml_node root = part.Doc.document_element();
    const pugi::xml_node data = ChildOf(root, "sheetData");
    refusePartialRanges(data, Sheet.Written, Path);
    XmlSplices edits(part, Path, Sheet.Part);
    keepSharedFormulas(data, Sheet.Written, edits, Path);
    dropResults(data, Sheet.Stale, Sheet.Written, edits);
    if (const pugi::xml_node dimension = ChildOf(root, "dimension")) {
        const pugi::xml_attribute ref = AttributeOf(dimension, "ref");
        edits.SetAttribute(dimension, ref ? ref.name() : "ref", dimensionAfter(dimension, Sheet));
    }
    MoveRuleRanges(root, Sheet.MovedRules, edits);
    DropStaleSortStates(root, Sheet, edits);
    const SheetEdit edit{Sheet, Date1904, root, edits, HeaderCells, FormulasOverwritten, UnlockedStyles, Path, Kinds};
    std::map<int, std::vector<int>> rows;
    for (const auto& [row, col] : Sheet.Written)
        rows[row].push_back(col);
    for (const int row : Sheet.RowsRestyled)
        rows[row];
    const QByteArray prefix = PrefixOf(data);
    auto next = rows.begin();
    int rowNumber = 0;
    for (pugi::xml_node row : data.children()) {
        if (!IsElement(row, "row"))
            continue;
        rowNumber = rowNumberOf(row, rowNumber);
        for (; next != rows.end() && next->first < rowNumber; ++next)
            if (edit.needsRow(next->first, next->second))
                edits.Insert(edits.SpanOf(row).Begin, edit.newRow(prefix, next->first, next->second));
        if (next != rows.end() && next->first == rowNumber) {
            edit.restyleRow(row, rowNumber);
            edit.editRow(row, rowNumber, next->second);
            ++next;
        }
    }
    QByteArray tail;
    for (; next != rows.end(); ++next)
        if (edit.needsRow(next->first, next->second))
            tail += edit.newRow(prefix, next->first, next->second);
    if (!tail.isEmpty())
        edits.Append(data, tail);
    return edits.Result();
}

QString folderOf(const QString& Part)
{
    const qsizetype slash = Part.lastIndexOf(u'/');
    return slash < 0 ? QString() : Part.left(slash + 1);
}

// The prefix the element's start tag declares for the relationships namespace.
QByteArray relsPrefix(const pugi::xml_node& Root)
{
    for (pugi::xml_attribute a : Root.attributes())
        if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), officeRelsNs) == 0)
            return QByteArray(a.name() + 6);
    return QByteArray();
}

// The workbook's calculation properties ask for a full calculation on load;
// a missing element goes where the workbook's schema orders it.
void markFullCalculation(XmlSplices& Edits, const pugi::xml_node& Root)
{
    if (const pugi::xml_node calc = ChildOf(Root, "calcPr")) {
        Edits.SetAttribute(calc, "fullCalcOnLoad", "1");
        return;
    }
    const QByteArray element = "<" + PrefixOf(Root) + "calcPr fullCalcOnLoad=\"1\"/>";
    static const char* const later[] = {"oleSize",      "customWorkbookViews", "pivotCaches",
                                        "smartTagPr",   "smartTagTypes",       "webPublishing",
                                        "fileRecoveryPr", "webPublishObjects", "extLst"};
    for (pugi::xml_node child : Root.children())
        for (const char* name : later)
            if (IsElement(child, name)) {
                Edits.Insert(Edits.SpanOf(child).Begin, element);
                return;
            }
    Edits.Append(Root, element);
}

struct PackageEdit {
    const ZipReader& zip;
    const QString& path;
    QString main;
    XmlPart book, rels, types;
    QString relsPart;
    QSet<QString> ids;
    int nextSheetId = 1;

    void open()
    {
        main = MainPart(zip, path, QStringLiteral("xl/workbook.xml"));
        ReadXmlPart(zip, path, main, book);
        relsPart = folderOf(main) + QStringLiteral("_rels/") + main.mid(folderOf(main).size()) + QStringLiteral(".rels");
        ReadXmlPart(zip, path, relsPart, rels);
        ReadXmlPart(zip, path, QStringLiteral("[Content_Types].xml"), types);
        for (pugi::xml_node r : rels.Doc.document_element().children())
            if (IsElement(r, "Relationship"))
                ids.insert(AttrText(r, "Id"));
        for (pugi::xml_node s : ChildOf(book.Doc.document_element(), "sheets").children())
            if (IsElement(s, "sheet"))
                nextSheetId = std::max(nextSheetId, AttributeOf(s, "sheetId").as_int() + 1);
    }

    QString newId()
    {
        for (int n = int(ids.size()) + 1;; ++n) {
            const QString id = QStringLiteral("rId%1").arg(n);
            if (!ids.contains(id)) {
                ids.insert(id);
                return id;
            }
        }
    }

    QString newSheetPart(const ZipParts& Taken) const
    {
        for (int n = 1;; ++n) {
            const QString part = folderOf(main) + QStringLiteral("worksheets/sheet%1.xml").arg(n);
            const bool taken = std::any_of(Taken.begin(), Taken.end(), [&](const auto& p) {
                return p.first.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (!taken && !zip.Has(part))
                return part;
        }
    }
};

// Takes the entries of the formula cells written over out of the workbook's
// calculation chain; a chain left empty goes, with its relationship and its
// content type. True when the package's relationships and types changed.
bool dropCalcChainEntries(const PackageEdit& Pkg, const CellsBySheet& Cells, ZipParts& Parts, XmlSplices& RelEdits, XmlSplices& TypeEdits)
{
    for (pugi::xml_node r : Pkg.rels.Doc.document_element().children()) {
        if (!IsElement(r, "Relationship") || !AttrText(r, "Type").endsWith(u"/calcChain") || AttrText(r, "TargetMode") == u"External")
            continue;
        const auto rels = ReadRelationships(Pkg.zip, Pkg.path, Pkg.main);
        const auto it = rels.find(AttrText(r, "Id"));
        if (it == rels.end() || !Pkg.zip.Has(it->second.Target))
            return false;
        const QString part = it->second.Target;
        const QByteArray chain = CalcChainWithout(Pkg.zip, Pkg.path, part, Cells);
        Parts.emplace_back(part, chain);
        if (!chain.isNull())
            return false;
        const XmlSpan span = RelEdits.SpanOf(r);
        RelEdits.Replace(span.Begin, span.End, {});
        for (pugi::xml_node o : Pkg.types.Doc.document_element().children())
            if (IsElement(o, "Override") && AttrText(o, "PartName").compare(u'/' + part, Qt::CaseInsensitive) == 0) {
                const XmlSpan type = TypeEdits.SpanOf(o);
                TypeEdits.Replace(type.Begin, type.End, {});
            }
        return true;
    }
    return false;
}

} // namespace

int XlsxRowNumber(const pugi::xml_node& Row, int Previous)
{
    const int given = AttributeOf(Row, "r").as_int();
    return given >= 1 ? given : Previous + 1;
}

int XlsxColumnOf(const pugi::xml_node& Cell, int Previous)
{
    CellRef ref;
    return ParseCellRef(AttrText(Cell, "r"), ref) ? ref.Col : Previous + 1;
}

void EditXlsx(Workbook& Book, const QString& Path)
{
    const QString source = Book.Package;
    const ZipReader zip(source);
    PackageEdit pkg{zip, source, {}, {}, {}, {}, {}, {}, 1};
    pkg.open();
    const pugi::xml_node root = pkg.book.Doc.document_element();
    const pugi::xml_node sheets = ChildOf(root, "sheets");
    if (!IsElement(root, "workbook") || !sheets)
        ThrowFileError(source, QStringLiteral("no workbook"));
    XmlSplices bookEdits(pkg.book, source, pkg.main);
    const std::map<QString, Relationship> rels = ReadRelationships(zip, source, pkg.main);
    std::map<QString, pugi::xml_node> entries; // sheet part -> its workbook entry
    for (pugi::xml_node s : sheets.children()) {
        const auto it = rels.find(AttrText(s, "id"));
        if (IsElement(s, "sheet") && it != rels.end())
            entries[it->second.Target] = s;
    }

    // A workbook whose structure the user protected takes no new sheet and
    // no new sheet name, as an office program refuses them.
    if (isTrueAttribute(ChildOf(root, "workbookProtection"), "lockStructure"))
        for (const WorkSheet& sheet : Book.Sheets) {
            const auto entry = entries.find(sheet.Part);
            if (sheet.Part.isEmpty() || (entry != entries.end() && AttrText(entry->second, "name") != sheet.Name))
                ThrowFileError(source, QStringLiteral("the workbook's structure is protected: the sheet \"%1\" cannot be added or "
                                                      "named; save into one of its sheets or to a new file instead")
                                           .arg(sheet.Name));
        }
    // the columns whose headings are written over, by their names as read
    const std::vector<RenamedColumn> renamedColumns = RenamedTableColumns(Book);
    ZipParts parts;
    QByteArray newEntries, newRels, newTypes;
    std::vector<std::pair<WorkSheet*, QString>> added;
    CellsBySheet formulasOverwritten;
    KindStyles kinds(zip, source, TargetOfType(rels, zip, "/styles", QString()));
    const QByteArray rPrefix = relsPrefix(root);
    for (WorkSheet& sheet : Book.Sheets) {
        if (!sheet.Part.isEmpty()) {
            const auto entry = entries.find(sheet.Part);
            if (!sheet.Written.empty() || !sheet.Stale.empty() || !sheet.RowsRestyled.empty()) {
                CellSet headers, overwritten;
                RenameTableColumns(zip, source, sheet, parts, headers);
                parts.emplace_back(sheet.Part, editSheet(zip, source, sheet, Book.Date1904, Book.UnlockedStyles, headers, overwritten, kinds));
                if (!overwritten.empty() && entry != entries.end())
                    formulasOverwritten[AttributeOf(entry->second, "sheetId").as_int()].insert(overwritten.begin(), overwritten.end());
            }
            if (entry != entries.end() && AttrText(entry->second, "name") != sheet.Name)
                bookEdits.SetAttribute(entry->second, AttributeOf(entry->second, "name").name(), AttributeEscaped(sheet.Name));
            continue;
        }
        const QString part = pkg.newSheetPart(parts);
        const QString id = pkg.newId();
        parts.emplace_back(part, XlsxSheetPart(sheet, false, Book.Date1904, [&kinds](const OleVariant& V) { return kinds.StyleFor({}, V); }));
        added.emplace_back(&sheet, part);
        const QByteArray idAttribute = rPrefix.isEmpty()
                                           ? QByteArray(" xmlns:r=\"") + officeRelsNs + "\" r:id=\"" + id.toUtf8() + "\""
                                           : " " + rPrefix + ":id=\"" + id.toUtf8() + "\"";
        newEntries += "<" + PrefixOf(sheets) + "sheet name=\"" + AttributeEscaped(sheet.Name) + "\" sheetId=\"" +
                      QByteArray::number(pkg.nextSheetId++) + "\"" + idAttribute + "/>";
        newRels += "<" + PrefixOf(pkg.rels.Doc.document_element()) + "Relationship Id=\"" + id.toUtf8() + "\" Type=\"" +
                   worksheetRelType + "\" Target=\"" + AttributeEscaped(part.mid(folderOf(pkg.main).size())) + "\"/>";
        newTypes += "<" + PrefixOf(pkg.types.Doc.document_element()) + "Override PartName=\"/" + AttributeEscaped(part) +
                    "\" ContentType=\"" + worksheetType + "\"/>";
    }
    XmlSplices relEdits(pkg.rels, source, pkg.relsPart);
    XmlSplices typeEdits(pkg.types, source, QStringLiteral("[Content_Types].xml"));
    bool packageEdited = false;
    if (!newEntries.isEmpty()) {
        bookEdits.Append(sheets, newEntries);
        relEdits.Append(pkg.rels.Doc.document_element(), newRels);
        typeEdits.Append(pkg.types.Doc.document_element(), newTypes);
        packageEdited = true;
    }
    if (!formulasOverwritten.empty())
        packageEdited = dropCalcChainEntries(pkg, formulasOverwritten, parts, relEdits, typeEdits) || packageEdited;
    if (packageEdited) {
        parts.emplace_back(pkg.relsPart, relEdits.Result());
        parts.emplace_back(QStringLiteral("[Content_Types].xml"), typeEdits.Result());
    }
    kinds.Finish(parts);
    markFullCalculation(bookEdits, root);
    parts.emplace_back(pkg.main, bookEdits.Result());
    RenameColumnsInParts(zip, source, Book, renamedColumns, pkg.main, parts);
    RenamePivotFields(zip, source, Book, parts);
    DropStaleChartCaches(zip, source, Book, parts);
    const FileStamp written = EditZip(source, Path, parts, ExpectedStampFor(source, Book.Loaded, Path));
    RenameColumnsHeld(Book, renamedColumns);
    PivotFieldsSaved(Book);

    Book.Package = Path;
    Book.Loaded = written;
    for (auto& [sheet, part] : added)
        sheet->Part = part;
    for (WorkSheet& sheet : Book.Sheets) {
        TablesSaved(sheet);
        sheet.Written.clear();
        sheet.Stale.clear();
        sheet.Moved.clear();
        sheet.MovedRules.clear();
        sheet.RowsRestyled.clear();
        sheet.Reordered.clear();
    }
}

} // namespace platform::office
