// The 0.1 mm mapping mode of the canvas: every point converted on its own, y
// upwards, sizes and font heights in 0.1 mm, text upright.

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "tests/support/CanvasPixels.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// The canvas draws on the image through a pointer, so Image must stay declared before Canvas.
struct Surface {
    QImage Image{400, 400, QImage::Format_RGB32};
    TCanvas Canvas{&Image};
    Surface() { Image.fill(Qt::white); }
};

} // namespace

TEST(CanvasMapping, ConvertsPointsBothWays)
{
    Surface s;
    EXPECT_EQ(s.Canvas.MapMode(), MM_TEXT);
    EXPECT_EQ(s.Canvas.LogPixelsX(), 96);
    EXPECT_EQ(s.Canvas.LogPixelsY(), 96);
    EXPECT_EQ(s.Canvas.SetMapMode(MM_LOMETRIC), MM_TEXT);
    struct Case {
        TPoint Logical;
        TPoint Device;
    };
    // 254 tenths of a millimetre are one inch: 96 pixels.
    const Case cases[] = {{{0, 0}, {0, 0}}, {{254, -254}, {96, 96}}, {{127, -508}, {48, 192}}, {{-254, 254}, {-96, -96}}};
    // Device = logical * 96 / 254 with y negated: (127, -508) becomes (48, 192). The clip box
    // below goes the other way: 400 * 254 / 96 = 1058.3, rounded to 1058.
    for (const Case& c : cases) {
        EXPECT_EQ(s.Canvas.LPtoDP(c.Logical), c.Device) << c.Logical.X << "," << c.Logical.Y;
        EXPECT_EQ(s.Canvas.DPtoLP(c.Device), c.Logical) << c.Device.X << "," << c.Device.Y;
    }
    // The clip box: the whole image, its bottom below the top.
    EXPECT_EQ(s.Canvas.ClipRect(), (TRect{0, 0, 1058, -1058}));
    s.Canvas.SetMapMode(MM_TEXT);
    EXPECT_EQ(s.Canvas.LPtoDP(TPoint{10, 20}), (TPoint{10, 20}));
}

TEST(CanvasMapping, ShapesLandOnTheirPixels)
{
    Surface s;
    s.Canvas.SetMapMode(MM_LOMETRIC);
    s.Canvas.Brush()->SetColor(clRed);
    // One inch from the corner to two inches: pixels 96 to 192 both ways.
    s.Canvas.FillRect({254, -254, 508, -508});
    s.Canvas.Pen()->SetColor(clBlue);
    // 762 tenths of a millimetre are three inches, so the line runs along pixel row 288.
    s.Canvas.MoveTo(0, -762);
    s.Canvas.LineTo(254, -762);
    // Back to pixels before counting, as the boxes below are given in pixels.
    s.Canvas.SetMapMode(MM_TEXT);
    EXPECT_EQ(testsupport::CountPixels(s.Canvas, clRed, {96, 96, 192, 192}), 96 * 96);
    EXPECT_EQ(testsupport::CountPixels(s.Canvas, clRed, {0, 0, 400, 96}), 0);
    // The end point at x = 96 is not drawn, which leaves pixels 0 to 95.
    EXPECT_EQ(testsupport::CountPixels(s.Canvas, clBlue, {0, 288, 96, 289}), 96);
}

TEST(CanvasMapping, FontHeightsAndTextInTenthsOfMillimetres)
{
    Surface s;
    s.Canvas.Font()->SetName(QStringLiteral("Tahoma"));
    s.Canvas.Font()->SetHeight(-13);
    // Sizes measured in pixels first, as the yardstick for the same font in tenths of a
    // millimetre.
    const int pixels = s.Canvas.TextHeight(QStringLiteral("gh"));
    const int pixelWidth = s.Canvas.TextWidth(QStringLiteral("Wide text"));
    s.Canvas.SetMapMode(MM_LOMETRIC);
    // -34 tenths of a millimetre are 13 pixels at 96 dpi.
    s.Canvas.Font()->SetHeight(-34);
    // The allowance of 3 tenths is little more than one pixel, which is about 2.6 tenths.
    EXPECT_NEAR(s.Canvas.TextHeight(QStringLiteral("gh")), pixels * 254.0 / 96, 3);
    EXPECT_NEAR(s.Canvas.TextWidth(QStringLiteral("Wide text")), pixelWidth * 254.0 / 96, 3);
    s.Canvas.Brush()->SetStyle(bsClear);
    s.Canvas.TextOut(254, -254, QStringLiteral("Wide text"));
    // With y upwards the bottom is the smaller number, and the measured height comes out negative.
    TRect r{254, -508, 1000, -700};
    const int height = DrawText(s.Canvas, QStringLiteral("Wide text"), r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_LT(height, 0);
    EXPECT_EQ(r.Top - r.Bottom, -height);
    EXPECT_NEAR(r.Right - r.Left, pixelWidth * 254.0 / 96, 4);
    // The ink is searched in pixels, down to row 180. The measured rectangle starts lower, at row
    // 192, so the search concerns the text drawn by TextOut.
    s.Canvas.SetMapMode(MM_TEXT);
    // Upright: wider than high, starting at (96, 96).
    const QRect ink = testsupport::inkBox(s.Image, QRect(0, 0, 400, 180));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), 96, 3);
    EXPECT_GE(ink.top(), 96);
    EXPECT_GT(ink.width(), 3 * ink.height());
}
