#pragma once

// Cell positions in the find tests' failure messages as (column, row).

#include "platform/ui/paint/Geometry.h"

#include <ostream>

inline void PrintTo(const TPoint& p, std::ostream* os) { *os << '(' << p.X << ", " << p.Y << ')'; }
