#pragma once

#include "platform/ui/controls/Control.h"

#include <QtWidgets/QTreeWidget>

#include <QList>

class QIcon;
class TPopupMenu;

// A tree of texts over QTreeWidget. Each node has an image index into the
// tree's pictures, a text colour and a link to the object it shows (not
// owned). Clicking a node selects it and raises OnClick; every change of the
// selected node, by the user or by code, raises OnChange. A right click leaves
// the selection as it is and opens the tree's pop-up menu, when it has one.
class TTreeView : public QTreeWidget, public platform::TControl, public TObject {
 public:
  explicit TTreeView(QWidget* parent = nullptr);
  ~TTreeView() override;

  void SetImages(const QList<QIcon>& images);
  const QList<QIcon>& Images() const;
  // Appends a node under `parent` (a top-level node for nullptr).
  QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, const QString& text, int imageIndex, TObject* data);
  static int ImageIndex(const QTreeWidgetItem* node);
  static TObject* Data(const QTreeWidgetItem* node);
  static TColor NodeColor(const QTreeWidgetItem* node);
  static void SetNodeColor(QTreeWidgetItem* node, TColor color);

  QTreeWidgetItem* Selected() const;
  void SetSelected(QTreeWidgetItem* node);
  void Clear();

  // Whether the root nodes get the expand mark and lines (true by default).
  void SetShowRoot(bool show);
  // False keeps the selection drawn as selected while the tree has no focus.
  void SetHideSelection(bool hide);
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* menu);

  TNotifyEvent OnClick;
  TNotifyEvent OnChange;

 protected:
  void ApplyColor(TColor color) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QList<QIcon> images_;
  TPopupMenu* popupMenu_ = nullptr;
};
