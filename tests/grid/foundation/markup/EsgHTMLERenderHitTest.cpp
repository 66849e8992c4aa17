// What lies under a point: anchors on text, anchored pictures and form controls,
// in the three modes.

#include "tests/grid/foundation/markup/EsgHTMLERenderFixture.h"

#include "grid/foundation/pictures/PictureContainer.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>

using namespace esghtmletest;

namespace {

// A list of 16 x 16 pictures, one per colour.
std::unique_ptr<TImageList> colourList(std::initializer_list<QColor> colours) {
  // Pictures are added in the order given, so the position of a colour is its number in an "idx:"
  // source.
  auto list = std::make_unique<TImageList>(16, 16);
  for (const QColor& colour : colours) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(colour);
    TBitmap bmp;
    bmp.setImage(img);
    list->Add(&bmp);
  }
  return list;
}

// Returns a one-colour picture as encoded PNG data, to be loaded from a stream or written to a
// file.
QByteArray pngBytes(int w, int h, QColor colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

class MarkupHitTest : public MarkupRenderTest {
 protected:
  // Only the first anchor has a title, so the second one shows that the title comes back empty and
  // is not carried over.
  const QString anchors = "go <A href=\"one\" title=\"First\">first</A> and <A href=\"two\">second</A>";
  int lineMiddle() const { return gh() / 2; }
};

TEST_F(MarkupHitTest, AnchorsOnTextAreFoundInHitTestMode) {
  // Expected outputs for one point. Where nothing is hit, "(none)" and -9 are the starting values
  // of MarkupCall and must be left untouched, while the index becomes -1.
  struct Case {
    const char* name;
    int x;
    int y;
    bool hit;
    QString href;
    QString title;
    int index;
    int left;  // of the anchor rectangle
    int right;
  };
  // Builds the anchor edges from the left margin of 1 and the widths of the pieces in order; the
  // right edge of one piece is the left edge of the next.
  const int firstLeft = 1 + width("go ");
  const int firstRight = firstLeft + width("first");
  const int secondLeft = firstRight + width(" ") + width("and ");
  const int secondRight = secondLeft + width("second");
  // Three pixels past an edge is safely within a word. The last case goes back by the width of
  // "and " and lands two pixels into that word, between the anchors.
  const Case cases[] = {
      {"on the first anchor", firstLeft + 3, lineMiddle(), true, "one", "First", 1, firstLeft, firstRight},
      {"on the second anchor", secondLeft + 3, lineMiddle(), true, "two", "", 2, secondLeft, secondRight},
      {"on plain text", 3, lineMiddle(), false, "(none)", "", -1, -9, -9},
      {"between the anchors", secondLeft - width("and ") + 2, lineMiddle(), false, "(none)", "", -1, -9, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupCall call;
    call.mode = Mode::HitTest;
    call.pointX = c.x;
    call.pointY = c.y;
    EXPECT_EQ(call.run(*canvas, anchors), c.hit);
    EXPECT_EQ(call.hitAnchor, c.href);
    EXPECT_EQ(call.hitAnchorTitle, c.title);
    EXPECT_EQ(call.hitAnchorIndex, c.index);
    EXPECT_EQ(call.hitAnchorRect.Left, c.left);
    EXPECT_EQ(call.hitAnchorRect.Right, c.right);
    // The count covers the whole text, whether or not the point hit an anchor.
    EXPECT_EQ(call.anchorCount, 2);
  }
}

TEST_F(MarkupHitTest, TextAnchorsReportTrueOnlyInHitTestMode) {
  // Three pixels into "first", the same point for all three modes, so only the mode can change the
  // result.
  const int x = 1 + width("go ") + 3;
  for (Mode mode : {Mode::Draw, Mode::Measure, Mode::HitTest}) {
    SCOPED_TRACE(int(mode));
    MarkupCall call;
    call.mode = mode;
    call.pointX = x;
    call.pointY = lineMiddle();
    EXPECT_EQ(call.run(*canvas, anchors), mode == Mode::HitTest);
  }
  // Below the line nothing is hit, even inside the anchor's columns.
  MarkupCall below;
  below.mode = Mode::HitTest;
  below.pointX = x;
  // Five pixels below the only line, in a column where the anchor would be hit higher up.
  below.pointY = gh() + 5;
  EXPECT_FALSE(below.run(*canvas, anchors));
}

TEST_F(MarkupHitTest, AnchorWithoutHrefIsNotReported) {
  MarkupCall call;
  call.mode = Mode::HitTest;
  call.pointX = 4;
  call.pointY = lineMiddle();
  EXPECT_FALSE(call.run(*canvas, "<A title=\"t\">text</A>"));
  EXPECT_EQ(call.hitAnchor, "(none)");
  // The anchor is still counted although it has no reference to report.
  EXPECT_EQ(call.anchorCount, 1);
}

TEST_F(MarkupHitTest, FormControlsTakeTheirRoomAndAreFoundUnderThePoint) {
  const QString text =
      "a<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"16\">"
      "<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"hello\" WIDTH=\"60\">"
      "<CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"false\" WIDTH=\"16\">"
      "<CONTROL TYPE=\"BUTTON\" ID=\"b1\" VALUE=\"Go\" WIDTH=\"40\">";
  // The left edge of the first control. The controls follow one another without gaps, with widths
  // 16, 60, 16 and 40, so they start at a, a + 16, a + 76 and a + 92 and end at a + 132.
  const int a = 1 + width("a");
  struct Case {
    const char* name;
    Mode mode;
    int x;
    QString id;  // input, then expected
    bool hit;
    QString expectedId;
    QString value;
    QString type;
    TRect rect;
  };
  // Heights differ by type: 16 for the check box and radio button, the text height plus 10 for the
  // edit box, and 25 for the button. Points at x = 300 lie beyond all controls, so only a given ID
  // can find one there.
  const Case cases[] = {
      {"check box in draw mode", Mode::Draw, a + 8, "", true, "c1", "TRUE", "CHECK", Rect(a, 0, a + 16, 16)},
      {"edit box in hit test", Mode::HitTest, a + 16 + 30, "", true, "e1", "hello", "EDIT",
       Rect(a + 16, 0, a + 16 + 60, gh() + 10)},
      {"radio drawn normal but hit", Mode::Draw, a + 76 + 8, "", true, "r1", "false", "RADIO",
       Rect(a + 76, 0, a + 92, 16)},
      {"button", Mode::HitTest, a + 92 + 20, "", true, "b1", "Go", "BUTTON", Rect(a + 92, 0, a + 132, 25)},
      {"named control wherever the point is", Mode::HitTest, 300, "e1", true, "e1", "hello", "EDIT",
       Rect(a + 16, 0, a + 16 + 60, gh() + 10)},
      {"nothing under the point", Mode::HitTest, 300, "", false, "", "", "", TRect{}},
      {"measure mode reports nothing", Mode::Measure, a + 8, "", false, "", "", "", TRect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupCall call;
    call.mode = c.mode;
    call.pointX = c.x;
    // Row 8 is inside even the lowest controls, which are 16 high, so x alone decides which one is
    // hit.
    call.pointY = 8;
    // Set before the run, as the renderer reads the ID as a request before it writes its answer
    // there.
    call.controlID = c.id;
    EXPECT_EQ(call.run(*canvas, text), c.hit);
    EXPECT_EQ(call.controlID, c.expectedId);
    EXPECT_EQ(call.controlValue, c.value);
    EXPECT_EQ(call.controlType, c.type);
    EXPECT_EQ(call.controlRect, c.rect);
    // A control that is found also reports itself through the anchor output, with the fixed
    // reference "ctrl".
    EXPECT_EQ(call.hitAnchor, c.expectedId.isEmpty() ? "(none)" : "ctrl");
    // The width is the same in every mode: the letter plus 132 for the four controls.
    EXPECT_EQ(call.textWidth, width("a") + 16 + 60 + 16 + 40);
  }
}

TEST_F(MarkupHitTest, ControlWithoutWidthIsIgnored) {
  MarkupCall call;
  call.mode = Mode::Measure;
  // Without WIDTH the control adds neither width nor height, so the result equals that of the two
  // letters alone.
  call.run(*canvas, "a<CONTROL TYPE=\"EDIT\" ID=\"x\">b");
  EXPECT_EQ(call.textWidth, width("a") + width("b"));
  EXPECT_EQ(call.textHeight, gh());
}

TEST_F(MarkupHitTest, PicturesFromTheImageListContainerAndCache) {
  // Index 0 is green and index 1 red, which makes index 2 the first one past the end.
  auto list = colourList({Qt::green, Qt::red});
  TPictureContainer container;
  TPictureItem* item = container.Items()->Add();
  item->SetName("Photo");
  item->Picture()->LoadFromStream(pngBytes(64, 48, Qt::blue));
  const QString file = QDir(testsupport::TestFolder()).filePath("pic.png");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(20, 10, Qt::yellow));
  }
  THTMLPictureCache cache;

  struct Case {
    const char* name;
    QString text;
    int width;
    int height;
  };
  // A line is as high as the taller of its text and its picture, hence the max. The photo is 64 by
  // 48, so with only a width of 32 its height becomes 48 * 32 / 64 = 24. Sources that yield no
  // picture take no width and leave the plain text height.
  const Case cases[] = {
      {"image list index 1", "<IMG src=\"idx:1\">", 16, std::max(gh(), 16)},
      {"image list index past its count", "<IMG src=\"idx:2\">", 0, gh()},
      {"container picture by name in any case", "<IMG src=\"photo\">", 64, 48},
      {"only WIDTH keeps the proportions", "<IMG src=\"photo\" width=\"32\">", 32, std::max(gh(), 24)},
      {"WIDTH and HEIGHT", "<IMG src=\"photo\" width=\"10\" height=\"30\">", 10, 30},
      {"unknown name", "<IMG src=\"nothing\">", 0, gh()},
      {"file location", "<IMG src=\"file://" + file + "\">", 20, std::max(gh(), 10)},
      {"web location is never drawn", "<IMG src=\"http://example.com/a.png\">", 0, gh()},
      {"numbered desktop icon does not exist here", "<IMG src=\"ssys:3\">", 0, gh()},
      {"large desktop icon of a folder", "<IMG src=\"lsys:" + testsupport::TestFolder() + "\">", 32, 32},
      {"small desktop icon of a file", "<IMG src=\"SSYS:" + file + "\">", 16, std::max(gh(), 16)},
      {"a path that does not exist by its name", "<IMG src=\"ssys:/no/such/Notes.TXT\">", 16, std::max(gh(), 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkupCall call;
    call.images = list.get();
    call.container = &container;
    call.cache = &cache;
    call.run(*canvas, c.text);
    EXPECT_EQ(call.textWidth, c.width);
    EXPECT_EQ(call.textHeight, c.height);
  }
  // Located pictures were added to the cache once each, by their location.
  EXPECT_EQ(cache.Count(), 2);
  // The web location has its entry even though the picture took no room in the layout.
  EXPECT_NE(cache.FindPicture("http://example.com/a.png"), nullptr);
}

// Cell text may name any file as a picture: a pipe must not stop the window,
// a device must not be read until memory runs out. Neither takes room.
TEST_F(MarkupHitTest, PictureLocationOfAPipeOrDeviceDrawsNothingAndReturns) {
  const QString pipe = testsupport::MakeTestPipe("pipe.png");
  for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    // A new cache for each path, so the count below speaks for that path alone.
    THTMLPictureCache cache;
    // Both modes share the cache, so the second run meets the entry left by the first.
    for (const Mode mode : {Mode::Measure, Mode::Draw}) {
      MarkupCall call;
      call.mode = mode;
      call.cache = &cache;
      call.run(*canvas, "a<IMG src=\"file://" + path + "\">b");
      EXPECT_EQ(call.textWidth, width("a") + width("b"));
      EXPECT_EQ(call.textHeight, gh());
    }
    // One entry after two runs: a location that gave no picture is kept as an empty one and not
    // added again.
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_TRUE(cache.GetPicture(0)->Empty());
  }
}

TEST_F(MarkupHitTest, AnchoredPictureIsHitInDrawModeAndShowsItsHoverPicture) {
  auto list = colourList({Qt::green, Qt::red});
  const QString text = "<A href=\"pic\" title=\"P\"><IMG src=\"idx:0\" alt=\"idx:1\"></A>";
  MarkupCall call;
  call.images = list.get();
  // The picture covers columns 1 to 16 and rows 0 to 15, so (9, 8) is near its middle. Unlike an
  // anchor on text, an anchored picture returns true in draw mode.
  call.pointX = 9;
  call.pointY = 8;
  EXPECT_TRUE(call.run(*canvas, text));
  EXPECT_EQ(call.hitAnchor, "pic");
  EXPECT_EQ(call.hitAnchorTitle, "P");
  const QImage img = pixels();
  EXPECT_EQ(img.pixel(8, 8), qRgb(255, 0, 0));  // the ALT picture under the pointer

  MarkupCall away;
  away.images = list.get();
  away.pointX = 100;
  away.pointY = 100;
  // Clears the red hover picture drawn before, so the green pixel below can come only from this
  // run.
  image.fill(Qt::white);
  EXPECT_FALSE(away.run(*canvas, text));
  EXPECT_EQ(pixels().pixel(8, 8), qRgb(0, 255, 0));
}

TEST_F(MarkupHitTest, MiddleAlignedPictureNextToLargerTextStillFindsTheAnchor) {
  auto list = colourList({Qt::green});
  // The font grows past the picture's height before the picture comes, so the
  // room to centre in is negative: the text must not be lifted off its line.
  const QString text = "<FONT size=\"20\"><IMG src=\"idx:0\" align=\"middle\"><A href=\"u\">x</A>";
  MarkupCall call;
  call.mode = Mode::HitTest;
  call.images = list.get();
  // The left margin of 1, the picture's width of 16 and three pixels more: a point in the "x" of
  // the anchor.
  call.pointX = 1 + 16 + 3;
  call.pointY = 3;
  EXPECT_TRUE(call.run(*canvas, text));
  EXPECT_EQ(call.hitAnchor, "u");
}

TEST_F(MarkupHitTest, ScaledImageListPicturesKeepTheirLayoutSize) {
  auto list = colourList({Qt::red});
  for (double scale : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(scale);
    // The scales do not rise in order: without clearing, the 32 pixel square from scale 2.0 would
    // still surround the 24 pixel one from 1.5.
    image.fill(Qt::white);
    MarkupCall call;
    call.images = list.get();
    call.scaleImages = true;
    call.imageScale = scale;
    call.run(*canvas, "<IMG src=\"idx:0\">");
    // The layout keeps the unscaled width, whatever size is drawn.
    EXPECT_EQ(call.textWidth, 16);
    // The drawn side is 16, 32 or 24 pixels for the three scales, starting at the text's left edge
    // x = 1.
    const int side = int(std::lrint(16 * scale));
    EXPECT_EQ(inkBox(pixels(), QRect(0, 0, 100, 100)), QRect(1, 0, side, side));
  }
}
