/*
 * Puts a track bar and a memo in a shown window, acts on them through setters and synthesised
 * keys, and checks the state after each action. The track bar tests share a fixture whose change
 * handler appends the new position to a list, which tells a reported change from a silent one. The
 * memo test stands alone and checks a length limit that counts a line break as two characters.
 */
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/TrackBar.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QtGui/QClipboard>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

using uitest::sendKey;
using uitest::typeText;

class TrackBarFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    bar = new TTrackBar(&window);
    bar->OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, bar);
      changes.push_back(bar->Position());
    };
    window.show();
    bar->setFocus();
    QApplication::processEvents();
  }
  QWidget window;
  // Owned by the window through the Qt parent link, so the fixture does not delete it.
  TTrackBar* bar = nullptr;
  std::vector<int> changes;
};

TEST_F(TrackBarFixture, BoundsAreRefusedAcrossEachOtherAndThePositionIsClamped) {
  struct Step {
    const char* what;
    std::function<void(TTrackBar&)> act;
    int min, max, position;
    std::vector<int> changes;
  };
  // The steps act on one bar in turn, so each starts from the state the row before left, and
  // reordering them changes the expected values. A second 15 is clamped to 10 again, equals the
  // current position and reports nothing.
  const Step steps[] = {
      {"new", [](TTrackBar&) {}, 0, 10, 0, {}},
      {"position past max", [](TTrackBar& b) { b.SetPosition(15); }, 0, 10, 10, {10}},
      {"same position again", [](TTrackBar& b) { b.SetPosition(15); }, 0, 10, 10, {}},
      {"max below min refused", [](TTrackBar& b) { b.SetMax(-5); }, 0, 10, 10, {}},
      {"min above max refused", [](TTrackBar& b) { b.SetMin(11); }, 0, 10, 10, {}},
      {"narrowed max moves the position", [](TTrackBar& b) { b.SetMax(6); }, 0, 6, 6, {6}},
      {"min equal to max", [](TTrackBar& b) { b.SetMin(6); }, 6, 6, 6, {}},
      {"lower min, position stays", [](TTrackBar& b) { b.SetMin(-10); }, -10, 6, 6, {}},
      {"below min", [](TTrackBar& b) { b.SetPosition(-20); }, -10, 6, -10, {-10}},
      {"raised min moves it", [](TTrackBar& b) { b.SetMin(-3); }, -3, 6, -3, {-3}},
  };
  for (const Step& s : steps) {
    changes.clear();
    s.act(*bar);
    EXPECT_EQ(bar->Min(), s.min) << s.what;
    EXPECT_EQ(bar->Max(), s.max) << s.what;
    EXPECT_EQ(bar->Position(), s.position) << s.what;
    EXPECT_EQ(changes, s.changes) << s.what;
  }
}

TEST_F(TrackBarFixture, KeysMoveAsThePlatformsTrackBar) {
  bar->SetMax(20);
  bar->SetPageSize(5);
  struct Case {
    Qt::Key key;
    int from, to;
  };
  const Case cases[] = {
      {Qt::Key_Up, 10, 9},       {Qt::Key_Left, 10, 9},   {Qt::Key_Down, 10, 11},
      {Qt::Key_Right, 10, 11},   {Qt::Key_PageUp, 10, 5}, {Qt::Key_PageDown, 10, 15},
      {Qt::Key_Home, 10, 0},     {Qt::Key_End, 10, 20},   {Qt::Key_PageDown, 18, 20},
      {Qt::Key_Up, 0, 0},
  };
  for (const Case& c : cases) {
    bar->SetPosition(c.from);
    // Placing the bar at its start can itself report a change, so the list is cleared only
    // afterwards.
    changes.clear();
    sendKey(bar, c.key);
    EXPECT_EQ(bar->Position(), c.to) << c.key << " from " << c.from;
    // A key that cannot move the bar, such as Up at 0, reports nothing. PageDown from 18 aims at
    // 23, stops at 20 and reports once.
    EXPECT_EQ(changes.size(), c.from == c.to ? 0u : 1u) << c.key << " from " << c.from;
  }
}

TEST_F(TrackBarFixture, SteppingAtTheTypesBoundsStaysInRange) {
  bar->SetMin(INT_MIN);
  bar->SetPosition(INT_MIN);
  // INT_MIN minus INT_MAX wraps to 1 in 32 bits, which lies within the range up to 10. Clamping
  // after a wrapped subtraction would therefore accept 1, and the bar would jump.
  bar->SetPageSize(INT_MAX);
  sendKey(bar, Qt::Key_PageUp);
  EXPECT_EQ(bar->Position(), INT_MIN);
}

TEST(MemoMaxLength, LimitsTypingAndPasteButNotTheProgram) {
  QWidget window;
  TMemo memo(&window);
  window.show();
  memo.setFocus();
  memo.SetMaxLength(5);
  typeText(&memo, "abcdefg");
  EXPECT_EQ(memo.Text(), "abcde");
  memo.SetText("ab");
  memo.moveCursor(QTextCursor::End);
  sendKey(&memo, Qt::Key_Return, Qt::NoModifier, "\r");
  // "ab" and one break make four of the five characters. A second break would need six, but a
  // single "x" still fits.
  EXPECT_EQ(memo.Text(), "ab\r\n") << "a line break counts two";
  sendKey(&memo, Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(memo.Text(), "ab\r\n") << "no room for a second break";
  typeText(&memo, "x");
  EXPECT_EQ(memo.Text(), "ab\r\nx");

  memo.SetText("12");
  memo.moveCursor(QTextCursor::End);
  QApplication::clipboard()->setText("3456789");
  sendKey(&memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), "12345") << "a paste keeps what fits";
  memo.selectAll();
  QApplication::clipboard()->setText("x\r\ny\r\nz");
  sendKey(&memo, Qt::Key_V, Qt::ControlModifier);
  // Replacing the selection frees all five places. "x", a break and "y" use four, and the next
  // break does not fit, so the paste ends before it.
  EXPECT_EQ(memo.Text(), "x\r\ny") << "the selection is replaced; breaks count two";

  memo.SetText("a much longer text");
  EXPECT_EQ(memo.Text(), "a much longer text");
  // Zero lifts the limit; the text is already longer than five and still accepts typing.
  memo.SetMaxLength(0);
  memo.moveCursor(QTextCursor::End);
  sendKey(&memo, Qt::Key_Exclam, Qt::NoModifier, "!");
  sendKey(&memo, Qt::Key_Exclam, Qt::NoModifier, "!");
  EXPECT_EQ(memo.Text(), "a much longer text!!");
}

}  // namespace
