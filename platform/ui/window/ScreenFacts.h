#pragma once

// The screen facts pop-up windows are placed by: the height of the primary
// screen and the work area (the screen less its panels) of the monitor nearest
// to a point. Tests put in monitors of their own.

#include "platform/ui/paint/Geometry.h"

#include <memory>

namespace platform {

class ScreenFacts {
 public:
  virtual ~ScreenFacts() = default;
  virtual int PrimaryScreenHeight() const;
  // The work area of the monitor holding p, else of the one closest to it.
  virtual TRect NearestWorkArea(const TPoint& p) const;
};

const ScreenFacts& Screens();
// Replaces the facts (tests); nullptr returns to the toolkit's screens.
void SetScreenFactsForTesting(std::shared_ptr<ScreenFacts> facts);

}  // namespace platform
