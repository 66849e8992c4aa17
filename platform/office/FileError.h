#pragma once

// The fault the office servers raise for a file they cannot read or write.

#include "platform/office/OleAutomation.h"

#include <QtCore/QDir>
#include <QtCore/QString>

namespace platform::office {

// Raises EOleError as "<path>: <reason>", the path with the platform's separators.
[[noreturn]] inline void ThrowFileError(const QString& Path, const QString& Reason)
{
    throw EOleError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(Path), Reason));
}

} // namespace platform::office
