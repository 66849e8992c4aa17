#pragma once

// Small drawing steps the painters of the grid family share.

#include "platform/ui/paint/Canvas.h"

#include <cmath>

namespace paintbasics {

// A computed length or position as whole pixels, halves to the even neighbour.
inline int nearest(double x)
{
    return int(std::nearbyint(x));
}

// Pen and brush in one colour, for shapes filled in the colour of their outline.
inline void penAndBrush(TCanvas* canvas, TColor color)
{
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
}

} // namespace paintbasics
