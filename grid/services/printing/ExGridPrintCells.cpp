// TExStringGrid: printed cells. Measures cell contents in 0.1 mm (printed
// column widths, row heights) and draws one row of a band: background, text
// (one line, several lines, wrapped, markup, rich text), cell graphics and
// borders, merged ranges drawn once from their base cell. Outside a print
// the measuring runs on a 96 dpi surface of its own.

#include "grid/services/printing/ExGridPrintJob.h"

#include "grid/engine/ExGridCellSettings.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/foundation/util/ExUtilText.h"
#include "grid/services/printing/ExGridPrintBitmap.h"

#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/FrameControls.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int nearest(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// The kinds printed as a frame control, which also follow the cell's alignment when the cell has
// no text. ctRadio, a whole group with texts of its own, is not among them.
bool isCheckKind(TCellType Type)
{
    return Type == ctCheckBox || Type == ctDataCheckBox || Type == ctVirtCheckBox || Type == ctRowCheckBox ||
           Type == ctRadioButton || Type == ctTriStateCheckBox;
}

// Measuring outside a print: a job on a small 96 dpi image in 0.1 mm, with
// the fonts a pass would set.
struct TMeasureJob {
    // Declared before the canvas that paints on it, so it is built first and destroyed last.
    QImage Image{8, 8, QImage::Format_RGB32};
    TCanvas Canvas{&Image};
    TPrintJob Job;
};

// The box a text of Width by Height needs turned by Angle degrees.
TPoint rotatedExtent(int Width, int Height, int Widest, int Angle)
{
    // Widest is the text alone, while Width also holds the room of a graphic, so the graphic does
    // not add to the turned height. At 90 degrees a Width of 120, Height of 20 and Widest of 100
    // need a box of 20 by 100.
    const double a = Angle * M_PI / 180.0;
    return {nearest(std::abs(std::cos(a) * Width)) + nearest(std::abs(std::sin(a) * Height)),
            nearest(std::abs(std::sin(a) * Widest)) + nearest(std::abs(std::cos(a) * Height))};
}

// Writes a line turned by Angle degrees (counter-clockwise on the page) so
// that its turned box sits in R by the alignments.
void drawRotatedLine(TCanvas* Canvas, const TRect& R, const QString& Text, int Angle, TAlignment Align,
                     TVAlignment VAlign)
{
    // Measured before the orientation is changed below, so these are the sizes of the unturned
    // text.
    const int w = Canvas->TextWidth(Text);
    const int h = Canvas->TextHeight(Text);
    const double a = Angle * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Corners of the turned text from its start point, y upwards.
    const double xs[] = {0, w * c, h * s, w * c + h * s};
    // The text hangs below its start point, which is why h enters here with a minus. At 90 degrees
    // with w 100 and h 20, x runs from 0 to 20 and y from 0 to 100.
    const double ys[] = {0, w * s, -h * c, w * s - h * c};
    const double minX = *std::min_element(std::begin(xs), std::end(xs));
    const double maxX = *std::max_element(std::begin(xs), std::end(xs));
    const double minY = *std::min_element(std::begin(ys), std::end(ys));
    const double maxY = *std::max_element(std::begin(ys), std::end(ys));
    const int boxW = nearest(maxX - minX);
    const int boxH = nearest(maxY - minY);
    const int left = Align == taRightJustify ? R.Right - boxW
                     : Align == taCenter     ? R.Left + (R.Right - R.Left - boxW) / 2
                                             : R.Left;
    // Gives the upper edge of the turned box. As y grows upwards, a box standing on the cell's
    // bottom has its upper edge at R.Bottom + boxH.
    const int top = VAlign == vtaBottom ? R.Bottom + boxH
                    : VAlign == vtaCenter ? R.Top - (R.Top - R.Bottom - boxH) / 2
                                          : R.Top;
    const int before = Canvas->Font()->Orientation();
    // Font orientation counts in tenths of a degree.
    Canvas->Font()->SetOrientation(Angle * 10);
    // Goes from the box's upper left corner back to the start point of the text. In the case of 90
    // degrees, w 100 and h 20, that point lies 100 below the upper edge, and the line climbs from
    // there.
    Canvas->TextOut(left - nearest(minX), top - nearest(maxY), Text);
    Canvas->Font()->SetOrientation(before);
}

// Places a cell graphic of Width x Height (0.1 mm) in the cell R (y upwards)
// and narrows TextRect to the room it leaves. A check mark in an empty cell
// follows the cell's alignment.
TRect placePrintedGraphic(const TCellGraphic& Graphic, int Width, int Height, const TRect& R, TAlignment Align,
                          bool TextEmpty, double F, TRect& TextRect)
{
    TCellHAlign hpos = Graphic.CellHAlign;
    TCellVAlign vpos = Graphic.CellVAlign;
    if (isCheckKind(Graphic.CellType) && TextEmpty) {
        if (Align == taRightJustify)
            hpos = haRight;
        else if (Align == taCenter) {
            hpos = haCenter;
            vpos = vaCenter;
        }
    }
    // F is the length of one screen pixel on paper, so a graphic on the left keeps one pixel of
    // distance from the cell's edge.
    int gx = R.Left + nearest(F);
    int gy = R.Top;
    // Only the left and right placements take room from the text. A centred or full-width graphic
    // leaves TextRect's sides alone, so it shares the space with any text.
    switch (hpos) {
    case haLeft:
    case haBeforeText:
        TextRect.Left = gx + Width;
        break;
    case haRight:
    case haAfterText:
        gx = R.Right - Width;
        TextRect.Right = gx;
        break;
    case haCenter:
        gx = R.Left + (R.Right - R.Left - Width) / 2;
        break;
    case haFull:
        gx = R.Left;
        break;
    }
    switch (vpos) {
    case vaTop:
    case vaFull:
        break;
    case vaBottom:
    case vaUnderText:
        gy = R.Bottom + Height;
        break;
    case vaCenter:
        gy = R.Top - (R.Top - R.Bottom - Height) / 2;
        break;
    // The graphic keeps the cell's top and the text starts below it, at R.Top - Height.
    case vaAboveText:
        TextRect.Top = R.Top - Height;
        break;
    }
    // The full placements reach the cell's far edge whatever the graphic's size. Bottom is gy -
    // Height because y grows upwards.
    return {gx, gy, hpos == haFull ? R.Right : gx + Width, vpos == vaFull ? R.Bottom : gy - Height};
}

// Runs Draw in device pixels (MM_TEXT) over the logical box Box, with the
// canvas font at PointSize; the mapping mode and font height come back after.
template <typename Draw>
void inDevicePixels(TCanvas* Canvas, const TRect& Box, int PointSize, Draw&& Run)
{
    // Converted while the logical mapping still holds; after the switch to MM_TEXT the same
    // numbers would be taken as pixels. The vertical corners are ordered again because device y
    // grows downwards.
    const TRect corners = Canvas->LPtoDP(Box);
    const TRect device{corners.Left, std::min(corners.Top, corners.Bottom), corners.Right,
                       std::max(corners.Top, corners.Bottom)};
    const int mode = Canvas->SetMapMode(MM_TEXT);
    const int fontHeight = Canvas->Font()->Height();
    // Set after the mode switch, since the font now needs a height in pixels; the height in 0.1 mm
    // that was saved above goes back before the mode does.
    Canvas->Font()->SetSize(PointSize);
    Run(device);
    Canvas->Font()->SetHeight(fontHeight);
    Canvas->SetMapMode(mode);
}

} // namespace

// Runs Work with a job: the running one, else a measuring job over the whole
// grid.
template <typename Work>
static auto withPrintJob(TExStringGrid& Grid, TExStringGrid::TPrintData& Data, Work&& Run)
{
    // Nested calls share one job: PrintCellRow calls PrintRowHeight, which calls MeasurePrintCell,
    // and only the outermost of them builds a measuring job. The row height cache therefore lasts
    // for that whole call.
    if (Data.Job)
        return Run();
    TMeasureJob measure;
    TPrintJob& job = measure.Job;
    const TPrintSettings& s = *Grid.PrintSettings();
    job.Canvas = &measure.Canvas;
    job.Mode = pmCountPreview;
    measure.Canvas.SetMapMode(MM_LOMETRIC);
    measure.Canvas.Font()->Assign(*s.Font());
    job.PrintFontSize = s.Font()->Size();
    measure.Canvas.Font()->SetHeight(Grid.MapFontHeight(job.PrintFontSize));
    job.CellTextHeight = measure.Canvas.TextHeight(QStringLiteral("gh")) & 0xFFFF;
    // An eighth of the text height, rounded down: a height of 42 gives a gap of 5.
    job.LineGap = job.CellTextHeight >> 3;
    job.HalfCharWidth = measure.Canvas.TextWidth(QStringLiteral("g")) / 2;
    job.ColumnGap = s.UseFixedWidth() ? 0 : s.ColumnSpacing() + 20;
    Data.Fit(Grid.ColCount());
    // A measurement outside a print has no range of its own, so it takes the whole grid. Only Job
    // is reset on leaving; this range stays set.
    Data.PrintRect = {0, 0, Grid.ColCount() - 1, Grid.RowCount() - 1};
    Data.Job = &job;
    // The job lives on this function's stack, so the pointer to it must be gone before the
    // function ends, also by an exception. Declared after measure, this guard is destroyed before
    // it.
    struct Leave {
        TExStringGrid::TPrintData& D;
        ~Leave() { D.Job = nullptr; }
    } leave{Data};
    return Run();
}

// ---- measuring ---------------------------------------------------------------------------

void TExStringGrid::ComputePrintColWidths()
{
    TPrintData& pd = printData();
    withPrintJob(*this, pd, [&] {
        const TPrintSettings& s = *PrintSettings();
        const TPrintJob& job = *pd.Job;
        const TGridRect& rect = pd.PrintRect;
        // Widths from an earlier layout must go first, since the loop below only ever raises them.
        // Columns that are not printed stay at 0 and add nothing when widths are summed.
        for (int c = rect.Left; c <= rect.Right; ++c)
            pd.MaxWidths[static_cast<size_t>(c)] = 0;
        // The screen's column widths are taken over and no cell is measured: at 2.5 units per
        // pixel, 64 pixels become 160.
        if (s.NoAutoSize()) {
            for (int c = rect.Left; c <= rect.Right; ++c)
                if (IsPrintColumn(c))
                    pd.MaxWidths[static_cast<size_t>(c)] = nearest(ColWidths(c) * job.PixelToPaper);
            return 0;
        }
        int r = 0;
        while (r <= rect.Bottom || (s.RepeatFixedRows() && r <= FixedRows())) {
            // Skips the rows between the repeated fixed rows and the printed range. With one fixed
            // row and a range from row 10, row 0 is measured, row 1 jumps to 10, and the loop goes
            // on from there.
            if (r < rect.Top && !(r < FixedRows() && s.RepeatFixedRows())) {
                r = rect.Top;
                continue;
            }
            for (int c = rect.Left; c <= rect.Right; ++c) {
                if (!IsPrintColumn(c))
                    continue;
                const int rc = DisplayToRealCol(c);
                // Measuring takes the real column, while the widths and the print range count
                // displayed columns, so both indexes are kept.
                const int candidate = s.UseFixedWidth() ? s.FixedWidth() : MeasurePrintCell(rc, r).X;
                int& width = pd.MaxWidths[static_cast<size_t>(c)];
                // A cell shown across several columns does not widen any of them; its text has the
                // sum of their widths, and charging it to one column would make that one far too
                // wide.
                const TGridRect shown = ShownCellRange(c, r);
                if (candidate > width && shown.Right == shown.Left)
                    width = candidate;
            }
            ++r;
        }
        return 0;
    });
}

// Height in 0.1 mm without the line gaps and row spacing, which PrintCellRow adds. It comes from
// the screen height, the fixed height or the tallest cell in the printed columns, in that order of
// settings, with the fixed one looked at only when automatic row sizing is on.
int TExStringGrid::PrintRowHeight(int ARow)
{
    TPrintData& pd = printData();
    return withPrintJob(*this, pd, [&] {
        TPrintJob& job = *pd.Job;
        const TPrintSettings& s = *PrintSettings();
        // Only the last row is remembered, which serves repeated questions about the same row.
        // Anything that changes a row's contents or the font scale while a job runs must not count
        // on a new measurement here.
        if (job.CachedRow == ARow)
            return job.CachedHeight;
        if (s.NoAutoSizeRow())
            return nearest(RowHeights(ARow) * job.PixelToPaper) - 4;
        int height = 0;
        if (s.UseFixedHeight()) {
            height = s.FixedHeight();
        } else {
            // MeasurePrintCell sizes its font through MapFontHeight, which reads FontScale, so the
            // fitted scale has to be in place while the cells are measured. The former value
            // returns afterwards, as this may be called with another scale set.
            const double scaleBefore = pd.FontScale;
            pd.FontScale = job.FitScale;
            int last = 0;
            for (int c = pd.PrintRect.Left; c <= pd.PrintRect.Right; ++c) {
                const int rc = DisplayToRealCol(c);
                last = MeasurePrintCell(rc, ARow).Y;
                // Cells merged downwards are left out, because their content has the height of
                // several rows to itself.
                if (last > height && !IsYMergedCell(rc, ARow))
                    height = last;
            }
            pd.FontScale = scaleBefore;
            // When no cell counted, for example because each was merged downwards, the last one
            // measured decides, so that the row does not collapse to nothing.
            if (height <= 0)
                height = last;
            // An eighth more as air: 40 becomes 45.
            height += height >> 3;
            // The handler sees the height with that air added and has the last word. Its answer is
            // cached, so it is not asked again while this row stays the remembered one.
            if (OnPrintSetRowHeight)
                OnPrintSetRowHeight(this, ARow, height);
        }
        job.CachedRow = ARow;
        job.CachedHeight = height;
        return height;
    });
}

// The text a cell prints: none when a graphic shows the cell's state, the
// computed value of a formula, else the display text.
QString TExStringGrid::printCellText(int RealCol, int ARow)
{
    if (HasDataDrivenGraphic(RealCol, ARow))
        return {};
    QString text = GetFormattedCell(RealCol, ARow);
    // The computed value replaces the formula, and it may be of another kind than the formula was;
    // MeasurePrintCell and printCellContent therefore classify the returned text again.
    if (ClassifyCellText(text, EnableHTML()) == ctFormula)
        GetCellValueText(RealCol, ARow, text);
    return text;
}

// Returns the room the content needs in 0.1 mm, both values positive. ComputePrintColWidths uses X
// and PrintRowHeight uses Y, so a change here moves both the page layout and the drawing. Markup
// leaves early through its own renderer and does not reach OnCustomCellSize.
TPoint TExStringGrid::MeasurePrintCell(int ACol, int ARow)
{
    TPrintData& pd = printData();
    return withPrintJob(*this, pd, [&]() -> TPoint {
        TPrintJob& job = *pd.Job;
        const TPrintSettings& s = *PrintSettings();
        TCanvas* canvas = job.Canvas;
        QString text = printCellText(ACol, ARow);
        const int kind = ClassifyCellText(text, EnableHTML());
        const double f = job.PixelToPaper;
        // The job has a single slot for the saved font, which printCellContent uses as well.
        // Measuring a cell between the save and the restore there would overwrite it.
        job.SavedFont.Assign(*canvas->Font());
        if (kind == ctMarkup) {
            // With automatic widths the markup is laid out as if it had unlimited room, since the
            // column's width is what is being looked for.
            const int w = s.NoAutoSize() ? ColWidths(RealToDisplayCol(ACol)) + 12 : 65535;
            const int mode = canvas->SetMapMode(MM_TEXT);
            int width = 0, height = 0, anchors = 0, hit = 0;
            QString a, plain, fa, title, cid, cval, ctype;
            TRect hr, cr;
            const int fontHeight = canvas->Font()->Height();
            canvas->Font()->SetSize(s.Font()->Size());
            RenderMarkupText(canvas, text, {0, 0, w, 65535}, GridImages(), -1, -1, -1, -1, 0, false, true, false,
                             false, true, false, WordWrap(), false, job.DpiRatio, clBlue, clNone, clNone, 0x808080, a,
                             plain, fa, title, width, height, anchors, hit, hr, cr, cid, cval, ctype, nullptr, nullptr,
                             nullptr, bdLeftToRight);
            canvas->Font()->SetHeight(fontHeight);
            canvas->SetMapMode(mode);
            // Converted only after the logical mode is back, as DPtoLP works by the current
            // mapping.
            const TPoint extent = canvas->DPtoLP(TPoint{width, height});
            canvas->Font()->Assign(job.SavedFont);
            // A distance down the page is negative in logical units, so Y is negated to give a
            // positive height.
            return {extent.X, -extent.Y - nearest(job.LineGap * f)};
        }
        // Measured by its plain text in the cell's font; the line ends are changed to the carriage
        // returns that the line splitting below works on.
        if (kind == ctRichText) {
            QTextEdit rich;
            CellToRich(ACol, ARow, &rich);
            text = rich.toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
        }
        job.CellFont.Assign(*canvas->Font());
        job.CellFont.SetSize(job.PrintFontSize);
        TGridDrawState state;
        TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
        TAlignment ha = taLeftJustify;
        TVAlignment va = vtaTop;
        bool wrap = WordWrap();
        TCellGradientDirection gd = GradientVertical;
        TBrush brush;
        GetVisualProperties(ACol, ARow, state, true, false, false, &brush, colorTo, mirror, mirrorTo, &job.CellFont, ha,
                            va, wrap, gd);
        QueryWordWrap(ACol, ARow, wrap);
        canvas->Font()->Assign(job.CellFont);
        // Must follow the Assign, which brings the cell font's own height along; this one is in
        // 0.1 mm and includes the current font scale.
        canvas->Font()->SetHeight(MapFontHeight(job.CellFont.Size()));
        TPoint graphic{0, 0};
        if (s.PrintGraphics()) {
            const TPoint g = GetCellGraphicSize(ACol, ARow);
            graphic = {nearest(g.X * f), nearest(g.Y * f)};
        }
        // An empty cell is measured as if it held a short text, so a row of empty cells still gets
        // the height of one line.
        if (text.isEmpty())
            text = QStringLiteral("gh");
        TPoint size;
        // Wrapping needs a known width, and that exists only when the columns are not sized by
        // their content. A cell shown across several columns gets practically unlimited width, so
        // it is measured without wrapping.
        if (wrap && s.NoAutoSize()) {
            const int displayCol = DisplColIndex(ACol);
            const TGridRect shown = ShownCellRange(displayCol, ARow);
            const int w = shown.Right > shown.Left ? 65535 : pd.MaxWidths[static_cast<size_t>(displayCol)];
            TRect r{0, 0, w, 50};
            const int h = DrawText(canvas, text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            // The height comes back negative because the text runs down a y axis that grows
            // upwards.
            size = {w, -h};
        } else {
            int lines = 0;
            int widest = 0;
            QString rest = text;
            const bool multi = Multilinecells();
            do {
                // Without multi-line cells the whole text is taken at once and rest becomes empty,
                // so the loop runs exactly once; it also runs once for a text without line breaks.
                QString line = multi ? TakeFirstLine(rest, true) : std::exchange(rest, QString());
                if (URLShow() && !URLFull())
                    StripUrlScheme(line);
                widest = std::max(widest, canvas->TextWidth(line));
                ++lines;
            } while (!rest.isEmpty());
            // The graphic stands beside the text, so widths add up, while the height counts lines:
            // three lines of 42 need 126.
            size = {widest + graphic.X, canvas->TextHeight(QStringLiteral("gh")) * lines};
            int angle = 0;
            if (IsRotated(ACol, ARow, angle))
                size = rotatedExtent(size.X, size.Y, widest, angle);
        }
        // The graphic is the lower limit in both directions, which matters for a tall picture
        // beside one line of text.
        size.X = std::max(size.X, graphic.X);
        size.Y = std::max(size.Y, graphic.Y);
        // Restored before the handler is called, so that it gets the canvas with the font it had
        // on entry and not the cell's font.
        canvas->Font()->Assign(job.SavedFont);
        if (OnCustomCellSize)
            OnCustomCellSize(this, canvas, ACol, ARow, size, true);
        return size;
    });
}

// ---- drawing a row ------------------------------------------------------------------------

int TExStringGrid::PrintCellRow(int Y, int FirstCol, int LastCol, int ARow)
{
    TPrintData& pd = printData();
    return withPrintJob(*this, pd, [&] {
        TPrintJob& job = *pd.Job;
        const TPrintSettings& s = *PrintSettings();
        // The fitted scale covers the measuring and the drawing of this row, so both use the same
        // font size. It must be set before PrintRowHeight is called; afterwards it goes to 1, not
        // to an earlier value.
        pd.FontScale = job.FitScale;
        // Worked out even when nothing is drawn, since a counting pass needs it to find the page
        // breaks. A gap of 5, a row height of 45 and no spacing give 55.
        const int total = 2 * job.LineGap + PrintRowHeight(ARow) + s.RowSpacing();
        const int page = job.PageIndex + 1;
        // PageIndex starts at 0 and the page range at 1. Rows of pages outside the range still
        // return their height, so the pages inside it break at the same places.
        if (job.Drawing() && page >= p->printPageFrom && page <= p->printPageTo)
            for (int c = FirstCol; c <= LastCol; ++c)
                if (IsPrintColumn(c))
                    printCell(c, ARow, Y, total, c == FirstCol);
        pd.FontScale = 1.0;
        return total;
    });
}

// Works out the rectangle and the border pen of one displayed cell, then draws the content and,
// over it, the borders. ACol counts displayed columns and indexes the widths and indents, while
// the queries about the cell take the real column.
void TExStringGrid::printCell(int ACol, int ARow, int Y, int Total, bool FirstInCall)
{
    TPrintData& pd = printData();
    TPrintJob& job = *pd.Job;
    const TPrintSettings& s = *PrintSettings();
    TCanvas* canvas = job.Canvas;
    const double f = job.PixelToPaper;
    // A merged range prints over its shown columns, from its first shown cell,
    // with its base cell's content also when the base column is hidden.
    const int rc = DisplayToRealCol(ACol);
    const TGridRect shown = ShownCellRange(ACol, ARow);
    // The number of further columns and rows of the merged range that lie after this cell. In a
    // range over columns 2 to 4, column 2 has 2, column 3 has 1 and column 4 has 0.
    const TPoint ext{shown.Right - ACol, shown.Bottom - ARow};
    int width = 0;
    for (int k = 0; k <= ext.X && ACol + k < static_cast<int>(pd.MaxWidths.size()); ++k)
        width += pd.MaxWidths[static_cast<size_t>(ACol + k)] + job.ColumnGap;
    // A further row of a merged range is not measured; its height comes from the screen height.
    // With 24 pixels, a factor of 2.5, a line gap of 5 and no spacing it is 50 + 6 + 10 = 66.
    auto rowTerm = [&](int Row) {
        const int h = static_cast<int>(std::trunc((RowHeights(Row) - 4) * f));
        return h + (h >> 3) + 2 * job.LineGap + s.RowSpacing();
    };
    int height = Total;
    // When rows follow the screen, the first row of the range is counted by the same formula as
    // the rest. Otherwise Total already stands for it and only the rows below are added.
    if (s.NoAutoSizeRow() && ext.Y > 0) {
        height = 0;
        for (int r = ARow; r <= ARow + ext.Y; ++r)
            height += rowTerm(r);
    } else {
        for (int r = ARow + 1; r <= ARow + ext.Y; ++r)
            height += rowTerm(r);
    }
    const TRect cellRect{pd.Indents[static_cast<size_t>(ACol)], Y, pd.Indents[static_cast<size_t>(ACol)] + width,
                         Y - height};

    job.SavedPen.Assign(*canvas->Pen());
    TCellBorders borders;
    switch (s.Borders()) {
    case pbSingle:
    case pbDouble:
        borders = {cbTop, cbLeft, cbRight, cbBottom};
        break;
    case pbHorizontal:
    case pbAroundHorizontal:
        borders = {cbTop, cbBottom};
        break;
    case pbVertical:
    case pbAroundVertical:
        borders = {cbLeft, cbRight};
        break;
    default:
        break;
    }
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(s.BorderColor());
    // The setting gives the starting point; the query gets the pen and the border set of this one
    // cell and can change either. Settings not listed above start with no cell lines at all.
    QueryCellPrintBorder(rc, ARow, canvas->Pen(), borders);
    TPen borderPen;
    borderPen.Assign(*canvas->Pen());
    // Only the first shown cell of a range draws content, in a rectangle that covers the range.
    // Its other cells go on to the borders, where each adds its own part of the outline.
    if (shown.Left == ACol && shown.Top == ARow)
        printCellContent(ACol, BaseCell(rc, ARow).X, ARow, cellRect, Total, ext);
    // Drawing the content can change the pen: a progress graphic leaves it black. The borders need
    // the one set up by the query.
    canvas->Pen()->Assign(borderPen);
    printCellBorders(ACol, ARow, cellRect, Y, Total, borders, ext, FirstInCall);
    canvas->Pen()->Assign(job.SavedPen);
}

// Draws in layers: background, text, cell graphic, and finally whatever OnCustomCellDraw adds. R
// covers the whole merged range, while Total is the height of the first row alone and Ext says how
// far the range goes on.
void TExStringGrid::printCellContent(int ACol, int RealCol, int ARow, const TRect& R, int Total, TPoint Ext)
{
    TPrintData& pd = printData();
    TPrintJob& job = *pd.Job;
    const TPrintSettings& s = *PrintSettings();
    TCanvas* canvas = job.Canvas;
    const double f = job.PixelToPaper;

    job.SavedFont.Assign(*canvas->Font());
    job.SavedBrush.Assign(*canvas->Brush());
    job.CellBrush.Assign(*canvas->Brush());
    job.CellFont.Assign(*canvas->Font());
    job.CellFont.SetSize(job.PrintFontSize);
    // Starts from a solid brush whatever style the canvas had, before the cell's own properties
    // are applied to it.
    job.CellBrush.SetStyle(bsSolid);
    TGridDrawState state;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool wrap = WordWrap();
    TCellGradientDirection gd = GradientVertical;
    GetVisualProperties(RealCol, ARow, state, true, false, false, &job.CellBrush, colorTo, mirror, mirrorTo,
                        &job.CellFont, ha, va, wrap, gd);
    QueryWordWrap(RealCol, ARow, wrap);
    canvas->Brush()->Assign(job.CellBrush);
    canvas->Font()->Assign(job.CellFont);
    // Follows the Assign for the same reason as in MeasurePrintCell; both must size the font
    // alike, or the text would not fit the room measured for it.
    canvas->Font()->SetHeight(MapFontHeight(job.CellFont.Size()));
    QString text = printCellText(RealCol, ARow);
    const int kind = ClassifyCellText(text, EnableHTML());

    // Background, kept off the lines of the borders.
    {
        const int penWidth = canvas->Pen()->Width();
        TRect back = R;
        // Moves the left and upper edges inwards by two pen widths; inwards from the top means a
        // smaller y.
        back.Left += 2 * penWidth;
        back.Top -= 2 * penWidth;
        TPen pen;
        pen.Assign(*canvas->Pen());
        canvas->Pen()->SetWidth(1);
        FillGradient(canvas, colorTo, canvas->Brush()->Color(), 64, back, gd == GradientHorizontal);
        canvas->Pen()->Assign(pen);
        // FillGradient works with the canvas's own brush, so the cell's brush is put back before
        // anything reads its colour again.
        canvas->Brush()->Assign(job.CellBrush);
    }

    TAlignment align = ha;
    TVAlignment valign = va;
    ComputeCellAlignment(RealCol, ARow, align, valign);
    // The step for several lines, with an eighth of air: a text height of 40 without spacing gives
    // 45.
    int lineHeight = canvas->TextHeight(QStringLiteral("gh")) + s.RowSpacing();
    lineHeight += lineHeight >> 3;

    // The graphic's place, and the room it leaves the text.
    TRect textRect = R;
    TCellGraphic* graphic = GetCellGraphic(RealCol, ARow);
    TRect graphicRect;
    const bool printGraphic = graphic && s.PrintGraphics();
    if (printGraphic) {
        TPoint size;
        MeasureCellGraphicInCell(RealCol, ARow, R.Right - R.Left, R.Top - R.Bottom, f, size);
        // The group draws its texts itself from the cell, so printing them here would show them
        // twice.
        if (graphic->CellType == ctRadio)
            text.clear();
        graphicRect = placePrintedGraphic(*graphic, nearest(size.X * f), nearest(size.Y * f), R, align,
                                          text.isEmpty(), f, textRect);
    }

    // Text must not fill its own background, or it would cover the gradient behind it.
    canvas->Brush()->SetStyle(bsClear);
    const unsigned alignFlag = align == taRightJustify ? DT_RIGHT : align == taCenter ? DT_CENTER : 0;
    // The right edge of the last column of this band, read as the start of the column after it;
    // Indents therefore needs one entry more than the band's last column. It replaces a right edge
    // that lies beyond the page width.
    const int pageRight = pd.Indents[static_cast<size_t>(job.BandLast) + 1];
    // The order of the cases matters: markup and rich text have their own renderers and ignore
    // rotation, a rotated text is never wrapped, and only what remains is told apart by its number
    // of lines.
    if (kind == ctMarkup || kind == ctRichText) {
        TRect box = textRect;
        if (kind == ctMarkup) {
            box.Right -= job.HalfCharWidth + nearest(2 * f);
            box.Bottom -= nearest(job.LineGap * f);
        }
        // The renderers work in pixels with a point size, so the fitted scale has to be multiplied
        // in here; the fraction is cut off, and 10 points at 0.85 become 8.
        inDevicePixels(canvas, box, static_cast<int>(job.CellFont.Size() * job.FitScale), [&](const TRect& device) {
            if (kind == ctMarkup) {
                int width = 0, height = 0, anchors = 0, hit = 0;
                QString a, plain, fa, title, cid, cval, ctype;
                TRect hr, cr;
                RenderMarkupText(canvas, text, device, GridImages(), -1, -1, -1, -1, 0, false, false, false, false,
                                 true, false, wrap, false, job.DpiRatio, clBlue, clNone, clNone, 0x808080, a, plain,
                                 fa, title, width, height, anchors, hit, hr, cr, cid, cval, ctype, nullptr, nullptr,
                                 nullptr, bdLeftToRight);
            } else {
                DrawRichTextCell(RealCol, ARow, device, canvas);
            }
        });
    } else if (int angle = 0; IsRotated(RealCol, ARow, angle)) {
        TRect r = textRect;
        r.Left += job.HalfCharWidth;
        r.Right -= job.HalfCharWidth;
        r.Top -= job.LineGap;
        // With the usual factor of -10 this gives the angle unchanged, so 90 stays 90; with a
        // factor of 10 it becomes -90.
        drawRotatedLine(canvas, r, text, -printEscapementFactor() * angle / 10, align, valign);
    } else if (wrap && s.NoAutoSize()) {
        TRect r = textRect;
        if (r.Right > job.PageWidth)
            r.Right = pageRight;
        r.Left += nearest(2 * f);
        if (align != taRightJustify)
            r.Left += job.HalfCharWidth;
        if (align != taLeftJustify)
            r.Right -= job.HalfCharWidth;
        DrawText(canvas, text, r, DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX | alignFlag);
    } else if (CountTextLines(text, Multilinecells()) == 1) {
        // The lower edge comes from the row's height and not from textRect, and is then extended
        // for merged rows.
        TRect r{textRect.Left, textRect.Top, textRect.Right, textRect.Top - Total - s.RowSpacing()};
        if (r.Right > job.PageWidth)
            r.Right = pageRight;
        if (URLShow() && !URLFull())
            StripUrlScheme(text);
        // Each further row is taken to be as high as this one, which places a centred or
        // bottom-aligned text within the whole range.
        if (Ext.Y > 0)
            r.Bottom -= Ext.Y * (s.RowSpacing() + Total);
        // The range's right edge is where the column after it starts: from column 2 with two
        // further columns that is entry 5. The limit keeps a range at the end of the grid inside
        // the vector.
        if (Ext.X > 0)
            r.Right = pd.Indents[static_cast<size_t>(std::min<int>(ACol + Ext.X + 1, pd.Indents.size() - 1))];
        // In this mode the text starts at the grid's text offset and is cut with an ellipsis where
        // it does not fit, and the vertical alignment is not used.
        if (EnhTextSize() && s.NoAutoSize()) {
            const TPoint offset = XYOffset();
            TRect line{textRect.Left + offset.X, textRect.Top + offset.Y, r.Right, r.Bottom};
            DrawText(canvas, text, line, DT_END_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX | DT_SINGLELINE | alignFlag);
        } else {
            if (align == taLeftJustify)
                r.Left += job.HalfCharWidth;
            else if (align == taRightJustify)
                r.Right -= job.HalfCharWidth;
            r.Top -= job.LineGap;
            const unsigned vflag = valign == vtaCenter ? DT_VCENTER : valign == vtaBottom ? DT_BOTTOM : 0;
            DrawText(canvas, text, r, DT_EDITCONTROL | DT_NOPREFIX | DT_SINGLELINE | alignFlag | vflag);
        }
    } else {
        const int lines = CountTextLines(text, true);
        int v = 0;
        // Moves the block of lines down within a single cell. With Total 130 and two lines of 45,
        // centring gives (130 - 90) / 2 = 20 and bottom alignment 40. In a merged range the lines
        // start at the top.
        if (Ext.X == 0 && Ext.Y == 0) {
            if (valign == vtaCenter)
                v = (Total - (lineHeight - s.RowSpacing()) * lines) / 2;
            else if (valign == vtaBottom)
                v = Total - (lineHeight - s.RowSpacing()) * lines;
        }
        int top = textRect.Top - v;
        QString rest = text;
        while (!rest.isEmpty()) {
            const QString line = TakeFirstLine(rest, true);
            const int lw = canvas->TextWidth(line);
            const int x = align == taLeftJustify    ? textRect.Left + job.HalfCharWidth
                          : align == taRightJustify ? textRect.Right - job.HalfCharWidth - lw
                                                    : textRect.Left + (textRect.Right - textRect.Left - lw) / 2;
            // Clipped to the whole cell, so lines that run past the row's height do not reach the
            // neighbours.
            canvas->TextRect(R, x, top, line);
            top -= lineHeight - s.RowSpacing();
        }
    }

    // Drawn after the text, so the graphic lies on top where they share the space. The brush was
    // cleared for the text and has to be solid again, as the graphics use it for their background.
    if (printGraphic) {
        canvas->Brush()->SetStyle(bsSolid);
        printCellGraphic(RealCol, ARow, graphicRect, R);
    }
    // Put back before the handler runs, so that it starts from the canvas's own font and brush and
    // not from those of the cell.
    canvas->Font()->Assign(job.SavedFont);
    canvas->Brush()->Assign(job.SavedBrush);

    if (OnCustomCellDraw) {
        inDevicePixels(canvas, TRect{R.Left, R.Top, R.Right, R.Top - Total}, s.Font()->Size(),
                       [&](const TRect& device) {
                           OnCustomCellDraw(this, canvas, RealCol, ARow, TGridDrawState(), device);
                       });
    }
}

// The screen's painters draw in pixels with y growing downwards: a graphic
// they paint is drawn on a bitmap of its size in screen pixels, filled with
// the cell's brush colour, at the print canvas's resolution (a whole multiple
// of it, so that pixel-exact lines stay whole), and the bitmap is stretched
// into the printed rectangle.
template <typename Paint>
static void printThroughScreenPainter(TCanvas* Canvas, const TRect& Box, double F, const TFont& Font, Paint&& Run)
{
    const TRect corners = Canvas->LPtoDP(Box);
    const int deviceWidth = std::abs(corners.Right - corners.Left);
    const int deviceHeight = std::abs(corners.Bottom - corners.Top);
    const int width = std::max(1, nearest(std::abs(Box.Right - Box.Left) / F));
    const int height = std::max(1, nearest(std::abs(Box.Top - Box.Bottom) / F));
    // A box smaller than one device pixel in either direction draws nothing, and the division
    // below needs no such case.
    if (deviceWidth <= 0 || deviceHeight <= 0)
        return;
    // The smaller ratio wins, so the image does not exceed the target in either direction. A
    // graphic of 20 by 20 pixels on 130 by 130 device pixels is painted at 6 times its size and
    // stretched the rest of the way. The limit of 8 bounds the image's memory.
    const int scale = std::clamp(std::min(deviceWidth / width, deviceHeight / height), 1, 8);
    const TColor background = Canvas->Brush()->Color();
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    {
        // The block ends the painting before the image is handed to the bitmap.
        TCanvas onImage(&image);
        // Lets the painter go on working in screen pixels, while lines and texts come out at the
        // finer resolution.
        if (QPainter* painter = onImage.painter())
            painter->scale(scale, scale);
        onImage.Font()->Assign(Font);
        onImage.Brush()->SetColor(background);
        Run(&onImage, TRect{0, 0, width, height});
    }
    TBitmap bitmap;
    bitmap.setImage(image);
    StretchBitmapToCanvas(Canvas, Box, &bitmap);
}

// Needs a running job and the cell's graphic, which printCellContent has both made sure of. Check
// marks are drawn as frame controls, pictures are stretched directly, and the remaining kinds go
// through the screen's painters on an image.
void TExStringGrid::printCellGraphic(int RealCol, int ARow, const TRect& GraphicRect, const TRect& CellRect)
{
    TPrintJob& job = *printData().Job;
    TCanvas* canvas = job.Canvas;
    const double f = job.PixelToPaper;
    TCellGraphic& g = *GetCellGraphic(RealCol, ARow);
    const TRect corners = canvas->LPtoDP(GraphicRect);
    const TRect device{std::min(corners.Left, corners.Right), std::min(corners.Top, corners.Bottom),
                       std::max(corners.Left, corners.Right), std::max(corners.Top, corners.Bottom)};
    if (isCheckKind(g.CellType)) {
        bool checked = false;
        shownCheckBoxState(RealCol, ARow, checked);
        platform::FrameStates states;
        if (checked)
            states |= platform::fsChecked;
        if (ControlLook()->ControlStyle() == csFlat)
            states |= platform::fsFlat;
        // The rectangle was converted above under the logical mapping, so the control can be drawn
        // in pixels here.
        const int mode = canvas->SetMapMode(MM_TEXT);
        platform::DrawFrameControl(canvas, device,
                                   g.CellType == ctRadioButton ? platform::FrameKind::RadioButton
                                                               : platform::FrameKind::CheckBox,
                                   states);
        canvas->SetMapMode(mode);
        return;
    }
    // The kinds the screen paints, through the screen's own painters.
    const auto screenPainted = [&](const TRect& Box) {
        // The grid's own font, which the graphic was measured with, in the
        // cell's text colour.
        TFont font;
        font.Assign(Font());
        font.SetColor(job.CellFont.Color());
        printThroughScreenPainter(canvas, Box, f, font, [&](TCanvas* OnImage, const TRect& R) {
            TRect whole = R;
            drawGraphicKind(OnImage, RealCol, ARow, g, whole, R, R, TGridDrawState());
        });
    };
    switch (g.CellType) {
    case ctBitmap:
        // The variant may hold something other than a graphic, or a null pointer; both print
        // nothing. A TBitmap is copied pixel by pixel, and other graphics draw themselves.
        if (auto* graphic = std::get_if<TGraphic*>(&g.CellBitmap); graphic && *graphic) {
            if (const auto* bitmap = dynamic_cast<const TBitmap*>(*graphic))
                StretchBitmapToCanvas(canvas, GraphicRect, bitmap);
            else
                canvas->StretchDraw(GraphicRect, *graphic);
        }
        break;
    case ctIcon:
        if (auto* graphic = std::get_if<TGraphic*>(&g.CellIcon))
            canvas->StretchDraw(GraphicRect, *graphic);
        break;
    case ctNode: {
        const TColor before = canvas->Brush()->Color();
        const int cx = (GraphicRect.Left + GraphicRect.Right) / 2;
        const int cy = (GraphicRect.Top + GraphicRect.Bottom) / 2;
        canvas->Brush()->SetColor(CellNode()->NodeColor());
        // A fixed box of 20 by 20 units, or 2 mm, around the middle of the graphic's rectangle,
        // whatever the size of that rectangle.
        canvas->Rectangle(cx - 10, cy + 10, cx + 10, cy - 10);
        canvas->MoveTo(cx - 8, cy);
        canvas->LineTo(cx + 8, cy);
        // The second stroke makes a plus out of the minus.
        if (g.CellBoolean) {
            canvas->MoveTo(cx, cy + 8);
            canvas->LineTo(cx, cy - 8);
        }
        canvas->Brush()->SetColor(before);
        break;
    }
    case ctImageList:
    case ctDataImage:
        if (TImageList* images = GridImages()) {
            // A data image takes its index from the number in the cell, the other kind from the
            // graphic itself.
            const int index = g.CellType == ctDataImage ? Ints(RealCol, ARow) : g.CellIndex;
            TBitmap bitmap(images->Width(), images->Height());
            // The bitmap is copied opaque, so the transparent parts of the image must already show
            // the cell's colour.
            bitmap.image().fill(ToQColor(canvas->Brush()->Color()));
            {
                TCanvas onImage(&bitmap.image());
                images->Draw(&onImage, 0, 0, index);
            }
            StretchBitmapToCanvas(canvas, GraphicRect, &bitmap);
        }
        break;
    case ctProgress:
        // From the graphic to the cell's right edge, a little taller than the
        // graphic but never past the cell.
        screenPainted({GraphicRect.Left, std::min(CellRect.Top, GraphicRect.Top + nearest(2 * f)), CellRect.Right,
                       std::max(CellRect.Bottom, GraphicRect.Bottom - nearest(4 * f))});
        canvas->Pen()->SetColor(clBlack);
        break;
    case ctRadio:
        // The group lays its buttons and texts out in the cell, as on screen.
        screenPainted({GraphicRect.Left, GraphicRect.Top, CellRect.Right, GraphicRect.Bottom});
        break;
    case ctProgressPie:
    case ctImages:
    case ctPicture:
    case ctFilePicture:
    case ctInterface:
        screenPainted(GraphicRect);
        break;
    default:
        break;
    }
}

// The page's y axis grows upwards, so a turned font's escapement counts the
// other way round than on the screen: -10 per degree turns printed text as the
// screen turns it. Printer drivers that turn landscape pages themselves turn
// it once more, except those whose landscape turn is 270 degrees.
int TExStringGrid::printEscapementFactor()
{
    // Only a real print asks the driver; previews and counting use the plain factor. Job is read
    // without a check, so this may be called only while one is running.
    if (printData().Job->Mode == pmPrint && PrinterDriverFix())
        return PrinterLandscapeAngle() == 270 ? -10 : 10;
    return -10;
}

// Draws the lines of one cell with the pen that printCell prepared. Each cell of a merged range
// comes here, and the choice of sides below makes their lines add up to one outline.
void TExStringGrid::printCellBorders(int ACol, int ARow, TRect R, int Y, int Total, TCellBorders Borders,
                                     TPoint Ext, bool FirstInCall)
{
    TPrintData& pd = printData();
    TPrintJob& job = *pd.Job;
    TCanvas* canvas = job.Canvas;
    const TPrintSettings& s = *PrintSettings();
    const TGridRect shown = ShownCellRange(ACol, ARow);
    const bool xMerged = shown.Right > shown.Left;
    const bool yMerged = shown.Bottom > shown.Top;
    // In a range over columns 2 to 4 of one row, column 2 keeps all four sides, and its rectangle
    // spans the range. Column 3 loses left and right, and column 4 loses only its left, so no line
    // crosses the inside.
    if (xMerged || yMerged) {
        const bool base = shown.Left == ACol && shown.Top == ARow;
        if (!base && Ext.X > 0)
            Borders = Borders - TCellBorders{cbLeft, cbRight};
        if (!base && Ext.Y > 0)
            Borders = Borders - TCellBorders{cbTop, cbBottom};
        // The last row or column of a range has nothing after it, so the side towards the rest of
        // the range is the one to leave out.
        if (yMerged && Ext.Y == 0)
            Borders.Exclude(cbTop);
        if (xMerged && Ext.X == 0)
            Borders.Exclude(cbLeft);
    }
    const int width = canvas->Pen()->Width();
    // On paper a pen width in pixels is turned into 0.1 mm, so 2 pixels at 2.5 units each become
    // 5; a preview keeps the number as it is.
    const int penWidth = job.Mode == pmPrint ? nearest(width * job.PixelToPaper) : width;
    canvas->Pen()->SetWidth(penWidth);
    // A rectangle that would run into the footer is cut to this row's height and gets no closing
    // line at the bottom.
    if (R.Bottom < job.PageBottom + s.FooterSize()) {
        R.Bottom = Y - Total;
        Borders.Exclude(cbBottom);
    }
    // The same limit as for the text: a cell that passes the page width ends with the last column
    // of the band.
    if (R.Right > job.PageWidth)
        R.Right = pd.Indents[static_cast<size_t>(job.BandLast) + 1];
    auto line = [&](int X1, int Y1, int X2, int Y2) {
        canvas->MoveTo(X1, Y1);
        canvas->LineTo(X2, Y2);
    };
    if (Borders.Contains(cbLeft)) {
        // Except for the first cell of the row, the left line is moved out by one pen width.
        const int x = FirstInCall ? R.Left : R.Left - penWidth;
        line(x, R.Top, x, R.Bottom);
    }
    if (Borders.Contains(cbRight))
        line(R.Right, R.Top, R.Right, R.Bottom);
    if (Borders.Contains(cbTop))
        line(R.Left, R.Top, R.Right, R.Top);
    if (Borders.Contains(cbBottom))
        line(R.Left, R.Bottom, R.Right, R.Bottom);
}
