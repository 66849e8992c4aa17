// Sorting the grid's rows in place: by one column, by the index list, inside
// node groups, and back to the order the cross-reference was reset to.
//
// A run adds three spare rows beyond the data. The partition's pivot is copied
// into one of them, so that every comparison of a partition is made against a
// row that does not move; the spare rows lie beyond the normal row count, so
// their cells are read without the display-text events (the pivot's shown
// texts are copied when such an event is set). Every row move is one
// SortSwapRows, which keeps the cross-reference in step; rows move over all
// real columns, so hidden columns travel with their rows and a tie in the last
// shown column goes on into the hidden ones. The quick sort recurses into the
// smaller part and loops over the larger, so deep recursion cannot happen
// whatever the data. Everything the run changes for its duration (spare rows,
// column 0, footers, top row, update batch) is put back also when a compare
// event throws.
//
// Where no event or display hook must see every read, a run keeps keys: the
// sorted column's cells read once and moved with their rows, and the cells of
// the columns ties reach read at the first tie that needs them and found
// through each row's number. Results and the comparison and swap counts are
// those of reading both cells at every comparison.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/services/shape/ExGridFootersAside.h"
#include "grid/services/sorting/ExGridSortCompare.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/TextCharacters.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using enum TSortStyle;

constexpr int SpareRows = 3;

bool isCheckBoxType(TCellType type)
{
    return type == ctCheckBox || type == ctDataCheckBox || type == ctVirtCheckBox || type == ctRowCheckBox;
}

int sign(qint64 value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// The grouping's sort of a column mixing numbers and texts puts every number
// before every text (0 where both are of one kind): the style the first cell
// decides orders such a pair one way read from one side and the other way
// from the other, so the rows of one value could end apart and open two
// groups of it.
int groupingKindOrder(bool Grouped, TSortStyle Style, bool CheckBox, bool FirstNumber, bool SecondNumber)
{
    if (!Grouped || Style != ssAutomatic || CheckBox || FirstNumber == SecondNumber)
        return 0;
    return FirstNumber ? -1 : 1;
}

} // namespace

// ---- comparing ----------------------------------------------------------------------------

int TExStringGrid::CompareCells(int ACol, int ARow1, TSortDirection Direction, int ARow2)
{
    ++p->sortCompares;
    const TSortSettings& ss = *p->sortSettings;
    TSortKeys* keys = ACol >= 0 ? p->sortKeys.get() : nullptr;
    TSortTieColumn* tie = keys && keys->Column != ACol ? &sortTieColumn(*keys, ACol) : nullptr;
    // a run with keys has no format event: the column's format was asked once
    const TSortColumnFormat* asked = !keys ? nullptr : tie ? &tie->Format : &keys->Format;
    TSortColumnFormat format;
    if (!asked) {
        format.Style = startingSortStyle();
        QuerySortFormat(ACol, format.Style, format.Prefix, format.Suffix);
        asked = &format;
    }
    const TSortStyle style = asked->Style;
    std::optional<TFormatSettings> outsideRun;
    if (!p->sortFormat)
        outsideRun = FormatSettings();
    TSortCompareTexts texts{asked->Prefix, asked->Suffix, p->sortFormat ? *p->sortFormat : *outsideRun};
    TSortKey* key1 = nullptr;
    TSortKey* key2 = nullptr;
    if (tie) {
        if (sameSortCell(*keys, ACol, ARow1, ARow2, style))
            return 0;
        const int slot1 = tieSortKey(*keys, *tie, ACol, ARow1);
        const int slot2 = slot1 >= 0 ? tieSortKey(*keys, *tie, ACol, ARow2) : -1;
        if (slot2 >= 0) {
            key1 = &tie->Keys[size_t(slot1)];
            key2 = &tie->Keys[size_t(slot2)];
        }
    } else if (keys) {
        key1 = keys->At(ARow1);
        key2 = key1 ? keys->At(ARow2) : nullptr;
    }
    int result = key2 ? compareSortKeys(ACol, ARow1, ARow2, style, texts, *key1, *key2)
                      : compareReadCells(ACol, ARow1, ARow2, style, texts);
    if (ss.IgnoreBlanks())
        result = ApplySortBlanks(result, texts.FirstEmpty, texts.SecondEmpty, Direction, ss.BlankPos());
    return result;
}

// A cell as a sort compares it: its own text, never the grid's highlight
// markup around it, in composed form, so that an accented letter typed as
// one character or as a letter and its combining accent sorts as one text.
QString TExStringGrid::sortText(int ACol, int ARow, bool Shown)
{
    return platform::ComposedText(textWithoutTags(Shown ? Cells(ACol, ARow) : GridCells(ACol, ARow)));
}

// Both cells read now, as the sort reads them outside a prepared run.
int TExStringGrid::compareReadCells(int ACol, int ARow1, int ARow2, TSortStyle Style, TSortCompareTexts& Texts)
{
    const TSortSettings& ss = *p->sortSettings;
    const bool shown = ss.SortOnVirtualCells();
    QString first = sortText(ACol, ARow1, shown);
    QString second = sortText(ACol, ARow2, shown);
    const bool checkBox = isCheckBoxType(GetCellType(ACol, ARow1));
    if (groupingSortColumn(ACol) && Style == ssAutomatic)
        if (const int kinds = groupingKindOrder(true, Style, checkBox, IsSortNumber(first, Texts.Format),
                                                IsSortNumber(second, Texts.Format)))
            return kinds;
    if (Style == ssAutomatic)
        Style = DetectSortStyle(first, second, checkBox, ss.IgnoreCase(), Texts.Format);
    Style = ResolveAlphaNumeric(Style, first, second, Texts.Format);
    return compareByStyle(ACol, ARow1, ARow2, Style, first, second, Texts);
}

// Whether a comparison orders the rows of the column the grid is being
// grouped by.
bool TExStringGrid::groupingSortColumn(int ACol) const { return p->isGrouping && ACol == p->groupColumn; }

// The style a comparison starts from before the sort-format query.
TSortStyle TExStringGrid::startingSortStyle() const
{
    const TSortSettings& ss = *p->sortSettings;
    return ss.AutoFormat() ? ssAutomatic : ss.IgnoreCase() ? ssAlphaNoCase : ssAlphabetic;
}

// Two prepared cells: the detection reads their facts, and numbers and texts
// compare from the keys without reading the cells again. The keys' numbers
// are read with the prefix and suffix of the column's format, the ones in
// Texts.
int TExStringGrid::compareSortKeys(int ACol, int ARow1, int ARow2, TSortStyle Style, TSortCompareTexts& Texts,
                                   TSortKey& First, TSortKey& Second)
{
    if (const int kinds = groupingKindOrder(groupingSortColumn(ACol), Style, First.CheckBox, First.Facts.Number,
                                            Second.Facts.Number))
        return kinds;
    if (Style == ssAutomatic)
        Style = DetectSortStyle(First.Facts, Second.Facts, First.CheckBox, p->sortSettings->IgnoreCase());
    Style = ResolveAlphaNumeric(Style, First.Facts.Number, Second.Facts.Number);
    Texts.FirstEmpty = First.Text.isEmpty();
    Texts.SecondEmpty = Second.Text.isEmpty();
    switch (Style) {
    case ssNumeric: {
        const TSortNumber first = First.NumberOf(Texts.Prefix, Texts.Suffix, Texts.Format);
        const TSortNumber second = Second.NumberOf(Texts.Prefix, Texts.Suffix, Texts.Format);
        Texts.FirstEmpty = first.Empty;
        Texts.SecondEmpty = second.Empty;
        return CompareSortNumbers(first, second);
    }
    case ssAlphabetic:
    case ssAlphaCase:
        return sign(QString::compare(First.Text, Second.Text));
    case ssAlphaNoCase:
        return sign(QString::compare(First.UpperText(), Second.UpperText()));
    default:
        break;
    }
    QString first = First.Text;
    QString second = Second.Text;
    return compareByStyle(ACol, ARow1, ARow2, Style, first, second, Texts);
}

// The comparison of a style already decided; the texts are left as the
// comparison read them, for the blank rule.
int TExStringGrid::compareByStyle(int ACol, int ARow1, int ARow2, TSortStyle Style, QString& First,
                                  QString& Second, TSortCompareTexts& Texts)
{
    int result = 0;
    switch (Style) {
    case ssCustom:
        if (OnCustomCompare)
            OnCustomCompare(this, First, Second, result);
        result = sign(result);
        break;
    case ssRaw:
        if (OnRawCompare)
            OnRawCompare(this, ACol, ARow1, ARow2, result);
        result = sign(result);
        break;
    case ssHTML:
        First = platform::ComposedText(GetStrippedCell(ACol, ARow1));
        Second = platform::ComposedText(GetStrippedCell(ACol, ARow2));
        result = sign(QString::compare(First, Second));
        break;
    case ssImages:
        result = sign(GetCellImageKey(ACol, ARow1) - GetCellImageKey(ACol, ARow2));
        break;
    case ssCheckBox: {
        bool checked1 = false;
        bool checked2 = false;
        shownCheckBoxState(ACol, ARow1, checked1);
        shownCheckBoxState(ACol, ARow2, checked2);
        result = int(checked1) - int(checked2);
        break;
    }
    default:
        result = CompareSortTexts(Style, First, Second, Texts.Prefix, Texts.Suffix, Texts.Format);
        break;
    }
    Texts.FirstEmpty = First.isEmpty();
    Texts.SecondEmpty = Second.isEmpty();
    return result;
}

// A tie goes on to the next real column, hidden ones included.
// While grouping, a group is one exact value (highlighting aside): texts the
// comparison takes as equal (differing in punctuation, blanks or case) are
// ordered by their exact texts, so that each value's rows stand together and
// open one group.
int TExStringGrid::CompareRows(int ACol, int ARow1, int ARow2)
{
    const TSortSettings& ss = *p->sortSettings;
    for (const int first = ACol;;) {
        const int result = IsIgnoredColumn(ACol) ? 0 : CompareCells(ACol, ARow1, ss.Direction(), ARow2);
        if (result == 0 && p->isGrouping && ACol == first) {
            const int exact = textWithoutTags(GridCells(ACol, ARow1)).compare(textWithoutTags(GridCells(ACol, ARow2)));
            if (exact != 0)
                return exact < 0 ? -1 : 1;
        }
        if (result != 0 || !ss.Full() || ACol >= TotalColCount() - 1)
            return result;
        ++ACol;
    }
}

int TExStringGrid::CompareRowsIndexed(int Index, int ARow1, int ARow2)
{
    const TSortIndexList& indexes = *p->sortIndexes;
    const bool full = p->sortSettings->Full();
    for (; Index < indexes.Count(); ++Index) {
        const int column = indexes.SortColumns(Index);
        const bool ascending = indexes.SortDirections(Index);
        const int result = IsIgnoredColumn(column) ? 0
                                                   : CompareCells(column, ARow1, ascending ? sdAscending : sdDescending,
                                                                  ARow2);
        if (result != 0)
            return ascending ? result : -result;
        if (!full)
            return 0;
    }
    return 0;
}

int TExStringGrid::Compares() const { return p->sortCompares; }
int TExStringGrid::Swaps() const { return p->sortSwaps; }
quint32 TExStringGrid::SortTime() const { return p->sortTime; }

// ---- moving rows ---------------------------------------------------------------------------

void TExStringGrid::InitSortXRef()
{
    TIntList& xref = p->sortXRef;
    xref.Clear();
    for (int r = 0; r < RowCount(); ++r)
        xref.Insert(r, r);
}

void TExStringGrid::SortSwapRows(int ARow1, int ARow2)
{
    ++p->sortSwaps;
    if (TSortKeys* keys = p->sortKeys.get()) {
        // the keys of cells that move go with them; the row numbers always do
        TSortKey* key1 = keys->ColumnMoves ? keys->Slot(ARow1) : nullptr;
        TSortKey* key2 = keys->ColumnMoves ? keys->Slot(ARow2) : nullptr;
        if (key1 && key2)
            std::swap(*key1, *key2);
        const int place1 = ARow1 - keys->FirstRow;
        const int place2 = ARow2 - keys->FirstRow;
        const int places = int(keys->Identity.size());
        if (place1 >= 0 && place2 >= 0 && place1 < places && place2 < places)
            std::swap(keys->Identity[size_t(place1)], keys->Identity[size_t(place2)]);
    }
    TIntList& xref = p->sortXRef;
    if (ARow1 >= 0 && ARow2 >= 0 && ARow1 < xref.Count() && ARow2 < xref.Count()) {
        const int entry1 = xref.GetInteger(ARow1);
        xref.SetInteger(ARow1, xref.GetInteger(ARow2));
        xref.SetInteger(ARow2, entry1);
    }
    const TSortSettings& ss = *p->sortSettings;
    if (ss.SingleColumn()) {
        ExchangeRowCells(ARow1, ARow2, ss.Column(), ss.Column());
        return;
    }
    ExchangeRowCells(ARow1, ARow2, 0, TotalColCount() - 1);
    const int height1 = RowHeights(ARow1);
    const int height2 = RowHeights(ARow2);
    if (height1 != height2) {
        SetRowHeights(ARow1, height2);
        SetRowHeights(ARow2, height1);
    }
    if (p->mouseActions->DisjunctRowSelect() && p->navigation->MoveRowOnSort()) {
        const bool real = NumHiddenRows() > 0;
        const int flag1 = real ? DisplayToRealRow(ARow1) : ARow1;
        const int flag2 = real ? DisplayToRealRow(ARow2) : ARow2;
        const bool selected1 = RowSelect(flag1);
        SetRowSelect(flag1, RowSelect(flag2));
        SetRowSelect(flag2, selected1);
    }
    if (p->showModified->Enabled()) {
        const bool modified1 = RowModified(ARow1);
        SetRowModified(ARow1, RowModified(ARow2));
        SetRowModified(ARow2, modified1);
    }
    if (p->sortRow == ARow1)
        p->sortRow = ARow2;
    else if (p->sortRow == ARow2)
        p->sortRow = ARow1;
}

// The pivot's stand-in: with a display-text event set, its texts as the
// compare reads them (spare rows are read without the event).
void TExStringGrid::copySortPivot(int FromRow, int ToRow)
{
    if (TSortKeys* keys = p->sortKeys.get()) {
        // the copy reads as its row reads: the same texts and objects, and no
        // display hook when keys are kept
        if (const TSortKey* key = keys->Slot(FromRow); key && FromRow != keys->PivotRow)
            keys->Pivot = *key;
        else
            keys->Pivot.Prepared = false;
        keys->PivotRow = ToRow;
        const int place = FromRow - keys->FirstRow;
        const bool inRange = place >= 0 && place < int(keys->Identity.size());
        keys->PivotIdentity = inRange ? keys->Identity[size_t(place)] : -1;
        keys->PivotPlace = inRange ? place : -1;
    }
    const bool displayEvent = OnGetDisplText || OnGetDisplWideText;
    if (!displayEvent || !p->sortSettings->SortOnVirtualCells()) {
        CopyRowCells(FromRow, ToRow, 0, TotalColCount() - 1);
        return;
    }
    for (int c = 0; c < TotalColCount(); ++c) {
        SetGridCells(c, ToRow, Cells(c, FromRow));
        SetGridObjects(c, ToRow, GridObjects(c, FromRow));
    }
}

namespace {

// The quick sort every row order here uses: Hoare's partition around the
// middle row, recursing into the smaller part and looping over the larger so
// the stack stays bounded. TakePivot(mid) sets the pivot up; MoveI(i) and
// MoveJ(j) tell whether i and j must move on; Swap(i, j) exchanges two
// different rows when it sees a reason to.
template <class TakePivot, class MoveI, class MoveJ, class Swap>
void QuickSortRange(int Start, int End, const TakePivot& takePivot, const MoveI& moveI, const MoveJ& moveJ,
                    const Swap& swap)
{
    while (Start < End) {
        takePivot((Start + End) / 2);
        int i = Start;
        int j = End;
        do {
            while (moveI(i) && i < End)
                ++i;
            while (moveJ(j) && j > Start)
                --j;
            if (i <= j) {
                if (i != j)
                    swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - Start < End - i) {
            if (Start < j)
                QuickSortRange(Start, j, takePivot, moveI, moveJ, swap);
            Start = i;
        } else {
            if (i < End)
                QuickSortRange(i, End, takePivot, moveI, moveJ, swap);
            End = j;
        }
    }
}

} // namespace

// Reads the column's cells of the range once for the run: their texts and
// what the comparisons read of them. Not done where an event or a display
// hook must see every read (a sort-format event, or a display-text event, the
// links shown in texts or the group counts on shown texts), nor outside a
// run: there a read at each comparison can differ from an earlier one, and
// the pivot's spare row reads its cells without the hooks.
void TExStringGrid::prepareSortKeys(int ACol, int Start, int End)
{
    p->sortKeys.reset();
    const TSortSettings& ss = *p->sortSettings;
    const bool shown = ss.SortOnVirtualCells();
    const bool displayHooks =
        OnGetDisplText || OnGetDisplWideText || p->urlShowInText || p->grouping->ShowGroupCount();
    if (!p->sortFormat || OnGetFormat || (shown && displayHooks) || End < Start)
        return;
    auto keys = std::make_shared<TSortKeys>();
    keys->Column = ACol;
    keys->Format.Style = startingSortStyle();
    QuerySortFormat(ACol, keys->Format.Style, keys->Format.Prefix, keys->Format.Suffix);
    keys->ColumnMoves = !ss.SingleColumn() || ss.Column() == ACol;
    keys->FirstRow = Start;
    const size_t count = size_t(End - Start + 1);
    // each key is written once, where it is made
    keys->Keys.reserve(count);
    for (int r = Start; r <= End; ++r)
        readSortKey(ACol, r, keys->Keys.emplace_back());
    keys->Identity.resize(count);
    for (size_t i = 0; i < count; ++i)
        keys->Identity[i] = int(i);
    p->sortKeys = std::move(keys);
}

// One cell as the comparisons read it. False, with the key left unprepared,
// for a merged cell that shows the text of its range's base cell: which cell
// that is changes as rows move, so only a read at each comparison is right.
bool TExStringGrid::readSortKey(int ACol, int ARow, TSortKey& Key)
{
    const bool shown = p->sortSettings->SortOnVirtualCells();
    if (shown && !IsBaseCell(ACol, ARow)) {
        Key.Prepared = false;
        return false;
    }
    Key.Text = sortText(ACol, ARow, shown);
    Key.CheckBox = isCheckBoxType(GetCellType(ACol, ARow));
    Key.Facts = SortTextFacts(Key.Text, *p->sortFormat);
    Key.Prepared = true;
    return true;
}

// Whether two rows hold the very same cell of a tie column: the pivot's copy
// and the row it was copied from, as a partition meets it. A cell compared
// with itself by a style that reads nothing but the text is equal, and both
// texts are equally empty for the blank rule, so nothing needs reading.
// Check boxes, markup, images and the compare events still read or ask.
bool TExStringGrid::sameSortCell(const TSortKeys& Keys, int ACol, int ARow1, int ARow2, TSortStyle Style)
{
    const TSortSettings& ss = *p->sortSettings;
    const bool moves = !ss.SingleColumn() || ss.Column() == ACol;
    const int number = Keys.TieSlot(moves, ARow1);
    if (number < 0 || number != Keys.TieSlot(moves, ARow2))
        return false;
    if (ss.SortOnVirtualCells() && !IsBaseCell(ACol, ARow1))
        return false;
    if (Style == ssAutomatic)
        return !isCheckBoxType(GetCellType(ACol, ARow1));
    return IsTextSortStyle(Style);
}

// The keys of a column a tie has reached, made at the first tie that needs
// it, with the prefix and suffix its numbers are read with.
TSortTieColumn& TExStringGrid::sortTieColumn(TSortKeys& Keys, int ACol)
{
    if (size_t(ACol) >= Keys.TieColumns.size())
        Keys.TieColumns.resize(size_t(ACol) + 1);
    std::unique_ptr<TSortTieColumn>& tie = Keys.TieColumns[size_t(ACol)];
    if (!tie) {
        tie = std::make_unique<TSortTieColumn>();
        tie->Format.Style = startingSortStyle();
        QuerySortFormat(ACol, tie->Format.Style, tie->Format.Prefix, tie->Format.Suffix);
        const TSortSettings& ss = *p->sortSettings;
        tie->Moves = !ss.SingleColumn() || ss.Column() == ACol;
    }
    return *tie;
}

// Where a tie column keeps the key of a row, read from the row the first
// time a comparison needs it; -1 outside the range or for a cell that must be
// read at every comparison.
int TExStringGrid::tieSortKey(TSortKeys& Keys, TSortTieColumn& Column, int ACol, int ARow)
{
    const int number = Keys.TieSlot(Column.Moves, ARow);
    if (number < 0)
        return -1;
    if (Column.Slots.empty()) {
        // room for a key per row from the start: keys never move once made
        Column.Slots.assign(Keys.Identity.size(), TSortTieColumn::NotRead);
        Column.Keys.reserve(Keys.Identity.size());
    }
    int& slot = Column.Slots[size_t(number)];
    if (slot == TSortTieColumn::NotRead) {
        TSortKey key;
        if (readSortKey(ACol, ARow, key)) {
            slot = int(Column.Keys.size());
            Column.Keys.push_back(std::move(key));
        } else {
            slot = TSortTieColumn::Unkeyable;
        }
    }
    return slot;
}

void TExStringGrid::quickSortRows(int ACol, int Start, int End)
{
    prepareSortKeys(ACol, Start, End);
    const auto forgetKeys = qScopeGuard([&] { p->sortKeys.reset(); });
    p->sortDir = p->sortSettings->Direction() == sdDescending ? -1 : 1;
    const int dir = p->sortDir;
    const int pivot = RowCount() - 2;
    QuickSortRange(
        Start, End, [&](int Mid) { copySortPivot(Mid, pivot); },
        [&](int i) { return CompareRows(ACol, pivot, i) == dir; },
        [&](int j) { return CompareRows(ACol, j, pivot) == dir; },
        [&](int i, int j) {
            if (CompareRows(ACol, i, j) != 0)
                SortSwapRows(i, j);
        });
}

void TExStringGrid::quickSortRowsIndexed(int Start, int End)
{
    const int pivot = RowCount() - 2;
    QuickSortRange(
        Start, End, [&](int Mid) { copySortPivot(Mid, pivot); },
        [&](int i) { return CompareRowsIndexed(0, pivot, i) == 1; },
        [&](int j) { return CompareRowsIndexed(0, j, pivot) == 1; }, [&](int i, int j) { SortSwapRows(i, j); });
}

// Orders rows by the values of the working cross-reference; two rows move
// only when their values differ.
void TExStringGrid::unSortRows(int Start, int End)
{
    std::vector<int>& values = p->unSortXRef;
    const auto at = [&](int Row) -> int& { return values[static_cast<size_t>(Row)]; };
    int pivot = 0;
    QuickSortRange(
        Start, End, [&](int Mid) { pivot = at(Mid); }, [&](int i) { return at(i) < pivot; },
        [&](int j) { return at(j) > pivot; },
        [&](int i, int j) {
            if (at(i) != at(j)) {
                SortSwapRows(i, j);
                std::swap(at(i), at(j));
            }
        });
}

// ---- runs ----------------------------------------------------------------------------------

namespace {

// Column 0 of every row, kept in place while the rows move under it.
struct TKeptColumn {
    std::vector<std::pair<QString, TObject*>> cells;
    void Keep(TExStringGrid& grid)
    {
        for (int r = 0; r < grid.RowCount(); ++r)
            cells.emplace_back(grid.GridCells(0, r), grid.GridObjects(0, r));
    }
    void Restore(TExStringGrid& grid) const
    {
        for (size_t r = 0; r < cells.size(); ++r) {
            grid.SetGridCells(0, static_cast<int>(r), cells[r].first);
            grid.SetGridObjects(0, static_cast<int>(r), cells[r].second);
        }
    }
};

} // namespace

void TExStringGrid::checkSortIndexes() const
{
    if (p->sortIndexes->Count() == 0)
        throw EExGridError(QStringLiteral("No indexes specified for indexed sort"));
}

// A grid with node rows sorts inside its groups, as a header click does: a
// plain sort would carry the header rows in among the data rows.
void TExStringGrid::QSort()
{
    p->sortIndexes->Clear();
    const int column = p->sortSettings->Column();
    if (column < 0)
        return;
    // a grouped grid sorts inside its groups only, also once every header
    // went: its summary rows and records standing after the groups stay
    if (HasNodeRows() || (p->groupColumn != -1 && !p->isGrouping)) {
        QSortGroup();
        return;
    }
    sortRunAround(true, [this, column](int First, int Last) { quickSortRows(column, First, Last); });
}

void TExStringGrid::QSortIndexed()
{
    checkSortIndexes();
    sortRunAround(false, [this](int First, int Last) { quickSortRowsIndexed(First, Last); });
}

void TExStringGrid::QSortGroup()
{
    const int column = p->sortSettings->Column();
    if (column < 0)
        return;
    sortRunAround(false, [this, column](int First, int Last) {
        sortNodeGroups(First, Last, [this, column](int From, int To) { quickSortRows(column, From, To); });
    });
}

void TExStringGrid::QSortGroupIndexed()
{
    checkSortIndexes();
    sortRunAround(false, [this](int First, int Last) {
        sortNodeGroups(First, Last, [this](int From, int To) { quickSortRowsIndexed(From, To); });
    });
}

void TExStringGrid::Sort(int Column, TSortDirection Direction)
{
    p->sortSettings->SetColumn(Column);
    p->sortSettings->SetDirection(Direction);
    QSort();
}

void TExStringGrid::SortByColumn(int Col)
{
    if (RowCount() <= 1)
        return;
    p->sortSettings->SetColumn(Col);
    QSort();
}

// Only the spare rows around the partition of the given range.
void TExStringGrid::QuickSort(int Col, int Left, int Right)
{
    const int oldCount = RowCount();
    Right = std::min(Right, oldCount - 1);
    Left = std::max(Left, 0);
    if (Left >= Right)
        return;
    withSpareRows(false, [&] { quickSortRows(Col, Left, Right); });
}

void TExStringGrid::QuickSortIndexed(int Left, int Right)
{
    const int oldCount = RowCount();
    Right = std::min(Right, oldCount - 1);
    Left = std::max(Left, 0);
    if (Left >= Right)
        return;
    withSpareRows(false, [&] { quickSortRowsIndexed(Left, Right); });
}

bool TExStringGrid::SortLine(int Col, int ARow1, int ARow2)
{
    const TSortDirection direction = p->sortSettings->Direction();
    for (;;) {
        const int result = CompareCells(Col, ARow1, direction, ARow2);
        if (result == p->sortDir) {
            SortSwapRows(ARow1, ARow2);
            return true;
        }
        if (result != 0 || Col >= TotalColCount() - 1)
            return false;
        ++Col;
    }
}

void TExStringGrid::QUnSort()
{
    const int count = std::min(RowCount(), p->sortXRef.Count());
    if (count < 2)
        return;
    TStructureChange change(*this);
    SplitRowSpanningMerges();
    p->unSortXRef.assign(static_cast<size_t>(count), 0);
    for (int r = 0; r < count; ++r)
        p->unSortXRef[static_cast<size_t>(r)] = p->sortXRef.GetInteger(r);
    TKeptColumn column0;
    const bool keepColumn0 = p->sortSettings->NormalCellsOnly() && FixedCols() > 0;
    if (keepColumn0)
        column0.Keep(*this);
    TUpdateBatch batch(*this);
    const auto restore = qScopeGuard([&] {
        if (keepColumn0)
            column0.Restore(*this);
    });
    unSortRows(0, count - 1);
}

// Three rows beyond the data for the pivot's copy, read without the
// display-text events, emptied again and removed also when Work throws. Their
// cells are emptied, never freed: the pivot's copy shares its objects.
void TExStringGrid::withSpareRows(bool ClearStale, const std::function<void()>& Work)
{
    // rows move one by one: a range over rows would be torn apart
    TStructureChange change(*this);
    SplitRowSpanningMerges();
    // one reading of the locale for the whole run, not one per comparison
    const platform::FormatSettingsSnapshot locale;
    p->sortFormat = FormatSettings();
    const auto forgetFormat = qScopeGuard([&] { p->sortFormat.reset(); });
    const int oldCount = RowCount();
    const bool stale = ClearStale && oldCount < p->maxRowCount - NumHiddenRows();
    setRowCountInPlace(oldCount + SpareRows);
    const auto removeSpares = qScopeGuard([&] {
        for (int r = oldCount; r < oldCount + SpareRows; ++r)
            emptyStoredRow(r);
        setRowCountInPlace(oldCount);
    });
    if (stale) {
        for (int r = oldCount; r < oldCount + SpareRows; ++r)
            emptyStoredRow(r);
    }
    SetNormalRowCount(oldCount);
    Work();
}

void TExStringGrid::sortRunAround(bool PlainQSort, const std::function<void(int, int)>& Partition)
{
    const TSortSettings& ss = *p->sortSettings;
    const TNavigation& nav = *p->navigation;
    if (RowCount() != p->sortXRef.Count())
        InitSortXRef();
    TKeptColumn column0;
    const bool keepColumn0 = ss.NormalCellsOnly() && FixedCols() > 0;
    if (keepColumn0)
        column0.Keep(*this);
    const int topRow = TopRow();
    const bool footerShown = p->floatingFooter->Visible();
    // the footer, set aside while the rows move (inside node groups too), is
    // calculated again: the ranges over rows the sort split count their
    // cells one by one
    const auto repaintPanels = qScopeGuard([&] {
        if (footerShown) {
            CalcFooter(-1);
            FooterPanel()->update();
        }
        if (PlainQSort)
            repaintSearchPanel();
    });
    // once the footer rows are back: the row kept by number may be a title
    // or footer row now, or the spare rows' place for a current cell parked
    // while no record shows
    const auto settle = qScopeGuard([this] { settleCurrentCell(); });
    TUpdateBatch batch(*this);
    TFootersAside footers(*p->floatingFooter, p->fixedFooters);
    const int fixedFooters = footers.Count();
    const auto restore = qScopeGuard([&] {
        if (keepColumn0)
            column0.Restore(*this);
        if (nav.KeepScrollOnSort())
            SetTopRow(std::min(topRow, std::max(RowCount() - 1, 0)));
    });
    const int row = Row();
    withSpareRows(true, [&] {
        p->sortRow = Row();
        if (nav.MoveRowOnSort())
            SetRow(RowCount() - (PlainQSort ? 4 : 3));
        Partition(FixedRows(), RowCount() - fixedFooters - SpareRows - 1);
        for (int r = RowCount() - SpareRows; r < RowCount(); ++r)
            emptyStoredRow(r);
        const bool entered = p->entered;
        p->entered = false;
        if (!PlainQSort || !p->mouseActions->DisjunctRowSelect()) {
            if (nav.MoveRowOnSort()) {
                SetRow(p->sortRow);
                p->oldRowSel = -1;
            } else {
                SetRow(row);
            }
        }
        p->entered = entered;
    });
    if (PlainQSort && OnRowChanged && !nav.MoveRowOnSort())
        OnRowChanged(this, row, Row());
}

// Rows below each expanded node of the deepest level, within its span; the
// node rows themselves and rows of other levels stay.
void TExStringGrid::sortNodeGroups(int First, int Last, const std::function<void(int, int)>& SortRange)
{
    int deepest = -1;
    for (int r = First; r <= Last; ++r)
        if (IsNode(r))
            deepest = std::max(deepest, GetNodeLevel(r));
    if (deepest < 0)
        return;
    for (int r = First; r <= Last; ++r) {
        if (!IsNode(r) || GetNodeLevel(r) != deepest || GetNodeState(r))
            continue;
        if (GetNodeSpan(r) <= 2)
            continue;
        // the rows shown of the group: a row hidden inside it since it was
        // made leaves the span reaching into the next group
        const int end = std::min(shownBlockEnd(r), Last + 1);
        if (end - r > 2)
            SortRange(r + 1, end - 1);
    }
}
