// The push button in a window: mouse, keys, accelerators, dialog keys, modal
// result, preset kinds and colour styles, the fade and accessibility.

#include "app/shell/buttons/LbButton.h"

#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/KeyStrokes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Lets queued events run, so that focus, activation and window changes have taken effect before
// the next check.
void processEvents() {
  QApplication::processEvents();
}

// Builds a shown, active window with three push buttons, an edit, a check box and a radio button.
// The default OnClick logs the button in clicks, so tests can check who was clicked, how often and
// in what order. Creation order matters: ok comes before other, which decides the default button
// that Enter finds first.
class LbButtonTest : public ::testing::Test {
 protected:
  LbButtonTest() {
    form.SetBounds(100, 100, 400, 200);
    ok = makeButton("&OK", 10);
    cancel = makeButton("Cancel", 120);
    other = makeButton("&Next", 230);
    edit = new QLineEdit(&form);
    edit->setGeometry(10, 60, 100, 22);
    check = new QCheckBox(QStringLiteral("Check"), &form);
    check->setGeometry(10, 90, 100, 22);
    radio = new QRadioButton(QStringLiteral("Radio"), &form);
    radio->setGeometry(10, 120, 100, 22);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    form.Show();
    // Key events reach a focused widget only in an active window. The edit then takes the focus,
    // so Enter and Escape start out as dialog keys and not as keys of a push button.
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    processEvents();
  }

  TLbButton* makeButton(const char* caption, int left) {
    auto* button = new TLbButton(&form);
    button->SetBounds(left, 10, 100, 28);
    button->SetCaption(QString::fromUtf8(caption));
    // The captured pointer lets the handler check that the sender is the button itself. Tests may
    // replace this handler, and clicks are then no longer logged for that button.
    button->OnClick = [this, button](TObject* sender) {
      EXPECT_EQ(sender, button);
      clicks.push_back(button);
    };
    return button;
  }

  int clicksOf(TLbButton* button) const { return int(std::count(clicks.begin(), clicks.end(), button)); }

  void mouse(TLbButton* button, QEvent::Type type, QPoint pos, Qt::MouseButton which = Qt::LeftButton) {
    // Qt reports the buttons still held after the event, so a release must not list the one just
    // let go.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
    QMouseEvent event(type, QPointF(pos), QPointF(button->mapToGlobal(pos)), which, held, Qt::NoModifier);
    // The event goes straight to the button whatever the position, as it would while the button
    // holds the mouse. That is how a release outside its bounds can still reach it.
    QApplication::sendEvent(button, &event);
  }

  void enter(TLbButton* button) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(button->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(button, &event);
  }

  void leave(TLbButton* button) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(button, &event);
  }

  // Sends the key to the window's handle and not to a chosen widget, so the focus, accelerators
  // and dialog keys decide which button reacts. The text mirrors what a keyboard would deliver,
  // with letters in lower case.
  void key(QEvent::Type type, int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QString text;
    if (keyCode == Qt::Key_Space) text = QStringLiteral(" ");
    if (keyCode == Qt::Key_Return) text = QStringLiteral("\r");
    if (keyCode == Qt::Key_Escape) text = QString(QChar(27));
    if (keyCode >= Qt::Key_A && keyCode <= Qt::Key_Z) text = QString(QChar(keyCode)).toLower();
    testsupport::SendKeyEvent(form.windowHandle(), type, keyCode, modifiers, text, autoRepeat);
    processEvents();
  }

  // Buttons click on the release, so both halves are needed for one click.
  void typeKey(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    key(QEvent::KeyPress, keyCode, modifiers);
    key(QEvent::KeyRelease, keyCode, modifiers);
  }

  TForm form;
  TLbButton* ok = nullptr;
  TLbButton* cancel = nullptr;
  TLbButton* other = nullptr;
  QLineEdit* edit = nullptr;
  QCheckBox* check = nullptr;
  QRadioButton* radio = nullptr;
  std::vector<TLbButton*> clicks;
};

TEST_F(LbButtonTest, StartsWithItsDefaults) {
  // A fresh button without a parent, because those of the fixture already have other bounds,
  // captions and roles.
  TLbButton button;
  EXPECT_EQ(button.Width(), 100);
  EXPECT_EQ(button.Height(), 23);
  EXPECT_EQ(button.Color(), clBtnFace);
  EXPECT_EQ(button.LightColor(), clWhite);
  EXPECT_EQ(button.ShadowColor(), clGray);
  EXPECT_EQ(button.ColorWhenDown(), clNone);
  EXPECT_EQ(button.HotTrackColor(), clNone);
  EXPECT_EQ(button.Style(), bsNormal);
  EXPECT_EQ(button.Kind(), bkCustom);
  EXPECT_EQ(button.Alignment(), taCenter);
  EXPECT_EQ(button.Layout(), blGlyphLeft);
  EXPECT_EQ(button.ModalResult(), mrNone);
  EXPECT_EQ(button.NumGlyphs(), 0);
  EXPECT_TRUE(button.TabStop());
  EXPECT_FALSE(button.Default() || button.Cancel() || button.WordWrap() || button.Flat() || button.SlowDecease());
}

TEST_F(LbButtonTest, HotTrackFontCopiesTheWindowFontAtCreation) {
  form.Font().SetName(QStringLiteral("Verdana"));
  form.Font().SetHeight(-15);
  // The button must be created after the window font changes, since the copy is taken in its
  // constructor.
  TLbButton button(&form);
  EXPECT_EQ(button.HotTrackFont().Name(), QStringLiteral("Verdana"));
  EXPECT_EQ(button.HotTrackFont().Height(), -15);
}

TEST_F(LbButtonTest, ClickFiresOnReleaseAfterPress) {
  // The press takes the focus and shows the button down, but the click waits for the release.
  mouse(ok, QEvent::MouseButtonPress, QPoint(10, 10));
  EXPECT_TRUE(ok->Down());
  EXPECT_TRUE(ok->hasFocus());
  EXPECT_TRUE(clicks.empty());
  mouse(ok, QEvent::MouseButtonRelease, QPoint(10, 10));
  EXPECT_EQ(clicksOf(ok), 1);
  EXPECT_FALSE(ok->Down());
}

TEST_F(LbButtonTest, DraggingOffAndBackBeforeReleaseGivesOneClick) {
  mouse(ok, QEvent::MouseButtonPress, QPoint(10, 10));
  // The button is 100 wide, so x = 300 is outside it. Leaving and entering again while held must
  // neither cancel the click nor add a second one.
  mouse(ok, QEvent::MouseMove, QPoint(300, 10));
  leave(ok);
  mouse(ok, QEvent::MouseMove, QPoint(20, 10));
  enter(ok);
  mouse(ok, QEvent::MouseButtonRelease, QPoint(20, 10));
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicksOf(ok), 1);
}

TEST_F(LbButtonTest, ReleaseAwayFromTheButtonStillClicks) {
  mouse(ok, QEvent::MouseButtonPress, QPoint(10, 10));
  leave(ok);
  // This point is outside the 100 by 28 button, so a click depends on the press alone and not on
  // where the mouse is let go.
  mouse(ok, QEvent::MouseButtonRelease, QPoint(300, 150));
  EXPECT_EQ(clicksOf(ok), 1);
}

TEST_F(LbButtonTest, DisablingWhileHeldGivesNoClick) {
  mouse(ok, QEvent::MouseButtonPress, QPoint(10, 10));
  // Disabling drops the press at once. The second release, after enabling again, shows that the
  // old press is not remembered.
  ok->SetEnabled(false);
  EXPECT_FALSE(ok->Down());
  mouse(ok, QEvent::MouseButtonRelease, QPoint(10, 10));
  ok->SetEnabled(true);
  mouse(ok, QEvent::MouseButtonRelease, QPoint(10, 10));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(LbButtonTest, RightButtonDoesNotPress) {
  mouse(ok, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
  EXPECT_FALSE(ok->Down());
  mouse(ok, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(LbButtonTest, EnterAndSpacePressOnKeyDownAndClickOnKeyUp) {
  for (int keyCode : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
    clicks.clear();
    // Each round sets the focus anew, and the log was emptied so that the counts belong to this
    // key alone.
    other->SetFocus();
    processEvents();
    key(QEvent::KeyPress, keyCode);
    EXPECT_TRUE(other->Down()) << keyCode;
    EXPECT_TRUE(clicks.empty()) << keyCode;
    key(QEvent::KeyRelease, keyCode);
    EXPECT_EQ(clicksOf(other), 1) << keyCode;
    EXPECT_EQ(clicks.size(), 1u) << "a focused button takes Enter itself, not the default one";
  }
}

TEST_F(LbButtonTest, HeldKeyClicksOnceOnRelease) {
  other->SetFocus();
  processEvents();
  key(QEvent::KeyPress, Qt::Key_Space);
  // A held key produces pairs of release and press marked as auto-repeat. They must be ignored,
  // because a click on each repeated release would fire the button several times.
  key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
  key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
  key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
  key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true);
  key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_EQ(clicksOf(other), 1);
}

// Enter, keypad Enter, Space and the accelerator click once per press the
// button received, and never for a release alone.
TEST_F(LbButtonTest, KeysClickOncePerPressTheButtonReceived) {
  const auto focusOther = [this] {
    other->SetFocus();
    processEvents();
  };
  const auto focusEdit = [this] {
    edit->setFocus();
    processEvents();
  };
  const auto clicksOfOther = [this] { return clicksOf(other); };
  // Each row has a step that sets the focus and a counter read around the key events. The
  // accelerator row focuses the edit, so its clicks can only come through Alt+N and not from the
  // button having the focus.
  const testsupport::KeyActivationRow rows[] = {
      {"Enter", &form, Qt::Key_Return, Qt::NoModifier, focusOther, clicksOfOther},
      {"keypad Enter", &form, Qt::Key_Enter, Qt::KeypadModifier, focusOther, clicksOfOther},
      {"Space", &form, Qt::Key_Space, Qt::NoModifier, focusOther, clicksOfOther},
      {"accelerator", &form, Qt::Key_N, Qt::AltModifier, focusEdit, clicksOfOther},
  };
  for (const auto& row : rows) testsupport::ExpectKeyActivations(row);
  EXPECT_EQ(clicks.size(), size_t(clicksOf(other))) << "only the button that took the keys clicked";
}

TEST_F(LbButtonTest, KeyHeldWhenTheFocusLeavesIsLetGoWithoutAClick) {
  other->SetFocus();
  processEvents();
  key(QEvent::KeyPress, Qt::Key_Space);
  ASSERT_TRUE(other->Down());
  // Losing the focus lifts the button without clicking. The key release that follows, with the
  // focus back, finds no press to complete and does nothing.
  edit->setFocus();
  processEvents();
  EXPECT_FALSE(other->Down());
  other->SetFocus();
  processEvents();
  key(QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(LbButtonTest, AcceleratorClicksTheButton) {
  typeKey(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(clicksOf(other), 1);
  typeKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(clicksOf(ok), 1);

  // A new caption replaces the accelerator: Alt+N stops working and Alt+B takes over.
  other->SetCaption(QStringLiteral("&Back"));
  typeKey(Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(clicksOf(other), 1) << "the old accelerator is gone";
  typeKey(Qt::Key_B, Qt::AltModifier);
  EXPECT_EQ(clicksOf(other), 2);

  other->SetEnabled(false);
  typeKey(Qt::Key_B, Qt::AltModifier);
  // Enabled again before hiding, so the second attempt tests the hidden state by itself.
  other->SetEnabled(true);
  other->SetVisible(false);
  typeKey(Qt::Key_B, Qt::AltModifier);
  EXPECT_EQ(clicksOf(other), 2);
}

TEST_F(LbButtonTest, EnterGoesToTheDefaultButtonUnlessAPushButtonHasTheFocus) {
  struct Case {
    QWidget* focus;
    Qt::KeyboardModifiers modifiers;
    TLbButton* clicked;
  };
  // Edit, check box and radio button pass Enter on to ok, with or without Shift. A focused push
  // button keeps it, even the cancel button.
  const Case cases[] = {
      {edit, Qt::NoModifier, ok},      {edit, Qt::ShiftModifier, ok}, {check, Qt::NoModifier, ok},
      {radio, Qt::NoModifier, ok},     {cancel, Qt::NoModifier, cancel},
  };
  for (const Case& c : cases) {
    clicks.clear();
    c.focus->setFocus();
    processEvents();
    typeKey(Qt::Key_Return, c.modifiers);
    ASSERT_EQ(clicks.size(), 1u) << c.focus->metaObject()->className();
    EXPECT_EQ(clicks[0], c.clicked) << c.focus->metaObject()->className();
  }
}

TEST_F(LbButtonTest, EscapeGoesToTheCancelButtonWithoutModifiers) {
  typeKey(Qt::Key_Escape);
  EXPECT_EQ(clicksOf(cancel), 1);
  // Shift+Escape is not a dialog key, so the count stays at 1.
  typeKey(Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_EQ(clicksOf(cancel), 1);
  cancel->SetEnabled(false);
  typeKey(Qt::Key_Escape);
  EXPECT_EQ(clicksOf(cancel), 1);
}

TEST_F(LbButtonTest, DisabledDefaultButtonSwallowsEnterWithoutClicking) {
  ok->SetEnabled(false);
  // The search ends at ok, the first default button, even though it is disabled. Enter is not
  // handed on to the next one.
  other->SetDefault(true);  // later in the window: never reached
  typeKey(Qt::Key_Return);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(LbButtonTest, ModalResultClosesTheWindowAfterOnClick) {
  cancel->SetModalResult(mrCancel);
  // -1 is not a result the window reports here, so the checks below would fail if OnClick did not
  // run.
  TModalResult resultSeenInClick = -1;
  bool openInClick = false;
  cancel->OnClick = [&](TObject*) {
    resultSeenInClick = form.ModalResult();
    openInClick = form.IsModalShowing();
  };
  platform::ModalSeams seams;
  // The script runs inside ShowModal, and the click in it ends the loop. OnClick sees mrNone and
  // an open window, so the button passes on its result after the handler returns and not before.
  seams.HandleModal(form, [&] { cancel->Click(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(resultSeenInClick, mrNone);
  EXPECT_TRUE(openInClick);
}

TEST_F(LbButtonTest, ButtonWithoutModalResultLeavesTheWindowOpen) {
  platform::ModalSeams seams;
  bool openAfterClick = false;
  seams.HandleModal(form, [&] {
    other->Click();
    openAfterClick = form.IsModalShowing();
    // The click leaves the window open, so the script has to close it or ShowModal would not
    // return.
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(openAfterClick);
  EXPECT_EQ(clicksOf(other), 1);
}

TEST_F(LbButtonTest, PresetKindsSetGlyphCaptionAndModalResult) {
  struct Case {
    TLbButtonKind kind;
    const char16_t* caption;
    TModalResult result;
    QSize glyph;
  };
  // Cancel and Abort share a caption and are told apart by their results, 2 and 3. Help and Close
  // carry 0, no modal result, so such a button does not close the window by itself.
  const Case cases[] = {
      {bkOK, u"OK", 1, {36, 18}},          {bkCancel, u"Abbrechen", 2, {36, 18}},
      {bkHelp, u"Hilfe", 0, {36, 18}},     {bkYes, u"Ja", 6, {36, 18}},
      {bkNo, u"Nein", 7, {36, 18}},        {bkClose, u"Schlie\u00DFen", 0, {36, 18}},
      {bkAbort, u"Abbrechen", 3, {36, 18}}, {bkRetry, u"Wiederholen", 4, {36, 18}},
      {bkIgnore, u"Ignorieren", 5, {36, 18}}, {bkAll, u"Alle", 12, {36, 19}},
  };
  for (const Case& c : cases) {
    TLbButton button;
    button.SetKind(c.kind);
    EXPECT_EQ(button.Kind(), c.kind);
    EXPECT_EQ(button.Caption(), QString::fromUtf16(c.caption));
    EXPECT_EQ(button.ModalResult(), c.result);
    EXPECT_EQ(button.NumGlyphs(), 2);
    EXPECT_EQ(button.Glyph().size(), c.glyph);
  }
}

TEST_F(LbButtonTest, CustomKindKeepsWhatThePresetSet) {
  TLbButton button;
  button.SetKind(bkYes);
  // Going back to custom changes the kind alone; glyph, caption and result of the preset stay.
  button.SetKind(bkCustom);
  EXPECT_EQ(button.Kind(), bkCustom);
  EXPECT_EQ(button.Caption(), QStringLiteral("Ja"));
  EXPECT_EQ(button.ModalResult(), mrYes);
  EXPECT_EQ(button.NumGlyphs(), 2);
  EXPECT_FALSE(button.Glyph().isNull());
}

TEST_F(LbButtonTest, ModalResultOrGlyphMakesTheKindCustom) {
  TLbButton button;
  button.SetKind(bkOK);
  // Assigning a result makes the kind custom even when the value is mrNone.
  button.SetModalResult(mrNone);
  EXPECT_EQ(button.Kind(), bkCustom);
  EXPECT_EQ(button.Caption(), QStringLiteral("OK"));

  button.SetKind(bkOK);
  // The frame count comes from the shape: 64 by 16 holds 64 / 16 = 4 square frames. The caption
  // and mrOk from the preset are kept.
  button.SetGlyph(QImage(64, 16, QImage::Format_RGB32));
  EXPECT_EQ(button.Kind(), bkCustom);
  EXPECT_EQ(button.NumGlyphs(), 4);
  EXPECT_EQ(button.ModalResult(), mrOk);

  // A null image removes the glyph and brings the count back to 0.
  button.SetGlyph(QImage());
  EXPECT_EQ(button.NumGlyphs(), 0);
  EXPECT_TRUE(button.Glyph().isNull());
}

TEST_F(LbButtonTest, ColorStylesApplyTheirColoursAndReadBackCustom) {
  TLbButton button;
  // Set first so that the check below proves the gold style switches it off.
  button.SetFlat(true);
  button.SetColorStyle(lcsGold);
  // A style is applied once and not remembered, so the property reads back as custom.
  EXPECT_EQ(button.ColorStyle(), lcsCustom);
  EXPECT_EQ(button.Style(), bsModern);
  EXPECT_FALSE(button.Flat());
  EXPECT_EQ(button.Color(), RGB(192, 192, 0));
  EXPECT_EQ(button.LightColor(), RGB(255, 255, 0));
  EXPECT_EQ(button.ShadowColor(), RGB(128, 128, 0));
  EXPECT_EQ(button.ColorWhenDown(), clNone);
  // 223 is the middle of the face's 192 and the light colour's 255, rounded down.
  EXPECT_EQ(button.HotTrackColor(), RGB(223, 223, 0));
  EXPECT_EQ(button.Font().Color(), clBlack);

  button.SetColorStyle(lcsQuicken);
  EXPECT_EQ(button.Style(), bsQuicken);
  EXPECT_EQ(button.Font().Color(), clWhite);
  EXPECT_EQ(button.ColorWhenDown(), RGB(41, 101, 173));

  button.SetColorStyle(lcsUltraFlat2);
  EXPECT_EQ(button.Style(), bsNormal);
  EXPECT_TRUE(button.Flat());
  EXPECT_EQ(button.Color(), clBtnFace);

  // Since the property reads back as custom, writing that value must leave the applied colours
  // alone.
  button.SetColorStyle(lcsCustom);  // changes nothing
  EXPECT_TRUE(button.Flat());
  EXPECT_EQ(button.HotTrackColor(), RGB(228, 246, 140));
}

TEST_F(LbButtonTest, PointerOverTheButtonPaintsTheHotColour) {
  ok->SetStyle(bsEncarta);
  ok->SetColor(RGB(248, 247, 237));
  ok->SetHotTrackColor(clYellow);
  // Without a caption the sampled point shows nothing but the face.
  ok->SetCaption(QString());
  // grab() renders the button at once, so no paint event has to be awaited.
  const auto faceAt = [&] { return FromQColor(ok->grab().toImage().pixelColor(50, 6)) & 0xFFFFFF; };
  EXPECT_EQ(faceAt(), RGB(248, 247, 237));
  // Entering jumps straight to the full step 8. Without the slow fade, leaving goes straight back
  // to 0.
  enter(ok);
  EXPECT_EQ(ok->HotTrackStep(), 8);
  EXPECT_EQ(faceAt(), clYellow);
  leave(ok);
  EXPECT_EQ(ok->HotTrackStep(), 0);
  EXPECT_EQ(faceAt(), RGB(248, 247, 237));
}

// A window that closes, or a button that goes away, under the pointer gets no
// leave, yet the highlight must end there: reopened with no pointer over it,
// no button shows hot.
TEST_F(LbButtonTest, HotLookEndsWhenTheButtonOrItsWindowGoesAwayUnderThePointer) {
  for (TLbButton* button : {ok, cancel, other}) {
    button->SetStyle(bsEncarta);
    button->SetColor(RGB(248, 247, 237));
    button->SetHotTrackColor(clYellow);
  }
  // other keeps no modal result, so its cases have to close the window in some other way.
  ok->SetModalResult(mrOk);
  cancel->SetModalResult(mrCancel);
  const auto pointTo = [&](TLbButton* button) {
    enter(button);
    processEvents();
  };
  const auto clickOn = [&](TLbButton* button) {
    mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5));
    processEvents();
  };
  const auto face = [](TLbButton* button) {
    // Column 3 at half height lies inside the edge and left of the caption, so it shows the face
    // colour.
    return FromQColor(button->grab().toImage().pixelColor(3, button->Height() / 2)) & 0xFFFFFF;
  };
  const struct {
    const char* way;
    TLbButton* under;  // the button under the pointer
    std::function<void()> act;
  } cases[] = {
      {"OK clicked closes the window", ok, [&] { clickOn(ok); }},
      {"Cancel clicked closes the window", cancel, [&] { clickOn(cancel); }},
      {"Escape closes the window under the pointer", other, [&] { typeKey(Qt::Key_Escape); }},
      {"the window closed by its owner", other, [&] { form.SetModalResult(mrAbort); }},
      {"a button without modal result that closes its window in OnClick", other,
       [&] {
         other->OnClick = [&](TObject*) { form.Close(); };
         clickOn(other);
         // The buttons are shared by the later cases, so this handler must not stay attached.
         other->OnClick = nullptr;
       }},
      {"the button hidden and shown again", other,
       [&] {
         other->Hide();
         processEvents();
         // The highlight has to end at the moment of hiding, not when the window closes later.
         EXPECT_EQ(other->HotTrackStep(), 0) << "hidden";
         other->Show();
         form.SetModalResult(mrAbort);
       }},
      {"the button disabled and enabled again", other,
       [&] {
         other->SetEnabled(false);
         processEvents();
         EXPECT_EQ(other->HotTrackStep(), 0) << "disabled";
         other->SetEnabled(true);
         form.SetModalResult(mrAbort);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    platform::ModalSeams seams;
    seams.HandleModal(form, [&] {
      pointTo(c.under);
      // ASSERT leaves just this lambda, not the test body.
      ASSERT_EQ(c.under->HotTrackStep(), 8) << "the pointer's move made it hot";
      EXPECT_EQ(face(c.under), clYellow);
      c.act();
      // Closes the window when the tried way did not, since ShowModal would otherwise not return.
      if (form.IsModalShowing() && form.ModalResult() == mrNone) {
        form.SetModalResult(mrAbort);
      }
    });
    form.ShowModal();
    for (TLbButton* button : {ok, cancel, other}) {
      EXPECT_EQ(button->HotTrackStep(), 0) << button->Caption().toStdString();
    }
    // The second showing sends no enter event at first, so a yellow face here would be a highlight
    // left over from the first.
    seams.HandleModal(form, [&] {
      for (TLbButton* button : {ok, cancel, other}) {
        EXPECT_EQ(face(button), RGB(248, 247, 237)) << "reopened: " << button->Caption().toStdString();
      }
      pointTo(c.under);
      EXPECT_EQ(face(c.under), clYellow) << "the pointer coming back makes it hot again";
      form.SetModalResult(mrCancel);
    });
    form.ShowModal();
  }
}

TEST_F(LbButtonTest, FocusedButtonShowsAFocusRectangleAndOldStyleAFrame) {
  const TColor face = RGB(200, 200, 200);
  ok->SetColor(face);
  ok->SetCaption(QString());
  const auto at = [](const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)) & 0xFFFFFF; };
  EXPECT_EQ(at(ok->grab().toImage(), 4, 4), face);

  ok->SetFocus();
  processEvents();
  ASSERT_TRUE(ok->hasFocus());
  QImage image = ok->grab().toImage();
  // Inverting 200 gives 255 - 200 = 55. The outline is dotted, so (4,4) is inverted and its
  // neighbour (5,4) is not.
  EXPECT_EQ(at(image, 4, 4), RGB(55, 55, 55)) << "dotted outline inverts the face";
  EXPECT_EQ(at(image, 5, 4), face);
  EXPECT_EQ(at(image, 0, 0), clWhite);

  ok->SetStyle(bsOld);
  image = ok->grab().toImage();
  // The old style adds a black frame on the outermost pixels while focused, from (0,0) to (99,27).
  // Its edges move in by one, which puts the dark shadow at column 98, while the focus rectangle
  // stays at 4.
  EXPECT_EQ(at(image, 0, 0), clBlack);
  EXPECT_EQ(at(image, 99, 27), clBlack);
  EXPECT_EQ(at(image, 1, 10), clWhite) << "the face moves one pixel in";
  EXPECT_EQ(at(image, 98, 10), RGB(64, 64, 64));
  EXPECT_EQ(at(image, 4, 4), RGB(55, 55, 55));
}

TEST_F(LbButtonTest, FadeStepsDownToZeroAndStopsItsTimer) {
  int enters = 0;
  int exits = 0;
  ok->OnMouseEnter = [&](TObject*) { ++enters; };
  ok->OnMouseExit = [&](TObject*) { ++exits; };
  EXPECT_EQ(ok->findChild<QTimer*>(), nullptr) << "no timer without the fade option";
  ok->SetSlowDecease(true);
  // The timer is a child of the button and exists just while the fade is switched on. It is idle
  // until the pointer leaves.
  auto* timer = ok->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive());

  enter(ok);
  EXPECT_EQ(ok->HotTrackStep(), 8);
  leave(ok);
  EXPECT_EQ(ok->HotTrackStep(), 8) << "the highlight stays until the timer ticks";
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 30);
  for (int expected = 7; expected >= 1; --expected) {
    // Ticks are called directly. No events are processed in this loop, so the real timer cannot
    // add a tick and each step is exact.
    ok->HotTrackTick();
    EXPECT_EQ(ok->HotTrackStep(), expected);
    EXPECT_TRUE(timer->isActive());
  }
  // The eighth tick takes the step from 1 to 0 and stops the timer.
  ok->HotTrackTick();
  EXPECT_EQ(ok->HotTrackStep(), 0);
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
}

TEST_F(LbButtonTest, FadeRunsOnItsTimerAndSwitchingItOffDropsTheHighlight) {
  ok->SetSlowDecease(true);
  auto* timer = ok->findChild<QTimer*>();
  enter(ok);
  leave(ok);
  QElapsedTimer elapsed;
  elapsed.start();
  // Eight ticks of 30 ms take about 240 ms. The 3000 ms limit keeps a stuck fade from hanging the
  // test, and the lower bound of 200 leaves some room for timer inaccuracy.
  while (ok->HotTrackStep() > 0 && elapsed.elapsed() < 3000) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_EQ(ok->HotTrackStep(), 0);
  EXPECT_GE(elapsed.elapsed(), 200);
  EXPECT_FALSE(timer->isActive());

  enter(ok);
  leave(ok);
  // Switched off in the middle of a fade, the highlight falls to 0 at once and the timer is gone,
  // so the pointer above must not be used afterwards.
  ok->SetSlowDecease(false);
  EXPECT_EQ(ok->HotTrackStep(), 0);
  EXPECT_EQ(ok->findChild<QTimer*>(), nullptr);
}

// Searches depth first and returns the first element whose role and name both match exactly. A
// null element, whether root or child, counts as not found.
QAccessibleInterface* findByRoleAndName(QAccessibleInterface* root, QAccessible::Role role, const QString& name) {
  if (!root) return nullptr;
  if (root->role() == role && root->text(QAccessible::Name) == name) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* found = findByRoleAndName(root->child(i), role, name)) return found;
  }
  return nullptr;
}

TEST_F(LbButtonTest, AccessibilityReportsAPushButtonWithCaptionHintAndState) {
  ok->SetHint(QStringLiteral("Accept the settings"));
  // The caption is "&OK", so finding it as "OK" shows that the accessible name leaves out the
  // accelerator mark.
  QAccessibleInterface* button =
      findByRoleAndName(QAccessible::queryAccessibleInterface(&form), QAccessible::Button, QStringLiteral("OK"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->object(), ok);
  EXPECT_EQ(button->text(QAccessible::Description), QStringLiteral("Accept the settings"));
  EXPECT_FALSE(button->state().disabled);
  EXPECT_FALSE(button->state().pressed);

  mouse(ok, QEvent::MouseButtonPress, QPoint(5, 5));
  // The same interface is read again after each change, so its state must follow the button and
  // not be a copy from when it was looked up.
  EXPECT_TRUE(button->state().pressed);
  EXPECT_TRUE(button->state().focused);
  mouse(ok, QEvent::MouseButtonRelease, QPoint(5, 5));
  EXPECT_FALSE(button->state().pressed);

  ok->SetEnabled(false);
  EXPECT_TRUE(button->state().disabled);
  ok->SetEnabled(true);

  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_NE(actions, nullptr);
  // Forgets the mouse click above, so the count of 1 belongs to the accessible press action.
  clicks.clear();
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicksOf(ok), 1);
}

TEST_F(LbButtonTest, TakesItsActionsPictureAndRunsTheActionAfterOnClick) {
  TImageList images(16, 16);
  TBitmap picture(32, 16);
  QImage two(32, 16, QImage::Format_RGB32);
  two.fill(Qt::red);
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) two.setPixelColor(x, y, Qt::green);
  picture.setImage(two);
  // A 32 by 16 bitmap in a list of 16 by 16 pictures adds two: red at index 0 and green at index
  // 1.
  images.Add(&picture);
  TActionList list;
  list.SetImages(&images);
  TAction action;
  action.SetActionList(&list);
  action.SetCaption("Apply");
  // The index is past the end, so the button must end up without a glyph instead of failing.
  action.SetImageIndex(5);
  std::vector<QString> order;
  action.OnExecute = [&](TObject*) { order.push_back("action"); };
  other->OnClick = [&](TObject*) { order.push_back("OnClick"); };

  other->SetAction(&action);
  EXPECT_EQ(other->Caption(), "Apply");
  EXPECT_TRUE(other->Glyph().isNull()) << "no picture 5 in the list";
  // The action is already attached, so the button has to follow later changes to it as well. The
  // green pixel proves that picture 1 was taken.
  action.SetImageIndex(1);
  ASSERT_EQ(other->Glyph().size(), QSize(16, 16));
  EXPECT_EQ(other->Glyph().pixelColor(8, 8), QColor(Qt::green));
  EXPECT_EQ(other->NumGlyphs(), 1);

  mouse(other, QEvent::MouseButtonPress, {5, 5});
  mouse(other, QEvent::MouseButtonRelease, {5, 5});
  // The button's own handler runs first and the action second; both write to the same list to show
  // the order.
  EXPECT_EQ(order, (std::vector<QString>{"OnClick", "action"}));

  other->SetEnabled(false);
  other->Click();
  EXPECT_EQ(order.size(), 2u) << "a disabled button runs neither";
}

}  // namespace
