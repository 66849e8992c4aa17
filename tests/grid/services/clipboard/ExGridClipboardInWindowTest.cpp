// The clipboard as a person reaches it in a shown grid: the shortcut keys and
// a drag of the selection grip.

#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/clipboard/ClipboardTestGrid.h"
#include "tests/support/KeyStrokes.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace cliptest;
using servicestest::rowTexts;

namespace {

class ClipboardInWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 300);
        grid = new ClipGrid(window.get());
        grid->setGeometry(0, 0, 500, 300);
        Fill(*grid, 4, 6, {{"1", "a"}, {"2", "b"}});
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(24);
        grid->SetOptions(grid->Options() | goRangeSelect);
        grid->Navigation()->SetAllowClipboardShortCuts(true);
        window->show();
        QApplication::processEvents();
        grid->setFocus();
        QApplication::processEvents();
    }

    QWidget* vp() { return grid->viewport(); }
    QPoint center(int c, int r)
    {
        const TRect R = grid->CellRect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    void select(const TGridRect& s) { grid->SetSelection(s); }
    // A keyboard gives Ctrl with a letter as its control character.
    void key(int k, Qt::KeyboardModifiers m)
    {
        const QString text = m == Qt::ControlModifier && k >= Qt::Key_A && k <= Qt::Key_Z ? QString(QChar(k - Qt::Key_A + 1))
                                                                                         : QString();
        QWindow* w = window->windowHandle();
        testsupport::SendKeyEvent(w, QEvent::KeyPress, k, m, text);
        testsupport::SendKeyEvent(w, QEvent::KeyRelease, k, m, text);
        QApplication::processEvents();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, vp()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp(), &event);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    ClipGrid* grid = nullptr;
};

} // namespace

TEST_F(ClipboardInWindow, ShortcutsCopyCutAndPaste)
{
    select(TGridRect{0, 0, 1, 1});
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("1\ta\r\n2\tb\r\n"));

    select(TGridRect{2, 2, 2, 2});
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rowTexts(*grid, 3), (std::vector<QString>{"", "", "2", "b"}));

    select(TGridRect{1, 0, 1, 1});
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(Column(*grid, 1)[0], QString());

    select(TGridRect{0, 4, 0, 4});
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grid->Cells(0, 4), QStringLiteral("a"));
    EXPECT_EQ(grid->Cells(0, 5), QStringLiteral("b"));
}

TEST_F(ClipboardInWindow, ShortcutsDoNothingWhenSwitchedOff)
{
    grid->Navigation()->SetAllowClipboardShortCuts(false);
    platform::ClearClipboard();
    select(TGridRect{0, 0, 1, 1});
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(platform::ClipboardHasText());
}

TEST_F(ClipboardInWindow, DraggingTheGripBelowASeriesContinuesIt)
{
    grid->Navigation()->SetAllowSmartClipboard(true);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    select(TGridRect{0, 0, 0, 1});
    const TRect c = grid->CellRect(0, 1);
    const QPoint from(c.Right - 3, c.Bottom - 3);
    const QPoint to = center(0, 4);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPoint(1, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 0, 0, 4}));
    EXPECT_EQ(Column(*grid, 0), (std::vector<QString>{"1", "2", "3", "4", "5", ""}));
}
