/*
 * Gives controls one set of properties that work on a Qt widget: TControl keeps in its Data what
 * Qt does not hold in that form and passes the rest straight to the widget. Bounds, visibility,
 * parent and alignment changes end in RealignControls, which asks the parent's AlignArranger, if
 * it has one, to lay out the aligned children again. Tab order rests on a key per control, handed
 * out by a counter stored on the parent widget. Fonts flow from a lazily made TFont through its
 * OnChange into ApplyFont.
 */
#include "platform/ui/controls/Control.h"

#include "platform/ui/paint/Font.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QFont>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <vector>

namespace platform {

// Reads pairs from the left: "&&" gives one "&" and a single "&" is dropped, also at the very end,
// so "Save && E&xit" becomes "Save & Exit".
QString StripAccelerator(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

// The bound i + 1 keeps a trailing "&" from being taken as a mark. A "&&" is stepped over whole,
// so its second "&" cannot mark the next character: "A&&B&c" gives "c".
QChar AcceleratorChar(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return QChar();
}

QString AcceleratorKeyText(const QString& caption) {
  const QChar key = AcceleratorChar(caption);
  return key.isNull() ? QString() : QStringLiteral("Alt+") + key.toUpper();
}

// "Open|Opens a file" gives "Open"; a hint that begins with the bar gives an empty text.
QString ShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

// A cast across to a sibling base class, which needs the complete object: while the widget's Qt
// base is still being built or is already being torn down, the result is nullptr.
TControl* AsControl(QObject* object) { return dynamic_cast<TControl*>(object); }

void RealignControls(QWidget* parent);

namespace {

// Lays out the aligned controls of one parent whenever the parent is resized.
class AlignArranger : public QObject {
 public:
  // The parent owns the arranger as its child, so it is destroyed with the parent and Of finds it
  // among the children.
  explicit AlignArranger(QWidget* parent) : QObject(parent) {
    setObjectName(QStringLiteral("platform_align_arranger"));
    parent->installEventFilter(this);
  }

  static AlignArranger* Of(QWidget* parent) {
    for (QObject* child : parent->children())
      if (auto* arranger = dynamic_cast<AlignArranger*>(child)) return arranger;
    return nullptr;
  }

  // Each control takes its strip from the free rectangle and the next group gets what remains. In
  // a 200 by 100 parent, an alTop of height 20 and an alLeft of width 50 leave the alClient
  // control at (50, 20) with 150 by 80.
  void Arrange() {
    auto* parent = static_cast<QWidget*>(this->parent());
    QRect free = parent->contentsRect();
    // Indexed by the TAlign value itself, so alClient must stay the last enumerator.
    std::vector<TControl*> controls[alClient + 1];
    for (QObject* child : parent->children()) {
      TControl* control = AsControl(child);
      // Visible is the control's own flag, so children of a parent not yet on screen are laid out
      // too, while a hidden control gives up its room.
      if (control && control->Align() != alNone && control->Visible())
        controls[control->Align()].push_back(control);
    }
    // The present positions decide who sits nearest the edge, so the order survives repeated
    // layouts; the stable sort leaves controls at equal positions in child order.
    auto byTop = [](TControl* a, TControl* b) { return a->Top() < b->Top(); };
    auto byLeft = [](TControl* a, TControl* b) { return a->Left() < b->Left(); };
    std::stable_sort(controls[alTop].begin(), controls[alTop].end(), byTop);
    std::stable_sort(controls[alBottom].begin(), controls[alBottom].end(),
                     [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); });
    std::stable_sort(controls[alLeft].begin(), controls[alLeft].end(), byLeft);
    std::stable_sort(controls[alRight].begin(), controls[alRight].end(),
                     [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); });
    // Sets the geometry on the widget directly: SetBounds would realign the parent and come back
    // here without end. The nested call lays out the control's own aligned children, even where no
    // resize event comes.
    auto place = [](TControl* c, int x, int y, int w, int h) {
      c->Widget().setGeometry(x, y, w, h);
      RealignControls(&c->Widget());
    };
    for (TControl* c : controls[alTop]) {
      place(c, free.left(), free.top(), free.width(), c->Height());
      // The height is read again after placing, because Qt holds a widget to its minimum and
      // maximum size and the strip must match what it really took.
      free.setTop(free.top() + c->Height());
    }
    for (TControl* c : controls[alBottom]) {
      // QRect::bottom is the last row inside, hence the + 1: with rows 0 to 99 free, a control of
      // height 20 goes to row 80 and the free bottom becomes 79.
      place(c, free.left(), free.bottom() + 1 - c->Height(), free.width(), c->Height());
      free.setBottom(free.bottom() - c->Height());
    }
    for (TControl* c : controls[alLeft]) {
      // The top and bottom strips may have used more than the whole height, which leaves a
      // negative rest.
      place(c, free.left(), free.top(), c->Width(), std::max(0, free.height()));
      free.setLeft(free.left() + c->Width());
    }
    for (TControl* c : controls[alRight]) {
      place(c, free.right() + 1 - c->Width(), free.top(), c->Width(), std::max(0, free.height()));
      free.setRight(free.right() - c->Width());
    }
    // Several alClient controls all get the same rectangle, as none of them shrinks it.
    for (TControl* c : controls[alClient])
      place(c, free.left(), free.top(), std::max(0, free.width()), std::max(0, free.height()));
  }

 protected:
  // Qt sends the resize event once the new size is in place, so Arrange already reads it.
  // Returning false lets the parent handle the event itself as well.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() && event->type() == QEvent::Resize) Arrange();
    return false;
  }
};

// Without a colour group, setColor changes the active, inactive and disabled looks alike. The
// roles are gathered in one palette, so the widget gets a single palette change.
void setPaletteColor(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& color) {
  QPalette palette = widget.palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, color);
  widget.setPalette(palette);
}

bool showsTextFont(const QWidget& widget, const QFont& font, TColor textColor) {
  if (!(widget.font() == font)) return false;
  const QColor color = ToQColor(textColor);
  const QPalette& palette = widget.palette();
  return palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color &&
         palette.color(QPalette::ButtonText) == color;
}

// A control placed on a parent comes last in its tab order: its key is one
// more than any key given on that parent so far. The parent remembers the next
// key, so a form's thousand controls do not each scan their earlier siblings.
constexpr char Next_Tab_Key[] = "_next_tab_key";

// Only ever raises the counter; lowering it could hand out a key that a sibling already holds.
void raiseNextTabKey(QWidget* parent, int next) {
  if (parent && parent->property(Next_Tab_Key).toInt() < next) parent->setProperty(Next_Tab_Key, next);
}

// An unset property reads as 0, so the first three controls of a parent get 0, 1 and 2. A control
// without a parent gets 0 and leaves no counter behind.
int takeTabKey(QWidget* parent) {
  if (!parent) return 0;
  const int key = parent->property(Next_Tab_Key).toInt();
  parent->setProperty(Next_Tab_Key, key + 1);
  return key;
}

}  // namespace

struct TControl::Data {
  Data(QWidget& w, TColor c) : widget(w), color(c) {}
  QWidget& widget;
  TColor color;
  bool colorSet = false;
  // What the program asked for, which can differ from the widget's state while the control has no
  // parent or waits to be shown.
  bool visible = true;
  bool showHint = true;
  QString hint;
  // Orders the control among its siblings; keys may have gaps, so this is not the tab position
  // itself.
  int tabKey = 0;
  TAlign align = alNone;
  TCursor cursor = crDefault;
  std::unique_ptr<TFont> font;
};

namespace {

// Children that are not controls are left out, and so is the widget given as except; the list
// comes in child order, not tab order.
std::vector<TControl*> siblingControls(QWidget* parent, const QWidget* except) {
  std::vector<TControl*> list;
  if (!parent) return list;
  for (QObject* child : parent->children()) {
    if (child == except) continue;
    if (TControl* control = AsControl(child)) list.push_back(control);
  }
  return list;
}

}  // namespace

// A control placed on a parent is seen with it. A parent not on screen yet
// shows its children with itself; a parent already on screen needs the child
// shown, and showing sends the child its polish, size and show events. Here
// the control's own class is not built yet, so those events would reach its
// handlers before its members are set: the child is shown once construction
// is over, unless it was hidden or shown meanwhile.
TControl::TControl(QWidget& widget, TColor defaultColor) : d(std::make_unique<Data>(widget, defaultColor)) {
  d->tabKey = takeTabKey(widget.parentWidget());
  if (!widget.parentWidget() || !widget.parentWidget()->isVisible()) return;
  // The widget is the context object of the queued call: if it is destroyed before the event loop
  // runs, Qt drops the call and the captured pointer is not used.
  QMetaObject::invokeMethod(
      &widget,
      [this] {
        // Qt sets this attribute on an explicit show or hide, so one made on the widget directly,
        // past SetVisible, is respected too.
        if (d->visible && d->widget.isHidden() && !d->widget.testAttribute(Qt::WA_WState_ExplicitShowHide))
          d->widget.setVisible(true);
      },
      Qt::QueuedConnection);
}

// Defined here, where Data is complete, as unique_ptr needs that to delete it. The widget is only
// referred to and not deleted.
TControl::~TControl() = default;

QWidget& TControl::Widget() const { return d->widget; }

QString TControl::Name() const { return d->widget.objectName(); }
void TControl::SetName(const QString& name) { d->widget.setObjectName(name); }

int TControl::Left() const { return d->widget.x(); }
int TControl::Top() const { return d->widget.y(); }
int TControl::Width() const { return d->widget.width(); }
int TControl::Height() const { return d->widget.height(); }
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

// Negative sizes become 0. For an aligned control the parent's layout has the last word: an alTop
// control keeps the new height, but its left, top and width are set again by the arranger.
void TControl::SetBounds(int left, int top, int width, int height) {
  ChangeBounds(QRect(left, top, std::max(0, width), std::max(0, height)));
  if (d->align != alNone) RealignControls(Parent());
  RealignControls(&d->widget);
}

int TControl::ClientWidth() const { return d->widget.contentsRect().width(); }
int TControl::ClientHeight() const { return d->widget.contentsRect().height(); }

void TControl::ChangeBounds(const QRect& bounds) { d->widget.setGeometry(bounds); }

bool TControl::Visible() const { return d->visible; }

void TControl::SetVisible(bool visible) {
  // Both the wish and the widget's state must agree before the call is skipped, so a widget shown
  // or hidden directly through Qt is still brought into line.
  if (visible == d->visible && visible == !d->widget.isHidden()) return;
  d->visible = visible;
  ChangeVisible(visible);
  if (d->align != alNone) RealignControls(Parent());
}

void TControl::ChangeVisible(bool visible) { d->widget.setVisible(visible); }

// Asks for the control's own disabling only; isEnabled would also be false whenever a parent is
// disabled.
bool TControl::Enabled() const { return !d->widget.testAttribute(Qt::WA_ForceDisabled); }
void TControl::SetEnabled(bool enabled) { d->widget.setEnabled(enabled); }

QString TControl::Hint() const { return d->hint; }

// The whole hint is kept even while it is not shown, so SetShowHint can bring the tool tip back
// from it.
void TControl::SetHint(const QString& hint) {
  d->hint = hint;
  d->widget.setToolTip(d->showHint ? ShortHint(hint) : QString());
}

bool TControl::ShowHint() const { return d->showHint; }

void TControl::SetShowHint(bool show) {
  d->showHint = show;
  SetHint(d->hint);
}

// Counts the siblings with smaller keys, so keys 0, 4 and 7 read as positions 0, 1 and 2.
int TControl::TabOrder() const {
  int order = 0;
  for (TControl* sibling : siblingControls(Parent(), &d->widget))
    if (sibling->d->tabKey < d->tabKey) ++order;
  return order;
}

// Takes the siblings in key order, inserts this control and numbers them all afresh: for A, B, C,
// moving C to 0 gives C, A, B the keys 0, 1, 2. An order out of range goes to the nearest end.
void TControl::SetTabOrder(int order) {
  std::vector<TControl*> list = siblingControls(Parent(), &d->widget);
  std::stable_sort(list.begin(), list.end(), [](TControl* a, TControl* b) { return a->d->tabKey < b->d->tabKey; });
  order = std::clamp(order, 0, int(list.size()));
  list.insert(list.begin() + order, this);
  raiseNextTabKey(Parent(), int(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->d->tabKey = int(i);
    // Links each control behind the one before it, front to back, so that Qt's own Tab chain
    // follows the keys.
    if (i > 0) QWidget::setTabOrder(&list[i - 1]->d->widget, &list[i]->d->widget);
  }
}

bool TControl::TabStop() const { return (d->widget.focusPolicy() & Qt::TabFocus) != 0; }

// A control that takes no focus at all is left so. Without the tab stop it can still be focused by
// a click.
void TControl::SetTabStop(bool stop) {
  const Qt::FocusPolicy policy = d->widget.focusPolicy();
  if (policy == Qt::NoFocus) return;
  d->widget.setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

TFont& TControl::Font() {
  if (!d->font) {
    d->font = std::make_unique<TFont>();
    const QFont current = d->widget.font();
    d->font->SetName(current.family());
    // Qt reports a pixel size of -1 for a font set in points. A pixel size of 13 becomes height
    // -13; otherwise 9.75 points become size 10.
    if (current.pixelSize() > 0)
      d->font->SetHeight(-current.pixelSize());
    else
      d->font->SetSize(qRound(current.pointSizeF()));
    TFontStyles style;
    if (current.bold()) style |= fsBold;
    if (current.italic()) style |= fsItalic;
    if (current.underline()) style |= fsUnderline;
    if (current.strikeOut()) style |= fsStrikeOut;
    d->font->SetStyle(style);
    // The colour of the enabled look, whatever the control's state now: a
    // control first asked for its font while disabled (or in an inactive
    // window) would otherwise keep the gray of that state as its text colour.
    d->font->SetColor(FromQColor(d->widget.palette().color(QPalette::Active, QPalette::WindowText)));
    // Connected last, so that filling in the values above cannot reach ApplyFont and give the
    // widget a font of its own.
    d->font->OnChange = [this](TFont* font) { ApplyFont(font->ToQFont(), font->Color()); };
  }
  return *d->font;
}

// A control whose container already shows the same font and text colour keeps
// inheriting them: setting them again would only make Qt resolve the font and
// lay the control out once more.
void TControl::ApplyFont(const QFont& font, TColor textColor) {
  // WA_SetFont marks a widget that has its own font; such a widget gets every later change, even
  // one that equals what it shows.
  if (!d->widget.testAttribute(Qt::WA_SetFont) && showsTextFont(d->widget, font, textColor)) return;
  ApplyTextFont(d->widget, font, textColor);
}

void ApplyTextFont(QWidget& widget, const QFont& font, TColor textColor) {
  widget.setFont(font);
  setPaletteColor(widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, ToQColor(textColor));
}

TColor TControl::Color() const { return d->color; }

// The default colour from the constructor is only recorded; the palette is first touched here.
void TControl::SetColor(TColor color) {
  d->color = color;
  d->colorSet = true;
  ApplyColor(color);
}

void TControl::ApplyColor(TColor color) {
  // Without its own fill the widget lets its parent's background show through.
  if (color == clNone) {
    d->widget.setAutoFillBackground(false);
    return;
  }
  setPaletteColor(d->widget, {QPalette::Window}, ToQColor(color));
  d->widget.setAutoFillBackground(true);
}

TAlign TControl::Align() const { return d->align; }

Qt::CursorShape CursorShape(TCursor cursor) {
  switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

TCursor TControl::Cursor() const { return d->cursor; }

// crDefault must be handled before CursorShape, which would turn it into an arrow instead of
// letting the parent's pointer show.
void TControl::SetCursor(TCursor cursor) {
  d->cursor = cursor;
  if (cursor == crDefault)
    d->widget.unsetCursor();
  else
    d->widget.setCursor(CursorShape(cursor));
}

// Without a parent the value is only stored, and SetParent applies it later. With alNone the
// control stays where it was last placed while the others take up its room.
void TControl::SetAlign(TAlign align) {
  d->align = align;
  QWidget* parent = Parent();
  if (!parent) return;
  if (align != alNone && !AlignArranger::Of(parent)) new AlignArranger(parent);
  RealignControls(parent);
}

void RealignControls(QWidget* parent) {
  if (!parent) return;
  if (AlignArranger* arranger = AlignArranger::Of(parent)) arranger->Arrange();
}

QWidget* TControl::Parent() const { return d->widget.parentWidget(); }

// The old parent is noted first, since it must close the gap afterwards. Qt hides a widget when
// its parent changes, so visibility is set again; without a parent it stays hidden, as it would
// otherwise open as a window of its own.
void TControl::SetParent(QWidget* parent) {
  QWidget* old = Parent();
  d->widget.setParent(parent);
  d->widget.setVisible(d->visible && parent);
  d->tabKey = takeTabKey(parent);
  if (d->align != alNone) {
    RealignControls(old);
    SetAlign(d->align);
  }
}

bool TControl::Focused() const { return d->widget.hasFocus(); }
void TControl::SetFocus() { d->widget.setFocus(Qt::OtherFocusReason); }

// Unlike Visible and Enabled, the Qt calls here also take the parents' state into account.
bool TControl::CanFocus() const {
  return d->widget.focusPolicy() != Qt::NoFocus && d->widget.isVisible() && d->widget.isEnabled();
}

}  // namespace platform
