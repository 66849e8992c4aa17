#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

namespace platform {

// The desktop's icon sizes: the small one of lists and title bars, the large
// one of folder views.
inline constexpr int SmallFileIconSize = 16;
inline constexpr int LargeFileIconSize = 32;

// The desktop's icon of a file or folder, as its file manager shows it, through
// the toolkit's file icon provider; square, SmallFileIconSize or
// LargeFileIconSize wide, with its transparency. A path that does not exist is
// shown by its name alone: the icon of a file of that type. Null for an empty
// path.
QImage DesktopFileIcon(const QString& path, bool large);

}  // namespace platform
