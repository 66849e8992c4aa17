#pragma once

// The state of TExWatch, shared by its logic and its painting.

#include "grid/dropdown/watch/ExWatch.h"
#include "platform/ui/window/Timer.h"

#include <QtGui/QImage>

struct TExWatch::Data {
    TWatchAppearance appearance;
    TWatchSettings settings;
    TDateTime time = 0;
    QImage cache;
    bool cacheValid = false;
    TTimer watchTimer;
    bool animation = true;
    int animationFactor = 10;
    TTimer animationTimer;
    quint8 hourTo = 0;
    quint8 minuteTo = 0;
    quint8 minuteFrom = 0;
    bool hourAnimating = false;
    bool internalCall = false;
    bool am = true;
    bool showAMPM = true;
    bool showNumbers = true;
    bool internalSet = false;
    TWatchStyle style = wsClassic;
    // The AM/PM slide: the strip window's top, frames to go, direction.
    TTimer slideTimer;
    bool sliding = false;
    bool slideToAM = false;
    int slideY = 0;
    int slideHeight = 0;
    int slideFramesLeft = 0;
};
