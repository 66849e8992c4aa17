#pragma once

// The item selector, the pop-up content of the detail, colour and image
// pickers: items (a picture or a colour box, and a markup caption) in a grid
// of equal cells, one hot and one selected. TExCustomItemSelector is the
// scrolling container that owns the items, the look and the settings;
// TCustomItemSelector is the panel inside it that lays out, paints, hit-tests
// and tracks the items. The panel's tool tip is the hot item's hint.

#include "grid/dropdown/base/DropDownStyles.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/paint/Colors.h"
#include "platform/ui/paint/Geometry.h"

#include <QtCore/QString>
#include <QtWidgets/QScrollArea>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCanvas;
class TCustomItemSelector;
class TExCustomItemSelector;
class TFont;
class TImageList;
class TPicture;

enum TSelectorType { stImage, stColor };
enum TItemLayout { ilCaptionLeft, ilCaptionRight, ilCaptionTop, ilCaptionBottom };

using TDrawItemEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& R, int Index)>;
using TItemSizeEvent = std::function<void(TObject* Sender, TSize& ASize)>;

class TSelectorItem : public TObject {
public:
    TSelectorItem();
    ~TSelectorItem() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    TPicture* Image() const { return image_.get(); }
    // Copies the picture without notifying.
    void SetImage(const TPicture* Value);
    QString Hint() const { return hint_; }
    void SetHint(const QString& Value) { hint_ = Value; }
    // A disabled item is neither hot nor selected.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    // The cell in panel coordinates, set by the layout.
    TRect Rect() const { return rect_; }
    void SetRect(const TRect& Value) { rect_ = Value; }
    // Another item is copied; any other source is ignored.
    void Assign(const TObject* Source);

    // Set by the owning collection.
    std::function<void()> NotifyChange;

private:
    void changed();
    QString caption_;
    int imageIndex_ = -1;
    bool enabled_ = true;
    TColor color_ = clNone;
    std::unique_ptr<TPicture> image_;
    TRect rect_{};
    QString hint_;
};

class TSelectorItems : public TObject {
public:
    explicit TSelectorItems(TExCustomItemSelector* AOwner);
    ~TSelectorItems() override;
    TExCustomItemSelector* GetOwner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    TSelectorItem* Add();
    TSelectorItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    // Raises EListError outside the range.
    TSelectorItem* GetItem(int Index) const;
    void SetItem(int Index, const TSelectorItem* Value);
    void Assign(const TSelectorItems& Source);
    void DoChange();
    // Item changes while an update is open give one notice at its end, so
    // that a list filled item by item is laid out once, not once per item.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    TNotifyEvent OnChange;

private:
    TExCustomItemSelector* owner_;
    std::vector<std::unique_ptr<TSelectorItem>> items_;
    int updating_ = 0;
    bool changed_ = false;
};

// How hot and selected items look; every colour is a plain store.
class TItemAppearance : public TObject {
public:
    explicit TItemAppearance(TObject* AOwner = nullptr);
    ~TItemAppearance() override;

    // Sets the twelve colours of a named style; nothing when it is the current one.
    void SetColorStyle(TSelectionColorStyle Style);
    TSelectionColorStyle ColorStyle() const { return colorStyle_; }
    // The colours, the font, then the source's style, then the text and single-border colours.
    void Assign(const TObject* Source);

#define ITEM_COLOR(Name, field)                       \
    TColor Name() const { return field; }             \
    void Set##Name(TColor Value) { field = Value; }
    ITEM_COLOR(BorderColor, borderColor_)
    ITEM_COLOR(BorderColorTop, borderColorTop_)
    ITEM_COLOR(BorderColorBottom, borderColorBottom_)
    ITEM_COLOR(BorderColorHot, borderColorHot_)
    ITEM_COLOR(BorderColorSelected, borderColorSelected_)
    ITEM_COLOR(ColorHot, colorHot_)
    ITEM_COLOR(ColorHotTo, colorHotTo_)
    ITEM_COLOR(ColorHotText, colorHotText_)
    ITEM_COLOR(ColorMirrorHot, colorMirrorHot_)
    ITEM_COLOR(ColorMirrorHotTo, colorMirrorHotTo_)
    ITEM_COLOR(ColorSelected, colorSelected_)
    ITEM_COLOR(ColorSelectedTo, colorSelectedTo_)
    ITEM_COLOR(ColorMirrorSelected, colorMirrorSelected_)
    ITEM_COLOR(ColorMirrorSelectedTo, colorMirrorSelectedTo_)
    ITEM_COLOR(ColorSelectedText, colorSelectedText_)
    ITEM_COLOR(EdgeColor, edgeColor_)
#undef ITEM_COLOR
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);

    // Never fired.
    TNotifyEvent OnChange;

private:
    TObject* owner_;
    TColor colorMirrorHotTo_ = clNone;
    TColor borderColor_ = clNone;
    TColor colorMirrorHot_ = clNone;
    TColor colorSelectedTo_ = clNone;
    TColor colorSelected_ = clNone;
    TColor edgeColor_ = clNone;
    TColor colorHotTo_ = clNone;
    TColor borderColorBottom_ = clNone;
    TColor colorHot_ = clNone;
    TColor borderColorTop_ = clNone;
    TColor colorMirrorSelectedTo_ = clNone;
    TColor colorMirrorSelected_ = clNone;
    TColor colorSelectedText_ = clBlack;
    TColor colorHotText_ = clBlack;
    TSelectionColorStyle colorStyle_ = scCustom;
    std::unique_ptr<TFont> font_;
    TColor borderColorHot_ = clNone;
    TColor borderColorSelected_ = clNone;
};

class TExCustomItemSelector : public QScrollArea, public TObject {
public:
    explicit TExCustomItemSelector(QWidget* AOwner = nullptr);
    ~TExCustomItemSelector() override;

    TSelectorItems* Items() const;
    void SetItems(const TSelectorItems* Value);
    TSelectorType SelectorType() const;
    void SetSelectorType(TSelectorType Value);
    // Takes effect at the next UpdateSelectorPanel.
    TItemLayout ItemLayout() const;
    void SetItemLayout(TItemLayout Value);
    int Columns() const;
    // Values of 0 or below are ignored.
    void SetColumns(int Value);
    int ColorBoxWidth() const;
    void SetColorBoxWidth(int Value);
    int ColorBoxHeight() const;
    void SetColorBoxHeight(int Value);
    TImageList* Images() const;
    void SetImages(TImageList* Value);
    TItemAppearance* ItemAppearance() const;
    void SetItemAppearance(const TItemAppearance* Value);
    TColor Color() const;
    void SetColor(TColor Value);
    TCustomItemSelector* ItemSelectorPanel() const;

    int ItemIndex() const;
    void SetItemIndex(int Value);
    // -1 without panel.
    int ItemHot() const;

    void UpdateSelectorPanel();
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    // Selects the first item whose plain caption, trimmed and upper-cased,
    // begins with S as given.
    bool LookupItem(const QString& S);
    int GetVisibleItemCount() const;
    void ScrollItemInView(int Index);
    // The panel's size; 100 x 50 without panel.
    TSize GetPanelSize() const;
    // A removed image list is forgotten.
    void Notification(const void* Removed);

    TNotifyEvent OnItemSelect;
    TDrawItemEvent OnDrawItem;
    TItemSizeEvent OnItemSize;
    TNotifyEvent OnResize;

protected:
    virtual void CreateSelectorPanel();
    void resizeEvent(QResizeEvent* e) override;
    // Every key is the owning drop-down's (it sees them first); none scrolls
    // the area or travels on to the pop-up form a second time.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // The wheel is the owning drop-down's too: each notch moves the list one
    // item (which then scrolls into view); the area never scrolls by the
    // wheel alone, which would spend a notch moving nothing.
    void wheelEvent(QWheelEvent* e) override;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The panel; it can only live inside an item selector ("Invalid parent").
class TCustomItemSelector : public QWidget, public TObject {
public:
    explicit TCustomItemSelector(QObject* AOwner);
    ~TCustomItemSelector() override;

    TExCustomItemSelector* ExItemSelector() const;
    // Read through to the container.
    int Columns() const;
    TSelectorItems* Items() const;
    TSelectorType SelectorType() const;
    TItemLayout ItemLayout() const;
    TImageList* Images() const;
    TSelectionColorStyle ItemColorStyle() const;
    TColor ItemColorHot() const;
    TColor ItemColorHotTo() const;
    TColor ItemColorSelected() const;
    TColor ItemColorSelectedTo() const;
    int ColorBoxHeight() const;
    int ColorBoxWidth() const;

    int ItemIndex() const;
    // Refuses a disabled item; raises OnItemSelect for every selection made.
    void SetItemIndex(int Value);
    int ItemHot() const;
    void SetItemHot(int Index);
    // The first cell holding the point, -1 for none.
    int ItemAtPos(int X, int Y) const;
    // All -1 outside the range.
    TRect GetItemRect(int Index) const;

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    bool LookupItem(const QString& S);

    TNotifyEvent OnItemSelect;

    virtual void DrawItem(int Index, TCanvas* Canvas);
    virtual TRect GetItemArea() const;
    virtual TSize GetItemSize();
    virtual void InvalidateItem(int Index);
    virtual void UpdateLayout();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    std::pair<int, int> itemsBetween(int Top, int Bottom) const;
    void drawItemContent(int Index, TCanvas* Canvas, TRect R);
    TSize pictureSize(const TSelectorItem& Item) const;
    struct Data;
    std::unique_ptr<Data> d;
};
