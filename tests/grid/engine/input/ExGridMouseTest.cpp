// Presses, releases, double clicks and the right button on a shown grid,
// driven through the viewport as a person makes them.

#include "tests/grid/engine/ExGridTestSupport.h"
#include "tests/support/MouseClicks.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/core/text/StringList.h"
#include "platform/grid/InplaceEdit.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/PopupMenu.h"

#include <QtCore/QUrl>
#include <QtGui/QCursor>
#include <QtGui/QDesktopServices>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Records what the grid hands to the operations later parts fill in, and
// gives column 2 a check box or a rating where a test asks for one.
class MouseGrid : public TExStringGrid {
public:
    using TExStringGrid::TExStringGrid;
    using TExStringGrid::GridState;

    // The overrides below and the event handlers that tests install append to this one list, so
    // comparing it with an expected list checks the order across both, not just which calls came.
    QStringList log;
    bool checkColumn = false;
    bool ratingColumn = false;

    // Replaces the sort without calling the base, so rows stay where they are and a later click
    // meets the same cells. Column and direction are read at the time of the call, so an entry
    // such as "QSort(2,asc)" also shows that the settings were updated before the sort was asked
    // for.
    void QSort() override
    {
        log << QStringLiteral("QSort(%1,%2)")
                   .arg(SortSettings()->Column())
                   .arg(SortSettings()->Direction() == sdAscending ? "asc" : "desc");
    }
    // The index list is written out as it stands at the call, for example "u2;u3", so the entry
    // shows that the clicked column was already added.
    void QSortIndexed() override { log << QStringLiteral("QSortIndexed(%1)").arg(SortIndexes()->SaveToString()); }
    void QSortGroup() override { log << QStringLiteral("QSortGroup"); }
    void QSortGroupIndexed() override { log << QStringLiteral("QSortGroupIndexed"); }
    void QUnSort() override { log << QStringLiteral("QUnSort"); }
    void CopySelectionToClipboard() override { log << QStringLiteral("Copy") + Text(Selection()); }
    // The suffix " editing" appears only if goEditing is on while the paste runs. The grip test
    // relies on its absence to show that a fill in a read-only grid does not turn the option on
    // for the paste.
    void PasteSelectionFromClipboard() override
    {
        log << QStringLiteral("Paste%1%2").arg(Text(Selection())).arg(Options().testFlag(goEditing) ? " editing" : "");
    }
    // Columns and rows alternate: left column, top row, right column, bottom row. It is static so
    // that handlers can format the old and new rectangles they are given as well as the current
    // selection.
    static QString Text(const TGridRect& r)
    {
        return QStringLiteral("(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
    }
    // Only the call is logged and the width stays as it was. Header coordinates taken before a
    // double click on a border therefore still hold for the next case.
    void AutoSizeCol(int ACol, int Padding) override { log << QStringLiteral("AutoSizeCol(%1,%2)").arg(ACol).arg(Padding); }

protected:
    bool HasCheckBox(int ACol, int) override { return checkColumn && ACol == 2; }
    // The whole cell counts as the box, so a press at the centre of a column 2 cell hits it
    // wherever the box is drawn.
    bool IsInCheckBox(int ACol, int ARow, int, int) override { return HasCheckBox(ACol, ARow); }
    // Only the text "Y" is checked. Any other text, an empty cell included, reads as unchecked,
    // and the state is reported as known in each case.
    bool GetCheckBoxState(int ACol, int ARow, bool& State) override
    {
        State = Cells(ACol, ARow) == QStringLiteral("Y");
        return true;
    }
    // Any text but "Y" becomes "Y", so toggling an empty cell would leave "Y" in it. That is why a
    // cell that is still empty after a click proves that no toggle ran.
    bool ToggleCellCheck(int ACol, int ARow, bool) override
    {
        SetCells(ACol, ARow, Cells(ACol, ARow) == QStringLiteral("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
        return true;
    }
    bool HasRating(int ACol, int) override { return ratingColumn && ACol == 2; }
    // Column 3 holds a button on the right 20 pixels of its cells.
    bool HasButton(int ACol, int) override { return buttonColumn && ACol == 3; }
    // The rectangle is cut from the cell's right side, so with columns 64 wide a point at Right -
    // 8 is on the button and one at Left + 5 is beside it.
    TRect GetCellButtonRect(int ACol, int ARow) override
    {
        TRect r = CellRect(ACol, ARow);
        r.Left = r.Right - 20;
        return r;
    }
    // The state is logged as a number: 1 when the button goes down, 0 when it comes up.
    void PushButton(int ACol, int ARow, bool Pushed) override
    {
        log << QStringLiteral("PushButton(%1,%2,%3)").arg(ACol).arg(ARow).arg(Pushed);
    }

public:
    bool buttonColumn = false;
};

// Stands in for the user's browser and mail program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name "open" given as text, so a rename compiles and
    // then fails at run time. The lookup also needs Q_OBJECT above and the moc include at the end
    // of the file.
    void open(const QUrl& url) { opened.append(url); }
};

// file and ftp are caught along with the schemes the grid is expected to open, so that an unwanted
// opening is counted by the recorder instead of starting a program. SetUp and TearDown walk the
// same list, which keeps registering and unregistering in step.
constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "ftp"};

class ExGridMouse : public testing::Test {
protected:
    // Builds a fresh window and grid. Six columns of 64 and ten rows of 24 take about 384 by 240
    // pixels of the 600 by 400 area, so the cells can be pressed without scrolling. A test may
    // call TearDown and SetUp again to start over; any pointer, rectangle or log reference from
    // before is then stale.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        // The window is the Qt parent and deletes the grid, so the plain pointer is good only as
        // long as the window is.
        grid = new MouseGrid(window.get());
        grid->setGeometry(0, 0, 600, 400);
        grid->SetColCount(6);
        grid->SetRowCount(10);
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(24);
        grid->SetOptions(grid->Options() | goEditing | goRangeSelect | goColSizing);
        // The event passes the row before the column, so a click on column 2, row 3 is logged as
        // "OnClickCell(3,2)", the reverse of the order that center() and rect() take.
        grid->OnClickCell = [this](TObject*, int r, int c) { log() << QStringLiteral("OnClickCell(%1,%2)").arg(r).arg(c); };
        window->show();
        // The tests press at real coordinates and grab pixels, which needs a window that is on
        // screen. A failure here is fatal, so the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    // The handlers are global to the process and point at this fixture's recorder, so they must be
    // taken out before the fixture goes.
    void TearDown() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QStringList& log() { return grid->log; }
    QWidget* vp() { return grid->viewport(); }
    TRect rect(int c, int r) { return grid->CellRect(c, r); }
    // Integer midpoint of the cell in viewport coordinates, column first. It is worked out from
    // the layout at the time of the call, so it has to be asked for again after a resize, scroll
    // or grouping.
    QPoint center(int c, int r)
    {
        const TRect R = rect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    void click(QPoint at, Qt::KeyboardModifiers mods = {}) { QTest::mouseClick(vp(), Qt::LeftButton, mods, at); }
    // Press, release, double click, release: the order of a person's double click.
    void doubleClick(QPoint at)
    {
        QTest::mouseClick(vp(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(vp(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, at);
    }
    // The one-pixel step gives the grid a move close to the press before the jump to the target.
    // The release comes at the target itself, so the full distance from press to release counts.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(vp(), Qt::LeftButton, {}, from);
        QTest::mouseMove(vp(), from + QPoint(1, 0));
        QTest::mouseMove(vp(), to);
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, to);
    }
    // Turns header sorting on and removes the OnClickCell logger, so that the log holds sort calls
    // alone and an empty log means that nothing sorted. Running SetUp again puts the logger back.
    void sortable()
    {
        grid->SortSettings()->SetShow(true);
        grid->OnClickCell = nullptr;
    }

    std::unique_ptr<QWidget> window;
    MouseGrid* grid = nullptr;
    UrlRecorder recorder;
};

TEST_F(ExGridMouse, ClickMakesTheCellCurrentAndDoubleClickReportsAfterTheBase)
{
    grid->OnClick = [this](TObject*) { log() << QStringLiteral("OnClick"); };
    click(center(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    // the current cell moving clicks, and so does the end of the selecting press
    EXPECT_EQ(log(), (QStringList{QStringLiteral("OnClick"), QStringLiteral("OnClickCell(3,2)"),
                                  QStringLiteral("OnClick")}));
    grid->OnClick = nullptr;

    click(center(2, 3));
    EXPECT_FALSE(grid->EditorMode()) << "a click on the current cell opens no editor";

    // Drops the entries of the second click, so that the comparison below sees the double click
    // alone.
    log().clear();
    grid->OnDblClick = [this](TObject*) { log() << QStringLiteral("OnDblClick"); };
    grid->OnDblClickCell = [this](TObject*, int r, int c) { log() << QStringLiteral("OnDblClickCell(%1,%2)").arg(r).arg(c); };
    grid->OnClickCell = nullptr;
    // No press is sent here because the click above already landed on the same cell, and a double
    // click acts only if the press before it hit the same place.
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, center(2, 3));
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, center(2, 3));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("OnDblClick"), QStringLiteral("OnDblClickCell(3,2)")}));
}

TEST_F(ExGridMouse, ClicksThatStartEditing)
{
    const struct {
        const char* name;
        std::function<void(TMouseActions*)> set;
        // The count includes the click that opens the editor: 1 means the first click opens it, 2
        // means the first only selects.
        int clicksBeforeEditor; // 0: a double click opens it
    } cases[] = {
        {"DirectEdit", [](TMouseActions* m) { m->SetDirectEdit(true); }, 1},
        {"RangeSelectAndEdit", [](TMouseActions* m) { m->SetRangeSelectAndEdit(true); }, 2},
        {"RangeSelectAndEdit, double click", [](TMouseActions* m) { m->SetRangeSelectAndEdit(true); }, 0},
        {"EditOnDblClickOnly", [](TMouseActions* m) { m->SetEditOnDblClickOnly(true); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new grid, because a mode set or an editor opened by the case before
        // would otherwise decide the result.
        TearDown();
        SetUp();
        c.set(grid->MouseActions());
        if (c.clicksBeforeEditor == 0) {
            doubleClick(center(2, 3));
        } else {
            // Runs one time fewer than the count. For 2 it clicks once and expects no editor, then
            // the click after the loop opens it; for 1 it does not run at all.
            for (int i = 1; i < c.clicksBeforeEditor; ++i) {
                click(center(2, 3));
                EXPECT_FALSE(grid->EditorMode());
            }
            click(center(2, 3));
        }
        EXPECT_TRUE(grid->EditorMode());
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), 3);
    }
}

TEST_F(ExGridMouse, TheEditorAClickOpensPutsItsCaretAtTheClickedCharacter)
{
    grid->MouseActions()->SetDirectEdit(true);
    grid->SetCells(2, 3, QStringLiteral("abcdefghij"));
    const TRect cell = grid->CellRect(2, 3);
    // Three pixels of inset plus the width of "abc" put the point at the gap between the third and
    // fourth characters, so the caret is expected near position 3.
    const QPoint at(cell.Left + 3 + QFontMetrics(grid->Font().ToQFont()).horizontalAdvance(QStringLiteral("abc")), center(2, 3).y());
    // The editor can take the keyboard focus checked below only in an active window.
    grid->window()->activateWindow();
    // A synthetic click does not move the real pointer. Placing it at the same point makes the
    // event and the cursor position agree, whichever of them the caret is worked out from.
    QCursor::setPos(vp()->mapToGlobal(at));
    click(at);
    ASSERT_TRUE(grid->EditorMode());
    TInplaceEdit* edit = grid->NormalEdit();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->hasSelectedText());
    // The bounds admit positions 2 to 5, leaving room for small differences in font metrics while
    // still ruling out a caret at either end of the ten characters.
    EXPECT_GT(edit->cursorPosition(), 1);
    EXPECT_LT(edit->cursorPosition(), 6);
}

TEST_F(ExGridMouse, RangeSelectAndEditSelectsAShiftRangeWithoutEditing)
{
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    click(center(1, 1));
    click(center(3, 4), Qt::ShiftModifier);
    EXPECT_FALSE(grid->EditorMode());
    // SetUp turned goEditing on, so finding it off shows that this mode itself clears the option
    // while a range is selected.
    EXPECT_FALSE(grid->Options().testFlag(goEditing));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
}

TEST_F(ExGridMouse, PressOnAMergedCellSelectsItsBaseCell)
{
    // The merge covers columns 2 to 3 and rows 3 to 4. The press is aimed at its far corner,
    // (3,4), and must end up on the base cell (2,3).
    grid->MergeCells(2, 3, 2, 2);
    QTest::mousePress(vp(), Qt::LeftButton, {}, center(3, 4));
    // Checked between press and release, because the selecting and the OnClickCell report belong
    // to the press.
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(log(), QStringList{QStringLiteral("OnClickCell(3,2)")});
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, center(3, 4));
}

TEST_F(ExGridMouse, PressOnThePartlyVisibleRowScrollsUnlessAsked)
{
    // Forty rows of 24 pixels need about 960, far more than the 400 pixels of the window, so the
    // grid can scroll and a row may be cut off at the bottom.
    grid->SetRowCount(40);
    // Top row plus the number of fully visible rows gives the first row that is not fully visible.
    // The press goes 6 pixels below the row above it, and the assertion makes sure that this point
    // still lies in the viewport.
    const int partial = grid->TopRow() + grid->VisibleRowCount();
    const TRect R = rect(2, partial - 1);
    const QPoint at(R.Left + 10, R.Bottom + 6);
    ASSERT_LT(at.y(), vp()->height());
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // The first pass is expected to scroll, so the top row is put back each time. The point
        // was measured with the grid at its top and would hit another row otherwise.
        grid->SetTopRow(1);
        grid->MouseActions()->SetNoScrollOnPartialRow(keep);
        click(at);
        EXPECT_EQ(grid->TopRow() == 1, keep);
    }
}

TEST_F(ExGridMouse, HeaderPressNearABorderSizesInsteadOfClicking)
{
    grid->SortSettings()->SetShow(true);
    const TRect R = rect(2, 0);
    const int y = (R.Top + R.Bottom) / 2;
    const int width = grid->ColWidths(2);
    // Three pixels inside the right edge is within the sizing band, so the press starts sizing and
    // no click or sort is logged. Without a move the width must stay the same.
    QTest::mousePress(vp(), Qt::LeftButton, {}, QPoint(R.Right - 3, y));
    EXPECT_EQ(grid->GridState(), gsColSizing);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(R.Right - 3, y));
    EXPECT_TRUE(log().isEmpty()) << log().join(' ').toStdString();
    EXPECT_EQ(grid->ColWidths(2), width);

    // Five pixels inside the edge is already outside the band, so together with the press at 3
    // this fixes where the band ends. value(0) gives an empty string for an empty log, so a
    // missing click fails the check instead of reading out of range.
    click(QPoint(R.Right - 5, y));
    EXPECT_EQ(log().value(0), QStringLiteral("OnClickCell(0,2)"));
}

TEST_F(ExGridMouse, DraggingABorderOrAHeaderSortsNothing)
{
    sortable();
    const TRect R = rect(2, 0);
    const int y = (R.Top + R.Bottom) / 2;
    drag(QPoint(R.Right - 1, y), QPoint(R.Right + 20, y));
    // The drag runs from Right - 1 to Right + 20, which is 21 pixels, and the width follows the
    // distance dragged: 64 + 21 = 85.
    EXPECT_EQ(grid->ColWidths(2), 64 + 21);
    EXPECT_TRUE(log().isEmpty()) << log().join(' ').toStdString();

    // With column moving allowed, the same kind of drag from a header's middle moves the column.
    // The header text serves as the marker that shows where the column went.
    grid->SetOptions(grid->Options() | goColMoving);
    grid->SetCells(2, 0, QStringLiteral("two"));
    drag(center(2, 0), center(4, 0));
    EXPECT_EQ(grid->Cells(4, 0), QStringLiteral("two")) << "the column moved";
    EXPECT_TRUE(log().isEmpty()) << log().join(' ').toStdString();
}

TEST_F(ExGridMouse, HeaderClicksSortAscendingDescendingThenUndo)
{
    sortable();
    grid->SortSettings()->SetUndoSort(true);
    for (int i = 0; i < 3; ++i)
        click(center(2, 0));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("QSort(2,asc)"), QStringLiteral("QSort(2,desc)"),
                                  QStringLiteral("QUnSort")}));
    // The undo also forgets the column: -1 is the value for no sorted column, the same one that
    // remains when the first sort is refused.
    EXPECT_EQ(grid->SortSettings()->Column(), -1);
}

TEST_F(ExGridMouse, IndexedSortAddsColumnsWithTheKeyAndRestartsWithout)
{
    sortable();
    grid->SortSettings()->SetIndexShow(true);
    // With the key held, a column is added behind those already chosen, so the saved order "u2;u3"
    // is the order of the clicks.
    click(center(2, 0), Qt::ShiftModifier);
    click(center(3, 0), Qt::ShiftModifier);
    EXPECT_EQ(grid->SortIndexes()->SaveToString(), QStringLiteral("u2;u3"));
    // Without the key the list starts again from the clicked column. Column 3 was already in it,
    // yet it comes back as "u3" and not reversed; only the next click, with column 3 alone in the
    // list, turns it into "d3".
    click(center(3, 0));
    EXPECT_EQ(grid->SortIndexes()->SaveToString(), QStringLiteral("u3"));
    click(center(3, 0));
    EXPECT_EQ(grid->SortIndexes()->SaveToString(), QStringLiteral("d3"));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("QSortIndexed(u2)"), QStringLiteral("QSortIndexed(u2;u3)"),
                                  QStringLiteral("QSortIndexed(u3)"), QStringLiteral("QSortIndexed(d3)")}));
    EXPECT_EQ(grid->SortSettings()->Column(), 3);
}

TEST_F(ExGridMouse, RefusedSortRunsNothing)
{
    sortable();
    // Starts at -1, which is no column, so a 2 afterwards proves that the event ran for the
    // clicked header.
    int asked = -1;
    grid->OnCanSort = [&](TObject*, int c, bool& doSort) {
        asked = c;
        doSort = false;
    };
    click(center(2, 0));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(log().isEmpty());
    // A refusal must leave the settings untouched too, or the header would count as sorted
    // although no rows were ordered.
    EXPECT_EQ(grid->SortSettings()->Column(), -1);
}

TEST_F(ExGridMouse, HeaderClickOnTheFilterGlyphDoesNotSort)
{
    sortable();
    // Only column 2 gets an entry. For other columns the list stays empty, which means that they
    // have no filter glyph.
    grid->OnGetColumnFilter = [](TObject*, int c, TStringList* list) {
        if (c == 2)
            list->Add(QStringLiteral("a"));
    };
    const TRect R = rect(2, 0);
    const QPoint glyph(R.Right - 8, R.Top + 8);
    click(glyph);
    EXPECT_TRUE(log().isEmpty()) << log().join(' ').toStdString();
    click(QPoint(R.Left + 8, R.Top + 8));
    EXPECT_EQ(log(), QStringList{QStringLiteral("QSort(2,asc)")});
    // The same distance from the right edge as the glyph of column 2, on a header without a
    // filter. It sorts, so it is the glyph and not the corner of the header that holds sorting
    // back.
    click(QPoint(rect(3, 0).Right - 8, R.Top + 8));
    EXPECT_EQ(log().value(1), QStringLiteral("QSort(3,asc)")) << "no filter list, so the glyph area sorts";
}

TEST_F(ExGridMouse, DoubleClickOnAHeaderBorderSizesThatColumnAndDoesNotSort)
{
    sortable();
    grid->OnColumnSize = [this](TObject*, int c, bool&) { log() << QStringLiteral("OnColumnSize(%1)").arg(c); };
    grid->OnEndColumnSize = [this](TObject*, int c) { log() << QStringLiteral("OnEndColumnSize(%1)").arg(c); };
    const TRect R = rect(2, 0);
    const int y = (R.Top + R.Bottom) / 2;
    const struct {
        int x;
        int column;
    } cases[] = {{R.Right - 2, 2}, {R.Left + 2, 1}};
    // Both points lie on header 2 but on different borders. Right - 2 belongs to column 2's own
    // border, while Left + 2 belongs to the border of the column before it, so column 1 is sized.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        log().clear();
        doubleClick(QPoint(c.x, y));
        const int at = log().indexOf(QStringLiteral("AutoSizeCol(%1,0)").arg(c.column));
        // Must be above 0 and not merely found, since the next line reads the entry before it. The
        // expected run is OnColumnSize, AutoSizeCol, OnEndColumnSize for the same column.
        ASSERT_GT(at, 0) << log().join(' ').toStdString();
        EXPECT_EQ(log().at(at - 1), QStringLiteral("OnColumnSize(%1)").arg(c.column));
        EXPECT_EQ(log().value(at + 1), QStringLiteral("OnEndColumnSize(%1)").arg(c.column));
        EXPECT_FALSE(log().join(' ').contains(QStringLiteral("QSort")));
    }
}

// The toolkit makes a double click of a second press a few pixels from the
// first, or at the same point after the first click moved the rows under it
// (a group contracted): the double click acts only where both presses
// landed, on the same cell or header border; elsewhere it acts on nothing.
TEST_F(ExGridMouse, ADoubleClickActsOnlyWhereBothPressesLanded)
{
    // Sends the events by hand so that the double click can come at another point than the first
    // press. Both points are arguments and are worked out before the first press, so the second is
    // a fixed spot on the screen even if the rows move under it in between.
    const auto twoPresses = [this](QPoint first, QPoint second) {
        testsupport::SendMouse(vp(), first, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
        testsupport::SendMouse(vp(), second, {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
    };
    // node glyphs: kinds A A B B C grouped, headers A in row 1, B in row 4
    const struct {
        const char* name;
        int secondRow;      // the row the second press lands on, once A is contracted
        bool aContracted;   // header A afterwards
        bool bContracted;   // header B afterwards
    } nodes[] = {
        {"both on header A: the first press closes it, the double click adds nothing", 1, true, false},
        {"the second on header B, come under the pointer", 2, true, false},
    };
    for (const auto& c : nodes) {
        SCOPED_TRACE(c.name);
        // One header row and five data rows. The previous case grouped and ungrouped the grid, so
        // the texts are written again as well.
        grid->SetRowCount(6);
        const QStringList kinds = {"A", "A", "B", "B", "C"};
        for (int r = 1; r <= 5; ++r) {
            grid->SetCells(1, r, kinds[r - 1]);
            grid->SetCells(2, r, QStringLiteral("r%1").arg(r));
        }
        // With precise node clicks off, a press in the middle of the node's cell is enough and
        // need not hit the glyph.
        grid->MouseActions()->SetPreciseNodeClick(false);
        grid->Group(1);
        ASSERT_TRUE(grid->IsNode(1) && grid->IsNode(4));
        // In the second case center(0,2) is a row of group A when it is measured. The first press
        // contracts A, rows 2 and 3 disappear, and header B slides up to that same spot before the
        // double click arrives. B must stay open, because the first press was not on it.
        twoPresses(center(0, 1), center(0, c.secondRow));
        EXPECT_EQ(grid->GetNodeState(1), c.aContracted);
        // Header B is at row 4 while A is open and at row 2 once A's two rows are hidden. A node
        // state of true means contracted.
        const int b = grid->GetNodeState(1) ? 2 : 4;
        ASSERT_TRUE(grid->IsNode(b));
        EXPECT_EQ(grid->GetNodeState(b), c.bContracted);
        grid->UnGroup();
    }
    // The cases above left six rows; the parts below go back to the ten rows of SetUp.
    grid->SetRowCount(10);

    // editing that waits for a double click
    grid->MouseActions()->SetEditOnDblClickOnly(true);
    const struct {
        const char* name;
        int secondRow;
        bool editor;
    } edits[] = {{"both on one cell", 3, true}, {"the second on the cell below", 4, false}};
    for (const auto& c : edits) {
        SCOPED_TRACE(c.name);
        twoPresses(center(2, 3), center(2, c.secondRow));
        EXPECT_EQ(grid->EditorMode(), c.editor);
        // Closes the editor and takes goEditing away again, so that an editor or option left by
        // the first case cannot pass for one that the second case opened.
        grid->HideInplaceEdit();
        grid->SetOptions(grid->Options() & ~TGridOptions(goEditing));
    }
    grid->MouseActions()->SetEditOnDblClickOnly(false);

    // a header border: either side of it within the sizing band is on it
    const TRect R = rect(2, 0);
    const int y = (R.Top + R.Bottom) / 2;
    const struct {
        const char* name;
        int firstX;
        int secondX;
        bool sized;
    } borders[] = {
        {"both on the border right of column 2, either side", R.Right - 1, R.Right + 1, true},
        {"the second on the border right of column 3", R.Right - 1, rect(3, 0).Right - 1, false},
    };
    for (const auto& c : borders) {
        SCOPED_TRACE(c.name);
        // The OnClickCell logger from SetUp is still in place and header presses add to the log,
        // so the check looks for AutoSizeCol in it instead of expecting it to be empty.
        log().clear();
        // Right - 1 and Right + 1 lie in different columns but on one border, so they count as the
        // same place. The border right of column 3 is another one, and the double click there
        // sizes nothing.
        twoPresses(QPoint(c.firstX, y), QPoint(c.secondX, y));
        EXPECT_EQ(log().join(' ').contains(QStringLiteral("AutoSizeCol")), c.sized) << log().join(' ').toStdString();
    }
}

TEST_F(ExGridMouse, CheckBoxPressTogglesAndReports)
{
    grid->checkColumn = true;
    grid->SetCells(2, 3, QStringLiteral("N"));
    grid->OnClickCell = nullptr;
    grid->OnCheckBoxClick = [this](TObject*, int c, int r, bool s) {
        log() << QStringLiteral("OnCheckBoxClick(%1,%2,%3)").arg(c).arg(r).arg(s);
    };
    grid->OnCheckBoxMouseUp = [this](TObject*, int c, int r, bool s) {
        log() << QStringLiteral("OnCheckBoxMouseUp(%1,%2,%3)").arg(c).arg(r).arg(s);
    };
    grid->OnClick = [this](TObject*) { log() << QStringLiteral("OnClick"); };
    click(center(2, 3));
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("Y"));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    // moving the current cell clicks on its own first
    const qsizetype at = log().indexOf(QStringLiteral("OnCheckBoxClick(2,3,1)"));
    // Also guards mid() below, which drops whatever the move of the current cell logged first. The
    // state reported, 1, is the new one after the toggle from "N" to "Y".
    ASSERT_GE(at, 0);
    EXPECT_EQ(log().mid(at), (QStringList{QStringLiteral("OnCheckBoxClick(2,3,1)"), QStringLiteral("OnClick"),
                                          QStringLiteral("OnCheckBoxMouseUp(2,3,1)")}));

    // Without goEditing the click must not toggle. The cell has no text yet, and a toggle would
    // have made it "Y", so an empty string is the proof.
    grid->SetOptions(grid->Options() & ~TGridOptions(goEditing));
    click(center(2, 4));
    EXPECT_EQ(grid->Cells(2, 4), QString()) << "read-only: nothing";
    grid->SetCells(2, 4, QStringLiteral("N"));
    // Lets a check box work in a read-only grid: goEditing is still off, and "N" now becomes "Y".
    grid->ControlLook()->SetCheckAlwaysActive(true);
    click(center(2, 4));
    EXPECT_EQ(grid->Cells(2, 4), QStringLiteral("Y"));
}

TEST_F(ExGridMouse, RatingPressRatesByHalfStars)
{
    grid->ratingColumn = true;
    int offered = -1;
    bool refuse = false;
    // The event gets the new rate before it is stored. The handler reads refuse by reference, so
    // the one handler accepts the first press and turns down the second.
    grid->OnRatingChange = [&](TObject*, int, int, int& rate, bool& allow) {
        offered = rate;
        allow = !refuse;
    };
    const TRect R = rect(2, 3);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(R.Left + 40, R.Top + 5));
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(grid->Floats(2, 3), 2.0);

    refuse = true;
    QTest::mouseClick(vp(), Qt::LeftButton, {}, QPoint(R.Left + 60, R.Top + 5));
    // The second press offers 3, so the event did run, and the stored value of 2.0 shows that a
    // refusal keeps the old rating.
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(grid->Floats(2, 3), 2.0);
}

TEST_F(ExGridMouse, CellButtonClicksWhenReleasedOnIt)
{
    grid->buttonColumn = true;
    grid->OnButtonClick = [this](TObject*, int c, int r) { log() << QStringLiteral("OnButtonClick(%1,%2)").arg(c).arg(r); };
    const TRect R = rect(3, 4);
    const QPoint onButton(R.Right - 8, R.Top + 8);
    // OnButtonClick and PushButton take the column first and OnClickCell the row first, so (3,4)
    // and (4,3) in the log below are the same cell. The button goes down before the cell click is
    // reported and comes up before its own click.
    click(onButton);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("PushButton(3,4,1)"), QStringLiteral("OnClickCell(4,3)"),
                                  QStringLiteral("PushButton(3,4,0)"), QStringLiteral("OnButtonClick(3,4)")}));

    log().clear();
    QTest::mousePress(vp(), Qt::LeftButton, {}, onButton);
    // Left + 5 is outside the button's 20 pixels. The button still has to come up, or it would
    // stay drawn as pushed, but OnButtonClick must not follow.
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, QPoint(R.Left + 5, R.Top + 8));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("PushButton(3,4,1)"), QStringLiteral("OnClickCell(4,3)"),
                                  QStringLiteral("PushButton(3,4,0)")}))
        << "released beside the button";
}

TEST_F(ExGridMouse, DraggingTheSelectionGripFillsTheLargerSelection)
{
    // The grid is made read-only so that the test can show the fill does not depend on editing
    // being allowed.
    grid->SetOptions(grid->Options() & ~TGridOptions(goEditing));
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->OnClickCell = nullptr;
    grid->OnSelectionResize = [this](TObject*, const TGridRect& o, const TGridRect& n) {
        log() << QStringLiteral("Resize") + MouseGrid::Text(o) + MouseGrid::Text(n);
    };
    grid->OnSelectionResized = [this](TObject*, const TGridRect& o, const TGridRect& n) {
        log() << QStringLiteral("Resized") + MouseGrid::Text(o) + MouseGrid::Text(n);
    };
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    const TRect c = rect(2, 2);
    // The grip sits at the lower right corner of the selection, so the drag starts 3 pixels inside
    // the corner of its last cell, (2,2).
    drag(QPoint(c.Right - 3, c.Bottom - 3), center(3, 4));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
    // The old selection has to be copied before it grows, and the paste needs the larger selection
    // as its target. The log therefore runs copy, resize, paste into (1,1,3,4), resized.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("Copy(1,1,2,2)"), QStringLiteral("Resize(1,1,2,2)(1,1,3,4)"),
                                  QStringLiteral("Paste(1,1,3,4)"),
                                  QStringLiteral("Resized(1,1,2,2)(1,1,3,4)")}));
    EXPECT_FALSE(grid->Options().testFlag(goEditing))
        << "the fill is a paste of the user's: it writes the cells a paste may, editing stays as it is";

    log().clear();
    // The centre of the last selected cell is well away from the grip, so the press must not start
    // another copy and paste.
    click(center(3, 4));
    EXPECT_TRUE(log().isEmpty()) << "a press beside the grip selects";
}

TEST_F(ExGridMouse, DisjunctCellsArePickedByCtrlAndStartedAgainWithout)
{
    grid->MouseActions()->SetDisjunctCellSelect(true);
    click(center(1, 1));
    click(center(3, 2), Qt::ControlModifier);
    click(center(4, 5), Qt::ControlModifier);
    // Picked cells are stored as single numbers, with the row in the upper 16 bits and the column
    // in the lower. Column 3, row 2 becomes 2 * 65536 + 3 = 131075.
    const auto picked = [this](int c, int r) { return grid->SelectedCells()->HasValue((r << 16) | c); };
    EXPECT_TRUE(picked(1, 1));
    EXPECT_TRUE(picked(3, 2));
    EXPECT_TRUE(picked(4, 5));
    click(center(3, 2), Qt::ControlModifier);
    EXPECT_FALSE(picked(3, 2)) << "Ctrl on a picked cell drops it";
    click(center(2, 2));
    // The plain click drops the cells picked before and leaves only its own, so the count is 1 and
    // not 3.
    EXPECT_EQ(grid->SelectedCells()->Count(), 1);
    EXPECT_TRUE(picked(2, 2));
}

// Marked rows by the mouse: a click on a row indicator or a cell marks its
// row alone, Ctrl adds a row or unmarks a marked one, Shift marks the rows
// from where the selection began.
TEST_F(ExGridMouse, DisjunctRowsAreMarkedByClicksOnRowIndicatorsAndCells)
{
    struct Click {
        int col;
        int row;
        Qt::KeyboardModifiers mods = {};
    };
    const struct {
        const char* name;
        std::vector<Click> clicks;
        QList<int> marked;
    } cases[] = {
        {"a click on a row indicator", {{0, 3}}, {3}},
        {"Ctrl+click on another row indicator", {{0, 3}, {0, 5, Qt::ControlModifier}}, {3, 5}},
        {"Ctrl+click on a marked row indicator", {{0, 3}, {0, 5, Qt::ControlModifier}, {0, 3, Qt::ControlModifier}},
         {5}},
        {"a plain click after marks", {{0, 3}, {0, 5, Qt::ControlModifier}, {0, 7}}, {7}},
        {"a click on a cell", {{2, 4}}, {4}},
        {"Ctrl+click on cells", {{2, 4}, {3, 6, Qt::ControlModifier}, {1, 8, Qt::ControlModifier}}, {4, 6, 8}},
        {"Ctrl+click on a marked row's cell", {{2, 4}, {3, 6, Qt::ControlModifier}, {5, 4, Qt::ControlModifier}},
         {6}},
        {"Shift+click on a cell", {{2, 3}, {2, 6, Qt::ShiftModifier}}, {3, 4, 5, 6}},
        {"Shift+click on a row indicator", {{2, 3}, {0, 5, Qt::ShiftModifier}}, {3, 4, 5}},
    };
    grid->SetOptions(grid->Options() & ~TGridOptions(goEditing));
    grid->MouseActions()->SetRowSelect(true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one grid, so marks left by the case before have to go first.
        grid->ClearRowSelect();
        // the pointer comes to the cell first, as a person's does: over a
        // row indicator it turns into the row-selecting arrow
        for (const Click& k : c.clicks) {
            QTest::mouseMove(vp(), center(k.col, k.row));
            click(center(k.col, k.row), k.mods);
        }
        QList<int> marked;
        // The rows are read from top to bottom, so the expected lists are in ascending order
        // whatever the order of the clicks. Fixed rows are left out.
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->RowSelect(r))
                marked << r;
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(ExGridMouse, RadioOptionUnderThePoint)
{
    // Text widths of three options; the 14 passed below is the text height. Stacked options
    // advance by the larger of spacing and text height: y = 20 gives 20 / 16 = option 1 and y = 40
    // gives option 2, while a spacing of 10 is raised to 14, so y = 20 is still option 1 and not
    // 2.
    const QList<int> widths{30, 40, 50};
    const struct {
        bool horizontal;
        int spacing;
        int x;
        int y;
        int option;
    } cases[] = {
        {false, 16, 5, 20, 1},  // stacked, csWinXP spacing
        {false, 16, 5, 40, 2},
        {false, 10, 5, 20, 1},  // RadioSize below the text height: the text height counts
        {true, 16, 50, 5, 1},   // side by side: 46 to 102
        {true, 16, 200, 5, -1},
    };
    // Side by side, each option takes its text width plus the spacing. The first ends at 30 + 16 =
    // 46, the second at 46 + 40 + 16 = 102 and the third at 168, so x = 50 is option 1 and x = 200
    // is past them all and gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(TExStringGrid::RadioOptionAt(widths, c.horizontal, c.spacing, 14, c.x, c.y), c.option)
            << c.x << "," << c.y;
}

TEST_F(ExGridMouse, AnchorsMoveToCellsOrOpenOnlyWebAddresses)
{
    grid->SetURLShow(true);
    // The grid has 10 rows and 6 columns, so R99, C99 and the negative numbers name no cell. Such
    // a link must leave the current cell at (1,1), where each case starts, and open nothing.
    const struct {
        const char* text;
        int opened;
        int row;
        int col;
    } cases[] = {
        {"CELL://R5C3", 0, 5, 3},     {"CELL://R99C3", 0, 1, 1},    {"CELL://R5C99", 0, 1, 1},
        {"CELL://R-1C3", 0, 1, 1},    {"CELL://R5C-2", 0, 1, 1},    {"https://example.com/x", 1, 1, 1},
        {"mailto:a@b.c", 1, 1, 1},    {"file:///etc/passwd", 0, 1, 1}, {"ftp://h/x", 0, 1, 1},
        {"/usr/bin/xterm", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        grid->SetCol(1);
        grid->SetRow(1);
        recorder.opened.clear();
        grid->SetCells(2, 2, QString::fromLatin1(c.text));
        click(center(2, 2));
        EXPECT_EQ(recorder.opened.size(), c.opened);
        if (c.row != 1) {
            EXPECT_EQ(grid->Row(), c.row);
            // The plain path is left out of this check: it is not taken as a link, so the click
            // selects its cell in the ordinary way and the row does become 2.
            EXPECT_EQ(grid->Col(), c.col);
        } else if (QString::fromLatin1(c.text).contains(QStringLiteral("://")) ||
                   QString::fromLatin1(c.text).startsWith(QStringLiteral("mailto"))) {
            EXPECT_EQ(grid->Row(), 1) << "a link press selects nothing";
        }
    }
    // The handler can refuse a link by clearing follow. The address is one that opened in the loop
    // above, so the empty record is due to the handler alone.
    grid->OnAnchorClick = [](TObject*, int, int, const QString&, bool& follow) { follow = false; };
    grid->SetCells(2, 2, QStringLiteral("https://example.com/x"));
    recorder.opened.clear();
    click(center(2, 2));
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(ExGridMouse, MarkupLinksOpenOnlyWebAddresses)
{
    const struct {
        const char* href;
        int opened;
    } cases[] = {{"https://example.com/x", 1}, {"mailto:a@b.c", 1}, {"file:///etc/passwd", 0}, {"/usr/bin/xterm", 0}};
    // SetURLShow is not called in this test: links written as markup in the cell work without it.
    // The click points lie near the left edge, where the link text is drawn.
    const TRect R = rect(2, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        recorder.opened.clear();
        grid->SetCells(2, 2, QStringLiteral("<A href=\"%1\">link text</A>").arg(QString::fromLatin1(c.href)));
        click(QPoint(R.Left + 8, R.Top + 8));
        EXPECT_EQ(recorder.opened.size(), c.opened);
    }
    grid->SetCells(2, 2, QStringLiteral("<A href=\"CELL://R7C4\">go</A>"));
    click(QPoint(R.Left + 6, R.Top + 8));
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->Col(), 4);
    // Near the right edge the short text "go" has ended, so the same cell now answers like any
    // other and becomes current.
    click(QPoint(R.Right - 6, R.Top + 8));
    EXPECT_EQ(grid->Row(), 2) << "beside the link the press selects";
}

TEST_F(ExGridMouse, MovedColumnCarriesWidthSortColumnAndCurrentCell)
{
    // Columns 1 to 4 get the widths 40, 50, 60 and 70. They all differ, so the result shows where
    // each column went: moving 1 to 3 gives 50, 60, 40, 70.
    for (int c = 1; c <= 4; ++c)
        grid->SetColWidths(c, 30 + 10 * c);
    // Text in a row that is hidden during the move checks that hidden rows are rearranged with the
    // visible ones; it is read back once the row is shown again.
    grid->SetCells(1, 6, QStringLiteral("hidden"));
    grid->HideRow(6);
    grid->SetCol(1);
    grid->SortSettings()->SetColumn(3);
    grid->MoveColumn(1, 3);
    EXPECT_EQ((QList<int>{grid->ColWidths(1), grid->ColWidths(2), grid->ColWidths(3), grid->ColWidths(4)}),
              (QList<int>{50, 60, 40, 70}));
    EXPECT_EQ(grid->Col(), 3);
    // The sort column was not moved itself, but column 1 left from before it, so it slides from 3
    // to 2. Further down the sort column is the one that moves, and there it follows to 3.
    EXPECT_EQ(grid->SortSettings()->Column(), 2);
    grid->UnHideRow(6);
    EXPECT_EQ(grid->Cells(3, 6), QStringLiteral("hidden"));

    grid->SortSettings()->SetColumn(1);
    grid->MoveColumn(1, 3);
    EXPECT_EQ(grid->SortSettings()->Column(), 3);

    // With this setting off, widths stay with their positions. Columns 1 and 3 are 60 and 50 wide
    // by now, so a width that travelled along would show.
    grid->SetEnhRowColMove(false);
    const int widths[] = {grid->ColWidths(1), grid->ColWidths(3)};
    grid->MoveColumn(1, 3);
    EXPECT_EQ(grid->ColWidths(1), widths[0]);
    EXPECT_EQ(grid->ColWidths(3), widths[1]);
}

TEST_F(ExGridMouse, MovedRowCarriesItsHeightButNotOntoAFixedFooter)
{
    grid->SetCells(1, 2, QStringLiteral("two"));
    grid->SetRowHeights(2, 40);
    grid->MoveRow(2, 4);
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("two"));
    EXPECT_EQ(grid->RowHeights(4), 40);
    // Row 3 slides up into the place of the moved row and brings its default height of 24 with it.
    EXPECT_EQ(grid->RowHeights(2), 24);

    grid->FloatingFooter()->SetVisible(true);
    // The last row is the footer here. A move onto it has to be turned down, so the text stays in
    // row 4.
    grid->MoveRow(4, grid->RowCount() - 1);
    EXPECT_EQ(grid->Cells(1, 4), QStringLiteral("two"));
}

TEST_F(ExGridMouse, SynchronisedGridsMoveTheirColumnsAndRowsOnce)
{
    TExStringGrid other(window.get());
    other.SetColCount(6);
    other.SetRowCount(10);
    other.SetCells(1, 0, QStringLiteral("one"));
    other.SetCells(0, 2, QStringLiteral("two"));
    // Both directions are switched on, so each grid passes its moves to the other and could get
    // its own move back. Applied twice, the move from 1 to 3 would leave "one" in column 2, and
    // the move from 2 to 5 would leave "two" in row 4; the checks below would catch both.
    for (TExStringGrid* g : {static_cast<TExStringGrid*>(grid), &other}) {
        g->SyncGrid()->SetMoveColumn(true);
        g->SyncGrid()->SetMoveRow(true);
    }
    grid->SyncGrid()->SetGrid(&other);
    other.SyncGrid()->SetGrid(grid);
    grid->MoveColumn(1, 3);
    grid->MoveRow(2, 5);
    EXPECT_EQ(other.Cells(3, 0), QStringLiteral("one"));
    EXPECT_EQ(other.Cells(0, 5), QStringLiteral("two"));
    // other is a local and dies at the end of this test, before grid does, so grid has to let go
    // of it first.
    grid->SyncGrid()->SetGrid(nullptr);
}

TEST_F(ExGridMouse, RightClickReportsAndMovesOnlyWhenAsked)
{
    grid->OnRightClickCell = [this](TObject*, int r, int c) { log() << QStringLiteral("OnRightClickCell(%1,%2)").arg(r).arg(c); };
    QTest::mouseClick(vp(), Qt::RightButton, {}, center(2, 3));
    // The cell is reported, row first, but the current cell stays at its starting place (1,1),
    // since selecting by the right button is off by default.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(log(), QStringList{QStringLiteral("OnRightClickCell(3,2)")});

    grid->MouseActions()->SetSelectOnRightClick(true);
    QTest::mouseClick(vp(), Qt::RightButton, {}, center(4, 5));
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(log().value(1), QStringLiteral("OnRightClickCell(5,4)"));

    grid->SetSelection(TGridRect{1, 1, 3, 3});
    QTest::mouseClick(vp(), Qt::RightButton, {}, center(2, 2));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 3})) << "a cell of the selection keeps it";

    // Without a handler the press must still select, so selecting does not hang on the event being
    // used.
    grid->OnRightClickCell = nullptr;
    log().clear();
    QTest::mouseClick(vp(), Qt::RightButton, {}, center(5, 6));
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 6);
}

TEST_F(ExGridMouse, FixedCellEditorOpensOnTheChosenClick)
{
    int opened = 0;
    // Counts the openings across all three modes below, so each check is either one more than the
    // last or unchanged.
    grid->OnFixedEdit = [&](TObject*, int, int, TGridFixedCellEditor&, TStringList*) { ++opened; };
    const TRect R = rect(2, 0);
    grid->MouseActions()->SetFixedRowsEdit(fceLeftClick);
    click(QPoint(R.Left + 5, R.Top + 5));
    EXPECT_EQ(opened, 1);
    // Two pixels from the left edge is the sizing band of the column before, so sizing wins over
    // the editor there.
    click(QPoint(R.Left + 2, R.Top + 5));
    EXPECT_EQ(opened, 1) << "on the sizing border";

    grid->MouseActions()->SetFixedRowsEdit(fceRightClick);
    click(center(2, 0));
    EXPECT_EQ(opened, 1);
    QTest::mouseClick(vp(), Qt::RightButton, {}, center(2, 0));
    EXPECT_EQ(opened, 2);

    grid->MouseActions()->SetFixedRowsEdit(fceDblClick);
    click(center(2, 0));
    EXPECT_EQ(opened, 2);
    // The clicks that make up the double click must not open the editor on their own, so the count
    // rises by exactly one.
    doubleClick(center(2, 0));
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(grid->FixedEditCell().X, 2);
}

TEST_F(ExGridMouse, CaretPositioningPutsTheCaretOfAKeyOpenedEditorWhereTheClickWas)
{
    const struct {
        bool caretPositioning;
        bool caretInside;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caretPositioning);
        grid->HideInplaceEdit();
        grid->MouseActions()->SetCaretPositioning(c.caretPositioning);
        grid->SetCells(2, 3, QStringLiteral("abcdefghij"));
        const TRect cell = grid->CellRect(2, 3);
        const QPoint at(cell.Left + 3 + QFontMetrics(grid->Font().ToQFont()).horizontalAdvance(QStringLiteral("abc")),
                        center(2, 3).y());
        grid->window()->activateWindow();
        QCursor::setPos(vp()->mapToGlobal(at));
        click(at);
        ASSERT_FALSE(grid->EditorMode()) << "the click alone opens no editor";
        // The key goes to the grid itself and not to its viewport, and arrives after the click is
        // over, so the grid must have remembered the clicked point for the caret.
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(grid->EditorMode());
        TInplaceEdit* edit = grid->NormalEdit();
        // The caret counts as inside only if no text is selected and the position is 2 to 5.
        // Selected text or a caret at either end means that the click was not used.
        const bool inside = !edit->hasSelectedText() && edit->cursorPosition() > 1 && edit->cursorPosition() < 6;
        EXPECT_EQ(inside, c.caretInside) << edit->cursorPosition();
    }
}

TEST_F(ExGridMouse, FixedAsButtonsPushesTheHeaderUntilTheReleaseClicksIt)
{
    QStringList clicked;
    grid->OnButtonClick = [&](TObject*, int c, int r) { clicked << QStringLiteral("%1,%2").arg(c).arg(r); };
    const TRect R = rect(0, 3);
    // A pixel on the left edge of the row header, halfway down, clear of any text. The header's
    // border is drawn differently when it is pushed, so this one pixel tells the two looks apart.
    const QPoint edge(R.Left, (R.Top + R.Bottom) / 2);
    // Taken before any press and used for both passes: a header that is no button must match it
    // while pressed, and a button must match it again after the release.
    const QImage before = vp()->grab().toImage();
    for (bool asButtons : {false, true}) {
        SCOPED_TRACE(asButtons);
        grid->SetFixedAsButtons(asButtons);
        QTest::mousePress(vp(), Qt::LeftButton, {}, center(0, 3));
        const QImage pressed = vp()->grab().toImage();
        EXPECT_EQ(pressed.pixel(edge) != before.pixel(edge), asButtons) << "drawn pushed";
        QTest::mouseRelease(vp(), Qt::LeftButton, {}, center(0, 3));
        EXPECT_EQ(vp()->grab().toImage().pixel(edge), before.pixel(edge)) << "raised again";
    }
    EXPECT_EQ(clicked, QStringList{QStringLiteral("0,3")}) << "only as a button";

    grid->SetFlat(true);
    clicked.clear();
    click(center(0, 4));
    EXPECT_TRUE(clicked.isEmpty()) << "a flat grid has no raised headers to push";
}

TEST_F(ExGridMouse, RightClickOnAUrlEditsItWithURLEdit)
{
    grid->SetURLShow(true);
    grid->SetCells(2, 3, QStringLiteral("see http://example.org"));
    grid->SetCells(3, 3, QStringLiteral("plain"));
    const struct {
        bool urlEdit;
        int col;
        bool edits;
    } cases[] = {{false, 2, false}, {true, 3, false}, {true, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.urlEdit << " " << c.col);
        grid->HideInplaceEdit();
        // Moves the current cell away first, so that finding it at column 2, row 3 afterwards is
        // the work of the right click.
        grid->FocusCell(1, 1);
        grid->SetURLEdit(c.urlEdit);
        QTest::mouseClick(vp(), Qt::RightButton, {}, center(c.col, 3));
        EXPECT_EQ(grid->EditorMode(), c.edits);
        if (c.edits) {
            EXPECT_EQ(grid->Col(), 2);
            EXPECT_EQ(grid->Row(), 3);
        }
    }
    EXPECT_TRUE(recorder.opened.isEmpty()) << "a right click opens no browser";
}

// The header drop-down button: a hovered header splits into a button at its
// right and the rest; a press on the button reports the cell and pops the
// menu up without sorting.
class ExGridHeaderDropDown : public ExGridMouse {
protected:
    // The base must run first because it creates the grid that the rest sets up. All ends of a
    // gradient get the same colour, so the fill is even and a single pixel identifies it. TColor
    // holds blue, green, red from the top byte down: 0x80FFFF is red FF, green FF, blue 80, and
    // 0x0080FF is red FF, green 80, blue 00.
    void SetUp() override
    {
        ExGridMouse::SetUp();
        sortable();
        grid->SetLook(glXP);
        grid->SetHoverFixedCells(hfFixedRows);
        grid->ControlLook()->SetFixedDropDownButton(true);
        grid->SetExGradientHoverFrom(TColor(0x80FFFF));
        grid->SetExGradientHoverTo(TColor(0x80FFFF));
        grid->SetExGradientHoverMirrorFrom(TColor(0x80FFFF));
        grid->SetExGradientHoverMirrorTo(TColor(0x80FFFF));
        grid->SetExGradientDownFrom(TColor(0x0080FF));
        grid->SetExGradientDownTo(TColor(0x0080FF));
        grid->SetExGradientDownMirrorFrom(TColor(0x0080FF));
        grid->SetExGradientDownMirrorTo(TColor(0x0080FF));
    }
    // A point inside the drop-down part, 4 pixels from the header's lower right corner; rest()
    // below gives its counterpart at the left. Both serve as the place to press and as the pixel
    // to look at.
    QPoint button(int c) { return QPoint(rect(c, 0).Right - 4, rect(c, 0).Bottom - 4); }
    QPoint rest(int c) { return QPoint(rect(c, 0).Left + 6, rect(c, 0).Bottom - 4); }
    QColor at(const QImage& image, QPoint point) { return QColor(image.pixel(point)); }
    // Moves to two different points, so the grid sees a change of position even if the pointer was
    // already at the centre of this header.
    void hover(int c)
    {
        QTest::mouseMove(vp(), center(c, 0) + QPoint(1, 0));
        QTest::mouseMove(vp(), center(c, 0));
    }
    // Saves a picture of the whole window but returns one of the viewport alone, so its pixels
    // match the coordinates from rect().
    QImage shot(const char* name)
    {
        platform::SaveScreenshot(*window, QString::fromLatin1(name));
        return vp()->grab().toImage();
    }
};

TEST_F(ExGridHeaderDropDown, LooksHoveredButtonPressedAndRestPressed)
{
    const QColor hoverColor(0xFF, 0xFF, 0x80), downColor(0xFF, 0x80, 0x00);
    QImage image = shot("header_dropdown_none");
    EXPECT_NE(at(image, button(2)), hoverColor) << "a header not hovered shows none";

    hover(2);
    image = shot("header_dropdown_hovered");
    EXPECT_EQ(at(image, button(2)), hoverColor);
    EXPECT_EQ(at(image, rest(2)), hoverColor);
    EXPECT_NE(at(image, button(3)), hoverColor) << "only the hovered header";

    // Only the pressed part may take the down colour while the other keeps the hover colour. The
    // press on the rest further down checks the reverse.
    QTest::mousePress(vp(), Qt::LeftButton, {}, button(2));
    EXPECT_TRUE(grid->FixedDropDownDown());
    image = shot("header_dropdown_button_pressed");
    EXPECT_EQ(at(image, button(2)), downColor);
    EXPECT_EQ(at(image, rest(2)), hoverColor);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, button(2));
    EXPECT_FALSE(grid->FixedDropDownDown());
    EXPECT_TRUE(log().filter(QStringLiteral("QSort")).isEmpty()) << "the button does not sort";

    hover(2);
    QTest::mousePress(vp(), Qt::LeftButton, {}, rest(2));
    image = shot("header_dropdown_rest_pressed");
    EXPECT_EQ(at(image, button(2)), hoverColor);
    EXPECT_EQ(at(image, rest(2)), downColor);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, rest(2));
    // The log is not cleared in this test, so a count of 1 covers both presses: none from the
    // button and one from here.
    EXPECT_EQ(log().filter(QStringLiteral("QSort")).size(), 1) << "the rest still sorts";

    grid->SetHoverFixedCells(hfNone);
    hover(2);
    EXPECT_NE(at(vp()->grab().toImage(), button(2)), hoverColor) << "no hovering, no button";
}

TEST_F(ExGridHeaderDropDown, ButtonPressReportsTheCellAndPopsTheMenuUp)
{
    platform::ModalSeams seams;
    TPopupMenu menu(grid);
    int picked = 0;
    // The tag is read when the item is picked, so it shows what the grid wrote into the menu just
    // before popping it up.
    menu.Add(QStringLiteral("First"), QStringLiteral("First"))->OnClick = [&](TObject*) { picked = menu.Tag; };
    grid->SetFixedDropDownMenu(&menu);
    QStringList reported;
    // The menu comes by reference and can be exchanged or cleared by the handler. The last number
    // of "2,0 1" says that the assigned menu was the one offered for column 2, row 0.
    grid->OnFixedDropDownClick = [&](TObject*, int c, int r, bool&, TPopupMenu*& m) {
        reported << QStringLiteral("%1,%2 %3").arg(c).arg(r).arg(m == &menu);
    };
    grid->OnCanShowFixedDropDown = [](TObject*, int c, bool& allow) { allow = c != 4; };

    // The choice is set up before the click, because the menu is shown and answered while the
    // click is still being handled.
    seams.PickMenuItem(1);
    hover(2);
    click(button(2));
    EXPECT_EQ(reported, QStringList{QStringLiteral("2,0 1")});
    ASSERT_EQ(seams.Shown().size(), 1);
    EXPECT_EQ(seams.Shown()[0].items, QStringList{QStringLiteral("First")});
    // The menu hangs from the header's lower edge, starting 16 pixels left of its right side,
    // given in screen coordinates.
    EXPECT_EQ(seams.Shown()[0].screenPoint, vp()->mapToGlobal(QPoint(rect(2, 0).Right - 16, rect(2, 0).Bottom)));
    EXPECT_EQ(picked, 2) << "the menu's tag is the column";
    EXPECT_TRUE(log().filter(QStringLiteral("QSort")).isEmpty());

    // the event may take the menu away: nothing pops up
    grid->OnFixedDropDownClick = [&](TObject*, int c, int, bool&, TPopupMenu*& m) {
        reported << QString::number(c);
        m = nullptr;
    };
    hover(3);
    click(button(3));
    EXPECT_EQ(reported.last(), QStringLiteral("3"));
    // Still the one menu from column 2: the event ran for column 3, but clearing the pointer kept
    // the second menu from showing.
    EXPECT_EQ(seams.Shown().size(), 1);

    hover(4);
    // The same spot as on the other headers, but column 4 was refused its button, so the press
    // falls to the header and gives the only sort of this test.
    click(button(4));
    EXPECT_EQ(reported.last(), QStringLiteral("3")) << "column 4 shows no button";
    EXPECT_EQ(log().filter(QStringLiteral("QSort")).size(), 1) << "so the click sorts";
}

} // namespace

#include "ExGridMouseTest.moc"
