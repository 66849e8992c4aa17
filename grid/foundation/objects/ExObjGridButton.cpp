/*
 * Keeps the button's state and turns mouse, shortcut and action events into toggles, group
 * releases and clicks. In the shared Data, down is the lasting toggle, state is the look of the
 * moment, and dragging marks a press that its release can still turn into a click. A press sets
 * state, moves adjust it, and the release settles down before it runs Click. A grouped button
 * reports to its siblings through notifyGroup, and they release themselves. PaintTo writes state
 * too, for disabled and checked buttons, so a change there affects the code here.
 */
#include "grid/foundation/objects/ExObjGridButton.h"

#include "grid/foundation/objects/ExObjGridButtonPrivate.h"
#include "grid/foundation/styles/ExStyleIF.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/window/KeyActivation.h"

#include <QtGui/QShortcutEvent>
#include <QtWidgets/QMenu>

#include <cmath>

void InstallExGridButtonAccessibility();

namespace {

// The colours come in pairs, start and end of a gradient; clNone as the end colour means a plain
// fill with the start colour.
struct LookColors {
    TColor color, colorTo, hot, hotTo, down, downTo, checked, checkedTo, borderDown, borderHot;
};

// The row number is the look number that SetLook takes, so rows must keep their order;
// applyThemeLook relies on rows 1 to 4.
constexpr LookColors Looks[] = {
    {0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE},
    {clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31},
    {0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
    {clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone},
    {0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080},
};

// Writing the value a field already has causes no repaint. Setters with further effects, such as
// SetGroupIndex, do not go through here.
template <typename T>
void StoreAndRepaint(QWidget* widget, T& field, T value)
{
    if (field == value)
        return;
    field = value;
    widget->update();
}

// A null or empty source leaves the target empty, which the painting code reads as no glyph.
void CopyBitmap(TBitmap& target, const TBitmap* source)
{
    if (source && !source->Empty())
        target.Assign(source);
    else
        target.SetSize(0, 0);
}

// Grey levels 96 to 223 from the average of red, green and blue.
void MakeGreyCopy(TBitmap& target, const TBitmap& source)
{
    QImage image = source.pixels().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pure red (255, 0, 0) averages 85 and becomes 85 / 2 + 96 = 138; black becomes 96 and
            // white 223, so the copy has low contrast.
            const int average = int(std::lround((qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3.0));
            const int grey = average / 2 + 96;
            line[x] = qRgb(grey, grey, grey);
        }
    }
    target.setImage(image);
    target.SetTransparent(true);
}

}  // namespace

TExGridButton::TExGridButton(QWidget* AOwner)
    : QWidget(AOwner), platform::TControl(*this, clBtnFace), TActionClient(*this, *this), d(std::make_unique<Data>())
{
    // The registration runs once per process, however many buttons are created.
    InstallExGridButtonAccessibility();
    d->isComCtl6 = IsComCtl6OrNewer();
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a mouse button is held, and MouseMove
    // could not turn on the pointer-over mark.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    for (TBitmap* glyph : {&d->glyph, &d->glyphHot, &d->glyphDown, &d->glyphDisabled, &d->glyphShade})
        glyph->SetTransparent(true);
    SetBounds(Left(), Top(), 23, 22);
}

TExGridButton::~TExGridButton() = default;

// OnClick takes the place of the action; with a handler set, the linked action does not run from
// here.
void TExGridButton::Click()
{
    if (OnClick)
        OnClick(this);
    else
        ExecuteAction();
}

bool TExGridButton::HasActionClientChecked() const
{
    return d->groupIndex != 0 && d->allowAllUp;
}

std::unique_ptr<TActionLink> TExGridButton::CreateActionLink()
{
    return std::make_unique<TExGridButtonActionLink>(*this);
}

TExGridButtonActionLink::TExGridButtonActionLink(TExGridButton& button)
    : TControlActionLink(button, button), button_(button)
{
}

// Besides the group conditions, the action's checked state and Down must agree at this moment; a
// button that has drifted from its action counts as unlinked.
bool TExGridButtonActionLink::IsCheckedLinked() const
{
    return TActionLink::IsCheckedLinked() && button_.GroupIndex() != 0 && button_.AllowAllUp() &&
           FullAction()->Checked() == button_.Down();
}

bool TExGridButtonActionLink::IsGroupIndexLinked() const
{
    return TActionLink::IsGroupIndexLinked() && FullAction()->GroupIndex() == button_.GroupIndex();
}

// The link is tested against the button's present state, before SetDown changes it. An unlinked
// button keeps its own state.
void TExGridButtonActionLink::SetChecked(bool value)
{
    if (IsCheckedLinked())
        button_.SetDown(value);
}

void TExGridButtonActionLink::SetGroupIndex(int value)
{
    if (IsGroupIndexLinked())
        button_.SetGroupIndex(value);
}

// ---- properties ----

QString TExGridButton::Caption() const
{
    return d->caption;
}

void TExGridButton::SetCaption(const QString& value)
{
    if (d->caption == value)
        return;
    d->caption = value;
    updateAccelerator();
    update();
}

bool TExGridButton::AllowAllUp() const
{
    return d->allowAllUp;
}

// The group shares one AllowAllUp value: the siblings copy it from this button in
// groupButtonPressed.
void TExGridButton::SetAllowAllUp(bool value)
{
    if (d->allowAllUp == value)
        return;
    d->allowAllUp = value;
    notifyGroup();
}

int TExGridButton::GroupIndex() const
{
    return d->groupIndex;
}

// The new index is stored first, because siblings compare it with their own. A button that joins a
// group while down releases the one held there; the group it leaves is not told.
void TExGridButton::SetGroupIndex(int value)
{
    if (d->groupIndex == value)
        return;
    d->groupIndex = value;
    notifyGroup();
}

bool TExGridButton::Down() const
{
    return d->down;
}

// Sets the lasting toggle under the group rules. Check-style buttons toggle freely; for the others
// a change to down releases the rest of the group.
void TExGridButton::SetDown(bool value)
{
    if (d->groupIndex == 0 && d->style != tasCheck)
        value = false;
    if (d->style == tasCheck) {
        // A check-style button neither touches state here nor tells the group; PaintTo turns a set
        // down into the pressed look.
        d->down = value;
        update();
        return;
    }
    // A held button without AllowAllUp refuses release here, so a group keeps one button down
    // until a sibling takes over through groupButtonPressed.
    if (value == d->down || (d->down && !d->allowAllUp))
        return;
    // Must be stored before notifyGroup, since the siblings read the sender's down to decide
    // whether to release.
    d->down = value;
    if (value) {
        // After a mouse press state is already bsDown and no repaint is asked for here; MouseUp
        // asks for its own.
        if (d->state == bsUp)
            update();
        d->state = bsExclusive;
        notifyGroup();
    } else {
        d->state = bsUp;
        update();
    }
}

TExGridButtonStyle TExGridButton::Style() const
{
    return d->style;
}

void TExGridButton::SetStyle(TExGridButtonStyle value)
{
    d->style = value;
    update();
}

bool TExGridButton::Flat() const
{
    return d->flat;
}

void TExGridButton::SetFlat(bool value)
{
    StoreAndRepaint(this, d->flat, value);
}

TExGridButton::TButtonLayout TExGridButton::Layout() const
{
    return d->layout;
}

void TExGridButton::SetLayout(TButtonLayout value)
{
    StoreAndRepaint(this, d->layout, value);
}

int TExGridButton::Margin() const
{
    return d->margin;
}

void TExGridButton::SetMargin(int value)
{
    if (value >= -1)
        StoreAndRepaint(this, d->margin, value);
}

int TExGridButton::Spacing() const
{
    return d->spacing;
}

void TExGridButton::SetSpacing(int value)
{
    StoreAndRepaint(this, d->spacing, value);
}

bool TExGridButton::ShowCaption() const
{
    return d->showCaption;
}

void TExGridButton::SetShowCaption(bool value)
{
    StoreAndRepaint(this, d->showCaption, value);
}

bool TExGridButton::Rounded() const
{
    return d->rounded;
}

void TExGridButton::SetRounded(bool value)
{
    StoreAndRepaint(this, d->rounded, value);
}

bool TExGridButton::Shaded() const
{
    return d->shaded;
}

// The shadow is built while shading is on, and SetGlyph renews it then. Turning shading off keeps
// the bitmap, but painting checks the flag first.
void TExGridButton::SetShaded(bool value)
{
    d->shaded = value;
    if (value)
        buildShade();
}

bool TExGridButton::DropDownButton() const
{
    return d->dropDownButton;
}

void TExGridButton::SetDropDownButton(bool value)
{
    StoreAndRepaint(this, d->dropDownButton, value);
}

QMenu* TExGridButton::DropDownMenu() const
{
    return d->dropDownMenu.data();
}

void TExGridButton::SetDropDownMenu(QMenu* value)
{
    d->dropDownMenu = value;
}

bool TExGridButton::AutoThemeAdapt() const
{
    return d->autoThemeAdapt;
}

void TExGridButton::SetAutoThemeAdapt(bool value)
{
    d->autoThemeAdapt = value;
    if (value)
        applyThemeLook();
}

bool TExGridButton::AutoXPStyle() const
{
    return d->autoXPStyle;
}

void TExGridButton::SetAutoXPStyle(bool value)
{
    d->autoXPStyle = value;
}

// Each use defines a getter and a setter for one colour field of Data; the setter repaints on a
// real change.
#define GRID_BUTTON_COLOR(Name, field)                 \
    TColor TExGridButton::Name() const                 \
    {                                                  \
        return d->field;                               \
    }                                                  \
    void TExGridButton::Set##Name(TColor value)        \
    {                                                  \
        StoreAndRepaint(this, d->field, value);        \
    }

GRID_BUTTON_COLOR(ColorTo, colorTo)
GRID_BUTTON_COLOR(ColorHot, colorHot)
GRID_BUTTON_COLOR(ColorHotTo, colorHotTo)
GRID_BUTTON_COLOR(ColorDown, colorDown)
GRID_BUTTON_COLOR(ColorDownTo, colorDownTo)
GRID_BUTTON_COLOR(ColorChecked, colorChecked)
GRID_BUTTON_COLOR(ColorCheckedTo, colorCheckedTo)
GRID_BUTTON_COLOR(BorderColor, borderColor)
GRID_BUTTON_COLOR(BorderDownColor, borderDownColor)
GRID_BUTTON_COLOR(BorderHotColor, borderHotColor)

#undef GRID_BUTTON_COLOR

int TExGridButton::Look() const
{
    return d->look;
}

// Applies one row of the table over the current colours. Colours set one by one before this call
// are lost, apart from those of a number outside the table, which changes no colour.
void TExGridButton::SetLook(int value)
{
    d->look = value;
    if (value < 0 || value >= int(std::size(Looks)))
        return;
    const LookColors& look = Looks[value];
    SetColor(look.color);
    // The fields are written directly so that one update at the end covers them, instead of one
    // per setter.
    d->colorTo = look.colorTo;
    d->colorHot = look.hot;
    d->colorHotTo = look.hotTo;
    d->colorDown = look.down;
    d->colorDownTo = look.downTo;
    d->colorChecked = look.checked;
    d->colorCheckedTo = look.checkedTo;
    d->borderDownColor = look.borderDown;
    d->borderHotColor = look.borderHot;
    d->borderColor = clNone;
    // A look also decides the shape: the button becomes flat, and look 0 alone has rounded
    // corners.
    d->flat = true;
    d->rounded = value == 0;
    update();
}

// Scheme 1 (blue) gives look 2, 2 (olive) look 3, 3 (silver) look 4; no
// scheme look 1.
void TExGridButton::applyThemeLook()
{
    switch (DetectXPColorScheme()) {
    case 1:
        SetLook(2);
        break;
    case 2:
        SetLook(3);
        break;
    case 3:
        SetLook(4);
        break;
    default:
        SetLook(1);
        break;
    }
}

// ---- glyphs ----

const TBitmap* TExGridButton::Glyph() const
{
    return &d->glyph;
}

// Copies the glyph and renews what is derived from it: the grey disabled glyph, and the shadow
// while shading is on.
void TExGridButton::SetGlyph(const TBitmap* value)
{
    CopyBitmap(d->glyph, value);
    d->glyph.SetTransparent(true);
    // A disabled glyph supplied by the caller is kept. One that is missing, or was made here from
    // an earlier glyph, is replaced so that it matches the new one.
    if (d->glyphDisabled.Empty() || d->disabledMadeFromGlyph) {
        if (d->glyph.Empty())
            d->glyphDisabled.SetSize(0, 0);
        else
            MakeGreyCopy(d->glyphDisabled, d->glyph);
        d->disabledMadeFromGlyph = true;
    }
    if (d->shaded)
        buildShade();
    update();
}

const TBitmap* TExGridButton::GlyphHot() const
{
    return &d->glyphHot;
}

void TExGridButton::SetGlyphHot(const TBitmap* value)
{
    CopyBitmap(d->glyphHot, value);
    d->glyphHot.SetTransparent(true);
}

const TBitmap* TExGridButton::GlyphDown() const
{
    return &d->glyphDown;
}

void TExGridButton::SetGlyphDown(const TBitmap* value)
{
    CopyBitmap(d->glyphDown, value);
    d->glyphDown.SetTransparent(true);
}

const TBitmap* TExGridButton::GlyphDisabled() const
{
    return &d->glyphDisabled;
}

void TExGridButton::SetGlyphDisabled(const TBitmap* value)
{
    CopyBitmap(d->glyphDisabled, value);
    d->glyphDisabled.SetTransparent(true);
    // From now on SetGlyph leaves this bitmap alone. If value was null or empty the bitmap is
    // empty, and the next SetGlyph fills it again.
    d->disabledMadeFromGlyph = false;
}

const TBitmap* TExGridButton::GlyphShade() const
{
    return &d->glyphShade;
}

// Grey where the glyph has content, the glyph's transparent colour (its
// bottom-left pixel) elsewhere.
void TExGridButton::buildShade()
{
    if (d->glyph.Empty()) {
        d->glyphShade.SetSize(0, 0);
        return;
    }
    QImage image = d->glyph.pixels().convertToFormat(QImage::Format_RGB32);
    // The empty glyph has returned above, so row height - 1 exists. The mask in the comparison
    // drops the alpha byte and compares colour alone.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == (key & 0xFFFFFF) ? key : qRgb(0x80, 0x80, 0x80);
    }
    d->glyphShade.setImage(image);
    d->glyphShade.SetTransparent(true);
}

// ---- state ----

TExGridButton::TButtonState TExGridButton::State() const
{
    return d->state;
}

bool TExGridButton::MouseInControl() const
{
    return d->mouseInControl;
}

bool TExGridButton::IsComCtl6() const
{
    return d->isComCtl6;
}

void TExGridButton::setState(TButtonState state)
{
    if (d->state == state)
        return;
    d->state = state;
    update();
}

// ---- groups ----

void TExGridButton::notifyGroup()
{
    if (d->groupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TExGridButton*>(Qt::FindDirectChildrenOnly);
    for (TExGridButton* sibling : siblings)
        if (sibling != this)
            sibling->groupButtonPressed(this);
}

// The receiving side of notifyGroup: releases this button if the sender is down in the same group,
// then takes over the sender's AllowAllUp.
void TExGridButton::groupButtonPressed(TExGridButton* sender)
{
    if (sender->d->groupIndex != d->groupIndex)
        return;
    if (sender->d->down && d->down) {
        // Written directly, because SetDown would refuse to release a held button while AllowAllUp
        // is false.
        d->down = false;
        d->state = bsUp;
        // The action of the released button is unchecked as well, so that it does not go on
        // showing a state the button has lost.
        if (auto* action = dynamic_cast<TAction*>(Action()))
            action->SetChecked(false);
        update();
    }
    // SetAllowAllUp would notify the group again from here, so the field is set without it.
    d->allowAllUp = sender->d->allowAllUp;
}

// ---- mouse ----

bool TExGridButton::inside(int X, int Y) const
{
    return X >= 0 && X < width() && Y >= 0 && Y <= height();
}

// The handler runs first, for whichever button and even when the press has no further effect. A
// left press on an enabled button then opens the drop-down part or starts a drag.
void TExGridButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
    if (Button != mbLeft || !isEnabled())
        return;
    // The last 12 pixels form the drop-down part: on a button 23 wide, X from 11 on. The return
    // leaves dragging false, so the release neither toggles nor clicks.
    if (d->dropDownButton && X >= width() - 12) {
        d->state = bsUp;
        update();
        if (OnDropDown)
            OnDropDown(this);
        // popup returns at once, without waiting for the menu to close; the menu's top left goes
        // to the button's bottom left.
        if (d->dropDownMenu)
            d->dropDownMenu->popup(mapToGlobal(QPoint(0, height())));
        return;
    }
    // A grouped button that is already down keeps bsExclusive during the press. A check-style
    // button shows bsDown either way, through the next test.
    if (!d->down) {
        d->state = bsDown;
        update();
    }
    if (d->style == tasCheck) {
        d->state = bsDown;
        update();
    }
    d->dragging = true;
}

// Without a drag this can turn the pointer-over mark on, while leaveEvent turns it off. During a
// drag the look follows the pointer.
void TExGridButton::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
    if (!d->dragging) {
        if (!d->mouseInControl)
            updateTracking(inside(X, Y));
        return;
    }
    // A button that is up looks pressed inside and up outside. A grouped one that is down stays
    // bsExclusive in both places, and a checked check-style button stays bsDown.
    TButtonState next = d->down ? bsExclusive : bsUp;
    if (inside(X, Y))
        next = d->down ? bsExclusive : bsDown;
    if (d->style == tasCheck && d->down)
        next = bsDown;
    setState(next);
}

// Ends the press: settles down and state, clicks if the release was inside, then updates the
// pointer-over mark. A release without a started drag, such as one after the drop-down part, stops
// after the handler.
void TExGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    if (!d->dragging || Button != mbLeft)
        return;
    // Cleared before the updateTracking call below, which refuses to turn the mark off while
    // dragging is set.
    d->dragging = false;
    const bool releasedInside = inside(X, Y);
    if (d->groupIndex == 0) {
        // A press dragged off the button is cancelled: no toggle, no click.
        if (d->style == tasCheck && releasedInside)
            d->down = !d->down;
        d->state = bsUp;
        update();
    } else if (releasedInside) {
        // Asks for the opposite of down, and SetDown decides: without AllowAllUp a button already
        // held stays down, though the click still follows.
        SetDown(!d->down);
        // SetDown can return early, or skip its repaint after a press, so the repaint is asked for
        // here.
        update();
    } else {
        if (d->down)
            d->state = bsExclusive;
        update();
    }
    // Runs after the toggle, so a handler that reads Down gets the new value.
    if (releasedInside)
        Click();
    updateTracking(releasedInside);
}

// The pointer-over mark of a flat, enabled button: it turns on while no button
// of the mouse is held elsewhere, and off while this button is not dragging.
void TExGridButton::updateTracking(bool over)
{
    // A disabled button gets no further here, which is why changeEvent clears the mark itself.
    if (!d->flat || !isEnabled())
        return;
    if (over == d->mouseInControl)
        return;
    if (over) {
        // While another widget holds the mouse, for instance during a drag that began there,
        // passing over this button does not light it up.
        QWidget* grabber = QWidget::mouseGrabber();
        if (grabber && grabber != this)
            return;
        d->mouseInControl = true;
        update();
        if (OnMouseEnter)
            OnMouseEnter(this);
    } else {
        // During a drag the mark stays on outside the button; MouseUp calls again with the final
        // position once dragging is cleared.
        if (d->dragging)
            return;
        d->mouseInControl = false;
        update();
        if (OnMouseLeave)
            OnMouseLeave(this);
    }
}

void TExGridButton::enterEvent(QEnterEvent*)
{
    updateTracking(true);
}

void TExGridButton::leaveEvent(QEvent*)
{
    updateTracking(false);
}

void TExGridButton::mousePressEvent(QMouseEvent* e)
{
    if (!platform::IsControlMouseButton(e->button()))
        return;
    const QPoint pos = e->position().toPoint();
    MouseDown(platform::MouseButtonFromQt(e->button()), platform::ShiftStateFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y());
}

void TExGridButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    MouseMove(platform::ShiftStateFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y());
}

void TExGridButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (!platform::IsControlMouseButton(e->button()))
        return;
    const QPoint pos = e->position().toPoint();
    MouseUp(platform::MouseButtonFromQt(e->button()), platform::ShiftStateFromQt(e->modifiers(), e->buttons()), pos.x(), pos.y());
}

// The second press of a double click: the double-click event for a button held
// down, then an ordinary press.
void TExGridButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this event in place of the second press, so MouseDown has to be called from here,
    // or the second release would find no drag and would not click.
    if (!platform::IsControlMouseButton(e->button()))
        return;
    if (e->button() == Qt::LeftButton && d->down && OnDblClick)
        OnDblClick(this);
    const QPoint pos = e->position().toPoint();
    MouseDown(platform::MouseButtonFromQt(e->button()), platform::ShiftStateFromQt(e->modifiers(), e->buttons()) | ssDouble, pos.x(),
              pos.y());
}

// ---- keys and notifications ----

void TExGridButton::updateAccelerator()
{
    // event() compares incoming shortcuts with the id in d->shortcutId.
    platform::GrabAccelerator(*this, d->caption, d->shortcutId);
}

bool TExGridButton::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(e);
        // An id of 0 stands for no accelerator and must not match.
        if (shortcut->shortcutId() == d->shortcutId && d->shortcutId != 0) {
            const bool parentShowing = parentWidget() == nullptr || parentWidget()->isVisible();
            // A hidden or disabled button does not click; the shortcut is then reported as not
            // handled and does not reach QWidget::event.
            if (isEnabled() && isVisible() && parentShowing) {
                Click();
                return true;
            }
            return false;
        }
    }
    // The look is chosen again after a desktop change, which overwrites colours set by hand while
    // AutoThemeAdapt is on.
    if (e->type() == QEvent::ThemeChange || e->type() == QEvent::StyleChange) {
        if (d->autoThemeAdapt)
            applyThemeLook();
    }
    return QWidget::event(e);
}

void TExGridButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        // updateTracking ignores a disabled button, so without this the mark would stay on and
        // OnMouseLeave would be missed.
        if (!isEnabled() && d->mouseInControl) {
            d->mouseInControl = false;
            if (OnMouseLeave)
                OnMouseLeave(this);
        }
        update();
    } else if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(e);
}
