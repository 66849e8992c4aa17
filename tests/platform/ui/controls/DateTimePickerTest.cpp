#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/window/Beep.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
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

// A day typed that the month shown has not (the 31st over a February) is the
// day typed: the month typed after it takes it, as a user typing a whole
// date over another expects.
TEST(DateTimePicker, ADayTheShownMonthHasNotIsTheDayTyped)
{
    platform::ScopedFormatSettings locale(DayFirst);
    const struct {
        QDate shown;
        const char* typed;
        QDate expected;
    } cases[] = {
        {QDate(2012, 2, 26), "31/01/11", QDate(2011, 1, 31)},
        {QDate(2023, 2, 15), "30/04/2023", QDate(2023, 4, 30)},
        {QDate(2023, 4, 15), "31/12/2023", QDate(2023, 12, 31)},
        {QDate(2023, 2, 15), "29/02/2024", QDate(2024, 2, 29)},
        // a whole year erased by Backspace and typed again
        {QDate(2013, 11, 2), "31/1/1987\b\b\b\b11", QDate(2011, 1, 31)},
        {QDate(2013, 11, 2), "31/1/1987\b\b11", QDate(1911, 1, 31)},
    };
    for (const auto& c : cases) {
        TDateTimePicker picker;
        picker.SetDateTime(double(QDate(1899, 12, 30).daysTo(c.shown)));
        picker.SelectField(0);
        std::string trail;
        for (const char* k = c.typed; *k; ++k) {
            const QString text = QString(QLatin1Char(*k));
            const int key = *k == '/' ? Qt::Key_Slash : *k == '\b' ? Qt::Key_Backspace : Qt::Key_0 + (*k - '0');
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(&picker, &press);
            trail += " " + picker.Text().toStdString();
        }
        picker.EndTypedRun();
        EXPECT_EQ(picker.Text(), c.expected.toString("dd/MM/yyyy")) << c.typed << ":" << trail;
    }
}

// A date pasted is read whole, as the fields show it or as other programs
// write it (ISO 8601, any script's digits, any blank around it), a year of
// two digits by the century window; a text that is no date, or a date
// outside the picker's limits, beeps and keeps the value.
TEST(DateTimePicker, APastedDateIsReadWhole)
{
    platform::ScopedFormatSettings locale(DayFirst);
    const struct {
        const char16_t* pasted;
        QDate expected;
        bool beeps;
    } cases[] = {
        {u"31/01/2011", QDate(2011, 1, 31), false},
        {u" 5/3/2024 ", QDate(2024, 3, 5), false},
        {u"31/1/11", QDate(2011, 1, 31), false},
        {u"2024-03-05", QDate(2024, 3, 5), false},
        {u"\u30002024-03-05\t", QDate(2024, 3, 5), false},
        {u"\u0663\u0661/\u0660\u0661/\u0662\u0660\u0661\u0661", QDate(2011, 1, 31), false},
        {u"2024-03-05x", QDate(2013, 11, 2), true},
        {u"30/02/2024", QDate(2013, 11, 2), true},
        {u"2024-02-30", QDate(2013, 11, 2), true},
        {u"31/12/2099", QDate(2013, 11, 2), true}, // past the limit
        {u"", QDate(2013, 11, 2), true},
    };
    for (const auto& c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted);
        SCOPED_TRACE(pasted.toStdString());
        TDateTimePicker picker;
        TDateTime limit = 0;
        platform::TryEncodeDate(2050, 1, 1, limit);
        picker.SetMaxDate(limit);
        picker.SetDateTime(double(QDate(1899, 12, 30).daysTo(QDate(2013, 11, 2))));
        QApplication::clipboard()->setText(pasted);
        const int beeps = platform::BeepCount();
        for (const auto& [key, mods] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(&picker, &press);
            EXPECT_EQ(picker.Text(), c.expected.toString("dd/MM/yyyy"));
        }
        EXPECT_EQ(platform::BeepCount() > beeps, c.beeps);
    }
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

// The machine's zone for the scope: TZ as the user's session sets it.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// A value's day and time of day are the calendar's and the wall clock's in
// every zone: on the days the clocks skip or repeat an hour or a midnight,
// the picker shows and gives back the value it was given, and each field
// stepped down and up again gives it back. A time is kept on the day it
// came with.
TEST(DateTimePicker, AValueIsItsDayAndTimeOfDayInEveryZone)
{
    platform::ScopedFormatSettings locale(DayFirst);
    const struct {
        const char* zone;
        QDate day;
        QTime time;
    } cases[] = {
        {"Europe/Berlin", QDate(2024, 3, 31), QTime(2, 30)},
        {"Europe/Berlin", QDate(2024, 3, 31), QTime(23, 15)},
        {"Europe/Berlin", QDate(2024, 10, 27), QTime(2, 30)},
        {"America/New_York", QDate(2024, 3, 10), QTime(10, 0)},
        {"America/Santiago", QDate(2024, 9, 8), QTime(0, 30)},
        {"Africa/Cairo", QDate(2024, 4, 26), QTime(0, 0)},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 15)},
        {"Australia/Lord_Howe", QDate(2024, 10, 6), QTime(2, 15)},
        {"Pacific/Apia", QDate(2011, 12, 30), QTime(12, 0)},
    };
    for (const auto& c : cases) {
        const ScopedZone zone(c.zone);
        const TDateTime value = platform::ValueFromDateTime(QDateTime(c.day, c.time, Qt::UTC));
        const std::string name = std::string(c.zone) + " " + c.day.toString(Qt::ISODate).toStdString() + " " +
                                 c.time.toString().toStdString();
        for (TDateTimeKind kind : {dtkDate, dtkTime}) {
            TDateTimePicker picker;
            picker.SetKind(kind);
            picker.SetDateTime(value);
            EXPECT_NEAR(picker.DateTime(), value, 1e-9) << name;
            EXPECT_EQ(picker.Text(), kind == dtkDate ? c.day.toString(QStringLiteral("dd/MM/yyyy")) : c.time.toString(QStringLiteral("HH:mm:ss")))
                << name;
            for (int field = 0; field < picker.sectionCount(); ++field) {
                picker.SetDateTime(value);
                picker.setCurrentSectionIndex(field);
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier), up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
                // a field at its lowest value (none of these days is a
                // first; a time's zero) goes no lower: it steps up first
                const bool lowest = kind == dtkTime && picker.sectionText(picker.currentSection()).toInt() == 0;
                QApplication::sendEvent(&picker, lowest ? &up : &down);
                QApplication::sendEvent(&picker, lowest ? &down : &up);
                EXPECT_NEAR(picker.DateTime(), value, 1e-9) << name << " field " << field;
            }
        }
    }
}

}  // namespace

namespace {

// The index of the designator field, -1 where the picker shows none.
int designatorField(const TDateTimePicker& picker)
{
    for (int i = 0; i < picker.sectionCount(); ++i)
        if (picker.sectionAt(i) == QDateTimeEdit::AmPmSection)
            return i;
    return -1;
}

} // namespace

// The designator field steps so that Down then Up, and Up then Down, give
// the time back, wherever the field stands (after the time, or first as
// ko_KR and zh_Hans_HK write it), and each step turns the half of the day:
// Up on PM and Down on AM included.
TEST(DateTimePicker, TheDesignatorFieldStepsBackToWhereItWas)
{
    platform::ScopedFormatSettings locale(DayFirst);
    const double times[] = {10.0 / 24, 22.0 / 24, 0.5 / 24, 12.0 / 24, 23.99 / 24};
    for (const char* format : {"h:nn:ss AMPM", "AMPM h:nn:ss"}) {
        for (const double time : times) {
            for (const auto& [first, second] : {std::pair{Qt::Key_Down, Qt::Key_Up}, std::pair{Qt::Key_Up, Qt::Key_Down}}) {
                TDateTimePicker picker;
                picker.SetKind(dtkTime);
                picker.SetFormat(QString::fromLatin1(format));
                picker.SetDateTime(45000 + time);
                const double before = picker.DateTime();
                const int field = designatorField(picker);
                ASSERT_GE(field, 0) << format;
                picker.setCurrentSectionIndex(field);
                const std::string where = std::string(format) + " " + picker.Text().toStdString();
                QKeyEvent one(QEvent::KeyPress, first, Qt::NoModifier);
                QApplication::sendEvent(&picker, &one);
                const double half = picker.DateTime() - before;
                EXPECT_NEAR(std::abs(half), 0.5, 1e-9) << where << " one step turns the half of the day";
                EXPECT_EQ(picker.currentSection(), QDateTimeEdit::AmPmSection) << where;
                QKeyEvent back(QEvent::KeyPress, second, Qt::NoModifier);
                QApplication::sendEvent(&picker, &back);
                EXPECT_NEAR(picker.DateTime(), before, 1e-9) << where << " the second step gives the time back";
            }
        }
    }
}
