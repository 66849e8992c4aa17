#pragma once

// Copying a bitmap's pixels stretched into a rectangle of a canvas, with a
// raster operation, on a screen, an image, a preview or a printer canvas.

#include "platform/ui/paint/Geometry.h"

class TBitmap;
class TCanvas;

// Raster operations: the bitmap as it is, ANDed, ORed or XORed with what the
// canvas shows.
inline constexpr unsigned SRCCOPY = 0x00CC0020;
inline constexpr unsigned SRCPAINT = 0x00EE0086;
inline constexpr unsigned SRCAND = 0x008800C6;
inline constexpr unsigned SRCINVERT = 0x00660046;

// The bitmap's pixels, opaque, stretched into R (logical units of the canvas).
// Surfaces that hold pixels combine them exactly. A printer or PDF document
// cannot read back what it shows: there the pixels the operation would leave
// unchanged (white under AND, black under OR and XOR) are left out and the
// others laid on top, which is exact for the masks and pictures that
// transparent bitmaps and icons are printed with. An unknown operation copies.
void StretchBitmapToCanvasRop(TCanvas* Canvas, const TRect& R, const TBitmap* Bitmap, unsigned Rop);
inline void StretchBitmapToCanvas(TCanvas* Canvas, const TRect& R, const TBitmap* Bitmap)
{
    StretchBitmapToCanvasRop(Canvas, R, Bitmap, SRCCOPY);
}
