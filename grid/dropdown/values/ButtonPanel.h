#pragma once

// A panel of push buttons: TButtonItem(s) with captions, pictures and tags,
// their look (TButtonAppearance), and TCustomButtonPanel, which lays them out
// (the calculator's 28 buttons in three groups, or custom places), tracks the
// hot and the pressed button and reports a click by the button's index. Only
// the look's font and caption colours show here: buttons draw as the classic
// push button, the visual styles being inactive; the colours travel with
// the look. The panel takes no focus, so keys stay with the window around it.

#include "grid/dropdown/items/ItemSelector.h"
#include "grid/dropdown/base/DropDownStyles.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/paint/Colors.h"
#include "platform/ui/paint/Geometry.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class TCanvas;
class TFont;
class TImageList;
class TPicture;
class TButtonItems;

class TButtonItem : public TObject {
public:
    explicit TButtonItem(TButtonItems* Collection = nullptr);
    ~TButtonItem() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value) { imageIndex_ = Value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    TPicture* Image() const { return image_.get(); }
    void SetImage(const TPicture* Value);
    int Tag() const { return tag_; }
    void SetTag(int Value) { tag_ = Value; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect GetRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }
    QString Name() const { return name_; }
    void SetName(const QString& Value) { name_ = Value; }
    TColor CaptionColor() const { return captionColor_; }
    void SetCaptionColor(TColor Value) { captionColor_ = Value; }
    bool Special() const { return special_; }
    void SetSpecial(bool Value) { special_ = Value; }
    // Caption, caption colour, tag, image index, picture, enabled and name;
    // not the place nor Special.
    void Assign(const TObject* Source);

private:
    QString caption_;
    int imageIndex_ = -1;
    bool enabled_ = true;
    std::unique_ptr<TPicture> image_;
    int tag_ = 0;
    int height_ = 0, left_ = 0, width_ = 0, top_ = 0;
    QString name_;
    TColor captionColor_ = 0xFFFFFF;
    bool special_ = false;
};

class TButtonItems : public TObject {
public:
    explicit TButtonItems(TObject* AOwner = nullptr);
    ~TButtonItems() override;

    TObject* GetOwner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    TButtonItem* Add();
    TButtonItem* Insert(int Index);
    TButtonItem* Items(int Index) const;
    TButtonItem* GetItem(int Index) const { return Items(Index); }
    void SetItem(int Index, const TButtonItem* Value);
    void Clear();
    // Copies every item of Source.
    void Assign(const TButtonItems* Source);

private:
    TObject* owner_;
    std::vector<std::unique_ptr<TButtonItem>> items_;
};

class TButtonAppearance : public TObject {
public:
    TButtonAppearance();
    ~TButtonAppearance() override;

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value) { set(borderColor_, Value); }
    TColor BorderColorHot() const { return borderColorHot_; }
    void SetBorderColorHot(TColor Value) { set(borderColorHot_, Value); }
    TColor BorderColorDown() const { return borderColorDown_; }
    void SetBorderColorDown(TColor Value) { set(borderColorDown_, Value); }
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { set(color_, Value); }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor Value) { set(colorTo_, Value); }
    TColor ColorDown() const { return colorDown_; }
    void SetColorDown(TColor Value) { set(colorDown_, Value); }
    TColor ColorDownTo() const { return colorDownTo_; }
    void SetColorDownTo(TColor Value) { set(colorDownTo_, Value); }
    TColor ColorHot() const { return colorHot_; }
    void SetColorHot(TColor Value) { set(colorHot_, Value); }
    TColor ColorHotTo() const { return colorHotTo_; }
    void SetColorHotTo(TColor Value) { set(colorHotTo_, Value); }
    TColor GlowColorHot() const { return glowColorHot_; }
    void SetGlowColorHot(TColor Value) { set(glowColorHot_, Value); }
    TColor GlowColorDown() const { return glowColorDown_; }
    void SetGlowColorDown(TColor Value) { set(glowColorDown_, Value); }
    TColor ShineColor() const { return shineColor_; }
    void SetShineColor(TColor Value) { set(shineColor_, Value); }
    TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor Value) { set(textColor_, Value); }
    TColor SpecialTextColor() const { return specialTextColor_; }
    void SetSpecialTextColor(TColor Value) { set(specialTextColor_, Value); }
    TFont* Font() const { return font_.get(); }
    // Copies the font.
    void SetFont(const TFont* Value);
    void Assign(const TObject* Source);

    TNotifyEvent OnChange;

private:
    void set(TColor& Field, TColor Value);
    void changed();
    TColor borderColor_ = 0, borderColorHot_ = 0, borderColorDown_ = 0;
    TColor color_ = 0x9A915F, colorTo_ = 0xB0A170;
    TColor colorDown_ = 0x4B2F08, colorDownTo_ = 0xADB514;
    TColor colorHot_ = 0x9F6F1C, colorHotTo_ = 0xD5C244;
    TColor glowColorHot_ = 0xD5C244, glowColorDown_ = 0xD5C244;
    TColor shineColor_ = 0xFFFFFF;
    std::unique_ptr<TFont> font_;
    TColor textColor_ = 0;
    TColor specialTextColor_ = 0x000080;
};

enum TButtonPanelType { plCalculator, plCustom };

using TCalculatorButtonClickEvent = std::function<void(TObject* Sender, int Index)>;

class TCustomButtonPanel : public QWidget, public TObject {
public:
    explicit TCustomButtonPanel(QWidget* AOwner = nullptr);
    ~TCustomButtonPanel() override;

    TButtonItems* Buttons() const;
    void SetButtons(const TButtonItems* Value);
    TItemLayout ButtonLayout() const;
    void SetButtonLayout(TItemLayout Value);
    TSelectionColorStyle ItemColorStyle() const;
    void SetItemColorStyle(TSelectionColorStyle Value);
    TImageList* Images() const;
    void SetImages(TImageList* Value);
    QWidget* Edit() const;
    void SetEdit(QWidget* Value);
    TButtonPanelType ButtonPanelType() const;
    void SetButtonPanelType(TButtonPanelType Value);
    TButtonAppearance* ButtonAppearance() const;
    void SetButtonAppearance(const TButtonAppearance* Value);
    // The colour the panel and the button rectangles are filled with.
    TColor Color() const;
    void SetColor(TColor Value);
    // Set when the panel serves a drop-down; such a panel draws no frame.
    void SetDropDown(TObject* Value);
    int ButtonHot() const;
    int ButtonDown() const;
    // The first button, in collection order, whose rectangle holds the point.
    int ButtonAt(int X, int Y) const;

    // A stand-alone panel makes its default buttons once it is set up.
    void Loaded();
    // An image list or edit that goes away is forgotten.
    void Notification(const void* Removed);

    virtual void DrawButton(int Index, TCanvas* Canvas);
    virtual void GetButtonArea(TRect& R);
    virtual void GetButtonSize(int& W, int& H);
    virtual void ClearButtons();
    virtual void ResetButtons();
    virtual void CreateDefaultButtons();
    virtual void LayoutButtons();
    virtual void InvalidateButton(int Index);
    virtual void FireButtonClick(int Index);

    TCalculatorButtonClickEvent OnButtonClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void setHot(int Index);
    void drawNow(int Index);
    struct Data;
    std::unique_ptr<Data> d;
};
