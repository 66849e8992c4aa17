// TExStringGrid: the print engine. One pass lays the print rectangle out on
// pages in 0.1 mm (y growing upwards from the page top): printed column
// widths, optionally scaled to the page width, bands of columns that fit the
// page, the rows of each band on pages, repeated fixed rows and columns,
// header and footer texts and page outlines. Counting passes (modes 2 and 3)
// draw nothing; a drawing pass draws only the pages in the page range.

#include "grid/services/printing/ExGridPrintJob.h"

#include "grid/engine/ExGridPrintSettings.h"
#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/markup/EsgHTMLE.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilText.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/text/StringList.h"
#include "platform/print/Printer.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace {

// The two tests let the header and footer code ask in one call whether an item sits in the top or
// bottom row. ppNone passes neither, so such an item reserves no height.
bool isTop(TPrintPosition Pos) { return Pos == ppTopLeft || Pos == ppTopRight || Pos == ppTopCenter; }
bool isBottom(TPrintPosition Pos) { return Pos == ppBottomLeft || Pos == ppBottomRight || Pos == ppBottomCenter; }

// The wall clock as days since 30 December 1899 with the time as fraction.
TDateTime clockNowValue()
{
    // The clock is read once, so day count and fraction belong to the same moment. Noon on the
    // second day after the base date gives 2 + 43200000 / 86400000 = 2.5.
    const QDateTime now = Now();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// Two texts with a blank between them when both have one.
QString JoinWithBlank(const QString& A, const QString& B)
{
    if (A.isEmpty())
        return B;
    return B.isEmpty() ? A : A + QLatin1Char(' ') + B;
}

// The page's title lines as one text, a line break between lines.
QString titleText(const TStringList& Lines)
{
    QStringList lines;
    for (int i = 0; i < Lines.Count(); ++i)
        lines << Lines.Strings(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Draws or measures markup into a device rectangle in MM_TEXT with the
// canvas font at Points; answers the size in device pixels.
TSize renderMarkup(TCanvas* Canvas, const QString& Text, const TRect& DeviceRect, int Points, bool MeasureOnly,
                   double ImageScale)
{
    // The caller works in 0.1 mm while the markup rectangle is in device pixels, so the mapping is
    // switched for the call and put back before returning.
    const int mode = Canvas->SetMapMode(MM_TEXT);
    // The height is kept rather than the size because callers set the font through MapFontHeight,
    // and that exact height must be back for the text drawn afterwards.
    const int height = Canvas->Font()->Height();
    Canvas->Font()->SetSize(Points);
    QString anchor, plain, focusAnchor, anchorTitle, controlId, controlValue, controlType;
    int width = 0, textHeight = 0, anchors = 0, hitIndex = 0;
    TRect hitRect, controlRect;
    RenderMarkupText(Canvas, Text, DeviceRect, nullptr, -1, -1, -1, -1, 0, false, MeasureOnly, false, false, true,
                     false, false, false, ImageScale, clBlue, clNone, clNone, 0x808080, anchor, plain, focusAnchor,
                     anchorTitle, width, textHeight, anchors, hitIndex, hitRect, controlRect, controlId, controlValue,
                     controlType, nullptr, nullptr, nullptr, bdLeftToRight);
    Canvas->Font()->SetHeight(height);
    Canvas->SetMapMode(mode);
    return {width, textHeight};
}

// The page corners as the canvas gives them: device pixels of the preview
// rectangle turned into 0.1 mm.
TRect logicalRect(const TCanvas* Canvas, const TRect& R) { return Canvas->DPtoLP(R); }

} // namespace

// ---- which cells print ---------------------------------------------------------------

bool TExStringGrid::IsPrintColumn(int ACol) const
{
    // Without a running pass, or when the whole grid prints, no column is left out. This keeps the
    // test usable outside PrintPages, where Job may be null.
    const TPrintJob* job = printData().Job;
    if (!job || !job->SelectedOnly)
        return true;
    // Selected separate rows print over their full width, so the column test passes for each
    // column. Fixed columns pass when the settings ask for them whatever the selection.
    if (MouseActions()->DisjunctRowSelect() || (ACol < FixedCols() && PrintSettings()->FixedCellsAlways()))
        return true;
    if (MouseActions()->DisjunctColSelect())
        return ColSelect(ACol);
    // Both ends of the selection belong to it: with Left 2 and Right 4, columns 2, 3 and 4 print.
    return ACol >= Selection().Left && ACol <= Selection().Right;
}

bool TExStringGrid::IsPrintRow(int ARow)
{
    const TPrintJob* job = printData().Job;
    if (!job || !job->SelectedOnly)
        return true;
    if (ARow < FixedRows() && PrintSettings()->FixedCellsAlways())
        return true;
    // With a persistent row selection the row number is turned from display to real numbering
    // before the lookup; otherwise the display row is used as it is.
    if (MouseActions()->DisjunctRowSelect())
        return RowSelect(MouseActions()->RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow);
    return ARow >= Selection().Top && ARow <= Selection().Bottom;
}

// ---- the pass --------------------------------------------------------------------------

int TExStringGrid::PrintPages(TCanvas* Canvas, int Mode, bool SelectedOnly, int TotalPages)
{
    // Sets up a job on the stack, measures fonts and page, fixes the column widths and then runs
    // printBand until the columns are used up. The helpers reach the job through printData().Job,
    // so they may run only while this method is active.
    TPrintData& pd = printData();
    const TPrintSettings& s = *PrintSettings();
    TPrintJob job;
    job.Canvas = Canvas;
    job.Mode = Mode;
    job.SelectedOnly = SelectedOnly;
    job.TotalPages = TotalPages;
    // The destructor puts the former job back on each way out, exceptions included. Otherwise Job
    // would point at a dead local, and a pass started from an event handler would leave the outer
    // pass without its own job.
    struct Leave {
        TPrintData& Data;
        TPrintJob* Before;
        ~Leave()
        {
            Data.Job = Before;
            Data.FontScale = 1.0;
        }
    } leave{pd, pd.Job};
    pd.Job = &job;
    // The vectors must have room for each column and the right edge of the last one before they
    // are indexed below. They grow but do not shrink.
    pd.Fit(ColCount());

    Canvas->SetMapMode(MM_TEXT);
    job.DpiRatio = Canvas->LogPixelsX() / static_cast<double>(platform::ScreenPixelsPerInch);
    // From here on lengths are 0.1 mm and y is negative below the page top. Fonts, pens and page
    // size that follow depend on this mapping.
    Canvas->SetMapMode(MM_LOMETRIC);
    pd.FontScale = 1.0;

    Canvas->Pen()->SetColor(clBlack);
    Canvas->Pen()->SetStyle(s.BorderStyle());
    // In 0.1 mm units the double border is drawn with a 1 mm pen, the others with 0.2 mm.
    Canvas->Pen()->SetWidth(s.Borders() == pbDouble ? 10 : 2);

    // The three fonts are measured one after the other on the canvas. The cell font comes last on
    // purpose: the line gap and half character width are taken from it, and it stays selected for
    // what follows.
    Canvas->Font()->Assign(*s.HeaderFont());
    Canvas->Font()->SetHeight(MapFontHeight(s.HeaderFont()->Size()));
    job.HeaderTextHeight = Canvas->TextHeight(QStringLiteral("gh"));
    Canvas->Font()->Assign(*s.FooterFont());
    Canvas->Font()->SetHeight(MapFontHeight(s.FooterFont()->Size()));
    job.FooterTextHeight = Canvas->TextHeight(QStringLiteral("gh"));
    Canvas->Font()->Assign(*s.Font());
    job.PrintFontSize = s.Font()->Size();
    Canvas->Font()->SetHeight(MapFontHeight(job.PrintFontSize));
    job.CellTextHeight = Canvas->TextHeight(QStringLiteral("gh")) & 0xFFFF;
    // An eighth of the text height: a cell text height of 40 gives a gap of 5.
    job.LineGap = job.CellTextHeight >> 3;
    job.HalfCharWidth = Canvas->TextWidth(QStringLiteral("g")) / 2;

    // PageBottom is a negative coordinate, about -2970 for a page 297 mm high. The page count for
    // the printer takes PrevRect as it stands, while both preview modes convert it from device
    // pixels first.
    if (Mode == pmPrint) {
        const TRect clip = Canvas->ClipRect();
        job.PageWidth = clip.Right - clip.Left;
        job.PageBottom = clip.Bottom;
    } else if (Mode == pmCountPrint) {
        job.PageWidth = pd.PrevRect.Right - pd.PrevRect.Left;
        job.PageBottom = -pd.PrevRect.Bottom - pd.PrevRect.Top;
    } else {
        const TRect r = logicalRect(Canvas, pd.PrevRect);
        job.PageWidth = r.Right - r.Left;
        job.PageBottom = r.Bottom - r.Top;
    }
    pd.PageRect = {0, 0, job.PageWidth, job.PageBottom};

    // The resolution cancels out, leaving 254 / 96, about 2.65 tenths of a millimetre for one
    // pixel at 96 per inch on whatever device.
    job.PixelToPaper = 254.0 / Canvas->LogPixelsX() * (Canvas->LogPixelsX() / 96.0);
    // Fixed widths get no gap; otherwise each column carries its spacing plus 2 mm.
    job.ColumnGap = s.UseFixedWidth() ? 0 : s.ColumnSpacing() + 20;
    job.FitScale = 1.0;

    // The fit below sums and scales MaxWidths, so the widths have to be in place first.
    ComputePrintColWidths();
    const TGridRect& rect = pd.PrintRect;
    // Gaps keep their size and only the widths are scaled. With page width 2100, margins of 100
    // and four columns of 600 with gap 25, w is 2500 and v is 100, so the factor is (1900 - 100) /
    // (2500 - 100) = 0.75 and each column becomes 450.
    if (s.FitToPage() != fpNever) {
        long long w = 0;
        for (int c = rect.Left; c <= rect.Right; ++c)
            w += pd.MaxWidths[static_cast<size_t>(c)] + job.ColumnGap;
        const long long v = static_cast<long long>(rect.Right - rect.Left + 1) * job.ColumnGap;
        // Equal sums mean that all widths together are 0; the factor then stays 1 and the division
        // by zero is avoided.
        if (w != v)
            job.FitScale = static_cast<double>(job.PageWidth - s.RightSize() - s.LeftSize() - v) / (w - v);
        // fpShrink drops a factor that would enlarge, fpGrow one that would reduce, and the
        // columns keep their own widths.
        if ((job.FitScale > 1 && s.FitToPage() == fpShrink) || (job.FitScale < 1 && s.FitToPage() == fpGrow))
            job.FitScale = 1.0;
        // The handler is asked only when there is something to scale. With no handler the computed
        // factor stands; a refusal puts it back to 1.
        if (s.FitToPage() == fpCustom && job.FitScale != 1.0) {
            bool allow = true;
            if (OnFitToPage)
                OnFitToPage(this, job.FitScale, allow);
            if (!allow)
                job.FitScale = 1.0;
        }
        // Cutting off the fraction keeps rounding from pushing the columns past the page width the
        // factor was computed for.
        if (job.FitScale != 1.0)
            for (int c = rect.Left; c <= rect.Right; ++c)
                pd.MaxWidths[static_cast<size_t>(c)] =
                    static_cast<int>(std::trunc(pd.MaxWidths[static_cast<size_t>(c)] * job.FitScale));
    }
    // Raised after the fit, so the handler sees final widths and nothing rescales them later.
    if (OnPrintSetColumnWidth)
        for (int c = rect.Left; c <= rect.Right; ++c)
            OnPrintSetColumnWidth(this, c, pd.MaxWidths[static_cast<size_t>(c)]);

    job.BandFirst = job.BandLast = rect.Left;
    job.PageIndex = 0;
    job.BandNumber = 0;
    job.CachedRow = -1;
    job.MultiBand = false;
    bool cancelled = false;
    // The loop ends because printBand moves BandLast past at least one column each time. A
    // rectangle with Right below Left prints no band and gives 0 pages.
    while (job.BandLast <= rect.Right && !cancelled)
        printBand(cancelled);
    return job.PageIndex;
}

// Sets how much room header and footer take from the page; the row loop starts below the one and
// stops above the other. With MeasureMarkup the header is really drawn in a drawing pass, since
// its height comes back from DrawPrintHeaderFooter.
void TExStringGrid::computePrintHeaderFooterHeights(bool MeasureMarkup)
{
    TPrintJob& job = *printData().Job;
    const TPrintSettings& s = *PrintSettings();
    const int titleLines = s.TitleLines()->Count();
    const bool anyTop = isTop(s.Time()) || isTop(s.Date()) || isTop(s.PageNr()) || isTop(s.Title());
    if (anyTop) {
        job.HeaderHeight = job.LineGap + job.HeaderTextHeight + s.HeaderSize();
        if (titleLines > 0 && isTop(s.Title())) {
            const int h = MeasureMarkup ? DrawPrintHeaderFooter() : 0;
            // A measured height of 0 means plain lines are counted instead. The first is already
            // in the base height: gap 5, text height 40, header size 100 and three title lines
            // give 145 + 80 = 225.
            job.HeaderHeight += h != 0 ? h + s.HeaderSize() : (titleLines - 1) * job.HeaderTextHeight;
        }
    } else {
        job.HeaderHeight = s.HeaderSize();
    }
    const bool anyBottom = isBottom(s.Time()) || isBottom(s.Date()) || isBottom(s.PageNr()) || isBottom(s.Title());
    if (anyBottom) {
        job.FooterHeight = 2 * (job.LineGap + job.FooterTextHeight) + s.FooterSize();
        if (titleLines > 0 && isBottom(s.Title()))
            job.FooterHeight += (titleLines - 1) * job.FooterTextHeight;
    } else {
        // Even without bottom texts one text line and its gap stay free above the footer margin.
        job.FooterHeight = job.LineGap + job.FooterTextHeight + s.FooterSize();
    }
}

// One band of columns, page by page. A row taller than a whole page is
// printed cut at the footer line on a page of its own, so that the job ends.
void TExStringGrid::printBand(bool& Cancelled)
{
    TPrintData& pd = printData();
    TPrintJob& job = *pd.Job;
    const TPrintSettings& s = *PrintSettings();
    const TGridRect& rect = pd.PrintRect;
    ++job.BandNumber;
    job.PageInBand = 0;
    job.FixedColsWidth = 0;
    const int b0 = job.BandLast;
    // Later bands no longer contain the fixed columns, so these are printed again in front. The
    // same holds for a rectangle that starts beyond column FixedCols(). Otherwise RepeatCols stays
    // false and FixedColsWidth stays 0.
    job.RepeatCols = FixedCols() > 0 && s.RepeatFixedCols() && (job.BandLast > rect.Left || rect.Left > FixedCols());
    if (job.RepeatCols)
        for (int c = 0; c < FixedCols(); ++c)
            job.FixedColsWidth += pd.MaxWidths[static_cast<size_t>(c)] + job.ColumnGap;

    // Columns are added until one crosses the limit, which is then taken back. With limit 2000 and
    // columns of 620 including the gap, x runs 620, 1240, 1860, 2480; the fourth column is
    // returned and x is 1860 again.
    const int limit = job.PageWidth - s.RightSize();
    int x = job.FixedColsWidth;
    while (x <= limit && job.BandLast <= rect.Right) {
        x += pd.MaxWidths[static_cast<size_t>(job.BandLast)] + job.ColumnGap;
        if (x <= limit)
            ++job.BandLast;
    }
    if (x > limit) {
        x -= pd.MaxWidths[static_cast<size_t>(job.BandLast)] + job.ColumnGap;
        --job.BandLast;
    }
    // A column too wide for the page would leave the band empty, so the band keeps at least its
    // first column. The upper bound corrects the step past the last column when everything fitted.
    job.BandLast = std::min(std::max(job.BandLast, b0), rect.Right);
    // Must be known before the first header is drawn, because it switches the page number text to
    // page and band. It stays set for the remaining bands.
    if (job.BandLast < rect.Right)
        job.MultiBand = true;
    pd.PageWidth = x;

    // Indents[c] is the left edge of column c and Indents[c + 1] its right edge: start 100 and
    // columns of 620 give 100, 720, 1340. A column that does not print gets equal edges and so no
    // width. Centred pages start at 0 since the shift below supplies the margin.
    auto& indents = pd.Indents;
    const int start = s.Centered() ? 0 : s.LeftSize();
    indents[static_cast<size_t>(job.BandFirst)] = start;
    indents[0] = start;
    for (int c = job.BandFirst; c <= job.BandLast; ++c)
        indents[static_cast<size_t>(c) + 1] =
            indents[static_cast<size_t>(c)] + (IsPrintColumn(c) ? pd.MaxWidths[static_cast<size_t>(c)] + job.ColumnGap : 0);
    pd.ColStart = job.BandFirst;
    pd.ColEnd = job.BandLast;
    // Fixed columns are laid out from Indents[0], independent of the band's own edges, which is
    // why that entry was set to the start as well.
    if (job.RepeatCols)
        for (int c = 1; c <= FixedCols() - 1; ++c)
            indents[static_cast<size_t>(c)] =
                indents[static_cast<size_t>(c) - 1] + pd.MaxWidths[static_cast<size_t>(c) - 1] + job.ColumnGap;
    // Half the free width goes to the left: a page of 2100 and content of 1860 shift the edges by
    // 120. The loop runs to BandLast + 1 so that the right edge moves too.
    if (s.Centered() && x < job.PageWidth) {
        const int shift = (job.PageWidth - x) / 2;
        for (int c = job.BandFirst; c <= job.BandLast + 1; ++c)
            indents[static_cast<size_t>(c)] += shift;
        if (job.RepeatCols)
            for (int c = 0; c <= FixedCols(); ++c)
                indents[static_cast<size_t>(c)] += shift;
    }
    // Makes room for the repeated fixed columns on the left. When none are repeated the width is 0
    // and the edges stay put.
    for (int c = job.BandFirst; c <= job.BandLast + 1; ++c)
        indents[static_cast<size_t>(c)] += job.FixedColsWidth;

    computePrintHeaderFooterHeights(true);
    int row = rect.Top;
    job.RowsOnPage = 0;
    bool dataRowOnPage = false;
    int lastPageEndRow = -1;
    if (job.Drawing() && OnPrintPage)
        OnPrintPage(this, job.Canvas, job.PageIndex + 1, job.PageWidth, job.PageBottom);
    // True when no row between the fixed rows and the fixed footers is left out by the print
    // rectangle.
    const bool allRows = FixedRows() >= rect.Top && RowCount() - 1 - FixedFooters() <= rect.Bottom;
    while (row <= rect.Bottom && !Cancelled) {
        ExportNotification(allRows ? 1 : 3, row);
        // RowsOnPage 0 marks a fresh page: Y goes back below the header and the page texts are
        // drawn before any row.
        if (job.RowsOnPage == 0) {
            job.Y = -job.HeaderHeight;
            job.Y -= s.TitleSpacing() + DrawPrintHeaderFooter();
        }
        // Fixed rows come again on later pages, or at once when the rectangle starts below them. A
        // band starting at row 0 is excluded, as its fixed rows pass through the normal loop and
        // would appear twice.
        if (job.RowsOnPage == 0 && row > 0 && (job.PageIndex > 0 || rect.Top >= FixedRows()) &&
            s.RepeatFixedRows() && FixedRows() > 0) {
            for (int fixedRow = 0; fixedRow < FixedRows(); ++fixedRow)
                printBandRow(fixedRow);
            ++job.RowsOnPage;
        }
        if (IsPrintRow(row)) {
            // With page bottom -2970 and footer height 190 rows must stay above -2780. From Y
            // -2700 a row of 70 ends at -2770 and fits; one of 80 reaches the limit and does not.
            const int bottomLimit = job.PageBottom + job.FooterHeight;
            if (job.Y - PrintRowHeight(row) > bottomLimit) {
                printBandRow(row);
                dataRowOnPage = true;
                ++row;
            } else if (!dataRowOnPage) {
                // Taller than the page: cut at the footer line.
                const TRect clipBefore = job.Canvas->ClipRect();
                if (job.Drawing())
                    job.Canvas->IntersectClipRect({0, job.Y, job.PageWidth, bottomLimit});
                printBandRow(row);
                if (job.Drawing())
                    job.Canvas->SetClipRect(clipBefore);
                // Leaves no room below the cut row, so the test for a full page holds for whatever
                // row comes next.
                job.Y = bottomLimit;
                dataRowOnPage = true;
                ++row;
            }
        } else {
            ++row;
        }
        ++job.RowsOnPage;
        bool newPage = false;
        if (OnPrintNewPage)
            OnPrintNewPage(this, row, newPage);
        // Looks ahead at the next row with the exact opposite of the fitting test above, so the
        // page is turned before a row that would not fit. After the last row it is false, which
        // avoids an empty page at the end.
        const bool full = row <= rect.Bottom && job.Y - PrintRowHeight(row) <= job.PageBottom + job.FooterHeight;
        if (job.Drawing() && (full || row > rect.Bottom || newPage)) {
            if (OnPrintPageDone)
                OnPrintPageDone(this, job.Canvas, row, job.Y, job.PageIndex + 1, job.PageWidth, job.PageBottom);
            if (OnPrintCancel)
                OnPrintCancel(this, job.PageIndex + 1, Cancelled);
        }
        if ((full && row <= rect.Bottom) || newPage) {
            // The outline needs the Y, header height and page index of the page being finished, so
            // it comes before the page is turned. PageIndex is raised only after
            // StartNextPrintPage, which counts from the finished page.
            DrawPrintPageOutline(job.BandFirst, job.BandLast, job.Y);
            job.RowsOnPage = 0;
            dataRowOnPage = false;
            lastPageEndRow = row;
            StartNextPrintPage();
            // Without a counting pass nothing after the last page asked for is laid out.
            if (pd.FastPrint && job.PageIndex + 2 > p->printPageTo)
                row = rect.Bottom + 1;
            ++job.PageIndex;
            ++job.PageInBand;
            computePrintHeaderFooterHeights(false);
        }
    }
    // Closes the last page of the band, unless a page break right after the last row has already
    // drawn its outline.
    if (lastPageEndRow != row)
        DrawPrintPageOutline(job.BandFirst, job.BandLast, job.Y);
    // The next band starts directly after this one. When columns are left the page is turned here;
    // otherwise BandLast lies past the rectangle and ends the loop in PrintPages.
    const int next = job.BandLast + 1;
    job.BandFirst = job.BandLast = next;
    if (job.BandLast <= rect.Right)
        StartNextPrintPage();
    ++job.PageIndex;
}

// A row of the band at Y: the repeated fixed columns first, then the band's.
void TExStringGrid::printBandRow(int ARow)
{
    TPrintJob& job = *printData().Job;
    // Both parts start at the same Y. The height of the fixed part is dropped and only the band's
    // own height moves Y down, so the two stay on one line.
    if (job.RepeatCols)
        PrintCellRow(job.Y, 0, FixedCols() - 1, ARow);
    job.Y -= PrintCellRow(job.Y, job.BandFirst, job.BandLast, ARow);
}

void TExStringGrid::StartNextPrintPage()
{
    TPrintJob& job = *printData().Job;
    // PageIndex counts from 0 and still names the finished page, so the following page in counting
    // from 1 is PageIndex + 2.
    const int next = job.PageIndex + 2;
    if (next < p->printPageFrom || next > p->printPageTo)
        return;
    // A sheet is ejected only if the finished page was itself printed. When printing from page 3,
    // the step from 2 to 3 uses the sheet still blank, and the step from 3 to 4 starts a new one.
    if (job.Mode == pmPrint && job.PageIndex + 1 >= p->printPageFrom && Printer().Printing() &&
        job.Canvas == Printer().Canvas())
        Printer().NewPage();
    // Layout goes on in 0.1 mm, so the mapping is set again for the new page.
    job.Canvas->SetMapMode(MM_LOMETRIC);
    if (job.Drawing() && OnPrintPage)
        OnPrintPage(this, job.Canvas, next, job.PageWidth, job.PageBottom);
}

// ---- header, footer, page numbers and outlines ----------------------------------------------

QString TExStringGrid::PrintPageNumberText()
{
    const TPrintJob& job = *printData().Job;
    const TPrintSettings& s = *PrintSettings();
    QString text;
    // With several bands the text is page in band, then band: the second page of the first band
    // reads 2-1. Offsets and total play no part here.
    if (job.MultiBand) {
        text = QString::number(job.PageInBand + 1) + QLatin1Char('-') + QString::number(job.BandNumber);
        QueryPrintPageNumber(job.PageInBand + 1, job.BandNumber, text);
        return text;
    }
    // Page index 2 with an offset of 4 gives 7; with separator "/", a total of 10 and a total
    // offset of 4 the text becomes 7/14. A job of one page shows no total.
    text = QString::number(job.PageIndex + 1 + s.PageNumberOffset());
    // Without a counting pass the total is unknown and left out.
    const bool totalKnown = job.TotalPages != INT_MAX;
    if (!s.PageNumSep().isEmpty() && job.TotalPages > 1 && totalKnown)
        text += s.PageNumSep() + QString::number(job.TotalPages + s.MaxPagesOffset());
    QueryPrintPageNumber(job.PageIndex + 1, job.BandNumber, text);
    return text;
}

// Draws the page texts and answers the height of a markup title in the header. The answer is 0 in
// counting passes, outside the page range, and for a plain or bottom title.
int TExStringGrid::DrawPrintHeaderFooter()
{
    TPrintData& pd = printData();
    TPrintJob& job = *pd.Job;
    const int page = job.PageIndex + 1;
    if (!job.Drawing() || page < p->printPageFrom || page > p->printPageTo)
        return 0;
    const TPrintSettings& s = *PrintSettings();
    TCanvas* canvas = job.Canvas;
    // The fit factor applies to the fonts of header and footer while they are drawn; the end of
    // the method sets it back to 1.
    pd.FontScale = job.FitScale;
    QString texts[7];
    // Items at a left position go in front, the others behind, so the later one lies nearer the
    // page edge. Time and date at the left read date, time; at the right they read time, date.
    auto join = [&](TPrintPosition Pos, const QString& Item) {
        if (Pos == ppNone)
            return;
        QString& t = texts[Pos];
        t = (Pos == ppTopLeft || Pos == ppBottomLeft) ? Item + QLatin1Char(' ') + t : t + QLatin1Char(' ') + Item;
    };
    // One reading serves both texts, so time and date agree even around midnight.
    const TDateTime now = clockNowValue();
    join(s.Time(), FormatDateTimeText(QStringLiteral("hh:nn"), now));
    join(s.Date(), FormatDateTimeText(s.DateFormat(), now));
    join(s.PageNr(), s.PagePrefix() + QLatin1Char(' ') + PrintPageNumberText() + QLatin1Char(' ') + s.PageSuffix());
    if (!s.TitleText().isEmpty())
        join(s.Title(), s.TitleText());
    const TStringList& lines = *s.TitleLines();
    QString markupTitle;
    // Title lines count only when there is no title text. Markup is kept apart because TextOut
    // would print its tags. Of plain lines just the first joins the row of the other items;
    // moreLines draws the rest.
    if (s.TitleText().isEmpty()) {
        const QString all = titleText(lines);
        if (ClassifyCellText(all, EnableHTML()) == ctMarkup) {
            markupTitle = all;
        } else if (lines.Count() > 0 && s.Title() != ppNone) {
            QString& t = texts[s.Title()];
            const bool left = s.Title() == ppTopLeft || s.Title() == ppBottomLeft;
            t = left ? JoinWithBlank(lines.Strings(0), t) : JoinWithBlank(t, lines.Strings(0));
        }
    }

    // Cell rows are drawn on the same canvas after this, so font and brush are put back at the
    // end.
    TFont savedFont;
    savedFont.Assign(*canvas->Font());
    TBrush savedBrush;
    savedBrush.Assign(*canvas->Brush());
    canvas->Brush()->SetStyle(bsClear);
    // Widths are measured with the current canvas font, so header or footer font must be selected
    // before the call. Right texts keep 2 mm beyond the margin: width 300 and margin 100 on a page
    // of 2100 start at 1680.
    auto drawRow = [&](TPrintPosition Left, TPrintPosition Right, TPrintPosition Center, int Y) {
        canvas->TextOut(s.LeftSize(), Y, texts[Left]);
        canvas->TextOut(job.PageWidth - canvas->TextWidth(texts[Right]) - s.RightSize() - 20, Y, texts[Right]);
        canvas->TextOut((job.PageWidth - canvas->TextWidth(texts[Center])) >> 1, Y, texts[Center]);
    };
    auto titleX = [&](const QString& Line) {
        switch (s.Title()) {
        case ppTopRight:
        case ppBottomRight:
            return job.PageWidth - canvas->TextWidth(Line) - s.RightSize() - 20;
        case ppTopCenter:
        case ppBottomCenter:
            return (job.PageWidth - canvas->TextWidth(Line)) >> 1;
        default:
            return s.LeftSize();
        }
    };
    auto moreLines = [&](int Y) {
        const int step = canvas->TextHeight(QStringLiteral("gh"));
        for (int i = 1; i < lines.Count(); ++i)
            canvas->TextOut(titleX(lines.Strings(i)), Y - i * step, lines.Strings(i));
    };
    // Top and bottom are ordered anew because y grows upwards in 0.1 mm and downwards in device
    // pixels.
    auto drawMarkup = [&](const TRect& Logical, TFont* Font) {
        const TRect corners = canvas->LPtoDP(Logical);
        const TRect device{corners.Left, std::min(corners.Top, corners.Bottom), corners.Right,
                           std::max(corners.Top, corners.Bottom)};
        renderMarkup(canvas, markupTitle, device, Font->Size(), false, job.DpiRatio);
    };

    canvas->Font()->Assign(*s.HeaderFont());
    canvas->Font()->SetHeight(MapFontHeight(s.HeaderFont()->Size()));
    drawRow(ppTopLeft, ppTopRight, ppTopCenter, -s.HeaderSize());
    if (isTop(s.Title()) && markupTitle.isEmpty() && s.TitleText().isEmpty() && lines.Count() > 1)
        moreLines(-s.HeaderSize());
    int markupHeight = 0;
    if (!markupTitle.isEmpty() && isTop(s.Title())) {
        // Measured in a very large rectangle first, so that the text is not limited by the space
        // it will get.
        const TSize measured =
            renderMarkup(canvas, markupTitle, {0, 0, 65535, 65535}, s.HeaderFont()->Size(), true, job.DpiRatio);
        markupHeight = static_cast<int>(std::nearbyint(measured.cy * 96.0 / canvas->LogPixelsY()));
        // Comes out negative in this mapping, so adding it to the top below gives a bottom edge
        // lower on the page.
        const int logicalHeight = canvas->DPtoLP(TPoint{0, measured.cy}).Y;
        drawMarkup({s.LeftSize(), -s.HeaderSize(), job.PageWidth, -s.HeaderSize() + logicalHeight}, s.HeaderFont());
    }

    canvas->Font()->Assign(*s.FooterFont());
    canvas->Font()->SetHeight(MapFontHeight(s.FooterFont()->Size()));
    // With page bottom -2970, text height 40, gap 5 and footer size 100 the row stands at -2825.
    // The row limit of -2780 is one text line and a gap above it.
    const int footerY = job.PageBottom + job.FooterTextHeight + job.LineGap + s.FooterSize();
    drawRow(ppBottomLeft, ppBottomRight, ppBottomCenter, footerY);
    if (isBottom(s.Title()) && markupTitle.isEmpty() && s.TitleText().isEmpty() && lines.Count() > 1)
        moreLines(footerY);
    if (!markupTitle.isEmpty() && isBottom(s.Title()))
        drawMarkup({s.LeftSize(), job.PageBottom + s.FooterSize(), job.PageWidth, job.PageBottom}, s.FooterFont());

    canvas->Font()->Assign(savedFont);
    canvas->Brush()->Assign(savedBrush);
    pd.FontScale = 1.0;
    return markupHeight;
}

// Frames the rows of the finished page. It relies on the Indents of the current band and, like the
// page texts, leaves out counting passes and pages outside the range.
void TExStringGrid::DrawPrintPageOutline(int FirstCol, int LastCol, int Y)
{
    TPrintData& pd = printData();
    const TPrintJob& job = *pd.Job;
    const int page = job.PageIndex + 1;
    if (!job.Drawing() || page < p->printPageFrom || page > p->printPageTo)
        return;
    const TPrintSettings& s = *PrintSettings();
    TCanvas* canvas = job.Canvas;
    const int top = -job.HeaderHeight - s.TitleSpacing();
    const int bottom = Y + (job.LineGap >> 1);
    // With repeated fixed columns the frame starts at the first of them, not at the band. The
    // right side is the edge stored after the last column.
    const int left = pd.Indents[static_cast<size_t>(job.RepeatCols ? 0 : FirstCol)];
    const int right = pd.Indents[static_cast<size_t>(LastCol) + 1];
    const TPrintBorders b = s.Borders();
    if (b == pbAround || b == pbAroundVertical || b == pbAroundHorizontal) {
        // Rectangle fills its inside with the brush, and the rows are already drawn, so a clear
        // brush is needed to keep them visible.
        TBrush saved;
        saved.Assign(*canvas->Brush());
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(left, top, right, bottom);
        canvas->Brush()->Assign(saved);
    }
    if (b == pbDouble || b == pbHorizontal || b == pbAroundHorizontal) {
        canvas->MoveTo(left, bottom);
        canvas->LineTo(right, bottom);
    }
    // Draws the left edge of each repeated fixed column over the full height between header and
    // last row.
    if ((b == pbDouble || b == pbVertical || b == pbAroundVertical) && job.RepeatCols) {
        for (int c = 0; c < FixedCols(); ++c) {
            canvas->MoveTo(pd.Indents[static_cast<size_t>(c)], top);
            canvas->LineTo(pd.Indents[static_cast<size_t>(c)], bottom);
        }
    }
}
