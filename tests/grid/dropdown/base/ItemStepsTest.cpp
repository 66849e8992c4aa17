/*
 * Checks how a step such as Next or Last turns an index and a count into a target index, and that
 * StepItemIndex writes the target only if there is one. A target of -1 means no move.
 */
#include "grid/dropdown/base/ItemSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StepCase {
    TItemStep step;
    int index;
    int count;
    int target;
};

// From -1, both Next and Previous land on 0 if there are items. An index past the end, such as 7
// of 3, gives -1.
TEST(ItemSteps, TargetsOfEveryStep)
{
    const StepCase cases[] = {
        {TItemStep::First, 3, 5, 0},     {TItemStep::Last, -1, 5, 4},
        {TItemStep::First, -1, 0, -1},   {TItemStep::Last, -1, 0, -1},
        {TItemStep::Next, -1, 3, 0},     {TItemStep::Next, 1, 3, 2},
        {TItemStep::Next, 2, 3, -1},     {TItemStep::Next, 7, 3, -1},
        {TItemStep::Previous, -1, 3, 0}, {TItemStep::Previous, 2, 3, 1},
        {TItemStep::Previous, 0, 3, -1}, {TItemStep::Next, -1, 0, -1},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(ItemStepTarget(c.step, c.index, c.count), c.target)
            << "step " << int(c.step) << " from " << c.index << " of " << c.count;
}

struct FakePicker {
    std::vector<int> writes;
    void SetItemIndex(int Value) { writes.push_back(Value); }
};

TEST(ItemSteps, AStepThatChangesNothingWritesNothing)
{
    FakePicker picker;
    StepItemIndex(picker, TItemStep::Next, 2, 3);
    StepItemIndex(picker, TItemStep::Previous, 0, 3);
    StepItemIndex(picker, TItemStep::Next, 0, 3);
    // The first two steps run off either end and write nothing; the third goes from 0 to 1.
    EXPECT_EQ(picker.writes, std::vector<int>{1});
}

} // namespace
