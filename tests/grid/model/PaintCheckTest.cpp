// The painted ranges against the record model: the smallest act lists that
// once painted a merged range over the shown column after a hidden one, or a
// range whose base column is hidden over the next shown column, or walked a
// row with Tab over such a range, kept by name.

#include "tests/grid/model/GridActs.h"
#include "tests/grid/model/NamedActs.h"

#include <gtest/gtest.h>

namespace {

using namespace gridmodel;

constexpr int paintActsPerSeed = 200;

Act paintAct(ActKind kind, int a = 0, int b = 0, int c = 0, int d = 0)
{
    return Act{kind, a, b, c, d, {}};
}

const std::vector<NamedActs>& paintActLists()
{
    using K = ActKind;
    static const std::vector<NamedActs> lists = {
        {"merge then hide a column before it", 6, {paintAct(K::MergeCells, 1, 3, 3, 1), paintAct(K::HideColumn, 0)}},
        {"hide a column then merge it with the next", 8,
         {paintAct(K::HideColumn, 2), paintAct(K::MergeCells, 2, 1, 2, 2)}},
        {"hide a column then merge it with the next two", 1,
         {paintAct(K::HideColumn, 0), paintAct(K::MergeCells, 1, 3, 3, 2)}},
        {"a range with a hidden base and one shown column", 7,
         {paintAct(K::InsertCols, 3, 1), paintAct(K::HideColumn, 4), paintAct(K::MergeCells, 4, 3, 2, 3)}},
        {"a range cut by a hidden row, then its base column hidden", 5,
         {paintAct(K::SwapColumns, 0, 3), paintAct(K::MergeCells, 0, 1, 3, 2), paintAct(K::HideRow, 1),
          paintAct(K::HideColumn, 0)}},
        {"Tab along a row beside a range after a hidden column", 1,
         {paintAct(K::HideColumn, 1), paintAct(K::MergeCells, 2, 3, 1, 2)}},
    };
    return lists;
}

class PaintCheckNamed : public ::testing::TestWithParam<NamedActs> {};

TEST_P(PaintCheckNamed, TheActListPaintsEveryRangeOverItsShownCells)
{
    const NamedActs& named = GetParam();
    SeededSource source(named.seed, paintActsPerSeed * 8);
    ModelGrid grid;
    Model model;
    setUp(grid, model, source, 6, 5, true);
    playNamedActs(named, grid, model);
}

INSTANTIATE_TEST_SUITE_P(Lists, PaintCheckNamed, ::testing::ValuesIn(paintActLists()), namedCaseName);

} // namespace
