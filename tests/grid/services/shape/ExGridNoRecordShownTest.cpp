// Every record hidden, by hand (the user's path: every record selected and
// HideSelectedRows) or by a filter that matches nothing: no record shows, so
// there is no current cell, and it parks outside the cells. Keys, pastes and
// finds take that place for no cell, the title rows stay title rows and the
// footer rows footer rows, and Insert still puts a record in. Title rows
// T<row><col>, records r<n>|<n+1>|k<n mod 2>, footer rows F<row><col>.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/services/find/ExGridFindScan.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using servicestest::readEvery;
using servicestest::readShown;
using servicestest::rowsText;

namespace norecordshown {

void build(TExStringGrid& g, int Titles, int Records, int Footers)
{
    g.SetColCount(3);
    g.SetRowCount(Titles + Records + Footers);
    g.SetFixedCols(0);
    g.SetFixedRows(Titles);
    g.SetFixedFooters(Footers);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < Titles; ++r)
            g.SetCells(c, r, QStringLiteral("T%1%2").arg(r).arg(c));
        for (int k = 0; k < Footers; ++k)
            g.SetCells(c, Titles + Records + k, QStringLiteral("F%1%2").arg(k).arg(c));
    }
    for (int n = 0; n < Records; ++n) {
        g.SetCells(0, Titles + n, QStringLiteral("r%1").arg(n));
        g.SetCells(1, Titles + n, QString::number(n + 1));
        g.SetCells(2, Titles + n, QStringLiteral("k%1").arg(n % 2));
    }
}

struct Hiding {
    const char* name;
    std::function<void(TExStringGrid&, int Titles, int Records)> hide;
};

const Hiding hidings[] = {
    {"every record selected and hidden",
     [](TExStringGrid& g, int Titles, int Records) {
         g.SetSelection(TGridRect{0, Titles, 2, Titles + Records - 1});
         g.HideSelectedRows();
     }},
    {"a filter matching nothing",
     [](TExStringGrid& g, int, int) {
         TFilterData* f = g.Filter()->Add();
         f->SetColumn(0);
         f->SetCondition(QStringLiteral("nomatch"));
         g.SetFilterActive(true);
     }},
};

// The grid as a user edits it: in a window with the focus, editing on,
// the clipboard keys, Insert and Delete on, Tab moving inside it.
void editable(TExStringGrid& g)
{
    g.SetOptions(g.Options() | goEditing | goRangeSelect | goTabs);
    g.Navigation()->SetAllowClipboardShortCuts(true);
    g.Navigation()->SetAllowClipboardAlways(true);
    g.Navigation()->SetAllowInsertRow(true);
    g.Navigation()->SetAllowDeleteRow(true);
    g.setGeometry(0, 0, 500, 300);
    g.show();
    QApplication::setActiveWindow(g.window());
    g.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

void key(TExStringGrid& g, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    testsupport::TypeKey(g, Key, Modifiers);
    QApplication::processEvents();
}

void clipboardText(const QString& Text)
{
    platform::TClipboardWriter writer;
    writer.SetText(Text);
    writer.Commit();
}

} // namespace norecordshown

// With no record shown every key but Insert, every paste at the selection
// and every find that would move the current cell finds no cell: nothing is
// written, the grid grows no row or column, no error box shows, and the
// current cell stays parked. Ctrl+V of "CLIP" grew a column and wrote a
// hidden record; Tab, End and Ctrl+Home raised "Grid index out of range".
TEST(ExGridNoRecordShown, KeysPastesAndFindsTakeTheParkedCurrentCellForNoCell)
{
    using namespace norecordshown;
    const std::pair<const char*, std::function<void(TExStringGrid&)>> acts[] = {
        {"Tab", [](TExStringGrid& g) { key(g, Qt::Key_Tab); }},
        {"Shift+Tab", [](TExStringGrid& g) { key(g, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"Home", [](TExStringGrid& g) { key(g, Qt::Key_Home); }},
        {"End", [](TExStringGrid& g) { key(g, Qt::Key_End); }},
        {"Ctrl+Home", [](TExStringGrid& g) { key(g, Qt::Key_Home, Qt::ControlModifier); }},
        {"Ctrl+End", [](TExStringGrid& g) { key(g, Qt::Key_End, Qt::ControlModifier); }},
        {"Shift+Ctrl+Home", [](TExStringGrid& g) { key(g, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier); }},
        {"Shift+End", [](TExStringGrid& g) { key(g, Qt::Key_End, Qt::ShiftModifier); }},
        {"Up", [](TExStringGrid& g) { key(g, Qt::Key_Up); }},
        {"Down", [](TExStringGrid& g) { key(g, Qt::Key_Down); }},
        {"Left", [](TExStringGrid& g) { key(g, Qt::Key_Left); }},
        {"Right", [](TExStringGrid& g) { key(g, Qt::Key_Right); }},
        {"Page Up", [](TExStringGrid& g) { key(g, Qt::Key_PageUp); }},
        {"Page Down", [](TExStringGrid& g) { key(g, Qt::Key_PageDown); }},
        {"Enter", [](TExStringGrid& g) { key(g, Qt::Key_Return); }},
        {"F2 and a typed a", [](TExStringGrid& g) { key(g, Qt::Key_F2), key(g, Qt::Key_A), key(g, Qt::Key_Return); }},
        {"a typed", [](TExStringGrid& g) { key(g, Qt::Key_A), key(g, Qt::Key_Return); }},
        {"Delete", [](TExStringGrid& g) { key(g, Qt::Key_Delete); }},
        {"Ctrl+A", [](TExStringGrid& g) { key(g, Qt::Key_A, Qt::ControlModifier); }},
        {"Ctrl+C", [](TExStringGrid& g) { key(g, Qt::Key_C, Qt::ControlModifier); }},
        {"Ctrl+X", [](TExStringGrid& g) { key(g, Qt::Key_X, Qt::ControlModifier); }},
        {"Ctrl+V of CLIP",
         [](TExStringGrid& g) {
             clipboardText(QStringLiteral("CLIP"));
             key(g, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Shift+Insert of two lines",
         [](TExStringGrid& g) {
             clipboardText(QStringLiteral("x\ty\nz\tw"));
             key(g, Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"PasteSelectionFromClipboard",
         [](TExStringGrid& g) {
             clipboardText(QStringLiteral("CLIP"));
             g.PasteSelectionFromClipboard();
         }},
        {"SetSelectionAsText", [](TExStringGrid& g) { g.SetSelectionAsText(QStringLiteral("s1\ts2")); }},
        {"FindFirst of r in hidden rows, going to it",
         [](TExStringGrid& g) {
             // found in its hidden row, which takes no current cell
             const TPoint hit = g.FindFirst(QStringLiteral("r1"), TFindParams{fnIncludeHiddenRows, fnAutoGoto});
             EXPECT_EQ(hit.X, 0);
             EXPECT_EQ(g.AllCells(0, hit.Y), "r1");
         }},
        {"FindFirst of T in the current row", [](TExStringGrid& g) { g.FindFirst(QStringLiteral("T"), TFindParams{fnFindInCurrentRow, fnAutoGoto}); }},
    };
    for (const int titles : {1, 2, 3})
        for (const int footers : {0, 1, 2})
            for (const Hiding& h : hidings) {
                SCOPED_TRACE(std::to_string(titles) + " title rows, " + std::to_string(footers) + " footer rows, " + h.name);
                TExStringGrid g;
                build(g, titles, 3, footers);
                TExGridUndoRedo history;
                g.SetUndoRedo(&history);
                editable(g);
                h.hide(g, titles, 3);
                const QString before = rowsText(g, readEvery);
                const int rows = g.RowCount();
                ASSERT_EQ(g.Row(), rows);
                ASSERT_EQ(g.Col(), 3);
                for (const auto& [name, act] : acts) {
                    SCOPED_TRACE(name);
                    EXPECT_NO_THROW(act(g));
                    EXPECT_EQ(rowsText(g, readEvery), before);
                    EXPECT_EQ(g.ColCount(), 3);
                    EXPECT_EQ(g.RowCount(), rows);
                    EXPECT_EQ(g.Row(), rows);
                    EXPECT_EQ(g.Col(), 3);
                }
                EXPECT_FALSE(history.CanUndo());
                g.SetUndoRedo(nullptr);
            }
}

// Find, Replace, the typed search and the filter drop-down's list read the
// records alone: with no record shown the title rows stand as no fixed rows
// (FixedRows answers 0, or 1 of 2), and Replace of "0" by "#" wrote the title
// row "T##|T#1|T#2" (no Undo), FindFirst of "T1" put the current cell on the
// second title row and the list offered "T00". With the records shown the
// same acts reach the records and pass the title and footer rows.
TEST(ExGridNoRecordShown, FindReplaceAndTheFilterListReadNoTitleOrFooterRow)
{
    using namespace norecordshown;
    for (const int titles : {1, 2, 3})
        for (const int footers : {0, 1, 2})
            for (const Hiding* h : {&hidings[0], &hidings[1], static_cast<const Hiding*>(nullptr)}) {
                SCOPED_TRACE(std::to_string(titles) + " title rows, " + std::to_string(footers) + " footer rows, " +
                             (h ? h->name : "every record shown"));
                TExStringGrid g;
                build(g, titles, 3, footers);
                g.SetFilterDropDownAuto(true);
                if (h)
                    h->hide(g, titles, 3);
                const QString before = rowsText(g, readEvery);
                const QString shownBefore = rowsText(g, readShown);
                const TPoint current{g.Col(), g.Row()};
                EXPECT_TRUE(isFindMiss(g.FindFirst(QStringLiteral("T"), TFindParams{fnAutoGoto})));
                EXPECT_TRUE(isFindMiss(g.FindFirst(QStringLiteral("F"), TFindParams{fnAutoGoto})));
                EXPECT_EQ((TPoint{g.Col(), g.Row()}), current);
                EXPECT_EQ(g.Search(QStringLiteral("T")), -1);
                EXPECT_EQ(g.Replace(QStringLiteral("T"), QStringLiteral("X"), TFindParams{}), 0);
                EXPECT_EQ(g.Replace(QStringLiteral("F"), QStringLiteral("X"), TFindParams{}), 0);
                ASSERT_TRUE(g.BuildColumnFilterList(0));
                QStringList offered;
                for (int i = 0; i < g.FilterList()->Count(); ++i)
                    offered << g.FilterList()->Strings(i);
                EXPECT_EQ(offered.join(QLatin1Char(' ')), "(All) r0 r1 r2");
                if (h) {
                    // nothing of a record shows to be replaced
                    EXPECT_EQ(g.Replace(QStringLiteral("0"), QStringLiteral("#"), TFindParams{}), 0);
                    EXPECT_EQ(rowsText(g, readEvery), before);
                } else {
                    // r0 and the two k0: the title and footer rows keep theirs
                    EXPECT_EQ(g.Replace(QStringLiteral("0"), QStringLiteral("#"), TFindParams{}), 3);
                    EXPECT_EQ(rowsText(g, readShown), QString(shownBefore).replace(QStringLiteral("[r0|1|k0]"), QStringLiteral("[r#|1|k#]"))
                                                .replace(QStringLiteral("[r2|3|k0]"), QStringLiteral("[r2|3|k#]")));
                }
            }
}

// Insert pressed three times with no record shown puts three records in,
// shown and empty, below the title rows and above the footer rows, under a
// filter as with the records hidden by hand (the filter coming back after
// each key hid the rows the keys before had put in). Under a filter that
// shows r1 the rows put in stay shown beside it.
TEST(ExGridNoRecordShown, InsertPutsShownRecordsInUnderAFilterAsByHand)
{
    using namespace norecordshown;
    for (const int titles : {1, 2})
        for (const int footers : {0, 1, 2})
            for (const Hiding& h : hidings) {
                SCOPED_TRACE(std::to_string(titles) + " title rows, " + std::to_string(footers) + " footer rows, " + h.name);
                TExStringGrid g;
                build(g, titles, 3, footers);
                editable(g);
                h.hide(g, titles, 3);
                QStringList titleRows, footerRows;
                for (int r = 0; r < titles; ++r)
                    titleRows << QStringLiteral("[T%1%2|T%1%3|T%1%4]").arg(r).arg(0).arg(1).arg(2);
                for (int k = 0; k < footers; ++k)
                    footerRows << QStringLiteral("[F%1%2|F%1%3|F%1%4]").arg(k).arg(0).arg(1).arg(2);
                for (int i = 0; i < 3; ++i)
                    key(g, Qt::Key_Insert);
                QStringList want = titleRows;
                want << "[||]" << "[||]" << "[||]";
                want += footerRows;
                EXPECT_EQ(rowsText(g, readShown), want.join(' '));
                EXPECT_EQ(g.FixedRows(), titles);
                EXPECT_EQ(g.Row(), titles);
                g.UnHideRowsAll();
                g.SetFilterActive(false);
                QStringList all = titleRows;
                all << "[r0|1|k0] [r1|2|k1] [r2|3|k0] [||] [||] [||]";
                all += footerRows;
                EXPECT_EQ(rowsText(g, readShown), all.join(' '));
            }
    // the filter shows r1: the rows put in before it stay shown with it
    TExStringGrid g;
    build(g, 1, 3, 1);
    editable(g);
    TFilterData* f = g.Filter()->Add();
    f->SetColumn(0);
    f->SetCondition(QStringLiteral("r1"));
    g.SetFilterActive(true);
    g.SetSelection(TGridRect{0, 1, 0, 1});
    for (int i = 0; i < 3; ++i)
        key(g, Qt::Key_Insert);
    EXPECT_EQ(rowsText(g, readShown), "[T00|T01|T02] [||] [||] [||] [r1|2|k1] [F00|F01|F02]");
    g.SetFilterActive(false);
    EXPECT_EQ(rowsText(g, readShown), "[T00|T01|T02] [r0|1|k0] [||] [||] [||] [r1|2|k1] [r2|3|k0] [F00|F01|F02]");
}

// A filter switched on while every record is hidden by hand tests the
// records alone: the title rows stay shown and heading the grid, and the
// current cell stays parked (it was put on the title row, which the filter
// then hid as a record failing it).
TEST(ExGridNoRecordShown, AFilterOverRecordsHiddenByHandLeavesTheTitleRows)
{
    using namespace norecordshown;
    for (const int titles : {1, 2})
        for (const int footers : {0, 1}) {
            SCOPED_TRACE(std::to_string(titles) + " title rows, " + std::to_string(footers) + " footer rows");
            TExStringGrid g;
            build(g, titles, 3, footers);
            hidings[0].hide(g, titles, 3);
            const QString shown = rowsText(g, readShown);
            hidings[1].hide(g, titles, 3);
            EXPECT_EQ(rowsText(g, readShown), shown);
            EXPECT_EQ(g.Row(), g.RowCount());
            g.SetFilterActive(false);
            g.UnHideRowsAll();
            EXPECT_EQ(g.FixedRows(), titles);
            EXPECT_EQ(g.RowCount(), titles + 3 + footers);
            EXPECT_EQ(g.Cells(0, 0), "T00");
            EXPECT_EQ(g.Cells(0, titles), "r0");
        }
}

namespace norecordshown {

// The look the grid gives a cell on screen.
struct CellLook {
    TGridDrawState state;
    TColor brush;
    TFontStyles style;
};

CellLook lookOf(TExStringGrid& g, int ACol, int ARow)
{
    TBrush brush;
    TFont font;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = false;
    TCellGradientDirection gd = GradientVertical;
    TGridDrawState state;
    g.GetVisualProperties(ACol, ARow, state, false, true, true, &brush, colorTo, mirror, mirrorTo, &font, ha, va, ww,
                          gd);
    return {state, brush.Color(), font.Style()};
}

QPoint middleOf(TExStringGrid& g, int ACol, int ARow)
{
    const TRect r = g.CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

} // namespace norecordshown

// A title row is a title row in every state, also while the grid lowers its
// fixed rows because no record is shown: it keeps the title look it wore
// while records showed (its colour and the bold title font, not the white
// record look), a click on it is reported as a click on a title, and a press
// or a double click on it picks no cell and opens no editor. Without footer
// rows the second of two title rows, or the only one, looked and acted as a
// record.
TEST(ExGridNoRecordShown, EveryTitleRowLooksAndActsAsATitle)
{
    using namespace norecordshown;
    for (const Hiding& hiding : hidings)
        for (const int titles : {1, 2})
            for (const int footers : {0, 1})
                for (const bool rowSelect : {false, true}) {
                    SCOPED_TRACE(std::string(hiding.name) + ", " + std::to_string(titles) + " title rows, " +
                                 std::to_string(footers) + " footer rows" + (rowSelect ? ", rows selected whole" : ""));
                    TExStringGrid g;
                    build(g, titles, 4, footers);
                    g.FixedFont()->SetStyle(TFontStyles(fsBold));
                    editable(g);
                    if (rowSelect)
                        g.SetOptions(g.Options() | goRowSelect);
                    std::vector<CellLook> shownLooks;
                    for (int r = 0; r < titles; ++r)
                        for (int c = 0; c < 3; ++c)
                            shownLooks.push_back(lookOf(g, c, r));
                    ASSERT_NE(shownLooks.back().brush, lookOf(g, 2, titles).brush);
                    int clicks = 0;
                    g.OnClick = [&clicks](TObject*) { ++clicks; };
                    testsupport::Click(g.viewport(), middleOf(g, 1, titles - 1));
                    const int titleClick = clicks;
                    ASSERT_GT(titleClick, 0);
                    hiding.hide(g, titles, 4);
                    ASSERT_EQ(g.titleRows(), titles);
                    ASSERT_EQ(g.Row(), g.RowCount());
                    for (int r = 0; r < titles; ++r)
                        for (int c = 0; c < 3; ++c) {
                            SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
                            const CellLook look = lookOf(g, c, r);
                            EXPECT_TRUE(look.state.testFlag(gdFixed));
                            EXPECT_FALSE(look.state.testFlag(gdSelected));
                            EXPECT_EQ(look.brush, shownLooks[r * 3 + c].brush);
                            EXPECT_TRUE(look.style.testFlag(fsBold));
                            EXPECT_TRUE(g.IsFixed(c, r));
                        }
                    for (int r = 0; r < titles; ++r) {
                        SCOPED_TRACE("title row " + std::to_string(r));
                        clicks = 0;
                        testsupport::Click(g.viewport(), middleOf(g, 1, r));
                        EXPECT_EQ(clicks, titleClick);
                        EXPECT_EQ(g.Row(), g.RowCount());
                        EXPECT_FALSE(g.EditorMode());
                        testsupport::DoubleClick(g.viewport(), middleOf(g, 1, r));
                        EXPECT_EQ(g.Row(), g.RowCount());
                        EXPECT_FALSE(g.EditorMode());
                        EXPECT_EQ(g.Cells(1, r), QStringLiteral("T%1%2").arg(r).arg(1));
                    }
                }
}

// While a record shows, the title rows are the grid's fixed rows, and the
// first shown record wears the record look.
TEST(ExGridNoRecordShown, TheTitleRowsAreTheFixedRowsWhileARecordShows)
{
    using namespace norecordshown;
    const std::pair<const char*, std::function<void(TExStringGrid&, int Titles)>> states[] = {
        {"nothing hidden", [](TExStringGrid&, int) {}},
        {"all records but the last hidden by hand",
         [](TExStringGrid& g, int Titles) { g.HideRows(Titles, Titles + 2); }},
        {"a filter matching one record",
         [](TExStringGrid& g, int) {
             TFilterData* f = g.Filter()->Add();
             f->SetColumn(0);
             f->SetCondition(QStringLiteral("r3"));
             g.SetFilterActive(true);
         }},
    };
    for (const auto& [name, reach] : states)
        for (const int titles : {1, 2})
            for (const int footers : {0, 1}) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(titles) + " title rows, " +
                             std::to_string(footers) + " footer rows");
                TExStringGrid g;
                build(g, titles, 4, footers);
                editable(g);
                reach(g, titles);
                EXPECT_EQ(g.titleRows(), g.FixedRows());
                EXPECT_EQ(g.titleRows(), titles);
                EXPECT_FALSE(lookOf(g, 1, titles).state.testFlag(gdFixed));
                EXPECT_TRUE(lookOf(g, 1, titles - 1).state.testFlag(gdFixed));
            }
}

// Every record hidden by hand, then a filter, then a sort by a click on a
// column's title, then Insert: the sort leaves the current cell parked (on
// no title or footer row), and Insert puts a shown record in and the current
// cell in it, with no error. The filter switched off after the sort shows
// no record either and keeps the cell parked too.
TEST(ExGridNoRecordShown, ASortByHeaderClickUnderAFilterLeavesInsertARecord)
{
    using namespace norecordshown;
    for (const int titles : {1, 2})
        for (const int footers : {0, 1, 2})
            for (const bool filterOff : {false, true}) {
                SCOPED_TRACE(std::to_string(titles) + " title rows, " + std::to_string(footers) + " footer rows" +
                             (filterOff ? ", the filter switched off" : ""));
                TExStringGrid g;
                build(g, titles, 3, footers);
                g.SortSettings()->SetShow(true);
                editable(g);
                hidings[0].hide(g, titles, 3);
                hidings[1].hide(g, titles, 3);
                const TRect header = g.CellRect(1, titles - 1);
                testsupport::Click(g.viewport(), QPoint((header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2));
                QApplication::processEvents();
                if (filterOff)
                    g.SetFilterActive(false);
                EXPECT_EQ(g.Row(), g.RowCount());
                key(g, Qt::Key_Insert);
                QStringList want;
                for (int r = 0; r < titles; ++r)
                    want << QStringLiteral("[T%1%2|T%1%3|T%1%4]").arg(r).arg(0).arg(1).arg(2);
                want << "[||]";
                for (int k = 0; k < footers; ++k)
                    want << QStringLiteral("[F%1%2|F%1%3|F%1%4]").arg(k).arg(0).arg(1).arg(2);
                EXPECT_EQ(rowsText(g, readShown), want.join(' '));
                EXPECT_EQ(g.Row(), titles);
                EXPECT_EQ(g.FixedRows(), titles);
            }
}
