// The editors of fixed cells: Enter does nothing, leaving ends the edit, a
// refused value keeps the editor and leaves the cell alone; the combo takes
// the values OnFixedEdit gives.

#include "grid/cells/editors/GridTransEdit.h"
#include "grid/engine/ExGrid.h"
#include "platform/core/text/StringList.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

// Edits header cells through ShowFixedCellEditor and ends the edit by taking the focus away or
// hiding the window. A text edit opens by default, and OnFixedEdit can ask for a combo instead and
// fill its list. On leaving, the value passes OnCellValidate and goes into the cell, followed by
// OnEditingDone; a refusal brings the focus back to the editor. The fixture writes both change and
// done events to one log, so tests can check their order, and it supplies a second line edit as
// the place for the focus to go.
class GridTransEdit : public GridInWindow {
protected:
    QLineEdit* other = nullptr;
    QStringList log;

    void SetUp() override
    {
        MakeGrid(400, 300);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 220, 100, 20);
        grid->SetCells(2, 0, "Header");
        grid->OnEditingDone = [this](TObject*) { log << "done"; };
        grid->OnEditChange = [this](TObject*, int c, int r, const QString& v) {
            log << QString("change %1,%2 %3").arg(c).arg(r).arg(v);
        };
        ShowWindow();
    }
    // Ends the edit as a click elsewhere would. The events are processed before returning, so
    // checks made after it see the settled state, including a focus handed back after a refusal.
    void LeaveEditor()
    {
        other->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(GridTransEdit, EnterDoesNothingAndLeavingWritesTheCell)
{
    grid->ShowFixedCellEditor(2, 0);
    TGridTransEdit* editor = grid->EditTrans();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Text(), "Header");
    const TRect cell = grid->CellRect(2, 0);
    // The editor sits one pixel inside the cell on every side, so the width and height each shrink
    // by 2.
    EXPECT_EQ(editor->geometry(), QRect(cell.Left + 1, cell.Top + 1, cell.Width() - 2, cell.Height() - 2));
    // With everything selected, typing replaces "Header" instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "Name");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(grid->Cells(2, 0), "Header");
    LeaveEditor();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(grid->Cells(2, 0), "Name");
    // Searched for rather than compared by position, because the log may hold other changes from
    // the typing; only "done" has a fixed place, at the end.
    EXPECT_TRUE(log.contains("change 2,0 Name"));
    EXPECT_EQ(log.last(), "done");
}

TEST_F(GridTransEdit, ARefusedValueKeepsTheFocusAndLeavesTheCellUnchanged)
{
    grid->OnCellValidate = [](TObject*, int, int, QString&, bool& valid) { valid = false; };
    grid->ShowFixedCellEditor(2, 0);
    TGridTransEdit* editor = grid->EditTrans();
    editor->selectAll();
    QTest::keyClicks(editor, "Refused");
    LeaveEditor();
    EXPECT_TRUE(editor->isVisible());
    // The focus had gone to the other edit, so having it here means that the refusal took it back.
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(grid->Cells(2, 0), "Header");
    EXPECT_FALSE(log.contains("done"));
    grid->ShowFixedCellEditor(3, 0);  // the open editor refuses again: nothing moves
    EXPECT_EQ(editor->Col(), 2);
}

TEST_F(GridTransEdit, TheComboTakesTheValuesAndKindOfOnFixedEdit)
{
    grid->OnFixedEdit = [](TObject*, int, int, TGridFixedCellEditor& kind, TStringList* values) {
        kind = fceComboList;
        values->Add("One");
        values->Add("Header");
    };
    grid->ShowFixedCellEditor(2, 0);
    TGridTransCombo* combo = grid->ComboTrans();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_FALSE(grid->EditTrans()->isVisible());
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->Items().ToStringList(), (QStringList{"One", "Header"}));
    // The list opens on the entry equal to the cell's text: "Header" is the second value, index 1.
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetItemIndex(0);
    LeaveEditor();
    EXPECT_EQ(grid->Cells(2, 0), "One");
}

}  // namespace

namespace {

// A header cell being edited when its window hides keeps what was typed, as
// the cell editors do; the combo's pick the same.
TEST_F(GridTransEdit, TheWindowHidingStoresTheHeaderEdit)
{
    grid->ShowFixedCellEditor(2, 0);
    TGridTransEdit* editor = grid->EditTrans();
    editor->selectAll();
    QTest::keyClicks(editor, "Typed");
    // Hides the window with the editor still focused, so no LeaveEditor call is involved in
    // storing the text.
    window->hide();
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(2, 0), "Typed");
    EXPECT_EQ(log.last(), "done");

    // The window is shown again for the combo half, which starts from the "Typed" stored by the
    // first half.
    ShowWindow();
    grid->OnFixedEdit = [](TObject*, int, int, TGridFixedCellEditor& kind, TStringList* values) {
        kind = fceComboList;
        values->Add("One");
        values->Add("Typed");
    };
    grid->ShowFixedCellEditor(2, 0);
    grid->ComboTrans()->SetItemIndex(0);
    window->hide();
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(2, 0), "One");
}

}  // namespace
