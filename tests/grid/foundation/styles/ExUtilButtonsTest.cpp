/*
 * Checks the painting of combo buttons, button faces and spin buttons pixel by pixel. The fixture
 * joins a 70 by 30 image with a canvas that paints into it; the tests draw with a style, a state
 * and a tone table, then read single pixels back or count a colour inside an area. The cell is
 * smaller than the image and the image starts out in kBackground, so paint outside the expected
 * bounds shows up. Tests that loop over cases clear the image first, as pixels of the previous
 * case could otherwise satisfy a check.
 */
#include "grid/foundation/styles/ExUtilButtons.h"

#include "platform/ui/paint/Canvas.h"
#include "tests/support/CanvasPixels.h"
#include "tests/grid/foundation/styles/StyleTestColors.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using styletest::kBackground;

// The red value tells where a painted pixel came from: the tens stand for the tone, the units for
// the colour within it. RGB(41, 0, 0) can only be the second colour of Hover. No test expects a
// value in the twenties, so a pixel taken from Foreground fails.
TColorTones tones() {
  TColorTones t;
  t.Background = {RGB(10, 0, 0), RGB(11, 0, 0), RGB(12, 0, 0)};
  t.Foreground = {RGB(20, 0, 0), RGB(21, 0, 0), RGB(22, 0, 0)};
  t.Selected = {RGB(30, 0, 0), RGB(31, 0, 0), RGB(32, 0, 0)};
  t.Hover = {RGB(40, 0, 0), RGB(41, 0, 0), RGB(42, 0, 0)};
  t.Disabled = {RGB(50, 0, 0), RGB(51, 0, 0), RGB(52, 0, 0)};
  return t;
}

class ButtonsTest : public ::testing::Test {
 protected:
  ButtonsTest() : image(70, 30, QImage::Format_RGB32), canvas(&image) { clear(); }
  void clear() { image.fill(ToQColor(kBackground)); }
  TColor at(int x, int y) const { return canvas.Pixels(x, y); }
  int countIn(TColor color, const TRect& area) const { return testsupport::CountPixels(canvas, color, area); }
  // The canvas lets go of the image before it is copied. The copy is needed because clear()
  // refills the same image for the next drawing.
  QImage snapshot() {
    canvas.Release();
    return image.copy();
  }

  // Declared before canvas, which is built with its address: members are constructed in this order
  // and destroyed in reverse.
  QImage image;
  TCanvas canvas;
  const TColorTones t = tones();
  const TRect cell = Rect(0, 0, 60, 20);
};

TEST_F(ButtonsTest, ComboButtonInTheFrameLooks) {
  // The button covers columns 41 to 57 and rows 1 to 18.
  struct Case {
    int style, state;
    TColor topLeft, arrow;
  };
  const Case cases[] = {
      {ButtonStyleClassic, ButtonStateNormal, clBtnHighlight, clBtnText},
      {ButtonStyleClassic, ButtonStatePressed, clBtnHighlight, clBtnText},  // shown unpressed
      {ButtonStyleClassic, ButtonStateDisabled, clBtnHighlight, clBtnShadow},
      {ButtonStyleFlat, ButtonStateNormal, clBtnShadow, clBtnText},
      {ButtonStyleFlat, ButtonStateDisabled, clBtnShadow, clBtnShadow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << "/" << c.state);
    clear();
    DrawComboButton(&canvas, nullptr, cell, c.style, c.state, t);
    EXPECT_EQ(at(41, 1), ColorToRGB(c.topLeft));
    EXPECT_EQ(at(57, 18), ColorToRGB(c.style == ButtonStyleFlat ? clBtnShadow : cl3DDkShadow));
    // One pixel beyond the left, right, top and bottom edge in turn.
    EXPECT_EQ(at(40, 5), kBackground);
    EXPECT_EQ(at(58, 5), kBackground);
    EXPECT_EQ(at(45, 0), kBackground);
    EXPECT_EQ(at(45, 19), kBackground);
    // The area stays 3 pixels inside the button's edges, because the flat frame has the same
    // clBtnShadow as a disabled arrow and would be counted with it.
    EXPECT_GT(countIn(c.arrow, Rect(44, 4, 55, 16)), 10);
    // A disabled button must not contain a single pixel in the text colour.
    EXPECT_EQ(countIn(clBtnText, cell) > 0, c.arrow == clBtnText);
  }
}

TEST_F(ButtonsTest, ThemedLookIsDrawnClassicWithoutVisualStyles) {
  using Painter = void (*)(TCanvas*, TWindowHandle, const TRect&, int, int, const TColorTones&);
  // The braced list compiles only while the three functions share exactly the same signature.
  for (Painter paint : {&DrawComboButton, &DrawButtonFace, &DrawSpinButtons}) {
    for (int state : {ButtonStateNormal, ButtonStateHot, ButtonStatePressed, ButtonStateDisabled}) {
      clear();
      paint(&canvas, nullptr, cell, ButtonStyleClassic, state, t);
      const QImage classic = snapshot();
      clear();
      paint(&canvas, nullptr, cell, ButtonStyleThemed, state, t);
      // Compares the whole image, including the part outside the cell. Two blank pictures would
      // match as well, so this relies on the other tests to show that the classic look paints
      // something.
      EXPECT_EQ(snapshot(), classic) << state;
    }
  }
}

TEST_F(ButtonsTest, CustomComboButtonTakesTheFaceFromTheStateTone) {
  // Face from column 44; separator at 45; arrow (49, 9) (55, 9) (52, 12).
  const struct {
    int state;
    TColor face;
  } cases[] = {{ButtonStateNormal, RGB(10, 0, 0)},
               {ButtonStateHot, RGB(40, 0, 0)},
               {ButtonStatePressed, RGB(30, 0, 0)},
               {ButtonStateDisabled, RGB(50, 0, 0)}};
  // Only the face follows the state. Under the mouse it is RGB(40, 0, 0), while separator and
  // arrow keep 11 and 12 from the Background tone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    clear();
    DrawComboButton(&canvas, nullptr, cell, ButtonStyleCustom, c.state, t);
    EXPECT_EQ(at(44, 5), c.face);
    EXPECT_EQ(at(50, 4), c.face);
    EXPECT_EQ(at(43, 5), kBackground);
    EXPECT_EQ(at(45, 3), t.Background.BorderColor);  // separator in the normal tone
    EXPECT_EQ(at(52, 10), t.Background.TextColor);   // arrow in the normal tone
    // One row below the arrow's tip at (52, 12), so the face must show again.
    EXPECT_EQ(at(52, 13), c.face);
  }
}

TEST_F(ButtonsTest, ButtonFacePerLookAndState) {
  // Custom cases: (0, 0) border colour, centre brush colour of the state's tone.
  struct Case {
    int style, state;
    TColor corner, farCorner, centre;
  };
  // In the classic look only the pressed state swaps the edges, with shadow at the top left and
  // highlight at the bottom right. Hot and disabled look like normal.
  const Case cases[] = {
      {ButtonStyleClassic, ButtonStateNormal, clBtnHighlight, cl3DDkShadow, clBtnFace},
      {ButtonStyleClassic, ButtonStateHot, clBtnHighlight, cl3DDkShadow, clBtnFace},
      {ButtonStyleClassic, ButtonStatePressed, clBtnShadow, clBtnHighlight, clBtnFace},
      {ButtonStyleClassic, ButtonStateDisabled, clBtnHighlight, cl3DDkShadow, clBtnFace},
      {ButtonStyleFlat, ButtonStateNormal, clBtnShadow, clBtnShadow, clBtnFace},
      {ButtonStyleFlat, ButtonStatePressed, clBtnShadow, clBtnShadow, clBtnFace},
      {ButtonStyleCustom, ButtonStateNormal, RGB(11, 0, 0), RGB(11, 0, 0), RGB(10, 0, 0)},
      {ButtonStyleCustom, ButtonStateHot, RGB(41, 0, 0), RGB(41, 0, 0), RGB(40, 0, 0)},
      {ButtonStyleCustom, ButtonStatePressed, RGB(31, 0, 0), RGB(31, 0, 0), RGB(30, 0, 0)},
      {ButtonStyleCustom, ButtonStateDisabled, RGB(51, 0, 0), RGB(51, 0, 0), RGB(50, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << "/" << c.state);
    clear();
    // The rectangle starts away from the origin so that a lost offset shows. Its right and bottom
    // are exclusive: the last painted pixel is (39, 24), and column 40 and row 25 stay untouched.
    DrawButtonFace(&canvas, nullptr, Rect(2, 3, 40, 25), c.style, c.state, t);
    EXPECT_EQ(at(2, 3), ColorToRGB(c.corner));
    EXPECT_EQ(at(39, 24), ColorToRGB(c.farCorner));
    EXPECT_EQ(at(20, 14), ColorToRGB(c.centre));
    EXPECT_EQ(at(40, 14), kBackground);
    EXPECT_EQ(at(20, 25), kBackground);
  }
}

TEST_F(ButtonsTest, SpinButtonsInTheFrameLooks) {
  // Columns 44 to 58; up button rows -1 to 8, down button rows 10 to 18, row 9 left alone.
  for (int style : {ButtonStyleClassic, ButtonStyleFlat}) {
    for (int state : {ButtonStateNormal, ButtonStateDisabled}) {
      SCOPED_TRACE(testing::Message() << style << "/" << state);
      clear();
      DrawSpinButtons(&canvas, nullptr, cell, style, state, t);
      const TColor glyph = state == ButtonStateDisabled ? clBtnShadow : clBtnText;
      // Both glyph areas begin 2 columns inside the buttons, which keeps the flat frame's
      // clBtnShadow out of the count.
      EXPECT_GT(countIn(glyph, Rect(46, 1, 57, 7)), 3);
      EXPECT_GT(countIn(glyph, Rect(46, 12, 57, 17)), 3);
      // Columns 44 to 58 of row 9 make 15 pixels, so the gap between the buttons must be entirely
      // unpainted.
      EXPECT_EQ(countIn(kBackground, Rect(44, 9, 59, 10)), 15);
      // Corners are checked on the down button, as the up button's top row is -1 and falls outside
      // the image.
      EXPECT_EQ(at(44, 10), ColorToRGB(style == ButtonStyleFlat ? clBtnShadow : clBtnHighlight));
      EXPECT_EQ(at(58, 18), ColorToRGB(style == ButtonStyleFlat ? clBtnShadow : cl3DDkShadow));
      EXPECT_EQ(at(59, 12), kBackground);
      EXPECT_EQ(at(43, 12), kBackground);
      EXPECT_EQ(at(50, 19), kBackground);
    }
  }
}

TEST_F(ButtonsTest, CustomSpinButtonsUseTheToneBrushForFaceAndFrame) {
  DrawSpinButtons(&canvas, nullptr, cell, ButtonStyleCustom, ButtonStateHot, t);
  EXPECT_EQ(at(44, 0), RGB(40, 0, 0));  // frame in the brush colour, not the tone's border
  EXPECT_EQ(at(46, 6), RGB(40, 0, 0));
  // The arrows are black and do not take the hover tone's third colour, RGB(42, 0, 0).
  EXPECT_EQ(at(51, 3), clBlack);   // up arrow (49, 4) (53, 4) (51, 2)
  EXPECT_EQ(at(51, 12), clBlack);  // down arrow (49, 11) (53, 11) (51, 13)
  EXPECT_EQ(at(46, 15), RGB(40, 0, 0));
  EXPECT_EQ(at(50, 9), kBackground);
  EXPECT_EQ(at(43, 5), kBackground);
}

TEST_F(ButtonsTest, UnknownStylePaintsNothing) {
  DrawComboButton(&canvas, nullptr, cell, 4, ButtonStateNormal, t);
  DrawButtonFace(&canvas, nullptr, cell, -1, ButtonStateNormal, t);
  DrawSpinButtons(&canvas, nullptr, cell, 9, ButtonStateNormal, t);
  // Checked once after the three calls, since none of them may leave a mark anywhere in the image.
  EXPECT_EQ(countIn(kBackground, Rect(0, 0, 70, 30)), 70 * 30);
}

}  // namespace
