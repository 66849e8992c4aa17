// A press acts only in the window and the control it was aimed at: the
// second press of a double click acts only where the first acted, and is
// dropped when the first opened, closed or uncovered a window or picked
// from a list that then closed.

#include "platform/ui/window/Form.h"
#include "platform/ui/window/presses/OpeningClick.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One press and release of the left button at the widget's centre (or at
// `local`), with the window system's times of the user's act. Through its
// window, as the window system delivers it, or straight to the widget, as a
// caller or a test tool does.
void ClickAt(QWidget* widget, quint64 pressTime, quint64 releaseTime, bool throughWindow = true,
             QPointF local = QPointF(-1, -1))
{
    if (local.x() < 0)
        local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QObject* receiver = widget;
    QPointF position = local;
    if (throughWindow) {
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

// A main window whose button opens a dialog over it, with a check box where
// the button is; OK closes the dialog and uncovers the main window's own
// check box, which lies beneath it. Every pair shares its place on the
// screen, as a double click's two presses do.
struct OpeningWindow {
    OpeningWindow()
    {
        main.setGeometry(100, 100, 300, 200);
        button = new QPushButton(QStringLiteral("Open"), &main);
        button->setGeometry(10, 10, 100, 30);
        other = new QPushButton(QStringLiteral("Other"), &main);
        other->setGeometry(120, 10, 100, 30);
        beneath = new QCheckBox(QStringLiteral("Beneath"), &main);
        beneath->setGeometry(10, 100, 100, 30);
        dialog.setGeometry(100, 100, 300, 200);
        box = new QCheckBox(QStringLiteral("On Change"), &dialog);
        box->setGeometry(10, 10, 100, 30);
        elsewhere = new QCheckBox(QStringLiteral("On Timer"), &dialog);
        elsewhere->setGeometry(150, 50, 100, 30);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(10, 100, 100, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ShowDialog(); });
        QObject::connect(ok, &QPushButton::clicked, [this] { dialog.hide(); });
        QObject::connect(button, &QPushButton::clicked, [this] { ++opened; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++others; });
        platform::GuardOpeningClicks();
        main.show();
    }
    ~OpeningWindow() { dialog.hide(); }
    // The dialog where the main window is, whatever place the form would
    // choose for itself.
    void ShowDialog()
    {
        dialog.Show();
        dialog.setGeometry(main.geometry());
    }

    QWidget main;
    QPushButton* button = nullptr;
    QPushButton* other = nullptr;
    QCheckBox* beneath = nullptr;
    TForm dialog;
    QCheckBox* box = nullptr;
    QCheckBox* elsewhere = nullptr;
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

// The desktop's double-click interval for a while.
struct DesktopDoubleClickInterval {
    explicit DesktopDoubleClickInterval(int ms) { QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms); }
    ~DesktopDoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved); }
    int saved = QGuiApplication::styleHints()->mouseDoubleClickInterval();
};

} // namespace

// Presses are judged by the desktop's own double-click interval, short or
// long, with no floor of the program's: a press after it acts where it lands.
TEST(OpeningClick, TheIntervalIsTheDesktopsOwn)
{
    {
        DesktopDoubleClickInterval desktop(400);
        EXPECT_EQ(platform::OpeningGestureMs(), 400);
        OpeningWindow w;
        for (const auto& [ms, ticks] : {std::pair{350, false}, std::pair{450, true}}) {
            const quint64 press = NextGesture();
            ClickAt(w.button, press, press + 60);
            ASSERT_TRUE(w.dialog.isVisible());
            w.box->setChecked(false);
            ClickAt(w.box, press + ms, press + ms + 60);
            EXPECT_EQ(w.box->isChecked(), ticks) << ms << " ms after, the desktop's interval 400 ms";
            w.dialog.hide();
        }
    }
    DesktopDoubleClickInterval desktop(1200);
    EXPECT_EQ(platform::OpeningGestureMs(), 1200);
    OpeningWindow w;
    const quint64 press = NextGesture();
    ClickAt(w.button, press, press + 60);
    ASSERT_TRUE(w.dialog.isVisible());
    ClickAt(w.box, press + 1100, press + 1160);
    EXPECT_FALSE(w.box->isChecked()) << "within the desktop's own interval";
    ClickAt(w.box, press + 3000, press + 3060);
    EXPECT_TRUE(w.box->isChecked());
}

TEST(OpeningClick, TheSecondClickOfADoubleClickDoesNotActInTheOpenedDialog)
{
    DesktopDoubleClickInterval desktop(500);
    const struct {
        int secondPressAfterMs; // from the opening click's press, released 60 ms later
        bool ticks;
    } cases[] = {{120, false}, {300, false}, {480, false}, {499, false}, {500, true}, {560, true}, {700, true}, {1500, true}};
    for (const auto& c : cases) {
        OpeningWindow w;
        const quint64 press = NextGesture();
        ClickAt(w.button, press, press + 60);
        ASSERT_TRUE(w.dialog.isVisible());
        ClickAt(w.box, press + c.secondPressAfterMs, press + c.secondPressAfterMs + 60);
        EXPECT_EQ(w.box->isChecked(), c.ticks) << "second press after " << c.secondPressAfterMs << " ms";
        // The release of a dropped press does not act either: the next
        // click is the user's own.
        ClickAt(w.box, press + 3000, press + 3060);
        EXPECT_EQ(w.box->isChecked(), !c.ticks) << "a later click after " << c.secondPressAfterMs << " ms";
        EXPECT_EQ(w.opened, 1);
    }
}

// A click at another place than the press before it is no double click,
// however soon it comes: the user aimed at what the opened dialog shows
// there.
TEST(OpeningClick, AClickElsewhereInTheOpenedDialogActsHoweverSoon)
{
    OpeningWindow w;
    const quint64 press = NextGesture();
    ClickAt(w.button, press, press + 60);
    ASSERT_TRUE(w.dialog.isVisible());
    ClickAt(w.elsewhere, press + 300, press + 360);
    EXPECT_TRUE(w.elsewhere->isChecked());
    EXPECT_FALSE(w.box->isChecked());
}

// OK closes the dialog and uncovers the main window: the second press of a
// double click on OK lands on what was beneath, and does not act there.
TEST(OpeningClick, TheSecondClickOnAButtonThatClosesItsWindowDoesNotActBeneath)
{
    DesktopDoubleClickInterval desktop(500);
    const struct {
        int secondPressAfterMs;
        bool ticks;
    } cases[] = {{120, false}, {300, false}, {480, false}, {700, true}, {900, true}};
    for (const auto& c : cases) {
        OpeningWindow w;
        w.ShowDialog();
        const quint64 press = NextGesture();
        ClickAt(w.ok, press, press + 60);
        ASSERT_FALSE(w.dialog.isVisible());
        ClickAt(w.beneath, press + c.secondPressAfterMs, press + c.secondPressAfterMs + 60);
        EXPECT_EQ(w.beneath->isChecked(), c.ticks) << "second press after " << c.secondPressAfterMs << " ms";
    }
}

// A dropped list picked from by the first press closes; the second press
// lands on what the list covered.
TEST(OpeningClick, TheSecondClickOnAPickedItemDoesNotActUnderTheClosedList)
{
    DesktopDoubleClickInterval desktop(500);
    OpeningWindow w;
    QWidget list(nullptr, Qt::Popup);
    list.setGeometry(100, 190, 200, 60);
    auto* item = new QPushButton(QStringLiteral("3"), &list);
    item->setGeometry(10, 10, 100, 30);
    int picked = 0;
    QObject::connect(item, &QPushButton::clicked, [&] {
        ++picked;
        list.hide();
    });
    for (const int ms : {120, 300, 480, 700, 900}) {
        list.show();
        const quint64 press = NextGesture();
        ClickAt(item, press, press + 60);
        ASSERT_FALSE(list.isVisible());
        ClickAt(w.beneath, press + ms, press + ms + 60);
        EXPECT_EQ(w.beneath->isChecked(), ms >= platform::OpeningGestureMs()) << ms << " ms";
        w.beneath->setChecked(false);
    }
    EXPECT_EQ(picked, 5);
    // A list opened by a click is not picked from by that click's second
    // press, only by a click of its own.
    QObject::connect(w.button, &QPushButton::clicked, [&list] {
        list.move(100, 100);
        list.show();
    });
    const quint64 press = NextGesture();
    ClickAt(w.button, press, press + 60);
    w.dialog.hide();
    ASSERT_TRUE(list.isVisible());
    ClickAt(item, press + 200, press + 260);
    EXPECT_EQ(picked, 5);
    ClickAt(item, press + 1000, press + 1060);
    EXPECT_EQ(picked, 6);
}

// Where no window came or went, the second press of a double click acts on
// the control of the first, and on what that control put under the pointer
// (a grid's cell editor); not on another control that came there.
TEST(OpeningClick, TheSecondClickActsOnlyOnTheControlOfTheFirst)
{
    OpeningWindow w;
    quint64 press = NextGesture();
    ClickAt(w.other, press, press + 40);
    ClickAt(w.other, press + 150, press + 190);
    ClickAt(w.other, press + 300, press + 340);
    EXPECT_EQ(w.others, 3) << "a triple click on a button that opens nothing";

    auto* editor = new QCheckBox(QStringLiteral("editor"), w.other);
    editor->setGeometry(0, 0, 100, 30);
    editor->hide();
    const auto showsEditor = QObject::connect(w.other, &QPushButton::pressed, [editor] { editor->show(); });
    press = NextGesture();
    ClickAt(w.other, press, press + 40);
    ASSERT_TRUE(editor->isVisible());
    ClickAt(editor, press + 200, press + 240);
    EXPECT_TRUE(editor->isChecked()) << "the control the first press put under the pointer";
    QObject::disconnect(showsEditor);
    editor->hide();

    QObject::connect(w.other, &QPushButton::clicked, [&w] { w.beneath->move(120, 10); });
    press = NextGesture();
    ClickAt(w.other, press, press + 40);
    ASSERT_EQ(w.beneath->pos(), QPoint(120, 10));
    ClickAt(w.beneath, press + 200, press + 240);
    EXPECT_FALSE(w.beneath->isChecked()) << "another control moved under the pointer within the double click";
    ClickAt(w.beneath, press + 3000, press + 3040);
    EXPECT_TRUE(w.beneath->isChecked());
}

// A second press dropped on a field a click only focuses (a text field of
// the opened dialog where the opening button was) gives it the focus, so that
// the keys typed next go there; the check box beside it keeps its verdict.
TEST(OpeningClick, ADroppedSecondPressOnATextFieldGivesItTheFocus)
{
    DesktopDoubleClickInterval desktop(400);
    OpeningWindow w;
    auto* field = new QLineEdit(&w.dialog);
    field->setGeometry(w.button->geometry());
    w.box->move(10, 50);
    w.main.activateWindow();
    const quint64 press = NextGesture();
    ClickAt(w.button, press, press + 60);
    ASSERT_TRUE(w.dialog.isVisible());
    QApplication::setActiveWindow(&w.dialog);
    w.ok->setFocus();
    ClickAt(field, press + 300, press + 360);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the dropped press focused the field";
    EXPECT_EQ(w.opened, 1);
}

// Only the window system's presses are judged: events a caller or a test
// tool hands straight to a control, or that carry no time, always act.
TEST(OpeningClick, EventsNotFromTheWindowSystemAreNeverDropped)
{
    for (const bool timed : {false, true}) {
        OpeningWindow w;
        const quint64 press = timed ? NextGesture() : 0;
        ClickAt(w.button, press, timed ? press + 60 : 0, timed ? false : true);
        ASSERT_TRUE(w.dialog.isVisible());
        ClickAt(w.box, timed ? press + 120 : 0, timed ? press + 180 : 0, timed ? false : true);
        EXPECT_TRUE(w.box->isChecked()) << (timed ? "handed to the control" : "without a time");
    }
}
