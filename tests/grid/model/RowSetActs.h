#pragma once

// Acts that remove or hide a set of rows in one call: the rows the user
// marked in a disjunct row selection (RemoveSelectedRows,
// RemoveUnSelectedRows, HideSelectedRows, HideUnSelectedRows), the rows whose
// check box is on or off (RemoveCheckedRows), and the rows repeating a text
// shown above them in a column (RemoveDuplicates).
//
// The act's arguments: a, the RowSetKind; b, the marked shown rows, every
// step-th from an offset (b = step + 8 x offset, step 2 to 5); c, the shown
// column of the check boxes or of the compared texts; d, the check state
// removed (1 checked) or whether RemoveDuplicates is asked to match case.
// With the selection's kinds, d names an act done between marking the rows
// and taking them (MarkedBetween), c its argument; d at or past
// MarkedBetween::Count marks with RowSelectPersistent (d - Count the act).
//
// Rules, as the user sees them:
// - The acts look at the shown rows only: a hidden row (by hand or by the
//   filter) is neither selected, checked nor compared, and stays as it was,
//   hidden, with its texts, where it stood among the records.
// - A removal takes exactly the records of the chosen shown rows; every other
//   record keeps its texts and its order. A hide hides exactly the chosen
//   shown rows, which showing every row brings back in their places.
// - RemoveUnSelectedRows keeps the selected rows, RemoveCheckedRows with the
//   state off keeps the checked ones; the footer row is no data row: it
//   stays, below the records, and its calculations count the records left
//   (or shown), as after any removal or hide of rows.
// - RemoveDuplicates keeps the first shown row of each text of the column and
//   removes the later rows holding the same text: with matching case asked,
//   exactly the same; without it, the same but for letter case.
// - After a removal by the selection the grid has no row selected.
// - An editor open on a cell is ended as Enter ends it before the rows go:
//   the typed text stays in its own record. An act that takes no row
//   changes nothing: the editor stays open.
// - A removal or hide by code is no step of the user's undo history.
// - Marks belong to the records the user marked: an act that reorders rows
//   (a sort, a row moved or swapped, a grouping and its end), puts rows in,
//   takes rows out or hides them, or removes or joins columns (the first
//   one too) leaves exactly the marked records that are
//   still shown marked, wherever they stand now, and marks no other record;
//   the selection's acts then take those records.
// - With RowSelectPersistent a record's mark also outlives its hiding: a
//   marked record hidden and shown again is marked again. RemoveUnSelectedRows
//   then leaves every row it kept marked; the other acts leave none.

#include "tests/grid/model/GridActs.h"

namespace gridmodel {

enum class RowSetKind {
    RemoveSelected,
    RemoveUnSelected,
    RemoveChecked,
    RemoveDuplicates,
    HideSelected,
    HideUnSelected,
    // the marked columns (a disjunct column selection) removed, or the
    // others: b marks every step-th shown column from an offset, as with
    // the rows; d names the column act between marking and removing
    // (MarkedColsBetween), c its argument
    RemoveSelectedCols,
    RemoveUnSelectedCols,
    Count
};

// The column act done between marking the columns and removing them.
// Rules, as the user sees them: a mark belongs to the column the user
// marked and follows it through every column act (removed, inserted, moved,
// swapped, hidden and shown, grouped by and ungrouped, joined into another);
// a column removed (or joined into another) takes its mark along, a column
// put in is unmarked, a column grouped by comes back marked. The removal
// then takes exactly the marked shown columns (or the unmarked ones), never
// one standing at a marked column's old place; none is left marked. Undo
// then offers the edits of the columns left, never one of a removed column.
enum class MarkedColsBetween { None, RemoveCols, InsertCols, MoveColumn, SwapColumns, HideColumn, HideAndShowAll,
                               GroupRoundTrip, MergeCols, HeaderDrag, Count };

// The act done between marking the rows and taking them.
enum class MarkedBetween { None, SortUp, SortDown, MoveRow, SwapRows, GroupRoundTrip, FilterOn, HideRow,
                           InsertRows, RemoveRows, RemoveCols, MergeCols, HideAndShowAll, FilterRoundTrip,
                           HiddenThroughSort, HiddenThroughRemoval, Count };

QString describeRowSet(const Act& act);
// Fills `act` (kind RowSet) with arguments the source chooses; false when
// they do not fit the model.
bool drawRowSetAct(Act& act, ByteSource& source, const Model& model);
bool rowSetActFits(const Act& act, const Model& model);
// Whether the act takes away (removes or hides) any shown row.
bool rowSetTakesRows(const Act& act, const Model& model);
// Applies the act to the grid and to the model; an error text when the grid
// disagreed where the act itself could tell (a row left selected).
QString applyRowSetAct(const Act& act, ModelGrid& grid, Model& model);

} // namespace gridmodel
