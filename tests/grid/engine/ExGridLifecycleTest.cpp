/*
 * Checks how a TExStringGrid starts out, settles when it is loaded or first shown, and behaves on
 * a form that resizes, moves or outlives it. The defaults test pins the state before loading;
 * later tests reach the loaded state by calling Loaded() directly or by showing the window through
 * Settle(). On shown windows a resize, move or repaint request takes effect through the event
 * loop, so the tests run it before they read sizes, paint counts or scroll bars. The painting test
 * goes one step further and counts dark pixels inside the cell rectangles.
 */
#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjFocusWindow.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid that counts its paints.
class PaintCountingGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        TExStringGrid::Paint();
    }
};

// A form that counts its own resize handling.
class CountingForm : public TForm {
public:
    int resizes = 0;

protected:
    // Does not call the base handler, so the override counts and nothing else. A grid that follows
    // the form's size must get its news without relying on this method.
    void FormResize(TObject*) override { ++resizes; }
};

// Shows the widget, waits until its window is exposed and runs the pending events, so first-show
// work is done before the caller measures. A timeout in the ASSERT returns from this helper only;
// the calling test carries on with its next line.
void Settle(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
}

}  // namespace

TEST(ExGridLifecycle, NewGridHasTheDefaults)
{
    TExStringGrid grid;
    EXPECT_EQ(grid.RowCount(), 10);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Width(), 400);
    EXPECT_EQ(grid.Height(), 250);
    EXPECT_EQ(grid.DefaultRowHeight(), 22);
    EXPECT_EQ(grid.FixedRowHeight(), 22);
    EXPECT_EQ(grid.RowHeights(0), 22);
    EXPECT_EQ(grid.RowHeights(5), 22);
    EXPECT_EQ(grid.DefaultColWidth(), 64);
    EXPECT_EQ(grid.FixedColWidth(), 64);
    EXPECT_EQ(grid.FloatFormat(), "%.2f");
    EXPECT_EQ(grid.CheckTrue(), "Y");
    EXPECT_EQ(grid.CheckFalse(), "N");
    EXPECT_EQ(grid.PasswordChar(), QChar(u'*'));
    EXPECT_EQ(grid.SelectionColor(), TColor(15387318));
    EXPECT_EQ(grid.SelectionColorTo(), clNone);
    EXPECT_EQ(grid.BorderColor(), TColor(12164479));
    EXPECT_EQ(grid.ActiveCellColor(), clGray);
    EXPECT_EQ(grid.ExGradientFrom(), clWhite);
    EXPECT_EQ(grid.ExGradientTo(), ColorToRGB(clBtnFace));
    EXPECT_EQ(grid.Look(), glXP);
    EXPECT_EQ(grid.ScrollBars(), ssBoth);
    EXPECT_EQ(grid.ScrollType(), ssNormal);
    EXPECT_EQ(grid.ScrollWidth(), 17);
    EXPECT_EQ(grid.FilterDropDownClear(), "(All)");
    EXPECT_EQ(grid.XMLEncoding(), "ISO-8859-1");
    EXPECT_EQ(grid.InvalidEntryIcon(), ieWarning);
    EXPECT_TRUE(grid.FixedFont()->Style().testFlag(fsBold));
    EXPECT_EQ(grid.FixedFont()->Name(), "Tahoma");
    EXPECT_TRUE(grid.ActiveCellFont()->Style().testFlag(fsBold));
    EXPECT_EQ(grid.GroupColumn(), -1);
    EXPECT_TRUE(grid.SaveWithHTML());
    EXPECT_TRUE(grid.ShowSelection());
    EXPECT_EQ(grid.ControlLook()->ControlStyle(), csTheme);
    EXPECT_EQ(grid.ColumnSize()->StretchColumn(), -1);
    EXPECT_EQ(LinkCursor, crHandPoint);
    // The number packs the four parts of the version string below, one byte each: 6 * 16777216 + 2
    // * 65536 + 1 * 256 + 3 = 100794627. Both lines have to change together.
    EXPECT_EQ(grid.GetVersionNr(), 100794627);
    EXPECT_EQ(grid.GetVersionString(), "6.2.1.3 Sep, 2012");
    // Construction alone leaves the grid loading; it takes Loaded() or a first showing to end that
    // state.
    EXPECT_TRUE(grid.IsLoading());
}

TEST(ExGridLifecycle, LoadedSettlesWhatTheFormStored)
{
    TExStringGrid grid;
    // goAlwaysShowEditor is a stored form of Navigation()->AlwaysEdit(). Loaded() moves it there
    // and clears the option, while goEditing stays set.
    grid.SetOptions(grid.Options() | goAlwaysShowEditor | goEditing);
    grid.SetDefaultRowHeight(20);
    // Stored too small on purpose: Loaded() raises a minimum column width of 3 to 10.
    grid.SetMinColWidth(3);
    grid.Loaded();
    EXPECT_TRUE(grid.Navigation()->AlwaysEdit());
    EXPECT_FALSE(grid.Options().testFlag(goAlwaysShowEditor));
    EXPECT_TRUE(grid.Options().testFlag(goEditing));
    EXPECT_EQ(grid.MinColWidth(), 10);
    EXPECT_EQ(grid.MinRowHeight(), 20);
    EXPECT_EQ(grid.ControlLook()->ControlStyle(), csClassic) << "no visual styles here";
    EXPECT_TRUE(grid.IsLoaded());
    EXPECT_FALSE(grid.IsLoading());
}

TEST(ExGridLifecycle, TheFirstShowingLoadsAGridNobodyLoaded)
{
    TForm form;
    auto* grid = new TExStringGrid(&form);
    // Nobody calls Loaded() here, so the option can only move to AlwaysEdit() through the showing
    // in Settle().
    grid->SetOptions(grid->Options() | goAlwaysShowEditor);
    EXPECT_FALSE(grid->IsLoaded());
    Settle(form);
    EXPECT_TRUE(grid->IsLoaded());
    EXPECT_TRUE(grid->Navigation()->AlwaysEdit());
    EXPECT_FALSE(grid->Options().testFlag(goAlwaysShowEditor));
}

TEST(ExGridLifecycle, AssignCopiesLayoutHeadersAndTextsFromAGridOnly)
{
    TExStringGrid source;
    source.SetColCount(3);
    source.SetRowCount(7);
    // Column 1 and row 4 get sizes that differ from the defaults of 64 and 22, so the comparison
    // loops below would notice an Assign that left the sizes out.
    source.SetColWidths(1, 90);
    source.SetRowHeights(4, 33);
    source.ColumnHeaders()->Add("No");
    source.ColumnHeaders()->Add("Name");
    // Column 2, row 6 is the far corner of a grid of 3 by 7, which catches a copy loop that stops
    // one short.
    source.SetCells(2, 6, "last");
    source.SetCells(1, 1, "first");
    source.Bands()->SetActive(true);

    TExStringGrid grid;
    grid.Assign(&source);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 7);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.ColWidths(c), source.ColWidths(c)) << c;
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(grid.RowHeights(r), source.RowHeights(r)) << r;
    EXPECT_EQ(grid.ColumnHeaders()->CommaText(), "No,Name");
    EXPECT_EQ(grid.Cells(2, 6), "last");
    EXPECT_EQ(grid.Cells(1, 1), "first");
    EXPECT_TRUE(grid.Bands()->Active());

    TExStringGrid untouched;
    untouched.SetCells(1, 1, "mine");
    // Three sources that must change nothing: a plain TStringGrid passed to Assign, an object that
    // is no grid at all, and a plain TStringGrid passed to AssignCells. The two columns of the
    // plain grid would show up in ColCount() if they were taken over.
    TStringGrid other;
    other.SetColCount(2);
    untouched.Assign(&other);
    untouched.Assign(source.Bands());
    untouched.AssignCells(&other);
    EXPECT_EQ(untouched.ColCount(), 5);
    EXPECT_EQ(untouched.RowCount(), 10);
    EXPECT_EQ(untouched.Cells(1, 1), "mine");
}

TEST(ExGridLifecycle, IntegralHeightFitsWholeRows)
{
    TExStringGrid grid;
    grid.SetIntegralHeight(true);
    grid.SetHeight(100);
    // 98 mod 22 is 10, so 92 remains: four rows of 22 plus 4 pixels.
    EXPECT_EQ(grid.Height(), 92) << "100 + 2 - (98 mod 22)";
    // Ten columns of 64 need 640 pixels and the grid is 400 wide, so the horizontal bar takes its
    // 17 pixels from the rows: 98 - 17 = 81, and 81 mod 22 is 15. The 87 that remain are three
    // rows, the bar and 4 pixels.
    grid.SetColCount(10);
    grid.SetHeight(100);
    EXPECT_EQ(grid.Height(), 87) << "with the horizontal bar: 100 + 2 - (81 mod 22)";
    grid.SetIntegralHeight(false);
    grid.SetHeight(100);
    EXPECT_EQ(grid.Height(), 100);
}

TEST(ExGridLifecycle, AnInvalidateRightAfterAnEditChangePaintsNothing)
{
    PaintCountingGrid grid;
    Settle(grid);
    // Showing the grid has already painted it, so the count starts again here.
    grid.paints = 0;
    grid.SetEditChange(true);
    grid.Invalidate();
    QApplication::processEvents();
    EXPECT_EQ(grid.paints, 0);
    // The edit change swallows a single Invalidate(); this second one must paint again, or the
    // grid would stay stale.
    grid.Invalidate();
    QApplication::processEvents();
    EXPECT_GT(grid.paints, 0);
}

TEST(ExGridLifecycle, GridsLeaveTheirFormInAnyOrderAndTheFormKeepsResizing)
{
    for (const bool creationOrder : {true, false}) {
        auto form = std::make_unique<CountingForm>();
        form->resize(500, 400);
        auto* first = new TExStringGrid(form.get());
        auto* second = new TExStringGrid(form.get());
        second->SetSizeWithForm(true);
        Settle(*form);
        form->resize(560, 430);
        QApplication::processEvents();
        // The form grew from 500 by 400 to 560 by 430, so the default size of 400 by 250 becomes
        // 460 by 280.
        EXPECT_EQ(second->Width(), 460) << "a grid sized with the form grows by as much as the form";
        EXPECT_EQ(second->Height(), 280);

        if (creationOrder) {
            // Removing the older grid first is the harder order: the younger one must still hear
            // of the resize to 580 and grow by another 20.
            delete first;
            form->resize(580, 440);
            QApplication::processEvents();
            EXPECT_EQ(second->Width(), 480) << "the other grid still follows the form";
            delete second;
        } else {
            delete second;
            delete first;
        }
        // Taken after both grids are gone, because the earlier resizes were counted too. A further
        // increase proves that the form's own handling survived them.
        const int before = form->resizes;
        form->resize(600, 450);
        QApplication::processEvents();
        EXPECT_GT(form->resizes, before) << (creationOrder ? "creation order" : "reverse order");
    }
}

TEST(ExGridLifecycle, TheFocusGlowFollowsWindowMovesAndForgetsAFreedGrid)
{
    TForm form;
    form.resize(500, 400);
    auto* grid = new TExStringGrid(&form);
    Settle(form);
    // The glow's grid is set through a free function, not a member of the grid, so it is state
    // that can outlast the grid unless the destructor clears it.
    SetFocusGlowGrid(grid);
    form.move(form.x() + 30, form.y() + 20);
    QApplication::processEvents();
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    const QPoint origin = grid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Top));
    // The glow window starts 4 pixels left of and above the cell and is 9 larger each way, so a
    // cell rectangle of 64 by 22 gives 73 by 31. The position is in screen coordinates, hence the
    // mapping through the viewport.
    EXPECT_EQ(grid->FocusWindow()->geometry(),
              QRect(origin.x() - 4, origin.y() - 4, cell.Right - cell.Left + 9, cell.Bottom - cell.Top + 9));

    delete grid;
    EXPECT_EQ(FocusGlowGrid(), nullptr);
    // Moving the form once more must not reach the deleted grid.
    form.move(form.x() + 10, form.y() + 10);
    QApplication::processEvents();
}

// The grid of a running program: filled on a form and shown, every text is
// drawn inside its own cell.
TEST(ExGridLifecycle, AShownGridPaintsEachTextInItsCell)
{
    TForm form;
    form.SetClientWidth(480);
    form.SetClientHeight(520);
    auto* grid = new TExStringGrid(&form);
    grid->SetBounds(8, 8, 460, 500);
    grid->SetColCount(6);
    grid->SetRowCount(20);
    for (int r = 1; r < 20; ++r)
        for (int c = 1; c < 6; ++c)
            grid->SetCells(c, r, QStringLiteral("%1.%2").arg(r).arg(c));
    // Cell (3, 4) is emptied between filled neighbours, so text that runs out of a neighbouring
    // cell would leave dark pixels in it.
    grid->SetCells(3, 4, QString());
    Settle(form);
    platform::SaveScreenshot(form, QStringLiteral("exgrid_running"));

    const QImage image = grid->viewport()->grab().toImage();
    // Counts pixels with a grey value below 100 in a cell. The rectangle is shrunk by 2 on each
    // side to keep the lines between cells out of the count.
    auto darkPixels = [&](int c, int r) {
        const TRect rect = grid->CellRect(c, r);
        int count = 0;
        for (int y = rect.Top + 2; y < rect.Bottom - 2; ++y)
            for (int x = rect.Left + 2; x < rect.Right - 2; ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++count;
        return count;
    };
    // Ends at the last row in view, since a row scrolled out has no pixels in the image: with
    // TopRow() 1 and 19 visible rows the loop runs to row 19.
    for (int r = 1; r <= grid->TopRow() + grid->VisibleRowCount() - 1; ++r)
        for (int c = 1; c < 6; ++c) {
            if (c == 3 && r == 4)
                EXPECT_EQ(darkPixels(c, r), 0) << "the empty cell";
            else
                EXPECT_GT(darkPixels(c, r), 5) << c << "," << r;
        }
}

TEST(ExGridLifecycle, ScrollBarsKeptVisibleWhileEverythingFitsHaveNoUse)
{
    TExStringGrid grid;
    Settle(grid);
    ASSERT_FALSE(grid.verticalScrollBar()->isVisible()) << "ten rows fit";
    grid.SetScrollBarAlways(saVert);
    QApplication::processEvents();
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid.verticalScrollBar()->isEnabled());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    // 40 rows of 22 need 880 pixels against a height of 250.
    grid.SetRowCount(40);
    QApplication::processEvents();
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_TRUE(grid.verticalScrollBar()->isEnabled()) << "rows out of view enable it again";
}

TEST(ExGridLifecycle, TheFirstShowingWithAParentDropsTheXPFlagWithoutVisualStyles)
{
    // The using declaration makes IsXP callable from the test.
    class ProbeGrid : public TExStringGrid {
    public:
        using TExStringGrid::TExStringGrid;
        using TExStringGrid::IsXP;
    };
    TForm form;
    auto* grid = new ProbeGrid(&form);
    EXPECT_TRUE(grid->IsXP());
    Settle(form);
    EXPECT_FALSE(grid->IsXP());
    EXPECT_EQ(grid->BorderColor(), TColor(12164479)) << "the border colour was chosen at creation";

    ProbeGrid alone;
    Settle(alone);
    EXPECT_TRUE(alone.IsXP()) << "a grid without a parent has no window steps";
}
