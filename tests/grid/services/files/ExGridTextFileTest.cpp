/*
 * Tests the plain text form of a grid, as a file and as a stream, and the reading of a number from
 * a cell's text. A grid is saved and its text compared literally, or text, saved or written by
 * hand, is loaded into a new grid whose size, widths and cells are then checked. The file form
 * keeps cell positions absolute and its reader is lenient; the stream form counts positions from
 * the first saved cell and its reader throws on bad numbers. Fixed cells and the save switches
 * must be set before a save or load, since they decide the range and where it lands.
 */
#include "grid/engine/ExGrid.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <vector>

using filestest::FileText;

namespace {

// The grid of the examples: 5 x 3, one fixed row and column, "abc" at (1, 2).
void MakeSample(TExStringGrid& grid)
{
    grid.SetColCount(5);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    // Cells are addressed column first, then row, the order a saved line also uses: this one
    // becomes "1,2,abc".
    grid.SetCells(1, 2, "abc");
}

} // namespace

TEST(ExGridSaveRange, SixPropertiesFollowTheThreeSwitches)
{
    // End indexes are inclusive, so a count is end - start + 1. Without fixed cells the columns
    // run from 2 to 8 - 1 - 1 = 6, which is 5 columns, and the rows from 3 to 10 - 2 - 1 = 7,
    // which is 5 rows. The column and row switches each bring back the full range of their own
    // direction, right column and footers included.
    struct Case {
        bool fixedCells, fixedCols, fixedRows;
        int startCol, endCol, colCount, startRow, endRow, rowCount;
    };
    // 8 x 10 grid: 2 fixed columns, 1 fixed right column, 3 fixed rows, 2 footers.
    const Case cases[] = {
        {true, false, false, 0, 7, 8, 0, 9, 10},  {false, false, false, 2, 6, 5, 3, 7, 5},
        {false, true, false, 0, 7, 8, 3, 7, 5},   {false, false, true, 2, 6, 5, 0, 9, 10},
        {false, true, true, 0, 7, 8, 0, 9, 10},   {true, true, true, 0, 7, 8, 0, 9, 10},
    };
    for (const Case& k : cases) {
        TExStringGrid grid;
        grid.SetColCount(8);
        grid.SetRowCount(10);
        grid.SetFixedCols(2);
        grid.SetFixedRightCols(1);
        grid.SetFixedRows(3);
        grid.SetFixedFooters(2);
        grid.SetSaveFixedCells(k.fixedCells);
        grid.SetSaveFixedCols(k.fixedCols);
        grid.SetSaveFixedRows(k.fixedRows);
        const std::vector<int> got{grid.SaveStartCol(), grid.SaveEndCol(), grid.SaveColCount(),
                                   grid.SaveStartRow(), grid.SaveEndRow(), grid.SaveRowCount()};
        const std::vector<int> want{k.startCol, k.endCol, k.colCount, k.startRow, k.endRow, k.rowCount};
        EXPECT_EQ(got, want) << k.fixedCells << k.fixedCols << k.fixedRows;
    }
}

// The text is a "columns,rows" header, one "cw" line per saved column, then "column,row,text"
// lines. Empty cells get no line, so 15 cells give a single cell line here.
TEST(ExGridTextFile, WritesHeaderWidthsAndAbsoluteCellsInAnsiOrUtf16)
{
    TExStringGrid grid;
    MakeSample(grid);
    const QString ansi = testsupport::TestFolder() + "/ansi.txt";
    grid.SaveToFile(ansi, false);
    EXPECT_EQ(testsupport::ReadFileBytes(ansi), QByteArray("5,3\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\ncw 3,64\r\ncw 4,64\r\n1,2,abc\r\n"));

    const QString wide = testsupport::TestFolder() + "/wide.txt";
    grid.SetCells(2, 1, QString::fromUtf8("\u00e9\u4e2d"));
    grid.SaveToFile(wide, true);
    const QByteArray bytes = testsupport::ReadFileBytes(wide);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // The two bytes of the byte order mark are skipped, and the rest is halved because the length
    // counts 16-bit units. Cells come row by row, so (2, 1) stands before (1, 2).
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2),
              QString::fromUtf8("5,3\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\ncw 3,64\r\ncw 4,64\r\n2,1,\u00e9\u4e2d\r\n"
                                "1,2,abc\r\n"));
}

// The header counts only the saved range, 5 - 1 = 4 columns and 3 - 1 = 2 rows, while the width
// and cell lines keep their absolute indexes. The loader adds its own fixed column and row to the
// header, so the target needs the same fixed counts and switch to come back to 5 x 3.
TEST(ExGridTextFile, WithoutFixedCellsTheRangeShrinksAndReloadsToTheSameSize)
{
    TExStringGrid grid;
    MakeSample(grid);
    grid.SetColWidths(3, 80);
    grid.SetSaveFixedCells(false);
    const QString path = testsupport::TestFolder() + "/range.txt";
    grid.SaveToFile(path);
    EXPECT_EQ(FileText(path), "4,2\r\ncw 1,64\r\ncw 2,64\r\ncw 3,80\r\ncw 4,64\r\n1,2,abc\r\n");

    TExStringGrid target;
    target.SetFixedCols(1);
    target.SetFixedRows(1);
    target.SetSaveFixedCells(false);
    target.SetCells(0, 0, "kept");
    target.LoadFromFile(path);
    EXPECT_EQ(target.ColCount(), 5);
    EXPECT_EQ(target.RowCount(), 3);
    EXPECT_EQ(target.Cells(1, 2), "abc");
    EXPECT_EQ(target.ColWidths(3), 80);
    EXPECT_EQ(target.Cells(0, 0), "kept") << "the loader does not clear";
}

// A CR LF inside a cell is written as TAB plus character 8, so that the cell stays on one line of
// the file. Without multiline cells the loaded text ends at the first break: "a\r\nb" comes back
// as "a".
TEST(ExGridTextFile, LineBreaksTravelEncodedAndMultilineDecides)
{
    TExStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetCells(1, 1, "a\r\nb");
    grid.SetCells(0, 1, "x\ty\r\n");
    const QString path = testsupport::TestFolder() + "/breaks.txt";
    grid.SaveToFile(path);
    EXPECT_TRUE(testsupport::ReadFileBytes(path).contains("1,1,a\t\bb\r\n"));

    for (bool multi : {false, true}) {
        TExStringGrid target;
        target.SetMultilinecells(multi);
        target.LoadFromFile(path);
        EXPECT_EQ(target.Cells(1, 1), multi ? "a\r\nb" : "a") << multi;
        EXPECT_EQ(target.Cells(0, 1), multi ? "x\ty\r\n" : "x\ty") << "a TAB beside a break comes back as a TAB";
    }
}

TEST(ExGridTextFile, LenientReaderIgnoresWhatIsOutsideTheGrid)
{
    // Width index 9 and cell column 7 lie outside the 3 x 2 grid and are skipped without an error.
    // "$1" is read as hexadecimal, so "hex" lands in row 1.
    const QString path = testsupport::WriteTestFile(
        "odd.txt", "3,2\r\ncw 9,50\r\ncw 1,x\r\ncw 2,70\r\n7,0,far\r\n1,1,in\r\nnocomma\r\n2,$1,hex\r\n");
    TExStringGrid grid;
    grid.LoadFromFile(path);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColWidths(1), 0) << "a width that is no number reads as 0";
    EXPECT_EQ(grid.ColWidths(2), 70);
    EXPECT_EQ(grid.Cells(1, 1), "in");
    EXPECT_EQ(grid.Cells(0, 0), "nocomma") << "a line without a comma lands whole in (0, 0)";
    EXPECT_EQ(grid.Cells(2, 1), "hex");
}

// The size has to be checked before anything is resized, or a refused file would cost the user the
// cells already there. The last header is just past the cell limit: 4097 * 4096 = 16781312 against
// 16777216.
TEST(ExGridTextFile, HeadersPastTheLimitsFailBeforeTheGridChanges)
{
    // Past the column or row limit, or within both but past 2^24 cells (a
    // 48-byte file must not ask for 444 million cells).
    for (const char* header : {"16385,1\r\n", "1,1048577\r\n", "666,666666\r\n0,0,a\r\n1,1,b\r\n2,2,c\r\n3,3,d\r\n",
                               "4097,4096\r\n"}) {
        TExStringGrid grid;
        grid.SetColCount(3);
        grid.SetCells(1, 1, "stay");
        const QString path = testsupport::WriteTestFile("big.txt", header);
        EXPECT_THROW(grid.LoadFromFile(path), EExGridError) << header;
        EXPECT_EQ(grid.ColCount(), 3);
        EXPECT_EQ(grid.Cells(1, 1), "stay");

        // The stream loader must refuse the same header, and it runs on the grid that has just
        // outlived the file load.
        QBuffer stream;
        stream.setData(filestest::Utf16(header));
        stream.open(QIODevice::ReadOnly);
        EXPECT_THROW(grid.LoadFromStream(stream), EExGridError) << header;
        EXPECT_EQ(grid.ColCount(), 3);
        EXPECT_EQ(grid.Cells(1, 1), "stay");
    }
}

// Saved rows are 1 to 4, so progress moves in three steps: 0/3, 1/3, 2/3 and 3/3. The percentages
// are rounded, not cut off, which makes the third one 67.
TEST(ExGridTextFile, ProgressRunsFromZeroAtTheFirstSavedRowToHundred)
{
    TExStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(5);
    grid.SetFixedRows(1);
    grid.SetSaveFixedCells(false);
    std::vector<int> seen;
    grid.OnFileProgress = [&](TObject*, int percent) { seen.push_back(percent); };
    grid.SaveToFile(testsupport::TestFolder() + "/p.txt");
    EXPECT_EQ(seen, (std::vector<int>{0, 33, 67, 100}));
}

TEST(ExGridTextStream, PositionsAreRelativeAndAssignCellsPutsThemBack)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetCells(1, 1, "one");
    grid.SetCells(0, 0, "corner");
    grid.SetSaveFixedCells(false);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    grid.SaveToStream(stream);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(stream.data().constData()),
                                            stream.data().size() / 2);
    // Cell (1, 1) is written as 0,0 because the fixed column and row are taken off. The width
    // lines are not shifted: they cover all three columns, the fixed one too, although the header
    // says 2.
    EXPECT_EQ(text, "2,2\r\ncw 0,64\r\ncw 1,64\r\ncw 2,64\r\n0,0,one\r\n");

    TExStringGrid target;
    target.SetFixedCols(1);
    target.SetFixedRows(1);
    target.SetSaveFixedCells(false);
    target.AssignCells(&grid);
    EXPECT_EQ(target.ColCount(), 3);
    EXPECT_EQ(target.RowCount(), 3);
    EXPECT_EQ(target.Cells(1, 1), "one");
    // The source's "corner" lies in its fixed cells, outside the saved range, so it must not
    // arrive.
    EXPECT_EQ(target.Cells(0, 0), "");
}

TEST(ExGridTextStream, StopsAtTheFirstLineThatIsNoGridData)
{
    TExStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetCells(1, 1, "cell");
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    grid.SaveToStream(stream);
    // Data of another kind may follow the grid in the same stream. The reader has to look at the
    // next line to see that it lacks the second comma of a cell line, then must put the stream
    // back to this position so that the line is still there for whoever reads on.
    const qint64 end = stream.pos();
    stream.write(filestest::Utf16("tail,only one comma\r\nmore\r\n"));
    stream.seek(0);

    TExStringGrid target;
    target.LoadFromStream(stream);
    EXPECT_EQ(target.Cells(1, 1), "cell");
    EXPECT_EQ(stream.pos(), end);
}

TEST(ExGridTextStream, StrictNumbersAndWidthIndexesFail)
{
    struct Case {
        const char* text;
        bool convert;
    };
    // Letters in the header or in a cell's row are conversion errors, while "cw 5" is a valid
    // number that a grid of 2 columns has no place for, hence the grid's own error. The file
    // reader lets such a width line pass.
    const Case cases[] = {{"x,2\r\n", true}, {"2,2\r\ncw 5,10\r\n", false}, {"2,2\r\n1,b,t\r\n", true}};
    for (const Case& k : cases) {
        QBuffer stream;
        stream.setData(filestest::Utf16(k.text));
        stream.open(QIODevice::ReadOnly);
        TExStringGrid grid;
        // EXPECT_THROW takes the exception type at compile time, so the table can only hold a flag
        // that picks the branch.
        if (k.convert)
            EXPECT_THROW(grid.LoadFromStream(stream), EConvertError) << k.text;
        else
            EXPECT_THROW(grid.LoadFromStream(stream), EExGridError) << k.text;
    }
}

TEST(ExGridCellToReal, ReadsTheNumberAtTheStartOrNamesWhereItBreaks)
{
    // The expected values hold only under these settings, with a comma for decimals and a point
    // for thousands: "1.234,5" is 1234.5. Reading stops at a trailing letter, an empty text counts
    // as 0 and parentheses make the number negative.
    platform::ScopedFormatSettings locale({QChar(','), QChar('.'), QChar('/'), QChar(':'), "d/m/yyyy", "hh:nn:ss"});
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    const std::pair<const char*, double> values[] = {{"1.234,5", 1234.5}, {"12a", 12}, {"", 0}, {"(3,5)", -3.5}};
    for (const auto& [text, value] : values) {
        grid.SetCells(1, 2, text);
        EXPECT_DOUBLE_EQ(grid.CellToReal(1, 2), value) << text;
    }
    grid.SetCells(2, 1, "1-2");
    // The message is checked as well as the type, so the exception is caught by hand. Positions
    // count from 1: the "-" of "1-2" is character 2, and the cell is named column first.
    try {
        grid.CellToReal(2, 1);
        FAIL() << "1-2 is no number";
    } catch (const EExGridError& e) {
        EXPECT_EQ(e.Message(), "Error at position: 2 in Cell [2, 1].");
    }
}
