#pragma once

// Acts on the outline of a grouped grid, applied to the grid and to the
// model: a column filled with repeating values by code (so that groups hold
// several records), SubGroup and SubUnGroup, a header's or a sub-header's
// text written by code or typed over, header, sub-header and summary rows
// removed or moved, a header row copied and pasted onto a record, a whole
// file loaded into the grouped grid, and a group's sum or count.
//
// Rules of the outline, as the user sees it:
// - Grouped, every group is a header row showing its value, its records
//   (the grouped column gone), and with summary rows on, an empty summary
//   row after them. Header and summary rows are no records: the footer
//   neither counts nor sums them, hidden or not.
// - SubGroup of a column, inside each group, puts a sub-header before each
//   run of records sharing that column's value; the sub-header shows the
//   value in the column to its right, the records show the column empty
//   and keep their values: SubUnGroup, or UnGroup, gives every record its
//   own value back, whatever column acts ran meanwhile.
// - A header's stored text is its group's value: written by code, typed
//   over or replaced, its records take the new value at UnGroup; a sub-header's text is
//   its records' value of the sub-grouped column the same way. (The model
//   tells groups apart by their values: it gives no header the value of
//   another group standing, nor one whose header went, and removes no
//   header alone while another of its value stands.)
// - Removing rows while grouped removes the records named. A header or
//   sub-header row named goes alone: its records stay where they were
//   (a contracted header shows every row under it first, its sub-headers
//   open till the next ContractAll), keeping its value, and stand on
//   without a header, its summary row after them; UnGroup and SubUnGroup
//   give them that value, never another group's nor an empty one. No
//   header contracts them: ContractAll hides only records under a header or
//   a sub-header. SubGroup takes no record whose header went: such records
//   keep showing their own value in the sub-grouped column. A summary row
//   is no record and goes only when no record
//   of its group is left. Moving or swapping a header, sub-header or
//   summary row alone is refused, and so is a drag of rows carrying one
//   (it would leave its records under another header): nothing changes.
// - A header row copied and pasted onto a record gives the record the
//   header row's texts as data: the record stays a record, no node.
// - A record dragged (its whole row, moved) onto another record lands
//   before it, in that record's group and sub-group, and takes their
//   values. The drag is one step of the history: Undo puts the record back
//   where it stood with its own values (and the texts written since),
//   whether the grid was ungrouped meanwhile or not; Redo drags it again.
// - With the group counts shown, a header shows its value and after it
//   " (n)", n the rows of its group (hidden records too, sub-headers not):
//   rows removed or inserted change n at once. The count is a view: the
//   header's text stays its value, which every save writes.
// - A whole file loaded ends the grouping: the grid holds exactly the
//   file's records, with no header, summary or node row and no stray
//   column.

#include "tests/grid/model/GridActs.h"

namespace gridmodel {

enum class OutlineKind {
    // a: real column, b: 0 the values A, B, C, 1 the values p, q, 2 the
    // values 1, 2, 3 (which a group count may show), c: the pattern (a
    // digit per shown row, base 3 or 2); written by code into every shown
    // record
    Kinds,
    // a: real column
    SubGroup,
    SubUnGroup,
    // a: the header (in order among the shown headers of the level), b: 0
    // written by code, 1 typed over, 2 replaced (Replace of its whole text,
    // matching case), c: 0 a group's header, 1 a sub-header; text: the new
    // value
    HeaderEdit,
    // a: the header, summary or sub-header row (in order among the shown
    // rows that hold no record), b: 0 that row alone, 1 it and the row
    // below, by RemoveRows; 2 and 3 the same rows marked in a disjunct row
    // selection (c & 2: selected as a range), by RemoveSelectedRows (c & 4:
    // RemoveUnSelectedRows); 4 that row alone by the Delete key.
    // A range (by RemoveRows or selected) from a contracted header covers
    // its group: the group's records, but those the user hid, go with the
    // range; marked rows name themselves only, a marked contracted header
    // none of its records. RemoveUnSelectedRows removes exactly the records
    // RemoveSelectedRows would keep, those contracted groups hide too (not
    // those the user hid).
    HeaderRemove,
    // a: as with HeaderRemove, b: the shown row it goes to, c: 0 MoveRow, 1
    // SwapRows, 2 it and the row below dragged (whole rows moved) as text,
    // 3 the same with the cell stream
    HeaderMove,
    // a: 0 a binary file, 1 a CSV file, holding the records as they stand,
    // the grouped column back in its place
    Load,
    // a: the header row (as with HeaderRemove) copied from the first column
    // up to the one before the identity, b: the shown record it is pasted
    // onto, c: 1 in the cell format
    PasteHeader,
    // a: the real column, b: 0 GroupSum, 1 GroupCount; also after SubGroup
    GroupCalc,
    // a: the shown record dragged, b: the shown record it is dropped on, c:
    // then 0 nothing, 1 Undo, 2 UnGroup and Undo, 3 UnGroup, Undo and Redo,
    // + 4 with the cell stream, + 8 dropped onto the header of b's group
    // (another group's), + 16 that header contracted first; its whole row
    // moved
    DragRecord,
    // the group counts shown (ShowGroupCount) around a: 0 nothing, 1 the
    // shown record b removed (RemoveRows), 2 a row inserted before it
    // (InsertRows) and removed again; c: 1 a binary save, 2 a CSV save
    // loaded into a plain grid; then the counts off
    ShowCount,
    // Records removed by value while grouped: a, 0 RemoveDuplicates
    // matching case, 1 without, 2 RemoveCheckedRows of the boxes on, 3 of
    // those off; b, the shown column; c, the boxes on among every shown row
    // (headers and summary rows too), every step-th from an offset (c =
    // step + 8 x offset, step 2 to 5).
    // Rules, as the user sees them: header, sub-header and summary rows are
    // no records. Their texts (a group's value, a count written into them)
    // are never compared with a record's, their boxes are not looked at,
    // and none goes for its own sake. The records are taken in the order
    // they stand, those a contracted group hides as shown ones (the user
    // checks their boxes with the groups open, then contracts them again):
    // RemoveDuplicates removes each whose text a record above it holds,
    // RemoveCheckedRows each whose box is in the state; a record the user
    // hid takes no part. The groups stay contracted. A group or sub-group
    // left without records (shown or hidden) goes with its header and
    // summary row; every other header stays.
    ByValue,
    // A row put in by code (InsertRows) before the shown record a (in the
    // order the records stand), its identity written into it; b: then 0
    // nothing, 1 ContractAll, 2 ContractAll and ExpandAll.
    // Rules, as the user sees them: the row belongs to the group (and the
    // sub-group) of the record it was put before, as the Insert key's row
    // does: contracting that group hides it with the group's records, and
    // at UnGroup it takes the group's value.
    InsertInto,
    // A key on the row of shown record a (in the order the records stand),
    // in a grouping of open groups without sub-groups, hidden records or
    // headers removed: b, 0 Ctrl+Down, 1 Ctrl+Up (the rows move with the
    // keys), 2 the Delete key, 3 the Insert key on the header of the group
    // after a's (c & 1: on the summary row of a's group instead; c & 2: the
    // rows inserted after the current one, else before it).
    // Rules, as the user sees them: a record moved past a header leaves its
    // group for the group it now stands in and takes its value, as a
    // dropped record does; past a summary row it would stand in no group,
    // and nothing moves. A record the Delete key takes goes; a group left
    // without records goes with its header and summary row. The Insert key's
    // row belongs to a group, whichever way rows are inserted: on a header
    // it is the first row of that header's group, on a summary row the last
    // row of the group the summary row closes (which stays after it); it
    // takes that group's value and the cursor goes onto it. The cursor is
    // put on the record's row by code, so that rows an earlier act left
    // selected around it (a refused drag of a header with the record) stay
    // selected: Ctrl+Up and Ctrl+Down move the rows selected, and with a
    // header or summary row among them nothing moves, the selection stays
    // and the cursor stays on the record.
    RecordKey,
    // A cell of shown record b (in the order the records stand), in shown
    // column c, copied and pasted with insert (paInsert) onto the cell of
    // shown record a in the same column; d: then 0 nothing, 1 ContractAll,
    // 2 a sort inside the groups by that column, 3 ContractAll and
    // ExpandAll, + 4 in the cell format.
    // Rules, as the user sees them: the pasted row opens before record a,
    // in a's group (and sub-group), as the Insert key's row does: it widens
    // the group, contracting it hides the row with the group's records, a
    // sort inside the groups keeps it in the group, and at UnGroup it takes
    // the group's value. The new row with its text is one step of the
    // history.
    PasteInto,
    // On a grid not grouped: the text "2" typed at the end of shown record
    // a's cell in real column b (F2, End, the text, Enter), Group by that
    // column, with c & 2 the header of the record's group typed over (its
    // value and "x"), UnGroup, Undo, and with c & 1 Redo.
    // Rules, as the user sees them: Undo does what it names. The typed edit
    // is undone in the column the grouping took out and brought back: the
    // record's cell shows its text before the edit again, Redo the edited
    // one. A header typed over names a row that UnGroup took away: that is
    // no step Undo is offered, and Undo goes to the edit before it.
    EditHistory,
    // A filter hiding shown record a (in the order the records stand) while
    // the groups are open, every group contracted, then the filter taken
    // off: b, 0 switched off, 1 every level removed (RemoveAllFilters, as an
    // emptied search does) and switched off; c, 1 then ExpandAll.
    // Rules, as the user sees them: taking the filter off shows the rows
    // the filter hid, never those of a contracted group, and the rows the
    // user hid stay hidden. The record stays hidden under its contracted
    // header, and opening the groups shows it with its group's records; a
    // record whose header went stands under none and shows.
    FilterContracted,
    // With d > 0 and no sub-grouping, SubGroup of real column d - 1 first
    // (where it fits). Then the sub-headers contracted (the headers open),
    // with c & 1 the headers contracted over them too; then a range of
    // b + 1 shown rows from shown row a (a record, header, sub-header or
    // summary row) removed, c / 2: 0 by RemoveRows, 1 selected and
    // RemoveSelectedRows, 2 selected and RemoveUnSelectedRows; then every
    // group opened (ExpandAll).
    // Rules, as the user sees them: the range takes the records from its
    // first row to its last, as a spreadsheet deletes rows over collapsed
    // ones: those its contracted headers and sub-headers hide between them
    // too, at any depth (not those the user hid or a filter hides); a
    // contracted header or sub-header named last covers none of its
    // records. RemoveUnSelectedRows takes every other record, those
    // contracted groups hide too. A group or sub-group left without records
    // goes with its header; every header and sub-header left stays as it
    // was, contracted or open.
    RangeOverContracted,
    Count
};

// Takes the records' order from the rows of the grouped grid: the order
// the grouping gave them.
void takeGroupedOrder(TExStringGrid& grid, Model& model);

// The records as a file holds them: the grouped field back in its place,
// every record shown, in the model's order, no footer.
Model fileOf(const Model& model);
// The model after a whole file loaded into the grid: the file's records and
// fields, each cell keeping the ReadOnly mark of the place it lands on, the
// footer's calculations with their columns; no grouping, merge, filter or
// highlighting is left, nor a history.
void takeLoadedFile(Model& model, const Model& file, TExStringGrid& grid);

Act outlineAct(OutlineKind kind, int a = 0, int b = 0, int c = 0, const QString& text = {});
QString describeOutline(const Act& act);
// Fills `act` (kind Outline) with an act that fits the model; false when the
// chosen one does not fit.
bool drawOutlineAct(Act& act, ByteSource& source, const Model& model);
bool outlineActFits(const Act& act, const Model& model);
QString applyOutlineAct(const Act& act, ModelGrid& grid, Model& model);

} // namespace gridmodel
