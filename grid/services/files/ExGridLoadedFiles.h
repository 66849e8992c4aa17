#pragma once

// The files a grid loaded, asked by every save and append of a file: a grid
// that writes back over a file it loaded writes only while the file still
// holds what the load read. A file another program wrote, replaced, cut or
// removed since is refused with the grid's error, nothing written, so that
// the other program's change is not lost; a save to another file, or to a
// file the grid did not load, writes as before. A save over a loaded file
// makes the file as written the one the grid holds, so the next save asks
// nothing more.

#include "platform/core/files/FileReadBack.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

class TExStringGrid;

namespace gridfiles {

class LoadedFiles {
public:
    static LoadedFiles& Of(TExStringGrid& Grid);

    // Before a load of the grid's cells opens FileName: a whole load
    // replaces the files the cells came from, an insertion adds one.
    void CellsRead(const QString& FileName, bool Whole);
    // Before LoadVisualProps opens FileName.
    void VisualPropsRead(const QString& FileName);

    // Makes Bytes the whole file FileName. Raises EExGridError naming the
    // file when it is one the grid loaded and it changed since; false with
    // the reason when it cannot be written (the file kept as it was).
    bool Write(const QString& FileName, const QByteArray& Bytes, QString& Reason);
    // Raises the same error before an append reads a loaded file that
    // changed since.
    void CheckUnchanged(const QString& FileName);

private:
    platform::FileReadBack* loaded(const QString& FileName);

    std::vector<platform::FileReadBack> cells_;
    platform::FileReadBack visualProps_;
};

} // namespace gridfiles
