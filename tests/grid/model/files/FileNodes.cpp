#include "tests/grid/model/files/FileNodes.h"

#include "tests/grid/model/GridActs.h"

#include "grid/engine/ExGrid.h"

#include <QtCore/QStringList>

#include <algorithm>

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
                                        "RemoveLastFilter", "RemoveAllFilters", "Search"};
    static_assert(std::size(names) == NodeActKindCount);
    return QStringLiteral("{NodeActKind::%1, %2, %3}").arg(QLatin1String(names[int(act.kind)])).arg(act.node).arg(act.at);
}

namespace {

// Plays one act on the grid and on the model; an act the present rows do
// not allow (a node whose row is hidden, a last shown row to hide, the
// filter switched on twice, or off below a search's level) is skipped.
void playAct(const NodeAct& act, TExStringGrid& grid, const Model& model, NodeModel& nodes)
{
    const size_t n = size_t(act.node);
    const std::vector<int> rows = shownIds(model, nodes, act.kind == NodeActKind::FilterOn);
    const int record = rows.empty() ? -1 : rows[size_t(act.at) % rows.size()];
    switch (act.kind) {
    case NodeActKind::Contract:
        if (!nodes.headShown(model, n))
            return;
        grid.ContractNode(realRow(model, nodes.nodes[n].head));
        contract(model, nodes, n);
        return;
    case NodeActKind::Expand:
        if (!nodes.headShown(model, n))
            return;
        grid.ExpandNode(realRow(model, nodes.nodes[n].head));
        expand(model, nodes, n);
        return;
    case NodeActKind::ContractAll:
        grid.ContractAll();
        contractAll(model, nodes);
        return;
    case NodeActKind::ExpandAll:
        grid.ExpandAll();
        expandAll(model, nodes);
        return;
    case NodeActKind::HideRow:
        // a node's own row stays: the node acts reach a node by its row
        if (rows.empty() || shownIds(model, nodes, true).size() < 2)
            return;
        grid.HideRow(realRow(model, record));
        nodes.byHand.insert(record);
        return;
    case NodeActKind::UnHideRowsAll:
        grid.UnHideRowsAll();
        showEveryRow(nodes);
        return;
    case NodeActKind::FilterOn:
        if (nodes.filterActive || rows.size() < 2)
            return;
        filterOut(grid, model, record);
        applyLevel(model, nodes, true, [record](int tested) { return tested != record; });
        nodes.filterActive = true;
        return;
    case NodeActKind::FilterOff:
        if (!nodes.filterActive || (!nodes.levels.empty() && !nodes.levels.back().filter))
            return;
        grid.SetFilterActive(false);
        popLevel(nodes);
        nodes.filterActive = false;
        return;
    case NodeActKind::RemoveLastFilter:
        grid.RemoveLastFilter();
        popLevel(nodes);
        return;
    case NodeActKind::RemoveAllFilters:
        grid.RemoveAllFilters();
        popAllLevels(nodes);
        return;
    case NodeActKind::Search: {
        const QString typed = searchText(model, nodes, act.at);
        grid.NarrowDown(typed, identityColumn(model));
        search(model, nodes, typed);
        return;
    }
    }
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

} // namespace

QString playNodes(const FileStep& step, TExStringGrid& grid, const Model& model, NodeModel& nodes)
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
    for (size_t i = 0; i < step.nodeActs.size(); ++i) {
        playAct(step.nodeActs[i], grid, model, nodes);
        const QString broken = checkNodes(grid, model, nodes);
        if (!broken.isEmpty())
            return QStringLiteral("after node act %1 %2:\n%3").arg(i).arg(describe(step.nodeActs[i]), broken);
    }
    return {};
}

} // namespace gridmodel
