#include "grid/dropdown/base/DropDownForm.h"

#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/input/WheelNotches.h"
#include "platform/ui/paint/Canvas.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

struct TDropDownForm::Data {
    // The part of a wheel notch turned over the open pop-up.
    platform::TWheelNotches wheelNotches;
    quint32 deActivate = 0;
    bool shadow = true;
    TExFooter* footer = nullptr;
    TExHeader* header = nullptr;
    QPointer<TExCustomDropDown> exDropDown;
    bool sizeable = false;
    bool cancelOnDeActivate = true;
    bool blockActivate = false;
    bool hidingByDropDown = false;
    bool hidingBySystem = false;
    // The control the shown form lays out, and the size it had of its own,
    // which it gets back when the form hides: the next opening sizes the form
    // from it, not from the space the form gave it.
    QPointer<QWidget> laidOut;
    QSize ownSize;
};

TDropDownForm::TDropDownForm(TExCustomDropDown* AOwner)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint), d(std::make_unique<Data>())
{
    // The press that closes the pop-up must not reach the arrow below it.
    setAttribute(Qt::WA_NoMouseReplay);
    setFocusPolicy(Qt::StrongFocus);
}

TDropDownForm::~TDropDownForm()
{
    if (d->exDropDown)
        d->exDropDown->PopupFormDestroyed();
}

quint32 TDropDownForm::DeActivateTime() const { return d->deActivate; }
bool TDropDownForm::Shadow() const { return d->shadow; }
void TDropDownForm::SetShadow(bool Value)
{
    d->shadow = Value;
    setWindowFlag(Qt::NoDropShadowWindowHint, !Value);
}
TExHeader* TDropDownForm::Header() const { return d->header; }
TExFooter* TDropDownForm::Footer() const { return d->footer; }
TExCustomDropDown* TDropDownForm::ExDropDown() const { return d->exDropDown; }
void TDropDownForm::SetExDropDown(TExCustomDropDown* Value) { d->exDropDown = Value; }
bool TDropDownForm::Sizeable() const { return d->sizeable; }
void TDropDownForm::SetSizeable(bool Value) { d->sizeable = Value; }
bool TDropDownForm::CancelOnDeActivate() const { return d->cancelOnDeActivate; }
void TDropDownForm::SetCancelOnDeActivate(bool Value) { d->cancelOnDeActivate = Value; }
bool TDropDownForm::BlockActivate() const { return d->blockActivate; }
void TDropDownForm::SetBlockActivate(bool Value) { d->blockActivate = Value; }
bool TDropDownForm::HidingByDropDown() const { return d->hidingByDropDown; }
bool TDropDownForm::HidingBySystem() const { return d->hidingBySystem; }
void TDropDownForm::UpdateSize() {}

void TDropDownForm::HideByDropDown()
{
    d->hidingByDropDown = true;
    hide();
    d->hidingByDropDown = false;
}

void TDropDownForm::InitializeAndUpdate()
{
    TExCustomDropDown* dd = d->exDropDown;
    if (!dd)
        return;
    if (d->header) {
        d->header->AttachDropDown(dd);
        d->header->RefreshButtons();
        d->header->setVisible(dd->DropDownHeader()->Visible());
    } else if (dd->DropDownHeader()->Visible()) {
        d->header = new TExHeader(this);
        d->header->resize(width(), dd->DropDownHeader()->Height());
        d->header->AttachDropDown(dd);
        d->header->RefreshButtons();
        d->header->show();
    }
    if (d->header) {
        d->header->OnDrawBackGround = dd->OnDrawHeader;
        d->header->OnGetText = dd->OnGetHeaderText;
    }
    if (d->footer) {
        d->footer->AttachDropDown(dd);
        d->footer->RefreshButtons();
        d->footer->setVisible(dd->DropDownFooter()->Visible());
    } else if (dd->DropDownFooter()->Visible()) {
        d->footer = new TExFooter(this);
        d->footer->resize(width(), dd->DropDownFooter()->Height());
        d->footer->AttachDropDown(dd);
        d->footer->RefreshButtons();
        d->footer->show();
    }
    if (d->footer) {
        d->footer->OnDrawBackGround = dd->OnDrawFooter;
        d->footer->OnGetText = dd->OnGetFooterText;
    }
    layoutChildren();
}

// Header at the top, footer at the bottom, the pop-up control between them,
// all inside the frame.
void TDropDownForm::layoutChildren()
{
    const int b = d->exDropDown ? std::max(0, d->exDropDown->DropDownBorderWidth()) : 0;
    int top = b, bottom = height() - b;
    const int inner = std::max(0, width() - 2 * b);
    if (d->header && !d->header->isHidden()) {
        d->header->setGeometry(b, top, inner, d->header->Appearance()->Height());
        top += d->header->height();
    }
    if (d->footer && !d->footer->isHidden()) {
        d->footer->setGeometry(b, bottom - d->footer->Appearance()->Height(), inner, d->footer->Appearance()->Height());
        bottom -= d->footer->height();
    }
    // Until the form is shown its size is not the pop-up's yet.
    QWidget* control = d->exDropDown ? d->exDropDown->Control() : nullptr;
    if (!isVisible() || !control || control->parentWidget() != this)
        return;
    if (d->laidOut != control) {
        d->laidOut = control;
        d->ownSize = control->size();
    }
    control->setGeometry(b, top, inner, std::max(0, bottom - top));
}

void TDropDownForm::SizeStep(int AWidth, int AHeight)
{
    resize(std::max(AWidth, minimumWidth()), std::max(AHeight, minimumHeight()));
    if (OnSizing)
        OnSizing(this);
}

void TDropDownForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
    update();
}

void TDropDownForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    d->wheelNotches.Reset();
    layoutChildren();
}

void TDropDownForm::paintEvent(QPaintEvent*)
{
    TExCustomDropDown* dd = d->exDropDown;
    if (!dd)
        return;
    QPainter painter(this);
    TCanvas canvas(&painter);
    const int bw = dd->DropDownBorderWidth();
    TRect r{0, 0, width(), height()};
    InflateRect(r, -bw, -bw);
    if (dd->DropDownColor() != clNone && dd->DropDownColorTo() != clNone) {
        dd->DrawGradientBackground(&canvas, dd->DropDownColor(), dd->DropDownColorTo(), 80, r, dd->DropDownGradient());
    } else if (dd->DropDownColor() != clNone) {
        canvas.Brush()->SetColor(dd->DropDownColor());
        canvas.FillRect(r);
    }
    if (bw > 0) {
        const TRect frame{bw / 2, bw / 2, width(), height()};
        canvas.Pen()->SetWidth(bw);
        canvas.Pen()->SetColor(dd->DropDownBorderColor());
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(frame);
    }
}

// Tab and Escape are the form's keys too, not focus or closing keys.
bool TDropDownForm::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(e);
}

void TDropDownForm::keyPressEvent(QKeyEvent* e)
{
    QPointer<TExCustomDropDown> dd = d->exDropDown;
    if (!dd)
        return;
    Word key = platform::VirtualKeyFromQt(e->key());
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
    if (key != 0)
        dd->PopupKeyDown(key, shift);
    QChar ch;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ch = QChar(13);
    else if (e->key() == Qt::Key_Escape)
        ch = QChar(27);
    else if (e->key() == Qt::Key_Tab)
        ch = QChar(9);
    else if (e->text().size() == 1 && e->text().at(0).isPrint())
        ch = e->text().at(0);
    if (dd && !ch.isNull())
        dd->PopupKeyPress(ch);
}

void TDropDownForm::keyReleaseEvent(QKeyEvent* e)
{
    Word key = platform::VirtualKeyFromQt(e->key());
    if (d->exDropDown && key != 0)
        d->exDropDown->PopupKeyUp(key, platform::ShiftStateFromQt(e->modifiers()));
}

// The wheel browses the list only where the user turns it over the pop-up or
// over the drop-down's own edit. The window system hands the open pop-up every
// wheel event, wherever the pointer is: one turned over anything else is an
// act there, which closes the pop-up as a press outside does (a cancelling
// kind gives its opening's item back) and then reaches what lies under the
// pointer (a grid ends its edit and scrolls). A touch of a touchpad that turns
// nothing closes nothing.
void TDropDownForm::wheelEvent(QWheelEvent* e)
{
    if (!d->exDropDown)
        return;
    e->accept();
    if (!isVisible() || !overList(e->globalPosition().toPoint())) {
        if (e->angleDelta().isNull() && e->pixelDelta().isNull())
            return;
        QPointer<TDropDownForm> self(this);
        deactivate();
        if (self && !isVisible())
            passWheelOn(*e);
        return;
    }
    const TPoint at{int(e->position().x()), int(e->position().y())};
    const TShiftState shift = platform::ShiftStateFromQt(e->modifiers());
    QPointer<TExCustomDropDown> dd = d->exDropDown;
    for (int notches = d->wheelNotches.Take(*e); notches != 0 && dd; notches += notches > 0 ? -1 : 1) {
        bool handled = false;
        if (notches < 0)
            dd->PopupWheelDown(shift, at, handled);
        else
            dd->PopupWheelUp(shift, at, handled);
    }
}

bool TDropDownForm::overList(QPoint Global) const
{
    if (rect().contains(mapFromGlobal(Global)))
        return true;
    const TExCustomDropDown* dd = d->exDropDown;
    return dd && dd->isVisible() && dd->rect().contains(dd->mapFromGlobal(Global));
}

// To the widget under the pointer and on to its parents while they ignore it,
// as the toolkit delivers a wheel event the window system hands over.
void TDropDownForm::passWheelOn(const QWheelEvent& Event)
{
    const QPoint global = Event.globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    if (!under || under->window() == this)
        return;
    for (QPointer<QWidget> w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent copy(w->mapFromGlobal(Event.globalPosition()), Event.globalPosition(), Event.pixelDelta(),
                         Event.angleDelta(), Event.buttons(), Event.modifiers(), Event.phase(), Event.inverted(),
                         Event.source(), Event.pointingDevice());
        copy.setAccepted(true);
        QApplication::sendEvent(w, &copy);
        if (copy.isAccepted())
            return;
    }
}

// A press outside the pop-up: the window loses activation.
void TDropDownForm::mousePressEvent(QMouseEvent* e)
{
    if (!rect().contains(e->position().toPoint()))
        deactivate();
}

void TDropDownForm::deactivate()
{
    if (!isVisible())
        return;
    d->deActivate = GetTickCount();
    if (d->blockActivate)
        return;
    if (d->exDropDown)
        d->exDropDown->ClosePopup(d->cancelOnDeActivate);
    else
        hide();
}

void TDropDownForm::closeEvent(QCloseEvent* e)
{
    if (d->blockActivate && !d->hidingByDropDown) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void TDropDownForm::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (e->spontaneous())
        return;
    if (QWidget* control = d->laidOut) {
        d->laidOut = nullptr;
        control->resize(d->ownSize);
    }
    QPointer<TExCustomDropDown> dd = d->exDropDown;
    if (!d->hidingByDropDown && dd && dd->DroppedDown()) {
        d->deActivate = GetTickCount();
        d->hidingBySystem = true;
        dd->ClosePopup(d->cancelOnDeActivate);
        d->hidingBySystem = false;
    }
    if (dd)
        dd->AfterPopupClosed();
}
