#pragma once

#include "platform/ui/controls/lists/ListBox.h"

// A list box whose items carry check boxes. The user checks or unchecks an
// item with a click on its box or with the space bar; each such change calls
// ClickCheck, which raises OnClickCheck. Checks set by code raise nothing, and
// a new item starts unchecked.
class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(QWidget* parent = nullptr);
  ~TCheckListBox() override;

  bool Checked(int index) const;
  void SetChecked(int index, bool checked);

  TNotifyEvent OnClickCheck;

 protected:
  // The hook for a check the user changed.
  virtual void ClickCheck();

 private:
  void makeCheckable(int first, int last);
  void noteCheckChange(QListWidgetItem* item);

  // true while code, not the user, changes an item
  bool fromCode_ = false;
};
