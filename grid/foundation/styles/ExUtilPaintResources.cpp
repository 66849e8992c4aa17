/*
 * Builds the grid's small pictures in code, so no image files are needed. A name is matched to a
 * builder, which either translates rows of letters into pixels or computes boxes, discs and
 * crosses from coordinates. Most pictures keep fuchsia around the shape, including the top-left
 * pixel, from which the transparent drawing takes its key colour. Pictures are built anew on each
 * call and nothing is cached.
 */
#include "grid/foundation/styles/ExUtilPaintResources.h"

#include "platform/ui/paint/Colors.h"

#include <QtGui/QImage>

#include <algorithm>
#include <initializer_list>

namespace {

// The sixteen colours of the pictures, one letter each; "." is the key colour.
TColor paletteColor(char letter) {
  switch (letter) {
    case 'k': return clBlack;
    case 'm': return clMaroon;
    case 'G': return clGreen;
    case 'o': return clOlive;
    case 'n': return clNavy;
    case 'p': return clPurple;
    case 't': return clTeal;
    case 'g': return clGray;
    case 's': return clSilver;
    case 'r': return clRed;
    case 'l': return clLime;
    case 'y': return clYellow;
    case 'b': return clBlue;
    case 'a': return clAqua;
    case 'w': return clWhite;
    // Taken by "." and by any letter not listed above, so a mistyped letter shows up as a
    // transparent pixel.
    default: return clFuchsia;
  }
}

using Rows = std::initializer_list<const char*>;

// The first row sets the width, so the list must not be empty. Shorter rows are filled up with the
// key colour and longer ones cut off. The letter from is replaced by to, which yields the greyed
// variants without a second drawing.
QImage fromRows(Rows rows, char from = 0, char to = 0) {
  const int width = int(qstrlen(*rows.begin()));
  QImage image(width, int(rows.size()), QImage::Format_RGB32);
  int y = 0;
  for (const char* row : rows) {
    const int length = int(qstrlen(row));
    for (int x = 0; x < width; ++x) {
      // The length test comes first, so no character past the end of a row is read. With the
      // default from of 0 nothing is replaced, because a row holds no zero before its end.
      const char letter = x >= length ? '.' : row[x] == from ? to : row[x];
      image.setPixelColor(x, y, ToQColor(paletteColor(letter)));
    }
    ++y;
  }
  return image;
}

// Tree node boxes of 9 by 9 pixels: a plus when closed, a minus when open. The lists are constants
// at namespace level, so the arrays behind them last as long as the program.
const Rows kLeafClosed = {".ggggggg.", "gwwwwwwwg", "gwwwkwwwg", "gwwwkwwwg", "gwkkkkkwg",
                          "gwwwkwwwg", "gwwwkwwwg", "gwwwwwwwg", ".ggggggg."};
const Rows kLeafOpen = {".ggggggg.", "gwwwwwwwg", "gwwwwwwwg", "gwwwwwwwg", "gwkkkkkwg",
                        "gwwwwwwwg", "gwwwwwwwg", "gwwwwwwwg", ".ggggggg."};
// The same boxes with a teal frame and silver lower rows that suggest shading.
const Rows kXPNodeClosed = {".ttttttt.", "twwwwwwwt", "twwwkwwwt", "twwwkwwwt", "twkkkkkwt",
                            "twwwkwwwt", "tssskssst", "tssssssst", ".ttttttt."};
const Rows kXPNodeOpen = {".ttttttt.", "twwwwwwwt", "twwwwwwwt", "twwwwwwwt", "twkkkkkwt",
                          "twwwwwwwt", "tssssssst", "tssssssst", ".ttttttt."};

// A yellow pencil outlined in black. This and the button pictures down to the pins are 13 by 11
// pixels.
const Rows kEdit = {".............", ".........kk..", "........kyyk.", ".......kyyk..",
                    "......kyyk...", ".....kyyk....", "....kyyk.....", "...kyyk......",
                    "...kkk.......", "...kk........", "............."};
// A green plus. It is drawn in "G" alone, so replacing that letter by "g" greys the whole picture.
const Rows kNew = {".............", ".....GGG.....", ".....GGG.....", ".....GGG.....",
                   ".GGGGGGGGGGG.", ".GGGGGGGGGGG.", ".GGGGGGGGGGG.", ".....GGG.....",
                   ".....GGG.....", ".....GGG.....", "............."};
// A red cross in "r" alone, greyed in the same way.
const Rows kDelete = {".............", ".rr.......rr.", "..rr.....rr..", "...rr...rr...",
                      "....rr.rr....", ".....rrr.....", "....rr.rr....", "...rr...rr...",
                      "..rr.....rr..", ".rr.......rr.", "............."};
const Rows kUp = {".............", ".............", ".............", "......k......",
                  ".....kkk.....", "....kkkkk....", "...kkkkkkk...", "..kkkkkkkkk..",
                  ".............", ".............", "............."};
const Rows kDown = {".............", ".............", ".............", "..kkkkkkkkk..",
                    "...kkkkkkk...", "....kkkkk....", ".....kkk.....", "......k......",
                    ".............", ".............", "............."};
// The pin lying on its side. Both pins must stay 13 by 11, as the strip below copies exactly that
// many pixels from each.
const Rows kPinLoose = {".............", ".............", ".......k.....", ".......kkkkkk",
                        ".......kwwwsk", ".kkkkkkkwwwsk", ".......kssssk", ".......kkkkkk",
                        ".......k.....", ".............", "............."};
const Rows kPinFixed = {"...kkkkkkk...", "....kwwsk....", "....kwwsk....", "....kwwsk....",
                        "...kkkkkkk...", "......k......", "......k......", "......k......",
                        "......k......", ".............", "............."};
// A funnel, 16 by 16 pixels.
const Rows kFilter = {"................", "................", "..kkkkkkkkkkkk..", "..kwwwwwwwwwwk..",
                      "...kwwwwwwwwk...", "....kwwwwwwk....", ".....kwwwwk.....", "......kwwk......",
                      "......kwwk......", "......kwwk......", "......kwwk......", "......kwwk......",
                      "......kwwkk.....", "......kkkk......", "................", "................"};

// The flat check boxes and radio buttons of tone sets: gray frames, a dark tick
// or dot when on.
const Rows kMetroCheckOff = {"................", "................", "..gggggggggggg..", "..gwwwwwwwwwwg..",
                             "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..",
                             "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..",
                             "..gwwwwwwwwwwg..", "..gggggggggggg..", "................", "................"};
const Rows kMetroCheckOn = {"................", "................", "..gggggggggggg..", "..gwwwwwwwwwwg..",
                            "..gwwwwwwwwkwg..", "..gwwwwwwwkkwg..", "..gwwwwwwkkwwg..", "..gwkwwwkkwwwg..",
                            "..gwkkwkkwwwwg..", "..gwwkkkwwwwwg..", "..gwwwkwwwwwwg..", "..gwwwwwwwwwwg..",
                            "..gwwwwwwwwwwg..", "..gggggggggggg..", "................", "................"};
const Rows kMetroRadioOff = {"................", "................", "......gggg......", "....ggwwwwgg....",
                             "...gwwwwwwwwg...", "...gwwwwwwwwg...", "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..",
                             "..gwwwwwwwwwwg..", "..gwwwwwwwwwwg..", "...gwwwwwwwwg...", "...gwwwwwwwwg...",
                             "....ggwwwwgg....", "......gggg......", "................", "................"};
const Rows kMetroRadioOn = {"................", "................", "......gggg......", "....ggwwwwgg....",
                            "...gwwwwwwwwg...", "...gwwwkkwwwg...", "..gwwwkkkkwwwg..", "..gwwkkkkkkwwg..",
                            "..gwwkkkkkkwwg..", "..gwwwkkkkwwwg..", "...gwwwkkwwwg...", "...gwwwwwwwwg...",
                            "....ggwwwwgg....", "......gggg......", "................", "................"};

// Loose and fixed pin, then both greyed, side by side.
QImage pinStrip() {
  // Greying replaces just the black outline; the white and silver inside stay as they are.
  const QImage parts[] = {fromRows(kPinLoose), fromRows(kPinFixed), fromRows(kPinLoose, 'k', 'g'),
                          fromRows(kPinFixed, 'k', 'g')};
  // Four cells of 13 pixels make a strip 52 wide. Cell i starts at column 13 * i, so the greyed
  // fixed pin begins at column 39.
  QImage strip(13 * 4, 11, QImage::Format_RGB32);
  for (int i = 0; i < 4; ++i)
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 13; ++x) strip.setPixel(13 * i + x, y, parts[i].pixel(x, y));
  return strip;
}

// The check boxes of the XP (16 pixels) and studio (20 pixels) looks: a framed
// box inside a key-coloured margin, a tick when checked; disabled ones grey.
QImage checkPicture(int size, bool checked, bool enabled) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(ToQColor(clFuchsia));
  // Centres a box of 13 pixels: size 16 gives columns and rows 1 to 13, size 20 gives 3 to 15.
  const int lo = (size - 13) / 2;
  const int hi = lo + 12;
  // A TColor keeps blue in the high byte and red in the low one: 0x7F3D1C is blue 7F, green 3D,
  // red 1C, a dark blue.
  const QColor frame = ToQColor(enabled ? TColor(0x7F3D1C) : clSilver);
  const QColor fill = ToQColor(enabled ? clWhite : TColor(0xF0F0F0));
  const QColor tick = ToQColor(enabled ? TColor(0x21A121) : clGray);
  for (int y = lo; y <= hi; ++y)
    for (int x = lo; x <= hi; ++x)
      image.setPixelColor(x, y, x == lo || x == hi || y == lo || y == hi ? frame : fill);
  if (!checked) return image;
  // The short stroke goes down to the right and the long one then climbs from it, each three
  // pixels thick. At size 16 the short one fills columns 4 to 6 with tops at rows 6, 7, 8, the
  // long one columns 7 to 10 with tops at rows 7, 6, 5, 4. Both offsets start from lo, so the tick
  // moves with the box.
  for (int i = 0; i < 3; ++i)
    for (int t = 0; t < 3; ++t) image.setPixelColor(lo + 3 + i, lo + 5 + i + t, tick);
  for (int i = 0; i < 4; ++i)
    for (int t = 0; t < 3; ++t) image.setPixelColor(lo + 6 + i, lo + 6 - i + t, tick);
  return image;
}

// The radio buttons of the XP and studio looks (16 pixels): a ring, a dot when
// checked.
QImage radioPicture(bool checked, bool enabled) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(ToQColor(clFuchsia));
  const QColor ring = ToQColor(enabled ? TColor(0x7F3D1C) : clSilver);
  const QColor fill = ToQColor(enabled ? clWhite : TColor(0xF0F0F0));
  const QColor dot = ToQColor(enabled ? TColor(0x21A121) : clGray);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The centre lies between pixels 7 and 8, which keeps the circle symmetrical on an even
      // size.
      const double dx = x - 7.5, dy = y - 7.5;
      const double d = dx * dx + dy * dy;
      // Squared distances spare the root: the limits are radii 6.5, 5.5 and 3. Along row 7, column
      // 1 gives 42.5 and stays key colour, column 2 gives 30.5 and is ring, column 4 gives 12.5
      // and is fill, and column 5 gives 6.5 and belongs to the dot.
      if (d <= 42.25) image.setPixelColor(x, y, d >= 30.25 ? ring : checked && d <= 9 ? dot : fill);
    }
  return image;
}

// "ESGCHK01" ... "ESGCHK08", "ESGRAD01" ... "ESGRAD08": checked, unchecked,
// checked disabled, unchecked disabled; 01-04 the studio look, 05-08 XP.
QImage stylePicture(const QString& name) {
  bool ok = false;
  const int index = name.mid(6).toInt(&ok);
  // A wrong length, a number that does not parse or one outside 1 to 8 gives a null image, which
  // the caller treats as an unknown name.
  if (name.size() != 8 || !ok || index < 1 || index > 8) return QImage();
  // Both groups of four repeat the same order. "ESGCHK07" has index 7 and state 2: checked,
  // disabled, and 16 pixels wide as it is above 4.
  const int state = (index - 1) % 4;
  const bool checked = state == 0 || state == 2;
  const bool enabled = state < 2;
  // Radio buttons do not depend on the look, so 01 and 05 give the same picture.
  if (name.startsWith(u"ESGRAD")) return radioPicture(checked, enabled);
  return checkPicture(index <= 4 ? 20 : 16, checked, enabled);
}

// The search bar's arrows: a white arrow on a disc (blue, grey when
// disabled) with key-coloured corners, pointing down or up.
QImage arrowDisc(bool up, bool enabled) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(ToQColor(clFuchsia));
  const QColor disc = ToQColor(enabled ? TColor(0xD06020) : TColor(0x909090));
  const QColor rim = ToQColor(enabled ? TColor(0x803000) : TColor(0x606060));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double dx = x - 7.5, dy = y - 7.5;
      const double dd = dx * dx + dy * dy;
      // The disc has radius 8 and its rim starts at radius 7; pixels further out keep the key
      // colour.
      if (dd <= 64) image.setPixelColor(x, y, dd >= 49 ? rim : disc);
    }
  const QColor white = ToQColor(clWhite);
  // The arrow is laid out pointing down; for up, the rows are mirrored, so the tip in row 12 lands
  // in row 3.
  const auto put = [&](int x, int y) { image.setPixelColor(x, up ? 15 - y : y, white); };
  for (int y = 3; y <= 7; ++y)
    for (int x = 6; x <= 9; ++x) put(x, y);
  // The head loses a pixel on each side per row, from columns 3 to 12 in row 8 down to columns 7
  // and 8 in row 12.
  for (int i = 0; i <= 4; ++i)
    for (int x = 3 + i; x <= 12 - i; ++x) put(x, 8 + i);
  return image;
}

// The close button: a white cross on a red square; lighter under the mouse,
// darker while held down.
QImage closeSquare(TColor face) {
  QImage image(14, 14, QImage::Format_RGB32);
  // The face covers the whole square, so this picture has no key-coloured margin; its corners take
  // the edge colour.
  image.fill(ToQColor(face));
  const QColor edge = ToQColor(TColor(0x000080));
  const QColor white = ToQColor(clWhite);
  for (int i = 0; i < 14; ++i) {
    image.setPixelColor(i, 0, edge);
    image.setPixelColor(i, 13, edge);
    image.setPixelColor(0, i, edge);
    image.setPixelColor(13, i, edge);
  }
  for (int i = 3; i <= 10; ++i)
    for (int t = 0; t < 2; ++t) {
      // The second pixel of each stroke makes the cross two thick. The limits hold it within rows
      // 3 to 10: at i = 10 and t = 1 the strokes would reach rows 11 and 2.
      image.setPixelColor(i, std::min(10, i + t), white);
      image.setPixelColor(i, std::max(3, 13 - i - t), white);
    }
  return image;
}

// The highlight button: a highlighter pen laid over a small table on the key
// colour; all grey when disabled.
QImage highlighterOverTable(bool enabled) {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(ToQColor(clFuchsia));
  const QColor line = ToQColor(clGray);
  const QColor cell = ToQColor(enabled ? clWhite : clSilver);
  const QColor pen = ToQColor(enabled ? clYellow : clSilver);
  const QColor tip = ToQColor(enabled ? TColor(0x00A0A0) : clGray);
  const QColor body = ToQColor(enabled ? clBlack : clGray);
  // the key colour stays in the corners, where the button reads it
  for (int y = 7; y <= 14; ++y)
    for (int x = 1; x <= 12; ++x)
      image.setPixelColor(x, y, y == 7 || y == 11 || y == 14 || x == 1 || x == 6 || x == 12 ? line : cell);
  // Drawn after the table so that the pen covers it. It runs from the upper right at (15, 1) down
  // to the left, one column and one row per step, with a yellow band between dark edges, and ends
  // at (8, 8). The two tip pixels carry the slant on into the table.
  for (int i = 0; i < 8; ++i) {
    const int x = 15 - i, y = 1 + i;
    image.setPixelColor(x, y, body);
    image.setPixelColor(x - 1, y, pen);
    image.setPixelColor(x - 2, y, pen);
    image.setPixelColor(x - 1, y + 1, body);
  }
  image.setPixelColor(6, 10, tip);
  image.setPixelColor(5, 11, tip);
  return image;
}

}  // namespace

// Names match in any letter case, so the literals compared below must be in capitals. The result
// is a null image for an unknown name.
QImage BitmapResourcePixels(const QString& resourceName) {
  const QString name = resourceName.toUpper();
  if (name == u"ESGLEAFCLOSE") return fromRows(kLeafClosed);
  if (name == u"ESGLEAFOPEN") return fromRows(kLeafOpen);
  if (name == u"XPNODEC") return fromRows(kXPNodeClosed);
  if (name == u"XPNODEO") return fromRows(kXPNodeOpen);
  if (name == u"CBX_BMP_EDIT") return fromRows(kEdit);
  if (name == u"CBX_BMP_NEW") return fromRows(kNew);
  // The disabled variants reuse the rows of the enabled picture with its one colour letter changed
  // to gray.
  if (name == u"CBX_BMP_NEW_D") return fromRows(kNew, 'G', 'g');
  if (name == u"CBX_BMP_DEL") return fromRows(kDelete);
  if (name == u"CBX_BMP_DEL_D") return fromRows(kDelete, 'r', 'g');
  if (name == u"CBX_BMP_UP") return fromRows(kUp);
  if (name == u"CBX_BMP_DOWN") return fromRows(kDown);
  if (name == u"CBX_BMP_PINS") return pinStrip();
  if (name == u"ESGFILT") return fromRows(kFilter);
  if (name == u"ESGARDOWN") return arrowDisc(false, true);
  if (name == u"ESGARDOWND") return arrowDisc(false, false);
  if (name == u"ESGARUP") return arrowDisc(true, true);
  if (name == u"ESGARUPD") return arrowDisc(true, false);
  if (name == u"ESGCLOSE") return closeSquare(TColor(0x2020D0));
  if (name == u"ESGCLOSEH") return closeSquare(TColor(0x6060FF));
  if (name == u"ESGCLOSED") return closeSquare(TColor(0x101090));
  if (name == u"ESGHI") return highlighterOverTable(true);
  if (name == u"ESGHID") return highlighterOverTable(false);
  if (name == u"METROCHECKON") return fromRows(kMetroCheckOn);
  if (name == u"METROCHECKOFF") return fromRows(kMetroCheckOff);
  if (name == u"METRORADIOON") return fromRows(kMetroRadioOn);
  if (name == u"METRORADIOOFF") return fromRows(kMetroRadioOff);
  // Matches by prefix alone; stylePicture checks the number that follows and may still return a
  // null image.
  if (name.startsWith(u"ESGCHK") || name.startsWith(u"ESGRAD")) return stylePicture(name);
  return QImage();
}
