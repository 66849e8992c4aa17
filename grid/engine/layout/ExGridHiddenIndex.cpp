/*
 * Translates between the row and column numbers of the shown cells and the real ones that count
 * hidden cells too, and holds the contents of hidden rows in records. Columns use two tables
 * indexed by real column, one of flags and one of widths. Rows are worked out either from a plain
 * list of hidden rows or through a sorted index over the records. Follow must run before that
 * index is queried; it rebuilds when the stamp shared by the records, or the size of the list, has
 * changed.
 */
#include "grid/engine/layout/ExGridHiddenIndex.h"

#include "platform/core/text/StringList.h"

#include <algorithm>
#include <limits>
#include <utility>

bool THiddenColumns::IsHidden(int ACol) const
{
    return ACol >= 0 && ACol < static_cast<int>(hidden_.size()) && hidden_[static_cast<size_t>(ACol)];
}

// Hiding a column that is already hidden changes nothing, so the first width stays and count_ goes
// up once per column.
void THiddenColumns::Hide(int ACol, int AWidth)
{
    if (ACol < 0 || IsHidden(ACol))
        return;
    if (ACol >= static_cast<int>(hidden_.size()))
        hidden_.resize(static_cast<size_t>(ACol) + 1, false);
    hidden_[static_cast<size_t>(ACol)] = true;
    ++count_;
    SetWidth(ACol, AWidth);
}

// The width entry outlives the hiding: a column that is already shown also returns its remembered
// width, or 0 if it has none.
int THiddenColumns::Show(int ACol)
{
    if (!IsHidden(ACol))
        return Width(ACol);
    hidden_[static_cast<size_t>(ACol)] = false;
    --count_;
    return Width(ACol);
}

int THiddenColumns::Width(int ACol) const
{
    if (ACol < 0 || ACol >= static_cast<int>(widths_.size()))
        return 0;
    return widths_[static_cast<size_t>(ACol)];
}

void THiddenColumns::SetWidth(int ACol, int AWidth)
{
    if (ACol < 0)
        return;
    // This table grows apart from the flags, so the two may differ in length; columns skipped over
    // get width 0.
    if (ACol >= static_cast<int>(widths_.size()))
        widths_.resize(static_cast<size_t>(ACol) + 1, 0);
    widths_[static_cast<size_t>(ACol)] = AWidth;
}

// Makes ACol a valid index in both tables. The new entries say shown and width 0, just what reads
// past the end give, so no answer changes.
void THiddenColumns::reach(int ACol)
{
    if (ACol >= static_cast<int>(hidden_.size()))
        hidden_.resize(static_cast<size_t>(ACol) + 1, false);
    if (ACol >= static_cast<int>(widths_.size()))
        widths_.resize(static_cast<size_t>(ACol) + 1, 0);
}

// To is the place after the column has been taken out: moving 1 to 3 turns A B C D into A C D B.
// Flags only change places, so count_ stays.
void THiddenColumns::Move(int From, int To)
{
    if (From < 0 || To < 0 || From == To)
        return;
    reach(std::max(From, To));
    const bool hidden = hidden_[static_cast<size_t>(From)];
    hidden_.erase(hidden_.begin() + From);
    hidden_.insert(hidden_.begin() + To, hidden);
    const int width = widths_[static_cast<size_t>(From)];
    widths_.erase(widths_.begin() + From);
    widths_.insert(widths_.begin() + To, width);
}

void THiddenColumns::Exchange(int ACol1, int ACol2)
{
    if (ACol1 < 0 || ACol2 < 0 || ACol1 == ACol2)
        return;
    reach(std::max(ACol1, ACol2));
    // The flags are swapped by hand because a vector of bool hands out proxies, which std::swap
    // does not take as it does the widths.
    const bool hidden = hidden_[static_cast<size_t>(ACol1)];
    hidden_[static_cast<size_t>(ACol1)] = hidden_[static_cast<size_t>(ACol2)];
    hidden_[static_cast<size_t>(ACol2)] = hidden;
    std::swap(widths_[static_cast<size_t>(ACol1)], widths_[static_cast<size_t>(ACol2)]);
}

// Walks the flags, counting shown columns until ACol is reached. With columns 1 and 2 hidden,
// display column 1 runs off the three entries with shown at 1 and becomes 3 + (1 - 1) = 3.
int THiddenColumns::DisplayToReal(int ACol) const
{
    if (ACol < 0)
        return -1;
    if (count_ == 0)
        return ACol;
    int shown = 0;
    for (size_t j = 0; j < hidden_.size(); ++j) {
        if (hidden_[j])
            continue;
        if (shown == ACol)
            return static_cast<int>(j);
        ++shown;
    }
    // every column past the table is shown
    return static_cast<int>(hidden_.size()) + (ACol - shown);
}

// Takes off the hidden columns before ACol: with 1 and 2 hidden, real column 3 is display column
// 1. A hidden column gets the number of the next shown one, so the result alone does not tell
// whether ACol is shown.
int THiddenColumns::RealToDisplay(int ACol) const
{
    if (count_ == 0 || ACol <= 0)
        return ACol;
    const auto end = hidden_.begin() + std::min<std::ptrdiff_t>(ACol, static_cast<std::ptrdiff_t>(hidden_.size()));
    return ACol - static_cast<int>(std::count(hidden_.begin(), end, true));
}

void THiddenColumns::Insert(int ACol, int ACount)
{
    if (ACol < 0 || ACount <= 0)
        return;
    const auto at = static_cast<size_t>(ACol);
    // Inserted columns are shown and have width 0. At or past the end of a table they read that
    // way without an entry.
    if (at < hidden_.size())
        hidden_.insert(hidden_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(ACount), false);
    if (at < widths_.size())
        widths_.insert(widths_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<size_t>(ACount), 0);
}

void THiddenColumns::Remove(int ACol, int ACount)
{
    if (ACol < 0 || ACount <= 0)
        return;
    const auto eraseRange = [ACol, ACount](auto& entries) {
        const auto first = std::min(entries.size(), static_cast<size_t>(ACol));
        const auto last = std::min(entries.size(), static_cast<size_t>(ACol) + static_cast<size_t>(ACount));
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(first),
                      entries.begin() + static_cast<std::ptrdiff_t>(last));
        return std::make_pair(first, last);
    };
    // The hidden columns in the range are counted before the flags are erased, else count_ would
    // keep columns that are gone.
    const size_t from = std::min(hidden_.size(), static_cast<size_t>(ACol));
    const size_t to = std::min(hidden_.size(), static_cast<size_t>(ACol) + static_cast<size_t>(ACount));
    count_ -= static_cast<int>(std::count(hidden_.begin() + static_cast<std::ptrdiff_t>(from),
                                          hidden_.begin() + static_cast<std::ptrdiff_t>(to), true));
    eraseRange(hidden_);
    eraseRange(widths_);
}

// Each hidden row at or before the row found so far pushes it one further. With 2, 3 and 5 hidden,
// display row 2 goes to 3, then 4, and stops at 5. Every entry pushes, so the list should name a
// row once.
int HiddenDisplayToRealRow(int ARow, std::vector<int> HiddenRows)
{
    if (ARow < 0)
        return -1;
    std::sort(HiddenRows.begin(), HiddenRows.end());
    int real = ARow;
    for (int hidden : HiddenRows) {
        if (hidden > real)
            break;
        if (hidden >= 0)
            ++real;
    }
    return real;
}

// The real row grows with the display row, so walking the rows in ascending
// order passes each hidden row once.
std::vector<int> HiddenDisplayToRealRows(const std::vector<int>& Rows, std::vector<int> HiddenRows)
{
    std::sort(HiddenRows.begin(), HiddenRows.end());
    std::vector<size_t> order(Rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Positions are sorted instead of the rows themselves, so each result lands at the place of
    // its question.
    std::stable_sort(order.begin(), order.end(), [&Rows](size_t a, size_t b) { return Rows[a] < Rows[b]; });
    std::vector<int> reals(Rows.size(), -1);
    auto hidden = std::lower_bound(HiddenRows.begin(), HiddenRows.end(), 0);
    int passed = 0;
    for (size_t i : order) {
        if (Rows[i] < 0)
            continue;
        // With 2, 3 and 5 hidden and rows 3, 0, 2 asked, the walk takes 0, 2, 3 and finds 0, 4, 6;
        // the caller gets 6, 0, 4.
        while (hidden != HiddenRows.end() && *hidden <= Rows[i] + passed) {
            ++passed;
            ++hidden;
        }
        reals[i] = Rows[i] + passed;
    }
    return reals;
}

int HiddenRealToDisplayRow(int ARow, const std::vector<int>& HiddenRows)
{
    return ARow - static_cast<int>(std::count_if(HiddenRows.begin(), HiddenRows.end(),
                                                 [ARow](int hidden) { return hidden < ARow; }));
}

namespace {

// Only the GUI thread makes and changes records.
std::uint64_t recordStamp = 1;

}  // namespace

std::uint64_t TGridItem::Stamp() { return recordStamp; }

TGridItem::TGridItem() { ++recordStamp; }

TGridItem::~TGridItem()
{
    ++recordStamp;
    ClearItems();
}

// A new row number leaves the list's size as it was, so the stamp is what tells an index to
// rebuild.
void TGridItem::SetIdx(int Value)
{
    idx_ = Value;
    ++recordStamp;
}

void THiddenRowIndex::Follow(const std::vector<std::unique_ptr<TGridItem>>& Items)
{
    if (built_ && stamp_ == TGridItem::Stamp() && size_ == Items.size())
        return;
    std::vector<std::pair<int, int>> byRow;
    byRow.reserve(Items.size());
    // Empty entries are skipped, but the place kept is still the position in Items.
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i])
            byRow.emplace_back(Items[i]->Idx(), static_cast<int>(i));
    // records are mostly kept in the order of their rows already
    if (!std::is_sorted(byRow.begin(), byRow.end()))
        std::sort(byRow.begin(), byRow.end());
    rows_.clear();
    places_.clear();
    reach_.clear();
    for (const auto& [row, place] : byRow) {
        rows_.push_back(row);
        places_.push_back(place);
    }
    // Negative rows stay in rows_ but get no entry in reach_, so they push no display row.
    const auto firstNonNegative = static_cast<size_t>(std::lower_bound(rows_.begin(), rows_.end(), 0) - rows_.begin());
    int reach = std::numeric_limits<int>::min();
    for (size_t j = firstNonNegative; j < rows_.size(); ++j) {
        // Rows 2, 3, 5 less their ranks 0, 1, 2 give 2, 2, 3. The running maximum keeps this
        // ascending for the binary search even when two records share a row: 2, 2 would otherwise
        // give 2, 1.
        reach = std::max(reach, rows_[j] - static_cast<int>(j - firstNonNegative));
        reach_.push_back(reach);
    }
    hint_ = 0;
    stamp_ = TGridItem::Stamp();
    size_ = Items.size();
    built_ = true;
}

// Tries the last answer and the one after it before searching, which makes asking row after row
// upwards cheap. The result is rows_.size() when no hidden row lies at or past ARow.
size_t THiddenRowIndex::firstAtOrPast(int ARow) const
{
    const size_t n = rows_.size();
    for (size_t k = hint_; k <= std::min(hint_ + 1, n); ++k)
        if ((k == 0 || rows_[k - 1] < ARow) && (k == n || rows_[k] >= ARow))
            return hint_ = k;
    return hint_ = static_cast<size_t>(std::lower_bound(rows_.begin(), rows_.end(), ARow) - rows_.begin());
}

// Walking the hidden rows upwards, each one at or before the real row found
// so far pushes it one further; the walk stops at the first one past it, that
// is at the first whose row less its rank lies past ARow.
int THiddenRowIndex::DisplayToReal(int ARow) const
{
    if (ARow < 0)
        return -1;
    return ARow + static_cast<int>(std::upper_bound(reach_.begin(), reach_.end(), ARow) - reach_.begin());
}

int THiddenRowIndex::CountBelow(int ARow) const { return static_cast<int>(firstAtOrPast(ARow)); }

// Both ends belong to the range.
int THiddenRowIndex::CountIn(int FromRow, int ToRow) const
{
    if (ToRow < FromRow)
        return 0;
    return static_cast<int>(std::upper_bound(rows_.begin(), rows_.end(), ToRow) -
                            std::lower_bound(rows_.begin(), rows_.end(), FromRow));
}

// Gives the place in the list last followed, or -1 for a row without a record.
int THiddenRowIndex::RecordOf(int ARow) const
{
    const size_t k = firstAtOrPast(ARow);
    if (k == rows_.size() || rows_[k] != ARow)
        return -1;
    return places_[k];
}

// The caller takes over the object; the emptied slot keeps ClearItems from deleting it as well.
TObject* TGridItem::TakeObject(int Index)
{
    TObject* object = items_.Objects(Index);
    items_.SetObjects(Index, nullptr);
    return object;
}

QString TGridItem::TakeText(int Index) { return items_.TakeString(Index); }

void TGridItem::SetAsideCell(int Index)
{
    if (Index < 0 || Index >= items_.Count())
        return;
    asideText_ = items_.Strings(Index);
    // The record now owns the object, and one set aside earlier is freed here.
    asideObject_.reset(TakeObject(Index));
    items_.SetStrings(Index, QString());
    hasAside_ = true;
}

void TGridItem::SetAsideText(const QString& Text)
{
    asideText_ = Text;
    hasAside_ = true;
    goneHeader_ = true;
}

bool TGridItem::PutBackCell(int Index)
{
    if (!hasAside_ || Index < 0 || Index >= items_.Count())
        return false;
    items_.SetStrings(Index, asideText_);
    // An object the cell has gained meanwhile is freed before the one set aside takes its slot.
    delete TakeObject(Index);
    items_.SetObjects(Index, asideObject_.release());
    asideText_.clear();
    hasAside_ = false;
    goneHeader_ = false;
    return true;
}

void TGridItem::ClearItems()
{
    // the list owns no object: each is freed before the entries go
    for (int i = 0; i < items_.Count(); ++i)
        delete items_.Objects(i);
    items_.Clear();
}
