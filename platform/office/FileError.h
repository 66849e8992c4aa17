#pragma once

// The fault the office servers raise for a file they cannot read or write.

#include "platform/core/files/Files.h"
#include "platform/office/OleAutomation.h"

#include <QtCore/QDir>
#include <QtCore/QString>

namespace platform::office {

// Raises EOleError as "<path>: <reason>", the path with the platform's separators.
[[noreturn]] inline void ThrowFileError(const QString& Path, const QString& Reason)
{
    throw EOleError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(Path), Reason));
}

// The one check every office reader and writer asks before it opens a
// user's file: a folder, a device, a pipe or a socket raises EOleError
// naming it ("it is not a regular file"), so that nothing waits on a pipe.
inline void RefuseIrregularFile(const QString& Path)
{
    if (const QString reason = IrregularFileReason(Path); !reason.isEmpty())
        ThrowFileError(Path, reason);
}

} // namespace platform::office
