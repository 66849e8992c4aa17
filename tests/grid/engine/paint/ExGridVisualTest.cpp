/*
 * Checks which colours, font and alignment the grid settles on for a single cell, without painting
 * anything. Most tests set properties on a fresh grid and read the answer through visualOf, which
 * hands GetVisualProperties a Visual to fill in; the mixing and alignment tests call MixColors and
 * ComputeCellAlignment directly. Settings pile up within a test, so a later check depends on the
 * calls above it, and moving one can change which rule wins.
 */
#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds the in and out arguments of one query. The three colours start at 0, which is black and
// not clNone, so a clNone found afterwards was written by the grid. The font is owned here, so a
// test may read it off a temporary Visual within the same expression.
struct Visual {
    TGridDrawState state;
    TBrush brush;
    std::unique_ptr<TFont> font = std::make_unique<TFont>();
    TColor colorTo = 0;
    TColor mirror = 0;
    TColor mirrorTo = 0;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool wordWrap = false;
    TCellGradientDirection direction = GradientVertical;
};

// The state is copied into v and passed on by reference, so v.state comes back with flags the grid
// added itself, such as gdFixed or gdSelected, even when the caller passed none.
Visual visualOf(TExStringGrid& grid, int col, int row, TGridDrawState state = {}, bool print = false)
{
    Visual v;
    v.state = state;
    grid.GetVisualProperties(col, row, v.state, print, true, true, &v.brush, v.colorTo, v.mirror, v.mirrorTo, v.font.get(),
                             v.ha, v.va, v.wordWrap, v.direction);
    return v;
}

void setOwnColors(TExStringGrid& grid, int col, int row, TColor color, TColor colorTo)
{
    grid.CellProperties(col, row)->SetBrushColor(color);
    grid.CellProperties(col, row)->SetBrushColorTo(colorTo);
}

} // namespace

TEST(ExGridVisual, MixColorsMixesEachChannelAndKeepsTheEnds)
{
    struct Case {
        TColor a, b;
        int percent;
        TColor expected;
    };
    // Channels are mixed one by one and an exact half goes to the even number: 255 and 0 give
    // 127.5, hence 128 (0x800080). In the last row, with clInfoBk as 0xE1FFFF, 229.5 becomes 230
    // but 228.5 becomes 228 and 218.5 becomes 218, which is 0xE6E4DA. Percentages above 100 act
    // like 100, and clNone on either side yields the other colour unmixed.
    const Case cases[] = {
        {clRed, clBlue, 50, 8388736},
        {clRed, clBlue, 100, clRed},
        {clRed, clBlue, 150, clRed},
        {clRed, clBlue, 0, clBlue},
        {clNone, clBlue, 50, clBlue},
        {clRed, clNone, 50, clRed},
        {TColor(0xEACAB6), clInfoBk, 50, 15131866},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TExStringGrid::MixColors(c.a, c.b, c.percent), c.expected) << c.a << " " << c.b << " " << c.percent;
}

TEST(ExGridVisual, FixedCellsKeepTheirOwnPlainColourButGraphicCellsTakeTheLookGradient)
{
    CheckBoxColumnGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetExGradientFrom(clYellow);
    grid.SetExGradientTo(clLime);
    setOwnColors(grid, 1, 0, clRed, clAqua);
    setOwnColors(grid, 2, 0, clRed, clNone);

    const Visual plain = visualOf(grid, 1, 0);
    EXPECT_EQ(plain.brush.Color(), clRed);
    EXPECT_EQ(plain.colorTo, clAqua);
    EXPECT_FALSE(plain.state.testFlag(gdFixed));

    // This cell has clRed of its own as well, yet the look gradient replaces it, and gdFixed is
    // reported here while it stays off for the plain cell.
    const Visual check = visualOf(grid, 2, 0);
    EXPECT_EQ(check.brush.Color(), clYellow);
    EXPECT_EQ(check.colorTo, clLime);
    EXPECT_TRUE(check.state.testFlag(gdFixed));

    grid.SetLook(glClassic);
    const Visual classic = visualOf(grid, 3, 0);
    EXPECT_EQ(classic.brush.Color(), grid.FixedColor());
    EXPECT_EQ(classic.colorTo, clNone);
}

TEST(ExGridVisual, BandsAlternateOverDataRowsAndStopAtTheFooter)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(6);
    grid.SetFixedFooters(1);
    grid.Bands()->SetActive(true);
    EXPECT_EQ(visualOf(grid, 2, 1, {}, true).brush.Color(), grid.Color()) << "bands print only with Bands.Print";
    EXPECT_EQ(visualOf(grid, 2, 1).brush.Color(), clInfoBk);
    EXPECT_EQ(visualOf(grid, 2, 2).brush.Color(), clWindow);
    EXPECT_EQ(visualOf(grid, 2, 3).brush.Color(), clInfoBk);
    grid.SetLook(glClassic);
    // With six rows and one footer, row 5 is the footer. Plain alternation would give this odd row
    // clInfoBk, as it does rows 1 and 3.
    EXPECT_EQ(visualOf(grid, 2, 5).brush.Color(), grid.FixedColor());
}

TEST(ExGridVisual, SelectedCellsTakeTheSelectionColoursOrTheMix)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    // The corners are left, top, right and bottom, both ends included, so (2, 2) is selected and
    // (3, 3) is not.
    grid.SetSelection(TGridRect{1, 1, 2, 2});
    setOwnColors(grid, 2, 2, clInfoBk, clNone);

    const Visual plain = visualOf(grid, 1, 1);
    EXPECT_EQ(plain.brush.Color(), grid.SelectionColor());
    EXPECT_EQ(plain.font->Color(), grid.SelectionTextColor());
    EXPECT_TRUE(plain.state.testFlag(gdSelected));

    EXPECT_EQ(visualOf(grid, 2, 2).brush.Color(), grid.SelectionColor()) << "no mixing without the mixer";
    grid.SetSelectionColorMixer(true);
    // The selected cell's own clInfoBk now shows through: the result is the number MixColors gives
    // for 0xEACAB6 and clInfoBk at 50 percent.
    EXPECT_EQ(visualOf(grid, 2, 2).brush.Color(), 15131866u);
    EXPECT_EQ(visualOf(grid, 3, 3).brush.Color(), grid.Color()) << "outside the selection";

    // A selection colour of clNone does not mean an unfilled cell; the system highlight colour
    // steps in.
    grid.SetSelectionColor(clNone);
    EXPECT_EQ(visualOf(grid, 1, 1).brush.Color(), clHighlight);
}

TEST(ExGridVisual, DisabledGridDrawsEveryFontInTheDisabledColour)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.setEnabled(false);
    // 12632256 is 0xC0C0C0, and a normal cell and a fixed cell both get it.
    EXPECT_EQ(visualOf(grid, 1, 1).font->Color(), 12632256u);
    EXPECT_EQ(visualOf(grid, 0, 0).font->Color(), 12632256u);
    grid.SetUseDisabledFont(false);
    EXPECT_NE(visualOf(grid, 1, 1).font->Color(), 12632256u);
}

TEST(ExGridVisual, CellColourEventAndGradientEventHaveTheirSay)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.OnGetCellColor = [](TObject*, int, int ACol, TGridDrawState, TBrush* ABrush, TFont*) {
        if (ACol == 2)
            ABrush->SetColor(clLime);
    };
    grid.OnGetCellGradient = [](TObject*, int, int ACol, TColor&, TColor& ColorTo, TColor&, TColor&,
                                TCellGradientDirection& GD) {
        if (ACol == 2) {
            ColorTo = clGreen;
            GD = GradientHorizontal;
        }
    };
    const Visual v = visualOf(grid, 2, 2);
    EXPECT_EQ(v.brush.Color(), clLime);
    EXPECT_EQ(v.colorTo, clGreen);
    EXPECT_EQ(v.direction, GradientHorizontal);
}

TEST(ExGridVisual, AlignmentComesFromDefaultsNumbersCellAndEvent)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetCells(1, 1, " 12.5 ");
    grid.SetCells(2, 1, "abc");
    grid.SetCells(3, 1, "1e5");
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    grid.SetVAlignment(vtaCenter);
    grid.ComputeCellAlignment(1, 1, ha, va);
    EXPECT_EQ(ha, taLeftJustify);
    EXPECT_EQ(va, vtaCenter);

    grid.SetAutoNumAlign(true);
    grid.ComputeCellAlignment(1, 1, ha, va);
    EXPECT_EQ(ha, taRightJustify);
    // ha still holds taRightJustify from the call before, so a left result shows that the
    // alignment is worked out afresh and not left over.
    grid.ComputeCellAlignment(2, 1, ha, va);
    EXPECT_EQ(ha, taLeftJustify);
    grid.ComputeCellAlignment(3, 1, ha, va);
    EXPECT_EQ(ha, taRightJustify);

    // An alignment set on the cell beats the one derived from its number, and the event below
    // beats both.
    grid.CellProperties(1, 1)->SetAlignment(taCenter);
    grid.ComputeCellAlignment(1, 1, ha, va);
    EXPECT_EQ(ha, taCenter);

    grid.OnGetAlignment = [](TObject*, int, int, TAlignment& h, TVAlignment& v) {
        h = taLeftJustify;
        v = vtaBottom;
    };
    grid.ComputeCellAlignment(1, 1, ha, va);
    EXPECT_EQ(ha, taLeftJustify);
    EXPECT_EQ(va, vtaBottom);
}

TEST(ExGridVisual, PrintingTakesThePrintFontsUnlessTheDisplayFontIsUsed)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.PrintSettings()->Font()->SetName("Courier");
    grid.PrintSettings()->FixedFont()->SetName("Arial");
    // Printing alone does not switch fonts: the print fonts count once UseDisplayFont is off, and
    // then fixed cells, here column 0, take FixedFont.
    EXPECT_EQ(visualOf(grid, 2, 2, {}, true).font->Name(), grid.Font().Name());
    grid.PrintSettings()->SetUseDisplayFont(false);
    EXPECT_EQ(visualOf(grid, 2, 2, {}, true).font->Name(), "Courier");
    EXPECT_EQ(visualOf(grid, 0, 2, {}, true).font->Name(), "Arial");
}
