/*
 * Sends mouse clicks to a tree's viewport, either on a node's check box or near the right end of
 * its row. Both ways scroll to the node first, then take its rectangle, since scrolling moves it.
 */
#pragma once

// Clicks on the check box of a tree node, where the tree's style puts it.

#include "tests/support/MouseClicks.h"

#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTreeWidget>

namespace treetest {

inline QPoint CheckBoxCentre(QTreeWidget& tree, QTreeWidgetItem* node)
{
    tree.scrollToItem(node);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = tree.visualItemRect(node);
    // The features must match what the node shows, because the style places the box according to
    // the text and icon beside it.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = node->text(0);
    if (!node->icon(0).isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    return tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree).center();
}

inline void ClickCheckBox(QTreeWidget& tree, QTreeWidgetItem* node)
{
    testsupport::Click(tree.viewport(), CheckBoxCentre(tree, node));
}

// A click on the node's text, with modifiers held.
inline void ClickNode(QTreeWidget& tree, QTreeWidgetItem* node, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    tree.scrollToItem(node);
    const QRect r = tree.visualItemRect(node);
    // Four pixels in from the right edge, away from the check box and icon at the left.
    const QPoint at(r.right() - 4, r.center().y());
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // On release the left button is already up, so the set of held buttons is empty.
        QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        QApplication::sendEvent(tree.viewport(), &event);
    }
    QApplication::processEvents();
}

} // namespace treetest
