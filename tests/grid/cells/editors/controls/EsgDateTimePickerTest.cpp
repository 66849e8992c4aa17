/*
 * Checks a date picker with its own button through synthetic mouse moves, a paint counter and
 * grabbed images. The hover test counts repaints as the mouse crosses into the button, while the
 * drawing tests compare single pixels or whole pictures. Where pictures are taken, a scoped locale
 * fixes the date text first, so the result does not depend on the machine's settings.
 */
#include "grid/cells/editors/controls/EsgDateTimePicker.h"

#include "platform/core/locale/FormatSettings.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// The first two characters are the decimal and the thousands separator, followed by those for
// dates and times.
const TFormatSettings DayFirst{u'.', u',', u'/', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};

class CountingPicker : public TEsgDateTimePicker {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++paints;
        TEsgDateTimePicker::paintEvent(e);
    }
};

// Sends the move straight to the widget, then runs the event loop so that a repaint it asked for
// is delivered before the caller reads the count.
void moveTo(QWidget* w, int x)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(x, 5), w->mapToGlobal(QPointF(x, 5)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

// One common pixel format lets two pictures be compared directly.
QImage picture(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(EsgDateTimePicker, VersionIsFixed)
{
    TEsgDateTimePicker picker;
    EXPECT_EQ(picker.Version(), "1.0.0.0");
    picker.SetVersion("2.0");
    EXPECT_EQ(picker.Version(), "1.0.0.0");
}

// With a width of 120 the hover begins at x 102, so the button covers the last 18 pixels. The move
// on to 110 stays inside it and must not add a second paint.
TEST(EsgDateTimePicker, ButtonHoverStartsInsideTheButtonWidthAndRepaintsOnce)
{
    QWidget window;
    auto* picker = new CountingPicker;
    picker->setParent(&window);
    picker->resize(120, 21);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Paints still pending from showing the window are flushed before the counter is reset;
    // otherwise they would count as hover repaints.
    QApplication::processEvents();
    picker->paints = 0;
    moveTo(picker, 101);
    EXPECT_FALSE(picker->ButtonHovered());
    EXPECT_EQ(picker->paints, 0);
    moveTo(picker, 102);
    EXPECT_TRUE(picker->ButtonHovered());
    moveTo(picker, 110);
    EXPECT_EQ(picker->paints, 1);
}

TEST(EsgDateTimePicker, WithoutMetroStyleItPaintsAsThePlatformPicker)
{
    platform::ScopedFormatSettings locale(DayFirst);
    TDateTimePicker plain;
    TEsgDateTimePicker own;
    // Both pickers get the same size and value through their common base, so only their painting
    // can make the pictures differ.
    for (TDateTimePicker* p : {&plain, static_cast<TDateTimePicker*>(&own)}) {
        p->resize(120, 21);
        p->SetDateTime(45000);
    }
    EXPECT_EQ(picture(plain), picture(own));
}

TEST(EsgDateTimePicker, ColouredButtonAndDisabledMetroFrame)
{
    platform::ScopedFormatSettings locale(DayFirst);
    TEsgDateTimePicker picker;
    picker.resize(120, 21);
    picker.SetMetroStyle(true);
    picker.ButtonColors().Color = clYellow;
    picker.ButtonColors().TextColor = clRed;
    const QImage image = picture(picker);
    const TRect b = picker.ButtonRect();
    EXPECT_EQ(image.pixelColor(b.Left + 8, b.Top + 8), QColor(Qt::red)) << "inside the triangle";
    EXPECT_EQ(image.pixelColor(b.Left + 5, b.Top + 7), QColor(Qt::red)) << "its left corner";
    EXPECT_EQ(image.pixelColor(b.Left + 8, b.Top + 4), QColor(Qt::yellow)) << "the face above it";
    EXPECT_EQ(image.pixelColor(b.Left + 8, b.Top + 12), QColor(Qt::yellow)) << "the face below it";

    // The disabled frame is probed halfway up the left edge and on the bottom row, where the
    // enabled button's colours play no part.
    picker.setEnabled(false);
    const QImage disabled = picture(picker);
    EXPECT_EQ(disabled.pixelColor(0, 10), QColor(127, 157, 185));
    EXPECT_EQ(disabled.pixelColor(60, 20), QColor(127, 157, 185));
}

}  // namespace
