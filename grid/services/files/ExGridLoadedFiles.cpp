/*
 * Keeps a save from overwriting a loaded file that changed on disk. A Reading notes the file's
 * state in its constructor and, if the load ends without an exception, passes it on through took
 * in its destructor. Write and CheckUnchanged later look their target up with loaded; a file not
 * found there is written with no comparison. They share the one LoadedFiles in the grid's private
 * data.
 */
#include "grid/services/files/ExGridLoadedFiles.h"

#include "grid/engine/ExGridPrivate.h"
#include "platform/core/files/FileReplacement.h"

#include <QtCore/QFileInfo>

#include <exception>
#include <utility>

namespace gridfiles {

namespace {

// One file by either name: the same path, or the same file through links.
bool SameFile(const QString& A, const QString& B)
{
    const QFileInfo a(A), b(B);
    if (a.absoluteFilePath() == b.absoluteFilePath())
        return true;
    // A missing file has an empty canonical path, so without the test for empty two different
    // missing files would count as one.
    const QString canonical = a.canonicalFilePath();
    return !canonical.isEmpty() && canonical == b.canonicalFilePath();
}

} // namespace

LoadedFiles& LoadedFiles::Of(TExStringGrid& Grid)
{
    return Grid.p->loadedFiles;
}

LoadedFiles::Reading::Reading(TExStringGrid& Grid, const QString& FileName, Kind What)
    : files_(LoadedFiles::Of(Grid)), what_(What), exceptions_(std::uncaught_exceptions())
{
    read_.Read(FileName);
}

LoadedFiles::Reading::~Reading()
{
    // Compared with the count at construction, not with zero: a load run while another exception
    // unwinds still counts when it succeeds itself.
    if (std::uncaught_exceptions() == exceptions_)
        files_.took(std::move(read_), what_);
}

void LoadedFiles::took(platform::FileReadBack&& Read, Kind What)
{
    if (What == Kind::VisualProps) {
        visualProps_ = std::move(Read);
        return;
    }
    if (What == Kind::WholeCells)
        cells_.clear();
    // Loading a file again leaves one entry with the newer state; an older one would be found
    // first and refuse the save.
    std::erase_if(cells_, [&](const platform::FileReadBack& File) { return SameFile(File.Path(), Read.Path()); });
    cells_.push_back(std::move(Read));
}

platform::FileReadBack* LoadedFiles::loaded(const QString& FileName)
{
    for (platform::FileReadBack& file : cells_)
        if (SameFile(file.Path(), FileName))
            return &file;
    if (!visualProps_.Path().isEmpty() && SameFile(visualProps_.Path(), FileName))
        return &visualProps_;
    return nullptr;
}

void LoadedFiles::CheckUnchanged(const QString& FileName)
{
    platform::FileReadBack* file = loaded(FileName);
    // whatever stands there now, the grid did not load it: no reader asked
    if (!file || file->Since([](const QString&) { return true; }) == platform::FileReadBack::State::Unchanged)
        return;
    throw EExGridError(QStringLiteral("Cannot Create file %1: another program %2 it since the grid loaded it; save to another "
                                      "file instead")
                           .arg(FileName, QFileInfo::exists(FileName) ? QStringLiteral("changed") : QStringLiteral("removed")));
}

bool LoadedFiles::Write(const QString& FileName, const QByteArray& Bytes, QString& Reason)
{
    platform::FileReadBack* file = loaded(FileName);
    if (!file)
        return platform::ReplaceFile(FileName, Bytes, Reason);
    CheckUnchanged(FileName);
    // the stamp is asked again under the file's lock: a change landing
    // after the check is refused too
    if (file->Write(Bytes, Reason))
        return true;
    // A failure caused by a change on disk is raised as the grid's error here; any other failure
    // returns false with Reason.
    CheckUnchanged(FileName);
    return false;
}

} // namespace gridfiles
