#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/controls/DateTimePicker.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

const TFormatSettings DayFirst{u'.', u',', u'/', u':', QStringLiteral("dd/mm/yyyy"), QStringLiteral("hh:nn:ss")};

TEST(DateTimePicker, RuntimeFormatsBecomeDisplayFormats)
{
    platform::ScopedFormatSettings locale(DayFirst);
    EXPECT_EQ(platform::DisplayFormatFromRuntime("dd/mm/yyyy"), "dd'/'MM'/'yyyy");
    EXPECT_EQ(platform::DisplayFormatFromRuntime("h:nn:ss"), "H':'mm':'ss");
    // AMPM shows the locale's designator as the locale writes it
    EXPECT_EQ(platform::DisplayFormatFromRuntime("h:nn:ss AMPM"), "h':'mm':'ss Ap");
    EXPECT_EQ(platform::DisplayFormatFromRuntime("hh:nn am/pm"), "hh':'mm ap");
    TDateTimePicker picker;
    picker.SetDateTime(45000.5);  // 15 March 2023, noon
    EXPECT_DOUBLE_EQ(picker.DateTime(), 45000.5);
    EXPECT_EQ(picker.Text(), "15/03/2023");
    picker.SetKind(dtkTime);
    EXPECT_EQ(picker.Text(), "12:00:00");
    picker.SetFormat("d/m/yy");
    EXPECT_EQ(picker.Text(), "15/3/23");
}

TEST(DateTimePicker, LeftAndRightMoveOneField)
{
    platform::ScopedFormatSettings locale(DayFirst);
    TDateTimePicker picker;
    picker.SetDateTime(45000);
    picker.setCurrentSectionIndex(0);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&picker, &right);
    EXPECT_EQ(picker.currentSection(), QDateTimeEdit::MonthSection);
    QApplication::sendEvent(&picker, &right);
    QApplication::sendEvent(&picker, &right);
    EXPECT_EQ(picker.currentSection(), QDateTimeEdit::YearSection) << "the last field stays";
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&picker, &left);
    EXPECT_EQ(picker.currentSection(), QDateTimeEdit::MonthSection);
}

// The events every object receives while watched, with their receivers.
class EventsWhileWatched : public QObject {
public:
    EventsWhileWatched() { qApp->installEventFilter(this); }
    ~EventsWhileWatched() override { qApp->removeEventFilter(this); }
    void Stop() { qApp->removeEventFilter(this); }
    std::vector<std::pair<QObject*, QEvent::Type>> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        seen.emplace_back(watched, e->type());
        return false;
    }
};

// The picker's handlers (its child, size and show events) read its own
// members: nothing may show, size or polish it while it is being built, on a
// parent on screen or not. Built, it is seen with its parent.
TEST(DateTimePicker, GetsNoShowOrPolishBeforeItIsBuilt)
{
    const std::vector<QEvent::Type> refused = {QEvent::Polish, QEvent::ChildPolished, QEvent::Show,
                                               QEvent::ShowToParent, QEvent::Resize, QEvent::Move};
    for (const bool parentShown : {true, false}) {
        QWidget parent;
        parent.resize(300, 100);
        if (parentShown)
            parent.show();
        EventsWhileWatched events;
        auto* picker = new TDateTimePicker(&parent);
        events.Stop();
        for (const auto& [receiver, type] : events.seen)
            EXPECT_TRUE(receiver != picker || std::find(refused.begin(), refused.end(), type) == refused.end())
                << "event " << int(type) << (parentShown ? " on a parent on screen" : " on a hidden parent");
        parent.show();
        QApplication::processEvents();
        EXPECT_TRUE(picker->isVisible());
    }
}

TEST(DateTimePicker, ChangesFromCodeRaiseNoEventAndLimitsHold)
{
    TDateTimePicker picker;
    int changes = 0;
    picker.OnChange = [&](TObject*) { ++changes; };
    picker.SetDateTime(45000);
    EXPECT_EQ(changes, 0);
    picker.SetMaxDate(44000);
    EXPECT_LE(picker.DateTime(), 44000);
    picker.SetMaxDate(0);
    picker.SetDateTime(46000);
    EXPECT_DOUBLE_EQ(picker.DateTime(), 46000);
    EXPECT_TRUE(picker.Checked()) << "without a check box the value is always taken";
    picker.SetShowCheckbox(true);
    picker.SetChecked(false);
    EXPECT_FALSE(picker.Checked());
}

// A picker that edited a time (whose fields hold no date) takes any date
// again once it edits dates: within its own limits, the step of a day moves.
TEST(DateTimePicker, AfterATimeADateTakesItsOwnLimits)
{
    platform::ScopedFormatSettings locale(DayFirst);
    TDateTimePicker picker;
    picker.SetKind(dtkTime);
    picker.SetKind(dtkDate);
    picker.SetDateTime(36345);  // 4 July 1999
    EXPECT_EQ(picker.Text().toStdString(), "04/07/1999");
    picker.setCurrentSectionIndex(0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&picker, &up);
    EXPECT_EQ(picker.Text().toStdString(), "05/07/1999");
    picker.SetMinDate(36300);
    picker.SetKind(dtkTime);
    picker.SetKind(dtkDate);
    picker.SetDateTime(36000);
    EXPECT_DOUBLE_EQ(picker.DateTime(), 36300) << "its own lower limit holds";
}

}  // namespace
