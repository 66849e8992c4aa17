// The whole store of a grid kept for the Undo step of a load a user's act makes.

#include "grid/services/files/ExGridWholeStore.h"

#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/core/text/StringList.h"

#include <algorithm>
#include <map>

namespace gridfiles {

namespace {

// A copy that stands for the cell while the original stays in the grid:
// looks, marks, merged range and identity; the cell graphic stays with the
// original, which owns it.
TCellProperties* copyOf(TExStringGrid& Grid, const TCellProperties* Source, int ACol, int ARow)
{
    // A cell without properties gives null, which the store keeps as an entry of its own.
    if (!Source)
        return nullptr;
    auto* copy = new TCellProperties(&Grid, ACol, ARow);
    copy->Assign(*Source);
    // These three are set after Assign, so they match the source whatever Assign does with them.
    copy->SetMergeId(Source->MergeId());
    copy->SetUndoTag(Source->UndoTag());
    copy->SetCalcType(Source->CalcType());
    return copy;
}

// The history stays as it is while the store changes under it: the grid's
// reshapes on the way would otherwise drop or rename its steps.
class HistoryAside {
public:
    // The history is read into m_history before the body detaches it from the grid.
    explicit HistoryAside(TExStringGrid& Grid) : m_grid(Grid), m_history(Grid.UndoRedo()) { Grid.SetUndoRedo(nullptr); }
    // Runs on an exception too, so a load that throws still leaves the grid with its history.
    ~HistoryAside() { m_grid.SetUndoRedo(m_history); }
    HistoryAside(const HistoryAside&) = delete;
    HistoryAside& operator=(const HistoryAside&) = delete;

private:
    TExStringGrid& m_grid;
    TExGridUndoRedo* m_history;
};

} // namespace

void KeptWholeStore::LoadAsOneStep(TExStringGrid& Grid, const std::function<bool()>& Load)
{
    // Taken before the block below, inside which the grid holds no history.
    TExGridUndoRedo* history = Grid.UndoRedo();
    if (!history) {
        Load();
        return;
    }
    // Copied before Load changes anything; if Load throws or returns false, this pointer is the
    // last owner and the copies are freed with it.
    auto kept = std::make_shared<KeptWholeStore>(Grid);
    bool loaded = false;
    {
        // The inner block ends before the step is registered, so the grid has its history back by
        // then.
        const HistoryAside aside(Grid);
        loaded = Load();
    }
    if (loaded)
        history->RegisterWholeStore(std::move(kept));
}

KeptWholeStore::KeptWholeStore(TExStringGrid& Grid) : m_grid(Grid)
{
    Store& s = m_kept;
    s.cols = Grid.AllColCount();
    s.rows = Grid.AllRowCount();
    s.fixedRows = Grid.FixedRows();
    s.footers = Grid.FixedFooters();
    for (int c = 0; c < s.cols; ++c)
        if (Grid.IsHiddenColumn(c))
            s.hiddenCols.push_back(c);
    // the hidden records keep their cells' properties in their records
    std::map<int, const TGridItem*> hidden;
    for (int k = 0; k < Grid.NumHiddenRows(); ++k)
        if (const TGridItem* item = Grid.HiddenRowItem(k))
            hidden.emplace(item->Idx(), item);
    s.texts.reserve(size_t(s.rows) * size_t(s.cols));
    s.props.reserve(size_t(s.rows) * size_t(s.cols));
    for (int r = 0; r < s.rows; ++r) {
        const auto record = hidden.find(r);
        if (record != hidden.end())
            s.hiddenRows.push_back(r);
        // A hidden record has no displayed index; the -1 is never used, since the branch for
        // hidden records is taken first.
        const int shown = record == hidden.end() ? Grid.DisplRowIndex(r) : -1;
        for (int c = 0; c < s.cols; ++c) {
            s.texts.push_back(Grid.AllGridCells(c, r));
            const TCellProperties* props = nullptr;
            if (record != hidden.end()) {
                const TStringList* cells = record->second->Items();
                // A record's list can be shorter than the column count; cells past its end count
                // as having no properties.
                props = c < cells->Count() ? dynamic_cast<const TCellProperties*>(cells->Objects(c)) : nullptr;
            } else if (Grid.HasCellProperties(c, shown)) {
                props = Grid.CellProperties(c, shown);
            }
            // Pushed even when null, so that props and texts share one index: with 4 columns,
            // column 3 of row 2 is entry 2 * 4 + 3 = 11.
            s.props.push_back(copyOf(Grid, props, c, r));
        }
    }
}

KeptWholeStore::~KeptWholeStore() { m_kept.freeProps(); }

void KeptWholeStore::Store::freeProps()
{
    for (TCellProperties* each : props)
        delete each;
    props.clear();
}

void KeptWholeStore::SwapWithGrid()
{
    const HistoryAside aside(m_grid);
    // Must come before put, which deletes any properties it still finds in the grid's cells.
    Store shown = takeShown();
    put(m_kept);
    // put has emptied m_kept.props by now, so the assignment loses no owned pointer.
    m_kept = std::move(shown);
}

KeptWholeStore::Store KeptWholeStore::takeShown() const
{
    TExStringGrid& g = m_grid;
    Store s;
    for (int k = 0; k < g.NumHiddenRows(); ++k)
        if (const TGridItem* item = g.HiddenRowItem(k))
            s.hiddenRows.push_back(item->Idx());
    // put hides from the back of this list and needs it ascending, each row named once.
    std::sort(s.hiddenRows.begin(), s.hiddenRows.end());
    s.hiddenRows.erase(std::unique(s.hiddenRows.begin(), s.hiddenRows.end()), s.hiddenRows.end());
    for (int c = 0; c < g.AllColCount(); ++c)
        if (g.IsHiddenColumn(c))
            s.hiddenCols.push_back(c);
    // Only after the hidden indexes are noted: from here on the counts and cell indexes cover
    // every row and column.
    g.UnHideRowsAll();
    g.UnHideColumnsAll();
    s.cols = g.ColCount();
    s.rows = g.RowCount();
    s.fixedRows = g.FixedRows();
    s.footers = g.FixedFooters();
    s.texts.reserve(size_t(s.rows) * size_t(s.cols));
    s.props.reserve(size_t(s.rows) * size_t(s.cols));
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            s.texts.push_back(g.GridCells(c, r));
            // Swapping in null hands the cell's own object to the store, not a copy, so its
            // identity survives.
            s.props.push_back(g.SwapCellProperties(c, r, nullptr));
        }
    return s;
}

void KeptWholeStore::put(Store& Kept) const
{
    TExStringGrid& g = m_grid;
    g.SetColCount(Kept.cols);
    g.SetRowCount(Kept.rows);
    g.SetFixedFooters(Kept.footers);
    // At least one row stays unfixed: 3 kept rows allow 2 fixed ones, 1 or 0 rows allow none.
    g.SetFixedRows(std::min(Kept.fixedRows, std::max(Kept.rows - 1, 0)));
    for (int r = 0; r < Kept.rows; ++r)
        for (int c = 0; c < Kept.cols; ++c) {
            const size_t at = size_t(r) * size_t(Kept.cols) + size_t(c);
            g.SetGridCells(c, r, Kept.texts[at]);
            if (TCellProperties* props = Kept.props[at]) {
                props->SetOwnerCol(c);
                props->SetOwnerRow(r);
            }
            // Ownership passes to the grid and the entry becomes null; whatever the cell held
            // before is deleted.
            delete g.SwapCellProperties(c, r, std::exchange(Kept.props[at], nullptr));
        }
    Kept.props.clear();
    // Hiding waits until the cells are filled, because the loop above addresses them with
    // everything shown.
    for (const int c : Kept.hiddenCols)
        g.HideColumn(c);
    // from the last up: each real index is a shown row until it is hidden
    for (auto r = Kept.hiddenRows.rbegin(); r != Kept.hiddenRows.rend(); ++r)
        g.HideRow(*r);
    g.Invalidate();
}

} // namespace gridfiles
