// A grid's save or append over a file it loaded: written while the file
// holds what the load read; refused with the grid's error naming the file,
// nothing written, once another program changed, removed or cut it; a save
// to another file, or to a file the grid did not load, writes as before.

#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace loadedfiles {

using filestest::FileText;
using filestest::Path;
using Act = std::function<void(TExStringGrid&, const QString&)>;

void fill(TExStringGrid& grid)
{
    filestest::FillRows(grid, {{"r0c0", "r0c1", "r0c2"}, {"r1c0", "r1c1", "r1c2"}, {"r2c0", "r2c1", "r2c2"}});
}

struct Kind {
    const char* name;
    const char* file;
    Act first; // the file as it stands before the grid loads it
    Act load;
    Act save;
    // the grid's edit after the load, and whether a file holds it
    std::function<void(TExStringGrid&)> edit;
    std::function<bool(const QString&)> holdsEdit;
};

void editCell(TExStringGrid& grid) { grid.SetCells(0, 0, QStringLiteral("edited")); }
bool textHoldsEdit(const QString& path) { return FileText(path).contains(QStringLiteral("edited")); }

const std::vector<Kind>& kinds()
{
    const Act csv = [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); };
    const Act loadCsv = [](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f); };
    static const std::vector<Kind> all = {
        {"CSV", "loaded.csv", csv, loadCsv, csv, editCell, textHoldsEdit},
        {"CSV appended", "loaded-appended.csv", csv, loadCsv, [](TExStringGrid& g, const QString& f) { g.AppendToCSV(f); }, editCell,
         textHoldsEdit},
        {"CSV rows inserted, saved", "inserted.csv", csv, [](TExStringGrid& g, const QString& f) { g.InsertFromCSV(f); }, csv, editCell,
         textHoldsEdit},
        {"plain text table appended to the CSV loaded", "loaded-ascii.csv", csv, loadCsv,
         [](TExStringGrid& g, const QString& f) { g.AppendToASCII(f); }, editCell, textHoldsEdit},
        {"plain text table over the CSV loaded", "loaded-ascii-whole.csv", csv, loadCsv,
         [](TExStringGrid& g, const QString& f) { g.SaveToASCII(f); }, editCell, textHoldsEdit},
        {"HTML over the CSV loaded", "loaded-html.csv", csv, loadCsv, [](TExStringGrid& g, const QString& f) { g.SaveToHTML(f); },
         editCell, textHoldsEdit},
        {"HTML appended to the CSV loaded", "loaded-html-appended.csv", csv, loadCsv,
         [](TExStringGrid& g, const QString& f) { g.AppendToHTML(f); }, editCell, textHoldsEdit},
        {"text file", "loaded.txt", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromFile(f); }, [](TExStringGrid& g, const QString& f) { g.SaveToFile(f); },
         editCell, textHoldsEdit},
        {"XML", "loaded.xml",
         [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, QStringLiteral("list"), QStringLiteral("row"), nullptr, true); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromXML(f); },
         [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, QStringLiteral("list"), QStringLiteral("row"), nullptr, true); },
         editCell, textHoldsEdit},
        {"fixed width", "loaded.fix",
         [](TExStringGrid& g, const QString& f) {
             TIntList widths(-1, -1);
             g.SaveToFixed(f, widths);
         },
         [](TExStringGrid& g, const QString& f) {
             TIntList starts(-1, -1);
             for (const int start : {0, 5, 10, 15})
                 starts.Add(start);
             g.LoadFromFixed(f, starts, true, -1);
         },
         [](TExStringGrid& g, const QString& f) {
             TIntList widths(-1, -1);
             g.SaveToFixed(f, widths);
         },
         editCell, textHoldsEdit},
        {"binary file", "loaded.bin", [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromBinFile(f); }, [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); },
         editCell,
         [](const QString& f) {
             TExStringGrid read;
             read.LoadFromBinFile(f);
             return read.Cells(0, 0) == QStringLiteral("edited");
         }},
        {"visual properties", "loaded-props.txt",
         [](TExStringGrid& g, const QString& f) {
             g.SetLook(glSoft);
             g.SaveVisualProps(f);
         },
         [](TExStringGrid& g, const QString& f) { g.LoadVisualProps(f); },
         [](TExStringGrid& g, const QString& f) { g.SaveVisualProps(f); }, [](TExStringGrid& g) { g.SetLook(glVista); },
         [](const QString& f) { return FileText(f).contains(QStringLiteral("\r\nLook=glVista\r\n")); }},
    };
    return all;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What another program does to the file between the grid's load and its
// save; null for nothing.
struct Between {
    const char* name;
    std::function<void(const QString&)> act;
    const char* named; // what the refusal says became of the file
};

const Between Others[] = {
    {"unchanged", nullptr, nullptr},
    // the same size, one byte other: no stamp but the bytes tell
    {"changed by another program",
     [](const QString& f) {
         QByteArray bytes = testsupport::ReadFileBytes(f);
         bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'x' ? 'y' : 'x';
         writeBytes(f, bytes);
     },
     "another program changed it since the grid loaded it"},
    {"removed", [](const QString& f) { QFile::remove(f); }, "another program removed it since the grid loaded it"},
    {"cut", [](const QString& f) { writeBytes(f, testsupport::ReadFileBytes(f).left(testsupport::ReadFileBytes(f).size() / 2)); },
     "another program changed it since the grid loaded it"},
};

TEST(ExGridLoadedFiles, ASaveOverTheFileLoadedWritesOnlyWhileItHoldsWhatTheLoadRead)
{
    for (const Kind& kind : kinds())
        for (const Between& other : Others) {
            SCOPED_TRACE(std::string(kind.name) + ", " + other.name);
            const QString path = Path(kind.file);
            QFile::remove(path);
            {
                TExStringGrid maker;
                fill(maker);
                kind.first(maker, path);
            }
            TExStringGrid grid;
            fill(grid);
            kind.load(grid, path);
            kind.edit(grid);
            if (!other.act) {
                kind.save(grid, path);
                EXPECT_TRUE(kind.holdsEdit(path));
                // the file as written is the one the grid holds: the next save asks nothing more
                kind.save(grid, path);
                EXPECT_TRUE(kind.holdsEdit(path));
                continue;
            }
            other.act(path);
            const bool existed = QFileInfo::exists(path);
            const QByteArray left = testsupport::ReadFileBytes(path);
            try {
                kind.save(grid, path);
                ADD_FAILURE() << "written over the other program's change";
            } catch (const EExGridError& e) {
                EXPECT_TRUE(e.Message().contains(path) && e.Message().contains(QString::fromLatin1(other.named)) &&
                            e.Message().contains(QStringLiteral("save to another file instead")))
                    << e.Message().toStdString();
            }
            EXPECT_EQ(QFileInfo::exists(path), existed);
            EXPECT_EQ(testsupport::ReadFileBytes(path), left) << "nothing written";
            // the same grid saves to another file, one it did not load that
            // another program wrote after the grid's load
            const QString another = path + QStringLiteral(".other");
            writeBytes(another, "another program's file\r\n");
            kind.save(grid, another);
            EXPECT_TRUE(kind.holdsEdit(another));
            QFile::remove(another);
        }
}

// A grid that loaded another file since, or that was given the file loaded
// again, writes over the file as it now stands.
TEST(ExGridLoadedFiles, AFileLoadedAgainIsWrittenAndOneLoadedBeforeAnotherIsNotAsked)
{
    const QString first = Path("first-loaded.csv"), second = Path("second-loaded.csv");
    TExStringGrid grid;
    fill(grid);
    grid.SaveToCSV(first);
    grid.SaveToCSV(second);
    grid.LoadFromCSV(first);
    writeBytes(first, "a,b,c\r\n");
    EXPECT_THROW(grid.SaveToCSV(first), EExGridError);
    grid.LoadFromCSV(first);
    editCell(grid);
    grid.SaveToCSV(first);
    EXPECT_TRUE(textHoldsEdit(first));
    // rows inserted from a second file: both are the grid's loaded files
    grid.InsertFromCSV(second);
    writeBytes(first, "d,e,f\r\n");
    writeBytes(second, "g,h,i\r\n");
    EXPECT_THROW(grid.SaveToCSV(first), EExGridError);
    EXPECT_THROW(grid.AppendToCSV(second), EExGridError);
    EXPECT_EQ(testsupport::ReadFileBytes(first), QByteArray("d,e,f\r\n"));
    EXPECT_EQ(testsupport::ReadFileBytes(second), QByteArray("g,h,i\r\n"));
    // a whole load of the second replaces the files the cells came from
    grid.LoadFromCSV(second);
    editCell(grid);
    grid.SaveToCSV(first);
    EXPECT_TRUE(textHoldsEdit(first));
}

// A refused load leaves the grid's loaded files as it leaves its cells: the
// file loaded before stays guarded, the refused one never counts as loaded.
TEST(ExGridLoadedFiles, ARefusedLoadLeavesTheLoadedFilesAsTheyWere)
{
    const QString loaded = Path("loaded-before.xml"), refused = Path("refused.xml");
    TExStringGrid grid;
    fill(grid);
    grid.SaveToXML(loaded, QStringLiteral("list"), QStringLiteral("row"), nullptr, false);
    grid.LoadFromXML(loaded, false, false);
    writeBytes(refused, "<list><row><a>1</a></row>");
    EXPECT_THROW(grid.LoadFromXML(refused, false, false), Exception);
    writeBytes(loaded, "<list/>");
    EXPECT_THROW(grid.SaveToXML(loaded, QStringLiteral("list"), QStringLiteral("row"), nullptr, false), EExGridError);
    EXPECT_EQ(testsupport::ReadFileBytes(loaded), QByteArray("<list/>"));
    // the refused file is not one the grid loaded: another program's change to it is no question
    writeBytes(refused, "<list/>");
    editCell(grid);
    grid.SaveToXML(refused, QStringLiteral("list"), QStringLiteral("row"), nullptr, false);
    EXPECT_TRUE(textHoldsEdit(refused));
}

} // namespace loadedfiles
