#pragma once

// The desktop icons that cell markup shows by a file's path ("SSYS:" and
// "LSYS:" pictures), looked up once per path and size and kept, since every
// layout and paint pass of a cell asks for them again.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

class TDesktopIconCache {
public:
    using TLookup = std::function<QImage(const QString& Path, bool Large)>;

    // Icons kept at most; a full cache starts again empty, so that texts
    // naming ever new paths do not make it grow without end.
    static constexpr int MaxIcons = 256;

    // Lookup defaults to the desktop's file icons.
    explicit TDesktopIconCache(TLookup Lookup = {});

    // The icon of Path in the small or the large size; null for an empty path.
    QImage Icon(const QString& Path, bool Large);

private:
    TLookup lookup_;
    QHash<QString, QImage> icons_[2];
};

// The one cache the markup renderer draws from.
TDesktopIconCache& DesktopIcons();
