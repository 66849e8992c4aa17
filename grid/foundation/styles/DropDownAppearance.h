#pragma once

// The looks of the drop-down editors' pop-ups: the header and footer strips
// with their button items (THeaderAppearance, TFooterAppearance) and the
// flat buttons on them (TExButtonAppearance). A look only holds values; the
// strips and buttons of the drop-down family paint them. The grid's control
// look keeps a header and a footer look too and copies them into its drop-down
// editors.

#include "platform/core/runtime/TObject.h"
#include "platform/ui/paint/Colors.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TFont;

enum TGradientDirection { gdHorizontal, gdVertical };
enum TButtonAlignment { baLeft, baRight };

using TLookNotify = std::function<void(TObject* Sender)>;

// A button item of a header; Caption, Enabled and Width changes notify the
// collection, Height is stored silently.
class THeaderButton : public TObject {
public:
    QString Caption() const { return caption_; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value) { imageIndex_ = Value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    int Height() const { return height_; }
    void SetHeight(int Value) { height_ = Value; }
    // An item of the same kind copies its values; any other source is refused.
    virtual void Assign(const TObject* Source);

    // Set by the owning collection.
    std::function<void()> NotifyChange;

private:
    void changed();
    QString caption_;
    int imageIndex_ = -1;
    bool enabled_ = true;
    int width_ = 0;
    int height_ = 0;
};

// A footer button item: a header item with the modal result it gives its form.
class TFooterButton : public THeaderButton {
public:
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int Value) { modalResult_ = Value; }
    void Assign(const TObject* Source) override;

private:
    int modalResult_ = 0;
};

// The button items of one strip, in order; adding and deleting notify nobody.
template <class Item>
class TStripButtons : public TObject {
public:
    explicit TStripButtons(QObject* AOwner) : owner_(AOwner) {}
    QObject* Owner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    Item* Add() { return Insert(Count()); }
    Item* Insert(int Index)
    {
        auto item = std::make_unique<Item>();
        item->NotifyChange = [this] { DoChange(); };
        Item* raw = item.get();
        items_.insert(items_.begin() + Index, std::move(item));
        return raw;
    }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    void Clear() { items_.clear(); }
    Item* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void SetItem(int Index, const Item* Value) { GetItem(Index)->Assign(Value); }
    void Assign(const TStripButtons& Source)
    {
        if (&Source == this)
            return;
        items_.clear();
        for (int i = 0; i < Source.Count(); ++i)
            Add()->Assign(Source.GetItem(i));
    }
    void DoChange()
    {
        if (OnChange)
            OnChange(this);
    }

    TLookNotify OnChange;

private:
    QObject* owner_;
    std::vector<std::unique_ptr<Item>> items_;
};

using THeaderButtons = TStripButtons<THeaderButton>;
using TFooterButtons = TStripButtons<TFooterButton>;

// The values a header and a footer share; only Visible, Font and Buttons do
// more than store.
template <class Item>
class TStripAppearance : public TObject {
public:
    explicit TStripAppearance(QObject* AOwner);
    ~TStripAppearance() override;

    QObject* Owner() const { return owner_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    int Height() const { return height_; }
    void SetHeight(int Value) { height_ = Value; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value) { borderWidth_ = Value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value) { imageIndex_ = Value; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& Value) { caption_ = Value; }
    TColor Color() const { return color_; }
    void SetColor(TColor Value) { color_ = Value; }
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor Value) { colorTo_ = Value; }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value) { borderColor_ = Value; }
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    TStripButtons<Item>* Buttons() const { return buttons_.get(); }
    void SetButtons(const TStripButtons<Item>* Value);
    TGradientDirection GradientDirection() const { return gradientDirection_; }
    void SetGradientDirection(TGradientDirection Value) { gradientDirection_ = Value; }
    TButtonAlignment ButtonAlignment() const { return buttonAlignment_; }
    void SetButtonAlignment(TButtonAlignment Value) { buttonAlignment_ = Value; }

    // Fired when Visible changes, and when a button item changes.
    TLookNotify OnChange;
    TLookNotify OnButtonsChanged;

protected:
    // The values both looks copy; Visible through its setter.
    void assignFrom(const TStripAppearance& Source);
    void assignColorsFrom(const TStripAppearance& Source);

private:
    QObject* owner_;
    bool visible_ = true;
    int height_ = 22;
    int borderWidth_ = 1;
    int imageIndex_ = -1;
    QString caption_;
    TColor colorTo_ = clWhite;
    TColor color_ = clSilver;
    TColor borderColor_ = clBlack;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TStripButtons<Item>> buttons_;
    TGradientDirection gradientDirection_ = gdVertical;
    TButtonAlignment buttonAlignment_ = baRight;
};

class THeaderAppearance : public TStripAppearance<THeaderButton> {
public:
    explicit THeaderAppearance(QObject* AOwner);
    // Another header look is copied whole; any other source is ignored.
    void Assign(const TObject* Source);
    void AssignColors(const TObject* Source);
};

// A footer look: the header's values and the size grip; its font keeps the
// font class's defaults.
class TFooterAppearance : public TStripAppearance<TFooterButton> {
public:
    explicit TFooterAppearance(QObject* AOwner);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool Value) { sizeGrip_ = Value; }
    void Assign(const TObject* Source);
    void AssignColors(const TObject* Source);

private:
    bool sizeGrip_ = true;
};

// The look of the flat buttons of a drop-down's pop-up. The checked colours
// are the hot ones with red and green 10 % darker and are not published.
class TExButtonAppearance : public TObject {
public:
    TExButtonAppearance();
    ~TExButtonAppearance() override;

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor Value) { set(borderColor_, Value); }
    TColor BorderColorHot() const { return borderColorHot_; }
    void SetBorderColorHot(TColor Value) { set(borderColorHot_, Value); }
    TColor BorderColorDown() const { return borderColorDown_; }
    void SetBorderColorDown(TColor Value) { set(borderColorDown_, Value); }
    TColor BorderColorDisabled() const { return borderColorDisabled_; }
    void SetBorderColorDisabled(TColor Value) { set(borderColorDisabled_, Value); }
    TColor BorderColorChecked() const { return borderColorChecked_; }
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
    TColor ColorChecked() const { return colorChecked_; }
    TColor ColorCheckedTo() const { return colorCheckedTo_; }
    // The checked colours are not published; only the look styles write them.
    void SetCheckedColors(TColor Color, TColor ColorTo, TColor BorderColor)
    {
        colorChecked_ = Color;
        colorCheckedTo_ = ColorTo;
        borderColorChecked_ = BorderColor;
    }
    TColor ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(TColor Value) { set(colorDisabled_, Value); }
    TColor ColorDisabledTo() const { return colorDisabledTo_; }
    void SetColorDisabledTo(TColor Value) { set(colorDisabledTo_, Value); }
    TGradientDirection Gradient() const { return gradient_; }
    void SetGradient(TGradientDirection Value);
    TFont* Font() const { return font_.get(); }
    // Copies the font without notifying.
    void SetFont(const TFont* Value);

    // Copies every colour and the gradient through the notifying setters, not
    // the font; any other source is refused.
    void Assign(const TObject* Source);

    TLookNotify OnChange;

private:
    void set(TColor& Field, TColor Value);
    void changed();
    TColor borderColor_ = clNone;
    TColor borderColorHot_ = clGray;
    TColor borderColorDown_ = clNavy;
    TColor borderColorDisabled_ = clGray;
    TColor borderColorChecked_ = clBlue;
    TColor color_ = clNone;
    TColor colorTo_ = clNone;
    TColor colorDown_ = 0xF5D8CA;
    TColor colorDownTo_ = 0xF9BDA0;
    TColor colorHot_ = 0xF5F0E1;
    TColor colorHotTo_ = 0xF9D2B2;
    TColor colorCheckedTo_;
    TColor colorDisabled_ = 0xF2F2F2;
    TColor colorDisabledTo_ = clNone;
    TColor colorChecked_;
    TGradientDirection gradient_ = gdVertical;
    std::unique_ptr<TFont> font_;
};

// Each channel of a resolved colour: a 0 becomes max(0, P); any other value is
// scaled by min(100, P + 100) percent; the result keeps the low byte.
TColor ShadeColor(TColor Color, int PercentRed, int PercentGreen, int PercentBlue);
// Percent of Color1 mixed with the rest of Color2 per channel; 100 or more
// gives Color1 and 0 or less Color2, both unresolved.
TColor BlendColor(TColor Color1, TColor Color2, int Percent);
