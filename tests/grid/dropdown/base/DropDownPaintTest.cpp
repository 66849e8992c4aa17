/*
 * Checks the pop-up's drawing helpers by their results: returned colours, measured text and pixels
 * read back after painting. The colour tests are plain calls, while the drawing tests paint
 * through a canvas bound to an image in memory, so no window is shown. Canvas and image share the
 * same pixels, so a test can draw through one and read through the other. The image has to be
 * white before a search for ink, or earlier drawing would be counted too.
 */
#include "grid/dropdown/base/DropDownPaint.h"

#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/support/CanvasPixels.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    TColor c1, c2;
    int percent;
    TColor expected;
};

TEST(DropDownColours, BlendMixesChannelsAndKeepsEndsUnresolved)
{
    // The percentage is the weight of the first colour: 20 percent black leaves 80 percent white,
    // which is 204 or 0xCC in each channel. At 100 and at 0 one colour is returned as it was
    // given, so clBtnFace stays a system colour. In the last case 127.5 becomes 128, or 0x80.
    const ColourCase cases[] = {
        {clBlack, clWhite, 20, 0xCCCCCC},
        {clBtnFace, clWhite, 100, clBtnFace},
        {clWhite, clBtnFace, 0, clBtnFace},
        {0x0000FF, 0xFF0000, 50, 0x800080},
    };
    for (const ColourCase& c : cases)
        EXPECT_EQ(BlendColor(c.c1, c.c2, c.percent), c.expected) << c.percent;
}

TEST(DropDownColours, ShadeDarkensLiftsZeroChannelsAndRoundsHalvesToEven)
{
    // Red is the low byte of a TColor and blue the high one. Red 255 less 50 percent is 127.5,
    // rounded to 128 (0x80); a zero blue cannot be scaled, so its 30 is taken as the value itself
    // (0x1E).
    EXPECT_EQ(ShadeColor(0x0080FF, -50, 0, 30), TColor(0x1E8080));
    // Red 225 less 10 percent is 202.5 and goes to the even 202 (0xCA), where rounding halves up
    // would give 0xCB. Green 240 gives 216 (0xD8).
    EXPECT_EQ(ShadeColor(0xF5F0E1, -10, -10, 0), TColor(0xF5D8CA));
    EXPECT_EQ(ShadeColor(0xF9D2B2, -10, -10, 0), TColor(0xF9BDA0));
}

class DropDownPaintTest : public ::testing::Test {
protected:
    QImage image{200, 40, QImage::Format_RGB32};
    // Declared after the image because it is built on the image's address, and members are
    // constructed in the order of declaration.
    TCanvas canvas{&image};
    void SetUp() override { image.fill(Qt::white); }
};

TEST_F(DropDownPaintTest, FitTextKeepsAFittingTextAndShortensWithEllipsisBelowTheWidth)
{
    const QString text = QStringLiteral("A rather long caption");
    const int full = MeasureText(&canvas, text).cx;
    // A width equal to the text's own still counts as fitting, while the shortened text below must
    // be narrower than the limit.
    EXPECT_EQ(FitText(&canvas, text, full, true), text);
    const QString cut = FitText(&canvas, text, full / 2, true);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_LT(MeasureText(&canvas, cut).cx, full / 2);
    EXPECT_EQ(FitText(&canvas, text, 1, true), text) << "nothing fits, not even the ellipsis";
    EXPECT_EQ(MeasureText(&canvas, QString()).cx, 0);
    EXPECT_EQ(MeasureText(&canvas, QString()).cy, 0);
}

TEST_F(DropDownPaintTest, ImageAndTextCentredWithoutImageElseImageAtFourAndCaptionEightAfter)
{
    canvas.Font()->SetColor(clBlack);
    DrawImageAndText(&canvas, TRect{0, 0, 200, 40}, QStringLiteral("Caption"), nullptr, -1);
    const QRect centred = testsupport::inkBox(image, QRect(0, 0, 200, 40));
    EXPECT_NEAR(centred.center().x(), 100, 2);

    image.fill(Qt::white);
    TImageList images(16, 16);
    TBitmap red(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect{0, 0, 16, 16});
    images.Add(&red);
    DrawImageAndText(&canvas, TRect{10, 0, 200, 40}, QStringLiteral("Caption"), &images, 0);
    // The image starts 4 pixels inside the rectangle, at 10 + 4 = 14, and centred in 40 rows its
    // 16 rows begin at 12, so this is its top left pixel.
    EXPECT_EQ(QColor(image.pixel(14, 12)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(13, 12)), QColor(Qt::white));
    // The search starts at 31, past the icon's last column 29, so that only the caption's ink is
    // found.
    const QRect text = testsupport::inkBox(image, QRect(31, 0, 169, 40));
    EXPECT_GE(text.left(), 10 + 16 + 8);
    EXPECT_LE(text.left(), 10 + 16 + 8 + 2);
}

TEST_F(DropDownPaintTest, GradientBoxFillsFlatOrBandedAndOutlines)
{
    // With clNone as the second colour the fill is flat. The right and bottom of the rectangle are
    // exclusive, so the outline's last pixel is (19, 19).
    DrawGradientBox(&canvas, TRect{0, 0, 20, 20}, clRed, clNone, clBlack, 1, gdVertical);
    EXPECT_EQ(canvas.Pixels(10, 10), clRed);
    EXPECT_EQ(canvas.Pixels(0, 10), clBlack);
    EXPECT_EQ(canvas.Pixels(19, 19), clBlack);
    DrawGradientBox(&canvas, TRect{40, 0, 201, 20}, clBlack, clWhite, clNone, 1, gdHorizontal);
    EXPECT_EQ(canvas.Pixels(40, 10), clBlack);
    // Column 190 is 150 of 161 pixels along the ramp from black to white, so its red must be high.
    EXPECT_GT(GetRValue(canvas.Pixels(190, 10)), 200);
    DrawGradientBox(nullptr, TRect{0, 0, 1, 1}, clRed, clNone, clNone, 0, gdVertical);
}

TEST_F(DropDownPaintTest, TransparentGlyphLeavesItsCornerColourOnTheBackground)
{
    TBitmap glyph(8, 8);
    glyph.Canvas()->Brush()->SetColor(clFuchsia);
    glyph.Canvas()->FillRect(TRect{0, 0, 8, 8});
    glyph.Canvas()->Brush()->SetColor(clBlue);
    glyph.Canvas()->FillRect(TRect{2, 2, 6, 6});
    // The glyph's corner is fuchsia, which makes fuchsia the transparent colour; (13, 13) falls on
    // glyph pixel (3, 3), inside the blue square.
    DrawTransparentGlyph(&canvas, &glyph, clBtnFace, TRect{10, 10, 18, 18});
    EXPECT_EQ(canvas.Pixels(10, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(canvas.Pixels(13, 13), clBlue);
}

TEST(DropDownText, FoldCaseAndMarkupCaption)
{
    EXPECT_EQ(FoldCase(QStringLiteral("abc"), true), QStringLiteral("abc"));
    EXPECT_EQ(FoldCase(QStringLiteral("abc"), false), QStringLiteral("ABC"));
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // Empty markup must give a zero width, and the null arguments must be accepted.
    const TPoint none = DrawMarkupCaption(&canvas, QString(), TRect{0, 0, 200, 40}, nullptr, true, nullptr);
    EXPECT_EQ(none.X, 0);
    const TPoint size = DrawMarkupCaption(&canvas, QStringLiteral("<b>Bold</b>"), TRect{0, 0, 200, 40}, nullptr, true, nullptr);
    EXPECT_GT(size.X, 10);
    EXPECT_GT(size.Y, 8);
    EXPECT_FALSE(testsupport::inkBox(image, QRect(0, 0, 200, 40)).isEmpty());
}

}  // namespace
