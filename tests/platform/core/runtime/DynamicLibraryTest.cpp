// Loading a library by file: a missing file is refused with the loader's
// reason, and nothing is looked up in a library that is not loaded.

#include "platform/core/runtime/DynamicLibrary.h"
#include "platform/core/files/ExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(DynamicLibrary, AMissingOrBrokenFileIsRefusedWithTheReason)
{
    platform::DynamicLibrary library;
    const QString missing = platform::DynamicLibrary::BesideExecutable(QStringLiteral("Nowhere"));
    EXPECT_EQ(missing, platform::ExeFolder() + QStringLiteral("/libNowhere.so"));
    QString error;
    EXPECT_FALSE(library.Load(missing, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("libNowhere.so"))) << error.toStdString();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Symbol("opcua_client_begin"), nullptr);

    const QString broken = platform::DynamicLibrary::BesideExecutable(QStringLiteral("Broken"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    EXPECT_FALSE(library.Load(broken, &error));
    EXPECT_FALSE(error.isEmpty());
    library.Release(); // releasing nothing is harmless
}
