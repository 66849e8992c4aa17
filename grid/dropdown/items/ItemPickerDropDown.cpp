#include "grid/dropdown/items/ItemPickerDropDown.h"

#include "grid/dropdown/base/ItemSteps.h"
#include "platform/ui/window/Timer.h"

#include <QtCore/QScopedValueRollback>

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
