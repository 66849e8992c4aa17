#pragma once

// The nodes of a files step, modelled by the records they hide: a node
// holds the shown records of its span as AddNode counts them (a record
// hidden before, by HideRow or the filter, lies in the block uncounted);
// contracting hides the block's shown records, and those an inner
// contracted node hid become the outer node's; expanding shows exactly the
// records the node hid.
//
// The rows around them, as the user sees them: a row the filter or a search
// hid stays hidden while its level is on, a row hidden by hand until every
// row is shown again; a row inside a contracted node stays hidden until the
// node opens. Taking a filter level off, or showing every row, shows the
// rows it hid except those inside a contracted node: they join it and show
// when it opens. A filter or a search tests the rows shown when it is
// applied and never a node's own row; the rows a contracted node hides are
// not tested, so they show when it opens.
//
// Rows moved among the nodes, as the user of an outline expects: a node row
// takes its block along (the nodes inside it keep theirs), and a contracted
// node is moved or passed as a whole, the rows it hides with it. A row or
// block moved down joins the nodes holding the shown row now above it, and
// the block of that row when it is an open node row; moved up, or put in, it
// joins the nodes holding the shown row now below it as one of their rows
// (a node row heads its own block, so a row put before it stands outside),
// and leaves the nodes it stood in unless it joins them again. Two rows swapped trade their places in
// the nodes, a node row trading its whole block; a node row swapped with a
// row of its own block is refused. Ctrl+Down moves the current row (its
// block) one shown row down, past the row after it, and Ctrl+Up one shown
// row up; the cursor stays on the moved row.
//
// MoveRows takes the shown row it names first and as many shown rows after
// it as it counts, as many as the caller asked for, a contracted node among
// them with the rows it hides. An open node row among them keeps the rows of
// its block that go with it; those it leaves behind leave its block (they
// were not asked to move, and a block holds its rows together). They go
// together, as one block, to a
// place among the shown rows left: up, before the row named as the place;
// down, past as many of the rows left as the place names beyond the rows
// counted (a place among the counted rows, or right after them, past as many
// as it lies beyond the first row counted), or to the end when fewer are
// left. They join the nodes of their place as a row moved by MoveRow does:
// down, those of the row now above them (and its block when it is an open
// node row); up, those of the row now below them. A place that leaves them
// where they stand moves nothing.
//
// These acts play while the contracted nodes alone hide rows, merge no
// cells and show no footer. A handler of the grid's row moves hears each
// shown row moved, and nothing of an act that moves none: the moves it hears,
// played in turn on a list of the rows shown before the act (a move takes the
// row at its first index out and puts it in at its second), give the rows
// shown after it.

#include "tests/grid/model/GridModel.h"
#include "tests/grid/model/files/GridFiles.h"

#include <QtCore/QString>

#include <map>
#include <set>
#include <vector>

class TExStringGrid;

namespace gridmodel {

struct NodeModel {
    struct Node {
        int head = 0;             // record id of the node row
        std::vector<int> members; // record ids of the rest of the block, in order
        bool contracted = false;
    };
    // A filter level: the records it hid, and whether the filter (not a
    // search) opened it.
    struct Level {
        bool filter = false;
        std::set<int> records;
    };
    std::vector<Node> nodes;
    std::map<int, int> hiddenBy; // record id -> the node whose contraction hides it
    bool started = false;        // the hidden rows below are taken from the model
    std::set<int> byHand;        // record ids hidden by HideRow
    std::vector<Level> levels;   // the filter levels, the last one on top
    bool filterActive = false;
    QString searched;            // the text the last search typed

    // Takes the rows hidden by hand and by the filter from the model.
    void start(const Model& model);
    // The model as the user sees it: the records the nodes, the filter
    // levels and the user hide are hidden.
    Model view(const Model& model) const;
    // The same with every node open: what a save writes.
    Model opened(const Model& model) const;
    bool headShown(const Model& model, size_t node) const;
};

// Whether the step's nodes lie within the shown records, each inside the
// one before it or after its block, and no merge reaches into a block.
bool nodesFit(const FileStep& step, const Model& model);

// Adds the step's nodes to the grid and plays its node acts on the grid and
// on `nodes`, checking the grid against the view after each; the failure,
// empty when every act held.
// The acts that move rows or put them in change `model`'s records.
QString playNodes(const FileStep& step, TExStringGrid& grid, Model& model, NodeModel& nodes);

QString describe(const NodeAct& act);

} // namespace gridmodel
