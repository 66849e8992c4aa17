/*
 * Checks the text, bar, pie and range indicator that cells use to show progress. The text cases
 * compare returned values, while the others paint into a 130 by 50 image and read pixels back
 * through the same canvas. Counting a colour in a strip one pixel high turns the count into a
 * length, so bar lengths can be compared exactly. Tests that draw several cases refill the image
 * before each one, because pixels left by the case before would be counted too.
 */
#include "grid/foundation/styles/ExUtilProgress.h"

#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/support/CanvasPixels.h"
#include "tests/grid/foundation/styles/StyleTestColors.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using styletest::kBackground;

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() : image(130, 50, QImage::Format_RGB32), canvas(&image) { image.fill(ToQColor(kBackground)); }
  TColor at(int x, int y) const { return canvas.Pixels(x, y); }
  int countIn(TColor color, const TRect& area) const { return testsupport::CountPixels(canvas, color, area); }

  // Must stay declared before the canvas: members are built in this order, and the canvas is given
  // the address of the image.
  QImage image;
  TCanvas canvas;
};

// The text and the percentage are expected separately because they have different limits: with an
// empty format, position 150 is still written as "150%" while the percentage stops at 100.
struct TextCase {
  const char* format;
  double position;
  int minimum, maximum;
  const char* text;
  int percentage;
};

TEST(CellProgressText, PicksTheArgumentFromTheDirective) {
  // The expected "7.6" and "5.0" need a point as decimal separator, so the settings are fixed
  // instead of being taken from the machine.
  const TFormatSettings settings = gridtest::EnglishDayFirst();
  platform::ScopedFormatSettings locale(settings);
  // The percentage comes from the unrounded position. For "%d" with 7.6 in 0 to 20 the text rounds
  // to 8, yet 7.6 / 20 gives 38 and not the 40 that 8 would give. With an empty format and the
  // range 0 to 0, the position itself is the percentage.
  const TextCase cases[] = {
      {"", 150, 0, 0, "150%", 100},
      {"", -5, 0, 0, "-5%", 0},
      {"", 38.5, 0, 0, "38%", 38},  // halves to the even neighbour
      {"%d items", 7.6, 0, 20, "8 items", 38},
      {"%u", 7.6, 0, 20, "8", 38},
      {"%x", 255.2, 0, 1000, "FF", 26},
      {"%.1f done", 7.6, 0, 20, "7.6 done", 38},
      {"%.1f daily", 5, 0, 10, "5.0 daily", 50},       // the d of a word chooses nothing
      {"100%% of %d", 4, 0, 8, "100% of 4", 50},      // "%%" is no directive
      {"%.1f", 5, 10, 10, "5.0", 0},                  // no range: 0 %
      {"%.1f", 5, 10, 3, "5.0", 0},
      {"%d", 30, 0, 20, "30", 100},
      {"%s", 3, 0, 10, "30%", 30},                    // a format that does not fit
      {"%.1f and %d", 3, 0, 10, "30%", 30},
      {"plain", 3, 0, 10, "plain", 30},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.format);
    const TCellProgressText t = CellProgressText(QString::fromUtf8(c.format), c.position, c.minimum, c.maximum);
    EXPECT_EQ(t.Text, QString::fromUtf8(c.text));
    EXPECT_EQ(t.Percentage, c.percentage);
  }
}

// The cell runs from x 8 to 112, and the margin of 2 leaves the bar x 10 to 110, so one percent is
// one pixel: 7.6 in 0 to 20 fills 38 of them. The top margin of 3 puts the first bar row at y 5.
TEST_F(ProgressTest, BarFillsItsPercentageAndFramesTwice) {
  const struct {
    const char* format;
    double position;
    int minimum, maximum, filled;
  } cases[] = {{"", 150, 0, 0, 100}, {"", -5, 0, 0, 0}, {"%d", 7.6, 0, 20, 38}, {"%d", 5, 10, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    image.fill(ToQColor(kBackground));
    // An otherwise unused colour, so that the outer frame, which takes the brush colour, differs
    // from both the red frame and the background.
    canvas.Brush()->SetColor(RGB(7, 7, 7));
    // 100 pixels wide after margins of 2 and 3.
    DrawCellProgressBar(&canvas, Rect(8, 2, 112, 28), clBlue, clWhite, clYellow, clBlack, c.position, 2, 3,
                        c.minimum, c.maximum, QString::fromUtf8(c.format), clRed, false);
    EXPECT_EQ(countIn(clBlue, Rect(10, 5, 110, 6)), c.filled);      // first row: no text there
    EXPECT_EQ(countIn(clYellow, Rect(10, 5, 110, 6)), 100 - c.filled);
    // The red frame lies one pixel outside the bar, at x 9 and x 110, and the brush frame two
    // pixels outside, at x 8 and y 3. Row 2 stays background because the vertical margin is one
    // pixel larger than the two frames need.
    EXPECT_EQ(at(9, 10), clRed);
    EXPECT_EQ(at(110, 10), clRed);
    EXPECT_EQ(at(8, 10), RGB(7, 7, 7));
    EXPECT_EQ(at(60, 3), RGB(7, 7, 7));
    EXPECT_EQ(at(60, 2), kBackground);
    EXPECT_EQ(at(7, 10), kBackground);
  }
}

// At 50 percent the fill ends at x 60, in the middle of the centred text. Each text colour must
// appear on its own side and be wholly absent from the other.
TEST_F(ProgressTest, TextChangesColourWhereTheFillEnds) {
  canvas.Font()->SetSize(14);
  DrawCellProgressBar(&canvas, Rect(10, 5, 110, 35), clBlue, clWhite, clYellow, clBlack, 50, 0, 0, 0, 100,
                      QString(), clNone, false);
  const TRect filled = Rect(10, 5, 60, 35), rest = Rect(60, 5, 110, 35);
  // Only a lower limit, since the exact number of glyph pixels depends on the font. The font size
  // of 14 makes the text wide enough to reach both halves.
  EXPECT_GT(countIn(clWhite, filled), 5);
  EXPECT_EQ(countIn(clWhite, rest), 0);
  EXPECT_GT(countIn(clBlack, rest), 5);
  EXPECT_EQ(countIn(clBlack, filled), 0);
  EXPECT_NE(at(9, 20), clRed);  // no border colour: the inner frame is left out
}

TEST_F(ProgressTest, PieFillsItsSectorClockwiseFromTheTop) {
  // 41 by 41 at (10, 5): centre (30, 25).
  const struct {
    int percentage;
    // A point of -1, -1 means that the case has nothing to check there; the loop skips points with
    // a negative X.
    TPoint filled, empty;
  } cases[] = {
      {25, {36, 17}, {36, 33}},   // upper right filled, lower right not
      {50, {38, 30}, {22, 30}},   // right half
      {75, {22, 33}, {22, 17}},   // all but the upper left
      {100, {22, 17}, {-1, -1}},
      {1, {-1, -1}, {36, 17}},    // a sliver: not a full circle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percentage);
    image.fill(ToQColor(kBackground));
    // Set for each case because the part of the disc that is not filled takes the brush colour,
    // and the drawing may leave the brush in the fill colour, as the test for 0 percent shows.
    canvas.Brush()->SetColor(clWhite);
    DrawProgressPie(&canvas, Bounds(10, 5, 41, 41), clGreen, c.percentage, false);
    // The five columns right of the vertical radius, above the centre. Filling starts at the top
    // and runs clockwise, so even 1 percent must leave some green here.
    EXPECT_GT(countIn(clGreen, Rect(30, 5, 35, 25)), 0);
    if (c.filled.X >= 0) {
      EXPECT_EQ(at(c.filled.X, c.filled.Y), clGreen);
    }
    if (c.empty.X >= 0) {
      EXPECT_EQ(at(c.empty.X, c.empty.Y), clWhite);
    }
    EXPECT_EQ(at(30, 15), RGB(128, 128, 128));  // the radius from the top to the centre
    EXPECT_EQ(at(11, 6), kBackground);          // round
  }
}

TEST_F(ProgressTest, PieWithoutPercentageFillsNothing) {
  canvas.Brush()->SetColor(clWhite);
  DrawProgressPie(&canvas, Bounds(10, 5, 41, 41), clGreen, 0, false);
  EXPECT_EQ(countIn(clGreen, Rect(0, 0, 130, 50)), 0);
  EXPECT_EQ(at(36, 17), clWhite);
  // The brush keeps the fill colour after the call even though nothing was filled, so a caller has
  // to set its own colour again before drawing on.
  EXPECT_EQ(canvas.Brush()->Color(), clGreen);
}

TEST_F(ProgressTest, RangeIndicatorGrowsFromTheMiddle) {
  // Cell 104 wide: inside 2 to 102, middle 52, half 50.
  const struct {
    // First and last columns are inclusive, and -1 stands for a colour that must not appear. For
    // 50 of 100 the length is 50 * 50 / 100 = 25 pixels, columns 52 to 76. A value of 300 is held
    // at the full half, 52 to 101, and a range of zero or less draws no bar.
    int value, range, firstRed, lastRed, firstGreen, lastGreen;
  } cases[] = {
      {50, 100, -1, -1, 52, 76},  {-50, 100, 27, 51, -1, -1}, {300, 100, -1, -1, 52, 101},
      {-300, 100, 2, 51, -1, -1}, {0, 100, -1, -1, -1, -1},   {5, 0, -1, -1, -1, -1},
      {5, -5, -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << "/" << c.range);
    image.fill(ToQColor(kBackground));
    DrawRangeIndicator(&canvas, Rect(0, 0, 104, 20), c.value, c.range, false, clRed, clGreen);
    // The strip spans the whole image rather than the cell, so that paint beyond the cell's right
    // edge would raise the count.
    const int red = countIn(clRed, Rect(0, 10, 130, 11)), green = countIn(clGreen, Rect(0, 10, 130, 11));
    EXPECT_EQ(red, c.firstRed < 0 ? 0 : c.lastRed - c.firstRed + 1);
    EXPECT_EQ(green, c.firstGreen < 0 ? 0 : c.lastGreen - c.firstGreen + 1);
    // Red is checked at its left end and green at its right end, the ends away from the middle.
    // Together with the count this fixes where the bar lies.
    if (c.firstRed >= 0) {
      EXPECT_EQ(at(c.firstRed, 10), clRed);
    }
    if (c.firstGreen >= 0) {
      EXPECT_EQ(at(c.lastGreen, 10), clGreen);
    }
    EXPECT_EQ(countIn(kBackground, Rect(0, 0, 130, 2)), 2 * 130);  // the 2-pixel inset
  }
}

TEST_F(ProgressTest, RangeIndicatorWritesTheValueTransparently) {
  canvas.Font()->SetColor(clBlack);
  DrawRangeIndicator(&canvas, Rect(0, 0, 104, 30), 40, 100, true, clRed, clGreen);
  // The mode is still transparent after the call. An opaque text background would cover part of
  // the bar, which for 40 of 100 takes columns 52 to 71.
  EXPECT_EQ(canvas.BkMode(), TRANSPARENT);
  EXPECT_GT(countIn(clBlack, Rect(0, 0, 130, 50)), 3);
  EXPECT_GT(countIn(clGreen, Rect(52, 2, 72, 28)), 0);
}

}  // namespace
