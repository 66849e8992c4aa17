#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/ItemStrings.h"

#include <QtWidgets/QComboBox>

// csDropDown and csSimple take free text; the list styles only select items.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A combo box. ItemIndex -1 means no item is selected. OnChange is raised when
// the user picks an item or edits the text, never when the program sets
// ItemIndex, Text or the items. The mouse wheel changes the selection only while
// the box has the focus. A left press and release on an item of the dropped
// list picks it, whatever came before (a wheel turn, no pointer move); no
// other button picks.
class TComboBox : public QComboBox, public platform::TControl, public TObject {
 public:
  // The style is given at construction where it is known, so a list-style box
  // never makes the text editor of the free-text styles only to drop it.
  explicit TComboBox(QWidget* parent = nullptr, TComboBoxStyle style = csDropDown);
  ~TComboBox() override;

  TComboBoxStyle Style() const;
  void SetStyle(TComboBoxStyle style);
  platform::ItemStrings& Items();
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The edited text, or for the list styles the selected item's text (empty
  // without selection). Setting it on a list style selects the item with that
  // text, letter case ignored, or none.
  QString Text() const;
  void SetText(const QString& text);
  // How many items the dropped list shows before it scrolls (8 at first), in
  // every style: the list drops below the box.
  int DropDownCount() const;
  void SetDropDownCount(int count);
  // The width of the dropped list; never narrower than the box itself.
  int DropDownWidth() const;
  void SetDropDownWidth(int width);
  // True opens the dropped list with its right edge on the box's right edge,
  // so a list wider than a box near the window's right side opens leftwards.
  bool DropDownRightAligned() const;
  void SetDropDownRightAligned(bool rightAligned);
  // The rectangle of the list while it is dropped, in screen coordinates.
  // The dropped list is at least as wide as its widest item needs.
  QRect DroppedRect() const;
  // The width the dropped list needs to show its widest item whole.
  int WidestItemWidth() const;

  void showPopup() override;
  void hidePopup() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  // Called after SetStyle, once the box has or has dropped its text editor.
  virtual void StyleChanged() {}
  void ApplyColor(TColor color) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Data;
  std::unique_ptr<Data> d;
};
