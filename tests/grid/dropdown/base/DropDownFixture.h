#pragma once

// A shown window holding one drop-down at (100, 50) on an 800 x 800 monitor
// whose work area is the whole screen, with a clock the test moves.

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/core/runtime/Clock.h"
#include "platform/ui/window/ScreenFacts.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace dropdowntest {

// A key pressed and released as the keyboard gives it to the window of w.
inline void TypeKey(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w.window()->windowHandle(), key, modifiers);
    QApplication::processEvents();
}

// Monitors with their work areas (the work area is the whole monitor when
// none is given); the first is the primary one.
class FakeScreens : public platform::ScreenFacts {
public:
    explicit FakeScreens(std::vector<TRect> monitors, std::vector<TRect> areas = {})
        : monitors_(std::move(monitors)), areas_(areas.empty() ? monitors_ : std::move(areas))
    {
    }
    int PrimaryScreenHeight() const override { return monitors_.front().Height(); }
    TRect NearestWorkArea(const TPoint& p) const override
    {
        for (size_t i = 0; i < monitors_.size(); ++i) {
            const TRect& m = monitors_[i];
            if (p.X >= m.Left && p.X < m.Right && p.Y >= m.Top && p.Y < m.Bottom)
                return areas_[i];
        }
        return areas_.front();
    }

private:
    std::vector<TRect> monitors_;
    std::vector<TRect> areas_;
};

class DropDownFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetScreenFactsForTesting(std::make_shared<FakeScreens>(std::vector<TRect>{{0, 0, 800, 800}}));
        platform::SetClockForTesting([this] { return now; });
        window.setGeometry(0, 0, 800, 800);
        dropDown = new TExCustomDropDown(&window);
        dropDown->move(100, 50);
        window.show();
        QApplication::setActiveWindow(&window);
        dropDown->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        platform::SetScreenFactsForTesting(nullptr);
        platform::ResetClock();
    }
    TDropDownForm& form() { return *dropDown->DropDownForm(); }
    // The arrow, clicked as a person clicks it.
    void clickArrow()
    {
        QTest::mouseClick(dropDown->Button()->Button(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
    }
    // A press outside the open pop-up, where the window lies.
    void clickOutside()
    {
        QTest::mousePress(&form(), Qt::LeftButton, {}, QPoint(-50, -30));
        QApplication::processEvents();
    }

    quint64 now = 1000000;
    QWidget window;
    TExCustomDropDown* dropDown = nullptr;
};

}  // namespace dropdowntest
