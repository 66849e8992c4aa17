/*
 * Exercises a form as a window: its creation, modal and plain showing, closing, size, position,
 * keys, alignment, font and screenshots. Modal tests queue a handler with ModalSeams first;
 * ShowModal then runs it while the form is open, and the handler must end the form by a button, a
 * modal result or Close. CountingForm records the create, show and close hooks on the way and can
 * refuse to close. Key tests send strokes to a focused control and count the clicks that arrive at
 * the default and cancel buttons.
 */
#include "platform/ui/window/Form.h"

#include "platform/ui/panels/Bevel.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/panels/Panel.h"
#include "platform/ui/panels/Shape.h"
#include "tests/support/TempExeFolder.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <QtCore/QDir>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using uitest::FakeButton;

// Counts the form's hooks, and with refuseClose set turns each attempt to close it into a refusal.
class CountingForm : public TForm {
 public:
  int created = 0;
  int shown = 0;
  int closed = 0;
  bool refuseClose = false;

 protected:
  void FormCreate(TObject*) override { ++created; }
  void FormShow(TObject*) override { ++shown; }
  void FormClose(TObject*, TCloseAction& action) override {
    // Counted before the refusal, so closed tells of attempts and not of closed windows.
    ++closed;
    if (refuseClose) action = caNone;
  }
};

TEST(Form, CreateFormRunsFormCreateOnce) {
  std::unique_ptr<CountingForm> form(platform::CreateForm<CountingForm>());
  // A further call after CreateForm: the count of 1 shows that FormCreate is not run a second
  // time.
  form->Created();
  EXPECT_EQ(form->created, 1);
}

TEST(Form, ModalWindowWorkedByHandlerReturnsTheButtonsResult) {
  CountingForm form;
  form.SetCaption("Options");
  FakeButton ok(&form, mrOk);
  FakeButton cancel(&form, mrCancel);
  platform::ModalSeams seams;
  // The handler runs inside ShowModal, not here, so its checks see the form while it is open.
  seams.HandleModal(form, [&] {
    EXPECT_TRUE(form.IsModalShowing());
    EXPECT_EQ(form.shown, 1);
    cancel.Click();
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  // The same form is shown again, and the mrCancel of the first run must not carry over.
  seams.HandleModal(form, [&] { ok.Click(); });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_FALSE(form.isVisible());
  // Each of the two runs shows the form once and closes it once.
  EXPECT_EQ(form.shown, 2);
  EXPECT_EQ(form.closed, 2);
  ASSERT_EQ(seams.Shown().size(), 2u);
  EXPECT_EQ(seams.Shown()[0].kind, platform::ModalKind::Form);
  EXPECT_EQ(seams.Shown()[0].text, "Options");
  EXPECT_EQ(seams.Pending(), 0);
}

TEST(Form, FormCloseWithCaNoneKeepsTheWindowOpen) {
  CountingForm form;
  platform::ModalSeams seams;
  seams.HandleModal(form, [&] {
    form.refuseClose = true;
    form.SetModalResult(mrOk);
    EXPECT_TRUE(form.IsModalShowing());
    // The refused close has put the result back to mrNone; mrOk would otherwise still be waiting
    // to end the form.
    EXPECT_EQ(form.ModalResult(), mrNone);
    // Has to come before Close, which asks FormClose again and would be refused as well.
    form.refuseClose = false;
    form.Close();  // the window's own close button gives mrCancel
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST(Form, SettingModalResultOnANonModalWindowDoesNotCloseIt) {
  CountingForm form;
  form.Show();
  // Outside ShowModal a result ends nothing; the window stays until Close.
  form.SetModalResult(mrOk);
  EXPECT_TRUE(form.isVisible());
  form.Close();
  EXPECT_FALSE(form.isVisible());
}

TEST(Form, UnexpectedModalWindowFailsAtOnce) {
  CountingForm form;
  // With no handler queued the call throws instead of waiting for a user.
  EXPECT_THROW(form.ShowModal(), platform::UnexpectedModal);
  CountingForm other;
  platform::ModalSeams seams;
  // The handler belongs to other, so showing form still fails and the handler stays queued for the
  // call that fits.
  seams.HandleModal(other, [&] { other.SetModalResult(mrOk); });
  EXPECT_THROW(form.ShowModal(), platform::UnexpectedModal);
  // The failed call must not leave its window on the screen.
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(other.ShowModal(), mrOk);
  seams.HandleModal(form, [&] { form.SetModalResult(mrOk); });
  EXPECT_EQ(form.ShowModal(), mrOk);
}

TEST(Form, HandlerThatLeavesTheWindowOpenIsReportedAndTheWindowCloses) {
  QStringList failures;
  // With the hook set the failure is collected here, and ShowModal can return normally.
  platform::SetModalFailureHook([&](const QString& message) { failures << message; });
  CountingForm form;
  form.SetCaption("Set Communication");
  {
    platform::ModalSeams seams;
    // Does nothing, so the form is still open when the handler ends; it is then closed with
    // mrCancel and reported by its caption.
    seams.HandleModal(form, [] {});
    EXPECT_EQ(form.ShowModal(), mrCancel);
  }
  // The hook refers to the local list and must be gone before the test ends.
  platform::SetModalFailureHook(nullptr);
  EXPECT_FALSE(form.isVisible());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains("Set Communication"));
}

TEST(Form, ClientSizeIsFixedForSingleBorder) {
  TForm form;
  form.SetBorderStyle(bsSingle);
  form.SetClientWidth(694);
  form.SetClientHeight(484);
  EXPECT_EQ(form.ClientWidth(), 694);
  EXPECT_EQ(form.ClientHeight(), 484);
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(form.minimumSize(), QSize(694, 484));
  EXPECT_EQ(form.maximumSize(), QSize(694, 484));
}

TEST(Form, ShownCentredOnTheScreen) {
  TForm form;
  form.SetClientWidth(200);
  form.SetClientHeight(100);
  form.Show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // An even width or height has its centre between two pixels, so a difference of one is allowed
  // for rounding.
  EXPECT_NEAR(form.geometry().center().x(), screen.center().x(), 1);
  EXPECT_NEAR(form.geometry().center().y(), screen.center().y(), 1);
}

// Enter goes to the default button, unless a push button has the focus, and
// Escape to the cancel button wherever the focus stands.
struct DialogKeyCase {
  const char* name;
  const char* focus;  // "edit", "check", "button"
  int key;
  Qt::KeyboardModifiers modifiers;
  int defaultClicks;
  int cancelClicks;
};

class DialogKeys : public ::testing::TestWithParam<DialogKeyCase> {};

TEST_P(DialogKeys, RouteToTheRightButton) {
  const DialogKeyCase& c = GetParam();
  TForm form;
  TEdit edit(&form);
  TCheckBox check(&form);
  FakeButton other(&form);
  FakeButton ok(&form);
  ok.isDefault = true;
  FakeButton cancel(&form);
  cancel.isCancel = true;
  form.Show();
  // Any name other than edit or check selects the plain push button.
  QWidget* focus = QString(c.focus) == "edit" ? static_cast<QWidget*>(&edit)
                   : QString(c.focus) == "check" ? static_cast<QWidget*>(&check)
                                                 : static_cast<QWidget*>(&other);
  focus->setFocus();
  // If the focus did not arrive, the key would test another route than the case names.
  ASSERT_EQ(form.focusWidget(), focus);
  uitest::sendKey(focus, c.key, c.modifiers);
  EXPECT_EQ(ok.clicks, c.defaultClicks);
  EXPECT_EQ(cancel.clicks, c.cancelClicks);
  // The focused push button gets no click either: Enter there only stays away from the default
  // button.
  EXPECT_EQ(other.clicks, 0);
}

// Shift leaves Enter working but makes Escape do nothing. The case names become part of the test
// names, where googletest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Form, DialogKeys,
    ::testing::Values(DialogKeyCase{"EnterInEdit", "edit", Qt::Key_Return, Qt::NoModifier, 1, 0},
                      DialogKeyCase{"KeypadEnterInEdit", "edit", Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                      DialogKeyCase{"ShiftEnterInEdit", "edit", Qt::Key_Return, Qt::ShiftModifier, 1, 0},
                      DialogKeyCase{"EscapeInEdit", "edit", Qt::Key_Escape, Qt::NoModifier, 0, 1},
                      DialogKeyCase{"ShiftEscapeInEdit", "edit", Qt::Key_Escape, Qt::ShiftModifier, 0, 0},
                      DialogKeyCase{"EnterOnCheckBox", "check", Qt::Key_Return, Qt::NoModifier, 1, 0},
                      DialogKeyCase{"EnterOnPushButton", "button", Qt::Key_Return, Qt::NoModifier, 0, 0},
                      DialogKeyCase{"EscapeOnPushButton", "button", Qt::Key_Escape, Qt::NoModifier, 0, 1}),
    [](const ::testing::TestParamInfo<DialogKeyCase>& info) { return std::string(info.param.name); });

TEST(Form, EscapeSkipsADisabledCancelButtonAndClosesWithItsResult) {
  TForm form;
  TEdit edit(&form);
  FakeButton cancel(&form, mrCancel);
  cancel.isCancel = true;
  platform::ModalSeams seams;
  seams.HandleModal(form, [&] {
    edit.setFocus();
    // The first Escape finds the cancel button disabled, so the form stays open; after enabling
    // it, the same key clicks it once and ends the form with mrCancel.
    cancel.setEnabled(false);
    uitest::sendKey(&edit, Qt::Key_Escape);
    EXPECT_TRUE(form.IsModalShowing());
    cancel.setEnabled(true);
    uitest::sendKey(&edit, Qt::Key_Escape);
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(cancel.clicks, 1);
}

TEST(Form, AlignedPanelsShareTheClientArea) {
  TForm form;
  TPanel title(&form);
  title.SetHeight(69);
  title.SetAlign(alTop);
  TPanel buttons(&form);
  buttons.SetHeight(40);
  buttons.SetAlign(alBottom);
  TPanel middle(&form);
  middle.SetAlign(alClient);
  form.SetClientWidth(460);
  form.SetClientHeight(700);
  // Of the 700 pixels in height the title takes 69 and the buttons 40, starting at 660, which
  // leaves 591 for the middle.
  EXPECT_EQ(title.Widget().geometry(), QRect(0, 0, 460, 69));
  EXPECT_EQ(buttons.Widget().geometry(), QRect(0, 660, 460, 40));
  EXPECT_EQ(middle.Widget().geometry(), QRect(0, 69, 460, 591));
  // A hidden panel gives up its space: 591 + 40 is 631.
  buttons.SetVisible(false);
  EXPECT_EQ(middle.Height(), 631);
}

// A window that names no font shows what its Font property reports, Tahoma
// of 8 points, in its labels too; the desktop's font never shows.
TEST(Form, WithoutAFontOfItsOwnShowsTahomaOfEightPoints) {
  TForm form;
  TLabel label(&form);
  EXPECT_EQ(form.Font().Name(), QStringLiteral("Tahoma"));
  EXPECT_EQ(form.Font().Size(), 8);
  // QFontInfo tells which font is really used, where QFont would only repeat the one asked for.
  EXPECT_EQ(QFontInfo(label.Widget().font()).family(), QStringLiteral("Tahoma"));
  // Eight points at 96 dots per inch are 8 * 96 / 72, about 10.7, rounded to 11 pixels.
  EXPECT_EQ(QFontInfo(label.Widget().font()).pixelSize(), 11);
  form.Font().SetName(QStringLiteral("Verdana"));
  // The label follows the form's font, and Verdana is shown here by the font that stands in for
  // it.
  EXPECT_EQ(QFontInfo(label.Widget().font()).family(), QStringLiteral("DejaVu Sans"));
}

TEST(Screenshot, WrittenOnlyWhenAFolderIsGiven) {
  TForm form;
  form.SetCaption("Controls");
  form.SetClientWidth(320);
  form.SetClientHeight(160);
  TLabel label(&form);
  label.SetCaption("&Device name");
  label.SetBounds(14, 12, 0, 0);
  TEdit edit(&form);
  edit.SetBounds(120, 9, 180, 21);
  edit.SetText("gateway-1");
  TComboBox combo(&form);
  combo.SetStyle(csDropDownList);
  combo.SetBounds(120, 37, 180, 22);
  combo.Items().Assign({"AS923", "EU868"});
  combo.SetItemIndex(1);
  TCheckBox check(&form);
  check.SetCaption("Enable &DNS");
  check.SetBounds(14, 68, 200, 17);
  TShape line(&form);
  line.SetBounds(10, 100, 300, 1);
  TBevel bevel(&form);
  bevel.SetShape(bsTopLine);
  bevel.SetBounds(10, 110, 300, 2);

  // Kept aside because the test changes the variable, which holds for the whole process.
  const QByteArray given = qgetenv("SCREENSHOT_DIR");  // set by scripts/screenshot.sh
  qunsetenv("SCREENSHOT_DIR");
  // Without a folder nothing is saved, and the empty path says so.
  EXPECT_TRUE(platform::SaveScreenshot(form, "controls").isEmpty());
  const QString folder = QDir(testsupport::TestFolder()).filePath("shots");
  qputenv("SCREENSHOT_DIR", folder.toUtf8());
  const QString path = platform::SaveScreenshot(form, "controls");
  // Put back before the next call, so that the picture asked for from outside goes to its own
  // folder.
  qputenv("SCREENSHOT_DIR", given);
  if (!given.isEmpty()) platform::SaveScreenshot(form, "controls");
  EXPECT_EQ(path, QDir(folder).filePath("controls.png"));
  const QImage picture(path);
  // The picture has the size of the client area, with no window frame round it.
  EXPECT_EQ(picture.size(), QSize(320, 160));
}

}  // namespace
