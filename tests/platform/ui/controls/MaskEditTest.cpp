/*
 * Drives the single-line edit control inside a running Qt application and compares the text,
 * selection and clipboard that result with fixed values. Two subclasses override the steps a key
 * passes through and log each call, so a test can set the order of the steps beside the text they
 * produced. Input comes as synthesised key events, as Perform calls or as direct Qt events. The
 * edits are built afresh in each test, but the clipboard belongs to the whole process, so a test
 * that depends on it fills it first.
 */
#include "platform/ui/controls/MaskEdit.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QtGui/QClipboard>
#include <QtGui/QInputMethodEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

using uitest::sendKey;
using uitest::typeText;

TEST(EditMaskConversion, PlatformMasksBecomeToolkitMasks) {
  const struct {
    const char* mask;
    // The digit codes trade places: an optional 9 becomes Qt's optional 0, and a required 0
    // becomes 9. A leading "!" and the middle field vanish, the blank defaults to "_", and "<>"
    // turns into Qt's "!". Literals that Qt would read as mask codes gain a backslash, as B and x
    // do in "(000) Box".
    const char* input;
  } cases[] = {
      {"", ""},
      {"!99/99/0000;1;_", "00/00/9999;_"},
      {"LLaaCc", "AAnnXx;_"},
      {">LL<ll<>c", ">AA<aa!x;_"},
      {"\\9\\0 #;0; ", "\\9\\0 #; "},
      {"(000) Box", "(999) \\Bo\\x;_"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::InputMaskFromEditMask(c.mask), c.input) << c.mask;
}

// Records the stages a key runs through; a stage may end the key.
class StageEdit : public TMaskEdit {
 public:
  std::vector<QString> stages;
  // Key code that KeyDown clears; 0 leaves the typed keys alone.
  Word stopAtKeyDown = 0;
  bool wantTab = false;
  // A null character means "do not replace", so this field cannot be used to drop a character.
  QChar replaceWith;

 protected:
  void WMKeyDown(Word& Key, TShiftState Shift) override {
    // Logged before the base call, so whatever the base sets off is listed after this entry.
    stages.push_back(QStringLiteral("message %1").arg(Key));
    TMaskEdit::WMKeyDown(Key, Shift);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    stages.push_back(QStringLiteral("down %1").arg(Key));
    // Zeroing the reference ends the key: no "press" entry follows and nothing is typed.
    if (Key == stopAtKeyDown) Key = 0;
    TMaskEdit::KeyDown(Key, Shift);
  }
  void KeyPress(QChar& Key) override {
    stages.push_back(QStringLiteral("press %1").arg(Key));
    if (!replaceWith.isNull()) Key = replaceWith;
    TMaskEdit::KeyPress(Key);
  }
  // Refusing a key here does not keep letters out: they reach the edit although the answer for
  // them is false.
  bool WantsKey(Word Key, TShiftState) override { return Key == VK_TAB && wantTab; }
};

TEST(MaskEdit, KeyRunsThroughItsStagesAndAStageCanEndIt) {
  StageEdit edit;
  int keyDownEvents = 0;
  edit.OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDownEvents; };
  typeText(&edit, "a");
  // The first two stages carry the key code, 65 for the A key in either case, while the press
  // stage carries the character typed.
  EXPECT_EQ(edit.stages, (std::vector<QString>{"message 65", "down 65", "press a"}));
  EXPECT_EQ(edit.Text(), "a");
  EXPECT_EQ(keyDownEvents, 1);

  edit.stages.clear();
  // Letter key codes equal the upper-case ASCII letters, so 'B' matches the 66 that typing "b"
  // sends.
  edit.stopAtKeyDown = 'B';
  typeText(&edit, "b");
  EXPECT_EQ(edit.stages, (std::vector<QString>{"message 66", "down 66"}));
  EXPECT_EQ(edit.Text(), "a") << "a key cleared in the key-down hook types nothing";

  edit.replaceWith = u'x';
  typeText(&edit, "c");
  EXPECT_EQ(edit.Text(), "ax") << "the key-press stage replaced the character";
  edit.replaceWith = QChar(8);
  typeText(&edit, "d");
  EXPECT_EQ(edit.Text(), "a") << "a character replaced by Backspace deletes";
}

TEST(MaskEdit, OnKeyPressDropsOrReplacesCharacters) {
  TMaskEdit edit;
  edit.OnKeyPress = [](TObject*, QChar& key) {
    // A null character types nothing, so "a-b" arrives as "A" and "b".
    if (key == u'-') key = QChar();
    if (key == u'a') key = u'A';
  };
  typeText(&edit, "a-b");
  EXPECT_EQ(edit.Text(), "Ab");
}

TEST(MaskEdit, TabReachesTheEditOnlyWhenItAsksForIt) {
  TForm form;
  auto* edit = new StageEdit;
  // StageEdit inherits no constructor that takes a parent, so the parent is set here; the form
  // then deletes the edit.
  edit->setParent(&form);
  auto* other = new TMaskEdit(&form);
  other->move(0, 40);
  form.show();
  edit->setFocus();
  QApplication::processEvents();
  sendKey(edit, Qt::Key_Tab);
  EXPECT_TRUE(edit->stages.empty()) << "the window took Tab";

  // The first Tab moved the focus away, so it has to be given back before the second try.
  edit->setFocus();
  edit->wantTab = true;
  sendKey(edit, Qt::Key_Tab);
  ASSERT_FALSE(edit->stages.empty());
  EXPECT_EQ(edit->stages.front(), "message 9");
  EXPECT_EQ(edit->Text(), "") << "Tab types nothing in one line";
}

TEST(MaskEdit, SelectionAccessorsCountFromZero) {
  TMaskEdit edit;
  edit.SetText("abcdef");
  edit.SetSelStart(2);
  edit.SetSelLength(3);
  EXPECT_EQ(edit.SelStart(), 2);
  EXPECT_EQ(edit.SelLength(), 3);
  EXPECT_EQ(edit.SelText(), "cde");
  edit.SetSelText("X");
  EXPECT_EQ(edit.Text(), "abXf");
  EXPECT_EQ(edit.SelLength(), 0);
  // The caret ends behind the inserted text: start 2 plus one character.
  EXPECT_EQ(edit.SelStart(), 3);
}

TEST(MaskEdit, AutoSelectSelectsAllUnlessSwitchedOff) {
  TForm form;
  auto* first = new TMaskEdit(&form);
  auto* second = new TMaskEdit(&form);
  second->move(0, 40);
  first->SetText("one");
  second->SetText("two");
  second->SetAutoSelect(false);
  form.show();
  // Qt delivers focus events only in the active window; without this, setFocus would merely note
  // the widget and no selection would happen.
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  // The second edit goes first so that the later setFocus on the first one is a real change of
  // focus; on a widget that already has it the call does nothing.
  second->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(second->SelLength(), 0);
  first->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(first->SelText(), "one");
}

TEST(MaskEdit, FormattingRectBecomesTextMargins) {
  TMaskEdit edit;
  edit.SetBorderStyle(bsEditNone);
  edit.resize(100, 20);
  edit.show();
  edit.SetFormattingRect(TRect{3, 3, 54, 21});
  // Right margin is 100 - 54 = 46. The rectangle's bottom, 21, lies below the height of 20, so
  // that margin stops at 0 instead of -1. At width 120 the right margin grows to 66.
  EXPECT_EQ(edit.textMargins(), QMargins(3, 3, 46, 0));
  edit.resize(120, 20);
  EXPECT_EQ(edit.textMargins(), QMargins(3, 3, 66, 0)) << "the rectangle keeps its place on a resize";
  EXPECT_EQ(edit.FormattingRect(), (TRect{3, 3, 54, 21}));
}

TEST(MaskEdit, ReadOnlyEditNeitherCutsNorPastes) {
  QApplication::clipboard()->setText("pasted");
  TMaskEdit edit;
  edit.SetText("keep");
  edit.SetReadOnly(true);
  edit.selectAll();
  edit.PasteFromClipboard();
  edit.CutToClipboard();
  EXPECT_EQ(edit.Text(), "keep");
  // Had the cut run, the selected "keep" would now be on the clipboard.
  EXPECT_EQ(QApplication::clipboard()->text(), "pasted");
  edit.SetReadOnly(false);
  // Moving the caret also drops the selection, so the paste appends instead of replacing "keep".
  edit.SetSelStart(4);
  edit.PasteFromClipboard();
  EXPECT_EQ(edit.Text(), "keeppasted");
}

// The edit's length limit takes a character whole or not at all, by every
// route: a key bringing several code units, an input method's commit, a paste.
TEST(MaskEdit, TheLengthLimitTakesWholeCharacters) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  // Both samples take two UTF-16 units, one as a surrogate pair, the other as a letter with a
  // combining accent, so a limit that merely counted units could split them.
  const QString eAcute = QString::fromUtf8("e\xCC\x81");
  enum Route { OneKey, InputMethod, Paste };
  const struct {
    Route route;
    QString text;
    QString expected;
  } cases[] = {
      {OneKey, emoji + eAcute, "1" + emoji},        {OneKey, eAcute + emoji, "1" + eAcute},
      {OneKey, "x" + eAcute, "1x"},                 {InputMethod, emoji + eAcute, "1" + emoji},
      {InputMethod, "xy" + eAcute, "1xy"},          {Paste, eAcute, "1" + eAcute},
      {Paste, "x" + eAcute, "1x"},                  {Paste, "xy" + emoji, "1xy"},
  };
  for (const auto& c : cases) {
    TMaskEdit edit;
    // With "1" in place there is room for two units. After "x" one unit is left, too little for
    // the accented letter, which is dropped whole: "1x".
    edit.SetMaxLength(3);
    edit.SetText("1");
    edit.SetSelStart(1);
    if (c.route == OneKey) {
      sendKey(&edit, 0, Qt::NoModifier, c.text);
    } else if (c.route == InputMethod) {
      QInputMethodEvent commit;
      commit.setCommitString(c.text);
      QApplication::sendEvent(&edit, &commit);
    } else {
      QApplication::clipboard()->setText(c.text);
      edit.PasteFromClipboard();
    }
    EXPECT_EQ(edit.Text(), c.expected) << int(c.route) << " " << c.text.toStdString();
  }
}

TEST(MaskEdit, EditMaskShapesTheText) {
  TMaskEdit edit;
  edit.SetEditMask("!00:00;1;_");
  // The mask reads back exactly as set; only Qt's own mask has the converted form.
  EXPECT_EQ(edit.EditMask(), "!00:00;1;_");
  EXPECT_EQ(edit.inputMask(), "99:99;_");
  edit.SetSelStart(0);
  typeText(&edit, "1234");
  // The colon comes from the mask, so four typed digits fill five places.
  EXPECT_EQ(edit.Text(), "12:34");
}

}  // namespace

namespace {

// Records the stages a key runs through.
class StagesEdit : public TMaskEdit {
 public:
  std::vector<QString> stages;
  bool dropChars = false;

 protected:
  void WMKeyDown(Word& Key, TShiftState Shift) override {
    stages.push_back(QStringLiteral("key %1%2").arg(Key).arg((Shift & ssAlt) ? " alt" : ""));
    TMaskEdit::WMKeyDown(Key, Shift);
  }
  void KeyPress(QChar& Key) override {
    stages.push_back(QStringLiteral("press ") + Key);
    TMaskEdit::KeyPress(Key);
  }
  void WMChar(QChar& Key) override {
    stages.push_back(QStringLiteral("char ") + Key);
    // The base is not called, yet characters still reach the text: they are inserted after this
    // stage, unless it has cleared them.
    if (dropChars) Key = QChar();
  }
  void ClipboardCopy() override {
    stages.push_back(QStringLiteral("copy"));
    TMaskEdit::ClipboardCopy();
  }
};

TEST(MaskEditStages, KeysPassedOnRunTheSameStagesAsTypedKeys) {
  StagesEdit edit;
  uitest::sendKey(&edit, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  edit.PerformKeyDown(VK_DOWN, ssAlt);
  edit.PerformChar(QLatin1Char('b'));
  // PerformChar enters at the press stage, so "b" has no "key" entry, and the Alt state given to
  // PerformKeyDown arrives with code 40.
  EXPECT_EQ(edit.stages, (std::vector<QString>{"key 65", "press a", "char a", "key 40 alt", "press b", "char b"}));
  EXPECT_EQ(edit.Text(), QStringLiteral("ab"));
  edit.dropChars = true;
  edit.PerformChar(QLatin1Char('c'));
  uitest::sendKey(&edit, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
  EXPECT_EQ(edit.Text(), QStringLiteral("ab")) << "a cleared character types nothing";
  edit.PerformKeyDown(VK_HOME, {});
  EXPECT_EQ(edit.SelStart(), 0) << "caret keys passed on move the caret";
}

TEST(MaskEditStages, CopyKeyAndCopyCallGoThroughTheCopyStage) {
  StagesEdit edit;
  edit.SetText(QStringLiteral("copied"));
  edit.SelectAll();
  uitest::sendKey(&edit, Qt::Key_C, Qt::ControlModifier);
  edit.CopyToClipboard();
  EXPECT_EQ(std::count(edit.stages.begin(), edit.stages.end(), QStringLiteral("copy")), 2);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copied"));
}

}  // namespace
