#pragma once

// The stateless drawing and text routines of the drop-down family: gradient
// boxes, image and caption, a glyph with its background colour made
// transparent, text measuring and shortening, markup captions and the case
// folding of look-ups. The stepped gradient is PaintStepGradient of the
// painters; colour blending and shading live with the looks.

#include "grid/foundation/styles/DropDownAppearance.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "platform/ui/paint/Geometry.h"

#include <QtCore/QString>

class QWidget;
class TBitmap;
class TCanvas;
class TImageList;

// An 80-band gradient when ColorTo is set, else a flat fill when Color is set;
// then an outline of BorderWidth pixels unless BorderColor is clNone.
void DrawGradientBox(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor BorderColor,
                     int BorderWidth, TGradientDirection Direction);
// A centred caption without image; with one, the image at R.Left + 4 and the
// caption left-aligned 8 pixels after it. One line, end ellipsis.
void DrawImageAndText(TCanvas* Canvas, TRect R, const QString& Caption, TImageList* Images, int ImageIndex);
// The glyph on BackColor at R, its top-left pixel's colour left out.
void DrawTransparentGlyph(TCanvas* Canvas, const TBitmap* Glyph, TColor BackColor, const TRect& R);
// One line's width and height; (0, 0) for an empty text.
TSize MeasureText(TCanvas* Canvas, const QString& Text);
// Text itself when it fits MaxWidth, else the longest start (with "...") that
// measures less than MaxWidth; Text again when none does.
QString FitText(TCanvas* Canvas, const QString& Text, int MaxWidth, bool Ellipsis);
// Draws markup into R and returns the text's width and height; (0, 0) and no
// drawing for an empty text.
TPoint DrawMarkupCaption(TCanvas* Canvas, const QString& Text, const TRect& R, TImageList* Images, bool NoWrap,
                         QWidget* Window);
// The width and height DrawMarkupCaption would give, drawing nothing.
TPoint MeasureMarkupCaption(TCanvas* Canvas, const QString& Text, const TRect& R, TImageList* Images, bool NoWrap);
// Text itself when case-sensitive, else upper-cased by the locale.
QString FoldCase(const QString& Text, bool CaseSensitive);
