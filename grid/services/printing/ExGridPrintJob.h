#pragma once

// Private to the grid's printing: what the grid keeps of the last layout and
// the state of one pass of the print engine.

#include "grid/engine/ExGrid.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <climits>
#include <vector>

// Modes of a pass: 0 draws a preview, 1 prints, 2 and 3 only count pages (for
// the printer, for a preview).
enum TPrintMode : int { pmPreview = 0, pmPrint = 1, pmCountPrint = 2, pmCountPreview = 3 };

struct TPrintJob {
    TCanvas* Canvas = nullptr;
    int Mode = pmPreview;
    bool SelectedOnly = false;
    int TotalPages = -1;
    double DpiRatio = 1.0;
    double PixelToPaper = 254.0 / 96.0;
    double FitScale = 1.0;
    int PageWidth = 0;
    int PageBottom = 0;
    int HeaderTextHeight = 0;
    int FooterTextHeight = 0;
    int CellTextHeight = 0;
    int LineGap = 0;
    int HalfCharWidth = 0;
    int PrintFontSize = 10;
    int ColumnGap = 20;
    int BandFirst = 0;
    int BandLast = 0;
    bool RepeatCols = false;
    int FixedColsWidth = 0;
    bool MultiBand = false;
    int PageIndex = 0;
    int BandNumber = 0;
    int PageInBand = 0;
    int HeaderHeight = 0;
    int FooterHeight = 0;
    int Y = 0;
    int RowsOnPage = 0;
    int CachedRow = -1;
    int CachedHeight = 0;
    // Scratch objects of the pass.
    TFont CellFont;
    TFont SavedFont;
    TPen SavedPen;
    TBrush CellBrush;
    TBrush SavedBrush;

    bool Drawing() const { return Mode == pmPreview || Mode == pmPrint; }
};

struct TExStringGrid::TPrintData {
    std::vector<int> MaxWidths;
    std::vector<int> Indents;
    TGridRect PrintRect;
    TRect PrevRect;
    TRect PageRect;
    int PageWidth = 0;
    int ColStart = 0;
    int ColEnd = 0;
    int NrOfPages = 0;
    double FontScale = 1.0;
    bool IsPreview = false;
    bool FastPrint = false;
    bool DriverFix = false;
    TPrintJob* Job = nullptr;

    // Room for every display column of the grid and the right edge of the last.
    void Fit(int Columns)
    {
        const size_t n = static_cast<size_t>(std::max(Columns, 0)) + 1;
        if (MaxWidths.size() < n)
            MaxWidths.resize(n, 0);
        if (Indents.size() < n + 1)
            Indents.resize(n + 1, 0);
    }
};
