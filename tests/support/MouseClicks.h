#pragma once

// Mouse clicks as a person makes them, sent to a widget in order and
// followed by the events they cause.

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <QtGui/QMouseEvent>

#include <initializer_list>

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

} // namespace testsupport
