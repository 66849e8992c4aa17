/*
 * Implements the value objects that describe header and footer strips, their buttons and the flat
 * pop-up buttons, together with the colour arithmetic they use. A changed button calls its
 * collection, which calls the strip, which fires OnButtonsChanged with itself as sender. Setters
 * that notify first compare with the stored value, so writing the same value again stays silent.
 * Copying runs partly through those setters, so an Assign can fire handlers while it is still
 * under way.
 */
#include "grid/foundation/styles/DropDownAppearance.h"

#include "grid/foundation/styles/PaintBasics.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/paint/Font.h"

#include <algorithm>
#include <cmath>

using paintbasics::nearest;

// ColorToRGB comes first because a system colour has no usable channels of its own. At -10 a
// channel of 200 becomes 180; at +20 the factor is capped at 100 percent and 200 stays 200, while
// a channel of 0 becomes 20.
TColor ShadeColor(TColor Color, int PercentRed, int PercentGreen, int PercentBlue)
{
    const TColor c = ColorToRGB(Color);
    const auto shade = [](int channel, int percent) {
        if (channel == 0)
            return std::max(0, percent) & 0xFF;
        return nearest(channel * std::min(100, percent + 100) / 100.0) & 0xFF;
    };
    return RGB(shade(GetRValue(c), PercentRed), shade(GetGValue(c), PercentGreen), shade(GetBValue(c), PercentBlue));
}

TColor BlendColor(TColor Color1, TColor Color2, int Percent)
{
    if (Percent >= 100)
        return Color1;
    if (Percent <= 0)
        return Color2;
    const TColor a = ColorToRGB(Color1), b = ColorToRGB(Color2);
    const double p = Percent / 100.0;
    // Percent 25 with channels 200 and 100 gives 0.25 * 200 + 0.75 * 100 = 125.
    const auto mix = [p](int x, int y) { return nearest(p * x + (1 - p) * y); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// NotifyChange is set when a collection inserts the button; a button standing alone changes
// silently.
void THeaderButton::changed()
{
    if (NotifyChange)
        NotifyChange();
}

void THeaderButton::SetCaption(const QString& Value)
{
    if (caption_ == Value)
        return;
    caption_ = Value;
    changed();
}

void THeaderButton::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    enabled_ = Value;
    changed();
}

void THeaderButton::SetWidth(int Value)
{
    if (width_ == Value)
        return;
    width_ = Value;
    changed();
}

// Writes the fields directly instead of through the setters, so the collection hears of one change
// per call, even when all values were equal. A null Source is refused as well.
void THeaderButton::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const THeaderButton*>(Source);
    if (!s)
        throw EConvertError(QStringLiteral("Cannot assign to a THeaderButton"));
    caption_ = s->caption_;
    imageIndex_ = s->imageIndex_;
    enabled_ = s->enabled_;
    width_ = s->width_;
    height_ = s->height_;
    changed();
}

// The base call rejects unsuitable sources by throwing. A plain header button is accepted and
// leaves the modal result as it was.
void TFooterButton::Assign(const TObject* Source)
{
    THeaderButton::Assign(Source);
    if (const auto* s = dynamic_cast<const TFooterButton*>(Source))
        modalResult_ = s->modalResult_;
}

template <class Item>
TStripAppearance<Item>::TStripAppearance(QObject* AOwner)
    : owner_(AOwner), font_(std::make_unique<TFont>()), buttons_(std::make_unique<TStripButtons<Item>>(AOwner))
{
    // OnButtonsChanged is looked up at the time of the call, so it may be assigned after
    // construction.
    buttons_->OnChange = [this](TObject*) {
        if (OnButtonsChanged)
            OnButtonsChanged(this);
    };
}

template <class Item>
TStripAppearance<Item>::~TStripAppearance() = default;

template <class Item>
void TStripAppearance<Item>::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    visible_ = Value;
    if (OnChange)
        OnChange(this);
}

template <class Item>
void TStripAppearance<Item>::SetFont(const TFont* Value)
{
    if (Value)
        font_->Assign(*Value);
}

template <class Item>
void TStripAppearance<Item>::SetButtons(const TStripButtons<Item>* Value)
{
    if (Value)
        buttons_->Assign(*Value);
}

// Besides the colours this takes over the font and the gradient direction.
template <class Item>
void TStripAppearance<Item>::assignColorsFrom(const TStripAppearance& Source)
{
    colorTo_ = Source.colorTo_;
    color_ = Source.color_;
    borderColor_ = Source.borderColor_;
    font_->Assign(*Source.font_);
    gradientDirection_ = Source.gradientDirection_;
}

template <class Item>
void TStripAppearance<Item>::assignFrom(const TStripAppearance& Source)
{
    if (&Source == this)
        return;
    assignColorsFrom(Source);
    caption_ = Source.caption_;
    imageIndex_ = Source.imageIndex_;
    borderWidth_ = Source.borderWidth_;
    height_ = Source.height_;
    // Fires OnChange only if the visibility differs; at that moment the alignment and the buttons
    // still have their old values.
    SetVisible(Source.visible_);
    buttonAlignment_ = Source.buttonAlignment_;
    // Each copied button notifies after it has been added, so a source with three buttons fires
    // OnButtonsChanged three times and an empty one not at all.
    buttons_->Assign(*Source.buttons_);
}

// The template's members are defined in this source file, so each item type needs an instantiation
// here for other files to link against.
template class TStripAppearance<THeaderButton>;
template class TStripAppearance<TFooterButton>;

THeaderAppearance::THeaderAppearance(QObject* AOwner) : TStripAppearance<THeaderButton>(AOwner)
{
    Font()->SetName(QStringLiteral("Tahoma"));
}

void THeaderAppearance::Assign(const TObject* Source)
{
    if (const auto* s = dynamic_cast<const THeaderAppearance*>(Source))
        assignFrom(*s);
}

void THeaderAppearance::AssignColors(const TObject* Source)
{
    if (const auto* s = dynamic_cast<const THeaderAppearance*>(Source))
        assignColorsFrom(*s);
}

TFooterAppearance::TFooterAppearance(QObject* AOwner) : TStripAppearance<TFooterButton>(AOwner) {}

void TFooterAppearance::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TFooterAppearance*>(Source);
    if (!s)
        return;
    // Stored before assignFrom so that an OnChange handler fired from there already sees the new
    // size grip.
    sizeGrip_ = s->sizeGrip_;
    assignFrom(*s);
}

void TFooterAppearance::AssignColors(const TObject* Source)
{
    if (const auto* s = dynamic_cast<const TFooterAppearance*>(Source))
        assignColorsFrom(*s);
}

TExButtonAppearance::TExButtonAppearance() : font_(std::make_unique<TFont>())
{
    // The hot colours already hold their member defaults here. For colorHotTo_ 0xF9D2B2, red goes
    // from 178 to 160 and green from 210 to 189, giving 0xF9BDA0. A later change of a hot colour
    // does not recompute the checked ones.
    colorChecked_ = ShadeColor(colorHot_, -10, -10, 0);
    colorCheckedTo_ = ShadeColor(colorHotTo_, -10, -10, 0);
    font_->SetName(QStringLiteral("Tahoma"));
}

TExButtonAppearance::~TExButtonAppearance() = default;

void TExButtonAppearance::changed()
{
    if (OnChange)
        OnChange(this);
}

// Field must be a member of this object, since the notification goes out in its name.
void TExButtonAppearance::set(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    changed();
}

void TExButtonAppearance::SetGradient(TGradientDirection Value)
{
    if (gradient_ == Value)
        return;
    gradient_ = Value;
    changed();
}

void TExButtonAppearance::SetFont(const TFont* Value)
{
    if (Value)
        font_->Assign(*Value);
}

// OnChange fires once for each value that differs, so a handler may see a partly copied look;
// assigning an equal look fires nothing.
void TExButtonAppearance::Assign(const TObject* Source)
{
    const auto* s = dynamic_cast<const TExButtonAppearance*>(Source);
    if (!s)
        throw EConvertError(QStringLiteral("Cannot assign to a TExButtonAppearance"));
    SetColor(s->color_);
    SetColorTo(s->colorTo_);
    SetColorHot(s->colorHot_);
    SetColorHotTo(s->colorHotTo_);
    SetColorDown(s->colorDown_);
    SetColorDownTo(s->colorDownTo_);
    set(colorChecked_, s->colorChecked_);
    set(colorCheckedTo_, s->colorCheckedTo_);
    SetColorDisabled(s->colorDisabled_);
    SetColorDisabledTo(s->colorDisabledTo_);
    SetBorderColor(s->borderColor_);
    SetBorderColorHot(s->borderColorHot_);
    SetBorderColorDown(s->borderColorDown_);
    set(borderColorChecked_, s->borderColorChecked_);
    SetBorderColorDisabled(s->borderColorDisabled_);
    SetGradient(s->gradient_);
}
