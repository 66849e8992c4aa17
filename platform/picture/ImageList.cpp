/*
 * Stores equally sized ARGB32 pictures cut from wider bitmaps. Add and AddMasked first turn a mask
 * or a key colour into alpha 0, then cutStrip divides the strip and the pieces go to the end of
 * the list. Draw and GetBitmap find a picture by index and leave it unchanged. OnChange comes
 * after the list is updated, once per call, so a handler sees the finished state.
 */
#include "platform/picture/ImageList.h"

#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <vector>

// Width and height are kept at 1 or more, as cutStrip divides by the width. Each stored picture
// has exactly this size.
struct TImageList::Data {
  int width;
  int height;
  std::vector<QImage> images;
};

TImageList::TImageList(int width, int height)
    : d(std::make_unique<Data>(Data{std::max(width, 1), std::max(height, 1), {}})) {}

TImageList::~TImageList() = default;

int TImageList::Width() const { return d->width; }

int TImageList::Height() const { return d->height; }

// The stored pictures were cut for the old size, so they have to go. Setting the same size again
// keeps them and reports nothing.
void TImageList::SetWidth(int width) {
  width = std::max(width, 1);
  if (width != d->width) {
    d->width = width;
    Clear();
  }
}

void TImageList::SetHeight(int height) {
  height = std::max(height, 1);
  if (height != d->height) {
    d->height = height;
    Clear();
  }
}

int TImageList::Count() const { return int(d->images.size()); }

namespace {

// Cuts a strip into pictures of the list's size; pixels the strip does not cover
// are transparent.
std::vector<QImage> cutStrip(const QImage& strip, int width, int height) {
  std::vector<QImage> parts;
  // A strip 50 wide cut at 16 gives 3 pictures and drops the last 2 columns. One only 10 wide
  // still gives a picture, with 6 transparent columns. Rows below the height are ignored.
  const int count = std::max(1, strip.width() / width);
  for (int i = 0; i < count; ++i) {
    QImage part(width, height, QImage::Format_ARGB32);
    part.fill(Qt::transparent);
    QPainter p(&part);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, strip, i * width, 0, width, height);
    // The painter must let go of the picture before it is copied into the list.
    p.end();
    parts.push_back(part);
  }
  return parts;
}

QImage applyMask(const QImage& image, const QImage& mask) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height() && y < mask.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width() && x < mask.width(); ++x) {
      // Light greys count as white: 808080 has grey value 128 and becomes transparent, 7F7F7F
      // stays. Pixels beyond the edge of a smaller mask are kept.
      if (qGray(mask.pixel(x, y)) >= 128) {
        line[x] = 0;
      }
    }
  }
  return out;
}

}  // namespace

int TImageList::Add(const TBitmap* image, const TBitmap* mask) {
  if (!image || image->Empty()) {
    return -1;
  }
  // Dropping the bitmap's own alpha leaves the mask alone to decide what is transparent.
  QImage pixels = image->pixels().convertToFormat(QImage::Format_RGB32);
  if (mask && !mask->Empty()) {
    pixels = applyMask(pixels, mask->pixels());
  }
  // Taken before the pieces are added: with 4 pictures in the list, a strip of three returns 4 and
  // fills 4 to 6.
  const int first = Count();
  for (QImage& part : cutStrip(pixels, d->width, d->height)) {
    d->images.push_back(std::move(part));
  }
  if (OnChange) {
    OnChange(this);
  }
  return first;
}

int TImageList::AddMasked(const TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) {
    return -1;
  }
  const QImage pixels = image->pixels();
  // The key is read once from the whole strip, before cutting, so the pieces share one colour and
  // do not each use their own corner.
  const TColor key = maskColor == clDefault
                         ? FromQColor(pixels.pixelColor(0, pixels.height() - 1))
                         : ColorToRGB(maskColor);
  const int first = Count();
  for (QImage& part : cutStrip(platform::withKeyColorTransparent(pixels, key), d->width, d->height)) {
    d->images.push_back(std::move(part));
  }
  if (OnChange) {
    OnChange(this);
  }
  return first;
}

// Later pictures move down by one, so indexes held elsewhere past this one must be adjusted.
void TImageList::Delete(int index) {
  if (index < 0 || index >= Count()) {
    return;
  }
  d->images.erase(d->images.begin() + index);
  if (OnChange) {
    OnChange(this);
  }
}

// Reports a change even when the list was already empty.
void TImageList::Clear() {
  d->images.clear();
  if (OnChange) {
    OnChange(this);
  }
}

namespace {

// The picture's shape in one colour: every opaque pixel that is not white,
// as a monochrome copy of the picture would keep it.
QImage imageListShape(const QImage& image, const QColor& color) {
  QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  // The colour goes unconverted into a premultiplied image, which is right only for an opaque
  // colour.
  const QRgb ink = color.rgba();
  for (int y = 0; y < source.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(shape.scanLine(y));
    // Pixels at least half opaque count as part of the shape. Only pure white is left out, so
    // FFFFFE is still drawn.
    for (int x = 0; x < source.width(); ++x)
      if (qAlpha(from[x]) >= 128 && (from[x] & 0xFFFFFF) != 0xFFFFFF) to[x] = ink;
  }
  return shape;
}

}  // namespace

void TImageList::Draw(TCanvas* canvas, int x, int y, int index) const { Draw(canvas, x, y, index, true); }

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
  if (!canvas || index < 0 || index >= Count()) {
    return;
  }
  const QImage& image = d->images[size_t(index)];
  if (enabled) {
    platform::drawImage(*canvas, Bounds(x, y, d->width, d->height), image);
    return;
  }
  // The highlight has to come first. The shadow copy then covers it where they overlap, and it
  // shows only along the lower right edges.
  platform::drawImage(*canvas, Bounds(x + 1, y + 1, d->width, d->height),
                      imageListShape(image, ToQColor(clBtnHighlight)));
  platform::drawImage(*canvas, Bounds(x, y, d->width, d->height), imageListShape(image, ToQColor(clBtnShadow)));
}

void TImageList::GetBitmap(int index, TBitmap* target) const {
  if (!target || index < 0 || index >= Count()) {
    return;
  }
  // Blending onto white flattens the transparency. With no alpha in the image, setImage makes the
  // target pf24bit and raises its OnChange.
  QImage flat(d->width, d->height, QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, d->images[size_t(index)]);
  p.end();
  target->setImage(flat);
}
