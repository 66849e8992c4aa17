// The cell input model under fixed seeds, and the smallest act lists that
// once broke it, kept by name.

#include "tests/grid/cells/editors/CellEndingActs.h"
#include "tests/grid/cells/editors/CellInputDriver.h"
#include "tests/grid/cells/editors/CellInputMoments.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace {

// Plays edits of grid cells through a `cellinput::Driver` and expects an empty fault text back
// from it. A test builds an `Act` or `EndingAct`, or lets a `SeededSource` choose them, and hands
// it to the driver; a text that comes back is what went wrong and is printed with the row's name
// or the seed. The rows hold no expected value, so the verdict is the driver's. One driver serves
// a whole test, so state left by one act is there for the next and the order of rows counts. The
// last test needs no grid and checks how `BytesSource` turns bytes into choices.
class CellInputModel : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each `TEST_F`, so a test starts with a driver of
    // its own, while the rows inside that test share it. A row that must meet an unused driver
    // therefore needs a test to itself, as the first edit-with-button editor has below.
    cellinput::Driver d;
    // Hands out a reference, so that successive calls within a test reach the same driver and
    // whatever state the earlier acts left in it. The tests go through this method rather than the
    // member.
    cellinput::Driver& driver() { return d; }
};

// Lets the generator choose the acts instead of a table. What it finds is worth keeping as a named
// row in one of the tables below, because a change to the generator can make a seed play other
// acts.
TEST_F(CellInputModel, FixedSeeds)
{
    using namespace cellinput;
    // The seeds run in this order on one driver, which is not rebuilt between them: seed 5 starts
    // on what seeds 1 to 4 left. A fault under a late seed may therefore not show when that seed
    // is run alone. The `u` suffixes make the list's elements unsigned, as the loop variable is.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // Made inside the loop, so a seed starts from its own beginning and not from where the one
        // before it stopped drawing. Both arguments are constants, which is what lets a reported
        // seed be played again.
        SeededSource source(seed, 1500);
        // The whole run of a seed gives one text, empty when nothing went wrong. The text has to
        // say which act failed, since the test itself knows no more than the seed.
        const QString fault = driver().PlayActs(source);
        // `EXPECT_TRUE` notes the failure and goes on, where `ASSERT_TRUE` would leave the test
        // and hide what the later seeds find. The streamed part is evaluated on failure alone. A
        // `QString` has to become a `std::string` first to be streamed as readable text.
        EXPECT_TRUE(fault.isEmpty()) << "seed " << seed << ": " << fault.toStdString();
    }
}

// Each names the route and text that once got past the cell's rules.
TEST_F(CellInputModel, NamedCases)
{
    using namespace cellinput;
    // One character whose UTF-8 form has four bytes lies outside the basic plane, so it takes two
    // `QChar`s, a surrogate pair. Code that takes the first `QChar` of `emoji + "ok"` as the
    // opening key would cut the pair in half.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A plain "e" followed by a separate accent: one letter to the reader, two `QChar`s in the
    // string. With a limit of 3, "Z" + eAcute + "Z" is three letters but 1 + 2 + 1 = 4 `QChar`s,
    // so the limit falls inside the text. Writing it as one precomposed character would take the
    // point out of those rows.
    const QString eAcute = QString::fromUtf8("e\xCC\x81");
    // A decimal digit that is not ASCII but still one `QChar`. The rows put an ASCII "5" after it,
    // so a number cell gets digits of two scripts in one input, both at once and as the opening
    // key.
    const QString arabicFive = QString::fromUtf8("\xD9\xA5");
    // The braces are positional: a name, then the act with its kind of cell, route, validator,
    // length limit, the cell's text before the edit and the text put in. The array takes its size
    // from the rows, so a row can be added without a count to keep in step. Rows share the driver,
    // so a new one is best added at the end, where it cannot change what the rows before it meet.
    const struct {
        // Printed when the row fails and used for nothing else; the driver does not see it. It
        // states the rule the row stands for, which the act's values alone do not show.
        const char* name;
        // Take the rows with a limit of 15, "ab" in the cell and twenty letters put in. Typed over
        // the old text that makes 20 characters, added to it 22, so the limit is passed either
        // way. The same pair of texts comes by Shift+Insert, menu, drop and input method, because
        // a limit that holds for one route need not hold for another.
        Act act;
    } cases[] = {
        {"a blank in an item's text picks that item", {Kind::ComboList, Route::Typing, Validator::None, 0, "None", "Float * 10"}},
        {"a weaker security level is never picked", {Kind::ComboList, Route::Typing, Validator::None, 0, "None", "Auth Priv"}},
        {"Shift+Insert keeps the length limit", {Kind::Normal, Route::ShiftInsert, Validator::None, 15, "ab", "abcdefghijklmnopqrst"}},
        {"the context menu keeps the length limit", {Kind::Normal, Route::ContextMenu, Validator::None, 15, "ab", "abcdefghijklmnopqrst"}},
        {"a drop keeps the length limit", {Kind::Normal, Route::Drop, Validator::None, 15, "ab", "abcdefghijklmnopqrst"}},
        {"an input method keeps the length limit", {Kind::Normal, Route::InputMethod, Validator::None, 15, "ab", "abcdefghijklmnopqrst"}},
        {"a drop into a number cell keeps it a number", {Kind::Numeric, Route::Drop, Validator::None, 0, "12", "3x4"}},
        {"Shift+Insert into a positive cell", {Kind::PositiveNumeric, Route::ShiftInsert, Validator::None, 0, "12", "-3"}},
        {"an input method into a float cell", {Kind::Float, Route::InputMethod, Validator::None, 0, "12", "abc"}},
        {"the menu into an upper-case cell", {Kind::UpperCase, Route::ContextMenu, Validator::None, 0, "AB", "cd"}},
        {"a key of two characters into a valid-characters cell", {Kind::ValidChars, Route::OneKeyEvent, Validator::None, 0, "ab", "zz"}},
        {"ten digits dropped where five fit", {Kind::Normal, Route::Drop, Validator::None, 5, "", "1234567890"}},
        {"Arabic-Indic digits typed at once", {Kind::Numeric, Route::OneKeyEvent, Validator::None, 0, "12", arabicFive + "5"}},
        {"the opening key of a number cell", {Kind::Numeric, Route::StartKey, Validator::None, 0, "1", "x5"}},
        {"the opening key of an Arabic-Indic digit", {Kind::Numeric, Route::StartKey, Validator::None, 0, "1", arabicFive + "5"}},
        {"the opening key of a positive cell", {Kind::PositiveNumeric, Route::StartKey, Validator::None, 0, "1", "-5"}},
        {"the opening key of an upper-case cell", {Kind::UpperCase, Route::StartKey, Validator::None, 0, "X", "aB"}},
        {"the opening key of a valid-characters cell", {Kind::ValidChars, Route::StartKey, Validator::None, 0, "b", "za"}},
        {"an opening character outside the basic plane", {Kind::Normal, Route::StartKey, Validator::None, 0, "x", emoji + "ok"}},
        {"an opening letter with its accent", {Kind::Normal, Route::StartKey, Validator::None, 0, "x", eAcute}},
        {"a refusal with a message box keeps the edit", {Kind::Normal, Route::Typing, Validator::RefusesWithMessage, 0, "ab", "cd"}},
        {"letters dropped on a number edit with button", {Kind::NumericEditBtn, Route::Drop, Validator::None, 0, "12", "abc"}},
        {"letters by input method on a number edit with button", {Kind::NumericEditBtn, Route::InputMethod, Validator::None, 0, "12", "abc"}},
        {"a minus typed over the selected text", {Kind::Numeric, Route::Typing, Validator::None, 0, "12", "-3"}},
        {"a refused paste leaves a mixed-case text as it is", {Kind::MixedCase, Route::CtrlV, Validator::Replaces, 15, "ab", "3x4,abcdefghijklmnopqrst"}},
        {"an input method's letters into an editable combo up to its limit", {Kind::ComboEdit, Route::InputMethod, Validator::None, 3, "", "Z" + eAcute + "Z"}},
        {"a key of several characters into an editable combo up to its limit", {Kind::ComboEdit, Route::OneKeyEvent, Validator::Accepts, 5, "12", "abc3x4"}},
        {"an input method's blank in a list", {Kind::ComboList, Route::InputMethod, Validator::None, 0, "None", "Auth Priv"}},
        {"an input method's number in a spin edit reaches the cell", {Kind::SpinEdit, Route::InputMethod, Validator::None, 0, "ab", "121"}},
        {"a number dropped into a spin edit reaches the cell", {Kind::SpinEdit, Route::Drop, Validator::None, 0, "", "5"}},
        {"a number pasted from a spin edit's menu reaches the cell", {Kind::SpinEdit, Route::ContextMenu, Validator::None, 0, "12", "7"}},
        {"a refusal with a message box keeps the spin edit open", {Kind::SpinEdit, Route::InputMethod, Validator::RefusesWithMessage, 0, "-1", "-3"}},
        {"a number dropped after the opening value of a float spin", {Kind::FloatSpinEdit, Route::Drop, Validator::Replaces, 0, "", "-3"}},
        {"an accented letter past the limit of an edit with button", {Kind::EditBtn, Route::OneKeyEvent, Validator::Replaces, 3, "12", emoji + eAcute}},
    };
    // The rows run from top to bottom on the same driver, so an editor or a setting left over from
    // one row can matter to a later one. When a row fails, look at the rows above it too before
    // taking it alone.
    for (const auto& c : cases) {
        // `Play` takes the act through from start to end and judges it. An act the validator
        // refuses is not a failure in itself: rows with `Refuses` pass when the editor and the
        // cell behave as a refusal asks.
        const QString fault = driver().Play(c.act);
        // The name says which rule broke, `Describe` gives the act in readable form and the fault
        // says what was seen. All three are needed, since a name such as "the opening key of a
        // positive cell" holds neither the text nor the route's details.
        EXPECT_TRUE(fault.isEmpty()) << c.name << " " << Describe(c.act).toStdString() << ": " << fault.toStdString();
    }
}

// Dates and times in the locales people bring, edits begun on a range's
// covered cell, numbers by every route, line breaks, a validator's dialog
// and the multi-line edit's line ends: each names what once went wrong.
TEST_F(CellInputModel, NamedEditorCases)
{
    using namespace cellinput;
    // Used once here, after a direction mark in a unit number edit with a limit of 5. The text
    // before it, "-3", the mark and "-5", is 2 + 1 + 2 = 5 `QChar`s and fills the limit, so the
    // emoji's two come wholly past it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        // Where a text can be read in more than one way, the name tells which reading is meant.
        // "1.5" in a German locale could be 15, as "." groups digits there, and the name says it
        // is 1.5.
        const char* name;
        // The act goes on with locale, place and way of leaving, and a row may stop early and take
        // the defaults. To give a place, the locale before it has to be written out too, which is
        // why some rows name `Locale::EnUS`. Rows named as left by Enter give no `Leave`. Where
        // the route is a step or `Untouched`, the text put in is empty, because nothing is typed.
        Act act;
    } cases[] = {
        {"a date spin's step keeps the century", {Kind::DateSpinEdit, Route::StepUp, Validator::None, 0, "3/15/2023", ""}},
        {"a date spin's step in a German locale", {Kind::DateSpinEdit, Route::StepUp, Validator::None, 0, "15.03.2023", "", Locale::DeDE}},
        {"a date edit's step in an Italian locale", {Kind::DateEdit, Route::StepUp, Validator::None, 0, "15/03/2023", "", Locale::ItIT}},
        {"an up-down date edit's step", {Kind::DateEditUpDown, Route::StepUp, Validator::None, 0, "3/15/2023", ""}},
        {"a typed date of the last century", {Kind::DateSpinEdit, Route::Typing, Validator::None, 0, "3/15/2023", "7/4/1999"}},
        {"a step from the locale's two-digit year", {Kind::DateSpinEdit, Route::StepUp, Validator::None, 0, "3/15/23", ""}},
        {"a time spin's step in a 12-hour locale", {Kind::TimeSpinEdit, Route::StepUp, Validator::None, 0, "13:45:30", ""}},
        {"a time edit's step in a 12-hour locale", {Kind::TimeEdit, Route::StepUp, Validator::None, 0, "13:45:30", ""}},
        {"a time edit's step from an afternoon time", {Kind::TimeEdit, Route::StepUp, Validator::None, 0, "1:45:30 pm", "", Locale::EnAU}},
        {"a date edit's step down from the first day", {Kind::DateEdit, Route::StepDown, Validator::None, 0, "1/3/23", "", Locale::EnAU, Place::Plain, Leave::Click}},
        {"an up-down date edit's step down", {Kind::DateEditUpDown, Route::StepDown, Validator::None, 0, "3/15/2023", "", Locale::EnUS, Place::Plain, Leave::Click}},
        {"a time edit's step down from midnight's hour", {Kind::TimeEdit, Route::StepDown, Validator::None, 0, "12:30:15 am", "", Locale::EnAU, Place::Plain, Leave::Click}},
        {"a time edit's step up from the last hour", {Kind::TimeEdit, Route::StepUp, Validator::None, 0, "23:45:30", "", Locale::DeDE, Place::Plain, Leave::Click}},
        {"a time spin's step down past midnight", {Kind::TimeSpinEdit, Route::StepDown, Validator::None, 0, "00:30:15", "", Locale::DeDE, Place::Plain, Leave::Click}},
        {"a date spin's step down from a two-digit year", {Kind::DateSpinEdit, Route::StepDown, Validator::None, 0, "01.03.23", "", Locale::DeDE}},
        {"F2 and Enter on a range whose base column is hidden", {Kind::Normal, Route::Untouched, Validator::None, 0, "c2r2", "", Locale::EnUS, Place::HiddenBase}},
        {"a refusal on a covered cell made current by code", {Kind::Normal, Route::Typing, Validator::Refuses, 0, "c2r2", "X", Locale::EnUS, Place::CoveredByCode}},
        {"an accepted edit of a covered cell undone", {Kind::Normal, Route::Typing, Validator::None, 0, "c2r2", "X", Locale::EnUS, Place::HiddenBase}},
        {"a refused combo on a covered cell", {Kind::ComboEdit, Route::Typing, Validator::Refuses, 0, "12", "X", Locale::EnUS, Place::HiddenBase}},
        {"a refused spin on a covered cell", {Kind::SpinEdit, Route::Typing, Validator::Refuses, 0, "12", "3", Locale::EnUS, Place::HiddenBase}},
        {"a refused edit with button on a covered cell", {Kind::EditBtn, Route::Typing, Validator::Refuses, 0, "12", "X", Locale::EnUS, Place::CoveredByCode}},
        {"a refused unit edit on a covered cell", {Kind::UnitEditBtn, Route::Typing, Validator::Refuses, 0, "12", "X", Locale::EnUS, Place::HiddenBase}},
        {"a grouped number pasted into a float spin", {Kind::FloatSpinEdit, Route::CtrlV, Validator::None, 0, "", "12,345"}},
        {"a grouped decimal pasted into a float spin", {Kind::FloatSpinEdit, Route::CtrlV, Validator::None, 0, "", "1,234.5"}},
        {"a German grouped number pasted into a float spin", {Kind::FloatSpinEdit, Route::ShiftInsert, Validator::None, 0, "", "12.345", Locale::DeDE}},
        {"a German grouped decimal from the menu", {Kind::FloatSpinEdit, Route::ContextMenu, Validator::None, 0, "", "1.234,5", Locale::DeDE}},
        {"a grouped number dropped on an empty float spin", {Kind::FloatSpinEdit, Route::Drop, Validator::None, 0, "", "12,345"}},
        {"a grouped number by an input method", {Kind::FloatSpinEdit, Route::InputMethod, Validator::None, 0, "", "12,345"}},
        {"a lone decimal point typed into a float spin", {Kind::FloatSpinEdit, Route::Typing, Validator::None, 0, "12", "."}},
        {"Enter breaks the line with LineFeedOnEnter", {Kind::Normal, Route::LineFeedOnEnter, Validator::None, 0, "", "AB\nC", Locale::EnUS, Place::Plain, Leave::Click}},
        {"Ctrl+Enter breaks the line", {Kind::Normal, Route::CtrlEnter, Validator::None, 0, "", "AB\nC"}},
        {"Ctrl+Enter in the multi-line edit", {Kind::MultiLine, Route::CtrlEnter, Validator::None, 0, "ab", "C\nD"}},
        {"a validator's dialog on Down keeps the edit", {Kind::Normal, Route::Typing, Validator::RefusesWithMessage, 0, "c2r2", "X", Locale::EnUS, Place::Plain, Leave::Down}},
        {"a validator's dialog on a click keeps the edit", {Kind::Normal, Route::Typing, Validator::RefusesWithMessage, 0, "c2r2", "X", Locale::EnUS, Place::Plain, Leave::Click}},
        {"the multi-line edit keeps a lone line feed", {Kind::MultiLine, Route::Typing, Validator::None, 0, "a\nb", "X"}},
        {"the multi-line edit keeps a lone carriage return", {Kind::MultiLine, Route::Typing, Validator::None, 0, "a\rb", "X"}},
        {"the multi-line edit keeps CR LF", {Kind::MultiLine, Route::Typing, Validator::None, 0, "a\r\nb", "X"}},
        {"a date spin's step in the C locale", {Kind::DateSpinEdit, Route::StepUp, Validator::None, 0, "15/3/2023", "", LocaleNamed("C")}},
        {"a time spin's step in a Japanese locale", {Kind::TimeSpinEdit, Route::StepUp, Validator::None, 0, "13:45:30", "", LocaleNamed("ja_JP")}},
        {"a time spin's step in a Persian locale", {Kind::TimeSpinEdit, Route::StepUp, Validator::None, 0, "13:45:30", "", LocaleNamed("fa_IR")}},
        {"a time spin's step in a Spanish locale", {Kind::TimeSpinEdit, Route::StepUp, Validator::None, 0, "13:45:30", "", LocaleNamed("es_ES")}},
        {"a two-digit year typed into a date spin", {Kind::DateSpinEdit, Route::Typing, Validator::None, 0, "15/03/2023", "25/04/19", Locale::EnGB}},
        {"a date typed into a spin where \"-\" separates the date", {Kind::DateSpinEdit, Route::Typing, Validator::Accepts, 0, "31-01-2023", "15-03-2023", LocaleNamed("my_MM"), Place::CoveredByCode, Leave::Click}},
        {"a time typed into a spin where \".\" separates date and time", {Kind::TimeSpinEdit, Route::Typing, Validator::Accepts, 0, "13.45.30", "00.30.15", LocaleNamed("nds_NL")}},
        {"a refused time edit with the designator first", {Kind::TimeEdit, Route::StepUp, Validator::Refuses, 0, "\u0baa\u0bbf\u0bb1\u0bcd\u0baa\u0b95\u0bb2\u0bcd 1:45:30", "", LocaleNamed("ta_MY"), Place::CoveredByCode, Leave::Click}},
        {"a time spin's step in a Korean 12-hour locale", {Kind::TimeSpinEdit, Route::StepDown, Validator::None, 0, "13:45:30", "", LocaleNamed("ko_KR")}},
        {"Arabic digits and decimal sign typed into a float cell", {Kind::Float, Route::Typing, Validator::None, 0, "", "\u0661\u0662\u0663\u0664\u066B\u0665", LocaleNamed("ar_EG")}},
        {"digits of three scripts dropped into a float edit with button", {Kind::FloatEditBtn, Route::Drop, Validator::RefusesWithMessage, 0, "\u17e1\u17e2\u17e3\u17e4", QString::fromUcs4(U"\U000111D1\U000111D2\U000111D3\U000111D4\u1041\u1042,\u1045"), LocaleNamed("rn_BI")}},
        {"Persian digits typed into a float spin", {Kind::FloatSpinEdit, Route::Typing, Validator::None, 0, "", "\u06F1\u06F2\u066B\u06F5", LocaleNamed("fa_IR")}},
        {"Devanagari digits typed into a number edit with button", {Kind::NumericEditBtn, Route::Typing, Validator::None, 0, "", "\u0967\u0968\u0969", LocaleNamed("mr_IN")}},
        {"Arabic writing of a number pasted into a float cell", {Kind::Float, Route::CtrlV, Validator::None, 0, "", "\u0661\u066C\u0662\u0663\u0664\u066B\u0665", LocaleNamed("ar_EG")}},
        {"Persian writing of a number pasted into a float spin", {Kind::FloatSpinEdit, Route::ShiftInsert, Validator::None, 0, "", "\u06F1\u066C\u06F2\u06F3\u06F4\u066B\u06F5", LocaleNamed("fa_IR")}},
        {"a Russian number with its no-break blank pasted", {Kind::Float, Route::CtrlV, Validator::None, 0, "", "1\u00A0234,5", LocaleNamed("ru_RU")}},
        {"an exponent in the Swedish writing is part of the number", {Kind::Normal, Route::CtrlV, Validator::None, 0, "", "1,5\u00D710^\u221207", LocaleNamed("sv_SE")}},
        {"a number written under en_US read in de_DE is 1.5, not 15", {Kind::Normal, Route::CtrlV, Validator::None, 0, "", "1.5", LocaleNamed("de_DE")}},
        {"a comma in a Swiss number is its decimal point", {Kind::Normal, Route::CtrlV, Validator::None, 0, "", "1,5", LocaleNamed("de_CH")}},
        {"an apostrophe groups a Swiss number", {Kind::Normal, Route::Typing, Validator::None, 0, "", "1'234.5", LocaleNamed("de_CH")}},
        {"a filter reads the minus sign as the grid does", {Kind::Normal, Route::CtrlV, Validator::None, 0, "", "\u22125", LocaleNamed("sv_SE")}},
        {"an input method's full-width minus pasted into a float cell", {Kind::Float, Route::CtrlV, Validator::None, 0, "", "\uFF0D12", LocaleNamed("ja_JP")}},
        {"the small minus pasted into a number cell", {Kind::Numeric, Route::CtrlV, Validator::None, 0, "", "\uFE6312"}},
        {"the full-width minus typed into a number cell", {Kind::Numeric, Route::Typing, Validator::None, 0, "", "\uFF0D12"}},
        {"the small minus typed into a float spin", {Kind::FloatSpinEdit, Route::Typing, Validator::None, 0, "", "\uFE6312"}},
        {"a dash pasted into a float cell makes no number", {Kind::Float, Route::CtrlV, Validator::None, 0, "5", "\u201312"}},
        {"full-width digits typed into a number cell", {Kind::Numeric, Route::Typing, Validator::None, 0, "", "\uFF11\uFF12"}},
        {"full-width digits pasted into a spin", {Kind::SpinEdit, Route::CtrlV, Validator::None, 0, "", "\uFF11\uFF12"}},
        {"full-width digits typed into a spin", {Kind::SpinEdit, Route::Typing, Validator::None, 0, "3", "\uFF11\uFF12"}},
        {"another script's digits typed into a float spin", {Kind::FloatSpinEdit, Route::Typing, Validator::None, 0, "", "\u0967\u0968"}},
        {"full-width digits by input method into a float edit with button", {Kind::FloatEditBtn, Route::InputMethod, Validator::None, 0, "", "\uFF11\uFF12"}},
        {"an Arabic negative number pasted into a float cell", {Kind::Float, Route::CtrlV, Validator::None, 0, "", "\u061C-\u0661\u0662\u0663\u0664\u066B\u0665", LocaleNamed("ar_EG")}},
        {"an Arabic negative number pasted into a float edit with button", {Kind::FloatEditBtn, Route::ShiftInsert, Validator::None, 0, "", "\u061C-\u0661\u0662", LocaleNamed("ar_EG")}},
        {"no Arabic decimal sign typed after the program's comma", {Kind::Float, Route::Typing, Validator::None, 0, "", "1,2\u066B5", LocaleNamed("ar_EG")}},
        {"no Arabic decimal sign typed after the comma in an edit with button", {Kind::FloatEditBtn, Route::Typing, Validator::None, 0, "", "1,2\u066B5", LocaleNamed("ar_EG")}},
        {"a French number with the wider no-break blank dropped on a float spin", {Kind::FloatSpinEdit, Route::Drop, Validator::None, 0, "", "1\u00A0234,5", LocaleNamed("fr_FR")}},
        {"a two-digit year typed into a date edit", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "250419", Locale::EnGB}},
        {"a two-digit year of the last century typed into an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "15/03/2023", "311250", Locale::EnGB}},
        {"a date typed into a date edit with the year first", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "20190425", LocaleNamed("ja_JP")}},
        {"a time typed into a time edit", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "13:45:30", "090500", Locale::DeDE}},
        {"the day 31 typed where the day is written with one digit", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/3/2023", "31012023", Locale::EnAU}},
        {"the day 31 typed into an up-down date edit after a one-digit month", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "3/15/2023", "12312023", Locale::EnUS}},
        {"a day and month of one digit each", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/3/2023", "572023", Locale::EnAU}},
        {"a two-digit year left by a click", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/3/2023", "25419", Locale::EnAU, Place::Plain, Leave::Click}},
        {"a two-digit year of the last century left by Tab", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "3/15/2023", "123150", Locale::EnUS, Place::Plain, Leave::Tab}},
        {"a two-digit year left by Enter", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/3/2023", "250419", Locale::EnAU}},
        {"a typed date undone by Esc", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/3/2023", "31012023", Locale::EnAU, Place::Plain, Leave::Esc}},
        {"an afternoon typed with its designator", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "9:05:00 AM", "014530PM", Locale::EnUS}},
        {"a morning typed with its designator, left by a click", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "1:45:30 PM", "90500AM", Locale::EnUS, Place::Plain, Leave::Click}},
        {"a Korean afternoon, the designator first", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "13:45:30", "\uc624\ud6c4014530", LocaleNamed("ko_KR")}},
        {"an Egyptian afternoon, the designator last", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "09:05:00", "014530\u0645", LocaleNamed("ar_EG"), Place::Plain, Leave::Tab}},
        {"a time typed where the hour is written with one digit", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "13.45.30", "9057", LocaleNamed("fi_FI")}},
        {"a separator after a day that filled its field", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "25/04/2019", Locale::EnGB}},
        {"separators and a two-digit year", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "25/04/19", Locale::EnGB}},
        {"separators after fields of one digit", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "5/4/2019", Locale::EnGB}},
        {"a separator after a month that filled its field", {Kind::DateEdit, Route::Typing, Validator::None, 0, "3/15/2023", "4/26/2019", Locale::EnUS}},
        {"separators typed into an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "15.03.2023", "05.11.1995", Locale::DeDE}},
        {"separators after a year typed first", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "2019/04/06", LocaleNamed("ja_JP")}},
        {"a time typed with its separators", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "13:45:30", "09:05:07", Locale::DeDE}},
        {"an afternoon typed with separators and a blank before its designator", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "9:05:00 AM", "1:45:30 PM", Locale::EnUS}},
        {"a date and a time typed with their separators", {Kind::DateTimeEdit, Route::Typing, Validator::None, 0, "15/03/2023 13:45", "25/04/2019 13:30:00", Locale::EnGB}},
        {"Backspace after a day that moved on by itself", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "25\b\b26041999", Locale::EnGB}},
        {"Backspace after a month that moved on by itself", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "2604\b\b051999", Locale::EnGB}},
        {"Backspace after a month that moved on in an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "3/15/2023", "04\b\b0427\b\b272019", Locale::EnUS}},
        {"Backspace after a year typed first", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "1987\b\b\b\b20190426", LocaleNamed("ja_JP")}},
        {"Backspace after an hour that moved on by itself", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "13:45:30", "11\b\b094500", Locale::DeDE}},
        {"Backspace erasing a whole year between \"-\" separators", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023-01-31", "1987\b\b\b\b19990704", LocaleNamed("af_NA")}},
        {"Backspace after a day between \".\" separators", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15.03.2023", "28\b\b05111995", Locale::DeDE}},
        // The day typed is the day held once the whole date typed has it,
        // though a month typed on the way had fewer days.
        {"the 31st kept after a month of 30 days typed and erased", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "3111\b\b0123", LocaleNamed("fr_CI")}},
        {"the 31st kept after a month of 30 days in an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "15/03/2023", "3104\b\b052023", Locale::EnGB}},
        {"the 29th of February typed before a leap year", {Kind::DateEdit, Route::Typing, Validator::None, 0, "3/15/2023", "02292024", Locale::EnUS}},
        {"the 31st kept after February typed and erased", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15.03.2023", "3102\b\b071999", Locale::DeDE}},
        {"a date with a two-digit year pasted into a date spin", {Kind::DateSpinEdit, Route::CtrlV, Validator::None, 0, "15/03/2023", "25/04/19", Locale::EnGB}},
        {"a date pasted into a date spin with the year first", {Kind::DateSpinEdit, Route::CtrlV, Validator::None, 0, "2023/03/15", "19/04/25", LocaleNamed("ja_JP")}},
        {"a time pasted into a time spin", {Kind::TimeSpinEdit, Route::CtrlV, Validator::None, 0, "13:45:30", "09:05:00", Locale::DeDE}},
        {"a two-digit year typed first as six digits", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "190425", LocaleNamed("ja_JP")}},
        {"a two-digit year typed first with separators", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "19/04/25", LocaleNamed("ja_JP")}},
        {"a two-digit year typed first into an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "2023-03-15", "190425", LocaleNamed("sv_SE")}},
        {"a two-digit year of the last century typed first, left by Tab", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023-03-15", "991231", LocaleNamed("sv_SE"), Place::Plain, Leave::Tab}},
        {"a direction mark opening a unit number edit", {Kind::NumericUnitEditBtn, Route::StartKey, Validator::None, 5, "", QString::fromUtf8("-3\xD8\x9C" "-5") + emoji, LocaleNamed("myv_RU")}},
        {"a direction mark typed into a unit number edit", {Kind::NumericUnitEditBtn, Route::Typing, Validator::None, 5, "", QString::fromUtf8("-3\xD8\x9C" "-5"), LocaleNamed("myv_RU")}},
        {"a direction mark typed into a number edit with button", {Kind::NumericEditBtn, Route::Typing, Validator::None, 0, "", QString::fromUtf8("-3\xD8\x9C" "5"), Locale::EnUS}},
        {"a direction mark typed into a float unit edit", {Kind::FloatUnitEditBtn, Route::Typing, Validator::None, 0, "", QString::fromUtf8("-3\xE2\x80\x8F" "5")}},
        {"a direction mark typed into a number cell", {Kind::Numeric, Route::Typing, Validator::None, 0, "", QString::fromUtf8("-3\xD8\x9C" "5"), LocaleNamed("myv_RU")}},
    };
    // Several date rows hang on when a field counts as full. In "572023" no day begins with 5 and
    // goes on, so 5 is the day, 7 the month and 2023 the year. "12312023" has 12 as month and 31
    // as day. In "25419" the day is 25, the month 4 and the year 19. In "9057" the hour is 9, the
    // minutes 05 and the seconds 7.
    for (const auto& c : cases) {
        // A `\b` in the text stands for Backspace. "04\b\b0427\b\b272019" types month 04, erases
        // it and types it again, does the same with day 27 and ends with 2019, so 4/27/2019 is
        // meant. The erasing starts after the field has moved on by itself, so Backspace has to
        // find its way back. In "02292024" the cell still holds 2023 when day 29 is typed, and the
        // day must outlast that until 2024 makes it valid.
        const QString fault = driver().Play(c.act);
        // A failed row does not end the loop. Rows differing in one thing, such as the line feed,
        // carriage return and CR LF rows, are then reported together, and which of them fail
        // narrows down the cause.
        EXPECT_TRUE(fault.isEmpty()) << c.name << " " << Describe(c.act).toStdString() << ": " << fault.toStdString();
    }
}

// A user typing today's date with a two-digit year gets today, in every
// date editor and spin, whatever the year (in December 2026 "14/12/26" once
// gave 1926).
TEST_F(CellInputModel, TodayTypedWithATwoDigitYear)
{
    using namespace cellinput;
    // Read once and kept, so that both spellings below name the same day even if midnight passes
    // between them. It also makes the input differ from day to day: a failure seen on one date
    // need not come back on another.
    const QDate today = QDate::currentDate();
    // Day, month and year with two digits each and nothing between them: 14 December 2026 gives
    // "141226". The leading zeros matter, since 5 March 2026 must be "050326"; without them the
    // digits could not be told apart into fields. The format has no month or day names, so no
    // language comes into it.
    const QString digits = today.toString(QStringLiteral("ddMMyy"));
    // The same day with slashes, "14/12/26" for 14 December 2026. The spins get this form, typed
    // and pasted, while the two date edits get the bare digits.
    const QString separated = today.toString(QStringLiteral("dd/MM/yy"));
    // The rows fix the locale to `Locale::EnGB`, because the strings above are built day first. In
    // a locale with the month first, "141226" would begin with a month 14. The cell starts on
    // 15/03/2023, so an input that is dropped leaves a date other than today, save on that very
    // day of the calendar.
    const struct {
        // Tells the editor and the route, not the date, which is known only when the test runs.
        const char* name;
        // Holds a text made at run time, unlike the literals in the other tables, so the table has
        // to be built after `digits` and `separated`.
        Act act;
    } cases[] = {
        {"typed into a date edit", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", digits, Locale::EnGB}},
        {"typed into an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "15/03/2023", digits, Locale::EnGB}},
        {"typed with separators into a date spin", {Kind::DateSpinEdit, Route::Typing, Validator::None, 0, "15/03/2023", separated, Locale::EnGB}},
        {"pasted into a date spin", {Kind::DateSpinEdit, Route::CtrlV, Validator::None, 0, "15/03/2023", separated, Locale::EnGB}},
    };
    // One check per way a date gets in: as bare digits into both date edits, then with separators
    // typed and pasted into the spin. They can go wrong apart from each other, so a failing one
    // does not stop the rest.
    for (const auto& c : cases) {
        const QString fault = driver().Play(c.act);
        // The described act is printed beside the name because the name does not hold the date
        // that was typed, and without the date the failure is hard to bring back later.
        EXPECT_TRUE(fault.isEmpty()) << c.name << " " << Describe(c.act).toStdString() << ": " << fault.toStdString();
    }
}

// What users met typing dates: with the year first, a four-digit year of
// 2001-2012 or 1901-1912 and its month were read as six digits of a
// two-digit year (20010720 became 2020/01/20); Backspace past an erased field
// stopped there and the retyped date went into the wrong fields (26/02/6041);
// the year "00" wrote the year 0000 or was thrown away. Every locale whose
// short date puts the year first, and both date editors.
TEST_F(CellInputModel, DatesTypedDigitByDigit)
{
    using namespace cellinput;
    // A year of 2001 to 2012 is the hard case because its last two digits also make a month.
    // "200107" can be year 20, month 01, day 07, while "201307" cannot, as there is no month 13.
    // "201101" stands in the table as a whole date, year 20, month 11, day 01, and also begins
    // "20110130", the 30th of January 2011. The sixth digit alone thus cannot settle the reading;
    // what follows it has to.
    const struct {
        // Says whether the year comes first or last and which of the two date edits is meant,
        // which is how the rows come in pairs.
        const char* name;
        // The Backspace rows erase exactly what was typed. "2604\b\b\b\b26041999" takes back month
        // and day before 26, 04 and 1999 are typed, and "199904" is followed by six Backspaces,
        // since a year typed first has four digits to erase besides the month's two.
        Act act;
    } cases[] = {
        {"a year of 2001 typed first in full", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "20010720", LocaleNamed("ja_JP")}},
        {"a year of 2012 typed first in full, up-down", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "2023-03-15", "20120720", LocaleNamed("sv_SE")}},
        {"a year of 1905 typed first in full", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/3/15", "19050720", LocaleNamed("zh_CN")}},
        {"a year of 1912 typed first in full, left by Tab", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "2023-03-15", "19120720", LocaleNamed("lt_LT"), Place::Plain, Leave::Tab}},
        {"a year of 2011 typed first in full, left by a click", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023-03-15", "20110130", LocaleNamed("en_CA"), Place::Plain, Leave::Click}},
        {"a year of 2001 typed first in a Hungarian date", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023. 03. 15.", "20010720", LocaleNamed("hu_HU")}},
        {"six digits are still a two-digit year, month and day", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "201101", LocaleNamed("ja_JP")}},
        {"Backspace across two fields", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "2604\b\b\b\b26041999", Locale::EnGB}},
        {"Backspace across two fields of an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "3/15/2023", "0426\b\b\b\b04261999", Locale::EnUS}},
        {"Backspace across two fields between dots", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15.03.2023", "2604\b\b\b\b26041999", Locale::DeDE}},
        {"Backspace across a month into a year typed first", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "199904\b\b\b\b\b\b19990426", LocaleNamed("ja_JP")}},
        {"Backspace across a month into a year, up-down", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "2023-03-15", "199904\b\b\b\b\b\b19990426", LocaleNamed("en_CA")}},
        {"the year 00 typed last", {Kind::DateEdit, Route::Typing, Validator::None, 0, "15/03/2023", "25/4/00", Locale::EnGB}},
        {"the year 00 typed last into an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "3/15/2023", "4/25/00", Locale::EnUS}},
        {"the year 00 typed first", {Kind::DateEdit, Route::Typing, Validator::None, 0, "2023/03/15", "00/4/25", LocaleNamed("ja_JP")}},
        {"the year 00 typed first into an up-down date edit", {Kind::DateEditUpDown, Route::Typing, Validator::None, 0, "2023-03-15", "00-4-25", LocaleNamed("sv_SE")}},
    };
    // The texts start from different written forms of the same day, such as "2023/03/15",
    // "2023-03-15" and "2023. 03. 15.", each matching its row's locale. A row moved to another
    // locale needs its starting text changed as well.
    for (const auto& c : cases) {
        // The year 00 comes in four rows, last and first, in both date edits. Its two digits are a
        // year typed by the user and must be told from an empty or unfinished field, which a test
        // against zero would confuse.
        const QString fault = driver().Play(c.act);
        // Rows left by Tab and by a click stand among those left the usual way, so a fault here
        // may lie in how the edit ends and not in how the digits were read. The described act
        // helps to tell which.
        EXPECT_TRUE(fault.isEmpty()) << c.name << " " << Describe(c.act).toStdString() << ": " << fault.toStdString();
    }
}

// A time typed into a picker where the clock has 12 hours: the designator
// typed in full as the locale writes it, before the time (Chinese, Korean,
// Tamil, Assamese, Kashmiri) or after it (English), then the hours, minutes
// and seconds with their separators; the field typed wrong and erased with
// Backspace; each way out. The letters of a designator after the first that
// told it apart, and the blank after it, belong to the designator: the hour
// typed next is the hour held (in Macau "下午 1:45:30" once held 9:01:30 pm).
TEST_F(CellInputModel, TwelveHourTimesTyped)
{
    using namespace cellinput;
    // Looked up once and kept under a short name, because most rows below share it. The other
    // locales are looked up in the row that uses them.
    const Locale macau = LocaleNamed("zh_MO");
    // The two words differ in their first character and share the second. One key is therefore
    // enough to choose between them, and the second character and the blank after it come when the
    // choice is already made. They must not be taken for the start of the hour.
    const QString morning = QStringLiteral("\u4e0a\u5348"), afternoon = QStringLiteral("\u4e0b\u5348");
    // Here it is the other way round: both words begin with the same character and differ in the
    // second. After the first key the choice is still open, so an editor that picks the first
    // match would hold the morning.
    const QString koMorning = QStringLiteral("\uc624\uc804"), koAfternoon = QStringLiteral("\uc624\ud6c4");
    // Eight `QChar`s, some of them signs that join the letter before them, so the count of
    // characters typed is larger than the count of letters seen. The editor has to take them all
    // as one designator.
    const QString taAfternoon = QStringLiteral("\u0baa\u0bbf\u0bb1\u0bcd\u0baa\u0b95\u0bb2\u0bcd");
    // Seven `QChar`s, again with joining signs. Its row also writes the time with "." between the
    // fields, "1.45.30", so the separator differs from the ":" of the other rows.
    const QString asAfternoon = QStringLiteral("\u0985\u09aa\u09f0\u09be\u09b9\u09cd\u09a8");
    // The two words begin with different characters and differ in length, three `QChar`s against
    // six, so the designator cannot be assumed to have the same length for both halves of the day.
    const QString brxMorning = QStringLiteral("\u092b\u0941\u0902"), brxAfternoon = QStringLiteral("\u092c\u0947\u0932\u093e\u0938\u0947");
    // Except in the Tamil row, the time typed lies in the other half of the day from the time in
    // the cell. If the designator were lost, 1:45:30 would be held twelve hours off and the row
    // would show it. "Midnight's hour" is 12:30:15 in the morning, which is 00:30:15 on a 24-hour
    // clock and not half past twelve at noon.
    const struct {
        // The names starting with "the same" refer to the first row and make sense only below it,
        // so these four rows should stay together and in order.
        const char* name;
        // In " 1:45:11\b\b30" the seconds 11 are erased and 30 typed, which with the afternoon
        // gives 13:45:30. Some rows press Backspace once more than there are digits: "
        // 1\b\b1:45:30" types one digit and erases twice, so the second Backspace meets the start
        // of the hour field with the designator before it. The hour typed next must still land in
        // its own field.
        Act act;
    } cases[] = {
        {"an afternoon typed over a morning, its seconds erased and typed again, left by Tab", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:11\b\b30", macau, Place::Plain, Leave::Tab}},
        {"the same left by Enter", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:11\b\b30", macau}},
        {"the same left by a click", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:11\b\b30", macau, Place::Plain, Leave::Click}},
        {"the same undone by Esc", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:11\b\b30", macau, Place::Plain, Leave::Esc}},
        {"an afternoon typed with its separators", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:30", macau}},
        {"a morning typed over an afternoon", {Kind::TimeEdit, Route::Typing, Validator::None, 0, afternoon + " 1:45:30", morning + " 9:05:00", macau, Place::Plain, Leave::Tab}},
        {"midnight's hour typed over an afternoon", {Kind::TimeEdit, Route::Typing, Validator::None, 0, afternoon + " 1:45:30", morning + " 12:30:15", macau}},
        {"an afternoon typed without separators", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + "014530", macau}},
        {"an afternoon typed without the blank after it", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + "1:45:30", macau}},
        {"the minutes erased and typed again", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:11\b\b45:30", macau, Place::Plain, Leave::Tab}},
        {"the hour erased and typed again", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 11\b\b1:45:30", macau}},
        {"Backspace past the hour's one digit", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1\b\b1:45:30", macau}},
        {"Backspace past the hour's two digits", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 11\b\b\b1:45:30", macau, Place::Plain, Leave::Tab}},
        {"Backspace past the hour typed without the blank", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + "1\b\b1:45:30", macau}},
        {"Backspaces right after the designator", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " \b\b\b1:45:30", macau}},
        {"Backspace past a Korean hour", {Kind::TimeEdit, Route::Typing, Validator::None, 0, koMorning + " 9:05:00", koAfternoon + " 1\b\b1:45:30", LocaleNamed("ko_KR")}},
        {"on a range whose base column is hidden", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:11\b\b30", macau, Place::HiddenBase, Leave::Tab}},
        {"a Hong Kong afternoon", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:11\b\b30", LocaleNamed("zh_HK"), Place::Plain, Leave::Tab}},
        {"a Singapore afternoon", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:30", LocaleNamed("zh_SG")}},
        {"a Cantonese afternoon", {Kind::TimeEdit, Route::Typing, Validator::None, 0, morning + " 9:05:00", afternoon + " 1:45:30", LocaleNamed("yue_HK"), Place::Plain, Leave::Click}},
        {"a Korean afternoon, both designators begun alike", {Kind::TimeEdit, Route::Typing, Validator::None, 0, koMorning + " 9:05:00", koAfternoon + " 1:45:11\b\b30", LocaleNamed("ko_KR"), Place::Plain, Leave::Tab}},
        {"a Korean morning", {Kind::TimeEdit, Route::Typing, Validator::None, 0, koAfternoon + " 1:45:30", koMorning + " 9:05:00", LocaleNamed("ko_KR")}},
        {"a Tamil afternoon, its letters with vowel signs", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "13:45:30", taAfternoon + " 1:45:30", LocaleNamed("ta_MY"), Place::Plain, Leave::Tab}},
        {"an Assamese afternoon, \".\" between the fields", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "09.05.00", asAfternoon + " 1.45.30", LocaleNamed("as_IN")}},
        {"a Bodo morning", {Kind::TimeEdit, Route::Typing, Validator::None, 0, brxAfternoon + " 1:45:30", brxMorning + " 9:05:00", LocaleNamed("brx_IN"), Place::Plain, Leave::Tab}},
        {"an English afternoon, the designator after the time", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "9:05:00 AM", "1:45:11\b\b30 PM", Locale::EnUS, Place::Plain, Leave::Tab}},
        {"an English morning over an afternoon", {Kind::TimeEdit, Route::Typing, Validator::None, 0, "1:45:30 PM", "9:05:00 AM", Locale::EnUS}},
    };
    // The first four rows type the same text and differ in the way out: Tab, Enter, a click and
    // Esc. If one of them fails alone, the typing was right and the fault is in that ending; if
    // the four fail together, look at the typing first.
    for (const auto& c : cases) {
        const QString fault = driver().Play(c.act);
        // Converting to `std::string` gives UTF-8, so the Chinese, Korean and Indic designators
        // stay readable in a log that is shown as UTF-8.
        EXPECT_TRUE(fault.isEmpty()) << c.name << " " << Describe(c.act).toStdString() << ": " << fault.toStdString();
    }
}

// Acts the seeds once broke, each played after the one before it on the same
// grid: a refused picker, a picker after a time edit, a click leaving a kind
// not stored as typed, Esc after a validator's dialog on a click.
TEST_F(CellInputModel, FaultsOfEditorControls)
{
    using namespace cellinput;
    // Do not sort, split or shorten this table: the time edit has to stand between the date edits,
    // and the locale changes from row to row on purpose. A new row belongs at the end, where it
    // leaves the state met by the others as it was.
    const struct {
        // Names that begin with "Esc after" tell of something the act does not ask for: their
        // `Leave` is `Click`. The Esc they mean comes after the click has met a refusal or a text
        // that is no number.
        const char* name;
        // The last-day row starts on "31.01.23" and steps up, so the step has no next day within
        // the month to go to. The spin rows with ",abc," and a lone "-" hold text that makes no
        // number, which a click must deal with even where no validator is set.
        Act act;
    } cases[] = {
        {"a refused date edit stays open", {Kind::DateEdit, Route::StepUp, Validator::Refuses, 0, "7/4/1999", ""}},
        {"a time edit before the date edits", {Kind::TimeEdit, Route::StepUp, Validator::None, 0, "13:45:30", ""}},
        {"a date edit steps after a time edit", {Kind::DateEdit, Route::StepUp, Validator::Accepts, 0, "15.03.2023", "", Locale::DeDE}},
        {"a time edit again", {Kind::TimeEdit, Route::Untouched, Validator::None, 0, "09:05:00", "", Locale::ItIT}},
        {"a date edit steps a two-digit year", {Kind::DateEdit, Route::StepUp, Validator::None, 0, "15/03/23", "", Locale::ItIT, Place::HiddenBase}},
        {"a refused step on a picker's last day", {Kind::DateEdit, Route::StepUp, Validator::Refuses, 0, "31.01.23", "", Locale::DeDE}},
        {"a click keeps a valid-characters edit", {Kind::ValidChars, Route::Typing, Validator::Accepts, 0, "ab", "abcabc", Locale::EnAU, Place::Plain, Leave::Click}},
        {"a click keeps a valid-characters edit of a covered cell", {Kind::ValidChars, Route::OneKeyEvent, Validator::Replaces, 0, "12", "abc  3x4", Locale::ItIT, Place::CoveredByCode, Leave::Click}},
        {"a valid-characters edit refused on a click stays open", {Kind::ValidChars, Route::OneKeyEvent, Validator::Refuses, 0, "ab", "  abc", Locale::DeDE, Place::HiddenBase, Leave::Click}},
        {"Esc after a spin refused with a message on a click", {Kind::TimeSpinEdit, Route::StepUp, Validator::RefusesWithMessage, 0, "00:30:15", "", Locale::EnAU, Place::CoveredByCode, Leave::Click}},
        {"Esc after a unit edit refused with a message on a click", {Kind::FloatUnitEditBtn, Route::Typing, Validator::RefusesWithMessage, 0, "ab", "1.5", Locale::EnGB, Place::Plain, Leave::Click}},
        {"Esc after a date edit refused with a message on a click", {Kind::DateEdit, Route::StepUp, Validator::RefusesWithMessage, 0, "15/03/2023", "", Locale::EnGB, Place::CoveredByCode, Leave::Click}},
        {"Esc after an edit with button refused with a message on a click", {Kind::EditBtn, Route::ShiftInsert, Validator::RefusesWithMessage, 3, "", "a b", Locale::EnGB, Place::CoveredByCode, Leave::Click}},
        {"Esc after a float spin holding no number left by a click", {Kind::FloatSpinEdit, Route::StartKey, Validator::Refuses, 0, "ab", ",abc,", Locale::DeDE, Place::Plain, Leave::Click}},
        {"a date edit refused on Tab stays open", {Kind::DateEdit, Route::StepUp, Validator::Refuses, 0, "15/03/2023", "", Locale::EnGB, Place::Plain, Leave::Tab}},
        {"an up-down date edit refused on Tab stays open", {Kind::DateEditUpDown, Route::StepUp, Validator::Refuses, 0, "31/01/2023", "", LocaleNamed("en_NL"), Place::Plain, Leave::Tab}},
        {"Esc after a spin holding a lone minus left by a click", {Kind::SpinEdit, Route::Typing, Validator::None, 0, "12", "-", Locale::EnUS, Place::HiddenBase, Leave::Click}},
    };
    // The loop is what chains the acts: `driver()` gives back the same driver for each row. After
    // a failure the later rows still run but may start from a grid the failed row left in
    // disorder, so deal with the first reported row first.
    for (const auto& c : cases) {
        // A row that is fine when played alone can still fail here. To follow such a failure, play
        // the rows above it as well.
        const QString fault = driver().Play(c.act);
        EXPECT_TRUE(fault.isEmpty()) << c.name << " " << Describe(c.act).toStdString() << ": " << fault.toStdString();
    }
}

// How edits of the special editors once ended: the edit link and the rich edit
// wrote past validation and the history, or kept an edit the focus left; the
// button kept its click after Esc.
TEST_F(CellInputModel, EndingsOfSpecialEditors)
{
    using namespace cellinput;
    using K = EndKind;
    using W = EndWay;
    using V = EndValidator;
    // A table of another type, for `PlayEnding`: the kind of editor, the way out, what the
    // validator does and a flag. The flag is true in exactly the rows whose names speak of
    // AlwaysValidate. There is no text, locale or limit to give, because these rows are about how
    // an edit ends and not about what is typed.
    const struct {
        // The sole clue to the row in the failure message, as no description of the act is printed
        // in this test. Keep the names distinct.
        const char* name;
        // The same ending is paired with different validators where the result should differ. A
        // rich edit left for another control is played with `Accepts` and with `Replaces`: the
        // first should keep the text as typed, the second the validator's value. `Esc` with
        // `Refuses` checks that leaving without storing still gets out when validation is always
        // on.
        EndingAct act;
    } cases[] = {
        {"an edit link refused on Enter", {K::EditLink, W::Enter, V::Refuses, false}},
        {"an edit link refused on Down", {K::EditLink, W::Down, V::Refuses, false}},
        {"an edit link refused on a click", {K::EditLink, W::ClickCell, V::Refuses, false}},
        {"an edit link's value replaced on Enter", {K::EditLink, W::Enter, V::Replaces, false}},
        {"an edit link left by Enter is one step", {K::EditLink, W::Enter, V::Accepts, false}},
        {"Esc in an edit link under AlwaysValidate", {K::EditLink, W::Esc, V::Refuses, true}},
        {"a rich edit left by a click", {K::RichEdit, W::ClickCell, V::Accepts, false}},
        {"a rich edit refused on a click", {K::RichEdit, W::ClickCell, V::Refuses, false}},
        {"a rich edit left for another control", {K::RichEdit, W::FocusOther, V::Accepts, false}},
        {"a rich edit's value replaced for another control", {K::RichEdit, W::FocusOther, V::Replaces, false}},
        {"Esc in a rich edit", {K::RichEdit, W::Esc, V::Accepts, false}},
        // Tab opens the rich edit of the next cell before the grid's own
        // steps for the focus it took on the way run: they leave that edit open.
        {"a rich edit left by Tab under AlwaysValidate", {K::RichEdit, W::Tab, V::Accepts, true}},
        {"a rich edit's value replaced on Tab under AlwaysValidate", {K::RichEdit, W::Tab, V::Replaces, true}},
        {"a rich edit refused on Tab under AlwaysValidate", {K::RichEdit, W::Tab, V::Refuses, true}},
        {"the button clicked by Space, then Esc", {K::Button, W::Esc, V::Accepts, false}},
        {"Esc in an edit with button under AlwaysValidate", {K::EditBtn, W::Esc, V::Refuses, true}},
        {"a plain edit left for another control", {K::Normal, W::FocusOther, V::Replaces, false}},
        {"a plain edit left by the window closing", {K::Normal, W::WindowCloses, V::Accepts, false}},
    };
    // Rows with the focus going to another control, and the last one with the window closing, run
    // on the same driver as the rest. The closing window stands last, so no row has to follow it.
    for (const auto& c : cases) {
        const QString fault = driver().PlayEnding(c.act);
        // The fault text has to carry the details here, since it is joined to nothing but the
        // name.
        EXPECT_TRUE(fault.isEmpty()) << c.name << ": " << fault.toStdString();
    }
}

// Code writes the edited cell after the user's input: every kind, every way
// out (the drop-down kinds played as plain edits where they are not built).
TEST_F(CellInputModel, EndingsAfterACodeWrite)
{
    // Returns a list and not one text, because the call plays many endings itself and goes on
    // after a fault. The driver is passed in, so they run on this test's grid and not on one of
    // their own.
    const QStringList faults = cellinput::PlayEndingsAfterACodeWrite(driver(), cellinput::EndSettings::ByTurns);
    // An empty list means that no ending failed. The faults are joined with line breaks into one
    // message, so that a single run shows which kinds and ways out are hit together.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// The first edit-with-button editor of a grid is built while the grid is on
// screen: nothing reaches its handlers before it is built.
TEST_F(CellInputModel, TheFirstEditWithButtonOfAShownGrid)
{
    using namespace cellinput;
    // This must stay the first act on its driver. As a row in a table it would meet a grid on
    // which earlier rows may have built such an editor already, and the case would be lost. The
    // start is an empty float cell opened by a key, with a text that is no number and a validator
    // that refuses, so input, filter and validator come into play while the editor is new.
    const Act first{Kind::FloatEditBtn, Route::StartKey, Validator::Refuses, 0, "", "3x43x4"};
    // Called once and with nothing before it. Even a harmless act played ahead of it to prepare
    // the grid could change what is tested.
    const QString fault = driver().Play(first);
    // There is no row name here, so the described act takes its place in the message.
    EXPECT_TRUE(fault.isEmpty()) << Describe(first).toStdString() << ": " << fault.toStdString();
}

// The fuzzer's bytes reach every choice of a pick: one byte for up to 256
// choices, more for more (every locale the toolkit knows, Korean and the
// Tamil ones past the 256th among them); the input's end gives 0.
TEST(CellInputBytes, APickReachesEveryChoice)
{
    using namespace cellinput;
    // Asked at run time, as the number of locales depends on the toolkit in use. The rows below
    // are built from it and not from a fixed count.
    const int locales = LocaleCount();
    // Stops the test instead of going on. With 256 locales or fewer, one byte would be enough and
    // the row asking for choice 256 would lie outside its range, so the checks below would mean
    // nothing.
    ASSERT_GT(locales, 256);
    // The sizes stand on both sides of a byte's reach: 256 choices need one byte and 257 need two.
    // The last row needs three: 69999 is 0x1116F, which is 0x6F, 0x11 and 0x01 with the lowest
    // byte first.
    const struct {
        // The number of choices, which alone decides how many bytes a pick takes. The choice
        // itself has no say: 255 out of `locales` still takes two bytes, the second of them 0.
        int n;
        // Must lie from 0 to n - 1. For a locale it is the number its value converts to, so the
        // Korean and Tamil rows ask for those very locales.
        int choice;
    } picks[] = {{2, 1}, {256, 255}, {257, 256}, {locales, 255}, {locales, 256}, {locales, locales - 1},
                 {locales, int(LocaleNamed("ko_KR"))}, {locales, int(LocaleNamed("ta_MY"))}, {70000, 69999}};
    // A new byte list and source for each row, so nothing unread from one row can reach the next.
    for (const auto& p : picks) {
        // Filled completely before the source is made: a later `push_back` could move the storage
        // and leave the pointer from `data()` dangling.
        std::vector<uint8_t> bytes;
        // `reach` is how many values the bytes written so far can tell apart: 1, 256, 65536 and so
        // on. A byte is added while that is less than n. For n = 257 the steps are 1 and 256, so
        // two bytes, and choice 256 becomes 0, 1. For n = 256 it stops after one. The 64-bit type
        // leaves room for the shift when n is near the largest `int`, where 32 bits would wrap to
        // 0 and never end.
        for (uint64_t reach = 1, v = uint64_t(p.choice); reach < uint64_t(p.n); reach <<= 8, v >>= 8)
            bytes.push_back(uint8_t(v & 0xff));
        // 7 is below 10, so the later pick of ten choices gives it back unchanged, and it differs
        // from the 0 that an ended input gives.
        bytes.push_back(7); // the next pick's byte
        // Gets a pointer and a length, so `bytes` has to stay as it is until the last pick of this
        // round. Both are declared in the loop body, and the source, made later, goes first.
        BytesSource source(bytes.data(), bytes.size());
        // Checks the byte order as well as the reach. With the two bytes swapped, choice 256 out
        // of 257 would be read as 1.
        EXPECT_EQ(source.Pick(p.n), p.choice) << p.n;
        // Shows that the pick took neither too much nor too little. One byte too many would use up
        // the 7 and leave 0 here; one too few would leave the choice's high byte in front, which
        // for 256 out of 257 is 1.
        EXPECT_EQ(source.Pick(10), 7) << p.n << ": the pick read more bytes than it needed";
        // Nothing may be left over: the choice's bytes and the one extra byte are the whole input.
        EXPECT_TRUE(source.Empty());
        // With the input at its end a pick still gives a valid choice, whatever the number of
        // choices. An act can thus be completed from an input that stops in the middle.
        EXPECT_EQ(source.Pick(p.n), 0);
    }
    // A pick of more than 256 choices that finds one byte left reads that one.
    const uint8_t last[] = {200};
    // A single byte for a pick that would like two. 200 is below 256, and so below `locales`,
    // which means it can come back unreduced.
    BytesSource source(last, 1);
    // The missing high byte counts as 0, so the result is 200 and not the 0 of an input already at
    // its end. The last byte of an input therefore still has an effect.
    EXPECT_EQ(source.Pick(locales), 200);
    // The short pick must use up its one byte. Were it left unread, a loop that runs until the
    // source is empty would not end.
    EXPECT_TRUE(source.Empty());
}

} // namespace
