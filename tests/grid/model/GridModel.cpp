#include "tests/grid/model/GridModel.h"

#include <algorithm>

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

void Model::reset(int rows, int cols)
{
    records.clear();
    fields.clear();
    merges.clear();
    history.clear();
    undoLevel = 0;
    nextRecord_ = 0;
    nextField_ = 0;
    for (int c = 0; c < cols; ++c)
        fields.push_back({newFieldId(), false});
    for (int r = 0; r < rows; ++r)
        records.push_back({newRecordId(), {}, false});
}

int Model::recordPos(int id) const
{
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
    int baseRecord = record;
    int top = recordPos(record);
    for (int id : merge->records)
        if (recordPos(id) < top) {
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

void Model::write(int record, int field, const QString& value)
{
    const auto [r, f] = baseOf(record, field);
    this->record(r).setText(f, value);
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
    std::vector<int> shownIndex(records.size(), -1);
    int shown = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i].hidden)
            shownIndex[i] = shown++;
    std::vector<Merge> kept;
    for (Merge merge : merges) {
        std::vector<int> rows;
        bool sound = true;
        for (int id : merge.records) {
            const int pos = recordPos(id);
            if (pos < 0 || records[size_t(pos)].hidden) {
                sound = false;
                break;
            }
            rows.push_back(shownIndex[size_t(pos)]);
        }
        std::vector<int> cols;
        for (int id : merge.fields) {
            const int pos = fieldPos(id);
            if (pos < 0) {
                sound = false;
                break;
            }
            cols.push_back(pos);
        }
        if (!sound || !consecutive(rows) || !consecutive(cols) || rows.size() * cols.size() < 2)
            continue;
        kept.push_back(std::move(merge));
    }
    merges = std::move(kept);
}

void Model::dropMergesWithRecord(int record)
{
    std::erase_if(merges, [&](const Merge& merge) { return merge.records.count(record) > 0; });
}

void Model::dropMergesWithField(int field)
{
    std::erase_if(merges, [&](const Merge& merge) { return merge.fields.count(field) > 0; });
}

void Model::recordStep(std::vector<Change> step)
{
    history.resize(undoLevel);
    history.push_back(std::move(step));
    undoLevel = history.size();
}

void Model::undo()
{
    if (undoLevel == 0)
        return;
    --undoLevel;
    const std::vector<Change>& step = history[undoLevel];
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        record(it->record).setText(it->field, it->before);
}

void Model::redo()
{
    if (undoLevel >= history.size())
        return;
    for (const Change& change : history[undoLevel])
        record(change.record).setText(change.field, change.after);
    ++undoLevel;
}

void Model::dropHistory()
{
    history.clear();
    undoLevel = 0;
}

} // namespace gridmodel
