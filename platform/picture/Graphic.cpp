/*
 * Gives the picture types their shared base: the Transparent flag, change reports, and file access
 * built on each type's stream methods. The helpers below draw, key out and decode images for them.
 * Size is limited twice on the way in, first the bytes of the file in readPictureFile, then the
 * decoded picture in readLimited.
 */
#include "platform/picture/Graphic.h"

#include "platform/core/files/Files.h"
#include "platform/ui/paint/Canvas.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

TGraphic::TGraphic() = default;

TGraphic::~TGraphic() = default;

bool TGraphic::Transparent() const { return transparent_; }

// Reports only a real change, and at once, so callers should set their other state first.
void TGraphic::SetTransparent(bool transparent) {
  if (transparent != transparent_) {
    transparent_ = transparent;
    changed();
  }
}

void TGraphic::changed() {
  if (OnChange) {
    OnChange(this);
  }
}

void TGraphic::LoadFromFile(const QString& path) { LoadFromStream(platform::readPictureFile(path)); }

void TGraphic::SaveToFile(const QString& path) const {
  QByteArray data;
  // Encoding finishes in memory first, so an exception from it leaves the file on disk alone.
  SaveToStream(data);
  QString error;
  if (!platform::WriteFileAtomic(path, data, &error)) {
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, error));
  }
}

namespace platform {

void drawImage(TCanvas& canvas, const TRect& r, const QImage& image) {
  QPainter* p = canvas.painter();
  if (!p || image.isNull() || IsRectEmpty(r)) {
    return;
  }
  // The painter belongs to the canvas, so its mode and hints are put back afterwards.
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(ToQRect(r), image);
  p->restore();
}

QImage withKeyColorTransparent(const QImage& image, TColor key) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb keyRgb = ToQColor(key).rgb() & 0xFFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Alpha is left out of the comparison: with key colour FF00FF, both FFFF00FF and 80FF00FF
      // become 0.
      if ((line[x] & 0xFFFFFF) == keyRgb) {
        line[x] = 0;
      }
    }
  }
  return out;
}

// 2048 x 2048 x 4 is exactly 16777216 bytes and passes, 2049 x 2048 does not. The 64-bit
// parameters keep the product of two int sizes from overflowing.
bool exceedsPictureLimit(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width * height * 4 > qint64(kPictureAllocationLimitMB) * 1024 * 1024;
}

QByteArray readPictureFile(const QString& path) {
  // No picture within the limit needs a larger file.
  constexpr qint64 maxBytes = qint64(kPictureAllocationLimitMB) * 1024 * 1024;
  QByteArray data;
  QString error;
  if (!ReadRegularFile(path, maxBytes, data, &error)) {
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, error));
  }
  return data;
}

namespace {
// A reader that cannot tell its size gives an invalid one, which passes here and leaves the
// decision to the check after decoding.
bool tooLargeToKeep(const QSize& size) {
  return size.isValid() && exceedsPictureLimit(size.width(), size.height());
}
}  // namespace

QImage readImage(const QByteArray& data, const char* format) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Holds the reader to the named format, so data of another kind is not accepted under it.
  // Orientation marks in the file are not applied either.
  reader.setDecideFormatFromContent(false);
  reader.setAutoTransform(false);
  return readLimited(reader);
}

QImage readLimited(QImageReader& reader) {
  reader.setAllocationLimit(kPictureAllocationLimitMB);
  // Not every reader declares its size before decoding, so the decoded
  // picture is measured too.
  if (tooLargeToKeep(reader.size())) {
    return QImage();
  }
  QImage image = reader.read();
  return tooLargeToKeep(image.size()) ? QImage() : image;
}

}  // namespace platform
