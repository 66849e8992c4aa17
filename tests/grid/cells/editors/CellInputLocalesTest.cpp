// The cell input model in every locale as a user's copy runs it: each locale
// the toolkit knows, C and POSIX, in a child process started with LC_ALL and
// LANG set to it, where the pickers show the locale's own designators and
// digits and the acts type them (and the locale's digits of every plane and
// minus signs in the number kinds). A few acts per locale, from a fixed
// seed; the faults users met are played each in its own locale.

#include "tests/grid/cells/editors/CellInputDriver.h"
#include "tests/grid/cells/editors/CellInputMoments.h"
#include "tests/support/LocaleChildren.h"

#include "platform/core/runtime/Clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace cellinput;

QString adlam(const char* latin)
{
    QString out;
    for (const char* c = latin; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            const char32_t digit = U'\U0001E950' + char32_t(*c - '0');
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += QLatin1Char(*c);
        }
    }
    return out;
}

QString chakma(const char* latin)
{
    QString out;
    for (const char* c = latin; *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            const char32_t digit = U'\U00011136' + char32_t(*c - '0');
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += QLatin1Char(*c);
        }
    }
    return out;
}

struct FaultCase {
    const char* locale;
    Kind kind;
    Route route;
    QString before;
    QString text;
    QString held; // what the cell holds afterwards
    const char* zone = nullptr;  // the user's time zone (TZ)
    const char* today = nullptr; // the day the clock shows, where it matters
};

const QString sqMorning = QStringLiteral("e paradites"), sqAfternoon = QStringLiteral("e pasdites");
const QString moMorning = QStringLiteral("da manh\u00e3"), moAfternoon = QStringLiteral("da tarde");
const QString brxMorning = QStringLiteral("\u092b\u0941\u0902"), brxAfternoon = QStringLiteral("\u092c\u0947\u0932\u093e\u0938\u0947");
const QString eeMorning = QStringLiteral("\u014bdi"), eeAfternoon = QStringLiteral("\u0263etr\u0254");
const QString asMorning = QStringLiteral("\u09aa\u09c2\u09f0\u09cd\u09ac\u09be\u09b9\u09cd\u09a8"),
              asAfternoon = QStringLiteral("\u0985\u09aa\u09f0\u09be\u09b9\u09cd\u09a8");
const QString arMorning = QStringLiteral("\u0635"), arAfternoon = QStringLiteral("\u0645");
const QString amMorning = QStringLiteral("\u1325\u12cb\u1275"), amAfternoon = QStringLiteral("\u12a8\u1230\u12d3\u1275");
const QString adlamMorning = QString::fromUcs4(U"\U0001E900\U0001E90E"),
              adlamAfternoon = QString::fromUcs4(U"\U0001E907\U0001E90E");
const QString koMorning = QStringLiteral("\uc624\uc804"), koAfternoon = QStringLiteral("\uc624\ud6c4");

// Each fault of the issue with its values, the result decided for it.
const FaultCase faultCases[] = {
    // a designator of two words begun alike is taken typed, whole
    {"sq_AL", Kind::TimeEdit, Route::Typing, "9:05:00 " + sqMorning, "1:45:30 " + sqAfternoon, "1:45:30 " + sqAfternoon},
    {"sq_AL", Kind::TimeEdit, Route::Typing, "1:45:30 " + sqAfternoon, "9:05:00 " + sqMorning, "9:05:00 " + sqMorning},
    {"pt_MO", Kind::TimeEdit, Route::Typing, "9:05:00 " + moMorning, "1:45:30 " + moAfternoon, "1:45:30 " + moAfternoon},
    // a designator first whose other designator is longer or shorter: the
    // fields after it take their digits
    {"brx_IN", Kind::TimeEdit, Route::Typing, brxAfternoon + " 1:45:30", brxMorning + " 9:05:00", brxMorning + " 9:05:00"},
    {"ee_GH", Kind::TimeEdit, Route::Typing, eeAfternoon + " 1:45:30", eeMorning + " 9:05:00", eeMorning + " 9:05:00"},
    {"as_IN", Kind::TimeEdit, Route::Typing, asMorning + " 9.05.00", asAfternoon + " 1.45.30", asAfternoon + " 1.45.30"},
    // the designator typed into a time spin, after the time or before it
    {"en_US", Kind::TimeSpinEdit, Route::Typing, "9:05:00 AM", "1:45:30 PM", "1:45:30 PM"},
    {"ar_EG", Kind::TimeSpinEdit, Route::Typing, "9:05:00 " + arMorning, "1:45:30 " + arAfternoon, "1:45:30 " + arAfternoon},
    {"am_ET", Kind::TimeSpinEdit, Route::Typing, "9:05:00 " + amMorning, "1:45:30 " + amAfternoon, "1:45:30 " + amAfternoon},
    {"ko_KR", Kind::TimeSpinEdit, Route::Typing, koMorning + " 9:05:00", koAfternoon + " 1:45:30", koAfternoon + " 1:45:30"},
    // a 24-hour edit takes a typed designator as the readers do
    {"de_DE", Kind::TimeEdit, Route::Typing, "09:05:00", "1:45:30 pm", "13:45:30"},
    {"de_DE", Kind::TimeSpinEdit, Route::Typing, "09:05:00", "1:45:30 pm", "1:45:30 pm"},
    // the whole time selected with Ctrl+A and typed over from its first key
    {"en_US", Kind::TimeEdit, Route::SelectAllTyping, "9:05:00 AM", "1:45:30 PM", "1:45:30 PM"},
    {"de_DE", Kind::TimeEdit, Route::SelectAllTyping, "09:05:00", "13:45:30", "13:45:30"},
    {"ko_KR", Kind::TimeEdit, Route::SelectAllTyping, koMorning + " 9:05:00", koAfternoon + " 1:45:30", koAfternoon + " 1:45:30"},
    // a blank after each separator, as the locale writes its dates
    {"sk_SK", Kind::DateEdit, Route::Typing, "7.3.2024", "31. 12. 2023", "31.12.2023"},
    {"sk_SK", Kind::DateEdit, Route::Typing, "7.3.2024", "5. 6. 2023", "5.6.2023"},
    // digits beyond the basic plane
    // a 12-hour clock whose fields show the locale in the Latin script: the
    // cell gets the locale's own designators, and the time spin takes them
    // a day the month shown has not, typed over it whole: the 31st over a
    // February (a day the clocks change in Sao Paulo)
    {"ff_Adlm_GH", Kind::DateEdit, Route::Typing, "26-2-2012", "31-01-11", "31-1-2011"},
    {"en_GB", Kind::DateEdit, Route::Typing, "26/02/2012", "31/01/11", "31/01/2011"},
    {"ff_Adlm_GH", Kind::TimeEdit, Route::StepDown, "1:45:30 " + adlamAfternoon, "", "12:45:30 " + adlamAfternoon},
    {"ff_Adlm_GM", Kind::TimeEdit, Route::StepUp, "9:05:00 " + adlamMorning, "", "10:05:00 " + adlamMorning},
    // a time the cell holds on the 24-hour clock, stepped: the locale's own
    // designator, as the date-and-time editor writes it
    {"ff_Adlm_GM", Kind::TimeEdit, Route::StepUp, "13:45:30", "", "2:45:30 " + adlamAfternoon},
    {"ff_Adlm_GH", Kind::TimeEdit, Route::StepUp, "13:45:30", "", "2:45:30 " + adlamAfternoon},
    {"ff_Adlm_LR", Kind::TimeSpinEdit, Route::Typing, "9:05:00 " + adlamMorning, "1:45:30 " + adlamAfternoon,
     "1:45:30 " + adlamAfternoon},
    {"ff_Adlm_SL", Kind::TimeSpinEdit, Route::Typing, "1:45:30 " + adlamAfternoon, adlam("9:05:00 ") + adlamMorning,
     "9:05:00 " + adlamMorning},
    {"ff_Adlm_SN", Kind::DateEdit, Route::Typing, "15-3-2023", adlam("31-12-2024"), "31-12-2024"},
    {"ccp_BD", Kind::DateEdit, Route::Typing, "15/3/2023", chakma("4/7/1999"), "4/7/1999"},
    {"ff_Adlm_SN", Kind::Float, Route::Typing, "", adlam("-1234.5"), "-1234.5"},
    {"ccp_BD", Kind::Numeric, Route::Typing, "", chakma("-42"), "-42"},
    // a date or time pasted into a picker as another program writes it
    // lands whole, or nothing changes
    {"de_DE", Kind::DateEdit, Route::ShiftInsert, "15.03.2023", "1999-07-04", "04.07.1999"},
    {"de_DE", Kind::DateEdit, Route::CtrlV, "15.03.2023", "30.02.2023", "15.03.2023"},
    {"en_GB", Kind::TimeEdit, Route::CtrlV, "13:45:30", "\u0d66\u0d66:\u0d69\u0d66:\u0d67\u0d6b", "00:30:15"},
    {"de_DE", Kind::TimeEdit, Route::ShiftInsert, "09:05:00", "\u30001:45:30\u2009PM\t", "13:45:30"},
    // the minus sign U+2212 typed
    {"en_US", Kind::Float, Route::Typing, "", "\u221212", "-12"},
    {"sv_SE", Kind::Float, Route::Typing, "", "\u22121\u00a0234,5", "-1\u00a0234,5"},
    {"sv_SE", Kind::Float, Route::CtrlV, "", "\u22121\u00a0234,5", "-1\u00a0234,5"},
    {"en_US", Kind::Numeric, Route::Typing, "", "\u221212", "-12"},
    {"en_US", Kind::FloatEditBtn, Route::Typing, "", "\u22125", "-5"},
    {"en_US", Kind::FloatSpinEdit, Route::Typing, "", "\u22125", "-5.00"},
    // one text, one number: "." where it groups thousands stays and is
    // refused at Enter; where it does not, it is the decimal sign
    {"de_DE", Kind::Float, Route::Typing, "12", "1.5", "12"},
    {"de_DE", Kind::Float, Route::CtrlV, "12", "1.5", "12"},
    {"de_DE", Kind::Float, Route::Typing, "12", "1.234,5", "1.234,5"},
    {"fr_FR", Kind::Float, Route::Typing, "", "1234.5", "1234,5"},
    {"fr_FR", Kind::FloatEditBtn, Route::Typing, "", "1234.5", "1234,5"},
    {"fr_FR", Kind::FloatUnitEditBtn, Route::Typing, "", "1234.5", "1234,5"},
    {"fr_FR", Kind::FloatSpinEdit, Route::Typing, "", "1234.5", "1234,50"},
    // the whole number kinds keep the group separator as typed and refuse a
    // text it groups no digits in, by every route: never 15 for "1.5"
    {"de_DE", Kind::Numeric, Route::Typing, "12", "1.5", "12"},
    {"de_DE", Kind::Numeric, Route::CtrlV, "12", "1.5", "12"},
    {"de_DE", Kind::Numeric, Route::Typing, "12", "1.234", "1.234"},
    {"de_DE", Kind::Numeric, Route::CtrlV, "12", "-1.234", "-1.234"},
    {"de_DE", Kind::PositiveNumeric, Route::Typing, "12", "1.5", "12"},
    {"de_DE", Kind::NumericEditBtn, Route::Typing, "12", "1.5", "12"},
    {"de_DE", Kind::NumericEditBtn, Route::Typing, "12", "12.345", "12.345"},
    {"de_DE", Kind::SpinEdit, Route::Typing, "12", "1.5", "12"},
    {"de_DE", Kind::SpinEdit, Route::Typing, "12", "1.234", "1234"},
    {"en_US", Kind::Numeric, Route::Typing, "12", "1,5", "12"},
    // groups of two only where the locale writes them
    {"en_US", Kind::Numeric, Route::Typing, "12", "1,00,000", "12"},
    {"en_US", Kind::Numeric, Route::CtrlV, "12", "1,00,000", "12"},
    {"en_US", Kind::Float, Route::Typing, "12", "1,00,000.5", "12"},
    {"en_IN", Kind::Numeric, Route::CtrlV, "12", "1,00,000", "1,00,000"},
    // the cell's own number typed over itself in one key event is entered,
    // as the same keys one by one are
    {"es_GT", Kind::FloatSpinEdit, Route::OneKeyEvent, "12", "12", "12.00"},
    // a designator pasted with an ordinary blank where the locale writes
    // U+00A0: the time spin holds the time as pasted, which every reader
    // reads as the afternoon's
    {"es_US", Kind::TimeSpinEdit, Route::CtrlV, "9:05:00 a.\u00a0m.", "1:45:30 p. m.", "1:45:30 p. m."},
    // a cell's date and time are the calendar's and the wall clock's, on the
    // days the user's zone changes its clocks (the date-and-time editor's in
    // the drop-down tests): a time cell stepped on the day the clocks change
    // a field's first or last value stepped wraps within the field, and
    // back; the time spin round midnight
    {"de_DE", Kind::DateEdit, Route::StepDown, "01.03.2024", "", "31.03.2024", "UTC"},
    {"de_DE", Kind::DateEdit, Route::StepUp, "31.03.2024", "", "01.03.2024", "UTC"},
    {"de_DE", Kind::DateEdit, Route::StepDownUp, "01.03.2024", "", "01.03.2024"},
    {"de_DE", Kind::TimeEdit, Route::StepDown, "00:30:00", "", "23:30:00", "UTC"},
    {"de_DE", Kind::TimeEdit, Route::StepDownUp, "00:30:00", "", "00:30:00"},
    {"de_DE", Kind::TimeSpinEdit, Route::StepDownUp, "00:30:00", "", "00:30:00"},
    {"de_DE", Kind::TimeEdit, Route::StepDownUp, "10:15:00", "", "10:15:00", "Europe/Berlin", "2024-03-31"},
    {"de_DE", Kind::TimeEdit, Route::StepDownUp, "23:15:00", "", "23:15:00", "Europe/Berlin", "2024-03-31"},
    {"de_DE", Kind::TimeEdit, Route::StepDownUp, "09:15:00", "", "09:15:00", "Europe/Berlin", "2024-10-27"},
    {"de_DE", Kind::TimeEdit, Route::StepDownUp, "02:30:00", "", "02:30:00", "Europe/Berlin", "2024-03-31"},
    // at midnight: the day stays the cell's, never today's
    {"es_CL", Kind::DateEdit, Route::Untouched, "08-09-2024", "", "08-09-2024", "America/Santiago"},
    {"es_CL", Kind::DateEdit, Route::StepDownUp, "08-09-2024", "", "08-09-2024", "America/Santiago"},
    {"es_CL", Kind::DateEdit, Route::StepDown, "08-09-2024", "", "07-09-2024", "America/Santiago"},
    {"es_CL", Kind::DateEditUpDown, Route::StepDownUp, "08-09-2024", "", "08-09-2024", "America/Santiago"},
    {"es_CL", Kind::TimeEdit, Route::StepDownUp, "01:30:00", "", "01:30:00", "America/Santiago", "2024-09-08"},
    {"en_GB", Kind::DateEdit, Route::StepDownUp, "26/04/2024", "", "26/04/2024", "Africa/Cairo"},
    {"en_GB", Kind::DateEdit, Route::StepDown, "26/04/2024", "", "25/04/2024", "Africa/Cairo"},
    {"en_GB", Kind::DateEdit, Route::StepDownUp, "31/03/2024", "", "31/03/2024", "Asia/Beirut"},
    {"en_GB", Kind::DateEdit, Route::StepDownUp, "10/03/2024", "", "10/03/2024", "America/Havana"},
    {"pt_PT", Kind::DateEdit, Route::StepDownUp, "31/03/2024", "", "31/03/2024", "Atlantic/Azores"},
    {"pt_BR", Kind::DateEdit, Route::StepDownUp, "04/11/2018", "", "04/11/2018", "America/Sao_Paulo"},
    {"pt_BR", Kind::DateEdit, Route::StepDown, "04/11/2018", "", "03/11/2018", "America/Sao_Paulo"},
};

} // namespace

TEST(CellInputAsUsersRunIt, EveryLocaleTypesItsOwnDesignatorsDigitsAndSigns)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    // a share of the locales per run, all with CONFIGURATOR_ALL_LOCALES=1;
    // each in one of the zones whose clocks change as every shape of change
    // does
    const auto jobs = testsupport::LocaleJobsInZones(testsupport::UserLocaleShare(16, 3), QStringLiteral("1"));
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("CellInputLocaleChild.Acts"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " locales failed:" << testsupport::LocaleChildFailures(failed);
}

TEST(CellInputLocaleChild, Acts)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    const uint32_t seed = testsupport::LocaleChildArgument().toUInt() * 2654435761u ^ qHash(QLocale::system().bcp47Name());
    Driver driver;
    SeededSource source(seed, 40);
    const QString fault = driver.PlayActs(source);
    EXPECT_TRUE(fault.isEmpty()) << QLocale::system().bcp47Name().toStdString() << " seed " << seed << ": "
                                 << fault.toStdString();
}

TEST(CellInputAsUsersRunIt, TheFaultsUsersMetGiveTheDecidedResults)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    for (size_t i = 0; i < std::size(faultCases); ++i)
        jobs.push_back({QString::fromLatin1(faultCases[i].locale), QString::number(i), QString::fromLatin1(faultCases[i].zone)});
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("CellInputLocaleChild.Fault"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " cases failed:" << testsupport::LocaleChildFailures(failed);
}

TEST(CellInputLocaleChild, Fault)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    const FaultCase& c = faultCases[testsupport::LocaleChildArgument().toUInt()];
    // noon of the day, on the wall clock of the zone
    if (c.today)
        platform::SetNowForTesting([day = QDate::fromString(QLatin1String(c.today), Qt::ISODate)] { return QDateTime(day, QTime(12, 0)); });
    const auto realClock = qScopeGuard([] { platform::ResetClock(); });
    Driver driver;
    const Act act{c.kind, c.route, Validator::None, 0, c.before, c.text, UserLocale()};
    const QString fault = driver.Play(act);
    EXPECT_TRUE(fault.isEmpty()) << Describe(act).toStdString() << ": " << fault.toStdString();
    EXPECT_EQ(driver.HeldText(), c.held) << Describe(act).toStdString();
}

