/*
 * Shows message boxes and file dialogs and turns the answers into modal results and file names.
 * One button table gives a message box its order, captions and results. Both MessageDlg overloads
 * and Execute first look whether modal seams are active and build a real Qt dialog only when they
 * are not. A file dialog keeps its settings in a private Data, translates them for Qt and writes
 * the choice back only after it was confirmed.
 */
#include "platform/ui/window/Dialogs.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/text/TextEncoding.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/presses/OpeningClick.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <map>

namespace {

struct ButtonInfo {
  TMsgDlgBtn button;
  const char* caption;
  TModalResult result;
};

// In the order the buttons appear in the box.
constexpr ButtonInfo kButtons[] = {
    {mbYes, "&Yes", mrYes},          {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},              {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore}, {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll}, {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},       {mbClose, "&Close", mrClose},
};

QString boxTitle(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QStringLiteral("Warning");
    case mtError:
      return QStringLiteral("Error");
    case mtInformation:
      return QStringLiteral("Information");
    case mtConfirmation:
      return QStringLiteral("Confirmation");
    case mtCustom:
      break;
  }
  // Reached for mtCustom: a box without a kind of its own carries the application's name.
  return QApplication::applicationName();
}

QMessageBox::Icon boxIcon(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

// Builds the box from the table rows whose flag is set, remembers a result for each button object
// and looks up the clicked one once the box has closed. For mbYesNoCancel with mbOK requested,
// Enter presses Yes, the first in the order, and Escape gives mrCancel.
TModalResult showMessageBox(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn requested) {
  platform::GuardOpeningClicks();
  QMessageBox box(boxIcon(type), boxTitle(type), text, QMessageBox::NoButton, QApplication::activeWindow());
  std::map<QAbstractButton*, TModalResult> results;
  QPushButton* defaultButton = nullptr;
  QPushButton* escapeButton = nullptr;
  const TMsgDlgBtn enter = DefaultMessageButton(buttons, requested);
  for (const ButtonInfo& info : kButtons) {
    if (!buttons.testFlag(info.button)) continue;
    // One role for all keeps the fixed order of the buttons.
    QPushButton* button = box.addButton(QString::fromLatin1(info.caption), QMessageBox::ActionRole);
    results[button] = info.result;
    if (info.button == enter) defaultButton = button;
    // No comes before Cancel in the table, so No is taken first and Cancel then replaces it. With
    // mbYesNo Escape gives mrNo; with mbAbortRetryIgnore nothing is set here and the choice is
    // left to QMessageBox.
    if (info.button == mbCancel || (info.button == mbNo && !escapeButton)) escapeButton = button;
  }
  // An empty set still needs a way out; OK is also what DefaultMessageButton answers for it.
  if (results.empty()) {
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
    results[ok] = mrOk;
    defaultButton = ok;
  }
  // A single button is the default as well, because the default is picked from the buttons
  // present, so Escape can share it.
  if (results.size() == 1) escapeButton = defaultButton;
  box.setDefaultButton(defaultButton);
  if (escapeButton) box.setEscapeButton(escapeButton);
  box.exec();
  const auto found = results.find(box.clickedButton());
  return found == results.end() ? mrCancel : found->second;
}

// Strips every leading star and dot: "*.tar.gz" gives "tar.gz", and "*.*" gives an empty text,
// which counts as no default extension.
QString normalizedExt(const QString& ext) {
  qsizetype start = 0;
  while (start < ext.size() && (ext[start] == u'*' || ext[start] == u'.')) ++start;
  return ext.mid(start);
}

}  // namespace

TModalResult ModalResultOfButton(TMsgDlgBtn button) {
  for (const ButtonInfo& info : kButtons)
    if (info.button == button) return info.result;
  return mrNone;
}

TMsgDlgBtn DefaultMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn requested) {
  if (buttons.testFlag(requested)) return requested;
  if (buttons.testFlag(mbOK)) return mbOK;
  // The table's order decides, not the order of the flags' values: mbAbortRetryIgnore with mbOK
  // requested gives mbAbort.
  for (const ButtonInfo& info : kButtons)
    if (buttons.testFlag(info.button)) return info.button;
  return mbOK;  // a box without buttons gets OK
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  // mbOK takes effect only in a box that has OK; in others the first button becomes the default.
  return MessageDlg(text, type, buttons, helpCtx, mbOK);
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpCtx*/,
                        TMsgDlgBtn defaultButton) {
  // Tested in the overload that the other one calls, so the boxes of RunReportingFaults take this
  // way too.
  if (platform::ModalSeamsActive()) return platform::MessageUnderSeams(text, type, buttons, defaultButton);
  return showMessageBox(text, type, buttons, defaultButton);
}

namespace platform {

QList<FileFilterEntry> ParseFileFilter(const QString& filter) {
  QList<FileFilterEntry> entries;
  const QStringList parts = filter.split(u'|');
  // Takes the parts in pairs. "Text|*.txt; *.log|All" has three parts and gives one entry with
  // "*.txt" and "*.log"; an empty filter is one empty part and gives none.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    FileFilterEntry entry;
    entry.description = parts[i];
    for (const QString& pattern : parts[i + 1].split(u';')) {
      const QString trimmed = pattern.trimmed();
      if (!trimmed.isEmpty()) entry.patterns << trimmed;
    }
    entries << entry;
  }
  return entries;
}

QStringList ToQtNameFilters(const QString& filter) {
  QStringList result;
  // "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log)" and "All (*)". The order is kept,
  // which Execute needs to turn a position into a filter index.
  for (const FileFilterEntry& entry : ParseFileFilter(filter)) {
    QStringList patterns;
    for (const QString& pattern : entry.patterns)
      patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // Both texts go in with one arg call, so a "%1" inside a description is not taken for a place
    // marker.
    result << QStringLiteral("%1 (%2)").arg(entry.description, patterns.join(u' '));
  }
  return result;
}

QString ApplyDefaultExt(const QString& fileName, const QString& defaultExt) {
  const QString ext = normalizedExt(defaultExt);
  if (ext.isEmpty()) return fileName;
  // Both separators count, so a dot in a folder name is not taken for an extension:
  // "dir.old/report" with "txt" becomes "dir.old/report.txt". Without a separator the index is -1
  // and the whole name is the base.
  const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
  const QString base = fileName.mid(slash + 1);
  if (base.isEmpty() || base.contains(u'.')) return fileName;
  return fileName + u'.' + ext;
}

}  // namespace platform

struct TOpenDialog::Data {
  bool save = false;
  QString filter;
  // Stored as given and brought into range only when the dialog is built.
  int filterIndex = 1;
  QString defaultExt;
  // The name proposed before Execute and the one chosen after it.
  QString fileName;
  QStringList files;
  QString initialDir;
  QString title;
  TOpenOptions options = ofHideReadOnly | ofEnableSizing;
};

TOpenDialog::TOpenDialog() : TOpenDialog(false) {}
TOpenDialog::TOpenDialog(bool save) : d(std::make_unique<Data>()) { d->save = save; }
TOpenDialog::~TOpenDialog() = default;

QString TOpenDialog::Filter() const { return d->filter; }
void TOpenDialog::SetFilter(const QString& filter) { d->filter = filter; }
int TOpenDialog::FilterIndex() const { return d->filterIndex; }
void TOpenDialog::SetFilterIndex(int index) { d->filterIndex = index; }
QString TOpenDialog::DefaultExt() const { return d->defaultExt; }
void TOpenDialog::SetDefaultExt(const QString& ext) { d->defaultExt = ext; }
QString TOpenDialog::FileName() const { return d->fileName; }
void TOpenDialog::SetFileName(const QString& name) { d->fileName = name; }
QStringList TOpenDialog::Files() const { return d->files; }
QString TOpenDialog::InitialDir() const { return d->initialDir; }
void TOpenDialog::SetInitialDir(const QString& dir) { d->initialDir = dir; }
QString TOpenDialog::Title() const { return d->title; }
void TOpenDialog::SetTitle(const QString& title) { d->title = title; }
TOpenOptions TOpenDialog::Options() const { return d->options; }
void TOpenDialog::SetOptions(TOpenOptions options) { d->options = options; }

// When it returns false, all fields keep their values, so a cancelled dialog still has the
// proposed name.
bool TOpenDialog::Execute() {
  const QString title = !d->title.isEmpty() ? d->title
                        : d->save          ? QStringLiteral("Save As")
                                           : QStringLiteral("Open");
  if (platform::ModalSeamsActive()) {
    platform::ShownModal shown;
    shown.text = title;
    shown.filter = d->filter;
    shown.initialDir = d->initialDir;
    shown.fileName = d->fileName;
    shown.defaultExt = d->defaultExt;
    QString chosen;
    if (!platform::FileDialogUnderSeams(d->save, shown, chosen)) return false;
    // The answer is taken as it comes back: one name, with filterIndex left alone.
    d->fileName = chosen;
    d->files = QStringList{chosen};
    return true;
  }

  QFileDialog dialog(QApplication::activeWindow(), title, d->initialDir);
  dialog.setAcceptMode(d->save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (d->save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else if (d->options.testFlag(ofAllowMultiSelect))
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else
    dialog.setFileMode(d->options.testFlag(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt's option is the reverse of ofOverwritePrompt, hence the negation.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !d->options.testFlag(ofOverwritePrompt));
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  const QStringList filters = platform::ToQtNameFilters(d->filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // With three entries an index of 0 selects the first and 9 the third. The clamp needs at least
    // one entry, which the test above ensures.
    dialog.selectNameFilter(filters.value(std::clamp(d->filterIndex, 1, int(filters.size())) - 1));
  }
  dialog.setDefaultSuffix(normalizedExt(d->defaultExt));
  if (!d->fileName.isEmpty()) dialog.selectFile(d->fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  d->files.clear();
  // A name that Qt has already given the suffix contains a dot and passes unchanged, so the
  // extension is not added twice.
  for (const QString& file : dialog.selectedFiles()) d->files << platform::ApplyDefaultExt(file, d->defaultExt);
  d->fileName = d->files.first();
  // indexOf gives -1 when the filter is not in the list, for instance when there are no filters;
  // the index is then 0, and the next Execute clamps it to 1.
  d->filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

TSaveDialog::TSaveDialog() : TOpenDialog(true) {}

namespace platform {

// The message comes from Message() for the platform's own exceptions and from what(), read as
// UTF-8, for standard ones. Anything else thrown goes on to the caller.
void RunReportingFaults(const std::function<void()>& handling) {
  try {
    handling();
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, mbOK, 0);
  } catch (const std::exception& e) {
    MessageDlg(StringFromUtf8(e.what()), mtError, mbOK, 0);
  }
}

}  // namespace platform
