#include "tests/grid/model/RowSetActs.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjMouseActions.h"

#include <QtCore/QSet>

#include <algorithm>

namespace gridmodel {

// named, so that the helpers stay apart from those of the other act files
// built with them in one unit
namespace rowsets {

constexpr int headerRows = 1;

RowSetKind kindOf(const Act& act) { return RowSetKind(act.a); }
int stepOf(const Act& act) { return act.b % 8; }
int offsetOf(const Act& act) { return act.b / 8; }

bool usesMarks(RowSetKind kind) { return kind != RowSetKind::RemoveDuplicates; }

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

void applyToModel(const Act& act, Model& model)
{
    const std::vector<int> shown = model.shownRecords();
    const std::vector<bool> chosen = chosenRows(act, model);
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

// The rows after a removal by the selection that are still selected.
QString leftSelected(TExStringGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.RowSelect(r))
            rows << QString::number(r);
    return rows.isEmpty() ? QString() : QStringLiteral("rows %1 still selected after the removal").arg(rows.join(u','));
}

QString bySelection(const Act& act, TExStringGrid& grid, int shown)
{
    grid.MouseActions()->SetDisjunctRowSelect(true);
    grid.ClearRowSelect();
    for (int i = 0; i < shown; ++i)
        if (marked(act, i))
            grid.SetRowSelect(i + headerRows, true);
    QString failure;
    switch (kindOf(act)) {
    case RowSetKind::RemoveSelected:
        grid.RemoveSelectedRows();
        failure = leftSelected(grid);
        break;
    case RowSetKind::RemoveUnSelected:
        grid.RemoveUnSelectedRows();
        failure = leftSelected(grid);
        break;
    case RowSetKind::HideSelected:
        grid.HideSelectedRows();
        break;
    default:
        grid.HideUnSelectedRows();
        break;
    }
    grid.ClearRowSelect();
    grid.MouseActions()->SetDisjunctRowSelect(false);
    return failure;
}

// A check box in every shown row of the column, on in the marked ones; the
// boxes left are taken away again, the texts stay.
void byCheckBoxes(const Act& act, TExStringGrid& grid, int shown, int footer)
{
    for (int i = 0; i < shown; ++i)
        grid.AddCheckBox(act.c, i + headerRows, marked(act, i), false);
    grid.RemoveCheckedRows(act.c, act.d == 1);
    for (int r = headerRows; r < grid.RowCount() - footer; ++r)
        grid.RemoveCheckBox(act.c, r);
}

} // namespace rowsets

QString describeRowSet(const Act& act)
{
    static const char* const names[] = {"RemoveSelectedRows", "RemoveUnSelectedRows", "RemoveCheckedRows",
                                        "RemoveDuplicates",   "HideSelectedRows",     "HideUnSelectedRows"};
    const char* name = act.a >= 0 && act.a < int(RowSetKind::Count) ? names[act.a] : "?";
    return QStringLiteral("RowSet(%1: %2,%3,%4)").arg(QLatin1String(name)).arg(act.b).arg(act.c).arg(act.d);
}

bool drawRowSetAct(Act& act, ByteSource& source, const Model& model)
{
    act.a = source.pick(int(RowSetKind::Count));
    const int step = source.between(2, 5);
    act.b = step + 8 * source.pick(step);
    act.c = source.pick(std::max(int(model.shownFields().size()), 1));
    act.d = source.pick(2);
    return rowSetActFits(act, model);
}

bool rowSetActFits(const Act& act, const Model& model)
{
    if (act.a < 0 || act.a >= int(RowSetKind::Count) || act.d < 0 || act.d > 1)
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
        rowsets::byCheckBoxes(act, grid, shown, model.footer ? 1 : 0);
        break;
    case RowSetKind::RemoveDuplicates:
        grid.RemoveDuplicates(act.c, act.d == 1);
        break;
    default:
        failure = rowsets::bySelection(act, grid, shown);
        break;
    }
    rowsets::applyToModel(act, model);
    return failure;
}

} // namespace gridmodel
