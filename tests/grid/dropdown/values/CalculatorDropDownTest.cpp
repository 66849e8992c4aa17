/*
 * Checks the calculator drop-down by clicking its buttons and typing into its edit. A fixture
 * fixes the separators, then click opens the pop-up if needed and presses buttons by caption, and
 * the tests read the result from Text or Value. Clicks and keys feed the same calculation, so a
 * test may mix them. The pending operation and the memory outlive the pop-up, which is why table
 * tests call make before each case. The later tests cover layout, colours and locales.
 */
#include "tests/grid/dropdown/values/ValuesFixture.h"

#include "grid/dropdown/values/ButtonPanel.h"
#include "grid/dropdown/values/CalculatorDropDown.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>

#include <cmath>
#include <functional>

using namespace dropdowntest;

namespace {

// Fixes "." and "," as separators so that results such as "1,234,567.00" do not depend on the
// machine's locale. The locale tests put their own settings on top.
class CalculatorDropDown : public ValuesFixture<TExCalculatorDropdown> {
protected:
    void SetUp() override
    {
        TFormatSettings s = FormatSettings();
        s.DecimalSeparator = u'.';
        s.ThousandSeparator = u',';
        // The settings are in force before the base step builds the drop-down.
        separators = std::make_unique<platform::ScopedFormatSettings>(s);
        ValuesFixture::SetUp();
    }
    void TearDown() override
    {
        // Runs in the reverse order of SetUp, so the widgets are taken down while the fixed
        // separators still apply.
        ValuesFixture::TearDown();
        separators.reset();
    }
    TCustomButtonPanel& panel() { return *dropDown->ButtonPanel(); }
    // Finds a button by its caption. The "ON" button has a blank caption, so that name is turned
    // into an empty one first. An unknown caption records a failure and gives -1.
    int indexOf(const QString& caption)
    {
        const QString c = caption == "ON" ? QString() : caption;
        for (int i = 0; i < panel().Buttons()->Count(); ++i)
            if (panel().Buttons()->Items(i)->Caption() == c)
                return i;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return -1;
    }
    QPoint centre(int index)
    {
        const TRect r = panel().Buttons()->Items(index)->GetRect();
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // Clicks the buttons named by the blank-separated captions ("ON" for the
    // blank top-left one) on the open pop-up.
    void click(const QString& captions)
    {
        // The pop-up is opened only when closed, so two calls in a row continue one calculation;
        // opening again would start a new number.
        if (!dropDown->DroppedDown())
            open();
        for (const QString& c : captions.split(u' ', Qt::SkipEmptyParts)) {
            QTest::mouseClick(&panel(), Qt::LeftButton, {}, centre(indexOf(c)));
            // Each click is fully handled before the next button is looked up.
            QApplication::processEvents();
        }
    }
    // Held by pointer so that SetUp and TearDown decide when the settings apply.
    std::unique_ptr<platform::ScopedFormatSettings> separators;
};

TEST_F(CalculatorDropDown, ClickedSequencesEvaluateLeftToRight)
{
    struct Case {
        QString clicks;
        QString shown;
    };
    // Operators have no precedence: 2 + 3 * 4 is (2 + 3) * 4 = 20. A percentage is taken of the
    // first operand: 200 + 10 % shows 20, and = then gives 220. A second = does not repeat the
    // operation. MS and +/- leave the number open, so a following digit is appended (52, -53).
    // After an error the next entry starts from 0.
    const Case cases[] = {
        {"1 2 + 3 =", "15.00"},
        {"1 2 + 3 = =", "15.00"},
        {"2 + 3 * 4 =", "20.00"},
        {"9 - 4 - 2 =", "3.00"},
        {"8 / 0 =", "Error"},
        {"8 / 0 = 5 + 1 =", "6.00"},
        {"9 sqrt", "3.00"},
        {"4 +/- sqrt", "Error"},
        {"0 1/x", "Error"},
        {"4 1/x", "0.25"},
        {"2 0 0 + 1 0 %", "20.00"},
        {"2 0 0 + 1 0 % =", "220.00"},
        {"+ . 5", "0.50"},
        {"5 +/- 3", "-53.00"},
        {"1 . 2 5", "1.25"},
        {"5 MS C MR", "5.00"},
        {"5 MS 2", "52.00"},
        {"5 MS C 2 M+ C MR", "7.00"},
        {"5 MS MC MR", "0.00"},
        {"1 2 . 5 Back", "12.00"},
        {"5 Back", "0.00"},
        {"5 + 3 Back", "3.00"},
        {"7 ON", "0.00"},
        {"7 + ON 2 =", "2.00"},
        {"7 + CE 2 =", "2.00"},
        {"8 / 0 = . 5", "0.50"},
        {"8 / 0 = +/-", "0.00"},
        {"8 / 0 = MS MR", "0.00"},
    };
    for (const Case& c : cases) {
        // A fresh drop-down for each case keeps the memory, the pending operation and the modified
        // flag of one case out of the next.
        make();
        click(c.clicks);
        EXPECT_EQ(dropDown->Text(), c.shown) << c.clicks.toStdString();
        EXPECT_TRUE(dropDown->DroppedDown()) << c.clicks.toStdString();
        EXPECT_TRUE(dropDown->IsModified()) << c.clicks.toStdString();
    }
}

TEST_F(CalculatorDropDown, AResultNoDoubleHoldsShowsErrorWhichReadsAsZero)
{
    // The value is stored and made the first operand, then multiplied by itself: 1e600 is beyond
    // the range of a double.
    dropDown->SetValue(1e300);
    click("MS *");
    dropDown->SetValue(1e300);
    click("=");
    EXPECT_EQ(dropDown->Text(), "Error");
    EXPECT_EQ(dropDown->Value(), 0.0);
    click("MR + 1 =");
    // Adding 1 to 1e300 is lost in the precision of a double, so the exact comparison holds.
    EXPECT_EQ(dropDown->Value(), 1e300) << "the memory survived the error";

    // M+ doubles the stored value to 2e308, above the largest double of about 1.8e308. The memory
    // then reads as 0.
    dropDown->SetValue(1e308);
    click("MS M+");
    EXPECT_EQ(dropDown->Text(), "Error") << "the memory overflows";
    click("MR");
    EXPECT_EQ(dropDown->Text(), "0.00");

    click("1");  // a digit that goes on the shown number
    // SetValue changes the number but does not end the entry, so the 9 is appended to 1e308, which
    // takes it out of range.
    dropDown->SetValue(1e308);
    click("9");
    EXPECT_EQ(dropDown->Text(), "Error") << "a digit overflows";
    click("+ 2 =");
    EXPECT_EQ(dropDown->Text(), "2.00");
}

// "12.00" already fills the five characters, decimals included, so further digits, the sign and
// the point are refused. The 4 is refused as well, and = adds the 12 still shown to the stored 12.
TEST_F(CalculatorDropDown, DigitsSignAndPointStopAtMaxLength)
{
    dropDown->SetMaxLength(5);
    click("1 2");
    ASSERT_EQ(dropDown->Text(), "12.00");
    click("3 +/- .");
    EXPECT_EQ(dropDown->Text(), "12.00");
    click("+ 4 =");
    EXPECT_EQ(dropDown->Text(), "24.00") << "the operators act; the new number's digit does not";
}

// A shown number is also read back, so the separators must be skipped in parsing: taking
// "1,234,567.00" only up to the first comma would store 1 in the memory.
TEST_F(CalculatorDropDown, ThousandSeparatorsShowAndAreReadAsTheirNumber)
{
    dropDown->SetShowThousandSeparator(true);
    EXPECT_EQ(dropDown->EditType(), etMoney);
    click("1 2 3 4 5 6 7");
    EXPECT_EQ(dropDown->Text(), "1,234,567.00");
    click("MS C MR");
    EXPECT_EQ(dropDown->Text(), "1,234,567.00");
    EXPECT_EQ(dropDown->Value(), 1234567.0);
    // Switching the separator off rewrites the number already shown.
    dropDown->SetShowThousandSeparator(false);
    EXPECT_EQ(dropDown->Text(), "1234567.00");
}

TEST_F(CalculatorDropDown, PopupAndButtonLayout)
{
    open();
    ASSERT_TRUE(dropDown->DroppedDown());
    EXPECT_EQ(form().size(), QSize(230, 152));
    EXPECT_FALSE(form().Header() && form().Header()->isVisible());
    TRect area;
    panel().GetButtonArea(area);
    // The places below are measured from this area, so a wrong size stops the test here.
    ASSERT_EQ(area.Right - area.Left, 212);
    ASSERT_EQ(area.Bottom - area.Top, 134);
    struct Place {
        QString caption;
        int left, top, width, height;
    };
    const int x0 = area.Left, y0 = area.Top;
    // Digit buttons are 34 by 26 but stand 33 and 25 apart, so neighbours overlap by one pixel.
    // The groups have a gap of 4: the digits start at 34 + 4 = 38. The C button is stretched to
    // 217, the right edge of the sqrt column (183 + 34).
    const Place places[] = {
        {"ON", x0, y0, 34, 26},        {"Back", 46, y0, 54, 26},           {"CE", 104, y0, 54, 26},
        {"C", 162, y0, 217 - 162, 26}, {"MC", x0, y0 + 30, 34, 26},        {"7", x0 + 38, y0 + 30, 34, 26},
        {"8", x0 + 38 + 33, y0 + 30, 34, 26}, {"4", x0 + 38, y0 + 55, 34, 26}, {"0", x0 + 38, y0 + 105, 34, 26},
        {"/", x0 + 38 + 33 + 33 + 38, y0 + 30, 34, 26}, {"sqrt", 183, y0 + 30, 34, 26}, {"=", 183, y0 + 105, 34, 26},
    };
    for (const Place& p : places) {
        const TButtonItem* b = panel().Buttons()->Items(indexOf(p.caption));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Left(), p.left) << p.caption.toStdString();
        EXPECT_EQ(b->Top(), p.top) << p.caption.toStdString();
        EXPECT_EQ(b->Width(), p.width) << p.caption.toStdString();
        EXPECT_EQ(b->Height(), p.height) << p.caption.toStdString();
    }
    // The focus has to stay in the edit, which takes the typed keys while the calculator is open.
    EXPECT_FALSE(panel().hasFocus());
    EXPECT_EQ(panel().focusPolicy(), Qt::NoFocus);
}

TEST_F(CalculatorDropDown, DefaultButtonsCarryTheirTagsNamesAndSpecialCaptions)
{
    struct Button {
        int index;
        QString caption, name;
        int tag;
        bool special;
    };
    // The index is the position in the collection, the tag a separate number: "0" is button 8 with
    // tag 0. The blank button can be told by its name.
    const Button buttons[] = {
        {0, "", "BTN_ON", 30, false},     {1, "Back", "BTN_BACK", 31, true}, {3, "C", "BTN_C", 16, true},
        {8, "0", "BTN_0", 0, false},      {15, "+/-", "BTN_+/-", 14, false}, {16, ".", "BTN_.", 15, false},
        {24, "=", "BTN_=", 17, true},     {27, "sqrt", "BTN_sqrt", 37, true},
    };
    ASSERT_EQ(panel().Buttons()->Count(), 28);
    for (const Button& b : buttons) {
        const TButtonItem* item = panel().Buttons()->Items(b.index);
        EXPECT_EQ(item->Caption(), b.caption) << b.index;
        EXPECT_EQ(item->Name(), b.name) << b.index;
        EXPECT_EQ(item->Tag(), b.tag) << b.index;
        EXPECT_EQ(item->Special(), b.special) << b.index;
        // Red is the low byte of a colour, so 0x000080 is a dark red, the one the painting test
        // looks for.
        EXPECT_EQ(item->CaptionColor(), b.special ? TColor(0x000080) : TColor(0xFFFFFF)) << b.index;
    }
}

TEST_F(CalculatorDropDown, TypedOperationsWithThePopupClosed)
{
    // The leading c clears what the previous sequence left. Return works out the result just as =
    // does, without opening the pop-up.
    type("c7*6");
    key(Qt::Key_Return);
    EXPECT_EQ(dropDown->Text(), "42.00");
    EXPECT_FALSE(dropDown->DroppedDown());
    type("c9-4=");
    EXPECT_EQ(dropDown->Text(), "5.00");
    type("c8/0=");
    EXPECT_EQ(dropDown->Text(), "Error");
    key(Qt::Key_Delete);
    EXPECT_EQ(dropDown->Text(), "0.00") << "Delete leaves 0 for Error";
}

// Clicked and typed input meet in one calculation: 5 and + are clicked, 3 is typed, and Enter
// gives 8.
TEST_F(CalculatorDropDown, KeysInTheOpenCalculator)
{
    click("5 +");
    type("3");
    key(Qt::Key_Return);
    EXPECT_FALSE(dropDown->DroppedDown()) << "Enter closes";
    EXPECT_EQ(dropDown->Text(), "8.00") << "Enter computes";

    click("2 *");
    type("4=");
    EXPECT_EQ(dropDown->Text(), "8.00");
    type("c");
    EXPECT_EQ(dropDown->Text(), "0.00");
    key(Qt::Key_Tab);
    EXPECT_FALSE(dropDown->DroppedDown()) << "Tab closes accepting";
    EXPECT_EQ(dropDown->Text(), "0.00");

    dropDown->SetText("6");
    click("+ 1");
    // The log is emptied so that its last entry can only come from the Escape.
    events.clear();
    key(Qt::Key_Escape);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_TRUE(events.endsWith("OnDropUp cancelled"));
    EXPECT_EQ(dropDown->Text(), "1.00") << "the undo text: every shown number was written through Text";

    click("9");
    key(Qt::Key_F4);
    EXPECT_FALSE(dropDown->DroppedDown());
    EXPECT_EQ(dropDown->Text(), "9.00");
}

// Without decimals the last character shown is the last digit typed: 123 becomes 12, then 1, and
// removing the only digit leaves 0, not an empty text.
TEST_F(CalculatorDropDown, BackspaceInTheOpenCalculatorDropsTheLastCharacter)
{
    dropDown->SetPrecision(0);
    click("1 2 3");
    ASSERT_EQ(dropDown->Text(), "123");
    key(Qt::Key_Backspace);
    EXPECT_EQ(dropDown->Text(), "12");
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(dropDown->Text(), "0");
}

// The sum 5 + 3 is split over two openings, and MR after a third one still finds the 4 stored
// during the first.
TEST_F(CalculatorDropDown, OpeningStartsANewNumberButKeepsThePendingOperationAndMemory)
{
    click("4 MS C 5 +");
    clickOutside();
    EXPECT_FALSE(dropDown->DroppedDown());
    click("3 =");
    EXPECT_EQ(dropDown->Text(), "8.00");
    clickOutside();
    click("7 MR");
    EXPECT_EQ(dropDown->Text(), "4.00");
}

TEST_F(CalculatorDropDown, HotAndPressedButtonsFollowTheMouse)
{
    open();
    const int seven = indexOf("7"), eight = indexOf("8");
    int clicked = -1;
    // Takes the place of the panel's click handler, so clicks are recorded here and nothing is
    // calculated.
    panel().OnButtonClick = [&](TObject*, int i) { clicked = i; };
    QTest::mouseMove(&panel(), centre(seven));
    QApplication::processEvents();
    EXPECT_EQ(panel().ButtonHot(), seven);
    QTest::mousePress(&panel(), Qt::LeftButton, {}, centre(seven));
    EXPECT_EQ(panel().ButtonDown(), seven);
    // A click needs press and release on the same button; the release also ends the pressed state.
    QTest::mouseRelease(&panel(), Qt::LeftButton, {}, centre(eight));
    EXPECT_EQ(panel().ButtonDown(), -1);
    EXPECT_EQ(clicked, -1) << "released over another button: no click";
    // This point is in the margin outside the buttons, so no button is hot.
    QTest::mouseMove(&panel(), QPoint(2, 2));
    QApplication::processEvents();
    EXPECT_EQ(panel().ButtonHot(), -1);
    panel().Buttons()->Items(eight)->SetEnabled(false);
    QTest::mouseClick(&panel(), Qt::LeftButton, {}, centre(eight));
    EXPECT_EQ(clicked, -1) << "a disabled button takes no click";
    // A disabled button does not become hot either, although the mouse is over it.
    EXPECT_EQ(panel().ButtonHot(), -1);
}

TEST_F(CalculatorDropDown, SpecialCaptionsDrawInTheSpecialTextColour)
{
    open();
    const QImage shot = panel().grab().toImage();
    // Smoothed glyph edges blend with the face: a pixel counts by its hue.
    const auto maroon = [](QRgb p) { return qRed(p) > 60 && qGreen(p) < 40 && qBlue(p) < 40; };
    const auto black = [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; };
    const auto count = [&](const QString& caption, const std::function<bool(QRgb)>& kind) {
        // Two pixels are left out on each side so that the button's border is not counted as text.
        const TRect r = panel().Buttons()->Items(indexOf(caption))->GetRect();
        int n = 0;
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (int x = r.Left + 2; x < r.Right - 2; ++x)
                n += kind(shot.pixel(x, y));
        return n;
    };
    // Special captions must show dark red and no black at all, plain ones the opposite. The
    // minimum is low because thin signs such as "=" have few pixels.
    for (const QString special : {"C", "sqrt", "MS", "="}) {
        EXPECT_GT(count(special, maroon), 5) << special.toStdString();
        EXPECT_EQ(count(special, black), 0) << special.toStdString();
    }
    for (const QString plain : {"7", "%", "+/-"}) {
        EXPECT_GT(count(plain, black), 5) << plain.toStdString();
        EXPECT_EQ(count(plain, maroon), 0) << plain.toStdString();
    }
}

TEST_F(CalculatorDropDown, ComponentStyleColoursTheCalculatorLook)
{
    struct Case {
        TExStyle style;
        TColor glowHot, glowDown;
    };
    const Case cases[] = {
        {tsOffice2010Blue, 0x8AE3FD, 0x8AE3FD},
        {tsOffice2010Black, 0x8AE3FD, 0x8AE3FD},
        {tsOffice2007Luna, 0x6EBBFF, 0xD5C244},
        {tsWindows7, 0xFCDBC1, 0xD5C244},
    };
    for (const Case& c : cases) {
        dropDown->SetComponentStyle(c.style);
        const TButtonAppearance& look = *dropDown->CalcButtonAppearance();
        // The calculator's look has glow colours of its own, while its hot and pressed colours
        // must equal those of the drop-down's own button.
        EXPECT_EQ(look.GlowColorHot(), c.glowHot) << c.style;
        EXPECT_EQ(look.GlowColorDown(), c.glowDown) << c.style;
        EXPECT_EQ(look.ColorHot(), dropDown->ButtonAppearance()->ColorHot()) << c.style;
        EXPECT_EQ(look.ColorDownTo(), dropDown->ButtonAppearance()->ColorDownTo()) << c.style;
    }
    // Opened after the last style, so the panel has to show the glow colour of tsWindows7.
    open();
    EXPECT_EQ(panel().ButtonAppearance()->GlowColorHot(), 0xFCDBC1u) << "the panel takes a copy at the opening";
}

TEST_F(CalculatorDropDown, ValueReadsZeroForWhatIsNoNumber)
{
    struct Case {
        QString text;
        double value;
        QString after;
    };
    // Empty text is turned into 0, while "Error" reads as 0 but stays on display.
    const Case cases[] = {
        {"12.5", 12.5, "12.50"}, {"", 0, "0.00"}, {"Error", 0, "Error"}, {"-3", -3, "-3.00"},
    };
    for (const Case& c : cases) {
        dropDown->SetText(c.text);
        EXPECT_EQ(dropDown->Value(), c.value) << c.text.toStdString();
        EXPECT_EQ(dropDown->Text(), c.after) << c.text.toStdString();
    }
    dropDown->SetValue(2.5);
    EXPECT_EQ(dropDown->Text(), "2.50");
}

// The calculator reads what it shows in every locale: where the locale's
// decimal sign is neither "," nor "." (fa_IR, ar_EG: U+066B), the point
// button and the results write "," as every number of the program, and a
// value typed with the locale's own sign reads as its number.
TEST_F(CalculatorDropDown, ReadsWhatItShowsWhereTheDecimalSignIsTheLocalesOwn)
{
    const struct {
        const char* locale;
        QString clicks;
        QString shown;
    } cases[] = {
        {"fa_IR", "1 . 2 5", "1,25"},
        {"fa_IR", "1 . 5 + 1 =", "2,50"},
        {"ar_EG", "1 . 5 * 3 =", "4,50"},
        {"de_DE", "1 . 5 + 1 =", "2,50"},
        {"en_US", "1 . 5 + 1 =", "2.50"},
    };
    for (const auto& c : cases) {
        // Lasts for one pass of the loop. The drop-down is made after it, so it is built and used
        // under the same locale.
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        make();
        click(c.clicks);
        EXPECT_EQ(dropDown->Text(), c.shown) << c.locale << " " << c.clicks.toStdString();
    }
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("fa_IR"))));
    make();
    // U+066B is the Arabic decimal separator: the text is read as 12.5 and written back with a
    // comma.
    dropDown->SetText(QStringLiteral("12\u066B5"));
    EXPECT_EQ(dropDown->Value(), 12.5);
    EXPECT_EQ(dropDown->Text(), "12,50");
    // the fixture's event log goes before its window: no change may reach it
    dropDown->OnChange = nullptr;
}

}  // namespace

// A number typed with the locale's own decimal sign is its number whether the
// calculator is open or not: ar_EG and fa_IR type U+066B (or the "," the
// program writes), de_DE a ",", en_US a "."; digits of the locale's script
// count as digits.
TEST_F(CalculatorDropDown, TypedDecimalSignOfTheLocaleOpenOrClosed)
{
    // Each locale's own sign is typed with the pop-up closed and, for most, also open. The escapes
    // U+06F1 and U+06F5 are the Persian digits 1 and 5, so that line is 1.5 * 3 = 4.5.
    const struct {
        const char* locale;
        bool open;
        QString typed;
        QString shown;
    } cases[] = {
        {"ar_EG", false, "1\u066B5+1", "2,50"},
        {"ar_EG", false, "12\u066B25", "12,25"},
        {"ar_EG", true, "1\u066B5+1", "2,50"},
        {"fa_IR", false, "\u06F1\u066B\u06F5*3", "4,50"},
        {"fa_IR", false, "1,5+1", "2,50"},
        {"fa_IR", true, "\u06F1\u066B\u06F5*3", "4,50"},
        {"de_DE", false, "1,5+1", "2,50"},
        {"en_US", false, "1.5+1", "2.50"},
        {"en_US", true, "1.5+1", "2.50"},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        make();
        if (c.open)
            open();
        // One key event per character: the locale's own signs have no key
        // of the test keyboard.
        for (QChar ch : c.typed) {
            // An open pop-up takes the keys in place of the window. Within either, the event goes
            // to the focus widget, or to the window itself if there is none.
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &window;
            QWidget* focus = target->focusWidget() ? target->focusWidget() : target;
            // For ASCII the upper-case character is also the Qt key code; other characters get key
            // 0 and are known only by the event's text.
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 0x80 ? ch.toUpper().unicode() : 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
            QApplication::processEvents();
        }
        // Finishes the calculation in both states, so open and closed cases can be compared by the
        // same text.
        key(Qt::Key_Return);
        EXPECT_EQ(dropDown->Text(), c.shown) << c.locale << (c.open ? " open " : " closed ") << c.typed.toStdString();
    }
    dropDown->OnChange = nullptr;
}
