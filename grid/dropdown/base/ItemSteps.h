#pragma once

// The Select steps every item picker offers (SelectFirst, SelectLast,
// SelectNext, SelectPrevious): First and Last need an item; Next and Previous
// take the first item when none is selected and stop at either end.

enum class TItemStep { First, Last, Next, Previous };

// The index Step moves to from Index among Count items, -1 when it changes nothing.
inline int ItemStepTarget(TItemStep Step, int Index, int Count)
{
    if (Count <= 0)
        return -1;
    switch (Step) {
    case TItemStep::First:
        return 0;
    case TItemStep::Last:
        return Count - 1;
    case TItemStep::Next:
        return Index < 0 ? 0 : (Index + 1 < Count ? Index + 1 : -1);
    case TItemStep::Previous:
        return Index < 0 ? 0 : (Index > 0 ? Index - 1 : -1);
    }
    return -1;
}

// Writes the picker's ItemIndex for Step, through its own writer and its events.
template <class Picker>
void StepItemIndex(Picker& P, TItemStep Step, int Index, int Count)
{
    const int target = ItemStepTarget(Step, Index, Count);
    if (target >= 0)
        P.SetItemIndex(target);
}
