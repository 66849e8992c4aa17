/*
 * Tests a drop-down whose value is a list of text lines: the pop-up edits them in a memo, and the
 * closed edit shows either all of them or a one-line summary. Lines put in through setLines are
 * loaded into the memo at the opening, changed there with simulated keys, and go back to MemoText
 * when the pop-up closes by F4 or an outside click, while Escape drops them. Until that closing
 * the memo is a working copy, so the tests compare MemoText, the memo and the edit's text
 * separately. Keys go to the focused widget of the active pop-up, or of the window if none is
 * open, so the same call reaches the memo or the edit depending on the state.
 */
#include "tests/grid/dropdown/values/ValuesFixture.h"

#include "grid/dropdown/base/DropDownPaint.h"
#include "grid/dropdown/values/MemoDropDown.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QImage>
#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>

using namespace dropdowntest;

namespace {

// The list lives only for this call, yet the tests read MemoText long after it, so they count on
// the control taking over the lines and not the pointer.
void setLines(TExMemoDropDown& m, const QStringList& lines)
{
    TStringList list;
    for (const QString& l : lines)
        list.Add(l);
    m.SetMemoText(&list);
}

// Gives the pixel width of a text in the control's own font. A one-pixel image is enough, since
// the canvas is needed for its font metrics and nothing is drawn.
int measured(const TExMemoDropDown& m, const QString& s)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(const_cast<TExMemoDropDown&>(m).Font());
    return MeasureText(&canvas, s).cx;
}

int editRectWidth(const TExMemoDropDown& m) { return m.EditRect().Right - m.EditRect().Left; }

class MemoDropDown : public ValuesFixture<TExMemoDropDown> {
protected:
    void SetUp() override
    {
        // The base creates dropDown, so it has to run before a handler can be attached.
        ValuesFixture::SetUp();
        dropDown->OnMemoChange = [this](TObject* s) {
            EXPECT_EQ(s, dropDown);
            ++memoChanges;
        };
    }
    int memoChanges = 0;
};

TEST_F(MemoDropDown, EditShowsAllLinesOrTheFirstLineSummary)
{
    struct Case {
        const char* what;
        bool editable;
        QStringList lines;
        QString shown;
    };
    // The editable edit ends each line with a break, the last one too. The summary is the first
    // line, with "..." added only if more lines follow, so an empty first line with a second one
    // leaves just the dots.
    const Case cases[] = {
        {"editable", true, {"alpha", "beta"}, "alpha\r\nbeta\r\n"},
        {"summary", false, {"alpha", "beta"}, "alpha..."},
        {"one line", false, {"alpha"}, "alpha"},
        {"empty first line", false, {"", "beta"}, "..."},
        {"no lines", false, {}, ""},
        {"no lines, editable", true, {}, ""},
    };
    for (const Case& c : cases) {
        // The mode is set before the lines, so the text is built under the mode of this case and
        // not that of the case before.
        dropDown->SetEditorEnabled(c.editable);
        setLines(*dropDown, c.lines);
        EXPECT_EQ(dropDown->Text(), c.shown) << c.what;
        EXPECT_EQ(dropDown->MemoText()->Count(), c.lines.size()) << c.what << ": the value is kept whole";
    }
}

TEST_F(MemoDropDown, FirstLineAsWideAsTheEditIsShownWholeAndAWiderOneIsShortened)
{
    dropDown->SetEditorEnabled(false);
    const QString first = QStringLiteral("alpha beta gamma");
    const int w = measured(*dropDown, first);
    // Changes the control's width by the difference between the text and the edit's area: with a
    // text of 90 and an area of 180 the control shrinks by 90. This counts on the area following
    // the control pixel for pixel, which the next line asserts.
    dropDown->resize(dropDown->width() + w - editRectWidth(*dropDown), dropDown->height());
    ASSERT_EQ(editRectWidth(*dropDown), w);
    setLines(*dropDown, {first, "second"});
    EXPECT_EQ(dropDown->Text(), first) << "exactly as wide: whole, no \"...\"";

    dropDown->resize(dropDown->width() - 20, dropDown->height());
    // The lines are given again so that the summary is worked out for the narrower edit.
    setLines(*dropDown, {first, "second"});
    const QString shown = dropDown->Text();
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    // Without its three dots, the shortened text must be an unchanged beginning of the first line.
    EXPECT_TRUE(first.startsWith(shown.chopped(3))) << shown.toStdString();
    EXPECT_LT(measured(*dropDown, shown), editRectWidth(*dropDown));
}

TEST(MemoDropDownWithoutWindow, SummaryIsMeasuredBeforeTheControlHasAWindow)
{
    TExMemoDropDown memo;
    memo.SetEditorEnabled(false);
    setLines(memo, {"alpha", "beta"});
    EXPECT_EQ(memo.Text(), "alpha...");
}

TEST_F(MemoDropDown, PopupIsTheMemoBetweenHeaderAndFooter)
{
    setLines(*dropDown, {"alpha", "beta"});
    // Setting the lines may count too, so the counter restarts here and holds only what the
    // opening causes.
    memoChanges = 0;
    open();
    ASSERT_TRUE(dropDown->DroppedDown());
    EXPECT_EQ(form().height(), 2 + 22 + 22 + 100);
    EXPECT_EQ(dropDown->Memo()->Text(), "alpha\r\nbeta\r\n") << "the whole text, last break included";
    EXPECT_GE(memoChanges, 1) << "loading the lines is a change of the memo";
    EXPECT_TRUE(dropDown->Memo()->hasFocus());
}

TEST_F(MemoDropDown, EnterCtrlAAndF4InTheOpenMemo)
{
    setLines(*dropDown, {"alpha"});
    open();
    // The caret goes before the break that already ends "alpha". Enter and "beta" then make a
    // second line, and the old break ends that one.
    dropDown->Memo()->moveCursor(QTextCursor::EndOfLine);
    key(Qt::Key_Return);
    type("beta");
    EXPECT_TRUE(dropDown->DroppedDown()) << "Enter stays in the memo";
    EXPECT_EQ(dropDown->MemoText()->Count(), 1) << "typing changes only the memo";
    key(Qt::Key_A, Qt::ControlModifier);
    // Qt separates the lines of a selection with its own paragraph character instead of a line
    // feed, so the lengths are compared and not the texts: 5 + 1 + 4 + 1 = 11.
    EXPECT_EQ(dropDown->Memo()->textCursor().selectedText().size(), QString("alpha\nbeta\n").size());
    events.clear();
    key(Qt::Key_F4);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->MemoText()->Text(), "alpha\r\nbeta\r\n");
    EXPECT_EQ(dropDown->Text(), "alpha\r\nbeta\r\n");
    EXPECT_EQ(dropDown->SelStart(), 0);
    EXPECT_EQ(dropDown->SelLength(), 0);
    // The editable edit's key path tells of its change once the key is done.
    EXPECT_EQ(events.size(), 3);
    // The count of three and the two contains checks fix which events come, but leave the order of
    // the last two open.
    EXPECT_EQ(events.value(0), "OnBeforeDropUp");
    EXPECT_TRUE(events.contains("OnChange"));
    EXPECT_TRUE(events.contains("OnDropUp"));
}

TEST_F(MemoDropDown, AcceptingClosingOfTheSummaryRaisesItsEventsInOrder)
{
    dropDown->SetEditorEnabled(false);
    setLines(*dropDown, {"alpha"});
    open();
    dropDown->Memo()->moveCursor(QTextCursor::EndOfLine);
    key(Qt::Key_Return);
    type("beta");
    events.clear();
    key(Qt::Key_F4);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->Text(), "alpha...");
    // Closing turns the summary from "alpha" into "alpha...", hence one OnChange, raised before
    // OnDropUp.
    EXPECT_EQ(events, (QStringList{"OnBeforeDropUp", "OnChange", "OnDropUp"}));
}

TEST_F(MemoDropDown, EscapeKeepsTheLinesOfTheOpening)
{
    dropDown->SetEditorEnabled(false);
    setLines(*dropDown, {"alpha", "beta"});
    open();
    // With everything selected, the typed word replaces both lines, so the memo differs wholly
    // from the stored value when Escape comes.
    dropDown->Memo()->selectAll();
    type("gone");
    key(Qt::Key_Escape);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->MemoText()->Text(), "alpha\r\nbeta\r\n");
    EXPECT_EQ(dropDown->Text(), "alpha...");
    EXPECT_TRUE(events.endsWith("OnDropUp cancelled"));
}

TEST_F(MemoDropDown, ClickOutsideKeepsTheMemosLines)
{
    setLines(*dropDown, {"alpha"});
    open();
    dropDown->Memo()->moveCursor(QTextCursor::EndOfLine);
    type("!");
    clickOutside();
    EXPECT_EQ(dropDown->MemoText()->Text(), "alpha!\r\n");
}

TEST_F(MemoDropDown, AutoDropOpensOnFocusAndClosingDoesNotReopen)
{
    // The fixture leaves the focus on the drop-down, and focusing it again would raise no focus
    // event. Another edit takes the focus first, so the later setFocus is a real arrival.
    QLineEdit other(&window);
    other.show();
    other.setFocus();
    QApplication::processEvents();
    dropDown->SetAutoDrop(true);
    dropDown->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(dropDown->DroppedDown());
    key(Qt::Key_F4);
    EXPECT_FALSE(dropDown->DroppedDown());
    // The edit has the focus again after the closing while AutoDrop is still on, which must not
    // count as a new arrival that opens the pop-up.
    EXPECT_TRUE(dropDown->hasFocus());
    EXPECT_TRUE(dropDown->AutoDrop());
}

TEST_F(MemoDropDown, TypingIntoTheEditableEditReplacesTheLinesWithoutRewritingTheEdit)
{
    setLines(*dropDown, {"alpha"});
    // Position 5 lies after "alpha" and before its break, so the typed letter joins the first
    // line.
    dropDown->SetSelStart(5);
    type("X");
    EXPECT_EQ(dropDown->MemoText()->Text(), "alphaX\r\n");
    EXPECT_EQ(dropDown->Text(), "alphaX\r\n");
    EXPECT_EQ(dropDown->SelStart(), 6) << "the caret stays where the typing is";
}

TEST_F(MemoDropDown, MaxLengthLimitsTheMemoOnly)
{
    dropDown->SetMaxLength(5);
    setLines(*dropDown, {"a longer first line"});
    EXPECT_EQ(dropDown->MemoText()->Strings(0), "a longer first line");
    // The memo must start empty: the limit of 5 then cuts "1234567" to "12345", and the closing
    // adds the line break.
    setLines(*dropDown, {});
    open();
    type("1234567");
    EXPECT_EQ(dropDown->Memo()->Text(), "12345");
    key(Qt::Key_F4);
    EXPECT_EQ(dropDown->MemoText()->Text(), "12345\r\n");
}

TEST_F(MemoDropDown, MemoSettingsAreGivenAtTheOpening)
{
    dropDown->SetMemoReadOnly(true);
    dropDown->SetMemoScrollBars(ssVertical);
    setLines(*dropDown, {"alpha"});
    open();
    EXPECT_TRUE(dropDown->Memo()->ReadOnly());
    EXPECT_EQ(dropDown->Memo()->ScrollBars(), ssVertical);
    type("x");
    EXPECT_EQ(dropDown->Memo()->Text(), "alpha\r\n");
    dropDown->SetMemoReadOnly(false);
    EXPECT_FALSE(dropDown->Memo()->ReadOnly()) << "read-only follows at once while open";
    key(Qt::Key_F4);
}

}  // namespace
