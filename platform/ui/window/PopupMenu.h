#pragma once

#include "platform/core/runtime/TObject.h"
#include "platform/ui/controls/Control.h"

#include <QtCore/QPoint>
#include <QtCore/QString>

#include <memory>
#include <vector>

class QWidget;

// One item of a pop-up menu; the caption "-" makes it a separator line.
class TMenuItem : public TObject {
 public:
  QString Name;
  QString Caption;
  bool Enabled = true;
  TNotifyEvent OnClick;
  bool IsLine() const { return Caption == QLatin1String("-"); }
};

// A pop-up menu of items in order. Popup tracks it through
// platform::TrackPopupMenu, so the test seams record its captions, separators
// and enabled flags and pick an item; the picked item's OnClick runs. A
// separator or a disabled item cannot be picked.
class TPopupMenu : public TObject {
 public:
  explicit TPopupMenu(QWidget* owner);
  ~TPopupMenu() override;

  TMenuItem* Add(const QString& name, const QString& caption = QString());
  TMenuItem* AddLine();
  int Count() const;
  TMenuItem* Items(int index) const;
  // Opens the menu at a screen point and runs the picked item's OnClick.
  void Popup(const QPoint& screenPoint);
  // Free for the owner: a grid puts the column of the header that opened it.
  int Tag = 0;

 private:
  QWidget* owner_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};
