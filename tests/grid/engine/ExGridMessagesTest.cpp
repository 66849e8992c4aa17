/*
 * Drives grids with key events, timer ticks, size changes and balloon queries, and checks what the
 * user would then see. The typing tests start from editingGrid(), send keys to the grid or the
 * focused widget, and read the result back through editorText(). The timer tests call
 * GridTimerTick() themselves, so they need neither a shown window nor real time. The border test
 * compares single pixels of a grabbed image.
 */
#include "tests/grid/engine/ExGridTestSupport.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/grid/InplaceEdit.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown, focused grid that edits, with its current cell at (1, 1).
std::unique_ptr<TExStringGrid> editingGrid()
{
    // Activation and focus come after the window is exposed, and the events are run last, so keys
    // sent by the caller meet a grid that is ready to edit. EXPECT is used because a fatal
    // assertion cannot stand in a function that returns a value.
    auto grid = std::make_unique<TExStringGrid>();
    grid->resize(300, 200);
    grid->SetOptions(grid->Options() | goEditing);
    grid->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QApplication::setActiveWindow(grid.get());
    grid->setFocus();
    QApplication::processEvents();
    return grid;
}

// Sends one press and one release carrying the given text, so characters such as the euro sign or
// a Cyrillic letter need no key code of their own. sendEvent delivers at once, so the editor can
// be read straight after the call.
void typeText(QWidget* widget, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int key = Qt::Key_unknown)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Gives a null string when there is no editor or it is hidden. That compares equal to "", so a
// closed editor and an open, empty one look the same to the tests.
QString editorText(TExStringGrid& grid)
{
    return grid.InplaceEditor() && grid.InplaceEditor()->isVisible() ? grid.InplaceEditor()->text() : QString();
}

} // namespace

TEST(ExGridTyping, APrintableCharacterOpensTheEditorWithIt)
{
    for (const QString& typed : {QStringLiteral("a"), QStringLiteral("\u20AC"), QStringLiteral("\u0416")}) {
        auto grid = editingGrid();
        int presses = 0;
        grid->OnKeyPress = [&presses](TObject*, QChar&) { ++presses; };
        QTest::keyClicks(grid.get(), QString());
        typeText(grid.get(), typed);
        EXPECT_EQ(presses, 1) << typed.toStdString();
        EXPECT_EQ(editorText(*grid), typed) << typed.toStdString();
        EXPECT_EQ(grid->StartEditChar(), typed.at(0));
    }
}

TEST(ExGridTyping, FormControlsInACellSwallowTheCharacter)
{
    auto grid = editingGrid();
    // The cell holds a form control in its markup, so the key neither raises OnKeyPress nor puts a
    // character into an editor.
    grid->SetCells(1, 1, "<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"x\">");
    int presses = 0;
    grid->OnKeyPress = [&presses](TObject*, QChar&) { ++presses; };
    QTest::keyClick(grid.get(), Qt::Key_A);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(editorText(*grid), "");
}

TEST(ExGridTyping, TheKeypadPointTypesTheLocaleDecimalSeparator)
{
    // The comma occurs just once in these settings, as the first field, so a comma in the editor
    // must have come from there.
    platform::ScopedFormatSettings locale(
        TFormatSettings{u',', u'.', u'.', u':', QStringLiteral("dd.mm.yyyy"), QStringLiteral("hh:nn:ss")});
    auto grid = editingGrid();
    grid->SetExcelStyleDecimalSeparator(true);
    QTest::keyClick(grid.get(), Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(editorText(*grid), ",");

    // A fresh grid, because the first one already has its editor open.
    auto plain = editingGrid();
    plain->SetExcelStyleDecimalSeparator(true);
    QTest::keyClick(plain.get(), Qt::Key_Period);
    EXPECT_EQ(editorText(*plain), ".") << "the point of the main keys stays";
}

TEST(ExGridTimer, TheIncrementalSearchTextEndsAtTheFourthTick)
{
    TExStringGrid grid;
    // The first four ticks run without AutoGotoIncremental and must leave the text alone.
    grid.SetSearchInc("ab");
    for (int i = 0; i < 4; ++i)
        grid.GridTimerTick();
    EXPECT_EQ(grid.SearchInc(), "ab") << "only with AutoGotoIncremental";

    grid.Navigation()->SetAutoGotoIncremental(true);
    grid.SetSearchInc("ab");
    for (int i = 0; i < 3; ++i)
        grid.GridTimerTick();
    EXPECT_EQ(grid.SearchInc(), "ab");
    grid.GridTimerTick();
    EXPECT_EQ(grid.SearchInc(), "");
    // The tick count runs on through both halves: 4, then 3, then 1.
    EXPECT_EQ(grid.TimerTicks(), 8);
}

TEST(ExGridTimer, BlinkingTogglesItsPhase)
{
    TExStringGrid grid;
    // Without EnableBlink a tick leaves the phase off, so the first tick after enabling turns it
    // on.
    grid.GridTimerTick();
    EXPECT_FALSE(grid.BlinkOn());
    grid.SetEnableBlink(true);
    grid.GridTimerTick();
    EXPECT_TRUE(grid.BlinkOn());
    grid.GridTimerTick();
    EXPECT_FALSE(grid.BlinkOn());
}

TEST(ExGridBalloon, TheTextIsPlainShortenedAndTheTitleLimited)
{
    TExStringGrid grid;
    grid.resize(300, 200);
    grid.Balloon()->SetEnable(true);
    const TRect cell = grid.CellRect(1, 1);
    const int x = cell.Left + 2;
    const int y = cell.Top + 2;
    QString title;
    QString text;
    int icon = 0;

    grid.SetCells(1, 1, QString(3000, u'x'));
    ASSERT_TRUE(grid.GetBalloonText(x, y, title, text, icon));
    // The limit counts the dots: 2045 characters plus 3 make 2048.
    EXPECT_EQ(text, QString(2045, u'x') + "...");
    EXPECT_EQ(title, " ");
    EXPECT_EQ(grid.LastBalloonCell(), (TPoint{1, 1}));

    // The leading tab and line break vanish, the tags are dropped, and the tab between the letters
    // becomes a blank.
    grid.SetCells(1, 1, "\t\r\n<B>a</B>\tb");
    grid.GetBalloonText(x, y, title, text, icon);
    EXPECT_EQ(text, "a b");

    grid.OnCellBalloon = [](TObject*, int, int, QString& ATitle, QString&, int&) { ATitle = QString(120, u't'); };
    grid.GetBalloonText(x, y, title, text, icon);
    // The title is cut in the same way, at 97 plus 3, which makes 100 characters.
    EXPECT_EQ(title, QString(97, u't') + "...");

    grid.Balloon()->SetEnable(false);
    EXPECT_FALSE(grid.GetBalloonText(x, y, title, text, icon));
}

TEST(ExGridResize, ColumnsScaleWithTheGridsWidth)
{
    TExStringGrid grid;
    grid.resize(400, 200);
    grid.SetColWidths(1, 100);
    grid.ColumnSize()->SetSynchWithGrid(true);
    grid.show();
    QApplication::processEvents();
    grid.resize(500, 200);
    QApplication::processEvents();
    // The plain ratio of the outer widths, 100 * 500 / 400, would give 125; the expected width is
    // one more.
    EXPECT_EQ(grid.ColWidths(1), 126);
}

TEST(ExGridBorder, TheBorderColourIsPaintedInsideTheFormColouredEdge)
{
    QWidget form;
    form.resize(400, 300);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    form.setPalette(palette);
    TExStringGrid grid(&form);
    grid.SetBorderColor(TColor(12164479));
    grid.setGeometry(10, 10, 300, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage image = grid.grab().toImage();
    EXPECT_EQ(FromQColor(image.pixelColor(1, 10)), TColor(12164479));
    // The outermost pixel shows the parent's window colour and the border colour starts one pixel
    // further in.
    EXPECT_EQ(image.pixelColor(0, 10), QColor(10, 200, 30));

    grid.SetFlat(true);
    const QImage flat = grid.grab().toImage();
    EXPECT_NE(FromQColor(flat.pixelColor(1, 10)), TColor(12164479));
}

TEST(ExGridTyping, TheEditorTakesNoMoreThanMaxEditLength)
{
    auto grid = editingGrid();
    grid->SetMaxEditLength(3);
    // The focused widget is looked up again for each key, because the first character opens the
    // editor and later ones must go to whatever has the focus by then.
    for (char c : {'a', 'b', 'c', 'd'})
        QTest::keyClick(QApplication::focusWidget(), c);
    EXPECT_EQ(editorText(*grid), "abc");
}

TEST(ExGridSettings, TheMixerFactorStaysAPercentage)
{
    TExStringGrid grid;
    // Values outside 0 to 100 are clamped to the nearer end, not refused: 150 becomes 100 and -5
    // becomes 0.
    grid.SetSelectionColorMixerFactor(150);
    EXPECT_EQ(grid.SelectionColorMixerFactor(), 100);
    grid.SetSelectionColorMixerFactor(-5);
    EXPECT_EQ(grid.SelectionColorMixerFactor(), 0);
}
