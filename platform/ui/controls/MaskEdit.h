#pragma once

#include "platform/ui/controls/Edit.h"
#include "platform/ui/paint/Geometry.h"
#include "platform/ui/controls/InputTypes.h"

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

enum TEditBorderStyle { bsEditNone, bsEditSingle };

// A one-line edit with an optional edit mask, the base of the edits that add
// buttons or filters of their own. A key runs through stages a descendant can
// take over: the key message (WMKeyDown), the key-down hook (KeyDown, which
// raises OnKeyDown), the typed character (KeyPress, which raises OnKeyPress)
// and the edit's own handling; clearing the key or the character at any stage
// ends it there. Tab reaches the edit only when WantsKey asks for it.
class TMaskEdit : public TEdit {
 public:
  explicit TMaskEdit(QWidget* parent = nullptr);
  ~TMaskEdit() override;

  // The mask in the platform's notation ("!99/99/0000;1;_"); empty for none.
  QString EditMask() const;
  void SetEditMask(const QString& mask);
  // On entering by keyboard or from code the whole text is selected.
  bool AutoSelect() const;
  void SetAutoSelect(bool value);
  TEditBorderStyle BorderStyle() const;
  void SetBorderStyle(TEditBorderStyle style);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);

  int SelStart() const;
  // Moves the caret and empties the selection.
  void SetSelStart(int start);
  int SelLength() const;
  // Selects from SelStart on.
  void SetSelLength(int length);
  QString SelText() const;
  // Replaces the selection (or inserts at the caret).
  void SetSelText(const QString& text);

  // The rectangle of the client area the text is laid out in.
  TRect FormattingRect() const;
  void SetFormattingRect(const TRect& rect);

  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();

  // The stages of a key that another window passes on (a pop-up routing its
  // keys to the edit): the key message, the typed character and the key release,
  // run as if the key had been pressed here.
  void PerformKeyDown(Word Key, TShiftState Shift);
  void PerformChar(QChar Key);
  void PerformKeyUp(Word Key, TShiftState Shift);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnDblClick;

 protected:
  // The key message; the base hands the key to KeyDown.
  virtual void WMKeyDown(Word& Key, TShiftState Shift);
  virtual void KeyDown(Word& Key, TShiftState Shift);
  // A typed character, Backspace included; the base raises OnKeyPress.
  virtual void KeyPress(QChar& Key);
  // The character after KeyPress, before the edit types it; clearing it types
  // nothing. The base does nothing.
  virtual void WMChar(QChar& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  // Whether a key the window would take for itself (Tab) goes to the edit.
  virtual bool WantsKey(Word Key, TShiftState Shift);
  // The clipboard commands of the edit's keys and menu; the base versions act.
  virtual void ClipboardCut();
  virtual void ClipboardCopy();
  virtual void ClipboardPaste();
  // Text pasted (the base paste passes the clipboard's text) or dropped; the
  // base replaces the selection with it.
  virtual void PasteText(const QString& text);
  // Text typed at once (a key bringing several code units, an input method's
  // commit): each character goes through the key-press stages as typed, and
  // is typed whole or not at all.
  void TypeText(const QString& text);
  // What text typed at once brings to the edit before its characters pass
  // the key-press stages; the base brings it as it is (a number edit brings
  // the locale's digits of every plane as "0".."9").
  virtual QString TypedForm(const QString& text) const { return text; }
  // Whether text typed at once is taken whole or not at all: a number edit
  // that refuses one of its characters leaves its text as it was, so that
  // the digits around a refused sign never join into another number.
  virtual bool TypesWholeOrNothing() const { return false; }
  // The focus came; the base selects all under AutoSelect and raises OnEnter.
  virtual void DoEnter(Qt::FocusReason reason);
  virtual void DoExit();
  // A control that paints its own frame keeps the toolkit's frame off.
  virtual bool PaintsOwnFrame() const { return false; }
  // The modifiers of the key being handled (the keypad flag among them).
  Qt::KeyboardModifiers KeyModifiers() const;

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void typeCharacter(QKeyEvent* event, QChar typed, QChar key);
  void typeCharacter(QChar key);
  void applyFormattingRect();
  struct MaskData;
  std::unique_ptr<MaskData> m;
};

class QAction;
class QKeyEvent;

namespace platform {
// The toolkit's input mask for an edit mask in the platform's notation.
QString InputMaskFromEditMask(const QString& mask);
// Which clipboard entry of a text control's standard context menu an action
// is: 0 copy, 1 cut, 2 paste, -1 none. The menus of one-line edits name
// their entries only by their captions.
int StandardMenuClipboardEntry(const QAction& action);
// Whether a key brings printable text of several code units (an input
// method's or a keyboard layout's), to be typed a character at a time.
bool KeyTypesText(const QKeyEvent& event);
}  // namespace platform
