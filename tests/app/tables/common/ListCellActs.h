#pragma once

// The acts on a list cell of a table editor that choose nothing: opening and
// closing its list by every means, then ending the edit by every key. Shared
// by the tests of every table editor with list columns.

#include "grid/cells/editors/GridEditors.h"
#include "platform/core/runtime/Clock.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/EventWait.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>

namespace testsupport {

// The tick counter the lists' typed search reads, moved by the test.
struct TestClock {
    quint64 ms = 1000000;
    TestClock()
    {
        platform::SetClockForTesting([this] { return ms; });
    }
    ~TestClock() { platform::ResetClock(); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
};

// How the keys of a line reach the program: one by one, each served before
// the next; all in one turn, before any is served (a typist ahead of a busy
// program); the first served, the program then busy while the rest arrive
// together.
enum class LineDelivery { Paced, OneTurn, BusyAfterTheFirst };

struct LineDeliveryWay {
    const char* name;
    LineDelivery delivery;
};

inline const LineDeliveryWay lineDeliveries[] = {{"paced", LineDelivery::Paced},
                                                 {"in one turn", LineDelivery::OneTurn},
                                                 {"busy after the first key", LineDelivery::BusyAfterTheFirst}};

// The keys of a line (SendLineKey's: "\t" for Right, "\n" for Enter) as the
// delivery brings them, paced keys 150 ms apart; then everything is served.
inline void TypeLine(QWidget& window, const QString& keys, LineDelivery delivery, TestClock& clock)
{
    for (int i = 0; i < keys.size(); ++i) {
        clock.ms += delivery == LineDelivery::Paced ? 150 : 0;
        SendLineKey(window, keys[i]);
        if (delivery == LineDelivery::Paced || (delivery == LineDelivery::BusyAfterTheFirst && i == 0))
            QApplication::processEvents();
    }
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

inline void SelectCell(TExStringGrid* grid, int col, int row)
{
    QApplication::setActiveWindow(grid->window());
    grid->ScrollInView(col, row);
    testsupport::Click(grid->viewport(), testsupport::CellMiddle(grid, col, row));
    ASSERT_EQ(grid->Col(), col);
    ASSERT_EQ(grid->Row(), row);
}

// How a list is opened and closed again.
enum class Toggle { F4, AltDown, AltUp, Arrow, ClickAway };

struct ToggleWay {
    const char* name;
    Toggle toggle;
};

inline const ToggleWay toggles[] = {{"F4", Toggle::F4},
                             {"Alt+Down", Toggle::AltDown},
                             {"Alt+Up", Toggle::AltUp},
                             {"the arrow", Toggle::Arrow},
                             {"a click away", Toggle::ClickAway}};

struct Ender {
    const char* name;
    Qt::Key key;
};
inline const Ender enders[] = {{"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Esc", Qt::Key_Escape}};

inline void PressToggle(QWidget& window, TExStringGrid* grid, Toggle way, bool opening)
{
    TGridCombo* combo = grid->EditCombo();
    switch (way) {
    case Toggle::F4:
        testsupport::TypeKey(window, Qt::Key_F4);
        break;
    case Toggle::AltDown:
        testsupport::TypeKey(window, Qt::Key_Down, Qt::AltModifier);
        break;
    case Toggle::AltUp:
        testsupport::TypeKey(window, Qt::Key_Up, Qt::AltModifier);
        break;
    case Toggle::Arrow:
        testsupport::ClickAsPerson(combo, QPoint(combo->width() - 6, combo->height() / 2));
        break;
    case Toggle::ClickAway:
        // The list opens by its arrow and closes by a click on the title band.
        if (opening)
            testsupport::ClickAsPerson(combo, QPoint(combo->width() - 6, combo->height() / 2));
        else
            testsupport::ClickAsPerson(window.window(), QPoint(8, 8));
        break;
    }
    QApplication::processEvents();
}

// Opens and closes the list of the cell (clicked in display column col; its
// text read in real column realCol, col when -1) one way, then ends the edit
// with one key: the cell keeps its text byte for byte.
inline void OpenAndClose(QWidget& window, TExStringGrid* grid, int col, const QString& text, const ToggleWay& t,
                         const Ender& end, int row, int realCol)
{
    SCOPED_TRACE(testing::Message() << t.name << ", then " << end.name);
    SelectCell(grid, col, row);
    testsupport::TypeKey(window, Qt::Key_F2);
    ASSERT_TRUE(grid->EditMode());
    TGridCombo* combo = grid->EditCombo();
    PressToggle(window, grid, t.toggle, true);
    // a click opens the list through the event loop, which a busy machine serves late
    ASSERT_TRUE(testsupport::WaitFor([&] { return combo->view()->isVisible(); }, 5000));
    const QModelIndex shown = combo->view()->currentIndex();
    EXPECT_EQ(shown.isValid() ? shown.data().toString() : QString(),
              combo->Items().IndexOf(text) >= 0 ? combo->Items().Strings(combo->Items().IndexOf(text)) : QString())
        << "the list opens on the cell's own item, or on none";
    PressToggle(window, grid, t.toggle, false);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !combo->view()->isVisible(); }, 5000));
    EXPECT_TRUE(grid->EditMode()) << "closing the list leaves the edit open";
    testsupport::TypeKey(window, end.key);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->AllCells(realCol < 0 ? col : realCol, row), text);
}

// Every way of opening and closing the list of the cell, then every key that
// ends the edit.
inline void OpenAndCloseEveryWay(QWidget& window, TExStringGrid* grid, int col, const QString& text, int row = 1,
                                 int realCol = -1)
{
    for (const ToggleWay& t : toggles)
        for (const auto& end : enders)
            OpenAndClose(window, grid, col, text, t, end, row, realCol);
}

// Every way of opening and closing the list of the cell once, the keys that
// end the edit taken in turn from First on.
inline void OpenAndCloseEachWay(QWidget& window, TExStringGrid* grid, int col, const QString& text, int row,
                                int realCol, int First)
{
    int next = First;
    for (const ToggleWay& t : toggles)
        OpenAndClose(window, grid, col, text, t, enders[next++ % std::size(enders)], row, realCol);
}

// The list of the cell (display column col, real column realCol) dropped by
// F2 and Alt+Down, then a click of every button but the left one on the item
// next to the cell's: the list stays open on the cell's item and the edit goes
// on. Esc closes the list and Esc ends the edit; the cell keeps its text.
// The item's text is given back, for a left click to pick it. Every button
// is pressed and released apart and in one turn; with Turn, each button one
// way only, the ways changing with Turn, so that many cells meet them all.
inline QString OtherButtonsOnAnItem(QWidget& window, TExStringGrid* grid, int col, int row, int realCol,
                                    std::optional<int> Turn = std::nullopt)
{
    const QString text = grid->AllCells(realCol, row);
    SelectCell(grid, col, row);
    TypeKey(window, Qt::Key_F2);
    TGridCombo* combo = grid->EditCombo();
    EXPECT_TRUE(grid->EditMode() && combo->isVisible());
    TypeKey(window, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = combo->view();
    if (!WaitFor([&] { return list->isVisible(); }, 5000)) {
        ADD_FAILURE() << "Alt+Down drops no list";
        return {};
    }
    const QString dropped = combo->Text();
    const int shown = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    // the neighbour below, or above the last item, brought into view
    const QModelIndex other = list->model()->index(shown + 1 < list->model()->rowCount() ? shown + 1 : shown - 1, 0);
    list->scrollTo(other);
    int n = 0;
    for (const ClickDelivery& click : ClickDeliveries()) {
        if (click.button.button == Qt::LeftButton || (Turn && click.together != ((*Turn + n++ / 2) % 2 == 1)))
            continue;
        SCOPED_TRACE(DeliveryName(click));
        DeliverClick(list->viewport(), list->visualRect(other).center(), click);
        EXPECT_TRUE(list->isVisible()) << "the list closed";
        EXPECT_TRUE(grid->EditMode()) << "the edit ended";
        EXPECT_EQ(combo->Text(), dropped);
    }
    TypeKey(window, Qt::Key_Escape);
    if (grid->EditMode())
        TypeKey(window, Qt::Key_Escape);
    EXPECT_FALSE(grid->EditMode());
    EXPECT_EQ(grid->AllCells(realCol, row), text);
    return other.data().toString();
}

} // namespace testsupport
