// Pop-up menus with separators and disabled items, opened by a right click on
// a tree, and the tree's change event.

#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/TreeView.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/PopupMenu.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// A right click as the desktop delivers it: press, the context menu request, release.
void RightClick(QWidget* widget, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // An event sent straight to a widget skips the window handling that turns a right press into a
    // menu request, so the request is sent by hand.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &menu);
    // The buttons argument is the state after the event, so the press lists the right button as
    // held and the release lists none.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

// A menu of four entries whose handlers add the Name of the picked item to picked. The handlers
// hold this, so the fixture must stay where it was built and outlive each Popup call.
struct MenuFixture {
    explicit MenuFixture(QWidget* owner) : menu(owner)
    {
        copy = menu.Add(QStringLiteral("Copy1"), QStringLiteral("Copy"));
        paste = menu.Add(QStringLiteral("Paste1"), QStringLiteral("Paste"));
        menu.AddLine();
        remove = menu.Add(QStringLiteral("Delete1"), QStringLiteral("Delete"));
        paste->Enabled = false;
        for (TMenuItem* item : {copy, paste, remove})
            item->OnClick = [this](TObject* sender) { picked << static_cast<TMenuItem*>(sender)->Name; };
    }
    TPopupMenu menu;
    TMenuItem* copy;
    TMenuItem* paste;
    TMenuItem* remove;
    QStringList picked;
};

TEST(PopupMenu, RecordsItemsSeparatorsAndStatesAndRunsOnlyAPickableItem)
{
    QWidget owner;
    MenuFixture f(&owner);
    platform::ModalSeams seams;
    // Ids count the entries from 1 with the separator included, so Delete is 4, not 3. Id 2 is the
    // disabled Paste, 3 the separator, and 0 and 9 match no entry.
    const struct {
        int id;
        const char* picked; // empty: nothing runs
    } cases[] = {{1, "Copy1"}, {2, ""}, {3, ""}, {4, "Delete1"}, {0, ""}, {9, ""}};
    for (const auto& c : cases) {
        f.picked.clear();
        seams.PickMenuItem(c.id);
        f.menu.Popup(QPoint(40, 50));
        EXPECT_EQ(f.picked.join(QString()), QString::fromLatin1(c.picked)) << "id " << c.id;
    }
    const platform::ShownModal& shown = seams.Shown().back();
    EXPECT_EQ(shown.kind, platform::ModalKind::PopupMenu);
    EXPECT_EQ(shown.items, QStringList({"Copy", "Paste", "-", "Delete"}));
    EXPECT_EQ(shown.itemsEnabled, QList<bool>({true, false, false, true}));
    EXPECT_EQ(shown.screenPoint, QPoint(40, 50));
    // Enabling Paste after earlier showings must count at the next Popup, so the same id 2 now
    // runs its handler.
    f.paste->Enabled = true;
    seams.PickMenuItem(2);
    f.menu.Popup(QPoint());
    EXPECT_EQ(f.picked.last(), "Paste1");
}

TEST(TreeView, RightClickOpensItsMenuAtThePointerAndKeepsTheSelection)
{
    TForm form;
    TTreeView tree(&form);
    tree.SetBounds(0, 0, 200, 200);
    QTreeWidgetItem* root = tree.AddChild(nullptr, QStringLiteral("Root"), -1, nullptr);
    QTreeWidgetItem* first = tree.AddChild(root, QStringLiteral("First"), -1, nullptr);
    QTreeWidgetItem* second = tree.AddChild(root, QStringLiteral("Second"), -1, nullptr);
    // Children of a collapsed item have no visible rectangle, and the click point below is taken
    // from one.
    root->setExpanded(true);
    form.show();
    int changes = 0;
    tree.OnChange = [&](TObject*) { ++changes; };
    tree.SetSelected(first);
    EXPECT_EQ(changes, 1) << "a selection from code is a change too";

    MenuFixture f(&tree);
    tree.SetPopupMenu(&f.menu);
    platform::ModalSeams seams;
    seams.PickMenuItem(4);
    // visualItemRect answers in viewport coordinates, which is why the events go to the viewport
    // rather than the tree.
    const QPoint at = tree.visualItemRect(second).center();
    RightClick(tree.viewport(), at);
    EXPECT_EQ(f.picked, QStringList({"Delete1"}));
    EXPECT_EQ(tree.Selected(), first);
    EXPECT_EQ(changes, 1);
    ASSERT_FALSE(seams.Shown().empty());
    EXPECT_EQ(seams.Shown().back().screenPoint, tree.viewport()->mapToGlobal(at));

    // The same point with the left button does select Second, so the right click above was on that
    // item and still left the selection alone.
    QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &press);
    EXPECT_EQ(tree.Selected(), second);
    EXPECT_EQ(changes, 2);
}

TEST(ComboBox, DroppedListTakesItsWidthAndOpensRightAlignedWhenAsked)
{
    TForm form;
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    TComboBox box(&form, csDropDownList);
    box.SetBounds(250, 20, 120, 21);
    box.Items().Add(QStringLiteral("A rather long item text that needs room"));
    form.show();
    EXPECT_EQ(box.DropDownWidth(), 120) << "never narrower than the box";
    box.SetDropDownWidth(300);
    EXPECT_EQ(box.DropDownWidth(), 300);
    for (const bool right : {false, true}) {
        box.SetDropDownRightAligned(right);
        box.showPopup();
        QApplication::processEvents();
        // Read while the list is still open, because hidePopup comes before the checks.
        const QRect dropped = box.DroppedRect();
        box.hidePopup();
        ASSERT_TRUE(dropped.isValid());
        EXPECT_GE(dropped.width(), 300);
        const int boxLeft = box.mapToGlobal(QPoint(0, 0)).x();
        // Right edges are compared as x plus width, since QRect::right() is one less. A list 300
        // wide under the box 120 wide then starts 180 to the left of it.
        if (right)
            EXPECT_EQ(dropped.x() + dropped.width(), boxLeft + box.width());
        else
            EXPECT_NE(dropped.x() + dropped.width(), boxLeft + box.width());
    }
}

} // namespace
