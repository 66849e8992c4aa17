#include "platform/ui/window/OpeningClick.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <vector>

namespace platform {
namespace {

// Mouse events carry the window system's time of the user's act; 0 means a
// caller made the event without one, and such an event is never dropped.
struct MouseMoment {
  quint64 timestamp = 0;  // the event's own time
  qint64 received = -1;   // when it reached the program (monotonic clock)
};

struct GuardedWindow {
  QPointer<QWidget> window;
  quint64 openingTimestamp = 0;
  // The latest event time that surely came before the window was shown:
  // the opening click's time plus the time the program took to show it.
  quint64 shownBefore = 0;
};

class OpeningClickFilter : public QObject {
 public:
  explicit OpeningClickFilter(QObject* parent) : QObject(parent) { clock_.start(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) {
      if (auto* widget = qobject_cast<QWidget*>(watched)) windowShown(widget);
      return false;
    }
    if (!isPress(type) && type != QEvent::MouseButtonRelease) return false;
    if (dropped(watched, static_cast<const QMouseEvent*>(event))) return true;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    last_ = {mouse->timestamp(), clock_.elapsed()};
    return false;
  }

 private:
  bool dropped(QObject* receiver, const QMouseEvent* mouse) {
    if (mouse->type() == QEvent::MouseButtonRelease) return releaseOfDropped(mouse);
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || !insideGuardSpan(widget->window(), mouse->timestamp())) return false;
    droppedButtons_ |= mouse->button();
    return true;
  }

  static bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  }

  // A release belongs to the press before it: a dropped press drops it too,
  // so that nothing acts on a release whose press it never saw.
  bool releaseOfDropped(const QMouseEvent* mouse) {
    if (!(droppedButtons_ & mouse->button())) return false;
    droppedButtons_ &= ~mouse->button();
    return true;
  }

  void windowShown(QWidget* widget) {
    if (!widget->isWindow() || !qobject_cast<QDialog*>(widget)) return;
    forgetWindowsShownBefore(widget);
    const bool byClick = last_.timestamp != 0 && last_.received >= 0 &&
                         clock_.elapsed() - last_.received < Opening_Gesture_Ms;
    if (!byClick) return;
    // Offscreen and in tests the event times are made up; only a real window
    // system's times can be set against the program's own clock.
    const bool realTimes = QGuiApplication::platformName() == QLatin1String("xcb");
    const quint64 showing = realTimes ? quint64(clock_.elapsed() - last_.received) : 0;
    guarded_.push_back({widget, last_.timestamp, last_.timestamp + showing});
  }

  bool insideGuardSpan(QWidget* window, quint64 timestamp) const {
    if (timestamp == 0) return false;
    for (const GuardedWindow& guard : guarded_) {
      if (guard.window != window || timestamp < guard.openingTimestamp) continue;
      if (timestamp - guard.openingTimestamp < quint64(Opening_Gesture_Ms) || timestamp <= guard.shownBefore)
        return true;
    }
    return false;
  }

  // Guards of closed windows, and the last showing's guard of this one.
  void forgetWindowsShownBefore(QWidget* shown) {
    std::erase_if(guarded_, [shown](const GuardedWindow& guard) {
      return !guard.window || !guard.window->isVisible() || guard.window == shown;
    });
  }

  QElapsedTimer clock_;
  MouseMoment last_;
  std::vector<GuardedWindow> guarded_;
  Qt::MouseButtons droppedButtons_;
};

QPointer<OpeningClickFilter>& installed() {
  static QPointer<OpeningClickFilter> filter;
  return filter;
}

}  // namespace

void GuardOpeningClicks() {
  if (installed() || !qApp) return;
  installed() = new OpeningClickFilter(qApp);
  qApp->installEventFilter(installed());
}

}  // namespace platform
