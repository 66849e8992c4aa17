/*
 * Carries a change of an action to the controls linked to it. A property setter first offers the
 * new value to the full links that still show the old one, then stores it, and then Change raises
 * OnChange, so handlers read the new state. Actions, lists and links hold plain pointers to each
 * other, so SetAction, SetActionList and the destructors must keep both sides of a tie in step.
 */
#include "platform/ui/actions/Action.h"

#include <algorithm>

TBasicAction::TBasicAction() = default;

TBasicAction::~TBasicAction() {
  // Links outlive the action: they forget it and tell their controls.
  const auto links = links_;
  // The link forgets the action before its handler runs, so a handler that links it elsewhere does
  // not touch the list of the dying action.
  for (TBasicActionLink* link : links) {
    link->action_ = nullptr;
    if (link->OnChange) link->OnChange(nullptr);
  }
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

void TBasicAction::Change() {
  const auto links = links_;
  for (TBasicActionLink* link : links)
    if (link->OnChange) link->OnChange(this);
}

// ---- TAction

TAction::TAction() = default;

// Leaving a list calls Change, so links still hear from the action here; the base destructor then
// sends them nullptr.
TAction::~TAction() { SetActionList(nullptr); }

bool TAction::Execute() { return enabled_ && TBasicAction::Execute(); }

namespace {

// Each link that shows the property takes the new value before the action
// stores it, so that the links compare with the old one. False when the value
// is the same.
template <typename T, typename IsLinked, typename Set>
bool updateProperty(const std::vector<TBasicActionLink*>& links, T& field, const T& value, IsLinked isLinked,
                    Set set) {
  if (field == value) return false;
  const auto copy = links;
  for (TBasicActionLink* link : copy)
    if (auto* full = dynamic_cast<TActionLink*>(link); full && (full->*isLinked)()) (full->*set)(value);
  // With "Open" on both action and control, setting "Save" finds them equal above and updates the
  // control; stored first, "Save" would differ from "Open" and the control would stay behind.
  field = value;
  return true;
}

}  // namespace

void TAction::SetCaption(const QString& value) {
  if (updateProperty(Links(), caption_, value, &TActionLink::IsCaptionLinked, &TActionLink::SetCaption)) Change();
}

void TAction::SetChecked(bool value) {
  if (!updateProperty(Links(), checked_, value, &TActionLink::IsCheckedLinked, &TActionLink::SetChecked)) return;
  // The calls below pass false, so they do not come back into this branch. If A is checked and B
  // of the same group 2 gets checked, A is cleared and announced first, then B is announced.
  if (value && groupIndex_ > 0 && list_) {
    for (TAction* other : list_->actions_)
      if (other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
  }
  Change();
}

void TAction::SetEnabled(bool value) {
  if (updateProperty(Links(), enabled_, value, &TActionLink::IsEnabledLinked, &TActionLink::SetEnabled)) Change();
}

void TAction::SetVisible(bool value) {
  if (updateProperty(Links(), visible_, value, &TActionLink::IsVisibleLinked, &TActionLink::SetVisible)) Change();
}

void TAction::SetGroupIndex(int value) {
  if (updateProperty(Links(), groupIndex_, value, &TActionLink::IsGroupIndexLinked, &TActionLink::SetGroupIndex))
    Change();
}

void TAction::SetHint(const QString& value) {
  if (updateProperty(Links(), hint_, value, &TActionLink::IsHintLinked, &TActionLink::SetHint)) Change();
}

void TAction::SetImageIndex(int value) {
  if (updateProperty(Links(), imageIndex_, value, &TActionLink::IsImageIndexLinked, &TActionLink::SetImageIndex))
    Change();
}

void TAction::SetActionList(TActionList* list) {
  if (list == list_) return;
  if (list_) list_->actions_.erase(std::remove(list_->actions_.begin(), list_->actions_.end(), this), list_->actions_.end());
  list_ = list;
  if (list_) list_->actions_.push_back(this);
  Change();
}

// ---- TActionList

TActionList::TActionList() = default;

TActionList::~TActionList() {
  // SetActionList erases from actions_, which would upset a loop over the vector itself.
  const auto actions = actions_;
  for (TAction* action : actions) action->SetActionList(nullptr);
}

void TActionList::SetImages(TImageList* images) {
  if (images == images_) return;
  images_ = images;
  const auto actions = actions_;
  for (TAction* action : actions) action->Change();
}

// ---- links

TBasicActionLink::TBasicActionLink(TObject* client) : client_(client) {}

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

// Raises no OnChange: whoever links must copy the action's state itself, as
// TActionClient::SetAction does.
void TBasicActionLink::SetAction(TBasicAction* action) {
  if (action == action_) return;
  if (action_) {
    auto& links = action_->links_;
    links.erase(std::remove(links.begin(), links.end(), this), links.end());
  }
  action_ = action;
  if (action_) action_->links_.push_back(this);
}

bool TBasicActionLink::Execute() { return action_ && action_->Execute(); }

TAction* TActionLink::FullAction() const { return dynamic_cast<TAction*>(Action()); }

// These ask only for a full action. TControlActionLink adds a comparison to five of them; group
// and image index keep this answer, with empty setters.
bool TActionLink::IsCaptionLinked() const { return FullAction() != nullptr; }
bool TActionLink::IsCheckedLinked() const { return FullAction() != nullptr; }
bool TActionLink::IsEnabledLinked() const { return FullAction() != nullptr; }
bool TActionLink::IsGroupIndexLinked() const { return FullAction() != nullptr; }
bool TActionLink::IsHintLinked() const { return FullAction() != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return FullAction() != nullptr; }
bool TActionLink::IsVisibleLinked() const { return FullAction() != nullptr; }
