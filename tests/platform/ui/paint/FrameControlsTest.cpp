/*
 * Draws buttons, arrows, check boxes and radio buttons into a small off-screen image and samples
 * pixels to see which system colour lands where. The fixture's canvas paints on the fixture's
 * image, and tests that compare several states refill the image between drawings so that nothing
 * left over is counted. Glyphs are located by searching for their colour, which gives a bounding
 * rectangle and a pixel count. The closing test applies the same sampling to DrawEdge on an image
 * of its own.
 */
#include "platform/ui/paint/FrameControls.h"

#include "platform/ui/paint/Canvas.h"
#include "tests/support/CanvasPixels.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

using platform::DrawFrameControl;
using platform::FrameKind;
using platform::FrameStates;
using namespace platform;  // state flags

namespace {

// An odd colour that the expected system colours do not use, so a pixel that still has it was not
// painted.
constexpr TColor kBackground = RGB(1, 2, 3);

// The image is declared before the canvas because members are built in that order and the canvas
// constructor takes the image's address.
class FrameControlsTest : public ::testing::Test {
 protected:
  FrameControlsTest() : image(40, 30, QImage::Format_RGB32), canvas(&image) { image.fill(ToQColor(kBackground)); }

  TColor at(int x, int y) const { return canvas.Pixels(x, y); }

  // Smallest rectangle holding every pixel of the colour inside area (empty when none).
  TRect boundsOf(TColor color, const TRect& area) const {
    // Starts inside out, so the first match sets all four sides. Right and Bottom take x + 1 and y
    // + 1 because those sides lie outside the rectangle. With no match the inverted rectangle is
    // returned, with Left at the area's right side.
    TRect b{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (at(x, y) == ColorToRGB(color)) b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x + 1),
                                                std::max(b.Bottom, y + 1)};
    return b;
  }
  int countIn(TColor color, const TRect& area) const { return testsupport::CountPixels(canvas, color, area); }

  QImage image;
  TCanvas canvas;
};

const TRect kButton = Bounds(5, 4, 17, 17);  // right 22, bottom 21

// Expected colours of the two one-pixel rings around a button: the outer ring on the rectangle's
// border and the inner ring one pixel further in, each split into a top-left and a bottom-right
// part.
struct EdgeCase {
  const char* name;
  FrameStates states;
  TColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

TEST_F(FrameControlsTest, PushButtonEdgesPerState) {
  const EdgeCase cases[] = {
      {"normal", {}, clBtnHighlight, cl3DDkShadow, clBtnFace, clBtnShadow},
      {"hot", fsHot, clBtnHighlight, cl3DDkShadow, clBtnFace, clBtnShadow},
      {"inactive", fsInactive, clBtnHighlight, cl3DDkShadow, clBtnFace, clBtnShadow},
      {"pushed", fsPushed, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight},
      {"flat", fsFlat, clBtnShadow, clBtnShadow, clBtnFace, clBtnFace},
      {"flat pushed", fsFlat | fsPushed, clBtnShadow, clBtnShadow, clBtnFace, clBtnFace},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(ToQColor(kBackground));
    // Red and lime play no part in the button's expected colours. If the drawing set its own pen
    // or brush and did not restore them, the checks at the end of the loop would show it.
    canvas.Brush()->SetColor(clRed);
    canvas.Pen()->SetColor(clLime);
    DrawFrameControl(&canvas, kButton, FrameKind::PushButton, c.states);
    EXPECT_EQ(at(5, 4), ColorToRGB(c.outerTopLeft));
    // Row 19 is the last one the left side owns; row 20 is the bottom line, which belongs to the
    // bottom-right side.
    EXPECT_EQ(at(5, 19), ColorToRGB(c.outerTopLeft));
    EXPECT_EQ(at(21, 4), ColorToRGB(c.outerBottomRight));  // far corners belong to the bottom-right side
    EXPECT_EQ(at(21, 20), ColorToRGB(c.outerBottomRight));
    EXPECT_EQ(at(6, 5), ColorToRGB(c.innerTopLeft));
    EXPECT_EQ(at(20, 19), ColorToRGB(c.innerBottomRight));
    EXPECT_EQ(at(13, 12), ColorToRGB(clBtnFace));
    // Nothing outside, and the canvas keeps its pen and brush.
    EXPECT_EQ(at(4, 4), kBackground);
    EXPECT_EQ(at(22, 21), kBackground);
    EXPECT_EQ(canvas.Brush()->Color(), clRed);
    EXPECT_EQ(canvas.Pen()->Color(), clLime);
  }
}

TEST_F(FrameControlsTest, CheckedPushButtonIsSunkenWithHalfToneFace) {
  DrawFrameControl(&canvas, kButton, FrameKind::PushButton, fsChecked);
  EXPECT_EQ(at(5, 4), ColorToRGB(clBtnShadow));
  // The button without its two edge rings: 5 + 2 = 7, 4 + 2 = 6, 22 - 2 = 20 and 21 - 2 = 19. The
  // rings use the highlight colour too and would spoil the count.
  const TRect face = Rect(7, 6, 20, 19);
  const int highlights = countIn(clBtnHighlight, face);
  EXPECT_EQ(highlights + countIn(clBtnFace, face), face.Width() * face.Height());
  // The face is 13 by 13, or 169 pixels, an odd number that cannot be halved evenly. The division
  // gives 84, and the tolerance accepts 85 as well, whichever colour the pattern starts with.
  EXPECT_NEAR(highlights, face.Width() * face.Height() / 2, 1);
}

// One arrow kind with its expected direction, so that a single set of checks can swap width for
// height and first line for last.
struct ArrowCase {
  FrameKind kind;
  bool vertical;    // base runs across (up/down) or along (left/right)
  bool apexFirst;   // apex at the top or left
};

TEST_F(FrameControlsTest, ArrowGlyphIsCentredTriangle) {
  const ArrowCase cases[] = {{FrameKind::ScrollUp, true, true},
                             {FrameKind::ScrollDown, true, false},
                             {FrameKind::ComboArrow, true, false},
                             {FrameKind::ScrollLeft, false, true},
                             {FrameKind::ScrollRight, false, false}};
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(int(c.kind));
    image.fill(ToQColor(kBackground));
    DrawFrameControl(&canvas, kButton, c.kind);
    const TRect glyph = boundsOf(clBtnText, kButton);
    // A 17-pixel button carries an arrow 7 pixels wide and 4 deep.
    EXPECT_EQ(c.vertical ? glyph.Width() : glyph.Height(), 7);
    EXPECT_EQ(c.vertical ? glyph.Height() : glyph.Width(), 4);
    // The triangle loses one pixel at each end per line, from a base of 7 down to an apex of 1, 16
    // pixels in all. A filled block with the same bounds would have 28.
    EXPECT_EQ(countIn(clBtnText, kButton), 7 + 5 + 3 + 1);
    // Centred in the button within a pixel.
    EXPECT_LE(std::abs((glyph.Left + glyph.Right) - (kButton.Left + kButton.Right)), 2);
    // The sum of two opposite sides is twice the centre, so a difference of 2 means one pixel. An
    // exact match is not always possible: the button's top and bottom add up to 25, while a glyph
    // 4 pixels deep gives an even sum.
    EXPECT_LE(std::abs((glyph.Top + glyph.Bottom) - (kButton.Top + kButton.Bottom)), 2);
    // The apex is one pixel, the base the full width.
    const TRect apexLine = c.vertical ? Rect(glyph.Left, c.apexFirst ? glyph.Top : glyph.Bottom - 1, glyph.Right,
                                             (c.apexFirst ? glyph.Top : glyph.Bottom - 1) + 1)
                                      : Rect(c.apexFirst ? glyph.Left : glyph.Right - 1, glyph.Top,
                                             (c.apexFirst ? glyph.Left : glyph.Right - 1) + 1, glyph.Bottom);
    EXPECT_EQ(countIn(clBtnText, apexLine), 1);
    EXPECT_EQ(at(5, 4), ColorToRGB(clBtnHighlight));
  }
}

// Some combinations must be identical pixel for pixel, so whole images are compared instead of
// samples.
TEST_F(FrameControlsTest, SameLooks) {
  struct Pair {
    FrameKind kindA;
    FrameStates statesA;
    FrameKind kindB;
    FrameStates statesB;
  };
  const Pair pairs[] = {
      {FrameKind::ScrollDown, fsInactive, FrameKind::ComboArrow, fsInactive},
      {FrameKind::ScrollUp, {}, FrameKind::ScrollUp, fsChecked},  // only push buttons latch
  };
  for (const Pair& p : pairs) {
    image.fill(ToQColor(kBackground));
    DrawFrameControl(&canvas, kButton, p.kindA, p.statesA);
    // The comparison reads the image itself and not canvas.Pixels, so the canvas is released
    // before the image is copied, and again before it is compared.
    canvas.Release();
    // A deep copy keeps the first look while the same image is cleared and drawn on again.
    const QImage first = image.copy();
    image.fill(ToQColor(kBackground));
    DrawFrameControl(&canvas, kButton, p.kindB, p.statesB);
    canvas.Release();
    EXPECT_EQ(image, first) << int(p.kindB);
  }
}

TEST_F(FrameControlsTest, PushedArrowSinksAndShiftsTheGlyph) {
  DrawFrameControl(&canvas, kButton, FrameKind::ScrollDown);
  const TRect normal = boundsOf(clBtnText, kButton);
  image.fill(ToQColor(kBackground));
  DrawFrameControl(&canvas, kButton, FrameKind::ScrollDown, fsPushed);
  TRect shifted = normal;
  OffsetRect(shifted, 1, 1);
  // Comparing whole bounds shows that the glyph moved one pixel right and down without changing
  // size.
  EXPECT_EQ(boundsOf(clBtnText, kButton), shifted);
  EXPECT_EQ(at(5, 4), ColorToRGB(clBtnShadow));
}

TEST_F(FrameControlsTest, InactiveArrowIsGreyAndEmbossed) {
  DrawFrameControl(&canvas, kButton, FrameKind::ScrollUp);
  const TRect normal = boundsOf(clBtnText, kButton);
  image.fill(ToQColor(kBackground));
  DrawFrameControl(&canvas, kButton, FrameKind::ScrollUp, fsInactive);
  // Leaves out the button's edge rings, which contain the same shadow and highlight colours as the
  // embossed glyph and would widen the bounds found below.
  const TRect face = Rect(7, 6, 20, 19);
  EXPECT_EQ(countIn(clBtnText, kButton), 0);
  EXPECT_EQ(boundsOf(clBtnShadow, face), normal);
  // The highlight sticks out one pixel past the grey glyph at the right and bottom, so those two
  // sides are compared. The grey part itself stays where the normal glyph was.
  const TRect emboss = boundsOf(clBtnHighlight, face);
  EXPECT_EQ(emboss.Right, normal.Right + 1);
  EXPECT_EQ(emboss.Bottom, normal.Bottom + 1);
}

// Expected colours at four sample points. The positions noted here are for the check box; the
// radio button test reuses the type with its own points on the circle.
struct BoxCase {
  const char* name;
  FrameStates states;
  TColor outer, inner;         // (9, 4) and (10, 5): the box's top-left edge pixels
  TColor markPixel, interior;  // (14, 12) on the mark, (12, 7) beside it
};

TEST_F(FrameControlsTest, CheckBoxPerState) {
  // A 13-pixel box centred in a 21 by 13 rectangle: columns 9 to 21.
  const TRect r = Bounds(5, 4, 21, 13);
  const BoxCase cases[] = {
      {"unchecked", {}, clBtnShadow, cl3DDkShadow, clWindow, clWindow},
      {"checked", fsChecked, clBtnShadow, cl3DDkShadow, clWindowText, clWindow},
      {"checked inactive", fsChecked | fsInactive, clBtnShadow, cl3DDkShadow, clBtnShadow, clBtnFace},
      {"pushed", fsPushed, clBtnShadow, cl3DDkShadow, clBtnFace, clBtnFace},
      {"checked flat", fsChecked | fsFlat, clBtnShadow, clWindow, clWindowText, clWindow},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(ToQColor(kBackground));
    DrawFrameControl(&canvas, r, FrameKind::CheckBox, c.states);
    // Columns 8 and 22 are inside the rectangle but just outside the centred box, so the drawing
    // must leave them untouched.
    EXPECT_EQ(at(8, 4), kBackground);
    EXPECT_EQ(at(22, 4), kBackground);
    EXPECT_EQ(at(9, 4), ColorToRGB(c.outer));
    EXPECT_EQ(at(10, 5), ColorToRGB(c.inner));
    EXPECT_EQ(at(14, 12), ColorToRGB(c.markPixel));
    EXPECT_EQ(at(12, 7), ColorToRGB(c.interior));
    // (21, 16) is the box's bottom-right pixel. A flat box has the shadow colour there too, since
    // its border is one even line, while the sunken one ends in the highlight.
    EXPECT_EQ(at(21, 16), ColorToRGB((c.states & fsFlat) ? clBtnShadow : clBtnHighlight));
  }
}

TEST_F(FrameControlsTest, CheckMarkIsCentredInTheBox) {
  const TRect r = Bounds(5, 4, 13, 13);
  DrawFrameControl(&canvas, r, FrameKind::CheckBox, fsChecked);
  const TRect mark = boundsOf(clWindowText, r);
  // The mark covers 7 by 7 pixels, which leaves 3 free on each side of the 13-pixel box: 8 - 5 and
  // 18 - 15 across, 7 - 4 and 17 - 14 down. The count of 21 out of 49 tells the tick from a filled
  // square.
  EXPECT_EQ(mark, Rect(8, 7, 15, 14));
  EXPECT_EQ(countIn(clWindowText, r), 21);
}

TEST_F(FrameControlsTest, RadioButtonPerState) {
  // 13-pixel circle at (5, 4): centre pixel (11, 10).
  const TRect r = Bounds(5, 4, 13, 13);
  const BoxCase cases[] = {
      // outer: top of the outer ring (11, 4); inner: (11, 5); mark: centre; interior: (11, 7)
      {"unchecked", {}, clBtnShadow, cl3DDkShadow, clWindow, clWindow},
      {"checked", fsChecked, clBtnShadow, cl3DDkShadow, clWindowText, clWindow},
      {"checked inactive", fsChecked | fsInactive, clBtnShadow, cl3DDkShadow, clBtnShadow, clBtnFace},
      {"checked flat", fsChecked | fsFlat, clBtnShadow, clWindow, clWindowText, clWindow},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    image.fill(ToQColor(kBackground));
    DrawFrameControl(&canvas, r, FrameKind::RadioButton, c.states);
    EXPECT_EQ(at(5, 4), kBackground);  // round: the square's corners stay
    EXPECT_EQ(at(17, 16), kBackground);
    EXPECT_EQ(at(11, 4), ColorToRGB(c.outer));
    EXPECT_EQ(at(11, 5), ColorToRGB(c.inner));
    EXPECT_EQ(at(11, 10), ColorToRGB(c.markPixel));
    // Three pixels above the centre, between the ring and the dot: a dot grown too large would
    // reach this point.
    EXPECT_EQ(at(11, 7), ColorToRGB(c.interior));
    EXPECT_EQ(at(11, 16), ColorToRGB((c.states & fsFlat) ? clBtnShadow : clBtnHighlight));
  }
}

TEST_F(FrameControlsTest, EmptyRectangleOrNoCanvasDrawsNothing) {
  // Left equals Right, so the rectangle has no width although it is 15 pixels high. The next call
  // must return quietly without a canvas.
  DrawFrameControl(&canvas, Rect(5, 5, 5, 20), FrameKind::PushButton);
  DrawFrameControl(nullptr, kButton, FrameKind::CheckBox);
  EXPECT_EQ(countIn(kBackground, Rect(0, 0, 40, 30)), 40 * 30);
}

}  // namespace

namespace {

TEST(DrawEdgeTest, RaisedEtchedSunkenFlatAndAdjust) {
  QImage image(20, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  struct Case {
    unsigned edge, flags;
    TColor outerTopLeft, innerTopLeft, outerBottomRight;
  };
  // EDGE_RAISED differs from the push button above: the light colour is outside and the highlight
  // inside it. BF_FLAT overrides the raised look and gives a shadow line around a face-coloured
  // one.
  const Case cases[] = {
      {EDGE_RAISED, BF_RECT, cl3DLight, clBtnHighlight, cl3DDkShadow},
      {EDGE_SUNKEN, BF_RECT, clBtnShadow, cl3DDkShadow, clBtnHighlight},
      {EDGE_ETCHED, BF_RECT, clBtnShadow, clBtnHighlight, clBtnHighlight},
      {EDGE_RAISED, BF_RECT | BF_FLAT, clBtnShadow, clBtnFace, clBtnShadow},
  };
  for (const Case& c : cases) {
    image.fill(Qt::white);
    TRect r{0, 0, 20, 20};
    platform::DrawEdge(&canvas, r, c.edge, c.flags);
    // Samples are taken halfway down the sides, where the question of which side owns a corner
    // does not arise.
    EXPECT_EQ(canvas.Pixels(0, 10), ColorToRGB(c.outerTopLeft)) << c.edge;
    EXPECT_EQ(canvas.Pixels(1, 10), ColorToRGB(c.innerTopLeft)) << c.edge;
    EXPECT_EQ(canvas.Pixels(19, 10), ColorToRGB(c.outerBottomRight)) << c.edge;
    EXPECT_EQ(canvas.Pixels(10, 10), clWhite) << "the inside is left alone";
    // Without BF_ADJUST the rectangle is passed back unchanged.
    EXPECT_EQ(r.Left, 0);
  }
  TRect r{0, 0, 20, 20};
  // BDR_SUNKENOUTER is a single ring, so BF_ADJUST moves each side in by one pixel: 0 becomes 1
  // and 20 becomes 19.
  platform::DrawEdge(&canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r.Left, 1);
  EXPECT_EQ(r.Right, 19);
}

}  // namespace
