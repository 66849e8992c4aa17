/*
 * Tests a time drop-down made of a masked edit, a pop-up with a clock face and an optional time
 * picker below that face. The time is changed from code, by stepping keys, by typing, by clicks on
 * the face and in the time picker, then compared with the shown text. While the pop-up is open the
 * parts follow one another; an accepted closing keeps the result and Escape restores the earlier
 * time. A counter on OnTimeChange separates steps and clicks, which are reported, from SetTime and
 * typing, which are not.
 */
#include "grid/dropdown/watch/ExTimePickerDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/watch/ExWatch.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using dropdowntest::FakeScreens;
using dropdowntest::TypeKey;
using watchtime::DecodeTime;
using watchtime::EncodeTime;

namespace {

// Turns a time into fixed two-digit fields such as "05:06:07". Comparing whole fields avoids
// comparing fractions of a day, and milliseconds are left out.
QString hms(TDateTime t)
{
    int h, m, s, ms;
    DecodeTime(t, h, m, s, ms);
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// Copies the current settings and fixes only the time separator, so the expected texts do not
// depend on the machine's locale.
TFormatSettings withColon()
{
    TFormatSettings s = FormatSettings();
    s.TimeSeparator = u':';
    return s;
}

// A shown window with one time drop-down at (100, 50) on an 800 x 800 screen.
class TimePicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetScreenFactsForTesting(std::make_shared<FakeScreens>(std::vector<TRect>{{0, 0, 800, 800}}));
        window.setGeometry(0, 0, 800, 800);
        // The window is the parent, so Qt deletes the picker together with it.
        picker = new TExTimePickerDropDown(&window);
        picker->move(100, 50);
        picker->OnTimeChange = [this](TObject*) { ++timeChanges; };
        window.show();
        QApplication::setActiveWindow(&window);
        picker->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { platform::SetScreenFactsForTesting(nullptr); }
    // Sends the key straight to the edit even while the pop-up is open; popupKey is the one that
    // goes through the pop-up.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(picker, k, mods);
        QApplication::processEvents();
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(picker, *c);
        QApplication::processEvents();
    }
    void open()
    {
        picker->ShowDropDown();
        QApplication::processEvents();
    }
    // A key pressed while the pop-up is the active window.
    void popupKey(Qt::Key k) { TypeKey(*picker->DropDownForm(), k); }
    void clickWatch(QPoint at) { testsupport::Click(picker->Watch(), at); }

    // Declared before the window: the settings are in force when the picker is created and are put
    // back only after the window and its child are gone.
    platform::ScopedFormatSettings colon{withColon()};
    QWidget window;
    TExTimePickerDropDown* picker = nullptr;
    int timeChanges = 0;
};

TEST_F(TimePicker, ANewDropDownShowsMidnight)
{
    EXPECT_EQ(picker->displayText(), "00:00:00");
    EXPECT_EQ(picker->Time(), 0.0);
    EXPECT_FALSE(picker->EditorEnabled());
    EXPECT_EQ(picker->EditMask(), "!90:00:00;1; ");
}

TEST_F(TimePicker, TheTextFollowsTimeAndShowSeconds)
{
    picker->SetTime(EncodeTime(14, 5, 33, 0));
    EXPECT_EQ(picker->displayText(), "14:05:33");
    picker->SetShowSeconds(false);
    EXPECT_EQ(picker->displayText(), "14:05");
    EXPECT_EQ(hms(picker->Time()), "14:05:33") << "the value keeps its seconds";
    EXPECT_EQ(picker->EditMask(), "!90:00;1; ");
    picker->SetShowSeconds(true);
    EXPECT_EQ(picker->displayText(), "14:05:33");
    // Neither SetTime nor a change of the format counts as a time change, unlike the stepping keys
    // and the Change methods.
    EXPECT_EQ(timeChanges, 0);
}

TEST_F(TimePicker, TheLocalesSeparatorIsUsed)
{
    TFormatSettings dot = withColon();
    dot.TimeSeparator = u'.';
    // Must stand before the second control, which then builds its text with the dot; it also
    // outlives that control, since locals are destroyed in reverse order.
    const platform::ScopedFormatSettings scoped(dot);
    TExTimePickerDropDown other(&window);
    other.SetTime(EncodeTime(7, 8, 9, 0));
    EXPECT_EQ(other.displayText(), "07.08.09");
}

TEST_F(TimePicker, UpAndDownStepTheFieldUnderTheCaret)
{
    struct Case {
        int h, m, s, caret;
        Qt::Key key;
        const char* expected;
    };
    // Up lowers the field and Down raises it. A field wraps within itself and carries nothing
    // over: Up on the seconds of 00:00:00 gives 00:00:59, and Down on hour 23 gives 00. Carets
    // before the first separator mean the hour, 3 to 5 the minute, from 6 on the second.
    const Case cases[] = {
        {0, 0, 0, 6, Qt::Key_Up, "00:00:59"},   {0, 0, 59, 7, Qt::Key_Down, "00:00:00"},
        {23, 0, 0, 2, Qt::Key_Down, "00:00:00"}, {0, 5, 0, 0, Qt::Key_Up, "23:05:00"},
        {1, 0, 0, 3, Qt::Key_Up, "01:59:00"},    {1, 30, 0, 5, Qt::Key_Down, "01:31:00"},
    };
    picker->SetEditorEnabled(true);  // as the grid's editor has it; otherwise the edit takes no keys
    for (const Case& c : cases) {
        picker->SetTime(EncodeTime(c.h, c.m, c.s, 0));
        // Cleared after SetTime, so the expected 1 belongs to the key alone.
        timeChanges = 0;
        picker->SetSelStart(c.caret);
        // The masked edit keeps the caret off the separators: 2 reads as 1.
        const int caret = picker->SelStart();
        key(c.key);
        EXPECT_EQ(hms(picker->Time()), QString(c.expected)) << c.caret;
        EXPECT_EQ(picker->displayText(), QString(c.expected));
        EXPECT_EQ(timeChanges, 1) << c.caret;
        EXPECT_EQ(picker->SelStart(), caret) << "the caret stays";
    }
}

TEST_F(TimePicker, AltDownOpensAndAltUpCloses)
{
    // The editor is still off here, so these two keys must work even where the edit takes no
    // typing.
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(picker->DroppedDown());
    EXPECT_EQ(picker->Time(), 0.0) << "Alt+Down steps nothing";
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(timeChanges, 0);
}

TEST_F(TimePicker, TypingACompleteTimeSetsIt)
{
    picker->SetEditorEnabled(true);
    picker->SetShowSeconds(false);
    picker->SetSelStart(0);
    // The mask moves the caret over the separator, so four digits fill both fields.
    type("0930");
    EXPECT_EQ(picker->displayText(), "09:30");
    EXPECT_EQ(hms(picker->Time()), "09:30:00");
    EXPECT_EQ(timeChanges, 0) << "typing raises no time change";

    picker->SetSelStart(0);
    type("1000");
    EXPECT_EQ(picker->displayText(), "10:00");
    EXPECT_EQ(hms(picker->Time()), "10:00:00");

    picker->SetSelStart(0);
    // One digit replaces the first character of "10:00", and "20:00" is already a complete time,
    // so the value changes before the second digit comes.
    type("2");
    EXPECT_EQ(hms(picker->Time()), "20:00:00");
    type("5");
    EXPECT_EQ(picker->displayText(), "25:00") << "the typed text stays";
    EXPECT_EQ(hms(picker->Time()), "20:00:00") << "an hour above 23 is refused";
    // Position 3 is the first digit of the minute. The text turns into "25:70", wrong in both
    // fields, and the last accepted time stays.
    picker->SetSelStart(3);
    type("7");
    EXPECT_EQ(picker->displayText(), "25:70");
    EXPECT_EQ(hms(picker->Time()), "20:00:00");
    EXPECT_EQ(timeChanges, 0);

    picker->SetShowSeconds(true);
    picker->SetSelStart(0);
    type("093015");
    EXPECT_EQ(picker->displayText(), "09:30:15");
    EXPECT_EQ(hms(picker->Time()), "09:30:15");
    picker->SetSelStart(6);
    // The first digit already makes "75" with the 5 that stands there, so the value is refused
    // from the first key on.
    type("75");
    EXPECT_EQ(picker->displayText(), "09:30:75");
    EXPECT_EQ(hms(picker->Time()), "09:30:15") << "a second above 59 is refused";
}

TEST_F(TimePicker, ParsingTheShownText)
{
    struct Case {
        const char* text;
        bool seconds;
        TTypedTime::Result result;
        int h, m, s;
    };
    // Once trimmed, the text needs exactly five characters, or eight with seconds, with digits or
    // inner blanks around the separators; anything else is Ignored. "1::30" has the right length
    // but a separator where a digit belongs. Only a well-formed text is checked for range, and
    // OutOfRange still carries the fields as read, such as hour 25.
    const Case cases[] = {
        {"09:30", false, TTypedTime::Valid, 9, 30, 0},
        {" 9:30", false, TTypedTime::Ignored, 0, 0, 0},     // four characters once trimmed
        {"09:3 ", false, TTypedTime::Ignored, 0, 0, 0},
        {"0 :30", false, TTypedTime::Valid, 0, 30, 0},      // a blank inside counts as zero
        {"25:00", false, TTypedTime::OutOfRange, 25, 0, 0},
        {"10:60", false, TTypedTime::OutOfRange, 10, 60, 0},
        {"09:30", true, TTypedTime::Ignored, 0, 0, 0},
        {"09:30:15", true, TTypedTime::Valid, 9, 30, 15},
        {"09:30:15", false, TTypedTime::Ignored, 0, 0, 0},
        {"09:30:61", true, TTypedTime::OutOfRange, 9, 30, 61},
        {"0930015", true, TTypedTime::Ignored, 0, 0, 0},
        {"09:3a:15", true, TTypedTime::Ignored, 0, 0, 0},
        {"a9:30", false, TTypedTime::Ignored, 0, 0, 0},
        {"", false, TTypedTime::Ignored, 0, 0, 0},
        {"12345", false, TTypedTime::Ignored, 0, 0, 0},
        {"1::30", false, TTypedTime::Ignored, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TTypedTime t = ParseTypedTime(QString::fromLatin1(c.text), u':', c.seconds);
        EXPECT_EQ(t.result, c.result) << c.text;
        // The fields mean something only if the text was well formed, so they are not compared for
        // Ignored.
        if (t.result != TTypedTime::Ignored) {
            EXPECT_EQ(t.Hour, c.h) << c.text;
            EXPECT_EQ(t.Minute, c.m) << c.text;
            EXPECT_EQ(t.Second, c.s) << c.text;
        }
    }
}

TEST_F(TimePicker, ChangeRefusesTheSameValueAndValuesOutOfRange)
{
    picker->SetTime(EncodeTime(5, 6, 7, 0));
    // Four calls without effect: 5 and 7 are the present hour and second, 24 and 60 lie one above
    // the highest hour and minute. The 59 further down is the highest minute and is taken.
    picker->ChangeHour(5);
    picker->ChangeHour(24);
    picker->ChangeMinute(60);
    picker->ChangeSecond(7);
    EXPECT_EQ(timeChanges, 0);
    EXPECT_EQ(hms(picker->Time()), "05:06:07");
    picker->ChangeMinute(59);
    EXPECT_EQ(hms(picker->Time()), "05:59:07");
    EXPECT_EQ(timeChanges, 1);
}

TEST_F(TimePicker, ThePopupHoldsTheWatchAndOptionallyATimePicker)
{
    open();
    ASSERT_TRUE(picker->DroppedDown());
    EXPECT_EQ(picker->DropDownForm()->size(), QSize(170, 172));
    // The time picker is not created until a pop-up needs it, so callers must expect null before
    // that.
    EXPECT_EQ(picker->TimePicker(), nullptr);
    platform::SaveScreenshot(*picker->DropDownForm(), QStringLiteral("time_popup"));
    // False means not cancelled, so this closes like an acceptance.
    picker->HideDropDown(false);

    picker->SetShowTimePicker(true);
    open();
    ASSERT_NE(picker->TimePicker(), nullptr);
    EXPECT_EQ(picker->DropDownForm()->height(), 172 + picker->TimePicker()->height());
    EXPECT_EQ(picker->TimePicker()->Format(), "hh:nn:ss");
    platform::SaveScreenshot(*picker->DropDownForm(), QStringLiteral("time_popup_with_picker"));
    picker->HideDropDown(false);

    // Switched off while closed and applied at the next opening. The time picker object remains
    // and is only hidden, which is why it can still be asked for its visibility below.
    picker->SetShowTimePicker(false);
    open();
    EXPECT_EQ(picker->DropDownForm()->size(), QSize(170, 172));
    EXPECT_FALSE(picker->TimePicker()->isVisible());
}

TEST_F(TimePicker, PageAndArrowKeysInThePopupGoToTheWatch)
{
    picker->SetEditorEnabled(true);  // an edit that takes Up and Down itself
    // Without animation the hands arrive at once, so the time can be read right after the key.
    picker->SetAnimation(false);
    picker->SetTime(EncodeTime(10, 0, 0, 0));
    open();
    popupKey(Qt::Key_PageUp);
    EXPECT_EQ(hms(picker->Watch()->Time()), "11:00:00");
    EXPECT_EQ(hms(picker->Time()), "11:00:00") << "the value follows the watch while open";
    popupKey(Qt::Key_Up);
    popupKey(Qt::Key_Down);
    EXPECT_EQ(hms(picker->Time()), "11:00:00") << "Up and Down reach neither the edit nor the watch";
    popupKey(Qt::Key_PageDown);
    popupKey(Qt::Key_PageDown);
    EXPECT_EQ(hms(picker->Time()), "09:00:00");
    // An Up and a Down would cancel out in the value, but the edit reports each step it makes, so
    // a count of zero shows that it took neither key.
    EXPECT_EQ(timeChanges, 0);
}

TEST_F(TimePicker, AnAcceptedClosingTakesTheWatchsTime)
{
    open();
    TExWatch* watch = picker->Watch();
    ASSERT_NE(watch, nullptr);
    const watchgeo::TWatchGeometry g = watch->Geometry();
    // Right of the centre at the same height and three quarters of the radius out, so the click
    // falls inside the face in the direction of 3.
    clickWatch(QPoint(g.cx + g.r * 3 / 4, g.cy));  // three o'clock
    // Animation is left on here, so the hand needs timer ticks to arrive. Calling the handler
    // directly avoids waiting for real time, and the limit of 50 keeps the test from hanging if
    // the timer never stops.
    for (int i = 0; i < 50 && watch->AnimationTimer()->Enabled(); ++i)
        watch->AnimationTimer()->OnTimer(watch->AnimationTimer());
    popupKey(Qt::Key_Return);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(hms(picker->Time()), "03:00:00");
    EXPECT_EQ(picker->displayText(), "03:00:00");
}

TEST_F(TimePicker, EscapePutsTheWatchBack)
{
    picker->SetAnimation(false);
    picker->SetTime(EncodeTime(8, 15, 0, 0));
    open();
    TExWatch* watch = picker->Watch();
    const watchgeo::TWatchGeometry g = watch->Geometry();
    clickWatch(QPoint(g.cx + g.r * 3 / 4, g.cy));
    clickWatch(QPoint(g.Face.Right + 3, g.cy - 1));  // outside the face: a minute
    // Makes sure the clicks really moved the watch; otherwise the checks after Escape would pass
    // without anything being restored.
    EXPECT_NE(hms(watch->Time()), "08:15:00");
    popupKey(Qt::Key_Escape);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(hms(picker->Time()), "08:15:00");
    EXPECT_EQ(hms(watch->Time()), "08:15:00");
    EXPECT_EQ(picker->displayText(), "08:15:00");
}

TEST_F(TimePicker, WatchAndTimePickerKeepInStep)
{
    picker->SetAnimation(false);
    picker->SetShowTimePicker(true);
    picker->SetTime(EncodeTime(1, 0, 0, 0));
    open();
    TExWatch* watch = picker->Watch();
    TDateTimePicker* timePicker = picker->TimePicker();
    ASSERT_NE(timePicker, nullptr);
    const watchgeo::TWatchGeometry g = watch->Geometry();
    clickWatch(QPoint(g.cx + g.r * 3 / 4, g.cy));
    EXPECT_EQ(hms(timePicker->DateTime()), "03:00:00") << "a hand change moves the time picker";
    EXPECT_EQ(timeChanges, 1);

    timePicker->setFocus();
    // Field 0 is the hour. In the time picker Up raises it, from 3 to 4, whereas Up in the
    // drop-down's own edit lowers a field.
    timePicker->SelectField(0);
    QTest::keyClick(timePicker, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(hms(watch->Time()), "04:00:00") << "a time picker edit moves the hands";
    // The value is read after an accepted closing, so the time picker's edit must have reached it
    // by way of the pop-up.
    picker->HideDropDown(false);
    EXPECT_EQ(hms(picker->Time()), "04:00:00");
}

TEST_F(TimePicker, TheLookStyleReachesTheWatchLook)
{
    EXPECT_EQ(picker->WatchAppearance()->BackgroundColor(), 0xFFEFE3u) << "the base's Luna style";
    picker->SetComponentStyle(tsOffice2003Blue);
    EXPECT_EQ(picker->WatchAppearance()->BackgroundColor(), 0xFFD2AFu);
    picker->SetComponentStyle(tsOffice2007Luna);
    // Going back to a Luna style must replace the blue colour set in between and bring back the
    // one of the start.
    EXPECT_EQ(picker->WatchAppearance()->BackgroundColor(), 0xFFEFE3u);
    EXPECT_EQ(picker->WatchAppearance()->HourPointer(), 0x723708u);
    open();
    // The watch has an appearance of its own, apart from the drop-down's, so it is checked only
    // once the pop-up is open.
    EXPECT_EQ(picker->Watch()->Appearance()->HourPointer(), 0x723708u) << "copied at the opening";
}

}  // namespace
