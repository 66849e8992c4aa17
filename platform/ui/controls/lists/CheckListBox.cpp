/*
 * Adds check boxes to the items of TListBox and tells the user's changes from those made by code.
 * Each item remembers its last known state in a data role, and itemChanged is compared with it,
 * since that signal also comes for text and flags. While code changes an item, fromCode_ silences
 * the comparison.
 */
#include "platform/ui/controls/lists/CheckListBox.h"

#include <QtCore/QAbstractItemModel>

#include <stdexcept>
#include <string>

namespace {

// The state the item had after its last change, so that a change of its text
// is not taken for a click on its box.
constexpr int KnownStateRole = Qt::UserRole + 1;

bool isChecked(const QListWidgetItem* item) { return item->checkState() == Qt::Checked; }

void checkIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

TCheckListBox::TCheckListBox(QWidget* parent) : TListBox(parent) {
  // items come in through Items(), which knows nothing of check boxes
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { makeCheckable(first, last); });
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { noteCheckChange(item); });
}

TCheckListBox::~TCheckListBox() = default;

void TCheckListBox::makeCheckable(int first, int last) {
  const bool wasFromCode = fromCode_;
  // Setting flags, state and role each can raise itemChanged, which must not pass for a click. The
  // former value is put back afterwards, so a call made inside another guarded change does not
  // lift that guard early.
  fromCode_ = true;
  for (int i = first; i <= last; ++i) {
    QListWidgetItem* it = item(i);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(KnownStateRole, false);
  }
  fromCode_ = wasFromCode;
}

void TCheckListBox::noteCheckChange(QListWidgetItem* it) {
  if (fromCode_ || it->data(KnownStateRole).toBool() == isChecked(it)) return;
  fromCode_ = true;
  // The new state is recorded before ClickCheck runs, so a handler that changes the item's text
  // does not raise a second click.
  it->setData(KnownStateRole, isChecked(it));
  fromCode_ = false;
  ClickCheck();
}

bool TCheckListBox::Checked(int index) const {
  checkIndex(index, count());
  return isChecked(item(index));
}

void TCheckListBox::SetChecked(int index, bool checked) {
  checkIndex(index, count());
  const bool wasFromCode = fromCode_;
  fromCode_ = true;
  item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  // Recording the state here keeps a later text change from looking like a check by the user.
  item(index)->setData(KnownStateRole, checked);
  fromCode_ = wasFromCode;
}

void TCheckListBox::ClickCheck() {
  if (OnClickCheck) OnClickCheck(this);
}
