// Rows moved within their grid against the record model: fixed seeds of the
// row move alphabet, and the act lists that once lost a row's looks, its
// place beside hidden rows or the history, kept by name.

#include "tests/grid/model/RowMoveActs.h"
#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/NamedActs.h"
#include "tests/grid/model/TransferActs.h"

#include "grid/engine/ExGrid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace gridmodel;

constexpr int rowMoveActs = 120;

void startRowMoves(uint32_t seed, ModelGrid &grid, Model &model) {
  SeededSource source(seed, rowMoveActs * 6);
  setUpRowMoves(grid, model, source, 7, seed % 2 == 0 ? 2 : 1);
}

class RowMoveSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RowMoveSeeds, EveryRowKeepsWhatItHoldsThroughMovesUndoAndRedo) {
  const uint32_t seed = GetParam();
  SeededSource source(seed, rowMoveActs * 6);
  ModelGrid grid;
  Model model;
  setUpRowMoves(grid, model, source, 7, seed % 2 == 0 ? 2 : 1);
  ASSERT_EQ(checkGrid(*grid.grid, model), QString());
  const PlayResult result = playRowMoves(source, grid, model);
  if (result.failure.isEmpty())
    return;
  ADD_FAILURE() << "seed " << seed << ", "
                << shrunkFailure(result, [seed](ModelGrid &g, Model &m) {
                     startRowMoves(seed, g, m);
                   });
}

INSTANTIATE_TEST_SUITE_P(Seeds, RowMoveSeeds,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u,
                                           10u, 11u, 12u, 13u, 14u, 15u, 16u,
                                           17u, 18u, 19u, 20u, 21u, 22u, 23u,
                                           24u, 25u, 26u, 27u, 28u, 29u, 30u,
                                           31u, 32u, 33u, 34u, 35u, 36u, 37u,
                                           38u, 39u, 40u, 129u, 343u, 553u,
                                           604u, 642u, 684u, 900u, 907u, 1095u,
                                           1144u));

// More seeds on demand: ROW_MOVE_SEEDS=first-last plays that range too (none
// when unset, so CTest plays the fixed seeds only).
std::vector<uint32_t> sweptRowMoveSeeds() {
  const char *range = std::getenv("ROW_MOVE_SEEDS");
  unsigned first = 0;
  unsigned last = 0;
  std::vector<uint32_t> seeds;
  if (range && std::sscanf(range, "%u-%u", &first, &last) == 2)
    for (unsigned seed = first; seed <= last; ++seed)
      seeds.push_back(seed);
  return seeds;
}

INSTANTIATE_TEST_SUITE_P(Swept, RowMoveSeeds,
                         ::testing::ValuesIn(sweptRowMoveSeeds()));

Act moveAct(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0,
            const QString &text = {}) {
  return Act{kind, a, b, c, d, text};
}

// Each list plays on a plain grid of seven records, one title row, a footer
// summing real column 2, no read-only marks but those the list gives.
void plainStart(ModelGrid &grid, Model &model) {
  SeededSource source(1, 60);
  setUp(grid, model, source, 7, 5, false, 1);
  model.looksTracked = true;
  model.footer = true;
  writeGrid(*grid.grid, model);
  markReadOnly(grid, model);
  applyAct(moveAct(ActKind::SetFooterCalc, 2, 1, 1), grid, model);
}

const std::vector<NamedActs> &rowMoveCases() {
  using K = ActKind;
  using T = TransferKind;
  static const std::vector<NamedActs> cases = {
      // a checked box and a comment on a row dragged one row up as text,
      // then Undo and Redo
      {"boxed row dragged up as text",
       0,
       {moveAct(K::Decorate, 2, 3, 1), moveAct(K::Decorate, 2, 4, 2),
        transferAct(T::DragRows, 2, 1, 1, 0), moveAct(K::Undo),
        moveAct(K::Redo)}},
      {"boxed row dragged with the cell stream",
       0,
       {moveAct(K::Decorate, 2, 3, 1), moveAct(K::Decorate, 3, 4, 2),
        transferAct(T::DragRows, 2, 2, 0, 1), moveAct(K::Undo),
        moveAct(K::Redo), moveAct(K::Undo)}},
      {"check-box column rows dragged down",
       0,
       {moveAct(K::Decorate, 0, 3, 3), moveAct(K::Decorate, 1, 3, 1),
        transferAct(T::DragRows, 1, 1, 5, 0), moveAct(K::Undo),
        moveAct(K::Redo)}},
      // rows dropped past hidden rows at the top of the records
      {"rows dropped below hidden rows at the top",
       0,
       {moveAct(K::HideRow, 3), moveAct(K::HideRow, 4),
        moveAct(K::SetCell, 2, 4, 0, 0, "77"),
        transferAct(T::DragRows, 0, 2, 3, 0), moveAct(K::Undo),
        moveAct(K::Undo), moveAct(K::Redo), moveAct(K::Redo)}},
      {"a row above a hidden one dragged away from the top",
       0,
       {moveAct(K::HideRow, 1), moveAct(K::Decorate, 0, 3, 1),
        transferAct(T::DragRows, 0, 1, 4, 0), moveAct(K::Undo),
        moveAct(K::Redo), moveAct(K::Undo)}},
      {"a filtered row at the top, rows dropped below it",
       0,
       {moveAct(K::FilterOn, 0), transferAct(T::DragRows, 0, 2, 3, 1),
        moveAct(K::Undo), moveAct(K::Redo), moveAct(K::FilterOff),
        moveAct(K::Undo)}},
      // two shown rows with a hidden row between them
      {"two rows around a hidden one dragged down",
       0,
       {moveAct(K::HideRow, 2), moveAct(K::Decorate, 1, 3, 2),
        transferAct(T::DragRows, 1, 2, 4, 0), moveAct(K::Undo),
        moveAct(K::Redo), moveAct(K::Undo)}},
      {"two rows around a filtered one dragged up",
       0,
       {moveAct(K::FilterOn, 3), transferAct(T::DragRows, 2, 2, 0, 1),
        moveAct(K::Undo), moveAct(K::Redo)}},
      // the calculated footer below: Down appends and moves into the new row
      {"down on the last record appends above the footer",
       0,
       {moveAct(K::KeyAppend, 0), moveAct(K::KeyAppend, 0)}},
      // a marked row above a filtered one goes back before it, past the
      // marked row put back above it later
      {"marked rows dropped past a filtered row, then back",
       0,
       {moveAct(K::FilterOn, 4), transferAct(T::DragMarked, 0, 2, 4, 0),
        moveAct(K::Undo)}},
      {"marked rows dragged with their looks",
       0,
       {moveAct(K::Decorate, 1, 3, 1), moveAct(K::Decorate, 3, 4, 2),
        transferAct(T::DragMarked, 1, 1, 5, 0), moveAct(K::Undo),
        moveAct(K::Redo)}},
      // a node's row among marked rows keeps its node, its block with it
      {"a node's row and the row after it marked, dragged down",
       0,
       {transferAct(T::DragMarked, 0, 0, 4, 8), moveAct(K::Undo),
        moveAct(K::Redo)}},
      {"a node of two rows marked with a row past it, dragged down",
       0,
       {moveAct(K::Decorate, 1, 3, 1), transferAct(T::DragMarked, 1, 2, 6, 8),
        moveAct(K::Undo), moveAct(K::Redo)}},
      {"a node's row marked with a row past it, dragged up with the cells",
       0,
       {transferAct(T::DragMarked, 3, 1, 0, 9), moveAct(K::Undo),
        moveAct(K::Redo)}},
  };
  return cases;
}

class RowMoveNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(RowMoveNamed, TheActListKeepsEveryRowWhole) {
  ModelGrid grid;
  Model model;
  plainStart(grid, model);
  playNamedActs(GetParam(), grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, RowMoveNamed,
                         ::testing::ValuesIn(rowMoveCases()), namedCaseName);

// Act lists the seeds found, each played from its seed's grid.
const std::vector<NamedActs> &rowMoveSeedCases() {
  using K = ActKind;
  using T = TransferKind;
  static const std::vector<NamedActs> cases = {
      // rows moved apart by code between the drag and its Undo, or between
      // Undo and Redo, go back apart, each where it stood
      {"a node's rows parted by a row moved in, Undo and Redo",
       14,
       {moveAct(K::KeyAppend), moveAct(K::KeyAppend), moveAct(K::KeyAppend),
        moveAct(K::KeyAppend), moveAct(K::KeyAppend),
        transferAct(T::NodeRow, 7, 1, 1, 2), moveAct(K::MoveRow, 9, 3),
        moveAct(K::Undo), moveAct(K::Redo)}},
      {"rows parted after Undo, Redo and Undo again",
       27,
       {moveAct(K::UnHideRowsAll), moveAct(K::KeyAppend),
        transferAct(T::DragRows, 6, 2, 4, 0), moveAct(K::Undo),
        moveAct(K::MoveRow, 1, 6), moveAct(K::Redo), moveAct(K::Undo)}},
      {"marked rows parted by a row moved in, Undo and Redo",
       32,
       {transferAct(T::DragMarked, 3, 1, 2, 1), moveAct(K::MoveRow, 2, 0),
        moveAct(K::Undo), moveAct(K::Redo)}},
      {"marked rows, a row moved after Undo, Redo",
       40,
       {moveAct(K::KeyAppend), moveAct(K::KeyAppend), moveAct(K::FilterOn, 7),
        moveAct(K::KeyAppend), moveAct(K::UnHideRowsAll),
        transferAct(T::DragMarked, 6, 1, 9, 0), moveAct(K::Undo),
        moveAct(K::MoveRow, 9, 3), moveAct(K::Redo)}},
      // a node's rows reordered among themselves come back in their order
      {"a node's rows reordered by code, Undo",
       553,
       {moveAct(K::KeyAppend), transferAct(T::NodeRow, 4, 2, 1, 0),
        moveAct(K::HideRows, 0, 1), moveAct(K::MoveRow, 1, 0),
        moveAct(K::UnHideRowsAll), moveAct(K::Undo)}},
      {"a node's rows sorted beside hidden rows, Undo",
       28,
       {transferAct(T::DragRows, 0, 1, 2, 0), moveAct(K::HideRows, 1, 1),
        moveAct(K::UnHideRowsAll), moveAct(K::FilterOn, 1),
        moveAct(K::HideRow, 4), transferAct(T::NodeRow, 3, 1, 4, 0),
        moveAct(K::Redo), moveAct(K::Sort, 2, 1), moveAct(K::Undo)}},
      // rows dropped right below themselves past hidden rows
      {"rows past hidden rows shown since, Undo twice",
       6,
       {moveAct(K::HideRows, 3, 2), transferAct(T::DragRows, 1, 2, 0, 0),
        transferAct(T::DragRows, 2, 1, 3, 0), moveAct(K::UnHideRowsAll),
        moveAct(K::Undo), moveAct(K::Undo)}},
      {"a row past hidden rows, another moved in below it, Undo",
       28,
       {moveAct(K::FilterOn, 0), moveAct(K::HideRows, 2, 2),
        transferAct(T::DragRows, 0, 1, 1, 1), moveAct(K::MoveRow, 2, 1),
        moveAct(K::Undo)}},
      // a drag that moved nothing plays while its rows show, wherever the
      // rows around them went
      {"a drop onto itself, its next row hidden, Undo and Redo",
       35,
       {moveAct(K::KeyAppend), moveAct(K::HideRow, 3),
        transferAct(T::DragRows, 5, 1, 3, 0), moveAct(K::KeyAppend),
        moveAct(K::HideRow, 1), transferAct(T::DragRows, 5, 1, 6, 1),
        moveAct(K::HideRow, 8), moveAct(K::Undo), moveAct(K::Undo)}},
      {"marked rows dropped where they stood, sorted, Undo",
       6,
       {transferAct(T::DragMarked, 4, 0, 6, 1), moveAct(K::Sort, 4, 1),
        moveAct(K::Undo)}},
      {"a drop onto itself, one of its rows hidden, Undo and Redo",
       26,
       {moveAct(K::HideRow, 4), transferAct(T::NodeRow, 1, 2, 1, 4),
        transferAct(T::DragRows, 1, 2, 1, 0),
        transferAct(T::DragRows, 0, 2, 4, 1), moveAct(K::Undo),
        moveAct(K::HideRows, 3, 1), moveAct(K::Undo), moveAct(K::Redo)}},
      // a drag redone, then a row hidden and the drag taken back again
      {"a drag redone, a row hidden since, Undo",
       129,
       {moveAct(K::UnHideRowsAll), moveAct(K::HideRows, 1, 2),
        moveAct(K::UnHideRow, 1), moveAct(K::KeyAppend), moveAct(K::HideRow, 3),
        moveAct(K::KeyAppend), moveAct(K::HideRows, 7, 2),
        moveAct(K::MoveRow, 1, 4), moveAct(K::HideRow, 0),
        transferAct(T::DragRows, 2, 1, 3, 0), moveAct(K::UnHideRowsAll),
        moveAct(K::Undo), moveAct(K::Redo), moveAct(K::HideRow, 6),
        moveAct(K::Undo)}},
      {"rows dragged with the cells, Undo, sorted beside a hidden row, Redo",
       900,
       {moveAct(K::HideRow, 4), moveAct(K::Sort, 0, 1),
        transferAct(T::DragRows, 2, 2, 4, 1), moveAct(K::Undo),
        moveAct(K::HideRow, 5), moveAct(K::Sort, 0, 0),
        moveAct(K::UnHideRow, 5), moveAct(K::Redo)}},
      {"a node's row among marked rows, dragged, sorted, filtered, Undo, Redo",
       642,
       {moveAct(K::UnHideRowsAll), moveAct(K::KeyAppend), moveAct(K::KeyAppend),
        moveAct(K::Sort, 3, 1), moveAct(K::KeyAppend), moveAct(K::KeyAppend),
        transferAct(T::DragRows, 6, 2, 1, 0), moveAct(K::HideRows, 1, 1),
        transferAct(T::NodeRow, 4, 1, 2, 0), moveAct(K::KeyAppend),
        transferAct(T::DragMarked, 8, 0, 7, 0), moveAct(K::KeyAppend),
        moveAct(K::HideRow, 5), moveAct(K::HideRows, 8, 2),
        transferAct(T::DragMarked, 0, 0, 6, 9), moveAct(K::KeyAppend),
        transferAct(T::DragMarked, 1, 0, 2, 1), moveAct(K::Undo),
        moveAct(K::UnHideRowsAll), moveAct(K::MoveRow, 6, 4),
        moveAct(K::HideRows, 6, 2), moveAct(K::MoveRow, 11, 7),
        moveAct(K::Undo), moveAct(K::HideRows, 2, 2), moveAct(K::HideRows, 1, 2),
        transferAct(T::DragMarked, 5, 1, 6, 8),
        transferAct(T::DragRows, 6, 1, 2, 0), moveAct(K::Sort, 0, 0),
        moveAct(K::FilterOn, 2), moveAct(K::Undo), moveAct(K::Sort, 0, 0),
        moveAct(K::Redo)}},
      // marked rows put back beside hidden rows, by Redo too
      {"marked rows around hidden rows, Undo and Redo",
       35,
       {moveAct(K::KeyAppend), moveAct(K::KeyAppend), moveAct(K::KeyAppend),
        moveAct(K::HideRow, 3), moveAct(K::HideRow, 1),
        moveAct(K::HideRow, 8), transferAct(T::DragMarked, 2, 2, 6, 0),
        moveAct(K::Undo), moveAct(K::Redo)}},
  };
  return cases;
}

class RowMoveSeedNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(RowMoveSeedNamed, TheActListKeepsEveryRowWhole) {
  ModelGrid grid;
  Model model;
  startRowMoves(GetParam().seed, grid, model);
  playNamedActs(GetParam(), grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, RowMoveSeedNamed,
                         ::testing::ValuesIn(rowMoveSeedCases()),
                         namedCaseName);

} // namespace
