// What the grid puts into a hint request, its balloon tooltips, the owner
// form's resize and the selection counts.

#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/engine/hints/ExGridHintWindow.h"
#include "grid/engine/hints/ExGridHints.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/window/BalloonToolTip.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

struct HintWindow {
    QWidget window;
    TExStringGrid* grid;
    HintWindow()
    {
        window.resize(420, 300);
        grid = new TExStringGrid(&window);
        grid->SetBounds(0, 0, 400, 280);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        // The one comment in the grid, at column 3, row 2. Tests that want a cell without a
        // comment ask elsewhere.
        grid->AddComment(3, 2, QStringLiteral("note"));
        // Without it the request over the grid's viewport would have no reason to show a hint.
        grid->SetShowHint(true);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The request for the client point (dx, dy) inside the cell.
    THintInfo Ask(int c, int r, int dx = 5, int dy = 5)
    {
        // The offset counts from the cell's top left corner, so a test can name a point without
        // knowing column widths or scroll position.
        const TRect cell = grid->CellRect(c, r);
        THintInfo info;
        info.CursorPos = TPoint{cell.Left + dx, cell.Top + dy};
        info.HintWindowClass = DefaultHintWindowClass();
        // The grid answers by changing the request in place: text, position, colour and window
        // class are read from the returned copy.
        grid->HandleHintShow(info);
        return info;
    }
    // Hint positions are in screen coordinates, whereas cell rectangles are in those of the
    // viewport.
    TPoint Screen(int x, int y) const { return FromQPoint(grid->viewport()->mapToGlobal(QPoint(x, y))); }
};

TEST(ExGridHints, CellTextsAreShownWithoutMarkupAtTheCellTop)
{
    HintWindow w;
    w.grid->SetHintShowCells(true);
    w.grid->SetCells(2, 3, QStringLiteral("<B>x</B>"));
    THintInfo info = w.Ask(2, 3, 7, 9);
    const TRect cell = w.grid->CellRect(2, 3);
    EXPECT_EQ(info.HintStr, "x");
    // The x follows the mouse, 7 pixels into the cell, but the y is the top of the cell and not
    // the mouse's 9.
    EXPECT_EQ(info.HintPos, w.Screen(cell.Left + 7, cell.Top));
    EXPECT_EQ(info.HintColor, clInfoBk);
    EXPECT_EQ(w.grid->LastHintCell(), (TPoint{2, 3}));

    // With HTML hints on, the markup stays in the text, since the window that shows it can draw
    // it.
    w.grid->SetHTMLHint(true);
    EXPECT_EQ(w.Ask(2, 3).HintStr, "<B>x</B>");

    w.grid->SetCells(2, 0, QStringLiteral("Header"));
    info = w.Ask(2, 0, 7, 3);
    const TRect header = w.grid->CellRect(2, 0);
    EXPECT_EQ(info.HintStr, "") << "a fixed cell shows no cell text";
    EXPECT_EQ(info.HintPos, w.Screen(header.Left + 7, header.Bottom + 6)) << "6 pixels below at the mouse's x";
}

TEST(ExGridHints, OnGridHintHasTheLastWordExceptOnAVisibleFooterRow)
{
    HintWindow w;
    w.grid->SetHintShowCells(true);
    w.grid->SetCells(1, 1, QStringLiteral("cell"));
    QList<QPoint> asked;
    // The event gives the row first; the log turns the pair round, so its points read as column,
    // row.
    w.grid->OnGridHint = [&](TObject*, int r, int c, QString& h) {
        asked << QPoint(c, r);
        h = QStringLiteral("explained");
    };
    EXPECT_EQ(w.Ask(1, 1).HintStr, "explained");
    EXPECT_EQ(asked, QList<QPoint>{QPoint(1, 1)});
    w.grid->FloatingFooter()->SetVisible(true);
    asked.clear();
    THintInfo info;
    // Six rows make row 5 the footer, so RowCount - 2 is row 4, the last row still in the grid
    // proper. Its hints must go on asking the event.
    const TRect last = w.grid->CellRect(1, w.grid->RowCount() - 2);
    info.CursorPos = TPoint{last.Left + 3, last.Top + 3};
    w.grid->HandleHintShow(info);
    EXPECT_EQ(asked.size(), 1) << "the row above the footer still asks";
    asked.clear();
    // The column preview style leaves the last row among the cells, so the request can be made
    // over that row itself. The visible footer alone is then what keeps the event silent.
    w.grid->FloatingFooter()->SetVisible(false);
    w.grid->FloatingFooter()->SetFooterStyle(fsColumnPreview);
    w.grid->FloatingFooter()->SetVisible(true);
    w.Ask(1, w.grid->RowCount() - 1);
    EXPECT_TRUE(asked.isEmpty()) << "no OnGridHint for the last row under a visible footer";
}

TEST(ExGridHints, ACommentShowsAtTheCellsTopRight)
{
    HintWindow w;
    const THintInfo info = w.Ask(3, 2);
    const TRect cell = w.grid->CellRect(3, 2);
    EXPECT_EQ(info.HintStr, "note");
    EXPECT_EQ(info.HintPos, w.Screen(cell.Right, cell.Top));
}

TEST(ExGridHints, AnAnchorShowsItsHintBesideTheMouse)
{
    HintWindow w;
    // Wide enough to hold both the link and, at 190 pixels, a blank stretch of the same cell for
    // the second request.
    w.grid->SetColWidths(1, 200);
    w.grid->SetCells(1, 1, QStringLiteral("<A HREF=\"go\" TITLE=\"tip\">link text</A>"));
    w.grid->SetAnchorHint(true);
    QString seen;
    // The handler gets the anchor's title and may change it. The changed text is both shown and
    // remembered as the last anchor hint.
    w.grid->OnAnchorHint = [&](TObject*, int, int, QString& a) {
        seen = a;
        a += QStringLiteral("!");
    };
    const TRect cell = w.grid->CellRect(1, 1);
    const THintInfo info = w.Ask(1, 1, 12, 8);
    EXPECT_EQ(seen, "tip");
    EXPECT_EQ(info.HintStr, "tip!");
    EXPECT_EQ(w.grid->LastAnchorHint(), "tip!");
    // The hint sits 8 pixels right of the mouse and 16 above it. For a mouse at 12, 8 in the cell
    // that is 20 pixels in and 8 pixels above the cell's top.
    EXPECT_EQ(info.HintPos, w.Screen(cell.Left + 12 + 8, cell.Top + 8 - 16));
    const THintInfo away = w.Ask(1, 1, 190, 8);
    EXPECT_EQ(away.HintStr, "") << "no anchor under the mouse";
}

TEST(ExGridHints, ALargeTextShowsWholeAtTheCellsTopLeft)
{
    HintWindow w;
    w.grid->SetHintShowLargeText(true);
    w.grid->SetCells(1, 1, QStringLiteral("short"));
    // The column keeps its width of 64 pixels, which this text overruns, while "short" fits and so
    // gives no hint.
    w.grid->SetCells(2, 1, QStringLiteral("a text far too wide for its sixty-four pixels"));
    EXPECT_EQ(w.Ask(1, 1).HintStr, "") << "a text that fits gives no hint";
    const THintInfo info = w.Ask(2, 1);
    const TRect cell = w.grid->CellRect(2, 1);
    EXPECT_EQ(info.HintStr, "a text far too wide for its sixty-four pixels");
    EXPECT_EQ(info.HintPos, w.Screen(cell.Left, cell.Top));
}

TEST(ExGridHints, MarkupHintsGoToTheMarkupHintWindowOnlyWithTheInternalClass)
{
    HintWindow w;
    w.grid->OnGridHint = [](TObject*, int, int, QString& h) { h = QStringLiteral("<B>bold</B>"); };
    THintInfo info = w.Ask(1, 1);
    EXPECT_EQ(info.HintWindowClass, hwcHTMLHint);
    // The markup window gets the grid itself as its data along with the class.
    EXPECT_EQ(info.HintData, w.grid);
    // The same markup now goes to the platform's window, so markup alone is not enough to pick the
    // grid's own. The last request shows the reverse: the internal class without markup is not
    // enough either.
    w.grid->SetUseInternalHintClass(false);
    info = w.Ask(1, 1);
    EXPECT_EQ(info.HintWindowClass, hwcPlatformHint);
    w.grid->OnGridHint = [](TObject*, int, int, QString& h) { h = QStringLiteral("plain"); };
    w.grid->SetUseInternalHintClass(true);
    EXPECT_EQ(w.Ask(1, 1).HintWindowClass, hwcPlatformHint);
}

// The toolkit's hint request over a cell with a markup hint shows the grid's
// own hint window, without the markup; moving to another cell hides it.
TEST(ExGridHints, AMarkupHintShowsInTheGridsHintWindowUntilTheMouseLeavesTheCell)
{
    HintWindow w;
    w.grid->OnGridHint = [](TObject*, int, int, QString& h) { h = QStringLiteral("<B>bold</B>"); };
    const TRect cell = w.grid->CellRect(1, 1);
    const QPoint at(cell.Left + 5, cell.Top + 5);
    QHelpEvent request(QEvent::ToolTip, at, w.grid->viewport()->mapToGlobal(at));
    // Sent and not posted, so the hint window is already up when the call returns.
    QApplication::sendEvent(w.grid->viewport(), &request);
    THTMLHintWindow* hint = w.grid->GridHintWindow();
    ASSERT_TRUE(hint->isVisible());
    // The window keeps the markup as its text and uses it for drawing. Only its x is compared with
    // the mouse.
    EXPECT_EQ(hint->Text(), QStringLiteral("<B>bold</B>"));
    EXPECT_EQ(hint->pos().x(), w.Screen(at.x(), 0).X);
    const TRect other = w.grid->CellRect(3, 3);
    // The point is in viewport coordinates; the grid finds its cell and hides the hint because
    // that cell is not the hinted one.
    w.grid->CancelHintsAndBalloons(other.Left + 1, other.Top + 1);
    EXPECT_FALSE(hint->isVisible());
}

TEST(ExGridHints, LeavingTheHintedCellCancelsTheHint)
{
    HintWindow w;
    w.grid->SetHintShowCells(true);
    // Asking for the hint is what records the cell. A move within that cell must keep the record,
    // and only another cell resets it to -1, -1, which means none.
    w.Ask(2, 2);
    const TRect same = w.grid->CellRect(2, 2);
    w.grid->CancelHintsAndBalloons(same.Left + 1, same.Top + 1);
    EXPECT_EQ(w.grid->LastHintCell(), (TPoint{2, 2}));
    const TRect other = w.grid->CellRect(3, 2);
    w.grid->CancelHintsAndBalloons(other.Left + 1, other.Top + 1);
    EXPECT_EQ(w.grid->LastHintCell(), (TPoint{-1, -1}));
}

TEST(ExGridBalloons, OnOffOnLeavesOneWindowWithItsOpacity)
{
    HintWindow w;
    // Transparency counts down from opaque: 255 - 55 leaves 200 of 255 as opacity. It is set
    // before the balloon is enabled, so it has to survive the window being made, dropped and made
    // again.
    w.grid->Balloon()->SetTransparency(55);
    w.grid->Balloon()->SetInitialDelay(40);
    w.grid->Balloon()->SetEnable(true);
    w.grid->Balloon()->SetEnable(false);
    EXPECT_EQ(w.grid->BalloonWindow(), nullptr);
    w.grid->Balloon()->SetEnable(true);
    // A second initialisation by hand must find the window already there and not add another.
    w.grid->BalloonInit();
    QList<platform::TBalloonToolTip*> windows;
    // Looks through the grid's own children, because a window left over from the first enabling
    // would still hang there though the grid no longer points to it.
    for (QObject* child : w.grid->children())
        if (auto* balloon = dynamic_cast<platform::TBalloonToolTip*>(child))
            windows << balloon;
    ASSERT_EQ(windows.size(), 1);
    platform::TBalloonToolTip* tip = w.grid->BalloonWindow();
    EXPECT_EQ(windows[0], tip);
    // The tolerance is about half of one step of 1/255, so 199 or 201 would fail.
    EXPECT_NEAR(tip->windowOpacity(), 200 / 255.0, 0.002);
    EXPECT_EQ(tip->InitialDelay(), 40);
    EXPECT_EQ(tip->Title(), "ToolTipText");
    EXPECT_EQ(tip->Icon(), 3);
}

TEST(ExGridBalloons, EachShowingAsksTheCellAndMovingAwayPopsIt)
{
    HintWindow w;
    w.grid->SetCells(2, 2, QStringLiteral("\tballoon\ttext"));
    // Title and icon are replaced and the balloon's text is left alone. Without this handler they
    // would be "ToolTipText" and 3.
    w.grid->OnCellBalloon = [](TObject*, int, int, QString& title, QString&, int& icon) {
        title = QStringLiteral("Cell");
        icon = 2;
    };
    w.grid->Balloon()->SetEnable(true);
    platform::TBalloonToolTip* tip = w.grid->BalloonWindow();
    ASSERT_NE(tip, nullptr);
    const TRect cell = w.grid->CellRect(2, 2);
    // The cell is worked out from the point at each showing, so one window serves the whole grid.
    tip->ShowAt(QPoint(cell.Left + 3, cell.Top + 3));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Title(), "Cell");
    EXPECT_EQ(tip->Icon(), 2);
    EXPECT_EQ(tip->MaxTipWidth(), 300);
    EXPECT_EQ(w.grid->LastBalloonCell(), (TPoint{2, 2}));
    const TRect other = w.grid->CellRect(3, 3);
    w.grid->CancelHintsAndBalloons(other.Left + 2, other.Top + 2);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(w.grid->LastBalloonCell(), (TPoint{-1, -1}));
}

// A form whose own resize handler fails once it is armed.
class FailingResizeForm : public TForm {
public:
    // Off while the form is shown and first resized, so those steps run normally and only the last
    // resize throws.
    bool fail = false;

protected:
    void FormResize(TObject*) override
    {
        if (fail)
            throw Exception(QStringLiteral("resize failed"));
    }
};

TEST(ExGridFormResize, TheGridFollowsTheFormAndAFailingFormHandlerIsReported)
{
    // Takes the place of message boxes, which would otherwise wait for someone to close them.
    platform::ModalSeams seams;
    FailingResizeForm form;
    form.resize(500, 400);
    auto* grid = new TExStringGrid(&form);
    grid->SetBounds(10, 10, 300, 200);
    grid->SetSizeWithForm(true);
    grid->ColumnSize()->SetStretch(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The form grows by 50 and 20, and the grid by the same: 300 + 50 = 350 and 200 + 20 = 220.
    form.resize(550, 420);
    QApplication::processEvents();
    EXPECT_EQ(grid->Width(), 350);
    EXPECT_EQ(grid->Height(), 220);

    // 360 less would make the grid 350 - 360 = -10 wide, so the step is refused and the old size
    // stays.
    form.resize(550 - 360, 420);
    QApplication::processEvents();
    EXPECT_EQ(grid->Width(), 350) << "a shrink to 0 or below changes nothing";

    form.fail = true;
    // The answer is prepared before the resize, because the message is raised while the resize is
    // being handled.
    seams.AnswerMessage(mrOk);
    // Five pixels is so narrow that stretching must widen the column, which shows that the work
    // after the failing handler was not skipped.
    grid->SetColWidths(grid->ColCount() - 1, 5);
    form.resize(600, 430);
    QApplication::processEvents();
    EXPECT_EQ(seams.Messages(), QStringList{"resize failed"});
    EXPECT_GT(grid->ColWidths(grid->ColCount() - 1), 5) << "the stretch step still runs";
}

TEST(ExGridSelectionCounts, CountsFollowTheRectangleOrTheDisjunctLists)
{
    TExStringGrid grid;
    grid.SetColCount(6);
    grid.SetRowCount(8);
    // The rectangle is left, top, right, bottom with both ends included: columns 1 to 3 and rows 2
    // to 3, which makes 3 * 2 = 6 cells.
    grid.SetSelection(TGridRect{1, 2, 3, 3});
    EXPECT_EQ(grid.SelectedCellsCount(), 6);
    EXPECT_EQ(grid.SelectedCell(0).X, 1);
    EXPECT_EQ(grid.SelectedCell(0).Y, 2);
    EXPECT_EQ(grid.SelectedRowCount(), 2);
    EXPECT_EQ(grid.SelectedColCount(), 3);
    EXPECT_EQ(grid.SelectedRow(1), 3);
    // A row index past the end gives -1, but a cell index past the end throws; valid cell indexes
    // here are 0 to 5.
    EXPECT_EQ(grid.SelectedRow(2), -1);
    EXPECT_TRUE(grid.SelectedCells(3, 3));
    EXPECT_FALSE(grid.SelectedCells(4, 3));
    EXPECT_THROW(grid.SelectedCell(6), std::exception);

    // From here on the columns are counted from the list of chosen ones, so the answer is 1
    // although the rectangle spanned three.
    grid.MouseActions()->SetDisjunctColSelect(true);
    grid.SetColSelect(2, true);
    EXPECT_EQ(grid.SelectedColCount(), 1);
    grid.ClearColSelect();
    EXPECT_EQ(grid.SelectedColCount(), 0);

    grid.MouseActions()->SetDisjunctCellSelect(true);
    grid.ClearSelectedCells();
    EXPECT_EQ(grid.SelectedCellsCount(), 0);
    grid.SetSelectedCells(4, 5, true);
    // Selecting the same cell twice must store it once. A duplicate would count 2 and would
    // survive the single deselection below.
    grid.SetSelectedCells(4, 5, true);
    EXPECT_EQ(grid.SelectedCellsCount(), 1);
    EXPECT_TRUE(grid.SelectedCells(4, 5));
    grid.SetSelectedCells(4, 5, false);
    EXPECT_EQ(grid.SelectedCellsCount(), 0);
}

} // namespace
