// Drawing the inside of one cell: fixed-cell gradients and their hover, pressed,
// active and sorted looks, the row indicator, the modified mark, always-visible
// buttons, the text, the borders, the look edges and the focus rectangle.
//
// RenderCellContent runs after the cell store has painted the background. The
// steps come in a fixed order: OnCustomCellBkgDraw, the text, the borders (one pen
// per side from QueryCellBorder), the grey lines of right fixed columns on flat
// grids, the cell graphic, then OnDrawCell and OnCustomCellDraw on top. The text
// keeps clear of a graphic placed beside, above or under it and leaves the
// graphic's measured width free (GetCellGraphicPlacement).

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridRenderContext.h"
#include "grid/foundation/styles/ExUtilButtons.h"
#include "grid/foundation/styles/ExUtilPaint.h"
#include "grid/foundation/styles/ExUtilShapes.h"
#include "platform/ui/paint/FrameControls.h"
#include "platform/ui/paint/Canvas.h"

namespace {

// Looks not listed here skip renderFixedBackground, and with it the hover, active-cell and sort
// gradients; their fixed cells keep the background already painted.
bool isGradientLook(TGridLook look)
{
    return look == glStudio || look == glXP || look == glVista || look == glWin7 || look == glOffice2007;
}

// Restores the canvas pen, also when an event handler throws.
struct PenGuard {
    TCanvas* canvas;
    TPen saved;
    explicit PenGuard(TCanvas* c) : canvas(c) { saved.Assign(*c->Pen()); }
    ~PenGuard() { canvas->Pen()->Assign(saved); }
};

// Changes the pen's colour only, so width and style come from the caller's pen, and the new colour
// stays set. The pen position ends at (x2, y2), which renderLookEdges uses to carry on with a bare
// LineTo.
void line(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color)
{
    canvas->Pen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

}  // namespace

// Whether the grid's hover setting covers a fixed cell.
static bool hoverCovers(THoverFixedCells hover, bool inFixedRow, bool inFixedCol)
{
    // A corner cell lies in both a fixed row and a fixed column, so either of the two narrower
    // settings covers it.
    switch (hover) {
    case hfAll:
        return true;
    case hfFixedRows:
        return inFixedRow;
    case hfFixedColumns:
        return inFixedCol;
    default:
        return false;
    }
}

// Two column numbers run through the steps: c.displayCol is the column as shown, compared with
// FixedCols(), Col() and the hover position, while c.col is the base cell's real column, passed to
// queries and events. c.r is a working copy of ARect that the helpers narrow or grow for the steps
// after them, so their order matters.
void TExStringGrid::RenderCellContent(TCanvas* Canvas, int ACol, int ARow, const TRect& ARect,
                                      TGridDrawState AState)
{
    // a merged range shows its base cell's content, also from a hidden column
    RenderContext c{Canvas, ACol, BaseCell(RealColIndex(ACol), ARow).X, ARow, ARect, AState};
    c.filterButton = ARow == p->render->filterDropDownRow && BuildColumnFilterList(c.col);
    c.placement = GetCellGraphicPlacement(c.col, ARow);
    // For a node cell the width follows the node's depth. The division is in whole numbers: an
    // indent of 25 with a NodeIndent of 10 gives 2 levels, so 2 * 12 + 4 = 28 pixels. The test for
    // a positive NodeIndent also prevents a division by zero.
    if (c.col == 0 && c.placement.graphic && c.placement.graphic->CellType == ctNode && p->cellNode->NodeIndent() > 0)
        c.placement.width = RowNodeIndent(ARow) / p->cellNode->NodeIndent() * 12 + 4;

    // Writes to the canvas brush and font as well as to c, so it has to come before the lines
    // below that adjust or save those colours.
    GetVisualProperties(ACol, ARow, c.state, false, false, true, Canvas->Brush(), c.colorTo, c.mirror, c.mirrorTo,
                        Canvas->Font(), c.ha, c.va, c.ww, c.gd);
    if (c.state.testFlag(gdSelected) && !c.state.testFlag(gdFocused) && p->selectionColor == clNone)
        Canvas->Brush()->SetColor(clHighlight);
    // The zoom is added to the font size, not multiplied: size 8 with a zoom of 2 gives 10, and a
    // negative zoom shrinks the text.
    Canvas->Font()->SetSize(Canvas->Font()->Size() + p->zoomFactor);
    // The marks, buttons and event handlers below may change both colours; they are put back
    // before the borders, the graphic and the final draw events.
    c.keptBrush = Canvas->Brush()->Color();
    c.keptFont = Canvas->Font()->Color();

    c.fixedLook = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < titleRows();
    // With hcFixed in the hover cells, a fixed cell in the hovered row is treated as an ordinary
    // one: no header gradient or raised edges, and renderButtons may run for it.
    if (ARow == HoverRowIdx() && HoverRow() && HoverRowCells().Contains(hcFixed))
        c.fixedLook = false;

    if (c.fixedLook && isGradientLook(p->look))
        renderFixedBackground(c);
    // Has to follow the gradient, since it moves c.r.Left and the gradient must also fill the
    // space under the indicator.
    renderRowIndicator(c);
    if (c.fixedLook && p->look == glListView && !p->flat) {
        Canvas->Pen()->SetColor(clWhite);
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->Rectangle(c.r);
    }
    // The mark is a strip 4 pixels wide at the right edge, drawn before the text. Flags are looked
    // up by real row, not by the row's position on screen.
    if (ACol == 0 && p->showModified->Enabled() && IsFlagSet(*p->modifiedRows, RealRowIndex(ARow))) {
        Canvas->Pen()->SetColor(p->showModified->Color());
        Canvas->Brush()->SetColor(p->showModified->Color());
        Canvas->Rectangle(c.r.Right - 4, c.r.Top, c.r.Right, c.r.Bottom);
    }
    if (OnCustomCellBkgDraw)
        OnCustomCellBkgDraw(this, Canvas, c.col, ARow, c.state, c.r);
    // Saved after renderHoveredHeader, so the restore below gives back the 16 pixels taken by
    // renderButtons but not the width taken by a header's drop-down button.
    const int right = c.r.Right;
    if (!c.fixedLook)
        renderButtons(c);
    // noDefaultDraw suppresses the text only if a handler is there to draw the cell instead;
    // without one the text is still drawn.
    const bool customDraw = OnDrawCell || OnCustomCellDraw;
    // p->render is shared by all cells, so these three values are set afresh here. Otherwise a
    // cell whose text is skipped could place its graphic by another cell's text.
    p->render->graphicTextWidth = 0;
    p->render->graphicTextAlign = c.ha;
    p->render->graphicTextVAlign = c.va;
    if (!(p->render->noDefaultDraw && customDraw) && !(p->render->noImageAndText && c.placement.graphic))
        drawCellText(c);
    c.r.Right = right;

    Canvas->Brush()->SetColor(c.keptBrush);
    Canvas->Font()->SetColor(c.keptFont);
    // From here on the rectangle is one pixel larger on each side: 10..60 becomes 9..61. The
    // borders, edges, graphic and later events all start from this larger one.
    InflateRect(c.r, 1, 1);
    drawCellBorders(Canvas, c.col, ARow, c.r);
    // Undoes the indicator's shift only after the borders, so the left border stands to the right
    // of the indicator while the later steps get the full width.
    c.r.Left -= c.indicatorShift;

    if (c.fixedLook && !p->flat)
        renderLookEdges(c);
    // With 10 columns in total and 2 fixed at the right, this holds for real columns 8 and 9.
    if (p->flat && p->look != glClassic && p->fixedRightCols > 0 && c.col >= TotalColCount() - p->fixedRightCols) {
        const TGridOptions options = Options();
        if (options.testFlag(goFixedHorzLine)) {
            line(Canvas, c.r.Left - 1, c.r.Top - 1, c.r.Right + 1, c.r.Top - 1, clGray);
            line(Canvas, c.r.Left - 1, c.r.Bottom, c.r.Right + 1, c.r.Bottom, clGray);
        }
        if (options.testFlag(goFixedVertLine)) {
            line(Canvas, c.r.Left - 1, c.r.Top - 1, c.r.Left - 1, c.r.Bottom + 1, clGray);
            line(Canvas, c.r.Right, c.r.Top - 1, c.r.Right, c.r.Bottom + 1, clGray);
        }
    }
    // Uses the untouched ARect, so the sunken edge surrounds the whole cell whatever the earlier
    // steps did to c.r.
    if (p->fixedCellPushed && c.displayCol == p->pushedCellButtonX && ARow == p->pushedCellButtonY) {
        TRect pushed = ARect;
        platform::DrawEdge(Canvas, pushed, platform::BDR_SUNKENINNER, platform::BF_RECT);
    }
    // Lowers the graphic's top by one pixel in a fixed cell; it is put back straight after, so the
    // event handlers don't see the change.
    if (c.fixedLook)
        ++c.r.Top;
    DrawCellGraphic(Canvas, c.col, ARow, c.r, c.state);
    if (c.fixedLook)
        --c.r.Top;
    if (OnDrawCell) {
        // Takes the enlargement back: with a line width of 1, 9..61 becomes 10..60 again.
        // OnCustomCellDraw below gets the enlarged rectangle instead.
        const int w = GridLineWidth();
        OnDrawCell(this, c.col, ARow, Rect(c.r.Left + 1, c.r.Top + 1, c.r.Right - w, c.r.Bottom - w), c.state);
    }
    if (OnCustomCellDraw)
        OnCustomCellDraw(this, Canvas, c.col, ARow, c.state, c.r);
    // Comes last so that nothing drawn by the handlers covers the focus rectangle.
    renderFocusRect(c);
}

// The gradient behind a fixed cell: hovered or pressed, the active cell's
// headers, the sorted column's header, or the look's own.
void TExStringGrid::renderFixedBackground(RenderContext& c)
{
    // The cases are tried in order of priority and the first match returns: hover or move, active
    // cell, sorted column, then the look's own gradient.
    TCanvas* canvas = c.canvas;
    const int row = c.row;
    const bool inFixedRow = row < titleRows();
    const bool inFixedCol = c.displayCol < FixedCols();
    const TSortSettings& sort = *p->sortSettings;
    const bool columnMoving = GridState() == gsColMoving;
    const int movedCol = p->press.moveCell;
    // During a column move the pointer position no longer counts; the header of the moved column
    // is highlighted instead.
    const bool hovered = p->hoverFixedX == c.displayCol && p->hoverFixedY == row && !columnMoving;
    const bool moved = columnMoving && c.displayCol == movedCol;
    if (hoverCovers(p->hoverFixedCells, inFixedRow, inFixedCol) && !QueryDesignMode() && (hovered || moved)) {
        renderHoveredHeader(c, columnMoving, movedCol);
        return;
    }
    // Only the innermost headers mark the active cell: with 2 fixed columns, column 1 does and
    // column 0 does not.
    const bool activeRowHeader = FixedCols() > 0 && c.displayCol == FixedCols() - 1 && row == Row();
    const bool activeColHeader = titleRows() > 0 && row == titleRows() - 1 && c.displayCol == Col();
    if (p->activeCellShow && (activeRowHeader || activeColHeader)) {
        PaintCellBackground(canvas, c.r, p->activeCellColor, p->activeCellColorTo, clNone, clNone, true, clNone, false,
                            true);
        return;
    }
    // Only the lowest title row shows the sort colours, and a sorted column among the fixed ones
    // needs sort.FixedCols() as well.
    if (sort.Column() != -1 && sort.HeaderColor() != clNone && c.col == sort.Column() && row == titleRows() - 1 &&
        (c.displayCol >= FixedCols() || sort.FixedCols())) {
        PaintCellBackground(canvas, c.r, sort.HeaderColor(), sort.HeaderColorTo(), sort.HeaderMirrorColor(),
                            sort.HeaderMirrorColorTo(), true, clNone, false, true);
        return;
    }
    // On a flat grid no gradient is drawn here, so the cell keeps its plain background.
    if (!p->flat) {
        const TColor border = p->look == glVista ? clWhite : clNone;
        PaintCellBackground(canvas, c.r, canvas->Brush()->Color(), c.colorTo, c.mirror, c.mirrorTo, true, border,
                            true, true);
    }
}

// A hovered or pressed header: the hover gradient, or the pressed one while
// the left button is held; with the header drop-down button the cell splits
// into the button at its right and the rest, one pressed and one hovered, and
// the button's separator and triangle take its 16 pixels from the text.
void TExStringGrid::renderHoveredHeader(RenderContext& c, bool ColumnMoving, int MovedCol)
{
    TCanvas* canvas = c.canvas;
    TRect r = c.r;
    ++r.Bottom;
    const bool held = p->press.downMove;
    const bool dropDown = p->controlLook->FixedDropDownButton() && QueryCanShowFixedDropDown(c.col);
    const auto hover = [&](const TRect& area) {
        PaintCellBackground(canvas, area, p->exGradientHoverFrom, p->exGradientHoverTo, p->exGradientHoverMirrorFrom,
                            p->exGradientHoverMirrorTo, true, p->exGradientHoverBorder, false, true);
    };
    const auto pressed = [&](const TRect& area) {
        PaintCellBackground(canvas, area, p->exGradientDownFrom, p->exGradientDownTo, p->exGradientDownMirrorFrom,
                            p->exGradientDownMirrorTo, true, p->exGradientDownBorder, false, true);
    };
    // A column being moved skips this branch even when the button is not recorded as held, because
    // MovedCol is then 0 or more; it gets the pressed look.
    if (!held && (!ColumnMoving || MovedCol < 0)) {
        hover(r);
    } else if (dropDown) {
        // For a cell from 0 to 100 and a width of 16, the button takes 84..100 and the rest 0..84.
        const TRect button = Rect(r.Right - FixedDropDownWidth, r.Top, r.Right, r.Bottom);
        const TRect rest = Rect(r.Left, r.Top, r.Right - FixedDropDownWidth, r.Bottom);
        if (p->dropDownDown) {
            pressed(button);
            hover(rest);
        } else {
            pressed(rest);
            hover(button);
        }
    } else {
        pressed(r);
    }
    if (!dropDown)
        return;
    PenGuard guard(canvas);
    const int x = c.r.Right - FixedDropDownWidth;
    line(canvas, x, c.r.Top, x, c.r.Bottom, held ? p->exGradientDownBorder : p->exGradientHoverBorder);
    DrawDownTriangle(canvas, c.r.Right - 8, c.r.Top + 8, clBlack);
    // Narrows the shared rectangle, not the local copy r, so that drawCellText stops before the
    // button.
    c.r.Right -= FixedDropDownWidth;
}

// The row indicator in the first cell of the current row; the text moves right
// past it.
void TExStringGrid::renderRowIndicator(RenderContext& c)
{
    const TBitmap& indicator = *p->rowIndicator;
    if (c.col != 0 || c.row != Row() || FixedCols() == 0 || indicator.Empty())
        return;
    // With no rows beyond the fixed ones, the current row can't be a data row, so nothing is
    // marked.
    if (p->fixedRowAlways && RowCount() == FixedRows())
        return;
    // Top alignment is the default. When centred, a 10-pixel indicator in a 20-pixel cell starting
    // at 20 is drawn at 25.
    int y = c.r.Top;
    if (p->vAlignment == vtaCenter)
        y = c.r.Top + (c.r.Height() - indicator.Height()) / 2;
    else if (p->vAlignment == vtaBottom)
        y = c.r.Bottom - indicator.Height();
    DrawTransparentPicture(c.canvas, indicator, c.r.Left + 2, y);
    // Kept in c so that RenderCellContent can move the left edge back by the same amount; a
    // 10-pixel indicator shifts it by 12.
    c.indicatorShift = indicator.Width() + 2;
    c.r.Left += c.indicatorShift;
}

// Drop-down and spin buttons shown in every cell that has one.
void TExStringGrid::renderButtons(RenderContext& c)
{
    const TControlLook& look = *p->controlLook;
    if (!look.DropDownAlwaysVisible() && !look.SpinButtonsAlwaysVisible())
        return;
    const int style = look.FlatButton() ? ButtonStyleFlat : ButtonStyleClassic;
    bool editable = true;
    QueryCellEditable(c.col, c.row, editable);
    const int state = editable ? ButtonStateNormal : ButtonStateDisabled;
    const TColorTones tones{};
    // A cell that reports both a combo box and a spin edit gets only the combo button.
    if (QueryHasComboBox(c.col, c.row)) {
        const TRect r = Rect(c.r.Left - 2, c.r.Top - 1, c.r.Right + 1, c.r.Bottom);
        DrawComboButton(c.canvas, this, r, style, state, tones);
        c.r.Right -= 16;
    } else if (QueryHasSpinEdit(c.col, c.row)) {
        DrawSpinButtons(c.canvas, this, c.r, style, state, tones);
        c.r.Right -= 16;
    }
}

// The raised edges of fixed cells in the classic, studio, XP and soft looks.
void TExStringGrid::renderLookEdges(RenderContext& c)
{
    TCanvas* canvas = c.canvas;
    // A reference, so where a look grows the rectangle below, the graphic and the draw events get
    // the grown one too.
    TRect& r = c.r;
    const TGridOptions options = Options();
    switch (p->look) {
    case glClassic:
        line(canvas, r.Left, r.Top, r.Right - 1, r.Top, clBtnHighlight);
        line(canvas, r.Left, r.Top, r.Left, r.Bottom - 1, clBtnHighlight);
        line(canvas, r.Right - 2, r.Top, r.Right - 2, r.Bottom - 1, clBtnShadow);
        line(canvas, r.Left, r.Bottom - 2, r.Right - 1, r.Bottom - 2, clBtnShadow);
        line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1, clBlack);
        // Continues from the lower right corner where the black right edge ended, drawing the
        // bottom edge leftwards.
        canvas->LineTo(r.Left - 1, r.Bottom - 1);
        break;
    case glStudio:
    case glXP:
        ++r.Bottom;
        if (options.testFlag(goFixedHorzLine)) {
            line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, HalveColor(FixedColor()));
            // Drawn from right to left so that it ends at the upper left corner, where the next
            // LineTo starts the white left edge.
            line(canvas, r.Right - 2, r.Top + 1, r.Left + 1, r.Top + 1, clWhite);
            canvas->LineTo(r.Left + 1, r.Bottom - 1);
        }
        break;
    case glSoft:
        ++r.Right;
        ++r.Bottom;
        if (options.testFlag(goFixedHorzLine)) {
            line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, HalveColor(FixedColor()));
            line(canvas, r.Right, r.Top + 1, r.Left + 1, r.Top + 1, clWhite);
            canvas->LineTo(r.Left + 1, r.Bottom - 1);
        }
        if (options.testFlag(goFixedVertLine)) {
            line(canvas, r.Right - 2, r.Top, r.Right - 2, r.Bottom - 1, HalveColor(FixedColor()));
            line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1, clWhite);
        }
        break;
    default:
        break;
    }
}

void TExStringGrid::renderFocusRect(RenderContext& c)
{
    if (p->render->hideFocusRect || !IsFocusInside() || Options().testFlag(goRowSelect))
        return;
    // Each cell of a merged range resolves to its base cell, so the range as a whole shows the
    // focus when its base is the current cell.
    const TPoint base = ShownBaseCell(c.displayCol, c.row);
    if (base.X != Col() || base.Y != Row() || IsFixed(Col(), Row()))
        return;
    TRect r = c.r;
    // A line width of 1 leaves the rectangle as it is, 2 grows it by one pixel a side, and 0
    // shrinks it by one.
    const int grow = GridLineWidth() - 1;
    InflateRect(r, grow, grow);
    --r.Right;
    --r.Bottom;
    c.canvas->DrawFocusRect(r);
}

// The borders the cell queries ask for, each side with its own pen.
void TExStringGrid::drawCellBorders(TCanvas* Canvas, int ACol, int ARow, TRect r)
{
    // The caller's pen is restored on the early return too. r is passed by value, so the insets
    // below don't reach RenderCellContent.
    PenGuard guard(Canvas);
    TCellBorders borders;
    TPen pen;
    pen.Assign(*Canvas->Pen());
    QueryCellBorder(ACol, ARow, &pen, borders);
    if (borders.IsEmpty())
        return;
    // Each side starts as a copy of the queried pen, so a handler needs to change only the sides
    // that differ.
    TPen left, top, rightPen, bottom;
    for (TPen* side : {&left, &top, &rightPen, &bottom})
        side->Assign(pen);
    if (OnGetCellBorderProp)
        OnGetCellBorderProp(this, ARow, ACol, &left, &top, &rightPen, &bottom);
    // Half the pen width, rounded up: widths 1 and 2 give 1, width 3 gives 2. It comes from the
    // common pen, so widths set per side by OnGetCellBorderProp don't alter the insets.
    const int h = (pen.Width() + 1) / 2;
    const int u = Options().testFlag(goVertLine) ? h : 0;
    const int v = Options().testFlag(goHorzLine) ? h : 0;
    const int lineWidth = GridLineWidth();
    auto draw = [&](const TPen& side, int x1, int y1, int x2, int y2) {
        Canvas->Pen()->Assign(side);
        Canvas->MoveTo(x1, y1);
        Canvas->LineTo(x2, y2);
    };
    // The insets are applied between the draws, so their order shapes the lines: the left and
    // right sides end at the raised bottom but still start at the original top.
    r.Left += u;
    r.Bottom -= v;
    if (borders.Contains(cbLeft))
        draw(left, std::max(0, r.Left), r.Top, std::max(0, r.Left), r.Bottom);
    r.Right -= u;
    if (borders.Contains(cbRight))
        draw(rightPen, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    r.Top += v;
    if (borders.Contains(cbTop)) {
        // With grid lines the top border moves up by the line width, but not above 0: a top of 21
        // and a width of 1 give 20. Without them it is drawn one pixel inside.
        const int y = lineWidth == 0 ? r.Top + 1 : std::max(0, r.Top - lineWidth);
        draw(top, r.Left, y, r.Right, y);
    }
    if (borders.Contains(cbBottom))
        draw(bottom, r.Left - lineWidth - 1, r.Bottom - 1, r.Right, r.Bottom - 1);
}

