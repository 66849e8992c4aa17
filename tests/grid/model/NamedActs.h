#pragma once
// A named act list kept beside the seeds: the smallest list that once showed
// a fault, played from its seed's grid and checked after every act.

#include "tests/grid/model/GridActs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace gridmodel {

struct NamedActs {
    const char* name;
    uint32_t seed;
    std::vector<Act> acts;
    // the title rows of the seed's grid
    int titleRows = 1;
};

// Plays the list on a grid `setUp` made, failing at the first act that does
// not fit or breaks an invariant.
inline void playNamedActs(const NamedActs& named, ModelGrid& grid, Model& model)
{
    std::vector<Act> played;
    for (const Act& each : named.acts) {
        played.push_back(each);
        ASSERT_TRUE(fits(each, model)) << named.name << ": " << each.describe().toStdString() << " does not fit";
        const QString failure = applyAndCheck(each, grid, model);
        ASSERT_TRUE(failure.isEmpty()) << named.name << "\n" << PlayResult{failure, played}.describe().toStdString();
    }
}

// The test name of a list: its name with every other character an underscore.
inline std::string namedCaseName(const ::testing::TestParamInfo<NamedActs>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

} // namespace gridmodel
