#pragma once

// Mouse clicks as a person makes them, sent to a widget in order and
// followed by the events they cause.

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>

#include "tests/support/EventWait.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// A click of the button sent straight to the widget, as Click sends a left one.
inline void Click(QWidget* widget, QPoint at, Qt::MouseButton button)
{
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    QApplication::processEvents();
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

// Every button the window system gives a mouse: only the left one picks from
// a list; the middle one pastes, the right one asks for a menu, the thumb
// buttons (the X server's 8 and 9) go back and forward.
struct MouseButtonKind {
    const char* name;
    Qt::MouseButton button;
};

inline const std::vector<MouseButtonKind>& MouseButtonKinds()
{
    static const std::vector<MouseButtonKind> kinds = {{"left", Qt::LeftButton},
                                                       {"middle", Qt::MiddleButton},
                                                       {"right", Qt::RightButton},
                                                       {"back", Qt::BackButton},
                                                       {"forward", Qt::ForwardButton}};
    return kinds;
}

// How a click's press and release reach the program: apart, the press served
// before the release comes; together, both arrive in one turn of the event
// loop (a busy program), served only afterwards.
struct ClickDelivery {
    const char* name;
    MouseButtonKind button;
    bool together;
};

// Every button, each delivered both ways.
inline const std::vector<ClickDelivery>& ClickDeliveries()
{
    static const std::vector<ClickDelivery> deliveries = [] {
        std::vector<ClickDelivery> all;
        for (const MouseButtonKind& kind : MouseButtonKinds()) {
            all.push_back({kind.name, kind, false});
            all.push_back({kind.name, kind, true});
        }
        return all;
    }();
    return deliveries;
}

inline std::string DeliveryName(const ClickDelivery& delivery)
{
    return std::string(delivery.name) + (delivery.together ? " click, in one turn" : " click, apart");
}

// The names of the deliveries of every button but the left one, which pick
// nothing from a list.
inline const std::vector<std::string>& OtherButtonClickNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const ClickDelivery& delivery : ClickDeliveries())
            if (delivery.button.button != Qt::LeftButton)
                all.push_back(DeliveryName(delivery));
        return all;
    }();
    return names;
}

// The delivery of a name DeliveryName gave.
inline const ClickDelivery& ClickDeliveryNamed(const std::string& name)
{
    for (const ClickDelivery& delivery : ClickDeliveries())
        if (DeliveryName(delivery) == name)
            return delivery;
    throw std::invalid_argument("no click delivery named " + name);
}

// The pointer moved to a point of the widget (inside it or not), no button
// held, as the window system reports a move.
inline void MovePointer(QWidget* widget, QPoint to)
{
    QWidget* window = widget->window();
    qt_handleMouseEvent(window->windowHandle(), widget->mapTo(window, to), widget->mapToGlobal(to), Qt::NoButton,
                        Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, PersonClockMs() += 100);
    QApplication::processEvents();
}

// The right button asks for a menu (a text field's); the user puts it away
// with Esc, which the menu takes as it goes. Nothing when no menu is up.
inline void PutAwayMenu()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup || !popup->inherits("QMenu"))
        return;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(popup, &esc);
    QApplication::processEvents();
}

// A click as the window system hands it over (see ClickAsPerson), by the
// delivery's button and pace.
inline void DeliverClick(QWidget* widget, QPoint at, const ClickDelivery& delivery)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPointF local = widget->mapTo(window, at);
    const QPointF global = widget->mapToGlobal(at);
    const Qt::MouseButton button = delivery.button.button;
    const int timestamp = PersonClockMs() += 10000;
    qt_handleMouseEvent(handle, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
    if (!delivery.together)
        QApplication::processEvents();
    qt_handleMouseEvent(handle, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                        timestamp + 50);
    QApplication::processEvents();
}

// Where a press lands outside an open cell editor: on the grid's own scroll
// bars (children of the grid, beside its cells), on a header cell, on another
// cell, or on another control of the window.
enum class OutsidePlace { VerticalScrollBar, HorizontalScrollBar, HeaderCell, OtherCell, OtherControl };

struct PressOutside {
    const char* place;
    OutsidePlace where;
    ClickDelivery delivery;
};

// Every place outside the editor, each pressed with every delivery (every
// button, apart and in one turn).
inline const std::vector<PressOutside>& PressesOutsideEditor()
{
    static const std::vector<PressOutside> presses = [] {
        const std::pair<const char*, OutsidePlace> places[] = {
            {"the vertical scroll bar", OutsidePlace::VerticalScrollBar},
            {"the horizontal scroll bar", OutsidePlace::HorizontalScrollBar},
            {"a header cell", OutsidePlace::HeaderCell},
            {"another cell", OutsidePlace::OtherCell},
            {"another control", OutsidePlace::OtherControl}};
        std::vector<PressOutside> all;
        for (const auto& [name, where] : places)
            for (const ClickDelivery& delivery : ClickDeliveries())
                all.push_back({name, where, delivery});
        return all;
    }();
    return presses;
}

inline std::string PressName(const PressOutside& press)
{
    return DeliveryName(press.delivery) + " on " + press.place;
}

// What a driver names for the places: the grid, points of a header cell and
// of another cell in its viewport, and another control of the window.
struct OutsideTargets {
    QAbstractScrollArea* grid;
    QPoint headerCell;
    QPoint otherCell;
    QWidget* otherControl;
};

// The widget and point a press at the place lands on; none when the place is
// not shown (a scroll bar the grid does not need).
inline QWidget* OutsideTarget(const OutsideTargets& targets, OutsidePlace where, QPoint& at)
{
    QWidget* widget = nullptr;
    switch (where) {
    case OutsidePlace::VerticalScrollBar:
    case OutsidePlace::HorizontalScrollBar: {
        QScrollBar* bar = where == OutsidePlace::VerticalScrollBar ? targets.grid->verticalScrollBar()
                                                                   : targets.grid->horizontalScrollBar();
        widget = bar;
        at = bar->rect().center();
        break;
    }
    case OutsidePlace::HeaderCell:
        widget = targets.grid->viewport();
        at = targets.headerCell;
        break;
    case OutsidePlace::OtherCell:
        widget = targets.grid->viewport();
        at = targets.otherCell;
        break;
    case OutsidePlace::OtherControl:
        widget = targets.otherControl;
        at = widget ? widget->rect().center() : QPoint();
        break;
    }
    return widget && widget->isVisible() ? widget : nullptr;
}

// The press as the window system hands it over, and a menu it asked for put
// away. False when the place is not shown.
inline bool PressOutsideEditor(const OutsideTargets& targets, const PressOutside& press)
{
    QPoint at;
    QWidget* widget = OutsideTarget(targets, press.where, at);
    if (!widget)
        return false;
    // A menu the press asks for may run its own loop (a scroll bar's): it is
    // put away from there, as the user puts it away.
    QTimer menuWatch;
    menuWatch.setInterval(5);
    QObject::connect(&menuWatch, &QTimer::timeout, [] { PutAwayMenu(); });
    menuWatch.start();
    DeliverClick(widget, at, press.delivery);
    menuWatch.stop();
    PutAwayMenu();
    return true;
}

} // namespace testsupport
