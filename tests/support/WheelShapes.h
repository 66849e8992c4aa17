#pragma once

// The wheel events a window system hands over, as one table every driver of
// user acts plays: notches of a wheel, the small steps of a high-resolution
// wheel or a touchpad, sideways turns (a tilt wheel, a touchpad moved
// sideways, the X server's buttons 6 and 7), zero deltas with and without
// the phases that begin and end a touchpad's scroll. Each is delivered through
// Qt's entry for window-system input, so it reaches the widget under the
// pointer, goes on to its parents while ignored and follows a touchpad's
// scroll as the toolkit does for a person's wheel. Free of the test
// framework, so that fuzz targets play them as the tests do.

#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QStringList>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <vector>

// Qt's entry for wheel input from the window system (exported by Qt Gui for
// its platform plugins); declared here with exactly its signature.
class Q_GUI_EXPORT QWindowSystemInterface {
public:
    static bool handleWheelEvent(QWindow* window, const QPointF& local, const QPointF& global, QPoint pixelDelta,
                                 QPoint angleDelta, Qt::KeyboardModifiers mods, Qt::ScrollPhase phase,
                                 Qt::MouseEventSource source);
};

namespace testsupport {

struct WheelShape {
    const char* name;
    QPoint angle;
    QPoint pixels;
    Qt::ScrollPhase phase;
    // The vertical part of a notch (120) the shape turns: positive away from
    // the user, negative towards; 0 for a shape that turns nothing
    // vertically.
    int Vertical() const { return angle.y(); }
};

// Every shape, by name. A fine step is a third of a notch.
inline const std::vector<WheelShape>& WheelShapes()
{
    static const std::vector<WheelShape> shapes = {
        {"wheel notch away", {0, 120}, {}, Qt::NoScrollPhase},
        {"wheel notch towards", {0, -120}, {}, Qt::NoScrollPhase},
        {"fine wheel step away", {0, 40}, {0, 5}, Qt::NoScrollPhase},
        {"fine wheel step towards", {0, -40}, {0, -5}, Qt::NoScrollPhase},
        {"X button 6", {120, 0}, {}, Qt::NoScrollPhase},
        {"X button 7", {-120, 0}, {}, Qt::NoScrollPhase},
        {"touchpad sideways left", {40, 0}, {5, 0}, Qt::NoScrollPhase},
        {"touchpad sideways right", {-40, 0}, {-5, 0}, Qt::NoScrollPhase},
        {"zero delta", {0, 0}, {}, Qt::NoScrollPhase},
        // A touchpad's scroll: the fingers touch (a zero delta beginning the
        // scroll), move (steps of the scroll) and leave (a zero delta ending it).
        {"touchpad touched and left", {0, 0}, {}, Qt::ScrollBegin},
        {"touchpad scroll towards", {0, -40}, {0, -5}, Qt::ScrollUpdate},
        {"touchpad scroll sideways", {-40, 0}, {-5, 0}, Qt::ScrollUpdate},
    };
    return shapes;
}

inline QStringList WheelShapeNames()
{
    QStringList names;
    for (const WheelShape& s : WheelShapes())
        names << QString::fromLatin1(s.name);
    return names;
}

// The shapes without a vertical turn: none of them moves a list.
inline QStringList SidewaysWheelShapeNames()
{
    QStringList names;
    for (const WheelShape& s : WheelShapes())
        if (s.Vertical() == 0)
            names << QString::fromLatin1(s.name);
    return names;
}

inline const WheelShape& WheelShapeNamed(const QString& Name)
{
    for (const WheelShape& s : WheelShapes())
        if (Name == QLatin1String(s.name))
            return s;
    return WheelShapes().front();
}

// The wheel event of the shape with the pointer at a point of `over`, handed
// to the window system entry of the window it lies in, and the events that
// follow from it served.
// A touchpad's scroll is delivered whole: its begin, its step (none for a
// touch without a move) and its end.
inline void SendWheelEvent(QWidget* over, QPoint at, QPoint pixels, QPoint angle, Qt::ScrollPhase phase)
{
    QWidget* window = over->window();
    const QPointF local = over->mapTo(window, at);
    const QPointF global = over->mapToGlobal(at);
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), local, global, pixels, angle, Qt::NoModifier,
                                             phase, Qt::MouseEventNotSynthesized);
    QApplication::processEvents();
}

inline void SendWheel(QWidget* over, QPoint at, const WheelShape& Shape)
{
    if (Shape.phase == Qt::NoScrollPhase) {
        SendWheelEvent(over, at, Shape.pixels, Shape.angle, Qt::NoScrollPhase);
        return;
    }
    SendWheelEvent(over, at, {}, {}, Qt::ScrollBegin);
    if (Shape.phase == Qt::ScrollUpdate)
        SendWheelEvent(over, at, Shape.pixels, Shape.angle, Qt::ScrollUpdate);
    SendWheelEvent(over, at, {}, {}, Qt::ScrollEnd);
}

}  // namespace testsupport
