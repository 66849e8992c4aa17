/*
 * Reads an .xlsx package into a Workbook and writes a Workbook out as a new package; files of
 * another kind go to ReadXls or end in an error, by their signature. Reading takes the shared
 * strings and cell styles first, because a cell holds mere positions in those two lists, and a
 * SheetContext carries them to every sheet. The sheets follow in tab order, each filling a
 * WorkSheet, and the defined names come after them, since they refer to sheets by tab. Writing
 * builds all parts in memory, the sheets before the styles they ask for, and then hands them to
 * WriteZip.
 */
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/OleValueText.h"
#include "platform/office/workbook/formulas/FormulaShift.h"
#include "platform/office/workbook/records/SheetValues.h"
#include "platform/office/FileError.h"
#include "platform/office/package/FileSignature.h"
#include "platform/office/workbook/Workbook.h"
#include "platform/office/workbook/xlsx/XlsxParts.h"
#include "platform/office/workbook/xlsx/XlsxKindStyles.h"
#include "platform/office/workbook/xlsx/XlsxCharts.h"
#include "platform/office/workbook/xlsx/XlsxShapes.h"
#include "platform/office/workbook/xlsx/XlsxPivotCaches.h"
#include "platform/office/workbook/xlsx/XlsxRowLooks.h"
#include "platform/office/workbook/xlsx/XlsxTables.h"
#include "platform/office/package/XmlParts.h"
#include "platform/office/package/ZipPackage.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace platform::office {

namespace {

// Rows and columns count from 1 and both limits are inclusive: column 16384 (XFD) is accepted,
// 16385 is refused by readSheet.
constexpr int maxSheetRow = 1048576;
constexpr int maxSheetCol = 16384;

// What each cell style shows: dates, texts (the format "@") or numbers.
std::vector<CellFormat> readStyleFormats(const ZipReader& Zip, const QString& Path, const QString& Part)
{
    // A format's position here is the xf's position in cellXfs, which is the number a cell's "s"
    // attribute gives. Without a styles part the list stays empty, and SheetContext::formatOf then
    // answers General for every cell.
    std::vector<CellFormat> formats;
    if (Part.isEmpty() || !Zip.Has(Part))
        return formats;
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    const pugi::xml_node root = doc.document_element();
    // The file's own format codes are gathered before the styles, because an xf names its format
    // only by numFmtId and needs the finished table to look it up.
    std::map<int, CellFormat> custom;
    for (pugi::xml_node f : ChildOf(root, "numFmts").children())
        if (IsElement(f, "numFmt"))
            custom[AttributeOf(f, "numFmtId").as_int()] = FormatOfCode(AttrText(f, "formatCode"));
    for (pugi::xml_node xf : ChildOf(root, "cellXfs").children()) {
        // Anything that is no xf is passed over without taking a place in the list; an entry for
        // it would shift the number of every style after it.
        if (!IsElement(xf, "xf"))
            continue;
        const int id = AttributeOf(xf, "numFmtId").as_int();
        // A code the file defines for an id wins over the built-in meaning of that id; FormatOfId
        // is asked just for ids the file leaves undefined.
        const auto it = custom.find(id);
        formats.push_back(it != custom.end() ? it->second : FormatOfId(id));
    }
    return formats;
}

// The cell styles whose protection unlocks their cells.
std::set<int> readUnlockedStyles(const ZipReader& Zip, const QString& Path, const QString& Part)
{
    // Holds positions in cellXfs, counted as in readStyleFormats, so both results can be looked up
    // with the same cell style number.
    std::set<int> unlocked;
    if (Part.isEmpty() || !Zip.Has(Part))
        return unlocked;
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    int index = 0;
    for (pugi::xml_node xf : ChildOf(doc.document_element(), "cellXfs").children()) {
        if (!IsElement(xf, "xf"))
            continue;
        // Cells are locked unless their style says otherwise, so a style counts as unlocked on an
        // explicit "0" or "false" alone.
        const QString locked = AttrText(ChildOf(xf, "protection"), "locked").trimmed();
        if (locked == u"0" || locked == u"false")
            unlocked.insert(index);
        // Locked styles are counted too, since the index has to stay the position among all xf
        // elements.
        ++index;
    }
    return unlocked;
}

// Where a hyperlink goes: a place of the workbook ("#" and its location, or
// an external target that is such a place, as some writers put it), or a
// place in a file (its target and location, "f4.xlsx#Preise!B2"), which is
// the workbook's own when the file is. A link without a place is left out.
void readLink(const pugi::xml_node& Link, const std::map<QString, QString>& External, WorkSheet& Sheet)
{
    // The location may be written with or without its "#"; it is stripped here so that the one put
    // in front of it below is not doubled.
    QString location = AttrText(Link, "location");
    if (location.startsWith(u'#'))
        location.remove(0, 1);
    const auto it = External.find(AttrText(Link, "id"));
    // An external target that itself starts with "#" is a place in this workbook, not a file, so
    // it is left out of target here and taken up again below when the link has no location.
    QString target = it == External.end() || it->second.startsWith(u'#') ? QString() : it->second;
    // The link's location replaces a place the target already names: target "f4.xlsx#Alt!A1" with
    // location "Preise!B2" becomes "f4.xlsx#Preise!B2".
    if (!target.isEmpty() && !location.isEmpty())
        target = target.left(target.indexOf(u'#') < 0 ? target.size() : target.indexOf(u'#')) + u'#' + location;
    else if (target.isEmpty())
        target = u'#' + (location.isEmpty() && it != External.end() ? it->second.mid(1) : location);
    // The link is stored once, at the first cell of its range, while readNotes marks the other
    // cells of the range as well. A target with no "#", or with nothing after it, names no place
    // and is not stored.
    CellRef first, last;
    if (target.indexOf(u'#') >= 0 && !target.endsWith(u'#') && ParseRangeRef(AttrText(Link, "ref"), first, last))
        Sheet.Links.push_back({first.Row, first.Col, target});
}

// The cells of a sheet that carry a hyperlink or a comment.
void readNotes(const ZipReader& Zip, const QString& Path, const QString& Part, const pugi::xml_node& Root, WorkSheet& Sheet)
{
    // a hyperlink over a range is on each of its cells (as far as a sheet's
    // rows of records reach)
    constexpr qint64 maxNoteCells = 1 << 16;
    // Notes keeps the first text a cell gets, because emplace does not overwrite. Hyperlinks are
    // noted before comments, so a cell with both is known as "a hyperlink".
    const auto note = [&](const QString& Ref, const QString& What) {
        CellRef first, last;
        if (!ParseRangeRef(Ref, first, last))
            return;
        // The limit is tested on the cells of the rows before this one, so a row that is begun is
        // noted to its end. With a range 3 columns wide, row offset 21845 still passes (65535 is
        // below 65536) and offset 21846 does not (65538). The product is taken in 64 bits because
        // a range over the whole sheet would overflow an int.
        for (int r = first.Row; r <= last.Row; ++r)
            for (int c = first.Col; c <= last.Col && qint64(r - first.Row) * (last.Col - first.Col + 1) < maxNoteCells; ++c)
                Sheet.Notes.emplace(std::pair(r, c), What);
    };
    const std::map<QString, QString> external = ReadExternalTargets(Zip, Path, Part);
    for (pugi::xml_node h : ChildOf(Root, "hyperlinks").children())
        if (IsElement(h, "hyperlink")) {
            note(AttrText(h, "ref"), QStringLiteral("a hyperlink"));
            readLink(h, external, Sheet);
        }
    // The comments part is found through the sheet's own relationships. The empty fallback means
    // that a sheet without such a relationship has no comments, where the shared strings and
    // styles fall back to a usual part name.
    const QString comments = TargetOfType(ReadRelationships(Zip, Path, Part), Zip, "/comments", QString());
    if (comments.isEmpty())
        return;
    const pugi::xml_document doc = ParsePart(Zip, Path, comments);
    for (pugi::xml_node c : ChildOf(doc.document_element(), "commentList").children())
        if (IsElement(c, "comment"))
            note(AttrText(c, "ref"), QStringLiteral("a comment"));
}

// Joins the text of an item that is either plain (a "t" child) or in runs ("r" children with a "t"
// each): runs "Net " and "price" give "Net price". Other children, such as phonetic runs, add
// nothing. Escapes are decoded once, on the joined text.
QString richText(const pugi::xml_node& Node)
{
    QString text;
    for (pugi::xml_node child : Node.children()) {
        if (IsElement(child, "t"))
            text += TextOf(child);
        else if (IsElement(child, "r"))
            text += TextOf(ChildOf(child, "t"));
    }
    return DecodeOfficeEscapes(text);
}

// One run is enough to make a text rich, even when that run covers the whole text.
bool hasRuns(const pugi::xml_node& Node)
{
    for (pugi::xml_node child : Node.children())
        if (IsElement(child, "r"))
            return true;
    return false;
}

// The shared strings' texts; Rich: whether each is in runs.
std::vector<QString> readSharedStrings(const ZipReader& Zip, const QString& Path, const QString& Part, std::vector<bool>& Rich)
{
    // The position in this list is the number a cell of type "s" holds. An item without text still
    // adds an empty string, so that the strings after it keep their numbers.
    std::vector<QString> strings;
    if (Part.isEmpty() || !Zip.Has(Part))
        return strings;
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    for (pugi::xml_node si : doc.document_element().children())
        if (IsElement(si, "si")) {
            strings.push_back(richText(si));
            // Rich grows in step with strings; richCellOf looks up the same index in it that
            // cellValue uses for the text.
            Rich.push_back(hasRuns(si));
        }
    return strings;
}

// An element's copy with every element named by its local name.
void copyLocal(const pugi::xml_node& From, pugi::xml_node To)
{
    // Text and other non-element nodes are copied whole, while elements are built anew under their
    // local name and then filled by recursion, so the order of the children is kept.
    for (pugi::xml_node child : From.children()) {
        if (child.type() != pugi::node_element) {
            To.append_copy(child);
            continue;
        }
        // "x:r" is copied as "r", and a name without a prefix stays as it is.
        const char* colon = std::strchr(child.name(), ':');
        pugi::xml_node copy = To.append_child(colon ? colon + 1 : child.name());
        // Attributes keep their full names, prefix included: xml:space would lose its meaning
        // without it, and with it the blanks at the ends of a run.
        for (pugi::xml_attribute a : child.attributes())
            copy.append_attribute(a.name()) = a.value();
        copyLocal(child, copy);
    }
}

// The rich text a cell holds, if any.
std::optional<RichCell> richCellOf(const pugi::xml_node& C, const std::vector<bool>& RichStrings, const QString& Text)
{
    // A rich text comes in two forms. One from the shared strings is kept as its index with no
    // XML, and an inline one has index -1 and carries its XML. Plain texts, and an index outside
    // the list, give nothing.
    const QString type = AttrText(C, "t");
    if (type == u"s") {
        bool ok = false;
        const qulonglong index = TextOf(ChildOf(C, "v")).trimmed().toULongLong(&ok);
        if (ok && index < RichStrings.size() && RichStrings[size_t(index)])
            return RichCell{Text, int(index), {}};
    } else if (const pugi::xml_node is = ChildOf(C, "is"); type == u"inlineStr" && hasRuns(is)) {
        // The "is" element is rebuilt under unprefixed names in a document of its own, so the
        // stored XML does not depend on the prefix this sheet's part uses for the main namespace.
        pugi::xml_document doc;
        copyLocal(is, doc.append_child("is"));
        std::ostringstream out;
        // Raw format adds no indentation or line breaks, which would otherwise become part of the
        // stored markup.
        doc.document_element().print(out, "", pugi::format_raw, pugi::encoding_utf8);
        return RichCell{Text, -1, QByteArray::fromStdString(out.str())};
    }
    return std::nullopt;
}

// xsd:boolean: "1" or "true".
bool booleanAttr(const pugi::xml_node& Node, const char* LocalName)
{
    // Letter case matters here: "TRUE" is not true, unlike in a cell of type "b", whose text
    // cellValue compares without regard to case.
    const QString v = AttrText(Node, LocalName).trimmed();
    return v == u"1" || v == u"true";
}

// A date cell's ISO 8601 text ("2024-09-08", "2024-03-31T02:30:00", a "Z"
// after it) as the calendar date and wall-clock time it shows: read as
// written, never through the machine's zone, where the clock change of the
// day would skip or move that time.
std::optional<double> isoCellMoment(const QString& Text)
{
    QString t = Text.trimmed();
    // Either a "T" or a blank may part the date from the time. Without one the whole text has to
    // be a date.
    const qsizetype split = t.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    const QDate date = QDate::fromString(split < 0 ? t : t.left(split), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // A date alone stands for midnight of that day.
    QTime time(0, 0);
    if (split >= 0) {
        QString clock = t.mid(split + 1);
        // The "Z" is dropped rather than applied, so "02:30:00Z" stays half past two.
        if (clock.endsWith(u'Z'))
            clock.chop(1);
        time = QTime::fromString(clock, Qt::ISODateWithMs);
        if (!time.isValid())
            return std::nullopt;
    }
    // Milliseconds are joined to the seconds as a fraction: 15 seconds and 250 milliseconds are
    // passed as 15.25.
    return DateSerial(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                      time.second() + time.msec() / 1000.0);
}

// What the cells of every sheet are decoded with. The lists are held by reference, so they must
// outlive the context; ReadXlsx keeps them as locals for the whole read. It is filled by position,
// so the order of the fields matters.
struct SheetContext {
    const std::vector<QString>& strings;
    const std::vector<bool>& richStrings;
    const std::vector<CellFormat>& styles;

    CellFormat formatOf(const QString& Style) const
    {
        // An absent or unreadable style number converts to 0, the first style, which is also the
        // one a cell without "s" has. A number past the end of the list gives General.
        const unsigned style = Style.toUInt();
        return style < styles.size() ? styles[style] : CellFormat::General;
    }
    // Which of the two date systems the serials count in; the same serial means another day in
    // each.
    bool date1904;
};

// The cell's type decides how its "v" is understood, and a type that is not handled falls through
// to the number case. Text that cannot be read as its type says is kept as text for dates and
// numbers, so the content is not lost.
OleVariant cellValue(const pugi::xml_node& C, const SheetContext& Ctx)
{
    const QString type = AttrText(C, "t");
    const QString v = TextOf(ChildOf(C, "v"));
    if (type == u"inlineStr")
        return richText(ChildOf(C, "is"));
    if (type == u"s") {
        // An index that is unreadable or past the end of the shared strings gives an empty text,
        // so the cell remains a text cell.
        bool ok = false;
        const qulonglong index = v.trimmed().toULongLong(&ok);
        return ok && index < Ctx.strings.size() ? OleVariant(Ctx.strings[size_t(index)]) : OleVariant(QString());
    }
    if (type == u"str")
        return DecodeOfficeEscapes(v);
    if (type == u"b")
        return OleVariant(v.trimmed() == u"1" || v.trimmed().compare(u"true", Qt::CaseInsensitive) == 0);
    if (type == u"e")
        return OleVariant::Error(ErrorCodeOfText(v.trimmed()));
    if (type == u"d") {
        // A date that isoCellMoment cannot read stays the text it is in the file.
        const std::optional<double> at = isoCellMoment(v);
        return at ? OleVariant::Date(*at) : OleVariant(v);
    }
    // A cell may be there just for its style or its formula. It gets no value here, and readSheet
    // still records the other two.
    if (v.isEmpty())
        return OleVariant();
    double number = 0;
    bool ok = false;
    // The number alone does not tell a date from a quantity: 45543 is a plain number under one
    // format and 8 September 2024 under a date format in the 1900 system. The style's format
    // therefore goes along with it.
    number = v.trimmed().toDouble(&ok);
    if (!ok)
        return OleVariant(v);
    return NumberCellValue(number, Ctx.formatOf(AttrText(C, "s")), Ctx.date1904);
}

// The formulas of a sheet as its cells are read: each cell's own text, a
// shared formula's text moved from the cell that holds it to each cell that
// uses it, and every cell of an array formula's or a data table's range.
class FormulaReader {
public:
    // The sheet is held by reference and filled as cells are read, so it must outlive the reader.
    // Read is called for each cell, and Finish once after the last of them; before that the shared
    // uses are missing from Formulas.
    explicit FormulaReader(WorkSheet& Sheet) : sheet_(Sheet) {}

    void Read(const pugi::xml_node& C, CellRef At)
    {
        const pugi::xml_node f = ChildOf(C, "f");
        if (!f)
            return;
        const QString kind = AttrText(f, "t");
        const QString text = TextOf(f);
        // These formulas stand in one cell but belong to their whole range, so every cell of the
        // range gets the text, with the flag set to true.
        if (kind == u"array" || kind == u"dataTable") {
            CellRef first = At, last = At;
            ParseRangeRef(AttrText(f, "ref"), first, last);
            // The range is cut at the sheet's limits, and wholeCells_ counts on across all such
            // ranges of the sheet, so many large ranges together cannot mark more than 4194304
            // cells. "B2:C4" adds 6 to it.
            for (int r = first.Row; r <= std::min(last.Row, maxSheetRow); ++r)
                for (int c = first.Col; c <= std::min(last.Col, maxSheetCol) && wholeCells_ < maxWholeCells; ++c, ++wholeCells_)
                    sheet_.Formulas[{r, c}] = {text, true};
            return;
        }
        if (kind == u"shared") {
            const QString si = AttrText(f, "si").trimmed();
            // The cell that holds a shared text has both a ref and the text; a cell that uses it
            // has just the group's si. Uses are set aside, because the text they need may be read
            // later.
            if (AttributeOf(f, "ref") && !text.isEmpty())
                masters_[si] = {At, text};
            else
                users_.push_back({At, si});
            // The opposite of the condition above: a use stops here and waits for Finish, while
            // the cell that holds the text goes on and is stored like an ordinary formula.
            if (!AttributeOf(f, "ref") || text.isEmpty())
                return;
        }
        sheet_.Formulas[{At.Row, At.Col}] = {text, false};
    }

    // Shared uses get their texts once every cell holding one is read; a use
    // whose text cannot be moved there keeps a text no other cell has.
    void Finish()
    {
        // A use is moved by its distance from the cell that holds the text: with the text at C2
        // and a use at C5, ShiftFormula is asked for 3 rows down and 0 columns across.
        for (const auto& [at, si] : users_) {
            const auto master = masters_.find(si);
            QString text;
            // The group's number and the cell's address make the substitute text unique, so that
            // two cells whose formulas are unknown do not compare as equal.
            if (master == masters_.end() ||
                !ShiftFormula(master->second.second, at.Row - master->second.first.Row, at.Col - master->second.first.Col, text))
                text = QStringLiteral("shared formula %1 at %2").arg(si, CellRefText(at, false));
            sheet_.Formulas[{at.Row, at.Col}] = {text, false};
        }
    }

private:
    // a damaged range on an array formula marks no more cells than a sheet
    // may load
    static constexpr qint64 maxWholeCells = qint64(1) << 22;
    WorkSheet& sheet_;
    // By the group's si: the cell that holds the shared text and the text itself. When two cells
    // hold a text for one si, the later one applies to all its uses, since these are resolved at
    // the end.
    std::map<QString, std::pair<CellRef, QString>> masters_;
    // The cells that use a shared text and their si, in reading order, until Finish resolves them.
    std::vector<std::pair<CellRef, QString>> users_;
    qint64 wholeCells_ = 0;
};

// The ranges of a conditional format or a data validation (Sqref) as
// areas bound to their columns' cells.
void addRuleAreas(const QString& Sqref, const QString& What, WorkSheet& Sheet)
{
    // What is a phrase with a "%1" that takes the whole list of ranges, so each area names the
    // full rule. "A1:A9 C1:C4" gives two areas, both called the rule "on A1:A9 C1:C4". A range
    // that cannot be parsed is skipped and the others remain.
    for (const QString& range : Sqref.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (CellRef from, to; ParseRangeRef(range, from, to))
            Sheet.ColumnAreas.push_back({What.arg(Sqref.simplified()), from.Row, to.Row, from.Col, to.Col});
}

// The formulas of a rule (a conditional format's cfRule, a data
// validation), at any depth and by the names Formulas gives: an ordinary
// rule holds them in "formula" (a validation in "formula1" and "formula2"),
// one of the extension section in "f" elements, some inside its data bar's
// or icon set's thresholds. A threshold's "val" that is no plain number is a
// formula too ("$B$1").
void collectRuleFormulas(const pugi::xml_node& Node, std::initializer_list<const char*> Formulas, QStringList& Texts)
{
    for (pugi::xml_node child : Node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // The caller chooses the names that count, since "f" is a formula in the extension section
        // while ordinary rules use other names.
        const bool formula = std::any_of(Formulas.begin(), Formulas.end(), [&](const char* Name) { return IsElement(child, Name); });
        if (formula) {
            if (const QString text = TextOf(child).trimmed(); !text.isEmpty())
                Texts << text;
            // A formula element is a leaf here; it is not searched for further formulas.
            continue;
        }
        // A threshold of "50" converts to a number and is passed over, while "$B$1" does not and
        // is collected. A leading "=" is removed. The threshold's children are still searched
        // afterwards, since in the extension section its formula sits in an "f" inside it.
        if (IsElement(child, "cfvo")) {
            bool number = false;
            const QString val = AttrText(child, "val").trimmed();
            val.toDouble(&number);
            if (!val.isEmpty() && !number)
                Texts << (val.startsWith(u'=') ? val.mid(1) : val);
        }
        collectRuleFormulas(child, Formulas, Texts);
    }
}

// The formulas of the sheet's conditional formats and data validations,
// each at the first cell of the first range it applies to, and the ranges
// they apply to; those of the sheet's extension section (newer rule kinds
// an office program keeps there, x14) by the same rule as the ordinary ones.
void readRuleFormulas(const pugi::xml_node& Root, WorkSheet& Sheet)
{
    // Reads one conditional format or one validation. RulesInside tells them apart: a format holds
    // its formulas in rule elements below it, whereas a validation is itself the rule and Rule is
    // not looked at.
    const auto read = [&Sheet](const pugi::xml_node& Rules, const char* Rule, const QString& What,
                               std::initializer_list<const char*> Formulas, bool RulesInside) {
        const QString sqref = RuleSqref(Rules);
        // Areas are added before the first range is checked, so the readable ranges of a rule are
        // recorded even when the first one is not and the formulas are dropped.
        addRuleAreas(sqref, What, Sheet);
        // The formulas' relative references count from the top left cell of the first range: for
        // "B2:B9 D2:D9" that is row 2, column 2.
        CellRef from, to;
        if (!ParseRangeRef(sqref.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty), from, to))
            return;
        QStringList texts;
        if (RulesInside) {
            for (pugi::xml_node rule : Rules.children())
                if (IsElement(rule, Rule))
                    collectRuleFormulas(rule, Formulas, texts);
        } else {
            collectRuleFormulas(Rules, Formulas, texts);
        }
        // a list validation's first formula is the list it offers
        const bool list = !RulesInside && AttrText(Rules, "type") == QLatin1String("list");
        for (qsizetype i = 0; i < texts.size(); ++i)
            Sheet.RuleFormulas.push_back({What.arg(sqref.simplified()), from.Row, from.Col, texts[i], sqref.simplified(), list && i == 0});
        // One entry for each rule block, even with no formulas. It keeps What with its "%1"
        // unfilled and the ranges as written, where RuleFormulas above gets the finished phrase.
        Sheet.Rules.push_back({What, sqref, texts});
    };
    const QString format = QStringLiteral("the conditional format on %1"), validation = QStringLiteral("the data validation on %1");
    for (pugi::xml_node cf : Root.children())
        if (IsElement(cf, "conditionalFormatting"))
            read(cf, "cfRule", format, {"formula"}, true);
    for (pugi::xml_node dv : ChildOf(Root, "dataValidations").children())
        if (IsElement(dv, "dataValidation"))
            read(dv, "", validation, {"formula1", "formula2"}, false);
    // Each extension may hold formats, validations or neither. An extension without the wanted
    // child gives an empty list, so its kind need not be checked first.
    for (pugi::xml_node ext : ChildOf(Root, "extLst").children()) {
        for (pugi::xml_node cf : ChildOf(ext, "conditionalFormattings").children())
            if (IsElement(cf, "conditionalFormatting"))
                read(cf, "cfRule", format, {"f"}, true);
        for (pugi::xml_node dv : ChildOf(ext, "dataValidations").children())
            if (IsElement(dv, "dataValidation"))
                read(dv, "", validation, {"f"}, false);
    }
}

// Fills Sheet from one worksheet part. Settings that apply to whole columns come first, then rows
// and cells, and then what refers to ranges of cells. A position beyond the sheet's limits ends
// the read with an error, while a reference that cannot be parsed is skipped or replaced by
// counting on.
void readSheet(const ZipReader& Zip, const QString& Path, const QString& Part, const SheetContext& Ctx, WorkSheet& Sheet)
{
    FormulaReader formulas(Sheet);
    const pugi::xml_document doc = ParsePart(Zip, Path, Part);
    const pugi::xml_node root = doc.document_element();
    // The first view decides, and the break at the end of the loop ignores any further ones. If
    // its active cell cannot be read, Sheet keeps the position it started with.
    for (pugi::xml_node view : ChildOf(root, "sheetViews").children()) {
        CellRef active;
        const pugi::xml_node selection = ChildOf(view, "selection");
        if (ParseCellRef(AttrText(selection, "activeCell"), active)) {
            Sheet.ActiveRow = active.Row;
            Sheet.ActiveCol = active.Col;
        }
        break;
    }
    // Only columns in a text format are kept. The span is cut to columns 1 to 16384, so a damaged
    // min or max cannot make the loop run on far past the sheet.
    for (pugi::xml_node c : ChildOf(root, "cols").children())
        if (IsElement(c, "col") && Ctx.formatOf(AttrText(c, "style")) == CellFormat::Text)
            for (int i = std::max(1, AttributeOf(c, "min").as_int()); i <= std::min(maxSheetCol, AttributeOf(c, "max").as_int()); ++i)
                Sheet.Formats.TextColumns.insert(i);
    // A row may leave out its number and then follows the one before it: after a row numbered 5,
    // one without a number is row 6. The first such row of a sheet is row 1.
    int row = 0;
    for (pugi::xml_node r : ChildOf(root, "sheetData").children()) {
        if (!IsElement(r, "row"))
            continue;
        const int given = AttributeOf(r, "r").as_int();
        row = given >= 1 ? given : row + 1;
        if (row > maxSheetRow)
            throw EOleError(QStringLiteral("%1: row %2 lies beyond the last row of a sheet").arg(QDir::toNativeSeparators(Path)).arg(row));
        if (booleanAttr(r, "hidden"))
            Sheet.HiddenRows.insert(row);
        if (const int level = AttributeOf(r, "outlineLevel").as_int(); level > 0)
            Sheet.OutlineLevels[row] = level;
        if (RowLook look = RowLookOf(r); !look.Attributes.empty())
            Sheet.RowLooks[row] = std::move(look);
        // A row's style applies only when customFormat says so; without it the "s" of the row is
        // ignored.
        if (booleanAttr(r, "customFormat") && Ctx.formatOf(AttrText(r, "s")) == CellFormat::Text)
            Sheet.Formats.TextRows.insert(row);
        // Columns are counted like rows, anew in each row: after a cell at C4, one without a
        // reference is in column 4.
        int col = 0;
        for (pugi::xml_node c : r.children()) {
            if (!IsElement(c, "c"))
                continue;
            CellRef ref;
            if (ParseCellRef(AttrText(c, "r"), ref)) {
                // A cell's own reference is taken as it stands, its row included; just the column
                // is carried on for the next cell.
                col = ref.Col;
            } else {
                ++col;
                ref = {row, col};
            }
            if (ref.Col > maxSheetCol || ref.Row > maxSheetRow)
                throw EOleError(QStringLiteral("%1: cell %2 lies beyond the sheet").arg(QDir::toNativeSeparators(Path), AttrText(c, "r")));
            // a cell of the sheet has a style of its own, the first when it
            // names none: its row's or its column's is for cells not held
            Sheet.Formats.Styled[{ref.Row, ref.Col}] = Ctx.formatOf(AttrText(c, "s")) == CellFormat::Text;
            // Styles holds a number only for cells that name one, so a cell without "s" can be
            // told from a cell that names style 0.
            if (!AttrText(c, "s").isEmpty())
                Sheet.Styles[{ref.Row, ref.Col}] = AttrText(c, "s").toInt();
            const OleVariant value = cellValue(c, Ctx);
            if (!value.IsEmpty())
                Sheet.Cells[{ref.Row, ref.Col}] = value;
            // The value is already text here, with its escapes decoded; the rich form is kept
            // beside it and does not replace it in Cells.
            if (value.Type() == OleType::Text)
                if (std::optional<RichCell> rich = richCellOf(c, Ctx.richStrings, value.ToText()))
                    Sheet.RichTexts[{ref.Row, ref.Col}] = std::move(*rich);
            // A date or duration has been converted from its serial, so the number in the file is
            // kept next to the converted value and its type. A cell of type "d" is left out, since
            // its "v" is ISO text and no serial.
            if (value.Type() == OleType::Date || value.Type() == OleType::Duration)
                if (const QString type = AttrText(c, "t"); type.isEmpty() || type == u"n") {
                    bool ok = false;
                    if (const double serial = TextOf(ChildOf(c, "v")).trimmed().toDouble(&ok); ok)
                        Sheet.Serials[{ref.Row, ref.Col}] = {serial, value.ToNumber(), value.Type()};
                }
            // Runs for cells without a value as well: a formula may be stored without its last
            // result.
            formulas.Read(c, ref);
        }
    }
    // Has to wait for the last row, because the cell that holds a shared text may come after cells
    // that use it.
    formulas.Finish();
    for (pugi::xml_node m : ChildOf(root, "mergeCells").children()) {
        CellRef first, last;
        if (IsElement(m, "mergeCell") && ParseRangeRef(AttrText(m, "ref"), first, last))
            Sheet.Merged.push_back({{first.Row, first.Col}, {last.Row, last.Col}});
    }
    readNotes(Zip, Path, Part, root, Sheet);
    readRuleFormulas(root, Sheet);
    const pugi::xml_node filter = ChildOf(root, "autoFilter");
    ReadFilterAreas(filter, ChildOf(root, "sortState"), QStringLiteral("the autofilter on %1").arg(AttrText(filter, "ref")), Sheet);
    ReadSheetTables(Zip, Path, Part, Sheet);
    const pugi::xml_node protection = ChildOf(root, "sheetProtection");
    // The element alone does not protect the sheet; its "sheet" attribute has to be true as well.
    Sheet.Protected = protection && booleanAttr(protection, "sheet");
}

// How the user knows a name the program defines for a sheet's printing
// ("the print area"); empty for any other of the program's own names.
QString printRangeWhat(const QString& Name)
{
    if (Name.compare(QLatin1String("_xlnm.Print_Area"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the print area");
    if (Name.compare(QLatin1String("_xlnm.Print_Titles"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("the print titles");
    return QString();
}

// The names the workbook defines for cells, and its sheets' print areas
// and print titles; one of a sheet that is no worksheet, or another of the
// program's own (_xlnm._FilterDatabase), is left out.
void readDefinedNames(const pugi::xml_node& Root, const std::map<int, int>& WorksheetOfTab, Workbook& Book)
{
    for (pugi::xml_node n : ChildOf(Root, "definedNames").children()) {
        if (!IsElement(n, "definedName"))
            continue;
        // The -1 marks a name that is valid in the whole workbook; a name of one sheet gets that
        // sheet's index in Book.Sheets below.
        DefinedName name{AttrText(n, "name"), TextOf(n).trimmed(), -1};
        const QString print = printRangeWhat(name.Name);
        // Of the names that start with "_xlnm." only the two that printRangeWhat knows go on.
        if (name.Name.isEmpty() || (name.Name.startsWith(QLatin1String("_xlnm.")) && print.isEmpty()))
            continue;
        if (name.Text.startsWith(u'='))
            name.Text.remove(0, 1);
        // localSheetId counts all tabs, chart sheets included, while Book.Sheets holds worksheets
        // alone. With the tabs Data, a chart sheet and Summary, the id 2 means Summary, which is
        // worksheet 1.
        if (const pugi::xml_attribute local = AttributeOf(n, "localSheetId")) {
            const auto it = WorksheetOfTab.find(local.as_int());
            if (it == WorksheetOfTab.end())
                continue;
            name.Sheet = it->second;
        }
        if (!print.isEmpty()) {
            // Print ranges belong to one sheet, so one without a sheet is dropped. This check also
            // guards the index into Book.Sheets below, which needs the sheets to have been read
            // already.
            if (name.Sheet < 0)
                continue;
            // The internal name gives way to a phrase for the user, such as: the print area of the
            // sheet "Data".
            name.Name = QStringLiteral("%1 of the sheet \"%2\"").arg(print, Book.Sheets[size_t(name.Sheet)].Name);
            Book.PrintRanges.push_back(std::move(name));
            continue;
        }
        Book.Names.push_back(std::move(name));
    }
}

} // namespace

// A name defined for the sheet wins over one for the whole workbook, wherever the two stand in the
// list, so the search goes on after a global match. The result is null when neither exists. It
// points into Book.Names and is valid only as long as that list is not changed.
const QString* DefinedNameTextOf(const Workbook& Book, int Sheet, QStringView Name)
{
    const QString* global = nullptr;
    for (const DefinedName& n : Book.Names) {
        if (n.Name.compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        if (n.Sheet == Sheet)
            return &n.Text;
        if (n.Sheet < 0)
            global = &n.Text;
    }
    return global;
}

// Gives the index in Book.Sheets, or -1 when there is none. Letter case is ignored. Chart sheets
// and other tabs kept in OtherSheets are not found here.
int WorksheetNamed(const Workbook& Book, const QString& Name)
{
    for (size_t s = 0; s < Book.Sheets.size(); ++s)
        if (Book.Sheets[s].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(s);
    return -1;
}

Workbook ReadXlsx(const QString& Path)
{
    // taken before the read: a write during it makes a save over the file refused
    const FileStamp loaded = StampOf(Path);
    const ZipReader zip(Path);
    const QString main = MainPart(zip, Path, QStringLiteral("xl/workbook.xml"));
    const pugi::xml_document doc = ParsePart(zip, Path, main);
    const pugi::xml_node root = doc.document_element();
    if (!IsElement(root, "workbook"))
        throw EOleError(QStringLiteral("%1: no workbook").arg(QDir::toNativeSeparators(Path)));
    const std::map<QString, Relationship> rels = ReadRelationships(zip, Path, main);
    // Filled by readSharedStrings along with the strings, one entry for each of them.
    std::vector<bool> richStrings;
    const std::vector<QString> strings =
        readSharedStrings(zip, Path, TargetOfType(rels, zip, "/sharedStrings", QStringLiteral("xl/sharedStrings.xml")), richStrings);
    const std::vector<CellFormat> styles =
        readStyleFormats(zip, Path, TargetOfType(rels, zip, "/styles", QStringLiteral("xl/styles.xml")));

    Workbook book;
    book.Package = Path;
    book.Loaded = loaded;
    // Has to be set before the context is made: the context copies this flag, though it refers to
    // the lists.
    book.Date1904 = booleanAttr(ChildOf(root, "workbookPr"), "date1904");
    book.UnlockedStyles = readUnlockedStyles(zip, Path, TargetOfType(rels, zip, "/styles", QStringLiteral("xl/styles.xml")));
    const SheetContext ctx{strings, richStrings, styles, book.Date1904};
    const int activeTab = AttributeOf(ChildOf(ChildOf(root, "bookViews"), "workbookView"), "activeTab").as_int();
    // Leads from a tab's position to the worksheet's index in book.Sheets, for readDefinedNames.
    // Tabs that are no worksheets have no entry.
    std::map<int, int> worksheetOfTab;
    int tab = 0;
    for (pugi::xml_node s : ChildOf(root, "sheets").children()) {
        if (!IsElement(s, "sheet"))
            continue;
        const auto it = rels.find(AttrText(s, "id"));
        // Chart and macro sheets are no worksheets; a dangling entry is none either.
        if (it != rels.end() && it->second.Type.endsWith(QLatin1String("/worksheet")) && zip.Has(it->second.Target)) {
            // The sheet is added at the end of this branch, so the current size is the index it
            // will get. When the active tab is no worksheet, ActiveSheet keeps its initial value.
            if (tab == activeTab)
                book.ActiveSheet = int(book.Sheets.size());
            worksheetOfTab[tab] = int(book.Sheets.size());
            WorkSheet sheet;
            sheet.Name = AttrText(s, "name");
            sheet.Part = it->second.Target;
            readSheet(zip, Path, it->second.Target, ctx, sheet);
            ReadSheetShapes(zip, Path, sheet.Part, sheet);
            ReadSheetCharts(zip, Path, sheet.Part, QStringLiteral("the sheet \"%1\"").arg(sheet.Name), book);
            ReadSheetCellReaders(zip, Path, sheet.Part, sheet.Name, book);
            book.Sheets.push_back(std::move(sheet));
        } else {
            // Tabs that are no worksheets are remembered by name. The charts of a chart sheet are
            // still read, as they are for a worksheet.
            book.OtherSheets << AttrText(s, "name");
            if (it != rels.end() && it->second.Type.endsWith(QLatin1String("/chartsheet")) && zip.Has(it->second.Target))
                ReadSheetCharts(zip, Path, it->second.Target, QStringLiteral("the chart sheet \"%1\"").arg(AttrText(s, "name")), book);
        }
        // Counts every sheet entry, whichever branch it took, because activeTab and localSheetId
        // count them that way.
        ++tab;
    }
    if (book.Sheets.empty())
        throw EOleError(QStringLiteral("%1: the workbook has no worksheet").arg(QDir::toNativeSeparators(Path)));
    readDefinedNames(root, worksheetOfTab, book);
    ReadPivotSources(zip, Path, root, rels, book);
    return book;
}

// ---- writing ----------------------------------------------------------------------------------

namespace {

const char* const mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const pkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// The part names here, in workbookRels and in writtenParts have to agree: sheets are numbered from
// 1 as sheet1.xml, sheet2.xml and so on, without gaps. A part listed here but not written, or the
// reverse, makes the package inconsistent.
QByteArray contentTypes(size_t Sheets)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                   "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                   "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (size_t i = 1; i <= Sheets; ++i)
        x += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(qulonglong(i)) +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    return x + "</Types>";
}

QByteArray packageRels()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns=\"") + pkgRelNs +
           "\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
}

QByteArray stylesPart()
{
    // Style 1 shows dates and times, style 2 durations in hours, style 3
    // times of day.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"") + mainNs +
           "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"[h]:mm:ss\"/></numFmts><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"22\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"21\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
}

QByteArray workbookPart(const Workbook& Book)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("workbook");
    root.append_attribute("xmlns") = mainNs;
    root.append_attribute("xmlns:r") = relNs;
    // Written just for the 1904 system, as 1900 is the default. The children are added in the
    // order the schema demands: workbookPr, bookViews, sheets.
    if (Book.Date1904)
        root.append_child("workbookPr").append_attribute("date1904") = 1;
    root.append_child("bookViews").append_child("workbookView").append_attribute("activeTab") = Book.ActiveSheet;
    pugi::xml_node sheets = root.append_child("sheets");
    for (size_t i = 0; i < Book.Sheets.size(); ++i) {
        pugi::xml_node s = sheets.append_child("sheet");
        s.append_attribute("name") = Book.Sheets[i].Name.toUtf8().constData();
        s.append_attribute("sheetId") = qulonglong(i + 1);
        // The id has to match the one workbookRels gives the same sheet: the sheet at index 0 is
        // rId1 in both.
        s.append_attribute("r:id") = ("rId" + QByteArray::number(qulonglong(i + 1))).constData();
    }
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + PartText(doc);
}

QByteArray workbookRels(size_t Sheets)
{
    QByteArray x = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns=\"") + pkgRelNs + "\">";
    for (size_t i = 1; i <= Sheets; ++i)
        x += "<Relationship Id=\"rId" + QByteArray::number(qulonglong(i)) +
             "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" +
             QByteArray::number(qulonglong(i)) + ".xml\"/>";
    // The styles take the first id after the sheets: with three sheets these have rId1 to rId3 and
    // the styles rId4.
    x += "<Relationship Id=\"rId" + QByteArray::number(qulonglong(Sheets + 1)) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    return x + "</Relationships>";
}

} // namespace

// Appends the value and, where needed, the type to a cell element. It removes nothing, so Cell
// must come without a "t", "v" or "is". Dates, durations and numbers are written without a type,
// and it is the cell's style that tells them apart when the file is read.
void SetXlsxCellValue(pugi::xml_node Cell, const OleVariant& Value, bool Date1904, const double* Serial)
{
    // A serial handed in is written as it stands, which avoids the small change a conversion to a
    // date and back could bring. It is ignored for other types of value.
    if (Serial && (Value.Type() == OleType::Date || Value.Type() == OleType::Duration)) {
        Cell.append_child("v").text() = QString::number(*Serial, 'g', QLocale::FloatingPointShortest).toUtf8().constData();
        return;
    }
    switch (Value.Type()) {
    case OleType::Number:
    case OleType::Duration:
        // The shortest text that reads back as the same double: 0.1 is written as "0.1", not with
        // 17 digits.
        Cell.append_child("v").text() =
            QString::number(Value.ToNumber(), 'g', QLocale::FloatingPointShortest).toUtf8().constData();
        break;
    case OleType::Date:
        // a day the date system has no serial for (1899-12-31 in the 1900
        // system) is kept as the text the user wrote, never as another day
        if (!OleDateHasSerial(Value.ToNumber(), Date1904)) {
            // The value passed on is text, so this call ends in the default case and does not come
            // back here.
            SetXlsxCellValue(Cell, OleVariant(Value.ToText()), Date1904);
            break;
        }
        // 17 significant digits are enough for any double to read back unchanged.
        Cell.append_child("v").text() =
            QString::number(SerialOfOleDate(Value.ToNumber(), Date1904), 'g', 17).toUtf8().constData();
        break;
    case OleType::Boolean:
        Cell.append_attribute("t") = "b";
        Cell.append_child("v").text() = Value.ToBoolean() ? "1" : "0";
        break;
    case OleType::Error:
        Cell.append_attribute("t") = "e";
        Cell.append_child("v").text() = ErrorTextOfCode(Value.ErrorCode()).toUtf8().constData();
        break;
    default:
        // Texts are written inside the cell, so the package needs no shared strings part. They are
        // escaped because richText decodes escapes when the file is read.
        Cell.append_attribute("t") = "inlineStr";
        SetElementText(Cell.append_child("is").append_child("t"), EncodeOfficeEscapes(Value.ToText(), LiteralEscapes::Escape));
    }
}

// Builds a whole worksheet part from the cells' values. StyleOf is asked once for each written
// cell and gives its style number as text, in the numbering of the styles part that goes into the
// same package.
QByteArray XlsxSheetPart(const WorkSheet& Sheet, bool Active, bool Date1904, const std::function<QString(const OleVariant&)>& StyleOf)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("worksheet");
    root.append_attribute("xmlns") = mainNs;
    root.append_attribute("xmlns:r") = relNs;
    pugi::xml_node view = root.append_child("sheetViews").append_child("sheetView");
    if (Active)
        view.append_attribute("tabSelected") = 1;
    view.append_attribute("workbookViewId") = 0;
    // Kept in a variable because constData points into it and both attributes below read from
    // there.
    const QByteArray active = CellRefText({Sheet.ActiveRow, Sheet.ActiveCol}, false).toUtf8();
    pugi::xml_node selection = view.append_child("selection");
    selection.append_attribute("activeCell") = active.constData();
    selection.append_attribute("sqref") = active.constData();
    pugi::xml_node data = root.append_child("sheetData");
    pugi::xml_node row;
    int rowNumber = 0;
    // Relies on the cells coming sorted by row: a new row element is opened whenever the row
    // number changes, so unsorted cells would give the same row twice.
    for (const auto& [at, value] : Sheet.Cells) {
        // Values with no form in a cell get no element at all, and a row made up of such cells is
        // not written either.
        if (value.IsEmpty() || value.IsObject() || value.Type() == OleType::Array)
            continue;
        if (at.first != rowNumber) {
            rowNumber = at.first;
            row = data.append_child("row");
            row.append_attribute("r") = rowNumber;
        }
        pugi::xml_node c = row.append_child("c");
        c.append_attribute("r") = CellRefText({at.first, at.second}, false).toUtf8().constData();
        // Style 0 is what a cell without "s" has, so it is left out.
        if (const QString style = StyleOf(value); !style.isEmpty() && style != u"0")
            c.append_attribute("s") = style.toUtf8().constData();
        SetXlsxCellValue(c, value, Date1904);
    }
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + PartText(doc);
}

namespace {

const QString stylesPartName = QStringLiteral("xl/styles.xml");

// The parts WriteXlsx writes for the workbook, in their order.
ZipParts writtenParts(const Workbook& Book)
{
    // the writer's styles: 2 shows durations in hours; a moment gets the style of its
    // kind (a date, a time of day, both) as a cell written into a user's
    // sheet does, and a number with a format of its own a style made for
    // that format
    KindStyles formats(stylesPart(), stylesPartName);
    const auto ownStyleOf = [&formats](const OleVariant& V) {
        return V.Type() == OleType::Duration && V.DurationUnit() == u'h' ? QStringLiteral("2") : formats.StyleFor({}, V);
    };
    // The sheets are built first because asking for their cells' styles is what makes formats
    // collect new ones; the styles part can be completed only after the last cell. They are set
    // aside here and put at the end of the package.
    ZipParts sheets;
    for (size_t i = 0; i < Book.Sheets.size(); ++i)
        sheets.emplace_back(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                            XlsxSheetPart(Book.Sheets[i], int(i) == Book.ActiveSheet, Book.Date1904, ownStyleOf));
    ZipParts parts;
    parts.emplace_back(QStringLiteral("[Content_Types].xml"), contentTypes(Book.Sheets.size()));
    parts.emplace_back(QStringLiteral("_rels/.rels"), packageRels());
    parts.emplace_back(QStringLiteral("xl/workbook.xml"), workbookPart(Book));
    parts.emplace_back(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels(Book.Sheets.size()));
    formats.Finish(parts);
    // Finish may leave the styles part out, in which case the plain one is added. The test looks
    // at the last part, so nothing may be added between the two steps.
    if (parts.back().first != stylesPartName)
        parts.emplace_back(stylesPartName, stylesPart());
    parts.insert(parts.end(), sheets.begin(), sheets.end());
    return parts;
}

} // namespace

// All parts are complete before WriteZip is called, so an error while building them leaves the
// file at Path as it was.
void WriteXlsx(const Workbook& Book, const QString& Path, const FileStamp* Expected)
{
    WriteZip(Path, writtenParts(Book), Expected, true);
}

// Judged by what the file holds, not by its shape: the file is the
// program's own writing when every part is byte for byte what the writer
// wrote.
bool IsOwnSingleSheetWorkbook(const QString& Path)
{
    if (SignatureOf(Path) != FileSignature::Zip)
        return false;
    try {
        const ZipReader zip(Path);
        // Sheets are numbered without gaps when written, so having sheet1.xml and no sheet2.xml
        // means exactly one sheet. This quick test comes before the comparison of all parts.
        if (!zip.Has(QStringLiteral("xl/worksheets/sheet1.xml")) || zip.Has(QStringLiteral("xl/worksheets/sheet2.xml")))
            return false;
        return IsUnchangedOwnWriting(zip);
    } catch (const Exception&) {
        // A file that cannot be read is not recognised as the program's own; the caller gets
        // false, not an error.
        return false;
    }
}

// The content decides, not the file's suffix: a zip package named .xls is read by ReadXlsx. Each
// kind that is not read gets a message of its own, and the function relies on ThrowFileError not
// returning, as no value follows the last call.
Workbook ReadWorkbook(const QString& Path)
{
    const FileSignature signature = SignatureOf(Path);
    if (signature == FileSignature::Zip)
        return ReadXlsx(Path);
    if (signature == FileSignature::Compound)
        return ReadXls(Path);
    if (signature == FileSignature::OpenDocument)
        ThrowFileError(Path, FileKindText(signature) + QStringLiteral(", which is not read: workbooks are read as .xlsx and .xls; "
                                                                      "save it in one of these formats"));
    if (signature == FileSignature::Biff2 || signature == FileSignature::Biff3 || signature == FileSignature::Biff4)
        ThrowFileError(Path, FileKindText(signature) +
                                 QStringLiteral(", which is not read: workbooks are read as .xlsx and as .xls of Excel 5.0 and later"));
    ThrowFileError(Path, QStringLiteral("not a workbook (%1, neither an .xlsx nor an .xls workbook)").arg(FileKindText(signature)));
}

} // namespace platform::office
