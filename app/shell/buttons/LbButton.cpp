/*
 * Brings mouse, key, accelerator and programmed clicks onto one path: Click sets the down state,
 * runClickAction tests it, calls OnClick, passes on the modal result and opens the menu, and Click
 * then runs the linked action. A handler may destroy the button on the way, so code that goes on
 * afterwards tests a QPointer first. Input handlers change the state in Data, and paintEvent
 * copies it into a TLbButtonFace that is drawn into an off-screen image. The highlight is kept
 * apart from the down state, as a pointer flag and a step that the timer lowers.
 */
#include "app/shell/buttons/LbButton.h"

#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/KeyActivation.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QShortcutEvent>
#include <QtWidgets/QMenu>

void InstallLbButtonAccessibility();

namespace {

const int kFadeInterval = 30;
const int kFullHotTrack = 8;

bool isTransparentStyle(TLbButtonStyle style) {
  return style == bsModern || style == bsShape || style == bsQuicken;
}

// Makes the marker colour fully transparent. The match is exact, alpha included, so a pixel that
// was blended with magenta at an edge keeps its mixed colour.
void clearMagenta(QImage& image) {
  const QRgb key = qRgb(255, 0, 255);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == key) {
        line[x] = 0;
      }
    }
  }
}

}  // namespace

struct TLbButton::Data {
  TAlignment alignment = taCenter;
  TColor shadowColor = clGray;
  TColor colorWhenDown = clNone;
  bool flat = false;
  bool wordWrap = false;
  QImage glyph;
  TColor hotTrackColor = clNone;
  TFont hotTrackFont;
  TLbButtonKind kind = bkCustom;
  TLbButtonLayout layout = blGlyphLeft;
  TColor lightColor = clWhite;
  TModalResult modalResult = mrNone;
  int numGlyphs = 0;
  bool useHotTrackFont = false;
  TLbButtonStyle style = bsNormal;
  bool isDefault = false;
  bool cancel = false;
  bool slowDecease = false;
  bool down = false;
  // Separate from hotTrackStep: during a fade the pointer is already gone while the step is still
  // above 0.
  bool cursorOnButton = false;
  bool destroying = false;
  QTimer* fadeTimer = nullptr;  // exists while SlowDecease is on
  // Stays between 0 and 8: enterEvent sets 8, HotTrackTick stops at 0, and the other writers set
  // 0.
  int hotTrackStep = 0;
  QString caption;
  // Not owned. It turns null by itself when the menu is deleted elsewhere, and the button then
  // acts and paints as one without a menu.
  QPointer<QMenu> popupMenu;
  int shortcutId = 0;
  platform::KeyPressTracker keys{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
};

TLbButton::TLbButton(QWidget* owner)
    : QWidget(owner), platform::TControl(*this, clBtnFace), TActionClient(*this, *this), d(std::make_unique<Data>()) {
  InstallLbButtonAccessibility();
  resize(100, 23);
  setFocusPolicy(Qt::StrongFocus);
  if (owner) {
    if (auto* form = dynamic_cast<TForm*>(owner->window())) {
      // Only a starting value, taken when the owner already sits in a TForm; a button made without
      // an owner keeps the default font.
      d->hotTrackFont.Assign(form->Font());
    }
  }
}

TLbButton::~TLbButton() {
  // Set before anything is torn down, because HotTrackTick and paintEvent return early once they
  // see it.
  d->destroying = true;
  delete d->fadeTimer;
}

TAlignment TLbButton::Alignment() const { return d->alignment; }

void TLbButton::SetAlignment(TAlignment alignment) {
  d->alignment = alignment;
  repaint();
}

bool TLbButton::Cancel() const { return d->cancel; }
void TLbButton::SetCancel(bool cancel) { d->cancel = cancel; }

QString TLbButton::Caption() const { return d->caption; }

void TLbButton::SetCaption(const QString& caption) {
  d->caption = caption;
  // The letter after "&" may have changed with the caption, so the shortcut has to follow it.
  updateAccelerator();
  if (QAccessible::isActive()) {
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
  }
  update();
}

TLbColorStyle TLbButton::ColorStyle() const { return lcsCustom; }

void TLbButton::SetColorStyle(TLbColorStyle style) {
  TLbColorStyleColors colors;
  // A style without a colour set leaves the button exactly as it was.
  if (!GetColorStyleColors(style, colors)) {
    return;
  }
  d->flat = colors.Flat;
  SetColor(colors.Color);
  d->lightColor = colors.LightColor;
  d->shadowColor = colors.ShadowColor;
  d->colorWhenDown = colors.ColorWhenDown;
  d->hotTrackColor = colors.HotTrackColor;
  Font().SetColor(colors.FontColor);
  d->style = colors.Style;
  repaint();
}

TColor TLbButton::ColorWhenDown() const { return d->colorWhenDown; }
void TLbButton::SetColorWhenDown(TColor color) { d->colorWhenDown = color; }

bool TLbButton::Default() const { return d->isDefault; }
void TLbButton::SetDefault(bool isDefault) { d->isDefault = isDefault; }

bool TLbButton::Flat() const { return d->flat; }

void TLbButton::SetFlat(bool flat) {
  d->flat = flat;
  repaint();
}

const QImage& TLbButton::Glyph() const { return d->glyph; }

void TLbButton::SetGlyph(const QImage& glyph) {
  d->glyph = glyph;
  // Takes the frames as square: a 32 x 16 strip gives 2 frames, a 16 x 16 picture 1. An empty
  // image has height 0 and gives 0 instead of a division by zero.
  d->numGlyphs = glyph.height() > 0 ? glyph.width() / glyph.height() : 0;
  d->kind = bkCustom;
  update();
}

TColor TLbButton::HotTrackColor() const { return d->hotTrackColor; }
void TLbButton::SetHotTrackColor(TColor color) { d->hotTrackColor = color; }

TFont& TLbButton::HotTrackFont() { return d->hotTrackFont; }
void TLbButton::SetHotTrackFont(const TFont& font) { d->hotTrackFont.Assign(font); }

TLbButtonKind TLbButton::Kind() const { return d->kind; }

void TLbButton::SetKind(TLbButtonKind kind) {
  TLbKindPreset preset;
  // A kind without a preset changes only the kind itself; glyph, caption and modal result stay as
  // they are.
  if (GetKindPreset(kind, preset)) {
    d->numGlyphs = 2;
    d->modalResult = preset.ModalResult;
    d->glyph = LoadLbButtonGlyph(preset.GlyphResource);
    SetCaption(preset.Caption);
  }
  d->kind = kind;
  update();
}

TLbButtonLayout TLbButton::Layout() const { return d->layout; }

void TLbButton::SetLayout(TLbButtonLayout layout) {
  d->layout = layout;
  repaint();
}

TColor TLbButton::LightColor() const { return d->lightColor; }

void TLbButton::SetLightColor(TColor color) {
  d->lightColor = color;
  repaint();
}

TModalResult TLbButton::ModalResult() const { return d->modalResult; }

void TLbButton::SetModalResult(TModalResult result) {
  d->modalResult = result;
  d->kind = bkCustom;
}

int TLbButton::NumGlyphs() const { return d->numGlyphs; }

void TLbButton::SetNumGlyphs(int count) {
  d->numGlyphs = count;
  update();
}

TColor TLbButton::ShadowColor() const { return d->shadowColor; }

void TLbButton::SetShadowColor(TColor color) {
  d->shadowColor = color;
  repaint();
}

bool TLbButton::SlowDecease() const { return d->slowDecease; }

void TLbButton::SetSlowDecease(bool slow) {
  d->slowDecease = slow;
  // The timer is made once, so switching the fade on again neither adds a second timer nor
  // connects the tick twice.
  if (slow && !d->fadeTimer) {
    d->fadeTimer = new QTimer(this);
    d->fadeTimer->setInterval(kFadeInterval);
    connect(d->fadeTimer, &QTimer::timeout, this, &TLbButton::HotTrackTick);
  } else if (!slow && d->fadeTimer) {
    // A fade under way ends here; with the timer gone, nothing would bring the step down to 0.
    d->hotTrackStep = 0;
    delete d->fadeTimer;
    d->fadeTimer = nullptr;
  }
  update();
}

TLbButtonStyle TLbButton::Style() const { return d->style; }

void TLbButton::SetStyle(TLbButtonStyle style) {
  d->style = style;
  update();
}

bool TLbButton::UseHotTrackFont() const { return d->useHotTrackFont; }
void TLbButton::SetUseHotTrackFont(bool use) { d->useHotTrackFont = use; }

bool TLbButton::WordWrap() const { return d->wordWrap; }

void TLbButton::SetWordWrap(bool wrap) {
  d->wordWrap = wrap;
  repaint();
}

QMenu* TLbButton::PopupMenu() const { return d->popupMenu; }
void TLbButton::SetPopupMenu(QMenu* menu) { d->popupMenu = menu; }

int TLbButton::HotTrackStep() const { return d->hotTrackStep; }
bool TLbButton::Down() const { return d->down; }

void TLbButton::Click() {
  // runClickAction acts only on a button that is down, so a click from code or an accelerator has
  // to press it first.
  setDown(true);
  QPointer<TLbButton> alive(this);
  runClickAction();
  // A button the user cannot use does not run its action either.
  if (alive && Visible() && Enabled()) ExecuteAction();
}

void TLbButton::CopyActionImageToGlyph(const TImageList* images, int index) {
  QImage glyph(images->Width(), images->Height(), QImage::Format_RGB32);
  glyph.fill(QColor(255, 0, 255));
  {
    // The inner block ends the canvas, and with it the painting, before the image is stored as the
    // glyph.
    TCanvas canvas(&glyph);
    images->Draw(&canvas, 0, 0, index);
  }
  d->glyph = glyph;
  // Set outright rather than through SetGlyph, which would split a 32 x 16 picture into 2 frames
  // and also make the kind custom.
  d->numGlyphs = 1;
  repaint();
}

void TLbButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TActionClient::ActionChange(Sender, CheckDefaults);
  const auto* action = dynamic_cast<TAction*>(Sender);
  // A glyph already present wins over the action's picture, and a picture taken earlier from an
  // action counts as present too.
  if (!action || !(d->glyph.isNull() || d->glyph.height() == 0) || !action->ActionList()) return;
  const TImageList* images = action->ActionList()->Images();
  if (images && action->ImageIndex() >= 0 && action->ImageIndex() < images->Count())
    CopyActionImageToGlyph(images, action->ImageIndex());
}

void TLbButton::runClickAction() {
  // The state is tested again here because Click can be called from code at a time when the button
  // is hidden or disabled.
  if (!Visible() || !Enabled() || !d->down) {
    return;
  }
  // Released before OnClick, so a handler that reads Down or runs for long finds the button up.
  setDown(false);
  // OnClick may close and free the window and this button with it.
  QPointer<TLbButton> alive(this);
  if (OnClick) {
    OnClick(this);
  }
  if (!alive) {
    return;
  }
  // Read after OnClick, so a result that the handler sets on the button takes effect for this same
  // click.
  if (d->modalResult != mrNone) {
    if (auto* form = dynamic_cast<TForm*>(window())) {
      form->SetModalResult(d->modalResult);
    }
  }
  // Tested a second time, in case the button went away while its window took the modal result.
  if (alive && d->popupMenu) {
    // popup returns at once without waiting for a choice, so the linked action runs while the menu
    // is still open.
    d->popupMenu->popup(mapToGlobal(QPoint(0, height())));
  }
}

void TLbButton::HotTrackTick() {
  if (d->destroying) {
    return;
  }
  --d->hotTrackStep;
  // From 8, the eighth tick reaches 0 and stops the timer, so a full fade takes 8 x 30 = 240 ms. A
  // tick that comes at step 0 is brought back from -1.
  if (d->hotTrackStep <= 0) {
    if (d->fadeTimer) {
      d->fadeTimer->stop();
    }
    d->hotTrackStep = 0;
  }
  repaint();
}

void TLbButton::setDown(bool down) {
  // Assistive tools hear only of real changes. Nothing is repainted here; callers that need the
  // new look at once repaint themselves.
  if (d->down == down) {
    return;
  }
  d->down = down;
  if (QAccessible::isActive()) {
    QAccessible::State changed;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

bool TLbButton::interactive() const {
  // A button without a parent never counts as interactive: it takes no highlight on entry and no
  // accelerator.
  return Enabled() && Visible() && parentWidget() && parentWidget()->isVisible();
}

void TLbButton::updateAccelerator() { platform::GrabAccelerator(*this, d->caption, d->shortcutId); }

bool TLbButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    // A shortcut with another id, or one that arrives while the button cannot be used, goes on to
    // QWidget.
    if (shortcut->shortcutId() == d->shortcutId && interactive()) {
      // Click may destroy the button, so no member is touched after it.
      Click();
      return true;
    }
  }
  return QWidget::event(event);
}

void TLbButton::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (!interactive()) {
    return;
  }
  d->cursorOnButton = true;
  d->hotTrackStep = kFullHotTrack;
  repaint();
  if (OnMouseEnter) {
    OnMouseEnter(this);
  }
}

void TLbButton::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // Cleared even for a button that is not interactive; only the OnMouseExit notification below
  // depends on that.
  d->cursorOnButton = false;
  if (d->slowDecease && d->fadeTimer) {
    // Starting a running timer again would restart its interval and delay the next step.
    if (!d->fadeTimer->isActive()) {
      d->fadeTimer->start();
    }
  } else {
    d->hotTrackStep = 0;
    repaint();
  }
  if (interactive() && OnMouseExit) {
    OnMouseExit(this);
  }
}

// A button hidden under the pointer, or whose window closes under it, gets
// no leave: without this its highlight would wait for the next showing, where
// it would show hot with no pointer over it.
void TLbButton::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  endHotTrack();
}

// The highlight ends at once, without a fade: the pointer is no longer over
// a button that can take it.
void TLbButton::endHotTrack() {
  d->cursorOnButton = false;
  if (d->fadeTimer) {
    d->fadeTimer->stop();
  }
  d->hotTrackStep = 0;
}

void TLbButton::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // QWidget's handler marks the event as ignored, which would send it on to the parent, so it is
  // accepted after that call. The release and key handlers keep the same order.
  event->accept();
  if (Enabled() && event->button() == Qt::LeftButton) {
    setDown(true);
    SetFocus();
    repaint();
  }
}

// The click happens wherever the pointer is at release.
void TLbButton::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  event->accept();
  QPointer<TLbButton> alive(this);
  if (d->down) {
    Click();
  }
  if (alive) {
    // Click leaves the button down when it is hidden or disabled, since runClickAction then
    // returns early; this lets it go.
    setDown(false);
    repaint();
  }
}

void TLbButton::keyPressEvent(QKeyEvent* event) {
  QWidget::keyPressEvent(event);
  if (Enabled() && d->keys.Activates(event->key())) {
    // Accepted whatever Press answers, so a repeat of a held Enter does not travel on to the
    // window.
    event->accept();
    if (d->keys.Press(*event)) {
      setDown(true);
      repaint();
    }
  }
}

// Only the release of a press this button received clicks it.
void TLbButton::keyReleaseEvent(QKeyEvent* event) {
  QWidget::keyReleaseEvent(event);
  if (!d->keys.Activates(event->key())) {
    return;
  }
  event->accept();
  // False for a release that completes no press of this button, for example after focusOutEvent
  // has cancelled the key.
  if (!d->keys.Release(*event)) {
    return;
  }
  QPointer<TLbButton> alive(this);
  Click();
  if (alive) {
    repaint();
  }
}

void TLbButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  repaint();
}

// A key held on the button is let go without a click.
void TLbButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Concerns keys only: a button held by the mouse stays down when the focus leaves and still
  // clicks on release.
  if (d->keys.Held()) {
    d->keys.Cancel();
    setDown(false);
  }
  repaint();
}

void TLbButton::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    // Any press under way is dropped, by key or mouse, so its later release finds nothing to
    // click.
    d->keys.Cancel();
    setDown(false);
    if (!isEnabled()) {
      endHotTrack();  // only an enabled button takes the pointer's highlight
    }
    repaint();
  }
}

void TLbButton::ApplyFont(const QFont& font, TColor textColor) {
  platform::TControl::ApplyFont(font, textColor);
  update();
}

// The face paints the whole area itself; the parent shows through where the
// transparent styles leave it.
void TLbButton::ApplyColor(TColor) { repaint(); }

TLbButtonFace TLbButton::currentFace(bool focused) {
  TLbButtonFace face;
  face.W = width();
  face.H = height();
  face.Alignment = d->alignment;
  face.Caption = d->caption;
  face.Layout = d->layout;
  // Focus alone makes the face hot, even with HotTrackStep at 0.
  face.Hot = d->cursorOnButton || focused;
  // Points at a font this button holds, so the face must not outlive the button.
  face.Font = (face.Hot && d->useHotTrackFont) ? &d->hotTrackFont : &Font();
  face.ShadowColor = d->shadowColor;
  face.LightColor = d->lightColor;
  face.HotTrackColor = d->hotTrackColor;
  face.ColorWhenDown = d->colorWhenDown;
  face.Color = Color();
  face.Style = d->style;
  face.HasPopup = !d->popupMenu.isNull();
  face.WordWrap = d->wordWrap;
  face.Flat = d->flat;
  face.Enabled = isEnabled();
  face.Down = d->down;
  face.Glyph = d->glyph;
  face.NumGlyphs = d->numGlyphs;
  face.HotTrackStep = d->hotTrackStep;
  return face;
}

// A focused old-style button: the face two pixels smaller, moved in by one, in a
// black frame; pressed, both of its edges take the shadow colour.
void TLbButton::paintOldFocused(QImage& bitmap, TLbButtonFace face) {
  // A 100 x 23 button gets a 98 x 21 face; moved to (1, 1), it leaves one pixel on each side for
  // the frame. The face is passed by value, so the caller's copy keeps its size.
  face.W -= 2;
  face.H -= 2;
  if (face.Down) {
    face.LightColor = face.ShadowColor;
  }
  {
    TCanvas canvas(&bitmap);
    DrawLbButtonFace(canvas, face);
  }
  // A real copy, because the bitmap cannot be source and target of the same drawing.
  const QImage shifted = bitmap.copy();
  TCanvas frame(&bitmap);
  frame.painter()->drawImage(1, 1, shifted);
  frame.Pen()->SetColor(clBlack);
  // Without a clear brush the rectangle would fill its inside and cover the face.
  frame.Brush()->SetStyle(bsClear);
  frame.Rectangle(0, 0, bitmap.width(), bitmap.height());
}

void TLbButton::paintEvent(QPaintEvent*) {
  // An image without width or height is null and could not be painted on.
  if (d->destroying || width() <= 0 || height() <= 0) {
    return;
  }
  const bool focused = hasFocus();
  const TLbButtonFace face = currentFace(focused);
  QImage bitmap(face.W, face.H, QImage::Format_ARGB32);
  const bool transparent = isTransparentStyle(d->style);
  // Transparent styles start from the marker colour, and what the face leaves of it is cleared
  // below so that the parent shows through. The others start from white.
  bitmap.fill(transparent ? ToQColor(kLbTransparentColor) : QColor(Qt::white));
  if (d->style == bsOld && focused) {
    paintOldFocused(bitmap, face);
  } else {
    TCanvas canvas(&bitmap);
    DrawLbButtonFace(canvas, face);
  }
  if (transparent) {
    clearMagenta(bitmap);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, bitmap);
  // Drawn on the widget after the bitmap, so it lies on top of the face, 4 pixels in from each
  // edge.
  if (focused && isEnabled() && d->style != bsShape) {
    TCanvas canvas(&painter);
    canvas.DrawFocusRect(Rect(4, 4, width() - 4, height() - 4));
  }
}
