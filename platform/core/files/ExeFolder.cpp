/*
 * Reports the executable's folder in native notation, unless a replacement folder is set.
 */
#include "platform/core/files/ExeFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString& overriddenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString ExeFolder()
{
    // An empty string means no replacement.
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

void SetExeFolder(const QString& folder)
{
    // cleanPath also drops a trailing separator, so "/tmp/x/" is stored as "/tmp/x".
    QString clean = QDir::toNativeSeparators(QDir::cleanPath(folder));
    overriddenFolder() = clean;
}

void ResetExeFolder()
{
    overriddenFolder().clear();
}

} // namespace platform
