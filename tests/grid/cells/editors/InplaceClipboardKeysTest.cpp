// The clipboard keys of the inplace edit: Ctrl+Insert and Shift+Delete are
// Ctrl+C and Ctrl+X with their events, and copy lines as Ctrl+C does.

#include "grid/engine/ExGrid.h"
#include "platform/grid/InplaceEdit.h"
#include "tests/grid/cells/GridInWindow.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// Runs four key combinations over one table and expects each pair to have the same effect: one
// event, the whole text on the clipboard, and an emptied editor only for the cut. The fixture logs
// the grid's copy and cut events, and its helper brings the editor to the state that every row
// needs, open with all text selected.
class InplaceClipboardKeys : public GridInWindow {
protected:
    QStringList events;

    void SetUp() override
    {
        MakeGrid(400, 300);
        grid->SetColWidths(1, 150);
        grid->SetRowHeights(1, 40);
        // The flag is left untouched, so the grid goes on with its own copy after the event.
        grid->OnClipboardCopy = [this](TObject*, bool&) { events << "copy"; };
        grid->OnClipboardCut = [this](TObject*, bool&) { events << "cut"; };
        ShowWindow();
    }
    void OpenAllSelected(const QString& text)
    {
        grid->SetCells(1, 1, text);
        grid->MoveToCell(1, 1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        // A failure here leaves only this helper, not the test that called it.
        ASSERT_TRUE(EditorShown());
        QTest::keyClick(Editor()->Body(), Qt::Key_A, Qt::ControlModifier);
    }
};

TEST_F(InplaceClipboardKeys, TheInsertAndDeleteKeysCopyAndCutAsTheLetterKeys)
{
    const QString lines = QStringLiteral("one\r\ntwo");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* event;
        bool cuts;
    } cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "copy", false},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "copy", false},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "cut", true},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "cut", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Without this, the text left by the row before would satisfy the clipboard check even if
        // the key did nothing.
        QApplication::clipboard()->clear();
        OpenAllSelected(lines);
        QTest::keyClick(Editor()->Body(), c.key, c.mods);
        // Comparing the whole list also rules out a second event or one of the other kind.
        EXPECT_EQ(events, QStringList{c.event});
        EXPECT_EQ(QApplication::clipboard()->text(), lines) << "lines end as the cell's do";
        EXPECT_EQ(Editor()->text(), c.cuts ? QString() : lines);
        // Closes the editor without storing, so the next row can open it afresh.
        QTest::keyClick(Editor()->Body(), Qt::Key_Escape);
    }
}

}  // namespace
