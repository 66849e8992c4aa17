// Desktop icons are looked up once per path and size, and the cache stays
// bounded.

#include "grid/foundation/pictures/DesktopIconCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One call the cache makes to its lookup function, kept in call order so that cache hits can be
// told from real lookups.
struct Lookup {
    QString path;
    bool large;
};

TEST(DesktopIconCache, LooksUpEachPathAndSizeOnce)
{
    std::vector<Lookup> lookups;
    TDesktopIconCache cache([&lookups](const QString& path, bool large) {
        lookups.push_back({path, large});
        // Size and colour both follow the flag, so an icon cached under the wrong size shows in
        // the returned image.
        QImage image(large ? 32 : 16, large ? 32 : 16, QImage::Format_ARGB32);
        image.fill(large ? Qt::red : Qt::blue);
        return image;
    });
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(cache.Icon(QStringLiteral("/tmp/a.txt"), false).width(), 16);
        EXPECT_EQ(cache.Icon(QStringLiteral("/tmp/a.txt"), true).width(), 32);
        EXPECT_EQ(cache.Icon(QStringLiteral("/tmp/b.txt"), false).pixelColor(0, 0), QColor(Qt::blue));
    }
    // Nine requests cover only three pairs of path and size, recorded in the order of the first
    // pass.
    ASSERT_EQ(lookups.size(), 3u);
    EXPECT_FALSE(lookups[0].large);
    EXPECT_TRUE(lookups[1].large);
    EXPECT_EQ(lookups[2].path, QStringLiteral("/tmp/b.txt"));

    // ever new paths start the cache again instead of growing it
    for (int i = 0; i < TDesktopIconCache::MaxIcons; ++i)
        cache.Icon(QStringLiteral("/tmp/%1").arg(i), false);
    const size_t before = lookups.size();
    // The small icons have now seen MaxIcons + 2 different paths, so the one for a.txt was dropped
    // and is looked up again.
    cache.Icon(QStringLiteral("/tmp/a.txt"), false);
    EXPECT_EQ(lookups.size(), before + 1);
    cache.Icon(QStringLiteral("/tmp/a.txt"), true);
    EXPECT_EQ(lookups.size(), before + 1) << "the large icons are kept apart";
}

TEST(DesktopIconCache, TheDesktopsIconsByDefault)
{
    EXPECT_TRUE(DesktopIcons().Icon(QString(), false).isNull());
    // The file does not have to exist to get an icon, while an empty path gives a null image.
    const QImage icon = DesktopIcons().Icon(QStringLiteral("/no/such/file.txt"), true);
    EXPECT_EQ(icon.width(), 32);
}

} // namespace
