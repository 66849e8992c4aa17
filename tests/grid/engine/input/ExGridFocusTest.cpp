// The pointer the grid shows, the focus arriving and leaving, its enter and
// exit, and the focus glow around the edited cell.

#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/engine/input/ExGridFocus.h"
#include "grid/foundation/objects/ExObjFocusWindow.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtGui/QCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// Opens the grid's mouse state to the tests and counts what the focus
// handling asks of the editing flow.
class FocusGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    using TExStringGrid::HandleExit;
    using TExStringGrid::SetGridState;
    using TExStringGrid::SetMouseSelectMode;

    // -1 matches no column, so check boxes are left to the grid until a test picks a column.
    int checkColumn = -1;
    // The cells in the order they were remembered, as column, row.
    QList<QPoint> remembered;
    // Stays at -1 until an edit is finished, so 0 means that the finish ran and raised no exit,
    // not that it never ran.
    int exitsDuringFinish = -1;

    bool HasCheckBox(int ACol, int ARow) override
    {
        return ACol == checkColumn || TExStringGrid::HasCheckBox(ACol, ARow);
    }
    void RememberCellBeforeEdit(int ACol, int ARow) override
    {
        remembered << QPoint(ACol, ARow);
        TExStringGrid::RememberCellBeforeEdit(ACol, ARow);
    }
    // Counts OnExit events, not calls of HandleExit, so an exit the grid chooses to ignore leaves
    // it unchanged.
    int exits = 0;
    void FinishCellEdit(int ACol, int ARow) override
    {
        // Asks for an exit in the middle of closing an editor, as when the focus moves at that
        // moment, and keeps how many OnExit events came of it. The grid's own finish runs
        // afterwards.
        const int before = exits;
        HandleExit();
        exitsDuringFinish = exits - before;
        TExStringGrid::FinishCellEdit(ACol, ARow);
    }
};

// A window with an edit before the grid, so that the focus can leave the grid
// and come back to it.
struct FocusWindow {
    QWidget window;
    QLineEdit* before;
    FocusGrid* grid;
    FocusWindow()
    {
        window.resize(420, 300);
        before = new QLineEdit(&window);
        before->setGeometry(0, 0, 100, 20);
        grid = new FocusGrid(&window);
        grid->SetBounds(0, 30, 400, 250);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        // The handler holds a pointer to this struct, so the struct must stay where it was built
        // and not be copied or moved. A test that sets its own OnExit replaces the counting too.
        grid->OnExit = [this](TObject*) { ++grid->exits; };
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A widget gets the keyboard focus only in the active window, so without this the focus
        // changes below would not arrive.
        window.activateWindow();
        QApplication::processEvents();
    }
    void FocusBefore()
    {
        before->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void TabIntoGrid()
    {
        grid->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The normal editor does not exist before the first edit, hence the check for null.
    bool EditorShown() const { return grid->NormalEdit() && grid->NormalEdit()->isVisible(); }
};

TEST(ExGridCursor, TheCursorFollowsTheSelectModeSizingAndMarks)
{
    FocusWindow w;
    FocusGrid& g = *w.grid;
    // Lets the user drag column borders, which the header check at the end relies on.
    g.SetOptions(g.Options() | goColSizing);
    const TRect cell = g.CellRect(2, 2);
    const int x = cell.Left + 5;
    const int y = cell.Top + 5;
    const TGetCellCursorEvent handPoint = [](TObject*, int, int, int, int, TCursor& c) { c = crHandPoint; };
    struct Case {
        const char* what;
        TMouseSelectMode mode;
        TGridState state;
        TFixedSizingMarks marks;
        bool cellCursor;
        int cursor;
    };
    // The cases set the sources of the cursor against each other. A select mode or a fixed sizing
    // mark wins over the cell's own hand cursor, which shows only when nothing else applies. With
    // a column mark and a row mark both set, the row's vertical split wins.
    const Case cases[] = {
        {"column header with ColSelect", msColumn, gsNormal, {}, true, SelectColumnCursor},
        {"row header with RowSelect", msRow, gsNormal, {}, true, SelectRowCursor},
        {"corner with AllSelect", msAll, gsNormal, {}, true, SelectAllCursor},
        {"the selection grip", msResize, gsNormal, {}, true, SelectAllCursor},
        {"a column being sized", msColumn, gsColSizing, {}, false, crHSplit},
        {"a row being sized", msNormal, gsRowSizing, {}, false, crVSplit},
        {"a plain cell asks OnGetCellCursor", msNormal, gsNormal, {}, true, crHandPoint},
        {"a fixed column border over OnGetCellCursor", msNormal, gsNormal, {true, false, false, false}, true, crHSplit},
        {"a fixed column being sized", msNormal, gsNormal, {false, true, false, false}, true, crHSplit},
        {"both fixed marks", msNormal, gsNormal, {true, false, false, true}, true, crVSplit},
    };
    for (const Case& c : cases) {
        g.OnGetCellCursor = c.cellCursor ? handPoint : TGetCellCursorEvent();
        g.SetMouseSelectMode(c.mode);
        g.SetGridState(c.state);
        g.SetFixedSizingMarks(c.marks);
        g.HandleWmSetCursor(x, y);
        EXPECT_EQ(g.GridCursor(), c.cursor) << c.what;
    }
    // The loop leaves marks behind that would decide the cursor by themselves, so all states are
    // cleared before the plain border is tried.
    g.SetGridState(gsNormal);
    g.SetFixedSizingMarks({});
    g.SetMouseSelectMode(msNormal);
    g.OnGetCellCursor = nullptr;
    const TRect header = g.CellRect(1, 0);
    // The x of the header's right edge is the border itself. Moving back to a plain cell without a
    // handler must then return to crDefault.
    g.HandleWmSetCursor(header.Right, header.Top + 4);
    EXPECT_EQ(g.GridCursor(), crHSplit) << "a column border the user may drag";
    EXPECT_EQ(g.viewport()->cursor().shape(), Qt::SplitHCursor);
    g.HandleWmSetCursor(x, y);
    EXPECT_EQ(g.GridCursor(), crDefault);
}

TEST(ExGridCursor, SelectCursorsAreDrawnWithTheirHotSpots)
{
    // Each with a point just inside the shape at its hot spot.
    const std::tuple<int, QPoint, QPoint> cases[] = {{SelectRowCursor, QPoint(26, 16), QPoint(23, 16)},
                                                     {SelectColumnCursor, QPoint(13, 26), QPoint(13, 23)},
                                                     {SelectAllCursor, QPoint(16, 16), QPoint(16, 16)}};
    for (const auto& [number, hot, inside] : cases) {
        // The black point lies at the hot spot or three pixels back from it, so a picture that is
        // turned or shifted away from its hot spot fails.
        const QCursor& cursor = SelectCursorPicture(number);
        EXPECT_EQ(cursor.hotSpot(), hot) << number;
        // ARGB32 gives plain colour values, so pixels can be compared exactly with qRgba.
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.pixel(inside), qRgba(0, 0, 0, 255)) << number;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        int white = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                white += image.pixel(x, y) == qRgba(255, 255, 255, 255);
        // A loose lower bound: the outline has to be there, but its exact shape may differ.
        EXPECT_GT(white, 20) << "the white outline " << number;
    }
}

TEST(ExGridFocus, WithAlwaysEditTabbingInOpensAnExistingEditorOnEditableCellsOnly)
{
    FocusWindow w;
    FocusGrid& g = *w.grid;
    g.SetOptions(g.Options() | goEditing);
    g.Navigation()->SetAlwaysEdit(true);
    w.TabIntoGrid();
    g.FocusCell(2, 2);
    // Opens the editor once so that it exists; leaving hides it, and tabbing back in is then
    // expected to show it again.
    g.ShowInplaceEdit();
    ASSERT_TRUE(g.NormalEdit());
    w.FocusBefore();
    ASSERT_FALSE(w.EditorShown());

    w.TabIntoGrid();
    EXPECT_TRUE(w.EditorShown()) << "an editable visible cell";

    w.FocusBefore();
    g.checkColumn = 3;
    g.FocusCell(3, 2);
    // The focus goes back to the edit and any open editor is hidden, so that an editor seen after
    // the next tab could only come from that tab.
    w.FocusBefore();
    g.HideInplaceEdit();
    w.TabIntoGrid();
    EXPECT_FALSE(w.EditorShown()) << "a check box cell";
}

TEST(ExGridFocus, BeforeTheFirstEditOnlyAComboButtonCellOpensTheEditor)
{
    for (const bool combo : {false, true}) {
        // A fresh window for each pass, because once an editor has been made the grid is no longer
        // in the state before the first edit.
        FocusWindow w;
        FocusGrid& g = *w.grid;
        g.SetOptions(g.Options() | goEditing);
        g.Navigation()->SetAlwaysEdit(true);
        g.OnHasComboBox = [combo](TObject*, int, int, bool& has) { has = combo; };
        ASSERT_EQ(g.NormalEdit(), nullptr);
        w.TabIntoGrid();
        EXPECT_EQ(w.EditorShown(), combo) << (combo ? "combo button" : "plain cell");
    }
}

TEST(ExGridFocus, LeavingRaisesOneExitAfterTheDisjunctRowsTookTheSelection)
{
    FocusWindow w;
    FocusGrid& g = *w.grid;
    g.MouseActions()->SetDisjunctRowSelect(true);
    w.TabIntoGrid();
    g.SetSelection(TGridRect{1, 2, 3, 4});
    // Tells the grid that the selection changed to rows 2 to 4, as the user's own selecting would.
    g.FireSelectionChanged(1, 2, 3, 4);
    bool rowsTaken = false;
    g.OnExit = [&](TObject*) {
        // This handler replaces the counting one from the window, so it has to count by itself.
        ++g.exits;
        // Read inside the event, because only there does it show that the rows were taken before
        // OnExit and not after. Row 1 lies outside the selection and must stay out.
        rowsTaken = g.RowSelect(2) && g.RowSelect(3) && g.RowSelect(4) && !g.RowSelect(1);
    };
    w.FocusBefore();
    EXPECT_EQ(g.exits, 1);
    EXPECT_TRUE(rowsTaken);
}

TEST(ExGridFocus, AnExitWhileTheGridKeepsTheFocusRaisesOnExitOnce)
{
    FocusWindow w;
    FocusGrid& g = *w.grid;
    w.TabIntoGrid();
    g.SetSelection(TGridRect{1, 1, 4, 5});
    // Called directly, without moving the focus: the event is raised once and the grid still has
    // the focus afterwards.
    g.HandleExit();
    EXPECT_EQ(g.exits, 1);
    EXPECT_TRUE(g.hasFocus());
}

TEST(ExGridFocus, ClosingASpecialEditorRaisesNoExit)
{
    FocusWindow w;
    FocusGrid& g = *w.grid;
    g.SetOptions(g.Options() | goEditing);
    // A combo list opens its own edit control instead of the normal editor, so closing it goes
    // through FinishCellEdit, where the test grid asks for an exit.
    g.SetDefaultEditor(edComboList);
    g.AddComboString(QStringLiteral("one"));
    w.TabIntoGrid();
    g.FocusCell(1, 1);
    g.ShowCellEdit();
    ASSERT_NE(g.EditCtrl(), nullptr);
    g.HideCellEdit();
    EXPECT_EQ(g.exitsDuringFinish, 0);
}

TEST(ExGridFocus, AFailingOnEnterStillRecordsTheCellAndShowsTheFault)
{
    platform::ModalSeams seams;
    // The answer is ready before the grid is entered, so the message about the failure does not
    // block the test.
    seams.AnswerMessage(mrOk);
    FocusWindow w;
    FocusGrid& g = *w.grid;
    g.FocusCell(2, 3);
    // Moving to the cell may already have recorded it; the list is emptied so that only the entry
    // can put it there.
    g.remembered.clear();
    g.OnEnter = [](TObject*) { throw Exception(QStringLiteral("enter failed")); };
    w.TabIntoGrid();
    EXPECT_TRUE(g.remembered.contains(QPoint(2, 3)));
    EXPECT_EQ(seams.Messages(), QStringList{"enter failed"});
}

TEST(ExGridGlow, TheGlowRingsTheEditedCellWhileFocusHelperIsOn)
{
    FocusWindow w;
    FocusGrid& g = *w.grid;
    g.SetOptions(g.Options() | goEditing);
    w.TabIntoGrid();
    g.FocusCell(2, 2);
    g.ShowInplaceEdit();
    ASSERT_TRUE(w.EditorShown());
    EXPECT_FALSE(g.FocusWindow()->isVisible()) << "no glow without FocusHelper.Enabled";
    g.HideInplaceEdit();

    g.FocusHelper()->SetEnabled(true);
    g.ShowInplaceEdit();
    TGridFocusWindow* glow = g.FocusWindow();
    ASSERT_TRUE(glow->isVisible());
    EXPECT_EQ(FocusGlowGrid(), &g);
    const TRect cell = g.CellRect(2, 2);
    // The numbers below rest on a cell of 64 by 22, so another default size stops the test here
    // and not in the middle of the ring.
    ASSERT_EQ(cell.Right - cell.Left, 64);
    ASSERT_EQ(cell.Bottom - cell.Top, 22);
    const QPoint origin = g.viewport()->mapToGlobal(QPoint(cell.Left, cell.Top));
    // The glow starts 4 pixels left of and above the cell and ends 5 past it: 4 + 64 + 5 = 73 wide
    // and 4 + 22 + 5 = 31 high.
    EXPECT_EQ(glow->geometry(), QRect(origin - QPoint(4, 4), QSize(73, 31)));
    EXPECT_EQ(glow->LayeredOpacity(), 230);
    const QRegion ring = glow->mask();
    EXPECT_TRUE(ring.contains(QPoint(0, 0)) && ring.contains(QPoint(3, 3)));
    // The hole runs from 4 to 67 and from 4 to 25, exactly the 64 by 22 of the cell, so the glow
    // does not cover the editor. The ring goes on at 68, 26.
    EXPECT_FALSE(ring.contains(QPoint(4, 4)) || ring.contains(QPoint(67, 25)));
    EXPECT_TRUE(ring.contains(QPoint(68, 26)) && ring.contains(QPoint(72, 30)));
    // The strongest pixel of the ring carries the glow colour.
    const QImage picture = glow->LayeredPicture().convertToFormat(QImage::Format_ARGB32);
    QRgb strongest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > qAlpha(strongest))
                strongest = picture.pixel(x, y);
    // A faint pixel holds too little colour to compare, so the strongest one must be clearly
    // visible before its red, green and blue are checked.
    ASSERT_GT(qAlpha(strongest), 64);
    EXPECT_NEAR(qRed(strongest), 151, 3);
    EXPECT_NEAR(qGreen(strongest), 211, 3);
    EXPECT_NEAR(qBlue(strongest), 253, 3);

    // The cell keeps its place in the viewport, so only its screen position changes, and the glow
    // has to move by itself to keep the 4 pixel margin.
    w.window.move(w.window.pos() + QPoint(30, 20));
    QApplication::processEvents();
    const QPoint moved = g.viewport()->mapToGlobal(QPoint(cell.Left, cell.Top));
    EXPECT_EQ(glow->geometry().topLeft(), moved - QPoint(4, 4)) << "the glow follows the form";

    g.HideFocusWindow();
    EXPECT_FALSE(glow->isVisible());
    // Hiding the glow also clears the grid it was recorded for.
    EXPECT_EQ(FocusGlowGrid(), nullptr);
}

} // namespace
