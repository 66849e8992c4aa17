#pragma once

// The acts that carry texts from cells to cells: drags of rows and blocks
// within the grid and rows between it and a second grid (real mouse presses
// and moves on the grid, the drop delivered as the drag events a drop sends
// to the viewport), highlighting switched on and off
// around another act, copy, cut and paste through the clipboard, and Replace.
// Each is applied to the grid and to the model in one step, since what the
// model expects depends on the cells before the act.

#include "tests/grid/model/GridActs.h"

namespace gridmodel {

enum class TransferKind {
    // a: first shown row, b: rows, c: the shown row dropped on, d: 1 with
    // the cell stream; row select, OleInsertRows, OleRemoveRows, a move
    DragRows,
    // a, b: shown column and row of the block, c: its columns - 1 + 2 x (its
    // rows - 1) + 4 with the cell stream, d: the drop offset, columns d % 5 -
    // 2 and rows d / 5 - 2; a move in the same grid
    DragBlock,
    // a: the searched text, b: 1 matching case, c: the act in between
    // (HighlightBetween), d: its argument; highlighting on the whole grid,
    // the act, highlighting off
    Highlight,
    // a, b: shown column and row of the block, c: its columns - 1 + 2 x (its
    // rows - 1) + 4 with the cell format + 8 cutting, d: the shown column of
    // the paste + 8 x its shown row
    CopyPaste,
    // a: the searched text, b: the new text
    Replace,
    // a: first shown row, b: rows, c: then in the other grid 1 Undo, 2 Undo
    // and Redo, d: 1 with the cell stream + 2 the other grid with a fixed
    // column; moved into the first row of another grid, rows inserted there
    DragRowsOut,
    // a: rows of another grid, b: the shown row dropped on, c: as with
    // DragRowsOut, d: as with DragRowsOut; moved in, rows inserted here
    DragRowsIn,
    // a, b: shown column and row of the block, c: its columns - 1 + 2 x (its
    // rows - 1) + 4 with the cell stream + 8 x (then in the other grid 1
    // Undo, 2 Undo and Redo), d: the cell of the other grid dropped on,
    // column d % 3 and row d / 3; a move
    DragBlockOut,
    // a: the first marked shown row, b: rows between it and the second
    // marked row, c: the shown row dropped on (into another grid: 1 Undo, 2
    // Undo and Redo there), d: 1 with the cell stream + 2 into another grid
    // + 4 a row marked between them hidden before the drag + 8 the first
    // marked row heads an open node of max(b, 1) rows; rows marked one by
    // one (a disjunct selection), moved
    DragMarked,
    // a: rows of another grid, c: as with DragRowsOut, d: 1 with the cell
    // stream, + 2 without OleInsertRows; whole rows dropped below the grid's
    // last row (the footer row when one is shown), appended there
    DropAppend,
    // a: the shown row of a node a caller makes over it and the b (1 or 2)
    // rows below, then contracts; c: 0 its row removed by code, 1 dragged
    // as text, 2 with the cell stream, + 3 then Undo; d: the shown row the
    // drag drops on (not inside the node's rows). All nodes go after it.
    NodeRow,
    // a: the first marked shown row (or column, c & 2), b: rows (columns)
    // between it and the second marked one, c: 1 with the cell format + 2
    // marked columns, d: the shown column (row) of the current cell; Ctrl+X
    CutMarked,
    // a, b: shown column and row of a block copied from the grid, c: its
    // columns - 1 + 2 x (its rows - 1) + 4 with the cell format, d: the
    // selection pasted into with the smart clipboard, its shown column d % 8,
    // row d / 8 % 16, columns 2 + d / 128 % 3, rows 2 + d / 384 % 3, and
    // from d = smartSelections on the identity column refused by the edit
    // check, which the selection may then cover
    SmartPaste,
    // whole rows dragged between this grid and another one (DragBetween)
    // a: this grid's first shown row dragged out, or the other grid's rows
    // dragged in; b: the rows dragged out, or the shown row dropped on; c:
    // then in the other grid 1 Undo, 2 Undo and Redo; d: the switches of
    // the drag, a sum of DragBetweenSwitch
    DragBetween,
    // a, b: shown column and row of a block copied from the grid, c: its
    // columns - 1 + 2 x (its rows - 1) + 4 with the cell format + 8 smart,
    // d: the selection pasted into with paInsert, its shown column d % 8, row
    // d / 8 % 16, and when smart columns 2 + d / 128 % 3, rows 2 + d / 384 %
    // 3 (else the one cell); drawn by drawPasteAct
    InsertPaste,
    // a whole grid copied and pasted whole here; a: the copy's title rows
    // 1 + a % 2 and its footer rows a / 2 % 3, b: 0 PasteFromClipboard, 1
    // pasted on the first record, 2 the same with the smart clipboard, c:
    // the copy's records (laid on the first c shown records), 0 this grid's
    // own whole copy, d: 1 in the cell format; drawn by drawWholePasteAct
    WholePaste,
    // drops onto a grid that takes only part of what they bring
    // a, b: shown column and row of this grid's block, c: its columns - 1 +
    // 2 x (its rows - 1) + 4 x how it comes (DropWay: text, cell stream, rich
    // text in drags, or a web address or rich text from another program onto
    // the cell), d: the other grid's cell dropped on, column d % 4 and row
    // d / 4 % 4, + 16 x what that grid refuses (PeerRefusal: nothing, a
    // column, a read-only cell, editing, growing, its drop handler); a move,
    // then Undo there; drawn by drawRefusingDropAct
    RefusingDrop,
    Count
};

// How DragBetween drags: a sum of these.
enum DragBetweenSwitch {
    BetweenStream = 1,        // the cell stream travels along
    BetweenFixed = 2,         // the other grid has a fixed column of labels
    BetweenFooter = 4,        // the other grid shows a footer summing its last column
    BetweenEntireRows = 8,    // OleEntireRows in both grids
    BetweenAppend = 16,       // dropped below the target's last row, OleAppendRows
    BetweenNoInsert = 32,     // the target writes over its rows, no OleInsertRows
    BetweenNoRemove = 64,     // the other grid, the source, empties its rows, no OleRemoveRows
    BetweenIn = 128,          // the other grid's rows dropped here, else this grid's there
    BetweenOnLabel = 256,     // pressed on the row's fixed label
    BetweenNarrow = 512,      // the other grid's fixed column takes one of the fields' columns
    BetweenMarked = 1024,     // the rows dragged are marked one by one, a row left between them
    BetweenGrouped = 2048,    // this grid grouped by its second column for the drag, ungrouped after it
    BetweenSubGrouped = 4096, // ... and sub-grouped by the column after it
    BetweenWhole = 8192,      // the other grid's rows hold every field of this grid, hidden or grouped ones too
    BetweenSwitches = 16384,
};

// The act done while highlighting is on.
enum class HighlightBetween { HideRow, FilterOn, UnHideRowsAll, FilterOff, Sort, SetCell, Count };

// Whether a paste writes this cell: a paste of text writes no empty field at
// the very end of the text, which it cannot tell from a line break that ends
// the text; copied text ends with a line break only when it holds more than
// one row, dragged text never.
bool pasteWritesCell(const QString& text, bool lastOfText, bool endsWithoutBreak);

// Drags shown rows [first, first + rows) of the grid, pressed in shown
// column `press`, onto shown row `to` as whole rows moved (row select,
// OleInsertRows, OleRemoveRows), with the cell stream or as text; false when
// the drop was refused.
bool dragWholeRows(TExStringGrid& grid, int press, int first, int rows, int to, bool stream);
// Marks the shown rows `marked` one by one (a disjunct row selection) and
// drags them, pressed in shown column `press` on the first of them, onto
// shown row `to` the same way; the marks go after.
bool dragMarkedRows(TExStringGrid& grid, int press, const std::vector<int>& marked, int to, bool stream);
// The header of shown column `from` dragged by the mouse onto the header of
// shown column `to` (column moving on), which moves the column there.
void dragHeader(TExStringGrid& grid, int from, int to);

Act transferAct(TransferKind kind, int a = 0, int b = 0, int c = 0, int d = 0);
QString describeTransfer(const Act& act);
// Fills `act` (kind Transfer) with a transfer act that fits the model; false
// when the chosen one does not fit.
bool drawTransferAct(Act& act, ByteSource& source, const Model& model);
// The same for DragBetween alone, which drawTransferAct leaves out.
bool drawBetweenAct(Act& act, ByteSource& source, const Model& model);
// The same for InsertPaste alone, which drawTransferAct leaves out.
bool drawPasteAct(Act& act, ByteSource& source, const Model& model);
// The same for WholePaste alone, which drawTransferAct leaves out.
bool drawWholePasteAct(Act& act, ByteSource& source, const Model& model);
// The same for RefusingDrop alone, which drawTransferAct leaves out.
bool drawRefusingDropAct(Act& act, ByteSource& source, const Model& model);
bool transferActFits(const Act& act, const Model& model);
// Applies the act to the grid and to the model; an error text when the grid
// disagreed where the act itself could tell.
QString applyTransferAct(const Act& act, ModelGrid& grid, Model& model);

} // namespace gridmodel
