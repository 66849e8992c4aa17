// The search bar at the bottom of a shown grid: where its controls sit, how
// it paints, and what typing, Enter, the buttons, accelerators and closing do,
// driven by real key and mouse events.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjCheckBox.h"
#include "grid/foundation/objects/ExObjGridButton.h"
#include "grid/foundation/objects/ExObjSearchFooter.h"
#include "grid/services/find/ExGridSearchPanel.h"
#include "platform/ui/paint/Colors.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/QtPrinters.h"

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <vector>

namespace {

// Drives a grid's search bar through a real window and checks what it reports back. SearchBar
// builds the grid in SetUp; a test then changes cells or footer settings, calls show(), and sends
// clicks and keys to the edit box, the buttons or the grid. Reports arrive through
// OnSearchFooterAction, are stored as Action values in actions, and last() gives the newest one to
// compare with the expected text, column, row and kind of search. A column and row of -1 mean no
// hit. Controls are reached after show(), because the helpers use the panel without checking that
// it exists.
struct Action {
    QString value;
    int col;
    int row;
    TSearchAction action;
    // Compares the four members together, so one EXPECT_EQ on last() checks text, cell and kind of
    // search at once.
    friend bool operator==(const Action&, const Action&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Action. Without it a failed comparison would print raw bytes instead of the values.
[[maybe_unused]] void PrintTo(const Action& a, std::ostream* os)
{
    *os << '{' << a.value.toStdString() << ", " << a.col << ", " << a.row << ", " << int(a.action) << '}';
}

// A 600 x 300 grid without frame or scroll bars, 5 columns and 30 rows whose
// cells hold "c:r", with the search bar shown and its captions set.
class SearchBar : public testing::Test {
protected:
    std::unique_ptr<QWidget> window;
    // Belongs to window as its child widget and goes away with it, so it must not be deleted here.
    TExStringGrid* grid = nullptr;
    std::vector<Action> actions;
    int created = 0;

    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(640, 340);
        grid = new TExStringGrid(window.get());
        // The layout tests compare the bar directly with the grid's width() and height(); a frame
        // or scroll bar would take room from the client area and shift those numbers.
        grid->setFrameStyle(QFrame::NoFrame);
        grid->SetScrollBars(ssNone);
        grid->setGeometry(0, 0, 600, 300);
        grid->SetColCount(5);
        grid->SetRowCount(30);
        // No two cells share a text, so a full text such as "3:25" has one possible hit, while a
        // shorter "3:2" also fits rows 20 to 29 of column 3.
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 5; ++c)
                grid->SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        TSearchFooter& sf = *grid->SearchFooter();
        sf.SetFindNextCaption(QStringLiteral("Find &next"));
        sf.SetFindPrevCaption(QStringLiteral("Find &previous"));
        sf.SetHighLightCaption(QStringLiteral("&Highlight"));
        sf.SetMatchCaseCaption(QStringLiteral("Match case"));
        sf.SetHintFindNext(QStringLiteral("Find next occurrence"));
        sf.SetVisible(true);
        // Hooked up after SetVisible(true), so the count covers creations from this point on and
        // not one made by the calls above.
        grid->OnCreatedSearchFooter = [this](TObject*) { ++created; };
        grid->OnSearchFooterAction = [this](TObject*, const QString& v, int c, int r, TSearchAction a) {
            actions.push_back({v, c, r, a});
        };
    }

    // Focus and key tests need an active window, hence the activation, the event round and the
    // final check. ASSERT_TRUE needs a void function, and its failure leaves show() while the
    // calling test runs on.
    void show()
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        ASSERT_TRUE(window->isActiveWindow());
    }
    TSearchPanel* panel() const { return grid->SearchPanel(); }
    TRetEdit* edit() const { return panel()->EditControl(); }
    // A click in the box: the focus goes there as for a person's click, which
    // a sent event does not bring by itself.
    void clickEdit()
    {
        testsupport::Click(edit());
        edit()->setFocus();
        QApplication::processEvents();
    }
    // Clicks first, so the text goes in where the click leaves the caret: after "3:25", type("9")
    // is expected to give "3:259". To replace the text, tests call selectAll() and then TypeText
    // directly, since the click here would drop the selection.
    void type(const QString& text)
    {
        clickEdit();
        testsupport::TypeText(*edit(), text);
    }
    // Sends the key without a click, so the caret and the selection stay as they were.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { testsupport::TypeKey(*edit(), k, m); }
    QRect placeOf(QWidget* w) const { return w->geometry(); }
    // Falls back to an empty Action, because back() on an empty vector is undefined; a test that
    // got no report then fails in its comparison.
    Action last() const { return actions.empty() ? Action{} : actions.back(); }
};

// ---- layout and looks --------------------------------------------------------------------------

TEST_F(SearchBar, ControlsSitWhereTheBarPlacesThem)
{
    show();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(panel()->height(), 32);
    EXPECT_EQ(panel()->geometry().top(), grid->height() - 32);
    EXPECT_EQ(panel()->width(), grid->width());
    EXPECT_EQ(grid->SearchPanelHeight(), 32);
    // The controls follow one another from the left with 5 pixels between them: the edit box ends
    // at 25 + 110 = 135 and the forward button starts at 140, which ends at 230, so the backward
    // button starts at 235, and so on to the check box at 425.
    EXPECT_EQ(placeOf(edit()), QRect(25, 6, 110, edit()->Height()));
    EXPECT_EQ(edit()->Height(), 21);
    EXPECT_EQ(placeOf(panel()->ForwardButton()), QRect(140, 5, 90, 23));
    EXPECT_EQ(placeOf(panel()->BackwardButton()), QRect(235, 5, 90, 23));
    EXPECT_EQ(placeOf(panel()->ExitButton()), QRect(5, 7, 14, 14));
    EXPECT_EQ(placeOf(panel()->HiliteButton()), QRect(330, 5, 90, 23));
    EXPECT_EQ(placeOf(panel()->MatchCase()), QRect(425, 8, 98, 18));
    EXPECT_EQ(panel()->ForwardButton()->Caption(), QStringLiteral("Find &next"));
    EXPECT_TRUE(panel()->ForwardButton()->ShowHint());
    EXPECT_FALSE(panel()->BackwardButton()->ShowHint()) << "an empty hint is not shown";
    EXPECT_EQ(panel()->HiliteButton()->Style(), tasCheck);
}

TEST_F(SearchBar, HiddenHighlightButtonMovesTheCheckBox)
{
    show();
    grid->SearchFooter()->SetShowHighLight(false);
    EXPECT_FALSE(panel()->HiliteButton()->isVisible());
    EXPECT_EQ(panel()->HiliteButton()->Height(), 0);
    // The check box takes over the place of the hidden button, 330 instead of 425. Its position is
    // worked out even while it is hidden itself, as the check for 425 further down shows.
    EXPECT_EQ(panel()->MatchCase()->Left(), 330);
    grid->SearchFooter()->SetShowMatchCase(false);
    EXPECT_EQ(panel()->MatchCase()->Height(), 0);
    grid->SearchFooter()->SetShowHighLight(true);
    EXPECT_EQ(panel()->MatchCase()->Left(), 425);
    EXPECT_EQ(panel()->HiliteButton()->Height(), 23);
}

TEST_F(SearchBar, RightToLeftMirrorsEditAndButtons)
{
    window->setLayoutDirection(Qt::RightToLeft);
    show();
    const int w = panel()->width();
    // A mirrored left edge is the width less the old left edge and the control's own width. With a
    // width of 600 the exit button goes to 600 - 5 - 14 = 581, the edit box to 600 - 25 - 110 =
    // 465 and the forward button to 600 - 140 - 90 = 370.
    EXPECT_EQ(panel()->ExitButton()->Left(), w - 19);
    EXPECT_EQ(edit()->Left(), w - 135);
    EXPECT_EQ(panel()->ForwardButton()->Left(), w - 230);
    EXPECT_EQ(panel()->MatchCase()->Left(), 425) << "the check box keeps its place";
}

TEST_F(SearchBar, HiddenSettingsHideTheBar)
{
    show();
    grid->SearchFooter()->SetVisible(false);
    EXPECT_FALSE(panel()->isVisible());
    // The reserved height must drop to 0 together with the bar, or the grid would go on keeping
    // room for something not shown.
    EXPECT_EQ(grid->SearchPanelHeight(), 0);
    grid->SearchFooter()->SetVisible(true);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->geometry().top(), grid->height() - 32);
}

TEST_F(SearchBar, SizeChangesKeepTheBarAtTheBottom)
{
    show();
    grid->setGeometry(0, 0, 500, 240);
    QApplication::processEvents();
    EXPECT_EQ(panel()->height(), 32);
    EXPECT_EQ(panel()->geometry().top(), grid->height() - 32);
    EXPECT_EQ(panel()->width(), 500);
}

TEST_F(SearchBar, GroupingLaysTheBarOutAgain)
{
    show();
    // Moves the bar away first; otherwise it would already be in the right place and the check
    // would pass even if Group() did no layout.
    panel()->SetTop(0);
    grid->Group(2);
    EXPECT_EQ(panel()->geometry().top(), grid->height() - 32);
}

TEST_F(SearchBar, PaintsAGradientOrAFlatBarUnderALine)
{
    grid->SetGridLineColor(TColor(0x00FF00));
    grid->SearchFooter()->SetColor(clWhite);
    // TColor keeps blue in its high byte, so this is a dark blue with no red. Red therefore falls
    // from 255 at the top to 0 at the bottom, which the checks on red() rely on.
    grid->SearchFooter()->SetColorTo(TColor(0x800000));
    show();
    // At x = 590 the column lies right of the check box, which ends at 425 + 98 = 523, so the
    // samples hold background and no control.
    const int x = panel()->width() - 10;
    QImage image = panel()->grab().toImage();
    EXPECT_EQ(image.pixelColor(x, 0), ToQColor(TColor(0x00FF00)));
    std::set<QRgb> bands;
    // Row 0 is the line in the grid line colour, so the gradient is sampled from row 1 to row 31.
    for (int y = 1; y < 32; ++y)
        bands.insert(image.pixel(x, y));
    EXPECT_GE(bands.size(), 20u) << "one colour per band";
    EXPECT_GT(image.pixelColor(x, 1).red(), 240) << "starts at Color";
    EXPECT_LT(image.pixelColor(x, 31).red(), 40);

    grid->SearchFooter()->SetColorTo(clNone);
    image = panel()->grab().toImage();
    for (int y = 1; y < 32; ++y)
        EXPECT_EQ(image.pixelColor(x, y), ToQColor(clWhite)) << y;
}

// ---- in use -----------------------------------------------------------------------------------------

TEST_F(SearchBar, EmptyTextDisablesButtonsYetEnterStillFindsNext)
{
    show();
    EXPECT_FALSE(panel()->ForwardButton()->isEnabled());
    EXPECT_FALSE(panel()->BackwardButton()->isEnabled());
    EXPECT_FALSE(panel()->HiliteButton()->isEnabled());
    clickEdit();
    key(Qt::Key_Return);
    // Exactly one report: the click into the box made none, and Enter searches although the
    // buttons are disabled.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(last(), (Action{QString(), -1, -1, saFindNext}));
    type(QStringLiteral("x"));
    EXPECT_TRUE(panel()->ForwardButton()->isEnabled());
    EXPECT_TRUE(panel()->HiliteButton()->isEnabled());
    EXPECT_EQ(edit()->Text(), QStringLiteral("x")) << "no line break entered the box";
}

TEST_F(SearchBar, TypingFindsColoursAndScrolls)
{
    show();
    type(QStringLiteral("3:25"));
    EXPECT_EQ(last(), (Action{QStringLiteral("3:25"), 3, 25, saFindFirst}));
    EXPECT_EQ(edit()->Color(), clWindow);
    EXPECT_EQ(grid->Row(), 25);
    EXPECT_LE(grid->TopRow(), 25);
    EXPECT_GE(grid->TopRow() + grid->VisibleRowCount(), 25);
    // Rows end at 29, so no cell holds "3:259": the report has no cell and the box turns red.
    // Backspace brings back "3:25", which is found again and clears the colour.
    type(QStringLiteral("9"));
    EXPECT_EQ(last(), (Action{QStringLiteral("3:259"), -1, -1, saFindFirst}));
    EXPECT_EQ(edit()->Color(), clRed);
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit()->Color(), clWindow);
}

TEST_F(SearchBar, SearchEditChangeCanStopTheFind)
{
    QStringList seen;
    grid->OnSearchEditChange = [&seen](TObject*, const QString& v, bool& def) {
        seen << v;
        // Clearing def suppresses the built-in find. No cell holds "zz", so a find would have
        // turned the box red; the unchanged colour shows that none ran.
        def = false;
    };
    show();
    type(QStringLiteral("zz"));
    EXPECT_EQ(seen, (QStringList{"z", "zz"}));
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(edit()->Color(), clWindow);
}

TEST_F(SearchBar, WithoutAutoSearchTypingNeitherFindsNorColours)
{
    grid->SearchFooter()->SetAutoSearch(false);
    show();
    type(QStringLiteral("zz"));
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(edit()->Color(), clWindow);
    grid->SetCells(2, 3, QStringLiteral("a1"));
    grid->SetCells(2, 7, QStringLiteral("a1"));
    grid->SetCells(1, 9, QStringLiteral("b1"));
    edit()->selectAll();
    testsupport::TypeText(*edit(), QStringLiteral("a1"));
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("a1"), 2, 3, saFindNext}));
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("a1"), 2, 7, saFindNext}));
    // The last hit was 2:7 and the new text is in 1:9, an earlier column. A column by column
    // search carried on from 2:7 would miss it, so the changed text has to reset the starting
    // point.
    edit()->selectAll();
    testsupport::TypeText(*edit(), QStringLiteral("b1"));
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("b1"), 1, 9, saFindNext})) << "a new text starts at the first cell";
}

TEST_F(SearchBar, EnterAndCtrlEnterStepForwardAndBack)
{
    grid->SetCells(2, 3, QStringLiteral("hit"));
    grid->SetCells(2, 7, QStringLiteral("hit"));
    show();
    type(QStringLiteral("hit"));
    EXPECT_EQ(last(), (Action{QStringLiteral("hit"), 2, 3, saFindFirst}));
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("hit"), 2, 7, saFindNext}));
    // The search does not wrap: after 2:7 there is no further hit, the report says -1, -1, and the
    // position is reset, so the next step back starts from the end of the grid.
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("hit"), -1, -1, saFindNext}));
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(last(), (Action{QStringLiteral("hit"), 2, 7, saFindPrevious})) << "from no hit: the last cell";
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(last(), (Action{QStringLiteral("hit"), 2, 3, saFindPrevious}));
    // The button steps from the same position as the keys, so from 2:3 it goes on to 2:7.
    testsupport::Click(panel()->ForwardButton());
    EXPECT_EQ(last(), (Action{QStringLiteral("hit"), 2, 7, saFindNext}));
    EXPECT_EQ(edit()->Text(), QStringLiteral("hit"));
}

TEST_F(SearchBar, HighlightToggleFollowsTheTyping)
{
    grid->SetCells(1, 2, QStringLiteral("xab"));
    grid->SetCells(3, 4, QStringLiteral("abc"));
    show();
    type(QStringLiteral("ab"));
    testsupport::Click(panel()->HiliteButton());
    ASSERT_TRUE(panel()->HiliteButton()->Down());
    EXPECT_TRUE(grid->Cells(1, 2).contains(QStringLiteral("<hi>")));
    EXPECT_TRUE(grid->Cells(3, 4).contains(QStringLiteral("<hi>")));
    // The tags are part of the cell text, so a changed search text must take out the old ones and
    // put in new ones. With "abc" cell 1:2 ("xab") no longer matches and loses its tags, while in
    // 3:4 they now enclose the whole word.
    type(QStringLiteral("c"));
    EXPECT_FALSE(grid->Cells(1, 2).contains(QStringLiteral("<hi>"))) << "the old highlight went";
    EXPECT_TRUE(grid->Cells(3, 4).contains(QStringLiteral("<hi>abc</hi>")));
    type(QStringLiteral("q"));
    EXPECT_FALSE(grid->Cells(3, 4).contains(QStringLiteral("<hi>"))) << "no hit, no highlight";
    key(Qt::Key_Backspace);
    testsupport::Click(panel()->HiliteButton());
    EXPECT_FALSE(panel()->HiliteButton()->Down());
    EXPECT_EQ(grid->Cells(3, 4), QStringLiteral("abc"));
}

TEST_F(SearchBar, TypingWithHighlightKeepsACellsOwnTags)
{
    // The cell has hi tags of its own. Removing a highlight by stripping every such tag would lose
    // the pair around b, so the tests compare the whole text with the original.
    const QString own = QStringLiteral("a <hi>b</hi> &amp; c");
    grid->SetCells(2, 6, own);
    grid->SetCells(3, 4, QStringLiteral("abc"));
    show();
    type(QStringLiteral("a"));
    testsupport::Click(panel()->HiliteButton());
    ASSERT_TRUE(panel()->HiliteButton()->Down());
    EXPECT_NE(grid->Cells(2, 6), own) << "highlighted while it holds the typed text";
    type(QStringLiteral("bz"));
    EXPECT_EQ(grid->Cells(2, 6), own);
    // Back to "ab": it matches 3:4 but not this cell, whose a and b are separated by a space.
    key(Qt::Key_Backspace);
    EXPECT_TRUE(grid->Cells(3, 4).contains(QStringLiteral("<hi>ab</hi>")));
    EXPECT_EQ(grid->Cells(2, 6), own);
    testsupport::Click(panel()->HiliteButton());
    EXPECT_EQ(grid->Cells(2, 6), own);
    EXPECT_EQ(grid->Cells(3, 4), QStringLiteral("abc"));
}

TEST_F(SearchBar, AlwaysHighlightHighlightsWhileTheToggleIsUp)
{
    grid->SetCells(3, 4, QStringLiteral("abc"));
    grid->SearchFooter()->SetAlwaysHighLight(true);
    show();
    type(QStringLiteral("ab"));
    EXPECT_FALSE(panel()->HiliteButton()->Down());
    EXPECT_EQ(grid->Cells(3, 4), QStringLiteral("<hi>ab</hi>c"));
    // for a look by eye, written only while SCREENSHOT_DIR is set
    platform::SaveScreenshot(*window, QStringLiteral("search_bar"));
}

TEST_F(SearchBar, SearchColumnKeepsFindsAndHighlightTogether)
{
    grid->SetCells(1, 2, QStringLiteral("key"));
    grid->SetCells(2, 5, QStringLiteral("key"));
    grid->SearchFooter()->SetAlwaysHighLight(true);
    grid->SearchFooter()->SetSearchColumn(2);
    show();
    type(QStringLiteral("key"));
    EXPECT_EQ(last(), (Action{QStringLiteral("key"), 2, 5, saFindFirst}));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("key"));
    EXPECT_EQ(grid->Cells(2, 5), QStringLiteral("<hi>key</hi>"));
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("key"), -1, -1, saFindNext}));

    // Column 7 is outside the 5 columns, and the search then covers the whole grid. Deleting and
    // retyping the y makes find and highlight run again under the new setting.
    grid->SearchFooter()->SetSearchColumn(7);
    key(Qt::Key_Backspace);
    type(QStringLiteral("y"));
    EXPECT_EQ(last(), (Action{QStringLiteral("key"), 1, 2, saFindFirst})) << "the whole grid";
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("<hi>key</hi>"));
    EXPECT_EQ(grid->Cells(2, 5), QStringLiteral("<hi>key</hi>"));
}

TEST_F(SearchBar, SearchColumnIsADisplayColumnHighlightedAtItsRealIndex)
{
    grid->SetCells(3, 6, QStringLiteral("key"));
    // With column 1 hidden, real column 3 is shown as column 2. The find reports 2, while the cell
    // text is still read at 3.
    grid->HideColumn(1);
    grid->SearchFooter()->SetAlwaysHighLight(true);
    grid->SearchFooter()->SetSearchColumn(2);
    show();
    type(QStringLiteral("key"));
    EXPECT_EQ(last(), (Action{QStringLiteral("key"), 2, 6, saFindFirst}));
    EXPECT_EQ(grid->Cells(3, 6), QStringLiteral("<hi>key</hi>"));
}

TEST_F(SearchBar, FixedCellsAndHiddenRowsOnlyForTyping)
{
    grid->SetCells(0, 4, QStringLiteral("fixed one"));
    grid->SetCells(2, 8, QStringLiteral("hidden one"));
    grid->HideRow(8);
    grid->SearchFooter()->SetSearchFixedCells(true);
    grid->SearchFooter()->SetSearchHiddenRows(true);
    show();
    type(QStringLiteral("fixed"));
    EXPECT_EQ(last(), (Action{QStringLiteral("fixed"), 0, 4, saFindFirst}));
    // The two settings count for the find while typing. Steps by Enter and Ctrl+Enter leave out
    // fixed cells and hidden rows, so the cell just found is reported as no hit.
    key(Qt::Key_Return);
    EXPECT_EQ(last(), (Action{QStringLiteral("fixed"), -1, -1, saFindNext}));
    edit()->selectAll();
    testsupport::TypeText(*edit(), QStringLiteral("hidden"));
    EXPECT_EQ(last(), (Action{QStringLiteral("hidden"), 2, 8, saFindFirst}));
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(last(), (Action{QStringLiteral("hidden"), -1, -1, saFindPrevious}));
}

TEST_F(SearchBar, LeftRightDirectionOnlyForwards)
{
    grid->SetCells(1, 2, QStringLiteral("dir"));
    grid->SetCells(2, 1, QStringLiteral("dir"));
    grid->SearchFooter()->SetSearchDirection(sdLeftRight);
    grid->SearchFooter()->SetAutoSearch(false);
    show();
    type(QStringLiteral("dir"));
    key(Qt::Key_Return);
    // Row by row, row 1 comes first and gives 2:1; column by column would have given 1:2.
    EXPECT_EQ(last(), (Action{QStringLiteral("dir"), 2, 1, saFindNext})) << "row by row";
    // Clears the position so that the backward search starts at the end of the grid. Column by
    // column it meets column 2 first and gives 2:1; row by row it would meet row 2 first and give
    // 1:2.
    grid->SetSearchCell({-1, -1});
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(last(), (Action{QStringLiteral("dir"), 2, 1, saFindPrevious})) << "column by column, backwards";
}

TEST_F(SearchBar, ClosingWithTheToggleDownRemovesTheHighlight)
{
    int closed = 0;
    grid->OnSearchFooterClose = [&closed](TObject*) { ++closed; };
    grid->SetCells(3, 4, QStringLiteral("abc"));
    show();
    type(QStringLiteral("abc"));
    testsupport::Click(panel()->HiliteButton());
    ASSERT_EQ(grid->Cells(3, 4), QStringLiteral("<hi>abc</hi>"));
    // The highlight is stored in the cells, so hiding the bar alone would leave the tags in the
    // grid; closing must restore the texts even with the toggle still down.
    testsupport::Click(panel()->ExitButton());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(grid->SearchFooter()->Visible());
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(grid->Cells(3, 4), QStringLiteral("abc"));
}

TEST_F(SearchBar, AcceleratorsRunOnlyEnabledButtons)
{
    grid->SetCells(2, 3, QStringLiteral("acc"));
    show();
    clickEdit();
    key(Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(actions.empty()) << "the forward button is disabled";
    EXPECT_FALSE(grid->HandleDialogChar(u'n'));
    EXPECT_TRUE(edit()->Text().isEmpty());
    // Keeps the typing below from adding reports, so the single action counted afterwards must
    // come from Alt+N. The letters N, P and H come from the captions set in SetUp.
    grid->SearchFooter()->SetAutoSearch(false);
    testsupport::TypeText(*edit(), QStringLiteral("acc"));
    key(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(last(), (Action{QStringLiteral("acc"), 2, 3, saFindNext}));
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(last(), (Action{QStringLiteral("acc"), -1, -1, saFindPrevious}));
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(panel()->HiliteButton()->Down()) << "the accelerator applies the toggle as it is";
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("acc"));
    testsupport::Click(panel()->HiliteButton());
    // Overwrites the tagged text with a plain one. Alt+H then highlights it again without flipping
    // the toggle, which stays down.
    grid->SetCells(2, 3, QStringLiteral("acc"));
    key(Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(panel()->HiliteButton()->Down());
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("<hi>acc</hi>"));
    grid->SearchFooter()->SetVisible(false);
    EXPECT_FALSE(grid->HandleDialogChar(u'n'));
}

TEST_F(SearchBar, CtrlFFocusesTheEditBox)
{
    show();
    // The focus has to start outside the edit box, and the key goes to the grid, so the grid
    // itself must pass the focus on.
    grid->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(edit()->hasFocus());
    testsupport::TypeKey(*grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(edit()->hasFocus());
}

// With 100 rows the end of the grid is reached by Ctrl+End or by Down from
// the last row the view shows; either way the last row ends above the bar
// (at most 2 pixels into it), proved against the bar's own rectangle.
TEST_F(SearchBar, LastRowStaysAboveTheBar)
{
    const struct {
        const char* name;
        bool ctrlEnd;
    } cases[] = {{"Ctrl+End", true}, {"Down from the last visible row", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same grid, so row count, top row and current row are set back before
        // each run.
        grid->SetRowCount(100);
        grid->SetTopRow(grid->FixedRows());
        grid->SetRow(grid->FixedRows());
        show();
        grid->setFocus();
        if (c.ctrlEnd) {
            testsupport::TypeKey(*grid, Qt::Key_End, Qt::ControlModifier);
        } else {
            grid->SetRow(grid->TopRow() + grid->VisibleRowCount() - 1);
            while (grid->Row() < 99) {
                const int before = grid->Row();
                testsupport::TypeKey(*grid, Qt::Key_Down);
                // Ends the test if a Down does not move by one row; without this check the loop
                // might never finish.
                ASSERT_EQ(grid->Row(), before + 1);
            }
            // One more Down on the last row must neither move the selection nor undo the
            // scrolling.
            testsupport::TypeKey(*grid, Qt::Key_Down);
        }
        EXPECT_EQ(grid->Row(), 99);
        const TRect last = grid->CellRect(0, 99);
        const QRect bar = panel()->geometry();
        ASSERT_EQ(bar.height(), 32);
        // A rectangle with Bottom at 0 would satisfy the next check without the row being shown.
        // With the bar's top at 300 - 32 = 268, Bottom may be at most 270 and must be more than
        // 268 less one default row height.
        ASSERT_GT(last.Bottom, 0) << "the last row is in view";
        EXPECT_LE(last.Bottom, bar.top() + 2);
        EXPECT_GT(last.Bottom, bar.top() - grid->DefaultRowHeight()) << "no row more than needed";
    }
}

// A row the view reaches but the bar covers is lifted above the bar by
// ScrollInView; without the bar the view stays.
TEST_F(SearchBar, ScrollInViewLiftsARowAboveTheBar)
{
    grid->SetRowCount(100);
    show();
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "bar shown" : "bar hidden");
        grid->SearchFooter()->SetVisible(shown);
        grid->SetTopRow(grid->FixedRows());
        grid->SetRow(grid->FixedRows());
        // The last row counted as visible; the count includes rows behind the bar, which the
        // assertion below confirms before the scroll.
        const int row = grid->FixedRows() + grid->VisibleRowCount() - 1;
        if (shown) {
            ASSERT_GT(grid->CellRect(1, row).Bottom, panel()->geometry().top()) << "the row starts under the bar";
        }
        grid->ScrollInView(1, row);
        const TRect cell = grid->CellRect(1, row);
        ASSERT_GT(cell.Bottom, 0) << "the row is in view";
        if (shown) {
            const int barTop = panel()->geometry().top();
            EXPECT_LE(cell.Bottom, barTop);
            EXPECT_GT(cell.Bottom, barTop - grid->RowHeights(row)) << "no row more than needed";
        } else {
            // Without the bar the row is already in view, so ScrollInView must leave the top row
            // alone.
            EXPECT_EQ(grid->TopRow(), grid->FixedRows());
        }
    }
}

// When the client area holds no default row above the bar, the keys do not
// scroll on to lift the last row: the view stays where the base navigation
// put it, as without the bar.
TEST_F(SearchBar, NoLiftWhenNoDefaultRowFitsAboveTheBar)
{
    grid->SetRowCount(100);
    // A default row as tall as the client area cannot fit once the bar takes its 32 pixels. The
    // actual rows are set to 10 pixels and would fit, so the outcome depends on the default height
    // and not on the real one.
    grid->SetDefaultRowHeight(grid->ClientHeight());
    for (int r = 0; r < 100; ++r)
        grid->SetRowHeights(r, 10);
    show();
    // Indexed by the bool: 0 holds the top row without the bar and 1 the top row with it.
    int tops[2] = {};
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "bar shown" : "bar hidden");
        grid->SearchFooter()->SetVisible(shown);
        grid->SetTopRow(grid->FixedRows());
        grid->SetRow(grid->FixedRows());
        grid->setFocus();
        testsupport::TypeKey(*grid, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(grid->Row(), 99);
        tops[shown] = grid->TopRow();
    }
    // Makes sure Ctrl+End did scroll; two equal top rows would prove nothing if the view had
    // stayed at the start.
    EXPECT_GT(tops[0], grid->FixedRows());
    EXPECT_EQ(tops[1], tops[0]);
}

} // namespace
