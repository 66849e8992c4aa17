/*
 * Checks that an installed handler receives the path given to OpenDocument unchanged, blank
 * included, and removes the handler while its captured list still exists.
 */
#include "platform/process/OpenDocument.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace platform;

TEST(OpenDocument, GoesToTheInstalledHandlerUntilItIsRemoved)
{
    QStringList opened;
    SetOpenDocumentHandler([&](const QString& path) {
        opened << path;
        return true;
    });
    EXPECT_TRUE(OpenDocument(QStringLiteral("/tmp/a b.html")));
    SetOpenDocumentHandler(nullptr);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/a b.html")});
}
