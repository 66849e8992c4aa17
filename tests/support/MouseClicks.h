#pragma once

// Mouse clicks as a person makes them, sent to a widget in order and
// followed by the events they cause.

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>

#include "tests/support/EventWait.h"

#include <initializer_list>

// Qt's entry for mouse input from the window system. QtTest declares it too;
// both declarations give no default arguments.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace testsupport {

inline void SendMouse(QWidget* widget, QPoint at, std::initializer_list<QEvent::Type> types)
{
    for (const auto type : types) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    QApplication::processEvents();
}

// A left click: pressed and released at the point.
inline void Click(QWidget* widget, QPoint at)
{
    SendMouse(widget, at, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

inline void Click(QWidget* widget) { Click(widget, widget->rect().center()); }

// A double click: press, release, the second press as a double click, release.
inline void DoubleClick(QWidget* widget, QPoint at)
{
    SendMouse(widget, at, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease});
}

// A click handed to Qt's mouse entry as the window system hands it, at a
// point of `widget`: the toolkit finds the widget under the point and gives it
// the focus by its focus policy before the press reaches it, as for a
// person's click. Clicks are spaced in time, so two never make a double click.
inline int& PersonClockMs()
{
    static int timestamp = 0;
    return timestamp;
}

// The release of the click is 50 ms after its press; a busy machine that
// serves it only later is played by serveReleaseAfterMs.
inline void ClickAsPerson(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                          int serveReleaseAfterMs = 0)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPointF local = widget->mapTo(window, at);
    const QPointF global = widget->mapToGlobal(at);
    const int timestamp = PersonClockMs() += 10000;
    qt_handleMouseEvent(handle, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
    QApplication::processEvents();
    if (serveReleaseAfterMs > 0) {
        QElapsedTimer late;
        late.start();
        WaitFor([&] { return late.elapsed() >= serveReleaseAfterMs; }, serveReleaseAfterMs + 1000);
    }
    qt_handleMouseEvent(handle, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                        timestamp + 50);
    QApplication::processEvents();
}

// A drag with the left button as a person makes it, from one point of the
// widget over the middle to another.
inline void DragAsPerson(QWidget* widget, QPoint from, QPoint to)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    int timestamp = PersonClockMs() += 10000;
    auto send = [&](QPoint at, Qt::MouseButtons state, QEvent::Type type) {
        timestamp += 100;
        qt_handleMouseEvent(handle, widget->mapTo(window, at), widget->mapToGlobal(at), state, Qt::LeftButton, type,
                            Qt::NoModifier, timestamp);
        QApplication::processEvents();
    };
    send(from, Qt::LeftButton, QEvent::MouseButtonPress);
    send((from + to) / 2, Qt::LeftButton, QEvent::MouseMove);
    send(to, Qt::LeftButton, QEvent::MouseMove);
    send(to, Qt::NoButton, QEvent::MouseButtonRelease);
    PersonClockMs() = timestamp;
}

inline void ClickAsPerson(QWidget* widget) { ClickAsPerson(widget, widget->rect().center()); }

} // namespace testsupport
