// The drop-down cells under generated acts: fixed seeds, and the smallest
// act lists that once showed a cell changed without the user's choice.

#include "tests/grid/dropdown/acts/DropDownActs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using dropdownacts::PlayActs;
using dropdownacts::ScriptSource;
using dropdownacts::SeededSource;

class DropDownActSeeds : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DropDownActSeeds, EveryEditWritesExactlyTheUsersChoice)
{
    SeededSource source(GetParam(), 600);
    const QString failure = PlayActs(source);
    EXPECT_TRUE(failure.isEmpty()) << "seed " << GetParam() << ": " << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DropDownActSeeds, ::testing::Range<std::uint32_t>(1, 13));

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

const KeptCase keptCases[] = {
    {"MultiColumnPickThenEnterOnTheNextCell",
     {"multi-column", "items", "Alpha..Romeo", "two cells", "Beta", "type r", "Enter", "next cell", "Beta", "F2", "Enter"}},
};

// A script given in DROPDOWN_ACTS_SCRIPT (decisions separated by "|"), for
// replaying a failure while it is being shrunk.
TEST(DropDownActScript, PlaysTheGivenScript)
{
    const QString script = qEnvironmentVariable("DROPDOWN_ACTS_SCRIPT");
    if (script.isEmpty())
        GTEST_SKIP() << "no script given";
    ScriptSource source(script.split(QLatin1Char('|')));
    const QString failure = PlayActs(source);
    EXPECT_TRUE(source.Unmatched().isEmpty()) << source.Unmatched().toStdString();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kept, DropDownActCases, ::testing::ValuesIn(keptCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
