/*
 * Checks how a string grid turns cell texts into numbers and back, keeps its row counts, headers
 * and widths in order, and measures the room a text needs. The tests build their own grids and
 * mostly write through one accessor and read the result through another, so conversion and storage
 * are checked together. Number texts depend on the format settings in force, which some tests
 * replace for a scope. Several setters act differently before and after Loaded, so the place of
 * that call matters. Two small subclasses override per-cell queries to show that the grid asks
 * them.
 */
#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Comma as decimal sign and point as thousands separator: "1.234,5" reads as 1234.5, and 30 is
// written as "30,00".
TFormatSettings commaDecimals()
{
    return TFormatSettings{u',', u'.', u'.', u':', QStringLiteral("dd.mm.yyyy"), QStringLiteral("hh:nn:ss")};
}

} // namespace

TEST(ExGridDimensions, IntsReadTrimmedTextsAndRefuseOthers)
{
    TExStringGrid grid;
    struct Case {
        const char* text;
        int value;
    };
    // Blanks around the number and markup tags are dropped before reading. A lone "-" and an empty
    // cell count as 0 and don't raise an error.
    for (const Case& c : {Case{" 12 ", 12}, Case{"-", 0}, Case{"", 0}, Case{"<B>-7</B>", -7}}) {
        grid.SetCells(1, 1, QString::fromUtf8(c.text));
        EXPECT_EQ(grid.Ints(1, 1), c.value) << c.text;
    }
    for (const char* text : {"1.5", "abc", "12a"}) {
        grid.SetCells(1, 1, QString::fromUtf8(text));
        // Caught by hand because the message is checked as well as the type. The failure line is
        // reached only if no exception came, and it lets the loop go on to the remaining texts.
        try {
            grid.Ints(1, 1);
            ADD_FAILURE() << text << " read as an integer";
        } catch (const EExGridError& e) {
            EXPECT_EQ(e.Message(), "Cell does not contain integer value");
        }
    }
    grid.SetInts(2, 2, -40);
    EXPECT_EQ(grid.Cells(2, 2), "-40");
}

TEST(ExGridDimensions, FloatsReadDisplayedNumbersAndWriteWithTheFloatFormat)
{
    // Must be in place before the grid reads or writes, since both directions use the settings in
    // force at the time of the call.
    platform::ScopedFormatSettings locale(commaDecimals());
    TExStringGrid grid;
    // Round brackets mark a negative number, so "(3,5)" reads as -3.5.
    grid.SetCells(1, 1, "(3,5)");
    EXPECT_DOUBLE_EQ(grid.Floats(1, 1), -3.5);
    grid.SetCells(1, 1, "1.234,5");
    EXPECT_DOUBLE_EQ(grid.Floats(1, 1), 1234.5);
    grid.SetCells(1, 1, "-");
    EXPECT_DOUBLE_EQ(grid.Floats(1, 1), 0);
    grid.SetCells(1, 1, "abc");
    EXPECT_THROW(grid.Floats(1, 1), EExGridError);

    // The written text has two decimals though the value has none, and it takes the decimal sign
    // from the scoped settings.
    grid.SetFloats(2, 1, 30);
    EXPECT_EQ(grid.Cells(2, 1), "30,00");
}

namespace {

// Column 3 has a format of its own, as a column grid gives it.
class ColumnFormatGrid : public TExStringGrid {
public:
    // The base fills in the grid's format first, so the other columns keep it. Only column 3 then
    // gets three decimals.
    void QueryFloatFormat(int ACol, int ARow, QString& AFormat) override
    {
        TExStringGrid::QueryFloatFormat(ACol, ARow, AFormat);
        if (ACol == 3)
            AFormat = "%.3f";
    }
};

} // namespace

// A cell of plain digits is read without the locale's reader (a footer sums
// many of them): it gives the value that reader gives, in point and comma
// locales, leading zeros and the longest such texts too.
TEST(ExGridDimensions, FloatsOfPlainDigitsAgreeWithTheLocalesReader)
{
    // The longest text, 1234567890123456, lies below 2 to the power of 53, so a double holds it
    // exactly and the comparison needs no tolerance.
    const char* const texts[] = {"0", "7", "007", "1234", "999999999999999", "1234567890123456"};
    for (const bool comma : {false, true}) {
        // Left empty in the first pass, so that pass runs with the default settings. In the second
        // it holds the comma settings until the pass ends.
        std::optional<platform::ScopedFormatSettings> locale;
        if (comma)
            locale.emplace(commaDecimals());
        TExStringGrid grid;
        for (const char* text : texts) {
            double expected = -1;
            // The expected value is computed under the same settings the grid reads with. The test
            // stops if the reader refuses the text, as there would be nothing to compare.
            ASSERT_TRUE(TryStrToFloat(ExtractNumericText(QString::fromLatin1(text)), expected)) << text;
            grid.SetCells(1, 1, QString::fromLatin1(text));
            EXPECT_EQ(grid.Floats(1, 1), expected) << text << (comma ? ", comma decimals" : "");
        }
    }
}

TEST(ExGridDimensions, FloatsWriteWithTheCellsFormatAndAllFloatsWithTheGrids)
{
    ColumnFormatGrid grid;
    // SetFloats uses the format of the cell's column, giving "2.500". SetAllFloats below doesn't
    // take the column's format and gives "2.50" in the same column.
    grid.SetFloats(3, 1, 2.5);
    EXPECT_EQ(grid.Cells(3, 1), "2.500");
    grid.SetAllFloats(3, 2, 2.5);
    EXPECT_EQ(grid.Cells(3, 2), "2.50");
}

TEST(ExGridDimensions, FloatsWithPointDecimals)
{
    TExStringGrid grid;
    grid.SetFloats(1, 1, 30);
    EXPECT_EQ(grid.Cells(1, 1), "30.00");
}

TEST(ExGridDimensions, AllIntsAndAllFloatsReachHiddenRows)
{
    TExStringGrid grid;
    grid.SetCells(1, 3, "42");
    // From here display and real rows differ: Cells counts visible rows, while AllInts and its
    // companions take real rows and so still reach row 3.
    grid.HideRow(3);
    EXPECT_EQ(grid.AllInts(1, 3), 42);
    grid.SetAllInts(1, 3, 43);
    grid.SetAllFloats(2, 3, 1.5);
    // With row 3 hidden, display row 4 is real row 5. The "x" written here is what makes the
    // AllInts call on row 5 fail.
    grid.SetCells(1, 4, "x");
    EXPECT_THROW(grid.AllInts(1, 5), EExGridError) << "real row 5 is display row 4";
    grid.UnHideRow(3);
    EXPECT_EQ(grid.Cells(1, 3), "43");
    EXPECT_EQ(grid.Cells(2, 3), "1.50");
}

TEST(ExGridDimensions, HeadersTurnBackslashNIntoLineBreaks)
{
    TExStringGrid grid;
    TStringList headers;
    headers.Add("No");
    // The doubled backslash puts two characters into the header, a backslash and an n. The grid
    // stores a carriage return in their place.
    headers.Add("Start\\nByte");
    grid.SetColumnHeaders(headers);
    EXPECT_EQ(grid.Cells(1, 0), "Start\rByte");
    // The list returned is the grid's own, so an added entry reaches the cells without another
    // SetColumnHeaders.
    grid.ColumnHeaders()->Add("Third");
    EXPECT_EQ(grid.Cells(2, 0), "Third") << "a change of the list shows at once";

    TStringList rows;
    // More headers than the grid has rows by default. They fill rows 0 to 9, and the rest don't
    // make the grid grow.
    for (int i = 0; i < 20; ++i)
        rows.Add(QString::number(i));
    grid.SetRowHeaders(rows);
    EXPECT_EQ(grid.Cells(0, 9), "9");
    EXPECT_EQ(grid.Cells(0, 10), "") << "cut at RowCount";
}

TEST(ExGridDimensions, TheFloatingFooterRowTravelsWithRowCount)
{
    TExStringGrid grid;
    grid.SetRowCount(10);
    grid.FloatingFooter()->SetVisible(true);
    grid.SetCells(1, 9, "total");
    grid.SetObjects(2, 9, &grid);
    // While the floating footer is visible, the last row belongs to it. Growing from 10 to 12 rows
    // carries its text and object from row 9 to row 11 and leaves row 9 empty.
    grid.SetRowCount(12);
    EXPECT_EQ(grid.Cells(1, 11), "total");
    EXPECT_EQ(grid.Objects(2, 11), &grid);
    EXPECT_EQ(grid.Cells(1, 9), "");
    EXPECT_EQ(grid.Objects(2, 9), nullptr);
    // The slot holds the address of the grid itself, so it is emptied before the grid is
    // destroyed.
    grid.SetObjects(2, 11, nullptr);
}

TEST(ExGridDimensions, FixedCountsAreRememberedAsRequested)
{
    TExStringGrid grid;
    // Ends the loading state. Without this call the later request for fixed rows would not be
    // remembered, as the second grid shows.
    grid.Loaded();
    grid.SetFixedRowAlways(true);
    grid.SetRowCount(3);
    // Three rows leave room for two fixed ones, so 5 is cut to 2 for now. The request is kept, and
    // with ten rows the count rises to 5.
    grid.SetFixedRows(5);
    EXPECT_EQ(grid.FixedRows(), 2);
    grid.SetRowCount(10);
    EXPECT_EQ(grid.FixedRows(), 5);

    grid.SetFixedRows(1);
    grid.SetRowCount(1);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);

    TExStringGrid loading;
    loading.SetFixedRowAlways(true);
    loading.SetRowCount(3);
    // Two fixed rows fit into three, but this grid never had Loaded called. After the row count
    // changes, the count is back at 1.
    loading.SetFixedRows(2);
    loading.SetRowCount(10);
    EXPECT_EQ(loading.FixedRows(), 1) << "a value set while loading is not remembered";
}

TEST(ExGridDimensions, FixedColWidthIsIgnoredAtTheDefaultWidthAndWhileLoading)
{
    TExStringGrid grid;
    // A width other than 50 and the default, so that an ignored call can be told from one that
    // took effect.
    grid.SetColWidths(0, 40);
    grid.SetFixedColWidth(50);
    EXPECT_EQ(grid.ColWidths(0), 40);
    grid.Loaded();
    // Passing the default width changes nothing even after loading, and column 0 stays at 40.
    grid.SetFixedColWidth(grid.DefaultColWidth());
    EXPECT_EQ(grid.ColWidths(0), 40);
    grid.SetFixedColWidth(50);
    EXPECT_EQ(grid.ColWidths(0), 50);
}

TEST(ExGridDimensions, CtrlValReadsAndRewritesAFormControlsValue)
{
    TExStringGrid grid;
    grid.SetCells(1, 1, "<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"old\" WIDTH=\"40\">");
    EXPECT_EQ(grid.CtrlVal(1, 1, "e1"), "old");
    EXPECT_EQ(grid.CtrlVal(1, 1, "e2"), "");
    // The value is rewritten inside the cell's markup, so a later CtrlVal finds it there. An
    // unknown ID reads as empty, and writing to it leaves the whole cell text as it was.
    grid.SetCtrlVal(1, 1, "e1", "new");
    EXPECT_EQ(grid.CtrlVal(1, 1, "e1"), "new");
    const QString before = grid.Cells(1, 1);
    grid.SetCtrlVal(1, 1, "e2", "x");
    EXPECT_EQ(grid.Cells(1, 1), before);
}

TEST(ExGridDimensions, HoverHighlightAppliesToTheChosenFixedCells)
{
    TExStringGrid grid;
    struct Case {
        THoverFixedCells hover;
        bool fixedCol, fixedRow, normal;
    };
    // Cell (0, 2) lies in the fixed column, (2, 0) in the fixed row and (2, 2) in neither. The
    // last must stay without highlight even under hfAll.
    for (const Case& c : {Case{hfNone, false, false, false}, Case{hfFixedRows, false, true, false},
                          Case{hfFixedColumns, true, false, false}, Case{hfAll, true, true, false}}) {
        grid.SetHoverFixedCells(c.hover);
        EXPECT_EQ(grid.IsHoverFixedCell(0, 2), c.fixedCol) << c.hover;
        EXPECT_EQ(grid.IsHoverFixedCell(2, 0), c.fixedRow) << c.hover;
        EXPECT_EQ(grid.IsHoverFixedCell(2, 2), c.normal) << c.hover;
    }
}

namespace {

// Gives the expected sizes from the grid's own font, so the tests hold no pixel numbers that would
// change with the installed fonts. One pixel of surface is enough, as nothing is drawn.
TSize textExtent(const TFont& font, const QString& text)
{
    QImage surface(1, 1, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&surface);
    canvas.Font()->Assign(font);
    return canvas.TextExtent(text);
}

} // namespace

TEST(ExGridDimensions, MeasuringTakesTheWidestLineAndCountsLines)
{
    TExStringGrid grid;
    grid.SetCells(2, 2, "ab\rcdef");
    const int lineHeight = textExtent(grid.Font(), "gh").cy;
    // Only the text before the carriage return counts here. With Multilinecells on, the widest
    // line sets the width and the height doubles.
    EXPECT_EQ(grid.GetCellTextSize(2, 2, false, false), (TSize{textExtent(grid.Font(), "ab").cx, lineHeight}))
        << "one line without Multilinecells";
    grid.SetMultilinecells(true);
    EXPECT_EQ(grid.GetCellTextSize(2, 2, false, false), (TSize{textExtent(grid.Font(), "cdef").cx, 2 * lineHeight}));

    grid.SetCells(2, 3, "one two three four five six seven");
    // With the third argument true, the width comes from the column, less the offset on both sides
    // and 4 pixels, and the text breaks into more than two lines. Setting the fourth argument too
    // takes off another 17 pixels.
    const TSize wrapped = grid.GetCellTextSize(2, 3, true, false);
    EXPECT_EQ(wrapped.cx, grid.ColWidths(2) - 2 * grid.XYOffset().X - 4);
    EXPECT_GT(wrapped.cy, 2 * lineHeight);
    EXPECT_EQ(grid.GetCellTextSize(2, 3, true, true).cx, wrapped.cx - 17);

    grid.SetCells(2, 4, "<B>bold</B>");
    EXPECT_GT(grid.GetCellTextSize(2, 4, false, false).cx, textExtent(grid.Font(), "bold").cx);
}

namespace {

// Column 2 shows its text turned by a quarter.
class QuarterTurnGrid : public TExStringGrid {
public:
    // The angle is set for every column, but the return value decides whether it applies. Column 1
    // therefore stays flat and serves as the measure for column 2.
    bool IsRotated(int ACol, int, int& aAngle) override
    {
        aAngle = 90;
        return ACol == 2;
    }
};

} // namespace

TEST(ExGridDimensions, RotatedTextTakesTheRoomOfItsTurnedExtent)
{
    struct Case {
        int angle;
        TSize expected;
    };
    // Each side gets 12 pixels on top of the turned extent: 50 by 10 becomes 62 by 22 unturned,
    // and 22 by 62 at 90 or 270 degrees.
    for (const Case& c : {Case{90, {22, 62}}, Case{45, {40, 40}}, Case{0, {62, 22}}, Case{270, {22, 62}}})
        EXPECT_EQ(TExStringGrid::RotatedTextSize(TSize{50, 10}, c.angle), c.expected) << c.angle;

    QuarterTurnGrid grid;
    grid.SetCells(1, 1, "cdef");
    grid.SetCells(2, 1, "cdef");
    const TSize flat = grid.GetCellTextSize(1, 1, false, false);
    EXPECT_EQ(grid.GetCellTextSize(2, 1, false, false), (TSize{flat.cy + 12, flat.cx + 12}));
}

TEST(ExGridDimensions, TheVersionReadsAsFourParts)
{
    TExStringGrid grid;
    EXPECT_EQ(grid.Version(), "6.2.1.3");
    // Begins with the same four parts that Version gives, so the two expectations have to change
    // together.
    EXPECT_EQ(grid.GetVersionString(), "6.2.1.3 Sep, 2012");
}
