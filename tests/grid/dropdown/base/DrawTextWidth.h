#pragma once

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace dropdowntest {

// The width DrawText gives a single line of text in a font: what the pop-ups'
// column widths must match.
inline int DrawTextWidth(const TFont& font, const QString& text)
{
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    canvas.SetFont(font);
    TRect r{0, 0, 1000, 500};
    DrawText(canvas, text, r, DT_CALCRECT | DT_SINGLELINE);
    return r.Width();
}

} // namespace dropdowntest
