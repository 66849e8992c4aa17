#include "platform/ui/controls/tree/CheckTreeView.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QIcon>
#include <QtWidgets/QTreeWidgetItemIterator>

namespace {

// A node that owns its record and remembers the check state last reported,
// so that a change of the toolkit's item can be told from a repaint.
class RecordNode : public QTreeWidgetItem {
 public:
  static constexpr int Type = QTreeWidgetItem::UserType + 17;
  explicit RecordNode(std::unique_ptr<TTreeNodeRecord> data) : QTreeWidgetItem(Type), record(std::move(data)) {}
  std::unique_ptr<TTreeNodeRecord> record;
  Qt::CheckState reported = Qt::Unchecked;
};

RecordNode* AsRecordNode(const QTreeWidgetItem* node) {
  return node && node->type() == RecordNode::Type ? static_cast<RecordNode*>(const_cast<QTreeWidgetItem*>(node))
                                                  : nullptr;
}

}  // namespace

TTreeNodeRecord::~TTreeNodeRecord() = default;

TCheckTreeView::TCheckTreeView(QWidget* parent) : TTreeView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { itemStateChanged(item); });
}

TCheckTreeView::~TCheckTreeView() = default;

QTreeWidgetItem* TCheckTreeView::AddNode(QTreeWidgetItem* parent, std::unique_ptr<TTreeNodeRecord> data) {
  const QScopedValueRollback quiet(quiet_, true);
  auto* node = new RecordNode(std::move(data));
  // In place first, so that the handlers can tell where the node is.
  if (parent)
    parent->addChild(node);
  else
    addTopLevelItem(node);
  TTreeNodeInit init;
  if (OnInitNode) OnInitNode(this, node, *node->record, init);
  if (init.CheckBox) {
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(0, init.State);
    node->reported = init.State;
    // The parent follows its ticked children once it has one with a box.
    if (HasCheckBox(parent)) parent->setFlags(parent->flags() | Qt::ItemIsAutoTristate);
  } else {
    node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
  }
  if (OnGetText) node->setText(0, OnGetText(this, node, *node->record));
  const int image = OnGetImageIndex ? OnGetImageIndex(this, node) : -1;
  if (image >= 0 && image < Images().size()) node->setIcon(0, Images()[image]);
  return node;
}

TTreeNodeRecord* TCheckTreeView::NodeData(const QTreeWidgetItem* node) {
  const RecordNode* own = AsRecordNode(node);
  return own ? own->record.get() : nullptr;
}

int TCheckTreeView::Level(const QTreeWidgetItem* node) {
  int level = -1;
  for (; node; node = node->parent()) ++level;
  return level;
}

bool TCheckTreeView::HasCheckBox(const QTreeWidgetItem* node) {
  return node && (node->flags() & Qt::ItemIsUserCheckable) && node->data(0, Qt::CheckStateRole).isValid();
}

Qt::CheckState TCheckTreeView::CheckState(const QTreeWidgetItem* node) {
  return HasCheckBox(node) ? node->checkState(0) : Qt::Unchecked;
}

void TCheckTreeView::SetCheckState(QTreeWidgetItem* node, Qt::CheckState state) {
  if (!HasCheckBox(node)) return;
  const QScopedValueRollback quiet(quiet_, true);
  node->setCheckState(0, state);
}

QList<QTreeWidgetItem*> TCheckTreeView::SelectedNodes() const {
  QList<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItemIterator it(const_cast<TCheckTreeView*>(this), QTreeWidgetItemIterator::Selected); *it; ++it)
    nodes << *it;
  return nodes;
}

void TCheckTreeView::itemStateChanged(QTreeWidgetItem* item) {
  // The toolkit does not always announce a parent whose state follows its
  // children (ticking it again when it was ticked before), so the ancestors
  // are looked at with every change.
  for (QTreeWidgetItem* at = item; at; at = at->parent()) {
    RecordNode* node = AsRecordNode(at);
    if (!node || !HasCheckBox(node)) continue;
    const Qt::CheckState state = node->checkState(0);
    if (state == node->reported) continue;
    node->reported = state;
    if (!quiet_ && state != Qt::PartiallyChecked && OnChecked) OnChecked(this, node);
  }
}
