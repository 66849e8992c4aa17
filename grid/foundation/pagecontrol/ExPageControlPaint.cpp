// Painting of the tab page control: the area behind the tabs, the page frame,
// every tab with its colours, outline, close button, image and caption, the
// hover outline and the focus frame; and the unit's drawing routines.

#include "grid/foundation/pagecontrol/ExPageControlPaint.h"

#include "grid/foundation/pagecontrol/ExPageControlPrivate.h"
#include "grid/foundation/styles/PaintBasics.h"
#include "platform/picture/Graphic.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRegion>

#include <algorithm>
#include <cmath>

using paintbasics::nearest;
using paintbasics::penAndBrush;

namespace {

// Needs at least one point: the first is read before the loop test, and one point alone moves the
// pen without drawing. The outline is not closed, so a closed shape must repeat its first point.
void polyline(TCanvas* canvas, std::initializer_list<TPoint> points) {
  const TPoint* p = points.begin();
  canvas->MoveTo(p->X, p->Y);
  for (++p; p != points.end(); ++p) canvas->LineTo(p->X, p->Y);
}

// The bottom-left pixel serves as the transparent colour of the tab and close button pictures. A
// null image gives clNone instead of a pixel read outside the image.
TColor bottomLeftPixel(const TBitmap* bitmap) {
  const QImage image = bitmap->pixels();
  return image.isNull() ? clNone : FromQColor(image.pixelColor(0, image.height() - 1));
}

// The region with the transparent colour made see-through.
QImage transparentRegion(const TBitmap* bitmap, TColor transparentColor, int x, int y, int width, int height) {
  // The key colour goes through ColorToRGB first, so that a system colour is compared with the
  // pixels by its actual RGB value. The copy keeps the bitmap itself unchanged.
  return platform::withKeyColorTransparent(bitmap->pixels().copy(x, y, width, height), ColorToRGB(transparentColor));
}

}  // namespace

// Paints equal bands, each a solid rectangle in a colour stepped from fromColor. The last band
// stops one step short of toColor: a channel going from 0 to 160 in 16 bands rises by 10 and ends
// at 150.
void DrawGradient(TCanvas* canvas, TColor fromColor, TColor toColor, int bands,
                  ExPageControl::TGradientDirection direction, const TRect& r) {
  // Zero becomes a single band in fromColor; otherwise the divisions below would be by zero and
  // the loop would draw nothing.
  if (bands == 0) bands = 1;
  const TColor from = ColorToRGB(fromColor), to = ColorToRGB(toColor);
  const double stepR = double(GetRValue(to) - GetRValue(from)) / bands;
  const double stepG = double(GetGValue(to) - GetGValue(from)) / bands;
  const double stepB = double(GetBValue(to) - GetBValue(from)) / bands;
  const bool horizontal = direction == ExPageControl::gdHorizontal;
  const double size = double(horizontal ? r.Width() : r.Height()) / bands;
  for (int n = 0; n < bands; ++n) {
    penAndBrush(canvas, RGB(GetRValue(from) + nearest(n * stepR), GetGValue(from) + nearest(n * stepG),
                            GetBValue(from) + nearest(n * stepB)));
    // Positions are rounded from the exact product, so rounding errors do not add up along the
    // way. The extra pixel on each band closes the gaps rounding could leave, and the next band
    // covers it. The final band may therefore reach slightly past r, so a caller needing an exact
    // edge has to clip or pass a smaller rectangle.
    const int p = nearest(n * size);
    if (horizontal)
      canvas->Rectangle(r.Left + p, r.Top, r.Left + p + nearest(size) + 1, r.Bottom);
    else
      canvas->Rectangle(r.Left, r.Top + p, r.Right, r.Top + p + nearest(size) + 1);
  }
}

// Source and target sizes are equal here, so the pixels are copied unscaled.
void DrawTransparentBitmap(TCanvas* target, const TBitmap* bitmap, int x, int y, TColor transparentColor, int sourceX,
                           int sourceY, int width, int height) {
  StretchTransparentBitmap(target, bitmap, x, y, width, height, transparentColor, sourceX, sourceY, width, height);
}

// Draws nothing for a missing painter, an empty bitmap or a size of zero or less. The two
// stretching routines below rely on that when their middle part has no room.
void StretchTransparentBitmap(TCanvas* target, const TBitmap* bitmap, int x, int y, int width, int height,
                              TColor transparentColor, int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
  QPainter* painter = target->painter();
  if (!painter || !bitmap || bitmap->Empty() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
    return;
  const QImage source = transparentRegion(bitmap, transparentColor, sourceX, sourceY, sourceWidth, sourceHeight);
  painter->save();
  // Source-over blending is what lets the see-through key pixels keep the target visible; the
  // saved state gives the caller its own mode back.
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter->drawImage(QRect(x, y, width, height), source);
  painter->restore();
}

// Keeps both ends of the picture undistorted and stretches only two rows from its middle. With a
// 20-pixel picture and height 50, the top 10 rows go to y, rows 9 and 10 fill 30 pixels from y +
// 10, and the bottom 10 rows go to y + 40.
void DrawBitmapStretchedVertically(const TBitmap* bitmap, TCanvas* canvas, int x, int height, int y) {
  if (!bitmap || bitmap->Empty()) return;
  const int w = bitmap->Width(), h = bitmap->Height(), half = h / 2;
  const TColor key = bottomLeftPixel(bitmap);
  DrawTransparentBitmap(canvas, bitmap, x, y, key, 0, 0, w, half);
  // If height is not greater than the picture's own, this size is zero or negative and the call
  // draws nothing; the two halves then meet or overlap. For a 20-pixel picture and height 16 the
  // lower half starts at y + 6, over the last four rows of the upper one.
  StretchTransparentBitmap(canvas, bitmap, x, y + half, w, height - h, key, 0, std::max(half - 1, 0), w, 2);
  DrawTransparentBitmap(canvas, bitmap, x, y + half + height - h, key, 0, half, w, half);
}

// The same method along the other axis: left half, two middle columns stretched by width - w,
// right half. The key colour is read once so that all three parts share it.
void DrawBitmapStretchedHorizontally(const TBitmap* bitmap, TCanvas* canvas, int x, int width, int y) {
  if (!bitmap || bitmap->Empty()) return;
  const int w = bitmap->Width(), h = bitmap->Height(), half = w / 2;
  const TColor key = bottomLeftPixel(bitmap);
  DrawTransparentBitmap(canvas, bitmap, x, y, key, 0, 0, half, h);
  StretchTransparentBitmap(canvas, bitmap, x + half, y, width - w, h, key, std::max(half - 1, 0), 0, 2, h);
  DrawTransparentBitmap(canvas, bitmap, x + half + width - w, y, key, half, 0, half, h);
}

// One paint of the control: the quantities computed at its start and the steps.
class PageControlPainter {
 public:
  // Position and size are read once and stay fixed for this painter, so an instance serves one
  // paint and should not outlive a resize. It holds references to the control and the canvas and
  // owns neither.
  PageControlPainter(TExPageControl& control, TCanvas& canvas)
      : c_(control),
        d_(*control.d),
        canvas_(canvas),
        pos_(control.TabPosition()),
        w_(control.width()),
        h_(control.height()) {}

  // The order matters. wipeTabs measures the strip that the later steps draw against,
  // paintColouredFrame decides whether paintFrameLines may draw its inner lines, and paintTabs
  // draws over the frame. The active picture and the hover outline come last so that no
  // neighbouring tab covers them.
  void paint() {
    // wipeTabs fills with this brush without setting one itself.
    canvas_.Brush()->SetColor(parentColor());
    canvas_.SetFont(c_.Font());
    wipeTabs();
    paintBehindTabs();
    paintColouredFrame();
    if (!d_.tabSheet3D) paintFrameLines();
    paintTabs();
    paintActiveBackground();
    paintHoverOutline();
  }

  void drawCloseButton(TRect r, bool active, CloseLook look);

 private:
  bool horizontal() const { return pos_ == tpTop || pos_ == tpBottom; }
  // The index is not checked; callers pass one within the page list.
  bool visibleTab(int page) const { return d_.pages[size_t(page)]->d->tabVisible; }
  // A parent that is not a platform control, or no parent at all, gives the standard button face
  // colour.
  TColor parentColor() const {
    const platform::TControl* parent = platform::AsControl(c_.parentWidget());
    return parent ? parent->Color() : clBtnFace;
  }
  void line(int x1, int y1, int x2, int y2) { polyline(&canvas_, {{x1, y1}, {x2, y2}}); }

  void wipeTabs();
  void paintBehindTabs();
  void paintColouredFrame();
  void paintFrameLines();
  void paintRoundEdges();
  void paintSplitLine();
  void paintTabs();
  void paintTab(int page);
  // The tab's picture at (x, y); moves the caption origin past it.
  void drawTabImage(int imageIndex, int& x, int& y);
  void paintTabOutline(const TRect& r, bool active, int page);
  void paintDotNetSeparator(const TRect& r, int page);
  void paintTabBackGround(const TRect& r, const TBitmap& bitmap, bool activeBitmap);
  void paintCaption(int page, const TRect& stripRect, const TRect& r, int x, int y, bool active);
  void paintActiveBackground();
  void paintHoverOutline();
  void paintFocusFrame(const TRect& r, bool active, int overlap);

  TExPageControl& c_;
  TExPageControl::Data& d_;
  TCanvas& canvas_;
  TTabPosition pos_;
  int w_, h_;
  // The outer bounds of all visible tabs, set by wipeTabs. The bound facing the page marks where
  // the page frame begins: maxBottom_ for tabs on top, minTop_ at the bottom, maxRight_ on the
  // left, minLeft_ on the right.
  int maxBottom_ = 0, minTop_ = 0, minLeft_ = 0, maxRight_ = 0;
  // How many pixels an inactive classic tab reaches into the page frame, 0 or 1. paintTabOutline
  // clears it for outer rows and sets it again afterwards.
  int s_ = 0;
  // Set once the active page has a frame colour of its own; lines in the control's colour would
  // then spoil the coloured bands.
  bool coloured_ = false;
  // The active tab whose background picture is drawn after all other tabs.
  bool activeLeftOver_ = false;
  TRect activeRect_;
  // The rectangle as PageTabRect gave it, kept beside the adjusted activeRect_ because the close
  // button is placed from the unadjusted one.
  TRect activeStripRect_;
  TPoint activeOrigin_;
};

void PageControlPainter::wipeTabs() {
  const int count = c_.PageCount();
  maxBottom_ = 0;
  minTop_ = c_.PageTabRect(0).Top;
  // Starts at the far edge so that the first visible tab can only lower it, just as the maxima
  // start at 0.
  minLeft_ = w_;
  maxRight_ = 0;
  s_ = !d_.tabSheet3D && !d_.tabSplitLine && count > 0 ? 1 : 0;
  bool any = false;
  for (int i = count - 1; i >= 0; --i) {
    if (!visibleTab(i)) continue;
    any = true;
    TRect r = c_.PageTabRect(i);
    // The bounds are taken before r is widened, so the wiped margin does not shift the page frame.
    maxBottom_ = std::max(maxBottom_, r.Bottom);
    minTop_ = std::min(minTop_, r.Top);
    minLeft_ = std::min(minLeft_, r.Left);
    maxRight_ = std::max(maxRight_, r.Right);
    // The wiped area grows by two pixels on the three sides away from the page, which takes in
    // outlines drawn just outside the tab. The side facing the page stays put; for tabs on the
    // left the later subtraction cancels this addition.
    r.Right += 2;
    switch (pos_) {
      case tpTop: r.Left -= 2, r.Top -= 2; break;
      case tpBottom: r.Left -= 2, r.Bottom += 2; break;
      case tpLeft: r.Left -= 2, r.Bottom += 2, r.Right -= 2, r.Top -= 2; break;
      case tpRight: r.Bottom += 2, r.Top -= 2; break;
    }
    canvas_.FillRect(r);
  }
  // With no visible tab the bounds above describe nothing, so a strip two pixels deep is assumed.
  // For tabs at the bottom of a control 200 high, minTop_ becomes 198.
  if (!any) {
    switch (pos_) {
      case tpTop: maxBottom_ = 2; break;
      case tpBottom: minTop_ = h_ - 2; break;
      case tpLeft: maxRight_ = 2; break;
      case tpRight: minLeft_ = w_ - 2; break;
    }
  }
}

void PageControlPainter::paintBehindTabs() {
  if (!c_.MultiLine() && pos_ == tpTop) {
    canvas_.Brush()->SetColor(c_.Color());
    canvas_.FillRect(Rect(w_ - 35, 0, w_, maxBottom_));
    canvas_.Pen()->SetColor(clWhite);
    // The line starts after the last tab if that tab reaches into the final 35 pixels. At width
    // 300, tabs ending at 280 give a start of 280, while tabs ending at 120 give 265.
    line(std::max(w_ - 35, maxRight_), maxBottom_, w_, maxBottom_);
  } else if (!c_.MultiLine() && pos_ == tpBottom) {
    canvas_.Brush()->SetColor(c_.Color());
    canvas_.FillRect(Rect(w_ - 35, minTop_, w_, h_));
    canvas_.Pen()->SetColor(cl3DDkShadow);
    line(std::max(w_ - 35, maxRight_), minTop_ - 1, w_, minTop_ - 1);
  }
  // This fill relies on the measured bounds and must precede paintTabs, as it covers the whole
  // strip.
  canvas_.Brush()->SetColor(d_.tabBackGroundColor);
  switch (pos_) {
    case tpTop: canvas_.FillRect(Rect(0, 0, w_, maxBottom_)); break;
    case tpBottom: canvas_.FillRect(Rect(0, minTop_, w_, h_)); break;
    case tpLeft: canvas_.FillRect(Rect(0, 0, maxRight_, h_ - 1)); break;
    case tpRight: canvas_.FillRect(Rect(minLeft_, 0, w_, h_ - 1)); break;
  }
}

void PageControlPainter::paintColouredFrame() {
  const TExTabSheet* page = d_.activePage;
  // A page without a second colour whose colour equals the control's needs no bands, and coloured_
  // stays false.
  if (!page || (page->d->colorTo == clNone && page->Color() == c_.Color())) return;
  coloured_ = true;
  // A 3D sheet keeps one more pixel free next to the tabs, where its edge lies.
  const int o = d_.tabSheet3D ? 1 : 0;
  const int mb = maxBottom_, mt = minTop_, mr = maxRight_, ml = minLeft_, w = w_, h = h_;
  std::vector<TRect> bands;
  TRect topBand;
  switch (pos_) {
    case tpTop:
      bands = {Rect(1, mb + o, w - 1, mb + 4), Rect(1, h - 4, w - 1, h - 1), Rect(1, mb + o, 4, h - 1),
               Rect(w - 4, mb + o, w - 1, h - 1)};
      topBand = Rect(1, mb + 1, w - 1, mb + 4);
      break;
    case tpBottom:
      bands = {Rect(1, mt - 4, w - 1, mt - o), Rect(1, 1, w - 1, 4), Rect(1, 1, 4, mt - o),
               Rect(w - 4, 1, w - 1, mt - o)};
      topBand = Rect(1, 1, w - 1, 4);
      break;
    case tpLeft:
      bands = {Rect(mr + o, 1, mr + 4, h - 1), Rect(w - 4, 1, w - 1, h - 1), Rect(mr + o, 1, w - 1, 4),
               Rect(mr + o, h - 4, w - 1, h - 1)};
      topBand = Rect(mr + o, 1, w - 1, 4);
      break;
    case tpRight:
      bands = {Rect(ml - 4, 1, ml - o, h - 2), Rect(1, 1, 4, h - 2), Rect(1, 1, ml - o, 4),
               Rect(1, h - 4, ml - o, h - 2)};
      topBand = Rect(1, 1, ml - o, 4);
      break;
  }
  QRegion clip;
  // The four bands are joined into one clip region, a ring around the page, so that whole-control
  // fills below touch only the frame and leave the page's interior alone.
  for (const TRect& band : bands) clip += ToQRect(band);
  QPainter* painter = canvas_.painter();
  if (!painter) return;
  painter->save();
  painter->setClipRegion(clip);
  const TRect client = Rect(0, 0, w_, h_);
  if (page->d->colorTo == clNone) {
    penAndBrush(&canvas_, page->Color());
    canvas_.Rectangle(client);
  } else {
    // The gradient spans the full control height, tab strip included, so the side bands blend
    // continuously from top to bottom.
    DrawGradient(&canvas_, page->Color(), page->d->colorTo, 16, ExPageControl::gdVertical, client);
    penAndBrush(&canvas_, page->Color());
    // Gives the uppermost band the pure start colour again. With height 320 each of the 16 bands
    // is 20 high, so under a 40-pixel tab strip the page edge would otherwise begin two colour
    // steps late.
    canvas_.Rectangle(topBand);
  }
  painter->restore();
}

// Runs for flat sheets only. Later steps overwrite parts of these lines: first the rounded
// corners, then the opening towards the tabs.
void PageControlPainter::paintFrameLines() {
  const int mb = maxBottom_, mt = minTop_, mr = maxRight_, ml = minLeft_, w = w_, h = h_;
  const TColor border = d_.tabSheetBorderColor, color = c_.Color();
  canvas_.Pen()->SetColor(border);
  switch (pos_) {
    case tpTop:
      line(0, mb, 0, h);
      line(0, h - 1, w, h - 1);
      line(w - 1, h - 2, w - 1, mb);
      line(0, mb, w, mb);
      canvas_.Pen()->SetColor(color);
      // These inner lines lie within the coloured bands, so they are drawn only when the frame has
      // the control's own colour.
      if (!coloured_) {
        line(1, h - 2, w - 1, h - 2);
        line(w - 2, h - 2, w - 2, mb);
      }
      break;
    case tpBottom:
      line(0, 0, 0, mt);
      line(0, mt - 1, w, mt - 1);
      line(w - 1, mt - 1, w - 1, 0);
      line(0, 0, w, 0);
      canvas_.Pen()->SetColor(color);
      if (!coloured_) {
        line(1, mt - 2, w - 1, mt - 2);
        line(w - 2, mt - 2, w - 2, 0);
      }
      break;
    case tpLeft:
      line(mr, 0, mr, h);
      line(mr, h - 2, w - 2, h - 2);
      // With tabs on the left the border stands one pixel inside the control; the outermost row
      // and column are then painted in the control's colour.
      polyline(&canvas_, {{w - 2, h}, {w - 2, 0}, {mr, 0}});
      canvas_.Pen()->SetColor(color);
      line(mr, h - 1, w - 1, h - 1);
      line(w - 1, h - 1, w - 1, -1);
      break;
    case tpRight:
      line(0, 0, 0, h);
      line(0, h, ml, h);
      line(ml - 1, h, ml - 1, 0);
      line(ml - 1, 0, 0, 0);
      canvas_.Pen()->SetColor(color);
      line(0, h - 1, ml, h - 1);
      if (!coloured_) line(ml - 2, h - 3, ml - 2, 0);
      break;
  }
  // Rounding has to follow the straight lines, since it works by painting over their corners.
  if (d_.roundEdges) paintRoundEdges();
  if (!d_.tabSplitLine && c_.PageCount() > 0) paintSplitLine();
}

void PageControlPainter::paintRoundEdges() {
  const int w = w_, h = h_;
  const TColor color = c_.Color(), border = d_.tabSheetBorderColor;
  // The corners away from the tabs; tabs at the bottom and on the right mirror
  // the cuts of tabs on top and on the left.
  const auto my = [&](int y) { return pos_ == tpBottom ? h - 1 - y : y; };
  // Mirrors a column: at width 300, x = 295 becomes 4 for tabs on the right and stays 295 on the
  // left. One set of coordinates thus serves both sides.
  const auto mx = [&](int x) { return pos_ == tpRight ? w - 1 - x : x; };
  if (horizontal()) {
    // Each corner takes two passes: the square corner is erased in the control's colour, then
    // short border strokes one pixel further in form the cut.
    canvas_.Pen()->SetColor(color);
    polyline(&canvas_, {{0, my(h - 4)}, {0, my(h - 1)}, {4, my(h - 1)}});
    polyline(&canvas_, {{w - 4, my(h - 1)}, {w - 1, my(h - 1)}, {w - 1, my(h - 5)}});
    canvas_.Pen()->SetColor(border);
    line(1, my(h - 4), 1, my(h - 2));
    line(2, my(h - 2), 4, my(h - 2));
    line(w - 4, my(h - 2), w - 2, my(h - 2));
    line(w - 2, my(h - 3), w - 2, my(h - 5));
  } else {
    canvas_.Pen()->SetColor(color);
    polyline(&canvas_, {{mx(w - 5), h - 2}, {mx(w - 2), h - 2}, {mx(w - 2), h - 6}});
    polyline(&canvas_, {{mx(w - 2), 3}, {mx(w - 2), 0}, {mx(w - 6), 0}});
    canvas_.Pen()->SetColor(border);
    line(mx(w - 5), h - 3, mx(w - 3), h - 3);
    line(mx(w - 3), h - 4, mx(w - 3), h - 6);
    line(mx(w - 3), 3, mx(w - 3), 1);
    line(mx(w - 4), 1, mx(w - 6), 1);
  }
}

// Paints over the border between strip and page along all tabs. Inactive classic tabs drawn
// afterwards reach one pixel into it and restore the border beneath themselves, while the active
// tab's outline is open there, so it appears joined to its page.
void PageControlPainter::paintSplitLine() {
  s_ = 1;
  const TExTabSheet* page = d_.activePage;
  TColor color = c_.Color();
  if (coloured_) {
    // coloured_ is set only after an active page was found, so page is not null here.
    color = page->Color();
    // The page gradient runs downwards, so tabs at the bottom meet its end colour rather than its
    // start colour.
    if (pos_ == tpBottom && page->d->colorTo != clNone) color = page->d->colorTo;
  }
  canvas_.Pen()->SetColor(color);
  const int overlap = d_.tabOverlap;
  switch (pos_) {
    case tpTop: line(2, maxBottom_, overlap + maxRight_, maxBottom_); break;
    case tpBottom: line(2, minTop_ - 1, overlap + maxRight_, minTop_ - 1); break;
    case tpLeft: {
      const int longer = d_.tabStyle == ExPageControl::tsClassic && !d_.tabBackGround.Empty() ? 2 : 0;
      line(maxRight_, 2, maxRight_, maxBottom_ + overlap + longer);
      break;
    }
    case tpRight: line(minLeft_ - 1, maxBottom_ + overlap - 1, minLeft_ - 1, 2); break;
  }
}

void PageControlPainter::paintTabs() {
  // Going from the last page to the first lets a tab with a lower index lie over its neighbour
  // where the two overlap.
  for (int i = c_.PageCount() - 1; i >= 0; --i)
    if (visibleTab(i)) paintTab(i);
}

void PageControlPainter::paintTab(int pageIndex) {
  const TExTabSheet* page = d_.pages[size_t(pageIndex)];
  // Kept unchanged for the close button, while r is adjusted for each position below.
  const TRect stripRect = c_.PageTabRect(pageIndex);
  TRect r = stripRect;
  const bool active = pageIndex == c_.ActivePageIndex();
  const bool close = page->d->showClose;
  const int lower = active ? d_.lowerActive : 0;

  TColor from = page->d->tabColor, to = page->d->tabColorTo;
  ExPageControl::TGradientDirection direction = page->d->tabGradientDirection;
  // The active colours win over the hover colours, and those over the page's own. One hover colour
  // is enough to replace both: with only tabHoverColor set, the end colour is clNone and the tab
  // is filled plainly.
  if (active && d_.activeColor != clNone) {
    from = d_.activeColor, to = d_.activeColorTo;
  } else if (pageIndex == d_.hoverTab && (d_.tabHoverColor != clNone || d_.tabHoverColorTo != clNone)) {
    from = d_.tabHoverColor, to = d_.tabHoverColorTo, direction = page->d->hoverGradientDirection;
  }
  const bool gradientHorizontal = direction == ExPageControl::gdHorizontal;

  int x = 0, y = 0;
  TRect gradient;
  switch (pos_) {
    case tpTop:
      r.Top -= 1;
      // x and y are the caption's origin. A close button 12 pixels wide starts 2 from the edge, so
      // with equal margins a caption at 18 leaves 4 pixels after it.
      x = r.Left + (close ? 18 : 4);
      y = r.Top + 1 + lower;
      gradient = Rect(r.Left, r.Top, gradientHorizontal ? r.Right - 1 : r.Right, r.Bottom - 1);
      break;
    case tpBottom:
      r.Bottom += 1;
      x = r.Left + (close ? 18 : 4);
      y = active ? r.Top + d_.lowerActive + 1 : r.Top;
      gradient =
          gradientHorizontal ? Rect(r.Left, r.Top, r.Right - 1, r.Bottom) : Rect(r.Left, r.Top, r.Right, r.Bottom - 1);
      break;
    case tpLeft:
      x = r.Left + 1 + lower;
      // Captions on the left read upwards, so the origin lies near the tab's bottom and the
      // button's room is taken off there.
      y = r.Bottom - (close ? 17 : 4);
      r.Left -= 1;
      gradient = Rect(r.Left, r.Top, r.Right - 1, gradientHorizontal ? r.Bottom : r.Bottom - 1);
      break;
    case tpRight:
      // Captions on the right read downwards and extend leftwards from their origin, hence the
      // start at the right edge.
      x = r.Right - 1 - lower;
      y = r.Top + (close ? 17 : 4);
      gradient = !active && !gradientHorizontal ? Rect(r.Left, r.Top, r.Right, r.Bottom - 1) : r;
      break;
  }

  const bool pictures = !d_.tabBackGround.Empty();
  if (!pictures) {
    // The end colour alone decides on a gradient. With both colours clNone nothing is filled and
    // the strip's background shows through.
    if (to != clNone) {
      DrawGradient(&canvas_, from, to, 16, direction, gradient);
    } else if (from != clNone) {
      canvas_.Brush()->SetColor(from);
      canvas_.FillRect(r);
    }
    // Widened only after the fill; the outline code counts on it and draws the right edge at R -
    // 1.
    if (pos_ == tpRight) r.Right += 1;
    // Without the clear brush, the rectangles of inactive tabs would cover the fill just painted.
    canvas_.Brush()->SetStyle(bsClear);
    canvas_.Pen()->SetColor(d_.tabBorderColor);
    paintTabOutline(r, active, pageIndex);
  } else {
    if (pos_ == tpRight) r.Right += 1;
    switch (pos_) {
      case tpTop: break;
      case tpBottom: y += 3; break;
      case tpLeft: x -= 2, y -= 3; break;
      case tpRight: x -= c_.TabHeight() / 3, y -= 3; break;
    }
    // An active tab with a picture of its own gets nothing here, as its background comes after the
    // loop.
    if (!(active && !d_.tabBackGroundActive.Empty())) paintTabBackGround(r, d_.tabBackGround, false);
  }

  const TTabMargin& m = d_.tabMargin;
  x += m.LeftMargin();
  // The origin on the left is at the bottom, so the top margin is subtracted to move the caption
  // away from its start.
  if (pos_ == tpLeft) {
    y -= m.TopMargin();
    if (!d_.tabBackGroundActive.Empty()) y += d_.tabOverlap + 3;
  } else {
    y += m.TopMargin();
  }

  // Tabs with lower indexes are still to be drawn and could cover an overlapping active picture.
  // The adjusted values are therefore stored, and paintActiveBackground finishes the tab, caption
  // and focus frame included.
  if (active && pictures && !d_.tabBackGroundActive.Empty()) {
    activeLeftOver_ = true;
    activeRect_ = r;
    activeStripRect_ = stripRect;
    activeOrigin_ = Point(x, y);
    return;
  }
  paintCaption(pageIndex, stripRect, r, x, y, active);
  paintFocusFrame(r, active, 0);
}

void PageControlPainter::paintTabOutline(const TRect& r, bool active, int pageIndex) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // The extra pixel makes neighbouring outlines share an edge, but is dropped close to the
  // control's border. At width 300 a right edge of 200 becomes 201, while 296 stays 296.
  const int R1 = R > w_ - 5 ? R : R + 1, B1 = B > h_ - 5 ? B : B + 1;
  if (d_.tabStyle == ExPageControl::tsDotNet) {
    // The active tab has three sides and is open towards the page; inactive ones get just the line
    // along the page and a separator.
    if (active) {
      switch (pos_) {
        case tpTop: polyline(&canvas_, {{L, B}, {L, T}, {R, T}, {R, B}}); break;
        case tpBottom: polyline(&canvas_, {{L, T - 1}, {L, B}, {R, B}, {R, T - 1}}); break;
        case tpLeft: polyline(&canvas_, {{R, T}, {L, T}, {L, B}, {R, B}}); break;
        case tpRight: polyline(&canvas_, {{L - 1, T}, {R - 1, T}, {R - 1, B}, {L - 1, B}}); break;
      }
      return;
    }
    switch (pos_) {
      case tpTop: line(L, B, R, B); break;
      case tpBottom: line(L, T - 1, R, T - 1); break;
      case tpLeft: line(R, T, R, B); break;
      case tpRight: line(L - 1, T, L - 1, B); break;
    }
    paintDotNetSeparator(r, pageIndex);
    return;
  }
  if (active) {
    switch (pos_) {
      case tpTop: polyline(&canvas_, {{L, B - 1}, {L, T}, {R, T}, {R, B}}); break;
      case tpBottom: polyline(&canvas_, {{L, T}, {L, B}, {R, B}, {R, T - 1}}); break;
      case tpLeft: polyline(&canvas_, {{R - 1, T}, {L, T}, {L, B}, {R, B}}); break;
      case tpRight: polyline(&canvas_, {{L, T}, {R - 1, T}, {R - 1, B}, {L - 1, B}}); break;
    }
    return;
  }
  // Only the tabs of the row next to the page reach into the page's frame.
  const bool outerRow = (pos_ == tpTop && B < maxBottom_) || (pos_ == tpBottom && T > minTop_) ||
                        (pos_ == tpLeft && R < maxRight_) || (pos_ == tpRight && L > minLeft_);
  // In an outer row another row of tabs, not the page, lies beyond this edge. With maxBottom_ at
  // 40, a top tab ending at 20 must not grow.
  if (outerRow) s_ = 0;
  switch (pos_) {
    case tpTop: canvas_.Rectangle(L, T, R1, B + s_); break;
    case tpBottom: canvas_.Rectangle(L, T - s_, R1, B); break;
    case tpLeft: canvas_.Rectangle(L, T, R + s_, B1); break;
    case tpRight: canvas_.Rectangle(L - s_, T, R, B1); break;
  }
  // Undoes the clearing for the next tab, under the conditions by which wipeTabs first set the
  // value, apart from the page count, which cannot be zero here.
  if (!d_.tabSheet3D && !d_.tabSplitLine) s_ = 1;
}

void PageControlPainter::paintDotNetSeparator(const TRect& r, int pageIndex) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // Three pixels of tolerance are allowed between this tab's end and the outermost edge.
  const bool lastOfRow = horizontal() ? R > maxRight_ - 3 : B > maxBottom_ - 3;
  const TExTabSheet* next = c_.FindNextPage(d_.pages[size_t(pageIndex)], true, true);
  // The active tab's own outline already divides the two. A tab at the end of its row keeps its
  // separator, as the following page does not stand beside it.
  if (!lastOfRow && next == d_.activePage) return;
  canvas_.Pen()->SetColor(d_.activeColor);
  if (horizontal()) {
    line(R - 2, B - 3, R - 2, T + 2);
    line(R - 3, B - 3, R - 3, T + 2);
  } else {
    line(L + 2, B - 2, R - 2, B - 2);
    line(L + 2, B - 3, R - 2, B - 3);
  }
}

// The picture is longer than the tab by the overlap plus a few pixels, so it runs on beneath its
// neighbour. For L = 10, R = 90 and an overlap of 15, a plain top tab gets a picture 97 wide
// starting at 9.
void PageControlPainter::paintTabBackGround(const TRect& r, const TBitmap& bitmap, bool activeBitmap) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, overlap = d_.tabOverlap;
  // A lowered active tab shifts its picture by a pixel or two across the strip; a plain picture is
  // not shifted.
  const bool raised = activeBitmap && d_.lowerActive >= 1;
  switch (pos_) {
    case tpTop:
      DrawBitmapStretchedHorizontally(&bitmap, &canvas_, activeBitmap ? L - 2 : L - 1, R + overlap - L + 2,
                                      raised ? T - 1 : T - 2);
      break;
    case tpBottom:
      DrawBitmapStretchedHorizontally(&bitmap, &canvas_, L - 2, R + overlap - L + 2,
                                      activeBitmap ? (raised ? T - 3 : T - 1) : T - 1);
      break;
    case tpLeft: DrawBitmapStretchedVertically(&bitmap, &canvas_, raised ? L + 1 : L, B + overlap - T + 3, T); break;
    case tpRight:
      DrawBitmapStretchedVertically(&bitmap, &canvas_, raised ? L - 3 : L - 1, B + overlap - T + 3, T - 2);
      break;
  }
}

void PageControlPainter::paintCaption(int pageIndex, const TRect& stripRect, const TRect& r, int x, int y,
                                      bool active) {
  const TExTabSheet* page = d_.pages[size_t(pageIndex)];
  if (!horizontal()) {
    TFont rotated;
    rotated.Assign(active ? d_.activeFont : *canvas_.Font());
    // Orientation is in tenths of a degree: 900 turns the text to read upwards, -900 downwards.
    rotated.SetOrientation(pos_ == tpLeft ? 900 : -900);
    canvas_.SetFont(rotated);
  }
  if (page->d->showClose) c_.paintCloseButton(canvas_, stripRect, active);
  // Must come before the text, because it moves x or y past the picture.
  drawTabImage(page->d->imageIndex, x, y);
  // Tabs on the left and right keep the rotated font chosen above and change only its colour;
  // assigning activeFont here would turn their text level again.
  if ((active && pos_ == tpTop) || pos_ == tpBottom)
    canvas_.SetFont(d_.activeFont);
  else
    canvas_.Font()->SetColor(page->d->textColor);
  // Comes after the colour choice so that grey overrides it on a disabled tab.
  if (!page->d->tabEnable) canvas_.Font()->SetColor(clGray);
  canvas_.Brush()->SetStyle(bsClear);
  if (horizontal()) {
    TRect text = Rect(x, y, r.Right, r.Bottom);
    DrawText(canvas_, page->Caption(), text, DT_SINGLELINE | DT_NOCLIP);
  } else {
    canvas_.TextOut(x, y, page->Caption());
  }
  // Puts the control's font back, since tabs drawn later take the canvas font as their starting
  // point.
  if (active) canvas_.SetFont(c_.Font());
}

void PageControlPainter::drawTabImage(int imageIndex, int& x, int& y) {
  // Without an image list or with a negative index the origin stays where it was, so the caption
  // takes the picture's place.
  if (!d_.images || imageIndex < 0) return;
  switch (pos_) {
    case tpLeft:
      d_.images->Draw(&canvas_, x, y - 14, imageIndex);
      // The origin advances in reading direction: up on the left, down on the right, and to the
      // right otherwise.
      y -= d_.images->Height();
      break;
    case tpRight:
      d_.images->Draw(&canvas_, x - 14, y, imageIndex);
      y += d_.images->Height();
      break;
    default:
      d_.images->Draw(&canvas_, x - 2, y, imageIndex);
      x += d_.images->Width();
      break;
  }
}

// Completes the tab that paintTab put aside, from the stored rectangle and origin; it does nothing
// if the active tab was already painted in the loop.
void PageControlPainter::paintActiveBackground() {
  if (!activeLeftOver_) return;
  const int pageIndex = c_.ActivePageIndex();
  const TExTabSheet* page = d_.pages[size_t(pageIndex)];
  paintTabBackGround(activeRect_, d_.tabBackGroundActive, true);
  c_.paintCloseButton(canvas_, activeStripRect_, true);
  int x = activeOrigin_.X, y = activeOrigin_.Y;
  drawTabImage(page->d->imageIndex, x, y);
  if (!horizontal()) {
    TFont rotated;
    rotated.Assign(d_.activeFont);
    rotated.SetOrientation(pos_ == tpLeft ? 900 : -900);
    canvas_.SetFont(rotated);
  } else {
    canvas_.SetFont(d_.activeFont);
  }
  canvas_.Font()->SetColor(page->d->textColor);
  canvas_.Brush()->SetStyle(bsClear);
  if (horizontal()) {
    // paintTab moved the origin of pictured bottom tabs down by 3; this takes 2 of it back for the
    // active caption, after the image has been drawn.
    if (pos_ == tpBottom) y -= 2;
    TRect text = Rect(x, y, activeRect_.Right, activeRect_.Bottom);
    DrawText(canvas_, page->Caption(), text, DT_SINGLELINE | DT_NOCLIP);
  } else {
    canvas_.TextOut(x, y, page->Caption());
  }
  canvas_.SetFont(c_.Font());
  paintFocusFrame(activeRect_, true, d_.tabOverlap);
}

void PageControlPainter::paintHoverOutline() {
  const int hover = d_.hoverTab;
  // The range checks come before visibleTab, which indexes the page list directly. The active tab
  // gets no hover outline.
  if (hover < 0 || hover >= c_.PageCount() || hover == c_.ActivePageIndex() || d_.tabHoverBorder == clNone ||
      !visibleTab(hover))
    return;
  // A fresh rectangle without paintTab's adjustments, which is why the outer edge of top and left
  // tabs is moved out by one below.
  TRect r = c_.PageTabRect(hover);
  // Near the control's far edge the outline is pulled in by a pixel to stay visible.
  if (horizontal() && r.Right > w_ - 5) r.Right -= 1;
  if (!horizontal() && r.Bottom > h_ - 5) r.Bottom -= 1;
  canvas_.Pen()->SetColor(d_.tabHoverBorder);
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  switch (pos_) {
    case tpTop: polyline(&canvas_, {{L, B - 2}, {L, T - 1}, {R, T - 1}, {R, B - 1}}); break;
    case tpBottom: polyline(&canvas_, {{L, T + 1}, {L, B}, {R, B}, {R, T}}); break;
    case tpLeft: polyline(&canvas_, {{R - 1, T}, {L - 1, T}, {L - 1, B}, {R, B}}); break;
    case tpRight: polyline(&canvas_, {{L + 1, T}, {R, T}, {R, B}, {L, B}}); break;
  }
}

void PageControlPainter::paintFocusFrame(const TRect& r, bool active, int overlap) {
  if (!active || !d_.showFocus || !c_.hasFocus()) return;
  canvas_.Brush()->SetStyle(bsClear);
  canvas_.Pen()->SetColor(clBlack);
  canvas_.Pen()->SetStyle(psDot);
  // The overlap shortens the frame along the strip only, where the next tab shares the space. It
  // is 0 for tabs without an active picture.
  if (horizontal())
    canvas_.Rectangle(r.Left + 5, r.Top + 3, r.Right - overlap - 5, r.Bottom - 3);
  else
    canvas_.Rectangle(r.Left + 5, r.Top + 3, r.Right - 5, r.Bottom - overlap - 3);
  // Later lines use the same pen, so the dotted style must not remain set.
  canvas_.Pen()->SetStyle(psSolid);
}

// Works from the tab rectangle, the position and the control's settings alone, without the bounds
// measured by wipeTabs, so it can be called on a new painter.
void PageControlPainter::drawCloseButton(TRect r, bool active, CloseLook look) {
  const TTabMargin& m = d_.tabMargin;
  // An inactive tab is not lowered, so its button stays at the plain offset. The hot and pressed
  // looks use the lowered offset directly, because paintCloseButton passes them for the active tab
  // only.
  const int lower = d_.lowerActive, dNormal = active ? lower : 0;
  const bool normal = look == CloseLook::Normal;
  TPoint p;
  const int left = r.Left + m.LeftMargin(), top = r.Top + m.TopMargin();
  if (pos_ == tpLeft) {
    // On the left the button sits at the tab's lower end, where the upward caption begins, so it
    // is measured from the bottom. With an active picture set, the overlap moves it further down.
    const int base = r.Bottom - m.TopMargin() + (d_.tabBackGroundActive.Empty() ? 0 : d_.tabOverlap);
    p = Point(left + (normal ? dNormal : lower) + 2, base - 13);
  } else if (pos_ == tpRight) {
    switch (look) {
      case CloseLook::Normal: p = Point(left - dNormal + 4, top + 2); break;
      case CloseLook::Hot: p = Point(left + 2, top + 2); break;
      case CloseLook::Pressed: p = Point(left - lower + 4, top + 2); break;
    }
  } else {
    p = Point(left + 2, top + (normal ? dNormal : lower) + 2);
  }
  if (!d_.closeGlyph.Empty()) {
    // A larger glyph is cut to 12 by 11 pixels from its top-left corner, not scaled, so it stays
    // within the space of the drawn button.
    DrawTransparentBitmap(&canvas_, &d_.closeGlyph, p.X, p.Y, bottomLeftPixel(&d_.closeGlyph), 0, 0,
                          std::min(12, d_.closeGlyph.Width()), std::min(11, d_.closeGlyph.Height()));
    return;
  }
  const TColor box = look == CloseLook::Normal ? clGray : clBlack;
  const TColor cross = look == CloseLook::Hot ? clGray : clBlack;
  canvas_.Brush()->SetColor(look == CloseLook::Pressed ? clSilver : clWhite);
  canvas_.Pen()->SetColor(box);
  canvas_.Rectangle(p.X, p.Y, p.X + 12, p.Y + 11);
  canvas_.Pen()->SetColor(cross);
  // The cross is laid out from a point two pixels outside the box; with p.X = 20, a is 18 and the
  // strokes run from 23 to 29.
  const int a = p.X - 2, b = p.Y - 2;
  line(a + 5, b + 9, a + 11, b + 4);
  // Each diagonal is drawn twice, the second a pixel shorter at both ends, which thickens the
  // stroke.
  line(a + 6, b + 9, a + 10, b + 4);
  line(a + 5, b + 5, a + 11, b + 10);
  line(a + 6, b + 5, a + 10, b + 10);
}

void TExPageControl::Paint(TCanvas& canvas) {
  PaintStrip(canvas, d->tabBorder3D);
  // With the 3D border set, PaintStrip alone handles the painting and the flat painter is not
  // started from here.
  if (!d->tabBorder3D) paintTabs(canvas);
}

void TExPageControl::paintTabs(TCanvas& canvas) { PageControlPainter(*this, canvas).paint(); }

void TExPageControl::paintCloseButton(TCanvas& canvas, const TRect& tabRect, bool active) {
  // The active tab's button shows how the pointer works on it.
  const CloseLook look = active ? d->closeLook : CloseLook::Normal;
  // A new painter is made even when the call comes from within a running paint; both draw on the
  // same canvas, so brush and pen changes carry over to the caller.
  PageControlPainter(*this, canvas).drawCloseButton(tabRect, active, look);
}
