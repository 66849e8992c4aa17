// The drop-down cells under generated acts: fixed seeds, and the smallest
// act lists that once showed a cell changed without the user's choice.

#include "tests/grid/dropdown/acts/DropDownActs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using dropdownacts::PlayActs;
using dropdownacts::PlayComboActs;
using dropdownacts::ScriptSource;
using dropdownacts::SeededSource;

class DropDownActSeeds : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DropDownActSeeds, EveryEditWritesExactlyTheUsersChoice)
{
    SeededSource source(GetParam(), 600);
    const QString failure = PlayActs(source);
    EXPECT_TRUE(failure.isEmpty()) << "seed " << GetParam() << ": " << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DropDownActSeeds, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u,
                                                                    20u, 24u, 68u, 147u, 159u, 163u, 179u));

struct KeptCase {
    const char* name;
    QStringList acts;
};

class DropDownActCases : public ::testing::TestWithParam<KeptCase> {};

TEST_P(DropDownActCases, PlaysAsTheModelSays)
{
    ScriptSource source(GetParam().acts);
    const QString failure = PlayActs(source);
    EXPECT_TRUE(source.Unmatched().isEmpty()) << "the script left the acts at " << source.Unmatched().toStdString();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// Each once wrote a value nobody chose, or lost the one chosen.
const KeptCase keptCases[] = {
    {"MultiColumnCompletionOfOneEditNeverReachesTheNext",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "type r", "Enter", "next cell", "Beta", "F2",
      "Enter"}},
    {"GridListCompletionOfOneEditNeverReachesTheNext",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "type r", "Enter", "next cell", "Beta", "F2",
      "Tab"}},
    {"MultiColumnEscOnAMovedHighlightKeepsTheCellAndTheNextEdit",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "Alt+Down", "Down", "Esc", "same cell",
      "Alpha", "F2", "Enter"}},
    // Enter on the row the list opened on closes the list choosing nothing;
    // the next Enter ends the edit with the cell's own text.
    {"GridListCancelledHighlightNeverReachesAnotherCell",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "Alt+Down", "Down", "Down", "Esc", "next cell",
      "free text", "F2", "Alt+Down", "Enter", "Enter"}},
    {"GridListOfRowsOpensOnTheRowOfItsText",
     {"no validator", "grid list", "grid rows", "Apple..Bravo", "two cells", "Beta", "type r", "type r", "arrow button", "Down", "F4",
      "click another cell"}},
    {"GridListRowOfAnEarlierOpeningIsNoChoice",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Apple", "F2", "Down", "same cell", "Apple", "F2",
      "arrow button", "Alt+Down", "Enter"}},
    {"CalculatorSeparatorAfterAnEditEndedWithEnter",
     {"no validator", "calculator", "two cells", "7.25", "F2", "type 5", "Enter", "next cell", "7.25", "F2", "type 1", "type .",
      "type 5", "Enter"}},
    {"CalculatorNumberTypedOverTheCellAfterAnEditEndedWithEnter",
     {"no validator", "calculator", "two cells", "7.25", "type 1.5", "Enter", "next cell", "7.25", "type 1.5", "Enter"}},
    {"CalculatorSeparatorOnACellHoldingZero", {"no validator", "calculator", "two cells", "0", "F2", "type 0", "type .", "type 5", "Enter"}},
    {"ColourEnterOnAListWithoutItemPicksNothing", {"no validator", "colour", "two cells", "Custom", "F4", "Enter"}},
    {"DataImageEnterOnAListWithoutItemPicksNothing", {"no validator", "image", "two cells", "7", "data image", "F4", "Enter"}},
    {"ImageListEnterOnAListWithoutItemPicksNothing", {"no validator", "image", "two cells", "", "image list 9", "F4", "Enter"}},
    {"DetailTypingAfterThePopupWasOpenedCompletes",
     {"no validator", "detail", "items", "Apple..Bravo", "two cells", "Beta", "F2", "F4", "Esc", "same cell", "Beta", "F2", "type a",
      "type p", "type r", "Enter"}},
    {"DetailDownUsedToLeaveKeepsTheValue", {"no validator", "detail", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "Down"}},
    {"DetailUpUsedToLeaveKeepsThePick",
     {"no validator", "detail", "items", "Apple..Bravo", "two cells", "free text", "type r", "F4", "click last", "Up"}},
    {"DateAndTimeBefore1900KeepsItsDay", {"no validator", "date and time", "two cells", "01/01/1800 10:00", "Up", "Enter"}},
    {"DateAndTimeBefore1752IsNotClamped", {"no validator", "date and time", "two cells", "14/09/1752 00:00", "Down", "Enter"}},
    {"DateBefore1752TakesTheNextDayPicked", {"no validator", "date", "two cells", "01/01/1700", "F4", "Right", "Enter", "Enter"}},
    {"DateCalendarMovedAndClosedWithoutAPickKeepsTheDate",
     {"no validator", "date and time", "two cells", "01/01/1800 00:00", "F2", "F4", "Right", "Esc", "F4", "Right",
      "click another cell"}},
    {"MultiColumnLetterTypedInTheListNeverReachesTheNextOpening",
     {"no validator", "multi-column", "items", "Apple..Bravo", "two cells", "Romeo", "F2", "Alt+Down", "type b", "click first", "Enter",
      "next cell", "Beta", "F2", "Alt+Down", "type r", "Enter"}},
    {"MultiColumnAltDownInTheListClosesItOnce",
     {"no validator", "multi-column", "items", "Apple..Bravo", "two cells", "Romeo", "F2", "Alt+Down", "type b", "Alt+Down", "Enter"}},
    {"MultiColumnAltDownOnAnUntouchedListKeepsTheTypedText",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Alpha", "type r", "type x", "F4", "Alt+Down",
      "focus leaves"}},
    {"MultiColumnAltDownTwiceOnATextOfNoItemKeepsIt",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "beta", "F2", "Alt+Down", "Alt+Down", "Enter"}},
    // The click elsewhere goes to a cell in sight, not to the calendar over it.
    {"DateAndTimeCalendarClosedByAClickElsewherePicksNothing",
     {"no validator", "date and time", "three cells", "01/01/1800 10:00", "F4", "Esc", "Esc", "next cell", "01/01/1800 10:00", "Enter",
      "next cell", "14/09/1752 00:00", "Alt+Down", "click another cell"}},
    {"DateAndTimeCalendarMovedBackTo1699ClosedByAClickElsewherePicksNothing",
     {"no validator", "date and time", "three cells", "31/12/2023 10:30", "click another cell", "next cell", "31/12/2023 10:30", "Up",
      "focus leaves", "next cell", "01/01/1700 10:00", "Alt+Down", "Left", "click another cell"}},
    {"TrackBarOpenedAndClosedKeepsItsText", {"no validator", "track bar", "two cells", " 7", "F4", "Alt+Down", "Tab"}},
    {"TrackBarEmptyTextOpenedKeepsIt", {"no validator", "track bar", "two cells", "", "Alt+Down", "click another cell"}},
    {"DetailF2TwiceKeepsTheEditOpen", {"no validator", "detail", "items", "Apple..Bravo", "two cells", "", "type b", "F2", "type x", "Enter"}},
    {"DateF2TwiceKeepsTheEditOpen", {"no validator", "date", "two cells", "14/09/1752", "F2", "Up", "Enter"}},
    // A digit past the two decimals is refused, not rounded in.
    {"CalculatorThirdDecimalTypedIsRefused",
     {"no validator", "calculator", "two cells", "7.25", "F2", "type 1", "type 1", "type .", "type 5", "type 1", "type 5", "Alt+Down",
      "focus leaves"}},
    // The list opens on no row for a text of no item; Enter on it untouched
    // keeps the text.
    {"MultiColumnEnterOnAnUntouchedListKeepsATextOfNoItem",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "free text", "F2", "F4", "Enter"}},
    {"MultiColumnEnterOnAnUntouchedListKeepsTheTextTypedPastTheItems",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "", "type r", "F2", "type x", "F4", "Enter"}},
    {"DetailCancelledListGivesBackTheTextOfItsOpening",
     {"no validator", "detail", "items", "Apple..Bravo", "two cells", "Beta", "F2", "Alt+Down", "click another cell"}},
    // Down on the last item moves nothing: the text completed as typed stays.
    {"DetailDownPastTheLastItemKeepsTheTypedText",
     {"no validator", "detail", "items", "Alpha..Romeo", "two cells", "Beta", "type r", "F4", "Down", "Down", "Alt+Down",
      "click another cell"}},
    // Enter on the row the list opened on takes no row: the typed text stays.
    {"GridListEnterOnTheRowItOpenedOnKeepsTheTypedText",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Apple", "type a", "type p", "F4", "F4", "Alt+Down", "Enter",
      "Enter"}},
    // An arrow that cannot move the row chooses nothing: the typed text stays.
    {"MultiColumnUpOnTheFirstRowKeepsTheTextTypedPastTheItems",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "", "type a", "type r", "type b", "arrow button", "Up",
      "focus leaves"}},
    {"MultiColumnDownOnTheLastRowKeepsTheTextTypedPastTheItems",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Apple", "type r", "type r", "F4", "Down",
      "click another cell"}},
    // An arrow ends the typed search in the list, also where it cannot move.
    {"GridListArrowEndsTheTypedSearch",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "free text", "F2", "Alt+Down", "type a", "Up", "type r",
      "Tab"}},
    // A letter typed quickly that makes the typed text begin no row is
    // refused, and so is every letter after it until a pause; after a pause a
    // letter starts a new search.
    {"GridListQuickLettersPastTheItemsMoveNowhere",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "", "F2", "Alt+Down", "type r", "type p quickly",
      "type b quickly", "Tab"}},
    {"MultiColumnQuickLetterAfterARefusedOneMovesNowhere",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "", "F2", "Alt+Down", "type b", "type x quickly",
      "type r quickly", "Tab"}},
    {"GridListLetterAfterAPauseStartsANewSearch",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "", "F2", "Alt+Down", "type r", "type p quickly", "type b",
      "Tab"}},
    // Every closing gives the edit back its focus with the whole text
    // selected: the next letter replaces the item shown and starts the
    // completion afresh.
    {"MultiColumnLetterAfterTheListClosedByF4ReplacesTheItem",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "Alt+Down", "Down", "F4", "type p", "Tab"}},
    {"MultiColumnLetterAfterAPickReplacesTheItem",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "arrow button", "click second", "type r",
      "Tab"}},
    {"GridListLetterAfterTheListClosedByF4ReplacesTheItem",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Alpha", "F2", "Alt+Down", "Down", "F4", "type r", "Tab"}},
};

// Code wrote the edited cell while its list was closed: every way out keeps
// the write, and Esc puts it back.
const KeptCase codeWriteCases[] = {
    {"DetailCodeWriteKeptByTab", {"no validator", "detail", "items", "Apple..Bravo", "two cells", "Beta", "F2", "code writes \"Romeo\"", "Tab"}},
    {"DetailCodeWriteKeptByEsc", {"no validator", "detail", "items", "Apple..Bravo", "two cells", "Beta", "F2", "code writes \"Romeo\"", "Esc"}},
    {"MultiColumnCodeWriteKeptByAClickAway",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "code writes \"Romeo\"", "click another cell"}},
    {"GridListCodeWriteKeptByTheFocusLeaving",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "code writes \"free text\"", "focus leaves"}},
    {"GridListCodeWriteKeptByTab",
     {"no validator", "grid list", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "code writes \"Romeo\"", "Tab"}},
    {"MemoCodeWriteKeptByEnter", {"no validator", "memo", "two cells", "line", "code writes \"Romeo\"", "Enter"}},
    {"MemoCodeWriteKeptByEsc", {"no validator", "memo", "two cells", "line", "code writes \"Romeo\"", "Esc"}},
    // A sideways wheel over the closed editor or its open list picks nothing.
    {"DetailSidewaysWheelOverTheOpenListPicksNothing",
     {"no validator", "detail", "items", "Apple..Bravo", "two cells", "Beta", "F2", "F4", "wheel sideways: X button 6", "Enter"}},
    {"MultiColumnTiltOverTheClosedEditorPicksNothing",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "wheel sideways: X button 7", "Tab"}},
};

// The vertical wheel, lists whose items differ only in letter case, and code
// writing the edited cell with its list open.
const KeptCase wheelAndCaseCases[] = {
    // A notch over another cell closes the open list as a click elsewhere
    // does and ends the edit; no item moves.
    {"DetailWheelOverAnotherCellKeepsTheCell",
     {"no validator", "detail", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "Alt+Down",
      "wheel over another cell: wheel notch towards"}},
    {"MultiColumnWheelOverAnotherCellKeepsTheCell",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "Alt+Down", "Down",
      "wheel over another cell: fine wheel step towards"}},
    // The first notch over the open detail list moves one item.
    {"DetailFirstNotchOverTheOpenListMovesOneItem",
     {"no validator", "detail", "items", "Apple..Bravo", "two cells", "Apple", "F2", "Alt+Down",
      "wheel over the list: wheel notch towards", "Enter"}},
    // The item a notch shows on the closed list stands all selected: a letter
    // typed next replaces it.
    {"MultiColumnLetterAfterAWheelStepReplacesTheItem",
     {"no validator", "multi-column", "items", "ab..Romeo", "two cells", "Bravo", "F2", "wheel over the editor: wheel notch away",
      "type b", "Enter"}},
    // A notch that moves nothing selects nothing: the next letter goes on
    // with the typed text.
    {"GridListLetterAfterANotchPastTheFirstItemGoesOnWithTheText",
     {"no validator", "grid list", "in OnGetEditorProp", "Alpha..Romeo", "two cells", "", "F2", "type A quickly", "type b",
      "wheel over the editor: wheel notch away", "type b", "Enter"}},
    // A grid list of rows steps from the row of the cell's text.
    {"GridListOfRowsStepsFromTheRowOfTheWrittenText",
     {"no validator", "grid list", "grid rows", "ab..Romeo", "two cells", "AB", "type a", "type a", "code writes \"Romeo\"",
      "wheel over the editor: wheel notch towards", "Enter"}},
    // An open list's row goes with the item a notch over the edit shows.
    {"GridListWheelStepOfTheOpenListIsWhatAClickAwayKeeps",
     {"no validator", "grid list", "items", "Apple..Bravo", "two cells", "AB", "type b", "type r quickly", "Alt+Down",
      "code writes \"Romeo\"", "type B", "type B", "wheel over the editor: wheel notch towards",
      "wheel over another cell: wheel notch towards"}},
    // Typed capitals take the item of their own case.
    {"DetailTypedCapitalsOpenTheListOnTheItemOfTheirCase",
     {"no validator", "detail", "items", "ab..Romeo", "two cells", "free text", "F2", "type A", "type B", "Alt+Down", "Enter"}},
    {"DetailTypedCapitalsStepFromTheItemOfTheirCase",
     {"no validator", "detail", "items", "ab..Romeo", "two cells", "free text", "F2", "type A", "type B",
      "wheel over the editor: wheel notch towards", "Enter"}},
    // Code writes the cell while its list is open: the open list stands on
    // the written item.
    {"MultiColumnOpenListStandsOnTheWrittenItem",
     {"no validator", "multi-column", "items", "Apple..Bravo", "two cells", "Bravo", "type a", "Alt+Down", "code writes \"Romeo\"", "Up",
      "Tab"}},
    {"MultiColumnOpenListOfAWrittenTextOfNoItemStandsOnTheFirstRow",
     {"no validator", "multi-column", "items", "Alpha..Romeo", "two cells", "", "type b", "F4", "code writes \"AB\"", "Up", "Enter"}},
    {"DataImageOpenListKeepsTheWrittenIndexOnEnter",
     {"no validator", "image", "two cells", "2", "data image", "F4", "code writes \"4\"", "Enter"}},
};

INSTANTIATE_TEST_SUITE_P(WheelAndCase, DropDownActCases, ::testing::ValuesIn(wheelAndCaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CodeWrites, DropDownActCases, ::testing::ValuesIn(codeWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter in the open memo breaks the line at its caret, at the start of the
// text as the memo opens; the edit goes on until a way out that keeps the
// memo's lines (a click away, F4 and then Enter) or Esc.
const KeptCase memoCases[] = {
    {"MemoEnterInTheOpenMemoThenAClickAwayWritesTheLines",
     {"no validator", "memo", "two cells", "line", "F4", "Enter", "click another cell"}},
    {"MemoEnterInTheOpenMemoOfTwoLinesThenF4AndEnter",
     {"no validator", "memo", "two cells", "a\nb", "Alt+Down", "Enter", "Enter", "F4", "Enter"}},
    {"MemoEnterInTheOpenMemoThenEscKeepsTheCell", {"no validator", "memo", "two cells", "a\nb", "arrow button", "Enter", "Esc"}},
    {"MemoEnterInAnEmptyMemoThenTheFocusLeaving", {"no validator", "memo", "two cells", "", "F4", "Enter", "Enter", "focus leaves"}},
};

INSTANTIATE_TEST_SUITE_P(Memo, DropDownActCases, ::testing::ValuesIn(memoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A validator that answers another text: the cell holds its answer to the
// text the edit ended with, on every way out but Esc, the edit left
// untouched under AlwaysValidate too.
const KeptCase validatorCases[] = {
    {"ColourTabUnderAValidatorEndsTheEdit", {"validator replaces", "colour", "two cells", "Custom", "Tab"}},
    {"ImageTabUnderAlwaysValidateEndsTheEdit",
     {"validator replaces, AlwaysValidate", "image", "two cells", "4", "image list 9", "Tab"}},
    {"ColourStepThenEnterLandsTheAnswerToItsName", {"validator replaces", "colour", "two cells", "Red", "Down", "Enter"}},
    {"MemoUntouchedUnderAlwaysValidateThenTheFocusLeaving",
     {"validator replaces, AlwaysValidate", "memo", "two cells", "a\nb", "focus leaves"}},
    {"MemoCodeWriteUnderAlwaysValidateThenAClickAway",
     {"validator replaces, AlwaysValidate", "memo", "two cells", "line", "code writes \"Romeo\"",
      "click another cell"}},
    {"MemoCodeWriteOfLinesThenTab", {"validator replaces", "memo", "two cells", "line", "code writes \"a\nb\"", "Tab"}},
    {"CalculatorCodeWriteUnderAlwaysValidateThenTab",
     {"validator replaces, AlwaysValidate", "calculator", "two cells", "9", "F2", "code writes \"12.75\"", "Tab"}},
    {"TimePickerCodeWriteUnderAlwaysValidateThenDown",
     {"validator replaces, AlwaysValidate", "time picker", "two cells", "9:30", "code writes \"10:15:00\"",
      "Down"}},
    // A write by code of the colour cell's text starts its edit over from
    // the cell: Enter lands the colour chosen before no more; on an open
    // list, standing on the cell's colour, Enter picks that colour.
    {"ColourStepThenCodeWriteThenEnterKeepsTheWrite",
     {"validator replaces", "colour", "two cells", "Red", "Down", "code writes \"free text\"", "Enter"}},
    {"ColourOpenListCodeWriteThenEnterPicksTheCellsColour",
     {"no validator", "colour", "two cells", "Red", "F4", "code writes \"free text\"", "Enter"}},
    {"DetailEscUnderAlwaysValidateKeepsTheCell",
     {"validator replaces, AlwaysValidate", "detail", "items", "Alpha..Romeo", "two cells", "Beta", "F2", "Esc"}},
};

INSTANTIATE_TEST_SUITE_P(Validator, DropDownActCases, ::testing::ValuesIn(validatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A script given in DROPDOWN_ACTS_SCRIPT (decisions separated by "|"), for
// replaying a failure while it is being shrunk.
TEST(DropDownActScript, PlaysTheGivenScript)
{
    const QString script = qEnvironmentVariable("DROPDOWN_ACTS_SCRIPT");
    if (script.isEmpty())
        GTEST_SKIP() << "no script given";
    ScriptSource source(script.split(QLatin1Char('|')));
    // DROPDOWN_ACTS_COMBOS set: the script is of the combo rounds.
    const QString failure =
        qEnvironmentVariableIsSet("DROPDOWN_ACTS_COMBOS") ? PlayComboActs(source) : PlayActs(source);
    EXPECT_TRUE(source.Unmatched().isEmpty()) << source.Unmatched().toStdString();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kept, DropDownActCases, ::testing::ValuesIn(keptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The grid's own combo editor, the editable combo and the list, under the
// acts of a person: every edit writes the item picked or the text typed, and
// opening, closing, pausing and typing past the items choose nothing.
class ComboActSeeds : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ComboActSeeds, EveryEditWritesExactlyTheUsersChoice)
{
    SeededSource source(GetParam(), 600);
    const QString failure = PlayComboActs(source);
    EXPECT_TRUE(failure.isEmpty()) << "seed " << GetParam() << ": " << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ComboActSeeds,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 139u, 154u, 1432u, 2022u));

// Seeds past those above, given in DROPDOWN_COMBO_SEEDS as "first-last",
// for a longer run by hand.
TEST(ComboActSeedRange, PlaysTheGivenSeeds)
{
    const QStringList range = qEnvironmentVariable("DROPDOWN_COMBO_SEEDS").split(QLatin1Char('-'));
    if (range.size() != 2)
        GTEST_SKIP() << "no seed range given";
    for (std::uint32_t seed = range[0].toUInt(); seed <= range[1].toUInt(); ++seed) {
        SeededSource source(seed, 600);
        const QString failure = PlayComboActs(source);
        EXPECT_TRUE(failure.isEmpty()) << "seed " << seed << ": " << failure.toStdString();
    }
}

class ComboActCases : public ::testing::TestWithParam<KeptCase> {};

TEST_P(ComboActCases, PlaysAsTheModelSays)
{
    ScriptSource source(GetParam().acts);
    const QString failure = PlayComboActs(source);
    EXPECT_TRUE(source.Unmatched().isEmpty()) << "the script left the acts at " << source.Unmatched().toStdString();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// Each once wrote an item the user did not choose.
const KeptCase comboCases[] = {
    // The grid's combo: the list opens on the cell's own item, or on none.
    {"EditableComboOpensOnItsOwnItem",
     {"editable combo", "lookup off", "two cells", "\"Lantern\"", "F2", "Alt+Down", "Enter"}},
    {"EditableComboCompletedTextOpensOnItsItem",
     {"editable combo", "lookup on", "two cells", "\"Quarry\"", "F2", "type \"La\"", "quickly", "F4", "Enter"}},
    // A typed text that begins no item never jumps to another item.
    {"ListNumberTypedPastTheItemsKeepsTheItemTypedSoFar",
     {"combo list", "positions", "lookup off", "two cells", "\"1439\"", "F2", "type \"1440\"", "quickly", "Enter"}},
    {"ListNumberBeginningWithNoItemChoosesNothing",
     {"combo list", "positions", "lookup off", "two cells", "\"1439\"", "F2", "type \"-1\"", "quickly", "Enter"}},
    {"ListBitPastTheItemsKeepsTheFirstDigit",
     {"combo list", "bits", "lookup off", "two cells", "\"3\"", "F2", "type \"17\"", "quickly", "Enter"}},
    // A pause within an item's text goes on with it.
    {"ListPauseBeforeTheBlankGoesOnWithTheConversion",
     {"combo list", "conversions", "lookup off", "two cells", "\"None\"", "F2", "type \"Float / 1000\"",
      "pause before key 6", "Enter"}},
    {"ListPauseAfterTheStarGoesOnWithTheFactor",
     {"combo list", "conversions", "lookup off", "two cells", "\"None\"", "F2", "type \"Int * 1000\"",
      "pause before key 6", "Enter"}},
    {"ListPauseWithinTheSecurityLevelKeepsPrivacy",
     {"combo list", "security levels", "lookup off", "two cells", "\"Auth\"", "F2", "type \"Auth Priv\"",
      "pause before key 6", "Enter"}},
    // Opening and closing the list by keyboard or mouse chooses nothing.
    {"ListOfNoItemOpenedAndClosedByF4KeepsItsText",
     {"combo list", "positions", "lookup off", "two cells", "\"012\"", "F2", "F4", "F4", "Enter"}},
    {"ListOfNoItemClosedByAClickAwayKeepsItsText",
     {"combo list", "bits", "lookup off", "two cells", "\" 3\"", "F2", "Alt+Down", "click away", "Enter"}},
    {"EmptyListOpenedAndClosedStaysEmpty",
     {"combo list", "positions", "lookup off", "two cells", "\"\"", "F2", "arrow button", "arrow button", "Enter"}},
    // Alt+Up toggles the list as Alt+Down does.
    {"ListAltUpClosesTheListWithoutMovingUp",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "Alt+Down", "Alt+Up", "Enter"}},
    {"ListAltUpOpensAClosedListWithoutSteppingIt",
     {"combo list", "conversions", "lookup off", "two cells", "\"Float * 10\"", "F2", "Alt+Up", "Up", "Alt+Up", "Enter"}},
    // Tab in the dropped list takes the item shown and moves on.
    // A write by code into the edited cell is what Esc keeps, the list
    // closed or open.
    {"ListEscKeepsTheCodesWrite",
     {"combo list", "conversions", "lookup off", "two cells", "\"Float / 1000\"", "F2", "code writes \"Int * 1000\"",
      "Esc"}},
    {"ListOpenEscKeepsTheCodesWrite",
     {"combo list", "conversions", "lookup off", "two cells", "\"Float / 1000\"", "F2", "Alt+Down",
      "code writes \"Int * 1000\"", "Esc"}},
    {"ListTabInTheDroppedListTakesTheHighlightedItem",
     {"combo list", "conversions", "lookup off", "two cells", "\"Float * 10\"", "F2", "Alt+Down", "Down", "Tab"}},
    // The editable combo writes its text as typed: the focus leaving it never
    // puts an item of the same letters in another case over it.
    {"EditableComboLeftByTabKeepsTheLetterCaseOfItsText",
     {"editable combo", "lookup off", "three cells", "\"lantern\"", "F2", "Tab"}},
    // The list opens on the item of the same letters; Tab takes nothing the
    // user did not highlight.
    {"EditableComboTabInTheListItOpenedKeepsTheLetterCaseOfItsText",
     {"editable combo", "lookup off", "two cells", "\"lantern\"", "F2", "Alt+Down", "Tab"}},
    // Opening and closing the list completes nothing: after Backspace took
    // the completed tail, the typed part stays.
    {"EditableComboBackspaceAfterACompletionKeepsTheTypedPart",
     {"editable combo", "lookup on", "three cells", "\"La\"", "F2", "type \"q\"", "slowly", "Backspace", "Alt+Down", "Down",
      "Alt+Up", "Enter"}},
    // A text that is no item opens on no item, also after the list was
    // opened by the mouse and closed again.
    {"EditableComboPrefixReopenedOpensOnNoItem",
     {"editable combo", "lookup on", "two cells", "\"La\"", "F2", "arrow button", "F4", "Alt+Up", "Enter"}},
    {"EditableComboF4TwiceAfterBackspaceKeepsTheTypedPart",
     {"editable combo", "lookup on", "two cells", "\"La\"", "F2", "type \"q\"", "slowly", "Backspace", "F4", "F4", "Enter"}},
    // Backspace and Delete in a typed search take back the last character;
    // the next key goes on from the shorter text.
    {"ListBackspaceInTheTypedPositionGoesOnFromTheShorterText",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "type \"144<5\"", "quickly", "Enter"}},
    {"ListDeleteInTheTypedPositionGoesOnFromTheShorterText",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "type \"144>5\"", "quickly", "Enter"}},
    {"ListBackspacePastTheItemsGoesOnFromTheItemTypedSoFar",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "type \"1440<5\"", "quickly", "Enter"}},
    {"ListBackspaceInTheConversionKeepsTheFactor",
     {"combo list", "conversions", "lookup off", "two cells", "\"None\"", "F2", "type \"Float *</ 1000\"", "quickly",
      "Enter"}},
    {"ListBackspaceInTheSecurityLevelKeepsAuthentication",
     {"combo list", "security levels", "lookup off", "two cells", "\"Auth Priv\"", "F2", "type \"Auth P<NoPriv\"",
      "quickly", "Tab"}},
    {"ListBackspaceAsASeparateKeyGoesOnWithTheSearch",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "type \"143\"", "quickly", "Backspace",
      "type \"0\"", "quickly", "Enter"}},
    // Keys that arrive together reach the list in the order typed, the one
    // that opens the editor first.
    {"ListPositionTypedInOneTurnOnTheClosedCellKeepsItsOrder",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "typed on the closed cell", "\"1439\"",
      "in one turn", "Enter"}},
    {"ListBitTypedInOneTurnOnTheClosedCellKeepsItsFirstKey",
     {"combo list", "bits", "lookup off", "two cells", "\"0\"", "typed on the closed cell", "\"35\"", "in one turn",
      "Enter"}},
    {"EditableComboTypedInOneTurnOnTheClosedCellKeepsItsOrder",
     {"editable combo", "lookup off", "two cells", "\"Quarry\"", "typed on the closed cell", "\"La\"", "in one turn",
      "Enter"}},
    // A click on an item of the dropped list is a choice that ends the edit.
    {"ListPickWithTheMouseEndsTheEdit",
     {"combo list", "conversions", "lookup off", "two cells", "\"None\"", "F2", "arrow button", "click last",
      "same cell", "\"None\"", "typed on the closed cell", "\"Int *\"", "quickly", "Enter"}},
    {"EditableComboPickWithTheMouseEndsTheEdit",
     {"editable combo", "lookup off", "two cells", "\"public\"", "F2", "F4", "click first"}},
    // A list opened by the mouse and closed again leaves no block on the
    // release of a click when it is opened again by a key: the click on the
    // item under the pointer, resting there since a wheel turn over the
    // list, still picks it.
    {"ListPickWithTheMouseAfterTheListWasOpenedByTheMouseEndsTheEdit",
     {"combo list", "security levels", "lookup off", "two cells", "\"Auth NoPriv\"", "F2", "arrow button",
      "arrow button", "F4", "wheel over the list: touchpad sideways left", "click shown"}},
    {"ListPickWithTheMouseAfterAMouseOpeningInAnEarlierEditEndsTheEdit",
     {"editable combo", "lookup off", "three cells", "\"La\"", "F2", "type \"Quarry\"", "pause before key 2",
      "arrow button", "Esc", "same cell", "\"Quarry\"", "F2", "Esc", "same cell", "\"\"", "F2", "type \"Quarry\"",
      "slowly", "Tab", "combo list", "security levels", "lookup off", "two cells", "\"Auth NoPriv\"", "F2", "F4",
      "wheel over the list: touchpad sideways left", "click shown"}},
    // A left click on the item under the pointer picks it, also when a wheel
    // turn over the list left the pointer there and no move came before the
    // press.
    {"ListPickWithTheMouseRightAfterAWheelTurnOverTheListEndsTheEdit",
     {"combo list", "security levels", "lookup off", "three cells", "\"\"", "F2", "type \"Auth P<NoPriv\"",
      "pause before key 12", "arrow button", "wheel over the list: wheel notch away", "click shown"}},
    // The item a wheel step shows on the closed list is what the edit writes.
    {"ListWheelStepIsWritten",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "wheel over the cell: wheel notch towards",
      "wheel over the cell: wheel notch towards", "Enter"}},
    {"ListWheelStepOnATextOfNoItemIsWritten",
     {"combo list", "conversions", "lookup off", "two cells", "\"Float/10\"", "F2", "wheel over the cell: wheel notch towards",
      "Tab"}},
    // Only a vertical turn moves the list: sideways, tilted, zero and the
    // begin and end of a touchpad's scroll choose nothing.
    {"ListSidewaysWheelKeepsTheSecurityLevel",
     {"combo list", "security levels", "lookup off", "two cells", "\"Auth Priv\"", "F2",
      "wheel over the cell: X button 6", "wheel over the cell: X button 6", "Enter"}},
    {"ListTiltRightKeepsTheConversion",
     {"combo list", "conversions", "lookup off", "two cells", "\"Float / 1000\"", "F2",
      "wheel over the cell: X button 7", "wheel over the cell: touchpad sideways right", "Tab"}},
    {"ListZeroWheelAndTouchpadTouchKeepThePosition",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "wheel over the cell: zero delta",
      "wheel over the cell: touchpad touched and left", "wheel over the cell: touchpad scroll sideways", "Enter"}},
    // Small steps move the list once they add up to a notch.
    {"ListFineWheelStepsMoveOneItemPerNotch",
     {"combo list", "positions", "lookup off", "two cells", "\"12\"", "F2", "wheel over the cell: fine wheel step towards",
      "wheel over the cell: fine wheel step towards", "wheel over the cell: fine wheel step towards",
      "wheel over the cell: fine wheel step towards", "wheel over the cell: fine wheel step towards", "Enter"}},
    {"ListTouchpadScrollMovesTheList",
     {"combo list", "bits", "lookup off", "two cells", "\"3\"", "F2", "wheel over the cell: touchpad scroll towards",
      "wheel over the cell: touchpad scroll towards", "wheel over the cell: touchpad scroll towards", "Enter"}},
    // Items that differ only in case: the one the text equals exactly is the
    // one opened on, taken and written.
    {"ListOpensOnTheItemOfTheSameCase",
     {"combo list", "letter cases", "lookup off", "two cells", "\"AB\"", "F2", "Down", "Up", "Enter"}},
    {"ListTypedTextTakesTheItemOfTheSameCase",
     {"combo list", "letter cases", "lookup off", "two cells", "\"ab\"", "F2", "type \"AB\"", "quickly", "Enter"}},
    {"ListTypedOnTheClosedCellTakesTheItemOfTheSameCase",
     {"combo list", "letter cases", "lookup off", "two cells", "\"ab\"", "typed on the closed cell", "\"AB\"",
      "in one turn", "Enter"}},
    {"ListOpenedListHighlightsTheItemOfTheSameCase",
     {"combo list", "letter cases", "lookup off", "two cells", "\"AB\"", "F2", "Alt+Down", "Enter"}},
    // End and Home go to the last and first item from any place.
    {"ListEndInTheOpenListOfATextOfNoItemGoesToTheLast",
     {"combo list", "positions", "lookup off", "two cells", "\"012\"", "F2", "Alt+Down", "End", "Enter"}},
    {"EditableComboEndInTheOpenListOfATextOfNoItemGoesToTheLast",
     {"editable combo", "lookup off", "two cells", "\"public\"", "F2", "Alt+Down", "End", "Enter"}},
    {"ListHomeOnTheClosedEmptyCellGoesToTheFirst",
     {"combo list", "security levels", "lookup off", "two cells", "\"\"", "F2", "Home", "Enter"}},
};

INSTANTIATE_TEST_SUITE_P(Kept, ComboActCases, ::testing::ValuesIn(comboCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
