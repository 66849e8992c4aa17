/*
 * Answers icon requests from one table per size and calls the lookup only on a miss; a null result
 * is kept too, so a path without an icon is not looked up again.
 */
#include "grid/foundation/pictures/DesktopIconCache.h"

#include "platform/picture/FileIcon.h"

TDesktopIconCache::TDesktopIconCache(TLookup Lookup)
    : lookup_(Lookup ? std::move(Lookup) : TLookup(&platform::DesktopFileIcon))
{
}

QImage TDesktopIconCache::Icon(const QString& Path, bool Large)
{
    QHash<QString, QImage>& icons = icons_[Large ? 1 : 0];
    if (const auto found = icons.constFind(Path); found != icons.constEnd())
        return *found;
    // Checked only after a miss, so a full table still serves its hits.
    if (icons.size() >= MaxIcons)
        icons.clear();
    const QImage icon = lookup_(Path, Large);
    icons.insert(Path, icon);
    return icon;
}

TDesktopIconCache& DesktopIcons()
{
    static TDesktopIconCache cache;
    return cache;
}
