/*
 * Computes the geometry of a round watch, converts between points, times and day fractions, and
 * runs a watch that can be set by mouse and key. Most input goes through SetHour and SetMinute,
 * which either set the time at once or give animationTimer a target to step towards; OnChange
 * fires when the new time is reached. SetTime is the silent way in, for callers that already know
 * the value. In Auto mode the shown time is computed from the clock and input is ignored. Separate
 * timers drive the clock, the hands and the AM/PM slide.
 */
#include "grid/dropdown/watch/ExWatch.h"

#include "grid/dropdown/watch/ExWatchPrivate.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/InputTypes.h"

#include <QtCore/QDateTime>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QMouseEvent>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>
#include <numbers>

using watchmath::Nearest;

namespace watchgeo {

// Centres a square face in the client area. A positive Size is capped by the client's sides;
// otherwise 10 pixels stay free on each side of the shorter dimension. A 180 by 180 client at 0, 0
// with Size 0 gives a face from 10 to 170, centre 90 and radius 80.
TWatchGeometry WatchGeometry(const TRect& Client, int Size, int BorderWidth)
{
    const int W = Client.Width(), H = Client.Height();
    const int s = Size > 0 ? std::min({Size, W, H}) : std::min(W, H) - 20;
    TWatchGeometry g;
    g.Face.Left = Client.Left + (W - s) / 2;
    g.Face.Top = Client.Top + (H - s) / 2;
    g.Face.Right = g.Face.Left + s;
    g.Face.Bottom = g.Face.Top + s;
    g.cx = g.Face.Left + (g.Face.Right - g.Face.Left) / 2;
    g.cy = g.Face.Top + (g.Face.Bottom - g.Face.Top) / 2;
    g.r = (g.Face.Right - g.Face.Left) / 2;
    g.ro = g.r - BorderWidth / 2;
    return g;
}

// theta is in degrees clockwise from twelve o'clock. Screen y grows downwards, hence the minus: 90
// degrees gives the point k to the right of the centre.
TPoint PointAt(const TWatchGeometry& G, double k, double theta)
{
    const double a = theta * std::numbers::pi / 180.0;
    return TPoint{Nearest(G.cx + k * std::sin(a)), Nearest(G.cy - k * std::cos(a))};
}

int PointToMinute(const TWatchGeometry& G, int x, int y)
{
    // Distances of at least 1 avoid a division by zero on the vertical axis.
    const int dy = std::max(1, std::abs(G.cy - y));
    const int dx = std::max(1, std::abs(G.cx - x));
    // f is the angle from the horizontal in minutes, at 6 degrees each, so 0 to 15. The branches
    // below add it to or take it from 15 or 45 according to the quadrant: 80 pixels right of the
    // centre gives f = 0 and minute 15.
    const int f = std::clamp(Nearest(std::atan(double(dy) / dx) * 180.0 / std::numbers::pi / 6.0), 0, 15);
    int m;
    if (x >= G.cx && y >= G.cy)
        m = 15 + f;
    else if (x <= G.cx && y >= G.cy)
        m = 45 - f;
    else if (x <= G.cx && y <= G.cy)
        m = 45 + f;
    else
        m = 15 - f;
    // Straight up, f is 15 and the upper left branch yields 60, which is minute 0.
    return m >= 0 && m <= 59 ? m : 0;
}

int PointToHour(const TWatchGeometry& G, int x, int y, bool AM)
{
    // Rounds to the nearest hour mark: minute 17 gives 3, or 15 in the afternoon. Minute 58 rounds
    // to 12, which is 0 in the morning and 12 in the afternoon.
    const int c = Nearest(PointToMinute(G, x, y) / 5.0);
    if (c <= 0 || c == 12)
        return AM ? 0 : 12;
    return AM ? c : c + 12;
}

}  // namespace watchgeo

namespace watchtime {

// Gives the time as a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25. Parts out of range
// throw, so 24:00 is refused rather than wrapped.
TDateTime EncodeTime(int h, int m, int s, int ms)
{
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return (((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
}

void DecodeTime(TDateTime t, int& h, int& m, int& s, int& ms)
{
    // Rounding to whole milliseconds first keeps a binary fraction just below a second from
    // decoding as the second before. The modulo drops whole days and turns a value that rounds up
    // to midnight into 0:00; the sign is ignored.
    const qint64 all = std::llround(std::fabs(t) * 86400000.0) % 86400000;
    ms = int(all % 1000);
    s = int(all / 1000 % 60);
    m = int(all / 60000 % 60);
    h = int(all / 3600000);
}

}  // namespace watchtime

using watchtime::DecodeTime;
using watchtime::EncodeTime;

TExWatch::TExWatch(QWidget* AOwner) : QWidget(AOwner), TControl(*this, clBtnFace), d(std::make_unique<Data>())
{
    setMouseTracking(true);
    // The watch takes no focus; its owner passes keys to HandleKey.
    setFocusPolicy(Qt::NoFocus);
    // Qt does not erase the background for this widget, so painting has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->appearance.OnChange = [this](TObject*) { paintAll(); };
    d->settings.OnChange = [this](TObject*) { settingsChanged(); };
    d->watchTimer.SetInterval(100);
    d->watchTimer.SetEnabled(false);
    d->watchTimer.OnTimer = [this](TObject*) { clockTick(); };
    d->animationTimer.SetInterval(1);
    d->animationTimer.SetEnabled(false);
    d->animationTimer.OnTimer = [this](TObject*) { animationTick(); };
    d->slideTimer.SetInterval(10);
    d->slideTimer.SetEnabled(false);
    d->slideTimer.OnTimer = [this](TObject*) { slideFrame(); };
    resize(180, 180);
}

TExWatch::~TExWatch() = default;

TWatchAppearance* TExWatch::Appearance() const { return &d->appearance; }
void TExWatch::SetAppearance(const TWatchAppearance* Value) { d->appearance.Assign(Value); }
TWatchSettings* TExWatch::Settings() const { return &d->settings; }
void TExWatch::SetSettings(const TWatchSettings* Value) { d->settings.Assign(Value); }
TDateTime TExWatch::Time() const { return d->time; }
bool TExWatch::AM() const { return d->am; }
TWatchStyle TExWatch::Style() const { return d->style; }
bool TExWatch::ShowAMPM() const { return d->showAMPM; }
bool TExWatch::ShowNumbers() const { return d->showNumbers; }
bool TExWatch::Animation() const { return d->animation; }
void TExWatch::SetAnimation(bool Value) { d->animation = Value; }
int TExWatch::AnimationFactor() const { return d->animationFactor; }
void TExWatch::SetAnimationFactor(int Value) { d->animationFactor = Value; }
TTimer* TExWatch::WatchTimer() const { return &d->watchTimer; }
TTimer* TExWatch::AnimationTimer() const { return &d->animationTimer; }
TTimer* TExWatch::SlideTimer() const { return &d->slideTimer; }

void TExWatch::SetShowAMPM(bool Value)
{
    if (d->showAMPM == Value)
        return;
    d->showAMPM = Value;
    paintAll();
}

void TExWatch::SetShowNumbers(bool Value)
{
    if (d->showNumbers == Value)
        return;
    d->showNumbers = Value;
    paintAll();
}

void TExWatch::SetStyle(TWatchStyle Value)
{
    if (d->style == Value)
        return;
    d->style = Value;
    const TWatchStyleSwitches s = ApplyWatchStyle(d->appearance, Value, width(), height());
    // A style may leave the animation settings alone, but it sets the AM/PM and number switches in
    // every case.
    if (s.SetsAnimation) {
        d->animation = s.Animation;
        d->animationFactor = s.AnimationFactor;
    }
    d->showAMPM = s.ShowAMPM;
    d->showNumbers = s.ShowNumbers;
    paintAll();
}

void TExWatch::SetComponentStyle(TExStyle AStyle) { ApplyWatchColorSet(d->appearance, AStyle); }

watchgeo::TWatchGeometry TExWatch::Geometry() const
{
    return watchgeo::WatchGeometry(TRect{0, 0, width(), height()}, d->appearance.Size(), d->appearance.BorderWidth());
}

TRect TExWatch::FaceRect() const { return Geometry().Face; }

TDateTime TExWatch::CurrentTime() const
{
    if (!d->settings.Auto())
        return d->time;
    // The offset is in minutes: 90 adds 90 / 1440 = 0.0625 of a day.
    return platform::ValueFromDateTime(Now()) + d->settings.TimeOffset() / 1440.0;
}

// Sets the time at once, without animation and without OnChange. A caller that wants the change
// reported calls fireChange itself.
void TExWatch::SetTime(TDateTime Value)
{
    if (Value == d->time)
        return;
    setTimeInternal(Value);
    repaintHands();
}

void TExWatch::setTimeInternal(TDateTime t)
{
    if (t == d->time)
        return;
    d->time = t;
    int h, m, s, ms;
    DecodeTime(t, h, m, s, ms);
    // The AM/PM state follows the hour here, and internalSet keeps that from starting a slide.
    const QScopedValueRollback<bool> internal(d->internalSet, true);
    setAM(h < 12);
}

void TExWatch::setAM(bool A)
{
    if (A == d->am)
        return;
    d->am = A;
    // A slide needs animation, a visible AM/PM box and a change that does not come from
    // setTimeInternal; a click on the box is such a change.
    if (d->animation && d->showAMPM && d->appearance.AMPMColor() != clNone && !d->internalSet) {
        const TRect box = AMPMRect();
        d->slideHeight = std::max(0, box.Height() - 2);
        d->slideFramesLeft = d->slideHeight;
        // The slide moves one pixel per frame, down to 0 for AM and up to slideHeight for PM. A
        // box 18 high takes 16 frames.
        d->slideY = A ? d->slideHeight : 0;
        d->slideToAM = A;
        d->sliding = d->slideFramesLeft > 0;
        d->slideTimer.SetEnabled(d->sliding);
    }
    paintAll();
}

void TExWatch::slideFrame()
{
    if (!d->sliding) {
        d->slideTimer.SetEnabled(false);
        return;
    }
    d->slideY += d->slideToAM ? -1 : 1;
    if (--d->slideFramesLeft <= 0) {
        d->sliding = false;
        d->slideTimer.SetEnabled(false);
        // The last frame repaints everything, since the sliding state has ended.
        paintAll();
        return;
    }
    repaintHands();
}

void TExWatch::fireChange()
{
    if (OnChange)
        OnChange(this);
}

void TExWatch::SetHour(int V)
{
    // Refused here rather than at an animation step, where it would escape
    // from the timer.
    if (V < 0 || V > 23)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    if (V == h)
        return;
    if (d->animation && !d->internalCall) {
        // Animated, this just records the target; the time moves in animationTick. Both hands
        // share one timer and hourAnimating says which one moves, so starting one ends the other's
        // animation where it stands.
        d->hourTo = quint8(V);
        d->hourAnimating = true;
        d->animationTimer.SetEnabled(true);
        return;
    }
    setHourDirect(V);
    fireChange();
}

void TExWatch::setHourDirect(int V)
{
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    setTimeInternal(EncodeTime(V, m, s, ms));
    repaintHands();
}

void TExWatch::SetMinute(int V)
{
    if (V >= 60)
        throw Exception(QStringLiteral("Invalid time"));
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    if (V == m)
        return;
    if (d->animation && !d->internalCall) {
        d->minuteTo = quint8(V);
        d->hourAnimating = false;
        // The starting minute is kept because setMinuteDirect uses it to tell a move forward past
        // the hour from a move back to 0.
        d->minuteFrom = quint8(m);
        d->animationTimer.SetEnabled(true);
        return;
    }
    if (!d->animation)
        d->minuteFrom = quint8(m);
    setMinuteDirect(V);
    fireChange();
}

void TExWatch::setMinuteDirect(int V)
{
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    // Reaching 0 from a start beyond minute 30 counts as passing the hour: 10:59 becomes 11:00 and
    // 23:59 becomes 0:00, while 10:20 goes back to 10:00. Clearing minuteFrom stops the hour from
    // advancing twice.
    if (V == 0 && d->minuteFrom > 30) {
        h = (h + 1) % 24;
        d->minuteFrom = 0;
    }
    setTimeInternal(EncodeTime(h, V, s, ms));
    repaintHands();
}

// One step of a running animation; the step that reaches the target reports
// the change.
void TExWatch::animationTick()
{
    if (!d->animation) {
        d->animationTimer.SetEnabled(false);
        return;
    }
    const int factor = std::max(1, d->animationFactor);
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    if (d->hourAnimating) {
        const int target = d->hourTo;
        if (h != target) {
            // The step is the remaining distance divided by the factor, so the hand slows near its
            // target. At least 1 guarantees progress, and a factor of at least 1 means no
            // overshoot.
            const int step = std::max(1, Nearest(std::abs(target - h) / double(factor)));
            setHourDirect(h < target ? h + step : h - step);
            DecodeTime(CurrentTime(), h, m, s, ms);
        }
        if (h == target) {
            d->animationTimer.SetEnabled(false);
            fireChange();
        }
        return;
    }
    const int target = d->minuteTo;
    if (m != target) {
        // From beyond minute 30 the way to 0 leads forward through 59. With m = 50 and factor 10
        // the step is 1, and the step that reaches 60 is written as 0, which advances the hour.
        const bool forwardToZero = target == 0 && m > 30;
        const int step = std::max(1, Nearest((forwardToZero ? 60 - m : std::abs(target - m)) / double(factor)));
        int next = m >= target && !forwardToZero ? m - step : m + step;
        if (next >= 60)
            next = 0;
        setMinuteDirect(next);
        DecodeTime(CurrentTime(), h, m, s, ms);
    }
    if (m == target) {
        d->animationTimer.SetEnabled(false);
        fireChange();
    }
}

void TExWatch::HandleKey(Word Key)
{
    if (d->settings.Auto())
        return;
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    // Runs a change with internalCall set, which makes SetHour apply it at once instead of
    // animating.
    const auto direct = [this](auto&& change) {
        const QScopedValueRollback<bool> internal(d->internalCall, true);
        change();
    };
    switch (Key) {
    case 'A':
        if (h >= 12)
            SetHour(h - 12);
        break;
    case 'P':
        if (h < 12)
            SetHour(h + 12);
        break;
    case VK_PRIOR:
        // An animation from 23 to 0 would run the hour hand backwards through the whole day, so
        // the wrap is direct. The step from 0 to 23 below has the same reason.
        if (h == 23)
            direct([this] { SetHour(0); });
        else
            SetHour(h + 1);
        break;
    case VK_NEXT:
        if (h == 0)
            direct([this] { SetHour(23); });
        else
            SetHour(h - 1);
        break;
    case VK_END:
        SetMinute(0);
        break;
    case VK_HOME:
        direct([this] { SetHour(12); });
        break;
    case VK_LEFT:
        if (m == 0) {
            // Hour and minute change together, 10:00 to 9:59, because SetMinute(59) would keep the
            // hour. SetTime is silent, so the change is reported separately.
            SetTime(EncodeTime(h == 0 ? 23 : h - 1, 59, s, ms));
            fireChange();
        } else {
            SetMinute(m - 1);
        }
        break;
    case VK_RIGHT:
        // From 59 the target 0 is reached forwards, and setMinuteDirect carries the hour.
        SetMinute(m == 59 ? 0 : m + 1);
        break;
    default:
        break;
    }
}

void TExWatch::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (d->settings.Auto())
        return;
    const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
    const watchgeo::TWatchGeometry g = Geometry();
    const QRegion face(QRect(g.Face.Left, g.Face.Top, g.Face.Width(), g.Face.Height()), QRegion::Ellipse);
    // Clicks outside the round face set the minute, clicks inside set the hour. The AM/PM box is
    // tested before the hour because its clicks would otherwise be read as one.
    if (!face.contains(QPoint(x, y))) {
        SetMinute(watchgeo::PointToMinute(g, x, y));
        return;
    }
    const TRect box = AMPMRect();
    if (d->showAMPM && x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) {
        // Called before the hour changes, while internalSet is false, so the slide can start. The
        // hour change then finds the AM/PM state already right.
        if (d->animation)
            setAM(!d->am);
        int h, m, s, ms;
        DecodeTime(d->time, h, m, s, ms);
        const int V = h < 12 ? h + 12 : h - 12;
        // An hour animation still running now aims at the new hour, so its next tick ends it
        // instead of pulling the hour back.
        d->hourTo = quint8(V);
        const QScopedValueRollback<bool> internal(d->internalCall, true);
        SetHour(V);
        return;
    }
    // The dial shows twelve hours, so the present AM/PM state decides which half of the day is
    // meant.
    SetHour(watchgeo::PointToHour(g, x, y, d->am));
}

void TExWatch::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    const TRect box = AMPMRect();
    const QPoint p = e->position().toPoint();
    // The same box test as for a click, with right and bottom edges excluded, so the hand cursor
    // shows exactly where a click switches AM/PM.
    if (d->showAMPM && p.x() >= box.Left && p.x() < box.Right && p.y() >= box.Top && p.y() < box.Bottom)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TExWatch::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    paintAll();
}

void TExWatch::settingsChanged()
{
    const bool automatic = d->settings.Auto();
    d->watchTimer.SetEnabled(automatic);
    if (automatic) {
        d->time = platform::ValueFromDateTime(Now());
        int h, m, s, ms;
        DecodeTime(d->time, h, m, s, ms);
        // Assigned directly, not through setAM, so switching to the clock starts no slide.
        d->am = h < 12;
    }
    paintAll();
}

void TExWatch::clockTick()
{
    int h, m, s, ms;
    DecodeTime(CurrentTime(), h, m, s, ms);
    // Crossing noon or midnight changes the AM/PM sign, which needs a full repaint; other ticks
    // redraw just the hands.
    if (d->am != (h < 12)) {
        d->am = h < 12;
        paintAll();
        return;
    }
    repaintHands();
}
