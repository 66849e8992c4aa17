/*
 * Builds the program's window on QDialog: showing and closing it, placing and sizing it, and
 * handing Enter and Escape to its buttons. A modal window runs either in the exec() loop or, under
 * the seams, as a plainly shown window; the modal and inLoop flags tell the two apart. Closing a
 * modal window by the user or by Qt's accept and reject leads through SetModalResult, which asks
 * FormClose first. Created belongs after construction, since FormCreate is virtual and the derived
 * part does not exist earlier.
 */
#include "platform/ui/window/Form.h"

#include "platform/ui/window/EditHolder.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/presses/OpeningClick.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QPushButton>

namespace platform {
DialogButton::~DialogButton() = default;

namespace {
std::function<void(TForm&)>& formCreatedHook() {
  static std::function<void(TForm&)> hook;
  return hook;
}
}  // namespace

void SetFormCreatedHook(std::function<void(TForm&)> hook) { formCreatedHook() = std::move(hook); }
}  // namespace platform

struct TForm::Data {
  TModalResult modalResult = mrNone;
  bool modal = false;
  bool inLoop = false;
  bool created = false;
  bool positioned = false;
  TFormBorderStyle borderStyle = bsSizeable;
  TPosition position = poScreenCenter;
  TColor color = clBtnFace;
  std::unique_ptr<TFont> font;
  bool keyPreview = false;
};

TForm::TForm(QWidget* parent) : QDialog(parent), d(std::make_unique<Data>()) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // A form that names no font shows the one its Font property reports, not
  // the desktop's.
  setFont(TFont().ToQFont());
  platform::GuardOpeningClicks();
}

TForm::~TForm() = default;

void TForm::Created() {
  if (d->created) return;
  // Set before FormCreate runs, so a nested call, or one after FormCreate threw, does not run it
  // again.
  d->created = true;
  FormCreate(this);
  if (const auto& hook = platform::formCreatedHook()) hook(*this);
}

void TForm::FormCreate(TObject*) {}
void TForm::FormShow(TObject*) {}
void TForm::FormClose(TObject*, TCloseAction&) {}
void TForm::FormResize(TObject*) {}

TModalResult TForm::ShowModal() {
  d->modalResult = mrNone;
  if (platform::ModalSeamsActive()) return platform::RunFormUnderSeams(*this);
  return runModalLoop();
}

TModalResult TForm::runModalLoop() {
  d->modal = true;
  d->inLoop = true;
  setWindowModality(Qt::ApplicationModal);
  exec();
  d->inLoop = false;
  d->modal = false;
  return d->modalResult;
}

void TForm::beginModal() {
  d->modal = true;
  setWindowModality(Qt::ApplicationModal);
  show();
}

void TForm::endModal() {
  d->modal = false;
  hide();
}

bool TForm::modalOpen() const { return d->modal; }

void TForm::forceClose(TModalResult result) {
  d->modalResult = result;
  endModal();
}

bool TForm::IsModalShowing() const { return d->modal && isVisible(); }

TModalResult TForm::ModalResult() const { return d->modalResult; }

// Stores the result first, so FormClose can read it. FormClose may refuse with caNone, which puts
// mrNone back and keeps the window open. On a window that is not modal the result is only stored.
void TForm::SetModalResult(TModalResult result) {
  d->modalResult = result;
  if (!d->modal || result == mrNone) return;
  TCloseAction action = caHide;
  FormClose(this, action);
  if (action == caNone) {
    d->modalResult = mrNone;
    return;
  }
  // The qualified call passes by the override of done, which would come back here without end.
  // Without an exec() loop there is nothing to leave, so hiding is enough.
  if (d->inLoop)
    QDialog::done(result);
  else
    endModal();
}

// Rejected is 0, the same number as mrNone, which would close nothing, so it becomes mrCancel;
// Accepted is 1 and passes as mrOk.
void TForm::done(int result) {
  // Qt's own accept/reject paths end up here; they go through the modal result.
  SetModalResult(result == QDialog::Rejected ? mrCancel : result);
}

void TForm::Show() {
  show();
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
  // Ignored until FormClose has agreed; for a modal window it stays ignored, as SetModalResult
  // hides the window itself.
  event->ignore();
  if (d->modal) {
    SetModalResult(mrCancel);
    return;
  }
  TCloseAction action = caHide;
  FormClose(this, action);
  if (action == caNone) return;
  event->accept();
  if (action == caFree) deleteLater();
}

void TForm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // A window docked into a control is placed by the control.
    if (!d->positioned && d->position != poDesigned && isWindow()) {
      QScreen* screen = QGuiApplication::primaryScreen();
      if (screen) {
        const QRect area = screen->availableGeometry();
        // A 400 by 300 window on a 1920 by 1040 area at 0, 0 is centred on 959, 519, so it moves
        // to 759, 369.
        move(area.center() - QPoint(width() / 2, height() / 2));
      }
      // Placed once, so a window the user has moved stays there when shown again; SetPosition
      // clears the flag.
      d->positioned = true;
    }
    FormShow(this);
  }
  QDialog::showEvent(event);
}

void TForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  platform::RunReportingFaults([this] { FormResize(this); });
}

void TForm::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && routeDialogKey(event)) {
    event->accept();
    return;
  }
  // QDialog's own handler is passed over: it would reject the window on Escape and could click a
  // push button on Enter, against the rule of routeDialogKey.
  QWidget::keyPressEvent(event);
}

bool platform::RouteDialogKey(QWidget* from, QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
  auto* form = from ? dynamic_cast<TForm*>(from->window()) : nullptr;
  return form && form->routeDialogKey(event);
}

platform::EditHolder::~EditHolder() = default;

bool TForm::routeDialogKey(QKeyEvent* event) {
  const bool enter = event->key() != Qt::Key_Escape;
  // A focused push button takes Enter itself; Escape still cancels the
  // window, as it does from every other control.
  QWidget* focus = focusWidget();
  if (enter && (dynamic_cast<platform::DialogButton*>(focus) || qobject_cast<QPushButton*>(focus))) return false;
  if (!enter && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) return false;
  // Open edits come before the buttons. Enter stores them and goes on to the default button;
  // Escape takes back the first one found and stops, so the window stays open. findChildren also
  // reaches into child windows, whose edits are left alone.
  for (QWidget* widget : findChildren<QWidget*>()) {
    auto* holder = dynamic_cast<platform::EditHolder*>(widget);
    if (!holder || !holder->EditOpen() || widget->window() != this) continue;
    holder->EndOpenEdit(!enter);
    if (!enter) return true;
  }
  // The first match in child order wins. Enter takes a default button in whatever state, while
  // Escape passes over a cancel button that is hidden or disabled.
  for (QWidget* widget : findChildren<QWidget*>()) {
    auto* button = dynamic_cast<platform::DialogButton*>(widget);
    if (!button) continue;
    if (enter && button->Default()) {
      button->Click();
      return true;
    }
    if (!enter && button->Cancel() && widget->isVisible() && widget->isEnabled()) {
      button->Click();
      return true;
    }
  }
  return false;
}

QString TForm::Caption() const { return windowTitle(); }
void TForm::SetCaption(const QString& caption) { setWindowTitle(caption); }

int TForm::ClientWidth() const { return width(); }
int TForm::ClientHeight() const { return height(); }

void TForm::SetClientWidth(int width) { SetBounds(Left(), Top(), width, height()); }
void TForm::SetClientHeight(int height) { SetBounds(Left(), Top(), width(), height); }

int TForm::Left() const { return x(); }
int TForm::Top() const { return y(); }

void TForm::SetBounds(int left, int top, int width, int height) {
  // Lifts the limits first: with a fixed size of 400 by 300 still set, setGeometry would clamp the
  // new size back to it. applyFixedSize then fixes the new size where the style asks for it.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setGeometry(left, top, width, height);
  applyFixedSize();
  platform::RealignControls(this);
}

void TForm::applyFixedSize() {
  if (d->borderStyle == bsSingle || d->borderStyle == bsDialog || d->borderStyle == bsToolWindow)
    setFixedSize(size());
}

TFormBorderStyle TForm::BorderStyle() const { return d->borderStyle; }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  d->borderStyle = style;
  // Same size, but the limits of the old style are lifted and those of the new one set.
  SetBounds(x(), y(), width(), height());
}

TPosition TForm::Position() const { return d->position; }

void TForm::SetPosition(TPosition position) {
  d->position = position;
  d->positioned = false;
}

TFont& TForm::Font() {
  if (!d->font) {
    d->font = std::make_unique<TFont>();
    d->font->OnChange = [this](TFont* font) {
      setFont(font->ToQFont());
      QPalette pal = palette();
      pal.setColor(QPalette::WindowText, ToQColor(font->Color()));
      setPalette(pal);
    };
  }
  return *d->font;
}

TColor TForm::Color() const { return d->color; }

void TForm::SetColor(TColor color) {
  d->color = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  setPalette(pal);
  // Shown as a child, docked in a control, the window would not fill its own background without
  // this.
  setAutoFillBackground(true);
}

QWidget* TForm::ActiveControl() const { return focusWidget(); }

bool TForm::KeyPreview() const { return d->keyPreview; }
void TForm::SetKeyPreview(bool value) { d->keyPreview = value; }

void TForm::SetActiveControl(QWidget* control) {
  if (control) control->setFocus(Qt::OtherFocusReason);
}
