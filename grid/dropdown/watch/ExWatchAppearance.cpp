/*
 * Holds the watch's look as one TWatchLook record plus two fonts and a picture, and beside it the
 * running-clock switches, and reports edits through OnChange. The plain-value writers store a
 * differing value and then call changed(); the fonts and the picture call it through handlers set
 * in the constructor, so an edit made on a returned font is noticed too. Reset and copy steer
 * these notices: one takes the handlers off while it works, the other leaves its last values to
 * the writers.
 */
#include "grid/dropdown/watch/ExWatchAppearance.h"

#include "platform/picture/Picture.h"
#include "platform/ui/paint/Font.h"

#include <algorithm>
#include <cmath>

namespace watchmath {

// nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives
// 4. x must fit an int, as the cast does not clamp.
int Nearest(double x) { return int(std::nearbyint(x)); }

}  // namespace watchmath

struct TWatchAppearance::Data {
    TWatchLook look;
    TFont ampmFont;
    TFont hourFont;
    TPicture picture;
};

namespace {

void resetFont(TFont& f, int size)
{
    // Assigning a fresh font first clears whatever else was set on f; name and size come after it
    // or they would be lost.
    const TFont defaults;
    f.Assign(defaults);
    f.SetName(QStringLiteral("Tahoma"));
    f.SetSize(size);
}

}  // namespace

TWatchAppearance::TWatchAppearance() : d(std::make_unique<Data>())
{
    // The defaults go in before any handler exists. The handlers keep this, so the object has to
    // stay at its address.
    ResetToDefaults();
    d->ampmFont.OnChange = [this](TFont*) { changed(); };
    d->hourFont.OnChange = [this](TFont*) { changed(); };
    d->picture.OnChange = [this](TPicture*) { changed(); };
}

TWatchAppearance::~TWatchAppearance() = default;

void TWatchAppearance::changed()
{
    // Calling an empty std::function throws, hence the test.
    if (OnChange)
        OnChange(this);
}

void TWatchAppearance::ResetToDefaults()
{
    // The three handlers wait in locals while the parts are rewritten and go back afterwards; left
    // in place, they could run the owner's OnChange on a half-reset look.
    auto fontChange = std::move(d->ampmFont.OnChange);
    auto hourChange = std::move(d->hourFont.OnChange);
    auto pictureChange = std::move(d->picture.OnChange);
    d->look = TWatchLook{};
    resetFont(d->ampmFont, 10);
    resetFont(d->hourFont, 8);
    d->picture.SetGraphic(nullptr);
    d->ampmFont.OnChange = std::move(fontChange);
    d->hourFont.OnChange = std::move(hourChange);
    d->picture.OnChange = std::move(pictureChange);
}

void TWatchAppearance::storeAMPMColors(TColor Border, TColor Fill)
{
    d->look.AMPMBorderColor = Border;
    d->look.AMPMColor = Fill;
}

const TWatchLook& TWatchAppearance::Values() const { return d->look; }

void TWatchAppearance::Assign(const TObject* Source)
{
    // The cast gives null for a null Source too, so that is ignored like a foreign type.
    const auto* src = dynamic_cast<const TWatchAppearance*>(Source);
    if (!src || src == this)
        return;
    // The last three go through their writers, so a change there repaints.
    const TWatchLook from = src->d->look;
    // The target's own three values survive the record copy so that the writers at the end still
    // see a difference. If tmAll is to become tmNone, a plain copy would leave SetTickMarks
    // comparing tmNone with tmNone and returning without OnChange.
    const TColor outer = d->look.CenterPointOuterBorderColor;
    const TTickMarks marks = d->look.TickMarks;
    const THourMarkStyle markStyle = d->look.HourMarkStyle;
    d->look = from;
    d->look.CenterPointOuterBorderColor = outer;
    d->look.TickMarks = marks;
    d->look.HourMarkStyle = markStyle;
    d->ampmFont.Assign(src->d->ampmFont);
    d->hourFont.Assign(src->d->hourFont);
    d->picture.Assign(&src->d->picture);
    SetCenterPointOuterBorderColor(from.CenterPointOuterBorderColor);
    SetTickMarks(from.TickMarks);
    SetHourMarkStyle(from.HourMarkStyle);
}

TFont* TWatchAppearance::AMPMFont() const { return &d->ampmFont; }
void TWatchAppearance::SetAMPMFont(const TFont* Value)
{
    if (Value)
        d->ampmFont.Assign(*Value);
    else
        changed();
}
TFont* TWatchAppearance::HourFont() const { return &d->hourFont; }
void TWatchAppearance::SetHourFont(const TFont* Value)
{
    if (Value)
        d->hourFont.Assign(*Value);
    else
        changed();
}
TPicture* TWatchAppearance::Picture() const { return &d->picture; }
void TWatchAppearance::SetPicture(const TPicture* Value)
{
    d->picture.Assign(Value);
    changed();
}

// Makes the reader and writer of one TWatchLook field, so Name must match the field exactly. The
// value is stored before changed() runs, which lets a handler read the new look.
#define WATCH_LOOK_PROPERTY(Type, Name)                          \
    Type TWatchAppearance::Name() const { return d->look.Name; } \
    void TWatchAppearance::Set##Name(Type Value)                 \
    {                                                            \
        if (d->look.Name == Value)                               \
            return;                                              \
        d->look.Name = Value;                                    \
        changed();                                               \
    }

WATCH_LOOK_PROPERTY(TColor, AMPMBorderColor)
WATCH_LOOK_PROPERTY(TColor, AMPMColor)
WATCH_LOOK_PROPERTY(TAMPMFrame, AMPMFrame)
WATCH_LOOK_PROPERTY(TColor, BorderColor)
WATCH_LOOK_PROPERTY(int, BorderWidth)
WATCH_LOOK_PROPERTY(TColor, BackgroundColor)
WATCH_LOOK_PROPERTY(TColor, BackgroundColorTo)
WATCH_LOOK_PROPERTY(TWatchGradient, BackgroundGradient)
WATCH_LOOK_PROPERTY(TColor, CenterPointBorderColor)
WATCH_LOOK_PROPERTY(TColor, CenterPointOuterBorderColor)
WATCH_LOOK_PROPERTY(TColor, CenterPointColor)
WATCH_LOOK_PROPERTY(quint8, CenterPointSize)
WATCH_LOOK_PROPERTY(TColor, HourColor)
WATCH_LOOK_PROPERTY(quint8, HourMarkLength)
WATCH_LOOK_PROPERTY(quint8, HourMarkWidth)
WATCH_LOOK_PROPERTY(THourMarkStyle, HourMarkStyle)
WATCH_LOOK_PROPERTY(TColor, HourPointer)
WATCH_LOOK_PROPERTY(TColor, HourPointerShadow)
WATCH_LOOK_PROPERTY(quint8, HourPointerSize)
WATCH_LOOK_PROPERTY(TColor, MinuteColor)
WATCH_LOOK_PROPERTY(TColor, MinutePointer)
WATCH_LOOK_PROPERTY(TColor, MinutePointerShadow)
WATCH_LOOK_PROPERTY(quint8, MinutePointerSize)
WATCH_LOOK_PROPERTY(quint8, MinuteMarkLength)
WATCH_LOOK_PROPERTY(quint8, MinuteMarkWidth)
WATCH_LOOK_PROPERTY(TPointerStyle, PointerStyle)
WATCH_LOOK_PROPERTY(TColor, SecondPointer)
WATCH_LOOK_PROPERTY(quint8, SecondPointerSize)
WATCH_LOOK_PROPERTY(TWatchShape, Shape)
WATCH_LOOK_PROPERTY(int, Size)
WATCH_LOOK_PROPERTY(TTickMarks, TickMarks)

#undef WATCH_LOOK_PROPERTY

// --- settings ------------------------------------------------------------------

void TWatchSettings::changed()
{
    if (OnChange)
        OnChange(this);
}

void TWatchSettings::Assign(const TObject* Source)
{
    const auto* src = dynamic_cast<const TWatchSettings*>(Source);
    if (!src || src == this)
        return;
    // Auto comes last so that a handler run by its change already finds the new Second and
    // TimeOffset.
    second_ = src->second_;
    timeOffset_ = src->timeOffset_;
    SetAuto(src->auto_);
}

void TWatchSettings::SetAuto(bool Value)
{
    if (auto_ == Value)
        return;
    auto_ = Value;
    changed();
}

void TWatchSettings::SetTimeOffset(int Value)
{
    if (timeOffset_ == Value)
        return;
    timeOffset_ = Value;
    changed();
}

void TWatchSettings::SetSecond(bool Value)
{
    if (second_ == Value)
        return;
    second_ = Value;
    changed();
}
