// The clipboard as a person reaches it in a shown grid: the shortcut keys and
// a drag of the selection grip.

#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/ServicesTestGrid.h"
#include "tests/grid/services/clipboard/ClipboardTestGrid.h"
#include "tests/support/KeyStrokes.h"

#include <QtGui/QClipboard>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace cliptest;
using servicestest::rowTexts;

namespace {

// Each test gets a fresh shown window, because the keys go through the window and reach the grid
// only while it has the focus.
class ClipboardInWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(500, 300);
        grid = new ClipGrid(window.get());
        grid->setGeometry(0, 0, 500, 300);
        // Only the top left 2 by 2 block has texts; the other cells stay blank as room for the
        // pastes.
        Fill(*grid, 4, 6, {{"1", "a"}, {"2", "b"}});
        // Four columns of 64 and six rows of 24 fit well inside 500 by 300, so a mouse can reach
        // every cell without scrolling.
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(24);
        grid->SetOptions(grid->Options() | goRangeSelect);
        grid->Navigation()->SetAllowClipboardShortCuts(true);
        window->show();
        // The show has to be processed before the focus is asked for, and the focus change before
        // the first key is sent.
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
        // Ctrl+C, for example, is Key_A + 2 and so carries character 3. The modifiers must be Ctrl
        // alone; Shift+Insert is sent with an empty text.
        const QString text = m == Qt::ControlModifier && k >= Qt::Key_A && k <= Qt::Key_Z ? QString(QChar(k - Qt::Key_A + 1))
                                                                                         : QString();
        QWindow* w = window->windowHandle();
        testsupport::SendKeyEvent(w, QEvent::KeyPress, k, m, text);
        testsupport::SendKeyEvent(w, QEvent::KeyRelease, k, m, text);
        QApplication::processEvents();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        // The position is in viewport coordinates, and buttons is the state after the event: left
        // while pressing and dragging, none on release.
        QMouseEvent event(type, at, vp()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp(), &event);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    // A child of window, which deletes it; the test must not delete it itself.
    ClipGrid* grid = nullptr;
};

} // namespace

TEST_F(ClipboardInWindow, ShortcutsCopyCutAndPaste)
{
    select(TGridRect{0, 0, 1, 1});
    key(Qt::Key_C, Qt::ControlModifier);
    // Tabs part the columns, and every row ends in CR LF, the last one too.
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("1\ta\r\n2\tb\r\n"));

    // One selected cell is enough as the target: the 2 by 2 block spreads from (2,2) to (3,3), so
    // row 3 ends in "2" and "b".
    select(TGridRect{2, 2, 2, 2});
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rowTexts(*grid, 3), (std::vector<QString>{"", "", "2", "b"}));

    select(TGridRect{1, 0, 1, 1});
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(platform::ClipboardText(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(Column(*grid, 1)[0], QString());

    // The cut texts are still on the clipboard and land in rows 4 and 5, the last two of the grid.
    // Shift+Insert must paste just as Ctrl+V does.
    select(TGridRect{0, 4, 0, 4});
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grid->Cells(0, 4), QStringLiteral("a"));
    EXPECT_EQ(grid->Cells(0, 5), QStringLiteral("b"));
}

TEST_F(ClipboardInWindow, ShortcutsDoNothingWhenSwitchedOff)
{
    grid->Navigation()->SetAllowClipboardShortCuts(false);
    // Text left by an earlier test would otherwise make the last check fail although nothing was
    // copied.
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
    // The grip sits in the lower right corner of the last selected cell, so the press lands three
    // pixels inside that corner.
    const QPoint from(c.Right - 3, c.Bottom - 3);
    const QPoint to = center(0, 4);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPoint(1, 0), Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // The selection grows with the drag from rows 0-1 to rows 0-4. The start values 1 and 2 give a
    // step of 1, so rows 2 to 4 become 3, 4 and 5, while row 5, outside the drag, stays blank.
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 0, 0, 4}));
    EXPECT_EQ(Column(*grid, 0), (std::vector<QString>{"1", "2", "3", "4", "5", ""}));
}

namespace {

// Five real columns a..e of two rows, column c hidden.
void FillLetters(TExStringGrid& g, const QString& Suffix)
{
    // The row count is left alone, so the grid must already have two rows. With the suffix "t",
    // column 2 of row 1 reads "ct1".
    g.SetColCount(5);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            g.SetCells(c, r, QString(QChar(u'a' + c)) + Suffix + QString::number(r));
    // From here on selections count shown columns while Cells, Colors and the check boxes keep the
    // real ones: shown column 2 is real column 3.
    g.HideColumn(2);
}

} // namespace

TEST_F(ClipboardInWindow, ABlockCopiedFromAWholeGridLeavesTheRestOfTheTargetAlone)
{
    TExStringGrid source;
    Fill(source, 3, 3, {{"s00", "s10", "s20"}, {"s01", "s11", "s21"}, {"s02", "s12", "s22"}});
    source.Navigation()->SetAllowFmtClipboard(true);
    // The selection covers the whole source on purpose: the paste must still treat it as a block
    // and not take over the source's size or colours.
    source.SetSelection(TGridRect{0, 0, 2, 2});
    source.CopySelectionToClipboard();

    grid->Navigation()->SetAllowFmtClipboard(true);
    grid->SetColCount(6);
    grid->SetRowCount(6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            grid->SetCells(c, r, QStringLiteral("t%1%2").arg(c).arg(r));
    grid->SetColors(0, 0, clRed);
    // The 3 by 3 block fits exactly between (3,3) and the last cell (5,5). Cell (4,5), for
    // example, gets "s12", and every cell left of or above the block keeps its "t" text.
    select(TGridRect{3, 3, 3, 3});
    key(Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Colors(0, 0), clRed);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const bool pasted = c >= 3 && r >= 3;
            EXPECT_EQ(grid->Cells(c, r), pasted ? QStringLiteral("s%1%2").arg(c - 3).arg(r - 3)
                                                : QStringLiteral("t%1%2").arg(c).arg(r))
                << c << "," << r;
        }
}

TEST_F(ClipboardInWindow, CellFormatCopyAndPasteSkipHiddenColumns)
{
    grid->Navigation()->SetAllowFmtClipboard(true);
    FillLetters(*grid, "");
    // The hidden column gets a check box and a colour, so that the checks below notice if either
    // is pasted elsewhere or lost in the cut.
    grid->AddCheckBox(2, 0, true, false);
    grid->SetColors(2, 1, clBlue);
    // the shown columns a, b, d, e
    select(TGridRect{0, 0, 3, 1});
    key(Qt::Key_C, Qt::ControlModifier);

    TExStringGrid target;
    Fill(target, 5, 2);
    target.Navigation()->SetAllowFmtClipboard(true);
    FillLetters(target, "t");
    // From this single cell the four copied columns go to the target's shown ones, real columns 0,
    // 1, 3 and 4.
    target.SetSelection(TGridRect{0, 0, 0, 0});
    target.PasteSelectionFromClipboard();
    for (int r = 0; r < 2; ++r) {
        const QString n = QString::number(r);
        EXPECT_EQ(target.Cells(0, r), "a" + n);
        EXPECT_EQ(target.Cells(1, r), "b" + n);
        EXPECT_EQ(target.Cells(2, r), "ct" + n) << "the hidden column of the target keeps its text";
        EXPECT_EQ(target.Cells(3, r), "d" + n);
        EXPECT_EQ(target.Cells(4, r), "e" + n) << "the last column travels too";
    }
    EXPECT_FALSE(target.HasCheckBox(2, 0)) << "the source's hidden check box is not handed out";

    // a cut of the same block frees the shown cells' objects only
    grid->SetColors(1, 1, clGreen);
    select(TGridRect{0, 0, 3, 1});
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(grid->HasCheckBox(2, 0));
    EXPECT_EQ(grid->Colors(2, 1), clBlue);
    EXPECT_EQ(grid->Cells(2, 0), "c0");
    EXPECT_NE(grid->Colors(1, 1), clGreen);
    EXPECT_EQ(grid->Cells(1, 1), "");
}

TEST_F(ClipboardInWindow, CopiedTextsComeBackWholeAndLinesFromOtherProgramsSplit)
{
    // Line breaks, tabs, quotes and vertical tabs are what could be mistaken for cell or row ends.
    // When adding a text, remember that a \x escape swallows every hex digit after it, so \x0B
    // must not be followed directly by a digit or a letter from a to f.
    const std::vector<QString> texts = {"x\r\ny", "say \"hi\"\r\nbye", "lone\nLF", "lone\rCR", "tab\there",
                                        "\"quoted\"", "\"", "plain", "v\x0Bt", "v\x0B\r\nt",
                                        "\x0B\nlone LF", "lone CR\r\x0B", "\r\nleads\x0B", "\"q\x0B\"",
                                        "t\x0B\tab"};
    grid->SetColCount(2);
    // Twice the rows needed, so that a text wrongly split into several rows would run into the
    // blank row just below the block instead of past the end of the grid.
    grid->SetRowCount(int(texts.size()) * 2);
    for (int r = 0; r < int(texts.size()); ++r)
        grid->SetCells(0, r, texts[size_t(r)]);
    for (bool excel : {false, true}) {
        grid->SetExcelClipboardFormat(excel);
        grid->SetMultilinecells(excel);
        // Blanked before each round, or the first round's results could pass for the second's.
        for (int r = 0; r < int(texts.size()); ++r)
            grid->SetCells(1, r, QString());
        select(TGridRect{0, 0, 0, int(texts.size()) - 1});
        key(Qt::Key_C, Qt::ControlModifier);
        select(TGridRect{1, 0, 1, 0});
        key(Qt::Key_V, Qt::ControlModifier);
        for (int r = 0; r < int(texts.size()); ++r)
            EXPECT_EQ(grid->Cells(1, r), texts[size_t(r)]) << excel << " " << r;
        EXPECT_EQ(grid->Cells(1, int(texts.size())), "") << "nothing spills past the block";
    }

    // This text comes from the writer and not from a grid copy, with bare LF line ends. Each tab
    // starts a column and each LF a row, but the LF at the end adds no third row. The Excel format
    // and multiline cells are still on from the last round.
    platform::TClipboardWriter writer;
    writer.SetText(QStringLiteral("a\tb\nc\td\n"));
    writer.Commit();
    grid->SetRowCount(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            grid->SetCells(c, r, QString());
    select(TGridRect{0, 0, 0, 0});
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rowTexts(*grid, 0), (std::vector<QString>{"a", "b"}));
    EXPECT_EQ(rowTexts(*grid, 1), (std::vector<QString>{"c", "d"}));
    EXPECT_EQ(rowTexts(*grid, 2), (std::vector<QString>{"", ""}));
}

// One check-true text pasted over a shown column of plain check boxes checks
// every box of the selection: the smart fill reads the top box at its real row
// and column, not at the shown indexes, beside a hidden row or column.
TEST_F(ClipboardInWindow, OneValueSetsTheSelectedBoxesBesideHiddenRowsAndColumns)
{
    // The hidden indexes are real ones, and -1 means nothing is hidden.
    const struct {
        const char* name;
        int hiddenRow;
        int hiddenCol;
    } cases[] = {{"nothing hidden", -1, -1}, {"a hidden row above", 1, -1}, {"a hidden column left", -1, 0},
                 {"both", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->UnHideRowsAll();
        grid->UnHideColumnsAll();
        grid->Navigation()->SetAllowSmartClipboard(true);
        // Only the box in row 5, below the selection, starts checked. The paste has to add rows 2
        // to 4, so in the end exactly the rows from 2 on are checked.
        for (int r = 0; r < 6; ++r)
            grid->AddCheckBox(2, r, r == 5, false);
        if (c.hiddenRow >= 0)
            grid->HideRow(c.hiddenRow);
        if (c.hiddenCol >= 0)
            grid->HideColumn(c.hiddenCol);
        // Selections need shown indexes. With row 0 and column 1 hidden, real cell (2,2) is shown
        // at (1,1), and shown rows 1 to 3 are real rows 2 to 4.
        const int col = grid->RealToDisplayCol(2);
        const int top = grid->RealToDisplayRow(2);
        QApplication::clipboard()->setText(grid->CheckTrue());
        select(TGridRect{col, top, col, top + 2});
        key(Qt::Key_V, Qt::ControlModifier);
        // Everything is shown again before the check, so that real and shown indexes agree while
        // the boxes are read.
        grid->UnHideRowsAll();
        grid->UnHideColumnsAll();
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(grid->IsChecked(2, r), r >= 2) << "row " << r;
    }
}
