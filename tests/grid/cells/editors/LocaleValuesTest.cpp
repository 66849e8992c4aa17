// Dates, times and numbers in every locale the toolkit knows: what the grid
// and its editors write, they read back as the same value, by every route.

#include "grid/cells/editors/GridEditors.h"
#include "grid/cells/editors/controls/EsgSpinEdit.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Beep.h"
#include "tests/grid/cells/GridInWindow.h"

#include <QtCore/QLocale>
#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

TDateTime moment(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    TDateTime date = 0, time = 0;
    platform::TryEncodeDate(y, mo, d, date);
    platform::TryEncodeTime(h, mi, s, 0, time);
    return date + time;
}

const double Numbers[] = {1234.5, -0.001, 1e15};

const std::array<TDateTime, 7>& dates()
{
    static const std::array<TDateTime, 7> d{moment(1800, 6, 15, 12), moment(1899, 12, 31), moment(1900, 2, 28), moment(1950, 1, 1),
                                            moment(2024, 3, 7, 15, 30), moment(2050, 1, 1), moment(9999, 12, 31)};
    return d;
}

const std::array<TDateTime, 4>& times()
{
    static const std::array<TDateTime, 4> t{moment(1899, 12, 30, 0, 0, 1), moment(1899, 12, 30, 12, 0, 0),
                                            moment(1899, 12, 30, 13, 45, 30), moment(1899, 12, 30, 23, 59, 59)};
    return t;
}

QList<QLocale> everyLocale()
{
    return QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
}

class LocaleValues : public GridInWindow {
protected:
    void SetUp() override { MakeGrid(500, 400); }
};

// The grid's typed cells, in every locale: a date written by SetDates reads
// back as its day, a time by SetTimes as its time, a number as the number.
TEST_F(LocaleValues, TheGridReadsBackItsOwnDatesTimesAndNumbers)
{
    for (const QLocale& locale : everyLocale()) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        const std::string name = locale.name().toStdString();
        for (const TDateTime v : dates()) {
            grid->SetDates(1, 1, v);
            EXPECT_EQ(grid->Dates(1, 1), std::floor(v)) << name << " " << grid->Cells(1, 1).toStdString();
        }
        for (const TDateTime v : times()) {
            grid->SetTimes(1, 1, v);
            EXPECT_NEAR(grid->Times(1, 1), v - std::floor(v), 1e-9) << name << " " << grid->Cells(1, 1).toStdString();
        }
        for (const double n : Numbers) {
            grid->SetCells(1, 1, FloatToStr(n));
            EXPECT_EQ(grid->Floats(1, 1), n) << name << " " << grid->Cells(1, 1).toStdString();
        }
    }
}

// Numbers in the locale's own writing read as the same number, whichever
// blank separates their thousands where the locale's separator is a blank.
TEST_F(LocaleValues, TheLocalesOwnThousandsSeparatorsAreRead)
{
    const struct {
        const char* locale;
        QString text;
    } cases[] = {
        {"ru_RU", QStringLiteral("1\u00A0234,5")}, {"ru_RU", QStringLiteral("1 234,5")},
        {"sv_SE", QStringLiteral("1\u00A0234,5")}, {"sv_SE", QStringLiteral("1 234,5")},
        {"fr_FR", QStringLiteral("1\u202F234,5")}, {"fr_FR", QStringLiteral("1 234,5")},
        {"de_DE", QStringLiteral("1.234,5")},      {"en_US", QStringLiteral("1,234.5")},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        grid->SetCells(1, 1, c.text);
        EXPECT_EQ(grid->Floats(1, 1), 1234.5) << c.locale << " " << c.text.toStdString();
    }
}

// The date and time spins, in every locale: the value written shows a text
// that reads back as the value; a step of each field and the step back give
// the value again. The values are sampled per locale, the locales all taken.
TEST_F(LocaleValues, TheSpinsReadBackWhatTheyShowAndStepBackToIt)
{
    TEsgSpinEdit spin(window.get());
    int sample = 0;
    for (const QLocale& locale : everyLocale()) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        const std::string name = locale.name().toStdString();
        const TDateTime date = std::floor(dates()[sample % 6]);
        const TDateTime time = times()[sample % 4] - std::floor(times()[sample % 4]);
        ++sample;
        spin.SetSpinType(sptDate);
        spin.SetDateValue(date);
        EXPECT_EQ(spin.DateValue(), date) << name << " " << spin.Text().toStdString();
        const QString dateText = spin.Text();
        for (int caret : {0, int(dateText.indexOf(FormatSettings().DateSeparator)) + 1, int(dateText.size())}) {
            spin.SetDateValue(date);
            spin.setCursorPosition(caret);
            spin.IncrementValue(false);
            spin.DecrementValue(false);
            EXPECT_EQ(spin.Text(), dateText) << name << " caret " << caret;
        }
        spin.SetSpinType(sptTime);
        spin.SetTimeValue(time);
        EXPECT_NEAR(spin.TimeValue(), time, 1e-9) << name << " " << spin.Text().toStdString();
        const QString timeText = spin.Text();
        for (int caret : {0, int(timeText.indexOf(FormatSettings().TimeSeparator)) + 1, int(timeText.lastIndexOf(FormatSettings().TimeSeparator)) + 1}) {
            spin.SetTimeValue(time);
            spin.setCursorPosition(caret);
            spin.IncrementValue(false);
            spin.DecrementValue(false);
            EXPECT_EQ(spin.Text(), timeText) << name << " caret " << caret;
        }
    }
}

class LocaleEditors : public GridInWindow {
protected:
    void SetUp() override
    {
        MakeGrid(500, 400);
        ShowWindow();
        grid->setFocus();
        QApplication::processEvents();
    }
    void Open(TEditorType kind, const QString& cell)
    {
        grid->SetCells(2, 2, cell);
        grid->OnGetEditorType = [kind](TObject*, int, int, TEditorType& e) { e = kind; };
        grid->SetCol(2);
        grid->SetRow(2);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
};

// What users met: in C/POSIX every date edit lost the date; in ja_JP, fa_IR
// and es_ES the time editors wrote times nothing read; a one-digit date in a
// spin became 30 December 1899; a typed two-digit year became the year 19.
TEST_F(LocaleEditors, EditsInTheLocalesThatLostTheirValuesKeepThem)
{
    const struct {
        const char* name;
        const char* locale;
        TEditorType kind;
        TDateTime value;  // the cell's value, written by the grid
        const char* keys; // typed after the opening; empty: Up
        bool refused;     // Enter leaves the editor open and the cell as it was
        TDateTime after;  // what the cell reads as after Enter
    } cases[] = {
        {"C date spin Up", "C", edDateSpinEdit, moment(2023, 3, 15), "", false, moment(2023, 3, 16)},
        {"ja time spin Up", "ja_JP", edTimeSpinEdit, moment(1899, 12, 30, 13, 45, 30), "", false, moment(1899, 12, 30, 14, 45, 30)},
        {"fa time spin Up", "fa_IR", edTimeSpinEdit, moment(1899, 12, 30, 13, 45, 30), "", false, moment(1899, 12, 30, 14, 45, 30)},
        {"es time spin Up", "es_ES", edTimeSpinEdit, moment(1899, 12, 30, 13, 45, 30), "", false, moment(1899, 12, 30, 14, 45, 30)},
        {"one digit in a date spin", "fr_FR", edDateSpinEdit, moment(2023, 3, 15), "5", true, moment(2023, 3, 15)},
        {"typed two-digit year in a date edit", "en_GB", edDateEdit, moment(2023, 3, 15), "250419", false, moment(2019, 4, 25)},
        {"typed two-digit year in a date spin", "fr_FR", edDateSpinEdit, moment(2023, 3, 15), "25/04/19", false, moment(2019, 4, 25)},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        const bool time = c.kind == edTimeSpinEdit;
        if (time)
            grid->SetTimes(2, 2, c.value);
        else
            grid->SetDates(2, 2, c.value);
        const QString before = grid->Cells(2, 2);
        Open(c.kind, before);
        ASSERT_TRUE(grid->EditMode()) << c.name;
        if (c.kind == edTimeSpinEdit || c.kind == edDateSpinEdit)
            grid->SpinEdit()->SetSelStart(0);
        const QString keys = QString::fromLatin1(c.keys);
        if (keys.isEmpty()) {
            QTest::keyClick(Focused(), Qt::Key_Up);
        } else {
            if (c.kind == edDateSpinEdit)
                grid->SpinEdit()->selectAll();
            QTest::keyClicks(Focused(), keys);
        }
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->EditMode(), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(grid->Cells(2, 2), before) << c.name;
        }
        const TDateTime read = time ? grid->Times(2, 2) : grid->Dates(2, 2);
        EXPECT_NEAR(read, time ? c.after - std::floor(c.after) : c.after, 1e-9) << c.name << " " << grid->Cells(2, 2).toStdString();
        if (grid->EditMode())
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TDateTime withMs(TDateTime value, int ms) { return value + ms / 86400000.0; }

// What users met: a time cell loaded from a workbook holds its time on the
// day 1899-12-30 ("12/30/1899 1:45:30 PM"); the time editors opened it at
// the current time or at midnight. A date editor's step on a date and time
// dropped its time, a time editor's step its date. Each editor opens at the
// cell's moment, its first field steps from there, a date editor keeps the
// time of day and a time editor the day.
TEST_F(LocaleEditors, EditorsOpenAtTheCellsMomentAndDateStepsKeepItsTime)
{
    const TDateTime timeCell = moment(1899, 12, 30, 13, 45, 30);
    const TDateTime dateTimeCell = withMs(moment(2024, 3, 7, 15, 30), 400);
    const TDateTime afternoon = moment(2024, 3, 7, 15, 30);
    const struct {
        const char* locale;
        TEditorType kind;
        TDateTime cell;  // written into the cell as the program writes a date and time
        Qt::Key key;     // pressed in the first field
        TDateTime after; // the cell's moment after the key and Enter
    } cases[] = {
        {"en_US", edTimeEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        {"de_DE", edTimeEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        {"da_DK", edTimeEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        // ko_KR's first field is the afternoon's designator
        {"ko_KR", edTimeEdit, timeCell, Qt::Key_Down, moment(1899, 12, 30, 1, 45, 30)},
        {"en_US", edTimeSpinEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        {"de_DE", edTimeSpinEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        {"da_DK", edTimeSpinEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        {"ko_KR", edTimeSpinEdit, timeCell, Qt::Key_Up, moment(1899, 12, 30, 14, 45, 30)},
        {"en_US", edDateEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2024, 4, 7, 15, 30), 400)},
        {"de_DE", edDateEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2024, 3, 8, 15, 30), 400)},
        {"da_DK", edDateEditUpDown, dateTimeCell, Qt::Key_Up, withMs(moment(2024, 3, 8, 15, 30), 400)},
        {"ko_KR", edDateEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2025, 3, 7, 15, 30), 400)},
        {"en_US", edDateSpinEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2024, 4, 7, 15, 30), 400)},
        {"de_DE", edDateSpinEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2024, 3, 8, 15, 30), 400)},
        {"da_DK", edDateSpinEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2024, 3, 8, 15, 30), 400)},
        {"ko_KR", edDateSpinEdit, dateTimeCell, Qt::Key_Up, withMs(moment(2025, 3, 7, 15, 30), 400)},
        {"en_US", edTimeEdit, afternoon, Qt::Key_Up, moment(2024, 3, 7, 16, 30)},
        {"de_DE", edTimeEdit, afternoon, Qt::Key_Down, moment(2024, 3, 7, 14, 30)},
        {"ja_JP", edTimeEdit, afternoon, Qt::Key_Up, moment(2024, 3, 7, 16, 30)},
        {"en_US", edTimeSpinEdit, afternoon, Qt::Key_Up, moment(2024, 3, 7, 16, 30)},
        {"de_DE", edTimeSpinEdit, afternoon, Qt::Key_Down, moment(2024, 3, 7, 14, 30)},
        {"ko_KR", edTimeSpinEdit, afternoon, Qt::Key_Up, moment(2024, 3, 7, 16, 30)},
        {"pl_PL", edTimeSpinEdit, moment(1850, 1, 2, 23, 30), Qt::Key_Down, moment(1850, 1, 2, 22, 30)},
        // the fraction of a second no time editor shows stays the cell's
        {"en_US", edTimeEdit, withMs(timeCell, 250), Qt::Key_Up, withMs(moment(1899, 12, 30, 14, 45, 30), 250)},
        {"de_DE", edTimeSpinEdit, withMs(timeCell, 250), Qt::Key_Up, withMs(moment(1899, 12, 30, 14, 45, 30), 250)},
        // a date alone stays a date alone
        {"en_US", edDateEdit, moment(2024, 3, 7), Qt::Key_Up, moment(2024, 4, 7)},
        {"de_DE", edDateSpinEdit, moment(2024, 3, 7), Qt::Key_Up, moment(2024, 3, 8)},
        // a date of the years 1 to 99 (once opened at 31.12.9999) steps
        // from its own year in every date editor
        {"de_DE", edDateSpinEdit, moment(24, 3, 5), Qt::Key_Up, moment(24, 3, 6)},
        {"en_US", edDateSpinEdit, moment(99, 12, 31), Qt::Key_Down, moment(99, 11, 30)},
        {"de_DE", edDateEdit, moment(24, 3, 5), Qt::Key_Down, moment(24, 3, 4)},
        {"en_US", edDateEditUpDown, moment(1, 1, 1), Qt::Key_Up, moment(1, 2, 1)},
        {"ja_JP", edDateEdit, moment(24, 3, 5), Qt::Key_Up, moment(25, 3, 5)},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        // a time alone (on 1899-12-30) stays a time alone
        const bool time = (c.kind == edTimeEdit || c.kind == edTimeSpinEdit) && std::floor(c.cell) == 0;
        const QString written = DateAndTimeText(c.cell);
        const std::string what = std::string(c.locale) + " kind " + std::to_string(c.kind) + " " + written.toStdString();
        Open(c.kind, written);
        ASSERT_TRUE(grid->EditMode()) << what;
        if (c.kind == edTimeSpinEdit || c.kind == edDateSpinEdit)
            grid->SpinEdit()->SetSelStart(0);
        QTest::keyClick(Focused(), c.key);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(grid->EditMode()) << what;
        const QString after = grid->Cells(2, 2);
        TDateTime read = -1;
        if (time) {
            EXPECT_TRUE(ParseLocaleTime(after, read)) << what << " -> " << after.toStdString();
            EXPECT_NEAR(read, c.after - std::floor(c.after), 1e-9) << what << " -> " << after.toStdString();
        } else {
            EXPECT_TRUE(ParseLocaleDateTime(after, read)) << what << " -> " << after.toStdString();
            EXPECT_NEAR(read, c.after, 1e-9) << what << " -> " << after.toStdString();
        }
        if (grid->EditMode())
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// The calendar a date picker drops shows the month of a date of the years 1
// to 99 (once 31 December 9999), and a day picked in it with the keys is a
// day of that month and year.
TEST_F(LocaleEditors, TheCalendarOfAnEarlyYearShowsAndPicksThatYear)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE"))));
    Open(edDateEdit, QStringLiteral("05.03.0024"));
    ASSERT_TRUE(grid->EditMode());
    TGridDatePicker* picker = grid->DateTimePicker();
    picker->DropCalendar();
    QApplication::processEvents();
    ASSERT_TRUE(picker->DroppedDown());
    QCalendarWidget* calendar = picker->calendarWidget();
    EXPECT_EQ(calendar->selectedDate(), QDate(24, 3, 5));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(picker->DroppedDown());
    QTest::keyClick(Focused(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("06.03.0024"));
}

// A time spin that shows no seconds keeps the seconds of the cell's time as
// its hours move: they are no part of what the user changed.
TEST_F(LocaleEditors, ATimeSpinWithoutSecondsKeepsTheCellsSeconds)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US"))));
    grid->OnGetEditorProp = [](TObject*, int, int, TObject* editor) {
        if (auto* spin = dynamic_cast<TEsgSpinEdit*>(editor))
            spin->SetShowSeconds(false);
    };
    for (const auto& [cell, after] : {std::pair{"1:45:30 PM", "2:45:30 PM"}, std::pair{"1:45 PM", "2:45 PM"}}) {
        Open(edTimeSpinEdit, QString::fromLatin1(cell));
        ASSERT_TRUE(grid->EditMode());
        grid->SpinEdit()->SetSelStart(0);
        QTest::keyClick(Focused(), Qt::Key_Up);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->Cells(2, 2), QString::fromLatin1(after)) << cell;
    }
    grid->SpinEdit()->SetShowSeconds(true);
    grid->OnGetEditorProp = nullptr;
}

// A "." or "," that is neither the locale's decimal nor its thousands
// separator is the decimal sign in every number kind alike (the key a
// numeric keypad sends): typed in fr_FR, "12.5" is 12.5 in every kind, never
// 125 in one of them.
TEST_F(LocaleEditors, AForeignSeparatorIsTheDecimalSignInEveryNumberKind)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("fr_FR"))));
    for (TEditorType kind : {edFloat, edFloatEditBtn, edFloatUnitEditBtn, edFloatSpinEdit}) {
        Open(kind, QString());
        ASSERT_TRUE(grid->EditMode()) << kind;
        QTest::keyClicks(Focused(), QStringLiteral("12"));
        const int beeps = platform::BeepCount();
        QTest::keyClicks(Focused(), QStringLiteral("."));
        EXPECT_EQ(platform::BeepCount(), beeps) << kind << " refused the keypad's decimal key";
        QTest::keyClicks(Focused(), QStringLiteral("5"));
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid->Floats(2, 2), 12.5) << kind << " " << grid->Cells(2, 2).toStdString();
        if (grid->EditMode())
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// Every date and time editor in every locale the toolkit knows, one editor,
// one value and one way through per locale in turn: opened on what the grid
// wrote and left by Enter, the cell reads as the same moment; a step and the
// step back in one edit give it again; a step alone writes a text that reads
// as another moment. A field at its last value (the 31st, December, the
// year 9999, the afternoon) goes no further up, so from there the step is
// down.
TEST_F(LocaleEditors, EveryDateAndTimeEditorOpensAndStepsToWhatReadsBack)
{
    const TEditorType kinds[] = {edDateEdit, edDateEditUpDown, edTimeEdit, edDateSpinEdit, edTimeSpinEdit};
    enum Step { None, AndBack, One };
    int sample = 0;
    for (const QLocale& locale : everyLocale()) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(locale));
        const TEditorType kind = kinds[sample % 5];
        const Step how = Step(sample % 3);
        const bool time = kind == edTimeEdit || kind == edTimeSpinEdit;
        const TDateTime timeOfDay = times()[sample % 4] - std::floor(times()[sample % 4]);
        const TDateTime value = time ? timeOfDay : std::floor(dates()[sample % dates().size()]);
        ++sample;
        int year = 0, month = 0, day = 0;
        platform::DecodeDate(value, year, month, day);
        const bool atTop = time ? timeOfDay >= 0.5 : day >= 28 || month == 12 || year == 9999;
        const Qt::Key step = atTop ? Qt::Key_Down : Qt::Key_Up;
        const Qt::Key back = atTop ? Qt::Key_Up : Qt::Key_Down;
        if (time)
            grid->SetTimes(2, 2, value);
        else
            grid->SetDates(2, 2, value);
        const QString written = grid->Cells(2, 2);
        const std::string what = locale.name().toStdString() + " kind " + std::to_string(kind) + " step " +
                                 std::to_string(how) + " " + written.toStdString();
        Open(kind, written);
        ASSERT_TRUE(grid->EditMode()) << what;
        if (how != None)
            QTest::keyClick(Focused(), step);
        if (how == AndBack)
            QTest::keyClick(Focused(), back);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(grid->EditMode()) << what;
        double read = -1;
        try {
            read = time ? grid->Times(2, 2) : grid->Dates(2, 2);
        } catch (const std::exception&) {
            ADD_FAILURE() << what << " wrote an unreadable " << grid->Cells(2, 2).toStdString();
        }
        if (how != One) {
            EXPECT_NEAR(read, value, 1e-9) << what << " -> " << grid->Cells(2, 2).toStdString();
        } else {
            EXPECT_GT(std::fabs(read - value), 1e-9) << what << " -> " << grid->Cells(2, 2).toStdString();
        }
        if (grid->EditMode())
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// What users of ar_EG, fa_IR and mr_IN met: the editors refused their
// digits typed, a paste in their digits was refused, and what the program
// wrote in them no reader read. Every number, date and time kind takes the
// locale's own digits (and its own signs between them), typed or pasted, as
// the value they write; the cell holds them as "0".."9", which every reader
// of the program reads.
TEST_F(LocaleEditors, TheLocalesOwnDigitsAreTakenByEveryRoute)
{
    enum Read { Number, Date, Time };
    const struct {
        const char* name;
        const char* locale;
        TEditorType kind;
        bool pasted;
        QString text;
        Read read;
        double after;
    } cases[] = {
        {"ar float typed", "ar_EG", edFloat, false, QStringLiteral("\u0661\u0662\u0663\u0664\u066B\u0665"), Number, 1234.5},
        {"ar float pasted with thousands", "ar_EG", edFloat, true, QStringLiteral("\u0661\u066C\u0662\u0663\u0664\u066B\u0665"), Number, 1234.5},
        {"fa float edit-with-button typed", "fa_IR", edFloatEditBtn, false, QStringLiteral("\u06F1\u06F2\u066B\u06F5"), Number, 12.5},
        {"fa float edit-with-button pasted", "fa_IR", edFloatEditBtn, true, QStringLiteral("\u06F1\u06F2\u066B\u06F5"), Number, 12.5},
        {"mr numeric typed", "mr_IN", edNumeric, false, QStringLiteral("\u0967\u0968\u0969"), Number, 123},
        {"ar integer spin typed", "ar_EG", edSpinEdit, false, QStringLiteral("\u0664\u0662"), Number, 42},
        {"fa float spin typed", "fa_IR", edFloatSpinEdit, false, QStringLiteral("\u06F1\u06F2\u066B\u06F5"), Number, 12.5},
        {"ar float spin pasted", "ar_EG", edFloatSpinEdit, true, QStringLiteral("\u0661\u0662\u066B\u0665"), Number, 12.5},
        {"ar date spin typed", "ar_EG", edDateSpinEdit, false, QStringLiteral("\u0661\u0665/\u0663/\u0662\u0660\u0662\u0663"), Date, moment(2023, 3, 15)},
        {"fa time spin typed", "fa_IR", edTimeSpinEdit, false, QStringLiteral("\u06F1\u06F3:\u06F4\u06F5:\u06F3\u06F0"), Time, moment(1899, 12, 30, 13, 45, 30)},
    };
    for (const auto& c : cases) {
        const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale))));
        Open(c.kind, QString());
        ASSERT_TRUE(grid->EditMode()) << c.name;
        if (c.kind == edSpinEdit || c.kind == edFloatSpinEdit || c.kind == edDateSpinEdit || c.kind == edTimeSpinEdit)
            grid->SpinEdit()->selectAll();
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(c.text);
            QTest::keyClick(Focused(), Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar ch : c.text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(Focused(), &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(Focused(), &release);
            }
        }
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        const QString held = grid->Cells(2, 2);
        EXPECT_FALSE(grid->EditMode()) << c.name << " " << held.toStdString();
        EXPECT_EQ(platform::LatinDigits(held), held) << c.name << " holds digits of another script: " << held.toStdString();
        double read = 0;
        try {
            read = c.read == Number ? grid->Floats(2, 2) : c.read == Date ? grid->Dates(2, 2) : grid->Times(2, 2);
        } catch (const std::exception&) {
            ADD_FAILURE() << c.name << " unreadable: " << held.toStdString();
        }
        EXPECT_NEAR(read, c.read == Time ? c.after - std::floor(c.after) : c.after, 1e-9) << c.name << " " << held.toStdString();
        if (grid->EditMode())
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

// Where the user's locale writes its own digits (ar_EG), the date and time
// edits show them, as every program of the locale does; what they give the
// cell is written in the digits every reader of the program reads, and reads
// back as what the edit showed: opened and left, or stepped.
TEST_F(LocaleEditors, ThePickersOfALocaleWithItsOwnDigitsWriteWhatReadsBack)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("ar_EG")));
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("ar_EG"))));
    const struct {
        TEditorType kind;
        TDateTime value;
        bool step;
        TDateTime after;
    } cases[] = {
        {edDateEdit, moment(2023, 3, 15), false, moment(2023, 3, 15)},
        {edDateEdit, moment(2023, 3, 15), true, moment(2023, 3, 16)},
        {edDateEditUpDown, moment(1950, 1, 1), true, moment(1950, 1, 2)},
        {edTimeEdit, moment(1899, 12, 30, 13, 45, 30), false, moment(1899, 12, 30, 13, 45, 30)},
        {edTimeEdit, moment(1899, 12, 30, 13, 45, 30), true, moment(1899, 12, 30, 14, 45, 30)},
    };
    for (const auto& c : cases) {
        const bool time = c.kind == edTimeEdit;
        if (time)
            grid->SetTimes(2, 2, c.value);
        else
            grid->SetDates(2, 2, c.value);
        const std::string what = std::to_string(c.kind) + " " + grid->Cells(2, 2).toStdString();
        Open(c.kind, grid->Cells(2, 2));
        ASSERT_TRUE(grid->EditMode()) << what;
        if (c.step)
            QTest::keyClick(Focused(), Qt::Key_Up);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QApplication::processEvents();
        const QString held = grid->Cells(2, 2);
        EXPECT_EQ(platform::LatinDigits(held), held) << what << " -> " << held.toStdString();
        double read = -1;
        try {
            read = time ? grid->Times(2, 2) : grid->Dates(2, 2);
        } catch (const std::exception&) {
            ADD_FAILURE() << what << " -> unreadable " << held.toStdString();
        }
        EXPECT_NEAR(read, time ? c.after - std::floor(c.after) : c.after, 1e-9) << what << " -> " << held.toStdString();
        if (grid->EditMode())
            QTest::keyClick(Focused(), Qt::Key_Escape);
        QApplication::processEvents();
    }
    QLocale::setDefault(before);
}

// A grid cell holding a number in the locale's own digits (pasted whole
// into the grid, or set by code) reads as that number.
TEST_F(LocaleValues, ANumberInTheLocalesOwnDigitsReads)
{
    const platform::ScopedFormatSettings scoped(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("ar_EG"))));
    grid->SetCells(1, 1, QStringLiteral("\u0661\u066C\u0662\u0663\u0664\u066B\u0665"));
    EXPECT_EQ(grid->Floats(1, 1), 1234.5);
    grid->SetCells(1, 1, QStringLiteral("\u0664\u0662"));
    EXPECT_EQ(grid->Ints(1, 1), 42);
}

} // namespace
