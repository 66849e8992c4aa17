// The cell input model's date and time editor acts: the editor writes the
// date with the full year and the time on the locale's clock, and an edit
// begun on a range's covered cell edits its base.

#include "tests/grid/cells/editors/CellInputDriver.h"
#include "tests/grid/cells/editors/CellInputMoments.h"
#include "tests/support/LocaleChildren.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace {

// Plays one named act and reports the fault the driver found, if any.
void ExpectPlays(cellinput::Driver& driver, const char* name, const cellinput::Act& act)
{
    const QString fault = driver.Play(act);
    EXPECT_TRUE(fault.isEmpty()) << name << " " << cellinput::Describe(act).toStdString() << ": " << fault.toStdString();
}

TEST(CellInputDateAndTime, NamedCases)
{
    using namespace cellinput;
    Driver driver;
    const struct {
        const char* name;
        Act act;
    } cases[] = {
        {"a step in a 12-hour locale", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "3/15/2023 1:45 PM", ""}},
        {"a step in a German locale", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "15.03.2023 13:45", "", Locale::DeDE}},
        {"a step in a day-first 12-hour locale", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "4/7/1999 9:05 am", "", Locale::EnAU}},
        {"opened and closed untouched", {Kind::DateTimeEdit, Route::Untouched, Validator::None, 0, "31/01/2023 00:30", "", Locale::EnGB}},
        {"a refused step", {Kind::DateTimeEdit, Route::StepUp, Validator::Refuses, 0, "15/03/2023 13:45", "", Locale::ItIT}},
        {"a step on a range whose base column is hidden", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "3/15/2023 1:45 PM", "", Locale::EnUS, Place::HiddenBase}},
        {"left by a click", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "3/15/2023 1:45 PM", "", Locale::EnUS, Place::Plain, Leave::Click}},
        {"a step refused with a message on a click", {Kind::DateTimeEdit, Route::StepUp, Validator::RefusesWithMessage, 0, "3/15/2023 1:45 PM", "", Locale::EnUS, Place::Plain, Leave::Click}},
        {"a step refused on a click", {Kind::DateTimeEdit, Route::StepUp, Validator::Refuses, 0, "15.03.2023 13:45", "", Locale::DeDE, Place::HiddenBase, Leave::Click}},
        {"a step of the last day left by a click", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "31/1/2023 12:30 am", "", Locale::EnAU, Place::Plain, Leave::Click}},
        {"a step of the last day left by Enter", {Kind::DateTimeEdit, Route::StepUp, Validator::None, 0, "31/1/2023 12:30 am", "", Locale::EnAU}},
        {"a step of December in a month-first locale", {Kind::DateTimeEdit, Route::StepUp, Validator::Accepts, 0, "12/15/2023 1:45 PM", "", Locale::EnUS, Place::CoveredByCode, Leave::Click}},
        {"a step down from the first day of a two-digit year", {Kind::DateTimeEdit, Route::StepDown, Validator::None, 0, "01.03.23 00:30", "", Locale::DeDE, Place::Plain, Leave::Click}},
        {"a step down in a 12-hour locale", {Kind::DateTimeEdit, Route::StepDown, Validator::None, 0, "3/15/2023 1:45 PM", "", Locale::EnUS, Place::HiddenBase, Leave::Click}},
        {"a step down refused on a click", {Kind::DateTimeEdit, Route::StepDown, Validator::Refuses, 0, "15/03/2023 13:45", "", Locale::ItIT, Place::Plain, Leave::Click}},
        {"a date and a morning typed in a 12-hour locale", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "3/15/2023 1:45 PM", "07041999090500AM", Locale::EnUS}},
        {"a date and a time typed in a German locale", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15.03.2023 13:45", "31012023003000", Locale::DeDE, Place::Plain, Leave::Click}},
        {"a date of one-digit fields and an afternoon typed", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "4/7/1999 9:05 am", "31122023014500pm", Locale::EnAU, Place::Plain, Leave::Tab}},
        {"a typed date and time undone by Esc", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15.03.2023 13:45", "31012023003000", Locale::DeDE, Place::Plain, Leave::Esc}},
        {"Backspace after a day in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", "28\b\b25/04/2019 13:30:00", Locale::EnGB}},
        {"the 31st kept after a month of 30 days in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", "3111\b\b01202313:30:00", LocaleNamed("fr_CI")}},
        {"the 29th of February typed before a leap year in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "3/15/2023 1:45 PM", "02292024090500AM", Locale::EnUS}},
        {"a two-digit year before the time in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", "250419 133000", Locale::EnGB}},
        {"a two-digit year typed first in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "2023/03/15 13:45", "190425 133000", LocaleNamed("ja_JP")}},
        {"Backspace erasing a whole year typed first between \"-\" separators", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "2023-01-31 12:30 vm.", "1987\b\b\b\b19990704090500vm.", LocaleNamed("af_NA"), Place::HiddenBase, Leave::Tab}},
        {"Backspace after a year typed first in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "2023/03/15 13:45", "1987\b\b\b\b19990704090500", LocaleNamed("ja_JP")}},
        {"a year of 2001 typed first in full in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "2023/03/15 13:45", "20010720 133000", LocaleNamed("ja_JP")}},
        {"a year of 1912 typed first in full in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "2023-03-15 13:45", "19120720 133000", LocaleNamed("sv_SE")}},
        {"Backspace across two fields in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", "2604\b\b\b\b26041999 133000", Locale::EnGB}},
        {"the year 00 in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", "25/04/00 13:30:00", Locale::EnGB}},
        {"a two-digit year typed first with separators in the date-and-time editor", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "2023/03/15 13:45", "19/04/25 13:30:00", LocaleNamed("ja_JP")}},
        // a date and time pasted lands whole, its time of day too, or nothing changes
        {"a date and time pasted", {Kind::DateTimeEdit, Route::CtrlV, Validator::None, 0, "3/15/2023 1:45 PM", "7/4/1999 9:05:00 AM"}},
        {"an ISO date and time pasted", {Kind::DateTimeEdit, Route::ShiftInsert, Validator::None, 0, "15.03.2023 13:45", "1999-07-04T09:05:00", Locale::DeDE}},
        {"a date and time pasted in Devanagari digits with a narrow blank", {Kind::DateTimeEdit, Route::CtrlV, Validator::None, 0, "15/03/2023 13:45", QStringLiteral("\u0968\u096b/\u0966\u096a/\u0968\u0966\u0967\u096f\u202f\u0967\u0969:\u0969\u0966:\u0966\u0966"), Locale::EnGB}},
        {"a date alone pasted keeps the cell's time of day", {Kind::DateTimeEdit, Route::ShiftInsert, Validator::None, 0, "15.03.2023 13:45", "04.07.1999", Locale::DeDE}},
        {"a date and an hour past the clock's pasted", {Kind::DateTimeEdit, Route::CtrlV, Validator::None, 0, "15.03.2023 13:45", "04.07.1999 25:61:00", Locale::DeDE}},
    };
    for (const auto& c : cases)
        ExpectPlays(driver, c.name, c.act);
}

// A time of day typed into the date-and-time editor where the clock has 12
// hours: the designator typed in full, before the time (Chinese) or after it
// (English, Fulah in Adlam letters, each outside the basic plane), its blank
// taken as the designator's; a field typed wrong and erased with Backspace.
TEST(CellInputDateAndTime, TwelveHourTimesTyped)
{
    using namespace cellinput;
    Driver driver;
    const Locale macau = LocaleNamed("zh_MO");
    const QString morning = QStringLiteral("\u4e0a\u5348"), afternoon = QStringLiteral("\u4e0b\u5348");
    const struct {
        const char* name;
        Act act;
    } cases[] = {
        {"a Macau afternoon, its seconds erased and typed again, left by Tab", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/3/2023 " + morning + " 9:05", "25/4/2019 " + afternoon + " 1:30:11\b\b00", macau, Place::Plain, Leave::Tab}},
        {"a Macau morning left by Enter", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/3/2023 " + afternoon + " 1:45", "4/7/1999 " + morning + " 9:05:00", macau}},
        {"a Macau afternoon, Backspace past the hour", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/3/2023 " + morning + " 9:05", "25/4/2019 " + afternoon + " 1\b\b1:30:00", macau, Place::Plain, Leave::Click}},
        {"an English afternoon, the designator after the time", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "3/15/2023 9:05 AM", "4/25/2019 1:30:11\b\b00 PM", Locale::EnUS, Place::Plain, Leave::Tab}},
        // the two designators begin with the same UTF-16 unit: once held 1:45:30 in the morning
        {"a Fulah afternoon typed as one run, its designator in Adlam letters", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, QStringLiteral("31-1-2011 12:30 \U0001E900\U0001E90E"), QStringLiteral("15032023014530\U0001E907\U0001E90E"), LocaleNamed("ff_SL")}},
    };
    for (const auto& c : cases)
        ExpectPlays(driver, c.name, c.act);
}


// A date typed year first as one run of digits, six (two each of year, month
// and day) or eight (the year in full), then the time: in the locales whose
// short date begins with the year, with "-", "/", "." or ". " between the
// fields and the locale's own digits on screen; the date-and-time editor and
// the date editors; a plain cell or a range's covered cell; each way out. In
// a Kurdish locale "230315 134500" once held 2023-03-13 04:50.
TEST(CellInputDateAndTime, YearFirstDatesTypedAsOneRun)
{
    using namespace cellinput;
    Driver driver;
    // The cell starts on 31 January 2011, which none of the typed dates is.
    const auto lastOfJanuary = [](Kind kind, Locale locale) { return MomentBefores(kind, locale).last(); };
    const Locale kurdish = LocaleNamed("ckb_IR");
    const QString koAfternoon = QStringLiteral("\uc624\ud6c4");
    const struct {
        const char* name;
        Kind kind;
        const char* locale;
        QString typed;
        Place place;
        Leave leave;
    } cases[] = {
        {"six digits in a Kurdish locale, on a covered cell made current by code", Kind::DateTimeEdit, "ckb_IR", "230315 134500", Place::CoveredByCode, Leave::Enter},
        {"six digits in a Kurdish locale, on a plain cell", Kind::DateTimeEdit, "ckb_IR", "230315 134500", Place::Plain, Leave::Enter},
        {"six digits in a Kurdish locale, left by Tab", Kind::DateTimeEdit, "ckb_IR", "230315 134500", Place::Plain, Leave::Tab},
        {"six digits in a Kurdish locale, a covered cell left by Tab", Kind::DateTimeEdit, "ckb_IR", "230315 134500", Place::CoveredByCode, Leave::Tab},
        {"six digits in a Kurdish locale, the base column hidden, left by a click", Kind::DateTimeEdit, "ckb_IR", "230315 134500", Place::HiddenBase, Leave::Click},
        {"eight digits in a Kurdish locale", Kind::DateTimeEdit, "ckb_IR", "20230315 134500", Place::CoveredByCode, Leave::Enter},
        {"six digits in a Persian locale", Kind::DateTimeEdit, "fa_IR", "230315 134500", Place::Plain, Leave::Enter},
        {"eight digits in a Persian locale", Kind::DateTimeEdit, "fa_IR", "20230315 134500", Place::Plain, Leave::Tab},
        {"six digits in a Swedish locale", Kind::DateTimeEdit, "sv_SE", "230315 134500", Place::CoveredByCode, Leave::Enter},
        {"six digits whose month fills itself, the day left untyped", Kind::DateTimeEdit, "sv_SE", "990704 090500", Place::Plain, Leave::Enter},
        {"six digits whose month fills itself in a Kurdish locale, left by Tab", Kind::DateTimeEdit, "ckb_IR", "990704 090500", Place::CoveredByCode, Leave::Tab},
        {"six digits in a Lithuanian locale", Kind::DateTimeEdit, "lt_LT", "230315 134500", Place::Plain, Leave::Tab},
        {"six digits in a Chinese locale", Kind::DateTimeEdit, "zh_CN", "230315 134500", Place::Plain, Leave::Enter},
        {"six digits in a Japanese locale, on a covered cell", Kind::DateTimeEdit, "ja_JP", "230315 134500", Place::CoveredByCode, Leave::Enter},
        {"six digits in a Hungarian locale", Kind::DateTimeEdit, "hu_HU", "230315 134500", Place::Plain, Leave::Enter},
        {"eight digits in a Hungarian locale", Kind::DateTimeEdit, "hu_HU", "20230315 134500", Place::CoveredByCode, Leave::Tab},
        {"six digits and a Korean afternoon", Kind::DateTimeEdit, "ko_KR", "230315 " + koAfternoon + "014500", Place::CoveredByCode, Leave::Enter},
        {"six digits in a Canadian locale", Kind::DateTimeEdit, "en_CA", "230315 014500p.m.", Place::Plain, Leave::Enter},
        {"six digits into the date editor in a Kurdish locale", Kind::DateEdit, "ckb_IR", "230315", Place::CoveredByCode, Leave::Enter},
        {"six digits into the date editor in a Kurdish locale, left by Tab", Kind::DateEdit, "ckb_IR", "230315", Place::Plain, Leave::Tab},
        {"eight digits into the date editor in a Kurdish locale", Kind::DateEdit, "ckb_IR", "20230315", Place::Plain, Leave::Enter},
        {"six digits into the up-down date editor in a Kurdish locale", Kind::DateEditUpDown, "ckb_IR", "230315", Place::CoveredByCode, Leave::Enter},
        {"six digits into the date editor in a Persian locale", Kind::DateEdit, "fa_IR", "230315", Place::Plain, Leave::Click},
        {"six digits into the date editor in a Swedish locale", Kind::DateEdit, "sv_SE", "230315", Place::CoveredByCode, Leave::Tab},
        {"six digits into the date editor in a Hungarian locale", Kind::DateEdit, "hu_HU", "230315", Place::Plain, Leave::Enter},
        {"six digits into the date editor in a Korean locale", Kind::DateEdit, "ko_KR", "230315", Place::Plain, Leave::Enter},
        {"six digits into the date editor in a Chinese locale", Kind::DateEditUpDown, "zh_CN", "230315", Place::HiddenBase, Leave::Enter},
    };
    // The model reads the run as the user means it.
    EXPECT_EQ(ReadPickerKeys(Kind::DateTimeEdit, "230315 134500", kurdish), QDateTime(QDate(2023, 3, 15), QTime(13, 45)));
    EXPECT_EQ(lastOfJanuary(Kind::DateTimeEdit, kurdish), "2011-01-31 00:30");
    for (const auto& c : cases) {
        const Locale locale = LocaleNamed(QLatin1String(c.locale));
        ASSERT_EQ(LocaleName(locale), QLatin1String(c.locale));
        const Act act{c.kind, Route::Typing, Validator::None, 0, lastOfJanuary(c.kind, locale), c.typed, locale, c.place, c.leave};
        ExpectPlays(driver, c.name, act);
    }
}

// The last two digits of a date typed year first as six digits, erased with
// Backspace as soon as the run set the date, and typed again: each Backspace
// erases the last digit typed. In Pashto "110128", two Backspaces and "31"
// once held 2011-01-28.
TEST(CellInputDateAndTime, YearFirstRunErasedWithBackspace)
{
    using namespace cellinput;
    Driver driver;
    const struct {
        const char* name;
        Kind kind;
        const char* locale;
        Place place;
        Leave leave;
    } cases[] = {
        {"the date editor in a Pashto locale, on a covered cell", Kind::DateEdit, "ps_PK", Place::CoveredByCode, Leave::Enter},
        {"the up-down date editor in a Pashto locale", Kind::DateEditUpDown, "ps_PK", Place::Plain, Leave::Enter},
        {"the date editor in a Persian locale, left by Tab", Kind::DateEdit, "fa_IR", Place::Plain, Leave::Tab},
        {"the date editor in a Kurdish locale, left by a click", Kind::DateEdit, "ckb_IR", Place::HiddenBase, Leave::Click},
        {"the date editor in a Swedish locale", Kind::DateEdit, "sv_SE", Place::Plain, Leave::Enter},
        {"the up-down date editor in a Japanese locale, on a covered cell", Kind::DateEditUpDown, "ja_JP", Place::CoveredByCode, Leave::Tab},
    };
    for (const auto& c : cases) {
        const Locale locale = LocaleNamed(QLatin1String(c.locale));
        ASSERT_EQ(LocaleName(locale), QLatin1String(c.locale));
        const Act act{c.kind, Route::Typing, Validator::None, 0, MomentBefores(c.kind, locale).first(), "110128\b\b31", locale, c.place, c.leave};
        ExpectPlays(driver, c.name, act);
    }
}

TEST(CellInputDateAndTime, TodayTypedWithATwoDigitYear)
{
    using namespace cellinput;
    Driver driver;
    const QString typed = QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(" 133000");
    const Act act{Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", typed, Locale::EnGB};
    const QString fault = driver.Play(act);
    EXPECT_TRUE(fault.isEmpty()) << Describe(act).toStdString() << ": " << fault.toStdString();
}

// The model's date and time editor acts under fixed seeds, where the editor
// is built in: drawn as the model draws every act (typed dates with two-digit
// years, slips erased by Backspace, steps, every locale), the others skipped.
TEST(CellInputDateAndTime, FixedSeeds)
{
    using namespace cellinput;
    Driver driver;
    for (uint32_t seed : {21u, 22u, 23u}) {
        cellinput::SeededSource source(seed, 4000);
        int played = 0;
        while (!source.Empty() && played < 40) {
            const Act a = driver.DrawAct(source);
            if (a.kind != Kind::DateTimeEdit)
                continue;
            ++played;
            const QString fault = driver.Play(a);
            ASSERT_TRUE(fault.isEmpty()) << "seed " << seed << " " << Describe(a).toStdString() << ": " << fault.toStdString();
        }
    }
}

// The date-and-time editor's faults in their locales as a user's copy runs
// them (LC_ALL, LANG, TZ): a two-digit year typed without a time is read by the
// century window; the 12-hour designators typed as the picker shows them.
const struct {
    const char* locale;
    cellinput::Act act;
    const char* held; // nullptr: the moment the model's verdict allows
    const char* zone = nullptr; // the user's time zone (TZ)
} dateAndTimeFaults[] = {
    {"en_GB", {cellinput::Kind::DateTimeEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "15/03/2023", "250419"}, "25/04/2019 00:00"},
    {"en_US", {cellinput::Kind::DateTimeEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "3/15/2023 1:45 PM", "04/25/19"}, "4/25/2019 1:45 PM"},
    {"en_GB", {cellinput::Kind::DateTimeEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "15/03/2023 13:45", "25/04/19"}, "25/04/2019 13:45"},
    // the date typed alone keeps the time of day the cell had, its seconds too
    {"hu_HU", {cellinput::Kind::DateTimeEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "2024.03.07 9:05:30", "2023.12.31"}, "2023.12.31 9:05:30"},
    {"en_US", {cellinput::Kind::DateTimeEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "3/7/2024 9:05:30 AM", "12/31/2023"}, "12/31/2023 9:05:30 AM"},
    // a cell's date and time are the calendar's and the wall clock's, also
    // on the days the user's zone changes its clocks: at 02:00, at 03:00,
    // at midnight
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "31.03.2024 10:00:00", ""}, "31.03.2024 10:00:00", "Europe/Berlin"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "31.03.2024 10:00:00", ""}, nullptr, "Europe/Berlin"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "27.10.2024 10:00:00", ""}, nullptr, "Europe/Berlin"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "31.03.2024 02:30:00", ""}, nullptr, "Europe/Berlin"},
    {"en_GB", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "27/10/2024 10:00:00", ""}, nullptr, "Europe/London"},
    {"en_US", {cellinput::Kind::DateTimeEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "3/10/2024 10:00:00 AM", ""}, "3/10/2024 10:00:00 AM", "America/New_York"},
    {"en_US", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "3/10/2024 10:00:00 AM", ""}, nullptr, "America/New_York"},
    {"es_CL", {cellinput::Kind::DateTimeEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "08-09-2024 10:00:00", ""}, "08-09-2024 10:00:00", "America/Santiago"},
    {"es_CL", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "08-09-2024 10:00:00", ""}, nullptr, "America/Santiago"},
    {"es_CL", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDown, cellinput::Validator::None, 0, "08-09-2024 10:00:00", ""}, nullptr, "America/Santiago"},
    {"en_GB", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "26/04/2024 00:30:00", ""}, nullptr, "Africa/Cairo"},
};

TEST(CellInputDateAndTime, FaultsInTheirLocalesAsUsersRunThem)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    for (size_t i = 0; i < std::size(dateAndTimeFaults); ++i)
        jobs.push_back({QString::fromLatin1(dateAndTimeFaults[i].locale), QString::number(i), QString::fromLatin1(dateAndTimeFaults[i].zone)});
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("CellInputDateAndTimeChild.Fault"));
    for (const auto& f : failed)
        ADD_FAILURE() << f.locale.toStdString() << " case " << f.argument.toStdString() << ":\n" << f.output.right(3000).toStdString();
}

TEST(CellInputDateAndTimeChild, Fault)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    using namespace cellinput;
    const auto& c = dateAndTimeFaults[testsupport::LocaleChildArgument().toUInt()];
    Driver driver;
    Act act = c.act;
    act.locale = UserLocale();
    // the model reads no date typed without its time into this editor: the
    // cell's text is held to the decided one alone; a step or an untouched
    // edit in a zone is held to the model's verdict too
    const QString fault = driver.Play(act);
    if (c.zone) {
        EXPECT_TRUE(fault.isEmpty()) << Describe(act).toStdString() << ": " << fault.toStdString();
    }
    if (c.held) {
        EXPECT_EQ(driver.HeldText(), QString::fromUtf8(c.held)) << Describe(act).toStdString();
    }
}

} // namespace

namespace {

// What users met: a date of the years 1 to 99 (written with its four digits,
// "05.03.0024") opened in the date pickers at 31.12.9999, and any step wrote
// that date. Every date editor keeps the year the cell shows, on every way
// through it: left untouched, stepped, stepped and back, typed, pasted into
// the spin (whose range the driver sets to this century and the last, so it
// is not stepped here).
const struct {
    const char* locale;
    cellinput::Act act;
    const char* held;
} earlyYears[] = {
    {"de_DE", {cellinput::Kind::DateEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "05.03.0024", ""}, "05.03.0024"},
    {"de_DE", {cellinput::Kind::DateEdit, cellinput::Route::StepUp, cellinput::Validator::None, 0, "05.03.0024", ""}, "06.03.0024"},
    {"de_DE", {cellinput::Kind::DateEditUpDown, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "05.03.0024", ""}, "05.03.0024"},
    {"de_DE", {cellinput::Kind::DateEditUpDown, cellinput::Route::StepDown, cellinput::Validator::None, 0, "05.03.0099", ""}, "04.03.0099"},
    {"de_DE", {cellinput::Kind::DateSpinEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "05.03.0024", ""}, "05.03.0024"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "05.03.0024 10:00", ""}, "05.03.0024 10:00"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepUp, cellinput::Validator::None, 0, "05.03.0024 10:00", ""}, "06.03.0024 10:00"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "02.01.0001 10:00", ""}, "02.01.0001 10:00"},
    {"de_DE", {cellinput::Kind::DateEdit, cellinput::Route::StepUp, cellinput::Validator::None, 0, "01.01.0001", ""}, "02.01.0001"},
    {"de_DE", {cellinput::Kind::DateEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "15.03.2023", "05030024"}, "05.03.0024"},
    {"de_DE", {cellinput::Kind::DateSpinEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "15.03.2023", "05.03.0024"}, "05.03.0024"},
    {"de_DE", {cellinput::Kind::DateEditUpDown, cellinput::Route::Typing, cellinput::Validator::None, 0, "15.03.2023", "01.01.0001"}, "01.01.0001"},
    {"de_DE", {cellinput::Kind::DateTimeEdit, cellinput::Route::Typing, cellinput::Validator::None, 0, "15.03.2023 13:45", "05.03.0024 10:00:00"}, "05.03.0024 10:00"},
    {"en_US", {cellinput::Kind::DateEdit, cellinput::Route::StepUp, cellinput::Validator::None, 0, "3/5/0024", ""}, "4/5/0024"},
    {"en_US", {cellinput::Kind::DateSpinEdit, cellinput::Route::CtrlV, cellinput::Validator::None, 0, "3/15/2023", "3/5/0024"}, "3/5/0024"},
    {"en_US", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDownUp, cellinput::Validator::None, 0, "3/5/0024 10:00 AM", ""}, "3/5/0024 10:00 AM"},
    {"ja_JP", {cellinput::Kind::DateEditUpDown, cellinput::Route::StepUp, cellinput::Validator::None, 0, "0024/03/05", ""}, "0025/03/05"},
    {"ja_JP", {cellinput::Kind::DateEdit, cellinput::Route::Untouched, cellinput::Validator::None, 0, "0099/12/31", ""}, "0099/12/31"},
    {"ja_JP", {cellinput::Kind::DateTimeEdit, cellinput::Route::StepDown, cellinput::Validator::None, 0, "0099/12/31 10:00", ""}, "0098/12/31 10:00"},
};

} // namespace

TEST(CellInputDateAndTime, YearsOneToNinetyNineInTheirLocales)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    for (size_t i = 0; i < std::size(earlyYears); ++i)
        jobs.push_back({QString::fromLatin1(earlyYears[i].locale), QString::number(i), QString()});
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("CellInputDateAndTimeChild.EarlyYear"));
    for (const auto& f : failed)
        ADD_FAILURE() << f.locale.toStdString() << " case " << f.argument.toStdString() << ":\n" << f.output.right(3000).toStdString();
}

TEST(CellInputDateAndTimeChild, EarlyYear)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    using namespace cellinput;
    const auto& c = earlyYears[testsupport::LocaleChildArgument().toUInt()];
    Driver driver;
    Act act = c.act;
    act.locale = UserLocale();
    const QString fault = driver.Play(act);
    EXPECT_TRUE(fault.isEmpty()) << Describe(act).toStdString() << ": " << fault.toStdString();
    EXPECT_EQ(driver.HeldText().toStdString(), std::string(c.held)) << Describe(act).toStdString();
}
