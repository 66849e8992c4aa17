// A rich-text cell prints at the printer's resolution: its words in the size
// of their font, on their lines.

#include "tests/grid/services/printing/PrintTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"

#include <gtest/gtest.h>

using namespace printtest;

TEST(ExGridPrintRichText, ARichTextCellPrintsItsWordsInTheirSizeOnTheirLines)
{
    PdfPrinter pdf;
    TExStringGrid grid;
    FillNumberedCells(grid, 2, 3);
    grid.PrintSettings()->SetNoAutoSize(true);  // the column keeps its width
    grid.SetColWidths(1, 200);
    grid.SetRowHeights(1, 80);
    grid.SetCells(1, 1, QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b bold \\b0 red\\par next}"));
    grid.Print();
    const QString words = printtest::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), PdfPrinter::Path(), QStringLiteral("-")});
    const QRectF bold = WordBox(words, QStringLiteral("bold"));
    const QRectF next = WordBox(words, QStringLiteral("next"));
    ASSERT_FALSE(bold.isNull()) << words.toStdString();
    ASSERT_FALSE(next.isNull()) << words.toStdString();
    // ten points of text, not the sixth of it that 96 pixels per inch would give on the printer
    EXPECT_GT(bold.height(), 7.0);
    EXPECT_LT(bold.height(), 20.0);
    EXPECT_GE(next.top(), bold.bottom() - 1.0);
    EXPECT_NEAR(next.left(), bold.left(), 1.0);
}
