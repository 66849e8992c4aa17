#include "tests/grid/model/files/FileNodes.h"

#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/StateActs.h"
#include "tests/support/KeyPresses.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"

#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <optional>

namespace gridmodel {

namespace {

bool inLevel(const NodeModel& nodes, int record)
{
    return std::ranges::any_of(nodes.levels, [record](const NodeModel::Level& level) { return level.records.count(record) > 0; });
}

bool isShown(const NodeModel& nodes, int record)
{
    return !nodes.byHand.count(record) && !inLevel(nodes, record) && !nodes.hiddenBy.count(record);
}

bool isHead(const NodeModel& nodes, int record)
{
    return std::ranges::any_of(nodes.nodes, [record](const NodeModel::Node& node) { return node.head == record; });
}

void contract(const Model& model, NodeModel& nodes, size_t n)
{
    NodeModel::Node& node = nodes.nodes[n];
    if (node.contracted || !nodes.headShown(model, n))
        return;
    node.contracted = true;
    for (NodeModel::Node& inner : nodes.nodes)
        if (&inner != &node && std::ranges::find(node.members, inner.head) != node.members.end())
            inner.contracted = false;
    // the rows an inner node hid become this node's; those the user or a
    // filter level hid stay theirs
    for (int member : node.members)
        if (!nodes.byHand.count(member) && !inLevel(nodes, member))
            nodes.hiddenBy[member] = int(n);
}

void expand(const Model& model, NodeModel& nodes, size_t n)
{
    if (!nodes.nodes[n].contracted || !nodes.headShown(model, n))
        return;
    nodes.nodes[n].contracted = false;
    std::erase_if(nodes.hiddenBy, [n](const auto& entry) { return entry.second == int(n); });
}

// The nodes in the order of their rows, outer ones before their inner ones.
std::vector<size_t> inRowOrder(const Model& model, const NodeModel& nodes)
{
    std::vector<size_t> order(nodes.nodes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::ranges::sort(order, {}, [&](size_t i) { return model.recordPos(nodes.nodes[i].head); });
    return order;
}

void expandAll(const Model& model, NodeModel& nodes)
{
    for (size_t n : inRowOrder(model, nodes))
        expand(model, nodes, n);
}

// Every node comes open first; then each node whose row is shown closes over
// its block, so that the nodes inside it stay open.
void contractAll(const Model& model, NodeModel& nodes)
{
    expandAll(model, nodes);
    for (size_t n : inRowOrder(model, nodes))
        contract(model, nodes, n);
}

// A record shown again by a level taken off or by UnHideRowsAll: inside a
// contracted node's block it joins that node's contraction.
void showAgain(NodeModel& nodes, int record)
{
    for (size_t n = 0; n < nodes.nodes.size(); ++n) {
        const NodeModel::Node& node = nodes.nodes[n];
        if (node.contracted && std::ranges::find(node.members, record) != node.members.end()) {
            nodes.hiddenBy[record] = int(n);
            return;
        }
    }
}

void popLevel(NodeModel& nodes)
{
    if (nodes.levels.empty())
        return;
    const std::set<int> records = std::move(nodes.levels.back().records);
    nodes.levels.pop_back();
    for (int record : records)
        showAgain(nodes, record);
}

void popAllLevels(NodeModel& nodes)
{
    while (!nodes.levels.empty())
        popLevel(nodes);
}

// UnHideRowsAll: the rows hidden by hand or by a level show; the levels stay
// open, empty.
void showEveryRow(NodeModel& nodes)
{
    std::set<int> shown = std::move(nodes.byHand);
    nodes.byHand.clear();
    for (NodeModel::Level& level : nodes.levels) {
        shown.merge(level.records);
        level.records.clear();
    }
    for (int again : shown)
        showAgain(nodes, again);
}

int realRow(const Model& model, int record) { return headerRows + model.recordPos(record); }

// The records shown now, in row order; without the node rows with
// `nodeRows` false.
std::vector<int> shownIds(const Model& model, const NodeModel& nodes, bool nodeRows)
{
    std::vector<int> ids;
    for (const Record& record : model.records)
        if (isShown(nodes, record.id) && (nodeRows || !isHead(nodes, record.id)))
            ids.push_back(record.id);
    return ids;
}

// A filter or search level over the rows shown now: the rows failing `passes`
// are hidden, node rows never, as they are not tested.
template <typename Passes>
void applyLevel(const Model& model, NodeModel& nodes, bool filter, Passes passes)
{
    NodeModel::Level level{filter, {}};
    for (int record : shownIds(model, nodes, false))
        if (!passes(record))
            level.records.insert(record);
    nodes.levels.push_back(std::move(level));
}

// The text a search act types, by `at` % 4: the text emptied, one character
// taken off its end, one digit (at / 4 % 10) put on it, or the identity of
// the shown row at / 4 typed as a whole.
QString searchText(const Model& model, const NodeModel& nodes, int at)
{
    const QString& last = nodes.searched;
    switch (at % 4) {
    case 0: return {};
    case 1: return last.left(last.size() - 1);
    case 2: return last + QString::number(at / 4 % 10);
    default: {
        const std::vector<int> shown = shownIds(model, nodes, true);
        return identityText(shown[size_t(at / 4) % shown.size()]);
    }
    }
}

// NarrowDown: one character more stacks a level on the rows left, one
// character less takes the top level off, any other text takes every level
// off and, when not empty, applies one level of its own. A search keeps the
// rows whose identity holds the text.
void search(const Model& model, NodeModel& nodes, const QString& typed)
{
    const QString& last = nodes.searched;
    const auto holds = [&](int record) { return identityText(record).contains(typed, Qt::CaseInsensitive); };
    if (typed.size() == last.size() + 1 && !last.isEmpty() && typed.startsWith(last)) {
        applyLevel(model, nodes, false, holds);
    } else if (!typed.isEmpty() && last.size() == typed.size() + 1 && last.startsWith(typed)) {
        popLevel(nodes);
    } else {
        popAllLevels(nodes);
        if (!typed.isEmpty())
            applyLevel(model, nodes, false, holds);
    }
    nodes.searched = typed;
}

// The records of a shown row's unit, in order: a node row and its block,
// or the row alone.
std::vector<int> unitOf(const NodeModel& nodes, int record)
{
    std::vector<int> unit{record};
    for (const NodeModel::Node& node : nodes.nodes)
        if (node.head == record)
            unit.insert(unit.end(), node.members.begin(), node.members.end());
    return unit;
}

bool holds(const NodeModel::Node& node, int record) { return std::ranges::find(node.members, record) != node.members.end(); }

// The nodes whose block holds the record below their own row.
std::vector<size_t> holdersOf(const NodeModel& nodes, int record)
{
    std::vector<size_t> holders;
    for (size_t n = 0; n < nodes.nodes.size(); ++n)
        if (holds(nodes.nodes[n], record))
            holders.push_back(n);
    return holders;
}

// The records of `unit` (in order, together in the records) taken out of
// the model and out of every node's block but those of the nodes inside it,
// whose blocks keep only the rows that go with them.
std::vector<Record> takeUnit(Model& model, NodeModel& nodes, const std::vector<int>& unit)
{
    const auto inUnit = [&](int record) { return std::ranges::find(unit, record) != unit.end(); };
    for (NodeModel::Node& node : nodes.nodes) {
        if (inUnit(node.head))
            std::erase_if(node.members, [&](int record) { return !inUnit(record); });
        else
            std::erase_if(node.members, inUnit);
    }
    const auto first = model.records.begin() + model.recordPos(unit.front());
    std::vector<Record> rows(first, first + std::ptrdiff_t(unit.size()));
    model.records.erase(first, first + std::ptrdiff_t(unit.size()));
    return rows;
}

// Puts the records in before the record `before` (-1: after the last) and
// into the blocks of the nodes `into`.
void putUnit(Model& model, NodeModel& nodes, std::vector<Record> rows, int before, const std::vector<size_t>& into)
{
    for (size_t n : into)
        for (const Record& row : rows)
            nodes.nodes[n].members.push_back(row.id);
    const auto at = before < 0 ? model.records.end() : model.records.begin() + model.recordPos(before);
    model.records.insert(at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    for (NodeModel::Node& node : nodes.nodes)
        std::ranges::sort(node.members, {}, [&](int record) { return model.recordPos(record); });
}

std::optional<size_t> openNodeOf(const NodeModel& nodes, int record)
{
    for (size_t n = 0; n < nodes.nodes.size(); ++n)
        if (nodes.nodes[n].head == record && !nodes.nodes[n].contracted)
            return n;
    return std::nullopt;
}

bool among(const std::vector<int>& records, int record) { return std::ranges::find(records, record) != records.end(); }

// Puts the records of `unit`, which stand together from the shown row
// `from`, at the place `at` among the shown rows left (after the last one
// past their count), into the nodes of that place: moved down, those of the
// row now above them and its block when it is an open node row; moved up,
// those of the row now below them.
void landUnit(Model& model, NodeModel& nodes, const std::vector<int>& unit, size_t from, size_t at)
{
    std::vector<int> rest;
    for (int record : shownIds(model, nodes, true))
        if (!among(unit, record))
            rest.push_back(record);
    at = std::min(at, rest.size());
    if (at == from)
        return; // a unit at the end moved further down stays
    // the nodes of the place once the rows are out: a node row among them
    // has left the rows of its block it did not take
    std::vector<Record> rows = takeUnit(model, nodes, unit);
    std::vector<size_t> into;
    if (at > from) {
        into = holdersOf(nodes, rest[at - 1]);
        if (const std::optional<size_t> open = openNodeOf(nodes, rest[at - 1]))
            into.push_back(*open);
    } else {
        into = holdersOf(nodes, rest[at]);
    }
    putUnit(model, nodes, std::move(rows), at < rest.size() ? rest[at] : -1, into);
}

// MoveRow from the shown row `from` to `to` (among the shown rows): the row's
// unit lands with its first row at `to` of the shown rows after it.
void moveUnit(Model& model, NodeModel& nodes, int from, int to)
{
    if (from == to)
        return;
    const std::vector<int> shown = shownIds(model, nodes, true);
    landUnit(model, nodes, unitOf(nodes, shown[size_t(from)]), size_t(from), size_t(to));
}

// MoveRows of `count` shown rows from `from` to the place `to`: the rows,
// a contracted node with the rows it hides, go together; up, before the row
// at `to`; down, past the rows the place names beyond those counted, or, for
// a place among them or right after them, past as many as it lies beyond the
// first.
void moveRange(Model& model, NodeModel& nodes, int from, int to, int count)
{
    if (from == to)
        return;
    const std::vector<int> shown = shownIds(model, nodes, true);
    std::vector<int> unit;
    for (size_t i = size_t(from); i < size_t(from + count); ++i) {
        const bool contracted = !openNodeOf(nodes, shown[i]);
        for (int record : contracted ? unitOf(nodes, shown[i]) : std::vector<int>{shown[i]})
            unit.push_back(record);
    }
    const int at = to > from + count ? to - count : to;
    landUnit(model, nodes, unit, size_t(from), size_t(at));
}

// SwapRows of the shown rows `a` and `b`: their units trade places and
// nodes; refused for a node row and a row of its own block.
void swapUnits(Model& model, NodeModel& nodes, int a, int b)
{
    const std::vector<int> shown = shownIds(model, nodes, true);
    const int first = shown[size_t(std::min(a, b))];
    const int second = shown[size_t(std::max(a, b))];
    const std::vector<int> firstUnit = unitOf(nodes, first);
    if (std::ranges::find(firstUnit, second) != firstUnit.end())
        return;
    const std::vector<int> secondUnit = unitOf(nodes, second);
    const std::vector<size_t> firstNodes = holdersOf(nodes, first);
    const std::vector<size_t> secondNodes = holdersOf(nodes, second);
    // the record after the second unit, where the first one goes
    const size_t afterSecond = size_t(model.recordPos(secondUnit.back()) + 1);
    const int secondPlace = afterSecond < model.records.size() ? model.records[afterSecond].id : -1;
    std::vector<Record> secondRows = takeUnit(model, nodes, secondUnit);
    putUnit(model, nodes, std::move(secondRows), first, firstNodes);
    std::vector<Record> firstRows = takeUnit(model, nodes, firstUnit);
    putUnit(model, nodes, std::move(firstRows), secondPlace, secondNodes);
}

// InsertRows of `count` rows at the shown row `at` (after the last one when
// it is their count).
std::vector<int> insertRecords(Model& model, NodeModel& nodes, int at, int count)
{
    const std::vector<int> shown = shownIds(model, nodes, true);
    const int before = at < int(shown.size()) ? shown[size_t(at)] : -1;
    const std::vector<size_t> into = before < 0 ? std::vector<size_t>{} : holdersOf(nodes, before);
    const int identity = model.fields[size_t(identityColumn(model))].id;
    std::vector<Record> rows;
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        Record record{model.newRecordId(), {}, false, false};
        record.setText(identity, identityText(record.id));
        ids.push_back(record.id);
        rows.push_back(std::move(record));
    }
    putUnit(model, nodes, std::move(rows), before, into);
    return ids;
}

// The rows move while the contracted nodes alone hide rows, and no merge,
// footer, grouping, highlighting or open editor stands in the grid.
bool rowsMove(const Model& model, const NodeModel& nodes)
{
    return nodes.byHand.empty() && nodes.levels.empty() && !nodes.filterActive && model.merges.empty() && !model.footer &&
           !model.highlighted && !model.grouping.active && !model.edit.open;
}

// Ctrl+Up or Ctrl+Down typed on the shown row `row`; the failure when the
// cursor left the row.
QString moveByKey(TExStringGrid& grid, Model& model, NodeModel& nodes, int row, bool down)
{
    const std::vector<int> shown = shownIds(model, nodes, true);
    const int record = shown[size_t(row)];
    grid.Navigation()->SetCursorMoveRows(true);
    focusGrid(grid);
    grid.SetRow(headerRows + row);
    grid.SetCol(std::max(grid.FixedCols(), std::min(1, grid.ColCount() - 1)));
    QApplication::processEvents();
    testsupport::TypeKey(grid, down ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
    const std::vector<int> unit = unitOf(nodes, record);
    const int unitEnd = row + int(std::ranges::count_if(unit, [&](int id) { return isShown(nodes, id); })) - 1;
    if (down && unitEnd < int(shown.size()) - 1)
        moveUnit(model, nodes, row, row + 1);
    else if (!down && row > 0)
        moveUnit(model, nodes, row, row - 1);
    const QString under = grid.Cells(identityColumn(model), grid.Row());
    if (under != identityText(record))
        return QStringLiteral("the cursor on %1, not on the moved row %2").arg(under, identityText(record));
    return {};
}

} // namespace

void NodeModel::start(const Model& model)
{
    started = true;
    for (const Record& record : model.records)
        if (record.hidden && !record.filtered)
            byHand.insert(record.id);
    // the levels a grouping's ContractAll left open lie below the filter's
    levels.resize(size_t(model.openLevels));
    filterActive = model.filterActive;
    if (filterActive) {
        Level level{true, {}};
        for (const Record& record : model.records)
            if (record.filtered)
                level.records.insert(record.id);
        levels.push_back(level);
    }
}

Model NodeModel::view(const Model& model) const
{
    Model seen = opened(model);
    for (const auto& [record, node] : hiddenBy)
        seen.record(record).hidden = true;
    return seen;
}

Model NodeModel::opened(const Model& model) const
{
    Model seen = model;
    if (!started)
        return seen;
    for (Record& record : seen.records) {
        record.filtered = inLevel(*this, record.id);
        record.hidden = record.filtered || byHand.count(record.id);
    }
    seen.filterActive = filterActive;
    return seen;
}

bool NodeModel::headShown(const Model&, size_t node) const { return isShown(*this, nodes[node].head); }

bool nodesFit(const FileStep& step, const Model& model)
{
    if (step.nodes.empty())
        return false;
    const int shown = int(model.shownRecords().size());
    for (size_t i = 0; i < step.nodes.size(); ++i) {
        const NodeSpec& node = step.nodes[i];
        if (node.at < 0 || node.span < 1 || node.at + node.span > shown)
            return false;
        if (i == 0)
            continue;
        const NodeSpec& before = step.nodes[i - 1];
        const bool inside = node.at > before.at && node.at + node.span <= before.at + before.span;
        if (!inside && node.at < before.at + before.span)
            return false;
    }
    for (const NodeAct& act : step.nodeActs)
        if (act.node < 0 || act.node >= int(step.nodes.size()))
            return false;
    // merges across the rows a node hides are the record model's own matter
    const std::vector<int> shownRecords = model.shownRecords();
    for (const NodeSpec& node : step.nodes) {
        const int first = shownRecords[size_t(node.at)];
        const int last = shownRecords[size_t(node.at + node.span - 1)];
        for (int pos = first; pos <= last; ++pos)
            for (const Field& field : model.fields)
                if (model.mergeOf(model.records[size_t(pos)].id, field.id))
                    return false;
    }
    return true;
}

QString describe(const NodeAct& act)
{
    static const char* const names[] = {"Contract",  "Expand",           "ContractAll",      "ExpandAll",
                                        "HideRow",   "UnHideRowsAll",    "FilterOn",         "FilterOff",
                                        "RemoveLastFilter", "RemoveAllFilters", "Search", "MoveRow",
                                        "SwapRows", "InsertRows", "CtrlUp", "CtrlDown", "MoveRows"};
    static_assert(std::size(names) == NodeActKindCount);
    return QStringLiteral("{NodeActKind::%1, %2, %3, %4, %5, %6}")
        .arg(QLatin1String(names[int(act.kind)]))
        .arg(act.node)
        .arg(act.at)
        .arg(act.to)
        .arg(act.count)
        .arg(act.unheard ? "true" : "false");
}

namespace {

// Plays an act that moves rows or puts rows in; the failure the act itself
// shows.
QString playMove(const NodeAct& act, TExStringGrid& grid, Model& model, NodeModel& nodes)
{
    if (!rowsMove(model, nodes))
        return {};
    const int shown = int(shownIds(model, nodes, true).size());
    const int at = act.at % shown;
    const int to = act.to % shown;
    switch (act.kind) {
    case NodeActKind::MoveRow:
        grid.MoveRow(headerRows + at, headerRows + to);
        moveUnit(model, nodes, at, to);
        return {};
    case NodeActKind::SwapRows:
        grid.SwapRows(headerRows + at, headerRows + to);
        swapUnits(model, nodes, at, to);
        return {};
    case NodeActKind::MoveRows: {
        if (shown <= act.count)
            return {};
        const int first = act.at % (shown - act.count + 1);
        const int place = act.to % (shown + 1);
        grid.MoveRows(headerRows + first, headerRows + place, act.count);
        moveRange(model, nodes, first, place, act.count);
        return {};
    }
    case NodeActKind::InsertRows: {
        const int place = act.at % (shown + 1);
        const int count = 1 + act.to % 2;
        grid.InsertRows(headerRows + place, count);
        const std::vector<int> ids = insertRecords(model, nodes, place, count);
        for (int i = 0; i < count; ++i)
            grid.SetCells(identityColumn(model), headerRows + place + i, identityText(ids[size_t(i)]));
        return {};
    }
    default:
        return moveByKey(grid, model, nodes, at, act.kind == NodeActKind::CtrlDown);
    }
}

// Plays one act on the grid and on the model; an act the present rows do
// not allow (a node whose row is hidden, a last shown row to hide, the
// filter switched on twice, or off below a search's level, a row moved among
// rows hidden otherwise than by a node) is skipped. The failure the act
// itself shows.
QString playAct(const NodeAct& act, TExStringGrid& grid, Model& model, NodeModel& nodes)
{
    const size_t n = size_t(act.node);
    const std::vector<int> rows = shownIds(model, nodes, act.kind == NodeActKind::FilterOn);
    const int record = rows.empty() ? -1 : rows[size_t(act.at) % rows.size()];
    switch (act.kind) {
    case NodeActKind::Contract:
        if (!nodes.headShown(model, n))
            return {};
        grid.ContractNode(realRow(model, nodes.nodes[n].head));
        contract(model, nodes, n);
        return {};
    case NodeActKind::Expand:
        if (!nodes.headShown(model, n))
            return {};
        grid.ExpandNode(realRow(model, nodes.nodes[n].head));
        expand(model, nodes, n);
        return {};
    case NodeActKind::ContractAll:
        grid.ContractAll();
        contractAll(model, nodes);
        return {};
    case NodeActKind::ExpandAll:
        grid.ExpandAll();
        expandAll(model, nodes);
        return {};
    case NodeActKind::HideRow:
        // a node's own row stays: the node acts reach a node by its row
        if (rows.empty() || shownIds(model, nodes, true).size() < 2)
            return {};
        grid.HideRow(realRow(model, record));
        nodes.byHand.insert(record);
        return {};
    case NodeActKind::UnHideRowsAll:
        grid.UnHideRowsAll();
        showEveryRow(nodes);
        return {};
    case NodeActKind::FilterOn:
        if (nodes.filterActive || rows.size() < 2)
            return {};
        filterOut(grid, model, record);
        applyLevel(model, nodes, true, [record](int tested) { return tested != record; });
        nodes.filterActive = true;
        return {};
    case NodeActKind::FilterOff:
        if (!nodes.filterActive || (!nodes.levels.empty() && !nodes.levels.back().filter))
            return {};
        grid.SetFilterActive(false);
        popLevel(nodes);
        nodes.filterActive = false;
        return {};
    case NodeActKind::RemoveLastFilter:
        grid.RemoveLastFilter();
        popLevel(nodes);
        return {};
    case NodeActKind::RemoveAllFilters:
        grid.RemoveAllFilters();
        popAllLevels(nodes);
        return {};
    case NodeActKind::Search: {
        const QString typed = searchText(model, nodes, act.at);
        grid.NarrowDown(typed, identityColumn(model));
        search(model, nodes, typed);
        return {};
    }
    case NodeActKind::MoveRow:
    case NodeActKind::SwapRows:
    case NodeActKind::InsertRows:
    case NodeActKind::CtrlUp:
    case NodeActKind::CtrlDown:
    case NodeActKind::MoveRows:
        return playMove(act, grid, model, nodes);
    }
    return {};
}

// The grid against the view: the rows shown, every record's texts, and the
// state of each node whose row is shown.
QString checkNodes(TExStringGrid& grid, const Model& model, const NodeModel& nodes)
{
    QStringList broken;
    const Model seen = nodes.view(model);
    const QString shown = checkGrid(grid, seen);
    if (!shown.isEmpty()) {
        // which records, as the grid's identity cells and the model name them
        QStringList rows, want;
        for (int r = headerRows; r < grid.RowCount(); ++r)
            rows << grid.Cells(identityColumn(model), r);
        for (int pos : seen.shownRecords())
            want << identityText(seen.records[size_t(pos)].id);
        broken << shown << QStringLiteral("shown %1, model %2").arg(rows.join(u' '), want.join(u' '));
    }
    for (size_t k = 0; k < nodes.nodes.size(); ++k) {
        if (!nodes.headShown(model, k))
            continue;
        const int row = grid.RealToDisplayRow(realRow(model, nodes.nodes[k].head));
        if (grid.GetNodeState(row) != nodes.nodes[k].contracted)
            broken << QStringLiteral("node %1 contracted %2, model %3").arg(k).arg(grid.GetNodeState(row)).arg(nodes.nodes[k].contracted);
    }
    return broken.join(u'\n');
}

bool movesRows(NodeActKind kind)
{
    return kind == NodeActKind::MoveRow || kind == NodeActKind::MoveRows || kind == NodeActKind::SwapRows ||
           kind == NodeActKind::CtrlUp || kind == NodeActKind::CtrlDown;
}

QString namesOf(const std::vector<int>& records)
{
    QStringList names;
    for (int record : records)
        names << identityText(record);
    return names.join(u' ');
}

// The row moves the handler heard, played on the rows shown before the act,
// against the rows shown after it; rows put in are heard of not at all.
// Rows that leave the display (hidden, contracted, filtered) are told as
// moved past the last row shown, as the grid's row deletion tells them: that
// account is the hiding's own and not checked here.
QString checkHeard(const NodeAct& act, const std::vector<std::pair<int, int>>& heard, std::vector<int> rows,
                   const Model& model, const NodeModel& nodes)
{
    QStringList told;
    for (const auto& [from, to] : heard)
        told << QStringLiteral("%1>%2").arg(from).arg(to);
    const QString before = namesOf(rows);
    if (act.kind == NodeActKind::InsertRows && !heard.empty())
        return QStringLiteral("heard %1 of rows put in").arg(told.join(u' '));
    if (act.unheard || !movesRows(act.kind))
        return {};
    for (const auto& [from, to] : heard) {
        const int f = from - headerRows;
        const int t = to - headerRows;
        if (f < 0 || t < 0 || f >= int(rows.size()) || t >= int(rows.size()))
            return QStringLiteral("heard %1 past the rows %2").arg(told.join(u' '), before);
        const int record = rows[size_t(f)];
        rows.erase(rows.begin() + f);
        rows.insert(rows.begin() + t, record);
    }
    const std::vector<int> after = shownIds(model, nodes, true);
    if (rows != after)
        return QStringLiteral("heard %1 over %2: replayed %3, shown %4")
            .arg(told.join(u' '), before, namesOf(rows), namesOf(after));
    return {};
}

} // namespace

QString playNodes(const FileStep& step, TExStringGrid& grid, Model& model, NodeModel& nodes)
{
    nodes.start(model);
    const std::vector<int> shownRecords = model.shownRecords();
    for (const NodeSpec& spec : step.nodes) {
        NodeModel::Node node;
        node.head = model.records[size_t(shownRecords[size_t(spec.at)])].id;
        const int last = shownRecords[size_t(spec.at + spec.span - 1)];
        for (int pos = shownRecords[size_t(spec.at)] + 1; pos <= last; ++pos)
            node.members.push_back(model.records[size_t(pos)].id);
        nodes.nodes.push_back(node);
        grid.AddNode(realRow(model, node.head), spec.span);
    }
    // a handler of the row moves, as a caller keeping a list of the rows has
    std::vector<std::pair<int, int>> heard;
    const auto listen = [&heard](TObject*, int From, int To) { heard.emplace_back(From, To); };
    struct Unheard {
        TExStringGrid& grid;
        ~Unheard() { grid.OnRowMoved = nullptr; }
    } const unheard{grid};
    for (size_t i = 0; i < step.nodeActs.size(); ++i) {
        const NodeAct& act = step.nodeActs[i];
        heard.clear();
        grid.OnRowMoved = act.unheard ? nullptr : decltype(grid.OnRowMoved)(listen);
        const std::vector<int> before = shownIds(model, nodes, true);
        QString broken = playAct(act, grid, model, nodes);
        if (broken.isEmpty())
            broken = checkNodes(grid, model, nodes);
        if (broken.isEmpty())
            broken = checkHeard(act, heard, before, model, nodes);
        if (!broken.isEmpty())
            return QStringLiteral("after node act %1 %2:\n%3").arg(i).arg(describe(step.nodeActs[i]), broken);
    }
    return {};
}

} // namespace gridmodel
