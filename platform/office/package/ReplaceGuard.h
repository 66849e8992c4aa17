#pragma once

// Saving over a file that already exists: an office program asks before it
// replaces another file, so the servers here never replace one whose content
// they did not write as a whole.

#include <QtCore/QString>

namespace platform::office {

struct OwnFileRule {
    // The file the workbook or document was opened from or last saved as
    // (empty for a new one): saving over it is its own save.
    QString OwnFile;
    // Whether the file at a path is one this program wrote whole, that
    // replacing loses nothing the user made elsewhere.
    bool (*IsOwnWriting)(const QString& Path) = nullptr;
    // What the server saves, in words ("a workbook"), and what the user may
    // do instead ("save into one of its sheets").
    QString Kind;
    QString Instead;
};

// Raises EOleError naming Path when it exists, may be written, is neither
// Rule's own file nor empty, and is not the program's own writing. (A
// read-only file is refused as such by the write.)
void RefuseReplacingOthersFile(const QString& Path, const OwnFileRule& Rule);

} // namespace platform::office
