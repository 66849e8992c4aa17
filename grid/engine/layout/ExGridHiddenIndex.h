#pragma once

// The bookkeeping of hidden columns and rows without the grid: which real
// columns are hidden with the widths they had, the record of a hidden row, and
// the mappings between real indexes (hidden ones included) and display indexes.

#include "platform/core/runtime/TObject.h"
#include "platform/core/text/StringList.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <vector>

// Hidden columns by real index. There is no upper limit on the index.
class THiddenColumns {
public:
    bool IsHidden(int ACol) const;
    int Count() const { return count_; }
    // Marks a shown column hidden and remembers its width.
    void Hide(int ACol, int AWidth);
    // Marks a hidden column shown and answers the width it had.
    int Show(int ACol);
    int Width(int ACol) const;
    void SetWidth(int ACol, int AWidth);
    // The real column of a display column: the shown column with exactly ACol
    // shown columns before it; -1 for a negative ACol.
    int DisplayToReal(int ACol) const;
    // ACol less the hidden columns before it; a hidden column maps to the next
    // shown one.
    int RealToDisplay(int ACol) const;
    // Real columns inserted before ACol: the columns from ACol on move right
    // with their hidden state and saved width; the new ones are shown.
    void Insert(int ACol, int ACount);
    // Real columns ACol.. removed: those after them move left with their
    // hidden state and saved width; removed hidden columns leave the count.
    void Remove(int ACol, int ACount);
    // The real column From moved to To, the ones between closing up: its
    // hidden state and saved width go with it.
    void Move(int From, int To);
    // Two real columns exchanged their places with their hidden states and
    // saved widths.
    void Exchange(int ACol1, int ACol2);

private:
    void reach(int ACol);
    std::vector<bool> hidden_;
    std::vector<int> widths_;
    int count_ = 0;
};

// The real row of a display row, given the real indexes of the hidden rows in
// any order; -1 for a negative ARow. Past the last row the walk goes on.
int HiddenDisplayToRealRow(int ARow, std::vector<int> HiddenRows);
// HiddenDisplayToRealRow of every row of Rows, in their order, with one sort
// of the hidden rows for all of them instead of one per row.
std::vector<int> HiddenDisplayToRealRows(const std::vector<int>& Rows, std::vector<int> HiddenRows);
// ARow less the hidden rows before it.
int HiddenRealToDisplayRow(int ARow, const std::vector<int>& HiddenRows);

class TGridItem;

// The hidden rows of a grid by real index, kept beside its records so that a
// mapping or the question whether a row is hidden costs a binary search, not
// a walk over every record. Follow brings it up to date: it sorts the records'
// indexes again only when a record was made, dropped or given another index
// since (TGridItem::Stamp) or the collection changed its size. A real index
// held by two records counts twice, as the walks over the records count it.
class THiddenRowIndex {
public:
    void Follow(const std::vector<std::unique_ptr<TGridItem>>& Items);
    // Builds it again at the next Follow: the records changed places.
    void Invalidate() { built_ = false; }
    // The hidden real indexes in ascending order.
    const std::vector<int>& Rows() const { return rows_; }
    // The real row of a display row: the shown row with exactly ARow shown
    // rows before it; -1 for a negative ARow. Past the last row the walk goes on.
    int DisplayToReal(int ARow) const;
    // ARow less the hidden rows before it.
    int RealToDisplay(int ARow) const { return ARow - CountBelow(ARow); }
    // The hidden rows before ARow, and those from FromRow to ToRow.
    int CountBelow(int ARow) const;
    int CountIn(int FromRow, int ToRow) const;
    // The place in the collection of the first record of ARow; -1 when shown.
    int RecordOf(int ARow) const;

private:
    // The place in rows_ of the first row at or past ARow.
    size_t firstAtOrPast(int ARow) const;
    std::vector<int> rows_;
    // the place the last question found: a walk over the rows asks about
    // each row in turn, whose place is that one or the next
    mutable size_t hint_ = 0;
    // the collection places of the records, in the order of rows_
    std::vector<int> places_;
    // for each non-negative hidden row, in order: the largest row less its
    // rank seen so far; the display rows at or past it lie past that row
    std::vector<int> reach_;
    std::uint64_t stamp_ = 0;
    size_t size_ = 0;
    bool built_ = false;
};

// The record of one hidden row: where it belongs, its height, the filter level
// that hid it (counted from 1; 0 for a row hidden by hand) and its cells
// (texts with their cell objects, one entry per real column). The record owns
// the objects while the row is hidden: taking a cell back detaches its object
// first, and destroying the record frees the rest.
class TGridItem : public TObject {
public:
    TGridItem();
    ~TGridItem() override;
    TGridItem(const TGridItem&) = delete;
    TGridItem& operator=(const TGridItem&) = delete;

    // Changes with every record made, dropped or given another index, in any
    // grid: an index of hidden rows built at one stamp holds until the next.
    static std::uint64_t Stamp();

    int Idx() const { return idx_; }
    void SetIdx(int Value);
    int Height() const { return height_; }
    void SetHeight(int Value) { height_ = Value; }
    int Level() const { return level_; }
    void SetLevel(int Value) { level_ = Value; }
    // The mark of the contracted node that hid the row; 0 for a row hidden
    // otherwise (by the user, a filter).
    int NodeTag() const { return nodeTag_; }
    void SetNodeTag(int Value) { nodeTag_ = Value; }
    TStringList* Items() const { return &items_; }
    // Hands the object of an entry to the caller; the entry keeps its text.
    TObject* TakeObject(int Index);
    // Hands the text of an entry to the caller; the entry is left empty.
    QString TakeText(int Index);
    // Frees every object still held and empties the cells.
    void ClearItems();
    // The cell of a column that leaves the grid for a while (the grouped
    // column): its text and object are kept by the record, the entry stays
    // empty for the column's removal, and PutBackCell fills the entry of the
    // column when it returns.
    void SetAsideCell(int Index);
    // The text the column gets back, when its group's header went while the
    // row was hidden.
    void SetAsideText(const QString& Text);
    // Whether a cell was put back.
    bool PutBackCell(int Index);
    // The kept cell's text written anew (the grid's markup taken out of it).
    void SetAsideCellText(const QString& Text) { asideText_ = Text; }
    bool HasAsideCell() const { return hasAside_; }
    // The group's header went while the row was hidden: shown again while
    // grouped, the row stands where it is with that header's value.
    bool KeepsGoneHeaderValue() const { return goneHeader_; }
    const QString& AsideText() const { return asideText_; }

private:
    int idx_ = 0;
    int height_ = 0;
    int level_ = 0;
    int nodeTag_ = 0;
    // held in the record itself: one allocation less for each hidden row
    mutable TStringList items_;
    bool hasAside_ = false;
    bool goneHeader_ = false;
    QString asideText_;
    std::unique_ptr<TObject> asideObject_;
};
