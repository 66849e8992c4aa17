// TExStringGrid: the print and preview operations, their two drivers and
// what the grid keeps of the last layout. The drivers hand the engine
// (ExGridPrintPages.cpp) a canvas in 0.1 mm; a job sends its notifications
// (0 at the start, one per row, 2 at the end) through ExportNotification.

#include "grid/services/printing/ExGridPrintJob.h"

#include "grid/engine/ExGridPrintSettings.h"
#include "grid/engine/ExGridPrivate.h"

#include "platform/print/Printer.h"

#include <cmath>

void TExStringGrid::TPrintDataDeleter::operator()(TPrintData* Data) const { delete Data; }

TExStringGrid::TPrintData& TExStringGrid::printData() const
{
    auto& self = const_cast<TExStringGrid&>(*this);
    // Created on first use, from const getters too, which is why the const is cast away; callers
    // can rely on a valid reference.
    if (!self.m_printData)
        self.m_printData.reset(new TPrintData);
    return *self.m_printData;
}

// Both corners are inclusive: 5 columns by 10 rows give {0, 0, 4, 9}.
TGridRect TExStringGrid::wholeGridRect() const { return {0, 0, ColCount() - 1, RowCount() - 1}; }

// ---- operations --------------------------------------------------------------------

void TExStringGrid::Print() { RunPrintJob(wholeGridRect(), false); }
void TExStringGrid::PrintSelection() { RunPrintJob(Selection(), false); }
void TExStringGrid::PrintRect(const TGridRect& Gridrect) { RunPrintJob(Gridrect, false); }
// The range stays the whole grid; the choice of what is selected is left to the flag, which the
// driver hands unchanged to PrintPages in both passes.
void TExStringGrid::PrintSelectedRows() { RunPrintJob(wholeGridRect(), true); }
void TExStringGrid::PrintSelectedCols() { RunPrintJob(wholeGridRect(), true); }

void TExStringGrid::PrintPreview(TCanvas* Canvas, const TRect& Displayrect)
{
    RunPrintPreview(Canvas, Displayrect, wholeGridRect(), false);
}
void TExStringGrid::PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect)
{
    RunPrintPreview(Canvas, Displayrect, Gridrect, false);
}
void TExStringGrid::PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect)
{
    RunPrintPreview(Canvas, Displayrect, Selection(), false);
}
void TExStringGrid::PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect)
{
    RunPrintPreview(Canvas, Displayrect, wholeGridRect(), true);
}
void TExStringGrid::PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect)
{
    RunPrintPreview(Canvas, Displayrect, wholeGridRect(), true);
}

void TExStringGrid::PrintDraw(TCanvas* Canvas, const TRect& DrawRect) { PrintDrawRect(Canvas, DrawRect, wholeGridRect()); }

// Draws one page into a part of the caller's canvas: the page range is set to 1..1 and no counting
// pass runs, so neither OnPrintStart nor the start and end notifications are raised here.
void TExStringGrid::PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect)
{
    TPrintData& pd = printData();
    pd.PrintRect = Gridrect;
    pd.PrevRect = DrawRect;
    p->printPageFrom = 1;
    p->printPageTo = 1;
    pd.NrOfPages = 1;
    // The clip is read and narrowed under the caller's mapping mode, and both exits put the mode
    // back before the clip, so the saved rectangle is set under the mode it was read in.
    const TRect clipBefore = Canvas->ClipRect();
    Canvas->IntersectClipRect(DrawRect);
    const int mode = Canvas->SetMapMode(MM_LOMETRIC);
    try {
        PrintPages(Canvas, pmPrint, false, 1);
    } catch (...) {
        Canvas->SetMapMode(mode);
        Canvas->SetClipRect(clipBefore);
        throw;
    }
    Canvas->SetMapMode(mode);
    Canvas->SetClipRect(clipBefore);
}

// ---- drivers ---------------------------------------------------------------------------

void TExStringGrid::RunPrintJob(const TGridRect& Rect, bool SelectedOnly)
{
    TPrintData& pd = printData();
    const TPrintSettings& s = *PrintSettings();
    ExportNotification(0, -1);
    pd.PrintRect = Rect;
    TPrinter& printer = Printer();
    if (!s.UseDefaultOrientation())
        printer.SetOrientation(s.Orientation());
    // The page in 0.1 mm, 254 of them to the inch: 4800 pixels at 600 dpi give 2032. It is read
    // after the orientation is set, because turning the page swaps its width and height.
    pd.PrevRect = {0, 0, static_cast<int>(std::nearbyint(254.0 / printer.LogPixelsX() * printer.PageWidth())),
                   static_cast<int>(std::nearbyint(254.0 / printer.LogPixelsY() * printer.PageHeight()))};
    printer.SetTitle(s.JobName());
    // The counting pass measures on the printer's own canvas, so a document has to be open before
    // any page is drawn.
    printer.BeginDoc();
    TCanvas* canvas = printer.Canvas();
    const int savedMode = canvas->MapMode();
    // Stays at INT_MAX when FastPrint skips the counting pass; the page range then has no upper
    // limit, and OnPrintStart receives that number as the total.
    int total = INT_MAX;
    int from = 1;
    int to = 0;
    try {
        if (!pd.FastPrint) {
            canvas->SetMapMode(MM_LOMETRIC);
            total = PrintPages(canvas, pmCountPrint, SelectedOnly, -1);
        }
        from = 1;
        to = total;
        pd.NrOfPages = total;
        // The document opened for counting is dropped before the handler runs, so a handler that
        // cancels leaves none open. A new document follows for the real pass, and its canvas is
        // fetched again.
        if (OnPrintStart) {
            canvas->SetMapMode(savedMode);
            printer.Abort();
            OnPrintStart(this, total, from, to);
            // A handler cancels by leaving a range without pages, such as 0..0 or 3..2.
            if (from <= 0 || to <= 0 || from > to)
                return;
            printer.BeginDoc();
            canvas = printer.Canvas();
        }
        p->printPageFrom = from;
        p->printPageTo = to;
        // From here on the last page wanted, not the counted total: for pages 2..4 of 10 it is 4,
        // while PrintPages still receives 10.
        pd.NrOfPages = to;
        canvas->SetMapMode(MM_LOMETRIC);
        PrintPages(canvas, pmPrint, SelectedOnly, total);
    } catch (...) {
        canvas->SetMapMode(savedMode);
        // An exception from OnPrintStart arrives after Abort, when there may be no document left
        // to end.
        if (printer.Printing())
            printer.EndDoc();
        throw;
    }
    canvas->SetMapMode(savedMode);
    printer.EndDoc();
    ExportNotification(2, -1);
}

void TExStringGrid::RunPrintPreview(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Rect,
                                    bool SelectedOnly)
{
    TPrintData& pd = printData();
    ExportNotification(0, -1);
    pd.PrintRect = Rect;
    const int savedMode = Canvas->SetMapMode(MM_LOMETRIC);
    // Runs on every way out, an exception or a range refused by the handler included, so the
    // mapping mode, the closing notification and the preview flag are settled in one place.
    struct Restore {
        TExStringGrid* Grid;
        TCanvas* Canvas;
        int Mode;
        ~Restore()
        {
            Canvas->SetMapMode(Mode);
            Grid->ExportNotification(2, -1);
            Grid->printData().IsPreview = false;
        }
    } restore{this, Canvas, savedMode};
    pd.PrevRect = Displayrect;
    // With FastPrint no pages are counted: the handler is told 1, and NrOfPages keeps the value it
    // had.
    int pages = 1;
    if (!pd.FastPrint) {
        pages = PrintPages(Canvas, pmCountPreview, SelectedOnly, -1);
        pd.NrOfPages = pages;
    }
    pd.IsPreview = true;
    int from = 1;
    int to = pages;
    if (OnPrintStart)
        OnPrintStart(this, pages, from, to);
    // Unlike in a print job, the range only decides whether anything is drawn. It is not copied to
    // printPageFrom and printPageTo, which keep the page chosen through SetPreviewPage.
    if (from > 0 && to > 0 && to >= from) {
        // Set again because the counting pass and the handler ran in between; a handler that calls
        // PrintDraw, for one, replaces it.
        pd.PrevRect = Displayrect;
        PrintPages(Canvas, pmPreview, SelectedOnly, pages);
    }
}

// ---- what the grid keeps -------------------------------------------------------------

int TExStringGrid::MapFontHeight(int pointsize) const
{
    // A negative height asks for the character height without the internal leading. In 0.1 mm, 10
    // points give 35.27 and so -35; at a font scale of 0.5 they give -17.
    return -static_cast<int>(std::trunc(pointsize * 254.0 / 72.0 * Fontscalefactor()));
}

// Ignores the font scale and cuts off the fraction, so it is no exact inverse of MapFontHeight: 10
// points become 35 units, and 35 units become 9 points.
int TExStringGrid::MapFontSize(int Height) { return static_cast<int>(std::trunc(Height * 72.0 / 254.0)); }

namespace {
// An index past the end counts as 0, so a column that no layout has covered yet reads as 0. Index
// must not be negative; both callers check that first.
int keptEntry(const std::vector<int>& Values, int Index)
{
    return Index < static_cast<int>(Values.size()) ? Values[static_cast<size_t>(Index)] : 0;
}
} // namespace

int TExStringGrid::GetPrintColWidth(int ACol) const
{
    if (ACol < 0 || ACol >= ColCount())
        throw EExGridError(QStringLiteral("Columns is not in valid range"));
    return keptEntry(printData().MaxWidths, ACol);
}

int TExStringGrid::GetPrintColOffset(int ACol) const
{
    if (ACol < 0 || ACol >= ColCount())
        throw EExGridError(QStringLiteral("Columns is not in valid range"));
    return keptEntry(printData().Indents, ACol);
}

// Read without creating the print data, so asking for a font height before any print simply uses a
// scale of 1.
double TExStringGrid::Fontscalefactor() const { return m_printData ? m_printData->FontScale : 1.0; }
TRect TExStringGrid::PrevRect() const { return printData().PrevRect; }
TRect TExStringGrid::PrintPageRect() const { return printData().PageRect; }
int TExStringGrid::PrintPageWidth() const { return printData().PageWidth; }
int TExStringGrid::PrintColStart() const { return printData().ColStart; }
int TExStringGrid::PrintColEnd() const { return printData().ColEnd; }
int TExStringGrid::PrintNrOfPages() const { return printData().NrOfPages; }
int TExStringGrid::PreviewPage() const { return p->printPageFrom; }
void TExStringGrid::SetPreviewPage(int Value)
{
    // Both ends take the same value, which limits the drawing of rows in PrintCellRow to this
    // single page.
    p->printPageFrom = Value;
    p->printPageTo = Value;
}
bool TExStringGrid::IsPrintPreview() const { return printData().IsPreview; }
bool TExStringGrid::FastPrint() const { return printData().FastPrint; }
void TExStringGrid::SetFastPrint(bool Value) { printData().FastPrint = Value; }
bool TExStringGrid::PrinterDriverFix() const { return printData().DriverFix; }
void TExStringGrid::SetPrinterDriverFix(bool Value) { printData().DriverFix = Value; }
int TExStringGrid::PrinterLandscapeAngle() { return Printer().LandscapeAngle(); }

void TExStringGrid::QueryPrintPageNumber(int PageNr, int BandNr, QString& Text)
{
    // Without a handler Text keeps what the caller put into it.
    if (OnPrintGetPageNum)
        OnPrintGetPageNum(this, PageNr, BandNr, Text);
}
