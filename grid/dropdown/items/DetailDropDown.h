#pragma once

// TExDetailDropDown: a drop-down edit whose pop-up lists items as rows of an
// image, a caption line and markup notes below it. The pop-up content is an
// item selector that the drop-down fills from its own items at each opening
// and measures and draws itself (one column, rows of ItemHeight). Typing
// completes the typed beginning to the first matching caption; the keys, the
// wheel and a 500 ms type-ahead move the selection, open or closed.

#include "grid/dropdown/items/ItemCollection.h"
#include "grid/dropdown/items/ItemPickerDropDown.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "grid/dropdown/items/PickerItem.h"

#include <memory>

class TCanvas;
class TFont;
class TPicture;
class TTimer;
class TExDetailDropDown;

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& R)>;

class TDetailItem : public TPickerItem {
public:
    // Markup text drawn under the caption.
    QString Notes() const { return notes_; }
    void SetNotes(const QString& Value) { notes_ = Value; }
    int Tag() const { return tag_; }
    void SetTag(int Value) { tag_ = Value; }
    // Not owned.
    TObject* ItemObject() const { return itemObject_; }
    void SetItemObject(TObject* Value) { itemObject_ = Value; }
    // Another detail item is copied; any other source is ignored.
    void Assign(const TObject* Source);

private:
    QString notes_;
    int tag_ = 0;
    TObject* itemObject_ = nullptr;
};

class TDetailItems : public TItemCollection<TDetailItem, TExDetailDropDown> {
public:
    using TItemCollection::TItemCollection;
    // The first item whose caption equals AValue exactly, -1 for none.
    int IndexOf(const QString& AValue) const;
};

class TExDetailDropDown : public TExItemPickerDropDown {
public:
    explicit TExDetailDropDown(QWidget* AOwner = nullptr);
    ~TExDetailDropDown() override;

    TDetailItems* Items() const;
    void SetItems(const TDetailItems* Value);
    // Values other than -1 and the item range change nothing.
    void SetItemIndex(int Value) override;
    int ItemHeight() const;
    void SetItemHeight(int Value);
    TFont* CaptionFont() const;
    void SetCaptionFont(const TFont* Value);
    TFont* NotesFont() const;
    void SetNotesFont(const TFont* Value);


    // Text written from code is no typing: it is not completed.
    void SetText(const QString& Value) override;


    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void OpenPopup() override;
    void SizePopupForm() override;
    void ClosePopup(bool CancelChanges) override;
    void PopupFormSizing() override;
    void WheelDownStep() override;
    void WheelUpStep() override;

    void HandleKeyDown(Word& Key, TShiftState Shift) override;
    void HandleChange() override;
    void EndWaitingCompletion() override;
    void HandleKeyUp(Word& Key, TShiftState Shift);

    void PrepareSelector();
    void FillSelectorItems();
    void MeasureDetailItem(TObject* Sender, TSize& ASize);
    void DrawDetailItem(TObject* Sender, TCanvas* Canvas, const TRect& R, int Index);
    void SelectorItemSelect(TObject* Sender);

    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;

protected:
    int PickerItemCount() const override;
    void SyncSelectorItems() override;
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;

private:
    bool keyTable(Word Key, TShiftState Shift);
    void complete();
    void showCaption(int Index);
    struct Private;
    std::unique_ptr<Private> p;
};
