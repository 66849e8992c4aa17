/*
 * Holds the menu items in insertion order and turns them into entries for the tracking call, whose
 * answer is mapped back to an item and its handler.
 */
#include "platform/ui/window/PopupMenu.h"

#include "platform/ui/window/ModalSeams.h"

TPopupMenu::TPopupMenu(QWidget* owner) : owner_(owner) {}

TPopupMenu::~TPopupMenu() = default;

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption) {
  auto item = std::make_unique<TMenuItem>();
  item->Name = name;
  item->Caption = caption;
  items_.push_back(std::move(item));
  return items_.back().get();
}

TMenuItem* TPopupMenu::AddLine() { return Add(QString(), QStringLiteral("-")); }

int TPopupMenu::Count() const { return int(items_.size()); }

TMenuItem* TPopupMenu::Items(int index) const { return items_.at(size_t(index)).get(); }

void TPopupMenu::Popup(const QPoint& screenPoint) {
  QList<platform::PopupMenuEntry> entries;
  for (const auto& item : items_) entries.append({item->Caption, item->Enabled, item->IsLine()});
  const int picked = platform::TrackPopupMenu(entries, screenPoint, owner_);
  if (picked <= 0) return;
  // Identifiers count from 1 and include separators, so a pick of 3 is items_[2] even when
  // items_[1] is a line.
  TMenuItem* item = items_[size_t(picked - 1)].get();
  if (item->OnClick) item->OnClick(item);
}
