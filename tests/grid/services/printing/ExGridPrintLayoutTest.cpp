// Measuring and laying out printed cells: sizes in 0.1 mm, bands, page
// numbers, page ranges and fit to page, seen through the engine's events and
// the kept layout.

#include "tests/grid/services/printing/PrintTestSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <climits>

using namespace printtest;

namespace {

// The page number texts the engine asks about.
struct PageNumbers {
    // Kept in the order the engine asks, so comparing the whole list shows missing, extra and
    // misordered pages.
    QStringList Texts;
    // Stores this in the grid's event, so the recorder must stay alive and in place for as long as
    // the grid prints.
    void Attach(TExStringGrid& Grid)
    {
        Grid.PrintSettings()->SetPageNr(ppBottomRight);
        // Text arrives by reference with the engine's own wording in it; leaving it unchanged
        // sends that wording on to the page.
        Grid.OnPrintGetPageNum = [this](TObject*, int, int, QString& Text) { Texts << Text; };
    }
};

} // namespace

TEST(ExGridPrintLayout, FontHeightsAndSizesInTenthsOfMillimetres)
{
    TExStringGrid grid;
    // Ten points are 10/72 inch, or 35.28 tenths of a millimetre, which comes out as 35 and is
    // returned negative.
    EXPECT_EQ(grid.MapFontHeight(10), -35);
    // The way back rounds down: 35 * 72 / 254 is 9.92 and gives 9, so a size converted there and
    // back loses a point.
    EXPECT_EQ(TExStringGrid::MapFontSize(35), 9);
    EXPECT_EQ(grid.Fontscalefactor(), 1.0);
    EXPECT_EQ(TExStringGrid::PrinterLandscapeAngle(), 90);
}

TEST(ExGridPrintLayout, ScreenSizesConvertWithoutAutoSize)
{
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 3);
    grid.SetColWidths(1, 64);
    grid.SetRowHeights(2, 24);
    TPrintSettings& s = *grid.PrintSettings();
    s.SetNoAutoSize(true);
    grid.ComputePrintColWidths();
    // 64 pixels at 96 per inch are 64 * 254 / 96 = 169.33 tenths.
    EXPECT_EQ(grid.GetPrintColWidth(1), 169);
    s.SetNoAutoSizeRow(true);
    // Rows do not share the column factor: 60 / 24 is 2.5 tenths per pixel where a column has
    // about 2.64, so one common conversion would break one of the two checks.
    EXPECT_EQ(grid.PrintRowHeight(2), 60);
}

TEST(ExGridPrintLayout, RowHeightRules)
{
    TExStringGrid grid;
    FillNumberedCells(grid, 2, 4);
    grid.SetFixedCols(0); // one font in every cell
    grid.SetCells(0, 2, QString());
    grid.SetCells(1, 2, QString());
    grid.SetCells(0, 3, QStringLiteral("gh"));
    grid.SetCells(1, 3, QString());
    // Set by the handler below, which leaves the height as it is, so the flag alone tells whether
    // the engine consulted the event.
    bool asked = false;
    grid.OnPrintSetRowHeight = [&](TObject*, int, int& Height) {
        asked = true;
        Height += 0;
    };
    // An empty row is as high as a row holding "gh".
    const int empty = grid.PrintRowHeight(2);
    EXPECT_GT(empty, 0);
    EXPECT_EQ(empty, grid.PrintRowHeight(3));
    EXPECT_TRUE(asked);
    // Two lines in a multi-line cell: twice the text, plus an eighth.
    grid.SetMultilinecells(true);
    // A lone carriage return is enough to break the line.
    grid.SetCells(0, 1, QStringLiteral("a\rb"));
    const int twoLines = grid.PrintRowHeight(1);
    // The bounds of 1.9 and 2.1 leave room for rounding, yet shut out an eighth added once for
    // both lines: 2.125 / 1.125 is only about 1.89.
    EXPECT_GT(twoLines, empty * 19 / 10);
    EXPECT_LT(twoLines, empty * 21 / 10);

    // Cleared so that the last check proves a fixed height bypasses the event altogether.
    asked = false;
    grid.PrintSettings()->SetUseFixedHeight(true);
    grid.PrintSettings()->SetFixedHeight(77);
    EXPECT_EQ(grid.PrintRowHeight(3), 77);
    EXPECT_FALSE(asked);
}

TEST(ExGridPrintLayout, ColumnQueriesOutsideTheGridRaise)
{
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 2);
    // The nearest indexes on either side of the valid columns 0 to 2.
    for (int col : {-1, 3}) {
        EXPECT_THROW(grid.GetPrintColWidth(col), EExGridError) << col;
        // Caught by hand because EXPECT_THROW cannot look at the message; ADD_FAILURE covers the
        // case that nothing is thrown.
        try {
            grid.GetPrintColOffset(col);
            ADD_FAILURE() << col;
        } catch (const EExGridError& e) {
            EXPECT_EQ(e.Message(), "Columns is not in valid range");
        }
    }
    // The last valid column may be asked for although nothing has been printed or measured before.
    EXPECT_NO_THROW(grid.GetPrintColOffset(2));
}

TEST(ExGridPrintLayout, WideGridPrintsInBandsNumberedPerBand)
{
    PdfPrinter pdf;
    TExStringGrid grid;
    FillNumberedCells(grid, 10, 3);
    TPrintSettings& s = *grid.PrintSettings();
    s.SetUseFixedWidth(true);
    s.SetFixedWidth(500);
    s.SetRightSize(50);
    s.SetLeftSize(100);
    // With centring off a band starts at the left margin, so the offsets checked below follow from
    // LeftSize and the column width alone.
    s.SetCentered(false);
    PageNumbers numbers;
    numbers.Attach(grid);
    QList<QPair<int, int>> bands;
    grid.OnPrintPageDone = [&](TObject*, TCanvas*, int, int, int, int, int) {
        // The grid still describes the finished page's band while this event runs, so the columns
        // have to be read here and not after Print.
        bands << qMakePair(grid.PrintColStart(), grid.PrintColEnd());
    };
    grid.Print();
    EXPECT_EQ(bands, (QList<QPair<int, int>>{{0, 3}, {4, 7}, {8, 9}}));
    // Offsets start again in each band: column 8 opens the third one at LeftSize, and column 9
    // follows 500 further on.
    EXPECT_EQ(grid.GetPrintColOffset(8), 100);
    EXPECT_EQ(grid.GetPrintColOffset(9), 600);
    // Three rows fit one page, so the first number stays 1 while the second counts the bands. No
    // total is given in this form.
    EXPECT_EQ(numbers.Texts, (QStringList{"1-1", "1-2", "1-3"}));
    EXPECT_EQ(PdfPages(PdfPrinter::Path()), 3);
}

TEST(ExGridPrintLayout, OneBandPageNumbersCarryTheTotal)
{
    struct Case {
        int Rows;
        bool Fast;
        QStringList Expected;
    };
    // With 70 rows a page ends before rows 10, 20 and so on up to 60, which makes seven pages. A
    // job of one page, and a fast print of several, leave out the total.
    const Case cases[] = {
        {2, false, {"1"}},
        {70, false, {"1/7", "2/7", "3/7", "4/7", "5/7", "6/7", "7/7"}},
        {70, true, {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        PdfPrinter pdf;
        TExStringGrid grid;
        FillNumberedCells(grid, 3, c.Rows);
        TenRowPages(grid);
        grid.SetFastPrint(c.Fast);
        PageNumbers numbers;
        numbers.Attach(grid);
        grid.Print();
        EXPECT_EQ(numbers.Texts, c.Expected) << c.Rows << " fast " << c.Fast;
        if (c.Rows > 2 && !c.Fast) {
            // The event's text must also reach the paper: the third page of the PDF is the one
            // that carries 3/7.
            EXPECT_TRUE(PdfText(PdfPrinter::Path(), 3).contains("3/7"));
        }
    }
}

TEST(ExGridPrintLayout, PrintStartChoosesThePagesPrinted)
{
    PdfPrinter pdf;
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 50);
    TenRowPages(grid);
    grid.PrintSettings()->SetPageNr(ppBottomRight);
    int announced = 0;
    grid.OnPrintStart = [&](TObject*, int Pages, int& From, int& To) {
        announced = Pages;
        // From and To are references that the engine reads back, counted from 1. Breaks before
        // rows 10, 20, 30 and 40 give the five pages to choose from.
        From = 2;
        To = 3;
    };
    grid.Print();
    EXPECT_EQ(announced, 5);
    EXPECT_EQ(PdfPages(PdfPrinter::Path()), 2);
    // Pages keep their number within the whole job, so the first page of the file reads 2/5.
    EXPECT_TRUE(PdfText(PdfPrinter::Path(), 1).contains("2/5"));
    EXPECT_TRUE(PdfText(PdfPrinter::Path(), 2).contains("3/5"));
    // Afterwards the count is the last page of the range, neither the five announced nor the two
    // written.
    EXPECT_EQ(grid.PrintNrOfPages(), 3);
}

TEST(ExGridPrintLayout, EmptyPageRangeCancelsWithoutFinalNotification)
{
    PdfPrinter pdf;
    struct Notified : TExStringGrid {
        QList<int> States;
        void ExportNotification(int AState, int) override { States << AState; }
    } grid;
    FillNumberedCells(grid, 2, 3);
    // Only From is changed; a start of 0 is enough to make the range empty and cancel the job.
    grid.OnPrintStart = [](TObject*, int, int& From, int&) { From = 0; };
    grid.Print();
    EXPECT_FALSE(QFileInfo::exists(PdfPrinter::Path()));
    // State 2 is the closing notification, which a cancelled job must not send.
    EXPECT_FALSE(grid.States.contains(2));
    EXPECT_EQ(grid.States.value(0), 0);
    // The shared printer must not be left inside a job, or later prints would find it busy.
    EXPECT_FALSE(Printer().Printing());
}

TEST(ExGridPrintLayout, NotificationsFollowTheJob)
{
    struct Notified : TExStringGrid {
        QList<QPair<int, int>> Calls;
        void ExportNotification(int AState, int ARow) override { Calls << qMakePair(AState, ARow); }
    };
    PreviewSurface surface;
    {
        Notified grid;
        FillNumberedCells(grid, 2, 3);
        // State 0 opens the job and state 2 closes it, both with row -1 because they belong to no
        // row.
        grid.PrintPreview(&surface.Canvas, surface.Rect());
        // Counting pass and drawing pass each visit every row: state 1 for the whole grid.
        const QList<QPair<int, int>> expected = {{0, -1}, {1, 0}, {1, 1}, {1, 2}, {1, 0}, {1, 1}, {1, 2}, {2, -1}};
        EXPECT_EQ(grid.Calls, expected);
    }
    {
        Notified grid;
        FillNumberedCells(grid, 2, 3);
        // The rectangle reads left, top, right, bottom: columns 0 to 1 of row 1. Printing a part
        // reports its rows as state 3 instead of 1, once in each pass, and leaves the header row
        // out.
        grid.PrintPreviewRect(&surface.Canvas, surface.Rect(), {0, 1, 1, 1});
        const QList<QPair<int, int>> expected = {{0, -1}, {3, 1}, {3, 1}, {2, -1}};
        EXPECT_EQ(grid.Calls, expected);
    }
}

TEST(ExGridPrintLayout, PreviewPageDrawsOnlyThatPage)
{
    PreviewSurface surface;
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 50);
    TenRowPages(grid);
    QList<int> drawn;
    grid.OnPrintGetPageNum = [&](TObject*, int Page, int, QString&) { drawn << Page; };
    grid.PrintSettings()->SetPageNr(ppTopLeft);
    grid.SetPreviewPage(3);
    grid.PrintPreview(&surface.Canvas, surface.Rect());
    // Page numbers are asked for drawn pages only, although the layout still counts five.
    EXPECT_EQ(drawn, QList<int>{3});
    EXPECT_EQ(grid.PrintNrOfPages(), 5);
    EXPECT_EQ(grid.PreviewPage(), 3);
    EXPECT_FALSE(grid.IsPrintPreview());
    // Pixel units must be back in force, or whatever is drawn on the canvas next would come out
    // scaled.
    EXPECT_EQ(surface.Canvas.MapMode(), MM_TEXT);
}

TEST(ExGridPrintLayout, FitToPageModes)
{
    struct Case {
        TFitToPage Mode;
        bool Allow;
        int Width; // of each of the three columns, unscaled
        char Expect; // '=' unscaled, '<' narrower, '>' wider
    };
    // Three columns of 300 take 900 tenths and fit the 2100 of an A4 page; three of 1500 take 4500
    // and do not. fpShrink leaves the fitting grid alone, fpGrow the oversized one, and fpCustom
    // scales when the event allows it.
    const Case cases[] = {
        {fpShrink, true, 300, '='}, {fpShrink, true, 1500, '<'}, {fpGrow, true, 1500, '='},
        {fpGrow, true, 300, '>'},   {fpAlways, true, 300, '>'},   {fpCustom, false, 1500, '='},
        {fpCustom, true, 1500, '<'},
    };
    for (const Case& c : cases) {
        PreviewSurface surface;
        TExStringGrid grid;
        FillNumberedCells(grid, 3, 3);
        TPrintSettings& s = *grid.PrintSettings();
        s.SetUseFixedWidth(true);
        s.SetFixedWidth(c.Width);
        s.SetFitToPage(c.Mode);
        grid.OnFitToPage = [&](TObject*, double&, bool& Allow) { Allow = c.Allow; };
        grid.PrintPreview(&surface.Canvas, surface.Rect());
        // After the preview this is the scaled width, so comparing it with the fixed width shows
        // which way the grid was stretched.
        const int w = grid.GetPrintColWidth(1);
        const char got = w == c.Width ? '=' : w < c.Width ? '<' : '>';
        EXPECT_EQ(got, c.Expect) << "mode " << c.Mode << " width " << c.Width << " printed " << w;
    }
}

TEST(ExGridPrintLayout, NewPageEventAndOversizedCellsEndPagesInTime)
{
    PreviewSurface surface;
    {
        TExStringGrid grid;
        FillNumberedCells(grid, 2, 6);
        int pages = 0;
        // Assigned for each row asked about, so the only break comes before row 3: rows 0 to 2,
        // then rows 3 to 5.
        grid.OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = ARow == 3; };
        grid.OnPrintPageDone = [&](TObject*, TCanvas*, int, int, int, int, int) { ++pages; };
        grid.PrintPreview(&surface.Canvas, surface.Rect());
        EXPECT_EQ(grid.PrintNrOfPages(), 2);
        EXPECT_EQ(pages, 2); // told of every page, drawn or not
    }
    {
        // A column wider than the page gets a band of its own.
        TExStringGrid grid;
        FillNumberedCells(grid, 3, 2);
        grid.PrintSettings()->SetNoAutoSize(true);
        // 1200 pixels are 3175 tenths, wider than the 2100 of the page.
        grid.SetColWidths(1, 1200);
        QList<QPair<int, int>> bands;
        grid.OnPrintPage = [&](TObject*, TCanvas*, int, int, int) {
            bands << qMakePair(grid.PrintColStart(), grid.PrintColEnd());
        };
        grid.SetPreviewPage(1);
        grid.OnPrintStart = [](TObject*, int Pages, int& From, int& To) {
            From = 1;
            To = Pages;
        };
        grid.PrintPreview(&surface.Canvas, surface.Rect());
        // One band each for column 0, the wide column 1 and column 2; the narrow neighbours cannot
        // share its page.
        EXPECT_EQ(grid.PrintNrOfPages(), 3);
    }
    {
        // A row taller than the page prints cut on a page of its own.
        TExStringGrid grid;
        FillNumberedCells(grid, 2, 4);
        grid.OnPrintSetRowHeight = [](TObject*, int ARow, int& Height) {
            if (ARow == 2)
                Height = 50000;
        };
        grid.PrintPreview(&surface.Canvas, surface.Rect());
        // Rows 0 and 1, the cut row 2, and row 3 take a page each; the 50000 tenths do not spill
        // over onto further pages.
        EXPECT_EQ(grid.PrintNrOfPages(), 3);
    }
}

TEST(ExGridPrintLayout, SixHundredColumnsPrint)
{
    PreviewSurface surface;
    TExStringGrid grid;
    FillNumberedCells(grid, 600, 2);
    grid.PrintSettings()->SetUseFixedWidth(true);
    grid.PrintSettings()->SetFixedWidth(300);
    grid.PrintPreview(&surface.Canvas, surface.Rect());
    EXPECT_EQ(grid.GetPrintColWidth(599), 300);
    // Even without margins a page 2100 wide holds seven columns of 300, so 600 columns need at
    // least 86 bands; the bound of 80 stays clear of the exact margins.
    EXPECT_GT(grid.PrintNrOfPages(), 80);
}
