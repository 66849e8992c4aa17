#include "tests/grid/model/RowSetActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>
#include <iterator>
#include <set>

namespace gridmodel {

// named, so that the helpers stay apart from those of the other act files
// built with them in one unit
namespace rowsets {


RowSetKind kindOf(const Act& act) { return RowSetKind(act.a); }
int stepOf(const Act& act) { return act.b % 8; }
int offsetOf(const Act& act) { return act.b / 8; }

bool usesMarks(RowSetKind kind) { return kind != RowSetKind::RemoveDuplicates; }

bool columnKind(RowSetKind kind)
{
    return kind == RowSetKind::RemoveSelectedCols || kind == RowSetKind::RemoveUnSelectedCols;
}

bool bySelectionKind(RowSetKind kind)
{
    return usesMarks(kind) && kind != RowSetKind::RemoveChecked && !columnKind(kind);
}

constexpr int betweenCount = int(MarkedBetween::Count);

MarkedBetween betweenOf(const Act& act)
{
    return bySelectionKind(kindOf(act)) ? MarkedBetween(act.d % betweenCount) : MarkedBetween::None;
}

bool persistentOf(const Act& act) { return bySelectionKind(kindOf(act)) && act.d >= betweenCount; }

// Whether shown row `i` is marked (selected or checked).
bool marked(const Act& act, int i) { return i % stepOf(act) == offsetOf(act); }

bool removes(RowSetKind kind) { return kind != RowSetKind::HideSelected && kind != RowSetKind::HideUnSelected; }

// The shown rows (by their place among the shown ones) the act takes away.
std::vector<bool> chosenRows(const Act& act, const Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    std::vector<bool> chosen(shown.size(), false);
    const RowSetKind kind = kindOf(act);
    if (kind == RowSetKind::RemoveDuplicates) {
        const int field = model.fields[size_t(model.shownFields()[size_t(act.c)])].id;
        QSet<QString> seen;
        for (size_t i = 0; i < shown.size(); ++i) {
            const QString own = model.records[size_t(shown[i])].text(field);
            const QString text = act.d == 1 ? own : own.toCaseFolded();
            chosen[i] = seen.contains(text);
            seen.insert(text);
        }
        return chosen;
    }
    // the marked rows go, or the others
    const bool takesMarked = kind == RowSetKind::RemoveSelected || kind == RowSetKind::HideSelected ||
                             (kind == RowSetKind::RemoveChecked && act.d == 1);
    for (size_t i = 0; i < shown.size(); ++i)
        chosen[i] = marked(act, int(i)) == takesMarked;
    return chosen;
}

// The records of the marked shown rows.
std::set<int> markedRecords(const Act& act, const Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    std::set<int> ids;
    for (size_t i = 0; i < shown.size(); ++i)
        if (marked(act, int(i)))
            ids.insert(model.records[size_t(shown[i])].id);
    return ids;
}

// The shown rows a selection's act takes once the marks are on `ids`.
std::vector<bool> chosenByMarks(const Act& act, const Model& model, const std::set<int>& ids)
{
    const std::vector<int> shown = model.shownRecords();
    const RowSetKind kind = kindOf(act);
    const bool takesMarked = kind == RowSetKind::RemoveSelected || kind == RowSetKind::HideSelected;
    std::vector<bool> chosen(shown.size(), false);
    for (size_t i = 0; i < shown.size(); ++i)
        chosen[i] = (ids.count(model.records[size_t(shown[i])].id) > 0) == takesMarked;
    return chosen;
}

void takeChosen(const Act& act, Model& model, const std::vector<bool>& chosen)
{
    const std::vector<int> shown = model.shownRecords();
    if (!removes(kindOf(act))) {
        for (size_t i = 0; i < shown.size(); ++i)
            if (chosen[i])
                model.records[size_t(shown[i])].hidden = true;
        return;
    }
    std::vector<int> ids;
    for (size_t i = 0; i < shown.size(); ++i)
        if (chosen[i])
            ids.push_back(model.records[size_t(shown[i])].id);
    for (int id : ids)
        model.records.erase(model.records.begin() + model.recordPos(id));
}

void applyToModel(const Act& act, Model& model) { takeChosen(act, model, chosenRows(act, model)); }

// The act between marking and taking the rows, its rows and columns drawn
// from c on the model's present state.
Act betweenAct(const Act& act, const Model& model)
{
    const std::vector<int> shownRecords = model.shownRecords();
    const int shown = std::max(int(shownRecords.size()), 1);
    const int fields = std::max(int(model.fields.size()), 1);
    const int c = act.c;
    switch (betweenOf(act)) {
    case MarkedBetween::SortUp: return Act{ActKind::Sort, c % fields, 0, 0, 0, {}};
    case MarkedBetween::SortDown: return Act{ActKind::Sort, (c + 1) % fields, 1, 0, 0, {}};
    case MarkedBetween::MoveRow: return Act{ActKind::MoveRow, c % shown, (c * 3 + 1) % shown, 0, 0, {}};
    case MarkedBetween::SwapRows: return Act{ActKind::SwapRows, c % shown, (c + 2) % shown, 0, 0, {}};
    case MarkedBetween::GroupRoundTrip: return Act{ActKind::GroupRoundTrip, 1 + c % fields, 0, 0, 0, {}};
    case MarkedBetween::FilterOn: return Act{ActKind::FilterOn, c % shown, 0, 0, 0, {}};
    case MarkedBetween::HideRow:
        return Act{ActKind::HideRow, shownRecords.empty() ? 0 : shownRecords[size_t(c % shown)], 0, 0, 0, {}};
    case MarkedBetween::InsertRows: return Act{ActKind::InsertRows, c % shown, 1, 0, 0, {}};
    case MarkedBetween::RemoveRows: return Act{ActKind::RemoveRows, (c + 1) % shown, 1, 0, 0, {}};
    // a column removed or joined into another: the marks stay on their rows
    case MarkedBetween::RemoveCols: return Act{ActKind::RemoveCols, c % fields, 1, 0, 0, {}};
    case MarkedBetween::MergeCols: return Act{ActKind::MergeCols, (c + 1) % fields, c % fields, 0, 0, QStringLiteral(" ")};
    // the first act of a round trip; followingActs() names the rest
    case MarkedBetween::HideAndShowAll:
    case MarkedBetween::HiddenThroughSort:
    case MarkedBetween::HiddenThroughRemoval:
        return Act{ActKind::HideRow, shownRecords.empty() ? 0 : shownRecords[size_t(c % shown)], 0, 0, 0, {}};
    case MarkedBetween::FilterRoundTrip: return Act{ActKind::FilterOn, c % shown, 0, 0, 0, {}};
    default: return Act{ActKind::Count, 0, 0, 0, 0, {}};
    }
}

// The acts of a round trip after its first: what the first hid is shown
// again, after a sort or the removal of the first shown row.
std::vector<Act> followingActs(const Act& act, const Model& model)
{
    const int fields = std::max(int(model.fields.size()), 1);
    const Act showAll{ActKind::UnHideRowsAll, 0, 0, 0, 0, {}};
    switch (betweenOf(act)) {
    case MarkedBetween::HideAndShowAll: return {showAll};
    case MarkedBetween::HiddenThroughSort: return {Act{ActKind::Sort, act.c % fields, 1, 0, 0, {}}, showAll};
    case MarkedBetween::HiddenThroughRemoval: return {Act{ActKind::RemoveRows, 0, 1, 0, 0, {}}, showAll};
    case MarkedBetween::FilterRoundTrip: return {Act{ActKind::FilterOff, 0, 0, 0, 0, {}}};
    default: return {};
    }
}

// The index of the mark of the record at `position` among the records, shown
// at row `row`: its real row when the marks are kept by real row (the records
// stand in their real order on an ungrouped grid), else its shown row.
int markIndex(TExStringGrid& grid, const Model& model, int position, int row)
{
    return grid.MouseActions()->RowSelectPersistent() ? position + model.titleRows : row;
}

// The shown rows marked in the grid against the marked records still shown.
QString marksOnRecords(TExStringGrid& grid, const Model& model, const std::set<int>& ids)
{
    const std::vector<int> shown = model.shownRecords();
    QStringList wrong;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Record& record = model.records[size_t(shown[i])];
        if (grid.RowSelect(markIndex(grid, model, shown[i], int(i) + model.titleRows)) != (ids.count(record.id) > 0))
            wrong << QStringLiteral("#%1 (row %2) %3").arg(record.id).arg(i).arg(ids.count(record.id) ? "unmarked" : "marked");
    }
    return wrong.isEmpty() ? QString() : QStringLiteral("marks left their records: %1").arg(wrong.join(QStringLiteral(", ")));
}

// The rows after a removal by the selection that are still selected.
// Whether shown row `row` is marked, by the index its mark is kept at.
bool shownRowMarked(TExStringGrid& grid, int row)
{
    return grid.RowSelect(grid.MouseActions()->RowSelectPersistent() ? grid.DisplayToRealRow(row) : row);
}

QString leftSelected(TExStringGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.RowCount(); ++r)
        if (shownRowMarked(grid, r))
            rows << QString::number(r);
    return rows.isEmpty() ? QString() : QStringLiteral("rows %1 still selected after the removal").arg(rows.join(u','));
}

// The rows a persistent RemoveUnSelectedRows left unselected: it marks every
// row it keeps.
QString leftUnselected(TExStringGrid& grid, const Model& model)
{
    QStringList rows;
    for (int r = model.titleRows; r < grid.RowCount() - grid.FixedFooters(); ++r)
        if (!shownRowMarked(grid, r))
            rows << QString::number(r);
    return rows.isEmpty() ? QString() : QStringLiteral("rows %1 not selected after the removal").arg(rows.join(u','));
}

// Plays the act between marking and taking the rows (and, for a round trip,
// the act that shows again what it hid), checking the marks after each.
// Without persistence a record that gets hidden loses its mark: the marks
// are kept by shown row.
QString playBetween(const Act& act, ModelGrid& mg, Model& model, std::set<int>& ids)
{
    std::vector<Act> acts{betweenAct(act, model)};
    std::ranges::copy(followingActs(act, model), std::back_inserter(acts));
    for (const Act& between : acts) {
        if (between.kind == ActKind::Count || !fits(between, model))
            continue;
        QString failure = applyAct(between, mg, model);
        if (!persistentOf(act))
            std::erase_if(ids, [&](int id) {
                const int pos = model.recordPos(id);
                return pos >= 0 && (model.records[size_t(pos)].hidden || model.records[size_t(pos)].filtered);
            });
        if (failure.isEmpty())
            failure = marksOnRecords(*mg.grid, model, ids);
        if (!failure.isEmpty())
            return QStringLiteral("after %1: %2").arg(between.describe(), failure);
    }
    return {};
}

// Marks the rows, plays the act between, then takes the marked records'
// rows (or the others) in the grid and in the model.
QString bySelection(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    TMouseActions& actions = *grid.MouseActions();
    actions.SetDisjunctRowSelect(true);
    actions.SetRowSelectPersistent(persistentOf(act));
    grid.ClearRowSelect();
    const std::vector<int> shownRecords = model.shownRecords();
    const int shown = int(shownRecords.size());
    for (int i = 0; i < shown; ++i)
        if (marked(act, i))
            grid.SetRowSelect(markIndex(grid, model, shownRecords[size_t(i)], i + model.titleRows), true);
    std::set<int> ids = markedRecords(act, model);
    QString failure = playBetween(act, mg, model, ids);
    const std::vector<bool> chosen = chosenByMarks(act, model, ids);
    const auto unmarkAll = [&] {
        grid.ClearRowSelect();
        actions.SetRowSelectPersistent(false);
        actions.SetDisjunctRowSelect(false);
    };
    // a shown row stays
    if (!failure.isEmpty() || std::ranges::count(chosen, false) == 0) {
        unmarkAll();
        return failure;
    }
    takeChosen(act, model, chosen);
    switch (kindOf(act)) {
    case RowSetKind::RemoveSelected:
        grid.RemoveSelectedRows();
        failure = leftSelected(grid);
        break;
    case RowSetKind::RemoveUnSelected:
        grid.RemoveUnSelectedRows();
        failure = persistentOf(act) ? leftUnselected(grid, model) : leftSelected(grid);
        break;
    case RowSetKind::HideSelected:
        grid.HideSelectedRows();
        break;
    default:
        grid.HideUnSelectedRows();
        break;
    }
    unmarkAll();
    return failure;
}

// A check box in every shown row of the column, on in the marked ones; the
// boxes left are taken away again, the texts stay.
void byCheckBoxes(const Act& act, TExStringGrid& grid, const Model& model, int shown, int footer)
{
    for (int i = 0; i < shown; ++i)
        grid.AddCheckBox(act.c, i + model.titleRows, marked(act, i), false);
    grid.RemoveCheckedRows(act.c, act.d == 1);
    for (int r = model.titleRows; r < grid.RowCount() - footer; ++r)
        grid.RemoveCheckBox(act.c, r);
}

// ---- marked columns ----------------------------------------------------------------------------

constexpr int colsBetweenCount = int(MarkedColsBetween::Count);
// the field whose column shows each record's identity
constexpr int identityFieldId = 0;

// The fields of the marked shown columns.
std::set<int> markedFields(const Act& act, const Model& model)
{
    const std::vector<int> shown = model.shownFields();
    std::set<int> ids;
    for (size_t i = 0; i < shown.size(); ++i)
        if (marked(act, int(i)))
            ids.insert(model.fields[size_t(shown[i])].id);
    return ids;
}

// The column acts between marking and removing, their columns drawn from c.
std::vector<Act> colsBetweenActs(const Act& act, const Model& model)
{
    const int fields = std::max(int(model.fields.size()), 1);
    const int shown = std::max(int(model.shownFields().size()), 1);
    const int c = act.c;
    switch (MarkedColsBetween(act.d)) {
    case MarkedColsBetween::RemoveCols: return {Act{ActKind::RemoveCols, c % fields, 1, 0, 0, {}}};
    case MarkedColsBetween::InsertCols: return {Act{ActKind::InsertCols, c % (fields + 1), 1, 0, 0, {}}};
    case MarkedColsBetween::MoveColumn: return {Act{ActKind::MoveColumn, c % shown, (c * 3 + 1) % shown, 0, 0, {}}};
    case MarkedColsBetween::HeaderDrag: return {Act{ActKind::MoveColumn, c % shown, (c * 3 + 1) % shown, 1, 0, {}}};
    case MarkedColsBetween::SwapColumns: return {Act{ActKind::SwapColumns, c % fields, (c + 2) % fields, 0, 0, {}}};
    case MarkedColsBetween::HideColumn: return {Act{ActKind::HideColumn, c % fields, 0, 0, 0, {}}};
    case MarkedColsBetween::HideAndShowAll:
        return {Act{ActKind::HideColumn, c % fields, 0, 0, 0, {}}, Act{ActKind::UnHideColumnsAll, 0, 0, 0, 0, {}}};
    case MarkedColsBetween::GroupRoundTrip: return {Act{ActKind::GroupRoundTrip, c % fields, c % 3, 0, 0, {}}};
    case MarkedColsBetween::MergeCols:
        return {Act{ActKind::MergeCols, (c + 1) % fields, c % fields, 0, 0, QStringLiteral(" ")}};
    default: return {};
    }
}

// The shown columns marked in the grid against the marked fields.
QString marksOnFields(TExStringGrid& grid, const Model& model, const std::set<int>& ids)
{
    const std::vector<int> shown = model.shownFields();
    QStringList wrong;
    for (size_t i = 0; i < shown.size() && int(i) < grid.ColCount(); ++i) {
        const int id = model.fields[size_t(shown[i])].id;
        if (grid.ColSelect(int(i)) != (ids.count(id) > 0))
            wrong << QStringLiteral("field %1 (column %2) %3").arg(id).arg(i).arg(ids.count(id) ? "unmarked" : "marked");
    }
    return wrong.isEmpty() ? QString() : QStringLiteral("marks left their columns: %1").arg(wrong.join(QStringLiteral(", ")));
}

// Marks the columns, plays the acts between (checking the marks after
// each), then removes the marked shown columns, or the others, in the grid
// and in the model. No removal takes the identity column or every shown one.
QString byColumnMarks(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    TMouseActions& actions = *grid.MouseActions();
    actions.SetDisjunctColSelect(true);
    grid.ClearColSelect();
    const std::vector<int> shownBefore = model.shownFields();
    for (size_t i = 0; i < shownBefore.size(); ++i)
        if (marked(act, int(i)))
            grid.SetColSelect(int(i), true);
    std::set<int> ids = markedFields(act, model);
    const auto unmarkAll = [&] {
        grid.ClearColSelect();
        actions.SetDisjunctColSelect(false);
    };
    QString failure;
    for (const Act& between : colsBetweenActs(act, model)) {
        if (!fits(between, model))
            continue;
        std::vector<int> before;
        for (const Field& field : model.fields)
            before.push_back(field.id);
        failure = applyAct(between, mg, model);
        // the grouped column comes back under a new identity: its mark too
        if (between.kind == ActKind::GroupRoundTrip && before.size() == model.fields.size())
            for (size_t i = 0; i < before.size(); ++i)
                if (model.fields[i].id != before[i] && ids.erase(before[i]) > 0)
                    ids.insert(model.fields[i].id);
        if (failure.isEmpty())
            failure = marksOnFields(grid, model, ids);
        if (!failure.isEmpty()) {
            unmarkAll();
            return QStringLiteral("after %1: %2").arg(between.describe(), failure);
        }
    }
    const bool selected = kindOf(act) == RowSetKind::RemoveSelectedCols;
    std::vector<int> going;
    int left = 0;
    for (const int pos : model.shownFields()) {
        const int id = model.fields[size_t(pos)].id;
        if ((ids.count(id) > 0) == selected)
            going.push_back(id);
        else
            ++left;
    }
    if (left == 0 || std::ranges::count(going, identityFieldId) > 0) {
        unmarkAll();
        return {};
    }
    if (selected)
        grid.RemoveSelectedCols();
    else
        grid.RemoveUnSelectedCols();
    if (grid.ColSelectCount() != 0)
        failure = QStringLiteral("%1 columns still marked after the removal").arg(grid.ColSelectCount());
    // as with columns removed by position, Undo no longer offers the edits
    // of the removed columns' cells and still offers those of the others
    if (!going.empty())
        model.removeFields(going);
    unmarkAll();
    return failure;
}

} // namespace rowsets

QString describeRowSet(const Act& act)
{
    static const char* const names[] = {"RemoveSelectedRows", "RemoveUnSelectedRows", "RemoveCheckedRows",
                                        "RemoveDuplicates",   "HideSelectedRows",     "HideUnSelectedRows",
                                        "RemoveSelectedCols", "RemoveUnSelectedCols"};
    const char* name = act.a >= 0 && act.a < int(RowSetKind::Count) ? names[act.a] : "?";
    return QStringLiteral("RowSet(%1: %2,%3,%4)").arg(QLatin1String(name)).arg(act.b).arg(act.c).arg(act.d);
}

bool drawRowSetAct(Act& act, ByteSource& source, const Model& model)
{
    act.a = source.pick(int(RowSetKind::Count));
    const int step = source.between(2, 5);
    act.b = step + 8 * source.pick(step);
    act.c = source.pick(std::max(int(model.shownFields().size()), 1));
    act.d = rowsets::bySelectionKind(rowsets::kindOf(act)) ? source.pick(2 * rowsets::betweenCount) : source.pick(2);
    if (rowsets::columnKind(rowsets::kindOf(act))) {
        act.c = source.pick(64);
        act.d = source.pick(rowsets::colsBetweenCount);
    }
    return rowSetActFits(act, model);
}

bool rowSetActFits(const Act& act, const Model& model)
{
    if (act.a < 0 || act.a >= int(RowSetKind::Count) || act.d < 0)
        return false;
    // the columns are marked on an ungrouped grid without an open editor or
    // ranges over columns
    if (rowsets::columnKind(rowsets::kindOf(act)))
        return act.d < rowsets::colsBetweenCount && act.c >= 0 && rowsets::stepOf(act) >= 2 &&
               rowsets::offsetOf(act) < rowsets::stepOf(act) && !model.grouping.active && !model.edit.open &&
               !model.highlighted && model.merges.empty();
    // an act between marking and taking the rows, on an ungrouped grid
    // without an open editor
    if (rowsets::bySelectionKind(rowsets::kindOf(act))
            ? act.d >= 2 * rowsets::betweenCount ||
                  (act.d % rowsets::betweenCount != 0 &&
                   (model.grouping.active || model.edit.open || model.highlighted))
            : act.d > 1)
        return false;
    const int shownCols = int(model.shownFields().size());
    if (act.c < 0 || act.c >= shownCols)
        return false;
    const RowSetKind kind = rowsets::kindOf(act);
    if (rowsets::usesMarks(kind) && (rowsets::stepOf(act) < 2 || rowsets::offsetOf(act) >= rowsets::stepOf(act)))
        return false;
    // the texts compared are the cells' own: no range covers the column
    if (kind == RowSetKind::RemoveDuplicates) {
        const int field = model.fields[size_t(model.shownFields()[size_t(act.c)])].id;
        if (std::ranges::any_of(model.merges, [field](const Merge& merge) { return merge.fields.count(field) > 0; }))
            return false;
    }
    // a shown row stays
    const std::vector<bool> chosen = rowsets::chosenRows(act, model);
    return std::ranges::count(chosen, false) > 0;
}

bool rowSetTakesRows(const Act& act, const Model& model)
{
    if (rowsets::columnKind(rowsets::kindOf(act)))
        return true;
    const std::vector<bool> chosen = rowsets::chosenRows(act, model);
    return std::ranges::count(chosen, true) > 0;
}

QString applyRowSetAct(const Act& act, ModelGrid& mg, Model& model)
{
    TExStringGrid& grid = *mg.grid;
    const int shown = int(model.shownRecords().size());
    QString failure;
    switch (rowsets::kindOf(act)) {
    case RowSetKind::RemoveChecked:
        rowsets::byCheckBoxes(act, grid, model, shown, model.footerRowCount());
        break;
    case RowSetKind::RemoveDuplicates:
        grid.RemoveDuplicates(act.c, act.d == 1);
        break;
    case RowSetKind::RemoveSelectedCols:
    case RowSetKind::RemoveUnSelectedCols:
        return rowsets::byColumnMarks(act, mg, model);
    default:
        return rowsets::bySelection(act, mg, model);
    }
    rowsets::applyToModel(act, model);
    return failure;
}

} // namespace gridmodel
