#include "tests/grid/model/files/FileNodes.h"

#include "tests/grid/model/GridActs.h"

#include "grid/engine/ExGrid.h"

#include <QtCore/QStringList>

#include <algorithm>

namespace gridmodel {

namespace {


bool isShown(const Model& model, const NodeModel& nodes, int record)
{
    return !model.record(record).hidden && !nodes.hiddenBy.count(record);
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
    for (int member : node.members) {
        if (model.record(member).hidden)
            continue;
        nodes.hiddenBy[member] = int(n);
    }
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

int realRow(const Model& model, int record) { return headerRows + model.recordPos(record); }

} // namespace

Model NodeModel::view(const Model& model) const
{
    Model seen = model;
    for (const auto& [record, node] : hiddenBy)
        seen.record(record).hidden = true;
    return seen;
}

bool NodeModel::headShown(const Model& model, size_t node) const { return isShown(model, *this, nodes[node].head); }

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
    static const char* const names[] = {"Contract", "Expand", "ContractAll", "ExpandAll"};
    return QStringLiteral("{NodeActKind::%1, %2}").arg(QLatin1String(names[int(act.kind)])).arg(act.node);
}

QString playNodes(const FileStep& step, TExStringGrid& grid, const Model& model, NodeModel& nodes)
{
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
        const NodeAct& act = step.nodeActs[i];
        const size_t n = size_t(act.node);
        const int real = realRow(model, nodes.nodes[n].head);
        switch (act.kind) {
        case NodeActKind::Contract:
            grid.ContractNode(real);
            contract(model, nodes, n);
            break;
        case NodeActKind::Expand:
            grid.ExpandNode(real);
            expand(model, nodes, n);
            break;
        case NodeActKind::ContractAll:
            grid.ContractAll();
            contractAll(model, nodes);
            break;
        case NodeActKind::ExpandAll:
            grid.ExpandAll();
            expandAll(model, nodes);
            break;
        }
        QStringList broken;
        const QString shown = checkGrid(grid, nodes.view(model));
        if (!shown.isEmpty())
            broken << shown;
        for (size_t k = 0; k < nodes.nodes.size(); ++k) {
            if (!nodes.headShown(model, k))
                continue;
            const int row = grid.RealToDisplayRow(realRow(model, nodes.nodes[k].head));
            if (grid.GetNodeState(row) != nodes.nodes[k].contracted)
                broken << QStringLiteral("node %1 contracted %2, model %3")
                              .arg(k)
                              .arg(grid.GetNodeState(row))
                              .arg(nodes.nodes[k].contracted);
        }
        if (!broken.isEmpty())
            return QStringLiteral("after node act %1 %2:\n%3").arg(i).arg(describe(act), broken.join(u'\n'));
    }
    return {};
}

} // namespace gridmodel
