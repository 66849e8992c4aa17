#pragma once

// Actions: a command with the caption, state and picture of the controls that
// run it. A control linked to an action (TActionClient) shows the action's
// caption, enabled state, visibility, hint and, where it has one, checked
// state, follows their changes through its link, and runs the action when
// clicked. Actions of one list share its image list; checking an action of a
// group (GroupIndex above 0) unchecks the others of its list and group.

#include "platform/core/runtime/TObject.h"
#include "platform/ui/controls/Control.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class TActionList;
class TBasicActionLink;
class TImageList;

class TBasicAction : public TObject {
 public:
  TBasicAction();
  ~TBasicAction() override;
  TBasicAction(const TBasicAction&) = delete;
  TBasicAction& operator=(const TBasicAction&) = delete;

  // Runs OnExecute; false when the action has none (or cannot run now).
  virtual bool Execute();

  // Sender is the action.
  TNotifyEvent OnExecute;

 protected:
  // Tells every linked control that the action changed.
  void Change();
  const std::vector<TBasicActionLink*>& Links() const { return links_; }

 private:
  friend class TBasicActionLink;
  std::vector<TBasicActionLink*> links_;
};

class TAction : public TBasicAction {
 public:
  TAction();
  ~TAction() override;

  // A disabled action does not run.
  bool Execute() override;

  QString Caption() const { return caption_; }
  void SetCaption(const QString& value);
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  QString Hint() const { return hint_; }
  void SetHint(const QString& value);
  // The action's picture in its list's Images, -1 for none.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);

  TActionList* ActionList() const { return list_; }
  // Leaves the old list and joins the new one (or none).
  void SetActionList(TActionList* list);

 private:
  friend class TActionList;
  QString caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  int groupIndex_ = 0;
  QString hint_;
  int imageIndex_ = -1;
  TActionList* list_ = nullptr;
};

// The actions of a window with their shared pictures. The list owns neither
// its actions nor the image list.
class TActionList : public TObject {
 public:
  TActionList();
  ~TActionList() override;
  TActionList(const TActionList&) = delete;
  TActionList& operator=(const TActionList&) = delete;

  int ActionCount() const { return int(actions_.size()); }
  TAction* Actions(int index) const { return actions_.at(size_t(index)); }
  TImageList* Images() const { return images_; }
  // Every action tells its controls, so that they can take their pictures.
  void SetImages(TImageList* images);

 private:
  friend class TAction;
  std::vector<TAction*> actions_;
  TImageList* images_ = nullptr;
};

// The link between one control and its action.
class TBasicActionLink {
 public:
  explicit TBasicActionLink(TObject* client);
  virtual ~TBasicActionLink();
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return action_; }
  void SetAction(TBasicAction* action);
  TObject* Client() const { return client_; }
  // Runs the action for the control; false without an action.
  virtual bool Execute();

  // The action changed (Sender is the action); also when it is destroyed and
  // the link loses it (Sender is then nullptr).
  TNotifyEvent OnChange;

 private:
  friend class TBasicAction;
  TObject* client_;
  TBasicAction* action_ = nullptr;
};

// The link of a full action: before the action takes a new value it asks its
// links whether their control shows that property of it, and sets the new value
// on the controls that do. Here every property of a full action is linked;
// controls narrow it down.
class TActionLink : public TBasicActionLink {
 public:
  using TBasicActionLink::TBasicActionLink;

  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsGroupIndexLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsVisibleLinked() const;

  virtual void SetCaption(const QString&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetGroupIndex(int) {}
  virtual void SetHint(const QString&) {}
  virtual void SetImageIndex(int) {}
  virtual void SetVisible(bool) {}

 protected:
  // The full action behind the link, nullptr for another kind of action.
  TAction* FullAction() const;
};
