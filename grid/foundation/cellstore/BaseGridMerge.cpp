// Merged ranges: the queries that find a cell's range and base cell, merging
// and splitting, the keys and wheel steps that move out of a range, and the
// repaint of ranges that reach into the fixed cells.

#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/cellstore/BaseGridPrivate.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <unordered_map>

// ---- queries ----

bool TBaseGrid::IsMergedCell(int c, int r) const
{
    if (!HasCellProperties(c, r))
        return false;
    const TCellProperties* props = propertiesAt(c, r);
    return props->CellSpanX() > 0 || props->CellSpanY() > 0;
}

bool TBaseGrid::IsMergedNonBaseCell(int c, int r) const
{
    return IsMergedCell(c, r) && !propertiesAt(c, r)->IsBaseCell();
}

bool TBaseGrid::IsXMergedCell(int c, int r) const
{
    return CellSpan(c, r).X > 0;
}

bool TBaseGrid::IsYMergedCell(int c, int r) const
{
    return CellSpan(c, r).Y > 0;
}

bool TBaseGrid::IsBaseCell(int c, int r) const
{
    return !HasCellProperties(c, r) || propertiesAt(c, r)->IsBaseCell();
}

TPoint TBaseGrid::BaseCell(int c, int r) const
{
    if (!HasCellProperties(c, r))
        return {c, r};
    return propertiesAt(c, r)->GetBaseCell(c, r);
}

bool TBaseGrid::ResolveBaseCell(int c, int r, int& bc, int& br) const
{
    bc = c;
    br = r;
    if (IsBaseCell(c, r))
        return true;
    const TPoint base = BaseCell(c, r);
    bc = base.X;
    br = base.Y;
    return false;
}

TPoint TBaseGrid::CellSpan(int c, int r) const
{
    if (!HasCellProperties(c, r))
        return {0, 0};
    const TCellProperties* props = propertiesAt(c, r);
    if (props->CellSpanX() == -1 || props->CellSpanY() == -1)
        return {0, 0};
    const TPoint base = props->GetBaseCell(c, r);
    const TCellProperties* baseProps = HasCellProperties(base.X, base.Y) ? propertiesAt(base.X, base.Y) : props;
    return {std::max(baseProps->CellSpanX(), 0), std::max(baseProps->CellSpanY(), 0)};
}

TPoint TBaseGrid::CellExt(int c, int r) const
{
    const TPoint span = CellSpan(c, r);
    if (span.X == 0 && span.Y == 0)
        return {0, 0};
    const TPoint base = BaseCell(c, r);
    return {base.X + span.X - c, base.Y + span.Y - r};
}

TGridRect TBaseGrid::FullCell(int c, int r) const
{
    const TPoint base = BaseCell(c, r);
    const TPoint span = CellSpan(c, r);
    return {base.X, base.Y, base.X + span.X, base.Y + span.Y};
}

int TBaseGrid::MinRowSpan(int ARow) const
{
    int result = RowCount();
    for (int c = 0; c < ColCount(); ++c) {
        const int span = CellSpan(c, ARow).Y;
        if (span > 0 && span < result)
            result = span;
    }
    return result;
}

int TBaseGrid::MaxRowSpan(int ARow) const
{
    int result = 0;
    for (int c = 0; c < ColCount(); ++c)
        result = std::max(result, CellSpan(c, ARow).Y);
    return result;
}

bool TBaseGrid::RowSpanIdentical(int ARow1, int ARow2) const
{
    bool found = false;
    for (int c = 0; c < ColCount(); ++c) {
        if (CellSpan(c, ARow1).Y <= 0 || CellSpan(c, ARow2).Y <= 0)
            continue;
        found = true;
        if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y)
            return false;
    }
    return found;
}

bool TBaseGrid::ColSpanIdentical(int ACol1, int ACol2) const
{
    bool found = false;
    for (int r = 0; r < RowCount(); ++r) {
        const int span1 = CellSpan(ACol1, r).X;
        const int span2 = CellSpan(ACol2, r).X;
        if (span1 > 0 && span2 > 0) {
            found = true;
            if (BaseCell(ACol1, r).X != BaseCell(ACol2, r).X)
                return false;
        } else if (span1 != span2) {
            return false;
        }
    }
    return found;
}

// ---- merge and split ----

namespace {

void unmergeProperties(TCellProperties* props)
{
    props->SetIsBaseCell(true);
    props->SetCellSpanX(-1);
    props->SetCellSpanY(-1);
    props->SetMergeId(0);
}

} // namespace


void TBaseGrid::MergeCells(int c, int r, int spanx, int spany)
{
    EndEditBeforeReshape();
    if (c < 0 || r < 0 || c >= TotalColCount() || r >= RowCount())
        return;
    ++p->mergeCount;
    spanx = std::min(spanx, TotalColCount() - c);
    spany = std::min(spany, RowCount() - r);
    const int id = ++p->lastMergeId;
    for (int i = c; i < c + spanx; ++i)
        for (int j = r; j < r + spany; ++j) {
            TCellProperties* props = CellProperties(i, j);
            props->SetMergeId(spanx * spany > 1 ? id : 0);
            const bool base = i == c && j == r;
            props->SetIsBaseCell(base);
            props->SetCellSpanX(base ? spanx - 1 : i - c);
            props->SetCellSpanY(base ? spany - 1 : j - r);
        }
    for (int i = c; i < c + spanx; ++i)
        for (int j = r; j < r + spany; ++j)
            RepaintCell(DisplColIndex(i), j);
}

void TBaseGrid::SplitCells(int c, int r)
{
    EndEditBeforeReshape();
    if (c < 0 || r < 0 || c >= TotalColCount() || r >= RowCount())
        return;
    const TGridRect range = FullCell(c, r);
    const bool merged = HasCellProperties(c, r) && propertiesAt(range.Left, range.Top) != nullptr &&
                        propertiesAt(range.Left, range.Top)->CellSpanX() != -1;
    if (merged) {
        const int id = propertiesAt(range.Left, range.Top)->MergeId();
        for (int i = range.Left; i <= range.Right; ++i)
            for (int j = range.Top; j <= range.Bottom; ++j)
                RepaintCell(DisplColIndex(i), j);
        for (int i = range.Left; i <= range.Right; ++i)
            for (int j = range.Top; j <= range.Bottom; ++j)
                unmergeProperties(CellProperties(i, j));
        // the range's cells in hidden rows are split with it, so that they do
        // not come back merged when their rows are shown again
        if (id && p->splitMergeIds)
            p->splitMergeIds->insert(id);
        else if (id)
            for (const TOutsideCell& cell : OutsideCells())
                if (cell.props->MergeId() == id)
                    unmergeProperties(cell.props);
    }
    --p->mergeCount;
}

void TBaseGrid::SplitCellsTogether(const std::function<void()>& Splits)
{
    if (p->splitMergeIds) {
        Splits();
        return;
    }
    std::set<int> ids;
    p->splitMergeIds = &ids;
    try {
        Splits();
    } catch (...) {
        p->splitMergeIds = nullptr;
        throw;
    }
    p->splitMergeIds = nullptr;
    if (ids.empty())
        return;
    for (const TOutsideCell& cell : OutsideCells())
        if (ids.contains(cell.props->MergeId()))
            unmergeProperties(cell.props);
}

// ---- ranges that follow their cells ----

namespace {

struct TFoundRange {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    std::vector<std::pair<int, int>> cells;

    void add(int c, int r)
    {
        left = std::min(left, c);
        top = std::min(top, r);
        right = std::max(right, c);
        bottom = std::max(bottom, r);
        // most ranges span two cells: one allocation, not two
        if (cells.empty())
            cells.reserve(2);
        cells.emplace_back(c, r);
    }
    bool whole() const
    {
        const size_t area = size_t(right - left + 1) * size_t(bottom - top + 1);
        return cells.size() >= 2 && cells.size() == area;
    }
};

} // namespace

// The cells of merged ranges found in the store, by the range's identity.
// By merge id: a full pass meets every range of the grid, tens of thousands
// of them in a big grid, in no order that matters.
struct TBaseGrid::FoundRanges {
    std::unordered_map<int, TFoundRange> byId;
};

std::vector<TBaseGrid::TOutsideCell> TBaseGrid::OutsideCells() const
{
    return {};
}

void TBaseGrid::BeginStructureChange()
{
    if (p->structureChanges == 0) {
        EndEditBeforeReshape();
        p->structureSeams.clear();
        ReshapeBegins();
    }
    ++p->structureChanges;
}

void TBaseGrid::BeginRowStructureChange(const std::vector<int>& Seams)
{
    const bool outermost = p->structureChanges == 0;
    BeginStructureChange();
    if (outermost)
        p->structureSeams = Seams;
}

void TBaseGrid::AddStructureSeams(const std::vector<int>& Seams)
{
    // an open change with no seams follows every range already
    if (p->structureChanges > 0 && !p->structureSeams.empty())
        p->structureSeams.insert(p->structureSeams.end(), Seams.begin(), Seams.end());
}

void TBaseGrid::EndEditBeforeReshape() {}

void TBaseGrid::ReshapeBegins() {}

void TBaseGrid::ReshapeEnded() {}

void TBaseGrid::EndStructureChange()
{
    if (--p->structureChanges != 0)
        return;
    std::vector<int> seams;
    seams.swap(p->structureSeams);
    if (seams.empty())
        FollowMergedCells();
    else
        followRangesNear(seams);
    ReshapeEnded();
}

namespace {

// Whether the columns, in order, follow one another without a gap.
bool consecutive(const std::set<int>& cols)
{
    return !cols.empty() && *cols.rbegin() - *cols.begin() + 1 == int(cols.size());
}

// Whether a range is still whole after its cells moved: its shown cells fill
// a rectangle and every outside row of it covers the same columns; with no
// shown cell, each outside row covers one run of columns, the same in all.
bool rangeWhole(const TFoundRange* shown, const std::map<int, std::set<int>>& outsideCols)
{
    if (shown && !shown->whole())
        return false;
    std::set<int> expected;
    if (shown)
        for (int c = shown->left; c <= shown->right; ++c)
            expected.insert(c);
    else if (!outsideCols.empty())
        expected = outsideCols.begin()->second;
    if (!shown && !consecutive(expected))
        return false;
    for (const auto& [row, cols] : outsideCols)
        if (cols != expected)
            return false;
    return true;
}

} // namespace

void TBaseGrid::FollowMergedCells()
{
    if (p->lastMergeId == 0 || p->structureChanges > 0)
        return;
    FoundRanges found;
    auto& ranges = found.byId;
    ranges.reserve(size_t(std::max(p->mergeCount, 0)));
    for (int c = 0; c < TotalColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r)
            if (HasCellProperties(c, r))
                if (const int id = propertiesAt(c, r)->MergeId())
                    ranges[id].add(c, r);
    // the columns each range's cells in the outside rows sit in: a column
    // swap or move takes them along as it does the shown cells
    const std::vector<TOutsideCell> outside = OutsideCells();
    std::map<int, std::map<int, std::set<int>>> outsideCols;
    for (const TOutsideCell& cell : outside)
        if (const int id = cell.props->MergeId())
            outsideCols[id][cell.row].insert(cell.col);
    FoundRanges splitRanges;
    auto& split = splitRanges.byId;
    for (const auto& [id, cols] : outsideCols) {
        const auto kept = ranges.find(id);
        if (!rangeWhole(kept == ranges.end() ? nullptr : &kept->second, cols))
            split[id];
    }
    const bool baseMoved = settleRanges(found, splitRanges);
    // A range whose base is another cell now counts another cell's text. A
    // range reaching into outside rows is counted there by real rows and
    // columns: which of its outside cells are covered depends on where its
    // cells now lie, and any row or column move may change that.
    const bool reachesOutside =
        std::ranges::any_of(outsideCols, [&split](const auto& range) { return !split.count(range.first); });
    if (split.empty() && !baseMoved && !reachesOutside)
        return;
    for (const TOutsideCell& cell : outside)
        if (split.count(cell.props->MergeId()))
            unmergeProperties(cell.props);
    RangesSplit();
}

// Each range in Ranges is merged again over its cells, top left cell as
// base, when they form a whole rectangle of two cells or more and it is not
// named in Split already; any other is split and named in Split. Returns
// whether a range's base cell changed.
bool TBaseGrid::settleRanges(const FoundRanges& Ranges, FoundRanges& Split)
{
    bool baseMoved = false;
    for (const auto& [id, range] : Ranges.byId) {
        if (Split.byId.count(id) || !range.whole()) {
            Split.byId[id];
            for (const auto& [c, r] : range.cells) {
                unmergeProperties(propertiesAt(c, r));
                RepaintCell(DisplColIndex(c), r);
            }
            continue;
        }
        for (const auto& [c, r] : range.cells) {
            TCellProperties* props = propertiesAt(c, r);
            const bool base = c == range.left && r == range.top;
            baseMoved = baseMoved || props->IsBaseCell() != base;
            props->SetIsBaseCell(base);
            props->SetCellSpanX(base ? range.right - range.left : c - range.left);
            props->SetCellSpanY(base ? range.bottom - range.top : r - range.top);
        }
    }
    return baseMoved;
}

// Whole rows moved, came or went next to the seams: a range none of whose
// cells stands in a seam row or next to one kept every neighbour row of its
// cells, so it is as whole as before. The ranges met there are gathered over
// every row their cells reach from the seams (a range lies in rows that
// follow one another, except where a seam cut it) and followed as a full pass
// would. Ranges that reach into the cells kept outside the store are
// followed by the full pass.
void TBaseGrid::followRangesNear(const std::vector<int>& Seams)
{
    if (p->lastMergeId == 0)
        return;
    if (!OutsideCells().empty()) {
        FollowMergedCells();
        return;
    }
    const int cols = TotalColCount();
    const int rows = RowCount();
    const auto mergeId = [this](int c, int r) {
        return HasCellProperties(c, r) ? propertiesAt(c, r)->MergeId() : 0;
    };
    std::set<int> near;
    for (const int seam : Seams)
        for (int r = std::max(0, seam - 1); r <= seam + 1 && r < rows; ++r)
            near.insert(r);
    std::set<int> wanted;
    for (const int r : near)
        for (int c = 0; c < cols; ++c)
            if (const int id = mergeId(c, r))
                wanted.insert(id);
    if (wanted.empty())
        return;
    const auto holdsWanted = [&](int r) {
        for (int c = 0; c < cols; ++c)
            if (wanted.count(mergeId(c, r)))
                return true;
        return false;
    };
    std::set<int> reached = near;
    for (const int r : near) {
        for (int up = r - 1; up >= 0 && !reached.count(up) && holdsWanted(up); --up)
            reached.insert(up);
        for (int down = r + 1; down < rows && !reached.count(down) && holdsWanted(down); ++down)
            reached.insert(down);
    }
    FoundRanges found;
    for (const int r : reached)
        for (int c = 0; c < cols; ++c)
            if (const int id = mergeId(c, r); id && wanted.count(id))
                found.byId[id].add(c, r);
    FoundRanges split;
    if (settleRanges(found, split) || !split.byId.empty())
        RangesSplit();
}

void TBaseGrid::RangesSplit() {}

int TBaseGrid::UndoCellTag(int c, int r)
{
    if (c < 0 || r < 0 || c >= TotalColCount() || r >= RowCount())
        return 0;
    return GiveUndoTag(*CellProperties(c, r));
}

int TBaseGrid::GiveUndoTag(TCellProperties& Props)
{
    if (Props.UndoTag() == 0)
        Props.SetUndoTag(++p->lastUndoTag);
    return Props.UndoTag();
}

int TBaseGrid::HeldUndoTag(int c, int r) const
{
    if (c < 0 || r < 0 || c >= TotalColCount() || r >= RowCount())
        return 0;
    const TCellProperties* props = propertiesAt(c, r);
    return props ? props->UndoTag() : 0;
}

std::vector<TPoint> TBaseGrid::UndoTagPlaces() const
{
    std::vector<TPoint> places(static_cast<size_t>(p->lastUndoTag) + 1, TPoint{-1, -1});
    const int cols = TotalColCount();
    const int rows = RowCount();
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (const TCellProperties* props = propertiesAt(c, r); props && props->UndoTag() > 0) {
                const auto tag = static_cast<size_t>(props->UndoTag());
                if (tag >= places.size())
                    places.resize(tag + 1, TPoint{-1, -1});
                // a record held by two cells is found where a walk meets it first
                if (places[tag].X < 0)
                    places[tag] = TPoint{c, r};
            }
    return places;
}

void TBaseGrid::SplitRowSpanningMerges()
{
    if (p->lastMergeId == 0)
        return;
    std::set<int> outside;
    const std::vector<TOutsideCell> kept = OutsideCells();
    for (const TOutsideCell& cell : kept)
        if (cell.props->MergeId())
            outside.insert(cell.props->MergeId());
    std::map<int, std::set<int>> rowsOf;
    for (int c = 0; c < TotalColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r)
            if (HasCellProperties(c, r))
                if (const int id = propertiesAt(c, r)->MergeId())
                    rowsOf[id].insert(r);
    std::set<int> split;
    for (const auto& [id, rows] : rowsOf)
        if (rows.size() > 1 || outside.count(id))
            split.insert(id);
    if (split.empty())
        return;
    for (int c = 0; c < TotalColCount(); ++c)
        for (int r = 0; r < RowCount(); ++r)
            if (HasCellProperties(c, r) && split.count(propertiesAt(c, r)->MergeId())) {
                unmergeProperties(propertiesAt(c, r));
                RepaintCell(DisplColIndex(c), r);
            }
    for (const TOutsideCell& cell : kept)
        if (split.count(cell.props->MergeId()))
            unmergeProperties(cell.props);
    RangesSplit();
}

// ---- navigation ----

void TBaseGrid::SnapToBaseCell()
{
    if (!HasCellProperties(RealColIndex(Col()), Row()))
        return;
    const TPoint base = ShownBaseCell(Col(), Row());
    if (base.X >= FixedCols())
        SetCol(base.X);
    if (base.Y >= FixedRows())
        SetRow(base.Y);
}

// Moves the current cell to the edge of its merged range in the direction of
// the key, so that the grid's own step of that key leaves the range.
void TBaseGrid::stepOutOfRange(Word key)
{
    if (!HasCellProperties(RealColIndex(Col()), Row()))
        return;
    const TGridRect range = ShownCellRange(Col(), Row());
    const TPoint span{range.Right - range.Left, range.Bottom - range.Top};
    const int bc = range.Left;
    const int br = range.Top;
    switch (key) {
    case VK_RIGHT: {
        const int last = bc + span.X;
        if (last >= Col() && Col() < ColCount() - 1 && bc < ColCount() - 1 && last < ColCount())
            SetCol(last);
        break;
    }
    case VK_DOWN: {
        const int last = br + span.Y;
        if (last >= Row() && Row() < RowCount() - 1 && br < RowCount() - 1 && last < RowCount())
            SetRow(last);
        break;
    }
    case VK_UP:
        if (br < Row() && Row() > FixedRows() && br >= FixedRows())
            SetRow(br);
        break;
    case VK_LEFT:
        if (bc < Col() && Col() > FixedCols() && bc >= FixedCols())
            SetCol(bc);
        break;
    default:
        break;
    }
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_NEXT && VisibleRowCount() + TopRow() - FixedRows() == RowCount() - 1 && p->hideLastRow &&
        RowCount() > 1 && RowCount() - 2 >= FixedRows())
        SetRow(RowCount() - 2);
    // A key that leaves the current cell where it is (F2 opening the editor
    // on a covered cell the caller made current) keeps it there.
    const int col = Col();
    const int row = Row();
    stepOutOfRange(Key);
    TStringGrid::KeyDown(Key, Shift);
    if (Col() != col || Row() != row)
        SnapToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos)
{
    const bool handled = TStringGrid::DoMouseWheelDown(Shift, MousePos);
    if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && p->hideLastRow)
        SetTopRow(TopRow() + 1);
    SnapToBaseCell();
    return handled;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos)
{
    const bool handled = TStringGrid::DoMouseWheelUp(Shift, MousePos);
    SnapToBaseCell();
    return handled;
}

void TBaseGrid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    repaintMergedFixedCols();
    repaintMergedFixedRows();
}

void TBaseGrid::repaintMergedFixedCols()
{
    const int last = std::min(TopRow() + VisibleRowCount(), RowCount() - 1);
    for (int c = 0; c < FixedCols(); ++c)
        for (int r = TopRow(); r <= last; ++r)
            if (IsMergedCell(RealColIndex(c), r))
                RepaintCell(c, r);
}

void TBaseGrid::repaintMergedFixedRows()
{
    const int last = std::min(LeftCol() + VisibleColCount(), ColCount() - 1);
    for (int r = 0; r < FixedRows(); ++r)
        for (int c = LeftCol(); c <= last; ++c)
            if (IsMergedCell(RealColIndex(c), r))
                RepaintCell(c, r);
}
