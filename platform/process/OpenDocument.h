#pragma once

#include <QString>

#include <functional>

namespace platform {

// Opens a local file with the program the desktop associates with its type,
// without waiting for it. True when the desktop took the request.
bool OpenDocument(const QString& Path);

// Tests put a recorder in place of the desktop; an empty handler brings the
// desktop back.
using TOpenDocumentHandler = std::function<bool(const QString& Path)>;
void SetOpenDocumentHandler(TOpenDocumentHandler Handler);

} // namespace platform
