// What a grid writes it reads back to the same cells: every file and stream
// format, loaded into the grid it came from, with texts that hold line
// breaks of every form, TABs, quotes, separators and values whose characters
// look like delimiters, while a hidden column keeps its own texts.

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using filestest::Path;

namespace {

// Texts of the shown columns name, addr and unit; column 2 ("secret") is hidden.
const std::vector<QString> RoundTripTexts = {
    QStringLiteral("say \"hi\"\r\nbye"),
    QStringLiteral("x\r\ny"),
    QStringLiteral("lone\nLF"),
    QStringLiteral("lone\rCR"),
    QStringLiteral("tab\there"),
    QStringLiteral("comma,semi;"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("-5"),
    QStringLiteral("2024-01-05"),
    QStringLiteral("pump@site.example"),
    QStringLiteral("two\r\n\r\nbreaks\nmixed\r"),
    // a character 11 of the text's own, which the quoted CSV and spreadsheet
    // forms use for CR LF
    QStringLiteral("v\x0Bt"),
    QStringLiteral("v\x0B\r\nt"),
    QStringLiteral("a\x0B,b"),
    QStringLiteral("\x0B\nlone LF"),
    QStringLiteral("lone CR\r\x0B"),
    QStringLiteral("\r\nleads\x0B"),
    QStringLiteral("\"q\x0B\""),
    // a "~" of the text's own, which the JavaCSV form uses for CR LF, beside
    // every line break form, and a "^", which it uses for an empty text
    QStringLiteral("~"),
    QStringLiteral("~~"),
    QStringLiteral("~lead\r\nand end~"),
    QStringLiteral("lone\n~LF"),
    QStringLiteral("~\rlone CR"),
    QStringLiteral("a~,\"b\"\r\n"),
    QStringLiteral("^"),
    QStringLiteral("\r\n^~"),
};

struct Format {
    const char* name;
    std::function<void(TExStringGrid&)> prepare;
    std::function<void(TExStringGrid&)> save;
    std::function<void(TExStringGrid&)> load;
};

std::vector<Format> Formats()
{
    const auto none = [](TExStringGrid&) {};
    const auto csvSave = [](TExStringGrid& g) { g.SaveToCSV(Path("r.csv")); };
    const auto csvLoad = [](TExStringGrid& g) { g.LoadFromCSV(Path("r.csv")); };
    static QByteArray stream;
    return {
        {"csv", none, csvSave, csvLoad},
        {"csv AlwaysQuotes", [](TExStringGrid& g) { g.SetAlwaysQuotes(true); }, csvSave, csvLoad},
        {"csv no QuoteEmptyCells", [](TExStringGrid& g) { g.SetQuoteEmptyCells(false); }, csvSave, csvLoad},
        {"csv unicode", none, [](TExStringGrid& g) { g.SaveToCSV(Path("r.csv"), true); }, csvLoad},
        {"csv JavaCSV", [](TExStringGrid& g) { g.SetJavaCSV(true); }, csvSave, csvLoad},
        {"csv JavaCSV AlwaysQuotes",
         [](TExStringGrid& g) {
             g.SetJavaCSV(true);
             g.SetAlwaysQuotes(true);
         },
         csvSave, csvLoad},
        {"csv JavaCSV semicolon",
         [](TExStringGrid& g) {
             g.SetJavaCSV(true);
             g.SetDelimiter(u';');
         },
         csvSave, csvLoad},
        {"csv JavaCSV tilde delimiter",
         [](TExStringGrid& g) {
             g.SetJavaCSV(true);
             g.SetDelimiter(u'~');
         },
         csvSave, csvLoad},
        {"csv JavaCSV caret delimiter",
         [](TExStringGrid& g) {
             g.SetJavaCSV(true);
             g.SetDelimiter(u'^');
         },
         csvSave, csvLoad},
        {"csv JavaCSV OemConvert",
         [](TExStringGrid& g) {
             g.SetJavaCSV(true);
             g.SetOemConvert(true);
         },
         csvSave, csvLoad},
        {"text file", [](TExStringGrid& g) { g.SetMultilinecells(true); },
         [](TExStringGrid& g) { g.SaveToFile(Path("r.txt")); }, [](TExStringGrid& g) { g.LoadFromFile(Path("r.txt")); }},
        {"text stream", [](TExStringGrid& g) { g.SetMultilinecells(true); },
         [](TExStringGrid& g) {
             stream.clear();
             QBuffer b(&stream);
             b.open(QIODevice::WriteOnly);
             g.SaveToStream(b);
         },
         [](TExStringGrid& g) {
             QBuffer b(&stream);
             b.open(QIODevice::ReadOnly);
             g.LoadFromStream(b);
         }},
        {"xml", none, [](TExStringGrid& g) { g.SaveToXML(Path("r.xml"), "list", "rec", nullptr, true); },
         [](TExStringGrid& g) { g.LoadFromXML(Path("r.xml")); }},
        {"binary file", none, [](TExStringGrid& g) { g.SaveToBinFile(Path("r.bin")); },
         [](TExStringGrid& g) { g.LoadFromBinFile(Path("r.bin")); }},
    };
}

// Rows of name, addr, secret, unit; the secret column is hidden.
void FillWithSecret(TExStringGrid& grid)
{
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(4);
    grid.SetRowCount(int(RoundTripTexts.size()));
    for (int r = 0; r < grid.RowCount(); ++r) {
        grid.SetCells(0, r, QStringLiteral("n%1").arg(r));
        grid.SetCells(1, r, RoundTripTexts[size_t(r)]);
        grid.SetCells(2, r, QStringLiteral("secret%1").arg(r));
        grid.SetCells(3, r, QStringLiteral("u%1").arg(r));
    }
    grid.HideColumn(2);
}

std::vector<QString> AllTexts(TExStringGrid& grid)
{
    std::vector<QString> texts;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.TotalColCount(); ++c)
            texts.push_back(grid.Cells(c, r));
    return texts;
}

} // namespace

TEST(ExGridRoundTrip, EveryFormatBringsEachCellBackToItsPlaceInItsOwnGrid)
{
    for (const Format& f : Formats()) {
        for (bool saveHidden : {false, true}) {
            TExStringGrid grid;
            FillWithSecret(grid);
            f.prepare(grid);
            grid.SetSaveHiddenCells(saveHidden);
            const std::vector<QString> before = AllTexts(grid);
            f.save(grid);
            // the load must write every saved cell again
            for (int r = 0; r < grid.RowCount(); ++r)
                for (int c : {0, 1, 3})
                    grid.SetCells(c, r, QStringLiteral("changed"));
            f.load(grid);
            SCOPED_TRACE(std::string(f.name) + (saveHidden ? " with hidden cells" : ""));
            EXPECT_EQ(grid.ColCount(), 3);
            EXPECT_EQ(grid.NumHiddenColumns(), 1);
            ASSERT_EQ(grid.RowCount(), int(RoundTripTexts.size()));
            EXPECT_EQ(AllTexts(grid), before);
        }
    }
}

TEST(ExGridRoundTrip, ALoadReplacesTheRowsAFilterHid)
{
    for (const Format& f : Formats()) {
        TExStringGrid source;
        filestest::FillRows(source, {{"new1", "a"}, {"new2", "b"}});
        f.prepare(source);
        f.save(source);
        TExStringGrid grid;
        filestest::FillRows(grid, {{"old1", "x"}, {"old2", "y"}, {"old3", "z"}});
        f.prepare(grid);
        TIntList hidden(-1, -1);
        hidden.Add(1);
        hidden.Add(2);
        grid.HideRowList(hidden);
        f.load(grid);
        grid.UnHideRowsAll();
        grid.UnHideRowList();
        SCOPED_TRACE(f.name);
        ASSERT_EQ(grid.RowCount(), 2);
        EXPECT_EQ(grid.Cells(0, 0), "new1");
        EXPECT_EQ(grid.Cells(0, 1), "new2");
        EXPECT_EQ(grid.NumHiddenRows(), 0);
    }
}

TEST(ExGridRoundTrip, TheDelimiterGuessReadsTheGridsOwnFiles)
{
    const std::vector<std::vector<QString>> rows = {
        {"-5", "-7", "x"}, {"2024-01-05", "pump", "a@b.c"}, {"1;2", "3|4", "-"}, {"+1", "&", "*"},
        {"a-b-c\r\nd-e", "-", "f\nx-y"}, {"\x0B-b-c\nd", "x", "y"},
        {"~-a;b", "x\r~", "^"}, {"a,b", "~;~", "\n-\r"}};
    for (const bool java : {false, true})
        for (size_t first = 0; first < rows.size(); ++first) {
            // each pair of rows as the first two lines of a file
            const size_t second = (first + 1) % rows.size();
            TExStringGrid grid;
            filestest::FillRows(grid, {rows[first], rows[second]});
            grid.SetJavaCSV(java);
            grid.SaveToCSV(Path("g.csv"));
            TExStringGrid target;
            target.SetFixedCols(0);
            target.SetFixedRows(0);
            target.SetColCount(1);
            target.SetJavaCSV(java);
            target.LoadFromCSV(Path("g.csv"));
            SCOPED_TRACE(rows[first][0].toStdString() + (java ? " JavaCSV" : ""));
            ASSERT_EQ(target.ColCount(), 3);
            ASSERT_EQ(target.RowCount(), 2);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(target.Cells(c, 0), rows[first][size_t(c)]);
                EXPECT_EQ(target.Cells(c, 1), rows[second][size_t(c)]);
            }
        }
    TExStringGrid one;
    filestest::FillRows(one, {{"-5", "-7"}});
    one.SaveToCSV(Path("one.csv"));
    TExStringGrid target;
    target.SetFixedCols(0);
    target.SetFixedRows(0);
    target.LoadFromCSV(Path("one.csv"));
    EXPECT_EQ(target.Cells(0, 0), "-5");
    EXPECT_EQ(target.Cells(1, 0), "-7");
}

// An append writes the rows a CSV file already held back as they were, line
// breaks inside their quoted fields included, then the grid's rows.
TEST(ExGridRoundTrip, AnAppendedCsvFileKeepsTheRowsItHeld)
{
    for (const bool java : {false, true}) {
        TExStringGrid grid;
        FillWithSecret(grid);
        grid.SetJavaCSV(java);
        grid.SaveToCSV(Path("a.csv"));
        grid.AppendToCSV(Path("a.csv"));
        TExStringGrid target;
        target.SetFixedCols(0);
        target.SetFixedRows(0);
        target.SetColCount(1);
        target.SetJavaCSV(java);
        target.LoadFromCSV(Path("a.csv"));
        SCOPED_TRACE(java ? "JavaCSV" : "csv");
        const int rows = grid.RowCount();
        ASSERT_EQ(target.RowCount(), 2 * rows);
        ASSERT_EQ(target.ColCount(), 3);
        for (int r = 0; r < 2 * rows; ++r)
            for (int c : {0, 1, 2})
                EXPECT_EQ(target.Cells(c, r), grid.Cells(c == 2 ? 3 : c, r % rows)) << r << "," << c;
    }
}

// A grouped grid whose every group went (each header with its records) holds
// its title row alone, and a footer row where it shows one: every format
// writes it and reads it back, into the grid it came from and into a new
// one, with the titles in place and no error.
TEST(ExGridRoundTrip, AGroupedGridLeftWithoutRecordsLoadsAgain)
{
    for (const Format& f : Formats()) {
        for (const bool footer : {false, true}) {
            TExStringGrid grid;
            filestest::FillRows(grid, {{"name", "kind", "qty"}, {"#1", "A", "10"}, {"#2", "A", "20"}, {"#3", "B", "30"}});
            grid.SetRowCount(grid.RowCount() + (footer ? 1 : 0));
            grid.SetFixedRows(1);
            grid.FloatingFooter()->SetVisible(footer);
            f.prepare(grid);
            grid.Group(1);
            grid.RemoveRows(1, grid.RowCount() - 1 - grid.FixedFooters());
            SCOPED_TRACE(std::string(f.name) + (footer ? " with a footer" : ""));
            ASSERT_EQ(grid.RowCount(), footer ? 2 : 1);
            EXPECT_NO_THROW(f.save(grid));
            TExStringGrid fresh;
            f.prepare(fresh);
            for (TExStringGrid* target : {&grid, &fresh}) {
                EXPECT_NO_THROW(f.load(*target));
                EXPECT_EQ(target->Cells(0, 0), "name");
                EXPECT_EQ(target->Cells(1, 0), "qty");
            }
        }
    }
}
