#pragma once

// The Action property of a control and the control's side of the link.

#include "platform/ui/actions/Action.h"

#include <memory>

namespace platform {
class TControl;
}

// A control that can be linked to an action. Linking copies the action's
// caption, enabled state, visibility, hint and (for a control that has one)
// checked state into the control; afterwards each property follows the
// action while the control still shows the action's value, and an action
// change fills only a caption or hint the control left empty. Click handlers
// run the action through ExecuteAction. Destroying either side unlinks them.
class TActionClient {
 public:
  TActionClient(TObject& self, platform::TControl& control);
  virtual ~TActionClient();
  TActionClient(const TActionClient&) = delete;
  TActionClient& operator=(const TActionClient&) = delete;

  TBasicAction* Action() const;
  // nullptr unlinks; the control keeps what it shows.
  void SetAction(TBasicAction* action);
  TActionLink* ActionLink() const;
  // Runs the linked action; false without one.
  bool ExecuteAction();

  // The properties a link reads and sets.
  virtual QString ActionClientCaption() const = 0;
  virtual void SetActionClientCaption(const QString& caption) = 0;
  virtual bool HasActionClientChecked() const { return false; }
  virtual bool ActionClientChecked() const { return false; }
  virtual void SetActionClientChecked(bool) {}
  platform::TControl& ActionClientControl() const { return control_; }

 protected:
  // Copies the action's properties into the control: all of them when linked,
  // only into a caption or hint left empty when CheckDefaults is set.
  virtual void ActionChange(TBasicAction* Sender, bool CheckDefaults);
  virtual std::unique_ptr<TActionLink> CreateActionLink();

 private:
  TObject& self_;
  platform::TControl& control_;
  std::unique_ptr<TActionLink> link_;
};

// The link of a control: caption, enabled state, visibility, hint and checked
// state are each linked while the control shows the action's current value.
class TControlActionLink : public TActionLink {
 public:
  TControlActionLink(TObject& self, TActionClient& client);

  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsVisibleLinked() const override;

  void SetCaption(const QString& value) override;
  void SetChecked(bool value) override;
  void SetEnabled(bool value) override;
  void SetHint(const QString& value) override;
  void SetVisible(bool value) override;

 protected:
  TActionClient& ActionClient() const { return client_; }

 private:
  TActionClient& client_;
};
