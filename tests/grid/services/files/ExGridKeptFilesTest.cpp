// Files as users keep them: behind a symbolic link, read-only, on a disk
// that takes no more bytes. Every saver writes through a link to the file
// the link names and keeps the link; a save that cannot be written whole
// fails and leaves the file as it was; every loader reads through a link
// and from a read-only file.

#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace keptfiles {

using filestest::Path;

// While it lives, the process writes no file beyond Bytes bytes: a longer
// write fails as on a full disk instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
};

using SaveTo = std::function<void(TExStringGrid&, const QString&)>;
using LoadFrom = std::function<void(TExStringGrid&, const QString&)>;

struct Format {
    const char* name;
    const char* file;
    SaveTo save;
    LoadFrom load; // none for the formats read by no loader of the grid
};

const std::vector<Format>& formats()
{
    static const std::vector<Format> all = {
        {"CSV", "kept.csv", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f); }},
        {"text file", "kept.txt", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromFile(f); }},
        {"XML", "kept.xml",
         [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, QStringLiteral("list"), QStringLiteral("row"), nullptr, true); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromXML(f); }},
        {"binary file", "kept.bin", [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromBinFile(f); }},
        {"HTML", "kept.html", [](TExStringGrid& g, const QString& f) { g.SaveToHTML(f); }, nullptr},
        {"plain text table", "kept.asc", [](TExStringGrid& g, const QString& f) { g.SaveToASCII(f); }, nullptr},
    };
    return all;
}

// Twenty rows of five texts: a few kilobytes in every format.
void fill(TExStringGrid& grid)
{
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < 20; ++r) {
        std::vector<QString> row;
        for (int c = 0; c < 5; ++c)
            row.push_back(QStringLiteral("text %1.%2").arg(r).arg(c));
        rows.push_back(row);
    }
    filestest::FillRows(grid, rows);
}

QStringList cellsOf(TExStringGrid& grid)
{
    QStringList cells;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            cells << grid.Cells(c, r);
    return cells;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ExGridKeptFiles, ASaveThatCannotBeWrittenWholeFailsAndLeavesTheFileAsItWas)
{
    const QByteArray old("the file as it was\r\n");
    for (const Format& format : formats()) {
        TExStringGrid grid;
        fill(grid);
        const QString path = Path(format.file);
        writeBytes(path, old);
        const QStringList before = QDir(QFileInfo(path).path()).entryList(QDir::Files);
        {
            const FileSizeLimit limit(256);
            EXPECT_ANY_THROW(format.save(grid, path)) << format.name;
        }
        EXPECT_EQ(testsupport::ReadFileBytes(path), old) << format.name;
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), before) << format.name << ": no file left over";
        QFile::remove(path);
    }
}

TEST(ExGridKeptFiles, SavesWriteThroughALinkAndLoadsReadThroughItAndFromAReadOnlyFile)
{
    for (const Format& format : formats()) {
        TExStringGrid grid;
        fill(grid);
        const QString direct = Path(format.file);
        format.save(grid, direct);
        const QString target = direct + QStringLiteral(".target");
        const QString link = direct + QStringLiteral(".link");
        QFile::remove(target);
        QFile::remove(link);
        writeBytes(target, "old");
        ASSERT_TRUE(QFile::link(target, link));
        format.save(grid, link);
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << format.name << ": the link stays";
        EXPECT_EQ(testsupport::ReadFileBytes(target), testsupport::ReadFileBytes(direct)) << format.name << ": the file the link names is written";
        if (format.load) {
            ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            TExStringGrid loaded;
            format.load(loaded, link);
            EXPECT_EQ(cellsOf(loaded), cellsOf(grid)) << format.name;
            EXPECT_EQ(testsupport::ReadFileBytes(target), testsupport::ReadFileBytes(direct)) << format.name << ": a load leaves the file";
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QFile::remove(link);
        QFile::remove(target);
        QFile::remove(direct);
    }
}

} // namespace keptfiles
