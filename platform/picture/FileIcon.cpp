/*
 * Looks up the desktop's icon for a path and paints it into a transparent square image. An
 * existing path is asked for directly, a missing one by its file type, and a plain file or folder
 * icon stands in when neither gives one.
 */
#include "platform/picture/FileIcon.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QFileIconProvider>

namespace platform {

namespace {

// An icon that has no picture of exactly the asked size is scaled into the square.
QImage squareImage(const QIcon& icon, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the icon need not cover them all.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  icon.paint(&painter, QRect(0, 0, size, size));
  return image;
}

// Matching by extension works without the file. For "a.txt" the theme is tried for "text-plain",
// then for the broader "text-x-generic", then the provider's plain file icon is used.
QIcon iconByName(const QFileIconProvider& provider, const QString& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  return icon.isNull() ? provider.icon(QAbstractFileIconProvider::File) : icon;
}

}  // namespace

QImage DesktopFileIcon(const QString& path, bool large) {
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  QFileIconProvider provider;
  QIcon icon = info.exists() ? provider.icon(info) : iconByName(provider, path);
  if (icon.isNull()) icon = provider.icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
  return squareImage(icon, large ? LargeFileIconSize : SmallFileIconSize);
}

}  // namespace platform
