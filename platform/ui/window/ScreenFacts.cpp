/*
 * Answers placement queries from the toolkit's screens, or from a replacement object that
 * Screens() prefers while one is set.
 */
#include "platform/ui/window/ScreenFacts.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <climits>

namespace platform {

namespace {

std::shared_ptr<ScreenFacts>& replaced() {
  static std::shared_ptr<ScreenFacts> facts;
  return facts;
}

// Sums the horizontal and vertical gaps, each 0 within the edges: with a right edge of 99, x = 109
// in the same rows gives 10.
int distanceTo(const QRect& r, const QPoint& p) {
  const int dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
  const int dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
  return dx + dy;
}

}  // namespace

int ScreenFacts::PrimaryScreenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

TRect ScreenFacts::NearestWorkArea(const TPoint& p) const {
  const QPoint at(p.X, p.Y);
  const QScreen* best = nullptr;
  int bestDistance = INT_MAX;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const int distance = distanceTo(screen->geometry(), at);
    // The strict comparison keeps the first screen listed on a tie.
    if (distance < bestDistance) {
      best = screen;
      bestDistance = distance;
    }
  }
  if (!best) return TRect{0, 0, 0, 0};
  const QRect area = best->availableGeometry();
  // QRect's right() is left + width - 1, so adding 1 gives an exclusive edge: left 0 and width
  // 1920 yield 1920.
  return TRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
}

const ScreenFacts& Screens() {
  static const ScreenFacts toolkit;
  return replaced() ? *replaced() : toolkit;
}

void SetScreenFactsForTesting(std::shared_ptr<ScreenFacts> facts) { replaced() = std::move(facts); }

}  // namespace platform
