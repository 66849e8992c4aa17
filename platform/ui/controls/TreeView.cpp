/*
 * Wraps QTreeWidget so that its signals come out as the OnClick and OnChange callbacks and its
 * nodes carry extra values. AddChild stores the image index and the object pointer in the node's
 * own item data, so the static readers need just the node and the tree keeps no second table to
 * hold in step. Colours and the look of the selection go through the widget's palette. Right
 * clicks are kept from the base class and answered in contextMenuEvent.
 */
#include "platform/ui/controls/TreeView.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>

#include "platform/ui/paint/Colors.h"
#include "platform/ui/window/PopupMenu.h"

namespace {

// Both roles are used on column 0. They must stay distinct, or AddChild's second setData would
// overwrite the first.
constexpr int ImageRole = Qt::UserRole;
constexpr int DataRole = Qt::UserRole + 1;

}  // namespace

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent), platform::TControl(*this, clWindow) {
  resize(121, 97);
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) {
    if (OnClick) OnClick(this);
  });
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    if (OnChange) OnChange(this);
  });
}

TTreeView::~TTreeView() = default;

// AddChild copies an icon into the node, so a new list serves nodes added from then on. Set the
// images before filling the tree.
void TTreeView::SetImages(const QList<QIcon>& images) { images_ = images; }

const QList<QIcon>& TTreeView::Images() const { return images_; }

QTreeWidgetItem* TTreeView::AddChild(QTreeWidgetItem* parent, const QString& text, int imageIndex, TObject* data) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  node->setText(0, text);
  node->setData(0, ImageRole, imageIndex);
  // The cast to void* starts from TObject*, and Data casts back to that same type. Storing the
  // address of a derived class instead could yield a wrong pointer under multiple inheritance.
  node->setData(0, DataRole, QVariant::fromValue(static_cast<void*>(data)));
  // An index outside the list gives no icon but is still stored: with three images, 3 shows none
  // and ImageIndex returns 3.
  if (imageIndex >= 0 && imageIndex < images_.size()) node->setIcon(0, images_[imageIndex]);
  return node;
}

int TTreeView::ImageIndex(const QTreeWidgetItem* node) {
  return node ? node->data(0, ImageRole).toInt() : -1;
}

TObject* TTreeView::Data(const QTreeWidgetItem* node) {
  return node ? static_cast<TObject*>(node->data(0, DataRole).value<void*>()) : nullptr;
}

TColor TTreeView::NodeColor(const QTreeWidgetItem* node) {
  return FromQColor(node->foreground(0).color());
}

void TTreeView::SetNodeColor(QTreeWidgetItem* node, TColor color) {
  node->setForeground(0, QBrush(ToQColor(color)));
}

QTreeWidgetItem* TTreeView::Selected() const { return currentItem(); }

void TTreeView::SetSelected(QTreeWidgetItem* node) { setCurrentItem(node); }

void TTreeView::Clear() { clear(); }

void TTreeView::ApplyColor(TColor color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(color));
  setPalette(p);
}

void TTreeView::SetShowRoot(bool show) { setRootIsDecorated(show); }

void TTreeView::SetHideSelection(bool hide) {
  QPalette p = palette();
  // A fresh palette carries none of this tree's changes, so hiding can undo an earlier call that
  // copied the active colours into the inactive group. Highlight and text colour change together
  // to stay readable.
  const QPalette active = QPalette();
  p.setColor(QPalette::Inactive, QPalette::Highlight,
             hide ? active.color(QPalette::Inactive, QPalette::Highlight) : p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             hide ? active.color(QPalette::Inactive, QPalette::HighlightedText)
                  : p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

TPopupMenu* TTreeView::PopupMenu() const { return popupMenu_; }

// The pointer is kept without ownership: the tree does not delete the menu.
void TTreeView::SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

void TTreeView::mousePressEvent(QMouseEvent* event) {
  // The menu acts on the selection the user made before; a right click must not move it.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void TTreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (!popupMenu_) {
    QTreeWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
  popupMenu_->Popup(event->globalPos());
}
