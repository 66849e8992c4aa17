// What printed pages show: text positions read back from the PDF by poppler,
// the rows a selection prints, and preview pixels of merged cells, cut ranges
// and check boxes.

#include "tests/grid/services/printing/PrintTestSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtCore/QMap>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace printtest;

TEST(ExGridPrintDraw, TopLeftTitleSitsAtTheMargins)
{
    PdfPrinter pdf;
    TExStringGrid grid;
    FillNumberedCells(grid, 2, 3);
    TPrintSettings& s = *grid.PrintSettings();
    s.SetTitle(ppTopLeft);
    s.SetTitleText(QStringLiteral("Heading"));
    s.SetLeftSize(100);
    s.SetHeaderSize(100);
    grid.Print();
    // The -bbox option makes pdftotext write an HTML list of words with their boxes in points, and
    // "-" sends it to standard output. The call is qualified because plain Run inside a test body
    // would find the private member of testing::Test first.
    const QString html = printtest::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), PdfPrinter::Path(), QStringLiteral("-")});
    const QRectF box = WordBox(html, QStringLiteral("Heading"));
    // A missing word must stop the test here with the HTML as its message, or the checks below
    // would only report a misplaced title.
    ASSERT_FALSE(box.isNull()) << html.toStdString();
    // 10 mm is 28.35 pt.
    EXPECT_NEAR(box.left(), 28.35, 2.0);
    EXPECT_NEAR(box.top(), 28.35, 2.0);
}

TEST(ExGridPrintDraw, FixedRowsRepeatOnLaterPages)
{
    for (bool repeat : {false, true}) {
        PdfPrinter pdf;
        TExStringGrid grid;
        FillNumberedCells(grid, 2, 30);
        TenRowPages(grid);
        grid.PrintSettings()->SetRepeatFixedRows(repeat);
        grid.Print();
        // The page count is asserted first, since pages 2 and 3 are read below and the answer
        // would mean nothing on a shorter document.
        ASSERT_EQ(PdfPages(PdfPrinter::Path()), 3);
        EXPECT_TRUE(PdfText(PdfPrinter::Path(), 1).contains("H1"));
        for (int page : {2, 3})
            EXPECT_EQ(PdfText(PdfPrinter::Path(), page).contains("H1"), repeat) << page;
    }
}

// Rows 2 and 4 are selected and row 3 between them is not, so printing the whole span from the
// first to the last selected row would fail. The header text H0 may appear only when fixed cells
// are always printed.
TEST(ExGridPrintDraw, SelectedRowsPrintAlone)
{
    for (bool fixedAlways : {false, true}) {
        PdfPrinter pdf;
        TExStringGrid grid;
        FillNumberedCells(grid, 2, 6);
        grid.MouseActions()->SetDisjunctRowSelect(true);
        grid.SetRowSelect(2, true);
        grid.SetRowSelect(4, true);
        grid.PrintSettings()->SetFixedCellsAlways(fixedAlways);
        grid.PrintSelectedRows();
        const QString text = PdfText(PdfPrinter::Path());
        EXPECT_TRUE(text.contains("c0_2"));
        EXPECT_TRUE(text.contains("c1_4"));
        EXPECT_FALSE(text.contains("c0_1"));
        EXPECT_FALSE(text.contains("c0_3"));
        EXPECT_FALSE(text.contains("c0_5"));
        EXPECT_EQ(text.contains("H0"), fixedAlways);
    }
}

TEST(ExGridPrintDraw, MergedCellHasNoLineBetweenItsColumns)
{
    PreviewSurface surface;
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 4);
    grid.MergeCells(0, 1, 2, 1);
    // The recorder has to exist before the preview runs. It then holds the rectangle of each drawn
    // cell under its column and row.
    CellRecorder cells(grid);
    grid.PrintPreview(&surface.Canvas, surface.Rect());
    const TRect merged = cells.At(0, 1);
    const TRect below = cells.At(1, 2);
    ASSERT_GT(merged.Width(), 0);
    // The left edge of column 1 is taken from row 2, which is not merged, because row 1 has no
    // separate cell there to ask. The merged cell must reach well past this boundary.
    const int x = below.Left;
    EXPECT_GT(merged.Right, x + 10);
    // The line between two cells lies on the boundary or one pixel left of it.
    for (int dx : {-1, 0, 1})
        EXPECT_EQ(surface.DarkInColumn(x + dx, merged.Top + 2, merged.Bottom - 2), 0) << dx;
    // This is the counter-check: the same boundary does carry a line one row further down, so the
    // zero counts above come from the merge and not from grid lines being absent altogether.
    EXPECT_GT(surface.DarkInColumn(x - 1, below.Top + 2, below.Bottom - 2) +
                  surface.DarkInColumn(x, below.Top + 2, below.Bottom - 2),
              0);
    // The covered cell must not be drawn by itself as well, or its text and background would land
    // on top of the range.
    EXPECT_FALSE(cells.Cells.contains(qMakePair(1, 1)));
}

TEST(ExGridPrintDraw, MergedRangePastTheFooterIsCutWithoutItsBottomLine)
{
    PreviewSurface surface;
    TExStringGrid grid;
    FillNumberedCells(grid, 2, 6);
    grid.PrintSettings()->SetUseFixedHeight(true);
    grid.PrintSettings()->SetFixedHeight(900);
    grid.SetRowHeights(3, 400);
    grid.SetRowHeights(4, 400);
    // The range takes columns 0 and 1 and rows 2 to 4. Rows 3 and 4 are 400 high each, so the
    // range is too tall to fit above the footer and only its base row is drawn.
    grid.MergeCells(0, 2, 2, 3);
    CellRecorder cells(grid);
    grid.PrintPreview(&surface.Canvas, surface.Rect());
    const TRect cut = cells.At(0, 2);
    ASSERT_GT(cut.Height(), 0);
    EXPECT_FALSE(cells.Cells.contains(qMakePair(0, 3)));
    // The side lines stop at the row's own bottom, with no line across it.
    EXPECT_GT(surface.DarkInColumn(cut.Left, cut.Top + 2, cut.Bottom - 2), 0);
    // The scan starts three pixels below the cut, which leaves room for the end of the side line
    // itself, and runs down the rest of the page.
    EXPECT_EQ(surface.DarkInColumn(cut.Left, cut.Bottom + 3, 1123), 0);
    // A bottom line could lie on the boundary or one pixel above it, so both rows are counted. The
    // three pixels left out at each end keep the side lines from being counted.
    EXPECT_EQ(surface.DarkInRow(cut.Bottom, cut.Left + 3, cut.Right - 3) +
                  surface.DarkInRow(cut.Bottom - 1, cut.Left + 3, cut.Right - 3),
              0);
}

TEST(ExGridPrintDraw, CentredCheckBoxSitsMidCell)
{
    PreviewSurface surface;
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 3);
    // The text is cleared so that the check box is the only ink inside the cell.
    grid.SetCells(1, 1, QString());
    grid.AddCheckBox(1, 1, true, false);
    grid.SetAlignments(1, 1, taCenter);
    grid.PrintSettings()->SetPrintGraphics(true);
    grid.PrintSettings()->SetUseFixedWidth(true);
    grid.PrintSettings()->SetFixedWidth(400);
    grid.PrintSettings()->SetUseFixedHeight(true);
    grid.PrintSettings()->SetFixedHeight(150);
    CellRecorder cells(grid);
    grid.PrintPreview(&surface.Canvas, surface.Rect());
    const TRect cell = cells.At(1, 1);
    ASSERT_GT(cell.Width(), 20);
    // The united one-pixel rectangles give the bounding box of everything that is not white.
    // Staying three pixels inside the cell keeps the grid lines out of it.
    QRect ink;
    for (int y = cell.Top + 3; y < cell.Bottom - 3; ++y)
        for (int x = cell.Left + 3; x < cell.Right - 3; ++x)
            if (surface.Image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), (cell.Left + cell.Right) / 2.0, 3.0);
    EXPECT_NEAR(ink.center().y(), (cell.Top + cell.Bottom) / 2.0, 3.0);
    // A box stretched to fill the cell would also be centred, so its width is limited too.
    EXPECT_LT(ink.width(), cell.Width() / 2);
}

TEST(ExGridPrintDraw, RotatedTextStandsUpInATallRow)
{
    PreviewSurface surface;
    TExStringGrid grid;
    FillNumberedCells(grid, 3, 3);
    grid.SetFixedCols(0);
    grid.AddRotated(1, 1, 90, QStringLiteral("Upright words"));
    grid.SetAlignments(1, 1, taCenter);
    CellRecorder cells(grid);
    grid.PrintPreview(&surface.Canvas, surface.Rect());
    const TRect cell = cells.At(1, 1);
    // The cell below holds ordinary text in the same column and serves as the measure of a normal
    // row height.
    const TRect flat = cells.At(1, 2);
    // The row grew to the text's length; the column did not.
    EXPECT_GT(cell.Height(), 2 * flat.Height());
    QRect ink;
    for (int y = cell.Top + 3; y < cell.Bottom - 3; ++y)
        for (int x = cell.Left + 3; x < cell.Right - 3; ++x)
            if (surface.Dark(x, y))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // Text lying flat would give a box wider than high; upright text must be over three times as
    // high as it is wide.
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_NEAR(ink.center().x(), (cell.Left + cell.Right) / 2.0, 4.0);
}

TEST(ExGridPrintDraw, PreviewInAShownWindow)
{
    struct PreviewWindow : QWidget {
        TExStringGrid* Grid = nullptr;
        void paintEvent(QPaintEvent*) override
        {
            QPainter painter(this);
            painter.fillRect(rect(), Qt::white);
            // The canvas draws through the painter and is declared after it, so it is destroyed
            // first, while the painter is still alive.
            TCanvas canvas(&painter);
            Grid->PrintPreview(&canvas, {0, 0, width(), height()});
        }
    } window;
    TExStringGrid grid;
    FillNumberedCells(grid, 4, 12);
    grid.MergeCells(1, 2, 2, 2);
    grid.AddCheckBox(3, 4, true, false);
    TPrintSettings& s = *grid.PrintSettings();
    s.SetPrintGraphics(true);
    s.SetTitle(ppTopCenter);
    s.SetTitleText(QStringLiteral("Preview"));
    s.SetPageNr(ppBottomRight);
    s.SetHeaderSize(60);
    s.SetFooterSize(60);
    // paintEvent uses this pointer without a check, so it must be set before the window is shown
    // or grabbed.
    window.Grid = &grid;
    window.resize(397, 561);
    window.show();
    const QImage shot = window.grab().toImage();
    platform::SaveScreenshot(window, QStringLiteral("print_preview"));
    // Something was drawn besides the white page.
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200);
}

namespace {

// Columns A|B|~C|D|E (C hidden) with one range over rows 1 and 2, and the grid
// of the shown columns A|B|D|E with the range cut to them, which the first must
// print exactly as: the range over its shown columns only, with its base's
// text also when the base column is hidden.
struct HiddenMergePrintCase {
    const char* name;
    // For "C:D" this is 2, the hidden column itself, while shownLeft is also 2 but means column D,
    // the third one shown.
    int left;  // real column of the range's base
    int columns;
    int shownLeft;
    int shownColumns;
};

// GoogleTest finds this function by the argument's type. Without it a case would be printed as raw
// bytes, including a pointer value.
void PrintTo(const HiddenMergePrintCase& c, std::ostream* os) { *os << c.name; }

// The merge comes before the hiding, while real and display column numbers are still the same, so
// c.left can be used as it stands.
void fillHiddenMergeGrid(TExStringGrid& grid, const HiddenMergePrintCase& c)
{
    FillNumberedCells(grid, 5, 4);
    grid.MergeCells(c.left, 1, c.columns, 2);
    grid.HideColumn(2);
}

void fillShownGrid(TExStringGrid& grid, const HiddenMergePrintCase& c)
{
    const int realOf[] = {0, 1, 3, 4};
    grid.SetColCount(4);
    grid.SetRowCount(4);
    for (int col = 0; col < 4; ++col) {
        grid.SetCells(col, 0, QStringLiteral("H%1").arg(realOf[col]));
        for (int r = 1; r < 4; ++r)
            grid.SetCells(col, r, QStringLiteral("c%1_%2").arg(realOf[col]).arg(r));
    }
    // The range shows its base's text even when the base is hidden. For "C:D" the first shown cell
    // would hold c3_1, and this replaces it with c2_1.
    grid.SetCells(c.shownLeft, 1, QStringLiteral("c%1_1").arg(c.left));
    grid.MergeCells(c.shownLeft, 1, c.shownColumns, 2);
}

class ExGridPrintHiddenMerge : public testing::TestWithParam<HiddenMergePrintCase> {};

TEST_P(ExGridPrintHiddenMerge, PrintsAsTheGridOfItsShownColumns)
{
    const HiddenMergePrintCase& c = GetParam();
    PreviewSurface hiddenPage, shownPage;
    TExStringGrid hidden, shown;
    fillHiddenMergeGrid(hidden, c);
    fillShownGrid(shown, c);
    CellRecorder hiddenCells(hidden), shownCells(shown);
    hidden.PrintPreview(&hiddenPage.Canvas, hiddenPage.Rect());
    shown.PrintPreview(&shownPage.Canvas, shownPage.Rect());
    // the cells drawn, by display column, and where
    QMap<QPair<int, int>, TRect> drawn;
    // The hidden grid's keys are real columns, so they are turned into display columns before the
    // comparison: with C hidden, D goes from 3 to 2.
    for (auto it = hiddenCells.Cells.begin(); it != hiddenCells.Cells.end(); ++it)
        drawn.insert(qMakePair(hidden.RealToDisplayCol(it.key().first), it.key().second), it.value());
    EXPECT_EQ(drawn, shownCells.Cells);
    EXPECT_TRUE(hiddenCells.Cells.contains(qMakePair(c.left, 1))) << "the base's content is printed";
    EXPECT_TRUE(hiddenPage.Image == shownPage.Image);
    // Setting the variable to a file name keeps both pages for comparison by eye. Each case
    // overwrites the files of the one before, so run a single case with it.
    if (qEnvironmentVariableIsSet("GRID_TEST_IMAGE")) {
        hiddenPage.Image.save(qEnvironmentVariable("GRID_TEST_IMAGE"));
        shownPage.Image.save(qEnvironmentVariable("GRID_TEST_IMAGE") + QStringLiteral(".shown.png"));
    }
}

TEST_P(ExGridPrintHiddenMerge, PrintsTheBaseTextOnPaper)
{
    const HiddenMergePrintCase& c = GetParam();
    PdfPrinter pdf;
    TExStringGrid grid;
    fillHiddenMergeGrid(grid, c);
    grid.Print();
    const QString text = PdfText(PdfPrinter::Path());
    EXPECT_TRUE(text.contains(QStringLiteral("c%1_1").arg(c.left))) << text.toStdString();
    // The last column lies to the right of the hidden one, and its text shows that printing goes
    // on after the gap.
    EXPECT_TRUE(text.contains(QStringLiteral("c4_3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("c2_3"))) << "the hidden column stays off paper";
}

// On paper as on the screen the range takes its colour and font from its base
// cell, not from its first shown cell's own looks.
TEST_P(ExGridPrintHiddenMerge, PrintsTheLooksOfTheBase)
{
    const HiddenMergePrintCase& c = GetParam();
    PreviewSurface hiddenPage, shownPage;
    TExStringGrid hidden, shown;
    // Display columns from 2 on are one less than their real number because C is hidden: shown
    // column 2 is real column 3, while shown column 1 stays 1.
    const int firstShownReal = c.shownLeft < 2 ? c.shownLeft : c.shownLeft + 1;
    hidden.SetColCount(5);
    hidden.SetRowCount(4);
    // The first shown cell gets looks of its own before the merge. They must not show up on the
    // page when the base is another, hidden cell; when both are the same cell, the loop below
    // replaces them.
    hidden.SetColors(firstShownReal, 1, clLime);
    hidden.SetFontColors(firstShownReal, 1, clBlue);
    fillHiddenMergeGrid(hidden, c);
    fillShownGrid(shown, c);
    const std::pair<TExStringGrid*, int> bases[] = {{&hidden, c.left}, {&shown, c.shownLeft}};
    for (const auto& [g, col] : bases) {
        g->SetColors(col, 1, clYellow);
        g->SetFontColors(col, 1, clRed);
        g->SetFontStyles(col, 1, TFontStyles{fsBold});
    }
    hidden.PrintPreview(&hiddenPage.Canvas, hiddenPage.Rect());
    shown.PrintPreview(&shownPage.Canvas, shownPage.Rect());
    EXPECT_TRUE(hiddenPage.Image == shownPage.Image);
}

// The numbers follow the fields left, columns, shownLeft, shownColumns. "C:E" covers real columns
// 2 to 4, of which D and E remain, at display columns 2 and 3.
const HiddenMergePrintCase kHiddenMergePrintCases[] = {
    {"B:C, the hidden column at the end", 1, 2, 1, 1},
    {"C:D, the base column hidden", 2, 2, 2, 1},
    {"B:D, the hidden column inside", 1, 3, 1, 2},
    {"C:E, the base hidden, two shown", 2, 3, 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExGridPrintHiddenMerge, testing::ValuesIn(kHiddenMergePrintCases));

} // namespace
