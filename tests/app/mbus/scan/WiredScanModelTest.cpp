// The model test of the wired scan, played with fixed seeds (the fuzz target
// mbus_scan plays the same driver).

#include "tests/app/mbus/scan/WiredScanActs.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(WiredScanModel, MetersFoundAreExactlyTheSlavesThatAnswered)
{
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        std::mt19937 random(seed);
        const mbusscan::Choose choose = [&](int n) { return int(random() % std::uint32_t(n)); };
        mbusscan::Driver driver;
        const QString broken = driver.Play(choose);
        EXPECT_TRUE(broken.isEmpty()) << "seed " << seed << ": " << broken.toStdString();
    }
}

} // namespace
