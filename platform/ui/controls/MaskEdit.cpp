#include "platform/ui/controls/MaskEdit.h"

#include <QtCore/QSignalBlocker>

#include <optional>

#include "platform/core/text/TextCharacters.h"

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>

struct TMaskEdit::MaskData {
  QString editMask;
  bool autoSelect = true;
  TEditBorderStyle borderStyle = bsEditSingle;
  TAlignment alignment = taLeftJustify;
  bool hasFormattingRect = false;
  TRect formattingRect;
  Qt::KeyboardModifiers keyModifiers;
};

TMaskEdit::TMaskEdit(QWidget* parent) : TEdit(parent), m(std::make_unique<MaskData>()) {}

TMaskEdit::~TMaskEdit() = default;

QString TMaskEdit::EditMask() const { return m->editMask; }

void TMaskEdit::SetEditMask(const QString& mask) {
  m->editMask = mask;
  // The limit is MaxLength's, held by the edit's validator.
  platform::SetLineInputMask(*this, platform::InputMaskFromEditMask(mask), 0);
}

bool TMaskEdit::AutoSelect() const { return m->autoSelect; }
void TMaskEdit::SetAutoSelect(bool value) { m->autoSelect = value; }

TEditBorderStyle TMaskEdit::BorderStyle() const { return m->borderStyle; }

void TMaskEdit::SetBorderStyle(TEditBorderStyle style) {
  m->borderStyle = style;
  setFrame(style == bsEditSingle && !PaintsOwnFrame());
}

TAlignment TMaskEdit::Alignment() const { return m->alignment; }

void TMaskEdit::SetAlignment(TAlignment alignment) {
  m->alignment = alignment;
  const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                   : alignment == taCenter     ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
  setAlignment(horizontal | Qt::AlignVCenter);
}

int TMaskEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TMaskEdit::SetSelStart(int start) {
  deselect();
  setCursorPosition(start);
}

int TMaskEdit::SelLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }

void TMaskEdit::SetSelLength(int length) {
  const int start = SelStart();
  if (length > 0)
    setSelection(start, length);
  else
    SetSelStart(start);
}

QString TMaskEdit::SelText() const { return selectedText(); }
void TMaskEdit::SetSelText(const QString& text) { insert(text); }

TRect TMaskEdit::FormattingRect() const {
  if (m->hasFormattingRect) return m->formattingRect;
  const QRect r = contentsRect();
  return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TMaskEdit::SetFormattingRect(const TRect& rect) {
  m->hasFormattingRect = true;
  m->formattingRect = rect;
  applyFormattingRect();
}

// The toolkit lays text out inside margins, so the rectangle becomes the
// distances of its sides from the client edges (never negative).
void TMaskEdit::applyFormattingRect() {
  if (!m->hasFormattingRect) return;
  const TRect& r = m->formattingRect;
  setTextMargins(std::max(0, r.Left), std::max(0, r.Top), std::max(0, width() - r.Right),
                 std::max(0, height() - r.Bottom));
}

void TMaskEdit::resizeEvent(QResizeEvent* event) {
  TEdit::resizeEvent(event);
  applyFormattingRect();
}

void TMaskEdit::CutToClipboard() { ClipboardCut(); }
void TMaskEdit::CopyToClipboard() { ClipboardCopy(); }

void TMaskEdit::ClipboardCopy() { copy(); }
void TMaskEdit::PasteFromClipboard() { ClipboardPaste(); }

void TMaskEdit::ClipboardCut() {
  if (!isReadOnly()) cut();
}

void TMaskEdit::ClipboardPaste() {
  if (!isReadOnly()) PasteText(QApplication::clipboard()->text());
}

void TMaskEdit::PasteText(const QString& text) {
  if (!isReadOnly()) insert(text);
}

void TMaskEdit::TypeText(const QString& text) {
  // The edit's own limit lives in its validator; the line's limit is a
  // mask's length or none.
  const int limit = MaxLength() > 0 ? std::min(MaxLength(), maxLength()) : maxLength();
  const QString before = Text();
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int length = hasSelectedText() ? int(selectedText().size()) : 0;
  bool refused = false, typed = false;
  // A text taken whole or not at all changes the edit once, or not at all.
  std::optional<QSignalBlocker> quiet;
  if (TypesWholeOrNothing()) quiet.emplace(this);
  platform::TypeWholeCharacters(
      TypedForm(text), {[this] { return !isReadOnly(); },
             [this, limit] { return limit - int(Text().size()) + int(selectedText().size()); },
             [this, &refused](QChar& key) {
               KeyPress(key);
               if (!key.isNull()) WMChar(key);
               refused = refused || key.isNull();
               return !key.isNull();
             },
             [this, &typed](const QString& passed) {
               insert(passed);
               typed = true;
             }});
  if (!quiet) return;
  if (refused && Text() != before) {
    setText(before);
    setSelection(start, length);
  }
  quiet.reset();
  // Typed over a selection of the same text, it is still the user's entry,
  // as the same characters typed one by one are.
  if (Text() != before || (typed && !refused)) emit textChanged(Text());
}

// A drop is a paste at the dropped place.
void TMaskEdit::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText() || isReadOnly() || event->source() == this) {
    event->ignore();
    return;
  }
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  event->acceptProposedAction();
  PasteText(event->mimeData()->text());
}

// The composition shows in the edit; the committed text is typed.
void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent composing(event->preeditString(), event->attributes());
  QLineEdit::inputMethodEvent(&composing);
  if (event->replacementLength() > 0)
    setSelection(cursorPosition() + event->replacementStart(), event->replacementLength());
  TypeText(event->commitString());
}

Qt::KeyboardModifiers TMaskEdit::KeyModifiers() const { return m->keyModifiers; }

void TMaskEdit::WMKeyDown(Word& Key, TShiftState Shift) { KeyDown(Key, Shift); }

void TMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TMaskEdit::KeyPress(QChar& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TMaskEdit::WMChar(QChar&) {}

void TMaskEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

bool TMaskEdit::WantsKey(Word, TShiftState) { return false; }

bool TMaskEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        WantsKey(VK_TAB, platform::ShiftStateFromQt(key->modifiers()))) {
      keyPressEvent(key);
      return true;
    }
  }
  return TEdit::event(event);
}

namespace {

// A character the line inserts when typed: a visible one, or an invisible
// format character (a direction mark, a joiner), which the key-press stage
// must see like any other so that a number kind can refuse it.
bool insertable(QChar c) { return c.isPrint() || c.category() == QChar::Other_Format; }

// The character a key types, Backspace included; null for keys that type
// nothing or that the window handles (Enter, Escape and Tab type their
// control characters here, as the key-press stage sees them).
QChar typedCharacter(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Backspace) return QChar(8);
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return QChar(13);
  if (event.key() == Qt::Key_Escape) return QChar(27);
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return QChar(9);
  if (event.key() == Qt::Key_Delete) return QChar();
  const QString text = event.text();
  if (text.size() != 1 || (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return QChar();
  return insertable(text.at(0)) ? text.at(0) : QChar();
}

Qt::KeyboardModifiers modifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers out;
  if (shift & ssShift) out |= Qt::ShiftModifier;
  if (shift & ssCtrl) out |= Qt::ControlModifier;
  if (shift & ssAlt) out |= Qt::AltModifier;
  return out;
}

}  // namespace

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers outer = m->keyModifiers;
  m->keyModifiers = event->modifiers();
  event->accept();
  Word key = platform::VirtualKeyFromQt(event->key());
  bool stopped = false;
  if (key != 0) {
    WMKeyDown(key, platform::ShiftStateFromQt(event->modifiers()));
    stopped = key == 0;
  }
  if (!stopped) {
    if (event->matches(QKeySequence::Cut)) {
      ClipboardCut();
    } else if (event->matches(QKeySequence::Copy)) {
      ClipboardCopy();
    } else if (event->matches(QKeySequence::Paste)) {
      ClipboardPaste();
    } else {
      const QChar typed = typedCharacter(*event);
      if (typed.isNull() && platform::KeyTypesText(*event)) {
        TypeText(event->text());
      } else if (typed.isNull()) {
        QLineEdit::keyPressEvent(event);
      } else {
        QChar ch = typed;
        KeyPress(ch);
        if (!ch.isNull()) WMChar(ch);
        if (!ch.isNull()) typeCharacter(event, typed, ch);
      }
    }
  }
  m->keyModifiers = outer;
}

// The edit's own handling of a typed character that the key-press stage let
// through, possibly replaced. Enter, Escape and Tab type nothing in one line.
void TMaskEdit::typeCharacter(QKeyEvent* event, QChar typed, QChar key) {
  const char16_t c = key.unicode();
  if (c == 13 || c == 27 || c == 9) {
    event->ignore();
    return;
  }
  if (key == typed) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  typeCharacter(key);
}

void TMaskEdit::typeCharacter(QChar key) {
  if (isReadOnly()) return;
  if (key.unicode() == 8)
    backspace();
  else if (insertable(key))
    insert(QString(key));
}

void TMaskEdit::PerformKeyDown(Word Key, TShiftState Shift) {
  const Qt::KeyboardModifiers outer = m->keyModifiers;
  m->keyModifiers = modifiersOf(Shift);
  WMKeyDown(Key, Shift);
  // The edit's own handling of keys that type nothing (caret keys, Delete).
  const int qtKey = Key != 0 ? platform::QtKeyFromVirtualKey(Key) : 0;
  if (qtKey != 0) {
    QKeyEvent own(QEvent::KeyPress, qtKey, m->keyModifiers);
    if (typedCharacter(own).isNull()) QLineEdit::keyPressEvent(&own);
  }
  m->keyModifiers = outer;
}

void TMaskEdit::PerformChar(QChar Key) {
  KeyPress(Key);
  if (!Key.isNull()) WMChar(Key);
  const char16_t c = Key.unicode();
  if (!Key.isNull() && c != 13 && c != 27 && c != 9) typeCharacter(Key);
}

void TMaskEdit::PerformKeyUp(Word Key, TShiftState Shift) { KeyUp(Key, Shift); }

// The menu's clipboard entries run the edit's stages, as the keys do.
void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    std::function<void()> stage;
    const int entry = platform::StandardMenuClipboardEntry(*action);
    if (entry == 1) stage = [this] { ClipboardCut(); };
    if (entry == 0) stage = [this] { ClipboardCopy(); };
    if (entry == 2) stage = [this] { ClipboardPaste(); };
    if (!stage) continue;
    action->disconnect();
    connect(action, &QAction::triggered, this, stage);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TMaskEdit::keyReleaseEvent(QKeyEvent* event) {
  Word key = platform::VirtualKeyFromQt(event->key());
  if (key != 0) KeyUp(key, platform::ShiftStateFromQt(event->modifiers()));
  if (key != 0) QLineEdit::keyReleaseEvent(event);
}

void TMaskEdit::DoEnter(Qt::FocusReason reason) {
  const bool byLeftClick =
      reason == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  // The toolkit selects all on Tab by itself; AutoSelect decides here.
  if (m->autoSelect && !byLeftClick)
    selectAll();
  else if (!m->autoSelect)
    deselect();
  if (OnEnter) OnEnter(this);
}

void TMaskEdit::DoExit() {
  if (OnExit) OnExit(this);
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    DoEnter(event->reason());
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) DoExit();
}

void TMaskEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  if (OnDblClick) OnDblClick(this);
}

namespace platform {

// A key bringing several code units types them as text.
bool KeyTypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.size() < 2 || (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier))) return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

int StandardMenuClipboardEntry(const QAction& action) {
  static const char* const names[] = {"edit-copy", "edit-cut", "edit-paste"};
  static const char* const captions[] = {"&Copy", "Cu&t", "&Paste"};
  const QString caption = action.text().section(QLatin1Char('\t'), 0, 0);
  for (int i = 0; i < 3; ++i) {
    if (action.objectName() == QLatin1String(names[i])) return i;
    for (const char* context : {"QLineEdit", "QWidgetTextControl"})
      if (caption == QCoreApplication::translate(context, captions[i])) return i;
  }
  return -1;
}

// Mask characters of the platform's notation and their toolkit counterparts;
// literal characters that the toolkit would read as mask characters are escaped.
QString InputMaskFromEditMask(const QString& mask) {
  if (mask.isEmpty()) return QString();
  const QStringList fields = mask.split(QLatin1Char(';'));
  const QString body = fields.value(0);
  const QChar blank = fields.size() > 2 && !fields[2].isEmpty() ? fields[2][0] : QLatin1Char('_');
  static const QString toolkitSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
  QString out;
  for (int i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    switch (c.unicode()) {
      case '0': out += QLatin1Char('9'); break;
      case '9': out += QLatin1Char('0'); break;
      case '#': out += QLatin1Char('#'); break;
      case 'L': out += QLatin1Char('A'); break;
      case 'l': out += QLatin1Char('a'); break;
      case 'A': out += QLatin1Char('N'); break;
      case 'a': out += QLatin1Char('n'); break;
      case 'C': out += QLatin1Char('X'); break;
      case 'c': out += QLatin1Char('x'); break;
      case '>': out += QLatin1Char('>'); break;
      case '!': break;  // blank trimming has no counterpart
      case '<':
        if (i + 1 < body.size() && body[i + 1] == QLatin1Char('>')) {
          out += QLatin1Char('!');
          ++i;
        } else {
          out += QLatin1Char('<');
        }
        break;
      case '\\':
        if (i + 1 < body.size()) {
          out += QLatin1Char('\\');
          out += body[++i];
        }
        break;
      default:
        if (toolkitSpecial.contains(c)) out += QLatin1Char('\\');
        out += c;
    }
  }
  return out + QLatin1Char(';') + blank;
}

}  // namespace platform
