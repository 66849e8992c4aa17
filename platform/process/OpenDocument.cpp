/*
 * Passes a local path to the installed handler or, without one, to the desktop.
 */
#include "platform/process/OpenDocument.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {

TOpenDocumentHandler& handler()
{
    static TOpenDocumentHandler instance;
    return instance;
}

} // namespace

bool OpenDocument(const QString& Path)
{
    if (handler())
        return handler()(Path);
    // fromLocalFile keeps characters such as # as part of the name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

void SetOpenDocumentHandler(TOpenDocumentHandler Handler) { handler() = std::move(Handler); }

} // namespace platform
