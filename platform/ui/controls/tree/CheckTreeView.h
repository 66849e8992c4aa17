#pragma once

#include "platform/ui/controls/TreeView.h"

#include <functional>
#include <memory>

class TCheckTreeView;

// The data record a node of a TCheckTreeView owns; freeing the node frees it.
class TTreeNodeRecord {
 public:
  virtual ~TTreeNodeRecord();
};

// What the initialising handler decides for a new node.
struct TTreeNodeInit {
  bool CheckBox = false;
  Qt::CheckState State = Qt::Unchecked;
};

// A tree view whose nodes each own a data record, with check boxes, several
// nodes selectable at once (Ctrl and Shift) and tri-state tracking: a node
// whose children have check boxes shows checked, unchecked or partly checked
// from them, and ticking it ticks them all.
//
// A node is made whole at once: AddNode runs OnInitNode (which fills the
// record and chooses the check box), then asks OnGetText and OnGetImageIndex
// for its caption and image (the same image selected or not). Nothing is asked
// again later, so a node never reads what its record was made from after it
// was added. OnChecked runs for every node whose check state the user turns
// to checked or unchecked (also a child ticked along with its parent, or a
// parent whose last child the user ticked); setting states from code raises
// nothing.
class TCheckTreeView : public TTreeView {
 public:
  using TInitNodeEvent = std::function<void(TCheckTreeView* Sender, QTreeWidgetItem* Node, TTreeNodeRecord& Data,
                                            TTreeNodeInit& Init)>;
  using TGetTextEvent =
      std::function<QString(TCheckTreeView* Sender, QTreeWidgetItem* Node, const TTreeNodeRecord& Data)>;
  using TGetImageEvent = std::function<int(TCheckTreeView* Sender, QTreeWidgetItem* Node)>;
  using TCheckedEvent = std::function<void(TCheckTreeView* Sender, QTreeWidgetItem* Node)>;

  explicit TCheckTreeView(QWidget* parent = nullptr);
  ~TCheckTreeView() override;

  // Appends a node under `parent` (top level for nullptr) owning `data`.
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, std::unique_ptr<TTreeNodeRecord> data);
  // The record of a node made by AddNode; nullptr for any other.
  static TTreeNodeRecord* NodeData(const QTreeWidgetItem* node);
  // 0 for a top-level node, 1 for its children, and so on.
  static int Level(const QTreeWidgetItem* node);

  static bool HasCheckBox(const QTreeWidgetItem* node);
  static Qt::CheckState CheckState(const QTreeWidgetItem* node);
  void SetCheckState(QTreeWidgetItem* node, Qt::CheckState state);
  // The selected nodes, in tree order.
  QList<QTreeWidgetItem*> SelectedNodes() const;

  TInitNodeEvent OnInitNode;
  TGetTextEvent OnGetText;
  TGetImageEvent OnGetImageIndex;
  TCheckedEvent OnChecked;

 private:
  void itemStateChanged(QTreeWidgetItem* item);
  bool quiet_ = false;
};
