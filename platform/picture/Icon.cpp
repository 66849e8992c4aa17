#include "platform/picture/Icon.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cstdlib>

TIcon::TIcon() : EncodedImage("ico", "Icon") {}

std::unique_ptr<TGraphic> TIcon::clone() const { return cloneAs<TIcon>(); }

QImage TIcon::decode(const QByteArray& data) const {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  reader.setDecideFormatFromContent(false);
  QImage best;
  int bestDistance = 0;
  // Each image has a 16-byte entry in the directory after the 6-byte
  // header: only the entries the data holds are read, whatever count the
  // header claims.
  constexpr qsizetype headerSize = 6;
  constexpr qsizetype entrySize = 16;
  const int entries = int(std::max<qsizetype>((data.size() - headerSize) / entrySize, 1));
  const int count = std::min(std::max(reader.imageCount(), 1), entries);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) {
      break;
    }
    const QImage image = platform::readLimited(reader);
    if (image.isNull()) {
      continue;
    }
    const int distance = std::abs(image.width() - 32) + std::abs(image.height() - 32);
    if (best.isNull() || distance < bestDistance) {
      best = image;
      bestDistance = distance;
    }
  }
  return best;
}
