// The rows a step of the history moves, as a user expects Undo and Redo to
// treat a drag of rows: the drag is one step in each grid it touched. Undo
// takes the rows a drop put in out again and puts the rows a drag took out
// back, whole (every field's text, a covered cell's own too), before the
// record that followed them; Redo does the drag again, each row standing
// before the record that followed it when Undo took it (rows parted between
// the drag and its Undo come back parted, where they stood). A drag that
// left every record where it stood (rows dropped onto themselves) is a step
// whose Undo and Redo move nothing, whatever moved since. Rows come back
// without the ranges they were part of. As for a step of cells, a step whose
// records, anchor record or fields have left the shown ones (hidden, or
// removed where the removal left the step) drops the whole history instead
// of moving anything; a removal of records takes the steps naming them along
// (Model::dropStepsOnRemoved).

#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/GridModel.h"

#include <algorithm>

namespace gridmodel {

namespace {

bool holds(const std::vector<int>& ids, int id)
{
    return std::ranges::count(ids, id) > 0;
}

std::vector<int> idsOf(const std::vector<Record>& rows)
{
    std::vector<int> ids;
    for (const Record& row : rows)
        ids.push_back(row.id);
    return ids;
}

std::vector<int> fieldIds(const Model& model)
{
    std::vector<int> ids;
    for (const Field& field : model.fields)
        ids.push_back(field.id);
    return ids;
}

RowsChange rowsChange(const Model& model, RowsChange::Kind kind, const std::vector<int>& ids, int anchor)
{
    RowsChange change;
    change.kind = kind;
    for (int id : ids)
        change.rows.push_back(model.record(id));
    change.anchor = anchor;
    change.rowAnchors = model.runFollowers(ids);
    change.rowHiddenAfter = model.hiddenAfter(ids);
    change.fields = fieldIds(model);
    return change;
}

void pushRowsStep(Model& model, RowsChange change)
{
    model.history.resize(model.undoLevel);
    model.rowSteps.resize(model.undoLevel);
    model.carried.resize(model.undoLevel);
    model.wholeSteps.resize(model.undoLevel);
    model.history.emplace_back();
    model.rowSteps.emplace_back(std::move(change));
    model.carried.emplace_back();
    model.wholeSteps.emplace_back();
    model.undoLevel = model.history.size();
}

} // namespace

int Model::followerOf(const std::vector<int>& ids) const
{
    const std::vector<int> shown = shownRecords();
    size_t next = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (holds(ids, records[size_t(shown[i])].id))
            next = i + 1;
    for (size_t i = next; i < shown.size(); ++i)
        if (!holds(ids, records[size_t(shown[i])].id))
            return records[size_t(shown[i])].id;
    return -1;
}

std::vector<int> Model::runFollowers(const std::vector<int>& ids) const
{
    const std::vector<int> shown = shownRecords();
    std::vector<int> followers;
    for (int id : ids) {
        int follower = -1;
        bool passed = false;
        for (int pos : shown) {
            const int each = records[size_t(pos)].id;
            if (passed && !holds(ids, each)) {
                follower = each;
                break;
            }
            passed = passed || each == id;
        }
        followers.push_back(follower);
    }
    return followers;
}

std::vector<int> Model::hiddenAfter(const std::vector<int>& ids) const
{
    std::vector<int> counts;
    for (int id : ids) {
        int count = 0;
        for (size_t pos = size_t(recordPos(id)) + 1; pos < records.size() && records[pos].hidden; ++pos)
            ++count;
        counts.push_back(count);
    }
    return counts;
}

void Model::recordMove(const std::vector<int>& ids, int before)
{
    pushRowsStep(*this, rowsChange(*this, RowsChange::Kind::Moved, ids, before));
}

void Model::recordRemoval(const std::vector<int>& ids)
{
    pushRowsStep(*this, rowsChange(*this, RowsChange::Kind::Removed, ids, followerOf(ids)));
}

void Model::recordInsertion(const std::vector<int>& ids)
{
    pushRowsStep(*this, rowsChange(*this, RowsChange::Kind::Inserted, ids, -1));
}

void Model::giveValues(RowsChange& change, bool undo)
{
    for (const Change& value : change.values)
        for (Record& row : change.rows)
            if (row.id == value.record && row.text(value.field) == (undo ? value.after : value.before))
                row.setText(value.field, undo ? value.before : value.after);
}

bool Model::rowsShown(const std::vector<Record>& rows) const
{
    return std::ranges::all_of(rows, [&](const Record& row) {
        const int pos = recordPos(row.id);
        return pos >= 0 && !records[size_t(pos)].hidden;
    });
}

bool Model::canBringIn(const RowsChange& change, int anchor) const
{
    const int pos = anchor < 0 ? 0 : recordPos(anchor);
    return pos >= 0 && (anchor < 0 || !records[size_t(pos)].hidden) &&
           std::ranges::all_of(change.fields, [&](int field) { return fieldPos(field) >= 0; });
}

int Model::takeOut(RowsChange& change)
{
    const std::vector<int> ids = idsOf(change.rows);
    const int follower = followerOf(ids);
    change.rowAnchors = runFollowers(ids);
    change.rowHiddenAfter = hiddenAfter(ids);
    for (Record& kept : change.rows) {
        kept = record(kept.id);
        kept.hidden = false;
        kept.filtered = false;
    }
    // rows moved as the grid's row move moves them carry a range lying
    // wholly in them both ways; rows put in anew leave every range
    const bool carried = change.kind == RowsChange::Kind::Moved && change.keepsRows;
    for (Merge& merge : merges)
        if (!carried || !std::ranges::all_of(merge.records, [&](int id) { return holds(ids, id); }))
            for (int id : ids)
                merge.records.erase(id);
    std::erase_if(merges, [](const Merge& merge) { return merge.records.empty(); });
    std::erase_if(records, [&](const Record& record) { return holds(ids, record.id); });
    change.fields = fieldIds(*this);
    return follower;
}

bool Model::canBringBack(const RowsChange& change) const
{
    return std::ranges::all_of(change.rowAnchors, [&](int anchor) { return canBringIn(change, anchor); });
}

// Undo puts each row back where it stood: before the record that followed
// it, and before the records hidden right after it when it went, as far as
// they still stand hidden right before that record (those nearest to the
// record going with the last row put back before it).
void Model::bringBack(RowsChange& change)
{
    size_t from = 0;
    for (size_t i = 0; i < change.rows.size(); ++i) {
        const std::vector<int> shown = shownRecords();
        int at = int(shown.size());
        for (size_t j = 0; j < shown.size(); ++j)
            if (records[size_t(shown[j])].id == change.rowAnchors[i])
                at = int(j);
        placeRecord(*this, change.rows[i], at);
        if (i + 1 == change.rows.size() || change.rowAnchors[i + 1] != change.rowAnchors[i]) {
            hiddenBackAfter(change, from, i + 1, change.rowHiddenAfter);
            from = i + 1;
        }
    }
}

void Model::hiddenBackAfter(const RowsChange& change, size_t from, size_t to, const std::vector<int>& counts)
{
    const int first = recordPos(change.rows[from].id);
    int clump = 0;
    while (first - clump > 0 && records[size_t(first - clump - 1)].hidden)
        ++clump;
    std::vector<int> taken(to - from, 0);
    int left = clump;
    for (size_t k = to - from; k-- > 0;) {
        const int wanted = from + k < counts.size() ? counts[from + k] : 0;
        taken[k] = std::clamp(wanted, 0, left);
        left -= taken[k];
    }
    const auto begin = records.begin() + (first - clump + left);
    const auto end = records.begin() + first + int(to - from);
    std::vector<Record> hidden(std::make_move_iterator(begin), std::make_move_iterator(records.begin() + first));
    std::vector<Record> rows(std::make_move_iterator(records.begin() + first), std::make_move_iterator(end));
    auto out = begin;
    size_t next = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        *out++ = std::move(rows[k]);
        for (int n = 0; n < taken[k]; ++n)
            *out++ = std::move(hidden[next++]);
    }
}

bool Model::rowsPlay(const RowsChange& change, bool undo) const
{
    using Kind = RowsChange::Kind;
    // a step that moved nothing plays while its rows show, wherever the
    // records around them went
    if (change.kind == Kind::Moved && change.movesNothing)
        return rowsShown(change.rows);
    if (change.kind == Kind::Moved)
        return rowsShown(change.rows) &&
               (undo ? canBringBack(change) : std::ranges::all_of(change.redoRowAnchors, [&](int anchor) {
                   return canBringIn(change, anchor);
               }));
    if ((change.kind == Kind::Removed) == undo)
        return canBringBack(change);
    return rowsShown(change.rows);
}

bool Model::playRows(RowsChange& change, bool undo)
{
    using Kind = RowsChange::Kind;
    // rows that no longer play are refused, and the history stays whole
    if (!rowsPlay(change, undo))
        return false;
    if (change.kind == Kind::Moved && change.movesNothing)
        return true;
    if (change.kind == Kind::Moved) {
        std::vector<int> anchors = change.rowAnchors;
        std::vector<int> hidden = change.rowHiddenAfter;
        const int follower = takeOut(change);
        giveValues(change, undo);
        (undo ? change.redoAnchor : change.anchor) = follower;
        // each row goes back where it stood before the other direction
        // took it, before its own follower: rows parted since (moved apart
        // by code, sorted) come back parted, as they stood
        if (undo) {
            change.redoRowAnchors = std::move(change.rowAnchors);
            change.redoHiddenAfter = std::move(change.rowHiddenAfter);
            change.rowAnchors = std::move(anchors);
            change.rowHiddenAfter = std::move(hidden);
            bringBack(change);
        } else {
            std::vector<int> nowAnchors = std::move(change.rowAnchors);
            std::vector<int> nowHidden = std::move(change.rowHiddenAfter);
            change.rowAnchors = change.redoRowAnchors;
            change.rowHiddenAfter = change.redoHiddenAfter;
            bringBack(change);
            change.rowAnchors = std::move(nowAnchors);
            change.rowHiddenAfter = std::move(nowHidden);
        }
    } else if ((change.kind == Kind::Removed) == undo) {
        bringBack(change);
    } else {
        change.anchor = takeOut(change);
    }
    return true;
}

} // namespace gridmodel
