// The grid against the record model: fixed seeds of generated acts, and the
// smallest act lists that once broke an invariant, kept by name.

#include "tests/grid/model/GridActs.h"

#include "grid/engine/ExGrid.h"

#include <gtest/gtest.h>

namespace {

using namespace gridmodel;

constexpr int actsPerSeed = 400;

class GridActsSeeds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(GridActsSeeds, EveryActKeepsTheGridTrueToTheRecords)
{
    SeededSource source(GetParam(), actsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source);
    ASSERT_EQ(checkGrid(*grid.grid, model), QString());
    const PlayResult result = playActs(source, grid, model);
    EXPECT_TRUE(result.failure.isEmpty()) << "seed " << GetParam() << "\n" << result.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridActsSeeds, ::testing::Range(uint32_t(1), uint32_t(41)));

} // namespace
