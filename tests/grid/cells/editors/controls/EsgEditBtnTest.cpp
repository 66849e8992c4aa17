/*
 * Exercises an edit with a button, and its variant that carries a unit, by sending keys and
 * calling the button's handler directly. The unit menu is modal, so ModalSeams supplies the pick
 * and records what was shown. The room left for the text is checked as plain arithmetic, without a
 * widget.
 */
#include "grid/cells/editors/controls/EsgEditBtn.h"

#include "platform/ui/window/ModalSeams.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using uitest::sendKey;

// A value that cannot be split leaves both the text and the unit alone, which is why each case
// starts from "old" and "mm". That holds for "mm5mm" too: it does end in a unit, but the same unit
// also stands at its start.
TEST(EsgUnitEditBtn, TextAndUnitSplitsAtAUnitEndingTheValue)
{
    const struct {
        const char* value;
        const char* text;
        const char* unit;
    } cases[] = {
        {"12cm", "12", "cm"},
        {"12", "old", "mm"},
        {"mm5mm", "old", "mm"},
        {"7mm", "7", "mm"},
    };
    for (const auto& c : cases) {
        TEsgUnitEditBtn edit;
        edit.Units().Add("mm");
        edit.Units().Add("cm");
        edit.SetText("old");
        edit.SetUnitID("mm");
        edit.SetTextAndUnit(c.value);
        EXPECT_EQ(edit.Text(), c.text) << c.value;
        EXPECT_EQ(edit.UnitID(), c.unit) << c.value;
        // Reading back joins the two parts, so a refused value gives "oldmm".
        EXPECT_EQ(edit.TextAndUnit(), QString(c.text) + c.unit) << c.value;
    }
}

TEST(EsgUnitEditBtn, MenuOfUnitsReportsAnotherUnitOnce)
{
    platform::ModalSeams seams;
    TEsgUnitEditBtn edit;
    edit.Units().Add("mm");
    edit.Units().Add("cm");
    edit.SetUnitID("mm");
    edit.resize(100, 22);
    QStringList changes;
    edit.OnUnitChanged = [&](TObject*, const QString& unit) { changes << unit; };
    // Ids count from 1 in the order the units were added, and 0 closes the menu without a pick.
    // From "mm", the first 2 reports "cm", the second changes nothing and stays silent, and 1
    // reports "mm".
    for (int id : {2, 2, 1, 0}) {
        // The pick has to be set beforehand, because the click shows the menu and handles its
        // answer in the same call.
        seams.PickMenuItem(id);
        edit.ButtonClick(&edit);
    }
    EXPECT_EQ(changes, QStringList({"cm", "mm"}));
    EXPECT_EQ(edit.UnitID(), "mm") << "closing without a pick keeps the unit";
    ASSERT_EQ(seams.Shown().size(), 4u);
    const platform::ShownModal& menu = seams.Shown().front();
    EXPECT_EQ(menu.kind, platform::ModalKind::PopupMenu);
    EXPECT_EQ(menu.items, QStringList({"mm", "cm"}));
    // The menu opens at the edit's bottom edge, 15 pixels in from the right.
    EXPECT_EQ(menu.screenPoint, edit.mapToGlobal(QPoint(100 - 15, 22)));
}

TEST(EsgEditBtn, F4ClicksTheButtonOnlyWithoutCtrlOrAlt)
{
    TEsgEditBtn edit;
    int clicks = 0;
    TObject* sender = nullptr;
    edit.OnClickBtn = [&](TObject* s) {
        ++clicks;
        sender = s;
    };
    sendKey(&edit, Qt::Key_F4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, &edit);
    sendKey(&edit, Qt::Key_F4, Qt::ControlModifier);
    sendKey(&edit, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

// Turning the editor off blocks changes to the text, not the control: F4 still reaches the click
// handler.
TEST(EsgEditBtn, DisabledEditorRefusesTypingAndPasteButKeepsItsButton)
{
    TEsgEditBtn edit;
    edit.SetText("a");
    edit.SetEditorEnabled(false);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QApplication::sendEvent(&edit, &typed);
    edit.PasteFromClipboard();
    // Without a selection, cutting would have nothing to remove and the check would prove nothing.
    edit.selectAll();
    edit.CutToClipboard();
    EXPECT_EQ(edit.Text(), "a");
    int clicks = 0;
    edit.OnClickBtn = [&](TObject*) { ++clicks; };
    sendKey(&edit, Qt::Key_F4);
    EXPECT_EQ(clicks, 1);
}

// The 18-pixel button and 5 more take the right edge from 100 to 77. A unit 20 wide takes another
// 23, down to 54. The last argument moves the left edge between 3 and 1.
TEST(EsgEditBtn, FormattingRectLeavesRoomForButtonAndUnit)
{
    EXPECT_EQ(EditBtnFormattingRect(100, 20, 18, 20, true).Right, 54);
    EXPECT_EQ(EditBtnFormattingRect(100, 20, 18, 0, true).Right, 77);
    EXPECT_EQ(EditBtnFormattingRect(100, 20, 18, 20, true).Left, 1);
    EXPECT_EQ(EditBtnFormattingRect(100, 20, 18, 20, false).Left, 3);
    EXPECT_EQ(EditBtnFormattingRect(100, 20, 18, 20, false).Bottom, 21);
}

}  // namespace
