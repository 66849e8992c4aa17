#pragma once

// The colour the style painter tests fill their image with before drawing, so
// that whatever a painter draws differs from it.

#include "platform/ui/paint/Colors.h"

namespace styletest {

inline constexpr TColor kBackground = RGB(1, 2, 3);

} // namespace styletest
