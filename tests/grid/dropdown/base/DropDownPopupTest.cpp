/*
 * Drives a pop-up through direct calls, key strokes and mouse clicks, and checks its size, place,
 * events, pixels and the text left in the edit. The fixture adds a picker with a list of known
 * size and no footer to the base window, so the expected sizes can be worked out by hand. Screens
 * and clock are fakes, and a test moves the clock itself to get past the reopening wait. The
 * picker remembers the pop-up's size between openings, so tests that need the natural size again
 * must first reset width and height.
 */
#include "tests/grid/dropdown/base/DropDownFixture.h"

#include "grid/dropdown/base/DropDownButtons.h"

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QListWidget>

using namespace dropdowntest;

namespace {

// A picker with a 100-pixel list as its pop-up control.
class ListPicker : public TExCustomDropDown {
public:
    explicit ListPicker(QWidget* parent) : TExCustomDropDown(parent)
    {
        list = new QListWidget(parent);
        // The expected pop-up sizes and positions in the tests below are worked out from this 150
        // x 100.
        list->resize(150, 100);
        SetControl(list);
    }
    QListWidget* list;
};

class Popup : public DropDownFixture {
protected:
    void SetUp() override
    {
        // Must come first: it installs the fake screens and clock and shows the window that the
        // picker is placed in.
        DropDownFixture::SetUp();
        picker = new ListPicker(&window);
        picker->move(100, 200);
        picker->show();
        picker->DropDownFooter()->SetVisible(false);
        // TypeKey sends keys to the window, which passes them to the focused widget, so the picker
        // needs the focus to receive them.
        picker->setFocus();
        QApplication::processEvents();
    }
    void open(TExCustomDropDown& d)
    {
        d.ShowDropDown();
        QApplication::processEvents();
    }
    ListPicker* picker = nullptr;
};

TEST_F(Popup, SizeComesFromHeaderFooterControlAndBorder)
{
    open(*picker);
    ASSERT_TRUE(picker->DroppedDown());
    // The width is the list's own 150. The height is the list's 100 plus 24 for the header and the
    // border, as the footer is hidden.
    EXPECT_EQ(picker->DropDownForm()->size(), QSize(150, 124));
    picker->HideDropDown(false);
    picker->list->hide();
    picker->SetDropDownWidth(1);  // forget the remembered size
    // Zero lets the width follow the content again; a value above zero, such as the 180 written in
    // a later test, would fix it.
    picker->SetDropDownWidth(0);
    picker->SetDropDownHeight(1);
    picker->SetDropDownHeight(0);
    open(*picker);
    EXPECT_EQ(picker->DropDownForm()->width(), 200) << "no visible control: the edit's width";
    EXPECT_EQ(picker->DropDownForm()->height(), 50) << "never below 50";
}

TEST_F(Popup, PlacementBelowAboveAndInsideTheRightEdge)
{
    struct Case {
        TDropPosition position;
        int left, y;
        int expectedLeft, expectedTop;
    };
    // The pop-up is 150 x 124 and opens 20 pixels below the edit's top. From y 700 it would end at
    // 844, past 800, so dpAuto goes above to 700 - 124 = 576, while dpDown stays at 720. dpUp goes
    // to 300 - 124 = 176 although there is room below. From left 700 it would end at 850, so it
    // moves to 800 - 150 = 650.
    const Case cases[] = {
        {dpAuto, 100, 700, 100, 576}, {dpDown, 100, 700, 100, 720}, {dpUp, 100, 300, 100, 176},
        {dpAuto, 100, 300, 100, 320}, {dpAuto, 700, 300, 650, 320},
    };
    for (const Case& c : cases) {
        picker->SetDropPosition(c.position);
        // The window's client area may sit off the screen origin.
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        // The cases are in screen coordinates but move takes window coordinates, so the window's
        // origin is subtracted.
        picker->move(c.left - origin.x(), c.y - origin.y());
        open(*picker);
        EXPECT_EQ(picker->DropDownForm()->pos(), QPoint(c.expectedLeft, c.expectedTop)) << c.y << " " << c.left;
        picker->HideDropDown(false);
        // Without this reset each case would open with the size remembered from the one before
        // instead of the natural one.
        picker->SetDropDownWidth(1);  // forget the remembered size
        picker->SetDropDownWidth(0);
        picker->SetDropDownHeight(1);
        picker->SetDropDownHeight(0);
    }
}

TEST_F(Popup, PlacementOnTwoMonitorsUsesTheNearestWorkArea)
{
    // The secondary monitor has a 50-pixel panel at its left.
    platform::SetScreenFactsForTesting(std::make_shared<FakeScreens>(
        std::vector<TRect>{{0, 0, 800, 600}, {800, 0, 1600, 1000}},
        std::vector<TRect>{{0, 0, 800, 600}, {850, 0, 1600, 1000}}));
    window.setGeometry(800, 0, 800, 1000);
    QApplication::processEvents();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // The positions below hold only if the window really landed on the second monitor, so the test
    // stops here otherwise.
    ASSERT_GE(origin.x(), 800);
    picker->move(820 - origin.x(), 650 - origin.y());  // screen y 650: below fits on the tall monitor only
    open(*picker);
    // The edit is 21 high and the pop-up overlaps its last row. Opening at 670 it ends at 794,
    // which is inside this monitor's 1000 but past the primary's 600, so using the wrong monitor
    // would send it above.
    EXPECT_EQ(picker->DropDownForm()->y(), 650 + 21 - 1) << "opens below on the secondary monitor";
    picker->HideDropDown(false);
    picker->SetDropDownWidth(300);
    picker->move(820 - origin.x(), 100);  // starts left of the monitor's work area
    open(*picker);
    // The edit starts at 820, left of the work area's 850, and 850 + 300 still fits before 1600.
    EXPECT_EQ(picker->DropDownForm()->x(), 850) << "a fitting pop-up stays inside the left edge";
    picker->HideDropDown(false);
    picker->SetDropDownWidth(900);
    open(*picker);
    // The work area is 750 wide, so 900 cannot fit; the right edge wins and the left one ends at
    // 700, off the area.
    EXPECT_EQ(picker->DropDownForm()->x(), 1600 - 900) << "an over-wide pop-up ends at the right edge";
}

TEST_F(Popup, UserSizeIsRememberedUntilTheWidthIsWrittenAgain)
{
    open(*picker);
    // Stands for a drag by the user: the new size is kept on closing and used at the next opening
    // in place of the natural 150 x 124.
    picker->DropDownForm()->SizeStep(300, 200);
    picker->HideDropDown(false);
    open(*picker);
    EXPECT_EQ(picker->DropDownForm()->size(), QSize(300, 200));
    picker->HideDropDown(false);
    // Writing the width drops the remembered 300, so the new value applies.
    picker->SetDropDownWidth(180);
    open(*picker);
    EXPECT_EQ(picker->DropDownForm()->width(), 180);
}

TEST_F(Popup, EventOrderAndVeto)
{
    std::vector<QString> events;
    picker->OnBeforeDropDown = [&](TObject*) { events.push_back(QStringLiteral("before")); };
    picker->OnDropDown = [&](TObject*, bool&) { events.push_back(QStringLiteral("drop")); };
    picker->OnBeforeDropUp = [&](TObject*) { events.push_back(QStringLiteral("beforeUp")); };
    picker->OnDropUp = [&](TObject*, bool cancelled) {
        events.push_back(cancelled ? QStringLiteral("up cancelled") : QStringLiteral("up"));
    };
    open(*picker);
    // The argument marks the closing as cancelled and reaches OnDropUp, hence the last entry "up
    // cancelled".
    picker->HideDropDown(true);
    EXPECT_EQ(events, (std::vector<QString>{"before", "drop", "beforeUp", "up cancelled"}));
    // The handler runs before the pop-up is shown, so refusing leaves both the state and the
    // window closed.
    picker->OnDropDown = [](TObject*, bool& accept) { accept = false; };
    open(*picker);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_FALSE(picker->DropDownForm()->isVisible());
}

TEST_F(Popup, FrameAndBackgroundPixels)
{
    picker->SetDropDownColor(clRed);
    picker->SetDropDownColorTo(clNone);
    picker->SetDropDownBorderColor(clBlue);
    picker->DropDownHeader()->SetVisible(false);
    // With header, footer and list all out of the way, the pixels read below belong to the frame
    // and the background alone.
    picker->list->hide();
    open(*picker);
    const QImage shot = picker->DropDownForm()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(Qt::red));
    picker->HideDropDown(false);
    picker->SetDropDownColorTo(clWhite);
    picker->SetDropDownGradient(gdHorizontal);
    open(*picker);
    const QImage gradient = picker->DropDownForm()->grab().toImage();
    EXPECT_EQ(QColor(gradient.pixel(1, 10)), QColor(Qt::red));
    // Red and white differ in green and blue only, so the green channel shows how far the gradient
    // has come; near the right edge it must be almost full.
    EXPECT_GT(qGreen(gradient.pixel(gradient.width() - 4, 10)), 200);
}

TEST_F(Popup, KeysOpenAndCloseTheEdit)
{
    picker->setFocus();
    TypeKey(window, Qt::Key_F4);
    ASSERT_TRUE(picker->DroppedDown());
    // Once open, the pop-up is a window of its own, so the closing key goes to it and not to the
    // main window.
    TypeKey(*picker->DropDownForm(), Qt::Key_F4);
    EXPECT_FALSE(picker->DroppedDown());
    TypeKey(window, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(picker->DroppedDown());
    // Set while the pop-up is already open, so Escape must go back to the last SetText and not to
    // what the edit held at opening. SetTextUnformatted changes the text without moving that undo
    // point.
    picker->SetText(QStringLiteral("old"));
    picker->SetTextUnformatted(QStringLiteral("typed"));
    TypeKey(*picker->DropDownForm(), Qt::Key_Escape);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Text(), QStringLiteral("old"));
    EXPECT_TRUE(picker->hasFocus()) << "focus returns to the edit";
    TypeKey(window, Qt::Key_F4);
    picker->SetTextUnformatted(QStringLiteral("kept"));
    // Return closes like Escape but accepts, so the unformatted text stays.
    TypeKey(*picker->DropDownForm(), Qt::Key_Return);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Text(), QStringLiteral("kept"));
}

TEST_F(Popup, KeysOfThePopupControlReachTheEdit)
{
    // Gives the list the focus on opening, so the Return below arrives at the list first and must
    // still close the pop-up.
    picker->SetFocusControl(picker->list);
    TypeKey(window, Qt::Key_F4);
    ASSERT_TRUE(picker->DroppedDown());
    EXPECT_TRUE(picker->list->hasFocus());
    TypeKey(*picker->DropDownForm(), Qt::Key_Return);
    EXPECT_FALSE(picker->DroppedDown());
}

TEST_F(Popup, ArrowClickOpensAndAClickOnItWhileOpenClosesForGood)
{
    QTest::mouseClick(picker->Button()->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(picker->DroppedDown());
    // The press lands on the pop-up window first, outside its rectangle.
    const QPoint arrow = picker->Button()->Button()->mapToGlobal(QPoint(5, 5));
    // The arrow lies above the pop-up, so its position in the pop-up's coordinates is outside the
    // rectangle. The press closes the pop-up, and the same click must not open it again; the clock
    // has not moved, so the reopening wait is still running.
    QTest::mouseClick(picker->DropDownForm(), Qt::LeftButton, {}, picker->DropDownForm()->mapFromGlobal(arrow));
    QApplication::processEvents();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_FALSE(picker->DropDownForm()->isVisible());
}

TEST_F(Popup, ReopeningWaitsMoreThan250MillisecondsAfterADeactivation)
{
    open(*picker);
    QTest::mouseClick(picker->DropDownForm(), Qt::LeftButton, {}, QPoint(-60, -60));
    ASSERT_FALSE(picker->DroppedDown());
    // The form stamps the moment it lost activation, cut to 32 bits, and the arrow compares the
    // clock with it.
    EXPECT_EQ(picker->DropDownForm()->DeActivateTime(), quint32(now));
    // 200 milliseconds are within the wait, so the click is ignored; 60 more make 260, which is
    // past 250.
    now += 200;
    QTest::mouseClick(picker->Button()->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(picker->DroppedDown());
    now += 60;
    QTest::mouseClick(picker->Button()->Button(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(picker->DroppedDown());
}

TEST_F(Popup, AClickElsewhereCancelsOrKeepsAndBlockActivateKeepsItOpen)
{
    picker->SetText(QStringLiteral("undo"));
    open(*picker);
    picker->SetTextUnformatted(QStringLiteral("changed"));
    // By default a click outside cancels, so the text returns to the last SetText.
    QTest::mouseClick(picker->DropDownForm(), Qt::LeftButton, {}, QPoint(-60, -60));
    EXPECT_EQ(picker->Text(), QStringLiteral("undo"));

    // Closing on a click outside goes on, but now it accepts and the changed text is kept.
    picker->DropDownForm()->SetCancelOnDeActivate(false);
    now += 1000;
    open(*picker);
    picker->SetTextUnformatted(QStringLiteral("changed"));
    QTest::mouseClick(picker->DropDownForm(), Qt::LeftButton, {}, QPoint(-60, -60));
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Text(), QStringLiteral("changed"));

    picker->DropDownForm()->SetBlockActivate(true);
    open(*picker);
    QTest::mouseClick(picker->DropDownForm(), Qt::LeftButton, {}, QPoint(-60, -60));
    EXPECT_TRUE(picker->DroppedDown());
    picker->DropDownForm()->SetBlockActivate(false);
}

TEST_F(Popup, NonEditableTextOpensOnAClickAndIgnoresTyping)
{
    picker->SetEditorEnabled(false);
    picker->SetText(QStringLiteral("x"));
    // The click is on the text and not on the arrow; with editing off, the whole edit opens the
    // pop-up.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(picker->DroppedDown());
    picker->HideDropDown(false);
    picker->setFocus();
    TypeKey(window, Qt::Key_A);
    TypeKey(window, Qt::Key_Backspace);
    EXPECT_EQ(picker->Text(), QStringLiteral("x"));
}

TEST_F(Popup, ASystemHideRaisesTheDropUpEventsAndRemembersTheSize)
{
    bool cancelled = false;
    int dropUps = 0;
    picker->OnDropUp = [&](TObject*, bool c) {
        ++dropUps;
        cancelled = c;
    };
    open(*picker);
    picker->DropDownForm()->SizeStep(260, 180);
    // Closes the window itself without HideDropDown, as the system would. The picker must still
    // notice, raise OnDropUp once and count it as cancelled.
    picker->DropDownForm()->close();
    QApplication::processEvents();
    EXPECT_EQ(dropUps, 1);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(picker->DroppedDown());
    now += 1000;
    open(*picker);
    EXPECT_EQ(picker->DropDownForm()->size(), QSize(260, 180));

    QDialog dialog(&window);
    // The timer fires inside the dialog's own event loop and ends it; without it exec would never
    // return.
    QTimer::singleShot(0, &dialog, [&] { dialog.accept(); });
    dialog.exec();
    QApplication::processEvents();
    EXPECT_EQ(dropUps, 2) << "a modal dialog closes the pop-up";
    EXPECT_FALSE(picker->DroppedDown());
}

}  // namespace
