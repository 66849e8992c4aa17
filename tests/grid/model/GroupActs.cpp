#include "tests/grid/model/GroupActs.h"
#include "tests/grid/model/StateActs.h"
#include "tests/grid/model/TransferActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "tests/support/KeyPresses.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace gridmodel {

namespace {

// the identity field (GridActs.h)
constexpr int outlineIdentity = 0;

const char* outlineName(OutlineKind kind)
{
    switch (kind) {
    case OutlineKind::Kinds: return "Kinds";
    case OutlineKind::SubGroup: return "SubGroup";
    case OutlineKind::SubUnGroup: return "SubUnGroup";
    case OutlineKind::HeaderEdit: return "HeaderEdit";
    case OutlineKind::HeaderRemove: return "HeaderRemove";
    case OutlineKind::HeaderMove: return "HeaderMove";
    case OutlineKind::Load: return "Load";
    case OutlineKind::PasteHeader: return "PasteHeader";
    case OutlineKind::GroupCalc: return "GroupCalc";
    case OutlineKind::DragRecord: return "DragRecord";
    case OutlineKind::ShowCount: return "ShowCount";
    case OutlineKind::ByValue: return "ByValue";
    case OutlineKind::InsertInto: return "InsertInto";
    case OutlineKind::RecordKey: return "RecordKey";
    case OutlineKind::PasteInto: return "PasteInto";
    case OutlineKind::EditHistory: return "EditHistory";
    case OutlineKind::FilterContracted: return "FilterContracted";
    case OutlineKind::RangeOverContracted: return "RangeOverContracted";
    case OutlineKind::Count: break;
    }
    return "?";
}

OutlineKind outlineOf(const Act& act) { return OutlineKind(act.outline); }

bool within(int v, int count) { return v >= 0 && v < count; }

// New values a header takes: another group's value, a new one, and one
// with the characters markup escapes.
const QStringList& newHeaderTexts()
{
    static const QStringList texts = {QStringLiteral("Alpha"), QStringLiteral("B"), QStringLiteral("q"),
                                      QStringLiteral("x&y")};
    return texts;
}

QString kindValue(int set, int digit)
{
    static const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    static const QStringList subs = {QStringLiteral("p"), QStringLiteral("q")};
    static const QStringList digits = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    return set == 0 ? letters[digit % 3] : set == 1 ? subs[digit % 2] : digits[digit % 3];
}

// The digit of shown row i in the pattern: base 3 for the letters, 2 for
// the sub-kinds, repeating every eight rows.
int patternDigit(int set, int pattern, int i)
{
    const int base = set == 1 ? 2 : 3;
    int value = pattern;
    for (int k = 0; k < i % 8; ++k)
        value /= base;
    return value % base;
}

// ---- the rows of a grouped grid --------------------------------------------------------------

enum class RowKind { Record, Header, SubHeader, Summary };

struct OutlineRow {
    int display = -1; // -1 while hidden
    int real = 0;
    RowKind kind = RowKind::Record;
    int record = -1;
};

int footerRowsOf(const Model& model) { return model.footerRowCount(); }

int recordOfRow(TExStringGrid& grid, const Model& model, int real)
{
    const QString text = grid.AllGridCells(model.fieldPos(outlineIdentity), real);
    bool ok = false;
    const int id = text.mid(1).toInt(&ok);
    return text.startsWith(QLatin1Char('#')) && ok && model.recordPos(id) >= 0 ? id : -1;
}

// Every real row between the header row and the footer, classed: a row
// that shows a record's identity is that record; a shown row marked as
// summary is a summary row; a shown node row of the first level a header,
// of a deeper one a sub-header. A hidden row that holds no record lies
// inside a contracted group: a sub-header.
std::vector<OutlineRow> outlineRows(TExStringGrid& grid, const Model& model)
{
    std::vector<OutlineRow> rows;
    // headers are of the first level: sub-headers left without any header
    // (every header removed) stay sub-headers
    int firstLevel = model.grouping.subField != -1 ? 1 : -1;
    for (int d = model.titleRows; d < grid.RowCount() - footerRowsOf(model); ++d)
        if (recordOfRow(grid, model, grid.DisplayToRealRow(d)) < 0 && grid.IsNode(d) &&
            (firstLevel < 0 || grid.GetNodeLevel(d) < firstLevel))
            firstLevel = grid.GetNodeLevel(d);
    for (int real = model.titleRows; real < grid.TotalRowCount() - footerRowsOf(model); ++real) {
        OutlineRow row;
        row.real = real;
        row.record = recordOfRow(grid, model, real);
        if (!grid.IsHiddenRow(real))
            row.display = grid.RealToDisplayRow(real);
        if (row.record >= 0)
            row.kind = RowKind::Record;
        else if (row.display < 0)
            row.kind = RowKind::SubHeader;
        else if (grid.IsSummary(row.display))
            row.kind = RowKind::Summary;
        else if (grid.IsNode(row.display) && grid.GetNodeLevel(row.display) == firstLevel)
            row.kind = RowKind::Header;
        else
            row.kind = RowKind::SubHeader;
        rows.push_back(row);
    }
    return rows;
}

// The shown rows that hold no record, top down; with `kind` only those.
std::vector<OutlineRow> shownOutlineRows(TExStringGrid& grid, const Model& model, std::optional<RowKind> kind = {})
{
    std::vector<OutlineRow> rows;
    for (const OutlineRow& row : outlineRows(grid, model))
        if (row.kind != RowKind::Record && row.display >= 0 && (!kind || row.kind == *kind))
            rows.push_back(row);
    return rows;
}

// Whether a row is a record shown, or hidden by a contracted group only
// (not by the user, not by a filter): one a removal by value or over a
// range takes part as shown.
bool shownOrContracted(const OutlineRow& row, const Model& model)
{
    if (row.kind != RowKind::Record)
        return false;
    const Record& record = model.record(row.record);
    return row.display >= 0 || (!record.hidden && !record.filtered);
}

// The records of the group or sub-group a header row heads: the record
// rows below it up to the next row of its level or above (a summary row
// ends both), or up to records of another value, whose header the user
// removed.
std::vector<int> recordsUnder(const std::vector<OutlineRow>& rows, int real, RowKind level, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    const auto valuesOf = [&](int id) {
        const Record& record = model.record(id);
        return std::pair{record.text(grouping.field.id),
                         level == RowKind::SubHeader ? record.text(grouping.subField) : QString()};
    };
    std::vector<int> records;
    for (const OutlineRow& row : rows) {
        if (row.real <= real)
            continue;
        if (row.kind == RowKind::Header || row.kind == RowKind::Summary ||
            (level == RowKind::SubHeader && row.kind == RowKind::SubHeader))
            break;
        // a record hidden before the grouping lies in no group
        if (row.kind != RowKind::Record || grouping.aside.count(row.record))
            continue;
        if (!records.empty() && valuesOf(row.record) != valuesOf(records.front()))
            break;
        records.push_back(row.record);
    }
    return records;
}

// Everything the grid shows between its header row and its footer.
QStringList shownRowTexts(TExStringGrid& grid, const Model& model)
{
    QStringList texts;
    for (int d = model.titleRows; d < grid.RowCount() - footerRowsOf(model); ++d) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cells(c, d);
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

// Whether one of the row's real cells holds the text.
bool rowHolds(TExStringGrid& grid, int real, int columns, const QString& text)
{
    for (int c = 0; c < columns; ++c)
        if (grid.AllGridCells(c, real) == text)
            return true;
    return false;
}

// The texts of a real row's columns, for a fault's message.
QString rowTexts(TExStringGrid& grid, int real, int columns)
{
    QStringList texts;
    for (int c = 0; c < columns; ++c)
        texts << grid.AllGridCells(c, real);
    return texts.join(u'|');
}

// The footer while grouped counts the records, which contracted groups hide.
QString footerWhileGrouped(TExStringGrid& grid, const Model& model, const std::set<int>& contractedRecords)
{
    if (contractedRecords.empty())
        return checkFooter(grid, model);
    Model grouped = model;
    for (Record& record : grouped.records)
        record.hidden = record.hidden || contractedRecords.count(record.id) > 0;
    return checkFooter(grid, grouped);
}

// A record the user hid before the grouping was made stays hidden where the
// grouping left it, in no group, with every cell its own text.
void checkAsideRecord(TExStringGrid& grid, const Model& model, const OutlineRow& row, FaultList& fault)
{
    const Record& record = model.record(row.record);
    if (row.display >= 0 || !record.hidden)
        fault(QStringLiteral("grouped: record %1, hidden before the grouping, is %2, model %3")
                  .arg(row.record)
                  .arg(row.display < 0 ? QStringLiteral("hidden") : QStringLiteral("shown"))
                  .arg(record.hidden ? QStringLiteral("hidden") : QStringLiteral("shown")));
    for (int c = 0; c < int(model.fields.size()) && !model.highlighted; ++c) {
        const QString expected = record.text(model.fields[size_t(c)].id);
        if (grid.AllGridCells(c, row.real) != expected)
            fault(QStringLiteral("grouped: real cell (%1,%2) of record %3, hidden before the grouping, holds \"%4\", "
                                 "model \"%5\"")
                      .arg(c)
                      .arg(row.real)
                      .arg(row.record)
                      .arg(grid.AllGridCells(c, row.real), expected));
    }
}

// What one walk of the rows keeps of the group and the sub-group open.
struct OpenGroup {
    int header = -1; // real row, -1 while none is open
    int records = 0;
    std::optional<QString> value;
    // a run of records whose header was removed
    bool headless = false;
};

} // namespace

// Every row is a record, a header, a sub-header or a summary row; each
// record once, with its own texts (the sub-grouped field shown empty), in a
// group whose records share its value and whose header shows it, and with a
// sub-grouping in a sub-group of the same kind; no header heads no record,
// no record stands below its group's summary row, and a record's row is no
// node. While highlighted the texts hold the grid's markup: only the rows'
// kinds and places are compared.
void takeGroupedOrder(TExStringGrid& grid, Model& model)
{
    std::vector<Record> order;
    for (const OutlineRow& row : outlineRows(grid, model))
        if (row.kind == RowKind::Record)
            order.push_back(model.record(row.record));
    if (order.size() == model.records.size())
        model.records = std::move(order);
}

QString checkGrouped(TExStringGrid& grid, const Model& model)
{
    FaultList fault;
    const Model::Grouping& grouping = model.grouping;
    const int columns = int(model.fields.size());
    if (grid.TotalColCount() != columns)
        return QStringLiteral("grouped: %1 columns, model %2 fields").arg(grid.TotalColCount()).arg(columns);
    const bool texts = !model.highlighted;
    std::set<int> seen;
    std::set<int> contractedRecords;
    OpenGroup group;
    OpenGroup sub;
    bool belowSummary = false;
    bool summaryAfterGroup = true;
    const auto closeGroup = [&](OpenGroup& open, const char* what) {
        if (open.header >= 0 && open.records == 0)
            fault(QStringLiteral("grouped: the %1 in real row %2 heads no record").arg(QLatin1String(what)).arg(open.header));
        open = {};
    };
    for (const OutlineRow& row : outlineRows(grid, model)) {
        switch (row.kind) {
        case RowKind::Header:
            closeGroup(sub, "sub-header");
            if ((group.header >= 0 || group.headless) && grouping.summary && !summaryAfterGroup)
                fault(QStringLiteral("grouped: no summary row before the header in real row %1").arg(row.real));
            closeGroup(group, "header");
            group.header = row.real;
            belowSummary = false;
            summaryAfterGroup = false;
            continue;
        case RowKind::SubHeader:
            if (grouping.subField == -1)
                fault(QStringLiteral("grouped: real row %1 holds no record and is no header").arg(row.real));
            closeGroup(sub, "sub-header");
            sub.header = row.real;
            continue;
        case RowKind::Summary:
            if (!grouping.summary)
                fault(QStringLiteral("grouped: a summary row in real row %1, none asked for").arg(row.real));
            closeGroup(sub, "sub-header");
            belowSummary = true;
            summaryAfterGroup = true;
            continue;
        case RowKind::Record:
            break;
        }
        const Record& record = model.record(row.record);
        if (!seen.insert(row.record).second)
            fault(QStringLiteral("grouped: record %1 shows twice").arg(row.record));
        if (row.display >= 0 && (grid.IsNode(row.display) || grid.IsSummary(row.display)))
        if (row.display >= 0 && (grid.IsNode(row.display) || grid.IsSummary(row.display)))
            fault(QStringLiteral("grouped: the row of record %1 is a node or summary row").arg(row.record));
        if (grouping.aside.count(row.record)) {
            checkAsideRecord(grid, model, row, fault);
            continue;
        }
        const QString value = record.text(grouping.field.id);
        // A record whose header was removed starts a run of its own value
        // without a header; the header of that value stands no more. Only
        // a header or a sub-header over it, contracted, hides it.
        const bool headless = grouping.headless.count(value) && (!group.value || *group.value != value);
        if (headless && group.header >= 0 && !group.value)
            fault(QStringLiteral("grouped: the header of \"%1\" (real row %2) stands, removed").arg(value).arg(group.header));
        if (headless) {
            group = {};
            group.value = value;
            group.headless = true;
            belowSummary = false;
            summaryAfterGroup = false;
            // a sub-header over records of the group above closes with it
            if (sub.records > 0)
                sub = {};
        }
        // records whose header went before the sub-grouping stand outside
        // every group: no sub-group took them, their cells keep their texts
        const bool subGrouped = grouping.subField != -1 && !(group.headless && grouping.unsubbed.count(value));
        const QString subValue = grouping.subField != -1 ? record.text(grouping.subField) : QString();
        const bool subHeadless = subGrouped && grouping.subHeadless.count({value, subValue}) &&
                                 (!sub.value || *sub.value != subValue);
        if (subHeadless && sub.header >= 0 && !sub.value)
            fault(QStringLiteral("grouped: the sub-header of \"%1\" (real row %2) stands, removed").arg(subValue).arg(sub.header));
        if (subHeadless) {
            sub = {};
            sub.value = subValue;
            sub.headless = true;
        }
        const bool underHeader = !group.headless || (subGrouped && !sub.headless && !grouping.headlessOpen.count(value));
        const bool contracted = grouping.contracted && underHeader;
        if (contracted)
            contractedRecords.insert(row.record);
        if ((row.display < 0) != (record.hidden || contracted))
            fault(QStringLiteral("grouped: record %1 %2, model %3")
                      .arg(row.record)
                      .arg(row.display < 0 ? QStringLiteral("hidden") : QStringLiteral("shown"))
                      .arg(record.hidden || contracted ? QStringLiteral("hidden") : QStringLiteral("shown")));
        if (group.header < 0 && !group.headless)
            fault(QStringLiteral("grouped: record %1 above every header").arg(row.record));
        if (belowSummary)
            fault(QStringLiteral("grouped: record %1 below its group's summary row").arg(row.record));
        if (group.value && *group.value != value)
            fault(QStringLiteral("grouped: record %1 of \"%2\" in the group of \"%3\"").arg(row.record).arg(value, *group.value));
        if (!group.value && group.header >= 0 && grouping.headerTexts && texts &&
            !rowHolds(grid, group.header, columns, value))
            fault(QStringLiteral("grouped: the header of \"%1\" (real row %2) does not show it: [%3]")
                      .arg(value)
                      .arg(group.header)
                      .arg(rowTexts(grid, group.header, columns)));
        group.value = value;
        ++group.records;
        if (subGrouped) {
            if (sub.header < 0 && !sub.headless)
                fault(QStringLiteral("grouped: record %1 outside every sub-group").arg(row.record));
            if (sub.value && *sub.value != subValue)
                fault(QStringLiteral("grouped: record %1 of \"%2\" in the sub-group of \"%3\"")
                          .arg(row.record)
                          .arg(subValue, *sub.value));
            if (!sub.value && sub.header >= 0 && grouping.subTextField != -1 &&
                model.fieldPos(grouping.subTextField) >= 0 && texts && !rowHolds(grid, sub.header, columns, subValue))
                fault(QStringLiteral("grouped: the sub-header of \"%1\" (real row %2) does not show it")
                          .arg(subValue)
                          .arg(sub.header));
            sub.value = subValue;
            ++sub.records;
        }
        for (int c = 0; c < columns && texts; ++c) {
            const int field = model.fields[size_t(c)].id;
            const QString expected = field == grouping.subField && subGrouped ? QString() : record.text(field);
            if (grid.AllGridCells(c, row.real) != expected)
                fault(QStringLiteral("grouped: real cell (%1,%2) of record %3 holds \"%4\", model \"%5\"")
                          .arg(c)
                          .arg(row.real)
                          .arg(row.record)
                          .arg(grid.AllGridCells(c, row.real), expected));
        }
    }
    closeGroup(sub, "sub-header");
    if ((group.header >= 0 || group.headless) && grouping.summary && !summaryAfterGroup)
        fault(QStringLiteral("grouped: no summary row after the last group"));
    closeGroup(group, "header");
    if (int(seen.size()) != int(model.records.size()))
        fault(QStringLiteral("grouped: %1 of %2 records found").arg(seen.size()).arg(model.records.size()));
    if (fault.isEmpty())
        fault(footerWhileGrouped(grid, model, contractedRecords));
    return fault.text();
}

namespace {

// ---- the acts ---------------------------------------------------------------------------------

QString fillKinds(const Act& act, ModelGrid& mg, Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    const int field = model.fields[size_t(act.a)].id;
    for (size_t i = 0; i < shown.size(); ++i) {
        const QString value = kindValue(act.b, patternDigit(act.b, act.c, int(i)));
        mg.grid->SetCells(act.a, int(i) + model.titleRows, value);
        model.write(model.records[size_t(shown[i])].id, field, value);
    }
    // cells written by code leave the footer to the caller
    mg.grid->CalcFooter(-1);
    return {};
}

QString subGroup(const Act& act, ModelGrid& mg, Model& model)
{
    model.grouping.subField = model.fields[size_t(act.a)].id;
    model.grouping.unsubbed = model.grouping.headless;
    model.grouping.subTextField = act.a + 1 < int(model.fields.size()) ? model.fields[size_t(act.a) + 1].id : -1;
    mg.grid->SubGroup(act.a);
    return {};
}

QString subUnGroup(ModelGrid& mg, Model& model)
{
    mg.grid->SubUnGroup(model.fieldPos(model.grouping.subField));
    model.grouping.subField = -1;
    model.grouping.subTextField = -1;
    model.grouping.subHeadless.clear();
    model.grouping.unsubbed.clear();
    // the sub-headers go with every group opened
    model.grouping.contracted = false;
    return {};
}

// The records of a group renamed keep the sub-headers that went from their
// sub-groups.
void renameSubHeadless(Model& model, const QString& from, const QString& to)
{
    std::set<std::pair<QString, QString>> renamed;
    for (const auto& [group, sub] : model.grouping.subHeadless)
        renamed.insert({group == from ? to : group, sub});
    model.grouping.subHeadless = std::move(renamed);
}

// The user replaces a header's whole text, matching case: every shown cell
// holding exactly that text takes the new one. A header's or a sub-header's
// text is its records' value, hidden records included, as when it is
// written; a record's cell is its own text (a range's once, in its base).
// The sub-grouped column's cells show empty and hold no text to find.
QString replaceHeaderText(TExStringGrid& grid, Model& model, const QString& value, const QString& text)
{
    grid.Replace(value, text, TFindParams{fnMatchCase, fnMatchFull});
    // Replace writes its cells as code does, so the footer is the caller's
    grid.CalcFooter(-1);
    const Model::Grouping& grouping = model.grouping;
    std::set<std::pair<int, int>> cells;
    for (int pos : grouping.contracted ? std::vector<int>{} : model.shownRecords())
        for (int f : model.shownFields()) {
            const int field = model.fields[size_t(f)].id;
            if (field != grouping.subField && !model.records[size_t(pos)].filtered)
                cells.insert(model.baseOf(model.records[size_t(pos)].id, field));
        }
    const bool headers = grouping.headerTexts;
    const bool subHeaders = grouping.subField != -1 && grouping.subTextField != -1 &&
                            model.fieldPos(grouping.subTextField) >= 0 && !grouping.contracted;
    for (Record& record : model.records) {
        // a record whose sub-header went keeps its value out of every
        // sub-header's text
        // a record hidden before the grouping keeps its own value: it is
        // in no group, and Replace finds no hidden cell
        if (grouping.aside.count(record.id))
            continue;
        if (subHeaders && record.text(grouping.subField) == value &&
            !grouping.subHeadless.count({record.text(grouping.field.id), value}))
            record.setText(grouping.subField, text);
        if (headers && record.text(grouping.field.id) == value)
            record.setText(grouping.field.id, text);
    }
    if (headers)
        renameSubHeadless(model, value, text);
    for (const auto& [id, field] : cells)
        if (model.record(id).text(field) == value)
            model.record(id).setText(field, text);
    return {};
}

// The header's text is found in the header row as its records' value; a
// header showing no such text (an empty value) is left alone.
QString headerEdit(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const RowKind level = act.c == 0 ? RowKind::Header : RowKind::SubHeader;
    const std::vector<OutlineRow> all = outlineRows(grid, model);
    const std::vector<OutlineRow> headers = shownOutlineRows(grid, model, level);
    if (headers.empty())
        return {};
    const OutlineRow header = headers[size_t(act.a) % headers.size()];
    const std::vector<int> records = recordsUnder(all, header.real, level, model);
    if (records.empty())
        return QStringLiteral("the header in shown row %1 heads no record").arg(header.display);
    const int field = level == RowKind::Header ? model.grouping.field.id : model.grouping.subField;
    const QString value = model.record(records.front()).text(field);
    const QString groupValue = model.record(records.front()).text(model.grouping.field.id);
    // records whose header went are told apart by their value: a header
    // given that value would stand beside them as another group of it
    if (level == RowKind::Header ? model.grouping.headless.count(act.text) > 0
                                 : model.grouping.subHeadless.count({groupValue, act.text}) > 0)
        return {};
    // A header given the value of another group standing makes a second
    // group of that value: both stand as they were, each with its own
    // records, and at UnGroup every one of them takes the value. The model
    // tells the two apart by place only (twins). Sub-groups of one group
    // are told apart by their values: a sub-header is given none of
    // another sub-group standing.
    const bool taken = std::ranges::any_of(model.records, [&](const Record& other) {
        return std::ranges::count(records, other.id) == 0 && !model.grouping.aside.count(other.id) &&
               (level == RowKind::Header ? other.text(model.grouping.field.id) == act.text
                                         : other.text(model.grouping.field.id) == groupValue &&
                                               other.text(model.grouping.subField) == act.text);
    });
    if (taken && level == RowKind::SubHeader)
        return {};
    int col = -1;
    for (int c = 0; c < grid.ColCount() && col < 0 && !value.isEmpty(); ++c)
        if (grid.Cells(c, header.display) == value)
            col = c;
    if (col < 0)
        return {};
    // typed or replaced by the user, a header's cell in a column the edit
    // check refuses keeps its value; code writes it
    if (act.b != 0 && model.fields[size_t(grid.RealColIndex(col))].readOnly)
        return {};
    if (act.b == 2) {
        if (taken)
            model.grouping.twins.insert(act.text);
        return replaceHeaderText(grid, model, value, act.text);
    }
    if (act.b == 0) {
        grid.SetCells(col, header.display, act.text);
    } else {
        focusGrid(grid);
        grid.SetRow(header.display);
        grid.SetCol(col);
        QApplication::processEvents();
        // the cursor does not go onto a header's node column: the user
        // types into no cell there
        if (grid.Col() != col || grid.Row() != header.display)
            return {};
        testsupport::TypeKey(grid, Qt::Key_F2);
        testsupport::TypeKey(grid, Qt::Key_End);
        for (int i = 0; i < value.size(); ++i)
            testsupport::TypeKey(grid, Qt::Key_Backspace);
        testsupport::TypeText(grid, act.text);
        testsupport::TypeKey(grid, Qt::Key_Return);
        QApplication::processEvents();
    }
    if (taken)
        model.grouping.twins.insert(act.text);
    for (int id : records)
        model.record(id).setText(field, act.text);
    if (level == RowKind::Header)
        renameSubHeadless(model, value, act.text);
    return {};
}

// Removing rows removes the records among them; a header, sub-header or
// summary row named is no record and stays, so that no record ever stands
// under another group's header. A group (a sub-group) left without records
// goes with its header and summary row, which the check finds by the
// records: a header heads records of its value or none stands.
QString headerRemove(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const std::vector<OutlineRow> rows = shownOutlineRows(grid, model);
    if (rows.empty())
        return {};
    const int from = rows[size_t(act.a) % rows.size()].display;
    const int count = std::min(act.b == 4 ? 1 : act.b % 2 + 1, grid.RowCount() - footerRowsOf(model) - from);
    const bool bySelection = act.b == 2 || act.b == 3;
    const bool range = act.b < 2 || (bySelection && (act.c & 2) != 0);
    const bool unselected = bySelection && (act.c & 4) != 0;
    std::vector<int> removed;
    for (int d = from; d < from + count; ++d) {
        const int id = recordOfRow(grid, model, grid.DisplayToRealRow(d));
        if (id >= 0)
            removed.push_back(id);
    }
    // a range (not marked rows) takes the records of the contracted groups
    // it covers: those hidden between its first and its last row
    bool covers = false;
    for (int d = from; d < from + count - 1; ++d)
        covers = covers || (grid.IsNode(d) && grid.GetNodeState(d));
    if (range && covers) {
        const int firstReal = grid.DisplayToRealRow(from);
        const int lastReal = grid.DisplayToRealRow(from + count - 1);
        for (const OutlineRow& row : outlineRows(grid, model))
            if (row.real > firstReal && row.real < lastReal && row.display < 0 && shownOrContracted(row, model))
                removed.push_back(row.record);
    }
    // the rows left unselected are every other record, those a contracted
    // group hides too (not those the user hid)
    if (unselected) {
        const std::vector<int> selected = std::exchange(removed, {});
        for (const OutlineRow& row : outlineRows(grid, model))
            if (shownOrContracted(row, model) && std::ranges::count(selected, row.record) == 0)
                removed.push_back(row.record);
    }
    // a record stays, as with every removal the model plays: a grid left
    // without a data row lowers its fixed rows below the title row (a grid
    // keeps one row that scrolls), which the model does not follow
    if (removed.size() >= model.records.size())
        return {};
    // the Delete key acts on the current row: where the cursor does not go
    // onto the row, no key reaches it
    if (act.b == 4) {
        focusGrid(grid);
        grid.SetRow(from);
        QApplication::processEvents();
        if (grid.Row() != from)
            return {};
    }
    const QStringList before = shownRowTexts(grid, model);
    if (act.b == 4) {
        grid.Navigation()->SetAllowDeleteRow(true);
        testsupport::TypeKey(grid, Qt::Key_Delete);
        QApplication::processEvents();
        grid.Navigation()->SetAllowDeleteRow(false);
    } else if (act.b < 2) {
        grid.RemoveRows(from, count);
    } else {
        const bool disjunct = grid.MouseActions()->DisjunctRowSelect();
        grid.MouseActions()->SetDisjunctRowSelect(!range);
        if (range) {
            grid.SetSelection(TGridRect{0, from, grid.ColCount() - 1, from + count - 1});
        } else {
            grid.ClearRowSelect();
            for (int d = from; d < from + count; ++d)
                grid.SetRowSelect(d, true);
        }
        if (unselected)
            grid.RemoveUnSelectedRows();
        else
            grid.RemoveSelectedRows();
        grid.MouseActions()->SetDisjunctRowSelect(disjunct);
    }
    for (int id : removed)
        model.records.erase(model.records.begin() + model.recordPos(id));
    // naming header rows only removes nothing
    if (removed.empty() && shownRowTexts(grid, model) != before)
        return QStringLiteral("removing shown rows %1..%2 (no record) changed the rows:\n  %3\nnow\n  %4")
            .arg(from)
            .arg(from + count - 1)
            .arg(before.join(QStringLiteral("\n  ")), shownRowTexts(grid, model).join(QStringLiteral("\n  ")));
    return {};
}

QString headerMove(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const std::vector<OutlineRow> rows = shownOutlineRows(grid, model);
    const int dataRows = grid.RowCount() - footerRowsOf(model) - model.titleRows;
    if (rows.empty() || dataRows < 2)
        return {};
    const int from = rows[size_t(act.a) % rows.size()].display;
    const int to = act.b % dataRows + model.titleRows;
    if (to == from)
        return {};
    const QStringList before = shownRowTexts(grid, model);
    const int rowsDragged = std::min(2, grid.RowCount() - footerRowsOf(model) - from);
    if (act.c >= 2 && to >= from && to < from + rowsDragged)
        return {};
    const std::vector<int> fields = model.shownFields();
    const int press = int(std::ranges::find(fields, model.fieldPos(outlineIdentity)) - fields.begin());
    if (act.c == 0)
        grid.MoveRow(from, to);
    else if (act.c == 1)
        grid.SwapRows(from, to);
    else
        dragWholeRows(grid, press, from, rowsDragged, to, act.c == 3);
    static const char* const how[] = {"MoveRow", "SwapRows", "a drag as text", "a drag with the cell stream"};
    if (shownRowTexts(grid, model) != before)
        return QStringLiteral("%1 of shown row %2 (no record) to %3 changed the rows:\n  %4\nnow\n  %5")
            .arg(QLatin1String(how[act.c]))
            .arg(from)
            .arg(to)
            .arg(before.join(QStringLiteral("\n  ")), shownRowTexts(grid, model).join(QStringLiteral("\n  ")));
    return {};
}

} // namespace

Model fileOf(const Model& model)
{
    Model file = model;
    if (file.grouping.active) {
        Field field = file.grouping.field;
        field.calc = FooterCalc::None;
        const int place = std::min(file.grouping.place, int(file.fields.size()));
        file.fields.insert(file.fields.begin() + place, field);
    }
    file.grouping = {};
    file.footer = false;
    file.footerTitles.clear();
    for (Record& record : file.records) {
        record.hidden = false;
        record.filtered = false;
    }
    for (Field& field : file.fields)
        field.hidden = false;
    return file;
}

namespace {

QString load(const Act& act, ModelGrid& mg, Model& model)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    const Model file = fileOf(model);
    const QString path = folder.filePath(act.a == 0 ? QStringLiteral("records.bin") : QStringLiteral("records.csv"));
    {
        TExStringGrid writer;
        // quoted, so that a text's own leading blanks are read back
        writer.SetAlwaysQuotes(true);
        writeGrid(writer, file);
        if (act.a == 0)
            writer.SaveToBinFile(path);
        else
            writer.SaveToCSV(path);
    }
    if (act.a == 0)
        mg.grid->LoadFromBinFile(path);
    else
        mg.grid->LoadFromCSV(path);
    takeLoadedFile(model, file, *mg.grid);
    return {};
}

} // namespace

void takeLoadedFile(Model& model, const Model& file, TExStringGrid& grid)
{
    const std::vector<Field> calcs = model.fields;
    model.records = file.records;
    model.fields = file.fields;
    // the file holds texts, which the load writes into the rows as they
    // stand: each cell keeps its own ReadOnly mark where it is, whichever
    // record comes to stand there
    for (size_t r = 0; r < model.records.size(); ++r) {
        Record& record = model.records[r];
        record.readOnly.clear();
        for (size_t c = 0; c < model.fields.size(); ++c)
            if (grid.ReadOnly(int(c), int(r) + model.titleRows))
                record.readOnly.push_back(model.fields[c].id);
    }
    // the footer's calculations stay with their columns
    for (Field& field : model.fields)
        for (const Field& before : calcs)
            if (before.id == field.id)
                field.calc = before.calc;
    model.grouping = {};
    model.merges.clear();
    model.filterActive = false;
    model.filterRecord = -1;
    model.filterMatchesNone = false;
    model.openLevels = 0;
    // the recorded column order follows column moves only: the columns
    // loaded stand where the file has them, and the order stays
    model.highlighted = false;
    ++model.columnSet;
    model.dropHistory();
}

namespace {

// A group's sum or count goes into its header row, or its summary row with
// summary rows on; sub-headers keep their texts and every record its values,
// which UnGroup and SubUnGroup give back. A header whose text stood in the
// calculated column shows the aggregate there instead: the group's value is
// still the one the header had. With the footer shown, the column's footer
// takes the same calculation.
QString groupCalc(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    Model::Grouping& grouping = model.grouping;
    const std::vector<OutlineRow> rows = outlineRows(grid, model);
    for (const OutlineRow& row : grouping.summary ? std::vector<OutlineRow>{} : rows) {
        if (row.kind != RowKind::Header)
            continue;
        const std::vector<int> records = recordsUnder(rows, row.real, RowKind::Header, model);
        if (!records.empty() && grid.AllGridCells(act.a, row.real) == model.record(records.front()).text(grouping.field.id))
            grouping.headerTexts = false;
    }
    if (act.b == 0)
        grid.GroupSum(act.a);
    else
        grid.GroupCount(act.a);
    if (model.footer)
        model.fields[size_t(act.a)].calc = act.b == 0 ? FooterCalc::Sum : FooterCalc::Count;
    return {};
}

// The header row's cells left of the identity column, copied and pasted
// onto a record's row: the record takes their texts as its own, save an
// empty last one in text form, which one row of copied text cannot carry.
QString pasteHeader(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const std::vector<OutlineRow> all = outlineRows(grid, model);
    const std::vector<OutlineRow> rows = shownOutlineRows(grid, model);
    std::vector<OutlineRow> records;
    for (const OutlineRow& row : all)
        if (row.kind == RowKind::Record && row.display >= 0)
            records.push_back(row);
    if (rows.empty() || records.empty())
        return {};
    const OutlineRow from = rows[size_t(act.a) % rows.size()];
    const OutlineRow to = records[size_t(act.b) % records.size()];
    const int cols = model.fieldPos(outlineIdentity);
    QStringList texts;
    for (int c = 0; c < cols; ++c)
        texts << grid.Cells(c, from.display);
    const bool fmt = grid.Navigation()->AllowFmtClipboard();
    grid.Navigation()->SetAllowFmtClipboard(act.c == 1);
    grid.SetSelection({0, from.display, cols - 1, from.display});
    grid.CopySelectionToClipboard();
    grid.SetSelection({0, to.display, 0, to.display});
    grid.PasteSelectionFromClipboard();
    grid.Navigation()->SetAllowFmtClipboard(fmt);
    std::vector<Change> step;
    Record& record = model.record(to.record);
    for (int c = 0; c < cols; ++c) {
        if (!pasteWritesCell(texts[c], c + 1 == cols, act.c == 0))
            continue;
        const int field = model.fields[size_t(c)].id;
        if (!model.mayWrite(to.record, field))
            continue;
        step.push_back({to.record, field, record.text(field), texts[c]});
        record.setText(field, texts[c]);
    }
    model.recordStep(std::move(step));
    return {};
}

// Two shown records, the identity column shown to press on. A record that
// leaves its group (or sub-group) without records takes the group's header
// along, and Undo brings the group back around it, made again as grouping
// makes it: while no header or sub-header was removed by the user (whose
// records would stand under a header again) and none hides records.
bool recordDragFits(const Act& act, const Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    // the neighbour is told by its value: of the group, not of a twin group
    // or a record lying in none
    if (shown.size() < 2 || model.fields[size_t(model.fieldPos(outlineIdentity))].hidden ||
        !model.grouping.twins.empty() || !model.grouping.aside.empty())
        return false;
    if (model.grouping.headless.empty() && model.grouping.subHeadless.empty() &&
        std::ranges::none_of(model.records, [](const Record& record) { return record.hidden; }))
        return true;
    const int pos = shown[size_t(act.a) % shown.size()];
    const Record& dragged = model.records[size_t(pos)];
    const auto alike = [&](int other) {
        if (other < 0 || other >= int(model.records.size()))
            return false;
        const Record& r = model.records[size_t(other)];
        return r.text(model.grouping.field.id) == dragged.text(model.grouping.field.id) &&
               (model.grouping.subField == -1 || r.text(model.grouping.subField) == dragged.text(model.grouping.subField));
    };
    return alike(pos - 1) || alike(pos + 1);
}

// The first record shown of the group of record `id` (they stand together).
int firstShownOfGroup(const Model& model, int id)
{
    const QString value = model.record(id).text(model.grouping.field.id);
    int pos = model.recordPos(id);
    while (pos > 0 && model.records[size_t(pos - 1)].text(model.grouping.field.id) == value)
        --pos;
    while (model.records[size_t(pos)].hidden)
        ++pos;
    return model.records[size_t(pos)].id;
}

// The header row the shown record at display row ARow stands under.
int headerAbove(TExStringGrid& grid, const Model& model, int ARow)
{
    int r = ARow - 1;
    while (r > model.titleRows && !(grid.IsNode(r) && grid.GetNodeLevel(r) == 1))
        --r;
    return r;
}

// A drop onto the header of another group than the dragged record's, in an
// outline whose headers all stand.
bool headerDropFits(const Act& act, const Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    const Record& from = model.records[size_t(shown[size_t(act.a) % shown.size()])];
    const Record& onto = model.records[size_t(shown[size_t(act.b) % shown.size()])];
    const int field = model.grouping.field.id;
    return model.grouping.headless.empty() && model.grouping.subHeadless.empty() && from.text(field) != onto.text(field);
}

// The record takes the values of the group and sub-group it lands in; the
// step of the history gives its own back at Undo. Dropped onto a header
// (c & 8), it lands as the group's first row shown, before the record that
// stood first, in its sub-group; a header contracted just before (c & 16)
// opens to show it.
QString dragRecord(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const std::vector<int> shown = model.shownRecords();
    const int from = model.records[size_t(shown[size_t(act.a) % shown.size()])].id;
    const int picked = model.records[size_t(shown[size_t(act.b) % shown.size()])].id;
    const bool ontoHeader = act.c & 8;
    const int onto = ontoHeader ? firstShownOfGroup(model, picked) : picked;
    if (from == onto)
        return {};
    const std::vector<int> fields = model.shownFields();
    const int press = int(std::ranges::find(fields, model.fieldPos(outlineIdentity)) - fields.begin());
    int toRow = grid.RealToDisplayRow(groupedRowOf(grid, model, onto));
    if (ontoHeader) {
        toRow = headerAbove(grid, model, toRow);
        if (act.c & 16)
            grid.ContractNode(grid.DisplayToRealRow(toRow));
    }
    const int fromRow = grid.RealToDisplayRow(groupedRowOf(grid, model, from));
    if (!dragWholeRows(grid, press, fromRow, 1, toRow, act.c & 4))
        return QStringLiteral("the drop of record %1 onto record %2 was refused").arg(from).arg(onto);
    if (ontoHeader && grid.GetNodeState(headerAbove(grid, model, grid.RealToDisplayRow(groupedRowOf(grid, model, from)))))
        return QStringLiteral("record %1 dropped onto a contracted header lies hidden in its group").arg(from);
    model.recordMove({from}, model.followerOf({from}));
    std::vector<Change> values;
    for (const int field : {model.grouping.field.id, model.grouping.subField}) {
        const QString own = model.record(from).text(field);
        const QString theirs = model.record(onto).text(field);
        if (field != -1 && own != theirs)
            values.push_back({from, field, own, theirs});
    }
    Record moved = model.record(from);
    for (const Change& value : values)
        moved.setText(value.field, value.after);
    model.records.erase(model.records.begin() + model.recordPos(from));
    model.records.insert(model.records.begin() + model.recordPos(onto), moved);
    model.rowSteps.back()->values = std::move(values);
    const int then = act.c & 3;
    if (then >= 2) {
        Act unGroup;
        unGroup.kind = ActKind::UnGroup;
        applyStateAct(unGroup, mg, model);
        if (const QString failure = readRealOrder(grid, model); !failure.isEmpty())
            return failure;
    }
    if (then >= 1) {
        mg.undo->Undo();
        model.undo();
    }
    if (then == 3) {
        mg.undo->Redo();
        model.redo();
    }
    return {};
}

// Each shown header with a value: the cell holding it shows it with the
// count of its group's rows (records, hidden ones too, and `extra` rows
// inserted into the group of record `extraOf`).
QString countsShown(TExStringGrid& grid, const Model& model, int extraOf = -1, int extra = 0)
{
    FaultList fault;
    const int columns = int(model.fields.size());
    const std::vector<OutlineRow> rows = outlineRows(grid, model);
    for (const OutlineRow& row : rows) {
        if (row.kind != RowKind::Header || row.display < 0)
            continue;
        const std::vector<int> records = recordsUnder(rows, row.real, RowKind::Header, model);
        if (records.empty())
            continue;
        const QString value = model.record(records.front()).text(model.grouping.field.id);
        const int n = int(records.size()) + (std::ranges::count(records, extraOf) > 0 ? extra : 0);
        const QString counted = QStringLiteral("%1 (%2)").arg(value).arg(n);
        // the cell of the header's text shows the count; a group
        // calculation's result that reads as the value (a count of 2 in the
        // header of "2") is no text of the header and shows itself
        QStringList holding;
        for (int c = 0; c < columns; ++c)
            if (!value.isEmpty() && grid.AllGridCells(c, row.real) == value)
                holding << grid.Cells(c, row.display);
        const bool wrongCount = std::ranges::any_of(holding, [&](const QString& shown) {
            return shown != value && shown != counted;
        });
        if (!holding.isEmpty() && (wrongCount || !holding.contains(counted)))
            fault(QStringLiteral("the header of \"%1\" over %2 rows shows \"%3\"").arg(value).arg(n).arg(holding.join(QLatin1Char('|'))));
    }
    return fault.text();
}

// The grid saved and loaded into a plain grid: every header row holds its
// stored text, no count (a covered cell of a merged header its own text, or
// in a CSV file its range's).
QString savedWithoutCounts(TExStringGrid& grid, const Model& model, bool csv)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return QStringLiteral("no temporary folder");
    const QString path = folder.filePath(csv ? QStringLiteral("grid.csv") : QStringLiteral("grid.bin"));
    TExStringGrid loaded;
    if (csv) {
        grid.SaveToCSV(path);
        loaded.LoadFromCSV(path);
    } else {
        grid.SaveToBinFile(path);
        loaded.LoadFromBinFile(path);
    }
    FaultList fault;
    for (const OutlineRow& row : shownOutlineRows(grid, model, RowKind::Header))
        for (int c = 0; c < grid.ColCount(); ++c)
            if (const TPoint base = grid.BaseCell(c, row.display);
                loaded.Cells(c, row.display) != grid.GridCells(c, row.display) &&
                loaded.Cells(c, row.display) != grid.GridCells(base.X, base.Y))
                fault(QStringLiteral("%1 save: header cell (%2,%3) saved as \"%4\", holds \"%5\"")
                          .arg(csv ? QStringLiteral("CSV") : QStringLiteral("binary"))
                          .arg(c)
                          .arg(row.display)
                          .arg(loaded.Cells(c, row.display), grid.GridCells(c, row.display)));
    return fault.text();
}

QString showCount(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    grid.Grouping()->SetShowGroupCount(true);
    QString failure;
    const std::vector<int> shown = model.shownRecords();
    const int id = model.records[size_t(shown[size_t(act.b) % shown.size()])].id;
    const int row = grid.RealToDisplayRow(groupedRowOf(grid, model, id));
    if (act.a == 1) {
        grid.RemoveRows(row, 1);
        model.records.erase(model.records.begin() + model.recordPos(id));
        failure = countsShown(grid, model);
    } else if (act.a == 2) {
        grid.InsertRows(row, 1);
        failure = countsShown(grid, model, id, 1);
        grid.RemoveRows(row, 1);
    } else {
        failure = countsShown(grid, model);
    }
    if (failure.isEmpty() && act.c > 0)
        failure = savedWithoutCounts(grid, model, act.c == 2);
    grid.Grouping()->SetShowGroupCount(false);
    return failure;
}

// ---- records removed by value ----------------------------------------------------------------

int byValueStep(const Act& act) { return act.c % 8; }
int byValueOffset(const Act& act) { return act.c / 8; }

// The records ByValue takes, by the rules beside OutlineKind::ByValue:
// RemoveDuplicates over `rows`, every row in its real order; RemoveCheckedRows
// over `boxed`, the rows that got the boxes, in order.
std::set<int> takenByValue(const Act& act, const std::vector<OutlineRow>& rows, const std::vector<OutlineRow>& boxed,
                           const Model& model)
{
    std::set<int> taken;
    if (act.a >= 2) {
        for (size_t i = 0; i < boxed.size(); ++i) {
            const bool on = int(i) % byValueStep(act) == byValueOffset(act);
            if (shownOrContracted(boxed[i], model) && on == (act.a == 2))
                taken.insert(boxed[i].record);
        }
        return taken;
    }
    const int field = model.fields[size_t(model.shownFields()[size_t(act.b)])].id;
    QSet<QString> seen;
    for (const OutlineRow& row : rows) {
        if (!shownOrContracted(row, model))
            continue;
        const QString own = model.record(row.record).text(field);
        const QString text = act.a == 0 ? own : own.toUpper();
        if (seen.contains(text))
            taken.insert(row.record);
        seen.insert(text);
    }
    return taken;
}

std::vector<OutlineRow> shownRowsInOrder(TExStringGrid& grid, const Model& model)
{
    std::vector<OutlineRow> shown;
    for (const OutlineRow& row : outlineRows(grid, model))
        if (row.display >= 0)
            shown.push_back(row);
    return shown;
}

bool byValueFits(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    const std::vector<int> shownFields = model.shownFields();
    if (!grouping.active || !within(act.a, 4) || !within(act.b, int(shownFields.size())) ||
        byValueStep(act) < 2 || byValueOffset(act) >= byValueStep(act))
        return false;
    const int field = model.fields[size_t(shownFields[size_t(act.b)])].id;
    // the sub-grouped column shows its records' cells empty, their values
    // being their sub-groups': records are compared by those values, and
    // boxes stay out of it; no range covers the column compared or carrying
    // the boxes
    if ((field == grouping.subField && act.a >= 2) || field == outlineIdentity ||
        std::ranges::any_of(model.merges, [field](const Merge& merge) { return merge.fields.count(field) > 0; }))
        return false;
    // boxes go into header rows as they are: merged ones are no cells of
    // their own. In the node column a header keeps its node and a summary
    // row its mark: no box goes there, the records get theirs.
    return act.a < 2 || (!grouping.mergeHeader && !grouping.mergeSummary);
}

// The boxes go onto the rows as the user checks them: contracted groups
// are opened for it and contracted again, so that their records have boxes
// too.
QString byValue(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const int column = act.b;
    if (act.a < 2) {
        const std::set<int> taken = takenByValue(act, outlineRows(grid, model), {}, model);
        // a record stays
        if (taken.size() >= model.records.size())
            return {};
        grid.RemoveDuplicates(column, act.a == 0);
        std::erase_if(model.records, [&taken](const Record& record) { return taken.count(record.id) > 0; });
        return {};
    }
    const bool contracted = model.grouping.contracted;
    if (contracted)
        expandAll(mg, model);
    const std::vector<OutlineRow> boxed = shownRowsInOrder(grid, model);
    const std::set<int> taken = takenByValue(act, {}, boxed, model);
    for (size_t i = 0; i < boxed.size(); ++i)
        grid.AddCheckBox(column, boxed[i].display, int(i) % byValueStep(act) == byValueOffset(act), false);
    if (contracted)
        contractAll(mg, model);
    // a record stays
    if (taken.size() < model.records.size()) {
        grid.RemoveCheckedRows(column, act.a == 2);
        std::erase_if(model.records, [&taken](const Record& record) { return taken.count(record.id) > 0; });
    }
    const bool contractedNow = model.grouping.contracted;
    if (contractedNow)
        expandAll(mg, model);
    for (int r = model.titleRows; r < grid.RowCount() - footerRowsOf(model); ++r)
        grid.RemoveCheckBox(column, r);
    if (contractedNow)
        contractAll(mg, model);
    return {};
}

// ---- rows put into groups --------------------------------------------------------------------

constexpr int insertIntoMaxRecords = 12;

bool insertIntoFits(const Act& act, const Model& model)
{
    const int identity = model.fieldPos(outlineIdentity);
    return model.grouping.active && !model.highlighted && within(act.b, 3) && act.a >= 0 && identity >= 0 &&
           !model.fields[size_t(identity)].hidden && int(model.records.size()) < insertIntoMaxRecords &&
           !model.shownRecords().empty();
}

QString insertInto(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    std::vector<OutlineRow> records;
    for (const OutlineRow& row : outlineRows(grid, model))
        if (row.display >= 0 && row.kind == RowKind::Record)
            records.push_back(row);
    if (records.empty())
        return {};
    const OutlineRow& before = records[size_t(act.a) % records.size()];
    const Record& below = model.record(before.record);
    const Model::Grouping& grouping = model.grouping;
    Record record{model.newRecordId(), {}, false, false};
    record.setText(outlineIdentity, QStringLiteral("#%1").arg(record.id));
    record.setText(grouping.field.id, below.text(grouping.field.id));
    // records whose header went before the sub-grouping stand outside every
    // sub-group, their cells of the sub-grouped column their own: the row
    // put in among them keeps its own, empty one
    if (grouping.subField != -1 && !grouping.unsubbed.count(below.text(grouping.field.id)))
        record.setText(grouping.subField, below.text(grouping.subField));
    const int id = record.id;
    model.records.insert(model.records.begin() + model.recordPos(below.id), std::move(record));
    const std::vector<int> shownFields = model.shownFields();
    const int identityColumn =
        int(std::ranges::find(shownFields, model.fieldPos(outlineIdentity)) - shownFields.begin());
    grid.InsertRows(before.display, 1);
    grid.SetCells(identityColumn, before.display, QStringLiteral("#%1").arg(id));
    grid.CalcFooter(-1);
    QString failure;
    if (act.b >= 1)
        failure = applyAct(Act{ActKind::ContractAll, 0, 0, 0, 0, {}}, mg, model);
    if (failure.isEmpty() && act.b == 2)
        failure = applyAct(Act{ActKind::ExpandAll, 0, 0, 0, 0, {}}, mg, model);
    return failure;
}

// ---- keys on the records' rows ----------------------------------------------------------------

struct SelectedRows {
    bool several = false;
    bool holdsGroupRow = false; // a header, sub-header or summary row
};

SelectedRows selectedRows(TExStringGrid& grid, const Model& model, const TGridRect& selection)
{
    SelectedRows rows;
    const int top = std::min(selection.Top, selection.Bottom);
    const int bottom = std::max(selection.Top, selection.Bottom);
    rows.several = bottom > top;
    for (int r = top; r <= bottom && !rows.holdsGroupRow; ++r)
        rows.holdsGroupRow = recordOfRow(grid, model, grid.DisplayToRealRow(r)) < 0;
    return rows;
}

QString cursorOffRecord(TExStringGrid& grid, const Model& model, int id)
{
    const int cursorOn = recordOfRow(grid, model, grid.DisplayToRealRow(grid.Row()));
    if (cursorOn == id)
        return {};
    return QStringLiteral("the cursor left record %1 for real row %2 (record %3)")
        .arg(id)
        .arg(grid.DisplayToRealRow(grid.Row()))
        .arg(cursorOn);
}

bool recordKeyFits(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    const int identity = model.fieldPos(outlineIdentity);
    return grouping.active && !grouping.contracted && grouping.subField == -1 && grouping.headless.empty() &&
           grouping.twins.empty() &&
           !model.footer && !model.highlighted && act.a >= 0 && within(act.b, 4) && (act.b != 3 || within(act.c, 4)) &&
           identity >= 0 &&
           !model.fields[size_t(identity)].hidden && int(model.records.size()) < insertIntoMaxRecords &&
           model.records.size() >= 2 && std::ranges::none_of(model.records, [](const Record& r) { return r.hidden; });
}

QString recordKey(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const int field = model.grouping.field.id;
    const int i = act.a % int(model.records.size());
    const QString value = model.records[size_t(i)].text(field);
    const int row = grid.RealToDisplayRow(groupedRowOf(grid, model, model.records[size_t(i)].id));
    // the first record of the group after this one's, whose header the
    // Insert key is pressed on (or, c & 1, the summary row of a's group)
    int next = i + 1;
    while (next < int(model.records.size()) && model.records[size_t(next)].text(field) == value)
        ++next;
    const bool onSummary = act.c & 1;
    if (act.b == 3 && (onSummary ? !model.grouping.summary : next >= int(model.records.size())))
        return {};
    TNavigation& navigation = *grid.Navigation();
    const auto keysMoveRows = [&navigation](bool on) {
        navigation.SetCursorMoveRows(on);
        navigation.SetAllowDeleteRow(on);
        navigation.SetAllowInsertRow(on);
    };
    keysMoveRows(true);
    navigation.SetInsertPosition(act.c & 2 ? pInsertAfter : pInsertBefore);
    focusGrid(grid);
    // the header row just above the next group's first record, the summary
    // row just below the last record of a's group
    const int target = act.b != 3 ? row
                       : onSummary ? grid.RealToDisplayRow(groupedRowOf(grid, model, model.records[size_t(next - 1)].id)) + 1
                                   : grid.RealToDisplayRow(groupedRowOf(grid, model, model.records[size_t(next)].id)) - 1;
    grid.SetRow(target);
    QApplication::processEvents();
    // where the cursor does not go onto the row (a grid of the node column
    // alone), no key reaches it
    if (grid.Row() != target) {
        keysMoveRows(false);
        return {};
    }
    // Ctrl+Up and Ctrl+Down move the rows selected, which an earlier act
    // may have left around the record's row (a refused drag of a header with
    // its record): with a header or summary row among them the move is
    // refused whole, nothing moves and the cursor stays on the record.
    // Several records moved together the model does not follow.
    const TGridRect selected = grid.Selection();
    const SelectedRows rows = selectedRows(grid, model, selected);
    if (act.b < 2 && rows.several && !rows.holdsGroupRow) {
        keysMoveRows(false);
        return {};
    }
    static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Delete, Qt::Key_Insert};
    testsupport::TypeKey(grid, keys[act.b], act.b < 2 ? Qt::ControlModifier : Qt::NoModifier);
    QApplication::processEvents();
    keysMoveRows(false);
    navigation.SetInsertPosition(pInsertBefore);
    const int id = model.records[size_t(i)].id;
    if (act.b < 2 && rows.several) {
        if (grid.Selection() != selected)
            return QStringLiteral("a refused move of the rows selected around record %1 moved the selection").arg(id);
        return cursorOffRecord(grid, model, id);
    }
    if (act.b == 2) {
        model.records.erase(model.records.begin() + i);
        return {};
    }
    if (act.b == 3) {
        Record record{model.newRecordId(), {}, false, false};
        record.setText(outlineIdentity, QStringLiteral("#%1").arg(record.id));
        record.setText(field, onSummary ? value : model.records[size_t(next)].text(field));
        const std::vector<int> shownFields = model.shownFields();
        const int identityColumn =
            int(std::ranges::find(shownFields, model.fieldPos(outlineIdentity)) - shownFields.begin());
        grid.SetCells(identityColumn, grid.Row(), record.text(outlineIdentity));
        grid.CalcFooter(-1);
        model.records.insert(model.records.begin() + next, std::move(record));
        return {};
    }
    // the neighbour the record passes: a record of its own group trades
    // places with it; one of another group lies past a header, whose group
    // the record joins where it stands, unless a summary row lies between.
    // A group the record leaves empty goes with its header. The cursor
    // stays on the record wherever it went.
    const int other = act.b == 0 ? i + 1 : i - 1;
    if (other >= 0 && other < int(model.records.size())) {
        Record& neighbour = model.records[size_t(other)];
        if (neighbour.text(field) == value)
            std::swap(model.records[size_t(i)], neighbour);
        else if (!model.grouping.summary)
            model.records[size_t(i)].setText(field, neighbour.text(field));
    }
    return cursorOffRecord(grid, model, id);
}

// ---- pastes with insert into groups -----------------------------------------------------------

bool pasteIntoFits(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    const std::vector<int> fields = model.shownFields();
    if (!grouping.active || grouping.contracted || model.highlighted || !model.merges.empty() || act.a < 0 ||
        act.b < 0 || !within(act.c, int(fields.size())) || !within(act.d, 8) || model.shownRecords().empty() ||
        int(model.records.size()) >= insertIntoMaxRecords)
        return false;
    const int identity = model.fieldPos(outlineIdentity);
    const int field = model.fields[size_t(fields[size_t(act.c)])].id;
    // the identity column names the new record; the sub-grouped column shows
    // its records' cells empty
    return identity >= 0 && !model.fields[size_t(identity)].hidden && field != outlineIdentity &&
           field != grouping.subField && ((act.d & 3) != 2 || grouping.subField == -1);
}

// The shown rows that hold records, top down.
std::vector<OutlineRow> shownRecordRows(TExStringGrid& grid, const Model& model)
{
    std::vector<OutlineRow> records;
    for (const OutlineRow& row : outlineRows(grid, model))
        if (row.display >= 0 && row.kind == RowKind::Record)
            records.push_back(row);
    return records;
}

// A new record standing before `below`, in its group and sub-group, as a
// row put in there takes them.
Record recordInGroupOf(Model& model, const Record& below)
{
    const Model::Grouping& grouping = model.grouping;
    Record record{model.newRecordId(), {}, false, false};
    record.setText(outlineIdentity, QStringLiteral("#%1").arg(record.id));
    record.setText(grouping.field.id, below.text(grouping.field.id));
    // records whose header went before the sub-grouping stand outside every
    // sub-group, their cells of the sub-grouped column their own: the row
    // put in among them keeps its own, empty one
    if (grouping.subField != -1 && !grouping.unsubbed.count(below.text(grouping.field.id)))
        record.setText(grouping.subField, below.text(grouping.subField));
    return record;
}

int shownIdentityColumn(const Model& model)
{
    const std::vector<int> fields = model.shownFields();
    return int(std::ranges::find(fields, model.fieldPos(outlineIdentity)) - fields.begin());
}

QString pasteInto(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const std::vector<OutlineRow> records = shownRecordRows(grid, model);
    if (records.empty())
        return {};
    const OutlineRow before = records[size_t(act.a) % records.size()];
    const OutlineRow from = records[size_t(act.b) % records.size()];
    const int field = model.fields[size_t(model.shownFields()[size_t(act.c)])].id;
    const bool cellFormat = act.d & 4;
    const QString text = model.record(from.record).text(field);
    TNavigation& nav = *grid.Navigation();
    const bool fmt = nav.AllowFmtClipboard();
    nav.SetAllowFmtClipboard(cellFormat);
    nav.SetClipboardPasteAction(paInsert);
    grid.SetSelection({act.c, from.display, act.c, from.display});
    grid.CopySelectionToClipboard();
    grid.SetSelection({act.c, before.display, act.c, before.display});
    grid.PasteSelectionFromClipboard();
    nav.SetClipboardPasteAction(paReplace);
    nav.SetAllowFmtClipboard(fmt);
    Record record = recordInGroupOf(model, model.record(before.record));
    if (pasteWritesCell(text, true, !cellFormat) && !model.fieldReadOnly(field))
        record.setText(field, text);
    const int id = record.id;
    model.records.insert(model.records.begin() + model.recordPos(before.record), std::move(record));
    model.recordInsertion({id});
    // the caller names the new record by code, no step of the history
    grid.SetCells(shownIdentityColumn(model), before.display, QStringLiteral("#%1").arg(id));
    grid.CalcFooter(-1);
    std::vector<Act> then;
    if ((act.d & 3) == 1 || (act.d & 3) == 3)
        then.push_back(Act{ActKind::ContractAll, 0, 0, 0, 0, {}});
    if ((act.d & 3) == 3)
        then.push_back(Act{ActKind::ExpandAll, 0, 0, 0, 0, {}});
    if ((act.d & 3) == 2)
        then.push_back(Act{ActKind::Sort, model.fieldPos(field), 0, 0, 0, {}});
    for (const Act& next : then)
        if (const QString failure = applyAndCheck(next, mg, model); !failure.isEmpty())
            return QStringLiteral("then %1: %2").arg(next.describe(), failure);
    return {};
}

// ---- an edit of the grouped column through Group and UnGroup ---------------------------------

bool editHistoryFits(const Act& act, const Model& model)
{
    const int fields = int(model.fields.size());
    if (model.grouping.active || model.highlighted || model.filterActive || !model.merges.empty() || act.a < 0 ||
        !within(act.b, fields) || !within(act.c, 4) || model.shownRecords().size() < 2)
        return false;
    const Field& field = model.fields[size_t(act.b)];
    return field.id != outlineIdentity && !field.hidden &&
           std::ranges::none_of(model.fields, [](const Field& f) { return f.hidden; });
}

// The place among the shown headers of the header over the record.
std::optional<int> headerIndexOf(TExStringGrid& grid, const Model& model, int record)
{
    const std::vector<OutlineRow> all = outlineRows(grid, model);
    const std::vector<OutlineRow> headers = shownOutlineRows(grid, model, RowKind::Header);
    for (size_t i = 0; i < headers.size(); ++i)
        if (std::ranges::count(recordsUnder(all, headers[i].real, RowKind::Header, model), record) > 0)
            return int(i);
    return std::nullopt;
}

QString editHistory(const Act& act, ModelGrid& mg, Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    const int row = act.a % int(shown.size());
    const int record = model.records[size_t(shown[size_t(row)])].id;
    const auto step = [&](const Act& next) {
        const QString failure = applyAndCheck(next, mg, model);
        return failure.isEmpty() ? failure : QStringLiteral("at %1: %2").arg(next.describe(), failure);
    };
    if (QString failure = step(Act{ActKind::EditCell, act.b, row, 0, 0, {}}); !failure.isEmpty())
        return failure;
    if (QString failure = step(Act{ActKind::Group, act.b, 0, 0, 0, {}}); !failure.isEmpty())
        return failure;
    if (act.c & 2) {
        if (const std::optional<int> header = headerIndexOf(*mg.grid, model, record)) {
            const QString value = model.record(record).text(model.grouping.field.id) + QStringLiteral("x");
            if (QString failure = step(outlineAct(OutlineKind::HeaderEdit, *header, 1, 0, value)); !failure.isEmpty())
                return failure;
        }
    }
    for (const ActKind kind : {ActKind::UnGroup, ActKind::Undo, ActKind::Redo}) {
        if (kind == ActKind::Redo && !(act.c & 1))
            break;
        if (QString failure = step(Act{kind, 0, 0, 0, 0, {}}); !failure.isEmpty())
            return failure;
    }
    return {};
}

// ---- a filter across a contraction --------------------------------------------------------------

bool filterContractedFits(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    return grouping.active && !grouping.contracted && !model.filterActive && act.a >= 0 && within(act.b, 2) &&
           within(act.c, 2) && model.shownRecords().size() > 1;
}

QString filterContracted(const Act& act, ModelGrid& mg, Model& model)
{
    const auto step = [&](const Act& next) {
        const QString failure = applyActAsStep(next, mg, model);
        const QString broken = failure.isEmpty() ? checkGrid(*mg.grid, model) : failure;
        return broken.isEmpty() ? broken : QStringLiteral("at %1: %2").arg(next.describe(), broken);
    };
    const int shown = int(model.shownRecords().size());
    if (QString failure = step(Act{ActKind::FilterOn, act.a % shown, 0, 0, 0, {}}); !failure.isEmpty())
        return failure;
    if (QString failure = step(Act{ActKind::ContractAll, 0, 0, 0, 0, {}}); !failure.isEmpty())
        return failure;
    if (act.b == 1) {
        // every level goes, those ContractAll opened before too
        mg.grid->RemoveAllFilters();
        model.openLevels = 0;
    }
    if (QString failure = step(Act{ActKind::FilterOff, 0, 0, 0, 0, {}}); !failure.isEmpty())
        return failure;
    if (act.c == 1)
        return applyActAsStep(Act{ActKind::ExpandAll, 0, 0, 0, 0, {}}, mg, model);
    return {};
}

// ---- a range over contracted headers and sub-headers ------------------------------------------

bool rangeOverContractedFits(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    return grouping.active && !grouping.contracted && grouping.twins.empty() && act.a >= 0 && within(act.b, 4) &&
           within(act.c, 6) && act.d >= 0;
}

// Contracts the shown node rows of the level, from the bottom up.
void contractShown(TExStringGrid& grid, const Model& model, RowKind level)
{
    const std::vector<OutlineRow> rows = shownOutlineRows(grid, model, level);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        grid.ContractNode(it->real);
}

// The records a range of shown rows From..To takes: those from its first
// row to its last, shown or hidden by a contraction only.
std::vector<int> recordsOfRange(TExStringGrid& grid, const Model& model, int From, int To, bool Unselected)
{
    const int firstReal = grid.DisplayToRealRow(From);
    const int lastReal = grid.DisplayToRealRow(To);
    std::vector<int> records;
    for (const OutlineRow& row : outlineRows(grid, model))
        if (shownOrContracted(row, model) && (row.real >= firstReal && row.real <= lastReal) != Unselected)
            records.push_back(row.record);
    return records;
}

// Every shown header stays as the act left it (contracted with the headers,
// else open), every shown sub-header contracted.
QString nodeStatesKept(TExStringGrid& grid, const Model& model, bool Headers)
{
    for (const OutlineRow& row : shownOutlineRows(grid, model)) {
        if (row.kind == RowKind::Summary)
            continue;
        const bool contracted = grid.GetNodeState(row.display);
        if (contracted != (Headers || row.kind == RowKind::SubHeader))
            return QStringLiteral("the %1 in shown row %2 is %3 after the range went")
                .arg(row.kind == RowKind::Header ? QStringLiteral("header") : QStringLiteral("sub-header"))
                .arg(row.display)
                .arg(contracted ? QStringLiteral("contracted") : QStringLiteral("open"));
    }
    return {};
}

void removeRange(TExStringGrid& grid, int From, int Count, int How)
{
    if (How == 0) {
        grid.RemoveRows(From, Count);
        return;
    }
    const bool disjunct = grid.MouseActions()->DisjunctRowSelect();
    grid.MouseActions()->SetDisjunctRowSelect(false);
    grid.SetSelection(TGridRect{0, From, grid.ColCount() - 1, From + Count - 1});
    if (How == 2)
        grid.RemoveUnSelectedRows();
    else
        grid.RemoveSelectedRows();
    grid.MouseActions()->SetDisjunctRowSelect(disjunct);
}

QString rangeOverContracted(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const bool headers = (act.c & 1) != 0;
    const int how = act.c / 2;
    if (const Act sub = outlineAct(OutlineKind::SubGroup, act.d - 1); act.d > 0 && outlineActFits(sub, model))
        if (QString failure = applyOutlineAct(sub, mg, model); !failure.isEmpty())
            return failure;
    contractShown(grid, model, RowKind::SubHeader);
    if (headers)
        contractShown(grid, model, RowKind::Header);
    const int end = grid.RowCount() - footerRowsOf(model);
    QString failure;
    if (end > model.titleRows) {
        const int from = act.a % (end - model.titleRows) + model.titleRows;
        const int count = std::min(act.b + 1, end - from);
        const std::vector<int> removed = recordsOfRange(grid, model, from, from + count - 1, how == 2);
        // a record stays, as with every removal the model plays
        if (removed.size() < model.records.size()) {
            removeRange(grid, from, count, how);
            for (int id : removed)
                model.records.erase(model.records.begin() + model.recordPos(id));
            failure = nodeStatesKept(grid, model, headers);
        }
    }
    expandAll(mg, model);
    return failure;
}

} // namespace

Act outlineAct(OutlineKind kind, int a, int b, int c, const QString& text)
{
    Act act{ActKind::Outline, a, b, c, 0, text};
    act.outline = int(kind);
    return act;
}

QString describeOutline(const Act& act)
{
    QString args = QStringLiteral("%1,%2,%3").arg(act.a).arg(act.b).arg(act.c);
    if (act.d != 0)
        args += QStringLiteral(",d=%1").arg(act.d);
    return QStringLiteral("%1(%2%3)")
        .arg(QLatin1String(outlineName(outlineOf(act))), args,
             act.text.isEmpty() ? QString() : QStringLiteral(",\"%1\"").arg(act.text));
}

bool drawOutlineAct(Act& act, ByteSource& source, const Model& model)
{
    const int fields = int(model.fields.size());
    act.kind = ActKind::Outline;
    act.outline = source.pick(int(OutlineKind::Count));
    switch (outlineOf(act)) {
    case OutlineKind::Kinds:
        act.a = source.pick(fields);
        act.b = source.pick(3);
        act.c = source.pick(6561);
        break;
    case OutlineKind::InsertInto:
        act.a = source.pick(16);
        act.b = source.pick(3);
        break;
    case OutlineKind::RecordKey:
        act.a = source.pick(16);
        act.b = source.pick(4);
        break;
    case OutlineKind::PasteInto:
        act.a = source.pick(16);
        act.b = source.pick(16);
        act.c = source.pick(std::max(int(model.shownFields().size()), 1));
        act.d = source.pick(8);
        break;
    case OutlineKind::EditHistory:
        act.a = source.pick(16);
        act.b = source.pick(fields);
        act.c = source.pick(4);
        break;
    case OutlineKind::FilterContracted:
        act.a = source.pick(16);
        act.b = source.pick(2);
        act.c = source.pick(2);
        break;
    case OutlineKind::RangeOverContracted:
        act.a = source.pick(32);
        act.b = source.pick(4);
        act.c = source.pick(6);
        act.d = source.pick(fields + 1);
        break;
    case OutlineKind::ByValue: {
        act.a = source.pick(4);
        act.b = source.pick(std::max(int(model.shownFields().size()), 1));
        const int step = source.between(2, 5);
        act.c = step + 8 * source.pick(step);
        break;
    }
    case OutlineKind::SubGroup:
        act.a = source.pick(fields);
        break;
    case OutlineKind::HeaderEdit:
        act.a = source.pick(8);
        act.b = source.pick(3);
        act.c = source.pick(2);
        act.text = newHeaderTexts()[source.pick(int(newHeaderTexts().size()))];
        break;
    case OutlineKind::HeaderRemove:
    case OutlineKind::HeaderMove:
    case OutlineKind::PasteHeader:
        act.a = source.pick(16);
        act.b = source.pick(outlineOf(act) == OutlineKind::HeaderRemove ? 5 : 32);
        act.c = source.pick(outlineOf(act) == OutlineKind::HeaderMove ? 4
                            : outlineOf(act) == OutlineKind::HeaderRemove ? 8
                                                                          : 2);
        break;
    case OutlineKind::Load:
        act.a = source.pick(2);
        break;
    case OutlineKind::GroupCalc:
        act.a = source.pick(fields);
        act.b = source.pick(2);
        break;
    case OutlineKind::DragRecord:
        act.a = source.pick(16);
        act.b = source.pick(16);
        act.c = source.pick(8);
        break;
    case OutlineKind::ShowCount:
        act.a = source.pick(3);
        act.b = source.pick(16);
        act.c = source.pick(3);
        break;
    case OutlineKind::SubUnGroup:
    case OutlineKind::Count:
        break;
    }
    return outlineActFits(act, model);
}

bool outlineActFits(const Act& act, const Model& model)
{
    const Model::Grouping& grouping = model.grouping;
    const int fields = int(model.fields.size());
    if (model.edit.open)
        return false;
    switch (outlineOf(act)) {
    case OutlineKind::Kinds:
        return !grouping.active && !model.highlighted && within(act.a, fields) &&
               model.fields[size_t(act.a)].id != outlineIdentity && !model.fields[size_t(act.a)].hidden &&
               within(act.b, 3) && act.c >= 0;
    case OutlineKind::ByValue:
        return byValueFits(act, model);
    case OutlineKind::InsertInto:
        return insertIntoFits(act, model);
    case OutlineKind::SubGroup: {
        // a grouping of open groups without hidden records
        const bool anyHidden = std::ranges::any_of(model.records, [](const Record& r) { return r.hidden; });
        return grouping.active && grouping.subField == -1 && !grouping.contracted && !anyHidden &&
               within(act.a, fields) && model.fields[size_t(act.a)].id != outlineIdentity;
    }
    case OutlineKind::SubUnGroup:
        return grouping.active && grouping.subField != -1;
    case OutlineKind::HeaderEdit:
        return grouping.active && grouping.twins.empty() && !model.highlighted && act.a >= 0 && within(act.b, 3) && within(act.c, 2) &&
               (act.c == 0 ? grouping.headerTexts : grouping.subField != -1 && !grouping.contracted);
    case OutlineKind::HeaderRemove:
        // a header going alone leaves its records known by its value
        return grouping.active && grouping.twins.empty() && act.a >= 0 && within(act.b, 5) && within(act.c, 2);
    case OutlineKind::RecordKey:
        return recordKeyFits(act, model);
    case OutlineKind::PasteInto:
        return pasteIntoFits(act, model);
    case OutlineKind::EditHistory:
        return editHistoryFits(act, model);
    case OutlineKind::FilterContracted:
        return filterContractedFits(act, model);
    case OutlineKind::RangeOverContracted:
        return rangeOverContractedFits(act, model);
    case OutlineKind::HeaderMove:
        // a drag presses on the identity column, which is shown
        return grouping.active && act.a >= 0 && act.b >= 0 && within(act.c, 4) &&
               (act.c < 2 || !model.fields[size_t(model.fieldPos(outlineIdentity))].hidden);
    case OutlineKind::Load:
        return grouping.active && within(act.a, 2);
    case OutlineKind::GroupCalc:
        // a calculation into a column of its own (not the identity, which
        // tells the records apart, nor a hidden one)
        return grouping.active && !model.highlighted && within(act.a, fields) && within(act.b, 2) &&
               model.fields[size_t(act.a)].id != outlineIdentity && !model.fields[size_t(act.a)].hidden;
    case OutlineKind::PasteHeader: {
        // the copied cells stop before the identity column and the sub-
        // grouped one, and no merged header brings a range of its own
        const int identity = model.fieldPos(outlineIdentity);
        const int sub = grouping.subField == -1 ? -1 : model.fieldPos(grouping.subField);
        return grouping.active && !grouping.contracted && !grouping.mergeHeader && !grouping.mergeSummary &&
               !model.highlighted &&
               identity > 0 && !(sub >= 0 && sub < identity) && act.a >= 0 && act.b >= 0 && within(act.c, 2);
    }
    case OutlineKind::DragRecord:
        return grouping.active && !grouping.contracted && !model.highlighted && model.merges.empty() &&
               act.a >= 0 && act.b >= 0 && within(act.c, 32) && recordDragFits(act, model) &&
               (!(act.c & 8) || headerDropFits(act, model));
    case OutlineKind::ShowCount:
        // a record removed is one of a group that keeps another
        return grouping.active && !grouping.contracted && !model.highlighted && within(act.a, 3) && act.b >= 0 &&
               within(act.c, 3) && !model.shownRecords().empty() &&
               (act.a != 1 || recordDragFits(outlineAct(OutlineKind::DragRecord, act.b), model));
    case OutlineKind::Count:
        break;
    }
    return false;
}

QString applyOutlineAct(const Act& act, ModelGrid& mg, Model& model)
{
    switch (outlineOf(act)) {
    case OutlineKind::Kinds: return fillKinds(act, mg, model);
    case OutlineKind::SubGroup: return subGroup(act, mg, model);
    case OutlineKind::SubUnGroup: return subUnGroup(mg, model);
    case OutlineKind::HeaderEdit: return headerEdit(act, mg, model);
    case OutlineKind::HeaderRemove: return headerRemove(act, mg, model);
    case OutlineKind::HeaderMove: return headerMove(act, mg, model);
    case OutlineKind::Load: return load(act, mg, model);
    case OutlineKind::GroupCalc: return groupCalc(act, mg, model);
    case OutlineKind::PasteHeader: return pasteHeader(act, mg, model);
    case OutlineKind::DragRecord: return dragRecord(act, mg, model);
    case OutlineKind::ShowCount: return showCount(act, mg, model);
    case OutlineKind::ByValue: return byValue(act, mg, model);
    case OutlineKind::InsertInto: return insertInto(act, mg, model);
    case OutlineKind::RecordKey: return recordKey(act, mg, model);
    case OutlineKind::PasteInto: return pasteInto(act, mg, model);
    case OutlineKind::EditHistory: return editHistory(act, mg, model);
    case OutlineKind::FilterContracted: return filterContracted(act, mg, model);
    case OutlineKind::RangeOverContracted: return rangeOverContracted(act, mg, model);
    case OutlineKind::Count: break;
    }
    return {};
}

} // namespace gridmodel
