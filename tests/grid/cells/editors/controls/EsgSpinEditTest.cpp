/*
 * Drives a spin edit in its integer, float, date and time modes, mostly with synthetic keys and
 * focus events, and compares the text shown with the value read from it. Number, date and time
 * texts depend on the global format settings, so those tests hold a ScopedFormatSettings for as
 * long as they use the spin. Refused input is seen through a running beep count. Repeating buttons
 * are tested by calling the timer's handler by hand, and message boxes go to ModalSeams, so no
 * test waits for time or a user.
 */
#include "grid/cells/editors/controls/EsgSpinEdit.h"

#include "platform/core/locale/DateTimeText.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/window/Beep.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// The decimal sign is the comma and the thousands separator the point, the reverse of the English
// order.
const TFormatSettings DayFirstComma{u',', u'.', u'/', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};

using uitest::sendKey;

// Sends one key per character. Qt's key codes for Latin letters are those of the capitals, hence
// toUpper, while the event's text keeps the character as written.
void type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        sendKey(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// Sends the focus event directly, so a spin that was never shown can still run what it does on
// exit.
void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Text and value are checked apart because they may differ: an empty text stays empty but reads 0,
// and "x" stays as it is but reads the minimum of 5. Typed text may leave the range for a while;
// 150 becomes 100 on exit. Equal ends mean no range at all, so 500 can step to 501 with both at 0.
TEST(EsgSpinEdit, IntegerRangeClampsUnlessItsEndsAreEqual)
{
    struct Case {
        const char* name;
        int min, max;
        QString start;
        // 0 stands for no key.
        int keyToPress;
        bool typeThenLeave;
        QString typed;
        QString text;
        int value;
    } cases[] = {
        {"Up at the top stays", 0, 100, "100", Qt::Key_Up, false, "", "100", 100},
        {"typed 150 is the top on exit", 0, 100, "", 0, true, "150", "100", 100},
        {"empty reads 0", 0, 100, "", 0, false, "", "", 0},
        {"no clamp with equal ends", 0, 0, "500", Qt::Key_Up, false, "", "501", 501},
        {"unreadable reads the bottom", 5, 100, "x", 0, false, "", "x", 5},
        {"PageUp steps by Increment", 0, 100, "10", Qt::Key_PageUp, false, "", "11", 11},
        // a step past the whole numbers stays at their end
        {"Up at the largest whole number without a range", 0, 0, "2147483647", Qt::Key_Up, false, "", "2147483647", 2147483647},
        {"Up at the largest whole number as the top", 0, 2147483647, "2147483647", Qt::Key_Up, false, "", "2147483647", 2147483647},
        {"Down at the smallest whole number", 0, 0, "-2147483648", Qt::Key_Down, false, "", "-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        TEsgSpinEdit spin;
        spin.SetMinValue(c.min);
        spin.SetMaxValue(c.max);
        spin.SetText(c.start);
        if (c.keyToPress)
            sendKey(&spin, c.keyToPress);
        if (c.typeThenLeave) {
            type(&spin, c.typed);
            leave(&spin);
        }
        EXPECT_EQ(spin.Text(), c.text) << c.name;
        EXPECT_EQ(spin.Value(), c.value) << c.name;
    }
}

// The same minus is refused with the caret after the 1 and taken with it in front, so the caret
// decides, not the character.
TEST(EsgSpinEdit, MinusOnlyAtTheStart)
{
    TEsgSpinEdit spin;
    spin.SetMinValue(-100);
    spin.SetText("12");
    spin.SetSelStart(1);
    // The count runs on across tests, so only the difference from this starting point means
    // anything.
    const int beeps = platform::BeepCount();
    type(&spin, "-");
    EXPECT_EQ(spin.Text(), "12");
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
    spin.SetSelStart(0);
    type(&spin, "-");
    EXPECT_EQ(spin.Text(), "-12");
    type(&spin, "a");
    EXPECT_EQ(spin.Text(), "-12") << "letters never go into an integer spin";
}

// The steps build on one another, as each key leaves the caret where the next one is typed. The 0
// brings "1,5" to its two decimals, so the 7 behind it is one too many. A comma at the start is
// refused because the text already has one, but it is accepted once that one is selected.
TEST(EsgSpinEdit, FloatWithPrecisionAndDecimalComma)
{
    platform::ScopedFormatSettings locale(DayFirstComma);
    TEsgSpinEdit spin;
    spin.SetSpinType(sptFloat);
    spin.SetPrecision(2);
    spin.SetText("1,5");
    spin.SetSelStart(3);
    type(&spin, "0");
    EXPECT_EQ(spin.Text(), "1,50") << "a second decimal is taken";
    int beeps = platform::BeepCount();
    type(&spin, "7");
    EXPECT_EQ(spin.Text(), "1,50") << "a third decimal is refused";
    spin.SetSelStart(0);
    type(&spin, ",");
    EXPECT_EQ(spin.Text(), "1,50");
    EXPECT_EQ(platform::BeepCount(), beeps + 2) << "each refusal beeps";
    spin.SetSelStart(1);
    spin.SetSelLength(1);
    type(&spin, ",");
    EXPECT_EQ(spin.Text(), "1,50") << "the selected comma is replaced";
    // Read again so that the two earlier refusals are not counted here.
    beeps = platform::BeepCount();
    type(&spin, ".");
    EXPECT_EQ(spin.Text(), "1,.50") << "the thousands separator stays as typed, for Enter to refuse";
    EXPECT_EQ(platform::BeepCount(), beeps);

    spin.SetText("1,50");
    // PageUp moves a float by 1 and the arrow key by 0.1, both from 1,50.
    sendKey(&spin, Qt::Key_PageUp);
    EXPECT_EQ(spin.Text(), "2,50");
    spin.SetText("1,50");
    sendKey(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "1,60");
}

// A float spin reads what it writes in every locale: where the locale's
// decimal sign is neither "," nor "." (fa_IR, ar_EG: U+066B) it writes ","
// as every number of the program, and reads the locale's own sign typed by
// the user too; a step starts from the value shown, never from 0.
TEST(EsgSpinEdit, FloatSpinReadsWhatItWritesInEveryLocale)
{
    const struct {
        const char* locale;
        const char* written;
        const char* stepped;
        const char* typed;
    } cases[] = {
        {"fa_IR", "1,50", "1,60", "2\u066B25"},
        {"ar_EG", "1,50", "1,60", "2\u066B25"},
        {"de_DE", "1,50", "1,60", "2,25"},
        {"en_US", "1.50", "1.60", "2.25"},
        {"sv_SE", "1,50", "1,60", "2,25"},
    };
    for (const auto& c : cases) {
        // Made anew in each pass; its destructor puts the former settings back before the next
        // locale is set.
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        TEsgSpinEdit spin;
        spin.SetSpinType(sptFloat);
        spin.SetPrecision(2);
        spin.SetFloatValue(1.5);
        EXPECT_EQ(spin.Text().toStdString(), c.written) << c.locale;
        EXPECT_DOUBLE_EQ(spin.FloatValue(), 1.5) << c.locale;
        // False asks for the small step, here 0.1; true, used further down, asks for the step of
        // 1.
        spin.IncrementValue(false);
        EXPECT_EQ(spin.Text().toStdString(), c.stepped) << c.locale;
        spin.SetText(QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(spin.FloatValue(), 2.25) << c.locale << " typed " << c.typed;
    }
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(l));
        TEsgSpinEdit spin;
        spin.SetSpinType(sptFloat);
        // Precision 0 must not round: 12.25 has to read back in full there too.
        for (const int precision : {0, 2}) {
            spin.SetPrecision(precision);
            spin.SetFloatValue(12.25);
            EXPECT_DOUBLE_EQ(spin.FloatValue(), 12.25) << l.name().toStdString() << " " << spin.Text().toStdString();
            spin.DecrementValue(true);
            EXPECT_DOUBLE_EQ(spin.FloatValue(), 11.25) << l.name().toStdString() << " " << spin.Text().toStdString();
        }
    }
}

// Both minimums are set, to different numbers, to show that the float mode uses its own 2.5 and
// not the integer 7.
TEST(EsgSpinEdit, UnreadableFloatReadsTheFloatMinimum)
{
    TEsgSpinEdit spin;
    spin.SetSpinType(sptFloat);
    spin.SetMinValue(7);
    spin.SetMinFloatValue(2.5);
    spin.SetText("abc");
    EXPECT_EQ(spin.FloatValue(), 2.5);
}

// Each mode of stepping has its own edge. A day step carries into the next month, from 31/01 to
// 01/02. Month and year steps keep the day if they can and otherwise fall back to the last day of
// the month: 31/01 gives 28/02, and 29/02/2024 a year on gives 28/02/2025.
TEST(EsgSpinEdit, DateStepsTheFieldUnderTheCaret)
{
    platform::ScopedFormatSettings locale(DayFirstComma);
    struct Case {
        const char* start;
        // Selects the field: 0 and 1 lie in the day, 4 in the month and 8 in the year of
        // dd/mm/yyyy.
        int caret;
        int keyToPress;
        const char* text;
    } cases[] = {
        {"31/01/2023", 1, Qt::Key_Up, "01/02/2023"},
        {"31/01/2023", 4, Qt::Key_Up, "28/02/2023"},
        {"31/03/2023", 4, Qt::Key_Down, "28/02/2023"},
        {"15/06/2023", 8, Qt::Key_Up, "15/06/2024"},
        {"29/02/2024", 8, Qt::Key_Up, "28/02/2025"},
        {"01/01/2024", 0, Qt::Key_Down, "31/12/2023"},
        // the calendar's ends: a step past them stays at the end
        {"31/12/9999", 0, Qt::Key_Up, "31/12/9999"},
        {"31/12/9999", 4, Qt::Key_Up, "31/12/9999"},
        {"31/12/9999", 8, Qt::Key_Up, "31/12/9999"},
        {"01/01/0001", 0, Qt::Key_Down, "01/01/0001"},
        {"01/01/0001", 4, Qt::Key_Down, "01/01/0001"},
        {"01/01/0001", 8, Qt::Key_Down, "01/01/0001"},
    };
    for (const Case& c : cases) {
        TEsgSpinEdit spin;
        spin.SetSpinType(sptDate);
        spin.SetText(c.start);
        spin.SetSelStart(c.caret);
        sendKey(&spin, c.keyToPress);
        EXPECT_EQ(spin.Text(), c.text) << c.start << " caret " << c.caret;
        // If the caret moved, a second key press could step a different field.
        EXPECT_EQ(spin.SelStart(), c.caret) << "the caret stays";
    }
}

// The hour wraps without touching the minutes: 23:30 up is 00:30, and down again is 23:30. The
// caret then picks seconds at 7 and minutes at 4.
TEST(EsgSpinEdit, TimeWrapsAroundMidnight)
{
    platform::ScopedFormatSettings locale(DayFirstComma);
    TEsgSpinEdit spin;
    spin.SetSpinType(sptTime);
    spin.SetText("23:30:00");
    spin.SetSelStart(0);
    sendKey(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "00:30:00");
    sendKey(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.Text(), "23:30:00");
    spin.SetSelStart(7);
    sendKey(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.Text(), "23:30:01") << "the caret in the seconds steps seconds";
    spin.SetSelStart(4);
    sendKey(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.Text(), "23:29:01");

    spin.SetShowSeconds(false);
    spin.SetText("9:05");
    spin.SetSelStart(0);
    sendKey(&spin, Qt::Key_Up);
    // The hour grows from one digit to two here, so the text gets longer during the step.
    EXPECT_EQ(spin.Text(), "10:05") << "without seconds the text reads h:nn";
}

// The date and time spins read what they write in every locale, with and
// without seconds, on the locale's own clock; a step moves the value read.
TEST(EsgSpinEdit, DateAndTimeSpinsReadWhatTheyWriteInEveryLocale)
{
    // The 15th cannot be mistaken for a month, and 13:45 read without its afternoon mark would
    // come back as 1:45, so a mix-up of either kind fails the comparison. The time has no seconds,
    // so hiding them loses nothing.
    TDateTime day = 0, time = 0, hour = 0;
    platform::TryEncodeDate(2023, 3, 15, day);
    platform::TryEncodeTime(13, 45, 0, 0, time);
    platform::TryEncodeTime(1, 0, 0, 0, hour);
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(l));
        const std::string name = l.name().toStdString();
        TEsgSpinEdit spin;
        spin.SetSpinType(sptDate);
        spin.SetDateValue(day);
        EXPECT_EQ(spin.DateValue(), day) << name << " " << spin.Text().toStdString();
        spin.SetSpinType(sptTime);
        for (const bool seconds : {true, false}) {
            spin.SetShowSeconds(seconds);
            spin.SetTimeValue(time);
            // Times are fractions of a day, and 1e-9 of a day is less than a tenth of a
            // millisecond.
            EXPECT_NEAR(spin.TimeValue(), time, 1e-9) << name << " " << spin.Text().toStdString();
            // Puts the caret at the end of the hour field. Position 0 would not do in every
            // locale, since a day-half designator may stand before the hour.
            spin.SetSelStart(spin.Text().indexOf(FormatSettings().TimeSeparator));
            spin.IncrementValue(false);
            EXPECT_NEAR(spin.TimeValue(), time + hour, 1e-9) << name << " " << spin.Text().toStdString();
        }
    }
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    TEsgSpinEdit spin;
    spin.SetSpinType(sptTime);
    spin.SetShowSeconds(false);
    spin.SetTimeValue(time);
    EXPECT_EQ(spin.Text(), "1:45 PM") << "without seconds the 12-hour clock keeps its designator";
}

TEST(EsgSpinEdit, ReadOnlyStepBeepsAndKeepsTheValue)
{
    TEsgSpinEdit spin;
    spin.SetText("5");
    spin.SetReadOnly(true);
    const int beeps = platform::BeepCount();
    spin.IncrementValue(false);
    EXPECT_EQ(spin.Text(), "5");
    EXPECT_EQ(platform::BeepCount(), beeps + 1);
}

void press(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A release event carries the buttons still held after it, hence NoButton in the second place.
void release(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Pressing steps once and arms the timer at 400 ms; the first tick shortens it to 100. One press
// and three ticks make 4, and releasing stops the timer without a further step.
TEST(EsgSpinEdit, HeldSpinButtonRepeats)
{
    TEsgSpinEdit spin;
    spin.SetText("0");
    TExTimerSpeedButton* up = spin.Button()->UpButton();
    press(up);
    EXPECT_EQ(spin.Value(), 1) << "a step at once";
    TTimer* timer = up->RepeatTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 400);
    // Calling the handler directly replaces the wait for a real tick.
    timer->OnTimer(timer);
    EXPECT_EQ(spin.Value(), 2) << "one at 400 ms";
    EXPECT_EQ(timer->Interval(), 100);
    timer->OnTimer(timer);
    timer->OnTimer(timer);
    EXPECT_EQ(spin.Value(), 4) << "then one every 100 ms";
    release(up);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(spin.Value(), 4) << "the release does not click again";

    press(spin.Button()->DownButton());
    release(spin.Button()->DownButton());
    EXPECT_EQ(spin.Value(), 3);
}

// Lets the first click through and throws on the second, before the inherited step runs, so the
// value stays at what the first click made it.
class FaultySpin : public TEsgSpinEdit {
public:
    int clicks = 0;
    void UpClick(TObject* Sender) override
    {
        if (++clicks == 2)
            throw Exception(QStringLiteral("step failed"));
        TEsgSpinEdit::UpClick(Sender);
    }
};

// The press is the first click and the tick the second, which throws. The exception must end
// inside the timer's handling: the repeat stops, the button comes up and the text of the exception
// appears in a message box.
TEST(EsgSpinEdit, FaultOfARepeatedClickStopsTheRepeatAndShowsABox)
{
    platform::ModalSeams seams;
    // The answer is set before the fault, because the box is shown during the tick below.
    seams.AnswerMessage(mrOk);
    FaultySpin spin;
    TExTimerSpeedButton* up = spin.Button()->UpButton();
    press(up);
    up->RepeatTimer()->OnTimer(up->RepeatTimer());
    EXPECT_FALSE(up->RepeatTimer()->Enabled());
    EXPECT_FALSE(up->isDown());
    ASSERT_EQ(seams.Messages().size(), 1u);
    EXPECT_TRUE(seams.Messages().front().contains("step failed"));
    EXPECT_EQ(spin.Value(), 1);
}

// With 15 for the buttons, the right edge is 100 - 15 - 5 = 80 in one form and 100 - 15 - 2 = 83
// in the other. The bottom is one more than the height of 20 in both.
TEST(EsgSpinEdit, FormattingRectEndsBeforeTheButtons)
{
    EXPECT_EQ(SpinEditFormattingRect(100, 20, 15, false), (TRect{3, 3, 80, 21}));
    EXPECT_EQ(SpinEditFormattingRect(100, 20, 15, true), (TRect{0, 0, 83, 21}));
}

// The buttons' left edge comes to 84 and their height to 23. The upper button gets half of that in
// whole pixels, 11.
TEST(EsgSpinEdit, ButtonsSitAtTheRightEdgeOfABorderlessEdit)
{
    TEsgSpinEdit spin;
    spin.SetBorderStyle(bsEditNone);
    spin.SetBounds(0, 0, 100, 24);
    spin.show();
    EXPECT_EQ(spin.Button()->Left(), 100 + 4 - 15 - 5);
    EXPECT_EQ(spin.Button()->Height(), 24 + 4 - 5);
    EXPECT_EQ(spin.Button()->UpButton()->height(), 23 / 2);
}

// A transparent pair of buttons lets the edit's colour show around their
// arrows until the mouse is over one.
TEST(EsgSpinEdit, SpinTransparentShowsTheEditAroundTheArrows)
{
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        TEsgSpinEdit spin;
        spin.SetColor(clYellow);
        spin.SetBounds(0, 0, 100, 24);
        spin.show();
        // Remembered because switching the transparency must not change the size of the edit.
        const int width = spin.Width();
        spin.SetSpinTransparent(transparent);
        EXPECT_EQ(spin.SpinTransparent(), transparent);
        EXPECT_EQ(spin.Width(), width);
        EXPECT_EQ(spin.Button()->UpButton()->Transparent(), transparent);
        EXPECT_EQ(spin.Button()->DownButton()->Transparent(), transparent);
        const QImage image = spin.grab().toImage();
        // A point near the corner of the button pair, clear of the arrows, mapped into the edit's
        // coordinates for the grabbed image. It is yellow exactly when the buttons are
        // transparent.
        const QPoint corner = spin.Button()->mapTo(&spin, QPoint(2, 2));
        EXPECT_EQ(QColor(image.pixel(corner)) == QColor(Qt::yellow), transparent);
    }
}

}  // namespace
