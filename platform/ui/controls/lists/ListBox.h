#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/ItemStrings.h"

#include <QtWidgets/QListWidget>

class QPainter;
class QStyleOptionViewItem;
class TCanvas;
struct TRect;

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed };
// What an owner-drawn item is: the flags of odSelected and odFocused.
enum TOwnerDrawFlag { odSelected = 1, odFocused = 2 };
using TOwnerDrawState = int;
using TDrawItemEvent =
    std::function<void(TObject* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

// A list of texts with one selected item (ItemIndex, -1 for none). Selecting
// an item with the mouse or keys raises OnClick once the item is both current
// and selected, so the handler reads the chosen item in ItemIndex; setting
// ItemIndex does not raise it.
// Every item is ItemHeight pixels high: the font's line until it is set.
// With the style lbOwnerDrawFixed, OnDrawItem paints each item on Canvas: the
// canvas comes with the list's font and its brush in the item's background
// (the highlight for a selected one), and the item's rectangle is in the
// list's viewport; without a handler the item is filled and its text written.
class TListBox : public QListWidget, public platform::TControl, public TObject {
 public:
  explicit TListBox(QWidget* parent = nullptr);
  ~TListBox() override;

  platform::ItemStrings& Items();
  int ItemIndex() const;
  void SetItemIndex(int index);
  int ItemHeight() const;
  void SetItemHeight(int height);
  TListBoxStyle Style() const;
  void SetStyle(TListBoxStyle style);
  // The canvas of the item being drawn; nullptr outside OnDrawItem.
  TCanvas* Canvas() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TDrawItemEvent OnDrawItem;

 protected:
  void ApplyColor(TColor color) override;

 private:
  bool drawOwnerItem(QPainter* painter, const QStyleOptionViewItem& option, int index);
  void userChose();
  struct Data;
  std::unique_ptr<Data> d;
};
