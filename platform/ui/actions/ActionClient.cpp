/*
 * Keeps a control in step with its action, in two ways. SetAction ties the link and copies the
 * whole state at once; later changes arrive through the link, first property by property where the
 * control still shows the action's old value, then as OnChange, which fills a caption or hint that
 * is still empty. The link belongs to the client, and dropping it unlinks the action.
 */
#include "platform/ui/actions/ActionClient.h"

#include "platform/ui/controls/Control.h"

TActionClient::TActionClient(TObject& self, platform::TControl& control) : self_(self), control_(control) {}

TActionClient::~TActionClient() = default;

TBasicAction* TActionClient::Action() const { return link_ ? link_->Action() : nullptr; }

void TActionClient::SetAction(TBasicAction* action) {
  if (action == Action()) return;
  if (!action) {
    link_.reset();
    return;
  }
  if (!link_) {
    // Made on first use and not in the constructor, where an override of CreateActionLink in a
    // derived class would not be reached yet.
    link_ = CreateActionLink();
    link_->OnChange = [this](TObject* sender) {
      // A destroyed action sends nullptr, which fails the cast, so the control keeps what it
      // shows.
      if (auto* changed = dynamic_cast<TBasicAction*>(sender)) ActionChange(changed, true);
    };
  }
  link_->SetAction(action);
  ActionChange(action, false);
}

TActionLink* TActionClient::ActionLink() const { return link_.get(); }

bool TActionClient::ExecuteAction() { return link_ && link_->Execute(); }

void TActionClient::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TAction*>(Sender);
  if (!action) return;
  // A control with caption "Run" keeps it when the action goes from "Open" to "Save", while one
  // with an empty caption takes "Save" here, since the link found it different and passed it over.
  if (!CheckDefaults || ActionClientCaption().isEmpty()) SetActionClientCaption(action->Caption());
  if (!CheckDefaults || control_.Hint().isEmpty()) control_.SetHint(action->Hint());
  // The states below have no empty value to fill, so after linking they follow through the link
  // alone.
  if (CheckDefaults) return;
  control_.SetEnabled(action->Enabled());
  control_.SetVisible(action->Visible());
  if (HasActionClientChecked()) SetActionClientChecked(action->Checked());
}

std::unique_ptr<TActionLink> TActionClient::CreateActionLink() {
  return std::make_unique<TControlActionLink>(self_, *this);
}

// ---- TControlActionLink

TControlActionLink::TControlActionLink(TObject& self, TActionClient& client)
    : TActionLink(&self), client_(client) {}

bool TControlActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && client_.ActionClientCaption() == FullAction()->Caption();
}

bool TControlActionLink::IsCheckedLinked() const {
  return TActionLink::IsCheckedLinked() && client_.HasActionClientChecked() &&
         client_.ActionClientChecked() == FullAction()->Checked();
}

bool TControlActionLink::IsEnabledLinked() const {
  // Equality alone makes the link, so it can return: a control disabled by hand under an enabled
  // action is unlinked, but once the action is disabled too they match, and enabling the action
  // enables the control.
  return TActionLink::IsEnabledLinked() && client_.ActionClientControl().Enabled() == FullAction()->Enabled();
}

bool TControlActionLink::IsHintLinked() const {
  return TActionLink::IsHintLinked() && client_.ActionClientControl().Hint() == FullAction()->Hint();
}

bool TControlActionLink::IsVisibleLinked() const {
  return TActionLink::IsVisibleLinked() && client_.ActionClientControl().Visible() == FullAction()->Visible();
}

void TControlActionLink::SetCaption(const QString& value) {
  if (IsCaptionLinked()) client_.SetActionClientCaption(value);
}

void TControlActionLink::SetChecked(bool value) {
  if (IsCheckedLinked()) client_.SetActionClientChecked(value);
}

void TControlActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) client_.ActionClientControl().SetEnabled(value);
}

void TControlActionLink::SetHint(const QString& value) {
  if (IsHintLinked()) client_.ActionClientControl().SetHint(value);
}

void TControlActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) client_.ActionClientControl().SetVisible(value);
}
