// A dialog opened by a click takes no press of that click's gesture: the
// second click of a double click on the opening button, which lands in the
// dialog, does not act there.

#include "platform/ui/window/Form.h"
#include "platform/ui/window/OpeningClick.h"

#include <QtGui/QMouseEvent>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One press and release of the left button at the widget's centre, with the
// window system's times of the user's act.
void ClickAt(QWidget* widget, quint64 pressTime, quint64 releaseTime)
{
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(pressTime);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(releaseTime);
    QApplication::sendEvent(widget, &release);
}

// A main window whose button opens a dialog holding a check box.
struct OpeningWindow {
    OpeningWindow()
    {
        main.resize(200, 100);
        button = new QPushButton(QStringLiteral("Open"), &main);
        button->setGeometry(10, 10, 100, 30);
        dialog.resize(200, 100);
        box = new QCheckBox(QStringLiteral("On Change"), &dialog);
        box->setGeometry(10, 10, 120, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { dialog.Show(); });
        platform::GuardOpeningClicks();
        main.show();
    }
    ~OpeningWindow() { dialog.hide(); }

    QWidget main;
    QPushButton* button = nullptr;
    TForm dialog;
    QCheckBox* box = nullptr;
};

} // namespace

TEST(OpeningClick, TheSecondClickOfADoubleClickDoesNotActInTheOpenedDialog)
{
    const struct {
        int secondPressAfterMs; // from the opening click's press, released 60 ms later
        bool ticks;
    } cases[] = {{120, false}, {300, false}, {480, false}, {540, false}, {700, true}, {1500, true}};
    for (const auto& c : cases) {
        OpeningWindow w;
        const quint64 press = 100000;
        ClickAt(w.button, press, press + 60);
        ASSERT_TRUE(w.dialog.isVisible());
        ClickAt(w.box, press + c.secondPressAfterMs, press + c.secondPressAfterMs + 60);
        EXPECT_EQ(w.box->isChecked(), c.ticks) << "second press after " << c.secondPressAfterMs << " ms";
        // The release of a dropped press does not act either: the next click
        // is the user's own.
        ClickAt(w.box, press + 3000, press + 3060);
        EXPECT_EQ(w.box->isChecked(), !c.ticks) << "a later click after " << c.secondPressAfterMs << " ms";
    }
}

TEST(OpeningClick, ADialogOpenedLongAfterTheLastClickOrAPopupIsNotGuarded)
{
    OpeningWindow w;
    ClickAt(w.button, 200000, 200060);
    w.dialog.hide();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < platform::Opening_Gesture_Ms + 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    w.dialog.Show(); // by a key or by the program, not by the click
    ClickAt(w.box, 200200, 200260);
    EXPECT_TRUE(w.box->isChecked());

    QWidget popup(nullptr, Qt::Popup);
    popup.resize(100, 60);
    auto* item = new QCheckBox(QStringLiteral("item"), &popup);
    item->setGeometry(5, 5, 80, 30);
    QObject::connect(w.button, &QPushButton::clicked, [&popup] { popup.show(); });
    ClickAt(w.button, 300000, 300060);
    ASSERT_TRUE(popup.isVisible());
    ClickAt(item, 300200, 300260); // a list opened by a click is picked from by the next one
    EXPECT_TRUE(item->isChecked());
    popup.hide();
}

TEST(OpeningClick, EventsWithoutTheWindowSystemsTimeAreNeverDropped)
{
    OpeningWindow w;
    ClickAt(w.button, 0, 0);
    ASSERT_TRUE(w.dialog.isVisible());
    ClickAt(w.box, 0, 0);
    EXPECT_TRUE(w.box->isChecked());
}
