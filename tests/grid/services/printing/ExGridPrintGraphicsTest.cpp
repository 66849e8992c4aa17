// Printed cell graphics read back from the PDF as pixels (rendered by
// poppler's pdftoppm) and as text (pdftotext): every graphic kind the screen
// paints, turned text in the direction the printer driver fix asks for, the
// end ellipsis of one-line cells, and bitmaps stretched with raster
// operations.

#include "tests/grid/services/printing/PrintTestSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/pictures/ExObjFilePicture.h"
#include "grid/services/printing/ExGridPrintBitmap.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/Picture.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace printtest;

namespace {

// This is a quarter of the 600 dpi that the recorded device rectangles use, so four device units
// make one pixel of the rendered page.
constexpr int PageRenderDpi = 150;

// Page 1 of the printed PDF as pixels; kept in SCREENSHOT_DIR when it is set.
QImage RenderedPdfPage(const QString& Name)
{
    // With -singlefile pdftoppm adds only ".png" to this stem and no page number, so the name to
    // load is known beforehand.
    const QString stem = testsupport::TestFolder() + QStringLiteral("/page");
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(PageRenderDpi), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), PdfPrinter::Path(), stem});
    const QImage page(stem + QStringLiteral(".png"));
    const QString keep = qEnvironmentVariable("SCREENSHOT_DIR");
    if (!keep.isEmpty() && !page.isNull())
        page.save(keep + u'/' + Name + QStringLiteral(".png"));
    // If no picture was written, the image is null and stays null through the conversion, so a
    // caller can assert on it.
    return page.convertToFormat(QImage::Format_RGB32);
}

// A cell's device rectangle (600 dpi) on the rendered page, less Inset pixels.
QRect DeviceOnPage(const TRect& Device, int Inset = 2)
{
    // The factor is 0.25. A cell from 600 to 1200 becomes 150 to 300, and with the usual inset 152
    // to 298, which keeps its grid lines out of the pixel counts.
    const double k = PageRenderDpi / 600.0;
    return QRect(QPoint(int(Device.Left * k) + Inset, int(Device.Top * k) + Inset),
                 QPoint(int(Device.Right * k) - Inset, int(Device.Bottom * k) - Inset));
}

// Each channel may differ by up to 59, which leaves room for smoothed edges. For red, (200, 40,
// 40) passes with differences of 55, 40 and 40.
bool PrintedNear(QRgb Pixel, QColor Wanted)
{
    return std::abs(qRed(Pixel) - Wanted.red()) < 60 && std::abs(qGreen(Pixel) - Wanted.green()) < 60 &&
           std::abs(qBlue(Pixel) - Wanted.blue()) < 60;
}

// The pixels of Area that pass Test, and their bounding box.
struct PageInk {
    int Count = 0;
    // This stays a null rectangle when nothing was found, so check Count before reading positions
    // from it.
    QRect Box;
};

PageInk FindOnPage(const QImage& Page, const QRect& Area, const std::function<bool(QRgb)>& Test)
{
    PageInk ink;
    // The right and bottom of a QRect are its last pixels, hence the inclusive limits. Area must
    // lie within the page, because reading a pixel outside the image is undefined.
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (Test(Page.pixel(x, y))) {
                ++ink.Count;
                ink.Box |= QRect(x, y, 1, 1);
            }
    return ink;
}

PageInk FindPrintedColor(const QImage& Page, const QRect& Area, QColor Wanted)
{
    return FindOnPage(Page, Area, [&](QRgb p) { return PrintedNear(p, Wanted); });
}

// Strong colours can pass as well: qGray gives 87 for pure red and 39 for pure blue. Use it only
// where the ink is known to be black.
bool IsDarkInk(QRgb Pixel) { return qGray(Pixel) < 100; }

// An object that draws itself in an interface cell: olive, 30 by 12 pixels.
class OliveCell : public TObject, public IGridCell {
public:
    // Counts the calls of Draw, so a test can tell that the object was really asked to paint.
    int Drawn = 0;
    void Draw(TCanvas* Canvas, const TRect& R, int, int, bool, TExStringGrid*) override
    {
        ++Drawn;
        Canvas->Brush()->SetColor(RGB(128, 128, 0));
        Canvas->FillRect(R);
    }
    int GetExtentX() override { return 30; }
    int GetExtentY() override { return 12; }
};

void FillBitmap(TBitmap& Bitmap, QColor Color) { Bitmap.image().fill(Color); }

// One graphic per row in column 1, its name in column 0.
struct GraphicsGrid {
    TExStringGrid Grid;
    // The image list, options, pictures and object are members rather than locals of the
    // constructor, so they still exist when the grid prints.
    TImageList Images{16, 16};
    TStringList Options;
    TPicture Picture;
    TFilePicture FilePicture;
    OliveCell Object;
    // The values are grid rows. Row 0 is left as the header, so the graphics take 1 to 8, and
    // Rows, being 9, is the row count. A new kind goes before Rows and needs an entry in names at
    // the same position.
    enum Row { Bar = 1, Pie, RadioFirst, RadioSecond, Multi, Bitmap, File, Interface, Rows };

    GraphicsGrid()
    {
        Grid.SetColCount(2);
        Grid.SetRowCount(Rows);
        Grid.SetFixedCols(0);
        Grid.SetColWidths(1, 160);
        for (int r = 1; r < Rows; ++r)
            Grid.SetRowHeights(r, 40);
        const char* names[] = {"", "bar", "pie", "radio1", "radio2", "images", "bitmap", "file", "object"};
        for (int r = 1; r < Rows; ++r)
            Grid.SetCells(0, r, QString::fromLatin1(names[r]));

        // The progress bar takes its value from the cell's text, so this 40 is the 40 % that the
        // test measures on paper.
        Grid.SetCells(1, Bar, QStringLiteral("40"));
        Grid.AddProgress(1, Bar, clRed, clWhite);
        Grid.AddProgressPie(1, Pie, clBlue, 75);
        Options.Add(QStringLiteral("One"));
        Options.Add(QStringLiteral("Two"));
        // The two radio groups differ only in the last number before the options, the chosen
        // button: 0 sets the upper one and 1 the lower.
        Grid.AddRadio(1, RadioFirst, 0, 0, &Options);
        Grid.AddRadio(1, RadioSecond, 0, 1, &Options);

        TBitmap green(16, 16), yellow(16, 16);
        FillBitmap(green, Qt::green);
        FillBitmap(yellow, Qt::yellow);
        Images.Add(&green);
        Images.Add(&yellow);
        Grid.SetGridImages(&Images);
        Grid.AddMultiImage(1, Multi, 0, haLeft, vaTop);
        Grid.GetCellImages(1, Multi)->Add(0);
        Grid.GetCellImages(1, Multi)->Add(1);

        TBitmap magenta(24, 24);
        FillBitmap(magenta, Qt::magenta);
        Picture.SetGraphic(&magenta);
        Grid.AddPicture(1, Bitmap, &Picture, false, noStretch, 0, haLeft, vaTop);

        // The picture is written to disk because the file picture is given only a name. The file
        // has to stay there until printing, which one test breaks on purpose.
        const QString png = testsupport::TestFolder() + QStringLiteral("/cyan.png");
        QImage cyan(24, 24, QImage::Format_RGB32);
        cyan.fill(Qt::cyan);
        cyan.save(png);
        FilePicture.SetFilename(png);
        Grid.AddFilePicture(1, File, &FilePicture, false, noStretch, 0, haLeft, vaTop);

        Grid.AddInterfacedCell(1, Interface, &Object);
        Grid.PrintSettings()->SetPrintGraphics(true);
        Grid.PrintSettings()->SetNoAutoSize(true);
        Grid.PrintSettings()->SetNoAutoSizeRow(true);
    }
};

} // namespace

TEST(ExGridPrintGraphics, EveryGraphicKindPrintsAsOnScreen)
{
    PdfPrinter pdf;
    GraphicsGrid g;
    // The recorder must be attached before printing; its rectangles, in device units, tell where
    // on the rendered page to look for each graphic.
    CellRecorder cells(g.Grid);
    g.Grid.Print();
    const QImage page = RenderedPdfPage(QStringLiteral("print_cell_graphics"));
    ASSERT_FALSE(page.isNull());
    const auto area = [&](int Row) { return DeviceOnPage(cells.At(1, Row)); };

    // The bar's fill runs over 40 % of the cell.
    const QRect bar = area(GraphicsGrid::Bar);
    const PageInk red = FindPrintedColor(page, bar, Qt::red);
    ASSERT_GT(red.Count, 50);
    // The right end of the red area is taken as a share of the cell: in a cell 100 pixels wide it
    // must lie between 33 and 47. The next check makes sure that the fill starts at the left edge.
    EXPECT_NEAR(double(red.Box.right() - bar.left()) / bar.width(), 0.40, 0.07);
    EXPECT_LT(red.Box.left() - bar.left(), bar.width() / 20);

    // Three quarters of the pie from twelve o'clock: the top-left quarter stays empty.
    const PageInk blue = FindPrintedColor(page, area(GraphicsGrid::Pie), Qt::blue);
    ASSERT_GT(blue.Count, 30);
    // Three quarters of a circle still touch its top, right, bottom and left ends, so the box of
    // the blue pixels is that of the whole circle and its middle is the pie's centre.
    const QPoint centre = blue.Box.center();
    const auto quarter = [&](bool Left, bool Top) {
        const QRect q = Left ? (Top ? QRect(blue.Box.topLeft(), centre) : QRect(QPoint(blue.Box.left(), centre.y()), QPoint(centre.x(), blue.Box.bottom())))
                             : (Top ? QRect(QPoint(centre.x(), blue.Box.top()), QPoint(blue.Box.right(), centre.y())) : QRect(centre, blue.Box.bottomRight()));
        // The quarter is narrowed by one pixel on each side, so that the edges of its neighbours,
        // which share the centre lines, are not counted in the empty one.
        return FindPrintedColor(page, q.adjusted(1, 1, -1, -1), Qt::blue).Count;
    };
    EXPECT_EQ(quarter(true, true), 0);
    for (const auto& [left, top] : {std::pair{false, true}, {false, false}, {true, false}})
        EXPECT_GT(quarter(left, top), 10) << left << top;

    // The set radio button holds its black dot: the upper button in the first
    // group, the lower one in the second. The buttons end where a column of
    // the cell holds no ink before the option texts.
    for (const int row : {int(GraphicsGrid::RadioFirst), int(GraphicsGrid::RadioSecond)}) {
        const QRect cell = area(row);
        const PageInk ink = FindOnPage(page, cell, IsDarkInk);
        ASSERT_GT(ink.Count, 20) << row;
        // Walks right from the first inked column to the first one without ink, which separates
        // the buttons from their texts. The limit set afterwards covers the case where the texts
        // stand too close to leave a gap.
        int gap = ink.Box.left();
        while (gap < ink.Box.right() &&
               FindOnPage(page, QRect(gap, ink.Box.top(), 1, ink.Box.height()), IsDarkInk).Count > 0)
            ++gap;
        // A button is no wider than its line is high.
        gap = std::min(gap, ink.Box.left() + ink.Box.height() / 2);
        const QRect buttons(QPoint(ink.Box.left(), ink.Box.top()), QPoint(gap - 1, ink.Box.bottom()));
        const int middle = buttons.center().y();
        // Adds up darkness instead of counting pixels, so that the grey edges of the thin circles
        // weigh less than the solid dot.
        const auto inkOf = [&](const QRect& Part) {
            int sum = 0;
            for (int y = Part.top(); y <= Part.bottom(); ++y)
                for (int x = Part.left(); x <= Part.right(); ++x)
                    sum += 255 - qGray(page.pixel(x, y));
            return sum;
        };
        const int upper = inkOf(QRect(buttons.topLeft(), QPoint(buttons.right(), middle)));
        const int lower = inkOf(QRect(QPoint(buttons.left(), middle + 1), buttons.bottomRight()));
        // Both halves hold the outline of a button and only one holds a dot, so a surplus of 10 %
        // is enough to tell which button is set.
        if (row == GraphicsGrid::RadioFirst)
            EXPECT_GT(upper, lower * 1.1) << upper << " " << lower;
        else
            EXPECT_GT(lower, upper * 1.1) << upper << " " << lower;
    }

    const QRect multi = area(GraphicsGrid::Multi);
    const PageInk green = FindPrintedColor(page, multi, Qt::green);
    const PageInk yellow = FindPrintedColor(page, multi, Qt::yellow);
    EXPECT_GT(green.Count, 30);
    EXPECT_GT(yellow.Count, 30);
    EXPECT_LT(green.Box.right(), yellow.Box.left() + 2) << "side by side, in list order";
    // Pictures that are not stretched print at their own size: 24 pixels.
    const int side = int(24 * 254.0 / 96 / 254 * PageRenderDpi);
    for (const auto& [row, colour] : {std::pair{int(GraphicsGrid::Bitmap), QColor(Qt::magenta)},
                                     std::pair{int(GraphicsGrid::File), QColor(Qt::cyan)}}) {
        const PageInk picture = FindPrintedColor(page, area(row), colour);
        EXPECT_NEAR(picture.Box.width(), side, 3) << row;
        EXPECT_NEAR(picture.Box.height(), side, 3) << row;
    }
    EXPECT_GT(FindPrintedColor(page, area(GraphicsGrid::Interface), QColor(128, 128, 0)).Count, 30);
    // Olive pixels alone do not tell who painted them; the counter shows that the object's own
    // Draw did.
    EXPECT_GT(g.Object.Drawn, 0);
}

TEST(ExGridPrintGraphics, AFilePictureThatCannotBeReadFailsThePrint)
{
    PdfPrinter pdf;
    GraphicsGrid g;
    // The file goes away only after the grid has been set up, so the failure arises during the
    // print itself.
    QFile::remove(g.FilePicture.Filename());
    EXPECT_ANY_THROW(g.Grid.Print());
    // The error must not leave the shared printer inside an open document, or later prints in the
    // same process would start from that state.
    EXPECT_FALSE(Printer().Printing());
}

// For a look by eye: the preview beside the grid on screen.
TEST(ExGridPrintGraphics, PreviewShowsTheGraphicsOfTheScreen)
{
    GraphicsGrid g;
    PreviewSurface surface;
    g.Grid.PrintPreview(&surface.Canvas, surface.Rect());
    int coloured = 0;
    // Red comes from the progress bar and blue from the pie, so finding either shows that graphics
    // reach the preview too.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 794; ++x)
            coloured += PrintedNear(surface.Image.pixel(x, y), Qt::red) || PrintedNear(surface.Image.pixel(x, y), Qt::blue);
    EXPECT_GT(coloured, 20);
    const QString keep = qEnvironmentVariable("SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
        surface.Image.save(keep + QStringLiteral("/print_preview_graphics.png"));
        g.Grid.resize(260, 380);
        g.Grid.show();
        platform::SaveScreenshot(g.Grid, QStringLiteral("screen_cell_graphics"));
    }
}

// ---- turned text ------------------------------------------------------------------------------

TEST(ExGridPrintGraphics, DriverFixTurnsLandscapeTextTheOtherWay)
{
    // "W" first: the heavy end of the line is where the text starts.
    int startsLow[2] = {0, 0};
    for (const bool fix : {false, true}) {
        PdfPrinter pdf;
        TExStringGrid grid;
        FillNumberedCells(grid, 3, 3);
        grid.SetFixedCols(0);
        // The wide letters come first and dots follow, so the half of the cell with more ink is
        // the half where the text begins.
        grid.AddRotated(1, 1, 90, QStringLiteral("WWWWWW.........."));
        // The grid's own orientation counts only once the default one is switched off; the
        // assertion on the page size below confirms that landscape took effect.
        grid.PrintSettings()->SetUseDefaultOrientation(false);
        grid.PrintSettings()->SetOrientation(poLandscape);
        grid.SetPrinterDriverFix(fix);
        CellRecorder cells(grid);
        grid.Print();
        const QImage page = RenderedPdfPage(fix ? QStringLiteral("print_turned_fix") : QStringLiteral("print_turned"));
        ASSERT_GT(page.width(), page.height()) << "a landscape page";
        const PageInk ink = FindOnPage(page, DeviceOnPage(cells.At(1, 1), 4), IsDarkInk);
        // The text must stand upright before its upper and lower halves can say anything about the
        // reading direction.
        ASSERT_GT(ink.Box.height(), 3 * ink.Box.width()) << fix;
        const int middle = ink.Box.center().y();
        const int upper = FindOnPage(page, QRect(ink.Box.topLeft(), QPoint(ink.Box.right(), middle)), IsDarkInk).Count;
        const int lower = FindOnPage(page, QRect(QPoint(ink.Box.left(), middle + 1), ink.Box.bottomRight()), IsDarkInk).Count;
        // More ink in the lower half means that the text starts at the bottom and reads upwards.
        // The flag doubles as the index: 0 without the fix, 1 with it.
        startsLow[fix] = lower > upper;
        // Guards against a near tie. The halves add up to Count, so with 1000 dark pixels the
        // heavier half needs more than 600.
        EXPECT_GT(std::abs(lower - upper), ink.Count / 5) << fix;
    }
    EXPECT_TRUE(startsLow[0]) << "without the fix the text reads upwards, as on the screen";
    EXPECT_FALSE(startsLow[1]) << "the fix on a 90 degree landscape driver turns it to read downwards";
}

// ---- the end ellipsis -------------------------------------------------------------------------

TEST(ExGridPrintGraphics, EnhancedTextSizeEndsALongLineWithAnEllipsis)
{
    for (const bool enhanced : {false, true}) {
        PdfPrinter pdf;
        TExStringGrid grid;
        FillNumberedCells(grid, 3, 3);
        grid.SetColWidths(1, 90);
        // A single word without spaces gives no place to break the line, so it can only be cut
        // off.
        grid.SetCells(1, 1, QStringLiteral("Overlongwordthatcannotfitinthecolumn"));
        grid.SetEnhTextSize(enhanced);
        grid.SetWordWrap(false);
        grid.PrintSettings()->SetNoAutoSize(true);
        grid.Print();
        const QString text = PdfText(PdfPrinter::Path());
        // Some beginning of the word must be followed directly by three dots, as in
        // "Overlongword...", and only with the enhanced setting.
        EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("\\bOverlong\\w*\\.\\.\\."))), enhanced)
            << text.toStdString();
        // Dots after the complete word would mean that they were added without shortening it.
        EXPECT_FALSE(text.contains(QStringLiteral("column...")));
    }
}

// ---- stretched bitmaps --------------------------------------------------------------------------

TEST(ExGridPrintBitmap, RasterOperationsCombineWithTheCanvas)
{
    // A canvas grey at 0x60, a bitmap of 0xF0 stretched over its left half.
    const struct {
        unsigned Rop;
        int Expected;
    } cases[] = {{SRCCOPY, 0xF0}, {SRCAND, 0x60 & 0xF0}, {SRCPAINT, 0x60 | 0xF0}, {SRCINVERT, 0x60 ^ 0xF0}};
    TBitmap bitmap(2, 2);
    FillBitmap(bitmap, QColor(0xF0, 0xF0, 0xF0));
    for (const auto& k : cases) {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(QColor(0x60, 0x60, 0x60));
        {
            // The inner block ends the canvas before the image is read, so that its drawing is
            // finished by then.
            TCanvas canvas(&image);
            StretchBitmapToCanvasRop(&canvas, TRect{0, 0, 20, 20}, &bitmap, k.Rop);
        }
        EXPECT_EQ(qRed(image.pixel(10, 10)), k.Expected) << std::hex << k.Rop;
        // The rectangle ends before 20, so (19, 19) is its last pixel; the 2 by 2 bitmap has to be
        // enlarged tenfold to reach it.
        EXPECT_EQ(qRed(image.pixel(19, 19)), k.Expected) << "stretched to the rectangle's edge";
        EXPECT_EQ(qRed(image.pixel(25, 10)), 0x60) << "nothing past the rectangle";
    }
}

TEST(ExGridPrintBitmap, APrintedMaskAndXorPaintsAnIconOnWhitePaper)
{
    // The classic icon print: its mask copied (black where the icon shows),
    // then its colours XORed (black where it does not).
    PdfPrinter pdf;
    // The left half of both bitmaps is the icon, black in the mask and red in the colours. The
    // right half is its surroundings, white in the mask and black in the colours.
    TBitmap mask(20, 10), colour(20, 10);
    FillBitmap(mask, Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            mask.image().setPixelColor(x, y, Qt::black);
            colour.image().setPixelColor(x, y, Qt::red);
            colour.image().setPixelColor(x + 10, y, Qt::black);
        }
    Printer().BeginDoc();
    TCanvas* canvas = Printer().Canvas();
    // In this mode a unit is 0.1 mm and y grows upwards, so positions down the page are negative.
    // The rectangle below covers 20 to 60 mm across and 20 to 40 mm down.
    canvas->SetMapMode(MM_LOMETRIC);
    const TRect r{200, -200, 600, -400};
    // The order matters. After the copy the left half is black and the right half white; XOR then
    // turns black into red and leaves white as it is. Copying the mask last would wipe out the
    // colours.
    StretchBitmapToCanvasRop(canvas, r, &mask, SRCCOPY);
    StretchBitmapToCanvasRop(canvas, r, &colour, SRCINVERT);
    canvas->SetMapMode(MM_TEXT);
    Printer().EndDoc();
    const QImage page = RenderedPdfPage(QStringLiteral("print_icon_rop"));
    // 0.1 mm at 150 dpi: 20 mm is 118 pixels.
    const int y = int(30 / 25.4 * PageRenderDpi);
    // 30 mm across is pixel 177, in the icon's half from 20 to 40 mm, and 50 mm is pixel 295, in
    // the surrounding half from 40 to 60 mm. The height of 30 mm is the middle of the rectangle.
    EXPECT_TRUE(PrintedNear(page.pixel(int(30 / 25.4 * PageRenderDpi), y), Qt::red));
    EXPECT_TRUE(PrintedNear(page.pixel(int(50 / 25.4 * PageRenderDpi), y), Qt::white));
}
