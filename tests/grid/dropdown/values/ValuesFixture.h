#pragma once

// A shown 800 x 800 window on an 800 x 800 monitor holding one value
// drop-down of type T at (100, 50), focused, with a clock the test moves,
// and a log of the events the drop-down raises in their order.

#include "tests/grid/dropdown/base/DropDownFixture.h"

#include <QtCore/QStringList>
#include <QtTest/QTest>

namespace dropdowntest {

template <class T>
class ValuesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetScreenFactsForTesting(std::make_shared<FakeScreens>(std::vector<TRect>{{0, 0, 800, 800}}));
        platform::SetClockForTesting([this] { return now; });
        window.setGeometry(0, 0, 800, 800);
        make();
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
    // A fresh drop-down in place of the old one.
    void make()
    {
        delete dropDown;
        dropDown = new T(&window);
        dropDown->move(100, 50);
        dropDown->show();
        dropDown->OnChange = [this](TObject*) { events << QStringLiteral("OnChange"); };
        dropDown->OnBeforeDropUp = [this](TObject*) { events << QStringLiteral("OnBeforeDropUp"); };
        dropDown->OnDropUp = [this](TObject*, bool c) { events << (c ? "OnDropUp cancelled" : "OnDropUp"); };
        dropDown->setFocus();
        QApplication::processEvents();
    }
    TDropDownForm& form() { return *dropDown->DropDownForm(); }
    void open()
    {
        now += 1000;
        dropDown->ShowDropDown();
        QApplication::processEvents();
    }
    // A press outside the open pop-up, where the window lies.
    void clickOutside()
    {
        QTest::mousePress(&form(), Qt::LeftButton, {}, QPoint(-50, -30));
        QApplication::processEvents();
    }
    // A key pressed and released where the keyboard sends it now.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &window;
        QWidget* focus = target->focusWidget() ? target->focusWidget() : target;
        QTest::keyClick(focus, k, m);
        QApplication::processEvents();
    }
    void type(const QString& text)
    {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &window;
        QWidget* focus = target->focusWidget() ? target->focusWidget() : target;
        QTest::keyClicks(focus, text);
        QApplication::processEvents();
    }

    quint64 now = 1000000;
    QWidget window;
    T* dropDown = nullptr;
    QStringList events;
};

}  // namespace dropdowntest
