#pragma once

// TExWatch: an analogue watch that shows a time of day and lets the user set
// it. A click inside the face sets the hour, outside it (on the control) the
// minute, on the AM/PM box it moves the hour by twelve; keys its owner
// forwards (HandleKey) step the hour and minute. Hand changes can run as an
// animation on a 1 ms timer. In the automatic mode of its settings it runs as
// a clock of the local time (platform Now()) on a 100 ms timer and takes no
// input. The face, marks, numbers and AM/PM box are kept in a background
// cache; hand changes draw only the hands over a copy of it.
//
// OnChange fires once for every change the user makes: at once without
// animation, at the step that reaches the target with it. The AM/PM slide
// runs its frames, one pixel each, on a 10 ms timer instead of blocking the
// event loop.

#include "grid/dropdown/watch/ExWatchAppearance.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/paint/Geometry.h"

#include <QtWidgets/QWidget>

#include <memory>

class TCanvas;
class TTimer;
using TDateTime = double;

namespace watchgeo {

// Face rectangle, centre, radius and mark radius of a client rectangle.
struct TWatchGeometry {
    TRect Face;
    int cx = 0, cy = 0, r = 0, ro = 0;
};
TWatchGeometry WatchGeometry(const TRect& Client, int Size, int BorderWidth);
// The point at distance k in direction theta (degrees clockwise from twelve).
TPoint PointAt(const TWatchGeometry& G, double k, double theta);
int PointToMinute(const TWatchGeometry& G, int x, int y);
int PointToHour(const TWatchGeometry& G, int x, int y, bool AM);

}  // namespace watchgeo

namespace watchtime {
// The time value of (h, m, s, ms); throws EConvertError "Invalid argument to
// time encode" for a part out of range.
TDateTime EncodeTime(int h, int m, int s, int ms);
// The time of day of a value.
void DecodeTime(TDateTime t, int& h, int& m, int& s, int& ms);
}  // namespace watchtime

class TExWatch : public QWidget, public platform::TControl, public TObject, public IExStyle {
public:
    explicit TExWatch(QWidget* AOwner = nullptr);
    ~TExWatch() override;

    TWatchAppearance* Appearance() const;
    void SetAppearance(const TWatchAppearance* Value);
    TWatchSettings* Settings() const;
    void SetSettings(const TWatchSettings* Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    // The shown time: the local time plus the offset in automatic mode.
    TDateTime CurrentTime() const;
    void SetHour(int V);
    // Throws "Invalid time" for 60 or more.
    void SetMinute(int V);
    void HandleKey(Word Key);
    void SetComponentStyle(TExStyle AStyle) override;
    TWatchStyle Style() const;
    void SetStyle(TWatchStyle Value);
    bool ShowAMPM() const;
    void SetShowAMPM(bool Value);
    bool ShowNumbers() const;
    void SetShowNumbers(bool Value);
    bool Animation() const;
    void SetAnimation(bool Value);
    int AnimationFactor() const;
    void SetAnimationFactor(int Value);
    bool AM() const;

    TRect FaceRect() const;
    watchgeo::TWatchGeometry Geometry() const;
    // (-1, -1, -1, -1) without ShowAMPM.
    TRect AMPMRect() const;
    // The timers, so that their owners (and tests) can see and step them.
    TTimer* WatchTimer() const;
    TTimer* AnimationTimer() const;
    TTimer* SlideTimer() const;

    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    // ExWatch.cpp: the time and its changes.
    void setTimeInternal(TDateTime t);
    void setAM(bool A);
    void setHourDirect(int V);
    void setMinuteDirect(int V);
    void animationTick();
    void settingsChanged();
    void clockTick();
    void slideFrame();
    void fireChange();
    // ExWatchPaint.cpp: the cache and the hands.
    void paintAll();
    void repaintHands();
    void drawBackground(TCanvas& C) const;
    void drawTickMarks(TCanvas& C) const;
    void drawNumbers(TCanvas& C) const;
    void drawAMPM(TCanvas& C) const;
    void drawHands(TCanvas& C) const;
    void drawCenterPoint(TCanvas& C) const;
    void drawSlideFrame(TCanvas& C) const;
    struct Data;
    std::unique_ptr<Data> d;
};
