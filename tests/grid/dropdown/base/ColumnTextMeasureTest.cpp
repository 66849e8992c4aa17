// The column text widths of the lookup pop-ups are DrawText's single-line
// widths, measured once or remembered, in each font.

#include "grid/dropdown/base/ColumnTextMeasure.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

namespace {

int drawTextWidth(const TFont& font, const QString& text)
{
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    canvas.SetFont(font);
    TRect r{0, 0, 1000, 500};
    DrawText(canvas, text, r, DT_CALCRECT | DT_SINGLELINE);
    return r.Width();
}

TEST(ColumnTextMeasure, LineWidthIsDrawTextsSingleLineWidthInEachFont)
{
    TFont small, large;
    small.SetName(QStringLiteral("Tahoma"));
    small.SetSize(8);
    large.SetName(QStringLiteral("Tahoma"));
    large.SetSize(14);
    const QString texts[] = {QString(), QStringLiteral("Berlin 12"), QStringLiteral("a\tb"),
                             QStringLiteral("&Save"), QStringLiteral("Salt && pepper"), QStringLiteral("  wide  "),
                             QStringLiteral("two\nlines"), QStringLiteral("\u00e4\u00f6\u00fc \u20ac")};
    TColumnTextMeasure measure;
    for (const TFont* font : {&small, &large, &small}) {
        measure.SetFont(*font);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(measure.LineWidth(text), drawTextWidth(*font, text));
            EXPECT_EQ(measure.LineWidth(text), drawTextWidth(*font, text)) << "remembered";
        }
    }
    EXPECT_LT(drawTextWidth(small, QStringLiteral("&Save")), drawTextWidth(small, QStringLiteral("&&Save")))
        << "the prefix is taken out";
}

}  // namespace
