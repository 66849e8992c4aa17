// Where a load puts what a save wrote: a whole grid loaded into a smaller or
// a larger grid, fields after empty and covered cells, hidden columns of the
// target, rows a contracted node keeps, and the HTML table's spans and links.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using filestest::Path;

namespace {

using Rows = std::vector<QStringList>;

// Every row of the grid over its real columns, hidden ones included, with
// hidden columns marked "~" before their text.
Rows RealRows(TExStringGrid& grid)
{
    Rows rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.TotalColCount(); ++c)
            row << (grid.IsHiddenColumn(c) ? u'~' + grid.Cells(c, r) : grid.Cells(c, r));
        rows.push_back(row);
    }
    return rows;
}

std::string Show(const Rows& rows)
{
    QString out;
    for (const QStringList& row : rows)
        out += u'[' + row.join(u'|') + u']';
    return out.toStdString();
}

std::unique_ptr<TExStringGrid> GridOf(const Rows& rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    std::vector<std::vector<QString>> cells;
    for (const QStringList& row : rows)
        cells.emplace_back(row.begin(), row.end());
    filestest::FillRows(*grid, cells);
    return grid;
}

// A grid of Cols x Rows without fixed cells, cell (c, r) holding letter c and r.
std::unique_ptr<TExStringGrid> LetterGrid(int cols, int rows)
{
    Rows cells;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row << QString(QChar(u'a' + c)) + QString::number(r);
        cells.push_back(row);
    }
    return GridOf(cells);
}

std::unique_ptr<TExStringGrid> EmptyGrid(int cols, int rows)
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->Loaded();
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    return grid;
}

TEST(ExGridFilePlacement, WholeBinaryFileLoadsEveryColumnIntoASmallerOrLargerGrid)
{
    const QString file = Path("whole.bin");
    const struct {
        const char* target;
        int cols, rows;
        int hide;  // a column of the target hidden before the load, or -1
    } cases[] = {{"1x1", 1, 1, -1}, {"3x1", 3, 1, -1}, {"9x7", 9, 7, -1}, {"3x1 hidden", 3, 1, 1}, {"9x7 hidden", 9, 7, 4}};
    for (const bool sourceHidden : {false, true}) {
        auto source = LetterGrid(6, 3);
        if (sourceHidden)
            source->HideColumn(2);
        const Rows expected = RealRows(*LetterGrid(6, 3));
        source->SaveToBinFile(file);
        for (const auto& c : cases) {
            auto target = EmptyGrid(c.cols, c.rows);
            if (c.hide >= 0)
                target->HideColumn(c.hide);
            target->LoadFromBinFile(file);
            target->UnHideColumnsAll();
            // a column hidden in the saving grid is not in the file
            Rows got = RealRows(*target);
            Rows want = sourceHidden ? Rows{} : expected;
            if (sourceHidden)
                for (const QStringList& row : expected) {
                    QStringList shown = row;
                    shown.removeAt(2);
                    want.push_back(shown);
                }
            if (c.hide >= 0) {
                // the target's hidden column keeps its (empty) texts, the file's
                // columns land on the shown ones
                for (QStringList& row : want)
                    row.insert(c.hide, QString());
            }
            EXPECT_EQ(Show(got), Show(want)) << c.target << (sourceHidden ? " from a grid with a hidden column" : "");
        }
    }
}

TEST(ExGridFilePlacement, XmlFieldsKeepTheirColumnsAfterEmptyCoveredAndHiddenCells)
{
    const QString file = Path("placement.xml");
    // empty cell, default switches
    {
        auto source = GridOf({{"a1", "", "c1", "d1"}});
        source->SaveToXML(file, "list", "row", nullptr, false);
        auto target = EmptyGrid(1, 1);
        target->LoadFromXML(file, false, false);
        EXPECT_EQ(Show(RealRows(*target)), "[a1||c1|d1]");
    }
    // a record of one field
    {
        auto source = GridOf({{"", "b1", "", ""}, {"a2", "b2", "c2", "d2"}});
        source->SaveToXML(file, "list", "row", nullptr, false);
        auto target = EmptyGrid(1, 1);
        target->LoadFromXML(file, false, false);
        EXPECT_EQ(Show(RealRows(*target)), "[|b1||][a2|b2|c2|d2]");
    }
    // a 2 x 2 merge at b1: its covered cells come back empty in a new grid,
    // with or without empty cells written
    for (const bool empties : {false, true}) {
        auto source = GridOf({{"a1", "b1", "c1", "d1"}, {"a2", "b2", "c2", "d2"}});
        source->MergeCells(1, 0, 2, 2);
        source->SaveToXML(file, "list", "row", nullptr, empties);
        auto target = EmptyGrid(1, 1);
        target->LoadFromXML(file, false, false);
        EXPECT_EQ(Show(RealRows(*target)), "[a1|b1||d1][a2|||d2]") << empties;
    }
    // a merge whose base column is hidden is written by its first shown column
    {
        auto source = GridOf({{"a1", "b1", "c1", "d1", "e1"}});
        source->MergeCells(1, 0, 3, 1);
        source->HideColumn(1);
        source->SaveToXML(file, "list", "row", nullptr, false);
        auto target = EmptyGrid(1, 1);
        target->LoadFromXML(file, false, false);
        EXPECT_EQ(Show(RealRows(*target)), "[a1|b1||e1]");
    }
    // its own grid with a hidden column, with and without SaveHiddenCells
    for (const bool saveHidden : {false, true}) {
        auto grid = GridOf({{"a1", "b1", "c1", "d1", "e1"}, {"a2", "", "c2", "d2", "e2"}});
        grid->HideColumn(2);
        grid->SetSaveHiddenCells(saveHidden);
        grid->SaveToXML(file, "list", "row", nullptr, false);
        grid->SetCells(3, 1, "changed");
        grid->LoadFromXML(file, false, false);
        EXPECT_EQ(Show(RealRows(*grid)), "[a1|b1|~c1|d1|e1][a2||~c2|d2|e2]") << saveHidden;
    }
}

// A file narrower than the grid, loaded over a grid whose last column is
// hidden: the hidden column keeps its place, its mark and its texts, and
// the grid's real columns still reach it.
TEST(ExGridFilePlacement, AHiddenColumnBeyondANarrowerFileStaysInTheGrid)
{
    const struct {
        const char* name;
        const char* file;
        std::function<void(TExStringGrid&, const QString&)> save, load;
    } formats[] = {
        {"XML", "narrow.xml",
         [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, "list", "row", nullptr, false); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromXML(f, false, false); }},
        {"text file", "narrow.txt", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromFile(f); }},
        {"binary file", "narrow.bin", [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromBinFile(f); }},
    };
    for (const auto& format : formats) {
        // the grid's own file, whose last shown column holds no text, and a
        // file of another grid with fewer columns
        for (const bool own : {true, false}) {
            auto grid = GridOf({{"a1", "b1", "", "h1"}, {"a2", "b2", "", "h2"}});
            grid->HideColumn(3);
            const QString file = Path(format.file);
            if (own) {
                format.save(*grid, file);
            } else {
                auto other = GridOf({{"x1", "y1"}, {"x2", "y2"}});
                format.save(*other, file);
            }
            format.load(*grid, file);
            ASSERT_EQ(grid->TotalColCount(), 4) << format.name << " " << own;
            EXPECT_TRUE(grid->IsHiddenColumn(3)) << format.name << " " << own;
            for (int r = 0; r < 2; ++r)
                EXPECT_EQ(grid->AllGridCells(3, r), QStringLiteral("h%1").arg(r + 1)) << format.name << " " << own;
            EXPECT_EQ(grid->Cells(0, 1), own ? "a2" : "x2") << format.name;
            EXPECT_EQ(grid->Cells(1, 1), own ? "b2" : "y2") << format.name;
            grid->UnHideColumnsAll();
            EXPECT_EQ(grid->ColCount(), 4) << format.name << " " << own;
            EXPECT_EQ(grid->Cells(3, 0), "h1") << format.name << " " << own;
        }
    }
}

TEST(ExGridFilePlacement, WorkbookAndDatabaseLoadsLandOnTheShownColumns)
{
    const QString book = Path("placement.xlsx");
    auto source = GridOf({{"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
    source->SaveToXLS(book, true);
    auto target = GridOf({{"x", "y", "z", "w"}});
    target->HideColumn(1);
    target->LoadFromXLS(book);
    EXPECT_EQ(Show(RealRows(*target)), "[a1|~y|b1|c1][a2|~|b2|c2]");

    const QString database = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");
    auto plain = EmptyGrid(2, 2);
    plain->SetFixedRows(1);
    plain->LoadFromMDBTable(database, "DateTest");
    auto hidden = EmptyGrid(3, 2);
    hidden->SetFixedRows(1);
    for (int r = 0; r < 2; ++r)
        hidden->SetCells(1, r, "kept");
    hidden->HideColumn(1);
    hidden->LoadFromMDBTable(database, "DateTest");
    ASSERT_EQ(hidden->RowCount(), plain->RowCount());
    ASSERT_EQ(hidden->ColCount(), plain->ColCount());
    for (int r = 0; r < plain->RowCount(); ++r) {
        EXPECT_EQ(hidden->Cells(1, r), r < 2 ? "kept" : "") << r;
        for (int c = 0; c < plain->ColCount(); ++c)
            EXPECT_EQ(hidden->Cells(hidden->DisplayToRealCol(c), r), plain->Cells(c, r)) << c << "," << r;
    }
}

// Rows a1..a8; a node at row 1 over four rows and one at row 5 over three.
std::unique_ptr<TExStringGrid> NodeGrid()
{
    Rows rows;
    for (int r = 0; r < 8; ++r)
        rows.push_back({QStringLiteral("n%1").arg(r), QStringLiteral("a%1").arg(r + 1)});
    auto grid = GridOf(rows);
    grid->AddNode(1, 4);
    grid->AddNode(5, 3);
    return grid;
}

QStringList ColumnOne(TExStringGrid& grid)
{
    QStringList texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        texts << grid.Cells(1, r);
    return texts;
}

TEST(ExGridFilePlacement, RowsOfAContractedNodeAreSavedAndTheNodeStaysContracted)
{
    const QStringList all = ColumnOne(*NodeGrid());
    const struct {
        const char* format;
        std::function<void(TExStringGrid&)> save, load;
    } formats[] = {
        {"binary file", [](TExStringGrid& g) { g.SaveToBinFile(Path("nodes.bin")); },
         [](TExStringGrid& g) { g.LoadFromBinFile(Path("nodes.bin")); }},
        {"CSV", [](TExStringGrid& g) { g.SaveToCSV(Path("nodes.csv"), false); },
         [](TExStringGrid& g) { g.LoadFromCSV(Path("nodes.csv"), 0); }},
        {"text file", [](TExStringGrid& g) { g.SaveToFile(Path("nodes.txt"), false); },
         [](TExStringGrid& g) { g.LoadFromFile(Path("nodes.txt")); }},
        {"XML", [](TExStringGrid& g) { g.SaveToXML(Path("nodes.xml"), "l", "r", nullptr, false); },
         [](TExStringGrid& g) { g.LoadFromXML(Path("nodes.xml"), false, false); }},
    };
    for (const auto& f : formats) {
        auto grid = NodeGrid();
        grid->ContractNode(1);
        const int shownRows = grid->RowCount();
        f.save(*grid);
        // the saving grid is as the user left it
        EXPECT_EQ(grid->RowCount(), shownRows) << f.format;
        EXPECT_TRUE(grid->GetNodeState(1)) << f.format;
        auto fresh = EmptyGrid(1, 1);
        f.load(*fresh);
        fresh->ExpandAll();
        EXPECT_EQ(ColumnOne(*fresh), all) << f.format;
        // into the grid itself: nothing is lost for good
        f.load(*grid);
        grid->ExpandAll();
        EXPECT_EQ(ColumnOne(*grid), all) << f.format;
    }
    // the binary file keeps the node contracted
    auto grid = NodeGrid();
    grid->ContractNode(1);
    grid->SaveToBinFile(Path("nodes.bin"));
    auto fresh = EmptyGrid(1, 1);
    fresh->LoadFromBinFile(Path("nodes.bin"));
    EXPECT_EQ(ColumnOne(*fresh), ColumnOne(*grid));
    EXPECT_TRUE(fresh->GetNodeState(1));
    EXPECT_FALSE(fresh->GetNodeState(2));
    fresh->ExpandNode(1);
    EXPECT_EQ(ColumnOne(*fresh), all);
}

// What a save must leave as it found it: every real row with its cells
// (hidden ones included) and whether it is hidden, the shown rows' node marks
// and heights, and the current cell and top row.
std::string GridState(TExStringGrid& grid)
{
    QString out = QStringLiteral("rows %1 of %2, cell %3,%4, top %5\n")
                      .arg(grid.RowCount())
                      .arg(grid.TotalRowCount())
                      .arg(grid.Col())
                      .arg(grid.Row())
                      .arg(grid.TopRow());
    for (int r = 0; r < grid.TotalRowCount(); ++r) {
        out += grid.IsHiddenRow(r) ? u'~' : u' ';
        for (int c = 0; c < grid.TotalColCount(); ++c)
            out += grid.AllGridCells(c, r) + u'|';
        out += u'\n';
    }
    for (int r = 0; r < grid.RowCount(); ++r)
        out += QStringLiteral("%1:%2:%3 ").arg(r).arg(grid.GetNodeState(r)).arg(grid.RowHeights(r));
    return out.toStdString();
}

// Thirty rows under nodes at rows 1 (ten rows, with one of three rows at 3
// inside), 12 (five rows) and 20 (four rows); the inner node, then the
// outer one and the one at 20 are contracted, the current cell in a row
// below them.
std::unique_ptr<TExStringGrid> ContractedNodeGrid(const std::function<void(TExStringGrid&)>& Before)
{
    Rows rows;
    for (int r = 0; r < 30; ++r)
        rows.push_back({QStringLiteral("n%1").arg(r), QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r % 7)});
    auto grid = GridOf(rows);
    grid->SetRowHeights(5, 31);
    grid->SetRowHeights(14, 27);
    grid->AddNode(1, 10);
    grid->AddNode(3, 3);
    grid->AddNode(12, 5);
    grid->AddNode(20, 4);
    if (Before)
        Before(*grid);
    for (int real : {3, 1, 20, 12})
        grid->ContractNode(real);
    grid->ExpandNode(12);
    grid->SetRow(grid->RowCount() - 3);
    grid->SetCol(2);
    return grid;
}

// A save with contracted nodes writes their rows as the same grid with every
// node expanded writes them, and leaves the grid as it was: rows, hidden
// rows, node marks, heights, current cell.
TEST(ExGridFilePlacement, SavesWriteContractedRowsAsExpandedAndLeaveTheGridAsItWas)
{
    const struct {
        const char* name;
        std::function<void(TExStringGrid&)> before;
    } grids[] = {
        {"nodes alone", nullptr},
        {"with hidden rows in and out of nodes", [](TExStringGrid& g) { g.HideRowList([] {
             TIntList rows(-1, -1);
             for (int r : {8, 22, 27})
                 rows.Add(r);
             return rows;
         }()); }},
        {"with a footer shown", [](TExStringGrid& g) {
             g.SetRowCount(g.RowCount() + 1);
             g.FloatingFooter()->SetVisible(true);
         }},
    };
    const struct {
        const char* name;
        std::function<QByteArray(TExStringGrid&)> save;
    } formats[] = {
        {"CSV", [](TExStringGrid& g) { g.SaveToCSV(Path("saved.csv")); return testsupport::ReadFileBytes(Path("saved.csv")); }},
        {"text file", [](TExStringGrid& g) { g.SaveToFile(Path("saved.txt")); return testsupport::ReadFileBytes(Path("saved.txt")); }},
        {"text stream", [](TExStringGrid& g) {
             QBuffer buffer;
             EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
             g.SaveToStream(buffer);
             return buffer.data();
         }},
        {"XML", [](TExStringGrid& g) { g.SaveToXML(Path("saved.xml"), "l", "r", nullptr); return testsupport::ReadFileBytes(Path("saved.xml")); }},
        {"HTML", [](TExStringGrid& g) { g.SaveToHTML(Path("saved.html")); return testsupport::ReadFileBytes(Path("saved.html")); }},
        {"ASCII", [](TExStringGrid& g) { g.SaveToASCII(Path("saved.asc")); return testsupport::ReadFileBytes(Path("saved.asc")); }},
        {"fixed width", [](TExStringGrid& g) {
             TIntList widths(-1, -1);
             g.SaveToFixed(Path("saved.fix"), widths);
             return testsupport::ReadFileBytes(Path("saved.fix"));
         }},
    };
    for (const auto& setup : grids)
        for (const auto& format : formats) {
            auto grid = ContractedNodeGrid(setup.before);
            const std::string before = GridState(*grid);
            const QByteArray contracted = format.save(*grid);
            EXPECT_EQ(GridState(*grid), before) << setup.name << ", " << format.name;
            grid->ExpandAll();
            EXPECT_EQ(contracted, format.save(*grid)) << setup.name << ", " << format.name;
        }
}

// The cells of each row of the HTML table as (colspan, rowspan, text).
struct HtmlCell {
    int cols, rows;
    QString text;
};

std::vector<std::vector<HtmlCell>> HtmlRows(const QString& html)
{
    std::vector<std::vector<HtmlCell>> rows;
    static const QRegularExpression tr(QStringLiteral("<TR>(.*?)</TR>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression td(QStringLiteral("<TD([^>]*)>(.*?)</td>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression colspan(QStringLiteral("COLSPAN=\"(\\d+)\""));
    static const QRegularExpression rowspan(QStringLiteral("ROWSPAN=\"(\\d+)\""));
    for (auto r = tr.globalMatch(html); r.hasNext();) {
        const QString row = r.next().captured(1);
        std::vector<HtmlCell> cells;
        for (auto c = td.globalMatch(row); c.hasNext();) {
            const auto m = c.next();
            const auto cs = colspan.match(m.captured(1));
            const auto rs = rowspan.match(m.captured(1));
            cells.push_back({cs.hasMatch() ? cs.captured(1).toInt() : 1, rs.hasMatch() ? rs.captured(1).toInt() : 1,
                             m.captured(2)});
        }
        rows.push_back(cells);
    }
    return rows;
}

// The texts of the table laid out on its grid of columns: a spanned cell
// fills every place it covers with its text.
Rows HtmlLayout(const QString& html)
{
    const auto rows = HtmlRows(html);
    Rows grid(rows.size());
    std::vector<std::vector<bool>> taken(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        size_t c = 0;
        for (const HtmlCell& cell : rows[r]) {
            while (c < taken[r].size() && taken[r][c])
                ++c;
            for (int y = 0; y < cell.rows && r + size_t(y) < rows.size(); ++y)
                for (int x = 0; x < cell.cols; ++x) {
                    const size_t at = c + size_t(x);
                    auto& row = grid[r + size_t(y)];
                    auto& used = taken[r + size_t(y)];
                    while (size_t(row.size()) <= at) {
                        row << QString();
                        used.push_back(false);
                    }
                    if (used[at])
                        row[qsizetype(at)] = QStringLiteral("#overlap");
                    else
                        row[qsizetype(at)] = cell.text;
                    used[at] = true;
                }
            c += size_t(cell.cols);
        }
    }
    return grid;
}

TEST(ExGridFilePlacement, HtmlSpansCountTheShownColumnsAndRows)
{
    const auto table = [](TExStringGrid& grid) { return HtmlLayout(grid.SaveToHTMLString(testsupport::TestFolder() + "/")); };
    {
        auto grid = LetterGrid(5, 2);
        grid->MergeCells(1, 0, 3, 1);
        grid->HideColumn(2);
        EXPECT_EQ(Show(table(*grid)), "[a0|b0|b0|e0][a1|b1|d1|e1]");
    }
    {
        auto grid = LetterGrid(5, 2);
        grid->MergeCells(1, 0, 3, 1);
        grid->HideColumn(1);
        EXPECT_EQ(Show(table(*grid)), "[a0|b0|b0|e0][a1|c1|d1|e1]");
    }
    {
        auto grid = LetterGrid(3, 6);
        grid->MergeCells(1, 1, 1, 3);
        grid->HideRow(2);
        EXPECT_EQ(Show(table(*grid)), "[a0|b0|c0][a1|b1|c1][a3|b1|c3][a4|b4|c4][a5|b5|c5]");
    }
}

TEST(ExGridFilePlacement, HtmlLinkTargetIsEscapedOnce)
{
    auto grid = GridOf({{"http://host/p?a=1&b=<2>", "mailto:me@x.org?subject=a&b"}});
    grid->SetURLShow(true);
    for (const bool convert : {false, true}) {
        grid->HTMLSettings()->SetConvertSpecialChars(convert);
        const QString html = grid->SaveToHTMLString(testsupport::TestFolder() + "/");
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://host/p?a=1&amp;b=&lt;2&gt;\""))) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"mailto:me@x.org?subject=a&amp;b\""))) << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("&amp;amp;"))) << html.toStdString();
    }
}

} // namespace
