/*
 * Checks that screen measures come from the toolkit's primary screen until a test puts its own
 * source in place, and again once that source is taken away.
 */
#include "platform/ui/window/ScreenFacts.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

namespace {

class TallScreen : public platform::ScreenFacts {
public:
    int PrimaryScreenHeight() const override { return 1234; }
};

TEST(ScreenFacts, ToolkitScreensAndTheTestReplacement)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(platform::Screens().PrimaryScreenHeight(), primary->geometry().height());
    // A point far off every screen takes the closest one's work area.
    const TRect area = platform::Screens().NearestWorkArea(TPoint{-5000, -5000});
    EXPECT_EQ(area.Width(), primary->availableGeometry().width());
    platform::SetScreenFactsForTesting(std::make_shared<TallScreen>());
    EXPECT_EQ(platform::Screens().PrimaryScreenHeight(), 1234);
    // Null brings the toolkit's figures back; without this, later tests in the same process would
    // still read 1234.
    platform::SetScreenFactsForTesting(nullptr);
    EXPECT_EQ(platform::Screens().PrimaryScreenHeight(), primary->geometry().height());
}

}  // namespace
