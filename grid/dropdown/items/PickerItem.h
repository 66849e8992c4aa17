#pragma once

// What an item of the item pickers (detail items, image items) shows in the
// pop-up: a caption, an image of the picker's image list and a picture of its
// own. A change of caption or image index notifies the owning collection.

#include "platform/core/runtime/TObject.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

class TPicture;

class TPickerItem : public TObject {
public:
    TPickerItem();
    ~TPickerItem() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    TPicture* Image() const { return image_.get(); }
    // Copies the picture without notifying.
    void SetImage(const TPicture* Value);

    // Set by the owning collection.
    std::function<void()> NotifyChange;

protected:
    // Copies caption, image index and picture.
    void AssignShown(const TPickerItem& Source);

private:
    void changed();
    QString caption_;
    int imageIndex_ = -1;
    std::unique_ptr<TPicture> image_;
};
