// The spin buttons: two speed buttons that click when pressed and repeat
// while held, painted classic or in their owner's colours.

#include "grid/cells/editors/controls/EsgSpinEdit.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/window/Timer.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

// Runs a pair of arrow buttons that act on the press instead of the release. A press first lets
// the pair settle the keyboard focus, then clicks, and then starts a timer that goes on clicking
// while the button is down. Each click goes through the button's OnClick to the pair's OnUpClick
// or OnDownClick, and the keyboard takes the same path without the timer. The pair owns the
// colours both buttons paint with and remembers in focused_ which one Space clicks.
TExTimerSpeedButton::TExTimerSpeedButton(QWidget* AOwner, const TButtonColors* Colors)
    : TSpeedButton(AOwner), colors_(Colors)
{
}

// The click comes with the press; a held button repeats it from the timer.
void TExTimerSpeedButton::mousePressEvent(QMouseEvent* e)
{
    // The base goes first because Qt marks the button down and signals pressed there, so
    // buttonPressed has moved the focus before the first click.
    TSpeedButton::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    platform::RunReportingFaults([this] { Click(); });
    if (TimeBtnState.testFlag(tbAllowTimer)) {
        if (!repeatTimer_) {
            // The timer is made at the first press that may repeat and kept for later ones, so it
            // is null until then.
            repeatTimer_ = new TTimer(this);
            repeatTimer_->OnTimer = [this](TObject*) { repeatTick(); };
        }
        // The interval is set anew at each press because repeatTick leaves it at 100. A button
        // held for 750 ms clicks at about 0, 400, 500, 600 and 700 ms.
        repeatTimer_->SetInterval(400);
        repeatTimer_->SetEnabled(true);
    }
    if (parentWidget())
        parentWidget()->update();
}

// The release ends the repeat; the click already came with the press.
void TExTimerSpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (repeatTimer_)
        repeatTimer_->SetEnabled(false);
    // The base is not called, since its release would count as another click, so the button has to
    // be raised by hand.
    setDown(false);
    e->accept();
    if (parentWidget())
        parentWidget()->update();
}

// A fault of a repeated click stops the repeat before the box shows, so the
// box does not come again every 100 ms.
void TExTimerSpeedButton::repeatTick()
{
    repeatTimer_->SetInterval(100);
    // While the button is not down the tick does nothing, but the timer runs on, so the clicks
    // resume if it goes down again before the release.
    if (!isDown())
        return;
    try {
        Click();
    } catch (...) {
        repeatTimer_->SetEnabled(false);
        setDown(false);
        // The bare throw raises the caught fault again inside the reporter. It works only while
        // the catch block is active, so this call cannot be moved out of it.
        platform::RunReportingFaults([] { throw; });
    }
}

void TExTimerSpeedButton::enterEvent(QEnterEvent* e)
{
    TSpeedButton::enterEvent(e);
    hasMouse_ = true;
    update();
}

void TExTimerSpeedButton::leaveEvent(QEvent* e)
{
    TSpeedButton::leaveEvent(e);
    hasMouse_ = false;
    update();
}

namespace {

// The small arrow of a coloured button, by direction, from the button's corner.
std::vector<TPoint> arrowOf(TButtonDirection Direction, int l, int t)
{
    // The offsets are fixed and do not follow the button's size. From the corner 0, 0 the up arrow
    // has its base from 4 to 8 at height 4 and its tip at 6, 2.
    switch (Direction) {
    case bdLeft: return {{l + 5, t + 5}, {l + 3, t + 7}, {l + 5, t + 9}};
    case bdRight: return {{l + 3, t + 5}, {l + 5, t + 7}, {l + 3, t + 9}};
    case bdUp: return {{l + 4, t + 4}, {l + 8, t + 4}, {l + 6, t + 2}};
    case bdDown: break;
    }
    return {{l + 4, t + 2}, {l + 8, t + 2}, {l + 6, t + 4}};
}

// The default up and down glyph: a 5-pixel arrow centred on the face.
void drawGlyphArrow(TCanvas& Canvas, const TRect& R, bool Up, bool Enabled)
{
    // On a face of 15 by 12 the centre is 7, 6, so the up arrow runs from 5 to 9 at height 7 with
    // its tip at height 5.
    const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    const TColor colour = Enabled ? clBlack : clGrayText;
    Canvas.Brush()->SetColor(colour);
    Canvas.Pen()->SetColor(colour);
    if (Up)
        Canvas.Polygon({{cx - 2, cy + 1}, {cx + 2, cy + 1}, {cx, cy - 1}});
    else
        Canvas.Polygon({{cx - 2, cy - 1}, {cx + 2, cy - 1}, {cx, cy + 1}});
}

}  // namespace

void TExTimerSpeedButton::SetTransparent(bool Value)
{
    transparent_ = Value;
    // Filling and Qt's system background are switched together, so that a transparent button lets
    // its parent show through.
    setAutoFillBackground(!Value);
    setAttribute(Qt::WA_NoSystemBackground, Value);
    update();
}

void TExTimerSpeedButton::paintEvent(QPaintEvent*)
{
    TCanvas canvas(this);
    const TRect r{0, 0, width(), height()};
    const bool pressed = isDown();
    // Only a resting button is drawn as a bare arrow. Under the mouse or pressed, a transparent
    // button falls through to the same faces as any other.
    if (transparent_ && !pressed && !hasMouse_) {
        if (ButtonDirection == bdUp || ButtonDirection == bdDown) {
            drawGlyphArrow(canvas, r, ButtonDirection == bdUp, isEnabled());
        } else {
            canvas.Brush()->SetColor(clBlack);
            canvas.Pen()->SetColor(clBlack);
            canvas.Polygon(arrowOf(ButtonDirection, r.Left, r.Top));
        }
        return;
    }
    if (colors_ && colors_->Coloured()) {
        PaintColouredButtonFace(&canvas, r, *colors_, pressed, hasMouse_);
        canvas.Brush()->SetColor(clBlack);
        canvas.Pen()->SetColor(clBlack);
        canvas.Polygon(arrowOf(ButtonDirection, r.Left, r.Top));
        return;
    }
    platform::FrameStates states;
    if (pressed)
        states |= platform::fsPushed;
    if (Flat())
        states |= platform::fsFlat;
    // The sideways kinds carry their direction in the frame kind, so no arrow is added here.
    if (ButtonDirection == bdLeft || ButtonDirection == bdRight) {
        platform::DrawFrameControl(&canvas, r,
                                   ButtonDirection == bdLeft ? platform::FrameKind::ScrollLeft
                                                             : platform::FrameKind::ScrollRight,
                                   states);
        return;
    }
    platform::DrawFrameControl(&canvas, r, platform::FrameKind::PushButton, states);
    TRect face = r;
    // The arrow moves one pixel right and down with the pressed face.
    if (pressed)
        face = TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
    drawGlyphArrow(canvas, face, ButtonDirection == bdUp, isEnabled());
}

// ---- spin buttons --------------------------------------------------------------------------

TEsgSpinButton::TEsgSpinButton(QWidget* AOwner)
    : QWidget(AOwner), platform::TControl(*this, clBtnFace), up_(new TExTimerSpeedButton(this, &colors_)),
      down_(new TExTimerSpeedButton(this, &colors_)), focused_(up_)
{
    resize(15, 25);
    // This tells Qt that the widget covers its whole area, so nothing is erased beneath it;
    // SetTransparent takes it back.
    setAttribute(Qt::WA_OpaquePaintEvent);
    up_->ButtonDirection = bdUp;
    down_->ButtonDirection = bdDown;
    // The handler is looked up at each click, so it may be set or replaced later. It gets the pair
    // as its sender, not the inner button.
    up_->OnClick = [this](TObject*) {
        if (OnUpClick)
            OnUpClick(this);
    };
    down_->OnClick = [this](TObject*) {
        if (OnDownClick)
            OnDownClick(this);
    };
    // The pressed signal settles the focus only; the click itself comes from mousePressEvent.
    for (TExTimerSpeedButton* b : {up_, down_})
        connect(b, &QToolButton::pressed, this, [this, b] { buttonPressed(b); });
    layoutButtons();
}

void TEsgSpinButton::SetDirection(TSpinDirection Value)
{
    // Setting the same direction again returns early and so keeps a width set by the caller.
    if (Value == direction_)
        return;
    direction_ = Value;
    up_->ButtonDirection = Value == spHorizontal ? bdRight : bdUp;
    down_->ButtonDirection = Value == spHorizontal ? bdLeft : bdDown;
    SetWidth(Value == spHorizontal ? 20 : 15);
    // The buttons are laid out here too, because the width may be unchanged or its resize event
    // still held back, and the two directions place them differently.
    layoutButtons();
}

void TEsgSpinButton::SetIsWinXP(bool Value)
{
    down_->SetIsWinXP(Value);
    focused_->SetIsWinXP(Value);
}

void TEsgSpinButton::SetFlat(bool Value)
{
    up_->SetFlat(Value);
    down_->SetFlat(Value);
}

void TEsgSpinButton::SetTransparent(bool Value)
{
    // An opaque widget promises to paint every pixel, which a transparent one does not, so this
    // attribute goes the opposite way to Value.
    setAttribute(Qt::WA_OpaquePaintEvent, !Value);
    setAutoFillBackground(!Value);
    up_->SetTransparent(Value);
    down_->SetTransparent(Value);
}

void TEsgSpinButton::resizeEvent(QResizeEvent*) { layoutButtons(); }

// Vertical: the up button the upper half, the down button from one pixel
// above its bottom. Horizontal: the left half points left.
void TEsgSpinButton::layoutButtons()
{
    const int w = width(), h = height();
    if (direction_ == spVertical) {
        const int half = h / 2;
        up_->SetBounds(0, 0, w, half);
        // At 15 by 25 the half is 12: the up button covers rows 0 to 11 and the down button, 14
        // high, rows 11 to 24, so they share row 11.
        down_->SetBounds(0, half - 1, w, h - half + 1);
    } else {
        const int half = w / 2;
        down_->SetBounds(0, 0, half, h);
        // At a width of 20 the down button takes columns 0 to 9 and the up button 11 to 19, with
        // column 10 between them.
        up_->SetBounds(half + 1, 0, w - half - 1, h);
    }
}

void TEsgSpinButton::setFocusedButton(TExTimerSpeedButton* Button)
{
    // The mark is taken from the old button before focused_ changes, or both would carry it.
    // focused_ starts as the up button and is never null, so no check is needed.
    focused_->TimeBtnState &= ~TTimeBtnState(tbFocusRect);
    focused_ = Button;
    if (hasFocus())
        focused_->TimeBtnState |= tbFocusRect;
    update();
}

void TEsgSpinButton::buttonPressed(TExTimerSpeedButton* Button)
{
    // While the pair's own policy is NoFocus, focused_ stays as it is and the pair takes no focus;
    // a press can then only hand it to the focus control.
    if (focusPolicy() != Qt::NoFocus)
        setFocusedButton(Button);
    QWidget* target = focusControl_.data();
    if (target && target->focusPolicy() != Qt::NoFocus && target->isEnabled() && !target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
    else if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void TEsgSpinButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Space: focused_->Click(); break;
    case Qt::Key_Up:
        // The arrow keys move the mark before clicking, so a later Space repeats the last
        // direction. They act the same in a horizontal pair.
        setFocusedButton(up_);
        up_->Click();
        break;
    case Qt::Key_Down:
        setFocusedButton(down_);
        down_->Click();
        break;
    // Other keys go to the base and return before accept(), so that Qt can offer them to the
    // parent.
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void TEsgSpinButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // Only the focus bit is changed here and in focusOutEvent; tbAllowTimer lives in the same set
    // and must survive, or holding the button would stop repeating.
    focused_->TimeBtnState |= tbFocusRect;
    focused_->update();
}

void TEsgSpinButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    focused_->TimeBtnState &= ~TTimeBtnState(tbFocusRect);
    focused_->update();
}
