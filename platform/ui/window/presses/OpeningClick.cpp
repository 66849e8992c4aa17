#include "platform/ui/window/presses/OpeningClick.h"

#include "platform/ui/window/presses/XSettings.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace platform {
namespace {

// Tooltips, hints and balloons come and go without the user's act; their
// showing changes nothing the user aimed at.
bool countsAsWindow(const QWidget& widget) {
  if (!widget.isWindow()) return false;
  const Qt::WindowType type = widget.windowType();
  return type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The presses of one gesture: each at the place of the press before it and
// within the double-click interval of that press.
struct Gesture {
  bool active = false;
  quint64 lastPress = 0;       // the window system's time of its latest press
  QPoint place;                // and where on the screen it was
  QPointer<QWidget> target;    // the control its first press was aimed at
  quint64 windowChanges = 0;   // the window changes counted at its first press
  bool dropping = false;       // a press of it was dropped: the rest goes too
};

// A control and what it holds are one place to aim at: the cell editor a
// press opened in a grid is where the grid's double click goes on.
bool sameControl(const QWidget* first, const QWidget* second) {
  if (!first || !second) return false;
  return first == second || first->isAncestorOf(second) || second->isAncestorOf(first);
}

// A field a click only focuses and never acts on: an enabled text field
// (a line or an address box, a memo or a rich text) that takes the focus
// by a click. A text field standing in a list or a grid (a cell's editor)
// is part of that control, whose click acts.
QWidget* focusOnlyField(QWidget* target) {
  if (!target) return nullptr;
  QWidget* field = target;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(target->parentWidget()); area && area->viewport() == target)
    field = area;
  const bool text = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) || qobject_cast<QTextEdit*>(field);
  if (!text || !field->isEnabled() || !(field->focusPolicy() & Qt::ClickFocus)) return nullptr;
  for (QWidget* up = field->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
    if (qobject_cast<QAbstractScrollArea*>(up)) return nullptr;
  return field;
}

// A window shown on a real display: when it was mapped and first painted,
// by the program's clock (-1 while it has not been yet).
struct Showing {
  QPointer<QWidget> window;
  qint64 shownAt = -1;
};

class PressFilter : public QObject {
 public:
  explicit PressFilter(QObject* parent) : QObject(parent) { clock_.start(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    switch (type) {
      case QEvent::Show:
      case QEvent::Hide:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && countsAsWindow(*widget))
          windowShownOrHidden(widget, type == QEvent::Show);
        return false;
      case QEvent::Expose:
        if (auto* window = qobject_cast<QWindow*>(watched)) windowExposed(window);
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        return dropped(watched, static_cast<const QMouseEvent&>(*event));
      case QEvent::MouseMove:
        // A move with a dropped press's button held would drag from a press
        // the control never saw.
        return qobject_cast<QWindow*>(watched) && bool(droppedButtons_ & static_cast<const QMouseEvent*>(event)->buttons());
      default:
        return false;
    }
  }

 private:
  static bool realTimes() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

  void windowShownOrHidden(QWidget* widget, bool shown) {
    ++windowChanges_;
    std::erase_if(showings_, [widget](const Showing& s) { return !s.window || s.window == widget; });
    if (shown && realTimes()) showings_.push_back({widget, -1});
  }

  // The window is shown once its first exposure has been painted: the
  // painting follows the exposure, and however long it takes, the moment is
  // taken when the program turns back to its events. A press that arrives
  // meanwhile finds the window not yet shown.
  void windowExposed(QWindow* window) {
    if (!window->isExposed()) return;
    for (const Showing& showing : showings_) {
      if (showing.shownAt >= 0 || !showing.window || showing.window->windowHandle() != window) continue;
      QTimer::singleShot(0, this, [this, shown = showing.window] {
        for (Showing& s : showings_) {
          if (s.window == shown && s.shownAt < 0) s.shownAt = clock_.elapsed();
        }
      });
    }
  }

  // The toolkit hands an event of the window system first to the window,
  // then to the control under the pointer and its parents: the press is
  // judged at the window, so that a dropped press moves neither the focus
  // nor a grab, and never reaches a control. Its double-click twin gets the
  // same verdict. Events handed straight to a control never came from the
  // window system.
  bool dropped(QObject* receiver, const QMouseEvent& mouse) {
    const quint64 time = mouse.timestamp();
    auto* window = qobject_cast<QWindow*>(receiver);
    if (time == 0 || !window) return false;
    if (mouse.type() == QEvent::MouseButtonRelease) {
      // Every delivery of the press came before its release: a later press
      // is judged afresh, even one that callers gave the same time.
      if (mouse.button() == judged_.button) judged_ = {};
      return releaseOfDropped(mouse);
    }
    if (time == judged_.time && mouse.button() == judged_.button) return judged_.dropped;
    // The person may have changed the interval on his desktop meanwhile.
    FollowDesktopDoubleClickTime();
    QWidget* top = widgetOf(window);
    if (!top) return false;
    QWidget* child = top->childAt(mouse.position().toPoint());
    learnTime(time);
    const bool drop = judgePress(child ? child : top, top, time, mouse.globalPosition().toPoint());
    judged_ = {time, mouse.button(), drop};
    if (drop) {
      droppedButtons_ |= mouse.button();
      if (QWidget* field = secondHalf_ ? focusOnlyField(child) : nullptr) field->setFocus(Qt::MouseFocusReason);
    }
    else
      droppedButtons_ &= ~mouse.button();
    return drop;
  }

  bool judgePress(QWidget* target, QWidget* window, quint64 time, QPoint place) {
    const bool near =
        (place - gesture_.place).manhattanLength() <= std::max(1, QGuiApplication::styleHints()->mouseDoubleClickDistance());
    const bool within =
        gesture_.active && near && time >= gesture_.lastPress && time - gesture_.lastPress < quint64(OpeningGestureMs());
    if (!within) {
      gesture_ = {true, time, place, target, windowChanges_, false};
    } else {
      gesture_.lastPress = time;
      gesture_.place = place;
      // The first press opened, closed or uncovered a window, or the press
      // lands on another control: it is not where the user aimed.
      if (windowChanges_ != gesture_.windowChanges || !sameControl(gesture_.target, target)) gesture_.dropping = true;
    }
    secondHalf_ = within && gesture_.dropping;
    if (!gesture_.dropping && pressedBeforeShown(window, time)) gesture_.dropping = true;
    return gesture_.dropping;
  }

  // Only a real window system's times can be set against the program's own
  // clock: its events carry the time of the user's act.
  bool pressedBeforeShown(QWidget* window, quint64 time) const {
    if (!window || !realTimes() || !offsetKnown_) return false;
    for (const Showing& showing : showings_) {
      if (showing.window != window) continue;
      if (showing.shownAt < 0) return true;
      // The window system's time at which the window was shown, from the
      // smallest delay seen between an act and its arrival.
      const qint64 shownAtWindowSystem = showing.shownAt - offset_;
      return qint64(time) <= shownAtWindowSystem;
    }
    return false;
  }

  void learnTime(quint64 time) {
    const qint64 offset = clock_.elapsed() - qint64(time);
    if (!offsetKnown_ || offset < offset_) offset_ = offset;
    offsetKnown_ = true;
  }

  static QWidget* widgetOf(QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() == window) return top;
    }
    return nullptr;
  }

  // A release belongs to the press before it: a dropped press drops it too,
  // so that nothing acts on a release whose press it never saw.
  bool releaseOfDropped(const QMouseEvent& mouse) {
    if (!(droppedButtons_ & mouse.button())) return false;
    droppedButtons_ &= ~mouse.button();
    return true;
  }

  struct Verdict {
    quint64 time = 0;
    Qt::MouseButton button = Qt::NoButton;
    bool dropped = false;
  };

  QElapsedTimer clock_;
  qint64 offset_ = 0;
  bool offsetKnown_ = false;
  quint64 windowChanges_ = 0;
  Gesture gesture_;
  bool secondHalf_ = false;  // the press judged last was dropped as a double click's second half
  Verdict judged_;
  std::vector<Showing> showings_;
  Qt::MouseButtons droppedButtons_;
};

QPointer<PressFilter>& installed() {
  static QPointer<PressFilter> filter;
  return filter;
}

}  // namespace

int OpeningGestureMs() {
  return QGuiApplication::styleHints() ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
}

void GuardOpeningClicks() {
  if (installed() || !qApp) return;
  FollowDesktopDoubleClickTime();
  installed() = new PressFilter(qApp);
  qApp->installEventFilter(installed());
}

}  // namespace platform
