/*
 * Draws lines, shapes, text and pictures through QPainter, using a pen, brush and font that belong
 * to the canvas and are read anew at each drawing call. A call gets its painter from the caller's
 * own or from one opened on the device at first need, converts logical coordinates to device
 * pixels, and hands the result to helpers that fill or stroke under the pen's raster mode. Thin
 * straight lines are worked out pixel by pixel, leaving out end points. A painter opened here
 * stays active on the device until Release, a change of target or destruction.
 */
#include "platform/ui/paint/Canvas.h"

#include "platform/picture/Graphic.h"

#include <QtCore/QLineF>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

// ---------------------------------------------------------------------------
// Pen and brush

void TPen::changed() {
  if (OnChange) {
    OnChange(this);
  }
}

// Like the other setters it notifies only on a real change, so a handler that sets the same value
// again does not start a loop.
void TPen::SetColor(TColor color) {
  if (color != color_) {
    color_ = color;
    changed();
  }
}

void TPen::SetWidth(int width) {
  // Limited before the comparison, so a negative width on a pen of width 0 counts as no change.
  width = std::max(width, 0);
  if (width != width_) {
    width_ = width;
    changed();
  }
}

void TPen::SetStyle(TPenStyle style) {
  if (style != style_) {
    style_ = style;
    changed();
  }
}

void TPen::SetMode(TPenMode mode) {
  if (mode != mode_) {
    mode_ = mode;
    changed();
  }
}

// The fields are copied directly, which gives one notification instead of up to four, and gives it
// even when nothing differs. OnChange is not copied; the handler of this pen stays.
void TPen::Assign(const TPen& source) {
  color_ = source.color_;
  width_ = source.width_;
  style_ = source.style_;
  mode_ = source.mode_;
  changed();
}

void TBrush::changed() {
  if (OnChange) {
    OnChange(this);
  }
}

void TBrush::SetColor(TColor color) {
  // A clear brush goes on even with an equal colour, because choosing a colour also turns it
  // solid: a clear white brush set to white becomes solid white.
  if (color == color_ && style_ != bsClear) {
    return;
  }
  color_ = color;
  if (style_ == bsClear) {
    style_ = bsSolid;
  }
  changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style != style_) {
    style_ = style;
    changed();
  }
}

// Copying the fields keeps a clear source clear, which SetColor alone would turn solid, and
// notifies once.
void TBrush::Assign(const TBrush& source) {
  color_ = source.color_;
  style_ = source.style_;
  changed();
}

// ---------------------------------------------------------------------------
// Raster helpers

namespace {

// How a pen mode draws: the colour it lays down and how that combines with the
// pixels already there; skip for a mode that leaves everything as it is.
struct RasterMode {
  QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
  // Set for the black and white modes, where it replaces the colour of the pen and of the brush.
  std::optional<QColor> fixedColor;
  bool skip = false;
};

// The position of "Not" tells which operand is inverted: pmMaskPenNot is pen and not pixel,
// pmMaskNotPen is not pen and pixel. A mode without a case behaves like pmCopy.
RasterMode rasterModeFor(TPenMode mode) {
  RasterMode r;
  switch (mode) {
    case pmBlack: r.fixedColor = QColor(0, 0, 0); break;
    case pmWhite: r.fixedColor = QColor(255, 255, 255); break;
    case pmNop: r.skip = true; break;
    case pmNot: r.composition = QPainter::RasterOp_NotDestination; break;
    case pmCopy: break;
    case pmNotCopy: r.composition = QPainter::RasterOp_NotSource; break;
    case pmMergePenNot: r.composition = QPainter::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: r.composition = QPainter::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: r.composition = QPainter::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: r.composition = QPainter::RasterOp_NotSourceAndDestination; break;
    case pmMerge: r.composition = QPainter::RasterOp_SourceOrDestination; break;
    // Not (pen or pixel) equals not pen and not pixel, the form in which Qt names the operation;
    // pmNotMask is turned round in the same way.
    case pmNotMerge: r.composition = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case pmMask: r.composition = QPainter::RasterOp_SourceAndDestination; break;
    case pmNotMask: r.composition = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case pmXor: r.composition = QPainter::RasterOp_SourceXorDestination; break;
    case pmNotXor: r.composition = QPainter::RasterOp_NotSourceXorDestination; break;
  }
  return r;
}

// On/off run lengths of the styled one-pixel pens; empty for a solid pen.
std::vector<int> dashPattern(TPenStyle style) {
  // Even positions are drawn and odd ones are gaps. Each list has an even length, so wrapping from
  // the last gap leads back to a drawn run.
  switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// The pixels of a line from a to b, a included, b excluded.
void appendLinePixels(const QPoint& a, const QPoint& b, std::vector<QPoint>& out) {
  const int dx = std::abs(b.x() - a.x());
  const int dy = std::abs(b.y() - a.y());
  const int sx = a.x() < b.x() ? 1 : -1;
  const int sy = a.y() < b.y() ? 1 : -1;
  int x = a.x();
  int y = a.y();
  int err = dx - dy;
  // Bresenham's method, one pixel per step along the longer axis. From (0,0) to (3,1) it gives
  // (0,0), (1,0) and (2,1); the end (3,1) stays out. Equal points give no steps and no pixels.
  const int steps = std::max(dx, dy);
  for (int i = 0; i < steps; ++i) {
    out.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// The pixels appendLinePixels gives for a line along a row or a column, as
// one rectangle (empty for a line of no length).
QRect lineRun(const QPoint& a, const QPoint& b) {
  if (a.y() == b.y()) {
    // Going left, the rectangle starts one past the excluded end: from 5 to 2 it covers columns 3,
    // 4 and 5.
    return a.x() <= b.x() ? QRect(a.x(), a.y(), b.x() - a.x(), 1) : QRect(b.x() + 1, a.y(), a.x() - b.x(), 1);
  }
  return a.y() <= b.y() ? QRect(a.x(), a.y(), 1, b.y() - a.y()) : QRect(a.x(), b.y() + 1, 1, a.y() - b.y());
}

QBrush qtBrush(const TBrush& brush, const std::optional<QColor>& fixedColor) {
  const QColor color = fixedColor.value_or(ToQColor(brush.Color()));
  switch (brush.Style()) {
    case bsSolid: return QBrush(color);
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: return QBrush(color, Qt::HorPattern);
    case bsVertical: return QBrush(color, Qt::VerPattern);
    // The two diagonal names cross over here: forward on the canvas is backward in Qt, and the
    // reverse below.
    case bsFDiagonal: return QBrush(color, Qt::BDiagPattern);
    case bsBDiagonal: return QBrush(color, Qt::FDiagPattern);
    case bsCross: return QBrush(color, Qt::CrossPattern);
    case bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
  }
  return QBrush(color);
}

// Angle of a point on the ellipse inscribed in box, as the toolkit's arcs count it.
double arcAngle(const QRectF& box, int x, int y) {
  const QPointF c = box.center();
  // A lower limit of half a pixel keeps the divisions below defined for a box without width or
  // height.
  const double rx = std::max(box.width() / 2.0, 0.5);
  const double ry = std::max(box.height() / 2.0, 0.5);
  // Dividing by the radii turns the ellipse into a circle, and y is negated because device rows
  // grow downward while angles count counter-clockwise from three o'clock. The middle of the top
  // edge gives 90 degrees.
  const double angle = std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx);
  return angle * 180.0 / M_PI;
}

TRect normalized(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Corner points of the outline of r, closed, for drawing with end points left out:
// it covers columns Left to Right - 1 and rows Top to Bottom - 1.
std::vector<QPoint> frameOutline(const TRect& r) {
  const int right = r.Right - 1;
  const int bottom = r.Bottom - 1;
  // A single row or column is one open line. The closed path would run back over the same pixels,
  // and an inverting or xor pen would undo itself there. The line ends at Right, not Right - 1,
  // since its end point is left out.
  if (r.Height() == 1) {
    return {{r.Left, r.Top}, {r.Right, r.Top}};
  }
  if (r.Width() == 1) {
    return {{r.Left, r.Top}, {r.Left, r.Bottom}};
  }
  // For a rectangle 3 wide and 2 high the four segments give 2, 1, 2 and 1 pixels: all six, each
  // once.
  return {{r.Left, r.Top}, {right, r.Top}, {right, bottom}, {r.Left, bottom}, {r.Left, r.Top}};
}

}  // namespace

// ---------------------------------------------------------------------------
// Canvas

struct TCanvas::Data {
  TPen pen;
  TBrush brush;
  TFont font;
  // At most one of device and external is set, as SetDevice and SetPainter each clear the other.
  // Neither is owned.
  QPaintDevice* device = nullptr;
  QPainter* external = nullptr;
  // Opened by active() on the device and ended by Release; unused while a caller's painter is set.
  std::unique_ptr<QPainter> own;
  TPoint penPos;
  // Kept in device pixels, apart from the painter, so that a painter opened later still gets it.
  std::optional<QRect> clip;
  // The brush the explicit background mode was chosen under; a different brush
  // brings back the mode that follows the brush.
  std::optional<int> bkMode;
  TColor bkModeBrushColor = 0;
  TBrushStyle bkModeBrushStyle = bsSolid;
  // The toolkit font of the last font seen, with its metrics, known by what
  // the toolkit font is made of: a change of colour alone keeps them.
  int mapMode = MM_TEXT;
  mutable QString cachedName;
  mutable int cachedHeight = 0;
  mutable int cachedPixels = 0;
  mutable TFontStyles cachedStyle;
  mutable std::optional<QFont> cachedQFont;
  mutable std::optional<QFontMetrics> cachedMetrics;

  // Font and metrics are rebuilt together when name, height, style or pixel size differs. The
  // pixel size is part of the key because a new target or map mode can change it while the font
  // stays the same. The returned reference shows the new values after a rebuild.
  const QFontMetrics& metrics() const {
    const int pixels = fontPixels(font.Height());
    if (!cachedQFont || cachedHeight != font.Height() || cachedPixels != pixels || cachedStyle != font.Style() ||
        cachedName != font.Name()) {
      cachedName = font.Name();
      cachedHeight = font.Height();
      cachedPixels = pixels;
      cachedStyle = font.Style();
      if (pixels == font.Height()) {
        cachedQFont = font.ToQFont();
      } else {
        // The size is set on a copy, so the canvas font keeps its logical height and its owner is
        // not notified.
        TFont sized;
        sized.Assign(font);
        sized.SetHeight(pixels);
        cachedQFont = sized.ToQFont();
      }
      cachedMetrics.emplace(*cachedQFont);
    }
    return *cachedMetrics;
  }

  // Resolution of the surface: a printer's own, 96 for everything else.
  int dpi() const {
    const QPaintDevice* dev = targetDevice();
    if (dev && (dev->devType() == QInternal::Printer)) {
      return dev->logicalDpiX();
    }
    return platform::ScreenPixelsPerInch;
  }
  bool metric() const { return mapMode == MM_LOMETRIC; }
  // A font height in device pixels: 0.1 mm in MM_LOMETRIC; pixels at 96 dpi
  // otherwise, so that a point size keeps its size on a printer as well.
  int fontPixels(int height) const {
    const int res = dpi();
    if (metric()) {
      // There are 254 tenths of a millimetre to an inch: a height of 100 at 96 dpi is 37.8, so 38
      // pixels. A negative height keeps its sign.
      return int(std::lround(height * res / 254.0));
    }
    // On a 600 dpi printer a height of -16 becomes -100, the same physical size.
    return res == platform::ScreenPixelsPerInch ? height : int(std::lround(double(height) * res / 96.0));
  }
  int devLen(int v) const { return metric() ? int(std::lround(v * dpi() / 254.0)) : v; }
  // The inverse of devLen only up to rounding: 100 units are 38 pixels at 96 dpi, but 38 pixels
  // come back as 101 units.
  int logLen(int v) const { return metric() ? int(std::lround(v * 254.0 / dpi())) : v; }
  // MM_LOMETRIC counts y upward from the origin, so y changes sign. The painter's own transform is
  // not included here.
  QPoint dev(int x, int y) const { return metric() ? QPoint(devLen(x), devLen(-y)) : QPoint(x, y); }
  QPoint dev(const TPoint& p) const { return dev(p.X, p.Y); }
  // A logical rectangle as a normalised device rectangle.
  TRect devRect(const TRect& r) const {
    // In MM_TEXT the corners come back as given, unsorted, so shapes that accept corners in any
    // order pass them through normalized first.
    if (!metric()) {
      return r;
    }
    // Negating y swaps top and bottom, so the corners have to be sorted again.
    const QPoint a = dev(r.Left, r.Top);
    const QPoint b = dev(r.Right, r.Bottom);
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
  }
  TPoint logPoint(const QPoint& p) const {
    return metric() ? TPoint{logLen(p.x()), -logLen(p.y())} : TPoint{p.x(), p.y()};
  }
  // The pen with its width in device pixels (a width of 0 stays one pixel).
  TPen devPen() const {
    TPen p;
    p.Assign(pen);
    if (metric()) {
      // Width 1 in MM_LOMETRIC is 0.38 pixels at 96 dpi and would round to 0, hence the limit.
      p.SetWidth(std::max(1, devLen(pen.Width())));
    }
    return p;
  }

  // Gives the painter to draw with, opening one on the device if there is none yet. The result is
  // null without a target or when the device refuses; own stays empty then, so the next call tries
  // again.
  QPainter* active() {
    if (external) {
      return external;
    }
    if (!own && device) {
      auto p = std::make_unique<QPainter>();
      if (!p->begin(device)) {
        return nullptr;
      }
      p->setRenderHint(QPainter::Antialiasing, false);
      // A clip set while no painter was open takes effect here.
      if (clip) {
        p->setClipRect(*clip);
      }
      own = std::move(p);
    }
    return own.get();
  }
  // Unlike active() this never opens a painter, so queries such as Pixels and ClipRect leave the
  // device alone.
  QPainter* current() const { return external ? external : own.get(); }

  QPaintDevice* targetDevice() const {
    if (external) {
      return external->device();
    }
    return device;
  }

  QImage* targetImage() const {
    QPaintDevice* dev = targetDevice();
    // The device type is checked first because the static cast itself checks nothing.
    return dev && dev->devType() == QInternal::Image ? static_cast<QImage*>(dev) : nullptr;
  }

  int effectiveBkMode() const {
    // The explicit mode is not erased when the brush changes, only passed over, so it holds again
    // once the brush has its former colour and style.
    if (bkMode && bkModeBrushColor == brush.Color() && bkModeBrushStyle == brush.Style()) {
      return *bkMode;
    }
    return brush.Style() == bsClear ? TRANSPARENT : OPAQUE;
  }
};

TCanvas::TCanvas() : d(std::make_unique<Data>()) {}

TCanvas::TCanvas(QPaintDevice* device) : TCanvas() { SetDevice(device); }

TCanvas::TCanvas(QPainter* painter) : TCanvas() { SetPainter(painter); }

TCanvas::~TCanvas() { Release(); }

void TCanvas::SetDevice(QPaintDevice* device) {
  // The old painter has to end while its device is still the current one. The clip is kept and
  // applied to the painter opened on the new device.
  Release();
  d->external = nullptr;
  d->device = device;
}

void TCanvas::SetPainter(QPainter* painter) {
  Release();
  d->device = nullptr;
  d->external = painter;
  if (painter) {
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (d->clip) {
      // Intersecting keeps the clip the caller had already set on the painter.
      painter->setClipRect(*d->clip, Qt::IntersectClip);
    }
  }
}

// Ends only a painter opened here, never the caller's. Pen, brush, font and clip survive, and the
// next drawing call opens a new painter.
void TCanvas::Release() {
  if (d->own) {
    d->own->end();
    d->own.reset();
  }
}

bool TCanvas::HandleAllocated() const { return d->external || d->device; }

TPen* TCanvas::Pen() const { return &d->pen; }
TBrush* TCanvas::Brush() const { return &d->brush; }
TFont* TCanvas::Font() const { return &d->font; }

QPainter* TCanvas::painter() { return d->active(); }

const QImage* TCanvas::image() const { return d->targetImage(); }

QFont TCanvas::qtFont() const {
  // Called for its effect: it fills cachedQFont, which is empty before the first use.
  d->metrics();
  return *d->cachedQFont;
}

const QFontMetrics& TCanvas::fontMetrics() const { return d->metrics(); }

TPoint TCanvas::PenPos() const { return d->penPos; }

void TCanvas::SetPenPos(const TPoint& pos) { d->penPos = pos; }

void TCanvas::MoveTo(int x, int y) { d->penPos = {x, y}; }

int TCanvas::BkMode() const { return d->effectiveBkMode(); }

int TCanvas::MapMode() const { return d->mapMode; }

// Returns the former mode so that a caller can put it back. A mode other than MM_LOMETRIC counts
// as MM_TEXT, and the pen position is not converted.
int TCanvas::SetMapMode(int mode) {
  const int before = d->mapMode;
  d->mapMode = mode == MM_LOMETRIC ? MM_LOMETRIC : MM_TEXT;
  return before;
}

int TCanvas::LogPixelsX() const { return d->dpi(); }

int TCanvas::LogPixelsY() const {
  const QPaintDevice* dev = d->targetDevice();
  if (dev && (dev->devType() == QInternal::Printer)) {
    return dev->logicalDpiY();
  }
  return platform::ScreenPixelsPerInch;
}

TPoint TCanvas::DPtoLP(const TPoint& p) const { return d->logPoint(QPoint(p.X, p.Y)); }

TPoint TCanvas::LPtoDP(const TPoint& p) const {
  const QPoint q = d->dev(p);
  return {q.x(), q.y()};
}

// The corners are converted one by one and not sorted. In MM_LOMETRIC at 96 dpi, rows 0 to 96
// become Top 0 and Bottom -254.
TRect TCanvas::DPtoLP(const TRect& r) const {
  const TPoint a = DPtoLP(TPoint{r.Left, r.Top});
  const TPoint b = DPtoLP(TPoint{r.Right, r.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

TRect TCanvas::LPtoDP(const TRect& r) const {
  const TPoint a = LPtoDP(TPoint{r.Left, r.Top});
  const TPoint b = LPtoDP(TPoint{r.Right, r.Bottom});
  return {a.X, a.Y, b.X, b.Y};
}

void TCanvas::SetBkMode(int mode) {
  d->bkMode = mode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  // The brush is remembered with the mode, since effectiveBkMode lets the choice hold only under
  // this brush.
  d->bkModeBrushColor = d->brush.Color();
  d->bkModeBrushStyle = d->brush.Style();
}

// ---------------------------------------------------------------------------
// Lines

namespace {

// Draws the outline through points with the canvas pen; every segment leaves out
// its end point, so a closed outline covers each corner once.
void strokePixels(QPainter* p, const TPen& pen, QColor bkColor, bool opaque,
                  const std::vector<QPoint>& points) {
  const RasterMode mode = rasterModeFor(pen.Mode());
  if (mode.skip || pen.Style() == psClear || points.size() < 2) {
    return;
  }
  const QColor color = mode.fixedColor.value_or(ToQColor(pen.Color()));
  p->save();
  p->setCompositionMode(mode.composition);
  // A wide pen is left to Qt as one solid polyline with round caps and joins. The dash styles and
  // the rule about end points apply only to pens up to one pixel wide.
  if (pen.Width() > 1) {
    QPen wide(color, pen.Width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(wide);
    p->setBrush(Qt::NoBrush);
    QPolygon poly;
    for (const QPoint& pt : points) {
      poly << pt;
    }
    p->drawPolyline(poly);
    p->restore();
    return;
  }
  const std::vector<int> pattern = dashPattern(pen.Style());
  // A grid draws a few solid edges for every cell it paints: runs along a
  // row or a column are filled whole, the same pixels without a list of them.
  bool axisAligned = true;
  for (size_t i = 1; i < points.size(); ++i) {
    axisAligned = axisAligned && (points[i].x() == points[i - 1].x() || points[i].y() == points[i - 1].y());
  }
  // Filled rectangles match single points only without smoothing and without scaling or rotation,
  // and a dash pattern needs the pixels one by one.
  if (pattern.empty() && axisAligned && !p->testRenderHint(QPainter::Antialiasing) &&
      p->transform().type() <= QTransform::TxTranslate) {
    for (size_t i = 1; i < points.size(); ++i) {
      p->fillRect(lineRun(points[i - 1], points[i]), color);
    }
    p->restore();
    return;
  }
  std::vector<QPoint> pixels;
  // The segments go into one list, so the dash pattern runs on around corners instead of starting
  // again at each.
  for (size_t i = 1; i < points.size(); ++i) {
    appendLinePixels(points[i - 1], points[i], pixels);
  }
  QPolygon on;
  QPolygon off;
  size_t segment = 0;
  // Pixels left in the current run. With psDot, pixels 0 to 2 are drawn, 3 to 5 are gap, and 6 is
  // drawn again.
  int left = pattern.empty() ? 0 : pattern[0];
  for (const QPoint& px : pixels) {
    if (pattern.empty() || segment % 2 == 0) {
      on << px;
    } else {
      off << px;
    }
    if (!pattern.empty() && --left == 0) {
      segment = (segment + 1) % pattern.size();
      left = pattern[segment];
    }
  }
  p->setBrush(Qt::NoBrush);
  // In opaque mode the gaps take the background colour under the same raster mode; in transparent
  // mode they stay untouched.
  if (opaque && !off.isEmpty()) {
    p->setPen(QPen(mode.fixedColor.value_or(bkColor), 1));
    p->drawPoints(off);
  }
  p->setPen(QPen(color, 1));
  p->drawPoints(on);
  p->restore();
}

}  // namespace

void TCanvas::LineTo(int x, int y) {
  const TPoint from = d->penPos;
  // The position moves even when there is no painter. The end pixel is left out, so a following
  // LineTo starts on it and a joint is not drawn twice.
  d->penPos = {x, y};
  if (QPainter* p = painter()) {
    strokePixels(p, d->devPen(), ToQColor(d->brush.Color()), BkMode() == OPAQUE, {d->dev(from), d->dev(x, y)});
  }
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  std::vector<QPoint> pts;
  for (const TPoint& pt : points) {
    pts.push_back(d->dev(pt));
  }
  // The pen position is neither used nor moved, and fewer than two points draw nothing.
  strokePixels(p, d->devPen(), ToQColor(d->brush.Color()), BkMode() == OPAQUE, pts);
}

// ---------------------------------------------------------------------------
// Shapes

namespace {

// Fills with the brush under the pen's raster mode, as filled shapes do.
void fillShape(QPainter* p, const TPen& pen, const TBrush& brush,
               const std::function<void(QPainter*)>& shape) {
  const RasterMode mode = rasterModeFor(pen.Mode());
  if (mode.skip || brush.Style() == bsClear) {
    return;
  }
  p->save();
  p->setCompositionMode(mode.composition);
  p->setPen(Qt::NoPen);
  // A mode with a fixed colour applies to the inside as well: pmBlack fills black whatever the
  // brush colour.
  p->setBrush(qtBrush(brush, mode.fixedColor));
  shape(p);
  p->restore();
}

// Outlines a curved shape with the pen; the toolkit draws the curve itself.
// Shapes the toolkit strokes as paths (pies, and any shape with a styled pen)
// land half a pixel further up and left than its own ellipses; the shift puts
// them on the same pixels.
void strokeShape(QPainter* p, const TPen& pen, QColor bkColor, bool opaque, bool drawnAsPath,
                 const std::function<void(QPainter*)>& shape) {
  const RasterMode mode = rasterModeFor(pen.Mode());
  if (mode.skip || pen.Style() == psClear) {
    return;
  }
  p->save();
  p->setCompositionMode(mode.composition);
  // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
  QPen qpen(mode.fixedColor.value_or(ToQColor(pen.Color())), pen.Width() > 1 ? pen.Width() : 0);
  const std::vector<int> pattern = dashPattern(pen.Style());
  if (!pattern.empty()) {
    QList<qreal> dashes;
    for (int len : pattern) {
      // Qt measures dashes in pen widths, so a styled pen of width 2 has runs twice as long.
      dashes << len;
    }
    qpen.setDashPattern(dashes);
  }
  p->setPen(qpen);
  p->setBrush(Qt::NoBrush);
  // The opaque background mode sends even solid outlines down another raster
  // path that draws them a pixel smaller; it is only needed for the gaps.
  p->setBackgroundMode(opaque && !pattern.empty() ? Qt::OpaqueMode : Qt::TransparentMode);
  p->setBackground(bkColor);
  if (drawnAsPath || !pattern.empty()) {
    p->translate(0.5, 0.5);
  }
  shape(p);
  p->restore();
}

}  // namespace

namespace {

// A solid rectangle outlined in its own colour covers the pixels of one fill,
// which costs a fraction of its inside and its outline drawn point by point.
// Under a scale or a fractional shift the points land elsewhere than a fill.
bool fillsAsOne(const QPainter& p, const TPen& pen, const TBrush& brush) {
  // Other pen modes are ruled out because they combine with what is below, and a wide pen because
  // it reaches beyond the rectangle.
  if (pen.Style() != psSolid || pen.Width() > 1 || pen.Mode() != pmCopy || brush.Style() != bsSolid ||
      pen.Color() != brush.Color()) {
    return false;
  }
  if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.testRenderHint(QPainter::Antialiasing)) {
    return false;
  }
  const QTransform& t = p.transform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  // The corners are sorted first, so they may be passed in any order. Right and Bottom themselves
  // are not covered.
  const TRect r = d->devRect(normalized(x1, y1, x2, y2));
  const TPen pen = d->devPen();
  // The fill covers the same pixels as inside and outline together, including the last column and
  // row.
  if (fillsAsOne(*p, pen, d->brush)) {
    if (r.Width() > 0 && r.Height() > 0) {
      p->fillRect(ToQRect(r), ToQColor(d->brush.Color()));
    }
    return;
  }
  const bool outlined = d->pen.Style() != psClear;
  // With a visible pen the outline covers the last column and row; without one
  // the inside alone leaves them out.
  const QRect inside = outlined ? QRect(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2)
                                : QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  // The inside stops short of the outline, so a mode such as pmXor does not touch the border
  // twice. From 0 to 10 the inside is 1 to 8 and the outline 0 and 9; with a clear pen the inside
  // is 0 to 8.
  if (inside.width() > 0 && inside.height() > 0) {
    fillShape(p, pen, d->brush, [&](QPainter* q) { q->drawRect(inside); });
  }
  if (outlined && r.Width() > 0 && r.Height() > 0) {
    strokePixels(p, pen, ToQColor(d->brush.Color()), BkMode() == OPAQUE, frameOutline(r));
  }
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  const TRect r = d->devRect(normalized(x1, y1, x2, y2));
  // One less in each direction, so that the outline runs through the last covered column and row.
  const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  // The arguments are full corner diameters. Half of each is the radius, limited to half the box
  // so that opposite corners meet at most.
  const qreal rx = std::min<qreal>(d->devLen(cornerWidth) / 2.0, box.width() / 2.0);
  const qreal ry = std::min<qreal>(d->devLen(cornerHeight) / 2.0, box.height() / 2.0);
  auto shape = [&](QPainter* q) { q->drawRoundedRect(box, rx, ry); };
  fillShape(p, d->pen, d->brush, shape);
  strokeShape(p, d->devPen(), ToQColor(d->brush.Color()), BkMode() == OPAQUE, false, shape);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  const TRect r = d->devRect(normalized(x1, y1, x2, y2));
  const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  auto shape = [&](QPainter* q) { q->drawEllipse(box); };
  // The filling step reads only the mode of the pen, so its width need not be converted; the
  // stroke does need it.
  fillShape(p, d->pen, d->brush, shape);
  strokeShape(p, d->devPen(), ToQColor(d->brush.Color()), BkMode() == OPAQUE, false, shape);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  const TRect r = d->devRect(normalized(x1, y1, x2, y2));
  const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  // These two points only give directions from the centre and need not lie on the ellipse.
  const QPoint from = d->dev(x3, y3);
  const QPoint to = d->dev(x4, y4);
  const double start = arcAngle(box, from.x(), from.y());
  double span = arcAngle(box, to.x(), to.y()) - start;
  // The pie runs counter-clockwise from the first direction to the second: from 90 to 0 degrees
  // the difference of -90 becomes 270. Equal directions give the full ellipse.
  if (span <= 0) {
    span += 360.0;
  }
  // Qt takes angles in sixteenths of a degree, so 90 degrees are 1440.
  const int a = int(std::lround(start * 16));
  const int s = int(std::lround(span * 16));
  auto shape = [&](QPainter* q) { q->drawPie(box, a, s); };
  fillShape(p, d->pen, d->brush, shape);
  strokeShape(p, d->devPen(), ToQColor(d->brush.Color()), BkMode() == OPAQUE, true, shape);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  QPainter* p = painter();
  if (!p || points.empty()) {
    return;
  }
  QPolygon poly;
  std::vector<QPoint> outline;
  for (const TPoint& pt : points) {
    poly << d->dev(pt);
    outline.push_back(d->dev(pt));
  }
  // Closes the outline. If the caller repeated the first point already, the extra segment has no
  // length and adds no pixels to a thin line.
  outline.push_back(outline.front());
  fillShape(p, d->pen, d->brush, [&](QPainter* q) { q->drawPolygon(poly, Qt::OddEvenFill); });
  // A single point gives a closing segment of no length. One more point to its right makes the
  // thin pen cover exactly that pixel.
  if (outline.size() == 2) {
    outline.push_back(outline.front() + QPoint(1, 0));
  }
  strokePixels(p, d->devPen(), ToQColor(d->brush.Color()), BkMode() == OPAQUE, outline);
}

void TCanvas::FillRect(const TRect& logical) {
  const TRect r = d->devRect(logical);
  QPainter* p = painter();
  if (!p || IsRectEmpty(r) || d->brush.Style() == bsClear) {
    return;
  }
  p->save();
  // The pen's raster mode plays no part here, unlike in Rectangle, and neither does its colour or
  // style.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(ToQRect(r), qtBrush(d->brush, std::nullopt));
  p->restore();
}

void TCanvas::FrameRect(const TRect& logical) {
  const TRect r = d->devRect(logical);
  QPainter* p = painter();
  if (!p || IsRectEmpty(r) || d->brush.Style() == bsClear) {
    return;
  }
  const QBrush brush = qtBrush(d->brush, std::nullopt);
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // Four strips one pixel thick, drawn with the brush whatever the pen. Right and Bottom are
  // excluded, hence the - 1.
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), brush);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), brush);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), brush);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), brush);
  p->restore();
}

void TCanvas::DrawFocusRect(const TRect& logical) {
  const TRect r = d->devRect(logical);
  QPainter* p = painter();
  if (!p || IsRectEmpty(r)) {
    return;
  }
  QPolygon dots;
  auto add = [&](int x, int y) {
    // Every second pixel by the parity of its device coordinates, so the dots go on evenly around
    // the corners.
    if (((x + y) & 1) == 0) {
      dots << QPoint(x, y);
    }
  };
  for (int x = r.Left; x < r.Right; ++x) {
    add(x, r.Top);
    // In a rectangle one row high the top and bottom edge are the same row, and a dot inverted
    // twice would vanish. The column loop has the same check for a width of one.
    if (r.Bottom - 1 > r.Top) {
      add(x, r.Bottom - 1);
    }
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    add(r.Left, y);
    if (r.Right - 1 > r.Left) {
      add(r.Right - 1, y);
    }
  }
  p->save();
  // Inverting makes the drawing its own undo: a second call with the same rectangle restores the
  // pixels.
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  p->setPen(QPen(Qt::black, 1));
  p->drawPoints(dots);
  p->restore();
}

// ---------------------------------------------------------------------------
// Pixels

TColor TCanvas::Pixels(int x, int y) const {
  const QImage* img = d->targetImage();
  // Only an image can be read back; other targets, and points outside the image, give clNone.
  if (!img) {
    return clNone;
  }
  QPoint pt = d->dev(x, y);
  if (const QPainter* p = d->current()) {
    // Image pixels lie behind the painter's transform, so the point takes the same way a drawn one
    // would.
    pt = p->transform().map(pt);
  }
  if (!img->rect().contains(pt)) {
    return clNone;
  }
  return FromQColor(img->pixelColor(pt));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  p->save();
  // Replaces the pixel instead of blending with it. It still goes through the painter, so its clip
  // and transform apply.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRect(d->dev(x, y), QSize(1, 1)), ToQColor(color));
  p->restore();
}

// ---------------------------------------------------------------------------
// Text

// The height is the font's cell height whatever the text, so only the width
// needs the text shaped.
TSize TCanvas::TextExtent(const QString& text) const { return {TextWidth(text), TextHeight(text)}; }

// The metrics are in device pixels; logLen turns the width into the logical units the caller works
// in.
int TCanvas::TextWidth(const QString& text) const { return d->logLen(d->metrics().horizontalAdvance(text)); }

int TCanvas::TextHeight(const QString&) const { return d->logLen(d->metrics().height()); }

void TCanvas::TextOut(int x, int y, const QString& text) {
  // Measured before the painter is asked for, since the pen position moves by the width even when
  // nothing can be drawn.
  const TSize extent = TextExtent(text);
  QPainter* p = painter();
  if (p) {
    const QFont font = qtFont();
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // With the origin moved to the text's corner, the rotation turns the text and its background
    // about that point.
    p->translate(d->dev(x, y));
    if (d->font.Orientation() != 0) {
      // The orientation counts tenths of a degree counter-clockwise and QPainter turns clockwise,
      // so 900 becomes -90 degrees.
      p->rotate(-d->font.Orientation() / 10.0);
    }
    if (BkMode() == OPAQUE) {
      p->fillRect(QRect(0, 0, d->devLen(extent.cx), d->devLen(extent.cy)), ToQColor(d->brush.Color()));
    }
    p->setFont(font);
    p->setPen(ToQColor(d->font.Color()));
    // drawText places the baseline, so the ascent is added to make y the top of the text.
    p->drawText(QPoint(0, d->metrics().ascent()), text);
    p->restore();
  }
  d->penPos = {x + extent.cx, y};
}

void TCanvas::TextRect(const TRect& logical, int lx, int ly, const QString& text) {
  QPainter* p = painter();
  if (!p) {
    return;
  }
  const TRect r = d->devRect(logical);
  const QPoint at = d->dev(lx, ly);
  const int x = at.x();
  const int y = at.y();
  const QFont font = qtFont();
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The text may start outside the rectangle; only the part inside shows, and a clip set earlier
  // still applies.
  p->setClipRect(ToQRect(r), Qt::IntersectClip);
  // The whole rectangle is filled, not just the area behind the text, and the brush style decides
  // this instead of BkMode. The pen position does not move.
  if (d->brush.Style() != bsClear) {
    p->fillRect(ToQRect(r), ToQColor(d->brush.Color()));
  }
  p->setFont(font);
  p->setPen(ToQColor(d->font.Color()));
  p->drawText(QPoint(x, y + d->metrics().ascent()), text);
  p->restore();
}

// ---------------------------------------------------------------------------
// Clipping

TRect TCanvas::ClipRect() const {
  const QPaintDevice* dev = d->targetDevice();
  if (!dev) {
    return {};
  }
  QRect area(0, 0, dev->width(), dev->height());
  if (const QPainter* p = d->current()) {
    // The painter's clip is in its own coordinates, so the device area is mapped back into them
    // before the two are intersected.
    area = p->transform().inverted().mapRect(area);
    if (p->hasClipping()) {
      area &= p->clipBoundingRect().toAlignedRect();
    }
  } else if (d->clip) {
    // With no painter open yet, the stored clip stands in for the one it would receive.
    area &= *d->clip;
  }
  if (!d->metric()) {
    return FromQRect(area);
  }
  const TPoint topLeft = d->logPoint(area.topLeft());
  // The right and bottom of a QRect are the last pixels inside, while a TRect ends one past them.
  const TPoint bottomRight = d->logPoint(QPoint(area.right() + 1, area.bottom() + 1));
  return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

void TCanvas::SetClipRect(const TRect& r) {
  // Stored even without a painter; active() applies it when it opens one.
  d->clip = ToQRect(d->devRect(r));
  if (QPainter* p = d->current()) {
    p->setClipRect(*d->clip, Qt::ReplaceClip);
  }
}

void TCanvas::IntersectClipRect(const TRect& r) {
  const QRect wanted = ToQRect(d->devRect(r));
  // The rectangle above had to be converted under the caller's mode. From here on everything is in
  // device pixels, so ClipRect and SetClipRect add no rounding or change of sign.
  const int mode = SetMapMode(MM_TEXT);
  QRect area = ToQRect(ClipRect());
  if (!d->targetDevice()) {
    // Without a target ClipRect is empty and would wipe out the result. The stored clip is used
    // instead, or the wanted rectangle itself if there is none.
    area = d->clip.value_or(wanted);
  }
  SetClipRect(FromQRect(area & wanted));
  SetMapMode(mode);
}

void TCanvas::ResetClipRect() {
  // The stored clip goes as well, or the next painter opened on the device would bring it back.
  d->clip.reset();
  if (QPainter* p = d->current()) {
    p->setClipping(false);
  }
}

// ---------------------------------------------------------------------------
// Pictures

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
  if (graphic && !graphic->Empty()) {
    const QPoint at = d->dev(x, y);
    // The position is already in device pixels, and the graphic draws through this same canvas, so
    // the mode is switched to keep it from being converted twice. Width and height of the graphic
    // count as pixels.
    const int mode = SetMapMode(MM_TEXT);
    graphic->Draw(*this, Bounds(at.x(), at.y(), graphic->Width(), graphic->Height()));
    SetMapMode(mode);
  }
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic) {
  if (graphic && !graphic->Empty()) {
    // Converted under the caller's mode, position and size alike, before MM_TEXT takes over for
    // the graphic's own calls.
    const TRect dr = d->devRect(r);
    const int mode = SetMapMode(MM_TEXT);
    graphic->Draw(*this, dr);
    SetMapMode(mode);
  }
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
  // The source must paint on an image, otherwise nothing is copied. Its rectangle is taken in
  // image pixels, while the destination follows this canvas's map mode and the part is stretched
  // to fit.
  const QImage* img = source.image();
  QPainter* p = painter();
  if (!img || !p || IsRectEmpty(dest) || IsRectEmpty(src)) {
    return;
  }
  // A copy first: the source may be the image this canvas paints on.
  const QImage part = img->copy(ToQRect(src));
  p->save();
  // Copies alpha along with colour, so transparent source pixels replace those below instead of
  // letting them show.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->drawImage(ToQRect(d->devRect(dest)), part);
  p->restore();
}
