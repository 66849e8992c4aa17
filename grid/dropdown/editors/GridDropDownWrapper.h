#pragma once

// What every drop-down cell editor adds to its drop-down control: the grid
// keys and their ends of the edit, the key presses and changes reported to the
// grid, the end of the edit when the focus leaves, and the steps of opening it
// over a cell. TGridDropDownWrapper<Base> is the base of the editors of
// kinds 30 to 37; each editor then says how the cell's text goes in and out.
//
// The drop-down's own key handling runs first and decides which keys reach
// the hook at all (with the text not editable only Enter and Esc).
//
// An editor writes only what the user chose. A choice is an act of the user:
// a character typed, a pick in the pop-up (the item already selected
// included), a key or button of the calculator; a choice also shows in the
// state of the kind (its text, a colour, an image) changed since the editor
// showed the cell. An act writes its result even when that equals what the
// cell held; without one the cell keeps its text byte for byte, also a text
// the editor could not show (an unreadable number, an unknown colour name, an
// index past the list).

#include "grid/cells/editors/GridEditors.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/foundation/objects/ExObjMouseActions.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>

#include <optional>

// The key steps the drop-down editors share, apart from the control.
class TGridDropDownKeys {
public:
    TGridDropDownKeys(TExStringGrid& Grid, TExCustomDropDown& Control) : grid_(Grid), control_(Control), protocol_(Grid) {}

    TExStringGrid& Grid() const { return grid_; }
    TGridEditorProtocol& Protocol() { return protocol_; }

    // Whether Key is a grid key: with the list dropped down Tab, Enter and Esc;
    // closed also PageUp, PageDown, End, Up and Down (and Home for the colour
    // editor). Alt+Down never.
    bool IsGridKey(Word Key, TShiftState Shift, bool WithHome) const;
    enum class Outcome { Done, ToControl, Finish };
    // Acts on a grid key. Done: the key is used up; ToControl: the control
    // takes it (End or Alt+Down on a closed list); Finish: the edit ends on it.
    // Validated says which keys commit with validation first.
    // Text is what a commit writes into the cell.
    Outcome GridKey(Word& Key, TShiftState Shift, bool EnterUpDownValidated, const QString& Text);
    // The grid's OnKeyPress with the editor as Sender; Esc, Enter and Tab type
    // nothing.
    void KeyPress(QChar& Key);
    // OnEditChange with the display column, while the editor is open.
    void Changed();
    // The base answer, and Tab when the editor keeps it.
    bool WantsTab(Word Key) const { return Key == VK_TAB && protocol_.CapturesTab(); }
    // While Esc ends the edit: the cell keeps what it had.
    bool Escaping() const { return escaping_; }
    // The cell's text when the edit began, or what code wrote into it since.
    const QString& OriginalText() const { return originalText_; }
    void StartFrom(const QString& Text) { originalText_ = Text; }
    // The state of the editor's choice once it shows the cell's value; no
    // act of the user's so far.
    void Shown(const QString& State)
    {
        shownState_ = State;
        acted_ = false;
    }
    // The user acted on the choice (typed, picked, keyed a calculation).
    void Acted() { acted_ = true; }
    // Whether the user acted or changed the choice since it was shown:
    // otherwise the edit ends with the cell's own text.
    bool Chosen(const QString& State) const { return acted_ || State != shownState_; }
    // The common opening: the grid's header and footer looks, style, button
    // events, size, colour; then Fill puts the value in; shown, focused and
    // dropped down under MouseActions.DirectComboDrop.
    void Open(const TRect& Box, TColor Color, const std::function<void()>& Fill);

private:
    TExStringGrid& grid_;
    TExCustomDropDown& control_;
    TGridEditorProtocol protocol_;
    bool escaping_ = false;
    QString originalText_;
    QString shownState_;
    bool acted_ = false;
};

template <typename Base>
class TGridDropDownWrapper : public Base, public IGridDropDownEditor {
public:
    explicit TGridDropDownWrapper(TExStringGrid* AGrid) : Base(AGrid->viewport()), keys_(*AGrid, *this)
    {
        this->hide();
        this->setEnabled(false);
    }

    TExStringGrid* Grid() const { return &keys_.Grid(); }
    bool WorkMode() const { return workMode_; }

    QWidget* Control() override { return this; }
    void TakeCellColor(TColor Color) override { color_ = Color; }
    void ShowInCell(TEditorType Kind, const TRect& Box, const QString& EditText) override
    {
        kind_ = Kind;
        exitChosen_.reset();
        this->ResetWheel();
        keys_.Open(Box, color_, [this, Kind, &EditText] { PutValue(Kind, EditText); });
        AfterShown();
        keys_.Shown(ChoiceState());
    }
    QString CellValue(TEditorType) override { return this->Text(); }
    // What code wrote is the value the edit starts from, as if the edit had
    // opened on it: shown, no choice of the user's yet, and the text Esc
    // puts back.
    void CellWrittenByCode(TEditorType Kind, const QString& EditText) override
    {
        keys_.StartFrom(keys_.Grid().CurrentCell());
        PutValue(Kind, EditText);
        // An open list stands on the written value too, and a cancelled
        // close gives that value back.
        if (this->DroppedDown()) {
            this->KeepTextForCancel();
            ListTakesWrittenValue();
        }
        // As at the opening, the whole text is selected: typing replaces it.
        this->SelectAll();
        exitChosen_.reset();
        keys_.Shown(ChoiceState());
    }
    // Ended from outside (a click elsewhere, the focus leaving), the edit
    // validates the text a key's commit would.
    std::optional<QString> PendingValue(TEditorType) override { return EndedText(Chosen()); }
    // The end of the edit validated the text it ended with and left the
    // validator's answer in the cell (or the cell's text, refused): closing
    // writes nothing over it, only what a choice sets besides the text.
    void WriteBack(TExStringGrid& Grid, TEditorType Kind, int RealCol, int Row) override
    {
        if (!keys_.Escaping() && Chosen())
            WriteChoice(Grid, Kind, RealCol, Row);
    }
    // Esc closes an open list cancelling: the control is left as it opened,
    // and no highlight of this edit reaches the next.
    void HideFromCell() override
    {
        if (this->DroppedDown())
            this->HideDropDown(keys_.Escaping());
    }

    void HandleKeyDown(Word& Key, TShiftState Shift) override
    {
        workMode_ = Key != VK_BACK && Key != VK_DELETE;
        if (!keys_.IsGridKey(Key, Shift, ColourKeys())) {
            Base::HandleKeyDown(Key, Shift);
            return;
        }
        const bool chosen = Chosen();
        if (Key == VK_RETURN && chosen)
            BeforeEnterCommit();
        QPointer<TGridDropDownWrapper> self(this);
        const auto outcome = keys_.GridKey(Key, Shift, !ColourKeys(), EndedText(chosen));
        if (!self)
            return;
        if (outcome == TGridDropDownKeys::Outcome::ToControl)
            Base::HandleKeyDown(Key, Shift);
        else if (outcome == TGridDropDownKeys::Outcome::Finish)
            Base::HandleKeyDown(Key, Shift);
    }
    // Up, Down, Page Up and Page Down on a closed list with a text to type
    // in end the edit as grid keys; the kind's own step through its items
    // must not run first and leave a value the user never chose. A Tab the
    // editor keeps from the window ends its edit as in every editor, also
    // where the text cannot be typed (the colour and image pickers), whose
    // own key handling lets only Enter and Esc through: kept and dropped
    // there, Tab would do nothing at all.
    void WMKeyDown(Word& Key, TShiftState Shift) override
    {
        if (Key == VK_TAB && !this->EditorEnabled() && this->isEnabled() && keys_.WantsTab(Key)) {
            TMaskEdit::WMKeyDown(Key, Shift);
            return;
        }
        const bool endingStep = Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT;
        if (endingStep && this->EditorEnabled() && !this->DroppedDown() && keys_.IsGridKey(Key, Shift, ColourKeys()))
            TExCustomDropDown::WMKeyDown(Key, Shift);
        else
            Base::WMKeyDown(Key, Shift);
    }
    void HandleKeyPress(QChar& Key) override
    {
        keys_.KeyPress(Key);
        if (Key.isNull())
            return;
        if (KeyActs(Key))
            keys_.Acted();
        Base::HandleKeyPress(Key);
    }
    void HandleChange() override
    {
        Base::HandleChange();
        keys_.Changed();
    }
    bool HandleWantSpecialKey(Word Key, TShiftState Shift) override
    {
        return Base::HandleWantSpecialKey(Key, Shift) || keys_.WantsTab(Key) ||
               (WantsEnterEsc() && (Key == VK_RETURN || Key == VK_ESCAPE));
    }

protected:
    // The cell's edit text into the control, the kind's own way.
    virtual void PutValue(TEditorType, const QString& EditText) { this->SetTextUnformatted(EditText); }
    virtual void AfterShown() {}
    // The kind's open list moves to the value code wrote.
    virtual void ListTakesWrittenValue() {}
    // The state of the user's choice; by default the value the cell would get.
    virtual QString ChoiceState() { return CellValue(kind_); }
    bool Chosen() { return exitChosen_ ? *exitChosen_ : keys_.Chosen(ChoiceState()) && HoldsEntry(); }
    // Whether a typed key is an act on the choice; the kind ignores the others.
    virtual bool KeyActs(QChar) const { return true; }
    // Whether the edit holds anything the cell may take at all.
    virtual bool HoldsEntry() const { return true; }
    // Writes what a chosen value sets besides the cell's text. The text itself
    // reached the cell through the end of the edit: validated, replaced or
    // refused there, and one Undo step.
    virtual void WriteChoice(TExStringGrid&, TEditorType, int, int) {}
    // The text a key's commit of a choice validates and writes: the control's text.
    virtual QString CommitText() { return this->Text(); }
    // A kind's selection event (OnColorSelected, OnImageSelected) may give
    // the cell another text than the one validated: the program's own write,
    // stored over the validator's answer. The text unchanged, the answer stays.
    static void StoreEventText(TExStringGrid& Grid, int RealCol, int Row, const QString& Validated,
                               const QString& Given)
    {
        if (Given != Validated)
            TGridEditorOpening::StoreValue(Grid, RealCol, Row, Given);
    }
    // The text every way out validates, the one answer for them all: the
    // user's choice, else the text the edit started from (the cell's when it
    // opened, or what code wrote into it since).
    QString EndedText(bool Chosen) { return Chosen ? CommitText() : keys_.OriginalText(); }
    // Enter's own step before its commit, taken only after a change of the user's.
    virtual void BeforeEnterCommit() {}
    // The colour editor: Home is a grid key too, and only Enter commits with
    // validation (the other ways validate as the edit ends).
    virtual bool ColourKeys() const { return false; }
    virtual bool WantsEnterEsc() const { return false; }
    // The editors that place the caret at the clicked character.
    virtual bool ClickCaret() const { return false; }

    void ItemPicked() override
    {
        keys_.Acted();
        Base::ItemPicked();
    }

    // In a cell a cancelled list gives back the text it opened on, typed or
    // put in, never one an earlier edit left.
    void FireBeforeDropDown() override
    {
        Base::FireBeforeDropDown();
        this->KeepTextForCancel();
    }
    // F2 is the open editor's key: passed on, the grid would start an edit
    // with it and take the focus from this one, ending its edit.
    void keyPressEvent(QKeyEvent* e) override
    {
        Base::keyPressEvent(e);
        if (e->key() == Qt::Key_F2)
            e->accept();
    }
    // The drop-down tidies a typed number as the focus leaves (its precision),
    // which is no choice of the user's: whether there was one is decided first.
    // The decision holds until the edit ends by the cell selection of a click
    // into the grid, or the focus comes back; a pop-up of its own leaves the
    // choice open.
    void focusOutEvent(QFocusEvent* e) override
    {
        exitChosen_ = Chosen();
        Base::focusOutEvent(e);
        if (e->reason() == Qt::PopupFocusReason)
            exitChosen_.reset();
    }
    // As every editor's: a click into the grid ends the edit by the cell
    // selection it makes (validated once), anywhere else the edit ends here.
    void DoExit() override
    {
        keys_.Protocol().FocusLeft();
        Base::DoExit();
    }
    void DoEnter(Qt::FocusReason reason) override
    {
        exitChosen_.reset();
        Base::DoEnter(reason);
        if (ClickCaret())
            keys_.Protocol().ClickCaret(*this);
    }

    TGridDropDownKeys keys_;

private:
    TColor color_ = clWindow;
    TEditorType kind_ = edNormal;
    std::optional<bool> exitChosen_;
    bool workMode_ = true;
};
