// The drawing settings of the grid and whether a row shows the sort indicator.

#include "grid/engine/ExGridPrivate.h"

// Accessors between the grid's public settings and the state in p->render that the cell drawing
// code reads while painting. Settings with further effects are written out below: SetSpreadSheet
// goes through other setters, the arrow colour lives in the arrow objects, and the filter row is
// checked before it is stored. ShowsSortGlyph is asked by the text drawing steps for each cell.
GRID_REPAINTING_PROPERTY(bool, bool, URLShow, render->urlShow)
GRID_REPAINTING_PROPERTY(bool, bool, URLFull, render->urlFull)
GRID_STORED_PROPERTY(bool, bool, URLUnderlineOnHover, render->urlUnderlineOnHover)
GRID_REPAINTING_PROPERTY(bool, bool, EnhTextSize, render->enhTextSize)
GRID_REPAINTING_PROPERTY(bool, bool, Multilinecells, render->multilineCells)
GRID_REPAINTING_PROPERTY(bool, bool, XYOffsetTopLeftOnly, render->xyOffsetTopLeftOnly)
GRID_REPAINTING_PROPERTY(bool, bool, NoDefaultDraw, render->noDefaultDraw)
GRID_REPAINTING_PROPERTY(bool, bool, NoImageAndText, render->noImageAndText)
GRID_REPAINTING_PROPERTY(bool, bool, HideFocusRect, render->hideFocusRect)
GRID_REPAINTING_PROPERTY(bool, bool, SelectionRectangle, render->selectionRectangle)
GRID_REPAINTING_PROPERTY(TColor, TColor, SelectionRectangleColor, render->selectionRectangleColor)
GRID_REPAINTING_PROPERTY(bool, bool, SelectionResizer, render->selectionResizer)
GRID_STORED_PROPERTY(TIntelliPan, TIntelliPan, IntelliPan, render->intelliPan)
GRID_STORED_PROPERTY(bool, bool, URLEdit, render->urlEdit)
GRID_STORED_PROPERTY(bool, bool, FixedAsButtons, render->fixedAsButtons)

bool TExStringGrid::SpreadSheet() const { return p->render->spreadSheet; }

void TExStringGrid::SetSpreadSheet(bool Value)
{
    p->render->spreadSheet = Value;
    SetSelectionRectangle(true);
    SetSelectionResizer(true);
    p->navigation->SetAllowSmartClipboard(true);
    // The two options are added to those already set, so the others stay as they were.
    SetOptions(Options() | goEditing | goRangeSelect);
    p->mouseActions->SetRangeSelectAndEdit(true);
}

TColor TExStringGrid::ArrowColor() const
{
    // The up arrow answers for the whole set, since SetArrowColor gives every existing arrow the
    // same colour; without an up arrow the answer is clLime.
    return p->arrows[arrUp] ? p->arrows[arrUp]->Color() : clLime;
}

void TExStringGrid::SetArrowColor(TColor Value)
{
    for (const auto& arrow : p->arrows)
        if (arrow)
            arrow->SetColor(Value);
}
int TExStringGrid::FilterDropDownRow() const { return p->render->filterDropDownRow; }

// Only a fixed row can carry the filter buttons; other rows are refused.
void TExStringGrid::SetFilterDropDownRow(int Value)
{
    // With two title rows, 0 and 1 are accepted and 2 is refused. An unchanged value returns early
    // and saves a repaint.
    if (Value >= titleRows() || Value == p->render->filterDropDownRow)
        return;
    p->render->filterDropDownRow = Value;
    Invalidate();
}

bool TExStringGrid::ShowsSortGlyph(int ACol, int ARow)
{
    const TSortSettings& sort = *p->sortSettings;
    // A merged range is judged by its bottom row, so a header merged down to the sort row still
    // shows the indicator.
    const int row = ShownCellRange(ACol, ARow).Bottom;
    // At least two rows must follow the titles: with one title row the grid needs three rows in
    // all.
    return row == sort.Row() && sort.Show() && RowCount() > titleRows() + 1;
}
