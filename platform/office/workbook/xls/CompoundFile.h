#pragma once

// Streams of compound files (the container of .xls workbooks), read through
// libgsf's OLE2 reader.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::office {

// A stream larger than this makes the file bad.
inline constexpr qint64 MaxCompoundStreamSize = qint64(256) << 20;

// The whole of the first stream of the root folder whose name is one of
// Names (compared without regard to case, tried in the order given). A file
// that is no compound file, is damaged or lacks every such stream raises
// EOleError naming the file and the reason.
QByteArray ReadCompoundStream(const QString& Path, const QStringList& Names);

} // namespace platform::office
