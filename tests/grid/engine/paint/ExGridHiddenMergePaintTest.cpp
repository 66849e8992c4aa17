// A merged range across a hidden column, on the screen: the grid with columns
// A|B|~C|D|E (C hidden) paints, lays out and takes clicks and keys exactly as a
// grid of its shown columns alone, A|B|D|E, with the range cut to its shown
// columns (and showing its base's text where the base column is hidden).

#include "tests/grid/engine/paint/ExGridRenderFixture.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"
#include "platform/ui/window/ModalSeams.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 4;

// One merged range of the five columns A..E over rows 1 and 2, with C hidden,
// and the range as the grid of the shown columns has it.
struct HiddenMergeCase {
    const char* name;
    int left;       // real column of the range's base
    int columns;    // real columns it spans
    int shownLeft;  // the range in the grid of the shown columns (-1: none)
    int shownColumns;
};

const HiddenMergeCase kCases[] = {
    {"B:C, the hidden column at the end", 1, 2, 1, 1},
    {"C:D, the base column hidden", 2, 2, 2, 1},
    {"B:D, the hidden column inside", 1, 3, 1, 2},
    {"C:E, the base hidden, two shown", 2, 3, 2, 2},
};

// A grid in its own window, the same size for the grid under test and the
// grid of its shown columns.
struct ShownGrid {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TExStringGrid* grid = new TExStringGrid(window.get());

    explicit ShownGrid(int Cols)
    {
        window->resize(420, 160);
        grid->setGeometry(0, 0, 420, 160);
        grid->SetColCount(Cols);
        grid->SetRowCount(kRows);
        grid->SetDefaultColWidth(80);
        grid->SetDefaultRowHeight(24);
        grid->SetOptions(grid->Options() | goEditing);
        grid->SetCol(0);
        grid->SetRow(kRows - 1);
    }
    void show()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Painted while its window is the active one, with the focus in the grid.
    QImage paint()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        grid->Invalidate();
        QApplication::processEvents();
        return grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QPoint centre(int c, int r) const
    {
        const TRect rect = grid->CellRect(c, r);
        return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    }
};

// The grid under test: texts "<column letter><row>" in the five real columns,
// the case's range merged over rows 1 and 2, column C hidden.
void buildHidden(ShownGrid& g, const HiddenMergeCase& c)
{
    for (int col = 0; col < 5; ++col)
        for (int r = 0; r < kRows; ++r)
            g.grid->SetCells(col, r, QStringLiteral("%1%2").arg(QChar('A' + col)).arg(r));
    g.grid->MergeCells(c.left, 1, c.columns, 2);
    g.grid->HideColumn(2);
}

// The grid of the shown columns A, B, D and E: what the hidden grid must look
// like. Its range shows the text of the hidden grid's base cell.
void buildShown(ShownGrid& g, const HiddenMergeCase& c)
{
    const QString letters = QStringLiteral("ABDE");
    for (int col = 0; col < 4; ++col)
        for (int r = 0; r < kRows; ++r)
            g.grid->SetCells(col, r, QStringLiteral("%1%2").arg(letters[col]).arg(r));
    g.grid->SetCells(c.shownLeft, 1, QString(QChar('A' + c.left)) + QStringLiteral("1"));
    g.grid->MergeCells(c.shownLeft, 1, c.shownColumns, 2);
}

void PrintTo(const HiddenMergeCase& c, std::ostream* os) { *os << c.name; }

std::string rectText(const TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// The grid with a hidden column beside its range and the grid of only its
// shown columns, built alike; each test compares the two.
class ExGridHiddenMerge : public testing::TestWithParam<HiddenMergeCase> {
protected:
    void build()
    {
        buildHidden(hidden, GetParam());
        buildShown(shown, GetParam());
    }
    void buildAndShow()
    {
        build();
        hidden.show();
        shown.show();
    }
    // A person's click on the same display cell of both grids.
    void clickBoth(int c, int r, Qt::MouseButton button = Qt::LeftButton)
    {
        testsupport::ClickAsPerson(hidden.grid->viewport(), hidden.centre(c, r), button);
        testsupport::ClickAsPerson(shown.grid->viewport(), shown.centre(c, r), button);
    }
    ShownGrid hidden{5};
    ShownGrid shown{4};
};

TEST_P(ExGridHiddenMerge, CellRectanglesAreThoseOfTheShownColumns)
{
    build();
    ASSERT_EQ(hidden.grid->ColCount(), 4);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < kRows; ++r)
            EXPECT_EQ(rectText(hidden.grid->CellRect(c, r)), rectText(shown.grid->CellRect(c, r))) << "display cell " << c << "," << r;
}

TEST_P(ExGridHiddenMerge, PaintsAsTheGridOfItsShownColumns)
{
    buildAndShow();
    const QImage got = hidden.paint();
    const QString picture = QStringLiteral("hidden-merge-%1-%2").arg(GetParam().left).arg(GetParam().columns);
    platform::SaveScreenshot(*hidden.window, picture);
    const QImage want = shown.paint();
    if (qEnvironmentVariableIsSet("GRID_TEST_IMAGE")) {
        got.save(qEnvironmentVariable("GRID_TEST_IMAGE"));
        want.save(qEnvironmentVariable("GRID_TEST_IMAGE") + QStringLiteral(".shown.png"));
    }
    ASSERT_EQ(got.size(), want.size());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < kRows; ++r) {
            const TRect rect = shown.grid->CellRect(c, r);
            const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
            EXPECT_EQ(got.copy(area), want.copy(area)) << "display cell " << c << "," << r;
        }
    // the text of the cell after the range is painted in its own column
    const TRect last = hidden.grid->CellRect(3, 1);
    EXPECT_FALSE(DarkBox(got, QRect(last.Left, last.Top, last.Width() - 1, last.Height() - 1)).isEmpty());
}

TEST_P(ExGridHiddenMerge, AClickSelectsTheCellItLandsOnOrItsRange)
{
    buildAndShow();
    for (int c = 0; c < 4; ++c)
        for (int r = 1; r < kRows; ++r) {
            clickBoth(c, r);
            EXPECT_EQ(hidden.grid->Col(), shown.grid->Col()) << "click on display cell " << c << "," << r;
            EXPECT_EQ(hidden.grid->Row(), shown.grid->Row()) << "click on display cell " << c << "," << r;
        }
}

TEST_P(ExGridHiddenMerge, ArrowKeysStepOverTheRangeAsShown)
{
    buildAndShow();
    for (ShownGrid* g : {&hidden, &shown}) {
        g->grid->setFocus();
        g->grid->SetCol(0);
        g->grid->SetRow(1);
    }
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down,
                    Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
        hidden.window->activateWindow();
        hidden.grid->setFocus();
        testsupport::TypeKey(*hidden.window, key);
        shown.window->activateWindow();
        shown.grid->setFocus();
        testsupport::TypeKey(*shown.window, key);
        EXPECT_EQ(hidden.grid->Col(), shown.grid->Col()) << "key " << key;
        EXPECT_EQ(hidden.grid->Row(), shown.grid->Row()) << "key " << key;
    }
}

// F2 on a covered cell the caller made current edits the range's base text,
// in a range with a hidden column as in one without.
TEST_P(ExGridHiddenMerge, F2OnACoveredCellEditsTheBase)
{
    buildAndShow();
    const int baseCol[] = {GetParam().left, GetParam().shownLeft};
    int k = 0;
    for (ShownGrid* g : {&hidden, &shown}) {
        g->window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(g->window.get()));
        g->grid->setFocus();
        g->grid->SetCol(GetParam().shownLeft + GetParam().shownColumns - 1);
        g->grid->SetRow(2);
        testsupport::TypeKey(*g->window, Qt::Key_F2);
        EXPECT_TRUE(g->grid->EditMode()) << k;
        testsupport::TypeKey(*g->window, Qt::Key_End);
        testsupport::TypeText(*g->window, QStringLiteral("+X"));
        testsupport::TypeKey(*g->window, Qt::Key_Return);
        const QString base = QString(QChar('A' + GetParam().left)) + QStringLiteral("1+X");
        EXPECT_EQ(g->grid->GridCells(baseCol[k], 1), base) << k;
        ++k;
    }
}

// Tab and Shift+Tab walk the shown cells of both grids alike: each shown range
// once, on its shown top left cell, and every cell beside it.
TEST_P(ExGridHiddenMerge, TabWalksTheShownCellsAsShown)
{
    buildAndShow();
    for (ShownGrid* g : {&hidden, &shown}) {
        g->grid->SetOptions((g->grid->Options() | goTabs) & ~goEditing);
        g->grid->SetCol(0);
        g->grid->SetRow(1);
    }
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)})
        for (int step = 0; step < 10; ++step) {
            for (ShownGrid* g : {&hidden, &shown}) {
                g->window->activateWindow();
                g->grid->setFocus();
                testsupport::TypeKey(*g->window, Qt::Key_Tab, mods);
            }
            EXPECT_EQ(hidden.grid->Col(), shown.grid->Col()) << "step " << step << " shift " << (mods != Qt::NoModifier);
            EXPECT_EQ(hidden.grid->Row(), shown.grid->Row()) << "step " << step << " shift " << (mods != Qt::NoModifier);
        }
}

std::string selectionText(const TGridRect& s)
{
    return std::to_string(s.Left) + "," + std::to_string(s.Top) + ":" + std::to_string(s.Right) + "," +
           std::to_string(s.Bottom);
}

// A drag selection from a cell onto, over or out of the range selects the same
// display cells in both grids.
TEST_P(ExGridHiddenMerge, ADragSelectsAsShown)
{
    buildAndShow();
    for (ShownGrid* g : {&hidden, &shown})
        g->grid->SetOptions((g->grid->Options() | goRangeSelect) & ~goEditing);
    const int drags[][4] = {{0, 1, 3, 1}, {0, 3, 2, 1}, {3, 2, 1, 3}, {2, 1, 3, 3}, {1, 2, 0, 0}, {3, 0, 2, 2}};
    for (const auto& d : drags) {
        testsupport::DragAsPerson(hidden.grid->viewport(), hidden.centre(d[0], d[1]), hidden.centre(d[2], d[3]));
        testsupport::DragAsPerson(shown.grid->viewport(), shown.centre(d[0], d[1]), shown.centre(d[2], d[3]));
        EXPECT_EQ(selectionText(hidden.grid->Selection()), selectionText(shown.grid->Selection()))
            << "drag " << d[0] << "," << d[1] << " to " << d[2] << "," << d[3];
        EXPECT_EQ(hidden.grid->Col(), shown.grid->Col()) << "drag " << d[0] << "," << d[1] << " to " << d[2] << "," << d[3];
        EXPECT_EQ(hidden.grid->Row(), shown.grid->Row()) << "drag " << d[0] << "," << d[1] << " to " << d[2] << "," << d[3];
    }
}

// The editor opened on any shown cell of the range, clicked or made current by
// the caller, covers the range as shown, in both grids alike.
TEST_P(ExGridHiddenMerge, TheEditorCoversTheRangeAsShown)
{
    buildAndShow();
    for (const bool byClick : {true, false}) {
        for (int c = GetParam().shownLeft; c < GetParam().shownLeft + GetParam().shownColumns; ++c) {
            QRect editor[2];
            int k = 0;
            for (ShownGrid* g : {&hidden, &shown}) {
                g->window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(g->window.get()));
                g->grid->setFocus();
                if (byClick) {
                    testsupport::ClickAsPerson(g->grid->viewport(), g->centre(c, 2));
                } else {
                    g->grid->SetCol(c);
                    g->grid->SetRow(2);
                }
                testsupport::TypeKey(*g->window, Qt::Key_F2);
                EXPECT_TRUE(g->grid->EditMode()) << k;
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                editor[k++] = QRect(focus->mapTo(g->grid->viewport(), QPoint(0, 0)), focus->size());
                testsupport::TypeKey(*g->window, Qt::Key_Escape);
            }
            EXPECT_EQ(editor[0], editor[1]) << "editor opened on display column " << c << (byClick ? " by a click" : " by the caller");
        }
    }
}

// A click on each cell selects as many rows and columns in both grids.
TEST_P(ExGridHiddenMerge, TheSelectionCountsAsShown)
{
    buildAndShow();
    for (int c = 0; c < 4; ++c)
        for (int r = 1; r < kRows; ++r) {
            clickBoth(c, r);
            EXPECT_EQ(hidden.grid->SelectedColCount(), shown.grid->SelectedColCount()) << "click on " << c << "," << r;
            EXPECT_EQ(hidden.grid->SelectedRowCount(), shown.grid->SelectedRowCount()) << "click on " << c << "," << r;
        }
}

// Sizing to the contents gives the shown columns the widths the grid of the
// shown columns gives them: a range shown in one column counts in it.
TEST_P(ExGridHiddenMerge, SizingToTheContentsSizesAsShown)
{
    build();
    for (ShownGrid* g : {&hidden, &shown}) {
        g->grid->SetCells(g == &hidden ? GetParam().left : GetParam().shownLeft, 1,
                          QStringLiteral("a rather long text of the range"));
        g->grid->SetDefaultColWidth(10);
    }
    for (int c = 0; c < 4; ++c) {
        hidden.grid->FitColumnWidth(c, false);
        shown.grid->FitColumnWidth(c, false);
        EXPECT_EQ(hidden.grid->ColWidths(c), shown.grid->ColWidths(c)) << "fitted display column " << c;
    }
    hidden.grid->AutoSizeCells(false, 2, 2);
    shown.grid->AutoSizeCells(false, 2, 2);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(hidden.grid->ColWidths(c), shown.grid->ColWidths(c)) << "auto sized display column " << c;
    for (int r = 0; r < kRows; ++r)
        EXPECT_EQ(hidden.grid->RowHeights(r), shown.grid->RowHeights(r)) << "auto sized row " << r;
}

// The range takes its colour and font from its base cell, as its text, also
// when the base column is hidden and its first shown cell has looks of its own.
TEST_P(ExGridHiddenMerge, TheRangeLooksAsItsBase)
{
    const int firstShownReal = GetParam().shownLeft < 2 ? GetParam().shownLeft : GetParam().shownLeft + 1;
    hidden.grid->SetColors(firstShownReal, 1, clLime);
    hidden.grid->SetFontColors(firstShownReal, 1, clBlue);
    build();
    const std::pair<ShownGrid*, int> bases[] = {{&hidden, GetParam().left}, {&shown, GetParam().shownLeft}};
    for (const auto& [g, col] : bases) {
        g->grid->SetColors(col, 1, clYellow);
        g->grid->SetFontColors(col, 1, clRed);
        g->grid->SetFontStyles(col, 1, TFontStyles{fsBold});
    }
    hidden.show();
    shown.show();
    const QImage got = hidden.paint();
    const QImage want = shown.paint();
    const TRect rect = shown.grid->CellRect(GetParam().shownLeft, 1);
    const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
    EXPECT_EQ(got.copy(area), want.copy(area));
}

// With selection on the right button a right click selects as a left click,
// in both grids alike; a check box in the hidden column plays no part.
TEST_P(ExGridHiddenMerge, ARightClickSelectsAsShown)
{
    build();
    hidden.grid->AddCheckBox(2, 3, false, false);
    for (ShownGrid* g : {&hidden, &shown})
        g->grid->MouseActions()->SetSelectOnRightClick(true);
    hidden.show();
    shown.show();
    for (int c = 0; c < 4; ++c)
        for (int r = 1; r < kRows; ++r) {
            for (ShownGrid* g : {&hidden, &shown}) {
                g->grid->SetCol(3);
                g->grid->SetRow(3);
            }
            clickBoth(c, r, Qt::RightButton);
            EXPECT_EQ(hidden.grid->Col(), shown.grid->Col()) << "right click on display cell " << c << "," << r;
            EXPECT_EQ(hidden.grid->Row(), shown.grid->Row()) << "right click on display cell " << c << "," << r;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExGridHiddenMerge, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HiddenMergeCase>& info) {
                             std::string name;
                             for (const char* s = info.param.name; *s && *s != ','; ++s)
                                 if (std::isalpha(static_cast<unsigned char>(*s)))
                                     name += *s;
                             return name + std::to_string(info.index);
                         });

} // namespace
