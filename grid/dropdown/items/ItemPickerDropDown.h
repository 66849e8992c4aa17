#pragma once

// TExItemPickerDropDown: what the detail and the image picker share. Both show
// their items in an item selector on the pop-up, keep the index of the chosen
// item and the one the opening had (a cancel goes back to it), draw rows with
// one item look, and look typed letters up with a 500 ms type-ahead. The items
// themselves, and what writing ItemIndex shows, are each picker's own.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "grid/dropdown/items/ItemTypeAhead.h"

#include <QtCore/QPointer>

#include <memory>

class TTimer;

class TExItemPickerDropDown : public TExCustomDropDown {
public:
    explicit TExItemPickerDropDown(QWidget* AOwner);
    ~TExItemPickerDropDown() override;

    TItemLayout Layout() const { return layout_; }
    void SetLayout(TItemLayout Value) { layout_ = Value; }
    int ItemIndex() const { return itemIndex_; }
    virtual void SetItemIndex(int Value) = 0;
    TItemAppearance* ItemAppearance() const { return appearance_.get(); }
    void SetItemAppearance(const TItemAppearance* Value);

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    // The item chosen now (code set it while the pop-up may be open) is the
    // one the open list highlights (selected and hot), the one Enter takes
    // and the one a cancelled close goes back to.
    void TakeItemAsOpened();

    // The pop-up's selector; none before it is made.
    TExCustomItemSelector* ItemSelector() const { return selector_; }
    // The type-ahead's timer and its end.
    TTimer* KeyTimer() const { return typeAhead_.Timer(); }
    void KeyTimerTick() { typeAhead_.Tick(); }

    void SetComponentStyle(TExStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Style) override;

protected:
    virtual int PickerItemCount() const = 0;
    // Brings the open list's items up to the picker's when they fell behind.
    virtual void SyncSelectorItems() = 0;
    // The open list's selection to V, the pop-up staying open while the text follows.
    void moveSelector(int V);
    // The open list's selection a page of its shown items down or up.
    void pageSelector(bool Down);

    // Goes with the pop-up form.
    QPointer<TExCustomItemSelector> selector_;
    TItemLayout layout_ = ilCaptionRight;
    int itemIndex_ = -1;
    int oldItemIndex_ = -1;
    // Set while the picker moves its own selection, so that the selector's
    // notices are not taken for the user's.
    bool internalCall_ = false;
    TItemTypeAhead typeAhead_;

private:
    std::unique_ptr<TItemAppearance> appearance_;
};
