#pragma once

// Acts that leave the grid in a state later acts run on: grouped (with
// GroupSum or GroupCount, merged headers, contracted groups), highlighted,
// and an edit typed into a cell by keys. A grid deleted (with or without an
// open editor, as a child of a window, with its window, or alone) and built
// again from the records, and a filter switched off and on again after its
// column moved, by code or around the Delete and Insert keys.
//
// Rules of the states:
// - Grouped: the grouped field leaves the grid and waits in the records;
//   column acts apply to the fields left, the first column included: the
//   header rows stay node rows and show their group's value, contracted
//   groups open again, whichever column now stands first; a sort sorts
//   inside the groups; UnGroup gives back every record with its own value of
//   the grouped field, the field at the place it was taken from. A record
//   hidden inside its group stays hidden through contracting and expanding,
//   and hides no other row; the footer counts the records shown.
// - Highlighted: every act runs while it is on. What an edit, a copy, a
//   cut, a join, a find, a replace, a drag, a paste, a save, a filter, a sort
//   or a grouping sees and stores is the cell's text without the grid's
//   markup; switching highlighting off leaves every text as it was before,
//   plus the user's edits and replaces, whatever ranges were merged or split
//   meanwhile, and an Undo or Redo run after it is off gives back those
//   texts, never the markup.
// - An editor left open: code may write other cells and switch the
//   highlighting meanwhile; Enter writes the text the editor holds (the
//   cell's own text as it took it, and what was typed) as one step, Escape
//   leaves the cell. Code that moves, hides, shows, removes, inserts, sorts,
//   filters or merges rows or columns, or undoes or redoes, ends the edit
//   first as Enter does: the typed text goes into the edited record's own
//   field as one step, never into the record or column that comes to stand
//   where the editor was; then the act runs on the records.
// - A grid deleted while its editor is open (the plain edit, a list or an
//   editable list, or the rich edit; with a window or alone) drops the edit
//   without a fault; the grid built again holds the records as the model
//   keeps them, shown, without ranges and with a new history.
// - The filter's condition follows its column through column acts. The
//   Delete and Insert keys switch the filter off and on around their row;
//   switched off, the filter shows what it hid and no row the user hid.

#include "tests/grid/model/GridActs.h"

namespace gridmodel {

bool isStateAct(ActKind kind);
// Fills a state act of the given kind that fits; false when none does.
bool drawStateAct(Act& act, ByteSource& source, const Model& model);
bool stateActFits(const Act& act, const Model& model);
// Whether code running the act ends an open edit first, and the model's half
// of that end: the edit written into its record as one step.
bool endsOpenEdit(ActKind kind);
void commitOpenEdit(Model& model);
// The grid on a screen, its window active and the grid focused, so that keys
// reach it as a person's do.
void focusGrid(TExStringGrid& grid);
// Whether the present state (grouped, highlighted, an open editor) lets the
// act run.
bool stateAllows(const Act& act, const Model& model);
// ContractAll and ExpandAll on the grid and on the model.
void contractAll(ModelGrid& grid, Model& model);
void expandAll(ModelGrid& grid, Model& model);
// Applies the act to the grid and to the model.
QString applyStateAct(const Act& act, ModelGrid& grid, Model& model);
// A record's real row in a grouped grid, where header rows lie between the
// records; -1 when no row shows its identity.
int groupedRowOf(TExStringGrid& grid, const Model& model, int record);
// Takes the records' order, hidden ones included, from the grid's real rows.
QString readRealOrder(TExStringGrid& grid, Model& model);
// The invariants of a grouped grid: every record once with its own texts,
// a header row per group, the footer over the records.
QString checkGrouped(TExStringGrid& grid, const Model& model);

} // namespace gridmodel
