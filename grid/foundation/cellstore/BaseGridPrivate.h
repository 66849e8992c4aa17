#pragma once

// State of the cell store, shared by the files that implement it.

#include "grid/foundation/cellstore/BaseGrid.h"

#include <set>

struct TBaseGrid::Private {
    bool defaultDrawing = false;
    int gridLineWidth = 1;
    TColor gridLineColor = clSilver;
    TColor gridFixedLineColor = clGray;
    int paintID = 1;
    // A full paint is running; only then does a merged range count as painted.
    bool inFullPaint = false;
    bool hideLastRow = false;
    int normalRowCount = 0;
    TExGridUndoRedo* undoRedo = nullptr;
    bool wordWrap = true;
    bool activeRowShow = false;
    TColor activeRowColor = clInfoBk;
    TColor activeRowColorTo = clNone;
    TColor activeRowMirrorColor = clNone;
    TColor activeRowMirrorColorTo = clNone;
    TGridSelectionStyle selectionStyle = TGridSelectionStyle::ssDefault;
    int hoverRowIdx = -1;
    bool hoverRow = false;
    THoverRowCells hoverRowCells = DefaultHoverRowCells;
    TColor hoverRowColor = clInfoBk;
    TColor hoverRowColorTo = clNone;
    bool showSel = true;
    bool hasCellProps = false;
    int mergeCount = 0;
    // While SplitCellsTogether runs: the ranges split, whose cells in hidden
    // rows are split once at its end
    std::set<int>* splitMergeIds = nullptr;
    // The last identities given to a merged range and to a cell of the undo
    // history; no merge was ever made while lastMergeId is 0.
    int lastMergeId = 0;
    int lastUndoTag = 0;
    // Structure operations under way; ranges are followed when the last ends.
    int structureChanges = 0;
    // The outermost operation under way moves whole rows only, next to these
    // rows; empty: any operation, every range is followed.
    std::vector<int> structureSeams;
    bool destroying = false;
};
