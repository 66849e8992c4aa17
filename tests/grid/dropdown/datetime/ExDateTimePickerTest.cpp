// The date-and-time picker: its value rules, the attached time picker, the
// advance after typed digits, the label, the flat frame and the check box.

#include "grid/cells/editors/controls/EsgComboBox.h"
#include "grid/dropdown/datetime/ExDateTimePicker.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "tests/support/MouseClicks.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The result is a fraction of a day, with midnight as 0: at(10, 30, 0) is 37,800,000 / 86,400,000
// = 0.4375. The factors are doubles, so nothing is cut to a whole number on the way.
TDateTime at(int h, int m, int s, int ms = 0) { return (h * 3600000.0 + m * 60000.0 + s * 1000.0 + ms) / 86400000.0; }

QTime timeOf(TDateTime v) { return platform::DateTimeFromValue(v).time(); }

class ExDateTimePickerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so these settings are still in force while the
    // window and its picker go. TearDown deletes the window, which owns the picker as its child;
    // nothing may use picker after that.
    platform::ScopedFormatSettings locale{gridtest::EnglishDayFirst()};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TExDateTimePicker* picker = nullptr;

    void SetUp() override
    {
        window->resize(400, 200);
        picker = new TExDateTimePicker(window.get());
        picker->setGeometry(100, 40, 200, 21);
    }
    void Show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A digit as a person types it: the key, then what the window posts for it.
    void TypeDigits(QWidget* target, const QString& digits)
    {
        // Every digit goes to target itself, even after the focus has moved on to the time picker,
        // so a test must not expect later digits to follow the focus.
        for (const QChar c : digits) {
            QTest::keyClicks(target, QString(c));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
        }
    }
    void TearDown() override { window.reset(); }
};

TEST_F(ExDateTimePickerTest, ValuesDropMillisecondsAndTheTimeLivesInTheTimePicker)
{
    picker->SetDateTime(45000.5 + 123.0 / 86400000.0);
    ASSERT_NE(picker->TimePicker(), nullptr) << "the first value makes the time picker of dkDateTime";
    // The qualified calls read the value each control keeps in its TDateTimePicker part. Both hold
    // noon without the 123 ms, and picker->DateTime() then gives exactly 45000.5.
    EXPECT_EQ(timeOf(picker->TimePicker()->TDateTimePicker::DateTime()), QTime(12, 0, 0, 0));
    EXPECT_EQ(timeOf(picker->TDateTimePicker::DateTime()), QTime(12, 0, 0, 0));
    EXPECT_DOUBLE_EQ(picker->DateTime(), 45000.5);

    picker->SetDate(45010);
    EXPECT_DOUBLE_EQ(picker->DateTime(), 45010.5) << "a new date keeps the time of day";

    picker->SetTime(at(10, 30, 0));
    EXPECT_EQ(timeOf(picker->Time()), QTime(10, 30));
    EXPECT_EQ(timeOf(picker->DateTime()), QTime(10, 30));
    EXPECT_DOUBLE_EQ(std::trunc(picker->DateTime()), 45010.0);

    picker->SetKind(dkDate);
    EXPECT_EQ(picker->TimePicker(), nullptr);
    // A null accessor alone would not show that the old time picker is gone. The empty child list
    // does: no control is left on the picker to draw itself or take keys.
    EXPECT_TRUE(picker->findChildren<TCustomDateTimePicker*>().isEmpty());
    picker->SetKind(dkDateTime);
    ASSERT_NE(picker->TimePicker(), nullptr) << "back to dkDateTime makes a new time picker";
    EXPECT_EQ(picker->Version(), QStringLiteral("1.2.0.0"));
    picker->SetVersion(QStringLiteral("9.9.9.9"));
    EXPECT_EQ(picker->Version(), QStringLiteral("1.2.0.0"));
}

TEST_F(ExDateTimePickerTest, TimePickerSitsLeftOfTheDropButtonInTheMeasuredWidth)
{
    picker->SetDateTime(45000.5);
    Show();
    TCustomDateTimePicker* tp = picker->TimePicker();
    ASSERT_NE(tp, nullptr);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(picker->platform::TControl::Font());
    TRect measured{0, 0, 1000, 200};
    // DT_CALCRECT measures without drawing, so a canvas of one pixel is enough as long as it has
    // the picker's font. A text 50 wide gives w = 81 and x = 200 - 81 - 21 = 98: the last 21
    // pixels stay free for the drop button, and the height of 17 is 21 less 2 above and 2 below.
    DrawText(canvas, tp->Text(), measured, DT_CALCRECT | DT_SINGLELINE);
    const int w = measured.Right + 31;
    EXPECT_EQ(tp->geometry(), QRect(200 - w - 21, 2, w, 17));
    EXPECT_TRUE(tp->isVisible());
}

TEST_F(ExDateTimePickerTest, KeysTypedInTheTimePickerReachThePickersKeyDown)
{
    picker->SetDateTime(45000.5);
    Show();
    std::vector<std::pair<QObject*, Word>> seen;
    picker->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { seen.emplace_back(picker, Key); };
    picker->TimePicker()->setFocus();
    QTest::keyClick(picker->TimePicker(), Qt::Key_Up);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, VK_UP);
    int timeChanges = 0;
    picker->OnTimeChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, picker);
        ++timeChanges;
    };
    // The first Up came before OnTimeChange was set, so this second press is the one counted.
    QTest::keyClick(picker->TimePicker(), Qt::Key_Up);
    EXPECT_EQ(timeChanges, 1);
}

struct AutoTabCase {
    const char* name;
    QString format;
    int field;        // the field typed into, counted from 0
    QString digits;
    // When this is true the test checks the time picker's focus and does not look at movesRight.
    bool toTimePicker;
    bool movesRight;
};

class AutoTab : public ExDateTimePickerTest, public ::testing::WithParamInterface<AutoTabCase> {};

TEST_P(AutoTab, ChangedFieldMovesOnOnce)
{
    const AutoTabCase& c = GetParam();
    picker->SetFormat(c.format);
    picker->SetAutoTab(true);
    picker->SetDateTime(45000.5);  // 15/03/2023 12:00
    Show();
    picker->setFocus();
    picker->SelectField(c.field);
    // From 15/03/2023, typing 25 in field 0 changes the day and moves to field 1. Typing 2023 in
    // field 2 leaves the year as it was, so the focus stays on the picker and field 2 stays
    // current.
    TypeDigits(picker, c.digits);
    EXPECT_EQ(picker->TimePicker()->hasFocus(), c.toTimePicker);
    if (!c.toTimePicker) {
        EXPECT_EQ(picker->currentSectionIndex(), c.movesRight ? c.field + 1 : c.field) << "one field on, not two";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AutoTab,
    ::testing::Values(AutoTabCase{"DayFirstYearToTimePicker", "dd/mm/yyyy", 2, "2030", true, false},
                      AutoTabCase{"DayFirstDayRight", "dd/mm/yyyy", 0, "25", false, true},
                      AutoTabCase{"DayFirstMonthRight", "dd/mm/yyyy", 1, "7", false, true},
                      AutoTabCase{"YearFirstYearRight", "yyyy/mm/dd", 0, "2030", false, true},
                      AutoTabCase{"YearFirstDayToTimePicker", "yyyy/mm/dd", 2, "7", true, false},
                      AutoTabCase{"LocaleYearToTimePicker", "", 2, "2030", true, false},
                      AutoTabCase{"UnchangedDigitsMoveNothing", "dd/mm/yyyy", 2, "2023", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExDateTimePickerTest, LabelIsMadeByTheFirstCaptionAndCentredBeside)
{
    EXPECT_TRUE(picker->LabelCaption().isEmpty());
    EXPECT_EQ(picker->PickerLabel(), nullptr);
    picker->SetLabelPosition(lpLeftCenter);
    TFont tall;
    tall.Assign(*picker->LabelFont());
    tall.SetSize(22);
    picker->SetLabelFont(&tall);
    picker->SetLabelCaption(QStringLiteral("Start"));
    TLabel* label = picker->PickerLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(picker->LabelCaption(), QStringLiteral("Start"));
    EXPECT_EQ(label->parentWidget(), window.get());
    const int lh = label->height();
    ASSERT_GT(lh, 21) << "the label is taller than the picker";
    // A label 35 high would stand at 40 - (35 - 21) / 2 = 33, which is 7 pixels above the picker's
    // top and 7 below its bottom.
    EXPECT_EQ(label->y(), 40 - (lh - 21) / 2);
    EXPECT_LT(label->x() + label->width() - 4, 100 + 1) << "left of the picker by its margin";
}

TEST_F(ExDateTimePickerTest, FlatSingleFrameAndTheTimePickerFramedInThePickersColour)
{
    picker->SetCtl3D(false);
    picker->SetBorderStyle(bsEditSingle);
    picker->SetDateTime(45000.5);
    picker->SetColor(clWhite);
    Show();
    const QImage image = picker->grab().toImage();
    EXPECT_EQ(FromQColor(image.pixelColor(0, 5)), RGB(127, 157, 185));
    EXPECT_EQ(FromQColor(image.pixelColor(1, 5)), RGB(127, 157, 185)) << "no visual style: a second line";
    const QImage time = picker->TimePicker()->grab().toImage();
    // These are the time picker's own first and last columns. They must take the colour given to
    // SetColor, not the blue-grey of the outer frame.
    EXPECT_EQ(FromQColor(time.pixelColor(0, 5)), clWhite);
    EXPECT_EQ(FromQColor(time.pixelColor(time.width() - 1, 5)), clWhite);
}

TEST_F(ExDateTimePickerTest, UntickingDisablesTheTimePickerButNotRightAfterACodeDate)
{
    picker->SetShowCheckbox(true);
    Show();
    picker->SetDateTime(45000.5);
    TCustomDateTimePicker* tp = picker->TimePicker();
    ASSERT_TRUE(tp->isEnabled());
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    // Eight pixels from the left at half height hits the check box. The three clicks leave it
    // unticked, ticked, unticked. The first is the notice let pass after SetDateTime, so the time
    // picker turns disabled at the third.
    const QPoint box(8, picker->height() / 2);
    testsupport::Click(picker, box);
    EXPECT_FALSE(picker->Checked());
    EXPECT_EQ(changes, 1) << "toggling sends the change";
    EXPECT_TRUE(tp->isEnabled()) << "the first notice after a code date leaves it";
    testsupport::Click(picker, box);
    EXPECT_TRUE(picker->Checked());
    EXPECT_TRUE(tp->isEnabled());
    testsupport::Click(picker, box);
    EXPECT_FALSE(picker->Checked());
    EXPECT_FALSE(tp->isEnabled());
}

TEST_F(ExDateTimePickerTest, ScreenshotWithLabel)
{
    picker->SetLabelCaption(QStringLiteral("Due:"));
    picker->SetLabelPosition(lpLeftCenter);
    picker->SetDateTime(45000.5);
    Show();
    QCoreApplication::processEvents();
    platform::SaveScreenshot(*window, QStringLiteral("ex_date_time_picker"));
    EXPECT_TRUE(picker->TimePicker()->isVisible());
}

}  // namespace
