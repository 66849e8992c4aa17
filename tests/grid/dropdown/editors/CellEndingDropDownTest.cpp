// How edits of the drop-down editors end (CellEndingActs.h): the memo, the
// calculator, the date-and-time, the time picker and the colour picker
// validate once, write the validator's value, keep a refused edit open and
// close on Esc.

#include "tests/grid/cells/editors/CellEndingActs.h"
#include "tests/grid/cells/editors/CellInputDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace cellinput;

TEST(CellEndingDropDown, NamedCases)
{
    using K = EndKind;
    using W = EndWay;
    using V = EndValidator;
    Driver driver;
    const struct {
        const char* name;
        EndingAct act;
    } cases[] = {
        {"Esc in a memo under a refusing validator", {K::MemoDropDown, W::Esc, V::Refuses, false}},
        {"a memo refused on a click", {K::MemoDropDown, W::ClickCell, V::Refuses, false}},
        {"a memo's value replaced on Enter", {K::MemoDropDown, W::Enter, V::Replaces, false}},
        {"a memo's value replaced on Tab", {K::MemoDropDown, W::Tab, V::Replaces, false}},
        {"a memo's value replaced on a click", {K::MemoDropDown, W::ClickCell, V::Replaces, false}},
        {"a calculator refused on a click", {K::CalculatorDropDown, W::ClickCell, V::Refuses, false}},
        {"a calculator's value replaced on a click", {K::CalculatorDropDown, W::ClickCell, V::Replaces, false}},
        {"a calculator's value replaced on Tab", {K::CalculatorDropDown, W::Tab, V::Replaces, false}},
        {"a date and time replaced on Enter", {K::DateTimeEdit, W::Enter, V::Replaces, false}},
        {"a date and time refused on a click", {K::DateTimeEdit, W::ClickCell, V::Refuses, true}},
        {"a date and time refused on Tab", {K::DateTimeEdit, W::Tab, V::RefusesWithMessage, true}},
        {"Esc in a date and time under AlwaysValidate", {K::DateTimeEdit, W::Esc, V::Refuses, true}},
        {"Esc in a memo under AlwaysValidate", {K::MemoDropDown, W::Esc, V::Refuses, true}},
        {"Esc in a calculator under AlwaysValidate", {K::CalculatorDropDown, W::Esc, V::Refuses, true}},
        {"Esc in a time picker under AlwaysValidate", {K::TimePickerDropDown, W::Esc, V::Refuses, true}},
        // The focus going to another control: validated once, every kind,
        // AlwaysValidate on and off.
        {"a time picker refused as the focus goes to another control under AlwaysValidate",
         {K::TimePickerDropDown, W::FocusOther, V::Refuses, true}},
        {"a time picker refused as the focus goes to another control", {K::TimePickerDropDown, W::FocusOther, V::Refuses, false}},
        {"a memo refused as the focus goes to another control under AlwaysValidate",
         {K::MemoDropDown, W::FocusOther, V::Refuses, true}},
        {"a memo replaced as the focus goes to another control", {K::MemoDropDown, W::FocusOther, V::Replaces, false}},
        {"a calculator refused as the focus goes to another control under AlwaysValidate",
         {K::CalculatorDropDown, W::FocusOther, V::RefusesWithMessage, true}},
        {"a calculator replaced as the focus goes to another control", {K::CalculatorDropDown, W::FocusOther, V::Replaces, false}},
        {"a date and time refused as the focus goes to another control under AlwaysValidate",
         {K::DateTimeEdit, W::FocusOther, V::Refuses, true}},
        {"a date and time refused as the focus goes to another control", {K::DateTimeEdit, W::FocusOther, V::Refuses, false}},
        // Down with the pop-up closed ends the edit as Enter does.
        {"a time picker refused on Down under AlwaysValidate", {K::TimePickerDropDown, W::Down, V::Refuses, true}},
        {"a time picker replaced on Down", {K::TimePickerDropDown, W::Down, V::Replaces, false}},
        {"a memo refused on Down", {K::MemoDropDown, W::Down, V::RefusesWithMessage, false}},
        {"a calculator replaced on Down under AlwaysValidate", {K::CalculatorDropDown, W::Down, V::Replaces, true}},
        // A colour chosen lands with the validator's answer to its name, and
        // not at all when that is refused.
        {"a colour's name replaced on Enter", {K::ColorPickerDropDown, W::Enter, V::Replaces, false}},
        {"a colour's name replaced on Tab under AlwaysValidate", {K::ColorPickerDropDown, W::Tab, V::Replaces, true}},
        {"a colour's name replaced on a click", {K::ColorPickerDropDown, W::ClickCell, V::Replaces, false}},
        {"a colour refused on Enter", {K::ColorPickerDropDown, W::Enter, V::Refuses, false}},
        {"a colour refused as the focus goes to another control", {K::ColorPickerDropDown, W::FocusOther, V::Refuses, false}},
        {"a colour refused as the window closes", {K::ColorPickerDropDown, W::WindowCloses, V::RefusesWithMessage, true}},
        {"Esc after a colour chosen", {K::ColorPickerDropDown, W::Esc, V::Accepts, true}},
    };
    for (const auto& c : cases) {
        const QString fault = driver.PlayEnding(c.act);
        EXPECT_TRUE(fault.isEmpty()) << c.name << ": " << fault.toStdString();
    }
}

// The drop-down kinds keep a write by code as every kind does, AlwaysValidate
// off and on: left untouched, the cell holds the validator's answer to the
// text code wrote. The colour chosen before the write lands on no way out,
// Enter included: the write starts the edit over from the cell.
TEST(CellEndingDropDown, EndingsAfterACodeWrite)
{
    Driver driver;
    const QStringList faults = PlayEndingsAfterACodeWrite(driver, EndSettings::OffAndOn);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

TEST(CellEndingDropDown, FixedSeeds)
{
    Driver driver;
    for (uint32_t seed : {2u, 3u, 4u, 5u}) {
        SeededSource source(seed, 600);
        QStringList played;
        while (!source.Empty()) {
            const EndingAct act = DrawEnding(source);
            played << DescribeEnding(act);
            const QString fault = driver.PlayEnding(act);
            ASSERT_TRUE(fault.isEmpty()) << "seed " << seed << ": " << fault.toStdString() << "\nacts so far:\n  "
                                         << played.join(QStringLiteral("\n  ")).toStdString();
        }
    }
}

} // namespace
