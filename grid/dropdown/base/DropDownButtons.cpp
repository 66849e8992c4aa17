/*
 * Turns mouse, keyboard and accelerator input into button states, modal results and pop-up
 * closings, and paints both families of drop-down buttons. In TExButton the event handlers only
 * change flags in Data and ask for a repaint; the colours are chosen from those flags at paint
 * time. Its clicks end in Click, which passes the modal result to the form, closes the pop-up and
 * then raises OnClick. In the edit button the inner speed button takes the mouse and reports each
 * release through OnMouseUp, and the outer control turns a left one into its own OnClick. While
 * painting, the inner button reads its colours and host back from the outer one.
 */
#include "grid/dropdown/base/DropDownButtons.h"

#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/KeyActivation.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcutEvent>

namespace {

// Results that close the pop-up, and among them those that cancel.
bool closingResult(int r) { return r == 1 || r == 2 || r == 3 || r == 5 || r == 6 || r == 7 || r == 12 || r == 13 || r == 14; }
// Each value here is also in closingResult, which Click tests first: 2 closes the pop-up as
// cancelled, 1 closes it without cancelling, and the default 0 does not close it.
bool cancellingResult(int r) { return r == 2 || r == 3 || r == 5 || r == 7 || r == 13; }

}  // namespace

// Here down is the latch of a group or check button, while state follows the press of the moment
// and is what State() returns. DrawButton picks its colours from the flags, not from state, so a
// change of look has to reach the flags.
struct TExButton::Data {
    QString caption;
    int groupIndex = 0;
    bool down = false;
    bool allowAllUp = false;
    bool mouseInControl = false;
    TExButtonStyle style = tasButton;
    TExButtonState state = absUp;
    bool mouseDownInControl = false;
    // True from a left press until the left release; painting the button disabled also ends it.
    bool dragging = false;
    QTimer unHotTimer;
    // Set while a key runs Click, which then leaves OnClick out.
    bool internalClick = false;
    // Not owned and not watched, so the look must outlive the button or be taken away with
    // SetAppearance(nullptr).
    TExButtonAppearance* appearance = nullptr;
    TImageList* images = nullptr;
    int imageIndex = -1;
    int modalResult = 0;
    // Becomes null by itself when the drop-down is destroyed, so Click can test it.
    QPointer<TExCustomDropDown> exDropDown;
    int tag = 0;
    // The caption's "&x" accelerator, grabbed as Alt+x in the pop-up.
    int shortcutId = 0;
};

TExButton::TExButton(QWidget* AOwner) : QWidget(AOwner), d(std::make_unique<Data>())
{
    resize(23, 22);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    d->unHotTimer.setInterval(1);
    // A leave the window system did not report still ends the hot look.
    QObject::connect(&d->unHotTimer, &QTimer::timeout, this, [this] {
        // The timer runs from an enter until a leave or until a tick finds the pointer gone. This
        // path ends only the hot look; OnMouseLeave is raised by leaveEvent alone.
        if (underMouse())
            return;
        d->unHotTimer.stop();
        d->mouseInControl = false;
        if (isEnabled())
            update();
    });
}

TExButton::~TExButton() = default;

QString TExButton::Caption() const { return d->caption; }
void TExButton::SetCaption(const QString& Value)
{
    d->caption = Value;
    // event() answers only the shortcut whose id is in shortcutId, so the grab has to follow each
    // caption change.
    platform::GrabAccelerator(*this, Value, d->shortcutId);
    update();
}
int TExButton::GroupIndex() const { return d->groupIndex; }
void TExButton::SetGroupIndex(int Value) { d->groupIndex = Value; }
bool TExButton::Down() const { return d->down; }
bool TExButton::AllowAllUp() const { return d->allowAllUp; }
void TExButton::SetAllowAllUp(bool Value) { d->allowAllUp = Value; }
TExButtonStyle TExButton::Style() const { return d->style; }
void TExButton::SetStyle(TExButtonStyle Value) { d->style = Value; }
TExButtonState TExButton::State() const { return d->state; }
TExButtonAppearance* TExButton::Appearance() const { return d->appearance; }
void TExButton::SetAppearance(TExButtonAppearance* Value)
{
    d->appearance = Value;
    update();
}
TImageList* TExButton::Images() const { return d->images; }
void TExButton::SetImages(TImageList* Value) { d->images = Value; }
int TExButton::ImageIndex() const { return d->imageIndex; }
void TExButton::SetImageIndex(int Value) { d->imageIndex = Value; }
int TExButton::ModalResult() const { return d->modalResult; }
void TExButton::SetModalResult(int Value) { d->modalResult = Value; }
TExCustomDropDown* TExButton::ExDropDown() const { return d->exDropDown; }
void TExButton::SetExDropDown(TExCustomDropDown* Value) { d->exDropDown = Value; }
int TExButton::Tag() const { return d->tag; }
void TExButton::SetTag(int Value) { d->tag = Value; }
bool TExButton::MouseInControl() const { return d->mouseInControl; }

void TExButton::Notification(const void* Removed)
{
    // Only the address is compared, so the list may already be in destruction when this is called.
    if (Removed && Removed == d->images)
        d->images = nullptr;
}

// The step-5 test: the bottom bound counts as inside.
bool TExButton::inside(const QPoint& p) const
{
    // With the initial 23 x 22 size, y = 22 still passes while x = 23 does not. This is why
    // mouseReleaseEvent tests the exact rectangle again before it clicks.
    return p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
}

// Latches or releases the button. A push button outside a group cannot stay down, a check button
// takes the value as given, and a grouped push button follows the rules of its group.
void TExButton::SetDown(bool Value)
{
    if (d->groupIndex == 0 && d->style == tasButton)
        Value = false;
    if (d->style == tasCheck) {
        d->down = Value;
        d->state = Value ? absDown : absUp;
        repaint();
        return;
    }
    // A latched group button refuses to be released unless AllowAllUp is set. When another member
    // goes down, releasedBy writes the fields directly and so passes by this test.
    if (Value == d->down || (d->down && !d->allowAllUp))
        return;
    d->down = Value;
    if (Value) {
        if (d->state == absUp)
            update();
        d->state = absExclusive;
        updateExclusive();
    } else {
        d->state = absUp;
        update();
    }
}

// Tells the sibling buttons that this one went down; the group numbers are compared in releasedBy.
// Only direct children of the same parent are reached, so a group cannot span two parents. If A is
// latched and B of the same group is pressed, B latches first and A then drops to absUp.
void TExButton::updateExclusive()
{
    if (d->groupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children())
        if (auto* other = dynamic_cast<TExButton*>(child); other && other != this)
            other->releasedBy(this);
}

void TExButton::releasedBy(TExButton* Sender)
{
    if (Sender->d->groupIndex != d->groupIndex)
        return;
    if (Sender->d->down && d->down) {
        d->down = false;
        d->state = absUp;
        update();
    }
    // The button that went down also hands its AllowAllUp to the rest of its group, so the last
    // one pressed decides for all of them.
    d->allowAllUp = Sender->d->allowAllUp;
}

void TExButton::FitToCaption()
{
    // Without an appearance there is no font to measure with, and the size stays as it was.
    if (!d->appearance)
        return;
    // A one-pixel image is enough, since the canvas is only used to measure.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(*d->appearance->Font());
    TSize size = MeasureText(&canvas, platform::StripAccelerator(d->caption));
    // The larger of text and image counts in each direction. A 40 x 13 text with a 16 x 16 image
    // gives 40 x 16, and the button becomes 48 x 20.
    if (d->images && d->imageIndex >= 0) {
        size.cx = std::max(size.cx, d->images->Width());
        size.cy = std::max(size.cy, d->images->Height());
    }
    resize(size.cx + 8, size.cy + 4);
}

void TExButton::Click()
{
    if (auto* form = dynamic_cast<TForm*>(window()))
        form->SetModalResult(d->modalResult);
    if (d->exDropDown && closingResult(d->modalResult))
        d->exDropDown->ClosePopup(cancellingResult(d->modalResult));
    // The fields are read again after ClosePopup, so closing the pop-up must not destroy the
    // button before this point.
    if (!d->internalClick && OnClick)
        OnClick(this);
}

void TExButton::enterEvent(QEnterEvent*)
{
    d->mouseInControl = true;
    if (isEnabled())
        update();
    d->unHotTimer.start();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TExButton::leaveEvent(QEvent*)
{
    d->unHotTimer.stop();
    d->mouseInControl = false;
    if (isEnabled())
        update();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TExButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    d->mouseDownInControl = true;
    // A latched group button keeps its state during a press; a check button shows the press
    // whether it is checked or not.
    if (!d->down || d->style == tasCheck) {
        d->state = absDown;
        repaint();
    }
    d->dragging = true;
}

void TExButton::mouseMoveEvent(QMouseEvent* e)
{
    if (!d->dragging)
        return;
    // While the button is held, dragging off it restores the latched or raised state and dragging
    // back on shows the press again. A checked check button stays absDown throughout.
    TExButtonState state = d->down ? absExclusive : absUp;
    if (inside(e->position().toPoint()))
        state = d->down ? absExclusive : absDown;
    if (d->style == tasCheck && d->down)
        state = absDown;
    if (state != d->state) {
        d->state = state;
        update();
    }
}

void TExButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Cleared before the tests below, so the release of another mouse button ends the pressed
    // colours too.
    d->mouseDownInControl = false;
    update();
    if (!d->dragging || e->button() != Qt::LeftButton)
        return;
    d->dragging = false;
    const bool in = inside(e->position().toPoint());
    // A group button toggles only when released inside; SetDown may still refuse to release it.
    // Outside, a latched one goes back to absExclusive.
    if (d->groupIndex != 0) {
        if (in)
            SetDown(!d->down);
        else if (d->down)
            d->state = absExclusive;
    } else {
        d->state = absUp;
        // Read anew, so that the hot look matches where the pointer is after a drag.
        d->mouseInControl = underMouse();
        if (d->style == tasCheck) {
            SetDown(!d->down);
            d->state = absUp;
        }
    }
    update();
    // The click of a press and release inside, as the window system gives it.
    if (in && QRect(QPoint(0, 0), size()).contains(e->position().toPoint()))
        Click();
}

void TExButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        if (!d->down || d->style == tasCheck) {
            d->state = absDown;
            repaint();
        }
        // Click can close the pop-up and destroy this button with it, so the button is watched and
        // no field is touched once it is gone.
        QPointer<TExButton> self(this);
        d->internalClick = true;
        Click();
        if (!self)
            return;
        d->internalClick = false;
    }
    // QWidget's handler ignores the key, so it goes on to the parent widget even after it has
    // pressed the button.
    QWidget::keyPressEvent(e);
}

void TExButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void TExButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

// The caption's accelerator presses an enabled, shown button as a click does.
bool TExButton::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut && d->shortcutId != 0 &&
        static_cast<QShortcutEvent*>(e)->shortcutId() == d->shortcutId) {
        if (!isEnabled() || !isVisible())
            return false;
        // internalClick is not set here, so OnClick is raised, unlike for Enter or Space. Down is
        // not toggled.
        Click();
        return true;
    }
    return QWidget::event(e);
}

void TExButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

void TExButton::paintEvent(QPaintEvent*)
{
    // The state is matched to the enabled flag only while painting, so State() reports absDisabled
    // from the next paint on. Ending the drag keeps a release after disabling from clicking.
    if (!isEnabled()) {
        d->state = absDisabled;
        d->dragging = false;
    } else if (d->state == absDisabled) {
        d->state = d->down && d->groupIndex != 0 ? absExclusive : absUp;
    }
    // A release leaves a check button at absUp even when it has just been checked; absDown is put
    // back here.
    if (d->style == tasCheck && d->down)
        d->state = absDown;
    QPainter painter(this);
    TCanvas canvas(&painter);
    DrawButton(canvas);
}

void TExButton::DrawButton(TCanvas& Canvas)
{
    const TExButtonAppearance* a = d->appearance;
    if (!a)
        return;
    // The first match wins: disabled, pressed with the pointer over it, latched, hot or focused,
    // then normal. A latched button under the pointer thus shows ColorChecked, and ColorDown while
    // it is pressed. Only the normal and disabled looks have two gradient colours; the others set
    // both ends alike and come out flat.
    TColor from = a->Color(), to = a->ColorTo(), border = a->BorderColor();
    if (!isEnabled()) {
        from = a->ColorDisabled(), to = a->ColorDisabledTo(), border = a->BorderColorDisabled();
    } else if (d->mouseDownInControl && d->mouseInControl) {
        from = to = a->ColorDown(), border = a->BorderColorDown();
    } else if (d->down) {
        from = to = a->ColorChecked(), border = a->BorderColorChecked();
    } else if (d->mouseInControl || hasFocus()) {
        from = to = a->ColorHot(), border = a->BorderColorHot();
    }
    const TRect r{0, 0, width(), height()};
    DrawGradientBox(&Canvas, r, from, to, border, 1, a->Gradient());
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.SetFont(*a->Font());
    DrawImageAndText(&Canvas, r, d->caption, d->images, d->imageIndex);
}

struct TExDropDownSpeedButton::Data {
    explicit Data(TDropDownEditButton* o) : owner(o) {}
    TDropDownEditButton* owner;
    bool etched = false;
    bool focused = false;
    bool hot = false;
    bool up = false;
    bool down = false;
    bool flat = false;
    bool isWinXP = true;
    TButtonStyle buttonStyle = bsDropDown;
    TBitmap glyph;
    QString caption;
    int numGlyphs = 1;
};

TExDropDownSpeedButton::TExDropDownSpeedButton(TDropDownEditButton* AOwner)
    : QWidget(AOwner), d(std::make_unique<Data>(AOwner))
{
}

TExDropDownSpeedButton::~TExDropDownSpeedButton() = default;

bool TExDropDownSpeedButton::Etched() const { return d->etched; }
void TExDropDownSpeedButton::SetEtched(bool Value)
{
    d->etched = Value;
    update();
}
bool TExDropDownSpeedButton::Focused() const { return d->focused; }
void TExDropDownSpeedButton::SetFocused(bool Value)
{
    d->focused = Value;
    update();
}
bool TExDropDownSpeedButton::Hot() const { return d->hot; }
void TExDropDownSpeedButton::SetUp() { d->up = true; }
bool TExDropDownSpeedButton::Pressed() const { return d->down && !d->up; }
TButtonStyle TExDropDownSpeedButton::ButtonStyle() const { return d->buttonStyle; }
void TExDropDownSpeedButton::SetButtonStyle(TButtonStyle Value)
{
    d->buttonStyle = Value;
    update();
}
bool TExDropDownSpeedButton::Flat() const { return d->flat; }
void TExDropDownSpeedButton::SetFlat(bool Value)
{
    d->flat = Value;
    update();
}
// Changing the bitmap through this pointer does not repaint the button; the caller has to call
// update(), as SetGlyph does.
TBitmap* TExDropDownSpeedButton::Glyph() const { return &d->glyph; }
QString TExDropDownSpeedButton::Caption() const { return d->caption; }
void TExDropDownSpeedButton::SetCaption(const QString& Value)
{
    d->caption = Value;
    update();
}
int TExDropDownSpeedButton::NumGlyphs() const { return d->numGlyphs; }
void TExDropDownSpeedButton::SetNumGlyphs(int Value) { d->numGlyphs = Value; }

void TExDropDownSpeedButton::enterEvent(QEnterEvent*)
{
    d->hot = true;
    update();
}

void TExDropDownSpeedButton::leaveEvent(QEvent*)
{
    d->hot = false;
    update();
}

void TExDropDownSpeedButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        d->down = true;
        update();
    }
}

void TExDropDownSpeedButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Cleared for whichever mouse button is released and before the handler runs, so a handler
    // that opens a pop-up finds the arrow already raised.
    d->down = false;
    update();
    if (OnMouseUp)
        OnMouseUp(e->button());
}

void TExDropDownSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    if (d->buttonStyle == bsDropDown)
        paintDropDownStyle(canvas);
    else
        paintButtonStyle(canvas);
}

// The platform's plain speed button: a raised face, sunken while pressed,
// one shadow line when flat.
void TExDropDownSpeedButton::paintSpeedButton(TCanvas& Canvas)
{
    platform::FrameStates states;
    if (Pressed())
        states |= platform::fsPushed;
    if (d->flat)
        states |= platform::fsFlat;
    if (!isEnabled())
        states |= platform::fsInactive;
    platform::DrawFrameControl(&Canvas, TRect{0, 0, width(), height()}, platform::FrameKind::PushButton, states);
}

void TExDropDownSpeedButton::paintDropDownStyle(TCanvas& Canvas)
{
    const TDropDownEditButton& owner = *d->owner;
    const TRect client{0, 0, width(), height()};
    // Fixed points, centred on x = 8, the middle of the default width of 16. The arrow does not
    // move when the button gets wider or taller.
    const std::vector<TPoint> arrow{{5, 7}, {11, 7}, {8, 10}};
    // ButtonColor alone selects the coloured look. The hot and pressed colours are then used
    // without a test for clNone, so they must be set along with it.
    if (owner.ButtonColor != clNone) {
        const TColor face = Pressed() ? owner.ButtonColorDown : d->hot ? owner.ButtonColorHot : owner.ButtonColor;
        const TColor text =
            Pressed() ? owner.ButtonTextColorDown : d->hot ? owner.ButtonTextColorHot : owner.ButtonTextColor;
        Canvas.Brush()->SetColor(face);
        Canvas.FillRect(client);
        if (owner.Host()) {
            Canvas.Pen()->SetColor(owner.Host()->ButtonHostBorderColor());
            Canvas.MoveTo(0, 0);
            Canvas.LineTo(0, height());
        }
        Canvas.Brush()->SetColor(text);
        Canvas.Pen()->SetColor(text);
        Canvas.Polygon(arrow);
        return;
    }
    if (!d->glyph.Empty()) {
        Canvas.Brush()->SetColor(clBtnFace);
        Canvas.Pen()->SetColor(clGray);
        Canvas.Rectangle(client);
        d->glyph.SetTransparent(true);
        Canvas.Draw(0, 0, &d->glyph);
        return;
    }
    // Has to come before paintSpeedButton, which reads isEnabled() to choose the inactive face.
    setEnabled(!owner.Host() || owner.Host()->ButtonHostUsable());
    // Visual styles are never active here, so the classic arrow is drawn.
    paintSpeedButton(Canvas);
    // Covers the outer top and left lines with the face colour and draws white ones a pixel
    // further in, which moves the highlight inwards.
    Canvas.Pen()->SetColor(clBtnFace);
    Canvas.MoveTo(width() - 2, 0);
    Canvas.LineTo(0, 0);
    Canvas.LineTo(0, height() - 1);
    Canvas.Pen()->SetColor(clWhite);
    Canvas.MoveTo(width() - 3, 1);
    Canvas.LineTo(1, 1);
    Canvas.LineTo(1, height() - 2);
    Canvas.Brush()->SetColor(clBlack);
    Canvas.Pen()->SetColor(clBlack);
    Canvas.Polygon(arrow);
}

void TExDropDownSpeedButton::paintButtonStyle(TCanvas& Canvas)
{
    if (d->owner->Host() && d->owner->Host()->ButtonHostFont())
        Canvas.SetFont(*d->owner->Host()->ButtonHostFont());
    const bool pressed = Pressed();
    TRect r{0, 0, width(), height()};
    if (d->flat) {
        Canvas.FillRect(r);
        Canvas.Brush()->SetColor(clBtnFace);
        Canvas.FillRect(r);
        // One pixel wider and taller than the control, so the outermost right and bottom lines
        // fall outside it.
        TRect edge{0, 0, width() + 1, height() + 1};
        platform::DrawEdge(&Canvas, edge, d->etched ? platform::EDGE_ETCHED : platform::EDGE_RAISED,
                           platform::BF_RECT | (pressed ? platform::BF_FLAT : 0));
    } else {
        paintSpeedButton(Canvas);
    }
    // Glyph and caption move by one pixel while pressed. For a 30 x 20 button the glyph area is
    // (3,3)-(27,17), pressed (4,4)-(28,18), and the caption area is then (7,5)-(25,17).
    InflateRect(r, -3, -3);
    if (pressed)
        OffsetRect(r, 1, 1);
    if (!d->glyph.Empty())
        DrawTransparentGlyph(&Canvas, &d->glyph, clBtnFace, r);
    if (!d->caption.isEmpty()) {
        InflateRect(r, -3, -1);
        Canvas.Brush()->SetStyle(bsClear);
        DrawText(Canvas, d->caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

struct TDropDownEditButton::Data {
    explicit Data(IDropDownButtonHost* h) : host(h) {}
    // Not owned and may be null; the painting code tests it before each use.
    IDropDownButtonHost* host;
    TExDropDownSpeedButton* button = nullptr;
    QPointer<QWidget> focusControl;
    int bWidth = 16;
    bool adjusting = false;
};

TDropDownEditButton::TDropDownEditButton(QWidget* AOwner, IDropDownButtonHost* Host)
    : QWidget(AOwner), d(std::make_unique<Data>(Host))
{
    // The inner button covers the whole control, so no background needs to be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->button = new TExDropDownSpeedButton(this);
    d->button->setEnabled(isEnabled());
    d->button->OnMouseUp = [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton && OnClick)
            OnClick(this);
    };
    d->button->SetButtonStyle(bsDropDown);
    resize(16, 25);
    d->button->show();
}

TDropDownEditButton::~TDropDownEditButton() = default;

TExDropDownSpeedButton* TDropDownEditButton::Button() const { return d->button; }
IDropDownButtonHost* TDropDownEditButton::Host() const { return d->host; }
int TDropDownEditButton::ButtonWidth() const { return d->bWidth; }

void TDropDownEditButton::SetButtonWidth(int Value)
{
    d->bWidth = Value;
    adjustButtonSize();
}

// The asked width is ignored: SetBounds(100, 0, 40, 21) with the default button width gives a
// control 16 wide and 21 high at x = 100.
void TDropDownEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    Q_UNUSED(AWidth);
    setGeometry(ALeft, ATop, d->bWidth, AHeight);
    adjustButtonSize();
}

QWidget* TDropDownEditButton::FocusControl() const { return d->focusControl; }
void TDropDownEditButton::SetFocusControl(QWidget* Value) { d->focusControl = Value; }
TBitmap* TDropDownEditButton::Glyph() const { return d->button->Glyph(); }
void TDropDownEditButton::SetGlyph(const TBitmap* Value)
{
    d->button->Glyph()->Assign(Value);
    d->button->update();
}
QString TDropDownEditButton::ButtonCaption() const { return d->button->Caption(); }
void TDropDownEditButton::SetButtonCaption(const QString& Value) { d->button->SetCaption(Value); }
int TDropDownEditButton::NumGlyphs() const { return d->button->NumGlyphs(); }
void TDropDownEditButton::SetNumGlyphs(int Value) { d->button->SetNumGlyphs(Value); }

// The width is always the button width; the arrow fills the control.
void TDropDownEditButton::adjustButtonSize()
{
    // The resize below can come back here through resizeEvent. The nested call returns at once,
    // and the outer one then places the inner button with the final width. A control stretched to
    // 40 with a button width of 16 goes back to 16.
    if (d->adjusting)
        return;
    d->adjusting = true;
    if (width() != d->bWidth)
        resize(d->bWidth, height());
    d->button->setGeometry(0, 0, d->bWidth, height());
    d->adjusting = false;
}

void TDropDownEditButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Also catches sizes that did not come through SetBounds, such as those given by a layout.
    adjustButtonSize();
}

void TDropDownEditButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The inner button paints from its own enabled flag, so the change is handed on to it.
    if (e->type() == QEvent::EnabledChange)
        d->button->setEnabled(isEnabled());
}
