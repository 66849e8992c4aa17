/*
 * Builds a single-choice list on QListWidget, with texts reached through an ItemStrings adapter
 * and rows sized and painted through a delegate. Qt reports the current row and the selection
 * separately, and the constructor's handlers join the two into one OnClick. Changes made through
 * Items or SetItemIndex block the list's signals, so they raise none. For owner-drawn rows the
 * delegate calls back into drawOwnerItem, which lends a canvas for the length of one item.
 */
#include "platform/ui/controls/lists/ListBox.h"

#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/paint/Geometry.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QStyledItemDelegate>

namespace {

class ListItems : public platform::ItemStrings {
 public:
  explicit ListItems(QListWidget& list) : list_(list) {}
  int Count() const override { return list_.count(); }
  QString Strings(int index) const override {
    CheckIndex(index, Count());
    return list_.item(index)->text();
  }
  void SetStrings(int index, const QString& text) override {
    CheckIndex(index, Count());
    list_.item(index)->setText(text);
  }
  void Insert(int index, const QString& text) override {
    // The bound is one above Count so that an index equal to Count appends: with three items, 0 to
    // 3 are accepted.
    CheckIndex(index, Count() + 1);
    // This blocks signals of the list widget, not of its model. A row change caused by the
    // insertion raises no OnClick, while the view and other listeners to the model still learn of
    // the new row.
    const QSignalBlocker blocker(list_);
    list_.insertItem(index, text);
  }
  void Delete(int index) override {
    CheckIndex(index, Count());
    const QSignalBlocker blocker(list_);
    // takeItem hands ownership to the caller, so the item has to be deleted here.
    delete list_.takeItem(index);
  }
  void Clear() override {
    const QSignalBlocker blocker(list_);
    list_.clear();
  }

 private:
  QListWidget& list_;
};

// Gives every row the list's item height once one is set, and paints the
// items of an owner-drawn list through the list.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  int height = 0;
  // Returns true when it has painted the item; false leaves it to the standard painting.
  std::function<bool(QPainter*, const QStyleOptionViewItem&, int)> ownerDraw;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (height > 0) size.setHeight(height);
    return size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (ownerDraw && ownerDraw(painter, option, index.row())) return;
    QStyledItemDelegate::paint(painter, option, index);
  }
};

}  // namespace

struct TListBox::Data {
  // The list is the delegate's QObject parent and deletes it, so the plain pointer below needs no
  // clean-up.
  explicit Data(QListWidget& list) : items(list), delegate(new FixedHeightDelegate(&list)) {}
  ListItems items;
  FixedHeightDelegate* delegate;
  TListBoxStyle style = lbStandard;
  TCanvas* canvas = nullptr;  // while an item is drawn
  bool choicePending = false;  // the current row changed, its selection is still to come
};

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent), platform::TControl(*this, clWindow), d(std::make_unique<Data>(*this)) {
  resize(121, 97);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(d->delegate);
  d->delegate->ownerDraw = [this](QPainter* painter, const QStyleOptionViewItem& option, int index) {
    return drawOwnerItem(painter, option, index);
  };
  // A click makes the row current before it selects it, the keys select
  // before they move the current row: OnClick waits until both agree, so that
  // its handler reads the row the user chose, whatever the order.
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    // Take a move from row 1 to row 3. By mouse, row 3 is current but unselected here, ItemIndex
    // is -1 and the choice waits for itemSelectionChanged. By keys, the selection changed first
    // with nothing pending, so ItemIndex is already 3 and userChose runs at once.
    d->choicePending = row >= 0 && ItemIndex() < 0;
    if (!d->choicePending && row >= 0) userChose();
  });
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (d->choicePending && ItemIndex() >= 0) {
      d->choicePending = false;
      userChose();
    }
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (OnDblClick) OnDblClick(this);
  });
}

TListBox::~TListBox() = default;

void TListBox::userChose() {
  if (OnClick) OnClick(this);
}

platform::ItemStrings& TListBox::Items() { return d->items; }

int TListBox::ItemIndex() const {
  const QListWidgetItem* item = currentItem();
  // The current item alone is not enough: it can be current without being selected, and then there
  // is no choice.
  return item && item->isSelected() ? row(item) : -1;
}

void TListBox::SetItemIndex(int index) {
  const QSignalBlocker blocker(this);
  // An index out of range is no error here but means no selection, so -1 clears the list.
  if (index < 0 || index >= count()) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(index);
}

int TListBox::ItemHeight() const {
  if (d->delegate->height > 0) return d->delegate->height;
  return count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
}

void TListBox::SetItemHeight(int height) {
  d->delegate->height = height;
  // Row heights come from the delegate's sizeHint, so a new layout is needed before the new height
  // shows.
  doItemsLayout();
}

TListBoxStyle TListBox::Style() const { return d->style; }

void TListBox::SetStyle(TListBoxStyle style) {
  d->style = style;
  viewport()->update();
}

TCanvas* TListBox::Canvas() const { return d->canvas; }

bool TListBox::drawOwnerItem(QPainter* painter, const QStyleOptionViewItem& option, int index) {
  if (d->style != lbOwnerDrawFixed) return false;
  TCanvas canvas(painter);
  // The canvas gets a local copy, which keeps the highlight text colour set below off the list's
  // own font.
  TFont font;
  font.Assign(Font());
  canvas.SetFont(font);
  const bool selected = option.state & QStyle::State_Selected;
  canvas.Brush()->SetColor(selected ? clHighlight : Color());
  if (selected) canvas.Font()->SetColor(clHighlightText);
  const QRect r = option.rect;
  // QRect's right and bottom are the last pixels inside, TRect's lie one past them. An item at 0,
  // 0 that is 100 wide and 16 high has right() 99 and bottom() 15 and becomes 0, 0, 100, 16.
  const TRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  TOwnerDrawState state = selected ? odSelected : 0;
  if (option.state & QStyle::State_HasFocus) state |= odFocused;
  // The canvas lives on this stack frame, so the pointer must be put back on leaving, even when
  // the handler throws.
  const QScopedValueRollback current(d->canvas, &canvas);
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
  } else {
    canvas.FillRect(rect);
    canvas.TextOut(rect.Left + 2, rect.Top, item(index)->text());
  }
  return true;
}

void TListBox::ApplyColor(TColor color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  setPalette(pal);
}
