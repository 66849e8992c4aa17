/*
 * Drives a watch as a user would, with clicks, keys and timer ticks, and reads back its time, its
 * change notifications and its painted pixels. The fixture shows a watch whose handler records the
 * time at each change as hours and minutes. Tests set a start time with at(), which also empties
 * that record, then act and compare. Timers are mostly ticked by hand, so animations run without
 * waiting and their steps can be counted. Tests that expect a result at once switch the animation
 * off first.
 */
#include "grid/dropdown/watch/ExWatch.h"

#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/support/MouseClicks.h"

#include <QtCore/QDateTime>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <vector>

using watchtime::DecodeTime;
using watchtime::EncodeTime;

namespace {

// Seconds and milliseconds are dropped and both parts are padded to two digits, so 9 hours 5
// minutes gives "09:05".
QString hm(TDateTime t)
{
    int h, m, s, ms;
    DecodeTime(t, h, m, s, ms);
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

// A shown 180 x 180 watch with the default look.
class Watch : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 300);
        watch = new TExWatch(&window);
        watch->move(0, 0);
        // The time is read inside the handler, so the record shows what a listener would see at
        // that moment.
        watch->OnChange = [this](TObject*) { changes.push_back(hm(watch->Time())); };
        window.show();
        QApplication::processEvents();
    }
    // The automatic mode test installs a clock that refers to one of its local variables; it must
    // be gone before the next test asks for the time.
    void TearDown() override { platform::ResetClock(); }
    // Clearing comes after SetTime, so that setting up the start time never counts as a change
    // under test.
    void at(int h, int m)
    {
        watch->SetTime(EncodeTime(h, m, 0, 0));
        changes.clear();
    }
    void click(int x, int y) { testsupport::Click(watch, QPoint(x, y)); }
    void tick(TTimer* timer) { timer->OnTimer(timer); }
    // Steps the animation until it stops, with the times it passed.
    std::vector<QString> runAnimation()
    {
        std::vector<QString> seen;
        // The watch disables the timer when it reaches its target; the limit of 100 keeps an
        // animation that never arrives from hanging the test.
        for (int i = 0; i < 100 && watch->AnimationTimer()->Enabled(); ++i) {
            tick(watch->AnimationTimer());
            seen.push_back(hm(watch->Time()));
        }
        return seen;
    }
    QColor pixel(int x, int y) { return watch->grab().toImage().pixelColor(x, y); }

    QWidget window;
    TExWatch* watch = nullptr;
    std::vector<QString> changes;
};

// The ring radius ro is r less half the border in whole numbers: 80 - 4 / 2 = 78.
TEST_F(Watch, GeometryOfTheFace)
{
    const watchgeo::TWatchGeometry g = watch->Geometry();
    EXPECT_EQ(watch->FaceRect(), (TRect{10, 10, 170, 170}));
    EXPECT_EQ(g.cx, 90);
    EXPECT_EQ(g.cy, 90);
    EXPECT_EQ(g.r, 80);
    EXPECT_EQ(g.ro, 78);

    struct Case {
        TRect client;
        int size, border;
        TRect face;
        int r, ro;
    };
    // Size 0 takes the shorter side less 10 on each edge: 200 x 120 gives 100, centred from 50 to
    // 150. A given size is centred without that margin, and 500 is cut to the 120 available. Odd
    // numbers round down: a face of 81 has r 40, and a border of 5 takes 2 off.
    const Case cases[] = {
        {{0, 0, 200, 120}, 0, 4, {50, 10, 150, 110}, 50, 48},
        {{0, 0, 200, 120}, 60, 5, {70, 30, 130, 90}, 30, 28},
        {{0, 0, 200, 120}, 500, 1, {40, 0, 160, 120}, 60, 60},
        {{5, 5, 106, 106}, 0, 8, {15, 15, 96, 96}, 40, 36},
    };
    for (const Case& c : cases) {
        const watchgeo::TWatchGeometry got = watchgeo::WatchGeometry(c.client, c.size, c.border);
        EXPECT_EQ(got.Face, c.face) << c.size;
        EXPECT_EQ(got.r, c.r) << c.size;
        EXPECT_EQ(got.ro, c.ro) << c.size;
    }
}

TEST_F(Watch, PointsGiveMinutesAndHours)
{
    const watchgeo::TWatchGeometry g = watch->Geometry();
    struct Case {
        int x, y, minute;
    };
    // Minutes are the clockwise angle from twelve divided by six degrees, rounded. The four
    // diagonal points fall on exact halves: 7.5 and 37.5 go down, 22.5 and 52.5 go up. (88, 20)
    // comes to about 59.7, which rounds to 60 and has to wrap to 0.
    const Case cases[] = {
        {90, 20, 0}, {160, 90, 15}, {90, 160, 30}, {20, 90, 45}, {150, 30, 7}, {30, 150, 37}, {30, 30, 53},
        {150, 150, 23}, {88, 20, 0}, {92, 20, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(watchgeo::PointToMinute(g, c.x, c.y), c.minute) << c.x << "," << c.y;
    // Just left of twelve rounds up to 12, which must become 0 in the morning and stay 12 in the
    // afternoon; the last argument is true for the morning.
    EXPECT_EQ(watchgeo::PointToHour(g, 87, 25, true), 0);
    EXPECT_EQ(watchgeo::PointToHour(g, 87, 25, false), 12);
    EXPECT_EQ(watchgeo::PointToHour(g, 93, 25, true), 0);
    EXPECT_EQ(watchgeo::PointToHour(g, 93, 25, false), 12);
    EXPECT_EQ(watchgeo::PointToHour(g, 150, 90, false), 15);
    EXPECT_EQ(watchgeo::PointToHour(g, 150, 90, true), 3);
}

// Inside the face a click picks the hour and keeps the minutes and the half of the day; outside
// the circle it picks the minute and keeps the hour. (177, 90) lies 87 from the centre, beyond the
// radius of 80, so it means minute 15 and not three o'clock.
TEST_F(Watch, ClicksSetTheHourTheMinuteAndTheHalfOfTheDay)
{
    watch->SetAnimation(false);
    struct Case {
        int h, m, x, y;
        const char* expected;
    };
    const Case cases[] = {
        {9, 20, 87, 25, "00:20"},   // just left of twelve in the morning
        {9, 20, 93, 25, "00:20"},   // just right of it
        {15, 20, 87, 25, "12:20"},  // in the afternoon
        {15, 20, 93, 25, "12:20"},
        {14, 0, 150, 90, "15:00"},  // three o'clock in the afternoon
        {9, 20, 3, 3, "09:53"},     // outside the face: the minute
        {9, 20, 177, 90, "09:15"},
    };
    for (const Case& c : cases) {
        at(c.h, c.m);
        click(c.x, c.y);
        EXPECT_EQ(hm(watch->Time()), QString(c.expected)) << c.x << "," << c.y;
        EXPECT_EQ(changes, std::vector<QString>{c.expected}) << "one change per click";
    }
}

TEST_F(Watch, TheAmPmBoxMovesTheHourByTwelve)
{
    watch->SetAnimation(false);
    const TRect box = watch->AMPMRect();
    // The clicks below land 3 pixels inside the left edge, so the box has to be wide enough for
    // them.
    ASSERT_GT(box.Width(), 8);
    EXPECT_EQ(box.Left, 90 - box.Width() / 2);
    at(9, 30);
    click(box.Left + 3, box.Top + 2);
    EXPECT_EQ(hm(watch->Time()), "21:30");
    EXPECT_FALSE(watch->AM());
    click(box.Left + 3, box.Top + 2);
    EXPECT_EQ(hm(watch->Time()), "09:30");
    EXPECT_TRUE(watch->AM());
    EXPECT_EQ(changes, (std::vector<QString>{"21:30", "09:30"}));
    EXPECT_FALSE(watch->SlideTimer()->Enabled()) << "no slide without animation";
}

// The slide is only a picture: the time and the half of the day change with the click, and the
// frames that follow report nothing more.
TEST_F(Watch, TheAmPmSlideRunsOnePixelPerFrame)
{
    at(9, 30);
    const TRect box = watch->AMPMRect();
    click(box.Left + 3, box.Top + 2);
    EXPECT_EQ(hm(watch->Time()), "21:30");
    EXPECT_FALSE(watch->AM());
    ASSERT_TRUE(watch->SlideTimer()->Enabled());
    EXPECT_EQ(watch->SlideTimer()->Interval(), 10);
    // the frames are the ticks counted here: the running timer must not add
    // its own while a loaded machine paints slowly
    watch->SlideTimer()->SetInterval(24 * 3600 * 1000);
    int frames = 0;
    while (watch->SlideTimer()->Enabled() && frames < 100) {
        tick(watch->SlideTimer());
        (void)watch->grab();  // each frame paints
        ++frames;
    }
    // The number of frames follows from the height of the box, so a box 20 high would take 18.
    EXPECT_EQ(frames, box.Height() - 2);
    EXPECT_EQ(changes, std::vector<QString>{"21:30"});
}

TEST_F(Watch, KeysStepTheHoursAndMinutes)
{
    watch->SetAnimation(false);
    struct Case {
        int h, m;
        Word key;
        const char* expected;
    };
    // The hour keys wrap within the day and keep the minutes, while the minute keys carry into the
    // hour, so 00:00 steps back to 23:59. End goes to the nearest full hour, down from 07:10 and
    // up from 07:45. A and P do nothing when the time is already in that half.
    const Case cases[] = {
        {15, 0, 'A', "03:00"},      {3, 0, 'A', "03:00"},        {3, 0, 'P', "15:00"},
        {15, 0, 'P', "15:00"},      {23, 10, VK_PRIOR, "00:10"}, {7, 10, VK_PRIOR, "08:10"},
        {0, 10, VK_NEXT, "23:10"},  {7, 10, VK_NEXT, "06:10"},   {7, 10, VK_END, "07:00"},
        {7, 45, VK_END, "08:00"},   {7, 10, VK_HOME, "12:10"},   {0, 0, VK_LEFT, "23:59"},
        {7, 10, VK_LEFT, "07:09"},  {10, 59, VK_RIGHT, "11:00"}, {10, 5, VK_RIGHT, "10:06"},
        {10, 5, VK_UP, "10:05"},    {10, 5, VK_DOWN, "10:05"},   {10, 5, 'X', "10:05"},
    };
    for (const Case& c : cases) {
        at(c.h, c.m);
        watch->HandleKey(c.key);
        EXPECT_EQ(hm(watch->Time()), QString(c.expected)) << c.h << ":" << c.m << " key " << c.key;
        // A key that leaves the time as it was must not notify, so the expected count comes from
        // comparing the result with the start.
        const bool moved = QString(c.expected) != hm(EncodeTime(c.h, c.m, 0, 0));
        EXPECT_EQ(changes.size(), moved ? 1u : 0u) << "key " << c.key;
    }
}

TEST_F(Watch, MinuteSixtyIsRefused)
{
    at(5, 5);
    // Caught by hand because the message is checked too. The value is refused even with the
    // animation on, before any step is taken.
    try {
        watch->SetMinute(60);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid time");
    }
    EXPECT_EQ(hm(watch->Time()), "05:05");
    EXPECT_THROW(watch->SetHour(24), EConvertError);
}

// Going to minute 0 counts as going to 60, so from 50 the hand takes ten steps forward instead of
// fifty back, and the hour moves on.
TEST_F(Watch, AnimatedMinuteToZeroRunsForwardAndAdvancesTheHour)
{
    ASSERT_TRUE(watch->Animation());
    ASSERT_EQ(watch->AnimationFactor(), 10);
    at(9, 50);
    watch->SetMinute(0);
    EXPECT_EQ(hm(watch->Time()), "09:50") << "nothing moves before the first tick";
    EXPECT_EQ(watch->AnimationTimer()->Interval(), 1);
    const std::vector<QString> seen = runAnimation();
    EXPECT_EQ(seen, (std::vector<QString>{"09:51", "09:52", "09:53", "09:54", "09:55", "09:56", "09:57", "09:58",
                                          "09:59", "10:00"}));
    EXPECT_EQ(changes, std::vector<QString>{"10:00"}) << "one change, at the step that reaches the target";
}

TEST_F(Watch, AnimatedHourStepsTowardTheTarget)
{
    struct Case {
        int factor, from, to;
        std::vector<QString> seen;
    };
    // Each step is the remaining distance divided by the factor, with halves going to the even
    // number, and at least 1. From 1 to 21 with factor 2 the distances 20, 10, 5, 3 and 1 give
    // steps of 10, 5, 2, 2 and 1. The hour runs straight to its target and never round through
    // midnight.
    const Case cases[] = {
        {10, 9, 3, {"08:00", "07:00", "06:00", "05:00", "04:00", "03:00"}},
        {2, 1, 21, {"11:00", "16:00", "18:00", "20:00", "21:00"}},
        {0, 9, 3, {"03:00"}},   // a factor below 1 counts as 1
        {-5, 3, 9, {"09:00"}},
    };
    for (const Case& c : cases) {
        watch->SetAnimationFactor(c.factor);
        at(c.from, 0);
        watch->SetHour(c.to);
        EXPECT_EQ(runAnimation(), c.seen) << c.factor;
        EXPECT_EQ(changes.size(), 1u) << c.factor;
    }
}

TEST_F(Watch, AnAnimatedClickReportsOnceAtTheEnd)
{
    at(9, 0);
    click(150, 90);  // three o'clock
    EXPECT_TRUE(changes.empty());
    runAnimation();
    EXPECT_EQ(hm(watch->Time()), "03:00");
    EXPECT_EQ(changes, std::vector<QString>{"03:00"});
    // The time is already 03:00; the call is there to empty the record.
    at(3, 0);
    watch->SetAnimation(false);
    click(30, 90);  // nine o'clock
    EXPECT_EQ(changes, std::vector<QString>{"09:00"}) << "at once without animation";
}

TEST_F(Watch, AutomaticModeRunsAClockAndTakesNoInput)
{
    QDateTime now(QDate(2026, 3, 4), QTime(10, 20, 30));
    // The function holds a reference to now, so changing the variable below moves the clock of the
    // watch.
    platform::SetNowForTesting([&now] { return now; });
    const QColor red(255, 0, 0);
    EXPECT_NE(pixel(90, 150), red) << "no second hand outside automatic mode";
    watch->Settings()->SetAuto(true);
    EXPECT_TRUE(watch->WatchTimer()->Enabled());
    EXPECT_EQ(watch->WatchTimer()->Interval(), 100);
    EXPECT_EQ(hm(watch->CurrentTime()), "10:20");
    EXPECT_EQ(pixel(90, 150), red) << "the second hand at thirty seconds";

    // From 30 to 45 seconds the hand turns from straight down to straight left, hence the two
    // pixels 60 away from the centre.
    now = now.addSecs(15);
    tick(watch->WatchTimer());
    EXPECT_EQ(pixel(30, 90), red) << "a tick moves the second hand";
    EXPECT_NE(pixel(90, 150), red);

    // One click inside the face, one outside and two keys cover the ways of input; the stored time
    // must survive them all.
    const TDateTime before = watch->Time();
    click(150, 90);
    click(3, 3);
    watch->HandleKey(VK_PRIOR);
    watch->HandleKey(VK_END);
    EXPECT_EQ(watch->Time(), before);
    EXPECT_TRUE(changes.empty());

    // The offset is in minutes, so 60 moves 10:20 to 11:20 without touching the clock.
    watch->Settings()->SetTimeOffset(60);
    EXPECT_EQ(hm(watch->CurrentTime()), "11:20");
    watch->Settings()->SetAuto(false);
    EXPECT_FALSE(watch->WatchTimer()->Enabled());
}

// At three the hour hand lies flat to the right of the centre (90, 90) and the minute hand stands
// upright, so each pixel belongs to one part only. (166, 98) is six degrees below the horizontal,
// the mark of minute 16.
TEST_F(Watch, PixelsOfTheDefaultFaceAtThree)
{
    watch->SetAnimation(false);
    at(3, 0);
    const QImage img = watch->grab().toImage();
    const QColor black(0, 0, 0);
    EXPECT_EQ(img.pixelColor(120, 90), black) << "hour hand";
    EXPECT_EQ(img.pixelColor(110, 94), ToQColor(clBtnShadow)) << "hour hand shadow";
    EXPECT_EQ(img.pixelColor(90, 45), black) << "minute hand";
    EXPECT_EQ(img.pixelColor(164, 90), black) << "hour mark";
    EXPECT_EQ(img.pixelColor(166, 98), QColor(0x80, 0x80, 0x80)) << "minute mark";
    EXPECT_EQ(img.pixelColor(60, 60), QColor(255, 255, 255)) << "face";
    EXPECT_EQ(img.pixelColor(120, 120), QColor(255, 255, 255)) << "face";
    EXPECT_NE(img.pixelColor(2, 2), QColor(255, 255, 255)) << "outside the circle";
}

TEST_F(Watch, EveryPointerStyleDrawsTheHourHand)
{
    watch->SetAnimation(false);
    at(3, 0);
    const TPointerStyle styles[] = {psLine, psShortLine, psPointer, psLineArrow};
    for (TPointerStyle style : styles) {
        // Green sets the hour hand apart from the black minute hand; the pixel 30 from the centre
        // has to be covered even by the short style.
        watch->Appearance()->SetHourPointer(0x00FF00);
        watch->Appearance()->SetPointerStyle(style);
        const QImage img = watch->grab().toImage();
        EXPECT_EQ(img.pixelColor(120, 90), QColor(0, 255, 0)) << style;
        EXPECT_NE(img.pixelColor(90, 45), QColor(255, 255, 255)) << "minute hand " << style;
    }
}

}  // namespace

namespace {

// The twelve named styles side by side at three o'clock (saved for a look by
// eye when screenshots are asked for); each shows its hour hand in its colour.
TEST(WatchStyleGallery, EveryStyleShowsItsHourHand)
{
    QWidget window;
    window.resize(4 * 180, 3 * 180);
    std::vector<TExWatch*> watches;
    for (int i = 0; i < 12; ++i) {
        auto* w = new TExWatch(&window);
        // Four to a row: number 5 goes to column 1 of row 1, at (180, 180).
        w->move(i % 4 * 180, i / 4 * 180);
        // Selecting the stored style does nothing, so a different one is selected first.
        w->SetStyle(i == 0 ? wsTower : wsClassic);
        w->SetStyle(TWatchStyle(i));
        // Has to follow the style, because Classic switches the animation on.
        w->SetAnimation(false);
        w->SetTime(EncodeTime(3, 0, 0, 0));
        watches.push_back(w);
    }
    window.show();
    QApplication::processEvents();
    platform::SaveScreenshot(window, QStringLiteral("watch_styles"));
    for (TExWatch* w : watches) {
        const QImage img = w->grab().toImage();
        EXPECT_EQ(img.pixelColor(120, 90), ToQColor(w->Appearance()->HourPointer())) << w->Style();
    }
}

}  // namespace
