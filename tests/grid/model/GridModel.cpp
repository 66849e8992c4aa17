#include "tests/grid/model/GridModel.h"

#include <QtCore/QSet>

#include <algorithm>
#include <optional>

namespace gridmodel {

QString Record::text(int field) const
{
    return field >= 0 && size_t(field) < texts.size() ? texts[size_t(field)] : QString();
}

void Record::setText(int field, const QString& value)
{
    if (texts.size() <= size_t(field))
        texts.resize(size_t(field) + 1);
    texts[size_t(field)] = value;
}

QString Record::look(int field) const
{
    const auto found = looks.find(field);
    return found == looks.end() ? QString() : found->second;
}

bool Record::marksReadOnly(int field) const { return std::ranges::find(readOnly, field) != readOnly.end(); }

void Model::reset(int rows, int cols)
{
    records.clear();
    fields.clear();
    merges.clear();
    history.clear();
    rowSteps.clear();
    carried.clear();
    wholeSteps.clear();
    undoLevel = 0;
    filterActive = false;
    openLevels = 0;
    footer = false;
    footerTitles.clear();
    titles.clear();
    calcHidden = true;
    firstOrder.clear();
    savedLayouts.clear();
    columnSet = 0;
    nextRecord_ = 0;
    nextField_ = 0;
    for (int c = 0; c < cols; ++c)
        fields.push_back({newFieldId(), false});
    for (int r = 0; r < rows; ++r)
        records.push_back({newRecordId(), {}, false, false});
}

// The column comes back as a new one holding the texts: the ReadOnly marks
// of its cells stay behind with the old identity.
int Model::renewFieldId(int id)
{
    const int renewed = newFieldId();
    for (Record& record : records)
        record.setText(renewed, record.text(id));
    // the rows a step of the history keeps out of the grid come back with
    // the field's texts too: their group's values
    for (std::optional<RowsChange>& step : rowSteps) {
        if (!step)
            continue;
        for (Record& row : step->rows)
            row.setText(renewed, row.text(id));
        for (Change& value : step->values)
            if (value.field == id)
                value.field = renewed;
    }
    // an edit of the field's cells is undone in the column that comes back
    for (std::vector<Change>& step : history)
        for (Change& change : step)
            if (change.field == id)
                change.field = renewed;
    std::ranges::replace(firstOrder, id, renewed);
    for (SavedLayout& layout : savedLayouts) {
        std::ranges::replace(layout.firstOrder, id, renewed);
        for (Field& saved : layout.fields)
            if (saved.id == id)
                saved.id = renewed;
    }
    return renewed;
}

// A place kept from before holds the record still unless the records moved
// since (identities are unique, so a kept place that holds the record is its
// place). A lookup that misses walks the records; once several missed, every
// place is taken again, so that lookups between moves of single records stay
// walks and the many lookups after an act cost one walk.
int Model::recordPos(int id) const
{
    if (const auto kept = recordPlaces_.find(id);
        kept != recordPlaces_.end() && size_t(kept->second) < records.size() && records[size_t(kept->second)].id == id)
        return kept->second;
    if (++placeMisses_ > 8) {
        placeMisses_ = 0;
        recordPlaces_.clear();
        recordPlaces_.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i)
            recordPlaces_[records[i].id] = int(i);
    }
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id)
            return int(i);
    return -1;
}

int Model::fieldPos(int id) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].id == id)
            return int(i);
    return -1;
}

std::vector<int> Model::shownRecords() const
{
    std::vector<int> shown;
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i].hidden)
            shown.push_back(int(i));
    return shown;
}

std::vector<int> Model::shownPlaces() const
{
    std::vector<int> places(records.size(), -1);
    int shown = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i].hidden)
            places[i] = shown++;
    return places;
}

std::vector<int> Model::shownFields() const
{
    std::vector<int> shown;
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].hidden)
            shown.push_back(int(i));
    return shown;
}

const Merge* Model::mergeOf(int record, int field) const
{
    for (const Merge& merge : merges)
        if (merge.records.count(record) && merge.fields.count(field))
            return &merge;
    return nullptr;
}

std::pair<int, int> Model::baseOf(int record, int field) const
{
    const Merge* merge = mergeOf(record, field);
    if (!merge)
        return {record, field};
    // the base is the top shown record's cell: a hidden record's cells are
    // outside the grid's store
    int baseRecord = record;
    int top = recordPos(record);
    const bool shownOnly = !this->record(record).hidden;
    for (int id : merge->records)
        if (recordPos(id) < top && (!shownOnly || !this->record(id).hidden)) {
            top = recordPos(id);
            baseRecord = id;
        }
    int baseField = field;
    int left = fieldPos(field);
    for (int id : merge->fields)
        if (fieldPos(id) < left) {
            left = fieldPos(id);
            baseField = id;
        }
    return {baseRecord, baseField};
}

QString Model::shownText(int record, int field) const
{
    const auto [r, f] = baseOf(record, field);
    return this->record(r).text(f);
}

bool Model::fieldReadOnly(int field) const
{
    const int place = fieldPos(field);
    return place >= 0 && fields[size_t(place)].readOnly;
}

bool Model::mayWrite(int record, int field) const
{
    const auto [r, f] = baseOf(record, field);
    return !fieldReadOnly(f) && !this->record(r).marksReadOnly(f);
}

void Model::write(int record, int field, const QString& value)
{
    const auto [r, f] = baseOf(record, field);
    this->record(r).setText(f, value);
}

// A cell reads as a number only when its text is one whole: blanks at
// either end, one minus sign (a blank may follow it) or parentheses around
// it for a negative, digits with "," as group and "." as decimal sign. A
// word or mark beside the digits makes a text no number ("#3", "r1f2",
// "12 kg", "120 40", "1e3"); an empty text is 0.
std::optional<double> numberOf(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return 0.0;
    bool negative = false;
    if (rest.size() >= 2 && rest.front() == u'(' && rest.back() == u')') {
        negative = true;
        rest = rest.mid(1, rest.size() - 2).trimmed();
    } else if (rest.front() == u'-' || rest.front() == QChar(0x2212)) {
        negative = true;
        rest = rest.mid(1).trimmed();
    }
    QString digits;
    bool point = false;
    for (const QChar c : rest) {
        if (c == u',' && !point && !digits.isEmpty())
            continue;
        if (c == u'.' && !point) {
            point = true;
            digits += c;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits += c;
    }
    bool ok = false;
    const double number = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -number : number;
}

double Model::footerValue(const Field& field) const
{
    if (field.calc == FooterCalc::Distinct) {
        QSet<QString> texts;
        for (const Record& record : records)
            if (!record.hidden || calcHidden)
                texts.insert(record.text(field.id).toCaseFolded());
        return double(texts.size());
    }
    double value = 0;
    for (const Record& record : records) {
        if (record.hidden && !calcHidden)
            continue;
        if (field.calc == FooterCalc::Count) {
            ++value;
            continue;
        }
        // a covered cell's own text is no value of the column: its range
        // counts once, by its base
        if (baseOf(record.id, field.id) != std::pair(record.id, field.id))
            continue;
        if (const std::optional<double> number = numberOf(record.text(field.id)))
            value += *number;
    }
    return value;
}

namespace {

// Whether the positions, sorted, follow one another without a gap.
bool consecutive(std::vector<int> positions)
{
    std::sort(positions.begin(), positions.end());
    for (size_t i = 1; i < positions.size(); ++i)
        if (positions[i] != positions[i - 1] + 1)
            return false;
    return true;
}

} // namespace

void Model::normalizeMerges()
{
    const std::vector<int> shownIndex = shownPlaces();
    std::vector<Merge> kept;
    for (Merge merge : merges) {
        // removed records and fields leave the range
        std::erase_if(merge.records, [&](int id) { return recordPos(id) < 0; });
        std::erase_if(merge.fields, [&](int id) { return fieldPos(id) < 0; });
        if (merge.records.empty() || merge.fields.empty())
            continue;
        std::vector<int> rows;
        for (int id : merge.records)
            if (const int pos = recordPos(id); !records[size_t(pos)].hidden)
                rows.push_back(shownIndex[size_t(pos)]);
        std::vector<int> cols;
        for (int id : merge.fields)
            cols.push_back(fieldPos(id));
        // An act that parts a range's columns cuts through it, whether its
        // records show or not: the range is split, not kept for later.
        if (!consecutive(cols))
            continue;
        // a range all of whose records are hidden is otherwise judged when
        // they show
        if (rows.empty()) {
            kept.push_back(std::move(merge));
            continue;
        }
        // The shown part of a range must be a whole rectangle of two cells or
        // more, in the shown rows and the real columns; otherwise it is split,
        // its hidden records too.
        if (!consecutive(rows) || rows.size() * cols.size() < 2)
            continue;
        kept.push_back(std::move(merge));
    }
    merges = std::move(kept);
}

void Model::recordStep(std::vector<Change> step)
{
    history.resize(undoLevel);
    rowSteps.resize(undoLevel);
    carried.resize(undoLevel);
    wholeSteps.resize(undoLevel);
    history.push_back(std::move(step));
    rowSteps.emplace_back();
    carried.emplace_back();
    wholeSteps.emplace_back();
    undoLevel = history.size();
}

// The grid finds each changed cell wherever its record stands now, hidden
// (by the user, a filter or a contracted group) or shown, and writes it
// there; a step on a cell that has left the grid (its record or its field
// removed) is refused, never written elsewhere, and the history stays.
bool Model::stepFollows(const std::vector<Change>& step) const
{
    return std::ranges::all_of(step, [this](const Change& change) {
        return recordPos(change.record) >= 0 && fieldPos(change.field) >= 0;
    });
}

bool Model::cellsInGrid(const std::vector<Change>& step) const
{
    return std::ranges::all_of(step, [this](const Change& change) {
        return recordPos(change.record) >= 0 && fieldPos(change.field) >= 0;
    });
}

bool Model::stepPlays(size_t index, bool undo) const
{
    const std::optional<RowsChange>& rows = rowSteps[index];
    return rows ? rowsPlay(*rows, undo) : cellsInGrid(history[index]);
}

bool Model::stepNames(size_t index, const std::unordered_set<int>& ids) const
{
    const auto named = [&](int id) { return ids.contains(id); };
    if (std::ranges::any_of(history[index], [&](const Change& change) { return named(change.record); }))
        return true;
    const std::optional<RowsChange>& rows = rowSteps[index];
    return rows && (named(rows->anchor) || std::ranges::any_of(rows->rowAnchors, named) ||
                    std::ranges::any_of(rows->rows, [&](const Record& row) { return named(row.id); }));
}

void Model::withdrawUnplayableSteps()
{
    if (undoLevel < history.size() && !stepPlays(undoLevel, false)) {
        history.resize(undoLevel);
        rowSteps.resize(undoLevel);
        carried.resize(undoLevel);
        wholeSteps.resize(undoLevel);
    }
    // A drag puts its rows in anew: a step before it on those rows reaches
    // them only through the drag's own Undo, and goes when the drag goes.
    std::unordered_set<int> dragged;
    while (undoLevel > 0 && (!stepPlays(undoLevel - 1, true) || stepNames(undoLevel - 1, dragged))) {
        if (const std::optional<RowsChange>& rows = rowSteps[undoLevel - 1];
            rows && rows->kind == RowsChange::Kind::Moved && !rows->keepsRows)
            for (const Record& row : rows->rows)
                dragged.insert(row.id);
        history.erase(history.begin() + long(undoLevel - 1));
        rowSteps.erase(rowSteps.begin() + long(undoLevel - 1));
        carried.erase(carried.begin() + long(undoLevel - 1));
        wholeSteps.erase(wholeSteps.begin() + long(undoLevel - 1));
        --undoLevel;
    }
}

std::unordered_set<int> Model::reachableRecords() const
{
    std::unordered_set<int> ids;
    for (const Record& record : records)
        ids.insert(record.id);
    // rows a drag moved stand in the grid, the drag done or undone: a step
    // keeps rows out of it only when it took them out or put them in
    for (size_t i = 0; i < rowSteps.size(); ++i)
        if (const std::optional<RowsChange>& rows = rowSteps[i];
            rows && rows->kind != RowsChange::Kind::Moved && (rows->kind == RowsChange::Kind::Inserted) != (i < undoLevel))
            for (const Record& row : rows->rows)
                ids.insert(row.id);
    return ids;
}

void Model::dropStepsOnRemoved(const std::unordered_set<int>& before)
{
    const std::unordered_set<int> reachable = reachableRecords();
    std::unordered_set<int> removed;
    for (const int id : before)
        if (!reachable.contains(id))
            removed.insert(id);
    if (removed.empty() || history.empty())
        return;
    std::vector<bool> drop(history.size(), false);
    std::unordered_set<int> takenOut;
    // a step's rows out of the grid need the record they come back before;
    // rows in the grid need none
    const auto names = [&](size_t i, const std::unordered_set<int>& ids) {
        const auto named = [&](int id) { return ids.contains(id); };
        if (std::ranges::any_of(history[i], [&](const Change& change) { return named(change.record); }))
            return true;
        const std::optional<RowsChange>& rows = rowSteps[i];
        if (!rows)
            return false;
        if (std::ranges::any_of(rows->rows, [&](const Record& row) { return named(row.id); }))
            return true;
        const bool done = i < undoLevel;
        if (rows->kind == RowsChange::Kind::Inserted)
            return !done && named(rows->anchor);
        if (rows->kind == RowsChange::Kind::Moved && !done)
            return named(rows->redoAnchor) || std::ranges::any_of(rows->redoRowAnchors, named);
        return named(rows->anchor) || std::ranges::any_of(rows->rowAnchors, named);
    };
    for (size_t i = history.size(); i-- > 0;) {
        if (!ofThisGrid(i) || (!names(i, removed) && !names(i, takenOut)))
            continue;
        drop[i] = true;
        if (const std::optional<RowsChange>& rows = rowSteps[i];
            rows && rows->kind != RowsChange::Kind::Inserted && i < undoLevel)
            for (const Record& row : rows->rows)
                takenOut.insert(row.id);
    }
    for (size_t i = undoLevel; i < history.size(); ++i)
        if (drop[i]) {
            std::fill(drop.begin() + long(i), drop.end(), true);
            break;
        }
    for (size_t i = history.size(); i-- > 0;) {
        if (!drop[i])
            continue;
        history.erase(history.begin() + long(i));
        rowSteps.erase(rowSteps.begin() + long(i));
        carried.erase(carried.begin() + long(i));
        wholeSteps.erase(wholeSteps.begin() + long(i));
        undoLevel -= i < undoLevel ? 1 : 0;
    }
}

void Model::removeFields(const std::vector<int>& ids)
{
    firstOrder.clear();
    ++columnSet;
    for (const int id : ids)
        fields.erase(fields.begin() + fieldPos(id));
    if (!grouping.active)
        withdrawUnplayableSteps();
}

bool Model::ofThisGrid(size_t index) const
{
    const size_t from = index < undoLevel ? index + 1 : undoLevel;
    const size_t to = index < undoLevel ? undoLevel : index;
    for (size_t k = from; k < to; ++k)
        if (wholeSteps[k])
            return false;
    return true;
}

void Model::recordWholeStep(Model before)
{
    history = std::move(before.history);
    rowSteps = std::move(before.rowSteps);
    carried = std::move(before.carried);
    wholeSteps = std::move(before.wholeSteps);
    undoLevel = before.undoLevel;
    before.dropHistory();
    recordStep({});
    wholeSteps.back() = std::make_shared<Model>(std::move(before));
}

void Model::swapWhole(Model& kept)
{
    std::swap(history, kept.history);
    std::swap(rowSteps, kept.rowSteps);
    std::swap(carried, kept.carried);
    std::swap(wholeSteps, kept.wholeSteps);
    std::swap(undoLevel, kept.undoLevel);
    std::swap(*this, kept);
    // ids stay new on either side
    nextRecord_ = kept.nextRecord_ = std::max(nextRecord_, kept.nextRecord_);
    nextField_ = kept.nextField_ = std::max(nextField_, kept.nextField_);
}

void Model::undo()
{
    if (undoLevel > 0 && wholeSteps[undoLevel - 1]) {
        --undoLevel;
        swapWhole(*wholeSteps[undoLevel]);
        return;
    }
    if (undoLevel > 0 && rowSteps[undoLevel - 1]) {
        if (playRows(*rowSteps[undoLevel - 1], true))
            --undoLevel;
        return;
    }
    if (undoLevel == 0 || !stepFollows(history[undoLevel - 1]))
        return;
    --undoLevel;
    const std::vector<Change>& step = history[undoLevel];
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        record(it->record).setText(it->field, it->before);
    for (const Merge& laid : carried[undoLevel])
        std::erase_if(merges, [&](const Merge& m) { return m.records == laid.records && m.fields == laid.fields; });
}

void Model::redo()
{
    if (undoLevel < history.size() && wholeSteps[undoLevel]) {
        swapWhole(*wholeSteps[undoLevel]);
        ++undoLevel;
        return;
    }
    if (undoLevel < history.size() && rowSteps[undoLevel]) {
        if (playRows(*rowSteps[undoLevel], false))
            ++undoLevel;
        return;
    }
    if (undoLevel >= history.size() || !stepFollows(history[undoLevel]))
        return;
    for (const Change& change : history[undoLevel])
        record(change.record).setText(change.field, change.after);
    merges.insert(merges.end(), carried[undoLevel].begin(), carried[undoLevel].end());
    ++undoLevel;
}

void Model::dropStepsOnFields(int first, int second)
{
    const auto onFields = [&](const std::vector<Change>& step) {
        return std::ranges::any_of(step, [&](const Change& change) {
            return (change.field == first || change.field == second) && recordPos(change.record) >= 0;
        });
    };
    for (size_t i = 0; i < history.size();) {
        if (!ofThisGrid(i) || !onFields(history[i])) {
            ++i;
            continue;
        }
        if (i >= undoLevel) {
            history.resize(i);
            rowSteps.resize(i);
            carried.resize(i);
            wholeSteps.resize(i);
            return;
        }
        history.erase(history.begin() + long(i));
        rowSteps.erase(rowSteps.begin() + long(i));
        carried.erase(carried.begin() + long(i));
        wholeSteps.erase(wholeSteps.begin() + long(i));
        --undoLevel;
    }
}

void Model::dropHistory()
{
    history.clear();
    rowSteps.clear();
    carried.clear();
    wholeSteps.clear();
    undoLevel = 0;
}

} // namespace gridmodel
