#pragma once

// The steps every in-cell editor control of the grid shares: committing its
// value with validation, keeping Tab, ending the edit after a key, leaving
// sideways when the caret walks out of the text and placing the caret where
// the click that opened the editor fell.

#include "platform/ui/controls/InputTypes.h"

#include <QtCore/QString>

class QEvent;
class QLineEdit;
class QObject;
class TExStringGrid;

class TGridEditorProtocol {
public:
    explicit TGridEditorProtocol(TExStringGrid& Grid) : grid_(Grid) {}

    // Tab stays in the editor only when the grid walks its cells by Tab or
    // checks edited values; otherwise the window moves the focus on.
    bool CapturesTab() const;
    // Ends the edit with Text as the editor's value (the grid's one end of an
    // edit: validation and its consequences). A refusal stops the grid's
    // advance; the editor then shows RefusedText() and keeps the focus.
    bool CommitWithValidation(const QString& Text);
    // The same with the value the grid reads from the open editor.
    bool Commit();
    // Esc: the cell gets its text back and the editor closes.
    void Cancel();
    QString RefusedText() const;

    enum class TabResult { Refused, Moved, Posted };
    // A kept Tab: committed, then the edit ends and the grid moves by Tab, or
    // without goTabs the Tab goes to the grid as a queued key.
    TabResult CaptureTab(const QString& Text, bool Backward);
    TabResult CaptureTab(bool Backward);
    // The edit ends on Key; the grid acts on it and, when it advances into a
    // new cell and edits there automatically, opens the editor again.
    void Finish(Word Key, TShiftState Shift);

    // Left with the caret at the start or Right at the end of Field's text
    // (no selection, no modifier) leaves the editor sideways. True when it did;
    // the key is then used up.
    bool CursorWalk(Word Key, TShiftState Shift, const QLineEdit& Field, const QString& Text);
    // Typed text goes into the current cell at once once the grid stores
    // edits as they are typed, so that Esc has the cell cache to return to.
    void StoreTyped(const QString& Text);
    // The text of a shown editor changed: stored as typed, and reported
    // through the grid's OnEditChange.
    void TextChanged(const QString& Text);
    // Whether the user left the open edit by Event reaching Receiver: the one
    // answer for every way of leaving it, each ending it exactly as a left
    // click on another cell does. A press of any button or a wheel turn
    // anywhere in the grid's window outside the editor and its pop-ups (the
    // grid's scroll bars, another control) leaves it; on the grid's cells the
    // grid's own press and wheel handling ends it, except for a press of a
    // button the grid takes no act from (a thumb button), which leaves it too.
    // The focus leaving the editor (FocusOut) leaves it unless it goes into
    // the grid by a press or a wheel turn (ended there), to a pop-up, or away
    // with the window's activation. Nothing leaves while no edit is open or
    // while the edit's validation shows its message.
    bool UserLeft(const QObject& Receiver, const QEvent& Event) const;
    // Ends the open edit when UserLeft says the user left it, as a click on
    // another cell ends it: a refused value leaves the old text.
    void EndIfUserLeft(const QObject& Receiver, const QEvent& Event);
    // The editor lost the focus (EndIfUserLeft for a FocusOut).
    void FocusLeft();
    // Ends the grid's open edit on every press and wheel turn UserLeft
    // answers yes for. Installed once, when the grid is made.
    static void WatchLeaving(TExStringGrid& Grid);
    // After an editor opened by a mouse click takes the focus: the caret goes
    // before the character under the mouse.
    void ClickCaret(QLineEdit& Field);

private:
    bool refused();
    TabResult afterTabCommit(bool Backward);

    TExStringGrid& grid_;
};
