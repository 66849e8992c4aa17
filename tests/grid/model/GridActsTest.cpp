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
    if (result.failure.isEmpty())
        return;
    const uint32_t seed = GetParam();
    const auto start = [seed](ModelGrid& g, Model& m) {
        SeededSource again(seed, actsPerSeed * 8);
        setUp(g, m, again);
    };
    const std::vector<Act> smallest = shrinkActs(result.acts, start);
    ModelGrid shrunkGrid;
    Model shrunkModel;
    start(shrunkGrid, shrunkModel);
    const PlayResult shrunk = playActList(smallest, shrunkGrid, shrunkModel);
    ADD_FAILURE() << "seed " << seed << ", shrunk from " << result.acts.size() << " acts\n"
                  << shrunk.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridActsSeeds, ::testing::Range(uint32_t(1), uint32_t(41)));

} // namespace
