#include "platform/ui/controls/ComboBox.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFocusEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>
#include <QtGui/QWheelEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QScrollBar>

namespace {

// The items of the box; adding to a box without selection keeps it without one,
// and deleting the selected item leaves none selected.
class ComboItems : public platform::ItemStrings {
 public:
  explicit ComboItems(QComboBox& box) : box_(box) {}
  int Count() const override { return box_.count(); }
  QString Strings(int index) const override {
    CheckIndex(index, Count());
    return box_.itemText(index);
  }
  void SetStrings(int index, const QString& text) override {
    CheckIndex(index, Count());
    box_.setItemText(index, text);
  }
  void Insert(int index, const QString& text) override {
    CheckIndex(index, Count() + 1);
    const QSignalBlocker blocker(box_);
    const int selected = box_.currentIndex();
    const QString edited = box_.isEditable() ? box_.lineEdit()->text() : QString();
    box_.insertItem(index, text);
    box_.setCurrentIndex(selected < 0 ? -1 : selected + (index <= selected ? 1 : 0));
    if (box_.isEditable()) box_.lineEdit()->setText(edited);
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    const QSignalBlocker blocker(box_);
    const int selected = box_.currentIndex();
    box_.removeItem(index);
    box_.setCurrentIndex(selected == index ? -1 : selected - (index < selected ? 1 : 0));
  }
  void Clear() override {
    const QSignalBlocker blocker(box_);
    box_.clear();
  }

 private:
  QComboBox& box_;
};

// Some styles open the list of a box without free text as a pop-up menu laid
// over the box, as high as every item needs up to the screen's height, and
// ignore the count of visible items. The platform's drop-down lists always
// drop below the box with DropDownCount items; this style keeps the box's
// painting and asks for that list.
class DroppedListStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One style for every box, owned by the application.
QStyle* droppedListStyle() {
  static QPointer<DroppedListStyle> style;
  if (!style) {
    style = new DroppedListStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

constexpr int Default_Drop_Down_Count = 8;

// The release of the click that opened the list by the mouse. The toolkit
// tells it from a later click by the time that passed when it serves the
// release, so on a busy machine the release of a short click closes the list
// it has just opened. The watch tells it by the times the window system gave
// both events: released in place within a double click's time, it is still
// the opening click and does nothing. Released after a drag into the list, it
// is left to the list, which picks the item under it.
class OpeningClickWatch : public QObject {
 public:
  void Opened(const QMouseEvent& press, QWidget* popup) {
    pressedAt_ = press.globalPosition().toPoint();
    pressTime_ = press.timestamp();
    waiting_ = true;
    if (popup == watched_) return;
    watched_ = popup;
    for (QObject* target : WatchedObjects(popup)) target->installEventFilter(this);
  }
  void Closed() { waiting_ = false; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!waiting_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) waiting_ = false;
    if (event->type() != QEvent::MouseButtonRelease) return QObject::eventFilter(watched, event);
    waiting_ = false;
    const auto& release = static_cast<const QMouseEvent&>(*event);
    const bool inPlace =
        (release.globalPosition().toPoint() - pressedAt_).manhattanLength() <= QApplication::startDragDistance();
    const bool quick = release.timestamp() - pressTime_ < quint64(QApplication::doubleClickInterval());
    return inPlace && quick;
  }

 private:
  static QList<QObject*> WatchedObjects(QWidget* popup) {
    QList<QObject*> targets{popup};
    for (QAbstractItemView* list : popup->findChildren<QAbstractItemView*>()) targets << list << list->viewport();
    return targets;
  }
  QPointer<QWidget> watched_;
  QPoint pressedAt_;
  quint64 pressTime_ = 0;
  bool waiting_ = false;
};

// The toolkit drops the release of a click on the list while the list is
// opened by a press and the pointer has not yet moved far from that press,
// and that block outlives the list. A pointer move far from the opening press
// is what ends the block, so one is handed to the open list, at no item, so
// that nothing is highlighted by it.
void endReleaseBlock(QAbstractItemView& view) {
  QWidget* list = view.viewport();
  if (!list->isVisible()) return;
  const QPoint nowhere(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
  QMouseEvent move(QEvent::MouseMove, nowhere, list->mapToGlobal(nowhere), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list, &move);
}

// The one place that decides whether a click on the dropped list picks: a
// left press and release on an item picks it, whatever came before it.
// - Only the left button picks: a press, release or double click of any other
//   button (the middle one pastes, the right one asks for a menu, the thumb
//   buttons go back and forward) on the list changes nothing and leaves it
//   open. The toolkit's list would take the item under any button's release.
// - A left release picks the item under the pointer, whatever code made the
//   list's current item between the press and the release.
// - A left press on the list is a click of its own, so the toolkit's block on
//   the release of the click that opened the list ends there. That block ends
//   only with a pointer move, and none comes where the pointer already rests
//   on the item: left there by a wheel turn over the list, or by a list
//   opened under it by a key or by code.
// Installed after the toolkit's own watch of the list, so that it is asked
// first.
class ListPicks : public QObject {
 public:
  explicit ListPicks(QComboBox& box) : QObject(&box), box_(box) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const bool left = mouse.button() == Qt::LeftButton;
        if (left && event->type() == QEvent::MouseButtonPress && watched == box_.view()->viewport())
          endReleaseBlock(*box_.view());
        if (left && event->type() == QEvent::MouseButtonRelease && watched == box_.view()->viewport())
          pointAtItemUnder(mouse.position().toPoint());
        return !left;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  // The release picks the item under the pointer, also where code moved the
  // list's current item since the press (a write of the edited value).
  void pointAtItemUnder(QPoint at) {
    QAbstractItemView& view = *box_.view();
    const QModelIndex under = view.indexAt(at);
    if (under.isValid() && under != view.currentIndex()) view.setCurrentIndex(under);
  }

  QComboBox& box_;
};

}  // namespace

struct TComboBox::Data {
  explicit Data(QComboBox& box) : items(box) {}
  ComboItems items;
  TComboBoxStyle style = csDropDown;
  int dropDownWidth = 0;
  bool rightAligned = false;
  OpeningClickWatch openingClick;
};

TComboBox::TComboBox(QWidget* parent, TComboBoxStyle style)
    : QComboBox(parent), platform::TControl(*this, clWindow), d(std::make_unique<Data>(*this)) {
  resize(145, 21);
  setStyle(droppedListStyle());
  setMaxVisibleItems(Default_Drop_Down_Count);
  setInsertPolicy(QComboBox::NoInsert);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QComboBox::activated, this, [this](int) {
    if (OnChange) OnChange(this);
  });
  auto* picks = new ListPicks(*this);
  for (QObject* list : {static_cast<QObject*>(view()), static_cast<QObject*>(view()->viewport())})
    list->installEventFilter(picks);
  SetStyle(style);
}

TComboBox::~TComboBox() = default;

TComboBoxStyle TComboBox::Style() const { return d->style; }

void TComboBox::SetStyle(TComboBoxStyle style) {
  d->style = style;
  const bool editable = style == csDropDown || style == csSimple;
  if (editable == isEditable()) {
    StyleChanged();
    return;
  }
  const QSignalBlocker blocker(this);
  const int selected = currentIndex();
  QLineEdit* dropped = editable ? nullptr : lineEdit();
  setEditable(editable);
  // The toolkit deletes the old edit field later; while its focus proxy is
  // still this box, that deletion would take the focus from the box.
  if (dropped)
    dropped->setFocusProxy(nullptr);
  setCurrentIndex(selected);
  if (editable) {
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
      if (OnChange) OnChange(this);
    });
  }
  StyleChanged();
}

platform::ItemStrings& TComboBox::Items() { return d->items; }

int TComboBox::ItemIndex() const {
  const int selected = currentIndex();
  // Text typed over the selection leaves no item selected.
  if (isEditable() && selected >= 0 && itemText(selected) != lineEdit()->text()) return -1;
  return selected;
}

void TComboBox::SetItemIndex(int index) {
  const QSignalBlocker blocker(this);
  setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QString TComboBox::Text() const {
  if (isEditable()) return lineEdit()->text();
  return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TComboBox::SetText(const QString& text) {
  const QSignalBlocker blocker(this);
  if (isEditable()) {
    lineEdit()->setText(text);
    return;
  }
  setCurrentIndex(d->items.IndexOf(text));
}

int TComboBox::DropDownCount() const { return maxVisibleItems(); }
void TComboBox::SetDropDownCount(int count) { setMaxVisibleItems(std::max(1, count)); }

int TComboBox::DropDownWidth() const { return std::max(d->dropDownWidth, width()); }

void TComboBox::SetDropDownWidth(int width) {
  d->dropDownWidth = width;
  view()->setMinimumWidth(width);
}

bool TComboBox::DropDownRightAligned() const { return d->rightAligned; }

void TComboBox::SetDropDownRightAligned(bool rightAligned) { d->rightAligned = rightAligned; }

QRect TComboBox::DroppedRect() const {
  const QWidget* popup = view()->window();
  return popup && popup != window() && popup->isVisible() ? popup->frameGeometry() : QRect();
}

int TComboBox::WidestItemWidth() const {
  QAbstractItemView* list = view();
  int widest = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  if (count() > maxVisibleItems()) widest += list->verticalScrollBar()->sizeHint().width();
  return widest;
}

void TComboBox::showPopup() {
  // The list shows every item whole, as the closed box shows the selected
  // one: it widens to its widest item, never below the width set for it.
  view()->setMinimumWidth(std::max(d->dropDownWidth, WidestItemWidth()));
  QComboBox::showPopup();
  QWidget* popup = view()->window();
  if (!d->rightAligned || !popup || popup == window()) return;
  const int boxRight = mapToGlobal(QPoint(width(), 0)).x();
  const QRect dropped = popup->frameGeometry();
  if (dropped.x() + dropped.width() != boxRight) popup->move(boxRight - dropped.width(), dropped.y());
}

void TComboBox::hidePopup() {
  d->openingClick.Closed();
  QComboBox::hidePopup();
}

// A click of any button on the box is the box's, as the platform's box is a
// window of its own: one the toolkit's box does not use (the middle, right
// and thumb buttons) must not go on to what holds the box, a grid that would
// take it for a click on itself and end the edit or start panning.
void TComboBox::mousePressEvent(QMouseEvent* event) {
  const bool wasShown = view()->isVisible();
  QComboBox::mousePressEvent(event);
  event->accept();
  QWidget* popup = view()->window();
  if (!wasShown && view()->isVisible() && popup && popup != window()) d->openingClick.Opened(*event, popup);
}

void TComboBox::mouseReleaseEvent(QMouseEvent* event) {
  QComboBox::mouseReleaseEvent(event);
  event->accept();
}

void TComboBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QComboBox::mouseDoubleClickEvent(event);
  event->accept();
}

void TComboBox::ApplyColor(TColor color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  pal.setColor(QPalette::Button, ToQColor(color));
  setPalette(pal);
}

void TComboBox::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && OnEnter)
    OnEnter(this);
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && OnExit)
    OnExit(this);
}
