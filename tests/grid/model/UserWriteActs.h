#pragma once

// The acts of a user that write cells beside the clipboard and the drags of
// cells, drawn as transfer acts (TransferKind) in the grid's start states
// (every record hidden, footer rows, read-only fields and cells):
// - DropFile: a CSV file or a workbook of records dropped on the grid.
//   a: 0 CSV, 1 workbook; b: the user's answer to the question, 0 No, 1
//   Yes; c: 1 the file holds the records in the other order with new texts.
// - ClearCells: ClearSelection. a, b: shown column and row of the block;
//   c: its columns - 1 + 3 x (its rows - 1); d: 0 the block, 1 the block
//   stretched down over the footer rows.
// - ToggleBox: a check box holding its cell's text, put in by code on a
//   shown record's cell or a footer row's cell, pressed by the user with
//   Space and taken away by code. a: shown column; b: shown row (from the
//   records' count on, a footer row); c: 1 CheckAlwaysActive + 2 editing
//   off.
//
// What the user expects of each:
// - A cell no user's act may write (the edit check, a ReadOnly mark, a
//   title or footer cell, editing off) is never written, by any of
//   them; CheckAlwaysActive lets a box be pressed with editing off, never
//   past the edit check or a ReadOnly mark.
// - A file replaces the records only where every cell of every record,
//   hidden ones too, is one the user may write; else it is refused whole,
//   with one message, and the grid is as it was. Over records it asks
//   first, and No keeps the grid and its history. An agreed file gives the
//   grid the file's records, the footer rows staying below them, as one
//   Undo step: Undo gives back the grid as it stood, Redo the file's
//   records, and the steps before it stay behind it.
// - The cells a clear or a pressed box wrote are one Undo step; a clear
//   takes away the looks of the cells it may write as well (the model reads
//   which cells hold looks of their own from the grid), and a clear that
//   takes looks alone is a step too.

#include "tests/grid/model/GridActs.h"

namespace gridmodel {

bool drawUserWriteAct(Act& act, ByteSource& source, const Model& model);
bool userWriteFits(const Act& act, const Model& model);
QString applyUserWrite(const Act& act, ModelGrid& grid, Model& model);

} // namespace gridmodel
