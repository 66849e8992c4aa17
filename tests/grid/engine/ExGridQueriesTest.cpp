/*
 * Checks what a grid answers about its cells and which events it raises on the way, on grids that
 * are not shown. Many query methods take a value by reference, settle it from the grid's own
 * settings and then offer it to an assigned event, so several tests set a property first and add a
 * handler afterwards to see which one wins. A table of cases pins the argument order of the
 * events, since some pass the row first and others the column. Change notifiers are a second way
 * to hear of changed cells; they are called after the event and removed by the number they got at
 * registration.
 */
#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Args = std::vector<int>;

// One row of the table below. Column 2 and row 3 differ, so a swapped pair shows in the recorded
// list: {3, 2} means the event passes the row first, {2, 3} the column first.
struct EventCase {
    const char* name;
    // Assigns the event so that it records its arguments into the list.
    std::function<void(TExStringGrid&, Args&)> listen;
    // Calls the slot with column 2 and row 3.
    std::function<void(TExStringGrid&)> raise;
    Args expected;
};

}  // namespace

TEST(ExGridEvents, EachSlotPassesItsEventsArgumentsInTheirOrder)
{
    const std::vector<EventCase> cases = {
        {"OnGridHint",
         [](TExStringGrid& g, Args& a) { g.OnGridHint = [&a](TObject*, int r, int c, QString&) { a = {r, c}; }; },
         [](TExStringGrid& g) {
             // The query takes the column first and the event the row first, so the slot has to
             // swap them: (2, 3) goes in and {3, 2} is recorded.
             QString hint, wide;
             g.QueryCellHint(2, 3, hint, wide);
         },
         {3, 2}},
        {"OnGetEditorType",
         [](TExStringGrid& g, Args& a) {
             g.OnGetEditorType = [&a](TObject*, int c, int r, TEditorType&) { a = {c, r}; };
         },
         [](TExStringGrid& g) {
             // The value passed by reference needs a start value, but the listener leaves it
             // alone; this table looks at the cell arguments only.
             TEditorType e = edNormal;
             g.QueryEditorType(2, 3, e);
         },
         {2, 3}},
        {"OnComboCloseUp",
         [](TExStringGrid& g, Args& a) { g.OnComboCloseUp = [&a](TObject*, int r, int c) { a = {r, c}; }; },
         [](TExStringGrid& g) { g.FireComboCloseUp(3, 2); },
         {3, 2}},
        {"OnComboDropDown",
         [](TExStringGrid& g, Args& a) { g.OnComboDropDown = [&a](TObject*, int r, int c) { a = {r, c}; }; },
         [](TExStringGrid& g) { g.FireComboDropDown(3, 2); },
         {3, 2}},
        {"OnCanEditCell",
         [](TExStringGrid& g, Args& a) {
             g.OnCanEditCell = [&a](TObject*, int r, int c, bool&) { a = {r, c}; };
         },
         [](TExStringGrid& g) {
             // This slot takes the row first, like its event, so the call is (3, 2) and nothing is
             // swapped. The combo slots above work the same way.
             bool can = true;
             g.QueryCanEditCell(3, 2, can);
         },
         {3, 2}},
        {"OnIsPasswordCell",
         [](TExStringGrid& g, Args& a) {
             g.OnIsPasswordCell = [&a](TObject*, int r, int c, bool&) { a = {r, c}; };
         },
         [](TExStringGrid& g) {
             bool pw = false;
             g.QueryPasswordCell(2, 3, pw);
         },
         {3, 2}},
        {"OnGetAlignment",
         [](TExStringGrid& g, Args& a) {
             g.OnGetAlignment = [&a](TObject*, int r, int c, TAlignment&, TVAlignment&) { a = {r, c}; };
         },
         [](TExStringGrid& g) {
             TAlignment h = taLeftJustify;
             TVAlignment v = vtaTop;
             g.QueryCellAlignment(2, 3, h, v);
         },
         {3, 2}},
        {"OnGetCellColor",
         [](TExStringGrid& g, Args& a) {
             g.OnGetCellColor = [&a](TObject*, int r, int c, TGridDrawState, TBrush*, TFont*) { a = {r, c}; };
         },
         [](TExStringGrid& g) {
             TBrush brush;
             TFont font;
             g.QueryCellColor(2, 3, {}, &brush, &font);
         },
         {3, 2}},
        {"OnGetCellBorder",
         [](TExStringGrid& g, Args& a) {
             g.OnGetCellBorder = [&a](TObject*, int r, int c, TPen*, TCellBorders&) { a = {r, c}; };
         },
         [](TExStringGrid& g) {
             TPen pen;
             TCellBorders borders;
             g.QueryCellBorder(2, 3, &pen, borders);
         },
         {3, 2}},
        {"OnGetWordWrap",
         [](TExStringGrid& g, Args& a) { g.OnGetWordWrap = [&a](TObject*, int c, int r, bool&) { a = {c, r}; }; },
         [](TExStringGrid& g) {
             bool ww = true;
             g.QueryWordWrap(2, 3, ww);
         },
         {2, 3}},
        {"OnHasSpinEdit",
         [](TExStringGrid& g, Args& a) { g.OnHasSpinEdit = [&a](TObject*, int c, int r, bool&) { a = {c, r}; }; },
         [](TExStringGrid& g) { g.QueryHasSpinEdit(2, 3); },
         {2, 3}},
        {"OnHasComboBox",
         [](TExStringGrid& g, Args& a) { g.OnHasComboBox = [&a](TObject*, int c, int r, bool&) { a = {c, r}; }; },
         [](TExStringGrid& g) { g.QueryHasComboBox(2, 3); },
         {2, 3}},
        {"OnGetCheckTrue",
         [](TExStringGrid& g, Args& a) { g.OnGetCheckTrue = [&a](TObject*, int c, int r, QString&) { a = {c, r}; }; },
         [](TExStringGrid& g) {
             QString v;
             g.QueryCheckTrue(2, 3, v);
         },
         {2, 3}},
        {"OnButtonClick",
         [](TExStringGrid& g, Args& a) { g.OnButtonClick = [&a](TObject*, int c, int r) { a = {c, r}; }; },
         [](TExStringGrid& g) { g.FireButtonClick(2, 3); },
         {2, 3}},
        {"OnExpandClick",
         [](TExStringGrid& g, Args& a) {
             // The flag is stored as 1 or 0 to fit the list of ints.
             g.OnExpandClick = [&a](TObject*, int c, int r, bool e) { a = {c, r, e ? 1 : 0}; };
         },
         [](TExStringGrid& g) { g.FireExpandClick(2, 3, true); },
         {2, 3, 1}},
        {"OnSelectionChanged",
         [](TExStringGrid& g, Args& a) {
             // Four different numbers stand for left, top, right and bottom, so no two of them can
             // change places unnoticed.
             g.OnSelectionChanged = [&a](TObject*, int l, int t, int r, int b) { a = {l, t, r, b}; };
         },
         [](TExStringGrid& g) { g.FireSelectionChanged(2, 3, 4, 5); },
         {2, 3, 4, 5}},
        {"OnGetCellCursor",
         [](TExStringGrid& g, Args& a) {
             // Pixel positions follow the cell; 40 and 50 cannot be mistaken for a column or row.
             g.OnGetCellCursor = [&a](TObject*, int c, int r, int x, int y, TCursor&) { a = {c, r, x, y}; };
         },
         [](TExStringGrid& g) { g.QueryCellCursor(2, 3, 40, 50); },
         {2, 3, 40, 50}},
        {"OnSearchFooterAction",
         [](TExStringGrid& g, Args& a) {
             g.OnSearchFooterAction = [&a](TObject*, const QString&, int c, int r, TSearchAction s) {
                 // The search action converts to int here. The text argument is not recorded.
                 a = {c, r, s};
             };
         },
         [](TExStringGrid& g) { g.FireSearchFooterAction("x", 2, 3, saFindNext); },
         {2, 3, saFindNext}},
    };
    // Each case gets a new grid, so no handler of an earlier case can answer. An event that is not
    // raised leaves the list empty, which fails the comparison under the name of its case.
    for (const EventCase& test : cases) {
        TExStringGrid grid;
        Args got;
        test.listen(grid, got);
        test.raise(grid);
        EXPECT_EQ(got, test.expected) << test.name;
    }
}

TEST(ExGridEvents, SenderIsTheGridAndUnassignedEventsAreSkipped)
{
    TExStringGrid grid;
    EXPECT_FALSE(grid.HasCellBorderEvent());
    grid.OnGetCellBorder = [](TObject*, int, int, TPen*, TCellBorders&) {};
    EXPECT_TRUE(grid.HasCellBorderEvent());
    TObject* sender = nullptr;
    grid.OnClickSort = [&](TObject* s, int) { sender = s; };
    grid.FireClickSort(1);
    EXPECT_EQ(sender, &grid);
    // Starts with a text of its own: without a handler the query must leave the hint as it was,
    // not clear it.
    QString hint = "kept";
    QString wide;
    grid.QueryCellHint(1, 1, hint, wide);  // nothing assigned
    EXPECT_EQ(hint, "kept");
}

TEST(ExGridEvents, AWideHintReplacesTheHintEncodedAsCellText)
{
    TExStringGrid grid;
    grid.OnGridHint = [](TObject*, int, int, QString& h) { h = "narrow"; };
    grid.OnGridWideHint = [](TObject*, int, int, QString& h) { h = QString::fromUtf8("Привет"); };
    QString hint, wide;
    grid.QueryCellHint(1, 1, hint, wide);
    // The encoded hint is a bar and a backslash, then two characters per letter, the high byte
    // before the low one. The first letter, U+041F, becomes U+0004 and U+001F, so the six letters
    // give 2 + 12 = 14 characters.
    QString expected = "|\\";
    for (QChar ch : QString::fromUtf8("Привет"))
        expected += QChar(ch.unicode() >> 8) + QString(QChar(ch.unicode() & 0xFF));
    EXPECT_EQ(hint, expected);

    // This handler leaves the wide hint empty, so the text of the narrow event, which is still
    // assigned, must come through unencoded. Both strings are cleared first because they still
    // hold the earlier answers.
    grid.OnGridWideHint = [](TObject*, int, int, QString&) {};
    hint.clear();
    wide.clear();
    grid.QueryCellHint(1, 1, hint, wide);
    EXPECT_EQ(hint, "narrow") << "an empty wide hint leaves the hint";
}

TEST(ExGridEvents, CellsChangedReachesTheEventThenTheNotifiersInRegistrationOrder)
{
    TExStringGrid grid;
    std::vector<QString> calls;
    grid.OnCellsChanged = [&](TObject*, const TRect& r) { calls.push_back("event " + QString::number(r.Left)); };
    grid.RegisterChangeNotifier([&](TExStringGrid* g, const TRect&) {
        calls.push_back(g == &grid ? "first" : "wrong grid");
    });
    // The number returned here is the only handle for removing this notifier later. It reports
    // Bottom while the event reports Left, so the rectangle is checked at both ends.
    const int second = grid.RegisterChangeNotifier(
        [&](TExStringGrid*, const TRect& r) { calls.push_back("second " + QString::number(r.Bottom)); });
    grid.FireCellsChanged(TRect{1, 2, 3, 4});
    EXPECT_EQ(calls, (std::vector<QString>{"event 1", "first", "second 4"}));

    calls.clear();
    grid.UnRegisterNotifier(second);
    // Removing the same number twice, or one that was not handed out, must do nothing and must not
    // take the first notifier with it.
    grid.UnRegisterNotifier(second);
    grid.UnRegisterNotifier(12345);
    grid.FireCellsChanged(TRect{1, 2, 3, 4});
    EXPECT_EQ(calls, (std::vector<QString>{"event 1", "first"})) << "only the removed one is gone";
}

TEST(ExGridEvents, ANotifierMayRemoveItselfWhileCalled)
{
    TExStringGrid grid;
    int calls = 0;
    // Declared ahead of the lambda, which captures it by reference: the number is known only after
    // registration returns, and the notifier reads it later, when it is called.
    int self = 0;
    self = grid.RegisterChangeNotifier([&](TExStringGrid* g, const TRect&) {
        ++calls;
        g->UnRegisterNotifier(self);
    });
    grid.RegisterChangeNotifier([&](TExStringGrid*, const TRect&) { calls += 10; });
    grid.FireCellsChanged(TRect{0, 0, 1, 1});
    grid.FireCellsChanged(TRect{0, 0, 1, 1});
    // The first round gives 1 + 10 and the second only 10, together 21. A notifier that stayed
    // registered would make it 22, and a loop that skipped the one after the removed entry would
    // make it 11.
    EXPECT_EQ(calls, 21);
}

TEST(ExGridEvents, EditorPropertiesAskBothVariantsWithTheEditLink)
{
    // The using declaration opens the query to the test.
    struct PropertiesGrid : TExStringGrid {
        using TExStringGrid::QueryEditorProperties;
    } grid;
    TObject link;
    std::vector<QString> asked;
    grid.OnGetEditorProp = [&](TObject*, int c, int r, TObject* l) {
        // The comparison with the link prints as 1 when it holds, so "prop 2,3 1" states the cell
        // and that the same object arrived.
        asked.push_back(QStringLiteral("prop %1,%2 %3").arg(c).arg(r).arg(l == &link));
    };
    grid.OnGetEditorPropInt = [&](TObject*, int c, int r, std::intptr_t l) {
        // The second variant gets the same link as an integer, and is asked after the first.
        asked.push_back(QStringLiteral("int %1,%2 %3").arg(c).arg(r).arg(l == reinterpret_cast<std::intptr_t>(&link)));
    };
    grid.QueryEditorProperties(2, 3, &link);
    EXPECT_EQ(asked, (std::vector<QString>{"prop 2,3 1", "int 2,3 1"}));
}

TEST(ExGridEvents, BlockFocusHooksRaiseTheirEvents)
{
    TExStringGrid grid;
    QString seen;
    grid.OnStartBlockFocus = [&](TObject* s) { seen += s == &grid ? "start " : "? "; };
    grid.OnEndBlockFocus = [&](TObject* s) { seen += s == &grid ? "end" : "?"; };
    grid.FireStartBlockFocus();
    grid.FireEndBlockFocus();
    EXPECT_EQ(seen, "start end");
}

TEST(ExGridQueries, ActiveCellHeadersTakeTheActiveCellLook)
{
    TExStringGrid grid;
    grid.SetActiveCellShow(true);
    grid.SetActiveCellColor(TColor(0x123456));
    grid.ActiveCellFont()->SetColor(clRed);
    grid.ActiveCellFont()->SetSize(14);
    // The active cell is column 2, row 3, so its headers are (0, 3) and (2, 0).
    grid.SetCol(2);
    grid.SetRow(3);
    struct Case {
        int col, row;
        bool active;
    };
    // Two headers belong to the active cell, two are their neighbours, and the last entry is the
    // active cell itself. With an empty draw state that cell does not take the header look.
    for (const Case c : {Case{0, 3, true}, Case{2, 0, true}, Case{0, 2, false}, Case{3, 0, false}, Case{2, 3, false}}) {
        TBrush brush;
        brush.SetColor(clWhite);
        TFont font;
        grid.QueryCellColor(c.col, c.row, {}, &brush, &font);
        EXPECT_EQ(brush.Color() == TColor(0x123456), c.active) << c.col << "," << c.row;
        EXPECT_EQ(font.Color() == clRed && font.Size() == 14, c.active) << c.col << "," << c.row;
    }

    // With the switch off the same header, (0, 3), must keep the white brush it was given.
    grid.SetActiveCellShow(false);
    TBrush brush;
    brush.SetColor(clWhite);
    TFont font;
    grid.QueryCellColor(0, 3, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clWhite);
}

TEST(ExGridQueries, CellPropertiesColourPlainCellsButNotCheckBoxes)
{
    CheckBoxColumnGrid grid;
    for (int c : {1, 2}) {
        // Both cells get the same colours, so a difference in the answers can only come from the
        // check box in column 2.
        grid.CellProperties(c, 1)->SetBrushColor(clRed);
        grid.CellProperties(c, 1)->SetFontColor(clBlue);
    }
    TBrush plain, check;
    plain.SetColor(clWhite);
    check.SetColor(clWhite);
    TFont plainFont, checkFont;
    grid.QueryCellColor(1, 1, {}, &plain, &plainFont);
    grid.QueryCellColor(2, 1, {}, &check, &checkFont);
    EXPECT_EQ(plain.Color(), clRed);
    EXPECT_EQ(check.Color(), clWhite);
    EXPECT_EQ(plainFont.Color(), clBlue);
    EXPECT_EQ(checkFont.Color(), clBlue) << "the font colour applies to every cell with properties";

    TBrush event;
    TFont eventFont;
    // Cell (1, 1) still has its red brush colour from the properties; the handler runs after that
    // and overwrites it.
    grid.OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(clGreen); };
    grid.QueryCellColor(1, 1, {}, &event, &eventFont);
    EXPECT_EQ(event.Color(), clGreen) << "the event has the last word";
}

TEST(ExGridQueries, ColumnFilterListIsSortedOnceWithQuotedBlanksAndTheClearEntryFirst)
{
    TExStringGrid grid;
    grid.SetRowCount(4);
    grid.SetCells(1, 1, "c");
    grid.SetCells(1, 2, " a b ");
    // Repeats row 1, so the three data rows yield two distinct texts, and with the clear entry in
    // front the list has three lines.
    grid.SetCells(1, 3, "c");
    grid.SetFilterDropDownAuto(true);
    int eventColumn = -1;
    grid.OnGetColumnFilter = [&](TObject*, int column, TStringList*) { eventColumn = column; };
    ASSERT_TRUE(grid.BuildColumnFilterList(1));
    TStringList& list = *grid.FilterList();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "(All)");
    // The blanks around the text are trimmed away. Because one remains inside, the entry is
    // written as name and quoted value, while "c" stays bare.
    EXPECT_EQ(list.Strings(1), "a b=\"a b\"");
    EXPECT_EQ(list.Strings(2), "c");
    EXPECT_EQ(eventColumn, 1);

    EXPECT_FALSE(grid.BuildColumnFilterList(0)) << "a fixed column lists nothing";
    grid.SetFilterDropDownAuto(false);
    // The handler from above is still assigned but adds nothing, so without the automatic list
    // there is nothing to show and the answer is false.
    EXPECT_FALSE(grid.BuildColumnFilterList(1));
    grid.OnGetColumnFilter = [](TObject*, int, TStringList* l) { l->Add("own"); };
    EXPECT_TRUE(grid.BuildColumnFilterList(1)) << "the event may fill the list itself";
}

TEST(ExGridQueries, SaveTextKeepsOrDropsMarkupAndTheEventHasTheLastWord)
{
    TExStringGrid grid;
    grid.SetCells(1, 1, "<B>x</B>");
    QString text;
    grid.GetCellSaveText(1, 1, text);
    EXPECT_EQ(text, "<B>x</B>");
    grid.SetSaveWithHTML(false);
    // The cell still holds its tags; they are dropped from the saved text alone.
    grid.GetCellSaveText(1, 1, text);
    EXPECT_EQ(text, "x");
    grid.OnSaveCell = [](TObject*, int, int, QString& v) { v += "!"; };
    grid.GetCellSaveText(1, 1, text);
    // The handler receives the text after the tags are gone, so it extends "x" and not the
    // marked-up text.
    EXPECT_EQ(text, "x!");

    grid.OnLoadCell = [](TObject*, int c, int r, QString& v) { v = v + QString::number(c) + QString::number(r); };
    // Loading runs the handler before the text is stored: "v" gains column 2 and row 3 and is kept
    // as "v23".
    grid.SetCellLoadText(2, 3, "v");
    EXPECT_EQ(grid.GridCells(2, 3), "v23");
}

TEST(ExGridQueries, CellsAreEditableOnlyWithEditingAndWhenNotReadOnly)
{
    TExStringGrid grid;
    // Starts from true, so a false result means that the grid or its event has refused.
    auto editable = [&](int c, int r) {
        bool can = true;
        grid.QueryCellEditable(c, r, can);
        return can;
    };
    EXPECT_FALSE(editable(1, 1)) << "without goEditing no cell is editable";
    grid.SetOptions(grid.Options() | goEditing);
    EXPECT_TRUE(editable(1, 1));
    grid.CellProperties(1, 1)->SetReadOnly(true);
    EXPECT_FALSE(editable(1, 1));
    EXPECT_TRUE(editable(2, 1));
    // Keeps an earlier refusal by combining it with its own test. A handler that simply assigned
    // its own answer could reopen a read-only cell.
    grid.OnCanEditCell = [](TObject*, int, int c, bool& can) { can = can && c != 2; };
    EXPECT_FALSE(editable(2, 1)) << "the event decides last";
    grid.SetOptions(grid.Options() & ~TGridOptions(goEditing));
    grid.MouseActions()->SetRangeSelectAndEdit(true);
    // Column 3 has neither the read-only property nor the handler's refusal, so the answer depends
    // on the range setting alone now that goEditing is off.
    EXPECT_TRUE(editable(3, 1)) << "range select and edit keeps cells editable";
}

TEST(ExGridQueries, FixedCellsCountFixedRowsColumnsFootersAndRightColumns)
{
    TExStringGrid grid;
    grid.SetFixedFooters(1);
    grid.SetFixedRightCols(1);
    // Answers false for cells other than column 2, row 5. The headers, footer and right column
    // must stay fixed all the same, so the event can add fixed cells but not free these.
    grid.OnIsFixedCell = [](TObject*, int r, int c, bool& fixed) { fixed = r == 5 && c == 2; };
    struct Case {
        int col, row;
        bool fixed;
    };
    // With the default 10 rows and 5 columns, one footer is row 9 and one right column is column
    // 4. Cell (2, 4) is the ordinary cell in the list.
    for (const Case c : {Case{0, 4, true}, Case{2, 0, true}, Case{2, 9, true}, Case{4, 4, true},
                         Case{2, 4, false}, Case{2, 5, true}}) {
        EXPECT_EQ(grid.IsFixed(c.col, c.row), c.fixed) << c.col << "," << c.row;
    }
}

TEST(ExGridQueries, CheckTextsEditorsAndPasswordMasks)
{
    TExStringGrid grid;
    QString value;
    grid.QueryCheckFalse(1, 1, value);
    EXPECT_EQ(value, "N");
    grid.OnGetCheckTrue = [](TObject*, int c, int, QString& v) { v = c == 1 ? "ja" : v; };
    grid.QueryCheckTrue(1, 1, value);
    EXPECT_EQ(value, "ja");
    // The variable still holds "ja" and the handler returns other columns' text unchanged, so "Y"
    // shows that the query puts in the grid's own text before it asks.
    grid.QueryCheckTrue(2, 1, value);
    EXPECT_EQ(value, "Y");

    EXPECT_FALSE(grid.QueryNoEditor(1, 1));
    // Columns 1 to 3 each get a different editor type, so the checks below can tell them apart by
    // column.
    grid.OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
        if (c == 1)
            e = edNone;
        else if (c == 2)
            e = edComboList;
        else if (c == 3)
            e = edSpinEdit;
    };
    EXPECT_TRUE(grid.QueryNoEditor(1, 1));
    EXPECT_FALSE(grid.QueryNoEditor(2, 1));
    EXPECT_FALSE(grid.QueryHasComboBox(2, 1)) << "drop-down buttons show only when always visible";
    grid.ControlLook()->SetDropDownAlwaysVisible(true);
    grid.ControlLook()->SetSpinButtonsAlwaysVisible(true);
    EXPECT_TRUE(grid.QueryHasComboBox(2, 1));
    // Having the buttons always visible is not enough: column 3 has a spin editor and must not
    // report a combo box.
    EXPECT_FALSE(grid.QueryHasComboBox(3, 1));
    EXPECT_TRUE(grid.QueryHasSpinEdit(3, 1));
    EXPECT_FALSE(grid.QueryHasSpinEdit(3, 0)) << "never in a fixed row";
}

TEST(ExGridQueries, ACellCursorShowsAtOnceAndLeavesTheGridsCursor)
{
    TExStringGrid grid;
    // Set to a cursor that the grid does not use, so the comparison below proves that the handler
    // was called and what it was offered.
    TCursor offered = crDrag;
    grid.OnGetCellCursor = [&](TObject*, int c, int, int, int, TCursor& cursor) {
        offered = cursor;
        if (c == 1)
            cursor = crHandPoint;
    };
    grid.QueryCellCursor(1, 1, 0, 0);
    EXPECT_EQ(offered, crDefault) << "the question starts with the grid's cursor";
    EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(grid.Cursor(), crDefault);
    // Asking about column 2 after column 1 must start from the grid's cursor again, not from the
    // hand given before; the viewport goes back to the arrow.
    grid.QueryCellCursor(2, 1, 0, 0);
    EXPECT_EQ(offered, crDefault);
    EXPECT_EQ(grid.viewport()->cursor().shape(), Qt::ArrowCursor);
}
