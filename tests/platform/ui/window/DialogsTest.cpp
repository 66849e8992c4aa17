/*
 * Runs message boxes and file dialogs without a user. A ModalSeams object holds a queue of
 * answers; each box or dialog takes the next one and is recorded in Shown() with its text, buttons
 * or filter, so answers must be queued before the dialog is opened. A box that finds no fitting
 * answer throws UnexpectedModal, or reports to a failure hook if one is set. Tables beside these
 * tests cover the pure helpers for button results, the default button, file filters and default
 * extensions.
 */
#include "platform/ui/window/Dialogs.h"

#include "platform/ui/window/ModalSeams.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

namespace {

TEST(MessageDlg, AnsweredByTheResponderInOrderAndRecorded) {
  platform::ModalSeams seams;
  seams.AnswerMessage(mrYes);
  seams.AnswerMessage(mrOk);
  EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, mbYesNoCancel, 0), mrYes);
  EXPECT_EQ(MessageDlg("Error! Project not Valid", mtError, mbOK, 0), mrOk);
  ASSERT_EQ(seams.Shown().size(), 2u);
  EXPECT_EQ(seams.Shown()[0].type, mtConfirmation);
  EXPECT_EQ(seams.Shown()[0].buttons, mbYesNoCancel);
  EXPECT_EQ(seams.Shown()[1].buttons, TMsgDlgButtons(mbOK));
  EXPECT_EQ(seams.Messages(), QStringList({"Overwrite?", "Error! Project not Valid"}));
  // Both answers are used up, so no expected box was left out.
  EXPECT_EQ(seams.Pending(), 0);
}

TEST(MessageDlg, UnexpectedBoxFailsAtOnce) {
  // No ModalSeams exists yet, and the box fails just as it does below with an empty queue.
  EXPECT_THROW(MessageDlg("nobody answers", mtWarning, mbOK, 0), platform::UnexpectedModal);
  platform::ModalSeams seams;
  EXPECT_THROW(MessageDlg("nobody answers", mtWarning, mbOK, 0), platform::UnexpectedModal);
  // An answer of the wrong kind does not serve: a file name cannot answer a message box.
  seams.ChooseFile("a.txt");
  EXPECT_THROW(MessageDlg("a file dialog was expected", mtWarning, mbOK, 0), platform::UnexpectedModal);
  seams.CancelFile();  // the queue kept its answer; use both up
  TOpenDialog dialog;
  // Takes the file name that the refused message box left in the queue; the next call takes the
  // cancel.
  EXPECT_TRUE(dialog.Execute());
  EXPECT_FALSE(dialog.Execute());
}

TEST(MessageDlg, AnswerThatIsNoButtonOfTheBoxFails) {
  platform::ModalSeams seams;
  // Yes is queued, but the box has only OK, so the answer is refused rather than returned.
  seams.AnswerMessage(mrYes);
  EXPECT_THROW(MessageDlg("only OK here", mtInformation, mbOK, 0), platform::UnexpectedModal);
}

TEST(MessageDlg, WithAFailureHookTheBoxGivesUpWithCancel) {
  QStringList failures;
  // With a hook set the box reports and returns instead of throwing.
  platform::SetModalFailureHook([&](const QString& message) { failures << message; });
  // The result is mrCancel although the box offers only Yes and No, so callers can get a result
  // that none of the buttons gives.
  EXPECT_EQ(MessageDlg("surprise", mtError, mbYesNo, 0), mrCancel);
  // The hook outlives the test and refers to the local list, so it has to be removed before the
  // list goes.
  platform::SetModalFailureHook(nullptr);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains("surprise"));
}

TEST(MessageDlg, ButtonResults) {
  // Help is the one button here that maps to mrNone, the value for no result.
  const std::pair<TMsgDlgBtn, TModalResult> table[] = {
      {mbYes, mrYes},     {mbNo, mrNo},         {mbOK, mrOk},           {mbCancel, mrCancel},
      {mbAbort, mrAbort}, {mbRetry, mrRetry},   {mbIgnore, mrIgnore},   {mbAll, mrAll},
      {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbClose, mrClose}, {mbHelp, mrNone}};
  for (const auto& [button, result] : table) EXPECT_EQ(ModalResultOfButton(button), result) << button;
}

// The button Enter presses: the one the caller names when the box has it,
// else OK, else the first in the box's order.
TEST(MessageDlg, EnterPressesTheNamedDefaultButtonWhenTheBoxHasIt) {
  const struct {
    TMsgDlgButtons buttons;
    TMsgDlgBtn requested;
    TMsgDlgBtn pressed;
    TModalResult result;
  } cases[] = {
      {mbYesNo, mbNo, mbNo, mrNo},
      {mbYesNo, mbOK, mbYes, mrYes},
      {mbYesNoCancel, mbNo, mbNo, mrNo},
      {mbYesNoCancel, mbCancel, mbCancel, mrCancel},
      {mbOKCancel, mbOK, mbOK, mrOk},
      {mbOKCancel, mbNo, mbOK, mrOk},
      {TMsgDlgButtons(mbOK), mbNo, mbOK, mrOk},
      {mbAbortRetryIgnore, mbIgnore, mbIgnore, mrIgnore},
      {mbAbortRetryIgnore, mbYes, mbAbort, mrAbort},
  };
  // A box of Yes and No asked for OK has neither the named button nor OK and falls to Yes; OK and
  // Cancel asked for No falls to OK.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.buttons.toInt() << " asking " << c.requested);
    EXPECT_EQ(DefaultMessageButton(c.buttons, c.requested), c.pressed);
    // A new object for each case, so that exactly one box is on record.
    platform::ModalSeams seams;
    seams.AnswerMessageWithEnter();
    EXPECT_EQ(MessageDlg("Save anyway?", mtConfirmation, c.buttons, 0, c.requested), c.result);
    ASSERT_EQ(seams.Shown().size(), 1u);
    EXPECT_EQ(seams.Shown()[0].defaultButton, c.pressed);
  }
  platform::ModalSeams seams;
  seams.AnswerMessageWithEnter();
  EXPECT_EQ(MessageDlg("Delete?", mtConfirmation, mbYesNo, 0), mrYes) << "without a default named: the first";
}

TEST(FileFilter, WindowsFiltersBecomeQtNameFilters) {
  // Descriptions and patterns alternate between the bars. Semicolons become blanks, *.* becomes *,
  // an empty pattern also becomes *, and a description with no bar after it is dropped.
  const std::pair<QString, QStringList> table[] = {
      {"Text (*.txt)|*.txt|All (*.*)|*.*", {"Text (*.txt) (*.txt)", "All (*.*) (*)"}},
      {"CSV (MS-DOS) (*.csv)|*.csv", {"CSV (MS-DOS) (*.csv) (*.csv)"}},
      {"Pictures|*.bmp; *.jpg;*.JPEG", {"Pictures (*.bmp *.jpg *.JPEG)"}},
      {"Anything|", {"Anything (*)"}},
      {"", {}},
      {"Dangling description", {}},
  };
  for (const auto& [filter, expected] : table) EXPECT_EQ(platform::ToQtNameFilters(filter), expected) << filter.toStdString();
}

TEST(FileFilter, DefaultExtensionOnlyForNamesWithoutOne) {
  // The extension may be given as eds, .eds or *.eds. Only the last part of the path is searched
  // for a dot, so my.dir does not count as having one, and a path ending in a slash has no name to
  // extend.
  const std::tuple<QString, QString, QString> table[] = {
      {"/p/out", "eds", "/p/out.eds"},
      {"/p/out", "*.eds", "/p/out.eds"},
      {"/p/out", ".mib", "/p/out.mib"},
      {"/p/out.txt", "eds", "/p/out.txt"},
      {"/p/my.dir/out", "csv", "/p/my.dir/out.csv"},
      {"/p/out", "", "/p/out"},
      {"/p/", "csv", "/p/"},
  };
  for (const auto& [name, ext, expected] : table)
    EXPECT_EQ(platform::ApplyDefaultExt(name, ext), expected) << name.toStdString() << " " << ext.toStdString();
}

TEST(FileDialog, ChosenNameTakesTheInitialFolderAndTheDefaultExtension) {
  platform::ModalSeams seams;
  TSaveDialog save;
  save.SetFilter("Electronic Data Sheet (*.eds)|*.eds");
  save.SetDefaultExt("*.eds");
  save.SetInitialDir("/projects/demo");
  save.SetTitle("Export");
  // A bare name is placed in the initial folder and then gets the extension: device becomes
  // /projects/demo/device.eds.
  seams.ChooseFile("device");
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), "/projects/demo/device.eds");
  // A full path ignores the initial folder, and its own .txt keeps the default extension away.
  seams.ChooseFile("/elsewhere/device.txt");
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), "/elsewhere/device.txt");
  // A cancelled dialog returns false and leaves the earlier file name in place.
  seams.CancelFile();
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName(), "/elsewhere/device.txt");
  ASSERT_EQ(seams.Shown().size(), 3u);
  const platform::ShownModal& shown = seams.Shown()[0];
  EXPECT_EQ(shown.kind, platform::ModalKind::SaveDialog);
  EXPECT_EQ(shown.text, "Export");
  EXPECT_EQ(shown.filter, "Electronic Data Sheet (*.eds)|*.eds");
  EXPECT_EQ(shown.initialDir, "/projects/demo");
}

TEST(FileDialog, OpenDialogIsRecordedAsSuch) {
  platform::ModalSeams seams;
  TOpenDialog open;
  seams.ChooseFile("/data/list.xml");
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.Files(), QStringList{"/data/list.xml"});
  EXPECT_EQ(seams.Shown().at(0).kind, platform::ModalKind::OpenDialog);
  // No title was set, so the dialog is recorded under its default one.
  EXPECT_EQ(seams.Shown().at(0).text, "Open");
}

}  // namespace
