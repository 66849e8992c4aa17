#pragma once

// What a user put into a grid, kept in plain containers with identities: the
// records (data rows) in their order, hidden ones included, the fields (real
// columns) in their order with their hidden marks, merged ranges as sets of
// records and fields, and the history of edits that Undo and Redo walk. No grid
// code computes any of it: the driver applies each act to the grid and to this
// model, and the invariants compare the two.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace gridmodel {

struct Record {
    int id = 0;
    // Texts by field id; a field the record never held reads empty.
    std::vector<QString> texts;
    // Hidden by a row act (HideRow) or by the filter.
    bool hidden = false;
    bool filtered = false;
    // Fields whose cell in this record carries the cell's own ReadOnly mark:
    // it goes wherever the record goes.
    std::vector<int> readOnly{};
    // What a record's cells hold beside their texts, by field: a check box
    // ("[x]" checked, "[ ]" not) or a comment (its text). It goes wherever
    // the record goes, and a cell holds one of them at most.
    std::map<int, QString> looks{};

    QString text(int field) const;
    QString look(int field) const;
    void setText(int field, const QString& value);
    bool marksReadOnly(int field) const;
};

// The number a cell's text reads as; none for a text that holds none.
std::optional<double> numberOf(const QString& text);

// What the footer shows for a field.
// Distinct: the number of different texts, a text and its other case one
// value, an empty cell one value too, "1" and "1.0" two.
enum class FooterCalc { None, Sum, Count, Distinct };

struct Field {
    int id = 0;
    bool hidden = false;
    FooterCalc calc = FooterCalc::None;
    // The application's edit check (OnCanEditCell) refuses every cell of the
    // field.
    bool readOnly = false;
};

// A merged range: every pair of its records and fields. Its base is the first
// record and the first field in the grid's order.
struct Merge {
    std::set<int> records;
    std::set<int> fields;
};

// One change of a cell's text as Undo and Redo replay it.
struct Change {
    int record = 0;
    int field = 0;
    QString before;
    QString after;
};

// Rows a step of the history takes out of the grid or puts back in (a
// drag's rows), which come and go whole: the records (their texts kept while
// they are out), the record a block put back stands before (-1: after the
// last), and the fields whose texts the kept records bring back.
struct RowsChange {
    enum class Kind { Inserted, Removed, Moved };
    Kind kind = Kind::Moved;
    std::vector<Record> rows;
    // where Undo puts the rows back (Removed, Moved), or Redo (Inserted)
    int anchor = -1;
    // Removed, Moved: beside each row, the record Undo puts it back before:
    // rows taken from several places (a disjunct selection) each go back to
    // their own
    std::vector<int> rowAnchors;
    // Removed, Moved: beside each row, the hidden records that stood right
    // after it when it went
    std::vector<int> rowHiddenAfter;
    // Moved: where Redo puts them (the record that followed the last of
    // them when Undo took them), and beside each row the record that
    // followed it and the hidden records that stood right after it when Undo
    // took it: Redo puts each back where it stood, as Undo does
    int redoAnchor = -1;
    std::vector<int> redoRowAnchors;
    std::vector<int> redoHiddenAfter;
    // Moved: texts the move itself gave its records (a record dropped into
    // another group takes that group's values): Undo gives `before` back,
    // Redo `after`, where the text is still the one the step left
    std::vector<Change> values;
    std::vector<int> fields;
    // Moved: the rows moved as the grid's row move moves them (a node's row
    // dragged), the same rows in their new place, not rows put in anew
    bool keepsRows = false;
    // Moved: the drop left every record where it stood
    bool movesNothing = false;
};

class Model {
public:
    std::vector<Record> records; // the real row order, hidden records included
    std::vector<Field> fields;   // the real column order, hidden fields included
    std::vector<Merge> merges;
    // Steps of changes; steps [0, undoLevel) are done, the rest can be redone.
    std::vector<std::vector<Change>> history;
    size_t undoLevel = 0;
    // Beside each step of the history: the rows it moved, when it did.
    std::vector<std::optional<RowsChange>> rowSteps;
    // Beside each step of the history: the ranges it laid (a paste in the
    // cell format carries its block's ranges), which Undo takes away with
    // the step's texts and Redo lays again.
    std::vector<std::vector<Merge>> carried;
    // Beside each step of the history: the grid as it stood before an act
    // that replaced it whole (a file dropped on it), which Undo and Redo swap
    // with the grid as it stands then; the steps before it stay behind it.
    std::vector<std::shared_ptr<Model>> wholeSteps;
    bool filterActive = false;
    // Filter levels the grid opened and never closed: ContractAll hides the
    // groups' rows as one filter level, and ExpandAll shows them node by node
    // without closing it, so a later filter is a level of its own. No text
    // is lost or moved by it.
    int openLevels = 0;
    // The grid's last row is a footer of column calculations; they count the
    // hidden records too when calcHidden is set.
    bool footer = false;
    bool calcHidden = true;
    // The records' check boxes and comments are compared with the grid's
    // (a driver that gives records such looks sets it).
    bool looksTracked = false;
    // Fixed footer rows of texts above the calculated one (or last, without
    // it), each holding its text over the identity field: no act takes one
    // for a record, moves it from the bottom or changes its text.
    QStringList footerTitles;
    int footerRowCount() const { return int(footerTitles.size()) + (footer ? 1 : 0); }
    // The fields in their first order once a column move recorded it; empty
    // while none is recorded (the present order counts as the first).
    std::vector<int> firstOrder;
    // A saved column layout: its text, and the fields with their hidden
    // marks and the first order as they stood when it was saved.
    struct SavedLayout {
        QString text;
        std::vector<Field> fields;
        std::vector<int> firstOrder;
        int columnSet = 0;
    };
    std::vector<SavedLayout> savedLayouts;
    // Counts the acts that added or removed columns: a layout saved before
    // one of them is of other columns.
    int columnSet = 0;
    // Column moves made while grouped leave the grid's recorded first order
    // of another column count: ResetColumnOrder and a layout of the same
    // columns are not asked of it until an act drops that order.
    bool orderUnknown = false;

    // A grouping the grid keeps while later acts run: the grouped field,
    // taken out of `fields` with its place, and whether the groups are
    // contracted. The records keep the field's texts.
    struct Grouping {
        bool active = false;
        Field field;
        int place = 0;
        bool contracted = false;
        // The headers show their values: false when no column is left for
        // them, or GroupSum or GroupCount wrote into the column holding them
        bool headerTexts = true;
        // An empty summary row after each group's records; the headers'
        // texts merged over their rows.
        bool summary = false;
        bool mergeHeader = false;
        // the summary rows merged over their rows the same way
        bool mergeSummary = false;
        // The sub-grouped field: it stays in the grid, its cells in the
        // records' rows shown empty, the records keeping their texts; -1
        // while no column is sub-grouped.
        int subField = -1;
        // The field the sub-headers show their values in (the one to the
        // right of the sub-grouped field when it was sub-grouped); -1 when
        // there was none.
        int subTextField = -1;
        // The values whose header row the user removed, and the values (of
        // the group, of the sub-grouped field) whose sub-header row went:
        // their records stand on where they were without a header of their
        // own, keeping the value.
        std::set<QString> headless{};
        std::set<std::pair<QString, QString>> subHeadless{};
        // The values whose header went while contracted: every row under it
        // shown, its sub-headers open until the next ContractAll.
        std::set<QString> headlessOpen{};
        // The values whose header went before the column was sub-grouped:
        // their records have no sub-header and show the sub-grouped field.
        std::set<QString> unsubbed{};
        // The records the user hid before the grouping was made: they lie
        // in no group, keep their own value of the grouped field, and come
        // into the group of that value when shown again.
        std::set<int> aside{};
        // Values more than one group's header shows: a header typed over
        // with the value of another group standing makes a second group of
        // that value, which the model then tells apart by place only.
        std::set<QString> twins{};
    };
    Grouping grouping;
    // Highlighting is on: the cells hold the grid's markup around what it
    // found until it is switched off.
    bool highlighted = false;
    // An editor left open on a cell: the record and field it edits, the
    // cell's text before, and the text it holds (that text and what was
    // typed), which the cell holds while the editor is open.
    struct OpenEdit {
        bool open = false;
        int record = -1;
        int field = -1;
        QString before;
        QString text;
        // The footer was calculated while the edit was open (by code that
        // wrote other cells): the cell held the typing, which it counted.
        bool footerCounted = false;
    };
    OpenEdit edit;
    // The record the filter's condition (on the identity field) hides.
    int filterRecord = -1;
    // The filter's condition matches no record: switched on again it hides
    // every record it finds shown.
    bool filterMatchesNone = false;
    // The title rows above the records (one, or two with a units row
    // below the titles), and the texts they hold over the identity field
    // once written: no act of a user's writes them, moves them from their
    // column or their place, hides them or takes one for a record, also
    // while every record is hidden.
    int titleRows = 1;
    QStringList titles;

    // A model of rows x cols records and fields with new identities.
    void reset(int rows, int cols);
    int newRecordId() { return nextRecord_++; }
    int newFieldId() { return nextField_++; }
    // A new identity for a field whose column the grid takes out and puts
    // back: every record's text (those a step of the history keeps too),
    // the edits of its cells in the history, the field's place in the first
    // order and in the saved layouts go with it. Answers the new identity.
    int renewFieldId(int id);

    int recordPos(int id) const;
    int fieldPos(int id) const;
    const Record& record(int id) const { return records[size_t(recordPos(id))]; }
    Record& record(int id) { return records[size_t(recordPos(id))]; }
    // Positions in records of the shown ones, in order.
    std::vector<int> shownRecords() const;
    // Positions in fields of the shown ones, in order.
    std::vector<int> shownFields() const;
    // Beside each record's position, its place among the shown records (0:
    // the first shown), -1 for a hidden one: what a check asks of many
    // records without a walk of the shown ones for each.
    std::vector<int> shownPlaces() const;

    const Merge* mergeOf(int record, int field) const;
    // The cell that holds the text a cell shows: its merge's base, or itself.
    std::pair<int, int> baseOf(int record, int field) const;
    QString shownText(int record, int field) const;
    // Whether a user's act may write the cell: the edit check asks the cell
    // whose text it shows (its merge's base), which neither the field nor
    // the cell itself marks read-only.
    bool mayWrite(int record, int field) const;
    // Whether the application's edit check refuses the field's cells: what a
    // user's drop or paste brings into a new record leaves them empty.
    bool fieldReadOnly(int field) const;
    // The base's text changes when a covered cell is written.
    void write(int record, int field, const QString& value);
    // The footer's value of a field with a calculation: the sum of the
    // numbers of the counted records' cells that are no covered cell of a
    // range, or the number of counted records.
    double footerValue(const Field& field) const;

    // Merges whose shown records are no longer next to each other, or whose
    // fields are no longer neighbours in the real order, are dropped; so are
    // those that lost all but one shown cell. Called after every act.
    void normalizeMerges();

    // A step of edits for Undo; a new step ends the redo history.
    void recordStep(std::vector<Change> step);
    // A step that moves the records `ids` (shown, in order) to stand before
    // record `before` (-1: after the last), as one drag does; the records
    // taken out of the grid; records just put in.
    void recordMove(const std::vector<int>& ids, int before);
    void recordRemoval(const std::vector<int>& ids);
    void recordInsertion(const std::vector<int>& ids);
    // The first shown record below the last shown one of `ids` that is not
    // one of them; -1 when none is.
    int followerOf(const std::vector<int>& ids) const;
    // Beside each of `ids` (shown, in order), the first shown record below it
    // that is not one of them; -1 when none is.
    std::vector<int> runFollowers(const std::vector<int>& ids) const;
    // Beside each of `ids` (shown), the hidden records standing right after
    // it, up to the next shown record.
    std::vector<int> hiddenAfter(const std::vector<int>& ids) const;
    // An act replaced the grid whole: `before` is the model as it stood,
    // with the history the act keeps; the act is one step of it.
    void recordWholeStep(Model before);
    void undo();
    void redo();
    void dropHistory();
    // Code writes the fields anew (a join): each step with an edit of a
    // record's cell in them goes whole, the others stay; a step still to be
    // redone goes with every one after it.
    void dropStepsOnFields(int first, int second);
    // After the grouping is taken apart, or a column removed: each step Undo would take whose
    // cells have left the grid is withdrawn alone (the steps before it
    // stay), and the steps Redo would take go from the first one that would
    // not play on. A drag withdrawn takes the steps before it on its rows
    // along: the drag put them in anew, only its own Undo reaches the rows
    // the older steps name.
    void withdrawUnplayableSteps();
    // The ids of the records in the grid and of those a step of the history
    // keeps out of it (a drag's rows taken out, rows put in and undone),
    // which come back with that step.
    std::unordered_set<int> reachableRecords() const;
    // Records an act removed for good (of `before`, those no longer
    // reachable): a step that can no longer be undone is not offered. Each
    // step naming one of them (an edit of its cells, a drag of it, or rows
    // it keeps out of the grid to come back before it) goes; a drag gone
    // takes along the steps before it on the rows it took out (the drag put
    // them in anew, only its Undo brought the old ones back); a step still
    // to be redone goes with every one after it. The other steps stay, each
    // undoing its own records.
    void dropStepsOnRemoved(const std::unordered_set<int>& before);
    // Columns removed, by position or as the columns the user marked: the
    // fields go, and so do the edits of their cells from what Undo offers
    // (the other edits stay offered); while grouped the grouped field comes
    // back with its edits, and the history is looked at when the grouping
    // ends.
    void removeFields(const std::vector<int>& ids);

private:
    // Gives the grid's state to `kept` and takes its; the history stays.
    void swapWhole(Model& kept);
    // Whether the step at `index` names the grid as it stands: no step that
    // replaced the grid whole lies between it and the present (the steps
    // behind a done one, and after one to redo, name the grid it keeps).
    bool ofThisGrid(size_t index) const;
    bool stepFollows(const std::vector<Change>& step) const;
    bool cellsInGrid(const std::vector<Change>& step) const;
    // Whether Undo (or Redo) of the step at `index` of the history would play.
    bool stepPlays(size_t index, bool undo) const;
    // Whether the step at `index` names one of the records: a cell of it, a
    // row it moves or the row it puts rows back before.
    bool stepNames(size_t index, const std::unordered_set<int>& ids) const;
    // Whether the step's rows would play back (undo) or forward: false when
    // its records, the record they go before or the fields of their texts
    // have left the shown ones.
    bool rowsPlay(const RowsChange& change, bool undo) const;
    // Plays a step's rows back (undo) or forward; false, and nothing moved,
    // when they would not play (rowsPlay).
    bool playRows(RowsChange& change, bool undo);
    bool rowsShown(const std::vector<Record>& rows) const;
    bool canBringIn(const RowsChange& change, int anchor) const;
    // Takes the records out, keeping them in `change`; answers the record
    // that followed them.
    int takeOut(RowsChange& change);
    // The texts the step's move gave its rows, taken back (undo) or given
    // again, on the rows kept in `change`.
    void giveValues(RowsChange& change, bool undo);
    // Puts every row back before its own anchor.
    void bringBack(RowsChange& change);
    // Rows [from, to) of the change, just put back together before their
    // anchor, take the hidden records that followed each of them back
    // (`counts`, beside each row of the change).
    void hiddenBackAfter(const RowsChange& change, size_t from, size_t to, const std::vector<int>& counts);
    bool canBringBack(const RowsChange& change) const;
    int nextRecord_ = 0;
    int nextField_ = 0;
    // Where each record stood when last looked up: the checks after an act
    // ask for every shown cell's record, which a walk of the records would
    // make cost rows x rows on a grid of thousands of rows.
    mutable std::unordered_map<int, int> recordPlaces_;
    mutable int placeMisses_ = 0;
};

// The faults one check finds, a dozen at most, so that one broken act does
// not bury the report; an empty text is no fault.
class FaultList {
public:
    void operator()(const QString& Text)
    {
        if (!Text.isEmpty() && faults_.size() < 12)
            faults_ << Text;
    }
    bool isEmpty() const { return faults_.isEmpty(); }
    QString text() const { return faults_.join(QLatin1Char('\n')); }

private:
    QStringList faults_;
};

} // namespace gridmodel
