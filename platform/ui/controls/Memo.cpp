/*
 * Wraps the toolkit's plain text editor, whose document holds the only copy of the text. Line
 * breaks are a bare LF inside the document and CR LF in what Text returns, so both Text and
 * SetText convert. The line list works on the same document: it splits the text on each read and
 * writes the whole text back on each edit. Typing and pasting are held to the length limit before
 * they reach the document, both measuring the space left with room().
 */
#include "platform/ui/controls/Memo.h"

#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtGui/QPalette>

#include <algorithm>

namespace {

// The memo's lines, kept in its document; a memo with no text has no lines.
class MemoLines : public platform::ItemStrings {
 public:
  explicit MemoLines(QPlainTextEdit& memo) : memo_(memo) {}
  int Count() const override { return int(lines().size()); }
  QString Strings(int index) const override {
    const QStringList all = lines();
    CheckIndex(index, int(all.size()));
    return all[index];
  }
  void SetStrings(int index, const QString& text) override {
    QStringList all = lines();
    CheckIndex(index, int(all.size()));
    all[index] = text;
    store(all);
  }
  void Insert(int index, const QString& text) override {
    QStringList all = lines();
    // The bound is one above the count, so an index equal to the count appends.
    CheckIndex(index, int(all.size()) + 1);
    all.insert(index, text);
    store(all);
  }
  void Delete(int index) override {
    QStringList all = lines();
    CheckIndex(index, int(all.size()));
    all.removeAt(index);
    store(all);
  }
  void Clear() override { memo_.setPlainText(QString()); }

 private:
  QStringList lines() const {
    const QString text = memo_.toPlainText();
    if (text.isEmpty()) return {};
    QStringList all = text.split(u'\n');
    // A final break ends the last line instead of opening an empty one: "a\nb\n" gives two lines,
    // "a\n\n" gives "a" and an empty line.
    if (all.last().isEmpty()) all.removeLast();
    return all;
  }
  // Replaces the whole document, so each edit of one line raises OnChange and resets the caret and
  // the undo history.
  void store(const QStringList& all) { memo_.setPlainText(all.join(u'\n')); }
  QPlainTextEdit& memo_;
};

}  // namespace

struct TMemo::Data {
  explicit Data(QPlainTextEdit& memo) : lines(memo) {}
  MemoLines lines;
  TScrollStyle scrollBars = ssNone;
  int maxLength = 0;
};

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent), platform::TControl(*this, clWindow), d(std::make_unique<Data>(*this)) {
  resize(185, 89);
  setTabChangesFocus(true);
  SetScrollBars(ssNone);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

TMemo::~TMemo() = default;

platform::ItemStrings& TMemo::Lines() { return d->lines; }

QString TMemo::Text() const {
  // The result is longer than the document by one character per break, so positions in it don't
  // match the caret's positions.
  QString text = toPlainText();
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

void TMemo::SetText(const QString& text) {
  // CR LF stands first in the pattern so that the pair becomes one break, not two.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
  QString plain = text;
  setPlainText(plain.replace(lineBreak, QStringLiteral("\n")));
}

bool TMemo::ReadOnly() const { return isReadOnly(); }
void TMemo::SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

bool TMemo::WordWrap() const { return lineWrapMode() == QPlainTextEdit::WidgetWidth; }
void TMemo::SetWordWrap(bool wrap) { setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); }

TScrollStyle TMemo::ScrollBars() const { return d->scrollBars; }

void TMemo::SetScrollBars(TScrollStyle style) {
  d->scrollBars = style;
  const bool vertical = style == ssVertical || style == ssBoth;
  const bool horizontal = style == ssHorizontal || style == ssBoth;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int TMemo::MaxLength() const { return d->maxLength; }
// A negative length becomes 0, which means no limit. Text already longer than a new limit stays as
// it is.
void TMemo::SetMaxLength(int length) { d->maxLength = std::max(0, length); }

namespace {

// Characters as the text counts them: a line break is CR LF.
qsizetype countedLength(const QString& plain) {
  qsizetype n = plain.size();
  // toPlainText marks a break with LF, selectedText with the paragraph separator; each counts one
  // extra, so "a\nb" counts 4.
  for (const QChar c : plain)
    if (c == u'\n' || c == QChar::ParagraphSeparator) ++n;
  return n;
}

}  // namespace

// How many more characters the limit lets in, the selection being replaced.
int TMemo::room() const {
  // With a limit of 10, text "ab\ncd" (6) and "b\nc" selected (4), 2 are kept and 8 may come in.
  // Text set by the program can exceed the limit; the result is then 0, not negative. Without a
  // limit the result is also 0, so callers check maxLength first.
  const qsizetype kept = countedLength(toPlainText()) - countedLength(textCursor().selectedText());
  return int(std::max<qsizetype>(0, d->maxLength - kept));
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (d->maxLength > 0 && !isReadOnly() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    // Enter's own text is a control character, so it is tested by key. Backspace, Delete and the
    // arrows insert nothing and still work when the memo is full.
    const bool inserts = lineBreak || (!typed.isEmpty() && typed.at(0).isPrint());
    if (inserts && countedLength(lineBreak ? QStringLiteral("\n") : typed) > room()) {
      // Accepting the event drops the key here instead of passing it on to the parent. With one
      // character left, a letter still fits but Enter, which costs two, does not.
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

// A paste keeps the start of the pasted text that still fits.
void TMemo::insertFromMimeData(const QMimeData* source) {
  if (d->maxLength <= 0 || !source || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
  QString text = source->text();
  text.replace(lineBreak, QStringLiteral("\n"));
  qsizetype left = room(), cut = 0;
  // With 3 left, "a\nbc" is cut to "a\n": the letter costs 1, the break 2, and nothing remains for
  // "b".
  while (cut < text.size()) {
    const qsizetype cost = text.at(cut) == u'\n' ? 2 : 1;
    if (cost > left) break;
    left -= cost;
    ++cut;
  }
  QTextCursor cursor = textCursor();
  // Replaces the selection, whose length room() has already counted as free.
  cursor.insertText(text.left(cut));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TMemo::ApplyColor(TColor color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  setPalette(pal);
}

void TMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // Switching to another window or opening a pop-up such as the context menu does not count as
  // leaving the memo.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && OnExit)
    OnExit(this);
}
