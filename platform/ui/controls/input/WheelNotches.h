#pragma once

// The mouse wheel as a list counts it: only a vertical turn moves a list, one
// item per notch (a delta of 120). A wheel that turns in smaller steps (a
// touchpad, a high-resolution wheel) moves it once its steps add up to a
// notch. A sideways turn, a tilt, a zero delta and the events that begin and
// end a touchpad's scroll carry no vertical turn and move nothing.

#include <QtGui/QWheelEvent>

namespace platform {

// The part of a notch a wheel event brings.
constexpr int WheelNotchDelta = 120;

// Whether the event turns the wheel vertically at all.
inline bool TurnsVertically(const QWheelEvent& Event) { return Event.angleDelta().y() != 0; }

// Whether a control that moves by the wheel takes the event: a vertical turn,
// or the start of a touchpad's scroll, so that the scroll's steps stay with
// the control the pointer was over when it began. The other events go on to
// the window beneath.
inline bool TakesWheelEvent(const QWheelEvent& Event)
{
    return TurnsVertically(Event) || Event.phase() == Qt::ScrollBegin;
}

class TWheelNotches {
public:
    // The whole notches the turns so far complete, taken out of the sum:
    // positive away from the user, negative towards the user.
    int Take(int VerticalDelta)
    {
        remainder_ += VerticalDelta;
        const int notches = remainder_ / WheelNotchDelta;
        remainder_ -= notches * WheelNotchDelta;
        return notches;
    }
    int Take(const QWheelEvent& Event) { return Take(Event.angleDelta().y()); }
    // A new use of the control starts from no part of a notch.
    void Reset() { remainder_ = 0; }

private:
    int remainder_ = 0;
};

}  // namespace platform
