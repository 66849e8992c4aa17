// The key-press tracker that owner-drawn controls share: a release acts only
// after the control's own press of that key.

#include "platform/ui/window/KeyActivation.h"

#include <QtGui/QKeyEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One key event and the answer expected to it; a case is a list of these, fed in order.
struct Step {
  QEvent::Type type;
  int key;
  bool autoRepeat;
  bool result;  // what Press or Release answers
};

// Builds the event and hands it to Press or Release by its type, so a table can mix both.
bool feed(platform::KeyPressTracker& tracker, const Step& step) {
  const QKeyEvent event(step.type, step.key, Qt::NoModifier, QString(), step.autoRepeat);
  return step.type == QEvent::KeyPress ? tracker.Press(event) : tracker.Release(event);
}

constexpr QEvent::Type Down = QEvent::KeyPress;
constexpr QEvent::Type Up = QEvent::KeyRelease;

}  // namespace

TEST(KeyPressTracker, ReleaseActsOnlyAfterTheControlsOwnPressOfThatKey) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the held key case the release marked as a repeat answers false and keeps the key held, the
  // repeated press answers true, and the real release acts once; a second release finds nothing
  // held. A repeat with no first press here never starts a hold.
  const Case cases[] = {
      {"press and release", {{Down, Qt::Key_Space, false, true}, {Up, Qt::Key_Space, false, true}}},
      {"release alone", {{Up, Qt::Key_Space, false, false}}},
      {"other keys", {{Down, Qt::Key_A, false, false}, {Up, Qt::Key_A, false, false}}},
      {"held key",
       {{Down, Qt::Key_Return, false, true},
        {Up, Qt::Key_Return, true, false},
        {Down, Qt::Key_Return, true, true},
        {Up, Qt::Key_Return, false, true},
        {Up, Qt::Key_Return, false, false}}},
      {"repeats of a press made elsewhere",
       {{Down, Qt::Key_Space, true, false}, {Up, Qt::Key_Space, true, false}, {Up, Qt::Key_Space, false, false}}},
      {"another key comes up in between",
       {{Down, Qt::Key_Space, false, true}, {Up, Qt::Key_Return, false, false}, {Up, Qt::Key_Space, false, true}}},
      {"Return and keypad Enter are two keys",
       {{Down, Qt::Key_Return, false, true}, {Up, Qt::Key_Enter, false, false}, {Up, Qt::Key_Return, false, true}}},
  };
  for (const Case& c : cases) {
    // A new tracker for each case, so no held key carries over.
    platform::KeyPressTracker tracker{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(feed(tracker, c.steps[i]), c.steps[i].result) << c.name << ", step " << i;
    // Every sequence ends with its key up, so nothing may still be held.
    EXPECT_FALSE(tracker.Held()) << c.name;
  }
}

TEST(KeyPressTracker, CancelForgetsTheHeldKey) {
  platform::KeyPressTracker tracker{Qt::Key_Space};
  // Activates only asks whether a key is one of the tracker's own; it needs no press.
  EXPECT_TRUE(tracker.Activates(Qt::Key_Space));
  EXPECT_FALSE(tracker.Activates(Qt::Key_Return));
  EXPECT_TRUE(feed(tracker, {Down, Qt::Key_Space, false, true}));
  EXPECT_TRUE(tracker.Held());
  // After Cancel the release that still follows is treated like one whose press was made
  // elsewhere.
  tracker.Cancel();
  EXPECT_FALSE(tracker.Held());
  EXPECT_FALSE(feed(tracker, {Up, Qt::Key_Space, false, false}));
}

TEST(IsAccel, MatchesTheLetterAfterTheFirstSingleAmpersand) {
  struct Case {
    QChar key;
    const char* caption;
    bool result;
  };
  // Case does not matter. A doubled ampersand stands for the character itself and is passed over,
  // so A && &b answers to b and not to the ampersand. With two marks only the first counts, and
  // one at the end marks no letter.
  const Case cases[] = {
      {u'n', "Find &next", true},       {u'N', "Find &next", true},     {u'f', "Find &next", false},
      {u'p', "Find &previous", true},   {u'h', "Highlight", false},     {u'b', "A && &b", true},
      {u'&', "A && &b", false},         {u'x', "Trailing &", false},    {u'a', "&a &b", true},
      {u'b', "&a &b", false},           {u'a', "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsAccel(c.key, QString::fromLatin1(c.caption)), c.result) << c.caption << " / " << c.key.toLatin1();
}
