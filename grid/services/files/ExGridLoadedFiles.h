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

    enum class Kind { WholeCells, InsertedCells, VisualProps };

    // Held by a load for its length, made before it opens FileName. Once the
    // load ends without an error the file counts as loaded: a whole load of
    // cells replaces the files the cells came from, an insertion adds one. A
    // refused load leaves the files the grid loaded as they were, as it
    // leaves the grid.
    class Reading {
    public:
        Reading(TExStringGrid& Grid, const QString& FileName, Kind What);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        LoadedFiles& files_;
        platform::FileReadBack read_;
        Kind what_;
        int exceptions_;
    };

    // Makes Bytes the whole file FileName. Raises EExGridError naming the
    // file when it is one the grid loaded and it changed since; false with
    // the reason when it cannot be written (the file kept as it was).
    bool Write(const QString& FileName, const QByteArray& Bytes, QString& Reason);
    // Raises the same error before an append reads a loaded file that
    // changed since.
    void CheckUnchanged(const QString& FileName);

private:
    void took(platform::FileReadBack&& Read, Kind What);
    platform::FileReadBack* loaded(const QString& FileName);

    std::vector<platform::FileReadBack> cells_;
    platform::FileReadBack visualProps_;
};

} // namespace gridfiles
