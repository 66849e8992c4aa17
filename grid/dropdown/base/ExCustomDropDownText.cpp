// The typed text of TExCustomDropDown: the edit window's stages (key message,
// character, mouse, clipboard, focus) hand their work to TDropDownTypedText
// and show its result. The model decides and edits; the window only mirrors
// it, so that the rules exist once and tests reach them without a widget.

#include "grid/dropdown/base/ExCustomDropDownPrivate.h"

#include "platform/ui/window/Form.h"

#include <QtCore/QMimeData>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

// Wraps a clipboard event as a yes/no question for the model. A handler that leaves the flag alone
// permits the action, since it starts true. The returned function keeps a reference to Event, so
// it must be used up while that event is alive, as the calls below do.
TTypedClipboardAsk askWith(const TClipboardEvent& Event, TObject* Sender)
{
    // With no handler assigned, an empty function goes out, so the model can tell that there is
    // nobody to ask.
    if (!Event)
        return {};
    return [&Event, Sender](const QString& Value) {
        bool allow = true;
        Event(Sender, Value, allow);
        return allow;
    };
}

} // namespace

// --- mirroring ----------------------------------------------------------------

void TExCustomDropDown::syncTyped()
{
    // The window gives a selection as start and text, without its direction. The anchor is the end
    // where the cursor is not: for a selection from 2 to 5, a cursor at 2 gives anchor 5 and a
    // cursor at 5 gives anchor 2.
    const int cursor = cursorPosition();
    int anchor = cursor;
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int end = start + int(selectedText().size());
        anchor = cursor == start ? end : start;
    }
    TDropDownTypedText& t = d->typed;
    t.Sync(TEdit::Text(), anchor, cursor, isModified());
    t.SetEditable(d->editorEnabled);
    t.SetReadOnly(isReadOnly());
    t.SetMaxLength(MaxLength());
}

// The second half of each editing step. The text goes first, then the caret or selection, then the
// modified mark, because setting a line edit's text moves its cursor and resets that mark.
void TExCustomDropDown::writeBackTyped()
{
    const TDropDownTypedText& t = d->typed;
    // The former value is put back at the end rather than false, so that a write-back nested in
    // another does not end the silence of the outer one.
    const bool outer = d->applying;
    d->applying = true;
    if (TEdit::Text() != t.EditText())
        setText(t.EditText());
    // The length passed on is signed: anchor 5 and cursor 2 give -3, which selects the same three
    // characters but keeps the caret on the left.
    if (t.SelLength() > 0)
        setSelection(t.Anchor(), t.Cursor() - t.Anchor());
    else
        setCursorPosition(t.Cursor());
    setModified(t.WindowModified());
    d->applying = outer;
}

void TExCustomDropDown::Change()
{
    if (!d->applying)
        HandleChange();
}

// --- the value ------------------------------------------------------------------

QString TExCustomDropDown::Text() const { return d->typed.ValueOf(TEdit::Text()); }

// The pattern of every edit by code: the model first takes over the window's present text and
// selection, then applies its rule, then the window is made to match. Without the first step the
// model would work on stale text.
void TExCustomDropDown::SetText(const QString& Value)
{
    syncTyped();
    d->typed.SetText(Value);
    writeBackTyped();
}

void TExCustomDropDown::SetTextUnformatted(const QString& S)
{
    syncTyped();
    d->typed.SetTextUnformatted(S);
    writeBackTyped();
}

void TExCustomDropDown::PutText(const QString& S)
{
    // The waiting completion is ended before the new text goes in, so it cannot run on that text
    // afterwards.
    EndWaitingCompletion();
    // The flag holds for the whole write, so a change handler called from within it sees
    // PuttingText() as true. The rollback restores the former value, also for nested calls.
    QScopedValueRollback<bool> putting(d->puttingText, true);
    SetTextUnformatted(S);
}

bool TExCustomDropDown::PuttingText() const { return d->puttingText; }

QString TExCustomDropDown::OldText() const { return d->typed.OldText(); }

void TExCustomDropDown::KeepTextForCancel()
{
    syncTyped();
    d->typed.KeepTextForCancel();
}

double TExCustomDropDown::TextToFloat() const
{
    // Parsing runs on a copy with its change event removed, so that this const query neither
    // alters the model nor notifies anyone. Caret and modified mark are passed as plain zeros
    // because only the text is wanted.
    TDropDownTypedText copy = d->typed;
    copy.OnChange = nullptr;
    copy.Sync(TEdit::Text(), 0, 0, false);
    return copy.TextToFloat();
}

// Expands to three statements, so it may only stand as a whole body or inside braces. After an
// unbraced if, only the sync would be conditional.
#define TYPED_STEP(call) \
    syncTyped();         \
    d->typed.call;       \
    writeBackTyped()

void TExCustomDropDown::SetIntValue(int V) { TYPED_STEP(SetIntValue(V)); }
void TExCustomDropDown::SetFloatValue(double V) { TYPED_STEP(SetFloatValue(V)); }
void TExCustomDropDown::ReformatMoney() { TYPED_STEP(ReformatMoney()); }
void TExCustomDropDown::SelectAll() { TYPED_STEP(SelectAll()); }
void TExCustomDropDown::SelectAfterDecimal() { TYPED_STEP(SelectAfterDecimal()); }
void TExCustomDropDown::SelectBeforeDecimal() { TYPED_STEP(SelectBeforeDecimal()); }
void TExCustomDropDown::SetModified(bool V) { TYPED_STEP(SetModified(V)); }
bool TExCustomDropDown::IsModified() const { return d->typed.IsModified(); }

TDropDownEditType TExCustomDropDown::EditType() const { return d->typed.EditType(); }
void TExCustomDropDown::SetEditType(TDropDownEditType Value)
{
    if (Value == d->typed.EditType())
        return;
    // The masking character is set before the model's step writes the text back. With canUndo off,
    // specialKey does not take Escape and WMChar does not pass character 27 to the model.
    if (Value == etPassword) {
        SetPasswordChar(u'*');
        d->canUndo = false;
    } else {
        SetPasswordChar(QChar());
    }
    TYPED_STEP(SetEditType(Value));
}
int TExCustomDropDown::Precision() const { return d->typed.Precision(); }
void TExCustomDropDown::SetPrecision(int Value) { TYPED_STEP(SetPrecision(Value)); }

#undef TYPED_STEP

int TExCustomDropDown::LengthLimit() const { return d->typed.LengthLimit(); }
// This setter and the ones below it go straight to the model, with no sync and no write-back.
// SetEditType and SetPrecision above do both.
void TExCustomDropDown::SetLengthLimit(int Value) { d->typed.SetLengthLimit(Value); }
QString TExCustomDropDown::Prefix() const { return d->typed.Prefix(); }
void TExCustomDropDown::SetPrefix(const QString& Value) { d->typed.SetPrefix(Value); }
QString TExCustomDropDown::Suffix() const { return d->typed.Suffix(); }
void TExCustomDropDown::SetSuffix(const QString& Value) { d->typed.SetSuffix(Value); }
bool TExCustomDropDown::Signed() const { return d->typed.Signed(); }
void TExCustomDropDown::SetSigned(bool Value) { d->typed.SetSigned(Value); }
bool TExCustomDropDown::ExcelStyleDecimalSeparator() const { return d->typed.ExcelStyleDecimalSeparator(); }
void TExCustomDropDown::SetExcelStyleDecimalSeparator(bool Value) { d->typed.SetExcelStyleDecimalSeparator(Value); }
QString TExCustomDropDown::ValidChars() const { return d->typed.ValidChars(); }
void TExCustomDropDown::SetValidChars(const QString& Value) { d->typed.SetValidChars(Value); }
bool TExCustomDropDown::AutoThousandSeparator() const { return d->typed.AutoThousandSeparator(); }
void TExCustomDropDown::SetAutoThousandSeparator(bool Value) { d->typed.SetAutoThousandSeparator(Value); }
bool TExCustomDropDown::AllowNumericNullValue() const { return d->typed.AllowNumericNullValue(); }
void TExCustomDropDown::SetAllowNumericNullValue(bool Value) { d->typed.SetAllowNumericNullValue(Value); }

// --- keys ------------------------------------------------------------------------

bool TExCustomDropDown::hostFormKeyPreview(bool& HasForm) const
{
    // The nearest form up the parent chain answers. HasForm is needed because false is returned
    // both for a form without key preview and for no form at all.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(w)) {
            HasForm = true;
            return form->KeyPreview();
        }
    }
    HasForm = false;
    return false;
}

// Stands in for a key message posted to the parent window: a queued press,
// and with Release its release.
void TExCustomDropDown::postKeyToParent(int QtKey, bool Release) const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Posted events are queued and owned by Qt, hence the plain new. The parent gets them after
    // the current key handling has returned to the event loop.
    QCoreApplication::postEvent(parent, new QKeyEvent(QEvent::KeyPress, QtKey, Qt::NoModifier));
    if (Release)
        QCoreApplication::postEvent(parent, new QKeyEvent(QEvent::KeyRelease, QtKey, Qt::NoModifier));
}

// The form's question whether the control takes Escape or Enter itself,
// asked before the key reaches the edit; true when the key is used up here.
bool TExCustomDropDown::specialKey(Word& Key)
{
    bool hasForm = false;
    const bool keyPreview = hostFormKeyPreview(hasForm);
    if (!hasForm || keyPreview)
        return false;
    // Escape is used up here only while the list is closed. The text is selected whole and counts
    // as unmodified again, and Key is zeroed so that no later stage acts on it.
    if (Key == VK_ESCAPE && d->canUndo && !d->droppedDown) {
        SelectAll();
        SetModified(false);
        Key = 0;
        if (d->defaultHandling)
            postKeyToParent(Qt::Key_Escape, true);
        return true;
    }
    // Unlike Escape, Return is only passed on to the parent: Key keeps its value and the result
    // stays false, so the edit still handles it.
    if (Key == VK_RETURN && d->defaultHandling && parentWidget() && parentWidget()->hasFocus())
        postKeyToParent(Qt::Key_Return, true);
    return false;
}

// Works only with default handling off. The parent gets a Return press either way, but its release
// only when no form with key preview was found.
void TExCustomDropDown::enterPressed()
{
    if (d->defaultHandling || !parentWidget())
        return;
    bool hasForm = false;
    const bool keyPreview = hostFormKeyPreview(hasForm);
    postKeyToParent(Qt::Key_Return, !keyPreview);
}

void TExCustomDropDown::typedKeyDown(Word& Key, TShiftState Shift)
{
    // From here on the key counts as Tab for the model and the caller too, while the posted Tab
    // press does the actual move to the next control.
    if (Key == VK_RETURN && d->returnIsTab) {
        Key = VK_TAB;
        if (isVisible())
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
    // Kept apart because the model and the inherited handling can both change Key, and the
    // Backspace test at the end needs the key as it came in.
    const Word original = Key;
    syncTyped();
    // The model calls this in the middle of its own work. The window must show the model's state
    // before the base class acts on it, and the model must read the result back afterwards. A key
    // the base class zeroed is not tried as an open or close key.
    const auto inherited = [this, Shift](Word& K) {
        writeBackTyped();
        TMaskEdit::WMKeyDown(K, Shift);
        if (K != 0)
            isOpenCloseKey(K, Shift);
        syncTyped();
    };
    const auto result = d->typed.KeyDown(Key, Shift, inherited);
    writeBackTyped();
    // A swallowed Backspace still types its character (which has rules of its own).
    if (result == TDropDownTypedText::KeyResult::Applied ||
        (result == TDropDownTypedText::KeyResult::Swallowed && original != VK_BACK))
        Key = 0;
}

void TExCustomDropDown::WMChar(QChar& Key)
{
    // An edit that is not typed in drops every character, Return and Escape included.
    if (!d->editorEnabled) {
        Key = QChar();
        return;
    }
    const char16_t code = Key.unicode();
    const bool control = KeyModifiers() & Qt::ControlModifier;
    if (code == 13)
        return;
    if (code == 27) {
        // With default handling off, a form with key preview ends the matter here; otherwise the
        // parent is sent Escape and the character goes on to the canUndo test.
        if (!d->defaultHandling && parentWidget()) {
            bool hasForm = false;
            if (hostFormKeyPreview(hasForm))
                return;
            postKeyToParent(Qt::Key_Escape, true);
        }
        if (!d->canUndo)
            return;
    }
    // These are the control characters of Ctrl+C, Ctrl+V and Ctrl+X. They are left in Key instead
    // of being typed into the model.
    if (control && (code == 3 || code == 22 || code == 24))
        return;
    syncTyped();
    d->typed.Char(Key, control, KeyModifiers() & Qt::KeypadModifier);
    writeBackTyped();
    // The model has already dealt with the character and the window shows the outcome; left in
    // Key, it could be inserted a second time.
    Key = QChar();
}

// A caret key the window moved itself never leaves the caret inside the Prefix.
void TExCustomDropDown::keyPressEvent(QKeyEvent* e)
{
    TMaskEdit::keyPressEvent(e);
    if (!d->editorEnabled || d->typed.Prefix().isEmpty())
        return;
    // The base class has moved the caret by now, so the model must read it anew. With Prefix "EUR
    // " a caret at 2 is put at 4; a selection that begins inside the Prefix is left alone.
    syncTyped();
    if (d->typed.SelStart() < d->typed.Prefix().size() && d->typed.SelLength() == 0) {
        d->typed.SetSelection(int(d->typed.Prefix().size()), 0);
        writeBackTyped();
    }
}

// --- clipboard ------------------------------------------------------------------------

void TExCustomDropDown::ClipboardCut()
{
    syncTyped();
    // No value means nothing was cut, and the clipboard then keeps its content.
    const std::optional<QString> clipped = d->typed.Cut(askWith(OnClipboardCut, this));
    writeBackTyped();
    if (clipped)
        QGuiApplication::clipboard()->setText(*clipped);
}

void TExCustomDropDown::ClipboardCopy()
{
    syncTyped();
    const std::optional<QString> copied = d->typed.Copy(askWith(OnClipboardCopy, this));
    if (copied)
        QGuiApplication::clipboard()->setText(*copied);
}

void TExCustomDropDown::ClipboardPaste()
{
    // Stays without a value when the clipboard holds no text, which the model can tell apart from
    // an empty text.
    std::optional<QString> text;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        text = data->text();
    syncTyped();
    d->typed.Paste(text, askWith(OnClipboardPaste, this));
    writeBackTyped();
}

// Dropped text takes the path of pasted text through the typed text's rules
// (the edit type, the length limit, Prefix and Suffix), at the caret the
// drop placed; an edit that is not typed in takes none.
void TExCustomDropDown::PasteText(const QString& Text)
{
    if (!d->editorEnabled)
        return;
    syncTyped();
    // The empty question means that OnClipboardPaste is not raised for dropped text.
    d->typed.Paste(Text, {});
    writeBackTyped();
}

// --- mouse -------------------------------------------------------------------------------

void TExCustomDropDown::mousePressEvent(QMouseEvent* e)
{
    if (d->editorEnabled && e->button() == Qt::LeftButton) {
        syncTyped();
        // When the model takes the press, the base class does not see it and so cannot move the
        // caret or drop the selection.
        if (d->typed.MousePress(cursorPositionAt(e->pos()), hasFocus())) {
            e->accept();
            return;
        }
    }
    TMaskEdit::mousePressEvent(e);
    // Where typing is off, a left click anywhere in the edit works like a click on the button.
    if (!d->editorEnabled && e->button() == Qt::LeftButton)
        ButtonClick();
}

void TExCustomDropDown::mouseReleaseEvent(QMouseEvent* e)
{
    // The release is handled in two halves around the base class. The model is synced again for
    // the second because the base class may have changed the selection in between.
    const bool typed = d->editorEnabled && e->button() == Qt::LeftButton;
    if (typed) {
        syncTyped();
        d->typed.MouseRelease(cursorPositionAt(e->pos()));
        writeBackTyped();
    }
    TMaskEdit::mouseReleaseEvent(e);
    if (typed) {
        syncTyped();
        d->typed.AfterMouseRelease();
        writeBackTyped();
    }
    if (!d->editorEnabled || isReadOnly())
        update();
}

// --- focus ---------------------------------------------------------------------------------

void TExCustomDropDown::DoEnter(Qt::FocusReason reason)
{
    UpdateEditRect();
    TMaskEdit::DoEnter(reason);
    if (!d->editorEnabled || !AutoSelect())
        return;
    // Focus won by a left click does not select everything here, since the click itself places the
    // caret. Focus by keyboard or code does, when AutoSelect is on.
    const bool byLeftClick = reason == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (!byLeftClick)
        SelectAll();
}

void TExCustomDropDown::focusInEvent(QFocusEvent* e)
{
    TMaskEdit::focusInEvent(e);
    // Back from a menu: the text and its selection are as the user left them.
    const bool backFromMenu = d->focusInOtherPopup && e->reason() == Qt::PopupFocusReason;
    // Cleared on every return of the focus, so one visit to a menu excuses one focus-in only.
    d->focusInOtherPopup = false;
    if (d->editorEnabled && !backFromMenu) {
        syncTyped();
        d->typed.FocusIn(AutoSelect());
        writeBackTyped();
    }
    update();
}

void TExCustomDropDown::TidyValue()
{
    syncTyped();
    d->typed.FocusOut();
    writeBackTyped();
}

// The focus going into the drop-down's own pop-up does not leave the edit:
// its value is tidied only when the focus leaves for good.
void TExCustomDropDown::focusOutEvent(QFocusEvent* e)
{
    // A pop-up took the focus while the own list is closed, so it must be another one, such as the
    // text field's menu. The flag is read by the next focusInEvent.
    d->focusInOtherPopup = e->reason() == Qt::PopupFocusReason && !DroppedDown();
    if (!DroppedDown() && !d->focusInOtherPopup)
        TidyValue();
    TMaskEdit::focusOutEvent(e);
    update();
}
