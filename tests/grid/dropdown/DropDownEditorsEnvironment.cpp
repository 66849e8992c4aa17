// The drop-down cell editors are registered once for this test binary, as the
// program does at its start.

#include "grid/dropdown/editors/GridDropDownEditors.h"

#include <gtest/gtest.h>

namespace {

class DropDownEditorsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterGridDropDownEditors(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new DropDownEditorsEnvironment);

}  // namespace
