// The editors of form controls in cell markup: where they stand, what they
// show, what they write back, and Tab and Enter in them.

#include "grid/cells/editors/ControlEditors.h"
#include "grid/engine/ExGrid.h"
#include "platform/core/text/StringList.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/grid/cells/GridInWindow.h"
#include "tests/support/QtPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// The check box stands between the two edits so that a walk from e1 to e2 has something to pass
// over, and the values differ so that a replacement of "one" touches e1 alone.
const QString twoEdits = QStringLiteral("Name <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"one\" WIDTH=\"60\"> "
                                        "<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\"> "
                                        "<CONTROL TYPE=\"EDIT\" ID=\"e2\" VALUE=\"two\" WIDTH=\"60\">");

class ControlEditors : public GridInWindow {
protected:
    QStringList log;

    void SetUp() override
    {
        MakeGrid(500, 450);
        grid->SetColWidths(1, 300);
        grid->SetRowHeights(1, 40);
        // The callback brings the row before the column, but the log writes the column first:
        // "done column,row id type value". The three texts go in with one arg call, so a percent
        // sign in a value is not taken for a place marker.
        grid->OnControlEditDone = [this](TObject*, int r, int c, const QString& id, const QString& type,
                                         const QString& value) {
            log << QString("done %1,%2 %3 %4 %5").arg(c).arg(r).arg(id, type, value);
        };
        ShowWindow();
        grid->SetCol(1);
        grid->SetRow(1);
    }
    // Opens the editor directly on cell (1, 1) for a control "x" in a fixed rectangle 100 wide and
    // 24 high, without markup in the cell unless a text is given. The expected positions in the
    // tests are derived from this rectangle.
    void Open(const QString& type, const QString& value, const QString& text = QString())
    {
        grid->ShowCellControlEditor(text, type, 1, 1, 1, TRect{10, 20, 110, 44}, value, "x");
    }
};

TEST_F(ControlEditors, TheEditStandsInTheControlAndHidesAPassword)
{
    const struct {
        const char* type;
        QChar password;
    } cases[] = {{"EDIT", QChar()}, {"PASSWORD", QChar(u'*')}};
    for (const auto& c : cases) {
        Open(c.type, "secret");
        TControlEdit* editor = grid->ControlEdit();
        ASSERT_TRUE(editor->isVisible());
        // From the rectangle 10, 20, 110, 44 the edit starts 1 to the right and 8 down, and is 4
        // narrower and 10 less high: 100 - 4 = 96 and 24 - 10 = 14.
        EXPECT_EQ(editor->geometry(), QRect(11, 28, 96, 14));
        EXPECT_EQ(editor->PasswordChar(), c.password);
        EXPECT_EQ(editor->echoMode(), c.password.isNull() ? QLineEdit::Normal : QLineEdit::Password);
        EXPECT_EQ(editor->Text(), "secret");
        grid->EndCellControlEdit();
        EXPECT_FALSE(editor->isVisible());
    }
    // A button has no text to edit, so asking for its editor must leave the grid outside control
    // editing.
    grid->ShowCellControlEditor(QString(), "BUTTON", 1, 1, 1, TRect{10, 20, 110, 44}, "b", "x");
    EXPECT_FALSE(grid->CtrlEditing());
}

TEST_F(ControlEditors, AComboValueOutsideItsItemsShowsAsTextAndEachControlHasOnlyItsOwnItems)
{
    // The items are built from the control's id, a1 and a2 or b1 and b2, so that items left over
    // from another control show up by name.
    grid->OnControlComboList = [](TObject*, int, int, const QString& id, const QString&, const QString&,
                                  TStringList* values, bool&, int& dropCount) {
        EXPECT_EQ(dropCount, 8);
        values->Add(id + "1");
        values->Add(id + "2");
    };
    grid->ShowCellControlEditor(QString(), "COMBO", 1, 1, 1, TRect{10, 20, 110, 44}, "other", "a");
    TControlCombo* combo = grid->ControlCombo();
    EXPECT_TRUE(grid->CtrlEditing()) << log.join(";").toStdString();
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->Style(), csDropDown);
    EXPECT_EQ(combo->Text(), "other");
    // "other" is neither a1 nor a2: the text is shown, yet no item counts as chosen.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->ItemHeight(), 16);
    EXPECT_EQ(combo->DropHeight(), 160);
    // The combo is placed differently from the edit: 1 to the left of the rectangle and 4 below
    // its top, with the full width of 110 - 10 = 100.
    EXPECT_EQ(combo->x(), 9);
    EXPECT_EQ(combo->y(), 24);
    EXPECT_EQ(combo->width(), 100);
    grid->EndCellControlEdit();

    grid->ShowCellControlEditor(QString(), "COMBO", 1, 1, 1, TRect{10, 20, 110, 44}, "b2", "b");
    // The same combo object serves the second control, so the whole list is compared: a1 and a2
    // must be gone, not merely followed by the new items.
    EXPECT_EQ(combo->Items().ToStringList(), (QStringList{"b1", "b2"}));
    EXPECT_EQ(combo->ItemIndex(), 1);
    grid->EndCellControlEdit();
}

// A combo control's length limit takes a character whole or not at all: a
// character outside the basic plane or a letter with its accent that does
// not fit is left out, not cut in half.
TEST_F(ControlEditors, AComboControlsLengthLimitTakesWholeCharacters)
{
    // With "ab" held, a limit of 3 leaves room for one code unit. The emoji is a surrogate pair
    // and the accented letter is "e" plus a combining accent, so each needs two.
    const QString cell = QStringLiteral("<CONTROL TYPE=\"COMBO\" ID=\"a\" VALUE=\"ab\" MAXLEN=\"3\">");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString eAcute = QString::fromUtf8("e\xCC\x81");
    const struct {
        QString entered;
        QString expected;
    } cases[] = {{emoji, "ab"}, {eAcute, "ab"}, {"c", "abc"}, {"cd", "ab"}};
    for (const auto& c : cases) {
        grid->ShowCellControlEditor(cell, "COMBO", 1, 1, 1, TRect{10, 20, 110, 44}, "ab", "a");
        TControlCombo* combo = grid->ControlCombo();
        ASSERT_TRUE(combo->lineEdit());
        // Puts the caret at the end without a selection, so that the insertion adds to "ab" and
        // does not replace it.
        combo->lineEdit()->end(false);
        combo->lineEdit()->insert(c.entered);
        EXPECT_EQ(combo->Text(), c.expected) << c.entered.toStdString();
        grid->EndCellControlEdit();
    }
}

TEST_F(ControlEditors, TabWalksTheEditableControlsAndOnlyTheEditedValueChanges)
{
    grid->SetCells(1, 1, twoEdits);
    // An empty id starts the walk before the first control, so e1 opens.
    ASSERT_TRUE(grid->FocusNextCellControl(1, 1, QString()));
    TControlEdit* editor = grid->ControlEdit();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Text(), "one");
    platform::SaveScreenshot(*window, "form_control_editor");
    editor->selectAll();
    QTest::keyClicks(editor, "uno");
    QTest::keyClick(editor, Qt::Key_Tab);
    QString expected = twoEdits;
    expected.replace("\"one\"", "\"uno\"");
    // Comparing the whole markup shows that the other attributes, the check box and the second
    // edit came through the write-back untouched.
    EXPECT_EQ(grid->Cells(1, 1), expected);
    ASSERT_TRUE(editor->isVisible());  // now over e2: the check box is passed over
    EXPECT_EQ(editor->Text(), "two");
    QTest::keyClick(editor, Qt::Key_Tab);  // no further control: the grid takes the focus
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->Cells(1, 1), expected);
    // Leaving e2 is reported as well, although its value was not changed.
    EXPECT_EQ(log, (QStringList{"done 1,1 e1 EDIT uno", "done 1,1 e2 EDIT two"}));
}

TEST_F(ControlEditors, EnterEndsTheEditAndGivesTheFocusToTheGrid)
{
    grid->SetCells(1, 1, twoEdits);
    // The id names the control to go on from, not the one to open: after e1 comes the check box,
    // which is passed over, and then e2.
    grid->FocusNextCellControl(1, 1, "e1");
    TControlEdit* editor = grid->ControlEdit();
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, "deux");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    // Both values are checked, so that a write to the wrong control of the cell would be noticed.
    EXPECT_TRUE(grid->Cells(1, 1).contains("ID=\"e2\" VALUE=\"deux\""));
    EXPECT_TRUE(grid->Cells(1, 1).contains("ID=\"e1\" VALUE=\"one\""));
}

}  // namespace
