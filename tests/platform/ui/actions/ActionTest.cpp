// Actions, their lists and the links that make controls follow them.

#include "platform/ui/actions/ActionClient.h"
#include "platform/ui/controls/Control.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The smallest control with a caption and a checked state.
class ActionTestControl : public QWidget, public platform::TControl, public TObject, public TActionClient {
 public:
  // Bases are built in the order declared, so QWidget is complete when TControl receives *this,
  // and TActionClient comes last, after all the others.
  ActionTestControl() : platform::TControl(*this, clBtnFace), TActionClient(*this, *this) {}
  QString ActionClientCaption() const override { return caption; }
  void SetActionClientCaption(const QString& value) override { caption = value; }
  bool HasActionClientChecked() const override { return true; }
  bool ActionClientChecked() const override { return checked; }
  void SetActionClientChecked(bool value) override { checked = value; }
  QString caption;
  bool checked = false;
};

TEST(ActionTest, LinkingCopiesTheActionAndEachPropertyFollowsWhileTheControlShowsIt) {
  TAction action;
  action.SetCaption("Save");
  action.SetHint("Saves the table");
  action.SetEnabled(false);
  action.SetChecked(true);
  ActionTestControl control;
  control.caption = "Button1";
  // Linking replaces even a caption the control already had: "Button1" gives way to "Save".
  control.SetAction(&action);
  EXPECT_EQ(control.caption, "Save");
  EXPECT_EQ(control.Hint(), "Saves the table");
  EXPECT_FALSE(control.Enabled());
  EXPECT_TRUE(control.checked);

  action.SetCaption("Save all");
  action.SetEnabled(true);
  action.SetChecked(false);
  action.SetVisible(false);
  EXPECT_EQ(control.caption, "Save all");
  EXPECT_TRUE(control.Enabled());
  EXPECT_FALSE(control.checked);
  EXPECT_FALSE(control.Visible());

  // A control that shows a caption of its own keeps it; an emptied one takes the action's again.
  control.caption = "Mine";
  // The control shows "Mine" while the action had "Save all"; as the two differ, the new caption
  // is not passed on.
  action.SetCaption("Store");
  EXPECT_EQ(control.caption, "Mine");
  control.caption.clear();
  // Only the hint changes here, yet the emptied caption is filled with "Store": a change of one
  // property also brings the others up to date.
  action.SetHint("Stores");
  EXPECT_EQ(control.caption, "Store");

  // Disabled by the program while the action is enabled, the control is not linked...
  control.SetEnabled(false);
  // The action has been enabled since the second round of changes and the control is now disabled,
  // so changes to other properties must leave that difference alone.
  action.SetVisible(true);
  action.SetHint("Hint");
  EXPECT_FALSE(control.Enabled());
  // ...until the action shows the same state again.
  action.SetEnabled(false);
  // The step before left both sides disabled and so in agreement again, which is why this change
  // reaches the control.
  action.SetEnabled(true);
  EXPECT_TRUE(control.Enabled());
}

TEST(ActionTest, ExecuteRunsOnExecuteOnlyWhileEnabled) {
  TAction action;
  std::vector<TObject*> runs;
  ActionTestControl control;
  EXPECT_FALSE(control.ExecuteAction()) << "no action";
  control.SetAction(&action);
  EXPECT_FALSE(control.ExecuteAction()) << "no OnExecute";
  action.OnExecute = [&](TObject* sender) { runs.push_back(sender); };
  EXPECT_TRUE(control.ExecuteAction());
  action.SetEnabled(false);
  EXPECT_FALSE(control.ExecuteAction());
  // Of the four ExecuteAction calls only the one with a handler set and the action enabled got
  // through, and the sender it passed is the action, not the control.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], &action);
}

TEST(ActionTest, CheckingAnActionOfAGroupUnchecksTheOthersOfItsList) {
  TActionList list;
  TAction a, b, c, elsewhere;
  for (TAction* action : {&a, &b, &c}) action->SetActionList(&list);
  // c stays in the list without being given this group, while elsewhere has the group but no list,
  // so each misses one of the two conditions.
  for (TAction* action : {&a, &b, &elsewhere}) action->SetGroupIndex(1);
  ActionTestControl showsA;
  showsA.SetAction(&a);
  a.SetChecked(true);
  c.SetChecked(true);
  elsewhere.SetChecked(true);
  // Only a shares both list and group with b, so it alone is unchecked.
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  EXPECT_FALSE(showsA.checked) << "the control of the unchecked action follows";
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(c.Checked()) << "not in the group";
  EXPECT_TRUE(elsewhere.Checked()) << "not in the list";
  EXPECT_EQ(list.ActionCount(), 3);
}

TEST(ActionTest, EitherSideMayBeDestroyedFirst) {
  auto action = std::make_unique<TAction>();
  {
    ActionTestControl control;
    control.SetAction(action.get());
  }
  // The control linked above is gone; the action must have dropped it, or this change would reach
  // a destroyed object.
  action->SetCaption("after the control");
  ActionTestControl control;
  control.SetAction(action.get());
  // Now the action goes first, and the control's pointer to it must become null before
  // ExecuteAction is tried.
  action.reset();
  EXPECT_EQ(control.Action(), nullptr);
  EXPECT_FALSE(control.ExecuteAction());
  TActionList list;
  {
    // Declared in an inner scope so that it dies before the list, whose count must fall back to 0.
    TAction inList;
    inList.SetActionList(&list);
  }
  EXPECT_EQ(list.ActionCount(), 0);
}

}  // namespace
