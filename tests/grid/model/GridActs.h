#pragma once

// The acts a user or a caller can do to a grid, each applied to the grid
// through its public operations and to the model, and the driver that plays
// generated acts and checks the invariants after each one.
//
// The grid has one or two title rows; the model's records are its data rows, in the
// real row order, and its fields are the real columns. Field 0 holds each
// record's identity ("#<id>") and no act writes, merges or removes it: it is
// how the model learns the order a sort chose.

#include "tests/grid/model/ByteSource.h"
#include "tests/grid/model/GridModel.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TExStringGrid;
class TExGridUndoRedo;

namespace gridmodel {

enum class ActKind {
    SetCell,         // a: real column, b: shown row, text
    HideRow,         // a: record position (real row; while grouped, the
                     // record's row among the headers)
    UnHideRow,       // a: record position
    UnHideRowsAll,
    HideColumn,      // a: real column
    UnHideColumn,    // a: real column
    UnHideColumnsAll,
    InsertRows,      // a: shown row, b: count
    RemoveRows,      // a: shown row, b: count
    AddRow,
    MoveRow,         // a: from, b: to (shown rows)
    SwapRows,        // a, b: shown rows
    MoveColumn,      // a: from, b: to (shown columns), c: 1 by a mouse drag
                     // of a's header onto b's
    SwapColumns,     // a, b: real columns
    InsertCols,      // a: real column, b: count
    RemoveCols,      // a: real column, b: count
    MergeCells,      // a: real column, b: shown row, c: columns, d: rows
    SplitCells,      // a: real column, b: shown row
    Sort,            // a: real column, b: 0 ascending, 1 descending
    Cut,             // a: shown column, b: shown row, c: columns, d: rows
    Undo,
    Redo,
    MergeCols,       // a, b: real columns; b's texts join a's, b goes
    FilterOn,        // a: shown row whose record the filter hides
    FilterOff,
    GroupRoundTrip,  // a: real column, b: 0 plain, 1 GroupSum, 2 GroupCount,
                     // c: 1 MergeHeader, 2 ContractAll and ExpandAll, 4 a
                     // units row (a second fixed row) meanwhile, d: the
                     // aggregated real column while grouped
    SetFooterCalc,   // a: real column, b: 0 none, 1 SUM, 2 COUNT, 3 DISTINCT
                     // (named lists only), c: 1 the footer counts hidden rows
    ResetColumnOrder,
    SaveColumnStates,
    RestoreColumnStates, // a: the saved layout
    FindAll,         // a: the sought text; FindFirst, then FindNext to the end
    Transfer,        // `transfer` names the act: drag and drop, highlighting,
                     // copy, cut and paste, replace (TransferActs.h)
    // acts of the states a grid keeps (StateActs.h)
    Group,           // a: real column, b: 0 plain, 1 GroupSum, 2 GroupCount,
                     // c: 1 MergeHeader + 2 Summary + 4 MergeSummary, d: the
                     // aggregated column once grouped
    UnGroup,
    ContractAll,
    ExpandAll,
    HighlightOn,     // a: the sought text, b: 1 matching case
    HighlightOff,
    EditCell,        // a: real column, b: shown row, c: the typed text; F2,
                     // End, the text, Enter; d: 1 the editor left open
    EndEdit,         // the open editor ended, a: 0 Enter, 1 Escape
    RebuildGrid,     // a: 1 with an editor open on shown column c, row d, b: 1 a
                     // child of a window, 2 deleted with its window
    FilterAgain,     // the filter switched off and on, a: 0 by code, 1
                     // around the Delete key, 2 around the Insert key on
                     // shown row b
    HideRows,        // a: first record position (real row), b: the count
    Outline,         // `outline` names the act: sub-groups, header rows,
                     // loads into a grouped grid (GroupActs.h)
    RowSet,          // rows removed or hidden as a set: a selection, check
                     // boxes, repeated texts (RowSetActs.h)
    // Drawn on grids with a second title row only (the last of the kinds
    // drawn by index), so that a grid of one title row plays the acts it
    // always played:
    Numbering,       // running numbers by code in real column a, b: the
                     // records left unnumbered at the start, c: the offset,
                     // d: 1 from the far end
    // Drawn by the row move driver alone (RowMoveActs.h):
    Decorate,        // a: shown row, b: real column (neither the first nor
                     // the identity), c: 0 an unchecked check box, 1 a
                     // checked one, 2 a comment, 3 a check-box column of
                     // unchecked boxes over every shown record; by code
    KeyAppend,       // a: 0 Down on the last shown record with
                     // AppendOnArrowDown, 1 Insert (AllowInsertRow) while
                     // every record is hidden; the new record is then named
                     // by code in the current row
    Count,
};

struct Act {
    ActKind kind = ActKind::Undo;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    QString text;
    int transfer = 0; // with Transfer: a TransferKind
    int outline = 0;  // with Outline: an OutlineKind

    QString describe() const;
};

// A grid with its undo recorder, set up as the model describes.
struct ModelGrid {
    ModelGrid();
    ~ModelGrid();
    std::unique_ptr<TExStringGrid> grid;
    std::unique_ptr<TExGridUndoRedo> undo;
};

// A model of `rows` records and `cols` fields (identity field included) with
// texts chosen by the source, and a grid holding the same; with
// `mayHaveFooter` the source also chooses whether the grid has a footer row;
// `titleRows` title rows stand above the records.
void setUp(ModelGrid& grid, Model& model, ByteSource& source, int rows = 6, int cols = 5, bool mayHaveFooter = false,
           int titleRows = 1);

// The states at the edges a user reaches by ordinary acts, one drawn per
// seed after setUp: the grid as set up, every record hidden by hand (by
// HideRows or by the selection and HideSelectedRows), or every record
// filtered out by a filter that matches none. The title row and the footer
// row stay, and every act plays from there.
enum class StartState { AsSetUp, HiddenByHand, HiddenBySelection, FilteredOut, Count };
StartState drawStartState(ByteSource& source, ModelGrid& grid, Model& model);
const char* startStateName(StartState state);

// Writes the model's records and fields into a fresh grid: counts, the
// header row, the footer rows the model has, every text.
void writeGrid(TExStringGrid& grid, const Model& model);
// Gives the grid the model's read-only marks: the application's edit check
// refusing the read-only fields (it reads `model` as acts change it), and
// the ReadOnly mark of each marked cell.
void markReadOnly(ModelGrid& grid, const Model& model);
// Draws footer rows of texts below the records, or the marks of read-only
// fields and cells, and gives them to the grid set up from the model.
void drawFooterTitles(ByteSource& source, ModelGrid& grid, Model& model);
void drawReadOnlyMarks(ByteSource& source, ModelGrid& grid, Model& model);

// An act the model allows in its present state, chosen by the source.
Act drawAct(ByteSource& source, const Model& model);

// Whether the act fits the model's present state (rows and columns it names
// are there, the model allows it).
bool fits(const Act& act, const Model& model);

// Inserts a record at shown row `to`: before the shown record now there, after
// the hidden records above it; past the last shown row, at the very end.
void placeRecord(Model& model, Record record, int to);

// Applies the act to the grid and the model; an error text when the grid
// threw or disagreed where the act itself could tell. An act that does not
// fit is skipped.
QString applyAct(const Act& act, ModelGrid& grid, Model& model);
// The same for an act played as a step of another one, also where the
// driver draws no such act on its own in the present state (the filter on
// and off across a grouping).
QString applyActAsStep(const Act& act, ModelGrid& grid, Model& model);

// The text of a record's identity field ("#<id>"), and the real column of
// that field.
QString identityText(int record);
int identityColumn(const Model& model);
// Switches the filter on with one condition, on the identity field, that
// hides the record alone.
void filterOut(TExStringGrid& grid, const Model& model, int record);

// Every broken invariant, one line each; empty when the grid agrees.
QString checkGrid(TExStringGrid& grid, const Model& model);
// The footer's cells against the model's calculations, the fields at their
// real columns.
QString checkFooter(TExStringGrid& grid, const Model& model);

struct PlayResult {
    QString failure; // empty when every act held
    std::vector<Act> acts;
    QString describe() const;
    // Plays one more act and checks the grid; false once an invariant broke.
    bool step(const Act& act, ModelGrid& grid, Model& model);
};

// Applies one act to the grid and the model and checks the grid after it:
// the failure, empty when every invariant holds.
QString applyAndCheck(const Act& act, ModelGrid& grid, Model& model);

// Plays acts chosen by the source until it runs dry or an invariant breaks.
PlayResult playActs(ByteSource& source, ModelGrid& grid, Model& model);
// Plays the acts of First, then acts chosen by the source, every other one
// drawn by DrawOwn (the family of acts a test dwells on), until the source
// runs dry or an invariant breaks.
PlayResult playAlternating(ByteSource& source, ModelGrid& grid, Model& model,
                           bool (*DrawOwn)(Act&, ByteSource&, const Model&), const std::vector<Act>& First = {});
// Plays the given acts in order, checking after each.
PlayResult playActList(const std::vector<Act>& acts, ModelGrid& grid, Model& model);

// The smallest list found by dropping acts one at a time that still fails
// from the state `start` makes (a fresh grid and model each time).
std::vector<Act> shrinkActs(std::vector<Act> acts, const std::function<void(ModelGrid&, Model&)>& start);
// What a failed play reports: the acts it took, shrunk as above and played
// again from `start`, with the failure they still give.
std::string shrunkFailure(const PlayResult& result, const std::function<void(ModelGrid&, Model&)>& start);
// A fixed seed's acts played as playAlternating plays them, on a grid setUp
// makes from the same seed (Rows records, 5 fields), from a start state
// drawn too with StartStates: empty when every act held, else the seed and
// its shrunk failure.
std::string alternatingSeedFailure(uint32_t Seed, int Acts, int Rows, bool MayHaveFooter,
                                   bool (*DrawOwn)(Act&, ByteSource&, const Model&),
                                   const std::vector<Act>& First = {}, bool StartStates = false);

} // namespace gridmodel
