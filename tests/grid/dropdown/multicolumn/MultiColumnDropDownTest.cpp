/*
 * Drives a multi-column drop-down list with synthesized key, mouse and wheel events and checks
 * what a user would see: the edit's text and selection, the item index, and the rows, widths and
 * pixels of the pop-up grid. The fixture builds one list with two columns; a test usually fills it
 * through setItems, acts on the closed edit or opens the pop-up, and reads the state back. Keys go
 * to whichever widget has the focus, so the same helpers serve the edit and the open grid. With
 * items present the grid counts the header as row 0, so item index 1 is grid row 2.
 */
#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"
#include "tests/grid/dropdown/base/DropDownPixels.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace dropdowntest;
using multicolumn::TExColGrid;

namespace {

// The list and the line edit are children of window, which deletes them, so the plain pointers
// here own nothing. The columns are 80 and 120 wide, a ratio of 2 to 3 that the width tests count
// on.
class MultiColumn : public DropDownFixture {
protected:
    void SetUp() override
    {
        // The base step comes first because everything below is built on its window.
        DropDownFixture::SetUp();
        list = new TExMultiColumnDropDown(&window);
        list->move(100, 200);
        // With header and footer hidden the pop-up's height comes from the grid alone, which the
        // exact heights checked below need.
        list->DropDownHeader()->SetVisible(false);
        list->DropDownFooter()->SetVisible(false);
        list->OnSelect = [this](TObject*) { ++selects; };
        addColumn(80, "Name");
        addColumn(120, "Code");
        next = new QLineEdit(&window);  // after the list in the tab order
        next->move(400, 400);
        next->show();
        list->show();
        // The key helpers send to the focus widget, so the edit must hold the focus before a test
        // begins.
        list->setFocus();
        QApplication::processEvents();
    }
    void addColumn(int width, const char* header)
    {
        auto* c = list->Columns()->Add();
        c->Width = width;
        c->Header = QString::fromLatin1(header);
    }
    // Gives each item two texts, its name and a running number from 1. In {Alpha, Beta, Bravo} the
    // second column of Beta is "2", which the Assign test looks up.
    void setItems(std::initializer_list<const char*> names)
    {
        // EndUpdate renews the lookup list that completion searches; clearing the items without it
        // leaves the old entries there, as the stale-entry test shows.
        list->BeginUpdate();
        list->Items()->Clear();
        int n = 0;
        for (const char* name : names)
            list->Items()->Add()->Text = QStringList{QString::fromLatin1(name), QString::number(++n)};
        list->EndUpdate();
    }
    // Sends only the key-down half, through the native window handle, so a test can look at the
    // state before the key comes up. Some widget must have the focus, or the lookup of its window
    // fails.
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyPress(QApplication::focusWidget()->window()->windowHandle(), k, m);
        QApplication::processEvents();
    }
    // Looks up the focus anew: when the press has closed the pop-up, the release goes to the
    // widget that got the focus back.
    void release(Qt::Key k)
    {
        QTest::keyRelease(QApplication::focusWidget()->window()->windowHandle(), k);
        QApplication::processEvents();
    }
    void type(Qt::Key k) { TypeKey(*QApplication::focusWidget(), k); }
    // Pending events are run so that the pop-up is shown and has taken the focus before the next
    // key is sent.
    void open()
    {
        list->ShowDropDown();
        QApplication::processEvents();
    }
    // The point is relative to the pop-up form, so negative coordinates lie above and to the left
    // of it. The press is still addressed to the form, since an open pop-up receives the mouse for
    // the whole application.
    void clickOutsideList()
    {
        QTest::mousePress(list->DropDownForm(), Qt::LeftButton, {}, QPoint(-50, -30));
        QApplication::processEvents();
    }
    TExColGrid& grid() { return *list->ExColGrid(); }
    // Gives a point inside the first column, 5 pixels below the row's top edge. The row is a grid
    // row: pass 2 for item 1.
    QPoint rowPoint(int row) { return QPoint(20, grid().CellRect(0, row).Top + 5); }

    QLineEdit* next = nullptr;
    TExMultiColumnDropDown* list = nullptr;
    // Counts OnSelect calls, so a test can tell one choice from none or from a doubled one.
    int selects = 0;
};

// Completion fills in the rest of the item and selects it, so the next letter replaces the
// proposal: after "B" with "eta" selected, R gives "Br", which finds Bravo.
TEST_F(MultiColumn, TypingCompletesFromTheLookupColumn)
{
    setItems({"Alpha", "Beta", "Bravo"});
    press(Qt::Key_B);
    EXPECT_EQ(list->Text(), QStringLiteral("beta"));
    EXPECT_EQ(list->selectedText(), QStringLiteral("eta"));
    EXPECT_EQ(list->ItemIndex(), 1);
    // While the key is down the typed letter keeps its own case; the release rewrites the text in
    // the item's case and must leave the selection as it was.
    release(Qt::Key_B);
    EXPECT_EQ(list->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(list->selectedText(), QStringLiteral("eta"));
    press(Qt::Key_R);
    EXPECT_EQ(list->Text(), QStringLiteral("Bravo"));
    EXPECT_EQ(list->selectedText(), QStringLiteral("avo"));
    EXPECT_EQ(list->ItemIndex(), 2);
    release(Qt::Key_R);
}

// Either key removes the selected "eta" and leaves "B". Completing again at that point would put
// "eta" straight back, and the user could never shorten the text.
TEST_F(MultiColumn, BackspaceAndDeleteStopTheNextCompletion)
{
    setItems({"Alpha", "Beta", "Bravo"});
    for (const Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete}) {
        list->SetText(QString());
        type(Qt::Key_B);
        ASSERT_EQ(list->Text(), QStringLiteral("Beta"));
        type(k);
        EXPECT_EQ(list->Text(), QStringLiteral("B")) << k;
        // Puts the caret behind the B so that E makes "Be" whichever of the two keys came before.
        list->setCursorPosition(1);
        type(Qt::Key_E);
        EXPECT_EQ(list->Text(), QStringLiteral("Beta")) << "typing arms it again";
    }
}

// In "xyz" with the caret after the x, Q is inserted and the caret moves to 2. In the second half
// X replaces the selected "eta" of "Beta", and since "Bx" begins no item nothing is added.
TEST_F(MultiColumn, NoMatchKeepsWhatWasTyped)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetText(QStringLiteral("xyz"));
    list->setCursorPosition(1);
    type(Qt::Key_Q);
    EXPECT_EQ(list->Text(), QStringLiteral("xqyz")) << "text after the caret stays";
    EXPECT_EQ(list->cursorPosition(), 2);
    list->SetText(QString());
    type(Qt::Key_B);
    type(Qt::Key_X);
    EXPECT_EQ(list->Text(), QStringLiteral("Bx"));
}

// In the open list a key that makes the typed text begin no item is refused
// within the keyboard interval; after a pause it starts a new search.
TEST_F(MultiColumn, TheOpenListsSearchStartsAgainOnlyAfterAPause)
{
    setItems({"Abacus", "Abbey", "Xenon", "Xylophone"});
    open();
    for (const Qt::Key k : {Qt::Key_A, Qt::Key_B, Qt::Key_B})
        type(k);
    // The search narrows with each letter: "a" and "ab" find Abacus, "abb" finds Abbey at index 1.
    ASSERT_EQ(list->ItemIndex(), 1);
    type(Qt::Key_X);
    type(Qt::Key_Q);
    EXPECT_EQ(list->ItemIndex(), 1) << "abbx begins no item: the keys are refused";
    EXPECT_EQ(list->Text(), QStringLiteral("Abbey"));
    // The clock is moved by hand instead of waiting; the step has to be longer than the keyboard
    // interval.
    now += 1000;
    type(Qt::Key_X);
    EXPECT_EQ(list->ItemIndex(), 2) << "after a pause x starts a new search";
    EXPECT_EQ(list->Text(), QStringLiteral("Xenon"));
}

// A refused key stays in the typed text: a key after it that would extend
// the text typed before it is refused too, until a pause.
TEST_F(MultiColumn, AKeyAfterARefusedOneIsRefusedUntilAPause)
{
    setItems({"Abacus", "Abbey", "Xenon"});
    open();
    // If the refused q were dropped from the typed text, the last b would make "abb" and move to
    // Abbey at index 1. The expected index 0 shows that it was kept.
    for (const Qt::Key k : {Qt::Key_A, Qt::Key_B, Qt::Key_Q, Qt::Key_B})
        type(k);
    EXPECT_EQ(list->ItemIndex(), 0) << "abqb begins no item";
    now += 1000;
    type(Qt::Key_X);
    EXPECT_EQ(list->ItemIndex(), 2);
}

// The lookup list still leads from "b" to Beta at index 1, but the item collection is empty. The
// index has to be checked against the collection before use, and the text stays the bare letter,
// without completion.
TEST_F(MultiColumn, AStaleLookupEntrySelectsNothing)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->Items()->Clear();  // no EndUpdate: the lookup list keeps its entries
    type(Qt::Key_B);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), QStringLiteral("b"));
}

TEST_F(MultiColumn, EnterTakesTheItemAndReturnIsTabMovesOn)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetText(QStringLiteral("beta"));
    list->SetItemIndex(-1);
    // The text is set again after the index so that Return starts from "beta" with no item,
    // whatever SetItemIndex did to the edit.
    list->SetText(QStringLiteral("beta"));
    type(Qt::Key_Return);
    EXPECT_EQ(list->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(list->ItemIndex(), 1);
    // With this switch on, Return does both things: it takes the item for "alpha", ignoring case,
    // and then hands the focus to the next widget in the tab order.
    list->SetReturnIsTab(true);
    list->SetText(QStringLiteral("alpha"));
    type(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_TRUE(next->hasFocus());
}

// Escape on the closed edit selects the text and keeps it; the item follows
// the text. Open, Escape writes the undo text back (tested with the list).
TEST_F(MultiColumn, EscapeInTheEditTakesTheItemOfTheText)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetItemIndex(2);
    // With "Bravo" wholly selected, X replaces it instead of being inserted into it.
    list->selectAll();
    type(Qt::Key_X);
    ASSERT_EQ(list->Text(), QStringLiteral("x"));
    EXPECT_EQ(list->ItemIndex(), 2) << "no match leaves the item";
    type(Qt::Key_Escape);
    EXPECT_EQ(list->Text(), QStringLiteral("x"));
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetText(QStringLiteral("beta"));
    list->SetItemIndex(-1);
    list->SetText(QStringLiteral("bravo"));
    // Text and index are set at odds on purpose, "bravo" against item 0, so only a lookup of the
    // text can lead Escape to index 2.
    list->SetItemIndex(0);
    list->SetText(QStringLiteral("bravo"));
    type(Qt::Key_Escape);
    EXPECT_EQ(list->ItemIndex(), 2);
}

TEST_F(MultiColumn, NavigationKeysInTheEdit)
{
    setItems({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"});
    // Steps stop at the first and last item. With no item, Page Down goes to the first one, as
    // Down does, and does not skip a page. The page size itself is not fixed here: a step of three
    // or more satisfies the cases 3 to 0 and 5 to 7.
    const struct {
        Qt::Key key;
        int from, expected;
    } cases[] = {
        {Qt::Key_Down, -1, 0}, {Qt::Key_PageDown, 5, 7}, {Qt::Key_PageUp, 3, 0}, {Qt::Key_Up, 3, 2},
        {Qt::Key_Up, 0, 0},    {Qt::Key_Down, 7, 7},     {Qt::Key_PageDown, -1, 0},
    };
    for (const auto& c : cases) {
        list->SetItemIndex(c.from);
        type(c.key);
        EXPECT_EQ(list->ItemIndex(), c.expected) << c.key << " from " << c.from;
        EXPECT_EQ(list->Text(), c.expected >= 0 ? QStringLiteral("A%1").arg(c.expected + 1) : QString());
    }
}

// The height is cut to whole rows: a header of 25, seven rows of 22 and 2 pixels around them make
// 181. The width leaves 298 of 300 for the columns, and 80 to 120 shares that as 119.2 and 178.8,
// hence 119 and 179.
TEST_F(MultiColumn, PopupShowsWholeRowsAndScalesColumns)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->DropDownAutoWidth = false;
    list->SetDropDownWidth(300);
    open();
    ASSERT_TRUE(list->DroppedDown());
    EXPECT_EQ(list->DropDownForm()->height(), 181);
    EXPECT_EQ(grid().ColWidths(0), 119);
    EXPECT_EQ(grid().ColWidths(1), 179);
    // With no item chosen the grid starts on row 1, the first one below the header.
    EXPECT_EQ(grid().Row(), 1);
}

// A height of zero could not be used to divide the space into rows. Rows of one pixel leave no
// remainder to cut off, so the form is 200 high here and not 181.
TEST_F(MultiColumn, ZeroRowHeightCountsAsOne)
{
    setItems({"Alpha"});
    list->DropDownRowHeight = 0;
    open();
    EXPECT_TRUE(list->DroppedDown());
    EXPECT_EQ(list->DropDownForm()->height(), 200);
}

TEST_F(MultiColumn, AutoSizedColumnTakesItsWidestText)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->Columns()->GetItem(0)->AutoSize = true;
    // Without this the columns would be stretched to the pop-up as in the scaling test, and the
    // measured width could not be seen.
    list->ColumnSizeWithDropDown = false;
    open();
    // The image is only there to give the painter a device to measure on; DT_CALCRECT sets the
    // rectangle to the text's size and draws nothing.
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    canvas.SetFont(*list->Columns()->GetItem(0)->Font());
    int widest = 0;
    for (const char* s : {"Alpha", "Beta", "Bravo"}) {
        TRect r{0, 0, 1000, 500};
        DrawText(canvas, QString::fromLatin1(s), r, DT_CALCRECT | DT_SINGLELINE);
        widest = std::max(widest, r.Width());
    }
    // The column adds 6 pixels to its widest text. If that text were 40 wide, the column would be
    // 46 and the required width 46 + 120 = 166.
    EXPECT_EQ(grid().ColWidths(0), widest + 6);
    EXPECT_EQ(grid().ColWidths(1), 120);
    EXPECT_EQ(grid().RequiredWidth(), widest + 6 + 120);
}

// Without items there is no header: row 0 is an ordinary row, 22 high, so its line is at y 21,
// while a header would have its line at y 24.
TEST_F(MultiColumn, NoItemsShowOnePlainRow)
{
    open();
    ASSERT_TRUE(list->DroppedDown());
    EXPECT_EQ(grid().RowCount(), 1);
    EXPECT_EQ(grid().FixedRows(), 0);
    const QImage shot = grid().grab().toImage();
    EXPECT_EQ(pixel(shot, 30, 21), 0xF1EDEBu) << "an item row's line, not the header's";
    EXPECT_NE(pixel(shot, 30, 24), 0xD1BBA4u);
}

// Typed letters add up to one search, b then br, and the grid row is one above the item index:
// Bravo is index 2 and row 3.
TEST_F(MultiColumn, JumpListInTheOpenList)
{
    setItems({"Alpha", "Beta", "Bravo", "#1"});
    open();
    ASSERT_TRUE(grid().hasFocus());
    type(Qt::Key_B);
    EXPECT_EQ(grid().Row(), 2);
    type(Qt::Key_R);
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_EQ(list->Text(), QStringLiteral("Bravo"));
    EXPECT_TRUE(list->DroppedDown());
    // If Up did not end the entry, the next key would search for "br#", find nothing and be
    // refused.
    type(Qt::Key_Up);  // ends the typed entry
    EXPECT_EQ(grid().Row(), 2);
    type(Qt::Key_NumberSign);
    EXPECT_EQ(grid().Row(), 4);
    EXPECT_EQ(list->ItemIndex(), 3);
}

// The arrows change the item while the list is still open, so Escape has to go back to the item
// held at the opening, not just close.
TEST_F(MultiColumn, EscapeAfterArrowsRestoresTheOpeningItem)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetItemIndex(0);
    open();
    type(Qt::Key_Down);
    type(Qt::Key_Down);
    EXPECT_EQ(list->ItemIndex(), 2);
    type(Qt::Key_Escape);
    EXPECT_FALSE(list->DroppedDown());
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->Text(), QStringLiteral("Alpha"));
}

TEST_F(MultiColumn, EnterInTheListTakesTheRow)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetItemIndex(0);
    open();
    type(Qt::Key_Down);
    type(Qt::Key_Down);
    type(Qt::Key_Return);
    EXPECT_FALSE(list->DroppedDown());
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->Text(), QStringLiteral("Bravo"));
    // One OnSelect is expected for the whole run, not one for each row the arrows passed.
    EXPECT_EQ(selects, 1);
    open();
    EXPECT_EQ(grid().Row(), 3) << "the next opening starts on the item";
}

// Alt+Up and Alt+Down in the open list close it once, keeping the row the
// arrows reached; they never close and open it again.
TEST_F(MultiColumn, AltArrowInTheOpenListClosesItKeepingTheRow)
{
    setItems({"Alpha", "Beta", "Bravo"});
    for (const Qt::Key arrow : {Qt::Key_Down, Qt::Key_Up}) {
        list->SetItemIndex(0);
        press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(list->DroppedDown());
        ASSERT_TRUE(grid().hasFocus());
        type(Qt::Key_Down);
        press(arrow, Qt::AltModifier);
        // The release reaches the edit once the list is closed. It is sent because the whole
        // keystroke, not only the press, must leave the list closed.
        release(arrow);
        EXPECT_FALSE(list->DroppedDown()) << "Alt+" << (arrow == Qt::Key_Down ? "Down" : "Up");
        EXPECT_EQ(list->ItemIndex(), 1);
        EXPECT_EQ(list->Text(), QStringLiteral("Beta"));
        EXPECT_TRUE(list->hasFocus());
    }
    // The same key opens and then closes here, with no release between the presses.
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(list->DroppedDown()) << "without a move in between";
}

// Turning the wheel over the open list and clicking outside is not a choice: the item stays and
// OnSelect is not raised. Over the closed edit the wheel does change the item.
TEST_F(MultiColumn, WheelThenOutsideClickKeepsTheItem)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetItemIndex(0);
    open();
    QWidget* viewport = grid().viewport();
    // An angle delta of -120 is one notch downwards; the empty point means there is no pixel
    // delta.
    QWheelEvent wheel(QPointF(20, 40), viewport->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QApplication::processEvents();
    clickOutsideList();
    EXPECT_FALSE(list->DroppedDown());
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(selects, 0);
}

TEST_F(MultiColumn, RowClickClosesWithItsItemAndOneSelect)
{
    setItems({"Alpha", "Beta", "Bravo"});
    open();
    // The click goes to the viewport, which receives the mouse in a scroll area. Row 2 is item 1.
    testsupport::Click(grid().viewport(), rowPoint(2));
    EXPECT_FALSE(list->DroppedDown());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->Text(), QStringLiteral("Beta"));
    EXPECT_EQ(selects, 1);
}

// However a key closes the list on a row the user moved to, the edit takes
// the focus back with the row's whole text selected: the next letter
// replaces it and completes afresh.
TEST_F(MultiColumn, ClosingKeysSelectTheWholeTextOfTheRow)
{
    // Romeo is there for the last step: R finds it only if it replaces the whole of "Beta". Added
    // at the end it would make "Betar", which begins no item.
    setItems({"Alpha", "Beta", "Bravo", "Romeo"});
    // Each closing is a complete keystroke, release included, so that a late release cannot change
    // the selection unnoticed.
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"F4", [this] { type(Qt::Key_F4); }},
        {"Alt+Up", [this] { press(Qt::Key_Up, Qt::AltModifier); release(Qt::Key_Up); }},
        {"Alt+Down", [this] { press(Qt::Key_Down, Qt::AltModifier); release(Qt::Key_Down); }},
    };
    for (const auto& [name, close] : closings) {
        list->SetItemIndex(0);
        open();
        ASSERT_TRUE(list->DroppedDown()) << name;
        type(Qt::Key_Down);
        close();
        ASSERT_FALSE(list->DroppedDown()) << name;
        ASSERT_EQ(list->Text(), QStringLiteral("Beta")) << name;
        EXPECT_EQ(list->selectedText(), QStringLiteral("Beta")) << name;
        type(Qt::Key_R);
        EXPECT_EQ(list->Text(), QStringLiteral("Romeo")) << name;
    }
}

TEST_F(MultiColumn, ListPaintsItsLinesAndHeaderGradient)
{
    setItems({"Alpha", "Beta", "Bravo"});
    open();
    const QImage shot = grid().grab().toImage();
    EXPECT_EQ(pixel(shot, 30, 24), 0xD1BBA4u) << "header line";
    // Skips the header (25) and the first item row (22), then goes to the last pixel line of the
    // second row, 21 below its top.
    EXPECT_EQ(pixel(shot, 30, 25 + 22 + 21), 0xF1EDEBu) << "second item row's line";
    // The samples lie just inside the header, clear of its top edge and of the line at y 24. Red
    // is held to bounds instead of exact values, which allows for rounding in the gradient.
    const TColor top = pixel(shot, 30, 1), bottom = pixel(shot, 30, 22);
    EXPECT_GT(GetRValue(top), 240);
    EXPECT_LT(GetRValue(bottom), 160);
    EXPECT_GT(GetRValue(bottom), 120);
}

TEST_F(MultiColumn, ComponentStylesSetTheListColours)
{
    const struct {
        TExStyle style;
        TColor header, headerTo, font, selectionText, line, fixedLine;
        TColor selection;  // clNone: not checked
    } cases[] = {
        {tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, 0x723708, 0, 0xFFD2AF, 0xFFD2AF, clNone},
        {tsWindowsXP, clBtnFace, clBtnFace, 0, clHighlightText, 0xC0C0C0, 0, clHighlight},
        {tsOffice2003Blue, 0xD68759, 0x933803, 0xFFFFFF, 0, 0x962D00, 0x962D00, clNone},
        {tsOffice2010Black, 0x828282, clNone, 0xD7D7D6, 0, 0xEEDDCF, 0xEEDDCF, 0x6CD0FF},
        {tsWindows7, 0xFDFBFA, 0xFDF3EB, 0, 0, 0xFBD6B8, 0xFBD6B8, clNone},
        {tsTerminal, clBtnFace, clBtnFace, 0, clHighlightText, 0x808080, 0x808080, clHighlight},
    };
    // The styles are applied to the same list one after another, so a style that left one of these
    // colours alone would show the value of the style before it.
    for (const auto& c : cases) {
        list->SetComponentStyle(c.style);
        EXPECT_EQ(list->HeaderColor, c.header) << c.style;
        EXPECT_EQ(list->HeaderColorTo, c.headerTo) << c.style;
        EXPECT_EQ(list->HeaderFont()->Color(), c.font) << c.style;
        EXPECT_EQ(list->SelectionTextColor, c.selectionText) << c.style;
        EXPECT_EQ(list->LineColor, c.line) << c.style;
        EXPECT_EQ(list->FixedLineColor, c.fixedLine) << c.style;
        if (c.selection != clNone) {
            EXPECT_EQ(list->SelectionColor(), c.selection) << c.style;
            EXPECT_EQ(list->SelectionColorTo(), c.selection) << c.style;
        }
    }
    list->HeaderColor = 0x123456;
    list->SetComponentStyle(tsCustom);
    EXPECT_EQ(list->HeaderColor, 0x123456u) << "tsCustom changes nothing";
    // This is still the line colour of tsTerminal, the last style in the table.
    EXPECT_EQ(list->LineColor, 0x808080u);
}

TEST_F(MultiColumn, AssignCopiesItemsColumnsAndTheIndexButNotTheText)
{
    setItems({"Alpha", "Beta", "Bravo"});
    list->SetItemIndex(2);
    // The second column holds the running numbers, so the copy has to find "2" at index 1 and must
    // not find the name "Beta".
    list->LookupColumn = 1;
    list->DropDownRowHeight = 30;
    auto* copy = new TExMultiColumnDropDown(&window);
    copy->SetText(QStringLiteral("kept"));
    copy->Assign(list);
    EXPECT_EQ(copy->Items()->Count(), 3);
    EXPECT_EQ(copy->Columns()->Count(), 2);
    EXPECT_EQ(copy->Columns()->GetItem(1)->Header, QStringLiteral("Code"));
    EXPECT_EQ(copy->ItemIndex(), 2);
    EXPECT_EQ(copy->Text(), QStringLiteral("kept"));
    EXPECT_EQ(copy->DropDownRowHeight, 30);
    EXPECT_EQ(copy->GetItemIndex(QStringLiteral("2")), 1);
    EXPECT_EQ(copy->GetItemIndex(QStringLiteral("Beta")), -1) << "only the lookup column counts";
    // The source is changed after the copying to show that each list has its own items.
    list->Items()->GetItem(0)->Text = QStringList{QStringLiteral("Changed")};
    EXPECT_EQ(copy->Items()->GetItem(0)->Text.first(), QStringLiteral("Alpha")) << "a copy, not shared";
}

TEST_F(MultiColumn, WheelOverTheEditMovesTheItem)
{
    setItems({"Alpha", "Beta", "Bravo"});
    // A negative delta moves to the next item and a positive one to the previous; both stop at the
    // ends, and from no item the first notch goes to item 0.
    const struct {
        int delta, from, expected;
    } cases[] = {{-120, -1, 0}, {-120, 0, 1}, {120, 2, 1}, {120, 0, 0}, {-120, 2, 2}};
    for (const auto& c : cases) {
        list->SetItemIndex(c.from);
        QWheelEvent wheel(QPointF(10, 10), list->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, c.delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        EXPECT_EQ(list->ItemIndex(), c.expected) << c.delta << " from " << c.from;
    }
}

// The handler paints over the cell, and nothing may be drawn after it: the pixels where the header
// line and the first item's line would be must still be green.
TEST_F(MultiColumn, OwnDrawingReplacesTheCellPainting)
{
    setItems({"Alpha", "Beta"});
    std::vector<std::pair<int, int>> cells;
    list->OnDropDownDrawItem = [&](TObject* sender, int col, int row, TCanvas* canvas, const TRect& r) {
        EXPECT_EQ(sender, list);
        cells.emplace_back(col, row);
        canvas->Brush()->SetColor(0x00FF00);
        canvas->FillRect(r);
    };
    open();
    const QImage shot = grid().grab().toImage();
    EXPECT_EQ(pixel(shot, 30, 24), 0x00FF00u) << "no header line";
    EXPECT_EQ(pixel(shot, 30, 25 + 21), 0x00FF00u) << "no item line";
    // The handler gets grid rows, so column 1 of row 2 is the second text of Beta.
    EXPECT_NE(std::find(cells.begin(), cells.end(), std::pair{1, 2}), cells.end());
}

// The addresses of two local numbers stand in as image lists. The grid may only compare them,
// never read through them, which holds here because the list is not opened and nothing is drawn.
TEST_F(MultiColumn, ListForgetsARemovedImageList)
{
    int images = 0, other = 0;
    grid().Images = reinterpret_cast<TImageList*>(&images);
    grid().Notification(&other);
    EXPECT_EQ(grid().Images, reinterpret_cast<TImageList*>(&images));
    grid().Notification(&images);
    EXPECT_EQ(grid().Images, nullptr);
}

TEST_F(MultiColumn, SelectionColourStylesSetTheLineColours)
{
    list->SetSelectionColorStyle(scWindowsVista);
    EXPECT_EQ(list->LineColor, 0xECECF0u);
    EXPECT_EQ(list->FixedLineColor, 0xD4D2D1u);
    // The custom style leaves the colours of the style before it in place.
    list->SetSelectionColorStyle(scCustom);
    EXPECT_EQ(list->LineColor, 0xECECF0u);
    list->SetSelectionColorStyle(scOffice2007);
    EXPECT_EQ(list->LineColor, 0xF1EDEBu);
}

}  // namespace
