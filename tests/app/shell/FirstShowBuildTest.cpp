// The part of a window built at its first showing: not while the window stays
// hidden and the event loop runs, once before the window's show handler, with
// the controls it made shown together with the window, and at once when a
// control made late is read first.

#include "app/shell/FirstShowBuild.h"

#include "platform/ui/window/Form.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class LateWindow : public TForm {
public:
    LateWindow() { SetBounds(0, 0, 200, 100); }

    TFirstShowBuild Build{this, [this] {
                              ++builds;
                              Caption_Label = new QLabel(QStringLiteral("built"), this);
                          }};
    TBuiltLate<QLabel> Caption_Label{Build};
    int builds = 0;
    bool builtWhenShown = false;

protected:
    void FormShow(TObject* Sender) override
    {
        TForm::FormShow(Sender);
        builtWhenShown = builds == 1;
    }
};

TEST(FirstShowBuild, AHiddenWindowIsNotBuiltWhileTheEventLoopRuns)
{
    LateWindow window;
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(window.builds, 0);
    EXPECT_FALSE(window.Build.Built());
}

TEST(FirstShowBuild, TheFirstShowingBuildsOnceBeforeTheShowHandlerAndShowsWhatWasBuilt)
{
    LateWindow window;
    window.show();
    EXPECT_TRUE(window.builtWhenShown);
    EXPECT_EQ(window.builds, 1);
    EXPECT_TRUE(window.Caption_Label->isVisible());
    window.hide();
    window.show();
    EXPECT_EQ(window.builds, 1);
}

TEST(FirstShowBuild, ReadingAControlMadeLateBuildsItFirst)
{
    LateWindow window;
    QLabel* label = window.Caption_Label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("built"));
    EXPECT_EQ(window.builds, 1);
    window.Build.Ensure();
    window.show();
    EXPECT_EQ(window.builds, 1);
    EXPECT_TRUE(label->isVisible());
}

} // namespace
