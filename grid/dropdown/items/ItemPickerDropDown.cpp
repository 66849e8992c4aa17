/*
 * Moves the chosen item of a picker and keeps an existing pop-up selector in step with it. The
 * First, Last, Next and Previous steps start from the picker's own index and item count, while
 * paging starts from the selector's selection. Selector moves made here run with internalCall_
 * set, because the selector reports them through the same notice as a user's click.
 */
#include "grid/dropdown/items/ItemPickerDropDown.h"

#include "grid/dropdown/base/ItemSteps.h"
#include "platform/ui/window/Timer.h"

#include <QtCore/QScopedValueRollback>

#include <algorithm>

TExItemPickerDropDown::TExItemPickerDropDown(QWidget* AOwner)
    : TExCustomDropDown(AOwner), appearance_(std::make_unique<TItemAppearance>())
{
}

TExItemPickerDropDown::~TExItemPickerDropDown()
{
    typeAhead_.Timer()->SetEnabled(false);
    // The selector outlives the picker by a moment; it must not call back.
    if (TExCustomItemSelector* s = selector_) {
        s->OnItemSelect = nullptr;
        s->OnDrawItem = nullptr;
        s->OnItemSize = nullptr;
    }
}

void TExItemPickerDropDown::SetItemAppearance(const TItemAppearance* Value) { appearance_->Assign(Value); }

void TExItemPickerDropDown::SelectFirst() { StepItemIndex(*this, TItemStep::First, itemIndex_, PickerItemCount()); }
void TExItemPickerDropDown::SelectLast() { StepItemIndex(*this, TItemStep::Last, itemIndex_, PickerItemCount()); }
void TExItemPickerDropDown::SelectNext() { StepItemIndex(*this, TItemStep::Next, itemIndex_, PickerItemCount()); }
void TExItemPickerDropDown::SelectPrevious()
{
    StepItemIndex(*this, TItemStep::Previous, itemIndex_, PickerItemCount());
}

void TExItemPickerDropDown::TakeItemAsOpened()
{
    // Recorded before the early return, so the cancel index is right with a closed pop-up too.
    oldItemIndex_ = itemIndex_;
    TExCustomItemSelector* s = selector_;
    if (!s || !DroppedDown())
        return;
    QScopedValueRollback<bool> internal(internalCall_, true);
    s->SetItemIndex(itemIndex_);
    // The item the wheel or the pointer made hot is no longer the one Enter takes.
    s->ItemSelectorPanel()->SetItemHot(itemIndex_);
    s->ItemSelectorPanel()->update();
}

void TExItemPickerDropDown::moveSelector(int V)
{
    TExCustomItemSelector* s = selector_;
    if (!s || V < 0 || V >= s->Items()->Count())
        return;
    QScopedValueRollback<bool> internal(internalCall_, true);
    s->SetItemIndex(V);
    // The selector has scrolled to its own selection already; this call brings row V into view
    // even when V is disabled and the selection stayed where it was.
    s->ScrollItemInView(V);
}

void TExItemPickerDropDown::pageSelector(bool Down)
{
    TExCustomItemSelector* s = selector_;
    if (!s)
        return;
    // Comes before the page size and the item count are read, as both depend on the selector's
    // current items.
    SyncSelectorItems();
    const int page = s->GetVisibleItemCount();
    if (page < 1)
        return;
    const int index = s->ItemIndex();
    // With 12 items, a page of 10 and index 3, down gives min(13, 11) = 11 and up gives max(-7, 0)
    // = 0.
    moveSelector(Down ? std::min(index + page, s->Items()->Count() - 1) : std::max(index - page, 0));
}

void TExItemPickerDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    if (appearance_)
        ApplyItemAppearanceStyle(appearance_.get(), AStyle);
}

void TExItemPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Style)
{
    TExCustomDropDown::SetSelectionColorStyle(Style);
    if (selector_)
        selector_->ItemAppearance()->SetColorStyle(Style);
}
