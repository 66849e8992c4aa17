// The grid against the record model: fixed seeds of generated acts, and the
// smallest act lists that once broke an invariant, kept by name.

#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/GroupActs.h"
#include "tests/grid/model/NamedActs.h"
#include "tests/grid/model/RowSetActs.h"
#include "tests/grid/model/TransferActs.h"

#include "grid/engine/ExGrid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace gridmodel;

constexpr int actsPerSeed = 200;

// Even seeds play on a grid with a second title row, odd ones on one: the
// choice takes nothing from the source, so a seed plays the same acts with
// either. GRID_ACTS_TITLE_ROWS=1 or 2 plays every seed with that many.
int titleRowsOf(uint32_t seed)
{
    const char* forced = std::getenv("GRID_ACTS_TITLE_ROWS");
    if (forced && (std::string(forced) == "1" || std::string(forced) == "2"))
        return std::atoi(forced);
    return seed % 2 == 0 ? 2 : 1;
}

class GridActsSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(GridActsSeeds, EveryActKeepsTheGridTrueToTheRecords)
{
    const uint32_t seed = GetParam();
    const int titleRows = titleRowsOf(seed);
    SeededSource source(seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 6, 5, true, titleRows);
    const StartState state = drawStartState(source, grid, model);
    ASSERT_EQ(checkGrid(*grid.grid, model), QString()) << startStateName(state) << ", title rows " << titleRows;
    const PlayResult result = playActs(source, grid, model);
    if (result.failure.isEmpty())
        return;
    const auto start = [seed, titleRows](ModelGrid& g, Model& m) {
        SeededSource again(seed, actsPerSeed * 8);
        setUp(g, m, again, 6, 5, true, titleRows);
        drawStartState(again, g, m);
    };
    ADD_FAILURE() << "seed " << seed << ", " << titleRows << " title rows, from " << startStateName(state) << ", "
                  << shrunkFailure(result, start);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridActsSeeds, ::testing::Range(uint32_t(1), uint32_t(31)));

// Seeds of the wider sweep whose rows, moved beside hidden or filtered rows
// at the top of the records, came back elsewhere or lost the history on Undo.
INSTANTIATE_TEST_SUITE_P(RowMovesBesideHidden, GridActsSeeds,
                         ::testing::Values(132u, 154u, 237u, 1007u, 1073u, 1107u, 1128u, 1138u, 1154u, 1186u));

// More seeds on demand: GRID_ACTS_SEEDS=first-last plays that range too
// (none when unset, so CTest plays the fixed seeds only).
std::vector<uint32_t> sweptSeeds()
{
    const char* range = std::getenv("GRID_ACTS_SEEDS");
    unsigned first = 0;
    unsigned last = 0;
    std::vector<uint32_t> seeds;
    if (range && std::sscanf(range, "%u-%u", &first, &last) == 2)
        for (unsigned seed = first; seed <= last; ++seed)
            seeds.push_back(seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Swept, GridActsSeeds, ::testing::ValuesIn(sweptSeeds()));

// Grids of thousands of rows, so that an act whose cost grows faster than
// its rows shows as a slow seed (and as a time-out of the fuzz target).
constexpr int largeRows = 3000;
constexpr int largeActs = 40;

class GridActsLargeSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(GridActsLargeSeeds, EveryActKeepsALargeGridTrueToTheRecords)
{
    SeededSource source(GetParam(), largeActs * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, largeRows, 5, true);
    const PlayResult result = playActs(source, grid, model);
    EXPECT_EQ(result.failure, QString()) << "seed " << GetParam() << "\n" << result.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridActsLargeSeeds, ::testing::Range(uint32_t(1), uint32_t(4)));

} // namespace

namespace {

using namespace gridmodel;

Act act(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0, const QString& text = {})
{
    return Act{kind, a, b, c, d, text};
}

// Notes with the characters markup escapes and with entities and markup of
// their own, highlighting on "pump" (matching case), then the acts.
std::vector<Act> highlightedNotes(std::vector<Act> then)
{
    static const QStringList notes = {QStringLiteral("a&b pump1"),    QStringLiteral("pump2 \"q\""),
                                      QStringLiteral("x<y pump3"),    QStringLiteral("pump4 R&amp;D"),
                                      QStringLiteral("<b>pump5</b>"), QStringLiteral("pump6 x>y")};
    std::vector<Act> acts;
    for (int row = 0; row < int(notes.size()); ++row)
        acts.push_back(act(ActKind::SetCell, 4, row, 0, 0, notes[row]));
    acts.push_back(act(ActKind::HighlightOn, 0, 1));
    acts.insert(acts.end(), then.begin(), then.end());
    return acts;
}

// The smallest act lists that once broke an invariant, each played from the
// grid its seed sets up.

const std::vector<NamedActs>& namedActLists()
{
    using K = ActKind;
    constexpr int persistent = int(MarkedBetween::Count);
    static const std::vector<NamedActs> lists = {
        // rows hidden and shown in one pass over the grid
        {"rows hidden as a range over a hidden and a filtered row, all shown", 3,
         {act(K::HideRow, 2), act(K::FilterOn, 1), act(K::HideRows, 0, 4), act(K::UnHideRowsAll)}},
        {"every other row hidden, a range hidden over them, rows shown one by one", 5,
         {act(K::HideRow, 1), act(K::HideRow, 3), act(K::HideRows, 2, 3), act(K::UnHideRow, 3), act(K::UnHideRow, 1),
          act(K::UnHideRowsAll)}},
        {"a merged range hidden in part by a range, rows shown again", 7,
         {act(K::MergeCells, 1, 1, 2, 3), act(K::HideRows, 2, 2), act(K::InsertRows, 1, 2), act(K::UnHideRowsAll)}},
        {"groups contracted and expanded, then a range hidden and shown", 4,
         {act(K::Group, 2, 0, 0, 0), act(K::ContractAll), act(K::ExpandAll), act(K::UnGroup), act(K::HideRows, 1, 2),
          act(K::UnHideRowsAll)}},
        // merged ranges cut by row and column acts
        {"merge then sort", 2, {act(K::MergeCells, 2, 3, 1, 2), act(K::Sort, 0, 1)}},
        {"merge then insert a row inside", 10, {act(K::MergeCells, 2, 1, 1, 3), act(K::InsertRows, 3, 1)}},
        {"merge then remove its last row", 17, {act(K::MergeCells, 4, 3, 1, 3), act(K::RemoveRows, 5, 1)}},
        {"merge then swap a row out", 6, {act(K::MergeCells, 2, 0, 2, 2), act(K::SwapRows, 3, 1)}},
        {"merge then swap its columns", 14, {act(K::MergeCells, 1, 1, 3, 2), act(K::SwapColumns, 2, 1)}},
        {"merge then remove its columns", 5, {act(K::MergeCells, 2, 2, 2, 2), act(K::RemoveCols, 3, 2)}},
        {"ranges in several rows, a column through them removed, a row put in, another column removed", 5,
         {act(K::MergeCells, 1, 0, 2, 1), act(K::MergeCells, 2, 1, 2, 1), act(K::MergeCells, 1, 2, 3, 2),
          act(K::RemoveCols, 2, 1), act(K::InsertRows, 1, 1), act(K::RemoveCols, 1, 1)}},
        // hidden rows' records take columns inserted one by one, more than
        // they have room for, and show them where the columns went
        {"rows hidden, columns inserted one by one past their records' room, shown again", 5,
         {act(K::HideRow, 1), act(K::HideRows, 3, 2), act(K::InsertCols, 1, 1), act(K::InsertCols, 0, 1),
          act(K::InsertCols, 2, 1), act(K::RemoveCols, 3, 1), act(K::UnHideRowsAll)}},
        // rows moved, swapped, removed or inserted next to ranges of several
        // rows: the ranges met there, and only those, change
        {"a tall range, a row from below moved into it, undo", 1,
         {act(K::MergeCells, 1, 1, 2, 3), act(K::MoveRow, 5, 2), act(K::Undo)}},
        {"a tall range, its middle row moved below it", 2, {act(K::MergeCells, 2, 0, 2, 3), act(K::MoveRow, 1, 4)}},
        {"a tall range, its top row removed, undo", 3,
         {act(K::MergeCells, 1, 1, 2, 3), act(K::RemoveRows, 1, 1), act(K::Undo)}},
        {"two tall ranges, a row of each swapped, undo", 4,
         {act(K::MergeCells, 1, 0, 2, 2), act(K::MergeCells, 2, 3, 2, 3), act(K::SwapRows, 1, 4), act(K::Undo)}},
        {"a tall range, rows inserted inside it, undo", 5,
         {act(K::MergeCells, 1, 1, 1, 4), act(K::InsertRows, 3, 2), act(K::Undo)}},
        {"a range in a row, the first and last rows swapped, rows moved and removed, undo twice", 6,
         {act(K::MergeCells, 1, 0, 2, 1), act(K::MergeCells, 2, 2, 2, 1), act(K::MergeCells, 1, 5, 3, 1),
          act(K::SwapRows, 0, 5), act(K::MoveRow, 2, 4), act(K::RemoveRows, 0, 1), act(K::Undo), act(K::Undo)}},
        {"a tall range, the rows around it swapped", 7,
         {act(K::MergeCells, 1, 2, 2, 2), act(K::SwapRows, 1, 4), act(K::SwapRows, 0, 3)}},
        // ranges next to rows a drag or a move takes elsewhere, and rows
        // removed around a range after a drag: the range keeps covering its
        // own records' cells
        {"a tall range, the rows above it removed, a row dragged into it", 130,
         {act(K::MergeCells, 1, 4, 2, 2), act(K::RemoveRows, 0, 2), transferAct(TransferKind::DragRows, 2, 2, 3, 1)}},
        {"a pasted range, a row moved into it", 227,
         {act(K::InsertCols, 0, 1), act(K::InsertRows, 1, 2), act(K::MergeCells, 4, 6, 2, 2),
          transferAct(TransferKind::CopyPaste, 3, 6, 5, 35), act(K::MoveRow, 4, 3)}},
        {"a tall range, rows dragged above it, the unmarked rows removed", 260,
         {act(K::MergeCells, 2, 3, 3, 2), transferAct(TransferKind::DragRows, 3, 2, 2, 1),
          act(K::RowSet, int(RowSetKind::RemoveUnSelected), 2, 0, int(MarkedBetween::Count) + int(MarkedBetween::SortDown))}},
        {"merge then hide its second row", 12,
         {act(K::AddRow), act(K::AddRow), act(K::InsertRows, 8, 2), act(K::AddRow), act(K::MergeCells, 2, 9, 3, 2),
          act(K::HideRow, 9)}},
        {"split a range whose middle row is hidden, then show it", 1,
         {act(K::FilterOn, 2), act(K::InsertRows, 1, 1), act(K::MergeCells, 2, 1, 2, 3), act(K::HideRow, 2),
          act(K::SplitCells, 2, 1), act(K::FilterOff)}},
        {"merge then move a column into it", 16,
         {act(K::InsertRows, 2, 2), act(K::InsertCols, 2, 1), act(K::AddRow), act(K::InsertRows, 1, 2),
          act(K::MergeCells, 3, 10, 3, 1), act(K::MoveColumn, 3, 1)}},
        // hidden marks follow their columns
        {"hidden column swapped", 8, {act(K::HideColumn, 2), act(K::SwapColumns, 0, 2)}},
        {"hidden column passed by a moved column", 1, {act(K::HideColumn, 2), act(K::MoveColumn, 1, 2)}},
        {"hidden row stays among its records when rows are added", 7, {act(K::HideRow, 5), act(K::AddRow)}},
        // the undo history follows its cells, or is dropped
        {"cut, sort, undo", 1, {act(K::Cut, 2, 1, 1, 1), act(K::Sort, 0, 1), act(K::Undo)}},
        {"cut, move the row, undo", 15,
         {act(K::HideColumn, 0), act(K::Cut, 0, 4, 1, 1), act(K::MoveRow, 0, 4), act(K::Undo)}},
        {"cut, remove a column before it, undo", 20, {act(K::Cut, 1, 3, 2, 1), act(K::RemoveCols, 1, 1), act(K::Undo)}},
        {"cut, undo, swap columns, redo", 4,
         {act(K::Cut, 1, 0, 2, 1), act(K::Undo), act(K::SwapColumns, 4, 2), act(K::Redo)}},
        {"cut, merge over it, undo", 18,
         {act(K::InsertCols, 0, 1), act(K::Cut, 4, 3, 2, 2), act(K::MergeCells, 4, 3, 2, 1), act(K::Undo)}},
        {"cut, remove its row, undo", 3, {act(K::Cut, 2, 2, 1, 1), act(K::RemoveRows, 1, 2), act(K::Undo)}},
        {"marked rows cut, hidden by the selection, undo", 81,
         {transferAct(TransferKind::CutMarked, 1, 2, 1, 1), act(K::RowSet, int(RowSetKind::HideSelected), 11, 1, 16),
          act(K::Undo)}},
        {"a row added, an edit, a column put in, a paste, marked columns removed, undo", 71,
         {act(K::AddRow), act(K::EditCell, 2, 6, 2, 0), act(K::InsertCols, 1, 1),
          transferAct(TransferKind::CopyPaste, 5, 0, 12, 29), act(K::RowSet, int(RowSetKind::RemoveSelectedCols), 12, 20, 3),
          act(K::Undo)}},
        {"an edit, columns moved and hidden, marked columns removed, a cut, undo twice, redo", 297,
         {act(K::EditCell, 2, 0, 0, 0), act(K::MoveColumn, 1, 0), act(K::HideColumn, 1),
          act(K::RowSet, int(RowSetKind::RemoveSelectedCols), 11, 49, 0), act(K::Cut, 0, 3, 1, 2), act(K::Undo),
          act(K::Undo), act(K::Redo)}},
        // columns joined while rows are hidden or filtered
        {"join columns while filtered", 8, {act(K::FilterOn, 1), act(K::MergeCols, 3, 1, 0, 0, " ")}},
        {"join columns while a row is hidden", 9, {act(K::HideRow, 4), act(K::MergeCols, 1, 2, 0, 0, " ")}},
        {"join columns over a merged range", 2,
         {act(K::MoveColumn, 1, 0), act(K::MergeCells, 0, 3, 1, 2), act(K::MergeCols, 0, 2, 0, 0, " ")}},
        {"filter off leaves the rows HideRow hid hidden", 3,
         {act(K::AddRow), act(K::FilterOn, 6), act(K::HideRow, 0), act(K::FilterOff)}},
        // the Delete and Insert keys switch the filter off and on around
        // their row: the row the user hid stays hidden
        {"a row hidden, filtered, the Delete key", 1,
         {act(K::HideRow, 1), act(K::FilterOn, 3), act(K::FilterAgain, 1, 2), act(K::FilterOff)}},
        {"a row hidden, filtered, the Insert key", 1,
         {act(K::HideRow, 1), act(K::FilterOn, 3), act(K::FilterAgain, 2, 2), act(K::FilterOff)}},
        {"filtered, a row hidden, the Delete key on the first row", 2,
         {act(K::FilterOn, 0), act(K::HideRow, 3), act(K::FilterAgain, 1, 0), act(K::UnHideRowsAll)}},
        // aggregates of merged group headers, and ungrouping
        {"group count with merged headers", 4, {act(K::GroupRoundTrip, 2, 2, 3, 3)}},
        {"group sum with merged headers", 6, {act(K::GroupRoundTrip, 4, 1, 3, 2)}},
        {"group sum into the header's column", 7, {act(K::SwapColumns, 1, 0), act(K::GroupRoundTrip, 0, 1, 0, 0)}},
        {"group by a lone value with contract and expand", 3,
         {act(K::RemoveCols, 3, 2), act(K::MergeCols, 2, 1, 0, 0, " "), act(K::RemoveCols, 1, 1), act(K::InsertCols, 0, 1),
          act(K::SetCell, 0, 3, 0, 0, "120"), act(K::SwapColumns, 1, 0), act(K::GroupRoundTrip, 1, 0, 2, 0)}},
        // the column order and saved column layouts
        {"reset the order after a move to the end past a hidden column", 1,
         {act(K::HideColumn, 2), act(K::MoveColumn, 1, 3), act(K::ResetColumnOrder)}},
        {"restore the grid's own layout onto its moved columns", 1,
         {act(K::MoveColumn, 3, 1), act(K::HideColumn, 3), act(K::SaveColumnStates), act(K::RestoreColumnStates, 0)}},
        {"restore a layout after moving the columns again", 1,
         {act(K::MoveColumn, 3, 1), act(K::SaveColumnStates), act(K::MoveColumn, 0, 4), act(K::SwapColumns, 1, 2),
          act(K::RestoreColumnStates, 0)}},
        {"restore a layout whose moves pass a range through", 3,
         {act(K::MoveColumn, 1, 3), act(K::SaveColumnStates), act(K::MoveColumn, 3, 1), act(K::MergeCells, 2, 1, 2, 2),
          act(K::RestoreColumnStates, 0)}},
        // finding
        {"find a three-row range once", 1,
         {act(K::SetCell, 2, 1, 0, 0, "pump"), act(K::MergeCells, 2, 1, 1, 3), act(K::FindAll, 0)}},
        {"find a range whose base column is hidden once", 1,
         {act(K::SetCell, 2, 1, 0, 0, "pump"), act(K::MergeCells, 2, 1, 2, 2), act(K::HideColumn, 2), act(K::FindAll, 0)}},
        // the footer's calculations
        // the distinct count: a text and its other case one value, empty
        // cells one, a number written two ways two; hidden rows counted
        // when the footer counts them
        {"footer distinct of cases, empty cells and numbers written two ways", 4,
         {act(K::SetFooterCalc, 1, 3, 0), act(K::SetCell, 1, 0, 0, 0, "Pump"), act(K::SetCell, 1, 1, 0, 0, "pUMP"),
          act(K::SetCell, 1, 2, 0, 0, ""), act(K::SetCell, 1, 3, 0, 0, "1"), act(K::SetCell, 1, 4, 0, 0, "1.0"),
          act(K::SetCell, 1, 5, 0, 0, "")}},
        {"footer distinct with hidden rows counted, then not", 4,
         {act(K::SetCell, 2, 0, 0, 0, "valve"), act(K::SetCell, 2, 1, 0, 0, "VALVE"), act(K::SetFooterCalc, 2, 3, 1),
          act(K::HideRow, 0), act(K::FilterOn, 2), act(K::SetFooterCalc, 2, 3, 0), act(K::FilterOff),
          act(K::UnHideRowsAll)}},
        {"footer distinct after grouping, contracted, and ungrouping", 4,
         {act(K::SetCell, 3, 0, 0, 0, "x"), act(K::SetCell, 3, 4, 0, 0, "X"), act(K::SetFooterCalc, 3, 3, 1),
          act(K::GroupRoundTrip, 1, 0, 2, 0), act(K::SetCell, 3, 2, 0, 0, "x")}},
        {"footer sum with a hidden row above a covered cell", 4,
         {act(K::SetFooterCalc, 3, 1, 1), act(K::HideRow, 4), act(K::MergeCells, 3, 3, 1, 2)}},
        {"footer sum after grouping, ungrouping and an edit", 4,
         {act(K::SetFooterCalc, 2, 1, 1), act(K::GroupRoundTrip, 2, 0, 0, 0), act(K::SetCell, 2, 1, 0, 0, "7")}},
        {"footer sum after a range's base column is swapped away", 4,
         {act(K::SetFooterCalc, 1, 1, 1), act(K::SetCell, 1, 0, 0, 0, "7"), act(K::MergeCells, 1, 0, 3, 1),
          act(K::SwapColumns, 1, 3)}},
        {"footer sum after swapping the columns of a range with a hidden row", 4,
         {act(K::SetFooterCalc, 1, 1, 0), act(K::InsertCols, 1, 1), act(K::MergeCells, 1, 3, 2, 1), act(K::HideRow, 3),
          act(K::SwapColumns, 0, 1), act(K::SetFooterCalc, 1, 1, 1)}},
        {"footer sum after swapping a hidden row's covered column", 4,
         {act(K::SetFooterCalc, 1, 1, 0), act(K::InsertCols, 1, 1), act(K::MergeCells, 1, 3, 2, 1), act(K::HideRow, 3),
          act(K::SwapColumns, 1, 2), act(K::SetFooterCalc, 1, 1, 1)}},
        {"swap a hidden range's columns apart and back, then show it", 4,
         {act(K::InsertCols, 1, 1), act(K::MergeCells, 1, 3, 2, 1), act(K::HideRow, 3), act(K::SwapColumns, 0, 1),
          act(K::SwapColumns, 0, 1), act(K::UnHideRow, 3)}},
        {"footer sum after swapping the columns of a hidden range", 4,
         {act(K::SetCell, 2, 0, 0, 0, "7"), act(K::MergeCells, 2, 0, 2, 1), act(K::HideRow, 0),
          act(K::SetFooterCalc, 2, 1, 1), act(K::SwapColumns, 2, 3)}},
        {"footer sum after removing the base column of a hidden range", 4,
         {act(K::SetCell, 3, 0, 0, 0, "7"), act(K::MergeCells, 2, 0, 2, 1), act(K::HideRow, 0),
          act(K::SetFooterCalc, 3, 1, 1), act(K::RemoveCols, 2, 1)}},
        {"footer sum after moving a hidden range's column over its base", 4,
         {act(K::SetCell, 2, 0, 0, 0, "7"), act(K::MergeCells, 2, 0, 2, 1), act(K::HideRow, 0),
          act(K::SetFooterCalc, 2, 1, 1), act(K::MoveColumn, 3, 2)}},
        {"footer sum after resetting the order of a hidden range's columns", 4,
         {act(K::SetCell, 2, 0, 0, 0, "7"), act(K::SwapColumns, 2, 3), act(K::MergeCells, 2, 0, 2, 1),
          act(K::HideRow, 0), act(K::SetFooterCalc, 3, 1, 1), act(K::ResetColumnOrder)}},
        {"footer sum after restoring a layout that moves a hidden range's base", 4,
         {act(K::SetCell, 2, 0, 0, 0, "7"), act(K::SaveColumnStates), act(K::SwapColumns, 2, 3),
          act(K::MergeCells, 2, 0, 2, 1), act(K::HideRow, 0), act(K::SetFooterCalc, 3, 1, 1),
          act(K::RestoreColumnStates, 0)}},
        {"footer sum after moving a shown row below a range's hidden row", 4,
         {act(K::SetCell, 1, 3, 0, 0, "7"), act(K::MergeCells, 1, 2, 2, 2), act(K::HideRow, 3),
          act(K::SetFooterCalc, 1, 1, 1), act(K::MoveRow, 2, 4)}},
        {"footer count while grouped", 4, {act(K::SetFooterCalc, 2, 2, 0), act(K::GroupRoundTrip, 3, 1, 0, 1)}},
        {"footer sum of contracted merged groups", 4, {act(K::SetFooterCalc, 2, 1, 1), act(K::GroupRoundTrip, 3, 1, 3, 1)}},
        // highlighting is a view: a replace, a find and a merge while it is
        // on see the cells' own texts, and switching it off leaves no markup
        {"highlighted, pump replaced", 1,
         {act(K::SetCell, 2, 1, 0, 0, "a&b pump"), act(K::SetCell, 3, 2, 0, 0, "pump \"q\""), act(K::HighlightOn, 0),
          transferAct(TransferKind::Replace, 0, 3), act(K::HighlightOff)}},
        {"highlighted, amp replaced", 1,
         {act(K::SetCell, 2, 1, 0, 0, "a&b pump"), act(K::HighlightOn, 0), transferAct(TransferKind::Replace, 5, 0),
          act(K::HighlightOff)}},
        {"highlighted, hi replaced", 1,
         {act(K::SetCell, 2, 1, 0, 0, "high pump"), act(K::HighlightOn, 0), transferAct(TransferKind::Replace, 6, 1),
          act(K::HighlightOff)}},
        {"highlighted, hi found", 1,
         {act(K::SetCell, 2, 1, 0, 0, "pump"), act(K::HighlightOn, 0), act(K::FindAll, 6), act(K::HighlightOff)}},
        {"highlighted, two found cells merged", 1,
         {act(K::SetCell, 2, 1, 0, 0, "pump one"), act(K::SetCell, 2, 2, 0, 0, "pump two"), act(K::HighlightOn, 0),
          act(K::MergeCells, 2, 1, 1, 2), act(K::HighlightOff), act(K::SplitCells, 2, 1)}},
        // column acts while grouped, the first column's too, keep the header
        // rows' marks with their rows and every record's group value
        {"grouped, the node column moved", 1, {act(K::Group, 2), act(K::MoveColumn, 0, 1), act(K::UnGroup)}},
        {"grouped, a column moved onto the node column", 1, {act(K::Group, 2), act(K::MoveColumn, 2, 0), act(K::UnGroup)}},
        {"grouped, the node column swapped", 2, {act(K::Group, 3, 1, 1, 1), act(K::SwapColumns, 0, 1), act(K::UnGroup)}},
        {"grouped, a column inserted before the node column", 3, {act(K::Group, 1), act(K::InsertCols, 0, 1), act(K::UnGroup)}},
        {"grouped, the node column removed", 5,
         {act(K::SwapColumns, 0, 1), act(K::Group, 2), act(K::RemoveCols, 0, 1), act(K::UnGroup)}},
        {"grouped, other columns moved", 6,
         {act(K::Group, 1, 2, 0, 2), act(K::SwapColumns, 1, 3), act(K::MoveColumn, 2, 1), act(K::UnGroup)}},
        {"contracted groups, the node column moved", 1,
         {act(K::Group, 2), act(K::ContractAll), act(K::MoveColumn, 2, 0), act(K::ExpandAll), act(K::UnGroup)}},
        {"contracted merged groups, the node column swapped", 7,
         {act(K::Group, 2, 0, 1), act(K::ContractAll), act(K::SwapColumns, 0, 2), act(K::UnGroup)}},
        {"grouped, the column holding the headers' texts removed", 5,
         {act(K::SwapColumns, 3, 0), act(K::Group, 0, 0, 1, 0), act(K::RemoveCols, 0, 1)}},
        {"grouped with a sum, a column removed: the footer leaves the headers out", 28,
         {act(K::Group, 3, 1, 0, 0), act(K::RemoveCols, 3, 1)}},
        {"grouped with merged headers and a count, columns moved and removed", 30,
         {act(K::Group, 3, 2, 1, 2), act(K::MoveColumn, 1, 0), act(K::RemoveCols, 0, 1)}},
        {"a record hidden in a group, then sorted", 2,
         {act(K::InsertRows, 5, 1), act(K::MoveColumn, 0, 2), act(K::InsertCols, 0, 1), act(K::InsertRows, 0, 1),
          act(K::InsertRows, 4, 2), act(K::GroupRoundTrip, 2, 1, 0, 1), act(K::Group, 2), act(K::InsertCols, 0, 1),
          act(K::InsertCols, 1, 1), act(K::HideRow, 3), act(K::Sort, 4, 0)}},
        // a record hidden inside its group, then the groups contracted
        {"a record hidden in the first group, all contracted", 1,
         {act(K::Group, 2), act(K::HideRow, 0), act(K::ContractAll)}},
        {"a record hidden in a group, contracted and expanded, footer sum", 4,
         {act(K::SetFooterCalc, 2, 1, 0), act(K::Group, 3), act(K::HideRow, 2), act(K::ContractAll),
          act(K::ExpandAll), act(K::UnGroup)}},
        {"a record hidden in a group, contracted, ungrouped, filtered and unfiltered", 24,
         {act(K::Group, 1, 1, 0, 0), act(K::HideRow, 0), act(K::ContractAll), act(K::UnGroup), act(K::FilterOn, 1),
          act(K::FilterOff)}},
        {"a record hidden in a group, ungrouped", 1,
         {act(K::AddRow), act(K::Group, 2), act(K::HideRow, 0), act(K::UnGroup)}},
        // a sort by code while grouped sorts inside the groups
        {"grouped, sorted by the node column", 1, {act(K::Group, 1), act(K::Sort, 0, 0), act(K::UnGroup)}},
        {"grouped, sorted descending", 2, {act(K::Group, 1), act(K::Sort, 2, 1), act(K::UnGroup)}},
        {"merged contracted groups, sorted", 3,
         {act(K::Group, 1, 0, 1), act(K::ContractAll), act(K::Sort, 2, 1), act(K::ExpandAll), act(K::UnGroup)}},
        // drags undone: one step in the grid, or a history dropped
        {"rows dragged up, undo", 1, {transferAct(TransferKind::DragRows, 3, 2, 0, 0), act(K::Undo)}},
        {"rows dragged with the cell stream, undo, redo", 2,
         {transferAct(TransferKind::DragRows, 3, 2, 0, 1), act(K::Undo), act(K::Redo)}},
        {"rows dragged into another grid, undo", 3, {transferAct(TransferKind::DragRowsOut, 1, 2, 0, 0), act(K::Undo)}},
        {"rows dragged in from another grid, undo", 4, {transferAct(TransferKind::DragRowsIn, 2, 1, 0, 1), act(K::Undo)}},
        // a text cut in a row that a drag then takes away comes back into
        // that row's cell once the drag is undone, in any column
        {"a cut in the last column, its row dragged up, undo twice, redo twice", 1,
         {act(K::Cut, 3, 3, 1, 1), transferAct(TransferKind::DragRows, 3, 2, 0, 0), act(K::Undo), act(K::Undo),
          act(K::Redo), act(K::Redo)}},
        {"a cut in the second column, its row dragged with the cell stream, undo twice", 2,
         {act(K::Cut, 1, 4, 1, 1), transferAct(TransferKind::DragRows, 4, 1, 1, 1), act(K::Undo), act(K::Undo)}},
        {"a cut, then rows dragged, undo", 5,
         {act(K::Cut, 2, 1, 1, 1), transferAct(TransferKind::DragRows, 3, 1, 0, 0), act(K::Undo)}},
        {"a block dragged, undo, redo", 1,
         {transferAct(TransferKind::DragBlock, 1, 1, 3, 22), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"a block dragged over itself, undo", 6, {transferAct(TransferKind::DragBlock, 1, 1, 3, 13), act(K::Undo)}},
        {"rows dragged down, undo, redo, undo", 1,
         {transferAct(TransferKind::DragRows, 0, 2, 4, 0), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"rows dragged onto themselves with the cell stream, undo, redo", 2,
         {transferAct(TransferKind::DragRows, 2, 2, 3, 1), act(K::Undo), act(K::Redo)}},
        {"a cut in a row, the row dragged, undo twice, redo twice", 3,
         {act(K::Cut, 2, 4, 1, 1), transferAct(TransferKind::DragRows, 4, 1, 1, 0), act(K::Undo), act(K::Undo),
          act(K::Redo), act(K::Redo)}},
        {"rows dragged, sorted, undo, redo", 4,
         {transferAct(TransferKind::DragRows, 1, 2, 5, 0), act(K::Sort, 2, 0), act(K::Undo), act(K::Redo)}},
        {"rows dragged, the row below their old place hidden, undo", 5,
         {transferAct(TransferKind::DragRows, 1, 1, 4, 0), act(K::HideRow, 2), act(K::Undo), act(K::UnHideRowsAll),
          act(K::Undo)}},
        {"rows dragged, a column removed, undo", 6,
         {transferAct(TransferKind::DragRows, 0, 1, 3, 1), act(K::RemoveCols, 2, 1), act(K::Undo), act(K::Redo)}},
        {"rows dragged, undone, a column inserted, redo", 7,
         {transferAct(TransferKind::DragRows, 3, 2, 0, 0), act(K::Undo), act(K::InsertCols, 1, 1), act(K::Redo),
          act(K::Undo)}},
        {"rows dragged into another grid, undo in both", 8,
         {transferAct(TransferKind::DragRowsOut, 1, 2, 1, 0), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"rows dragged into another grid with the cell stream, undo and redo there", 9,
         {transferAct(TransferKind::DragRowsOut, 4, 1, 2, 1), act(K::Undo)}},
        {"rows dragged in from another grid, undo in both, redo", 10,
         {transferAct(TransferKind::DragRowsIn, 2, 1, 2, 0), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"rows dragged in with the cell stream onto the last row, undo in both", 11,
         {transferAct(TransferKind::DragRowsIn, 1, 5, 1, 1), act(K::Undo), act(K::Redo)}},
        {"a block dragged into another grid, undo in both", 12,
         {transferAct(TransferKind::DragBlockOut, 1, 0, 3 + 8, 4), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"a block dragged into another grid with the cell stream, undo and redo there", 13,
         {transferAct(TransferKind::DragBlockOut, 2, 3, 3 + 4 + 16, 0), act(K::Undo)}},
        {"a row with a range dragged, undo, redo", 14,
         {act(K::MergeCells, 1, 0, 2, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 0), act(K::Undo),
          act(K::Redo)}},
        {"rows dragged in, a cut, a block dragged out, undo twice", 19,
         {act(K::HideColumn, 1), act(K::MoveColumn, 0, 1), act(K::InsertCols, 2, 1), act(K::InsertRows, 0, 2),
          act(K::RemoveCols, 0, 2), act(K::InsertCols, 1, 1), transferAct(TransferKind::DragRowsIn, 2, 4, 0, 0),
          act(K::Cut, 1, 7, 1, 2), transferAct(TransferKind::DragBlockOut, 0, 7, 5, 2), act(K::Undo), act(K::Undo)}},
        {"rows dragged out of a range, undo, redo", 15,
         {act(K::MergeCells, 1, 1, 1, 3), transferAct(TransferKind::DragRows, 2, 2, 0, 0), act(K::Undo), act(K::Redo)}},
        // rows dragged with their ranges carry the covered cells' texts
        {"a row with a range dragged", 1,
         {act(K::MergeCells, 1, 0, 2, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 0)}},
        {"a row with a range dragged with the cell stream", 2,
         {act(K::MergeCells, 1, 0, 2, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 1)}},
        {"rows dragged out of a range", 3,
         {act(K::MergeCells, 1, 1, 1, 3), transferAct(TransferKind::DragRows, 2, 2, 0, 0)}},
        // rows dropped onto their own first row stay where they stand but
        // leave the range they shared with the row above: its covered cell
        // counts in the footer again (the footer kept the old sum)
        {"a range over two rows, its second row and the next dropped onto themselves, footer summing", 4,
         {act(K::SetFooterCalc, 1, 1, 1), act(K::MergeCells, 1, 0, 1, 2),
          transferAct(TransferKind::DragRows, 1, 2, 1, 0)}},
        {"a range over two rows, its second row and the next dropped onto themselves, footer without hidden rows", 8,
         {act(K::SetFooterCalc, 1, 1, 0), act(K::MergeCells, 1, 0, 1, 2),
          transferAct(TransferKind::DragRows, 1, 2, 1, 0)}},
        // a row dragged with the cell stream carries its range whole over
        // the hidden columns between its shown ones, base where it was
        {"a row dragged onto itself with a range over a hidden column whose base column moved", 1,
         {act(K::RemoveCols, 2, 1), act(K::Sort, 2, 0), act(K::FilterOn, 1), act(K::HideColumn, 2), act(K::FilterOff),
          act(K::SaveColumnStates), act(K::Redo), act(K::HideRows, 1, 5), act(K::SplitCells, 3, 0),
          act(K::SaveColumnStates), act(K::InsertCols, 3, 1), act(K::InsertRows, 0, 1), act(K::FilterOn, 1),
          act(K::MergeCells, 1, 0, 3, 1), act(K::Redo), act(K::MoveColumn, 3, 1), act(K::InsertRows, 0, 1),
          transferAct(TransferKind::DragRows, 1, 1, 1, 1)}},
        {"a row dragged onto itself with a range over a hidden column, its base column moved", 1,
         {act(K::HideColumn, 2), act(K::MergeCells, 1, 0, 3, 1), act(K::MoveColumn, 3, 1),
          transferAct(TransferKind::DragRows, 0, 1, 0, 1)}},
        {"a row dragged onto itself with a range over a hidden column", 1,
         {act(K::HideColumn, 2), act(K::MergeCells, 1, 0, 3, 1), transferAct(TransferKind::DragRows, 0, 1, 0, 1)}},
        {"a row dragged down with a range over a hidden column, undo, redo", 1,
         {act(K::HideColumn, 2), act(K::MergeCells, 1, 0, 3, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 1),
          act(K::Undo), act(K::Redo)}},
        {"two rows dragged down with a range over them and a hidden column, undo, redo", 1,
         {act(K::HideColumn, 2), act(K::MergeCells, 1, 1, 3, 2), transferAct(TransferKind::DragRows, 1, 2, 4, 1),
          act(K::Undo), act(K::Redo)}},
        {"a row dragged down with a range ending in a hidden column, a column moved after", 1,
         {act(K::HideColumn, 3), act(K::MergeCells, 1, 0, 3, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 1),
          act(K::MoveColumn, 0, 2)}},
        {"a row dragged down with a range beginning in a hidden column, undo, redo, split", 1,
         {act(K::HideColumn, 1), act(K::MergeCells, 1, 0, 3, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 1),
          act(K::Undo), act(K::Redo), act(K::SplitCells, 2, 2)}},
        {"two rows dragged up with a range beginning in a hidden column, split", 1,
         {act(K::HideColumn, 1), act(K::MergeCells, 1, 2, 3, 2), transferAct(TransferKind::DragRows, 2, 2, 0, 1),
          act(K::SplitCells, 2, 0)}},
        {"a row dragged down with a range whose base column moved", 1,
         {act(K::MergeCells, 1, 0, 3, 1), act(K::MoveColumn, 3, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 1)}},
        // highlighting kept on while cells are edited, copied, cut and joined
        {"an edit while highlighted", 1,
         {act(K::EditCell, 1, 0, 2), act(K::HighlightOn, 0, 0), act(K::EditCell, 1, 0, 0), act(K::HighlightOff)}},
        {"an edit while highlighted, undone after highlighting is off", 1,
         {act(K::EditCell, 1, 0, 2), act(K::HighlightOn, 0, 0), act(K::EditCell, 1, 0, 0), act(K::HighlightOff),
          act(K::Undo), act(K::Redo)}},
        {"an edit while highlighted, undone while highlighted", 2,
         {act(K::EditCell, 2, 1, 3), act(K::HighlightOn, 0, 0), act(K::EditCell, 2, 1, 0), act(K::Undo),
          act(K::HighlightOff), act(K::Redo)}},
        {"an edit of a cell with markup while highlighted", 2,
         {act(K::EditCell, 2, 1, 3), act(K::HighlightOn, 0, 1), act(K::EditCell, 2, 1, 0), act(K::HighlightOff)}},
        {"a copy and paste while highlighted", 3,
         {act(K::EditCell, 1, 0, 1), act(K::HighlightOn, 0, 0), transferAct(TransferKind::CopyPaste, 1, 0, 0, 2 + 8 * 2),
          act(K::HighlightOff)}},
        {"columns joined while highlighted", 4,
         {act(K::EditCell, 1, 0, 2), act(K::HighlightOn, 0, 0), act(K::MergeCols, 1, 2, 0, 0, " "), act(K::HighlightOff)}},
        {"a cut while highlighted, undone after", 5,
         {act(K::EditCell, 1, 0, 3), act(K::HighlightOn, 0, 0), act(K::Cut, 1, 0, 1, 1), act(K::HighlightOff), act(K::Undo)}},
        {"a copy in the cell format while highlighted", 6,
         {act(K::EditCell, 1, 0, 1), act(K::HighlightOn, 0, 0), transferAct(TransferKind::CopyPaste, 1, 0, 4, 2 + 8 * 2),
          act(K::HighlightOff)}},
        {"a cut in the cell format while highlighted, undone after", 7,
         {act(K::EditCell, 1, 0, 2), act(K::HighlightOn, 0, 0),
          transferAct(TransferKind::CopyPaste, 1, 0, 4 + 8, 2 + 8 * 2), act(K::HighlightOff), act(K::Undo),
          act(K::Undo)}},
        {"a copy of two highlighted cells pasted over one of them", 8,
         {act(K::EditCell, 1, 0, 1), act(K::EditCell, 2, 0, 2), act(K::HighlightOn, 0, 0),
          transferAct(TransferKind::CopyPaste, 1, 0, 1, 2 + 8 * 0), act(K::HighlightOff)}},
        // an editor left open while other acts run
        {"an editor left open while code writes another cell", 9,
         {act(K::EditCell, 1, 0, 0, 1), act(K::SetCell, 2, 0, 0, 0, "pump w"), act(K::EndEdit, 0), act(K::Undo)}},
        {"an editor left open while highlighting goes on and off", 10,
         {act(K::EditCell, 1, 1, 2, 1), act(K::HighlightOn, 0, 0), act(K::HighlightOff), act(K::EndEdit, 0)}},
        {"an editor left open, highlighting on, Enter, highlighting off", 11,
         {act(K::EditCell, 2, 0, 1, 1), act(K::HighlightOn, 0, 0), act(K::EndEdit, 0), act(K::HighlightOff),
          act(K::Undo), act(K::Redo)}},
        {"an editor left open, highlighting on, Escape", 12,
         {act(K::EditCell, 1, 0, 3, 1), act(K::HighlightOn, 0, 1), act(K::EndEdit, 1), act(K::HighlightOff)}},
        {"a grid deleted with its window while an editor is left open", 13,
         {act(K::EditCell, 1, 2, 2, 1), act(K::RebuildGrid, 1, 2, 0, 0), act(K::Undo), act(K::EditCell, 1, 2, 0)}},
        {"an editor left open on an empty cell, Escape", 2,
         {act(K::AddRow), act(K::EditCell, 1, 6, 1, 1), act(K::EndEdit, 1)}},
        {"an editor left open below a range, Escape", 2,
         {act(K::SwapColumns, 0, 1), act(K::AddRow), act(K::MergeCells, 0, 3, 1, 3), act(K::AddRow),
          act(K::EditCell, 0, 7, 1, 1), act(K::EndEdit, 1)}},
        {"an editor left open above a range, Escape", 29,
         {act(K::InsertCols, 0, 1), act(K::MergeCells, 2, 0, 2, 1), act(K::EditCell, 0, 0, 1, 1), act(K::EndEdit, 1)}},
        {"edits around hidden rows", 19,
         {act(K::EditCell, 3, 4, 3), act(K::HideRow, 3), act(K::HideRow, 2), act(K::EditCell, 2, 0, 2)}},
        // code that reshapes the grid under an open editor ends the edit
        // first, into the edited record; Undo takes the edit back
        {"an editor left open while code sorts", 3,
         {act(K::EditCell, 1, 1, 0, 1), act(K::Sort, 1, 1), act(K::Undo), act(K::Redo)}},
        {"an editor left open while code removes a column before it", 4,
         {act(K::EditCell, 2, 1, 1, 1), act(K::RemoveCols, 1, 1), act(K::Undo)}},
        {"an editor left open while code inserts a column before it", 5,
         {act(K::EditCell, 2, 0, 0, 1), act(K::InsertCols, 0, 1), act(K::Undo)}},
        {"an editor left open while code inserts a row above it", 6,
         {act(K::EditCell, 1, 2, 0, 1), act(K::InsertRows, 1, 1), act(K::Undo)}},
        {"an editor left open while code removes a row above it", 7,
         {act(K::EditCell, 1, 2, 0, 1), act(K::RemoveRows, 0, 1), act(K::EditCell, 1, 1, 1, 1), act(K::EndEdit, 1)}},
        {"an editor left open while code moves and swaps rows", 8,
         {act(K::EditCell, 2, 1, 0, 1), act(K::MoveRow, 1, 4), act(K::EditCell, 2, 2, 0, 1), act(K::SwapRows, 0, 2),
          act(K::Undo), act(K::Undo)}},
        {"an editor left open while code hides its row", 9,
         {act(K::EditCell, 1, 1, 0, 1), act(K::HideRow, 0), act(K::EditCell, 1, 1, 1, 1), act(K::FilterOn, 0),
          act(K::FilterOff)}},
        {"an editor left open while code merges cells around it", 10,
         {act(K::EditCell, 1, 1, 0, 1), act(K::MergeCells, 1, 0, 1, 2), act(K::Undo)}},
        {"an editor left open while code undoes and redoes", 11,
         {act(K::EditCell, 1, 1, 0), act(K::Undo), act(K::EditCell, 2, 1, 1, 1), act(K::Redo), act(K::Undo),
          act(K::Undo)}},
        // a grid alone deleted with a list, an editable list or a rich edit open
        {"a grid alone deleted while its list is open", 1, {act(K::RebuildGrid, 3, 0, 1, 1), act(K::Undo)}},
        {"a grid alone deleted while its editable list is open", 2, {act(K::RebuildGrid, 5, 0, 1, 1)}},
        {"a grid alone deleted while its rich edit is open", 3, {act(K::RebuildGrid, 7, 0, 1, 1)}},
        // layouts restored onto other columns
        {"a layout saved while grouped, restored after", 1,
         {act(K::Group, 2), act(K::SaveColumnStates), act(K::UnGroup), act(K::RestoreColumnStates, 0)}},
        {"a layout restored after a column was inserted", 2,
         {act(K::SaveColumnStates), act(K::InsertCols, 0, 1), act(K::RestoreColumnStates, 0)}},
        {"a layout restored while grouped", 3,
         {act(K::SaveColumnStates), act(K::Group, 2), act(K::RestoreColumnStates, 0), act(K::UnGroup)}},
        // a grid deleted and built again, with an edit open
        {"a child grid deleted while editing", 1, {act(K::RebuildGrid, 1, 1, 2, 1), act(K::SetCell, 2, 1, 0, 0, "7")}},
        {"a grid deleted while editing a merged cell", 2,
         {act(K::MergeCells, 1, 0, 2, 2), act(K::RebuildGrid, 1, 0, 1, 0), act(K::Undo)}},
        {"a grouped grid deleted", 3, {act(K::Group, 2), act(K::RebuildGrid, 0, 1), act(K::Sort, 1, 0)}},
        {"a grid deleted with its window while editing", 4,
         {act(K::RebuildGrid, 1, 2, 3, 2), act(K::EditCell, 2, 1, 1), act(K::Undo)}},
        {"a grid deleted with its window while editing a merged cell, after a drag", 5,
         {transferAct(TransferKind::DragRows, 2, 1, 0, 0), act(K::MergeCells, 1, 1, 2, 2),
          act(K::RebuildGrid, 1, 2, 1, 1), act(K::Undo)}},
        // the filter follows its column
        {"filter after a swap of its column", 1, {act(K::FilterOn, 2), act(K::SwapColumns, 0, 2), act(K::FilterAgain)}},
        {"filter after a move of its column", 2, {act(K::FilterOn, 1), act(K::MoveColumn, 0, 3), act(K::FilterAgain)}},
        {"filter after a column inserted before it", 3, {act(K::FilterOn, 1), act(K::InsertCols, 0, 1), act(K::FilterAgain)}},
        {"filter off and on around a range over the filtered row", 1,
         {act(K::FilterOn, 3), act(K::UnHideRowsAll), act(K::InsertCols, 0, 1),
          transferAct(TransferKind::CopyPaste, 2, 0, 2, 0), act(K::Sort, 0, 0), act(K::FilterAgain),
          act(K::MergeCells, 2, 0, 3, 3), act(K::FilterAgain)}},
        // highlighting is a view: a group's value is its cells' own text,
        // also where its header shows the group's count instead
        {"a group made while highlighting is on and its count in the header", 19,
         {act(K::MoveColumn, 0, 1), act(K::SwapColumns, 0, 3), act(K::HighlightOn, 2, 1), act(K::Group, 3, 2, 1, 1),
          act(K::HighlightOff), act(K::UnGroup)}},
        // Undo of a drag moves the rows back with what they hold now: a text
        // written by code into a moved row after the drag stays in its record
        {"a text written by code into a dragged row, then the drag undone", 25,
         {act(K::InsertCols, 0, 1), transferAct(TransferKind::DragRows, 0, 2, 0, 1),
          act(K::SetCell, 0, 1, 0, 0, "a&b pump"), act(K::Undo)}},
        // a removal by the selection that takes no row changes nothing: the
        // editor the user left open stays open
        {"an editor left open through a removal that takes no row", 2,
         {act(K::RowSet, 1, 28, 2, 0), act(K::EditCell, 4, 0, 0, 1), act(K::RowSet, 0, 11, 3, 0)}},
        {"texts written by code into dragged rows, then the drag undone and redone", 25,
         {act(K::InsertCols, 0, 1), transferAct(TransferKind::DragRows, 0, 1, 3, 0), act(K::SetCell, 0, 2, 0, 0, "w7"),
          act(K::SetCell, 0, 0, 0, 0, "w8"), act(K::Undo), act(K::SetCell, 0, 0, 0, 0, "w9"), act(K::Redo)}},
        {"texts written by code into marked rows dragged, then the drag undone and redone", 25,
         {act(K::InsertCols, 0, 1), transferAct(TransferKind::DragMarked, 0, 1, 4, 1), act(K::SetCell, 0, 1, 0, 0, "w7"),
          act(K::SetCell, 0, 2, 0, 0, "w8"), act(K::SetCell, 0, 3, 0, 0, "w9"), act(K::Undo), act(K::Redo)}},
        {"filter after a column removed before it", 4,
         {act(K::SwapColumns, 0, 2), act(K::FilterOn, 1), act(K::RemoveCols, 0, 2), act(K::FilterAgain)}},
        // highlighting is a view: a drag or a paste made while it is on,
        // undone and redone after it is off, gives back the users' texts
        {"a row dragged with the cell stream while highlighted, undone after", 1,
         highlightedNotes({transferAct(TransferKind::DragRows, 0, 1, 3, 1), act(K::HighlightOff), act(K::Undo),
                           act(K::Redo), act(K::Undo)})},
        {"a row dragged as text while highlighted, undone after", 2,
         highlightedNotes({transferAct(TransferKind::DragRows, 0, 1, 3, 0), act(K::HighlightOff), act(K::Undo),
                           act(K::Redo)})},
        {"two rows dragged as text while highlighted, undone after", 3,
         highlightedNotes({transferAct(TransferKind::DragRows, 4, 2, 0, 0), act(K::HighlightOff), act(K::Undo)})},
        {"a cell dragged with the cell stream while highlighted, undone after", 4,
         highlightedNotes({transferAct(TransferKind::DragBlock, 4, 0, 4, 2 + 5 * 4), act(K::HighlightOff),
                           act(K::Undo), act(K::Redo), act(K::Undo)})},
        {"a row dragged into another grid while highlighted, undone after", 5,
         highlightedNotes({transferAct(TransferKind::DragRowsOut, 0, 1, 0, 0), act(K::HighlightOff), act(K::Undo)})},
        {"a block dragged into another grid while highlighted, undone after", 6,
         highlightedNotes({transferAct(TransferKind::DragBlockOut, 4, 0, 2 + 4, 0), act(K::HighlightOff),
                           act(K::Undo), act(K::Redo), act(K::Undo)})},
        {"marked rows dragged while highlighted, undone after", 7,
         highlightedNotes({transferAct(TransferKind::DragMarked, 0, 2, 5, 1), act(K::HighlightOff), act(K::Undo)})},
        {"a note pasted onto another while highlighted, undone after", 8,
         highlightedNotes({transferAct(TransferKind::CopyPaste, 4, 0, 0, 4 + 8 * 4), act(K::HighlightOff),
                           act(K::Undo), act(K::Redo), act(K::Undo)})},
        {"two notes pasted while highlighted, undone after", 9,
         highlightedNotes({transferAct(TransferKind::CopyPaste, 4, 0, 2, 4 + 8 * 3), act(K::HighlightOff), act(K::Undo)})},
        {"a note pasted in the cell format while highlighted, undone after", 10,
         highlightedNotes({transferAct(TransferKind::CopyPaste, 4, 0, 4, 4 + 8 * 4), act(K::HighlightOff),
                           act(K::Undo)})},
        {"rows dragged in while highlighted, undone after", 11,
         highlightedNotes({transferAct(TransferKind::DragRowsIn, 1, 2, 0, 0), act(K::HighlightOff), act(K::Undo),
                           act(K::Redo)})},
        // a grouping while highlighted groups the records by their own
        // texts: a value typed after highlighting went on joins the group of
        // the same value highlighted
        {"grouped while one value is highlighted and another is not", 12,
         {act(K::SetCell, 1, 0, 0, 0, "pump w"), act(K::SetCell, 1, 1, 0, 0, "valve"),
          act(K::SetCell, 1, 2, 0, 0, "valve"), act(K::SetCell, 1, 3, 0, 0, "valve"),
          act(K::SetCell, 1, 4, 0, 0, "valve"), act(K::HighlightOn, 0), act(K::SetCell, 1, 5, 0, 0, "pump w"),
          act(K::Group, 1), act(K::HighlightOff), act(K::UnGroup)}},
        // the columns joined after a drag are a step of their own: Undo
        // takes back the join, a second Undo every row the drag brought in
        {"rows dragged in after a column swap, columns joined, undone", 25,
         {act(K::SwapColumns, 0, 4), transferAct(TransferKind::DragRowsIn, 1, 2, 0, 0),
          act(K::MergeCols, 3, 0, 0, 0, " "), act(K::Undo)}},
        // an edited column joined with another: the edit can no longer be
        // undone without losing the joined text, so Undo is no longer
        // offered; also when the edited record was hidden over the join
        // the edits of other columns stay: Undo takes back the last of them
        {"an edit of another column, two columns joined, undone", 2,
         {act(K::EditCell, 4, 2, 2, 0), act(K::MergeCols, 1, 3, 0, 0, " "), act(K::Undo)}},
        // a drag's rows carry every column's text, the joined-in column's
        // too: the join ends it as that column's removal would, and the
        // edit before it is what Undo takes back
        {"an edit, rows dragged, two columns joined, undone twice", 2,
         {act(K::EditCell, 4, 2, 2, 0), transferAct(TransferKind::DragRows, 0, 1, 3, 0),
          act(K::MergeCols, 1, 3, 0, 0, " "), act(K::Undo), act(K::Undo)}},
        {"rows dragged, undone, two columns joined, redone", 2,
         {transferAct(TransferKind::DragRows, 3, 2, 0, 0), act(K::Undo), act(K::MergeCols, 1, 3, 0, 0, "-"),
          act(K::Redo)}},
        {"edits of two columns, one of them removed, undone", 2,
         {act(K::EditCell, 4, 2, 2, 0), act(K::EditCell, 1, 3, 2, 0), act(K::RemoveCols, 1, 1), act(K::Undo)}},
        // the column joined in goes as a removed column goes: a drag whose
        // rows were hidden since can no longer be undone and is no longer
        // offered, and Undo takes back the drag before it (the records once
        // kept both drags while the grid undid the first one)
        {"two drags in, a row of the second hidden, columns joined, undone", 20,
         {transferAct(TransferKind::DragRowsIn, 1, 2, 2, 0), transferAct(TransferKind::DragRowsIn, 2, 2, 1, 0),
          act(K::HideRow, 3), act(K::MergeCols, 3, 4), act(K::Undo)}},
        {"drags in and out, rows removed and hidden, joined, swapped, sorted, a column hidden, undone", 10,
         {transferAct(TransferKind::DragRowsIn, 1, 2, 0, 1), act(K::HideRow, 0), transferAct(TransferKind::DragRowsIn, 1, 1, 2, 0),
          act(K::Undo), transferAct(TransferKind::DragBlockOut, 2, 4, 8, 3), act(K::RemoveRows, 4, 2), act(K::HideRow, 4),
          act(K::MergeCols, 2, 4), act(K::SwapColumns, 0, 3), act(K::Sort, 0, 1), act(K::HideColumn, 2), act(K::Undo)}},
        {"an edit, its column joined with another, undone", 2,
         {act(K::EditCell, 1, 2, 2, 0), act(K::MergeCols, 1, 3, 0, 0, " "), act(K::Undo)}},
        {"an edit, its record hidden, its column joined with another, shown, undone", 2,
         {act(K::EditCell, 1, 2, 2, 0), act(K::HideRow, 2), act(K::MergeCols, 1, 3, 0, 0, " "), act(K::UnHideRow, 2),
          act(K::Undo)}},
        {"grouped, columns swapped and inserted, ungrouped, edited, joined, undone", 2,
         {act(K::Group, 2, 1, 0, 2), act(K::SwapColumns, 0, 3), act(K::InsertCols, 0, 1), act(K::UnGroup),
          act(K::EditCell, 1, 2, 2, 0), act(K::MergeCols, 1, 3, 0, 0, " "), act(K::Undo)}},
        {"\"valve r3f2\" joined into a summed column, then grouped with sums", 25,
         {act(K::InsertCols, 0, 1), act(K::SetCell, 4, 3, 0, 0, "valve"), act(K::MergeCols, 0, 3, 0, 0, " "),
          act(K::SwapColumns, 3, 1), act(K::SwapColumns, 1, 2), act(K::InsertCols, 2, 1),
          act(K::MergeCols, 3, 0, 0, 0, " "), act(K::InsertCols, 1, 1), act(K::InsertCols, 1, 1),
          act(K::GroupRoundTrip, 1, 1, 3, 3)}},
        {"rows dragged in, the first columns removed, undone", 25,
         {act(K::SwapColumns, 0, 4), transferAct(TransferKind::DragRowsIn, 2, 2, 0, 0), act(K::RemoveCols, 0, 2),
          act(K::Undo)}},
        // grouping and ungrouping leaves a drag of rows before it no longer
        // playable: it is withdrawn alone, an edit before it stays offered,
        // unless the edit is in the dragged rows, which the drag put in anew
        {"an edit, other rows dragged, grouped and ungrouped, undone", 1,
         {act(K::EditCell, 1, 1, 2, 0), transferAct(TransferKind::NodeRow, 2, 2, 1, 0), act(K::GroupRoundTrip, 3, 0, 0, 0),
          act(K::Undo)}},
        {"an edit, its row dragged, grouped and ungrouped, undone", 1,
         {act(K::EditCell, 1, 2, 2, 0), transferAct(TransferKind::NodeRow, 2, 2, 1, 0), act(K::GroupRoundTrip, 3, 0, 0, 0),
          act(K::Undo)}},
        {"an edit, its row dragged and undone, grouped and ungrouped, redone and undone", 1,
         {act(K::EditCell, 1, 2, 2, 0), transferAct(TransferKind::NodeRow, 2, 2, 4, 0), act(K::GroupRoundTrip, 3, 0, 0, 0),
          act(K::Redo), act(K::Undo)}},
        // rows marked one by one keep their marks on their records through
        // acts that move, add, take or hide rows: the marks stayed on the
        // row positions, so the removal or hide took other records
        {"marked rows removed after a sort", 1, {act(K::RowSet, 0, 2, 1, int(MarkedBetween::SortUp))}},
        {"marked rows hidden after a sort downwards", 3, {act(K::RowSet, 4, 3, 2, int(MarkedBetween::SortDown))}},
        {"unmarked rows removed after a row moved", 1, {act(K::RowSet, 1, 2, 1, int(MarkedBetween::MoveRow))}},
        {"marked rows removed after the first column was joined into the next", 1,
         {act(K::SwapColumns, 0, 4), act(K::RowSet, 0, 2, 0, int(MarkedBetween::MergeCols))}},
        {"marked rows hidden after the first column was removed", 1,
         {act(K::SwapColumns, 0, 4), act(K::RowSet, 4, 2, 0, int(MarkedBetween::RemoveCols))}},
        {"marked rows removed after rows swapped", 1, {act(K::RowSet, 0, 3, 0, int(MarkedBetween::SwapRows))}},
        {"marked rows removed after grouping and ungrouping", 2,
         {act(K::RowSet, 0, 2, 1, int(MarkedBetween::GroupRoundTrip))}},
        {"marked rows removed after a filter", 1, {act(K::RowSet, 0, 2 + 8, 0, int(MarkedBetween::FilterOn))}},
        {"marked rows hidden after a row hidden", 1, {act(K::RowSet, 4, 2 + 8, 0, int(MarkedBetween::HideRow))}},
        {"marked rows removed after a row inserted", 1, {act(K::RowSet, 0, 2, 1, int(MarkedBetween::InsertRows))}},
        {"unmarked rows hidden after a row removed", 1, {act(K::RowSet, 5, 2, 0, int(MarkedBetween::RemoveRows))}},
        // marks kept by real row (RowSelectPersistent) outlive a hide: the
        // hidden records came back unmarked
        {"persistent marks through a row hidden and every row shown again", 1,
         {act(K::RowSet, 0, 2, 0, persistent + int(MarkedBetween::HideAndShowAll))}},
        {"persistent marks through a filter on and off", 1,
         {act(K::RowSet, 4, 2, 1, persistent + int(MarkedBetween::FilterRoundTrip))}},
        {"persistent marks of a hidden record through a sort", 1,
         {act(K::RowSet, 0, 2, 0, persistent + int(MarkedBetween::HiddenThroughSort))}},
        {"persistent marks of a hidden record through a row removed above it", 1,
         {act(K::RowSet, 0, 3 + 8 * 2, 2, persistent + int(MarkedBetween::HiddenThroughRemoval))}},
        {"persistent marks kept by the rows RemoveUnSelectedRows keeps", 2,
         {act(K::RowSet, 1, 3, 0, persistent + int(MarkedBetween::SortDown))}},
        // a record hidden before the grouping shown again makes the outline
        // anew: the grouped column still goes back to its own place at
        // UnGroup, past a column put in meanwhile (it came back before the
        // last column, the place the removals had left it)
        {"hidden, grouped, columns removed, shown again, a column put in, ungrouped", 27,
         {act(K::HideRow, 1), act(K::Group, 3, 0, 0, 0), act(K::RemoveCols, 1, 2), act(K::UnHideRowsAll),
          act(K::InsertCols, 1, 1), act(K::UnGroup)}},
        // a record hidden while grouped is in no group once ungrouped: shown
        // again, it heads a node of its own whose rows go with it when it is
        // dragged (it came back a level deep, its node ended at itself and
        // the drag left the node's other rows behind)
        {"a record hidden while grouped, ungrouped, shown again, its node dragged up", 1,
         {act(K::Group, 1), act(K::HideRow, 1), act(K::UnGroup), act(K::UnHideRowsAll),
          transferAct(TransferKind::NodeRow, 1, 1, 1, 0)}},
        // marked columns, one header dragged by the mouse onto another
        // between: the marks stay on the columns marked, and the removal
        // takes those (or the others)
        {"marked columns removed after a marked header dragged left", 1,
         {act(K::RowSet, int(RowSetKind::RemoveSelectedCols), 2 + 8, 3, int(MarkedColsBetween::HeaderDrag))}},
        {"marked columns removed after an unmarked header dragged left", 1,
         {act(K::RowSet, int(RowSetKind::RemoveSelectedCols), 2 + 8, 4, int(MarkedColsBetween::HeaderDrag))}},
        {"unmarked columns removed after a marked header dragged right", 1,
         {act(K::RowSet, int(RowSetKind::RemoveUnSelectedCols), 2 + 8, 1, int(MarkedColsBetween::HeaderDrag))}},
        // rows a drop appended, one of them moved up by code, undone and
        // redone: each goes back where Undo took it from (#10 before #7,
        // #9 last), not both to the end
        {"rows dropped below the last, one moved up, undo, redo", 220,
         {act(K::RowSet, int(RowSetKind::RemoveUnSelected), 13, 1, 28), act(K::InsertRows, 0, 2), act(K::InsertRows, 3, 1),
          transferAct(TransferKind::DropAppend, 2, 0, 1, 1), act(K::MoveRow, 5, 1), act(K::Undo), act(K::Redo)}},
        {"rows dropped below the last, both moved apart, undo, redo twice", 220,
         {transferAct(TransferKind::DropAppend, 2, 0, 1, 1), act(K::MoveRow, 6, 1), act(K::MoveRow, 7, 3), act(K::Undo),
          act(K::Redo), act(K::Undo), act(K::Redo)}},
        // a row dragged, the row above its new place hidden and moved past
        // it by code, the drag undone and redone: Redo gives back the rows
        // as Undo found them, the hidden #3 after #7 (it came before it)
        {"a row dragged, a row hidden, another moved down, undo, redo", 132,
         {act(K::AddRow), act(K::AddRow), transferAct(TransferKind::DragRows, 7, 1, 4, 0), act(K::HideRow, 3),
          act(K::MoveRow, 1, 6), act(K::Undo), act(K::Redo)}},
        {"a row hidden, a row dragged in above it, a node's rows dragged, undone, redone", 46,
         {act(K::HideRow, 1), transferAct(TransferKind::DragRowsIn, 1, 0, 1, 3),
          transferAct(TransferKind::NodeRow, 0, 1, 5, 0), act(K::Redo)}},
        // the only record left, brought in by a drop, taken out by Undo: the
        // header row stays a header for the rows put in after, and a sort
        // leaves it alone (it took #8 into the header and the record's row
        // came out empty)
        {"every record but a dropped one removed, undo, rows inserted, sorted", 75,
         {act(K::SwapColumns, 1, 0), act(K::RowSet, int(RowSetKind::RemoveUnSelected), 37, 3, 26),
          transferAct(TransferKind::DropAppend, 1, 0, 0, 0), act(K::RowSet, int(RowSetKind::HideUnSelected), 12, 3, 9),
          act(K::Undo), act(K::InsertRows, 0, 2), act(K::Sort, 1, 1)}},
        // rows dropped in, one hidden, grouped, every row shown (the outline
        // made again takes the hidden row into its group), ungrouped: the
        // drop is still offered, and Undo takes its row out
        {"a row dropped in and hidden, grouped, every row shown, ungrouped, undo", 165,
         {act(K::InsertCols, 0, 1), act(K::RowSet, int(RowSetKind::RemoveChecked), 2, 1, 0), act(K::RemoveRows, 0, 2),
          act(K::AddRow), act(K::InsertRows, 0, 2), act(K::AddRow), transferAct(TransferKind::DropAppend, 1, 0, 2, 2),
          act(K::HideRows, 5, 1), act(K::Group, 5, 0, 0, 1), act(K::UnHideRowsAll), act(K::UnGroup), act(K::Undo)}},
        {"rows dragged in, rows hidden, an edit undone, grouped, every row shown, ungrouped, undo", 540,
         {transferAct(TransferKind::DragRowsIn, 2, 2, 1, 0), act(K::InsertCols, 0, 1),
          act(K::RowSet, int(RowSetKind::HideSelected), 10, 1, 10), act(K::EditCell, 0, 0, 3, 0), act(K::Undo),
          act(K::MoveColumn, 1, 0), act(K::Group, 1, 0, 3, 0), act(K::UnHideRowsAll), act(K::UnGroup), act(K::Undo)}},
        // two marked rows dragged down, the first of them covered by a range
        // merged over the row above: the range stays with the row above, and
        // the rows land as plain cells (a covered cell landed still named
        // itself merged)
        {"a range over a marked row's cell, the marked rows dragged down", 139,
         {act(K::SwapColumns, 4, 0), act(K::InsertRows, 2, 2), act(K::MergeCells, 0, 0, 1, 2),
          transferAct(TransferKind::DragMarked, 1, 0, 7, 1)}},
        // highlighting is a view: a record hidden when the grid is grouped
        // keeps its cell of the grouped column aside, and it comes back at
        // the end of the grouping without the markup (" <hi>pump</hi>" stayed)
        {"highlighted, rows hidden, grouped, highlighting off, ungrouped", 470,
         {act(K::InsertCols, 1, 1), act(K::InsertCols, 2, 1), transferAct(TransferKind::DropAppend, 1, 0, 0, 3),
          act(K::EditCell, 2, 2, 1, 0), act(K::InsertRows, 0, 2), act(K::InsertCols, 5, 1), act(K::HighlightOn, 0, 1),
          act(K::RowSet, int(RowSetKind::HideUnSelected), 21, 2, 16), act(K::Group, 2, 0, 2, 1), act(K::HighlightOff),
          act(K::UnGroup)}},
        // a group's value typed with a leading blank (" a&b pump"): a CSV
        // save keeps the blank, which the reader dropped from an unquoted
        // field
        {"a value typed with a leading blank, grouped, counts shown, saved as CSV", 319,
         {act(K::InsertRows, 3, 2), act(K::AddRow), act(K::SwapColumns, 0, 2), act(K::AddRow), act(K::EditCell, 0, 9, 2, 0),
          act(K::Group, 0, 0, 3, 0), outlineAct(OutlineKind::ShowCount, 0, 7, 2)}},
        // a row hidden while grouped keeps its cells aside: ungrouping gave
        // the grouped column's cell back its identity only in shown rows, so
        // the edit's step was no longer offered while the model undid it
        {"a column inserted, its edit undone through a regroup, grouped again, a row hidden, ungrouped, undo", 373,
         {act(K::InsertCols, 2, 1), outlineAct(OutlineKind::EditHistory, 11, 2, 3), act(K::Group, 2, 2, 2, 1),
          act(K::HideRow, 0), act(K::UnGroup), act(K::Undo)}},
        // code calculates the footer while an edit is open: the cell holds
        // the typing, which the footer counts until Esc takes it back
        {"an edit left open, another cell written by code, the edit escaped, then one ended", 511,
         {act(K::InsertCols, 0, 1), act(K::InsertRows, 2, 2), act(K::SetFooterCalc, 0, 1, 1), act(K::AddRow),
          act(K::EditCell, 0, 5, 0, 1), act(K::SetCell, 0, 8, 0, 0, "120"), act(K::EndEdit, 1),
          act(K::EditCell, 0, 5, 0, 1), act(K::SetCell, 0, 8, 0, 0, "7"), act(K::EndEdit, 0)}},
        // the open edit ended once the going rows' cells were freed: its
        // cell's properties were made anew on a row that went, and lost
        {"rows hidden, an edit left open on a row that goes as a duplicate, sorted", 486,
         {act(K::InsertRows, 2, 2), act(K::InsertRows, 1, 2), act(K::RowSet, int(RowSetKind::HideSelected), 19, 3, 14),
          act(K::EditCell, 2, 6, 0, 1), act(K::RowSet, int(RowSetKind::RemoveDuplicates), 13, 3, 0), act(K::Sort, 3, 0)}},
        // Undo took out the last shown row and parked the current cell outside
        // the grid; the filter switched off moved it back row first, and its
        // column, still outside, threw "Grid index out of range"
        {"rows hidden by the selection, a row dragged in, filtered, undo, filter off", 961,
         {act(K::RowSet, int(RowSetKind::HideUnSelected), 28, 1, 12), transferAct(TransferKind::DragRowsIn, 1, 0, 0, 1),
          act(K::FilterOn, 1), act(K::Undo), act(K::FilterOff)}},
        // a row moved by a drag and then removed takes the drag's step along:
        // Undo takes back the edit before it, in a row that stays
        {"an edit, a row dragged above it, a node made over both, its row removed, undo", 960,
         {act(K::EditCell, 3, 1, 0, 0), transferAct(TransferKind::DragRows, 3, 1, 1, 0),
          transferAct(TransferKind::NodeRow, 1, 1, 3, 0)}},
        // a cut, a record dragged inside its group and moved: Undo takes back
        // the move, the next one the drag; the cut's step, on the record's
        // cell of the grouped column, went when the drag took the row out
        {"a cell cut, grouped, a record dragged within its group, a row moved, undo", 372,
         {act(K::RemoveRows, 0, 2), act(K::RemoveRows, 2, 1), act(K::InsertRows, 0, 1), act(K::RemoveRows, 0, 2),
          act(K::AddRow), act(K::Sort, 3, 1), act(K::InsertCols, 0, 1), act(K::RemoveRows, 1, 1),
          act(K::Cut, 0, 0, 1, 1), act(K::AddRow), act(K::MoveColumn, 0, 2), act(K::SetCell, 2, 0, 0, 0, "7"),
          act(K::Group, 2, 0, 3, 2), outlineAct(OutlineKind::InsertInto, 14, 2, 0),
          outlineAct(OutlineKind::DragRecord, 7, 6, 6), act(K::MoveRow, 2, 3), act(K::Undo), act(K::Undo),
          act(K::Undo)}},
        // no shown row marked: hiding the marked rows ended the open edit
        {"rows hidden and removed, an edit left open, the marked rows hidden, none marked", 830,
         {act(K::InsertRows, 0, 2), act(K::InsertCols, 0, 1), act(K::HideRows, 4, 4), act(K::RemoveRows, 1, 2),
          act(K::EditCell, 5, 0, 0, 1), act(K::RowSet, int(RowSetKind::HideSelected), 28, 4, 16)}},
    };
    return lists;
}

class GridActsNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(GridActsNamed, TheActListKeepsTheGridTrueToTheRecords)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 6, 5, true);
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, GridActsNamed, ::testing::ValuesIn(namedActLists()), namedCaseName);

} // namespace

namespace {

using namespace gridmodel;

// The smallest act lists that once broke an invariant from the start state
// their seed draws after setting up (every record hidden by hand, by the
// selection, or filtered out), each played from that state.
const std::vector<NamedActs>& edgeStateActLists()
{
    using K = ActKind;
    static const std::vector<NamedActs> lists = {
        // the title row stood as no fixed row while every record was
        // hidden: the rows put in beside it made the sort take it for a
        // record
        {"every record selected and hidden, two rows added, sorted", 7,
         {act(K::AddRow), act(K::AddRow), act(K::Sort, 0, 0)}},
        // a record dropped into a grid showing none, taken out again by
        // Undo and put back by Redo: with no record shown the current cell
        // stands outside the cells, never on the title or the footer row
        {"no record shown, a record dropped in, undo, redo, undo", 7,
         {transferAct(TransferKind::DropAppend, 1, 0, 0, 0), act(K::Undo), act(K::Redo), act(K::Undo)}},
        {"no record shown, a record dropped in, undo, redo, undo, another state", 9,
         {transferAct(TransferKind::DropAppend, 1, 0, 0, 0), act(K::Undo), act(K::Redo), act(K::Undo)}},
        // two title rows over records all hidden stand as one fixed row:
        // the columns joined took the units row for a record and joined
        // its units
        {"columns joined under two title rows, every record selected and hidden", 178,
         {act(K::MergeCols, 1, 4, 0, 0, QStringLiteral(" "))}, 2},
    };
    return lists;
}

// The smallest act lists that once broke an invariant on a grid with the
// marks and footer rows its seed draws (a read-only field, cells marked
// ReadOnly, footer rows of texts above the calculated one), played from the
// start state the seed draws, the grid as set up included.
const std::vector<NamedActs>& markedStartActLists()
{
    using K = ActKind;
    using T = TransferKind;
    static const std::vector<NamedActs> lists = {
        // the count took the footer row of texts above it for a record
        {"a count over a footer row of texts", 8, {act(K::SetFooterCalc, 3, 2, 0, 0)}},
        {"a count of hidden rows over a footer row of texts, every record hidden", 15,
         {act(K::SetFooterCalc, 3, 2, 1, 0)}},
        // a sum of the hidden rows too, one record hidden, two footer rows:
        // the hidden record is counted
        {"a sum with hidden rows over two footer rows", 24,
         {act(K::SetFooterCalc, 4, 1, 1, 0), act(K::InsertRows, 1, 1), act(K::HideRow, 6)}},
        // the block dragged into another grid emptied its cell marked
        // ReadOnly, mark and all
        {"a block with a read-only cell dragged out", 28,
         {act(K::MoveColumn, 2, 1), act(K::InsertCols, 4, 1), act(K::UnHideRow, 5), act(K::RebuildGrid, 3, 1, 5, 0),
          act(K::InsertRows, 2, 1), act(K::RemoveCols, 1, 1), transferAct(T::DragBlockOut, 1, 4, 22, 1)}},
        // marked columns cut: the clipboard holds the footer rows of texts
        // as fixed cells a save writes
        {"marked columns cut over footer rows of texts", 25,
         {act(K::UnHideRowsAll), transferAct(T::CutMarked, 2, 0, 2, 0)}},
        // a load writes texts: the cells keep their ReadOnly marks where
        // they stand
        {"a load into a grouped grid with cells marked read-only", 15,
         {act(K::UnHideRowsAll), act(K::Group, 1, 2, 2, 0), outlineAct(OutlineKind::Load, 1, 0, 0)}},
        // a row dragged within its grid came back as new rows holding the
        // dropped text, which the cell the edit check refuses did not take:
        // its text was lost (with the cell stream and as text)
        {"a row with a read-only cell dragged within its grid with the cell stream", 253,
         {transferAct(T::DragRows, 0, 1, 1, 1)}},
        {"a row with a read-only cell dragged within its grid as text", 220, {transferAct(T::DragRows, 1, 1, 4, 0)}},
        // the group's block, a record of it hidden, reached into the footer
        // row of texts below it, which ContractAll hid
        {"a group with a hidden record contracted over a footer row of texts", 17,
         {act(K::InsertCols, 0, 1), act(K::UnHideRow, 1), act(K::RebuildGrid, 1, 0, 1, 0), act(K::Group, 0, 2, 1, 0),
          act(K::HideRow, 5), act(K::ContractAll)}},
        // a row dropped right below itself with a hidden record between:
        // it passes the hidden record, as rows put in before the row dropped
        // on would; Undo brings it back above it
        {"a row with a read-only cell dropped right below itself over a hidden record, undo, redo", 307,
         {act(K::FilterOff), act(K::HideRow, 3), transferAct(T::DragRows, 2, 1, 3, 0), act(K::Undo), act(K::Redo),
          act(K::Undo)}},
        // rows removed left the current cell on one the edit check refuses,
        // which takes the editing switch off; a drag put back the switch
        // as it stood then, after its moves had given it back: every later
        // edit was refused
        {"an edit after rows removed onto a read-only cell and a drag", 18,
         {act(K::RemoveRows, 0, 1), transferAct(T::DragMarked, 2, 1, 1, 7), act(K::EditCell, 3, 0, 1, 0)}},
        {"an edit after rows removed onto a read-only cell, a drag and columns removed and put in", 18,
         {act(K::RemoveRows, 0, 1), transferAct(T::DragMarked, 2, 1, 1, 7), act(K::RemoveCols, 4, 1),
          act(K::InsertCols, 0, 1), act(K::EditCell, 4, 0, 1, 0)}},
        // rows holding a read-only cell move whole, yet as their text they
        // leave their ranges: a range over the rows and the one below them
        // stayed when they were dropped onto themselves, and its covered
        // cell showed the dragged record's text
        {"rows with a read-only cell dropped onto their second row, a range over it and the row below", 4,
         {act(K::MergeCells, 2, 2, 1, 2), transferAct(T::DragRows, 1, 2, 2, 0)}},
        {"a row with a read-only cell and a range across it dropped onto itself", 6,
         {act(K::MergeCells, 2, 1, 2, 1), transferAct(T::DragRows, 1, 1, 1, 0)}},
        {"a row with a read-only cell and a range across it dragged below", 6,
         {act(K::MergeCells, 2, 1, 2, 1), transferAct(T::DragRows, 1, 1, 4, 0)}},
        // rows of another grid holding a read-only field's value dropped
        // inside a tall range: the rows made for them and taken back when
        // the drop was refused left the range split
        {"rows refused for a read-only field dropped inside a tall range with the cell stream", 4,
         {act(K::MergeCells, 3, 1, 1, 2), transferAct(T::DragRowsIn, 2, 2, 0, 1)}},
        {"rows refused for a read-only field dropped inside a tall range as text", 4,
         {act(K::MergeCells, 3, 1, 1, 2), transferAct(T::DragRowsIn, 2, 2, 0, 0)}},
        // running numbers count the records below both title rows, from
        // either end, over a hidden record and above the footer rows
        {"numbers from the far end below two title rows, a record hidden", 8,
         {act(K::HideRow, 2), act(K::Numbering, 2, 1, 10, 1), act(K::Numbering, 3, 0, 0, 0)}, 2},
        // the grid took the editing switch away on a cell the edit check
        // refused; columns swapped, put in or taken out brought a cell it
        // allows under the current position without a move: F2 opened no
        // editor, End went on to the last column, and the typing replaced
        // that column's text
        {"an edit refused, columns swapped under it, the cell now there edited", 157,
         {act(K::EditCell, 2, 0, 0, 0), act(K::SwapColumns, 2, 3), act(K::EditCell, 2, 0, 3, 0)}},
        {"an edit refused, a column put in under it, the cell now there edited", 157,
         {act(K::EditCell, 2, 0, 0, 0), act(K::InsertCols, 2, 1), act(K::EditCell, 2, 0, 3, 0)}},
        {"an edit refused, its column taken out, the cell now there edited", 157,
         {act(K::EditCell, 2, 0, 0, 0), act(K::RemoveCols, 2, 1), act(K::EditCell, 2, 0, 3, 0)}},
        // a record hidden before the grouping lies in no group and gets its
        // own cell of the grouped column back at UnGroup, ReadOnly mark and
        // all; the records grouped get new cells holding their group's value
        {"a record with a read-only cell hidden, grouped by that cell's column, ungrouped, shown", 169,
         {act(K::HideRow, 4), act(K::Group, 3), act(K::UnGroup), act(K::UnHideRowsAll)}},
        // a contracted node dropped onto itself, undone, one of its rows
        // moved by code: the step moves nothing, so Redo leaves the rows as
        // they stand (it once moved another record than the node's hidden
        // one, and then gathered the node's rows back where they stood)
        {"a contracted node dragged onto itself, undo, nodes gone, a row moved, redo", 93,
         {transferAct(T::NodeRow, 2, 1, 5, 2), act(K::MoveRow, 2, 1), act(K::Redo)}},
        // the node's rows moved again by Redo once the node had gone, one of
        // them hidden by hand since: Undo took it along out of sight
        {"a contracted node dragged up, undo, nodes gone, redo, one of its rows hidden, undo", 277,
         {act(K::UnHideRowsAll), transferAct(T::NodeRow, 1, 2, 5, 0), act(K::Redo), act(K::HideRows, 1, 1),
          act(K::Undo)}},
        // an open node dragged away from the hidden record right below it,
        // undone: the node's rows went back below the hidden record
        {"rows put in, one hidden, rows dragged below, an open node dragged off a hidden record, undo", 242,
         {act(K::InsertRows, 4, 2), act(K::HideRow, 5), act(K::AddRow), transferAct(T::DragRows, 0, 2, 7, 0),
          transferAct(T::NodeRow, 1, 1, 5, 7)}},
        // marked rows dragged into another grid came back by Undo with
        // their texts only: the cells marked ReadOnly lost their marks
        {"marked rows with read-only cells dragged into another grid, undo there and here", 11,
         {transferAct(T::DragMarked, 0, 1, 1, 7), act(K::Undo)}},
        {"selected rows with a read-only cell dragged into another grid with the cell stream, undo there, undo, "
         "redo, undo",
         4, {transferAct(T::DragRowsOut, 0, 2, 1, 1), act(K::Undo), act(K::Redo), act(K::Undo)}},
        // a contracted node over the last shown rows dropped onto itself
        // (the hidden records below it stay where they are), the nodes gone,
        // one of those records shown again: Undo of a drop that moved
        // nothing moves nothing
        {"rows hidden below a contracted node, the node dropped onto itself, one of the rows shown, undo", 409,
         {act(K::AddRow), act(K::HideRows, 4, 3), transferAct(T::NodeRow, 2, 1, 1, 2), act(K::UnHideRow, 5),
          act(K::Undo)}},
        // a node dropped onto itself and undone, the records sorted, some
        // removed and filtered: Redo of the drop moves nothing; it once
        // swapped two of the records
        {"a node dropped onto itself and undone, sorted, duplicates removed, filtered, redo", 51,
         {act(K::RemoveRows, 5, 1),
          act(K::RemoveRows, 0, 2),
          act(K::MergeCols, 2, 1, 0, 0, QStringLiteral(" ")),
          act(K::InsertCols, 0, 1),
          act(K::InsertRows, 0, 2),
          act(K::InsertCols, 0, 1),
          act(K::InsertCols, 0, 1),
          act(K::AddRow),
          act(K::MoveColumn, 3, 1),
          act(K::InsertRows, 5, 2),
          act(K::MergeCols, 3, 2, 0, 0, QStringLiteral(" ")),
          act(K::RemoveCols, 0, 1),
          act(K::Sort, 0, 0),
          act(K::RowSet, int(RowSetKind::RemoveSelected), 3, 1, 13),
          act(K::Group, 3, 2, 1, 1),
          act(K::UnGroup),
          act(K::MoveRow, 2, 4),
          transferAct(T::NodeRow, 3, 1, 4, 3),
          act(K::Sort, 3, 0),
          act(K::RowSet, int(RowSetKind::RemoveDuplicates), 28, 3, 1),
          act(K::FilterOn, 2),
          act(K::Redo)}},
        // a contracted node dropped on the row right below the rows it
        // hides, past records hidden by hand under no node: the node's rows
        // move past those records, which stay between the shown records they
        // stood between. The grid took the hidden records for the node's
        // own, so the drop moved nothing
        {"rows hidden by hand below a contracted node, the node dropped right below them, two title rows", 596,
         {act(K::AddRow), act(K::InsertRows, 7, 1), act(K::HideRow, 2), act(K::AddRow), act(K::HideRows, 6, 3),
          act(K::AddRow), act(K::AddRow), act(K::InsertRows, 6, 1), act(K::MoveRow, 2, 7),
          transferAct(T::NodeRow, 2, 1, 2, 4)},
         2},
        {"rows hidden by hand below a contracted node, the node dropped right below them, undo, redo", 596,
         {act(K::AddRow), act(K::InsertRows, 7, 1), act(K::HideRow, 2), act(K::AddRow), act(K::HideRows, 6, 3),
          act(K::AddRow), act(K::AddRow), act(K::InsertRows, 6, 1), act(K::MoveRow, 2, 7),
          transferAct(T::NodeRow, 2, 1, 5, 4), act(K::Redo), act(K::Undo)},
         2},
    };
    return lists;
}

class GridActsFromMarkedStart : public ::testing::TestWithParam<NamedActs> {};

TEST_P(GridActsFromMarkedStart, TheActListKeepsTheGridTrueToTheRecords)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 6, 5, true, named.titleRows);
    drawStartState(source, grid, model);
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, GridActsFromMarkedStart, ::testing::ValuesIn(markedStartActLists()), namedCaseName);

class GridActsFromEdgeStates : public ::testing::TestWithParam<NamedActs> {};

TEST_P(GridActsFromEdgeStates, TheActListKeepsTheGridTrueToTheRecords)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 6, 5, true, named.titleRows);
    const StartState state = drawStartState(source, grid, model);
    ASSERT_NE(state, StartState::AsSetUp) << named.name;
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, GridActsFromEdgeStates, ::testing::ValuesIn(edgeStateActLists()), namedCaseName);

} // namespace
