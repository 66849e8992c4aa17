// The detail drop-down through real keys, clicks and wheel turns: typed
// completion, the keys with the pop-up open and closed, the rows' sizes and
// what a row paints.

#include "grid/dropdown/items/DetailDropDown.h"

#include "grid/foundation/markup/EsgHTMLE.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/grid/dropdown/items/PickerFixture.h"
#include "tests/support/WheelShapes.h"

#include <QtWidgets/QScrollBar>

#include <functional>

using namespace pickertest;

namespace {

// Each test starts with Apple at index 0, Apricot at 1 and Banana at 2. Two captions share "Ap",
// so completion has to choose between them, and three rows are few enough to reach both ends with
// a key or two.
class DetailDropDown : public PickerFixture<TExDetailDropDown> {
protected:
    void SetUp() override
    {
        // The captions go into the base fixture's picker, so its set-up has to come first.
        PickerFixture::SetUp();
        for (const char* caption : {"Apple", "Apricot", "Banana"})
            picker->Items()->Add()->SetCaption(QString::fromUtf8(caption));
    }
    // Appends to the items already there: after the three captions, addNumbered(12) makes 15 items
    // with the last at index 14, while after a Clear the numbering and the indexes agree.
    void addNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            picker->Items()->Add()->SetCaption(QStringLiteral("Item %1").arg(i));
    }
    // The qualified call reads the text QLineEdit itself holds, whatever the picker class may
    // declare under the same name.
    QString text() const { return picker->QLineEdit::text(); }
    QString selected() const { return picker->selectedText(); }
};

// The steps form one chain, each key typed over the selection the last one left. P replaces "pple"
// by "p" and the text completes to "apple" again; R replaces "ple", so "apr" now finds Apricot; X
// leaves "aprx", which fits no caption. The match ignores case and the typed letters keep theirs,
// hence "apple" for the caption Apple.
TEST_F(DetailDropDown, TypingCompletesToTheFirstMatchingCaption)
{
    const struct {
        int key;
        const char* text;
        const char* selected;
        int itemIndex;
    } steps[] = {
        {Qt::Key_A, "apple", "pple", 0},
        {Qt::Key_P, "apple", "ple", 0},
        {Qt::Key_R, "apricot", "icot", 1},
        {Qt::Key_X, "aprx", "", 1},
    };
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(text(), QString::fromUtf8(s.text)) << s.key;
        EXPECT_EQ(selected(), QString::fromUtf8(s.selected)) << s.key;
        EXPECT_EQ(picker->ItemIndex(), s.itemIndex) << s.key;
    }
    // Completion moves ItemIndex and raises changes, but no select event.
    EXPECT_EQ(selects, 0);
    EXPECT_GT(changes, 0);
}

// The first Backspace deletes only the selected "pple". If that change were completed too, the
// text would jump back to "apple" and the user could never shorten it.
TEST_F(DetailDropDown, BackspaceSwitchesCompletionOffForTheNextChange)
{
    key(Qt::Key_A);
    ASSERT_EQ(text(), "apple");
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), "a");
    key(Qt::Key_B);
    EXPECT_EQ(text(), "ab");
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text(), "");
    // The key before this one was a Backspace as well, yet B completes to "banana": the switch-off
    // covers the Backspace's own change and is not carried into later typing.
    key(Qt::Key_B);
    EXPECT_EQ(text(), "banana");
    EXPECT_EQ(picker->ItemIndex(), 2);
}

// Typed by hand, "Ap" would complete to Apple; written by the program it stays as it is and
// selects no item.
TEST_F(DetailDropDown, TextTheControlWritesIsNotCompleted)
{
    picker->SetText("Ap");
    EXPECT_EQ(text(), "Ap");
    EXPECT_EQ(picker->ItemIndex(), -1);
}

TEST_F(DetailDropDown, TextAfterTheCaretStaysWhenNothingMatches)
{
    picker->SetText("hello world");
    // Home and five Rights put the caret between "hello" and " world". The Q goes in there, and a
    // completion that rebuilt the text from the part before the caret would lose the tail.
    key(Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_Q);
    EXPECT_EQ(text(), "helloq world");
    EXPECT_EQ(picker->SelStart(), 6);
}

// Enter compares the whole text, case included: "banana" differs from the caption in case and
// "Ban" is only its beginning, so both leave the index at -1 and raise nothing, although typed
// completion would accept either.
TEST_F(DetailDropDown, EnterSelectsOnlyACaptionOfTheSameCase)
{
    const struct {
        const char* text;
        int itemIndex;
        int selects;
    } cases[] = {{"Banana", 2, 1}, {"banana", -1, 0}, {"Ban", -1, 0}};
    for (const auto& c : cases) {
        // The order matters: clearing the index also empties the text and can raise a select, so
        // it comes before the counter is zeroed and the text is written.
        picker->SetItemIndex(-1);
        selects = 0;
        picker->SetText(QString::fromUtf8(c.text));
        key(Qt::Key_Return);
        EXPECT_EQ(picker->ItemIndex(), c.itemIndex) << c.text;
        EXPECT_EQ(selects, c.selects) << c.text;
        EXPECT_EQ(text(), QString::fromUtf8(c.text));
    }
}

// With three items, 5 and -2 are ignored and the selection stays, while -1 clears both item and
// text. Writing the current value again raises no select.
TEST_F(DetailDropDown, ItemIndexTakesTheRangeAndMinusOneOnly)
{
    const struct {
        int start;
        int value;
        int itemIndex;
        const char* text;
        int selects;
    } cases[] = {
        {-1, 1, 1, "Apricot", 1}, {1, 5, 1, "Apricot", 0}, {1, -2, 1, "Apricot", 0},
        {1, -1, -1, "", 0},       {1, 1, 1, "Apricot", 0},
    };
    for (const auto& c : cases) {
        // Moving to the start value may raise a select of its own, so the counter is zeroed after
        // it.
        picker->SetItemIndex(c.start);
        selects = 0;
        picker->SetItemIndex(c.value);
        EXPECT_EQ(picker->ItemIndex(), c.itemIndex) << c.value;
        EXPECT_EQ(text(), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(selects, c.selects) << c.value;
    }
    // A selection made by index leaves the whole text selected, so the next typed letter replaces
    // it.
    picker->SetItemIndex(2);
    EXPECT_EQ(selected(), "Banana");
}

// Down from no selection goes to 0, and so does Up; at either end the arrows stop without
// wrapping. Home and End move the item only when the editor is disabled, since in an editable text
// they belong to the caret: from 1 the index stays 1, against 0 and 2 without the editor.
TEST_F(DetailDropDown, ArrowsWithThePopupClosed)
{
    const struct {
        bool editable;
        int start;
        int key;
        int itemIndex;
    } cases[] = {
        {true, -1, Qt::Key_Down, 0}, {true, 0, Qt::Key_Up, 0},    {true, 1, Qt::Key_Down, 2},
        {true, 2, Qt::Key_Down, 2},  {true, 1, Qt::Key_Home, 1},  {true, 1, Qt::Key_End, 1},
        {false, 1, Qt::Key_Home, 0}, {false, 1, Qt::Key_End, 2}, {false, -1, Qt::Key_Up, 0},
    };
    for (const auto& c : cases) {
        picker->SetEditorEnabled(c.editable);
        picker->SetItemIndex(c.start);
        key(c.key);
        EXPECT_EQ(picker->ItemIndex(), c.itemIndex) << c.editable << " " << c.start << " " << c.key;
        EXPECT_FALSE(picker->DroppedDown());
    }
}

// The steps run as one chain through 15 items. Selector, picker and text are compared after every
// key, because the open list writes each move through at once and does not wait for Enter.
TEST_F(DetailDropDown, ArrowsAndPagesMoveTheOpenSelectorAndTheTextFollows)
{
    addNumbered(12);
    open();
    TExCustomItemSelector* selector = picker->ItemSelector();
    const int page = selector->GetVisibleItemCount();
    // Integer division counts whole rows only: 100 / 22 is 4. Page Down therefore goes 0, 4, 8 and
    // Page Up back to 4, and past the last item it stays at 14.
    ASSERT_EQ(page, 100 / 22);
    const struct {
        int key;
        int index;
    } steps[] = {
        {Qt::Key_Down, 0},        {Qt::Key_Down, 1},           {Qt::Key_Up, 0},     {Qt::Key_Up, 0},
        {Qt::Key_PageDown, page}, {Qt::Key_PageDown, 2 * page}, {Qt::Key_PageUp, page}, {Qt::Key_End, 14},
        {Qt::Key_PageDown, 14},   {Qt::Key_Home, 0},
    };
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(selector->ItemIndex(), s.index) << s.key;
        EXPECT_EQ(picker->ItemIndex(), s.index) << s.key;
        EXPECT_EQ(text(), picker->Items()->GetItem(s.index)->Caption()) << s.key;
        EXPECT_TRUE(picker->DroppedDown()) << s.key;
    }
    // The edit never sees the moving keys of the open pop-up: its text stays all selected.
    key(Qt::Key_Down);
    // A Right or Left that reached the line edit would drop its selection and move the caret, so
    // "Apricot" still being selected shows that the pop-up kept both keys.
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(selected(), "Apricot");
    EXPECT_EQ(picker->ItemIndex(), 1);
}

// A key or a notch in the open list repaints the rows in sight, however long
// the list: the rows drawn for it are as many with 4,000 items as with 40.
TEST_F(DetailDropDown, AKeyInTheOpenListDrawsOnlyTheRowsInSight)
{
    int drawn = 0;
    // Owner drawing serves as the counter here: the handler runs for each row the list paints.
    picker->OnDrawSelectedImage = [&](TObject*, TCanvas*, const TRect&) { ++drawn; };
    const struct {
        const char* name;
        std::function<void()> act;
    } acts[] = {
        {"Down", [this] { key(Qt::Key_Down); }},
        {"Up", [this] { key(Qt::Key_Up); }},
        {"Page Down", [this] { key(Qt::Key_PageDown); }},
        {"a wheel notch", [this] {
             QWidget* form = picker->DropDownForm();
             testsupport::SendWheel(form, form->rect().center(),
                                    testsupport::WheelShapeNamed(QStringLiteral("wheel notch towards")));
         }},
    };
    for (const int items : {40, 4000}) {
        picker->Items()->Clear();
        addNumbered(items);
        // Starting in the middle, at 20 or 2000, leaves room both ways, so every action really
        // moves the selection and has something to repaint.
        picker->SetItemIndex(items / 2);
        open();
        // The paints of the opening are let through first, otherwise they would be counted with
        // the first key.
        QApplication::processEvents();
        // Two rows more than the whole ones allow for a row cut off at the top and another at the
        // bottom.
        const int inSight = picker->ItemSelector()->GetVisibleItemCount() + 2;
        for (const auto& act : acts) {
            SCOPED_TRACE(testing::Message() << items << " items, " << act.name);
            drawn = 0;
            act.act();
            // Repaints are delivered through the event loop, so the count is complete only after
            // this.
            QApplication::processEvents();
            EXPECT_GT(drawn, 0) << "the moved row is drawn";
            EXPECT_LE(drawn, inSight);
        }
        // Closing lets the longer list be filled and opened from a closed pop-up.
        key(Qt::Key_Escape);
    }
}

// The key types a small b, yet the search in the open list finds Banana and selects it.
TEST_F(DetailDropDown, ATypedLetterInTheOpenPopupLooksUpItsCapital)
{
    open();
    key(Qt::Key_B);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 2);
    EXPECT_EQ(picker->ItemIndex(), 2);
    EXPECT_TRUE(picker->DroppedDown());
    EXPECT_TRUE(picker->KeyTimer()->Enabled());
    // Calling the tick directly ends the search time without waiting for it.
    picker->KeyTimerTick();
    EXPECT_FALSE(picker->KeyTimer()->Enabled());
}

TEST_F(DetailDropDown, AClickTakesTheItemAndCloses)
{
    open();
    clickItem(1);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->ItemIndex(), 1);
    EXPECT_EQ(text(), "Apricot");
    EXPECT_EQ(selected(), "Apricot");
    // Taking the item and closing the pop-up together raise one select, not one each.
    EXPECT_EQ(selects, 1);
}

// The two Downs have already written item 2 into the picker, so Escape cannot merely close: it has
// to put back the item and text held at the opening.
TEST_F(DetailDropDown, EscapeBringsBackTheTextAndItemOfTheOpening)
{
    picker->SetText("Apple");
    picker->SetItemIndex(0);
    open();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(picker->ItemIndex(), 2);
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->ItemIndex(), 0);
    EXPECT_EQ(text(), "Apple");
}

// A closed control starts at -1, so the first notch selects item 0. With the pop-up open the last
// two notches go from 1 to 2 and then stop there, as 2 is the last item.
TEST_F(DetailDropDown, TheWheelMovesTheSelectionClosedAndTheSelectorOpen)
{
    wheel(*picker, true);
    EXPECT_EQ(picker->ItemIndex(), 0);
    wheel(*picker, true);
    EXPECT_EQ(picker->ItemIndex(), 1);
    wheel(*picker, false);
    EXPECT_EQ(picker->ItemIndex(), 0);
    open();
    wheel(*picker->DropDownForm(), true);
    EXPECT_EQ(picker->ItemSelector()->ItemIndex(), 1);
    EXPECT_EQ(picker->ItemIndex(), 1);
    wheel(*picker->DropDownForm(), true);
    wheel(*picker->DropDownForm(), true);
    EXPECT_EQ(picker->ItemIndex(), 2);
    EXPECT_TRUE(picker->DroppedDown());
}

// Each notch over the open list or over the edit moves the selection one
// item, the first one after the pop-up's first opening too; the list shows
// the item by scrolling, never by a notch spent on scrolling alone.
TEST_F(DetailDropDown, EveryNotchOverTheOpenListMovesOneItemFromTheFirstOpeningOn)
{
    // The lists have 3 or 12 items. Three notches from 5 give 6, 7, 8; from 0 in the short list
    // they give 1, 2, 2, as the last item holds.
    const struct {
        int extraItems;
        int start;
        bool overEdit;
    } cases[] = {{0, 0, false}, {0, 0, true}, {9, 0, false}, {9, 0, true}, {9, 5, false}, {9, 11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << 3 + c.extraItems << " items from item " << c.start
                                        << (c.overEdit ? " over the edit" : " over the list"));
        // Every case needs a control of its own, because only a new one has its first opening
        // still ahead.
        auto* fresh = new TExDetailDropDown(&window);
        fresh->setGeometry(100, 50, 200, 21);
        for (const char* caption : {"Apple", "Apricot", "Banana"})
            fresh->Items()->Add()->SetCaption(QString::fromUtf8(caption));
        for (int i = 0; i < c.extraItems; ++i)
            fresh->Items()->Add()->SetCaption(QStringLiteral("Item %1").arg(i));
        fresh->show();
        // F4 is typed at the window, so the new control takes the focus first to receive it.
        fresh->setFocus();
        fresh->SetItemIndex(c.start);
        QApplication::processEvents();
        dropdowntest::TypeKey(window, Qt::Key_F4);
        ASSERT_TRUE(fresh->DroppedDown());
        QWidget* over = c.overEdit ? static_cast<QWidget*>(fresh) : fresh->ItemSelector()->viewport();
        const int count = fresh->Items()->Count();
        // At the last item there is no way on, so the notches turn round: from 11 they give 10, 9,
        // 8.
        const bool towards = c.start < count - 1;
        int expected = c.start;
        for (int notch = 0; notch < 3; ++notch) {
            testsupport::SendWheel(over, over->rect().center(),
                                   testsupport::WheelShapeNamed(towards ? QStringLiteral("wheel notch towards")
                                                                        : QStringLiteral("wheel notch away")));
            expected = std::clamp(expected + (towards ? 1 : -1), 0, count - 1);
            EXPECT_EQ(fresh->ItemSelector()->ItemIndex(), expected) << "notch " << notch + 1;
            EXPECT_EQ(fresh->ItemIndex(), expected) << "notch " << notch + 1;
        }
        EXPECT_TRUE(fresh->DroppedDown());
        // The pop-up is closed while its control still exists; the control is then deleted so that
        // it does not linger in the window for the next case.
        fresh->HideDropDown(true);
        delete fresh;
    }
}

TEST_F(DetailDropDown, RowsAreAsWideAsThePopupLessBorderAndScrollBar)
{
    open();
    // Item rectangles exclude their right and bottom edges: 2 to 196 is 194 wide, 2 to 24 is 22
    // high.
    EXPECT_EQ(panel().GetItemRect(0), (TRect{2, 2, 2 + 194, 2 + 22}));
    key(Qt::Key_Escape);
    addNumbered(12);
    open();
    ASSERT_TRUE(picker->ItemSelector()->verticalScrollBar()->isVisible());
    EXPECT_EQ(panel().GetItemRect(0).Width(), 194 - 17);
    // The rectangles are counted from the top of the panel and not of the visible part, so row 14
    // starts at 2 + 14 * 22 = 310 although it is scrolled out of sight. The width of 177 is 194
    // less the 17 of the scroll bar.
    EXPECT_EQ(panel().GetItemRect(14), (TRect{2, 2 + 14 * 22, 2 + 177, 2 + 15 * 22}));
}

TEST_F(DetailDropDown, OwnerDrawingReplacesEveryRow)
{
    picker->SetDropDownColor(clWhite);
    std::vector<TRect> rows;
    picker->OnDrawSelectedImage = [&](TObject* Sender, TCanvas*, const TRect& R) {
        EXPECT_EQ(Sender, picker);
        rows.push_back(R);
    };
    open();
    // Rows drawn during the opening are dropped, so that exactly one rendering is counted.
    rows.clear();
    const QImage shown = Rendered(panel());
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[size_t(i)], panel().GetItemRect(i));
    // No caption was drawn: the rows are plain white.
    const TRect r = panel().GetItemRect(0);
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            ASSERT_EQ(PixelAt(shown, x, y), clWhite) << x << "," << y;
}

// What a row paints: the list image at its left + 2, the caption at left + 24,
// top + 2, and with ItemHeight 40 the notes one caption line lower.
TEST_F(DetailDropDown, ARowPaintsImageCaptionAndNotes)
{
    auto images = imageList(1, clRed);
    picker->SetImages(images.get());
    picker->SetItemHeight(40);
    picker->SetDropDownColor(clWhite);
    picker->CaptionFont()->SetName("Tahoma");
    picker->CaptionFont()->SetSize(8);
    // Item 2 is neither selected nor hot, so its row has the plain white background the expected
    // picture is filled with.
    TDetailItem* item = picker->Items()->GetItem(2);
    item->SetImageIndex(0);
    item->SetNotes("<b>Bold</b> notes");
    open();
    const TRect r = panel().GetItemRect(2);
    const QImage shown = Rendered(panel());
    // The 16 pixel image is centred in the height: in a row of 40 it starts 12 below the top. Red
    // at left + 2 and left + 17 but not one pixel further out fixes its width and place.
    const int imageTop = r.Top + (r.Height() - 16) / 2;
    EXPECT_EQ(PixelAt(shown, r.Left + 2, imageTop), clRed);
    EXPECT_EQ(PixelAt(shown, r.Left + 17, imageTop + 15), clRed);
    EXPECT_NE(PixelAt(shown, r.Left + 1, imageTop), clRed);
    EXPECT_NE(PixelAt(shown, r.Left + 18, imageTop), clRed);

    // The expected row is painted by the same text routines into a picture of the panel's size, so
    // both can be compared at the same coordinates.
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    TCanvas canvas(&expected);
    canvas.SetFont(*picker->CaptionFont());
    canvas.Brush()->SetStyle(bsClear);
    TRect caption{r.Left + 24, r.Top + 2, r.Right - 4, r.Bottom};
    DrawText(canvas, "Banana", caption, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The height of one caption line is where the notes begin below the caption.
    const int line = canvas.TextHeight("gh");
    canvas.SetFont(*picker->NotesFont());
    // The call requires these variables; the test reads none of them.
    QString s1, s2, s3, s4, s5, s6, s7;
    int w = 0, h = 0, n = 0, hit = 0;
    TRect hr, cr;
    RenderMarkupText(&canvas, "<b>Bold</b> notes", TRect{caption.Left, caption.Top + line, caption.Right, r.Bottom},
                     nullptr, 0, 0, -1, -1, 1, false, false, false, false, true, false, true, false, 1.0, clBlue, clNone,
                     clNone, clGray, s1, s2, s3, s4, w, h, n, hit, hr, cr, s5, s6, s7, nullptr, nullptr, nullptr,
                     bdLeftToRight);
    // The comparison starts at left + 20, clear of the image that ends at left + 17 and is missing
    // from the expected picture.
    const QRect text(r.Left + 20, r.Top, r.Width() - 20, r.Height());
    EXPECT_EQ(shown.copy(text), expected.copy(text));

    // The same notes without the bold tags paint differently.
    QImage plain(shown.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    TCanvas plainCanvas(&plain);
    plainCanvas.SetFont(*picker->NotesFont());
    RenderMarkupText(&plainCanvas, "Bold notes", TRect{caption.Left, caption.Top + line, caption.Right, r.Bottom},
                     nullptr, 0, 0, -1, -1, 1, false, false, false, false, true, false, true, false, 1.0, clBlue, clNone,
                     clNone, clGray, s1, s2, s3, s4, w, h, n, hit, hr, cr, s5, s6, s7, nullptr, nullptr, nullptr,
                     bdLeftToRight);
    // The plain picture has no caption, so only the part below the caption line is compared. The
    // difference proves that the bold tags took effect, which the equality above could not show if
    // both sides ignored them.
    const QRect notes(r.Left + 20, r.Top + 2 + line, r.Width() - 20, r.Bottom - r.Top - 2 - line);
    EXPECT_NE(shown.copy(notes), plain.copy(notes));

    // Open again with a selection and room for three rows, one row hot.
    key(Qt::Key_Escape);
    picker->SetItemIndex(0);
    picker->Items()->GetItem(0)->SetNotes("Sweet, <i>round</i> and red");
    picker->SetDropDownHeight(3 * 40 + 6);
    open();
    hover(1);
    const QImage rows = Rendered(panel());
    // Row 2 is neither selected nor hot and gives the colour to compare with. The probe one pixel
    // inside the corner misses image and text, so it sees background alone.
    const TColor plainRow = PixelAt(rows, panel().GetItemRect(2).Left + 1, panel().GetItemRect(2).Top + 1);
    EXPECT_NE(PixelAt(rows, panel().GetItemRect(0).Left + 1, panel().GetItemRect(0).Top + 1), plainRow);
    EXPECT_NE(PixelAt(rows, panel().GetItemRect(1).Left + 1, panel().GetItemRect(1).Top + 1), plainRow);
    platform::SaveScreenshot(*picker->DropDownForm(), QStringLiteral("DetailDropDown"));
}

}  // namespace
