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
                         ::testing::Values(1u, 4u, 7u, 8u, 9u, 10u, 12u, 13u,
                                           15u, 16u, 17u, 18u, 21u, 22u, 23u,
                                           24u, 25u, 26u, 29u, 30u, 31u, 33u,
                                           36u, 37u, 38u, 39u));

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
      // a node's row among marked rows
      {"marked rows dragged with their looks",
       0,
       {moveAct(K::Decorate, 1, 3, 1), moveAct(K::Decorate, 3, 4, 2),
        transferAct(T::DragMarked, 1, 1, 5, 0), moveAct(K::Undo),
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

} // namespace
