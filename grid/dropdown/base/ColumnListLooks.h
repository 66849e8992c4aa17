#pragma once

// The colours a named look gives the drop-downs that show a header row over
// columns (the multi-column and the grid drop-down): header gradient, header
// font, selection colour style and colours, and the two line colours.

#include "grid/dropdown/base/DropDownStyles.h"
#include "grid/foundation/styles/ExStyleIF.h"

struct TColumnListLook {
    TExStyle Style;
    TColor Header, HeaderTo;
    TSelectionColorStyle SelectionStyle;
    // Keep (below) leaves the value as it is.
    TColor HeaderFont, SelectionText, Selection, Lines, FixedLines;
    static constexpr TColor Keep = 0x7FFFFFFF;
};

// The look of AStyle; nullptr for tsCustom and for the office 2010 styles
// unless WithOffice2010.
const TColumnListLook* FindColumnListLook(TExStyle AStyle, bool WithOffice2010);

// The line colours a selection colour style sets; scCustom leaves them.
void SelectionStyleLineColors(TSelectionColorStyle Style, TColor& LineColor, TColor& FixedLineColor);
