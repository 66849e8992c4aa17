// The grid drop-down passes its pop-up grid's events on as OnGrid... events.

#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/foundation/objects/ExObjSearchFooter.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/dropdown/grid/GridDropDownFixture.h"

#include <functional>

using namespace dropdowntest;

namespace {

// Raises the pop-up grid's events, some by calling its event members directly and some through
// mouse moves and painting, and watches what the drop-down's handlers receive. A test assigns a
// handler on dd, opens the pop-up and then works on grid(), the live grid inside it. SetUp gives
// three items, so the grid has a heading in row 0 and data in rows 1 to 3, which the row numbers
// in the tests rely on. Besides the plain passing on, the tests cover values filled in before a
// handler runs, the activation block around clicks, and handlers that take effect at the next
// opening.
class GridEvents : public GridDropDownFixture {
protected:
    void SetUp() override
    {
        GridDropDownFixture::SetUp();
        setItems({"Alpha", "Beta", "Bravo"});
    }
};

// Each case assigns its OnGrid... event to note the Sender, then raises the
// grid's event as the grid does.
TEST_F(GridEvents, EveryGridEventReachesItsOnGridEvent)
{
    // Every handler below writes to these two through note, so they are cleared before each event
    // is raised.
    TObject* sender = nullptr;
    int raised = 0;
    // Counting as well as keeping the sender tells a handler that ran twice, or not at all, from
    // one that ran with the wrong sender.
    const auto note = [&](TObject* s) {
        sender = s;
        ++raised;
    };
    TCustomExGridDropDown& D = *dd;
    // The grid is there before the first opening, and this reference is kept through all the
    // closings and openings of the loop. Comparing the sender with &G counts on the drop-down
    // keeping the same grid object.
    griddropdown::TExColGrid& G = grid();
    // Many of the events take arguments by reference and so need real variables. Their values do
    // not matter here and are carried over from one case to the next.
    QString text;
    bool flag = true;
    int number = 0;
    TColor c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    TCellGradientDirection gd{};
    TEditorType editor{};
    TSortStyle sortStyle{};
    QString s2;
    // Assigning and raising are separate functions so that the loop can open the pop-up between
    // the two.
    const struct {
        // Printed when a check fails. It follows the drop-down's event, whose name can differ from
        // the grid's: InsertRow is raised as OnAutoInsertRow, and Hint as OnGridHint.
        const char* name;
        std::function<void()> assign;
        std::function<void()> raise;
    } cases[] = {
        {"AnchorEnter", [&] { D.OnGridAnchorEnter = [&](TObject* s, int, int, const QString&) { note(s); }; },
         [&] { G.OnAnchorEnter(&G, 1, 0, text); }},
        {"AnchorExit", [&] { D.OnGridAnchorExit = [&](TObject* s, int, int, const QString&) { note(s); }; },
         [&] { G.OnAnchorExit(&G, 1, 0, text); }},
        {"AnchorHint", [&] { D.OnGridAnchorHint = [&](TObject* s, int, int, QString&) { note(s); }; },
         [&] { G.OnAnchorHint(&G, 1, 0, text); }},
        {"ColumnSize", [&] { D.OnGridColumnSize = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnColumnSize(&G, 0, flag); }},
        {"ColumnSizing", [&] { D.OnGridColumnSizing = [&](TObject* s, int, int) { note(s); }; },
         [&] { G.OnColumnSizing(&G, 0, 5); }},
        {"EndColumnSize", [&] { D.OnGridEndColumnSize = [&](TObject* s, int) { note(s); }; },
         [&] { G.OnEndColumnSize(&G, 0); }},
        {"RowSize", [&] { D.OnGridRowSize = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnRowSize(&G, 1, flag); }},
        {"RowSizing", [&] { D.OnGridRowSizing = [&](TObject* s, int, int) { note(s); }; },
         [&] { G.OnRowSizing(&G, 1, 5); }},
        {"EndRowSize", [&] { D.OnGridEndRowSize = [&](TObject* s, int) { note(s); }; }, [&] { G.OnEndRowSize(&G, 1); }},
        {"RowMove", [&] { D.OnGridRowMove = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnRowMove(&G, 1, flag); }},
        {"RowMoving", [&] { D.OnGridRowMoving = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnRowMoving(&G, 1, flag); }},
        {"RowMoved", [&] { D.OnGridRowMoved = [&](TObject* s, int, int) { note(s); }; },
         [&] { G.OnRowMoved(&G, 1, 2); }},
        {"ColumnMove", [&] { D.OnGridColumnMove = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnColumnMove(&G, 0, flag); }},
        {"ColumnMoving", [&] { D.OnGridColumnMoving = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnColumnMoving(&G, 0, flag); }},
        {"ColumnMoved", [&] { D.OnGridColumnMoved = [&](TObject* s, int, int) { note(s); }; },
         [&] { G.OnColumnMoved(&G, 0, 1); }},
        {"CellBalloon", [&] { D.OnGridCellBalloon = [&](TObject* s, int, int, QString&, QString&, int&) { note(s); }; },
         [&] { G.OnCellBalloon(&G, 0, 1, text, s2, number); }},
        {"GetCellGradient",
         [&] {
             D.OnGridGetCellGradient = [&](TObject* s, int, int, TColor&, TColor&, TColor&, TColor&,
                                           TCellGradientDirection&) { note(s); };
         },
         [&] { G.OnGetCellGradient(&G, 1, 0, c1, c2, c3, c4, gd); }},
        {"GetEditorType", [&] { D.OnGridGetEditorType = [&](TObject* s, int, int, TEditorType&) { note(s); }; },
         [&] { G.OnGetEditorType(&G, 0, 1, editor); }},
        {"GetEditorProp", [&] { D.OnGridGetEditorProp = [&](TObject* s, int, int, TObject*) { note(s); }; },
         [&] { G.OnGetEditorProp(&G, 0, 1, nullptr); }},
        {"CanEditCell", [&] { D.OnGridCanEditCell = [&](TObject* s, int, int, bool&) { note(s); }; },
         [&] { G.OnCanEditCell(&G, 1, 0, flag); }},
        {"GetDiplText", [&] { D.OnGridGetDiplText = [&](TObject* s, int, int, QString&) { note(s); }; },
         [&] { G.OnGetDisplText(&G, 0, 1, text); }},
        {"GetFormat",
         [&] { D.OnGridGetFormat = [&](TObject* s, int, TSortStyle&, QString&, QString&) { note(s); }; },
         [&] { G.OnGetFormat(&G, 0, sortStyle, text, s2); }},
        {"Hint", [&] { D.OnGridHint = [&](TObject* s, int, int, QString&) { note(s); }; },
         [&] { G.OnGridHint(&G, 1, 0, text); }},
        {"MouseDown", [&] { D.OnGridMouseDown = [&](TObject* s, TMouseButton, TShiftState, int, int) { note(s); }; },
         [&] { G.OnMouseDown(&G, mbLeft, {}, 1, 1); }},
        {"MouseUp", [&] { D.OnGridMouseUp = [&](TObject* s, TMouseButton, TShiftState, int, int) { note(s); }; },
         [&] { G.OnMouseUp(&G, mbLeft, {}, 1, 1); }},
        {"RightClickCell", [&] { D.OnGridRightClickCell = [&](TObject* s, int, int) { note(s); }; },
         [&] { G.OnRightClickCell(&G, 1, 0); }},
        {"ScrollHint", [&] { D.OnGridScrollHint = [&](TObject* s, int, QString&) { note(s); }; },
         [&] { G.OnScrollHint(&G, 1, text); }},
        {"SearchEditChange",
         [&] { D.OnGridSearchEditChange = [&](TObject* s, const QString&, bool&) { note(s); }; },
         [&] { G.OnSearchEditChange(&G, text, flag); }},
        {"SpinClick", [&] { D.OnGridSpinClick = [&](TObject* s, int, int, int, bool) { note(s); }; },
         [&] { G.OnSpinClick(&G, 0, 1, 3, true); }},
        {"AutoAddRow", [&] { D.OnGridAutoAddRow = [&](TObject* s, int) { note(s); }; }, [&] { G.OnAutoAddRow(&G, 2); }},
        {"InsertRow", [&] { D.OnGridInsertRow = [&](TObject* s, int) { note(s); }; },
         [&] { G.OnAutoInsertRow(&G, 2); }},
        {"InsertCol", [&] { D.OnGridInsertCol = [&](TObject* s, int) { note(s); }; },
         [&] { G.OnAutoInsertCol(&G, 1); }},
        {"DeleteRow", [&] { D.OnGridDeleteRow = [&](TObject* s, int) { note(s); }; },
         [&] { G.OnAutoDeleteRow(&G, 2); }},
        {"CanAddRow", [&] { D.OnGridCanAddRow = [&](TObject* s, bool&) { note(s); }; },
         [&] { G.OnCanAddRow(&G, flag); }},
        {"CanInsertRow", [&] { D.OnGridCanInsertRow = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnCanInsertRow(&G, 1, flag); }},
        {"CanDeleteRow", [&] { D.OnGridCanDeleteRow = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnCanDeleteRow(&G, 1, flag); }},
        {"CheckBoxClick", [&] { D.OnGridCheckBoxClick = [&](TObject* s, int, int, bool) { note(s); }; },
         [&] { G.OnCheckBoxClick(&G, 0, 1, true); }},
        {"CanSort", [&] { D.OnGridCanSort = [&](TObject* s, int, bool&) { note(s); }; },
         [&] { G.OnCanSort(&G, 0, flag); }},
        {"ClickSort", [&] { D.OnGridClickSort = [&](TObject* s, int) { note(s); }; }, [&] { G.OnClickSort(&G, 0); }},
        {"CustomCompare",
         [&] { D.OnGridCustomCompare = [&](TObject* s, const QString&, const QString&, int&) { note(s); }; },
         [&] { G.OnCustomCompare(&G, text, s2, number); }},
        {"RawCompare", [&] { D.OnGridRawCompare = [&](TObject* s, int, int, int, int&) { note(s); }; },
         [&] { G.OnRawCompare(&G, 0, 1, 2, number); }},
    };
    for (const auto& c : cases) {
        // Assigned while the pop-up is closed, because a forward may be attached at the opening
        // and not at the assignment, as custom cell drawing is.
        c.assign();
        open();
        // Anything the handler noted while the grid opened is dropped, so the count below belongs
        // to the one call of raise.
        sender = nullptr;
        raised = 0;
        // Handlers of earlier cases are still assigned and share the counter. A count of 1
        // therefore also shows that this event did not set off one of theirs.
        c.raise();
        EXPECT_EQ(raised, 1) << c.name;
        EXPECT_EQ(sender, &G) << c.name;
        // Closed again so that the next case gets a real opening after its own assignment.
        dd->HideDropDown(true);
    }
    // The one event that names the drop-down.
    D.OnGridTopLeftChanged = [&](TObject* s) { note(s); };
    open();
    raised = 0;
    G.OnTopLeftChanged(&G);
    EXPECT_EQ(raised, 1);
    // The drop-down and not &G: a handler that casts its Sender has to expect another class here
    // than in the cases above.
    EXPECT_EQ(sender, dd);
}

// Before it calls the handler, the drop-down puts the column's own alignment, colour and float
// format into the arguments. Each handler copies what it finds on entry, since that is what the
// test is about.
TEST_F(GridEvents, PresetsBeforeTheHandler)
{
    dd->Columns()->GetItem(1)->Alignment = taRightJustify;
    dd->Columns()->GetItem(1)->Color = 0x00FFEE;
    // The starting values differ from the expected ones, so a handler that is not called fails the
    // test too.
    TAlignment seenAlign = taLeftJustify;
    TColor seenColor = 0;
    // An empty text is the expected result, so the start has to be something else to show that the
    // handler ran.
    QString seenFormat = QStringLiteral("unset");
    dd->OnGridGetAlignment = [&](TObject*, int, int, TAlignment& h, TVAlignment&) { seenAlign = h; };
    dd->OnGridGetCellColor = [&](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { seenColor = b->Color(); };
    dd->OnGridGetFloatFormat = [&](TObject*, int, int, bool&, QString& f) { seenFormat = f; };
    open();
    griddropdown::TExColGrid& G = grid();
    // A third value, neither the column's right alignment nor the left one seenAlign starts with,
    // so each result has one possible source.
    TAlignment h = taCenter;
    TVAlignment v{};
    // This event takes the row first and the column second: 1, 1 is the column set to the right
    // above, and 1, 5 below is a column past the two defined ones.
    G.OnGetAlignment(&G, 1, 1, h, v);
    EXPECT_EQ(seenAlign, taRightJustify);
    // The argument went in by reference and may have been changed by the first call, so it is set
    // again before the undefined column is tried.
    h = taCenter;
    G.OnGetAlignment(&G, 1, 5, h, v);
    EXPECT_EQ(seenAlign, taCenter) << "a column without a definition keeps the value";
    TBrush brush;
    // Red stands for what the grid had chosen before the event. Seeing 0x00FFEE in the handler
    // shows that the column's colour replaced it in the same brush.
    brush.SetColor(clRed);
    G.OnGetCellColor(&G, 1, 1, TGridDrawState{}, &brush, nullptr);
    EXPECT_EQ(seenColor, 0x00FFEEu);
    QString format = QStringLiteral("%.2f");
    bool isFloat = true;
    // The "%.2f" passed in does not reach the handler. It sees an empty format, as nothing in this
    // test gave column 1 a format of its own.
    G.OnGetFloatFormat(&G, 1, 1, isFloat, format);
    EXPECT_EQ(seenFormat, QString());
}

// The block has to last as long as the handler runs and no longer, so it is read inside each
// handler and once more after the last has returned.
TEST_F(GridEvents, ClicksOnLinksAndButtonsBlockTheFormsActivation)
{
    // One entry for each kind of click, starting as false so that a handler that is not reached
    // fails its own check.
    bool blockedInside[3] = {false, false, false};
    dd->OnGridAnchorClick = [&](TObject*, int, int, const QString&, bool&) {
        blockedInside[0] = dd->DropDownForm()->BlockActivate();
    };
    dd->OnGridButtonClick = [&](TObject*, int, int) { blockedInside[1] = dd->DropDownForm()->BlockActivate(); };
    dd->OnGridEllipsClick = [&](TObject*, int, int, QString&) {
        blockedInside[2] = dd->DropDownForm()->BlockActivate();
    };
    open();
    griddropdown::TExColGrid& G = grid();
    bool handle = true;
    QString s;
    G.OnAnchorClick(&G, 1, 0, s, handle);
    G.OnButtonClick(&G, 0, 1);
    G.OnEllipsClick(&G, 0, 1, s);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(blockedInside[i]) << i;
    // Read from outside the handlers: a block that outlived them would still show here.
    EXPECT_FALSE(dd->DropDownForm()->BlockActivate());
}

// The first mouse move after an opening switches the balloon off and on again, and later moves
// leave it alone. The switches are counted by wrapping the balloon's change event.
TEST_F(GridEvents, FirstMouseMoveAfterAnOpeningRearmsTheBalloonsOnce)
{
    open();
    // Done before the counter is attached, so this switch is not counted, and the balloon is on
    // when the moves begin.
    grid().Balloon()->SetEnable(true);
    int switches = 0;
    // The handler already there, if there is one, is kept and called from the new one, so that
    // counting does not change how the balloon behaves.
    const auto inner = grid().Balloon()->OnEnableChange;
    grid().Balloon()->OnEnableChange = [&](TObject* s) {
        ++switches;
        if (inner)
            inner(s);
    };
    int moves = 0;
    dd->OnGridMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    // The points differ, (20, 40) to (22, 40), so that each one is a real move.
    for (int i = 0; i < 3; ++i)
        QTest::mouseMove(grid().viewport(), QPoint(20 + i, 40));
    QApplication::processEvents();
    // At least one and not exactly three, because the test does not depend on how many of the
    // moves are delivered.
    EXPECT_GE(moves, 1);
    // Off and on makes 2; switching again at each of three moves would have made 6.
    EXPECT_EQ(switches, 2) << "off and on again, once";
    EXPECT_TRUE(grid().Balloon()->Enable());
    dd->HideDropDown(true);
    open();
    QTest::mouseMove(grid().viewport(), QPoint(30, 50));
    QApplication::processEvents();
    // The counter is not reset and the wrapper is still attached after the closing, so the second
    // opening adds its own 2 to the first 2.
    EXPECT_EQ(switches, 4) << "once more after the next opening";
}

// The grid's drawing events stay empty unless the drop-down has a handler when it opens. A handler
// assigned to an open drop-down therefore waits for the next opening.
TEST_F(GridEvents, CustomCellDrawingIsAttachedOnlyWhenAssignedAtTheOpening)
{
    open();
    EXPECT_FALSE(grid().OnCustomCellDraw);
    EXPECT_FALSE(grid().OnCustomCellBkgDraw);
    int drawn = 0;
    dd->OnGridCustomCellDraw = [&](TObject*, TCanvas*, int, int, TGridDrawState, const TRect&) { ++drawn; };
    EXPECT_FALSE(grid().OnCustomCellDraw) << "not before the next opening";
    dd->HideDropDown(true);
    open();
    ASSERT_TRUE(grid().OnCustomCellDraw);
    // grab() paints the widget into an image at once, so the handler is called without waiting for
    // a paint event from the screen.
    grid().grab();
    EXPECT_GT(drawn, 0);
}

// Sets the options on the drop-down, opens it, and checks on the grid that they arrived there
// before the picture is saved.
TEST_F(GridEvents, ScreenshotOfTheOpenGridWithSortGlyphHoverRowAndSearchFooter)
{
    dd->Sorting = gsSingleColumn;
    dd->HoverRow = true;
    dd->HoverRowColor = 0x99FFFF;
    dd->SearchFooter()->SetVisible(true);
    dd->SetDropDownHeight(240);
    open();
    // A click on the heading sorts by column 0, which brings up the sort glyph. It is no choice of
    // a row, so the pop-up stays open for the picture.
    clickCell(0, 0);
    // The pointer rests on data row 2 to give the hover colour a row to show on, and the events
    // are processed before the picture is taken.
    QTest::mouseMove(grid().viewport(), cellPoint(1, 2));
    QApplication::processEvents();
    EXPECT_TRUE(grid().SortSettings()->Show());
    EXPECT_TRUE(grid().SearchFooter()->Visible());
    EXPECT_TRUE(grid().HoverRow());
    platform::SaveScreenshot(*dd->DropDownForm(), QStringLiteral("grid_dropdown_open"));
}

}  // namespace
