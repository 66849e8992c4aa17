/*
 * Checks how the grid's settings objects start out, copy themselves and report changes, and which
 * of their values reach the grid. The copying tests set values that differ from the defaults, call
 * Assign and read the target back, so a value still at its default shows a setting that is left
 * out on purpose. Reports are counted by a lambda on OnChange that raises a local counter. Other
 * tests go through a whole grid, whose Assign copies the contents of its settings objects. There
 * is no shared fixture: the tests build their own objects and don't depend on order.
 */
#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/ExGridCellSettings.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjArrowWindow.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

TEST(ExGridSettings, ColumnSizeCopiesItsNineSettingsFromItsOwnKindOnly)
{
    TExStringGrid grid;
    TColumnSize source(&grid);
    // The defaults are read first to show that the values set below differ from them; otherwise
    // the copy would prove nothing.
    EXPECT_EQ(source.Rows(), arAll);
    EXPECT_EQ(source.Location(), clRegistry);
    source.SetRows(arFixed);
    source.SetSave(true);
    source.SetKey("k");
    source.SetSection("s");
    source.SetStretch(true);
    source.SetStretchColumn(2);
    source.SetSynchWithGrid(true);
    source.SetSynchNormalCellsOnly(true);
    source.SetLocation(clIniFile);
    TColumnSize copy(&grid);
    copy.Assign(&source);
    EXPECT_EQ(copy.Rows(), arFixed);
    EXPECT_TRUE(copy.Save());
    EXPECT_EQ(copy.Key(), "k");
    EXPECT_EQ(copy.Section(), "s");
    EXPECT_TRUE(copy.Stretch());
    EXPECT_EQ(copy.StretchColumn(), 2);
    EXPECT_TRUE(copy.SynchWithGrid());
    EXPECT_TRUE(copy.SynchNormalCellsOnly());
    EXPECT_EQ(copy.Location(), clIniFile);

    TColumnSize other(&grid);
    // A source of another kind is passed over without an error and changes nothing, so Save keeps
    // its default.
    other.Assign(grid.Bands());
    EXPECT_FALSE(other.Save());
}

TEST(ExGridSettings, ControlLookHandsItsFixedGradientsToTheGrid)
{
    TExStringGrid grid;
    // This is the grid's own object, not a copy, so its setters act on the grid.
    TControlLook& look = *grid.ControlLook();
    look.SetFixedGradientFrom(clBtnFace);
    EXPECT_EQ(grid.ExGradientFrom(), ColorToRGB(clBtnFace)) << "resolved to RGB";
    // The grid keeps the colour it started with, as nothing in this test has set its second
    // gradient colour before.
    look.SetFixedGradientTo(clNone);
    EXPECT_EQ(grid.ExGradientTo(), ColorToRGB(clBtnFace)) << "an unset colour is not handed on";
    // Starting from red makes sure that the clNone read afterwards was really handed on and is not
    // just the initial value.
    grid.SetExGradientMirrorFrom(clRed);
    look.SetFixedGradientMirrorFrom(clNone);
    EXPECT_EQ(grid.ExGradientMirrorFrom(), clNone) << "mirror colours are always handed on";
    look.SetFixedGradientDownBorder(clBlue);
    EXPECT_EQ(grid.ExGradientDownBorder(), clBlue);

    TExStringGrid other;
    // The copy is tied to the second grid. It takes over silver as its own second colour, while
    // that grid still has its initial one.
    TControlLook copy(&other);
    look.SetFixedGradientFrom(clWhite);
    look.SetFixedGradientTo(clSilver);
    look.SetControlStyle(csWinXP);
    copy.Assign(&look);
    EXPECT_EQ(copy.FixedGradientFrom(), clWhite);
    EXPECT_EQ(copy.FixedGradientTo(), clSilver);
    EXPECT_EQ(copy.ControlStyle(), csWinXP);
    EXPECT_EQ(other.ExGradientTo(), ColorToRGB(clBtnFace)) << "Assign does not forward to the grid";

    // A colour other than the default is set first, so that red afterwards shows Init resetting
    // it.
    look.SetCommentColor(clBlue);
    look.Init();
    EXPECT_EQ(look.CommentColor(), clRed);
    EXPECT_EQ(look.FixedGradientFrom(), clNone);
    EXPECT_EQ(look.FixedGradientHoverFrom(), clGray);
    EXPECT_EQ(look.CheckSize(), 15);
    EXPECT_EQ(look.DropDownCount(), 8);
}

TEST(ExGridSettings, ProgressAppearanceReportsOnlyChangesAndCopiesWithOneReport)
{
    TGridProgressAppearance look;
    int changes = 0;
    look.OnChange = [&](TObject*) { ++changes; };
    // The steps are 11 already, and setting an equal value is not reported.
    look.SetSteps(11);
    EXPECT_EQ(changes, 0);
    look.SetSteps(5);
    EXPECT_EQ(changes, 1);
    TGridProgressAppearance source;
    source.SetStyle(psClassic);
    source.SetLevel1Perc(60);
    // Style, level and steps all change here, yet the counter rises by one only, from 1 to 2.
    // Steps go from 5 back to 11 because the source still has its default.
    look.Assign(&source);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(look.Style(), psClassic);
    EXPECT_EQ(look.Level1Perc(), 60);
    EXPECT_EQ(look.Steps(), 11);
    // The source has no listener of its own; had Assign copied that too, this change would go
    // unnoticed.
    look.SetSteps(3);
    EXPECT_EQ(changes, 3) << "the copy keeps the listener";
}

TEST(ExGridSettings, CopiesLeaveOutWhatTheirKindKeeps)
{
    TBalloonSettings balloon, balloonCopy;
    balloon.SetTransparency(40);
    balloon.SetInitialDelay(300);
    int enableChanges = 0;
    // The handler sits on the target, so it counts only what Assign sets off. Enable arrives there
    // without the event, and the transparency stays at 0.
    balloonCopy.OnEnableChange = [&](TObject*) { ++enableChanges; };
    balloon.SetEnable(true);
    balloonCopy.Assign(&balloon);
    EXPECT_EQ(balloonCopy.InitialDelay(), 300);
    EXPECT_TRUE(balloonCopy.Enable());
    EXPECT_EQ(balloonCopy.Transparency(), 0);
    EXPECT_EQ(enableChanges, 0);

    // The summary switch and its line width stay at their defaults, false and 2, while the header
    // line and the count format are copied.
    TGrouping grouping, groupingCopy;
    grouping.SetSummary(true);
    grouping.SetSummaryLineWidth(5);
    grouping.SetHeaderUnderline(true);
    grouping.SetGroupCountFormat("%d");
    groupingCopy.Assign(&grouping);
    EXPECT_FALSE(groupingCopy.Summary());
    EXPECT_EQ(groupingCopy.SummaryLineWidth(), 2);
    EXPECT_TRUE(groupingCopy.HeaderUnderline());
    EXPECT_EQ(groupingCopy.GroupCountFormat(), "%d");

    TExStringGrid grid;
    TSortSettings sort(&grid), sortCopy(&grid);
    sort.SetIgnoreCase(true);
    sort.SetSortOnVirtualCells(false);
    sort.SetColumn(3);
    // The bitmap is destroyed at the end of this statement, so the setter has to take over its
    // content and not just the pointer. The width of 4 read from the second object shows that the
    // content was passed on once more.
    sort.SetUpGlyph(std::make_unique<TBitmap>(4, 4).get());
    sortCopy.Assign(&sort);
    EXPECT_EQ(sortCopy.Column(), 3);
    EXPECT_FALSE(sortCopy.IgnoreCase());
    EXPECT_TRUE(sortCopy.SortOnVirtualCells());
    EXPECT_EQ(sortCopy.UpGlyph()->Width(), 4);

    // Visibility is copied and the border colour is not.
    TFloatingFooter footer(&grid), footerCopy(&grid);
    footer.SetVisible(true);
    footer.SetBorderColor(clRed);
    footerCopy.Assign(&footer);
    EXPECT_TRUE(footerCopy.Visible());
    EXPECT_EQ(footerCopy.BorderColor(), clNone);

    TDragDropSettings drag(&grid), dragCopy(&grid);
    drag.SetOleDropTarget(true);
    drag.SetShowCells(false);
    dragCopy.Assign(&drag);
    EXPECT_TRUE(dragCopy.OleDropTarget());
    EXPECT_FALSE(dragCopy.ShowCells());
    EXPECT_EQ(dragCopy.Owner(), &grid);
}

TEST(ExGridSettings, SortRowStaysWithinTheFixedRows)
{
    TExStringGrid grid;
    grid.SortSettings()->SetRow(1);
    EXPECT_EQ(grid.SortSettings()->Row(), 1);
    try {
        grid.SortSettings()->SetRow(2);
        // ADD_FAILURE doesn't leave the test, so the check after the handler runs in either case:
        // a refused row must leave the earlier value in place.
        ADD_FAILURE() << "a row beyond the fixed rows was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Sort row should be smaller than number of fixed rows"));
    }
    EXPECT_EQ(grid.SortSettings()->Row(), 1);
}

TEST(ExGridSettings, FilterDropDownReportsPictureChangesOnly)
{
    TFilterDropDown dropDown;
    int changes = 0;
    dropDown.OnChange = [&](TObject*) { ++changes; };
    // Width and colour are stored without a report; the picture below is what raises the counter.
    // All the same, Assign copies the width along with the picture.
    dropDown.SetWidth(200);
    dropDown.SetColor(clRed);
    EXPECT_EQ(changes, 0);
    TBitmap glyph(8, 8);
    dropDown.SetGlyph(&glyph);
    EXPECT_EQ(changes, 1);
    TFilterDropDown copy;
    copy.Assign(&dropDown);
    EXPECT_EQ(copy.Width(), 200);
    EXPECT_EQ(copy.Glyph()->Width(), 8);
}

TEST(ExGridSettings, GroupHeaderAndSummaryRowsGetTheirLines)
{
    // Fakes a node in row 2 and a summary in row 5 by cell type alone, so the lines can be tested
    // without grouping any data.
    class GroupedGrid : public TExStringGrid {
    public:
        TCellType GetCellType(int ACol, int ARow) override
        {
            if (ACol == 0 && ARow == 2)
                return ctNode;
            if (ACol == 0 && ARow == 5)
                return ctSummary;
            return TExStringGrid::GetCellType(ACol, ARow);
        }
    };
    GroupedGrid grid;
    grid.Grouping()->SetHeaderUnderline(true);
    grid.Grouping()->SetSummaryLine(true);
    grid.Grouping()->SetSummaryLineColor(clRed);
    struct Case {
        int col, row;
        TCellBorders borders;
        TColor color;
    };
    // The type in column 0 decides for the other cells of its row: (1, 2) gets a line below and
    // (3, 5) one above in the colour set here. The node cell (0, 2) itself and the plain cell (1,
    // 3) get no line.
    for (const Case c : {Case{1, 2, TCellBorders{cbBottom}, clBlue}, Case{0, 2, TCellBorders{}, clBlack},
                         Case{3, 5, TCellBorders{cbTop}, clRed}, Case{1, 3, TCellBorders{}, clBlack}}) {
        TPen pen;
        // The pen starts black, so a cell without a line can be seen to leave it alone.
        pen.SetColor(clBlack);
        TCellBorders borders;
        grid.QueryCellBorder(c.col, c.row, &pen, borders);
        EXPECT_EQ(borders, c.borders) << c.col << "," << c.row;
        EXPECT_EQ(pen.Color(), c.color) << c.col << "," << c.row;
    }
}

TEST(ExGridSettings, TheGridCopiesItsSettingsObjectsAndKeepsItsOwn)
{
    TExStringGrid source;
    source.SortSettings()->SetShow(true);
    source.Grouping()->SetMergeHeader(true);
    source.CellNode()->SetNodeIndent(20);
    source.DragScrollOptions()->SetActive(true);
    source.ProgressAppearance()->SetSteps(4);
    TExStringGrid grid;
    // The pointer is taken before the copy to show that Assign fills the existing object and
    // doesn't replace it, so pointers held elsewhere stay good.
    TSortSettings* own = grid.SortSettings();
    grid.Assign(&source);
    EXPECT_EQ(grid.SortSettings(), own);
    EXPECT_TRUE(grid.SortSettings()->Show());
    EXPECT_TRUE(grid.Grouping()->MergeHeader());
    EXPECT_EQ(grid.CellNode()->NodeIndent(), 20);
    EXPECT_TRUE(grid.DragScrollOptions()->Active());
    EXPECT_EQ(grid.ProgressAppearance()->Steps(), 4);
}

TEST(ExGridSettings, FilterConditionsJoinFromTheSecondOnAndAreFoundByColumn)
{
    TExStringGrid grid;
    TFilter& filter = *grid.Filter();
    // The first condition has nothing to join with, the next one added is joined by AND, and one
    // put in at the front gets foSHORT. That insertion moves the first added condition to index 1.
    EXPECT_EQ(filter.Add()->Operation(), foNONE);
    EXPECT_EQ(filter.Add()->Operation(), foAND);
    EXPECT_EQ(filter.Insert(0)->Operation(), foSHORT);
    filter.Items(1)->SetColumn(3);
    EXPECT_EQ(filter.ColumnFilter(3), filter.Items(1));
    EXPECT_TRUE(filter.HasFilter(3));
    // Asking for a column without a condition creates one, which raises the count from 3 to 4.
    // HasFilter is the way to ask without naming a condition to work on.
    TFilterData* added = filter.ColumnFilter(4);
    EXPECT_EQ(filter.Count(), 4);
    EXPECT_EQ(added->Column(), 4);
    // Two conditions are now on column 3. Removing by column takes both, so 4 become 2 and index 2
    // is past the end.
    filter.Items(2)->SetColumn(3);
    filter.RemoveColumnFilter(3);
    EXPECT_FALSE(filter.HasFilter(3));
    EXPECT_EQ(filter.Count(), 2);
    EXPECT_THROW(filter.Items(2), EListError);

    TExStringGrid copy;
    filter.Items(0)->SetCondition("a*");
    copy.Assign(&grid);
    ASSERT_EQ(copy.Filter()->Count(), 2);
    EXPECT_EQ(copy.Filter()->Items(0)->Condition(), "a*");
    // The copied conditions are objects of their own, so changing one grid's filter leaves the
    // other's alone.
    EXPECT_NE(copy.Filter()->Items(0), filter.Items(0));
}

TEST(ExGridSettings, HTMLSettingsCopyAllButImagesAndWidths)
{
    THTMLSettings source, copy;
    source.SetExportImages(false);
    source.SetWidth(80);
    source.SetSummary("s");
    source.ColWidths()->Add(5);
    // Image export stays at its default of true and the width list stays empty.
    copy.Assign(&source);
    EXPECT_TRUE(copy.ExportImages());
    EXPECT_EQ(copy.Width(), 80);
    EXPECT_EQ(copy.Summary(), "s");
    EXPECT_EQ(copy.ColWidths()->Count(), 0);
}

TEST(ExGridSettings, PrintSettingsCopyByContentAndKeepTheirFixedCellsChoice)
{
    TExStringGrid grid;
    TPrintSettings& source = *grid.PrintSettings();
    EXPECT_EQ(source.DateFormat(), "dd/mm/yyyy");
    EXPECT_EQ(source.PageNumSep(), "/");
    EXPECT_EQ(source.Borders(), pbSingle);
    source.SetFitToPage(fpShrink);
    // This choice is not copied, so the other grid still reads false.
    source.SetFixedCellsAlways(true);
    source.TitleLines()->Add("title");
    source.HeaderFont()->SetSize(20);
    TExStringGrid other;
    other.Assign(&grid);
    const TPrintSettings& copy = *other.PrintSettings();
    EXPECT_EQ(copy.FitToPage(), fpShrink);
    EXPECT_FALSE(copy.FixedCellsAlways());
    EXPECT_EQ(copy.TitleLines()->Count(), 1);
    // The lines are copied into a separate list; sharing it would let one grid change the titles
    // of the other.
    EXPECT_NE(copy.TitleLines(), source.TitleLines());
    EXPECT_EQ(copy.HeaderFont()->Size(), 20);
}

TEST(ExGridSettings, WritersThatChangeWhatIsSeenReportIt)
{
    TExStringGrid grid;
    int reports = 0;
    // One counter serves all four objects. Display, visibility, indent and colour report once
    // each, which makes 4; the three plain values add nothing.
    auto count = [&](TObject*) { ++reports; };
    TBackGround background;
    background.OnChange = count;
    background.SetDisplay(bdGradientVert);
    TFloatingFooter footer(&grid);
    footer.OnChange = count;
    footer.SetVisible(true);
    footer.SetShowHint(true);  // a plain value
    TCellNode node;
    node.OnChange = count;
    node.SetNodeIndent(16);
    node.SetExpandOne(true);  // a plain value
    TShowModified modified;
    modified.OnChange = count;
    modified.SetColor(clRed);
    modified.SetEnabled(true);  // a plain value
    EXPECT_EQ(reports, 4);
    EXPECT_EQ(background.Display(), bdGradientVert);
    EXPECT_EQ(node.NodeIndent(), 16);
}

TEST(ExGridSettings, SpreadSheetSwitchesOnWhatASpreadsheetNeedsEitherWay)
{
    for (bool value : {true, false}) {
        TExStringGrid grid;
        // Both options are switched off first, so finding them on later shows that SetSpreadSheet
        // did it. Passing false clears only the SpreadSheet flag itself and still switches the
        // rest on.
        grid.SetOptions(grid.Options() & ~TGridOptions(goEditing) & ~TGridOptions(goRangeSelect));
        grid.SetSpreadSheet(value);
        EXPECT_EQ(grid.SpreadSheet(), value);
        EXPECT_TRUE(grid.SelectionRectangle());
        EXPECT_TRUE(grid.SelectionResizer());
        EXPECT_TRUE(grid.Navigation()->AllowSmartClipboard());
        EXPECT_TRUE(grid.Options().testFlag(goEditing));
        EXPECT_TRUE(grid.Options().testFlag(goRangeSelect));
        EXPECT_TRUE(grid.MouseActions()->RangeSelectAndEdit());
    }
}

TEST(ExGridSettings, ArrowColorPaintsAllFourMoveArrows)
{
    TExStringGrid grid;
    EXPECT_EQ(grid.ArrowColor(), clLime);
    grid.SetArrowColor(clRed);
    EXPECT_EQ(grid.ArrowColor(), clRed);
    // The loop relies on the four directions having consecutive values from arrUp to arrRight.
    for (int dir = arrUp; dir <= arrRight; ++dir) {
        TArrowWindow* arrow = grid.MoveArrow(dir);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->Color(), clRed) << dir;
        arrow->resize(12, 12);
        // Grabbing renders the arrow into a picture without it having to be on screen. Only pure
        // red pixels are counted, and the low limit leaves room for an outline or edges in other
        // colours.
        const QImage image = arrow->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += QColor(image.pixel(x, y)) == QColor(Qt::red);
        EXPECT_GT(red, 10) << "the arrow is filled red: " << dir;
    }
}
