#pragma once

// The Select steps every item picker offers (SelectFirst, SelectLast,
// SelectNext, SelectPrevious): First and Last need an item; Next and Previous
// take the first item when none is selected and stop at either end. The
// lookup-column drop-downs also page by ten items (SelectNextPage,
// SelectPreviousPage), stopping at either end.

#include "platform/ui/controls/InputTypes.h"

enum class TItemStep { First, Last, Next, Previous, NextPage, PreviousPage };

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
    case TItemStep::NextPage:
        return Index < 0 ? 0 : (Index + 10 < Count ? Index + 10 : Count - 1);
    case TItemStep::PreviousPage:
        return Index - 10 >= 0 ? Index - 10 : 0;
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

// The edit keys of the lookup-column drop-downs: Page Up and Down page, Up
// and Down step, End and Home go to the ends when HomeEnd allows it.
template <class Picker>
void StepByEditKey(Picker& P, Word Key, bool HomeEnd)
{
    switch (Key) {
    case VK_PRIOR:
        P.SelectPreviousPage();
        break;
    case VK_NEXT:
        P.SelectNextPage();
        break;
    case VK_UP:
        P.SelectPrevious();
        break;
    case VK_DOWN:
        P.SelectNext();
        break;
    case VK_END:
        if (HomeEnd)
            P.SelectLast();
        break;
    case VK_HOME:
        if (HomeEnd)
            P.SelectFirst();
        break;
    default:
        break;
    }
}

// A wheel notch steps the item as Down or Up does: the item stands in the
// edit all selected (the next letter typed replaces it), and an open list's
// row goes with it (ShowItemRow), so that a closing that takes the row takes
// the item shown. A notch past either end changes nothing.
template <class Picker, class ShowItemRow>
void StepItemByWheel(Picker& P, bool Down, ShowItemRow&& ShowRow)
{
    const int before = P.ItemIndex();
    Down ? P.SelectNext() : P.SelectPrevious();
    if (P.ItemIndex() == before)
        return;
    P.SelectAll();
    if (P.DroppedDown())
        ShowRow();
}
