/*
 * Tests a drop-down for a whole number that the edit shows as text and a track bar in the pop-up
 * shows as a thumb. The number is changed through setters, written text, arrow keys and a mouse
 * drag, and the text, the control's position and the bar's position must agree afterwards. The
 * event log tells a real change from a write without effect. Moves made in the open pop-up reach
 * the value at once, so an outside click merely keeps them, while Escape goes back to the position
 * held at the opening.
 */
#include "tests/grid/dropdown/values/ValuesFixture.h"

#include "grid/dropdown/values/TrackBarDropDown.h"
#include "platform/ui/controls/TrackBar.h"

#include <functional>

using namespace dropdowntest;

namespace {

class TrackBarDropDown : public ValuesFixture<TExTrackBarDropDown> {
protected:
    void SetUp() override
    {
        ValuesFixture::SetUp();
        hook();
    }
    // Handlers belong to one control, so a test that replaces it through make() has to call this
    // again. The event goes into the same log as OnChange, which makes their order comparable.
    void hook()
    {
        dropDown->OnTrackChange = [this](TObject* s) {
            EXPECT_EQ(s, dropDown);
            events << QStringLiteral("OnTrackChange");
        };
    }
    // The edit's text and the three numbers the track bar holds.
    void expectState(const QString& text, int min, int max, int position, const char* what)
    {
        EXPECT_EQ(dropDown->Text(), text) << what;
        EXPECT_EQ(dropDown->Min(), min) << what;
        EXPECT_EQ(dropDown->Max(), max) << what;
        EXPECT_EQ(dropDown->Position(), position) << what;
        // The bar is read with the pop-up closed as well, so it has to exist from the control's
        // creation.
        EXPECT_EQ(dropDown->TrackBar()->Position(), position) << what;
    }
    QPoint editPoint(int x) const { return QPoint(x, dropDown->height() / 2); }
};

TEST_F(TrackBarDropDown, NewControlShowsZeroInTheDefaultRangeAndCannotBeTyped)
{
    expectState("0", 0, 10, 0, "new");
    EXPECT_EQ(dropDown->PageSize(), 2);
    EXPECT_EQ(dropDown->Frequency(), 1);
    EXPECT_FALSE(dropDown->EditorEnabled());
    EXPECT_TRUE(dropDown->DropDownEnabled());
    EXPECT_EQ(dropDown->OldText(), "0");
    // With the editor off, the key is dropped before it touches the text, so no event follows
    // either.
    type("7");
    EXPECT_EQ(dropDown->Text(), "0");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(TrackBarDropDown, WritersFollowTheTrackBarsRefusalsAndClamping)
{
    struct Step {
        const char* what;
        std::function<void(TExTrackBarDropDown&)> act;
        QString text;
        int min, max, position;
        QStringList events;
    };
    // The steps share one control and each starts from the state the last one left, so their order
    // matters: a max of -5 is refused while min is 0 and accepted once min is -10. In the last
    // step "3" is first taken as text, then pulled back to the max of -5 and rewritten, which
    // gives two OnChange, and the move from -7 to -5 gives one OnTrackChange.
    const Step steps[] = {
        {"position past max", [](auto& t) { t.SetPosition(15); }, "10", 0, 10, 10, {"OnChange", "OnTrackChange"}},
        {"same again: no rewrite", [](auto& t) { t.SetPosition(15); }, "10", 0, 10, 10, {}},
        {"max below min refused", [](auto& t) { t.SetMax(-5); }, "10", 0, 10, 10, {}},
        {"min above max refused", [](auto& t) { t.SetMin(20); }, "10", 0, 10, 10, {}},
        {"lower min", [](auto& t) { t.SetMin(-10); }, "10", -10, 10, 10, {}},
        {"max below the position moves it", [](auto& t) { t.SetMax(-5); }, "-5", -10, -5, -5,
         {"OnChange", "OnTrackChange"}},
        {"text written", [](auto& t) { t.SetText("-7"); }, "-7", -10, -5, -7, {"OnChange", "OnTrackChange"}},
        {"text outside the range", [](auto& t) { t.SetText("3"); }, "-5", -10, -5, -5,
         {"OnChange", "OnChange", "OnTrackChange"}},
    };
    for (const Step& s : steps) {
        events.clear();
        s.act(*dropDown);
        expectState(s.text, s.min, s.max, s.position, s.what);
        EXPECT_EQ(events, s.events) << s.what;
    }
}

TEST_F(TrackBarDropDown, TextSevenRaisesOnChangeThenOnTrackChange)
{
    // 7 lies inside 0 to 10, so the text needs no correction and OnChange comes once.
    dropDown->SetText("7");
    EXPECT_EQ(events, (QStringList{"OnChange", "OnTrackChange"}));
    expectState("7", 0, 10, 7, "text 7");
}

TEST_F(TrackBarDropDown, UpAndDownOnTheClosedEditStepByFrequencyButNeverPastABound)
{
    struct Case {
        int frequency, from;
        Qt::Key key;
        int to;
    };
    // Up lowers the number and Down raises it. A step that would cross a bound is dropped, not cut
    // short: 1 - 2 leaves 1 and 9 + 2 leaves 9. Landing exactly on a bound is allowed, as 3 - 3 =
    // 0 and 5 + 5 = 10 show.
    const Case cases[] = {
        {2, 1, Qt::Key_Up, 1}, {2, 9, Qt::Key_Down, 9}, {1, 5, Qt::Key_Up, 4},
        {1, 5, Qt::Key_Down, 6}, {3, 3, Qt::Key_Up, 0}, {5, 5, Qt::Key_Down, 10},
    };
    for (const Case& c : cases) {
        dropDown->SetFrequency(c.frequency);
        dropDown->SetPosition(c.from);
        key(c.key);
        EXPECT_EQ(dropDown->Position(), c.to) << c.frequency << " " << c.from << " " << c.key;
        EXPECT_EQ(dropDown->Text(), QString::number(c.to));
        EXPECT_FALSE(dropDown->DroppedDown());
    }
}

TEST_F(TrackBarDropDown, PopupHoldsTheTrackBarAtTheEditsWidth)
{
    dropDown->SetMin(-3);
    dropDown->SetPosition(-2);
    open();
    ASSERT_TRUE(dropDown->DroppedDown());
    EXPECT_EQ(form().size(), QSize(200, 50)) << "no strips, a 40-pixel bar, the minimum height";
    TTrackBar* bar = dropDown->TrackBar();
    EXPECT_EQ(bar->parentWidget(), &form());
    EXPECT_EQ(bar->Min(), -3);
    EXPECT_EQ(bar->Position(), -2);
    EXPECT_EQ(bar->PageSize(), 2);
    EXPECT_TRUE(bar->hasFocus());
}

TEST_F(TrackBarDropDown, DragFromThePressThatOpensThePopupStepsByPageSize)
{
    dropDown->SetPosition(5);
    QTest::mousePress(dropDown, Qt::LeftButton, {}, editPoint(50));
    QApplication::processEvents();
    ASSERT_TRUE(dropDown->DroppedDown()) << "the press opens the pop-up";
    struct Move {
        int x, position;
    };
    // Each move adds the pixels since the previous move divided by the PageSize of 2, with the
    // remainder lost. From 50 to 55 is 5 / 2 = 2, so 5 becomes 7; the single pixels up to 60 add 1
    // / 2 = 0 each; back to 57 is -3 / 2 = -1, which gives 6. Merging or splitting the moves would
    // change the result.
    const Move moves[] = {{55, 7}, {56, 7}, {57, 7}, {58, 7}, {59, 7}, {60, 7}, {57, 6}};
    for (const Move& m : moves) {
        QTest::mouseMove(dropDown, editPoint(m.x));
        QApplication::processEvents();
        EXPECT_EQ(dropDown->Position(), m.position) << "to x " << m.x;
        EXPECT_EQ(dropDown->TrackBar()->Position(), m.position);
    }
    QTest::mouseRelease(dropDown, Qt::LeftButton, {}, editPoint(57));
    QApplication::processEvents();
    // A drag still running would add 33 / 2 = 16 here and end at the max of 10.
    QTest::mouseMove(dropDown, editPoint(90));
    QApplication::processEvents();
    EXPECT_EQ(dropDown->Position(), 6) << "the release ends the drag";
}

TEST_F(TrackBarDropDown, DragWithPageSizeBelowOneCountsAsOne)
{
    // Zero cannot serve as the divisor of the distance, so 1 stands in for it and 3 pixels give 3
    // / 1 = 3.
    dropDown->SetPageSize(0);
    QTest::mousePress(dropDown, Qt::LeftButton, {}, editPoint(50));
    QTest::mouseMove(dropDown, editPoint(53));
    QApplication::processEvents();
    EXPECT_EQ(dropDown->Position(), 3);
}

TEST_F(TrackBarDropDown, ClickOutsideKeepsTheMovedThumbEscapeRestoresTheOpening)
{
    dropDown->SetPosition(4);  // as the grid's cell editor gives its value
    open();
    key(Qt::Key_End);
    EXPECT_EQ(dropDown->Position(), 10);
    clickOutside();
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->Position(), 10);
    EXPECT_EQ(dropDown->Text(), "10");

    // The second opening starts from 4 again while the first round ended at 10, so Escape must
    // return to the position of this opening.
    dropDown->SetPosition(4);
    open();
    key(Qt::Key_Home);
    EXPECT_EQ(dropDown->Position(), 0);
    events.clear();
    key(Qt::Key_Escape);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->Position(), 4) << "the position of the opening, not the undo text's";
    EXPECT_EQ(dropDown->Text(), "4");
    EXPECT_TRUE(events.endsWith("OnDropUp cancelled"));
}

TEST_F(TrackBarDropDown, ArrowInTheOpenTrackBarStepsTheEditThenTheTrackBar)
{
    dropDown->SetFrequency(1);
    dropDown->SetPosition(5);
    open();
    // One key press acts twice: the edit steps from 5 to 4, then the bar from 4 to 3. Down goes
    // the same way back to 5.
    key(Qt::Key_Up);
    EXPECT_EQ(dropDown->Position(), 3) << "Frequency by the edit, one line by the track bar";
    key(Qt::Key_Down);
    EXPECT_EQ(dropDown->Position(), 5);
    key(Qt::Key_Return);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->Text(), "5");
}

TEST_F(TrackBarDropDown, EmptiedEditableTextLeavesThePositionAndRaisesNothing)
{
    dropDown->SetEditorEnabled(true);
    dropDown->SetPosition(6);
    dropDown->SelectAll();
    // Deleting the selection leaves an empty text, which holds no number. It must neither throw
    // nor count as 0, so the position stays at 6 until a digit arrives.
    EXPECT_NO_THROW(key(Qt::Key_Delete));
    EXPECT_EQ(dropDown->Text(), "");
    EXPECT_EQ(dropDown->Position(), 6);
    type("8");
    EXPECT_EQ(dropDown->Position(), 8);
}

}  // namespace
