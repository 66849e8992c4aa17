// A grid's own file, stream or cell copy loads back into the same grid cell
// for cell, whatever its fixed rows and columns, fixed right columns and
// footer, and whatever the save options leave out: the cells an option does
// not write keep their places and their texts. Each case is a grid shape
// crossed with the save options and the grid's own formats.

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::TestFilePath;

struct OwnFormat {
    const char* name;
    // saves the grid and loads what it saved into the same grid
    std::function<void(TExStringGrid&)> roundTrip;
};

std::vector<OwnFormat> ownFormats()
{
    const auto file = [](const char* name) { return TestFilePath(QString::fromLatin1(name)); };
    return {
        {"TextFile",
         [=](TExStringGrid& g) {
             g.SaveToFile(file("s.txt"), false);
             g.LoadFromFile(file("s.txt"));
         }},
        {"TextFileUnicode",
         [=](TExStringGrid& g) {
             g.SaveToFile(file("s.txt"), true);
             g.LoadFromFile(file("s.txt"));
         }},
        {"TextStream",
         [](TExStringGrid& g) {
             QBuffer b;
             b.open(QIODevice::ReadWrite);
             g.SaveToStream(b);
             b.seek(0);
             g.LoadFromStream(b);
         }},
        {"Xml",
         [=](TExStringGrid& g) {
             g.SaveToXML(file("s.xml"), "list", "row", nullptr, true);
             g.LoadFromXML(file("s.xml"), false, false);
         }},
        {"BinFile",
         [=](TExStringGrid& g) {
             g.SaveToBinFile(file("s.bin"));
             g.LoadFromBinFile(file("s.bin"));
         }},
        {"BinStream",
         [](TExStringGrid& g) {
             QBuffer b;
             b.open(QIODevice::ReadWrite);
             g.SaveToBinStream(b);
             b.seek(0);
             g.LoadFromBinStream(b);
         }},
        {"Csv",
         [=](TExStringGrid& g) {
             g.SaveToCSV(file("s.csv"), false);
             g.LoadFromCSV(file("s.csv"), 0);
         }},
    };
}

struct Shape {
    int fixedCols, fixedRows, rightCols, footers;
};

struct SaveOptions {
    bool cells, rows, cols;
};

// Every cell of the grid, row by row: the user's whole grid.
std::string everyCell(TExStringGrid& g)
{
    QStringList rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.ColCount(); ++c)
            row << g.Cells(c, r);
        rows << u'[' + row.join(u'|') + u']';
    }
    return rows.join(QString()).toStdString();
}

// Five columns and four rows shaped as the case says, each cell holding
// its own text; the first fixed row holds titles.
std::unique_ptr<TExStringGrid> shapedGrid(const Shape& s, const SaveOptions& o)
{
    auto g = std::make_unique<TExStringGrid>();
    g->Loaded();
    g->SetColCount(5);
    g->SetRowCount(5);
    g->SetFixedCols(s.fixedCols);
    g->SetFixedRows(s.fixedRows);
    g->SetFixedRightCols(s.rightCols);
    g->SetFixedFooters(s.footers);
    for (int r = 0; r < g->RowCount(); ++r)
        for (int c = 0; c < g->ColCount(); ++c)
            g->SetCells(c, r, QStringLiteral("t%1.%2").arg(c).arg(r));
    g->SetSaveFixedCells(o.cells);
    g->SetSaveFixedRows(o.rows);
    g->SetSaveFixedCols(o.cols);
    return g;
}

const Shape shapes[] = {
    {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {0, 1, 0, 0},
};
const SaveOptions options[] = {
    {true, false, false}, {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true},
};

std::string describe(const OwnFormat& f, const Shape& s, const SaveOptions& o)
{
    return QStringLiteral("%1 fixed %2/%3 right %4 footers %5, SaveFixedCells %6 Rows %7 Cols %8")
        .arg(QLatin1String(f.name))
        .arg(s.fixedCols)
        .arg(s.fixedRows)
        .arg(s.rightCols)
        .arg(s.footers)
        .arg(int(o.cells))
        .arg(int(o.rows))
        .arg(int(o.cols))
        .toStdString();
}

// Every own format over every shape and every save option.
TEST(SavedShapes, OwnFilesLoadBackCellForCell)
{
    for (const OwnFormat& f : ownFormats())
        for (const Shape& s : shapes)
            for (const SaveOptions& o : options) {
                auto g = shapedGrid(s, o);
                const std::string want = everyCell(*g);
                f.roundTrip(*g);
                EXPECT_EQ(everyCell(*g), want) << describe(f, s, o);
            }
}

// The default shape, SaveFixedCells off, through the binary file: the
// records came back shifted up and left and the next CSV save lost pump.
TEST(SavedShapes, BinaryFileWithoutFixedCellsKeepsItsPlaces)
{
    TExStringGrid g;
    g.Loaded();
    g.SetColCount(3);
    g.SetRowCount(3);
    const QStringList cells = {"", "Name", "Qty", "1", "pump", "3", "2", "valve", "5"};
    for (int i = 0; i < cells.size(); ++i)
        g.SetCells(i % 3, i / 3, cells[i]);
    g.SetSaveFixedCells(false);
    g.SaveToBinFile(TestFilePath("p.bin"));
    g.LoadFromBinFile(TestFilePath("p.bin"));
    EXPECT_EQ(everyCell(g), "[|Name|Qty][1|pump|3][2|valve|5]");
}

// A fixed right column of sums with SaveFixedCells off: the text file, the
// XML document and AssignCells deleted it (AssignCells threw "Column index
// out of bounds (3)" after the target had lost it).
TEST(SavedShapes, FixedRightColumnStays)
{
    const auto make = [] {
        auto g = std::make_unique<TExStringGrid>();
        g->Loaded();
        g->SetColCount(4);
        g->SetRowCount(3);
        g->SetFixedRightCols(1);
        const QStringList cells = {"id", "name", "qty", "Sum", "1", "pump", "3", "30", "2", "valve", "5", "50"};
        for (int i = 0; i < cells.size(); ++i)
            g->SetCells(i % 4, i / 4, cells[i]);
        g->SetSaveFixedCells(false);
        return g;
    };
    const std::string want = "[id|name|qty|Sum][1|pump|3|30][2|valve|5|50]";
    for (const OwnFormat& f : ownFormats()) {
        auto g = make();
        f.roundTrip(*g);
        EXPECT_EQ(everyCell(*g), want) << f.name;
    }
    auto source = make();
    auto target = make();
    for (int r = 1; r < 3; ++r)
        for (int c = 1; c < 3; ++c)
            target->SetCells(c, r, QString());
    EXPECT_NO_THROW(target->AssignCells(source.get()));
    EXPECT_EQ(everyCell(*target), want);
}

// The fixed-width file, saved and loaded back with the widths it was saved
// with, over every shape and save option: the cells keep their places.
// Before, a fixed right column was deleted (SaveFixedCells off) or empty
// columns were added (SaveFixedCols on: 7 columns of 6, one empty).
TEST(SavedShapes, FixedWidthFileLoadsBackCellForCell)
{
    for (const Shape& s : shapes)
        for (const SaveOptions& o : options) {
            auto g = shapedGrid(s, o);
            g->SetColCount(6);
            for (int r = 0; r < g->RowCount(); ++r)
                g->SetCells(5, r, QStringLiteral("t5.%1").arg(r));
            const std::string want = everyCell(*g);
            TIntList widths(0, 0);
            g->SaveToFixed(TestFilePath("s.txt"), widths);
            TIntList starts(0, 0);
            int at = 1;
            for (int i = 0; i < widths.Count(); ++i) {
                starts.Add(at);
                at += widths.GetInteger(i);
            }
            starts.Add(at);
            g->LoadFromFixed(TestFilePath("s.txt"), starts, true, -1);
            const OwnFormat fixed{"Fixed", {}};
            EXPECT_EQ(everyCell(*g), want) << describe(fixed, s, o);
        }
}

} // namespace
