#pragma once

// Rows moved within their grid, by every drag and by code, beside hidden and
// filtered rows, with check boxes, comments and read-only cells on them, and
// every chain of Undo and Redo after: the alphabet of the row move driver.
//
// Rules, as the user sees them:
// - A row moved within its grid (dragged as text or with the cell stream,
//   a node's row, or moved by code) is the same row in its new place: every
//   cell keeps its text, its check box and the box's state, its comment
//   and its read-only mark.
// - One Undo takes a drag back whole, one Redo does it again; each puts
//   every row back where it stood among the rows around it, the hidden ones
//   at the top of the records and between shown rows included.
// - A step that can no longer be played is refused, and the history stays:
//   the steps before it and after it are still there.
// - The calculated footer is the records' sum after every act, Undo and
//   Redo included.

#include "tests/grid/model/GridActs.h"

namespace gridmodel {

// Down on the last shown record with AppendOnArrowDown, or Insert while
// every record is hidden: a new record opens after the last record, it shows,
// and the current cell stands in it, so that what the user does next lands
// there; the model names it in the current row.
QString applyKeyAppend(const Act &act, ModelGrid &grid, Model &model);

// Fills `act` with an act of the row move alphabet that fits the model;
// false when the chosen one does not fit.
bool drawRowMoveAct(Act &act, ByteSource &source, const Model &model);

// A grid as setUp makes it (footer drawn by the source), the records' looks
// compared, from a start state drawStartState draws (read-only fields and
// cells, footer rows of texts, every record hidden or not), then acts of the
// row move alphabet alone until the source runs dry or an invariant breaks.
void setUpRowMoves(ModelGrid &grid, Model &model, ByteSource &source, int rows,
                   int titleRows);
PlayResult playRowMoves(ByteSource &source, ModelGrid &grid, Model &model);

} // namespace gridmodel
