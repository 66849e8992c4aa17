/*
 * Stretches a bitmap into a logical rectangle of a canvas, combining it with what is already
 * there. The rectangle is converted to device pixels first; then a raster surface gets a true
 * bitwise composition, while other paint engines get an image whose neutral pixels were made
 * transparent. The painter's state is saved and restored around the drawing.
 */
#include "grid/services/printing/ExGridPrintBitmap.h"

#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QImage>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>

#include <algorithm>

namespace {

QPainter::CompositionMode rasterComposition(unsigned Rop)
{
    switch (Rop) {
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

// For a surface that cannot read back what it shows: the pixels that leave
// the canvas as it is under the operation (white under AND, black under OR
// and XOR) become see-through, the others are laid on top.
QImage keyedForPaper(const QImage& Pixels, unsigned Rop)
{
    if (Rop != SRCAND && Rop != SRCPAINT && Rop != SRCINVERT)
        return Pixels;
    const QRgb key = Rop == SRCAND ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    // The format needs an alpha channel, since a pixel set to 0 below has to mean fully
    // transparent and not black.
    QImage keyed = Pixels.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return keyed;
}

} // namespace

void StretchBitmapToCanvasRop(TCanvas* Canvas, const TRect& R, const TBitmap* Bitmap, unsigned Rop)
{
    if (!Canvas || !Bitmap || Bitmap->Empty())
        return;
    QPainter* painter = Canvas->painter();
    if (!painter)
        return;
    const TRect corners = Canvas->LPtoDP(R);
    // Logical y may grow upwards, so the corners can arrive swapped. QRect's corner points are
    // inclusive, hence the -1: edges 10 and 20 cover pixels 10 to 19.
    const QRect target(QPoint(std::min(corners.Left, corners.Right), std::min(corners.Top, corners.Bottom)),
                       QPoint(std::max(corners.Left, corners.Right) - 1, std::max(corners.Top, corners.Bottom) - 1));
    if (target.isEmpty())
        return;
    // Drops the alpha channel, so the raster operation works on plain colours.
    const QImage pixels = Bitmap->pixels().convertToFormat(QImage::Format_RGB32);
    const QPaintEngine* engine = painter->paintEngine();
    const bool holdsPixels = engine && engine->type() == QPaintEngine::Raster;
    painter->save();
    // Smoothing would mix neighbouring pixels into greys, which a black and white mask must not
    // contain.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (holdsPixels) {
        painter->setCompositionMode(rasterComposition(Rop));
        painter->drawImage(target, pixels);
    } else {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->drawImage(target, keyedForPaper(pixels, Rop));
    }
    painter->restore();
}
