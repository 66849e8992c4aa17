#pragma once

// TExImagePickerDropDown: a drop-down whose value is one item of a list of
// images; the edit shows the selected item's picture centred, its text is not
// typed. The pop-up is an item selector laying the items out in Columns cells
// to a row, filled from Items at each opening. An item shows a picture of its
// own or an image of Images; items come one by one, from the image list
// (AddImagesFromImageList) or from picture files (AddImagesFromFolder).

#include "grid/dropdown/items/DetailDropDown.h"
#include "grid/dropdown/items/ItemCollection.h"
#include "grid/dropdown/items/ItemPickerDropDown.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "grid/dropdown/items/PickerItem.h"

#include <memory>

class TCanvas;
class TPicture;
class TTimer;
class TExImagePickerDropDown;

class TImageItem : public TPickerItem {
public:
    QString Hint() const { return hint_; }
    void SetHint(const QString& Value) { hint_ = Value; }
    // Another image item is copied; any other source is ignored.
    void Assign(const TObject* Source);

private:
    QString hint_;
};

using TImageItems = TItemCollection<TImageItem, TExImagePickerDropDown>;

class TExImagePickerDropDown : public TExItemPickerDropDown {
public:
    explicit TExImagePickerDropDown(QWidget* AOwner = nullptr);
    ~TExImagePickerDropDown() override;

    // Columns and Layout take effect at the next opening.
    int Columns() const;
    void SetColumns(int Value);
    TImageItems* Items() const;
    void SetItems(const TImageItems* Value);
    // Values at or above the item count change nothing.
    void SetItemIndex(int Value) override;
    // The selected item's image index; -1 without a selected item.
    int ImageIndex() const;
    // Selects the first item with this image index, none when no item has it.
    void SetImageIndex(int Value);

    // AFolder is a folder path followed by a file mask. Every matching file
    // adds an item with its picture (and its name as caption with
    // SetImageCaption); a file that does not load adds an empty item.
    void AddImagesFromFolder(const QString& AFolder, bool SetImageCaption);
    // One item per image of Images, showing it.
    void AddImagesFromImageList();



    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void SizePopupForm() override;
    void ClosePopup(bool CancelChanges) override;
    void WheelDownStep() override;
    void WheelUpStep() override;

    void LoadListSelector();
    void HandleListSelect(TObject* Sender);
    void HandleDrawItem(TObject* Sender, TCanvas* Canvas, const TRect& R, int Index);
    void PaintSelectedImage();

    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;
    TDrawItemEvent OnDrawItem;

protected:
    int PickerItemCount() const override;
    void SyncSelectorItems() override;
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void keyTable(Word Key, TShiftState Shift, bool EnterTaken);
    const TImageItem* selectedItem() const;
    struct Private;
    std::unique_ptr<Private> p;
};
