/*
 * Holds what a picker item shows and reports a changed caption or image index through a callback
 * that may be unset.
 */
#include "grid/dropdown/items/PickerItem.h"

#include "platform/picture/Picture.h"

TPickerItem::TPickerItem() : image_(std::make_unique<TPicture>()) {}
TPickerItem::~TPickerItem() = default;

void TPickerItem::changed()
{
    if (NotifyChange)
        NotifyChange();
}

void TPickerItem::SetCaption(const QString& Value)
{
    if (Value == caption_)
        return;
    caption_ = Value;
    changed();
}

void TPickerItem::SetImageIndex(int Value)
{
    if (Value == imageIndex_)
        return;
    imageIndex_ = Value;
    changed();
}

void TPickerItem::SetImage(const TPicture* Value) { image_->Assign(Value); }

void TPickerItem::AssignShown(const TPickerItem& Source)
{
    // Both setters notify on their own, so one copy gives up to two notices, or none when just the
    // picture differs.
    SetCaption(Source.caption_);
    SetImageIndex(Source.imageIndex_);
    image_->Assign(Source.image_.get());
}
