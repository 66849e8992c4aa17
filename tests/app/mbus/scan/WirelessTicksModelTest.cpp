// The model test of the user's ticks on wireless meters' records, played
// with fixed seeds (the fuzz target wmbus_ticks plays the same driver).

#include "tests/app/mbus/scan/WirelessTickActs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>

namespace {

TEST(WirelessTicksModel, TicksStayAsTheUserLeftThemWhateverTheMetersSend)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        int left = 400;
        const wmbusticks::Choose choose = [&](int n) {
            return left-- > 0 ? int(random() % std::uint32_t(n)) : -1;
        };
        wmbusticks::Driver driver(dir.filePath(QStringLiteral("M_Bus.xml")));
        const QString broken = driver.Play(choose);
        EXPECT_TRUE(broken.isEmpty()) << "seed " << seed << ": " << broken.toStdString();
    }
}

// The case that showed the ticks lost: a flow temperature unticked, a short
// telegram, the full one again.
TEST(WirelessTicksModel, UntickShortFull)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Hear meter 0 full; untick its flow; hear it short; hear it full and
    // save. Each act is followed by the draw that saves on 0.
    const std::vector<int> script = {0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0};
    size_t next = 0;
    const wmbusticks::Choose choose = [&](int n) { return next < script.size() ? script[next++] % n : -1; };
    wmbusticks::Driver driver(dir.filePath(QStringLiteral("M_Bus.xml")));
    const QString broken = driver.Play(choose);
    EXPECT_TRUE(broken.isEmpty()) << broken.toStdString();
}

} // namespace
