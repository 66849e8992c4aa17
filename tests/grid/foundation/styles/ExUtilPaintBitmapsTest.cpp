/*
 * Checks the named pictures and the two ways of drawing them with a transparent key colour.
 * LoadBitmapResource turns a name into an image or throws; the transparent drawing calls take the
 * colour of the picture's top-left pixel as the key and replace it with a given background. The
 * picture tests therefore insist on a fuchsia corner, while the drawing tests look at a canvas
 * prefilled with kBackground to tell replaced pixels from untouched ones. The combo box set is
 * compared with the same resources loaded by name.
 */
#include "grid/foundation/styles/ComboBoxX.h"
#include "grid/foundation/styles/ExUtilPaintBitmaps.h"

#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/grid/foundation/styles/StyleTestColors.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using styletest::kBackground;

TEST(BitmapResources, EveryNamedPictureHasItsSizeAndAKeyCorner) {
  const struct {
    const char* name;
    int width, height;
  } cases[] = {{"ESGLEAFCLOSE", 9, 9},  {"ESGLEAFOPEN", 9, 9},   {"XPNODEC", 9, 9},      {"XPNODEO", 9, 9},
               {"CBX_BMP_EDIT", 13, 11}, {"CBX_BMP_NEW", 13, 11}, {"CBX_BMP_NEW_D", 13, 11},
               {"CBX_BMP_DEL", 13, 11},  {"CBX_BMP_DEL_D", 13, 11}, {"CBX_BMP_UP", 13, 11},
               {"CBX_BMP_DOWN", 13, 11}, {"CBX_BMP_PINS", 52, 11}, {"METROCHECKON", 16, 16},
               {"METROCHECKOFF", 16, 16}, {"METRORADIOON", 16, 16}, {"METRORADIOOFF", 16, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = LoadBitmapResource(QString::fromLatin1(c.name));
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    // Transparent drawing reads its key from this very pixel. A picture with another colour here
    // would lose that colour and keep its fuchsia.
    EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), clFuchsia);
    // Every picture shows something besides its key colour.
    int drawn = 0;
    // Each comparison adds 0 or 1, so drawn ends as the number of pixels that would remain
    // visible.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) drawn += FromQColor(image.pixelColor(x, y)) != clFuchsia;
    EXPECT_GT(drawn, 8);
  }
  // Open and closed tree buttons differ by the plus's upright stroke.
  EXPECT_NE(LoadBitmapResource(QStringLiteral("ESGLEAFCLOSE")), LoadBitmapResource(QStringLiteral("ESGLEAFOPEN")));
  EXPECT_NE(LoadBitmapResource(QStringLiteral("CBX_BMP_UP")), LoadBitmapResource(QStringLiteral("CBX_BMP_DOWN")));
}

TEST(BitmapResources, NamesMatchWithoutRegardToCase) {
  EXPECT_EQ(LoadBitmapResource(QStringLiteral("metrocheckon")), LoadBitmapResource(QStringLiteral("METROCHECKON")));
  EXPECT_EQ(LoadBitmapResource(QStringLiteral("EsgFilt")), LoadBitmapResource(QStringLiteral("ESGFILT")));
  // Makes sure that ignoring case does not go so far as to return one picture for different names.
  EXPECT_NE(LoadBitmapResource(QStringLiteral("metroradioon")), LoadBitmapResource(QStringLiteral("metroradiooff")));
}

TEST(BitmapResources, UnknownNameIsAResourceError) {
  try {
    LoadBitmapResource(QStringLiteral("NO_SUCH_BMP"));
    // Reached only when nothing was thrown. An exception of another type is not caught below and
    // fails the test too.
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Resource NO_SUCH_BMP not found"));
  }
  QImage image(20, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  // The drawing call passes the lookup error on to its caller instead of leaving the picture out.
  EXPECT_THROW(DrawResourceBitmapTransparent(&canvas, clWhite, Rect(0, 0, 20, 20), QStringLiteral("")),
               EResNotFound);
}

class TransparentTest : public ::testing::Test {
 protected:
  // The image is filled after the canvas is attached to it; both share the same pixels, so at()
  // sees the fill.
  TransparentTest() : image(40, 30, QImage::Format_RGB32), canvas(&image) { image.fill(ToQColor(kBackground)); }
  TColor at(int x, int y) const { return canvas.Pixels(x, y); }
  QImage image;
  TCanvas canvas;
};

TEST_F(TransparentTest, TopLeftColourBecomesTheBackgroundAtTheBitmapsOwnSize) {
  TBitmap bitmap(4, 3);
  // A reference into the bitmap: the pixels set through it are the ones drawn later.
  QImage& pixels = bitmap.image();
  // Lime also covers (0, 0) and so becomes the key colour. The red and blue pixels set next must
  // survive.
  pixels.fill(ToQColor(clLime));
  pixels.setPixelColor(1, 1, ToQColor(clRed));
  pixels.setPixelColor(3, 2, ToQColor(clBlue));
  // The rectangle's size is not used: the picture keeps its 4 by 3 pixels.
  DrawBitmapTransparent(&canvas, &bitmap, clYellow, Rect(10, 5, 30, 25));
  // Bitmap pixel (x, y) lands at (10 + x, 5 + y): red from (1, 1) at (11, 6), blue from (3, 2) at
  // (13, 7). Column 14 and row 8 are the first ones past the 4 by 3 picture.
  EXPECT_EQ(at(10, 5), clYellow);
  EXPECT_EQ(at(11, 6), clRed);
  EXPECT_EQ(at(13, 7), clBlue);
  EXPECT_EQ(at(12, 7), clYellow);
  EXPECT_EQ(at(14, 5), kBackground);
  EXPECT_EQ(at(10, 8), kBackground);
}

TEST_F(TransparentTest, ResourceBitmapKeepsItsPictureOverTheBackground) {
  DrawResourceBitmapTransparent(&canvas, clYellow, Rect(3, 4, 40, 30), QStringLiteral("ESGLEAFCLOSE"));
  EXPECT_EQ(at(3, 4), clYellow);     // key corner
  EXPECT_EQ(at(4, 4), clGray);       // frame
  EXPECT_EQ(at(7, 8), clBlack);      // centre of the plus
  EXPECT_EQ(at(4, 5), clWhite);
  // The picture is 9 wide and starts at column 3, so it ends at column 11.
  EXPECT_EQ(at(12, 4), kBackground);
}

TEST(ComboBoxXBitmaps, EightPicturesInResourceOrder) {
  const auto& bitmaps = ComboBoxXBitmaps();
  const auto& names = ComboBoxXBitmapNames();
  // Stops the test on a wrong size, because bitmaps[7] is read further down.
  ASSERT_EQ(bitmaps.size(), 8u);
  EXPECT_EQ(names.front(), QStringLiteral("CBX_BMP_EDIT"));
  EXPECT_EQ(names.back(), QStringLiteral("CBX_BMP_PINS"));
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    ASSERT_NE(bitmaps[i], nullptr);
    // QImage treats pictures of different formats as unequal, so the loaded one is first converted
    // to the bitmap's format.
    EXPECT_EQ(bitmaps[i]->pixels(), LoadBitmapResource(names[i]).convertToFormat(bitmaps[i]->pixels().format()))
        << i;
  }
  EXPECT_EQ(bitmaps[7]->Width(), 52);
  // A second call must hand out the same object, which keeps references from earlier calls valid.
  EXPECT_EQ(&ComboBoxXBitmaps(), &bitmaps);  // made once
}

}  // namespace

namespace {

// Black and white count as grey too, but fuchsia does not, so callers that scan a whole picture
// must leave the key colour out.
bool isGrey(const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); }

} // namespace

TEST(BitmapResources, SearchBarGlyphsShowTheirSubjects) {
  const struct {
    const char* name;
    int size;
  } cases[] = {{"ESGARDOWN", 16}, {"ESGARDOWND", 16}, {"ESGARUP", 16},    {"ESGARUPD", 16},  {"ESGCLOSE", 14},
               {"ESGCLOSEH", 14}, {"ESGCLOSED", 14},  {"ESGHI", 16},      {"ESGHID", 16}};
  for (const auto& c : cases) EXPECT_EQ(LoadBitmapResource(QString::fromLatin1(c.name)).size(), QSize(c.size, c.size)) << c.name;

  // arrows: a white arrow on a blue disc, fuchsia corners, grey when disabled
  const QImage down = LoadBitmapResource(QStringLiteral("ESGARDOWN"));
  const QImage up = LoadBitmapResource(QStringLiteral("ESGARUP"));
  EXPECT_EQ(FromQColor(down.pixelColor(0, 0)), clFuchsia);
  EXPECT_EQ(FromQColor(down.pixelColor(15, 15)), clFuchsia);
  // Just left of the arrow head, which is already white at column 3 of the same row.
  const QColor disc = down.pixelColor(2, 8);
  EXPECT_GT(disc.blue(), disc.red() + 80);
  EXPECT_EQ(down.pixelColor(7, 11), QColor(Qt::white)) << "the head points down";
  EXPECT_EQ(down.pixelColor(3, 8), QColor(Qt::white)) << "the head is wide below";
  EXPECT_NE(down.pixelColor(3, 4), QColor(Qt::white)) << "the shaft is narrow above";
  // Flipped top to bottom only. With this equality the shape checks made on the down arrow hold
  // for the up arrow as well.
  EXPECT_EQ(up, down.mirrored(false, true));
  EXPECT_TRUE(isGrey(LoadBitmapResource(QStringLiteral("ESGARDOWND")).pixelColor(2, 8)));
  EXPECT_TRUE(isGrey(LoadBitmapResource(QStringLiteral("ESGARUPD")).pixelColor(2, 8)));

  // close: a white cross on a red square, lighter under the mouse, darker held
  const auto face = [](const char* name) { return LoadBitmapResource(QString::fromLatin1(name)).pixelColor(7, 2); };
  const QImage close = LoadBitmapResource(QStringLiteral("ESGCLOSE"));
  // Columns 3 and 10 mirror each other in a picture 14 wide (3 + 10 = 13), so both upper arms of
  // the cross are probed.
  EXPECT_EQ(close.pixelColor(3, 3), QColor(Qt::white));
  EXPECT_EQ(close.pixelColor(10, 3), QColor(Qt::white));
  EXPECT_GT(face("ESGCLOSE").red(), face("ESGCLOSE").blue() + 100);
  // The three faces are compared with each other at one pixel beside the cross, which leaves their
  // exact shades open.
  EXPECT_GT(face("ESGCLOSEH").lightness(), face("ESGCLOSE").lightness());
  EXPECT_LT(face("ESGCLOSED").lightness(), face("ESGCLOSE").lightness());

  // highlight: a yellow pen over a table on fuchsia; grey when disabled
  const QImage hi = LoadBitmapResource(QStringLiteral("ESGHI"));
  const QImage hiDisabled = LoadBitmapResource(QStringLiteral("ESGHID"));
  EXPECT_EQ(FromQColor(hi.pixelColor(0, 0)), clFuchsia);
  EXPECT_EQ(FromQColor(hi.pixelColor(0, 15)), clFuchsia) << "the corner the button keys on";
  // One pass counts the yellow pixels of the normal picture and the pixels of the disabled one
  // that are neither key nor grey.
  int yellow = 0, coloured = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      yellow += FromQColor(hi.pixelColor(x, y)) == clYellow;
      const QColor d = hiDisabled.pixelColor(x, y);
      coloured += FromQColor(d) != clFuchsia && !isGrey(d);
    }
  EXPECT_GE(yellow, 8);
  EXPECT_EQ(coloured, 0);
}
