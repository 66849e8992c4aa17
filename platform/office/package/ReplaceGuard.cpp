/*
 * Stops a save that would overwrite foreign content, by letting the harmless cases return and
 * raising an error for what is left.
 */
#include "platform/office/package/ReplaceGuard.h"

#include "platform/office/FileError.h"

#include <QtCore/QFileInfo>

namespace platform::office {

void RefuseReplacingOthersFile(const QString& Path, const OwnFileRule& Rule)
{
    const QFileInfo target(Path);
    if (!target.exists() || target.size() == 0)
        return;
    const bool writable = target.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    // Canonical paths resolve links and "..", so the own file is recognised under another
    // spelling.
    const bool ownFile = !Rule.OwnFile.isEmpty() && QFileInfo(Rule.OwnFile).canonicalFilePath() == target.canonicalFilePath();
    // IsOwnWriting must be set by the caller; it is called last, only for a writable file that is
    // not the own one.
    if (!writable || ownFile || Rule.IsOwnWriting(Path))
        return;
    ThrowFileError(Path, QStringLiteral("the file exists and holds %1 or file this program did not write as a whole; "
                                        "it is not replaced: save under a new file name or %2")
                             .arg(Rule.Kind, Rule.Instead));
}

} // namespace platform::office
