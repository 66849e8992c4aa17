// A press acts only in the window and the control it was aimed at: the
// second press of a double click acts only where the first acted, and is
// dropped when the first opened, closed or uncovered a window or picked
// from a list that then closed.

#include "platform/ui/window/Form.h"
#include "platform/ui/window/OpeningClick.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One press and release of the left button at the widget's centre, with the
// window system's times of the user's act. Through its window, as the window
// system delivers it, or straight to the widget, as a caller may.
void ClickAt(QWidget* widget, quint64 pressTime, quint64 releaseTime, bool throughWindow = false)
{
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QObject* receiver = widget;
    QPointF position = local;
    if (throughWindow && widget->window()->windowHandle()) {
        receiver = widget->window()->windowHandle();
        position = widget->mapTo(widget->window(), local);
    }
    QMouseEvent press(QEvent::MouseButtonPress, position, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(pressTime);
    QApplication::sendEvent(receiver, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(releaseTime);
    QApplication::sendEvent(receiver, &release);
}

// A main window whose button opens a dialog holding a check box and an OK
// that closes it; beneath the OK, the main window has a check box of its own.
struct OpeningWindow {
    OpeningWindow()
    {
        main.setGeometry(100, 100, 300, 200);
        button = new QPushButton(QStringLiteral("Open"), &main);
        button->setGeometry(10, 10, 100, 30);
        other = new QPushButton(QStringLiteral("Other"), &main);
        other->setGeometry(120, 10, 100, 30);
        beneath = new QCheckBox(QStringLiteral("Beneath"), &main);
        beneath->setGeometry(10, 100, 120, 30);
        dialog.setGeometry(100, 100, 300, 200);
        box = new QCheckBox(QStringLiteral("On Change"), &dialog);
        box->setGeometry(10, 10, 120, 30);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(10, 100, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { dialog.Show(); });
        QObject::connect(ok, &QPushButton::clicked, [this] { dialog.hide(); });
        QObject::connect(button, &QPushButton::clicked, [this] { ++opened; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++others; });
        platform::GuardOpeningClicks();
        main.show();
    }
    ~OpeningWindow() { dialog.hide(); }

    QWidget main;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
    QCheckBox* beneath = nullptr;
    TForm dialog;
    QCheckBox* box = nullptr;
    QPushButton* ok = nullptr;
    int opened = 0;
    int others = 0;
};

// Each case starts its own gesture, well apart from the last one.
quint64 NextGesture()
{
    static quint64 time = 100000;
    time += 10000;
    return time;
}

} // namespace

TEST(OpeningClick, TheSecondClickOfADoubleClickDoesNotActInTheOpenedDialog)
{
    const struct {
        int secondPressAfterMs; // from the opening click's press, released 60 ms later
        bool ticks;
    } cases[] = {{120, false}, {300, false}, {480, false}, {540, false}, {559, false}, {560, true}, {700, true}, {1500, true}};
    for (const bool throughWindow : {false, true}) {
        for (const auto& c : cases) {
            OpeningWindow w;
            const quint64 press = NextGesture();
            ClickAt(w.button, press, press + 60, throughWindow);
            ASSERT_TRUE(w.dialog.isVisible());
            ClickAt(w.box, press + c.secondPressAfterMs, press + c.secondPressAfterMs + 60, throughWindow);
            EXPECT_EQ(w.box->isChecked(), c.ticks) << "second press after " << c.secondPressAfterMs << " ms";
            // The release of a dropped press does not act either: the next
            // click is the user's own.
            ClickAt(w.box, press + 3000, press + 3060, throughWindow);
            EXPECT_EQ(w.box->isChecked(), !c.ticks) << "a later click after " << c.secondPressAfterMs << " ms";
        }
    }
}

// OK closes the dialog and uncovers the main window: the second press of a
// double click on OK lands on what was beneath, and does not act there.
TEST(OpeningClick, TheSecondClickOnAButtonThatClosesItsWindowDoesNotActBeneath)
{
    const struct {
        int secondPressAfterMs;
        bool ticks;
    } cases[] = {{120, false}, {300, false}, {480, false}, {700, true}};
    for (const auto& c : cases) {
        OpeningWindow w;
        w.dialog.Show();
        const quint64 press = NextGesture();
        ClickAt(w.ok, press, press + 60, true);
        ASSERT_FALSE(w.dialog.isVisible());
        ClickAt(w.beneath, press + c.secondPressAfterMs, press + c.secondPressAfterMs + 60, true);
        EXPECT_EQ(w.beneath->isChecked(), c.ticks) << "second press after " << c.secondPressAfterMs << " ms";
    }
}

// A dropped list picked from by the first press closes; the second press
// lands on what the list covered.
TEST(OpeningClick, TheSecondClickOnAPickedItemDoesNotActUnderTheClosedList)
{
    OpeningWindow w;
    QWidget list(nullptr, Qt::Popup);
    list.setGeometry(100, 190, 200, 60);
    auto* item = new QPushButton(QStringLiteral("3"), &list);
    item->setGeometry(0, 0, 200, 30);
    int picked = 0;
    QObject::connect(item, &QPushButton::clicked, [&] {
        ++picked;
        list.hide();
    });
    for (const int ms : {120, 300, 480, 700}) {
        list.show();
        const quint64 press = NextGesture();
        ClickAt(item, press, press + 60);
        ASSERT_FALSE(list.isVisible());
        ClickAt(w.beneath, press + ms, press + ms + 60);
        EXPECT_EQ(w.beneath->isChecked(), ms >= platform::Opening_Gesture_Ms) << ms << " ms";
        w.beneath->setChecked(false);
    }
    EXPECT_EQ(picked, 4);
    // A list opened by a click is not picked from by that click's second
    // press, only by a click of its own.
    QObject::connect(w.button, &QPushButton::clicked, [&list] { list.show(); });
    w.dialog.hide();
    const quint64 press = NextGesture();
    ClickAt(w.button, press, press + 60);
    w.dialog.hide();
    ASSERT_TRUE(list.isVisible());
    ClickAt(item, press + 200, press + 260);
    EXPECT_EQ(picked, 4);
    ClickAt(item, press + 900, press + 960);
    EXPECT_EQ(picked, 5);
}

// Where no window came or went, the second press of a double click acts on
// the control of the first, and only there.
TEST(OpeningClick, TheSecondClickActsOnlyOnTheControlOfTheFirst)
{
    OpeningWindow w;
    const quint64 press = NextGesture();
    ClickAt(w.other, press, press + 40);
    ClickAt(w.other, press + 150, press + 190);
    EXPECT_EQ(w.others, 2);
    ClickAt(w.beneath, press + 300, press + 340);
    EXPECT_FALSE(w.beneath->isChecked()) << "a press on another control within the double click";
    ClickAt(w.beneath, press + 1000, press + 1040);
    EXPECT_TRUE(w.beneath->isChecked());
}

TEST(OpeningClick, EventsWithoutTheWindowSystemsTimeAreNeverDropped)
{
    OpeningWindow w;
    ClickAt(w.button, 0, 0);
    ASSERT_TRUE(w.dialog.isVisible());
    ClickAt(w.box, 0, 0);
    EXPECT_TRUE(w.box->isChecked());
}
