#pragma once

// The nodes of a files step, modelled by the records they hide: a node
// holds the shown records of its span as AddNode counts them (a record
// hidden before, by HideRow or the filter, lies in the block uncounted);
// contracting hides the block's shown records, and those an inner
// contracted node hid become the outer node's; expanding shows exactly the
// records the node hid. A record the user hid stays hidden throughout.

#include "tests/grid/model/GridModel.h"
#include "tests/grid/model/files/GridFiles.h"

#include <QtCore/QString>

#include <map>
#include <vector>

class TExStringGrid;

namespace gridmodel {

struct NodeModel {
    struct Node {
        int head = 0;             // record id of the node row
        std::vector<int> members; // record ids of the rest of the block, in order
        bool contracted = false;
    };
    std::vector<Node> nodes;
    std::map<int, int> hiddenBy; // record id -> the node whose contraction hides it

    // The model as the user sees it: the records the nodes hide are hidden.
    Model view(const Model& model) const;
    bool headShown(const Model& model, size_t node) const;
};

// Whether the step's nodes lie within the shown records, each inside the
// one before it or after its block, and no merge reaches into a block.
bool nodesFit(const FileStep& step, const Model& model);

// Adds the step's nodes to the grid and plays its node acts on the grid and
// on `nodes`, checking the grid against the view after each; the failure,
// empty when every act held.
QString playNodes(const FileStep& step, TExStringGrid& grid, const Model& model, NodeModel& nodes);

QString describe(const NodeAct& act);

} // namespace gridmodel
